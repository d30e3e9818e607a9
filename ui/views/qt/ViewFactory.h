// TViewFactory: the one place where view windows are made. Each operation
// makes the data of one view, the window that shows it (the window owns the
// data) and hands the window to the project's view list, which owns it from
// then on; the main form (the project manager's owner application, when it is
// a view-window host) places it in its MDI area. A false result (-1 for the
// cross sections) means nothing was added.
//
// The kinds of the subsystems above come through their makers
// (ViewFactoryMakers.h); the model view is the main window's own.
//
//   TViewFactory::AddModelView(&project, nullptr);   // the project's first view
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "ui/views/qt/ViewFactoryMakers.h"

class QMdiArea;
class QWidget;

namespace qvx {

class TCrossSectionPoints_Virtual;
class TDisplayManager;
class TFrmMDIViewBase;
class TIOCommunicationData;
class TObject;
class TReportInformation;
class TSoilElemList;
class TStateManager;
class TVisualizationDataBase;
class TVistarProjectManager;

// The window that shows the views (the main form), as the view factory finds
// it through the project manager's owner application.
class IViewWindowHost {
public:
  virtual ~IViewWindowHost() = default;
  // The owner of new view windows.
  virtual QWidget* ViewOwner() = 0;
  // Where the windows are shown (redraw is switched off there while one is made).
  virtual QMdiArea* ViewArea() = 0;
  // Shows a window the project's view list has just taken.
  virtual void ShowViewWindow(TVistarProjectManager& AProject, TFrmMDIViewBase& AWindow) = 0;
};

class TViewFactory {
public:
  TViewFactory() = delete;

  // The model view of the project's call type (link data of the input program may be null: its camera or
  // viewport is applied when usable). Exception "Unexpected CallType: %d" for a call type without a view.
  static bool AddModelView(TVistarProjectManager* AProjectManager, const TIOCommunicationData* ALinkData);
  static bool AddForcesView(TVistarProjectManager* AProjectManager);
  // False without a selection manager or an empty selection.
  static bool AddStructuresView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager);
  // The cross-section number, or -1: all 256 in use, no maker, or a section that meets nothing (told only when
  // AReport is set).
  static std::int32_t AddCrossSectionView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager,
                                          TStateManager* AParentVisibility, const TCrossSectionPoints_Virtual& APoints,
                                          bool AReport);
  // An empty type set means the types of the selected elements; a section that meets nothing is always told.
  static std::int32_t AddCSStructureView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager,
                                         TStateManager* AParentVisibility, TModelComponentSet AStructureTypes,
                                         const std::vector<std::int32_t>& AStructureIndices,
                                         const TCrossSectionPoints_Virtual& APoints);
  static bool AddCSCurvesView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager,
                              const std::vector<std::int32_t>& ASteps, const TObject* AStepSelection,
                              const TObject* AConnection);
  static bool AddCSCurvesView(TVistarProjectManager* AProjectManager, TObject* AGraph);
  static bool AddChartView(TVistarProjectManager* AProjectManager, TObject* AGraph);
  // Of the display manager's current item, or of the given item.
  static bool AddModelTableView(TVistarProjectManager* AProjectManager, TDisplayManager* ADisplayManager,
                                const TSoilElemList* ASoilElements);
  static bool AddModelTableView(TVistarProjectManager* AProjectManager, const TReportInformation* AReportItem,
                                const TSoilElemList* ASoilElements);
  static bool AddStructuresTableView(TVistarProjectManager* AProjectManager, const TReportInformation* AReportItem,
                                     TModelComponentSet AStructureTypes,
                                     const std::vector<std::int32_t>& AStructureIndices, std::uint16_t ATableOptions);
  static bool AddCrossSectionTableView(TVistarProjectManager* AProjectManager, const TReportInformation* AReportItem,
                                       std::int32_t AStateParameterIndex, std::int32_t ACrossSectionNumber,
                                       const TCrossSectionPoints_Virtual& APoints);
  static bool AddCSStructureTableView(TVistarProjectManager* AProjectManager, const TReportInformation* AReportItem,
                                      TModelComponentSet AStructureTypes,
                                      const std::vector<std::int32_t>& AStructureIndices,
                                      std::int32_t ACrossSectionNumber, const TCrossSectionPoints_Virtual& APoints);
  // A structural-forces view opened from the view of the given data (see
  // TViewFactoryMakers::SoilStructureForces); false without a maker or data, or when the maker makes nothing.
  static bool AddSoilStructureForcesView(TVistarProjectManager* AProjectManager, TObject* AParentData);
  // The table of the centre lines' structural forces (see TViewFactoryMakers::SoilStructureForcesTable), filled
  // and added; false without a maker or when the maker makes nothing.
  static bool AddSoilStructureForcesTableView(TVistarProjectManager* AProjectManager, TStateManager* AVisibility,
                                              TObject* ACenterLines, bool AOfCrossSection = false);
  // A window over a clone of the stored view's data, by the clone's kind; false (the clone freed) for a kind that
  // is not restored.
  static bool AddFromStoredView(TVistarProjectManager* AProjectManager, const TVisualizationDataBase& AStoredData);
};

// The project manager's view factory (SetVistarViewFactory) over TViewFactory, installed by initializeViewsQt.
void InstallViewFactory();
void UninstallViewFactory();

}  // namespace qvx
