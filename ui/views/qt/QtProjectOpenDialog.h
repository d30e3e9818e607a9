// The project-open dialog over Qt's own (non-native) file dialog, and the
// message boxes of the prompt service over QMessageBox. The program installs
// both at start (InstallQtProjectOpenDialog, InstallQtPromptService).
#pragma once

#include <memory>
#include <string>

#include "platform/os/Prompts.h"

class QWidget;

namespace qvx {

// The folder the next open dialog starts in (the main form's current work directory).
void SetProjectOpenDialogStartFolder(const std::string& AFolder);
// The open dialog while it is shown (null otherwise).
QWidget* ActiveProjectOpenDialog();
// Registers the dialog with the file requester; answers nothing.
void InstallQtProjectOpenDialog();

// Message boxes as QMessageBox on the UI thread.
class TQtPromptService : public IPromptService {
public:
  int ShowMessageBox(const TPromptRequest& ARequest) override;
  bool RequiresUiThread() const override { return true; }
};

// Installs the Qt prompt service and has queued prompts answered by the event loop.
void InstallQtPromptService();

}  // namespace qvx
