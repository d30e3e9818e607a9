// What the records that hand arrays to renderers share: growth of batch
// capacities, exact resizing (an array holds what its capacity says, no more),
// colours written as RGB or RGBA bytes, running index lists and the bounding
// box of a vertex array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/Box.h"
#include "core/CanvasRestorer.h"
#include "runtime/CheckedMath.h"

namespace qvx::plot_rec_arrays {

// A batch's arrays hold this many items when it is made.
inline constexpr std::int32_t kInitialCapacity = 100;
// Alpha of every vertex of an opaque batch.
inline constexpr std::uint8_t kOpaqueAlpha = 255;

// The next capacity of a full batch: the old one plus its integer half (100,
// 150, 225, 337, ...); EIntOverflow beyond the 32-bit range.
inline std::int32_t GrownCapacity(std::int32_t ACapacity) { return CheckedAdd(ACapacity, ACapacity / 2); }

// ACount items of APer values each, as an array length: ERangeError for a
// negative length, EIntOverflow when it leaves the 32-bit range.
inline std::size_t Slots(std::int32_t ACount, std::int32_t APer) {
  const std::int32_t length = CheckedMul(ACount, APer);
  if (length < 0) RaiseRangeError();
  return static_cast<std::size_t>(length);
}

// Resizes to exactly ALength elements (new ones zero), keeping the others.
template <class T>
void ResizeExact(std::vector<T>& AArray, std::size_t ALength) {
  if (ALength > AArray.capacity()) {
    std::vector<T> grown;
    grown.reserve(ALength);
    grown.assign(std::make_move_iterator(AArray.begin()), std::make_move_iterator(AArray.end()));
    AArray.swap(grown);
  }
  AArray.resize(ALength);
  if (AArray.capacity() > ALength) AArray.shrink_to_fit();
}

// Red, green and blue of a 0x00BBGGRR colour.
inline void PutRGB(std::uint8_t* ATarget, TColor AColor) {
  ATarget[0] = static_cast<std::uint8_t>(AColor & 0xFF);
  ATarget[1] = static_cast<std::uint8_t>((AColor >> 8) & 0xFF);
  ATarget[2] = static_cast<std::uint8_t>((AColor >> 16) & 0xFF);
}

// The RGBA bytes of ACount items of AVertices vertices each, every vertex in its item's colour.
inline void FillColourBits(std::vector<std::uint8_t>& ABits, const std::vector<TColor>& AColors, std::int32_t ACount,
                           std::int32_t AVertices, std::uint8_t AAlpha) {
  ABits.assign(Slots(ACount, CheckedMul(AVertices, 4)), 0);
  std::uint8_t* target = ABits.data();
  for (std::int32_t i = 0; i < ACount; ++i) {
    const TColor color = AColors[static_cast<std::size_t>(i)];
    for (std::int32_t v = 0; v < AVertices; ++v, target += 4) {
      PutRGB(target, color);
      target[3] = AAlpha;
    }
  }
}

// 0, 1, 2, ... ALength - 1.
inline void FillIndexList(std::vector<std::uint32_t>& AIndices, std::size_t ALength) {
  ResizeExact(AIndices, ALength);
  for (std::size_t i = 0; i < ALength; ++i) AIndices[i] = static_cast<std::uint32_t>(i);
}

// Grows ABox by the componentwise minimum and maximum of the first ACount points (x, y, z each).
inline void ExpandByPoints(TBox& ABox, const float* AValues, std::size_t ACount) {
  if (ACount == 0) return;
  TQvxPointRec low(1e10, 1e10, 1e10);
  TQvxPointRec high(-1e10, -1e10, -1e10);
  for (std::size_t i = 0; i < ACount; ++i, AValues += 3) {
    low = {std::min<double>(low.X, AValues[0]), std::min<double>(low.Y, AValues[1]), std::min<double>(low.Z, AValues[2])};
    high = {std::max<double>(high.X, AValues[0]), std::max<double>(high.Y, AValues[1]),
            std::max<double>(high.Z, AValues[2])};
  }
  ABox.ExpandToContain(low);
  ABox.ExpandToContain(high);
}

}  // namespace qvx::plot_rec_arrays
