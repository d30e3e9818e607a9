// The curve data of points chosen before the calculation, as the project
// manager uses it to read the reached values of a step from a phase's curve
// file. The curves make the real one and register its factory at start;
// without a factory there is none (CreateDataForCurvesPreCalc answers null).
#pragma once

#include <functional>
#include <memory>

#include "loaders/resultfiles/CurveData.h"

namespace qvx {

class TDataModel;
class TProjectManager;

class TDataForCurvesPreCalc : public TDataForCurves {
public:
  std::int32_t NumSteps() const { return GetNumSteps(); }
  std::span<TStepData> Steps() { return GetSteps(); }
};

// Called when a curve point is added; may be empty.
using TOnCurvePointAdded = std::function<void()>;
using TDataForCurvesPreCalcFactory = std::function<std::unique_ptr<TDataForCurvesPreCalc>(
    TProjectManager& AProjectManager, TDataModel& ADataModel, TOnCurvePointAdded AOnCurvePointAdded)>;

// Registers the factory (null withdraws it); answers the one before.
TDataForCurvesPreCalcFactory SetDataForCurvesPreCalcFactory(TDataForCurvesPreCalcFactory AFactory);
// New curve data over the project manager and data model; null without a factory.
std::unique_ptr<TDataForCurvesPreCalc> CreateDataForCurvesPreCalc(TProjectManager& AProjectManager,
                                                                  TDataModel& ADataModel,
                                                                  TOnCurvePointAdded AOnCurvePointAdded = {});

}  // namespace qvx
