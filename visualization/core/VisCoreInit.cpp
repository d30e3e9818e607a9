#include "visualization/core/VisCoreInit.h"

#include "core/HiddenSettings.h"
#include "model/datamodel/DataModelInit.h"
#include "runtime/UnitGuard.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/FlagManager.h"
#include "project/manager/VistarProjectServices.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/GlobalSettings.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/ProjectPlotAnnotations.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace viscore_init {
UnitGuard guard;

// A project's own colour manager and render settings, and the viewer's setting
// for stresses of non-porous materials.
class TDisplayResources final : public IVistarDisplayResources {
public:
  TColorManager* ColorManager() override { return &FColorManager; }
  TOpenGLRenderSettings* RenderSettings() override { return &FRenderSettings; }
  bool StressForNonporous() const override {
    // Before the settings are read (headless runs), their default.
    const TGlobalSettings* settings = GlobalSettings();
    return settings ? settings->StressForNonporus() : true;
  }

private:
  TColorManager FColorManager;
  TOpenGLRenderSettings FRenderSettings;
};

TVistarDisplayResourcesFactory previousDisplayResources;
}  // namespace viscore_init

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
  viscore_init::previousDisplayResources =
      SetVistarDisplayResourcesFactory([](TVistarProjectManager*) -> std::unique_ptr<IVistarDisplayResources> {
        return std::make_unique<viscore_init::TDisplayResources>();
      });
  // Texts are drawn raw when the toggle says so, for the whole run.
  SetFormatDisabled(GetHiddenSetting("FORMAT_DISABLED"));
}

void finalizeVisCore() {
  if (!viscore_init::guard.Leave()) return;
  SetFormatDisabled(false);
  SetVistarDisplayResourcesFactory(std::move(viscore_init::previousDisplayResources));
  FinalizeProjectPlotAnnotations();
  FinalizeFlagManager();
  UnregisterGUIDefinitions();
  UnregisterColors();
  finalizeDataModel();
}

}  // namespace qvx
