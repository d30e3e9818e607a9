// Classic material files through the framework and back: read, converted,
// regenerated through the data providers, compared with what was read, and
// written as a classic file again. Smoke size by default, the goal's size
// with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/structgroups/BoundSlotsBench.h"
#include "bench/support/BenchSizes.h"
#include "core/UniqueID.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/structural/converters/ClassicConversion.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"
#include "tests/support/ClassicMaterialFiles.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/StructuralMaterialsX.h"
#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace classic_round_trip_bench {

void InitializeOnce() { bound_slots_bench::InitializeMaterialFrameworkOnce(); }

// Goal of BM_ClassicRoundTrip/1000: 10^3 classic materials of every kind read,
// converted, regenerated, compared and written in at most 1.0 s, one thread;
// counter bytes_per_element (the heap held per material while the converted
// materials and their regenerated states of one pass are alive, the stand-in
// for the peak) at most 65536.
// The materials are the 2D fixture file's (15 soils, one of every classic model
// but the user-defined one, and 13 plates, geogrids, anchors and embedded
// beams), read as often as the size asks, each copy with an identifier of its
// own; each pass writes the regenerated states back as one classic file.
void BM_ClassicRoundTrip(benchmark::State& AState) {
  InitializeOnce();
  test::ScopedStructuralMaterialsX materials(mxcgt2D);
  test::mxbind::ScopedMaterialXBindings bindings;
  RegisterMXConverterPolicies();
  RegisterDataProviderCollections();
  RegisterDataProvidersInternalData();
  test::ScopedTempFolder folder;
  const std::string original = folder.Path("original.MAT");
  const std::string back = folder.Path("back.MAT");
  test::WriteMaterialFile(original, test::EveryClassicMaterialFile(false, false));
  const TMaterialXClassicConverter converter;
  const std::int64_t wanted = AState.range(0);

  std::int64_t processed = 0;
  std::size_t differences = 0;
  double bytesPerMaterial = 0.0;
  bool measured = false;
  for (auto _ : AState) {
    if (!measured) test::counting_allocator::StartCounting();
    std::vector<QvxPtr<TQvxMaterialX>> converted;
    std::vector<std::unique_ptr<TClassicBinaryState>> regenerated;
    std::int64_t count = 0;
    while (count < wanted) {
      const TClassicBinaryStates states = TClassicBinaryStateReader(original).Read();
      for (const auto& state : states) {
        if (count == wanted) break;
        // Each copy its own identifier, as distinct materials of a project have.
        state->SetMaterialGUID(TUniqueID::Make().AsText());
        converted.push_back(converter.Convert(*state));
        regenerated.push_back(TMaterialXClassicConverter::Regenerate(converted.back().get()));
        differences += TMaterialXClassicConverter::Compare(*state, *regenerated.back()).size();
        ++count;
      }
    }
    std::vector<const TClassicBinaryState*> pointers;
    pointers.reserve(regenerated.size());
    for (const auto& state : regenerated) pointers.push_back(state.get());
    test::WriteMaterialFile(back, test::ClassicFileOfStates2D(pointers));
    if (!measured) {
      test::counting_allocator::StopCounting();
      bytesPerMaterial = static_cast<double>(test::counting_allocator::RetainedBytes()) / static_cast<double>(count);
      measured = true;
    }
    processed += count;
  }
  benchmark::DoNotOptimize(differences);
  AState.counters["bytes_per_element"] = bytesPerMaterial;
  AState.SetItemsProcessed(processed);
}
BENCHMARK(BM_ClassicRoundTrip)->Arg(bench::SmokeOr<std::int64_t>(28, 1000))->Unit(benchmark::kMillisecond);

}  // namespace classic_round_trip_bench
}  // namespace qvx
