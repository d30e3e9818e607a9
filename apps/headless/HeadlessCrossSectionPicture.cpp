#include "apps/headless/HeadlessCrossSectionPicture.h"

#include <cmath>
#include <vector>

#include "core/NumberFormat.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "runtime/AsciiText.h"
#include "runtime/Enum.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {

namespace headless_cross_section_picture {

std::vector<std::string> Words(const std::string& AText) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < AText.size()) {
    while (i < AText.size() && (AText[i] == ' ' || AText[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < AText.size() && AText[i] != ' ' && AText[i] != '\t') ++i;
    if (i > start) words.push_back(AText.substr(start, i - start));
  }
  return words;
}

std::size_t NumberCount(TCrossSectionType AType) {
  switch (AType) {
    case TCrossSectionType::cstHorizontal: return 1;
    case TCrossSectionType::cstFree: return 9;
    default: return 6;
  }
}

}  // namespace headless_cross_section_picture

namespace hcsp = headless_cross_section_picture;

TCrossSectionPoints ParseCrossSectionText(const std::string& AText) {
  const std::vector<std::string> words = hcsp::Words(AText);
  const auto wrong = [&](const std::string& AWhy) {
    return EHeadlessPicture(Format("The cross section \"%s\" is not one: %s", {AText, AWhy}));
  };
  if (words.empty())
    throw wrong("name its kind (cstHorizontal, cstVertical, cstFree, cst2D or cst3DLine) and its numbers");
  std::optional<TCrossSectionType> kind;
  for (std::size_t k = 0; k < EnumCount<TCrossSectionType>(); ++k)
    if (SameTextAscii(EnumName(static_cast<TCrossSectionType>(k)), words[0])) kind = static_cast<TCrossSectionType>(k);
  if (!kind || *kind == TCrossSectionType::cstNone)
    throw wrong(
        Format("%s is no kind of section (cstHorizontal, cstVertical, cstFree, cst2D or cst3DLine)", {words[0]}));
  const std::size_t count = hcsp::NumberCount(*kind);
  if (words.size() != count + 1)
    throw wrong(Format("%s takes %d numbers, not %d",
                       {words[0], static_cast<std::int32_t>(count), static_cast<std::int32_t>(words.size() - 1)}));
  std::vector<double> numbers;
  for (std::size_t i = 1; i < words.size(); ++i) {
    double value = 0;
    if (!TryStrToFloatInvariant(words[i], value) || !std::isfinite(value))
      throw wrong(Format("%s is not a finite number", {words[i]}));
    numbers.push_back(value);
  }
  TCrossSectionPoints points;
  points.FromString(AText);
  // Lines and vertical planes go on beyond their two points, as the view's dialogs make them.
  points.IsInfinite = *kind != TCrossSectionType::cst3DLine;
  return points;
}

THeadlessCrossSectionPicture::THeadlessCrossSectionPicture(TVistarProjectManager& AManager,
                                                           const TCrossSectionPoints& APoints, std::int32_t AWidth,
                                                           std::int32_t AHeight)
    : THeadlessPlotPicture(AManager, AWidth, AHeight) {
  std::unique_ptr<TVisualizationDataCrossSection> view =
      TVisualizationDataCrossSection::Create(Project(), nullptr, 0, APoints);
  TDisplayManager& display = *view->DisplayManager();
  display.SetPlotTypes();
  // A line cut is drawn as a diagram in the legend's colour bands, a plane cut shaded.
  const bool line = APoints.CSType == TCrossSectionType::cst2D || APoints.CSType == TCrossSectionType::cst3DLine;
  const TPlotType plotType = line ? TPlotType::ptDistributionColor : TPlotType::ptShadings;
  if (!display.PlotTypeSet().Contains(plotType))
    display.SetAllowedPlotTypes(display.PlotTypeSet() | TPlotTypes{plotType}, plotType);
  // The plot knows the view as the plot view data it is.
  AttachView(std::unique_ptr<TVisualizationData>(std::move(view)), plotType);
  display.SetPlotType(plotType);
  ViewData().Initialize();
  if (!ViewData().Visualization()->HasCorrectData())
    throw EHeadlessPicture("Cross section does not intersect any soil elements.");
  FitToPage();
}

TVisualizationDataCrossSection& THeadlessCrossSectionPicture::View() const {
  return static_cast<TVisualizationDataCrossSection&>(ViewData());
}

}  // namespace qvx
