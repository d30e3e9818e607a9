#include "ui/shell/qt/SaveFileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <utility>

#include "visualization/core/ReportResultData.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace save_file_dialogs {

TSaveFileQuestion PreviousQuestion;
TConfirmOverwriteShower PreviousShower;
bool Installed = false;

// The owner of a dialog: the named window, else the active window, else the first visible main window.
QWidget* OwnerOf(TWindowHandle AHandle) {
  if (AHandle != 0)
    if (QWidget* widget = QWidget::find(static_cast<WId>(AHandle))) return widget->window();
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && !qobject_cast<QDialog*>(widget)) return widget;
  return nullptr;
}

// "&Skip" shown as Qt marks mnemonics (it does the same): the captions stand as they are.
QString Text(const std::string& AText) { return QString::fromStdString(AText); }

}  // namespace save_file_dialogs

using namespace save_file_dialogs;

QStringList QtNameFiltersOf(const std::string& AFilter) {
  const QStringList parts = QString::fromStdString(AFilter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = pattern.trimmed();
    // Qt matches the patterns in brackets; the system's descriptions often name them already.
    if (description.contains('(') && description.endsWith(')')) {
      filters << description;
    } else {
      filters << description + " (" + patterns.join(' ') + ")";
    }
  }
  return filters;
}

std::vector<std::string> ExtensionsOfNameFilter(const QString& ANameFilter) {
  std::vector<std::string> extensions;
  static const QRegularExpression pattern(R"(\*\.([A-Za-z0-9_]+))");
  for (auto it = pattern.globalMatch(ANameFilter); it.hasNext();)
    extensions.push_back(it.next().captured(1).toStdString());
  return extensions;
}

std::string AskSaveFileNameWithQtDialog(const TSaveFileRequest& ARequest, QWidget* AOwner) {
  QFileDialog dialog(AOwner ? AOwner : OwnerOf(ARequest.Owner), QString::fromStdString(ARequest.Title));
  dialog.setObjectName("SaveFileDialog");
  // Qt's own dialog: the same on every desktop, and reachable by the program's tests.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = QtNameFiltersOf(ARequest.Filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  const QString proposed = QString::fromStdString(ARequest.FileName);
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  // The chosen type's extension goes onto a name typed without one; the request's own before any choice.
  dialog.setDefaultSuffix(QString::fromStdString(ARequest.DefaultExtension));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& AFilter) {
    const std::vector<std::string> extensions = ExtensionsOfNameFilter(AFilter);
    if (!extensions.empty()) dialog.setDefaultSuffix(QString::fromStdString(extensions.front()));
  });
  if (ExecModal(dialog) != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  const QString file = chosen.front();
  // Qt's save dialog refuses a folder that does not exist; the request may ask for it, and so does this check.
  if (ARequest.FolderMustExist && !QFileInfo(file).absoluteDir().exists()) return {};
  return file.toStdString();
}

// --- the overwrite question --------------------------------------------------------------------

TConfirmOverwriteForm::TConfirmOverwriteForm(TConfirmOverwriteFile& AQuestion, QWidget* AOwner)
    : QDialog(AOwner), FQuestion(AQuestion) {
  setObjectName("ConfirmOverwriteFile");
  setWindowTitle(Text(AQuestion.Caption()));
  // Only the system menu: no help button, no minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMinimumSize(420, 150);
  auto* layout = new QVBoxLayout(this);
  auto* bodyPanel = new QWidget(this);
  bodyPanel->setAutoFillBackground(true);
  bodyPanel->setBackgroundRole(QPalette::Base);
  auto* bodyLayout = new QVBoxLayout(bodyPanel);
  bodyLayout->setContentsMargins(12, 12, 12, 12);
  FBody = new QLabel(Text(AQuestion.Body()), bodyPanel);
  FBody->setWordWrap(true);
  bodyLayout->addWidget(FBody);
  layout->addWidget(bodyPanel, 1);
  auto* buttons = new QHBoxLayout();
  FApplyToAll = new QCheckBox(Text(AQuestion.ApplyToAllCaption()), this);
  FApplyToAll->setChecked(AQuestion.ApplyToAll());
  FSkip = new QPushButton(Text(AQuestion.SkipCaption()), this);
  FOverwrite = new QPushButton(Text(AQuestion.OverwriteCaption()), this);
  FOverwrite->setDefault(true);
  buttons->addWidget(FApplyToAll);
  buttons->addStretch(1);
  buttons->addWidget(FSkip);
  buttons->addWidget(FOverwrite);
  layout->addLayout(buttons);
  connect(FSkip, &QPushButton::clicked, this, [this] { Answer(false); });
  connect(FOverwrite, &QPushButton::clicked, this, [this] { Answer(true); });
  // Closed otherwise: no action, and the check state is kept as it stands.
  connect(this, &QDialog::rejected, this, [this] { FQuestion.SetApplyToAll(FApplyToAll->isChecked()); });
}

void TConfirmOverwriteForm::Answer(bool AOverwrite) {
  FQuestion.SetApplyToAll(FApplyToAll->isChecked());
  if (AOverwrite) FQuestion.btnOverwriteClick();
  else FQuestion.btnSkipClick();
  accept();
}

// --- installation --------------------------------------------------------------------------------

void InstallQtSaveFileDialogs() {
  if (Installed) return;
  Installed = true;
  PreviousQuestion =
      SetSaveFileQuestion([](const TSaveFileRequest& ARequest) { return AskSaveFileNameWithQtDialog(ARequest); });
  PreviousShower = SetConfirmOverwriteShower([](TConfirmOverwriteFile& AQuestion) {
    TConfirmOverwriteForm form(AQuestion, OwnerOf(0));
    ExecModal(form);
  });
}

void UninstallQtSaveFileDialogs() {
  if (!Installed) return;
  Installed = false;
  SetSaveFileQuestion(std::move(PreviousQuestion));
  SetConfirmOverwriteShower(std::move(PreviousShower));
}

}  // namespace qvx
