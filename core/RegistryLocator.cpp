/*
 * Builds registry key paths by joining fixed text with a version key and a product key. The
 * version key comes from the caller's version text, the product key from a switch over the
 * enumeration. The 2D and 3D shortcuts go through the same joining method, so they raise the same
 * exceptions for a bad version text.
 */
#include "core/RegistryLocator.h"

#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Utf.h"

namespace qvx {

std::string TRegistryLocator::GetCorvaneInstalledProductsRoot() { return "\\Software\\Corvane\\Installed_Products"; }

std::string TRegistryLocator::GetVersionlessQueltoRoot() { return "\\Software\\Corvane\\Quelto"; }

std::string TRegistryLocator::GetVersionRoot(const std::string& AVersion) {
  // Split strictly at every ".", keeping empty parts.
  std::vector<std::string> parts(1);
  for (char c : AVersion) {
    if (c == '.') parts.emplace_back();
    else parts.back() += c;
  }
  // The last three parts matter only for this count: 2023.1.0.4 and 2023.2.5.9 both give 23.00.00.
  // An empty text is one empty part and raises.
  if (parts.size() != 4) throw Exception("The expected version format is 20xx.x.x.x. We have: " + AVersion);
  // Four characters (UTF-16 units, as text lengths count them) in the major part.
  if (Utf16Length(parts[0]) != 4)
    throw Exception("The expected length of the major version is 20aa. We have: " + parts[0]);
  // The last two characters: digits in every valid version text.
  return parts[0].substr(Utf16IndexToByteOffset(parts[0], 2)) + ".00.00";
}

std::string TRegistryLocator::GetProductRoot(TRegistryProduct AProduct) {
  switch (AProduct) {
    case TRegistryProduct::rpShared: return "Shared";
    case TRegistryProduct::rp2D: return "Quelto2D";
    case TRegistryProduct::rp3D: return "Quelto3D";
    case TRegistryProduct::rpPylora: return "QueltoPylora";
    case TRegistryProduct::rp2DViewer: return "ResultViewer2D";
    case TRegistryProduct::rp3DViewer: return "ResultViewer3D";
  }
  // Reached only by a value outside the cases above, such as a number cast to the enumeration.
  throw Exception("Product type not handled by the registry locator: " + std::to_string(static_cast<int>(AProduct)));
}

std::string TRegistryLocator::GetQueltoProductRoot(const std::string& AVersion, TRegistryProduct AProduct) {
  return GetVersionlessQueltoRoot() + "\\" + GetVersionRoot(AVersion) + "\\" + GetProductRoot(AProduct);
}

std::string TRegistryLocator::GetQuelto2DRoot(const std::string& AVersion) {
  return GetQueltoProductRoot(AVersion, TRegistryProduct::rp2D);
}

std::string TRegistryLocator::GetQuelto3DRoot(const std::string& AVersion) {
  return GetQueltoProductRoot(AVersion, TRegistryProduct::rp3D);
}

}  // namespace qvx
