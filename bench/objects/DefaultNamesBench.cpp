// Default names in a manager that holds many objects of one type while some
// are freed and others made: every new object asks the registry for the lowest
// free number of its type name. A state swap does the same on a small scale (a
// name freed and taken again at once), on every phase of a large project.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchSizes.h"
#include "objects/ObjectsInit.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxObjectManager.h"

namespace qvx {
namespace default_names_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeObjects();
    return true;
  }();
  (void)initialized;
}

// Makes range(0) objects named by default; after every tenth, the object in the
// middle of those made so far is freed and a new one takes its number, so that
// the objects made after it look past it again.
void BM_DefaultNames(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    manager.BeginHighPerformanceMode();
    std::vector<QvxPtr<TQvxObject>> objects;
    objects.reserve(count);
    while (objects.size() < count) {
      objects.push_back(TQvxObject::Create(&manager));
      if (objects.size() % 10 == 0) {
        const std::size_t middle = objects.size() / 2;
        objects[middle].reset();
        objects[middle] = TQvxObject::Create(&manager);
      }
    }
    manager.EndHighPerformanceMode();
    state.PauseTiming();
    objects.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_DefaultNames: 10^5 objects under 0.2 s.
BENCHMARK(BM_DefaultNames)->ArgsProduct({bench::SizeArgs({1000}, {1000, 100000})})->Unit(benchmark::kMillisecond);

}  // namespace default_names_bench
}  // namespace qvx
