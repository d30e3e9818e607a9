// The element-topology library and the calculation model's interpolation of
// the soil elements must agree on node orders, shape functions, stress-point
// positions and extrapolation: stress-point results are stored in the
// library's point order and applied to nodes in the stored node order, so a
// disagreement would misplace every stress point without any error.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/QvxShapeFunctions.h"
#include "platform/quadrix/ElementTopology.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/StressPointTransform.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace shape_function_agreement_test {

constexpr double Tolerance = 1e-13;

struct TSoilElement {
  TSoilElemType Kind;
  TMeshElementType Type;
  TIntegrationMethodType Method;
  int Dimension;
};

constexpr TSoilElement SoilElements[] = {
    {TSoilElemType::set3DTetra10Nodes, metTetrahedronOrder2, imtGaussOrder2, 3},
    {TSoilElemType::set2DTriangle6Nodes, metTriangleOrder2, imtGaussOrder2, 2},
    {TSoilElemType::set2DTriangle15Nodes, metTriangleOrder4, imtGaussOrder4, 2},
};

std::string Name(const TSoilElement& AElement) { return std::string(EnumName(AElement.Kind)); }

// The calculation model's shape functions at a local position given as the library takes it.
TShapeArray CalcModelShape(const TSoilElement& AElement, const std::array<double, 3>& x) {
  const double third = AElement.Dimension == 2 ? 1 - x[0] - x[1] : x[2];
  return GetShapeFunctionValues(AElement.Kind, x[0], x[1], third);
}

std::array<double, 3> At(const TQvxPointRec& p) { return {p.X, p.Y, p.Z}; }

}  // namespace shape_function_agreement_test

using namespace shape_function_agreement_test;

TEST(ShapeFunctionAgreement, NodesAndShapeFunctions) {
  const std::array<double, 3> samples[] = {{0.1, 0.2, 0.3}, {0.37, 0.11, 0.05}, {0.02, 0.61, 0.2}, {0.25, 0.25, 0.25}};
  for (const auto& e : SoilElements) {
    const auto nodes = TFEToolboxUtils::GetLocalElementNodeCoordinates(e.Type);
    const auto& expected = NodeLocalCoordinates(e.Kind);
    ASSERT_EQ(nodes.size(), expected.size() * static_cast<std::size_t>(e.Dimension)) << Name(e);
    for (std::size_t n = 0; n < expected.size(); ++n)
      for (int d = 0; d < e.Dimension; ++d)
        EXPECT_EQ(nodes[n * static_cast<std::size_t>(e.Dimension) + static_cast<std::size_t>(d)],
                  At(expected[n])[static_cast<std::size_t>(d)])
            << Name(e) << " node " << n;
    for (const auto& x : samples) {
      std::array<double, quadrix::MaxNodes> values{};
      ASSERT_TRUE(quadrix::ShapeFunctions(e.Type, x.data(), values.data()));
      const auto reference = CalcModelShape(e, x);
      for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_NEAR(values[n], reference[n], Tolerance) << Name(e) << " node " << n;
    }
  }
}

// The library's integration points are the stress points, in the same order,
// and its weight vectors are the calculation model's shape functions there.
TEST(ShapeFunctionAgreement, StressPointsAndWeights) {
  for (const auto& e : SoilElements) {
    const auto points = TFEToolboxUtils::Wrapper().GetLocalIntegrationPointsCoordinates(e.Type, e.Method);
    const auto& expected = StressPointLocalCoordinates(e.Kind);
    ASSERT_EQ(points.size(), expected.size()) << Name(e);
    const TQvxShapeFunctions shapes(e.Kind);
    const auto weights = TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(e.Type, e.Method);
    ASSERT_EQ(weights.size(), expected.size());
    for (std::size_t s = 0; s < expected.size(); ++s) {
      EXPECT_EQ(points[s].X, expected[s].X) << Name(e) << " point " << s;
      EXPECT_EQ(points[s].Y, expected[s].Y) << Name(e) << " point " << s;
      if (e.Dimension == 3) {
        EXPECT_EQ(points[s].Z, expected[s].Z) << Name(e) << " point " << s;
      }
      const auto reference = shapes.GetStressPointShapeFunction(static_cast<int>(s) + 1);
      for (std::size_t n = 0; n < weights[s].size(); ++n)
        EXPECT_NEAR(weights[s][n], reference[n], Tolerance) << Name(e) << " point " << s << " node " << n;
    }
  }
}

TEST(ShapeFunctionAgreement, Extrapolation) {
  for (const auto& e : SoilElements) {
    const auto matrix = quadrix::ExtrapolationMatrix(e.Type, e.Method);
    const auto reference = GetNodeExtrapolationMatrix(e.Kind);
    const auto nodes = static_cast<std::size_t>(GetShapeNodeCount(e.Kind));
    const auto points = static_cast<std::size_t>(GetStressPointCount(e.Kind));
    ASSERT_EQ(matrix.size(), nodes * points) << Name(e);
    for (std::size_t n = 0; n < nodes; ++n)
      for (std::size_t s = 0; s < points; ++s)
        EXPECT_NEAR(matrix[n * points + s], reference[n][s], 1e-12) << Name(e) << " node " << n << " point " << s;
  }
}

// Stress points of a distorted element with shuffled node numbers through the
// transform, against the calculation model's interpolation of the same nodes.
TEST(ShapeFunctionAgreement, StressPointTransformOfADistortedElement) {
  for (const auto& e : SoilElements) {
    const auto& local = NodeLocalCoordinates(e.Kind);
    const std::size_t n = local.size(), dim = static_cast<std::size_t>(e.Dimension);
    // Node k of the element is mesh node number numbers[k]; one unused node first.
    std::vector<std::uint64_t> numbers(n);
    std::vector<double> mesh((n + 1) * dim, -99.0);
    std::vector<std::array<double, 3>> global(n);
    for (std::size_t k = 0; k < n; ++k) {
      numbers[k] = 2 + (k * 7) % n;
      const auto p = At(local[k]);
      global[k] = {2 * p[0] + 0.3 * p[1] + 0.05 * p[0] * p[1] + 10, 0.1 * p[0] + 1.5 * p[1] - 0.02 * p[2] - 4,
                   -0.3 * p[0] + 0.25 * p[1] + 3 * p[2] + 7.5};
      for (std::size_t d = 0; d < dim; ++d) mesh[(numbers[k] - 1) * dim + d] = global[k][d];
    }
    const TFMOMeshComponentType type(1, "soil", e.Type, e.Method);
    const TStressPointTransform transform(e.Dimension, type);
    std::vector<double> out(static_cast<std::size_t>(transform.StressPointCount()) * 3);
    transform.Convert(mesh.data(), numbers.data(), 3, out.data());
    const auto& points = StressPointLocalCoordinates(e.Kind);
    ASSERT_EQ(out.size(), points.size() * 3);
    for (std::size_t s = 0; s < points.size(); ++s) {
      const auto shape = GetShapeFunctionValues(e.Kind, points[s].X, points[s].Y, points[s].Z);
      for (std::size_t d = 0; d < 3; ++d) {
        double expected = 0;
        for (std::size_t k = 0; k < n && d < dim; ++k) expected += shape[k] * global[k][d];
        EXPECT_NEAR(out[s * 3 + d], expected, 1e-12) << Name(e) << " point " << s << " coordinate " << d;
      }
    }
  }
}
