/*
 * Starts the features the analysis library is built from and ends them in exactly the reverse
 * order, the scene first up and last down; one shared guard decides whether a call does this or
 * returns at once.
 */
#include "features/analysis/AnalysisInit.h"

#include "features/curves/CurvesInit.h"
#include "features/forces/ForcesInit.h"
#include "features/sections/SectionsInit.h"
#include "features/tables/TablesInit.h"
#include "runtime/UnitGuard.h"
#include "visualization/scene/SceneInit.h"

namespace qvx {

namespace analysis_init {
UnitGuard guard;
}

void initializeAnalysis() {
  if (!analysis_init::guard.Enter()) return;
  initializeScene();
  initializeSections();
  initializeCurves();
  initializeForces();
  initializeTables();
}

void finalizeAnalysis() {
  if (!analysis_init::guard.Leave()) return;
  finalizeTables();
  finalizeForces();
  finalizeCurves();
  finalizeSections();
  finalizeScene();
}

}  // namespace qvx
