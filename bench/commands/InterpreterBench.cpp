// Speed of the command interpreter and of object filters:
//   BM_InterpretSetCommands/100000  10^5 lines "set obj_N.Thickness <value>"
//                                   over 10^4 named objects, each tokenized,
//                                   resolved and run in its undo snapshot, with
//                                   both command histories and a subscriber;
//                                   the goal is under 1.0 s. Counter
//                                   bytes_per_element: the heap kept per line
//                                   (histories and undo); the goal is at most 1 KB.
//   BM_FilterObjects/100000         "Thickness < 0.5" over 10^5 objects in the
//                                   current length unit; the goal is under 0.05 s.
//   BM_InterpretIndexerChain/8000   "cmd x[1][1]..." with 8,000 indexers on an
//                                   unknown object, predicted and interpreted;
//                                   the cost grows linearly with the indexers.
//   BM_ResolveIndexerChain/8000     "cmd Soil['Ref']['Ref']... 2.5" with 8,000
//                                   indexers that each resolve (Soil refers to
//                                   itself), predicted and interpreted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "commands/CommandsInit.h"
#include "commands/OAIPTypedAccessors.h"
#include "commands/OAQvxIntrinsicProperty.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "commands/QvxObjectFilters.h"
#include "core/HiddenSettings.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ObservableAccessorsScope.h"

namespace qvx {
namespace interpreter_bench {

constexpr int NamedObjectCount = 10000;

class TPlateLike : public TQvxObservableObject {
  QVX_METACLASS(TPlateLike, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Thickness", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0,
                                                             qtLength, "", -1));
    return list;
  }
  TIPDoubleWithUnit* Thickness() { return Property<TIPDoubleWithUnit>("Thickness"); }
};

// "set <number>" on numbers with a unit, inside the undo snapshot of the owner.
class TBenchNumberAccessor : public TOAQvxIntrinsicProperty {
  QVX_ASSOCIATION_CLASS(TBenchNumberAccessor, TOAQvxIntrinsicProperty)

public:
  explicit TBenchNumberAccessor(TConstructKey AKey) : TOAQvxIntrinsicProperty(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPDoubleWithUnit::StaticClassType(); }
  void ComSetValue(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput&, bool APredict) {
    if (APredict) return;
    auto* property = static_cast<TIPDoubleWithUnit*>(ATarget);
    property->BeginUndoSnapshot(std::string("set"));
    property->SetValue(static_cast<const TComParNumber*>(AParameters->GetItem(0))->Value());
    property->EndUndoSnapshot();
  }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    static const TCommandName set{"set", "", ""};
    auto own = std::make_unique<TEasyCommandList>(false);
    own->AddExternal(set, {&TComParNumber::StaticClassType()},
                     TCommandClassMethodWithPrediction(this, &TBenchNumberAccessor::ComSetValue));
    return MergeCommandLists(TOAQvxIntrinsicProperty::CreateCommands(), std::move(own));
  }
};

// The bench's "set" in place of the program's accessor of numbers with a unit
// (which records no undo step for a value that does not change, as the values
// of a repeated run do), for the guard's lifetime.
struct ScopedBenchNumberAccessor {
  bool TypedAside = TypedPropertyAccessorsRegistered();
  TBaseObjectAccessor* Accessor = nullptr;
  ScopedBenchNumberAccessor() {
    if (TypedAside) UnregisterTypedPropertyAccessors();
    Accessor = TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TBenchNumberAccessor>());
  }
  ~ScopedBenchNumberAccessor() {
    TObjectAccessors::UnregisterAccessor(Accessor);
    if (TypedAside) RegisterTypedPropertyAccessors();
  }
  ScopedBenchNumberAccessor(const ScopedBenchNumberAccessor&) = delete;
  ScopedBenchNumberAccessor& operator=(const ScopedBenchNumberAccessor&) = delete;
};

struct Executions {
  std::int64_t Count = 0;
  void Executed(TQvxInterpreter*, TObject*, const std::string&, const TCommandParameterList*, TQvxInterpretState,
                const std::string&, const std::string&, bool) {
    ++Count;
  }
};

void EnsureUnits() {
  static const bool initialized = [] {
    initializeCommands();
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
    return true;
  }();
  (void)initialized;
}

struct Plates {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::vector<QvxPtr<TPlateLike>> Items;
  Plates(int ACount, bool ANamed) {
    Manager.LockRevert();
    Items.reserve(static_cast<std::size_t>(ACount));
    for (int i = 0; i < ACount; ++i) {
      Items.push_back(TPlateLike::Create(&Manager));
      if (ANamed) Items.back()->SetName("obj_" + std::to_string(i));
    }
    Manager.UnlockRevert();
  }
  ~Plates() { Items.clear(); }
};

void BM_InterpretSetCommands(benchmark::State& state) {
  EnsureUnits();
  const int lineCount = static_cast<int>(state.range(0));
  test::ScopedObservableAccessors observable;
  ScopedBenchNumberAccessor accessor;
  Plates plates(std::min(lineCount, NamedObjectCount), true);
  const int objectCount = static_cast<int>(plates.Items.size());
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(lineCount));
  for (int i = 0; i < lineCount; ++i)
    lines.push_back("set obj_" + std::to_string(i % objectCount) + ".Thickness " + std::to_string(i % 997) + ".25");
  Executions executions;
  double bytesPerLine = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto successful = std::make_unique<TCommandHistory>();
    auto all = std::make_unique<TCommandHistory>();
    auto interpreter =
        std::make_unique<TQvxInterpreter>(&plates.Manager, std::vector<TObject*>{}, successful.get(), all.get());
    interpreter->SubscribeToNotifications(TExecuteNotify(&executions, &Executions::Executed));
    test::counting_allocator::StartCounting();
    state.ResumeTiming();
    for (const std::string& line : lines)
      if (!interpreter->Interpret(line)) return state.SkipWithError(("failed: " + line).c_str());
    state.PauseTiming();
    test::counting_allocator::StopCounting();
    bytesPerLine = static_cast<double>(test::counting_allocator::RetainedBytes()) / lineCount;
    if (successful->Count() != lineCount || plates.Manager.UndoCount() == 0 ||
        plates.Items.back()->Thickness()->GetValue() == 0)
      return state.SkipWithError("lines not recorded or values not set in undo steps");
    interpreter.reset();
    all.reset();
    successful.reset();
    plates.Manager.ClearRevertStacks();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * lineCount);
  state.counters["bytes_per_element"] = bytesPerLine;
  benchmark::DoNotOptimize(executions.Count);
}
// Goal of BM_InterpretSetCommands: 10^5 lines under 1.0 s on one thread, at most 1 KB bytes_per_element.
BENCHMARK(BM_InterpretSetCommands)
    ->ArgsProduct({qvx::bench::SizeArgs({1000}, {1000, 100000})})
    ->Unit(benchmark::kMillisecond);

void BM_FilterObjects(benchmark::State& state) {
  EnsureUnits();
  const int objectCount = static_cast<int>(state.range(0));
  Plates plates(objectCount, false);
  for (int i = 0; i < objectCount; ++i)
    plates.Items[static_cast<std::size_t>(i)]->Thickness()->SetValue((i % 10) * 0.1);
  TSystemOfUnits units;
  const auto filters = TQvxObjectFilterRegistry::MakeAndGetMatchingFilters("Thickness < 0.5");
  if (filters->Count() == 0) return state.SkipWithError("no filter");
  int kept = 0;
  for (auto _ : state) {
    kept = 0;
    for (auto& plate : plates.Items)
      if (filters->AnyFilterMatches(&units, plate.get(), nullptr)) ++kept;
    benchmark::DoNotOptimize(kept);
  }
  if (kept != objectCount / 2) state.SkipWithError("wrong objects kept");
  state.SetItemsProcessed(state.iterations() * objectCount);
}
// Goal of BM_FilterObjects: 10^5 objects under 0.05 s.
BENCHMARK(BM_FilterObjects)->ArgsProduct({qvx::bench::SizeArgs({1000}, {1000, 100000})})->Unit(benchmark::kMillisecond);

// Predicts and interprets "cmd", AHead, ALink as often as the argument says, and ATail.
void RunIndexerChain(benchmark::State& state, const std::string& AHead, const std::string& ALink,
                     const std::string& ATail, bool AExpected) {
  EnsureUnits();
  test::ScopedInterpreterFixtureAccessors accessors;
  test::InterpreterFixture fixture;
  fixture.Soil->Ref()->SetValue(fixture.Soil.get());
  TCommandHistory successful;
  TCommandHistory all;
  TQvxInterpreter interpreter(&fixture.Manager, fixture.DefaultObjects(), &successful, &all);
  std::string line = "cmd " + AHead;
  for (std::int64_t i = 0; i < state.range(0); ++i) line += ALink;
  line += ATail;
  for (auto _ : state) {
    const bool predicted = interpreter.PredictExecuteMaySucceed(line);
    const bool result = interpreter.Interpret(line);
    if (predicted != AExpected || result != AExpected) return state.SkipWithError("unexpected outcome");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_InterpretIndexerChain(benchmark::State& state) { RunIndexerChain(state, "x", "[1]", "", false); }
// Goal of BM_InterpretIndexerChain: no goal (the cost grows linearly with the chain).
BENCHMARK(BM_InterpretIndexerChain)
    ->ArgsProduct({qvx::bench::SizeArgs({200}, {2000, 8000, 32000})})
    ->Unit(benchmark::kMillisecond);

void BM_ResolveIndexerChain(benchmark::State& state) { RunIndexerChain(state, "Soil", "['Ref']", " 2.5", true); }
// Goal of BM_ResolveIndexerChain: no goal (the cost grows linearly with the chain).
BENCHMARK(BM_ResolveIndexerChain)
    ->ArgsProduct({qvx::bench::SizeArgs({200}, {2000, 8000, 32000})})
    ->Unit(benchmark::kMillisecond);

}  // namespace interpreter_bench
}  // namespace qvx
