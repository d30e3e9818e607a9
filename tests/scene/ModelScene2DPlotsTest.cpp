// The 2D model view's soil result plots on the strip of the shared fixtures:
// contour lines and iso areas, shadings and gradients and what they fall back
// to, the soil fill, principal directions, stress-point colours, node labels,
// plastic points, the extreme values on the scan line, the worst-quality
// marker, corners without a value, and the legend ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/NumberFormat.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "tests/support/PlotRecFixtures.h"
#include "tests/support/SceneFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace model_scene_2d_plots_test {

using enum TPlotType;

// Captures the count by value, because the returned function is called later by the scene, when
// the parameter no longer exists.
test::Scene2DSetting::TBuild Strip(std::int32_t ACount = 4) {
  return [=](TDataModel& AModel) { test::BuildTriangleStripModel(AModel, ACount); };
}

using test::ReadLinePieces;

// u_x of the plane field: 0.001 (x + 2 y), linear, so its contour lines are straight.
void ShowUx(test::Scene2DSetting& AScene) {
  // Ignores the contour type, so whichever scalar soil result the view asks for at a node gets
  // this field. It runs from 0 at the origin to 0.004 at the corner (2, 1).
  AScene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) {
    return test::DisplacementAt(ANode, 1, 2).X;
  };
}

// The three plot types are built one after the other in the same scene, and their line pieces are
// kept for comparison. Positions must be the same in all of them; colours must agree between
// coloured contour lines and iso areas but differ from those of plain contour lines.
TEST(ModelScene2DPlots, ContourLinesLieOnTheLevelsAndIsoAreasAreColouredContourLines) {
  test::Scene2DSetting scene(Strip());
  ShowUx(scene);
  std::vector<std::vector<std::pair<TQvxPointRec, TQvxPointRec>>> lines;
  std::vector<std::vector<TColor>> colours;
  for (const TPlotType plotType : {ptContourLines, ptColorContourLines, ptIsoAreas}) {
    scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
    ShowUx(scene);
    // Six intervals from 0 to 0.006 put the bounds 0.001 apart. The field reaches 0.004, so 0.001,
    // 0.002 and 0.003 lie strictly inside it, which is where the lower limit of three levels below
    // comes from.
    scene.SetLegend(0, 0.006, 6);
    scene.Build();
    const TPlotRecLinePieces& pieces = *scene.Scene().IsoPlotRecLinePieces();
    lines.push_back(ReadLinePieces(pieces));
    colours.emplace_back();
    for (std::int32_t i = 0; i < pieces.Count(); ++i) colours.back().push_back(pieces.GetColorAt(i));
    // A contour-line plot keeps the material faces under its lines.
    EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 16) << EnumName(plotType);
    EXPECT_EQ(scene.Scene().ContourShadingPlotRecTris()->Count(), 0) << EnumName(plotType);
  }
  // An empty list would let the loop below pass without checking anything, so the test stops here
  // in that case.
  ASSERT_FALSE(lines[0].empty());
  // Each piece lies at one level, and the levels are the legend's bounds.
  std::set<long> levels;
  for (const auto& [a, b] : lines[0]) {
    const double ua = 0.001 * (a.X + 2 * a.Y), ub = 0.001 * (b.X + 2 * b.Y);
    EXPECT_NEAR(ua, ub, 1e-6);
    // Levels are counted in whole millionths, 0.002 as 2000, so that rounding errors do not turn
    // one level into two entries of the set.
    levels.insert(std::lround(ua * 1e6));
  }
  EXPECT_GE(levels.size(), 3u);
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(lines[2], lines[1]);
  EXPECT_EQ(colours[2], colours[1]);
  EXPECT_NE(colours[1], colours[0]);
}

// Where a shading or gradient cannot colour an element, the element falls back to its material
// faces; contour lines have no such fallback. Each of the four elements is drawn as four
// triangles, so one filtered element gives 4 faces and a missing range gives 16.
TEST(ModelScene2DPlots, ShadingsAndGradientsShowTheMaterialWhereTheyHaveNoResult) {
  struct Case {
    const char* Name;
    TPlotType PlotType;
    bool Range;     // the legend has a range
    bool Filtered;  // element 2 is result-filtered
    std::int32_t MaterialFaces;
  };
  const Case cases[] = {
      {"shadings", ptShadings, true, false, 0},
      {"shadings, a filtered element", ptShadings, true, true, 4},
      {"shadings without range", ptShadings, false, false, 16},
      {"gradients, a filtered element", ptGradient, true, true, 4},
      {"gradients without range", ptGradientWithLines, false, false, 16},
      {"contour lines, a filtered element", ptContourLines, true, true, 0},
      {"contour lines without range", ptContourLines, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::Scene2DSetting scene(Strip());
    scene.Show(scene.Catalogue()->TotalDisplacements(), c.PlotType);
    // With the materials switched off, any soil face that is still found comes from the fallback
    // and not from the normal drawing of the materials.
    scene.Flags(geometry_flags::kMaterials, false);
    if (c.Filtered)
      scene.Scene().ResultFilter().AddSoilElemFilter(
          [](const TSoilElem& AElement) { return AElement.GlobalID().AsOneBasedIndex() == 2; });
    // Without any value the range stays empty.
    if (!c.Range) scene.Results().Hidden = true;
    scene.Build();
    // Confirms that the case is set up as meant: hiding all values is what leaves the legend
    // without a valid range.
    EXPECT_EQ(scene.Display().LegendData().HasValidRange(false), c.Range);
    EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), c.MaterialFaces);
    // Contour lines are left out here because they fill no contour faces. The two plot types with
    // faces must still colour the elements that have a result, also when one element is filtered.
    if (c.Range && c.PlotType != ptContourLines) {
      EXPECT_GT(scene.Scene().ContourShadingPlotRecTris()->Count(), 0);
    }
  }
}

// One scene goes through all four plot types, so each Build must also replace the side setting and
// the iso lines that the plot before it left behind.
TEST(ModelScene2DPlots, GradientFacesShowOneSideShadingsBoth) {
  test::Scene2DSetting scene(Strip());
  for (const TPlotType plotType : {ptShadings, ptFilterShading, ptGradient, ptGradientWithLines}) {
    scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
    scene.Build();
    const bool gradient = plotType == ptGradient || plotType == ptGradientWithLines;
    EXPECT_EQ(scene.Scene().ContourShadingPlotRecTris()->TwoSided(), !gradient) << EnumName(plotType);
    EXPECT_EQ(scene.Scene().ContourShadingPlotRecTris()->Normal(), (TQvxPointRec{0, 0, -1}));
    EXPECT_EQ(scene.Display().LegendData().IsGradient(), gradient) << EnumName(plotType);
    // Only the gradient with lines adds the iso line.
    EXPECT_EQ(scene.Scene().IsoPlotRecLinePieces()->Count() > 0, plotType == ptGradientWithLines) << EnumName(plotType);
  }
}

// A single missing corner value must not be used for interpolation, even though a number comes
// with it. The sub-triangles at that corner are kept in one piece and take the material colour
// instead of a legend colour.
TEST(ModelScene2DPlots, ACornerWithoutValueMakesItsTrianglesSoilInTheMaterialColour) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  // Node (0, 0), a corner of elements 1 and 2 only, reports its value missing
  // while a number comes with it, as the data model's answer does.
  scene.Results().SoilNodeHidden = [](const TNode& ANode) { return ANode.Coord() == TQvxPointRec{0, 0, 0}; };
  scene.SetLegend(0, 0.005, 5);
  scene.Build();
  TColor sand = scene.Element(1).MatColor();
  // Shades the colour in place, since the faces are drawn with the shaded material colour and not
  // with the plain one.
  ShadeColor(sand, scene.Display().ColorScheme());
  // The sub-triangles at (0, 0) are filed whole, once each, in the material colour.
  std::int32_t whole = 0;
  // Only triangles that touch (0, 0) are examined. The others of the same elements have all their
  // values and may be cut and coloured by the legend.
  for (const test::TReadTriangle& t : test::ReadTriangles(*scene.Scene().ContourShadingPlotRecTris())) {
    const bool atOrigin = std::any_of(t.Corners.begin(), t.Corners.end(), [](const TQvxPointRec& P) {
      return P == TQvxPointRec{0, 0, 0};
    });
    if (!atOrigin) continue;
    EXPECT_EQ(t.Color, sand);
    ++whole;
  }
  // Element 1 has the corner triangle at (0, 0), element 2 too: one each.
  EXPECT_EQ(whole, 2);
}

// An element whose value lies outside the legend is filled only when the materials are drawn as
// well. The whole list of colours is compared in order, so the test also fixes that an element's
// fill follows its own material face.
TEST(ModelScene2DPlots, SoilFillOutsideTheRangeOnlyOverTheMaterials) {
  test::Scene2DSetting scene(Strip());
  // Element values: the mean of their stress points' values, 0.25 apart per element.
  scene.Results().StressPointScalar = [&](TContourType, const TStressPoint* APoint) {
    // The handler is given just a stress point, so its element is found by comparing pointers. All
    // three points of element e return 0.25 e, which makes the mean 0.25, 0.5, 0.75 and 1.0 for
    // the four elements.
    for (std::int32_t e = 1; e <= 4; ++e)
      for (std::int32_t k = 0; k < 3; ++k)
        if (scene.Element(e).GetStressPoint(k) == APoint) return 0.25 * e;
    return 0.0;
  };
  for (const bool materials : {true, false}) {
    SCOPED_TRACE(materials);
    scene.Show(scene.Catalogue()->Stress(), ptSoilFill);
    scene.Flags(geometry_flags::kMaterials, materials);
    scene.SetLegend(0, 0.6, 3);
    scene.Build();
    // Elements 1 and 2 lie in the range; 3 and 4 above it. Per element: the
    // material face (with "Materials"), then the fill.
    const TLegendData& legend = scene.Display().LegendData();
    // Each element adds four triangles per layer. With materials that is 4 x (4 + 4) = 32 colours;
    // without them only the fills of elements 1 and 2 remain, 8 colours.
    std::vector<TColor> expected;
    for (std::int32_t e = 1; e <= 4; ++e) {
      TColor face = scene.Element(e).MatColor();
      ShadeColor(face, scene.Display().ColorScheme());
      if (materials) expected.insert(expected.end(), 4, face);
      // The legend ends at 0.6, so elements 3 and 4, at 0.75 and 1.0, are skipped when there is no
      // material under them.
      if (materials || e <= 2)
        expected.insert(expected.end(), 4, legend.GetValueColor(0.25 * e, scene.Element(e).MatColor()));
    }
    std::vector<TColor> colours;
    for (const test::TReadTriangle& t : test::ReadTriangles(*scene.Scene().SoilPlotRecTris()))
      colours.push_back(t.Color);
    EXPECT_EQ(colours, expected);
    // Above the range the fill takes the unshaded material colour.
    EXPECT_EQ(legend.GetValueColor(1.0, scene.Element(4).MatColor()), scene.Element(4).MatColor());
  }
}

// An element with three stress points gets one cross at their mean position, and one with twelve
// gets a cross at each of three of its points. The positions come from the scene's own function,
// so the crosses are compared with the places where the view puts the stress points.
TEST(ModelScene2DPlots, CentrePrincipalDirectionsAtTheCentreOrAtTheInnerStressPointsOfTwelve) {
  auto build = [](TDataModel& AModel) {
    const std::vector<std::vector<TQvxPointRec>> triangles = {[] {
      std::vector<TQvxPointRec> nodes;
      const TQvxPointRec a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
      for (const TQvxPointRec& p : test::CornersFirstTriangle(a, b, c)) nodes.push_back(p);
      return nodes;
    }()};
    test::BuildTrianglesModel(AModel, triangles);
  };
  auto build15 = [](TDataModel& AModel) {
    // A straight 15-node triangle: its nodes where the local node positions fall.
    const TLocalPositions& locals = NodeLocalCoordinates(TSoilElemType::set2DTriangle15Nodes);
    std::vector<TQvxPointRec> nodes;
    // Scales the local coordinates by 4, which gives the same corners (0, 0), (4, 0) and (0, 4) as
    // the smaller element type above.
    for (std::size_t i = 0; i < 15; ++i) nodes.push_back({4 * locals[i].X, 4 * locals[i].Y, 0});
    test::BuildTrianglesModel(AModel, std::vector<std::vector<TQvxPointRec>>{nodes});
  };
  for (const bool twelve : {false, true}) {
    SCOPED_TRACE(twelve);
    // Both lambdas are converted to the same function type because the conditional operator cannot
    // choose between two unrelated closure types.
    test::Scene2DSetting scene(twelve ? test::Scene2DSetting::TBuild(build15) : test::Scene2DSetting::TBuild(build));
    TReportInformation* water = scene.Catalogue()->Add(
        test::MakeImageItem(500, "Water pressure", {TContourType::ctPWater}, false, TScaleGroup::sgStress));
    scene.Show(*water, ptCenterPrincipalDirections);
    scene.Results().StressPointScalar = [](TContourType, const TStressPoint*) { return -10.0; };
    scene.Results().StressPointVector = [](TContourType, const TStressPoint*) { return TQvxPointRec{-10, -10, -10}; };
    scene.Build();
    TSoilElem& element = scene.Element(1);
    // The rest depends on this number: the indices 3 to 5 used below exist only in the element
    // with twelve points.
    ASSERT_EQ(element.NrStressPoints(), twelve ? 12 : 3);
    std::vector<TQvxPointRec> expected;
    if (twelve) {
      for (std::int32_t k = 3; k <= 5; ++k)
        expected.push_back(scene.Scene().GetSoilStressPointPosition(&element, *element.GetStressPoint(k)));
    } else {
      TQvxPointRec centre;
      // Adds a third of each position, so after three steps the sum is the mean of the three
      // points.
      for (std::int32_t k = 0; k < 3; ++k)
        centre = centre + (1.0 / 3) * scene.Scene().GetSoilStressPointPosition(&element, *element.GetStressPoint(k));
      expected.push_back(centre);
    }
    // Each cross is centred where it is drawn.
    std::set<std::pair<double, double>> centres;
    // A cross is stored as separate line pieces. Each arm is centred on the cross, so the midpoint
    // of any arm gives the position of the whole cross.
    for (TPlotRecLinePieces* batch : scene.Records<TPlotRecLinePieces>(TPlotRecLayer::layerGeo)) {
      for (const auto& [a, b] : ReadLinePieces(*batch)) {
        const TQvxPointRec m = 0.5 * (a + b);
        // Rounding to four decimals makes the arms of one cross fall on a single entry of the set.
        // The expected points are rounded the same way, otherwise the two sets could not be
        // compared.
        centres.insert({std::round(m.X * 1e4) / 1e4, std::round(m.Y * 1e4) / 1e4});
      }
    }
    std::set<std::pair<double, double>> wanted;
    for (const TQvxPointRec& p : expected) wanted.insert({std::round(p.X * 1e4) / 1e4, std::round(p.Y * 1e4) / 1e4});
    // Comparing whole sets catches a missing cross as well as one too many, but not two crosses at
    // the same place.
    EXPECT_EQ(centres, wanted);
  }
}

// Elements 1 and 4 are left out in different ways. Nodes that belong just to the inactive element
// get no symbol, while those of the filtered element keep their symbol and lose the text. A node
// shared with a normal element must have both.
TEST(ModelScene2DPlots, ANodeOfAnInactiveAndAnActiveElementIsLabelledOnceFromTheShownOne) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptNodeLabels);
  scene.Element(1).SetIsActive(false);
  scene.Scene().ResultFilter().AddSoilElemFilter(
      [](const TSoilElem& AElement) { return AElement.GlobalID().AsOneBasedIndex() == 4; });
  scene.Build();
  std::set<std::int32_t> labelled;
  std::int32_t texts = 0;
  const TPlotRecNodeCollection& nodes = *scene.PlotData().CurrentNodeCollection();
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    const TPlotRecSymbolNode& node = *nodes.GetSymbolNode(i);
    // The insertion fails when the node is already in the set, so a second symbol for the same
    // node is reported with its number.
    EXPECT_TRUE(labelled.insert(node.Node().ID()).second) << node.Node().ID();
    if (node.Text()) {
      ++texts;
      // The label is the length of the displacement vector, written with four digits.
      EXPECT_EQ(node.Script(), FloatToTextDigits(test::DisplacementAt(node.Node(), 1, 2).Length(), 4));
    }
  }
  // Nodes shared by neighbouring elements are merged by the set, so the size is the number of
  // different nodes and not 3 x 6.
  std::set<std::int32_t> expected;
  for (std::int32_t e = 2; e <= 4; ++e)
    for (std::int32_t k = 0; k < 6; ++k) expected.insert(scene.Element(e).Node(k).ID());
  EXPECT_EQ(labelled, expected);
  // Element 4's own nodes (those of no other shown element) have no text: it is result-filtered.
  std::set<std::int32_t> ofElement4Only;
  for (std::int32_t k = 0; k < 6; ++k) ofElement4Only.insert(scene.Element(4).Node(k).ID());
  for (std::int32_t e = 2; e <= 3; ++e)
    for (std::int32_t k = 0; k < 6; ++k) ofElement4Only.erase(scene.Element(e).Node(k).ID());
  // Only the number of texts is compared: all labelled nodes less those that belong to the
  // filtered element alone.
  EXPECT_EQ(texts, static_cast<std::int32_t>(expected.size() - ofElement4Only.size()));
}

// Shared nodes get a single arrow, so the strip's 15 nodes give at most 15. An arrow is left out
// when its length is at most one percent of the largest displayed value: with 0.5 the limit is
// 0.005, so 0.006 is drawn while 0.005 is not.
TEST(ModelScene2DPlots, NodeArrowsOncePerNodeAndNoneUpToOnePercent) {
  struct Case {
    const char* Name;
    double Small;  // the displacement at node (2, 1); the others are 0.5
    std::int32_t Arrows;
  };
  for (const Case& c :
       {Case{"above one percent", 0.006, 15}, Case{"exactly one percent", 0.005, 14}, Case{"none", 0.0, 14}}) {
    SCOPED_TRACE(c.Name);
    // The soil's arrows alone: the plates' nodes get arrows of their own.
    test::Scene2DSetting scene([](TDataModel& AModel) {
      test::TStripModelOptions options;
      options.WithStructures = false;
      test::BuildTriangleStripModel(AModel, options);
    });
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptNodeArrows);
    // The model axes are arrows too.
    scene.Display().FlagManager().RemoveViewFlag(TViewFlag::vfAxes);
    // One function feeds both the vectors and the scalar values, so that the arrow lengths and the
    // range they are measured against agree. Both handlers hold it by reference, so it has to live
    // until Build is done.
    auto length = [&](const TNode& ANode) { return ANode.Coord() == TQvxPointRec{2, 1, 0} ? c.Small : 0.5; };
    scene.Results().SoilNodeVector = [&](TContourType, const TSoilElem*, const TNode& ANode) {
      return TQvxPointRec{length(ANode), 0, 0};
    };
    scene.Results().SoilNodeValue = [&](TContourType, const TSoilElem*, const TNode& ANode) { return length(ANode); };
    scene.Build();
    // The limit of 0.005 in the cases holds only for this maximum, so the count means nothing if
    // the range is different.
    ASSERT_EQ(scene.Display().MaxDisplayedValue(), 0.5);
    std::int32_t arrows = 0;
    // Adds the result of the colour comparison, 1 or 0, so arrows of other colours on the layer
    // are not counted.
    for (const TPlotRecArrow* arrow : scene.Records<TPlotRecArrow>(TPlotRecLayer::layerGeo))
      arrows += arrow->Color() == scene.Project().GetColorManager().GetColor(clDisplacementDirections);
    EXPECT_EQ(arrows, c.Arrows);
  }
}

TEST(ModelScene2DPlots, StressPointColoursByTheLegendAndPlainForFilteredElements) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->Stress(), ptStressPointColoring);
  // The value is the point's own x, so the expected colour can be worked out again below from the
  // point alone.
  scene.Results().StressPointScalar = [](TContourType, const TStressPoint* APoint) { return APoint->Coord().X; };
  scene.Scene().ResultFilter().AddSoilElemFilter(
      [](const TSoilElem& AElement) { return AElement.GlobalID().AsOneBasedIndex() == 1; });
  scene.SetLegend(0, 2, 4);
  scene.Build();
  const TColor plain = scene.Project().GetColorManager().GetColor(clStressPoint3D);
  const TPlotRecStressPointCollection& points = *scene.PlotData().CurrentStressPointCollection();
  // Three per element, and no second symbol from the stress-point step.
  ASSERT_EQ(points.Count(), 12);
  // Symbols are expected element by element, three at a time. Index 7, for example, is stress
  // point 1 of element 3, since 7 / 3 + 1 = 3 and 7 % 3 = 1.
  for (std::int32_t i = 0; i < points.Count(); ++i) {
    const TPlotRecSymbolStressPoint& point = *points.GetStressPoint(i);
    // The first three symbols belong to element 1, the filtered one. They are still drawn, but in
    // the plain colour and not in that of their value.
    const bool filtered = i < 3;
    EXPECT_EQ(point.StressPoint(), scene.Element(i / 3 + 1).GetStressPoint(i % 3));
    const double value = point.StressPoint()->Coord().X;
    EXPECT_EQ(point.Color(), filtered ? plain : scene.Display().LegendData().GetValueColor(value, plain));
  }
}

// The kind of calculation decides only about the structures' points: the soil's count must be the
// same in all four passes.
TEST(ModelScene2DPlots, StructurePlasticPointsOnlyInCalculatedResults) {
  for (const TCallType callType : {TCallType::cltCalculationResults, TCallType::cltPreviewIntermediateResults,
                                   TCallType::cltPreview, TCallType::cltGeneratedMesh}) {
    SCOPED_TRACE(EnumName(callType));
    test::Scene2DSetting scene([](TDataModel& AModel) {
      test::BuildTriangleStripModel(AModel);
      AModel.FillStructureTypeList();
    });
    scene.Model().SetCallType(callType);
    TReportInformation* plastic = scene.Catalogue()->Add(
        test::MakeImageItem(501, "Plastic points", {TContourType::ctPlasticPoint}, false, TScaleGroup::sgUndefined));
    // The same number is set as a flag of the scene below; here it is listed among the flags that
    // the new item enables.
    plastic->FEnabledGeometryFlags = {40};
    scene.Show(*plastic, ptNone);
    scene.Flags(40, true);
    // Every point is a Mohr-Coulomb point.
    scene.Results().StressPointScalar = [](TContourType, const TStressPoint*) { return 1.0; };
    scene.Build();
    std::int32_t structurePoints = 0, soilPoints = 0;
    // Symbols of soil and structures share this layer, so each point is asked for its origin to
    // count the two apart.
    for (TPlotRecSymbolStressPoint* symbol :
         scene.Records<TPlotRecSymbolStressPoint>(TPlotRecLayer::layerAboveStructures))
      ++(symbol->StressPoint()->OriginatesFromSoil() ? soilPoints : structurePoints);
    const bool calculated =
        callType == TCallType::cltCalculationResults || callType == TCallType::cltPreviewIntermediateResults;
    // The interfaces' six nodes and the discontinuity's three.
    EXPECT_EQ(structurePoints, calculated ? 9 : 0);
    // The soil's plastic points: from the soil drawer and again from the stress-point step.
    EXPECT_EQ(soilPoints, 2 * 12);
  }
}

TScanLineType ScanLineTypeAfter(test::Scene2DSetting& AScene) { return AScene.Display().ScanLineType(); }

// The scan line itself is present in every case. What changes is whether it has points in its list
// and whether the display is switched to the minimum and maximum type; both must happen together
// or not at all.
TEST(ModelScene2DPlots, ExtremeScanPointsNeedTheLegendAndTwoDifferentExtremes) {
  struct Case {
    const char* Name;
    bool Legend;
    bool Uniform;
    bool Marked;
  };
  for (const Case& c : {Case{"legend, a range", true, false, true}, Case{"no legend", false, false, false},
                        Case{"equal extremes", true, true, false}}) {
    SCOPED_TRACE(c.Name);
    test::Scene2DSetting scene(Strip());
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptContourLines);
    // The flag is set or removed explicitly, so no case depends on the view's default.
    if (c.Legend) scene.Display().FlagManager().AddViewFlag(TViewFlag::vfLegend);
    else scene.Display().FlagManager().RemoveViewFlag(TViewFlag::vfLegend);
    // The same value at every node makes minimum and maximum equal, and there are then no two
    // extremes to mark.
    if (c.Uniform) scene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode&) { return 0.5; };
    scene.Build();
    TPlotRecScanline* scanLine = nullptr;
    // Searches every layer, so the test does not fix on which one the scan line is filed. If there
    // were several, the last one found would be used.
    for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
      for (TPlotRecScanline* found : scene.Records<TPlotRecScanline>(static_cast<TPlotRecLayer>(layer)))
        scanLine = found;
    ASSERT_NE(scanLine, nullptr);
    EXPECT_EQ(scanLine->ScanList().Count() > 0, c.Marked);
    EXPECT_EQ(ScanLineTypeAfter(scene) == TScanLineType::sltMinMax, c.Marked);
    if (!c.Marked) continue;
    // |u| is smallest at the origin, largest at the far top corner (2, 1).
    auto marks = [&](double X, double Y) {
      // Looks through the whole list, so neither the order of the two extremes nor further points
      // matter. Coordinates are compared exactly, as they are whole numbers at these two nodes.
      for (std::int32_t i = 0; i < scanLine->ScanList().Count(); ++i) {
        const TDataPoint& p = *scanLine->ScanList()[i];
        if (p.X() == X && p.Y() == Y) return true;
      }
      return false;
    };
    EXPECT_TRUE(marks(0, 0));
    EXPECT_TRUE(marks(2, 1));
  }
}

// The marker is a disk around the worst element, drawn when its quality is below 0.2: 0.1 gets one
// and 0.3 gets none. Element 3 is named as the minimum in both passes, since the other elements
// have 0.9.
TEST(ModelScene2DPlots, TheWorstQualityIsMarkedOnlyBelowOneFifth) {
  for (const double worst : {0.1, 0.3}) {
    SCOPED_TRACE(worst);
    test::Scene2DSetting scene(Strip());
    TReportInformation* quality = scene.Catalogue()->Add(
        test::MakeImageItem(502, "Mesh quality", {TContourType::ctQualityMesh}, false, TScaleGroup::sgUndefined));
    // Shadings are asked for here, but the view replaces them for this result; the plot type is
    // checked after Build.
    scene.Show(*quality, ptShadings);
    // Element 3 has the worst quality.
    scene.Results().StressPointScalar = [&](TContourType, const TStressPoint* APoint) {
      for (std::int32_t k = 0; k < 3; ++k)
        if (scene.Element(3).GetStressPoint(k) == APoint) return worst;
      return 0.9;
    };
    scene.Build();
    // The mesh quality is a soil fill with an element range.
    EXPECT_EQ(scene.Display().PlotType(), ptSoilFill);
    EXPECT_EQ(scene.Display().ElementNumberMinValue(), 3);
    // The range is taken over elements, so the minimum names an element and its mesh point number
    // stays 0.
    EXPECT_EQ(scene.Display().MeshPointNumberMinValue(), 0);
    EXPECT_EQ(scene.Display().LegendData().ColorMode(), 2);
    const std::vector<TPlotRecDisk*> disks = scene.Records<TPlotRecDisk>(TPlotRecLayer::layerMain);
    ASSERT_EQ(disks.size(), worst < 0.2 ? 1u : 0u);
    if (disks.empty()) continue;
    // Element 3 is the lower triangle of the second cell: (1, 0), (2, 0), (2, 1).
    EXPECT_NEAR(disks[0]->CenterPoint().X, 5.0 / 3, 1e-12);
    EXPECT_NEAR(disks[0]->CenterPoint().Y, 1.0 / 3, 1e-12);
    // The centre is the mean of the three corners, (5/3, 1/3), and the radius is the distance to
    // the farthest of them: hypot(1/3, 2/3), about 0.745. Corner (1, 0) is equally far away, and
    // (2, 0) lies inside the disk.
    EXPECT_NEAR(disks[0]->Radius(), std::hypot(2 - 5.0 / 3, 1 - 1.0 / 3), 1e-12);
    EXPECT_EQ(disks[0]->Color(), 255);
    EXPECT_EQ(disks[0]->ElemSide()->ElemNo(), 3);
  }
}

TEST(ModelScene2DPlots, RangesNameTheFirstOfEqualExtremes) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  // The largest value at two nodes: (1, 0) of elements 1 and 2 ... and (2, 0).
  scene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) {
    // Bottom nodes from x = 1 on all get 5, so the maximum is shared by several nodes and
    // elements. The other nodes return their x, at most 2, and the origin gives the minimum of 0.
    return ANode.Coord().Y == 0 && ANode.Coord().X >= 1 ? 5.0 : ANode.Coord().X;
  };
  scene.Build();
  const TDisplayManager& display = scene.Display();
  EXPECT_EQ(display.MaxDisplayedValue(), 5.0);
  EXPECT_EQ(display.MinDisplayedValue(), 0.0);
  // Element 1 meets (1, 0) first: its node 1.
  EXPECT_EQ(display.MeshPointNumberMaxValue(), scene.Element(1).Node(1).ID());
  // Element 3 also has nodes with the value 5, but an equal value found later must not replace the
  // first one.
  EXPECT_EQ(display.ElementNumberMaxValue(), 1);
  // The values are given at nodes, so the number of the extreme has to be read as a node and not
  // as a stress point.
  EXPECT_EQ(display.MeshPointTypeMax(), TMeshPointType::mptNode);
}

}  // namespace model_scene_2d_plots_test
}  // namespace qvx
