// The data model's level geometry of the loaded step, built on first read: the
// phreatic surface (3D) or line (plane models) and the frost line.
#include <array>

#include "model/datamodel/IsoLines.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/PhreaticLine.h"
#include "model/datamodel/PhreaticSurfaceTetra.h"

namespace qvx {

// A plane model has no surface and a 3D model no line: reading the one that does
// not exist builds nothing, so that it cannot replace the other one while a
// caller holds it.
TPhreaticSurface* TDataModel::PhreaticSurface() {
  if (!FPhreaticSurface && FIs3D) DeterminePhreaticLevel();
  return FPhreaticSurface.get();
}

TNodeList* TDataModel::PhreaticLine() {
  if (!FPhreaticLine && !FIs3D) DeterminePhreaticLevel();
  return FPhreaticLine.get();
}

TNodeList* TDataModel::FrostLine() {
  if (!FFrostLine) DetermineFrostLine();
  return FFrostLine.get();
}

void TDataModel::DeterminePhreaticLevel() {
  if (!ShouldHaveIsoLevel() || !FOnPrepareResultData) return;
  static constexpr std::array PorePressures{TContourType::ctPSteady, TContourType::ctPActive};
  FOnPrepareResultData(PorePressures);
  if (FIs3D) {
    FPhreaticSurface.reset();
    // Only tetrahedral models have an element kind whose surface can be contoured.
    if (FGenInfo->NrNodesPerElement() != 10) return;
    auto surface = std::make_unique<TPhreaticSurfaceTetra>(this);
    surface->InitializeSurface(FGeometryBounds);
    FPhreaticSurface = std::move(surface);
  } else {
    FPhreaticLine = std::make_unique<TNodeList>();
    TPhreaticLineBuilder(this).Build(*FPhreaticLine);
  }
}

void TDataModel::DetermineFrostLine() {
  if (FIs3D || !ShouldHaveIsoLevel() || !FOnPrepareResultData) return;
  static constexpr std::array Temperatures{TContourType::ctTemperature};
  FOnPrepareResultData(Temperatures);
  FFrostLine = std::make_unique<TNodeList>();
  TFrostLineBuilder(this).Build(*FFrostLine);
}

}  // namespace qvx
