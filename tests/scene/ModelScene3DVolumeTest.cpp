// The 3D model view's volume plots (iso-surfaces through the tetrahedra,
// shrink plots, soil fill) and its result-grid plots, on the box and the two
// tetrahedra of the shared fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/ResultFilter.h"
#include "runtime/Exceptions.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace model_scene_3d_volume_test {

using enum TPlotType;

test::SceneSetting::TBuild TwoTetrahedra() {
  return [](TDataModel& AModel) {
    const TQvxPointRec o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, w{1, 1, 1};
    const std::vector<test::TTetraOfModel> tetrahedra{{{o, x, y, z}}, {{x, y, z, w}}};
    test::BuildTetrahedraModel(AModel, tetrahedra);
    test::MarkSoilNodes(AModel);
  };
}

// u_x = 0.001 (x + 2y + 3z) of the linear field, as the value of whatever is shown.
void ShowUx(test::SceneSetting& AScene) {
  AScene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) {
    return test::DisplacementAt(ANode, 1).X;
  };
}

struct TTriangle {
  std::array<TQvxPointRec, 3> P;
  TColor Color;
};

std::vector<TTriangle> TrianglesOf(const TPlotRecTris& ATris) {
  std::vector<TTriangle> result;
  if (ATris.Count() == 0) return result;
  const float* v = ATris.GetVectorPointer();
  for (std::int32_t i = 0; i < ATris.Count(); ++i) {
    TTriangle t;
    for (int c = 0; c < 3; ++c) {
      const float* p = v + 9 * i + 3 * c;
      t.P[static_cast<std::size_t>(c)] = {p[0], p[1], p[2]};
    }
    t.Color = ATris.GetColorAt(i);
    result.push_back(t);
  }
  return result;
}

double Area(const std::vector<TTriangle>& ATriangles) {
  double area = 0;
  for (const TTriangle& t : ATriangles) area += TQvxPointRec::TriArea(t.P[0], t.P[1], t.P[2]);
  return area;
}

// --- iso-surfaces ---------------------------------------------------------------------------

TEST(ModelScene3DVolume, IsoAreasOfALinearFieldArePlanesOfTheirArea) {
  // Seven unit cells along x; the legend spans the data, u_x from 0 to 0.012,
  // in 24 intervals, so that its bounds include the levels 5.5 and 6.5 of
  // x + 2y + 3z. Both planes cross the whole box (at x from 0.5 to 5.5 and from
  // 1.5 to 6.5), each of an area of sqrt(1 + 4 + 9) over the unit square in y and z.
  test::SceneSetting scene(test::BoxModel({7, 1, 1}));
  ShowUx(scene);
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptIsoAreas);
  scene.SetLegend(0, 0.012, 24);
  scene.Build();
  const std::vector<TTriangle> triangles = TrianglesOf(*scene.Scene().IsoPlotRecTris());
  ASSERT_FALSE(triangles.empty());
  std::map<long, std::vector<TTriangle>> byLevel;
  for (const TTriangle& t : triangles) {
    const double level = t.P[0].X + 2 * t.P[0].Y + 3 * t.P[0].Z;
    for (const TQvxPointRec& p : t.P) EXPECT_NEAR(p.X + 2 * p.Y + 3 * p.Z, level, 1e-5);
    byLevel[std::lround(2 * level)].push_back(t);
  }
  EXPECT_NEAR(Area(byLevel[11]), std::sqrt(14.0), 1e-4);
  EXPECT_NEAR(Area(byLevel[13]), std::sqrt(14.0), 1e-4);
  // A level on the largest value (12 at the far corner) does not cut; every other bound does.
  EXPECT_EQ(byLevel.count(24), 0u);
  EXPECT_EQ(byLevel.size(), 24u);
  // No soil faces under the iso areas.
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 0);

  // Three intervals: one plane at each lower bound, each in its interval's colour.
  scene.SetLegend(0.0025, 0.0055, 3);
  scene.Build();
  const TContourIntervalArray& intervals = scene.Display().LegendData().ContourIntervalArray();
  std::array<int, 3> perLevel{};
  for (const TTriangle& t : TrianglesOf(*scene.Scene().IsoPlotRecTris())) {
    const double level = t.P[0].X + 2 * t.P[0].Y + 3 * t.P[0].Z;
    for (std::size_t i = 0; i < 3; ++i)
      if (std::abs(level - 1000 * intervals[i].Low) < 1e-4) {
        ++perLevel[i];
        EXPECT_EQ(t.Color, intervals[i].Color);
      }
  }
  for (const int count : perLevel) EXPECT_GT(count, 0);
}

TEST(ModelScene3DVolume, IsoAreasWithoutAValidRangeDrawNothing) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Results().HiddenByType = [](TContourType) { return true; };
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptIsoAreas);
  scene.Build();
  EXPECT_EQ(scene.Scene().IsoPlotRecTris()->Count(), 0);
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 0);
}

TEST(ModelScene3DVolume, ThreadedIsoSurfacesEqualTheSingleThreadedOnes) {
  test::SceneSetting scene(test::BoxModel({4, 3, 3}, 2));
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptIsoAreas);
  scene.SetLegend(0.002, 0.011, 3);
  auto build = [&](std::int32_t AThreads) {
    test::ScopedLoopThreads threads(AThreads);
    scene.Build();
    return TrianglesOf(*scene.Scene().IsoPlotRecTris());
  };
  const std::vector<TTriangle> single = build(1);
  const std::vector<TTriangle> threaded = build(8);
  ASSERT_GT(single.size(), 0u);
  ASSERT_EQ(single.size(), threaded.size());
  for (std::size_t i = 0; i < single.size(); ++i) {
    EXPECT_EQ(single[i].Color, threaded[i].Color);
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(single[i].P[c], threaded[i].P[c]) << i;
  }
}

TEST(ModelScene3DVolume, ASubTetrahedronWithoutAValueIsLeftOutItsSiblingsAreCut) {
  test::SceneSetting scene(TwoTetrahedra());
  ShowUx(scene);
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptSingleIsoArea);
  scene.SetLegend(0, 0.006, 3);
  // The plane x + 2y + 3z = 0.8 crosses the corner sub-tetrahedron at the origin and its neighbours.
  scene.Display().LegendData().SetIsoValue(0.0008);
  scene.Build();
  const std::int32_t all = scene.Scene().IsoPlotRecTris()->Count();
  for (const double bad : {NAN, INFINITY}) {
    scene.Results().SoilNodeValue = [bad](TContourType, const TSoilElem*, const TNode& ANode) {
      return ANode.Coord() == TQvxPointRec{0, 0, 0} ? bad : test::DisplacementAt(ANode, 1).X;
    };
    scene.Build();
    const std::int32_t some = scene.Scene().IsoPlotRecTris()->Count();
    EXPECT_GT(some, 0);
    EXPECT_LT(some, all);
  }
}

TEST(ModelScene3DVolume, AResultFilteredElementIsCutForTheSingleIsoSurfaceOnly) {
  struct Case {
    TPlotType PlotType;
    bool FilteredCut;
  };
  for (const Case c : {Case{ptSingleIsoArea, true}, Case{ptIsoAreas, false}}) {
    test::SceneSetting scene(TwoTetrahedra());
    ShowUx(scene);
    scene.Show(scene.Catalogue()->TotalDisplacements(), c.PlotType);
    scene.SetLegend(0, 0.006, 3);
    scene.Display().LegendData().SetIsoValue(0.003);
    scene.Build();
    const std::int32_t all = scene.Scene().IsoPlotRecTris()->Count();
    ASSERT_GT(all, 0);
    scene.Scene().ResultFilter().AddSoilElemFilter([](const TSoilElem& E) { return E.GlobalID().FValue == 2; });
    scene.Build();
    if (c.FilteredCut) EXPECT_EQ(scene.Scene().IsoPlotRecTris()->Count(), all) << EnumName(c.PlotType);
    else EXPECT_LT(scene.Scene().IsoPlotRecTris()->Count(), all) << EnumName(c.PlotType);
  }
}

TEST(ModelScene3DVolume, HiddenOrInactiveElementsOnlyDrawNothing) {
  for (const TPlotType plotType : {ptIsoAreas, ptSingleIsoArea, ptShrinkShading, ptSoilFill, ptGridArrows}) {
    test::SceneSetting scene(TwoTetrahedra());
    scene.EnableVisibility();
    scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
    scene.SetLegend(0, 0.006, 3);
    scene.Hide(&scene.Element(1));
    scene.Element(2).SetIsActive(false);
    scene.Build();
    EXPECT_EQ(scene.Scene().IsoPlotRecTris()->Count(), 0) << EnumName(plotType);
    EXPECT_EQ(scene.Scene().QualityPlotRecTris()->Count(), 0) << EnumName(plotType);
    EXPECT_EQ(scene.Scene().ContourShadingPlotRecTris()->Count(), 0) << EnumName(plotType);
  }
}

// --- shrink plots and soil fill -------------------------------------------------------------

TEST(ModelScene3DVolume, ShrunkElementsAreEverySideAtHalfSizeAroundTheCentre) {
  test::SceneSetting scene(TwoTetrahedra());
  // No value anywhere: no valid range, so a shrink shading shows the shrunk elements in material colours.
  scene.Results().HiddenByType = [](TContourType) { return true; };
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShrinkShading);
  scene.Build();
  const std::vector<TTriangle> triangles = TrianglesOf(*scene.Scene().QualityPlotRecTris());
  // Four sides of four faces per element, the shared side on both.
  ASSERT_EQ(triangles.size(), 2u * 4 * 4);
  // The first element spans the unit corner; its centre is (1/4, 1/4, 1/4).
  TQvxPointRec low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
  for (std::size_t i = 0; i < 16; ++i)
    for (const TQvxPointRec& p : triangles[i].P) {
      low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
      high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
    }
  for (const double v : {low.X, low.Y, low.Z}) EXPECT_NEAR(v, 0.125, 1e-6);
  for (const double v : {high.X, high.Y, high.Z}) EXPECT_NEAR(v, 0.625, 1e-6);
  EXPECT_EQ(scene.Scene().DummyElementSides().size(), 2u * 4);
}

TEST(ModelScene3DVolume, ShrinkShadingContoursEveryFaceOfEveryElement) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShrinkShading);
  scene.SetLegend(0, 0.006, 3);
  scene.Build();
  EXPECT_GT(scene.Scene().ContourShadingPlotRecTris()->Count(), 0);
  // One element side per face.
  EXPECT_EQ(scene.Scene().DummyElementSides().size(), 2u * 4 * 4);
  // Contour lines keep the plain faces under them.
  scene.Display().SetPlotType(ptShrinkContourLines);
  scene.Build();
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 2 * 4 * 4);
  EXPECT_GT(scene.Scene().IsoPlotRecLinePieces()->Count(), 0);
}

TEST(ModelScene3DVolume, AShrunkFaceWithACornerWithoutValueIsDrawnPlain) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShrinkShading);
  scene.SetLegend(0, 0.006, 3);
  scene.Build();
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 0);
  // No value at (1, 1, 1), a corner of the second element only: its faces there are drawn plain.
  scene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) {
    return ANode.Coord() == TQvxPointRec{1, 1, 1} ? NAN : test::DisplacementAt(ANode, 1).Length();
  };
  scene.Build();
  // Three sides meet at the corner; one face of each touches it.
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 3);
  EXPECT_GT(scene.Scene().ContourShadingPlotRecTris()->Count(), 0);
}

TEST(ModelScene3DVolume, AShrinkPlotContoursTheQuantityOfItsItem) {
  test::SceneSetting scene(TwoTetrahedra());
  struct TCase {
    TReportInformation* Item;
    TContourType Shown;
  };
  const TCase cases[] = {{&scene.Catalogue()->Stress(), TContourType::ctSigxxE},
                         {&scene.Catalogue()->Temperature(), TContourType::ctTemperature}};
  for (const TCase& c : cases) {
    scene.Show(*c.Item, ptShrinkShading);
    scene.SetLegend(0, 2, 4);
    // Only the item's own quantity has values: asking another one would leave every face plain.
    scene.Results().SoilNodeValue = [shown = c.Shown](TContourType AType, const TSoilElem*, const TNode&) {
      return AType == shown ? 1.0 : NAN;
    };
    scene.Build();
    EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 0) << c.Item->FMenuText;
    EXPECT_GT(scene.Scene().ContourShadingPlotRecTris()->Count(), 0) << c.Item->FMenuText;
  }
}

// --- result grids ---------------------------------------------------------------------------

class ModelScene3DGrid : public ::testing::Test {
protected:
  // [0, 2]^3 in unit cells; the values 1 + x / 10, all inside the legend.
  ModelScene3DGrid() : FScene(test::BoxModel({2, 2, 2})) {
    FScene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) {
      return 1.0 + 0.1 * ANode.Coord().X;
    };
    FScene.Show(FScene.Catalogue()->TotalDisplacements(), ptGridGradientBoxes);
    FScene.SetLegend(0, 2, 4);
  }
  // Twelve triangles per box.
  std::int32_t Boxes() { return FScene.Scene().BoxPlotRecTris()->Count() / 12; }

  test::SceneSetting FScene;
};

TEST_F(ModelScene3DGrid, AnUnsetStepBecomesTheLargestExtentOverThirty) {
  for (const TQvxPointRec step : {TQvxPointRec{0, 0, 0}, TQvxPointRec{1e-10, 0, 0}}) {
    FScene.Display().SetResultGridStep(step);
    FScene.Build();
    const TQvxPointRec kept = FScene.Display().ResultGridStep();
    EXPECT_NEAR(kept.X, 2.0 / 30, 1e-15);
    EXPECT_NEAR(kept.Z, 2.0 / 30, 1e-15);
    // Indexes 0 .. 30 along each axis (the last planes lie on the far faces,
    // where rounding may put a point just outside).
    EXPECT_GE(Boxes(), 30 * 30 * 30);
    EXPECT_LE(Boxes(), 31 * 31 * 31);
  }
}

TEST_F(ModelScene3DGrid, EveryPointOnceAndAnOffsetBeyondTheBoundsTruncatesTowardZero) {
  FScene.Display().SetResultGridStep({1, 1, 1});
  FScene.Build();
  // 0, 1, 2 on each axis; points on faces, edges and corners shared by elements come once.
  EXPECT_EQ(Boxes(), 27);
  // Offset 2.5 in x: indexes trunc(-2.5) = -2 .. trunc(-0.5) = 0, so x = 0.5, 1.5 and 2.5 (outside).
  FScene.Display().SetResultGridOffSet({2.5, 0, 0});
  FScene.Build();
  EXPECT_EQ(Boxes(), 2 * 3 * 3);
}

TEST_F(ModelScene3DGrid, AnIndexRangeBeyondThirtyTwoBitsIsARangeError) {
  FScene.Display().SetResultGridStep({1e-12, 1, 1});
  EXPECT_THROW(FScene.Build(), ERangeError);
}

TEST_F(ModelScene3DGrid, ArrowsAreTheDisplacementAtThePointAndNoneForAnotherResult) {
  test::UseDisplacementField(FScene.Results());
  FScene.Show(FScene.Catalogue()->TotalDisplacements(), ptGridArrows);
  FScene.Display().SetResultGridStep({1, 1, 1});
  FScene.Build();
  std::vector<TPlotRecArrow*> arrows;
  TPlotRecLayerList& list = FScene.PlotData().GetPlotElementList(TPlotRecLayer::layerMain);
  for (std::int32_t i = 0; i < list.Count(); ++i)
    if (auto* arrow = dynamic_cast<TPlotRecArrow*>(list[i])) arrows.push_back(arrow);
  // Every grid point but the origin, whose displacement is zero.
  ASSERT_EQ(arrows.size(), 26u);
  // The field is linear: the arrows of two points are in the ratio of the displacements there.
  const auto u = test::canonical::Displacement({1, 0, 0}, 1);
  const TQvxPointRec u1{u.X, u.Y, u.Z};
  for (const TPlotRecArrow* arrow : arrows) {
    if (!(arrow->StartPoint() == TQvxPointRec{1, 0, 0})) continue;
    const TQvxPointRec d = arrow->EndPoint() - arrow->StartPoint();
    EXPECT_NEAR(TQvxPointRec::Dot(d.Normalized(), u1.Normalized()), 1, 1e-9);
  }
  FScene.Show(FScene.Catalogue()->Temperature(), ptGridArrows);
  FScene.Display().SetResultGridStep({1, 1, 1});
  FScene.Build();
  for (std::int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(dynamic_cast<TPlotRecArrow*>(list[i]), nullptr);
}

TEST(ModelScene3DVolume, ThreadedGridArrowsEqualTheSingleThreadedOnes) {
  auto arrowEnds = [](test::SceneSetting& AScene) {
    std::vector<TQvxPointRec> ends;
    TPlotRecLayerList& list = AScene.PlotData().GetPlotElementList(TPlotRecLayer::layerMain);
    for (std::int32_t i = 0; i < list.Count(); ++i)
      if (const auto* arrow = dynamic_cast<const TPlotRecArrow*>(list[i])) {
        ends.push_back(arrow->StartPoint());
        ends.push_back(arrow->EndPoint());
      }
    return ends;
  };
  auto show = [](test::SceneSetting& AScene) {
    AScene.Show(AScene.Catalogue()->TotalDisplacements(), ptGridArrows);
    AScene.Display().SetResultGridStep({0.15, 0.15, 0.15});
  };
  test::SceneSetting scene(test::BoxModel({5, 4, 4}, 2));
  show(scene);
  auto build = [&](std::int32_t AThreads) {
    test::ScopedLoopThreads threads(AThreads);
    scene.Build();
    return arrowEnds(scene);
  };
  const std::vector<TQvxPointRec> single = build(1);
  const std::vector<TQvxPointRec> threaded = build(8);
  // More points than one block holds, so that the threaded build runs in several.
  ASSERT_GT(single.size(), 2u * 512);
  EXPECT_EQ(single, threaded);
  // On a model whose point search was never asked, the first build is the threaded one.
  test::SceneSetting fresh(test::BoxModel({5, 4, 4}, 2));
  show(fresh);
  test::ScopedLoopThreads threads(8);
  fresh.Build();
  EXPECT_EQ(arrowEnds(fresh), single);
}

TEST_F(ModelScene3DGrid, DisplacementGlyphsAlongZHaveSideAxesUpAndDown) {
  FScene.Show(FScene.Catalogue()->TotalDisplacements(), ptGridDirGlyphs);
  FScene.Display().SetResultGridStep({1, 1, 1});
  for (const double uz : {-0.001, 0.001}) {
    FScene.Results().SoilNodeVector = [uz](TContourType, const TSoilElem*, const TNode&) {
      return TQvxPointRec{0, 0, uz};
    };
    FScene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode&) { return 0.001; };
    FScene.Build();
    std::int32_t glyphs = 0;
    TPlotRecLayerList& list = FScene.PlotData().GetPlotElementList(TPlotRecLayer::layerMain);
    for (std::int32_t i = 0; i < list.Count(); ++i)
      if (const auto* glyph = dynamic_cast<TPlotRecDirectionGlyph*>(list[i])) {
        ++glyphs;
        EXPECT_NEAR(glyph->Axis1().Z, uz > 0 ? 1 : -1, 1e-12);
        EXPECT_NEAR(glyph->Axis2().Length(), 1, 1e-12) << "u_z " << uz;
        EXPECT_NEAR(glyph->Axis3().Length(), 1, 1e-12) << "u_z " << uz;
      }
    EXPECT_EQ(glyphs, 27);
  }
  // A result without a glyph of its own draws only the soil faces.
  FScene.Show(FScene.Catalogue()->Temperature(), ptGridDirGlyphs);
  FScene.Display().SetResultGridStep({1, 1, 1});
  FScene.Build();
  TPlotRecLayerList& list = FScene.PlotData().GetPlotElementList(TPlotRecLayer::layerMain);
  for (std::int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(dynamic_cast<TPlotRecDirectionGlyph*>(list[i]), nullptr);
  EXPECT_GT(FScene.Scene().SoilPlotRecLines()->Count(), 0);
}

TEST_F(ModelScene3DGrid, PrincipalBoxesAndStressGlyphsComeFromTheNodeTensorsAtThePoint) {
  // Effective stresses -1 - x / 4, -0.5, -0.2 on the diagonal and an active
  // pore pressure 0.3: the 10-node tetrahedra interpolate them exactly.
  FScene.Results().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode& ANode) {
    switch (AType) {
      case TContourType::ctSigxxE: return -1.0 - 0.25 * ANode.Coord().X;
      case TContourType::ctSigyyE: return -0.5;
      case TContourType::ctSigzzE: return -0.2;
      case TContourType::ctPActive: return 0.3;
      case TContourType::ctSigxy:
      case TContourType::ctSigyz:
      case TContourType::ctSigzx: return 0.0;
      default: return 1.0;
    }
  };
  // The range of the principal values at the stress points.
  FScene.Results().StressPointVector = [](TContourType, const TStressPoint*) { return TQvxPointRec{-1.5, -0.5, -0.2}; };
  auto show = [&](TContourType AType, TPlotType APlotType) {
    TReportInformation* item = FScene.Catalogue()->Add(
        test::MakeImageItem(600 + static_cast<int>(AType), "Principal", {AType}, false, TScaleGroup::sgStress));
    FScene.Show(*item, APlotType);
    FScene.Display().SetResultGridStep({1, 1, 1});
    FScene.Build();
  };
  auto glyphs = [&] {
    std::vector<TPlotRecDirectionGlyph*> result;
    TPlotRecLayerList& list = FScene.PlotData().GetPlotElementList(TPlotRecLayer::layerMain);
    for (std::int32_t i = 0; i < list.Count(); ++i)
      if (auto* glyph = dynamic_cast<TPlotRecDirectionGlyph*>(list[i])) result.push_back(glyph);
    return result;
  };
  for (const TPlotType plotType : {ptGridPrincipalBoxes, ptGridPrincipalBoxesNoColour}) {
    show(TContourType::ctPrincipalEffectiveStress, plotType);
    EXPECT_EQ(FScene.Scene().PrincipalLines().Count(), 3 * 27) << EnumName(plotType);
  }
  // One member: its line at each point; all three: one glyph along the principal axes.
  show(TContourType::ctSigmaEffective1, ptGridDirGlyphs);
  EXPECT_EQ(FScene.Scene().PrincipalLines().Count(), 27);
  EXPECT_TRUE(glyphs().empty());
  show(TContourType::ctPrincipalTotalStress, ptGridDirGlyphs);
  const auto all = glyphs();
  ASSERT_EQ(all.size(), 27u);
  for (const TPlotRecDirectionGlyph* glyph : all) {
    EXPECT_NEAR(std::fabs(glyph->Axis1().X), 1, 1e-9);
    EXPECT_NEAR(std::fabs(glyph->Axis3().Z), 1, 1e-9);
  }
  // A pore pressure: one glyph of its size along the global axes.
  show(TContourType::ctPActive, ptGridDirGlyphs);
  EXPECT_EQ(glyphs().size(), 27u);
  // A stress that is no principal value draws only the soil faces.
  show(TContourType::ctSigxxE, ptGridDirGlyphs);
  EXPECT_TRUE(glyphs().empty());
  EXPECT_EQ(FScene.Scene().PrincipalLines().Count(), 0);
}

TEST(ModelScene3DGridEmpty, AModelWithoutNodesSamplesNothingAndKeepsTheStepUnset) {
  test::SceneSetting scene([](TDataModel&) {});
  for (const TPlotType plotType : {ptGridArrows, ptGridGradientBoxes, ptIsoAreas, ptShrinkShading, ptNodeArrows}) {
    scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
    EXPECT_NO_THROW(scene.Build()) << EnumName(plotType);
    EXPECT_EQ(scene.Display().ResultGridStep().Length(), 0) << EnumName(plotType);
    EXPECT_EQ(scene.Scene().BoxPlotRecTris()->Count(), 0);
  }
}

}  // namespace model_scene_3d_volume_test
}  // namespace qvx
