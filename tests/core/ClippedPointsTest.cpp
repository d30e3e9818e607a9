/*
 * Tests how a point clipped to a triangle's vertices and edges is classified, made unambiguous and
 * sorted along the boundary, and how two segments intersect in the plane. The point tests build
 * their input with two helpers: one sets raw flags and leaves the clip type to be calculated or
 * assigned, the other gives a finished point on one edge. Whether certain unsupported situations
 * count as errors is a setting outside the points, so the tests that depend on it hold a scoped
 * guard.
 */
#include "core/ClippedPoints.h"

#include <gtest/gtest.h>

using namespace qvx;

namespace clipped_points_test {
// Sets the unsupported-situation flag for one test and lets the toggle decide again afterwards.
class ScopedRaiseOnUnsupported {
public:
  // Two guards must not overlap: the destructor sets -1 rather than the earlier value, so the end
  // of an inner guard would cancel the outer one's setting.
  explicit ScopedRaiseOnUnsupported(bool on) { SetRaiseOnUnsupportedTriTriSituation(on ? 1 : 0); }
  ~ScopedRaiseOnUnsupported() { SetRaiseOnUnsupportedTriTriSituation(-1); }
};

// Sets flags and positions but not the matching FClipType, so callers run CalculateClipType or
// assign the type themselves. Vertex v lies at (v, 0, 0) and edge e at (e, 1, 0), so no two
// entities coincide unless a test moves one onto another.
TClippedPoint Flagged(std::initializer_list<int> vertices, std::initializer_list<int> edges) {
  TClippedPoint p;
  p.InitializeAsUnclipped({0.5, 0.5, 0});
  for (int v : vertices) {
    p.ClipsToSourceVertex[v] = true;
    p.ClippedPositionOnVertex[v] = {double(v), 0, 0};
  }
  for (int e : edges) {
    p.ClipsToSourceEdge[e] = true;
    p.ClippedPositionOnEdge[e] = {double(e), 1, 0};
    p.ParametricPositionOnSourceEdge[e] = 0.5;
  }
  return p;
}

// Places the point at x = edge + t, so OnEdge(1, 0.25) lies at x = 1.25 and different boundary
// positions get different coordinates.
TClippedPoint OnEdge(int edge, double t) {
  TClippedPoint p;
  p.InitializeAsClippedToEdge({edge + t, 0, 0}, {edge + t, 0, 0}, t, edge);
  return p;
}
}  // namespace clipped_points_test

using clipped_points_test::Flagged;
using clipped_points_test::OnEdge;
using clipped_points_test::ScopedRaiseOnUnsupported;

TEST(ClippedPoint, ClipTypeCountsVerticesAndEdges) {
  ScopedRaiseOnUnsupported toggle(false);
  struct Case {
    std::initializer_list<int> vertices, edges;
    TClipType type;
  } cases[] = {
      {{}, {}, TClipType::ctUnclipped},
      {{1}, {}, TClipType::ctVertex},
      {{}, {2}, TClipType::ctEdge},
      {{}, {0, 2}, TClipType::ctTwoEdges},
      {{0}, {1}, TClipType::ctEdgeAndVertex},
      // Toggle off: a second vertex elsewhere is ignored.
      {{0, 1}, {}, TClipType::ctVertex},
      {{0, 1}, {2}, TClipType::ctEdgeAndVertex},
      // Three entities are always unsupported.
      {{0}, {1, 2}, TClipType::ctUnsupportedAmbiguousClipping},
  };
  for (const auto& c : cases) {
    TClippedPoint p = Flagged(c.vertices, c.edges);
    // With false an unsupported combination is reported as a clip type; with true the last case
    // would raise instead.
    p.CalculateClipType(false);
    EXPECT_EQ(p.FClipType, c.type) << EnumName(c.type);
  }
}

TEST(ClippedPoint, CoincidentEdgesAreMergedBeforeCounting) {
  TClippedPoint p = Flagged({}, {0, 1, 2});
  p.ClippedPositionOnEdge[1] = p.ClippedPositionOnEdge[0];
  // Nearly equal, not equal: the merge has to work with a tolerance. Edge 1 then folds into edge
  // 0, and edges 0 and 2 remain, where three separate edges would be unsupported.
  p.ClippedPositionOnEdge[1][0] += 1e-13;
  p.CalculateClipType(true);
  EXPECT_EQ(p.FClipType, TClipType::ctTwoEdges);
  EXPECT_FALSE(p.ClipsToSourceEdge[1]);
  EXPECT_TRUE(p.ClipsToSourceEdge[2]);
}

TEST(ClippedPoint, UnsupportedSituationsRaiseWithAPlaceForThePosition) {
  {
    ScopedRaiseOnUnsupported toggle(true);
    // Vertices 0 and 1 lie at different places, which the switched-on toggle turns from ignored
    // into unsupported.
    TClippedPoint p = Flagged({0, 1}, {});
    p.CalculateClipType(false);
    EXPECT_EQ(p.FClipType, TClipType::ctUnsupportedAmbiguousClipping);
    try {
      p.CalculateClipType(true);
      FAIL();
    } catch (const EClippedPointWithPosition& e) {
      // The message still holds its %s, so a handler can put the position in.
      EXPECT_EQ(e.Message(), "Unsupported situation, point clips to multiple vertices (%s)");
    }
    TClippedPoint edges = Flagged({}, {0, 1, 2});
    EXPECT_THROW(edges.CalculateClipType(true), EClippedPointWithPosition);
    TClippedPoint sameVertex = Flagged({0, 1}, {});
    // Two vertices at one place count as a single vertex, even with the toggle on.
    sameVertex.ClippedPositionOnVertex[1] = sameVertex.ClippedPositionOnVertex[0];
    sameVertex.CalculateClipType(true);
    EXPECT_EQ(sameVertex.FClipType, TClipType::ctVertex);
  }
  // The first guard has ended with its block, so this one's setting holds. Three entities raise
  // even with the toggle off.
  ScopedRaiseOnUnsupported toggle(false);
  TClippedPoint p = Flagged({0}, {1, 2});
  try {
    p.CalculateClipType(true);
    FAIL();
  } catch (const EClippedPoint& e) {
    EXPECT_EQ(e.Message(), "Unsupported situation, point clips to 3+ entities (%s)");
  }
  // After the refusal the same point yields neither a position nor a trim code; both raise rather
  // than pick one of the entities.
  EXPECT_THROW((void)p.Position(), EClippedPoint);
  EXPECT_THROW((void)p.TrimResultCode(), EClippedPoint);
}

TEST(ClippedPoint, DisambiguationRules) {
  TClippedPoint p = Flagged({2}, {0, 1});
  p.FClipType = TClipType::ctUnsupportedAmbiguousClipping;
  // Copied before the first call, because resolving clears flags in place. From the same input the
  // two methods keep different entities: vertex 2 here, edge 1 for the copy.
  TClippedPoint lesser = p;
  p.EnsureUnambiguity();
  EXPECT_EQ(p.FClipType, TClipType::ctVertex);
  EXPECT_TRUE(p.ClipsToSourceVertex[2]);
  EXPECT_FALSE(p.ClipsToSourceEdge[0] || p.ClipsToSourceEdge[1]);
  lesser.EnsureUnambiguity_FindLesser();
  EXPECT_EQ(lesser.FClipType, TClipType::ctEdge);
  EXPECT_TRUE(lesser.ClipsToSourceEdge[1]);
  EXPECT_FALSE(lesser.ClipsToSourceEdge[0] || lesser.ClipsToSourceVertex[2]);

  TClippedPoint single = Flagged({1}, {0, 2});
  single.FClipType = TClipType::ctEdgeAndVertex;
  single.EnsureSingleEdge(1);  // edge 1 not flagged: its start vertex 1 remains
  EXPECT_TRUE(single.ClipsToSourceVertex[1]);
  EXPECT_FALSE(single.ClipsToSourceEdge[0] || single.ClipsToSourceEdge[2]);

  TClippedPoint none = Flagged({}, {});
  // The type claims a vertex while no flag is set, so there is nothing to keep and the call must
  // raise.
  none.FClipType = TClipType::ctVertex;
  try {
    none.EnsureUnambiguity();
    FAIL();
  } catch (const EClippedPoint& e) {
    EXPECT_EQ(e.Message(), "Unambiguity must be ensured, but no edges or vertices clip.");
  }
}

TEST(ClippedPoint, BoundaryPositionWrapsAtCornerZero) {
  TClippedPoint endOfEdge2 = OnEdge(2, 1.0);
  TClippedPoint vertex0;
  vertex0.InitializeAsClippedToVertex({0, 0, 0}, {0, 0, 0}, 0);
  // Edge number plus parameter gives 2 + 1.0 = 3, which is the same corner as vertex 0, so it
  // wraps to 0. Otherwise one corner could sort to both ends of the list.
  EXPECT_EQ(endOfEdge2.BoundaryPositionForSorting(), 0.0);
  EXPECT_EQ(vertex0.BoundaryPositionForSorting(), 0.0);
  EXPECT_EQ(OnEdge(1, 0.25).BoundaryPositionForSorting(), 1.25);
  TClippedPoint free;
  free.InitializeAsUnclipped({0.2, 0.2, 0});
  // Below every boundary position, so unclipped points sort to the front.
  EXPECT_EQ(free.BoundaryPositionForSorting(), -1.0);
  TClippedPoint two = Flagged({}, {0, 1});
  // Two edges mean two candidate positions, so there is no single sort key.
  two.FClipType = TClipType::ctTwoEdges;
  EXPECT_THROW((void)two.BoundaryPositionForSorting(), EClippedPoint);
  EXPECT_EQ(OnEdge(0, 0.5).TrimResultCode(), 2);
  EXPECT_EQ(vertex0.TrimResultCode(), 1);
  EXPECT_EQ(free.TrimResultCode(), 0);
}

TEST(ClippedPoint, SignAndSameness) {
  TClippedPoint p;
  p.InitializeAsUnclipped({0, 0, -0.5});
  // The argument is a tolerance: -0.5 is negative against 0.1 but counts as zero against 1.
  EXPECT_EQ(p.SignOfZCoordinate(0.1), -1);
  EXPECT_EQ(p.SignOfZCoordinate(1), 0);
  EXPECT_FALSE(p.IsInZ0Plane(0.1));
  TClippedPoint q = OnEdge(0, 0.5);
  q.FUnclippedPoint[2] = 3;  // a clipped point lies in the plane whatever its own z
  EXPECT_TRUE(q.IsInZ0Plane(0.1));
  TClippedPoint r = OnEdge(0, 0.5);
  // The two points still differ in the z of their unclipped position, which does not count once a
  // point is clipped.
  EXPECT_TRUE(q.SameAs(r));
  r.ClippedPositionOnEdge[0][0] += 1e-13;
  // Sameness is exact here, unlike the merging of coincident edges, which accepts a shift of
  // 1e-13.
  EXPECT_FALSE(q.SameAs(r));
}

TEST(ClippedPointList, DeambiguationSortingAndDuplicates) {
  TClippedPointList list;
  TClippedPoint both = Flagged({1}, {0});
  both.FClipType = TClipType::ctEdgeAndVertex;
  // One point on an edge and a vertex becomes two entries, the edge first.
  list.AddDeambiguedPoints(both);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].FClipType, TClipType::ctEdge);
  EXPECT_EQ(list[1].FClipType, TClipType::ctVertex);
  TClippedPoint free;
  free.InitializeAsUnclipped({0.2, 0.2, 0});
  list.Add(free);
  list.SortCCW();
  // Added last, but its sort key of -1 puts it first.
  EXPECT_EQ(list[0].FClipType, TClipType::ctUnclipped);
  EXPECT_TRUE(list.HasUnclippedPoints());
  TClippedPoint bad = Flagged({0}, {});
  bad.FClipType = TClipType::ctUnsupportedAmbiguousClipping;
  try {
    list.AddDeambiguedPoints(bad);
    FAIL();
  } catch (const EClippedPointList& e) {
    EXPECT_EQ(e.Message(), "UnsupportedClipType encountered.");
  }

  TClippedPointList ring;
  ring.Add(OnEdge(0, 0.5));
  ring.Add(OnEdge(0, 0.5));
  ring.Add(OnEdge(1, 0.5));
  ring.Add(OnEdge(0, 0.5));
  ring.RemoveDuplicates();
  EXPECT_EQ(ring.Count(), 2);  // the neighbour repeat, then the last one equal to the first
}

TEST(ClippedPointList, GrowsBeyondItsInlineSpace) {
  TClippedPointList list;
  // The edges cycle through 0, 1, 2 while t falls from 20/21 to 1/21, so the list starts unsorted.
  // No t reaches 0 or 1, so no position wraps at a corner.
  for (int i = 0; i < 20; ++i) list.Add(OnEdge(i % 3, (20 - i) / 21.0));
  ASSERT_EQ(list.Count(), 20);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 19);
  list.SortCCW();
  for (int i = 1; i < list.Count(); ++i)
    EXPECT_LE(list[i - 1].BoundaryPositionForSorting(), list[i].BoundaryPositionForSorting());
  // Copied after the list has outgrown its inline space, so that the copying of the larger storage
  // is tested too.
  TClippedPointList copy = list;
  EXPECT_EQ(copy.Count(), 19);
  EXPECT_TRUE(copy[5].SameAs(list[5]));
}

TEST(Segment2DIntersect, CrossingColinearAndCoincident) {
  const TSegment3d master{{{0, 0, 0}, {1, 0, 0}}};
  auto r = Segment2DIntersect(master, {0.5, -1, 0}, {0.5, 1, 0}, 1e-9);
  EXPECT_EQ(r.Kind, TSegment2DIntersectionKind::siSimple);
  ASSERT_EQ(r.ItemsUsed(), 1);
  EXPECT_NEAR(r.Item(0).Point[0], 0.5, 1e-15);
  EXPECT_NEAR(r.Item(0).MasterParamPos, 0.5, 1e-15);
  EXPECT_NEAR(r.Item(0).SlaveParamPos, 0.5, 1e-15);

  // The slave reaches past both ends, so the overlap is cut to the master's own range, 0 to 1.
  r = Segment2DIntersect(master, {-1, 0, 0}, {2, 0, 0}, 1e-9);
  EXPECT_EQ(r.Kind, TSegment2DIntersectionKind::siCoincident);
  ASSERT_EQ(r.ItemsUsed(), 2);
  EXPECT_EQ(r.Item(0).MasterParamPos, 0.0);
  EXPECT_EQ(r.Item(1).MasterParamPos, 1.0);

  r = Segment2DIntersect(master, {0.2, 0, 0}, {0.7, 0, 0}, 1e-9);
  // The overlap, 0.2 to 0.7, covers only part of the master; siCoincident above stands for all of
  // it.
  EXPECT_EQ(r.Kind, TSegment2DIntersectionKind::siColinear);
  ASSERT_EQ(r.ItemsUsed(), 2);
  EXPECT_NEAR(r.Item(0).MasterParamPos, 0.2, 1e-15);
  EXPECT_NEAR(r.Item(1).MasterParamPos, 0.7, 1e-15);

  // Colinear but apart; parallel; crossing the master's line beyond its end.
  EXPECT_EQ(Segment2DIntersect(master, {2, 0, 0}, {3, 0, 0}, 1e-9).ItemsUsed(), 0);
  EXPECT_EQ(Segment2DIntersect(master, {0, 1, 0}, {1, 1, 0}, 1e-9).ItemsUsed(), 0);
  EXPECT_EQ(Segment2DIntersect(master, {2, -1, 0}, {2, 1, 0}, 1e-9).ItemsUsed(), 0);
}

TEST(Segment2DIntersect, EndsOnTheMasterAndSnapping) {
  const TSegment3d master{{{0, 0, 0}, {2, 0, 0}}};
  // One end on the master line, the other off it.
  auto r = Segment2DIntersect(master, {1, 0, 0}, {1, 1, 0}, 1e-9);
  ASSERT_EQ(r.ItemsUsed(), 1);
  // Parameters are fractions of the length: x = 1 on a master of length 2 gives 0.5.
  EXPECT_EQ(r.Item(0).MasterParamPos, 0.5);
  EXPECT_EQ(r.Item(0).SlaveParamPos, 0.0);
  r = Segment2DIntersect(master, {3, 1, 0}, {3, 0, 0}, 1e-9);  // on the line, beyond the master
  EXPECT_EQ(r.ItemsUsed(), 0);
  // A crossing within the tolerance of the master's end snaps to it.
  r = Segment2DIntersect(master, {2 + 1e-10, -1, 0}, {2 + 1e-10, 1, 0}, 1e-9);
  ASSERT_EQ(r.ItemsUsed(), 1);
  // Unsnapped, the parameter would be about 1 + 5e-11. The exact comparisons show that both the
  // parameter and the point move to the end.
  EXPECT_EQ(r.Item(0).MasterParamPos, 1.0);
  EXPECT_EQ(r.Item(0).Point[0], 2.0);
  // A point master.
  const TSegment3d point{{{1, 1, 0}, {1, 1, 0}}};
  r = Segment2DIntersect(point, {0, 1, 0}, {2, 1, 0}, 1e-9);
  EXPECT_EQ(r.Kind, TSegment2DIntersectionKind::siCoincident);
  // Both ends of the overlap fall on the same point, so it is reported once, halfway along the
  // slave.
  ASSERT_EQ(r.ItemsUsed(), 1);
  EXPECT_NEAR(r.Item(0).SlaveParamPos, 0.5, 1e-15);
  // The result keeps entries beyond its inline space.
  TSegment2DIntersectResult many;
  for (int i = 0; i < 5; ++i) many.AddIntersectionPoint({double(i), 0, 0}, i, i);
  EXPECT_EQ(many.ItemsUsed(), 5);
  EXPECT_EQ(many.Item(4).MasterParamPos, 4);
}

TEST(Segment2DIntersect, SnapToUnitRange) {
  EXPECT_EQ(SnapToUnitRange(1e-13, 1e-12), 0.0);
  EXPECT_EQ(SnapToUnitRange(1 - 1e-13, 1e-12), 1.0);
  EXPECT_EQ(SnapToUnitRange(0.5, 1e-12), 0.5);
  // Starts as true so that the check below proves the function writes false. A value far from both
  // ends comes back unchanged, even outside the range.
  bool snapped = true;
  EXPECT_EQ(SnapToUnitRange(-0.5, 1e-12, snapped), -0.5);
  EXPECT_FALSE(snapped);
}
