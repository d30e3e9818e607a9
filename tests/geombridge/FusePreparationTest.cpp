// Dummy vertices where poly-lines run along straight edges, and the repair of free vertices of a
// fuse result.

#include "GeomBridgeTestSupport.h"

#include "geombridge/Curves.h"
#include "geombridge/IntersectionLog.h"
#include "geombridge/Intersector.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/OrphanVertexRepair.h"
#include "geombridge/OverlapDummies.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/SourcedObject.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qvx::test {
namespace fuse_preparation_test {

// Moves the points from a vector counted from 0 to an array counted from 1, as Open CASCADE
// expects.
TopoDS_Edge polyLineEdge(const std::vector<gp_Pnt>& points) {
  NCollection_Array1<gp_Pnt> array(1, static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) array.SetValue(static_cast<int>(i) + 1, points[i]);
  return BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_QVX_PolyLine(array))).Edge();
}

// The two points must differ: for coincident ones MakeEdge builds nothing and Edge() throws.
TopoDS_Edge segment(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }

// The compound shares the underlying shapes instead of copying them. The repair tests depend on
// this: they pass a temporary or const compound and then look for the changes on their own box and
// vertices.
TopoDS_Compound compoundOf(const std::vector<TopoDS_Shape>& shapes) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& shape : shapes) builder.Add(compound, shape);
  return compound;
}

// Points come in the set's iteration order, and the first test compares them with its expected
// list index by index.
std::vector<gp_Pnt> pointsOf(const ShapeSetByTShape& vertices) {
  std::vector<gp_Pnt> points;
  for (const TopoDS_Shape& vertex : vertices) points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertex)));
  return points;
}

// The straight edge of every case runs from (0,0,0) to (10,0,0).
const TopoDS_Edge line = segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
// A poly-line that follows the line from its third to its sixth point.
const std::vector<gp_Pnt> alongTheMiddle = {{1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0},
                                            {5, 0, 0}, {6, 0, 0}, {7, 1, 0}, {8, 1, 0}};

TEST(OverlapDummies, RunsOfPolyLinePointsOnStraightEdges) {
  struct Case {
    const char* what;
    std::vector<TopoDS_Shape> shapes;
    std::vector<gp_Pnt> dummies;
  };
  // A dummy is expected where a poly-line joins or leaves the straight edge, unless that place is
  // an end of either one. alongTheMiddle joins at x = 3 and leaves at x = 6, so it gives two. A
  // run that starts at the poly-line's first point gives just its far end, and one that reaches x
  // = 10 gives nothing there, as the line already has a vertex. Pairs without both a poly-line and
  // a straight edge give none, even if they overlap.
  const std::vector<Case> cases = {
      {"a run inside the line", {line, polyLineEdge(alongTheMiddle)}, {{3, 0, 0}, {6, 0, 0}}},
      {"the poly-line first", {polyLineEdge(alongTheMiddle), line}, {{3, 0, 0}, {6, 0, 0}}},
      {"a run from the first point", {line, polyLineEdge({{2, 0, 0}, {3, 0, 0}, {4, 1, 0}, {5, 1, 0}})}, {{3, 0, 0}}},
      {"a run to the line's end",
       {line, polyLineEdge({{5, 1, 0}, {6, 0, 0}, {8, 0, 0}, {10, 0, 0}, {11, 0, 0}})},
       {{6, 0, 0}}},
      {"two points along the line", {line, polyLineEdge({{2, 0, 0}, {5, 0, 0}})}, {}},
      {"two poly-lines", {polyLineEdge(alongTheMiddle), polyLineEdge(alongTheMiddle)}, {}},
      {"a poly-line and a face", {polyLineEdge(alongTheMiddle), horizontalRectangle(0, 10, -0.5, 0.5, 0)}, {}},
      {"no discrete geometry", {line, segment(gp_Pnt(3, 0, 0), gp_Pnt(6, 0, 0))}, {}},
  };
  for (const Case& c : cases) {
    ShapeSetByTShape dummies;
    findOverlapDummies(c.shapes, dummies);
    const std::vector<gp_Pnt> found = pointsOf(dummies);
    // A fatal check, because the loop below indexes both lists with one counter.
    ASSERT_EQ(found.size(), c.dummies.size()) << c.what;
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_LT(found[i].Distance(c.dummies[i]), 1e-12) << c.what;
  }
  // The chain by itself: pairs that no link takes give nothing.
  const std::unique_ptr<OverlappingBaseClass> chain = makeOverlapChain();
  EXPECT_TRUE(chain->detect(line, horizontalRectangle(0, 1, 0, 1, 0)).empty());
  EXPECT_EQ(getPolylinePoints(line).size(), 0u);
  EXPECT_EQ(getPolylinePoints(polyLineEdge(alongTheMiddle)).size(), alongTheMiddle.size());
  // From x = 9 to 11 the segment passes over the line's end at 10. From 3 to 4 it stays strictly
  // between the ends, so merely lying on the line is not enough.
  EXPECT_TRUE(segmentTouchesEdgeEnds(line, gp_Pnt(9, 0, 0), gp_Pnt(11, 0, 0)));
  EXPECT_FALSE(segmentTouchesEdgeEnds(line, gp_Pnt(3, 0, 0), gp_Pnt(4, 0, 0)));
}

// Runs the whole intersector. Dummies have no source object, so they can be seen in two ways: the
// line is split where they lie, and the log names them. The toggle switches that log on.
TEST(OverlapDummies, TheFuseSplitsTheLineThereAndTheDummiesLeaveNoResult) {
  const ToggleHost host({"LOG_INTERSECTION_DETAILS"});
  std::unique_ptr<WGenericCurve> straight(createWGenericCurveFromShape(line));
  std::unique_ptr<WGenericCurve> discrete(createWGenericCurveFromShape(polyLineEdge(alongTheMiddle)));
  // Declared after the two curves, so that it is destroyed before them: it is given raw pointers,
  // and the unique_ptrs above keep the ownership.
  WIntersector intersector;
  intersector.setDebugToggles(host.get());
  intersector.setLogFolder(host.work().string().c_str());
  intersector.addShape(straight.get(), L"line");
  intersector.addShape(discrete.get(), L"polyline");
  ASSERT_TRUE(intersector.intersect());
  // The caller owns the objects that getResult returns.
  std::vector<std::unique_ptr<SourcedObject_Export>> results;
  for (std::size_t i = 0; i < intersector.getResultCount(); ++i) results.emplace_back(intersector.getResult(i));
  // The line ends in pieces at x = 3 and x = 6; no result is without a source.
  std::vector<double> ends;
  for (const auto& result : results) {
    // A dummy point that was left among the results would have no source and fail here.
    ASSERT_GT(result->getSourceCount(), 0u);
    // Skips pieces that come from the poly-line alone. A stretch shared by both curves has the
    // line as a source too and is kept.
    if (!dynamic_cast<const SourcedObject&>(*result).hasSource(straight.get())) continue;
    const TopoDS_Shape& shape = dynamic_cast<const WObject*>(result->getObject())->getShape();
    for (const TopoDS_Shape& vertex : collectSubShapes(shape, TopAbs_VERTEX))
      ends.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertex)).X());
  }
  // The expected pieces are 0 to 3, 3 to 6 and 6 to 10. Inner ends turn up once per piece, so the
  // test asks whether a value is present and not how often.
  for (double x : {0.0, 3.0, 6.0, 10.0})
    EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [x](double end) { return std::abs(end - x) < 1e-6; })) << x;
  const std::string log = host.intersectionLog();
  EXPECT_NE(log.find("Quelto name: Dummy_0\nQuelto space type: Point\n"), std::string::npos);
  EXPECT_NE(log.find("Quelto name: Dummy_1\n"), std::string::npos);
}

class OrphanRepair : public ::testing::Test {
protected:
  OrphanRepair() : logger(host.work(), host.get()) {}
  std::string log() const { return host.intersectionLog(); }

  // Must stay ahead of logger: members are initialised in the order of declaration, and the logger
  // is built from host.
  ToggleHost host{"LOG_INTERSECTION_DETAILS"};
  logging::IntersectionLogger logger;
};

TEST_F(OrphanRepair, AFreeVertexInsideASolidBecomesItsInternalVertex) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
  const TopoDS_Vertex inside = BRepBuilderAPI_MakeVertex(gp_Pnt(1, 1, 1)).Vertex();
  const TopoDS_Compound result = compoundOf({box, inside});
  ASSERT_EQ(findOrphanVertices(result).size(), 1u);
  fixOrphanVertices(1e-7, result, logger);
  EXPECT_TRUE(findOrphanVertices(result).empty());
  // Looks at box itself and not at result, which shows that the repair changed the solid that both
  // share.
  const ShapeArray vertices = collectSubShapes(box, TopAbs_VERTEX);
  // Six faces with four edges of two vertices each give the 48; the explorer repeats a corner for
  // each use.
  EXPECT_EQ(vertices.size(), 49u);  // 48 vertex uses of the faces' edges and the internal one
  // IsSame ignores orientation, so the internal orientation has to be checked separately.
  EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(), [&](const TopoDS_Shape& vertex) {
    return vertex.IsSame(inside) && vertex.Orientation() == TopAbs_INTERNAL;
  }));
  EXPECT_NE(log().find("Warning: orphaned vertices found\n"), std::string::npos);
  EXPECT_NE(log().find("Orphan vertices are all fixed\n"), std::string::npos);
}

TEST_F(OrphanRepair, OtherFreeVerticesSnapToANearVertexOrStay) {
  BRep_Builder builder;
  TopoDS_Vertex near, far;
  // Half the repair tolerance of 1e-7 away from the edge's end at x = 1, so it is near enough to
  // snap. The other vertex has no neighbour within reach.
  builder.MakeVertex(near, gp_Pnt(1 + 0.5e-7, 0, 0), 1e-9);
  builder.MakeVertex(far, gp_Pnt(5, 5, 5), 1e-9);
  const TopoDS_Edge edge = segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0));
  fixOrphanVertices(1e-7, compoundOf({edge, near}), logger);
  // The position must be exactly that of the edge's vertex, not just close to it, and the
  // tolerance grows from 1e-9 to at least the repair tolerance.
  EXPECT_EQ(BRep_Tool::Pnt(near).Distance(gp_Pnt(1, 0, 0)), 0.0);
  EXPECT_GE(BRep_Tool::Tolerance(near), 1e-7);
  EXPECT_NE(log().find("Orphan vertices are all fixed\n"), std::string::npos);

  fixOrphanVertices(1e-7, compoundOf({edge, far}), logger);
  EXPECT_EQ(BRep_Tool::Pnt(far).X(), 5.0);
  EXPECT_NE(log().find("Not all orphan vertices could be fixed\n"), std::string::npos);
}

TEST_F(OrphanRepair, VerticesOfFacesAndEdgesAreNoOrphans) {
  TopoDS_Face face = horizontalRectangle(0, 2, 0, 2, 0);
  TopoDS_Shape internal = BRepBuilderAPI_MakeVertex(gp_Pnt(1, 1, 0)).Vertex();
  // Set before Add, because the face stores the vertex with the orientation it has at that moment.
  internal.Orientation(TopAbs_INTERNAL);
  BRep_Builder().Add(face, internal);
  const TopoDS_Compound result = compoundOf({face, BRepPrimAPI_MakeBox(1, 1, 1).Shape(), line});
  EXPECT_TRUE(findOrphanVertices(result).empty());
  fixOrphanVertices(1e-7, result, logger);
  // The repair's opening warning contains this word, so its absence shows that no warning was
  // logged.
  EXPECT_EQ(log().find("orphan"), std::string::npos);
  // Eight corners, where a plain collection would give 48 uses. A null shape gives an empty result
  // and no exception.
  EXPECT_EQ(collectUniqueSubShapes(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), TopAbs_VERTEX).size(), 8u);
  EXPECT_TRUE(collectUniqueSubShapes(TopoDS_Shape(), TopAbs_VERTEX).empty());
}

}  // namespace fuse_preparation_test
}  // namespace qvx::test
