#include <benchmark/benchmark.h>

#include "bench/support/BenchSizes.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/MaterialGroups.h"
#include "materials/views/classic/MaterialsTree.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/FakeTreeView.h"

namespace qvx {
namespace materials_tree_groups_bench {

// Goal of BM_ClassicMaterialsTree: at most 0.03 s per grouping order for 10^3 classic soils of 14 models, filtered by
// class, grouped and sorted in the tree
void BM_ClassicMaterialsTree(benchmark::State& state) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = test::MakeManyClassicSoils(static_cast<int>(state.range(0)), &manager);
  // Other classes the filter passes over.
  for (int i = 0; i < 50; ++i) list->Add(TMatPlate2D::Create(&manager).release());
  const auto order = static_cast<TGroupingOrder>(state.range(1));
  for (auto _ : state) {
    test::FakeTreeView view;
    TMaterialsTree tree(&view, list.get());
    tree.SetViewCriteria(&test::TTestSoilMaterial::StaticClassType(), order);
    benchmark::DoNotOptimize(view.RootNode()->Children.size());
  }
  state.counters["soils"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ClassicMaterialsTree)
    ->ArgsProduct({bench::SizeArgs({100}, {1000}), {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// Goal of BM_MaterialGroups: at most 0.005 s for the group list of 10^3 mixed classic materials
void BM_MaterialGroups(benchmark::State& state) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  const int n = static_cast<int>(state.range(0));
  QvxPtr<TQvxMaterialList> list = test::MakeManyClassicSoils(n / 2, &manager);
  for (int i = 0; i < n - n / 2; ++i) {
    switch (i % 4) {
      case 0: list->Add(TMatPlate2D::Create(&manager).release()); break;
      case 1: list->Add(TMatPlate3D::Create(&manager).release()); break;
      case 2: list->Add(TMatGeoGrid::Create(&manager).release()); break;
      default: list->Add(TMatSpring::Create(&manager).release()); break;
    }
  }
  for (auto _ : state) {
    TMaterialsGroupList groups(*list);
    benchmark::DoNotOptimize(groups.Count());
  }
  state.counters["materials"] = n;
}
BENCHMARK(BM_MaterialGroups)->Arg(bench::SmokeOr(100, 1000))->Unit(benchmark::kMillisecond);

}  // namespace materials_tree_groups_bench
}  // namespace qvx
