/*
 * Shows name and value rows in a small read-only tool window and installs that window as the
 * factory product of TFormOpenGLProp.
 */
#include "ui/views/qt/QtOpenGLPropWindow.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Translate.h"
#include "ui/views/qt/QtFormPlacement.h"

namespace qvx {

TQtOpenGLPropWindow::TQtOpenGLPropWindow() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString::fromStdString(TranslateText(TFormOpenGLProp::kCaption)));
  // Together with the table's NoFocus policy this keeps the keyboard focus in the window the user
  // is working in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  FTable = new QTableWidget(0, 2, this);
  FTable->horizontalHeader()->setVisible(false);
  FTable->verticalHeader()->setVisible(false);
  FTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FTable->horizontalHeader()->setStretchLastSection(true);
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->setSelectionMode(QAbstractItemView::NoSelection);
  FTable->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTable);
  resize(330, 410);
}

// The row count is set first, since setItem ignores rows outside the table. The table owns its
// items and deletes the ones that are replaced.
void TQtOpenGLPropWindow::SetRows(const std::vector<TOpenGLPropRow>& ARows) {
  FTable->setRowCount(static_cast<int>(ARows.size()));
  for (int row = 0; row < static_cast<int>(ARows.size()); ++row) {
    const TOpenGLPropRow& item = ARows[static_cast<std::size_t>(row)];
    FTable->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(item.Name)));
    FTable->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(item.Value)));
  }
}

void TQtOpenGLPropWindow::ShowWithoutActivating() {
  show();
  raise();
}

bool TQtOpenGLPropWindow::RestoreFormPlacement(const std::string& AFormClassName, const std::string& ASuffix) {
  // The object name is the key of the stored placement, so it must be set before the call. The
  // qvx:: prefix is needed because the member of the same name hides the free function.
  setObjectName(QString::fromStdString(AFormClassName));
  return qvx::RestoreFormPlacement(this, ASuffix);
}

bool TQtOpenGLPropWindow::SaveFormPlacement(const std::string& AFormClassName, const std::string& ASuffix) {
  setObjectName(QString::fromStdString(AFormClassName));
  return qvx::SaveFormPlacement(this, ASuffix);
}

void InstallOpenGLPropWindow() {
  TFormOpenGLProp::SetWindowFactory([] { return std::make_unique<TQtOpenGLPropWindow>(); });
}

void UninstallOpenGLPropWindow() {
  // The instance goes before its factory is cleared, so the window does not outlive the uninstall.
  TFormOpenGLProp::FreeInstance();
  TFormOpenGLProp::SetWindowFactory({});
}

}  // namespace qvx
