#include "model/datamodel/SoilElem3DTetra.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Exceptions.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace soil_elem_3d_tetra_test {

using test::ExpectNear;
using test::TSoilMesh;
using ::testing::ElementsAre;
using P = TQvxPointRec;

// A regular tetrahedron (edge 2√2), positively oriented.
const std::array<P, 4> Regular = {{{1, 1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, 1}}};
// The corner tetrahedron of the local coordinates, stretched and sheared.
const std::array<P, 4> Skewed = {{{0, 0, 0}, {3, 0.5, 0}, {0.2, 2, 0.1}, {0.4, 0.3, 1.5}}};

// The position the element's shape functions give to local coordinates.
P GlobalOf(const TSoilElem& AElement, double Xi, double Eta, double Zeta) {
  const TShapeArray n = AElement.GetShapeArray(Xi, Eta, Zeta);
  P p;
  for (int j = 0; j < AElement.NodeCount(); ++j) p = p + n[static_cast<std::size_t>(j)] * AElement.Node(j).Coord();
  return p;
}

// A curved element: the mid-edge node of edge 0-1 pushed off its edge.
std::array<P, 10> Bulged(const std::array<P, 4>& ACorners, const P& AOffset) {
  std::array<P, 10> nodes = test::StraightTetraNodes(ACorners);
  nodes[4] = nodes[4] + AOffset;
  return nodes;
}

TEST(SoilElem3DTetra, TheRegularTetrahedronHasEveryQualityOne) {
  TSoilMesh mesh;
  const TSoilElem& element = test::AddStraightTetra(mesh, Regular);
  EXPECT_FALSE(element.IsCurved());
  EXPECT_EQ(element.MaxCurve(), 0.0);
  EXPECT_NEAR(element.Det(), 16.0 / 6, 1e-12);
  for (const auto quality : {&TSoilElem::GetLengthQuality, &TSoilElem::GetAreaQuality, &TSoilElem::GetAngleQuality,
                             &TSoilElem::GetQQuality, &TSoilElem::GetVolumeQQuality, &TSoilElem::GetQualitySICN})
    EXPECT_NEAR((element.*quality)(false), 1.0, 1e-9);
  // A flattened one scores lower on every measure.
  const TSoilElem& flat = test::AddStraightTetra(mesh, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3, 0.3, 0.05}}});
  for (const auto quality : {&TSoilElem::GetLengthQuality, &TSoilElem::GetAreaQuality, &TSoilElem::GetAngleQuality,
                             &TSoilElem::GetQQuality, &TSoilElem::GetVolumeQQuality, &TSoilElem::GetQualitySICN}) {
    const double q = (flat.*quality)(false);
    EXPECT_GT(q, 0.0);
    EXPECT_LT(q, 0.9);
  }
}

TEST(SoilElem3DTetra, QualitiesOfTheUpdatedMeshUseTheUpdatedCorners) {
  TSoilMesh mesh;
  const TSoilElem& element = test::AddStraightTetra(mesh, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
  // Deform it into the regular tetrahedron.
  for (int j = 0; j < 10; ++j) element.Node(j).SetUpdatedCoord(test::StraightTetraNodes(Regular)[j]);
  EXPECT_NEAR(element.GetDet(false), 1.0 / 6, 1e-15);
  EXPECT_NEAR(element.GetDet(true), 16.0 / 6, 1e-12);
  EXPECT_LT(element.GetLengthQuality(false), 0.99);
  EXPECT_NEAR(element.GetLengthQuality(true), 1.0, 1e-12);
  EXPECT_NEAR(element.GetQualitySICN(true), 1.0, 1e-9);
  EXPECT_TRUE(element.ContainsPoint({-0.9, -0.9, 0.85}, true));
  EXPECT_FALSE(element.ContainsPoint({-0.9, -0.9, 0.85}, false));
}

TEST(SoilElem3DTetra, PointsOnFacesAndCornersAreContained) {
  TSoilMesh mesh;
  const TSoilElem& element = test::AddStraightTetra(mesh, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
  struct Case {
    P Point;
    bool Inside;
  };
  const Case cases[] = {
      {{0.2, 0.2, 0.2}, true},    {{0.3, 0.3, 0.4}, true},     // inside; on the slanted face
      {{0.5, 0.0, 0.2}, true},    {{0, 0, 1}, true},           // on a face; a corner
      {{0.5, 0.5, 0.0}, true},    {{0.4, 0.4, 0.4}, false},    // on an edge; beyond the slanted face
      {{0.2, -1e-9, 0.2}, false}, {{0.2, -1e-11, 0.2}, true},  // just outside; within the tolerance
  };
  for (const auto& c : cases) EXPECT_EQ(element.ContainsPoint(c.Point, false), c.Inside) << c.Point.ToString();
  // A negatively oriented element contains the same points.
  const TSoilElem& turned = test::AddStraightTetra(mesh, {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}}});
  for (const auto& c : cases) EXPECT_EQ(turned.ContainsPoint(c.Point, false), c.Inside) << c.Point.ToString();
}

TEST(SoilElem3DTetra, LocalCoordinatesOfCornersAreExactAndInsideTheyInvertTheShapeFunctions) {
  TSoilMesh mesh;
  const TSoilElem& element = test::AddStraightTetra(mesh, Skewed);
  const TShapeData& shape = *element.ShapeData();
  for (int corner = 0; corner < 4; ++corner) {
    double xi = -1, eta = -1, zeta = -1;
    ASSERT_TRUE(element.GetPointFactors(element.Node(corner).Coord(), xi, eta, zeta, false, false)) << corner;
    const P expected = shape.GetShapeLocations(corner);
    EXPECT_EQ(xi, expected.X) << corner;
    EXPECT_EQ(eta, expected.Y) << corner;
    EXPECT_EQ(zeta, expected.Z) << corner;
  }
  const P locals[] = {{0.25, 0.25, 0.25}, {0.1, 0.7, 0.1}, {0.05, 0.05, 0.85}, {0.6, 0.0, 0.2}, {0.3, 0.3, 0.0}};
  for (const P& local : locals) {
    double xi = 0, eta = 0, zeta = 0;
    ASSERT_TRUE(element.GetPointFactors(GlobalOf(element, local.X, local.Y, local.Z), xi, eta, zeta, false, false));
    ExpectNear({xi, eta, zeta}, local, 1e-9);
  }
  double xi = 0, eta = 0, zeta = 0;
  EXPECT_FALSE(element.GetPointFactors({5, 5, 5}, xi, eta, zeta, false, false));
}

TEST(SoilElem3DTetra, ACurvedElementContainsItsBulgeAndFindsPointsInIt) {
  TSoilMesh mesh;
  const std::array<P, 4> corners = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  // Edge 0-1 lies along x; its mid-edge node bulges out of the element to y = -0.1.
  const TSoilElem& element = test::AddTetra(mesh, Bulged(corners, {0, -0.1, 0}));
  EXPECT_TRUE(element.IsCurved());
  EXPECT_GT(element.MaxCurve(), 0.3);
  EXPECT_FALSE(element.IsInsideOut());
  // Outside the corner tetrahedron, inside the sub-tetrahedron (0, 4, 6, 7).
  const P inBulge{0.3, -0.02, 0.05};
  EXPECT_TRUE(element.ContainsPoint(inBulge, false));
  const TSoilElem& straight = test::AddStraightTetra(mesh, corners);
  EXPECT_FALSE(straight.ContainsPoint(inBulge, false));
  // Points given by the shape functions are found again: the coordinates
  // found on a sub-tetrahedron are refined on the shape functions.
  for (const P& local : {P{0.1, 0.1, 0.5}, P{0.2, 0.3, 0.3}, P{0.1, 0.02, 0.4}}) {
    double xi = 0, eta = 0, zeta = 0;
    ASSERT_TRUE(element.GetPointFactors(GlobalOf(element, local.X, local.Y, local.Z), xi, eta, zeta, false, false));
    ExpectNear({xi, eta, zeta}, local, 1e-10);
  }
}

// Mid-edge nodes on their straight edges but off their middles (at 0.3 to 0.7 of them) leave the element
// straight, but its map is not linear: points, its own stress points among them, get the local coordinates its
// shape functions map onto them, not those of the corner tetrahedron.
TEST(SoilElem3DTetra, MidEdgeNodesOffTheirMiddlesAreLocatedOnTheShapeFunctions) {
  TSoilMesh mesh;
  constexpr int Edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  constexpr double Shares[6] = {0.3, 0.4, 0.6, 0.7, 0.35, 0.5};
  std::array<P, 10> nodes = test::StraightTetraNodes(Skewed);
  for (int e = 0; e < 6; ++e)
    nodes[static_cast<std::size_t>(4 + e)] =
        Skewed[Edges[e][0]] + Shares[e] * (Skewed[Edges[e][1]] - Skewed[Edges[e][0]]);
  const TSoilElem& element = test::AddTetra(mesh, nodes);
  EXPECT_FALSE(element.IsCurved());
  std::vector<P> locals = {{0.25, 0.25, 0.25}, {0.1, 0.7, 0.1}, {0.05, 0.05, 0.85}, {0.6, 0.0, 0.2}};
  for (const P& point : StressPointLocalCoordinates(TSoilElemType::set3DTetra10Nodes)) locals.push_back(point);
  for (const P& local : locals) {
    const P global = GlobalOf(element, local.X, local.Y, local.Z);
    EXPECT_TRUE(element.ContainsPoint(global, false)) << local.ToString();
    double xi = 0, eta = 0, zeta = 0;
    ASSERT_TRUE(element.GetPointFactors(global, xi, eta, zeta, false, false)) << local.ToString();
    ExpectNear({xi, eta, zeta}, local, 1e-9);
  }
}

// Whether a mid-edge node bends its edge is measured against the edge's
// length and the rounding of the coordinates, not in absolute terms.
TEST(SoilElem3DTetra, CurvatureIsRelativeToTheElementsSizeAndPlace) {
  TSoilMesh mesh;
  const std::array<P, 4> unit = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const auto scaled = [&](double ASize, double AOffset) {
    std::array<P, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) corners[i] = P{AOffset, AOffset, AOffset} + ASize * unit[i];
    return corners;
  };
  // A millimetre element whose mid-edge node lies 1e-4 of the edge off it.
  EXPECT_TRUE(test::AddTetra(mesh, Bulged(scaled(1e-3, 0), {0, -1e-7, 0})).IsCurved());
  EXPECT_FALSE(test::AddTetra(mesh, Bulged(scaled(1e-3, 0), {0, -1e-14, 0})).IsCurved());
  // A 100 m element at map coordinates whose mid-edge nodes are a unit in the last place off.
  std::array<P, 10> far = test::StraightTetraNodes(scaled(100, 1e6));
  for (std::size_t i = 4; i < 10; ++i) far[i].Y = std::nextafter(far[i].Y, INFINITY);
  EXPECT_FALSE(test::AddTetra(mesh, far).IsCurved());
  EXPECT_TRUE(test::AddTetra(mesh, Bulged(scaled(100, 1e6), {0, -1e-3, 0})).IsCurved());
}

TEST(SoilElem3DTetra, ACurvedElementTurnedInsideOutScoresTheWorst) {
  TSoilMesh mesh;
  const std::array<P, 4> corners = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  // The mid-edge node of edge 0-1 (along the local ζ) dragged past corner 0,
  // and off the edge: the Jacobian turns negative at the stress point near corner 0.
  std::array<P, 10> nodes = test::StraightTetraNodes(corners);
  nodes[4] = {-0.2, 0.001, 0};
  const TSoilElem& element = test::AddTetra(mesh, nodes);
  ASSERT_TRUE(element.IsCurved());
  ASSERT_TRUE(element.IsInsideOut());
  for (const auto quality : {&TSoilElem::GetLengthQuality, &TSoilElem::GetAreaQuality, &TSoilElem::GetAngleQuality,
                             &TSoilElem::GetQQuality, &TSoilElem::GetVolumeQQuality})
    EXPECT_EQ((element.*quality)(false), 0.0);
  EXPECT_EQ(element.GetQualitySICN(false), -1.0);
  // Inside out but straight: a mirrored element is measured as it is.
  const TSoilElem& mirrored = test::AddStraightTetra(mesh, {{Regular[0], Regular[2], Regular[1], Regular[3]}});
  EXPECT_FALSE(mirrored.IsCurved());
  EXPECT_TRUE(mirrored.IsInsideOut());
  EXPECT_NEAR(mirrored.GetLengthQuality(false), 1.0, 1e-12);
  EXPECT_NEAR(mirrored.GetQualitySICN(false), -1.0, 1e-9);
}

TEST(SoilElem3DTetra, CollapsedElementsAreFiltered) {
  TNodeList nodes;
  for (int i = 0; i < 10; ++i) nodes.Add(i, 0, 0);
  // Each case: node positions that reuse another position's node.
  struct Case {
    std::vector<std::pair<int, int>> SameNodes;  // (position, takes the node of position)
    bool Filtered;
  };
  const Case cases[] = {
      {{}, false},
      {{{1, 0}, {5, 6}, {8, 7}}, true},  // corners 0 and 1 with mid-edge pairs (6, 5) and (7, 8)
      {{{1, 0}}, false},                 // the corners alone are not enough
      {{{1, 0}, {5, 6}}, false},         // nor with one pair
      {{{3, 2}, {7, 6}, {8, 5}}, true},  // corners 2 and 3 with (6, 7) and (5, 8)
      {{{2, 1}, {6, 4}, {9, 8}}, true},  // corners 1 and 2 with (4, 6) and (8, 9)
  };
  for (const auto& c : cases) {
    std::array<TNode, 10> handles;
    for (int i = 0; i < 10; ++i) handles[static_cast<std::size_t>(i)] = nodes[i];
    for (const auto& [position, from] : c.SameNodes) handles[static_cast<std::size_t>(position)] = nodes[from];
    TSoilElem3DTetra element(TSoilElemGlobalID::CreateFromOneBasedIndex(1));
    element.SetNodes(handles);
    element.TestFilter();
    EXPECT_EQ(element.IsFiltered(), c.Filtered) << c.SameNodes.size();
  }
}

TEST(SoilElem3DTetra, StressPointsLieWhereTheShapeFunctionsPutThemAndCarryLinearFields) {
  TSoilMesh mesh;
  test::AddStraightTetra(mesh, Regular);
  const TSoilElem& element = test::AddStraightTetra(mesh, Skewed);
  const TLocalPositions& locals = StressPointLocalCoordinates(TSoilElemType::set3DTetra10Nodes);
  auto field = [](const P& p) { return 2 + 3 * p.X - p.Y + 0.5 * p.Z; };
  std::array<double, 10> atNodes;
  for (int j = 0; j < 10; ++j) atNodes[static_cast<std::size_t>(j)] = field(element.Node(j).Coord());
  std::array<double, 4> atStressPoints;
  for (int k = 0; k < 4; ++k) {
    const TStressPoint* point = element.GetStressPoint(k);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->ID(), 4 + k + 1);
    const P& l = locals[static_cast<std::size_t>(k)];
    ExpectNear(point->Coord(), GlobalOf(element, l.X, l.Y, l.Z), 1e-12);
    EXPECT_NEAR(element.InterpolateNodeValuetoStressPoint(atNodes, point), field(point->Coord()), 1e-12);
    atStressPoints[static_cast<std::size_t>(k)] = field(point->Coord());
  }
  // A stress point of another element counts as the first one.
  EXPECT_EQ(element.InterpolateNodeValuetoStressPoint(atNodes, mesh.Elements[0]->GetStressPoint(3)),
            element.InterpolateNodeValuetoStressPoint(atNodes, element.GetStressPoint(0)));
  for (int j = 0; j < 10; ++j)
    EXPECT_NEAR(element.ExtrapolateStressPointValuetoNode(atStressPoints, element.Node(j)),
                field(element.Node(j).Coord()), 1e-9)
        << j;
  EXPECT_THROW(element.InterpolateNodeValuetoStressPoint(std::span(atNodes).first(9), nullptr), ERangeError);
  EXPECT_THROW(element.ExtrapolateStressPointValuetoNode(std::span(atStressPoints).first(3), element.Node(0)),
               ERangeError);
}

TEST(SoilElem3DTetra, CornerNodesLeadToTheirStressPoints) {
  TSoilMesh mesh;
  test::AddStraightTetra(mesh, Regular);
  const TSoilElem& second = test::AddStraightTetra(mesh, Skewed);
  EXPECT_EQ(second.GetStressPointForNode(second.Node(2))->ID(), 4 + 3);
  EXPECT_EQ(second.GetStressPointForNode(second.Node(6)), nullptr);
  EXPECT_EQ(second.GetStressPointForNode(mesh.Elements[0]->Node(2)), nullptr);
  EXPECT_EQ(second.GetStressPointForNode(TNode()), nullptr);
}

TEST(SoilElem3DTetra, SidesAndTheirNodes) {
  TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  const TSoilElem& element = *mesh.Elements[0];
  EXPECT_EQ(element.SupportedSideTypes().Raw(), 0x1E00u);
  struct Case {
    TModelComponentType Side;
    std::array<std::int32_t, 3> MidEdgeNodes;
  };
  const Case cases[] = {{TModelComponentType::esSoil_TSide_1, {4, 5, 6}},
                        {TModelComponentType::esSoil_TSide_2, {7, 8, 4}},
                        {TModelComponentType::esSoil_TSide_3, {8, 9, 5}},
                        {TModelComponentType::esSoil_TSide_4, {9, 7, 6}}};
  for (const auto& c : cases) {
    std::array<std::int32_t, 3> indices{};
    element.GetLinkSideNodeIndices(c.Side, indices);
    EXPECT_EQ(indices, c.MidEdgeNodes) << Ord(c.Side);
    const TShapeData* side = element.GetSideShapeData(c.Side);
    ASSERT_NE(side, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(side->GetNodeIndices(3 + i), c.MidEdgeNodes[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(element.GetSideShapeData(TModelComponentType::esSoil_Tr_Front), nullptr);
  std::array<std::int32_t, 2> tooFew{};
  EXPECT_THROW(element.GetLinkSideNodeIndices(TModelComponentType::esSoil_TSide_1, tooFew), ERangeError);
  EXPECT_THROW(element.GetAdjacentElement(TModelComponentType::esSoil_Rect_SideC), ERangeError);

  std::int32_t n1 = -1, n2 = -1, n3 = -1, n4 = -1;
  const std::int32_t positions[] = {0, 3, 1};
  element.GetNodeIds(positions, n1, n2, n3, n4);
  EXPECT_EQ((std::array{n1, n2, n3, n4}),
            (std::array{element.GetConnectivity(0), element.GetConnectivity(3), element.GetConnectivity(1), 0}));
  EXPECT_THROW(element.GetNodeIds(std::span(positions).first(2), n1, n2, n3, n4), ERangeError);
  const std::vector<TNode> corners = element.CreateCornerNodeList();
  EXPECT_THAT(corners, ElementsAre(element.Node(0), element.Node(1), element.Node(2), element.Node(3)));
}

}  // namespace soil_elem_3d_tetra_test
}  // namespace qvx
