#include "runtime/RuntimeInit.h"

#include "runtime/FormatSettings.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace runtime_init {
UnitGuard guard;
}

void initializeRuntime() {
  if (!runtime_init::guard.Enter()) return;
  // Read the user's format settings now, before any worker thread formats a number.
  InvariantFormatSettings();
}

void finalizeRuntime() {
  if (!runtime_init::guard.Leave()) return;
}

}  // namespace qvx
