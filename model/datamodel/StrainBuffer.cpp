#include "model/datamodel/StrainBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "runtime/Exceptions.h"
#include "model/GenInfo.h"
#include "model/datamodel/ElementLoops.h"
#include "model/datamodel/NodeVectorBuffers.h"
#include "model/datamodel/StressPoints.h"

namespace qvx {

namespace strain_buffer {

[[noreturn]] void RaiseRange() { throw ERangeError("Range check error"); }

template <class TBuffer>
std::size_t CheckedIndex(const TBuffer& ABuffer, std::int64_t AIndex) {
  if (AIndex < 0 || static_cast<std::uint64_t>(AIndex) >= ABuffer.size()) RaiseRange();
  return static_cast<std::size_t>(AIndex);
}

// The tensor of a strain: normal strains on the diagonal, half the engineering
// shear strains off it.
TSymmetricMatrix3 TensorOf(const TStrainRec& S) {
  return {{{S.Exx, S.Gxy / 2, S.Gzx / 2}, {S.Gxy / 2, S.Eyy, S.Gyz / 2}, {S.Gzx / 2, S.Gyz / 2, S.Ezz}}};
}

// One element's strains at its stress points, written by stress-point ID.
// The nodes' undeformed coordinates and their displacements; volume elements
// use all six components, plane elements the in-plane ones and the hoop strain.
void ElementStrains(const TSoilElem& AElement, const TStressPointShapes& AShapes,
                    const TBufNodeVectorData& ADisplacements, bool AIsVolume, TAnalysisType AAnalysisType,
                    TUnfilledLargeVector<TStrainRec>& ABuffer) {
  const std::int32_t n = AElement.NodeCount();
  if (n > MaxShapeNodes) RaiseRange();
  std::array<double, MaxShapeNodes> x{}, y{}, z{}, ux{}, uy{}, uz{};
  for (std::int32_t i = 0; i < n; ++i) {
    const TNode node = AElement.Node(i);
    if (!node) continue;
    const TQvxPointRec& c = node.Coord();
    const TQvxPointRec u = ADisplacements.GetVector(node.ID());
    x[i] = c.X, y[i] = c.Y, z[i] = c.Z;
    ux[i] = u.X, uy[i] = u.Y, uz[i] = u.Z;
  }
  const std::span<const double> X(x.data(), n), Y(y.data(), n), Z(z.data(), n);
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(AElement.NrStressPoints()), AShapes.Values.size());
  for (std::size_t k = 0; k < count; ++k) {
    const TStressPoint* point = AElement.GetStressPoint(static_cast<std::int32_t>(k));
    if (!point) continue;
    const TShapeArray& N = AShapes.Values[k];
    const TShapeDerivativeArray& dN = AShapes.Derivatives[k];
    const TCartesianDerivativeArray B = AIsVolume ? CalculateGlobalDerivatives3D(n, N, dN, X, Y, Z)
                                                  : CalculateGlobalDerivatives2D(AAnalysisType, n, N, dN, X, Y, Z);
    const auto& Bx = B[0];
    const auto& By = B[1];
    const auto& Bz = B[2];
    TStrainRec s;
    for (std::int32_t i = 0; i < n; ++i) {
      s.Exx += Bx[i] * ux[i];
      s.Eyy += By[i] * uy[i];
      s.Ezz += Bz[i] * uz[i];
      s.Gxy += By[i] * ux[i] + Bx[i] * uy[i];
      if (AIsVolume) {
        s.Gyz += Bz[i] * uy[i] + By[i] * uz[i];
        s.Gzx += Bz[i] * ux[i] + Bx[i] * uz[i];
      } else if (AAnalysisType == TAnalysisType::atAxisymmetric) {
        s.Ezz += Bz[i] * ux[i];  // the hoop strain u_r / r
      }
    }
    ABuffer[CheckedIndex(ABuffer, point->ID())] = s;
  }
}

}  // namespace strain_buffer

// --- principal values and directions --------------------------------------------------------

namespace strain_buffer {

// Ascending by three compare-and-swaps (a NaN stays where it is: no ordering
// of the sort algorithms is asked of it).
void SortAscending(std::array<double, 3>& AValues) {
  const auto order = [&AValues](std::size_t i, std::size_t j) {
    if (AValues[j] < AValues[i]) std::swap(AValues[i], AValues[j]);
  };
  order(0, 1);
  order(1, 2);
  order(0, 1);
}

// The principal values of a tensor whose largest component is about 1, so
// that the thresholds below are relative and no power of a component
// overflows or underflows.
TPrincipalValues PrincipalValuesOfScaled(double A11, double A22, double A33, double A12, double A23, double A31) {
  TPrincipalValues result;
  result.Mean = (A11 + A22 + A33) / 3;
  // A nearly isotropic tensor keeps its diagonal, but in ascending order like
  // every other answer: a normal component that differs from the others below
  // the threshold may still be the smallest or the largest.
  result.Values = {A11, A22, A33};
  SortAscending(result.Values);
  const double s = std::sqrt(((A11 - A22) * (A11 - A22) + (A22 - A33) * (A22 - A33) + (A33 - A11) * (A33 - A11) +
                              6 * (A12 * A12 + A23 * A23 + A31 * A31)) /
                             3);
  if (s <= 1e-10) return result;
  const double d1 = A11 - result.Mean, d2 = A22 - result.Mean, d3 = A33 - result.Mean;
  const double r = s * std::sqrt(2.0 / 3.0);
  const double J3 = d1 * d2 * d3 - d1 * A23 * A23 - d2 * A31 * A31 - d3 * A12 * A12 + 2 * A12 * A23 * A31;
  double theta = 0.0;
  const double s3 = s * s * s;
  if (std::fabs(J3) > std::fabs(s3) * 1e-10 + 1e-20)
    theta = std::asin(std::clamp(-std::sqrt(54.0) * J3 / s3, -1.0, 1.0)) / 3;
  // sin(θ ∓ 2π/3) from sin θ and cos θ (cos 2π/3 = -1/2, sin 2π/3 = √3/2): one
  // sine and one cosine instead of three sines, on the path of every stress query.
  constexpr double sinThird = 0.86602540378443865;
  const double sinTheta = std::sin(theta), cosTheta = std::cos(theta);
  result.Values = {result.Mean + r * (-0.5 * sinTheta - sinThird * cosTheta), result.Mean + r * sinTheta,
                   result.Mean + r * (-0.5 * sinTheta + sinThird * cosTheta)};
  // Two equal values (θ = ±π/6) may come out an ulp apart the wrong way round.
  SortAscending(result.Values);
  result.Equivalent = 1.5 * r;
  return result;
}

}  // namespace strain_buffer

TPrincipalValues PrincipalValuesFromInvariants(double A11, double A22, double A33, double A12, double A23, double A31) {
  const double scale =
      std::max({std::fabs(A11), std::fabs(A22), std::fabs(A33), std::fabs(A12), std::fabs(A23), std::fabs(A31)});
  // A zero tensor, and one with a component that is no finite number, as it stands.
  if (!(scale > 0.0) || !std::isfinite(scale))
    return strain_buffer::PrincipalValuesOfScaled(A11, A22, A33, A12, A23, A31);
  TPrincipalValues result = strain_buffer::PrincipalValuesOfScaled(A11 / scale, A22 / scale, A33 / scale, A12 / scale,
                                                                   A23 / scale, A31 / scale);
  for (double& value : result.Values) value *= scale;
  result.Mean *= scale;
  result.Equivalent *= scale;
  return result;
}

std::array<TQvxPointRec, 3> JacobiPrincipalDirections(const TSymmetricMatrix3& AMatrix) {
  TSymmetricMatrix3 A = AMatrix;
  TSymmetricMatrix3 V{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  double largest = 0.0;
  for (const auto& row : A)
    for (double a : row) largest = std::max(largest, std::fabs(a));
  const double tol = 1e-20 * largest;
  constexpr std::array<std::array<int, 2>, 3> pairs{{{0, 1}, {1, 2}, {0, 2}}};
  for (int sweep = 0; sweep < 50 && std::fabs(A[0][1]) + std::fabs(A[1][2]) + std::fabs(A[0][2]) > tol; ++sweep) {
    for (const auto& [p, q] : pairs) {
      if (A[p][q] == 0.0) continue;
      const double theta = (A[q][q] - A[p][p]) / (2 * A[p][q]);
      const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
      const double c = 1 / std::sqrt(t * t + 1);
      const double s = t * c;
      // A := Jᵀ A J and V := V J, J the identity but J_pp = J_qq = c, J_pq = s, J_qp = −s.
      for (int k = 0; k < 3; ++k) {  // A J: columns p and q
        const double akp = A[k][p], akq = A[k][q];
        A[k][p] = c * akp - s * akq;
        A[k][q] = s * akp + c * akq;
      }
      for (int k = 0; k < 3; ++k) {  // Jᵀ (A J): rows p and q
        const double apk = A[p][k], aqk = A[q][k];
        A[p][k] = c * apk - s * aqk;
        A[q][k] = s * apk + c * aqk;
      }
      for (int k = 0; k < 3; ++k) {
        const double vkp = V[k][p], vkq = V[k][q];
        V[k][p] = c * vkp - s * vkq;
        V[k][q] = s * vkp + c * vkq;
      }
    }
  }
  std::array<int, 3> order{0, 1, 2};
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return A[a][a] < A[b][b]; });
  std::array<TQvxPointRec, 3> result;
  for (int i = 0; i < 3; ++i) {
    const int column = order[static_cast<std::size_t>(i)];
    result[static_cast<std::size_t>(i)] = {V[0][column], V[1][column], V[2][column]};
    result[static_cast<std::size_t>(i)].Normalize();
  }
  return result;
}

// --- TStrainRec -----------------------------------------------------------------------------

TStrainRec TStrainRec::NotANumber() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {nan, nan, nan, nan, nan, nan};
}

void TStrainRec::Multiply(double AFactor) {
  Exx *= AFactor;
  Eyy *= AFactor;
  Ezz *= AFactor;
  Gxy *= AFactor;
  Gyz *= AFactor;
  Gzx *= AFactor;
}

void TStrainRec::WeightAdd(double AWeight, const TStrainRec& AStrain) {
  Exx += AWeight * AStrain.Exx;
  Eyy += AWeight * AStrain.Eyy;
  Ezz += AWeight * AStrain.Ezz;
  Gxy += AWeight * AStrain.Gxy;
  Gyz += AWeight * AStrain.Gyz;
  Gzx += AWeight * AStrain.Gzx;
}

void TStrainRec::DeterminePrincipalStrains(double& AEigenValue1, double& AEigenValue2, double& AEigenValue3) const {
  const TPrincipalValues p = PrincipalValuesFromInvariants(Exx, Eyy, Ezz, Gxy / 2, Gyz / 2, Gzx / 2);
  AEigenValue1 = p.Values[0];
  AEigenValue2 = p.Values[1];
  AEigenValue3 = p.Values[2];
}

void TStrainRec::DeterminePrincipalDirections(TQvxPointRec& AEigenVector1, TQvxPointRec& AEigenVector2,
                                              TQvxPointRec& AEigenVector3) const {
  const auto d = JacobiPrincipalDirections(strain_buffer::TensorOf(*this));
  AEigenVector1 = d[0];
  AEigenVector2 = d[1];
  AEigenVector3 = d[2];
}

double TStrainRec::Eps1() const {
  return PrincipalValuesFromInvariants(Exx, Eyy, Ezz, Gxy / 2, Gyz / 2, Gzx / 2).Values[0];
}
double TStrainRec::Eps2() const {
  return PrincipalValuesFromInvariants(Exx, Eyy, Ezz, Gxy / 2, Gyz / 2, Gzx / 2).Values[1];
}
double TStrainRec::Eps3() const {
  return PrincipalValuesFromInvariants(Exx, Eyy, Ezz, Gxy / 2, Gyz / 2, Gzx / 2).Values[2];
}
TQvxPointRec TStrainRec::Dir1() const { return JacobiPrincipalDirections(strain_buffer::TensorOf(*this))[0]; }
TQvxPointRec TStrainRec::Dir2() const { return JacobiPrincipalDirections(strain_buffer::TensorOf(*this))[1]; }
TQvxPointRec TStrainRec::Dir3() const { return JacobiPrincipalDirections(strain_buffer::TensorOf(*this))[2]; }

TTensor TStrainRec::Tensor() const {
  const auto d = JacobiPrincipalDirections(strain_buffer::TensorOf(*this));
  return {d[0], d[1], d[2]};
}

double TStrainRec::DeviatoricStrain() const {
  double e1, e2, e3;
  DeterminePrincipalStrains(e1, e2, e3);
  return std::sqrt(2.0 / 9.0 * ((e1 - e2) * (e1 - e2) + (e2 - e3) * (e2 - e3) + (e3 - e1) * (e3 - e1)));
}

double TStrainRec::VolumetricStrain(bool AUpdatedMesh) const {
  double result = Exx + Eyy + Ezz;
  if (AUpdatedMesh) result += Exx * Eyy + Exx * Ezz + Eyy * Ezz + Exx * Eyy * Ezz;
  return result;
}

double TStrainRec::GetVoidRatio(double AInitialVoidRatio, bool AUpdatedMesh) const {
  return AInitialVoidRatio + VolumetricStrain(AUpdatedMesh) * (AInitialVoidRatio + 1);
}

double TStrainRec::GetEpsMin2() const {
  double e1, e2, e3;
  DeterminePrincipalStrains(e1, e2, e3);
  return (e1 - e3) / 2;
}

double TStrainRec::GetEpsSum2() const {
  double e1, e2, e3;
  DeterminePrincipalStrains(e1, e2, e3);
  return (e1 + e3) / 2;
}

double TStrainRec::GetAngle() const {
  TQvxPointRec d = Dir1();
  d.Normalize();
  if (d.Y < 0) d = TQvxPointRec::MultiplyBy(d, -1);
  const double angle = TQvxPointRec::Angle(d, {0, 1, 0});
  return d.X < 0 ? -angle : angle;
}

double TStrainRec::GetRotation() const {
  TQvxPointRec h = Dir2();
  h.Y = 0;
  if (h.Length() < 1e-12) return 0.0;
  return TQvxPointRec::Angle(h, {1, 0, 0});
}

// --- TBufStrainData -------------------------------------------------------------------------

void TBufStrainData::CalculateStrains(const TBufNodeVectorData& ADisplacements, const TSoilElemList& ASoilElementList,
                                      const TGenInfo& AGenInfo) {
  if (ASoilElementList.Count() == 0) return;
  const std::size_t size = (static_cast<std::size_t>(ASoilElementList.Count()) + 1) *
                           static_cast<std::size_t>(std::max(AGenInfo.NrStressPointsPerElement(), 0));
  resizeFilled(FStressPointBuffer, size);
  bool isVolume = false;
  switch (AGenInfo.SoilElemType()) {
    case TSoilElemType::set3DTetra10Nodes:
    case TSoilElemType::set3DTetra4Nodes: isVolume = true; break;
    case TSoilElemType::set2DTriangle3Nodes:
    case TSoilElemType::set2DTriangle6Nodes:
    case TSoilElemType::set2DTriangle15Nodes: break;
    default:  // no element class of this program has another kind
      return;
  }
  const TAnalysisType analysis = AGenInfo.AnalysisType();
  // One shape-function table for the kind, shared read-only by the parts.
  const TStressPointShapes shapes(*ASoilElementList.Items(0));
  ForEachUnfilteredElementInParallel("Calculate strains", ASoilElementList, [&](const TSoilElem& AElement) {
    strain_buffer::ElementStrains(AElement, shapes, ADisplacements, isVolume, analysis, FStressPointBuffer);
  });
}

const TStrainRec& TBufStrainData::StressPointStrain(std::int32_t AStressPointID) const {
  return FStressPointBuffer[strain_buffer::CheckedIndex(FStressPointBuffer, AStressPointID)];
}

void TBufStrainData::SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation,
                                    const TSoilElemList& ASoilElemList) {
  extrapolate(ASoilElemList, stress_point_buffers::TElementSelection::Usable, false);
  smoothNodes(ANodeSmoothInformation, ASoilElemList, stress_point_buffers::TElementSelection::Usable, false);
  forEachSmoothed([](TStrainRec& e) {
    for (double* c : {&e.Exx, &e.Eyy, &e.Ezz, &e.Gxy, &e.Gyz, &e.Gzx})
      if (std::fabs(*c) < 1e-10) *c = 0.0;
  });
}

}  // namespace qvx
