/*
 * Provides the program's project-open dialog and its message boxes on Qt. The open dialog is a
 * QFileDialog extended with a preview and a phase list; each change of selection passes the path
 * to the file requester, then refreshes both panes. Once accepted, it returns the file and a step,
 * taken from the phase list or else from the requester. The prompt service turns flag-based
 * requests into a QMessageBox and maps the clicked button back to its answer code. Both parts take
 * effect through their install functions.
 */
#include "ui/views/qt/QtProjectOpenDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <map>

#include "project/manager/FileRequester.h"
#include "project/manager/ProjectPreviewPane.h"
#include "ui/views/qt/ProjectOpenForms.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace qt_project_open_dialog {

std::string gStartFolder;
// A QPointer, so it becomes null by itself if the dialog is destroyed before Execute clears it.
QPointer<QFileDialog> gActiveDialog;

// "description|masks|description|masks|" as name filters "description (masks)".
QStringList NameFilters(const std::string& AFilter) {
  const QStringList parts = QString::fromStdString(AFilter).split('|');
  QStringList filters;
  // Takes the parts in pairs and ignores a leftover one: "Projects|*.a;*.b|" splits into three
  // parts, of which the first two give "Projects (*.a *.b)" and the empty third is skipped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString masks = parts[i + 1].trimmed().replace(';', ' ');
    if (description.isEmpty() || masks.isEmpty()) continue;
    // Qt separates the masks in the parentheses by blanks, not by ";".
    filters << (description.contains('(') ? QString(description).replace(';', ' ') : description + " (" + masks + ")");
  }
  filters << QObject::tr("All files (*)");
  return filters;
}

class TQtProjectOpenDialog : public IProjectOpenDialog {
public:
  bool Execute(TFileRequester& ARequester, bool APreviewIsVisible, bool AListviewerIsVisible,
               const std::string& AFilter, std::string& ASelectedFile, std::string& ASelectedStep) override {
    QFileDialog dialog(QApplication::activeWindow(), QObject::tr("Open project"), QString::fromStdString(gStartFolder));
    dialog.setObjectName("TProjectFileDialog");
    // Qt's own dialog is required: a native one would not show the widgets added to the layout,
    // and the child lookups below would have no effect on it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(NameFilters(AFilter));
    // The preview right of the file list, the phase list below both.
    TFrmProjectPreview* preview = nullptr;
    TFrmProjectListView* phases = nullptr;
    // If the layout is not a grid, both panes stay null and the dialog works without them; the
    // code below checks for that.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      const int rows = grid->rowCount(), columns = grid->columnCount();
      if (APreviewIsVisible) {
        preview = new TFrmProjectPreview(&dialog);
        // The row and column counts were read before anything was added. In a grid of 4 rows and 3
        // columns the preview takes column 3 over rows 0 to 3, and the phase list takes row 4
        // across 4 columns, or 3 without a preview.
        grid->addWidget(preview, 0, columns, rows, 1);
      }
      if (AListviewerIsVisible) {
        phases = new TFrmProjectListView(&dialog, ARequester.ShowSteps(), preview);
        grid->addWidget(phases, rows, 0, 1, columns + (preview ? 1 : 0));
      }
      dialog.resize(dialog.sizeHint().expandedTo(QSize(900, 600)));
    }
    // The file list's size, type and date columns as wide as their texts, the name taking the rest.
    if (auto* files = dialog.findChild<QTreeView*>("treeView")) {
      QHeaderView* header = files->header();
      header->setStretchLastSection(false);
      header->setSectionResizeMode(0, QHeaderView::Stretch);
      for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    QString shownPath;
    auto selectionChanged = [&](const QString& APath) {
      // One click can be reported by both the file list and the name box; the second report with
      // the same path ends here, so the panes are not loaded twice.
      if (APath == shownPath) return;
      shownPath = APath;
      ARequester.SetFilename(APath.toStdString());
      if (preview) {
        preview->Pane().InitializePreview();
        preview->Refresh();
      }
      if (phases) {
        TProjectLoader_Abstract* loader = nullptr;
        // A file that cannot be loaded must not throw out of a Qt signal handler. It is treated
        // like a folder, with a null loader.
        try {
          loader = QFileInfo(APath).isFile() ? ARequester.CreateProjectLoader() : nullptr;
        } catch (const std::exception&) {
          loader = nullptr;
        }
        phases->LoadList(loader);
      }
    };
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, selectionChanged);
    // A name typed (or completed) in the file-name box counts as a selection too.
    if (auto* nameEdit = dialog.findChild<QLineEdit*>("fileNameEdit"))
      QObject::connect(nameEdit, &QLineEdit::textChanged, &dialog, [&](const QString& AText) {
        // The text may be only a name, so it is resolved against the folder on display. Half-typed
        // names are not existing files and change nothing.
        const QString path = dialog.directory().absoluteFilePath(AText);
        if (!AText.isEmpty() && QFileInfo(path).isFile()) selectionChanged(path);
      });
    gActiveDialog = &dialog;
    const bool accepted = ExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    gActiveDialog = nullptr;
    // On cancel the output arguments stay untouched, but the requester keeps the last path that
    // was highlighted.
    if (!accepted) return false;
    ASelectedFile = dialog.selectedFiles().front().toStdString();
    ASelectedStep = phases ? phases->GetStep() : std::string();
    if (ASelectedStep.empty()) {
      // The requester may still hold another path than the accepted one, so it gets the final file
      // before it is asked for the step.
      ARequester.SetFilename(ASelectedFile);
      ASelectedStep = ARequester.GetLastStepPhase();
    }
    return true;
  }
};

}  // namespace qt_project_open_dialog

using namespace qt_project_open_dialog;

void SetProjectOpenDialogStartFolder(const std::string& AFolder) { gStartFolder = AFolder; }
QWidget* ActiveProjectOpenDialog() { return gActiveDialog.data(); }

void InstallQtProjectOpenDialog() {
  TFileRequester::SetProjectOpenDialogFactory([] { return std::make_unique<TQtProjectOpenDialog>(); });
}

int TQtPromptService::ShowMessageBox(const TPromptRequest& ARequest) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (ARequest.Flags & MB_ICONMASK) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
  }
  QMessageBox box(icon, QString::fromStdString(ARequest.Caption), QString::fromStdString(ARequest.Text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  // What a message names (a file, an address) can be copied from it.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  static const std::map<int, std::pair<QMessageBox::StandardButton, QMessageBox::ButtonRole>> kButtons = {
      {IDOK, {QMessageBox::Ok, QMessageBox::AcceptRole}},
      {IDCANCEL, {QMessageBox::Cancel, QMessageBox::RejectRole}},
      {IDABORT, {QMessageBox::Abort, QMessageBox::RejectRole}},
      {IDRETRY, {QMessageBox::Retry, QMessageBox::AcceptRole}},
      {IDIGNORE, {QMessageBox::Ignore, QMessageBox::AcceptRole}},
      {IDYES, {QMessageBox::Yes, QMessageBox::YesRole}},
      {IDNO, {QMessageBox::No, QMessageBox::NoRole}}};
  std::map<QAbstractButton*, int> answers;
  // Serves twice: as the preselected button and as the last resort when the box is closed without
  // one.
  const int fallback = DefaultPromptAnswer(ARequest.Flags);
  for (int answer : PromptButtons(ARequest.Flags)) {
    // The at() lookup throws for an answer code that is not in the table, so a new code needs an
    // entry there first.
    QAbstractButton* button = box.addButton(kButtons.at(answer).first);
    answers[button] = answer;
    if (answer == fallback) box.setDefaultButton(static_cast<QPushButton*>(button));
  }
  ExecModal(box);
  // Without a clicked button the lookup is for null, which is never a key of the map, and so ends
  // in the branch below.
  const auto chosen = answers.find(box.clickedButton());
  // Closed without a button: the box's escape answer, else its default.
  if (chosen == answers.end()) {
    const std::vector<int> buttons = PromptButtons(ARequest.Flags);
    // The first of the two codes in button order wins. A box with Yes and No answers IDNO, while
    // one with only OK has neither and gives the fallback.
    for (int answer : buttons)
      if (answer == IDCANCEL || answer == IDNO) return answer;
    return fallback;
  }
  return chosen->second;
}

void InstallQtPromptService() {
  SetPromptService(std::make_shared<TQtPromptService>());
  // The queue is drained later from the application's event loop, in the application object's
  // thread, and not inside the call that queued the prompt. Without an application object the hook
  // does nothing.
  SetPromptQueuedHook([] {
    if (QCoreApplication* application = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          application, [] { DrainPromptQueue(); }, Qt::QueuedConnection);
  });
}

}  // namespace qvx
