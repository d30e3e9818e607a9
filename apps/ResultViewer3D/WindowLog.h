// The program's windows as they come on screen, for the end-to-end checks: with
// the environment variable QVX_WINDOW_LOG naming a file, each top-level window's
// native window as it is made, its show, its first paint after it and its hide,
// and the show of each view window, are written to it, one a line:
//   "<ms since the start> native|show|paint|hide|view <class name> <object name or -> <width>x<height>"
// A window's first paint is the first paint of any widget it holds.
#pragma once

namespace qvx {

// Starts the log of QVX_WINDOW_LOG (nothing without it). Call once the application exists.
void StartWindowLogFromEnvironment();
// Ends the log (before the application goes).
void StopWindowLog();

}  // namespace qvx
