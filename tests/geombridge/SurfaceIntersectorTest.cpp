/*
 * Intersects flat four-sided faces whose common line is known beforehand and checks the curves
 * that come back. The quad helper builds the faces, intersect runs on a pair of them, and curvesOf
 * reduces the results to a count, a total length and a list of end points. Results stay in the
 * intersector between calls to intersect, so the count after a second call covers both runs.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/PolyCurve.h"
#include "geombridge/SurfaceIntersector.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qvx::test {
namespace surface_intersector_test {

// The corners must lie in one plane and run in order around the face: the polygon is closed from d
// back to a, and the face is built with the planar-only option.
std::unique_ptr<WGenericShape> quad(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& d) {
  return shapeObject(BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(a, b, c, d, true).Wire(), true).Face());
}

// The curves of the intersector: each non-null, with their total length and end points.
struct Curves {
  std::size_t count = 0;
  double length = 0.0;
  std::vector<gp_Pnt> ends;
};

Curves curvesOf(const SurfaceIntersector& intersector) {
  Curves curves;
  curves.count = intersector.getResultCount();
  for (std::uint64_t i = 0; i < intersector.getResultCount(); ++i) {
    std::unique_ptr<WPolyCurve> curve(intersector.getResult(i));
    EXPECT_NE(curve, nullptr) << i;
    if (!curve) continue;
    curves.length += curve->getLength();
    double x = 0, y = 0, z = 0;
    curve->getStartPoint(x, y, z);
    curves.ends.emplace_back(x, y, z);
    curve->getEndPoint(x, y, z);
    curves.ends.emplace_back(x, y, z);
  }
  return curves;
}

TEST(SurfaceIntersector, CrossingFacesMeetAlongTheirSharedEdges) {
  auto flat = quad(gp_Pnt(-1, -1, 0), gp_Pnt(1, -1, 0), gp_Pnt(1, 1, 0), gp_Pnt(-1, 1, 0));
  auto upright = quad(gp_Pnt(0, -1, -1), gp_Pnt(0, 1, -1), gp_Pnt(0, 1, 1), gp_Pnt(0, -1, 1));
  SurfaceIntersector intersector;
  ASSERT_TRUE(intersector.intersect(flat.get(), upright.get()));
  EXPECT_EQ(intersector.getResult(intersector.getResultCount()), nullptr);
  const Curves curves = curvesOf(intersector);
  ASSERT_GE(curves.count, 1u);
  // The common line runs from y = -1 to y = 1, hence 2. The sum is compared because the line may
  // arrive in several pieces.
  EXPECT_NEAR(curves.length, 2.0, 1e-6);
  for (const gp_Pnt& end : curves.ends) {
    EXPECT_NEAR(end.X(), 0.0, 1e-6);
    EXPECT_NEAR(end.Z(), 0.0, 1e-6);
    EXPECT_LE(std::abs(end.Y()), 1.0 + 1e-6);
  }
}

TEST(SurfaceIntersector, TouchingAndApartObjects) {
  auto floor = quad(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0));
  auto wall = quad(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 1, 1), gp_Pnt(1, 0, 1));
  auto away = quad(gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0), gp_Pnt(6, 1, 0), gp_Pnt(5, 1, 0));
  SurfaceIntersector intersector;
  ASSERT_TRUE(intersector.intersect(floor.get(), wall.get()));
  Curves curves = curvesOf(intersector);
  ASSERT_EQ(curves.count, 1u) << "the edge both had";
  EXPECT_NEAR(curves.length, 1.0, 1e-6);
  // A second call runs afresh and appends.
  ASSERT_TRUE(intersector.intersect(floor.get(), away.get()));
  // Still the one curve of the first call: these quads lie 4 apart in x, so the second run adds
  // none.
  EXPECT_EQ(intersector.getResultCount(), 1u) << "nothing shared";
}

}  // namespace surface_intersector_test
}  // namespace qvx::test
