/*
 * Checks the filling of a polygon with holes in a surface's parameter plane, and the Delaunay
 * routine on its own. The helpers build two matching inputs: a polygon whose loops use local
 * indices, and a surface that holds the same points under scattered global indices. The
 * triangulation has to come back in global indices, so the two must agree on the mapping from k to
 * 100 + 2 k. Successful results are judged by their total signed area, which does not depend on
 * how the region was cut into triangles. Failures must raise a given error and leave the caller's
 * triangle list as it was.
 */
#include "geombridge/GapTriangulation.h"

#include "geombridge/ImporterException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace qvx {
namespace {

// Local points: a 4 x 4 square (0..3), a 2 x 2 hole (4..7) and a small island inside the hole (8..10).
const std::vector<gp_Pnt2d> NestedPoints{gp_Pnt2d(0, 0),     gp_Pnt2d(4, 0),     gp_Pnt2d(4, 4),  gp_Pnt2d(0, 4),
                                         gp_Pnt2d(1, 1),     gp_Pnt2d(3, 1),     gp_Pnt2d(3, 3),  gp_Pnt2d(1, 3),
                                         gp_Pnt2d(1.5, 1.5), gp_Pnt2d(2.5, 1.5), gp_Pnt2d(2, 2.5)};

// The surface's nodes hold the local points at global index 100 + 2 k (odd nodes are elsewhere).
SurfacePoints surfaceFor(const std::vector<gp_Pnt2d>& localPoints) {
  SurfacePoints surface;
  // The filler (-50, -50) lies far outside the polygons, so a triangle naming a wrong node spoils
  // the area. For eight points there are 116 nodes, of which 100, 102 and so on up to 114 are
  // used.
  surface.uvPoints.assign(100 + 2 * localPoints.size(), gp_Pnt2d(-50, -50));
  surface.points.assign(surface.uvPoints.size(), gp_Pnt());
  for (std::size_t k = 0; k < localPoints.size(); ++k) surface.uvPoints[100 + 2 * k] = localPoints[k];
  return surface;
}

// Each loop lists indices into points and repeats its first index at the end. The mapping starts
// empty and gets one entry per point, matching surfaceFor.
GapPolygon polygonOf(std::vector<std::vector<std::uint64_t>> loops, std::vector<gp_Pnt2d> points) {
  GapPolygon polygon{std::move(loops), std::move(points), {}};
  for (std::size_t k = 0; k < polygon.localPoints.size(); ++k)
    polygon.localToGlobal.push_back(static_cast<std::int32_t>(100 + 2 * k));
  return polygon;
}

// Half the cross product of two sides, positive for counter-clockwise corners: (0, 0), (4, 0), (4,
// 4) gives 0.5 x (4 x 4 - 4 x 0) = 8.
double signedArea(const SurfacePoints& surface, const Triangle& triangle) {
  const gp_Pnt2d& a = surface.uvPoints[static_cast<std::size_t>(triangle[0])];
  const gp_Pnt2d& b = surface.uvPoints[static_cast<std::size_t>(triangle[1])];
  const gp_Pnt2d& c = surface.uvPoints[static_cast<std::size_t>(triangle[2])];
  return 0.5 * ((b.X() - a.X()) * (c.Y() - a.Y()) - (c.X() - a.X()) * (b.Y() - a.Y()));
}

void expectEmbeddingError(const GapPolygon& polygon, const SurfacePoints& surface, const std::string& text) {
  // Starts with one triangle so that the last check can tell an untouched list from one that was
  // cleared or extended.
  std::vector<Triangle> triangles{Triangle{{1, 2, 3}}};
  try {
    triangulateGapPolygon(polygon, surface, triangles);
    FAIL() << "no exception, expected: " << text;
  } catch (const ImporterException& error) {
    EXPECT_EQ(5, error.getErrorCode());
    EXPECT_EQ(text, error.what());
  }
  EXPECT_EQ(1U, triangles.size()) << "nothing is appended on failure";
}

TEST(TriangulateGapPolygon, RingBetweenTwoLoopsNamesOnlyThePolygonsNodes) {
  const GapPolygon polygon = polygonOf({{0, 1, 2, 3, 0}, {4, 5, 6, 7, 4}},
                                       std::vector<gp_Pnt2d>(NestedPoints.begin(), NestedPoints.begin() + 8));
  const SurfacePoints surface = surfaceFor(polygon.localPoints);
  std::vector<Triangle> triangles{Triangle{{1, 2, 3}}};
  triangulateGapPolygon(polygon, surface, triangles);

  // A region with eight corners and one hole takes 8 + 2 x 1 - 2 = 8 triangles when no point is
  // added.
  ASSERT_EQ(9U, triangles.size());  // the existing triangle and the eight of the ring
  EXPECT_EQ((Triangle{{1, 2, 3}}), triangles[0]);
  double area = 0.0;
  std::set<std::int32_t> used;
  for (std::size_t t = 1; t < triangles.size(); ++t) {
    for (const std::int32_t node : triangles[t].nodes) {
      EXPECT_TRUE(node >= 100 && node % 2 == 0 && node < 116) << node;
      used.insert(node);
    }
    // Checked per triangle, because one with the wrong turn could be hidden in the sum.
    EXPECT_GT(signedArea(surface, triangles[t]), 0.0) << "counter-clockwise";
    area += signedArea(surface, triangles[t]);
  }
  EXPECT_EQ(8U, used.size());
  EXPECT_NEAR(16.0 - 4.0, area, 1e-12);
}

TEST(TriangulateGapPolygon, IslandInsideAHoleIsFilledAgain) {
  // In the second order a segment from the end of one loop to the start of the next, from (0, 0) to
  // (2.5, 1.5), would cross the hole's lower edge: loops are never joined.
  for (const auto& loops : {std::vector<std::vector<std::uint64_t>>{{0, 1, 2, 3, 0}, {4, 5, 6, 7, 4}, {8, 9, 10, 8}},
                            std::vector<std::vector<std::uint64_t>>{{0, 1, 2, 3, 0}, {9, 10, 8, 9}, {4, 5, 6, 7, 4}}}) {
    const GapPolygon polygon = polygonOf(loops, NestedPoints);
    const SurfacePoints surface = surfaceFor(polygon.localPoints);
    std::vector<Triangle> triangles;
    triangulateGapPolygon(polygon, surface, triangles);
    double area = 0.0;
    for (const Triangle& triangle : triangles) area += signedArea(surface, triangle);
    // Filling alternates with nesting depth: the outer square counts 16, the hole takes away 4 and
    // the island, with base 1 and height 1, adds 0.5. The total of 12.5 must be the same for both
    // loop orders.
    EXPECT_NEAR(16.0 - 4.0 + 0.5, area, 1e-12);
  }
}

TEST(TriangulateGapPolygon, ChangedNodeSetAndBadInputAreEmbeddingErrors) {
  const std::string changed =
      "Failed to embed the parameterization into a rectangular domain: number of nodes after Delaunay changed";
  const std::string failed = "Failed to embed the parameterization into a rectangular domain";
  const std::vector<gp_Pnt2d> square(NestedPoints.begin(), NestedPoints.begin() + 4);

  // The fifth point repeats (4, 0). No loop uses it, yet two nodes at one place cannot both
  // survive the triangulation, so the node count changes.
  std::vector<gp_Pnt2d> duplicate = square;
  duplicate.push_back(square[1]);
  expectEmbeddingError(polygonOf({{0, 1, 2, 3, 0}}, duplicate), surfaceFor(duplicate), changed);

  // Two loops that cross: their crossing would need a new point.
  const std::vector<gp_Pnt2d> crossing{gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2), gp_Pnt2d(0, 2),
                                       gp_Pnt2d(1, 1), gp_Pnt2d(3, 1), gp_Pnt2d(3, 3), gp_Pnt2d(1, 3)};
  // The outlines cross at (2, 1) and (1, 2), and neither is among the eight input points.
  expectEmbeddingError(polygonOf({{0, 1, 2, 3, 0}, {4, 5, 6, 7, 4}}, crossing), surfaceFor(crossing), changed);

  // Index 7 is out of range for four points. The next call has a loop that does not return to its
  // first index.
  expectEmbeddingError(polygonOf({{0, 1, 2, 7, 0}}, square), surfaceFor(square), failed);
  expectEmbeddingError(polygonOf({{0, 1, 2, 3}}, square), surfaceFor(square), failed);
  // Points on one line span no triangle (this crashed the nesting walk once).
  const std::vector<gp_Pnt2d> line{gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(2, 0)};
  expectEmbeddingError(polygonOf({{0, 1, 2, 0}}, line), surfaceFor(line), failed);
  // This loop is closed, as its first and last index agree, but it has no extent.
  const std::vector<gp_Pnt2d> single{gp_Pnt2d(0, 0)};
  expectEmbeddingError(polygonOf({{0, 0}}, single), surfaceFor(single), failed);
  std::vector<gp_Pnt2d> notANumber = square;
  notANumber[2].SetX(std::nan(""));
  // The surface gets the good square, so the polygon's NaN is the one thing wrong here.
  expectEmbeddingError(polygonOf({{0, 1, 2, 3, 0}}, notANumber), surfaceFor(square), failed);
}

TEST(TriangulateGapPolygon, PointThatIsNotItsNodesPointCannotBeMappedBack) {
  const std::string text = "Gapfiller error: Unable to map point back to vertex.";
  const std::vector<gp_Pnt2d> square(NestedPoints.begin(), NestedPoints.begin() + 4);
  SurfacePoints moved = surfaceFor(square);
  // Node 104 belongs to local point 2. A shift of 1e-6 is already too much for it to be recognised
  // as the same point.
  moved.uvPoints[104].SetY(moved.uvPoints[104].Y() + 1e-6);
  expectEmbeddingError(polygonOf({{0, 1, 2, 3, 0}}, square), moved, text);

  GapPolygon unmapped = polygonOf({{0, 1, 2, 3, 0}}, square);
  // The last point now has no global index. Further down, -3 restores the length of the mapping
  // but is no valid node, and the error is the same.
  unmapped.localToGlobal.pop_back();
  expectEmbeddingError(unmapped, surfaceFor(square), text);
  unmapped.localToGlobal.push_back(-3);
  expectEmbeddingError(unmapped, surfaceFor(square), text);
}

TEST(Delaunay2d, RefusesBuffersSmallerThanTheContract) {
  const std::vector<double> points{0, 0, 1, 0, 0, 1};
  const std::vector<std::uint64_t> segments{0, 1, 2, 0};
  std::vector<std::uint64_t> triangles(18);
  std::vector<double> resultPoints(6);
  // The counts start at 7, a value that neither outcome gives, so the checks show that the call
  // sets them.
  std::size_t triangleCount = 7, resultPointCount = 7;
  EXPECT_EQ(DelaunayStatus::Success,
            delaunay2d(points, segments, triangles, triangleCount, resultPoints, resultPointCount));
  EXPECT_EQ(1U, triangleCount);
  // The points come back in the same order with none added, so indices into the input also hold
  // for the result.
  EXPECT_EQ(points, resultPoints);

  // One entry fewer than the size accepted above. A single triangle needs just three, so the
  // buffer is measured against a bound and not against the actual result.
  std::vector<std::uint64_t> tooFew(17);
  EXPECT_EQ(DelaunayStatus::Failure,
            delaunay2d(points, segments, tooFew, triangleCount, resultPoints, resultPointCount));
  // The count was 1 after the successful call, so a failure resets it and leaves no stale value.
  EXPECT_EQ(0U, triangleCount);
  // Three coordinates do not make a whole number of points.
  EXPECT_EQ(DelaunayStatus::Failure, delaunay2d(std::vector<double>{0, 0, 1}, segments, triangles, triangleCount,
                                                resultPoints, resultPointCount));
}

}  // namespace
}  // namespace qvx
