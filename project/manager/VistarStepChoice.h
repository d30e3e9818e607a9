// Which phase and step the viewer shows first, by the call type it was opened
// with: a pure decision over the phase list, so that the loading and its
// tests share one table.
#pragma once

#include <cstdint>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TPhaseDataList;

struct TVistarStepChoice {
  TCallType CallType = TCallType::cltUndefined;
  std::int32_t PhaseNr = -1;
  std::int32_t StepNr = -1;
  bool operator==(const TVistarStepChoice&) const = default;
};

// AStepOrPhase: a phase for call types 3, 4 and 10, else a step; negative
// leaves the choice to the phases. AIntermediatePhaseNr: the phase whose
// intermediate results are being calculated (call type 11 without database).
// ADatabase: the database route (every call type shows the last step of its phase).
TVistarStepChoice ChooseVistarStep(TCallType ACallType, std::int32_t AStepOrPhase, const TPhaseDataList& APhases,
                                   bool ADatabase, std::int32_t AIntermediatePhaseNr);

}  // namespace qvx
