// The "Export to ParaView" dialog: the project's nodal and stress-point result
// variables in two check lists, "Delete temporary files", Export and Cancel,
// over TParaViewExportDialogModel. Once on screen it prepares the lists
// (converting the project first when it was given no database); Export asks
// for a folder (a non-native folder dialog) and runs one export, after which
// the dialog closes.
//
// initializeExportQt() installs the main form's "Export to ParaView" action:
// the settings of the active project, the dialog shown modally, the temporary
// folder deleted afterwards.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/export/ParaViewExportDialogModel.h"

class QCheckBox;
class QSpinBox;
class QPushButton;

namespace Ui {
class TfrmParaViewExport;
}

namespace qvx {

class TfrCheckBoxListWithSelectAll;
class TVistarProjectManager;

class TfrmParaViewExport : public QDialog, private TParaViewExportDialogUi {
public:
  TfrmParaViewExport(QWidget* AOwner, TProjectDBFacade_Abstract* AProjectDBFacade);
  ~TfrmParaViewExport() override;

  void UseConfig(TParaViewExportConfig& AConfig);
  TParaViewExportDialogModel& Model() { return FModel; }

  TfrCheckBoxListWithSelectAll* NodalPanel() const { return FNodalPanel; }
  TfrCheckBoxListWithSelectAll* StressPointPanel() const { return FStressPointPanel; }
  QCheckBox* DeleteBox() const;
  QSpinBox* PiecesBox() const;
  QPushButton* ExportButton() const;
  QPushButton* CancelButton() const;
  // Whether the lists are prepared (the dialog is on screen and its preparation has run).
  bool IsPrepared() const { return FPrepared; }

  void done(int AResult) override;

protected:
  void showEvent(QShowEvent* AEvent) override;

private:
  void WMPrepareExport();
  void btnExportClick();

  bool AskYesNo(const std::string& AText, const std::string& ACaption) override;
  bool AskYesNoWarning(const std::string& AText, const std::string& ACaption) override;
  void ShowError(const std::string& AText, const std::string& ACaption) override;
  std::optional<std::string> ChooseFolder() override;
  bool OpenFolder(const std::string& AFolder) override;

  std::unique_ptr<Ui::TfrmParaViewExport> FUi;
  TParaViewExportDialogModel FModel;
  TfrCheckBoxListWithSelectAll* FNodalPanel = nullptr;        // owned by the form
  TfrCheckBoxListWithSelectAll* FStressPointPanel = nullptr;  // owned by the form
  bool FPreparePosted = false;
  bool FPrepared = false;
  bool FClosed = false;
};

// The settings of the main form's action for a project: its folders and name, a fresh temporary folder
// ("QueltoVistarDatabaseTemp..."), delete on.
TParaViewExportConfig MakeParaViewExportConfig(const TVistarProjectManager& AProject);
// The action: the dialog over the project's own database when the project has one, else over a conversion.
void ShowParaViewExport(QWidget* AOwner, TVistarProjectManager& AProject);

void initializeExportQt();
void finalizeExportQt();

}  // namespace qvx
