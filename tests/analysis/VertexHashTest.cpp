// Merging points into vertices: the tolerance is strict, the first candidate
// wins (so chains do not merge transitively), the box is widened for flat point
// sets, points outside the box and on its rim land in the border cells, and the
// merge event can refuse a merge or let the new point replace the vertex.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "features/sections/VertexHash.h"
#include "runtime/Exceptions.h"

namespace qvx {
namespace vertex_hash_test {

std::vector<std::int32_t> Indices(const TIntegerList& AList) { return AList.ToArray(); }
std::vector<TVector3d> Points(const TVector3dList& AList) { return AList.ToArray(); }

TEST(VertexHash, MergesPointsCloserThanTheTolerance) {
  struct TCase {
    const char* Name;
    std::vector<TVector3d> Points;
    double Tolerance;
    std::vector<std::int32_t> Indices;
    std::vector<TVector3d> Vertices;
  };
  const std::vector<TCase> cases = {
      {"identical points", {{1, 2, 3}, {1, 2, 3}}, 1e-12, {0, 0}, {{1, 2, 3}}},
      {"exactly the tolerance apart", {{0, 0, 0}, {0.5, 0, 0}}, 0.5, {0, 1}, {{0, 0, 0}, {0.5, 0, 0}}},
      {"just closer", {{0, 0, 0}, {0.4999, 0, 0}}, 0.5, {0, 0}, {{0, 0, 0}}},
      // 0.6 tolerances apart along a line: the middle joins the first, the third
      // is 1.2 tolerances from the first vertex and becomes its own.
      {"a chain", {{0, 0, 0}, {0.6, 0, 0}, {1.2, 0, 0}}, 1, {0, 0, 1}, {{0, 0, 0}, {1.2, 0, 0}}},
      // All z equal: the box is widened in z and the points merge as in 2D.
      {"a flat set",
       {{0, 0, 5}, {1e-13, 0, 5}, {1, 1, 5}, {1, 1 + 2e-13, 5}, {1, 1 + 2e-12, 5}},
       1e-12,
       {0, 0, 1, 1, 2},
       {{0, 0, 5}, {1, 1, 5}, {1, 1 + 2e-12, 5}}},
      {"an empty list", {}, 1e-12, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVector3dList list;
    for (const TVector3d& p : c.Points) list.Add(p);
    const auto indices = MergeVertices(list, c.Tolerance);
    EXPECT_EQ(Indices(*indices), c.Indices);
    EXPECT_EQ(Points(list), c.Vertices);
  }
}

TEST(VertexHash, FlatSetsAreWidenedByTheCellCountPlusTwoTolerances) {
  TVertexHash hash(64, 1e-3, {0, 0, 5}, {2, 2, 5});
  EXPECT_EQ(hash.BoundingBoxMax()[0], 2.0);
  EXPECT_DOUBLE_EQ(hash.BoundingBoxMax()[2], 5 + 66e-3);
  EXPECT_THROW(TVertexHash(0, 1e-3, {0, 0, 0}, {1, 1, 1}), EArgumentOutOfRangeException);
}

TEST(VertexHash, PointsOnTheRimAndOutsideTheBoxMergeInTheBorderCells) {
  TVertexHash hash(4, 0.1, {0, 0, 0}, {1, 1, 1});
  // The corner itself, a point just outside it, and one on the rim far from it.
  EXPECT_EQ(hash.AddPoint({1, 1, 1}), 0);
  EXPECT_EQ(hash.AddPoint({1.05, 1, 1}), 0);
  EXPECT_EQ(hash.AddPoint({-3, -3, -3}), 1);
  EXPECT_EQ(hash.AddPoint({-3.05, -3, -3}), 1);
  EXPECT_EQ(hash.AddPoint({1, 0, 0.5}), 2);
  EXPECT_EQ(hash.AddPoint({1, 0.05, 0.5}), 2);
  // Neighbours across a cell border meet too.
  EXPECT_EQ(hash.AddPoint({0.5 - 0.01, 0.5, 0.5}), 3);
  EXPECT_EQ(hash.AddPoint({0.5 + 0.01, 0.5, 0.5}), 3);
  EXPECT_EQ(Indices(hash.IndexList()), (std::vector<std::int32_t>{0, 0, 1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(hash.VertexList().Count(), 4);
}

TEST(VertexHash, MergesAsTheBruteForceFirstCandidateRule) {
  // Random points on a coarse lattice with jitter: the hash answers as the
  // search of all vertices in visiting order would, whatever the cells.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> lattice(0, 6);
  std::uniform_real_distribution<double> jitter(-0.03, 0.03);
  TVector3dList list;
  for (int i = 0; i < 3000; ++i)
    list.Add(TVector3d{lattice(random) * 0.1 + jitter(random), lattice(random) * 0.1 + jitter(random),
                       lattice(random) * 0.1 + jitter(random)});
  const TVector3dList input = list;
  const double tolerance = 0.05;
  const auto indices = MergeVertices(list, tolerance);
  // Each point lies within the tolerance of its vertex; a new vertex lies at the
  // tolerance or more from every vertex made before it.
  ASSERT_EQ(indices->Count(), input.Count());
  std::vector<TVector3d> vertices;
  for (int i = 0; i < input.Count(); ++i) {
    const auto distance = [&](const TVector3d& v) {
      const double dx = v[0] - input[i][0], dy = v[1] - input[i][1], dz = v[2] - input[i][2];
      return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    const std::int32_t v = indices->Items(i);
    if (v == static_cast<std::int32_t>(vertices.size())) {
      for (const TVector3d& before : vertices) EXPECT_GE(distance(before), tolerance);
      vertices.push_back(input[i]);
    } else {
      ASSERT_LT(v, static_cast<std::int32_t>(vertices.size()));
      EXPECT_LT(distance(vertices[static_cast<std::size_t>(v)]), tolerance);
    }
  }
  EXPECT_EQ(Points(list), vertices);
}

TEST(VertexHash, TheMergeEventRefusesOrReplaces) {
  std::vector<std::pair<std::int32_t, std::int32_t>> asked;
  {
    TVertexHash hash(64, 0.5, {0, 0, 0}, {10, 10, 10});
    const auto refuse = [&](std::int32_t A, std::int32_t B) { return asked.emplace_back(A, B), false; };
    hash.AddPoint({1, 1, 1}, refuse);
    EXPECT_EQ(hash.AddPoint({1.1, 1, 1}, refuse), 1);
    // Both questions were asked, the second the other way round; nothing merged.
    EXPECT_EQ(asked, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}, {0, 1}}));
    EXPECT_EQ(hash.VertexList().Count(), 2);
  }
  {
    // Refusing the merge but allowing the exchanged one: the vertex moves to the new point.
    TVertexHash hash(64, 0.5, {0, 0, 0}, {10, 10, 10});
    const auto exchange = [](std::int32_t AToMerge, std::int32_t AReference) { return AToMerge < AReference; };
    hash.AddPoint({1, 1, 1}, exchange);
    EXPECT_EQ(hash.AddPoint({1.2, 1, 1}, exchange), 0);
    EXPECT_EQ(hash.VertexList()[0], (TVector3d{1.2, 1, 1}));
    EXPECT_EQ(hash.PremergeIndexList()[0], 1);
    // The next point is compared with the replaced coordinates.
    EXPECT_EQ(hash.AddPoint({1.6, 1, 1}, [](std::int32_t, std::int32_t) { return true; }), 0);
    EXPECT_EQ(Indices(hash.IndexList()), (std::vector<std::int32_t>{0, 0, 0}));
  }
}

}  // namespace vertex_hash_test
}  // namespace qvx
