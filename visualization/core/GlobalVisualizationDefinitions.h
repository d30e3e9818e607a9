// Types that the plot records, the plot data, the legend and the display manager share.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Enum.h"

namespace qvx {

// One entry of a colour table handed to renderers: red, green, blue and alpha, in this byte order.
struct TColorMapEntry {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint8_t A = 0;

  bool operator==(const TColorMapEntry&) const = default;
};
static_assert(sizeof(TColorMapEntry) == 4);
using TColorMap = std::vector<TColorMapEntry>;

// Which number a plot writes on each material area (mitSide is never produced by the flag manager).
#define QVX_MATERIAL_INFO_TEXT(X) \
  X(mitNone) X(mitElement) X(mitCluster) X(mitClusterSubCluster) X(mitMaterial) X(mitChain) X(mitSide)
QVX_ENUM(TMaterialInfoText, std::uint8_t, QVX_MATERIAL_INFO_TEXT)
#undef QVX_MATERIAL_INFO_TEXT

}  // namespace qvx
