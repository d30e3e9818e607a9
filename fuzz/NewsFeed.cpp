// News feed files (any bytes as the news feed's file): the load gives items or
// none and never raises; every item listed has a title that is not blank, no two
// items share an id in any letter case, the list is ordered newest first, and a
// file that could not be read is gone afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_set>

#include "fuzz/support/FuzzSupport.h"
#include "runtime/AsciiText.h"
#include "runtime/Dictionary.h"
#include "ui/shell/QueltoNews.h"

QVX_FUZZ_TARGET(NewsFeed, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { ::setenv("XDG_DATA_HOME", fuzz::TemporaryFolder().c_str(), 1); });
  static TQueltoNews news("3D");
  const std::string file = news.GetXmlFileName(rftCorvaneNews);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(AData), static_cast<std::streamsize>(ASize));
  const bool loaded = news.LoadNewsData();
  if (loaded != std::filesystem::exists(file)) std::abort();
  std::unordered_set<std::string_view, CaseInsensitiveHash, CaseInsensitiveEqual> ids;
  for (int i = 0; i < news.Count(); ++i) {
    const TNewsItem& item = news.GetItem(i);
    if (item.Title.find_first_not_of(" \t\r\n") == std::string::npos) std::abort();
    if (!ids.insert(item.ID).second) std::abort();
    // Newest first; a date that does not parse reads as the moment it is read, so allow a day.
    if (i > 0 && RFC822ToDateTime(news.GetItem(i - 1).PublishDate) + 1.0 < RFC822ToDateTime(item.PublishDate))
      std::abort();
  }
  return 0;
}
