// The plane structures of a 3D structure view: faces, edges, contour plots,
// displaced and offset shapes, node arrows, texts, selection and the markers
// of the extremes, on the box's top plates and the two tetrahedra's interfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/ShapeData.h"
#include "model/datamodel/ResultFilter.h"
#include "tests/support/StructureSceneFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace structure_scene_3d_planes_test {

using enum TPlotType;
using enum TStructureType;
using enum TModelComponentType;
namespace flags = geometry_flags;

constexpr auto kStructures = TPlotRecLayer::layerStructures;
// The transparent faces of interfaces in a deformations plot are looked for on this layer.
constexpr auto kAbove = TPlotRecLayer::layerAboveStructures;

using TPointKey = std::tuple<double, double, double>;
// A tuple has an ordering, so points can go into a set and triangles can be compared whatever
// corner they start from. The comparison is exact: it holds only for coordinates taken over
// unchanged from the nodes.
TPointKey Key(const TQvxPointRec& P) { return {P.X, P.Y, P.Z}; }

// A plate's faces, inside faces and outside-contour edges.
struct TShapeCounts {
  std::int32_t Faces, Inside, Outline;
};
// The plate must have shape data. The counts are for one plate, without regard to what is shown.
TShapeCounts CountsOf(const TStructure& APlate) {
  const TShapeData& shape = *APlate.ShapeData();
  return {shape.GetNrFaces(), shape.GetNrInsideFaces(), shape.GetNrOutSideContour()};
}

// The box's four top plates shown as surfaces, values x + y at the nodes.
struct TopPlates : test::StructureSceneSetting {
  // On a box of 2 by 1 cells x runs to 2 and y to 1, so the values span 0 to 3. The plates are
  // shown here already, so a test only has to choose the plot and build.
  TopPlates() : StructureSceneSetting(test::BoxWithStructures({2, 1, 1}), {esPlate}) {
    Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
      return ANode.Coord().X + ANode.Coord().Y;
    };
    ShowAll({fsPlate});
  }
  // The first plate stands for the others: tests multiply these counts by the number of plates,
  // which holds as long as the plates have the same shape.
  TShapeCounts Shape() { return CountsOf(First(fsPlate)); }
  // Counts the shown structures and not those of the model, so it follows a later change of the
  // view.
  std::int32_t Count() { return static_cast<std::int32_t>(Scene().Structures().size()); }
  // The plain triangles (no texts, no selections) of the layer.
  std::size_t Triangles(TPlotRecLayer ALayer) { return Exactly<TPlotRecTriangle>(ALayer, "TPlotRecTriangle").size(); }
  std::size_t Lines(TPlotRecLayer ALayer) { return Exactly<TPlotRecLine>(ALayer, "TPlotRecLine").size(); }
};

TEST(StructureScene3DPlanes, FacesAndEdgesFollowTheMaterialAndContourFlags) {
  TopPlates scene;
  const TShapeCounts shape = scene.Shape();
  // With no inside faces the flag for inside edges would change nothing, and the cases that differ
  // in it would pass without testing it.
  ASSERT_GT(shape.Inside, 0);
  struct TCase {
    bool Materials, Contours, InsideEdges;
  };
  for (const TCase c : {TCase{true, true, true}, TCase{true, false, true}, TCase{false, true, true},
                        TCase{false, false, false}, TCase{true, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.Materials << c.Contours << c.InsideEdges);
    // With no plot type chosen there are no contour bands or lines, so the records of the plate
    // type hold just the plain faces and edges counted below.
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptNone);
    scene.Flags(flags::kMaterials, c.Materials);
    scene.Flags(flags::kElementContours, c.Contours);
    scene.Flags(flags::kElementDeformationContours, c.InsideEdges);
    scene.Build();
    // With "Materials" off only the outside contours are left; the inside edges need both flags.
    EXPECT_EQ(scene.Scene().StructureTris(fsPlate)->Count(), c.Materials ? scene.Count() * shape.Faces : 0);
    // An inside face brings its own three edges, whether or not a neighbour shares them. Materials
    // off with both edge flags on leaves Outline alone; contours off with the other two on leaves
    // 3 · Inside.
    const std::int32_t edges = (c.Contours ? shape.Outline : 0) + (c.Materials && c.InsideEdges ? 3 * shape.Inside : 0);
    EXPECT_EQ(scene.Scene().StructureLines(fsPlate)->Count(), scene.Count() * edges);
  }
}

TEST(StructureScene3DPlanes, AResultFilteredPlateIsPlainInContoursDisplacedInDeformationsAndLeftOutOfArrows) {
  TopPlates scene;
  const TShapeCounts shape = scene.Shape();
  const TStructure* filtered = &scene.First(fsPlate);
  struct TCase {
    TPlotType PlotType;
    // Faces in the plates' own record, plain triangles on the structure layer, arrows.
    std::int32_t RecordFaces;
    // A value of -1 means that the exact number is left open and only the presence of triangles is
    // checked.
    std::int32_t Displaced;
    // A plate has 6 nodes and gets an arrow at each, also where plates share a node. With one of
    // four plates filtered that makes (4 - 1) · 6 = 18.
    std::int32_t Arrows;
  };
  const std::int32_t n = scene.Count();
  for (const TCase c : {TCase{ptShadings, shape.Faces, -1, 0}, TCase{ptGradient, shape.Faces, -1, 0},
                        TCase{ptDeformationsPlane, 0, n * shape.Faces, 0},
                        TCase{ptNodeArrows, (n - 1) * shape.Faces, 0, (n - 1) * 6}}) {
    SCOPED_TRACE(static_cast<int>(c.PlotType));
    scene.Show(scene.Catalogue()->TotalDisplacements(), c.PlotType);
    scene.SetLegend(0, 3, 6);
    // The predicate returns true for the plate that is to be filtered out, not for those that
    // stay.
    scene.Scene().ResultFilter().AddStructureFilter([&](const TStructure& S) { return &S == filtered; });
    scene.Build();
    EXPECT_EQ(scene.Scene().StructureTris(fsPlate)->Count(), c.RecordFaces);
    if (c.Displaced >= 0) EXPECT_EQ(static_cast<std::int32_t>(scene.Triangles(kStructures)), c.Displaced);
    else EXPECT_GT(scene.Triangles(kStructures), 0u);  // the contour bands of the others
    // The plain faces of the filtered plate are in its base colour.
    const TPlotRecTris& tris = *scene.Scene().StructureTris(fsPlate);
    // In the arrows plot these faces belong to the three other plates, so the comparison also
    // relies on the plates having one base colour. In the deformations plot the record is empty
    // and nothing is compared here.
    for (std::int32_t i = 0; i < tris.Count(); ++i)
      EXPECT_EQ(tris.GetColorAt(i), scene.Scene().GetStructureBaseColor(*filtered, true));
    EXPECT_EQ(static_cast<std::int32_t>(scene.Records<TPlotRecArrow>(kStructures).size()), c.Arrows);
  }
}

TEST(StructureScene3DPlanes, ContourLinesNeedARangeOfMoreThanOneValueGradientsToo) {
  TopPlates scene;
  const TShapeCounts shape = scene.Shape();
  struct TCase {
    TPlotType PlotType;
    bool SingleValue;
    bool Contoured;
  };
  for (const TCase c : {TCase{ptContourLines, false, true}, TCase{ptContourLines, true, false},
                        TCase{ptShadings, true, true}, TCase{ptGradient, true, false}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.PlotType) << c.SingleValue);
    // One value everywhere makes a legend of a single value.
    scene.Results().StructureNodeValue = [&](TContourType, const TStructure*, const TNode& ANode) {
      // The function refers to the case of the current round, so it is replaced at the start of
      // each round before anything is drawn.
      return c.SingleValue ? 1.0 : ANode.Coord().X + ANode.Coord().Y;
    };
    scene.Show(scene.Catalogue()->TotalDisplacements(), c.PlotType);
    scene.Build();
    // Confirms the premise before the drawing is judged: 1.0 everywhere gives no valid range,
    // while values from 0 to 3 do.
    ASSERT_EQ(scene.Display().LegendData().HasValidRange(false), !c.SingleValue);
    if (c.PlotType == ptContourLines) {
      // The faces are drawn under the lines either way.
      EXPECT_EQ(scene.Scene().StructureTris(fsPlate)->Count(), scene.Count() * shape.Faces);
      EXPECT_EQ(scene.Lines(kStructures) > 0, c.Contoured);
    } else {
      // Plain faces and contour triangles exclude each other here. Shadings of a single value
      // still give coloured triangles and no plain faces; a gradient of a single value falls back
      // to 4 · Faces plain ones.
      EXPECT_EQ(scene.Scene().StructureTris(fsPlate)->Count(), c.Contoured ? 0 : scene.Count() * shape.Faces);
      EXPECT_EQ(scene.Triangles(kStructures) > 0, c.Contoured);
    }
  }
}

TEST(StructureScene3DPlanes, ShadingsColourOutsideTheLegendInTheBaseColour) {
  TopPlates scene;
  // The check on the inside triangles below needs a colour that does not occur among the legend's
  // own.
  constexpr TColor kPlateColour = 0x123456;
  scene.Project().GetColorManager().SetColor(clPlate, kPlateColour);
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  // Values x + y run from 0 to 3; the legend covers 1 to 2 only.
  scene.SetLegend(1, 2, 2);
  scene.Build();
  ASSERT_EQ(scene.Scene().GetStructureBaseColor(scene.First(fsPlate), true), kPlateColour);
  std::size_t outside = 0, inside = 0;
  for (const TPlotRecTriangle* triangle : scene.Exactly<TPlotRecTriangle>(kStructures, "TPlotRecTriangle")) {
    // The node values are x + y and vary linearly over a face, so the value at a drawn corner can
    // be read back from its coordinates.
    const double low = std::min({triangle->P1().X + triangle->P1().Y, triangle->P2().X + triangle->P2().Y,
                                 triangle->P3().X + triangle->P3().Y});
    const double high = std::max({triangle->P1().X + triangle->P1().Y, triangle->P2().X + triangle->P2().Y,
                                  triangle->P3().X + triangle->P3().Y});
    constexpr double e = 1e-9;
    // Sorts the triangles by the legend's bounds. Corner values 0, 0.5 and 1 lie outside, 1, 1.5
    // and 2 inside, and 0.5, 1 and 1.5 cross a bound and are not judged. The strict half of each
    // test keeps a sliver lying entirely on the value 1 or 2 from counting as outside.
    if ((high <= 1 + e && low < 1 - e) || (low >= 2 - e && high > 2 + e)) {
      ++outside;
      EXPECT_EQ(triangle->Color(), kPlateColour);
    } else if (low >= 1 - e && high <= 2 + e) {
      ++inside;
      EXPECT_NE(triangle->Color(), kPlateColour);
    }
  }
  // If a group were empty, its colour check in the loop would never have run.
  EXPECT_GT(outside, 0u);
  EXPECT_GT(inside, 0u);
}

TEST(StructureScene3DPlanes, TwoInterfacesOfOnePlateAreOneSidedUntilOneIsHidden) {
  test::StructureSceneSetting scene(test::TwoTetrahedraWithStructures(), {esInterface});
  scene.EnableVisibility();
  scene.ShowAll({fsInterface});
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptDeformationsPlane);
  const std::vector<TStructure*> interfaces(scene.Model().GetStructureTypeList(fsInterface).begin(),
                                            scene.Model().GetStructureTypeList(fsInterface).end());
  ASSERT_EQ(interfaces.size(), 2u);
  auto transparentFaces = [&](bool ATwoSided) {
    std::size_t count = 0;
    // A bool adds as 0 or 1, so this counts the transparent triangles with the wanted sidedness
    // and passes over the opaque ones.
    for (const TPlotRecTriangle* t : scene.Exactly<TPlotRecTriangle>(kAbove, "TPlotRecTriangle"))
      count += t->IsTransparent() && t->TwoSided() == ATwoSided;
    return count;
  };
  scene.Build();
  for (TStructure* interface : interfaces) EXPECT_FALSE(scene.Scene().IsDrawnDoubleSided(interface));
  EXPECT_EQ(transparentFaces(true), 0u);
  EXPECT_GT(transparentFaces(false), 0u);
  // Either one hidden: the other is drawn two-sided.
  for (std::size_t hidden = 0; hidden < 2; ++hidden) {
    SCOPED_TRACE(hidden);
    // Starts the round with both interfaces visible; otherwise the one hidden in the first round
    // would still be missing in the second, and there would be no other side left to check.
    scene.EnableVisibility();
    scene.Hide(interfaces[hidden]);
    scene.Build();
    // The index 1 - hidden picks the partner: 1 while interface 0 is hidden, and 0 while interface
    // 1 is.
    EXPECT_TRUE(scene.Scene().IsDrawnDoubleSided(interfaces[1 - hidden]));
    EXPECT_EQ(transparentFaces(false), 0u);
    EXPECT_GT(transparentFaces(true), 0u);
  }
  // A plate is always two-sided.
  EXPECT_TRUE(scene.Scene().IsDrawnDoubleSided(&scene.First(fsPlate)));
}

TEST(StructureScene3DPlanes, ADiscontinuityShowsBothSidesAndItsOffsetInDisplacementPlotsOnly) {
  test::StructureSceneSetting scene(test::TwoTetrahedraWithStructures(), {esDiscontinuity3D});
  scene.ShowAll({fsDiscontinuity3D});
  const std::int32_t faces = CountsOf(scene.First(fsDiscontinuity3D)).Faces;
  for (const bool displacement : {true, false}) {
    SCOPED_TRACE(displacement);
    // Both rounds draw without a plot type, so the faces land in the record of the discontinuity
    // type and only the choice of result can change their number.
    scene.Show(displacement ? scene.Catalogue()->TotalDisplacements() : scene.Catalogue()->Stress(), ptNone);
    scene.Build();
    EXPECT_EQ(scene.Scene().DrawBothSidesForDiscontinuity(), displacement);
    EXPECT_EQ(scene.Scene().ShowsStructureWithConnectivityOffset(), displacement);
    // Drawing both sides gives the face record twice the faces of the shape; with the stress
    // result a single set remains.
    EXPECT_EQ(scene.Scene().StructureTris(fsDiscontinuity3D)->Count(), displacement ? 2 * faces : faces);
  }
}

TEST(StructureScene3DPlanes, TheMaterialTextSitsOnTheLastFaceOfEachPlate) {
  TopPlates scene;
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  scene.Flags(20, true);  // element numbers as material text
  scene.SetLegend(0, 3, 6);
  scene.Build();
  const std::vector<TPlotRecTriText*> texts = scene.Records<TPlotRecTriText>(kStructures);
  ASSERT_EQ(static_cast<std::int32_t>(texts.size()), scene.Count());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Relies on the texts being recorded in the order of the shown structures, one for each plate,
    // so that text i belongs to structure i.
    const TStructure& plate = *scene.Scene().Structures()[i];
    const TShapeData& shape = *plate.ShapeData();
    const std::int32_t last = shape.GetNrFaces() - 1;
    std::set<TPointKey> expected, drawn{Key(texts[i]->P1()), Key(texts[i]->P2()), Key(texts[i]->P3())};
    for (std::int32_t c = 0; c < 3; ++c) expected.insert(Key(plate.Nodes().Items(shape.GetFaceNode(last, c)).Coord()));
    EXPECT_EQ(drawn, expected);
    // The text carries the same element side object that the scene keeps for the plate, which ties
    // the text to its structure.
    EXPECT_EQ(texts[i]->ElemSide(), scene.Scene().GetDummyElementSide(&plate));
  }
  // Without "Materials" there is no text.
  scene.Flags(flags::kMaterials, false);
  scene.Build();
  EXPECT_TRUE(scene.Records<TPlotRecTriText>(kStructures).empty());
}

TEST(StructureScene3DPlanes, ASelectedPlateInADeformationsPlotIsAlsoSelectedWhereItIsDisplaced) {
  TopPlates scene;
  scene.Results().Vector = {0, 0, 0.05};
  const std::int32_t faces = scene.Shape().Faces;
  for (const TPlotType plotType : {ptShadings, ptDeformationsPlane}) {
    SCOPED_TRACE(static_cast<int>(plotType));
    scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
    scene.Build();
    TStructure& plate = scene.First(fsPlate);
    // The selection is added after the build. The exact count of 2 · Faces in the second round
    // also shows that the selection of the first round has not stayed on the layer.
    scene.Scene().DrawSelectedPlaneStructure(&plate, TPlotRecLayer::layerSelection, 0x00FF00);
    const auto selected = scene.Records<TPlotRecTriangleSelected>(TPlotRecLayer::layerSelection);
    const bool deformations = plotType == ptDeformationsPlane;
    ASSERT_EQ(static_cast<std::int32_t>(selected.size()), deformations ? 2 * faces : faces);
    // The first set of triangles is the plate in its undisplaced place, see-through only when a
    // displaced set follows it. The second set is opaque and lies above z = 1, the height of the
    // top plates.
    for (std::int32_t i = 0; i < faces; ++i)
      EXPECT_EQ(selected[static_cast<std::size_t>(i)]->IsTransparent(), deformations);
    for (std::size_t i = static_cast<std::size_t>(faces); i < selected.size(); ++i) {
      EXPECT_FALSE(selected[i]->IsTransparent());
      EXPECT_GT(selected[i]->P1().Z, 1);  // lifted by the displacement
    }
  }
}

TEST(StructureScene3DPlanes, MarkersLookTheExtremeUpUnderTheFirstStructuresTypeAndNeedADiagram) {
  // A view of the beam and the plates: beam 1 comes before plate 1, so the view is of line structures.
  test::StructureSceneSetting scene(test::BoxWithStructures({2, 1, 1}), {esBeam, esPlate});
  TDataModel& model = scene.Model();
  TStructure& beam = scene.First(fsBeam);
  const TNode beamFoot = beam.LastNode();
  TStructure& third = *model.GetStructureTypeList(fsPlate).Items(2);
  TNode plateOnly;
  // The maximum is put on a node of plate 3 that the beam does not hold, so it cannot be reached
  // through the beam either.
  for (const TNode& node : third.Nodes())
    if (beam.GetLocalNodeIndex(node) < 0) plateOnly = node;
  struct TCase {
    const char* Name;
    double BeamFoot;
    std::vector<std::string> Markers;
  };
  // In the first case the minimum of -5 at the beam's foot gets its marker. In the second the
  // minimum is 0 at the same node; the value gives the diagram no height there, so no marker is
  // expected even though the beam holds the minimum.
  for (const TCase& c : {TCase{"minimum on the beam", -5, {"-"}}, TCase{"zero on the beam", 0, {}}}) {
    SCOPED_TRACE(c.Name);
    scene.Results().StructureNodeValue = [&](TContourType, const TStructure*, const TNode& ANode) {
      if (ANode == beamFoot) return c.BeamFoot;
      return ANode == plateOnly ? 10.0 : 1.0;
    };
    scene.ShowStructures({0, 1, 2, 3, 4});
    scene.Show(scene.Catalogue()->StructureForce(), ptDistribution);
    // The type of the first structure decides where the extremes are looked up, so the expected
    // markers hold only with the beam in front.
    ASSERT_EQ(scene.Scene().GetFirstStructure(), &beam);
    scene.Build();
    // The maximum lies on plate 3, which the beam type does not have: no marker for it.
    EXPECT_EQ(scene.Display().ElementNumberMaxValue(), 3);
    // Comparing the whole list also catches a marker too many, such as one for the maximum.
    std::vector<std::string> markers;
    for (const TPlotRecText* text : scene.Records<TPlotRecText>(kStructures)) markers.push_back(text->Text());
    EXPECT_EQ(markers, c.Markers);
  }
}

}  // namespace structure_scene_3d_planes_test
}  // namespace qvx
