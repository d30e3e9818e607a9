// Aggregates of a large selection: members of 30 properties each (made once,
// outside the timing), all selected.
//
//   BM_AggregateSharedProperties  one iteration builds the shared properties of
//                                 a fresh aggregate of the members (the
//                                 members are added outside the timing).
//   BM_AggregateRebuild           one iteration changes one member's value and
//                                 reads the shared properties again; every
//                                 shared property object must be kept.
// The goal size (10^4 members) joins smoke runs only with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObjectManager.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/ControllersInit.h"

namespace qvx {
namespace aggregate_bench {

constexpr int kPropertiesPerMember = 30;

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

// Properties "P0" .. "P29": integers and doubles by turns.
class TBenchMember : public TQvxObservableObject {
  QVX_METACLASS(TBenchMember, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    for (int i = 0; i < kPropertiesPerMember; ++i)
      list->Add("P" + std::to_string(i),
                i % 2 ? &TIPDouble::StaticClassType()
                      : static_cast<const TQvxIntrinsicPropertyClass*>(&TIPInteger::StaticClassType()),
                {}, "");
    return list;
  }
};

struct Members {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::vector<QvxPtr<TBenchMember>> Objects;

  explicit Members(int ACount) {
    Manager.LockRevert();
    Objects.reserve(static_cast<std::size_t>(ACount));
    for (int i = 0; i < ACount; ++i) Objects.push_back(TBenchMember::Create(&Manager));
    Manager.UnlockRevert();
  }
  ~Members() {
    Manager.LockRevert();
    Objects.clear();
    Manager.UnlockRevert();
  }
  QvxPtr<TAggregateList> Selection() const {
    QvxPtr<TAggregateList> aggregate = TAggregateList::Create(nullptr);
    for (const auto& object : Objects) aggregate->Add(object.get());
    return aggregate;
  }
};

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(100);
  if (FullRun()) ABenchmark->Arg(10000);
}

void BM_AggregateSharedProperties(benchmark::State& state) {
  EnsureUnits();
  Members members(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    QvxPtr<TAggregateList> aggregate = members.Selection();
    state.ResumeTiming();
    const int count = aggregate->GetIntrinsicPropertiesCount();
    if (count < kPropertiesPerMember) state.SkipWithError("properties not shared");
    benchmark::DoNotOptimize(count);
    state.PauseTiming();
    aggregate.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_AggregateSharedProperties: under 0.1 s for 10^4 selected objects of 30 properties.
BENCHMARK(BM_AggregateSharedProperties)->Apply(Sizes)->Unit(benchmark::kMillisecond);

void BM_AggregateRebuild(benchmark::State& state) {
  EnsureUnits();
  Members members(static_cast<int>(state.range(0)));
  QvxPtr<TAggregateList> aggregate = members.Selection();
  std::vector<TQvxIntrinsicProperty*> before;
  for (int i = 0; i < aggregate->GetIntrinsicPropertiesCount(); ++i)
    before.push_back(aggregate->GetIntrinsicProperty(i));
  TBenchMember* changed = members.Objects[members.Objects.size() / 2].get();
  auto* value = changed->Property<TIPInteger>("P0");
  std::int32_t next = 1;
  members.Manager.LockRevert();
  for (auto _ : state) {
    value->SetValue(next++);
    if (aggregate->AggregateIntrinsicPropertyListValid()) state.SkipWithError("the change was not noticed");
    const int count = aggregate->GetIntrinsicPropertiesCount();
    if (count != static_cast<int>(before.size()) || aggregate->GetIntrinsicProperty(0) != before.front() ||
        aggregate->GetIntrinsicProperty(count - 1) != before.back())
      state.SkipWithError("a shared property object was replaced");
  }
  members.Manager.UnlockRevert();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_AggregateRebuild: under 0.1 s for 10^4 members of 30 properties after one value changed, every shared
//     property object kept.
BENCHMARK(BM_AggregateRebuild)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace aggregate_bench
}  // namespace qvx
