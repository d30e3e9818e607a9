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
// a step change rewrite the data model under it; a step change lets the monitor go
// once the data has moved, before its views and followers run (they may wait for
// such tasks). The register of open project
// managers is guarded, since curves open project managers in tasks.
//
// Around the loaded project it keeps the objects the command language, the
// curve windows and the views reach: helper objects, the plots (one per view),
// the phase and step stages, proxies of the model's entities, the curve points
// and the plastic-point types; they are the default objects of the project's
// interpreter. Beside the project files it keeps the global plot annotations,
// the curve points chosen before the calculation and, through the curves
// manager, the curve-point selection (see VistarProjectManagerScripting.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/QvxInterpreter_Virtual.h"
#include "project/manager/ProjectManager.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectServices.h"
#include "project/manager/VistarScriptingServices.h"

namespace qvx {

class TCalculationPhase;
class TCalculationStep;
class TEntityNodesProxy;
class TEntityProxy;
class TEntitySoilElementsProxy;
class TEntityStressPointsProxy;
class TObserver;
class TPhaseData;
class TProjectDBFacade;
class TProjectHelper;
class TStressPoint;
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
  // While on, a step of calculated results asked of InitializeProject is the step shown on the database route too
  // (where it is otherwise the last step of its phase): an open that looks for a step that can be read shows it.
  void SetShowsStepAsked(bool AValue) { FShowsStepAsked = AValue; }
  // Connects the facade to the project's database (ESQLiteDataProvider on failure).
  void InitializeProjectDBFacade();
  // The base's reading, then the general information of the data model.
  bool ReadProjectFile() override;

  // Light step changes (reload and notify only) while on. Switched off after a light change reloaded the
  // results, the views are rebuilt on the step then loaded, as a full step change does: they held the
  // objects of the results loaded before the first light change.
  void LockUpdateOnChangeStep(bool AValue);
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
  // The main window's callbacks; each setter also hands the view list its copy
  // (as does the base's SetOnUpdate). On close OnActiveFormChanged hears of no
  // project (a null sender).
  const TNotifyEvent& OnUpdateStepsComboBox() const { return FOnUpdateStepsComboBox; }
  void SetOnUpdateStepsComboBox(TNotifyEvent AHandler);
  const TNotifyEvent& OnUpdatePlotTypeComboBox() const { return FOnUpdatePlotTypeComboBox; }
  void SetOnUpdatePlotTypeComboBox(TNotifyEvent AHandler);
  const TNotifyEvent& OnActiveFormChanged() const { return FOnActiveFormChanged; }
  void SetOnActiveFormChanged(TNotifyEvent AHandler);
  IVistarPrintSettingsList* PrintSettingsList() const { return FPrintSettingsList.get(); }
  // Made once the first step is loaded; null before, or without the results subsystem.
  IVistarResultTypeMapper* ResultTypeMapper() const { return FResultTypeMapper.get(); }
  // The command line's completion over this project's interpreter, made on
  // first request and kept; null while no completion is installed.
  IVistarAutoCompleter* GetAutoCompleter();
  // The project's centre-lines manager, made by the installed factory on the first request; null without one.
  IVistarCenterLinesManager* GetCenterLinesManager();
  // The manager when made, without making it.
  IVistarCenterLinesManager* CenterLinesManager() const { return FCenterLinesManager.get(); }
  // Whether the project's interpreter is running a command; false without one.
  bool GetIsInterpreterBusy() const;
  // The stress points among the selection's points chosen before the
  // calculation (call type 2 only), then among those chosen after it while the
  // curves manager selects nodes and stress points; nodes and material points
  // are left out. The points belong to the model.
  std::vector<TStressPoint*> GetSelectedStressPoints() const;
  // Asks the main window that owns the project to switch to curve selection,
  // unless the project selects its curve points before the calculation (call
  // type 2). A project without a main window (the curves' own) asks nobody.
  void SwitchToCurveSelectMode();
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

  // --- Scripting objects, plots and stored state -----------------------------------------------

  // The view list tells of visualization data it adds and removes: a plot's
  // visualization data gets its plot (following the phase stage of the data
  // model's phase; "Structure type ambiguous." when its structure types stand
  // for different types, and no plot), and loses it again. Other view data
  // (charts, tables) get none.
  void AddPlotFromVisualizationData(TObject* AVisualizationData);
  // Every plot reads the step the project shows (after each step change).
  void PlotsFollowStep();
  void RemovePlotFromVisualizationData(TObject* AVisualizationData);
  // The plot of the visualization data; null when none.
  TObservablePlot_Virtual* GetPlotFromVisualizationData(const TObject* AVisualizationData) const;
  // After a visualization window was added: the last plot and the window follow
  // each other's contour type and plot type.
  void AddPlotFormSynchronization(const TPlotFormSynchronization& ASynchronization);
  // A text command (the main window's "ACTIVEPROJECT." commands without the
  // prefix): "ADDMODELVIEW", "ADDFORCESVIEW", "ADDSTRUCTURESVIEW" and
  // "ADDCROSSSECTIONVIEW <definition>" (the first word in any case; the
  // definition in double quotes when it holds blanks) add a view and answer the
  // empty text; any other command answers "Unknown Command".
  std::string HandleCommand(const std::string& ACommand);
  // The commands HandleCommand answers, as it spells them.
  static const std::vector<std::string>& CommandNames();
  // With the points chosen before the calculation changed: writes them to the
  // project's CPS file (deleting it when none is left) unless legacy storage is
  // off, then to the project database on the database route. Failures are shown.
  void SaveCurvePointsPreCalc();
  // Reads the project's stored views.
  void LoadStoredViews();

  // The stage of the phase, made on first request (null for a phase with
  // neither results nor preview data).
  TCalculationPhase* GetCalculationPhase(TPhaseData* APhaseData);
  // The first step stage of the step; null when none.
  TCalculationStep* GetCalculationStep(std::int32_t AStepNr) const;
  // The first phase stage of the phase; null when none.
  TCalculationPhase* FindPhaseStage(std::int32_t APhaseNr) const;

  // The objects of the command language, in the order they were added.
  std::vector<TQvxObject*> InterpreterObjects() const;
  TProjectHelper* ProjectHelper() const { return FProjectHelper; }
  TQvxObservableObjectList* Plots() const { return FPlots; }
  // "Phases" and "Steps"; null before loading.
  TQvxObservableObjectList* Phases() const { return FPhases; }
  TQvxObservableObjectList* Steps() const { return FSteps; }
  TCurvePoints_Virtual* CurvePoints() const { return FCurvePoints; }
  TCurvesManager_Virtual* CurvesManager() const { return FCurvesManager.get(); }
  IVistarPlotAnnotations* GlobalPlotAnnotations() const { return FGlobalPlotAnnotations.get(); }
  IVistarStoredViewList* StoredViewList() const { return FStoredViewList.get(); }
  // The proxies of the model's entities, and of its nodes, stress points and
  // soil elements. Neither they nor the entity model they stand for are made
  // while a project or a step loads: the first of these calls after a load
  // makes them, for the step shown (callers of several threads get the same
  // ones, made once). Empty before a project is loaded.
  std::vector<TEntityProxy*> GetEntityProxies();
  TEntityNodesProxy* EntityNodesProxy();
  TEntityStressPointsProxy* EntityStressPointsProxy();
  TEntitySoilElementsProxy* EntitySoilElementsProxy();
  // The points chosen before the calculation changed since loading.
  bool SaveHISAndSISNodes() const { return FSaveHISAndSISNodes; }
  bool IncludeVistarCurvePoints() const { return FIncludeVistarCurvePoints; }
  void SetIncludeVistarCurvePoints(bool AValue) { FIncludeVistarCurvePoints = AValue; }

protected:
  TChangeStepErrorType DoChangeStep(std::int32_t AStepNr, std::int32_t APhaseNr) override;
  void DoSetOnUpdate(TProjectManagerNotifyEvent AHandler) override;
  TProjectDBFacade_Abstract* GetDBFacade() const override;
  std::string GetDatabaseFilePath() const override { return FDatabaseFilePath; }
  bool GetDisableLegacyStorage() const override { return FDisableLegacyStorage; }
  // The step data loader of the data model's dimension and call type, over the
  // facade on the database route.
  virtual std::unique_ptr<TDataLoader> CreateDataLoader();

private:
  bool DoInitializeProject(std::int32_t AStepOrPhase);
  bool LoadStepData(std::int32_t AStepNr, std::int32_t APhaseNr);
  // The open views rebuilt on the loaded step and the main window told.
  void RebuildViews();
  // Moves the data under the monitor of DoChangeStep, then lets it go before the views follow.
  TChangeStepErrorType ChangeStepFully(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr,
                                       std::unique_lock<std::recursive_mutex>& AMonitor);
  void NotifyProvidersOfStep(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr);
  void ReleaseOwned() noexcept;

  // Scripting objects, plots and stored state (VistarProjectManagerScripting.cpp).
  struct TPhaseStage;
  void CreateScriptingObjects();
  void CreateProjectInterpreterObjects();
  TQvxObject* AddInterpreterObject(QvxPtr<TQvxObject> AObject);
  TPhaseStage CreatePhaseStage(TPhaseData* APhaseData);
  TCalculationPhase* AddPhaseStage(TPhaseStage&& AStage);
  void UpdateStageIndexes() const;
  void EnsureEntityProxies();
  void RebuildEntityProxies();
  // The proxies of the step before are freed; the next call for them makes them again.
  void MarkEntityProxiesStale();
  void ReleaseEntityProxies() noexcept;
  void InitializeCurvePoints();
  void HandleCurvePointSelectionChanged();
  void InitializeCurvePointData();
  void MarkCurvePointsPreCalcChanged() { FSaveHISAndSISNodes = true; }
  void LoadGlobalPlotAnnotations();
  void SaveGlobalPlotAnnotations();
  void SaveCurvePointsToCPSFile();
  void WriteCurvePointsToDatabase();
  // On close: annotations, stored views and the curve-point selection (never raises).
  void SaveStateOnClose() noexcept;
  void ReleaseScriptingObjects() noexcept;

  TOpenMode FOpenMode = TOpenMode::smStandalone;
  TNodeSelectionMode FNodeSelectionMode = TNodeSelectionMode::nsmPostCalc;
  bool FDisableLegacyStorage = false;
  bool FLockUpdateOnChangeStep = false;
  // A light step change reloaded the results since the lock was switched on.
  bool FReloadedWhileLocked = false;
  bool FShowsStepAsked = false;
  TNotifyEvent FOnUpdateStepsComboBox;
  TNotifyEvent FOnUpdatePlotTypeComboBox;
  TNotifyEvent FOnActiveFormChanged;
  std::string FDatabaseFilePath;
  std::string FTessikMeshAndResultsFile;
  std::unique_ptr<TProjectDBFacade> FDBFacade;
  std::unique_ptr<TUniqueIDRegister> FUIDRegister;
  std::unique_ptr<TQvxObjectManager> FObjectManager;
  TProjectInterpreter FInterpreter;
  std::unique_ptr<IVistarViewList> FViewList;
  std::unique_ptr<IVistarCenterLinesManager> FCenterLinesManager;
  std::unique_ptr<IVistarDatabaseProviderHooks> FProviderHooks;
  std::unique_ptr<IVistarResultServices> FResultServices;
  std::unique_ptr<IVistarResultTypeMapper> FResultTypeMapper;
  // Owns the colour manager and render settings the base points to.
  std::unique_ptr<IVistarDisplayResources> FDisplayResources;
  std::unique_ptr<IVistarPrintSettingsList> FPrintSettingsList;
  std::unique_ptr<IVistarAutoCompleter> FAutoCompleter;
  std::recursive_mutex FMonitor;
  bool FRegistered = false;

  // Scripting objects, plots and stored state.
  std::vector<QvxPtr<TQvxObject>> FInterpreterObjects;
  TProjectHelper* FProjectHelper = nullptr;
  TQvxObject* FDataDumpHelper = nullptr;
  TQvxObservableObjectList* FPlots = nullptr;
  TQvxObservableObjectList* FPhases = nullptr;
  TQvxObservableObjectList* FSteps = nullptr;
  // The stages by number (the first of "Phases" and of "Steps" per number):
  // kept up to date by the manager's own additions, made again after any
  // other change of either list.
  mutable std::unordered_map<std::int32_t, TCalculationPhase*> FPhaseIndex;
  mutable std::unordered_map<std::int32_t, TCalculationStep*> FStepIndex;
  mutable bool FStageIndexStale = true;
  bool FAddingStages = false;
  std::unique_ptr<TObserver> FStagesObserver;
  std::vector<QvxPtr<TEntityProxy>> FEntityProxies;
  QvxPtr<TEntityNodesProxy> FEntityNodesProxy;
  QvxPtr<TEntityStressPointsProxy> FEntityStressPointsProxy;
  QvxPtr<TEntitySoilElementsProxy> FEntitySoilElementsProxy;
  // Guards the proxies and FEntityProxiesStale (set by a load, cleared when they are made).
  std::mutex FEntityProxiesLock;
  bool FEntityProxiesStale = false;
  // The curve points; owned here until they join the objects of the command language.
  TCurvePoints_Virtual* FCurvePoints = nullptr;
  QvxPtr<TCurvePoints_Virtual> FCurvePointsOwned;
  std::unique_ptr<TCurvesManager_Virtual> FCurvesManager;
  std::unique_ptr<IVistarPlotAnnotations> FGlobalPlotAnnotations;
  // The annotations as the annotation file holds them (as read, or none): the
  // file is written on close only when the user changed them since.
  std::string FPlotAnnotationsAsStored;
  std::unique_ptr<IVistarStoredViewList> FStoredViewList;
  bool FSaveHISAndSISNodes = false;
  // A curve point was added, removed or renamed since the project was read.
  bool FCurvePointSelectionChanged = false;
  // The points chosen after the calculation when the user was last told that a database which cannot be written
  // keeps no record of them.
  std::int32_t FUnstoredPostCalcPointsTold = 0;
  bool FIncludeVistarCurvePoints = true;
};

// A main-window command "ACTIVEPROJECT.<command>" (the prefix in any case):
// true, with AResult the active project's answer to <command> (empty without
// an active project). False, touching nothing, for any other command.
bool RouteActiveProjectCommand(const std::string& ACommand, TVistarProjectManager* AActiveProject,
                               std::string& AResult);

}  // namespace qvx
