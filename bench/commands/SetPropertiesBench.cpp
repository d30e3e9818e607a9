// Speed of "setproperties":
//   BM_SetProperties/10000  10 name-value pairs on each of 10^4 observable
//                           objects, one command per object through its
//                           accessor, each in its undo snapshot; the goal is under 0.3 s
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "commands/CommandsInit.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/ObservableAccessorsScope.h"
#include "tests/support/PropertyCommandFakes.h"

namespace qvx {
namespace set_properties_bench {

// Sets the number of declared properties, of name-value pairs and the value expected at the end.
// The check after each pass reads "D9" by its literal name, so a different count needs that name
// changed too.
constexpr int PairCount = 10;

// Ten numbers D0..D9.
class TTenNumbers : public TQvxObservableObject {
  QVX_METACLASS(TTenNumbers, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    // The ten numbers are appended to the inherited list, so the properties of the base class stay
    // declared.
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    for (int i = 0; i < PairCount; ++i)
      list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("D" + std::to_string(i), TQvxIntrinsicPropertyConfig{},
                                                               0.0, 0.0, qtLength, "", -1));
    return list;
  }
};

void EnsureUnits() {
  // The static local runs the initialization once per process, however often the benchmark is
  // entered.
  static const bool initialized = [] {
    initializeCommands();
    return true;
  }();
  (void)initialized;
}

void BM_SetProperties(benchmark::State& state) {
  EnsureUnits();
  const int objectCount = static_cast<int>(state.range(0));
  test::ScopedPropertyCommandFakes fakes;
  test::ScopedObservableAccessors observable;
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  // Declared after the manager, so the objects are released before it on the early returns too.
  std::vector<QvxPtr<TTenNumbers>> objects;
  manager.LockRevert();
  for (int i = 0; i < objectCount; ++i) objects.push_back(TTenNumbers::Create(&manager));
  manager.UnlockRevert();
  // One list serves every command: D0 gets 1.5, D1 gets 2.5, up to D9 with 10.5.
  auto pairs = std::make_unique<TCommandParameterList>(true);
  for (int i = 0; i < PairCount; ++i) {
    pairs->Add(test::Txt("D" + std::to_string(i)));
    pairs->Add(test::Num(i + 1.5));
  }
  // All objects share one class, so the command found through the first object's accessor runs on
  // each of them, and the lookup stays outside the timing. This needs at least one object.
  TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(objects.front().get());
  TCommandErrorCode code = cecNoError;
  TQvxCommand* command = accessor->GetCommandByName("setproperties", code);
  if (!command) return state.SkipWithError("no setproperties");
  for (auto _ : state) {
    for (auto& object : objects) {
      TCommandOutput output;
      output.InitializeAsOK();
      command->Execute(object.get(), pairs.get(), output);
      if (output.HasError()) return state.SkipWithError(output.AdditionalInfo.c_str());
    }
    state.PauseTiming();
    // The undo stack keeps only the latest steps: each command left one.
    if (manager.UndoCount() == 0 ||
        objects.back()->Property<TIPDoubleWithUnit>("D9")->GetValue() != PairCount - 1 + 1.5)
      return state.SkipWithError("values not set in undo steps");
    // Without this, steps left by an earlier iteration would satisfy the undo check of the next
    // one.
    manager.ClearRevertStacks();
    state.ResumeTiming();
  }
  // Items are objects, not pairs: 10,000 objects count as 10,000 items per iteration, although
  // 100,000 values are set.
  state.SetItemsProcessed(state.iterations() * objectCount);
  objects.clear();
}
// Goal of BM_SetProperties: 10^4 commands of 10 pairs under 0.3 s.
BENCHMARK(BM_SetProperties)->ArgsProduct({qvx::bench::SizeArgs({100}, {100, 10000})})->Unit(benchmark::kMillisecond);

}  // namespace set_properties_bench
}  // namespace qvx
