// Advanced tables in bulk: a material's diagram may hold tens of thousands of
// rows (one row object per row, one property per column). Filling a table from
// a flat array with unit conversion per column, reading it back and freeing it
// must stay linear in the number of rows.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchSizes.h"
#include "objects/ObjectsInit.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxObjectManager.h"

namespace qvx {
namespace advanced_table_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeObjects();
    return true;
  }();
  (void)initialized;
}

// Two columns: a length and a force.
class TBenchCurve : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TBenchCurve, TIPAdvancedTableTwoDoubles)

public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override {
    if (AColumnNr == 0) ADeclaration.Reset("Position", "", {}, qtLength, 0.0, 0.0);
    else ADeclaration.Reset("Load", "", {}, qtForce, 0.0, 0.0);
  }
};

class TBenchMaterial : public TQvxObservableObject {
  QVX_METACLASS(TBenchMaterial, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Curve", &TBenchCurve::StaticClassType(), {}, "");
    return list;
  }
};

// Fill (in mm and kN), read back in storage units and in presentation units,
// free. range(1): 0 without undo, 1 with undo recording (one undo step).
void BM_FillReadConvertFreeTable(benchmark::State& state) {
  EnsureUnits();
  const int rows = static_cast<int>(state.range(0));
  const bool recorded = state.range(1) != 0;
  TSystemOfUnits units;
  units.Length->SetPresentationUnit("mm");
  units.Force->SetPresentationUnit("kN");
  std::vector<double> values(static_cast<std::size_t>(rows) * 2);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
  for (auto _ : state) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    if (!recorded) manager.LockRevert();
    QvxPtr<TBenchMaterial> material = TBenchMaterial::Create(&manager);
    auto* curve = material->Property<TIPAdvancedTable>("Curve");
    TIPAdvancedTableHelper::SetTableSIValues(curve, values, &units);
    benchmark::DoNotOptimize(TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(static_cast<TBenchCurve*>(curve)));
    benchmark::DoNotOptimize(TIPAdvancedTableHelper::GetTablePresentationValues(curve, &units));
    material.reset();
    manager.ClearRevertStacks();
    if (!recorded) manager.UnlockRevert();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_FillReadConvertFreeTable: no goal.
BENCHMARK(BM_FillReadConvertFreeTable)
    ->Args({1000, 0})
    ->Apply([](bench::TBenchmark* b) {
      bench::FullSizeArgs(b, {{100000, 0}, {100000, 1}});
    })
    ->Unit(benchmark::kMillisecond);

}  // namespace advanced_table_bench
}  // namespace qvx
