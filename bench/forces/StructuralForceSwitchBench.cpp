// Switching the force a structural-forces view of volume piles shows.
//
// Goal of BM_SwitchStructuralForce: the switch from the normal force to the
//   bending moment M2 on a calculated view (a centre line of 20 segments
//   through a 4 × 4-cell pile of the box of 50 × 50 × 67 cells), every segment
//   evaluated again and the scene's items drawn anew, in at most 0.3 s. Smoke
//   runs use the box of 3 × 3 × 3 cells with its one-cell pile; the goal size
//   joins only with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchSizes.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/analysis/AnalysisInit.h"
#include "model/datamodel/EntityModel.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileCenterLines.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/VisualizationBase.h"
#include "features/forces/VisualizationItemCenterLineForces.h"

namespace qvx {
namespace structural_force_switch_bench {

using namespace qvx::test;

void BM_SwitchStructuralForce(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  struct TUnits {
    TUnits() { initializeAnalysis(); }
    ~TUnits() { finalizeAnalysis(); }
  } units;
  const TBoxSize size = full ? TBoxSize{50, 50, 67} : TBoxSize{3, 3, 3};
  const std::int32_t pileStart = full ? 23 : 1, pileCells = full ? 4 : 1;
  ScopedReportCatalogue catalogue;
  ScopedRecordingRendererClass renderer;
  TEntityDescriptionFolder folder;
  TPileBox box(size, pileStart, pileCells);
  TModel model(box.Project.GetDataModel(), folder.ProjectDir());
  box.Project.SetModel(&model);
  const ScopedLoopThreads threads(8);
  TPileCenterLines lines;
  const double centre = pileStart + 0.4 * pileCells;
  auto view = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&box.Project, nullptr, nullptr);
  view->CenterLineVisualizationData().AddCenterLine(
      lines.Straight(box.Project, box.Filter, {centre, centre + 0.05, 0}, {centre, centre + 0.05, double(size.NZ)}, 20)
          .release());
  TStructuralForcesCenterLines& shown = *view->GetCenterLines();
  TVisualizationBase& scene = *view->Visualization();
  const auto drawn = [&] {
    for (TVisualizationItem* item : scene.VisualizationItems()) item->VisualizeData();
  };
  for (auto _ : state) {
    state.PauseTiming();
    view->SetContourType(TContourType::ctLinearStructureN);
    shown.CalculateCenterlines();
    drawn();
    state.ResumeTiming();
    // What the view's force item does, then the redraw.
    view->SetContourType(TContourType::ctLinearStructureM2);
    shown.CalculateCenterlines();
    scene.Invalidate({TVisChangeModes::vcmAllChanged});
    drawn();
  }
  double low = 0, high = 0;
  shown.CalcMinMax(low, high);
  state.counters["segments"] = shown.Count() > 0 ? static_cast<double>(shown.Items(0)->Segments().size()) : 0;
  benchmark::DoNotOptimize(high - low);
}
BENCHMARK(BM_SwitchStructuralForce)
    ->Arg(0)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::FullSizeArgs(b, {{1}}); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace structural_force_switch_bench
}  // namespace qvx
