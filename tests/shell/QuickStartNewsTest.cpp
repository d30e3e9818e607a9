// The start page's news group: its pages, the badge of unread news, and when
// the page is written again.
#include <gtest/gtest.h>

#include <vector>

#include "ui/shell/QuickStartNews.h"

namespace qvx::quick_start_news_test {

TNewsGroupPages Pages(std::vector<TSimpleNewsRec>& ANews) {
  TNewsGroupPages pages("https://community.test/events", "https://community.test/");
  pages.GetSimpleNewsHandler = [&ANews](int AIndex) {
    return AIndex < static_cast<int>(ANews.size()) ? ANews[static_cast<std::size_t>(AIndex)] : TSimpleNewsRec{};
  };
  return pages;
}

TEST(QuickStartNewsTest, TheBadgeCountsUnreadNews) {
  std::vector<TSimpleNewsRec> news;
  TNewsGroupPages pages = Pages(news);
  struct Case {
    int Unread;
    const char* Badge;  // empty: none
    const char* Padding;
  };
  const Case cases[] = {{0, "", "padding: 3px;right: -10px;"},
                        {5, "<span id=\"badge\">5</span>", "padding: 5px;right: -8px;"},
                        {9, "<span id=\"badge\">9</span>", "padding: 5px;right: -8px;"},
                        {12, "<span id=\"badge\">9+</span>", "padding: 3px;right: -10px;"}};
  for (const Case& c : cases) {
    const std::string more = pages.BuildShowMoreHTML("showmore", c.Unread);
    EXPECT_EQ(more, std::string("<a href=\"https://community.test/events\" class=\"showmore\"><span>Show more</span>") +
                        c.Badge + "</a>")
        << c.Unread;
    const std::string page = pages.BuildNewsHTML(c.Unread, false);
    EXPECT_NE(page.find(std::string("display: block;") + c.Padding), std::string::npos) << c.Unread;
  }
  EXPECT_NE(pages.BuildNewsHTML(5, true).find("display: none;padding: 5px;"), std::string::npos);
}

TEST(QuickStartNewsTest, TheSameItemsWithTheBadgeHiddenKeepThePage) {
  std::vector<TSimpleNewsRec> news = {{"Dam", "06 Mar 2024", "https://c.test/dam"},
                                      {"Tunnel", "04 Mar 2024", "https://c.test/tunnel"}};
  TNewsGroupPages pages = Pages(news);
  const auto first = pages.RenderNews(true, 2, true);
  EXPECT_FALSE(first.Html.empty());
  EXPECT_FALSE(first.Force);
  EXPECT_NE(
      first.Html.find("<div class=\"news\"><a href=\"https://c.test/dam\" style=\"color: #0491D2;\"><b>Dam</b></a>"
                      "<span style=\"color: rgb(116,118,120);\"><br><small>06 Mar 2024</small></span></div>"),
      std::string::npos);
  EXPECT_EQ(first.Html.find("<b></b>"), std::string::npos);  // the empty third record is not shown
  // Same items in another letter case, badge hidden: the page stays.
  news[0].Title = "DAM";
  EXPECT_TRUE(pages.RenderNews(true, 2, true).Html.empty());
  // New items: written; the badge shown: always written, forced.
  news.push_back({"Webinar", "07 Mar 2024", "https://c.test/webinar"});
  EXPECT_FALSE(pages.RenderNews(true, 3, true).Html.empty());
  const auto forced = pages.RenderNews(true, 3, false);
  EXPECT_TRUE(forced.Force);
  EXPECT_FALSE(forced.Html.empty());
  // Without news: the page that points to the communities.
  const auto none = pages.RenderNews(false, 0, false);
  EXPECT_NE(none.Html.find("<a href=\"https://community.test/\"><b>Check out the latest news"), std::string::npos);
  EXPECT_TRUE(pages.IsShowMoreUrl("HTTPS://community.test/events"));
  EXPECT_FALSE(pages.IsShowMoreUrl("https://c.test/dam"));
}

}  // namespace qvx::quick_start_news_test
