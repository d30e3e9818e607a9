// Force-diagram segments of the scene builders: the split at a sign change and
// its colours, zero and tiny values, bands of the legend's intervals (areas of a
// linear diagram per colour), envelopes, and values or points that are not
// finite through every operation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "model/datamodel/ElementSides.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/PlotRecFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace diagram_segments_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A scene builder that only files the fixed records.
class TDiagramScene : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  using TVisualizationBase::CreatePlotRecords;
  // Dereferences a pointer that has no record behind it until CreatePlotRecords has run, so
  // neither accessor may be used before that call.
  TPlotRecTris& Tris() const { return *FDeformationResultTris; }
  TPlotRecLinePieces& Lines() const { return *FDeformationResultLines; }

protected:
  void DoInitialize() override {}
  void BuildScene() override {}
};

class DiagramSegmentsTest : public ::testing::Test {
protected:
  // The plot data are handed over before the records are created, the order repeated for each
  // local scene below.
  DiagramSegmentsTest() {
    FScene.SetPlotData(&FPlotData);
    FScene.CreatePlotRecords();
  }
  TColor Color(int AEntry) { return FSetting.Colors().GetColor(AEntry); }
  // The expected tip of a diagram at P: the value along direction N, scaled by the same display
  // manager that the scene uses, so the tests don't depend on the actual scale factor.
  TQvxPointRec Tip(const TQvxPointRec& P, const TQvxPointRec& N, double V) {
    return P + FSetting.Display().ScaleUsingStorageMeshDistance(V * N);
  }
  // The colours of the line pieces, in order.
  std::vector<TColor> LineColors() {
    std::vector<TColor> result;
    for (std::int32_t i = 0; i < FScene.Lines().Count(); ++i) result.push_back(FScene.Lines().GetColorAt(i));
    return result;
  }

  test::ContourSetting FSetting;
  TPlotData FPlotData;
  TDiagramScene FScene{&FSetting.Display(), &FSetting.Project(), nullptr};
  // FSideOwner must come before FSide, which is initialized from it. The tests use the side only
  // as an identity that the triangles should carry.
  std::unique_ptr<T3DElemSide> FSideOwner = T3DElemSide::CreatePhreaticSide();
  T3DElemSide* FSide = FSideOwner.get();
  // A base line of length 4 along X with its values drawn along Y, so the area under a linear
  // diagram is 4 times its mean value, before scaling.
  const TQvxPointRec A{0, 0, 0}, B{4, 0, 0}, N{0, 1, 0};
};

TEST_F(DiagramSegmentsTest, ASignChangeSplitsTheSegmentIntoAPositiveAndANegativeTriangle) {
  // From 10 to -10 the value passes zero halfway, at x = 2, which is the point Z. The two outlines
  // of three lines each give the six colours expected below.
  FScene.DrawFilledDiagramSegment(A, B, N, N, 10, -10, FSide);
  const TQvxPointRec Z{2, 0, 0};
  // (A, TA, Z) and (Z, TB, B), stored reversed.
  const std::vector<test::TReadTriangle> expected = {{{Z, Tip(A, N, 10), A}, Color(clPositive), FSide},
                                                     {{B, Tip(B, N, -10), Z}, Color(clNegative), FSide}};
  EXPECT_EQ(test::ReadTriangles(FScene.Tris()), expected);
  // Each half outlined as a triangle, in the forces-contour colour.
  EXPECT_EQ(LineColors(), std::vector<TColor>(6, Color(clForcesContour)));
}

TEST_F(DiagramSegmentsTest, TinyAndZeroValuesNeitherSplitNorFill) {
  struct Case {
    double VA, VB;
    int Triangles, Lines;
    int Entry;
  } cases[] = {
      {1e-16, -5, 2, 4, clNegative},  // |VA| not above 1e-15: one quadrilateral, negative
      {0, 0, 0, 1, clPositive},       // the base line alone
      {0, 3, 1, 3, clPositive},       // a triangle
      {-3, 0, 1, 3, clNegative},
  };
  // Each case gets its own scene and plot data, because records add up over calls and the counts
  // here are per segment.
  for (const Case& c : cases) {
    TPlotData plotData;
    TDiagramScene scene(&FSetting.Display(), &FSetting.Project(), nullptr);
    scene.SetPlotData(&plotData);
    scene.CreatePlotRecords();
    scene.DrawFilledDiagramSegment(A, B, N, N, c.VA, c.VB, FSide);
    EXPECT_EQ(scene.Tris().Count(), c.Triangles) << c.VA << " " << c.VB;
    EXPECT_EQ(scene.Lines().Count(), c.Lines) << c.VA << " " << c.VB;
    // Without triangles there is no colour to read, so the entry given for the case {0, 0} is not
    // compared.
    if (c.Triangles > 0) {
      EXPECT_EQ(scene.Tris().GetColorAt(0), Color(c.Entry)) << c.VA << " " << c.VB;
    }
  }
  EXPECT_FALSE(TVisualizationBase::HasSignChange(1e-16, -5));
  EXPECT_TRUE(TVisualizationBase::HasSignChange(2e-15, -5));
}

TEST_F(DiagramSegmentsTest, LineAndOutlinedDiagramsTakeTheSignColour) {
  // The line diagram adds a single piece from tip to tip, the outlined one the four edges of a
  // quadrilateral; neither fills. Vector value 1 is the Y of the first piece's start, which is the
  // tip at A.
  FScene.DrawDiagramLineSegment(A, B, N, N, 4, 2);
  FScene.DrawOutlinedDiagramSegment(A, B, N, N, -4, -2);
  EXPECT_EQ(FScene.Tris().Count(), 0);
  std::vector<TColor> expected{Color(clPositive)};
  expected.insert(expected.end(), 4, Color(clNegative));
  EXPECT_EQ(LineColors(), expected);
  EXPECT_FLOAT_EQ(FScene.Lines().GetVectorValueAt(1), static_cast<float>(Tip(A, N, 4).Y));
}

TEST_F(DiagramSegmentsTest, BandsFillTheDiagramOncePerIntervalWithoutOverlap) {
  // Five intervals of 2 over 0..10; v = 5 + x from A to B: intervals 2, 3 and 4.
  FSetting.SetLegend(0, 10, 5);
  const double s = FSetting.Display().ScaleUsingStorageMeshDistance(1.0);
  ASSERT_GT(s, 0);
  struct Case {
    double VA, VB;
    std::map<int, double> Areas;  // by interval, in units of the scale
  } cases[] = {
      {5, 9, {{2, 5.5}, {3, 14}, {4, 8.5}}},
      {9, 5, {{2, 5.5}, {3, 14}, {4, 8.5}}},  // the other way round
      {6.5, 7.5, {{3, 28}}},                  // within one interval: one quadrilateral
      {6, 6, {{3, 24}}},                      // on a shared bound: the upper interval alone
  };
  for (const Case& c : cases) {
    TPlotData plotData;
    TDiagramScene scene(&FSetting.Display(), &FSetting.Project(), nullptr);
    scene.SetPlotData(&plotData);
    scene.CreatePlotRecords();
    scene.DrawBandedDiagramSegment(A, B, N, N, c.VA, c.VB, FSide);
    const std::map<TColor, double> areas = test::AreaPerColor(scene.Tris());
    ASSERT_EQ(areas.size(), c.Areas.size()) << c.VA << " " << c.VB;
    // With the number of colours already matched, finding each expected colour also rules out
    // extra ones. The tolerance is relative, since the batches hold single precision.
    for (const auto& [interval, area] : c.Areas)
      EXPECT_NEAR(areas.at(FSetting.Interval(interval).Color), area * s, 1e-5 * area * s) << c.VA << " " << c.VB;
    EXPECT_EQ(scene.Lines().GetColorAt(0), Color(clForcesContour));
  }
}

TEST_F(DiagramSegmentsTest, EnvelopesFillBetweenTheirTwoValues) {
  FScene.DrawFilledEnvelopeSegment(A, B, N, N, 1, 3, -1, 2, FSide);
  ASSERT_EQ(FScene.Tris().Count(), 2);
  EXPECT_EQ(FScene.Tris().GetColorAt(0), Color(clEnvelope));
  EXPECT_EQ(FScene.Tris().GetElementSide(0), FSide);
  EXPECT_EQ(LineColors(), std::vector<TColor>(4, Color(clEnvelopeLine)));
  // Adds the same four lines again but no fill, so the lines go from 4 to 8 and the triangles stay
  // at 2.
  FScene.DrawEnvelopeSegmentLines(A, B, N, N, 1, 3, -1, 2);
  EXPECT_EQ(FScene.Tris().Count(), 2);
  EXPECT_EQ(FScene.Lines().Count(), 8);
}

TEST_F(DiagramSegmentsTest, InterpolationByValueFallsBackToTheFirstStationForEqualValues) {
  TQvxPointRec point, direction;
  // Value 3 lies (3-2)/(6-2) = 0.25 along the way: the point is 0.25 * 4 = 1 on X, and the
  // direction 0.75 * N + 0.25 * (1, 0, 0). It is not normalized. With equal values that quotient
  // would be 0/0.
  TVisualizationBase::InterpolateAtValue(A, B, N, {1, 0, 0}, 2, 6, 3, point, direction);
  EXPECT_EQ(point, TQvxPointRec(1, 0, 0));
  EXPECT_EQ(direction, TQvxPointRec(0.25, 0.75, 0));
  TVisualizationBase::InterpolateAtValue(A, B, N, {1, 0, 0}, 2, 2, 2, point, direction);
  EXPECT_EQ(point, A);
  EXPECT_EQ(direction, N);
}

TEST_F(DiagramSegmentsTest, ValuesOrPointsThatAreNotFiniteDrawNothing) {
  const double values[] = {kNaN, kInf, -kInf};
  // The bad number moves through values, stations and directions, so a check on only one kind of
  // argument would not be enough. Everything goes into one scene, and a single stray record would
  // show in the counts at the end.
  for (const double bad : values) {
    FScene.DrawFilledDiagramSegment(A, B, N, N, bad, 1, FSide);
    FScene.DrawBandedDiagramSegment(A, B, N, N, 1, bad, FSide);
    FScene.DrawDiagramLineSegment(A, B, N, N, bad, bad);
    FScene.DrawOutlinedDiagramSegment(A, B, N, N, 1, bad);
    FScene.DrawFilledEnvelopeSegment(A, B, N, N, 1, bad, 1, 1, FSide);
    FScene.DrawEnvelopeSegmentLines(A, B, N, N, 1, 1, 1, bad);
    const TQvxPointRec off{bad, 0, 0};
    FScene.DrawFilledDiagramSegment(off, B, N, N, 1, 1, FSide);
    FScene.DrawBandedDiagramSegment(A, B, off, N, 1, 1, FSide);
    FScene.DrawDiagramLineSegment(A, off, N, N, 1, 1);
    FScene.DrawOutlinedDiagramSegment(A, B, N, off, 1, 1);
    FScene.DrawFilledEnvelopeSegment(off, B, N, N, 1, 1, 1, 1, FSide);
    FScene.DrawEnvelopeSegmentLines(A, B, off, N, 1, 1, 1, 1);
  }
  // A station beyond what a batch's single precision holds: nothing.
  FScene.DrawFilledDiagramSegment({1e300, 0, 0}, B, N, N, 1, 1, FSide);
  // Values whose tips leave the range of doubles: nothing either.
  const double huge = std::numeric_limits<double>::max();
  // A direction of length 4 makes the product with the largest double overflow to infinity,
  // although the value and the direction are finite by themselves.
  const TQvxPointRec longer{0, 4, 0};
  FScene.DrawFilledDiagramSegment(A, B, longer, longer, huge, huge, FSide);
  FScene.DrawBandedDiagramSegment(A, B, longer, longer, -huge, -huge, FSide);
  FScene.DrawFilledEnvelopeSegment(A, B, longer, longer, huge, huge, huge, huge, FSide);
  EXPECT_EQ(FScene.Tris().Count(), 0);
  EXPECT_EQ(FScene.Lines().Count(), 0);
}

TEST_F(DiagramSegmentsTest, NothingIsDrawnBeforeTheFixedRecordsExist) {
  // CreatePlotRecords is left out on purpose here. The accessors of the scene can't be used in
  // this state, so the test checks only that the calls return without raising.
  TDiagramScene scene(&FSetting.Display(), &FSetting.Project(), nullptr);
  scene.SetPlotData(&FPlotData);
  EXPECT_NO_THROW(scene.DrawFilledDiagramSegment(A, B, N, N, 1, 2, FSide));
  EXPECT_NO_THROW(scene.DrawFilledEnvelopeSegment(A, B, N, N, 1, 2, 1, 2, FSide));
}

}  // namespace diagram_segments_test
}  // namespace qvx
