// Contour bands of a shaded plot: a scene builder hands every face of a mesh to
// one contourer, which files the band triangles into one batch.
// - BM_ContourTriangleBands/<rows>: a grid of 1000 × rows squares (2000 × rows
//   triangles) carrying the linear field x + 2y, over a legend of its range in
//   20 intervals, into a new batch; counter bytes_per_element: the heap the
//   batch holds afterwards, per band triangle filed. 500 rows are 10^6 triangles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "tests/support/ContourFixtures.h"
#include "tests/support/CountingAllocator.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace contour_bench {

namespace counting = test::counting_allocator;

constexpr std::int32_t kColumns = 1000;
constexpr int kIntervals = 20;

void BM_ContourTriangleBands(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  test::ContourSetting setting;
  setting.SetLegend(0, kColumns + 2.0 * rows, kIntervals);
  setting.SetMaterials(false);
  TContourTriangle contourer(&setting.Display(), &setting.Colors());
  TPlotData plotData;
  const auto corner = [&](std::int32_t AIndex, double x, double y) {
    contourer.DataPoint(AIndex).SetPoint(TQvxPointRec{x, y, 0}, x + 2 * y);
  };
  std::int64_t retained = 0;
  std::int32_t filed = 0;
  for (auto _ : state) {
    counting::StartCounting();
    auto batch = std::make_unique<TPlotRecTris>(false, true, false);
    contourer.SetPlotRecTris(batch.get());
    for (std::int32_t j = 0; j < rows; ++j)
      for (std::int32_t i = 0; i < kColumns; ++i) {
        const double x = i, y = j;
        corner(0, x, y), corner(1, x + 1, y), corner(2, x + 1, y + 1);
        contourer.GenerateContourFaces(nullptr, &plotData, 0);
        corner(0, x, y), corner(1, x + 1, y + 1), corner(2, x, y + 1);
        contourer.GenerateContourFaces(nullptr, &plotData, 0);
      }
    counting::StopCounting();
    retained = counting::RetainedBytes();
    filed = batch->Count();
    benchmark::DoNotOptimize(batch->GetVectorPointer());
    state.PauseTiming();
    batch.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * kColumns * rows);
  state.counters["band_triangles"] = filed;
  state.counters["bytes_per_element"] = filed > 0 ? static_cast<double>(retained) / filed : 0.0;
}
// Goal of BM_ContourTriangleBands: 10^6 triangles under 0.25 s on one thread, at most 150 bytes_per_element.
BENCHMARK(BM_ContourTriangleBands)->Arg(2)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace contour_bench
}  // namespace qvx
