// The curves manager's work on the sample box:
// - BM_LoadExternalCurves/<elements>: a second box (100 steps, database
//   route) opened for its curves with every curve point, until its container
//   is ready; the project it is opened from is open already.
// - BM_FindClosestPoints/<elements>: the point search of the "Select points"
//   page: the nodes and stress points nearest a point inside the box (the
//   views' closest-point search), cut to 50 and listed with their data source.
// Smoke runs take the box of 2 × 2 × 2 cells (48 elements, 10 steps); 10 × 10 ×
// 10 cells at full size, and 50 × 50 × 67 cells (1,005,000 elements) with
// QVX_BENCH_HUGE=1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "apps/units/Units.h"
#include "bench/support/BenchSizes.h"
#include "bench/support/CurveBoxes.h"
#include "core/HiddenSettings.h"
#include "features/curves/CurveDataContainer.h"
#include "features/curves/CurvePointLists.h"
#include "features/curves/CurvesManager.h"
#include "features/sections/NodeStressPointFinder.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curves_manager_bench {

void StartUnits() {
  static const bool started = [] {
    // The framework's materials, as the program opens projects.
    SetHiddenSetting("USE_LEGACY_MATERIALS", false);
    initializeUnits();
    return true;
  }();
  (void)started;
}

std::unique_ptr<TVistarProjectManager> Open(const std::string& AFile, bool ADatabase) {
  SetHiddenSetting("ENABLE_NDM", ADatabase);
  auto project = std::make_unique<TVistarProjectManager>(nullptr, "bench", AFile, TCallType::cltCalculationResults,
                                                         TOpenMode::smStandalone, TNodeSelectionMode::nsmNone);
  return project->InitializeProject(0) ? std::move(project) : nullptr;
}

void BM_LoadExternalCurves(benchmark::State& AState) {
  StartUnits();
  test::ScopedPrompts prompts;
  const bench::TCurveBox box = bench::CurveBoxOf(AState.range(0));
  const std::string own = bench::KeptCurveBox(bench::CurveBoxOf(48), true, "own");
  const std::string other = bench::KeptCurveBox(box, true, "other");
  std::unique_ptr<TVistarProjectManager> project = Open(own, true);
  if (!project) {
    AState.SkipWithError("the box did not open");
    return;
  }
  std::size_t projects = 0;
  for (auto _ : AState) {
    auto manager = std::make_unique<TCurvesManager>(*project, TCurvePointCreatedProc{});
    TCurveDataContainer* data = manager->LoadExternalCurveData(other, true);
    if (!data) {
      AState.SkipWithError("the other box gave no curves");
      return;
    }
    benchmark::DoNotOptimize(data);
    projects = manager->ExternalProjectCount();
    // Closing the other project is not part of the load.
    AState.PauseTiming();
    manager.reset();
    AState.ResumeTiming();
  }
  AState.counters["elements"] = static_cast<double>(box.Elements());
  AState.counters["projects"] = static_cast<double>(projects);
  SetHiddenSetting("ENABLE_NDM", false);
}

void BM_FindClosestPoints(benchmark::State& AState) {
  StartUnits();
  test::ScopedPrompts prompts;
  const bench::TCurveBox box = bench::CurveBoxOf(AState.range(0));
  std::unique_ptr<TVistarProjectManager> project = Open(bench::KeptCurveBox(box, false, "search"), false);
  if (!project) {
    AState.SkipWithError("the box did not open");
    return;
  }
  TDataModel& model = *project->DataModel();
  auto finder = std::make_shared<TNodeStressPointFinder>();
  TCurveSelectPointsModel search(project.get(), TSelectionTarget::stChartPoints);
  search.SetCurvePointSearchFunc([&model, finder](const TQvxPointRec& APoint) {
    return finder->FindNodesAndStressPoints(model, TClosestPointSearchCriteria(APoint), 0);
  });
  // A point inside the box, off the nodes; the finder's grid made before the timing.
  const TQvxPointRec inside = model.Nodes().Get(model.Nodes().Count() / 2).Coord();
  search.CoordinateX = inside.X + 0.1;
  search.CoordinateY = inside.Y + 0.1;
  search.CoordinateZ = inside.Z + 0.1;
  search.SearchClosest();
  std::size_t listed = 0;
  // QVX_BENCH_SEARCH_ONLY=1: the views' search alone, without the listing.
  if (std::getenv("QVX_BENCH_SEARCH_ONLY")) {
    for (auto _ : AState) {
      auto list = finder->FindNodesAndStressPoints(model, TClosestPointSearchCriteria(inside), 0);
      benchmark::DoNotOptimize(list);
    }
    return;
  }
  for (auto _ : AState) {
    search.SearchClosest();
    listed = search.Rows().size();
    benchmark::DoNotOptimize(listed);
  }
  AState.counters["elements"] = static_cast<double>(box.Elements());
  AState.counters["listed"] = static_cast<double>(listed);
}

const bool kRegistered = [] {
  for (auto* bm : {benchmark::RegisterBenchmark("BM_LoadExternalCurves", BM_LoadExternalCurves),
                   benchmark::RegisterBenchmark("BM_FindClosestPoints", BM_FindClosestPoints)}) {
    bm->Arg(48)->Unit(benchmark::kMillisecond)->UseRealTime();
    bench::CurveBoxSizes(bm);
  }
  return true;
}();

}  // namespace curves_manager_bench
}  // namespace qvx
