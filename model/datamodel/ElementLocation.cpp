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

bool RefineLocalCoordinates(TSoilElemType AKind, std::span<const TQvxPointRec> APositions, const TQvxPointRec& P,
                            double ATolerance, double& Xi, double& Eta, double& Zeta) {
  using eld::V;
  const bool triangle = AKind != TSoilElemType::set3DTetra10Nodes;
  const int d = triangle ? 2 : 3;
  const std::size_t count =
      std::min<std::size_t>(APositions.size(), static_cast<std::size_t>(GetShapeNodeCount(AKind)));
  if (count == 0) return false;
  // Positions from the first node, so that coordinates far from the origin
  // lose no digits in the sums.
  const V origin = APositions[0];
  const V target = P - origin;
  double local[3] = {Xi, Eta, triangle ? 0.0 : Zeta};
  // Steps go on well below the tolerance (Newton's steps square the miss, so
  // this costs a step or two) and the best coordinates within it are kept.
  double bestMiss = INFINITY, best[3] = {};
  for (int step = 0; step <= eld::MaxNewtonSteps; ++step) {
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
    if (miss <= eld::FinalMiss * ATolerance || step == eld::MaxNewtonSteps) break;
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
    if (!eld::SolveSmall(d, M, b, delta)) break;
    bool inReach = true;
    for (int k = 0; k < d; ++k) {
      local[k] += delta[k];
      inReach = inReach && local[k] > -eld::LocalReach && local[k] < 1.0 + eld::LocalReach;
    }
    if (!inReach) break;
  }
  if (!(bestMiss <= ATolerance)) return false;
  Xi = best[0];
  Eta = best[1];
  if (!triangle) Zeta = best[2];
  return true;
}

}  // namespace qvx::element_location
