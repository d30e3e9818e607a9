// The news download against feeds and a link service on the loopback: the
// feeds fetched in the background and loaded, one download at a time, the
// backups after a failed download, and a downloader destroyed while it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/os/Prompts.h"
#include "runtime/Exceptions.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NewsFeedFiles.h"
#include "tests/support/ScopedRegistry.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/ProxyServer.h"
#include "ui/shell/QueltoNewsDownloader.h"

namespace qvx::news_downloader_test {

namespace fs = std::filesystem;
using test::LoopbackHttpServer;

// The link service and the three feeds on one loopback server; feeds answer
// while `FeedsUp`, each after `DelayMs`.
class NewsDownloadFixture : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
    TProxyServer::SetSettings({});
    TProxyServer::ResetInstance();
    FServer.SetScript([this](const LoopbackHttpServer::Request& ARequest) {
      const std::string& target = ARequest.Target;
      if (target.starts_with("/WebService/GetUrl?url=")) {
        const std::string key = target.substr(23, target.find('&') - 23);
        return LoopbackHttpServer::Reply{200, "{\"result\": {\"url\": \"" + FServer.Url("/feeds/" + key) + "\"}}"};
      }
      ++FFeedRequests;
      if (!FFeedsUp) return LoopbackHttpServer::Reply{503, "down", "text/plain"};
      const bool events = target.find("events") != std::string::npos;
      return LoopbackHttpServer::Reply{
          200, test::RssFeed(events ? test::EventItems() : test::NewsItems()), "application/rss+xml", {}, FDelayMs};
    });
    TLinkServiceSettings settings;
    settings.ServiceAddress = FServer.Url("/WebService/");
    FSettings = TLokarServerInterface::Settings();
    TLokarServerInterface::SetSettings(settings);
    TLokarServerInterface::ResetServiceFailed();
  }
  void TearDown() override {
    TLokarServerInterface::SetSettings(FSettings);
    TLokarServerInterface::ResetServiceFailed();
  }
  static bool WaitForStandby(TQueltoNewsDownloader& ADownloader) {
    return WaitWhileDrainingPrompts(
        [&] { return ADownloader.RunState() == TQueltoNewsDownloader::TRunState::rsStandby; },
        std::chrono::milliseconds(20000));
  }

  test::ScopedNewsFolder FFolder;
  test::ScopedRegistry FRegistry;
  LoopbackHttpServer FServer;
  std::atomic<int> FFeedRequests = 0;
  std::atomic<bool> FFeedsUp = true;
  std::atomic<int> FDelayMs = 0;
  TLinkServiceSettings FSettings;
};

TEST_F(NewsDownloadFixture, TheFeedsAreFetchedAndLoaded) {
  TQueltoNewsDownloader downloader("3D");
  int reloads = 0;
  downloader.QueltoNews().Subscribe([&] { ++reloads; });
  downloader.DownloadNews();
  ASSERT_TRUE(WaitForStandby(downloader));
  EXPECT_EQ(FFeedRequests, 3);
  EXPECT_EQ(reloads, 1);
  EXPECT_TRUE(downloader.QueltoNews().NewsLoaded());
  EXPECT_EQ(downloader.QueltoNews().Count(), 2 + 2 + 2);  // news, events, communities (served the news items)
  // Every feed request is distinct: the address had no query, so "?skipcache=".
  for (const auto& request : FServer.Requests()) {
    if (request.Target.starts_with("/feeds/")) {
      EXPECT_NE(request.Target.find("?skipcache="), std::string::npos) << request.Target;
    }
  }
  EXPECT_EQ(DownloadAddress({"https://x.test/rss?q=1"}, {}, 45000.5, 17), "https://x.test/rss?q=1&skipcache=45000.517");
}

TEST_F(NewsDownloadFixture, ASecondCallWhileDownloadingDoesNothing) {
  FDelayMs = 200;
  TQueltoNewsDownloader downloader("3D");
  downloader.DownloadNews();
  downloader.DownloadNews();
  ASSERT_TRUE(WaitForStandby(downloader));
  EXPECT_EQ(FFeedRequests, 3);
  downloader.DownloadNews();  // standby again: a new download
  ASSERT_TRUE(WaitForStandby(downloader));
  EXPECT_EQ(FFeedRequests, 6);
}

TEST_F(NewsDownloadFixture, AFailedDownloadShowsTheEarlierNewsFromTheBackups) {
  TQueltoNewsDownloader downloader("3D");
  downloader.DownloadNews();
  ASSERT_TRUE(WaitForStandby(downloader));
  TQueltoNews& news = downloader.QueltoNews();
  ASSERT_EQ(news.Count(), 6);
  news.GetItem(0).AlreadyShown = true;
  FFeedsUp = false;
  downloader.DownloadNews();
  ASSERT_TRUE(WaitForStandby(downloader));
  EXPECT_EQ(news.Count(), 6);
  EXPECT_EQ(news.GetReadNewsCount(), 1);
  EXPECT_TRUE(fs::exists(news.GetBackupXmlFileName(rftCorvaneOnlineEvents)));
}

TEST_F(NewsDownloadFixture, DestroyedWhileDownloadingItStopsWithoutTouchingTheNews) {
  FDelayMs = 300;
  int reloads = 0;
  {
    TQueltoNewsDownloader downloader("3D");
    downloader.QueltoNews().Subscribe([&] { ++reloads; });
    downloader.DownloadNews();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(reloads, 0);
  EXPECT_LE(FFeedRequests, 1);  // stopped after its current file (or before the first)
}

TEST(DownloadFilesTaskTest, TheResultIsHandedOverOnce) {
  EXPECT_THROW(TDownloadFilesTask("DownloadTask", {}, nullptr), Exception);
  TDownloadFilesTask task("DownloadTask", {}, std::make_unique<TDownloadFileDataList>());
  EXPECT_NE(task.GetResult(), nullptr);
  try {
    task.GetResult();
    ADD_FAILURE() << "no second result";
  } catch (const Exception& AError) {
    EXPECT_EQ(AError.Message(), "The download result is already fetched!");
  }
  // A file whose folder is missing fails without a request.
  EXPECT_EQ(DownloadEntry({"http://127.0.0.1:9/feed"}, {"", "/nonexistent-folder/feed.xml"}), -1);
}

}  // namespace qvx::news_downloader_test
