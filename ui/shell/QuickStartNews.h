// The start page's news group without widgets: the page of the latest three
// news items with the "Show more" link and its badge of unread news, the page
// without news, and when a new page must be written.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "ui/shell/NewsFeedView.h"

namespace qvx {

struct TSimpleNewsRec {
  std::string Title;
  std::string PublishDate;
  std::string Link;
  // All three texts equal without regard to letter case.
  bool operator==(const TSimpleNewsRec& AOther) const;
};

using TSimpleNewsCache = std::array<TSimpleNewsRec, 3>;

class TNewsGroupPages {
public:
  // AShowMoreUrl: the "Show more" target (the events feed's page); ACommunitiesUrl: the no-news link.
  TNewsGroupPages(std::string AShowMoreUrl, std::string ACommunitiesUrl)
      : FUrlToOpen(std::move(AShowMoreUrl)), FCommunitiesUrl(std::move(ACommunitiesUrl)) {}

  // The source of the news items (index 0, 1, 2); without one, empty records.
  std::function<TSimpleNewsRec(int AIndex)> GetSimpleNewsHandler;

  // The page to write and whether it is forced; empty when the shown page stays
  // (badge hidden and the same three items).
  struct TRender {
    std::string Html;
    bool Force = false;
  };
  TRender RenderNews(bool AHasNews, int AUnreadNewsCount, bool AHideBadge);

  std::string BuildNewsHTML(int AUnreadNewsCount, bool AHideBadge) const;
  std::string BuildNewsItemsHTML(const std::string& AClassName) const;
  std::string BuildShowMoreHTML(const std::string& AClassName, int AUnreadNewsCount) const;
  std::string BuildNoNewsHTML() const;
  // True for the "Show more" target: the owner shows the news window and the browser does not navigate.
  bool IsShowMoreUrl(const std::string& AUrl) const;
  const std::string& ShowMoreUrl() const { return FUrlToOpen; }

  const TSimpleNewsCache& Cache() const { return FSimpleNewsCache; }

private:
  TSimpleNewsCache GetNews() const;

  TSimpleNewsCache FSimpleNewsCache;
  std::string FUrlToOpen;
  std::string FCommunitiesUrl;
};

}  // namespace qvx
