#include "model/CalcModelInit.h"

#include "core/runtime/UnitGuard.h"
#include "model/QvxShapeFunctions.h"
#include "model/VistarXWrapper.h"
#include "project/ProjEnvInit.h"

namespace qvx {

namespace calcmodel_init {
UnitGuard guard;
}

void initializeCalcModel() {
  if (!calcmodel_init::guard.Enter()) return;
  initializeProjEnv();
  InitializeQvxShapeFunctions();
  InitializeVistarXWrapper();
}

void finalizeCalcModel() {
  if (!calcmodel_init::guard.Leave()) return;
  FinalizeVistarXWrapper();
  finalizeProjEnv();
}

}  // namespace qvx
