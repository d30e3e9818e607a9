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
//   BM_ControllerLookupParallel         one iteration makes lookups of
//                                       objects without controller: each one a
//                                       search of the whole list, in parallel
//                                       chunks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "objects/QvxObjectManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/ExplorerRelations.h"
#include "tests/support/StagedFeatures.h"
#include "ui/explorer/PhaseCheckStates.h"
#include "ui/explorer/ControllersInit.h"
#include "ui/explorer/Controllers.h"

namespace qvx {
namespace controllers_bench {

// The goal sizes join smoke runs only with QVX_BENCH_FULL=1.
bool FullRun() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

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
// Goal of BM_CreateControllers: 10^5 controllers under 0.1 s, at most 400 bytes_per_element.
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
void LookupSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(10000);
  if (FullRun()) ABenchmark->Arg(100000);
}
// Goal of BM_ControllerLookupCached: 10^5 lookups under 0.05 s.
BENCHMARK(BM_ControllerLookupCached)->Apply(LookupSizes)->Unit(benchmark::kMillisecond);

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
// Goal of BM_ControllerLookupHighPerformance: 10^5 lookups under 0.02 s.
BENCHMARK(BM_ControllerLookupHighPerformance)->Apply(LookupSizes)->Unit(benchmark::kMillisecond);

void BM_ControllerLookupParallel(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  const auto kLookups = static_cast<int>(state.range(1));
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
// Arguments: controllers, lookups. Smoke runs search 25,000 controllers (two
// chunks) 10 times.
void ParallelSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Args({25000, 10});
  if (FullRun()) ABenchmark->Args({100000, 1000});
}
// Goal of BM_ControllerLookupParallel: 10^3 lookups by parallel search under 0.2 s.
BENCHMARK(BM_ControllerLookupParallel)->Apply(ParallelSizes)->Unit(benchmark::kMillisecond);

}  // namespace controllers_bench
}  // namespace qvx

// ---------------------------------------------------------------------------
// Phase check states and group visibility.
//
//   BM_PhaseCheckStates             one iteration initialises the check states
//                                   of a list of controllers of staged features
//                                   for a phase (two phases in turn, so every
//                                   state flips). Counter first_read_ms: the
//                                   first initialisation for a phase the
//                                   features had never been read in (untimed).
//   BM_RefreshDependentVisibilities one iteration recomputes the visibility of
//                                   the given number of groups of 10 members.
namespace qvx::controllers_bench {

void BM_PhaseCheckStates(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  test::StagedModel model;
  TQvxNonInitialPhase* phase1 = model.Tree.Add(model.Tree.Initial);
  QvxPtr<TControllerListBasic> list =
      MetaClassAccess::Downcast<TControllerListBasic>(TControllerListBasic::StaticClassType().Create(nullptr, true));
  model.Manager()->LockRevert();
  for (int i = 0; i < count; ++i) {
    TStagedUserFeature* staged = model.AddStaged(model.AddFeature<test::TTestPlate>(model.AddObject()));
    staged->SetActive(phase1, false);
    test::AddController(*list, staged);
  }
  model.Manager()->UnlockRevert();
  list->CreateInternalControllerPhaseCheckStateList();
  // The first initialisation gives the controllers their identifiers: not timed.
  list->InitializeForPhase(phase1);
  // A staged feature builds its properties of a phase when that phase is first
  // read. That happens once in the model's life, not at every initialisation,
  // so both phases are read before the timing; the first read of the initial
  // phase (the model's building included) is reported as first_read_ms.
  const auto readStart = std::chrono::steady_clock::now();
  list->InitializeForPhase(model.Tree.Initial);
  const std::chrono::duration<double, std::milli> firstRead = std::chrono::steady_clock::now() - readStart;
  list->InitializeForPhase(phase1);
  bool first = true;
  for (auto _ : state) {
    list->InitializeForPhase(first ? static_cast<TQvxBasePhase*>(model.Tree.Initial) : phase1);
    first = !first;
  }
  if (list->ControllerPhaseCheckStateList()->Count() != count) state.SkipWithError("states missing");
  list.reset();
  state.counters["first_read_ms"] = firstRead.count();
  state.SetItemsProcessed(state.iterations() * count);
}
void PhaseSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(1000);
  if (FullRun()) ABenchmark->Arg(100000);
}
// Goal of BM_PhaseCheckStates: under 0.2 s.
BENCHMARK(BM_PhaseCheckStates)->Apply(PhaseSizes)->Unit(benchmark::kMillisecond);

void BM_RefreshDependentVisibilities(benchmark::State& state) {
  EnsureUnits();
  const auto groups = static_cast<int>(state.range(0));
  constexpr int kMembers = 10;
  test::ScopedExplorerAccessors accessors;
  Model members(groups * kMembers);
  QvxPtr<TControllerListBasic> list = MakeControllers(members);
  std::vector<QvxPtr<test::TExplorerGroupObject>> groupObjects;
  members.Manager.LockRevert();
  for (int g = 0; g < groups; ++g) {
    groupObjects.push_back(test::TExplorerGroupObject::Create(&members.Manager));
    for (int k = 0; k < kMembers; ++k)
      groupObjects.back()->Members.push_back(members.Objects[static_cast<std::size_t>(g * kMembers + k)].get());
    test::AddController(*list, groupObjects.back().get());
  }
  members.Manager.UnlockRevert();
  int flip = 0;
  for (auto _ : state) {
    // One member changes, then the groups are recomputed.
    list->GetItems(0)->SetVisibilityState((++flip % 2) ? vs30 : vsFullyVisible);
    list->RefreshDependentVisibilities(TGUID{});
  }
  if (list->GetItems(groups * kMembers)->RawVisibilityState() == vsUnknown) state.SkipWithError("no state");
  list.reset();
  state.SetItemsProcessed(state.iterations() * groups);
}
// Goal of BM_RefreshDependentVisibilities: 10^3 groups under 0.1 s.
BENCHMARK(BM_RefreshDependentVisibilities)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace qvx::controllers_bench
