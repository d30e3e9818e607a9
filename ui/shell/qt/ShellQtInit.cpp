/*
 * Connects the Qt windows to the shell's hooks at start-up and disconnects them at the end,
 * largely in reverse order. It also holds the application's main form for others to ask for.
 */
#include "ui/shell/qt/ShellQtInit.h"

#include <QPointer>
#include <QWidget>

#include "ui/shell/ProductWindows.h"
#include "ui/shell/TitledPlotFrame.h"
#include "ui/shell/qt/CommonImagesQt.h"
#include "ui/shell/qt/GenDisclaimer.h"
#include "ui/shell/qt/QvxTaskProgressForm.h"

// The resources of a static library are linked in by name, outside any namespace.
static void initShellResources() { Q_INIT_RESOURCE(qvx_shell_resources); }

namespace qvx {

namespace shell_qt_init_detail {
// The QPointer turns null when the form is destroyed, so ApplicationMainForm then returns nullptr
// instead of a dangling pointer.
QPointer<QWidget>& mainForm() {
  static QPointer<QWidget> form;
  return form;
}
}  // namespace shell_qt_init_detail

QWidget* ApplicationMainForm() { return shell_qt_init_detail::mainForm().data(); }
void SetApplicationMainForm(QWidget* AMainForm) { shell_qt_init_detail::mainForm() = AMainForm; }

void initializeShellQt() {
  initShellResources();
  // The lookup keeps a repeated initialisation from registering the association twice.
  if (!TFrameTaskRegistry::GetAssociationByClass(&TframeTaskSimpleAssociation::StaticClassType()))
    TFrameTaskRegistry::RegisterFrame(std::make_unique<TframeTaskSimpleAssociation>());
  TQvxTaskController::SetOnWaitFor(TfrmTaskProgress::WaitHandler());
  SetDisclaimerAcceptanceDialog(RunDisclaimerAcceptanceWindow);
  installPlotFrameLogosQt();
  installTitledPlotFrame();
}

void finalizeShellQt() {
  uninstallTitledPlotFrame();
  uninstallPlotFrameLogosQt();
  SetDisclaimerAcceptanceDialog(nullptr);
  // The wait handler is cleared only if it is still this window's; one set by other code in the
  // meantime stays.
  if (TQvxTaskController::OnWaitFor().SameRoutine(TfrmTaskProgress::WaitHandler()))
    TQvxTaskController::SetOnWaitFor(TWaitForTasksEvent());
  TFrameTaskRegistry::UnregisterFrame(TframeTaskSimpleAssociation::StaticClassType());
  SetApplicationMainForm(nullptr);
}

}  // namespace qvx
