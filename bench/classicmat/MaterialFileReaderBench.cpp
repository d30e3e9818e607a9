// A project's material file read into a new list of classic materials.
//
//   BM_ReadMaterialFile/N  a .MAT of N materials (80 % soils across the classic
//                          models, 20 % 2D plates, geogrids and anchors) read
//                          into a new list under the object manager's
//                          high-performance mode, as a project load does
//                          (goal: 10^4 materials below 1.5 s). Smoke runs read
//                          100; 10^4 join with QVX_BENCH_FULL=1 in the environment.
// Counter: bytes_per_element (the heap the list keeps per material once read;
// goal at most 64 KB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/UniqueID.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/classic/MaterialFileReader.h"
#include "materials/classic/QvxMaterialList.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/MaterialFiles.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace material_file_reader_bench {

void BM_ReadMaterialFile(benchmark::State& AState) {
  initializeClassicMaterials();
  const auto count = static_cast<std::int32_t>(AState.range(0));
  const std::int32_t soils = count * 4 / 5;
  test::ScopedTempFolder folder;
  const std::string path = folder.Path("project.MAT");
  test::WriteMaterialFile(path, test::MixedMaterials(soils, count - soils));
  std::int64_t retained = 0;
  std::int32_t read = 0;
  for (auto _ : AState) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager{&ids};
    QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
    test::counting_allocator::StartCounting();
    TMaterialFileReader reader(path, nullptr);
    manager.BeginHighPerformanceMode();
    reader.Read(*list, true, {});
    manager.EndHighPerformanceMode();
    test::counting_allocator::StopCounting();
    retained = test::counting_allocator::RetainedBytes();
    read = list->Count();
    AState.PauseTiming();
    list.reset();
    AState.ResumeTiming();
  }
  if (read != count) AState.SkipWithError("not every material was read");
  AState.counters["bytes_per_element"] = static_cast<double>(retained) / static_cast<double>(count);
  AState.SetItemsProcessed(static_cast<std::int64_t>(AState.iterations() * count));
}
void ReadMaterialFileSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(100);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1") ABenchmark->Arg(10000);
}
// Goal of BM_ReadMaterialFile: 10^4 materials under 1.5 s, at most 64 KB bytes_per_element.
BENCHMARK(BM_ReadMaterialFile)->Apply(ReadMaterialFileSizes)->Unit(benchmark::kMillisecond);

}  // namespace material_file_reader_bench
}  // namespace qvx
