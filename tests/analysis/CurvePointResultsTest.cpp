// The values of curve points over steps: read from the curve data in the
// order of points and steps, converted to presentation units, NaN where the
// data holds nothing; turned into named values objects or reduced by the
// caller's operation. End to end: the box's node over the six steps of the
// sample projects, its values filled into a curve that survives its XML form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "features/curves/Curve.h"
#include "features/curves/CurvePointResults.h"
#include "features/curves/CurvePoints.h"
#include "core/UniqueID.h"
#include "objects/QvxObjectManager.h"
#include "model/GenInfo.h"
#include "objects/SystemOfUnits.h"
#include "results/QvxValues.h"
#include "tests/support/CurveFixtures.h"
#include "tests/support/CurvePointFixtures.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/SampleProjects.h"

namespace qvx {
namespace curve_point_results_test {

constexpr auto PostCalc = TCurvePointCalcOrigin::cpcoPostCalc;

// The largest value that is a number; nothing when there is none.
const TOperation Maximum = [](std::vector<double>& AResult, const std::vector<double>& AValues, std::int32_t) {
  // Tells "nothing found yet" from a largest value of 0. Without it, the values -2 and -2 would
  // give 0 instead of -2.
  bool any = false;
  double largest = 0.0;
  for (const double value : AValues)
    if (!std::isnan(value) && (!any || value > largest)) {
      largest = value;
      any = true;
    }
  // With only NaN or no values the result stays empty, and the reduced list is then expected to
  // hold NaN for that point.
  if (any) AResult.push_back(largest);
};

// Two nodes chosen after the calculation, with Ux stored for steps 0 to 2. In millimetres the
// first has 1, 2 and 3; the second has -2 and -2 and nothing for step 2, which is the gap the NaN
// tests use.
class CurvePointResultsTest : public ::testing::Test {
protected:
  CurvePointResultsTest() {
    TQvxValuesList::InitializeInstance(&FProject.Manager);
    FProject.Points->AddPoint(FProject.Node(1), PostCalc, "", "", "");
    FProject.Points->AddPoint(FProject.Node(2), PostCalc, "", "", "");
    TCurvePointList& list = FProject.Points->GetPoints(TCurvePointType::cptNode, PostCalc);
    // Pointers into the collection, taken after both points were added; index 0 is node 1 and
    // index 1 is node 2.
    FPoints = {list.GetCurvePoint(0), list.GetCurvePoint(1)};
    // Metres stored, millimetres shown.
    Info().PresentationSystemOfUnits()->Length->SetPresentationUnit("mm");
    for (std::int32_t step = 0; step < 3; ++step) {
      FData.Store().SetResultData(FProject.Node(1), step, TContourType::ctUx, 0, 0.001 * (step + 1));
      if (step != 2) FData.Store().SetResultData(FProject.Node(2), step, TContourType::ctUx, 0, -0.002);
    }
  }
  // The body runs before the members are destroyed, so the manager still exists when its values
  // list is taken down.
  ~CurvePointResultsTest() override { TQvxValuesList::UninitializeInstance(&FProject.Manager); }

  TGenInfo& Info() { return *FProject.Model->GenInfo(); }
  // Gathers Ux for both points over the given steps, which are passed on in the caller's order
  // without sorting.
  std::unique_ptr<TCurvePointSetResults> Results(std::vector<std::int32_t> ASteps) {
    return FProject.Points->CreateCurveResults(FData, Info(), Info().PresentationSystemOfUnits(), FPoints, ASteps,
                                               TContourType::ctUx);
  }

  // Must stay ahead of FData, whose initialiser uses this project's model.
  test::CurvePointProject FProject;
  test::TFakeDataForCurves FData{*FProject.Model};
  std::vector<TCurvePoint*> FPoints;
};

TEST_F(CurvePointResultsTest, ValuesFollowThePointsAndStepsInPresentationUnits) {
  // The steps are deliberately out of order, so that sorted results would fail the checks below.
  std::unique_ptr<TCurvePointSetResults> set = Results({2, 0, 1});
  ASSERT_EQ(set->Count(), 2u);
  EXPECT_EQ(set->Point(0), FPoints[0]);
  const auto& first = set->Results(0).StepResults();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].first, 2);
  // Step 2 of node 1 is stored as 0.001 * 3 = 0.003 m, which is 3 mm.
  EXPECT_DOUBLE_EQ(first[0].second, 3.0);
  EXPECT_DOUBLE_EQ(first[1].second, 1.0);
  EXPECT_DOUBLE_EQ(first[2].second, 2.0);
  // Every point's data was asked for, for the quantity.
  ASSERT_EQ(FData.Ensured.size(), 2u);
  EXPECT_EQ(FData.Ensured[1], (std::pair{2, TContourType::ctUx}));
  // One value per point, in point order: the largest of 3, 1 and 2 is 3, and for node 2 the NaN of
  // step 2 is passed over, leaving -2.
  EXPECT_EQ(set->CreateReducedResultsList(Maximum), (std::vector<double>{3.0, -2.0}));
}

TEST_F(CurvePointResultsTest, AStepWithoutDataGivesNaNAndMarksTheValues) {
  std::unique_ptr<TCurvePointSetResults> set = Results({0, 1, 2});
  TCurvePointResults& second = set->Results(1);
  EXPECT_TRUE(std::isnan(second.StepResults()[2].second));
  // The NaN is already among the step results, but the mark is set only when the values object is
  // created from them.
  EXPECT_FALSE(second.HasNaNResults());
  TQvxValues* values = second.CreateQvxValues();
  EXPECT_TRUE(second.HasNaNResults());
  // The missing step keeps its place in the values object, so the elements still line up with the
  // three steps.
  ASSERT_EQ(values->Count(), 3);
  EXPECT_DOUBLE_EQ(values->GetElement(0), -2.0);
  EXPECT_FALSE(set->Results(0).HasNaNResults());
}

TEST_F(CurvePointResultsTest, AnEmptyStepSetGivesEmptyValuesAndNaNReductions) {
  std::unique_ptr<TCurvePointSetResults> set = Results({});
  // The operation adds nothing for an empty step set, yet each point keeps its entry, filled with
  // NaN, so the reductions still match the points by index.
  const std::vector<double> reduced = set->CreateReducedResultsList(Maximum);
  ASSERT_EQ(reduced.size(), 2u);
  EXPECT_TRUE(std::isnan(reduced[0]));
  EXPECT_EQ(set->Results(0).CreateQvxValues()->Count(), 0);
}

TEST_F(CurvePointResultsTest, ValuesObjectsAreNamedUniquelyAfterTheQuantityAndThePoint) {
  std::unique_ptr<TCurvePointSetResults> set = Results({0, 1});
  const std::vector<TQvxValues*> values = set->CreateQvxValuesList();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0]->Name(), "Ux_" + FPoints[0]->Name());
  EXPECT_EQ(values[1]->Name(), "Ux_" + FPoints[1]->Name());
  // The same names asked again are made unique by the registry.
  const std::vector<TQvxValues*> again = set->CreateQvxValuesList();
  std::set<std::string> names;
  for (const TQvxValues* value : values) names.insert(value->Name());
  for (const TQvxValues* value : again) names.insert(value->Name());
  // Two rounds of two objects give four different names; a repeated name would make the set
  // smaller.
  EXPECT_EQ(names.size(), 4u);
  // A search backwards from position 0 can match only at the start, so this tests the prefix: the
  // new name still begins with the quantity and the point's name.
  EXPECT_EQ(again[0]->Name().rfind("Ux_CN_", 0), 0u);
  // The second round adds to the manager's list and does not replace the objects of the first.
  EXPECT_EQ(TQvxValuesList::GetInstance(&FProject.Manager)->Count(), 4);
}

// The box of the sample projects: a node chosen after the calculation, its
// displacements over the six steps as the curve data holds them (the field
// u = s (a + B x) of step s - 1), gathered in presentation units and drawn as
// a curve that its XML form keeps.
TEST(CurvePointResultsEndToEnd, TheBoxNodeOverTheSixStepsOfTheSample) {
  // Points comes last so that it is destroyed before the manager, the register and the model it
  // was created with.
  struct {
    std::unique_ptr<TDataModel> Model = test::CreateDataModel();
    TUniqueIDRegister IDs;
    TQvxObjectManager Manager{&IDs};
    QvxPtr<TCurvePoints> Points;
  } project;
  test::BuildBoxModel(*project.Model, {2, 2, 2}, 1);
  project.Manager.LockRevert();
  project.Points = TCurvePoints::Create(&project.Manager, project.Model.get());
  TQvxValuesList::InitializeInstance(&project.Manager);
  const std::int32_t nodeID = 14;
  const TNodeStressPoint node(TPointVariant(project.Model->Nodes().Get(nodeID)));
  project.Points->AddPoint(node, PostCalc, "", "", "");
  TCurvePoint* point = project.Points->GetPoints(TCurvePointType::cptNode, PostCalc).GetCurvePoint(0);
  test::TFakeDataForCurves data(*project.Model);
  const TQvxPointRec x = node.Coord();
  std::vector<std::int32_t> steps;
  for (const sample::TSamplePhase& phase : sample::SamplePhases())
    for (std::int32_t step = phase.FirstStep; step <= phase.LastStep; ++step) {
      const sample::canonical::TPoint u = sample::SampleDisplacement({x.X, x.Y, x.Z}, step, 3);
      data.Store().SetResultData(node, step, TContourType::ctUx, 0, u.X);
      // The total displacement is the length of the same vector, so both quantities can be checked
      // against one field.
      data.Store().SetResultData(node, step, TContourType::ctUtot, 0, std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z));
      steps.push_back(step);
    }
  // The curve below takes its phases by the same index and is given a count of six, so a different
  // number of steps has to stop the test here.
  ASSERT_EQ(steps.size(), 6u);
  TGenInfo& info = *project.Model->GenInfo();
  const std::vector<TCurvePoint*> points{point};
  // The presentation units are left as the model has them, so the gathered values are compared
  // directly with the stored ones.
  std::unique_ptr<TCurvePointSetResults> ux = project.Points->CreateCurveResults(
      data, info, info.PresentationSystemOfUnits(), points, steps, TContourType::ctUx);
  std::unique_ptr<TCurvePointSetResults> utot = project.Points->CreateCurveResults(
      data, info, info.PresentationSystemOfUnits(), points, steps, TContourType::ctUtot);
  TCurve curve(nullptr, TAxes::XAxis);
  curve.PointY().SetNSP(&node);
  curve.PointY().SetContourType(TContourType::ctUx);
  curve.PointX().SetContourType(TContourType::ctNone);
  curve.PointX().SetProjectDataType(1);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const sample::canonical::TPoint u = sample::SampleDisplacement({x.X, x.Y, x.Z}, steps[i], 3);
    const double uxValue = ux->Results(0).StepResults()[i].second;
    EXPECT_NEAR(uxValue, u.X, 1e-12 * std::fabs(u.X)) << i;
    // The tolerance follows the x component; the tiny added term keeps it above zero when that
    // component is 0.
    EXPECT_NEAR(utot->Results(0).StepResults()[i].second, std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z),
                1e-12 * std::fabs(u.X) + 1e-300)
        << i;
    // The horizontal value is the step number and the vertical one the displacement. The index is
    // cast to a signed type before 1 is subtracted, so the first point gets -1 and the last gets
    // 4.
    curve.Points.push_back(TPointRec{{static_cast<double>(steps[i]), uxValue, 0.0},
                                     static_cast<std::int32_t>(i) - 1,
                                     test::SampleCurvePhases[i],
                                     steps[i]});
  }
  curve.SetNumSteps(6);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Chart");
  curve.SaveToXML(root);
  TCurve loaded(nullptr, TAxes::XAxis);
  // Loading starts from the child element that saving added, and the model goes along because the
  // curve's node is expected back by its ID.
  loaded.LoadFromXML(root.child("Curve"), project.Model.get());
  ASSERT_EQ(loaded.Points.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    // The text form may round: six significant digits can be off by up to 5e-6 of the value, far
    // more than the 1e-12 allowed for the gathered values.
    EXPECT_NEAR(loaded.Points[i].Y(), curve.Points[i].Y(), 5e-6 * std::fabs(curve.Points[i].Y())) << i;
    EXPECT_EQ(loaded.Points[i].FStepNr, steps[i]);
  }
  ASSERT_NE(loaded.PointY().NSP(), nullptr);
  EXPECT_EQ(loaded.PointY().NSP()->ID(), nodeID);
  // What was saved is what the loaded curve saves.
  pugi::xml_document again;
  // The root has the same name as in the first document, so the two texts can differ only in what
  // the curves wrote.
  pugi::xml_node againRoot = again.append_child("Chart");
  loaded.SaveToXML(againRoot);
  std::ostringstream first;
  std::ostringstream second;
  document.save(first);
  again.save(second);
  // Any rounding may happen in the first save only; a value read back has to be written as the
  // same text again.
  EXPECT_EQ(second.str(), first.str());
  // The points go first and then the values list, both while the manager they were set up with is
  // still alive.
  project.Points.reset();
  TQvxValuesList::UninitializeInstance(&project.Manager);
}

}  // namespace curve_point_results_test
}  // namespace qvx
