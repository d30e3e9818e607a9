#include "project/manager/ProjectManager.h"

#include <errno.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>

#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/QvxTasks.h"
#include "core/ShellTools.h"
#include "core/Translate.h"
#include "core/VersionInfo.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "platform/os/ProcessInfo.h"
#include "objects/QvxBaseClasses.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MshGeometry.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/IntrinsicFromProperty.h"
#include "loaders/resultfiles/CompatibilityChecker.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseLoaderFromLog.h"
#include "project/manager/ProjectLoader.h"
#include "project/manager/ProjectLoaderDispencer.h"
#include "project/manager/QvxPlotFrame.h"
#include "project/manager/SelectionManager.h"

namespace qvx {

namespace project_manager {

// The largest value a part of the program version may have.
constexpr std::int32_t MaxVersionPart = 65535;
// Draws of a temporary folder number before giving up (1001 names exist).
constexpr int MaxTempFolderAttempts = 100000;

// The project managers alive, with the object managers their derived classes
// named: the unit-query functions pass on context objects of another open project.
struct TOpenProjects {
  std::mutex Lock;
  std::vector<const TProjectManager*> Managers;
  std::vector<TQvxObjectManager*> ObjectManagers;  // parallel to Managers
};

TOpenProjects& OpenProjects() {
  static TOpenProjects projects;
  return projects;
}

void AddOpenProject(const TProjectManager* AManager) {
  TOpenProjects& projects = OpenProjects();
  std::lock_guard<std::mutex> lock(projects.Lock);
  projects.Managers.push_back(AManager);
  projects.ObjectManagers.push_back(nullptr);
}

void RemoveOpenProject(const TProjectManager* AManager) noexcept {
  TOpenProjects& projects = OpenProjects();
  std::lock_guard<std::mutex> lock(projects.Lock);
  for (std::size_t i = 0; i < projects.Managers.size(); ++i)
    if (projects.Managers[i] == AManager) {
      projects.Managers.erase(projects.Managers.begin() + static_cast<std::ptrdiff_t>(i));
      projects.ObjectManagers.erase(projects.ObjectManagers.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void SetOpenProjectObjectManager(const TProjectManager* AManager, TQvxObjectManager* AObjectManager) {
  TOpenProjects& projects = OpenProjects();
  std::lock_guard<std::mutex> lock(projects.Lock);
  for (std::size_t i = 0; i < projects.Managers.size(); ++i)
    if (projects.Managers[i] == AManager) projects.ObjectManagers[i] = AObjectManager;
}

// Whether another open project than AManager holds the object manager.
bool BelongsToOtherProject(const TProjectManager* AManager, const TQvxObjectManager* AObjectManager) {
  TOpenProjects& projects = OpenProjects();
  std::lock_guard<std::mutex> lock(projects.Lock);
  for (std::size_t i = 0; i < projects.Managers.size(); ++i)
    if (projects.Managers[i] != AManager && projects.ObjectManagers[i] == AObjectManager) return true;
  return false;
}

std::uint16_t VersionPart(std::int32_t AValue) {
  if (AValue < 0 || AValue > MaxVersionPart) throw ERangeError("Range check error");
  return static_cast<std::uint16_t>(AValue);
}

std::string WithoutTrailingDelimiter(std::string APath) {
  while (APath.size() > 1 && APath.back() == '/') APath.pop_back();
  return APath;
}

std::string WithTrailingDelimiter(const std::string& APath) {
  return APath.empty() || APath.back() == '/' ? APath : APath + "/";
}

// The file name without folder and extension.
std::string BaseName(const std::string& AFileName) {
  const std::string name = ExtractFileNamePart(AFileName);
  return ChangeFileExtPart(name, "");
}

// A new folder <temp>QueltoVistarTemp-<n>, n drawn from 0 to 1000 until a name
// is free; the folder is made at once (only for the user), so no other process
// can take the name between the test and the making.
std::string MakeIntermediateResultsFolder() {
  const std::string temp = GetTempDirectory();
  std::random_device device;
  std::uniform_int_distribution<std::int32_t> draw(0, TProjectManager::TempFolderMaxNumber);
  for (int attempt = 0; attempt < MaxTempFolderAttempts; ++attempt) {
    const std::string folder = temp + Format(TProjectManager::TempFolderFormat, {draw(device)});
    if (::mkdir(folder.c_str(), 0700) == 0) return WithTrailingDelimiter(folder);
    if (errno != EEXIST) throw EInOutError(Format("Could not create the temporary folder %s", {folder}));
  }
  throw EInOutError(Format("Could not create a temporary folder in %s", {temp}));
}

}  // namespace project_manager

using namespace project_manager;

// --- Creation and destruction -------------------------------------------------------------

TProjectManager::TPublisherRegistration::TPublisherRegistration(TObject* AObject) : FObject(AObject) {
  TMulticastEventManager::Register(FObject);
}

void TProjectManager::TPublisherRegistration::Unregister() noexcept {
  if (!FObject) return;
  try {
    TMulticastEventManager::Unregister(FObject);
  } catch (...) {
    // Unregistered already: nothing more to undo.
  }
  FObject = nullptr;
}

TProjectManager::TProjectManager(TObject* AOwnerApplication, const std::string& AUserName,
                                 const std::string& AProjectFileName, TCallType ACallType)
    : FNDMEnabled(GetHiddenSetting("ENABLE_NDM")) {
  // 1. The publisher is registered by FPublisher; the events publish as this object.
  FOnStepChanged = std::make_unique<TStepChangeEvent>(this);
  FOnBeforeStepChange = std::make_unique<TStepChangeEvent>(this);
  // 2.
  FOwnerApplication = AOwnerApplication;
  // 3. The running program's version.
  const TVersionInfo version = VersionInfoOfApplication();
  FMajor = VersionPart(version.Major);
  FMinor = VersionPart(version.Minor);
  FRelease = VersionPart(version.UpdatePack);
  FBuild = VersionPart(version.Build);
  // 4.
  FCallType = ACallType;
  FSavedByUserName = AUserName;
  // 5, 6. Kind and variant from the folder of the opened file, else from its extension.
  const std::string projectFileName = StripLongPathPrefix(AProjectFileName);
  FProjectTempDirectoryName = ExtractFolderPart(projectFileName);
  FProjectType = TProjectDir::DetermineProjectTypeFromDirectory(FProjectTempDirectoryName);
  FIsMPM = TProjectDir::DetermineIsProjectMPMFromDirectory(FProjectTempDirectoryName) ||
           TProjectDir::DetermineIsProjectMPMFromFileExtension(ExtractFileExtPart(projectFileName));
  // 7.
  if (FProjectType == ptUndefined) FProjectType = TProjectDir(projectFileName, "", omNormal).ProjectType();
  // 8.
  const bool projectFileExists = FileExistsIgnoringCase(ChangeFileExtPart(projectFileName, ProjectFileExtension()));
  FProjectMode = projectFileExists && !GetHiddenSetting("HIDE_BETA_DETAILS") ? pmBeta : pmFull;
  // 9.
  FProjectFileName = BaseName(projectFileName) + ProjectFileExtension();
  // 10. A preview of intermediate results works on a copy in a temporary folder of its own.
  if (FCallType == TCallType::cltPreviewIntermediateResults) {
    const std::string tempFolder = MakeIntermediateResultsFolder();
    try {
      FProjectDir = std::make_unique<TProjectDir>(CompleteProjectFileName(), tempFolder, omSyncToTemp);
    } catch (...) {
      std::error_code ignored;
      std::filesystem::remove_all(tempFolder, ignored);
      throw;
    }
  } else {
    FProjectDir = std::make_unique<TProjectDir>(CompleteProjectFileName(), "", omNormal);
  }
  // 11.
  if (IsNDMEnabled()) CheckDatabaseFile();
  // 12.
  FHomeProjectName = ExtractFileNamePart(StripLongPathPrefix(FProjectDir->HomeProject()));
  if (FHomeProjectName.empty() || FHomeProjectName == "*") {
    FHomeProjectName = TranslateText("<New project>");
    FHasBeenSaved = false;
  } else {
    FHasBeenSaved = true;
  }
  // 13.
  FHomeProjectDirectoryName = StripLongPathPrefix(FProjectDir->HomeProjectDir());
  if (FHomeProjectDirectoryName.empty()) FHomeProjectDirectoryName = StripLongPathPrefix(FProjectTempDirectoryName);
  // 14.
  FCurrentProjectDescription = FHomeProjectName;
  FDefaultProjectDescription = FHomeProjectName;
  FProjectName = FHomeProjectName;
  // 15.
  FPhaseList = std::make_unique<TPhaseDataList>();
  // 16.
  RegisterUnitQueryFunctions();
}

void TProjectManager::NotifyClosing() noexcept {
  TProjectManagerNotifyEvent handler = std::move(FOnUpdate);
  FOnUpdate = nullptr;
  if (!handler) return;
  try {
    handler(this);
  } catch (...) {
    // A closing project raises nothing; the handler's failure changes nothing here.
  }
}

TProjectManager::~TProjectManager() {
  // 1. No unit query reaches this project from now on.
  FStorageSystemOfUnitsForIP_Query.Remove();
  FSystemOfUnitsAsDefault_Query.Remove();
  RemoveOpenProject(this);
  // What the derived class left: the objects over the phase list and data model go first.
  FPhaseResults.reset();
  FPlotFrame.reset();
  FDataLoader.reset();
  // 2.
  {
    std::lock_guard<std::mutex> lock(FStepTimesLock);
    FStepTimes.clear();
    FUnreadableSteps.clear();
  }
  FCachedStepList.reset();
  // 3. (Done already when a derived class told it before freeing its own parts.)
  NotifyClosing();
  // 4.
  FOwnerApplication = nullptr;
  FOnUpdateMRUFileList = nullptr;
  // 5. The entity model and the selection refer to the data model: they go before it.
  FProjectDir.reset();
  FModel.reset();
  FOnBeforeStepChange.reset();
  FOnStepChanged.reset();
  FSelectionManager.reset();
  FDataModel.reset();
  FPhaseList.reset();
  // 6.
  FPublisher.Unregister();
}

void TProjectManager::CheckDatabaseFile() {
  const std::string databaseFile = FProjectDir->DatabaseFile();
  if (!FileExistsIgnoringCase(databaseFile))
    throw Exception(Format("Could not find the database file for project: %s! (%s does not exist)",
                           {FProjectDir->Project(), databaseFile}));
  FDatabaseFileName = ExtractFileNamePart(databaseFile);
}

void TProjectManager::RegisterUnitQueryFunctions() {
  AddOpenProject(this);
  using TPriority = TSystemOfUnitsQueryFunctionRegistration::TPriority;
  FStorageSystemOfUnitsForIP_Query = TSystemOfUnitsQueryFunctionRegistration(
      [this](TObject* AContext) { return StorageUnitsFor(AContext); }, TPriority::Highest);
  FSystemOfUnitsAsDefault_Query = TSystemOfUnitsQueryFunctionRegistration(
      [this](TObject* AContext) { return DefaultUnitsFor(AContext); }, TPriority::Lowest);
}

void TProjectManager::SetObjectManager(TQvxObjectManager* AObjectManager) {
  FObjectManager.store(AObjectManager);
  SetOpenProjectObjectManager(this, AObjectManager);
}

bool TProjectManager::AnswersFor(TObject* APresentationContext) const {
  const auto* object = dynamic_cast<const TQvxObject*>(APresentationContext);
  const TQvxObjectManager* manager = object ? object->ObjectManager() : nullptr;
  if (!manager || manager == FObjectManager.load()) return true;
  return !BelongsToOtherProject(this, manager);
}

TSystemOfUnits* TProjectManager::StorageUnitsFor(TObject* APresentationContext) const {
  if (!dynamic_cast<const TStorageFlagIPDoubleFromProperty*>(APresentationContext)) return nullptr;
  if (!FDataModel || !AnswersFor(APresentationContext)) return nullptr;
  return FDataModel->GenInfo()->StorageSystemOfUnits();
}

TSystemOfUnits* TProjectManager::DefaultUnitsFor(TObject* APresentationContext) const {
  if (!FDataModel || !AnswersFor(APresentationContext)) return nullptr;
  return FDataModel->GenInfo()->PresentationSystemOfUnits();
}

// --- Reading the project -------------------------------------------------------------------

std::unique_ptr<TProjectLoader_Abstract> TProjectManager::CreateProjectLoader() const {
  return TProjectLoaderDispencer::CreateProjectLoader(FProjectDir.get(), GetDBFacade(), IsNDMEnabled());
}

bool TProjectManager::ReadProjectFile() {
  const std::unique_ptr<TProjectLoader_Abstract> loader = CreateProjectLoader();
  if (!loader) {
    ShowErrorMessage(TranslateText("Unable to load this project"), TranslateText("Error"));
    return false;
  }
  bool result = loader->Load();
  std::string errorText = loader->ErrorMessage();
  if (result) {
    errorText.clear();
    result = TCompatibilityChecker::Check(*FProjectDir, errorText);
  }
  if (!result) {
    if (GetCallType() != TCallType::cltPreviewIntermediateResults)
      ShowErrorMessage(errorText.empty() ? TranslateText("Unable to load this project") : errorText,
                       TranslateText("Error"));
  } else {
    FProjectType = FProjectDir->ProjectType();
    ConfigurePhaseLoader(*loader);
    loader->LoadPhases(*FPhaseList);
    if ((FProjectType == ptQuelto2DVanilla || FProjectType == ptQuelto2D2010OrNewer || FProjectType == ptQuelto2DX) &&
        loader->HasDynamics(*FPhaseList))
      FProjectType = ptQuelto2DKinetra;
  }
  FProjectData = loader->ProjectData();
  return result;
}

void TProjectManager::ConfigurePhaseLoader(TProjectLoader_Abstract& ALoader) {
  if (!IsNDMEnabled() && GetCallType() == TCallType::cltPreviewIntermediateResults)
    ALoader.SetPhaseLoader(std::make_unique<TPhaseLoader_FromLog>(FProjectDir.get()));
}

void TProjectManager::ReloadPhaseData() {
  FPhaseList->Clear();
  const std::unique_ptr<TProjectLoader_Abstract> loader = CreateProjectLoader();
  // A kind that no loader reads has no phases.
  if (!loader) return;
  ConfigurePhaseLoader(*loader);
  loader->LoadPhases(*FPhaseList);
}

bool TProjectManager::IsPhaseListModified() {
  TPhaseDataList phases;
  if (const std::unique_ptr<TProjectLoader_Abstract> loader = CreateProjectLoader()) {
    ConfigurePhaseLoader(*loader);
    loader->LoadPhases(phases);
  }
  return !FPhaseList->IsIdenticalTo(&phases);
}

// --- Objects on demand -------------------------------------------------------------------------

TPhaseResults* TProjectManager::GetPhaseResults() {
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Retrieving phase results"), [this] { CachePhaseResults(); }, tppNormal);
  TPhaseResults* results = nullptr;
  {
    std::lock_guard<std::mutex> lock(FPhaseResultsLock);
    results = FPhaseResults.get();
  }
  MarkUnreadableStepResults(results);
  return results;
}

void TProjectManager::MarkUnreadableStepResults(TPhaseResults* AResults) {
  if (!AResults) return;
  // A step refused since the index was made (at its load, by a value the database refuses afterwards, by its
  // step time) holds no values of its own in the index either. Taken apart from the index's lock: the refusals
  // are noted while it is held.
  std::map<std::int32_t, std::string> unreadable;
  {
    std::lock_guard<std::mutex> lock(FStepTimesLock);
    unreadable = FUnreadableSteps;
  }
  for (const auto& [step, problem] : unreadable)
    if (TStepResult* result = AResults->GetStepResults(step); result && !result->IsUnreadable())
      result->SetProblem(problem);
}

void TProjectManager::CachePhaseResults() {
  std::lock_guard<std::mutex> lock(FPhaseResultsLock);
  if (!FPhaseResults) CreatePhaseResults();
}

void TProjectManager::CreatePhaseResults() {
  const bool isTessik = FDataModel && FDataModel->IsTessik();
  FPhaseResults = std::make_unique<TPhaseResults>(FPhaseList.get(), FProjectDir.get(), isTessik,
                                                  IsNDMEnabled() ? GetDBFacade() : nullptr);
  // Without a data loader the index stays without calculation information.
  if (!FDataLoader) return;
  const bool loaded = FDataLoader->LoadPhaseResults(*FPhaseResults);
  // The steps read keep their calculation type, whichever step failed.
  FPhaseResults->FixCalcInfo();
  if (loaded) return;
  // A step whose information cannot be read cannot be shown: it is kept as unreadable, its partial values are
  // none of the index's, and what has been said of a step before is not said again. Each is said as the Steps box
  // says a step it cannot show.
  std::string unsaid;
  const std::map<std::int32_t, std::string>& failed = FDataLoader->StepResultProblems();
  for (const auto& [step, problem] : failed) {
    if (TStepResult* result = FPhaseResults->GetStepResults(step)) result->SetProblem(problem);
    if (!UnreadableStepProblem(step).empty()) continue;
    NoteUnreadableStep(step, problem);
    unsaid +=
        (unsaid.empty() ? "" : "\r\n") + Format(TranslateText(kUnreadableStepText), {step, StepNr()}) + "\n" + problem;
  }
  if (failed.empty()) unsaid = FDataLoader->LoadProblems();
  if (!unsaid.empty()) ShowInfoMessage(unsaid, TranslateText(kUnreadableStepCaption));
}

TModel* TProjectManager::GetModel() {
  if (!FModel) FModel = std::make_unique<TModel>(FDataModel.get(), FProjectDir.get());
  return FModel.get();
}

TSelectionManager* TProjectManager::CreateSelectionManager(TNodeStressPointList* ACurvePointsPreCalc,
                                                           TNodeStressPointList* ACurvePointsPostCalc) {
  FSelectionManager.reset();
  // The entity model is built when a selection first needs it (and again for a later step), not here.
  FSelectionManager = std::make_unique<TSelectionManager>(
      FDataModel.get(), TEntityRegistrySource([this] { return &GetModel()->EntityRegistry(); }), ACurvePointsPreCalc,
      ACurvePointsPostCalc);
  return FSelectionManager.get();
}

void TProjectManager::CreatePlotFrame() {
  TPlotFrameData data;
  data.FCompany = Company();
  data.FProjectFileName = FProjectName;
  data.FProjectDirectory = FHomeProjectDirectoryName;
  data.FQueltoTitle = TranslateText(ProgramSubTitle);
  data.FApplicationName = TranslateText(ProductName);
  data.FMajor = FMajor;
  data.FMinor = FMinor;
  data.FRelease = FRelease;
  data.FBuild = FBuild;
  data.FStepNr = StepNr();
  FPlotFrame = MakePlotFrame(data);
}

// --- Class operations --------------------------------------------------------------------------

void TProjectManager::GetFileInformation(std::string& AFileVersion, std::string& AFileName) {
  AFileVersion.clear();
  AFileName.clear();
  // The version is compiled in; the file name is the running program's own.
  AFileVersion = BuildVersionInfo().AsText();
  AFileName = ExtractFileNamePart(GetExecutableFileName());
}

std::string TProjectManager::GetProjectFileNameInDirectory(const std::string& AProjectFileName) {
  TProjectType type = ptUndefined;
  bool isMPM = false;
  if (!TProjectDir::DetermineProjectPropertiesFromFileExtension(ExtractFileExtPart(AProjectFileName), type, isMPM))
    return AProjectFileName;
  return ChangeFileExtPart(AProjectFileName, GetProjectDataDirExtension(type, isMPM)) + "/" +
         BaseName(AProjectFileName) + std::string(GetProjectFileExtension(type, isMPM));
}

std::string TProjectManager::CheckProjectSpecifications(const std::string& AProjectName) {
  if (ExtractFileExtPart(AProjectName).empty()) return AProjectName;
  std::string baseName = ExtractFileNamePart(AProjectName);
  baseName = baseName.substr(0, baseName.find('.'));
  const std::string folder = ExtractFolderPart(AProjectName);
  if (baseName == "XXSNFXX") return folder + "XXSNFXX" + ".DF3/XXSNFXX";
  return folder + baseName;
}

// --- Small getters ------------------------------------------------------------------------------

std::string TProjectManager::Version() const {
  return Format("%s %d.%d.%d.%d", {TranslateText("Version"), FMajor, FMinor, FRelease, FBuild});
}

std::string TProjectManager::ProjectTypeName() const { return GetProjectTypeDisplayName(FProjectType); }

std::string TProjectManager::ProjectFileExtension() const {
  return std::string(GetProjectFileExtension(FProjectType, FIsMPM));
}

std::string TProjectManager::ProjectDirectoryExtension() const {
  return std::string(GetProjectDataDirExtension(FProjectType, FIsMPM));
}

std::string TProjectManager::ProjectZIPExtension() const { return std::string(GetProjectZipExtension(FProjectType)); }

std::string TProjectManager::ProjectFilesName() const { return ChangeFileExtPart(CompleteProjectFileName(), ""); }

std::string TProjectManager::RootProjectFileName() const {
  return ChangeFileExtPart(WithoutTrailingDelimiter(FProjectTempDirectoryName), ProjectFileExtension());
}

std::int32_t TProjectManager::PhaseNr() const { return FDataModel ? FDataModel->PhaseNr() : -1; }

std::int32_t TProjectManager::StepNr() const { return FDataModel ? FDataModel->StepNr() : -1; }

bool TProjectManager::Is3D() const { return FDataModel && FDataModel->Is3D(); }

TAnalysisType TProjectManager::AnalysisType() const {
  return FDataModel ? FDataModel->GenInfo()->AnalysisType() : TAnalysisType::atUndefined;
}

TCallType TProjectManager::GetCallType() const { return FDataModel ? FDataModel->CallType() : TCallType::cltUndefined; }

TChangeStepErrorType TProjectManager::DoChangeStep(std::int32_t, std::int32_t) { return ceNone; }

}  // namespace qvx
