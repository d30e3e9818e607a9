/*
 * Answers two questions about a calculated project: which project file, step and call type a given
 * file name stands for, and which status code describes the data present. One checker answers from
 * the block files on disk, the other from the phases loaded out of the project database. Both use
 * the state reader held here to load phases, so it must be registered before a database project is
 * examined, or before a block-file project is checked for results without a step number. The
 * block-file checker otherwise gets by with file lookups through TProjectDir.
 */
#include "loaders/resultfiles/ProjectStatusChecker.h"

#include <atomic>

#include "core/HiddenSettings.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "model/PhaseDataList.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/ProjectStateReader.h"

namespace qvx {

namespace project_status_checker {

// Constant-initialised to null, so a registration made during another unit's static initialisation
// is not overwritten later.
std::atomic<const IProjectStateReader*> StateReader{nullptr};

// The prefix goes first because the lookup works on POSIX paths, where a leading "\\?\" would be
// taken as part of the name.
bool StatusFileExists(const std::string& AFileName) { return FileExistsIgnoringCase(StripLongPathPrefix(AFileName)); }

bool IsCallTypeAnyOf(TCallType ACallType, std::initializer_list<TCallType> ACallTypes) {
  for (const TCallType callType : ACallTypes)
    if (ACallType == callType) return true;
  return false;
}

// Whether a phase of the list covers the step (an empty list covers none).
bool PhasesHaveStep(const TPhaseDataList& APhases, std::int32_t AStepNr) {
  return APhases.Count() > 0 && APhases.GetPhaseDataOfStep(AStepNr) != nullptr;
}

}  // namespace project_status_checker

using namespace project_status_checker;

const IProjectStateReader* SetProjectStateReader(const IProjectStateReader* AReader) {
  // Swapping in one atomic step means two concurrent registrations cannot both get the same
  // predecessor back. The caller can keep the answer to restore it later.
  return StateReader.exchange(AReader);
}

const IProjectStateReader& GetProjectStateReader() {
  // Loaded once into a local, so the pointer tested is the one returned even when another thread
  // withdraws the reader in between.
  const IProjectStateReader* reader = StateReader.load();
  if (!reader) throw Exception("No project state reader is registered");
  return *reader;
}

// --- Over the legacy block files ----------------------------------------------------------

const TProjectStatusChecker& TProjectStatusChecker::Instance() {
  static const TProjectStatusChecker instance;
  return instance;
}

// Works from the name alone and opens no project data. The step number gives a first call type,
// which the extension may then replace: with ".l03" the type ends as cltPreview whatever the
// number gave. Empty when no project file belongs to the name.
TOptional<TProjectInfo> TProjectStatusChecker::DoGetProjectInfo(const std::string& AProjectFileName) const {
  const TOptional<std::string> projectFile = FindProjectFileName(AProjectFileName);
  if (!projectFile.HasValue()) return {};
  TProjectInfo info;
  info.ProjectFileName = projectFile.GetValue();
  info.StepNr = GetStepNumberFromFileName(AProjectFileName);
  info.CallType = info.StepNr < 0 ? TCallType::cltProjectFile : TCallType::cltCalculationResults;
  const std::string extension = GetStepExtension(AProjectFileName);
  if (StartsTextAscii(".l", extension) || StartsTextAscii("l", extension)) info.CallType = TCallType::cltPreview;
  if (StartsTextAscii(".w", extension) || StartsTextAscii("w", extension)) info.CallType = TCallType::cltWaterPreview;
  // Both spellings are tried because the extension may come with or without its dot: "zms" matches
  // as ".zms" on the second pass.
  for (const std::string& candidate : {extension, "." + extension})
    if (SameTextAscii(candidate, ".zms") || SameTextAscii(candidate, ".msh")) {
      info.CallType = TCallType::cltGeneratedMesh;
      info.StepNr = 0;
    }
  return info;
}

// Collects the facts first and ranks them at the end. Only the facts that matter for the call type
// are looked up, the others stay false; a preview call therefore never reports results.
std::int32_t TProjectStatusChecker::DoCheckProjectStatus(const std::string& AProjectFileName, std::int32_t AStepNr,
                                                         TCallType ACallType) const {
  if (!StatusFileExists(AProjectFileName)) return ProjectStatus::NoProjectFile;
  const TProjectDir projectDir(AProjectFileName, "", omNormal);
  const bool mesh = projectDir.MeshExists(TProjectDir::Is2DProjectType(projectDir.ProjectType()));
  const bool l0 = StatusFileExists(projectDir.GetLXX(0));
  const bool w0 = StatusFileExists(projectDir.GetWXX(0));
  bool lp = false, wp = false;
  if (IsCallTypeAnyOf(ACallType, {TCallType::cltWaterPreview, TCallType::cltPreview})) {
    lp = StatusFileExists(projectDir.GetLXX(AStepNr));
    wp = StatusFileExists(projectDir.GetWXX(AStepNr));
  }
  bool step = false;
  if (IsCallTypeAnyOf(ACallType, {TCallType::cltCalculationResults, TCallType::cltProjectFile,
                                  TCallType::cltPreviewIntermediateResults})) {
    if (AStepNr < 0) {
      // A negative step names no step file, so the phases must be loaded to learn whether any has
      // results. The null facade selects the file-based loader.
      TProjectDir readOnlyDir(AProjectFileName, "", omReadonly);
      TPhaseDataList phases;
      GetProjectStateReader().ReadProjectState(readOnlyDir, nullptr, phases);
      step = phases.GetLastPhaseNrWithResults() >= 0;
    } else {
      step = projectDir.StepDataExists(AStepNr);
    }
  }
  // The richest state is tested first. The phase preview must precede the plain preview, whose
  // conditions it includes: with mesh, w0 and l0 present but lp missing, the answer is
  // MeshAndPreview. Without a mesh the answer is NoMesh, even when step data were found.
  if (step && mesh) return ProjectStatus::MeshAndResults;
  if (mesh && w0 && l0 && wp && lp) return ProjectStatus::MeshAndPhasePreview;
  if (mesh && w0 && l0) return ProjectStatus::MeshAndPreview;
  if (mesh) return ProjectStatus::MeshWithoutResults;
  return ProjectStatus::NoMesh;
}

// --- Over the project database -------------------------------------------------------------

const TNDMProjectStatusChecker& TNDMProjectStatusChecker::Instance() {
  static const TNDMProjectStatusChecker instance;
  return instance;
}

// Hands a connected facade to the caller, who owns it. Each failure raises
// ENDMProjectStatusException, so the result is never null.
std::unique_ptr<TProjectDBFacade_Abstract> TNDMProjectStatusChecker::CreateProjectDBFacade(
    const TProjectDir& AProjectDir) {
  if (!GetHiddenSetting("ENABLE_NDM"))
    throw ENDMProjectStatusException("Failed to create DBFacade for a non-NDM project!");
  const std::string file = AProjectDir.DatabaseFile();
  if (!StatusFileExists(file))
    throw ENDMProjectStatusException(Format("Failed to find the database file: \"%s\"", {file}));
  auto facade = std::make_unique<TProjectDBFacade>();
  // The existence test ignores case, so the name may differ from the one on disk; the facade is
  // given the latter.
  if (facade->Connect(ExistingFileIgnoringCase(file), true) != TDBFacade::dbsConnected)
    throw ENDMProjectStatusException(Format("Cannot connect to file (%s)!", {file}));
  return facade;
}

// Fills the project type and the mesh flag; step number and call type keep their defaults for the
// caller to set. The facade lives until the return, so the reader can use it throughout the load.
TProjectInfo TNDMProjectStatusChecker::ReadProjectState(const std::string& AProjectFileName, TPhaseDataList& APhases) {
  TProjectDir projectDir(AProjectFileName, "", omReadonly);
  const std::unique_ptr<TProjectDBFacade_Abstract> facade = CreateProjectDBFacade(projectDir);
  APhases.Clear();
  TProjectInfo info;
  info.ProjectFileName = AProjectFileName;
  if (GetProjectStateReader().ReadProjectState(projectDir, facade.get(), APhases))
    info.PhaseStatusSet.Include(psMeshExists);
  info.ProjectType = projectDir.ProjectType();
  return info;
}

TOptional<TProjectInfo> TNDMProjectStatusChecker::DoGetProjectInfo(const std::string& AProjectFileName) const {
  const TOptional<std::string> projectFile = FindProjectFileName(AProjectFileName);
  if (!projectFile.HasValue()) return {};
  TProjectInfo info;
  info.StepNr = GetStepNumberFromFileName(AProjectFileName);
  info.ProjectFileName = projectFile.GetValue();
  // When the project file is missing, the database is left alone and the answer carries just the
  // name and step number.
  if (StatusFileExists(info.ProjectFileName)) {
    TOptional<TCallType> callType;
    TPhaseDataList phases;
    const TProjectInfo state = ReadProjectState(info.ProjectFileName, phases);
    if (info.StepNr < 0) callType = TCallType::cltProjectFile;
    // The project file itself opens on the last phase with results, as over the block files; the mesh or
    // preview only when no phase has results.
    const bool results = info.StepNr < 0 && phases.GetLastPhaseNrWithResults() >= 0;
    // Step 5 covered by a phase gives cltCalculationResults. With step -1 and no results, a last
    // preview phase of 2 gives cltPreview, and -1 gives cltGeneratedMesh. Without a mesh, a named
    // step leaves the call type at its default.
    if (state.PhaseStatusSet.Contains(psMeshExists) && !results) {
      if (info.StepNr >= 0 && PhasesHaveStep(phases, info.StepNr)) callType = TCallType::cltCalculationResults;
      else if (phases.GetLastPhaseNrForPreview() != -1) callType = TCallType::cltPreview;
      else callType = TCallType::cltGeneratedMesh;
    }
    if (callType.HasValue()) info.CallType = callType.GetValue();
  }
  return info;
}

std::int32_t TNDMProjectStatusChecker::DoCheckProjectStatus(const std::string& AProjectFileName, std::int32_t AStepNr,
                                                            TCallType ACallType) const {
  // Unlike the block-file checker, which returns NoProjectFile here, this one raises.
  if (!StatusFileExists(AProjectFileName)) throw ENDMProjectStatusException("Project file does not exist!");
  TPhaseDataList phases;
  const TProjectInfo state = ReadProjectState(AProjectFileName, phases);
  const bool mesh = state.PhaseStatusSet.Contains(psMeshExists);
  const bool is2D = TProjectDir::Is2DProjectType(state.ProjectType);
  // No step named (the project file itself): the last phase with results, as over the block files.
  const bool step = IsCallTypeAnyOf(ACallType, {TCallType::cltCalculationResults, TCallType::cltProjectFile,
                                                TCallType::cltPreviewIntermediateResults}) &&
                    (AStepNr < 0 ? phases.GetLastPhaseNrWithResults() >= 0 : PhasesHaveStep(phases, AStepNr));
  // Any phase ready for preview counts; AStepNr plays no part.
  const bool preview = IsCallTypeAnyOf(ACallType, {TCallType::cltWaterPreview, TCallType::cltPreview}) &&
                       phases.GetLastPhaseNrForPreview() >= 0;
  if (mesh && step) return ProjectStatus::MeshAndResults;
  if (mesh && preview) return ProjectStatus::MeshAndPreview;
  if (!mesh) return ProjectStatus::NoMesh;
  if (is2D) return ProjectStatus::Mesh2DWithoutResults;
  return ProjectStatus::MeshWithoutResults;
}

}  // namespace qvx
