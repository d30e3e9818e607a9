// Installs the exporters of the model into the developer menu's hooks
// (DevelopMenuRules.h): "Export STL", "Dump raw", "Dump df3" and "Export JSON".
// initializeExport() installs them.
#pragma once

namespace qvx {

void InstallDeveloperExports();
void UninstallDeveloperExports();

}  // namespace qvx
