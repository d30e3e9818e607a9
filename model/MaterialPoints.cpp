/*
 * Builds the display text of a material point.
 */
#include "model/MaterialPoints.h"

#include <charconv>

#include "core/Translate.h"

namespace qvx {

std::string TMaterialPoint::ToString() const {
  // The largest 64-bit identification has 20 digits, so 24 characters suffice. No terminator is
  // written, hence the end pointer.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, FID).ptr;
  return TranslateText("Material point") + " " + std::string(digits, end);
}

}  // namespace qvx
