#include "runtime/GrowableArrays.h"

#include <limits>

#include "runtime/Format.h"

namespace qvx {

namespace growable_arrays_detail {

void RaiseArrayError(const char* AMessage, std::int32_t AData) { throw EArrayError(Format(AMessage, {AData})); }

std::int32_t GrownCapacity(std::int32_t ACapacity) {
  const std::int32_t delta = ACapacity > 64 ? ACapacity / 4 : ACapacity > 8 ? 16 : 4;
  // An array cannot hold more than the count type can number.
  constexpr std::int32_t limit = std::numeric_limits<std::int32_t>::max();
  if (ACapacity > limit - delta) {
    if (ACapacity == limit) RaiseArrayError(kCapacityError, limit);
    return limit;
  }
  return ACapacity + delta;
}

}  // namespace growable_arrays_detail

std::string TIntegerArray::ElementText(std::int32_t AValue) const { return std::to_string(AValue); }

std::string TDoubleArray::ElementText(double AValue) const { return FloatToStr(AValue); }

}  // namespace qvx
