// The first picture of the sample box (its total displacements, 1800 × 1250 PNG):
// - BM_FirstPicture/files/NX/NY/NZ and BM_FirstPicture/database/NX/NY/NZ: the
//   program run as a child (posix_spawn) with --picture on the box, on the file
//   route or on the database route (--ENABLE_NDM), from the spawn to its exit:
//   start, open, description, view, scene, off-screen render and PNG file.
//   peak_rss_mb is the program's own peak resident memory, read_mb and
//   rchar_mb what it read (/proc/PID/io read_bytes: fetched from storage, 0 for
//   files in the page cache; rchar: returned by its read calls, cached or not),
//   in 10^6 bytes (bench/support/PeakMemoryChild.h); bytes_read is rchar in bytes. Goal: the database route
//   within 1.1 times the file route in time and in peak memory, on the same box
//   in one run. Both also at 4 x 10^6 elements (100 × 100 × 67 cells).
// - BM_FirstPicture/database_alone/NX/NY/NZ: the database route on the box written with its project database
//   alone (no step files beside it), measured as the other two.
// - BM_FirstPicture/paraview/NX/NY/NZ: the same picture made by ParaView 5.11
//   (pvpython under its own X server, bench/apps/paraview_first_picture.py):
//   ParaView's own mesh of the box (as many ten-node tetrahedra, written once
//   as VTK XML and kept) read, |u| on its surface with its legend, rendered
//   and written as an 1800 × 1250 PNG; the whole process timed, as the
//   program's, in the same run as the program's.
// - BM_RenderFirstPicture/NX/NY/NZ: in one process with the box open, the
//   picture into memory: view and plot made, scene built, rendered and encoded.
//   bytes_per_element: the heap the open box holds (model, its step's values
//   and what the open keeps), per element; elements_bytes_per_element: the
//   soil elements alone (their arena).
// - BM_CrossSectionPicture/NX/NY/NZ and BM_LinePicture/NX/NY/NZ: the same for
//   the cross-section view of a horizontal cut at mid-height and of the line
//   from corner to corner: view data (the cut and its values), scene, render, PNG.
// - BM_PovExport/NX/NY/NZ: the developer menu's ray-tracer scene of the first
//   picture's plot data, written to a file.
// - BM_FindClosestPoints/NX/NY/NZ: 10^4 picks of the nodes and stress points
//   closest to points spread over the open box, through the node and
//   stress-point search (filter kind 0).
// The box of NX × NY × NZ cells (six 10-node tetrahedra a cell, its initial
// phase only, in block files and a project database) is written by write-sample-project once
// and kept beside the benchmark program for later runs. Smoke runs take the
// box of 2 × 2 × 2 cells; the full size, 50 × 50 × 67 cells (1,005,000
// elements), joins with QVX_BENCH_FULL=1. The pictures are drawn by Mesa's
// software renderer unless LIBGL_ALWAYS_SOFTWARE says otherwise.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/headless/HeadlessCrossSectionPicture.h"
#include "apps/headless/HeadlessPicture.h"
#include "apps/headless/HeadlessStructuralForcesPicture.h"
#include "apps/headless/HeadlessProject.h"
#include "apps/units/Units.h"
#include "bench/support/PeakMemoryChild.h"
#include "bench/support/XvfbChild.h"
#include "core/HiddenSettings.h"
#include "features/sections/NodeStressPointFinder.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/views/DevelopMenuRules.h"
#include "visualization/scene/VisualizationDataModel.h"

extern char** environ;

namespace first_picture_bench {

using namespace qvx;

struct TBox {
  std::int64_t NX, NY, NZ;
  std::int64_t Elements() const { return 6 * NX * NY * NZ; }
};

// The pile of APile x APile cells in the middle of a box's ground plan (none for 0).
std::int64_t PileCell(std::int64_t ACells, std::int64_t APile) { return (ACells - APile) / 2; }

// The box's project file, written on the first call for its size (and its pile) and kept: in both forms, or
// (ADatabaseAlone) with its project database alone.
std::string KeptBox(const TBox& ABox, std::int64_t APile = 0, bool ADatabaseAlone = false) {
  const std::string form = ADatabaseAlone ? "database" : "both";
  const std::filesystem::path folder =
      std::filesystem::path(QVX_BENCH_SAMPLES) /
      (Format("box_%s_%dx%dx%d", {form, ABox.NX, ABox.NY, ABox.NZ}) + (APile > 0 ? Format("_pile%d", {APile}) : ""));
  const std::filesystem::path complete = folder / "written";
  if (!std::filesystem::exists(complete)) {
    std::filesystem::remove_all(folder);
    const std::string pile =
        APile > 0 ? Format("--pile=%d,%d,%d", {PileCell(ABox.NX, APile), PileCell(ABox.NY, APile), APile}) : "";
    const std::string command =
        Format("%s --only=box --box=%d,%d,%d %s --phases=1 --form=%s %s > /dev/null",
               {std::string(QVX_SAMPLE_WRITER), ABox.NX, ABox.NY, ABox.NZ, pile, form, folder.string()});
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot write the box: " + command);
    std::ofstream(complete) << "box written completely\n";
  }
  return (folder / "box.q3d").string();
}

// The environment of the child: this one, with Mesa's software renderer unless it names a renderer itself.
std::vector<char*> ChildEnvironment(std::vector<std::string>& AStorage) {
  for (char** entry = environ; *entry; ++entry) AStorage.emplace_back(*entry);
  if (!std::getenv("LIBGL_ALWAYS_SOFTWARE")) AStorage.emplace_back("LIBGL_ALWAYS_SOFTWARE=1");
  std::vector<char*> pointers;
  for (std::string& entry : AStorage) pointers.push_back(entry.data());
  pointers.push_back(nullptr);
  return pointers;
}

bool FullSize() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

TBox BoxOf(const benchmark::State& AState) { return {AState.range(0), AState.range(1), AState.range(2)}; }

// Who makes the first picture: the program on either route (on the database route also of the box written with
// its database alone), or ParaView.
enum class TFirstPictureMaker { fpFiles, fpDatabase, fpDatabaseAlone, fpParaView };

// The first picture by ParaView of its own box of as many elements (see the top of the file).
void FirstPictureInParaView(benchmark::State& state) {
  const TBox size = BoxOf(state);
  // An X server of its own, whose display it chooses itself: with xvfb-run -a, runs of other programs started at
  // the same time can take the display it picked (tests/support/xvfb-run-private).
  const std::string xvfb = QVX_XVFB_RUN_PRIVATE;
  const char* pvpython = "/usr/bin/pvpython";
  if (!std::filesystem::exists(pvpython) || bench::XvfbRun().empty()) {
    state.SkipWithError("ParaView's pvpython or Xvfb is not installed");
    return;
  }
  test::ScopedTempFolder folder;
  // ParaView's own mesh of the box, written once as VTK XML and kept beside the program's boxes: the timed run
  // reads it, as the program reads its project.
  const std::filesystem::path mesh =
      std::filesystem::path(QVX_BENCH_SAMPLES) / Format("paraview_box_%dx%dx%d.vtu", {size.NX, size.NY, size.NZ});
  if (!std::filesystem::exists(mesh)) {
    const std::filesystem::path written = mesh.string() + ".part";
    const std::string command = Format(
        "%s %s write %d %d %d %s > /dev/null",
        {std::string(pvpython), std::string(QVX_PARAVIEW_PICTURE_SCRIPT), size.NX, size.NY, size.NZ, written.string()});
    std::filesystem::create_directories(mesh.parent_path());
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError(("ParaView's mesh of the box was not written: " + command).c_str());
      return;
    }
    std::filesystem::rename(written, mesh);
  }
  const std::string picture = folder.Path("box.png");
  bench::TChildRun run;
  for (auto _ : state) {
    // A server another program's X server shares the display of fails ParaView at its start ("bad X server
    // connection"): that run is made again, and the run that made the picture is timed.
    double seconds = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::filesystem::remove(picture);
      const auto start = std::chrono::steady_clock::now();
      run = bench::RunUnderXvfb(
          xvfb,
          {pvpython, "--force-offscreen-rendering", QVX_PARAVIEW_PICTURE_SCRIPT, "picture", mesh.string(), picture},
          bench::ChildEnvironment(folder.Path("home")), folder.Path("out.txt"), folder.Path("errors.txt"));
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if ((run.Succeeded() && std::filesystem::exists(picture)) ||
          run.Errors.find("bad X server connection") == std::string::npos)
        break;
    }
    if (!run.Succeeded() || !std::filesystem::exists(picture)) {
      const std::size_t last = run.Errors.find_last_not_of("\n");
      state.SkipWithError(
          ("ParaView wrote no picture: " + run.Errors.substr(last == std::string::npos || last < 400 ? 0 : last - 400))
              .c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["elements"] = static_cast<double>(size.Elements());
  state.counters["peak_rss_mb"] = run.PeakMegabytes;
}

void BM_FirstPicture(benchmark::State& state, TFirstPictureMaker AMaker) {
  if (AMaker == TFirstPictureMaker::fpParaView) {
    FirstPictureInParaView(state);
    return;
  }
  const TProjectRoute route =
      AMaker == TFirstPictureMaker::fpFiles ? TProjectRoute::prFiles : TProjectRoute::prDatabase;
  const TBox size = BoxOf(state);
  const std::string project = KeptBox(size, 0, AMaker == TFirstPictureMaker::fpDatabaseAlone);
  test::ScopedTempFolder folder;
  const std::string picture = folder.Path("box.png");
  // The program runs under peak-memory-child, so that its peak is its own (see bench/support/XvfbChild.h).
  const std::string peakFile = folder.Path("peak.txt");
  std::vector<std::string> words{QVX_PROGRAM, "--picture=" + picture, project};
  if (route == TProjectRoute::prDatabase) words.emplace_back("--ENABLE_NDM");
  words = bench::MeasuredChildWords(peakFile, words);
  std::vector<char*> argumentList;
  for (std::string& word : words) argumentList.push_back(word.data());
  argumentList.push_back(nullptr);
  char** arguments = argumentList.data();
  const std::string program = words.front();
  std::vector<std::string> storage;
  const std::vector<char*> environment = ChildEnvironment(storage);
  // What the program prints is dropped; what it says is wrong is kept for the error.
  const std::string errors = folder.Path("errors.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  double peakMegabytes = 0, readMegabytes = 0, readCallMegabytes = 0;
  for (auto _ : state) {
    std::filesystem::remove(picture);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()) != 0) {
      state.SkipWithError("the program could not be started");
      break;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::ifstream text(errors);
      std::string said((std::istreambuf_iterator<char>(text)), {});
      while (!said.empty() && said.back() == '\n') said.pop_back();
      state.SkipWithError(("the program wrote no picture: " + said).c_str());
      break;
    }
    peakMegabytes = std::max(peakMegabytes, bench::ReadPeakMegabytes(peakFile));
    readMegabytes = std::max(readMegabytes, bench::ReadChildMegabytesRead(peakFile, true));
    readCallMegabytes = std::max(readCallMegabytes, bench::ReadChildMegabytesRead(peakFile, false));
    if (!std::filesystem::exists(picture)) state.SkipWithError("the program left no picture");
  }
  posix_spawn_file_actions_destroy(&actions);
  state.counters["elements"] = static_cast<double>(size.Elements());
  state.counters["peak_rss_mb"] = peakMegabytes;
  state.counters["read_mb"] = readMegabytes;
  state.counters["rchar_mb"] = readCallMegabytes;
  // The bytes its read calls returned (rchar), the measure of the goal on what the database route reads.
  state.counters["bytes_read"] = readCallMegabytes * 1e6;
}

// The units, Qt's painter and a report catalogue, started once and kept (the process ends with them).
void StartOnce() {
  static const bool started = [] {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The framework's materials, as the program opens projects.
    SetHiddenSetting("USE_LEGACY_MATERIALS", false);
    initializeUnits();
    static THeadlessGui gui;
    // The tests' catalogue while the program installs none.
    static std::unique_ptr<test::ScopedReportCatalogue> catalogue;
    if (!GetReportInfoManager()) catalogue = std::make_unique<test::ScopedReportCatalogue>();
    return true;
  }();
  (void)started;
}

// The heap in use: the C library's blocks in its arenas and its mapped ones.
std::size_t InUseBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A picture AMake makes of the opened box (with a pile of APile x APile cells),
// into memory per iteration, at the program's page size (a small page for smoke runs).
template <class TPicture, class TMake>
void RenderPicture(benchmark::State& state, const TMake& AMake, std::int64_t APile = 0) {
  StartOnce();
  const TBox size = BoxOf(state);
  const std::string project = KeptBox(size, APile);
  malloc_trim(0);
  const std::size_t before = InUseBytes();
  THeadlessOpenResult opened = OpenProjectHeadless(project, TProjectRoute::prFiles);
  if (!opened.Loaded) {
    state.SkipWithError(("the box did not open: " + opened.Problems).c_str());
    return;
  }
  const std::size_t held = InUseBytes() - before;
  const TSoilElemList& elements = opened.Manager->DataModel()->SoilElementList();
  const double count = std::max(1, elements.Count());
  state.counters["bytes_per_element"] = static_cast<double>(held) / count;
  state.counters["elements_bytes_per_element"] = static_cast<double>(elements.ArenaBytes()) / count;
  const std::int32_t width = FullSize() ? TPicture::kWidth : 600;
  const std::int32_t height = FullSize() ? TPicture::kHeight : 420;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    TPicture picture = AMake(*opened.Manager, width, height);
    TMemoryStream stream;
    picture.WriteToStream(stream);
    bytes = stream.Size();
  }
  state.counters["elements"] = static_cast<double>(size.Elements());
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

void BM_RenderFirstPicture(benchmark::State& state) {
  RenderPicture<THeadlessPicture>(state,
                                  [](TVistarProjectManager& AManager, std::int32_t AWidth, std::int32_t AHeight) {
                                    return THeadlessPicture(AManager, AWidth, AHeight);
                                  });
}

// The developer menu's ray-tracer scene of the first picture's plot data (the picture drawn once first):
// the scene built from the records and written.
void BM_PovExport(benchmark::State& state) {
  StartOnce();
  const TBox size = BoxOf(state);
  THeadlessOpenResult opened = OpenProjectHeadless(KeptBox(size), TProjectRoute::prFiles);
  if (!opened.Loaded || !DevelopMenuHooks().ExportPov) {
    state.SkipWithError(("the box did not open: " + opened.Problems).c_str());
    return;
  }
  THeadlessPicture picture(*opened.Manager, FullSize() ? THeadlessPicture::kWidth : 600,
                           FullSize() ? THeadlessPicture::kHeight : 420);
  TMemoryStream stream;
  picture.WriteToStream(stream);
  test::ScopedTempFolder folder;
  const std::string scene = folder.Path("box.pov");
  for (auto _ : state) DevelopMenuHooks().ExportPov(picture.View(), scene);
  state.counters["elements"] = static_cast<double>(size.Elements());
  state.counters["scene_mb"] = static_cast<double>(std::filesystem::file_size(scene)) / 1e6;
}

void RenderSectionPicture(benchmark::State& state, const TCrossSectionPoints& APoints) {
  RenderPicture<THeadlessCrossSectionPicture>(
      state, [&](TVistarProjectManager& AManager, std::int32_t AWidth, std::int32_t AHeight) {
        return THeadlessCrossSectionPicture(AManager, APoints, AWidth, AHeight);
      });
}

void BM_CrossSectionPicture(benchmark::State& state) {
  RenderSectionPicture(state,
                       TCrossSectionPoints::CreateHorizontalCSPoints(0.5 * static_cast<double>(state.range(2)) + 0.25));
}

void BM_LinePicture(benchmark::State& state) {
  const TBox size = BoxOf(state);
  RenderSectionPicture(state, TCrossSectionPoints::Create3DLineCSPoints(
                                  {0, 0, 0}, {1.0 * size.NX, 1.0 * size.NY, 1.0 * size.NZ}, false));
}

// A vertical centre line down the axis of the box's pile (range 3: its cells
// along x and y, in the middle of the box): the view made, the line cut through
// the pile and evaluated, the diagrams drawn, rendered and encoded.
void BM_StructuralForcesPicture(benchmark::State& state) {
  const TBox size = BoxOf(state);
  const std::int64_t pile = state.range(3);
  const auto axis = [&](std::int64_t ACells) { return static_cast<double>(PileCell(ACells, pile)) + 0.5 * pile; };
  const double x = axis(size.NX), y = axis(size.NY);
  const std::vector<TQvxPointRec> points{{x, y, 0.1}, {x, y, static_cast<double>(size.NZ) - 0.1}};
  RenderPicture<THeadlessStructuralForcesPicture>(
      state,
      [&](TVistarProjectManager& AManager, std::int32_t AWidth, std::int32_t AHeight) {
        return THeadlessStructuralForcesPicture(AManager, points, AWidth, AHeight);
      },
      pile);
}

void BM_FindClosestPoints(benchmark::State& state) {
  StartOnce();
  const TBox size = BoxOf(state);
  THeadlessOpenResult opened = OpenProjectHeadless(KeptBox(size), TProjectRoute::prFiles);
  if (!opened.Loaded) {
    state.SkipWithError(("the box did not open: " + opened.Problems).c_str());
    return;
  }
  TDataModel& model = *opened.Manager->DataModel();
  std::vector<TQvxPointRec> picks;
  for (int i = 0; i < 10000; ++i)
    picks.push_back(
        {std::fmod(0.37 * i, 1.0 * size.NX), std::fmod(0.53 * i, 1.0 * size.NY), std::fmod(0.71 * i, 1.0 * size.NZ)});
  TNodeStressPointFinder finder;
  // The grid of the elements is made on the first pick, before the timing.
  finder.FindNodesAndStressPoints(model, TClosestPointSearchCriteria(picks[0]), 0);
  std::int64_t found = 0;
  for (auto _ : state)
    for (const TQvxPointRec& pick : picks)
      found += finder.FindNodesAndStressPoints(model, TClosestPointSearchCriteria(pick), 0)->Count();
  state.counters["elements"] = static_cast<double>(size.Elements());
  state.counters["points_per_pick"] =
      static_cast<double>(found) / static_cast<double>(picks.size() * static_cast<std::size_t>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(picks.size()));
}

// One picture a run (the report's median is then that of its repetitions' pictures): at full size a
// picture takes seconds, and three a run held the table up for a minute a benchmark.
void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Args({2, 2, 2});
  if (FullSize()) ABenchmark->Args({50, 50, 67});
  ABenchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}
// The first picture's sizes: the box of 10^6 elements and of 4 x 10^6 at full size.
void FirstPictureSizes(benchmark::internal::Benchmark* ABenchmark) {
  Sizes(ABenchmark);
  if (FullSize()) ABenchmark->Args({100, 100, 67});
}
// Goal of BM_FirstPicture: under 1.2 s and 400 MB peak_rss_mb on 8 cores at 50/50/67, on both routes, the
//   program's system time under 0.3 s (whole process: /usr/bin/time -v on the same command line); at most 0.2
//   of BM_FirstPicture/paraview's time and 0.5 of its peak_rss_mb, on both routes in the same run; the database
//   route's bytes_read (and rchar_mb) at most 1.2 times the files route's (the pages the picture needs: no pass
//   over the whole file, no result of the step the picture does not draw) and its peak_rss_mb at most 1.1 times
//   the files route's; from 50/50/67 to 100/100/67 time and peak_rss_mb within 3 times on both routes.
BENCHMARK_CAPTURE(BM_FirstPicture, files, TFirstPictureMaker::fpFiles)->Apply(FirstPictureSizes);
BENCHMARK_CAPTURE(BM_FirstPicture, database, TFirstPictureMaker::fpDatabase)->Apply(FirstPictureSizes);
// Goal of BM_FirstPicture/database_alone (the box written with its project database alone, on the database route):
//   within 1.1 times BM_FirstPicture/database in time and in peak_rss_mb, at each size in the same run.
BENCHMARK_CAPTURE(BM_FirstPicture, database_alone, TFirstPictureMaker::fpDatabaseAlone)->Apply(FirstPictureSizes);
// Goal of BM_FirstPicture/paraview: no goal (ParaView's time and peak, the measure of the goals above). Its time is
//   that of the run that made the picture (a run another X server took the display of is made again).
BENCHMARK_CAPTURE(BM_FirstPicture, paraview, TFirstPictureMaker::fpParaView)
    ->Apply([](benchmark::internal::Benchmark* ABenchmark) {
      ABenchmark->Args({2, 2, 2});
      if (FullSize()) ABenchmark->Args({50, 50, 67})->Args({100, 100, 67});
      ABenchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    });
// Goal of BM_RenderFirstPicture: under 1.5 s; at most 175 bytes_per_element and 80 elements_bytes_per_element at
// 50/50/67 (171 and 80 measured; the elements took 96 before they named their cluster by registration).
BENCHMARK(BM_RenderFirstPicture)->Apply(Sizes);
// Goal of BM_PovExport: under 1.0 s.
BENCHMARK(BM_PovExport)->Apply(Sizes);
// Goal of BM_CrossSectionPicture: under 1.0 s on 8 cores.
BENCHMARK(BM_CrossSectionPicture)->Apply(Sizes);
// Goal of BM_LinePicture: under 1.0 s on 8 cores.
BENCHMARK(BM_LinePicture)->Apply(Sizes);
// Goal of BM_StructuralForcesPicture: under 2.0 s on 8 cores (with FullScaleBox and a 4 x 4-cell pile).
BENCHMARK(BM_StructuralForcesPicture)->Apply([](benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Args({4, 4, 4, 2});
  if (FullSize()) ABenchmark->Args({50, 50, 67, 4});
  ABenchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
});
// Goal of BM_FindClosestPoints: under 1.5 s for the 10^4 picks (150 us a pick).
//   Each pick lists every node and stress point within its radius, about 675
//   entries, as new entries sorted by distance; making a list that long alone
//   (its entries allocated, filled and freed) takes about 30 us, their positions
//   and distances for the sort as much again. The 0.05 s set first (5 us a pick)
//   is the cost of finding the single closest point, which is not what a pick answers.
BENCHMARK(BM_FindClosestPoints)->Apply(Sizes);

}  // namespace first_picture_bench
