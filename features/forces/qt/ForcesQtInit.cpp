#include "features/forces/qt/ForcesQtInit.h"

#include "features/forces/qt/FrmEditRadii.h"
#include "features/forces/qt/FrmVisualizationStructuralForces.h"

namespace qvx {

void initializeForcesQt() {
  InstallStructuralForcesWindows();
  InstallCenterLineEditingWindows();
}

void finalizeForcesQt() {
  UninstallCenterLineEditingWindows();
  UninstallStructuralForcesWindows();
}

}  // namespace qvx
