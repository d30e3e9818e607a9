/*
 * Starts and ends the scene builders behind one shared guard, whose Enter and Leave decide whether
 * a call goes through.
 */
#include "features/sections/AnalysisInit.h"

#include "runtime/UnitGuard.h"
#include "visualization/scene/SceneInit.h"

namespace qvx {

namespace analysis_init {
UnitGuard guard;
}

void initializeAnalysis() {
  if (!analysis_init::guard.Enter()) return;
  initializeScene();
}

void finalizeAnalysis() {
  if (!analysis_init::guard.Leave()) return;
  finalizeScene();
}

}  // namespace qvx
