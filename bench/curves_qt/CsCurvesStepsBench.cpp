// Cross-section curves of a vertical cut through the box, over six steps.
//
// Goal of BM_CsCurvesSteps/1005000: the cross-section curves window's view data
//   over the vertical cut y = 25.05 through the box of 50 × 50 × 67 cells
//   (1,005,000 elements): for six steps the cut made by the cross-section
//   view's own curve factory, its segments arranged into paths, the curves
//   filled and the chart drawn and painted into an 1800 × 1250 image, in at most
//   2.5 s on 8 cores. Smoke runs cut the box of 10 × 10 × 3 cells; the goal size
//   joins only with QVX_BENCH_FULL=1. The fake project has no project manager,
//   so every step reads the same result fields (the work per step is the same).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "features/curves/Graph.h"
#include "features/curves/paths/CsCurvesConnection.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "features/curves/qt/VisualizationDataCSCurves.h"
#include "features/analysis/AnalysisInit.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "model/datamodel/EntityModel.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/StepSelection.h"

namespace qvx {
namespace cs_curves_steps_bench {

using namespace qvx::test;

void BM_CsCurvesSteps(benchmark::State& AState) {
  bench::EnsureBenchApplication();
  struct TUnits {
    TUnits() { initializeAnalysis(); }
    ~TUnits() { finalizeAnalysis(); }
  } units;
  const bool full = AState.range(0) > 1000;
  const TBoxSize size = full ? TBoxSize{50, 50, 67} : TBoxSize{10, 10, 3};
  TPileBox box(size);
  ScopedReportCatalogue catalogue;
  ScopedRecordingRendererClass renderer;
  TEntityDescriptionFolder folder;
  TModel entities(&box.Model(), folder.ProjectDir());
  box.Project.SetModel(&entities);
  const ScopedLoopThreads threads(8);
  const double y = 0.5 * size.NY + 0.05;
  const std::unique_ptr<TVisualizationDataCrossSection> source = TVisualizationDataCrossSection::Create(
      &box.Project, nullptr, 0, TCrossSectionPoints::CreateVerticalCSPoints({0, y, 0}, {double(size.NX), y, 0}, true));
  const TCrossSectionCurveDataFactory factory = source->CreateCrossSectionCurveDataFactory();
  QImage image(1800, 1250, QImage::Format_RGB32);
  std::int32_t curves = 0;
  for (auto _ : AState) {
    auto view = TVisualizationDataCSCurves::Create(&box.Project, source->DisplayManager(), {1, 2, 3, 4, 5, 6},
                                                   std::make_unique<TStepSelectionProperties>(),
                                                   std::make_unique<TCsCurvesConnectionData>(factory));
    view->Initialize();
    TVisualizationCurveChart& chart = view->Chart();
    chart.resize(1800, 1250);
    QPainter painter(&image);
    chart.render(&painter);
    painter.end();
    curves = view->Graph().NrCurves();
    benchmark::DoNotOptimize(image.constBits());
  }
  AState.counters["curves"] = curves;
}
BENCHMARK(BM_CsCurvesSteps)
    ->Arg(300)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1005000}}); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace cs_curves_steps_bench
}  // namespace qvx
