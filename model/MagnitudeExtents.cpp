/*
 * Turns a magnitude type into an array index: 0 to 8 pass, 9 and above raise.
 */
#include "model/MagnitudeExtents.h"

#include "runtime/Exceptions.h"

namespace qvx {

std::size_t TMagnitudeExtents::Index(TMagnitudeType AType) {
  const auto i = static_cast<std::size_t>(Ord(AType));
  if (i >= EnumCount<TMagnitudeType>()) throw ERangeError("Range check error");
  return i;
}

}  // namespace qvx
