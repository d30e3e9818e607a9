#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/editors/IPEditors.h"
#include "materials/views/qt/QtClassicMaterialForms.h"
#include "materials/views/qt/QtMaterialSelection.h"
#include "materials/views/qt/QtMaterialViews.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/ClassicMaterials.h"

namespace qvx {
namespace classic_material_forms_bench {

// ACount classic soil sets (the stand-in strategies of models 2 and 3, by turns), named "Soil <i>".
QvxPtr<TQvxMaterialList> makeSoils(TQvxObjectManager* AManager, int ACount) {
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(AManager, true);
  for (int i = 0; i < ACount; ++i) {
    QvxPtr<TMatSoil> soil = test::MakeSoilSet(2 + i % 2, AManager);
    soil->SetIdentification("Soil " + std::to_string(1000 + i));
    list->Add(soil.release());
  }
  return list;
}

// Goal of BM_OpenClassicMaterialsForm: under 0.5 s to open the classic "Material sets" form on 10^2 classic
//   materials, the first material's pages shown (offscreen); 10 at smoke size
void BM_OpenClassicMaterialsForm(benchmark::State& state) {
  bench::EnsureBenchApplication();
  initializeMaterialViews();
  test::ScopedTestSoilStrategies strategies;
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> project = makeSoils(&manager, bench::SmokeOr(10, 100));
  TSystemOfUnits units;
  for (auto _ : state) {
    auto* form = new TfrmVistarMaterials(nullptr, project.get(), {}, &units, true);
    form->show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(form->MaterialView());
    state.PauseTiming();
    delete form;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenClassicMaterialsForm)->Unit(benchmark::kMillisecond)->Iterations(3);

// Goal of BM_SwitchClassicMaterial: under 1.0 s for 10^2 focus changes in the selection tree, each rebuilding
//   the view (10 at smoke size)
void BM_SwitchClassicMaterial(benchmark::State& state) {
  bench::EnsureBenchApplication();
  initializeMaterialViews();
  test::ScopedTestSoilStrategies strategies;
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> project = makeSoils(&manager, 10);
  TSystemOfUnits units;
  auto* form = new TfrmVistarMaterials(nullptr, project.get(), {}, &units, true);
  form->show();
  QApplication::processEvents();
  TMaterialSelectionModel& selection = form->SelectionFrame()->Model();
  const int switches = bench::SmokeOr(10, 100);
  for (auto _ : state) {
    for (int i = 0; i < switches; ++i) {
      selection.SelectMaterial(project->GetMaterial(i % 2 ? 1 : 0));
      QApplication::processEvents();
    }
  }
  state.counters["views_created"] = form->ViewsCreated();
  delete form;
}
BENCHMARK(BM_SwitchClassicMaterial)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace classic_material_forms_bench
}  // namespace qvx
