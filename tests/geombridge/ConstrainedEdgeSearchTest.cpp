#include "geombridge/ConstrainedEdgeSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qvx::test {
namespace constrained_edge_search_test {

using Tr = PolylineTriangulation;
using Point = Tr::Point;

// A vertex inside the square (-1, -1)..(1, 1): its link is the square's four sides.
struct SquareAround {
  explicit SquareAround(Point inner) {
    corners[0] = triangulation.insert(Point(-1, -1));
    corners[1] = triangulation.insert(Point(1, -1));
    corners[2] = triangulation.insert(Point(1, 1));
    corners[3] = triangulation.insert(Point(-1, 1));
    vertex = triangulation.insert(inner);
  }
  Tr triangulation;
  Tr::Vertex_handle corners[4];
  Tr::Vertex_handle vertex;
};

TEST(NearestConstrainedLinkEdge, UnconstrainedLinkFindsNothing) {
  SquareAround square(Point(0, 0));
  const auto result = findNearestConstrainedLinkEdge(square.triangulation, square.vertex, 100.0);
  EXPECT_FALSE(result.found);
}

TEST(NearestConstrainedLinkEdge, NearestWithinTheStrictLimitWithItsConstraints) {
  SquareAround square(Point(0, -0.5));
  // The bottom side belongs to two polylines, the top side to one.
  const Tr::Constraint_id bottom = square.triangulation.insert_constraint(Point(-1, -1), Point(1, -1));
  const std::vector<Point> hook{Point(-1, -1), Point(1, -1), Point(1, 1)};
  const Tr::Constraint_id withBottom = square.triangulation.insert_constraint(hook.begin(), hook.end());
  square.triangulation.insert_constraint(Point(-1, 1), Point(1, 1));

  const auto result = findNearestConstrainedLinkEdge(square.triangulation, square.vertex, 1.0);
  ASSERT_TRUE(result.found);
  EXPECT_DOUBLE_EQ(result.squaredDistance, 0.25);
  // Seen from the vertex, the edge's end A follows B clockwise.
  EXPECT_EQ(result.a, Point(1, -1));
  EXPECT_EQ(result.b, Point(-1, -1));
  ASSERT_EQ(result.constraints.size(), 2u);
  EXPECT_NE(std::find(result.constraints.begin(), result.constraints.end(), bottom), result.constraints.end());
  EXPECT_NE(std::find(result.constraints.begin(), result.constraints.end(), withBottom), result.constraints.end());

  // A limit equal to the distance does not take the edge.
  EXPECT_FALSE(findNearestConstrainedLinkEdge(square.triangulation, square.vertex, 0.25).found);
  // The right side (distance 1) is constrained through the hook as well; the bottom stays nearest.
  EXPECT_EQ(findNearestConstrainedLinkEdge(square.triangulation, square.vertex, 4.0).b, Point(-1, -1));
}

TEST(NearestConstrainedLinkEdge, TiesGoToTheFirstEdgeOfTheCounterClockwiseCirculation) {
  SquareAround square(Point(0, 0));
  square.triangulation.insert_constraint(Point(-1, -1), Point(1, -1));
  square.triangulation.insert_constraint(Point(-1, 1), Point(1, 1));
  const auto result = findNearestConstrainedLinkEdge(square.triangulation, square.vertex, 2.0);
  ASSERT_TRUE(result.found);
  EXPECT_DOUBLE_EQ(result.squaredDistance, 1.0);
  // The first constrained side met by CGAL's own circulator from the vertex's incident face.
  auto circulator = square.triangulation.incident_faces(square.vertex, square.vertex->face());
  Point expected;
  for (int step = 0; step < 4; ++step, ++circulator) {
    const int i = circulator->index(square.vertex);
    if (circulator->is_constrained(i)) {
      expected = circulator->vertex(Tr::cw(i))->point();
      break;
    }
  }
  EXPECT_EQ(result.a, expected);
}

}  // namespace constrained_edge_search_test
}  // namespace qvx::test
