// Speed of the storage back ends on a tree of 10^6 values: 1,000 nodes of 1,000
// leaves each, the leaves holding integers, doubles, texts and Booleans in turn.
// "Write" builds the tree and saves it to a file; "Read" loads the file and
// reads every value back. Target for binary XML: under 1 s each way.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/BenchSizes.h"
#include "storage/HSJSON.h"
#include "storage/HSNativeXML.h"
#include "storage/HierarchicStorage.h"
#include "storage/QvxBinaryXML.h"
#include "storage/StorageInit.h"
#include "core/HiddenSettings.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;

namespace storage_bench {

// 1,000 nodes of 1,000 leaves at full size, 30 of 30 at smoke size.
const int kNodes = qvx::bench::SmokeOr(30, 1000);
const int kLeavesPerNode = qvx::bench::SmokeOr(30, 1000);

// The storage unit and a scratch folder, set up once for the whole run.
struct TEnvironment {
  qvx::test::ScopedTempFolder Scratch;
  const std::string& Folder = Scratch.Folder();
  TEnvironment() { initializeStorage(); }
};

TEnvironment& Environment() {
  static TEnvironment environment;
  return environment;
}

std::unique_ptr<THierarchicStorage> BuildTree(TStorageClass cls) {
  auto root = cls->Create("bench");
  root->SetNamedValue("Version", "1");
  for (int n = 0; n < kNodes; ++n) {
    THierarchicStorage* node = root->AddChild("node");
    node->SetNamedValue("Index", std::to_string(n));
    for (int v = 0; v < kLeavesPerNode; ++v) {
      THierarchicStorage* leaf = node->AddChild("value");
      switch (v % 4) {
        case 0: leaf->SetValueAsInt32(n * kLeavesPerNode + v); break;
        case 1: leaf->SetValueAsDouble(v * 0.125 + n); break;
        case 2: leaf->SetValueAsString("text"); break;
        default: leaf->SetValueAsBoolean((v & 8) != 0); break;
      }
    }
  }
  return root;
}

// Reads every value; returns a checksum so that nothing is optimised away.
double ReadTree(THierarchicStorage& root) {
  double sum = 0;
  for (int n = 0; n < root.GetChildCount(); ++n) {
    THierarchicStorage* node = root.GetChildByIndex(n);
    for (int v = 0; v < node->GetChildCount(); ++v) {
      THierarchicStorage* leaf = node->GetChildByIndex(v);
      switch (v % 4) {
        case 0: sum += leaf->GetValueAsInt32(0); break;
        case 1: sum += leaf->GetValueAsDouble(0); break;
        case 2: sum += static_cast<double>(leaf->GetValueAsString("").size()); break;
        default: sum += leaf->GetValueAsBoolean(false) ? 1 : 0; break;
      }
    }
  }
  return sum;
}

// Back ends by argument: 0 binary XML (layout 1), 1 XML, 2 JSON, 3 binary XML (layout 2).
TStorageClass ClassOf(int backEnd) {
  switch (backEnd) {
    case 0:
    case 3: return &THSQvxBinaryXML::StaticClassType();
    case 1: return &THSNativeXML::StaticClassType();
    default: return &THSJSON::StaticClassType();
  }
}

std::string FileOf(int backEnd) {
  return Environment().Folder + "tree" + std::to_string(backEnd) + ClassOf(backEnd)->DefaultExtension();
}

// Layout 2 of binary XML is chosen by a hidden toggle, for writing and reading.
struct TScopedLayout {
  explicit TScopedLayout(int backEnd) { SetHiddenSetting("FORCE_QVXML_VERSION_2", backEnd == 3); }
  ~TScopedLayout() { SetHiddenSetting("FORCE_QVXML_VERSION_2", false); }
};

std::string LabelOf(int backEnd) { return ClassOf(backEnd)->ClassName() + (backEnd == 3 ? " (layout 2)" : ""); }

void Write(benchmark::State& state) {
  const int backEnd = static_cast<int>(state.range(0));
  Environment();
  TScopedLayout layout(backEnd);
  for (auto _ : state) {
    auto root = BuildTree(ClassOf(backEnd));
    root->SaveToFile(FileOf(backEnd));
  }
  state.SetItemsProcessed(state.iterations() * kNodes * kLeavesPerNode);
  state.SetLabel(LabelOf(backEnd));
}
// Goal of Write: binary XML under 1 s.
BENCHMARK(Write)->Arg(0)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void Read(benchmark::State& state) {
  const int backEnd = static_cast<int>(state.range(0));
  Environment();
  TScopedLayout layout(backEnd);
  const std::string file = FileOf(backEnd);
  if (!std::filesystem::exists(file)) BuildTree(ClassOf(backEnd))->SaveToFile(file);
  const double expected = ReadTree(*BuildTree(ClassOf(backEnd)));
  for (auto _ : state) {
    auto root = ClassOf(backEnd)->Create("bench");
    root->LoadFromFile(file);
    const double sum = ReadTree(*root);
    if (sum != expected) state.SkipWithError("the values read differ from the values written");
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNodes * kLeavesPerNode);
  state.SetLabel(LabelOf(backEnd));
}
// Goal of Read: binary XML under 1 s.
BENCHMARK(Read)->Arg(0)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One node with many named values (150,000 at full size), written with the
// back end's writer, then loaded and every value read by its name: time in
// proportion to the values. Back ends by argument as above.
void ReadManyNamedValues(benchmark::State& state) {
  const int backEnd = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  Environment();
  TScopedLayout layout(backEnd);
  const std::string file = Environment().Folder + "named" + std::to_string(backEnd) + "-" + std::to_string(count) +
                           ClassOf(backEnd)->DefaultExtension();
  if (!std::filesystem::exists(file)) {
    auto root = ClassOf(backEnd)->Create("bench");
    THierarchicStorage* node = root->AddChild("node");
    for (int i = 0; i < count; ++i) node->SetNamedValue("value" + std::to_string(i), std::to_string(i));
    root->SaveToFile(file);
  }
  for (auto _ : state) {
    auto root = ClassOf(backEnd)->Create("bench");
    root->LoadFromFile(file);
    THierarchicStorage* node = root->GetChildByIndex(0);
    std::size_t sum = 0;
    for (int i = 0; i < node->GetNamedValueCount(); ++i) sum += node->GetNamedValue(node->GetNamedValueName(i)).size();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel(LabelOf(backEnd));
}
// Goal of ReadManyNamedValues: no goal.
BENCHMARK(ReadManyNamedValues)
    ->Args({2, 15000})
    ->Apply([](qvx::bench::TBenchmark* b) {
      qvx::bench::FullSizeArgs(b, {{2, 150000}, {1, 150000}, {0, 150000}});
    })
    ->Unit(benchmark::kMillisecond);

}  // namespace storage_bench
