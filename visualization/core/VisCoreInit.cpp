#include "visualization/core/VisCoreInit.h"

#include "model/datamodel/DataModelInit.h"
#include "runtime/UnitGuard.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

namespace viscore_init {
UnitGuard guard;
}

void initializeVisCore() {
  if (!viscore_init::guard.Enter()) return;
  initializeDataModel();
  // The colour manager's catalogue comes after the data-model tables, the GUI
  // definitions after the curve definitions of the program's start.
  RegisterColors();
  RegisterGUIDefinitions();
  InitializeFlagManager();
}

void finalizeVisCore() {
  if (!viscore_init::guard.Leave()) return;
  FinalizeFlagManager();
  UnregisterGUIDefinitions();
  UnregisterColors();
  finalizeDataModel();
}

}  // namespace qvx
