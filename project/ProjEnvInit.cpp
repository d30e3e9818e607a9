#include "project/ProjEnvInit.h"

#include "core/runtime/UnitGuard.h"
#include "objects/ObjectsInit.h"

namespace qvx {

namespace projenv_init {
UnitGuard guard;
}

void initializeProjEnv() {
  if (!projenv_init::guard.Enter()) return;
  initializeObjects();
}

void finalizeProjEnv() {
  if (!projenv_init::guard.Leave()) return;
  finalizeObjects();
}

}  // namespace qvx
