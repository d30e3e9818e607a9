#include "model/datamodel/SoilElem2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>

#include "runtime/Exceptions.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace soil_elem_2d_test {

using test::TSoilMesh;
using P = TQvxPointRec;

// Corners, then the midpoints of the sides 0-1, 1-2, 2-0.
std::array<P, 6> StraightTriangle(const P& A, const P& B, const P& C) {
  return {A, B, C, P::Average(A, B), P::Average(B, C), P::Average(C, A)};
}

const std::array<P, 6> Equilateral = StraightTriangle({0, 0, 0}, {2, 0, 0}, {1, std::sqrt(3.0), 0});
const std::array<P, 6> Right = StraightTriangle({0, 0, 0}, {4, 0, 0}, {0, 2, 0});

TEST(SoilElem2D, CurvedOnlyWhenAMidSideNodeBendsItsSide) {
  TSoilMesh mesh;
  EXPECT_FALSE(test::AddTriangle6(mesh, Right).IsCurved());
  // Node 4 (side 1-2) moved off the line: unit vectors of the halves differ by
  // about twice the angle, so 1e-5 stays straight and 1e-3 bends it.
  std::array<P, 6> nodes = Right;
  nodes[4] = nodes[4] + P{1e-5, 2e-5, 0};
  EXPECT_FALSE(test::AddTriangle6(mesh, nodes).IsCurved());
  nodes[4] = Right[4] + P{1e-3, 2e-3, 0};
  EXPECT_TRUE(test::AddTriangle6(mesh, nodes).IsCurved());
}

TEST(SoilElem2D, PointsOnSidesAreContainedAndCornersGetTheirLocalCoordinates) {
  TSoilMesh mesh;
  const TSoilElem& element = test::AddTriangle6(mesh, Right);
  EXPECT_DOUBLE_EQ(element.Det(), 8.0);  // twice the area
  for (const P& p : {P{2, 0, 0}, P{2, 1, 0}, P{0, 1, 0}, P{1, 0.5, 0}, P{4, 0, 0}})
    EXPECT_TRUE(element.ContainsPoint(p, false)) << p.ToString();
  for (const P& p : {P{2, -1e-9, 0}, P{3, 1, 0}, P{-0.1, 1, 0}}) EXPECT_FALSE(element.ContainsPoint(p, false));

  double xi = -1, eta = -1, zeta = -1;
  ASSERT_TRUE(element.GetPointFactors({0, 2, 0}, xi, eta, zeta, false, false));
  EXPECT_EQ((P{xi, eta, zeta}), element.ShapeData()->GetShapeLocations(2));
  // Inside: the shape functions at the found coordinates give the point back.
  ASSERT_TRUE(element.GetPointFactors({1, 0.5, 0}, xi, eta, zeta, false, false));
  const TShapeArray n = element.GetShapeArray(xi, eta, 0);
  P back;
  for (int j = 0; j < 6; ++j) back = back + n[static_cast<std::size_t>(j)] * element.Node(j).Coord();
  EXPECT_NEAR(back.X, 1, 1e-12);
  EXPECT_NEAR(back.Y, 0.5, 1e-12);
  EXPECT_FALSE(element.GetPointFactors({3, 3, 0}, xi, eta, zeta, false, false));
  // Skipping the containment test extrapolates instead.
  EXPECT_TRUE(element.GetPointFactors({3, 3, 0}, xi, eta, zeta, true, false));
}

TEST(SoilElem2D, ACurvedTriangleIsSearchedFaceByFace) {
  TSoilMesh mesh;
  std::array<P, 6> nodes = Right;
  nodes[3] = {2, -0.5, 0};  // side 0-1 bulges downwards
  const TSoilElem& element = test::AddTriangle6(mesh, nodes);
  ASSERT_TRUE(element.IsCurved());
  const P inBulge{2, -0.2, 0};
  EXPECT_TRUE(element.ContainsPoint(inBulge, false));
  double xi = 0, eta = 0, zeta = 0;
  EXPECT_TRUE(element.GetPointFactors(inBulge, xi, eta, zeta, false, false));
  EXPECT_GT(xi, 0.0);
  const std::vector<P> positions(nodes.begin(), nodes.end());
  EXPECT_TRUE(element.GetDeformedPointFactors(positions, inBulge, xi, eta, zeta));
  EXPECT_FALSE(element.GetDeformedPointFactors(positions, {2, -0.6, 0}, xi, eta, zeta));
}

// Side nodes on their straight sides but off their middles leave the triangle straight, but its map is not
// linear: points, its own stress points among them, get the local coordinates its shape functions map onto
// them, not those of the corner triangle.
TEST(SoilElem2D, SideNodesOffTheirMiddlesAreLocatedOnTheShapeFunctions) {
  TSoilMesh mesh;
  std::array<P, 6> nodes = Right;
  nodes[3] = P{0.3 * 4, 0, 0};                 // 0.3 of side 0-1
  nodes[4] = P{4, 0, 0} + 0.4 * P{-4, 2, 0};   // 0.4 of side 1-2
  nodes[5] = P{0, 2, 0} + 0.65 * P{0, -2, 0};  // 0.65 of side 2-0
  const TSoilElem& element = test::AddTriangle6(mesh, nodes);
  EXPECT_FALSE(element.IsCurved());
  std::vector<P> locals = {{0.2, 0.3, 0}, {0.6, 0.1, 0}, {0.05, 0.9, 0}};
  for (const P& point : StressPointLocalCoordinates(TSoilElemType::set2DTriangle6Nodes)) locals.push_back(point);
  for (const P& local : locals) {
    const TShapeArray n = element.GetShapeArray(local.X, local.Y, 0);
    P global;
    for (int j = 0; j < 6; ++j) global = global + n[static_cast<std::size_t>(j)] * element.Node(j).Coord();
    EXPECT_TRUE(element.ContainsPoint(global, false)) << local.ToString();
    double xi = 0, eta = 0, zeta = 0;
    ASSERT_TRUE(element.GetPointFactors(global, xi, eta, zeta, false, false)) << local.ToString();
    EXPECT_NEAR(xi, local.X, 1e-9) << local.ToString();
    EXPECT_NEAR(eta, local.Y, 1e-9) << local.ToString();
  }
}

TEST(SoilElem2D, DegenerateTrianglesHaveNoLocalCoordinates) {
  TSoilMesh mesh;
  const TSoilElem& line = test::AddTriangle6(mesh, StraightTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
  EXPECT_EQ(line.Det(), 0.0);
  double xi = 0, eta = 0, zeta = 0;
  EXPECT_FALSE(line.GetPointFactors({0.5, 0, 0}, xi, eta, zeta, false, false));
  EXPECT_EQ(line.GetQQuality(false), 0.0);
}

TEST(SoilElem2D, QualityMeasures) {
  TSoilMesh mesh;
  const TSoilElem& equilateral = test::AddTriangle6(mesh, Equilateral);
  const TSoilElem& right = test::AddTriangle6(mesh, Right);
  struct Case {
    double (TSoilElem::*Quality)(bool) const;
    double Equilateral;
    double Right;
  };
  const double c = std::sqrt(20.0);
  const Case cases[] = {
      {&TSoilElem::GetLengthQuality, 1.0, 2 / c},
      {&TSoilElem::GetAngleQuality, 1.0, std::atan(0.5) * 3 / std::numbers::pi},
      {&TSoilElem::GetQQuality, 1.0, (2 + c - 4) * (c + 4 - 2) * (4 + 2 - c) / (4 * 2 * c)},
      {&TSoilElem::GetAreaQuality, 1.0, 1.0},
      {&TSoilElem::GetVolumeQQuality, 1.0, 1.0},
      {&TSoilElem::GetQualitySICN, 1.0, 1.0},
  };
  for (const auto& q : cases) {
    EXPECT_NEAR((equilateral.*q.Quality)(false), q.Equilateral, 1e-12);
    EXPECT_NEAR((right.*q.Quality)(false), q.Right, 1e-12);
  }
}

TEST(SoilElem2D, TwoCornersOnOneNodeFilterTheElement) {
  TNodeList nodes;
  for (int i = 0; i < 6; ++i) nodes.Add(i, i * i, 0);
  for (const auto& [from, to, filtered] : {std::tuple{-1, -1, false}, std::tuple{1, 0, true}, std::tuple{2, 1, true},
                                           std::tuple{2, 0, true}, std::tuple{4, 3, false}}) {
    std::array<TNode, 6> handles{nodes[0], nodes[1], nodes[2], nodes[3], nodes[4], nodes[5]};
    if (from >= 0) handles[static_cast<std::size_t>(from)] = nodes[to];
    TSoilElem2D6Node element(TSoilElemGlobalID::CreateFromOneBasedIndex(1));
    element.SetNodes(handles);
    element.TestFilter();
    EXPECT_EQ(element.IsFiltered(), filtered) << from << " " << to;
  }
}

TEST(SoilElem2D, SidesOfBothTriangleKinds) {
  TSoilElem2D6Node six(TSoilElemGlobalID::CreateFromOneBasedIndex(1));
  TSoilElem2D15Node fifteen(TSoilElemGlobalID::CreateFromOneBasedIndex(1));
  EXPECT_EQ(six.SupportedSideTypes().Raw(), 0xE00u);
  for (int side = 0; side < 3; ++side) {
    const auto component = static_cast<TModelComponentType>(9 + side);
    std::array<std::int32_t, 1> index{-1};
    six.GetLinkSideNodeIndices(component, index);
    EXPECT_EQ(index[0], 3 + side);
    index[0] = -1;
    fifteen.GetLinkSideNodeIndices(component, index);
    EXPECT_EQ(index[0], 3 + side);
    // The side's middle node is its mid-side node for both kinds.
    EXPECT_EQ(six.GetSideShapeData(component)->GetNodeIndices(1), 3 + side);
    EXPECT_EQ(fifteen.GetSideShapeData(component)->GetNodeIndices(2), 3 + side);
  }
  std::array<std::int32_t, 1> index{-1};
  try {
    six.GetLinkSideNodeIndices(TModelComponentType::esSoil_TSide_4, index);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unexpected side enumeration: 12");
  }
  fifteen.GetLinkSideNodeIndices(TModelComponentType::esSoil_TSide_4, index);
  EXPECT_EQ(index[0], -1);  // nothing written
  EXPECT_EQ(six.GetSideShapeData(TModelComponentType::esSoil_TSide_4), nullptr);
  EXPECT_THROW(six.GetAdjacentElement(TModelComponentType::esSoil_TSide_4), ERangeError);
  EXPECT_EQ(fifteen.NrStressPoints(), 12);
  EXPECT_EQ(fifteen.NodeCount(), 15);
  EXPECT_EQ(six.NrSides(), 1);
}

TEST(SoilElem2D, StressPointsAndInterpolationOfTheStrip) {
  TSoilMesh mesh;
  test::BuildTriangleStrip(mesh, 4);
  ASSERT_EQ(mesh.Elements.Count(), 4);
  ASSERT_EQ(mesh.StressPoints.Count(), 12);
  const TSoilElem& third = *mesh.Elements[2];
  EXPECT_EQ(third.GetStressPoint(0)->ID(), 7);
  EXPECT_EQ(third.Cluster(), mesh.Clusters[1].get());
  // A quadratic field is interpolated exactly by six-node triangles.
  auto field = [](const P& p) { return 1 + p.X * p.X - 2 * p.X * p.Y + 3 * p.Y; };
  std::array<double, 6> atNodes;
  for (int j = 0; j < 6; ++j) atNodes[static_cast<std::size_t>(j)] = field(third.Node(j).Coord());
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(third.InterpolateNodeValuetoStressPoint(atNodes, third.GetStressPoint(k)),
                field(third.GetStressPoint(k)->Coord()), 1e-12);
  // A stress point of another element counts as the first one.
  EXPECT_EQ(third.InterpolateNodeValuetoStressPoint(atNodes, mesh.Elements[0]->GetStressPoint(2)),
            third.InterpolateNodeValuetoStressPoint(atNodes, third.GetStressPoint(0)));
  // Triangles make their stress points at the origin; the fixture, as a loader, places them.
  TSoilElem2D6Node loose(TSoilElemGlobalID::CreateFromOneBasedIndex(9));
  TStressPointList points;
  const TNode corners[] = {mesh.Nodes[0], mesh.Nodes[1], mesh.Nodes[2]};
  loose.SetNodes(corners);
  loose.CreateStressPoints(points);
  EXPECT_EQ(points.Count(), 27);
  EXPECT_EQ(points.Get(25)->Coord(), P(0, 0, 0));
}

// The 15-node triangle carries quartic fields exactly and finds its points through its sub-triangles.
TEST(SoilElem2D, FifteenNodeTriangle) {
  TSoilMesh mesh;
  const TSoilElem& element = test::AddStraightTriangle15(mesh, {{{1, 1, 0}, {5, 2, 0}, {2, 4, 0}}});
  EXPECT_FALSE(element.IsCurved());
  EXPECT_DOUBLE_EQ(element.Det(), 11.0);
  ASSERT_EQ(element.NrStressPoints(), 12);
  auto field = [](const P& p) { return p.X * p.X * p.Y - 2 * p.Y * p.Y * p.Y * p.X + p.X; };
  std::array<double, 15> atNodes;
  for (int j = 0; j < 15; ++j) atNodes[static_cast<std::size_t>(j)] = field(element.Node(j).Coord());
  for (int k = 0; k < 12; ++k) {
    const TStressPoint* point = element.GetStressPoint(k);
    EXPECT_NEAR(element.InterpolateNodeValuetoStressPoint(atNodes, point), field(point->Coord()), 1e-9) << k;
  }
  const P inside{2.5, 2.2, 0};
  EXPECT_TRUE(element.ContainsPoint(inside, false));
  double xi = 0, eta = 0, zeta = 0;
  ASSERT_TRUE(element.GetPointFactors(inside, xi, eta, zeta, false, false));
  const TShapeArray n = element.GetShapeArray(xi, eta, 0);
  P back;
  for (int j = 0; j < 15; ++j) back = back + n[static_cast<std::size_t>(j)] * element.Node(j).Coord();
  EXPECT_NEAR(back.X, inside.X, 1e-12);
  EXPECT_NEAR(back.Y, inside.Y, 1e-12);
}

}  // namespace soil_elem_2d_test
}  // namespace qvx
