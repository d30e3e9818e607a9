/*
 * Shows Qt's folder dialog modally and keeps the chosen folder as text ending in "/". The property
 * setters store values that Execute reads when it builds a dialog on its stack. While that dialog
 * runs, FDialog points to it, so SetSelection and SetStatusText, called from a handler for
 * instance, also change what is on screen. Execute clears the pointer before the dialog is
 * destroyed, and the setters then go back to just storing.
 */
#include "ui/commandline/qt/BrowseDirectoryDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "ui/commandline/qt/QtTexts.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace browse_directory_dialog {

// The folder as the dialog takes it: without its trailing "/" (the root keeps it).
QString PathForm(const std::string& ASelection) {
  // "/home/a//" becomes "/home/a", while "/" stays because the loop stops at one character.
  std::string path = ASelection;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return ToQString(path);
}

// writableLocation may give an empty text or a folder that was never made; both end in the home
// folder.
QString StandardFolder(QStandardPaths::StandardLocation ALocation) {
  const QString folder = QStandardPaths::writableLocation(ALocation);
  return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

}  // namespace browse_directory_dialog

namespace bdd = browse_directory_dialog;

std::string WithTrailingSlash(const std::string& AFolder) {
  if (AFolder.empty() || AFolder.back() == '/') return AFolder;
  return AFolder + "/";
}

TBrowseDirectoryDlg::TBrowseDirectoryDlg() = default;
TBrowseDirectoryDlg::~TBrowseDirectoryDlg() = default;

void TBrowseDirectoryDlg::SetSelection(const std::string& AValue) {
  const std::string value = WithTrailingSlash(AValue);
  if (value == FSelection) return;
  FSelection = value;
  if (FDialog && !FSelection.empty()) FDialog->setDirectory(bdd::PathForm(FSelection));
}

void TBrowseDirectoryDlg::SetStatusText(const std::string& AValue) {
  if (AValue == FStatusText) return;
  FStatusText = AValue;
  if (FDialog)
    if (auto* label = FDialog->findChild<QLabel*>(QStringLiteral("StatusText"))) {
      label->setText(ToQString(FStatusText));
      label->setVisible(!FStatusText.empty());
    }
}

std::string TBrowseDirectoryDlg::RootFolder(TRootID ARoot) {
  switch (ARoot) {
    case TRootID::idDrives: return "/";
    case TRootID::idDesktop:
    case TRootID::idDesktopExpanded: return FromQString(bdd::StandardFolder(QStandardPaths::DesktopLocation));
    case TRootID::idPersonal: return FromQString(bdd::StandardFolder(QStandardPaths::DocumentsLocation));
    case TRootID::idTemplates: return FromQString(bdd::StandardFolder(QStandardPaths::TemplatesLocation));
    case TRootID::idNetwork: break;
  }
  return FromQString(QDir::homePath());
}

bool TBrowseDirectoryDlg::Execute(QWidget* AOwner) {
  QFileDialog dialog(AOwner, ToQString(FTitle));
  dialog.setObjectName(QStringLiteral("BrowseDirectoryDialog"));
  // Comes before the layout is used below: the status label goes into the grid of Qt's own
  // widgets, which a native dialog does not have.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Without CanCreateNewDir the dialog offers no new folder.
  dialog.setOption(QFileDialog::ReadOnly, !FCanCreateNewDir);
  dialog.setDirectory(ToQString(RootFolder(FRoot)));
  // Set after the root folder so that a stored selection wins over it.
  if (!FSelection.empty()) dialog.setDirectory(bdd::PathForm(FSelection));
  auto* status = new QLabel(ToQString(FStatusText), &dialog);
  status->setObjectName(QStringLiteral("StatusText"));
  status->setVisible(!FStatusText.empty());
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(status, grid->rowCount(), 0, 1, -1);
  QObject::connect(&dialog, &QFileDialog::currentChanged, [this](const QString& APath) {
    if (FOnSelChanged) FOnSelChanged(FromQString(APath));
  });
  FDialog = &dialog;
  // Declared after the dialog, hence destroyed before it: FDialog is null again on each way out,
  // an exception included, before the dialog goes.
  struct TForget {
    QFileDialog*& Dialog;
    ~TForget() { Dialog = nullptr; }
  } forget{FDialog};
  // Runs from the event loop instead of here, so that centring can use the size of the shown
  // dialog. On a screen 1920 wide starting at 0, a dialog 800 wide moves to x = 560.
  QTimer::singleShot(0, &dialog, [this, &dialog] {
    if (FCenter)
      if (QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        dialog.move(area.left() + (area.width() - dialog.width()) / 2,
                    area.top() + (area.height() - dialog.height()) / 2);
      }
    if (FOnCreate) FOnCreate();
  });
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  SetSelection(FromQString(chosen.front()));
  return true;
}

}  // namespace qvx
