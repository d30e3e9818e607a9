// TVistarProjectManager: the project manager of one project open in the
// viewer. Over the base it owns the project database's facade, the object
// manager of the project's objects and the data model, and it loads the
// project (InitializeProject, as the task "Loading project"), chooses the step
// to show for the call type, changes the step and loads further result groups
// on demand (PrepareResultData).
//
// Threads: the first load runs on a worker of the task controller (or on the
// calling thread in single-thread mode and on the new-kernel route); its step
// notifications and message boxes come from there. Step changes and result
// group loading for one project are serialised by the manager's re-entrant
// monitor, so a table, curve or export task inside PrepareResultData never sees
// a step change rewrite the data model under it. The register of open project
// managers is guarded, since curves open project managers in tasks.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "runtime/Exceptions.h"
#include "model/QvxInterpreter_Virtual.h"
#include "project/manager/ProjectManager.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectServices.h"

namespace qvx {

class TProjectDBFacade;
class TUniqueIDRegister;

// The project database could not be found or opened.
QVX_DECLARE_EXCEPTION(ESQLiteDataProvider, Exception);

class TVistarProjectManager : public TProjectManager {
public:
  // Opens the project of AProjectFileName (see the base). ANodeSelectionMode
  // nsmNone is stored as nsmPostCalc. An exception midway frees what was built
  // and passes on.
  TVistarProjectManager(TObject* AOwner, const std::string& ASavedByUserName, const std::string& AProjectFileName,
                        TCallType ACallType, TOpenMode AOpenMode, TNodeSelectionMode ANodeSelectionMode);
  ~TVistarProjectManager() override;

  std::string ClassName() const override { return "TVistarProjectManager"; }

  // Loads the project and the step to show (AStepOrPhase: see ChooseVistarStep).
  // False after the loader's problems were shown; a database that cannot be
  // found or opened raises ESQLiteDataProvider in the caller.
  bool InitializeProject(std::int32_t AStepOrPhase);
  // Connects the facade to the project's database (ESQLiteDataProvider on failure).
  void InitializeProjectDBFacade();
  // The base's reading, then the general information of the data model.
  bool ReadProjectFile() override;

  // Light step changes (reload and notify only) while on.
  void LockUpdateOnChangeStep(bool AValue) { FLockUpdateOnChangeStep = AValue; }
  bool IsUpdateOnChangeStepLocked() const { return FLockUpdateOnChangeStep; }

  // The groups the contour types need that the result data has not loaded yet.
  TResultGroupSet GetResultsGroupsToLoad(std::span<const TContourType> AContourTypes) const;
  // Loads the groups the contour types need, under the manager's monitor.
  void PrepareResultData(std::span<const TContourType> AContourTypes);

  // The text between the first "[" and the first "]" of the phase's description;
  // empty without phases or for call type 1.
  std::string GetNameOfPhase(std::int32_t APhaseNr) const;

  // The project manager registered for the object manager; EListError without one.
  static TVistarProjectManager* GetInstance(TQvxObjectManager* AObjectManager);

  TOpenMode OpenMode() const { return FOpenMode; }
  TNodeSelectionMode NodeSelectionMode() const { return FNodeSelectionMode; }
  bool IsPostCalc() const {
    return FNodeSelectionMode == TNodeSelectionMode::nsmPostCalc ||
           FNodeSelectionMode == TNodeSelectionMode::nsmPostCalcStructures;
  }
  TQvxObjectManager* ObjectManager() const { return FObjectManager.get(); }
  // The command interpreter over this project's objects and its two command
  // histories (successful and all commands); none while the command
  // interpreter has not been started.
  TQvxInterpreter_Virtual* Interpreter() const { return FInterpreter.Interpreter.get(); }
  TObject* SuccessfulCommands() const { return FInterpreter.SuccessfulCommands.get(); }
  TObject* AllCommands() const { return FInterpreter.AllCommands.get(); }
  // This project's own choice of not reading legacy block files: the database
  // route with DISABLE_LEGACY_STORAGE on, or a project that is not 3D.
  bool DisableLegacyStorage() const { return FDisableLegacyStorage; }
  IVistarViewList* ViewList() const { return FViewList.get(); }
  // The monitor that step changes and result-group loading hold.
  std::recursive_mutex& Monitor() { return FMonitor; }

  // The new kernel's route (VISTAR_TESSIK). ReloadTessikMesh gives the data
  // model the kernel's mesh of the phase and remembers the file it came from;
  // ReloadTessikResults, when that file exists, takes the mesh again and the
  // step's results, applies them to the data model with the step's
  // calculation information and re-initialises the provider chains;
  // HandleTessikStepChanged runs it after every step change.
  void ReloadTessikMesh(TCallType ACallType, std::int32_t APhaseNr);
  void ReloadTessikResults(TModel* AModel, std::int32_t APhase, std::int32_t AStep);
  void HandleTessikStepChanged(TModel* AModel, std::int32_t AStep, std::int32_t APhase);
  const std::string& TessikMeshAndResultsFile() const { return FTessikMeshAndResultsFile; }

protected:
  TChangeStepErrorType DoChangeStep(std::int32_t AStepNr, std::int32_t APhaseNr) override;
  TProjectDBFacade_Abstract* GetDBFacade() const override;
  std::string GetDatabaseFilePath() const override { return FDatabaseFilePath; }
  bool GetDisableLegacyStorage() const override { return FDisableLegacyStorage; }
  // The step data loader of the data model's dimension and call type, over the
  // facade on the database route.
  virtual std::unique_ptr<TDataLoader> CreateDataLoader();

private:
  bool DoInitializeProject(std::int32_t AStepOrPhase);
  bool LoadStepData(std::int32_t AStepNr, std::int32_t APhaseNr);
  void NotifyProvidersOfStep(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr);
  void ReleaseOwned() noexcept;

  TOpenMode FOpenMode = TOpenMode::smStandalone;
  TNodeSelectionMode FNodeSelectionMode = TNodeSelectionMode::nsmPostCalc;
  bool FDisableLegacyStorage = false;
  bool FLockUpdateOnChangeStep = false;
  std::string FDatabaseFilePath;
  std::string FTessikMeshAndResultsFile;
  std::unique_ptr<TProjectDBFacade> FDBFacade;
  std::unique_ptr<TUniqueIDRegister> FUIDRegister;
  std::unique_ptr<TQvxObjectManager> FObjectManager;
  TProjectInterpreter FInterpreter;
  std::unique_ptr<IVistarViewList> FViewList;
  std::unique_ptr<IVistarDatabaseProviderHooks> FProviderHooks;
  std::recursive_mutex FMonitor;
  bool FRegistered = false;
};

}  // namespace qvx
