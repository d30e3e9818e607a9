// The dialogs of the model view's cross-section tools (ui/views/qt/CrossSectionTools.h), installed with the
// sections subsystem's windows.
#pragma once

namespace qvx {

void InstallCrossSectionToolDialogs();
void UninstallCrossSectionToolDialogs();

}  // namespace qvx
