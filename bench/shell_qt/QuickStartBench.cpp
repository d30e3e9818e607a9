// The start page with four recent projects and loaded news, to its first paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <fstream>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/os/Prompts.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NewsFeedFiles.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/ProxyServer.h"
#include "ui/shell/qt/NewsFeedWindow.h"
#include "ui/shell/qt/QuickStartForm.h"

namespace qvx {
namespace shell_qt_bench {
// Qt and the shell's units, once for the whole program (ShellQtBench.cpp).
void StartShell();
}  // namespace shell_qt_bench

namespace quick_start_bench {

// A prompt service of a GUI: what the download hands over runs on this thread.
class TGuiPrompts : public THeadlessPromptService {
public:
  TGuiPrompts() : THeadlessPromptService(false) {}
  bool RequiresUiThread() const override { return true; }
};

// Goal of BM_ShowQuickStart: a configuration with four recent projects and loaded news to the first paint under 0.3 s.
void BM_ShowQuickStart(benchmark::State& AState) {
  shell_qt_bench::StartShell();
  test::ScopedNewsFolder folder;
  // No network: the link service and the sites on a loopback port nobody listens on.
  int port = 0;
  {
    test::LoopbackHttpServer gone;
    port = gone.Port();
  }
  const std::string closed = "http://127.0.0.1:" + std::to_string(port);
  const TLinkServiceSettings previous = TLokarServerInterface::Settings();
  TLinkServiceSettings settings;
  settings.ServiceAddress = closed + "/WebService/";
  settings.CommunitySite = settings.WebSite = closed;
  TLokarServerInterface::SetSettings(settings);
  TProxyServer::SetSettings({});
  {
    TQueltoNews cache("3D");
    std::ofstream(cache.GetXmlFileName(rftCorvaneNews)) << test::RssFeed(test::NewsItems());
    std::ofstream(cache.GetXmlFileName(rftCorvaneOnlineEvents)) << test::RssFeed(test::EventItems());
  }
  const auto previousPrompts = SetPromptService(std::make_shared<TGuiPrompts>());
  const std::thread::id previousUiThread = GetPromptUiThread();
  SetPromptUiThread(std::this_thread::get_id());
  auto newsFeed = std::make_unique<TfrmNewsFeed>("3D");
  // The download (which fails at once) ends and its reload runs here before timing.
  WaitWhileDrainingPrompts(
      [&] { return newsFeed->Downloader().RunState() == TQueltoNewsDownloader::TRunState::rsStandby; },
      std::chrono::milliseconds(20000));
  if (!newsFeed->HasNews()) AState.SkipWithError("no news loaded");
  const QPixmap banner(QStringLiteral(":/qvx/shell/images/about.svg"));
  for (auto _ : AState) {
    TQuickStartFormConfig config;
    config.ApplicationName = "Quelto Viewer";
    for (const char* path : {"/p/dam.q3d", "/p/tunnel.q3d", "/p/pit.q3d", "/p/slope.q3d"})
      config.AddRecentProject(path);
    TfrmQuickStart form(nullptr, banner, config, newsFeed.get());
    form.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.grab().toImage().pixel(1, 1));  // the first paint
    form.hide();
  }
  newsFeed.reset();
  SetPromptUiThread(previousUiThread);
  SetPromptService(previousPrompts);
  TLokarServerInterface::SetSettings(previous);
  TLokarServerInterface::ResetServiceFailed();
}
BENCHMARK(BM_ShowQuickStart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace quick_start_bench
}  // namespace qvx
