// The model view's cross-section tools: the items of its "Tools" menu each ask
// for the cut in its dialog (a height, two plan points, two 3D points or
// three; in a 2D model two points of its plane), and the cut-line tools of its
// manipulator panel draw or pick it in the picture; both open the cut's
// window. The sections subsystem installs the dialogs and the opening; without
// them the items and the tools are not offered.
#pragma once

#include <cstdint>
#include <functional>

namespace qvx {

class TFrmVisualization;
struct TDrawnCrossSection;

enum class TCrossSectionTool : std::uint8_t { cstlHorizontal, cstlVertical, cstlFree, cstlLine };

struct TCrossSectionTools {
  std::function<void(TFrmVisualization& AView, TCrossSectionTool ATool)> Define;
  // Opens the window of a cut drawn in the view.
  std::function<void(TFrmVisualization& AView, const TDrawnCrossSection& ACut)> Open;
};

// The installed tools (empty until the sections subsystem starts).
TCrossSectionTools& CrossSectionTools();

}  // namespace qvx
