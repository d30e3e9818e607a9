#include <benchmark/benchmark.h>

#include "bench/support/BenchQtApplication.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/views/editors/IPEditors.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MaterialXTree.h"
#include "tests/support/MaterialViewFixtures.h"
#include "ui/explorer/ControllerTranslators.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"

namespace qvx {
namespace material_x_tree_rows_bench {

// Goal of BM_MaterialXTreeRows: under 0.02 s to translate a Hardening Soil's Mechanical tab into the Qt tree
//   view's rows, all expanded
void BM_MaterialXTreeRows(benchmark::State& state) {
  bench::EnsureBenchApplication();
  initializeMaterialFramework();
  initializeMaterialViews();
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> clay = test::MakeProjectSoilX(mxsmmHardeningSoil, "Clay", 1);
  TQvxMaterialXListOfSameType materials(clay.get());
  TMXPropertyCollection* tab = TMaterialXTools::GetPropertyCollectionByType(
      clay.get(), &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType());
  int rows = 0;
  for (auto _ : state) {
    TQtVirtualTreeView view;
    TVistarMaterialXTree tree(&view);
    view.SetTree(&tree);
    tree.SetMaterials(&materials);
    TCTFixedEntityToControllerBasic source(tab);
    (void)source.RootObject();
    tree.ClassTranslator()->SetSourceControllers(&source);
    tree.SetRootObject(tab);
    tree.ExpandMaterialTreeNodes();
    rows = static_cast<int>(view.RootNode()->Children.size());
    view.SetTree(nullptr);
    tree.ClassTranslator()->SetTree(nullptr);
  }
  state.counters["top_rows"] = rows;
}
BENCHMARK(BM_MaterialXTreeRows)->Unit(benchmark::kMillisecond);

}  // namespace material_x_tree_rows_bench
}  // namespace qvx
