// The structural parameter groups: structural materials of every class and
// type whose groups are built, made under an object manager and configured
// with a few typed values.
//
// Counter bytes_per_element: the heap kept per material built.
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace structural_groups_bench {

// The static's initializer runs on the first call only, and later calls return at once. Should the
// initialization throw, the static stays unset and the next call tries again.
void EnsureStructuralUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

// One row of the table that MakeStructurals cycles through.
struct TKind {
  // Borrowed from the class's static object, never deleted here.
  const TQvxMaterialXClass* Class;
  TMXStructural_MaterialType Type;
  const char* Value;  // a stiffness or weight the kind holds (none: only the identification is typed)
};

// Built on the first call and then shared by reference. The benchmark makes that first call before
// it starts counting the heap, so the table's own memory is not charged to the materials.
const std::vector<TKind>& Kinds() {
  // The first row must keep "Gamma" as its value, because the benchmark reads that property back
  // from the first material. Rows may repeat a class, but each pairs it with another type.
  static const std::vector<TKind> kinds = {
      {&TQvxBeamMaterialX::StaticClassType(), mxsmtElastic, "Gamma"},
      {&TQvxBeamMaterialX::StaticClassType(), mxsmtElastoplastic, "Gamma"},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastic, "Gamma"},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplastic, "Gamma"},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK, "Gamma"},
      {&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastic, "EA1"},
      {&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplastic, "Np1"},
      {&TQvxGeogridMaterialX::StaticClassType(), mxsmtViscoelastic, "EA1Short"},
      {&TQvxPlateMaterialX::StaticClassType(), mxsmtElastic, "EA1"},
      {&TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplastic, "Np1"},
      {&TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplasticMK, "EA1"},
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastic, "EA"},
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplastic, "FMaxTens"},
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplasticWithResidualStrength, "FResComp"},
      {&TQvxCableMaterialX::StaticClassType(), mxsmtElastic, "E"},
      {&TQvxCableMaterialX::StaticClassType(), mxsmtElastoplastic, "Npcomp"},
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtNoMaterialType, "StructuralSpecificHeatCapacity"},
      {&TQvxBeamMaterialX::StaticClassType(), mxsmtNoMaterialType, nullptr},
      {&TQvxCableMaterialX::StaticClassType(), mxsmtNoMaterialType, nullptr},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtNoMaterialType, nullptr},
      {&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplasticNEps, nullptr},
      {&TQvxGeogridMaterialX::StaticClassType(), mxsmtNoMaterialType, "StructuralSpecificHeatCapacity"},
      {&TQvxPlateMaterialX::StaticClassType(), mxsmtNoMaterialType, nullptr},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtNoMaterialType, "TransmissivityPrimary2D"},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtMohrCoulomb, "NormalStiffness"},
  };
  return kinds;
}

// Material i takes row i modulo 25 and the value 1000 + i. With i = 27 that is row 2, an elastic
// embedded beam whose Gamma becomes 1027.
std::vector<QvxPtr<TQvxMaterialX>> MakeStructurals(TQvxObjectManager& AManager, std::int64_t ACount) {
  std::vector<QvxPtr<TQvxMaterialX>> materials;
  // Reserving up front avoids regrowth while the heap is being counted. ACount must not be
  // negative, since the cast would turn it into a huge size.
  materials.reserve(static_cast<std::size_t>(ACount));
  for (std::int64_t i = 0; i < ACount; ++i) {
    const TKind& kind = Kinds()[static_cast<std::size_t>(i) % Kinds().size()];
    QvxPtr<TQvxMaterialX> material = test::MakeStructuralMaterialX(*kind.Class, kind.Type, {}, &AManager);
    // Rows without a value skip this step; i = 17, a beam without material type, gets only its
    // identification.
    if (kind.Value)
      TMaterialXTools::SetUserPropertyValueFrom(material.get(), kind.Value, 1000.0 + static_cast<double>(i));
    TMaterialXTools::SetUserPropertyValueFrom(material.get(), "Identification", TValue::FromString("Structure"));
    materials.push_back(std::move(material));
  }
  return materials;
}

// Goal of BM_CreateStructuralMaterialsX: 10^3 materials over every structural class and type, made
//   and configured, under 0.3 s.
void BM_CreateStructuralMaterialsX(benchmark::State& state) {
  EnsureStructuralUnits();
  // 2D: the M-kappa plate exists.
  test::ScopedStructuralMaterialsX structurals(mxcgt2D);
  // Declared before the manager, which holds its address, and therefore destroyed after it.
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.LockRevert();
  // One material of every kind is made and dropped first, so that whatever is set up on first use
  // falls outside both the heap count and the timing.
  MakeStructurals(manager, static_cast<std::int64_t>(Kinds().size())).clear();
  // Counting covers exactly one build. It stops while the materials are still alive, because
  // memory released before that point would no longer show as retained.
  test::counting_allocator::StartCounting();
  std::vector<QvxPtr<TQvxMaterialX>> measured = MakeStructurals(manager, state.range(0));
  test::counting_allocator::StopCounting();
  const auto bytes = static_cast<double>(test::counting_allocator::RetainedBytes());
  // Dropped only after the bytes are read, and before the loop, so the timed passes do not run
  // beside a second full set.
  measured.clear();
  for (auto _ : state) {
    // The vector dies at the end of each pass, so destroying the materials is timed along with
    // making them.
    std::vector<QvxPtr<TQvxMaterialX>> materials = MakeStructurals(manager, state.range(0));
    // The first material has i = 0, hence exactly 1000.0, which a double holds without rounding.
    // front() needs a size of at least 1.
    if (TMaterialXTools::GetUserPropertyValueFrom(materials.front().get(), "Gamma") != 1000.0)
      state.SkipWithError("a typed value was lost");
    benchmark::DoNotOptimize(materials.data());
  }
  // An average over the mix of kinds, including the vector's own buffer. Sizes of 50 and 1000 are
  // 2 and 40 whole rounds of the 25 rows; another size could favour the earlier rows.
  state.counters["bytes_per_element"] = bytes / static_cast<double>(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateStructuralMaterialsX)->Arg(bench::SmokeOr<std::int64_t>(50, 1000))->Unit(benchmark::kMillisecond);

}  // namespace structural_groups_bench
}  // namespace qvx
