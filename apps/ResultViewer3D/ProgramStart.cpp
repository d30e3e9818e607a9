#include "apps/ResultViewer3D/ProgramStart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "apps/ResultViewer3D/StartPage.h"
#include "apps/ResultViewer3D/UiScript.h"
#include "apps/ResultViewer3D/WindowLog.h"
#include "apps/units/Units.h"
#include "core/HiddenSettings.h"
#include "features/export/qt/FrmParaViewExport.h"
#include "features/forces/qt/ForcesQtInit.h"
#include "features/reports/ReportCatalogue.h"
#include "features/reports/ReportConsistency.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/reports/qt/QvxMenuStyle.h"
#include "features/forces/qt/FrmEditRadii.h"
#include "features/forces/qt/FrmVisualizationStructuralForces.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/tables/qt/FrmResultTable.h"
#include "materials/views/qt/MaterialViewsQt.h"
#include "materials/views/qt/QtDisplayUnitsSelector.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObservableObject.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Prompts.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "selftest/RuntimeChecks.h"
#include "selftest/SelfTestFramework.h"
#include "selftest/TestCoverage.h"
#include "ui/shell/LinkService.h"
#include "selftest/qt/FrmSelfTestRunner.h"
#include "platform/os/ProcessInfo.h"
#include "scripting/AppServer.h"
#include "scripting/ScriptingSettings.h"
#include "scripting/ServerEncryption.h"
#include "scripting/UiDispatcher.h"
#include "scripting/ViewerAdapters.h"
#include "ui/commandline/qt/MainFormTabStrip.h"
#include "ui/commandline/qt/QtUiDispatcher.h"
#include "ui/commandline/qt/RemoteScriptingDialog.h"
#include "ui/shell/AppStartHandler.h"
#include "ui/shell/CommonImages.h"
#include "ui/shell/ShellBuildSettings.h"
#include "ui/shell/qt/MainFormRecentFiles.h"
#include "ui/shell/StartSequence.h"
#include "ui/shell/qt/BlockingIntrusiveMessage.h"
#include "ui/shell/qt/BugReportDialog.h"
#include "ui/shell/qt/CommonImagesQt.h"
#include "ui/shell/qt/GenAbout.h"
#include "ui/shell/qt/GenDisclaimer.h"
#include "ui/shell/qt/NDMInvolvementForm.h"
#include "ui/shell/qt/PrintAndCopyDialogs.h"
#include "ui/shell/qt/SaveFileDialogs.h"
#include "ui/shell/qt/ShellQtInit.h"
#include "ui/shell/qt/StartServicesQt.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/QtProjectOpenDialog.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace program_start {

// Qt keeps the arguments it is given for the life of the application.
int ArgumentCount = 1;
char ProgramName[] = "ResultViewer3D";
char* Arguments[] = {ProgramName, nullptr};

// What the window parts of the body make and the later ones use.
struct TWindowRun {
  // A start that ends on an exception closes its splash while the application still exists.
  ~TWindowRun() {
    if (Application) CloseStartSplash();
  }
  std::unique_ptr<QCoreApplication> Application;
  std::shared_ptr<IPromptService> PreviousPrompts;
  std::unique_ptr<TmodCommonImages> CommonImages;
  std::unique_ptr<TZirVstMainForm> MainForm;
  bool ShellQtInitialized = false;
  bool ViewsQtInitialized = false;
};

// The main window as the scripting adapters see it: the program's main form.
class TMainFormScriptingWindow : public IVistarMainWindow {
public:
  void SwitchToCurveSelectMode() override {}
  TVistarProjectManager* GetActiveProject() const override { return Form() ? Form()->GetActiveProject() : nullptr; }
  bool OpenSelectedProject(const std::string& AFileName, std::int32_t AStep, TCallType ACallType) override {
    return Form() && Form()->OpenSelectedProject(AFileName, AStep, ACallType);
  }
  void CloseActiveProject(bool AExitWhenEmpty) override {
    if (Form()) Form()->CloseActiveProject(AExitWhenEmpty);
  }

private:
  static TZirVstMainForm* Form() { return dynamic_cast<TZirVstMainForm*>(ApplicationMainForm()); }
};

// The main form's remote-scripting server, made inactive on the port and with the password of the
// user's settings. Its user-interface requests run on the event loop through the dispatcher (busy
// while a modal dialog, a pop-up or a script runs). The server goes first, so that the calls it
// still waits for are answered before the dispatcher goes.
class TMainFormScriptingServer : public TQvxAppServer_Virtual {
public:
  TMainFormScriptingServer(const std::string& AApplicationName, const std::string& AModuleName)
      : FAdapters(FWindow),
        FBridge(FDispatcher, [this] { return FAdapters.IsInterpreterBusy(); }),
        FServer(AApplicationName, AModuleName, ScriptingPortSetting(), DefaultScriptingPassword(), &FDispatcher) {
    std::string error;
    if (const std::optional<std::string> password = ReadScriptingPassword(error)) {
      try {
        FServer.SetPassword(*password);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "ResultViewer3D: the scripting server keeps its default password: %s\n", e.what());
      }
    } else std::fprintf(stderr, "ResultViewer3D: %s\n", error.c_str());
    FServer.AddServerInterface(&FAdapters);
  }
  ~TMainFormScriptingServer() override {
    FServer.SetActive(false);
    FServer.ClearServerInterfaces();
  }
  bool Active() const override { return FServer.Active(); }
  int ServerPort() const override { return FServer.ServerPort(); }
  bool Secured() const override { return FServer.Secured(); }
  TQvxAppServer& Server() { return FServer; }

private:
  TUiDispatcher FDispatcher;
  TMainFormScriptingWindow FWindow;
  TViewerServerAdapters FAdapters;
  TQtUiDispatcher FBridge;
  TQvxAppServer FServer;
};

// Options, "Remote scripting...": the dialog over the form's server; an accepted choice keeps its port.
void ShowRemoteScripting(QWidget* AParent, TQvxAppServer_Virtual* AServer) {
  auto* server = dynamic_cast<TMainFormScriptingServer*>(AServer);
  if (!server) return;
  TFrmRemoteScripting dialog(AParent, server->Server());
  if (ExecModal(dialog) == QDialog::Accepted) SetScriptingPortSetting(server->Server().GetPort());
}

// The main form's start page in the form's own terms, over the shell's page.
void ShowQuickStart(QWidget* AParent, TQuickStartFormConfig& AConfig, QWidget* ANewsFeedForm) {
  TStartPageRequest request;
  request.ApplicationName = AConfig.ApplicationName;
  request.ShowNew = AConfig.ShowNew;
  request.CloseOnEscape = AConfig.CloseOnEscape;
  request.TerminateOnClose = AConfig.TerminateOnClose;
  request.ShowDocuvault = AConfig.ShowDocuvault;
  request.AllowStartFromClipboard = AConfig.AllowStartFromClipboard;
  request.RecentProjects = AConfig.RecentEntries;
  const QPixmap* banner = modCommonImages() ? modCommonImages()->GetProductMediumLogo() : nullptr;
  ShowStartPage(AParent, banner ? *banner : QPixmap(), request, ANewsFeedForm);
  switch (request.Choice) {
    case TStartPageChoice::Open: AConfig.SelectedMode = TQuickStartMode::qsmOpen; break;
    case TStartPageChoice::OpenRecent:
      AConfig.SelectedMode = TQuickStartMode::qsmOpenRecent;
      if (request.RecentProject >= 0 && static_cast<std::size_t>(request.RecentProject) < AConfig.RecentEntries.size())
        AConfig.SelectedRecentEntry = AConfig.RecentEntries[static_cast<std::size_t>(request.RecentProject)];
      else AConfig.SelectedMode = TQuickStartMode::qsmNone;
      break;
    case TStartPageChoice::DroppedFiles:
      AConfig.SelectedMode = TQuickStartMode::qsmDragDropFiles;
      AConfig.DroppedFiles = request.DroppedFiles;
      break;
    case TStartPageChoice::New: AConfig.SelectedMode = TQuickStartMode::qsmNew; break;
    case TStartPageChoice::NewAutomation: AConfig.SelectedMode = TQuickStartMode::qsmNewAutomation; break;
    case TStartPageChoice::Clipboard: AConfig.SelectedMode = TQuickStartMode::qsmStartFromClipboard; break;
    case TStartPageChoice::Docuvault: AConfig.SelectedMode = TQuickStartMode::qsmDocuvault; break;
    case TStartPageChoice::Recover:
    case TStartPageChoice::None: AConfig.SelectedMode = TQuickStartMode::qsmNone; break;
  }
}

TMainFormServices MainFormServicesOfTheProgram() {
  TMainFormServices services;
  services.ProgramInfo = [] {
    TMainFormProgramInfo info;
    if (const TProgramInfo* program = ProgramInfo()) {
      info.ApplicationName = program->ApplicationName();
      info.ModuleName = program->ModuleName();
      info.FirstYear = program->Copyright.First;
      info.LastYear = program->Copyright.Last;
    }
    info.Maker = kMakerName;
    return info;
  };
  services.ProductType = [] { return static_cast<std::int32_t>(TAppStartHandler::GetProductType()); };
  services.CreateMRUFileList = CreateMainFormRecentFiles;
  services.ShowQuickStart = ShowQuickStart;
  services.CreateNewsFeedForm = CreateNewsFeedForm;
  services.ShowAbout = [](QWidget* AParent) {
    const QPixmap* logo = modCommonImages() ? modCommonImages()->GetProductMediumLogo() : nullptr;
    ShowAboutBox(TAppStartHandler::GetProgramInfo(), logo ? *logo : QPixmap(), 0, AParent);
  };
  services.ShowDisclaimer = [](QWidget* AParent) { ShowDisclaimerBox(AParent); };
  // The display-units pop-up of the material views, for the main form's button.
  services.CreateUnitsSelector = MakeMainFormUnitsSelector;
  // The Help menu's pages: the brand page for the user's language, the support-request page (the one the
  // crash reports open) and the instruction movies.
  services.LinkAddress = [](TMainFormLink ALink) {
    switch (ALink) {
      case TMainFormLink::mflWebsite: return GetBrandWebsiteURL();
      case TMainFormLink::mflSupportRequest: return TLokarServerInterface::GetURL(llQueltoUrlSupport, "");
      case TMainFormLink::mflInstructionMovies: return TLokarServerInterface::GetURL(llQueltoUrlVideo, "");
    }
    return GetBrandWebsiteURL();
  };
  // The messages raised before the form existed, over the form once it is shown.
  services.ShowSavedBlockingIntrusiveMessages = [] {
    if (QWidget* form = ApplicationMainForm()) ShowSavedBlockingIntrusiveMessages(form);
  };
  // The end through the form's close (its projects close), then the loop ends; the form writes its placement when it
  // goes.
  services.ExitProgram = [](std::int32_t AExitCode) {
    if (QWidget* form = ApplicationMainForm()) form->close();
    QCoreApplication::exit(AExitCode);
  };
  // No DescribeDatabaseLocation: a view on the database route is captioned as on the files route, with the project's
  // name and step (which copy of the database it reads is a developer's concern, not the user's).
  // --run-testsuite: every registered self test, "TestResults<version>.txt" beside the executable.
  services.RunRegisteredTestsAsText = [] {
    return RunSelfTests(SelfTestResultFileName(GetExecutableFolder(), QVX_VERSION_TEXT));
  };
  services.CreateCustomTabs = CreateMainFormTabStrip;
  services.CreateAppServer = [](const std::string& AApplicationName, const std::string& AModuleName) {
    return std::unique_ptr<TQvxAppServer_Virtual>(
        std::make_unique<TMainFormScriptingServer>(AApplicationName, AModuleName));
  };
  services.ShowRemoteScripting = ShowRemoteScripting;
  return services;
}

// The body's parts above the shell.
TProgramBodyParts WindowParts(TWindowRun& ARun, const TProgramStartOptions& AOptions) {
  TProgramBodyParts parts;
  parts.InitializeUnits = [] { initializeUnits(); };
  parts.CheckReportCatalogue = [] { CheckConsistencyOfReportInfoManager(); };
  parts.CreateApplication = [&ARun, AOptions] {
    if (AOptions.CataloguesOnly) ARun.Application = std::make_unique<QCoreApplication>(ArgumentCount, Arguments);
    else ARun.Application = std::make_unique<TQvxApplication>(ArgumentCount, Arguments);
    // From the first window on (the splash), where QVX_WINDOW_LOG says.
    if (!AOptions.CataloguesOnly) StartWindowLogFromEnvironment();
    // Qt takes the user's locale for the C library; our number texts never depend on it, other libraries may.
    std::setlocale(LC_NUMERIC, "C");
    std::string folder = IncludeTrailingPathDelimiter(GetUserDataFolder()) + "ResultViewer3D/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    InstallStartServicesQt(folder);
    TAppStartServices services = SetAppStartServices({});
    services.PasswordGen = PasswordGen;
    SetAppStartServices(std::move(services));
  };
  parts.InitializeApplicationObject = [&ARun] {
    // The views draw with OpenGL: a platform without it (Qt's offscreen platform, a display without GLX or
    // EGL) cannot show them, and Qt fails inside its own painting when asked to, so the program says so first.
    if (QOpenGLContext probe; !probe.create())
      throw Exception(
          "the display offers no OpenGL, so no window can show a project: name --picture=FILE to write the first "
          "picture, or run without a display (DISPLAY and WAYLAND_DISPLAY unset) to write each project's to "
          "<project name>.png");
    initializeShellQt();
    ARun.ShellQtInitialized = true;
    ARun.PreviousPrompts = GetPromptService();
    InstallQtPromptService();
    // The save dialog of exports and the overwrite question of report runs; the print-and-copy settings and
    // the print dialog before every print, copy and export.
    InstallQtSaveFileDialogs();
    InstallQtPrintAndCopyDialogs();
    InstallQtProjectOpenDialog();
    initializeViewsQt();
    ARun.ViewsQtInitialized = true;
    // The material-set forms and the display-units pop-up the main form and the tables ask for.
    initializeMaterialViewsQt();
    // The report entries drawn as formatted text; the table and chart windows the view factory makes.
    initializeReportsQt();
    initializeTablesQt();
    initializeCurvesQt();
    initializeSectionsQt();
    initializeForcesQt();
    // The main form's "Export to ParaView" and its dialog.
    initializeExportQt();
    // The self tests' coverage recorder, whose report the developer menu offers.
    initializeSelfTests();
    RegisterSelfTests();
    initializeSelfTestsQt();
  };
  parts.TextInitializers = {InitializeGlobalDataModelTexts, InitializeProjectEnvironmentTexts, RegisterGUIDefinitions,
                            InitializeReportCatalogue};
  parts.CreateForms = [&ARun, AOptions] {
    ARun.CommonImages = std::make_unique<TmodCommonImages>();
    SetCommonImages(ARun.CommonImages.get());
    // The program's icon on its windows, the view windows' title bars and tabs among them.
    if (const QPixmap* icon = ARun.CommonImages->GetModuleLogo(); icon && !AOptions.CataloguesOnly)
      QApplication::setWindowIcon(QIcon(*icon));
    ARun.MainForm = std::make_unique<TZirVstMainForm>(MainFormServicesOfTheProgram());
    SetApplicationMainForm(ARun.MainForm.get());
    TZirVstMainForm* form = ARun.MainForm.get();
    // The charts' copy and print are the main window's command for its active view.
    SetChartWindowsMainForm(form);
    // The self tests that exercise report items record them on the active project.
    SetSelfTestProject([form]() -> TProjectManager* { return form->GetActiveProject(); });
    const auto started = AOptions.Started;
    MDIViewServices().OnFirstFramePainted = [started, form, AOptions](TFrmMDIViewBase&) {
      UiScriptFramePainted();
      if (!AOptions.ExitAfterFirstFrame) return;
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::printf("First frame after %.3f s\n", seconds);
      std::fflush(stdout);
      QTimer::singleShot(0, form, [form] {
        // The window as it was then, where QVX_MAIN_WINDOW_PNG says (for the end-to-end checks).
        if (const QByteArray file = qgetenv("QVX_MAIN_WINDOW_PNG"); !file.isEmpty())
          if (!form->grab().save(QString::fromUtf8(file)))
            std::fprintf(stderr, "ResultViewer3D: the window's picture could not be written to %s\n", file.constData());
        QCoreApplication::exit(0);
      });
    };
    if (AOptions.ExitAfterFirstFrame)
      QTimer::singleShot(AOptions.FrameTimeoutMs, form, [] {
        std::fputs("ResultViewer3D: no frame was painted in time\n", stderr);
        QCoreApplication::exit(1);
      });
    // The views draw with OpenGL inside the main window: a window that is first made for raster drawing is
    // made anew when its first view comes, and stands black on the screen twice. An idle OpenGL child from the
    // start makes the window once, for the drawing its views need.
    auto* surface = new QOpenGLWidget(form);
    surface->setObjectName(QStringLiteral("OpenGLSurfaceOfTheViews"));
    surface->setFixedSize(0, 0);
    surface->hide();
    form->show();
    // The developer's window of the new data model's involvement, shown by its own first beat.
    if (GetHiddenSetting("VISTAR_SHOW_NDM_DEBUGGING")) new TfrmNDMInvolvement(form);
    if (AOptions.ExitWhenShown)
      QTimer::singleShot(0, form, [started] {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("Main window shown after %.3f s\n", seconds);
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    StartUiScriptFromEnvironment();
  };
  parts.RunMessageLoop = [&ARun] { return ARun.Application->exec(); };
  parts.FinalizeUnits = [&ARun] {
    MDIViewServices().OnFirstFramePainted = {};
    SetChartWindowsMainForm(nullptr);
    SetSelfTestProject({});
    SetApplicationMainForm(nullptr);
    ARun.MainForm.reset();
    SetCommonImages(nullptr);
    ARun.CommonImages.reset();
    if (ARun.ViewsQtInitialized) {
      finalizeSelfTestsQt();
      FinalizeSelfTests();
      finalizeSelfTests();
      finalizeExportQt();
      finalizeForcesQt();
      finalizeSectionsQt();
      finalizeCurvesQt();
      finalizeTablesQt();
      finalizeMaterialViewsQt();
      finalizeViewsQt();
    }
    if (ARun.PreviousPrompts) SetPromptService(ARun.PreviousPrompts);
    if (ARun.ShellQtInitialized) {
      UninstallQtPrintAndCopyDialogs();
      UninstallQtSaveFileDialogs();
      finalizeShellQt();
    }
    UninstallStartServicesQt();
    finalizeUnits();
    StopWindowLog();
    ARun.Application.reset();
  };
  return parts;
}

}  // namespace program_start

int RunProgramStart(const TProgramStartOptions& AOptions) {
  program_start::TWindowRun run;
  SetCatalogueWriters({[](const std::string& AFile) {
                         TObjectAccessors::SaveCommands(AFile);
                         std::printf("command catalogue written to %s\n", AFile.c_str());
                       },
                       [](const std::string& AFile) {
                         TQvxObservableObject::SaveRegisteredObjectsAndProperties(AFile);
                         std::printf("object catalogue written to %s\n", AFile.c_str());
                       }});
  TProgramStartState state;
  TStartSequence sequence = ProgramBodySequence(state, program_start::WindowParts(run, AOptions));
  sequence.Run();
  SetCatalogueWriters({});
  TAppStartHandler::ResetState();
  return state.ExitCode;
}

}  // namespace qvx
