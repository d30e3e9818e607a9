// The radii tool's hover in a plates view: the cursor moves over the quads of
// the segments of manual centre lines (100 lines of 100 segments through the
// strip's wall; smoke: 4 lines of 25), and each move finds the quad under the
// cursor and highlights it. The renderer answers the pick with the quad's
// record (a recording renderer: the pick of the graphics card is not timed).
//
// Goal of BM_RadiiHover: at most 1 ms per move among 10^4 quads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "features/forces/ManipulatorEditRadii.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/forces/VisualizationSoilStructureForces.h"
#include "features/analysis/AnalysisInit.h"
#include "model/datamodel/EntityModel.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileCenterLines.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace radii_hover_bench {

using namespace qvx::test;
using R = TQvxPointRec;

void BM_RadiiHover(benchmark::State& state) {
  struct TUnits {
    TUnits() { initializeAnalysis(); }
    ~TUnits() { finalizeAnalysis(); }
  } units;
  const int lineCount = static_cast<int>(state.range(0));
  const int segmentCount = static_cast<int>(state.range(1));
  ScopedReportCatalogue catalogue;
  ScopedRecordingRendererClass renderers;
  TEntityDescriptionFolder folder;
  TWallStrip strip{TAnalysisType::atPlaneStrain};
  TModel model(strip.Project.GetDataModel(), folder.ProjectDir());
  strip.Project.SetModel(&model);
  TPileCenterLines lines;
  auto view = TVisualizationData::Create<TVisualizationDataStructuralForces2D>(&strip.Project, nullptr, nullptr);
  // Parallel lines across the wall, each through the strip's height.
  for (int l = 0; l < lineCount; ++l) {
    const double x = 1.05 + 0.9 * (l + 0.5) / lineCount;
    view->CenterLineVisualizationData().AddCenterLine(
        lines.Straight(strip.Project, strip.Filter, R{x, 0.001, 0}, R{x, 0.999, 0}, segmentCount).release());
  }
  TManipulatorEditRadii tool(view.get());
  tool.Activate();
  // Each quad's first record, as a pick over it answers.
  std::vector<TPlotRec*> records;
  ForEachCenterLineSegmentRadiiItem(*view->Visualization(), [&](TVisualizationItemCenterLineSegmentRadii& AItem) {
    AItem.VisualizeData();
    if (AItem.PlotRecCount() > 0) records.push_back(AItem.PlotRecs()[0]);
  });
  auto* renderer = dynamic_cast<TRecordingRenderer*>(view->Renderer());
  if (!renderer || records.empty()) {
    state.SkipWithError("no quads or no recording renderer");
    return;
  }
  std::size_t next = 0;
  std::int32_t x = 0;
  std::int64_t moves = 0;
  for (auto _ : state) {
    // Spread over the quads, from the last towards the first.
    const std::size_t index = records.size() - 1 - next;
    next = (next + 7919) % records.size();
    renderer->SetPicked({records[index]});
    tool.MouseMove(++x % 2000, 100);
    benchmark::DoNotOptimize(tool.SelectedSegment());
    if (++moves % 1024 == 0) renderer->ClearCalls();
  }
  state.counters["quads"] = static_cast<double>(records.size());
  tool.DeActivate();
}
BENCHMARK(BM_RadiiHover)
    ->Args(bench::SmokeOr(std::vector<std::int64_t>{4, 25}, std::vector<std::int64_t>{100, 100}))
    ->Unit(benchmark::kMicrosecond);

}  // namespace radii_hover_bench
}  // namespace qvx
