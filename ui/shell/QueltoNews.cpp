#include "ui/shell/QueltoNews.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "core/Translate.h"
#include "platform/os/KnownFolders.h"
#include "runtime/AsciiText.h"
#include "runtime/Dictionary.h"
#include "runtime/Exceptions.h"
#include "runtime/NameIndex.h"
#include "runtime/Format.h"
#include "ui/shell/HtmlGenerator.h"

namespace qvx {

namespace quelto_news_detail {

namespace fs = std::filesystem;

struct TFeedRow {
  const char* File;
  const char* Backup;
  const char* Element;
  const char* Caption;
};

constexpr TFeedRow kFeeds[] = {
    {"CorvaneNews.xml", "CorvaneNewsBackup.xml", "News", "News"},
    {"CorvaneOnlineEvents.xml", "CorvaneOnlineEventsBackup.xml", "Events", "Events"},
    {"CorvaneCommunities.xml", "CorvaneCommunitiesBackup.xml", "CorvaneCommunities", "Corvane communities"},
};

const TFeedRow& RowOf(int AValue) {
  if (AValue < 0 || AValue >= static_cast<int>(std::size(kFeeds)))
    throw Exception(Format("Unexpected quelto news feed type: %d", {AValue}));
  return kFeeds[AValue];
}

std::string TrimBlanks(std::string_view AText) {
  const auto first = AText.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(AText.substr(first, AText.find_last_not_of(" \t\r\n") - first + 1));
}

// The element's own text; a blank one whose first child is a CDATA section gives that section's text.
std::string ElementText(const pugi::xml_node& AElement) {
  std::string text;
  for (pugi::xml_node child = AElement.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata) text += child.value();
  if (TrimBlanks(text).empty() && AElement.first_child().type() == pugi::node_cdata)
    text = AElement.first_child().value();
  return text;
}

std::string ChildText(const pugi::xml_node& AItem, const char* AName) {
  const pugi::xml_node child = AItem.child(AName);
  return child ? THTMLDecoder::Decode(ElementText(child)) : std::string();
}

void RemoveFile(const std::string& AFileName) {
  std::error_code ignored;
  fs::remove(AFileName, ignored);
}

bool FileExists(const std::string& AFileName) {
  std::error_code ignored;
  return fs::is_regular_file(AFileName, ignored);
}

// A decimal number of 0..65535; false for anything else.
bool SmallNumber(std::string_view AText, int& AValue) {
  if (AText.empty() || AText.size() > 5) return false;
  int value = 0;
  for (char c : AText) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  AValue = value;
  return true;
}

}  // namespace quelto_news_detail

TNewsCategory CategoryOfFeed(TRssFeedType AType) {
  (void)quelto_news_detail::RowOf(static_cast<int>(AType));
  return static_cast<TNewsCategory>(static_cast<int>(AType));
}
std::string FeedFileName(TRssFeedType AType) { return quelto_news_detail::RowOf(static_cast<int>(AType)).File; }
std::string FeedBackupFileName(TRssFeedType AType) { return quelto_news_detail::RowOf(static_cast<int>(AType)).Backup; }
std::string CategoryElementName(TNewsCategory ACategory) {
  return quelto_news_detail::RowOf(static_cast<int>(ACategory)).Element;
}
std::string CategoryCaption(TNewsCategory ACategory) {
  return TranslateText(quelto_news_detail::RowOf(static_cast<int>(ACategory)).Caption);
}

const std::string& TNewsItem::GetDescription() const {
  return quelto_news_detail::TrimBlanks(Description).empty() ? Content : Description;
}

std::string TNewsItem::ParseNewsGUID(const std::string& ANewsLink) {
  const auto at = ANewsLink.find("/news/");
  if (at == std::string::npos) return {};
  const auto start = at + 6;
  const auto end = ANewsLink.find('/', start);
  if (end == std::string::npos) return {};
  return ANewsLink.substr(start, end - start);
}

std::string QueltoNewsFeedDataFolder(const std::string& AAppIdentifier) {
  const std::string folder =
      IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(GetUserDataFolder() + AAppIdentifier) + "NewsFeed");
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

TDateTime RFC822ToDateTime(const std::string& ADate) {
  using namespace quelto_news_detail;
  std::vector<std::string> tokens;
  std::istringstream words(ADate);
  for (std::string word; words >> word;) tokens.push_back(word);
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int day = 0, year = 0, month = 0, hour = 0, minute = 0, second = 0;
  if (tokens.size() < 5 || !SmallNumber(tokens[1], day) || !SmallNumber(tokens[3], year)) return Now();
  for (int i = 0; i < 12; ++i)
    if (SameTextAscii(tokens[2], months[i])) month = i + 1;
  TDateTime date = 0, time = 0;
  const std::string& clock = tokens[4];
  if (month == 0 || !TryEncodeDate(year, month, day, date) || clock.size() < 8 ||
      !SmallNumber(std::string_view(clock).substr(0, 2), hour) ||
      !SmallNumber(std::string_view(clock).substr(3, 2), minute) ||
      !SmallNumber(std::string_view(clock).substr(6, 2), second) || !TryEncodeTime(hour, minute, second, 0, time))
    return Now();
  return date + time;
}

TQueltoNews::TQueltoNews(std::string AAppIdentifier) : FAppIdentifier(std::move(AAppIdentifier)) {}

std::string TQueltoNews::GetXmlFileName(TRssFeedType AType) const {
  return QueltoNewsFeedDataFolder(FAppIdentifier) + FeedFileName(AType);
}
std::string TQueltoNews::GetBackupXmlFileName(TRssFeedType AType) const {
  return QueltoNewsFeedDataFolder(FAppIdentifier) + FeedBackupFileName(AType);
}
std::string TQueltoNews::GetReadNewsFileName() const {
  return QueltoNewsFeedDataFolder(FAppIdentifier) + kReadNewsFileName;
}

void TQueltoNews::Clear() { FItems.clear(); }

bool TQueltoNews::readFeedFile(TRssFeedType AType) {
  using namespace quelto_news_detail;
  const std::string file = GetXmlFileName(AType);
  if (!FileExists(file)) return false;
  pugi::xml_document document;
  // No entity of the document's type declaration is expanded (pugixml knows none).
  const pugi::xml_parse_result parsed = document.load_file(file.c_str(), pugi::parse_default, pugi::encoding_utf8);
  const pugi::xml_node channel = parsed ? document.document_element().child("channel") : pugi::xml_node();
  if (!channel) {
    RemoveFile(file);
    return false;
  }
  // The ids met so far, without regard to case: a feed of many items stays linear (the ids hashed and compared
  // count in NameBytesRead).
  std::unordered_set<std::string, TCountedCaseInsensitiveHash, TCountedCaseInsensitiveEqual> ids;
  for (pugi::xml_node node = channel.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element || !SameTextAscii(node.name(), "item")) continue;
    auto item = std::make_unique<TNewsItem>();
    item->RssFeedType = AType;
    item->Title = ChildText(node, "title");
    item->Link = ChildText(node, "link");
    item->PublishDate = ChildText(node, "pubDate");
    item->Description = ChildText(node, "description");
    item->Content = ChildText(node, "content:encoded");
    item->ID = node.child("guid") ? ChildText(node, "guid") : TNewsItem::ParseNewsGUID(item->Link);
    if (TrimBlanks(item->Title).empty() || ids.contains(item->ID)) continue;
    ids.insert(item->ID);
    FItems.push_back(std::move(item));
  }
  return true;
}

void TQueltoNews::markReadItems() {
  using namespace quelto_news_detail;
  const std::string file = GetReadNewsFileName();
  if (!FileExists(file)) return;
  pugi::xml_document document;
  if (!document.load_file(file.c_str())) {
    RemoveFile(file);
    return;
  }
  // The first item of each id per category, as IndexOf finds it: a long file of read ids stays linear.
  std::vector<std::unordered_map<std::string, std::size_t, TCountedCaseInsensitiveHash, TCountedCaseInsensitiveEqual>>
      firstOfId(EnumCount<TNewsCategory>());
  for (std::size_t i = 0; i < FItems.size(); ++i)
    firstOfId[static_cast<std::size_t>(FItems[i]->Category())].try_emplace(FItems[i]->ID, i);
  for (int c = 0; c < static_cast<int>(EnumCount<TNewsCategory>()); ++c) {
    const auto category = static_cast<TNewsCategory>(c);
    const std::string element = CategoryElementName(category);
    const auto& items = firstOfId[static_cast<std::size_t>(c)];
    for (pugi::xml_node node = document.document_element().first_child(); node; node = node.next_sibling()) {
      if (!SameTextAscii(node.name(), element)) continue;
      for (pugi::xml_node id = node.child("ShownNews").first_child(); id; id = id.next_sibling()) {
        const auto found = items.find(std::string_view(id.text().get()));
        if (found != items.end()) FItems[found->second]->AlreadyShown = true;
      }
      break;
    }
  }
}

void TQueltoNews::sortNews() {
  std::vector<std::pair<TDateTime, std::unique_ptr<TNewsItem>>> dated;
  for (auto& item : FItems) {
    const TDateTime date = RFC822ToDateTime(item->PublishDate);
    dated.emplace_back(date, std::move(item));
  }
  std::stable_sort(dated.begin(), dated.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
  FItems.clear();
  for (auto& [date, item] : dated) FItems.push_back(std::move(item));
}

bool TQueltoNews::LoadNewsData() {
  Clear();
  FNewsLoaded = false;
  try {
    for (int t = 0; t < static_cast<int>(EnumCount<TRssFeedType>()); ++t)
      FNewsLoaded = readFeedFile(static_cast<TRssFeedType>(t)) || FNewsLoaded;
    if (FNewsLoaded) {
      markReadItems();
      sortNews();
    }
  } catch (...) {
    notify();
    throw;
  }
  notify();
  return FNewsLoaded;
}

bool TQueltoNews::LoadNewsDataFromBackupFiles() {
  using namespace quelto_news_detail;
  for (int t = 0; t < static_cast<int>(EnumCount<TRssFeedType>()); ++t) {
    const auto type = static_cast<TRssFeedType>(t);
    const std::string file = GetXmlFileName(type), backup = GetBackupXmlFileName(type);
    if (!FileExists(file) && FileExists(backup)) {
      std::error_code ignored;
      fs::copy_file(backup, file, fs::copy_options::overwrite_existing, ignored);
    }
  }
  if (!HasUpdatedRssFeedFiles()) return false;
  return LoadNewsData();
}

void TQueltoNews::WriteOldNews() const {
  try {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("OldNews");
    for (int c = 0; c < static_cast<int>(EnumCount<TNewsCategory>()); ++c) {
      const auto category = static_cast<TNewsCategory>(c);
      pugi::xml_node shown = root.append_child(CategoryElementName(category).c_str()).append_child("ShownNews");
      for (const auto& item : FItems)
        if (item->AlreadyShown && item->Category() == category) shown.append_child("ID").text().set(item->ID.c_str());
    }
    const std::string file = GetReadNewsFileName();
    const std::string temporary = file + ".part";
    if (!document.save_file(temporary.c_str(), "  ")) return;
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) quelto_news_detail::RemoveFile(temporary);
  } catch (...) {
    // A failed save is dropped: the marks stay in memory.
  }
}

int TQueltoNews::IndexOf(const std::string& ANewsID, TNewsCategory ACategory) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Category() == ACategory && SameTextAscii(FItems[i]->ID, ANewsID)) return static_cast<int>(i);
  return -1;
}

int TQueltoNews::GetIndexByNewsLink(const std::string& ALink) const {
  for (std::size_t i = FItems.size(); i-- > 0;)
    if (SameTextAscii(FItems[i]->Link, ALink)) return static_cast<int>(i);
  return -1;
}

int TQueltoNews::GetReadNewsCount() const {
  return static_cast<int>(
      std::count_if(FItems.begin(), FItems.end(), [](const auto& AItem) { return AItem->AlreadyShown; }));
}

bool TQueltoNews::HasUpdatedRssFeedFiles() const {
  for (int t = 0; t < static_cast<int>(EnumCount<TRssFeedType>()); ++t)
    if (quelto_news_detail::FileExists(GetXmlFileName(static_cast<TRssFeedType>(t)))) return true;
  return false;
}

int TQueltoNews::Subscribe(std::function<void()> AObserver) {
  FObservers.emplace_back(FNextObserver, std::move(AObserver));
  return FNextObserver++;
}

void TQueltoNews::Unsubscribe(int AId) {
  std::erase_if(FObservers, [AId](const auto& AEntry) { return AEntry.first == AId; });
}

void TQueltoNews::notify() const {
  const auto observers = FObservers;
  for (const auto& [id, observer] : observers) observer();
}

TQueltoNews& TQueltoNewsServer::LoadNewsFromXml() {
  bool loaded = false;
  try {
    loaded = FQueltoNews.LoadNewsData();
  } catch (...) {
    loaded = false;
  }
  if (!loaded) {
    try {
      FQueltoNews.LoadNewsDataFromBackupFiles();
    } catch (...) {}
  }
  return FQueltoNews;
}

void TQueltoNewsServer::BackupXmlTo(const std::string& AFileName, const std::string& AToFileName,
                                    bool AIsValidSourceFile) {
  if (!AIsValidSourceFile || !quelto_news_detail::FileExists(AFileName)) return;
  std::error_code ignored;
  std::filesystem::copy_file(AFileName, AToFileName, std::filesystem::copy_options::overwrite_existing, ignored);
}

}  // namespace qvx
