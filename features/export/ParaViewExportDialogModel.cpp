/*
 * Carries an export to ParaView from the dialog's opening to its close, putting its questions and
 * error boxes to the window through the FUi interface. Prepare has to succeed first: it checks the
 * disk, converts and connects a database when the model has its own facade, and fills the two
 * dictionaries of variables. Export looks the ticked names up in those dictionaries, runs the
 * export as a threaded task and then deals with the temporary database. Close drops what Prepare
 * set up. The config is the caller's object and is shared state: the conversion writes the
 * database path into it, and the later steps read it there.
 */
#include "features/export/ParaViewExportDialogModel.h"

#include <sys/statvfs.h>

#include <algorithm>

#include <filesystem>
#include <system_error>

#include "core/PathWalker.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "features/export/ConverterExecutor.h"
#include "features/export/OANewDataModel.h"
#include "features/export/VtkXmlWriter.h"
#include "projectdb/ProjectDBFacade.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace fs = std::filesystem;

// Whether a facade was handed in fixes FOwnDBFacade for the life of the model. That flag later
// decides on conversion, connecting and the fate of the temporary database; FDBFacade is the
// pointer to work through in both cases.
TParaViewExportDialogModel::TParaViewExportDialogModel(TProjectDBFacade_Abstract* AProjectDBFacade,
                                                       TParaViewExportDialogUi& AUi)
    : FUi(AUi), FOwnDBFacade(AProjectDBFacade == nullptr) {
  if (FOwnDBFacade) FOwnFacade = std::make_unique<TProjectDBFacade>();
  FDBFacade = FOwnDBFacade ? FOwnFacade.get() : AProjectDBFacade;
}

TParaViewExportDialogModel::~TParaViewExportDialogModel() = default;

// The choice goes straight into the caller's config, where FinishTemporaryDatabase reads it;
// without a config the call has no effect.
void TParaViewExportDialogModel::SetDeleteDatabase(bool ADelete) {
  if (FConfig) FConfig->FDeleteDatabase = ADelete;
}

bool TParaViewExportDialogModel::Prepare() {
  if (!FConfig || !FDBFacade) return false;
  // The converted database is taken to need about the size of the project folders, hence the
  // factor 1.
  if (!ConfirmDiskSpace(FConfig->FDatabaseFileTargetDirectory, 1.0)) return false;
  // A facade handed in is used as it stands, neither converted nor connected here.
  if (FOwnDBFacade) {
    if (!ConvertProjectDatabase()) return false;
    ConnectDatabase();
  }
  FProject = FDBFacade->GetProject();
  GetNodalResultVariablesInto(*FDBFacade, FProject, FNodalResults);
  GetStressPointResultVariablesInto(*FDBFacade, FProject, FStressPointResults);
  return true;
}

std::vector<std::string> TParaViewExportDialogModel::NodalNames() const {
  std::vector<std::string> names;
  for (const auto& [name, variable] : FNodalResults) names.push_back(name);
  return names;
}

std::vector<std::string> TParaViewExportDialogModel::StressPointNames() const {
  std::vector<std::string> names;
  for (const auto& [name, variable] : FStressPointResults) names.push_back(name);
  return names;
}

// Names the dictionary does not hold are passed over without an error.
void TParaViewExportDialogModel::GetSelectedResultVariablesInto(const std::vector<std::string>& ANames,
                                                                const TResultVariableDictionary& ADictionary,
                                                                TResultVariableSet& ASelection) {
  for (const std::string& name : ANames)
    if (const auto found = ADictionary.find(name); found != ADictionary.end()) ASelection.insert(found->second);
}

// The answers that return false all come before anything is written, so a user who stops here
// leaves settings, files and database as they were.
bool TParaViewExportDialogModel::Export(const std::vector<std::string>& ANodalChecked,
                                        const std::vector<std::string>& AStressPointChecked) {
  if (!FConfig || !FDBFacade || !FProject) return false;
  const std::optional<std::string> chosen = FUi.ChooseFolder();
  if (!chosen) return false;
  const std::string exportFolder = GetParaViewExportFolder(*chosen, FConfig->FProjectName);
  // With the error code, a folder that cannot be examined counts as absent instead of raising.
  std::error_code error;
  if (fs::exists(exportFolder, error) &&
      !FUi.AskYesNoWarning(TranslateText("The selected folder already contains a ParaView folder regarding to this "
                                         "project.\\nDo you want to replace it?"),
                           TranslateText("Confirm overwrite")))
    return false;
  if (!ConfirmDiskSpace(exportFolder, 2.5)) return false;
  TResultVariableSet nodal, stressPoint;
  // With nothing ticked the set stays empty but is still passed on as a choice, so no variable
  // passes; a missing choice would mean every exportable one.
  GetSelectedResultVariablesInto(ANodalChecked, FNodalResults, nodal);
  GetSelectedResultVariablesInto(AStressPointChecked, FStressPointResults, stressPoint);
  if (FOwnDBFacade) ConnectDatabase();
  // The export's error box is shown once the task has ended, on the window's thread.
  std::optional<std::string> failure;
  // The stored settings are read first so that writing them back changes the piece count alone.
  TParaViewExportSettings settings = ReadParaViewExportSettings();
  settings.Pieces = FPieces;
  try {
    WriteParaViewExportSettings(settings);
  } catch (const Exception&) {
    // Settings that cannot be written keep the choice for this export only.
  }
  // The task captures local variables by reference and failure is read right after it, so this
  // relies on ExecuteThreaded returning once the task has ended.
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Creating ParaView files"),
      [&] {
        try {
          ExportToParaView(*FDBFacade, FProject, nodal, stressPoint, *chosen, FConfig->FProjectName, false, settings);
        } catch (const Exception& E) {
          failure = WithoutCallStack(E.Message());
        }
      },
      tppNormal);
  if (failure)
    FUi.ShowError(Format("%s:\r\n%s", {TranslateText("Error happened while creating ParaView files."), *failure}),
                  TranslateText("ParaView export"));
  if (FOwnDBFacade) {
    // The facade lets go of the file before it is deleted or moved.
    DisconnectDatabase();
    FinishTemporaryDatabase(exportFolder);
  }
  if (FUi.AskYesNo(TranslateText("Would you like to open the folder containing the exported files?"),
                   TranslateText("ParaView export finished")) &&
      !FUi.OpenFolder(exportFolder))
    FUi.ShowError(Format(TranslateText("Unexpected error occurred, error code: %d"), {1}),
                  TranslateText("ParaView export finished"));
  return true;
}

// Values outside the range are drawn to its nearest end, so 0 becomes 1.
void TParaViewExportDialogModel::SetPieces(std::int32_t APieces) {
  FPieces = std::clamp(APieces, 1, vtk_xml_writer::MaxPieceCount);
}

// The own facade goes before the file it had open is deleted. With FProject null, Export returns
// false until Prepare has run again.
void TParaViewExportDialogModel::Close(bool AAccepted) {
  FProject = nullptr;
  if (FOwnDBFacade) {
    FOwnFacade.reset();
    FDBFacade = nullptr;
  }
  FNodalResults.clear();
  FStressPointResults.clear();
  std::error_code error;
  // An accepted export has already dealt with the file, and an empty path means that no conversion
  // succeeded.
  if (FOwnDBFacade && !AAccepted && FConfig && !FConfig->FDatabaseFile.empty() &&
      fs::exists(FConfig->FDatabaseFile, error))
    DeleteTemporaryDatabase();
}

bool TParaViewExportDialogModel::ConfirmDiskSpace(const std::string& APath, double AFactor) {
  if (HasEnoughDiskSpace(APath, AFactor)) return true;
  return FUi.AskYesNoWarning(TranslateText("There might be insufficient disk space to complete the ParaView export. "
                                           "Would you like to continue?"),
                             TranslateText("ParaView export"));
}

// A project of 4 GB with the factor 2.5 needs more than 10 GB. Free space that cannot be asked
// counts as 0 and so leads to the question.
bool TParaViewExportDialogModel::HasEnoughDiskSpace(const std::string& APath, double AFactor) const {
  const double free = FFreeSpace ? FFreeSpace(APath) : GetFreeDiskSpaceGB(APath);
  return free > GetProjectSizeGB() * AFactor;
}

double TParaViewExportDialogModel::GetFreeDiskSpaceGB(const std::string& APath) {
  // The drive of a path not made yet is that of its nearest existing parent.
  std::error_code error;
  // For /data/a/b with only /data present, the loop climbs from b to a to /data and asks there.
  fs::path path = fs::absolute(fs::path(APath), error);
  if (error) return 0;
  while (!path.empty() && !fs::exists(path, error)) {
    // The root is its own parent, so without this stop the climb could go on for ever.
    if (path == path.parent_path()) break;
    path = path.parent_path();
  }
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return 0;
  // f_bavail counts the blocks open to ordinary users: 2,500,000 blocks of 4096 bytes give 10.24
  // GB, in units of 10^9 bytes.
  return static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize) / 1e9;
}

double TParaViewExportDialogModel::GetFolderSizeGB(const std::string& AFolder) {
  std::int64_t total = 0;
  TPathWalker walker(AFolder, TPWOptions{pwoNonRecursive, pwoFilesFirst}, "*");
  while (walker.Next()) total += walker.Current()->Size();
  return total == 0 ? 0.0 : static_cast<double>(total) / 1e9;
}

// Folders that are unset or absent add nothing, so the estimate can be 0.
double TParaViewExportDialogModel::GetProjectSizeGB() const {
  if (!FConfig) return 0;
  std::error_code error;
  double size = 0;
  if (!FConfig->FProjectDataFolder.empty() && fs::is_directory(FConfig->FProjectDataFolder, error))
    size += GetFolderSizeGB(FConfig->FProjectDataFolder);
  if (!FConfig->FProjectTempFolder.empty() && fs::is_directory(FConfig->FProjectTempFolder, error))
    size += GetFolderSizeGB(FConfig->FProjectTempFolder);
  return size;
}

bool TParaViewExportDialogModel::ConvertProjectDatabase() {
  std::string reason;
  if (const std::string missing = MissingConverterText(); !missing.empty()) {
    // Nothing to start: said in one sentence, what is missing, where it was looked for and what to do.
    FUi.ShowError(missing, TranslateText("Database conversion failed"));
    return false;
  }
  try {
    const TConverterExecutionResultRec result = CreateDatabaseFile(
        FConfig->FProjectDataFolder, FConfig->FProjectTempFolder, FConfig->FDatabaseFileTargetDirectory, "data.db", "");
    // The path is stored for a successful conversion alone, since ConnectDatabase and Close take
    // it as that of a finished file.
    if (result.ResultCode == 0) FConfig->FDatabaseFile = result.DatabaseFile;
    else reason = ConverterResultCodeToText(result.ResultCode);
  } catch (const Exception& E) {
    reason = WithoutCallStack(E.Message());
  }
  // An empty reason is the mark of success.
  if (reason.empty()) return true;
  FUi.ShowError(reason, TranslateText("Database conversion failed"));
  return false;
}

// Calling this while connected does nothing, so Export can call it after Prepare has connected.
void TParaViewExportDialogModel::ConnectDatabase() {
  if (FDBFacade->GetDatabaseConnectionState() == TDBFacade::dbsConnected) return;
  if (FDBFacade->Connect(FConfig->FDatabaseFile, true) != TDBFacade::dbsConnected)
    throw Exception(Format("Cannot connect to file (%s)!", {FConfig->FDatabaseFile}));
}

void TParaViewExportDialogModel::DisconnectDatabase() {
  if (FDBFacade->GetDatabaseConnectionState() != TDBFacade::dbsNotConnected) FDBFacade->Disconnect();
}

void TParaViewExportDialogModel::DeleteTemporaryDatabase() {
  std::error_code error;
  // fs::remove also returns false when there was no file, so a missing database is reported too.
  if (!fs::remove(FConfig->FDatabaseFile, error) || error)
    FUi.ShowError(Format(TranslateText("Cannot delete temporary database %s!"), {FConfig->FDatabaseFile}),
                  TranslateText("Error"));
}

void TParaViewExportDialogModel::FinishTemporaryDatabase(const std::string& AExportFolder) {
  if (FConfig->FDeleteDatabase) {
    DeleteTemporaryDatabase();
    return;
  }
  const std::string target = (fs::path(AExportFolder) / fs::path(FConfig->FDatabaseFile).filename()).string();
  std::error_code error;
  // A file left at the target is cleared away first; a failure here is ignored because the rename
  // or the copy will show it.
  fs::remove(target, error);
  error.clear();
  fs::rename(FConfig->FDatabaseFile, target, error);
  if (error) {
    // Another file system: copy, then delete the source.
    error.clear();
    fs::copy_file(FConfig->FDatabaseFile, target, fs::copy_options::overwrite_existing, error);
    // The source goes only after a complete copy, so a failed copy leaves the database where it
    // was.
    if (!error) fs::remove(FConfig->FDatabaseFile, error);
  }
  if (error)
    FUi.ShowError(
        Format(TranslateText("Cannot move temporary database from\\n%s\\nto\\n%s!"), {FConfig->FDatabaseFile, target}),
        TranslateText("Error"));
}

}  // namespace qvx
