#include "features/curves/CurvesInit.h"

#include "features/curves/CurvePoints.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "features/curves/ResultTypes.h"
#include "features/curves/VistarCurvesServices.h"
#include <memory>
#include <utility>

#include "runtime/UnitGuard.h"

namespace qvx {

namespace curves_init {
UnitGuard guard;
std::shared_ptr<IVistarCurvesServices> previousServices;
}  // namespace curves_init

void initializeCurves() {
  if (!curves_init::guard.Enter()) return;
  RegisterCurveDefinitions();
  RegisterCurvePointClasses();
  RegisterResultTypeClasses();
  curves_init::previousServices = SetVistarCurvesServices(std::make_shared<TVistarCurvesServices>());
}

void finalizeCurves() {
  if (!curves_init::guard.Leave()) return;
  SetVistarCurvesServices(std::move(curves_init::previousServices));
  UnregisterResultTypeClasses();
  ClearCurveDefinitions();
}

}  // namespace qvx
