// A curve of a point over all steps of an opened project: the sample box is
// opened on the file route, one of its nodes becomes a post-calc curve point,
// and its values over the six steps of the three phases are gathered from the
// curve data, which reads each step's results as the program's own curve data
// does. The values are the sample's field at the node; the curve filled with
// them survives its XML form unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "core/UniqueID.h"
#include "features/curves/Curve.h"
#include "features/curves/CurvePointResults.h"
#include "features/curves/CurvePoints.h"
#include "features/analysis/AnalysisInit.h"
#include "loaders/resultfiles/DataLoader.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/ResultData.h"
#include "objects/QvxObjectManager.h"
#include "tests/apps/OpenedBox.h"
#include "tests/support/CurveStepFiles.h"

namespace qvx {
namespace curve_over_steps_test {

using namespace qvx::test;

// The curve data of the points chosen after the calculation: making a point's
// quantity available loads every step and stores the value the step's
// results give at the point.
class TStepResultsDataForCurves : public TFakeDataForCurves {
public:
  TStepResultsDataForCurves(TVistarProjectManager& AManager, std::vector<std::int32_t> ASteps)
      : TFakeDataForCurves(*AManager.DataModel()), FManager(AManager), FSteps(std::move(ASteps)) {}

  void EnsureDataAvailable(const TNodeStressPoint& APoint, std::int32_t, TContourType AContourType) override {
    TDataModel& model = *FManager.DataModel();
    const TNode node = APoint.Node();
    TSoilElem* element = model.GetNodeSoil(node);
    ASSERT_NE(element, nullptr);
    for (const std::int32_t step : FSteps) {
      ASSERT_EQ(FManager.SetStepNr(step), ceNone) << FManager.DataLoader()->LoadProblems();
      bool failed = false;
      const double value = model.ResultData()->GetSoilNodeScalarData(AContourType, element, node, 0, 0, false, &failed);
      if (!failed) Store().SetResultData(APoint, step, AContourType, 0, value);
    }
  }

private:
  TVistarProjectManager& FManager;
  std::vector<std::int32_t> FSteps;
};

TEST(CurveOverSteps, ANodeOfTheSampleBoxOverItsSixSteps) {
  initializeAnalysis();
  {
    TOpenedBox box;
    ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
    TVistarProjectManager& manager = *box.Opened.Manager;
    TDataModel& model = *manager.DataModel();
    std::vector<std::int32_t> steps;
    std::vector<std::int32_t> phases;
    for (const TSamplePhase& phase : SamplePhases())
      for (std::int32_t step = phase.FirstStep; step <= phase.LastStep; ++step) {
        steps.push_back(step);
        phases.push_back(phase.Number);
      }
    ASSERT_EQ(steps.size(), 6u);

    TUniqueIDRegister ids;
    TQvxObjectManager objects{&ids};
    objects.LockRevert();
    QvxPtr<TCurvePoints> points = TCurvePoints::Create(&objects, &model);
    // The box's last node: a corner away from the origin, where every component moves.
    const TNode chosen = model.Nodes()[model.Nodes().Count() - 1];
    points->AddPoint(TNodeStressPoint(TPointVariant(chosen)), TCurvePointCalcOrigin::cpcoPostCalc, "", "", "");
    TCurvePoint* point =
        points->GetPoints(TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPostCalc).GetCurvePoint(0);
    const std::vector<TCurvePoint*> curvePoints{point};

    TStepResultsDataForCurves data(manager, steps);
    TGenInfo& info = *model.GenInfo();
    const std::unique_ptr<TCurvePointSetResults> ux = points->CreateCurveResults(
        data, info, info.PresentationSystemOfUnits(), curvePoints, steps, TContourType::ctUx);
    const std::unique_ptr<TCurvePointSetResults> utot = points->CreateCurveResults(
        data, info, info.PresentationSystemOfUnits(), curvePoints, steps, TContourType::ctUtot);

    const TQvxPointRec x = chosen.Coord();
    TCurve curve(nullptr, TAxes::XAxis);
    curve.PointX().SetContourType(TContourType::ctNone);
    curve.PointX().SetProjectDataType(1);
    const TNodeStressPoint nsp{TPointVariant(chosen)};
    curve.PointY().SetNSP(&nsp);
    curve.PointY().SetContourType(TContourType::ctUx);
    ASSERT_EQ(ux->Results(0).StepResults().size(), steps.size());
    ASSERT_EQ(utot->Results(0).StepResults().size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "step " << steps[i]);
      const canonical::TPoint u = SampleDisplacement({x.X, x.Y, x.Z}, steps[i], 3);
      const double length = std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z);
      ASSERT_NE(u.X, 0.0);
      const auto& [uxStep, uxValue] = ux->Results(0).StepResults()[i];
      EXPECT_EQ(uxStep, steps[i]);
      EXPECT_NEAR(uxValue, u.X, 1e-12 * std::fabs(u.X));
      EXPECT_NEAR(utot->Results(0).StepResults()[i].second, length, 1e-12 * length);
      curve.Points.push_back(TPointRec{
          {static_cast<double>(steps[i]), uxValue, 0.0}, static_cast<std::int32_t>(i) - 1, phases[i], steps[i]});
    }
    curve.SetNumSteps(static_cast<std::int32_t>(steps.size()));

    // Saved and loaded, the curve saves the same text again; its values keep
    // the document's six significant digits.
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Chart");
    curve.SaveToXML(root);
    TCurve loaded(nullptr, TAxes::XAxis);
    loaded.LoadFromXML(root.child("Curve"), &model);
    ASSERT_EQ(loaded.Points.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_NEAR(loaded.Points[i].Y(), curve.Points[i].Y(), 5e-6 * std::fabs(curve.Points[i].Y()));
      EXPECT_EQ(loaded.Points[i].FPhaseNr, phases[i]);
      EXPECT_EQ(loaded.Points[i].FStepNr, steps[i]);
    }
    ASSERT_NE(loaded.PointY().NSP(), nullptr);
    EXPECT_EQ(loaded.PointY().NSP()->ID(), chosen.ID());
    EXPECT_EQ(loaded.PointY().ContourType(), TContourType::ctUx);
    pugi::xml_document again;
    pugi::xml_node againRoot = again.append_child("Chart");
    loaded.SaveToXML(againRoot);
    std::ostringstream first;
    std::ostringstream second;
    document.save(first);
    again.save(second);
    EXPECT_EQ(second.str(), first.str());
    points.reset();
    EXPECT_TRUE(box.Prompts.Service().Requests().empty()) << box.Prompts.Service().Requests().front().Text;
  }
  finalizeAnalysis();
}

}  // namespace curve_over_steps_test
}  // namespace qvx
