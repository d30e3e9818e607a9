/*
 * Connects the ParaView export form to its model: the form holds the widgets, FModel does the work
 * and calls back through the private overrides below for questions, errors and a folder. The first
 * showing posts WMPrepareExport, which fills both check lists and sets FPrepared; until then an
 * Export click does nothing. Each way of closing the dialog ends in done(), which closes the
 * model; FClosed is shared with the destructor so that this happens once. ShowParaViewExport owns
 * what the dialog borrows, the settings and the database connection, and keeps both alive until
 * the dialog is gone.
 */
#include "features/export/qt/FrmParaViewExport.h"

#include <stdlib.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <vector>

#include "core/MessageBoxes.h"
#include "core/PathWalker.h"
#include "core/ShellTools.h"
#include "core/Translate.h"
#include "features/export/OANewDataModel.h"
#include "project/manager/VistarProjectManager.h"
#include "projectdb/ProjectDBFacade.h"
#include "runtime/Exceptions.h"
#include "ui/views/qt/CheckBoxListWithSelectAll.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "ui_FrmParaViewExport.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_paraview_export {

QString Tr(const QString& AText) { return QString::fromStdString(TranslateText(AText.toStdString())); }

}  // namespace frm_paraview_export

using frm_paraview_export::Tr;

TfrmParaViewExport::TfrmParaViewExport(QWidget* AOwner, TProjectDBFacade_Abstract* AProjectDBFacade)
    : QDialog(AOwner), FUi(std::make_unique<Ui::TfrmParaViewExport>()), FModel(AProjectDBFacade, *this) {
  // Creates the widgets FUi points to, so it has to run before every line below that uses one.
  FUi->setupUi(this);
  setObjectName("TfrmParaViewExport");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The lists take the second row of the results grid, left and right; the columns share the width.
  FNodalPanel = new TfrCheckBoxListWithSelectAll(FUi->gbResults);
  FNodalPanel->setObjectName("frNodalResults");
  FStressPointPanel = new TfrCheckBoxListWithSelectAll(FUi->gbResults);
  FStressPointPanel->setObjectName("frStressPointResults");
  FUi->grdpnlResults->addWidget(FNodalPanel, 1, 0);
  FUi->grdpnlResults->addWidget(FStressPointPanel, 1, 1);
  FUi->grdpnlResults->setColumnStretch(0, 1);
  FUi->grdpnlResults->setColumnStretch(1, 1);
  FUi->grdpnlResults->setRowStretch(1, 1);
  FUi->grdpnlMain->setRowStretch(0, 1);
  // The texts set in the form are replaced one by one from here on; a widget added to the form
  // stays untranslated until it has a line here too.
  setWindowTitle(Tr(windowTitle()));
  FUi->gbResults->setTitle(Tr(FUi->gbResults->title()));
  FUi->lblNodalResults->setText(Tr(FUi->lblNodalResults->text()));
  FUi->lblStressPointResults->setText(Tr(FUi->lblStressPointResults->text()));
  FUi->cbDelete->setText(Tr(FUi->cbDelete->text()));
  FUi->lblPieces->setText(Tr(FUi->lblPieces->text()));
  FUi->sePieces->setToolTip(Tr(FUi->sePieces->toolTip()));
  // Set before the connection is made, so that showing the model's own number does not send it
  // back through SetPieces.
  FUi->sePieces->setValue(FModel.Pieces());
  connect(FUi->sePieces, &QSpinBox::valueChanged, this, [this](int AValue) { FModel.SetPieces(AValue); });
  for (QPushButton* button : {FUi->btnExport, FUi->btnCancel}) button->setText(Tr(button->text()));
  connect(FUi->btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Qt sends clicked for a user's click but not for setChecked, so UseConfig can set the box
  // without calling the model a second time.
  connect(FUi->cbDelete, &QCheckBox::clicked, this, [this](bool AChecked) { FModel.SetDeleteDatabase(AChecked); });
}

// Covers a dialog destroyed without passing through done(), such as one never shown: the model is
// then closed as not exported.
TfrmParaViewExport::~TfrmParaViewExport() {
  if (!FClosed) FModel.Close(false);
}

QCheckBox* TfrmParaViewExport::DeleteBox() const { return FUi->cbDelete; }
QSpinBox* TfrmParaViewExport::PiecesBox() const { return FUi->sePieces; }
QPushButton* TfrmParaViewExport::ExportButton() const { return FUi->btnExport; }
QPushButton* TfrmParaViewExport::CancelButton() const { return FUi->btnCancel; }

void TfrmParaViewExport::UseConfig(TParaViewExportConfig& AConfig) {
  FModel.UseConfig(AConfig);
  FUi->cbDelete->setChecked(AConfig.FDeleteDatabase);
}

// Qt calls this at every showing, also after a hide; the flag lets only the first one prepare. The
// zero timer runs the preparation from the event loop, after this showing has returned, and with
// the dialog as its context the call is dropped when the dialog is destroyed first.
void TfrmParaViewExport::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  if (FPreparePosted) return;
  FPreparePosted = true;
  QTimer::singleShot(0, this, [this] { WMPrepareExport(); });
}

void TfrmParaViewExport::WMPrepareExport() {
  bool prepared = false;
  try {
    prepared = FModel.Prepare();
  } catch (const Exception& E) {
    // Nothing may leave the event loop: a database that cannot be opened is said and closes the dialog.
    ShowErrorMessage(WithoutCallStack(E.Message()), TranslateText("ParaView export"));
  }
  // Reached after an exception and also when Prepare simply answers false. The reject goes through
  // done(), which closes the model with false.
  if (!prepared) {
    reject();
    return;
  }
  FNodalPanel->UpdateItems(FModel.NodalNames());
  FStressPointPanel->UpdateItems(FModel.StressPointNames());
  // Set last, so that an Export click counts only once both lists are filled.
  FPrepared = true;
}

void TfrmParaViewExport::btnExportClick() {
  if (!FPrepared) return;
  std::vector<std::string> nodal, stressPoint;
  FNodalPanel->GetCheckedItemsInto(nodal);
  FStressPointPanel->GetCheckedItemsInto(stressPoint);
  bool exported = false;
  try {
    // After an exception or a false answer the dialog stays open with its check marks, and the
    // user can try again or cancel.
    exported = FModel.Export(nodal, stressPoint);
  } catch (const Exception& E) {
    ShowErrorMessage(WithoutCallStack(E.Message()), TranslateText("ParaView export"));
  }
  // Accepting leads to done(), which tells the model that the export succeeded.
  if (exported) accept();
}

// Export, Cancel and the window's close button all arrive here. FClosed is set before the model is
// closed, so a repeated call or the destructor does not close it again: after Cancel the model
// gets Close(false) here and the destructor skips its own.
void TfrmParaViewExport::done(int AResult) {
  if (!FClosed) {
    FClosed = true;
    FModel.Close(AResult == QDialog::Accepted);
  }
  QDialog::done(AResult);
}

bool TfrmParaViewExport::AskYesNo(const std::string& AText, const std::string& ACaption) {
  // The qvx:: is needed: without it the name would find this method itself and recurse without
  // end.
  return qvx::AskYesNo(AText, ACaption);
}

bool TfrmParaViewExport::AskYesNoWarning(const std::string& AText, const std::string& ACaption) {
  return qvx::AskYesNoWarning(AText, ACaption);
}

void TfrmParaViewExport::ShowError(const std::string& AText, const std::string& ACaption) {
  ShowErrorMessage(AText, ACaption);
}

// Answers nothing when the user cancels, when no entry is selected, or when the selection is not
// an existing directory.
std::optional<std::string> TfrmParaViewExport::ChooseFolder() {
  QFileDialog dialog(this, Tr("Select folder"));
  dialog.setObjectName("dlgSelectFolder");
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const std::string folder = dialog.selectedFiles().front().toStdString();
  std::error_code error;
  // The overload with an error code answers false for a path that cannot be examined, where the
  // other one would throw.
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

bool TfrmParaViewExport::OpenFolder(const std::string& AFolder) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(AFolder)));
}

TParaViewExportConfig MakeParaViewExportConfig(const TVistarProjectManager& AProject) {
  TParaViewExportConfig config;
  config.FProjectDataFolder = AProject.HomeProjectDirectoryName();
  config.FProjectTempFolder = AProject.ProjectTempDirectoryName();
  config.FProjectName = AProject.ProjectName();
  // A folder of the user's alone, made now, so that no one else can place the database there first.
  std::string pattern = GetUniqueTempName("QueltoVistarDatabaseTemp") + "_XXXXXX";
  // mkdtemp writes the final name over the six X characters in place, which is why the pattern is
  // a modifiable string and is read again afterwards.
  if (::mkdtemp(pattern.data())) config.FDatabaseFileTargetDirectory = pattern;
  else config.FDatabaseFileTargetDirectory = GetUniqueTempName("QueltoVistarDatabaseTemp");
  config.FDeleteDatabase = true;
  return config;
}

void ShowParaViewExport(QWidget* AOwner, TVistarProjectManager& AProject) {
  // Declared outside the inner block, so that the dialog and the connection are gone before the
  // temporary folder is deleted.
  TParaViewExportConfig config = MakeParaViewExportConfig(AProject);
  {
    // The database the export reads, as the export command finds it: the project's own connected one when it was
    // loaded from it; else its database beside its files, read-only here; else a conversion of its files.
    TProjectDBFacade_Abstract* facade = AProject.IsNDMEnabled() ? AProject.DBFacade() : nullptr;
    // Declared before the dialog and therefore destroyed after it: the dialog's model works with a
    // plain pointer to this connection.
    std::unique_ptr<TProjectDBFacade> beside;
    if (!facade)
      if (const std::string database = OwnDatabaseOf(AProject); !database.empty()) {
        beside = std::make_unique<TProjectDBFacade>();
        // When the connection fails, facade stays null and the dialog starts without a database,
        // as if none had been found.
        if (beside->Connect(database, true) == TDBFacade::dbsConnected) facade = beside.get();
        else beside.reset();
      }
    TfrmParaViewExport dialog(AOwner, facade);
    dialog.UseConfig(config);
    // The project's: it goes when the project's window worked in does.
    ExecModal(dialog, WindowWorkedIn());
  }
  if (!config.FDatabaseFileTargetDirectory.empty()) DeleteDirectoryTree(config.FDatabaseFileTargetDirectory);
}

void initializeExportQt() { SetParaViewExportHook(ShowParaViewExport); }

void finalizeExportQt() { SetParaViewExportHook({}); }

}  // namespace qvx
