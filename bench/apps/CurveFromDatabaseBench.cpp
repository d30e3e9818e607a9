// Curves of the sample box read from its project database
// (BM_CurveFromDatabase/<elements>): the box of NX × NY × NZ cells with 100
// steps (the third phase holds all but the first three), written once into
// the database only with 10 nodes stored as curve points chosen before the
// calculation, opened on the database route. Timed: the curve data made (its
// curve points read, the step records of every phase discovered) and 10 curves
// of |u| over the step number generated, each reading its point's values at
// every step from the database. values_read counts the values the curves hold.
// Smoke runs take the box of 2 × 2 × 2 cells and 10 steps; 10 × 10 × 10 cells
// at full size, and 50 × 50 × 67 cells (1,005,000 elements) with
// QVX_BENCH_HUGE=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "apps/units/Units.h"
#include "bench/support/BenchSizes.h"
#include "bench/support/CurveBoxes.h"
#include "core/HiddenSettings.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "features/curves/ProjectDataForCurves.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curve_from_database_bench {

using namespace qvx::test;

void StartOnce() {
  static const bool started = [] {
    // The framework's materials, as the program opens projects.
    SetHiddenSetting("USE_LEGACY_MATERIALS", false);
    initializeUnits();
    return true;
  }();
  (void)started;
}

// Goal of BM_CurveFromDatabase: under 1.5 s on 8 cores for the box of 1,005,000 elements, 100 steps and 10 curves.
void BM_CurveFromDatabase(benchmark::State& AState) {
  StartOnce();
  const bench::TCurveBox box = bench::CurveBoxOf(AState.range(0));
  THeadlessOpenResult opened = OpenProjectHeadless(
      bench::KeptCurveBox(box, true, "box", bench::TCurveBoxPoints::TenSpread), TProjectRoute::prDatabase);
  if (!opened.Loaded) {
    AState.SkipWithError(("the box did not open: " + opened.Problems).c_str());
    return;
  }
  std::size_t values = 0;
  for (auto _ : AState) {
    TProjectDataForCurvesPreCalc data(*opened.Manager, *opened.Manager->DataModel());
    TGraph graph(opened.Manager->DataModel(), opened.Manager->ProjectType());
    values = 0;
    for (std::int32_t i = 0; i < data.CurvePointCount(); ++i) {
      TCurve& curve = graph.AddCurve();
      curve.PointX().SetContourType(TContourType::ctNone);
      curve.PointX().SetProjectDataType(ProjectDataStep);
      curve.PointY().SetNSP(&data.CurvePoint(i));
      curve.PointY().SetContourType(TContourType::ctUtot);
      data.Generate(graph, curve);
      values += curve.Points.size();
    }
    benchmark::DoNotOptimize(values);
  }
  AState.counters["values_read"] = static_cast<double>(values);
  AState.counters["elements"] = static_cast<double>(box.Elements());
}
BENCHMARK(BM_CurveFromDatabase)->Arg(48)->Apply(bench::CurveBoxSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace curve_from_database_bench
}  // namespace qvx
