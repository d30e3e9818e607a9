// Files of read news items (any bytes): a load over a known feed marks only
// items of that feed, an unreadable file is deleted, and writing the marks back
// gives a file that the next load reads to the same marks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "ui/shell/QueltoNews.h"

namespace {

const char kFeed[] =
    "<rss><channel>"
    "<item><title>A</title><guid>a-1</guid><pubDate>Tue, 05 Mar 2024 14:07:09 +0100</pubDate></item>"
    "<item><title>B</title><guid>B-2</guid><pubDate>Mon, 04 Mar 2024 14:07:09 +0100</pubDate></item>"
    "<item><title>C</title><link>https://x.test/b/news/c-3/</link><pubDate>Sun, 03 Mar 2024 14:07:09</pubDate></item>"
    "</channel></rss>";

}  // namespace

QVX_FUZZ_TARGET(NewsReadItems, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { ::setenv("XDG_DATA_HOME", fuzz::TemporaryFolder().c_str(), 1); });
  static TQueltoNews news("2DX");
  std::ofstream(news.GetXmlFileName(rftCorvaneOnlineEvents), std::ios::trunc) << kFeed;
  const std::string file = news.GetReadNewsFileName();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(AData), static_cast<std::streamsize>(ASize));
  if (!news.LoadNewsData() || news.Count() != 3) std::abort();
  const int marked = news.GetReadNewsCount();
  news.WriteOldNews();
  if (!std::filesystem::exists(file)) std::abort();
  if (!news.LoadNewsData() || news.GetReadNewsCount() != marked) std::abort();
  return 0;
}
