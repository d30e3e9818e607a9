// The rules of a result view window that need no widgets: the sizes of its
// rulers, title and legend panels, and the texts of points in its status bar.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

class TDataModel;

// Pixels of the four panels around the plot.
struct TViewPanelSizes {
  std::int32_t VerticalRulerWidth = 0;
  std::int32_t HorizontalRulerHeight = 0;
  std::int32_t TitleHeight = 0;
  std::int32_t LegendWidth = 0;
  // Left out because the view is too narrow for them beside a plot of its minimum width.
  bool LegendLeftOut = false;
  bool ExplorerLeftOut = false;
  bool operator==(const TViewPanelSizes&) const = default;
};

// What the sizes depend on: the view's panel flags, whether its display can
// show a legend, the call type (node and stress-point selection shows none),
// the screen's pixels per inch and the title's height when drawn.
struct TViewPanelInputs {
  bool Rulers = true;
  bool Legend = true;
  bool Title = true;
  bool CanDisplayLegend = true;
  TCallType CallType = TCallType::cltCalculationResults;
  std::int32_t PixelsPerInch = 96;
  std::int32_t TitleHeight = 0;
  // The view's width in pixels (0: not known yet) and what its explorer panel takes of it, with its bar (0: no
  // explorer shown).
  std::int32_t ViewWidth = 0;
  std::int32_t ExplorerWidth = 0;
};

// Rulers 70 and 40 pixels at 96 pixels per inch, the legend 112, scaled to the screen. A view too narrow to
// keep a plot of 160 pixels (scaled) beside them leaves out the explorer, then the legend, then the vertical
// ruler, until the plot has that width or nothing is left to leave out.
constexpr std::int32_t kMinimumPlotWidth = 160;
TViewPanelSizes CalculatePanelSizes(const TViewPanelInputs& AInputs);

// Whether a view of the project type is laid out for 3D (types 7 and 11) or
// 2D (3, 4, 12 and 13); Exception "Unexpected ProjectType: %d" for others.
bool IsViewProjectType3D(TProjectType AProjectType);

// A point in the status bar: X and Y (and Z) fixed with 3 decimals, "x y" or "x y z".
std::string FormatPoint(const TQvxPointRec& APoint, bool AWithZ);
// The same after the storage lengths were turned into presentation lengths of the data model (none: as stored).
std::string FormatPoint(const TQvxPointRec& APoint, bool AWithZ, const TDataModel* ADataModel);

}  // namespace qvx
