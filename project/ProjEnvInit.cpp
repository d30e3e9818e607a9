#include "project/ProjEnvInit.h"

#include "runtime/UnitGuard.h"
#include "project/CSJSON.h"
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
  InitializeCSJSON();
}

void finalizeProjEnv() {
  if (!projenv_init::guard.Leave()) return;
  FinalizeCSJSON();
  FinalizeTypeInfoRegisters();
  finalizeStorage();
}

}  // namespace qvx
