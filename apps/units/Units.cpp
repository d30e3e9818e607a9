#include "apps/units/Units.h"

#include "project/ProjEnvInit.h"

namespace qvx {

void initializeUnits() {
  initializeProjEnv();
}

void finalizeUnits() {
  finalizeProjEnv();
}

}  // namespace qvx
