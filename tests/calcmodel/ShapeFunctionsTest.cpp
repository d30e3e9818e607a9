/*
 * Checks the shape functions of three element kinds, their local derivatives, the weights that
 * carry stress-point values to the nodes, and the Jacobian and Cartesian derivatives built on
 * them. Most tests loop over the same list of kinds and evaluate at shared sample points,
 * comparing results with identities such as a sum of one, with hand-derived formulas or with
 * stored numbers. Tests that need a real element send the local node positions through a mapping
 * and pass the resulting coordinate lists, with the local derivatives, to the Jacobian and
 * gradient functions. The tests share only constants and helpers without state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/QvxShapeFunctions.h"

using namespace qvx;

namespace shape_functions_test {

using enum TSoilElemType;

// The kinds that the kind-based functions accept. Other kinds raise the fatal error tested in
// UnsupportedKindsRaiseTheFatalError, so adding one here requires support in all of those
// functions.
constexpr TSoilElemType Kinds[] = {set3DTetra10Nodes, set2DTriangle6Nodes, set2DTriangle15Nodes};

// Only meaningful for members of Kinds: whatever is not the 10-node tetrahedron counts as a
// triangle, so set3DPrism15Nodes would too.
bool IsTriangle(TSoilElemType AKind) { return AKind != set3DTetra10Nodes; }

// (ξ, η, ζ) of a local point; for triangles ζ = 1 − ξ − η.
TQvxPointRec Local(TSoilElemType AKind, double AXi, double AEta, double AThird) {
  // AThird is dropped for triangles: (0.1, 0.2, 0.3) becomes (0.1, 0.2, 0.7) there and stays as
  // given for the tetrahedron.
  return {AXi, AEta, IsTriangle(AKind) ? 1 - AXi - AEta : AThird};
}

// Points inside every element kind, away from the nodes.
std::vector<TQvxPointRec> SamplePoints(TSoilElemType AKind) {
  // Each triple sums to less than 1 (0.6, 0.53, 0.83 and 0.75), so the tetrahedron's fourth
  // coordinate L = 1 − ξ − η − ζ stays positive.
  return {Local(AKind, 0.1, 0.2, 0.3), Local(AKind, 0.37, 0.11, 0.05), Local(AKind, 0.02, 0.61, 0.2),
          Local(AKind, 0.25, 0.25, 0.25)};
}

// Labels failures through SCOPED_TRACE, since the same assertions run for several kinds.
std::string Name(TSoilElemType AKind) { return std::string(EnumName(AKind)); }

// The nodes of an element mapped affinely from the local positions: x = A·ξ + b.
struct TAffine {
  // No entry is zero, so each global coordinate depends on all three local ones. The determinant
  // is 8.9 − 0.108 − 0.19 = 8.602; being positive, it keeps the element's orientation.
  double A[3][3] = {{2.0, 0.3, -0.4}, {0.1, 1.5, 0.2}, {-0.3, 0.25, 3.0}};
  // The shift must not show in a Jacobian: the derivatives of all shape functions sum to zero, so
  // a constant added to the coordinates cancels.
  double B[3] = {10.0, -4.0, 7.5};

  TQvxPointRec Map(const TQvxPointRec& p) const {
    return {A[0][0] * p.X + A[0][1] * p.Y + A[0][2] * p.Z + B[0], A[1][0] * p.X + A[1][1] * p.Y + A[1][2] * p.Z + B[1],
            A[2][0] * p.X + A[2][1] * p.Y + A[2][2] * p.Z + B[2]};
  }
  // Expands along the first row.
  double Det() const {
    return A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) - A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
           A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
  }
};

// Parallel lists, one entry per node in the order of NodeLocalCoordinates, as the Jacobian and
// Cartesian functions take them.
struct TCoords {
  std::vector<double> X, Y, Z;
};

// Entry d must stay paired with shape function d, so the order of the local nodes is kept. For
// triangles AMap receives the stored Z of 0, not ζ, and should use X and Y only.
TCoords NodeCoordinates(TSoilElemType AKind, const std::function<TQvxPointRec(const TQvxPointRec&)>& AMap) {
  TCoords c;
  for (const auto& p : NodeLocalCoordinates(AKind)) {
    const TQvxPointRec q = AMap(p);
    c.X.push_back(q.X);
    c.Y.push_back(q.Y);
    c.Z.push_back(q.Z);
  }
  return c;
}

}  // namespace shape_functions_test

using shape_functions_test::Kinds;

TEST(ShapeFunctions, EachFunctionIsOneAtItsOwnNodeAndZeroAtTheOthers) {
  for (const auto kind : Kinds) {
    SCOPED_TRACE(shape_functions_test::Name(kind));
    const auto& nodes = NodeLocalCoordinates(kind);
    // Must hold before the loop, which takes the position in the node table as the index of the
    // function expected to be 1.
    ASSERT_EQ(static_cast<int>(nodes.size()), GetShapeNodeCount(kind));
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const auto& p = nodes[k];
      // The node tables of triangles store 0 as third coordinate. The last node of the 15-node
      // triangle is (0.25, 0.5, 0), for which ζ has to be 0.25.
      const double zeta = shape_functions_test::IsTriangle(kind) ? 1 - p.X - p.Y : p.Z;
      const TShapeArray n = GetShapeFunctionValues(kind, p.X, p.Y, zeta);
      // Runs over the whole fixed-size array, so the slots past the kind's own nodes are checked
      // to be zero as well.
      for (std::size_t i = 0; i < n.size(); ++i)
        EXPECT_NEAR(n[i], i == k ? 1.0 : 0.0, 1e-14) << "node " << k + 1 << ", N" << i + 1;
    }
  }
}

TEST(ShapeFunctions, NodeCountsAndOrdersMatchTheElementTopology) {
  using enum TSoilElemType;
  EXPECT_EQ(GetShapeNodeCount(set3DTetra10Nodes), 10);
  EXPECT_EQ(GetShapeNodeCount(set2DTriangle6Nodes), 6);
  EXPECT_EQ(GetShapeNodeCount(set2DTriangle15Nodes), 15);
  EXPECT_EQ(GetStressPointCount(set3DTetra10Nodes), 4);
  EXPECT_EQ(GetStressPointCount(set2DTriangle6Nodes), 3);
  EXPECT_EQ(GetStressPointCount(set2DTriangle15Nodes), 12);
  // Indices count from 0, so this is node 2. It sits at ζ = 1, not at ξ = 1, and the later
  // derivative and Jacobian checks depend on that order.
  EXPECT_EQ(NodeLocalCoordinates(set3DTetra10Nodes)[1], TQvxPointRec(0, 0, 1));
  // Node 10 is the midpoint between the corners at ξ = 1 and η = 1.
  EXPECT_EQ(NodeLocalCoordinates(set3DTetra10Nodes)[9], TQvxPointRec(0.5, 0.5, 0));
  EXPECT_EQ(NodeLocalCoordinates(set2DTriangle15Nodes)[8], TQvxPointRec(0.75, 0.25, 0));
  EXPECT_EQ(NodeLocalCoordinates(set2DTriangle15Nodes)[14], TQvxPointRec(0.25, 0.5, 0));
  // Stress points of triangles carry ζ = 1 − ξ − η.
  for (const auto kind : {set2DTriangle6Nodes, set2DTriangle15Nodes})
    for (const auto& p : StressPointLocalCoordinates(kind)) EXPECT_NEAR(p.X + p.Y + p.Z, 1.0, 2e-15);
}

TEST(ShapeFunctions, ValuesSumToOneAndDerivativesToZeroEverywhere) {
  for (const auto kind : Kinds) {
    SCOPED_TRACE(shape_functions_test::Name(kind));
    for (const auto& p : shape_functions_test::SamplePoints(kind)) {
      const TShapeArray n = GetShapeFunctionValues(kind, p.X, p.Y, p.Z);
      double sum = 0;
      for (double v : n) sum += v;
      EXPECT_NEAR(sum, 1.0, 1e-14);
      // Since the values sum to the constant 1, the derivatives in each local direction must sum
      // to 0.
      const TShapeDerivativeArray d = GetShapeFunctionDerivatives(kind, p.X, p.Y, p.Z);
      for (std::size_t c = 0; c < 3; ++c) {
        double column = 0;
        for (const auto& row : d) column += row[c];
        EXPECT_NEAR(column, 0.0, 1e-13) << "column " << c;
      }
      // Slots past the kind's nodes are compared exactly, because they should be plain zeros and
      // not small rounding residues.
      for (int i = GetShapeNodeCount(kind); i < MaxShapeNodes; ++i) {
        EXPECT_EQ(n[static_cast<std::size_t>(i)], 0.0);
        EXPECT_EQ(d[static_cast<std::size_t>(i)], (std::array<double, 3>{0, 0, 0}));
      }
    }
  }
  // The wedge and the linear triangle.
  for (const auto& p : std::vector<TQvxPointRec>{{0.2, 0.3, -0.7}, {0.05, 0.9, 0.4}, {0.33, 0.33, 0}}) {
    // The wedge's ζ is independent of ξ and η and runs from −1 to 1, hence the sample at −0.7. The
    // linear triangle ignores p.Z and gets 1 − ξ − η instead.
    double wedge = 0, linear = 0;
    for (double v : GetWedge15ShapeFunctionValues(p.X, p.Y, p.Z)) wedge += v;
    for (double v : GetTriangle3ShapeFunctionValues(p.X, p.Y, 1 - p.X - p.Y)) linear += v;
    EXPECT_NEAR(wedge, 1.0, 1e-14);
    EXPECT_NEAR(linear, 1.0, 1e-15);
  }
}

TEST(ShapeFunctions, DerivativesAreThoseOfTheValues) {
  // Central differences: triangles move ζ with ξ and η, the tetrahedron moves L.
  const double h = 1e-6;
  for (const auto kind : Kinds) {
    SCOPED_TRACE(shape_functions_test::Name(kind));
    const bool triangle = shape_functions_test::IsTriangle(kind);
    for (const auto& p : shape_functions_test::SamplePoints(kind)) {
      const TShapeDerivativeArray d = GetShapeFunctionDerivatives(kind, p.X, p.Y, p.Z);
      // Triangles have only two independent directions; ζ follows from ξ and η.
      for (std::size_t dir = 0; dir < (triangle ? 2u : 3u); ++dir) {
        TQvxPointRec plus = p, minus = p;
        plus.SetCoordinate(static_cast<int>(dir), p.GetCoordinate(static_cast<int>(dir)) + h);
        minus.SetCoordinate(static_cast<int>(dir), p.GetCoordinate(static_cast<int>(dir)) - h);
        // Keeps the moved points on ζ = 1 − ξ − η. A step of h in ξ lowers ζ by h, and the
        // derivatives under test include that contribution.
        if (triangle) plus.Z = 1 - plus.X - plus.Y, minus.Z = 1 - minus.X - minus.Y;
        const TShapeArray np = GetShapeFunctionValues(kind, plus.X, plus.Y, plus.Z);
        const TShapeArray nm = GetShapeFunctionValues(kind, minus.X, minus.Y, minus.Z);
        for (std::size_t i = 0; i < np.size(); ++i)
          EXPECT_NEAR(d[i][dir], (np[i] - nm[i]) / (2 * h), 1e-7) << "N" << i + 1 << " direction " << dir;
      }
      if (triangle) {
        // The third column has no meaning for a triangle and must be exactly zero.
        for (const auto& row : d) EXPECT_EQ(row[2], 0.0);
      }
    }
  }
}

TEST(ShapeFunctions, DerivativeConventionExamples) {
  using enum TSoilElemType;
  // L = 0.4 here. N1 = L(2L − 1) falls equally in all three directions, because each lowers L,
  // giving 1 − 4L = −0.6 in every column.
  const double xi = 0.1, eta = 0.2, zeta = 0.3, L = 1 - xi - eta - zeta;
  const auto tetra = GetShapeFunctionDerivatives(set3DTetra10Nodes, xi, eta, zeta);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(tetra[0][c], 1 - 4 * L, 1e-15);
  // N5 = 4Lζ belongs to the edge between nodes 1 and 2. Moving ξ or η changes only L, giving −4ζ =
  // −1.2; moving ζ changes both factors, giving 4L − 4ζ = 0.4.
  EXPECT_NEAR(tetra[4][0], -4 * zeta, 1e-15);
  EXPECT_NEAR(tetra[4][1], -4 * zeta, 1e-15);
  EXPECT_NEAR(tetra[4][2], 4 * L - 4 * zeta, 1e-15);

  // With ζ = 0.7, N1 has slope 1 − 4ζ = −1.8 in both directions. N4 = 4ζξ has slope 2.8 − 0.4 =
  // 2.4 along ξ and −0.4 along η.
  const double z3 = 1 - xi - eta;
  const auto six = GetShapeFunctionDerivatives(set2DTriangle6Nodes, xi, eta, z3);
  EXPECT_NEAR(six[0][0], 1 - 4 * z3, 1e-15);
  EXPECT_NEAR(six[0][1], 1 - 4 * z3, 1e-15);
  EXPECT_NEAR(six[3][0], 4 * z3 - 4 * xi, 1e-15);
  EXPECT_NEAR(six[3][1], -4 * xi, 1e-15);
}

TEST(ShapeFunctions, ExtrapolationKeepsConstantsAndLinearFields) {
  for (const auto kind : Kinds) {
    SCOPED_TRACE(shape_functions_test::Name(kind));
    const TExtrapolationMatrix m = GetNodeExtrapolationMatrix(kind);
    const auto& points = StressPointLocalCoordinates(kind);
    const auto& nodes = NodeLocalCoordinates(kind);
    // A field linear in the local coordinates, sampled at the stress points.
    const auto field = [](const TQvxPointRec& p) { return 3.0 - 2.0 * p.X + 5.0 * p.Y + 0.5 * p.Z; };
    // Covers all rows of the matrix, including those past the kind's nodes, which must be zero.
    for (std::size_t n = 0; n < static_cast<std::size_t>(MaxExtrapolationNodes); ++n) {
      double constant = 0, linear = 0;
      for (std::size_t s = 0; s < points.size(); ++s) {
        // The result is 7.25 times the row's sum, so this demands weights that add up to 1.
        constant += m[n][s] * 7.25;
        linear += m[n][s] * field(points[s]);
      }
      for (std::size_t s = points.size(); s < static_cast<std::size_t>(MaxStressPoints); ++s) EXPECT_EQ(m[n][s], 0.0);
      if (n >= nodes.size()) {
        EXPECT_EQ(constant, 0.0) << "row " << n + 1 << " beyond the nodes";
        // Leaves before nodes[n] would be read out of range.
        continue;
      }
      EXPECT_NEAR(constant, 7.25, 1e-13) << "node " << n + 1;
      TQvxPointRec node = nodes[n];
      // The stress points carry ζ and the field has a 0.5·Z term, so the node needs its ζ too. At
      // the corner ζ = 1 the field is 3.5; the stored 0 would give 3.0.
      if (shape_functions_test::IsTriangle(kind)) node.Z = 1 - node.X - node.Y;
      EXPECT_NEAR(linear, field(node), 1e-12) << "node " << n + 1;
    }
  }
}

TEST(ShapeFunctions, ExtrapolationTablesHoldTheirStoredValues) {
  using enum TSoilElemType;
  const auto tetra = GetNodeExtrapolationMatrix(set3DTetra10Nodes);
  // sHalf is the mean of s0 and s1, as fits a node midway between two corners. Also s1 + 3·s0 = 1
  // and 2·sHalf + 2·s0 = 1 to rounding, so rows built from them keep constants.
  const double s0 = -0.30901699437494745, sHalf = 0.8090169943749475, s1 = 1.9270509831248424;
  EXPECT_NEAR(tetra[0][0], s1, 1e-15);
  EXPECT_EQ(tetra[0][1], s0);
  EXPECT_EQ(tetra[9][2], sHalf);
  EXPECT_EQ(tetra[9][3], sHalf);
  EXPECT_NEAR(tetra[9][0], s0, 1e-15);
  const auto six = GetNodeExtrapolationMatrix(set2DTriangle6Nodes);
  // Node 1 gets its large weight from point 2, so stress points are not numbered like the corners.
  // 5/3 with two weights of −1/3 adds up to 1.
  EXPECT_EQ(six[0][1], 5.0 / 3.0);
  EXPECT_EQ(six[3][0], -1.0 / 3.0);
}

// The 15-node triangle takes each node from the stress points near it (one of
// three for the inner nodes), with weights that differ from the kernel's
// rounded table by less than its rounding, so that linear fields come back.
TEST(ShapeFunctions, FifteenNodeExtrapolationKeepsItsNearPoints) {
  const auto m = GetNodeExtrapolationMatrix(TSoilElemType::set2DTriangle15Nodes);
  // Expected non-zero pattern of one matrix row; both numberings start at 1 and are shifted down
  // when the matrix is read.
  struct TRow {
    int Node;
    std::vector<std::pair<int, double>> Weights;  // stress point (from 1), weight of the rounded table
  };
  // Each group adds up to 1 as the rows use it: c1 + 2·c2, 2·m1 + 2·m2 and q1 + q2 + q3.
  const double c1 = 1.5319148936170213, c2 = -0.26595744680851063, m1 = -0.13550135501355015, m2 = 0.6355013550135501,
               q1 = 0.47681159420289854, q2 = -0.2246376811594203, q3 = 0.7478260869565218;
  const TRow rows[] = {
      {1, {{2, c1}, {8, c2}, {9, c2}}},
      {2, {{3, c1}, {10, c2}, {11, c2}}},
      {3, {{1, c1}, {7, c2}, {12, c2}}},
      {4, {{5, m1}, {6, m1}, {9, m2}, {10, m2}}},
      {5, {{4, m1}, {6, m1}, {11, m2}, {12, m2}}},
      {6, {{4, m1}, {5, m1}, {7, m2}, {8, m2}}},
      {7, {{2, q1}, {8, q2}, {9, q3}}},
      {8, {{3, q1}, {10, q3}, {11, q2}}},
      {9, {{3, q1}, {10, q2}, {11, q3}}},
      {10, {{1, q1}, {7, q2}, {12, q3}}},
      {11, {{1, q1}, {7, q3}, {12, q2}}},
      {12, {{2, q1}, {8, q3}, {9, q2}}},
      {13, {{4, 0}, {5, 1}, {6, 0}}},
      {14, {{4, 0}, {5, 0}, {6, 1}}},
      {15, {{4, 1}, {5, 0}, {6, 0}}},
  };
  for (const TRow& row : rows) {
    const auto& weights = m[static_cast<std::size_t>(row.Node - 1)];
    // Visits every stress point, not just the listed ones, so an extra weight elsewhere in the row
    // is caught.
    for (int s = 1; s <= MaxStressPoints; ++s) {
      const auto it = std::find_if(row.Weights.begin(), row.Weights.end(), [&](const auto& w) { return w.first == s; });
      const double weight = weights[static_cast<std::size_t>(s - 1)];
      // An unlisted point must weigh exactly 0, while a listed one may differ by 6e-3. Points 4
      // and 6 are listed with 0 for node 13 and so get the tolerance.
      if (it == row.Weights.end()) EXPECT_EQ(weight, 0.0) << "node " << row.Node << " point " << s;
      else EXPECT_NEAR(weight, it->second, 6e-3) << "node " << row.Node << " point " << s;
    }
  }
  // Mirrored pairs weigh alike.
  EXPECT_NEAR(m[3][4], m[3][5], 1e-15);
  // Counted from 1 this is node 4 with points 9 and 10, the two m2 weights. They must agree far
  // more closely with each other than with the rounded table.
  EXPECT_NEAR(m[3][8], m[3][9], 1e-15);
}

TEST(ShapeFunctions, UnsupportedKindsRaiseTheFatalError) {
  using enum TSoilElemType;
  const auto expectFatal = [](TSoilElemType kind, const std::function<void()>& call) {
    try {
      call();
      // Reached only if the call returned normally. The failure is not fatal, so the remaining
      // calls and kinds are still tried.
      ADD_FAILURE() << "no error for kind " << static_cast<int>(Ord(kind));
    } catch (const Exception& e) {
      // The message carries the ordinal of the kind, not its name.
      EXPECT_EQ(e.Message(), "Fatal error: unexpected element type: " + std::to_string(Ord(kind)));
    }
  };
  for (const auto kind : {set3DPrism15Nodes, set3DTetra4Nodes, set2DTriangle3Nodes, static_cast<TSoilElemType>(9)}) {
    expectFatal(kind, [&] { GetShapeFunctionValues(kind, 0.1, 0.1, 0.1); });
    expectFatal(kind, [&] { GetShapeFunctionDerivatives(kind, 0.1, 0.1, 0.1); });
    expectFatal(kind, [&] { GetNodeExtrapolationMatrix(kind); });
    // The constructor itself fails, so no table object comes to exist for an unsupported kind.
    expectFatal(kind, [&] { TQvxShapeFunctions{kind}; });
  }
}

TEST(ShapeFunctions, PrecomputedTablesAreTheValuesAtNodesAndStressPoints) {
  for (const auto kind : Kinds) {
    SCOPED_TRACE(shape_functions_test::Name(kind));
    const TQvxShapeFunctions functions(kind);
    const int nodes = GetShapeNodeCount(kind);
    // Rows past the kind's nodes are still valid to ask for and hold zeros: row 7 of the 6-node
    // triangle raises no error.
    for (int k = 1; k <= MaxShapeNodes; ++k) {
      const TShapeArray row = functions.GetNodeShapeFunction(k);
      for (int i = 1; i <= MaxShapeNodes; ++i)
        EXPECT_NEAR(row[static_cast<std::size_t>(i - 1)], (i == k && k <= nodes) ? 1.0 : 0.0, 1e-14);
    }
    const auto& p = NodeLocalCoordinates(kind)[1];
    const double zeta = shape_functions_test::IsTriangle(kind) ? 1 - p.X - p.Y : p.Z;
    // Compared exactly, so the table must be filled by the same computation with the same ζ; a
    // value that is merely close would fail.
    EXPECT_EQ(functions.GetNodeDerivativeShapeFunction(2), GetShapeFunctionDerivatives(kind, p.X, p.Y, zeta));

    const auto& points = StressPointLocalCoordinates(kind);
    for (std::size_t s = 0; s < points.size(); ++s) {
      // Stress points already carry ζ for triangles, so q.Z is passed unchanged, unlike the node's
      // Z above.
      const auto& q = points[s];
      EXPECT_EQ(functions.GetStressPointShapeFunction(static_cast<int>(s + 1)),
                GetShapeFunctionValues(kind, q.X, q.Y, q.Z));
      EXPECT_EQ(functions.GetStressPointDerivativeShapeFunction(static_cast<int>(s + 1)),
                GetShapeFunctionDerivatives(kind, q.X, q.Y, q.Z));
    }
    // Numbers start at 1 and the limits are those of the arrays, not of the kind: 0, 13 for stress
    // points and 16 for nodes are refused for every kind in the loop.
    EXPECT_THROW(functions.GetNodeShapeFunction(0), ERangeError);
    EXPECT_THROW(functions.GetNodeDerivativeShapeFunction(16), ERangeError);
    EXPECT_THROW(functions.GetStressPointShapeFunction(13), ERangeError);
    EXPECT_THROW(functions.GetStressPointDerivativeShapeFunction(0), ERangeError);
  }
}

TEST(ShapeFunctions, JacobianOfAnAffineTetrahedronIsTheMapsDeterminant) {
  using enum TSoilElemType;
  const shape_functions_test::TAffine map;
  const auto c =
      shape_functions_test::NodeCoordinates(set3DTetra10Nodes, [&](const TQvxPointRec& p) { return map.Map(p); });
  // An affine map has the same Jacobian everywhere, so all four stress points must give 8.602.
  const TQvxShapeFunctions functions(set3DTetra10Nodes);
  for (int s = 1; s <= 4; ++s)
    EXPECT_NEAR(GetJacobianDeterminant3D(10, functions.GetStressPointDerivativeShapeFunction(s), c.X, c.Y, c.Z),
                map.Det(), 1e-12);
  // An element numbered inside out has a negative determinant.
  auto flipped = c;
  // Exchanging two coordinates exchanges two lines of the Jacobian matrix, which turns 8.602 into
  // −8.602.
  std::swap(flipped.X, flipped.Y);
  EXPECT_LT(
      GetJacobianDeterminant3D(10, functions.GetStressPointDerivativeShapeFunction(1), flipped.X, flipped.Y, flipped.Z),
      0);
}

TEST(ShapeFunctions, CartesianDerivativesGiveExactGradientsOfLinearFields) {
  using enum TSoilElemType;
  // Curved 10-node tetrahedron: mid-edge nodes moved off the straight edges.
  const shape_functions_test::TAffine map;
  const auto curved = [&](const TQvxPointRec& p) {
    TQvxPointRec q = map.Map(p);
    // The products vanish at the corners and along edges from the local origin, so only the other
    // three mid-edge nodes move. Node 10 at (0.5, 0.5, 0) gets a bulge of 0.0375.
    const double bulge = 0.15 * (p.X * p.Y + p.Y * p.Z + p.Z * p.X);
    return TQvxPointRec{q.X + bulge, q.Y - bulge, q.Z + 0.5 * bulge};
  };
  const auto c = shape_functions_test::NodeCoordinates(set3DTetra10Nodes, curved);
  // u = G·x at every node; then Σd ∂Nd/∂xj · u(d)i = Gij anywhere in the element.
  const double G[3][3] = {{0.01, -0.02, 0.005}, {0.0, 0.03, -0.01}, {0.02, 0.0, -0.015}};
  for (const auto& p : shape_functions_test::SamplePoints(set3DTetra10Nodes)) {
    const auto D = GetShapeFunctionDerivatives(set3DTetra10Nodes, p.X, p.Y, p.Z);
    // The result is indexed by direction first and node second, the reverse of D.
    const auto B = GetCartesianDerivatives3D(10, D, c.X, c.Y, c.Z);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double grad = 0;
        for (std::size_t d = 0; d < 10; ++d) {
          // The field is linear in the global coordinates, which the element interpolates with the
          // same functions. Its gradient is therefore exact even on curved edges.
          const double u = G[i][0] * c.X[d] + G[i][1] * c.Y[d] + G[i][2] * c.Z[d];
          grad += B[static_cast<std::size_t>(j)][d] * u;
        }
        EXPECT_NEAR(grad, G[i][j], 1e-13) << i << "," << j;
      }
  }

  // The same in the plane for both triangles, with curved sides.
  for (const auto kind : {set2DTriangle6Nodes, set2DTriangle15Nodes}) {
    SCOPED_TRACE(shape_functions_test::Name(kind));
    const auto t = shape_functions_test::NodeCoordinates(kind, [](const TQvxPointRec& p) {
      // The terms in ξη and η² are quadratic, so both the 6-node and the 15-node functions
      // reproduce this mapping exactly.
      return TQvxPointRec{3 + 2 * p.X + 0.4 * p.Y + 0.2 * p.X * p.Y, 1 + 0.3 * p.X + 1.7 * p.Y - 0.1 * p.Y * p.Y, 0};
    });
    for (const auto& p : shape_functions_test::SamplePoints(kind)) {
      const auto N = GetShapeFunctionValues(kind, p.X, p.Y, p.Z);
      const auto D = GetShapeFunctionDerivatives(kind, p.X, p.Y, p.Z);
      const auto B =
          GetCartesianDerivatives2D(TAnalysisType::atPlaneStrain, GetShapeNodeCount(kind), N, D, t.X, t.Y, t.Z);
      double dudx = 0, dudy = 0;
      for (std::size_t d = 0; d < t.X.size(); ++d) {
        const double u = 0.02 * t.X[d] - 0.05 * t.Y[d];
        dudx += B[0][d] * u;
        dudy += B[1][d] * u;
        // The third row holds the hoop term, which plane strain does not have.
        EXPECT_EQ(B[2][d], 0.0);
      }
      EXPECT_NEAR(dudx, 0.02, 1e-13);
      EXPECT_NEAR(dudy, -0.05, 1e-13);
    }
  }
}

TEST(ShapeFunctions, AxisymmetricHoopTermDividesByTheRadius) {
  using enum TSoilElemType;
  const auto t = shape_functions_test::NodeCoordinates(set2DTriangle6Nodes, [](const TQvxPointRec& p) {
    return TQvxPointRec{2 + p.X, p.Y, 0};
  });
  const auto N = GetShapeFunctionValues(set2DTriangle6Nodes, 0.2, 0.3, 0.5);
  const auto D = GetShapeFunctionDerivatives(set2DTriangle6Nodes, 0.2, 0.3, 0.5);
  const auto B = GetCartesianDerivatives2D(TAnalysisType::atAxisymmetric, 6, N, D, t.X, t.Y, t.Z);
  // The radius is the interpolated x, which at ξ = 0.2 is 2 + 0.2 = 2.2.
  for (std::size_t d = 0; d < 6; ++d) EXPECT_NEAR(B[2][d], N[d] / 2.2, 1e-15);

  // On the axis the radius is floored at 1e-10: large but finite.
  const auto axis = shape_functions_test::NodeCoordinates(set2DTriangle6Nodes, [](const TQvxPointRec& p) {
    return TQvxPointRec{p.X, p.Y, 0};
  });
  // This point is a mid-side node on x = 0: one function is 1 and the others are 0, so one entry
  // is about 1e10. The tolerance of 1e-3 is then a relative 1e-13.
  const auto N0 = GetShapeFunctionValues(set2DTriangle6Nodes, 0, 0.5, 0.5);
  const auto D0 = GetShapeFunctionDerivatives(set2DTriangle6Nodes, 0, 0.5, 0.5);
  const auto B0 = GetCartesianDerivatives2D(TAnalysisType::atAxisymmetric, 6, N0, D0, axis.X, axis.Y, axis.Z);
  for (std::size_t d = 0; d < 6; ++d) {
    EXPECT_TRUE(std::isfinite(B0[2][d]));
    EXPECT_NEAR(B0[2][d], N0[d] / 1e-10, 1e-3);
  }
  // Plane strain and an undefined analysis leave the row at zero.
  for (const auto type : {TAnalysisType::atPlaneStrain, TAnalysisType::atUndefined}) {
    // Reuses the element whose radius is 2.2, so the zeros can only come from the analysis type.
    const auto plane = GetCartesianDerivatives2D(type, 6, N, D, t.X, t.Y, t.Z);
    for (double v : plane[2]) EXPECT_EQ(v, 0.0);
  }
}

TEST(ShapeFunctions, NodeCountsBeyondTheArraysAreRangeErrors) {
  const TShapeDerivativeArray D{};
  const TShapeArray N{};
  const std::vector<double> fifteen(15, 1.0), three(3, 1.0), sixteen(16, 1.0);
  // The lists do hold 16 entries; it is the node count that exceeds the shape arrays.
  EXPECT_THROW(GetJacobianDeterminant3D(16, D, sixteen, sixteen, sixteen), ERangeError);
  // Here the count suits the arrays, but x has only 3 entries for 4 nodes. The next check does the
  // same with a short y list.
  EXPECT_THROW(GetCartesianDerivatives3D(4, D, three, fifteen, fifteen), ERangeError);
  EXPECT_THROW(GetCartesianDerivatives2D(TAnalysisType::atPlaneStrain, 6, N, D, fifteen, three, fifteen), ERangeError);
  EXPECT_THROW(GetJacobianDeterminant3D(-1, D, fifteen, fifteen, fifteen), ERangeError);
  // A singular Jacobian is not guarded: the derivatives are not finite.
  const auto B = GetCartesianDerivatives3D(
      15, GetShapeFunctionDerivatives(TSoilElemType::set3DTetra10Nodes, 0.1, 0.1, 0.1), fifteen, fifteen, fifteen);
  // All nodes lie at (1, 1, 1), so the Jacobian entries reduce to sums of the derivatives, which
  // vanish, and the inverse divides by zero.
  EXPECT_FALSE(std::isfinite(B[0][0]));
}

TEST(ShapeFunctions, WedgeAndLinearTriangleInterpolateTheirNodes) {
  // Wedge nodes (ξ, η, ζ) in their documented order.
  const std::array<TQvxPointRec, 15> wedge{{{0, 0, -1},
                                            {1, 0, -1},
                                            {0, 1, -1},
                                            {0, 0, 1},
                                            {1, 0, 1},
                                            {0, 1, 1},
                                            {0.5, 0, -1},
                                            {0.5, 0.5, -1},
                                            {0, 0.5, -1},
                                            {0, 0, 0},
                                            {1, 0, 0},
                                            {0, 1, 0},
                                            {0.5, 0, 1},
                                            {0.5, 0.5, 1},
                                            {0, 0.5, 1}}};
  // The k-th function must belong to the k-th listed node, so this fixes the numbering as well as
  // the values.
  for (std::size_t k = 0; k < wedge.size(); ++k) {
    const auto n = GetWedge15ShapeFunctionValues(wedge[k].X, wedge[k].Y, wedge[k].Z);
    for (std::size_t i = 0; i < n.size(); ++i) EXPECT_NEAR(n[i], i == k ? 1.0 : 0.0, 1e-15) << k << "," << i;
  }
  const auto linear = GetTriangle3ShapeFunctionValues(0.2, 0.3, 0.5);
  // The functions are ζ, ξ, η in that order, so node 1 is the corner where ζ = 1.
  EXPECT_EQ(linear[0], 0.5);
  EXPECT_EQ(linear[1], 0.2);
  EXPECT_EQ(linear[2], 0.3);
  // The linear triangle returns the same padded array, with zeros after its three values.
  for (std::size_t i = 3; i < linear.size(); ++i) EXPECT_EQ(linear[i], 0.0);
}
