// The settings of a cross-section curves chart: its line variables in 2D and
// 3D, a mode the list lacks, "Select steps..." of a chart loaded from the
// curves manager, and the step selection that changes nothing when cancelled.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/curves/CrossSectionCurvesFrame.h"
#include "runtime/Exceptions.h"

namespace qvx {
namespace cross_section_curves_frame_test {

struct CsChart {
  TGraph Graph{nullptr, TProjectType::ptQuelto3DComplete};
  TStepSelectionProperties Properties;
  std::vector<std::vector<std::int32_t>> Selected;
  TOnSelectSteps OnSelect = [this](const std::vector<std::int32_t>& ASteps, TPhaseSelectionStyle) {
    Selected.push_back(ASteps);
  };
};

TEST(CrossSectionCurvesFrame, TwoDimensionalChartsOfferFourLineVariablesAndZSelectsNone) {
  CsChart chart;
  TCrossSectionCurvesFrameModel flat(&chart.Graph, &chart.Properties, chart.OnSelect, false);
  EXPECT_EQ(flat.LineVariables(), (std::vector<std::string>{"Length", "Angle", "X", "Y"}));
  TCrossSectionCurvesFrameModel deep(&chart.Graph, &chart.Properties, chart.OnSelect, true);
  ASSERT_EQ(deep.LineVariables().size(), 5u);
  deep.SetLineVariableIndex(4);
  EXPECT_EQ(deep.State().LineVariableMode(), TLineVariableMode::lvmZ);
  EXPECT_EQ(flat.LineVariableIndex(), -1);
  flat.SetLineVariableIndex(2);
  EXPECT_EQ(flat.State().LineVariableMode(), TLineVariableMode::lvmX);
  EXPECT_EQ(flat.LineVariableIndex(), 2);
  flat.SetLineVariableIndex(-1);
  EXPECT_EQ(flat.State().LineVariableMode(), TLineVariableMode::lvmX);
  EXPECT_THROW(TCrossSectionCurvesFrameModel(nullptr, &chart.Properties, chart.OnSelect, false), Exception);
  EXPECT_THROW(TCrossSectionCurvesFrameModel(&chart.Graph, nullptr, chart.OnSelect, false), Exception);
}

TEST(CrossSectionCurvesFrame, StepsComeThroughTheDialogAndCancellingChangesNothing) {
  CsChart chart;
  chart.Properties.SelectedSteps = {3};
  TCrossSectionCurvesFrameModel model(&chart.Graph, &chart.Properties, chart.OnSelect, true);
  EXPECT_TRUE(model.SelectStepsEnabled());
  std::set<std::int32_t> preset;
  // Cancelled, and OK with no step: the properties stay, nothing is called.
  for (const bool withSelection : {false, true}) {
    model.SelectSteps([&](const TStepSelectionProperties& APreset) {
      preset = APreset.SelectedSteps;
      auto selection = withSelection ? std::make_unique<TStepSelectionProperties>() : nullptr;
      return std::pair{std::vector<std::int32_t>{}, std::move(selection)};
    });
  }
  EXPECT_EQ(preset, (std::set<std::int32_t>{3}));
  EXPECT_TRUE(chart.Selected.empty());
  EXPECT_EQ(chart.Properties.SelectedSteps, (std::set<std::int32_t>{3}));
  // Two steps: the selection is kept and handed on with its style.
  TPhaseSelectionStyle style = TPhaseSelectionStyle::pssLastStepOnly;
  TCrossSectionCurvesFrameModel styled(
      &chart.Graph, &chart.Properties,
      [&](const std::vector<std::int32_t>& ASteps, TPhaseSelectionStyle AStyle) {
        chart.Selected.push_back(ASteps);
        style = AStyle;
      },
      true);
  styled.SelectSteps([](const TStepSelectionProperties&) {
    auto selection = std::make_unique<TStepSelectionProperties>();
    selection->PhaseSelectionStyle = TPhaseSelectionStyle::pssAllSteps;
    selection->SelectedSteps = {4, 5};
    return std::pair{std::vector<std::int32_t>{4, 5}, std::move(selection)};
  });
  ASSERT_EQ(chart.Selected.size(), 1u);
  EXPECT_EQ(chart.Selected[0], (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(style, TPhaseSelectionStyle::pssAllSteps);
  EXPECT_EQ(chart.Properties.SelectedSteps, (std::set<std::int32_t>{4, 5}));
  // Without an on-select nothing is asked.
  bool asked = false;
  SelectStepsForCrossSectionCurves(
      [&](const TStepSelectionProperties&) {
        asked = true;
        return std::pair{std::vector<std::int32_t>{1}, std::make_unique<TStepSelectionProperties>()};
      },
      chart.Properties, {});
  EXPECT_FALSE(asked);
  // A chart loaded from the curves manager chooses no steps anew.
  model.State().SetIsLoadedFromCurvesManager(true);
  EXPECT_FALSE(model.SelectStepsEnabled());
}

}  // namespace cross_section_curves_frame_test
}  // namespace qvx
