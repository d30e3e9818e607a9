// Plot records: a scene builder adds the faces of a whole mesh one by one to
// one triangle batch, and the renderer asks for its colour and index arrays.
// - BM_PlotRecTrisFill/<triangles>: a new batch filled, then both arrays built;
//   counter bytes_per_element: the heap the batch holds afterwards, per triangle.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "tests/support/CountingAllocator.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace plot_rec_bench {

namespace counting = test::counting_allocator;

// Triangles of a 1000-wide grid of unit squares, two per square.
constexpr std::int32_t kGridWidth = 1000;

void BM_PlotRecTrisFill(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  std::int64_t retained = 0;
  for (auto _ : state) {
    counting::StartCounting();
    auto batch = std::make_unique<TPlotRecTris>(false, false, false);
    for (std::int32_t i = 0; i < count; ++i) {
      const double x = (i / 2) % kGridWidth;
      const double y = (i / 2) / kGridWidth;
      const TQvxPointRec corner{x, y, 0};
      if (i % 2 == 0) batch->AddTri(corner, {x + 1, y, 0}, {x + 1, y + 1, 0}, i & 0xFFFFFF, nullptr);
      else batch->AddTri(corner, {x + 1, y + 1, 0}, {x, y + 1, 0}, i & 0xFFFFFF, nullptr);
    }
    benchmark::DoNotOptimize(batch->GetColourPointer());
    benchmark::DoNotOptimize(batch->GetIndexPointer());
    counting::StopCounting();
    retained = counting::RetainedBytes();
    state.PauseTiming();
    batch.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
  state.counters["bytes_per_element"] = static_cast<double>(retained) / count;
}
// Goal of BM_PlotRecTrisFill: 10^6 triangles under 0.1 s, at most 150 bytes_per_element.
BENCHMARK(BM_PlotRecTrisFill)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace plot_rec_bench
}  // namespace qvx
