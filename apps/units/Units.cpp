#include "apps/units/Units.h"

#include "commands/CommandsInit.h"
#include "model/CalcModelInit.h"
#include "model/datamodel/DataModelInit.h"
#include "objects/ObjectsInit.h"
#include "projectdb/ProjectDBInit.h"
#include "results/varmapping/VarMappingInit.h"
#include "visualization/core/VisCoreInit.h"

namespace qvx {

// Each target's initialize function starts the targets below it first, so the
// highest ones of each branch are enough; they run in layer order.
void initializeUnits() {
  initializeObjects();
  initializeCalcModel();
  initializeDataModel();
  initializeProjectDB();
  initializeVarMapping();
  initializeVisCore();
  initializeCommands();
}

void finalizeUnits() {
  finalizeCommands();
  finalizeVisCore();
  finalizeVarMapping();
  finalizeProjectDB();
  finalizeDataModel();
  finalizeCalcModel();
  finalizeObjects();
}

}  // namespace qvx
