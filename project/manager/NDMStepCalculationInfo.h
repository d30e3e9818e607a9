// The global results of a database step (time increments and times, load
// multipliers, reaction force, pseudo-static acceleration, convergence
// figures) read into the step's calculation information, one iteration record
// and its reached values.
#pragma once

#include <cstdint>
#include <vector>

#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TCalcInfo;
class TFMOStep;
class TProjectDBFacade_Abstract;
class TReached;

class TNDMStepCalculationInfo {
public:
  TNDMStepCalculationInfo() = delete;

  // The values of the step's global result of the variable, widened to double;
  // empty when the step has none. Exception "Null data pointer for result %d on
  // step %d" for a result without data, "Unexpected value type %d for result
  // %d" for values that are neither singles nor doubles.
  static std::vector<double> GetMeshlessResultValues(TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep,
                                                     TProjectDB::TResultVariable AResultVariable);
  // Fills the objects from the global results of the project's step
  // AStepNumber (nothing for a step the project does not have). A value the
  // step lacks becomes NaN, except that the reaction forces, accelerations and
  // global error keep theirs; each call appends one iteration record.
  static void LoadCalculationInfo(TProjectDBFacade_Abstract& AFacade, std::int32_t AStepNumber, TCalcInfo& ACalcInfo,
                                  TReached& AReached);
};

}  // namespace qvx
