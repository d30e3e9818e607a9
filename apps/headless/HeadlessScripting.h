// The scripting server of the program without windows: the projects opened
// so far stand for the main window's views (the last one opened is the active
// project), the program's main thread runs the server's user-interface calls,
// and the server runs until the process is asked to end (SIGINT or SIGTERM).
//
// The password comes from the password file (ScriptingSettings.h); a refused
// file or a port that cannot be opened ends the run with the reason. Once
// listening the program says "SERVER ACTIVE on port N (SECURED)" (or
// "(UNSECURED)") on its output.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/headless/HeadlessProject.h"

namespace qvx {

// 0 after a clean stop, 1 when the server could not start.
int ServeScriptingHeadless(int APort, std::vector<THeadlessOpenResult> AOpened, TProjectRoute ARoute);

}  // namespace qvx
