// The centre-lines manager's store: 1,000 centre lines of 100 points, their
// origins and 100 criteria objects (smoke: 20 lines of 10 points, 4 criteria),
// made before the timing; timed, the store written to a file and read back
// into a fresh manager.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support/BenchSizes.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/CenterLinesManager.h"
#include "features/analysis/AnalysisInit.h"
#include "features/sections/CenterLine.h"
#include "objects/QvxObjectManager.h"
#include "storage/HierarchicPersisters.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace center_line_store_round_trip_bench {

// Fills one manager with criteria objects and lines before the loop, then in each iteration saves
// it to the same file and loads that file into a new manager. Three clock readings split an
// iteration into a save part and a load part, which are summed apart and reported beside the
// benchmark's own time.
void BM_CenterLineStoreRoundTrip(benchmark::State& state) {
  // Declared first so that its destructor runs last: finalizeAnalysis is called only after the
  // managers and registers below are destroyed.
  struct TUnits {
    TUnits() { initializeAnalysis(); }
    ~TUnits() { finalizeAnalysis(); }
  } units;
  const int lineCount = static_cast<int>(state.range(0));
  const int pointCount = static_cast<int>(state.range(1));
  const int criteriaCount = static_cast<int>(state.range(2));
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  TCenterLinesManager manager(&objects, nullptr, nullptr, nullptr);
  for (int c = 0; c < criteriaCount; ++c) {
    QvxPtr<TCenterLineCriteriaObject> criteria = TCenterLineCriteriaObject::CreateWith(&objects, nullptr);
    // Neighbouring criteria overlap: number 0 gets clusters 0, 1, 2 and number 1 gets 1, 2, 3.
    criteria->ClustersIDs() = {c, c + 1, c + 2};
    criteria->MaterialsIDs().Add(TUniqueID::Make());
    manager.CriteriaObjects().AddCriteriaObject(criteria.release(), TUniqueID::Make());
  }
  for (int l = 0; l < lineCount; ++l) {
    TQvxPointRecList points;
    for (int p = 0; p < pointCount; ++p) points.Add(TQvxPointRec{l * 1.0, 0.5 * p, 0.25 * p});
    QvxPtr<TCenterLine> line = TCenterLine::CreateWith(&objects, TCenterLineType::cltAutomatic, points, {});
    // Read before release() below, which leaves the pointer empty.
    const TUniqueID lineID = line->UniqueID();
    manager.CenterLines().Add(line.release());
    auto* criteria = manager.CriteriaObjects().CriteriaObjects().GetItem(l % criteriaCount);
    manager.CenterLines().CenterLinesInfos().SetCenterLineInfo(lineID, {1, criteria->UniqueID()});
  }
  test::ScopedTempFolder folder;
  const std::string file = folder.Path("centerlines.qvxml");
  int read = 0;
  double saveSeconds = 0, loadSeconds = 0;
  using TClock = std::chrono::steady_clock;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    manager.SaveStore(file);
    const TClock::time_point saved = TClock::now();
    // Declared in order of dependence, so the target goes before the object manager and the
    // register it was built on.
    TUniqueIDRegister readIds;
    TQvxObjectManager readObjects(&readIds);
    TCenterLinesManager target(&readObjects, nullptr, nullptr, nullptr);
    THPReadErrorList errors;
    target.LoadStore(file, &errors);
    read = target.CenterLines().Count();
    saveSeconds += std::chrono::duration<double>(saved - start).count();
    // Includes constructing the target, but not destroying it, which happens after this clock
    // reading.
    loadSeconds += std::chrono::duration<double>(TClock::now() - saved).count();
  }
  // Checks the count from the last iteration only.
  if (read != lineCount) state.SkipWithError("the store read back another number of centre lines");
  state.counters["lines"] = static_cast<double>(read);
  state.counters["save_s"] = benchmark::Counter(saveSeconds, benchmark::Counter::kAvgIterations);
  state.counters["load_s"] = benchmark::Counter(loadSeconds, benchmark::Counter::kAvgIterations);
}
// Goal of BM_CenterLineStoreRoundTrip: 0.2 s at full size (1,000 lines of 100 points, 100 criteria objects).
BENCHMARK(BM_CenterLineStoreRoundTrip)
    ->Args(bench::SmokeOr(std::vector<std::int64_t>{20, 10, 4}, std::vector<std::int64_t>{1000, 100, 100}))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace center_line_store_round_trip_bench
}  // namespace qvx
