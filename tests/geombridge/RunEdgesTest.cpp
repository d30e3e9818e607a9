/*
 * Checks how loops of surface nodes become Open CASCADE edges, wires, faces and finally a solid.
 * buildRunEdges turns each loop into a RunEdgeSet and gets its vertices, curves and edges from a
 * factory, and buildRunWires then joins the edges of each set into a wire. The factory decides
 * what is shared: the single-surface one makes a new curve each time, while the grouped one finds
 * an earlier curve again by its points, in either direction. Faces that are to share edges must
 * therefore be built with the same grouped factory.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/InternalShapesFactory.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/RunEdges.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Standard_OutOfRange.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qvx::test {
namespace run_edges_test {

// A discrete surface over a 3 x 3 grid of nodes 1..9 (node 1 + i + 3j at UV (i/2, j/2)) lying at
// x = x0 + i/2, y = j/2 on a curved sheet.
struct GridSurface {
  // Both arrays start at 1, so a node number is used directly as the index.
  NCollection_Array1<gp_Pnt2d> uv{1, 9};
  NCollection_Array1<gp_Pnt> points{1, 9};
  Handle(Geom_QVX_DiscreteSurface) surface;

  // x0 moves only the points in space, while the UV grid stays the same. Sheets with x0 = 0 and x0
  // = 1 meet at x = 1, where both compute z = 0.2 * y from the same numbers, so their points agree
  // exactly, as sharing requires.
  explicit GridSurface(double x0 = 0.0) {
    NCollection_Array1<Poly_Triangle> triangles(1, 8);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        const int node = 1 + i + 3 * j;
        const double x = x0 + 0.5 * i, y = 0.5 * j;
        uv.SetValue(node, gp_Pnt2d(0.5 * i, 0.5 * j));
        points.SetValue(node, gp_Pnt(x, y, 0.2 * x * y));
      }
    int t = 1;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        const int a = 1 + i + 3 * j;
        // Each cell is cut along its diagonal into two counter-clockwise triangles: the cell at
        // node 1 gives (1, 2, 5) and (1, 5, 4).
        triangles.SetValue(t++, Poly_Triangle(a, a + 1, a + 4));
        triangles.SetValue(t++, Poly_Triangle(a, a + 4, a + 3));
      }
    surface = new Geom_QVX_DiscreteSurface(triangles, uv, points, 8);
  }
  std::vector<RunEdgeSet> edges(const std::vector<NodeRunList>& loops, InternalShapesFactory& factory) const {
    return buildRunEdges(loops, uv, points, surface, factory);
  }
};

// The grid's border counter-clockwise in four runs with corners at nodes 1, 3, 9 and 7.
const NodeRunList Border{{1, 2}, {3, 6}, {9, 8}, {7, 4}, {1}};

// The largest distance between the edge's 3D curve and the surface at its curve on the surface.
double parameterMismatch(const TopoDS_Edge& edge, const Handle(Geom_Surface)& surface) {
  double first = 0, last = 0, first2d = 0, last2d = 0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, surface, TopLoc_Location(), first2d, last2d);
  // A missing curve returns a huge distance, so that every comparison with a tolerance fails
  // instead of passing on no data.
  if (curve.IsNull() || pcurve.IsNull()) return 1e100;
  double worst = 0;
  for (int k = 0; k <= 20; ++k) {
    // Both curves are evaluated at the same parameter, taken from the 3D curve's range. Curves of
    // the same shape but with different speed would therefore show up as a mismatch.
    const double t = first + (last - first) * k / 20.0;
    const gp_Pnt2d uv = pcurve->Value(t);
    worst = std::max(worst, curve->Value(t).Distance(surface->Value(uv.X(), uv.Y())));
  }
  return worst;
}

void expectSamePoint(const gp_Pnt& a, const gp_Pnt& b) { EXPECT_LT(a.Distance(b), 1e-12); }

}  // namespace run_edges_test

using namespace run_edges_test;

TEST(InternalShapesFactoryTest, VerticesAreSharedByExactPositionOnly) {
  InternalShapesFactory_SingleSurface factory;
  const TopoDS_Vertex origin = factory.getVertex(gp_Pnt(0, 0, 0));
  EXPECT_TRUE(factory.getVertex(gp_Pnt(0, 0, 0)).IsSame(origin));
  // No tolerance applies, not even for a distance far below the kernel's usual 1e-7. Whoever wants
  // a shared vertex must pass exactly equal coordinates.
  EXPECT_FALSE(factory.getVertex(gp_Pnt(0, 0, 1e-12)).IsSame(origin));
}

// The length decides first, so two points at 9 come before three at 0. Equal sequences must
// compare false, as an ordered map demands of its comparison.
TEST(InternalShapesFactoryTest, PointSequencesOrderByLengthThenByPoints) {
  const std::vector<gp_Pnt> two{gp_Pnt(9, 9, 9), gp_Pnt(9, 9, 9)};
  const std::vector<gp_Pnt> three{gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0)};
  EXPECT_TRUE(comparePointSequences(two, three));
  EXPECT_FALSE(comparePointSequences(three, two));
  const std::vector<gp_Pnt> a{gp_Pnt(1, 2, 3), gp_Pnt(1, 2, 3)}, b{gp_Pnt(1, 2, 3), gp_Pnt(1, 2, 4)};
  EXPECT_TRUE(comparePointSequences(a, b));
  EXPECT_FALSE(comparePointSequences(b, a));
  EXPECT_FALSE(comparePointSequences(a, a));
}

TEST(InternalShapesFactoryTest, OrientationsTheFactoriesRefuse) {
  InternalShapesFactory_SingleSurface single;
  NCollection_Array1<gp_Pnt> points(1, 2);
  points.SetValue(1, gp_Pnt(0, 0, 0));
  points.SetValue(2, gp_Pnt(1, 0, 0));
  EdgeRequest request{single.makeCurve(points).curve, TopAbs_REVERSED, single.getVertex(points(1)),
                      single.getVertex(points(2))};
  EXPECT_EQ(stdMessage([&] { single.makeEdge(request); }),
            "An edge other than TopAbs_FORWARD was encountered while building the contour.");

  InternalShapesFactory_GroupedSurfaces grouped;
  // The curve now comes from the grouped factory, but no FORWARD edge has been made from it yet,
  // so the request for a REVERSED one fails with a map lookup error. An orientation other than
  // these two gets a message of its own.
  request.curve = grouped.makeCurve(points).curve;
  EXPECT_EQ(stdMessage([&] { grouped.makeEdge(request); }), "invalid map<K, T> key");
  request.orientation = TopAbs_INTERNAL;
  EXPECT_EQ(stdMessage([&] { grouped.makeEdge(request); }),
            "Unexpected orientation was encountered while building the contour.");
}

TEST(InternalShapesFactoryTest, GroupedCurvesAreFoundInEitherDirection) {
  InternalShapesFactory_GroupedSurfaces grouped;
  NCollection_Array1<gp_Pnt> forward(1, 3), backward(1, 3);
  for (int i = 1; i <= 3; ++i) {
    forward.SetValue(i, gp_Pnt(i, 0, 0));
    // Index 4 - i writes the same points from the far end: x = 3, 2, 1.
    backward.SetValue(4 - i, gp_Pnt(i, 0, 0));
  }
  const CurveRef made = grouped.makeCurve(forward);
  EXPECT_EQ(made.orientation, TopAbs_FORWARD);
  const CurveRef again = grouped.makeCurve(forward);
  // Handles compare by address, so this demands the very same curve object and not just an equal
  // one.
  EXPECT_EQ(again.curve, made.curve);
  EXPECT_EQ(again.orientation, TopAbs_FORWARD);
  const CurveRef opposite = grouped.makeCurve(backward);
  EXPECT_EQ(opposite.curve, made.curve);
  EXPECT_EQ(opposite.orientation, TopAbs_REVERSED);
  // The single-surface factory makes a new curve every time.
  InternalShapesFactory_SingleSurface single;
  // Both curves stay alive until the comparison is over, so the second cannot reuse the first
  // one's address.
  EXPECT_NE(single.makeCurve(forward).curve, single.makeCurve(forward).curve);
}

// The cases fix these rules: a name without a usable tag is taken whole as the surface name, the
// last usable surface tag wins, and a second colon makes a tag unusable, as in _surface:a:b. Kind
// is 1 when _vsurface gave the name, otherwise 0. A volume tag alone leaves the surface name
// empty.
TEST(SurfaceTagsTest, TagsOfObjGroupNames) {
  const struct {
    const char* name;
    int kind;
    const char* surfaceName;
    const char* volumeName;  // null: no volume part
  } cases[] = {
      {"_surface:Top _volume:Block", 0, "Top", "Block"},
      {"_vsurface:Water", 1, "Water", nullptr},
      {"Plate 3", 0, "Plate 3", nullptr},
      {"_volume:Block", 0, "", "Block"},
      {"_surface:First   _surface:Second", 0, "Second", nullptr},
      {"_surface:a:b", 0, "_surface:a:b", nullptr},
      {"_surface:: _vsurface:Lake", 1, "Lake", nullptr},
      {"_vsurface:Lake _surface:Ground", 0, "Ground", nullptr},
  };
  for (const auto& c : cases) {
    const SurfaceTags tags = parseSurfaceTags(7, c.name);
    EXPECT_EQ(tags.kind, c.kind) << c.name;
    EXPECT_EQ(tags.surfaceNumber, 7u);
    EXPECT_EQ(tags.name, c.surfaceName) << c.name;
    ASSERT_EQ(tags.volume.has_value(), c.volumeName != nullptr) << c.name;
    if (tags.volume) {
      EXPECT_EQ(tags.volume->volumeName, c.volumeName);
      // The 7 passed in numbers the surface only and does not reach the volume.
      EXPECT_EQ(tags.volume->volumeNumber, 0);
    }
  }
}

TEST(RunEdgesTest, ABorderOfFourRunsMakesOneClosedWireOnTheSurface) {
  const GridSurface grid;
  InternalShapesFactory_SingleSurface factory;
  const std::vector<RunEdgeSet> sets = grid.edges({Border}, factory);
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_EQ(sets[0].edgeNodes.size(), 4u);
  for (const RunEdge& edge : sets[0].edgeNodes) EXPECT_LT(parameterMismatch(edge.edge, grid.surface), 1e-12);
  // Only the corners 1, 3, 9 and 7 are keys; the nodes 2, 6, 8 and 4 inside the runs are not.
  EXPECT_EQ(sets[0].nodeEdges.size(), 4u);
  const std::vector<TopoDS_Wire> wires = buildRunWires(sets);
  ASSERT_EQ(wires.size(), 1u);
  EXPECT_TRUE(BRep_Tool::IsClosed(wires[0]));
  const std::vector<TopoDS_Edge> edges = wireEdgesInOrder(wires[0]);
  ASSERT_EQ(edges.size(), 4u);
  // The index wraps around, so the end of the last edge is also compared with the start of the
  // first.
  for (std::size_t k = 0; k < edges.size(); ++k) expectSamePoint(edgeEnd(edges[k]), edgeStart(edges[(k + 1) % 4]));
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(grid.surface, wires[0], Standard_True).Face();
  EXPECT_TRUE(BRepCheck_Analyzer(face).IsValid());
}

TEST(RunEdgesTest, AClosedChainInTwoRunsMakesOneClosedEdge) {
  const GridSurface grid;
  InternalShapesFactory_SingleSurface factory;
  // The second run names the start node again, so the only edge leads from node 1 around the
  // border back to node 1.
  const NodeRunList loop{{1, 2, 3, 6, 9, 8, 7, 4}, {1}};
  const std::vector<RunEdgeSet> sets = grid.edges({loop}, factory);
  ASSERT_EQ(sets[0].edgeNodes.size(), 1u);
  const TopoDS_Edge edge = sets[0].edgeNodes[0].edge;
  EXPECT_TRUE(TopExp::FirstVertex(edge).IsSame(TopExp::LastVertex(edge)));
  // The edge is entered once for each of its ends, and here both ends are node 1.
  ASSERT_EQ(sets[0].nodeEdges.at(1).size(), 2u);
  EXPECT_TRUE(sets[0].nodeEdges.at(1)[0].IsSame(sets[0].nodeEdges.at(1)[1]));
  const std::vector<TopoDS_Wire> wires = buildRunWires(sets);
  EXPECT_EQ(wireEdgesInOrder(wires[0]).size(), 1u);
  EXPECT_TRUE(BRep_Tool::IsClosed(wires[0]));
}

TEST(RunEdgesTest, AnOpenChainMakesOneEdgeThroughAllItsNodes) {
  const GridSurface grid;
  InternalShapesFactory_SingleSurface factory;
  const std::vector<RunEdgeSet> sets = grid.edges({{{1, 2, 3, 6}, {9}}}, factory);
  ASSERT_EQ(sets[0].edgeNodes.size(), 1u);
  double first = 0, last = 0;
  const Handle(Geom_QVX_PolyLine) curve =
      Handle(Geom_QVX_PolyLine)::DownCast(BRep_Tool::Curve(sets[0].edgeNodes[0].edge, first, last));
  ASSERT_FALSE(curve.IsNull());
  // The four nodes of the first run and node 9 from the second.
  ASSERT_EQ(curve->Points().Length(), 5);
  const int nodes[] = {1, 2, 3, 6, 9};
  for (int i = 1; i <= 5; ++i) expectSamePoint(curve->Points()(i), grid.points(nodes[i - 1]));
  EXPECT_EQ(buildRunWires(sets).size(), 1u);
}

TEST(RunEdgesTest, TheFirstWireEdgeRunsFromTheFirstCornerToTheSecond) {
  // Two runs joining nodes 9 and 1 both ways: equal node pairs, and the first corner has the
  // larger index.
  const GridSurface grid;
  InternalShapesFactory_SingleSurface factory;
  const NodeRunList loop{{9, 8, 7, 4}, {1, 2, 3, 6}, {9}};
  const std::vector<RunEdgeSet> sets = grid.edges({loop}, factory);
  ASSERT_EQ(sets[0].edgeNodes.size(), 2u);
  // One edge goes from 9 to 1 and the other from 1 to 9: the key ignores the direction, so it
  // cannot tell them apart.
  EXPECT_EQ(sets[0].edgeNodes[0].key(), sets[0].edgeNodes[1].key());
  TopoDS_Edge first;
  std::int32_t start = 0, end = 0;
  findFirstWireEdge(sets[0], first, start, end);
  // The wire starts where the loop starts, not at the lower node number.
  EXPECT_EQ(start, 9);
  EXPECT_EQ(end, 1);
  expectSamePoint(edgeStart(first), grid.points(9));
  expectSamePoint(edgeEnd(first), grid.points(1));
  const std::vector<TopoDS_Wire> wires = buildRunWires(sets);
  const std::vector<TopoDS_Edge> edges = wireEdgesInOrder(wires[0]);
  ASSERT_EQ(edges.size(), 2u);
  expectSamePoint(edgeEnd(edges[0]), edgeStart(edges[1]));
  expectSamePoint(edgeEnd(edges[1]), edgeStart(edges[0]));
}

TEST(RunEdgesTest, BadLoopsRaiseTheirErrors) {
  const GridSurface grid;
  InternalShapesFactory_SingleSurface factory;
  // The grid's nodes are 1 to 9, so 10 lies just above the array's bounds and the 0 below just
  // under them.
  EXPECT_EQ(occMessage([&] { grid.edges({{{1, 2}, {10}}}, factory); }), "NCollection_Array1::Value");
  EXPECT_EQ(occMessage([&] { grid.edges({{{0, 2}, {3}}}, factory); }), "NCollection_Array1::Value");
  // An empty second run has no first node at which the edge from the first run could end.
  EXPECT_THROW(grid.edges({{{1, 2}, {}}}, factory), std::out_of_range);
  // One run: a set without edges, from which no wire can be started.
  const std::vector<RunEdgeSet> lonely = grid.edges({{{1, 2, 3}}}, factory);
  ASSERT_EQ(lonely.size(), 1u);
  EXPECT_TRUE(lonely[0].edgeNodes.empty());
  EXPECT_THROW(buildRunWires(lonely), std::out_of_range);
}

TEST(RunEdgesTest, GroupedFactoriesShareOneEdgeBetweenTwoFaces) {
  // Two sheets side by side share the line x = 1: the left one runs up it, the right one down.
  const GridSurface left(0.0), right(1.0);
  // The set is copied out because the local vector dies with the call; the copied edges still
  // refer to the same underlying shapes, so IsSame works on them afterwards.
  const auto buildFace = [](const GridSurface& grid, InternalShapesFactory& factory, RunEdgeSet& set) {
    std::vector<RunEdgeSet> sets = grid.edges({Border}, factory);
    set = sets[0];
    return BRepBuilderAPI_MakeFace(grid.surface, buildRunWires(sets)[0], Standard_True).Face();
  };
  InternalShapesFactory_GroupedSurfaces grouped;
  RunEdgeSet leftSet, rightSet;
  // The left face must come first: its request makes the common edge FORWARD, and the right face
  // then finds the same curve backwards and gets that edge REVERSED.
  const TopoDS_Face leftFace = buildFace(left, grouped, leftSet);
  const TopoDS_Face rightFace = buildFace(right, grouped, rightSet);
  // The left sheet's second run (up x = 1) and the right sheet's fourth (down x = 1).
  const TopoDS_Edge shared = leftSet.edgeNodes[1].edge;
  const TopoDS_Edge sharedBack = rightSet.edgeNodes[3].edge;
  EXPECT_TRUE(shared.IsSame(sharedBack));
  EXPECT_EQ(shared.Orientation(), TopAbs_FORWARD);
  EXPECT_EQ(sharedBack.Orientation(), TopAbs_REVERSED);
  // Its curve on each sheet follows the one 3D curve's parameter.
  EXPECT_LT(parameterMismatch(shared, left.surface), 1e-12);
  EXPECT_LT(parameterMismatch(shared, right.surface), 1e-12);
  EXPECT_TRUE(BRepCheck_Analyzer(rightFace).IsValid());
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(leftFace, TopAbs_EDGE, edges);
  TopExp::MapShapes(rightFace, TopAbs_EDGE, edges);
  // The map treats an edge and its reversed twin as one entry, so the count is 4 + 4 - 1 = 7.
  EXPECT_EQ(edges.Extent(), 7);

  // Single-surface factories, one per face: nothing is shared.
  InternalShapesFactory_SingleSurface first, second;
  buildFace(left, first, leftSet);
  buildFace(right, second, rightSet);
  EXPECT_FALSE(leftSet.edgeNodes[1].edge.IsSame(rightSet.edgeNodes[3].edge));
  // Both vertices lie at (1, 0, 0), node 3 of the left sheet and node 1 of the right one, and are
  // still separate objects.
  EXPECT_FALSE(TopExp::FirstVertex(leftSet.edgeNodes[1].edge).IsSame(TopExp::LastVertex(rightSet.edgeNodes[3].edge)));
}

TEST(RunEdgesTest, GroupedTriangleFacesCloseIntoASolid) {
  // A tetrahedron of four one-triangle sheets, each counter-clockwise seen from outside.
  const gp_Pnt corners[] = {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, 0, 1)};
  // Two neighbouring faces run along their common edge in opposite directions: the first goes from
  // corner 0 to 2, the third from 2 to 0. The grouped factory can thus serve one of them FORWARD
  // and the other REVERSED.
  const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  InternalShapesFactory_GroupedSurfaces factory;
  std::vector<TopoDS_Shape> built;
  for (const auto& face : faces) {
    NCollection_Array1<gp_Pnt2d> uv(1, 3);
    NCollection_Array1<gp_Pnt> points(1, 3);
    // All four sheets use the same UV triangle, so only the points in space can tell the factory
    // which edges coincide.
    uv.SetValue(1, gp_Pnt2d(0, 0));
    uv.SetValue(2, gp_Pnt2d(1, 0));
    uv.SetValue(3, gp_Pnt2d(0, 1));
    for (int i = 0; i < 3; ++i) points.SetValue(i + 1, corners[face[i]]);
    NCollection_Array1<Poly_Triangle> triangles(1, 1);
    triangles.SetValue(1, Poly_Triangle(1, 2, 3));
    Handle(Geom_QVX_DiscreteSurface) surface = new Geom_QVX_DiscreteSurface(triangles, uv, points, 1);
    // Runs of a single node give straight edges 1-2, 2-3 and 3-1.
    const std::vector<RunEdgeSet> sets = buildRunEdges({{{1}, {2}, {3}, {1}}}, uv, points, surface, factory);
    built.push_back(BRepBuilderAPI_MakeFace(surface, buildRunWires(sets)[0], Standard_True).Face());
  }
  const std::optional<TopoDS_Shape> solid = makeSolidFromFaceList(built);
  ASSERT_TRUE(solid.has_value());
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(*solid, TopAbs_EDGE, edges);
  // Four faces with three edges each make 12 uses, and each edge serves two faces: 6 remain.
  EXPECT_EQ(edges.Extent(), 6);
  TopExp_Explorer shells(*solid, TopAbs_SHELL);
  ASSERT_TRUE(shells.More());
  EXPECT_EQ(BRepCheck_Shell(TopoDS::Shell(shells.Current())).Closed(), BRepCheck_NoError);
}

}  // namespace qvx::test
