// Binary XML files crafted as damaged or hostile files are: the times the tests
// of their growth leave to a benchmark, since those count the bytes of names
// read and allocated instead.
// - BM_BinaryXmlOverlappingNames/N: a root of N children whose names start one
//   count apart in the names section, loaded and every child's name read (each
//   refused but the first).
// - BM_BinaryXmlVisitSharedNames/N: a root of N named values of one N-letter
//   name, loaded and visited as the storage fuzz targets visit a tree (every
//   name and value read, the tree written, read back and visited again).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "bench/support/BenchSizes.h"
#include "runtime/Exceptions.h"
#include "storage/QvxBinaryXML.h"
#include "storage/StorageInit.h"
#include "tests/support/BinaryXmlBytes.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/StorageTreeVisit.h"

namespace qvx {
namespace binary_xml_crafted_bench {

std::string WriteFile(const test::ScopedTempFolder& AFolder, const std::string& ABytes) {
  static const bool initialized = [] {
    initializeStorage();
    return true;
  }();
  (void)initialized;
  const std::string file = AFolder.Path("crafted.qvxml");
  std::ofstream(file, std::ios::binary) << ABytes;
  return file;
}

void BM_BinaryXmlOverlappingNames(benchmark::State& AState) {
  const auto n = static_cast<std::size_t>(AState.range(0));
  test::ScopedTempFolder folder;
  const std::string bytes = test::binary_xml_bytes::OverlappingNamesFile<std::int32_t>(n);
  const std::string file = WriteFile(folder, bytes);
  for (auto _ : AState) {
    auto root = THSQvxBinaryXML::StaticClassType().Create("");
    root->LoadFromFile(file);
    std::size_t read = 0;
    for (int i = 0; i < root->GetChildCount(); ++i) try {
        read += root->GetChildByIndex(i)->GetName().size();
      } catch (const Exception&) {}
    benchmark::DoNotOptimize(read);
  }
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(bytes.size()));
}
// Goal of BM_BinaryXmlOverlappingNames: no goal (its time in proportion to the file: at 8,192 children about 8 times
// that at 1,024).
BENCHMARK(BM_BinaryXmlOverlappingNames)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({bench::SizeArgs({1024}, {1024, 8192})});

void BM_BinaryXmlVisitSharedNames(benchmark::State& AState) {
  const auto n = static_cast<std::size_t>(AState.range(0));
  test::ScopedTempFolder folder;
  const std::string bytes = test::binary_xml_bytes::SharedNameFile<std::int32_t>(n, false);
  const std::string file = WriteFile(folder, bytes);
  for (auto _ : AState) {
    auto root = THSQvxBinaryXML::StaticClassType().Create("");
    root->LoadFromFile(file);
    benchmark::DoNotOptimize(test::storage_visit::VisitAndRewrite(&THSQvxBinaryXML::StaticClassType(), *root,
                                                                  static_cast<std::int64_t>(bytes.size())));
  }
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(bytes.size()));
}
// Goal of BM_BinaryXmlVisitSharedNames: no goal (its time in proportion to the file: 90, 180 and 361 KB of named
// values took 1.5, 5.6 and 22.6 s under the sanitizers while each record read the name again).
BENCHMARK(BM_BinaryXmlVisitSharedNames)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({bench::SizeArgs({1024}, {10000, 20000, 40000})});

}  // namespace binary_xml_crafted_bench
}  // namespace qvx
