/*
 * Copies ranges of block values into caller-sized buffers, widening single precision in place
 * without a second buffer.
 */
#include "loaders/resultfiles/ResultBlockParts.h"

#include <cstring>

namespace qvx {

void ReadBlockValues(TFloatBlock& ABlock, std::int32_t AFrom, std::int32_t ACount, double* ATarget) {
  if (ACount <= 0) return;
  if (ABlock.ItemSize() == static_cast<std::int32_t>(sizeof(double))) {
    ABlock.ReadValuesToBuffer(ATarget, AFrom, ACount);
    return;
  }
  // Single precision: read into the back half of the target, widen front to back.
  static_assert(sizeof(float) * 2 == sizeof(double));
  auto* singles = reinterpret_cast<float*>(ATarget) + ACount;
  ABlock.ReadValuesToBuffer(singles, AFrom, ACount);
  // With ACount 4 the singles fill bytes 16 to 31 and double i bytes 8i to 8i+7, so each write
  // reaches only singles already read; the last covers its own, hence the copy in value.
  for (std::int32_t i = 0; i < ACount; ++i) {
    float value;
    std::memcpy(&value, singles + i, sizeof(float));
    ATarget[i] = static_cast<double>(value);
  }
}

void ReadBlockValues(TIntegerBlock& ABlock, std::int32_t AFrom, std::int32_t ACount, std::int32_t* ATarget) {
  ABlock.ReadValuesToBuffer(ATarget, AFrom, ACount);
}

TUnfilledLargeVector<double> ReadAllBlockValues(TFloatBlock& ABlock) {
  TUnfilledLargeVector<double> values(static_cast<std::size_t>(ABlock.Count()));
  // For an empty block this returns before any read.
  ReadBlockValues(ABlock, 0, ABlock.Count(), values.data());
  return values;
}

}  // namespace qvx
