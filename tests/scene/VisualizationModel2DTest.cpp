// The 2D model view's scene: the mesh (material faces, outlines, inside edges,
// material texts) of the shown elements, the cluster borders, the model's
// bounds, selections, and that plane-strain and axisymmetric models and
// threaded and single-thread builds file the same records.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "core/Box.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "tests/support/PlotRecFixtures.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecLineBatch.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace visualization_model_2d_test {

using enum TPlotType;

// The lambda captures its arguments by value, because the setting calls it after this function has
// returned.
test::Scene2DSetting::TBuild Strip(std::int32_t ACount = 4, bool ASoilless = false,
                                   TAnalysisType AAnalysis = TAnalysisType::atPlaneStrain) {
  return [=](TDataModel& AModel) {
    test::TStripModelOptions options;
    options.Count = ACount;
    options.WithSoillessCluster = ASoilless;
    options.Analysis = AAnalysis;
    test::BuildTriangleStripModel(AModel, options);
  };
}

// Reduces the scene's own sides to the set of element numbers they name; several sides of one
// element count once.
std::set<std::int32_t> ElementsWithSides(const TVisualizationModel2D& AScene) {
  std::set<std::int32_t> elements;
  for (const T3DElemSide& side : AScene.DummyElementSides()) elements.insert(side.ElemNo());
  return elements;
}

using test::ReadLinePieces;

// The cluster borders of the geometry layer, in the order drawn: every line of
// their batches as the single line a pick hands out.
std::vector<TPlotRecLine*> ClusterBorderLines(test::Scene2DSetting& AScene) {
  // Goes batch by batch, so the lines of an earlier pass come before those of a later one. The
  // border tests use this to tell dashed from solid lines by position.
  std::vector<TPlotRecLine*> lines;
  for (TPlotRecLineBatch* batch : AScene.Records<TPlotRecLineBatch>(TPlotRecLayer::layerGeo))
    for (std::int32_t i = 0; i < batch->Count(); ++i)
      lines.push_back(dynamic_cast<TPlotRecLine*>(batch->GetSubItem(i)));
  return lines;
}

// A result over the strip that rises with x (x / 400 at the stress points), in
// a legend from 0 to 4 or, without ARange, upside down (no range).
void ShowRisingResult(test::Scene2DSetting& AScene, TPlotType APlotType, bool ARange = true) {
  // The item and plot type are chosen first, then the values and the legend they are coloured
  // with. The caller still has to build the scene.
  AScene.Show(AScene.Catalogue()->TotalDisplacements(), APlotType);
  AScene.Results().StressPointScalar = [](TContourType, const TStressPoint* APoint) { return APoint->Coord().X / 400; };
  if (ARange) AScene.SetLegend(0, 4, 7);
  else AScene.SetLegend(4, 0, 7);
}

TEST(ModelScene2D, MeshFlagsDecideFacesOutlinesAndInsideEdgesEachOnItsOwn) {
  test::Scene2DSetting scene(Strip());
  struct Case {
    bool Materials, Contours, InsideEdges;
  };
  // All flags on, each flag alone, and all off: a record that depended on a flag other than its
  // own would give a wrong count in one of these.
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{false, false, true},
                       Case{true, false, false}, Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.Materials << c.Contours << c.InsideEdges);
    scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    scene.Flags(geometry_flags::kMaterials, c.Materials);
    scene.Flags(geometry_flags::kElementContours, c.Contours);
    scene.Flags(geometry_flags::kElementDeformationContours, c.InsideEdges);
    scene.Build();
    const TVisualizationModel2D& s = scene.Scene();
    // Four sub-triangles, a closed outline of six pieces and one inside face of three edges per element;
    // the three sides two elements share (1-2, 3-4, 1-4) are filed once.
    EXPECT_EQ(s.SoilPlotRecTris()->Count(), c.Materials ? 4 * 4 : 0);
    // Each element has six outline pieces and a side consists of two, so the three shared sides
    // save 3 * 2 pieces: 24 - 6 = 18.
    EXPECT_EQ(s.SoilContourRecLines()->Count(), c.Contours ? 4 * 6 - 3 * 2 : 0);
    // Inside edges lie within one element and are not shared, so nothing is taken off: 4 * 3 = 12.
    EXPECT_EQ(s.SoilDefContourRecLines()->Count(), c.InsideEdges ? 4 * 3 : 0);
    // The elements have their sides even with all three flags off, so picking does not depend on
    // what the mesh draws.
    EXPECT_EQ(ElementsWithSides(s), (std::set<std::int32_t>{1, 2, 3, 4}));
  }
}

TEST(ModelScene2D, MaterialFacesLieAtTheDrawnPositionsInShadedMaterialColours) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  scene.Flags(geometry_flags::kElementDeformationContours, true);
  scene.Build();
  TVisualizationModel2D& s = scene.Scene();
  const std::vector<test::TReadTriangle> faces = test::ReadTriangles(*s.SoilPlotRecTris());
  // The loop below indexes this vector directly, so a wrong count has to end the test here.
  ASSERT_EQ(faces.size(), 16u);
  const TShapeData& shape = *scene.Element(1).ShapeData();
  for (std::int32_t e = 1; e <= 4; ++e) {
    TSoilElem& element = scene.Element(e);
    // ShadeColor changes the colour in place, so it starts from a copy of the element's material
    // colour.
    TColor expected = element.MatColor();
    ShadeColor(expected, scene.Display().ColorScheme());
    for (int f = 0; f < 4; ++f) {
      // Faces are filed element by element, four each. Element 3, face 2 is therefore entry 4 * 2
      // + 2 = 10.
      const test::TReadTriangle& face = faces[static_cast<std::size_t>(4 * (e - 1) + f)];
      EXPECT_EQ(face.Color, expected);
      ASSERT_NE(face.Side, nullptr);
      EXPECT_EQ(face.Side->SoilElem(), &element);
      // Stored reversed, at the deformed node positions.
      for (int c = 0; c < 3; ++c) {
        // The corner index is reversed on the node side: corner 0 of the filed triangle is face
        // node 2, and corner 2 is face node 0.
        const TQvxPointRec p = s.GetSoilNodePosition(&element, element.Node(shape.GetFaceNode(f, 2 - c)), false);
        EXPECT_NEAR(face.Corners[static_cast<std::size_t>(c)].X, p.X, 1e-6);
        EXPECT_NEAR(face.Corners[static_cast<std::size_t>(c)].Y, p.Y, 1e-6);
      }
    }
  }
  // The deformed view moves the nodes.
  EXPECT_NE(faces[12].Corners[2], scene.Element(4).Node(scene.Element(4).ShapeData()->GetFaceNode(0, 0)).Coord());
  // Inside edges: each channel of the shaded colour times 0.9.
  TColor sand = scene.Element(1).MatColor();
  ShadeColor(sand, scene.Display().ColorScheme());
  // Takes one 8-bit channel out of the packed colour. The comparison goes channel by channel
  // because scaling the packed number as a whole would carry from one channel into the next.
  // Halves round to even in the default mode: 0.9 * 125 = 112.5 gives 112.
  const auto channel = [](TColor AColor, int AShift) { return (AColor >> AShift) & 0xFF; };
  for (int shift : {0, 8, 16})
    EXPECT_EQ(channel(s.SoilDefContourRecLines()->GetColorAt(0), shift),
              static_cast<int>(std::nearbyint(0.9 * channel(sand, shift))));
}

TEST(ModelScene2D, InactiveAndHiddenElementsGetNothing) {
  test::Scene2DSetting scene(Strip());
  scene.EnableVisibility();
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  scene.Flags(geometry_flags::kElementDeformationContours, true);
  scene.Flags(model_2d_flags::kMaterialNumbers, true);
  // Element 2 drops out by its own state and element 3 by visibility. Both ways have to lead to
  // the same absence of faces, outlines, inside edges and texts.
  scene.Element(2).SetIsActive(false);
  scene.Hide(&scene.Element(3));
  scene.Build();
  const TVisualizationModel2D& s = scene.Scene();
  EXPECT_EQ(s.SoilPlotRecTris()->Count(), 2 * 4);
  // The sides 1 and 4 share with the hidden 2 and 3 are theirs alone; the side between 1 and 4 is filed once.
  EXPECT_EQ(s.SoilContourRecLines()->Count(), 2 * 6 - 2);
  // Two elements are left with three inside edges each, 6 in all.
  EXPECT_EQ(s.SoilDefContourRecLines()->Count(), 2 * 3);
  EXPECT_EQ(ElementsWithSides(s), (std::set<std::int32_t>{1, 4}));
  std::set<std::int32_t> texts;
  for (TPlotRecTriText* text : scene.Records<TPlotRecTriText>(TPlotRecLayer::layerMain))
    texts.insert(text->ElemSide()->ElemNo());
  EXPECT_EQ(texts, (std::set<std::int32_t>{1, 4}));
  // Selecting a hidden element draws nothing; a shown one all its sub-triangles, whatever "Materials" says.
  scene.Flags(geometry_flags::kMaterials, false);
  // Selection records are drawn by a direct call after the build, so the call has to check the
  // visibility itself.
  scene.Scene().DrawSelectedSoilElement(&scene.Element(3), TPlotRecLayer::layerSelection, 12);
  EXPECT_TRUE(scene.Records<TPlotRecTriangleSelected>(TPlotRecLayer::layerSelection).empty());
  // "Materials" is off by now, yet the selected element still gets its four sub-triangles.
  scene.Scene().DrawSelectedSoilElement(&scene.Element(4), TPlotRecLayer::layerSelection, 12);
  EXPECT_EQ(scene.Records<TPlotRecTriangleSelected>(TPlotRecLayer::layerSelection).size(), 4u);
}

// A line piece as its two end points in single precision, the smaller first.
std::array<float, 6> Piece(const TQvxPointRec& A, const TQvxPointRec& B) {
  // Rounding to float gives computed and stored positions the same precision, and sorting the ends
  // makes direction irrelevant: (1, 0, 0) to (0, 0, 0) and its reverse both become 0, 0, 0, 1, 0,
  // 0. The arrays compare by x, then y, then z.
  std::array<float, 3> a{static_cast<float>(A.X), static_cast<float>(A.Y), static_cast<float>(A.Z)};
  std::array<float, 3> b{static_cast<float>(B.X), static_cast<float>(B.Y), static_cast<float>(B.Z)};
  if (b < a) std::swap(a, b);
  return {a[0], a[1], a[2], b[0], b[1], b[2]};
}

TEST(ModelScene2D, OutlinePiecesSharedAtTheSamePlacesAreFiledOnceAndTheOutlinesLookTheSame) {
  struct Case {
    // With factor 1 all three shared sides coincide and 24 - 6 = 18 pieces remain. With 0.5 the
    // clusters part, only the two diagonals inside them are still shared, and 24 - 4 = 20 remain.
    double Explode;
    std::size_t Pieces;
  };
  // Elements 1 and 2 (the left cluster) and 3 and 4 (the right one) share their diagonals, 1 and 4
  // the side between the clusters, which an exploded view draws apart.
  for (const Case c : {Case{1, 4 * 6 - 3 * 2}, Case{0.5, 4 * 6 - 2 * 2}}) {
    SCOPED_TRACE(c.Explode);
    test::Scene2DSetting scene(Strip());
    scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    scene.Display().SetExplodeFactor(c.Explode);
    scene.Build();
    TVisualizationModel2D& s = scene.Scene();
    // The set merges pieces that two elements draw at the same place, so it holds what should be
    // visible, worked out without the scene's own merging.
    std::set<std::array<float, 6>> drawn;
    for (std::int32_t e = 1; e <= 4; ++e) {
      TSoilElem& element = scene.Element(e);
      const TShapeData& shape = *element.ShapeData();
      const int points = shape.NrOutSideContour();
      auto at = [&](int i) {
        return s.GetSoilNodePosition(&element, element.Node(shape.GetOutsideCountour(i)), false);
      };
      // The modulus closes the outline: with six points, the piece starting at point 5 ends at
      // point 0.
      for (int i = 0; i < points; ++i) drawn.insert(Piece(at(i), at((i + 1) % points)));
    }
    std::set<std::array<float, 6>> filed;
    // Comparing the size of this set with the record's count shows repeats, and comparing it with
    // the drawn set shows gaps. Either check alone would miss the other error.
    for (const auto& [a, b] : ReadLinePieces(*s.SoilContourRecLines())) filed.insert(Piece(a, b));
    EXPECT_EQ(static_cast<std::size_t>(s.SoilContourRecLines()->Count()), c.Pieces);
    // No piece twice, and every piece of every outline there.
    EXPECT_EQ(filed.size(), c.Pieces);
    EXPECT_EQ(filed, drawn);
  }
}

TEST(ModelScene2D, MaterialTextsPerElementOrOnePerClusterOnItsLargestElement) {
  // One cluster: a small triangle, a large one, another small one.
  auto build = [](TDataModel& AModel) {
    auto triangle = [](const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
      const auto nodes = test::CornersFirstTriangle(A, B, C);
      return std::vector<TQvxPointRec>(nodes.begin(), nodes.end());
    };
    // The areas are 0.5, 8 and 0.5. The largest element is in the middle, so taking simply the
    // first or the last one of the cluster would give a wrong carrier.
    const std::vector<std::vector<TQvxPointRec>> triangles = {triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
                                                              triangle({2, 0, 0}, {6, 0, 0}, {2, 4, 0}),
                                                              triangle({7, 0, 0}, {8, 0, 0}, {7, 1, 0})};
    test::BuildTrianglesModel(AModel, triangles);
  };
  test::Scene2DSetting scene(build);
  struct Case {
    const char* Name;
    std::vector<int> Flags;
    std::vector<std::int32_t> Carriers;
  };
  const Case cases[] = {
      {"material numbers", {model_2d_flags::kMaterialNumbers}, {1, 2, 3}},
      {"grouped material numbers", {model_2d_flags::kMaterialNumbers, model_2d_flags::kGroupNumbering}, {2}},
      {"grouped cluster numbers", {model_2d_flags::kClusterNumbers, model_2d_flags::kGroupNumbering}, {2}},
      {"no material info text", {model_2d_flags::kGroupNumbering}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    // The scene is reused for all cases, so every flag that could bring a text is cleared before
    // those of the case are set.
    for (int flag : {20, 21, model_2d_flags::kClusterNumbers, model_2d_flags::kClusterSubClusterNumbers,
                     model_2d_flags::kMaterialNumbers, model_2d_flags::kGroupNumbering})
      scene.Flags(flag, false);
    for (int flag : c.Flags) scene.Flags(flag, true);
    scene.Build();
    // A vector and not a set, so that a second text on the same element would show.
    std::vector<std::int32_t> carriers;
    for (TPlotRecTriText* text : scene.Records<TPlotRecTriText>(TPlotRecLayer::layerMain))
      carriers.push_back(text->ElemSide()->ElemNo());
    EXPECT_EQ(carriers, c.Carriers);
  }
}

TEST(ModelScene2D, ClusterBordersDashedWithoutSoilFirstThenSolidWithSoil) {
  test::Scene2DSetting scene(Strip(4, true));
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  scene.Flags(geometry_flags::kClusterContours, true);
  scene.Build();
  // One batch per pass: the dashed borders, then the solid ones.
  ASSERT_EQ(scene.Records<TPlotRecLineBatch>(TPlotRecLayer::layerGeo).size(), 2u);
  // The borders are found only inside the batches; filing them as single lines too would draw them
  // twice.
  EXPECT_TRUE(scene.Records<TPlotRecLine>(TPlotRecLayer::layerGeo).empty());
  const std::vector<TPlotRecLine*> lines = ClusterBorderLines(scene);
  // Every cluster is one cell: four sides of two pieces each.
  ASSERT_EQ(lines.size(), 3u * 8u);
  const TNodeList& nodes = scene.Model().Nodes();
  // Finds the node number by exact position, with numbers starting at 1. It returns 0 if no node
  // lies at the point.
  auto number = [&](const TQvxPointRec& P) {
    for (std::int32_t id = 1; id <= nodes.Count(); ++id)
      if (nodes.Get(id).Coord() == P) return id;
    return 0;
  };
  const TColor color = scene.Project().GetColorManager().GetColor(clClusterContour);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    // The soilless cluster is the only dashed one and its eight pieces come first, so the index
    // alone tells which pass a line belongs to.
    const bool soilless = i < 8;
    EXPECT_EQ(lines[i]->LineStyle(), soilless ? TPenStyle::psDash : TPenStyle::psSolid);
    EXPECT_EQ(lines[i]->LineWidth(), soilless ? 0.0 : 2.0);
    EXPECT_EQ(lines[i]->Color(), color);
    // All border lines share one fixed side, since a border belongs to a cluster and not to a
    // single element.
    EXPECT_EQ(lines[i]->GetSide(), T3DElemSide::ClusterBorderSide);
    // Dashed lines run from the higher node number to the lower.
    if (soilless) {
      EXPECT_GT(number(lines[i]->StartPoint()), number(lines[i]->EndPoint()));
    }
  }
  // The border between the soilless cluster and the first one (y = 1, 0 <= x <= 1) is drawn by both passes.
  auto onSharedBorder = [](const TPlotRecLine* ALine) {
    return ALine->StartPoint().Y == 1 && ALine->EndPoint().Y == 1 && ALine->StartPoint().X <= 1 &&
           ALine->EndPoint().X <= 1;
  };
  // The shared side has two pieces, and each pass draws both. Borders are not merged between
  // passes the way element outlines are.
  std::int32_t dashed = 0, solid = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (onSharedBorder(lines[i])) ++(i < 8 ? dashed : solid);
  EXPECT_EQ(dashed, 2);
  EXPECT_EQ(solid, 2);
  // Without "Cluster contours" there are none.
  scene.Flags(geometry_flags::kClusterContours, false);
  // Changing a flag does not touch the records already filed; the scene has to be built again for
  // it to count.
  scene.Build();
  EXPECT_TRUE(scene.Records<TPlotRecLineBatch>(TPlotRecLayer::layerGeo).empty());
}

TEST(ModelScene2D, ClusterBordersIndexTheVerticesOfShadingOrOutlinesWhereTheyEndExactlyAtThem) {
  struct Case {
    const char* Name;
    bool Shadings, Outlines;
    // Of the dashed and the solid batch.
    std::array<bool, 2> Indexed;
  };
  // The soilless cluster's elements are outlined, not shaded; the deformed
  // mesh lies elsewhere than the nodes the borders join.
  const Case cases[] = {{"shadings", true, true, {true, true}},
                        {"shadings without outlines", true, false, {false, true}},
                        {"deformed mesh", false, true, {false, false}},
                        {"deformed mesh without outlines", false, false, {false, false}}};
  std::vector<std::vector<std::pair<TQvxPointRec, TQvxPointRec>>> read;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The thread setting is declared before the scene, so it is in force while the scene is built
    // and until after it has been destroyed.
    test::ScopedLoopThreads loop(8);
    test::Scene2DSetting scene(Strip(3000, true));
    if (c.Shadings) ShowRisingResult(scene, ptShadings);
    else scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    scene.Flags(geometry_flags::kClusterContours, true);
    scene.Flags(geometry_flags::kElementContours, c.Outlines);
    scene.Build();
    const std::vector<TPlotRecLineBatch*> batches = scene.Records<TPlotRecLineBatch>(TPlotRecLayer::layerGeo);
    ASSERT_EQ(batches.size(), 2u);
    for (std::size_t b = 0; b < 2; ++b) {
      const TPlotRecLineBatch* batch = batches[b];
      // Without outlines the dashed batch loses its index, because the soilless elements then
      // bring no vertices to the shading. The solid borders still find theirs at the shaded
      // elements.
      EXPECT_EQ(batch->IsIndexed(), c.Indexed[b]) << b;
      if (batch->IsIndexed()) {
        // Equal pointers mean that the batch refers to the shading's vertex array itself and not
        // to a copy with equal content.
        EXPECT_EQ(batch->GetVertexPointer(), scene.Scene().ContourShadingPlotRecTris()->GetVertexPointer());
      }
    }
    auto& lines = read.emplace_back();
    for (const TPlotRecLine* line : ClusterBorderLines(scene)) lines.emplace_back(line->StartPoint(), line->EndPoint());
    EXPECT_GT(lines.size(), 6000u);
  }
  // How the vertices are stored must not change what is drawn: all cases have to give the same end
  // points, in the same order and without tolerance, as the first.
  for (std::size_t i = 1; i < read.size(); ++i) EXPECT_EQ(read[i], read[0]) << cases[i].Name;
}

TEST(ModelScene2D, ClusterBorderListsSkipRepeatedZeroNegativeAndUnknownNumbers) {
  struct Case {
    const char* Name;
    std::vector<std::int32_t> Connectivity;
    std::int32_t SideNodes;
    std::int32_t Lines;
  };
  // A line joins two neighbouring numbers if both are nodes and they differ: 1, 2, 3, 1 gives
  // three lines and 1, 2, 2, 3 two. In 1, 2, 999, 3 only the pair 1, 2 is left. The two lists with
  // 2 and 3 repeated are equal, so the nodes per side alone make the difference between one line
  // and two.
  const Case cases[] = {
      {"a closed loop", {1, 2, 3, 1}, 3, 3},
      {"a number repeated", {1, 2, 2, 3}, 3, 2},
      {"zero and negative numbers", {1, 0, 2, -3, 3}, 3, 0},
      {"a number without node", {1, 2, 999, 3}, 3, 1},
      {"a side's end repeated where the next side starts", {1, 2, 2, 3, 3}, 3, 1},
      {"the same with two nodes per side", {1, 2, 2, 3, 3}, 2, 2},
      {"an empty list", {}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::Scene2DSetting scene(Strip(2));
    scene.Model().GenInfo()->SetNrSideNodes(c.SideNodes);
    TCluster& cluster = *scene.Model().Clusters()[0];
    // GetConnectivity returns a reference to const, so the cast is what lets the test write into
    // the cluster's own list.
    const_cast<std::vector<std::int32_t>&>(cluster.GetConnectivity()) = c.Connectivity;
    // The second cluster keeps an empty list, so every line counted below comes from the first
    // one.
    scene.Model().Clusters()[1]->SetHasSoil(true);
    const_cast<std::vector<std::int32_t>&>(scene.Model().Clusters()[1]->GetConnectivity()).clear();
    scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    scene.Flags(geometry_flags::kClusterContours, true);
    scene.Build();
    EXPECT_EQ(static_cast<std::int32_t>(ClusterBorderLines(scene).size()), c.Lines);
  }
}

TEST(ModelScene2D, ModelContourNeedsAnExtentInXAndY) {
  struct Case {
    const char* Name;
    TQvxPointRec Min, Max;
    bool Drawn;
  };
  for (const Case& c :
       {Case{"extent in x and y", {0, 0, 0}, {2, 1, 0}, true}, Case{"no extent in x", {1, 0, 0}, {1, 1, 0}, false},
        Case{"no extent in y", {0, 1, 0}, {2, 1, 0}, false}}) {
    SCOPED_TRACE(c.Name);
    test::Scene2DSetting scene(Strip());
    // A reference to the model's own box: the setters change what the scene reads when it draws
    // the contour.
    TBox& bounds = scene.Model().GeometryBounds();
    bounds.SetMinX(c.Min.X);
    bounds.SetMinY(c.Min.Y);
    bounds.SetMinZ(c.Min.Z);
    bounds.SetMaxX(c.Max.X);
    bounds.SetMaxY(c.Max.Y);
    bounds.SetMaxZ(c.Max.Z);
    scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    scene.Display().FlagManager().AddViewFlag(TViewFlag::vfModelContour);
    // Cluster borders would go to the same layer; with them off, only the model contour can put
    // lines there.
    scene.Flags(geometry_flags::kClusterContours, false);
    scene.Build();
    // The contour is drawn by a call of its own after the build. It needs the view flag set above
    // and an extent in both directions.
    scene.Scene().DrawModelContour();
    const std::vector<TPlotRecLine*> lines = scene.Records<TPlotRecLine>(TPlotRecLayer::layerGeo);
    ASSERT_EQ(lines.size(), c.Drawn ? 4u : 0u);
    if (!c.Drawn) continue;
    EXPECT_EQ(lines[0]->LineStyle(), TPenStyle::psDot);
    // The rectangle starts at the minimum corner and goes up the left side first. Its third line
    // ends at the lower right corner, (2, 0).
    EXPECT_EQ(lines[0]->StartPoint(), (TQvxPointRec{0, 0, 0}));
    EXPECT_EQ(lines[0]->EndPoint(), (TQvxPointRec{0, 1, 0}));
    EXPECT_EQ(lines[2]->EndPoint(), (TQvxPointRec{2, 0, 0}));
  }
}

// What a build files in the five shared records; the triangles' sides as the element numbers they name.
struct TBuilt {
  std::vector<test::TReadTriangle> Soil, Contours;
  // Kept apart from the triangles because sides are objects of one scene, while the element
  // numbers can be compared between two.
  std::vector<std::int32_t> SoilSides, ContourSides;
  std::vector<std::pair<TQvxPointRec, TQvxPointRec>> InsideEdges, Outlines, IsoLines;
  friend bool operator==(const TBuilt&, const TBuilt&) = default;
};

TBuilt Built(const TVisualizationModel2D& AScene) {
  TBuilt built{test::ReadTriangles(*AScene.SoilPlotRecTris()),
               test::ReadTriangles(*AScene.ContourShadingPlotRecTris()),
               {},
               {},
               ReadLinePieces(*AScene.SoilDefContourRecLines()),
               ReadLinePieces(*AScene.SoilContourRecLines()),
               ReadLinePieces(*AScene.IsoPlotRecLinePieces())};
  for (auto [list, sides] : {std::pair{&built.Soil, &built.SoilSides}, std::pair{&built.Contours, &built.ContourSides}})
    for (test::TReadTriangle& t : *list) {
      // A triangle without a side is noted as 0.
      sides->push_back(t.Side ? t.Side->ElemNo() : 0);
      // The pointer is cleared because two scenes never share a side, so comparing it would make
      // equal builds look different. The scenes are also destroyed before their copies are
      // compared.
      t.Side = nullptr;
    }
  return built;
}

TEST(ModelScene2D, PlaneStrainAndAxisymmetricModelsFileTheSameRecords) {
  for (const TPlotType plotType : {ptNone, ptShadings, ptContourLines}) {
    SCOPED_TRACE(EnumName(plotType));
    std::vector<TBuilt> built;
    for (const TAnalysisType analysis : {TAnalysisType::atPlaneStrain, TAnalysisType::atAxisymmetric}) {
      test::Scene2DSetting scene(Strip(6, true, analysis));
      // Makes sure that the two models really differ in the analysis type; otherwise the
      // comparison below would set a model against itself.
      ASSERT_EQ(scene.Model().GenInfo()->Axisymmetric(), analysis == TAnalysisType::atAxisymmetric);
      scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
      scene.Flags(geometry_flags::kElementDeformationContours, true);
      scene.SetLegend(0, 0.004, 4);
      scene.Build();
      // Takes a copy of the records, as the scene ends with this round of the loop.
      built.push_back(Built(scene.Scene()));
    }
    EXPECT_EQ(built[0], built[1]);
  }
}

TEST(ModelScene2D, ThreadedBuildsFileWhatOneThreadFiles) {
  for (const TPlotType plotType : {ptNone, ptShadings, ptGradientWithLines, ptContourLines, ptSoilFill}) {
    SCOPED_TRACE(EnumName(plotType));
    std::vector<TBuilt> built;
    // One thread gives the reference and eight threads are measured against it. The vectors
    // compare element by element, so the order of the records has to agree as well as their
    // content.
    for (const std::int32_t threads : {1, 8}) {
      test::ScopedLoopThreads loop(threads);
      test::Scene2DSetting scene(Strip(3000));
      scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
      scene.Flags(geometry_flags::kElementDeformationContours, true);
      scene.Results().StressPointScalar = [](TContourType, const TStressPoint* APoint) {
        return APoint->Coord().X / 400;
      };
      scene.SetLegend(0, 4, 7);
      scene.Build();
      built.push_back(Built(scene.Scene()));
      // Two empty builds would be equal too, so each one has to have filed faces of some kind.
      EXPECT_FALSE(built.back().Soil.empty() && built.back().Contours.empty());
    }
    EXPECT_EQ(built[0], built[1]);
  }
}

TEST(ModelScene2D, ShadingBandsMakeAnElementsSideOnlyWhenAPickAsksForIt) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  scene.Results().StressPointScalar = [](TContourType, const TStressPoint* APoint) { return APoint->Coord().X; };
  scene.SetLegend(0, 4, 7);
  scene.Build();
  TVisualizationModel2D& s = scene.Scene();
  TPlotRecIndexedTris& bands = *s.ContourShadingPlotRecTris();
  ASSERT_GT(bands.Count(), 1);
  // The build files the bands without creating sides for their elements, which saves one object
  // per element until somebody asks.
  EXPECT_TRUE(s.DummyElementSides().empty());
  // Asking whether a band has a side (as the pick pass does) makes none.
  for (std::int32_t t = 0; t < bands.Count(); ++t) EXPECT_TRUE(bands.HasElementSide(t));
  EXPECT_EQ(s.ShadingSidesMade(), 0u);
  // The last band is the last element's; its side is made once and handed out again, also by a pick.
  const std::int32_t last = bands.Count() - 1;
  T3DElemSide* side = bands.GetElementSide(last);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->SoilElem(), &scene.Element(4));
  EXPECT_EQ(side->ElemNo(), 4);
  EXPECT_EQ(side->Side(), TVisualizationModel2D::kDummySideType);
  // A pick goes through GetSubItem and not GetElementSide. Both have to hand out the same object,
  // since the pointers are compared.
  auto* picked = dynamic_cast<TTriDummyPlotRecs*>(bands.GetSubItem(last));
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->ElemSide(), side);
  EXPECT_EQ(bands.GetElementSide(last), side);
  // Three requests for the same element have made one side. The count rises to 2 only when band 0
  // asks for element 1.
  EXPECT_EQ(s.ShadingSidesMade(), 1u);
  EXPECT_EQ(bands.GetElementSide(0)->SoilElem(), &scene.Element(1));
  EXPECT_EQ(s.ShadingSidesMade(), 2u);
}

TEST(ModelScene2D, RecordsBesideTheShadingBandsKeepSidesOfTheirOwn) {
  // Iso lines over the gradient, and the material faces of elements without a range, outlive the stand-ins
  // the bands are filed with (threaded blocks: the sanitizer build sees any stale side).
  for (const bool range : {true, false}) {
    SCOPED_TRACE(range);
    test::ScopedLoopThreads loop(8);
    test::Scene2DSetting scene(Strip(3000));
    ShowRisingResult(scene, ptGradientWithLines, range);
    scene.Build();
    const TVisualizationModel2D& s = scene.Scene();
    const TPlotRecLinePieces& iso = *s.IsoPlotRecLinePieces();
    const TPlotRecTris& soil = *s.SoilPlotRecTris();
    // With a range there are iso lines to check, without one material faces. This keeps the loops
    // below from running over nothing.
    EXPECT_GT(range ? iso.Count() : soil.Count(), 0);
    // Collects the addresses of the sides the scene owns. A record whose side is not among them
    // would point to something that does not last as long as the scene.
    std::set<const T3DElemSide*> kept;
    for (const T3DElemSide& side : s.DummyElementSides()) kept.insert(&side);
    for (std::int32_t i = 0; i < iso.Count(); ++i) EXPECT_TRUE(kept.contains(iso.GetElementSide(i)));
    for (std::int32_t i = 0; i < soil.Count(); ++i) EXPECT_TRUE(kept.contains(soil.GetElementSide(i)));
    // Reading the sides of these records must not create any for the shading, so the counter stays
    // at 0.
    EXPECT_EQ(s.ShadingSidesMade(), 0u);
  }
}

TEST(ModelScene2D, OutlinesTakeTheShadingsVerticesWhereTheyEndAtItsCorners) {
  // Without a range (a legend upside down) the elements get material faces and the outlines vertices of their own.
  for (const std::int32_t threads : {1, 8})
    for (const bool range : {true, false}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, range " << range);
      test::ScopedLoopThreads loop(threads);
      test::Scene2DSetting scene(Strip(3000));
      ShowRisingResult(scene, ptShadings, range);
      scene.Build();
      const TVisualizationModel2D& s = scene.Scene();
      const TPlotRecIndexedTris& bands = *s.ContourShadingPlotRecTris();
      const TPlotRecIndexedLinePieces& outlines = *s.SoilContourRecLines();
      ASSERT_GT(outlines.Count(), 3000);
      EXPECT_EQ(bands.Count() > 0, range);
      // The outline record counts the shading's vertices first and then its own, so its total is
      // the sum of both even when one of them is 0.
      EXPECT_EQ(outlines.VertexCount(), bands.VertexCount() + outlines.OwnVertexCount());
      if (range) {
        // With a range every outline piece ends at corners the shading already has, so nothing is
        // added and the vertex array is the shading's.
        EXPECT_EQ(outlines.OwnVertexCount(), 0);
        EXPECT_EQ(outlines.GetVertexPointer(), bands.GetVertexPointer());
      } else {
        EXPECT_GT(outlines.OwnVertexCount(), 3000);
      }
    }
}

}  // namespace visualization_model_2d_test
}  // namespace qvx
