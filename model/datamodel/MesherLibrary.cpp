#include "model/datamodel/MesherLibrary.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/QvxShapeFunctions.h"

namespace qvx {

namespace mesher_library_detail {

// Shape-function derivatives at the nodes and the stress points of a kind.
std::vector<TShapeDerivativeArray> SampleDerivatives(TSoilElemType AKind) {
  std::vector<TShapeDerivativeArray> samples;
  for (const TLocalPositions* positions : {&NodeLocalCoordinates(AKind), &StressPointLocalCoordinates(AKind)})
    for (const TQvxPointRec& p : *positions) {
      const double zeta = AKind == TSoilElemType::set3DTetra10Nodes ? p.Z : 1.0 - p.X - p.Y;
      samples.push_back(GetShapeFunctionDerivatives(AKind, p.X, p.Y, zeta));
    }
  return samples;
}

struct TTetraReference {
  std::vector<TShapeDerivativeArray> Samples = SampleDerivatives(TSoilElemType::set3DTetra10Nodes);
  // The inverse of the map from local coordinates to a regular tetrahedron whose
  // node 2 lies at ξ = 1, node 3 at η = 1 and node 1 at ζ = 1.
  Eigen::Matrix3d IdealInverse = [] {
    const Eigen::Vector3d p0(0, 0, 0), p1(1, 0, 0), p2(0.5, std::sqrt(3.0) / 2, 0),
        p3(0.5, std::sqrt(3.0) / 6, std::sqrt(2.0 / 3.0));
    Eigen::Matrix3d w;
    w << p2 - p0, p3 - p0, p1 - p0;
    return Eigen::Matrix3d(w.inverse());
  }();
};

struct TTriangleReference {
  std::vector<TShapeDerivativeArray> Samples = SampleDerivatives(TSoilElemType::set2DTriangle6Nodes);
  // The inverse of the map from local coordinates to an equilateral triangle.
  Eigen::Matrix2d IdealInverse = [] {
    Eigen::Matrix2d w;
    w << 1.0, 0.5, 0.0, std::sqrt(3.0) / 2;
    return Eigen::Matrix2d(w.inverse());
  }();
};

const TTetraReference& TetraReference() {
  static const TTetraReference reference;
  return reference;
}

const TTriangleReference& TriangleReference() {
  static const TTriangleReference reference;
  return reference;
}

// Columns: the derivatives of the position along the local directions. The
// positions are taken relative to the first node (the derivatives of the shape
// functions sum to 0), so that elements far from the origin keep their precision.
template <int NNodes, int NDirections>
Eigen::Matrix<double, 3, NDirections> Jacobian(const TShapeDerivativeArray& D, std::span<const double> ACoords) {
  Eigen::Matrix<double, 3, NDirections> j = Eigen::Matrix<double, 3, NDirections>::Zero();
  const Eigen::Vector3d origin(ACoords[0], ACoords[1], ACoords[2]);
  for (int n = 1; n < NNodes; ++n) {
    const Eigen::Vector3d x = Eigen::Vector3d(ACoords[3 * n], ACoords[3 * n + 1], ACoords[3 * n + 2]) - origin;
    for (int r = 0; r < NDirections; ++r) j.col(r) += D[static_cast<std::size_t>(n)][static_cast<std::size_t>(r)] * x;
  }
  return j;
}

double TetraSICN(const Eigen::Matrix3d& A) {
  // ‖adj A‖F from the cross products of the columns, so that a singular A gives 0.
  const double adjacent = std::sqrt(A.col(1).cross(A.col(2)).squaredNorm() + A.col(2).cross(A.col(0)).squaredNorm() +
                                    A.col(0).cross(A.col(1)).squaredNorm());
  const double denominator = A.norm() * adjacent;
  return denominator > 0 ? 3.0 * A.determinant() / denominator : 0.0;
}

}  // namespace mesher_library_detail

void LoadMesherLibrary() {
  mesher_library_detail::TetraReference();
  mesher_library_detail::TriangleReference();
}

double MesherTetraQuality(std::span<const double, 30> ACoords) {
  using namespace mesher_library_detail;
  const TTetraReference& reference = TetraReference();
  double quality = 1.0;
  for (const TShapeDerivativeArray& d : reference.Samples)
    quality = std::min(quality, TetraSICN(Jacobian<10, 3>(d, ACoords) * reference.IdealInverse));
  return quality;
}

double MesherTriangleQuality(std::span<const double, 18> ACoords) {
  using namespace mesher_library_detail;
  const TTriangleReference& reference = TriangleReference();
  const Eigen::Vector3d x0(ACoords[0], ACoords[1], ACoords[2]), x1(ACoords[3], ACoords[4], ACoords[5]),
      x2(ACoords[6], ACoords[7], ACoords[8]);
  const Eigen::Vector3d normal = (x1 - x0).cross(x2 - x0);
  if (normal.squaredNorm() == 0.0) return 0.0;
  double quality = 1.0;
  for (const TShapeDerivativeArray& d : reference.Samples) {
    const Eigen::Matrix<double, 3, 2> a = Jacobian<6, 2>(d, ACoords) * reference.IdealInverse;
    const Eigen::Vector3d cross = a.col(0).cross(a.col(1));
    const double denominator = a.squaredNorm();
    const double sicn = denominator > 0 ? 2.0 * cross.norm() / denominator : 0.0;
    quality = std::min(quality, cross.dot(normal) < 0 ? -sicn : sicn);
  }
  return quality;
}

}  // namespace qvx
