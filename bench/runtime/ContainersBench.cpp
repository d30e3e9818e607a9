// Throughput of the runtime's containers, UTF conversion and memory streams.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Streams.h"
#include "runtime/Utf.h"

namespace containers_bench {

std::vector<std::string> names(int n) {
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) result.push_back("PropertyName_" + std::to_string(i * 7919));
  return result;
}

}  // namespace containers_bench

// Registry-like use: fill once, then look names up with different letter case.
static void BM_CaseInsensitiveDictionaryLookup(benchmark::State& state) {
  const auto keys = containers_bench::names(static_cast<int>(state.range(0)));
  qvx::TCaseInsensitiveDictionary<int> d;
  for (std::size_t i = 0; i < keys.size(); ++i) d.Add(keys[i], static_cast<int>(i));
  std::vector<std::string> upper = keys;
  for (auto& k : upper)
    for (auto& c : k) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.Find(upper[i]));
    if (++i == upper.size()) i = 0;
  }
}
// Goal of BM_CaseInsensitiveDictionaryLookup: no goal.
BENCHMARK(BM_CaseInsensitiveDictionaryLookup)->Arg(1000)->Arg(100000);

// Adding and removing in turns keeps the holes and the index busy.
static void BM_DictionaryAddRemove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    qvx::TDictionary<int, int> d;
    for (int i = 0; i < n; ++i) d.Add(i * 1024, i);
    for (int i = 0; i < n; i += 2) d.Remove(i * 1024);
    for (int i = 0; i < n; i += 2) d.Add(i * 1024, i);
    benchmark::DoNotOptimize(d.Count());
  }
  state.SetItemsProcessed(state.iterations() * n * 2);
}
// Goal of BM_DictionaryAddRemove: no goal.
BENCHMARK(BM_DictionaryAddRemove)->Arg(100000);

static void BM_Utf8ToUtf16(benchmark::State& state) {
  std::string text;
  while (text.size() < 1 << 20) text += "Displacement |u| \xE2\x82\xAC \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 ";
  for (auto _ : state) benchmark::DoNotOptimize(qvx::Utf8ToUtf16(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
// Goal of BM_Utf8ToUtf16: no goal.
BENCHMARK(BM_Utf8ToUtf16);

static void BM_MemoryStreamTypedWrites(benchmark::State& state) {
  for (auto _ : state) {
    qvx::TMemoryStream s;
    for (int i = 0; i < 100000; ++i) {
      s.WriteInt32(i);
      s.WriteDouble(i * 0.5);
    }
    benchmark::DoNotOptimize(s.Size());
  }
  state.SetBytesProcessed(state.iterations() * 100000 * 12);
}
// Goal of BM_MemoryStreamTypedWrites: no goal.
BENCHMARK(BM_MemoryStreamTypedWrites);
