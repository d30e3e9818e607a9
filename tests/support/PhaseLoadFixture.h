// A data model loaded from a feature database, with the phase loader data of
// one of its phases: the common ground of the phase-load loaders' tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "loaders/BaseLoader.h"
#include "loaders/PhaseLoaderData.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/NDMFeatureDataLoader.h"
#include "project/manager/NDMMeshLoader.h"
#include "project/manager/PhaseParameterReader.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/ProjectDBFacade.h"
#include "tests/support/FeatureDatabaseWriter.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::test {

// Carries a test from a plan to loaded structures. Open writes the database and builds the model
// with its mesh, Phase then selects the phase to read, and Run creates one loader and lets it work
// on the shared FData; they have to be called in that order. The remaining methods only look up
// what the loaders left in the model.
class PhaseLoadFixture : public ::testing::Test {
protected:
  using TPlanEdit = std::function<void(TFeatureDatabasePlan&)>;

  // ASql runs on the written database before it is opened (damage the library would refuse to write).
  void Open(const TFeatureDatabasePlan& APlan, const std::string& ASql = {}) {
    FWritten = WriteFeatureDatabase(FFolder.Path("features.db"), APlan);
    if (!ASql.empty()) ExecuteRawSql(FFolder.Path("features.db"), ASql);
    FFacade = OpenDatabaseReadOnly(FFolder.Path("features.db"));
    FModel = std::make_unique<TDataModel>(nullptr, GetDefaultStorageSystemOfUnits(), nullptr);
    FModel->SetIs3D(APlan.Dimension == 3);
    // Takes the project's first mesh; front() needs the plan to have written one.
    TFMOMesh* mesh = FFacade->EnumerateMeshesOfProject(FFacade->GetProject()).ToArray().front();
    TNDMMeshLoader::LoadMesh(*FFacade, *mesh, *FModel);
    FModel->FillStructureTypeList();
    // Drops structures kept from an earlier Open in the same test before the data is set up for
    // the new model.
    FData.FStructures.Clear();
    TDataLoaderHelper::InitializePhaseLoaderData(FData, *FModel, nullptr);
    FFeatures = FFacade->EnumerateStagedUserFeatures(mesh).ToArray();
  }
  void Phase(std::int32_t APhase) {
    FData.FPhase = FFacade->GetPhase(APhase, TProjectDB::phtMain);
    // A failed assertion returns from Phase only: the test body goes on, with FPhaseReader still
    // as it was before the call.
    ASSERT_NE(FData.FPhase, nullptr);
    FPhaseReader = std::make_unique<TPhaseParameterReader>(FFacade.get(), FData.FPhase);
  }
  void Run(const TNDMFeatureDataLoaderClass& AClass, TStructureType AType) {
    // The loader is a temporary that lives until Load returns, so its results have to be read from
    // the model or FData.
    AClass.Create(FData, FFacade.get(), FPhaseReader.get(), AType)->Load();
  }
  TStructureList& List(TStructureType AType) { return FModel->GetStructureTypeList(AType); }
  // Counts in the model's whole structure list, not in the list of the type that List returns, so
  // a test can compare the two.
  std::int32_t CountInAll(TStructureType AType) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < FModel->StructureList().Count(); ++i)
      count += FModel->StructureList().Items(i)->StructureType() == AType ? 1 : 0;
    return count;
  }
  // The structures of a type made from the plan's feature at that position.
  template <class T = TStructure>
  std::vector<T*> Of(TStructureType AType, int AFeature) {
    std::vector<T*> found;
    // Features are recognised by the GUID of their plan position: plStructureA is 8, so its
    // structures carry CanonicalGuid(108). One of another class than T is reported as a failure
    // and left out of the result.
    const TGUID guid = CanonicalGuid(100 + AFeature);
    for (std::int32_t i = 0; i < List(AType).Count(); ++i)
      if (List(AType).Items(i)->NDM_GUID() == guid) {
        auto* structure = dynamic_cast<T*>(List(AType).Items(i));
        if (!structure) ADD_FAILURE() << "structure of class " << List(AType).Items(i)->ClassName();
        else found.push_back(structure);
      }
    return found;
  }

  // Members are destroyed from the last to the first, so the reader and the model go before the
  // facade, and the folder goes after the facade that has its file open.
  ScopedTempFolder FFolder;
  TWrittenFeatureDatabase FWritten;
  std::unique_ptr<TProjectDBFacade> FFacade;
  std::unique_ptr<TDataModel> FModel;
  std::vector<TFMOStagedUserFeature*> FFeatures;
  TPhaseLoaderData FData;
  std::unique_ptr<TPhaseParameterReader> FPhaseReader;
};

}  // namespace qvx::test
