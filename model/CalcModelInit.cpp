#include "model/CalcModelInit.h"

#include "project/ProjEnvInit.h"
#include "core/runtime/UnitGuard.h"

namespace qvx {

namespace calcmodel_init {
UnitGuard guard;
}

void initializeCalcModel() {
  if (!calcmodel_init::guard.Enter()) return;
  initializeProjEnv();
}

void finalizeCalcModel() {
  if (!calcmodel_init::guard.Leave()) return;
  finalizeProjEnv();
}

}  // namespace qvx
