#include "model/datamodel/MesherLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/QvxPoint.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace mesher_library_test {

using P = TQvxPointRec;

// x, y, z of each node in turn.
template <std::size_t N>
std::array<double, 3 * N> Coords(const std::array<P, N>& ANodes) {
  std::array<double, 3 * N> coords{};
  for (std::size_t i = 0; i < N; ++i) {
    coords[3 * i] = ANodes[i].X;
    coords[3 * i + 1] = ANodes[i].Y;
    coords[3 * i + 2] = ANodes[i].Z;
  }
  return coords;
}

std::array<double, 30> TetraCoords(const std::array<P, 10>& ANodes) { return Coords(ANodes); }

std::array<double, 18> TriangleCoords(const P& A, const P& B, const P& C) {
  return Coords(std::array<P, 6>{A, B, C, P::Average(A, B), P::Average(B, C), P::Average(C, A)});
}

const std::array<P, 4> Regular = {{{1, 1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, 1}}};

// The ideal shape at any size, place and turn scores 1; a flat one 0; an
// inverted one below 0; a distorted one between.
TEST(MesherLibrary, TetrahedronQuality) {
  LoadMesherLibrary();
  EXPECT_NEAR(MesherTetraQuality(TetraCoords(test::StraightTetraNodes(Regular))), 1.0, 1e-12);
  std::array<P, 4> moved;
  for (std::size_t i = 0; i < 4; ++i) {
    const P& p = Regular[i];
    moved[i] = P{0.01 * p.Y + 500000, 0.01 * p.Z + 5400000, 0.01 * p.X};  // scaled, turned, far away
  }
  EXPECT_NEAR(MesherTetraQuality(TetraCoords(test::StraightTetraNodes(moved))), 1.0, 1e-6);
  const std::array<P, 4> flat = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}};
  EXPECT_EQ(MesherTetraQuality(TetraCoords(test::StraightTetraNodes(flat))), 0.0);
  const std::array<P, 4> mirrored = {{Regular[0], Regular[2], Regular[1], Regular[3]}};
  EXPECT_NEAR(MesherTetraQuality(TetraCoords(test::StraightTetraNodes(mirrored))), -1.0, 1e-12);
  const std::array<P, 4> right = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const double q = MesherTetraQuality(TetraCoords(test::StraightTetraNodes(right)));
  EXPECT_GT(q, 0.5);
  EXPECT_LT(q, 0.95);
  // A mid-edge node dragged towards a corner inverts the element near that corner.
  std::array<P, 10> dragged = test::StraightTetraNodes(Regular);
  dragged[4] = P::Average(Regular[0], dragged[4]);
  dragged[4] = P::Average(Regular[0], dragged[4]);
  dragged[4] = P::Average(Regular[0], dragged[4]);
  EXPECT_LT(MesherTetraQuality(TetraCoords(dragged)), 0.0);
}

TEST(MesherLibrary, TriangleQuality) {
  const P a{0, 0, 5}, b{2, 0, 5}, c{1, std::sqrt(3.0), 5};
  EXPECT_NEAR(MesherTriangleQuality(TriangleCoords(a, b, c)), 1.0, 1e-12);
  // In any plane and of either orientation: a triangle has no inside to turn out.
  EXPECT_NEAR(MesherTriangleQuality(TriangleCoords({0, 0, 0}, {0, 0, 3}, {0, 3 * std::sqrt(3.0) / 2, 1.5})), 1.0,
              1e-12);
  EXPECT_NEAR(MesherTriangleQuality(TriangleCoords(a, c, b)), 1.0, 1e-12);
  EXPECT_EQ(MesherTriangleQuality(TriangleCoords({0, 0, 0}, {1, 0, 0}, {3, 0, 0})), 0.0);
  const double q = MesherTriangleQuality(TriangleCoords({0, 0, 0}, {4, 0, 0}, {0, 1, 0}));
  EXPECT_GT(q, 0.0);
  EXPECT_LT(q, 0.6);
  // A mid-side node dragged past the opposite corner folds the triangle.
  std::array<double, 18> folded = TriangleCoords(a, b, c);
  folded[9] = -0.5;  // node 3 (side 0-1) beyond corner 0
  EXPECT_LT(MesherTriangleQuality(folded), 0.0);
}

}  // namespace mesher_library_test
}  // namespace qvx
