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
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/ProjectDBInit.h"
#include "features/export/DorvelDllLoader.h"
#include "features/export/DorvelWriter.h"
#include "features/export/ParaViewExportUtils.h"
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
        CreateMeshPieceFromStepResultIndexers_StressPoint(Facade, Mesh, Step, *Coordinates, stresses, true);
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

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(384);
  if (FullRun()) ABenchmark->Arg(1005000);
  ABenchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Goal of BM_BuildVtkPieces: at most 1.5 s on 8 cores at 1,005,000 elements, peak_over_buffers at most 1.05.
BENCHMARK(BM_BuildVtkPieces)->Apply(Sizes);
// Goal of BM_WriteVtu: at most 1.5 s on 8 cores at 1,005,000 elements.
BENCHMARK(BM_WriteVtu)->Apply(Sizes);

}  // namespace export_bench
