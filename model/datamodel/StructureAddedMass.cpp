#include "model/datamodel/StructureAddedMass.h"

#include <cmath>

#include "core/Math3D.h"
#include "model/ShapeData2D.h"
#include "model/datamodel/ShapeData1D.h"
#include "model/datamodel/StructureShapes.h"

namespace qvx {

double TStructureAddedMass::waterLevel(double AValue) { return AValue == 1e30 ? INFINITY : AValue; }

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

bool TStructureAddedMass::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions,
                                                  const TQvxPointRec& P, double& Xi, double& Eta,
                                                  double& Zeta) const {
  return CalculateDeformedTrianglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

const TShapeData* TStructureAddedMass2D::GetShapeData() const {
  static const TShapeData1D5Nodes shape;
  return &shape;
}

void TStructureAddedMass2D::InitializeLocalAxes() {
  const TQvxPointRec first = NodeCoord(0), last = NodeCoord(Nodes().Count() - 1);
  FLocalCoords.Location = TQvxPointRec::Average(first, last);
  FLocalCoords.Axis1 = last - first;
  FLocalCoords.Axis2 = {FLocalCoords.Axis1.Y, -FLocalCoords.Axis1.X, 0.0};
  FLocalCoords.Axis3 = {0.0, 0.0, 1.0};
  FLocalCoords.Axis1.Normalize();
  FLocalCoords.Axis2.Normalize();
}

// The nodes run corners first, so the shape data is the triangle's own (not the
// contour-order one of plates and geogrids).
const TShapeData* TStructureAddedMass3D::GetShapeData() const {
  static const TShapeData2DDeformed6Nodes shape;
  return &shape;
}

void TStructureAddedMass3D::InitializeLocalAxes() {
  SetTriangleStructureAxes(FLocalCoords, MPChain(), TriangleNormal());
}

void TStructureAddedMass3D::DetermineIsCurved() {
  auto curved = [this](int a, int b, int c) { return TMath3D::IsCurved(NodeCoord(a), NodeCoord(b), NodeCoord(c)); };
  FIsCurved = curved(0, 3, 1) || curved(1, 4, 2) || curved(2, 5, 0);
}

}  // namespace qvx
