#include "core/CoreInit.h"

#include "core/runtime/UnitGuard.h"
#include "platform/os/PlatformOsInit.h"

namespace qvx {

namespace core_init {
UnitGuard guard;
}

void initializeCore() {
  if (!core_init::guard.Enter()) return;
  initializePlatformOs();
}

void finalizeCore() {
  if (!core_init::guard.Leave()) return;
  finalizePlatformOs();
}

}  // namespace qvx
