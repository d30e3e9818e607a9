// The 2D model view's result-grid plots on the strip of the shared fixtures:
// the default grid step, the walk over the grid points in the soil, arrows of
// node vectors and of flow components, the one-percent threshold, direction
// glyphs, gradient boxes and glyphs, and the range error of a step far too
// small.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/SceneFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace model_scene_2d_grid_test {

using enum TPlotType;
using enum TContourType;

test::Scene2DSetting::TBuild Strip() {
  return [](TDataModel& AModel) { test::BuildTriangleStripModel(AModel); };
}

// An item of one contour type.
const TReportInformation& ItemOf(test::Scene2DSetting& AScene, TContourType AType) {
  static std::int32_t next = 700;
  return *AScene.Catalogue()->Add(
      test::MakeImageItem(next++, "Grid item", {AType}, false, TScaleGroup::sgTotalDisplacement));
}

void SetGrid(test::Scene2DSetting& AScene, const TQvxPointRec& AOffset, const TQvxPointRec& AStep) {
  AScene.Display().SetResultGridOffSet(AOffset);
  AScene.Display().SetResultGridStep(AStep);
}

std::vector<TPlotRecArrow*> GridArrows(test::Scene2DSetting& AScene) {
  return AScene.Records<TPlotRecArrow>(TPlotRecLayer::layerMain);
}

TEST(ModelScene2DGrid, AnUnsetStepBecomesAHundredthOfTheLargestExtentAndStays) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->DisplacementVector(), ptGridArrows);
  SetGrid(scene, {0, 0, 0}, {0, 0, 0});
  scene.Build();
  // The strip spans 2 × 1: the step is 0.02 along all three axes.
  for (int build = 0; build < 2; ++build) {
    const TQvxPointRec step = scene.Display().ResultGridStep();
    EXPECT_DOUBLE_EQ(step.X, 0.02);
    EXPECT_DOUBLE_EQ(step.Y, 0.02);
    EXPECT_DOUBLE_EQ(step.Z, 0.02);
    scene.Build();
  }
  // The mesh lies under the grid's records.
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 16);
  EXPECT_FALSE(GridArrows(scene).empty());
}

TEST(ModelScene2DGrid, ArrowsAtTheGridPointsInTheSoilHiddenElementsIncluded) {
  test::Scene2DSetting scene(Strip());
  scene.EnableVisibility();
  scene.Show(scene.Catalogue()->DisplacementVector(), ptGridArrows);
  scene.Hide(&scene.Element(2));
  // x = 0.25 .. 1.75, y = -0.25 .. 0.75: the row below the strip is outside the soil.
  SetGrid(scene, {0.25, -0.25, 0}, {0.5, 0.5, 0});
  scene.Build();
  const std::vector<TPlotRecArrow*> arrows = GridArrows(scene);
  ASSERT_EQ(arrows.size(), 8u);
  const TDisplayManager& display = scene.Display();
  std::size_t at = 0;
  // x outer, y inner, both ascending; the quadratic elements give the linear field exactly.
  for (const double x : {0.25, 0.75, 1.25, 1.75})
    for (const double y : {0.25, 0.75}) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      const TPlotRecArrow& arrow = *arrows[at++];
      EXPECT_EQ(arrow.StartPoint(), (TQvxPointRec{x, y, 0}));
      const auto u = test::canonical::Displacement({x, y, 0}, 1, 2);
      const TQvxPointRec tip = TQvxPointRec{x, y, 0} + display.ScaleUsingStorageMeshDistance(TQvxPointRec(u.X, u.Y, 0));
      EXPECT_NEAR(arrow.EndPoint().X, tip.X, 1e-9);
      EXPECT_NEAR(arrow.EndPoint().Y, tip.Y, 1e-9);
      EXPECT_EQ(arrow.Color(), scene.Project().GetColorManager().GetColor(clDisplacementDirections));
      EXPECT_EQ(arrow.LineWidth(), 2.0);
    }
}

TEST(ModelScene2DGrid, FlowArrowsFollowTheirComponentsAndNoVectorUpToOnePercentIsDrawn) {
  // The largest displayed value is 8: one percent of it is 0.08.
  struct Case {
    const char* Name;
    TContourType Type;
    TQvxPointRec Node;  // the node vector, or q_x and q_y at every node
    bool Drawn;
  };
  for (const Case& c :
       {Case{"node vector above", ctUtot, {0.1, 0, 0}, true}, Case{"node vector at", ctUtot, {0.08, 0, 0}, false},
        Case{"flow above", ctFlowField, {0.1, 0, 0}, true}, Case{"flow at", ctFlowField, {0.08, 0, 0}, false},
        Case{"flow field", ctFlowField, {3, 4, 0}, true}, Case{"q_y alone", ctQy, {3, 8, 0}, true}}) {
    SCOPED_TRACE(c.Name);
    test::Scene2DSetting scene(Strip());
    scene.Show(ItemOf(scene, c.Type), ptGridArrows);
    // Grid points on the corner nodes, where the shape functions are exact.
    SetGrid(scene, {0, 0, 0}, {1, 1, 0});
    scene.Results().SoilNodeValue = [&](TContourType AType, const TSoilElem*, const TNode&) {
      return AType == ctQx ? c.Node.X : AType == ctQy ? c.Node.Y : AType == ctQz ? 0.0 : 8.0;
    };
    scene.Results().SoilNodeVector = [&](TContourType, const TSoilElem*, const TNode&) { return c.Node; };
    scene.Build();
    ASSERT_EQ(scene.Display().MaxDisplayedValue(), 8.0);
    const std::vector<TPlotRecArrow*> arrows = GridArrows(scene);
    ASSERT_EQ(arrows.size(), c.Drawn ? 6u : 0u);
    if (!c.Drawn) continue;
    const TPlotRecArrow& arrow = *arrows[0];
    const TQvxPointRec along = arrow.EndPoint() - arrow.StartPoint();
    // A component alone is drawn in its own axis only.
    const TQvxPointRec expected = c.Type == ctQy ? TQvxPointRec{0, c.Node.Y, 0} : c.Node;
    const TQvxPointRec scaled = scene.Display().ScaleUsingStorageMeshDistance(expected);
    EXPECT_NEAR(along.X, scaled.X, 1e-12);
    EXPECT_NEAR(along.Y, scaled.Y, 1e-12);
    EXPECT_EQ(arrow.Color(), scene.Project().GetColorManager().GetColor(c.Type == ctUtot ? clDisplacementDirections
                                                                                         : clDirectionsWater));
  }
}

TEST(ModelScene2DGrid, DirectionGlyphsLieAlongDisplacementsAndGradients) {
  for (const TContourType type : {ctUtot, ctHydraulicGradientTot}) {
    SCOPED_TRACE(static_cast<int>(type));
    test::Scene2DSetting scene(Strip());
    scene.Show(ItemOf(scene, type), ptGridDirGlyphs);
    SetGrid(scene, {0.5, 0.5, 0}, {1, 1, 0});
    scene.Results().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode&) {
      switch (AType) {
        case ctHydraulicGradientx: return 3.0;
        case ctHydraulicGradienty: return 4.0;
        case ctHydraulicGradientz: return 0.0;
        default: return 5.0;
      }
    };
    scene.Results().SoilNodeVector = [](TContourType, const TSoilElem*, const TNode&) { return TQvxPointRec{3, 4, 0}; };
    scene.Build();
    const auto glyphs = scene.Records<TPlotRecDirectionGlyph>(TPlotRecLayer::layerMain);
    // (0.5, 0.5) and (1.5, 0.5).
    ASSERT_EQ(glyphs.size(), 2u);
    const TPlotRecDirectionGlyph& glyph = *glyphs[0];
    EXPECT_NEAR(glyph.Axis1().X, 0.6, 1e-12);
    EXPECT_NEAR(glyph.Axis1().Y, 0.8, 1e-12);
    EXPECT_NEAR(TQvxPointRec::Dot(glyph.Axis1(), glyph.Axis2()), 0, 1e-12);
    EXPECT_NEAR(glyph.Axis3().Length(), 1, 1e-12);
    const double size = scene.Display().ScaleUsingStorageMeshDistance(5.0);
    EXPECT_NEAR(glyph.Value1(), size, 1e-9);
    EXPECT_NEAR(glyph.Value2(), 0.2 * size, 1e-9);
    EXPECT_EQ(glyph.Color1(), scene.Project().GetColorManager().GetColor(type == ctUtot ? clDisplacementDirections
                                                                                        : clDirectionsWater));
  }
}

TEST(ModelScene2DGrid, GradientBoxesAndGlyphsNeedARangeAndShowOnlyValuesInIt) {
  struct Case {
    const char* Name;
    TPlotType PlotType;
    bool Range;
  };
  for (const Case& c : {Case{"boxes", ptGridGradientBoxes, true}, Case{"glyphs", ptGridGradientGlyphs, true},
                        Case{"boxes without range", ptGridGradientBoxes, false},
                        Case{"glyphs without range", ptGridGradientGlyphs, false}}) {
    SCOPED_TRACE(c.Name);
    test::Scene2DSetting scene(Strip());
    scene.Show(scene.Catalogue()->TotalDisplacements(), c.PlotType);
    SetGrid(scene, {0.5, 0.5, 0}, {1, 1, 0});
    // x: the point at x = 1.5 lies beyond the legend's 0 .. 1.
    scene.Results().SoilNodeValue = [&](TContourType, const TSoilElem*, const TNode& ANode) {
      return c.Range ? ANode.Coord().X : 1.0;
    };
    if (c.Range) scene.SetLegend(0, 1, 4);
    scene.Build();
    const auto boxes = scene.Records<TPlotRecTriangle>(TPlotRecLayer::layerMain);
    const auto glyphs = scene.Records<TPlotRecPositionGlyph>(TPlotRecLayer::layerMain);
    if (!c.Range) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_TRUE(glyphs.empty());
      continue;
    }
    const TLegendData& legend = scene.Display().LegendData();
    if (c.PlotType == ptGridGradientBoxes) {
      // One quad of 0.3 steps each way at (0.5, 0.5), two-sided, in the value's colour.
      ASSERT_EQ(boxes.size(), 2u);
      TBox box;
      for (const TPlotRecTriangle* triangle : boxes) {
        triangle->ExpandBoundingBox(box);
        EXPECT_EQ(triangle->Color(), legend.GetValueColor(0.5, 0xFFFFFF));
        EXPECT_TRUE(triangle->IsTwoSided());
      }
      EXPECT_NEAR(box.MinX(), 0.2, 1e-12);
      EXPECT_NEAR(box.MaxX(), 0.8, 1e-12);
      EXPECT_NEAR(box.MinY(), 0.2, 1e-12);
      EXPECT_NEAR(box.MaxY(), 0.8, 1e-12);
    } else {
      ASSERT_EQ(glyphs.size(), 1u);
      const double above =
          legend.Up() ? 0.5 - scene.Display().MinDisplayedValue() : scene.Display().MaxDisplayedValue() - 0.5;
      EXPECT_NEAR(glyphs[0]->Size(), scene.Display().ScaleUsingStorageMeshDistance(above), 1e-12);
    }
  }
}

TEST(ModelScene2DGrid, AGradientGlyphAtTheMinimumOfAnUpwardLegendHasTheSizeOfNothing) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptGridGradientGlyphs);
  SetGrid(scene, {0, 0, 0}, {1, 1, 0});
  scene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) { return ANode.Coord().X; };
  scene.SetLegend(0, 2, 4);
  scene.Build();
  ASSERT_TRUE(scene.Display().LegendData().Up());
  const auto glyphs = scene.Records<TPlotRecPositionGlyph>(TPlotRecLayer::layerMain);
  ASSERT_EQ(glyphs.size(), 6u);
  // The first grid point, (0, 0), holds the minimum.
  EXPECT_EQ(glyphs[0]->Size(), scene.Display().ScaleUsingStorageMeshDistance(0.0));
}

TEST(ModelScene2DGrid, AStepFarTooSmallForTheModelIsARangeError) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->DisplacementVector(), ptGridArrows);
  // Set, yet 2 × 10^10 steps across the strip: beyond 32-bit grid indexes.
  SetGrid(scene, {0, 0, 0}, {1e-10, 1e-10, 1e-10});
  EXPECT_THROW(scene.Build(), ERangeError);
}

}  // namespace model_scene_2d_grid_test
}  // namespace qvx
