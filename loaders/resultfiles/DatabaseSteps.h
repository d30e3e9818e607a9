// The calculated steps a project database holds, by phase: what the project
// manager's step lists and the phase-results index take on the database route.
#pragma once

#include <compare>
#include <cstdint>
#include <set>
#include <vector>

namespace qvx {

class TPhaseData;
class TProjectDBFacade_Abstract;

struct TPhaseAndStepRec {
  std::int32_t PhaseNr = 0;
  std::int32_t StepNr = 0;
  auto operator<=>(const TPhaseAndStepRec&) const = default;
};

using TDatabaseSteps = std::set<TPhaseAndStepRec>;

// The phase number and global step number of every step of the facade's
// project; empty without a facade, a connection or a project.
TDatabaseSteps GetDatabaseSteps(TProjectDBFacade_Abstract* AFacade);
// The steps of the set that belong to the phase and lie within its step range,
// ascending: the same as trying every number of the range, without walking a
// range of any width. Empty when the phase has no results.
std::vector<std::int32_t> DatabaseStepsOfPhase(const TDatabaseSteps& ASteps, const TPhaseData& APhase);

}  // namespace qvx
