// Fuzz target: a project database file read the way the program reads it, by
// the project-database facade: the whole project tree in one call, then the
// node coordinates, component data and results (through the library's derived
// computation) of every entity, smoothed and stress-point layouts, and the
// curve values of curve points. Bad bytes must end in a clear error (a
// qvx::Exception), never in a crash, a leak or a hang. The facade loads the
// database library from "tools/database" beside this program.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/PhaseDataList.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/PhaseDataListOperations.h"
#include "project/manager/PhaseLoader.h"

namespace project_database_facade_fuzz {

using namespace qvx;
using namespace qvx::TProjectDB;

// Results asked for per input at most: a damaged database must not make one input run for minutes.
constexpr int MaxResults = 64;

// Runs AAction; a clear error ends only that action.
template <class F>
void Try(F&& AAction) {
  try {
    AAction();
  } catch (const Exception&) {
  }
}

void ReadData(TProjectDBFacade& AFacade, TFMOProject* AProject) {
  std::vector<TFMOStep*> steps;
  for (TFMOPhase* phase : AFacade.EnumeratePhasesOfProject(AProject))
    for (TFMOStep* step : AFacade.EnumerateStepsOfPhase(phase)) steps.push_back(step);
  int asked = 0;
  for (TFMOMesh* mesh : AFacade.EnumerateMeshesOfProject(AProject)) {
    Try([&] { AFacade.CreateNodeCoordinates(mesh); });
    for (TFMOMeshEntity* entity : AFacade.EnumerateMeshEntitiesOfMesh(mesh)) {
      Try([&] { AFacade.GetMeshEntityComponentData(entity); });
      for (TFMOStep* step : steps) {
        if (asked >= MaxResults) return;
        const bool curvePoint = entity->Application() == appPartialNodal ||
                                entity->Application() == appPartialIntegrationPoint;
        for (TFMOMeshEntityResult* result : AFacade.EnumerateMeshEntityResultsOfMeshEntityInStep(step, entity)) {
          if (++asked >= MaxResults) return;
          Try([&] { AFacade.CreateMeshEntityResultData(result); });
          for (const TDataLayout layout : {dlSmoothNodalIgnoreTransitions, dlStressPoint})
            Try([&] { AFacade.CreateCustomDerivedResult(result->ResultVariable(), entity, step, layout, true); });
        }
        if (curvePoint)
          Try([&] { AFacade.ComputeSingleCurveResult(entity, rvDisplacement, step, false); });
      }
    }
  }
}

}  // namespace project_database_facade_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace project_database_facade_fuzz;
  const std::string file = qvx::fuzz::WriteTemporaryFile("project.db", AData, ASize);
  TProjectDBFacade facade;
  Try([&] {
    if (facade.Connect(file, true) != TDBFacade::dbsConnected) return;
    TFMOProject* project = facade.GetProject();
    if (project) ReadData(facade, project);
  });
  // The phases as the database phase loader lists them, linked and ordered.
  TPhaseDataList phases;
  Try([&] {
    TPhaseLoader_SQLite(&facade).PopulatePhases(phases);
    TPhaseDataListOperations operations(&phases);
    operations.CreateOrdering();
    operations.BuildParentReferences();
  });
  return 0;
}
