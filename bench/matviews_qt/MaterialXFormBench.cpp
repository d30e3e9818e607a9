#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/views/qt/QtMaterialXForm.h"
#include "materials/views/qt/QtMaterialXSelection.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MaterialViewFixtures.h"

namespace qvx {
namespace material_x_form_bench {

// Goal of BM_OpenMaterialXForm: under 0.5 s to open the "Material sets" form on 10^2 soils (copied), the first
//   material's tabs shown (offscreen); 10 soils at smoke size
void BM_OpenMaterialXForm(benchmark::State& state) {
  bench::EnsureBenchApplication();
  initializeMaterialFramework();
  initializeMaterialViews();
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialXList> project = test::MakeManySoilsX(bench::SmokeOr(10, 100));
  TSystemOfUnits units;
  for (auto _ : state) {
    auto* form = new TfrmVistarMaterialX(project.get(), &units);
    form->show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(form->SelectedMaterialTreeViewFrame());
    state.PauseTiming();
    delete form;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenMaterialXForm)->Unit(benchmark::kMillisecond)->Iterations(3);

// Goal of BM_SwitchMaterialX: under 0.2 s for 10^2 switches between two materials whose frames the form keeps
//   (10 at smoke size)
void BM_SwitchMaterialX(benchmark::State& state) {
  bench::EnsureBenchApplication();
  initializeMaterialFramework();
  initializeMaterialViews();
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialXList> project = test::MakeManySoilsX(10);
  TSystemOfUnits units;
  auto* form = new TfrmVistarMaterialX(project.get(), &units);
  form->show();
  QApplication::processEvents();
  TQvxMaterialX* first = form->ProjectMaterials()->GetMaterialX(0);
  TQvxMaterialX* second = form->ProjectMaterials()->GetMaterialX(1);
  form->ShowMaterial(first);
  form->ShowMaterial(second);
  const int switches = bench::SmokeOr(10, 100);
  for (auto _ : state) {
    for (int i = 0; i < switches; ++i) {
      form->ShowMaterial(i % 2 ? second : first);
      QApplication::processEvents();
    }
  }
  state.counters["kept_frames"] = form->KeptFrameCount();
  delete form;
}
BENCHMARK(BM_SwitchMaterialX)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace material_x_form_bench
}  // namespace qvx
