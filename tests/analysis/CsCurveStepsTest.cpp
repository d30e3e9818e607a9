// The curves of a cross-section curves chart, one per step: what a draw
// computes (only the missing steps, everything for a new quantity), the lock
// and the step around the factory, the step titles, the curves' colours and
// markers, the gaps around every segment and the series they give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/curves/Curve.h"
#include "features/curves/CurveSeriesBuilder.h"
#include "features/curves/Graph.h"
#include "features/curves/paths/CsCurveSteps.h"
#include "model/PhaseData.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/FakeCsCurvesFactory.h"
#include "tests/support/MessageOf.h"
#include "tests/support/StepPhaseList.h"

namespace qvx {
namespace cs_curve_steps_test {

using test::MessageOf;

class CsCurveSteps : public ::testing::Test {
protected:
  CsCurveSteps() : FGraph(nullptr, TProjectType::ptQuelto3DComplete), FSteps(FGraph), FConnection(FFactory.Factory()) {
    FSetting.Project().SetPhaseList(&FPhases.List);
    FProject.Project = &FSetting.Project();
    FProject.LockUpdateOnChangeStep = [this](bool ALocked) { FLocked = ALocked; };
    FProject.GetStepNr = [this] { return FStep; };
    FProject.SetStepNr = [this](std::int32_t AStep) {
      FStep = AStep;
      ++FStepSets;
    };
    FProject.FormattedStepTime = [](std::int32_t AStep, const std::string& AFormat) {
      EXPECT_EQ(AFormat, "t=%s %s");
      return AStep == 3 ? std::string("t=4.0 day") : std::string();
    };
    // The factory moves the project through the steps while the views are locked.
    FFactory.DuringCall = [this] {
      EXPECT_TRUE(FLocked);
      FStep = 99;
    };
  }
  bool Draw(std::vector<std::int32_t> ASteps, TContourType AType = TContourType::ctUtot) {
    return FSteps.Draw(FProject, &FSetting.Display(), ASteps, &FConnection, AType);
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& curve : FGraph.Curves) titles.push_back(curve->CurveTitle());
    return titles;
  }
  // The step a curve was computed for, read from its values (the fake factory adds 1000 per step).
  int StepOfCurve(std::size_t AIndex) const {
    const TCurve& curve = *FGraph.Curves.at(AIndex);
    EXPECT_FALSE(curve.ComputedCurveData.empty());
    return static_cast<int>(std::floor(curve.ComputedCurveData.front().Y() / 1000.0));
  }

  test::ContourSetting FSetting;
  test::StepPhaseList FPhases;
  TGraph FGraph;
  TCsCurveSteps FSteps;
  test::FakeCsCurvesFactory FFactory;
  TCsCurvesConnectionData FConnection;
  TCsCurveStepsProject FProject;
  bool FLocked = false;
  std::int32_t FStep = 7;
  int FStepSets = 0;
};

TEST_F(CsCurveSteps, NoQuantityDrawsNothing) {
  for (TContourType none : {TContourType::ctNone, TContourType::ctUndefined}) {
    EXPECT_FALSE(Draw({1, 3}, none));
    EXPECT_TRUE(FFactory.Calls.empty());
    EXPECT_TRUE(FGraph.Curves.empty());
    EXPECT_FALSE(FGraph.Changed());
  }
}

TEST_F(CsCurveSteps, AFirstDrawComputesEveryStepWithTheViewsLockedAndTheStepKept) {
  ASSERT_TRUE(Draw({1, 3}));
  ASSERT_EQ(FFactory.Calls.size(), 1u);
  EXPECT_EQ(FFactory.Calls[0], (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(FFactory.ContourTypes[0], TContourType::ctUtot);
  EXPECT_FALSE(FLocked);
  EXPECT_EQ(FStep, 7);
  EXPECT_EQ(FSteps.StepNrs(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(FSteps.CurvesData().CrossSectionGeometries.size(), 2u);
  EXPECT_EQ(FSteps.CurvesData().FContourType, TContourType::ctUtot);
  EXPECT_EQ(FGraph.GraphType(), TGraphType::gtCrossSectionCurves);
  // Titles of the last-step style: the phase's description, and the time where the step has one.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Excavation", "Excavation t=4.0 day"}));
  EXPECT_EQ(FSteps.CurvesData().StepNames, Titles());
  ASSERT_EQ(FGraph.Curves.size(), 2u);
  EXPECT_EQ(FGraph.Curves[0]->DisplayOptions().LineColor, 0x000000u);
  EXPECT_EQ(FGraph.Curves[1]->DisplayOptions().LineColor, 0x000080u);  // maroon
  EXPECT_EQ(FGraph.Curves[1]->DisplayOptions().LineWidth, 2);
  EXPECT_FALSE(FGraph.Curves[1]->DisplayOptions().Markers);
  EXPECT_EQ(StepOfCurve(0), 1);
  EXPECT_EQ(StepOfCurve(1), 3);
  EXPECT_TRUE(FGraph.Changed());
  EXPECT_EQ(FGraph.SettingsStrings.XLabel.rfind("Length", 0), 0u);
}

TEST_F(CsCurveSteps, ChosenStepsComputeOnlyTheMissingOnesAndDeselectedOnesGo) {
  ASSERT_TRUE(Draw({1, 3}));
  ASSERT_TRUE(FSteps.SelectSteps(FProject, {4, 1, 3}, TPhaseSelectionStyle::pssAllSteps));
  ASSERT_EQ(FFactory.Calls.size(), 2u);
  EXPECT_EQ(FFactory.Calls[1], (std::vector<std::int32_t>{4}));
  // The added step comes last; the titles of the all-steps style name the phase and the step.
  EXPECT_EQ(FSteps.StepNrs(), (std::vector<std::int32_t>{1, 3, 4}));
  const std::string excavation = FPhases.List.GetPhaseDataOfStep(1)->Name();
  const std::string earthquake = FPhases.List.GetPhaseDataOfStep(4)->Name();
  EXPECT_EQ(Titles(), (std::vector<std::string>{excavation + " S1", excavation + " S3 t=4.0 day", earthquake + " S4"}));
  EXPECT_EQ(StepOfCurve(2), 4);

  ASSERT_TRUE(FSteps.SelectSteps(FProject, {3, 4}, TPhaseSelectionStyle::pssAllSteps));
  ASSERT_EQ(FFactory.Calls.size(), 3u);
  EXPECT_TRUE(FFactory.Calls[2].empty());  // asked with nothing missing
  EXPECT_EQ(FSteps.StepNrs(), (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(FSteps.CurvesData().CrossSectionGeometries.size(), 2u);
  ASSERT_EQ(FGraph.Curves.size(), 2u);
  EXPECT_EQ(StepOfCurve(0), 3);
  EXPECT_EQ(StepOfCurve(1), 4);
}

TEST_F(CsCurveSteps, ANewQuantityRecomputesEveryStepAndRefillsTheCurvesInPlace) {
  ASSERT_TRUE(Draw({1, 3}));
  const TCurve* first = FGraph.Curves[0].get();
  FGraph.SetChanged(false);
  ASSERT_TRUE(Draw({1, 3}, TContourType::ctUx));
  ASSERT_EQ(FFactory.Calls.size(), 2u);
  EXPECT_EQ(FFactory.Calls[1], (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(FFactory.ContourTypes[1], TContourType::ctUx);
  ASSERT_EQ(FGraph.Curves.size(), 2u);
  EXPECT_EQ(FGraph.Curves[0].get(), first);
  EXPECT_TRUE(FGraph.Changed());
  EXPECT_EQ(FSteps.CurvesData().FContourType, TContourType::ctUx);
}

TEST_F(CsCurveSteps, AFailingFactoryReleasesTheLockAndLeavesTheStepAsItWent) {
  ASSERT_TRUE(Draw({1}));
  FFactory.Failure = "The cut failed";
  EXPECT_EQ(MessageOf([&] { Draw({1, 3}); }), "The cut failed");
  EXPECT_FALSE(FLocked);
  EXPECT_EQ(FStep, 99);     // set back only after a successful call
  EXPECT_EQ(FStepSets, 1);  // the first draw's
  EXPECT_EQ(FSteps.StepNrs(), (std::vector<std::int32_t>{1}));
  // Without a source or a display there is nothing to compute from.
  EXPECT_FALSE(
      MessageOf([&] { FSteps.Draw(FProject, &FSetting.Display(), {5}, nullptr, TContourType::ctUtot); }).empty());
  EXPECT_FALSE(FLocked);
}

TEST_F(CsCurveSteps, SeventeenStepsCycleTheColoursAndMarkTheSeventeenthCurve) {
  std::vector<std::int32_t> steps;
  for (std::int32_t s = 0; s < 17; ++s) steps.push_back(100 + s);
  ASSERT_TRUE(Draw(steps));
  ASSERT_EQ(FGraph.Curves.size(), 17u);
  EXPECT_EQ(FGraph.Curves[15]->DisplayOptions().LineColor, FGraph.Curves[0]->DisplayOptions().LineColor);
  EXPECT_FALSE(FGraph.Curves[15]->DisplayOptions().Markers);
  EXPECT_TRUE(FGraph.Curves[16]->DisplayOptions().Markers);
  EXPECT_EQ(FGraph.Curves[16]->DisplayOptions().LineColor, FGraph.Curves[1]->DisplayOptions().LineColor);
}

TEST(CsCurveStepsPoints, EverySegmentGetsGapsAroundItsRepeatedEnds) {
  TGraph graph(nullptr, TProjectType::ptQuelto3DComplete);
  TCsCurveSteps steps(graph);
  TCrossSectionCurvesData& data = steps.CurvesData();
  data.StepNames = {"only"};
  data.CrossSectionGeometries =
      test::StepOf({0, 1, 0, 0}, {{{{0, 0, 0}, 10, 0, 1}, {{1, 0, 0}, 20, 1, 2}, {{2, 0, 0}, 30, 2, std::nan("")}}});
  steps.CreateStepCurves();
  ASSERT_EQ(graph.Curves.size(), 1u);
  const std::vector<TPointRec>& points = graph.Curves[0]->ComputedCurveData;
  const double xs[] = {0, 0, 0, 1, 2, 2, 2};
  const bool gaps[] = {true, false, false, false, false, false, true};
  ASSERT_EQ(points.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].X(), xs[i]);
    EXPECT_EQ(std::isnan(points[i].GetCoordinate(TAxes::ZAxis)), gaps[i]);
  }
  // The angle as abscissa, in the unit the points carry it.
  steps.GraphState().SetLineVariableMode(TLineVariableMode::lvmAngle);
  steps.RefillCurves();
  EXPECT_EQ(graph.Curves[0]->ComputedCurveData[3].X(), 20.0);
  EXPECT_EQ(graph.SettingsStrings.XLabel.rfind("Angle", 0), 0u);

  // The series: a break at the gap; C, without a value, left out with its repetitions.
  TCurveSeriesBuilder builder(graph, nullptr);
  const TCurveSeries series = builder.Build(0);
  ASSERT_EQ(series.Points.size(), 4u);
  EXPECT_TRUE(series.Points.front().IsNull);
  EXPECT_FALSE(series.Points[1].IsNull);
  EXPECT_EQ(series.Points[3].X, 20.0);
  EXPECT_FALSE(series.Points.back().IsNull);
  // The hint names the curve and both axes; a "|" of a label would split it.
  graph.SettingsStrings.XLabel = "|x| [m]";
  graph.SettingsStrings.YLabel = "u_x# [m]";
  const std::string hint = builder.PointHint(0, 1, 0.5, 2, true);
  EXPECT_EQ(hint.rfind("Series: only\rlxl [m] = ", 0), 0u) << hint;
  EXPECT_NE(hint.find("\ru_x [m] = "), std::string::npos) << hint;
  EXPECT_EQ(hint.find("Point"), std::string::npos) << hint;
  EXPECT_TRUE(builder.PointHint(0, 1, 0.5, 2, false).empty());
}

}  // namespace cs_curve_steps_test
}  // namespace qvx
