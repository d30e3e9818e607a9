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

#include "loaders/resultfiles/VersionCompatibility.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/manager/VistarProjectServices.h"
#include "ui/views/OpenProjectController.h"
#include "ui/views/ProjectManagerList.h"
#include "ui/views/qt/MainFormServices.h"

class QLocalServer;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;

namespace qvx {

class TFrmMDIViewBase;
class TFrmVistarProjectManagerDialog;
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
  void CloseActiveProject(bool AExitWhenEmpty);
  void CloseAllProjects();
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
  void UpdateMenuState();
  void UpdateCaption();
  void ReadWorkDirectory();
  void StartFromCommandLine();
  void StartInputServer();
  void ServeInputConnection();
  // Makes, loads and adds the project with its first view; false when it did not load.
  bool CreateProjectManager(const std::string& AFileName, std::int32_t AStep, TCallType ACallType, TOpenMode AOpenMode);
  void ForgetClosedWindows();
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
  std::unique_ptr<IMainFormRecentFiles> FRecentFiles;
  std::unique_ptr<TProjectManagerList> FProjectManagerList;
  TVistarProjectManager* FActiveProject = nullptr;
  TOpenProjectController FOpenController;
  std::vector<TViewWindow> FViewWindows;
  QMdiArea* FMdiArea = nullptr;
  QLocalServer* FInputServer = nullptr;
  QMenu* FRecentMenu = nullptr;
  // The menus of the active view in the menu bar, after "&File".
  std::vector<QPointer<QMenu>> FMergedViewMenus;
  QAction* FFirstMainMenuAfterFile = nullptr;
  void MergeViewMenus(QMdiSubWindow* AWindow);
  QAction* FCloseProjectAction = nullptr;
  QAction* FCloseAllAction = nullptr;
  QAction* FCloseWindowAction = nullptr;
};

}  // namespace qvx
