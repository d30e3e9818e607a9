// The news window's decisions: rows, filters, date order, selection after a
// refresh, reading an item, and the page writer's steps.
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/Exceptions.h"
#include "tests/support/NewsFeedFiles.h"
#include "ui/shell/NewsFeedView.h"

namespace qvx::news_feed_view_test {

std::vector<std::string> RowTitles(const TNewsListModel& AModel) {
  std::vector<std::string> titles;
  for (const TListItemData& row : AModel.Rows()) titles.push_back(row.Title);
  return titles;
}

class NewsListFixture : public ::testing::Test {
protected:
  void SetUp() override {
    std::ofstream(FNews.GetXmlFileName(rftCorvaneNews)) << test::RssFeed(test::NewsItems());
    std::ofstream(FNews.GetXmlFileName(rftCorvaneOnlineEvents)) << test::RssFeed(test::EventItems());
    ASSERT_TRUE(FNews.LoadNewsData());
    FNews.GetItem(FNews.IndexOf("E-2", ncEvents)).AlreadyShown = true;  // "Course" was read
  }
  test::ScopedNewsFolder FFolder;
  TQueltoNews FNews{"3D"};
  TNewsListModel FModel;
};

TEST_F(NewsListFixture, RowsFollowTheFiltersAndTheDateOrder) {
  FModel.ShowNews(&FNews);
  EXPECT_EQ(RowTitles(FModel), (std::vector<std::string>{"Webinar", "Dam", "Tunnel", "Course"}));
  EXPECT_EQ(FModel.ItemsStatusText(), "Items: 4");
  EXPECT_EQ(FModel.UnreadStatusText(), "Unread: 3");
  EXPECT_EQ(FModel.GetUnreadNewsCount(), 3);
  EXPECT_EQ(FModel.Rows()[0].DateInString, "Thu, 07 Mar 2024 08:00:00 +0000");
  EXPECT_EQ(NewsDateText(FModel.Rows()[0].Date), "07 Mar 2024");
  // "Read" unticked: read rows go at once; the status counts the rows shown.
  FModel.ToggleFilter(TNewsListModel::fiRead);
  EXPECT_FALSE(FModel.AllItems());
  EXPECT_EQ(RowTitles(FModel), (std::vector<std::string>{"Webinar", "Dam", "Tunnel"}));
  EXPECT_EQ(FModel.ItemsStatusText(), "Items: 3");
  FModel.ToggleFilter(TNewsListModel::fiEvents);
  EXPECT_EQ(RowTitles(FModel), (std::vector<std::string>{"Dam", "Tunnel"}));
  // "All items" ticks everything again (it was unticked by the changes above).
  FModel.ToggleAllItems();
  EXPECT_TRUE(FModel.AllItems());
  EXPECT_EQ(FModel.Rows().size(), 4u);
  // The date order twice: back to newest first with the "arrow_down" image.
  FModel.ToggleDateSort();
  EXPECT_EQ(RowTitles(FModel), (std::vector<std::string>{"Course", "Tunnel", "Dam", "Webinar"}));
  EXPECT_EQ(FModel.DateImageIndex(), 2);
  FModel.ToggleDateSort();
  EXPECT_EQ(FModel.DateImageIndex(), 1);
  EXPECT_EQ(RowTitles(FModel).front(), "Webinar");
}

TEST_F(NewsListFixture, SelectingReadsTheItemAndARefreshKeepsIt) {
  FModel.ShowNews(&FNews);
  EXPECT_EQ(FModel.RowToSelect(), 0);
  EXPECT_THROW(FModel.SelectRow(1, ""), Exception);
  const std::string page = FModel.SelectRow(1, "LOGO");  // "Dam"
  EXPECT_NE(page.find("<h1>Dam</h1>"), std::string::npos);
  EXPECT_NE(page.find("<h1>News</h1>"), std::string::npos);
  EXPECT_NE(page.find("<p>Dam <b>safety</b></p>"), std::string::npos);
  EXPECT_TRUE(FNews.GetItem(FNews.IndexOf("dam-safety", ncNews)).AlreadyShown);
  EXPECT_EQ(FModel.GetUnreadNewsCount(), 2);
  FModel.SelectRow(1, "LOGO");  // once only
  EXPECT_EQ(FModel.GetUnreadNewsCount(), 2);
  // A reload: the same item is selected again, wherever its row is now.
  FNews.GetItem(0).Title = "Webinar (moved)";
  FModel.ToggleDateSort();
  EXPECT_EQ(FModel.Rows()[static_cast<std::size_t>(FModel.RowToSelect())].Title, "Dam");

  std::string title, date, link;
  EXPECT_TRUE(FModel.GetNewsByIndex(0, title, date, link));
  EXPECT_EQ(title, "Webinar (moved)");
  EXPECT_EQ(date, "07 Mar 2024");
  EXPECT_FALSE(FModel.GetNewsByIndex(4, title, date, link));
  EXPECT_EQ(title + date + link, "");
  EXPECT_THROW(TNewsListModel::IdlePage(""), Exception);
  FModel.ShowNews(nullptr);
  EXPECT_EQ(FModel.RowToSelect(), -1);
  EXPECT_EQ(FModel.GetUnreadNewsCount(), 0);
}

// A browser whose page load completes when the test says so.
class FakeHtmlView : public IHtmlView {
public:
  bool HasDocument() const override { return Document; }
  void NavigateBlank() override { Document = true; }
  bool IsComplete() const override { return Complete; }
  void WriteDocument(const std::string& AHtml) override { Written.push_back(AHtml); }
  bool Document = false;
  bool Complete = true;
  std::vector<std::string> Written;
};

TEST(WebBrowserHandlerTest, OnlyTheLastPageIsWrittenAndTheSameOneNotTwice) {
  FakeHtmlView view;
  TWebBrowserHandler handler(view);
  int finished = 0;
  handler.OnRenderingFinished = [&] { ++finished; };
  handler.RenderHTML("<p>A</p>", false);
  handler.RenderHTML("<p>B</p>", false);
  for (int i = 0; i < 10 && handler.TimerEnabled(); ++i) handler.Tick();
  EXPECT_FALSE(handler.TimerEnabled());
  EXPECT_EQ(view.Written, std::vector<std::string>{"<p>B</p>"});
  EXPECT_EQ(finished, 1);
  // The same page in another letter case: nothing written; forced: written again.
  handler.RenderHTML("<P>B</P>", false);
  for (int i = 0; i < 10 && handler.TimerEnabled(); ++i) handler.Tick();
  EXPECT_EQ(view.Written.size(), 1u);
  handler.RenderHTML("<p>B</p>", true);
  for (int i = 0; i < 10 && handler.TimerEnabled(); ++i) handler.Tick();
  EXPECT_EQ(view.Written.size(), 2u);
  // A page asked for while one is being written follows it.
  view.Complete = false;
  handler.RenderHTML("<p>C</p>", false);
  handler.Tick();
  handler.RenderHTML("<p>D</p>", false);
  handler.Tick();
  handler.Tick();
  EXPECT_EQ(view.Written.back(), "<p>C</p>");
  view.Complete = true;
  for (int i = 0; i < 10 && handler.TimerEnabled(); ++i) handler.Tick();
  EXPECT_EQ(view.Written.back(), "<p>D</p>");
  EXPECT_EQ(handler.LastRenderedHTML(), "<p>D</p>");
}

}  // namespace qvx::news_feed_view_test
