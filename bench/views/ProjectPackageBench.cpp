// Unpacking a project package of the box of 50 x 50 x 67 cells (1 005 000
// tetrahedra at full size: its node coordinates and connectivity in the data folder), packed
// deflated and stored, against the unzip program on the same package.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "tests/support/ProjectPackages.h"
#include "ui/views/ProjectPackage.h"

namespace qvx {
namespace project_package_bench {

namespace fs = std::filesystem;

template <class T>
std::string Bytes(const std::vector<T>& AValues) {
  std::string bytes(AValues.size() * sizeof(T), '\0');
  std::memcpy(bytes.data(), AValues.data(), bytes.size());
  return bytes;
}

// The box's tetrahedra: one layer of cells at smoke size, 67 at full size.
std::int64_t Tetrahedra() { return bench::SmokeOr<std::int64_t>(15000, 1005000); }

// The box's project: nodes of a 50 x 50 x 67 grid, six tetrahedra a cell.
std::vector<test::TPackageEntry> BoxProject(std::int64_t ATetrahedra) {
  const int nx = 50, ny = 50, nz = static_cast<int>(ATetrahedra / (6 * 50 * 50));
  std::vector<double> nodes;
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) nodes.insert(nodes.end(), {i * 0.2, j * 0.2, k * -0.15});
  const auto node = [&](int i, int j, int k) { return static_cast<std::int32_t>((k * (ny + 1) + j) * (nx + 1) + i); };
  std::vector<std::int32_t> tetrahedra;
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const std::int32_t c[8] = {
            node(i, j, k),     node(i + 1, j, k),     node(i + 1, j + 1, k),     node(i, j + 1, k),
            node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
        const int split[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
        for (const auto& t : split) tetrahedra.insert(tetrahedra.end(), {c[t[0]], c[t[1]], c[t[2]], c[t[3]]});
      }
  return {{"box.qvx", "box project\n"},
          {"box.qvx.data/", "", 0, true},
          {"box.qvx.data/nodes.bin", Bytes(nodes)},
          {"box.qvx.data/tetrahedra.bin", Bytes(tetrahedra)}};
}

struct TPackages {
  fs::path Folder;
  TPackages() {
    Folder = fs::temp_directory_path() / ("qvx-package-bench-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    const auto project = BoxProject(Tetrahedra());
    test::WritePackage(Folder / "deflated.QVXZIP", project, false);
    test::WritePackage(Folder / "stored.QVXZIP", project, true);
  }
  ~TPackages() { fs::remove_all(Folder); }
};

const TPackages& Packages() {
  static const TPackages packages;
  return packages;
}

fs::path PackageOf(const benchmark::State& AState) {
  return Packages().Folder / (AState.range(1) == 0 ? "deflated.QVXZIP" : "stored.QVXZIP");
}

// Goal of BM_UnpackProjectPackage: at most 1.5 times BM_UnzipProgram (each packed form).
void BM_UnpackProjectPackage(benchmark::State& AState) {
  const fs::path package = PackageOf(AState);
  const fs::path target = Packages().Folder / "ours";
  for (auto _ : AState) {
    AState.PauseTiming();
    fs::remove_all(target);
    fs::create_directories(target);
    AState.ResumeTiming();
    UnpackProjectPackage(package, target);
  }
  fs::remove_all(target);
  AState.SetLabel(AState.range(1) == 0 ? "deflated" : "stored");
}
BENCHMARK(BM_UnpackProjectPackage)->Args({Tetrahedra(), 0})->Args({Tetrahedra(), 1})->Unit(benchmark::kMillisecond);

// Goal of BM_UnzipProgram: no goal (the yardstick of BM_UnpackProjectPackage).
void BM_UnzipProgram(benchmark::State& AState) {
  const fs::path package = PackageOf(AState);
  const fs::path target = Packages().Folder / "unzip";
  const std::string command = "unzip -q -o '" + package.string() + "' -d '" + target.string() + "'";
  for (auto _ : AState) {
    AState.PauseTiming();
    fs::remove_all(target);
    fs::create_directories(target);
    AState.ResumeTiming();
    if (std::system(command.c_str()) != 0) {
      AState.SkipWithError("unzip failed");
      break;
    }
  }
  fs::remove_all(target);
  AState.SetLabel(AState.range(1) == 0 ? "deflated" : "stored");
}
// The unzip program works in a process of its own, so this one's CPU time is next to nothing: the
// iterations are counted, and the run judged, by wall-clock time.
BENCHMARK(BM_UnzipProgram)
    ->Args({Tetrahedra(), 0})
    ->Args({Tetrahedra(), 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace project_package_bench
}  // namespace qvx
