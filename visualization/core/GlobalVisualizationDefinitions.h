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
// clang-format off
#define QVX_MATERIAL_INFO_TEXT(X) \
  X(mitNone) X(mitElement) X(mitCluster) X(mitClusterSubCluster) X(mitMaterial) X(mitChain) X(mitSide)
// clang-format on
QVX_ENUM(TMaterialInfoText, std::uint8_t, QVX_MATERIAL_INFO_TEXT)
#undef QVX_MATERIAL_INFO_TEXT

// The layers of a plot's display list, drawn in this order.
// clang-format off
#define QVX_PLOT_REC_LAYER(X)                                                                          \
  X(layerMaterial) X(layerMain) X(layerGeo) X(layerStructures) X(layerAboveStructures) X(layerCrossSection) \
  X(layerScanLine) X(layerSelection) X(layerInteraction) X(layerTopMost)
// clang-format on
QVX_ENUM(TPlotRecLayer, std::uint8_t, QVX_PLOT_REC_LAYER)
#undef QVX_PLOT_REC_LAYER

// The symbols a plot puts at nodes, stress points and point-like structures.
// clang-format off
#define QVX_SYMBOL(X)                                                                                    \
  X(symDot) X(symPlasticPointRect) X(symNode) X(symStressPoint) X(symHardening) X(symCapHardening) X(symCap) \
  X(symLiquefaction) X(symXFixation) X(symXPFixation) X(symXNFixation) X(symYFixation) X(symYPFixation)      \
  X(symYNFixation) X(symZFixation) X(symZPFixation) X(symZNFixation) X(symRotFix) X(symCircle) X(symRectXZ)  \
  X(symPointSupport) X(symPipe) X(symAnchor)
// clang-format on
QVX_ENUM(TSymbol, std::uint8_t, QVX_SYMBOL)
#undef QVX_SYMBOL

// How a scan line collects the crossings of an iso-line plot: not at all,
// between the minimum and the maximum point, between two points the user
// picked, or at the middles of the iso-lines.
// clang-format off
#define QVX_SCAN_LINE_TYPE(X) X(sltOFF) X(sltMinMax) X(sltUser) X(sltPosition)
// clang-format on
QVX_ENUM(TScanLineType, std::uint8_t, QVX_SCAN_LINE_TYPE)
#undef QVX_SCAN_LINE_TYPE

// What changed in a view since its last drawing; the set travels from the
// paint cycle to the renderer, which clears and rebuilds only what it names.
// clang-format off
#define QVX_VIS_CHANGE_MODES(X)                                                                     \
  X(vcmAllChanged) X(vcmCrossSectionChanged) X(vcmSelectionChanged) X(vcmInteractionChanged) \
  X(vcmCameraChanged) X(vcmZoomChanged)
// clang-format on
QVX_ENUM(TVisChangeModes, std::uint8_t, QVX_VIS_CHANGE_MODES)
#undef QVX_VIS_CHANGE_MODES
using TVisChangeModesSet = EnumSet<TVisChangeModes>;

// Where an extreme value of a plot lies: at a node, a stress point or a material point.
// clang-format off
#define QVX_MESH_POINT_TYPE(X) X(mptNode) X(mptStress) X(mptMaterial)
// clang-format on
QVX_ENUM(TMeshPointType, std::uint8_t, QVX_MESH_POINT_TYPE)
#undef QVX_MESH_POINT_TYPE

}  // namespace qvx
