// Stress-point results drawn by every scene: the range over stress points,
// principal-direction lines with their length limits and 2D arrow heads, the
// interpolation of node values inside an element with its missing marker.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ContourFixtures.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace stress_point_drawing_test {

using Kind = test::FakeVisualizationProject::ModelKind;

class TSoilScene : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  using TVisualizationBase::CreatePlotRecords;
  TPlotRecLinePieces& PrincipalLines() const { return *FPrincipalDirectionsLines; }

protected:
  void DoInitialize() override {}
  void BuildScene() override {}
};

struct Soil {
  explicit Soil(Kind AKind = Kind::TwoTetrahedra) : Setting(AKind) {
    Scene.SetPlotData(&PlotData);
    Scene.CreatePlotRecords();
  }
  TDataModel& Model() { return *Setting.Project().GetDataModel(); }
  test::ContourSetting Setting;
  TPlotData PlotData;
  TSoilScene Scene{&Setting.Display(), &Setting.Project(), nullptr};
};

TEST(StressPointDrawingTest, RangeIgnoresInfiniteAndMissingValues) {
  Soil soil;
  auto& stressPoints = soil.Model().StressPoints();
  ASSERT_GE(stressPoints.Count(), 3);
  TStressPoint* a = stressPoints.Items(0);
  TStressPoint* b = stressPoints.Items(1);
  TStressPoint* c = stressPoints.Items(2);
  soil.Setting.Results().Last().StressPointScalar = [&](TContourType, const TStressPoint* P) {
    return P == a ? 4.0 : P == b ? std::numeric_limits<double>::infinity() : std::nan("");
  };
  double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
  std::int32_t loID = -1, hiID = -1;
  for (TStressPoint* p : {a, b, c}) soil.Scene.DetermineMinMaxStressPointValues(p, lo, hi, loID, hiID);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 4.0);
  EXPECT_EQ(loID, a->ID());
  EXPECT_EQ(hiID, a->ID());
}

TEST(StressPointDrawingTest, InterpolationOutsideTheElementGivesTheMissingMarker) {
  Soil soil;
  TSoilElem* element = soil.Model().SoilElementList().Items(0);
  soil.Setting.Results().Last().Scalar = 2.5;
  const double inside = soil.Scene.InterpolateSoilNodeValue({0.1, 0.1, 0.1}, element);
  EXPECT_NEAR(inside, 2.5, 1e-9);
  EXPECT_FALSE(TVisualizationBase::IsMissingSoilValue(inside));
  const double outside = soil.Scene.InterpolateSoilNodeValue({5, 5, 5}, element);
  EXPECT_EQ(outside, TVisualizationBase::MissingSoilValue);
  EXPECT_TRUE(TVisualizationBase::IsMissingSoilValue(outside));
}

TEST(StressPointDrawingTest, PrincipalLinesKeepBetweenOnePercentAndTheDiagonal) {
  struct Case {
    Kind Model;
    double LengthInDiagonals;
    double Sign;
    int Lines;
  };
  for (const Case& c : {Case{Kind::TwoTetrahedra, 0.5, 1, 1}, Case{Kind::TwoTetrahedra, 2.0, 1, 0},
                        Case{Kind::TwoTetrahedra, 0.0, 1, 0},  // below one hundredth of the largest
                        Case{Kind::TriangleStrip, 0.5, 1, 5},  // 2D: arrow heads at both ends
                        Case{Kind::TriangleStrip, 0.5, -1, 1}}) {
    Soil soil(c.Model);
    TDisplayManager& display = soil.Setting.Display();
    const double D = soil.Model().MeshDiag();
    const double largest = 1.0;
    display.SetMinMaxValues(0, largest, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
    const double perUnit = display.ScaleUsingStorageMeshDistance(1.0);
    ASSERT_GT(perUnit, 0);
    ASSERT_LT(0.01 * perUnit, 0.5 * D);
    const double value = c.LengthInDiagonals > 0 ? c.Sign * c.LengthInDiagonals * D / perUnit : largest * 0.005;
    soil.Scene.DrawPrincipalDirection({0.2, 0.2, 0}, {1, 0, 0}, value);
    EXPECT_EQ(soil.Scene.PrincipalLines().Count(), c.Lines) << c.LengthInDiagonals << " " << c.Sign;
  }
}

TEST(StressPointDrawingTest, PrincipalStressesComeOutAscendingWithTheirDirections) {
  TStressRec s;
  s.Sxx = -10;
  s.Syy = 5;
  s.Szz = -2;
  double s1 = 0, s2 = 0, s3 = 0;
  s.DeterminePrincipalStresses(s1, s2, s3);
  EXPECT_NEAR(s1, -10, 1e-9);
  EXPECT_NEAR(s2, -2, 1e-9);
  EXPECT_NEAR(s3, 5, 1e-9);
  TQvxPointRec d1{1, 0, 0}, d2{0, 1, 0}, d3{0, 0, 1};
  s.DeterminePrincipalDirections(d1, d2, d3);
  EXPECT_NEAR(std::fabs(d1.X), 1, 1e-9);
  EXPECT_NEAR(std::fabs(d2.Z), 1, 1e-9);
  EXPECT_NEAR(std::fabs(d3.Y), 1, 1e-9);
  // A pure shear turns the axes by 45 degrees.
  TStressRec shear;
  shear.Sxy = 3;
  shear.DeterminePrincipalStresses(s1, s2, s3);
  EXPECT_NEAR(s1, -3, 1e-9);
  EXPECT_NEAR(s3, 3, 1e-9);
  shear.DeterminePrincipalDirections(d1, d2, d3);
  EXPECT_NEAR(std::fabs(d3.X), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(std::fabs(d3.Y), std::sqrt(0.5), 1e-9);
}

}  // namespace stress_point_drawing_test
}  // namespace qvx
