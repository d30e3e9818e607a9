// The program body with windows: the start sequence of the shell over the
// program's units, the Qt application, the start-up handler's windows, the
// common images and the main form, whose deferred start opens the project named
// on the command line or shows the start page, and the event loop until the
// main window closes. A run that only writes catalogues makes a core
// application, so that it needs no display, and ends after writing them.
#pragma once

#include <chrono>

namespace qvx {

struct TProgramStartOptions {
  std::chrono::steady_clock::time_point Started;
  // Print "First frame after <seconds> s" when the first view has painted, then end
  // (status 1 when no frame came within FrameTimeoutMs).
  bool ExitAfterFirstFrame = false;
  // Print "Main window shown after <seconds> s" once the main window is shown, then end.
  bool ExitWhenShown = false;
  int FrameTimeoutMs = 120000;
  // The run only writes the catalogues the command line names.
  bool CataloguesOnly = false;
};

// The exit status: the event loop's, 0 for a start that ended quietly
// (catalogues written). Raises what a step raises.
int RunProgramStart(const TProgramStartOptions& AOptions);

}  // namespace qvx
