#include "ui/views/qt/QtProjectOpenDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <map>

#include "project/manager/FileRequester.h"

namespace qvx {

namespace qt_project_open_dialog {

std::string gStartFolder;
QPointer<QFileDialog> gActiveDialog;

// "description|masks|description|masks|" as name filters "description (masks)".
QStringList NameFilters(const std::string& AFilter) {
  const QStringList parts = QString::fromStdString(AFilter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString masks = parts[i + 1].trimmed().replace(';', ' ');
    if (description.isEmpty() || masks.isEmpty()) continue;
    filters << (description.contains('(') ? description : description + " (" + masks + ")");
  }
  filters << QObject::tr("All files (*)");
  return filters;
}

class TQtProjectOpenDialog : public IProjectOpenDialog {
public:
  bool Execute(TFileRequester& ARequester, bool /*APreviewIsVisible*/, bool /*AListviewerIsVisible*/,
               const std::string& AFilter, std::string& ASelectedFile, std::string& ASelectedStep) override {
    QFileDialog dialog(QApplication::activeWindow(), QObject::tr("Open project"), QString::fromStdString(gStartFolder));
    dialog.setObjectName("TProjectFileDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(NameFilters(AFilter));
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                     [&](const QString& APath) { ARequester.SetFilename(APath.toStdString()); });
    gActiveDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    gActiveDialog = nullptr;
    if (!accepted) return false;
    ASelectedFile = dialog.selectedFiles().front().toStdString();
    ASelectedStep.clear();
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
  static const std::map<int, std::pair<QMessageBox::StandardButton, QMessageBox::ButtonRole>> kButtons = {
      {IDOK, {QMessageBox::Ok, QMessageBox::AcceptRole}},
      {IDCANCEL, {QMessageBox::Cancel, QMessageBox::RejectRole}},
      {IDABORT, {QMessageBox::Abort, QMessageBox::RejectRole}},
      {IDRETRY, {QMessageBox::Retry, QMessageBox::AcceptRole}},
      {IDIGNORE, {QMessageBox::Ignore, QMessageBox::AcceptRole}},
      {IDYES, {QMessageBox::Yes, QMessageBox::YesRole}},
      {IDNO, {QMessageBox::No, QMessageBox::NoRole}}};
  std::map<QAbstractButton*, int> answers;
  const int fallback = DefaultPromptAnswer(ARequest.Flags);
  for (int answer : PromptButtons(ARequest.Flags)) {
    QAbstractButton* button = box.addButton(kButtons.at(answer).first);
    answers[button] = answer;
    if (answer == fallback) box.setDefaultButton(static_cast<QPushButton*>(button));
  }
  box.exec();
  const auto chosen = answers.find(box.clickedButton());
  // Closed without a button: the box's escape answer, else its default.
  if (chosen == answers.end()) {
    const std::vector<int> buttons = PromptButtons(ARequest.Flags);
    for (int answer : buttons)
      if (answer == IDCANCEL || answer == IDNO) return answer;
    return fallback;
  }
  return chosen->second;
}

void InstallQtPromptService() {
  SetPromptService(std::make_shared<TQtPromptService>());
  SetPromptQueuedHook([] {
    if (QCoreApplication* application = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          application, [] { DrainPromptQueue(); }, Qt::QueuedConnection);
  });
}

}  // namespace qvx
