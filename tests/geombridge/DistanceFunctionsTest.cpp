/*
 * Checks crossings and distances between lines, points and shapes against values worked out by
 * hand. Exact faces and triangulated ones go through the same calls, so both kinds are held to the
 * same rules. Results come back through output arguments that the cases reuse, and the returned
 * bool tells whether there is a hit. The segment crossing tests also watch a side effect, since a
 * call may remove the triangulation stored in the probe's faces.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/DistanceFunctions.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/SegmentCrossing.h"
#include "geombridge/ShapeUtils.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Lin.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace qvx::test {
namespace distance_functions_test {

// An edge made from a gp_Lin without limits runs to infinity both ways, with parameter 0 at the
// origin. That is why a line pointing away from a face can still cross it below.
TopoDS_Edge lineEdge(const gp_Pnt& origin, const gp_Dir& direction) {
  return BRepBuilderAPI_MakeEdge(gp_Lin(origin, direction)).Edge();
}

TEST(DistanceFunctions, LineCrossingsOfFaces) {
  double u = 0, v = 0;
  gp_Pnt hit;
  const TopoDS_Face square = horizontalRectangle(0, 2, 0, 2, 1);
  ASSERT_TRUE(rayFaceHit(gp_Pnt(1, 1, 5), lineEdge(gp_Pnt(1, 1, 5), gp_Dir(0, 0, -1)), square, u, v, hit));
  EXPECT_TRUE(hit.IsEqual(gp_Pnt(1, 1, 1), 1e-12));
  EXPECT_FALSE(rayFaceHit(gp_Pnt(5, 5, 5), lineEdge(gp_Pnt(5, 5, 5), gp_Dir(0, 0, -1)), square, u, v, hit))
      << "beside the face";
  EXPECT_FALSE(rayFaceHit(gp_Pnt(0, 1, 1), lineEdge(gp_Pnt(0, 1, 1), gp_Dir(1, 0, 0)), square, u, v, hit))
      << "in the face's plane: parallel";
  EXPECT_FALSE(rayFaceHit(gp_Pnt(), TopoDS_Edge(), square, u, v, hit));

  // A line through a cylinder's side crosses it twice: the crossing nearer to the point wins.
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape();
  TopoDS_Face side;
  // The solid also has two flat caps; the surface type picks out the curved side.
  for (TopExp_Explorer faces(cylinder, TopAbs_FACE); faces.More(); faces.Next())
    if (getFaceSurfaceType(TopoDS::Face(faces.Current())) == GeomAbs_Cylinder) side = TopoDS::Face(faces.Current());
  const gp_Pnt from(-5, 0, 1);
  ASSERT_TRUE(rayFaceHit(from, lineEdge(from, gp_Dir(1, 0, 0)), side, u, v, hit));
  EXPECT_TRUE(hit.IsEqual(gp_Pnt(-1, 0, 1), 1e-9));
  // The direction points away from the cylinder, yet x = 1 (distance 4) is chosen over x = -1
  // (distance 6): closeness to the point counts, not the sense of the line.
  const gp_Pnt behind(5, 0, 1);
  ASSERT_TRUE(rayFaceHit(behind, lineEdge(behind, gp_Dir(1, 0, 0)), side, u, v, hit));
  EXPECT_TRUE(hit.IsEqual(gp_Pnt(1, 0, 1), 1e-9));
}

// A discrete face folded like a roof is crossed twice by a horizontal line: the crossing nearer to
// the point wins, with the face's (u, v) there; a bounded edge stops short of the second crossing.
TEST(DistanceFunctions, LineCrossingsOfDiscreteFaces) {
  // The ridge is at x = 3 with height 2, so a line at height 1.5 meets the roof at x = 2.5 and x =
  // 3.5.
  const auto roof = [](double x, double) { return 2.0 - std::abs(x - 3.0); };
  const TopoDS_Face face = discreteHeightField(6, roof);
  double u = 0, v = 0;
  gp_Pnt hit;
  const gp_Pnt from(-1, 2.5, 1.5);
  ASSERT_TRUE(rayFaceHit(from, lineEdge(from, gp_Dir(1, 0, 0)), face, u, v, hit));
  EXPECT_TRUE(hit.IsEqual(gp_Pnt(2.5, 2.5, 1.5), 1e-9));
  EXPECT_NEAR(u, 2.5, 1e-9);
  EXPECT_NEAR(v, 2.5, 1e-9);
  const gp_Pnt behind(9, 2.5, 1.5);
  ASSERT_TRUE(rayFaceHit(behind, lineEdge(behind, gp_Dir(1, 0, 0)), face, u, v, hit));
  EXPECT_TRUE(hit.IsEqual(gp_Pnt(3.5, 2.5, 1.5), 1e-9));
  // The crossing at x = 2.5 is nearer to the point but lies before the edge's start at x = 3, so
  // it must not count.
  const TopoDS_Edge shortEdge = BRepBuilderAPI_MakeEdge(gp_Pnt(3, 2.5, 1.5), gp_Pnt(9, 2.5, 1.5)).Edge();
  ASSERT_TRUE(rayFaceHit(from, shortEdge, face, u, v, hit));
  EXPECT_TRUE(hit.IsEqual(gp_Pnt(3.5, 2.5, 1.5), 1e-9)) << "only the crossing on the edge";
  EXPECT_FALSE(rayFaceHit(from, lineEdge(gp_Pnt(0, 2.5, 2.5), gp_Dir(1, 0, 0)), face, u, v, hit)) << "above the ridge";
  EXPECT_FALSE(rayFaceHit(from, lineEdge(gp_Pnt(0, 7, 1.5), gp_Dir(1, 0, 0)), face, u, v, hit)) << "beside the face";

  // The distance from a point to a shape with a discrete face and a free edge: the nearer one.
  BRep_Builder builder;
  TopoDS_Compound both;
  builder.MakeCompound(both);
  builder.Add(both, face);
  builder.Add(both, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 10, 0), gp_Pnt(6, 10, 0)).Edge());
  // Straight above the ridge the distance is 4 - 2 = 2, and the edge at y = 10 is farther off. For
  // the next point that edge is the nearer part, 1 away in y.
  EXPECT_NEAR(distanceToShapeFromPoint(both, gp_Pnt(3, 2, 4)), 2.0, 1e-9);
  EXPECT_NEAR(distanceToShapeFromPoint(both, gp_Pnt(3, 11, 0)), 1.0, 1e-9);
  // The perpendicular onto the slope would land outside the face, so the border counts: 2 in x and
  // 1.5 in z give 2.5.
  EXPECT_NEAR(distanceToShapeFromPoint(face, gp_Pnt(-2, 3, 0.5)), 2.5, 1e-9) << "to the border at (0, 3, -1)";
}

TEST(DistanceFunctions, LineNearestToEdges) {
  const TopoDS_Edge edge = ShapeUtils::createEdge(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0));
  Extrema_POnCurv nearest;
  // A vertical line passing the edge at height 0.5 above x = 1.
  const gp_Pnt from(1, 0.5, 3);
  // The flag before the output asks for contact: with false the nearest point is reported despite
  // the gap of 0.5, with true the same line is a miss.
  ASSERT_TRUE(lineEdgeNearest(from, lineEdge(from, gp_Dir(0, 0, 1)), edge, false, nearest));
  EXPECT_TRUE(nearest.Value().IsEqual(gp_Pnt(1, 0, 0), 1e-12));
  EXPECT_NEAR(nearest.Parameter(), 1.0, 1e-12);
  EXPECT_FALSE(lineEdgeNearest(from, lineEdge(from, gp_Dir(0, 0, 1)), edge, true, nearest)) << "misses by 0.5";
  const gp_Pnt touching(1, 0, 3);
  EXPECT_TRUE(lineEdgeNearest(touching, lineEdge(touching, gp_Dir(0, 0, 1)), edge, true, nearest));
  // Parallel lines have no single nearest point, so there is nothing to report.
  EXPECT_FALSE(lineEdgeNearest(from, lineEdge(from, gp_Dir(1, 0, 0)), edge, false, nearest)) << "parallel";
  EXPECT_FALSE(lineEdgeNearest(from, TopoDS_Edge(), edge, false, nearest));
}

TEST(DistanceFunctions, ShapeDistances) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  ShapeDistanceResult result;
  // The foot point lies inside the top face, 3 - 1 = 2 below the vertex, so the support is that
  // face and not an edge or corner.
  ASSERT_TRUE(shapeDistance(BRepBuilderAPI_MakeVertex(gp_Pnt(0.5, 0.5, 3)).Vertex(), box, result));
  EXPECT_NEAR(result.distance, 2.0, 1e-12);
  EXPECT_TRUE(result.pointOnShape2.IsEqual(gp_Pnt(0.5, 0.5, 1), 1e-12));
  EXPECT_EQ(result.supportType2, BRepExtrema_IsInFace);
  EXPECT_EQ(result.supportOnShape2.ShapeType(), TopAbs_FACE);
  // A failed call overwrites the distance with 2e100, so the 2.0 from before cannot be mistaken
  // for its result.
  EXPECT_FALSE(shapeDistance(TopoDS_Shape(), box, result));
  EXPECT_EQ(result.distance, 2e100);
  EXPECT_EQ(distanceToShapeFromPoint(box, gp_Pnt(1, 0.3, 0.2)), 0.0) << "a point on the shape";

  // A discrete face is measured on its triangles and is itself the support.
  const TopoDS_Face bumpy = discreteHeightField(4, bumpyHeight);
  // The point is 1e-3 above its triangle along z. As the triangle is sloped, the perpendicular
  // distance must come out smaller.
  const double z = gridTriangleHeight(2.4, 1.3, bumpyHeight);
  ASSERT_TRUE(shapeDistance(BRepBuilderAPI_MakeVertex(gp_Pnt(2.4, 1.3, z + 1e-3)).Vertex(), bumpy, result));
  EXPECT_NEAR(result.distance, distanceToShapeFromPoint(bumpy, gp_Pnt(2.4, 1.3, z + 1e-3)), 1e-9);
  EXPECT_LT(result.distance, 1e-3);
  EXPECT_TRUE(result.supportOnShape2.IsSame(bumpy));
  EXPECT_EQ(result.supportType2, BRepExtrema_IsInFace);
  // With the discrete face as first argument, its support moves to side 1. The edge lies at z = 5
  // throughout, and measuring again from its reported point confirms the distance by a second
  // route.
  ASSERT_TRUE(shapeDistance(bumpy, BRepBuilderAPI_MakeEdge(gp_Pnt(-1, -1, 5), gp_Pnt(5, 5, 5)).Edge(), result));
  EXPECT_TRUE(result.supportOnShape1.IsSame(bumpy));
  EXPECT_NEAR(result.pointOnShape2.Z(), 5.0, 1e-9);
  EXPECT_NEAR(result.distance, distanceToShapeFromPoint(bumpy, result.pointOnShape2), 1e-7);
}

TEST(DistanceFunctions, PointToSegmentAndTriangle) {
  const gp_Pnt a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
  struct Case {
    const char* name;
    gp_Pnt p, a, b, c;
    double squared;
  };
  // The point (2, 2) is the square root of 2 from the line x + y = 2, and (3, -1) is one step in x
  // and in y from B, so both squares are 2. The last three triangles have no area; there the
  // distance has to come from a side.
  for (const Case& k :
       {Case{"above the inside", gp_Pnt(0.5, 0.5, 3), a, b, c, 9.0},
        Case{"beyond side BC", gp_Pnt(2, 2, 0), a, b, c, 2.0}, Case{"beyond corner B", gp_Pnt(3, -1, 0), a, b, c, 2.0},
        Case{"A = B: segment AC", gp_Pnt(1, 1, 0), a, a, c, 1.0},
        Case{"A = C: segment AB", gp_Pnt(1, 1, 0), a, b, a, 1.0},
        Case{"three points on a line", gp_Pnt(1, 1, 0), a, b, gp_Pnt(4, 0, 0), 1.0}})
    EXPECT_NEAR(pointTriangleSquaredDistance(k.p, k.a, k.b, k.c), k.squared, 1e-12) << k.name;
  EXPECT_NEAR(pointTriangleDistance(gp_Pnt(0.5, 0.5, 3), a, b, c), 3.0, 1e-12);
  EXPECT_NEAR(pointSegmentSquaredDistance(gp_Pnt(5, 1, 0), a, b), 10.0, 1e-12);
  // Measured to the segment's far end, the square would be about 5e-7 less than 26, which the
  // tolerance of 1e-12 would reject.
  EXPECT_NEAR(pointSegmentSquaredDistance(gp_Pnt(5, 1, 0), a, gp_Pnt(5e-8, 0, 0)), 26.0, 1e-12)
      << "a short segment is A";
}

TEST(SegmentCrossing, PlateAboveAProbeFace) {
  const TopoDS_Shape plate = horizontalRectangle(-5, 5, -5, 5, 2);
  const TopoDS_Shape probe = horizontalRectangle(-1, 1, -1, 1, 0);
  // Triangulating first gives the checks below something to observe. The plate is 2 away, so a
  // height of 3 crosses it and 1.5 falls short. That miss strips the triangulation, so the check
  // for a kept one has to come before it.
  ensureTriangulation(probe, false, 0.01, 0.5);
  EXPECT_TRUE(segmentCrossesShape(plate, probe, gp_Dir(0, 0, 1), 3));
  EXPECT_TRUE(hasTriangulation(TopoDS::Face(probe))) << "kept after a crossing";
  EXPECT_FALSE(segmentCrossesShape(plate, probe, gp_Dir(0, 0, 1), 1.5));
  EXPECT_FALSE(hasTriangulation(TopoDS::Face(probe))) << "removed after no crossing";
  EXPECT_FALSE(segmentCrossesShape(plate, probe, gp_Dir(0, 0, 1), -4)) << "the height lies behind";
  // The box starts 1 above the plate and the height is 0, yet a crossing is expected: 0 does not
  // stand for a segment without length.
  EXPECT_TRUE(segmentCrossesShape(plate, BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, 3), 1, 1, 1).Shape(), gp_Dir(0, 0, -1), 0));
  // Without faces there is nothing to probe from.
  EXPECT_FALSE(
      segmentCrossesShape(plate, ShapeUtils::createEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)), gp_Dir(0, 0, 1), 3));
  EXPECT_FALSE(segmentCrossesShape(plate, TopoDS_Shape(), gp_Dir(0, 0, 1), 3));
  EXPECT_FALSE(segmentCrossesShape(TopoDS_Shape(), probe, gp_Dir(0, 0, 1), 3));
}

// A probe of ten faces whose segments all miss the target: no crossing.
TEST(SegmentCrossing, MissesOnEveryFace) {
  BRepBuilderAPI_MakePolygon octagon;
  for (int i = 0; i < 8; ++i) octagon.Add(gp_Pnt(std::cos(i * M_PI / 4), std::sin(i * M_PI / 4), 0));
  octagon.Close();
  const TopoDS_Shape prism =
      BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(octagon.Wire()).Face(), gp_Vec(0, 0, 1)).Shape();
  const TopoDS_Shape farPlate = horizontalRectangle(10, 20, 10, 20, 5);
  // Eight sides and two caps make the ten faces. The segments run along z within radius 1 and
  // cannot reach a plate that begins at x = 10; the second plate shows that the same probe does
  // find a crossing when one exists.
  EXPECT_FALSE(segmentCrossesShape(farPlate, prism, gp_Dir(0, 0, 1), 10));
  EXPECT_TRUE(segmentCrossesShape(horizontalRectangle(-2, 2, -2, 2, 5), prism, gp_Dir(0, 0, 1), 10));
}

}  // namespace distance_functions_test
}  // namespace qvx::test
