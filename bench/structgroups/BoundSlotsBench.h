#pragma once
// The shared body of the data-provider benchmarks: example materials' bound
// slots found once through their collections, then evaluated in turn.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx::bound_slots_bench {

inline void InitializeMaterialFrameworkOnce() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

struct TBoundSlots {
  TQvxMaterialX* Material = nullptr;
  std::vector<TMXDataValueFunction> Functions;
};

// Every slot the material's collection binds; with ASkipRaising only those that
// evaluate for this material.
inline TBoundSlots BoundSlotsOf(TQvxMaterialX* AMaterial, bool ASkipRaising = false) {
  TBoundSlots slots{AMaterial, {}};
  const TMaterialXDataProviderCollection* collection =
      TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(AMaterial);
  for (std::size_t type = 0; type < EnumCount<TMX_DataProviderDataType>(); ++type)
    for (std::size_t index = 0; index < EnumCount<TMX_DataProviderIndex>(); ++index) {
      TMXDataValueFunction function;
      if (!collection->TryGetFunctionForIndex(static_cast<TMX_DataProviderDataType>(type),
                                              static_cast<TMX_DataProviderIndex>(index), function))
        continue;
      if (ASkipRaising) try {
          function(AMaterial);
        } catch (const Exception&) {
          continue;
        }
      slots.Functions.push_back(std::move(function));
    }
  return slots;
}

// The slots of AMaterials materials, taken from ASlots in turn; the count of
// slots evaluated.
inline std::int64_t EvaluateBoundSlots(std::span<const TBoundSlots> ASlots, std::int64_t AMaterials) {
  std::int64_t evaluated = 0;
  for (std::int64_t n = 0; n < AMaterials; ++n) {
    const TBoundSlots& entry = ASlots[static_cast<std::size_t>(n) % ASlots.size()];
    for (const TMXDataValueFunction& function : entry.Functions) {
      benchmark::DoNotOptimize(function(entry.Material));
      ++evaluated;
    }
  }
  return evaluated;
}

// The whole benchmark over AExamples: each one's bound slots found once, then
// AState.range(0) materials' slots evaluated an iteration, names cached.
inline void RunBoundSlotsBenchmark(benchmark::State& AState, const std::vector<QvxPtr<TQvxMaterialX>>& AExamples) {
  std::vector<TBoundSlots> slots;
  for (const auto& material : AExamples) slots.push_back(BoundSlotsOf(material.get()));
  std::int64_t evaluated = 0;
  TMaterialXIPCache::EnableCaching();
  for (auto _ : AState) evaluated += EvaluateBoundSlots(slots, AState.range(0));
  TMaterialXIPCache::DisableCaching();
  if (evaluated == 0) AState.SkipWithError("no slot evaluated");
  AState.SetItemsProcessed(evaluated);
}

}  // namespace qvx::bound_slots_bench
