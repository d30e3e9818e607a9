// TFrmMDIViewBase: the base of every view window the main form shows in its
// MDI area. It binds the window to one open project and the visualization
// data it shows (owned), owns the window's manipulator list, builds the
// caption, takes part in the view list's bookkeeping and declares the virtual
// operations through which the main form and the view list drive any kind of
// view.
//
// The window is a widget inside a QMdiSubWindow that is not deleted on close:
// the close runs FormClose, which never lets the framework hide or free the
// window. Unless a print job runs, it removes the window from its project's
// view list, which owns it and frees it once the event loop has finished the
// close (installViewsQt installs that deferred deleter).
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "project/ProjectEnvironmentDefinitions.h"
#include "ui/views/MDIViewRules.h"
#include "ui/views/VistarViewList.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

namespace qvx {

class IMainFormTabStrip;
class TManipulatorList;
class TPrintRec;

// What view windows ask of the main form: whether a print job runs, the text
// of the project database's location in captions, and the main form's tool
// buttons for structural forces in volumes and cross-section curves (shown
// and enabled, or hidden and disabled). The main form fills it; left empty,
// no job runs, captions stay plain and no buttons change.
class TFrmMDIViewBase;

// The state a view gives one of the main form's named tool buttons and lists
// (btnSaveChart, btnTable, tbExtremeValuesTable, tbAriasDuration, cbSteps,
// ...); what is not set stays as it is.
struct TMainFormControlState {
  std::string Name;
  std::optional<bool> Enabled;
  std::optional<bool> Visible;
  std::string Hint;
  bool operator==(const TMainFormControlState&) const = default;
};

// The main form's tool buttons whose command goes to the active view.
enum class TMainFormTool { mftTable, mftExtremeValues, mftAriasDuration, mftChartSettings, mftResetView };

struct TMDIViewServices {
  std::function<bool()> IsPrintJobRunning;
  // The main form's "Reset view" tool button follows the active view's camera.
  std::function<void(bool AEnabled)> EnableZoomResetButton;
  // A view's plot has painted its first frame.
  std::function<void(TFrmMDIViewBase& AView)> OnFirstFramePainted;
  TDatabaseLocationDescriber DescribeDatabaseLocation;
  std::function<void(bool AVolumeForcesVisible, bool ACrossSectionCurvesVisible)> SetMainFormButtons;
  // The whole program goes to the next (or previous) step of the calculation.
  std::function<void(bool ANext)> GoToStep;
  // The active view draws no plot (a table): "Reset view" is disabled, the zoom, pan and rotate buttons and
  // their separators are hidden, the plot-type list is disabled and its buttons hidden, and the phase and step
  // switch is enabled for calculated results only.
  std::function<void(TFrmMDIViewBase& AView)> ShowPlotlessViewButtons;
  // The main form's strip of tabs; empty or null: the form has none.
  std::function<IMainFormTabStrip*()> CustomTabs;
  // The main form's settings command ("&Settings..."). Empty: views offer no settings.
  std::function<void()> ShowSettings;
  // The active view sets the main form's named controls (unknown names are passed over).
  std::function<void(TFrmMDIViewBase& AView, const std::vector<TMainFormControlState>& AStates)> SetMainFormControls;
};
TMDIViewServices& MDIViewServices();

class TFrmMDIViewBase : public QWidget, public TFrmMDIViewBase_Virtual {
public:
  // A window over visualization data (owned from now on) of its project.
  TFrmMDIViewBase(QWidget* AOwner, std::unique_ptr<TVisualizationData> AVisualizationData,
                  TProjectManager* AProjectManager);
  // A window without visualization data (a chart).
  TFrmMDIViewBase(QWidget* AOwner, TProjectManager* AProjectManager);
  ~TFrmMDIViewBase() override;

  std::string ClassName() const override { return "TFrmMDIViewBase"; }

  // Puts the window into a new sub-window of the MDI area and shows it.
  QMdiSubWindow* PlaceInMdiArea(QMdiArea& AArea);
  QMdiSubWindow* SubWindow() const;

  // --- the list's side -----------------------------------------------------------------------
  TVisualizationData* GetVisualizationData() const override { return FVisualizationData.get(); }
  TProjectManager* ProjectManager() const override { return FProjectManager; }
  void FreeAndNilVisualizationData() override;
  // Whether the view keeps its data until it is freed itself (a modal loop runs, which its deletion waits for).
  bool KeepsDataForModalLoops() const;
  void CloseWindow() override;
  void SetSelectorHandlers(const TNotifyEvent& AOnUpdateStepsComboBox, const TNotifyEvent& AOnUpdatePlotTypeComboBox,
                           const TNotifyEvent& AOnActiveFormChanged) override;
  // The list that owns the window, else the view list of its project; null without either.
  TVistarViewList* ViewList() const;

  // --- the window's virtual operations -------------------------------------------------------
  virtual void FormActivate();
  virtual void FormDeactivate() {}
  // Sets AAllowClose false always; removes the window from its list unless a print job runs.
  virtual void FormClose(bool& AAllowClose);
  virtual std::string GetViewDescription() const = 0;
  virtual void InitializeView() {}
  // Hides and disables the main form's buttons for structural forces in volumes and cross-section curves.
  virtual void UpdateMainFormButtons();
  virtual std::string HandleCommand(const std::string& ACommand);
  virtual void PrintDisplay() = 0;
  // The main form's and the window's print, copy and export commands: the window's page goes to the printer,
  // the clipboard or a file the user names. Nothing here (a window with nothing to put on paper).
  virtual void PrintOrCopy(TCopyDestination ADestination) {}
  // The window's picture for a print; none here.
  virtual std::unique_ptr<TObject> PlotToGraphic(const TPrintRec* APrintRec);
  virtual void SaveView(bool ATemporary) {}
  // Whether the window has anything to show (a cross section that meets nothing has not).
  virtual bool CanShowForm() const { return true; }
  virtual void SaveChart() {}
  // One of the main form's tool buttons was clicked while this window is active; nothing here.
  virtual void MainFormToolClick(TMainFormTool ATool) {}
  // The window's menus that join the main form's menu bar while it is active, in merge order.
  virtual std::vector<QMenu*> ViewMenus() const { return {}; }
  // The actions that answer the keys of the window's hidden menu items; the main form holds them beside the menus.
  virtual std::vector<QAction*> ViewKeyActions() const { return {}; }

  // Sets the caption from the project and GetViewDescription.
  void DetermineCaption();
  // The outline of both menus, the view's before the main form's Window menu, on the clipboard.
  void ExportMenu(const QMenuBar& AMainMenu, const std::vector<QMenu*>& AViewMenu, const std::string& AWindowCaption);
  static std::vector<TMenuOutlineItem> MenuOutlineOf(const std::vector<QMenu*>& AMenus);

  TManipulatorList& ManipulatorList() const { return *FManipulatorList; }
  const TNotifyEvent& OnUpdateStepsComboBox() const { return FOnUpdateStepsComboBox; }
  const TNotifyEvent& OnUpdatePlotTypeComboBox() const { return FOnUpdatePlotTypeComboBox; }
  const TNotifyEvent& OnActiveFormChanged() const { return FOnActiveFormChanged; }

protected:
  void closeEvent(QCloseEvent* AEvent) override;
  bool event(QEvent* AEvent) override;
  // Marks the window and every panel in it for a repaint of its whole area.
  void RepaintWholeArea();

private:
  std::unique_ptr<TVisualizationData> FVisualizationData;
  TProjectManager* FProjectManager = nullptr;
  std::unique_ptr<TManipulatorList> FManipulatorList;
  TNotifyEvent FOnUpdateStepsComboBox;
  TNotifyEvent FOnUpdatePlotTypeComboBox;
  TNotifyEvent FOnActiveFormChanged;
};

// The view list's window deleter of the user interface (deferred to the event
// loop), the view-list factory of the project managers and the manipulators'
// Qt screen; and back.
void initializeViewsQt();
void finalizeViewsQt();

}  // namespace qvx
