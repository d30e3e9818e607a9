#include "GeomBridgeTestSupport.h"
#include "DiscreteShapeFixtures.h"
#include "TriangleSoupFixtures.h"

#include "OcctExtensions.h"
#include "geombridge/DiscreteFuseAdapter.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/Imprinter.h"
#include "geombridge/InternalShapesFactory.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeSplitter.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qvx::test {
namespace discrete_fuse_adapter_test {

constexpr double AreaTolerance = 1e-9;

// Every solid of the shape is valid and closed: each of its edges bounds two of its faces.
void expectWatertightSolids(const TopoDS_Shape& shape) {
  for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next()) {
    EXPECT_TRUE(BRepCheck_Analyzer(solids.Current()).IsValid());
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(solids.Current(), TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    int freeEdges = 0;
    for (int e = 1; e <= edgeFaces.Extent(); ++e) freeEdges += edgeFaces(e).Extent() == 2 ? 0 : 1;
    EXPECT_EQ(freeEdges, 0);
  }
}

// The lower half of the box [0.5, 3.5] x [0.75, 3.25] x [-1, 1] cut through the triangles of a flat
// discrete square at z = 0: a solid of a rebuilt discrete top and planar walls holding the
// poly-line edges of the cut; a null shape when the fuse fails.
TopoDS_Shape lowerHalfOfBoxCutBySquare() {
  const TopoDS_Face square = makeDiscreteSquare(4, 0.0);
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0.5, 0.75, -1), gp_Pnt(3.5, 3.25, 1)).Shape();
  DiscreteFuseAdapter adapter;
  TopoDS_Shape fused;
  if (!performDiscreteGeneralFuse({box, square}, adapter, fused)) return TopoDS_Shape();
  for (TopExp_Explorer solids(fused, TopAbs_SOLID); solids.More(); solids.Next())
    if (shapeVolumeProperties(solids.Current(), 1e-9).CentreOfMass().Z() < 0.0) return solids.Current();
  return TopoDS_Shape();
}

double pieceArea(const TopoDS_Shape& shape) { return shapeSurfaceProperties(shape, 1e-9).Mass(); }

std::vector<double> sortedAreas(const ShapeArray& faces) {
  std::vector<double> areas;
  for (const TopoDS_Shape& face : faces) areas.push_back(pieceArea(face));
  std::sort(areas.begin(), areas.end());
  return areas;
}

std::vector<double> solidVolumes(const TopoDS_Shape& shape) {
  std::vector<double> volumes;
  for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next())
    volumes.push_back(std::abs(shapeVolumeProperties(solids.Current(), 1e-9).Mass()));
  std::sort(volumes.begin(), volumes.end());
  return volumes;
}

bool liesInPlaneZ(const TopoDS_Shape& face, double z) {
  for (TopExp_Explorer vertices(face, TopAbs_VERTEX); vertices.More(); vertices.Next())
    if (std::abs(BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current())).Z() - z) > 1e-9) return false;
  return true;
}

// The planar rectangle [x0, x1] x [y0, y1] at z = 0.
TopoDS_Face planarRectangle(double x0, double x1, double y0, double y1) {
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(x0, y0, 0), gp_Pnt(x1, y0, 0), gp_Pnt(x1, y1, 0), gp_Pnt(x0, y1, 0),
                                     Standard_True);
  return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
}

TopoDS_Shape compoundOf(const ShapeArray& shapes) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& shape : shapes) builder.Add(compound, shape);
  return compound;
}

}  // namespace discrete_fuse_adapter_test

using namespace discrete_fuse_adapter_test;

TEST(DiscreteFuseAdapter, BoxFusedWithSquareAtMidHeightGivesHalvesAndPiecesOnTheSurface) {
  struct Case {
    const char* name;
    gp_Pnt low, high;
    double innerArea;
    bool moved = false;  // the square placed by a location, reversed
  };
  // Walls along grid lines, and walls cutting through the triangles.
  const Case cases[] = {{"along grid lines", {1, 1, -1}, {3, 3, 1}, 4.0},
                        {"through triangles", {0.5, 0.75, -1}, {3.5, 3.25, 1}, 3.0 * 2.5},
                        {"located and reversed", {0.5, 0.75, -1}, {3.5, 3.25, 1}, 3.0 * 2.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopoDS_Face square = makeDiscreteSquare(4, c.moved ? -0.5 : 0.0);
    if (c.moved) {
      gp_Trsf lift;
      lift.SetTranslation(gp_Vec(0, 0, 0.5));
      square = TopoDS::Face(square.Moved(TopLoc_Location(lift)).Reversed());
    }
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(c.low, c.high).Shape();
    DiscreteFuseAdapter adapter;
    TopoDS_Shape fused;
    ASSERT_TRUE(performDiscreteGeneralFuse({box, square}, adapter, fused));

    const ShapeArray pieces = adapter.images(square);
    ASSERT_EQ(pieces.size(), 2u);
    for (const TopoDS_Shape& piece : pieces) {
      EXPECT_TRUE(isOnDiscreteSurface(piece));
      EXPECT_TRUE(adapter.origin(piece).IsSame(square));
      TopLoc_Location pieceLocation, squareLocation;
      EXPECT_TRUE(BRep_Tool::Surface(TopoDS::Face(piece), pieceLocation) == BRep_Tool::Surface(square, squareLocation));
      EXPECT_TRUE(pieceLocation == squareLocation);
      EXPECT_EQ(piece.Orientation(), square.Orientation());
    }
    const std::vector<double> areas = sortedAreas(pieces);
    const double ring = 16.0 - c.innerArea;
    EXPECT_NEAR(areas[0], std::min(ring, c.innerArea), AreaTolerance);
    EXPECT_NEAR(areas[1], std::max(ring, c.innerArea), AreaTolerance);

    const std::vector<double> volumes = solidVolumes(fused);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NEAR(volumes[0], c.innerArea, 1e-6);
    EXPECT_NEAR(volumes[1], c.innerArea, 1e-6);
    // The halves' faces at mid-height are the rebuilt pieces, not the planar triangles of the fuse.
    for (TopExp_Explorer faces(fused, TopAbs_FACE); faces.More(); faces.Next()) {
      if (liesInPlaneZ(faces.Current(), 0.0)) {
        EXPECT_TRUE(isOnDiscreteSurface(faces.Current()));
      }
    }
    // Each half is closed: the inner piece's edges are the walls' edges along the cut, each
    // bounding the two pieces and the two walls above and below.
    expectWatertightSolids(fused);
    const TopoDS_Shape& inner =
        std::abs(pieceArea(pieces[0]) - c.innerArea) < std::abs(pieceArea(pieces[1]) - c.innerArea) ? pieces[0]
                                                                                                    : pieces[1];
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndUniqueAncestors(fused, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    for (TopExp_Explorer edges(inner, TopAbs_EDGE); edges.More(); edges.Next()) {
      const TopTools_ListOfShape* faces = edgeFaces.Seek(edges.Current());
      ASSERT_NE(faces, nullptr);
      int discrete = 0, walls = 0;
      for (const TopoDS_Shape& face : *faces) ++(isOnDiscreteSurface(face) ? discrete : walls);
      EXPECT_EQ(discrete, 2);
      EXPECT_EQ(walls, 2);
    }
  }
}

TEST(DiscreteFuseAdapter, FaceMeetingNothingComesBackWhole) {
  // A sheet with a hole and a bent surface: the round trip through triangles keeps the area, the
  // surface and the hole.
  const TriangleSoup holed = makeSheetWithHole();
  const TopoDS_Face face = TopoDS::Face(makeDiscreteSurfaceFace(planParameters(holed), trianglesOf(holed)));
  const TopoDS_Shape farBox = BRepPrimAPI_MakeBox(gp_Pnt(20, 20, 20), gp_Pnt(21, 21, 21)).Shape();
  DiscreteFuseAdapter adapter;
  TopoDS_Shape fused;
  ASSERT_TRUE(performDiscreteGeneralFuse({face, farBox}, adapter, fused));
  const ShapeArray pieces = adapter.images(face);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(isOnDiscreteSurface(pieces.front()));
  EXPECT_NEAR(pieceArea(pieces.front()), pieceArea(face), 1e-9);
  int wires = 0;
  for (TopExp_Explorer explorer(pieces.front(), TopAbs_WIRE); explorer.More(); explorer.Next()) ++wires;
  EXPECT_EQ(wires, 2);
  EXPECT_TRUE(adapter.images(farBox).empty());
  EXPECT_TRUE(adapter.origin(farBox).IsNull());
}

TEST(DiscreteFuseAdapter, ArgumentsWithoutDiscreteFacesPassThrough) {
  const TopoDS_Shape a = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(2, 2, 2)).Shape();
  const TopoDS_Shape b = BRepPrimAPI_MakeBox(gp_Pnt(1, 1, 1), gp_Pnt(3, 3, 3)).Shape();
  DiscreteFuseAdapter adapter;
  TopoDS_Shape fused;
  ASSERT_TRUE(performDiscreteGeneralFuse({a, b}, adapter, fused));
  EXPECT_FALSE(adapter.hasDiscreteFaces());
  EXPECT_EQ(solidVolumes(fused).size(), 3u);
}

TEST(DiscreteFuseAdapter, WiresCutPiecesThatShareTheCutEdges) {
  struct Case {
    const char* name;
    std::vector<gp_Pnt> wire;
    bool closed;
    std::vector<double> areas;
  };
  const Case cases[] = {
      {"island", {{1.5, 1.5, 0}, {2.5, 1.5, 0}, {2.5, 2.5, 0}, {1.5, 2.5, 0}}, true, {1.0, 15.0}},
      // The rest touches itself where the diamond meets the border.
      {"diamond touching the border", {{2, 0, 0}, {3, 1, 0}, {2, 2, 0}, {1, 1, 0}}, true, {2.0, 14.0}},
      {"notch from the border", {{0, 1.5, 0}, {1.5, 1.5, 0}, {1.5, 0, 0}}, false, {2.25, 13.75}},
      // A wire ending inside the face cuts nothing off: the face comes back whole.
      {"dangling", {{1.5, 1.5, 0}, {2.5, 2.5, 0}}, false, {16.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TopoDS_Face square = makeDiscreteSquare(4, 0.0);
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& point : c.wire) polygon.Add(point);
    if (c.closed) polygon.Close();
    DiscreteFuseAdapter adapter;
    TopoDS_Shape fused;
    ASSERT_TRUE(performDiscreteGeneralFuse({square, polygon.Wire()}, adapter, fused));
    const ShapeArray pieces = adapter.images(square);
    const std::vector<double> areas = sortedAreas(pieces);
    ASSERT_EQ(areas.size(), c.areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], c.areas[i], AreaTolerance);
    if (pieces.size() != 2) continue;
    // Both pieces have the cut as edges of their own: the same edges.
    TopTools_IndexedMapOfShape first, second;
    TopExp::MapShapes(pieces[0], TopAbs_EDGE, first);
    TopExp::MapShapes(pieces[1], TopAbs_EDGE, second);
    int shared = 0;
    for (int i = 1; i <= first.Extent(); ++i) shared += second.Contains(first(i)) ? 1 : 0;
    EXPECT_GT(shared, 0);
  }
}

TEST(DiscreteFuseAdapter, CutsThatSeparateNothingAreDroppedOrKeptAsInternalEdges) {
  struct Case {
    const char* name;
    std::vector<std::vector<gp_Pnt>> wires;
    std::size_t keptEdges;  // internal edges when cuts are kept
    double keptLength;
  };
  const Case cases[] = {
      {"along triangle edges", {{{1.5, 1.5, 0}, {2.5, 2.5, 0}}}, 1, std::sqrt(2.0)},
      {"ending inside triangles", {{{0.3, 2.5, 0}, {2.6, 2.3, 0}}}, 1, gp_Pnt(0.3, 2.5, 0).Distance({2.6, 2.3, 0})},
      {"bent", {{{0.5, 2.5, 0}, {2.5, 2.5, 0}, {2.5, 0.5, 0}}}, 1, 4.0},
      // Three branches from where the second wire meets the first.
      {"branching", {{{0.5, 1.5, 0}, {3.5, 1.5, 0}}, {{2.0, 1.5, 0}, {2.0, 3.2, 0}}}, 3, 3.0 + 1.7},
  };
  for (const Case& c : cases) {
    for (const bool keep : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (keep ? ", kept" : ", dropped"));
      const TopoDS_Face square = makeDiscreteSquare(4, 0.0);
      ShapeArray arguments{square};
      for (const std::vector<gp_Pnt>& wire : c.wires) {
        BRepBuilderAPI_MakePolygon polygon;
        for (const gp_Pnt& point : wire) polygon.Add(point);
        arguments.push_back(polygon.Wire());
      }
      DiscreteFuseAdapter adapter;
      adapter.setKeepDanglingCuts(keep);
      TopoDS_Shape fused;
      ASSERT_TRUE(performDiscreteGeneralFuse(arguments, adapter, fused));
      const ShapeArray pieces = adapter.images(square);
      ASSERT_EQ(pieces.size(), 1u);
      EXPECT_TRUE(BRepCheck_Analyzer(pieces.front()).IsValid());
      EXPECT_NEAR(pieceArea(pieces.front()), 16.0, AreaTolerance);
      EXPECT_NEAR(carriedTriangleArea(pieces.front()), 16.0, AreaTolerance);
      std::size_t internal = 0;
      double length = 0.0;
      for (TopExp_Explorer edges(pieces.front(), TopAbs_EDGE); edges.More(); edges.Next()) {
        if (edges.Current().Orientation() != TopAbs_INTERNAL) continue;
        ++internal;
        length += getEdgeLength(TopoDS::Edge(edges.Current()));
      }
      EXPECT_EQ(internal, keep ? c.keptEdges : 0u);
      EXPECT_NEAR(length, keep ? c.keptLength : 0.0, 1e-9);
    }
  }
}

TEST(DiscreteFuseAdapter, SolidOfDiscreteFacesCutByABoxGivesClosedSolids) {
  struct Case {
    const char* name;
    double wall;  // the box's wall inside the cube, at x = wall
  };
  const Case cases[] = {{"along grid lines", 1.0}, {"through triangles", 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TopoDS_Shape cube = makeDiscreteCube();
    ASSERT_FALSE(cube.IsNull());
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(c.wall, -1, -1), gp_Pnt(3, 3, 3)).Shape();
    DiscreteFuseAdapter adapter;
    TopoDS_Shape fused;
    ASSERT_TRUE(performDiscreteGeneralFuse({cube, box}, adapter, fused));
    EXPECT_TRUE(adapter.hasDiscreteFaces());

    const double common = (2.0 - c.wall) * 4.0;
    std::vector<double> expected{c.wall * 4.0, common, (3.0 - c.wall) * 16.0 - common};
    std::sort(expected.begin(), expected.end());
    const std::vector<double> volumes = solidVolumes(fused);
    ASSERT_EQ(volumes.size(), 3u);
    for (std::size_t i = 0; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i], expected[i], 1e-6);
    expectWatertightSolids(fused);
    // The cube's faces come back on their surfaces: the four sides the wall crosses in two pieces.
    int discreteFaces = 0;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(fused, TopAbs_FACE, faces);
    for (int f = 1; f <= faces.Extent(); ++f) {
      if (!isOnDiscreteSurface(faces(f))) continue;
      ++discreteFaces;
      EXPECT_FALSE(adapter.origin(faces(f)).IsNull());
    }
    EXPECT_EQ(discreteFaces, 10);
  }
}

TEST(DiscreteFuseAdapter, HalfOfAFuseMeshesAndFusesAgain) {
  // The lower half of a box cut through the triangles of a discrete square: its top is a rebuilt
  // discrete face, its walls hold the poly-line edges of the cut.
  const TopoDS_Shape lower = lowerHalfOfBoxCutBySquare();
  ASSERT_FALSE(lower.IsNull());

  {
    const Inc_Mesh_7_2_IncrementalMesh mesher(lower, 0.01, true, 0.1745, true, false);
    EXPECT_TRUE(mesher.IsDone());
  }
  EXPECT_NEAR(carriedTriangleArea(lower), 2.0 * 7.5 + 2.0 * 3.0 + 2.0 * 2.5, 1e-9);

  // An upright wall through the triangles cuts the half again: the walls' poly-line edges enter
  // the fuse as the straight edges of the top's triangles.
  const TopoDS_Shape cutter = BRepPrimAPI_MakeBox(gp_Pnt(2.25, 0, -2), gp_Pnt(5, 4, 2)).Shape();
  DiscreteFuseAdapter second;
  TopoDS_Shape refused;
  ASSERT_TRUE(performDiscreteGeneralFuse({lower, cutter}, second, refused));
  const std::vector<double> volumes = solidVolumes(refused);
  ASSERT_EQ(volumes.size(), 3u);
  EXPECT_NEAR(volumes[0], 1.25 * 2.5, 1e-6);
  EXPECT_NEAR(volumes[1], 1.75 * 2.5, 1e-6);
  EXPECT_NEAR(volumes[2], 2.75 * 16.0 - 1.25 * 2.5, 1e-6);
  expectWatertightSolids(refused);
}

TEST(DiscreteFuseAdapter, ObjectsOfCutPiecesKeepTheTrianglesOfTheirDiscreteFaces) {
  // The lower half of a box cut through the triangles of a discrete square: its walls carry no
  // triangles, so making an object of it meshes the half, and freeing the object cleans it. The
  // rebuilt top keeps its own triangles through both (its surface cannot give them back).
  const TopoDS_Shape lower = lowerHalfOfBoxCutBySquare();
  ASSERT_FALSE(lower.IsNull());
  TopoDS_Face top;
  for (TopExp_Explorer faces(lower, TopAbs_FACE); faces.More(); faces.Next())
    if (isOnDiscreteSurface(faces.Current())) top = TopoDS::Face(faces.Current());
  ASSERT_FALSE(top.IsNull());
  TopLoc_Location location;
  const Handle(Poly_Triangulation) own = BRep_Tool::Triangulation(top, location);
  ASSERT_FALSE(own.IsNull());

  std::unique_ptr<WGenericShape> object(createWGenericShapeFromShape(lower));
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(BRep_Tool::Triangulation(top, location) == own);
  EXPECT_NEAR(carriedTriangleArea(lower), 2.0 * 7.5 + 2.0 * 3.0 + 2.0 * 2.5, 1e-9);
  object.reset();
  EXPECT_TRUE(BRep_Tool::Triangulation(top, location) == own);
}

TEST(DiscreteFuseAdapter, CrossingDiscreteFacesShareTheirCut) {
  // A flat square at z = 0 and an upright square at x = 2.5 over the same width: each cuts the
  // other from border to border.
  const TopoDS_Face flat = makeDiscreteSquare(4, 0.0);
  const TopoDS_Face upright = makeDiscreteSheet(4, 4, [](double u, double v) { return gp_Pnt(2.5, u, v - 2.0); });
  DiscreteFuseAdapter adapter;
  TopoDS_Shape fused;
  ASSERT_TRUE(performDiscreteGeneralFuse({flat, upright}, adapter, fused));
  ShapeArray pieces = adapter.images(flat);
  const ShapeArray uprightPieces = adapter.images(upright);
  ASSERT_EQ(pieces.size(), 2u);
  ASSERT_EQ(uprightPieces.size(), 2u);
  EXPECT_NEAR(sortedAreas(pieces)[0], 6.0, AreaTolerance);
  EXPECT_NEAR(sortedAreas(uprightPieces)[0], 8.0, AreaTolerance);
  pieces.insert(pieces.end(), uprightPieces.begin(), uprightPieces.end());
  // One edge, the whole cut, bounds all four pieces.
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  for (const TopoDS_Shape& piece : pieces)
    TopExp::MapShapesAndUniqueAncestors(piece, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  int sharedByAll = 0;
  for (int e = 1; e <= edgeFaces.Extent(); ++e) {
    if (edgeFaces(e).Extent() != 4) continue;
    ++sharedByAll;
    const TopoDS_Edge& cut = TopoDS::Edge(edgeFaces.FindKey(e));
    EXPECT_NEAR(BRep_Tool::Pnt(TopExp::FirstVertex(cut)).Distance(BRep_Tool::Pnt(TopExp::LastVertex(cut))), 4.0, 1e-9);
  }
  EXPECT_EQ(sharedByAll, 1);
  for (const TopoDS_Shape& piece : pieces) EXPECT_TRUE(BRepCheck_Analyzer(piece).IsValid());
}

TEST(DiscreteFuseAdapter, FaceItCannotTakeFailsTheFuseWithoutAnException) {
  // A face on a discrete surface without trim loops or triangles: no triangles of the surface
  // can be found inside it.
  const TopoDS_Face square = makeDiscreteSquare(4, 0.0);
  TopLoc_Location location;
  TopoDS_Face bare;
  BRep_Builder().MakeFace(bare, BRep_Tool::Surface(square, location), location, Precision::Confusion());
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 1, -1), gp_Pnt(3, 3, 1)).Shape();

  // The adapter of a successful fuse is reused: it forgets that fuse.
  DiscreteFuseAdapter adapter;
  TopoDS_Shape fused;
  ASSERT_TRUE(performDiscreteGeneralFuse({box, square}, adapter, fused));
  bool done = true;
  EXPECT_NO_THROW(done = performDiscreteGeneralFuse({box, bare}, adapter, fused));
  EXPECT_FALSE(done);
  EXPECT_TRUE(fused.IsNull());
  EXPECT_FALSE(adapter.hasDiscreteFaces());
  EXPECT_TRUE(adapter.images(square).empty());

  ShapeSplitter splitter;
  splitter.addArgument(box);
  splitter.addArgument(bare);
  EXPECT_NO_THROW(done = splitter.run());
  EXPECT_FALSE(done);
  EXPECT_TRUE(splitter.pieces.empty());
}

TEST(DiscreteFuseAdapter, CompoundOfNeighbouringFacesSplitsABoxAcrossTheirBorder) {
  // The box lies across x = 4, where the discrete square meets the neighbouring face of the same
  // argument; their borders there are separate edges.
  struct Case {
    const char* name;
    TopoDS_Face neighbour;
    bool squareInShell = false;
  };
  const Case cases[] = {
      {"planar, same border", planarRectangle(4, 6, 0, 4)},
      {"planar, longer border", planarRectangle(4, 6, 0, 5)},
      {"discrete", makeDiscreteSheet(2, 4, [](double u, double v) { return gp_Pnt(u + 4.0, v, 0.0); })},
      {"square in a shell", planarRectangle(4, 6, 0, 4), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TopoDS_Face square = makeDiscreteSquare(4, 0.0);
    TopoDS_Shape squareChild = square;
    if (c.squareInShell) {
      TopoDS_Shell shell;
      BRep_Builder().MakeShell(shell);
      BRep_Builder().Add(shell, square);
      squareChild = shell;
    }
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(3.5, 0.75, -1), gp_Pnt(4.5, 3.25, 1)).Shape();
    DiscreteFuseAdapter adapter;
    TopoDS_Shape fused;
    ASSERT_TRUE(performDiscreteGeneralFuse({compoundOf({squareChild, c.neighbour}), box}, adapter, fused));

    const std::vector<double> volumes = solidVolumes(fused);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NEAR(volumes[0], 2.5, 1e-6);
    EXPECT_NEAR(volumes[1], 2.5, 1e-6);
    expectWatertightSolids(fused);
    const std::vector<double> areas = sortedAreas(adapter.images(square));
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], 0.5 * 2.5, AreaTolerance);
    // The pieces inside the box bound both halves; the square's is on its surface.
    TopTools_IndexedDataMapOfShapeListOfShape faceSolids;
    TopExp::MapShapesAndUniqueAncestors(fused, TopAbs_FACE, TopAbs_SOLID, faceSolids);
    int inside = 0, squareInside = 0;
    for (int f = 1; f <= faceSolids.Extent(); ++f) {
      if (faceSolids(f).Extent() != 2) continue;
      ++inside;
      EXPECT_NEAR(pieceArea(faceSolids.FindKey(f)), 0.5 * 2.5, AreaTolerance);
      if (adapter.origin(faceSolids.FindKey(f)).IsSame(square)) {
        ++squareInside;
        EXPECT_TRUE(isOnDiscreteSurface(faceSolids.FindKey(f)));
      }
    }
    EXPECT_EQ(inside, 2);
    EXPECT_EQ(squareInside, 1);
  }
}

TEST(DiscreteFuseAdapter, SolidInACompoundKeepsItsFacesConnectedToTheNeighbourAlongItsTop) {
  // The lower half of a box cut through the triangles of a discrete square: a solid of a rebuilt
  // discrete top and planar walls. In one compound with a planar rectangle along the top's border
  // at x = 3.5 (sharing its corner points), it is cut by a box across that border.
  const TopoDS_Shape lower = lowerHalfOfBoxCutBySquare();
  ASSERT_FALSE(lower.IsNull());

  const TopoDS_Shape cutter = BRepPrimAPI_MakeBox(gp_Pnt(3, 1, -2), gp_Pnt(4, 3, 0.5)).Shape();
  DiscreteFuseAdapter second;
  TopoDS_Shape refused;
  ASSERT_TRUE(
      performDiscreteGeneralFuse({compoundOf({lower, planarRectangle(3.5, 5, 0.75, 3.25)}), cutter}, second, refused));
  // The compound's image and the cutter's images hold their common solid once each.
  TopTools_IndexedMapOfShape solids;
  TopExp::MapShapes(refused, TopAbs_SOLID, solids);
  std::vector<double> volumes;
  for (int k = 1; k <= solids.Extent(); ++k) volumes.push_back(std::abs(shapeVolumeProperties(solids(k), 1e-9).Mass()));
  std::sort(volumes.begin(), volumes.end());
  // The cutter inside the half and above the rectangle and the half; the cutter beside and below
  // them; the rest of the half.
  const std::vector<double> expected{1.0, 1.0, 3.0, 6.5};
  ASSERT_EQ(volumes.size(), expected.size());
  for (std::size_t k = 0; k < volumes.size(); ++k) EXPECT_NEAR(volumes[k], expected[k], 1e-6);
  expectWatertightSolids(refused);
}

TEST(DiscreteFuseAdapter, TriangleFacesTakeTheToleranceOfTheirFace) {
  // The box's bottom lies 1e-5 above the square. Raised to a tolerance of 1e-4 (as a retry of the
  // intersector raises its inputs), the square alone bridges the gap: the bottom merges with it and
  // imprints its outline, the one cut inside the square.
  const TopoDS_Face square = makeDiscreteSquare(4, 0.0);
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 1, 1e-5), gp_Pnt(3, 3, 1)).Shape();
  ShapeFix_ShapeTolerance().LimitTolerance(square, 1e-4, 0.0, TopAbs_SHAPE);
  DiscreteFuseAdapter adapter;
  TopoDS_Shape fused;
  ASSERT_TRUE(performDiscreteGeneralFuse({square, box}, adapter, fused));
  const std::vector<double> areas = sortedAreas(adapter.images(square));
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], 4.0, 1e-6);
  EXPECT_NEAR(areas[1], 12.0, 1e-6);
}

TEST(DiscreteFuseAdapter, PointOnTheFaceBecomesAnInternalVertexOfItsPiece) {
  // As the fuse does for a point on a planar face: the piece holding the point carries the
  // point's vertex as an internal vertex, with its parameters on the surface.
  struct Case {
    const char* name;
    bool discrete;
    gp_Pnt point;
  };
  const Case cases[] = {{"planar", false, {1.5, 2.25, 0}},
                        {"discrete, inside a triangle", true, {1.5, 2.25, 0}},
                        {"discrete, on a triangle edge", true, {1.25, 1.25, 0}},
                        {"discrete, at a node", true, {1, 3, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const gp_Pnt& point = c.point;
    const TopoDS_Face face = c.discrete ? makeDiscreteSquare(4, 0.0) : planarRectangle(0, 4, 0, 4);
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(point).Vertex();
    const TopoDS_Shape wire = BRepBuilderAPI_MakePolygon(gp_Pnt(2, 0, 0), gp_Pnt(2, 4, 0)).Wire();
    DiscreteFuseAdapter adapter;
    TopoDS_Shape fused;
    ASSERT_TRUE(performDiscreteGeneralFuse({face, vertex, wire}, adapter, fused));
    // The point's image stands in the result on its own (a point at a node of the triangles is
    // merged with the node's vertex).
    TopoDS_Shape image;
    for (TopoDS_Iterator children(fused); children.More(); children.Next())
      if (children.Value().ShapeType() == TopAbs_VERTEX) image = children.Value();
    ASSERT_FALSE(image.IsNull());
    EXPECT_NEAR(BRep_Tool::Pnt(TopoDS::Vertex(image)).Distance(point), 0.0, 1e-9);
    std::vector<TopoDS_Face> holders;
    for (TopExp_Explorer faces(fused, TopAbs_FACE); faces.More(); faces.Next())
      for (TopoDS_Iterator children(faces.Current()); children.More(); children.Next())
        if (children.Value().ShapeType() == TopAbs_VERTEX) {
          EXPECT_EQ(children.Value().Orientation(), TopAbs_INTERNAL);
          EXPECT_TRUE(children.Value().IsSame(image));
          holders.push_back(TopoDS::Face(faces.Current()));
        }
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(isOnDiscreteSurface(holders.front()), c.discrete);
    EXPECT_TRUE(BRepCheck_Analyzer(holders.front()).IsValid());
    if (!c.discrete) continue;
    const gp_Pnt2d uv = BRep_Tool::Parameters(TopoDS::Vertex(image), holders.front());
    EXPECT_NEAR(uv.X(), point.X(), 1e-9);
    EXPECT_NEAR(uv.Y(), point.Y(), 1e-9);
  }
}

TEST(ImprintWiresOnFace, HardEdgeSplitsADiscreteFace) {
  // A roof: the sheet folds by 90 degrees along x = 2.
  const TriangleSoup roof = makeGridSheet(4, 4, [](double x, double) { return -std::abs(x - 2.0); });
  const TopoDS_Shape face = makeDiscreteSurfaceFace(planParameters(roof), trianglesOf(roof));
  std::unique_ptr<WGenericShape> surface(createWGenericShapeFromShape(face));
  HardEdgesImprinter imprinter;
  std::unique_ptr<WGenericShape> imprinted(imprinter.imprintHardEdges(surface.get(), 30.0, 0, false, 0, 0, 0, 0));
  ASSERT_NE(imprinted, nullptr);
  ShapeArray pieces;
  for (TopExp_Explorer faces(heldShape(imprinted.get()), TopAbs_FACE); faces.More(); faces.Next())
    pieces.push_back(faces.Current());
  ASSERT_EQ(pieces.size(), 2u);
  const double half = 2.0 * std::sqrt(2.0) * 4.0;
  for (const TopoDS_Shape& piece : pieces) {
    EXPECT_TRUE(isOnDiscreteSurface(piece));
    EXPECT_NEAR(pieceArea(piece), half, 1e-9);
  }

  // The pieces meet along the fold, the one hard edge the imprinter extracts: the edges they share
  // run along x = 2 over the sheet's whole length.
  const std::unique_ptr<WObjectContainer> extracted(
      imprinter.extractHardEdges(surface.get(), 30.0, 0, false, 0, 0, 0, 0));
  ASSERT_EQ(extracted->size(), 1u);
  const std::unique_ptr<WObject_Export> fold(extracted->get(0));
  const ShapeArray foldEdges = collectSubShapes(heldShape(fold.get()), TopAbs_EDGE);
  double foldLength = 0.0;
  for (const TopoDS_Shape& edge : foldEdges) foldLength += getEdgeLength(TopoDS::Edge(edge));
  EXPECT_NEAR(foldLength, 4.0, 1e-9);
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  for (const TopoDS_Shape& piece : pieces)
    TopExp::MapShapesAndUniqueAncestors(piece, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  double sharedLength = 0.0;
  for (int e = 1; e <= edgeFaces.Extent(); ++e) {
    if (edgeFaces(e).Extent() != 2) continue;
    const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(e));
    sharedLength += getEdgeLength(edge);
    for (TopExp_Explorer vertices(edge, TopAbs_VERTEX); vertices.More(); vertices.Next())
      EXPECT_NEAR(BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current())).X(), 2.0, 1e-9);
  }
  EXPECT_NEAR(sharedLength, foldLength, 1e-9);
}

}  // namespace qvx::test
