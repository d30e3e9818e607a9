/*
 * Connects the result providers to the data model, the step loaders and the project manager, and
 * disconnects them again. Starting installs factories and services and keeps what each setter
 * returned in the variables of results_init; ending hands these back from the last installed to
 * the first. The small classes in between are adapters that pass the interfaces' calls on to the
 * registry, the database providers, the mapper and the tracker. A guard decides at both ends
 * whether a call does the work or returns at once.
 */
#include "results/ResultsInit.h"

#include <memory>

#include "core/ConvenientEnum.h"
#include "core/HiddenSettings.h"
#include "loaders/resultfiles/DataLoaderServices.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarProjectServices.h"
#include "results/ContourTypeAliasRegistry.h"
#include "results/ContourTypeNames.h"
#include "results/DataProvider.h"
#include "results/DataProviderRegistry.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/NDMInvolvement.h"
#include "results/QvxValues.h"
#include "results/ResultTypeMapper.h"
#include "results/ProviderResultData.h"
#include "results/SQLiteDataProvider_Abstract.h"
#include "results/varmapping/VarMappingInit.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace results_init {

// The project manager's announcements to the database providers: the chains
// follow the project's database route before the project is told. Made and
// freed with the project manager, they also hold its object manager's list of
// values objects.
class TDatabaseProviderHooks final : public IVistarDatabaseProviderHooks {
public:
  // Neither pointer is owned. Without an object manager no list is made, and the destructor then
  // has none to free.
  TDatabaseProviderHooks(TVistarProjectManager* AProjectManager, TQvxObjectManager* AObjectManager)
      : FProjectManager(AProjectManager), FObjectManager(AObjectManager) {
    if (FObjectManager) TQvxValuesList::InitializeInstance(FObjectManager);
  }
  ~TDatabaseProviderHooks() override {
    // The object manager must still exist at this point, so the hooks have to be destroyed before
    // it.
    if (FObjectManager) TQvxValuesList::UninitializeInstance(FObjectManager);
  }
  TDatabaseProviderHooks(const TDatabaseProviderHooks&) = delete;
  TDatabaseProviderHooks& operator=(const TDatabaseProviderHooks&) = delete;

  void HandleProjectInitialized(TVistarProjectManager* AProjectManager) override {
    // A null manager switches the route off. The switch is static in the registry, not kept per
    // project, so the project announced last sets it.
    TDataProviderRegistry::SetNDMEnabled(AProjectManager && AProjectManager->IsNDMEnabled());
    TSQLiteDataProvider_Abstract::HandleProjectInitialized(AProjectManager);
  }
  void HandleCurrentStepChanged(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr) override {
    // A project on the files route has no database step: its step changes
    // must not move the step of a project on the database route open beside it.
    if (FProjectManager && !FProjectManager->IsNDMEnabled()) return;
    // With a project manager the step is recorded under that manager and AModel is not used; the
    // model serves as the key only for hooks made without one.
    if (FProjectManager) TSQLiteDataProvider_Abstract::HandleCurrentStepChanged(FProjectManager, AStepNr, APhaseNr);
    else TSQLiteDataProvider_Abstract::HandleCurrentStepChanged(AModel, AStepNr, APhaseNr);
  }
  void HandleProjectDestroyed(TVistarProjectManager* AProjectManager) override {
    // Passed on without asking for the database route, unlike a step change.
    TSQLiteDataProvider_Abstract::HandleProjectDestroyed(AProjectManager);
  }

private:
  TVistarProjectManager* FProjectManager;
  TQvxObjectManager* FObjectManager;
};

// The project manager's mapper of the loaded project's result types.
class TProjectResultTypeMapper final : public IVistarResultTypeMapper {
public:
  // The mapper reads the data model during construction and keeps no reference to it. Result data
  // must therefore be attached before; kernel results attached later do not change the answers.
  explicit TProjectResultTypeMapper(TDataModel& ADataModel)
      : FMapper(ADataModel.Is3D(), ADataModel.CallType(), ADataModel.IsMPM(), ADataModel.ResultData()) {}
  bool IsContourOfStructure(TContourType AContourType, TStructureType AStructureType) const override {
    return FMapper.IsContourOfStructure(AContourType, AStructureType);
  }

private:
  TResultTypeMapper FMapper;
};

// What the project manager asks of the results for one project.
class TResultServices final : public IVistarResultServices {
public:
  std::unique_ptr<IVistarResultTypeMapper> CreateResultTypeMapper(TDataModel& ADataModel) override {
    // Each call builds a new mapper, which can mean a full round of probing, so the caller should
    // keep the one it gets.
    return std::make_unique<TProjectResultTypeMapper>(ADataModel);
  }
  void ClearInvolvementRecord() override { TNDMInvolvement::Clear(); }
  bool IsProjectModifiedOnDisk(const std::exception& AError) const override {
    // The pointer form of the cast yields null for other errors instead of raising; descendants of
    // the exception class count as a match too.
    return dynamic_cast<const EFacadeResultValuesSupplierProjectModified*>(&AError) != nullptr;
  }
};

// The registry as the step loaders see it.
class TRegistryServices final : public IDataProviderRegistry {
public:
  void ReInitialize() override { TDataProviderRegistry::ReInitialize(); }
  void GenerateMaterialXIndexData(TResultData& AResultData) override { AResultData.GenerateMaterialXIndexData(); }
};

UnitGuard guard;
TResultDataFactory previousFactory;
INDMResultValueServices* previousServices = nullptr;
TVistarDatabaseProviderHooksFactory previousHooks;
TVistarResultServicesFactory previousResultServices;
std::shared_ptr<IDataProviderRegistry> previousRegistry;

}  // namespace results_init

// The order follows the dependencies: data model and mapping table first, then aliases, value
// supplier and chains, and the project manager's factories last, so that a mapper or hook made
// through them finds all of these ready.
void initializeResults() {
  if (!results_init::guard.Enter()) return;
  initializeDataModel();
  // The database providers read the mapping table.
  initializeVarMapping();
  TNDMInvolvement::DeclareResultCodeTexts();
  DeclareContourTypeNames();
  SetReturnDefaultOnAllExceptions(GetHiddenSetting("VISTAR_GETDATA_RETURN_DEFAULT_ON_ERROR"));
  results_init::previousFactory =
      SetResultDataFactory([](const TResultData::TCreateArgs& AArgs) -> std::unique_ptr<TResultData> {
        return std::make_unique<TProviderResultData>(AArgs);
      });
  TContourTypeAliasRegistry::Initialize();
  TFacadeResultValuesSupplier::Initialize();
  // Installed after the supplier has been initialised, and taken back before it is finalised.
  results_init::previousServices = SetNDMResultValueServices(&FacadeResultValueServices());
  TDataProviderRegistry::Initialize();
  results_init::previousRegistry =
      TDataLoaderServices::SetDataProviderRegistry(std::make_shared<results_init::TRegistryServices>());
  results_init::previousHooks = SetVistarDatabaseProviderHooksFactory(
      [](TVistarProjectManager* AProjectManager) -> std::unique_ptr<IVistarDatabaseProviderHooks> {
        // The object manager is looked up when the hooks are made. For a null project manager it
        // is null as well, and the hooks then go without a values list.
        return std::make_unique<results_init::TDatabaseProviderHooks>(
            AProjectManager, AProjectManager ? AProjectManager->ObjectManager() : nullptr);
      });
  results_init::previousResultServices =
      SetVistarResultServicesFactory([](TVistarProjectManager*) -> std::unique_ptr<IVistarResultServices> {
        return std::make_unique<results_init::TResultServices>();
      });
}

void finalizeResults() {
  if (!results_init::guard.Leave()) return;
  // The factories go back first, so that the project manager makes no more services or hooks from
  // here while the parts they rely on are being taken down.
  SetVistarResultServicesFactory(std::move(results_init::previousResultServices));
  SetVistarDatabaseProviderHooksFactory(std::move(results_init::previousHooks));
  TDataLoaderServices::SetDataProviderRegistry(std::move(results_init::previousRegistry));
  // Follows the return of the loaders' previous registry, so that they no longer reach the chains
  // through the adapter when these end.
  TDataProviderRegistry::Finalize();
  SetNDMResultValueServices(results_init::previousServices);
  TFacadeResultValuesSupplier::Finalize();
  TContourTypeAliasRegistry::Finalize();
  SetResultDataFactory(std::move(results_init::previousFactory));
  // Set to false whatever the hidden setting had chosen; the earlier state is not kept, unlike
  // that of the factories.
  SetReturnDefaultOnAllExceptions(false);
  // Drops the texts declared at the start for the result codes and, in the next line, for the
  // contour types.
  TConvenientEnum<TNDMResultCode>::ResetDeclarations();
  TConvenientEnum<TContourType>::ResetDeclarations();
  // The mapping table ends before the data model, the reverse of the start.
  finalizeVarMapping();
  finalizeDataModel();
}

}  // namespace qvx
