// The news of the maker's three RSS feeds (news posts, online events, community
// pages): the list of items read from the downloaded feed files, which items the
// user has read (kept in the file of read items), the feed files' backups, and
// the rules by which the backups stand in when a download fails.
//
// All files lie in the news folder: the user's data folder, the application's
// identifier ("2DX" or "3D"), "NewsFeed". Unreadable feed files and an
// unreadable file of read items are deleted; nothing is reported.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Enum.h"

namespace qvx {

#define QVX_RSS_FEED_TYPE(X) X(rftCorvaneNews) X(rftCorvaneOnlineEvents) X(rftCorvaneCommunities)
QVX_ENUM(TRssFeedType, int, QVX_RSS_FEED_TYPE)
#undef QVX_RSS_FEED_TYPE
using enum TRssFeedType;

#define QVX_NEWS_CATEGORY(X) X(ncNews) X(ncEvents) X(ncCorvaneCommunities)
QVX_ENUM(TNewsCategory, int, QVX_NEWS_CATEGORY)
#undef QVX_NEWS_CATEGORY
using enum TNewsCategory;

// Exception "Unexpected quelto news feed type: %d" for a value outside the table.
TNewsCategory CategoryOfFeed(TRssFeedType AType);
std::string FeedFileName(TRssFeedType AType);        // "CorvaneNews.xml" ...
std::string FeedBackupFileName(TRssFeedType AType);  // "CorvaneNewsBackup.xml" ...
std::string CategoryElementName(TNewsCategory ACategory);
// The caption of a category ("News", "Events", "Corvane communities"), translated.
std::string CategoryCaption(TNewsCategory ACategory);
inline constexpr const char* kReadNewsFileName = "QueltoNewsOld.xml";

class TNewsItem {
public:
  std::string Title;
  std::string Link;
  std::string Description;
  std::string Content;
  std::string PublishDate;
  bool AlreadyShown = false;
  std::string ID;
  TRssFeedType RssFeedType = rftCorvaneNews;

  TNewsCategory Category() const { return CategoryOfFeed(RssFeedType); }
  // Description, or Content when the description is blank.
  const std::string& GetDescription() const;
  // The text between the first "/news/" of a link and the next "/"; empty without them.
  static std::string ParseNewsGUID(const std::string& ANewsLink);
};

// The news folder of an application identifier (made with its parents when asked for).
std::string QueltoNewsFeedDataFolder(const std::string& AAppIdentifier);
// The date of an RSS "pubDate" ("Tue, 05 Mar 2024 14:07:09 +0100", the zone not
// applied); the current date and time for a text that gives none.
TDateTime RFC822ToDateTime(const std::string& ADate);

class TQueltoNews {
public:
  explicit TQueltoNews(std::string AAppIdentifier);

  const std::string& AppIdentifier() const { return FAppIdentifier; }
  std::string GetXmlFileName(TRssFeedType AType) const;
  std::string GetBackupXmlFileName(TRssFeedType AType) const;
  std::string GetReadNewsFileName() const;

  // Reads the three feed files (in table order) into the list, marks the read
  // items and sorts newest first; true when at least one file was read.
  bool LoadNewsData();
  // Restores missing feed files from their backups, then loads; false without
  // any feed file (the list untouched).
  bool LoadNewsDataFromBackupFiles();
  // Writes the file of read items from the list; a failure is dropped.
  void WriteOldNews() const;

  bool NewsLoaded() const { return FNewsLoaded; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TNewsItem& GetItem(int AIndex) const { return *FItems.at(static_cast<std::size_t>(AIndex)); }
  // The first item of the ID (any letter case) in the category; -1 when none.
  int IndexOf(const std::string& ANewsID, TNewsCategory ACategory) const;
  // The last item of the link (any letter case); -1 when none.
  int GetIndexByNewsLink(const std::string& ALink) const;
  int GetReadNewsCount() const;
  bool HasUpdatedRssFeedFiles() const;
  void Clear();
  void Add(std::unique_ptr<TNewsItem> AItem) { FItems.push_back(std::move(AItem)); }

  // Called once at the end of every load (observers of the list).
  int Subscribe(std::function<void()> AObserver);
  void Unsubscribe(int AId);

private:
  // Appends the file's items; false for a missing file, and for an unreadable one, which is deleted.
  bool readFeedFile(TRssFeedType AType);
  void markReadItems();
  void sortNews();
  void notify() const;

  std::string FAppIdentifier;
  std::vector<std::unique_ptr<TNewsItem>> FItems;
  bool FNewsLoaded = false;
  std::vector<std::pair<int, std::function<void()>>> FObservers;
  int FNextObserver = 1;
};

class TQueltoNewsServer {
public:
  explicit TQueltoNewsServer(std::string AAppIdentifier) : FQueltoNews(std::move(AAppIdentifier)) {}

  TQueltoNews& QueltoNews() { return FQueltoNews; }
  // LoadNewsData, else (an error counting as false) LoadNewsDataFromBackupFiles.
  TQueltoNews& LoadNewsFromXml();
  // Copies the file over the target when AIsValidSourceFile and the file exists.
  static void BackupXmlTo(const std::string& AFileName, const std::string& AToFileName, bool AIsValidSourceFile);

private:
  TQueltoNews FQueltoNews;
};

}  // namespace qvx
