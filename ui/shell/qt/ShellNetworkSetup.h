// The start-up's part of the shell's network and crash reports: the link
// service's settings from the viewer's key ("...\Vistar\LinkService"), the
// proxy values from the product's key, the proxy's log-in dialog and the
// crash-report window.
#pragma once

#include <functional>
#include <string>

namespace qvx {

// The link service's settings key below the current user.
std::string LinkServiceSettingsKey();
// `AGuardHeld` says whether the single-instance guard is still held.
void SetUpShellNetwork(std::function<bool()> AGuardHeld);
void TearDownShellNetwork();

}  // namespace qvx
