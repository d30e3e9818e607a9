// TZirVstMainForm: the program's one main window, an MDI area in tab mode
// whose sub-windows are the view windows of the open projects. It keeps the
// open project managers in its TProjectManagerList (which owns them), runs the
// deferred start once the event loop runs (quick start, command line, or
// waiting for the input program), opens projects on every road (open dialog,
// command line, dropped files, recent entries, quick start, the input
// program's request on a local socket) and closes projects, views and itself.
//
// Views: until the view list of a project makes windows itself, a view is a
// widget the view factory hands AddViewWindow; the form keeps which project
// each window shows. A project whose last view window goes is removed (and
// freed) by the refresh that follows.
//
// The input program's request arrives on the local socket
// "ResultViewer3D-<uid>-input", or the name in the environment variable
// QVX_INPUT_SERVER (only the user's own processes may connect):
// [u32 code][i32 step][u8 n][n bytes of the UTF-8 name], little-endian; the
// reply is one byte, 0 when a project was opened, 1 when not.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RegistryLocator.h"
#include "loaders/resultfiles/VersionCompatibility.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/manager/VistarProjectServices.h"
#include "ui/views/OpenProjectController.h"
#include "ui/views/ProjectManagerList.h"
#include "ui/views/StepSelector.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/MainFormServices.h"
#include "ui/views/qt/ModalDialogs.h"

class QActionGroup;
class QComboBox;
class QLocalServer;
class QTimer;
class QToolBar;
class QToolButton;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;

namespace qvx {

class TColorManager;
class TFrmMDIViewBase;
class TFrmVistarProjectManagerDialog;
class TOpenGLRenderSettings;
class TQtMenuEntry;
class TProjectManager;
class TVistarProjectManager;

class TZirVstMainForm : public QMainWindow {
public:
  // Creation (the form is not shown): product type, user name, recent files,
  // placement, the project list, the work directory, the dialogs, the server;
  // the deferred start is queued for the event loop.
  explicit TZirVstMainForm(TMainFormServices AServices, QWidget* AParent = nullptr);
  ~TZirVstMainForm() override;

  static const char* FormClassName() { return "TZirVstMainForm"; }

  // --- Opening -----------------------------------------------------------------------------
  // The open routine: "Unexpected CallType: %d" outside 1-6 and 9-11; call
  // type 6 is refused with a message. True when a project manager was made.
  bool OpenSelectedProject(const std::string& AFileName, std::int32_t AStep, TCallType ACallType);
  // The open dialog until a project passes the status check or the user cancels.
  std::optional<TOpenTarget> RunOpenDialog();
  // "Open project...": the dialog, then the open routine.
  void OpenProjectCommand();
  // Dropped files (and the quick start's): each name that is a project and passes the status check.
  void OpenFiles(const std::vector<std::string>& AFileNames);
  // A recent entry ("FILE (step N)").
  void OpenRecentFile(const std::string& AEntry);
  // The input program's request: the reply (0 opened, 1 not).
  std::uint8_t HandleCopyData(std::uint32_t ACode, const std::vector<std::uint8_t>& ABlock);
  // The name of the local socket requests arrive on.
  static std::string InputServerName();
  bool IsInputServerListening() const;

  // --- Projects and views ------------------------------------------------------------------
  TProjectManagerList& ProjectManagerList() { return *FProjectManagerList; }
  void AddProject(std::unique_ptr<TVistarProjectManager> AProject);
  TVistarProjectManager* GetActiveProject() const;
  // The view window the user works in (also while the form is not the active window).
  QMdiSubWindow* CurrentViewWindow() const;
  bool HasActiveProject() const { return GetActiveProject() != nullptr; }
  // Each closes the modal dialogs of what it closes first; one that will not close keeps everything open (false).
  void CloseActiveProject(bool AExitWhenEmpty);
  bool CloseAllProjects();
  // A view window of the project in the MDI area (the form takes the content).
  QMdiSubWindow* AddViewWindow(TVistarProjectManager& AProject, QWidget* AContent, const std::string& ACaption);
  // A view window the project's view list has just taken, in a tab of its own (the list keeps owning it).
  QMdiSubWindow* ShowViewWindow(TVistarProjectManager& AProject, TFrmMDIViewBase& AWindow);
  std::vector<QMdiSubWindow*> ViewWindowsOf(const TProjectManager* AProject) const;
  void CloseView(QMdiSubWindow* AView);
  // Closes the view once the current event has been handled (nothing if it is gone by then).
  void DelayedCloseView(QMdiSubWindow* AView);
  void MinimizeAll();
  // The refresh after every change of the open projects.
  void OnUpdateMainForm();
  void ShowProjectManagerDialog();
  TFrmVistarProjectManagerDialog* ProjectManagerDialog() const { return FProjectManagerDialog; }
  QMdiArea* MdiArea() const { return FMdiArea; }
  // The strip of tabs above the views; null when the services make none.
  IMainFormTabStripWidget* CustomTabs() const { return FCustomTabs.get(); }

  // --- Commands, menus and tool bars ---------------------------------------------------------
  // The text commands of the command line and of scripts (see MainFormCommands.h).
  std::string HandleCommand(const std::string& ACommand);
  TQtMenuEntry& MainMenu() const { return *FMainMenu; }
  // After a change of the active window: the merged menu bar, the active
  // project's buttons, the manipulator and plot-type buttons, the step selector.
  void OnActiveFormChanged();
  // The plot-type buttons and list of the active visualization window.
  void OnUpdatePlotTypeComboBox();
  // The 39 plot-type buttons (index = plot type) and the 24 manipulator buttons.
  const std::vector<QAction*>& PlotTypeButtons() const { return FPlotTypeButtons; }
  const std::vector<QAction*>& ManipulatorButtons() const { return FManipulatorButtons; }
  QToolBar* ManipulatorPanel() const { return FManipulatorPanel; }
  // The named controls of the tool bars that views set (btnSaveChart, btnTable, btnSaveView, btnZoomReset,
  // sepChart, btnZoomIn, btnZoomOut, btnZoomRes, sepZoom, btnPan, btnRotate, sepPanRot, btnChartSettings,
  // tbExtremeValuesTable, tbAriasDuration, tbStepPhases, cbSteps, cbPlotType); null for another name. A
  // control that is a widget (the lists, the phases button) is set through its widget.
  QAction* NamedControl(const std::string& AName) const;
  QWidget* NamedControlWidget(const std::string& AName) const;
  // A view's states of the named controls: kept for the view, and shown while it is the active one.
  void SetMainFormControls(TFrmMDIViewBase& AView, const std::vector<TMainFormControlState>& AStates);
  // "Enable autocomplete": switches the active project's auto-completer and keeps the choice.
  void ToggleAutocomplete();
  // "&Settings...": the settings dialog over copies of the active project's colours and render settings.
  void ShowSettingsDialog();
  // What OK, Apply and Cancel of the settings dialog hand on: the colours to every project (when
  // changed) and the render settings to every project's views.
  void ApplySettings(const TColorManager& AColors, const TOpenGLRenderSettings* ARenderSettings, bool AJustView);
  // Shows the settings dialog modally over the form (tests replace it); true for OK.
  using TSettingsDialogRunner = std::function<bool(
      QWidget* AParent, TOpenGLRenderSettings* ARenderSettings, TColorManager& AColors, bool AApplyAvailable,
      std::function<void(TColorManager&, TOpenGLRenderSettings*, bool AJustView)> AOnApply)>;
  void SetSettingsDialogRunner(TSettingsDialogRunner ARunner) { FSettingsDialogRunner = std::move(ARunner); }
  void CascadeWindows();
  // "Work &directory...": the directory dialog from the work directory; the folder chosen becomes the work
  // directory and the current one, and is kept in the settings ("WorkDir").
  void ChooseWorkDirectory();
  // "Visit website", "Re&quest support...", "Instruction movies": the page's address opened in the system's
  // browser; when none can be started, one message says so with the address.
  void OpenLink(TMainFormLink ALink);
  // Opens an address in the system's browser; false when none started (tests replace it).
  using TExternalOpener = std::function<bool(const std::string& AAddress)>;
  void SetExternalOpener(TExternalOpener AOpener) { FExternalOpener = std::move(AOpener); }
  // The display-units button: the pop-up over the active project's presentation units at the screen position;
  // a change the data model takes reaches the project's views and its update event. Nothing without an
  // active project or without the pop-up (made at start with VISTAR_SHOW_UNIT_SELECTOR on).
  void ShowUnitsSelector(int AX, int AY);
  IMainFormUnitsSelector* UnitsSelector() const { return FUnitsSelector.get(); }
  // Side by side (AVertical: one above the other would be horizontal) in equal parts of the area.
  void TileWindows(bool AVertical);

  // --- The phase and step selector ------------------------------------------------------------
  // Refills the selector for the active window's project.
  void OnUpdateStepsComboBox();
  void NextStep();
  void PreviousStep();
  // The active window's page to the printer (Ctrl+P), the clipboard or a picture file (Ctrl+E); nothing without one.
  void PrintOrCopy(TCopyDestination ADestination);
  // The entry the user chose in the list.
  void OnStepChange();
  // The phases/steps button was clicked.
  void OnStepPhasesClick();
  // One tick of the intermediate-results watcher.
  void CheckIntermediateResults();
  QComboBox* StepsComboBox() const { return FStepsComboBox; }
  QToolButton* StepPhasesButton() const { return FStepPhasesButton; }
  QToolButton* StepDownButton() const { return FStepDownButton; }
  QToolButton* StepUpButton() const { return FStepUpButton; }
  const TStepSelector& StepSelector() const { return FStepSelector; }
  QTimer* IntermediateResultsWatcher() const { return FWatcher; }

  // --- Start -------------------------------------------------------------------------------
  // The deferred start (queued by the constructor; callable once).
  void DeferredStart();
  bool HasStarted() const { return FStarted; }
  void ShowQuickStart();
  // The news feed form, made on first need ("Unexpected product type: %d" for
  // an application product type other than 1, 2, 4 and 5).
  QWidget* NewsFeedForm();

  const std::string& UserName() const { return FUserName; }
  const std::string& WorkDirectory() const { return FWorkDirectory; }
  const std::string& CurrentWorkDirectory() const { return FCurrentWorkDirectory; }
  VersionCompatibility::TProductType ProductType() const { return FProductType; }
  TOpenProjectController& OpenController() { return FOpenController; }
  IMainFormRecentFiles* RecentFiles() const { return FRecentFiles.get(); }
  TQvxAppServer_Virtual* Server() const { return FServer.get(); }
  bool IsFormClosing() const { return FIsFormClosing; }

  // Makes and loads the project manager of an open (owner, user name and the
  // form's events already given); null when it did not load. The default makes
  // a TVistarProjectManager and runs InitializeProject; a replacement sees
  // every open the roads ask for.
  using TProjectMaker = std::function<std::unique_ptr<TVistarProjectManager>(
      TObject* AOwner, const std::string& AUserName, const TOpenTarget& ATarget, TOpenMode AOpenMode)>;
  void SetProjectMaker(TProjectMaker AMaker) { FProjectMaker = std::move(AMaker); }
  static std::unique_ptr<TVistarProjectManager> MakeAndLoadProject(TObject* AOwner, const std::string& AUserName,
                                                                   const TOpenTarget& ATarget, TOpenMode AOpenMode);

protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

private:
  class TOwner;
  struct TViewWindow {
    TVistarProjectManager* Project = nullptr;
    QPointer<QMdiSubWindow> Window;
    // The window's address, to know it again while it is being destroyed.
    const QMdiSubWindow* Address = nullptr;
  };

  void BuildMenus();
  void BuildToolBars();
  void RebuildMenuBar();
  void UpdateMenuState();
  // Window › "Duplicate model view": a model view of the active project that starts as the active view.
  void DuplicateModelView();
  void AdaptToActiveProject();
  void RebuildManipulatorButtons();
  void UpdateManipulatorButtons();
  void ResetViewButtons();
  // The chart buttons as a view without chart leaves them (none: every one off), then the active view's own
  // states of the named controls.
  void ResetChartControls(const TFrmMDIViewBase* AView);
  void ApplyActiveViewControls();
  void ApplyControls(const std::vector<TMainFormControlState>& AStates);
  void ActiveViewToolClick(TMainFormTool ATool);
  void ApplyStepOutcome(TStepChangeOutcome AOutcome, TVistarProjectManager* AProject);
  void RemoveProjectLater(TVistarProjectManager* AProject, bool AReopen);
  void RemoveProject(TProjectManager* AProject);
  // Takes the project out of the list and lets go of its view windows; it is freed once they are gone.
  void ReleaseProject(TProjectManager* AProject);
  // Frees the released projects whose windows are gone.
  void FreeReleasedProjects();
  void QueueReleaseCheck(int ADelayMs = 0);
  // Closes the modal dialogs of the project's view windows (of every project's: null); false when one will not
  // close.
  bool CloseModalDialogsOfProject(const TProjectManager* AProject);
  // In tab mode: the current view window (or the last one active) is the active tab, maximised; APreferred, when
  // given and still shown, instead.
  void ShowCurrentViewAsTab(QMdiSubWindow* APreferred = nullptr);
  // The quick start once every released project is freed (its recent entry is written as it goes).
  void ShowQuickStartWhenReleased();
  void FocusView();
  void RefreshWindowMenu();
  TFrmMDIViewBase* ActiveView() const;
  TRegistryProduct AutocompleteProduct() const;
  void ApplyGlobalSettings();
  void UpdateCaption();
  void ReadWorkDirectory();
  void StartFromCommandLine();
  void StartInputServer();
  void ServeInputConnection();
  // Makes, loads and adds the project with its first view; false when it did not load.
  bool CreateProjectManager(const std::string& AFileName, std::int32_t AStep, TCallType ACallType, TOpenMode AOpenMode);
  // Shows the window of the user's project opened from that file with that call type; false when there is none.
  bool ShowOpenProject(const std::string& AFileName, TCallType ACallType);
  // The file's name as two names of one file agree on it.
  static std::string SameFileKey(const std::string& AFileName);
  // Keeps the view window among the project's windows until it is destroyed.
  void KeepViewWindow(TVistarProjectManager& AProject, QMdiSubWindow* AWindow);
  void ForgetClosedWindows();
  static void DropSystemMenuShortcuts(QMdiSubWindow& AWindow);
  // Frees a view window: through its view list when it has one, else at once.
  void ReleaseViewWindow(QMdiSubWindow* AWindow);
  void QueueRefresh();

  TMainFormServices FServices;
  TProjectMaker FProjectMaker = &TZirVstMainForm::MakeAndLoadProject;
  std::unique_ptr<TOwner> FOwner;
  std::string FUserName;
  std::unique_ptr<TQvxAppServer_Virtual> FServer;
  VersionCompatibility::TProductType FProductType = VersionCompatibility::TProductType::ptUnsupported;
  QPointer<QWidget> FNewsFeedForm;
  // The view last told that its tab became the active one.
  QPointer<QWidget> FActivatedView;
  // The view window last made the active one (the area tells of none while a dialog has the focus).
  QPointer<QMdiSubWindow> FActiveSubWindow;
  bool FIsFormClosing = false;
  bool FStarted = false;
  bool FFirstShow = true;
  bool FRefreshQueued = false;
  bool FInQuickStart = false;
  bool FQuickStartQueued = false;
  bool FExitWhenEmpty = false;
  std::string FWorkDirectory;
  std::string FCurrentWorkDirectory;
  TFrmVistarProjectManagerDialog* FProjectManagerDialog = nullptr;
  // Projects out of the list whose view windows are still on their way out: a window is freed once the event
  // loop has finished the event it was closed in, and its destruction still reaches the project's objects. A
  // project closed inside a modal loop waits for that loop too: the loop's caller may still use it.
  struct TReleasedProject {
    std::unique_ptr<TProjectManager> Project;
    std::vector<QPointer<QObject>> Windows;
    TModalLoopMark Loops;
  };
  std::vector<TReleasedProject> FReleasedProjects;
  bool FReleaseCheckQueued = false;
  bool FQuickStartAfterRelease = false;
  bool FDestroying = false;
  std::unique_ptr<IMainFormRecentFiles> FRecentFiles;
  std::unique_ptr<TProjectManagerList> FProjectManagerList;
  TVistarProjectManager* FActiveProject = nullptr;
  TOpenProjectController FOpenController;
  std::vector<TViewWindow> FViewWindows;
  // The files the user's projects were opened from (a project open again is shown, not opened twice).
  struct TOpenedFile {
    TVistarProjectManager* Project = nullptr;
    std::string Key;
    TCallType CallType = TCallType::cltUndefined;
  };
  std::vector<TOpenedFile> FOpenedFiles;
  QMdiArea* FMdiArea = nullptr;
  std::unique_ptr<IMainFormTabStripWidget> FCustomTabs;
  QLocalServer* FInputServer = nullptr;
  std::unique_ptr<TQtMenuEntry> FMainMenu;
  QMenu* FFileMenu = nullptr;
  // The active view's key actions of its hidden menu items, added to the form while its menus are in the bar.
  std::vector<QPointer<QAction>> FViewKeyActions;
  // The active view's items whose key the form's own item holds, while the view's menus are the bar's: an item
  // of the same command stands in the view's menu for it (the view's own out of the menu), another one gives its
  // keys up; each is put back when the bar is built anew.
  struct TKeyStandIn {
    QPointer<QMenu> Menu;
    QPointer<QAction> ViewItem;
    QPointer<QAction> FormItem;
    QList<QKeySequence> Keys;
  };
  std::vector<TKeyStandIn> FKeyStandIns;
  QMenu* FViewMenu = nullptr;
  QMenu* FOptionsMenu = nullptr;
  QMenu* FExpertMenu = nullptr;
  QMenu* FWindowMenu = nullptr;
  QMenu* FHelpMenu = nullptr;
  // The Window menu's own items; the list of windows follows them.
  std::int32_t FWindowMenuFixedCount = 0;
  QAction* FCloseProjectAction = nullptr;
  QAction* FCloseAllAction = nullptr;
  QAction* FCloseWindowAction = nullptr;
  QAction* FProjectManagerAction = nullptr;
  QAction* FDuplicateModelViewAction = nullptr;
  QAction* FPrintAction = nullptr;
  QAction* FExportToFileAction = nullptr;
  QAction* FExportToParaViewAction = nullptr;
  QAction* FReportGeneratorAction = nullptr;
  QAction* FCreateAnimationAction = nullptr;
  QAction* FEnableAutocompleteAction = nullptr;
  QAction* FRemoteScriptingAction = nullptr;
  QAction* FResetViewButton = nullptr;
  // "Curves manager" of tool bar 1: shown once the curves' window can be made, for the active project.
  QAction* FCurvesManagerAction = nullptr;
  struct TNamedControl {
    std::string Name;
    QAction* Action = nullptr;
    QWidget* Widget = nullptr;
  };
  std::vector<TNamedControl> FNamedControls;
  // The states of the named controls each view gave last.
  struct TViewControls {
    QPointer<QWidget> View;
    std::vector<TMainFormControlState> States;
  };
  std::vector<TViewControls> FViewControls;
  // Pan, rotate, zoom in, zoom out and zoom reset of tool bar 1, with the manipulator button each stands for.
  struct TManipulatorToolButton {
    std::int32_t ImageIndex = 0;
    QAction* Action = nullptr;
    std::int32_t Tag = -1;
  };
  std::vector<TManipulatorToolButton> FManipulatorToolButtons;
  QAction* FZoomSeparator = nullptr;
  QAction* FPanRotateSeparator = nullptr;
  std::vector<QAction*> FPlotTypeButtons;
  QActionGroup* FPlotTypeGroup = nullptr;
  QComboBox* FPlotTypeComboBox = nullptr;
  std::vector<QAction*> FManipulatorButtons;
  QToolBar* FManipulatorPanel = nullptr;
  // The view whose manipulator list tells the buttons of its changes.
  QPointer<QWidget> FManipulatorView;
  QComboBox* FStepsComboBox = nullptr;
  QToolButton* FStepPhasesButton = nullptr;
  QToolButton* FStepDownButton = nullptr;
  QToolButton* FStepUpButton = nullptr;
  TStepSelector FStepSelector;
  bool FButtonsRefreshQueued = false;
  bool FInButtonsRefresh = false;
  std::unique_ptr<TProjectStepSource> FStepSource;
  QTimer* FWatcher = nullptr;
  bool FInWatcher = false;
  TSettingsDialogRunner FSettingsDialogRunner;
  TExternalOpener FExternalOpener;
  std::unique_ptr<IMainFormUnitsSelector> FUnitsSelector;
};

}  // namespace qvx
