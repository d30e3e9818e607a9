/*
 * Interprets prescribed displacements, where very large values mark a free component. PostProcess
 * rewrites such markers in the stored results as a zero displacement with condition 1, and the
 * free queries accept either form, so they work before and after it. The two static helpers
 * classify a displacement vector without touching stored results.
 */
#include "model/datamodel/StructurePrescribedDisplacement.h"

#include <algorithm>
#include <cmath>

namespace qvx {

namespace structure_prescribed_displacement {

constexpr double FreeMarker = 10000.0;
constexpr double FreeValue = 1e20;
constexpr double Huge = 1e19;
constexpr double Tiny = 1e-10;

using enum TStructureForcesResultTypeVector;

}  // namespace structure_prescribed_displacement

void TStructurePrescribedDisplacement::PostProcess() {
  namespace spd = structure_prescribed_displacement;
  TLinearStructure::PostProcess();
  // Nodes without a forces entry, and entries without a node, are left alone.
  const std::int32_t count = std::min(Nodes().Count(), Forces().Count());
  for (std::int32_t i = 0; i < count; ++i) {
    TStructureForces* forces = Forces().Items(i);
    TQvxPointRec d = forces->GetResultVector(spd::rtvPrescribedDisplacement);
    TQvxPointRec c = forces->GetResultVector(spd::rtvPrescribedDisplacementCondition);
    // Components are handled separately: displacement (1e20, 0, 0.05) with conditions (0, 2, 3)
    // becomes (0, 0, 0.05) with (1, 2, 3). A value of exactly 10000 is kept.
    for (int k = 0; k < 3; ++k)
      if (d.GetCoordinate(k) > spd::FreeMarker) {
        d.SetCoordinate(k, 0.0);
        c.SetCoordinate(k, 1.0);
      }
    forces->SetResultVector(spd::rtvPrescribedDisplacement, d);
    forces->SetResultVector(spd::rtvPrescribedDisplacementCondition, c);
  }
}

bool TStructurePrescribedDisplacement::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta,
                                                       double& Zeta) const {
  // Only node 0 is tested, however many nodes the element has.
  return SinglePointFactors(NodeCoord(0), P, Xi, Eta, Zeta);
}

bool TStructurePrescribedDisplacement::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions,
                                                               const TQvxPointRec& P, double& Xi, double& Eta,
                                                               double& Zeta) const {
  return SinglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

bool TStructurePrescribedDisplacement::isFree(int AComponent) const {
  namespace spd = structure_prescribed_displacement;
  // Needs at least one forces entry; the first one answers for the whole element.
  const TStructureForces* forces = Forces().Items(0);
  const double d = forces->GetResultVector(spd::rtvPrescribedDisplacement).GetCoordinate(AComponent);
  const double c = forces->GetResultVector(spd::rtvPrescribedDisplacementCondition).GetCoordinate(AComponent);
  // Once PostProcess has zeroed the marker, the condition alone tells that the component is free.
  return d >= spd::FreeValue || c == 1.0 || c == 0.0;
}

bool TStructurePrescribedDisplacement::HasPrescribedValue(const TQvxPointRec& ADisplacement) {
  namespace spd = structure_prescribed_displacement;
  for (int k = 0; k < 3; ++k) {
    // The magnitude is compared, so -0.05 counts as prescribed, while 0 and a 1e20 marker do not.
    const double v = std::fabs(ADisplacement.GetCoordinate(k));
    if (v >= spd::Tiny && v <= spd::Huge) return true;
  }
  return false;
}

TQvxPointRec TStructurePrescribedDisplacement::ConvertDisplacementToCondition(const TQvxPointRec& ADisplacement) {
  namespace spd = structure_prescribed_displacement;
  TQvxPointRec condition;
  for (int k = 0; k < 3; ++k) {
    const double v = ADisplacement.GetCoordinate(k);
    // A displacement of (1e20, 0, 0.05) gives the conditions (1, 2, 3).
    condition.SetCoordinate(k, v > spd::Huge ? 1.0 : v < spd::Tiny ? 2.0 : 3.0);
  }
  return condition;
}

}  // namespace qvx
