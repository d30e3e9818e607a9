#include "ui/views/qt/ZirVstMainForm.h"

#include "visualization/core/PlotWorld.h"

#include <unistd.h>

#include <QAction>
#include <QShortcut>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QActionGroup>
#include <QComboBox>
#include <QListView>
#include <QMimeData>
#include <QSignalBlocker>
#include <QProcess>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <filesystem>

#include "runtime/Format.h"
#include "core/MessageBoxes.h"
#include "loaders/resultfiles/DataLoader.h"
#include "core/ParametersParser.h"
#include "core/Translate.h"
#include "core/VersionInfo.h"
#include "platform/os/Registry.h"
#include "loaders/resultfiles/CompatibilityChecker.h"
#include "project/manager/FileRequester.h"
#include "project/manager/ReadableStepOpen.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "ui/views/qt/CallTypeDialog.h"
#include "ui/views/qt/MenuBarMnemonics.h"
#include "ui/views/qt/ModalDialogs.h"
#include "ui/views/qt/GraphicsCardReportQt.h"
#include "ui/views/qt/ProjectManagerDialog.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui/views/qt/QtProjectOpenDialog.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/VistarImageResources.h"
#include "ui/views/MainFormCommands.h"
#include "ui/views/MainFormButtons.h"
#include "ui/views/ViewWindowRules.h"
#include "ui/views/ViewMenus.h"
#include "core/HiddenSettings.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "ui/views/qt/ModelExplorerTreeForm.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "visualization/core/qt/MenuItemCaption.h"
#include "ui/views/qt/SettingsDialog.h"
#include "platform/os/Prompts.h"
#include "storage/QueltoRegistry.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/GlobalSettings.h"
#include "visualization/core/ManipulatorSettings.h"
#include "visualization/core/Manipulators.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace zir_vst_main_form {

// The boxes that only tell (an OK alone) are kept back while a project is tried, to be shown as they came or
// folded into the one box of the step the project opens on instead; questions are asked at once.
class THeldMessages : public IPromptService {
public:
  explicit THeldMessages(std::shared_ptr<IPromptService> AShown) : FShown(std::move(AShown)) {}
  int ShowMessageBox(const TPromptRequest& ARequest) override {
    if ((ARequest.Flags & MB_TYPEMASK) == MB_OK || !FShown) {
      FHeld.push_back(ARequest);
      return IDOK;
    }
    return FShown->ShowMessageBox(ARequest);
  }
  bool RequiresUiThread() const override { return FShown && FShown->RequiresUiThread(); }
  TWindowHandle ApplicationWindow() override { return FShown ? FShown->ApplicationWindow() : 0; }
  std::optional<TWindowHandle> MainFormWindow() override { return FShown ? FShown->MainFormWindow() : std::nullopt; }
  TWindowHandle ActiveWindow() override { return FShown ? FShown->ActiveWindow() : 0; }
  // The boxes kept back, shown now.
  void Show() {
    std::vector<TPromptRequest> held = std::move(FHeld);
    FHeld.clear();
    if (FShown)
      for (const TPromptRequest& request : held) FShown->ShowMessageBox(request);
  }

private:
  std::shared_ptr<IPromptService> FShown;
  std::vector<TPromptRequest> FHeld;
};

// The largest request: code, step, length and a name of 255 bytes.
constexpr qint64 kLargestRequest = 4 + 4 + 1 + 255;
// A client that sends less than it announced is dropped after this long.
constexpr int kRequestTimeoutMs = 5000;
// The buttons of the left panel, one per manipulator of a view.
constexpr std::int32_t kManipulatorButtonCount = 24;

QString ToQString(const std::string& AText) { return QString::fromStdString(AText); }
// The step list's width at least, and at most when its entries are long.
constexpr int kStepsBoxWidth = 291;
constexpr int kStepsBoxMostWidth = 560;

QString MainFormText(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

// The picture of a manipulator's button: its image of the manipulation images, else the desktop's for the
// navigation tools (rotate, pan, zoom in, zoom out, reset).
QIcon ManipulatorIcon(std::int32_t AImageIndex) {
  QIcon icon = GetVistarImageResources().Icon(TVistarImageList::ManipulationImages, AImageIndex);
  if (!icon.isNull()) return icon;
  switch (AImageIndex) {
    case 0: return QIcon::fromTheme("object-rotate-right");
    case 1: return QIcon::fromTheme("transform-move");
    case 2: return QIcon::fromTheme("zoom-in");
    case 11: return QIcon::fromTheme("zoom-out");
    case 12: return QIcon::fromTheme("zoom-fit-best");
    default: return GetVistarImageResources().Icon(TVistarImageList::ManipulatorIcons, 0);
  }
}

// Runs its action once, on the event loop after the watched window was first put on the screen and painted (its
// expose paints it at once); it goes with the window.
class TAfterFirstExpose : public QObject {
public:
  TAfterFirstExpose(QWindow* AWatched, std::function<void()> AAction) : QObject(AWatched), FAction(std::move(AAction)) {
    AWatched->installEventFilter(this);
  }
  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Expose && FAction && static_cast<QWindow*>(AObject)->isExposed()) {
      AObject->removeEventFilter(this);
      // The filter sees the expose before the window paints: the action comes after what the paint queues (the
      // splash's closing among it).
      QTimer::singleShot(0, this, [this, action = std::move(FAction)] { QTimer::singleShot(0, this, action); });
      FAction = nullptr;
    }
    return QObject::eventFilter(AObject, AEvent);
  }

private:
  std::function<void()> FAction;
};

// How long a shown main window's start waits for its first paint at most.
constexpr int kLongestFirstPaintWaitMs = 2000;

}  // namespace zir_vst_main_form

using namespace zir_vst_main_form;

// The owner of the form's project managers, as the project managers see it,
// and the main form of their view lists and view factory.
class TZirVstMainForm::TOwner : public TObject,
                                public IVistarMainWindow,
                                public IViewListMainForm,
                                public IViewWindowHost {
public:
  explicit TOwner(TZirVstMainForm* AForm) : FForm(AForm) {}
  std::vector<TFrmMDIViewBase_Virtual*> MDIChildren() const override {
    std::vector<TFrmMDIViewBase_Virtual*> children;
    for (QMdiSubWindow* window : FForm->FMdiArea->subWindowList(QMdiArea::CreationOrder))
      if (auto* view = dynamic_cast<TFrmMDIViewBase*>(window->widget())) children.push_back(view);
    return children;
  }
  TFrmMDIViewBase_Virtual* ActiveMDIChild() const override {
    QMdiSubWindow* window = FForm->CurrentViewWindow();
    return window ? dynamic_cast<TFrmMDIViewBase*>(window->widget()) : nullptr;
  }
  QWidget* ViewOwner() override { return FForm; }
  QMdiArea* ViewArea() override { return FForm->FMdiArea; }
  void ShowViewWindow(TVistarProjectManager& AProject, TFrmMDIViewBase& AWindow) override {
    FForm->ShowViewWindow(AProject, AWindow);
  }
  std::string ClassName() const override { return TZirVstMainForm::FormClassName(); }
  void SwitchToCurveSelectMode() override {}
  TVistarProjectManager* GetActiveProject() const override { return FForm->GetActiveProject(); }
  bool OpenSelectedProject(const std::string& AFileName, std::int32_t AStep, TCallType ACallType) override {
    return FForm->OpenSelectedProject(AFileName, AStep, ACallType);
  }
  void CloseActiveProject(bool AExitWhenEmpty) override { FForm->CloseActiveProject(AExitWhenEmpty); }

private:
  TZirVstMainForm* FForm;
};

TZirVstMainForm::TZirVstMainForm(TMainFormServices AServices, QWidget* AParent)
    : QMainWindow(AParent), FServices(std::move(AServices)), FOwner(std::make_unique<TOwner>(this)) {
  setObjectName(FormClassName());
  InstallMenuBarMnemonics(*menuBar());
  // The desktop's icon theme, else the one the program installs with.
  UseProgramIconTheme();
  // 1. Edition and user.
  FIsFormClosing = false;
  FProductType = TCompatibilityChecker::DetermineExecutableProductType();
  FUserName = GetOSUserName();
  // 2. Recent files: ten entries of this edition.
  if (FServices.CreateMRUFileList) FRecentFiles = FServices.CreateMRUFileList();
  if (FRecentFiles) {
    FRecentFiles->SetMaxEntries(10);
    FRecentFiles->SetFilter([this](const std::string& AEntry) { return RecentEntryPasses(FProductType, AEntry); });
  }
  // The window: an MDI area in tab mode.
  FMdiArea = new QMdiArea(this);
  FMdiArea->setViewMode(QMdiArea::TabbedView);
  FMdiArea->setTabsClosable(true);
  FMdiArea->setTabsMovable(true);
  FMdiArea->setDocumentMode(true);
  // The strip of tabs, when there is one, stands above the views.
  if (FServices.CreateCustomTabs) {
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FCustomTabs = FServices.CreateCustomTabs(centre);
    if (FCustomTabs && FCustomTabs->Widget()) layout->addWidget(FCustomTabs->Widget());
    FMdiArea->setParent(centre);
    layout->addWidget(FMdiArea, 1);
    setCentralWidget(centre);
  } else setCentralWidget(FMdiArea);
  connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* AWindow) {
    // The modal dialogs of the window the user worked in go when a window of another project comes to the front
    // (a project opened, its tab chosen past them): they would stand over a project that is not theirs and work
    // on a window hidden behind it. A dialog's own windows of its project (a stored view it opens) leave it open.
    if (AWindow && FActiveSubWindow && FActiveSubWindow != AWindow) {
      const auto projectOf = [](const QMdiSubWindow& ASub) -> const void* {
        const auto* view = dynamic_cast<const TFrmMDIViewBase*>(ASub.widget());
        return view ? view->ProjectManager() : nullptr;
      };
      if (projectOf(*FActiveSubWindow) != projectOf(*AWindow)) CloseModalDialogsOf(*FActiveSubWindow);
    }
    if (AWindow) FActiveSubWindow = AWindow;
    // A view whose tab becomes the active one fits its menus and tools to itself (as on its window's
    // activation): a view opened while a dialog of it had the focus would otherwise keep the menus it was
    // given while it was being made.
    auto* view = AWindow && !FIsFormClosing ? dynamic_cast<TFrmMDIViewBase*>(AWindow->widget()) : nullptr;
    if (view && view != FActivatedView) {
      FActivatedView = view;
      view->FormActivate();
    }
    OnActiveFormChanged();
  });
  BuildMenus();
  BuildToolBars();
  // The watcher of intermediate results that vanish while they are shown.
  FWatcher = new QTimer(this);
  FWatcher->setInterval(1000);
  connect(FWatcher, &QTimer::timeout, this, [this] { CheckIntermediateResults(); });
  FWatcher->start();
  FStepSelector.AskYesNo = [](const std::string& ACaption, const std::string& AText) {
    return AskYesNo(AText, ACaption);
  };
  FStepSelector.Tell = [](const std::string& ACaption, const std::string& AText) { ShowInfoMessage(AText, ACaption); };
  FStepSelector.AskModifiedProject = [] {
    // Yes reloads, No continues, Cancel closes.
    const std::string text = TranslateText(kModifiedProjectText) + "\r\n\r\n" +
                             TranslateText("Yes: reload the project. No: continue. Cancel: close the project.");
    switch (ShowAMessage(text, TranslateText(kModifiedProjectCaption), MB_YESNOCANCEL | MB_ICONWARNING)) {
      case IDYES: return TModifiedProjectChoice::mpcReload;
      case IDNO: return TModifiedProjectChoice::mpcContinue;
      default: return TModifiedProjectChoice::mpcClose;
    }
  };
  // The manipulators' cursors, once the menus and tool bars have their images; the view windows' questions.
  GetVistarImageResources().BuildManipulatorCursors();
  MDIViewServices().IsPrintJobRunning = FServices.IsPrintJobRunning;
  MDIViewServices().DescribeDatabaseLocation = FServices.DescribeDatabaseLocation;
  MDIViewServices().CustomTabs = [this]() -> IMainFormTabStrip* { return FCustomTabs.get(); };
  MDIViewServices().ShowSettings = [this] { ShowSettingsDialog(); };
  MDIViewServices().GoToStep = [this](bool ANext) {
    if (ANext) NextStep();
    else PreviousStep();
  };
  MDIViewServices().ShowPlotlessViewButtons = [this](TFrmMDIViewBase& AView) {
    if (FResetViewButton) FResetViewButton->setEnabled(false);
    for (TManipulatorToolButton& button : FManipulatorToolButtons) {
      button.Action->setVisible(false);
      button.Tag = -1;
    }
    if (FZoomSeparator) FZoomSeparator->setVisible(false);
    if (FPanRotateSeparator) FPanRotateSeparator->setVisible(false);
    if (FPlotTypeComboBox) FPlotTypeComboBox->setEnabled(false);
    for (QAction* button : FPlotTypeButtons) button->setVisible(false);
    const auto* project = dynamic_cast<const TVistarProjectManager*>(AView.ProjectManager());
    if (FStepPhasesButton)
      FStepPhasesButton->setEnabled(project && project->GetCallType() == TCallType::cltCalculationResults);
  };
  MDIViewServices().SetMainFormControls = [this](TFrmMDIViewBase& AView,
                                                 const std::vector<TMainFormControlState>& AStates) {
    SetMainFormControls(AView, AStates);
  };
  // The command lines hand the window its own commands ("activeproject.addmodelview").
  SetMainFormCommandHandler([this](const std::string& ACommand) { return HandleCommand(ACommand); });
  statusBar()->showMessage(MainFormText("Ready"));
  resize(1200, 800);
  // 3. Placement and drops.
  RestoreFormPlacement(this, "");
  setAcceptDrops(true);
  // 4. The open projects.
  FProjectManagerList = std::make_unique<TProjectManagerList>();
  FProjectManagerList->SetOnUpdate([this](TProjectManagerList*) { OnUpdateMainForm(); });
  FOpenController.ChooseCallType = [this](const std::string& AFileName) {
    return TFrmVistarCallTypeDialog::Choose(this, AFileName);
  };
  // 5. Work directory.
  ReadWorkDirectory();
  // 6. Components.
  if (FRecentFiles) {
    FRecentFiles->Load(TGlobalGUIDefinitionsRegistry::GetVistarKey(), "MRU");
    FRecentFiles->SetAutoSave(true);
  }
  if (GetHiddenSetting("VISTAR_SHOW_UNIT_SELECTOR") && FServices.CreateUnitsSelector)
    FUnitsSelector = FServices.CreateUnitsSelector();
  // A modal dialog of the program opens above its tool windows (a child of the form: it goes with it).
  new TModalDialogsAbove(this);
  FProjectManagerDialog = new TFrmVistarProjectManagerDialog(this, FProjectManagerList.get());
  FProjectManagerDialog->SetOnShowWindow([this](QMdiSubWindow* AWindow) {
    if (AWindow) FMdiArea->setActiveSubWindow(AWindow);
  });
  FProjectManagerDialog->SetOnCloseWindow([this](QMdiSubWindow* AWindow) { CloseView(AWindow); });
  FProjectManagerDialog->SetOnCloseProject([this](TProjectManager* AProject) {
    ReleaseProject(AProject);
    OnUpdateMainForm();
  });
  FProjectManagerDialog->SetViewWindowsOf([this](const TProjectManager* AProject) { return ViewWindowsOf(AProject); });
  OnUpdateMainForm();
  // 7. The scripting server, inactive.
  const TMainFormProgramInfo info = FServices.ProgramInfo ? FServices.ProgramInfo() : TMainFormProgramInfo{};
  if (FServices.CreateAppServer) FServer = FServices.CreateAppServer(info.ApplicationName, info.ModuleName);
  // 8. Caption.
  UpdateCaption();
  // The input program's requests; a bare "@" on the command line means it started us and will send one.
  StartInputServer();
  const TParametersParser& parser = TParametersParser::GetParser();
  for (int i = 0; i < parser.SourceParametersCount(); ++i)
    if (parser.SourceParameters(i) == "@") SetAutomationFlag(true);
  // 9. The deferred start, once the event loop runs; a window shown by then first paints, so that it does not
  // stand empty on the screen while a project opens or the start page is made.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible() || !windowHandle() || windowHandle()->isExposed()) {
      DeferredStart();
      return;
    }
    new TAfterFirstExpose(windowHandle(), [this] { DeferredStart(); });
    QTimer::singleShot(kLongestFirstPaintWaitMs, this, [this] { DeferredStart(); });
  });
}

TZirVstMainForm::~TZirVstMainForm() {
  FDestroying = true;
  MDIViewServices() = {};
  SetMainFormCommandHandler({});
  // The recent files let go of the menu before it goes.
  if (FRecentFiles) FRecentFiles->SetFileMenu(nullptr);
  if (FWatcher) FWatcher->stop();
  SaveFormPlacement(this, "");
  FServer.reset();
  FUnitsSelector.reset();
  delete FProjectManagerDialog;
  FProjectManagerDialog = nullptr;
  // The view windows go before the projects they show.
  while (FProjectManagerList->Count() > 0) ReleaseProject(FProjectManagerList->Items(FProjectManagerList->Count() - 1));
  std::vector<TViewWindow> views = std::move(FViewWindows);
  FViewWindows.clear();
  for (TViewWindow& view : views) ReleaseViewWindow(view.Window.data());
  // The windows the view lists let go of are freed now, not by an event loop that may not run again; those an
  // outer event loop still holds back go at once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DeleteWaitingNow();
  for (TReleasedProject& released : FReleasedProjects)
    for (QPointer<QObject>& window : released.Windows) delete window.data();
  while (!FReleasedProjects.empty()) {
    std::unique_ptr<TProjectManager> project = std::move(FReleasedProjects.back().Project);
    FReleasedProjects.pop_back();
    project.reset();
  }
  FProjectManagerList.reset();
}

// --- Menus ---------------------------------------------------------------------------------------

void TZirVstMainForm::BuildMenus() {
  FMainMenu = std::make_unique<TQtMenuEntry>();
  TQtMenuEntry& root = *FMainMenu;
  const auto item = [this](TQtMenuEntry& AMenu, const char* ACaption, std::function<void()> AOnClick,
                           const QKeySequence& AShortCut = {}) {
    TQtMenuEntry& entry = AMenu.AddItem(TranslateText(ACaption), [AOnClick](TMenuEntry&) {
      if (AOnClick) AOnClick();
    });
    QAction* action = entry.Action();
    action->setShortcut(AShortCut);
    // Shortcuts of hidden items still work, as the form's keys do.
    addAction(action);
    return action;
  };
  const auto hidden = [](QAction* AAction) {
    AAction->setVisible(false);
    AAction->setEnabled(false);
    return AAction;
  };

  TQtMenuEntry& file = root.AddMenu(TranslateText("&File"));
  FFileMenu = file.Menu();
  QAction* open = item(
      file, "&Open project...", [this] { OpenProjectCommand(); }, QKeySequence("Ctrl+O"));
  open->setIcon(QIcon::fromTheme("document-open"));
  FCloseProjectAction = item(file, "Close active p&roject", [this] { CloseActiveProject(false); });
  FCloseAllAction = item(file, "Close &all projects", [this] {
    if (CloseAllProjects()) ShowQuickStartWhenReleased();
  });
  file.AddSeparator();
  item(file, "Work &directory...", [this] { ChooseWorkDirectory(); })->setObjectName("MnuWorkDirectory");
  file.AddSeparator();
  FExportToParaViewAction = hidden(item(file, "Export to ParaView (Tech. Preview)", [this] {
    if (TVistarProjectManager* project = GetActiveProject(); project && ParaViewExportHook())
      ParaViewExportHook()(this, *project);
  }));
  FExportToFileAction = hidden(item(
      file, "Export to file", [this] { PrintOrCopy(TCopyDestination::cdExport); }, QKeySequence("Ctrl+E")));
  FReportGeneratorAction = hidden(item(file, "Report generator...", {}));
  FCreateAnimationAction = hidden(item(file, "Create animation...", [this] {
    auto* view = dynamic_cast<TFrmVisualization*>(ActiveView());
    if (const auto& animate = NeighbourWindows().CreateAnimation; animate && view) animate(*view);
  }));
  file.AddSeparator();
  FPrintAction = hidden(item(
      file, "&Print...", [this] { PrintOrCopy(TCopyDestination::cdPrinter); }, QKeySequence("Ctrl+P")));
  file.AddSeparator();
  QAction* exit = item(file, "E&xit", [this] { close(); });
  exit->setIcon(QIcon::fromTheme("application-exit"));
  TQtMenuEntry& exitEntry = static_cast<TQtMenuEntry&>(file.Items(file.Count() - 1));
  if (FRecentFiles) {
    FRecentFiles->SetOnOpen([this](const std::string& AEntry) { OpenRecentFile(AEntry); });
    FRecentFiles->SetFileMenu(&exitEntry);
  }

  TQtMenuEntry& view = root.AddMenu(TranslateText("&View"));
  FViewMenu = view.Menu();
  item(
      view, "&Settings...", [this] { ShowSettingsDialog(); }, QKeySequence(Qt::Key_F10));
  hidden(item(
      view, "Previous Step/Phase", [this] { PreviousStep(); }, QKeySequence("Ctrl+Up")));
  hidden(item(
      view, "Next Step/Phase", [this] { NextStep(); }, QKeySequence("Ctrl+Down")));
  // Qt disables hidden items: the two keys live on the form itself.
  for (const bool next : {false, true}) {
    auto* key = new QAction(this);
    key->setObjectName(next ? "actNextStep" : "actPreviousStep");
    key->setShortcut(QKeySequence(next ? "Ctrl+Down" : "Ctrl+Up"));
    key->setShortcutContext(Qt::WindowShortcut);
    connect(key, &QAction::triggered, this, [this, next] {
      if (next) NextStep();
      else PreviousStep();
    });
    addAction(key);
  }

  TQtMenuEntry& options = root.AddMenu(TranslateText("&Options"));
  FOptionsMenu = options.Menu();
  TQtMenuEntry& autocomplete = options.AddMenu(TranslateText("Autocomplete"));
  FEnableAutocompleteAction = item(autocomplete, "Enable autocomplete", [this] { ToggleAutocomplete(); });
  // The check mark follows the auto-completer, not the click.
  FEnableAutocompleteAction->setCheckable(true);
  FEnableAutocompleteAction->setChecked(TQueltoRegistry::IsAutocompleteEnabled(AutocompleteProduct()));
  if (FServices.ShowRemoteScripting) {
    FRemoteScriptingAction = item(options, "Remote &scripting...", [this] {
      FServices.ShowRemoteScripting(this, FServer.get());
      UpdateCaption();
    });
    FRemoteScriptingAction->setIcon(QIcon::fromTheme("network-server"));
  }

  TQtMenuEntry& expert = root.AddMenu(TranslateText("&Expert"));
  FExpertMenu = expert.Menu();

  TQtMenuEntry& window = root.AddMenu(TranslateText("&Window"));
  FWindowMenu = window.Menu();
  FProjectManagerAction = item(window, "Project &manager...", [this] { ShowProjectManagerDialog(); });
  FProjectManagerAction->setIcon(QIcon::fromTheme("view-list-tree"));
  // Shown while a project is active (see AdaptToActiveProject), so it needs a key of its own in this menu.
  FDuplicateModelViewAction = hidden(item(window, "&Duplicate model view", [this] { DuplicateModelView(); }));
  // The model explorer of the active model view: enabled while there is one.
  QAction* modelExplorer = item(window, "Model &explorer...", [this] { ShowModelExplorerTree(*this); });
  modelExplorer->setObjectName("actModelExplorer");
  connect(window.Menu(), &QMenu::aboutToShow, this, [this, modelExplorer] {
    QMdiSubWindow* current = CurrentViewWindow();
    modelExplorer->setEnabled(current && dynamic_cast<TFrmVisualization*>(current->widget()));
  });
  FCloseWindowAction = item(
      window, "&Close window", [this] { CloseView(CurrentViewWindow()); }, QKeySequence("Ctrl+F4"));
  window.AddSeparator();
  item(window, "C&ascade", [this] { CascadeWindows(); });
  item(window, "Tile &horizontally", [this] { TileWindows(false); });
  item(window, "Tile &vertically", [this] { TileWindows(true); });
  FWindowMenuFixedCount = static_cast<std::int32_t>(FWindowMenu->actions().size());
  connect(FWindowMenu, &QMenu::aboutToShow, this, [this] { RefreshWindowMenu(); });

  TQtMenuEntry& help = root.AddMenu(TranslateText("&Help"));
  FHelpMenu = help.Menu();
  hidden(item(help, "&Manuals", {}, QKeySequence(Qt::Key_F1)));
  hidden(item(help, "&Command reference", {}));
  // The maker's pages, when the program says where they are.
  const auto link = [&](const char* ACaption, TMainFormLink ALink, const char* AName) {
    QAction* action = item(help, ACaption, [this, ALink] { OpenLink(ALink); });
    action->setObjectName(QString::fromLatin1(AName));
    action->setEnabled(static_cast<bool>(FServices.LinkAddress));
  };
  link("Instruction movies", TMainFormLink::mflInstructionMovies, "MnuInstructionMovies");
  help.AddSeparator();
  link("Re&quest support...", TMainFormLink::mflSupportRequest, "MnuRequestSupport");
  help.AddSeparator();
  link("Visit website", TMainFormLink::mflWebsite, "MnuVisitWebsite");
  item(help, "News Feed", [this] {
    if (QWidget* news = NewsFeedForm()) {
      news->show();
      news->raise();
    }
  })->setEnabled(static_cast<bool>(FServices.CreateNewsFeedForm));
  QAction* disclaimer = item(help, "&Disclaimer...", [this] {
    if (FServices.ShowDisclaimer) FServices.ShowDisclaimer(this);
  });
  disclaimer->setEnabled(static_cast<bool>(FServices.ShowDisclaimer));
  QAction* about = item(help, "&About...", [this] {
    if (FServices.ShowAbout) FServices.ShowAbout(this);
  });
  about->setIcon(QIcon::fromTheme("help-about"));
  about->setEnabled(static_cast<bool>(FServices.ShowAbout));
  hidden(item(
      help, "&Graphics card information", [this] { RunGraphicsCardInformation(this); }, QKeySequence("Ctrl+Alt+G")));
  // Not shown; its key opens the self tests' runner once they are installed.
  QAction* runTests = item(
      help, "Run tests",
      [this] {
        if (SelfTestRunnerHook()) SelfTestRunnerHook()(this);
      },
      QKeySequence("Ctrl+Alt+U"));
  runTests->setVisible(false);
  runTests->setObjectName("MnuRunTests");
  // A hidden item's key does not reach it: the form's own shortcut does.
  auto* runTestsKey = new QShortcut(runTests->shortcut(), this);
  connect(runTestsKey, &QShortcut::activated, runTests, &QAction::trigger);
}

std::string TZirVstMainForm::HandleCommand(const std::string& ACommand) {
  TMainFormCommandTargets targets;
  targets.OpenSelectedProject = [this](const std::string& AFileName, std::int32_t AStep, TCallType ACallType) {
    OpenSelectedProject(AFileName, AStep, ACallType);
  };
  targets.ActiveViewCommand = [this](const std::string& ACommand) -> std::optional<std::string> {
    TFrmMDIViewBase* view = ActiveView();
    if (!view || !view->IsVisualizationWindow()) return std::nullopt;
    return view->HandleCommand(ACommand);
  };
  targets.ActiveProjectCommand = [this](const std::string& ACommand) -> std::optional<std::string> {
    TVistarProjectManager* project = GetActiveProject();
    if (!project) return std::nullopt;
    return project->HandleCommand(ACommand);
  };
  return HandleMainFormCommand(ACommand, targets);
}

TRegistryProduct TZirVstMainForm::AutocompleteProduct() const {
  const std::int32_t type = FServices.ProductType ? FServices.ProductType() : 0;
  return type >= 0 && type < static_cast<std::int32_t>(EnumCount<TRegistryProduct>())
             ? static_cast<TRegistryProduct>(type)
             : TRegistryProduct::rpShared;
}

void TZirVstMainForm::ToggleAutocomplete() {
  TVistarProjectManager* project = GetActiveProject();
  IVistarAutoCompleter* completer = project ? project->GetAutoCompleter() : nullptr;
  if (!completer) {
    FEnableAutocompleteAction->setChecked(TQueltoRegistry::IsAutocompleteEnabled(AutocompleteProduct()));
    return;
  }
  const bool enabled = !completer->Enabled();
  completer->SetEnabled(enabled);
  FEnableAutocompleteAction->setChecked(enabled);
  TQueltoRegistry::SetIsAutocompleteEnabled(enabled, AutocompleteProduct());
}

void TZirVstMainForm::RefreshWindowMenu() {
  const QList<QAction*> actions = FWindowMenu->actions();
  for (qsizetype i = FWindowMenuFixedCount; i < actions.size(); ++i) {
    FWindowMenu->removeAction(actions[i]);
    delete actions[i];
  }
  const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  FWindowMenu->addSeparator();
  QMdiSubWindow* current = CurrentViewWindow();
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    // The first nine windows are chosen by their digit; a title's own "&" is shown, not taken as a key.
    ++number;
    QString title = window->windowTitle();
    title.replace('&', "&&");
    QAction* action =
        FWindowMenu->addAction((number <= 9 ? QString("&%1 %2") : QString("%1 %2")).arg(number).arg(title));
    action->setCheckable(true);
    action->setChecked(window == current);
    const QPointer<QMdiSubWindow> target(window);
    connect(action, &QAction::triggered, this, [this, target] {
      if (target) FMdiArea->setActiveSubWindow(target);
    });
  }
}

void TZirVstMainForm::CascadeWindows() {
  if (FMdiArea->viewMode() == QMdiArea::TabbedView) FMdiArea->setViewMode(QMdiArea::SubWindowView);
  // Qt's cascade gives each window the size its content asks (a view asks little): each takes most of the
  // area here, offset from the one before by a title bar; the active window comes last, on top.
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : FMdiArea->subWindowList(QMdiArea::CreationOrder))
    if (!window->isMinimized() && !window->isHidden()) windows.push_back(window);
  if (windows.isEmpty()) return;
  QMdiSubWindow* active = FMdiArea->activeSubWindow();
  if (windows.removeOne(active)) windows.push_back(active);
  const QRect area = FMdiArea->viewport()->rect();
  QStyleOptionTitleBar option;
  option.initFrom(windows.front());
  const int step = std::max(
      16, windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, windows.front()) +
              windows.front()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, windows.front()));
  // Windows keep at least two thirds of the area; more windows than that leaves room for begin again at the top.
  const int perRound =
      std::max(1, std::min(static_cast<int>(windows.size()), std::min(area.width(), area.height()) / 3 / step + 1));
  const QSize size(area.width() - (perRound - 1) * step, area.height() - (perRound - 1) * step);
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* window = windows[i];
    window->showNormal();
    const int offset = (i % perRound) * step;
    window->setGeometry(QRect(QPoint(area.left() + offset, area.top() + offset), size));
    window->raise();
  }
  if (active) FMdiArea->setActiveSubWindow(active);
}

void TZirVstMainForm::TileWindows(bool AVertical) {
  if (FMdiArea->viewMode() == QMdiArea::TabbedView) FMdiArea->setViewMode(QMdiArea::SubWindowView);
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : FMdiArea->subWindowList(QMdiArea::CreationOrder))
    if (!window->isMinimized() && window->isVisible()) windows.push_back(window);
  if (windows.isEmpty()) return;
  // Equal strips: side by side for vertical tiling, one above the other for horizontal.
  const QRect area = FMdiArea->viewport()->rect();
  const int count = static_cast<int>(windows.size());
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = windows[i];
    window->showNormal();
    if (AVertical) {
      const int left = area.width() * i / count;
      window->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
    } else {
      const int top = area.height() * i / count;
      window->setGeometry(0, top, area.width(), area.height() * (i + 1) / count - top);
    }
  }
}

void TZirVstMainForm::RebuildMenuBar() {
  // "&File", the active view's menus, then the form's other menus that are visible now.
  QMenuBar* bar = menuBar();
  bar->clear();
  bar->addMenu(FFileMenu);
  for (const QPointer<QAction>& key : FViewKeyActions)
    if (key) removeAction(key);
  FViewKeyActions.clear();
  // The items of the view merged last back as they were.
  for (const TKeyStandIn& standIn : FKeyStandIns) {
    if (!standIn.ViewItem) continue;
    if (standIn.FormItem) {
      if (standIn.Menu) {
        standIn.Menu->insertAction(standIn.FormItem, standIn.ViewItem);
        standIn.Menu->removeAction(standIn.FormItem);
      }
    } else {
      standIn.ViewItem->setShortcuts(standIn.Keys);
    }
  }
  FKeyStandIns.clear();
  if (TFrmMDIViewBase* view = ActiveView()) {
    // Each key has one owner (Qt runs none of two, and a view's item that took its key only while its menu had
    // the focus still took it while the bar had it): the form's own items keep theirs for the whole window. A
    // view's item of the same command (F10 for the settings) makes way in its menu for the form's, which shows
    // its key there; one of another command gives its key up while the view's menus are the bar's.
    std::map<QKeySequence, QAction*> own;
    for (QAction* action : actions())
      if (action->isVisible() && action->isEnabled())
        for (const QKeySequence& keys : action->shortcuts())
          if (!keys.isEmpty() && !own.contains(keys)) own[keys] = action;
    const std::function<void(QMenu&)> oneOwner = [&](QMenu& AMenu) {
      for (QAction* action : AMenu.actions()) {
        if (action->menu()) {
          oneOwner(*action->menu());
          continue;
        }
        QAction* formItem = nullptr;
        for (const QKeySequence& keys : action->shortcuts())
          if (const auto found = own.find(keys); found != own.end()) formItem = found->second;
        if (!formItem) continue;
        if (MenuItemCaption(*formItem) == MenuItemCaption(*action)) {
          AMenu.insertAction(action, formItem);
          AMenu.removeAction(action);
          FKeyStandIns.push_back({&AMenu, action, formItem, {}});
        } else {
          FKeyStandIns.push_back({&AMenu, action, nullptr, action->shortcuts()});
          action->setShortcuts({});
        }
      }
    };
    for (QMenu* menu : view->ViewMenus()) {
      bar->addMenu(menu);
      oneOwner(*menu);
    }
    // The view's hidden items answer their keys (Ctrl+I for the stress points) while its menus are the bar's,
    // but never one the form holds (a hidden item's key comes and goes with it).
    for (QAction* key : view->ViewKeyActions()) {
      const QKeySequence designed = key->property(kItemKeyProperty).value<QKeySequence>();
      if ((!designed.isEmpty() && own.contains(designed)) ||
          (!key->shortcut().isEmpty() && own.contains(key->shortcut())))
        continue;
      addAction(key);
      FViewKeyActions.emplace_back(key);
    }
  }
  const bool hasWindows = !FMdiArea->subWindowList().isEmpty();
  if (!GetActiveProject()) bar->addMenu(FViewMenu);
  // "Options" shows only with the remote-scripting item; autocompletion is switched from the command line's side.
  if (FRemoteScriptingAction) bar->addMenu(FOptionsMenu);
  if (!FExpertMenu->isEmpty()) bar->addMenu(FExpertMenu);
  if (hasWindows) bar->addMenu(FWindowMenu);
  bar->addMenu(FHelpMenu);
}

void TZirVstMainForm::UpdateMenuState() {
  if (!FCloseProjectAction) return;
  const bool hasProjects = FProjectManagerList && FProjectManagerList->Count() > 0;
  const bool hasWindows = FMdiArea && !FMdiArea->subWindowList().isEmpty();
  FCloseProjectAction->setEnabled(hasWindows && GetActiveProject() != nullptr);
  FCloseWindowAction->setEnabled(hasWindows);
  FCloseAllAction->setEnabled(hasProjects);
  FProjectManagerAction->setEnabled(hasProjects);
  // Printing and exporting are the active window's: shown while a window is open.
  for (QAction* action : {FPrintAction, FExportToFileAction}) {
    action->setVisible(hasWindows);
    action->setEnabled(hasWindows && ActiveView() != nullptr);
  }
  FExportToParaViewAction->setVisible(static_cast<bool>(ParaViewExportHook()));
  FExportToParaViewAction->setEnabled(hasWindows && GetActiveProject() != nullptr);
  if (!hasWindows) ResetViewButtons();
  // The selector never keeps a project that has gone.
  OnUpdateStepsComboBox();
  RebuildMenuBar();
}

void TZirVstMainForm::ResetViewButtons() {
  if (FResetViewButton) FResetViewButton->setEnabled(false);
  for (TManipulatorToolButton& button : FManipulatorToolButtons) {
    button.Action->setVisible(false);
    button.Tag = -1;
  }
  if (FZoomSeparator) FZoomSeparator->setVisible(false);
  if (FPanRotateSeparator) FPanRotateSeparator->setVisible(false);
  if (FPlotTypeComboBox) {
    FPlotTypeComboBox->clear();
    FPlotTypeComboBox->setEnabled(false);
  }
  for (QAction* button : FPlotTypeButtons) button->setVisible(false);
  ResetChartControls(nullptr);
  FStepSelector.Refill(nullptr);
  if (FStepsComboBox) OnUpdateStepsComboBox();
}

void TZirVstMainForm::AdaptToActiveProject() {
  TVistarProjectManager* project = FActiveProject;
  FReportGeneratorAction->setVisible(false);
  FReportGeneratorAction->setEnabled(false);
  // Films are made of calculated steps, by the animation window when it is there.
  const bool animates = project && project->GetCallType() == TCallType::cltCalculationResults &&
                        NeighbourWindows().CreateAnimation != nullptr;
  FCreateAnimationAction->setVisible(animates);
  FCreateAnimationAction->setEnabled(animates);
  FDuplicateModelViewAction->setVisible(project != nullptr);
  FDuplicateModelViewAction->setEnabled(project != nullptr);
  if (QAction* units = NamedControl("btnDisplayUnits")) {
    units->setVisible(project != nullptr && FUnitsSelector != nullptr);
    units->setEnabled(project != nullptr && FUnitsSelector != nullptr);
  }
  if (FStepPhasesButton) {
    const TCallType callType = project ? project->GetCallType() : TCallType::cltUndefined;
    FStepPhasesButton->setEnabled(callType == TCallType::cltCalculationResults);
    if (callType == TCallType::cltPreviewIntermediateResults) {
      FStepPhasesButton->setChecked(true);
    } else if (callType != TCallType::cltCalculationResults) {
      FStepPhasesButton->setChecked(false);
    }
    FStepSelector.SetStepsPressed(FStepPhasesButton->isChecked());
    FStepPhasesButton->setToolTip(
        MainFormText(FStepPhasesButton->isChecked() ? "Switch between steps" : "Switch between phases"));
  }
  UpdateCaption();
  // The curves manager window shows the active project and searches with its active model view.
  const bool curvesManager = static_cast<bool>(CurvesManagerFormMaker());
  if (FCurvesManagerAction) {
    FCurvesManagerAction->setVisible(curvesManager);
    FCurvesManagerAction->setEnabled(curvesManager && project != nullptr);
  }
  if (const TCurvesManagerProjectFollower& follow = CurvesManagerProjectFollower()) {
    auto* modelView = dynamic_cast<TFrmVisualizationModel*>(ActiveView());
    follow(project, modelView && modelView->ProjectManager() == project ? modelView->ClosestPointsSearch()
                                                                        : TClosestPointsSearch());
  }
}

void TZirVstMainForm::DuplicateModelView() {
  TVistarProjectManager* project = GetActiveProject();
  const std::shared_ptr<IVistarViewFactory> factory = GetVistarViewFactory();
  if (!project || !factory) return;
  // The camera of the view it duplicates (the active one, when it is a view of the project's model).
  std::unique_ptr<TPlotWorld> camera;
  if (auto* original = dynamic_cast<TFrmVisualization*>(ActiveView());
      original && original->ProjectManager() == project && original->GetVisualizationData() &&
      original->GetVisualizationData()->PlotWorld())
    camera = original->GetVisualizationData()->PlotWorld()->Clone(nullptr);
  factory->AddModelView(*project);
  auto* copy = dynamic_cast<TFrmVisualization*>(ActiveView());
  if (copy && camera && copy->GetVisualizationData() && copy->GetVisualizationData()->PlotWorld()) {
    TPlotWorld& world = *copy->GetVisualizationData()->PlotWorld();
    // The copy's own drawing size stays; the rest of the camera is the original's.
    const std::int32_t width = world.DrawingWidth(), height = world.DrawingHeight();
    world.Assign(*camera);
    world.SetDrawingWidth(width);
    world.SetDrawingHeight(height);
    copy->CameraChangedFromOutside();
  }
  // The project's tools are there for the copy as they were for the original: the form follows the copy
  // once it is the active window (adding it passed through a moment without an active project).
  OnActiveFormChanged();
}

void TZirVstMainForm::PrintOrCopy(TCopyDestination ADestination) {
  if (TFrmMDIViewBase* view = ActiveView()) view->PrintOrCopy(ADestination);
}

TFrmMDIViewBase* TZirVstMainForm::ActiveView() const {
  QMdiSubWindow* window = CurrentViewWindow();
  return window ? dynamic_cast<TFrmMDIViewBase*>(window->widget()) : nullptr;
}

void TZirVstMainForm::OnActiveFormChanged() {
  if (!FProjectManagerList || FIsFormClosing) return;
  // The buttons follow the active project whichever road changed it.
  FActiveProject = GetActiveProject();
  AdaptToActiveProject();
  // Ctrl+E explodes the elements of a 3D model view: "Export to file" keeps it only beside other windows.
  if (FExportToFileAction) {
    const bool model3D = dynamic_cast<TFrmVisualizationModel*>(ActiveView()) && FActiveProject &&
                         (FActiveProject->ProjectType() == TProjectType::ptQuelto3DComplete ||
                          FActiveProject->ProjectType() == TProjectType::ptQuelto3DCompleteOld);
    FExportToFileAction->setShortcut(model3D ? QKeySequence() : QKeySequence("Ctrl+E"));
  }
  RebuildManipulatorButtons();
  OnUpdatePlotTypeComboBox();
  OnUpdateStepsComboBox();
  UpdateMenuState();
  ApplyActiveViewControls();
}

// --- The named controls that views set ---------------------------------------------------------

QAction* TZirVstMainForm::NamedControl(const std::string& AName) const {
  for (const TNamedControl& control : FNamedControls)
    if (control.Name == AName) return control.Action;
  return nullptr;
}

QWidget* TZirVstMainForm::NamedControlWidget(const std::string& AName) const {
  for (const TNamedControl& control : FNamedControls)
    if (control.Name == AName) return control.Widget;
  return nullptr;
}

void TZirVstMainForm::ApplyControls(const std::vector<TMainFormControlState>& AStates) {
  for (const TMainFormControlState& state : AStates) {
    const auto it = std::find_if(FNamedControls.begin(), FNamedControls.end(),
                                 [&](const TNamedControl& AControl) { return AControl.Name == state.Name; });
    if (it == FNamedControls.end()) continue;
    if (state.Enabled) {
      if (it->Widget) it->Widget->setEnabled(*state.Enabled);
      else it->Action->setEnabled(*state.Enabled);
    }
    // The plot-type list stays off the tool bar; the views only switch it on and off.
    if (state.Visible && it->Name != "cbPlotType") it->Action->setVisible(*state.Visible);
    if (!state.Hint.empty()) {
      if (it->Widget) it->Widget->setToolTip(QString::fromStdString(state.Hint));
      else it->Action->setToolTip(QString::fromStdString(state.Hint));
    }
  }
}

void TZirVstMainForm::SetMainFormControls(TFrmMDIViewBase& AView, const std::vector<TMainFormControlState>& AStates) {
  FViewControls.erase(std::remove_if(FViewControls.begin(), FViewControls.end(),
                                     [](const TViewControls& AEntry) { return AEntry.View.isNull(); }),
                      FViewControls.end());
  auto it = std::find_if(FViewControls.begin(), FViewControls.end(),
                         [&](const TViewControls& AEntry) { return AEntry.View.data() == &AView; });
  if (it == FViewControls.end()) it = FViewControls.insert(FViewControls.end(), {QPointer<QWidget>(&AView), {}});
  // A later state of a control replaces the earlier one.
  for (const TMainFormControlState& state : AStates) {
    auto kept = std::find_if(it->States.begin(), it->States.end(),
                             [&](const TMainFormControlState& AKept) { return AKept.Name == state.Name; });
    if (kept == it->States.end()) it->States.push_back(state);
    else *kept = state;
  }
  if (&AView == ActiveView()) ApplyControls(AStates);
}

void TZirVstMainForm::ResetChartControls(const TFrmMDIViewBase* AView) {
  const auto set = [this](const char* AName, bool AEnabled, bool AVisible) {
    if (QAction* action = NamedControl(AName)) {
      action->setEnabled(AEnabled);
      action->setVisible(AVisible);
    }
  };
  for (const char* name : {"btnSaveChart", "btnSaveView", "btnChartSettings", "tbAriasDuration"})
    set(name, false, false);
  if (QAction* chart = NamedControl("btnSaveChart")) chart->setToolTip(MainFormText("Save chart"));
  if (QAction* separator = NamedControl("sepChart")) separator->setVisible(false);
  // The chart's "Reset view" shows with a chart only: a model view has its own reset among its tools, and two
  // buttons of one name side by side would leave the user guessing (it stays enabled as the view says).
  if (QAction* reset = NamedControl("btnZoomReset")) reset->setVisible(false);
  // The extreme values of cross-section curves; a visualization's table as its Table item.
  const bool crossSectionCurves = AView && AView->ClassName() == "TFormCSCurves";
  set("tbExtremeValuesTable", crossSectionCurves, crossSectionCurves);
  const bool table = dynamic_cast<const TFrmVisualization*>(AView) &&
                     (ViewFactoryMakers().ModelTable || ViewFactoryMakers().StructuresTable);
  set("btnTable", table || crossSectionCurves, true);
}

void TZirVstMainForm::ApplyActiveViewControls() {
  TFrmMDIViewBase* view = ActiveView();
  ResetChartControls(view);
  for (const TViewControls& entry : FViewControls)
    if (view && entry.View.data() == view) ApplyControls(entry.States);
}

void TZirVstMainForm::ActiveViewToolClick(TMainFormTool ATool) {
  if (TFrmMDIViewBase* view = ActiveView()) view->MainFormToolClick(ATool);
}

// --- Tool bars -----------------------------------------------------------------------------------

void TZirVstMainForm::BuildToolBars() {
  QToolBar* tools = addToolBar(MainFormText("Tools"));
  tools->setObjectName("ToolBar1");
  tools->setMovable(false);
  tools->setIconSize(QSize(20, 20));
  QAction* open = tools->addAction(QIcon::fromTheme("document-open"), MainFormText("Open project"));
  connect(open, &QAction::triggered, this, [this] { OpenProjectCommand(); });
  FCurvesManagerAction = tools->addAction(QIcon::fromTheme("x-office-presentation"), MainFormText("Curves manager"));
  FCurvesManagerAction->setObjectName(QStringLiteral("actCurvesManager"));
  FCurvesManagerAction->setToolTip(MainFormText("Curves manager"));
  FCurvesManagerAction->setVisible(false);
  FCurvesManagerAction->setEnabled(false);
  connect(FCurvesManagerAction, &QAction::triggered, this, [this] {
    TVistarProjectManager* project = GetActiveProject();
    // Over the active view: a model view hands the window its search.
    QWidget* owner = ActiveView() ? static_cast<QWidget*>(ActiveView()) : this;
    if (const TCurvesManagerFormMaker& show = CurvesManagerFormMaker(); show && project) show(owner, *project);
  });
  const auto named = [this](const char* AName, QAction* AAction, QWidget* AWidget = nullptr) {
    AAction->setObjectName(QString::fromLatin1(AName));
    FNamedControls.push_back({AName, AAction, AWidget});
    return AAction;
  };
  const auto viewButton = [&](const char* AName, const char* AIcon, const char* AHint) {
    QAction* action = named(AName, tools->addAction(QIcon::fromTheme(QString::fromLatin1(AIcon)), MainFormText(AHint)));
    action->setEnabled(false);
    action->setVisible(false);
    return action;
  };
  // The active visualization's structural forces in volumes and its cross-section curves, shown and enabled
  // as the view's items are. A cross section of a 3D project offers the forces of its plates with the toggle
  // STRUCTURAL_FORCES_CROSS_SECTION, except along a line.
  connect(viewButton("btnSoilStructureForces", "view-statistics", "Structural forces in volumes"), &QAction::triggered,
          this, [this] {
            if (auto* view = dynamic_cast<TFrmVisualization*>(ActiveView())) view->mnuSoilStructureForcesViewClick();
          });
  connect(viewButton("btnCSCurves", "office-chart-line", "Cross section curves"), &QAction::triggered, this, [this] {
    if (auto* view = dynamic_cast<TFrmVisualization*>(ActiveView()))
      if (QAction* curves = view->MenuAction("Cross section curves")) curves->trigger();
  });
  MDIViewServices().SetMainFormButtons = [this](bool AVolumeForcesVisible, bool ACrossSectionCurvesVisible) {
    QAction* volumes = NamedControl("btnSoilStructureForces");
    QAction* curves = NamedControl("btnCSCurves");
    if (!volumes || !curves) return;
    const auto* view = dynamic_cast<const TFrmVisualization*>(ActiveView());
    const TProjectManager* project = view ? view->ProjectManager() : nullptr;
    const bool is3D = project && IsViewProjectType3D(project->ProjectType());
    const TCrossSectionType cut = view ? view->CrossSectionType() : TCrossSectionType::cstNone;
    const bool crossSection = cut != TCrossSectionType::cstNone;
    const bool plates = is3D && crossSection && GetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION");
    // The button reads as its hint (in the tool bar's overflow menu too).
    volumes->setText(MainFormText(!is3D || crossSection ? "Structural forces in volume plates"
                                                        : "Structural forces in volume piles"));
    volumes->setToolTip(volumes->text());
    volumes->setVisible(AVolumeForcesVisible || plates);
    volumes->setEnabled(AVolumeForcesVisible || (plates && cut != TCrossSectionType::cst3DLine));
    curves->setVisible(ACrossSectionCurvesVisible);
    curves->setEnabled(ACrossSectionCurvesVisible);
    // A view that goes clears them (its own, it thinks) after another has become the active one: once it is
    // gone the active view sets them again.
    if (!AVolumeForcesVisible && !ACrossSectionCurvesVisible && !FButtonsRefreshQueued && !FInButtonsRefresh) {
      FButtonsRefreshQueued = true;
      QTimer::singleShot(0, this, [this] {
        FButtonsRefreshQueued = false;
        auto* active = dynamic_cast<TFrmVisualization*>(ActiveView());
        if (!active || FIsFormClosing) return;
        // Its own answer, be it none, is the last word.
        FInButtonsRefresh = true;
        try {
          active->AdjustMenus();
        } catch (const Exception& AError) {
          qWarning("The view's menus: %s", AError.what());
        }
        FInButtonsRefresh = false;
      });
    }
  };
  tools->addSeparator();
  connect(viewButton("btnSaveView", "camera-photo", "Stores the view for reports"), &QAction::triggered, this, [this] {
    if (TFrmMDIViewBase* view = ActiveView()) view->SaveView(false);
  });
  connect(viewButton("btnSaveChart", "document-save", "Save chart"), &QAction::triggered, this, [this] {
    if (TFrmMDIViewBase* view = ActiveView()) view->SaveChart();
  });
  FResetViewButton =
      named("btnZoomReset", tools->addAction(QIcon::fromTheme("zoom-original"), MainFormText("Reset view")));
  FResetViewButton->setEnabled(false);
  connect(FResetViewButton, &QAction::triggered, this, [this] {
    if (auto* view = dynamic_cast<TFrmVisualization*>(ActiveView())) view->OnResetViewClick();
    else ActiveViewToolClick(TMainFormTool::mftResetView);
  });
  MDIViewServices().EnableZoomResetButton = [this](bool AEnabled) {
    if (FResetViewButton) FResetViewButton->setEnabled(AEnabled && ActiveView());
  };
  named("sepChart", tools->addSeparator())->setVisible(false);
  // The five buttons that stand for manipulators take their hint and picture from the view's.
  const auto manipulatorButton = [this, tools, &named](std::int32_t AImageIndex, const char* AName) {
    QAction* action = named(AName, tools->addAction(ManipulatorIcon(AImageIndex), {}));
    action->setCheckable(true);
    action->setVisible(false);
    const std::size_t index = FManipulatorToolButtons.size();
    FManipulatorToolButtons.push_back({AImageIndex, action, -1});
    connect(action, &QAction::triggered, this, [this, index] {
      // The tool becomes the view's own; its strip button is hidden (and so disabled) while the tool bar shows it.
      const std::int32_t tag = FManipulatorToolButtons[index].Tag;
      TFrmMDIViewBase* view = ActiveView();
      if (!view || tag < 0 || tag >= view->ManipulatorList().Count()) return;
      view->ManipulatorList().SetActiveManipulator(view->ManipulatorList().GetManipulator(tag));
      UpdateManipulatorButtons();
    });
  };
  manipulatorButton(2, "btnZoomIn");
  manipulatorButton(11, "btnZoomOut");
  manipulatorButton(12, "btnZoomRes");
  FZoomSeparator = named("sepZoom", tools->addSeparator());
  manipulatorButton(1, "btnPan");
  manipulatorButton(0, "btnRotate");
  FPanRotateSeparator = named("sepPanRot", tools->addSeparator());
  // The display units, with the pop-up made at start.
  QAction* displayUnits =
      named("btnDisplayUnits", tools->addAction(QIcon::fromTheme("measure"), MainFormText("Display units")));
  displayUnits->setIconText(MainFormText("Units"));
  displayUnits->setVisible(false);
  displayUnits->setEnabled(false);
  connect(displayUnits, &QAction::triggered, this, [this] {
    const QPoint at = QCursor::pos();
    ShowUnitsSelector(at.x(), at.y());
  });
  if (auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(displayUnits)))
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* settings = tools->addAction(QIcon::fromTheme("preferences-system"), MainFormText("Settings"));
  connect(settings, &QAction::triggered, this, [this] { ShowSettingsDialog(); });
  // The chart settings of the active chart (shown by the charts whose settings dialog is there).
  connect(viewButton("btnChartSettings", "document-properties", "Chart settings"), &QAction::triggered, this,
          [this] { ActiveViewToolClick(TMainFormTool::mftChartSettings); });
  QAction* table = named("btnTable", tools->addAction(QIcon::fromTheme("x-office-spreadsheet"), MainFormText("Table")));
  table->setEnabled(false);
  connect(table, &QAction::triggered, this, [this] {
    if (auto* view = dynamic_cast<TFrmVisualization*>(ActiveView())) view->OnTableClick();
    else ActiveViewToolClick(TMainFormTool::mftTable);
  });
  connect(viewButton("tbExtremeValuesTable", "go-top", "Extreme values"), &QAction::triggered, this,
          [this] { ActiveViewToolClick(TMainFormTool::mftExtremeValues); });
  QAction* arias = viewButton("tbAriasDuration", "", "Arias duration");
  arias->setIconText(MainFormText("Arias"));
  connect(arias, &QAction::triggered, this, [this] { ActiveViewToolClick(TMainFormTool::mftAriasDuration); });
  if (auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(arias)))
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tools->addSeparator();
  FStepPhasesButton = new QToolButton(tools);
  FStepPhasesButton->setObjectName("tbStepPhases");
  FStepPhasesButton->setCheckable(true);
  FStepPhasesButton->setEnabled(false);
  FStepPhasesButton->setText(MainFormText("Steps"));
  FStepPhasesButton->setToolTip(MainFormText("Switch between phases"));
  FStepPhasesButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(FStepPhasesButton, &QToolButton::clicked, this, [this] { OnStepPhasesClick(); });
  FNamedControls.push_back({"tbStepPhases", tools->addWidget(FStepPhasesButton), FStepPhasesButton});

  // Tool bar 2: the step selector with its arrows, and the plot-type list (hidden).
  QToolBar* steps = addToolBar(MainFormText("Steps"));
  steps->setObjectName("ToolBar2");
  steps->setMovable(false);
  FStepsComboBox = new QComboBox(steps);
  FStepsComboBox->setObjectName("cbSteps");
  FStepsComboBox->setToolTip(MainFormText("Displayed step"));
  FStepsComboBox->setMinimumWidth(kStepsBoxWidth);
  FStepsComboBox->setMaxVisibleItems(12);
  FStepsComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FStepsComboBox->setEnabled(false);
  // The list keeps no focus: every choice goes back to the view.
  FStepsComboBox->setFocusPolicy(Qt::NoFocus);
  connect(FStepsComboBox, &QComboBox::activated, this, [this](int AIndex) {
    FStepSelector.SetItemIndex(AIndex);
    OnStepChange();
  });
  FNamedControls.push_back({"cbSteps", steps->addWidget(FStepsComboBox), FStepsComboBox});
  FStepUpButton = new QToolButton(steps);
  FStepUpButton->setObjectName("udStepsUp");
  FStepUpButton->setArrowType(Qt::UpArrow);
  FStepUpButton->setAccessibleName(MainFormText("Previous step"));
  FStepUpButton->setFocusPolicy(Qt::NoFocus);
  connect(FStepUpButton, &QToolButton::clicked, this, [this] { PreviousStep(); });
  steps->addWidget(FStepUpButton);
  FStepDownButton = new QToolButton(steps);
  FStepDownButton->setObjectName("udStepsDown");
  FStepDownButton->setArrowType(Qt::DownArrow);
  FStepDownButton->setAccessibleName(MainFormText("Next step"));
  FStepDownButton->setFocusPolicy(Qt::NoFocus);
  connect(FStepDownButton, &QToolButton::clicked, this, [this] { NextStep(); });
  steps->addWidget(FStepDownButton);
  FPlotTypeComboBox = new QComboBox(steps);
  FPlotTypeComboBox->setObjectName("cbPlotType");
  FPlotTypeComboBox->setToolTip(MainFormText("Presentation options"));
  FPlotTypeComboBox->setEnabled(false);
  connect(FPlotTypeComboBox, &QComboBox::activated, this, [this](int AIndex) {
    if (AIndex < 0) return;
    const auto type = static_cast<TPlotType>(FPlotTypeComboBox->itemData(AIndex).toInt());
    if (auto* view = dynamic_cast<TFrmVisualization*>(ActiveView())) view->UpdatePlotType(type);
    FocusView();
  });
  QAction* plotTypeList = steps->addWidget(FPlotTypeComboBox);
  plotTypeList->setVisible(false);
  FNamedControls.push_back({"cbPlotType", plotTypeList, FPlotTypeComboBox});

  // Tool bar 3: one exclusive button per plot type, shown while the view offers it.
  QToolBar* plotTypes = addToolBar(MainFormText("Plot types"));
  plotTypes->setObjectName("ToolBar3");
  plotTypes->setMovable(false);
  plotTypes->setIconSize(QSize(20, 20));
  FPlotTypeGroup = new QActionGroup(this);
  FPlotTypeGroup->setExclusive(true);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(EnumCount<TPlotType>()); ++i) {
    const auto type = static_cast<TPlotType>(i);
    const QString name = ToQString(PlotTypeDisplayName(type));
    QAction* button = plotTypes->addAction(
        GetVistarImageResources().Icon(TVistarImageList::VisualizationMenuImages, PlotTypeImageIndex(type)), name);
    button->setToolTip(name);
    button->setCheckable(true);
    button->setVisible(false);
    button->setData(i);
    FPlotTypeGroup->addAction(button);
    connect(button, &QAction::triggered, this, [this, type] {
      if (auto* view = dynamic_cast<TFrmVisualization*>(ActiveView())) view->UpdatePlotType(type);
      FocusView();
    });
    FPlotTypeButtons.push_back(button);
  }

  // The left panel: the active view's manipulators, stacked from the top.
  FManipulatorPanel = new QToolBar(MainFormText("Manipulators"), this);
  FManipulatorPanel->setObjectName("pnlManipulators");
  FManipulatorPanel->setMovable(false);
  FManipulatorPanel->setOrientation(Qt::Vertical);
  FManipulatorPanel->setFixedWidth(33);
  FManipulatorPanel->setIconSize(QSize(24, 24));
  addToolBar(Qt::LeftToolBarArea, FManipulatorPanel);
  auto* manipulators = new QActionGroup(this);
  manipulators->setExclusive(true);
  for (std::int32_t i = 0; i < kManipulatorButtonCount; ++i) {
    QAction* button = FManipulatorPanel->addAction(QString());
    button->setCheckable(true);
    button->setVisible(false);
    manipulators->addAction(button);
    connect(button, &QAction::triggered, this, [this, i] {
      TFrmMDIViewBase* view = ActiveView();
      if (!view || i >= view->ManipulatorList().Count()) return;
      view->ManipulatorList().SetActiveManipulator(view->ManipulatorList().GetManipulator(i));
      UpdateManipulatorButtons();
    });
    FManipulatorButtons.push_back(button);
  }
  FManipulatorPanel->hide();
  // The button a tool bar shows for the buttons that do not fit it has no text of its own: it names itself to a
  // screen reader by what it opens.
  for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly))
      more->setAccessibleName(bar->windowTitle() + ": " + MainFormText("more buttons"));
}

void TZirVstMainForm::RebuildManipulatorButtons() {
  TFrmMDIViewBase* view = ActiveView();
  if (FManipulatorView && FManipulatorView != view)
    if (auto* before = dynamic_cast<TFrmMDIViewBase*>(FManipulatorView.data()))
      before->ManipulatorList().RemoveNotifyChangeHandler(this);
  FManipulatorView = view;
  for (TManipulatorToolButton& button : FManipulatorToolButtons) {
    button.Action->setVisible(false);
    button.Tag = -1;
  }
  if (!view || view->ManipulatorList().Count() == 0) {
    for (QAction* button : FManipulatorButtons) button->setVisible(false);
    FManipulatorPanel->hide();
    if (FZoomSeparator) FZoomSeparator->setVisible(false);
    if (FPanRotateSeparator) FPanRotateSeparator->setVisible(false);
    return;
  }
  TManipulatorList& list = view->ManipulatorList();
  list.RemoveNotifyChangeHandler(this);
  list.AddNotifyChangeHandler(this, [this](TObject*) { UpdateManipulatorButtons(); });
  bool anyOnPanel = false;
  for (std::int32_t i = 0; i < kManipulatorButtonCount; ++i) {
    QAction* button = FManipulatorButtons[static_cast<std::size_t>(i)];
    TManipulatorBase* manipulator = i < list.Count() ? list.GetManipulator(i) : nullptr;
    if (!manipulator) {
      button->setVisible(false);
      continue;
    }
    // The hint's first line names the tool; the whole hint is its tip.
    const QString hint = ToQString(manipulator->HintDescription()).replace("\r\n", "\n");
    const QString name = hint.section('\n', 0, 0);
    button->setToolTip(hint);
    button->setText(name);
    button->setIcon(ManipulatorIcon(manipulator->ImageIndex()));
    bool onToolBar = false;
    for (TManipulatorToolButton& tool : FManipulatorToolButtons)
      if (tool.ImageIndex == manipulator->ImageIndex()) {
        tool.Tag = i;
        tool.Action->setToolTip(hint);
        tool.Action->setText(name);
        tool.Action->setVisible(true);
        onToolBar = true;
      }
    button->setVisible(!onToolBar);
    anyOnPanel = anyOnPanel || !onToolBar;
  }
  const auto visible = [this](std::initializer_list<std::int32_t> AImages) {
    for (const TManipulatorToolButton& tool : FManipulatorToolButtons)
      for (const std::int32_t image : AImages)
        if (tool.ImageIndex == image && tool.Tag >= 0) return true;
    return false;
  };
  FZoomSeparator->setVisible(visible({2, 11, 12}));
  FPanRotateSeparator->setVisible(visible({0, 1}));
  FManipulatorPanel->setVisible(anyOnPanel);
  UpdateManipulatorButtons();
}

void TZirVstMainForm::UpdateManipulatorButtons() {
  TFrmMDIViewBase* view = ActiveView();
  if (!view) return;
  const TManipulatorList& list = view->ManipulatorList();
  for (std::int32_t i = 0; i < kManipulatorButtonCount && i < list.Count(); ++i) {
    TManipulatorBase* manipulator = list.GetManipulator(i);
    QAction* button = FManipulatorButtons[static_cast<std::size_t>(i)];
    button->setEnabled(manipulator->Enabled());
    button->setChecked(manipulator == list.ActiveManipulator());
  }
  // From the tools themselves: a strip button hidden in favour of the tool bar reads as disabled.
  for (TManipulatorToolButton& tool : FManipulatorToolButtons)
    if (tool.Tag >= 0 && tool.Tag < list.Count()) {
      const TManipulatorBase* manipulator = list.GetManipulator(tool.Tag);
      tool.Action->setEnabled(manipulator->Enabled());
      tool.Action->setChecked(manipulator == list.ActiveManipulator());
    }
}

void TZirVstMainForm::OnUpdatePlotTypeComboBox() {
  if (!FPlotTypeComboBox) return;
  FPlotTypeComboBox->clear();
  FPlotTypeComboBox->setEnabled(false);
  for (QAction* button : FPlotTypeButtons) button->setVisible(false);
  auto* view = dynamic_cast<TFrmVisualization*>(ActiveView());
  const TDisplayManager* display = view ? view->DisplayManager() : nullptr;
  if (!display) return;
  const TPlotTypes available = display->PlotTypeSet();
  const TPlotType current = display->PlotType();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(EnumCount<TPlotType>()); ++i) {
    const auto type = static_cast<TPlotType>(i);
    if (!available.Contains(type)) continue;
    FPlotTypeComboBox->addItem(ToQString(PlotTypeDisplayName(type)), i);
    if (type == current) FPlotTypeComboBox->setCurrentIndex(FPlotTypeComboBox->count() - 1);
  }
  FPlotTypeComboBox->setEnabled(FPlotTypeComboBox->currentIndex() >= 0);
  for (const TPlotType type : ShownPlotTypeButtons(available)) {
    QAction* button = FPlotTypeButtons[static_cast<std::size_t>(type)];
    button->setVisible(true);
    button->setChecked(type == current);
  }
}

void TZirVstMainForm::FocusView() {
  const bool plotTypes = FPlotTypeComboBox && FPlotTypeComboBox->isEnabled();
  if (FPlotTypeComboBox) FPlotTypeComboBox->setEnabled(false);
  if (TFrmMDIViewBase* view = ActiveView()) view->setFocus();
  if (FPlotTypeComboBox) FPlotTypeComboBox->setEnabled(plotTypes);
}

// --- The phase and step selector -----------------------------------------------------------------

void TZirVstMainForm::OnUpdateStepsComboBox() {
  if (!FStepsComboBox) return;
  TVistarProjectManager* project = ActiveView() ? GetActiveProject() : nullptr;
  if (project) {
    if (!FStepSource || &FStepSource->Project() != project)
      FStepSource = std::make_unique<TProjectStepSource>(*project);
    FStepSelector.Refill(FStepSource.get());
  } else {
    FStepSource.reset();
    FStepSelector.Refill(nullptr);
  }
  const QSignalBlocker blocker(FStepsComboBox);
  FStepsComboBox->setUpdatesEnabled(false);
  FStepsComboBox->clear();
  int widest = 0;
  const QFontMetrics metrics(FStepsComboBox->font());
  for (const TStepSelectorEntry& entry : FStepSelector.Entries()) {
    FStepsComboBox->addItem(ToQString(entry.Text));
    if (entry.Grey && (!FStepSelector.IsStepList() || !entry.Problem.empty()))
      FStepsComboBox->setItemData(FStepsComboBox->count() - 1,
                                  QBrush(palette().color(QPalette::Disabled, QPalette::Text)), Qt::ForegroundRole);
    if (FStepsComboBox->count() <= 100) widest = std::max(widest, metrics.horizontalAdvance(ToQString(entry.Text)));
  }
  FStepsComboBox->setCurrentIndex(FStepSelector.ItemIndex());
  // The list drops down as wide as its widest entry, never narrower than the box.
  const int margin = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
  FStepsComboBox->view()->setMinimumWidth(std::max(FStepsComboBox->width(), widest + margin));
  // The box itself shows its longest entry whole (a damaged step's says more), up to a width the tool bar keeps.
  FStepsComboBox->setMinimumWidth(std::clamp(widest + margin, kStepsBoxWidth, kStepsBoxMostWidth));
  FStepsComboBox->setEnabled(FStepSelector.Enabled());
  FStepsComboBox->setUpdatesEnabled(true);
  const QString hint = ToQString(FStepSelector.Hint()).replace("\r\n", "\n");
  FStepUpButton->setToolTip(hint);
  FStepDownButton->setToolTip(hint);
  const bool steps = FStepSelector.IsStepList();
  FStepUpButton->setAccessibleName(MainFormText(steps ? "Previous step" : "Previous phase"));
  FStepDownButton->setAccessibleName(MainFormText(steps ? "Next step" : "Next phase"));
  FStepUpButton->setEnabled(FStepSelector.Enabled());
  FStepDownButton->setEnabled(FStepSelector.Enabled());
}

void TZirVstMainForm::ApplyStepOutcome(TStepChangeOutcome AOutcome, TVistarProjectManager* AProject) {
  switch (AOutcome) {
    case TStepChangeOutcome::scoCloseProject: RemoveProjectLater(AProject, false); break;
    case TStepChangeOutcome::scoReloadProject: RemoveProjectLater(AProject, true); break;
    case TStepChangeOutcome::scoChanged:
    case TStepChangeOutcome::scoNone: break;
  }
  if (FStepsComboBox) {
    const QSignalBlocker blocker(FStepsComboBox);
    if (FStepsComboBox->count() != static_cast<int>(FStepSelector.Entries().size())) OnUpdateStepsComboBox();
    FStepsComboBox->setCurrentIndex(FStepSelector.ItemIndex());
  }
  FocusView();
}

void TZirVstMainForm::NextStep() {
  TVistarProjectManager* project = GetActiveProject();
  ApplyStepOutcome(FStepSelector.Next(), project);
}

void TZirVstMainForm::PreviousStep() {
  TVistarProjectManager* project = GetActiveProject();
  ApplyStepOutcome(FStepSelector.Previous(), project);
}

void TZirVstMainForm::OnStepChange() {
  TVistarProjectManager* project = GetActiveProject();
  ApplyStepOutcome(project ? FStepSelector.Apply() : TStepChangeOutcome::scoNone, project);
}

void TZirVstMainForm::OnStepPhasesClick() {
  if (!FStepSelector.Enabled()) {
    FStepPhasesButton->setChecked(FStepSelector.StepsPressed());
    return;
  }
  FStepSelector.SetStepsPressed(FStepPhasesButton->isChecked());
  OnUpdateStepsComboBox();
  if (!FStepPhasesButton->isChecked()) OnStepChange();
  FStepPhasesButton->setToolTip(
      MainFormText(FStepPhasesButton->isChecked() ? "Switch between steps" : "Switch between phases"));
}

void TZirVstMainForm::RemoveProjectLater(TVistarProjectManager* AProject, bool AReopen) {
  if (!AProject) return;
  // The project may be inside its own event handling: it goes once that has returned.
  const std::string file = AProject->CompleteProjectFileName();
  const TCallType callType = AProject->GetCallType();
  QTimer::singleShot(0, this, [this, AProject, AReopen, file, callType] {
    if (FProjectManagerList->IndexOf(AProject) < 0) return;
    if (AReopen) OpenSelectedProject(file, 0, callType);
    RemoveProject(AProject);
  });
}

void TZirVstMainForm::RemoveProject(TProjectManager* AProject) {
  ReleaseProject(AProject);
  OnUpdateMainForm();
}

void TZirVstMainForm::ReleaseProject(TProjectManager* AProject) {
  // Out of the list first: what the windows' release calls back finds the project gone.
  std::unique_ptr<TProjectManager> project = FProjectManagerList->Take(AProject);
  if (!project) return;
  // Its end asks for no refresh: the callers refresh once it is out of the list.
  project->SetOnUpdate({});
  if (FStepSource && &FStepSource->Project() == AProject) {
    FStepSelector.Refill(nullptr);
    FStepSource.reset();
  }
  TReleasedProject released;
  std::vector<QMdiSubWindow*> windows;
  for (const TViewWindow& view : FViewWindows)
    if (view.Project == AProject && view.Window) windows.push_back(view.Window);
  // When the active view goes with the project, the one the user worked in before it comes back: the area itself
  // makes a neighbouring tab current as the windows go.
  QPointer<QMdiSubWindow> before;
  if (std::find(windows.begin(), windows.end(), FMdiArea->activeSubWindow()) != windows.end()) {
    const QList<QMdiSubWindow*> history = FMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    const auto kept = std::find_if(history.rbegin(), history.rend(), [&](QMdiSubWindow* A) {
      return A->isVisible() && std::find(windows.begin(), windows.end(), A) == windows.end();
    });
    if (kept != history.rend()) before = *kept;
  }
  FViewWindows.erase(std::remove_if(FViewWindows.begin(), FViewWindows.end(),
                                    [&](const TViewWindow& AView) { return AView.Project == AProject; }),
                     FViewWindows.end());
  for (QMdiSubWindow* window : windows) {
    released.Windows.emplace_back(window);
    ReleaseViewWindow(window);
  }
  // The windows its view list still holds (also those outside the area) go the same way.
  auto* vistar = dynamic_cast<TVistarProjectManager*>(project.get());
  if (auto* list = vistar ? dynamic_cast<TVistarViewList*>(vistar->ViewList()) : nullptr)
    while (list->Count() > 0) {
      TFrmMDIViewBase_Virtual* view = list->GetViews(list->Count() - 1);
      if (auto* window = dynamic_cast<TFrmMDIViewBase*>(view))
        released.Windows.emplace_back(window->SubWindow() ? static_cast<QObject*>(window->SubWindow()) : window);
      if (!list->RemoveView(view)) break;
    }
  for (const QPointer<QObject>& window : released.Windows)
    if (window) connect(window.data(), &QObject::destroyed, this, [this] { QueueReleaseCheck(); });
  released.Project = std::move(project);
  FReleasedProjects.push_back(std::move(released));
  QueueReleaseCheck();
  if (!FDestroying) ShowCurrentViewAsTab(before);
}

void TZirVstMainForm::ShowCurrentViewAsTab(QMdiSubWindow* APreferred) {
  // The area does not activate another window when the active one leaves hidden: the one the user worked in
  // before becomes the current tab again, maximised as tabs are.
  if (FMdiArea->viewMode() != QMdiArea::TabbedView) return;
  const QList<QMdiSubWindow*> history = FMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
  QMdiSubWindow* current = APreferred && APreferred->mdiArea() == FMdiArea && APreferred->isVisible()
                               ? APreferred
                               : FMdiArea->currentSubWindow();
  if (!current || !current->isVisible()) {
    // The history still holds the hidden window itself (as its last entry): the latest one still shown.
    const auto shown = std::find_if(history.rbegin(), history.rend(), [](QMdiSubWindow* A) { return A->isVisible(); });
    current = shown == history.rend() ? nullptr : *shown;
  }
  if (!current) return;
  if (!current->isMaximized()) current->showMaximized();
  if (FMdiArea->activeSubWindow() != current) FMdiArea->setActiveSubWindow(current);
}

void TZirVstMainForm::QueueReleaseCheck(int ADelayMs) {
  if (FReleaseCheckQueued || FDestroying) return;
  FReleaseCheckQueued = true;
  // After the destruction that told of a window's end has finished.
  QTimer::singleShot(ADelayMs, this, [this] {
    FReleaseCheckQueued = false;
    FreeReleasedProjects();
  });
}

void TZirVstMainForm::FreeReleasedProjects() {
  const auto windowsGone = [](const TReleasedProject& A) {
    return std::all_of(A.Windows.begin(), A.Windows.end(), [](const QPointer<QObject>& W) { return W.isNull(); });
  };
  for (;;) {
    // Also after every window whose deletion waits for those loops: a window closed before its project (its last
    // one, closed past a dialog) still reaches the project's objects when it is freed.
    const auto gone = std::find_if(FReleasedProjects.begin(), FReleasedProjects.end(), [&](const TReleasedProject& A) {
      return windowsGone(A) && A.Loops.Returned() && !DeletionsWaiting();
    });
    if (gone == FReleasedProjects.end()) break;
    std::unique_ptr<TProjectManager> project = std::move(gone->Project);
    FReleasedProjects.erase(gone);
    project.reset();
  }
  // A project whose windows have gone waits for the modal loops it was closed in: asked again shortly.
  if (std::any_of(FReleasedProjects.begin(), FReleasedProjects.end(), windowsGone)) QueueReleaseCheck(20);
  if (FReleasedProjects.empty() && FQuickStartAfterRelease) {
    FQuickStartAfterRelease = false;
    if (FViewWindows.empty() && !FIsFormClosing && !FExitWhenEmpty) ShowQuickStart();
  }
}

void TZirVstMainForm::ShowQuickStartWhenReleased() {
  if (!FReleasedProjects.empty()) {
    FQuickStartAfterRelease = true;
    QueueReleaseCheck();
    return;
  }
  ShowQuickStart();
}

void TZirVstMainForm::CheckIntermediateResults() {
  // Never over a modal dialog or a prompt: the next tick after it asks.
  if (FInWatcher || QApplication::activeModalWidget()) return;
  FInWatcher = true;
  FWatcher->stop();
  for (std::int32_t i = FProjectManagerList->Count() - 1; i >= 0; --i) {
    auto* project = dynamic_cast<TVistarProjectManager*>(FProjectManagerList->Items(i));
    if (!project || project->GetCallType() != TCallType::cltPreviewIntermediateResults) continue;
    if (project->IgnoreMissingIntermediateResults()) continue;
    std::error_code error;
    if (std::filesystem::exists(project->HomeProjectDirectoryName(), error)) continue;
    project->SetIgnoreMissingIntermediateResults(true);
    const QMdiSubWindow* window = CurrentViewWindow();
    const std::string caption = window ? window->windowTitle().toStdString() : std::string();
    const std::string text =
        TranslateText(
            "The intermediate results are no longer available (Perhaps the phase calculation has been "
            "finished).") +
        "\r\n" + TranslateText("Do you want to close the project?");
    if (AskYesNo(text, caption)) RemoveProject(project);
  }
  FWatcher->start();
  FInWatcher = false;
}

// --- Settings ------------------------------------------------------------------------------------

void TZirVstMainForm::ShowSettingsDialog() {
  TVistarProjectManager* project = GetActiveProject();
  TColorManager colors;
  if (project && project->ColorManager()) colors.Assign(*project->ColorManager());
  TOpenGLRenderSettings renderSettings;
  if (project && project->RenderSettings()) renderSettings.Assign(project->RenderSettings());
  const auto onApply = [this](TColorManager& AColors, TOpenGLRenderSettings* ARender, bool AJustView) {
    ApplySettings(AColors, ARender, AJustView);
  };
  const bool ok = FSettingsDialogRunner
                      ? FSettingsDialogRunner(this, &renderSettings, colors, project != nullptr, onApply)
                      : TFrmSettingsDialog::Run(this, &renderSettings, colors, project != nullptr, onApply);
  if (!ok) return;
  colors.WriteToRegistry();
  renderSettings.WriteToRegistry();
  if (const TManipulatorSettings* manipulators = ManipulatorSettings()) manipulators->WriteToRegistry();
  ApplyGlobalSettings();
  if (TGlobalSettings* global = GlobalSettings()) global->WriteToRegistry();
}

void TZirVstMainForm::ApplyGlobalSettings() {
  if (!GlobalSettings()) return;
  TGlobalSettings& settings = *GlobalSettings();
  if (!settings.StressForNonporusChanged()) return;
  for (std::int32_t i = 0; i < FProjectManagerList->Count(); ++i) {
    auto* project = dynamic_cast<TVistarProjectManager*>(FProjectManagerList->Items(i));
    if (!project) continue;
    if (TDataModel* model = project->DataModel()) model->SetShowStressForNonPorous(settings.StressForNonporus());
    if (IVistarViewList* list = project->ViewList()) list->ReinitializeViews();
  }
}

void TZirVstMainForm::ApplySettings(const TColorManager& AColors, const TOpenGLRenderSettings* ARenderSettings,
                                    bool AJustView) {
  (void)AJustView;
  for (std::int32_t i = 0; i < FProjectManagerList->Count(); ++i) {
    TProjectManager* project = FProjectManagerList->Items(i);
    if (AColors.IsChanged() && project->ColorManager()) project->ColorManager()->Assign(AColors);
    if (ARenderSettings && project->RenderSettings()) {
      project->RenderSettings()->Assign(ARenderSettings);
      project->RenderSettings()->SetChanged(true);
    }
    for (QMdiSubWindow* window : ViewWindowsOf(project))
      if (QWidget* content = window->widget()) content->update();
  }
  const_cast<TColorManager&>(AColors).SetIsChanged(false);
  ApplyGlobalSettings();
}

void TZirVstMainForm::UpdateCaption() {
  const TMainFormProgramInfo info = FServices.ProgramInfo ? FServices.ProgramInfo() : TMainFormProgramInfo{};
  QString caption = ToQString(info.ApplicationName);
  if (const TVistarProjectManager* project = GetActiveProject())
    caption += " - " + ToQString(project->ProjectName().empty() ? project->ProjectFileName() : project->ProjectName());
  if (FServer && FServer->Active())
    caption +=
        " " + ToQString(Format("SERVER ACTIVE on port %d %s",
                               {FServer->ServerPort(), std::string(FServer->Secured() ? "(SECURED)" : "(UNSECURED)")}));
  setWindowTitle(caption);
}

// --- Creation helpers ----------------------------------------------------------------------------

void TZirVstMainForm::ChooseWorkDirectory() {
  QFileDialog dialog(this, MainFormText("Choose work directory"));
  dialog.setObjectName("WorkDirectoryDialog");
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  if (!FWorkDirectory.empty()) dialog.setDirectory(QString::fromStdString(FWorkDirectory));
  if (RunPrompt([&] { return ExecModal(dialog); }) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string folder = dialog.selectedFiles().front().toStdString();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return;
  FWorkDirectory = folder;
  FCurrentWorkDirectory = folder;
  try {
    TRegistry registry(false);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (registry.OpenKey("\\" + TGlobalGUIDefinitionsRegistry::GetVistarKey(), true))
      registry.WriteString("WorkDir", folder);
  } catch (const std::exception& AError) {
    ShowErrorMessage(AError.what(), TranslateText("Error"));
  }
}

void TZirVstMainForm::OpenLink(TMainFormLink ALink) {
  if (!FServices.LinkAddress) return;
  const std::string address = FServices.LinkAddress(ALink);
  const auto tellNoBrowser = [address] {
    ShowErrorMessage(Format(TranslateText("No web browser could be started for %s. The page needs a web browser "
                                          "and a connection to the internet."),
                            {address}),
                     TranslateText("Error"));
  };
  if (FExternalOpener) {
    if (!FExternalOpener(address)) tellNoBrowser();
    return;
  }
  // The desktop's opener, whose messages stay off the terminal: its exit status says whether a browser took the
  // page (Qt's own opening counts a started opener as a success).
  auto* opener = new QProcess(this);
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  connect(opener, &QProcess::finished, this, [opener, tellNoBrowser](int ACode, QProcess::ExitStatus AStatus) {
    opener->deleteLater();
    if (AStatus != QProcess::NormalExit || ACode != 0) tellNoBrowser();
  });
  connect(opener, &QProcess::errorOccurred, this, [opener, address, tellNoBrowser](QProcess::ProcessError AError) {
    if (AError != QProcess::FailedToStart) return;
    opener->deleteLater();
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(address)))) tellNoBrowser();
  });
  opener->start(QStringLiteral("xdg-open"), {QString::fromStdString(address)});
}

void TZirVstMainForm::ShowUnitsSelector(int AX, int AY) {
  TVistarProjectManager* project = GetActiveProject();
  TDataModel* model = project ? project->DataModel() : nullptr;
  if (!FUnitsSelector || !model || !model->GenInfo()) return;
  TGenInfo* info = model->GenInfo();
  FUnitsSelector->Bind(info->PresentationSystemOfUnits(), info->StorageSystemOfUnits(), [project, model, info] {
    // The views convert from the units they showed to the new ones, which become the saved units.
    if (!model->UnitsChanged()) return;
    if (auto* list = dynamic_cast<TVistarViewList*>(project->ViewList()))
      list->UnitsChanged(info->BackupSystemOfUnits(), info->PresentationSystemOfUnits());
    if (const auto& update = project->OnUpdate()) update(project);
    info->BackupSystemOfUnits()->CopyUnitsFrom(info->PresentationSystemOfUnits());
  });
  FUnitsSelector->PopUp(AX, AY);
}

void TZirVstMainForm::ReadWorkDirectory() {
  std::string directory;
  try {
    TRegistry registry(true);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (registry.OpenKey("\\" + TGlobalGUIDefinitionsRegistry::GetVistarKey(), false))
      directory = registry.ReadString("WorkDir");
  } catch (const std::exception&) {
    // A value that cannot be read: start in the program's own folder.
    directory = TParametersParser::GetParser().ExeName();
  }
  FWorkDirectory = directory;
  FCurrentWorkDirectory = directory;
}

std::string TZirVstMainForm::InputServerName() {
  // A program that starts the viewer for itself can give it a channel of its own.
  if (const QByteArray own = qgetenv("QVX_INPUT_SERVER"); !own.isEmpty()) return own.toStdString();
  return Format("ResultViewer3D-%d-input", {std::int64_t(getuid())});
}

bool TZirVstMainForm::IsInputServerListening() const { return FInputServer && FInputServer->isListening(); }

void TZirVstMainForm::StartInputServer() {
  FInputServer = new QLocalServer(this);
  // Only this user's processes may send requests.
  FInputServer->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = ToQString(InputServerName());
  if (!FInputServer->listen(name)) {
    // A socket file left by a program that ended without removing it is taken
    // over; one that another running viewer still serves is left to it.
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool served = probe.waitForConnected(200);
    probe.abort();
    if (!served) {
      QLocalServer::removeServer(name);
      FInputServer->listen(name);
    }
  }
  connect(FInputServer, &QLocalServer::newConnection, this, [this] { ServeInputConnection(); });
}

void TZirVstMainForm::ServeInputConnection() {
  while (QLocalSocket* socket = FInputServer->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket, answered] {
      if (!*answered) socket->abort();
    });
    auto serve = [this, socket, buffer, answered] {
      if (*answered) return;
      buffer->append(socket->read(kLargestRequest - buffer->size()));
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer->constData());
      const std::span<const std::uint8_t> head(bytes, static_cast<std::size_t>(buffer->size()));
      const std::optional<std::size_t> size = CopyDataMessageSize(head);
      if (!size || head.size() < *size) return;
      *answered = true;
      const std::vector<std::uint8_t> block(bytes + 4, bytes + *size);
      const std::uint32_t code = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                                 (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
      const char reply = static_cast<char>(HandleCopyData(code, block));
      socket->write(&reply, 1);
      socket->flush();
      socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, serve);
    if (socket->bytesAvailable() > 0) serve();
  }
}

// --- Start ---------------------------------------------------------------------------------------

void TZirVstMainForm::DeferredStart() {
  if (FStarted) return;
  FStarted = true;
  // The input program will send its request.
  if (GetAutomationFlag()) return;
  // Hidden toggles on the command line are settings of the run, not what it starts with.
  const TParametersParser& parser = TParametersParser::GetParser();
  bool startParameters = false;
  for (int i = 0; i < parser.SourceParametersCount() && !startParameters; ++i) {
    const std::string& word = parser.SourceParameters(i);
    const std::size_t from = word.find_first_not_of("-/");
    const std::string key =
        from == 0 || from == std::string::npos ? std::string() : word.substr(from, word.find('=') - from);
    startParameters = key.empty() || !IsKnownHiddenSetting(key);
  }
  if (!startParameters) {
    ShowQuickStart();
    return;
  }
  StartFromCommandLine();
}

void TZirVstMainForm::StartFromCommandLine() {
  const TParametersParser& parser = TParametersParser::GetParser();
  if (DetermineProductMode() == TProjectMode::pmBeta && parser.HasKey("run-testsuite")) {
    const std::int32_t failures = FServices.RunRegisteredTestsAsText ? FServices.RunRegisteredTestsAsText() : 0;
    if (FServices.ExitProgram) FServices.ExitProgram(failures);
    else QCoreApplication::exit(failures);
    return;
  }
  const TParameterKeyValue* callTypeKey = parser.GetKeyValue("calltype");
  TCallType callType = CallTypeFromName(callTypeKey ? callTypeKey->Value() : std::string("CurveResults"));
  std::int32_t step = parser.GetParamIntValue("step", -1);
  (void)parser.GetParamValue("memoryname", "");
  bool named = false;
  std::string file;
  if (!parser.ExistingFileNames().empty()) {
    file = parser.ExistingFileNames().front();
    if (callTypeKey) {
      SetAutomationFlag(true);
      named = true;
    } else {
      step = -1;
      named = FOpenController.CanGetProjectFile(file, step, callType);
    }
  }
  if (named) {
    if (FOpenController.CheckStatus(file, step, callType)) OpenSelectedProject(file, step, callType);
  } else if (!(FServer && FServer->Active())) {
    if (const std::optional<TOpenTarget> target = RunOpenDialog())
      OpenSelectedProject(target->FileName, target->Step, target->CallType);
  }
  // The other files named open after it, one after the other, each as the open dialog opens a file; one that
  // is no project is said to be left out (a project that fails says why itself).
  const std::vector<std::string>& files = parser.ExistingFileNames();
  for (std::size_t i = 1; i < files.size(); ++i) {
    std::string other = files[i];
    std::int32_t otherStep = -1;
    TCallType otherCallType = TCallType::cltUndefined;
    if (!FOpenController.CanGetProjectFile(other, otherStep, otherCallType)) {
      ShowErrorMessage(Format(TranslateText("\"%s\" was not opened: it is not a project file."), {other}),
                       TranslateText("Error"));
      continue;
    }
    if (FOpenController.CheckStatus(other, otherStep, otherCallType))
      OpenSelectedProject(other, otherStep, otherCallType);
  }
}

void TZirVstMainForm::ShowQuickStart() {
  if (FInQuickStart || FIsFormClosing || !FServices.ShowQuickStart) return;
  if (FServer && FServer->Active()) return;
  const TMainFormProgramInfo info = FServices.ProgramInfo ? FServices.ProgramInfo() : TMainFormProgramInfo{};
  TQuickStartFormConfig config;
  config.ApplicationName = info.ApplicationName;
  config.Notice = Format("\u00A9 %d-%d %s", {info.FirstYear, info.LastYear, info.Maker});
  config.ShowNew = false;
  config.CloseOnEscape = true;
  config.TerminateOnClose = false;
  config.ShowDocuvault = false;
  if (FRecentFiles)
    for (const std::string& entry : FRecentFiles->Entries()) {
      if (!RecentEntryPasses(FProductType, entry)) continue;
      config.RecentEntries.push_back(entry);
      if (config.RecentEntries.size() == 4) break;
    }
  QWidget* news = NewsFeedForm();
  FInQuickStart = true;
  try {
    FServices.ShowQuickStart(this, config, news);
  } catch (...) {
    FInQuickStart = false;
    throw;
  }
  FInQuickStart = false;
  switch (config.SelectedMode) {
    case TQuickStartMode::qsmOpen: OpenProjectCommand(); break;
    case TQuickStartMode::qsmOpenRecent: OpenRecentFile(config.SelectedRecentEntry); break;
    case TQuickStartMode::qsmDragDropFiles: OpenFiles(config.DroppedFiles); break;
    default:
      // Nothing to do, also for the modes this program does not offer.
      break;
  }
}

QWidget* TZirVstMainForm::NewsFeedForm() {
  if (FNewsFeedForm || !FServices.CreateNewsFeedForm) return FNewsFeedForm;
  const std::int32_t productType = FServices.ProductType ? FServices.ProductType() : 2;
  std::string product;
  if (productType == 1 || productType == 4) product = "2DX";
  else if (productType == 2 || productType == 5) product = "3D";
  else throw Exception(Format("Unexpected product type: %d", {productType}));
  FNewsFeedForm = FServices.CreateNewsFeedForm(this, product);
  return FNewsFeedForm;
}

// --- Opening -------------------------------------------------------------------------------------

std::optional<TOpenTarget> TZirVstMainForm::RunOpenDialog() {
  for (;;) {
    TFileRequester requester;
    requester.SetListviewerIsVisible(true);
    if (FProductType == ptUnsupported || FProductType == pt2DX)
      requester.AddFileReader(std::make_unique<T2DXFileReader>());
    if (FProductType == ptUnsupported || FProductType == pt3D)
      requester.AddFileReader(std::make_unique<TQ3DFileReader>());
    SetProjectOpenDialogStartFolder(FCurrentWorkDirectory);
    if (!requester.Execute()) break;
    // A project package is unpacked first; the step or phase chosen in the
    // dialog's phase list goes with the file.
    std::string file = requester.Filename();
    if (FOpenController.UnpackPackage) FOpenController.UnpackPackage(file);
    const std::string chosen = requester.Step().empty() ? file : file + "|" + requester.Step();
    TOpenTarget target{chosen, -1, TCallType::cltUndefined};
    if (!FOpenController.CanGetProjectFile(target.FileName, target.Step, target.CallType)) break;
    if (FOpenController.CheckStatus(target.FileName, target.Step, target.CallType)) return target;
  }
  if (QMdiSubWindow* view = CurrentViewWindow())
    if (view->widget()) view->widget()->setFocus();
  return std::nullopt;
}

void TZirVstMainForm::OpenProjectCommand() {
  if (const std::optional<TOpenTarget> target = RunOpenDialog())
    OpenSelectedProject(target->FileName, target->Step, target->CallType);
}

void TZirVstMainForm::OpenFiles(const std::vector<std::string>& AFileNames) {
  for (const std::string& name : AFileNames) {
    if (name.empty()) continue;
    if (const std::optional<TOpenTarget> target = FOpenController.ResolveProjectFile(name))
      OpenSelectedProject(target->FileName, target->Step, target->CallType);
  }
}

void TZirVstMainForm::OpenRecentFile(const std::string& AEntry) {
  if (const std::optional<TOpenTarget> target = FOpenController.ResolveRecentEntry(AEntry))
    OpenSelectedProject(target->FileName, target->Step, target->CallType);
}

bool TZirVstMainForm::OpenSelectedProject(const std::string& AFileName, std::int32_t AStep, TCallType ACallType) {
  if (!TOpenProjectController::AcceptOpenCallType(ACallType)) {
    SetAutomationFlag(false);
    return false;
  }
  const TOpenMode openMode = GetAutomationFlag() ? TOpenMode::smAutomation : TOpenMode::smStandalone;
  bool created = false;
  try {
    created = CreateProjectManager(AFileName, AStep, ACallType, openMode);
  } catch (const std::exception& error) {
    ShowErrorMessage(error.what(), TranslateText("Error"));
  }
  SetAutomationFlag(false);
  // Nothing opened and nothing to show: the start page returns (the refresh decides).
  if (!created) OnUpdateMainForm();
  return created;
}

std::unique_ptr<TVistarProjectManager> TZirVstMainForm::MakeAndLoadProject(TObject* AOwner,
                                                                           const std::string& AUserName,
                                                                           const TOpenTarget& ATarget,
                                                                           TOpenMode AOpenMode) {
  const auto make = [&](TCallType ACallType) {
    auto project = std::make_unique<TVistarProjectManager>(AOwner, AUserName, ATarget.FileName, ACallType, AOpenMode,
                                                           TNodeSelectionMode::nsmNone);
    project->SetInputLink({});
    return project;
  };
  // What the first try tells is kept back: when the project opens on another step, one box says so and why.
  const std::shared_ptr<IPromptService> shown = GetPromptService();
  const auto held = std::make_shared<zir_vst_main_form::THeldMessages>(shown);
  SetPromptService(held);
  TReadableStepOpen opened;
  try {
    // A project that fails to load has its problems held above. When it was a step of results that could not be
    // read, the project opens on the nearest step that can be (the same road as every other open).
    opened = OpenAtReadableStep(make, ATarget.CallType, ATarget.Step);
  } catch (...) {
    SetPromptService(shown);
    held->Show();
    throw;
  }
  SetPromptService(shown);
  if (opened.Project && opened.FailedStep >= 0) {
    ShowInfoMessage(opened.FallbackText() + (opened.Problems.empty() ? std::string() : "\n" + opened.Problems),
                    TranslateText("Data model status"));
    return std::move(opened.Project);
  }
  held->Show();
  return std::move(opened.Project);
}

bool TZirVstMainForm::ShowOpenProject(const std::string& AFileName, TCallType ACallType) {
  // The projects released since are forgotten.
  std::erase_if(FOpenedFiles,
                [this](const TOpenedFile& AFile) { return FProjectManagerList->IndexOf(AFile.Project) < 0; });
  // A project file named alone (as on the command line or from a file manager) opens as calculation results.
  const std::string asked = SameFileKey(AFileName);
  for (const TOpenedFile& file : FOpenedFiles) {
    if (file.Key != asked || file.CallType != MenuCallType(ACallType)) continue;
    const std::vector<QMdiSubWindow*> windows = ViewWindowsOf(file.Project);
    if (windows.empty()) continue;
    FMdiArea->setActiveSubWindow(windows.back());
    ShowInfoMessage(Format(TranslateText("The project \"%s\" is open already: its window is shown."),
                           {file.Project->ProjectName()}),
                    TranslateText("Information"));
    return true;
  }
  return false;
}

std::string TZirVstMainForm::SameFileKey(const std::string& AFileName) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(AFileName, error);
  return error ? AFileName : canonical.string();
}

bool TZirVstMainForm::CreateProjectManager(const std::string& AFileName, std::int32_t AStep, TCallType ACallType,
                                           TOpenMode AOpenMode) {
  // The user opening a project that is open already gets its window, not a second project of the same name.
  // (The input program's requests open what it asks: it may have calculated the project anew.)
  if (AOpenMode == TOpenMode::smStandalone && ShowOpenProject(AFileName, ACallType)) return true;
  std::unique_ptr<TVistarProjectManager> project =
      FProjectMaker(FOwner.get(), FUserName, TOpenTarget{AFileName, AStep, ACallType}, AOpenMode);
  if (!project) return false;
  project->SetOnUpdateMRUFileList([this](TProjectManager* ASender) {
    if (FRecentFiles && ASender && !ASender->FileListText().empty()) FRecentFiles->Add(ASender->FileListText());
  });
  project->SetOnUpdate([this](TProjectManager*) { QueueRefresh(); });
  project->SetOnActiveFormChanged([this](TObject*) { OnActiveFormChanged(); });
  project->SetOnUpdateStepsComboBox([this](TObject*) { OnUpdateStepsComboBox(); });
  project->SetOnUpdatePlotTypeComboBox([this](TObject*) { OnUpdatePlotTypeComboBox(); });
  TVistarProjectManager* opened = project.get();
  if (const std::shared_ptr<IVistarViewFactory> factory = GetVistarViewFactory()) factory->AddModelView(*opened);
  AddProject(std::move(project));
  // A new project may have the address of one released before.
  std::erase_if(FOpenedFiles, [opened](const TOpenedFile& AFile) { return AFile.Project == opened; });
  FOpenedFiles.push_back({opened, SameFileKey(AFileName), MenuCallType(ACallType)});
  // The refresh that followed removes a project that got no view: it is gone then.
  if (FProjectManagerList->IndexOf(opened) < 0) return true;
  std::string home = opened->HomeProjectDirectoryName();
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  std::string parent = std::filesystem::path(home).parent_path().string();
  if (!parent.empty() && parent.back() != '/') parent += '/';
  if (!parent.empty()) FCurrentWorkDirectory = parent;
  FExitWhenEmpty = false;
  opened->LoadStoredViews();
  // The view became the active window before its project was in the list: the form follows the project now,
  // its menus, tools and shortcuts as on any later activation of the view.
  OnActiveFormChanged();
  UpdateCaption();
  show();
  return true;
}

std::uint8_t TZirVstMainForm::HandleCopyData(std::uint32_t ACode, const std::vector<std::uint8_t>& ABlock) {
  return FOpenController.AnswerCopyDataRequest(ACode, ABlock, [this](const TOpenTarget& ATarget) {
    if (QWidget* dialog = ActiveProjectOpenDialog()) dialog->close();
    for (QWidget* quickStart : findChildren<QWidget*>("frmQuickStart")) quickStart->close();
    const bool created =
        CreateProjectManager(ATarget.FileName, ATarget.Step, ATarget.CallType, TOpenMode::smAutomation);
    // This was the open the flag waited for.
    SetAutomationFlag(false);
    if (!created) return false;
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    return true;
  });
}

// --- Projects and views --------------------------------------------------------------------------

void TZirVstMainForm::AddProject(std::unique_ptr<TVistarProjectManager> AProject) {
  FProjectManagerList->Add(std::move(AProject));
}

QMdiSubWindow* TZirVstMainForm::CurrentViewWindow() const {
  if (!FMdiArea) return nullptr;
  QMdiSubWindow* current = FMdiArea->currentSubWindow();
  if (!current) {
    const QList<QMdiSubWindow*> history = FMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (!history.isEmpty()) current = history.last();
  }
  return current;
}

TVistarProjectManager* TZirVstMainForm::GetActiveProject() const {
  if (!FMdiArea) return nullptr;
  QMdiSubWindow* current = CurrentViewWindow();
  if (!current) return nullptr;
  for (const TViewWindow& view : FViewWindows)
    if (view.Window == current) return view.Project;
  return nullptr;
}

// The keys of a view window's own menu (Qt gives its "Close" Ctrl+W and Ctrl+F4) belong to the form's and the
// view's menus ("Close window", "Shrink"): a key bound twice runs neither.
void TZirVstMainForm::DropSystemMenuShortcuts(QMdiSubWindow& AWindow) {
  if (QMenu* menu = AWindow.systemMenu())
    for (QAction* action : menu->actions()) action->setShortcuts({});
}

QMdiSubWindow* TZirVstMainForm::AddViewWindow(TVistarProjectManager& AProject, QWidget* AContent,
                                              const std::string& ACaption) {
  QMdiSubWindow* window = FMdiArea->addSubWindow(AContent);
  DropSystemMenuShortcuts(*window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(ToQString(ACaption));
  KeepViewWindow(AProject, window);
  window->showMaximized();
  FMdiArea->setActiveSubWindow(window);
  return window;
}

void TZirVstMainForm::KeepViewWindow(TVistarProjectManager& AProject, QMdiSubWindow* AWindow) {
  FViewWindows.push_back({&AProject, AWindow, AWindow});
  // A window the user closed (its entry still here, now empty) is followed by
  // a refresh; one closed through CloseView has had its refresh.
  connect(AWindow, &QObject::destroyed, this, [this, AWindow] {
    const auto gone = std::find_if(FViewWindows.begin(), FViewWindows.end(),
                                   [&](const TViewWindow& AView) { return AView.Address == AWindow; });
    if (gone == FViewWindows.end()) return;
    FViewWindows.erase(gone);
    QueueRefresh();
  });
  // The project manager's line of the window follows its caption (another plot, another step).
  connect(AWindow, &QWidget::windowTitleChanged, this, [this, AWindow] {
    if (FProjectManagerDialog) FProjectManagerDialog->WindowCaptionChanged(AWindow);
  });
}

QMdiSubWindow* TZirVstMainForm::ShowViewWindow(TVistarProjectManager& AProject, TFrmMDIViewBase& AWindow) {
  QMdiSubWindow* window = AWindow.PlaceInMdiArea(*FMdiArea);
  DropSystemMenuShortcuts(*window);
  KeepViewWindow(AProject, window);
  AWindow.DetermineCaption();
  window->showMaximized();
  FMdiArea->setActiveSubWindow(window);
  AWindow.setFocus();
  // The area made it the active window before it was kept as the project's, when the form's tools found no
  // active project: they follow it now (a dialog's closing does so again on the Tools menu's road, a text
  // command has no such moment).
  OnActiveFormChanged();
  return window;
}

void TZirVstMainForm::ReleaseViewWindow(QMdiSubWindow* AWindow) {
  if (!AWindow) return;
  // A view window of a project's view list leaves through the list, which frees it.
  if (auto* view = dynamic_cast<TFrmMDIViewBase*>(AWindow->widget()))
    if (TVistarViewList* list = view->OwnerList()) {
      list->RemoveView(view);
      return;
    }
  AWindow->hide();
  if (QMdiArea* area = AWindow->mdiArea()) area->removeSubWindow(AWindow);
  DeleteAfterModalLoops(AWindow, true);
}

std::vector<QMdiSubWindow*> TZirVstMainForm::ViewWindowsOf(const TProjectManager* AProject) const {
  std::vector<QMdiSubWindow*> windows;
  // A window that has left the MDI area is on its way out.
  for (const TViewWindow& view : FViewWindows)
    if (view.Project == AProject && view.Window && view.Window->mdiArea()) windows.push_back(view.Window);
  return windows;
}

void TZirVstMainForm::ForgetClosedWindows() {
  FViewWindows.erase(std::remove_if(FViewWindows.begin(), FViewWindows.end(),
                                    [](const TViewWindow& AView) { return AView.Window.isNull(); }),
                     FViewWindows.end());
}

void TZirVstMainForm::CloseView(QMdiSubWindow* AView) {
  if (!AView) return;
  QPointer<QMdiSubWindow> view(AView);
  AView->close();
  // Refused (a dialog of the window would not close, a print of it runs): the window stays as it was.
  if (view && view->mdiArea() && view->isVisible()) return;
  FViewWindows.erase(std::remove_if(FViewWindows.begin(), FViewWindows.end(),
                                    [&](const TViewWindow& AEntry) { return AEntry.Window == AView; }),
                     FViewWindows.end());
  OnUpdateMainForm();
}

void TZirVstMainForm::DelayedCloseView(QMdiSubWindow* AView) {
  QPointer<QMdiSubWindow> view(AView);
  QTimer::singleShot(0, this, [this, view] {
    if (view) CloseView(view);
  });
}

void TZirVstMainForm::MinimizeAll() {
  for (QMdiSubWindow* window : FMdiArea->subWindowList()) window->showMinimized();
}

void TZirVstMainForm::QueueRefresh() {
  if (FRefreshQueued) return;
  FRefreshQueued = true;
  QTimer::singleShot(0, this, [this] {
    FRefreshQueued = false;
    OnUpdateMainForm();
  });
}

void TZirVstMainForm::OnUpdateMainForm() {
  if (!FProjectManagerList) return;
  ForgetClosedWindows();
  // Projects whose last view went are removed, the last first.
  for (std::int32_t i = FProjectManagerList->Count() - 1; i >= 0; --i) {
    TProjectManager* project = FProjectManagerList->Items(i);
    if (ViewWindowsOf(project).empty()) ReleaseProject(project);
  }
  if (!FDestroying) ShowCurrentViewAsTab();
  FActiveProject = GetActiveProject();
  // The dialog's tree after the removals, so that it never holds a freed project.
  if (FProjectManagerDialog) FProjectManagerDialog->OnUpdate();
  UpdateMenuState();
  UpdateCaption();
  const bool anyVisible = !FViewWindows.empty() || (FProjectManagerDialog && FProjectManagerDialog->isVisible());
  if (FStarted && !FIsFormClosing && !FExitWhenEmpty && !anyVisible && !FInQuickStart && !FQuickStartQueued) {
    FQuickStartQueued = true;
    QTimer::singleShot(0, this, [this] {
      FQuickStartQueued = false;
      if (FViewWindows.empty()) ShowQuickStartWhenReleased();
    });
  }
}

bool TZirVstMainForm::CloseModalDialogsOfProject(const TProjectManager* AProject) {
  bool closed = true;
  for (const TViewWindow& view : FViewWindows)
    if (view.Window && (!AProject || view.Project == AProject)) closed = CloseModalDialogsOf(*view.Window) && closed;
  return closed;
}

void TZirVstMainForm::CloseActiveProject(bool AExitWhenEmpty) {
  TVistarProjectManager* project = GetActiveProject();
  // A dialog of the project that will not close keeps it open.
  if (project && !CloseModalDialogsOfProject(project)) return;
  // Closing on the way out: no quick start until a project is opened again.
  FExitWhenEmpty = AExitWhenEmpty;
  if (project) ReleaseProject(project);
  FActiveProject = GetActiveProject();
  if (FProjectManagerDialog) FProjectManagerDialog->OnUpdate();
  UpdateMenuState();
  UpdateCaption();
  if (!AExitWhenEmpty && FViewWindows.empty()) ShowQuickStartWhenReleased();
}

bool TZirVstMainForm::CloseAllProjects() {
  // A dialog of a project that will not close keeps them all open.
  if (!CloseModalDialogsOfProject(nullptr)) return false;
  while (FProjectManagerList->Count() > 0) ReleaseProject(FProjectManagerList->Items(FProjectManagerList->Count() - 1));
  // A window of no listed project.
  std::vector<TViewWindow> views = std::move(FViewWindows);
  FViewWindows.clear();
  for (TViewWindow& view : views) ReleaseViewWindow(view.Window.data());
  if (FProjectManagerDialog) {
    FProjectManagerDialog->OnUpdate();
    FProjectManagerDialog->hide();
  }
  FActiveProject = nullptr;
  UpdateMenuState();
  UpdateCaption();
  return true;
}

void TZirVstMainForm::ShowProjectManagerDialog() {
  FProjectManagerDialog->OnUpdate();
  FProjectManagerDialog->show();
  FProjectManagerDialog->raise();
}

// --- Events --------------------------------------------------------------------------------------

void TZirVstMainForm::closeEvent(QCloseEvent* AEvent) {
  // A modal dialog runs an event loop of its own over the projects' objects, and its caller goes on using them
  // once it has returned: the window closes only after every such loop has. Its dialogs are closed first (as
  // their Escape key would) and the window tries again once their loops are on their way out; a dialog that
  // will not close (a box that must be answered, work that must end first) refuses the close.
  if (!CloseEveryModalDialog()) {
    AEvent->ignore();
    return;
  }
  if (!TModalLoopMark().Returned()) {
    AEvent->ignore();
    QTimer::singleShot(50, this, [this] { close(); });
    return;
  }
  FIsFormClosing = true;
  CloseAllProjects();
  AEvent->accept();
}

void TZirVstMainForm::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  if (!FFirstShow) return;
  FFirstShow = false;
  if (FServices.ShowSavedBlockingIntrusiveMessages) FServices.ShowSavedBlockingIntrusiveMessages();
}

void TZirVstMainForm::dragEnterEvent(QDragEnterEvent* AEvent) {
  if (AEvent->mimeData()->hasUrls()) AEvent->acceptProposedAction();
}

void TZirVstMainForm::dropEvent(QDropEvent* AEvent) {
  std::vector<std::string> names;
  for (const QUrl& url : AEvent->mimeData()->urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) names.push_back(url.toLocalFile().toStdString());
  AEvent->acceptProposedAction();
  OpenFiles(names);
}

}  // namespace qvx
