// Point location in soil elements, through the data model's value at a point:
// inside curved triangles the local coordinates are those the shape functions
// map onto the point, and points on faces, edges and nodes are found whatever
// the elements' size and their distance from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "model/QvxShapeFunctions.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace point_location_test {

using P = TQvxPointRec;

// A model whose soil node values are AField of the node's coordinate.
struct TFieldModel {
  test::ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();

  template <class F>
  explicit TFieldModel(F AField) {
    Results.Last().SoilNodeScalar = [AField](const TSoilElem*, const TNode& ANode) { return AField(ANode.Coord()); };
  }
  // The value at the point; NaN where the mesh has none.
  double ValueAt(const P& APoint) {
    return Model->GetContourTypeDataAtPosition(TContourType::ctUx, APoint, 0, 0, true, {}, false, nullptr);
  }
};

// --- curved triangles ----------------------------------------------------------------------

// A six-node triangle whose side 1-2 bulges outwards: the point (0.9, 0.9)
// lies in its middle sub-triangle, not in the first one.
TEST(PointLocation, APointInACurvedTriangleGetsTheLocalCoordinatesItsShapeFunctionsMapThere) {
  test::TSoilMesh mesh;
  const TSoilElem& element =
      test::AddTriangle6(mesh, {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1.2, 1.2, 0}, {0, 1, 0}}});
  ASSERT_TRUE(element.IsCurved());
  // The element maps (a, a) onto (2a + 0.8a², 2a + 0.8a²).
  const double a = (-2 + std::sqrt(4 + 4 * 0.8 * 0.9)) / (2 * 0.8);
  for (const bool skipTest : {false, true}) {
    double xi = 0, eta = 0, zeta = 0;
    ASSERT_TRUE(element.GetPointFactors({0.9, 0.9, 0}, xi, eta, zeta, skipTest, false)) << skipTest;
    EXPECT_NEAR(xi, a, 1e-12) << skipTest;
    EXPECT_NEAR(eta, a, 1e-12) << skipTest;
  }
}

// Displacements that bend a straight element: on the updated mesh the local
// coordinates are those the element's shape functions map onto the point.
TEST(PointLocation, ADeformedStraightElementIsFollowedOnTheUpdatedMesh) {
  test::TSoilMesh mesh;
  const TSoilElem& triangle =
      test::AddTriangle6(mesh, {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
  const TSoilElem& tetra = test::AddStraightTetra(mesh, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
  for (const TSoilElem* element : {&triangle, &tetra}) {
    SCOPED_TRACE(element->ClassName());
    ASSERT_FALSE(element->IsCurved());
    // Every node moves along x, the mid-side (mid-edge) node 4 further out.
    for (int j = 0; j < element->NodeCount(); ++j)
      element->Node(j).SetUpdatedCoord(element->Node(j).Coord() + P{j == 4 ? 0.35 : 0.1, 0, 0});
    const P local{0.25, 0.3, element == &tetra ? 0.2 : 0.0};
    const TShapeArray n = element->GetShapeArray(local.X, local.Y, local.Z);
    P at;
    for (int j = 0; j < element->NodeCount(); ++j)
      at = at + n[static_cast<std::size_t>(j)] * element->Node(j).UpdatedCoord();
    double xi = 0, eta = 0, zeta = 0;
    ASSERT_TRUE(element->GetPointFactors(at, xi, eta, zeta, false, true));
    EXPECT_NEAR(xi, local.X, 1e-10);
    EXPECT_NEAR(eta, local.Y, 1e-10);
    if (element == &tetra) {
      EXPECT_NEAR(zeta, local.Z, 1e-10);
    }
  }
}

// An annular sector 1 ≤ r ≤ 2, 0 ≤ θ ≤ π/2 of ARings × ASectors cells of two
// triangles each: every node at the place its local position takes in (r, θ),
// so that the sides along the arcs are curved.
std::vector<std::vector<P>> AnnularSector(TSoilElemType AKind, int ARings, int ASectors) {
  const TLocalPositions& local = NodeLocalCoordinates(AKind);
  const auto place = [&](double u, double v) {
    const double r = 1 + u / ARings, theta = v * (std::numbers::pi / 2) / ASectors;
    return P{r * std::cos(theta), r * std::sin(theta), 0};
  };
  std::vector<std::vector<P>> triangles;
  for (int i = 0; i < ARings; ++i)
    for (int j = 0; j < ASectors; ++j)
      for (const bool lower : {true, false}) {
        // Corners in cell units; local positions are multiples of 1/4, so shared nodes meet exactly.
        const double c[3][2] = {{0, 0}, {1, lower ? 0.0 : 1.0}, {lower ? 1.0 : 0.0, 1}};
        std::vector<P> nodes;
        for (const P& l : local) {
          const double u = c[0][0] + l.X * (c[1][0] - c[0][0]) + l.Y * (c[2][0] - c[0][0]);
          const double v = c[0][1] + l.X * (c[1][1] - c[0][1]) + l.Y * (c[2][1] - c[0][1]);
          nodes.push_back(place(i + u, j + v));
        }
        triangles.push_back(nodes);
      }
  return triangles;
}

// The field x is carried exactly by the elements' shape functions, so its
// value at any point of the mesh is the point's x.
TEST(PointLocation, TheFieldXComesBackAtEveryPointOfACurvedMesh) {
  for (const TSoilElemType kind : {TSoilElemType::set2DTriangle6Nodes, TSoilElemType::set2DTriangle15Nodes}) {
    SCOPED_TRACE(std::string(EnumName(kind)));
    TFieldModel mesh([](const P& ANode) { return ANode.X; });
    test::BuildTrianglesModel(*mesh.Model, AnnularSector(kind, 3, 6));
    test::SetGeometryBounds(*mesh.Model);
    int curved = 0;
    for (const TSoilElem* element : mesh.Model->SoilElementList()) curved += element->IsCurved();
    EXPECT_GT(curved, 0);
    int wrong = 0, points = 0;
    // Points from just outside the inner circle (the elements' sides along it
    // bend between their nodes and leave the circle by up to 1e-8 towards its
    // centre) up to 1.95 from the centre: the outermost sub-triangles cut off
    // less of the outer arc than that.
    for (double r = 1.0 + 1e-7; r <= 1.95; r += 0.0475)
      for (double theta = 0; theta <= std::numbers::pi / 2; theta += std::numbers::pi / 80) {
        const P p{r * std::cos(theta), r * std::sin(theta), 0};
        ++points;
        if (!(std::fabs(mesh.ValueAt(p) - p.X) < 1e-9)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "of " << points;
  }
}

// --- curved elements ------------------------------------------------------------------------

// The place the element's shape functions give a local position.
P MapLocal(TSoilElemType AKind, std::span<const P> ANodes, const P& ALocal) {
  const bool triangle = AKind != TSoilElemType::set3DTetra10Nodes;
  const TShapeArray n =
      GetShapeFunctionValues(AKind, ALocal.X, ALocal.Y, triangle ? 1 - ALocal.X - ALocal.Y : ALocal.Z);
  P at;
  for (std::size_t j = 0; j < ANodes.size(); ++j) at = at + n[j] * ANodes[j];
  return at;
}

// Local positions at AOff from the face (side) where η = 0, spread over it.
std::vector<P> NearFace(bool AIs3D, double AOff) {
  std::vector<P> locals;
  for (double xi = 0.05; xi < 0.95; xi += 0.15)
    for (double zeta = 0.05; zeta < (AIs3D ? 0.95 - xi : 0.06); zeta += 0.15)
      locals.push_back({xi, AOff, AIs3D ? zeta : 0.0});
  return locals;
}

// The unit tetrahedron above z = 0 and one below it, sharing the face z = 0
// (local η = 0 in both), whose mid-edge nodes lie ABulge above it.
std::vector<P> TetraAbove(double ABulge) {
  const P b{0, 0, ABulge};
  return {{0, 0, 0},          {1, 0, 0},        {0, 1, 0},   {0, 0, 1},     P{0.5, 0, 0} + b,
          P{0.5, 0.5, 0} + b, P{0, 0.5, 0} + b, {0, 0, 0.5}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
}
std::vector<P> TetraBelow(double ABulge) {
  const P b{0, 0, ABulge};
  return {{0, 0, 0},          {0, 1, 0},        {1, 0, 0},    {0, 0, -1},     P{0, 0.5, 0} + b,
          P{0.5, 0.5, 0} + b, P{0.5, 0, 0} + b, {0, 0, -0.5}, {0, 0.5, -0.5}, {0.5, 0, -0.5}};
}
// The same in the plane: triangles above and below the side y = 0 (local η = 0).
std::vector<P> TriangleAbove(double ABulge) {
  return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, ABulge, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}};
}
std::vector<P> TriangleBelow(double ABulge) {
  return {{1, 0, 0}, {0, 0, 0}, {0, -1, 0}, {0.5, ABulge, 0}, {0, -0.5, 0}, {0.5, -0.5, 0}};
}

struct TCurvedCase {
  const char* Name;
  bool Is3D;
  std::vector<std::vector<P>> Elements;
  // The points: these local positions of element Of.
  std::size_t Of;
  std::vector<P> Locals;
  // The element that holds them; -1 for none.
  int Expected;
};

// A point in a curved element is found in it, with the local coordinates its
// shape functions map onto the point, and a point outside it is not: sides
// that bulge outwards reach beyond the element's flat pieces, sides that bulge
// inwards leave part of them outside, and of two elements sharing a curved
// face each holds the points on its own side.
TEST(PointLocation, PointsNearCurvedFacesAreFoundInTheElementThatHoldsThem) {
  const TCurvedCase cases[] = {
      {"3D, bulging outwards", true, {TetraAbove(-0.1)}, 0, NearFace(true, 0.005), 0},
      {"3D, bulging outwards, farther in", true, {TetraAbove(-0.1)}, 0, NearFace(true, 0.05), 0},
      {"3D, bulging inwards, 0.002 outside", true, {TetraAbove(0.1)}, 0, NearFace(true, -0.002), -1},
      {"3D, bulging inwards, 0.002 inside", true, {TetraAbove(0.1)}, 0, NearFace(true, 0.002), 0},
      {"3D, shared face, above", true, {TetraAbove(-0.1), TetraBelow(-0.1)}, 0, NearFace(true, 0.01), 0},
      {"3D, shared face, below", true, {TetraAbove(-0.1), TetraBelow(-0.1)}, 1, NearFace(true, 0.01), 1},
      {"2D, bulging outwards", false, {TriangleAbove(-0.1)}, 0, NearFace(false, 0.005), 0},
      {"2D, bulging inwards, 0.002 outside", false, {TriangleAbove(0.1)}, 0, NearFace(false, -0.002), -1},
      {"2D, bulging inwards, 0.002 inside", false, {TriangleAbove(0.1)}, 0, NearFace(false, 0.002), 0},
      {"2D, shared side, above", false, {TriangleAbove(-0.1), TriangleBelow(-0.1)}, 0, NearFace(false, 0.01), 0},
      {"2D, shared side, below", false, {TriangleAbove(-0.1), TriangleBelow(-0.1)}, 1, NearFace(false, 0.01), 1},
  };
  for (const TCurvedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSoilElemType kind = c.Is3D ? TSoilElemType::set3DTetra10Nodes : TSoilElemType::set2DTriangle6Nodes;
    TFieldModel mesh([](const P& ANode) { return ANode.X; });
    if (c.Is3D) {
      std::vector<test::TTetraOfModel> tetrahedra;
      for (const std::vector<P>& nodes : c.Elements) tetrahedra.push_back({{}, 1, true, false, nodes});
      test::BuildTetrahedraModel(*mesh.Model, tetrahedra);
    } else {
      test::BuildTrianglesModel(*mesh.Model, c.Elements);
    }
    test::SetGeometryBounds(*mesh.Model);
    const auto& elements = mesh.Model->SoilElementList();
    for (const TSoilElem* element : elements) ASSERT_TRUE(element->IsCurved());
    int wrong = 0;
    for (const P& local : c.Locals) {
      const P p = MapLocal(kind, c.Elements[c.Of], local);
      TSoilElem* found = nullptr;
      mesh.Model->FindSoilElementAt(p, found, {}, false);
      const TSoilElem* expected = c.Expected < 0 ? nullptr : elements[static_cast<std::size_t>(c.Expected)];
      bool right = found == expected;
      double xi = 0, eta = 0, zeta = 0;
      if (right && found) {
        right = found->GetPointFactors(p, xi, eta, zeta, false, false) && std::fabs(xi - local.X) < 1e-9 &&
                std::fabs(eta - local.Y) < 1e-9 && (!c.Is3D || std::fabs(zeta - local.Z) < 1e-9);
        // The field x, which the shape functions carry, comes back at the point.
        right = right && std::fabs(mesh.ValueAt(p) - p.X) < 1e-9;
      }
      if (right && !found) right = std::isnan(mesh.ValueAt(p));
      if (!right) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "of " << c.Locals.size();
  }
}

// A side bulging inwards leaves part of the flat pieces the element is drawn
// with outside it: a point there is not in the element, but a point picked on
// the element as drawn (without the test, or on given positions) still gets
// the local coordinates its shape functions map onto it.
TEST(PointLocation, APointOfTheFlatPiecesOutsideACurvedElementIsAnsweredOnlyForTheElementAsDrawn) {
  const struct {
    const char* Name;
    bool Is3D;
    std::vector<P> Nodes;
    P Point;  // in the flat piece of the first corner, between it and the curved side
  } cases[] = {
      {"3D", true, TetraAbove(0.1), {1.0 / 6, 1.0 / 6, 0.2 / 3 + 0.001}},
      {"2D", false, TriangleAbove(0.1), {0.25, 0.06, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSoilElemType kind = c.Is3D ? TSoilElemType::set3DTetra10Nodes : TSoilElemType::set2DTriangle6Nodes;
    test::TSoilMesh mesh;
    const TSoilElem* element = nullptr;
    if (c.Is3D) {
      std::array<P, 10> nodes;
      std::copy(c.Nodes.begin(), c.Nodes.end(), nodes.begin());
      element = &test::AddTetra(mesh, nodes);
    } else {
      std::array<P, 6> nodes;
      std::copy(c.Nodes.begin(), c.Nodes.end(), nodes.begin());
      element = &test::AddTriangle6(mesh, nodes);
    }
    ASSERT_TRUE(element->IsCurved());
    EXPECT_FALSE(element->ContainsPoint(c.Point, false));
    double xi = 0, eta = 0, zeta = 0;
    EXPECT_FALSE(element->GetPointFactors(c.Point, xi, eta, zeta, false, false));
    const auto mapsBack = [&] {
      return TQvxPointRec::Distance(MapLocal(kind, c.Nodes, {xi, eta, zeta}), c.Point) < 1e-9;
    };
    ASSERT_TRUE(element->GetPointFactors(c.Point, xi, eta, zeta, true, false));
    EXPECT_TRUE(mapsBack());
    xi = eta = zeta = 0;
    ASSERT_TRUE(element->GetDeformedPointFactors(c.Nodes, c.Point, xi, eta, zeta));
    EXPECT_TRUE(mapsBack());
  }
}

// --- sizes and places ----------------------------------------------------------------------

// One element size at one distance from the origin: the unit coordinates u
// of the cases are placed at Offset + Size · u.
struct TScale {
  double Size, Offset;
  P At(const P& AUnit) const { return {Offset + Size * AUnit.X, Offset + Size * AUnit.Y, Offset + Size * AUnit.Z}; }
  // Back to unit coordinates, for the field the nodes carry.
  P Unit(const P& APoint) const {
    return {(APoint.X - Offset) / Size, (APoint.Y - Offset) / Size, (APoint.Z - Offset) / Size};
  }
  // A few units in the last place of the coordinates, for the points that
  // lie off a side or face by their rounding alone.
  double Ulps(int ACount) const {
    const double largest = std::fabs(Offset) + Size;
    return ACount * (std::nextafter(largest, INFINITY) - largest);
  }
};

std::vector<TScale> Scales() {
  std::vector<TScale> scales;
  for (const double offset : {0.0, 1e6})
    for (double size = 1e-3; size < 2e3; size *= 10) scales.push_back({size, offset});
  return scales;
}

struct TCase {
  const char* Name;
  P Unit;
  P Nudge;  // times Ulps(4): off the mesh by the coordinates' rounding
  P Off{};  // times the size: off the mesh by a share of it within the tolerance
};

// Every case of every scale has its value, and the value of the linear field there.
void ExpectEveryCase(bool AIs3D, std::span<const TCase> ACases) {
  const auto field = [](const P& AUnit) { return 1 + AUnit.X + 2 * AUnit.Y - 3 * AUnit.Z; };
  for (const TScale& scale : Scales()) {
    SCOPED_TRACE(testing::Message() << "size " << scale.Size << " at " << scale.Offset);
    TFieldModel mesh([&](const P& ANode) { return field(scale.Unit(ANode)); });
    if (AIs3D) {
      const P a = scale.At({0, 0, 0}), b = scale.At({1, 0, 0}), c = scale.At({0, 1, 0}), d = scale.At({0, 0, 1}),
              e = scale.At({1, 1, 1});
      const test::TTetraOfModel tetrahedra[] = {{{a, b, c, d}}, {{e, c, b, d}}};
      test::BuildTetrahedraModel(*mesh.Model, tetrahedra);
    } else {
      const P a = scale.At({0, 0, 0}), b = scale.At({1, 0, 0}), c = scale.At({1, 1, 0}), d = scale.At({0, 1, 0});
      const std::vector<std::vector<P>> triangles = {
          {a, b, c, scale.At({0.5, 0, 0}), scale.At({1, 0.5, 0}), scale.At({0.5, 0.5, 0})},
          {a, c, d, scale.At({0.5, 0.5, 0}), scale.At({0.5, 1, 0}), scale.At({0, 0.5, 0})}};
      test::BuildTrianglesModel(*mesh.Model, triangles);
    }
    test::SetGeometryBounds(*mesh.Model);
    for (const TCase& c : ACases) {
      const P p = scale.At(c.Unit) + scale.Ulps(4) * c.Nudge + scale.Size * c.Off;
      EXPECT_NEAR(mesh.ValueAt(p), field(scale.Unit(p)), 1e-6) << c.Name;
    }
  }
}

// Two tetrahedra sharing the face (1, 0, 0), (0, 1, 0), (0, 0, 1).
TEST(PointLocation, PointsOnTetrahedraOfEverySizeAndPlaceHaveTheirValues) {
  const TCase cases[] = {
      {"inside", {0.2, 0.2, 0.2}, {}},
      {"corner", {0, 0, 0}, {}},
      {"corner of both", {1, 0, 0}, {}},
      {"far corner", {1, 1, 1}, {}},
      {"mid-edge node", {0.5, 0.5, 0}, {}},
      {"on an outer edge", {1.0 / 3, 0, 0}, {}},
      {"on a shared edge", {0.3, 0.7, 0}, {}},
      {"on an outer face", {1.0 / 3, 1.0 / 3, 0}, {}},
      {"on the shared face", {0.2, 0.3, 0.5}, {}},
      {"1e-10 inside an edge", {0.5, 1e-10, 1e-10}, {}},
      {"1e-8 inside an edge", {0.5, 1e-8, 1e-8}, {}},
      {"3e-6 inside an edge", {0.5, 3e-6, 3e-6}, {}},
      {"rounding off an outer face", {0.3, 0.3, 0}, {0, 0, -1}},
      {"rounding off an outer edge", {0.4, 0, 0}, {0, -1, -1}},
      {"rounding off a corner", {0, 0, 0}, {-1, -1, -1}},
      {"4e-11 of the size off an outer face", {0.3, 0.3, 0}, {}, {0, 0, -4e-11}},
  };
  ExpectEveryCase(true, cases);
}

// Two six-node triangles sharing the diagonal of the unit square.
TEST(PointLocation, PointsOnTrianglesOfEverySizeAndPlaceHaveTheirValues) {
  const TCase cases[] = {
      {"inside", {0.6, 0.2, 0}, {}},
      {"corner", {1, 0, 0}, {}},
      {"corner of both", {1, 1, 0}, {}},
      {"mid-side node", {0.5, 0.5, 0}, {}},
      {"on an outer side", {1.0 / 3, 0, 0}, {}},
      {"on the shared side", {0.3, 0.3, 0}, {}},
      {"1e-10 inside a side", {0.5, 1e-10, 0}, {}},
      {"3e-6 inside a side", {0.5, 3e-6, 0}, {}},
      {"rounding off a side", {0.3, 0, 0}, {0, -1, 0}},
      {"rounding off a corner", {1, 0, 0}, {1, -1, 0}},
      {"4e-11 of the size off a side", {0.3, 0, 0}, {}, {0, -4e-11, 0}},
  };
  ExpectEveryCase(false, cases);
}

}  // namespace point_location_test
}  // namespace qvx
