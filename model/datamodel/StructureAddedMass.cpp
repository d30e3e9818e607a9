/*
 * Decides which sides of an added mass count as enabled from their water levels, and picks shape
 * data, axes and curvature test for the line and triangle kinds, leaving the geometry to shared
 * helpers.
 */
#include "model/datamodel/StructureAddedMass.h"

#include <cmath>

#include "model/datamodel/StructureShapes.h"

namespace qvx {

double TStructureAddedMass::waterLevel(double AValue) { return AValue == 1e30 ? INFINITY : AValue; }

// Sides 0 and 1 ignore the Enabled flag; the initial level 0.0 is finite, so both sides start
// enabled.
bool TStructureAddedMass::GetSideEnabled(std::int32_t ASide) const {
  switch (ASide) {
    case 0: return FPositiveWBL != INFINITY;
    case 1: return FNegativeWBL != INFINITY;
    default: return Enabled();
  }
}

bool TStructureAddedMass::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateTrianglePointFactors(P, Xi, Eta, Zeta);
}

bool TStructureAddedMass::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                                  double& Xi, double& Eta, double& Zeta) const {
  return CalculateDeformedTrianglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

const TShapeData* TStructureAddedMass2D::GetShapeData() const { return LineShapeData(5); }

// Clockwise: axis 1 (1, 0, 0) gives axis 2 (0, -1, 0).
void TStructureAddedMass2D::InitializeLocalAxes() { SetPlaneLineAxes(false); }

// The nodes run corners first, so the shape data is the triangle's own (not the
// contour-order one of plates and geogrids).
const TShapeData* TStructureAddedMass3D::GetShapeData() const { return &Triangle6ShapeData(); }

void TStructureAddedMass3D::InitializeLocalAxes() {
  // MPChain must be set beforehand. Node 5 lies on edge 2-0, so nodes 0, 1 and 5 span the
  // triangle's plane.
  SetTriangleStructureAxes(FLocalCoords, MPChain(), TriangleNormal());
}

void TStructureAddedMass3D::DetermineIsCurved() { FIsCurved = CornersFirstTriangleIsCurved(); }

}  // namespace qvx
