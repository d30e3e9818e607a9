#include "apps/units/Units.h"

#include "model/CalcModelInit.h"
#include "model/datamodel/DataModelInit.h"
#include "objects/ObjectsInit.h"
#include "projectdb/ProjectDBInit.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "project/manager/ProjMgrInit.h"

namespace qvx {

// Each target's initialize function starts the targets below it first, so the
// highest ones of each branch are enough; they run in layer order.
void initializeUnits() {
  initializeObjects();
  initializeCalcModel();
  initializeDataModel();
  initializeProjectDB();
  initializeResultFiles();
  initializeProjMgr();
}

void finalizeUnits() {
  finalizeProjMgr();
  finalizeResultFiles();
  finalizeProjectDB();
  finalizeDataModel();
  finalizeCalcModel();
  finalizeObjects();
}

}  // namespace qvx
