// The services of the viewer's project manager that live in the subsystems
// above it (views, the database result providers, the results' mapping and
// records, the display resources, print settings, the command line's
// completion, the main window). Each subsystem registers a factory; without
// one (headless programs, tests of the manager alone) no service is made and
// the manager skips its calls.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/ClassesTypes.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"

namespace qvx {

class TColorManager;
class TDataModel;
class TModel;
class TOpenGLRenderSettings;
class TPrintSettings;
class TProjectManager;
class TQvxInterpreter_Virtual;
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
  // The main window's callbacks, copied from the project manager's whenever
  // they are set there (an empty one clears the copy).
  virtual void SetOnUpdate(std::function<void(TProjectManager* ASender)> AHandler) = 0;
  virtual void SetOnUpdateStepsComboBox(TNotifyEvent AHandler) = 0;
  virtual void SetOnUpdatePlotTypeComboBox(TNotifyEvent AHandler) = 0;
  virtual void SetOnActiveFormChanged(TNotifyEvent AHandler) = 0;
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

// Which contour types a kind of element has, for the loaded project's result
// types (made once the first step is loaded).
class IVistarResultTypeMapper {
public:
  virtual ~IVistarResultTypeMapper() = default;
  virtual bool IsContourOfStructure(TContourType AContourType, TStructureType AStructureType) const = 0;
};

// What the project manager asks of the results subsystem for one project.
class IVistarResultServices {
public:
  virtual ~IVistarResultServices() = default;
  // The mapper of the data model's dimension, call type, kind (material point
  // method or not) and result data.
  virtual std::unique_ptr<IVistarResultTypeMapper> CreateResultTypeMapper(TDataModel& ADataModel) = 0;
  // After loading: the record of which results came from the project database starts empty.
  virtual void ClearInvolvementRecord() = 0;
  // The error says that the project changed on disk while its results were read.
  virtual bool IsProjectModifiedOnDisk(const std::exception& AError) const = 0;
};

// The display resources of one project: its colour manager and render
// settings (owned by the service, which lives as long as the project manager),
// and the viewer's global setting that shows stresses of non-porous materials.
class IVistarDisplayResources {
public:
  virtual ~IVistarDisplayResources() = default;
  virtual TColorManager* ColorManager() = 0;
  virtual TOpenGLRenderSettings* RenderSettings() = 0;
  virtual bool StressForNonporous() const = 0;
};

// The kinds of printout a project keeps print options for; the master's hold
// the options all kinds share.
#define QVX_PRINT_SETTINGS_GROUP(X) \
  X(psgMaster) X(psgTable) X(psgPlot) X(psgCurves) X(psgChart) X(psgCalculationInformation)
QVX_ENUM(TPrintSettingsGroup, std::uint8_t, QVX_PRINT_SETTINGS_GROUP)
#undef QVX_PRINT_SETTINGS_GROUP

// The print settings of one project; it holds one entry, for this project
// manager, from its creation on.
class IVistarPrintSettingsList {
public:
  virtual ~IVistarPrintSettingsList() = default;
  virtual std::int32_t Count() const = 0;
  // The options of a kind of printout, made on first request (null when the list keeps none).
  virtual TPrintSettings* Items(TPrintSettingsGroup /*AGroup*/) { return nullptr; }
  // Copies ASettings into the kind's options, or keeps ASettings as them when there are none yet.
  virtual void SetItems(TPrintSettingsGroup /*AGroup*/, std::unique_ptr<TPrintSettings> /*ASettings*/) {}
};

// The command line's completion over one project's interpreter; the project
// manager makes it on first request and only keeps it.
class IVistarAutoCompleter {
public:
  virtual ~IVistarAutoCompleter() = default;
  // The main window's switch of autocompletion; switching it on rebuilds the
  // vocabulary (also when it was on).
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool AValue) = 0;
};

// The project's centre-lines manager (the structural-forces side's): the
// project's centre lines and their criteria for the views of structural forces.
// The project manager makes it on first request and, when the project goes,
// has it save itself, then frees it.
class IVistarCenterLinesManager {
public:
  virtual ~IVistarCenterLinesManager() = default;
  // Writes the centre lines into the project's folder; raises what the writing raises.
  virtual void Persist() = 0;
};

// What the project manager asks of the main window that owns it (its owner
// object implements this too).
class IVistarMainWindow {
public:
  virtual ~IVistarMainWindow() = default;
  virtual void SwitchToCurveSelectMode() = 0;
  // What scripting asks of the main window: the project of the active view
  // (null without one), opening a project as the open routine does (false
  // when none was opened), closing the active view's project.
  virtual TVistarProjectManager* GetActiveProject() const { return nullptr; }
  virtual bool OpenSelectedProject(const std::string& /*AFileName*/, std::int32_t /*AStep*/, TCallType /*ACallType*/) {
    return false;
  }
  virtual void CloseActiveProject(bool /*AExitWhenEmpty*/) {}
};

using TVistarViewListFactory = std::function<std::unique_ptr<IVistarViewList>(TVistarProjectManager*)>;
using TVistarDatabaseProviderHooksFactory =
    std::function<std::unique_ptr<IVistarDatabaseProviderHooks>(TVistarProjectManager*)>;

using TVistarResultServicesFactory = std::function<std::unique_ptr<IVistarResultServices>(TVistarProjectManager*)>;
using TVistarDisplayResourcesFactory = std::function<std::unique_ptr<IVistarDisplayResources>(TVistarProjectManager*)>;
using TVistarPrintSettingsListFactory =
    std::function<std::unique_ptr<IVistarPrintSettingsList>(TVistarProjectManager*)>;
// Over the project's interpreter (null when it has none).
using TVistarAutoCompleterFactory =
    std::function<std::unique_ptr<IVistarAutoCompleter>(TQvxInterpreter_Virtual* AInterpreter)>;
using TVistarCenterLinesManagerFactory =
    std::function<std::unique_ptr<IVistarCenterLinesManager>(TVistarProjectManager*)>;

// Installs a factory (an empty one removes it) and answers the one before.
TVistarViewListFactory SetVistarViewListFactory(TVistarViewListFactory AFactory);
TVistarDatabaseProviderHooksFactory SetVistarDatabaseProviderHooksFactory(TVistarDatabaseProviderHooksFactory AFactory);
TVistarResultServicesFactory SetVistarResultServicesFactory(TVistarResultServicesFactory AFactory);
TVistarDisplayResourcesFactory SetVistarDisplayResourcesFactory(TVistarDisplayResourcesFactory AFactory);
TVistarPrintSettingsListFactory SetVistarPrintSettingsListFactory(TVistarPrintSettingsListFactory AFactory);
TVistarAutoCompleterFactory SetVistarAutoCompleterFactory(TVistarAutoCompleterFactory AFactory);
TVistarCenterLinesManagerFactory SetVistarCenterLinesManagerFactory(TVistarCenterLinesManagerFactory AFactory);
// The service the installed factory makes for the project manager; null without a factory.
std::unique_ptr<IVistarViewList> CreateVistarViewList(TVistarProjectManager* AProjectManager);
std::unique_ptr<IVistarDatabaseProviderHooks> CreateVistarDatabaseProviderHooks(TVistarProjectManager* AProjectManager);
std::unique_ptr<IVistarResultServices> CreateVistarResultServices(TVistarProjectManager* AProjectManager);
std::unique_ptr<IVistarDisplayResources> CreateVistarDisplayResources(TVistarProjectManager* AProjectManager);
std::unique_ptr<IVistarPrintSettingsList> CreateVistarPrintSettingsList(TVistarProjectManager* AProjectManager);
std::unique_ptr<IVistarAutoCompleter> CreateVistarAutoCompleter(TQvxInterpreter_Virtual* AInterpreter);
std::unique_ptr<IVistarCenterLinesManager> CreateVistarCenterLinesManager(TVistarProjectManager* AProjectManager);

}  // namespace qvx
