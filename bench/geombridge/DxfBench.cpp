// Speed of the DXF reader: a drawing of 10^5 LINE entities should be read and turned into edges
// at no less than 10^5 entities per second (items_per_second).

#include "geombridge/DxfControl.h"

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace dxf_bench {

// A drawing of n lines in a header with units, as CAD programs write them.
std::string lineDrawing(int n) {
  std::string text =
      "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n     4\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < n; ++i) {
    const std::string x = std::to_string(0.125 * (i % 1000));
    const std::string y = std::to_string(0.5 * (i / 1000));
    text += "  0\nLINE\n  5\n" + std::to_string(i + 100) + "\n  8\nwalls\n 10\n" + x + "\n 20\n" + y +
            "\n 30\n0.0\n 11\n" + x + "\n 21\n" + y + "\n 31\n2.75\n";
  }
  return text + "  0\nENDSEC\n  0\nEOF\n";
}

void BM_DxfReadLines(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = lineDrawing(count);
  for (auto _ : state) {
    qvx::DxfControl_Reader reader;
    reader.ReadText(text);
    if (reader.TransferRoots() != count) state.SkipWithError("lines lost");
    benchmark::DoNotOptimize(reader.OneShape());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// Goal of BM_DxfReadLines: at least 10^5 entities per second (items_per_second).
BENCHMARK(BM_DxfReadLines)->ArgsProduct({geombridge_bench::SizeArgs({2000}, {100000})})->Unit(benchmark::kMillisecond);

}  // namespace dxf_bench
