// TSF4Loader: reads the phase settings file the calculation kernel writes per
// phase (.SF4, or its ".calc" variant .sNN) into the calculation information
// and the data model's step count: steps of the calculation, iteration
// control, solver and processors, the switches of the deformation control,
// relaxation and tolerated error, dynamic sub-steps.
//
// Every block is optional. A block too short for its values leaves the
// defaults, and only a short deformation control (30 integers) or dynamic
// control (15 integers) is reported ("Wrong size of SNN.DEFORM_I"); reading
// goes on after it.
#pragma once

#include "loaders/BaseLoader.h"

namespace qvx {

class TIntegerBlock;
class TFloatBlock;

class TSF4Loader : public TBaseLoader {
public:
  using TBaseLoader::TBaseLoader;

protected:
  void DoLoad() override;

private:
  void ReadDeformControl();
  void ReadCalculationSwitches(TIntegerBlock* ABlock);
  void ReadTolerances(TFloatBlock* ABlock);
  void ReadDynamicControl();
};

}  // namespace qvx
