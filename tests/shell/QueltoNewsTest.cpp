// The news model: feed files read into items, read marks kept across loads,
// backups standing in for failed downloads, and the dates of RSS items.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "runtime/DateTime.h"
#include "runtime/Exceptions.h"
#include "runtime/NameIndex.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GrowthRatio.h"
#include "tests/support/NewsFeedFiles.h"
#include "ui/shell/QueltoNews.h"

namespace qvx::quelto_news_test {

namespace fs = std::filesystem;

void WriteText(const std::string& AFile, const std::string& AText) {
  std::ofstream(AFile, std::ios::binary | std::ios::trunc) << AText;
}

std::vector<std::string> Titles(const TQueltoNews& ANews) {
  std::vector<std::string> titles;
  for (int i = 0; i < ANews.Count(); ++i) titles.push_back(ANews.GetItem(i).Title);
  return titles;
}

std::vector<std::string> FolderFiles(const std::string& AFolder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(AFolder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(QueltoNewsTest, FeedFilesBecomeItemsNewestFirst) {
  test::ScopedNewsFolder folder;
  TQueltoNews news("3D");
  EXPECT_EQ(news.GetXmlFileName(rftCorvaneNews), folder.Data().Folder() + "3D/NewsFeed/CorvaneNews.xml");
  WriteText(news.GetXmlFileName(rftCorvaneNews), test::RssFeed(test::NewsItems()));
  WriteText(news.GetXmlFileName(rftCorvaneOnlineEvents), test::RssFeed(test::EventItems()));
  int notified = 0;
  news.Subscribe([&] { ++notified; });
  EXPECT_TRUE(news.LoadNewsData());
  EXPECT_EQ(notified, 1);
  // The first of two equal guids stays, the blank title goes; newest first over both feeds.
  EXPECT_EQ(Titles(news), (std::vector<std::string>{"Webinar", "Dam", "Tunnel", "Course"}));
  const TNewsItem& dam = news.GetItem(news.IndexOf("DAM-SAFETY", ncNews));
  EXPECT_EQ(dam.ID, "dam-safety");                         // from the /news/ link
  EXPECT_EQ(dam.Description, "<p>Dam <b>safety</b></p>");  // the CDATA section
  EXPECT_EQ(news.GetItem(news.IndexOf("G-1", ncNews)).Description, "Tunnel & shaft");
  EXPECT_EQ(news.GetItem(news.IndexOf("e-1", ncEvents)).Description, "Caf\xC3\xA9");
  EXPECT_EQ(news.IndexOf("E-1", ncNews), -1);
  EXPECT_EQ(news.GetIndexByNewsLink("HTTPS://community.test/events/course"), 3);
  EXPECT_EQ(TNewsItem::ParseNewsGUID("https://x.test/b/news/some-title/"), "some-title");
  EXPECT_EQ(TNewsItem::ParseNewsGUID("https://x.test/b/blog/some-title/"), "");
  EXPECT_EQ(TNewsItem::ParseNewsGUID("https://x.test/news/end"), "");
  EXPECT_THROW(CategoryOfFeed(static_cast<TRssFeedType>(3)), Exception);
}

TEST(QueltoNewsTest, UnreadableFeedsAreDeletedAndTheOthersStillRead) {
  test::ScopedNewsFolder folder;
  TQueltoNews news("3D");
  WriteText(news.GetXmlFileName(rftCorvaneNews), "<rss><channel><item><title>x</title>");  // cut short
  WriteText(news.GetXmlFileName(rftCorvaneOnlineEvents), "<rss><nochannel/></rss>");
  WriteText(news.GetXmlFileName(rftCorvaneCommunities), test::RssFeed(test::EventItems()));
  EXPECT_TRUE(news.LoadNewsData());
  EXPECT_EQ(news.Count(), 2);
  EXPECT_FALSE(fs::exists(news.GetXmlFileName(rftCorvaneNews)));
  EXPECT_FALSE(fs::exists(news.GetXmlFileName(rftCorvaneOnlineEvents)));
  EXPECT_TRUE(fs::exists(news.GetXmlFileName(rftCorvaneCommunities)));
  // A feed whose entities point outside is read without them.
  WriteText(news.GetXmlFileName(rftCorvaneNews),
            "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
            "<rss><channel><item><title>T&x;</title><guid>1</guid></item></channel></rss>");
  ASSERT_TRUE(news.LoadNewsData());
  ASSERT_GE(news.IndexOf("1", ncNews), 0);
  EXPECT_EQ(news.GetItem(news.IndexOf("1", ncNews)).Title, "T&x;");
}

TEST(QueltoNewsTest, ReadMarksSurviveReloadsAndVanishedItemsLoseThem) {
  test::ScopedNewsFolder folder;
  {
    TQueltoNews news("3D");
    WriteText(news.GetXmlFileName(rftCorvaneNews), test::RssFeed(test::NewsItems()));
    WriteText(news.GetXmlFileName(rftCorvaneOnlineEvents), test::RssFeed(test::EventItems()));
    ASSERT_TRUE(news.LoadNewsData());
    news.GetItem(news.IndexOf("g-1", ncNews)).AlreadyShown = true;
    news.GetItem(news.IndexOf("E-2", ncEvents)).AlreadyShown = true;
    news.WriteOldNews();
  }
  TQueltoNews news("3D");
  {
    std::ifstream in(news.GetReadNewsFileName());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<OldNews>"), std::string::npos);
    EXPECT_NE(text.find("<News>\n    <ShownNews>\n      <ID>G-1</ID>"), std::string::npos) << text;
    EXPECT_NE(text.find("<CorvaneCommunities>\n    <ShownNews />"), std::string::npos) << text;
  }
  ASSERT_TRUE(news.LoadNewsData());
  EXPECT_EQ(news.GetReadNewsCount(), 2);
  EXPECT_TRUE(news.GetItem(news.IndexOf("G-1", ncNews)).AlreadyShown);
  // "Course" leaves the events feed: its mark goes at the next write.
  WriteText(news.GetXmlFileName(rftCorvaneOnlineEvents), test::RssFeed({test::EventItems()[0]}));
  ASSERT_TRUE(news.LoadNewsData());
  news.WriteOldNews();
  WriteText(news.GetXmlFileName(rftCorvaneOnlineEvents), test::RssFeed(test::EventItems()));
  ASSERT_TRUE(news.LoadNewsData());
  EXPECT_EQ(news.GetReadNewsCount(), 1);
  // An unreadable file of read items is deleted; nothing is marked.
  WriteText(news.GetReadNewsFileName(), "<OldNews><News>");
  ASSERT_TRUE(news.LoadNewsData());
  EXPECT_EQ(news.GetReadNewsCount(), 0);
  EXPECT_FALSE(fs::exists(news.GetReadNewsFileName()));
}

// A feed of many items and a long file of read ids load with work in proportion to them: the bytes of ids hashed
// and compared and the bytes allocated (counted at n and 8n; each id searched for among all those before it, and
// each read id among all items, n times n).
TEST(QueltoNewsTest, LongFeedsAndReadFilesLoadInLinearWork) {
  test::ScopedNewsFolder folder;
  TQueltoNews news("3D");
  int marked = 0;
  const auto work = [&](std::size_t ACount) -> std::uint64_t {
    std::vector<test::RssItem> items;
    std::string read = "<OldNews><News><ShownNews>";
    for (std::size_t i = 0; i < ACount; ++i) {
      const std::string id = "id-" + std::to_string(i);
      items.push_back(
          {"Item", "https://community.test/b/news/" + id + "/", id, "Mon, 04 Mar 2024 10:00:00 +0000", "d"});
      if (i % 2 == 0) read += "<ID>ID-" + std::to_string(i) + "</ID>";
    }
    read += "</ShownNews></News></OldNews>";
    WriteText(news.GetXmlFileName(rftCorvaneNews), test::RssFeed(items));
    WriteText(news.GetReadNewsFileName(), read);
    news.Clear();
    const std::uint64_t before = NameBytesRead();
    test::counting_allocator::StartCounting();
    const bool loaded = news.LoadNewsData();
    const std::uint64_t allocated = test::counting_allocator::StopCounting();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(news.Count(), static_cast<int>(ACount));
    marked = news.GetReadNewsCount();
    return allocated + (NameBytesRead() - before);
  };
  EXPECT_LT(test::CountedGrowthRatio(4096, work), test::kLinearCountBound);
  // The last run is the larger size, 8 x 4096 items: every other one read.
  EXPECT_EQ(marked, 8 * 4096 / 2);
}

TEST(QueltoNewsTest, BackupsStandInForFeedsThatAreGone) {
  test::ScopedNewsFolder folder;
  TQueltoNewsServer server("3D");
  TQueltoNews& news = server.QueltoNews();
  // The first start without a network: no news, only the file of read items afterwards.
  EXPECT_FALSE(news.LoadNewsDataFromBackupFiles());
  news.WriteOldNews();
  server.LoadNewsFromXml();
  EXPECT_EQ(news.Count(), 0);
  EXPECT_EQ(FolderFiles(folder.Data().Folder() + "3D/NewsFeed"), std::vector<std::string>{"QueltoNewsOld.xml"});

  // A good run: the feeds are read and backed up before the next download.
  WriteText(news.GetXmlFileName(rftCorvaneNews), test::RssFeed(test::NewsItems()));
  ASSERT_TRUE(server.LoadNewsFromXml().NewsLoaded());
  news.GetItem(0).AlreadyShown = true;
  const std::string marked = news.GetItem(0).ID;
  for (TRssFeedType type : {rftCorvaneNews, rftCorvaneOnlineEvents, rftCorvaneCommunities})
    TQueltoNewsServer::BackupXmlTo(news.GetXmlFileName(type), news.GetBackupXmlFileName(type), news.NewsLoaded());
  EXPECT_TRUE(fs::exists(news.GetBackupXmlFileName(rftCorvaneNews)));
  EXPECT_FALSE(fs::exists(news.GetBackupXmlFileName(rftCorvaneOnlineEvents)));
  // The download fails: the feed files are gone; the backups bring the old news back, marks intact.
  fs::remove(news.GetXmlFileName(rftCorvaneNews));
  news.WriteOldNews();
  server.LoadNewsFromXml();
  EXPECT_EQ(Titles(news), (std::vector<std::string>{"Dam", "Tunnel"}));
  EXPECT_TRUE(news.GetItem(news.IndexOf(marked, ncNews)).AlreadyShown);
  // A backup is only made from a load that succeeded.
  TQueltoNewsServer::BackupXmlTo(news.GetXmlFileName(rftCorvaneNews), news.GetBackupXmlFileName(rftCorvaneOnlineEvents),
                                 false);
  EXPECT_FALSE(fs::exists(news.GetBackupXmlFileName(rftCorvaneOnlineEvents)));
}

TEST(QueltoNewsTest, RssDatesAreReadWithoutTheirZone) {
  EXPECT_EQ(RFC822ToDateTime("Tue, 05 Mar 2024 14:07:09 +0100"), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  EXPECT_EQ(RFC822ToDateTime("  Tue,   5   mar 2024   23:59:59 GMT "), EncodeDateTime(2024, 3, 5, 23, 59, 59, 0));
  for (const char* broken :
       {"Tue, 05 Mrz 2024 14:07:09 +0100", "Tue, 05 Mar 2024", "Tue, xx Mar 2024 14:07:09", "Tue, 05 Mar 2024 25:07:09",
        "Tue, 05 Mar 99999 14:07:09", "Sat, 31 Apr 2024 14:07:09", "Tue, 05 Mar 2024 14:07", ""}) {
    const TDateTime before = Now();
    const TDateTime read = RFC822ToDateTime(broken);
    EXPECT_GE(read, before) << broken;
    EXPECT_LE(read, Now()) << broken;
  }
}

}  // namespace qvx::quelto_news_test
