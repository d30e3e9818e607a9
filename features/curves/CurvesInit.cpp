#include "features/curves/CurvesInit.h"

#include "features/curves/CurvePoints.h"
#include "features/curves/CurvesManager.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "features/curves/ProjectDataForCurves.h"
#include "features/curves/ResultTypes.h"
#include "features/curves/paths/CsCurvesViewXml.h"
#include "features/curves/VistarCurvesServices.h"
#include <memory>
#include <utility>

#include "runtime/UnitGuard.h"

namespace qvx {

namespace curves_init {
UnitGuard guard;
std::shared_ptr<IVistarCurvesServices> previousServices;
TDataForCurvesPreCalcFactory previousPreCalcFactory;
TCurvesManagerMaker previousCurvesManagerMaker;
}  // namespace curves_init

void initializeCurves() {
  if (!curves_init::guard.Enter()) return;
  RegisterCurveDefinitions();
  RegisterCurvePointClasses();
  RegisterResultTypeClasses();
  // Stored cross-section curves views keep their settings when no window reads them.
  RegisterCsCurvesStoredViewData();
  curves_init::previousServices = SetVistarCurvesServices(std::make_shared<TVistarCurvesServices>());
  // Every project opened from now on gets its charts and curve data.
  curves_init::previousCurvesManagerMaker = SetCurvesManagerMaker(&MakeCurvesManager);
  // The project manager reads the reached values of a step from the curve data it makes through this.
  curves_init::previousPreCalcFactory = SetDataForCurvesPreCalcFactory(
      [](TProjectManager& AProjectManager, TDataModel& ADataModel,
         TOnCurvePointAdded AOnCurvePointAdded) -> std::unique_ptr<TDataForCurvesPreCalc> {
        return std::make_unique<TProjectDataForCurvesPreCalc>(AProjectManager, ADataModel,
                                                              std::move(AOnCurvePointAdded));
      });
}

void finalizeCurves() {
  if (!curves_init::guard.Leave()) return;
  SetDataForCurvesPreCalcFactory(std::move(curves_init::previousPreCalcFactory));
  SetCurvesManagerMaker(std::move(curves_init::previousCurvesManagerMaker));
  SetVistarCurvesServices(std::move(curves_init::previousServices));
  UnregisterCsCurvesStoredViewData();
  UnregisterResultTypeClasses();
  ClearCurveDefinitions();
}

}  // namespace qvx
