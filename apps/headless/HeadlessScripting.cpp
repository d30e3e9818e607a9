#include "apps/headless/HeadlessScripting.h"

#include <csignal>
#include <cstdio>

#include "project/manager/VistarProjectServices.h"
#include "runtime/Format.h"
#include "scripting/AppServer.h"
#include "scripting/ScriptingSettings.h"
#include "scripting/UiDispatcher.h"
#include "scripting/ViewerAdapters.h"

namespace qvx {

namespace headless_scripting_detail {

// Of a type that a signal handler may write. Nothing here resets it, so a second serving call
// after a stop request would leave its loop at once.
volatile std::sig_atomic_t gStopRequested = 0;

void RequestStop(int) { gStopRequested = 1; }

// The opened projects as the main window's views.
class THeadlessMainWindow : public IVistarMainWindow {
public:
  // Failed opens are dropped; the others keep their order, so the last one loaded is active.
  THeadlessMainWindow(std::vector<THeadlessOpenResult> AOpened, TProjectRoute ARoute) : FRoute(ARoute) {
    for (THeadlessOpenResult& opened : AOpened)
      if (opened.Loaded && opened.Manager) FProjects.push_back(std::move(opened.Manager));
  }
  void SwitchToCurveSelectMode() override {}
  TVistarProjectManager* GetActiveProject() const override {
    return FProjects.empty() ? nullptr : FProjects.back().get();
  }
  bool OpenSelectedProject(const std::string& AFileName, std::int32_t AStep, TCallType) override {
    // The route is the one the server was started with, and a failed open leaves the active
    // project as it was.
    THeadlessOpenResult opened = OpenProjectHeadless(AFileName, FRoute, AStep);
    if (!opened.Loaded || !opened.Manager) return false;
    FProjects.push_back(std::move(opened.Manager));
    return true;
  }
  // With A and B open, closing drops B and makes A active again.
  void CloseActiveProject(bool) override {
    if (!FProjects.empty()) FProjects.pop_back();
  }

private:
  TProjectRoute FRoute;
  std::vector<std::unique_ptr<TVistarProjectManager>> FProjects;
};

}  // namespace headless_scripting_detail

using namespace headless_scripting_detail;

int ServeScriptingHeadless(int APort, std::vector<THeadlessOpenResult> AOpened, TProjectRoute ARoute) {
  std::string error;
  const std::optional<std::string> password = ReadScriptingPassword(error);
  if (!password) {
    std::fprintf(stderr, "ResultViewer3D: the scripting server does not start: %s\n", error.c_str());
    return 1;
  }
  // Window, adapters and dispatcher are declared before the server and so destroyed after it,
  // because the server is given pointers to the last two.
  THeadlessMainWindow window(std::move(AOpened), ARoute);
  TViewerServerAdapters adapters(window);
  TUiDispatcher dispatcher;
  dispatcher.SetBusyCheck([&adapters] { return adapters.IsInterpreterBusy(); });
  // Once the signal has come, the calls that wait behind a running one are answered 503, not run.
  dispatcher.SetStopCheck([] { return gStopRequested != 0; });
  TQvxAppServer server("ResultViewer3D", "ResultViewer3D", APort, DefaultScriptingPassword(), &dispatcher);
  try {
    server.SetPassword(*password);
    server.SetPort(APort);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ResultViewer3D: the scripting server does not start: %s\n", e.what());
    return 1;
  }
  server.AddServerInterface(&adapters);
  server.SetActive(true);
  if (!server.GetActive()) {
    std::fprintf(stderr, "ResultViewer3D: the scripting server does not start: %s\n", server.LastError().c_str());
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::printf("%s\n",
              Format("SERVER ACTIVE on port %d %s",
                     {server.GetPort(), std::string(server.GetPassword().empty() ? "(UNSECURED)" : "(SECURED)")})
                  .c_str());
  // Output to a pipe is buffered: without the flush, a program waiting for this line might not see
  // it while the server runs.
  std::fflush(stdout);
  while (!gStopRequested) dispatcher.WaitAndProcess(std::chrono::milliseconds(50));
  server.SetActive(false);
  server.ClearServerInterfaces();
  std::printf("The scripting server stopped.\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace qvx
