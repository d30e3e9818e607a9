// The state and rules of the "Export to ParaView" dialog, apart from its
// widgets: the disk-space estimate, the conversion of a project's result files
// into a temporary project database (when the dialog is not handed the
// project's own database), the lists of exportable variables, one export into
// "<folder>/<project> - ParaViewExport", and what becomes of the temporary
// database (deleted, or moved into the export folder).
//
// The window answers the questions and shows the boxes through
// TParaViewExportDialogUi; texts are translated before they get there.
//
//   TParaViewExportDialogModel model(nullptr, ui);   // converts the project itself
//   model.UseConfig(config);
//   if (!model.Prepare()) close();                    // on screen
//   if (model.Export(checkedNodal, checkedStress)) accept();
//   model.Close(accepted);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/export/ParaViewExport.h"

namespace qvx {

class TFMOProject;
class TProjectDBFacade_Abstract;

// The settings of one export, made by the main form's action; the dialog keeps a reference.
struct TParaViewExportConfig {
  bool FDeleteDatabase = true;
  std::string FDatabaseFile;                 // the temporary database, once converted
  std::string FDatabaseFileTargetDirectory;  // where it is made
  std::string FProjectDataFolder;
  std::string FProjectTempFolder;
  std::string FProjectName;
};

// What the dialog asks of its window.
class TParaViewExportDialogUi {
public:
  virtual ~TParaViewExportDialogUi() = default;
  virtual bool AskYesNo(const std::string& AText, const std::string& ACaption) = 0;
  virtual bool AskYesNoWarning(const std::string& AText, const std::string& ACaption) = 0;
  virtual void ShowError(const std::string& AText, const std::string& ACaption) = 0;
  // An existing folder, or nothing when the user cancels.
  virtual std::optional<std::string> ChooseFolder() = 0;
  // Asks the desktop to open the folder; false when it could not.
  virtual bool OpenFolder(const std::string& AFolder) = 0;
};

class TParaViewExportDialogModel {
public:
  // Without a facade the model makes its own, unconnected one, converts the project and connects it.
  TParaViewExportDialogModel(TProjectDBFacade_Abstract* AProjectDBFacade, TParaViewExportDialogUi& AUi);
  ~TParaViewExportDialogModel();
  TParaViewExportDialogModel(const TParaViewExportDialogModel&) = delete;
  TParaViewExportDialogModel& operator=(const TParaViewExportDialogModel&) = delete;

  void UseConfig(TParaViewExportConfig& AConfig) { FConfig = &AConfig; }
  TParaViewExportConfig* Config() const { return FConfig; }
  bool OwnsFacade() const { return FOwnDBFacade; }
  // The check box "Delete temporary files".
  void SetDeleteDatabase(bool ADelete);
  // The pieces of each step's data sets (1 to 256; the export settings' value to begin with). An export keeps
  // the choice in the settings.
  void SetPieces(std::int32_t APieces);
  std::int32_t Pieces() const { return FPieces; }

  // Once the dialog is on screen: the disk check, the conversion and the lists. False: close the dialog.
  // Raises "Cannot connect to file (%s)!" when the converted database cannot be opened.
  bool Prepare();
  // The names of the lists, sorted as the dictionaries keep them.
  std::vector<std::string> NodalNames() const;
  std::vector<std::string> StressPointNames() const;

  // One export of the ticked names; true when it ran (the dialog then closes with OK), false when the
  // user stopped it on the way (the dialog stays open).
  bool Export(const std::vector<std::string>& ANodalChecked, const std::vector<std::string>& AStressPointChecked);
  // The dialog closes: the facade and the lists go; a temporary database no finished export used is deleted.
  void Close(bool AAccepted);

  // The estimate: free gigabytes of the drive of a path (0 when it cannot be asked), the sizes of the
  // entries directly in a folder, and the two project folders together.
  static double GetFreeDiskSpaceGB(const std::string& APath);
  static double GetFolderSizeGB(const std::string& AFolder);
  double GetProjectSizeGB() const;
  // Tests stand in a drive of a known free space.
  void SetFreeDiskSpace(std::function<double(const std::string&)> AFreeSpace) { FFreeSpace = std::move(AFreeSpace); }

private:
  bool ConfirmDiskSpace(const std::string& APath, double AFactor);
  bool HasEnoughDiskSpace(const std::string& APath, double AFactor) const;
  bool ConvertProjectDatabase();
  void ConnectDatabase();
  void DisconnectDatabase();
  void DeleteTemporaryDatabase();
  void FinishTemporaryDatabase(const std::string& AExportFolder);
  static void GetSelectedResultVariablesInto(const std::vector<std::string>& ANames,
                                             const TResultVariableDictionary& ADictionary,
                                             TResultVariableSet& ASelection);

  TParaViewExportDialogUi& FUi;
  TParaViewExportConfig* FConfig = nullptr;  // not owned
  TResultVariableDictionary FNodalResults;
  TResultVariableDictionary FStressPointResults;
  std::unique_ptr<TProjectDBFacade_Abstract> FOwnFacade;
  TProjectDBFacade_Abstract* FDBFacade = nullptr;
  TFMOProject* FProject = nullptr;  // not owned
  bool FOwnDBFacade = false;
  std::int32_t FPieces = ReadParaViewExportSettings().Pieces;
  std::function<double(const std::string&)> FFreeSpace;
};

}  // namespace qvx
