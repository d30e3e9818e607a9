/*
 * Measures the registration of the classic tree controllers and node viewers, and the texts those
 * viewers give for tree cells. The registries are static and shared by both benchmarks, so the
 * first empties them at the start of each iteration and again at its end. The second registers the
 * viewers it needs itself and frees them when done.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/views/classic/ClassicNodeViewers.h"
#include "materials/views/classic/SoilTreeControllers.h"
#include "materials/views/classic/StructuralTreeControllers.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"

namespace qvx {
namespace classic_tree_controllers_bench {

// Goal of BM_RegisterClassicTreeControllers: at most 0.005 s for the 39 controllers, 10 viewers and the extension
void BM_RegisterClassicTreeControllers(benchmark::State& state) {
  for (auto _ : state) {
    // Emptying is part of the measured time and makes each iteration register from nothing,
    // whatever ran before. The extension is reset separately from the two containers, and is
    // applied again last, after both sets of controllers.
    TMaterialTreeControllers::FreeContainer();
    TTreeNodeViewers::FreeContainer();
    ResetClassicTreeControllersExtension();
    RegisterStructuralTreeControllers();
    RegisterSoilTreeControllers();
    RegisterClassicTreeNodeViewers();
    ExtendClassicTreeControllers(true);
    benchmark::DoNotOptimize(TMaterialTreeControllers::Count());
  }
  // Read before the final clearing, so it reports what the last iteration registered.
  state.counters["controllers"] = TMaterialTreeControllers::Count();
  TMaterialTreeControllers::FreeContainer();
  TTreeNodeViewers::FreeContainer();
  ResetClassicTreeControllersExtension();
}
BENCHMARK(BM_RegisterClassicTreeControllers)->Unit(benchmark::kMillisecond);

// Goal of BM_ClassicNodeViewerTexts: at most 0.1 s for 10^5 cell texts over every viewer kind
void BM_ClassicNodeViewerTexts(benchmark::State& state) {
  initializeClassicMaterials();
  RegisterClassicTreeNodeViewers();
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  test::ScopedTestSoilStrategies strategies;
  QvxPtr<TMatSoil> soil = test::MakeSoilSet(2, &manager);
  auto spring = TMatSpring::Create(&manager);
  auto plain = test::TTestClassicMaterial::Create(&manager);
  TTreeDefinitionGroup root("Parameters", 0, false);
  // Holds plain pointers: the rows belong to the root group and the materials to the local
  // pointers above, which must outlive the cells.
  struct TCell {
    TTreeDefinitionNode* Row;
    TQvxMaterial* Material;
  };
  std::vector<TCell> cells = {{root.AddIntrinsicProperty("MaterialName", -1), plain.get()},       // identification
                              {root.AddIntrinsicProperty("Colour", -1), plain.get()},             // colour
                              {root.AddIntrinsicProperty("Comments", -1), plain.get()},           // large text
                              {root.AddIntrinsicProperty("Eref", -1), plain.get()},               // material parameter
                              {root.AddIntrinsicProperty("MaterialNumber", -1), plain.get()},     // integer
                              {root.AddIntrinsicProperty("ConsiderGapClosure", -1), soil.get()},  // Boolean
                              {root.AddIntrinsicProperty("DrainageType", -1), soil.get()},        // enumeration
                              {root.AddIntrinsicProperty("XYListNu", -1), spring.get()},          // XY list
                              {root.AddGroup("Stiffness"), nullptr}};
  const TMaterialColumnType kinds[] = {mcCaption, mcUnit, mcValue};
  std::size_t length = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) {
      // The remainder by 9 picks the cell and the quotient picks the column kind. Calls 0 to 8 ask
      // for captions, 9 to 17 for units, 18 to 26 for values, and call 27 starts again with the
      // first caption.
      const TCell& cell = cells[static_cast<std::size_t>(i) % cells.size()];
      // A row without a viewer adds no length but still counts as one of the 100000 calls.
      if (TTreeNodeViewer* viewer = cell.Row->TreeNodeViewer(cell.Material))
        length += viewer->GetText(kinds[static_cast<std::size_t>(i / cells.size()) % 3]).size();
    }
    benchmark::DoNotOptimize(length);
  }
  TTreeNodeViewers::FreeContainer();
}
BENCHMARK(BM_ClassicNodeViewerTexts)->Unit(benchmark::kMillisecond);

}  // namespace classic_tree_controllers_bench
}  // namespace qvx
