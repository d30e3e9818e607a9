#include "project/ProjEnvInit.h"

#include "core/runtime/UnitGuard.h"
#include "project/TypeInfoRegisters.h"
#include "storage/StorageInit.h"

namespace qvx {

namespace projenv_init {
UnitGuard guard;
}

void initializeProjEnv() {
  if (!projenv_init::guard.Enter()) return;
  initializeStorage();
  InitializeTypeInfoRegisters();
}

void finalizeProjEnv() {
  if (!projenv_init::guard.Leave()) return;
  FinalizeTypeInfoRegisters();
  finalizeStorage();
}

}  // namespace qvx
