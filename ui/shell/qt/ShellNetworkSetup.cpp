/*
 * Feeds stored settings to the link service and the proxy and installs the shell's log-in and
 * crash-report dialogs, with a matching teardown.
 */
#include "ui/shell/qt/ShellNetworkSetup.h"

#include "ui/shell/LinkService.h"
#include "ui/shell/ProxyServer.h"
#include "ui/shell/qt/BugReportDialog.h"
#include "ui/shell/qt/ProxyAuthentication.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

std::string LinkServiceSettingsKey() { return TGlobalGUIDefinitionsRegistry::GetVistarKey() + kLinkServiceKey; }

void SetUpShellNetwork(std::function<bool()> AGuardHeld) {
  TLokarServerInterface::SetSettings(ReadLinkServiceSettings(LinkServiceSettingsKey()));
  TProxySettings proxy;
  proxy.RegistryKey = GetQueltoRootKey();
  TProxyServer::SetSettings(proxy);
  InstallProxyAuthenticationDialog();
  InstallBugReportDialogs(std::move(AGuardHeld));
}

// Removes the dialogs in reverse order of their setup; the link service and proxy settings are not
// reset here.
void TearDownShellNetwork() {
  UninstallBugReportDialogs();
  SetProxyCredentialsDialog({});
}

}  // namespace qvx
