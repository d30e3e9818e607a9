// The common part of curve data: which project quantities are present, how
// step records link to the step they continue from, and curves generated over
// phases with reset points, invalid records and phase records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/curves/DataForCurves.h"
#include "features/curves/Graph.h"
#include "model/GenInfo.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/TwoTetrahedraCurvesTest.h"

namespace qvx {
namespace data_for_curves_test {

using test::StepRecord;

class CurveData : public test::TwoTetrahedraCurvesTest {
protected:
  void SetUp() override {
    TwoTetrahedraCurvesTest::SetUp();
    FNode = std::make_unique<TNodeStressPoint>(TPointVariant(FModel->Nodes().Get(1)));
  }
  // The stored value in presentation units, as curves show it.
  double Shown(double AValue, TContourType AType) const {
    const TGenInfo& info = *FModel->GenInfo();
    return info.GetPresentationValueFor(AValue, info.PresentationSystemOfUnits(), AType, 0);
  }
  // A curve of the node's AType over Step, values 1 + step for every record.
  TCurve& StepCurve(TGraph& AGraph, test::TListedDataForCurves& AData, TContourType AType) {
    TCurve& curve = AGraph.AddCurve();
    curve.PointX().SetContourType(TContourType::ctNone);
    curve.PointX().SetProjectDataType(1);
    curve.PointY().SetNSP(FNode.get());
    curve.PointY().SetContourType(AType);
    for (const TStepData& step : AData.GetSteps())
      AData.GetCurvesData().SetResultData(*FNode, step.GlobalStepNr, AType, 0, 1.0 + step.GlobalStepNr);
    return curve;
  }
  std::unique_ptr<TGraph> NewGraph() {
    auto graph = std::make_unique<TGraph>(FModel.get(), TProjectType::ptQuelto3DComplete);
    // The chart fills the phase records as the project's curves manager does.
    graph->OnUpdateCurvePhases = [](TCurve& ACurve) {
      for (const auto& phase : ACurve.Phases()) phase->IsDyn = phase->PhaseNr == 3;
    };
    return graph;
  }
  std::unique_ptr<TNodeStressPoint> FNode;
};

TEST_F(CurveData, PresenceOfProjectQuantities) {
  std::vector<TStepData> steps = test::EdgeCaseSteps();
  for (TStepData& step : steps) {
    step.ProjectData[5] = 0.0;     // F_X zero everywhere: present
    step.ProjectData[11] = 0.0;    // ΣMweight zero everywhere: absent
    step.ProjectData[16] = 1e-11;  // ΣMstage about zero: absent
    step.ProjectData[19] = step.GlobalStepNr == 6 ? 2.5 : std::nan("");
  }
  test::TListedDataForCurves data(*FModel, test::EdgeCasePhases(), steps);
  data.DetermineProjectDataPresence();
  const struct {
    std::uint8_t Index;
    bool Present;
  } cases[] = {{0, false}, {1, true},   {2, true},   {3, true},  {4, false}, {5, true},
               {6, false}, {11, false}, {16, false}, {19, true}, {26, false}};
  for (const auto& c : cases) EXPECT_EQ(data.GetProjectDataPresent(c.Index), c.Present) << int(c.Index);
  EXPECT_FALSE(data.GetProjectDataPresent(27));
  EXPECT_EQ(data.StepLoads, 1);
  data.FlushStepData();
  EXPECT_EQ(data.GetNumSteps(), 7);
  EXPECT_EQ(data.StepLoads, 2);
  data.SetNumSteps(9);
  EXPECT_FALSE(data.GetSteps()[8].ValidData);
}

TEST_F(CurveData, StepsLinkToTheStepTheyContinueFrom) {
  // Phases 2, 2, 3, 3, 2, 2: phase 3 starts from phase 2 (last step 1), and the
  // second run of phase 2 starts from phase 1, whose last step no record has.
  const std::vector<test::TPhaseSpec> phases = {{1, -1, 0, 99, false, false, ""},
                                                {2, 1, 0, 1, false, false, ""},
                                                {3, 2, 2, 3, false, false, ""},
                                                {4, 9, 0, 0, false, false, ""}};
  std::vector<TStepData> steps = {StepRecord(2, 0, -1), StepRecord(2, 1, -1), StepRecord(3, 2, -1),
                                  StepRecord(3, 3, 2),  StepRecord(2, 4, -1), StepRecord(2, 5, 7),
                                  StepRecord(4, 6, -1), StepRecord(8, 7, -1)};
  test::TListedDataForCurves data(*FModel, phases, steps);
  data.DoAfterStepDataLoaded();
  const std::int32_t expected[] = {-1, 0, 1, 2, -1, 7, -1, -1};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(data.GetSteps()[i].PrevStepNr, expected[i]) << i;
}

TEST_F(CurveData, AResetPhaseGetsTwoPointsAtItsFirstStep) {
  test::TListedDataForCurves data(*FModel, test::EdgeCasePhases(), test::EdgeCaseSteps());
  std::unique_ptr<TGraph> graph = NewGraph();
  TCurve& curve = StepCurve(*graph, data, TContourType::ctUtot);
  curve.PointZ().SetContourType(TContourType::ctNone);
  curve.PointZ().SetProjectDataType(2);  // time
  data.Generate(*graph, curve);
  // Steps 0 to 6, and the reset point before step 3.
  ASSERT_EQ(curve.Points.size(), 8u);
  ASSERT_EQ(curve.NumSteps(), 8);
  const TPointRec& reset = curve.Points[3];
  const TPointRec& first = curve.Points[4];
  EXPECT_EQ(reset.X(), 3.0);
  EXPECT_EQ(reset.Y(), 0.0);
  EXPECT_EQ(reset.Z(), curve.Points[2].Z());  // the time of the step before
  EXPECT_FALSE(std::isnan(reset.Z()));
  EXPECT_EQ(reset.FStepNr, 3);
  EXPECT_EQ(reset.FPrevPoint, 2);
  EXPECT_EQ(first.X(), 3.0);
  EXPECT_DOUBLE_EQ(first.Y(), Shown(4.0, TContourType::ctUtot));
  EXPECT_EQ(first.FPrevPoint, 3);
  EXPECT_EQ(first.FStepNr, 3);
  // PrevStepNr 0 does not link: step 1's point is its own previous point.
  EXPECT_EQ(curve.Points[1].FPrevPoint, 1);
  EXPECT_EQ(curve.Points[2].FPrevPoint, 1);
  // The dynamic phase restarts no displacement.
  EXPECT_EQ(curve.Points[6].FStepNr, 5);
  EXPECT_EQ(curve.Points[6].FPrevPoint, 5);

  EXPECT_EQ(graph->SettingsStrings.XLabel, graph->GetAxesDescriptionWithUnits(TAxes::XAxis));
  EXPECT_FALSE(graph->SettingsFlags.Orthonormal);
  ASSERT_EQ(curve.Phases().size(), 4u);
  EXPECT_EQ(curve.Phases()[1]->Name, "[Excavation]");
  EXPECT_EQ(curve.Phases()[3]->PhaseNr, 3);
  EXPECT_TRUE(curve.Phases()[3]->Enabled);
  EXPECT_EQ(curve.TimeStep, -1.0);
}

TEST_F(CurveData, VelocityAtTheStartOfAStaticPhaseIsMissing) {
  std::vector<TStepData> steps = test::EdgeCaseSteps();
  steps[3].IsResetDisplacementsToZero = false;
  steps[4].IsResetDisplacementsToZero = false;
  for (TStepData& step : steps) step.ProjectData[16] = 0.0;
  steps[3].ProjectData[16] = 0.5;  // a staged construction restarts ΣMstage
  test::TListedDataForCurves data(*FModel, test::EdgeCasePhases(), steps);
  std::unique_ptr<TGraph> graph = NewGraph();
  TCurve& curve = StepCurve(*graph, data, TContourType::ctVx);
  curve.PointZ().SetContourType(TContourType::ctNone);
  curve.PointZ().SetProjectDataType(16);
  data.Generate(*graph, curve);
  // Reset points before step 3 (ΣMstage restarts) and step 5 (dynamic).
  ASSERT_EQ(curve.Points.size(), 9u);
  EXPECT_TRUE(std::isnan(curve.Points[3].Y()));
  EXPECT_EQ(curve.Points[3].Z(), 0.0);
  EXPECT_EQ(curve.Points[4].Z(), 0.5);
  EXPECT_EQ(curve.Points[3].X(), 3.0);
  EXPECT_EQ(curve.Points[6].FStepNr, 5);
  EXPECT_EQ(curve.Points[6].Y(), 0.0);  // a dynamic phase starts at rest
  EXPECT_EQ(curve.Points[7].FPrevPoint, 6);
}

TEST_F(CurveData, InvalidRecordsGiveNoPoint) {
  std::vector<TStepData> steps = test::EdgeCaseSteps();
  steps[1].ValidData = false;
  steps[5].ValidData = false;
  test::TListedDataForCurves data(*FModel, test::EdgeCasePhases(), steps);
  std::unique_ptr<TGraph> graph = NewGraph();
  TCurve& curve = StepCurve(*graph, data, TContourType::ctUtot);
  data.Generate(*graph, curve);
  // Steps 0, 2, the reset point, 3, 4, 6.
  ASSERT_EQ(curve.Points.size(), 6u);
  EXPECT_EQ(curve.Points[1].FStepNr, 2);
  EXPECT_EQ(curve.Points[1].FPrevPoint, 1);  // continues from the invalid step 1
  EXPECT_EQ(curve.Points[5].FStepNr, 6);
  EXPECT_EQ(curve.Points[5].FPrevPoint, 5);

  // Every record invalid: no points.
  for (TStepData& step : steps) step.ValidData = false;
  test::TListedDataForCurves none(*FModel, test::EdgeCasePhases(), steps);
  TCurve& empty = StepCurve(*graph, none, TContourType::ctUtot);
  none.Generate(*graph, empty);
  EXPECT_TRUE(empty.Points.empty());
  EXPECT_EQ(empty.NumSteps(), 0);
}

TEST_F(CurveData, StrainsOnBothAxesMakeTheChartOrthonormal) {
  test::TListedDataForCurves data(*FModel, test::EdgeCasePhases(), test::EdgeCaseSteps());
  std::unique_ptr<TGraph> graph = NewGraph();
  TCurve& curve = StepCurve(*graph, data, TContourType::ctEpsxx);
  curve.PointX().Assign(curve.PointY());
  curve.PointX().SetContourType(TContourType::ctEpsyy);
  data.Generate(*graph, curve);
  EXPECT_TRUE(graph->SettingsFlags.Orthonormal);
  curve.PointX().SetContourType(TContourType::ctSigxxE);
  data.Generate(*graph, curve);
  EXPECT_FALSE(graph->SettingsFlags.Orthonormal);
}

TEST_F(CurveData, DynamicTimeKeepsOnlyDynamicPhases) {
  test::TListedDataForCurves data(*FModel, test::EdgeCasePhases(), test::EdgeCaseSteps());
  std::unique_ptr<TGraph> graph = NewGraph();
  TCurve& curve = StepCurve(*graph, data, TContourType::ctUtot);
  curve.PointX().SetProjectDataType(3);
  // Extra phase records beyond the project's phases are dropped.
  for (int i = 0; i < 6; ++i) {
    curve.Phases().push_back(std::make_unique<TPhase>());
    curve.Phases().back()->Name = "old";
    curve.Phases().back()->Enabled = true;
  }
  data.Generate(*graph, curve);
  ASSERT_EQ(curve.Phases().size(), 4u);
  EXPECT_FALSE(curve.Phases()[0]->Enabled);
  EXPECT_FALSE(curve.Phases()[2]->Enabled);
  EXPECT_TRUE(curve.Phases()[3]->Enabled);
  EXPECT_EQ(curve.Phases()[0]->Name, "Initial phase");
  const TGenInfo& info = *FModel->GenInfo();
  EXPECT_NEAR(
      curve.TimeStep,
      info.GetPresentationValueFor(0.01, info.PresentationSystemOfUnits(), TQuantityType_DataModel::qtdmDynamicTime),
      1e-12);
}

}  // namespace data_for_curves_test
}  // namespace qvx
