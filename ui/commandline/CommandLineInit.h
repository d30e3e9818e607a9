// Start and end of the command line's target: the registry of editor classes
// (emptied), the command-line font, and whether unit names may show
// superscript digits (off with the hidden toggle FORMAT_DISABLED), and the
// viewer's autocompletion registry (its list classes join the offered ones),
// and the project managers' completer factory.
#pragma once

namespace qvx {

void initializeCommandLine();
void finalizeCommandLine();

}  // namespace qvx
