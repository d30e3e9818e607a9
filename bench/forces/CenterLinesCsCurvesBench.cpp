// Cross-section curves along a structural-forces centre line.
//
// Goal of BM_CentreLineCsCurves: the cross-section curves of one centre line
//   of 20 segments through a 4 × 4-cell pile of the box of 50 × 50 × 67 cells
//   over six steps in at most 1.5 s on 8 cores. Smoke runs use the box of
//   3 × 3 × 3 cells with its one-cell pile; the goal size joins only with
//   QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "features/forces/CenterLinesCsCurves.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/analysis/AnalysisInit.h"
#include "tests/support/PileCenterLines.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/DisplayManagers.h"

namespace qvx {
namespace center_lines_cs_curves_bench {

using namespace qvx::test;

void BM_CentreLineCsCurves(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  // The kinds of cross section and the rest of the analysis units, for the run.
  struct TUnits {
    TUnits() { initializeAnalysis(); }
    ~TUnits() { finalizeAnalysis(); }
  } units;
  const TBoxSize size = full ? TBoxSize{50, 50, 67} : TBoxSize{3, 3, 3};
  const std::int32_t pileStart = full ? 23 : 1, pileCells = full ? 4 : 1;
  ScopedReportCatalogue catalogue;
  TPileBox box(size, pileStart, pileCells);
  const ScopedLoopThreads threads(8);
  TPileCenterLines lines;
  const double centre = pileStart + 0.4 * pileCells;
  lines.Add(lines.Straight(box.Project, box.Filter, {centre, centre + 0.05, 0},
                           {centre, centre + 0.05, double(size.NZ)}, 20));
  const std::unique_ptr<TReportInformation> item =
      MakeImageItem(909, "Axial force", {TContourType::ctLinearStructureN}, false, TScaleGroup::sgUndefined);
  const std::unique_ptr<TDisplayManager> display = TDisplayManager::Create<TDisplayManagerModel>(
      item.get(), nullptr, TDisplayManager::FillDisplayManProjectData(box.Project, TCrossSectionType::cstNone));
  std::vector<TStructuralForcesCenterLine*> shown{lines.Lines().Items(0)};
  TCenterLinesCsCurvesConnectionData data(shown, {"F&orces"});
  std::size_t groups = 0;
  for (auto _ : state) {
    const TCrossSectionCurveData curves = data.CrossSectionCurveDataFactory()(box.Project, *display, {1, 2, 3, 4, 5, 6},
                                                                              TContourType::ctLinearStructureN);
    groups = curves.size();
    benchmark::DoNotOptimize(curves);
  }
  state.counters["steps"] = static_cast<double>(groups);
}
BENCHMARK(BM_CentreLineCsCurves)
    ->Arg(0)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::FullSizeArgs(b, {{1}}); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace center_lines_cs_curves_bench
}  // namespace qvx
