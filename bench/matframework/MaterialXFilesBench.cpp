// Material files: saving a list of framework materials as a material file and
// reading it back, the derived side of every material rebuilt, populated and
// configured on load.
//
// The family: the test family of tests/support/MaterialXFiles.h (soils of the
// three build roots and beams of the three beam roots), spread evenly.
//
// Counter file_bytes_per_material: the size of the file per material; bytes_per_element: the most the heap grew by
// while a file was read, per child of its list.
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <string>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "storage/QvxBinaryXML.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/MaterialXFiles.h"

namespace qvx {
namespace materialx_files_bench {

using namespace test::mxfiles;

void EnsureUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

QvxPtr<TQvxMaterialXList> MakeList(MaterialXFilesFixture& AFiles, std::int64_t ACount) {
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&AFiles.Manager, true);
  for (std::int64_t n = 0; n < ACount; ++n) {
    const std::string name = "Material " + std::to_string(n);
    const int model = static_cast<int>(n % 3);
    list->Add((n % 2 == 0 ? AFiles.Soil(model, name) : AFiles.Beam(model, name)).release());
  }
  return list;
}

double BytesPerMaterial(const std::string& AFile, std::int64_t ACount) {
  return static_cast<double>(std::filesystem::file_size(AFile)) / static_cast<double>(ACount);
}

// Goal of BM_SaveMaterialsX: 10^3 test-family materials saved as a material file under 0.4 s, at most 16384
//   file_bytes_per_material.
void BM_SaveMaterialsX(benchmark::State& state) {
  EnsureUnits();
  MaterialXFilesFixture files;
  files.Manager.LockRevert();
  QvxPtr<TQvxMaterialXList> list = MakeList(files, state.range(0));
  const std::string file = files.PathOf("bench.mx");
  for (auto _ : state) SaveMaterialXListToFile(*list, file);
  state.counters["file_bytes_per_material"] = BytesPerMaterial(file, state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  list.reset();
  files.Manager.UnlockRevert();
}
BENCHMARK(BM_SaveMaterialsX)->Arg(bench::SmokeOr<std::int64_t>(30, 1000))->Unit(benchmark::kMillisecond);

// Goal of BM_LoadMaterialsX: 10^3 test-family materials read from a material file, each rebuilt, populated and
//   configured, under 0.8 s.
void BM_LoadMaterialsX(benchmark::State& state) {
  EnsureUnits();
  MaterialXFilesFixture files;
  files.Manager.LockRevert();
  const std::string file = files.PathOf("bench.mx");
  {
    QvxPtr<TQvxMaterialXList> list = MakeList(files, state.range(0));
    SaveMaterialXListToFile(*list, file);
  }
  for (auto _ : state) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    manager.LockRevert();
    QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&manager, true);
    THPReadErrorList errors;
    LoadMaterialXListFromFile(*list, file, &errors);
    if (list->Count() != state.range(0)) state.SkipWithError("materials lost");
    state.PauseTiming();
    list.reset();
    manager.UnlockRevert();
    state.ResumeTiming();
  }
  state.counters["file_bytes_per_material"] = BytesPerMaterial(file, state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  files.Manager.UnlockRevert();
}
BENCHMARK(BM_LoadMaterialsX)->Arg(bench::SmokeOr<std::int64_t>(30, 1000))->Unit(benchmark::kMillisecond);

// Goal of BM_LoadMaterialsXChildrenSharingOneName: a framework material file ("model" of a .qvxml file) whose list
//   has 16,384 children that all name one text of 512 KB by its position (32 letters a child; about 850 KB) read under
//   0.1 s, at most 1,040 bytes_per_element (20 times the file's 52 bytes a child).
void BM_LoadMaterialsXChildrenSharingOneName(benchmark::State& state) {
  EnsureUnits();
  MaterialXFilesFixture files;
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::string file = files.PathOf("shared.qvxml");
  {
    // The writer keeps each name once: every child names the one text by its position.
    std::unique_ptr<THierarchicStorage> root = THSQvxBinaryXML::StaticClassType().Create("Project");
    THierarchicStorage* model = root->AddChild("model");
    const std::string name = "T" + std::string(32 * count - 1, 'x');
    for (std::size_t i = 0; i < count; ++i) model->AddChild(name);
    root->SaveToFile(file, true);
  }
  std::int64_t peak = 0;
  for (auto _ : state) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&manager, true);
    THPReadErrorList errors;
    test::counting_allocator::StartCounting();
    LoadMaterialXListFromModelFile(*list, file, &errors);
    test::counting_allocator::StopCounting();
    peak = std::max(peak, test::counting_allocator::PeakBytes());
    if (list->Count() != 0 || errors.Count() == 0) state.SkipWithError("the children were not warned of");
  }
  state.counters["bytes_per_element"] = static_cast<double>(peak) / static_cast<double>(count);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadMaterialsXChildrenSharingOneName)
    ->Arg(bench::SmokeOr<std::int64_t>(1024, 16384))
    ->Unit(benchmark::kMillisecond);

}  // namespace materialx_files_bench
}  // namespace qvx
