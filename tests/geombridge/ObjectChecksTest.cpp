/*
 * Exercises the checks that ask whether a point lies on a face, whether a shape or loop is sound,
 * whether one shape contains a point of another, and where a ray or line first meets a shape. Each
 * test builds its own shapes, so tests share no state and can run in any order. Exact shapes come
 * from the kernel's makers or the library's factories, triangulated ones from the shared fixtures.
 * Expected values mostly come in pairs that differ in one respect, which shows what decides the
 * answer.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/ImporterException.h"
#include "geombridge/ObjectChecks.h"
#include "geombridge/Polygons.h"
#include "geombridge/PrimitiveSolids.h"
#include "geombridge/SubObjects.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qvx::test {
namespace object_checks_test {

std::unique_ptr<WGenericShape> box(gp_Pnt corner, double size) {
  // The unique_ptr takes over the raw pointer the factory returns, so the test has nothing to
  // delete.
  return std::unique_ptr<WGenericShape>(
      createWGenericShapeFromShape(BRepPrimAPI_MakeBox(corner, size, size, size).Shape()));
}

// A unit square in z = 0 carrying a triangulation of one triangle over the nodes given.
TopoDS_Face squareWithTriangle(int a, int b, int c) {
  // Node numbers start at 1: (1, 2, 3) is a real triangle, while (1, 1, 2) uses a node twice and
  // has no area.
  return squareWithTriangulation({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0)}, {{a, b, c}});
}

TEST(ObjectChecks, PointOnFaceLooksAtTheSurfaceWithinTwiceTheTolerance) {
  std::unique_ptr<WGenericShape> sheet(
      createWGenericShapeFromShape(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face()));
  ASSERT_TRUE(sheet);
  // With a face tolerance of 1e-7 the limit is 2e-7, so a height of 1e-9 passes and 3e-7 does not.
  EXPECT_TRUE(sheet->isPointOnFace(gp_Pnt(0.5, 0.5, 1e-9)));
  EXPECT_FALSE(sheet->isPointOnFace(gp_Pnt(0.5, 0.5, 3e-7)));
  EXPECT_TRUE(sheet->isPointOnFace(gp_Pnt(50, -70, 0)));  // far outside the edges, on the plane
  EXPECT_FALSE(WGenericShape().isPointOnFace(gp_Pnt(0, 0, 0)));
}

// Steep folds, on which the kernel's projection loses its way.
double foldedHeight(double x, double y) { return 5.0 * std::sin(2.9 * x) * std::cos(2.3 * y) + 0.3 * x * y; }

TEST(ObjectChecks, PointOnDiscreteFaceLiesOnItsTriangles) {
  const TopoDS_Face face = discreteHeightField(8, foldedHeight);
  std::unique_ptr<WGenericShape> sheet(createWGenericShapeFromShape(face));
  ASSERT_TRUE(sheet);
  // Points spread over the triangles are on the face, points just above them are not.
  for (double x = 0.05; x < 8.0; x += 0.37) {
    for (double y = 0.05; y < 8.0; y += 0.41) {
      // The height is that of the flat grid triangle, not of foldedHeight itself, since the two
      // differ between the grid nodes.
      const gp_Pnt onTriangle(x, y, gridTriangleHeight(x, y, foldedHeight));
      EXPECT_TRUE(sheet->isPointOnFace(onTriangle)) << x << " " << y;
      // The lift is vertical, so the distance to a steep triangle is smaller: at a slope of 20 it
      // is about 5e-5. The lift has to be far larger than the tolerance for that reason.
      EXPECT_FALSE(sheet->isPointOnFace(onTriangle.Translated(gp_Vec(0, 0, 1e-3)))) << x << " " << y;
    }
  }
  // The surface goes on around the real triangles as filler, which is no part of the face.
  EXPECT_FALSE(sheet->isPointOnFace(BRep_Tool::Surface(face)->Value(-0.05, 3.2)));
}

TEST(ObjectChecks, ShapeAndLoopSoundness) {
  std::unique_ptr<WBox> solid(
      createWBoxFromParameters(WPoint(0, 0, 0), WUnitVector(0, 0, 1), WUnitVector(1, 0, 0), 1, 2, 3));
  EXPECT_TRUE(isShapeObjectValid(solid.get()));
  std::unique_ptr<WPolygon> polygon = createWPolygonFromPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_TRUE(isShapeObjectValid(polygon.get()));
  EXPECT_TRUE(isLoopObjectValid(solid->getFace(0)->getLoop(0)));
  EXPECT_FALSE(isLoopObjectValid(nullptr));
  EXPECT_FALSE(isShapeObjectValid(nullptr));
  WBox empty;
  EXPECT_FALSE(isShapeObjectValid(&empty));

  // Sound faces and loops, but a mesh of degenerate facets only.
  TestShape degenerate(squareWithTriangle(1, 1, 2));
  // Asserted rather than expected, because the next line reads facet 0.
  ASSERT_EQ(degenerate.getMesh()->getFacetCount(), 1u);
  EXPECT_TRUE(degenerate.getMesh()->getFacet(0)->isDegenerate());
  EXPECT_FALSE(isShapeObjectValid(&degenerate));
  TestShape sound(squareWithTriangle(1, 2, 3));
  EXPECT_TRUE(isShapeObjectValid(&sound));
}

TEST(ObjectChecks, ContainsPointOfAsksTheNextFaceWhileOnTheBoundary) {
  std::unique_ptr<WGenericShape> big = box(gp_Pnt(0, 0, 0), 2);
  std::unique_ptr<WGenericShape> inside = box(gp_Pnt(0.5, 0.5, 0.5), 1);
  // Its faces at x, y and z = 0 lie on the boundary of big and settle nothing; a face at 1 runs
  // inside big and gives the answer.
  std::unique_ptr<WGenericShape> corner = box(gp_Pnt(0, 0, 0), 1);  // first face lies on big's boundary
  std::unique_ptr<WGenericShape> far = box(gp_Pnt(5, 5, 5), 1);
  std::unique_ptr<WGenericShape> touching = box(gp_Pnt(2, 0, 0), 1);  // shares a face, lies outside
  EXPECT_TRUE(big->containsPointOf(*inside));
  EXPECT_TRUE(big->containsPointOf(*corner));
  EXPECT_FALSE(big->containsPointOf(*far));
  EXPECT_FALSE(big->containsPointOf(*touching));
  // Containment is not symmetric: the faces of big lie at 0 and 2, outside the span 0.5 to 1.5.
  EXPECT_FALSE(inside->containsPointOf(*big));
  EXPECT_FALSE(big->containsPointOf(WGenericShape()));
}

TEST(ObjectChecks, RayHitsAheadLineHitsAtTheSmallestParameter) {
  IntCurvesFace_ShapeIntersector intersector;
  intersector.Load(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), 1e-7);
  gp_Pnt hit(9, 9, 9);
  // From the centre along x the box is met at parameters -0.5 (x = 0) and 0.5 (x = 1). The ray
  // drops the negative one, the line takes the smallest.
  ASSERT_TRUE(nearestRayHit(intersector, gp_Pnt(0.5, 0.5, 0.5), gp_Dir(1, 0, 0), hit));
  EXPECT_NEAR(hit.X(), 1.0, 1e-9);
  ASSERT_TRUE(nearestLineHit(intersector, gp_Pnt(0.5, 0.5, 0.5), gp_Dir(1, 0, 0), hit));
  EXPECT_NEAR(hit.X(), 0.0, 1e-9);
  // Set to a value no hit can produce, to show that a failed search leaves the output point
  // untouched.
  hit.SetCoord(9, 9, 9);
  EXPECT_FALSE(nearestRayHit(intersector, gp_Pnt(2, 0.5, 0.5), gp_Dir(1, 0, 0), hit));
  EXPECT_EQ(hit.X(), 9.0);
  EXPECT_FALSE(nearestLineHit(intersector, gp_Pnt(5, 5, 5), gp_Dir(0, 0, 1), hit));
}

TEST(ImporterException, CarriesCodeAndMessageThroughCopies) {
  try {
    throw ImporterException(7, "The surface cannot be oriented.");
  } catch (const std::exception& error) {
    // Caught by its base class, so the cast also proves that the exception derives from
    // std::exception.
    const auto* importer = dynamic_cast<const ImporterException*>(&error);
    ASSERT_NE(importer, nullptr);
    const ImporterException copy = *importer;
    EXPECT_EQ(copy.getErrorCode(), 7);
    EXPECT_STREQ(copy.what(), "The surface cannot be oriented.");
  }
}

}  // namespace object_checks_test
}  // namespace qvx::test
