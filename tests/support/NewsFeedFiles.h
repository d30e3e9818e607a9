// RSS feeds for the news tests: a feed file's text from items, the items the
// tests need (equal guids in two letter cases, CDATA descriptions, /news/
// links, blank titles, broken dates), and a news folder of the test's own (the
// user's data folder pointed at a temporary folder for the life of the guard).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ScopedTempFolder.h"

namespace qvx::test {

struct RssItem {
  std::string Title;
  std::string Link;
  std::optional<std::string> Guid;
  std::string PubDate;
  std::string Description;  // written as it is (may hold a CDATA section)
};

inline std::string RssFeed(const std::vector<RssItem>& AItems) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" "
      "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"><channel><title>Feed</title>\n";
  for (const RssItem& item : AItems) {
    text += "<item><title>" + item.Title + "</title><link>" + item.Link + "</link>";
    if (item.Guid) text += "<guid>" + *item.Guid + "</guid>";
    text += "<pubDate>" + item.PubDate + "</pubDate><description>" + item.Description + "</description></item>\n";
  }
  return text + "</channel></rss>\n";
}

// Items of a news feed, newest last: "Tunnel" and "TUNNEL" share a guid.
inline std::vector<RssItem> NewsItems() {
  return {
      {"Tunnel", "https://community.test/b/news/tunnel-2/", std::string("G-1"), "Mon, 04 Mar 2024 10:00:00 +0000",
       "Tunnel &amp; shaft"},
      {"TUNNEL", "https://community.test/b/news/tunnel-3/", std::string("g-1"), "Tue, 05 Mar 2024 10:00:00 +0000",
       "duplicate"},
      {"  ", "https://community.test/b/news/blank/", std::string("G-2"), "Tue, 05 Mar 2024 11:00:00 +0000", "blank"},
      {"Dam", "https://community.test/b/news/dam-safety/", std::nullopt, "Wed, 06 Mar 2024 09:30:00 +0000",
       "<![CDATA[<p>Dam <b>safety</b></p>]]>"},
  };
}

inline std::vector<RssItem> EventItems() {
  return {
      {"Webinar", "https://community.test/events/webinar", std::string("E-1"), "Thu, 07 Mar 2024 08:00:00 +0000",
       "Caf&#233;"},
      {"Course", "https://community.test/events/course", std::string("E-2"), "Fri, 01 Mar 2024 08:00:00 +0000", "c"},
  };
}

// The user's data folder ($XDG_DATA_HOME) in a temporary folder for the life of the guard.
class ScopedNewsFolder {
public:
  ScopedNewsFolder() {
    const char* previous = std::getenv("XDG_DATA_HOME");
    if (previous) FPrevious = previous;
    ::setenv("XDG_DATA_HOME", FFolder.Folder().c_str(), 1);
  }
  ~ScopedNewsFolder() {
    if (FPrevious) ::setenv("XDG_DATA_HOME", FPrevious->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }
  ScopedNewsFolder(const ScopedNewsFolder&) = delete;
  ScopedNewsFolder& operator=(const ScopedNewsFolder&) = delete;

  const ScopedTempFolder& Data() const { return FFolder; }

private:
  ScopedTempFolder FFolder;
  std::optional<std::string> FPrevious;
};

}  // namespace qvx::test
