/*
 * Exercises the building of a level surface from plan points and their heights. Points and heights
 * go into a generator, a boundary polygon is optional, and the result is probed by bounding box,
 * area, or the height a vertical ray meets. Equal heights with a boundary take a flat route, while
 * other heights go through a plan triangulation kept in the generator's point set and used again
 * when only the heights change. Heights pair with points by order of adding, so both lists must
 * have the same length before a surface is asked for. Clipping and the column are checked against
 * areas and volumes worked out by hand.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"
#include "geombridge/HeightFieldToNurbs.h"
#include "geombridge/HeightLevelGenerator.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace qvx::test {
namespace height_level_generator_test {

// Corners run counterclockwise seen from above, all at z = 0, so the outline carries no height of
// its own.
std::unique_ptr<WPolygon> rectangle(double x0, double y0, double x1, double y1) {
  return StructureFactory::createPolygon({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
}

// The extents start at zero because the shape writes them through reference arguments; a call that
// wrote nothing would leave a zero box, not random values.
struct Box {
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  explicit Box(const WBaseShape& object) { object.getBoundingBox(xmin, ymin, zmin, xmax, ymax, zmax); }
};

TEST(HeightLevelGenerator, EqualHeightsGiveAFlatLevelAroundTheBoundary) {
  HeightLevelGenerator generator;
  const auto boundary = rectangle(0, 0, 10, 20);
  ASSERT_TRUE(generator.setBoundary(boundary.get()));
  // The last height differs by 5e-8, which must still count as equal: one face is expected, not a
  // set of triangles.
  const double heights[] = {3, 3, 3, 3 + 5e-8};
  const double xs[] = {1, 9, 9, 1}, ys[] = {1, 1, 19, 19};
  for (int i = 0; i < 4; ++i) generator.addPoint(xs[i], ys[i], heights[i]);
  const std::unique_ptr<WGenericShape> level(generator.generateSurface());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getFaceCount(), 1u);
  const Box box(*level);
  // The flat level reaches past the boundary by half its size on each side: a width of 10 gives -5
  // to 15, a depth of 20 gives -10 to 30.
  EXPECT_NEAR(box.xmin, -5, 1e-6);
  EXPECT_NEAR(box.ymin, -10, 1e-6);
  EXPECT_NEAR(box.xmax, 15, 1e-6);
  EXPECT_NEAR(box.ymax, 30, 1e-6);
  EXPECT_NEAR(box.zmin, 3, 1e-6);
  EXPECT_NEAR(box.zmax, 3, 1e-6);
  // The level is no longer flat beyond the magnitude limit: a surface of triangles.
  HeightLevelGenerator high;
  high.setBoundary(boundary.get());
  for (int i = 0; i < 4; ++i) high.addPoint(xs[i], ys[i], 2e6);
  const std::unique_ptr<WGenericShape> triangles(high.generateSurface());
  ASSERT_NE(triangles, nullptr);
  // A stored triangulation shows which route was taken, since four equal heights would otherwise
  // give the flat face.
  EXPECT_NE(high.getPointSet().triangulation, nullptr);
  EXPECT_NEAR(surfaceHeightAt(*triangles, 5, 5), 2e6, 1e-6);
}

TEST(HeightLevelGenerator, MismatchedOrMissingHeightsGiveNothing) {
  HeightLevelGenerator generator;
  generator.addPoint(0, 0, 1);
  generator.addPoint(1, 0, 2);
  generator.addPoint(0, 1, 3);
  // Clearing removes the heights but keeps the three points, so the two heights added next are one
  // too few.
  generator.clearHeights();
  generator.addHeight(1);
  generator.addHeight(2);
  EXPECT_EQ(generator.generateSurface(), nullptr);
  generator.clearHeights();
  EXPECT_EQ(generator.generateSurface(), nullptr);
  // All heights equal and no boundary: no flat level.
  for (int i = 0; i < 3; ++i) generator.addHeight(5);
  EXPECT_EQ(generator.generateSurface(), nullptr);
  // A height that is no number.
  generator.clearHeights();
  // Three heights match the three points, so the refusal comes from the value and not from the
  // count.
  for (const double h : {1.0, std::nan(""), 2.0}) generator.addHeight(h);
  EXPECT_EQ(generator.generateSurface(), nullptr);
  EXPECT_FALSE(generator.setBoundary(nullptr));
  const auto empty = std::make_unique<WPolygon>();
  EXPECT_FALSE(generator.setBoundary(empty.get()));
}

TEST(HeightLevelGenerator, SlopeThroughThePointsAndANewLevelOnTheSameTriangulation) {
  HeightLevelGenerator generator;
  const auto boundary = rectangle(0, 0, 10, 10);
  generator.setBoundary(boundary.get());
  const std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0),  gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0),
                                   gp_Pnt(0, 10, 0), gp_Pnt(5, 5, 0),  gp_Pnt(2, 7, 0)};
  // The heights are linear in x, so every way of joining the points into triangles gives the same
  // plane and the test does not depend on the diagonals chosen.
  for (const gp_Pnt& p : points) generator.addPoint(p.X(), p.Y(), 0.5 * p.X());
  const std::unique_ptr<WGenericShape> slope(generator.generateSurface());
  ASSERT_NE(slope, nullptr);
  for (const gp_Pnt& p : points) EXPECT_NEAR(surfaceHeightAt(*slope, p.X(), p.Y()), 0.5 * p.X(), 1e-6);
  const PointTriangulation* first = generator.getPointSet().triangulation.get();
  ASSERT_NE(first, nullptr);

  generator.clearHeights();
  // Heights must follow the order of the points: the last point (2, 7) had height 1 and now gets
  // 17.
  for (const gp_Pnt& p : points) generator.addHeight(10 + p.Y());
  const std::unique_ptr<WGenericShape> second(generator.generateSurface());
  ASSERT_NE(second, nullptr);
  // The same address means that new heights did not cause the plan to be triangulated again.
  EXPECT_EQ(generator.getPointSet().triangulation.get(), first);
  for (const gp_Pnt& p : points) EXPECT_NEAR(surfaceHeightAt(*second, p.X(), p.Y()), 10 + p.Y(), 1e-6);
}

TEST(HeightLevelGenerator, EveryPointIsANodeOfThePlanTriangulation) {
  HeightPointSet set;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {3.0, 1.0}, {1.0, 4.0}, {2.5, 2.5}}) {
    set.points.emplace_back(x, y, 0);
    set.heights.push_back(x * y);
  }
  ASSERT_TRUE(set.buildTriangulation());
  const PointTriangulation& triangulation = *set.triangulation;
  ASSERT_GT(triangulation.getTriangleCount(), 0u);
  std::vector<bool> met(set.points.size(), false);
  for (std::uint64_t i = 0; i < triangulation.getTriangleCount(); ++i) {
    gp_Pnt corners[3];
    std::uint64_t ids[3];
    ASSERT_TRUE(triangulation.getTriangleCorners(i, corners[0], corners[1], corners[2]));
    ASSERT_TRUE(triangulation.getTriangleNodeIds(i, ids[0], ids[1], ids[2]));
    // Node ids count from 0 and index the point list directly. The distance is taken in space, so
    // a corner matches only at z = 0: the triangulation holds the plan, not the heights, which for
    // (1, 4) would be 4.
    for (int k = 0; k < 3; ++k)
      if (corners[k].Distance(set.points[ids[k]]) < 1e-9) met[ids[k]] = true;
  }
  for (std::size_t i = 0; i < met.size(); ++i) EXPECT_TRUE(met[i]) << i;
  gp_Pnt a, b, c;
  // The 7 is a marker: a refused index must leave the caller's id as it was. Valid indices end at
  // count - 1.
  std::uint64_t k1 = 7, k2 = 7, k3 = 7;
  const std::uint64_t count = triangulation.getTriangleCount();
  EXPECT_FALSE(triangulation.getTriangleCorners(count, a, b, c));
  EXPECT_FALSE(triangulation.getTriangleNodeIds(count, k1, k2, k3));
  EXPECT_EQ(k1, 7u);
}

TEST(PointTriangulation, NullOrUnmeshedFaceHasNoTrianglesAndLocatedFaceGivesWorldCorners) {
  PointTriangulation empty;
  gp_Pnt a, b, c;
  std::uint64_t k1 = 0, k2 = 0, k3 = 0;
  EXPECT_EQ(empty.getTriangleCount(), 0u);
  EXPECT_FALSE(empty.getTriangleCorners(0, a, b, c));
  EXPECT_FALSE(empty.getTriangleNodeIds(0, k1, k2, k3));
  empty.baseFace = horizontalRectangle(0, 1, 0, 1, 0);
  EXPECT_EQ(empty.getTriangleCount(), 0u);

  PointTriangulation placed;
  const TopoDS_Face face = horizontalRectangle(0, 1, 0, 1, 0);
  // Mesh before moving: the moved face shares the mesh of the original and differs only in its
  // location. Corners must therefore have that location applied, or z would read 0 and not 7.
  BRepMesh_IncrementalMesh(face, 0.1);
  gp_Trsf shift;
  shift.SetTranslation(gp_Vec(100, 0, 7));
  placed.baseFace = face.Moved(TopLoc_Location(shift));
  ASSERT_GT(placed.getTriangleCount(), 0u);
  ASSERT_TRUE(placed.getTriangleCorners(0, a, b, c));
  EXPECT_NEAR(a.Z(), 7, 1e-12);
  EXPECT_GE(a.X(), 100 - 1e-12);
}

TEST(HeightLevelGenerator, ClippedLevelKeepsOnlyThePartOverTheBoundary) {
  const std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0),  gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0),
                                   gp_Pnt(0, 10, 0), gp_Pnt(5, 5, 0),  gp_Pnt(3, 7, 0)};
  HeightLevelGenerator open;
  for (const gp_Pnt& p : points) open.addPoint(p.X(), p.Y(), 0.5 * p.X());
  const std::unique_ptr<WGenericShape> whole(open.generateSurface());
  const std::unique_ptr<WGenericShape> unclipped(open.generateClippedSurface());
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(unclipped, nullptr);
  EXPECT_NEAR(unclipped->getArea(), whole->getArea(), 1e-6);

  HeightLevelGenerator bounded;
  // The points span 0 to 10 and the boundary 2 to 8, so there is surplus to cut on all four sides.
  const auto boundary = rectangle(2, 2, 8, 8);
  ASSERT_TRUE(bounded.setBoundary(boundary.get()));
  for (const gp_Pnt& p : points) bounded.addPoint(p.X(), p.Y(), 0.5 * p.X());
  // A slope of 0.5 stretches plan area by sqrt(1 + 0.25), so the 36 of the square becomes about
  // 40.25.
  const std::unique_ptr<WGenericShape> clipped(bounded.generateClippedSurface());
  ASSERT_NE(clipped, nullptr);
  const Box box(*clipped);
  EXPECT_NEAR(box.xmin, 2, 1e-5);
  EXPECT_NEAR(box.ymin, 2, 1e-5);
  EXPECT_NEAR(box.xmax, 8, 1e-5);
  EXPECT_NEAR(box.ymax, 8, 1e-5);
  // A plane of slope 0.5 over a 6 x 6 square.
  EXPECT_NEAR(clipped->getArea(), 36 * std::sqrt(1.25), 1e-6);
  EXPECT_NEAR(surfaceHeightAt(*clipped, 5, 5), 2.5, 1e-6);
  // The boundary copy stays where it was: a second clip gives the same piece.
  const std::unique_ptr<WGenericShape> again(bounded.generateClippedSurface());
  ASSERT_NE(again, nullptr);
  EXPECT_NEAR(again->getArea(), clipped->getArea(), 1e-6);
  // Without a level there is nothing to clip.
  bounded.clearHeights();
  EXPECT_EQ(bounded.generateClippedSurface(), nullptr);
}

TEST(HeightLevelGenerator, ClippedFlatLevelIsTheBoundaryAtItsHeight) {
  HeightLevelGenerator generator;
  const auto boundary = rectangle(0, 0, 4, 3);
  ASSERT_TRUE(generator.setBoundary(boundary.get()));
  // Two points cannot form a triangle, so this level can only come from the flat route.
  generator.addPoint(1, 1, 7);
  generator.addPoint(3, 2, 7);
  const std::unique_ptr<WGenericShape> clipped(generator.generateClippedSurface());
  ASSERT_NE(clipped, nullptr);
  EXPECT_NEAR(clipped->getArea(), 12, 1e-6);
  const Box box(*clipped);
  EXPECT_NEAR(box.zmin, 7, 1e-6);
  // The unclipped level would reach x = 6, half a width past the boundary; clipping brings it back
  // to 4.
  EXPECT_NEAR(box.xmax, 4, 1e-6);
}

TEST(HeightLevelGenerator, ColumnOverTheBoundary) {
  const auto boundary = rectangle(0, 0, 2, 3);
  // The two numbers are the bottom and top heights, not a start and a length: from -4 to 6 is 10
  // high, giving a volume of 60. The outline itself lies at z = 0, between them.
  const std::unique_ptr<WGenericShape> column = makeColumn(boundary->getShape(), -4, 6);
  ASSERT_NE(column, nullptr);
  EXPECT_NEAR(column->getVolume(), 2 * 3 * 10, 1e-6);
  const Box box(*column);
  EXPECT_NEAR(box.zmin, -4, 1e-6);
}

}  // namespace height_level_generator_test
}  // namespace qvx::test
