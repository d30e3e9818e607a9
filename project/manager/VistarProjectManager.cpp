#include "project/manager/VistarProjectManager.h"

#include <map>

#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "core/UniqueID.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "objects/QvxObjectManager.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/ResultDataWithoutContourType.h"
#include "model/datamodel/ResultGroups.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/ProjectFiler.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/QvxPlotFrame.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarStepChoice.h"

namespace qvx {

namespace {

// The open project managers by the object manager of their objects. Curves
// open project managers of other projects in tasks: the register is guarded.
std::mutex& RegisterLock() {
  static std::mutex lock;
  return lock;
}
std::map<const TQvxObjectManager*, TVistarProjectManager*>& Register() {
  static std::map<const TQvxObjectManager*, TVistarProjectManager*> managers;
  return managers;
}

std::string JoinPath(const std::string& AFolder, const std::string& AName) {
  if (AFolder.empty()) return AName;
  return AFolder.back() == '/' ? AFolder + AName : AFolder + "/" + AName;
}

constexpr const char* HomeDatabaseFileName = "data.db";

}  // namespace

TVistarProjectManager::TVistarProjectManager(TObject* AOwner, const std::string& ASavedByUserName,
                                             const std::string& AProjectFileName, TCallType ACallType,
                                             TOpenMode AOpenMode, TNodeSelectionMode ANodeSelectionMode)
    : TProjectManager(AOwner, ASavedByUserName, AProjectFileName, ACallType) {
  try {
    FDBFacade = std::make_unique<TProjectDBFacade>();
    FOpenMode = AOpenMode;
    FNodeSelectionMode =
        ANodeSelectionMode == TNodeSelectionMode::nsmNone ? TNodeSelectionMode::nsmPostCalc : ANodeSelectionMode;
    FUIDRegister = std::make_unique<TUniqueIDRegister>();
    FObjectManager = std::make_unique<TQvxObjectManager>(FUIDRegister.get());
    FDataModel = std::make_unique<TDataModel>(PhaseList(), FProjectDir->StorageSystemOfUnits(), FObjectManager.get());
    FDataModel->SetCallType(ACallType);
    const bool is3D = FProjectType == ptQuelto3DComplete || FProjectType == ptQuelto3DCompleteOld;
    FDataModel->SetIs3D(is3D);
    FDataModel->GenInfo()->SetProjectType(FProjectType);
    FDisplayResources = CreateVistarDisplayResources(this);
    if (FDisplayResources) {
      FDataModel->SetShowStressForNonPorous(FDisplayResources->StressForNonporous());
      FColorManager = FDisplayResources->ColorManager();
      FRenderSettings = FDisplayResources->RenderSettings();
    }
    FDataModel->CalcInfo()->SetUpdatedMesh(FDataModel->IsMPM() && !FDataModel->IsPreviewMode());
    FDataModel->SetOnPrepareResultData(
        [this](std::span<const TContourType> AContourTypes) { PrepareResultData(AContourTypes); });
    // Each project keeps its own choice; another project opened later (the
    // curves open other projects) does not change how this one loads.
    FDisableLegacyStorage = IsNDMEnabled() && (GetHiddenSetting("DISABLE_LEGACY_STORAGE") || !is3D);
    SetObjectManager(FObjectManager.get());
    OnStepChanged().AddHandler(OnStepChanged().MakeAnonymousHandler(
        [this](TModel* const& AModel, const std::int32_t& AStep, const std::int32_t& APhase) {
          HandleTessikStepChanged(AModel, AStep, APhase);
          PlotsFollowStep();
        }));
    FGlobalPlotAnnotations = CreateVistarPlotAnnotations();
    // The list as no file holds it: closing writes none unless annotations were made.
    try {
      if (FGlobalPlotAnnotations) FPlotAnnotationsAsStored = FGlobalPlotAnnotations->SaveToXML();
    } catch (...) {
      // A list that cannot be written is told when it is saved.
    }
    FViewList = CreateVistarViewList(this);
    FStoredViewList = CreateVistarStoredViewList();
    FPrintSettingsList = CreateVistarPrintSettingsList(this);
    FProviderHooks = CreateVistarDatabaseProviderHooks(this);
    FResultServices = CreateVistarResultServices(this);
    CreateScriptingObjects();
    // The objects that need the loaded project join the interpreter's default objects after loading.
    FInterpreter = MakeProjectInterpreter(FObjectManager.get(), InterpreterObjects());
    {
      std::lock_guard<std::mutex> lock(RegisterLock());
      Register()[FObjectManager.get()] = this;
      FRegistered = true;
    }
  } catch (...) {
    ReleaseOwned();
    throw;
  }
}

TVistarProjectManager::~TVistarProjectManager() {
  // The main window hears that no form of this project is active any more.
  TNotifyEvent activeFormChanged = std::move(FOnActiveFormChanged);
  FOnActiveFormChanged = nullptr;
  FOnUpdateStepsComboBox = nullptr;
  FOnUpdatePlotTypeComboBox = nullptr;
  if (activeFormChanged) {
    try {
      activeFormChanged(nullptr);
    } catch (...) {
      // A destructor raises nothing; the main window keeps what it showed.
    }
  }
  // Call types that show no project of the user's leave the recent-files list alone.
  using enum TCallType;
  const TCallType callType = GetCallType();
  // Nor does a project left at a step that could not be read: the list never offers such a step.
  if (OnUpdateMRUFileList() && callType != cltGeneratedMesh && callType != cltWaterPreview && callType != cltPreview &&
      callType != cltGeneratedMeshUnnamed && UnreadableStepProblem(StepNr()).empty()) {
    try {
      OnUpdateMRUFileList()(this);
    } catch (...) {
      // A destructor raises nothing; the list stays as it was.
    }
  }
  SetOnUpdateMRUFileList(nullptr);
  if (FViewList) FViewList->CloseAllViews();
  // The centre lines are kept in the project's folder.
  if (FCenterLinesManager) {
    try {
      FCenterLinesManager->Persist();
    } catch (...) {
      // A destructor raises nothing; the folder keeps the centre lines saved before.
    }
  }
  SaveStateOnClose();
  if (FProviderHooks) FProviderHooks->HandleProjectDestroyed(this);
  // While the viewer's own parts are still there.
  NotifyClosing();
  ReleaseOwned();
}

void TVistarProjectManager::ReleaseOwned() noexcept {
  if (FRegistered) {
    std::lock_guard<std::mutex> lock(RegisterLock());
    Register().erase(FObjectManager.get());
    FRegistered = false;
  }
  // It follows the view list and names the interpreter's and the object manager's objects: it goes first.
  FCenterLinesManager.reset();
  FViewList.reset();
  FGlobalPlotAnnotations.reset();
  FProviderHooks.reset();
  FStoredViewList.reset();
  FPrintSettingsList.reset();
  // What refers to the data model goes before it, the data model before the
  // object manager of its objects, and that before its identifier register.
  FPhaseResults.reset();
  FAutoCompleter.reset();
  // The interpreter before both histories, all before the objects they name.
  FInterpreter.Release();
  ReleaseScriptingObjects();
  FResultTypeMapper.reset();
  FPlotFrame.reset();
  FCurvesManager.reset();
  FDataLoader.reset();
  FColorManager = nullptr;
  FRenderSettings = nullptr;
  FDisplayResources.reset();
  FResultServices.reset();
  SetObjectManager(nullptr);
  FDataModel.reset();
  FObjectManager.reset();
  FUIDRegister.reset();
  FDBFacade.reset();
}

TProjectDBFacade_Abstract* TVistarProjectManager::GetDBFacade() const { return FDBFacade.get(); }

IVistarCenterLinesManager* TVistarProjectManager::GetCenterLinesManager() {
  if (!FCenterLinesManager) FCenterLinesManager = CreateVistarCenterLinesManager(this);
  return FCenterLinesManager.get();
}

TVistarProjectManager* TVistarProjectManager::GetInstance(TQvxObjectManager* AObjectManager) {
  std::lock_guard<std::mutex> lock(RegisterLock());
  const auto found = Register().find(AObjectManager);
  if (found == Register().end()) throw EListError("Item not found");
  return found->second;
}

// --- Loading ------------------------------------------------------------------------------------

bool TVistarProjectManager::InitializeProject(std::int32_t AStepOrPhase) {
  if (GetHiddenSetting("VISTAR_TESSIK")) return DoInitializeProject(AStepOrPhase);
  bool result = false;
  // The task controller runs it on the calling thread when tasks are forced to one thread,
  // and raises a failure of the worker again here.
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Loading project"), [this, AStepOrPhase, &result] { result = DoInitializeProject(AStepOrPhase); },
      tppNormal);
  return result;
}

void TVistarProjectManager::InitializeProjectDBFacade() {
  // The database is the one the project information names, beside the project
  // file in its data folder, never a file of that name beside the opened file.
  const std::string first = FProjectDir->DatabaseFile();
  std::string path = first;
  if (!FileExistsIgnoringCase(first)) {
    const std::string second = JoinPath(HomeProjectDirectoryName(), HomeDatabaseFileName);
    if (!FileExistsIgnoringCase(second))
      throw ESQLiteDataProvider(
          Format(R"(Failed to open SQLite database (cannot find database at "%s" or "%s"))", {first, second}));
    path = second;
  }
  path = ExistingFileIgnoringCase(path);
  // The viewer only reads the project's database: opening it writes nothing, and
  // a project in a folder the user may not write to opens all the same.
  if (FDBFacade->Connect(path, true) != TDBFacade::dbsConnected) {
    std::string reason = TSQLiteApi::LastErrorMessage();
    // The library's reason begins with the file it names, which the message names already.
    if (reason.starts_with(path + ": ") || reason.starts_with(path + ", ")) reason.erase(0, path.size() + 2);
    throw ESQLiteDataProvider(Format(R"(Failed to open SQLite database (cannot open database at "%s"%s))",
                                     {path, reason.empty() ? std::string() : ": " + reason}));
  }
  FDatabaseFilePath = path;
  // The project information may name a database that is gone while the data
  // folder (or the home folder) holds data.db: the name is the connected file's.
  FDatabaseFileName = ExtractFileNamePart(path);
}

bool TVistarProjectManager::ReadProjectFile() {
  const bool result = TProjectManager::ReadProjectFile();
  if (!result || !FDataModel) return result;
  TGenInfo* info = FDataModel->GenInfo();
  std::string fileName;
  if (TProjectFiler* filer = FProjectDir->ProjectFiler()) {
    std::string folder = StripLongPathPrefix(filer->GetProjectBase());
    fileName = folder + filer->GetProjectName() + AsciiLowerCase(filer->ProjectExtension());
  }
  info->SetFilename(fileName);
  const TProjectData& data = ProjectData();
  info->SetTitle(data.Title);
  info->SetUnitL(data.UnitL);
  info->SetUnitF(data.UnitF);
  info->SetUnitT(data.UnitT);
  info->SetUnitTemp(data.UnitTemp);
  info->SetUnitMass(data.UnitMass);
  info->SetUnitEnergy(data.UnitEnergy);
  info->SetUnitPower(data.UnitPower);
  return result;
}

bool TVistarProjectManager::DoInitializeProject(std::int32_t AStepOrPhase) {
  const bool database = IsNDMEnabled();
  if (database) {
    InitializeProjectDBFacade();
    if (FProviderHooks) FProviderHooks->HandleProjectInitialized(this);
    // With the block files still read, results without a contour type come from them afresh.
    if (!FDisableLegacyStorage) TResultProviderWithoutContourTypeRegistry::RemoveRegisteredProviders();
  }
  if (!ReadProjectFile()) return false;

  const TCallType callType = FDataModel->CallType();
  const std::int32_t intermediatePhase = !database && callType == TCallType::cltPreviewIntermediateResults
                                             ? FProjectDir->PreviewIntermediateResultsPhaseID()
                                             : -1;
  const bool stepAsked = FShowsStepAsked && callType == TCallType::cltCalculationResults;
  const TVistarStepChoice choice =
      ChooseVistarStep(callType, AStepOrPhase, *PhaseList(), database && !stepAsked, intermediatePhase);
  // Setting the call type again re-derives the initial result groups.
  FDataModel->SetCallType(choice.CallType);
  FDataModel->SetPhaseNr(choice.PhaseNr);
  FDataModel->SetStepNr(choice.StepNr);

  if (FProviderHooks) {
    FProviderHooks->HandleProjectInitialized(this);
    FProviderHooks->HandleCurrentStepChanged(nullptr, choice.StepNr, choice.PhaseNr);
  }
  if (GetHiddenSetting("VISTAR_TESSIK")) ReloadTessikMesh(FDataModel->CallType(), choice.PhaseNr);
  if (!LoadStepData(choice.StepNr, choice.PhaseNr)) return false;
  InitializeCurvePoints();
  LoadGlobalPlotAnnotations();
  OnStepChanged().Notify(GetModel(), FDataModel->StepNr(), FDataModel->PhaseNr());
  if (FResultServices) FResultTypeMapper = FResultServices->CreateResultTypeMapper(*FDataModel);
  MarkEntityProxiesStale();
  InitializeCurvePointData();
  CreateProjectInterpreterObjects();
  if (FInterpreter.Interpreter) FInterpreter.Interpreter->SetDefaultObjects(InterpreterObjects());
  if (FResultServices) FResultServices->ClearInvolvementRecord();
  return true;
}

bool TVistarProjectManager::LoadStepData(std::int32_t AStepNr, std::int32_t APhaseNr) {
  FDataLoader = CreateDataLoader();
  const bool result = FDataLoader->Load(AStepNr, APhaseNr);
  if (result) CreatePlotFrame();
  else ShowInfoMessage(FDataLoader->LoadProblems(), TranslateText("Data model status"));
  return result;
}

std::unique_ptr<TDataLoader> TVistarProjectManager::CreateDataLoader() {
  if (IsNDMEnabled())
    return TDataLoader::GetDataLoaderNDM(FDataModel.get(), FProjectDir.get(), FDBFacade.get(), FDisableLegacyStorage);
  return TDataLoader::GetDataLoader(FDataModel.get(), FProjectDir.get());
}

// --- Step change --------------------------------------------------------------------------------

void TVistarProjectManager::NotifyProvidersOfStep(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr) {
  if (FProviderHooks) FProviderHooks->HandleCurrentStepChanged(AModel, AStepNr, APhaseNr);
}

TChangeStepErrorType TVistarProjectManager::DoChangeStep(std::int32_t AStepNr, std::int32_t APhaseNr) {
  // A task inside PrepareResultData finishes before the data model moves. The monitor is let go once the data
  // has moved: the step's followers (views, tables, curves) may wait for tasks of their own that take it.
  std::unique_lock<std::recursive_mutex> monitor(FMonitor);
  if (!FDataModel || AStepNr == FDataModel->StepNr()) return ceNone;
  if (IsPhaseListModified()) return ceProjectModified;
  if (!FDataLoader) return ceDataModelError;
  FDataModel->SetPhaseNr(APhaseNr);
  TModel* model = GetModel();
  if (!FLockUpdateOnChangeStep) {
    try {
      return ChangeStepFully(model, AStepNr, APhaseNr, monitor);
    } catch (const std::exception& e) {
      // The database's results changed under the loaded phases.
      if (FResultServices && FResultServices->IsProjectModifiedOnDisk(e)) return ceProjectModified;
      throw;
    }
  }
  // Light: reload and notify; nothing is shown and no view is touched until the lock is switched off.
  NotifyProvidersOfStep(model, AStepNr, APhaseNr);
  OnBeforeStepChange().Notify(model, AStepNr, APhaseNr);
  FReloadedWhileLocked = true;
  if (!FDataLoader->Reload(AStepNr, APhaseNr)) return ceDataModelError;
  NotifyProvidersOfStep(model, FDataModel->StepNr(), FDataModel->PhaseNr());
  monitor.unlock();
  OnStepChanged().Notify(model, FDataModel->StepNr(), FDataModel->PhaseNr());
  MarkEntityProxiesStale();
  return ceNone;
}

void TVistarProjectManager::LockUpdateOnChangeStep(bool AValue) {
  FLockUpdateOnChangeStep = AValue;
  if (AValue || !FReloadedWhileLocked) return;
  FReloadedWhileLocked = false;
  if (!FDataModel) return;
  // What a full step change does after its reload, on the step the light changes left loaded (each of them
  // has marked the entity proxies stale and told the step's followers already).
  CreatePlotFrame();
  if (TSelectionManager* selection = SelectionManager()) selection->RemoveAllElements();
  RebuildViews();
}

void TVistarProjectManager::RebuildViews() {
  if (FViewList) FViewList->ReinitializeViews();
  if (OnUpdate()) OnUpdate()(this);
}

TChangeStepErrorType TVistarProjectManager::ChangeStepFully(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr,
                                                            std::unique_lock<std::recursive_mutex>& AMonitor) {
  NotifyProvidersOfStep(AModel, AStepNr, APhaseNr);
  OnBeforeStepChange().Notify(AModel, AStepNr, APhaseNr);
  if (!FDataLoader->Reload(AStepNr, APhaseNr)) {
    AMonitor.unlock();
    if (LoadFailuresShown()) ShowInfoMessage(FDataLoader->LoadProblems(), TranslateText("Data model status"));
    return ceDataModelError;
  }
  CreatePlotFrame();
  NotifyProvidersOfStep(AModel, FDataModel->StepNr(), FDataModel->PhaseNr());
  AMonitor.unlock();
  // Elements picked on the step before may not exist on this one.
  if (TSelectionManager* selection = SelectionManager()) selection->RemoveAllElements();
  OnStepChanged().Notify(AModel, FDataModel->StepNr(), FDataModel->PhaseNr());
  MarkEntityProxiesStale();
  RebuildViews();
  return ceNone;
}

// --- Result groups ------------------------------------------------------------------------------

TResultGroupSet TVistarProjectManager::GetResultsGroupsToLoad(std::span<const TContourType> AContourTypes) const {
  const TResultGroupSet needed = ContourTypesToResultGroups(AContourTypes);
  return needed - FDataModel->LoadedResultGroups();
}

void TVistarProjectManager::PrepareResultData(std::span<const TContourType> AContourTypes) {
  std::lock_guard<std::recursive_mutex> monitor(FMonitor);
  const TResultGroupSet toLoad = GetResultsGroupsToLoad(AContourTypes);
  FDataModel->SetLoadedResultGroups(FDataModel->LoadedResultGroups() | ContourTypesToResultGroups(AContourTypes));
  if (toLoad.Empty() || !FDataLoader) return;
  if (!FDataLoader->LoadResultGroups(toLoad))
    ShowInfoMessage(FDataLoader->LoadProblems(), TranslateText("Data model status"));
}

// --- The main window's callbacks ----------------------------------------------------------------

void TVistarProjectManager::DoSetOnUpdate(TProjectManagerNotifyEvent AHandler) {
  TProjectManager::DoSetOnUpdate(std::move(AHandler));
  if (FViewList) FViewList->SetOnUpdate(OnUpdate());
}

void TVistarProjectManager::SetOnUpdateStepsComboBox(TNotifyEvent AHandler) {
  FOnUpdateStepsComboBox = std::move(AHandler);
  if (FViewList) FViewList->SetOnUpdateStepsComboBox(FOnUpdateStepsComboBox);
}

void TVistarProjectManager::SetOnUpdatePlotTypeComboBox(TNotifyEvent AHandler) {
  FOnUpdatePlotTypeComboBox = std::move(AHandler);
  if (FViewList) FViewList->SetOnUpdatePlotTypeComboBox(FOnUpdatePlotTypeComboBox);
}

void TVistarProjectManager::SetOnActiveFormChanged(TNotifyEvent AHandler) {
  FOnActiveFormChanged = std::move(AHandler);
  if (FViewList) FViewList->SetOnActiveFormChanged(FOnActiveFormChanged);
}

// --- Interpreter, completion and curve selection ----------------------------------------------

IVistarAutoCompleter* TVistarProjectManager::GetAutoCompleter() {
  if (!FAutoCompleter) FAutoCompleter = CreateVistarAutoCompleter(Interpreter());
  return FAutoCompleter.get();
}

bool TVistarProjectManager::GetIsInterpreterBusy() const {
  return FInterpreter.Interpreter && FInterpreter.Interpreter->IsInterpreting();
}

std::vector<TStressPoint*> TVistarProjectManager::GetSelectedStressPoints() const {
  std::vector<TStressPoint*> result;
  const TSelectionManager* selection = SelectionManager();
  if (!selection) return result;
  const auto take = [&result](const TNodeStressPointList* APoints) {
    if (!APoints) return;
    for (const TNodeStressPoint* point : APoints->ToArray())
      if (point->IsStressPoint()) result.push_back(point->StressPoint());
  };
  if (GetCallType() == TCallType::cltMeshPointSelection) take(selection->CurvePointsPreCalc());
  if (FCurvesManager && FCurvesManager->NodeSelection()) take(selection->CurvePointsPostCalc());
  return result;
}

void TVistarProjectManager::SwitchToCurveSelectMode() {
  if (GetCallType() == TCallType::cltMeshPointSelection) return;
  if (auto* mainWindow = dynamic_cast<IVistarMainWindow*>(OwnerApplication())) mainWindow->SwitchToCurveSelectMode();
}

// --- Names --------------------------------------------------------------------------------------

std::string TVistarProjectManager::GetNameOfPhase(std::int32_t APhaseNr) const {
  if (PhaseList()->Count() == 0 || GetCallType() == TCallType::cltGeneratedMesh) return {};
  const TPhaseData* phase = PhaseList()->GetPhaseData(APhaseNr);
  if (!phase) return {};
  return phase->Name();
}

}  // namespace qvx
