#include "features/forces/ForcesInit.h"

#include "features/forces/CenterLineCriteriaObjects.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace forces_init {
UnitGuard guard;
}

void initializeForces() {
  if (!forces_init::guard.Enter()) return;
  RegisterCenterLineCriteriaClasses();
}

void finalizeForces() {
  if (!forces_init::guard.Leave()) return;
  UnregisterCenterLineCriteriaClasses();
}

}  // namespace qvx
