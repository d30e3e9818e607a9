// Making and freeing model objects in bulk: loading a project makes up to a
// million of them, and closing it frees them again.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchSizes.h"
#include "objects/ObjectsInit.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"

namespace qvx {
namespace object_lifecycle_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeObjects();
    return true;
  }();
  (void)initialized;
}

// Objects without a manager: identifier, default name, no registry.
void BM_CreateAndFreeWithoutManager(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<QvxPtr<TQvxObject>> objects;
  objects.reserve(count);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) objects.push_back(TQvxObject::Create(nullptr));
    objects.clear();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_CreateAndFreeWithoutManager: no goal.
BENCHMARK(BM_CreateAndFreeWithoutManager)
    ->ArgsProduct({bench::SizeArgs({1000}, {1000, 1000000})})
    ->Unit(benchmark::kMillisecond);

// Objects of one manager in its high-performance mode (as a project load makes
// them): unique names from the registry, no undo records; then the closing of the
// project frees them through their owning list.
void BM_LoadAndCloseInManager(benchmark::State& state) {
  EnsureUnits();
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    manager.BeginHighPerformanceMode();
    QvxPtr<TQvxObjectList> list = TQvxObjectList::Create(&manager, true);
    for (int i = 0; i < count; ++i) list->Add(TQvxObject::Create(&manager).release());
    manager.EndHighPerformanceMode();
    list.reset();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_LoadAndCloseInManager: no goal.
BENCHMARK(BM_LoadAndCloseInManager)
    ->ArgsProduct({bench::SizeArgs({1000}, {1000, 1000000})})
    ->Unit(benchmark::kMillisecond);

// Creation inside one undo snapshot, then discarding the undo stack.
void BM_CreateWithUndo(benchmark::State& state) {
  EnsureUnits();
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TQvxObjectManager manager;
    QvxPtr<TQvxObjectList> list = TQvxObjectList::Create(&manager, true);
    manager.UndoBeginSnapshot("Create");
    for (int i = 0; i < count; ++i) list->Add(TQvxObject::Create(&manager).release());
    manager.UndoEndSnapshot();
    list.reset();
    manager.ClearRevertStacks();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_CreateWithUndo: no goal.
BENCHMARK(BM_CreateWithUndo)->ArgsProduct({bench::SizeArgs({1000}, {1000, 100000})})->Unit(benchmark::kMillisecond);

// Single adds to a list, each its own undo step (the undo stack keeping its
// usual 50 steps): the time per add stays the same at any length of the list.
void BM_AddToListWithUndo(benchmark::State& state) {
  EnsureUnits();
  const int count = static_cast<int>(state.range(0));
  TQvxObjectManager manager;
  manager.LockRevert();
  std::vector<QvxPtr<TQvxObject>> items;
  for (int i = 0; i < count; ++i) items.push_back(TQvxObject::Create(&manager));
  manager.UnlockRevert();
  for (auto _ : state) {
    QvxPtr<TQvxObjectList> list = TQvxObjectList::Create(&manager, false);
    for (int i = 0; i < count; ++i) list->Add(items[static_cast<std::size_t>(i)].get());
    state.PauseTiming();
    list.reset();
    manager.ClearRevertStacks();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_AddToListWithUndo: no goal (the time per add stays the same at any length of the list).
BENCHMARK(BM_AddToListWithUndo)->ArgsProduct({bench::SizeArgs({500}, {8000, 64000})})->Unit(benchmark::kMillisecond);

}  // namespace object_lifecycle_bench
}  // namespace qvx
