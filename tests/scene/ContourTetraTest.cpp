// The tetrahedron contourer: where a level cuts, how many triangles each case
// gives, the coincidence test, snapping, and the plot data's single triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/datamodel/ElementSides.h"
#include "runtime/Exceptions.h"
#include "tests/support/SceneFixtures.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/scene/ContourTetra.h"

namespace qvx {
namespace contour_tetra_test {

// A legend on the shared model view's display manager.
class ContourTetraTest : public ::testing::Test {
protected:
  ContourTetraTest() : FScene(test::BoxModel({1, 1, 1})) {}

  std::unique_ptr<TContourTetra> MakeTetra(double ATolerance, TContourTetraTriangles& AList) {
    auto tetra = std::make_unique<TContourTetra>(&FScene.Display(), &FScene.Project().GetColorManager(), ATolerance);
    tetra->SetTriangleList(&AList);
    return tetra;
  }
  // The unit tetrahedron with the four values.
  static void Fill(TContourTetra& ATetra, std::array<double, 4> AValues) {
    const std::array<TQvxPointRec, 4> corners{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (int i = 0; i < 4; ++i)
      ATetra.DataPoint(i).SetPoint(corners[static_cast<std::size_t>(i)], AValues[static_cast<std::size_t>(i)]);
  }

  test::SceneSetting FScene;
};

TEST_F(ContourTetraTest, TheIsoLevelCutsFromTheSmallestValueUpToButNotAtTheLargest) {
  struct Case {
    double Level;
    std::size_t Triangles;
  };
  // Values in scrambled order: the sort puts them in place.
  for (const Case c : {Case{-0.5, 0}, Case{0, 1}, Case{0.5, 1}, Case{1, 2}, Case{1.5, 2}, Case{2, 1}, Case{2.5, 1},
                       Case{3, 0}, Case{4, 0}}) {
    TContourTetraTriangles triangles;
    auto tetra = MakeTetra(0, triangles);
    Fill(*tetra, {2, 0, 3, 1});
    FScene.Display().LegendData().SetIsoValue(c.Level);
    tetra->GenerateIsoFace(nullptr, nullptr);
    EXPECT_EQ(triangles.size(), c.Triangles) << "level " << c.Level;
    // A linear field along the edges: every corner of the cut lies on the level.
    for (const TContourTetraTriangle& t : triangles)
      for (const TQvxPointRec& p : {t.P1, t.P2, t.P3}) {
        // value = 2 at (0,0,0), 0 at x, 3 at y, 1 at z: v = 2 - 2x + y - z
        EXPECT_NEAR(2 - 2 * p.X + p.Y - p.Z, c.Level, 1e-12);
      }
  }
}

TEST_F(ContourTetraTest, ContourFacesCutAtEachIntervalsLowerBound) {
  FScene.SetLegend(0, 3, 3);  // lower bounds 0, 1, 2
  TContourTetraTriangles triangles;
  auto tetra = MakeTetra(0, triangles);
  Fill(*tetra, {0, 1, 2, 3});
  tetra->GenerateContourFaces(nullptr, nullptr);
  // 0: one triangle at the smallest corner; 1: two; 2: one.
  EXPECT_EQ(triangles.size(), 4u);
}

TEST_F(ContourTetraTest, CoincidingCornersAreLeftOutOfContourFacesButNotOfTheIsoFace) {
  FScene.SetLegend(0, 3, 3);
  FScene.Display().LegendData().SetIsoValue(1.5);
  TContourTetraTriangles triangles;
  auto tetra = MakeTetra(0, triangles);
  Fill(*tetra, {0, 1, 2, 3});
  tetra->DataPoint(3).SetPoint(TQvxPointRec{1, 0, 0}, 3);  // on corner 1
  tetra->GenerateContourFaces(nullptr, nullptr);
  EXPECT_TRUE(triangles.empty());
  tetra->GenerateIsoFace(nullptr, nullptr);
  EXPECT_EQ(triangles.size(), 2u);
}

TEST_F(ContourTetraTest, ACornerWithinTheToleranceIsSnappedOntoTheBound) {
  FScene.SetLegend(1, 4, 3);  // lower bounds 1, 2, 3
  const double tolerance = 3 * 1e-7;
  struct Case {
    double Tolerance;
    std::size_t AtFirstBound;
  };
  for (const Case c : {Case{0, 0}, Case{tolerance, 1}}) {
    TContourTetraTriangles triangles;
    auto tetra = MakeTetra(c.Tolerance, triangles);
    // The smallest corner lies just above the first bound: unsnapped, the bound misses the tetrahedron.
    Fill(*tetra, {1 + 1e-8, 2.5, 3.5, 3.75});
    tetra->GenerateContourFaces(nullptr, nullptr);
    std::size_t first = 0;
    for (const TContourTetraTriangle& t : triangles)
      first += t.Color == FScene.Display().LegendData().ContourIntervalArray()[0].Color;
    EXPECT_EQ(first, c.AtFirstBound) << "tolerance " << c.Tolerance;
    // Snapped values stay snapped.
    EXPECT_EQ(tetra->DataPoint(0).Value() == 1.0, c.Tolerance > 0);
  }
}

TEST_F(ContourTetraTest, WithoutAListTrianglesGoToTheSharedRecordOrOneByOneToThePlotData) {
  FScene.Display().LegendData().SetIsoValue(1.5);
  TContourTetra tetra(&FScene.Display(), &FScene.Project().GetColorManager(), 0);
  Fill(tetra, {0, 1, 2, 3});
  TPlotRecTris shared(false, true, false);
  tetra.SetPlotRecTris(&shared);
  tetra.GenerateIsoFace(nullptr, &FScene.PlotData());
  EXPECT_EQ(shared.Count(), 2);

  // One by one: the degenerate triangle of a level on two equal corners is dropped by the plot data.
  tetra.SetPlotRecTris(nullptr);
  tetra.SetLayer(TPlotRecLayer::layerTopMost);
  TPlotRecLayerList& layer = FScene.PlotData().GetPlotElementList(TPlotRecLayer::layerTopMost);
  layer.Clear();
  Fill(tetra, {0, 1, 2, 3});
  tetra.GenerateIsoFace(nullptr, &FScene.PlotData());
  EXPECT_EQ(layer.Count(), 2);
  layer.Clear();
  Fill(tetra, {1, 1, 2, 3});
  FScene.Display().LegendData().SetIsoValue(1);
  tetra.GenerateIsoFace(nullptr, &FScene.PlotData());
  // (E02, E03, E12) and (E03, E12, E13) with E02 = E03 = P0 and E12 = E13 = P1: both degenerate.
  EXPECT_EQ(layer.Count(), 0);
}

TEST_F(ContourTetraTest, CornersBeyondTheFourthAndValuesThatAreNoNumbers) {
  TContourTetraTriangles triangles;
  auto tetra = MakeTetra(0, triangles);
  EXPECT_THROW(tetra->DataPoint(4), ERangeError);
  EXPECT_THROW(tetra->DataPoint(-1), ERangeError);
  FScene.SetLegend(0, 3, 3);
  FScene.Display().LegendData().SetIsoValue(1.5);
  for (const double bad : {NAN, INFINITY}) {
    Fill(*tetra, {0, bad, 2, 3});
    tetra->GenerateContourFaces(nullptr, nullptr);
    tetra->GenerateIsoFace(nullptr, nullptr);
  }
  EXPECT_TRUE(triangles.empty());
}

}  // namespace contour_tetra_test
}  // namespace qvx
