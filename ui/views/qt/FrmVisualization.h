// TFrmVisualization: the view window of one result picture: the plot in the
// middle, rulers on its left and top, the legend on its right, the title
// below, the model-explorer panel at the far left and a status bar with a
// progress bar. It is the base of every picture view; a descendant hands it
// its visualization data's display manager and scene builder
// (AttachVisualization) and builds the manipulator list.
//
// The window keeps its panels in step with the view flags, the display
// manager and the camera, and leaves every redraw to the scene builder's
// Invalidate. Status-bar panels: 0 the progress bar, 1 progress texts and the
// pointer position, 2 the analysis type (none in 3D projects), 3 the viewpoint
// (3D projects), 4 the object under the pointer, 5 unused.
#pragma once

#include <QPointer>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/views/ViewCommands.h"
#include "ui/views/ViewFactoryRules.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/ViewWindowRules.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "visualization/core/Manipulators.h"

class QAction;
class QGridLayout;
class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace qvx {

class TDevelopMenus;
class TObservablePlotFormSynchronization;
class TPlotFormSynchronization;

class TCanvas;
class TDisplayManager;
class TPlot;
class TQvxDrawPanel;
class TQvxSplitter;
class TVisualizationBase;
class TQtMenuEntry;
class TQt3DMouseHandler;
class T3DMouseHandler;
class TFrmPlasticPointsDialogBase;
class TStructure;
enum class TExplodeType : std::uint8_t;
enum class TExplodeDir : std::uint8_t;

class TFrmVisualization : public TFrmMDIViewBase {
public:
  static constexpr int kStatusPanels = 6;
  static constexpr std::array<int, kStatusPanels> kStatusPanelWidths{200, 200, 100, 300, 300, 50};

  TFrmVisualization(QWidget* AOwner, std::unique_ptr<TVisualizationData> AVisualizationData,
                    TProjectManager* AProjectManager);
  ~TFrmVisualization() override;

  std::string ClassName() const override { return "TFrmVisualization"; }
  bool IsVisualizationWindow() const override { return true; }
  TDisplayManager* DisplayManager() const override { return FDisplayManager; }
  void DeactivateForm() override { SuspendInteraction(); }
  // A sample marker at the point joins the view's visualization.
  void AddSamplePoint(const TQvxPointRec& APoint) override;

  std::string GetViewDescription() const override;
  void InitializeView() override;
  void FormActivate() override;
  void FormDeactivate() override;
  void FormClose(bool& AAllowClose) override;
  void ReInitializeDisplay() override;
  void UnitsChanged(const TSystemOfUnits* AOldUnits, const TSystemOfUnits* ANewUnits) override;
  void PrintDisplay() override { PrintOrCopy(TCopyDestination::cdPrinter); }
  // The plot page of the view's data: printed, copied as a picture or exported to a picture file.
  void PrintOrCopy(TCopyDestination ADestination) override;
  // Asks the view's name and stores a copy of the view in the project's stored views ("Save view").
  void SaveView(bool ATemporary) override;
  // The view is of a kind stored views can name, in a viewer project.
  bool CanStoreView() const;

  virtual void SuspendInteraction();
  virtual void ResumeInteraction();
  // Moves the camera by the 3D mouse's values.
  void Handle3DMouseChange(const T3DMouseHandler& AHandler);
  // Null while the window is inactive.
  TQt3DMouseHandler* Mouse3D() const { return F3DMouse.get(); }
  // The sizes of the four panels now (nothing while the window is being destroyed).
  virtual TViewPanelSizes CalculatePanelSizes();
  void ArrangePanels();
  void UpdateLegendParameters();
  // Gives the legend's length scale the plot's pixels per model length and the view's scale factors.
  void UpdateLengthScale();
  // The legend's lock indicator and button show with a drawn legend alone.
  void UpdateLegendLockButtons();
  void UpdatePanelLayout();
  bool CanShowForm() const override;
  bool Is3DProject() const { return FIs3DProject; }
  // The window's data goes: the plot and the scene builder's callbacks go first.
  void FreeAndNilVisualizationData() override;
  // The window's handlers of its plot's events: what a command sets on the plot shows in the window.
  const TPlotFormSynchronization* PlotFormSynchronization() const override;

  // --- the manipulator list ---------------------------------------------------------------------
  // The set of tools the view's kind gets, and what else the set depends on.
  virtual TManipulatorSetKind ManipulatorSetKind() const { return TManipulatorSetKind::mskModel; }
  virtual TManipulatorSetInputs ManipulatorSetInputs() const;
  // The handlers the tools call.
  virtual void HandlePlotPanelCameraChange(TObject* Sender);
  virtual void HandleManipulatorRedraw(TManipulatorBase* Sender, TObject* AData);
  virtual void HandleManipulatorClose(TManipulatorBase* Sender, TObject* AData);
  virtual void ResetManipulator(TManipulatorBase* Sender, TObject* AData);
  virtual void HandleManipulatorPGChanged(TManipulatorBase* Sender, TObject* AData) {}
  virtual void HandleManipulatorPGSoilChange(TManipulatorBase* Sender, TObject* AData);
  // Opens a structures view of a selection that holds a selectable structural element.
  virtual void HandleSelection(TObject* Sender);
  // On every change of the list: a disabled active tool gives way to the default one.
  virtual void HandleManipulatorListChange(bool AFlag);
  void HandleAfterCrossSection(TManipulatorBase* Sender, TObject* AData);
  virtual void ActivateInitialManipulator() {}
  // Manipulator 0 becomes the active one.
  void SetDefaultManipulator();
  // The camera commands.
  void OnZoomInClick();
  void OnZoomOutClick();
  void OnResetViewClick();
  // After the camera was set from outside the plot (a dialog, a command): the items that follow the
  // camera, and a frame of the new camera at once.
  void CameraChangedFromOutside();
  // "Zoom out" and "Reset view" (Ctrl+R), as the camera allows them.
  QAction* ZoomOutAction() const { return FZoomOutAction; }
  QAction* ResetViewAction() const { return FResetViewAction; }

  // --- menus, commands and keys ------------------------------------------------------------------
  // The view's menus of the menu bar (merged into the main form's while the view is active) and its popup.
  std::vector<QMenu*> ViewMenus() const override;
  std::vector<QAction*> ViewKeyActions() const override;
  QMenu* PopupMenuOfView() const;
  TQtMenuEntry& MainMenuEntries() const { return *FMainMenu; }
  TViewMenus& Menus() const { return *FMenus; }
  // The kind of cut a cross-section window shows; cstNone for every other view.
  virtual TCrossSectionType CrossSectionType() const { return TCrossSectionType::cstNone; }
  // The item of that design caption in the main menu (or the popup); null for none.
  QAction* MenuAction(std::string_view ACaption) const;
  QAction* PopupAction(std::string_view ACaption) const;
  QAction* PlotTypeAction(TPlotType APlotType) const;
  QAction* GeometryFlagAction(int AFlag) const;
  QAction* ViewFlagAction(TViewFlag AFlag) const;
  // "Hide panels" or "Show panels".
  QAction* HideAllPanelsAction() const { return FHideAllPanelsAction; }
  // The view's own visibilities of its menus; every concrete view has them (raises here).
  virtual void AdjustMenuToCurrentView();
  // The four adaptations of an activation: project type, call type, result, data model.
  void AdjustMenus();
  // The main form's tab strip gets its first tabs; while points are chosen before the calculation a change of
  // the selection or of the curve points renames its last tab "Update".
  void UpdateCustomTabs();
  // The developer menu's commands (the "&Develop" menu, shown with the toggle VISTAR_SHOW_DEVELOP_MENU).
  TDevelopMenus* DevelopMenus() const { return FDevelopMenus.get(); }
  // The view's node and stress-point selector becomes the active tool, when its list holds one.
  void ActivateNodeStressPointSelector();
  // "Scan li&ne" and "Scan line": the scan-line tool becomes the active one.
  void OnScanLineClick();
  // "&Distance measurement...": the tool that measures between two picked nodes or stress points.
  void OnDistanceMeasurementClick();
  // "&Settings..." and "Settings...": the main form's settings command, the view's tools suspended meanwhile.
  void OnSettingsClick();
  virtual TViewMenuContext MenuContext() const;
  // The scale groups the view's "Scale..." dialog offers: the display's own group here.
  virtual std::vector<TScaleGroup> GetScaleGroups() const;
  void UpdatePlotTypeMenuItems();
  // The plot-type items and the result menus fitted to what the view shows now (the stress point numbers offered
  // while stress points are shown).
  void UpdateResultMenusToTheView();
  void UpdateFlagMenuItems();
  void UpdatePlotType(TPlotType APlotType);
  void HandleFlagsChanged();
  void OnGeometryFlagClick(int AFlag, bool ANumbers);
  void OnViewFlagClick(TViewFlag AFlag);
  void mnuHideAllPanelsClick();
  // The catalogue's image item becomes the picture.
  virtual void HandlePlotReportInformationClicked(const TReportInformation& AItem);
  // A table item of the catalogue, and the Table command: the descendants open the table.
  virtual void HandleTableReportInformationClicked(const TReportInformation& AItem) {}
  virtual void OnTableClick() {}
  std::string HandleCommand(const std::string& ACommand) override;
  // The view's keys (virtual-key code, Shift, Alt and Ctrl as a whole set); true when one was handled.
  virtual bool FormKeyDown(int AKey, TShiftState AShift);
  // The right-click menu over the plot point (device pixels): prepared, not shown. The base fits the popup's
  // items to the main menu's and the selection; descendants add their entries for the picked point.
  virtual void PreparePopupMenu(std::int32_t X, std::int32_t Y) { OnPopupMenuPopup(); }
  virtual void OnPopupMenuPopup();
  // Both menu bars' outlines on the clipboard.
  void mnuExportMenuClick();
  // A structural-forces view of this view's plot through the project's interpreter (also the main form's
  // button); false when the command fails, leaving the views as they were.
  bool mnuSoilStructureForcesViewClick();
  // "Select all" and "Deselect all" (with their popup twins) follow the selection's structural elements.
  virtual void HandleSelectionChanged();
  // Every structural element the view shows joins the selection.
  void mnuSelectAllClick();
  // Copies the picture (no action yet) and opens a view of the selection.
  virtual void OnCopyClick() {}
  virtual void OnStructuresClick() { HandleSelection(nullptr); }
  // The Tools item "Structures...": the view of the selected structures; with none selected, every structure
  // of one type the view shows is selected (the type asked for when the model has several) and, unless only
  // "Select" was asked for, opened in a structures view.
  void mnuStructuresOfModelClick();

  // --- display options and visibilities ------------------------------------------------------------
  // The options' check states go to the display manager (the data model for stresses of nonporous
  // material, in every view of the project) and the data is made anew.
  void mnuUseResultSmoothingClick(bool AChecked);
  void mnuHideItemsWithoutStrengthReductionClick(bool AChecked);
  void mnuShowStressForNonporousMaterialClick(bool AChecked);
  // Shows or hides the model's stress points (3D: shown stress points switch the materials off), nodes.
  virtual void OnDisplayStressPointsClick();
  void mnuDisplayNodesClick();
  // "Shrink", "Expand", "Explode" and "Implode".
  void ExplodeClick(TExplodeType AType, TExplodeDir ADirection);

  // --- plastic points --------------------------------------------------------------------------------
  // Bits 0 to 3: cap, cap and hardening, hardening and liquefaction points can occur in the data model.
  std::uint8_t GetAvailablePlasticPointTypes() const;
  // The dialog of a results view: the plate dialog for plates only, else the general one (kept by the view).
  void CreatePlasticPointsDialog();
  // Shown with the flags while the plastic points are the result, hidden otherwise.
  void UpdatePlasticPointsDialog();
  void HandlePlasticPointsOptionsChange();
  TFrmPlasticPointsDialogBase* PlasticPointsDialog() const { return FPlasticPointsDialog; }

  // --- selection -------------------------------------------------------------------------------------
  // Ends node selection: nothing selected, no selection mode, (3D) the materials shown again.
  void DeSelectNodes();
  virtual void SelectNodes() {}
  // What the selection stands for: a point support's spring force (results only), the anchors' tables, or a
  // structures view of the selection.
  void ShowSelectedElements();
  // The spring force of a point support in a modal dialog.
  void ShowSpringForceInformation(const TStructure& AStructure);
  // The spring force of a point support in presentation units and its unit text.
  std::pair<double, std::string> SpringForceOf(const TStructure& AStructure) const;

  // --- parts (for the view's descendants and its tests) ---------------------------------------
  TPlot* PlotPanel() const { return FPlotPanel; }
  TQvxDrawPanel* HorizontalRuler() const { return FHorizontalRuler; }
  TQvxDrawPanel* VerticalRuler() const { return FVerticalRuler; }
  TQvxDrawPanel* LegendPanel() const { return FLegendPanel; }
  TQvxDrawPanel* BottomPanel() const { return FBottomPanel; }
  QWidget* FillTopLeft() const { return FFillTopLeft; }
  QWidget* FillTopRight() const { return FFillTopRight; }
  QWidget* FillBottomLeft() const { return FFillBottomLeft; }
  QWidget* ModelExplorerPanel() const { return FModelExplorerPanel; }
  // The command panel below the plot and what the command line made in it (null until first shown).
  QWidget* CommandPanel() const { return FCommandPanel; }
  QWidget* CommandPanelContent() const { return FCommandPanelContent; }
  // The "Select points" panel at the right of the plot and what the curves side made in it (null until node
  // selection first shows the panel).
  QWidget* SelectedPointsPanel() const { return FSelectedPointsPanel; }
  QWidget* SelectedPointsForm() const { return FSelectPoints.Widget; }
  // The bar between the plot and the "Select points" panel, shown with the panel; dragging it sizes the panel.
  TQvxSplitter* SelectedPointsSplitter() const { return FSelectedPointsSplitter; }
  // A point picked in the plot (storage units; the node selector's double click): into the coordinates of the
  // "Select points" panel and of the curves manager window that shows this view's project.
  void HandleCoordSelected(const TQvxPointRec& APoint);
  // GetClosestNodesandStressPoints for holders that may outlive the window: once it is gone it finds nothing.
  TClosestPointsSearch ClosestPointsSearch();
  // The nodes and stress points closest to a point (storage units) as the view's data finds them; the caller
  // owns the list. The "Select points" panel searches with it.
  virtual std::unique_ptr<TNodeStressPointList> GetClosestNodesandStressPoints(const TQvxPointRec& APoint);
  QToolButton* LockLegendButton() const { return FLockLegend; }
  QToolButton* UnLockLegendButton() const { return FUnLockLegend; }
  QStatusBar* StatusBar() const { return FStatusBar; }
  QProgressBar* ProgressBar() const { return FProgressBar; }
  std::string StatusText(int APanel) const;
  // Whether "Legend settings..." is enabled (the legend panel is shown).
  bool LegendSettingsEnabled() const { return FLegendSettingsEnabled; }
  // The pointer moved over the plot (device pixels): its position and the object under it in the status bar.
  void HandlePlotPanelMouseMove(std::int32_t X, std::int32_t Y);
  void ShowViewpointInStatusBar();
  void SetStatusText(int APanel, const std::string& AText);
  // The legend's lock indicator and lock button.
  void LockLegendClicked();
  void UnLockLegendClicked();

protected:
  // A descendant's own menu rules over the same menus.
  template <class TMenus>
  void UseMenuRules() {
    SetMenuRules(std::make_unique<TMenus>(*FMainMenu, PopupEntries(), MenuCaptionSetter()));
  }
  void SetMenuRules(std::unique_ptr<TViewMenus> AMenus);
  // Before a pointer position without a record is projected: the plane it lies on (the model's z = 0 here).
  virtual void PrepareCursorHitPlane();
  // The main menu's item of the caption switches the geometry flag instead of the one the design gave it.
  void BindGeometryFlag(std::string_view ACaption, int AFlag);
  TQtMenuEntry& PopupEntries() const;
  // The "&Project" menu anew: the model-information items of a model view, of a structures view, of a soil cut
  // or of a cut of structures.
  enum class TProjectMenuItems : std::uint8_t { pmiModel, pmiStructures, pmiCrossSection, pmiCSStructures };
  void FillProjectMenu(TProjectMenuItems AItems);
  static TViewMenus::TSetCaption MenuCaptionSetter();
  // Takes the data's display manager and scene builder, runs InitializeView and attaches the plot.
  void AttachVisualization();
  // The same in two steps, for a view that builds its manipulators between them.
  void KeepVisualization();
  void AttachPlot();
  TVisualizationBase* Visualization() const { return FVisualization; }
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  // A property of the plot set by a command: shown once the command has returned (several at once, once).
  void PlotPropertySet(const std::string& AName);
  void PlotTypeSet(const TPlotType& APlotType);
  void PlotCameraSet(TObject* ASender);
  void ShowPlotProperties();
  void CreatePanels();
  void PaintHorizontalRuler(TCanvas& ACanvas);
  void PaintVerticalRuler(TCanvas& ACanvas);
  void PaintLegendPanel(TCanvas& ACanvas);
  void PaintBottomPanel(TCanvas& ACanvas);
  void HandleDrawPanels();
  void InitializeFormForProjectType();
  void InitializeFormForCallType();
  TManipulatorUserIO* ActiveManipulator() const;
  int PixelsPerInch() const;

  bool FDestroying = false;
  std::unique_ptr<TObservablePlotFormSynchronization> FPlotSynchronization;
  bool FPlotPropertiesQueued = false;
  // The plot's step was set: the project goes to it.
  bool FPlotStepSet = false;
  bool FIs3DProject = false;
  bool FLegendSettingsEnabled = false;
  TDisplayManager* FDisplayManager = nullptr;
  TVisualizationBase* FVisualization = nullptr;
  TPlot* FPlotPanel = nullptr;
  TQvxDrawPanel* FHorizontalRuler = nullptr;
  TQvxDrawPanel* FVerticalRuler = nullptr;
  TQvxDrawPanel* FBottomPanel = nullptr;
  TQvxDrawPanel* FLegendPanel = nullptr;
  QToolButton* FLockLegend = nullptr;
  QToolButton* FUnLockLegend = nullptr;
  QWidget* FModelExplorerPanel = nullptr;
  QWidget* FCommandPanel = nullptr;
  QWidget* FCommandPanelContent = nullptr;
  QWidget* FSelectedPointsPanel = nullptr;
  TQvxSplitter* FSelectedPointsSplitter = nullptr;
  // The selection manager's handlers are removed once, while the project lives.
  bool FSelectionDetached = false;
  void DetachFromSelection();
  TSelectPointsPanel FSelectPoints;
  std::shared_ptr<const std::function<void()>> FOnCurvePointsChanged;
  void CreateSelectPointsForm();
  TQvxSplitter* FExplorerSplitter = nullptr;
  QWidget* FRenderPanel = nullptr;
  QGridLayout* FRenderLayout = nullptr;
  QWidget* FFillTopLeft = nullptr;
  QWidget* FFillTopRight = nullptr;
  QWidget* FFillBottomLeft = nullptr;
  QStatusBar* FStatusBar = nullptr;
  std::array<QLabel*, kStatusPanels> FStatusPanels{};
  QProgressBar* FProgressBar = nullptr;
  QAction* FZoomOutAction = nullptr;
  QAction* FResetViewAction = nullptr;
  void CreateMenus();
  std::unique_ptr<TQtMenuEntry> FMainMenu;
  std::unique_ptr<TQtMenuEntry> FPopupEntries;
  // The "&Project" menu and the model-information items in it (none while no maker is installed).
  TQtMenuEntry* FProjectMenu = nullptr;
  std::unique_ptr<TProjectTablesMenus> FProjectTables;
  std::unique_ptr<TViewMenus> FMenus;
  // The 3D mouse while the window is active.
  std::unique_ptr<TQt3DMouseHandler> F3DMouse;
  std::array<QAction*, EnumCount<TPlotType>()> FPlotTypeActions{};
  std::array<QAction*, 101> FGeometryFlagActions{};
  std::array<QAction*, 7> FViewFlagActions{};
  QAction* FHideAllPanelsAction = nullptr;
  std::shared_ptr<const std::function<void()>> FOnSelectionChanged;
  std::shared_ptr<const std::function<void()>> FOnTabsToUpdate;
  // What the view shows changed (the explorer's ticks, the filter, the keys): the picture is drawn again once
  // per burst of changes, after them.
  std::shared_ptr<const std::function<void()>> FOnStatesChanged;
  bool FRedrawQueued = false;
  void DetachFromStates();
  std::unique_ptr<TDevelopMenus> FDevelopMenus;
  bool FFramePainted = false;
  // A child of the window.
  TFrmPlasticPointsDialogBase* FPlasticPointsDialog = nullptr;
  bool FNeedRestorePlasticPointsDialog = false;
};

}  // namespace qvx
