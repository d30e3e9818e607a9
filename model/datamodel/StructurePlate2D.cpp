/*
 * Adds the arc case to the plane plate's local system: the curvature test decides whether a circle
 * centre replaces the inherited location.
 */
#include "model/datamodel/StructurePlate2D.h"

#include "core/Math2D.h"
#include "core/Math3D.h"

namespace qvx {

void TStructurePlate2D::DetermineIsCurved() {
  const std::int32_t n = Nodes().Count();
  // Five nodes test node 2, three test node 1; the count check comes first, so shorter lines skip
  // the node lookups.
  FIsCurved = n >= 3 && TMath3D::IsCurved(NodeCoord(0), NodeCoord((n - 1) / 2), NodeCoord(n - 1));
}

void TStructurePlate2D::InitializeLocalAxes() {
  T2DLinearStructure::InitializeLocalAxes();
  FLocalCoords.IsCircle = IsCurved();
  if (!IsCurved()) return;
  const std::int32_t n = Nodes().Count();
  FLocalCoords.Location = TMath2D::ComputeCircleMidpoint(NodeCoord(0), NodeCoord((n - 1) / 2), NodeCoord(n - 1));
}

}  // namespace qvx
