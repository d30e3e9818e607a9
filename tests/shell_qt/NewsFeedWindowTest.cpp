// The news window over feeds on the loopback: cached news at once, the
// download's reload, selection and pages, links opened outside, and its picture.
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <fstream>

#include "platform/os/Prompts.h"
#include "tests/shell_qt/ShellPictures.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NewsFeedFiles.h"
#include "tests/support/ScopedRegistry.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/ProxyServer.h"
#include "ui/shell/qt/NewsFeedWindow.h"

namespace qvx {
namespace news_window_test {

using test::LoopbackHttpServer;

// A prompt service of a GUI: what a worker hands over runs on the user-interface thread.
class GuiThreadPrompts : public THeadlessPromptService {
public:
  GuiThreadPrompts() : THeadlessPromptService(false) {}
  bool RequiresUiThread() const override { return true; }
};

class NewsWindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    FPreviousPrompts = SetPromptService(std::make_shared<GuiThreadPrompts>());
    FPreviousUiThread = GetPromptUiThread();
    SetPromptUiThread(std::this_thread::get_id());
    // Proxy variables in the environment could send the loopback requests elsewhere, so they are
    // removed before the proxy instance is reset.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
    TProxyServer::SetSettings({});
    TProxyServer::ResetInstance();
    // Serves both steps of a download: the link service turns a key into a feed address on this
    // same server, and the request for that address then gets the feed.
    FServer.SetScript([this](const LoopbackHttpServer::Request& ARequest) {
      const std::string& target = ARequest.Target;
      if (target.starts_with("/WebService/GetUrl?url=")) {
        // The prefix is 23 characters long, so the key starts there and ends before the next "&".
        // With "/WebService/GetUrl?url=abc&x=1" the "&" is at 26 and the key is the 3 characters
        // "abc". Without one, substr() runs to the end of the target.
        const std::string key = target.substr(23, target.find('&') - 23);
        return LoopbackHttpServer::Reply{200, "{\"result\": {\"url\": \"" + FServer.Url("/feeds/" + key) + "\"}}"};
      }
      // Tested after the service branch, so with the feeds down the addresses are still found and
      // it is the feeds that fail.
      if (!FFeedsUp) return LoopbackHttpServer::Reply{503, "down", "text/plain"};
      const bool events = target.find("events") != std::string::npos;
      return LoopbackHttpServer::Reply{200, test::RssFeed(events ? test::EventItems() : test::NewsItems()),
                                       "application/rss+xml"};
    });
    TLinkServiceSettings settings;
    // The slash at the end matters, since "GetUrl" follows it directly in the targets the script
    // matches.
    settings.ServiceAddress = FServer.Url("/WebService/");
    FSettings = TLokarServerInterface::Settings();
    TLokarServerInterface::SetSettings(settings);
    TLokarServerInterface::ResetServiceFailed();
  }
  void TearDown() override {
    TLokarServerInterface::SetSettings(FSettings);
    TLokarServerInterface::ResetServiceFailed();
    SetPromptUiThread(FPreviousUiThread);
    SetPromptService(FPreviousPrompts);
  }
  static bool WaitForDownload(TfrmNewsFeed& AWindow) {
    // The worker hands its results to this thread, so the wait must drain the prompt queue and run
    // Qt's events too. Standby means the download has ended, whether it succeeded or not. The
    // limit is 20 seconds.
    return WaitWhileDrainingPrompts(
        [&] {
          QCoreApplication::processEvents();
          return AWindow.Downloader().RunState() == TQueltoNewsDownloader::TRunState::rsStandby;
        },
        std::chrono::milliseconds(20000));
  }
  static std::string BrowserText(TfrmNewsFeed& AWindow) {
    QTest::qWait(60);  // the page writer's ticks
    return AWindow.Frame()->wbNewsBrowser->toPlainText().toStdString();
  }

  test::ScopedNewsFolder FFolder;
  test::ScopedRegistry FRegistry;
  LoopbackHttpServer FServer;
  // Switched by the test while the server's script reads it, hence atomic.
  std::atomic<bool> FFeedsUp = true;
  TLinkServiceSettings FSettings;
  std::shared_ptr<IPromptService> FPreviousPrompts;
  std::thread::id FPreviousUiThread;
};

TEST_F(NewsWindowFixture, CachedNewsShowAtOnceAndTheDownloadReloadsThem) {
  {
    // The backup has to be on disk before the window is built, as its rows are expected straight
    // after construction. The unnamed stream closes at the end of its statement, so the file is
    // complete by then.
    TQueltoNews cache("3D");
    std::ofstream(cache.GetBackupXmlFileName(rftCorvaneOnlineEvents)) << test::RssFeed(test::EventItems());
  }
  // With the feeds down, the rows can come from the backup alone.
  FFeedsUp = false;
  TfrmNewsFeed window("3D");
  int changes = 0;
  window.NewsChanged = [&] { ++changes; };
  TfrNewsFeedFrame& frame = *window.Frame();
  std::vector<QUrl> opened;
  frame.OpenLink = [&](const QUrl& AUrl) { opened.push_back(AUrl); };
  // Checked before any wait, so no download has been able to deliver yet.
  EXPECT_EQ(frame.lvNews->topLevelItemCount(), 2);  // from the backup
  EXPECT_EQ(frame.lvNews->currentItem()->text(0).toStdString(), "Webinar");
  EXPECT_EQ(frame.sbItems->text().toStdString(), "Items: 2");
  EXPECT_EQ(frame.sbUnread->text().toStdString(), "Unread: 1");  // the first row was read on selection
  EXPECT_NE(BrowserText(window).find("Webinar"), std::string::npos);
  ASSERT_TRUE(WaitForDownload(window));
  EXPECT_GE(changes, 1);  // the failed download fell back to the backup
  EXPECT_EQ(frame.lvNews->topLevelItemCount(), 2);

  FFeedsUp = true;
  // Counted from here, because the failed download may have notified more than once. The
  // successful refresh must add exactly one.
  const int before = changes;
  window.RefreshNews();
  ASSERT_TRUE(WaitForDownload(window));
  EXPECT_EQ(changes, before + 1);
  EXPECT_EQ(frame.lvNews->topLevelItemCount(), 6);
  // The refresh kept the selected item.
  EXPECT_EQ(frame.lvNews->currentItem()->text(0).toStdString(), "Webinar");
  // Another row: its page; a link in it opens outside and the page stays.
  frame.lvNews->setCurrentItem(frame.lvNews->topLevelItem(1));
  // The page is kept to compare with later: following the link must leave the browser's text as it
  // is.
  const std::string page = BrowserText(window);
  EXPECT_NE(page.find("Dam safety"), std::string::npos) << page;
  // Emits the browser's own signal in place of a mouse click. OpenLink was replaced above, so the
  // address is recorded and no outside browser starts.
  Q_EMIT frame.wbNewsBrowser->anchorClicked(QUrl(QStringLiteral("https://community.test/b/news/dam-safety/")));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString().toStdString(), "https://community.test/b/news/dam-safety/");
  EXPECT_EQ(BrowserText(window), page);
  std::string title, date, link;
  // The six rows have indices 0 to 5, so 6 is the first one out of range and is refused.
  EXPECT_FALSE(window.Frame()->GetNewsByIndex(6, title, date, link));
}

TEST_F(NewsWindowFixture, WithoutNewsTheIdlePageShows) {
  FFeedsUp = false;
  TfrmNewsFeed window("3D");
  // The wait succeeds although every feed answers 503, since a failed download also returns to
  // standby.
  ASSERT_TRUE(WaitForDownload(window));
  EXPECT_EQ(window.Frame()->lvNews->topLevelItemCount(), 0);
  EXPECT_EQ(window.Frame()->sbItems->text().toStdString(), "Items: 0");
  EXPECT_FALSE(window.HasNews());
}

TEST_F(NewsWindowFixture, NewsWindowPicturedUnderX) {
  TfrmNewsFeed window("3D");
  ASSERT_TRUE(WaitForDownload(window));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The second row is selected after the download, when the rows exist, and the pause gives its
  // page time to be written before the picture.
  window.Frame()->lvNews->setCurrentItem(window.Frame()->lvNews->topLevelItem(1));
  QTest::qWait(100);
  test::GrabWindowPicture(window, "news-window");
  window.close();
}

}  // namespace news_window_test
}  // namespace qvx
