// Elements whose map is not affine: curved ones (a side bulging out or in) and
// straight ones with a mid-side node off the middle of its side, one of each
// kind and a pair sharing a bent side. Every point of every cut lies on the
// cut and holds the element's value of a field that is not linear there; the
// volume, the area, the tables' totals and the soil weight are the element's
// own. The expectations come from the test's own Lagrange basis (on the
// barycentric coordinates), its own Newton steps and its own quadrature.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "features/forces/SoilBodyForceData.h"
#include "features/forces/SoilBodyForces2D.h"
#include "features/sections/MeshCrossSection.h"
#include "features/tables/AreaVolumeInfoBuilder.h"
#include "model/datamodel/SoilElements.h"
#include "results/AtomicSoilDataProvider.h"
#include "results/RootDataProvider.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/SoilBodyFixtures.h"
#include "tests/support/SoilBodyFixtures3D.h"

namespace qvx {
namespace curved_element_cuts_test {

using namespace qvx::test;
using R = TQvxPointRec;
using TBary = std::array<double, 4>;

// --- the test's own element: nodes as barycentric multi-indices of an order --------------------

struct TOwnElement {
  int Order = 2;
  int Corners = 4;  // 3 for triangles
  std::vector<std::array<int, 4>> Nodes;
  std::vector<R> At;  // the node positions

  // The Lagrange polynomial of a node: the product over the corners of
  // Π_{m < a} (Order λ − m) / (m + 1).
  std::vector<double> Shape(const TBary& L) const {
    std::vector<double> n;
    for (const auto& a : Nodes) {
      double v = 1;
      for (int c = 0; c < Corners; ++c)
        for (int m = 0; m < a[static_cast<std::size_t>(c)]; ++m)
          v *= (Order * L[static_cast<std::size_t>(c)] - m) / (m + 1);
      n.push_back(v);
    }
    return n;
  }
  template <class T>
  T Interpolate(const TBary& L, const std::function<T(std::size_t)>& AValue) const {
    const std::vector<double> n = Shape(L);
    T sum{};
    for (std::size_t i = 0; i < n.size(); ++i) sum = sum + n[i] * AValue(i);
    return sum;
  }
  R Position(const TBary& L) const {
    return Interpolate<R>(L, [&](std::size_t i) { return At[i]; });
  }
  // The barycentric coordinates of corners 1 .. d from free ones.
  TBary Of(const double (&s)[3]) const {
    TBary L{1 - s[0] - s[1] - (Corners == 4 ? s[2] : 0.0), s[0], s[1], Corners == 4 ? s[2] : 0.0};
    return L;
  }
  // The columns ∂x/∂s: ∂N/∂λ_k − ∂N/∂λ_0, as λ_0 = 1 − Σ s.
  void Columns(const double (&s)[3], R (&g)[3]) const {
    const TBary L = Of(s);
    for (int k = 0; k < Corners - 1; ++k) g[k] = R{};
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
      // The factor of each corner and its derivative.
      double f[4], df[4];
      for (std::size_t c = 0; c < static_cast<std::size_t>(Corners); ++c) {
        f[c] = 1, df[c] = 0;
        for (int m = 0; m < Nodes[i][c]; ++m) {
          const double t = (Order * L[c] - m) / (m + 1), dt = double(Order) / (m + 1);
          df[c] = df[c] * t + f[c] * dt;
          f[c] *= t;
        }
      }
      const auto partial = [&](std::size_t ACorner) {
        double v = df[ACorner];
        for (std::size_t c = 0; c < static_cast<std::size_t>(Corners); ++c)
          if (c != ACorner) v *= f[c];
        return v;
      };
      for (int k = 0; k < Corners - 1; ++k)
        g[k] = g[k] + (partial(static_cast<std::size_t>(k + 1)) - partial(0)) * At[i];
    }
  }
  // Newton's steps to the barycentric coordinates that map onto P.
  TBary Locate(const R& P) const {
    // From the point's coordinates in the corner cell.
    double s[3] = {0, 0, 0};
    {
      const R e[3] = {At[1] - At[0], At[2] - At[0], Corners == 4 ? At[3] - At[0] : R{0, 0, 1}};
      const R r = P - At[0];
      const double det = R::Dot(e[0], R::Cross(e[1], e[2]));
      s[0] = R::Dot(r, R::Cross(e[1], e[2])) / det;
      s[1] = R::Dot(e[0], R::Cross(r, e[2])) / det;
      if (Corners == 4) s[2] = R::Dot(e[0], R::Cross(e[1], r)) / det;
    }
    for (int step = 0; step < 40; ++step) {
      const R r = P - Position(Of(s));
      if (r.Length() < 1e-15) break;
      R g[3];
      Columns(s, g);
      if (Corners == 4) {
        const double det = R::Dot(g[0], R::Cross(g[1], g[2]));
        s[0] += R::Dot(r, R::Cross(g[1], g[2])) / det;
        s[1] += R::Dot(g[0], R::Cross(r, g[2])) / det;
        s[2] += R::Dot(g[0], R::Cross(g[1], r)) / det;
      } else {
        const double det = g[0].X * g[1].Y - g[0].Y * g[1].X;
        s[0] += (r.X * g[1].Y - r.Y * g[1].X) / det;
        s[1] += (g[0].X * r.Y - g[0].Y * r.X) / det;
      }
    }
    EXPECT_LT((P - Position(Of(s))).Length(), 1e-12) << "the test's own steps do not reach the point";
    return Of(s);
  }
  // The measure by a collapsed product of five Gauss–Legendre points per axis.
  double Measure() const {
    const double x[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831, 0.9061798459386640};
    const double w[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                         0.2369268850561891};
    double sum = 0;
    for (int a = 0; a < 5; ++a)
      for (int b = 0; b < 5; ++b)
        for (int c = 0; c < (Corners == 4 ? 5 : 1); ++c) {
          const double u = (x[a] + 1) / 2, v = (x[b] + 1) / 2, t = (x[c] + 1) / 2;
          const double s[3] = {u, v * (1 - u), t * (1 - u) * (1 - v)};
          R g[3];
          Columns(s, g);
          if (Corners == 4)
            sum += w[a] * w[b] * w[c] / 8 * (1 - u) * (1 - u) * (1 - v) * R::Dot(g[0], R::Cross(g[1], g[2]));
          else sum += w[a] * w[b] / 4 * (1 - u) * (g[0].X * g[1].Y - g[0].Y * g[1].X);
        }
    return std::fabs(sum);
  }
};

// The node orders of the kinds, as barycentric multi-indices.
const std::vector<std::array<int, 4>> Tetra10 = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 2}, {1, 1, 0, 0},
                                                 {0, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
const std::vector<std::array<int, 4>> Triangle6 = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0},
                                                   {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 0, 1, 0}};
const std::vector<std::array<int, 4>> Triangle15 = {
    {4, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 4, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {3, 1, 0, 0}, {1, 3, 0, 0},
    {0, 3, 1, 0}, {0, 1, 3, 0}, {1, 0, 3, 0}, {3, 0, 1, 0}, {2, 1, 1, 0}, {1, 2, 1, 0}, {1, 1, 2, 0}};

// The straight element over the corners with node ANode moved by AShift (none
// for a negative ANode): off its side bends the element, along it leaves the
// element straight with a node off its place.
TOwnElement MakeElement(const std::vector<std::array<int, 4>>& ANodes, std::vector<R> ACorners, int ANode,
                        const R& AShift) {
  TOwnElement e;
  e.Nodes = ANodes;
  e.Corners = static_cast<int>(ACorners.size());
  e.Order = ANodes[0][0];
  for (const auto& a : ANodes) {
    R p;
    for (int c = 0; c < e.Corners; ++c)
      p = p + (double(a[static_cast<std::size_t>(c)]) / e.Order) * ACorners[static_cast<std::size_t>(c)];
    e.At.push_back(p);
  }
  if (ANode >= 0) e.At[static_cast<std::size_t>(ANode)] = e.At[static_cast<std::size_t>(ANode)] + AShift;
  return e;
}

// A field that no element interpolates exactly.
double Field(const R& X) { return X.X + 2 * X.Y + X.X * X.Y + X.Z * X.Z - 0.5 * X.X * X.Z; }

// The model of the elements (all of one kind), the field at its nodes.
struct TCurvedModel {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  std::vector<TOwnElement> Elements;

  explicit TCurvedModel(const std::vector<TOwnElement>& AElements) : Elements(AElements) {
    if (AElements[0].Corners == 4) {
      std::vector<TTetraOfModel> tetrahedra;
      for (const TOwnElement& e : AElements) {
        TTetraOfModel t;
        t.Nodes = e.At;
        tetrahedra.push_back(t);
      }
      BuildTetrahedraModel(*Model, tetrahedra);
    } else {
      std::vector<std::vector<R>> triangles;
      for (const TOwnElement& e : AElements) triangles.push_back(e.At);
      BuildTrianglesModel(*Model, triangles);
    }
    Model->InitializeXZDiagonal();
    // The nodes' positions, as the result files give them, and the field.
    Results.Last().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode& ANode) {
      const R& c = ANode.Coord();
      switch (AType) {
        case TContourType::ctX: return c.X;
        case TContourType::ctY: return c.Y;
        case TContourType::ctZ: return c.Z;
        case TContourType::ctUx: return Field(c);
        default: return 0.0;
      }
    };
  }

  // Cuts; every point on the cut (ADistance) and holding the element's value where it lies.
  void ExpectCut(const std::string& AName, const TCrossSectionPoints& APoints,
                 const std::function<double(const R&)>& ADistance) {
    SCOPED_TRACE(AName);
    auto section = TBaseCrossSection::CreateFromCSPoints(Model.get(), 1, APoints, TCSDataMode::csdmSoil, nullptr);
    section->BuildCrossSectionList(1e-12);
    section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx}, false, 0);
    const TCrossSectionSoilElemList& list = section->CrossSectionSoilElemList();
    ASSERT_GT(list.Count(), 0);
    for (const TCrossSectionSoilElem* polygon : list) {
      const TOwnElement& own =
          Elements[static_cast<std::size_t>(polygon->SoilElem()->GlobalID().AsOneBasedIndex() - 1)];
      for (int i = 0; i < polygon->NrPoints(); ++i) {
        const TCrossSectionSoilElemPoint& p = *polygon->GetPoint(i);
        EXPECT_LT(std::fabs(ADistance(p.Coord())), 1e-9) << "point " << i << " off the cut";
        const TBary L = own.Locate(p.Coord());
        const double expected = own.Interpolate<double>(L, [&](std::size_t n) { return Field(own.At[n]); });
        EXPECT_NEAR(p.GetValue(0), expected, 1e-9) << "point " << i << " of " << polygon->NrPoints();
      }
    }
  }
};

const R Slanted = R{1, 1, 1}.Normalized();

// One tetrahedron of each fault, and a pair that shares a bent edge (the second
// beyond the face x + y + z = 1, its far corner (1, 1, 1)).
struct TTetraCase {
  const char* Name;
  std::vector<TOwnElement> Elements;
};
std::vector<TTetraCase> TetraCases() {
  const std::vector<R> unit = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Node 6 (between corners 2 and 0) at 0.3 of its edge.
  const TOwnElement off = MakeElement(Tetra10, unit, 6, R{0, -0.2, 0});
  TOwnElement first = MakeElement(Tetra10, unit, 5, 0.1 * Slanted);
  TOwnElement second = MakeElement(Tetra10, {{1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0, 0, 1}}, 4, 0.1 * Slanted);
  return {{"a side bulging out by 0.1", {MakeElement(Tetra10, unit, 5, 0.1 * Slanted)}},
          {"a side pushed in by 0.2", {MakeElement(Tetra10, unit, 5, -0.2 * Slanted)}},
          {"a mid-edge node at 0.3 of its straight edge", {off}},
          {"two sharing a bent edge", {first, second}}};
}

TEST(CurvedElementCuts, EveryCutOfATetrahedronHoldsTheElementsValuesOnTheCut) {
  for (const TTetraCase& c : TetraCases()) {
    SCOPED_TRACE(c.Name);
    TCurvedModel model(c.Elements);
    model.ExpectCut("horizontal", TCrossSectionPoints::CreateHorizontalCSPoints(0.3),
                    [](const R& P) { return P.Z - 0.3; });
    model.ExpectCut("vertical", TCrossSectionPoints::CreateVerticalCSPoints({0.2, -1, 0}, {0.5, 2, 0}, true),
                    [](const R& P) {
                      return R::Dot(P - R{0.2, -1, 0}, R{3, -0.3, 0}.Normalized());
                    });
    const R a{0, 0, 0.2}, b{1, 0, 0.35}, d{0, 1, 0.1};
    const R n = R::Cross(b - a, d - a).Normalized();
    model.ExpectCut("free", TCrossSectionPoints::CreateFreeCSPoints(a, b, d),
                    [&](const R& P) { return R::Dot(P - a, n); });
    const R from{-1, 0.3, 0.25}, to{2, 0.35, 0.3};
    const R u = (to - from).Normalized();
    model.ExpectCut("line", TCrossSectionPoints::Create3DLineCSPoints(from, to, true),
                    [&](const R& P) { return (P - from - R::Dot(P - from, u) * u).Length(); });
  }
}

// One triangle of each kind and fault, and a pair of 6-node triangles sharing a bent side.
std::vector<TTetraCase> TriangleCases() {
  const std::vector<R> unit = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // The side node between corners 0 and 1 at 0.3 of its side.
  const R off{-0.2, 0, 0};
  TOwnElement lower = MakeElement(Triangle6, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 4, R{0.1, 0, 0});
  TOwnElement upper = MakeElement(Triangle6, {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 5, R{0.1, 0, 0});
  return {{"a 6-node side node at 0.3 of its side", {MakeElement(Triangle6, unit, 3, off)}},
          {"a 6-node side bulging out by 0.1", {MakeElement(Triangle6, unit, 4, 0.1 * R{1, 1, 0}.Normalized())}},
          {"a 6-node side pushed in by 0.15", {MakeElement(Triangle6, unit, 4, -0.15 * R{1, 1, 0}.Normalized())}},
          {"a 15-node side bulging out by 0.1", {MakeElement(Triangle15, unit, 4, 0.1 * R{1, 1, 0}.Normalized())}},
          {"a 15-node quarter point at 0.3 of its side", {MakeElement(Triangle15, unit, 6, R{0.05, 0, 0})}},
          {"two 6-node triangles sharing a bent side", {lower, upper}}};
}

TEST(CurvedElementCuts, EveryLineCutOfATriangleHoldsTheElementsValuesOnTheLine) {
  for (const TTetraCase& c : TriangleCases()) {
    SCOPED_TRACE(c.Name);
    TCurvedModel model(c.Elements);
    for (const auto& [first, second] :
         {std::pair<R, R>{{-1, 0.2, 0}, {3, 0.2, 0}}, {{0.3, -1, 0}, {0.45, 2, 0}}, {{-0.5, 0.1, 0}, {2, 0.7, 0}}}) {
      // Copies: clang 14 lets no lambda capture a structured binding.
      const R from = first, to = second;
      const R u = (to - from).Normalized();
      model.ExpectCut("line", TCrossSectionPoints::Create2DCSPoints(from, to, true),
                      [&](const R& P) { return (P - from - R::Dot(P - from, u) * u).Length(); });
    }
  }
}

// --- volumes, areas and weights ---------------------------------------------------------------

// The number a quantity text of the tables starts with, in the user's number format (a decimal comma under a German
// locale): read without the C library's locale.
double Leading(const std::string& AText) {
  std::string number;
  for (const char c : AText) {
    if (c == ',') number += '.';
    else if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E') number += c;
    else break;
  }
  double value = std::numeric_limits<double>::quiet_NaN();
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

TEST(CurvedElementMeasures, VolumesAndAreasAreTheElementsOwnInTheModelAndTheTables) {
  std::vector<TTetraCase> cases = TetraCases();
  for (const TTetraCase& c : TriangleCases()) cases.push_back(c);
  for (const TTetraCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCurvedModel model(c.Elements);
    const bool is3D = c.Elements[0].Corners == 4;
    // The element's own result, as the views and tables ask for it.
    TRootDataProvider root;
    auto* soil = root.AddDataProvider<TAtomicSoilDataProvider>();
    double total = 0;
    for (std::size_t e = 0; e < c.Elements.size(); ++e) {
      const double expected = c.Elements[e].Measure();
      total += expected;
      TSoilElem& element = *model.Model->SoilElementList().Items(static_cast<std::int32_t>(e));
      EXPECT_NEAR(element.GetMeasure(false), expected, 1e-9 * expected);
      EXPECT_FALSE(element.HasAffineMap(false));
      TDataQueryContext context;
      context.InitializeRecord(model.Model->ResultData(), is3D ? TContourType::ctVolume : TContourType::ctArea,
                               &element, static_cast<TStructure*>(nullptr));
      double value = 0;
      ASSERT_TRUE(soil->GetScalarData(context, value));
      EXPECT_NEAR(value, expected, 1e-9 * expected);
    }
    for (TSoilElem* element : model.Model->SoilElementList()) element->SetIsActive(true);
    FakeVisualizationProject project(std::move(model.Model),
                                     is3D ? TProjectType::ptQuelto3DComplete : TProjectType::ptQuelto2DX);
    const auto tree = TAreaVolumeInfoBuilder::Build(&project);
    // "Total volume" (area), its row "Total": printed to four digits.
    EXPECT_NEAR(Leading(tree->GetChild(1)->GetChild(0)->Strings()[1]), total, 5e-4 * total);
  }
}

TEST(CurvedElementMeasures, AStraightElementKeepsItsCornerCell) {
  const TOwnElement tetra = MakeElement(Tetra10, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, -1, {});
  const TOwnElement triangle = MakeElement(Triangle15, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, -1, {});
  for (const TOwnElement& own : {tetra, triangle}) {
    TCurvedModel model({own});
    const TSoilElem& element = *model.Model->SoilElementList().Items(0);
    EXPECT_TRUE(element.HasAffineMap(false));
    EXPECT_EQ(element.GetMeasure(false), own.Corners == 4 ? element.Det() : 0.5 * element.Det());
    EXPECT_NEAR(element.GetMeasure(false), own.Measure(), 1e-12);
  }
}

TEST(CurvedElementMeasures, ASoilBodyWeighsTheElementsOwnArea) {
  // The strip's first triangle (0, 0), (1, 0), (1, 1), its side node at (1, 0.5) pushed out to x = 1.1.
  TSoilBodyStrip2D strip;
  strip.Build({.Cells = 1});
  TSoilElem& lower = *strip.Model->SoilElementList().Items(0);
  lower.Node(4).SetCoord({1.1, 0.5, 0});
  for (TSoilElem* element : strip.Model->SoilElementList()) element->TestCurved();
  const TOwnElement own = MakeElement(Triangle6, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 4, R{0.1, 0, 0});
  const double area = own.Measure();
  ASSERT_NEAR(area, 0.5 + 2.0 / 3 * 0.1, 1e-12);  // a parabolic bulge of 0.1 over a side of 1
  const auto steps = strip.Steps();
  const TSoilElemAreas dry = steps.GetSoilElemAreas(lower);
  EXPECT_NEAR(dry.Dry, area, 1e-12);
  EXPECT_EQ(dry.Wet, 0.0);
  // Half under the phreatic level: the wet share is that of the flat pieces the triangle is drawn with, of the
  // element's own area. The flat pieces are the corner triangle (0.5) and the bulge's triangle (1, 0), (1.1, 0.5),
  // (1, 1) (0.05); below y = 0.5 they hold 0.375 and 0.025. (The curved element's own wet part is
  // 0.375 + 0.4 (1/8 - 1/24) = 0.40833: the flat share is 0.93 % above it.)
  strip.Pressures.Level = 0.5;
  const TSoilElemAreas partly = steps.GetSoilElemAreas(lower);
  const double wet = 0.4 / 0.55 * area;
  ASSERT_NEAR(wet, 0.41212, 1e-5);
  EXPECT_NEAR(partly.Wet, wet, 1e-12);
  EXPECT_NEAR(partly.Dry, area - wet, 1e-12);
  // The strip's weight: of the curved triangle and of the straight one above it, (0, 0), (1, 1), (0, 1), whose
  // corner below the level holds 0.125 of its 0.5.
  const TSoilElemAreas upper = steps.GetSoilElemAreas(*strip.Model->SoilElementList().Items(1));
  EXPECT_NEAR(upper.Wet, 0.125, 1e-12);
  EXPECT_NEAR(upper.Dry, 0.375, 1e-12);
  TForceData data;
  strip.Steps().CalculateGravity(data);
  const double weight = 20.0 * (wet + 0.125) + 16.0 * (area - wet + 0.375);
  ASSERT_NEAR(weight, 19.215, 1e-3);
  EXPECT_NEAR(data.Weight(), weight, 1e-9);
}

TEST(CurvedElementMeasures, ASoilBodyWeighsTheTetrahedronsOwnVolume) {
  TSoilBodyBox3D box;
  box.Build();
  TSoilElem& element = *box.ElementNear({0.25, 0.5, 0.75});
  // Its mid-edge node 5 pushed off its edge by 0.1 (the neighbours sharing it bend too).
  const R edge = element.Node(2).Coord() - element.Node(1).Coord();
  const R across = R::Cross(edge, std::fabs(edge.Z) < 0.9 * edge.Length() ? R{0, 0, 1} : R{1, 0, 0}).Normalized();
  element.Node(5).SetCoord(element.Node(5).Coord() + 0.1 * across);
  for (TSoilElem* e : box.Model->SoilElementList()) e->CalculateDet();
  ASSERT_TRUE(element.IsCurved());
  TOwnElement own;
  own.Nodes = Tetra10;
  for (std::int32_t i = 0; i < 10; ++i) own.At.push_back(element.Node(i).Coord());
  const double volume = own.Measure();
  ASSERT_GT(std::fabs(volume - element.Det()), 1e-3);
  const TSoilElemVolumes dry = box.Builder().GetSoilElemVolumes(element);
  EXPECT_NEAR(dry.Dry, volume, 1e-12);
  EXPECT_EQ(dry.Wet, 0.0);
  // Partly under the phreatic level: wet and dry share the element's own volume.
  box.Pressures.Level = 0.7;
  const TSoilElemVolumes partly = box.Builder().GetSoilElemVolumes(element);
  ASSERT_GT(partly.Wet, 0.0);
  ASSERT_GT(partly.Dry, 0.0);
  EXPECT_NEAR(partly.Wet + partly.Dry, volume, 1e-12);
}

}  // namespace curved_element_cuts_test
}  // namespace qvx
