// A centre-line definition file of one polyline of 10^5 points, written
// before the timing: timed, the file read, parsed and turned into points.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "features/forces/CenterlineImporter.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace centerline_import_bench {

void BM_ImportCenterLines(benchmark::State& state) {
  test::ScopedTempFolder folder;
  const std::string file = folder.Path("line.otnl");
  {
    std::ofstream out(file, std::ios::binary);
    out << R"({"type": "polyline", "points": [)";
    for (int i = 0; i < 100000; ++i) out << (i ? ", " : "") << '[' << i * 0.25 << ", " << (i % 100) * 0.125 << ']';
    out << "]}";
  }
  std::size_t points = 0;
  for (auto _ : state) {
    TCenterlineImporter importer;
    if (!importer.Import(file)) state.SkipWithError(importer.ErrorMessage().c_str());
    points = importer.Points().size();
  }
  state.counters["points"] = static_cast<double>(points);
}
// Goal of BM_ImportCenterLines: under 0.1 s.
BENCHMARK(BM_ImportCenterLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace centerline_import_bench
}  // namespace qvx
