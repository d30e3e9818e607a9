// Lookups in the result-variable mapping table, as the database providers and
// the curves make them from any thread, and filling the table at start.
//
// BM_MappedVariablesLookup: one GetMappedVariablesFor per iteration over
// random registered keys and requested counts; the counter s_per_1e7_lookups
// is the time of 10^7 of them (goal: below 0.25 s on one thread).
// BM_BuildMappingTable: the table built from its generated rows (goal: below 2 ms).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "results/varmapping/MappingTable.h"
#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"
#include "results/varmapping/VarMappingInit.h"

namespace {

using namespace qvx;
using Registry = TSQLiteDataProvider_VariableMappingRegistry;

struct TQuery {
  TContourType ContourType;
  TStructureType StructureType;
  bool Is3D;
  TOptional<std::int32_t> Count;
};

// Random keys of the table, each with no count, 1, or the size of one of its entries.
std::vector<TQuery> RandomQueries(std::size_t ACount) {
  const auto& table = Registry::Table();
  const auto& keys = table.Keys();
  std::mt19937 random(65);
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  std::vector<TQuery> queries;
  queries.reserve(ACount);
  for (std::size_t i = 0; i < ACount; ++i) {
    const TVariableKey& key = keys[pick(random)];
    const auto entries = table.EntriesOf(key);
    TOptional<std::int32_t> count;
    switch (random() % 3) {
      case 1: count = 1; break;
      case 2: count = static_cast<std::int32_t>(entries[random() % entries.size()].Size); break;
      default: break;
    }
    queries.push_back({key.ContourType, key.StructureType, key.Dimension == 3, count});
  }
  return queries;
}

void BM_MappedVariablesLookup(benchmark::State& state) {
  initializeVarMapping();
  constexpr std::size_t QueryCount = 1 << 14;  // a power of two: the index wraps with a mask
  const std::vector<TQuery> queries = RandomQueries(QueryCount);
  std::size_t i = 0;
  for (auto _ : state) {
    const TQuery& q = queries[i++ & (QueryCount - 1)];
    TMappedVariableArray entries = Registry::GetMappedVariablesFor(q.ContourType, q.StructureType, q.Is3D, q.Count);
    benchmark::DoNotOptimize(entries);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["s_per_1e7_lookups"] =
      benchmark::Counter(1e-7, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  finalizeVarMapping();
}
// Goal of BM_MappedVariablesLookup: 10^7 lookups under 0.25 s on one thread without allocation.
BENCHMARK(BM_MappedVariablesLookup);

void BM_BuildMappingTable(benchmark::State& state) {
  for (auto _ : state) {
    const TVariableMappingTable table(MappingTableRows());
    benchmark::DoNotOptimize(table.EntryCount());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(MappingTableRows().size()));
}
// Goal of BM_BuildMappingTable: the table filled at start under 2 ms.
BENCHMARK(BM_BuildMappingTable)->Unit(benchmark::kMicrosecond);

}  // namespace
