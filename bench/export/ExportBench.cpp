// The ParaView export's pieces on the box sample of ten-node tetrahedra, one
// step (smoke size: a box of 4 x 4 x 4 cells; the goal size, 50 x 50 x 67 cells
// = 1,005,000 elements, joins only with QVX_BENCH_FULL=1):
// - BM_BuildVtkPieces/<elements>: the separate-node nodal piece of the soil (10
//   points per element, 10^7 at the goal size, with displacements) and the
//   stress-point piece with effective stresses. Goal: <= 1.5 s on 8 cores at
//   1,005,000 elements; the pieces own their buffers and nothing is copied, so
//   the peak memory of a build is at most 1.05 x the buffers
//   (peak_over_buffers <= 1.05; bytes_per_element is that peak per element).
// - BM_WriteVtu/<elements>: both pieces written as one .vtu each by the
//   built-in writer (compressed appended data). Goal: <= 1.5 s on 8 cores at
//   1,005,000 elements; mb_written is the size of the two files.
// - BM_ParaViewExport/<elements>/<shared>: the export command "__exportparaview"
//   of the box sample written with one phase (one step: displacements per node,
//   effective stresses), from the database to the closed collections, with
//   separate nodes (shared 0) or shared nodes (1). Goal: <= 4.0 s on 8 cores at
//   1,005,000 elements, peak_rss_mb <= 2500; nodal_mb and stress_points_mb are
//   the sizes of the nodal and stress-point files, paraview_mb the 48.2 MB of
//   ParaView 5.11's own zlib .vtu of such a box with u, p and stress: nodal_mb
//   <= 8 x paraview_mb with separate nodes, <= 1.5 x paraview_mb with shared nodes.
// - BM_ParaViewExportAllSteps/<elements>: the same command over the box with
//   its three phases (six steps), nodal and stress-point files with separate
//   nodes, the steps' pieces written while the next are gathered (within the
//   export's write budget, write_budget_mb). Goal: within 2.5 x one step's
//   BM_ParaViewExport on 8 cores at 1,005,000 elements (over_one_step, when the
//   one-step export of the size ran before in the same run), peak_rss_mb under
//   1000 (rss_before_mb is the resident set when the command starts).
// - BM_ParaViewExportPieces/<elements>/<pieces>: the same export of all steps with
//   each step's data sets in that many pieces for parallel readers (.pvtu files
//   beside their pieces, with ghost cells and global ids), 1 being the single
//   files. Goal at 1,005,000 elements: the pieces form within 1.3 x the single
//   files' time (over_single) and no more memory (export_mb, the peak above the
//   resident set when the command starts, over the single files': at most 1.0 in
//   peak_over_single), when the single files of the size ran before in the run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/ProjectDBInit.h"
#include "features/export/DorvelDllLoader.h"
#include "features/export/DorvelWriter.h"
#include "features/export/OANewDataModel.h"
#include "features/export/ParaViewExport.h"
#include "features/export/ParaViewExportUtils.h"
#include "features/export/VtkXmlWriter.h"
#include "objects/QvxCommands.h"
#include "results/varmapping/VarMappingInit.h"
#include "storage/QueltoRegistry.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace export_bench {

bool FullRun() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

qvx::test::canonical::TBoxSize SizeFor(std::int64_t AElements) {
  if (AElements == 1005000) return {50, 50, 67};
  return {4, 4, 4};
}

struct TOpenBox {
  explicit TOpenBox(const qvx::test::canonical::TBoxSize& ASize) : Size(ASize) {
    static const bool initialized = [] {
      initializeProjectDB();
      TDorvelDllLoader::LoadDLL(std::nullopt);
      return true;
    }();
    (void)initialized;
    Project = qvx::test::WriteBoxProject(File, Size);
    if (Facade.Connect(File, true) != TDBFacade::dbsConnected) throw std::runtime_error("cannot open the box");
    Mesh = Facade.EnumerateMeshesOfProject(Facade.GetProject()).ToArray().at(0);
    for (TFMOPhase* phase : Facade.EnumeratePhasesOfProject(Facade.GetProject()))
      for (TFMOStep* step : Facade.EnumerateStepsOfPhase(phase))
        if (FMOIdOf(step) == Project.Steps[0]) Step = step;
    Coordinates = Facade.CreateNodeCoordinates(Mesh);
  }
  struct TPieces {
    std::unique_ptr<TVtkPieceWithAssociatedMemory> Nodal, StressPoints;
  };
  TPieces Build() {
    const std::vector<TStepResultIndexer> nodal = {{rvDisplacement, 3, dlNodal, diDouble}};
    const std::vector<TStepResultIndexer> stresses = {{rvEffectiveStress, 6, dlStressPoint, diDouble}};
    TPieces pieces;
    pieces.Nodal = CreateMeshPieceFromStepResultIndexers_Nodal(Facade, Mesh, Step, *Coordinates, nodal, metSoil, true);
    pieces.StressPoints =
        CreateMeshPieceFromStepResultIndexers_StressPoint(Facade, Mesh, Step, *Coordinates, stresses, metBoth, true);
    return pieces;
  }

  qvx::test::canonical::TBoxSize Size;
  qvx::test::ScopedTempFolder Folder;
  std::string File = Folder.Path("box.db");
  qvx::test::TWrittenProject Project;
  TProjectDBFacade Facade;
  TFMOMesh* Mesh = nullptr;
  TFMOStep* Step = nullptr;
  std::shared_ptr<TFMDNodeCoordinates> Coordinates;
};

TOpenBox& Box(std::int64_t AElements) {
  static std::map<std::int64_t, std::unique_ptr<TOpenBox>> boxes;
  auto& box = boxes[AElements];
  if (!box) {
    box = std::make_unique<TOpenBox>(SizeFor(AElements));
    // Registered once the box has loaded the database library, so that the boxes (whose data hand
    // their blocks back to the library) go at exit before the library is unloaded.
    static const bool cleared = [] { return std::atexit([] { boxes.clear(); }) == 0; }();
    (void)cleared;
  }
  return *box;
}

// The resident set and its peak (bytes) from /proc; the peak is reset by
// ResetPeak (clear_refs 5).
std::int64_t StatusValue(const char* AKey) {
  std::ifstream status("/proc/self/status");
  std::string key;
  std::int64_t value = 0;
  std::string unit;
  while (status >> key) {
    if (key == AKey) {
      status >> value >> unit;
      return value * 1024;
    }
    std::getline(status, unit);
  }
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::uint64_t BufferBytes(const TVtkPieceWithAssociatedMemory* APiece) { return APiece ? APiece->BufferBytes() : 0; }

void BM_BuildVtkPieces(benchmark::State& state) {
  TOpenBox& box = Box(state.range(0));
  double peakOverBuffers = 0;
  double bytesPerElement = 0;
  for (auto _ : state) {
    const std::int64_t before = StatusValue("VmRSS:");
    ResetPeak();
    TOpenBox::TPieces pieces = box.Build();
    const std::int64_t peak = StatusValue("VmHWM:") - before;
    if (!pieces.Nodal || !pieces.StressPoints) {
      state.SkipWithError("no pieces");
      return;
    }
    const auto buffers = static_cast<double>(BufferBytes(pieces.Nodal.get()) + BufferBytes(pieces.StressPoints.get()));
    peakOverBuffers = static_cast<double>(peak) / buffers;
    bytesPerElement = static_cast<double>(peak) / static_cast<double>(box.Size.ElementCount());
    state.PauseTiming();
    pieces = {};
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(box.Size.ElementCount());
  state.counters["peak_over_buffers"] = peakOverBuffers;
  state.counters["bytes_per_element"] = bytesPerElement;
}

void BM_WriteVtu(benchmark::State& state) {
  TOpenBox& box = Box(state.range(0));
  TOpenBox::TPieces pieces = box.Build();
  if (!pieces.Nodal || !pieces.StressPoints) {
    state.SkipWithError("no pieces");
    return;
  }
  const std::string nodal = box.Folder.Path("nodal.vtu");
  const std::string stresses = box.Folder.Path("stresses.vtu");
  for (auto _ : state) {
    const TVtkPiece* first[] = {&pieces.Nodal->VtkPiece()};
    WriteVtu({}, first, vtkboLittleEndian, nodal);
    const TVtkPiece* second[] = {&pieces.StressPoints->VtkPiece()};
    WriteVtu({}, second, vtkboLittleEndian, stresses);
  }
  state.counters["mb_written"] =
      static_cast<double>(std::filesystem::file_size(nodal) + std::filesystem::file_size(stresses)) / 1e6;
}

// The box sample with one phase (or all three: six steps), written once per size.
struct TSampleBox {
  explicit TSampleBox(std::int64_t AElements, std::int32_t APhases = 1) {
    static const bool initialized = [] {
      initializeProjectDB();
      initializeVarMapping();
      initializeParaViewExport();
      return true;
    }();
    (void)initialized;
    qvx::sample::TSampleProjectSpec spec;
    spec.Kind = qvx::sample::TSampleKind::skBox;
    spec.Box = SizeFor(AElements);
    spec.Files = false;
    spec.Phases = APhases;
    Project = qvx::sample::WriteSampleProject(Folder.Path("sample"), "box", spec);
    Database = Folder.Path("sample/box.q3dat/data.db");
  }
  qvx::test::ScopedTempFolder Folder;
  std::string Project, Database;
};

std::uint64_t FolderBytes(const std::filesystem::path& AFolder, const std::string& APart) {
  std::uint64_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(AFolder))
    if (entry.is_regular_file() && entry.path().string().find(APart) != std::string::npos) bytes += entry.file_size();
  return bytes;
}

// The export command "all" over the box into its target folder once per iteration, under the settings
// given; the peak resident set and the set before the last run go to the counters peak_rss_mb and
// rss_before_mb. Answers the export's folder, or nothing (the state skipped) when the command failed.
std::optional<std::filesystem::path> RunExportCommand(benchmark::State& state, const TSampleBox& ABox,
                                                      const TParaViewExportSettings& ASettings,
                                                      double* ASeconds = nullptr) {
  const qvx::test::ScopedRegistry registry;
  SetQueltoVersionText("2023.1.0.0");
  WriteParaViewExportSettings(ASettings);
  const qvx::TParaViewExportProject project{"box", ABox.Folder.Path("sample/box.q3dat/"), ABox.Folder.Path("tmp/"),
                                            ABox.Database};
  const std::string target = ABox.Folder.Path("target");
  double peakMegabytes = 0, baseMegabytes = 0;
  for (auto _ : state) {
    // The pages the heap kept from the runs before go back first: the peak is this export's.
    ::malloc_trim(0);
    ResetPeak();
    baseMegabytes = static_cast<double>(StatusValue("VmRSS:")) / 1e6;
    qvx::TCommandOutput output;
    output.InitializeAsOK();
    const auto start = std::chrono::steady_clock::now();
    ExportParaViewCommand(project, target, "all", nullptr, output);
    if (ASeconds) *ASeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakMegabytes = std::max(peakMegabytes, static_cast<double>(StatusValue("VmHWM:")) / 1e6);
    if (output.HasError()) {
      state.SkipWithError(output.AdditionalInfo.c_str());
      SetQueltoVersionText(std::nullopt);
      return std::nullopt;
    }
  }
  SetQueltoVersionText(std::nullopt);
  state.counters["peak_rss_mb"] = peakMegabytes;
  state.counters["rss_before_mb"] = baseMegabytes;
  return std::filesystem::path(target) / "box - ParaViewExport";
}

// The seconds of the last one-step export with separate nodes, by size: what all steps are measured against.
std::map<std::int64_t, double>& OneStepSeconds() {
  static std::map<std::int64_t, double> seconds;
  return seconds;
}

void BM_ParaViewExport(benchmark::State& state) {
  static std::map<std::int64_t, std::unique_ptr<TSampleBox>> boxes;
  auto& box = boxes[state.range(0)];
  if (!box) box = std::make_unique<TSampleBox>(state.range(0));
  TParaViewExportSettings settings;
  settings.SharedNodes = state.range(1) != 0;
  double seconds = 0;
  const std::optional<std::filesystem::path> folder = RunExportCommand(state, *box, settings, &seconds);
  if (!folder) return;
  if (!settings.SharedNodes) OneStepSeconds()[state.range(0)] = seconds;
  state.counters["elements"] = static_cast<double>(SizeFor(state.range(0)).ElementCount());
  state.counters["nodal_mb"] = static_cast<double>(FolderBytes(*folder, "data_nodal_")) / 1e6;
  state.counters["stress_points_mb"] = static_cast<double>(FolderBytes(*folder, "data_stress_points_")) / 1e6;
  state.counters["paraview_mb"] = 48.2;
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(384);
  if (FullRun()) ABenchmark->Arg(1005000);
  ABenchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Goal of BM_BuildVtkPieces: at most 1.5 s on 8 cores at 1,005,000 elements, peak_over_buffers at most 1.05.
BENCHMARK(BM_BuildVtkPieces)->Apply(Sizes);
// Goal of BM_WriteVtu: at most 1.5 s on 8 cores at 1,005,000 elements.
BENCHMARK(BM_WriteVtu)->Apply(Sizes);
// Goal of BM_ParaViewExport: at most 4.0 s on 8 cores at 1,005,000 elements, peak_rss_mb at most 2500, nodal_mb at
// most 8 x paraview_mb with separate nodes (shared 0) and 1.5 x paraview_mb with shared nodes (shared 1).
BENCHMARK(BM_ParaViewExport)
    ->ArgNames({"elements", "shared"})
    ->Args({384, 0})
    ->Args({384, 1})
    ->Apply([](benchmark::internal::Benchmark* ABenchmark) {
      if (FullRun()) ABenchmark->Args({1005000, 0})->Args({1005000, 1});
      ABenchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    });

// Goal of BM_ParaViewExportAllSteps: at most 2.5 x one step's BM_ParaViewExport (separate nodes) on 8 cores at
// 1,005,000 elements, peak_rss_mb under 1000.
void BM_ParaViewExportAllSteps(benchmark::State& state) {
  static std::map<std::int64_t, std::unique_ptr<TSampleBox>> boxes;
  auto& box = boxes[state.range(0)];
  if (!box) box = std::make_unique<TSampleBox>(state.range(0), 3);
  double seconds = 0;
  const std::optional<std::filesystem::path> folder =
      RunExportCommand(state, *box, TParaViewExportSettings{}, &seconds);
  if (!folder) return;
  if (const auto one = OneStepSeconds().find(state.range(0)); one != OneStepSeconds().end() && one->second > 0)
    state.counters["over_one_step"] = seconds / one->second;
  std::int64_t steps = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(*folder))
    if (entry.path().extension() == ".vtu" && entry.path().string().find("stress_points") != std::string::npos) ++steps;
  state.counters["elements"] = static_cast<double>(SizeFor(state.range(0)).ElementCount());
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["write_budget_mb"] = static_cast<double>(ParaViewExportWriteBudget()) / 1e6;
}
BENCHMARK(BM_ParaViewExportAllSteps)->Apply([](benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(384);
  if (FullRun()) ABenchmark->Arg(1005000);
  ABenchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
});

// The seconds and the memory (peak above the resident set before) of the last export of all steps in single files,
// by size: what the pieces form is measured against.
std::map<std::int64_t, std::pair<double, double>>& SingleFilesExport() {
  static std::map<std::int64_t, std::pair<double, double>> figures;
  return figures;
}

void BM_ParaViewExportPieces(benchmark::State& state) {
  static std::map<std::int64_t, std::unique_ptr<TSampleBox>> boxes;
  auto& box = boxes[state.range(0)];
  if (!box) box = std::make_unique<TSampleBox>(state.range(0), 3);
  TParaViewExportSettings settings;
  settings.Pieces = static_cast<std::int32_t>(state.range(1));
  double seconds = 0;
  const std::optional<std::filesystem::path> folder = RunExportCommand(state, *box, settings, &seconds);
  vtk_xml_writer::SetPieceCount(1);
  if (!folder) return;
  const double exportMegabytes = state.counters["peak_rss_mb"] - state.counters["rss_before_mb"];
  state.counters["export_mb"] = exportMegabytes;
  state.counters["elements"] = static_cast<double>(SizeFor(state.range(0)).ElementCount());
  state.counters["mb_written"] = static_cast<double>(FolderBytes(*folder, "")) / 1e6;
  if (settings.Pieces == 1) {
    SingleFilesExport()[state.range(0)] = {seconds, exportMegabytes};
  } else if (const auto single = SingleFilesExport().find(state.range(0)); single != SingleFilesExport().end()) {
    if (single->second.first > 0) state.counters["over_single"] = seconds / single->second.first;
    if (single->second.second > 0) state.counters["peak_over_single"] = exportMegabytes / single->second.second;
  }
}
// Goal of BM_ParaViewExportPieces: in 2 and 4 pieces at most 1.3 x the single files' time (over_single) and no more
// memory (peak_over_single at most 1.0) at 1,005,000 elements.
BENCHMARK(BM_ParaViewExportPieces)
    ->ArgNames({"elements", "pieces"})
    ->Args({384, 1})
    ->Args({384, 2})
    ->Args({384, 4})
    ->Apply([](benchmark::internal::Benchmark* ABenchmark) {
      if (FullRun()) ABenchmark->Args({1005000, 1})->Args({1005000, 2})->Args({1005000, 4});
      ABenchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    });

// The variables the export dialog lists (nodal and stress-point, every mesh, phase and step) of the box
// sample with three phases and 100 steps: 10 x 10 x 10 cells (smoke: 2 x 2 x 2 cells and 10 steps).
void BM_ListExportVariables(benchmark::State& state) {
  static std::unique_ptr<qvx::test::ScopedTempFolder> folder;
  static std::string database;
  if (!folder) {
    static const bool initialized = [] {
      initializeProjectDB();
      initializeVarMapping();
      initializeParaViewExport();
      return true;
    }();
    (void)initialized;
    folder = std::make_unique<qvx::test::ScopedTempFolder>();
    qvx::sample::TSampleProjectSpec spec;
    spec.Kind = qvx::sample::TSampleKind::skBox;
    spec.Box = FullRun() ? qvx::test::canonical::TBoxSize{10, 10, 10} : qvx::test::canonical::TBoxSize{2, 2, 2};
    spec.Files = false;
    spec.StepsInLastPhase = static_cast<std::int32_t>(state.range(0)) - 3;
    qvx::sample::WriteSampleProject(folder->Path("sample"), "box", spec);
    database = folder->Path("sample/box.q3dat/data.db");
  }
  std::size_t listed = 0;
  for (auto _ : state) {
    TProjectDBFacade facade;
    if (facade.Connect(database, true) != TDBFacade::dbsConnected) {
      state.SkipWithError("cannot open the box");
      return;
    }
    TFMOProject* project = facade.GetProject();
    TResultVariableDictionary nodal, stressPoints;
    GetNodalResultVariablesInto(facade, project, nodal);
    GetStressPointResultVariablesInto(facade, project, stressPoints);
    listed = nodal.size() + stressPoints.size();
  }
  state.counters["variables"] = static_cast<double>(listed);
}

// Goal of BM_ListExportVariables: at most 0.5 s for the box of 100 steps.
BENCHMARK(BM_ListExportVariables)
    ->Arg(FullRun() ? 100 : 10)
    ->ArgName("steps")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace export_bench
