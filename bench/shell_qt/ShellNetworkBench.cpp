// The news texts' decoding and the link service's client without a network.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NewsFeedFiles.h"
#include "ui/shell/HtmlGenerator.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/QueltoNews.h"

namespace qvx {
namespace shell_network_bench {

// Feed texts of 200 characters with the references feeds carry.
std::vector<std::string> FeedTexts(int ACount) {
  static const std::string pieces[] = {"Caf&#233; ", "&amp; ",  "Tunnel ",     "&quot;deep&quot; ",
                                       "&#8230; ",   "&copy; ", "excavation ", "l&apos;eau "};
  std::vector<std::string> texts;
  for (int i = 0; i < ACount; ++i) {
    std::string text;
    for (int k = i; text.size() < 200; ++k) text += pieces[k % std::size(pieces)];
    text.resize(200);
    texts.push_back(std::move(text));
  }
  return texts;
}

// Goal of BM_DecodeHtmlEntities: 10^4 texts of 200 characters under 20 ms.
void BM_DecodeHtmlEntities(benchmark::State& AState) {
  const std::vector<std::string> texts = FeedTexts(static_cast<int>(AState.range(0)));
  for (auto _ : AState)
    for (const std::string& text : texts) benchmark::DoNotOptimize(THTMLDecoder::Decode(text));
  AState.SetItemsProcessed(AState.iterations() * AState.range(0));
}
BENCHMARK(BM_DecodeHtmlEntities)->Arg(bench::SmokeOr(100, 10000))->Unit(benchmark::kMillisecond);

// A link service on a loopback port that nobody listens on.
TLinkServiceSettings ClosedService() {
  int port = 0;
  {
    test::LoopbackHttpServer gone;
    port = gone.Port();
  }
  TLinkServiceSettings settings;
  settings.ServiceAddress = "https://127.0.0.1:" + std::to_string(port) + "/WebService/";
  return settings;
}

// Goal of BM_GetURLOffline: the first GetURL against a closed loopback port under 50 ms, each later one under 1 us (no
// request).
void BM_GetURLOffline(benchmark::State& AState) {
  const TLinkServiceSettings previous = TLokarServerInterface::Settings();
  TLokarServerInterface::SetSettings(ClosedService());
  const bool first = AState.range(0) == 0;
  for (auto _ : AState) {
    if (first) TLokarServerInterface::ResetServiceFailed();
    benchmark::DoNotOptimize(TLokarServerInterface::GetURL(llQueltoFeedNews, "en"));
  }
  TLokarServerInterface::SetSettings(previous);
  TLokarServerInterface::ResetServiceFailed();
}
// Argument 0: the first call (the service is asked and fails); 1: the later ones.
BENCHMARK(BM_GetURLOffline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Goal of BM_LoadNewsFeeds: three feeds of 200 items with read marks, from files, under 30 ms.
void BM_LoadNewsFeeds(benchmark::State& AState) {
  const int count = static_cast<int>(AState.range(0));
  test::ScopedNewsFolder folder;
  TQueltoNews news("3D");
  for (TRssFeedType type : {rftCorvaneNews, rftCorvaneOnlineEvents, rftCorvaneCommunities}) {
    std::vector<test::RssItem> items;
    for (int i = 0; i < count; ++i) {
      const std::string id = std::to_string(static_cast<int>(type)) + "-" + std::to_string(i);
      items.push_back(
          {"Item " + id, "https://community.test/b/news/item-" + id + "/", id,
           "Tue, " + std::to_string(1 + i % 28) + " Mar 2024 " + std::to_string(10 + i % 12) + ":07:09 +0100",
           "<![CDATA[<p>A post about tunnels, dams &amp; excavations, number " + id + ".</p>]]>"});
    }
    std::ofstream(news.GetXmlFileName(type)) << test::RssFeed(items);
  }
  news.LoadNewsData();
  for (int i = 0; i < news.Count(); i += 2) news.GetItem(i).AlreadyShown = true;
  news.WriteOldNews();
  for (auto _ : AState) {
    news.LoadNewsData();
    benchmark::DoNotOptimize(news.GetReadNewsCount());
  }
  AState.SetItemsProcessed(AState.iterations() * 3 * count);
}
BENCHMARK(BM_LoadNewsFeeds)->Arg(bench::SmokeOr(20, 200))->Unit(benchmark::kMillisecond);

// One feed of N items and a file of read ids marking every other one, loaded from files.
void BM_LoadLongNewsFeed(benchmark::State& AState) {
  const auto count = static_cast<std::size_t>(AState.range(0));
  test::ScopedNewsFolder folder;
  TQueltoNews news("3D");
  std::vector<test::RssItem> items;
  std::string read = "<OldNews><News><ShownNews>";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string id = "id-" + std::to_string(i);
    items.push_back({"Item", "https://community.test/b/news/" + id + "/", id, "Mon, 04 Mar 2024 10:00:00 +0000", "d"});
    if (i % 2 == 0) read += "<ID>ID-" + std::to_string(i) + "</ID>";
  }
  read += "</ShownNews></News></OldNews>";
  std::ofstream(news.GetXmlFileName(rftCorvaneNews)) << test::RssFeed(items);
  std::ofstream(news.GetReadNewsFileName()) << read;
  for (auto _ : AState) {
    news.Clear();
    news.LoadNewsData();
    benchmark::DoNotOptimize(news.GetReadNewsCount());
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(count));
}
// Goal of BM_LoadLongNewsFeed: no goal (its time in proportion to the items: at 32,768 about 8 times that at 4,096).
BENCHMARK(BM_LoadLongNewsFeed)->Unit(benchmark::kMillisecond)->ArgsProduct({bench::SizeArgs({512}, {4096, 32768})});

}  // namespace shell_network_bench
}  // namespace qvx
