#include "platform/os/PlatformOsInit.h"

#include "core/runtime/RuntimeInit.h"
#include "core/runtime/UnitGuard.h"

namespace qvx {

namespace platform_os_init {
UnitGuard guard;
}

void initializePlatformOs() {
  if (!platform_os_init::guard.Enter()) return;
  initializeRuntime();
}

void finalizePlatformOs() {
  if (!platform_os_init::guard.Leave()) return;
  finalizeRuntime();
}

}  // namespace qvx
