#include "ui/views/qt/ZirVstMainForm.h"

#include <unistd.h>

#include <QAction>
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
#include <QMimeData>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <filesystem>

#include "runtime/Format.h"
#include "core/MessageBoxes.h"
#include "core/ParametersParser.h"
#include "core/Translate.h"
#include "core/VersionInfo.h"
#include "platform/os/Registry.h"
#include "loaders/resultfiles/CompatibilityChecker.h"
#include "project/manager/FileRequester.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "ui/views/qt/CallTypeDialog.h"
#include "ui/views/qt/ProjectManagerDialog.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui/views/qt/QtProjectOpenDialog.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/VistarImageResources.h"

namespace qvx {

namespace zir_vst_main_form {

// The largest request: code, step, length and a name of 255 bytes.
constexpr qint64 kLargestRequest = 4 + 4 + 1 + 255;
// A client that sends less than it announced is dropped after this long.
constexpr int kRequestTimeoutMs = 5000;

QString ToQString(const std::string& AText) { return QString::fromStdString(AText); }
QString MainFormText(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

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
  setCentralWidget(FMdiArea);
  connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* AWindow) {
    MergeViewMenus(AWindow);
    FActiveProject = GetActiveProject();
    UpdateMenuState();
    UpdateCaption();
  });
  BuildMenus();
  // The manipulators' cursors, once the menus and tool bars have their images; the view windows' questions.
  GetVistarImageResources().BuildManipulatorCursors();
  MDIViewServices().IsPrintJobRunning = FServices.IsPrintJobRunning;
  MDIViewServices().DescribeDatabaseLocation = FServices.DescribeDatabaseLocation;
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
  FProjectManagerDialog = new TFrmVistarProjectManagerDialog(this, FProjectManagerList.get());
  FProjectManagerDialog->SetOnShowWindow([this](QMdiSubWindow* AWindow) {
    if (AWindow) FMdiArea->setActiveSubWindow(AWindow);
  });
  FProjectManagerDialog->SetOnCloseWindow([this](QMdiSubWindow* AWindow) { CloseView(AWindow); });
  FProjectManagerDialog->SetOnCloseProject([this](TProjectManager* AProject) {
    for (QMdiSubWindow* window : ViewWindowsOf(AProject)) {
      if (auto* view = dynamic_cast<TFrmMDIViewBase*>(window->widget()); view && view->OwnerList()) continue;
      window->deleteLater();
    }
    FViewWindows.erase(std::remove_if(FViewWindows.begin(), FViewWindows.end(),
                                      [&](const TViewWindow& AView) { return AView.Project == AProject; }),
                       FViewWindows.end());
    FProjectManagerList->Remove(AProject);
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
  // 9. The deferred start, once the event loop runs.
  QTimer::singleShot(0, this, [this] { DeferredStart(); });
}

TZirVstMainForm::~TZirVstMainForm() {
  MDIViewServices() = {};
  SaveFormPlacement(this, "");
  FServer.reset();
  delete FProjectManagerDialog;
  FProjectManagerDialog = nullptr;
  // The view windows go before the projects they show.
  std::vector<TViewWindow> views = std::move(FViewWindows);
  FViewWindows.clear();
  for (TViewWindow& view : views) ReleaseViewWindow(view.Window.data());
  std::unique_ptr<TProjectManagerList> list = std::move(FProjectManagerList);
  list.reset();
  // The windows the view lists let go of are freed now, not by an event loop that may not run again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- Menus ---------------------------------------------------------------------------------------

void TZirVstMainForm::BuildMenus() {
  QMenu* file = menuBar()->addMenu(MainFormText("&File"));
  QAction* open = file->addAction(QIcon::fromTheme("document-open"), MainFormText("&Open project..."));
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, [this] { OpenProjectCommand(); });
  FRecentMenu = file->addMenu(QIcon::fromTheme("document-open-recent"), MainFormText("&Reopen"));
  connect(FRecentMenu, &QMenu::aboutToShow, this, [this] {
    FRecentMenu->clear();
    if (FRecentFiles)
      for (const std::string& entry : FRecentFiles->Entries()) {
        if (!RecentEntryPasses(FProductType, entry)) continue;
        QAction* item = FRecentMenu->addAction(ToQString(entry));
        connect(item, &QAction::triggered, this, [this, entry] { OpenRecentFile(entry); });
      }
    if (FRecentMenu->isEmpty()) FRecentMenu->addAction(MainFormText("(none)"))->setEnabled(false);
  });
  file->addSeparator();
  FCloseProjectAction = file->addAction(QIcon::fromTheme("document-close"), MainFormText("&Close project"));
  connect(FCloseProjectAction, &QAction::triggered, this, [this] { CloseActiveProject(false); });
  FCloseAllAction = file->addAction(MainFormText("Close a&ll projects"));
  connect(FCloseAllAction, &QAction::triggered, this, [this] {
    CloseAllProjects();
    ShowQuickStart();
  });
  file->addSeparator();
  QAction* exit = file->addAction(QIcon::fromTheme("application-exit"), MainFormText("E&xit"));
  exit->setShortcut(QKeySequence::Quit);
  connect(exit, &QAction::triggered, this, [this] { close(); });

  FFirstMainMenuAfterFile = nullptr;
  if (FServices.ShowRemoteScripting) {
    QMenu* options = menuBar()->addMenu(MainFormText("&Options"));
    FFirstMainMenuAfterFile = options->menuAction();
    QAction* scripting = options->addAction(QIcon::fromTheme("network-server"), MainFormText("Remote &scripting..."));
    connect(scripting, &QAction::triggered, this, [this] {
      FServices.ShowRemoteScripting(this, FServer.get());
      UpdateCaption();
    });
  }

  QMenu* window = menuBar()->addMenu(MainFormText("&Window"));
  if (!FFirstMainMenuAfterFile) FFirstMainMenuAfterFile = window->menuAction();
  QAction* manager = window->addAction(QIcon::fromTheme("view-list-tree"), MainFormText("Project &manager..."));
  connect(manager, &QAction::triggered, this, [this] { ShowProjectManagerDialog(); });
  window->addSeparator();
  FCloseWindowAction = window->addAction(QIcon::fromTheme("window-close"), MainFormText("&Close window"));
  connect(FCloseWindowAction, &QAction::triggered, this, [this] { CloseView(CurrentViewWindow()); });
  QAction* minimise = window->addAction(MainFormText("&Minimize all"));
  connect(minimise, &QAction::triggered, this, [this] { MinimizeAll(); });

  QMenu* help = menuBar()->addMenu(MainFormText("&Help"));
  QAction* about = help->addAction(QIcon::fromTheme("help-about"), MainFormText("&About..."));
  about->setEnabled(static_cast<bool>(FServices.ShowAbout));
  connect(about, &QAction::triggered, this, [this] {
    if (FServices.ShowAbout) FServices.ShowAbout(this);
  });
  QAction* disclaimer = help->addAction(MainFormText("&Disclaimer..."));
  disclaimer->setEnabled(static_cast<bool>(FServices.ShowDisclaimer));
  connect(disclaimer, &QAction::triggered, this, [this] {
    if (FServices.ShowDisclaimer) FServices.ShowDisclaimer(this);
  });

  QToolBar* tools = addToolBar(MainFormText("Project"));
  tools->setObjectName("ProjectToolBar");
  tools->setMovable(false);
  tools->addAction(open);
  tools->addAction(manager);
  tools->addAction(FCloseProjectAction);
}

void TZirVstMainForm::MergeViewMenus(QMdiSubWindow* AWindow) {
  // A view's menus stand between "&File" and the main form's own: its "&View" first, then the others.
  for (const QPointer<QMenu>& menu : FMergedViewMenus)
    if (menu) menuBar()->removeAction(menu->menuAction());
  FMergedViewMenus.clear();
  auto* view = AWindow ? dynamic_cast<TFrmMDIViewBase*>(AWindow->widget()) : nullptr;
  if (!view || !FFirstMainMenuAfterFile) return;
  for (QMenu* menu : view->ViewMenus()) {
    menuBar()->insertMenu(FFirstMainMenuAfterFile, menu);
    FMergedViewMenus.emplace_back(menu);
  }
}

void TZirVstMainForm::UpdateMenuState() {
  if (!FCloseProjectAction) return;
  const bool hasProjects = FProjectManagerList && FProjectManagerList->Count() > 0;
  FCloseProjectAction->setEnabled(GetActiveProject() != nullptr);
  FCloseAllAction->setEnabled(hasProjects);
  FCloseWindowAction->setEnabled(!FViewWindows.empty());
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
  if (TParametersParser::GetParser().SourceParametersCount() == 0) {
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
    // The step or phase chosen in the dialog's phase list goes with the file.
    const std::string chosen =
        requester.Step().empty() ? requester.Filename() : requester.Filename() + "|" + requester.Step();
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
  return created;
}

std::unique_ptr<TVistarProjectManager> TZirVstMainForm::MakeAndLoadProject(TObject* AOwner,
                                                                           const std::string& AUserName,
                                                                           const TOpenTarget& ATarget,
                                                                           TOpenMode AOpenMode) {
  auto project = std::make_unique<TVistarProjectManager>(AOwner, AUserName, ATarget.FileName, ATarget.CallType,
                                                         AOpenMode, TNodeSelectionMode::nsmNone);
  project->SetInputLink({});
  // A project that fails to load is freed here; it has shown its own problems.
  if (!project->InitializeProject(ATarget.Step)) return nullptr;
  return project;
}

bool TZirVstMainForm::CreateProjectManager(const std::string& AFileName, std::int32_t AStep, TCallType ACallType,
                                           TOpenMode AOpenMode) {
  std::unique_ptr<TVistarProjectManager> project =
      FProjectMaker(FOwner.get(), FUserName, TOpenTarget{AFileName, AStep, ACallType}, AOpenMode);
  if (!project) return false;
  project->SetOnUpdateMRUFileList([this](TProjectManager* ASender) {
    if (FRecentFiles && ASender && !ASender->FileListText().empty()) FRecentFiles->Add(ASender->FileListText());
  });
  project->SetOnUpdate([this](TProjectManager*) { QueueRefresh(); });
  project->SetOnActiveFormChanged([this](TObject*) {
    FActiveProject = GetActiveProject();
    UpdateMenuState();
  });
  TVistarProjectManager* opened = project.get();
  if (const std::shared_ptr<IVistarViewFactory> factory = GetVistarViewFactory()) factory->AddModelView(*opened);
  AddProject(std::move(project));
  // The refresh that followed removes a project that got no view: it is gone then.
  if (FProjectManagerList->IndexOf(opened) < 0) return true;
  std::string home = opened->HomeProjectDirectoryName();
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  std::string parent = std::filesystem::path(home).parent_path().string();
  if (!parent.empty() && parent.back() != '/') parent += '/';
  if (!parent.empty()) FCurrentWorkDirectory = parent;
  FExitWhenEmpty = false;
  opened->LoadStoredViews();
  UpdateMenuState();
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

QMdiSubWindow* TZirVstMainForm::AddViewWindow(TVistarProjectManager& AProject, QWidget* AContent,
                                              const std::string& ACaption) {
  QMdiSubWindow* window = FMdiArea->addSubWindow(AContent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(ToQString(ACaption));
  FViewWindows.push_back({&AProject, window, window});
  // A window the user closed (its entry still here, now empty) is followed by
  // a refresh; one closed through CloseView has had its refresh.
  connect(window, &QObject::destroyed, this, [this, window] {
    const auto closed = std::find_if(FViewWindows.begin(), FViewWindows.end(),
                                     [&](const TViewWindow& AView) { return AView.Address == window; });
    if (closed == FViewWindows.end()) return;
    FViewWindows.erase(closed);
    QueueRefresh();
  });
  window->showMaximized();
  FMdiArea->setActiveSubWindow(window);
  return window;
}

QMdiSubWindow* TZirVstMainForm::ShowViewWindow(TVistarProjectManager& AProject, TFrmMDIViewBase& AWindow) {
  QMdiSubWindow* window = AWindow.PlaceInMdiArea(*FMdiArea);
  FViewWindows.push_back({&AProject, window, window});
  connect(window, &QObject::destroyed, this, [this, window] {
    const auto gone = std::find_if(FViewWindows.begin(), FViewWindows.end(),
                                   [&](const TViewWindow& AView) { return AView.Address == window; });
    if (gone == FViewWindows.end()) return;
    FViewWindows.erase(gone);
    QueueRefresh();
  });
  AWindow.DetermineCaption();
  window->showMaximized();
  FMdiArea->setActiveSubWindow(window);
  AWindow.setFocus();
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
  delete AWindow;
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
  FViewWindows.erase(std::remove_if(FViewWindows.begin(), FViewWindows.end(),
                                    [&](const TViewWindow& AEntry) { return AEntry.Window == AView; }),
                     FViewWindows.end());
  AView->close();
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
    if (ViewWindowsOf(project).empty()) FProjectManagerList->Remove(project);
  }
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
      if (FViewWindows.empty()) ShowQuickStart();
    });
  }
}

void TZirVstMainForm::CloseActiveProject(bool AExitWhenEmpty) {
  // Closing on the way out: no quick start until a project is opened again.
  FExitWhenEmpty = AExitWhenEmpty;
  TVistarProjectManager* project = GetActiveProject();
  if (project) {
    std::vector<QMdiSubWindow*> windows = ViewWindowsOf(project);
    FViewWindows.erase(std::remove_if(FViewWindows.begin(), FViewWindows.end(),
                                      [&](const TViewWindow& AView) { return AView.Project == project; }),
                       FViewWindows.end());
    for (QMdiSubWindow* window : windows) ReleaseViewWindow(window);
    FProjectManagerList->Remove(project);
  }
  FActiveProject = GetActiveProject();
  if (FProjectManagerDialog) FProjectManagerDialog->OnUpdate();
  UpdateMenuState();
  UpdateCaption();
  if (!AExitWhenEmpty && FViewWindows.empty()) ShowQuickStart();
}

void TZirVstMainForm::CloseAllProjects() {
  std::vector<TViewWindow> views = std::move(FViewWindows);
  FViewWindows.clear();
  for (TViewWindow& view : views) ReleaseViewWindow(view.Window.data());
  FProjectManagerList->Clear();
  if (FProjectManagerDialog) {
    FProjectManagerDialog->OnUpdate();
    FProjectManagerDialog->hide();
  }
  FActiveProject = nullptr;
  UpdateMenuState();
  UpdateCaption();
}

void TZirVstMainForm::ShowProjectManagerDialog() {
  FProjectManagerDialog->OnUpdate();
  FProjectManagerDialog->show();
  FProjectManagerDialog->raise();
}

// --- Events --------------------------------------------------------------------------------------

void TZirVstMainForm::closeEvent(QCloseEvent* AEvent) {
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
