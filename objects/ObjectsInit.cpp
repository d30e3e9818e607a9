#include "objects/ObjectsInit.h"

#include "core/CoreInit.h"
#include "core/runtime/UnitGuard.h"

namespace qvx {

namespace objects_init {
UnitGuard guard;
}

void initializeObjects() {
  if (!objects_init::guard.Enter()) return;
  initializeCore();
}

void finalizeObjects() {
  if (!objects_init::guard.Leave()) return;
  finalizeCore();
}

}  // namespace qvx
