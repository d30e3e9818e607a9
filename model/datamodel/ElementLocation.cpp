#include "model/datamodel/ElementLocation.h"

#include <algorithm>
#include <cmath>

#include "model/QvxShapeFunctions.h"

namespace qvx::element_location {

namespace element_location_detail {

using V = TQvxPointRec;

// Newton steps before giving up, and how far outside the element (in local
// coordinates) they may wander before the point counts as out of reach.
constexpr int MaxNewtonSteps = 12;
constexpr double LocalReach = 1.0;
// The share of the tolerance the steps aim for.
constexpr double FinalMiss = 1e-4;

double LongestSquared(std::span<const V> ACorners) {
  double longest = 0.0;
  for (std::size_t i = 0; i < ACorners.size(); ++i)
    for (std::size_t j = i + 1; j < ACorners.size(); ++j)
      longest = std::max(longest, (ACorners[i] - ACorners[j]).SqrLength());
  return longest;
}

bool DegenerateTriangle(const V& ANormal, double ALongestSquared) {
  return !(ANormal.Length() > DegenerateRatio * ALongestSquared);
}

bool DegenerateTetrahedron(double ADeterminant, double ALongestSquared) {
  return !(std::fabs(ADeterminant) > DegenerateRatio * ALongestSquared * std::sqrt(ALongestSquared));
}

// Solves the d × d system A x = b (d = 2 or 3) by Cramer's rule; false when A
// is singular compared with its diagonal.
bool SolveSmall(int d, const double (&A)[3][3], const double (&b)[3], double (&x)[3]) {
  if (d == 2) {
    const double det = A[0][0] * A[1][1] - A[0][1] * A[1][0];
    if (!(std::fabs(det) > 1e-24 * std::fabs(A[0][0] * A[1][1]))) return false;
    x[0] = (b[0] * A[1][1] - A[0][1] * b[1]) / det;
    x[1] = (A[0][0] * b[1] - b[0] * A[1][0]) / det;
    return true;
  }
  const auto det3 = [](const double(&M)[3][3]) {
    return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
           M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
  };
  const double det = det3(A);
  if (!(std::fabs(det) > 1e-24 * std::fabs(A[0][0] * A[1][1] * A[2][2]))) return false;
  for (int k = 0; k < 3; ++k) {
    double M[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) M[i][j] = j == k ? b[i] : A[i][j];
    x[k] = det3(M) / det;
  }
  return true;
}

}  // namespace element_location_detail

namespace eld = element_location_detail;

double LocationTolerance(std::span<const TQvxPointRec> ACorners) {
  double largest = 0.0;
  for (const TQvxPointRec& c : ACorners) largest = std::max({largest, std::fabs(c.X), std::fabs(c.Y), std::fabs(c.Z)});
  return SizeTolerance * std::sqrt(eld::LongestSquared(ACorners)) + RoundingTolerance * largest;
}

bool IsDegenerateTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  const std::array<TQvxPointRec, 3> corners{A, B, C};
  return eld::DegenerateTriangle(TQvxPointRec::Cross(B - A, C - A), eld::LongestSquared(corners));
}

bool IsDegenerateTetrahedron(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C,
                             const TQvxPointRec& D) {
  const std::array<TQvxPointRec, 4> corners{A, B, C, D};
  return eld::DegenerateTetrahedron(TQvxPointRec::Dot(B - A, TQvxPointRec::Cross(C - A, D - A)),
                                    eld::LongestSquared(corners));
}

TSimplexLocation TriangleCoordinates(const TQvxPointRec& P, const TQvxPointRec& A, const TQvxPointRec& B,
                                     const TQvxPointRec& C, double ATolerance, std::array<double, 3>& ALambda) {
  using eld::V;
  const V n = V::Cross(B - A, C - A);
  const std::array<V, 3> corners{A, B, C};
  if (eld::DegenerateTriangle(n, eld::LongestSquared(corners))) return TSimplexLocation::slDegenerate;
  const double nn = n.SqrLength(), nLength = std::sqrt(nn);
  // Twice the signed area of the triangle P makes with each side (times |n|),
  // positive on the inner side; over |n| and the side's length it is P's
  // distance from the side.
  const double w[3] = {V::Dot(V::Cross(C - B, P - B), n), V::Dot(V::Cross(A - C, P - C), n),
                       V::Dot(V::Cross(B - A, P - A), n)};
  const double sides[3] = {V::Distance(B, C), V::Distance(C, A), V::Distance(A, B)};
  bool inside = std::fabs(V::Dot(P - A, n)) <= ATolerance * nLength;
  for (std::size_t i = 0; i < 3; ++i) {
    ALambda[i] = w[i] / nn;
    inside = inside && w[i] >= -ATolerance * nLength * sides[i];
  }
  return inside ? TSimplexLocation::slInside : TSimplexLocation::slOutside;
}

TSimplexLocation TetrahedronCoordinates(const TQvxPointRec& P, const TQvxPointRec& A, const TQvxPointRec& B,
                                        const TQvxPointRec& C, const TQvxPointRec& D, double ATolerance,
                                        std::array<double, 4>& ALambda) {
  using eld::V;
  const std::array<V, 4> v{A, B, C, D};
  const double det = V::Dot(B - A, V::Cross(C - A, D - A));
  if (eld::DegenerateTetrahedron(det, eld::LongestSquared(v))) return TSimplexLocation::slDegenerate;
  // For each corner the face opposite it: the signed volume P makes with the
  // face against the corner's; over the face's normal it is P's distance
  // from the face, positive on the corner's side.
  constexpr int Faces[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
  bool inside = true;
  for (std::size_t i = 0; i < 4; ++i) {
    const V& f0 = v[static_cast<std::size_t>(Faces[i][0])];
    const V n = V::Cross(v[static_cast<std::size_t>(Faces[i][1])] - f0, v[static_cast<std::size_t>(Faces[i][2])] - f0);
    const double corner = V::Dot(v[i] - f0, n);
    const double at = V::Dot(P - f0, n);
    ALambda[i] = at / corner;
    inside = inside && (corner > 0 ? at : -at) >= -ATolerance * n.Length();
  }
  return inside ? TSimplexLocation::slInside : TSimplexLocation::slOutside;
}

namespace element_location_detail {

bool IsTriangle(TSoilElemType AKind) { return AKind != TSoilElemType::set3DTetra10Nodes; }

std::size_t NodeCount(TSoilElemType AKind, std::span<const V> APositions) {
  return std::min<std::size_t>(APositions.size(), static_cast<std::size_t>(GetShapeNodeCount(AKind)));
}

// Newton's steps from ALocal towards the local coordinates the shape functions
// map onto P; ALocal becomes the best coordinates within ATolerance, if any
// (then true), else it stays as it was.
bool Newton(TSoilElemType AKind, std::span<const V> APositions, const V& P, double ATolerance, double (&ALocal)[3]) {
  const bool triangle = IsTriangle(AKind);
  const int d = triangle ? 2 : 3;
  const std::size_t count = NodeCount(AKind, APositions);
  if (count == 0) return false;
  // Positions from the first node, so that coordinates far from the origin
  // lose no digits in the sums.
  const V origin = APositions[0];
  const V target = P - origin;
  double local[3] = {ALocal[0], ALocal[1], triangle ? 0.0 : ALocal[2]};
  // Steps go on well below the tolerance (Newton's steps square the miss, so
  // this costs a step or two) and the best coordinates within it are kept.
  double bestMiss = INFINITY, best[3] = {};
  for (int step = 0; step <= MaxNewtonSteps; ++step) {
    const double third = triangle ? 1.0 - local[0] - local[1] : local[2];
    const TShapeArray N = GetShapeFunctionValues(AKind, local[0], local[1], third);
    V at;
    for (std::size_t j = 1; j < count; ++j) at = at + N[j] * (APositions[j] - origin);
    const V r = target - at;
    const double miss = r.Length();
    if (miss <= ATolerance && miss < bestMiss) {
      bestMiss = miss;
      std::copy(std::begin(local), std::end(local), std::begin(best));
    }
    if (miss <= FinalMiss * ATolerance || step == MaxNewtonSteps) break;
    // The columns of the Jacobian: the derivatives of the position by each local coordinate.
    const TShapeDerivativeArray D = GetShapeFunctionDerivatives(AKind, local[0], local[1], third);
    V g[3];
    for (std::size_t j = 1; j < count; ++j)
      for (int k = 0; k < d; ++k) g[k] = g[k] + D[j][static_cast<std::size_t>(k)] * (APositions[j] - origin);
    // The normal equations (Jᵀ J) δ = Jᵀ r, which serve triangles in any plane.
    double M[3][3] = {}, b[3] = {}, delta[3] = {};
    for (int i = 0; i < d; ++i) {
      b[i] = V::Dot(g[i], r);
      for (int j = 0; j < d; ++j) M[i][j] = V::Dot(g[i], g[j]);
    }
    if (!SolveSmall(d, M, b, delta)) break;
    bool inReach = true;
    for (int k = 0; k < d; ++k) {
      local[k] += delta[k];
      inReach = inReach && local[k] > -LocalReach && local[k] < 1.0 + LocalReach;
    }
    if (!inReach) break;
  }
  if (!(bestMiss <= ATolerance)) return false;
  ALocal[0] = best[0];
  ALocal[1] = best[1];
  if (!triangle) ALocal[2] = best[2];
  return true;
}

// The most the shape functions of the nodes other than the corners add up to
// (in absolute value) over the element, sampled on a fine grid and given a
// tenth more for what lies between its points.
double NonCornerShapeSum(TSoilElemType AKind) {
  const bool triangle = IsTriangle(AKind);
  const auto count = static_cast<std::size_t>(GetShapeNodeCount(AKind));
  const std::size_t corners = triangle ? 3 : 4;
  constexpr int Steps = 24;
  double largest = 0.0;
  for (int i = 0; i <= Steps; ++i)
    for (int j = 0; i + j <= Steps; ++j)
      for (int k = 0; i + j + k <= Steps; ++k) {
        if (triangle && k > 0) break;
        const double xi = double(i) / Steps, eta = double(j) / Steps, zeta = double(k) / Steps;
        const TShapeArray N = GetShapeFunctionValues(AKind, xi, eta, triangle ? 1.0 - xi - eta : zeta);
        double sum = 0.0;
        for (std::size_t n = corners; n < count; ++n) sum += std::fabs(N[n]);
        largest = std::max(largest, sum);
      }
  return 1.1 * largest;
}

double NonCornerShapeSumOf(TSoilElemType AKind) {
  static const double tetra = NonCornerShapeSum(TSoilElemType::set3DTetra10Nodes);
  static const double triangle6 = NonCornerShapeSum(TSoilElemType::set2DTriangle6Nodes);
  static const double triangle15 = NonCornerShapeSum(TSoilElemType::set2DTriangle15Nodes);
  switch (AKind) {
    case TSoilElemType::set3DTetra10Nodes: return tetra;
    case TSoilElemType::set2DTriangle6Nodes: return triangle6;
    default: return triangle15;
  }
}

// The corners' weights at a local position: the volume (area) coordinates of
// the corners, in element node order. Tetrahedron: node 0 at (0, 0, 0), 1 at
// (0, 0, 1), 2 at (1, 0, 0), 3 at (0, 1, 0); triangles: 0 at (0, 0), 1 at
// (1, 0), 2 at (0, 1).
std::array<double, 4> CornerWeights(bool ATriangle, double Xi, double Eta, double Zeta) {
  if (ATriangle) return {1.0 - Xi - Eta, Xi, Eta, 0.0};
  return {1.0 - Xi - Eta - Zeta, Zeta, Xi, Eta};
}

}  // namespace element_location_detail

bool RefineLocalCoordinates(TSoilElemType AKind, std::span<const TQvxPointRec> APositions, const TQvxPointRec& P,
                            double ATolerance, double& Xi, double& Eta, double& Zeta) {
  double local[3] = {Xi, Eta, Zeta};
  if (!eld::Newton(AKind, APositions, P, ATolerance, local)) return false;
  Xi = local[0];
  Eta = local[1];
  if (!eld::IsTriangle(AKind)) Zeta = local[2];
  return true;
}

double CurvedReach(TSoilElemType AKind, std::span<const TQvxPointRec> APositions) {
  using eld::V;
  const bool triangle = eld::IsTriangle(AKind);
  const std::size_t count = eld::NodeCount(AKind, APositions);
  const std::size_t corners = triangle ? 3 : 4;
  if (count <= corners) return 0.0;
  const TLocalPositions& locals = NodeLocalCoordinates(AKind);
  double largest = 0.0;
  for (std::size_t n = corners; n < count; ++n) {
    const std::array<double, 4> w = eld::CornerWeights(triangle, locals[n].X, locals[n].Y, locals[n].Z);
    // From the first corner, as the Newton steps take the positions.
    V linear;
    for (std::size_t c = 1; c < corners; ++c) linear = linear + w[c] * (APositions[c] - APositions[0]);
    largest = std::max(largest, ((APositions[n] - APositions[0]) - linear).Length());
  }
  return largest * eld::NonCornerShapeSumOf(AKind);
}

TIsoparametricLocation LocateInElement(TSoilElemType AKind, std::span<const TQvxPointRec> APositions,
                                       const TQvxPointRec& P, double ATolerance, double& Xi, double& Eta,
                                       double& Zeta) {
  using eld::V;
  TIsoparametricLocation result;
  const bool triangle = eld::IsTriangle(AKind);
  const int d = triangle ? 2 : 3;
  double local[3] = {Xi, Eta, Zeta};
  if (!eld::Newton(AKind, APositions, P, ATolerance, local)) return result;
  // The gradients of the local coordinates by the position: the rows of the
  // Jacobian's (pseudo-)inverse, (Jᵀ J)⁻¹ Jᵀ, at the coordinates found.
  const std::size_t count = eld::NodeCount(AKind, APositions);
  const TShapeDerivativeArray D =
      GetShapeFunctionDerivatives(AKind, local[0], local[1], triangle ? 1.0 - local[0] - local[1] : local[2]);
  V g[3];
  for (std::size_t j = 1; j < count; ++j)
    for (int k = 0; k < d; ++k) g[k] = g[k] + D[j][static_cast<std::size_t>(k)] * (APositions[j] - APositions[0]);
  V gradient[3];
  for (int k = 0; k < d; ++k) {
    double M[3][3] = {}, unit[3] = {}, column[3] = {};
    for (int i = 0; i < d; ++i)
      for (int j = 0; j < d; ++j) M[i][j] = V::Dot(g[i], g[j]);
    unit[k] = 1.0;
    if (!eld::SolveSmall(d, M, unit, column)) return result;
    for (int j = 0; j < d; ++j) gradient[k] = gradient[k] + column[j] * g[j];
  }
  result.Reached = true;
  Xi = local[0];
  Eta = local[1];
  if (!triangle) Zeta = local[2];
  // The corners' volume (area) coordinates and their gradients, in element node order.
  const std::array<double, 4> w = eld::CornerWeights(triangle, local[0], local[1], local[2]);
  std::array<V, 4> dw;
  if (triangle) {
    dw = {-1.0 * (gradient[0] + gradient[1]), gradient[0], gradient[1], V{}};
  } else {
    dw = {-1.0 * (gradient[0] + gradient[1] + gradient[2]), gradient[2], gradient[0], gradient[1]};
  }
  result.Inside = true;
  for (std::size_t c = 0; c < static_cast<std::size_t>(d + 1); ++c) {
    const double length = dw[c].Length();
    // The distance from the face where this coordinate is 0, negative outside.
    const double distance = length > 0 ? w[c] / length : (w[c] < 0 ? -INFINITY : 0.0);
    result.Inside = result.Inside && distance >= -ATolerance;
  }
  return result;
}

bool IsAffineMap(TSoilElemType AKind, std::span<const TQvxPointRec> APositions) {
  using eld::V;
  const bool triangle = eld::IsTriangle(AKind);
  const std::size_t corners = triangle ? 3 : 4;
  if (APositions.size() < corners) return true;
  // The usual element first, at once: every node where the corners put it to
  // a few units in the last place of the coordinates.
  const std::size_t count = eld::NodeCount(AKind, APositions);
  const TLocalPositions& locals = NodeLocalCoordinates(AKind);
  bool onCorners = true;
  for (std::size_t n = corners; n < count && onCorners; ++n) {
    const std::array<double, 4> w = eld::CornerWeights(triangle, locals[n].X, locals[n].Y, locals[n].Z);
    V linear;
    double largest = std::max({std::fabs(APositions[n].X), std::fabs(APositions[n].Y), std::fabs(APositions[n].Z)});
    for (std::size_t c = 0; c < corners; ++c) {
      linear = linear + w[c] * APositions[c];
      largest = std::max({largest, std::fabs(APositions[c].X), std::fabs(APositions[c].Y), std::fabs(APositions[c].Z)});
    }
    const V off = APositions[n] - linear;
    const double bound = 8 * std::numeric_limits<double>::epsilon() * largest;
    onCorners = std::fabs(off.X) <= bound && std::fabs(off.Y) <= bound && std::fabs(off.Z) <= bound;
  }
  if (onCorners) return true;
  return !(CurvedReach(AKind, APositions) > LocationTolerance(APositions.first(corners)));
}

namespace element_location_detail {

// Gauss–Legendre points and weights on [0, 1]: with the collapsed coordinates
// below they integrate exactly what is of degree 7 along each axis, more than
// the Jacobian determinant of the 15-node triangle (6, times the collapse's 1)
// or of the 10-node tetrahedron (3, times its 2) reaches.
constexpr std::array<double, 4> GaussPoints{0.0694318442029737, 0.3300094782075719, 0.6699905217924281,
                                            0.9305681557970263};
constexpr std::array<double, 4> GaussWeights{0.1739274225687269, 0.3260725774312731, 0.3260725774312731,
                                             0.1739274225687269};

}  // namespace element_location_detail

double IntegratedMeasure(TSoilElemType AKind, std::span<const TQvxPointRec> APositions) {
  using eld::V;
  const bool triangle = eld::IsTriangle(AKind);
  const std::size_t count = eld::NodeCount(AKind, APositions);
  if (count < (triangle ? 3u : 4u)) return 0.0;
  const V origin = APositions[0];
  // The columns of the Jacobian at a local position, from the first node.
  const auto columns = [&](double Xi, double Eta, double Zeta, V(&g)[3]) {
    const TShapeDerivativeArray D = GetShapeFunctionDerivatives(AKind, Xi, Eta, triangle ? 1.0 - Xi - Eta : Zeta);
    g[0] = g[1] = g[2] = V{};
    for (std::size_t j = 1; j < count; ++j)
      for (std::size_t k = 0; k < (triangle ? 2u : 3u); ++k) g[k] = g[k] + D[j][k] * (APositions[j] - origin);
  };
  double sum = 0.0;
  V g[3];
  if (triangle) {
    // The triangle's own plane orients its area.
    const V normal = V::Cross(APositions[1] - origin, APositions[2] - origin);
    const double length = normal.Length();
    if (!(length > 0)) return 0.0;
    const V n = (1.0 / length) * normal;
    // ξ = u, η = v (1 − u): the unit square onto the triangle, with the factor 1 − u.
    for (std::size_t a = 0; a < eld::GaussPoints.size(); ++a)
      for (std::size_t b = 0; b < eld::GaussPoints.size(); ++b) {
        const double u = eld::GaussPoints[a], v = eld::GaussPoints[b];
        columns(u, v * (1.0 - u), 0.0, g);
        sum += eld::GaussWeights[a] * eld::GaussWeights[b] * (1.0 - u) * V::Dot(V::Cross(g[0], g[1]), n);
      }
    return std::fabs(sum);
  }
  // ξ = u, η = v (1 − u), ζ = w (1 − u)(1 − v): the unit cube onto the
  // tetrahedron, with the factor (1 − u)² (1 − v).
  for (std::size_t a = 0; a < eld::GaussPoints.size(); ++a)
    for (std::size_t b = 0; b < eld::GaussPoints.size(); ++b)
      for (std::size_t c = 0; c < eld::GaussPoints.size(); ++c) {
        const double u = eld::GaussPoints[a], v = eld::GaussPoints[b], w = eld::GaussPoints[c];
        columns(u, v * (1.0 - u), w * (1.0 - u) * (1.0 - v), g);
        sum += eld::GaussWeights[a] * eld::GaussWeights[b] * eld::GaussWeights[c] * (1.0 - u) * (1.0 - u) * (1.0 - v) *
               V::Dot(g[0], V::Cross(g[1], g[2]));
      }
  return std::fabs(sum);
}

}  // namespace qvx::element_location
