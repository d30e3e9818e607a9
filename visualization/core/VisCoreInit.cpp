#include "visualization/core/VisCoreInit.h"

#include "core/HiddenSettings.h"
#include "model/datamodel/DataModelInit.h"
#include "runtime/UnitGuard.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/ProjectPlotAnnotations.h"
#include "visualization/core/StringDrawingUtil.h"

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
  // Every project manager keeps its global plot annotations in the core's list.
  InitializeProjectPlotAnnotations();
  // Texts are drawn raw when the toggle says so, for the whole run.
  SetFormatDisabled(GetHiddenSetting("FORMAT_DISABLED"));
}

void finalizeVisCore() {
  if (!viscore_init::guard.Leave()) return;
  SetFormatDisabled(false);
  FinalizeProjectPlotAnnotations();
  FinalizeFlagManager();
  UnregisterGUIDefinitions();
  UnregisterColors();
  finalizeDataModel();
}

}  // namespace qvx
