/*
 * Runs the ParaView export as a text command on a project's helper object. initializeExport
 * registers the accessor and installs the maker of that helper; the accessor's CreateCommands
 * binds both parameter patterns to ComExportParaView. That method reduces the helper's project to
 * plain strings for ExportParaViewCommand, which settles on a database (the one given, the
 * project's own or a freshly converted one), connects to it and exports in a task.
 * initializeExport and finalizeExport share PreviousMaker and Initialized, and the second does
 * nothing unless the first has run.
 */
#include "features/export/OANewDataModel.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "runtime/Format.h"
#include "core/PathWalker.h"
#include "features/export/DeveloperExports.h"
#include "core/QvxTasks.h"
#include "core/ShellTools.h"
#include "core/Translate.h"
#include "objects/ObjectAccessors.h"
#include "projectdb/ProjectDBFacade.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/ProjectManager.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "features/export/ConverterExecutor.h"
#include "features/export/ParaViewExport.h"

namespace qvx {

namespace oa_new_data_model {

// Indexed by TExportMode: TextToExportMode casts the index of a text straight to the enum, so the
// order here must stay that of emAll, emMeshOnly, emMeshEntities.
const char* const ModeTexts[] = {"all", "meshonly", "meshentities"};

// A private temporary folder (mode 0700) named after the prefix; removed with
// everything in it when the scope ends.
class TPrivateTempFolder {
public:
  // mkdtemp replaces the six X characters in place, hence the local, writable string. The prefix
  // is appended without a separator, so the temporary directory has to end in a slash, as the
  // fallback does.
  explicit TPrivateTempFolder(const std::string& APrefix) {
    std::string pattern = GetTempDirectory();
    if (pattern.empty()) pattern = "/tmp/";
    pattern += APrefix + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
      throw Exception(Format("Cannot create a temporary folder in %s", {GetTempDirectory()}));
    FFolder = pattern + "/";
  }
  ~TPrivateTempFolder() { (void)DeleteDirectoryTree(FFolder); }
  // A copy would delete the folder at the end of its own scope while the other object still uses
  // it.
  TPrivateTempFolder(const TPrivateTempFolder&) = delete;
  TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;
  const std::string& Folder() const { return FFolder; }

private:
  std::string FFolder;
};

// A null parameter and one of another class both give an empty text, since dynamic_cast yields
// null for either.
std::string TextOf(const TCommandParameter* AParameter) {
  const auto* text = dynamic_cast<const TComParText*>(AParameter);
  return text ? text->Value() : std::string();
}

// The answer comes from looking again, not from create_directories, which returns false when the
// folder already exists, for example because another process made it in the meantime. The
// error_code overloads turn file system errors into false instead of exceptions.
bool MakeTargetFolder(const std::string& AFolder) {
  std::error_code error;
  if (std::filesystem::is_directory(AFolder, error)) return true;
  std::filesystem::create_directories(AFolder, error);
  return std::filesystem::is_directory(AFolder, error);
}

std::shared_ptr<TOANewDataModel> Accessor;
TVistarHelperObjectMaker PreviousMaker;
bool Initialized = false;

}  // namespace oa_new_data_model

using namespace oa_new_data_model;

// "Disk full\r\nOriginal call stack: ..." becomes "Disk full": the text is cut at the marker, then
// the line ends left before it are dropped. A message without the marker loses just its trailing
// line ends.
std::string WithoutCallStack(const std::string& AMessage) {
  const std::size_t stack = AMessage.find("Original call stack:");
  std::string message = stack == std::string::npos ? AMessage : AMessage.substr(0, stack);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

// A loaded path counts only while the manager still has its facade and the file exists; otherwise
// the name from the project information is tried under the same file check.
std::string OwnDatabaseOf(const TProjectManager& AManager) {
  std::error_code error;
  const std::string loaded = AManager.DatabaseFilePath();
  if (!loaded.empty() && AManager.DBFacade() && std::filesystem::is_regular_file(loaded, error)) return loaded;
  try {
    const std::string named = AManager.ProjectDir() ? AManager.ProjectDir()->DatabaseFile() : std::string();
    if (!named.empty() && std::filesystem::is_regular_file(named, error)) return named;
  } catch (const Exception&) {
    // No project information to name it: none.
  }
  return {};
}

const TCommandName& ExportParaViewCommandName() {
  static const TCommandName name{"__exportparaview", "Export to ParaView", "__epv"};
  return name;
}

std::string TComParExportMode::GetEnumText(const TEnumSelf&, int AIndex) {
  return AIndex >= 0 && AIndex < 3 ? ModeTexts[AIndex] : std::string();
}

// The range check comes before the cast, so no value outside the enum can reach the callers.
TExportMode TComParExportMode::TextToExportMode(const std::string& AText) {
  const int index = StaticClassType().TextToEnumIndex(AText);
  if (index < 0 || index > 2) throw Exception(Format("Unhandled export mode: %s!", {AText}));
  return static_cast<TExportMode>(index);
}

TExportMode TComParExportMode::GetExportMode(const TCommandParameter* AParameter) {
  return TextToExportMode(TextOf(AParameter));
}

const TQvxObjectClass& TOANewDataModel::AccessedClass() const { return TNewDataModelHelper::StaticClassType(); }

std::unique_ptr<TQvxCommandList> TOANewDataModel::CreateCommands() {
  auto own = std::make_unique<TEasyCommandList>(false);
  try {
    TCommandExternal* command = own->AddExternal(
        ExportParaViewCommandName(), {&TComParText::StaticClassType(), &TComParExportMode::StaticClassType()},
        TCommandClassMethod(this, &TOANewDataModel::ComExportParaView));
    // The longer pattern leads to the same method, which tells the two forms apart by the
    // parameter count.
    command->AddPattern(std::make_unique<TPatternClassMethod>(
        std::initializer_list<const TCommandParameterClass*>{
            &TComParText::StaticClassType(), &TComParExportMode::StaticClassType(), &TComParText::StaticClassType()},
        TCommandClassMethod(this, &TOANewDataModel::ComExportParaView)));
  } catch (...) {
    // When a step above throws, the commands already added are deleted here by hand before the
    // exception goes on.
    for (TQvxCommand* command : *own) delete command;
    throw;
  }
  return MergeCommandLists(TOAQvxObject::CreateCommands(), std::move(own));
}

void TOANewDataModel::ComExportParaView(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
  // A null target and one of another class both leave the helper null and end in the error below.
  auto* helper = dynamic_cast<TNewDataModelHelper*>(ATarget);
  TProjectManager* manager = helper ? helper->ProjectManager() : nullptr;
  if (!manager || !AParameters || AParameters->Count() < 2) {
    AOutput.InitializeAsError(TranslateText("No project to export."));
    return;
  }
  const TParaViewExportProject project{manager->ProjectName(), manager->HomeProjectDirectoryName(),
                                       manager->ProjectTempDirectoryName(), OwnDatabaseOf(*manager)};
  // Kept in a local because its address is passed on. A null pointer instead of it means that no
  // database was given, and the project's own is used.
  const std::string database = AParameters->Count() >= 3 ? TextOf(AParameters->GetItem(2)) : std::string();
  ExportParaViewCommand(project, TextOf(AParameters->GetItem(0)), TextOf(AParameters->GetItem(1)),
                        AParameters->Count() >= 3 ? &database : nullptr, AOutput);
}

void ExportParaViewCommand(const TParaViewExportProject& AProject, const std::string& ATargetFolder,
                           const std::string& AMode, const std::string* ADatabaseFile, TCommandOutput& AOutput) {
  if (ATargetFolder.empty() || !MakeTargetFolder(ATargetFolder)) {
    AOutput.InitializeAsError(
        Format(TranslateText("Target directory %s does not exist and it cannot be created."), {ATargetFolder}));
    return;
  }
  // An unknown mode throws from here to the caller rather than filling AOutput. By then the target
  // folder has been made, but neither the temporary folder nor a database.
  const TExportMode mode = TComParExportMode::TextToExportMode(AMode);
  TOptionalResultVariables selection;
  // Unset stands for all results, a set without members for none; the same selection serves the
  // nodal and the stress point results.
  if (mode != emAll) selection = TResultVariableSet{};
  const bool meshEntities = mode == emMeshEntities;

  // Declared before the facade and so destroyed after it: a converted database inside the folder
  // is let go before the folder is deleted.
  const TPrivateTempFolder temp("QueltoExportParaViewTemp");
  std::string database = ADatabaseFile ? *ADatabaseFile : AProject.OwnDatabase;
  if (database.empty()) {
    // No converter to start: the sentence the export dialog shows, what is missing and what the user can do.
    if (const std::string missing = MissingConverterText(); !missing.empty()) {
      AOutput.InitializeAsError(missing);
      return;
    }
    TConverterExecutionResultRec converted;
    try {
      converted = CreateDatabaseFile(AProject.DataFolder, AProject.TempFolder, temp.Folder(), "data.db", "");
    } catch (const Exception& E) {
      // A converter that is missing or cannot run ends the command with its reason.
      AOutput.InitializeAsError(WithoutCallStack(E.Message()));
      return;
    }
    if (converted.ResultCode != 0) {
      AOutput.InitializeAsError(Format(
          "%s: %s", {TranslateText("Database conversion failed"), ConverterResultCodeToText(converted.ResultCode)}));
      return;
    }
    database = converted.DatabaseFile;
  }
  const auto facade = std::make_unique<TProjectDBFacade>();
  try {
    if (facade->Connect(database, true) != TDBFacade::dbsConnected) {
      AOutput.InitializeAsError(TranslateText("Cannot connect to database."));
      return;
    }
    TFMOProject* project = facade->GetProject();
    // The lambda uses this function's locals by reference, so the call must not return before the
    // task has ended.
    TQvxTaskController::ExecuteThreaded(
        TranslateText("Creating ParaView files"),
        [&] {
          ExportToParaView(*facade, project, selection, selection, ATargetFolder, AProject.ProjectName, meshEntities);
        },
        tppNormal);
  } catch (const Exception& E) {
    // The general sentence becomes the error and the reason an extra line below it; a failure to
    // open the database by exception is reported the same way.
    AOutput.InitializeAsError(TranslateText("Error happened while creating ParaView files."));
    AOutput.AddAdditionalInfoLine(WithoutCallStack(E.Message()));
  }
}

void initializeExport() {
  // A second call does nothing. Without this check it would store this file's own maker in
  // PreviousMaker, and finalizeExport could no longer put the earlier one back.
  if (Initialized) return;
  Initialized = true;
  initializeParaViewExport();
  InstallDeveloperExports();
  if (!TObjectAccessors::GetAssociationByClass(&TOANewDataModel::StaticClassType()))
    TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOANewDataModel>());
  PreviousMaker =
      SetVistarHelperObjectMaker(TVistarHelperObject::vhoNewDataModelHelper, [](TVistarProjectManager& AManager) {
        QvxPtr<TNewDataModelHelper> helper = TNewDataModelHelper::Create(nullptr);
        helper->SetName("NewDataModelHelper");
        // The manager is handed over as a plain pointer that the helper does not own; release then
        // passes the helper itself to the base class pointer, so that a single owner remains.
        helper->SetProjectManager(&AManager);
        return QvxPtr<TQvxObject>(helper.release());
      });
}

void finalizeExport() {
  if (!Initialized) return;
  // Cleared so that a later initializeExport installs everything again and fills PreviousMaker
  // anew after the move below.
  Initialized = false;
  UninstallDeveloperExports();
  SetVistarHelperObjectMaker(TVistarHelperObject::vhoNewDataModelHelper, std::move(PreviousMaker));
  if (TObjectAccessors::GetAssociationByClass(&TOANewDataModel::StaticClassType()))
    TObjectAccessors::UnregisterAccessor(&TOANewDataModel::StaticClassType());
}

}  // namespace qvx
