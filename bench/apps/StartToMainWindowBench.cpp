// The start to the main window (BM_StartToMainWindow): the program run as a
// child under xvfb-run -a with "@" (started by the input program: no start
// page, no language window) and --exit-when-shown, from the spawn to its exit:
// the X server, the units, the start-up handler, the text tables, the common
// images and the main window shown. program_s is the program's own time from
// its start to the shown window; peak_rss_mb the program's own peak resident
// memory (bench/support/PeakMemoryChild.h). Skipped without xvfb-run.
//
// Goal of BM_StartToMainWindow: under 1.0 s on 8 cores and peak_rss_mb at most 200.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/XvfbChild.h"
#include "tests/support/ScopedTempFolder.h"

namespace start_to_main_window_bench {

using namespace qvx;

void BM_StartToMainWindow(benchmark::State& state) {
  const std::string xvfb = bench::XvfbRun();
  if (xvfb.empty()) {
    state.SkipWithError("xvfb-run is not installed");
    return;
  }
  test::ScopedTempFolder folder;
  // A user of its own: no stored language, placement or disclaimer answer from earlier runs.
  const std::vector<std::string> environment = bench::ChildEnvironment(folder.MakeFolder("home"));
  const std::string output = folder.Path("output.txt"), errors = folder.Path("errors.txt");
  double peakMegabytes = 0, programSeconds = 0;
  for (auto _ : state) {
    const bench::TChildRun run = bench::RunUnderXvfb(
        xvfb, {QVX_PROGRAM, "@", "--exit-when-shown", "--AUTOMATED_TESTS_RUNNING"}, environment, output, errors);
    if (!run.Spawned) {
      state.SkipWithError("xvfb-run could not be started");
      break;
    }
    const std::size_t at = run.Output.find("Main window shown after ");
    if (!run.Succeeded() || at == std::string::npos) {
      state.SkipWithError(("no main window: " + run.Output + run.Errors).c_str());
      break;
    }
    programSeconds = std::max(programSeconds, std::atof(run.Output.c_str() + at + 24));
    peakMegabytes = std::max(peakMegabytes, run.PeakMegabytes);
  }
  state.counters["program_s"] = programSeconds;
  state.counters["peak_rss_mb"] = peakMegabytes;
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace start_to_main_window_bench
