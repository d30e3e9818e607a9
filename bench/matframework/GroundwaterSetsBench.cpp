// Soil texture classification through both triangles and the lookup of
// groundwater parameter sets by key. Sizes: the smoke size by default, the
// goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/BenchSizes.h"
#include "materials/framework/derived/GroundwaterMaterialXRegisters.h"
#include "materials/framework/derived/MaterialXFlowInfos.h"

namespace qvx {
namespace groundwater_sets_bench {

// Goal of BM_ClassifySoilTexture: 10^6 (clay, silt) pairs through both triangles under 0.05 s.
void BM_ClassifySoilTexture(benchmark::State& state) {
  const TFlowTriangle_Standard standard(mxsgctStandard);
  const TFlowTriangle_USDA usda;
  std::int64_t sum = 0;
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n) {
      // A 1000 x 1000 grid folded into the triangle.
      double clay = static_cast<double>(n % 1000) * 0.1, silt = static_cast<double>(n / 1000 % 1000) * 0.1;
      if (clay + silt > 100) {
        clay = 100 - clay;
        silt = 100 - silt;
      }
      sum += Ord(standard.GetSoilType(clay, silt)) + Ord(usda.GetSoilType(clay, silt));
    }
  }
  benchmark::DoNotOptimize(sum);
  if (!(sum > 0)) state.SkipWithError("no soil classified");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClassifySoilTexture)->Arg(bench::SmokeOr<std::int64_t>(10000, 1000000))->Unit(benchmark::kMillisecond);

// Goal of BM_GroundwaterDataSetLookup: 10^6 key lookups under 0.05 s.
void BM_GroundwaterDataSetLookup(benchmark::State& state) {
  using R = TGroundwaterMaterialXRegisters;
  double sum = 0;
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n) {
      const auto i = static_cast<long long>(n % 18);
      switch (n % 4) {
        case 0:
          sum += R::GetGroundwaterParameters(mxsgctHypres, mxsstTopSoil,
                                             *EnumFromOrdinal<TMXSoil_GroundwaterSoilTypeStandard>(i % 6))
                     .Parameters()
                     .GA;
          break;
        case 1:
          sum += R::GetGroundwaterParameters(mxsgctUSDA, *EnumFromOrdinal<TMXSoil_GroundwaterSoilTypeUSDA>(i % 12))
                     .Parameters()
                     .GA;
          break;
        case 2:
          sum += R::GetGroundwaterParameters(mxsgctStaring, mxsstSubSoil,
                                             *EnumFromOrdinal<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(i))
                     .Parameters()
                     .GA;
          break;
        default:
          sum += R::GetGroundwaterParameters(mxsgctStaring, mxsstTopSoil,
                                             *EnumFromOrdinal<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(i))
                     .Parameters()
                     .GA;
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  if (!(sum > 0)) state.SkipWithError("no set found");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroundwaterDataSetLookup)
    ->Arg(bench::SmokeOr<std::int64_t>(10000, 1000000))
    ->Unit(benchmark::kMillisecond);

}  // namespace groundwater_sets_bench
}  // namespace qvx
