#include "ui/explorer/ControllersInit.h"

#include "commands/CommandsInit.h"
#include "runtime/UnitGuard.h"
#include "storage/StorageInit.h"

namespace qvx {

namespace controllers_init {
UnitGuard guard;
}

void initializeControllers() {
  if (!controllers_init::guard.Enter()) return;
  initializeStorage();
  initializeCommands();
}

void finalizeControllers() {
  if (!controllers_init::guard.Leave()) return;
  finalizeCommands();
  finalizeStorage();
}

}  // namespace qvx
