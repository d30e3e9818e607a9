// Start and end of the command line's widgets: the editor classes join the
// registry, the standard controls first (the one-line edit last of them), then
// the Scintilla editors, so that with equal scores the standard controls win.
#pragma once

namespace qvx {

void initializeCommandLineQt();
void finalizeCommandLineQt();

}  // namespace qvx
