/*
 * Checks the merging of wire edges, the merging of adjoining faces and the sewing of loose faces
 * into a solid, using small shapes whose edge counts, lengths, areas and volumes can be worked out
 * by hand. The merge and sewing functions take the shape by reference and replace it in place, so
 * several tests keep a copy from before the call and compare it with IsEqual, which demands the
 * same underlying shape and not just equal geometry. Inputs for face merging are sewn or fused
 * first, so that neighbouring faces hold a common edge instead of two coincident ones.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/FaceMerging.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <TopExp.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeCircle.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qvx::test {
namespace face_merging_test {

// Edges must be given in connected order: the maker joins each one to the wire built so far, and
// Wire() throws if the last addition failed.
TopoDS_Shape wireOf(const std::vector<TopoDS_Edge>& edges) {
  BRepBuilderAPI_MakeWire maker;
  for (const TopoDS_Edge& edge : edges) maker.Add(edge);
  return maker.Wire();
}

// The faces of the compound sewn into one shell (shared edges become one edge).
TopoDS_Shape sewn(const std::vector<TopoDS_Shape>& faces) {
  BRepBuilderAPI_Sewing sewing(1e-6);
  for (const TopoDS_Shape& face : faces) sewing.Add(face);
  sewing.Perform();
  return sewing.SewedShape();
}

// Close() adds the edge back to the first point, so callers don't repeat it. The points must be
// coplanar, because the True argument accepts only a planar face.
TopoDS_Face polygonFace(const std::vector<gp_Pnt>& points) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_Pnt& point : points) polygon.Add(point);
  polygon.Close();
  return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
}

}  // namespace face_merging_test

using namespace face_merging_test;

TEST(WireEdgeMerging, CollinearEdgesBecomeOneAndOtherCurvesStay) {
  TopoDS_Shape collinear = wireOf({BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge(),
                                   BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(2, 0, 0)).Edge(),
                                   BRepBuilderAPI_MakeEdge(gp_Pnt(2, 0, 0), gp_Pnt(3, 0, 0)).Edge()});
  ASSERT_TRUE(mergeWireEdges(collinear));
  ASSERT_EQ(getOrderedEdges(collinear).size(), 1u);
  gp_Pnt first, last;
  getEdgeEndPoints(TopoDS::Edge(getOrderedEdges(collinear)[0]), first, last);
  // The absolute value leaves the direction of the merged edge open; only its span from 0 to 3
  // matters.
  EXPECT_NEAR(std::abs(last.X() - first.X()), 3.0, 1e-9);

  // A line followed by a quarter arc: two curves, two edges.
  const gp_Circ circle(gp_Ax2(gp_Pnt(1, 1, 0), gp_Dir(0, 0, 1)), 1.0);
  // The arc starts at the bottom of its circle, where its tangent runs along the line. A smooth
  // join alone is therefore not enough to merge two edges.
  TopoDS_Shape mixed = wireOf({BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge(),
                               BRepBuilderAPI_MakeEdge(circle, gp_Pnt(1, 0, 0), gp_Pnt(2, 1, 0)).Edge()});
  ASSERT_TRUE(mergeWireEdges(mixed));
  EXPECT_EQ(getOrderedEdges(mixed).size(), 2u);

  // A single edge is handed back as it was.
  TopoDS_Shape single = wireOf({BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge()});
  const TopoDS_Shape before = single;
  ASSERT_TRUE(mergeWireEdges(single));
  EXPECT_TRUE(single.IsEqual(before));
}

TEST(WireEdgeMerging, ArcsOfOneCircleMergeThroughTheirCommonVertex) {
  // Two arcs across the circle's seam (angle 0): 300..360 degrees and 0..60 degrees.
  const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2.0);
  // at(360) and at(0) differ only by rounding in the sine, well within the tolerance at which the
  // wire maker joins ends.
  const auto at = [&](double degrees) {
    const double a = degrees * M_PI / 180.0;
    return gp_Pnt(2.0 * std::cos(a), 2.0 * std::sin(a), 0.0);
  };
  TopoDS_Shape wire = wireOf({BRepBuilderAPI_MakeEdge(circle, at(300), at(360)).Edge(),
                              BRepBuilderAPI_MakeEdge(circle, at(0), at(60)).Edge()});
  ASSERT_TRUE(mergeWireEdges(wire));
  const ShapeArray edges = getOrderedEdges(wire);
  ASSERT_EQ(edges.size(), 1u);
  // The merged arc runs through the common point, not the long way round.
  EXPECT_NEAR(getEdgeLength(TopoDS::Edge(edges[0])), 2.0 * M_PI * 2.0 / 3.0, 1e-7);
}

TEST(FaceMerging, RectanglesSharingAnEdgeBecomeOneValidFace) {
  const TopoDS_Shape shell = sewn({horizontalRectangle(0, 1, 0, 1, 0), horizontalRectangle(1, 3, 0, 1, 0)});
  const ShapeArray faces = collectSubShapes(shell, TopAbs_FACE);
  ASSERT_EQ(faces.size(), 2u);
  // The merger works in stages, each using the result of the one before: boundary edges, then
  // wires, then the face.
  FaceMerger merger(faces[0], faces[1]);
  ASSERT_TRUE(merger.collectBoundaryEdges());
  // Two rectangles have eight edge uses; dropping the shared edge from both sides leaves six.
  EXPECT_EQ(merger.getEdges().size(), 6u);
  ASSERT_TRUE(merger.buildWires());
  EXPECT_EQ(merger.getWires().size(), 1u);
  TopoDS_Shape merged;
  ASSERT_TRUE(merger.buildMergedFace(merged));
  EXPECT_EQ(collectSubShapes(merged, TopAbs_WIRE).size(), 1u);
  // The collinear boundary edges became one: a rectangle of four edges.
  EXPECT_EQ(collectSubShapes(merged, TopAbs_EDGE).size(), 4u);
  EXPECT_NEAR(areaOf(merged), 3.0, 1e-9);
  EXPECT_TRUE(isShapeValid(merged));
}

TEST(FaceMerging, TwoUShapesAroundAHoleGiveAnOuterLoopAndAHole) {
  // A 3 x 3 square with a 1 x 1 hole in the middle, cut into a lower and an upper U.
  const TopoDS_Face lower = polygonFace({gp_Pnt(0, 0, 0), gp_Pnt(3, 0, 0), gp_Pnt(3, 1.5, 0), gp_Pnt(2, 1.5, 0),
                                         gp_Pnt(2, 1, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 1.5, 0), gp_Pnt(0, 1.5, 0)});
  const TopoDS_Face upper = polygonFace({gp_Pnt(0, 1.5, 0), gp_Pnt(1, 1.5, 0), gp_Pnt(1, 2, 0), gp_Pnt(2, 2, 0),
                                         gp_Pnt(2, 1.5, 0), gp_Pnt(3, 1.5, 0), gp_Pnt(3, 3, 0), gp_Pnt(0, 3, 0)});
  // The U shapes touch along two separate edges at y = 1.5, for x from 0 to 1 and from 2 to 3.
  // Removing both leaves two disjoint loops, and the area is 9 - 1 = 8.
  const ShapeArray faces = collectSubShapes(sewn({lower, upper}), TopAbs_FACE);
  ASSERT_EQ(faces.size(), 2u);
  TopoDS_Shape merged;
  ASSERT_TRUE(mergeFacePair(faces[0], faces[1], merged));
  EXPECT_EQ(collectSubShapes(merged, TopAbs_WIRE).size(), 2u);
  EXPECT_NEAR(areaOf(merged), 8.0, 1e-9);
}

TEST(FaceMerging, ConnectionCountsDecideWhatCanBeChained) {
  const TopoDS_Edge a = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
  // Edges b, c and d reuse the end vertex of a, since edges built from equal points would each get
  // a vertex of their own.
  const TopoDS_Edge b =
      BRepBuilderAPI_MakeEdge(TopExp::LastVertex(a), BRepBuilderAPI_MakeVertex(gp_Pnt(1, 1, 0))).Edge();
  const TopoDS_Edge c =
      BRepBuilderAPI_MakeEdge(TopExp::LastVertex(a), BRepBuilderAPI_MakeVertex(gp_Pnt(2, 0, 0))).Edge();
  const TopoDS_Edge d =
      BRepBuilderAPI_MakeEdge(TopExp::LastVertex(a), BRepBuilderAPI_MakeVertex(gp_Pnt(1, -1, 0))).Edge();
  // Three edges at one vertex: each has two connections there, which the pool allows.
  EXPECT_TRUE(edgeConnectionsInRange({a, b, c}, 0, 2));
  // A fourth edge there gives each three.
  EXPECT_FALSE(edgeConnectionsInRange({a, b, c, d}, 0, 2));
  EXPECT_FALSE(EdgeLoopBuilder({a, b, c, d}).buildWiresFromEdges());
  // An open chain closes no loop.
  EdgeLoopBuilder open({a, b});
  // The chain runs from (0, 0, 0) to (1, 1, 0), so its two ends never meet.
  EXPECT_FALSE(open.buildWiresFromEdges());
}

TEST(FaceMerging, FacesOnDifferentSurfacesAreNotMerged) {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  const TopoDS_Shape before = box;
  // Box faces that share an edge lie in perpendicular planes, so no pair qualifies and the shape
  // must come back untouched.
  EXPECT_FALSE(mergeFacePairs(box, true));
  EXPECT_TRUE(box.IsEqual(before));
}

TEST(FaceMerging, SplitTopOfABoxIsMergedIntoASolidOfSixFaces) {
  TopoDS_Shape fused = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1, 1, 1).Shape(),
                                        BRepPrimAPI_MakeBox(gp_Pnt(1, 0, 0), 1, 1, 1).Shape())
                           .Shape();
  // The fused cubes lose the two touching faces, 12 - 2 = 10. The top, bottom, front and back are
  // each still split in two at x = 1.
  ASSERT_EQ(collectSubShapes(fused, TopAbs_FACE).size(), 10u);
  TopoDS_Shape shape = fused;
  int calls = 0;
  while (mergeFacePairs(shape, true)) ++calls;
  // Merging the four split sides gives 10 - 4 = 6 faces. How many pairs one call handles is left
  // open, so only a lower bound is checked.
  EXPECT_GE(calls, 1);
  EXPECT_EQ(shape.ShapeType(), TopAbs_SOLID);
  EXPECT_EQ(collectSubShapes(shape, TopAbs_FACE).size(), 6u);
  EXPECT_NEAR(volumeOf(shape), 2.0, 1e-7);
  EXPECT_FALSE(mergeFacePairs(shape, true));
}

TEST(FaceSewing, FacesThatCloseBecomeASolidAndOpenOnesStay) {
  ShapeArray boxFaces = collectSubShapes(BRepPrimAPI_MakeBox(2, 1, 1).Shape(), TopAbs_FACE);
  BRep_Builder builder;
  TopoDS_Compound closed;
  builder.MakeCompound(closed);
  for (const TopoDS_Shape& face : boxFaces) builder.Add(closed, face);
  TopoDS_Shape shape = closed;
  sewFacesIntoSolid(shape);
  ASSERT_EQ(shape.ShapeType(), TopAbs_SOLID);
  EXPECT_NEAR(volumeOf(shape), 2.0, 1e-7);

  TopoDS_Compound open;
  builder.MakeCompound(open);
  // Starting at 1 leaves out one box face, so the remaining five can't enclose a volume.
  for (std::size_t i = 1; i < boxFaces.size(); ++i) builder.Add(open, boxFaces[i]);
  TopoDS_Shape openShape = open;
  sewFacesIntoSolid(openShape);
  EXPECT_TRUE(openShape.IsEqual(open));
}

}  // namespace qvx::test
