// The table of a cross-section curves chart: 6 steps of one path each,
// sharing most of their points (a path along x, each step reaching a little
// further), merged by position into rows and sorted by distance.
#include <benchmark/benchmark.h>

#include "bench/support/BenchSizes.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "features/curves/paths/TableDataCSCurves.h"

namespace qvx {
namespace cs_curves_table_bench {

TCrossSectionCurvesData StepPaths(int APoints) {
  constexpr int kSteps = 6;
  TCrossSectionCurvesData data;
  for (int s = 0; s < kSteps; ++s) {
    data.StepNames.push_back("Step " + std::to_string(s));
    TCrossSectionCurveSegment path;
    const int count = APoints + 10 * s;
    path.reserve(static_cast<std::size_t>(count));
    // Delivered from the far end: the rows are sorted by distance.
    for (int i = count - 1; i >= 0; --i) path.push_back({{0.01 * i, 2.0, -1.0}, 0, 0.01 * i, 1.0 * s + i});
    auto& groups = data.CrossSectionGeometries.emplace_back();
    groups.emplace_back(TVector4d{0, 1, 0, -2}).FSegments.push_back(std::move(path));
  }
  data.FContourType = TContourType::ctUtot;
  return data;
}

// Goal of BM_CsCurvesTable: <= 0.05 s for 6 steps of 10^4 points.
void BM_CsCurvesTable(benchmark::State& AState) {
  const TCrossSectionCurvesData data = StepPaths(static_cast<int>(AState.range(0)));
  int rows = 0;
  for (auto _ : AState) {
    auto table = TTabelDataModel::Create<TTableDataCSCurves>(nullptr, &data);
    rows = table->RowList(0).Count();
    benchmark::DoNotOptimize(table);
  }
  AState.counters["rows"] = rows;
}
BENCHMARK(BM_CsCurvesTable)->Arg(bench::SmokeOr<std::int64_t>(1000, 10000))->Unit(benchmark::kMillisecond);

}  // namespace cs_curves_table_bench
}  // namespace qvx
