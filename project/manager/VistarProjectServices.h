// The services of the viewer's project manager that live in the subsystems
// above it (views and the database result providers). Each subsystem registers
// a factory; without one (headless programs, tests of the manager alone) no
// service is made and the manager skips its calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace qvx {

class TModel;
class TVistarProjectManager;

// The open views of one project. The view list also tells the project manager
// of the visualization data it adds and removes (AddPlotFromVisualizationData,
// RemovePlotFromVisualizationData) and, right after adding a visualization
// window, binds the window to its plot (AddPlotFormSynchronization).
class IVistarViewList {
public:
  virtual ~IVistarViewList() = default;
  // After a step change: every view rebuilds its visualization data.
  virtual void ReinitializeViews() = 0;
  // On close: every view of the project goes.
  virtual void CloseAllViews() = 0;
};

// The project and step hooks of the database result providers of one project.
class IVistarDatabaseProviderHooks {
public:
  virtual ~IVistarDatabaseProviderHooks() = default;
  virtual void HandleProjectInitialized(TVistarProjectManager* AProjectManager) = 0;
  // Before and after every step change, with the entity model (null during the
  // first load), the step and the phase.
  virtual void HandleCurrentStepChanged(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr) = 0;
  virtual void HandleProjectDestroyed(TVistarProjectManager* AProjectManager) = 0;
};

using TVistarViewListFactory = std::function<std::unique_ptr<IVistarViewList>(TVistarProjectManager*)>;
using TVistarDatabaseProviderHooksFactory =
    std::function<std::unique_ptr<IVistarDatabaseProviderHooks>(TVistarProjectManager*)>;

// Installs a factory (an empty one removes it) and answers the one before.
TVistarViewListFactory SetVistarViewListFactory(TVistarViewListFactory AFactory);
TVistarDatabaseProviderHooksFactory SetVistarDatabaseProviderHooksFactory(TVistarDatabaseProviderHooksFactory AFactory);
// The service the installed factory makes for the project manager; null without a factory.
std::unique_ptr<IVistarViewList> CreateVistarViewList(TVistarProjectManager* AProjectManager);
std::unique_ptr<IVistarDatabaseProviderHooks> CreateVistarDatabaseProviderHooks(TVistarProjectManager* AProjectManager);

}  // namespace qvx
