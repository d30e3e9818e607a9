#include "model/CalcModelInit.h"

#include "core/runtime/UnitGuard.h"
#include "model/AccessStrategyIP_Base.h"
#include "model/CalcInfo.h"
#include "model/CalculatedResults.h"
#include "model/GenInfo.h"
#include "model/QvxShapeFunctions.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/VistarXWrapper.h"
#include "objects/ObjectsInit.h"
#include "project/ProjEnvInit.h"

namespace qvx {

namespace calcmodel_init {
UnitGuard guard;
}

void initializeCalcModel() {
  if (!calcmodel_init::guard.Enter()) return;
  initializeProjEnv();
  initializeObjects();
  InitializeAccessStrategyIP_Base();
  InitializeQvxShapeFunctions();
  InitializeVistarXWrapper();
  InitializeSystemOfUnits_DataModel();
  InitializeGenInfo();
  InitializeCalcInfo();
  InitializeCalculatedResults();
}

void finalizeCalcModel() {
  if (!calcmodel_init::guard.Leave()) return;
  FinalizeCalculatedResults();
  FinalizeSystemOfUnits_DataModel();
  FinalizeVistarXWrapper();
  FinalizeAccessStrategyIP_Base();
  finalizeObjects();
  finalizeProjEnv();
}

}  // namespace qvx
