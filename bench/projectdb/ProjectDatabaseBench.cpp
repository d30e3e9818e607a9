// Speed of the project-database library through the program's gateway:
// - BM_NodalResultBlobRoundTrip: a nodal result of 10^6 nodes × 3 doubles
//   written and read back (goal: under 0.2 s together);
// - BM_WriteBoxDatabase: the box of 10^6 ten-node tetrahedra written with one
//   step of displacements (per element node) and stresses (goal: under 3 s),
//   with the peak memory of the process (bytes_per_element: the growth of the
//   peak resident set while writing, per element).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "bench/projectdb/ProcessMemory.h"
#include "runtime/Exceptions.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace tabulon_bench {

// 10^6 nodes at full size, 10^4 at smoke size.
const std::uint64_t Nodes = qvx::bench::SmokeOr<std::uint64_t>(10000, 1000000);

// Peak resident set of the process in bytes.
std::int64_t PeakResidentBytes() { return qvx::bench::ProcessStatusBytes("VmHWM:"); }

// Starts a new measurement of the peak resident set.
void ResetPeakResident() {
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
  if (fd < 0) return;
  const char reset[] = "5";
  [[maybe_unused]] const auto written = ::write(fd, reset, 1);
  ::close(fd);
}

void BM_NodalResultBlobRoundTrip(benchmark::State& state) {
  qvx::test::ScopedTempFolder folder;
  TSQLiteApi api;
  if (api.OpenDatabase(folder.Path("nodal.db"), false) != 0) {
    state.SkipWithError(TSQLiteApi::LastErrorMessage().c_str());
    return;
  }
  // A mesh of 10^6 nodes and a point entity on every node: a nodal result holds one tuple per node.
  const TDBId project = api.InsertProject("");
  std::vector<double> coordinates(Nodes * 3);
  for (std::uint64_t i = 0; i < coordinates.size(); ++i) coordinates[i] = 0.001 * static_cast<double>(i);
  const TDBId mesh = api.InsertMesh(3, Nodes, project, coordinates);
  const TDBId points =
      api.InsertMeshComponentType("Point", ToDatabaseId(metNodeOrder0), ToDatabaseId(imtNoIntegration));
  std::vector<std::uint64_t> numbers(Nodes);
  for (std::uint64_t i = 0; i < Nodes; ++i) numbers[i] = i + 1;
  const TDBId entity =
      api.InsertMeshEntity("Nodes", ToDatabaseId(crKernel), mesh, points, Nodes, ToDatabaseId(appFullElement), numbers);
  const TDBId phase = api.InsertPhase(0, "Initial phase", project, NullDBId);
  std::vector<double> values(Nodes * 3);
  for (std::uint64_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i) * 0.5;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(values.data()),
                                            values.size() * sizeof(double));
  std::int32_t number = 0;
  double checksum = 0;
  for (auto _ : state) {
    const TDBId step = api.InsertStep(phase, ++number);
    const TDBId result = api.InsertMeshEntityResult(step, ToDatabaseId(rvDisplacement), ToDatabaseId(crKernel), entity,
                                                    ToDatabaseId(dlNodal), 3, ToDatabaseId(diDouble), bytes);
    const auto blob = api.CreateMeshEntityResultBLOB(result);
    checksum += static_cast<const double*>(blob->Data())[Nodes * 3 - 1];
    benchmark::DoNotOptimize(checksum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size() * 2));
}
// Goal of BM_NodalResultBlobRoundTrip: under 0.2 s written and read back.
BENCHMARK(BM_NodalResultBlobRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteBoxDatabase(benchmark::State& state) {
  // 55 × 55 × 55 cells of six tetrahedra: 998 250 elements (4 × 4 × 4 at smoke size).
  const qvx::test::canonical::TBoxSize size =
      qvx::bench::SmokeOr(qvx::test::canonical::TBoxSize{4, 4, 4}, qvx::test::canonical::TBoxSize{55, 55, 55});
  qvx::test::ScopedTempFolder folder;
  std::int64_t growth = 0;
  for (auto _ : state) {
    ResetPeakResident();
    const std::int64_t before = PeakResidentBytes();
    qvx::test::WriteBoxProject(folder.Path("box.db"), size);
    growth = std::max(growth, PeakResidentBytes() - before);
  }
  state.counters["elements"] = static_cast<double>(size.ElementCount());
  state.counters["peak_memory_bytes"] = static_cast<double>(PeakResidentBytes());
  state.counters["bytes_per_element"] = static_cast<double>(growth) / static_cast<double>(size.ElementCount());
}
// Goal of BM_WriteBoxDatabase: under 3 s.
BENCHMARK(BM_WriteBoxDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tabulon_bench
