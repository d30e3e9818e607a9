#include "features/curves/CurvesInit.h"

#include "features/curves/GlobalCurveDefinitions.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace curves_init {
UnitGuard guard;
}

void initializeCurves() {
  if (!curves_init::guard.Enter()) return;
  RegisterCurveDefinitions();
}

void finalizeCurves() {
  if (!curves_init::guard.Leave()) return;
  ClearCurveDefinitions();
}

}  // namespace qvx
