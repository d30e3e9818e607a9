#include "apps/units/Units.h"

#include "core/CoreInit.h"

namespace qvx {

void initializeUnits() {
  initializeCore();
}

void finalizeUnits() {
  finalizeCore();
}

}  // namespace qvx
