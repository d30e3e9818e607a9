// Cut polygons over the canonical models with analytic result fields, for the
// tests of cross sections, their evaluators and what builds on them:
//
// - the models: the two tetrahedra (both active, clusters 1 and 2) and a box of
//   3 × 3 × 3 unit cells (the sample projects' geometry), as data models over a
//   fake result data;
// - the fields (TAnalyticFields), every one linear in the position x, so that
//   the quadratic elements interpolate them exactly: displacement u = a + B·x,
//   effective stress σ = σ0 + G·x (each component its own gradient), active pore
//   pressure p = p0 + g·z, and the strains of u: total ε(u), phase ½ ε(u) and
//   incremental ¼ ε(u) (engineering shear strains), so that a mix-up shows;
// - ExactCutValue: the value of every quantity the evaluators give, formed from
//   the fields by tensor algebra at a point;
// - builders of the 6-, 9- and 11-point polygons of a cut: corners given in
//   model coordinates, mid-side points and centre between them, local
//   positions from the element; the plane cut of a straight tetrahedron, and of
//   every element of a model;
// - lines through the box along edges, through nodes and in faces;
// - the tetrahedron of the built-in self tests with its expected plane cuts.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "features/sections/CrossSectionEvaluator.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

// --- the models -------------------------------------------------------------------------------

// The two tetrahedra of the canonical geometry, both active, in clusters 1 and 2.
inline void BuildCrossSectionTwoTetrahedra(TDataModel& AModel) {
  const sample::canonical::TMesh mesh = sample::canonical::TwoTetrahedra();
  std::vector<TTetraOfModel> tetrahedra;
  for (std::uint64_t e = 0; e < mesh.ElementCount(); ++e) {
    TTetraOfModel t;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& p = mesh.Node(mesh.Connectivity[e * 10 + k]);
      t.Corners[k] = {p.X, p.Y, p.Z};
    }
    t.Cluster = mesh.Clusters[e];
    tetrahedra.push_back(t);
  }
  BuildTetrahedraModel(AModel, tetrahedra);
  AModel.InitializeXZDiagonal();
}

// The box of 3 × 3 × 3 unit cells (162 tetrahedra), one cluster, all active.
inline constexpr TBoxSize CrossSectionBox{3, 3, 3};
inline void BuildCrossSectionBox(TDataModel& AModel, TBoxSize ASize = CrossSectionBox) {
  BuildBoxModel(AModel, ASize, 1);
  AModel.InitializeXZDiagonal();  // the geometry bounds and the mesh diagonal, as the loaders leave them
}

// One cube of edge ASize at AOrigin, cut into six tetrahedra along its main
// diagonal (each a path of unit steps from the origin corner to the opposite
// one), for models far smaller or larger than a metre.
inline void BuildCrossSectionCube(TDataModel& AModel, double ASize, const TQvxPointRec& AOrigin = {}) {
  const TQvxPointRec axes[3] = {{ASize, 0, 0}, {0, ASize, 0}, {0, 0, ASize}};
  const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  std::vector<TTetraOfModel> tetrahedra;
  for (const auto& order : orders) {
    TTetraOfModel t;
    t.Corners[0] = AOrigin;
    for (std::size_t k = 0; k < 3; ++k) t.Corners[k + 1] = t.Corners[k] + axes[order[k]];
    tetrahedra.push_back(t);
  }
  BuildTetrahedraModel(AModel, tetrahedra);
  AModel.InitializeXZDiagonal();
}

// Lines through the 3 × 3 × 3 box that meet its elements in the awkward ways:
// along element edges, through nodes and in element faces. Each enters the box
// at x = 0 (at AEntry) and leaves it at x = 3 (at AExit).
struct TBoxLine {
  const char* Name;
  TQvxPointRec Entry;
  TQvxPointRec Exit;
};
inline const TBoxLine CrossSectionBoxLines[] = {
    {"general", {0, 0.37, 0.61}, {3, 1.52, 2.13}},    {"along the box's bottom edge", {0, 0, 0}, {3, 0, 0}},
    {"along inner cell edges", {0, 1, 2}, {3, 1, 2}}, {"through the nodes of the main diagonal", {0, 0, 0}, {3, 3, 3}},
    {"in the face z = 1", {0, 0.3, 1}, {3, 2.1, 1}},  {"through a node at half a cell", {0, 1.5, 0.5}, {3, 1.5, 2.5}},
};

// --- the fields -------------------------------------------------------------------------------

using TFieldMatrix = std::array<std::array<double, 3>, 3>;

struct TAnalyticFields {
  TQvxPointRec A{0.01, -0.02, 0.005};
  TFieldMatrix B{{{0.003, -0.001, 0.002}, {0.0015, -0.004, 0.0005}, {-0.0025, 0.001, 0.006}}};
  TStressRec Sigma0{-100, -80, -150, 12, -7, 9};
  // Gradient of each stress component (Sxx, Syy, Szz, Sxy, Syz, Szx).
  std::array<TQvxPointRec, 6> SigmaGradient{
      {{3, -2, 5}, {-1, 4, 2}, {2, 1, -6}, {0.5, -1.5, 2}, {-2, 0.5, 1}, {1, 3, -0.5}}};
  double P0 = -20;
  double PGradient = 10;  // along z

  TQvxPointRec Displacement(const TQvxPointRec& X) const {
    const double x[3] = {X.X, X.Y, X.Z};
    double u[3] = {A.X, A.Y, A.Z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) u[i] += B[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] * x[j];
    return {u[0], u[1], u[2]};
  }
  TStressRec Stress(const TQvxPointRec& X) const {
    const double s0[6] = {Sigma0.Sxx, Sigma0.Syy, Sigma0.Szz, Sigma0.Sxy, Sigma0.Syz, Sigma0.Szx};
    double s[6];
    for (std::size_t c = 0; c < 6; ++c) s[c] = s0[c] + TQvxPointRec::Dot(SigmaGradient[c], X);
    return {s[0], s[1], s[2], s[3], s[4], s[5]};
  }
  double ActivePorePressure(const TQvxPointRec& X) const { return P0 + PGradient * X.Z; }
  // ctEps: the small strain of u; ctPEps half of it; ctdEps a quarter.
  TStrainRec Strain(TContourType AContourType) const {
    const double f = AContourType == TContourType::ctPEps ? 0.5 : AContourType == TContourType::ctdEps ? 0.25 : 1.0;
    return {f * B[0][0],
            f * B[1][1],
            f * B[2][2],
            f * (B[0][1] + B[1][0]),
            f * (B[1][2] + B[2][1]),
            f * (B[2][0] + B[0][2])};
  }

  // The node values the data model asks of its result data, by contour type
  // (the position for ctX, ctY and ctZ); other quantities are 0.
  double NodeValue(TContourType AContourType, const TQvxPointRec& X) const {
    using enum TContourType;
    switch (AContourType) {
      case ctX: return X.X;  // the node's position, as the result files give it
      case ctY: return X.Y;
      case ctZ: return X.Z;
      case ctUx: return Displacement(X).X;
      case ctUy: return Displacement(X).Y;
      case ctUz: return Displacement(X).Z;
      case ctPActive: return ActivePorePressure(X);
      case ctSigxxE: return Stress(X).Sxx;
      case ctSigyyE: return Stress(X).Syy;
      case ctSigzzE: return Stress(X).Szz;
      default: return 0.0;
    }
  }

  // Makes the fake answer the fields at the nodes.
  void Install(TFakeResultData& AData) const {
    const TAnalyticFields fields = *this;
    AData.SoilNodeValue = [fields](TContourType AContourType, const TSoilElem*, const TNode& ANode) {
      return fields.NodeValue(AContourType, ANode.Coord());
    };
    AData.NodeStress = [fields](const TNode& ANode) { return fields.Stress(ANode.Coord()); };
    AData.NodeStrainOf = [fields](TContourType AContourType, const TNode&) { return fields.Strain(AContourType); };
  }
};

namespace cross_section_fixtures {

inline TFieldMatrix StressMatrix(const TStressRec& S) {
  return {{{S.Sxx, S.Sxy, S.Szx}, {S.Sxy, S.Syy, S.Syz}, {S.Szx, S.Syz, S.Szz}}};
}
// The strain tensor (half the engineering shear strains off the diagonal).
inline TFieldMatrix StrainMatrix(const TStrainRec& E) {
  return {{{E.Exx, E.Gxy / 2, E.Gzx / 2}, {E.Gxy / 2, E.Eyy, E.Gyz / 2}, {E.Gzx / 2, E.Gyz / 2, E.Ezz}}};
}
inline double Between(const TQvxPointRec& V, const TFieldMatrix& M, const TQvxPointRec& W) {
  const double v[3] = {V.X, V.Y, V.Z}, w[3] = {W.X, W.Y, W.Z};
  double sum = 0;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) sum += v[i] * M[i][j] * w[j];
  return sum;
}

}  // namespace cross_section_fixtures

// The evaluator classes.
enum class TEvaluatorKind { ekBase, ek2D, ekGeneric, ek3DPlaneStructure };

// The value a cut evaluator of that kind must give for the quantity at X, with
// the cut's frame AAxes (directions 1 and 2 in the plane, the normal n = AAxes[2]):
// normal stress n·σ·n, shear in direction i a_i·σ·n, normal strain n·ε·n, shear
// strain in direction i 2 a_i·ε·n (engineering, the sign of the stress); a plane
// model's cut adds the shear t·σ·n and shear strain 2 t·ε·n with
// t = (-ny, nx, 0); total normal stress adds p; the structure's stresses
// a_i·σ·a_j (+ p on the diagonal). Quantities that are not the evaluator's are
// the data model's node fields.
inline double ExactCutValue(const TAnalyticFields& AFields, TEvaluatorKind AKind, TContourType AContourType,
                            const TQvxPointRec& X, const TLocalAxes& AAxes) {
  using enum TContourType;
  using namespace cross_section_fixtures;
  const TFieldMatrix S = StressMatrix(AFields.Stress(X));
  const double p = AFields.ActivePorePressure(X);
  const TQvxPointRec n = AAxes[2], d1 = AAxes[0], d2 = AAxes[1], t{-n.Y, n.X, 0};
  const bool is2D = AKind == TEvaluatorKind::ek2D;
  const auto strain = [&](TContourType ATensor) { return StrainMatrix(AFields.Strain(ATensor)); };
  const auto normalStrain = [&](TContourType ATensor) { return Between(n, strain(ATensor), n); };
  const auto shearStrain1 = [&](TContourType ATensor) { return 2 * Between(d1, strain(ATensor), n); };
  const auto shearStrain2 = [&](TContourType ATensor) { return 2 * Between(d2, strain(ATensor), n); };
  // The shear of a plane model's cut: no value on the other cuts.
  const auto shearStrain2D = [&](TContourType ATensor) { return is2D ? 2 * Between(t, strain(ATensor), n) : NAN; };
  if (AKind == TEvaluatorKind::ek3DPlaneStructure) {
    switch (AContourType) {
      case ctSigxxT: return Between(AAxes[0], S, AAxes[0]) + p;
      case ctSigyyT: return Between(AAxes[1], S, AAxes[1]) + p;
      case ctSigxy: return Between(AAxes[0], S, AAxes[1]);
      case ctSigyz: return Between(AAxes[1], S, AAxes[2]);
      case ctSigzx: return Between(AAxes[2], S, AAxes[0]);
      default: return AFields.NodeValue(AContourType, X);
    }
  }
  switch (AContourType) {
    case ctEffNormalStress: return Between(n, S, n);
    case ctTotNormalStress: return Between(n, S, n) + p;
    case ctVerticalShearStress: return Between(d1, S, n);
    case ctHorizontalShearStress: return Between(d2, S, n);
    case ctTotShearStress: return is2D ? Between(t, S, n) : NAN;
    case ctTotalNormalStrain: return normalStrain(ctEps);
    case ctPhaseNormalStrain: return normalStrain(ctPEps);
    case ctIncrementalNormalStrain: return normalStrain(ctdEps);
    case ctTotalVerticalShearStrain: return shearStrain1(ctEps);
    case ctPhaseVerticalShearStrain: return shearStrain1(ctPEps);
    case ctIncrementalVerticalShearStrain: return shearStrain1(ctdEps);
    case ctTotalHorizontalShearStrain: return shearStrain2(ctEps);
    case ctPhaseHorizontalShearStrain: return shearStrain2(ctPEps);
    case ctIncrementalHorizontalShearStrain: return shearStrain2(ctdEps);
    case ctTotalShearStrain: return shearStrain2D(ctEps);
    case ctPhaseShearStrain: return shearStrain2D(ctPEps);
    case ctIncrementalShearStrain: return shearStrain2D(ctdEps);
    case ctPlasticPoint: return 0.0;
    default: return AFields.NodeValue(AContourType, X);
  }
}

// The quantities the cut evaluators form themselves, and some the data model gives.
inline constexpr TContourType CutPlaneContourTypes[] = {TContourType::ctPhaseNormalStrain,
                                                        TContourType::ctPhaseVerticalShearStrain,
                                                        TContourType::ctPhaseHorizontalShearStrain,
                                                        TContourType::ctIncrementalNormalStrain,
                                                        TContourType::ctIncrementalVerticalShearStrain,
                                                        TContourType::ctIncrementalHorizontalShearStrain,
                                                        TContourType::ctTotalNormalStrain,
                                                        TContourType::ctTotalVerticalShearStrain,
                                                        TContourType::ctTotalHorizontalShearStrain,
                                                        TContourType::ctVerticalShearStress,
                                                        TContourType::ctHorizontalShearStress,
                                                        TContourType::ctEffNormalStress,
                                                        TContourType::ctTotNormalStress,
                                                        TContourType::ctTotShearStress,
                                                        TContourType::ctTotalShearStrain,
                                                        TContourType::ctPhaseShearStrain,
                                                        TContourType::ctIncrementalShearStrain,
                                                        TContourType::ctPlasticPoint};
inline constexpr TContourType NodeFieldContourTypes[] = {TContourType::ctUx, TContourType::ctUy, TContourType::ctUz,
                                                         TContourType::ctPActive, TContourType::ctSigxxE};
inline constexpr TContourType PlaneStructureContourTypes[] = {TContourType::ctSigxxT, TContourType::ctSigyyT,
                                                              TContourType::ctSigxy, TContourType::ctSigyz,
                                                              TContourType::ctSigzx};

// --- polygons -----------------------------------------------------------------------------------

// A point of the element at model position APoint, its local position from the
// element (std::runtime_error when the element cannot place it).
inline std::unique_ptr<TCrossSectionSoilElemPoint> MakeCutPoint(TSoilElem& AElement, const TQvxPointRec& APoint) {
  TQvxPointRec local;
  if (!AElement.GetPointFactors(APoint, local.X, local.Y, local.Z, true, false))
    throw std::runtime_error("the element cannot place the cut point");
  auto point = std::make_unique<TCrossSectionSoilElemPoint>(&AElement, APoint);
  point->SetLocalPos(local);
  return point;
}

// The polygon of 3, 4 or 5 corners (model coordinates, in polygon order) of a
// straight element: the corners, the middle of each side, and for 4 or 5
// corners the centre (6, 9 or 11 points).
inline std::unique_ptr<TCrossSectionSoilElem> MakeCutPolygon(TSoilElem& AElement,
                                                             std::span<const TQvxPointRec> ACorners) {
  auto polygon = std::make_unique<TCrossSectionSoilElem>(&AElement);
  const std::size_t n = ACorners.size();
  for (const TQvxPointRec& c : ACorners) polygon->AddPoint(MakeCutPoint(AElement, c));
  for (std::size_t k = 0; k < n; ++k)
    polygon->AddPoint(MakeCutPoint(AElement, TQvxPointRec::Average(ACorners[k], ACorners[(k + 1) % n])));
  if (n > 3) {
    TQvxPointRec centre;
    for (const TQvxPointRec& c : ACorners) centre = centre + c;
    polygon->AddPoint(MakeCutPoint(AElement, (1.0 / static_cast<double>(n)) * centre));
  }
  return polygon;
}
inline std::unique_ptr<TCrossSectionSoilElem> MakeCutPolygon(TSoilElem& AElement,
                                                             std::initializer_list<TQvxPointRec> ACorners) {
  return MakeCutPolygon(AElement, std::span<const TQvxPointRec>(ACorners.begin(), ACorners.size()));
}

// The corners where the plane through APoint with normal ANormal cuts the edges
// of a straight tetrahedron (its corner nodes 0 to 3), counter-clockwise seen
// along -ANormal; none, or fewer than three, when the plane misses it.
inline std::vector<TQvxPointRec> CutTetrahedronCorners(const TSoilElem& ATetrahedron, const TQvxPointRec& APoint,
                                                       const TQvxPointRec& ANormal) {
  std::array<TQvxPointRec, 4> c;
  std::array<double, 4> d;
  for (int k = 0; k < 4; ++k) {
    c[static_cast<std::size_t>(k)] = ATetrahedron.Node(k).Coord();
    d[static_cast<std::size_t>(k)] = TQvxPointRec::Dot(c[static_cast<std::size_t>(k)] - APoint, ANormal);
  }
  std::vector<TQvxPointRec> corners;
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = i + 1; j < 4; ++j)
      if ((d[i] < 0) != (d[j] < 0)) {
        const double f = d[i] / (d[i] - d[j]);
        corners.push_back((1 - f) * c[i] + f * c[j]);
      }
  if (corners.size() < 3) return {};
  TQvxPointRec centre;
  for (const TQvxPointRec& p : corners) centre = centre + p;
  centre = (1.0 / static_cast<double>(corners.size())) * centre;
  const TQvxPointRec e1 = (corners[0] - centre).Normalized(), e2 = TQvxPointRec::Cross(ANormal, e1).Normalized();
  std::sort(corners.begin(), corners.end(), [&](const TQvxPointRec& A, const TQvxPointRec& B) {
    return std::atan2(TQvxPointRec::Dot(A - centre, e2), TQvxPointRec::Dot(A - centre, e1)) <
           std::atan2(TQvxPointRec::Dot(B - centre, e2), TQvxPointRec::Dot(B - centre, e1));
  });
  return corners;
}

// The 6- and 9-point polygons of every element of the model the plane cuts.
inline std::unique_ptr<TCrossSectionSoilElemList> CutModelWithPlane(TDataModel& AModel, const TQvxPointRec& APoint,
                                                                    const TQvxPointRec& ANormal) {
  auto list = std::make_unique<TCrossSectionSoilElemList>();
  for (TSoilElem* element : AModel.SoilElementList()) {
    const std::vector<TQvxPointRec> corners = CutTetrahedronCorners(*element, APoint, ANormal);
    if (!corners.empty()) list->Add(MakeCutPolygon(*element, corners));
  }
  return list;
}

// The evaluator of that kind for the element, in the cut's frame AAxes (its normal AAxes[2]).
inline std::unique_ptr<TCrossSectionEvaluator> MakeEvaluator(TEvaluatorKind AKind, TDataModel& AModel,
                                                             const TResultFilter* AFilter, TSoilElem& AElement,
                                                             const TLocalAxes& AAxes) {
  switch (AKind) {
    case TEvaluatorKind::ekBase:
      return std::make_unique<TCrossSectionEvaluator>(&AModel, AFilter, &AElement, AAxes, false);
    case TEvaluatorKind::ek2D:
      return std::make_unique<TCrossSectionEvaluator2D>(&AModel, AFilter, &AElement, AAxes, false);
    case TEvaluatorKind::ekGeneric:
      return std::make_unique<TCrossSectionEvaluatorGeneric>(&AModel, AFilter, &AElement, AAxes[2], false, AAxes);
    case TEvaluatorKind::ek3DPlaneStructure:
      return std::make_unique<TCrossSectionEvaluator3DPlaneStructure>(&AModel, AFilter, &AElement, false, AAxes);
  }
  return nullptr;
}

}  // namespace qvx::test

namespace qvx::test {

// --- the tetrahedron of the built-in self tests ---------------------------------------------------

// One straight 10-node tetrahedron with the corners (1, −1, 1), (2, −6, 1),
// (5, −3, −1), (3, −4, 5), in this order (its volume is positive as given).
inline void BuildSelfTestTetrahedron(TDataModel& AModel) {
  const TTetraOfModel tetra{{{{1, -1, 1}, {2, -6, 1}, {5, -3, -1}, {3, -4, 5}}}};
  BuildTetrahedraModel(AModel, std::span<const TTetraOfModel>(&tetra, 1));
  AModel.InitializeXZDiagonal();
}

// A plane cut of that tetrahedron and what it must leave: the number of cut
// polygons and their corners; vertical sections run between two points at
// z = 0, finite, and are tried both ways unless AOneWay.
struct TSelfTestTetraCut {
  const char* Name;
  TCrossSectionType Kind;
  TQvxPointRec P1, P2, P3;  // the height in P1.Z for horizontal cuts
  int Polygons;
  int Corners;
  bool OneWay = false;
};
inline const TSelfTestTetraCut SelfTestTetraCuts[] = {
    {"horizontal at 2", TCrossSectionType::cstHorizontal, {0, 0, 2.0}, {}, {}, 1, 3},
    {"horizontal at -0.5", TCrossSectionType::cstHorizontal, {0, 0, -0.5}, {}, {}, 1, 3},
    {"horizontal through two corners", TCrossSectionType::cstHorizontal, {0, 0, 1.0}, {}, {}, 1, 3},
    {"vertical, three sides", TCrossSectionType::cstVertical, {1, -4, 0}, {5, -6, 0}, {}, 1, 3},
    {"vertical, four sides", TCrossSectionType::cstVertical, {1, -2, 0}, {5, -4, 0}, {}, 1, 4},
    {"vertical along the edge P1 P3", TCrossSectionType::cstVertical, {9, -5, 0}, {-3, 1, 0}, {}, 0, 0},
    {"vertical through the corner P1 only", TCrossSectionType::cstVertical, {-1, -1, 0}, {5, -1, 0}, {}, 0, 0},
    {"free, touching the corner P2 only", TCrossSectionType::cstFree, {0, -4, 1}, {2, -6, 1}, {2.5, -6.5, 2}, 0, 0},
    {"vertical, ending inside", TCrossSectionType::cstVertical, {3, -3, 0}, {5, -6, 0}, {}, 0, 0},
    {"vertical, missing", TCrossSectionType::cstVertical, {200, -100, 0}, {100, -200, 0}, {}, 0, 0, true},
    {"vertical, missing too", TCrossSectionType::cstVertical, {100, -100, 0}, {200, -201, 0}, {}, 0, 0},
};
// The first corner of the four-sided vertical cut: on the edge P1 P2.
inline const TQvxPointRec SelfTestTetraFirstCorner{1.2222222222, -2.1111111111, 1};

// The definition record of the cut (vertical ones reversed on request).
inline TCrossSectionPoints SelfTestTetraCutPoints(const TSelfTestTetraCut& ACut, bool AReversed = false) {
  switch (ACut.Kind) {
    case TCrossSectionType::cstHorizontal: return TCrossSectionPoints::CreateHorizontalCSPoints(ACut.P1.Z);
    case TCrossSectionType::cstFree: return TCrossSectionPoints::CreateFreeCSPoints(ACut.P1, ACut.P2, ACut.P3);
    default:
      return AReversed ? TCrossSectionPoints::CreateVerticalCSPoints(ACut.P2, ACut.P1, false)
                       : TCrossSectionPoints::CreateVerticalCSPoints(ACut.P1, ACut.P2, false);
  }
}

}  // namespace qvx::test

namespace qvx::test {

// --- the 2D strip ---------------------------------------------------------------------------------

// The strip of eight 6-node triangles over [0, 4] × [0, 1] (two per unit cell),
// plane strain, every element active, with its geometry bounds and mesh diagonal.
inline void BuildCrossSectionStrip2D(TDataModel& AModel, TAnalysisType AAnalysis = TAnalysisType::atPlaneStrain) {
  TStripModelOptions options;
  options.Count = 8;
  options.Analysis = AAnalysis;
  options.WithStructures = false;
  BuildTriangleStripModel(AModel, options);
  AModel.InitializeXZDiagonal();
}

// A 2D cut line of the strip and the stretch of it that lies in the strip.
struct TStripLine {
  const char* Name;
  TQvxPointRec P1, P2;
  bool Infinite;
  TQvxPointRec From, To;
};
inline const TStripLine CrossSectionStripLines[] = {
    {"horizontal, infinite", {0.5, 0.37, 0}, {3.5, 0.37, 0}, true, {0, 0.37, 0}, {4, 0.37, 0}},
    {"finite, ending inside elements", {0.3, 0.2, 0}, {3.6, 0.9, 0}, false, {0.3, 0.2, 0}, {3.6, 0.9, 0}},
    {"vertical through side nodes", {1.5, -1, 0}, {1.5, 2, 0}, false, {1.5, 0, 0}, {1.5, 1, 0}},
    {"along the bottom side", {0, 0, 0}, {4, 0, 0}, false, {0, 0, 0}, {4, 0, 0}},
    {"along the top side, found on the retry", {0, 1, 0}, {4, 1, 0}, false, {0, 1, 0}, {4, 1, 0}},
    {"diagonal through corner nodes", {0, 0, 0}, {4, 1, 0}, false, {0, 0, 0}, {4, 1, 0}},
};

// The closed forms of the line force and the line moment (about P1, along
// P1 → P2) of the linear effective stress Syy over the stretch in the strip.
inline double StripLineForce(const TAnalyticFields& AFields, const TStripLine& ALine) {
  const double L = TQvxPointRec::Distance(ALine.From, ALine.To);
  return 0.5 * L * (AFields.Stress(ALine.From).Syy + AFields.Stress(ALine.To).Syy);
}
inline double StripLineMoment(const TAnalyticFields& AFields, const TStripLine& ALine) {
  // σ(s) = a + b s and arm(s) = c + s for s from 0 to L along the stretch.
  const double L = TQvxPointRec::Distance(ALine.From, ALine.To);
  const TQvxPointRec d = (ALine.P2 - ALine.P1).Normalized();
  const double a = AFields.Stress(ALine.From).Syy, b = (AFields.Stress(ALine.To).Syy - a) / L;
  const double c = TQvxPointRec::Dot(d, ALine.From - ALine.P1);
  return a * c * L + (a + b * c) * L * L / 2 + b * L * L * L / 3;
}

}  // namespace qvx::test
