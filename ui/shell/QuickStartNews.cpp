#include "ui/shell/QuickStartNews.h"

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "ui/shell/HtmlGenerator.h"

namespace qvx {

bool TSimpleNewsRec::operator==(const TSimpleNewsRec& AOther) const {
  return SameTextAscii(Title, AOther.Title) && SameTextAscii(PublishDate, AOther.PublishDate) &&
         SameTextAscii(Link, AOther.Link);
}

TSimpleNewsCache TNewsGroupPages::GetNews() const {
  TSimpleNewsCache news;
  if (GetSimpleNewsHandler)
    for (int i = 0; i < 3; ++i) news[static_cast<std::size_t>(i)] = GetSimpleNewsHandler(i);
  return news;
}

TNewsGroupPages::TRender TNewsGroupPages::RenderNews(bool AHasNews, int AUnreadNewsCount, bool AHideBadge) {
  if (!AHasNews) return {BuildNoNewsHTML(), !AHideBadge};
  const TSimpleNewsCache news = GetNews();
  if (AHideBadge && news == FSimpleNewsCache) return {};
  FSimpleNewsCache = news;
  return {BuildNewsHTML(AUnreadNewsCount, AHideBadge), !AHideBadge};
}

std::string TNewsGroupPages::BuildNewsHTML(int AUnreadNewsCount, bool AHideBadge) const {
  const bool small = AUnreadNewsCount <= 0 || AUnreadNewsCount > 9;
  const std::string padding = small ? "padding: 3px;" : "padding: 5px;";
  const std::string right = small ? "right: -10px;" : "right: -8px;";
  const std::string display = AHideBadge ? "display: none;" : "display: block;";
  const std::string pageRules =
      "html {overflow: hidden; position: fixed; border: 0px;}body {font-family: Tahoma, Arial, Helvetica, Sans-serif; "
      "margin-right: 20px; margin-left: 2px; margin-top: 4px;}a {text-decoration: none;}.news {padding: 5px; "
      "word-break: break-word; font-size: 11px; border: 1px solid white; color: #00AEEF; vertical-align: "
      "baseline;}.news:hover {background-color: transparent; border: 1px solid #00AEEF;}";
  const std::string showMoreRules =
      ".showmorecontainer {padding-top: 10px; padding-right: 12px; overflow: hidden !important; position: absolute; "
      "right: 20px; bottom: 1px;}.showmore {font-size: 11px;background-color: transparent; color: black; "
      "text-decoration: none;padding: 3px 14px; position: relative; display: inline-block; border-radius: "
      "2px;border: 1px solid #CCC;}.showmore:hover {background-color: #d7f2ff; border: 1px solid #0087CC;}";
  const std::string badgeRule = "#badge {font-size: 8px;background-color: #1FAD15; border-radius: 50%;" + display +
                                padding + right +
                                "position: absolute; top: -10px; font-weight: bold; color: white;}#badge:hover "
                                "{background-color: #00cc00;}";
  const std::string head =
      "<head><meta name=\"viewport\" id=\"viewport\" content=\"width=device-width, initialscale=1, maximum-scale=1, "
      "user-scalable=no\"/><style>" +
      pageRules + showMoreRules + badgeRule + "</style></head>";
  const std::string body =
      "<body><script>function hideBadge() {var badge = document.getElementById(\"badge\");if (badge && badge.style) "
      "{badge.style.display = \"none\";}};</script><div class=\"newscontainer\">" +
      BuildNewsItemsHTML("news") + "</div><div class=\"showmorecontainer\" onclick=\"hideBadge()\">" +
      BuildShowMoreHTML("showmore", AUnreadNewsCount) + "</div></body>";
  return THTMLCodeGenerator::GenerateHTML(head, body);
}

std::string TNewsGroupPages::BuildNewsItemsHTML(const std::string& AClassName) const {
  std::string html;
  for (const TSimpleNewsRec& item : FSimpleNewsCache) {
    if (item.Title.empty()) continue;
    html += "<div class=\"" + AClassName + "\"><a href=\"" + item.Link + "\" style=\"color: #0491D2;\"><b>" +
            item.Title + "</b></a><span style=\"color: rgb(116,118,120);\"><br><small>" + item.PublishDate +
            "</small></span></div>";
  }
  return html;
}

std::string TNewsGroupPages::BuildShowMoreHTML(const std::string& AClassName, int AUnreadNewsCount) const {
  std::string html =
      "<a href=\"" + FUrlToOpen + "\" class=\"" + AClassName + "\"><span>" + TranslateText("Show more") + "</span>";
  if (AUnreadNewsCount > 0)
    html += "<span id=\"badge\">" + (AUnreadNewsCount <= 9 ? std::to_string(AUnreadNewsCount) : std::string("9+")) +
            "</span>";
  return html + "</a>";
}

std::string TNewsGroupPages::BuildNoNewsHTML() const {
  const std::string head =
      "<head><style>html {overflow: hidden; position: fixed; border: 0px;}body {font-family: Tahoma, Arial, "
      "Helvetica, Sans-serif; margin-right: 20px; margin-left: 2px; margin-top: 4px;}a {text-decoration: none; color: "
      "#00AEEF}.newscontainer {font-size: 13px; text-align: center;background-color: transparent; color: black; "
      "text-decoration: none;padding: 10px 20px; position: fixed; top: 40%; left: 5%;border: 1px solid "
      "white;}.newscontainer:hover {background-color: #d7f2ff; border: 1px solid #0087CC;}</style></head>";
  const std::string body = "<body><div class=\"newscontainer\"><a href=\"" + FCommunitiesUrl +
                           "\"><b>Check out the latest news and updates about Quelto \xC2\xBB</b></a></div></body>";
  return THTMLCodeGenerator::GenerateHTML(head, body);
}

bool TNewsGroupPages::IsShowMoreUrl(const std::string& AUrl) const { return SameTextAscii(AUrl, FUrlToOpen); }

}  // namespace qvx
