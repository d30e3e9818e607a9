#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "model/datamodel/MaterialLookups.h"
#include "tests/support/FakeMaterials.h"

// This program counts the calls of operator new while a counted loop runs.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<std::size_t> gAllocations{0};
}  // namespace

// Every form that frees with free() allocates with malloc(); none is inlined,
// so that no caller sees free() meet a pointer of operator new.
[[gnu::noinline]] void* operator new(std::size_t ASize) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(ASize ? ASize : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t ASize) { return ::operator new(ASize); }
[[gnu::noinline]] void* operator new(std::size_t ASize, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(ASize);
  } catch (...) {
    return nullptr;
  }
}
[[gnu::noinline]] void* operator new[](std::size_t ASize, const std::nothrow_t& ATag) noexcept {
  return ::operator new(ASize, ATag);
}
[[gnu::noinline]] void operator delete(void* APointer) noexcept { std::free(APointer); }
[[gnu::noinline]] void operator delete[](void* APointer) noexcept { std::free(APointer); }
[[gnu::noinline]] void operator delete(void* APointer, std::size_t) noexcept { std::free(APointer); }
[[gnu::noinline]] void operator delete[](void* APointer, std::size_t) noexcept { std::free(APointer); }
[[gnu::noinline]] void operator delete(void* APointer, const std::nothrow_t&) noexcept { std::free(APointer); }
[[gnu::noinline]] void operator delete[](void* APointer, const std::nothrow_t&) noexcept { std::free(APointer); }

namespace qvx {
namespace material_lookups_bench {

// Goal of BM_GetMaterialXForStructureType: under 0.3 s for 10^6 lookups over 100 mixed materials, 0
// allocations_per_lookup
void BM_GetMaterialXForStructureType(benchmark::State& state) {
  const auto& c = test::FakeMaterialClasses();
  const std::array<const ClassInfo*, 5> classes = {&c.SoilMaterialX, &c.BeamMaterialX, &c.PlateMaterialX,
                                                   &c.GeogridMaterialX, &c.AnchorMaterialX};
  test::TFakeMaterialXList list;
  for (int i = 0; i < 100; ++i) list.Add("M" + std::to_string(i), i, classes[static_cast<std::size_t>(i) % 5]);
  using enum TStructureType;
  const std::array<TStructureType, 5> types = {fsSoil, fsBeam, fsPlate2D, fsGeoGrid, fsFixedAnchor};
  constexpr int kLookups = 1000000;
  gAllocations = 0;
  for (auto _ : state) {
    gCounting = true;
    std::int64_t found = 0;
    for (int i = 0; i < kLookups; ++i)
      found += GetMaterialXForStructureType(&list, types[static_cast<std::size_t>(i) % 5], 1 + i % 20) != nullptr;
    gCounting = false;
    benchmark::DoNotOptimize(found);
  }
  state.counters["allocations_per_lookup"] = static_cast<double>(gAllocations.load()) /
                                             (static_cast<double>(kLookups) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GetMaterialXForStructureType)->Unit(benchmark::kMillisecond);

}  // namespace material_lookups_bench
}  // namespace qvx
