// The identifier register under a project's load: identifiers made in this
// session (consecutive buckets per thread) and identifiers read from a file,
// which arrive in any order, registered and then deleted again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "core/UniqueID.h"

namespace qvx {
namespace unique_id_register_bench {

// range(1): 0 identifiers made now, 1 stored ones in random order.
void BM_RegisterAndDeleteIdentifiers(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<TUniqueID> ids(count);
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  for (TUniqueID& id : ids) {
    if (state.range(1) == 0) {
      id = TUniqueID::Make();
      continue;
    }
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    id.Guid.D1 = static_cast<std::uint32_t>(seed >> 32);
    id.Guid.D2 = static_cast<std::uint16_t>(seed >> 16);
  }
  TObject object;
  for (auto _ : state) {
    TUniqueIDRegister reg;
    for (const TUniqueID& id : ids) reg.Add(&object, id);
    for (const TUniqueID& id : ids) reg.Delete(id);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_RegisterAndDeleteIdentifiers: no goal.
BENCHMARK(BM_RegisterAndDeleteIdentifiers)
    ->ArgsProduct({bench::SizeArgs({10000}, {1000000}), {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace unique_id_register_bench
}  // namespace qvx
