#include "model/datamodel/StructurePlate2D.h"

namespace qvx {

void TStructurePlate2D::DetermineIsCurved() { DetermineLineIsCurved(); }

void TStructurePlate2D::InitializeLocalAxes() {
  T2DLinearStructure::InitializeLocalAxes();
  FLocalCoords.IsCircle = false;
  if (IsCurved()) SetLineCircleCentre();
}

}  // namespace qvx
