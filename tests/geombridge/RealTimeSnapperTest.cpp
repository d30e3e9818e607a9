/*
 * Checks how a snapper picks a point on an object for a given view line: a face crossing, or a
 * vertex or edge close to the line. A view is set first with setView, then snapOf() runs the query
 * and gathers code, depth and point in a Snap. Later tests cover triangulated faces, bare wires,
 * missing objects and equal answers with and without threads. The last one checks a separate query
 * that collects the points where the edges of a box cross an object's faces.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/Points.h"
#include "geombridge/RealTimeSnapper.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Lin.hxx>

#include <gtest/gtest.h>

namespace qvx::test {
namespace real_time_snapper_test {

struct Snap {
  int code = 0;
  double depth = 0;
  gp_Pnt point;
};

// The coordinates start at zero because a snap that finds nothing may leave them unwritten, as the
// test with a null object shows.
Snap snapOf(WRealTimeSnapper& snapper, WObject_Export* object) {
  Snap result;
  double x = 0, y = 0, z = 0;
  result.code = snapper.snap(object, result.depth, x, y, z);
  result.point.SetCoord(x, y, z);
  return result;
}

HeldShape unitCube() { return HeldShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape()); }

TEST(RealTimeSnapper, FaceCrossingUnlessAVertexOrEdgeLiesNearTheViewLine) {
  HeldShape cube = unitCube();
  WRealTimeSnapper snapper;
  EXPECT_EQ(snapper.isConfigured(), 0);
  EXPECT_TRUE(snapper.setView(0.5, 0.5, 5, 0, 0, -1, 0.1, 0.1, 1.0)) << "no depth scaling";
  EXPECT_EQ(snapper.isConfigured(), 1);
  Snap found = snapOf(snapper, &cube);
  EXPECT_EQ(found.code, snap_code::Face);
  EXPECT_TRUE(found.point.IsEqual(gp_Pnt(0.5, 0.5, 1), 1e-9));
  EXPECT_NEAR(found.depth, 4.0, 1e-9);

  // A slanted view line crossing the top face 0.05 from its corner: the corner.
  const gp_Dir slant(-0.1, 0, -1);
  // The face point (0.03, 0.04, 1) is 0.05 from the corner (0, 0, 1), within the 0.1 given to
  // setView. The eye sits 4 units before it along the line.
  const gp_Pnt eye = gp_Pnt(0.03, 0.04, 1).Translated(-4.0 * gp_Vec(slant));
  snapper.setView(eye.X(), eye.Y(), eye.Z(), slant.X(), slant.Y(), slant.Z(), 0.1, 0.1, 1.0);
  found = snapOf(snapper, &cube);
  EXPECT_EQ(found.code, snap_code::Vertex);
  EXPECT_TRUE(found.point.IsEqual(gp_Pnt(0, 0, 1), 1e-12));
  const gp_Lin line(eye, slant);
  // Depth is measured along the view line to the foot of the perpendicular from the corner, about
  // 4.003 here, not straight from the eye to the corner.
  EXPECT_NEAR(found.depth,
              eye.Distance(line.Location().Translated(gp_Vec(slant) * gp_Vec(eye, gp_Pnt(0, 0, 1)).Dot(gp_Vec(slant)))),
              1e-9);

  // A line beside the cube: no radius limit; with depth scaling the farther of two equally near
  // edges looks nearer.
  EXPECT_FALSE(snapper.setView(3, 0.5, 5, 0, 0, -1, 0.1, 1.0, 1.0));
  // The factor equals 0.1 / (1.0 - 0.1). Equal values, as in the first view, would make that
  // divisor zero, and setView then reports no scaling.
  EXPECT_NEAR(snapper.getDepthFactor(), 0.1 / 0.9, 1e-15);
  found = snapOf(snapper, &cube);
  EXPECT_EQ(found.code, snap_code::Edge);
  // The edges at z = 1 and z = 0 are both 2 away from the line, while the corners are about 2.06
  // away. Scaling decides for the lower edge, at depth 5.
  EXPECT_TRUE(found.point.IsEqual(gp_Pnt(1, 0.5, 0), 1e-9));
  EXPECT_NEAR(found.depth, 5.0, 1e-9);
}

TEST(RealTimeSnapper, DiscreteFacesAreCrossedOnTheirTriangles) {
  HeldShape sheet(discreteHeightField(6, bumpyHeight));
  WRealTimeSnapper snapper;
  const gp_Dir slant(0.1, 0.05, -1);
  const gp_Pnt target(2.6, 3.3, gridTriangleHeight(2.6, 3.3, bumpyHeight));
  // Stepping back 6 units from a point on a triangle makes both the expected crossing and its
  // depth known beforehand.
  const gp_Pnt eye = target.Translated(-6.0 * gp_Vec(slant));
  snapper.setView(eye.X(), eye.Y(), eye.Z(), slant.X(), slant.Y(), slant.Z(), 0.01, 0.01, 1.0);
  const Snap found = snapOf(snapper, &sheet);
  EXPECT_EQ(found.code, snap_code::Face);
  EXPECT_TRUE(found.point.IsEqual(target, 1e-9));
  EXPECT_NEAR(found.depth, eye.Distance(target), 1e-9);
}

TEST(RealTimeSnapper, WiresAndMissingObjects) {
  WRealTimeSnapper snapper;
  double depth = 0, x = 7, y = 7, z = 7;
  EXPECT_EQ(snapper.snap(nullptr, depth, x, y, z), snap_code::Nothing);
  // Finding nothing sets the depth to 2e100 but leaves the coordinates alone, so callers must
  // check the code before using the point.
  EXPECT_EQ(depth, 2e100);
  EXPECT_EQ(x, 7.0);
  // The braces matter: with parentheses this line would declare a function instead of an object.
  HeldShape empty{TopoDS_Shape()};
  EXPECT_EQ(snapper.snap(&empty, depth, x, y, z), snap_code::Nothing);

  HeldShape wire(BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 4, 0)).Wire());
  // Beyond the corner the edges come no nearer than the corner itself.
  snapper.setView(4.02, -0.01, 10, 0, 0, -1, 0.1, 0.1, 1.0);
  Snap found = snapOf(snapper, &wire);
  // The corner is about 0.022 from the line, and the nearest point of both edges is that same
  // corner. The tie goes to the vertex.
  EXPECT_EQ(found.code, snap_code::Vertex);
  EXPECT_TRUE(found.point.IsEqual(gp_Pnt(4, 0, 0), 1e-12));
  // Without a face crossed the edges are searched even after a vertex was found.
  snapper.setView(3.9, 0.01, 10, 0, 0, -1, 0.1, 0.1, 1.0);
  found = snapOf(snapper, &wire);
  // The edge is 0.01 from the line and the corner about 0.1005, so the edge wins.
  EXPECT_EQ(found.code, snap_code::Edge);
  EXPECT_TRUE(found.point.IsEqual(gp_Pnt(3.9, 0, 0), 1e-9));
  EXPECT_THROW(snapper.setView(0, 0, 0, 0, 0, 0, 0.1, 0.1, 1), Standard_ConstructionError);
}

TEST(RealTimeSnapper, AnswersDoNotDependOnThreads) {
  HeldShape ball(fixtures::polyhedralBall(gp_Pnt(0, 0, 0), 10.0, 24, 48));
  WRealTimeSnapper parallel, inline_;
  inline_.setParallel(false);
  for (const gp_Pnt& eye : {gp_Pnt(0.3, 0.2, 30), gp_Pnt(12, 0.1, 3), gp_Pnt(-20, -20, 1), gp_Pnt(0, 0, 25)}) {
    // All four eyes lie outside the ball of radius 10 and look at a point slightly beside its
    // centre.
    const gp_Dir towards(gp_Vec(eye, gp_Pnt(0.01, 0.02, 0)));
    for (WRealTimeSnapper* snapper : {&parallel, &inline_})
      snapper->setView(eye.X(), eye.Y(), eye.Z(), towards.X(), towards.Y(), towards.Z(), 0.5, 40.0, 1.0);
    const Snap a = snapOf(parallel, &ball);
    const Snap b = snapOf(inline_, &ball);
    // Without this check two snappers that both found nothing would pass as equal.
    EXPECT_NE(a.code, snap_code::Nothing);
    EXPECT_EQ(a.code, b.code);
    // Depth and point are compared without tolerance, so the choice between nearly equal
    // candidates must not depend on the order in which threads finish.
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_TRUE(a.point.IsEqual(b.point, 0.0));
  }
}

TEST(RealTimeSnapper, BoxEdgesCrossingFaces) {
  HeldShape cube = unitCube();
  WRealTimeSnapper snapper;
  std::unique_ptr<WObjectContainer> crossings(snapper.findBoxEdgeCrossings(&cube, 0.2, 0.2, 0.5, 0.8, 0.8, 1.5));
  ASSERT_NE(crossings, nullptr);
  // The box spans z = 0.5 to 1.5 inside the cube's outline, so its four upright edges pierce the
  // top face at z = 1, while its level edges stay inside or above the cube.
  ASSERT_EQ(crossings->size(), 4u);
  for (std::uint64_t i = 0; i < crossings->size(); ++i)
    EXPECT_NEAR(dynamic_cast<const WAPoint&>(*crossings->get(i)).getZ(), 1.0, 1e-9);
  // The points are deleted through the container before reset() replaces the container itself.
  crossings->deleteAll();
  crossings.reset(snapper.findBoxEdgeCrossings(&cube, 3, 3, 3, 4, 4, 4));
  ASSERT_NE(crossings, nullptr);
  // An object that is not touched gives an empty container, whereas a null object gives a null
  // pointer.
  EXPECT_TRUE(crossings->isEmpty());
  EXPECT_EQ(snapper.findBoxEdgeCrossings(nullptr, 0, 0, 0, 1, 1, 1), nullptr);
  EXPECT_THROW(snapper.findBoxEdgeCrossings(&cube, 0, 0, 0, 1, 1, 0), Standard_Failure) << "a flat box";

  // The four vertical box edges cross a bumpy discrete face at the height of its triangles.
  HeldShape sheet(discreteHeightField(6, bumpyHeight));
  crossings.reset(snapper.findBoxEdgeCrossings(&sheet, 1.3, 2.2, -3, 4.1, 3.7, 3));
  ASSERT_NE(crossings, nullptr);
  ASSERT_EQ(crossings->size(), 4u);
  for (std::uint64_t i = 0; i < crossings->size(); ++i) {
    const auto& point = dynamic_cast<const WAPoint&>(*crossings->get(i));
    // Each point is checked at its own x and y, so the test does not rely on the order of the
    // crossings.
    EXPECT_NEAR(point.getZ(), gridTriangleHeight(point.getX(), point.getY(), bumpyHeight), 1e-9);
  }
  crossings->deleteAll();
}

}  // namespace real_time_snapper_test
}  // namespace qvx::test
