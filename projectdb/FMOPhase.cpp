/*
 * Keeps a phase's auxiliary phases in a map with one entry per phase type.
 */
#include "projectdb/FMOPhase.h"

namespace qvx {

TFMOPhase* TFMOPhase::GetAuxiliaryPhase(TProjectDB::TPhaseType APhaseType) const {
  // Uses find, since operator[] would insert an entry.
  const auto it = FAuxiliaryPhases.find(APhaseType);
  return it != FAuxiliaryPhases.end() ? it->second : nullptr;
}

void TFMOPhase::SetAuxiliaryPhase(TProjectDB::TPhaseType APhaseType, TFMOPhase* APhase) {
  FAuxiliaryPhases[APhaseType] = APhase;
}

}  // namespace qvx
