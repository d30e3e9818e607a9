// The start-up handler's windows and services on Qt: the crash reports with the
// call-stack file of the last run, the splash window, the shell's network with
// the manual bug-report keys, the language window and the application's title.
#pragma once

#include <string>

namespace qvx {

// AUserDataFolder: where the call stack of a fatal signal is kept for the next start.
void InstallStartServicesQt(const std::string& AUserDataFolder);
// Also closes the splash, which stays after the handler's start until the main window has painted.
void UninstallStartServicesQt();
// Closes that splash now (a start that ends before its main window; the application still exists).
void CloseStartSplash();

}  // namespace qvx
