#include <benchmark/benchmark.h>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/views/mx/MaterialXSetsTree.h"
#include "tests/support/MaterialViewFixtures.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"

namespace qvx {
namespace material_x_sets_tree_bench {

// Goal of BM_MaterialXSetsTree/1000: under 0.03 s to filter 10^3 soils of mixed models and names, group them by
//   one order (the second argument: model type, material type, material name, none) and sort them in the Qt
//   tree view
void BM_MaterialXSetsTree(benchmark::State& state) {
  bench::EnsureBenchApplication();
  initializeMaterialFramework();
  initializeMaterialViews();
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialXList> list = test::MakeManySoilsX(static_cast<int>(state.range(0)));
  const auto order = static_cast<TGroupOrder>(state.range(1));
  TQtVirtualTreeView view;
  TMaterialXSetsTree tree(&view, list.get());
  for (auto _ : state) tree.SetViewCriteria(&TQvxSoilMaterialX::StaticClassType(), order);
  state.counters["rows"] = static_cast<double>(tree.RowsInTreeOrder().size());
}
BENCHMARK(BM_MaterialXSetsTree)
    ->ArgsProduct({bench::SizeArgs({40}, {1000}), {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

}  // namespace material_x_sets_tree_bench
}  // namespace qvx
