/*
 * Installs the groups of structural-forces windows at the start and takes them out in reverse
 * order at the end, so the two calls belong together.
 */
#include "features/forces/qt/ForcesQtInit.h"

#include "features/forces/qt/FrmEditRadii.h"
#include "features/forces/qt/FrmVisualizationForces.h"
#include "features/forces/qt/FrmVisualizationStructuralForces.h"

namespace qvx {

void initializeForcesQt() {
  InstallStructuralForcesWindows();
  InstallCenterLineEditingWindows();
  InstallForcesWindows();
}

void finalizeForcesQt() {
  UninstallForcesWindows();
  UninstallCenterLineEditingWindows();
  UninstallStructuralForcesWindows();
}

}  // namespace qvx
