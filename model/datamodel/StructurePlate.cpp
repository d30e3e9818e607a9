/*
 * Sets a plate's local system: the shared triangle axes are tried first and kept if mutually
 * perpendicular, otherwise they are replaced by turned global axes.
 */
#include "model/datamodel/StructurePlate.h"

#include <cmath>

#include "core/Math3D.h"

namespace qvx {

namespace structure_plate {

constexpr double OrthogonalTolerance = 1e-12;

bool Orthogonal(const TStructureCoordSystem& A) {
  return std::fabs(TQvxPointRec::Dot(A.Axis1, A.Axis2)) <= OrthogonalTolerance &&
         std::fabs(TQvxPointRec::Dot(A.Axis2, A.Axis3)) <= OrthogonalTolerance &&
         std::fabs(TQvxPointRec::Dot(A.Axis3, A.Axis1)) <= OrthogonalTolerance;
}

}  // namespace structure_plate

void TStructurePlate::InitializeLocalAxes() {
  const TQvxPointRec normal = TriangleNormal();
  SetTriangleStructureAxes(FLocalCoords, MPChain(), normal);
  if (structure_plate::Orthogonal(FLocalCoords)) return;
  const TQvxPointRec up{0.0, 0.0, 1.0};
  TQvxPointRec axis3 = normal.Normalized();
  if (axis3.Z < 0.0) axis3 = -1.0 * axis3;
  FLocalCoords.Location = MPChain();
  FLocalCoords.Axis3 = axis3;
  // Both vectors undergo the rotation that takes up onto axis 3, which keeps the system
  // perpendicular and right-handed. With axis 3 = (0, 0, 1) they stay (0, 1, 0) and (-1, 0, 0).
  FLocalCoords.Axis1 = TMath3D::TransformVec({0.0, 1.0, 0.0}, up, axis3);
  FLocalCoords.Axis2 = TMath3D::TransformVec({-1.0, 0.0, 0.0}, up, axis3);
}

}  // namespace qvx
