// Observable objects in bulk: a project load makes up to a million of them, sets
// a value on each (alone, or inside an update bracket as importers do) and the
// closing of the project frees them again.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchSizes.h"
#include "objects/ObjectsInit.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"

namespace qvx {
namespace observable_object_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeObjects();
    return true;
  }();
  (void)initialized;
}

class TBenchObservable : public TQvxObservableObject {
  QVX_METACLASS(TBenchObservable, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Thickness", {}, 0.0, 1000.0, "");
    return list;
  }
};

// Make, change one property on each (range(1): 0 plain, 1 inside BeginUpdate /
// EndUpdate), free. Objects of one manager in its high-performance mode.
void BM_CreateChangeFreeObservables(benchmark::State& state) {
  EnsureUnits();
  const int count = static_cast<int>(state.range(0));
  const bool bracketed = state.range(1) != 0;
  for (auto _ : state) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    manager.BeginHighPerformanceMode();
    QvxPtr<TQvxObjectList> list = TQvxObjectList::Create(&manager, true);
    for (int i = 0; i < count; ++i) {
      TBenchObservable* object = TBenchObservable::Create(&manager).release();
      list->Add(object);
      if (bracketed) object->BeginUpdate();
      object->Property<TIPDouble>("Thickness")->SetValue(1.5);
      if (bracketed) object->EndUpdate();
    }
    manager.EndHighPerformanceMode();
    list.reset();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_CreateChangeFreeObservables: no goal.
BENCHMARK(BM_CreateChangeFreeObservables)
    ->ArgsProduct({bench::SizeArgs({1000}, {1000, 1000000}), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Objects nobody inspects: made and freed without touching a property.
void BM_CreateFreeUntouchedObservables(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<QvxPtr<TBenchObservable>> objects;
  objects.reserve(count);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) objects.push_back(TBenchObservable::Create(nullptr));
    objects.clear();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_CreateFreeUntouchedObservables: no goal.
BENCHMARK(BM_CreateFreeUntouchedObservables)
    ->ArgsProduct({bench::SizeArgs({1000}, {1000, 1000000})})
    ->Unit(benchmark::kMillisecond);

}  // namespace observable_object_bench
}  // namespace qvx
