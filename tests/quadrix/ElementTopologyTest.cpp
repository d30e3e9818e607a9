/*
 * Checks the element topology functions of the quadrix platform against each other and against
 * literal values. A catalogue of element types and a list of integration methods drive the broad
 * tests, which combine node positions, shape functions, integration points and extrapolation
 * weights, so an error in one of these shows up as a mismatch with another. The remaining tests
 * pin orders and numbers that such cross-checks would not notice, such as two points swapped
 * consistently. The tests share only constant tables and stateless helpers, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/quadrix/ElementTopology.h"

using namespace quadrix;
using namespace qvx::TProjectDB;

namespace element_topology_test {

// Absolute, which suits coordinates and weights of order 1. Extrapolated field values are compared
// with a wider 1e-9 instead.
constexpr double Tolerance = 1e-12;

struct TCatalogueRow {
  TMeshElementType Type;
  int Dimension;
  // For interfaces this counts both nodes of each pair: metLineInterfaceOrder1 has 4 where
  // metLineOrder1 has 2.
  int Nodes;
  // Nodes 2k and 2k + 1 then form a pair at one place, which changes the shape function values
  // expected at the nodes.
  bool Interface;
};

// A row added here takes its type through each test that loops over the table. Dimension 0 is a
// valid entry: such a type has nodes but an empty coordinate list.
constexpr TCatalogueRow Catalogue[] = {
    {metNodeOrder0, 0, 1, false},
    {metLineOrder0, 1, 1, false},
    {metLineOrder1, 1, 2, false},
    {metLineOrder2, 1, 3, false},
    {metLineOrder4, 1, 5, false},
    {metLineInterfaceOrder1, 1, 4, true},
    {metLineInterfaceOrder2, 1, 6, true},
    {metLineInterfaceOrder4, 1, 10, true},
    {metTriangleOrder1, 2, 3, false},
    {metTriangleOrder2, 2, 6, false},
    {metTriangleOrder4, 2, 15, false},
    {metTriangleInterfaceOrder1, 2, 6, true},
    {metTriangleInterfaceOrder2, 2, 12, true},
    {metTetrahedronOrder1, 3, 4, false},
    {metTetrahedronOrder2, 3, 10, false},
    {metPointInterface, 0, 2, true},
    {metQuadFirstOrder, 2, 4, false},
    {metQuadSecondOrder, 2, 8, false},
};

// imtNone and imtNoIntegration are included on purpose: they have no points for the catalogue's
// types and so exercise the negative count in the loops below.
constexpr TIntegrationMethodType Methods[] = {
    imtNone,         imtGaussOrder1,       imtGaussOrder2,       imtGaussOrder4,
    imtGaussOrder6,  imtNewtonCotesOrder1, imtNewtonCotesOrder2, imtNewtonCotesOrder4,
    imtNoIntegration};

std::string Name(TMeshElementType type) { return std::to_string(static_cast<int>(type)); }

// Unpacks one point from a list stored point by point: with dimension 2, index 8 reads entries 16
// and 17. The index is not checked, so callers must keep it below the number of points; with
// dimension 0 nothing is read.
std::array<double, 3> Local(std::span<const double> coords, int dimension, int index) {
  // Coordinates beyond the dimension keep 0.3 rather than 0, so a shape function that wrongly used
  // one would be likely to give a visibly wrong value. In Field they only add a constant: on a
  // line it becomes 0.75 + 2x.
  std::array<double, 3> x{0.3, 0.3, 0.3};
  for (int d = 0; d < dimension; ++d)
    x[static_cast<std::size_t>(d)] = coords[static_cast<std::size_t>(index * dimension + d)];
  return x;
}

std::vector<double> Shape(TMeshElementType type, const std::array<double, 3>& x) {
  std::vector<double> n(static_cast<std::size_t>(NodeCount(type)));
  // ShapeFunctions writes through a bare pointer, so the vector must already hold NodeCount
  // values. EXPECT is used because ASSERT cannot return from a function that has a result; after a
  // failure the caller still gets the vector.
  EXPECT_TRUE(ShapeFunctions(type, x.data(), n.data()));
  return n;
}

// A linear field of the local coordinates.
double Field(const std::array<double, 3>& x) { return 1.5 + 2 * x[0] - 3 * x[1] + 0.5 * x[2]; }

}  // namespace element_topology_test

using namespace element_topology_test;

TEST(ElementTopology, CatalogueOfElementTypes) {
  for (const auto& row : Catalogue) {
    EXPECT_EQ(Dimension(row.Type), row.Dimension) << Name(row.Type);
    EXPECT_EQ(NodeCount(row.Type), row.Nodes) << Name(row.Type);
    EXPECT_EQ(NodeCoordinates(row.Type).size(), static_cast<std::size_t>(row.Dimension * row.Nodes));
  }
  for (const auto unknown :
       {metNone, metNoElement, static_cast<TMeshElementType>(20), static_cast<TMeshElementType>(255)}) {
    // Failure is -1 here because 0 is a real dimension, while 0 can stand for no nodes.
    EXPECT_EQ(Dimension(unknown), -1);
    EXPECT_EQ(NodeCount(unknown), 0);
    EXPECT_EQ(IntegrationPointCount(unknown, imtGaussOrder2), -1);
    double n[MaxNodes];
    const double x[3] = {0, 0, 0};
    EXPECT_FALSE(ShapeFunctions(unknown, x, n));
  }
}

TEST(ElementTopology, NodeOrdersOfTheSoilElements) {
  // Tetrahedron corners 1 (0, 0, 1) and 2 (1, 0, 0), mid-edge node 5 between them.
  const auto tet = NodeCoordinates(metTetrahedronOrder2);
  // Exact comparison works because these coordinates are all binary fractions, such as 0.5.
  EXPECT_EQ(Local(tet, 3, 1), (std::array<double, 3>{0, 0, 1}));
  EXPECT_EQ(Local(tet, 3, 2), (std::array<double, 3>{1, 0, 0}));
  EXPECT_EQ(Local(tet, 3, 5), (std::array<double, 3>{0.5, 0, 0.5}));
  EXPECT_EQ(Local(tet, 3, 9), (std::array<double, 3>{0.5, 0.5, 0}));
  // 15-node triangle: quarter point 8 near node 1 on side 1-2, inner node 13.
  const auto tri = NodeCoordinates(metTriangleOrder4);
  // Compared one by one, since the third value of Local is only filler for a triangle.
  EXPECT_EQ(Local(tri, 2, 8)[0], 0.75);
  EXPECT_EQ(Local(tri, 2, 8)[1], 0.25);
  EXPECT_EQ(Local(tri, 2, 13)[0], 0.5);
  EXPECT_EQ(Local(tri, 2, 13)[1], 0.25);
  // Line interface: pairs at the ends, then the middle.
  EXPECT_EQ((std::vector<double>(NodeCoordinates(metLineInterfaceOrder2).begin(),
                                 NodeCoordinates(metLineInterfaceOrder2).end())),
            (std::vector<double>{-1, -1, 1, 1, 0, 0}));
}

// Each node's function is 1 at its node and 0 at the others; interface nodes
// share their place with their pair and take half each.
TEST(ElementTopology, ShapeFunctionsInterpolateTheNodes) {
  for (const auto& row : Catalogue) {
    for (int i = 0; i < row.Nodes; ++i) {
      const auto n = Shape(row.Type, Local(NodeCoordinates(row.Type), row.Dimension, i));
      for (int j = 0; j < row.Nodes; ++j) {
        // Integer division finds the pair: at node 3, functions 2 and 3 both have 3 / 2 = 1 and
        // are 0.5 each, the others 0.
        const double expected = row.Interface ? (i / 2 == j / 2 ? 0.5 : 0.0) : (i == j ? 1.0 : 0.0);
        EXPECT_NEAR(n[static_cast<std::size_t>(j)], expected, Tolerance)
            << Name(row.Type) << " node " << i << ", " << j;
      }
    }
  }
}

// At every integration point of every rule: the functions sum to 1 and
// reproduce the point's own position from the node positions.
TEST(ElementTopology, ShapeFunctionsAtIntegrationPoints) {
  for (const auto& row : Catalogue) {
    for (const auto method : Methods) {
      const int count = IntegrationPointCount(row.Type, method);
      // A negative count means that the type has no such rule; cast to size_t below, it would
      // become a huge size.
      if (count < 0) continue;
      const auto points = IntegrationPointCoordinates(row.Type, method);
      // Stops the test on a wrong size, because the loop below would otherwise read past the end
      // of the points.
      ASSERT_EQ(points.size(), static_cast<std::size_t>(count * row.Dimension));
      for (int s = 0; s < count; ++s) {
        const auto x = Local(points, row.Dimension, s);
        const auto n = Shape(row.Type, x);
        double sum = 0;
        std::array<double, 3> position{};
        for (int i = 0; i < row.Nodes; ++i) {
          sum += n[static_cast<std::size_t>(i)];
          for (int d = 0; d < row.Dimension; ++d)
            position[static_cast<std::size_t>(d)] +=
                n[static_cast<std::size_t>(i)] *
                Local(NodeCoordinates(row.Type), row.Dimension, i)[static_cast<std::size_t>(d)];
        }
        EXPECT_NEAR(sum, 1.0, Tolerance) << Name(row.Type) << " method " << static_cast<int>(method);
        // The one function can only return its node's position, wherever the point lies, so just
        // the sum is checked.
        if (row.Type == metLineOrder0) continue;  // one node: constant
        for (int d = 0; d < row.Dimension; ++d)
          EXPECT_NEAR(position[static_cast<std::size_t>(d)], x[static_cast<std::size_t>(d)], Tolerance)
              << Name(row.Type);
      }
    }
  }
}

TEST(ElementTopology, IntegrationPointCounts) {
  struct TRow {
    TMeshElementType Type;
    TIntegrationMethodType Method;
    int Count;
  };
  // The last three rows pin combinations without a rule, which must report -1 and not 0.
  const TRow rows[] = {
      {metTriangleOrder2, imtGaussOrder2, 3},
      {metTriangleOrder4, imtGaussOrder4, 12},
      {metTetrahedronOrder2, imtGaussOrder2, 4},
      {metLineOrder2, imtGaussOrder2, 2},
      {metLineOrder4, imtGaussOrder4, 4},
      {metLineOrder2, imtNewtonCotesOrder2, 3},
      {metLineInterfaceOrder2, imtNewtonCotesOrder2, 3},
      {metTriangleInterfaceOrder2, imtGaussOrder2, 3},
      {metQuadFirstOrder, imtGaussOrder2, 4},
      {metNodeOrder0, imtGaussOrder1, 1},
      {metPointInterface, imtNewtonCotesOrder2, 1},
      {metTetrahedronOrder2, imtGaussOrder4, -1},
      {metTriangleOrder2, imtGaussOrder6, -1},
      {metTetrahedronOrder2, imtNewtonCotesOrder4, -1},
  };
  for (const auto& row : rows)
    EXPECT_EQ(IntegrationPointCount(row.Type, row.Method), row.Count)
        << Name(row.Type) << " method " << static_cast<int>(row.Method);
  for (const auto& row : Catalogue) {
    EXPECT_EQ(IntegrationPointCount(row.Type, imtNone), -1);
    EXPECT_EQ(IntegrationPointCount(row.Type, imtNoIntegration), -1);
    EXPECT_EQ(IntegrationPointCount(row.Type, static_cast<TIntegrationMethodType>(200)), -1);
  }
}

TEST(ElementTopology, IntegrationPointsOfTheSoilElementsAndBeams) {
  // These literals are compared exactly below, so their digits matter: 1.0 / 6 is a different
  // double from 0.166666666666667.
  const double p = 0.166666666666667, q = 0.666666666666667;
  const auto tri = IntegrationPointCoordinates(metTriangleOrder2, imtGaussOrder2);
  EXPECT_EQ(std::vector<double>(tri.begin(), tri.end()), (std::vector<double>{p, q, p, p, q, p}));
  const double a = 0.1381966011250105, b = 0.5854101966249684;
  const auto tet = IntegrationPointCoordinates(metTetrahedronOrder2, imtGaussOrder2);
  // Read in threes: (a, a, a), (a, a, b), (b, a, a), (a, b, a). Points 1 and 2 lie towards corners
  // 1 (0, 0, 1) and 2 (1, 0, 0), so the order matters as much as the values.
  EXPECT_EQ(std::vector<double>(tet.begin(), tet.end()), (std::vector<double>{a, a, a, a, a, b, b, a, a, a, b, a}));
  const auto tri15 = IntegrationPointCoordinates(metTriangleOrder4, imtGaussOrder4);
  EXPECT_EQ(tri15[0], 0.063089014491502);
  EXPECT_EQ(tri15[1], 0.873821971016996);
  // Twelve points of two coordinates fill entries 0 to 23, so 22 and 23 are the last point.
  EXPECT_EQ(tri15[22], 0.310352451033785);
  EXPECT_EQ(tri15[23], 0.636502499121399);
  const auto beam = IntegrationPointCoordinates(metLineOrder2, imtGaussOrder2);
  EXPECT_EQ(std::vector<double>(beam.begin(), beam.end()),
            (std::vector<double>{-0.5773502691896257, 0.5773502691896257}));
}

TEST(ElementTopology, InterpolateWritesTheAskedComponents) {
  // Nodal (u, v) = (ξ, 2η) on the 6-node triangle, asked at (0.2, 0.3).
  const auto nodes = NodeCoordinates(metTriangleOrder2);
  // Interleaved by node: u of node i is at 2i and v at 2i + 1.
  std::vector<double> values;
  for (int i = 0; i < 6; ++i) {
    values.push_back(nodes[static_cast<std::size_t>(2 * i)]);
    values.push_back(2 * nodes[static_cast<std::size_t>(2 * i + 1)]);
  }
  // The NaN would spread into the results if a triangle's third coordinate were used.
  const double x[3] = {0.2, 0.3, std::nan("")};
  double result[3];
  Interpolate(metTriangleOrder2, values.data(), 2, x, result);
  EXPECT_NEAR(result[0], 0.2, Tolerance);
  EXPECT_NEAR(result[1], 0.6, Tolerance);
  // Only two components were asked for, and the third comes back as NaN rather than being left
  // alone.
  EXPECT_TRUE(std::isnan(result[2]));
  // With no components asked for, even the first entry, 0.2 from the call before, must turn into
  // NaN.
  Interpolate(metTriangleOrder2, values.data(), 0, x, result);
  EXPECT_TRUE(std::isnan(result[0]));
  Interpolate(metNone, values.data(), 1, x, result);
  EXPECT_TRUE(std::isnan(result[0]));
}

// Extrapolation gives a linear field's nodal values back from its values at
// the integration points, wherever the points determine one (the 15-node
// triangle's nodes from the points near them); rows sum to 1. (The 15-node
// triangle's weights are compared with the calculation model's in the
// project-database tests.)
TEST(ElementTopology, ExtrapolationReproducesLinearFields) {
  for (const auto& row : Catalogue) {
    for (const auto method : Methods) {
      const int count = IntegrationPointCount(row.Type, method);
      const auto matrix = ExtrapolationMatrix(row.Type, method);
      if (count < 0) {
        EXPECT_TRUE(matrix.empty());
        continue;
      }
      ASSERT_EQ(matrix.size(), static_cast<std::size_t>(count * row.Nodes));
      const auto points = IntegrationPointCoordinates(row.Type, method);
      // A linear field in d coordinates has d + 1 coefficients and needs as many points: 3 points
      // suffice on a triangle, 1 does not. With too few, only the row sum is checked, which means
      // a constant is still reproduced.
      const bool determined = count > row.Dimension;
      for (int n = 0; n < row.Nodes; ++n) {
        double sum = 0, value = 0;
        for (int s = 0; s < count; ++s) {
          // One row per node and one column per point: with 3 points, node 1 has entries 3 to 5.
          const double w = matrix[static_cast<std::size_t>(n * count + s)];
          sum += w;
          value += w * Field(Local(points, row.Dimension, s));
        }
        EXPECT_NEAR(sum, 1.0, Tolerance) << Name(row.Type) << " method " << static_cast<int>(method);
        if (determined) {
          EXPECT_NEAR(value, Field(Local(NodeCoordinates(row.Type), row.Dimension, n)), 1e-9)
              << Name(row.Type) << " method " << static_cast<int>(method) << " node " << n;
        }
      }
    }
  }
}

// The matrices are compared exactly, so where points and nodes coincide the weights must be
// precisely 0 and 1, with no rounding left over. The first matrix reads by node as (1, 0, 0), (0,
// 0, 1), (0, 1, 0).
TEST(ElementTopology, ExtrapolationFromPointsOnTheNodesPassesValuesOn) {
  // Newton–Cotes points of the 3-node line lie at −1, 0, 1: nodes 0, 1, 2 take points 0, 2, 1.
  EXPECT_EQ(ExtrapolationMatrix(metLineOrder2, imtNewtonCotesOrder2), (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 1, 0}));
  // Both nodes of a pair of the point interface take the one point.
  EXPECT_EQ(ExtrapolationMatrix(metPointInterface, imtGaussOrder1), (std::vector<double>{1, 1}));
}
