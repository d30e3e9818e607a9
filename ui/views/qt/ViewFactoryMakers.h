// The views of the subsystems above the main window (forces, cross sections,
// cross-section curves, charts, result tables), as the view factory makes
// them: one maker per kind, which makes the view's data and its window (the
// window owns the data). The subsystems install their makers when they start;
// a kind without a maker gives no view (false, or -1 for cross sections).
//
// The factory runs the frame around every maker: redraw of the MDI area off
// and on again, the cross-section number, the "can the window show anything"
// question and its message, and handing the window to the project's view list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"

class QWidget;

namespace qvx {

class TCrossSectionPoints_Virtual;
class TDistPoint;
class TDisplayManager;
class TFrmMDIViewBase;
class TNodeStressPointList;
class TObject;
class TReportInformation;
class TSoilElemList;
class TStateManager;
class TQtMenuEntry;
class TVisualizationDataBase;
class TVisualizationProject_Abstract;
class TVistarProjectManager;

using TViewWindow = std::unique_ptr<TFrmMDIViewBase>;

struct TViewFactoryMakers {
  // A forces view (a model view of the forces data) over the display manager, showing "Total displacements".
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, TDisplayManager* AActive)> Forces;
  // A cross section with its number; the parent's visibility states are copied when given.
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, TDisplayManager*, TStateManager* AParentVisibility,
                            std::int32_t ANumber, const TCrossSectionPoints_Virtual&)>
      CrossSection;
  // The structures in a cross section (the types of the selected elements when the set is empty).
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, TDisplayManager*, TStateManager* AParentVisibility,
                            TModelComponentSet AStructureTypes, const std::vector<std::int32_t>& AStructureIndices,
                            std::int32_t ANumber, const TCrossSectionPoints_Virtual&)>
      CSStructures;
  // Cross-section curves over steps (the steps as numbers, the selection and connection data as the curves
  // subsystem knows them), and over a graph.
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, TDisplayManager*,
                            const std::vector<std::int32_t>& ASteps, const TObject* AStepSelection,
                            const TObject* AConnection)>
      CSCurvesOfSteps;
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, TObject* AGraph)> CSCurvesOfGraph;
  // Loads the project's charts before cross-section curves are made over steps.
  std::function<void(TVistarProjectManager&)> LoadCharts;
  // A chart of the graph; ChartAdded redraws it once it is in the view list.
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, TObject* AGraph)> Chart;
  std::function<void(TFrmMDIViewBase&)> ChartAdded;
  // The tables: of the soil (of the display manager's current item, or of an item), of structures (the options:
  // smoothing in the low byte, ignore transitions in the high byte), of a cross section and of the structures in
  // one. TableAdded initialises a table window before it joins the view list.
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, const TReportInformation*,
                            const TSoilElemList* ASoilElements)>
      ModelTable;
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, const TReportInformation*,
                            TModelComponentSet AStructureTypes, const std::vector<std::int32_t>& AStructureIndices,
                            std::uint16_t ATableOptions)>
      StructuresTable;
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, const TReportInformation*,
                            std::int32_t AStateParameterIndex, std::int32_t ACrossSectionNumber,
                            const TCrossSectionPoints_Virtual&)>
      CrossSectionTable;
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, const TReportInformation*,
                            TModelComponentSet AStructureTypes, const std::vector<std::int32_t>& AStructureIndices,
                            std::int32_t ACrossSectionNumber, const TCrossSectionPoints_Virtual&)>
      CSStructuresTable;
  // A table of the structural forces of centre lines (a TStructuralForcesCenterLines), the visibility states (a
  // TVisibilityManager) copied when given: of plates in a 2D project, of piles in a 3D one, of plates in a 3D
  // one when opened from a cross section of forces.
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, const TStateManager* AVisibility,
                            const TObject* ACenterLines, bool AOfCrossSection)>
      SoilStructureForcesTable;
  std::function<void(TFrmMDIViewBase&)> InitializeTable;
  // A structural-forces view opened from the view of the parent data (a TVisualizationData): its kind follows
  // the parent (piles in a 3D model view, plates in a 2D project or a soil cross section of a 3D one).
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, TObject* AParentData)> SoilStructureForces;
  // A structures view (its window is the main window's own; installed with it).
  std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, TDisplayManager*)> Structures;
};

// The installed makers (empty until the subsystems start).
TViewFactoryMakers& ViewFactoryMakers();

// The model-information menus of a window for its project (the tables
// subsystem's): the fill routines append their items to a menu of the window.
class TProjectTablesMenus {
public:
  virtual ~TProjectTablesMenus() = default;
  virtual void FillModelMenus(TQtMenuEntry& AParentMenu) = 0;
  virtual void FillStructureMenus(TQtMenuEntry& AParentMenu) = 0;
  virtual void FillCSStructureMenus(TQtMenuEntry& AParentMenu) = 0;
  virtual void FillCrossSectionMenus(TQtMenuEntry& AParentMenu) = 0;
  // Shows or hides the items that depend on the model's content.
  virtual void Update() = 0;
  // Structures tables (ASelectionOnly: of the selected structures only).
  virtual void ShowAddedMass(bool ASelectionOnly) = 0;
  virtual void ShowDrains(bool ASelectionOnly) = 0;
  virtual void ShowFixedAnchors(bool ASelectionOnly) = 0;
  virtual void ShowNodeToNodeAnchors(bool ASelectionOnly) = 0;
  virtual void ShowWells(bool ASelectionOnly) = 0;
};
// Makes the menus of a window (the owner of their items and forms); unset until the tables subsystem starts.
using TProjectTablesMaker =
    std::function<std::unique_ptr<TProjectTablesMenus>(QWidget* AOwner, TVisualizationProject_Abstract* AProject)>;
void SetProjectTablesMaker(TProjectTablesMaker AMaker);
const TProjectTablesMaker& ProjectTablesMaker();

// Shows the curves manager window of the project over AOwner (the curves subsystem's); unset, the views hide
// "C&urves manager...".
using TCurvesManagerFormMaker = std::function<void(QWidget* AOwner, TVistarProjectManager& AProject)>;
void SetCurvesManagerFormMaker(TCurvesManagerFormMaker AMaker);
const TCurvesManagerFormMaker& CurvesManagerFormMaker();
// A view's search of the nodes and stress points closest to a point (storage units; the caller owns the list).
using TClosestPointsSearch = std::function<std::unique_ptr<TNodeStressPointList>(const TQvxPointRec& APoint)>;
// Told by the main form whenever its active window changes: the active project (null: none) and the active
// model view's closest-point search (empty when the active window is no model view); the curves manager
// window follows.
using TCurvesManagerProjectFollower =
    std::function<void(TVistarProjectManager* AActiveProject, TClosestPointsSearch AActiveViewSearch)>;
void SetCurvesManagerProjectFollower(TCurvesManagerProjectFollower AFollower);
const TCurvesManagerProjectFollower& CurvesManagerProjectFollower();
// Told by a model view of the point the user picked in its plot (storage units); the curves manager window
// takes it when it shows that project.
using TCurvesManagerPointForwarder = std::function<void(TVistarProjectManager& AProject, const TQvxPointRec& APoint)>;
void SetCurvesManagerPointForwarder(TCurvesManagerPointForwarder AForwarder);
const TCurvesManagerPointForwarder& CurvesManagerPointForwarder();

// The "Select points" panel at the right of a view window (the curves subsystem's): its widget, made as a
// child of the panel it is given, what it does when the selection or the curve points change, the width
// it asks of its panel and what it does with a point picked in the plot (storage units). The window gives it
// its own closest-point search. Unset, the windows have no such panel.
struct TSelectPointsPanel {
  QWidget* Widget = nullptr;
  std::function<void()> SelectionChanged;
  std::function<int()> DesiredParentWidth;
  std::function<void(const TQvxPointRec& APoint)> SetSelectedPoint;
};
using TSelectPointsFormMaker =
    std::function<TSelectPointsPanel(QWidget* AParent, TVistarProjectManager& AProject, TClosestPointsSearch ASearch)>;
void SetSelectPointsFormMaker(TSelectPointsFormMaker AMaker);
const TSelectPointsFormMaker& SelectPointsFormMaker();

// The main form's "Export to ParaView" for the active project (the export subsystem's dialog); the item
// is hidden until it is set.
using TParaViewExportHook = std::function<void(QWidget* AOwner, TVistarProjectManager& AProject)>;
void SetParaViewExportHook(TParaViewExportHook AHook);
const TParaViewExportHook& ParaViewExportHook();

// The main form's hidden "Run tests" (Ctrl+Alt+U): the self tests' runner window, modal; unset until the
// self tests start.
using TSelfTestRunnerHook = std::function<void(QWidget* AOwner)>;
void SetSelfTestRunnerHook(TSelfTestRunnerHook AHook);
const TSelfTestRunnerHook& SelfTestRunnerHook();

// The measuring tool's information window on two picked points (the tables subsystem's tree form, modeless,
// freeing itself when closed); AIs3D for a 3D model, AShowResults for a project opened for calculation
// results. Unset until the tables' windows start.
using TDistanceMeasurementHook =
    std::function<QWidget*(QWidget* AOwner, TVisualizationProject_Abstract* AProject, const TDistPoint& APoint1,
                           const TDistPoint& APoint2, bool AIs3D, bool AShowResults)>;
void SetDistanceMeasurementHook(TDistanceMeasurementHook AHook);
const TDistanceMeasurementHook& DistanceMeasurementHook();

// The kinds of stored views' data, in the order in which they are tested: the
// first whose test holds decides (a test also holds for derived kinds).
enum class TStoredDataKind : std::uint8_t {
  sdkTableStructures,
  sdkTable,
  sdkForces,
  sdkStructuralForces,
  sdkModel,
  sdkCrossSection,
  sdkStructures,
  sdkCSCurves,
};

// Whether a clone of stored data is of the kind; the window of it (the clone
// handed over; a cross section gets its new number, -1 for other kinds). A
// kind registered without a maker restores nothing.
using TStoredDataTest = std::function<bool(const TVisualizationDataBase& AData)>;
using TStoredViewMaker =
    std::function<TViewWindow(QWidget* AOwner, TVistarProjectManager&, std::unique_ptr<TVisualizationDataBase> AClone,
                              std::int32_t ACrossSectionNumber)>;
struct TStoredDataKindEntry {
  TStoredDataTest Test;
  TStoredViewMaker Maker;
};
// Replaces the kind's entry; returns the one before.
TStoredDataKindEntry RegisterStoredDataKind(TStoredDataKind AKind, TStoredDataKindEntry AEntry);
const TStoredDataKindEntry& StoredDataKindEntry(TStoredDataKind AKind);

}  // namespace qvx
