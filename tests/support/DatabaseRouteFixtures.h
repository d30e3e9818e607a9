// A canonical project database opened on the database route, as the provider
// chains see it: ENABLE_NDM on, the registry's chains with their database
// pairs, a project manager over the connected facade whose data model holds
// the database's mesh (nodes, soil clusters with their GUIDs, structures)
// loaded by the database mesh loader, and the project announced to the value
// supplier at a step. Optionally a copy of the database with extra results.
//
//   test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DComplete);
//   strip.Model().ResultData()->GetSoilNodeScalarData(ctUx, ...);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/datamodel/MshGeometry.h"
#include "project/manager/NDMMeshLoader.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/SQLiteApi.h"
#include "results/DataProviderRegistry.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/FakeDataProviders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SupplierFixtures.h"

namespace qvx::test {

// The registry's database route on for the guard's life (the chains rebuilt), then back.
class ScopedDatabaseChains {
public:
  explicit ScopedDatabaseChains(bool AEnabled = true) : FPrevious(TDataProviderRegistry::NDMEnabled()) {
    TDataProviderRegistry::SetNDMEnabled(AEnabled);
  }
  ~ScopedDatabaseChains() { TDataProviderRegistry::SetNDMEnabled(FPrevious); }
  ScopedDatabaseChains(const ScopedDatabaseChains&) = delete;
  ScopedDatabaseChains& operator=(const ScopedDatabaseChains&) = delete;

private:
  bool FPrevious;
};

// Adds results to a copy of a database before it is opened.
using TDatabaseChange = std::function<void(TSQLiteApi& AApi, const TWrittenProject& AProject)>;

class TDatabaseRoute {
public:
  TDatabaseRoute(const TCanonicalDatabase& ADatabase, TProjectType AType, std::size_t AStep = 0,
                 const TDatabaseChange& AChange = {})
      : FDatabase(Prepare(ADatabase, AChange)), FProject(FDatabase, AType) {
    TDataModel& model = Model();
    TFMOMesh* mesh = FProject.Facade.EnumerateMeshesOfProject(FProject.Facade.GetProject()).ToArray().front();
    TNDMMeshLoader::LoadMesh(FProject.Facade, *mesh, model);
    FProject.Initialize(FDatabase.Project.Steps[AStep]);
  }

  TDataModel& Model() { return *FProject.Manager->DataModel(); }
  TResultData& Data() { return *Model().ResultData(); }
  const TWrittenProject& Written() const { return FDatabase.Project; }
  TSupplierProject& Project() { return FProject; }
  // The step number the writer gave the step (the factor of its displacement field).
  std::int32_t StepNumber(std::size_t AStep = 0) const { return FDatabase.Project.StepNumbers[AStep]; }

private:
  TCanonicalDatabase Prepare(const TCanonicalDatabase& ADatabase, const TDatabaseChange& AChange) {
    if (!AChange) return ADatabase;
    const std::string copy = CopyOf(ADatabase.File, FFolder, "changed.db");
    TSQLiteApi api;
    api.OpenDatabase(copy, false);
    AChange(api, ADatabase.Project);
    return {copy, ADatabase.Project};
  }

  ScopedSupplier FSupplier;  // ENABLE_NDM on before anything is made
  ScopedDatabaseChains FChains;
  ScopedNDMInvolvement FInvolvement;
  ScopedTempFolder FFolder;
  TCanonicalDatabase FDatabase;
  TSupplierProject FProject;
};

}  // namespace qvx::test
