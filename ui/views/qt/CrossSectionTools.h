// The model view's cross-section tools of its "Tools" menu: each asks for the
// cut in its dialog (a height, two plan points, two 3D points or three) and
// opens the cut's window. The sections subsystem installs the dialogs; without
// them the items do nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace qvx {

class TFrmVisualization;

enum class TCrossSectionTool : std::uint8_t { cstlHorizontal, cstlVertical, cstlFree, cstlLine };

struct TCrossSectionTools {
  std::function<void(TFrmVisualization& AView, TCrossSectionTool ATool)> Define;
};

// The installed tools (empty until the sections subsystem starts).
TCrossSectionTools& CrossSectionTools();

}  // namespace qvx
