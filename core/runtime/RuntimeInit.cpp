/*
 * Passes runtime start and end through one shared guard; neither does any further work.
 */
#include "core/runtime/RuntimeInit.h"

#include "core/runtime/UnitGuard.h"

namespace qvx {

namespace runtime_init {
UnitGuard guard;
}

void initializeRuntime() {
  if (!runtime_init::guard.Enter()) return;
}

void finalizeRuntime() {
  if (!runtime_init::guard.Leave()) return;
}

}  // namespace qvx
