// The scripting server over loopback sockets, as clients see it: keep-alive
// clients on their own threads against the server and its thread pool, with
// the fixture's thread standing for the user-interface thread.
//
//   BM_ScriptingPeekLast/8/E   eight clients ask "exceptions" (no lock, the
//                              connection's thread), plain (E 0) or encrypted
//                              (E 1). Counter requests_per_second.
//   BM_ScriptingCommandsEcho/8 eight clients run "echo" through "commands"
//                              (write lock, user-interface thread). Counters
//                              requests_per_second, latency_p50_ms, latency_p99_ms.
//   BM_ScriptingMixedLoad/C/E  C keep-alive clients (8 or 128), plain (E 0) or
//                              encrypted (E 1), the load test's mix of valid and
//                              malformed requests. Counters as above.
//   BM_ListSublist/N           "sublist" of a tenth of a listable of N items.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "scripting/ScriptingInit.h"
#include "tests/support/RunningServer.h"
#include "tests/support/ScriptingClient.h"

namespace qvx::server_bench {

using test::RunningServer;
namespace client = test::scripting_client;
using bench::SmokeOr;

void EnsureUnits() {
  static const bool initialized = [] {
    initializeScripting();
    return true;
  }();
  (void)initialized;
}

// Runs ARequest AEach times on each of AClients threads; the latencies in ms.
template <class F>
std::vector<double> RunClients(RunningServer& AServer, int AClients, int AEach, F ARequest, bool& AFailed) {
  std::vector<double> latencies;
  std::mutex lock;
  std::vector<std::thread> threads;
  for (int t = 0; t < AClients; ++t)
    threads.emplace_back([&, t] {
      httplib::Client http = AServer.Client();
      std::vector<double> own;
      own.reserve(static_cast<std::size_t>(AEach));
      for (int i = 0; i < AEach; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!ARequest(http, t, i)) {
          std::lock_guard guard(lock);
          AFailed = true;
        }
        own.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      std::lock_guard guard(lock);
      latencies.insert(latencies.end(), own.begin(), own.end());
    });
  for (std::thread& thread : threads) thread.join();
  return latencies;
}

void Report(benchmark::State& AState, std::vector<double>& ALatencies, std::int64_t ARequests) {
  AState.counters["requests_per_second"] =
      benchmark::Counter(static_cast<double>(ARequests), benchmark::Counter::kIsRate);
  if (ALatencies.empty()) return;
  std::sort(ALatencies.begin(), ALatencies.end());
  AState.counters["latency_p50_ms"] = ALatencies[ALatencies.size() / 2];
  AState.counters["latency_p99_ms"] = ALatencies[std::min(ALatencies.size() - 1, ALatencies.size() * 99 / 100)];
  AState.counters["latency_max_ms"] = ALatencies.back();
}

// Each iteration runs AEach requests on each of AClients threads (after ABefore)
// and the last iteration's latencies are reported.
template <class F, class B>
void RunLoad(benchmark::State& AState, RunningServer& AServer, int AClients, int AEach, F ARequest, B ABefore) {
  std::vector<double> latencies;
  bool failed = false;
  std::int64_t requests = 0;
  for (auto _ : AState) {
    ABefore();
    latencies = RunClients(AServer, AClients, AEach, ARequest, failed);
    requests += static_cast<std::int64_t>(AClients) * AEach;
  }
  if (failed) AState.SkipWithError("a request failed");
  Report(AState, latencies, requests);
}

// Goal of BM_ScriptingPeekLast/8/0: at least 20,000 requests/s plain on 8 cores.
// Goal of BM_ScriptingPeekLast/8/1: at least 8,000 requests/s encrypted on 8 cores.
void BM_ScriptingPeekLast(benchmark::State& state) {
  EnsureUnits();
  const int clients = static_cast<int>(state.range(0));
  const bool encrypted = state.range(1) != 0;
  const std::string password = encrypted ? "a password of some length" : "";
  RunningServer running(password);
  const int each = SmokeOr(100, 5000);
  const std::string body = R"({"action":{"name":"peeklast"}})";
  RunLoad(
      state, running, clients, each,
      [&](httplib::Client& AHttp, int, int) {
        const auto reply = encrypted
                               ? AHttp.Post("/exceptions", client::SealRequest(body, password, "1"), "application/json")
                               : AHttp.Post("/exceptions", body, "application/json");
        return reply && reply->status == 200;
      },
      [] {});
}
BENCHMARK(BM_ScriptingPeekLast)->Args({8, 0})->Args({8, 1})->UseRealTime()->Unit(benchmark::kMillisecond);

// Goal of BM_ScriptingCommandsEcho/8: at least 2,000 requests/s, latency_p50_ms <= 1, latency_p99_ms <= 5.
void BM_ScriptingCommandsEcho(benchmark::State& state) {
  EnsureUnits();
  const int clients = static_cast<int>(state.range(0));
  RunningServer running;
  const int each = SmokeOr(50, 2000);
  RunLoad(
      state, running, clients, each,
      [&](httplib::Client& AHttp, int, int) {
        const auto reply = AHttp.Post("/commands", R"({"action":{"commands":["echo"]}})", "application/json");
        return reply && reply->status == 200;
      },
      [&] { running.Fake.Interpreter.Commands.clear(); });
}
BENCHMARK(BM_ScriptingCommandsEcho)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// BM_ScriptingMixedLoad/C/E: C keep-alive clients, plain (E 0) or encrypted (E 1), share the
// load test's requests.
// Goal of BM_ScriptingMixedLoad: on 8 cores, plain at least 3,000 requests/s with latency_p99_ms <= 20,
//   for 8 and for 128 clients; encrypted at least 1,500 requests/s.
void BM_ScriptingMixedLoad(benchmark::State& state) {
  EnsureUnits();
  const int clients = static_cast<int>(state.range(0));
  const bool encrypted = state.range(1) != 0;
  const std::string password = encrypted ? "the load's password" : "";
  RunningServer running(password);
  const std::string paint = running.Fake.Paint->UniqueID().AsText();
  const std::string items = running.Fake.Items->UniqueID().AsText();
  const std::string colour = running.Fake.Paint->GetIntrinsicPropertyByName("Colour")->UniqueID().AsText();
  const std::vector<std::pair<std::string, std::string>> valid = {
      {"/commands", R"({"action":{"commands":["echo a"]}})"},
      {"/members", R"({"action":{"members":["", ")" + paint + R"("]}})"},
      {"/propertyvalues", R"({"action":{"propertyvalues":[")" + paint + R"("]}})"},
      {"/list", R"({"action":{"listqueries":[{"method":"sublist","guid":")" + items + R"("}]}})"},
      {"/enumeration", R"({"action":{"enumeration":[")" + colour + R"("]}})"},
      {"/namedobjects", R"({"action":{"namedobjects":["Paint","Nobody"]}})"},
  };
  // The same number of requests whatever the number of clients.
  const int each = std::max(1, SmokeOr(400, 80000) / clients);
  RunLoad(
      state, running, clients, each,
      [&](httplib::Client& AHttp, int AClient, int AIndex) {
        const int kind = (AClient * 7919 + AIndex * 31) % 10;
        if (kind < 7) {
          const auto& [route, body] = valid[static_cast<std::size_t>((AClient + AIndex) % valid.size())];
          const auto reply =
              AHttp.Post(route, encrypted ? client::SealRequest(body, password, "m") : body, "application/json");
          return reply && reply->status == 200;
        }
        // Malformed requests, no wrong passwords: the server answers those ever later on purpose.
        httplib::Result reply = kind == 7   ? AHttp.Post("/commands", "{\"action\": [", "application/json")
                                : kind == 8 ? AHttp.Post("/members", R"({"Code":"!!"})", "application/json")
                                            : AHttp.Post("/members", "[1, 2]", "application/json");
        return reply && reply->status >= 400 && reply->status < 500;
      },
      [&] { running.Fake.Interpreter.Commands.clear(); });
}
BENCHMARK(BM_ScriptingMixedLoad)
    ->Args({8, 0})
    ->Args({128, 0})
    ->Args({8, 1})
    ->Args({128, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    // 80,000 requests, seconds a run at full size: their rate is as steady in one run as in three.
    ->Apply(bench::OnceAtFullSize);

// Goal of BM_ListSublist: "sublist" of 10^4 items of a listable with 10^5 under 50 ms.
void BM_ListSublist(benchmark::State& state) {
  EnsureUnits();
  const int count = static_cast<int>(state.range(0));
  test::FakeQASAdapters fake(count);
  TQvxAppServer server("ResultViewer3D", "bench", 10000, "");
  server.SetPassword("");
  server.AddServerInterface(&fake.ProjectManager);
  server.AddServerInterface(&fake.Registry);
  server.AddServerInterface(&fake.Representer);
  TServerRequest request;
  request.Method = "POST";
  request.Path = "/list";
  request.ContentType = "application/json";
  request.Body = R"({"action":{"listqueries":[{"method":"sublist","guid":")" + fake.Items->UniqueID().AsText() +
                 R"(","startindex":0,"stopindex":)" + std::to_string(count / 10) + "}]}}";
  for (auto _ : state) {
    const TServerReply reply = server.Serve(request);
    if (reply.Status != 200) {
      state.SkipWithError("the list request failed");
      break;
    }
    benchmark::DoNotOptimize(reply.Body.data());
  }
  state.counters["items"] = count / 10;
}
BENCHMARK(BM_ListSublist)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Arg(SmokeOr(10000, 100000)); })
    ->Unit(benchmark::kMillisecond);

}  // namespace qvx::server_bench
