// The news texts' decoding and the link service's client without a network.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "tests/support/LoopbackHttpServer.h"
#include "ui/shell/HtmlGenerator.h"
#include "ui/shell/LinkService.h"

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

}  // namespace shell_network_bench
}  // namespace qvx
