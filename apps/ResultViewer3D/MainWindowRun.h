// The program with its main window: a Qt application, the main form opening
// the project named first on the command line (as the form's own start does),
// the event loop until the window closes.
//
// With AExitAfterFirstFrame the program prints, once the first view has
// painted its first frame, "First frame after <seconds> s" (seconds since
// AStarted) and ends; status 1 when no frame came within AFrameTimeoutMs, or
// when the display offers no OpenGL (said on the error output, no window shown).
#pragma once

#include <chrono>

namespace qvx {

int RunMainWindow(std::chrono::steady_clock::time_point AStarted, bool AExitAfterFirstFrame,
                  int AFrameTimeoutMs = 120000);

}  // namespace qvx
