/*
 * Measures how long the classic material tree takes to be built and painted, and how long one
 * visibility pass over it takes. Both benchmarks share a fixture that holds ten soil sets and a
 * controller with the row definitions. The first makes a new view, tree and canvas in each
 * iteration and paints the cells that start inside a fixed window; the second sets up one tree and
 * repeats only the pass. In both, the tree receives its materials before the controller is
 * attached to it.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/ClassicMaterialTree.h"
#include "materials/views/classic/MaterialTreeControllers.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/ClassicTreeTestViewers.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/RecordingTreeCanvas.h"
#include "ui/explorer/VirtualNode.h"

namespace qvx {
namespace classic_material_tree_bench {

// Ten Hardening Soil sets side by side and a controller of 60 rows of their
// published properties, in six groups of ten.
struct TenSoils {
  test::ScopedTestViewers viewers;
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  // Declared after the manager it is created with and before the filter that refers to it, so
  // destruction runs filter, list, manager.
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  std::unique_ptr<TQvxMaterialListFilter> materials;
  TSoilParametersTreeController controller;
  int Rows = 0;

  TenSoils() {
    initializeClassicMaterials();
    test::TTestPropertyViewer::ValueTexts = true;
    for (int i = 0; i < 10; ++i) list->Add(test::MakeHardeningSoilSet(3).release());
    materials = std::make_unique<TQvxMaterialListFilter>(*list, true, TQvxMaterial::StaticClassType());
    TQvxMaterial* first = list->GetMaterial(0);
    TTreeDefinitionGroup* group = nullptr;
    // The rows come from the first set alone. The loop ends at 60 rows or when the properties run
    // out, so Rows can be lower and is reported as a counter.
    for (int i = 0; i < first->GetIntrinsicPropertiesCount() && Rows < 60; ++i) {
      TQvxIntrinsicProperty* property = first->GetIntrinsicProperty(i);
      if (property->GetNotPublished()) continue;
      // Tested after unpublished properties are skipped, so a group opens only when a row follows.
      // The first row always opens one, which sets the pointer; at Rows 20 "Group 3" starts.
      if (Rows % 10 == 0) group = controller.TreeDefinition()->AddGroup("Group " + std::to_string(Rows / 10 + 1));
      group->AddIntrinsicProperty(property->GetName(), -1);
      ++Rows;
    }
  }
};

// Every shown cell of a window of 1800 x 1250 pixels, as the view paints it.
void PaintWindow(test::FakeTreeView& AView, TMaterialTree& ATree, test::TRecordingTreeCanvas& ACanvas) {
  TMaterialTreeRenderer* renderer = ATree.MaterialTreeRenderer();
  int top = 0;
  for (TVirtualNode* node : AView.ShownNodes()) {
    if (top >= 1250) break;
    // Starts at the tree's default for each row, so one row's measured height does not carry over
    // to the next.
    int height = ATree.DefaultNodeHeight();
    renderer->MeasureItem(ACanvas, node, height);
    int left = 0;
    // A column is painted in full if it starts left of 1800, even if it ends beyond. Rows follow
    // the same rule at 1250.
    for (std::size_t c = 0; c < ATree.ActualColumns().size() && left < 1800; ++c) {
      const int width = ATree.ActualColumns()[c].Width;
      const TTreePaintInfo info{&ACanvas, node, static_cast<int>(c), {left, top, left + width, top + height}};
      renderer->BeforeCellPaint(info);
      renderer->DrawNode(info);
      left += width;
    }
    top += height;
  }
}

// Goal of BM_ClassicMaterialTree: at most 0.05 s for 10 Hardening Soil sets (12 columns), 60 rows built and painted
// into 1800 x 1250
void BM_ClassicMaterialTree(benchmark::State& state) {
  TenSoils soils;
  for (auto _ : state) {
    // Declared before the tree that keeps using it, so the tree is destroyed first. Both
    // destructions count in the measured time.
    test::FakeTreeView view;
    TMaterialTree tree(&view, StandardMaterialColumnsDefinition());
    tree.SetDefaultNodeHeightFromTextHeight(10);
    tree.SetMaterials(soils.materials.get());
    soils.controller.SetMaterialTree(&tree);
    test::TRecordingTreeCanvas canvas;
    PaintWindow(view, tree, canvas);
    benchmark::DoNotOptimize(canvas.Texts.size());
  }
  state.counters["rows"] = soils.Rows;
}
BENCHMARK(BM_ClassicMaterialTree)->Unit(benchmark::kMillisecond);

// Goal of BM_SynchronizeGUI: at most 0.002 s for one visibility pass over those rows
void BM_SynchronizeGUI(benchmark::State& state) {
  TenSoils soils;
  test::FakeTreeView view;
  TMaterialTree tree(&view, StandardMaterialColumnsDefinition());
  tree.SetMaterials(soils.materials.get());
  soils.controller.SetMaterialTree(&tree);
  for (auto _ : state) {
    tree.MaterialTreeRenderer()->SynchronizeGUI();
    // The pass returns nothing that is used here, so this barrier makes the compiler treat its
    // memory writes as needed.
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = soils.Rows;
}
BENCHMARK(BM_SynchronizeGUI)->Unit(benchmark::kMicrosecond);

}  // namespace classic_material_tree_bench
}  // namespace qvx
