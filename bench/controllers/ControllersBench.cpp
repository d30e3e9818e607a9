// Controllers of a large model: 10^5 model objects (made once, outside the
// timing), each given a controller.
//
//   BM_CreateControllers  one iteration makes an owning controller list, a
//                         controller per model object put into it with
//                         AddOrReplace, selects all and deselects all (one
//                         batch each) and frees the list.
// Counter bytes_per_element: the heap the list with its controllers and its
// lookup keeps, per controller (the net growth while they are made).
//
//   BM_ControllerLookupCached           one iteration looks up the controller of
//                                       every model object once, through the
//                                       cache the list builds by itself.
//   BM_ControllerLookupHighPerformance  the same inside the high-performance
//                                       query mode (the register built once).
//   BM_ControllerLookupParallel         one iteration makes 10^3 lookups of
//                                       objects without controller: each one a
//                                       search of the whole list, in parallel
//                                       chunks.
#include <benchmark/benchmark.h>

#include <vector>

#include "objects/QvxObjectManager.h"
#include "tests/support/CountingAllocator.h"
#include "ui/explorer/ControllersInit.h"
#include "ui/explorer/Controllers.h"

namespace qvx {
namespace controllers_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeControllers();
    return true;
  }();
  (void)initialized;
}

struct Model {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::vector<QvxPtr<TQvxObservableObject>> Objects;

  explicit Model(int ACount) {
    Manager.LockRevert();
    Objects.reserve(static_cast<std::size_t>(ACount));
    for (int i = 0; i < ACount; ++i) {
      Objects.push_back(TQvxObservableObject::Create(&Manager));
      static_cast<void>(Objects.back()->UniqueID());
    }
    Manager.UnlockRevert();
  }
  ~Model() { Objects.clear(); }
};

QvxPtr<TControllerListBasic> MakeControllers(Model& AModel) {
  QvxPtr<TControllerListBasic> list =
      MetaClassAccess::Downcast<TControllerListBasic>(TControllerListBasic::StaticClassType().Create(nullptr, true));
  for (auto& object : AModel.Objects) {
    QvxPtr<TControllerBasic> controller = TControllerBasic::Create(nullptr);
    controller->SetModelObject(object.get());
    controller->SetControllerList(list.get());
    list->AddOrReplace(controller.release());
  }
  return list;
}

void BM_CreateControllers(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  Model model(count);
  // The memory of one list, measured once.
  test::counting_allocator::StartCounting();
  QvxPtr<TControllerListBasic> measured = MakeControllers(model);
  // The lookup is part of a working list.
  static_cast<void>(measured->ControllerOfGeometryObject(model.Objects.front().get()));
  test::counting_allocator::StopCounting();
  const auto bytes = static_cast<double>(test::counting_allocator::RetainedBytes());
  measured.reset();

  for (auto _ : state) {
    QvxPtr<TControllerListBasic> list = MakeControllers(model);
    list->SelectAll();
    list->DeselectAll();
    if (list->Count() != count || list->SelectedCount() != 0) state.SkipWithError("controllers lost");
    list.reset();
  }
  state.counters["bytes_per_element"] = bytes / count;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateControllers)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ControllerLookupCached(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  Model model(count);
  QvxPtr<TControllerListBasic> list = MakeControllers(model);
  for (int i = 0; i < 3; ++i) static_cast<void>(list->ControllerOfGeometryObject(model.Objects.front().get()));
  if (!list->HasLookupCache()) state.SkipWithError("no cache");
  for (auto _ : state) {
    int found = 0;
    for (auto& object : model.Objects) found += list->ControllerOfGeometryObject(object.get()) != nullptr;
    if (found != count) state.SkipWithError("controllers not found");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ControllerLookupCached)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ControllerLookupHighPerformance(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  Model model(count);
  QvxPtr<TControllerListBasic> list = MakeControllers(model);
  for (auto _ : state) {
    list->BeginHighPerformanceQueryMode();
    int found = 0;
    for (auto& object : model.Objects) found += list->ControllerOfGeometryObject(object.get()) != nullptr;
    list->EndHighPerformanceQueryMode();
    if (found != count) state.SkipWithError("controllers not found");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ControllerLookupHighPerformance)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ControllerLookupParallel(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  constexpr int kLookups = 1000;
  Model model(count);
  Model strangers(kLookups);
  QvxPtr<TControllerListBasic> list = MakeControllers(model);
  for (auto _ : state) {
    int found = 0;
    for (auto& object : strangers.Objects) found += list->ControllerOfGeometryObject(object.get()) != nullptr;
    if (found != 0) state.SkipWithError("a stranger has a controller");
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_ControllerLookupParallel)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace controllers_bench
}  // namespace qvx
