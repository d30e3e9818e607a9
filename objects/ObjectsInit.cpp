#include "objects/ObjectsInit.h"

#include "core/CoreInit.h"
#include "core/runtime/UnitGuard.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

namespace objects_init {
UnitGuard guard;
}

void initializeObjects() {
  if (!objects_init::guard.Enter()) return;
  initializeCore();
  InitializeQvxBaseClasses();
}

void finalizeObjects() {
  if (!objects_init::guard.Leave()) return;
  FinalizeQvxBaseClasses();
  finalizeCore();
}

}  // namespace qvx
