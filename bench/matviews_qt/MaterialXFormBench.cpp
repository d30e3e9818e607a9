#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/views/qt/QtMaterialXForm.h"
#include "materials/views/qt/QtMaterialXSelection.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MaterialViewFixtures.h"

namespace qvx {
namespace material_x_form_bench {

// Counts the paint events and layout requests the widgets are sent.
class TPaintCounter : public QObject {
public:
  int Paints = 0;
  int Layouts = 0;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched->isWidgetType()) {
      if (AEvent->type() == QEvent::Paint) ++Paints;
      if (AEvent->type() == QEvent::LayoutRequest) ++Layouts;
    }
    return false;
  }
};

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
//   (10 at smoke size); paint_events and layout_requests are the widgets' paint events and layout requests a
//   switch, counted over untimed switches after the timed ones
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
  TPaintCounter counter;
  QApplication::instance()->installEventFilter(&counter);
  constexpr int kCounted = 10;
  for (int i = 0; i < kCounted; ++i) {
    form->ShowMaterial(i % 2 ? second : first);
    QApplication::processEvents();
  }
  QApplication::instance()->removeEventFilter(&counter);
  state.counters["paint_events"] = static_cast<double>(counter.Paints) / kCounted;
  state.counters["layout_requests"] = static_cast<double>(counter.Layouts) / kCounted;
  delete form;
}
BENCHMARK(BM_SwitchMaterialX)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace material_x_form_bench
}  // namespace qvx
