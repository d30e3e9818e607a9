// The plane cross sections of 3D meshes: the cut polygon of one cell; the
// horizontal, vertical and free cuts of the self tests' tetrahedron and of the
// 3 × 3 × 3 box (areas, facing, the node-in-plane rule, the ends of finite
// vertical sections); the kinds' definitions, outlines, moves and borders; the
// phreatic line; the plane integrals against their closed forms; the same
// polygons on one and on eight threads; the structure cuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/HiddenSettings.h"
#include "features/sections/PlaneCrossSections.h"
#include "features/sections/ShapeDataCube.h"
#include "features/sections/SoilCSHelper.h"
#include "model/datamodel/PhreaticSurface.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace plane_cross_section_test {

using namespace qvx::test;
using R = TQvxPointRec;

// --- the cut polygon of one cell ------------------------------------------------------------------

// The helper over the unit cube with its edges cut by the plane n·p = g as the sections cut them.
std::unique_ptr<TSoilCSHelper> CutCube(const TShapeData& ACube, const R& ANormal, double AGamma) {
  auto helper = std::make_unique<TSoilCSHelper>(ACube);
  for (int i = 0; i < ACube.GetNrEdges(); ++i) {
    const TEdge e = ACube.GetEdges(i);
    const R a = ACube.GetShapeLocations(e.NodeIndex1), b = ACube.GetShapeLocations(e.NodeIndex2);
    const double da = R::Dot(ANormal, a) - AGamma, db = R::Dot(ANormal, b) - AGamma;
    // A corner in the plane cuts only its edges to the positive side.
    const auto sign = [](double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    if (sign(da) + sign(db) != 0 && (da * db != 0 || da + db < 0)) continue;
    if (da == 0 && db == 0) continue;
    const double t = da / (da - db);
    TEdgeRec& rec = helper->EdgeFac[static_cast<std::size_t>(i)];
    rec.Coord = rec.LocalPos = a + t * (b - a);
    rec.Used = true;
  }
  return helper;
}

TEST(SoilCSHelper, ChainsTheCutEdgesIntoAClosedPolygon) {
  const auto cube = CreateShapeDataCube();
  // A plane that misses the cell.
  EXPECT_FALSE(CutCube(*cube, {1, 1, 1}, 5)->CreatePolygon());
  // The hexagon of the plane through the centre: 12 points, no centre point.
  auto hexagon = CutCube(*cube, {1, 1, 1}, 1.5);
  ASSERT_TRUE(hexagon->CreatePolygon());
  EXPECT_EQ(hexagon->NrNodes, 7);
  EXPECT_EQ(hexagon->PolyNodes[0], hexagon->PolyNodes[6]);  // the closing repeat
  const auto outline = hexagon->GetPolygon();
  EXPECT_EQ(outline->Count(), 7);
  const auto polygon = hexagon->CreateCrossSectionSoilElem(nullptr);
  EXPECT_EQ(polygon->NrPoints(), 12);
  EXPECT_EQ(polygon->NrTriangles(), 0);
  for (int k = 0; k < 6; ++k) {
    const R a = polygon->GetPoint(k)->Coord(), b = polygon->GetPoint((k + 1) % 6)->Coord();
    EXPECT_NEAR(R::Distance(polygon->GetPoint(6 + k)->Coord(), R::Average(a, b)), 0, 1e-15);
    EXPECT_NEAR(R::Dot(a, R{1, 1, 1}), 1.5, 1e-15);
  }
  // Through three corners: the cut points of the edges at each corner
  // coincide and the polygon keeps one of them: a triangle.
  auto corners = CutCube(*cube, {1, 1, 1}, 1);
  ASSERT_TRUE(corners->CreatePolygon());
  EXPECT_EQ(corners->NrNodes, 4);
  EXPECT_EQ(corners->CreateCrossSectionSoilElem(nullptr)->NrPoints(), 6);
  // A square cut parallel to a face: four corners, side middles and the centre.
  auto square = CutCube(*cube, {0, 0, 1}, 0.25);
  ASSERT_TRUE(square->CreatePolygon());
  const auto nine = square->CreateCrossSectionSoilElem(nullptr);
  ASSERT_EQ(nine->NrPoints(), 9);
  EXPECT_NEAR(R::Distance(nine->GetPoint(8)->Coord(), R{0.5, 0.5, 0.25}), 0, 1e-15);
}

// --- the self tests' tetrahedron --------------------------------------------------------------------

struct SelfTestTetrahedron : ::testing::Test {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  void SetUp() override {
    BuildSelfTestTetrahedron(*Model);
    TAnalyticFields().Install(Results.Last());
  }
  std::unique_ptr<TBaseCrossSection> Cut(const TCrossSectionPoints& APoints) {
    auto section = TBaseCrossSection::CreateFromCSPoints(Model.get(), 1, APoints, TCSDataMode::csdmSoil, nullptr);
    section->BuildCrossSectionList(1e-12);
    return section;
  }
};

TEST_F(SelfTestTetrahedron, CutsAsTheSelfTestsExpect) {
  for (const TSelfTestTetraCut& cut : SelfTestTetraCuts)
    for (const bool reversed : {false, true}) {
      if (reversed && (cut.OneWay || cut.Kind != TCrossSectionType::cstVertical)) continue;
      SCOPED_TRACE(std::string(cut.Name) + (reversed ? ", reversed" : ""));
      const auto section = Cut(SelfTestTetraCutPoints(cut, reversed));
      const TCrossSectionSoilElemList& list = section->CrossSectionSoilElemList();
      ASSERT_EQ(list.Count(), cut.Polygons);
      if (cut.Polygons == 0) continue;
      EXPECT_EQ(list.Items(0)->NrCornerPoints(), cut.Corners);
      // The polygon faces like the plane, its points lie in it.
      EXPECT_LT(R::Distance(list.Items(0)->GetNormal(), section->Normal()), 0.001);
      for (const TCrossSectionSoilElemPoint* p : list.Items(0)->Points())
        EXPECT_NEAR(R::Dot(section->Normal(), p->Coord()), section->Gamma(), 1e-12);
    }
}

TEST_F(SelfTestTetrahedron, CutElementsOfFourAndThreeSides) {
  const auto four = Cut(TCrossSectionPoints::CreateVerticalCSPoints({1, -2, 0}, {5, -4, 0}, false));
  ASSERT_EQ(four->CrossSectionSoilElemList().Count(), 1);
  const TCrossSectionSoilElem& quad = *four->CrossSectionSoilElemList().Items(0);
  EXPECT_EQ(quad.NrTriangles(), 8);
  EXPECT_EQ(quad.NrVisiblePoints(), 8);
  EXPECT_LT(R::Distance(quad.GetTrianglePoint(0, 0)->Coord(), SelfTestTetraFirstCorner), 1e-5);
  EXPECT_LT(R::Distance(quad.GetCornerPoint(0)->Coord(), SelfTestTetraFirstCorner), 1e-5);
  const auto three = Cut(TCrossSectionPoints::CreateVerticalCSPoints({1, -4, 0}, {5, -6, 0}, false));
  ASSERT_EQ(three->CrossSectionSoilElemList().Count(), 1);
  EXPECT_EQ(three->CrossSectionSoilElemList().Items(0)->NrTriangles(), 4);
  EXPECT_EQ(three->CrossSectionSoilElemList().Items(0)->NrVisiblePoints(), 6);
  // The local positions place every point where its coordinates say.
  for (const TCrossSectionSoilElemPoint* p : quad.Points()) {
    R local;
    ASSERT_TRUE(p->SoilElem()->GetPointFactors(p->Coord(), local.X, local.Y, local.Z, true, false));
    EXPECT_LT(R::Distance(local, p->LocalPos()), 1e-12);
  }
}

// A plane through a face of a tetrahedron (three of its nodes, as a user
// defines a section on the outer surface), both ways round: the face itself
// when the fourth node lies on the positive side, nothing when it lies on the
// negative side, whatever the tilt and however the rounding falls.
TEST(PlaneThroughAFace, GivesTheFaceOrNothing) {
  const TTetraOfModel tetrahedra[] = {
      {{{{1, -1, 1}, {2, -6, 1}, {5, -3, -1}, {3, -4, 5}}}},
      {{{{0.1, 0.7, 0.3}, {1.3, 0.2, 0.9}, {0.4, 1.9, 1.1}, {1.7, 1.5, 0.2}}}},
      {{{{1234.567, -89.01, 23.45}, {1240.1, -85.3, 26.7}, {1236.9, -80.2, 21.1}, {1231.3, -84.4, 29.9}}}},
      {{{{0.3, 0.1, 0.7}, {0.9, 0.3, 0.1}, {0.7, 0.9, 0.3}, {0.1, 0.2, 0.1}}}},
  };
  const int faces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};  // three nodes, then the fourth
  for (const TTetraOfModel& tetra : tetrahedra) {
    ScopedFakeResultData results;
    auto model = CreateDataModel();
    BuildTetrahedraModel(*model, std::span<const TTetraOfModel>(&tetra, 1));
    model->InitializeXZDiagonal();
    const double size = model->MeshDiag();
    for (const auto& face : faces)
      for (const bool reversed : {false, true}) {
        const R a = tetra.Corners[static_cast<std::size_t>(face[0])];
        const R b = tetra.Corners[static_cast<std::size_t>(reversed ? face[2] : face[1])];
        const R c = tetra.Corners[static_cast<std::size_t>(reversed ? face[1] : face[2])];
        const R fourth = tetra.Corners[static_cast<std::size_t>(face[3])];
        SCOPED_TRACE(testing::Message() << "tetrahedron at " << a.X << ", face without node " << face[3]
                                        << (reversed ? ", reversed" : ""));
        TFreeMeshCrossSection section(model.get(), 0, a, b, c, nullptr);
        section.BuildCrossSectionList(1e-12);
        const TCrossSectionSoilElemList& list = section.CrossSectionSoilElemList();
        const bool positive = R::Dot(R::Cross(b - a, c - a), fourth - a) > 0;
        ASSERT_EQ(list.Count(), positive ? 1 : 0);
        if (!positive) continue;
        ASSERT_EQ(list.Items(0)->NrCornerPoints(), 3);
        for (int k = 0; k < 3; ++k) {
          const R corner = list.Items(0)->GetCornerPoint(k)->Coord();
          const double nearest = std::min({R::Distance(corner, a), R::Distance(corner, b), R::Distance(corner, c)});
          EXPECT_LT(nearest, 1e-12 * size) << "corner " << k;
        }
        EXPECT_NEAR(
            std::fabs(R::TriArea(list.Items(0)->GetCornerPoint(0)->Coord(), list.Items(0)->GetCornerPoint(1)->Coord(),
                                 list.Items(0)->GetCornerPoint(2)->Coord())),
            std::fabs(R::TriArea(a, b, c)), 1e-9 * std::fabs(R::TriArea(a, b, c)));
      }
  }
}

// --- the box ------------------------------------------------------------------------------------------

// The area of the cut (its triangles).
double Area(const TBaseCrossSection& ASection) {
  double area = 0;
  for (const TCrossSectionSoilElem* polygon : ASection.CrossSectionSoilElemList())
    for (int t = 0; t < polygon->NrTriangles(); ++t)
      area += R::TriArea(polygon->GetTrianglePoint(t, 0)->Coord(), polygon->GetTrianglePoint(t, 1)->Coord(),
                         polygon->GetTrianglePoint(t, 2)->Coord());
  return area;
}

// Every polygon faces like the plane and lies in it.
void ExpectInPlane(const TBaseCrossSection& ASection) {
  for (const TCrossSectionSoilElem* polygon : ASection.CrossSectionSoilElemList()) {
    EXPECT_LT(R::Distance(polygon->GetNormal(), ASection.Normal()), 0.001);
    for (const TCrossSectionSoilElemPoint* p : polygon->Points())
      EXPECT_NEAR(R::Dot(ASection.Normal(), p->Coord()), ASection.Gamma(), 1e-12);
  }
}

struct PlaneBox : ::testing::Test {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TAnalyticFields Fields;
  void SetUp() override {
    BuildCrossSectionBox(*Model);
    Fields.Install(Results.Last());
  }
  template <class TSection, class... TArgs>
  std::unique_ptr<TSection> Build(TArgs&&... AArgs) {
    auto section = std::make_unique<TSection>(Model.get(), 0, std::forward<TArgs>(AArgs)..., nullptr);
    section->BuildCrossSectionList(1e-12);
    return section;
  }
};

TEST_F(PlaneBox, HorizontalCutsCoverTheBoxOnce) {
  for (const double h : {1.3, 1.0, 1.5, 0.0}) {
    SCOPED_TRACE(h);
    const auto section = Build<THorizontalMeshCrossSection>(h);
    EXPECT_NEAR(Area(*section), 9.0, 1e-12);
    ExpectInPlane(*section);
    // An element whose top face lies in the plane is left to the one above.
    for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList()) {
      const TDoubleAABB box = polygon->SoilElem()->BoundingBox();
      EXPECT_GT(box.max[2], h);
    }
  }
  // The top face: every element lies below it, none is cut.
  EXPECT_EQ(Build<THorizontalMeshCrossSection>(3.0)->CrossSectionSoilElemList().Count(), 0);
}

TEST_F(PlaneBox, HorizontalDefinitionOutlineMoveAndBorders) {
  auto section = Build<THorizontalMeshCrossSection>(1.3);
  EXPECT_EQ(section->CrossSectionType(), TCrossSectionType::cstHorizontal);
  EXPECT_EQ(section->GetCSPoints().CSType, TCrossSectionType::cstHorizontal);
  EXPECT_EQ(section->GetCSPoints().Height(), 1.3);
  EXPECT_TRUE(section->GetCSPoints().IsInfinite);
  EXPECT_EQ(section->GetPhreaticLine(), nullptr);
  const auto contour = section->GetCrossSectionContour();
  ASSERT_EQ(contour->Count(), 5);
  EXPECT_EQ(contour->Items(0)->AsQvxPointRec(), (R{0, 0, 1.3}));
  EXPECT_EQ(contour->Items(2)->AsQvxPointRec(), (R{3, 3, 1.3}));
  EXPECT_EQ(contour->Items(4)->AsQvxPointRec(), (R{0, 0, 1.3}));
  const double m = 0.05 * Model->MeshDiag();
  const auto plane = section->GetCrossSectionPlane();
  EXPECT_LT(R::Distance(plane->Items(0)->AsQvxPointRec(), R{-m, -m, 1.3}), 1e-12);
  EXPECT_LT(R::Distance(plane->Items(2)->AsQvxPointRec(), R{3 + m, 3 + m, 1.3}), 1e-12);
  double lo = 0, hi = 0, current = 0;
  section->GetBorders(lo, hi, current);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 3.0);
  EXPECT_EQ(current, 1.3);
  // The manipulation form's move lands on the target height.
  section->Move(2.4 - section->Gamma());
  EXPECT_EQ(section->CrossSectionSoilElemList().Count(), 0);
  EXPECT_NEAR(section->HeightValue(), 2.4, 1e-15);
  EXPECT_NEAR(section->Gamma(), 2.4, 1e-15);
  section->BuildCrossSectionList(1e-12);
  EXPECT_NEAR(section->MinZ(), 2.4, 1e-12);
  EXPECT_NEAR(section->MaxZ(), 2.4, 1e-12);
}

TEST_F(PlaneBox, VerticalCutsAndTheirEnds) {
  const R a{0, 0.4, 0}, b{3, 2.9, 0};
  const auto infinite = Build<TVerticalCrossSection>(R{1, 0.4 + 2.5 / 3, 0}, R{2, 0.4 + 5.0 / 3, 0}, true);
  EXPECT_NEAR(Area(*infinite), 3.0 * R::Distance(a, b), 1e-12);
  ExpectInPlane(*infinite);
  // Reversed: the same polygons, facing the other way.
  const auto reversed = Build<TVerticalCrossSection>(R{2, 0.4 + 5.0 / 3, 0}, R{1, 0.4 + 2.5 / 3, 0}, true);
  EXPECT_EQ(reversed->CrossSectionSoilElemList().Count(), infinite->CrossSectionSoilElemList().Count());
  ExpectInPlane(*reversed);
  EXPECT_NEAR(R::Dot(reversed->Normal(), infinite->Normal()), -1.0, 1e-15);
  // Finite: elements past the ends are left out, not clipped.
  const auto finite = Build<TVerticalCrossSection>(R{1, 0.4 + 2.5 / 3, 0}, R{2, 0.4 + 5.0 / 3, 0}, false);
  const TVerticalCrossSection& v = *finite;
  const double s1 = v.Tangential(v.StartPoint()), s2 = v.Tangential(v.EndPoint());
  int inside = 0;
  for (const TCrossSectionSoilElem* polygon : infinite->CrossSectionSoilElemList()) {
    bool within = true;
    for (const TCrossSectionSoilElemPoint* p : polygon->Points())
      within = within && (v.Tangential(p->Coord()) - s1) * (s2 - v.Tangential(p->Coord())) >= -1e-12;
    inside += within ? 1 : 0;
  }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(finite->CrossSectionSoilElemList().Count(), inside);
  EXPECT_LT(Area(*finite), Area(*infinite));
  // Definition and outlines.
  EXPECT_EQ(finite->GetCSPoints().CSType, TCrossSectionType::cstVertical);
  EXPECT_FALSE(finite->GetCSPoints().IsInfinite);
  EXPECT_EQ(finite->P3(), (R{1, 0.4 + 2.5 / 3, -1}));
  const auto plane = finite->GetCrossSectionPlane();
  ASSERT_EQ(plane->Count(), 5);
  EXPECT_EQ(plane->Items(0)->AsQvxPointRec(), (R{1, 0.4 + 2.5 / 3, 3}));
  EXPECT_EQ(plane->Items(2)->AsQvxPointRec(), (R{2, 0.4 + 5.0 / 3, 0}));
  const auto contour = infinite->GetCrossSectionContour();
  ASSERT_EQ(contour->Count(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(R::Dot(infinite->Normal(), contour->Items(i)->AsQvxPointRec()), infinite->Gamma(), 1e-12);
  // Start and end with the same X and Y cut nothing.
  EXPECT_EQ(Build<TVerticalCrossSection>(R{1, 1, 0}, R{1, 1, 5}, true)->CrossSectionSoilElemList().Count(), 0);
}

TEST_F(PlaneBox, FreeCutsAndTheirKind) {
  const auto corners = Build<TFreeMeshCrossSection>(R{3, 0, 0}, R{0, 3, 0}, R{0, 0, 3});
  EXPECT_NEAR(Area(*corners), std::sqrt(3.0) / 4 * 18, 1e-12);
  ExpectInPlane(*corners);
  EXPECT_EQ(corners->CrossSectionType(), TCrossSectionType::cstFree);
  EXPECT_EQ(corners->GetCSPoints().CSType, TCrossSectionType::cstFree);
  // The contour is the plane's triangle in the box; the drawn plane 1.1 times as large.
  const auto contour = corners->GetCrossSectionContour();
  ASSERT_EQ(contour->Count(), 4);
  const auto plane = corners->GetCrossSectionPlane();
  const R centre{1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(R::Dot(contour->Items(i)->AsQvxPointRec(), R{1, 1, 1}), 3, 1e-12);
    EXPECT_LT(
        R::Distance(plane->Items(i)->AsQvxPointRec(), centre + 1.1 * (contour->Items(i)->AsQvxPointRec() - centre)),
        1e-12);
  }
  // By the normal: horizontal and vertical free sections, reported as free in their points.
  const auto flat = Build<TFreeMeshCrossSection>(R{0, 0, 1.3}, R{1, 0, 1.3}, R{0, 1, 1.3});
  EXPECT_EQ(flat->CrossSectionType(), TCrossSectionType::cstHorizontal);
  EXPECT_EQ(flat->GetCSPoints().CSType, TCrossSectionType::cstFree);
  EXPECT_NEAR(Area(*flat), 9.0, 1e-12);
  const auto upright = Build<TFreeMeshCrossSection>(R{0, 1.2, 0}, R{1, 1.2, 0}, R{0, 1.2, 1});
  EXPECT_EQ(upright->CrossSectionType(), TCrossSectionType::cstVertical);
  // Three points on a line cut nothing.
  EXPECT_EQ(Build<TFreeMeshCrossSection>(R{0, 0, 0}, R{1, 1, 1}, R{2, 2, 2})->CrossSectionSoilElemList().Count(), 0);
  // Local axes: orthonormal, the third the normal.
  const TLocalAxes axes = corners->LocalAxes();
  EXPECT_NEAR(R::Dot(axes[0], axes[1]), 0, 1e-15);
  EXPECT_NEAR(R::Dot(axes[2], corners->Normal()), 1, 1e-15);
}

TEST_F(PlaneBox, MadeFromTheirRecords) {
  const auto h = TBaseCrossSection::CreateFromCSPoints(Model.get(), 0, TCrossSectionPoints::CreateHorizontalCSPoints(2),
                                                       TCSDataMode::csdmSoil, nullptr);
  EXPECT_NE(dynamic_cast<THorizontalMeshCrossSection*>(h.get()), nullptr);
  EXPECT_EQ(h->HeightValue(), 2.0);
  const auto v = TBaseCrossSection::CreateFromCSPoints(
      Model.get(), 0, TCrossSectionPoints::CreateVerticalCSPoints({0, 1, 0}, {3, 1, 0}, true), TCSDataMode::csdmSoil,
      nullptr);
  EXPECT_NE(dynamic_cast<TVerticalCrossSection*>(v.get()), nullptr);
  EXPECT_TRUE(v->IsInfinite());
  const auto f = TBaseCrossSection::CreateFromCSPoints(
      Model.get(), 0, TCrossSectionPoints::CreateFreeCSPoints({3, 0, 0}, {0, 3, 0}, {0, 0, 3}), TCSDataMode::csdmSoil,
      nullptr);
  EXPECT_NE(dynamic_cast<TFreeMeshCrossSection*>(f.get()), nullptr);
  // Clones keep kind and points.
  const auto clone = f->Clone();
  clone->BuildCrossSectionList(1e-12);
  EXPECT_EQ(clone->CrossSectionType(), TCrossSectionType::cstFree);
  EXPECT_NEAR(Area(*clone), std::sqrt(3.0) / 4 * 18, 1e-12);
}

// ∫ of f·g over a triangle for linear f and g given at the corners.
double LinearTimesLinear(const R& A, const R& B, const R& C, const double f[3], const double g[3]) {
  const double area = R::TriArea(A, B, C);
  return area / 12 * (f[0] * g[0] + f[1] * g[1] + f[2] * g[2] + (f[0] + f[1] + f[2]) * (g[0] + g[1] + g[2]));
}

// ∫ f and ∫ f·g over the plane quadrilateral Q (split along its diagonal Q0 Q2) for linear f and g.
template <class TF, class TG>
std::pair<double, double> QuadrilateralIntegrals(const std::array<R, 4>& Q, TF AF, TG AG) {
  double force = 0, moment = 0;
  for (const auto& [i, j, k] : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
    const double f[3] = {AF(Q[i]), AF(Q[j]), AF(Q[k])}, one[3] = {1, 1, 1}, g[3] = {AG(Q[i]), AG(Q[j]), AG(Q[k])};
    force += LinearTimesLinear(Q[i], Q[j], Q[k], f, one);
    moment += LinearTimesLinear(Q[i], Q[j], Q[k], f, g);
  }
  return {force, moment};
}

TEST_F(PlaneBox, PlaneIntegralsEqualTheirClosedForms) {
  const auto sigma = [&](const R& X) { return Fields.Stress(X).Szz; };
  const TFunctionSampler slot0 = [](const TCrossSectionSoilElemPoint& P) { return P.X(); };
  const R anchor{0.5, -0.25, 0.75}, arm{0.3, -0.8, 0.2};
  const auto armOf = [&](const R& X) { return R::Dot(arm, X - anchor); };
  // Horizontal at 1.3 over the square [0, 3]²: split into two triangles for the closed form.
  auto horizontal = Build<THorizontalMeshCrossSection>(1.3);
  horizontal->CalculateValuesForCrossSectionSoilElemList({TContourType::ctSigzzE}, false, 0);
  const auto [force, moment] =
      QuadrilateralIntegrals({R{0, 0, 1.3}, R{3, 0, 1.3}, R{3, 3, 1.3}, R{0, 3, 1.3}}, sigma, armOf);
  EXPECT_NEAR(horizontal->IntegratePlaneValuesForce(slot0), force, 1e-12 * std::fabs(force));
  EXPECT_NEAR(horizontal->IntegratePlaneValuesMoment(anchor, arm, slot0), moment, 1e-12 * std::fabs(moment));
  // Free through three corners of the box.
  auto free = Build<TFreeMeshCrossSection>(R{3, 0, 0}, R{0, 3, 0}, R{0, 0, 3});
  free->CalculateValuesForCrossSectionSoilElemList({TContourType::ctSigzzE}, false, 0);
  const R A{3, 0, 0}, B{0, 3, 0}, C{0, 0, 3};
  const double f[3] = {sigma(A), sigma(B), sigma(C)}, one[3] = {1, 1, 1}, g[3] = {armOf(A), armOf(B), armOf(C)};
  const double freeForce = LinearTimesLinear(A, B, C, f, one), freeMoment = LinearTimesLinear(A, B, C, f, g);
  EXPECT_NEAR(free->IntegratePlaneValuesForce(slot0), freeForce, 1e-12 * std::fabs(freeForce));
  EXPECT_NEAR(free->IntegratePlaneValuesMoment(anchor, arm, slot0), freeMoment, 1e-12 * std::fabs(freeMoment));
}

// A vertical cut of the box whose last column of cells (x from 2 to 3) has nodes without values: those cells' points
// hold none (not 0, nor a value drawn towards 0), the others theirs, and the integrals over the cut are those over
// the part that holds values, not NaN.
TEST_F(PlaneBox, ValuesNotHeldAreLeftOutOfThePointsAndTheIntegrals) {
  Results.Last().SoilNodeHidden = [](const TNode& ANode) { return ANode.Coord().X > 2.5; };
  auto vertical = Build<TVerticalCrossSection>(R{0, 1.5, 0}, R{3, 1.5, 0}, true);
  vertical->CalculateValuesForCrossSectionSoilElemList({TContourType::ctSigzzE}, false, 0);
  int held = 0, notHeld = 0;
  for (const TCrossSectionSoilElem* polygon : vertical->CrossSectionSoilElemList()) {
    bool touches = false;
    for (int k = 0; k < polygon->SoilElem()->NodeCount(); ++k)
      touches = touches || polygon->SoilElem()->Node(k).Coord().X > 2.5;
    for (const TCrossSectionSoilElemPoint* p : polygon->Points()) {
      EXPECT_EQ(std::isnan(p->X()), touches) << p->Coord().ToString() << ": " << p->X();
      ++(touches ? notHeld : held);
    }
  }
  ASSERT_GT(held, 0);
  ASSERT_GT(notHeld, 0);
  const auto sigma = [&](const R& X) { return Fields.Stress(X).Szz; };
  const TFunctionSampler slot0 = [](const TCrossSectionSoilElemPoint& P) { return P.X(); };
  const R anchor{0.5, 1.5, 0.75}, arm{0.6, 0, 0.8};
  const auto armOf = [&](const R& X) { return R::Dot(arm, X - anchor); };
  const auto [force, moment] =
      QuadrilateralIntegrals({R{0, 1.5, 0}, R{2, 1.5, 0}, R{2, 1.5, 3}, R{0, 1.5, 3}}, sigma, armOf);
  EXPECT_NEAR(vertical->IntegratePlaneValuesForce(slot0), force, 1e-12 * std::fabs(force));
  EXPECT_NEAR(vertical->IntegratePlaneValuesMoment(anchor, arm, slot0), moment, 1e-12 * std::fabs(moment));
}

// --- threads and candidates ---------------------------------------------------------------------------

std::vector<double> Fingerprint(const TBaseCrossSection& ASection) {
  std::vector<double> values;
  for (const TCrossSectionSoilElem* polygon : ASection.CrossSectionSoilElemList()) {
    values.push_back(polygon->SoilElem()->GlobalID().AsOneBasedIndex());
    for (const TCrossSectionSoilElemPoint* p : polygon->Points())
      values.insert(values.end(), {p->Coord().X, p->Coord().Y, p->Coord().Z, p->LocalPos().X});
  }
  return values;
}

// Skips the elements whose centre lies in x ≥ 5; names the others as its candidates when told.
class THalfFilter : public TSoilElemFilter {
public:
  THalfFilter(const TDataModel& AModel, bool ANamed) : FNamed(ANamed) {
    for (TSoilElem* e : AModel.SoilElementList())
      if (e->GetCenterPoint().X < 5) FCandidates.push_back(e);
  }
  std::unique_ptr<TSoilElemFilter> Clone() const override { return std::make_unique<THalfFilter>(*this); }
  bool ShouldSkip(const TSoilElem* AElement) const override {
    return TSoilElemFilter::ShouldSkip(AElement) || AElement->GetCenterPoint().X >= 5;
  }
  const std::vector<TSoilElem*>* CandidateElements() const override { return FNamed ? &FCandidates : nullptr; }

private:
  bool FNamed;
  std::vector<TSoilElem*> FCandidates;
};

TEST(PlaneSectionThreads, OneAndEightThreadsAndCandidatesGiveTheSameList) {
  ScopedFakeResultData results;
  auto model = CreateDataModel();
  BuildCrossSectionBox(*model, {12, 12, 12});
  ScopedLoopThreads threads(8);
  ScopedToggles toggles;
  const auto build = [&](bool ASingle, const TSoilElemFilter* AFilter) {
    SetHiddenSetting("TASKS_FORCE_SINGLE_THREAD", ASingle);
    auto section =
        std::make_unique<TFreeMeshCrossSection>(model.get(), 0, R{12, 0, 0}, R{0, 12, 1}, R{0, 0, 11}, AFilter);
    section->BuildCrossSectionList(1e-12);
    return Fingerprint(*section);
  };
  const std::vector<double> parallel = build(false, nullptr);
  EXPECT_GT(parallel.size(), 1000u);
  EXPECT_EQ(parallel, build(true, nullptr));
  const THalfFilter named(*model, true), skipping(*model, false);
  const std::vector<double> candidates = build(false, &named);
  EXPECT_LT(candidates.size(), parallel.size());
  EXPECT_EQ(candidates, build(false, &skipping));
}

// --- the phreatic line --------------------------------------------------------------------------------

class TGivenPhreaticSurface : public TPhreaticSurface {
public:
  using TPhreaticSurface::TPhreaticSurface;
  void InitializeSurface(const TBox&) override {}
  void Add(const R& A, const R& B, const R& C) { AddTriangleOfNewPoints(A, B, C); }
};

TEST_F(PlaneBox, PhreaticLinesInThePlane) {
  auto surface = std::make_unique<TGivenPhreaticSurface>(Model.get());
  surface->Add({0, 0, 2}, {3, 0, 2}, {0, 3, 2});        // crossed by x = 1 on two edges
  surface->Add({1, 5, 2}, {0.5, 6, 2}, {2, 6, 2});      // a corner in x = 1: three edges
  surface->Add({10, 10, 2}, {12, 10, 2}, {10, 12, 2});  // far away
  Model->SetPhreaticSurface(std::move(surface));
  // A free section: x = 1, no extent.
  auto free = Build<TFreeMeshCrossSection>(R{1, 0, 0}, R{1, 1, 0}, R{1, 0, 1});
  TCSPhreaticLine* line = free->GetPhreaticLine();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->NrLines(), 2);
  const auto ends = [&](int AIndex) {
    return std::pair{line->GetLine(AIndex)->Items(0)->AsQvxPointRec(),
                     line->GetLine(AIndex)->Items(1)->AsQvxPointRec()};
  };
  EXPECT_LT(R::Distance(ends(0).first, R{1, 0, 2}), 1e-12);
  EXPECT_LT(R::Distance(ends(0).second, R{1, 2, 2}), 1e-12);
  // The corner triangle: from the corner to the crossing of the opposite edge.
  EXPECT_LT(R::Distance(ends(1).first, R{1, 5, 2}), 1e-12);
  EXPECT_LT(R::Distance(ends(1).second, R{1, 6, 2}), 1e-12);
  // A vertical section along x = 1 between y = -1 and y = 4: the second
  // segment lies outside its extent, also when the section is infinite.
  for (const bool infinite : {false, true}) {
    auto vertical = Build<TVerticalCrossSection>(R{1, -1, 0}, R{1, 4, 0}, infinite);
    ASSERT_EQ(vertical->GetPhreaticLine()->NrLines(), 1);
  }
  // Emptied with the lists.
  free->EmptyCrossSectionLists();
  EXPECT_EQ(free->GetPhreaticLine()->NrLines(), 2);  // made anew on request
}

// --- structure cuts -------------------------------------------------------------------------------------

struct StructureCuts : ::testing::Test {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  void SetUp() override {
    BuildTwoTetrahedraModel(*Model);
    Model->InitializeXZDiagonal();
    Results.Last().StructureNodeValue = [](TContourType AType, const TStructure*, const TNode& ANode) {
      return static_cast<double>(static_cast<int>(AType)) + ANode.Coord().X + 10 * ANode.Coord().Z;
    };
  }
  std::vector<const TCrossSectionStructure*> CutsOf(TBaseCrossSection& ASection, TStructureType AType) {
    std::vector<const TCrossSectionStructure*> cuts;
    for (const TCrossSectionStructure* cut : ASection.CrossSectionStructureList())
      if (cut->Structure()->StructureType() == AType) cuts.push_back(cut);
    return cuts;
  }
};

TEST_F(StructureCuts, AHorizontalPlaneThroughTheSharedFace) {
  THorizontalMeshCrossSection section(Model.get(), 0, 0.3, nullptr);
  section.SetDataMode(TCSDataMode::csdmBoth);
  section.BuildCrossSectionList(1e-12);
  section.BuildStructureList(Model->StructureList());
  // The plate on the shared face: one chained polyline from (0.7, 0, 0.3) to (0, 0.7, 0.3).
  const auto plates = CutsOf(section, TStructureType::fsPlate);
  ASSERT_EQ(plates.size(), 1u);
  ASSERT_GE(plates[0]->NrPoints(), 3);
  const R first = plates[0]->GetPoint(0).Coord, last = plates[0]->GetPoint(plates[0]->NrPoints() - 1).Coord;
  const bool forward = R::Distance(first, R{0.7, 0, 0.3}) < 1e-12;
  EXPECT_LT(R::Distance(forward ? first : last, R{0.7, 0, 0.3}), 1e-12);
  EXPECT_LT(R::Distance(forward ? last : first, R{0, 0.7, 0.3}), 1e-12);
  for (int i = 0; i < plates[0]->NrPoints(); ++i) {
    const TCSStructurePoint& p = plates[0]->GetPoint(i);
    EXPECT_NEAR(p.Coord.X + p.Coord.Y + p.Coord.Z, 1.0, 1e-12);
    EXPECT_NEAR(p.Coord.Z, 0.3, 1e-12);
    // Linear node results interpolated linearly along the face's edges.
    EXPECT_NEAR(p.StructureResults[4], 4 + p.Coord.X + 10 * p.Coord.Z, 1e-12);
  }
  // The interface pair: one polyline each; the discontinuity and its reversed twin: two.
  EXPECT_EQ(CutsOf(section, TStructureType::fsInterface).size(), 2u);
  EXPECT_EQ(CutsOf(section, TStructureType::fsDiscontinuity3D).size(), 2u);
  EXPECT_EQ(section.WallStructures().Count(), 1);
  // Line structures: one point per crossing segment, results by the position.
  const auto grout = CutsOf(section, TStructureType::fsAnchorGroutBody);
  ASSERT_EQ(grout.size(), 1u);
  ASSERT_EQ(grout[0]->NrPoints(), 1);
  EXPECT_LT(R::Distance(grout[0]->GetPoint(0).Coord, R{0, 0, 0.3}), 1e-12);
  EXPECT_NEAR(grout[0]->GetPoint(0).StructureResults[4], 4 + 3.0, 1e-12);
  const auto anchors = CutsOf(section, TStructureType::fsNodeToNodeAnchor);
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_LT(R::Distance(anchors[0]->GetPoint(0).Coord, R{0.7, 0, 0.3}), 1e-12);
}

TEST_F(StructureCuts, FiniteVerticalSectionsAndSoilMode) {
  // x = 0.2 from y = -1 to y = 2 crosses the shared face; ended at y = 0.1 it
  // leaves the face's part beyond its end uncut.
  TVerticalCrossSection whole(Model.get(), 0, {0.2, -1, 0}, {0.2, 2, 0}, false, nullptr);
  whole.SetDataMode(TCSDataMode::csdmStructure);
  whole.BuildStructureList(Model->StructureList());
  const auto plates = CutsOf(whole, TStructureType::fsPlate);
  ASSERT_EQ(plates.size(), 1u);
  double reach = 0;
  for (int i = 0; i < plates[0]->NrPoints(); ++i) reach = std::max(reach, plates[0]->GetPoint(i).Coord.Y);
  EXPECT_NEAR(reach, 0.8, 1e-12);
  TVerticalCrossSection shortened(Model.get(), 0, {0.2, -1, 0}, {0.2, 0.3, 0}, false, nullptr);
  shortened.SetDataMode(TCSDataMode::csdmStructure);
  shortened.BuildStructureList(Model->StructureList());
  for (const TCrossSectionStructure* cut : CutsOf(shortened, TStructureType::fsPlate))
    for (int i = 0; i < cut->NrPoints(); ++i) EXPECT_LE(cut->GetPoint(i).Coord.Y, 0.3 + 1e-12);
  shortened.SetIsInfinite(true);
  shortened.BuildStructureList(Model->StructureList());
  double infiniteReach = 0;
  for (const TCrossSectionStructure* cut : CutsOf(shortened, TStructureType::fsPlate))
    for (int i = 0; i < cut->NrPoints(); ++i) infiniteReach = std::max(infiniteReach, cut->GetPoint(i).Coord.Y);
  EXPECT_NEAR(infiniteReach, 0.8, 1e-12);
  // In soil mode the cuts are kept, their results not a number.
  THorizontalMeshCrossSection soil(Model.get(), 0, 0.3, nullptr);
  soil.BuildStructureList(Model->StructureList());
  ASSERT_GT(soil.CrossSectionStructureList().Count(), 0);
  EXPECT_TRUE(std::isnan(soil.CrossSectionStructureList().Items(0)->GetPoint(0).StructureResults[4]));
}

TEST_F(StructureCuts, LineSegmentsTouchingOrInThePlane) {
  // The grout body runs down the z axis from (0, 0, 1) through (0, 0, 0.5) to (0, 0, 0).
  TStructure* grout = nullptr;
  for (TStructure* s : Model->StructureList())
    if (s->StructureType() == TStructureType::fsAnchorGroutBody) grout = s;
  ASSERT_NE(grout, nullptr);
  const int segments = grout->Nodes().Count() - 1;
  ASSERT_EQ(segments, 2);
  const auto cutAll = [&](TBaseCrossSection& ASection) {
    ASection.SetDataMode(TCSDataMode::csdmBoth);
    for (int i = 0; i < segments; ++i) ASection.CutStructureSegment(*grout, i);
    return &ASection.CrossSectionStructureList();
  };
  // Both segments touch z = 0.5 at their shared node: one point each, there, with the node's results.
  THorizontalMeshCrossSection touching(Model.get(), 0, 0.5, nullptr);
  const TCrossSectionStructureList* cuts = cutAll(touching);
  ASSERT_EQ(cuts->Count(), 2);
  for (const TCrossSectionStructure* cut : *cuts) {
    ASSERT_EQ(cut->NrPoints(), 1);
    EXPECT_LT(R::Distance(cut->GetPoint(0).Coord, R{0, 0, 0.5}), 1e-12);
    EXPECT_NEAR(cut->GetPoint(0).StructureResults[4], 4 + 5.0, 1e-12);
  }
  // In the vertical plane x = 0 every segment lies in the plane: two points with the nodes' own results.
  TVerticalCrossSection along(Model.get(), 0, {0, -1, 0}, {0, 2, 0}, true, nullptr);
  cuts = cutAll(along);
  ASSERT_EQ(cuts->Count(), segments);
  for (int i = 0; i < segments; ++i) {
    const TCrossSectionStructure& cut = *cuts->Items(i);
    ASSERT_EQ(cut.NrPoints(), 2);
    for (int k = 0; k < 2; ++k) {
      const R node = grout->Nodes().Items(i + k).Coord();
      EXPECT_EQ(cut.GetPoint(k).Coord, node);
      EXPECT_NEAR(cut.GetPoint(k).StructureResults[4], 4 + node.X + 10 * node.Z, 1e-12);
    }
  }
}

// One cube of six tetrahedra at sizes from a micrometre to a kilometre (and
// far from the origin): every plane kind cuts it as it cuts the unit cube,
// the same polygons with their corners, their area scaled with the square.
TEST(PlaneSectionsOfACube, CutAlikeAtEveryScale) {
  struct TPlane {
    const char* Name;
    TCrossSectionPoints (*Points)(double ASize, const R& AOrigin);
  };
  const TPlane planes[] = {
      {"horizontal at a third",
       [](double s, const R& o) { return TCrossSectionPoints::CreateHorizontalCSPoints(o.Z + s / 3); }},
      {"vertical, oblique",
       [](double s, const R& o) {
         return TCrossSectionPoints::CreateVerticalCSPoints(o + R{0.2 * s, 0, 0}, o + R{s, 0.7 * s, 0}, true);
       }},
      {"free, through three edges",
       [](double s, const R& o) {
         return TCrossSectionPoints::CreateFreeCSPoints(o + R{0.6 * s, 0, 0}, o + R{0, 0.8 * s, 0},
                                                        o + R{0, 0, 0.7 * s});
       }},
  };
  const auto cut = [](double ASize, const R& AOrigin, const TPlane& APlane) {
    ScopedFakeResultData results;
    auto model = CreateDataModel();
    BuildCrossSectionCube(*model, ASize, AOrigin);
    auto section = TBaseCrossSection::CreateFromCSPoints(model.get(), 1, APlane.Points(ASize, AOrigin),
                                                         TCSDataMode::csdmSoil, nullptr);
    section->BuildCrossSectionList(1e-12);
    std::vector<int> corners;
    for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList())
      corners.push_back(polygon->NrCornerPoints());
    return std::pair{corners, Area(*section)};
  };
  for (const TPlane& plane : planes) {
    const auto [unitCorners, unitArea] = cut(1.0, {}, plane);
    ASSERT_FALSE(unitCorners.empty()) << plane.Name;
    for (const auto& [size, origin] : {std::pair{1e-6, R{}}, std::pair{1e-9, R{}}, std::pair{1e-3, R{2e-3, 0, -1e-3}},
                                       std::pair{1e3, R{}}, std::pair{10.0, R{5e5, 6e6, 100}}}) {
      SCOPED_TRACE(testing::Message() << plane.Name << ", size " << size);
      const auto [corners, area] = cut(size, origin, plane);
      EXPECT_EQ(corners, unitCorners);
      EXPECT_NEAR(area / (size * size), unitArea, 1e-6 * unitArea);
    }
  }
}

TEST(PointStructureCuts, WithinTheirDistance) {
  ScopedFakeResultData results;
  auto model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  // The node-to-node anchor ends at (0, 0, 1): a one-node structure there is
  // cut by planes 1e-5 or less away. Its first node stands in for a point structure.
  TStructure* anchor = nullptr;
  for (TStructure* s : model->StructureList())
    if (s->StructureType() == TStructureType::fsNodeToNodeAnchor) anchor = s;
  ASSERT_NE(anchor, nullptr);
  const R p = anchor->Nodes().Items(0).Coord();
  for (const auto& [offset, cuts] : {std::pair{0.0, 1}, std::pair{1e-5, 1}, std::pair{2e-5, 0}}) {
    THorizontalMeshCrossSection section(model.get(), 0, p.Z + offset, nullptr);
    section.CutPointStructure(*anchor);
    EXPECT_EQ(section.CrossSectionStructureList().Count(), cuts) << offset;
  }
}

}  // namespace plane_cross_section_test
}  // namespace qvx
