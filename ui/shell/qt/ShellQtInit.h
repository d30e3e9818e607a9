// The shell's Qt side at start and end: its pictures and texts, the task frame
// of every task class, the "Active tasks" window as the task controller's wait
// routine and the disclaimer's acceptance window.
#pragma once

class QWidget;

namespace qvx {

void initializeShellQt();
void finalizeShellQt();

// The application's main form, which the progress window stands over and whose
// enabled state it keeps (null until the program sets it, and once it is gone).
QWidget* ApplicationMainForm();
void SetApplicationMainForm(QWidget* AMainForm);

}  // namespace qvx
