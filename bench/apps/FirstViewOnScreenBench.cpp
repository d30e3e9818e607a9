// The first view on the screen (BM_FirstViewOnScreen/<elements>): the program
// run as a child under xvfb-run -a with --exit-after-first-frame on the sample
// box, from the spawn to its exit: start, the X server, the main window, the
// open, the model view and its first painted frame. peak_rss_mb is the
// program's own peak resident memory (bench/support/PeakMemoryChild.h). The
// box of 2 × 2 × 2 cells (48 elements) at smoke size; 50 × 50 × 67 cells
// (1,005,000 elements) joins with QVX_BENCH_FULL=1. Skipped without xvfb-run.
//
// Goal of BM_FirstViewOnScreen: under 1.8 s at 1005000 elements on 8 cores and peak_rss_mb under 1500.
//
// BM_AddModelView/<elements>: with the box open in the main form (model-view-once under xvfb-run -a, a process
// per run), the view factory's AddModelView to the end of the new view's first painted frame (manual time).
//
// Goal of BM_AddModelView: under 1.8 s at 1005000 elements (BM_RenderFirstPicture: 1.5 s).
//
// BM_RotateFrameInWindow/<elements>: with the box open in the main window (rotate-frame-once under xvfb-run -a,
// a process per run), one frame while the left button turns the camera (manual time: the mean of 20 moves, each
// to its painted frame). Counters: warm_frame_ms, a full frame of a turned camera without a button held, and
// settle_ms, the release to its full frame.
//
// Goal of BM_RotateFrameInWindow: within 1.5 times BM_RenderFirstPicture's warm frame of the same box, and the
// full frame within 0.5 s of the release.
//
// BM_NavigateWindowMemory/<elements>: with the box open in the main window (navigate-frames-once under
// xvfb-run -a, a process per run), ten rounds of a drag with the rotate tool (20 moves) and eight wheel steps,
// each to its painted frame, and the pointer crossing the view. Counters: rss_first_frame_mb, the program's
// resident memory after its first frame, rss_after_mb after the last round and growth_mb the largest seen after
// any round less the first.
//
// Goal of BM_NavigateWindowMemory: rss_first_frame_mb and rss_after_mb under 1500 at 1005000 elements, and
// growth_mb under 50 (the first drag's buffers, then none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/XvfbChild.h"
#include "runtime/Format.h"
#include "tests/support/ScopedTempFolder.h"

namespace first_view_on_screen_bench {

using namespace qvx;

// The box's project file (both stored forms), written on the first call for its size and kept.
std::string KeptScreenBox(std::int64_t ANX, std::int64_t ANY, std::int64_t ANZ) {
  const std::filesystem::path folder =
      std::filesystem::path(QVX_BENCH_SAMPLES) / Format("box_both_%dx%dx%d", {ANX, ANY, ANZ});
  const std::filesystem::path complete = folder / "written";
  if (!std::filesystem::exists(complete)) {
    std::filesystem::remove_all(folder);
    const std::string command = Format("%s --only=box --box=%d,%d,%d --phases=1 --form=both %s > /dev/null",
                                       {std::string(QVX_SAMPLE_WRITER), ANX, ANY, ANZ, folder.string()});
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot write the box: " + command);
    std::ofstream(complete) << "box written completely\n";
  }
  return (folder / "box.q3d").string();
}

void BM_FirstViewOnScreen(benchmark::State& state) {
  const std::int64_t elements = state.range(0);
  const bool full = elements == 1005000;
  const std::int64_t nx = full ? 50 : 2, ny = full ? 50 : 2, nz = full ? 67 : 2;
  if (6 * nx * ny * nz != elements) {
    state.SkipWithError("no box of that many elements");
    return;
  }
  const std::string xvfb = bench::XvfbRun();
  if (xvfb.empty()) {
    state.SkipWithError("xvfb-run is not installed");
    return;
  }
  const std::string project = KeptScreenBox(nx, ny, nz);
  test::ScopedTempFolder folder;
  const std::vector<std::string> environment = bench::ChildEnvironment();
  const std::string output = folder.Path("output.txt"), errors = folder.Path("errors.txt");
  double peakMegabytes = 0;
  for (auto _ : state) {
    const bench::TChildRun run =
        bench::RunUnderXvfb(xvfb, {QVX_PROGRAM, "--exit-after-first-frame", "--AUTOMATED_TESTS_RUNNING", project},
                            environment, output, errors);
    if (!run.Spawned) {
      state.SkipWithError("xvfb-run could not be started");
      break;
    }
    if (!run.Succeeded() || run.Output.find("First frame after") == std::string::npos) {
      state.SkipWithError(("no first frame: " + run.Output + run.Errors).c_str());
      break;
    }
    peakMegabytes = std::max(peakMegabytes, run.PeakMegabytes);
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["peak_rss_mb"] = peakMegabytes;
}

#if defined(QVX_MODEL_VIEW_ONCE) || defined(QVX_ROTATE_FRAME_ONCE) || defined(QVX_NAVIGATE_FRAMES_ONCE)
// A program that runs once with the box of the benchmark's element count open in the main form, under
// xvfb-run -a; skips the benchmark (Ready false) without xvfb-run or for a count that is no box.
class TOnceProgram {
public:
  TOnceProgram(benchmark::State& AState, const char* AProgram) : FProgram(AProgram), FElements(AState.range(0)) {
    const bool full = FElements == 1005000;
    const std::int64_t nx = full ? 50 : 2, ny = full ? 50 : 2, nz = full ? 67 : 2;
    FXvfb = bench::XvfbRun();
    if (FXvfb.empty() || 6 * nx * ny * nz != FElements) {
      AState.SkipWithError(FXvfb.empty() ? "xvfb-run is not installed" : "no box of that many elements");
      return;
    }
    FProject = KeptScreenBox(nx, ny, nz);
    FReady = true;
  }
  bool Ready() const { return FReady; }
  std::int64_t Elements() const { return FElements; }
  bench::TChildRun Run() const {
    return bench::RunUnderXvfb(FXvfb, {FProgram, FProject}, FEnvironment, FFolder.Path("output.txt"),
                               FFolder.Path("errors.txt"));
  }

private:
  std::string FProgram;
  std::int64_t FElements = 0;
  std::string FXvfb;
  std::string FProject;
  test::ScopedTempFolder FFolder;
  std::vector<std::string> FEnvironment = bench::ChildEnvironment();
  bool FReady = false;
};

#endif

#ifdef QVX_MODEL_VIEW_ONCE
void BM_AddModelView(benchmark::State& state) {
  const TOnceProgram once(state, QVX_MODEL_VIEW_ONCE);
  if (!once.Ready()) return;
  const std::int64_t elements = once.Elements();
  for (auto _ : state) {
    const bench::TChildRun run = once.Run();
    double seconds = -1;
    long long loaded = 0;
    if (!run.Succeeded() || std::sscanf(run.Output.c_str(), "seconds=%lf elements=%lld", &seconds, &loaded) != 2)
      seconds = -1;
    if (seconds < 0 || loaded != elements) {
      state.SkipWithError(("no model view: " + run.Errors).c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["elements"] = static_cast<double>(elements);
}
#endif

#ifdef QVX_ROTATE_FRAME_ONCE
void BM_RotateFrameInWindow(benchmark::State& state) {
  const TOnceProgram once(state, QVX_ROTATE_FRAME_ONCE);
  if (!once.Ready()) return;
  const std::int64_t elements = once.Elements();
  double warm = 0, settle = 0;
  for (auto _ : state) {
    const bench::TChildRun run = once.Run();
    double rotate = -1;
    long long loaded = 0;
    if (!run.Succeeded() || std::sscanf(run.Output.c_str(), "rotate=%lf warm=%lf settle=%lf elements=%lld", &rotate,
                                        &warm, &settle, &loaded) != 4)
      rotate = -1;
    if (rotate < 0 || loaded != elements) {
      state.SkipWithError(("no rotation: " + run.Errors).c_str());
      break;
    }
    state.SetIterationTime(rotate);
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["warm_frame_ms"] = warm * 1000;
  state.counters["settle_ms"] = settle * 1000;
}
#endif

#ifdef QVX_NAVIGATE_FRAMES_ONCE
void BM_NavigateWindowMemory(benchmark::State& state) {
  const TOnceProgram once(state, QVX_NAVIGATE_FRAMES_ONCE);
  if (!once.Ready()) return;
  const std::int64_t elements = once.Elements();
  double first = 0, after = 0, largest = 0;
  for (auto _ : state) {
    const bench::TChildRun run = once.Run();
    long long frames = 0, loaded = 0;
    if (!run.Succeeded() ||
        std::sscanf(run.Output.c_str(), "first=%lf after=%lf largest=%lf frames=%lld elements=%lld", &first, &after,
                    &largest, &frames, &loaded) != 5 ||
        loaded != elements) {
      state.SkipWithError(("no navigation: " + run.Errors).c_str());
      break;
    }
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["rss_first_frame_mb"] = first;
  state.counters["rss_after_mb"] = after;
  state.counters["growth_mb"] = largest - first;
}
#endif

void ScreenSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(48);
  const char* full = std::getenv("QVX_BENCH_FULL");
  if (full && std::string(full) == "1") ABenchmark->Arg(1005000);
  ABenchmark->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(BM_FirstViewOnScreen)->Apply(ScreenSizes)->UseRealTime();
#ifdef QVX_MODEL_VIEW_ONCE
BENCHMARK(BM_AddModelView)->Apply(ScreenSizes)->UseManualTime();
#endif
#ifdef QVX_ROTATE_FRAME_ONCE
BENCHMARK(BM_RotateFrameInWindow)->Apply(ScreenSizes)->UseManualTime();
#endif
#ifdef QVX_NAVIGATE_FRAMES_ONCE
BENCHMARK(BM_NavigateWindowMemory)->Apply(ScreenSizes)->UseRealTime();
#endif

}  // namespace first_view_on_screen_bench
