// The registry key paths of the product family. Every path is relative to a root
// key and begins with a backslash, e.g. \Software\Corvane\Quelto\23.00.00\ResultViewer3D.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Enum.h"

namespace qvx {

#define QVX_REGISTRY_PRODUCT(X) X(rpShared) X(rp2D) X(rp3D) X(rpPylora) X(rp2DViewer) X(rp3DViewer)
QVX_ENUM(TRegistryProduct, std::uint8_t, QVX_REGISTRY_PRODUCT)

class TRegistryLocator {
public:
  TRegistryLocator() = delete;

  // "\Software\Corvane\Installed_Products"
  static std::string GetCorvaneInstalledProductsRoot();
  // "\Software\Corvane\Quelto"
  static std::string GetVersionlessQueltoRoot();
  // The version key of a four-part version text "20xx.x.x.x": "xx.00.00".
  // Raises Exception "The expected version format is 20xx.x.x.x. We have: %s" unless
  // the text splits at "." into exactly four parts, and "The expected length of the
  // major version is 20aa. We have: %s" unless the first part has four characters.
  static std::string GetVersionRoot(const std::string& AVersion);
  // The product's key name ("Shared", "Quelto2D", ... "ResultViewer3D"); raises
  // Exception "Product type not handled by the registry locator: %d" for any other value.
  static std::string GetProductRoot(TRegistryProduct AProduct);
  // "\Software\Corvane\Quelto\<version root>\<product root>".
  static std::string GetQueltoProductRoot(const std::string& AVersion, TRegistryProduct AProduct);
  static std::string GetQuelto2DRoot(const std::string& AVersion);
  static std::string GetQuelto3DRoot(const std::string& AVersion);
};

}  // namespace qvx
