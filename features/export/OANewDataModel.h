// The ParaView export as a text command of every open project:
//
//   __exportparaview "<target folder>" all|meshonly|meshentities ["<project database>"]
//
// (caption "Export to ParaView", short name "__epv") on the project's helper
// object TNewDataModelHelper. The target folder is made with its parents when
// missing; the export folder "<project> - ParaViewExport" in it is replaced
// without a question. The database is the third parameter when given, else
// the project's own database (the one it was loaded from, or the one its
// project information names beside its files), else a temporary one the
// converter makes from the project's files in a private temporary folder (made
// with mkdtemp, mode 0700, removed when the command ends on every path).
// Failures come back as the command's error.
#pragma once

#include <cstdint>
#include <string>

#include "commands/OAQvxBase.h"
#include "commands/QvxComplexCommandParameters.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

class TProjectManager;

enum TExportMode : std::uint8_t { emAll, emMeshOnly, emMeshEntities };

class TNewDataModelHelper : public TQvxObject {
  QVX_METACLASS(TNewDataModelHelper, TQvxObject)

public:
  TProjectManager* ProjectManager() const { return FProjectManager; }
  void SetProjectManager(TProjectManager* AValue) { FProjectManager = AValue; }

private:
  TProjectManager* FProjectManager = nullptr;  // not owned
};

// "all" | "meshonly" | "meshentities".
class TComParExportMode : public TComParEnumeration {
  QVX_COMMAND_PARAMETER_CLASS(TComParExportMode, TComParEnumeration)

public:
  static int GetEnumCount(const TEnumSelf&) { return 3; }
  static std::string GetEnumText(const TEnumSelf&, int AIndex);
  // Exception "Unhandled export mode: %s!" for a text that is none of them.
  static TExportMode TextToExportMode(const std::string& AText);
  static TExportMode GetExportMode(const TCommandParameter* AParameter);
};

class TOANewDataModel : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOANewDataModel, TOAQvxObject)

public:
  explicit TOANewDataModel(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override;
  std::unique_ptr<TQvxCommandList> CreateCommands() override;

  void ComExportParaView(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
};

const TCommandName& ExportParaViewCommandName();

// What the command needs of the project: its name, its data and temporary
// folders, and its own database (empty when it was not loaded from one).
struct TParaViewExportProject {
  std::string ProjectName;
  std::string DataFolder;
  std::string TempFolder;
  std::string OwnDatabase;
};
// The project's own database: the one it was loaded from, else the database
// its project information names when that file is there (a project opened from
// its files beside its database); empty for none.
std::string OwnDatabaseOf(const TProjectManager& AManager);
// A message raised in a task carries the worker's call stack after it (for the
// log); what the user reads is the message alone.
std::string WithoutCallStack(const std::string& AMessage);

// The command's work on the texts of its parameters (target folder, mode and
// optionally a database file); the result goes to AOutput. Exception
// "Unhandled export mode: %s!" for a mode that is none of the three.
void ExportParaViewCommand(const TParaViewExportProject& AProject, const std::string& ATargetFolder,
                           const std::string& AMode, const std::string* ADatabaseFile, TCommandOutput& AOutput);

// Start of the export: reads the hidden toggle ENABLE_NDM once, registers the
// accessor and installs the maker of every project's TNewDataModelHelper.
// Finalizing undoes both.
void initializeExport();
void finalizeExport();

}  // namespace qvx
