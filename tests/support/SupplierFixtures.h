// The database value supplier over the canonical project databases:
//
// - ScopedSupplier: ENABLE_NDM on (and every other toggle as the test sets
//   it) for the guard's life; the supplier starts afresh and forgets every
//   project at the end.
// - TSupplierProject: a project manager over a connected facade of a canonical
//   database (its project file and information written beside it), with
//   lookups of the facade's objects by database identifier.
// - Query: a TMappedVariableQuery in one line.
//
//   test::ScopedSupplier supplier;
//   test::TSupplierProject tetra(test::TwoTetrahedraDatabase(), ptQuelto3DComplete);
//   TFacadeResultValuesSupplier::HandleProjectInitialized(tetra.Manager.get());
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/HiddenSettings.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "results/FacadeResultValuesSupplier.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/ProjectManagerFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::test {

class ScopedSupplier {
public:
  ScopedSupplier() {
    SetHiddenSetting("ENABLE_NDM", true);
    TFacadeResultValuesSupplier::Initialize();
  }
  ~ScopedSupplier() { TFacadeResultValuesSupplier::Finalize(); }
  ScopedSupplier(const ScopedSupplier&) = delete;
  ScopedSupplier& operator=(const ScopedSupplier&) = delete;

private:
  ScopedToggles FToggles;
};

struct TSupplierProject {
  TProjectDBFacade Facade;
  std::unique_ptr<TTestProjectManager> Manager;

  // The database file opened read-only, as the project of that type (needs ENABLE_NDM on).
  TSupplierProject(const std::string& ADatabaseFile, const std::string& AProjectFile,
                   TCallType ACallType = TCallType::cltCalculationResults) {
    if (Facade.Connect(ADatabaseFile, true) != TDBFacade::dbsConnected)
      throw std::runtime_error("cannot open " + ADatabaseFile + ": " + TSQLiteApi::LastErrorMessage());
    Facade.GetProject();
    Manager = std::make_unique<TTestProjectManager>(AProjectFile, ACallType, &Facade);
  }
  TSupplierProject(const TCanonicalDatabase& ADatabase, TProjectType AType,
                   TCallType ACallType = TCallType::cltCalculationResults)
      : TSupplierProject(ADatabase.File, CanonicalDatabaseProject(ADatabase, AType), ACallType) {}
  ~TSupplierProject() { TFacadeResultValuesSupplier::HandleProjectDestroyed(Manager.get()); }

  TFMOMeshEntity* Entity(TDBId AId) {
    for (TFMOMesh* mesh : Facade.EnumerateMeshesOfProject(Facade.GetProject()))
      for (TFMOMeshEntity* entity : Facade.EnumerateMeshEntitiesOfMesh(mesh))
        if (TFMOId::Get(entity) == AId) return entity;
    throw std::runtime_error("no mesh entity " + std::to_string(AId));
  }
  TFMOStep* Step(TDBId AId) {
    for (TFMOPhase* phase : AllPhases())
      for (TFMOStep* step : Facade.EnumerateStepsOfPhase(phase))
        if (TFMOId::Get(step) == AId) return step;
    throw std::runtime_error("no step " + std::to_string(AId));
  }
  // The project-wide number the facade gives the step (what step changes name).
  std::int32_t GlobalNumber(TDBId AStepId) { return Step(AStepId)->GlobalNumber(); }
  // Announces the project (initialised) and moves it to the step.
  void Initialize(TDBId AStepId) {
    TFacadeResultValuesSupplier::HandleProjectInitialized(Manager.get());
    TFMOStep* step = Step(AStepId);
    TFacadeResultValuesSupplier::HandleCurrentStepChanged(step->GlobalNumber(), step->Phase()->Number());
  }
  TFMOPhase* Phase(TDBId AId) {
    for (TFMOPhase* phase : AllPhases())
      if (TFMOId::Get(phase) == AId) return phase;
    throw std::runtime_error("no phase " + std::to_string(AId));
  }

private:
  std::vector<TFMOPhase*> AllPhases() {
    std::vector<TFMOPhase*> phases;
    for (TFMOPhase* phase : Facade.EnumeratePhasesOfProject(Facade.GetProject())) {
      phases.push_back(phase);
      for (const TProjectDB::TPhaseType type : {TProjectDB::phtPreview, TProjectDB::phtInitialCondition})
        if (TFMOPhase* auxiliary = phase->GetAuxiliaryPhase(type)) phases.push_back(auxiliary);
    }
    return phases;
  }
};

inline TMappedVariableQuery Query(TFMOMeshEntity* AEntity, TProjectDB::TResultVariable AVariable,
                                  TProjectDB::TDataLayout ALayout, std::int32_t AGlobalIndex, std::uint64_t ASize,
                                  std::uint64_t AOffset = 0,
                                  TMappedVariableOperation AOperation = TMappedVariableOperation::mvoSimpleCopy,
                                  std::int32_t ARequestedSize = -2, std::int32_t ALocalIndex = -1) {
  TMappedVariableQuery query;
  query.MappedVariable = TMappedVariable(AVariable, ASize, AOffset, AOperation);
  query.MeshEntity = AEntity;
  query.DataLayout = ALayout;
  query.RequestedSize =
      ARequestedSize == -2
          ? (AOperation == TMappedVariableOperation::mvoComputeLength ? 1 : static_cast<std::int32_t>(ASize))
          : ARequestedSize;
  query.GlobalResultIndex = AGlobalIndex;
  query.LocalResultIndex = ALocalIndex;
  return query;
}

}  // namespace qvx::test
