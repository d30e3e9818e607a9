/*
 * Holds the points and triangles of the surface and gives derived builders the node positions and
 * pressures they compute it from. Points are never shared between triangles: each one added brings
 * three of its own.
 */
#include "model/datamodel/PhreaticSurface.h"

#include <cmath>

#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace phreatic_surface {

// Exact comparison without a tolerance: points that differ only in the last bit count as
// different.
bool SamePoint(const TQvxPointRec& A, const TQvxPointRec& B) { return A.X == B.X && A.Y == B.Y && A.Z == B.Z; }

}  // namespace phreatic_surface

TPhreaticSurface::TTriangle TPhreaticSurface::GetConnectivities(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= TriangleCount()) return {};
  return FConnectivities[static_cast<std::size_t>(AIndex)];
}

TContourType TPhreaticSurface::GetPorePressureContourType() const {
  return FDataModel->CalcInfo()->IsFullyCoupled() ? TContourType::ctPActive : TContourType::ctPSteadyWithSuction;
}

// Both lists go together, since the triangles are indices into the points.
void TPhreaticSurface::ClearSurface() {
  FCoordinates.clear();
  FConnectivities.clear();
}

void TPhreaticSurface::AddTriangleOfNewPoints(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  // Where the level runs through nodes, crossings coincide: a triangle without
  // area has no normal to draw it with, and is left out.
  if (phreatic_surface::SamePoint(A, B) || phreatic_surface::SamePoint(B, C) || phreatic_surface::SamePoint(A, C))
    return;
  // Taken before the points are appended, so it is the index of A: with six points stored, the new
  // triangle is 6, 7, 8.
  const auto first = static_cast<std::int32_t>(FCoordinates.size());
  FCoordinates.push_back(A);
  FCoordinates.push_back(B);
  FCoordinates.push_back(C);
  FConnectivities.push_back({first, first + 1, first + 2});
}

TQvxPointRec TPhreaticSurface::GetNodePosition(std::int32_t ANodeNumber) const {
  const TNode node = FDataModel->Nodes().Get(ANodeNumber);
  if (!node) return {};
  return FDataModel->CalcInfo()->UpdatedMesh() ? node.UpdatedCoord() : node.Coord();
}

double TPhreaticSurface::GetNodePressure(TSoilElem& AElement, std::int32_t ALocalNode,
                                         TContourType AContourType) const {
  const TNode node = AElement.Node(ALocalNode);
  if (!node) return NAN;
  bool missing = false;
  // A value reported as missing becomes NaN, which keeps it apart from a real pressure of zero,
  // the very level being sought.
  const double value =
      FDataModel->ResultData()->GetSoilNodeScalarData(AContourType, &AElement, node, 0, 0.0, true, &missing);
  return missing ? NAN : value;
}

}  // namespace qvx
