// The scripting server's per-request costs.
//
//   BM_EnvelopeRoundTrip/1024  one iteration opens a sealed request of that
//                              many bytes of JSON as the server does
//                              (decryption, JSON, the reply code taken out)
//                              and seals it again as the reply.
//   BM_FindObjectByGuid/100000 one iteration finds one of that many registered
//                              objects by the text of its GUID, as the query
//                              handlers do.
//   BM_DefaultReplyRedaction/N one iteration answers a request for no handler
//                              whose path names the default password in each
//                              of its N segments: the default reply, the
//                              password taken out wherever it stands.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "project/QASContentData.h"
#include "bench/support/BenchSizes.h"
#include "scripting/AppServer.h"
#include "scripting/AppServerInterface.h"
#include "scripting/ScriptingInit.h"
#include "scripting/ServerEncryption.h"
#include "tests/support/FakeQASAdapters.h"

namespace qvx::scripting_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeScripting();
    return true;
  }();
  (void)initialized;
}

// Goal of BM_EnvelopeRoundTrip/1024: under 30 us for sealing and opening a 1 KB request.
void BM_EnvelopeRoundTrip(benchmark::State& state) {
  EnsureUnits();
  std::string request = R"({"action":{"commands":[")";
  while (request.size() + 18 < static_cast<std::size_t>(state.range(0))) request += 'x';
  request += R"("]},"ReplyCode":"1"})";
  const TEncryptionHandlerServer server("a password of some length");
  std::string cipher, iv;
  EncryptText(request, server.Key(), cipher, iv);
  for (auto _ : state) {
    std::string error, code;
    std::unique_ptr<TCDObject> opened;
    if (!server.InterpretRequest(cipher, iv, error, opened, code)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(server.BuildResponse(opened.get(), code));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EnvelopeRoundTrip)->Arg(1024)->Unit(benchmark::kMicrosecond);

class TLookupHandler : public TRHQuery {
  QVX_REQUEST_HANDLER(TLookupHandler, TRHQuery)

public:
  using TRHQuery::TRHQuery;
  static std::string GetHandlerName() { return "lookup"; }

protected:
  void _Handle(TQASContentData*) override {}
};

// Goal of BM_FindObjectByGuid: under 1 us a lookup over 10^5 registered objects.
void BM_FindObjectByGuid(benchmark::State& state) {
  EnsureUnits();
  test::FakeQASAdapters fake;
  std::vector<QvxPtr<test::TQASFakePaint>> objects;
  std::vector<std::string> guids;
  fake.Manager.LockRevert();
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    objects.push_back(test::TQASFakePaint::Create(&fake.Manager));
    guids.push_back(objects.back()->UniqueID().AsText());
  }
  fake.Manager.UnlockRevert();
  TURIParser parser("/lookup");
  TLookupHandler handler(&parser, fake.Callback());
  std::size_t next = 0;
  std::string error;
  for (auto _ : state) {
    TQvxObject* found = handler.FindObjectByGuid(guids[next], error);
    if (!found) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(found);
    next = (next + 7919) % guids.size();
  }
  objects.clear();
}
BENCHMARK(BM_FindObjectByGuid)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DefaultReplyRedaction(benchmark::State& state) {
  EnsureUnits();
  TQvxAppServer server{"ResultViewer3D", "bench", 10000, "secret"};
  server.SetPassword("");
  TServerRequest request;
  request.Method = "GET";
  request.Path = "/nosuch";
  for (std::int64_t i = 0; i < state.range(0); ++i) request.Path += "/secret";
  for (auto _ : state) benchmark::DoNotOptimize(server.Serve(request).Body.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(request.Path.size()));
}
// Goal of BM_DefaultReplyRedaction: no goal (its time in proportion to the path: at 32,000 segments about 8 times
// that at 4,000).
BENCHMARK(BM_DefaultReplyRedaction)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({bench::SizeArgs({4000}, {4000, 32000})});

}  // namespace qvx::scripting_bench
