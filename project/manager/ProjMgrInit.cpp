#include "project/manager/ProjMgrInit.h"

#include "runtime/UnitGuard.h"
#include "loaders/resultfiles/ResultFilesInit.h"

namespace qvx {

namespace projmgr_init {
UnitGuard guard;
}

void initializeProjMgr() {
  if (!projmgr_init::guard.Enter()) return;
  initializeResultFiles();
}

void finalizeProjMgr() {
  if (!projmgr_init::guard.Leave()) return;
  finalizeResultFiles();
}

}  // namespace qvx
