/*
 * Brings the scene layer up and down in mirrored order behind one guard. Start-up runs the
 * visualization core first, then registers enumerations and plot classes, installs the plot
 * services and registers two view kinds with the functions that create their data. Shutdown
 * removes the view kinds, services and classes before it finalizes the core.
 */
#include "visualization/scene/SceneInit.h"

#include <array>
#include <memory>

#include "objects/QvxBaseClasses.h"
#include "project/manager/VistarScriptingServices.h"
#include "runtime/UnitGuard.h"
#include "visualization/core/VisCoreInit.h"
#include "visualization/core/VisualizationDataManager.h"
#include "visualization/scene/ObservablePlot.h"
#include "visualization/scene/VisualizationDataModel.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {

namespace scene_init {

UnitGuard guard;

// One list serves both registration and unregistration, so a class added here is covered by both.
// It is built at the first call, not during static initialization.
const std::array<const TQvxObjectClass*, 4>& PlotClasses() {
  static const std::array<const TQvxObjectClass*, 4> classes{
      &TObservablePlot::StaticClassType(), &TLegendSettings::StaticClassType(), &TMeshSettings::StaticClassType(),
      &TObservablePlotTypes::StaticClassType()};
  return classes;
}

}  // namespace scene_init

void initializeScene() {
  if (!scene_init::guard.Enter()) return;
  initializeVisCore();
  RegisterObservablePlotEnumerations();
  for (const TQvxObjectClass* plotClass : scene_init::PlotClasses())
    TQvxObjectClassRegistry::RegisterClassIfAbsent(plotClass);
  SetVistarPlotServices(CreateObservablePlotServices());
  TVisualizationDataManager::Register(
      TVisualizationDataModel::kViewIdentifier, "TVisualizationDataModel",
      [](TVisualizationProject_Abstract* AProject) {
        // The new object goes straight into a unique_ptr, so whoever calls the creator owns it.
        return std::unique_ptr<TVisualizationDataBase>(
            TVisualizationData::Create<TVisualizationDataModel>(AProject, nullptr, nullptr));
      });
  TVisualizationDataManager::Register(
      TVisualizationDataStructures::kViewIdentifier, "TVisualizationDataStructures",
      [](TVisualizationProject_Abstract* AProject) {
        return std::unique_ptr<TVisualizationDataBase>(TVisualizationDataStructures::CreateEmpty(AProject));
      });
}

void finalizeScene() {
  if (!scene_init::guard.Leave()) return;
  // These names must match the ones given to Register in initializeScene.
  TVisualizationDataManager::Unregister("TVisualizationDataStructures");
  TVisualizationDataManager::Unregister("TVisualizationDataModel");
  SetVistarPlotServices(nullptr);
  for (const TQvxObjectClass* plotClass : scene_init::PlotClasses())
    TQvxObjectClassRegistry::UnregisterClass(plotClass);
  finalizeVisCore();
}

}  // namespace qvx
