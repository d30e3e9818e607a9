/*
 * Collects the phase and step numbers of a project into one ordered set, from which the steps of a
 * single phase are then cut without asking the database again.
 */
#include "loaders/resultfiles/DatabaseSteps.h"

#include "model/PhaseData.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

TDatabaseSteps GetDatabaseSteps(TProjectDBFacade_Abstract* AFacade) {
  TDatabaseSteps steps;
  if (!AFacade || AFacade->GetDatabaseConnectionState() != TDBFacade::dbsConnected) return steps;
  TFMOProject* project = AFacade->GetProject();
  if (!project) return steps;
  for (TFMOPhase* phase : AFacade->EnumeratePhasesOfProject(project))
    for (TFMOStep* step : AFacade->EnumerateStepsOfPhase(phase)) steps.insert({phase->Number(), step->GlobalNumber()});
  return steps;
}

std::vector<std::int32_t> DatabaseStepsOfPhase(const TDatabaseSteps& ASteps, const TPhaseData& APhase) {
  std::vector<std::int32_t> result;
  if (!APhase.HasResults() || APhase.LastStepNr() < APhase.FirstStepNr()) return result;
  // The set is ordered by phase, then step. With {1,3} {2,4} {2,6} {2,9} and phase 2 covering
  // steps 5 to 8, lower_bound({2,5}) lands on {2,6}, which is taken, and {2,9} ends the loop: the
  // result is 6.
  for (auto it = ASteps.lower_bound({APhase.PhaseNr(), APhase.FirstStepNr()});
       it != ASteps.end() && it->PhaseNr == APhase.PhaseNr() && it->StepNr <= APhase.LastStepNr(); ++it)
    result.push_back(it->StepNr);
  return result;
}

}  // namespace qvx
