// TProjectManager: one opened project. It knows where the project's files lie
// and what kind of project it is, its names and descriptions, its phases and
// the general data the project loader read, and it holds the objects that the
// views, tables, curves and exporters of the project reach through it (data
// model, entity model, selection, colours, render settings, plot frame). It
// moves the project to another step or phase and describes where it stands
// (step names, step times, the phase and step shown, the recent-files text).
//
// This is the base of the viewer's project manager, which supplies the
// database facade, the data model, the data loader, the colour manager and the
// render settings, and performs the step change itself (DoChangeStep). Until
// the derived class has set the data model, the getters answer their defaults
// (no phase or step, call type 0) and the unit-query functions answer nothing.
//
// Units: every open project registers two functions with the process-wide
// registry of system-of-units queries: storage units for storage-flagged
// double properties (highest priority) and its presentation units for every
// other context (lowest priority). With several projects open, a project
// answers only for context objects of its own object manager, or of no object
// manager, or of one that belongs to no open project; the others it passes on,
// so that no value is shown in another project's units.
//
// Threads: the project manager is made, changed and freed on one thread (the
// user-interface thread). Table and curve tasks read step times and phase
// results from workers: the step-time cache and the phase results are guarded.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/MulticastEvent.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "runtime/QvxPtr.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "model/ProjectData.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

class TColorManager;          // owned by the derived class (visualization)
class TOpenGLRenderSettings;  // owned by the derived class (visualization)
class TDataLoader;
class TCalcInfo;
class TDataModel;
class TReached;
class TModel;
class TNodeStressPointList;
class TPhaseDataList;
class TPhaseResults;
class TProjectDBFacade_Abstract;
class TProjectDir;
class TProjectLoader_Abstract;
class TQvxObjectManager;
class TQvxPlotFrame;
class TSelectionManager;
class TStep;

// What is said of a chosen step that cannot be read (the step chosen, the step shown).
inline constexpr const char* kUnreadableStepCaption = "Data model status";
inline constexpr const char* kUnreadableStepText = "Step %d cannot be read; the project stays at step %d.";

// The time a step stands for, in presentation units (NaN without one), and
// whether the step belongs to a dynamic calculation.
struct TStepInfo {
  double Time = std::numeric_limits<double>::quiet_NaN();
  bool IsDynamic = false;
};

// Handlers take the entity model, the step number and the phase number.
using TStepChangeEvent = TMulticastEvent<TModel*, std::int32_t, std::int32_t>;

class TProjectManager;
using TProjectManagerNotifyEvent = std::function<void(TProjectManager* ASender)>;

class TProjectManager : public TObject {
public:
  // The product name on plot frames and the subtitle of the program.
  static constexpr const char* ProductName = "Vistar";
  static constexpr const char* ProgramSubTitle = "Finite Element Code for Soil and Rock Analyses";
  // The step-file block whose values hold a step's time, and their positions.
  static constexpr const char* StepTimeBlockName = "MULTIPN";
  static constexpr std::int32_t StaticTimePosition = 15;
  static constexpr std::int32_t DynamicTimePosition = 17;
  static constexpr std::int32_t TimeStepTestPosition = 3;
  // A value at the test position within this of 0 marks a step without time.
  static constexpr double NoTimeTolerance = 1e-12;
  // The step-file header of a dynamic calculation holds this word.
  static constexpr const char* DynamicHeaderMarker = "DYNA";
  // The temporary folders of intermediate-results previews: the format, and
  // the largest number drawn.
  static constexpr const char* TempFolderFormat = "QueltoVistarTemp-%d";
  static constexpr std::int32_t TempFolderMaxNumber = 1000;

  // Opens the project of AProjectFileName (see the creation steps in the
  // source). Exception "Could not find the database file for project: %s!"
  // when the database route is on and the database file is missing (and the
  // directory's own error when the project information cannot be read); what
  // was built so far is released. ERangeError for a version part above 65535.
  TProjectManager(TObject* AOwnerApplication, const std::string& AUserName, const std::string& AProjectFileName,
                  TCallType ACallType);
  ~TProjectManager() override;
  TProjectManager(const TProjectManager&) = delete;
  TProjectManager& operator=(const TProjectManager&) = delete;

  std::string ClassName() const override { return "TProjectManager"; }

  // --- reading the project ------------------------------------------------------------------

  // Reads the project through the project loader of its kind, checks that
  // this program may open it and reads its phases. False after an error box
  // ("Unable to load this project", or the loader's or the compatibility
  // check's text; none for call type 11).
  virtual bool ReadProjectFile();
  // Empties the phase list and reads the phases again.
  void ReloadPhaseData();
  // True when the phases now on disk differ from the phase list.
  bool IsPhaseListModified();
  // With the database route off and call type 11: the loader reads its phases
  // from the calculation log. Otherwise the loader keeps its own phase loader.
  void ConfigurePhaseLoader(TProjectLoader_Abstract& ALoader);

  // Runs the task "Retrieving phase results" and waits; the phase results are
  // made and loaded the first time (a failed load shows "Data model status"
  // with the loader's problems and is not tried again). A step kept as
  // unreadable has its step result marked so (TStepResult::Problem).
  TPhaseResults* GetPhaseResults();
  TPhaseResults* PhaseResults() { return GetPhaseResults(); }
  // The entity model over the data model (made on first use).
  TModel* GetModel();
  TModel* Model() { return GetModel(); }
  // A new selection manager over the two curve-point lists (not owned); the one before goes.
  TSelectionManager* CreateSelectionManager(TNodeStressPointList* ACurvePointsPreCalc,
                                            TNodeStressPointList* ACurvePointsPostCalc);
  // The plot frame with the project's texts, the program version and the current step.
  void CreatePlotFrame();

  // --- class operations ---------------------------------------------------------------------

  // The running program's file version ("Major.Minor.Release.Build") and file name.
  static void GetFileInformation(std::string& AFileVersion, std::string& AFileName);
  // The project file inside its data folder (/w/dam.q3d gives /w/dam.q3dat/dam.q3d);
  // a name whose extension names no project kind comes back unchanged.
  static std::string GetProjectFileNameInDirectory(const std::string& AProjectFileName);
  // A name without extension unchanged; otherwise its folder and its name up to
  // the first "." (the name XXSNFXX followed by ".DF3/XXSNFXX").
  static std::string CheckProjectSpecifications(const std::string& AProjectName);

  // --- step and phase navigation --------------------------------------------------------------

  // Changes to every existing step of that number (the last answer counts);
  // ceStepNotFound without phases or without such a step.
  TChangeStepErrorType SetStepNr(std::int32_t AStepNr);
  // Changes to the last step of the phase; ceNone when it is the current
  // phase, ceStepNotFound for a preview call type and a phase without preview data.
  TChangeStepErrorType SetPhaseNr(std::int32_t APhaseNr);
  // The largest last step number of the phases (0 for none).
  std::int32_t GetMaxStepNr() const;
  // While enabled, SetStepNr searches the steps that existed when it was enabled.
  void EnableCachedStepList();
  void DisableCachedStepList();
  bool HasCachedStepList() const { return FCachedStepList != nullptr; }

  // The step's time and kind, cached per step for the life of the project.
  // From the step file's MULTIPN block on the file route (EReadError naming
  // the file and the block when the block is missing, of another kind or too
  // short; nothing is cached then), from the phase results on the database route.
  TStepInfo GetStepInfo(std::int32_t AStepNr);
  TStepInfo GetStepInfoFromPhaseResults(std::int32_t AStepNr);
  double GetStepTime(std::int32_t AStepNr) { return GetStepInfo(AStepNr).Time; }
  bool IsStepDynamic(std::int32_t AStepNr) { return GetStepInfo(AStepNr).IsDynamic; }
  // Format(format or the translated "(Time %s %s)", time text, unit text);
  // empty when the step has no time.
  std::string GetFormattedStepTime(std::int32_t AStepNr, const std::string& AFormat = {});
  // Steps whose data could not be read (a damaged step file), each with the problem as told to the user, kept
  // for the life of the project so that the step selector can mark them; empty for a step not known to fail.
  void NoteUnreadableStep(std::int32_t AStepNr, const std::string& AProblem);
  std::string UnreadableStepProblem(std::int32_t AStepNr) const;
  // Why the step cannot be read: the problem kept for it, else its step information is read (a failure is kept
  // as the step's problem, "File "<file>" is damaged: <why>"); empty for a step that reads.
  std::string StepProblem(std::int32_t AStepNr);
  // Whether a step change whose step fails to load shows the loader's problems (true); a caller that tells the
  // user itself (from LoadProblems) switches it off while it changes the step.
  bool LoadFailuresShown() const { return FLoadFailuresShown; }
  void SetLoadFailuresShown(bool AValue) { FLoadFailuresShown = AValue; }
  // What the Steps box says of an unreadable step chosen: kUnreadableStepText for the step and the one shown, then
  // the problem on a line of its own; empty for the step shown and for a step that reads.
  std::string UnreadableStepMessage(std::int32_t AStepNr);

  // "0", the phase or the step in three digits, or "XXX" (see the source).
  std::string StepName() const;
  std::string GetPhaseStepDescription() const;
  std::string FileListText() const;
  std::string CallTypeName() const;
  std::string AnalysisTypeName() const;

  // --- calculation information and reached values of any step ------------------------------

  // The calculation information and reached values of step AStepNr of phase
  // APhaseNr, as new objects in the object manager of the open data model's
  // reached values, named "InputSettings_<step>" and "Reached_<step>"; null
  // where the step has no such data. The step is loaded into a temporary data
  // model, so that the open one keeps its step. The file route reads the
  // step's result file, else (new-kernel models: the current phase only) the
  // kernel's figures, else the reached values from the phase's curve file.
  // Exceptions of the loaders pass on; results made before belong to the caller.
  void CreateCalculationInfoAndReached(std::int32_t AStepNr, std::int32_t APhaseNr, QvxPtr<TCalcInfo>& ACalcInfo,
                                       QvxPtr<TReached>& AReached);
  // The same through the project database's loader.
  void CreateCalculationInfoAndReachedNDM(std::int32_t AStepNr, std::int32_t APhaseNr, QvxPtr<TCalcInfo>& ACalcInfo,
                                          QvxPtr<TReached>& AReached);

  // --- properties -----------------------------------------------------------------------------

  TObject* OwnerApplication() const { return FOwnerApplication; }
  const TProjectManagerNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TProjectManagerNotifyEvent AHandler) { DoSetOnUpdate(std::move(AHandler)); }
  const TProjectManagerNotifyEvent& OnUpdateMRUFileList() const { return FOnUpdateMRUFileList; }
  void SetOnUpdateMRUFileList(TProjectManagerNotifyEvent AHandler) { FOnUpdateMRUFileList = std::move(AHandler); }
  TStepChangeEvent& OnStepChanged() const { return *FOnStepChanged; }
  TStepChangeEvent& OnBeforeStepChange() const { return *FOnBeforeStepChange; }

  const std::string& InputLink() const { return FInputLink; }
  void SetInputLink(const std::string& AValue) { FInputLink = AValue; }
  bool IgnoreMissingIntermediateResults() const { return FIgnoreMissingIntermediateResults; }
  void SetIgnoreMissingIntermediateResults(bool AValue) { FIgnoreMissingIntermediateResults = AValue; }

  TPhaseDataList* PhaseList() const { return FPhaseList.get(); }
  const std::string& SavedByUserName() const { return FSavedByUserName; }
  TProjectType ProjectType() const { return FProjectType; }
  TProjectMode ProjectMode() const { return FProjectMode; }
  const std::string& ProjectName() const { return FProjectName; }
  const std::string& DatabaseFileName() const { return FDatabaseFileName; }
  bool HasBeenSaved() const { return FHasBeenSaved; }
  const std::string& ProjectFileName() const { return FProjectFileName; }
  const std::string& HomeProjectName() const { return FHomeProjectName; }
  const std::string& HomeProjectDirectoryName() const { return FHomeProjectDirectoryName; }
  const std::string& CurrentProjectDescription() const { return FCurrentProjectDescription; }
  const std::string& DefaultProjectDescription() const { return FDefaultProjectDescription; }
  const TProjectData& ProjectData() const { return FProjectData; }
  const std::string& ProjectTempDirectoryName() const { return FProjectTempDirectoryName; }
  TProjectDir* ProjectDir() const { return FProjectDir.get(); }
  TSelectionManager* SelectionManager() const { return FSelectionManager.get(); }
  TQvxPlotFrame* PlotFrame() const { return FPlotFrame.get(); }
  TDataModel* DataModel() const { return FDataModel.get(); }
  TDataLoader* DataLoader() const { return FDataLoader.get(); }
  TOpenGLRenderSettings* RenderSettings() const { return FRenderSettings; }
  TColorManager* ColorManager() const { return FColorManager; }
  bool IsMPM() const { return FIsMPM; }
  TCallType CreationCallType() const { return FCallType; }

  const std::string& Title() const { return FProjectData.Title; }
  const std::string& Company() const { return FProjectData.Company; }
  const std::string& Comment() const { return FProjectData.Comment; }
  // The translated "Version" and the four parts of the program version.
  std::string Version() const;
  std::string ProjectTypeName() const;
  std::string ProjectFileExtension() const;
  std::string ProjectDirectoryExtension() const;
  std::string ProjectZIPExtension() const;
  std::string CompleteProjectFileName() const { return FProjectTempDirectoryName + FProjectFileName; }
  std::string ProjectFilesName() const;
  std::string RootProjectFileName() const;

  // The data model's; -1, -1, false, atUndefined and 0 without one.
  std::int32_t PhaseNr() const;
  std::int32_t StepNr() const;
  bool Is3D() const;
  TAnalysisType AnalysisType() const;
  TCallType GetCallType() const;

  TProjectDBFacade_Abstract* DBFacade() const { return GetDBFacade(); }
  std::string DatabaseFilePath() const { return GetDatabaseFilePath(); }
  // Whether this project is read through its database: the hidden toggle
  // ENABLE_NDM as it stood when the manager was made. Each manager keeps its
  // own route; a project opened later on the other route does not change it.
  bool IsNDMEnabled() const { return FNDMEnabled; }

  std::uint16_t Major() const { return FMajor; }
  std::uint16_t Minor() const { return FMinor; }
  std::uint16_t Release() const { return FRelease; }
  std::uint16_t Build() const { return FBuild; }
  // The identifiers of the two unit-query functions in the registry.
  std::int32_t StorageUnitsQueryFunctionIdentifier() const { return FStorageSystemOfUnitsForIP_Query.Identifier(); }
  std::int32_t DefaultUnitsQueryFunctionIdentifier() const { return FSystemOfUnitsAsDefault_Query.Identifier(); }

protected:
  virtual void DoSetOnUpdate(TProjectManagerNotifyEvent AHandler) { FOnUpdate = std::move(AHandler); }
  // Tells OnUpdate, once, that the project closes. A derived class calls it in
  // its destructor before it frees its own parts, so that a handler asking the
  // manager still finds them; the base calls it otherwise.
  void NotifyClosing() noexcept;
  // Changes nothing here; the derived class changes the step.
  virtual TChangeStepErrorType DoChangeStep(std::int32_t AStepNr, std::int32_t APhaseNr);
  virtual TProjectDBFacade_Abstract* GetDBFacade() const = 0;
  // Whether the step data loaders of this project leave the legacy block files unread.
  virtual bool GetDisableLegacyStorage() const { return false; }
  virtual std::string GetDatabaseFilePath() const = 0;

  // The object manager of the project's objects (set by the derived class
  // when it has made it, and cleared before it frees it): the unit-query
  // functions tell the project's context objects from other projects' by it.
  void SetObjectManager(TQvxObjectManager* AObjectManager);
  TQvxObjectManager* ObjectManager() const { return FObjectManager.load(); }

  // The list of steps that exist (from the step files or the database).
  std::unique_ptr<TObjectList<TStep>> CreateExistingStepsList() const;
  // Made here on first use, freed by the derived class (else at the end).
  void CreatePhaseResults();
  // The project loader of the directory (null for a kind no loader reads).
  std::unique_ptr<TProjectLoader_Abstract> CreateProjectLoader() const;

  // Made and freed by the derived class (whatever is left goes with the base,
  // the entity model and the selection manager before the data model).
  std::unique_ptr<TDataModel> FDataModel;
  std::unique_ptr<TDataLoader> FDataLoader;
  std::unique_ptr<TPhaseResults> FPhaseResults;
  std::unique_ptr<TQvxPlotFrame> FPlotFrame;
  TOpenGLRenderSettings* FRenderSettings = nullptr;  // not owned here
  TColorManager* FColorManager = nullptr;            // not owned here

  TProjectType FProjectType = ptUndefined;
  std::string FProjectName;
  std::string FProjectFileName;
  std::string FHomeProjectName;
  std::string FHomeProjectDirectoryName;
  bool FHasBeenSaved = false;
  TCallType FCallType = TCallType::cltUndefined;
  std::string FCurrentProjectDescription;
  std::string FDefaultProjectDescription;
  std::string FProjectTempDirectoryName;
  std::unique_ptr<TPhaseDataList> FPhaseList;
  TProjectMode FProjectMode = pmFull;
  bool FIsMPM = false;
  std::unique_ptr<TProjectDir> FProjectDir;
  TProjectData FProjectData;
  std::string FDatabaseFileName;

private:
  // Registered as an event publisher for the manager's life (the entry goes last).
  struct TPublisherRegistration {
    explicit TPublisherRegistration(TObject* AObject);
    ~TPublisherRegistration() { Unregister(); }
    void Unregister() noexcept;
    TObject* FObject = nullptr;
  };

  void CheckDatabaseFile();
  void RegisterUnitQueryFunctions();
  // Whether the unit-query functions answer for this context object.
  bool AnswersFor(TObject* APresentationContext) const;
  TSystemOfUnits* StorageUnitsFor(TObject* APresentationContext) const;
  TSystemOfUnits* DefaultUnitsFor(TObject* APresentationContext) const;
  TStepInfo ReadStepInfoFromStepFile(std::int32_t AStepNr) const;
  void CachePhaseResults();
  // Marks each step result of a step kept as unreadable with its problem.
  void MarkUnreadableStepResults(TPhaseResults* AResults);

  const bool FNDMEnabled;
  TPublisherRegistration FPublisher{this};
  std::unique_ptr<TSelectionManager> FSelectionManager;
  std::string FInputLink;
  bool FIgnoreMissingIntermediateResults = false;
  std::unique_ptr<TModel> FModel;
  std::unique_ptr<TStepChangeEvent> FOnStepChanged;
  std::unique_ptr<TStepChangeEvent> FOnBeforeStepChange;
  std::map<std::int32_t, TStepInfo> FStepTimes;
  std::map<std::int32_t, std::string> FUnreadableSteps;
  bool FLoadFailuresShown = true;
  mutable std::mutex FStepTimesLock;
  TSystemOfUnitsQueryFunctionRegistration FStorageSystemOfUnitsForIP_Query;
  TSystemOfUnitsQueryFunctionRegistration FSystemOfUnitsAsDefault_Query;
  TObject* FOwnerApplication = nullptr;  // not owned
  TProjectManagerNotifyEvent FOnUpdate;
  TProjectManagerNotifyEvent FOnUpdateMRUFileList;
  std::uint16_t FMajor = 0;
  std::uint16_t FMinor = 0;
  std::uint16_t FRelease = 0;
  std::uint16_t FBuild = 0;
  std::string FSavedByUserName;
  std::atomic<TQvxObjectManager*> FObjectManager{nullptr};
  std::mutex FPhaseResultsLock;
  std::unique_ptr<TObjectList<TStep>> FCachedStepList;
};

}  // namespace qvx
