// The soil and beam derived parameters: reading the stiffness, wave velocity, unit
// weight, undrained Poisson's ratio and K0 of test soils (each read looks up
// further parameters by name), and solving the K0nc cubic of the Modified
// Cam-Clay model and the beam section functions. Sizes: the smoke size by default, the goal's size with
// QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MMSupportFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "tests/support/MaterialXSoilFixtures.h"

namespace qvx {
namespace soil_derived_bench {

// Goal of BM_SoilDerivedGetters: 10^6 evaluations of the E, E_oed, V_s, gamma_sat, nu_u and K0 getters on test
//   materials with the property cache on, under 0.3 s.
void BM_SoilDerivedGetters(benchmark::State& state) {
  test::mxsoil::SoilMaterialFixture fixture;
  std::vector<QvxPtr<test::mxcons::TConsMX_Material>> materials;
  for (int m = 0; m < 10; ++m) {
    QvxPtr<test::mxcons::TConsMX_Material> soil = fixture.NewSoil();
    TMaterialXTools::SetInternalPropertyValueFrom(soil.get(), "GRef", 1.0e7 + 1.0e5 * m);
    TMaterialXTools::SetInternalEnumValueFrom(soil.get(), "DrainageType", mxsdtUndrainedA);
    TMaterialXTools::SetInternalEnumValueFrom(soil.get(), "UndrainedNuDefinitionMethod", mxsundSkemptonBBased);
    TMaterialXTools::SetInternalEnumValueFrom(soil.get(), "GammaInputMethod", mxsgimDerived);
    TMaterialXTools::SetInternalPropertyValueFrom(soil.get(), "SaturationAssumedDirect", 50.0);
    materials.push_back(std::move(soil));
  }
  const char* const names[] = {"ERef", "EOed", "Vs", "gammaSat", "nuUEquivalent", "K0Primary"};
  TMaterialXIPCacheScope cache;
  double sum = 0.0;
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n)
      sum += TMaterialXTools::GetUserPropertyValueFrom(materials[static_cast<std::size_t>(n / 6 % 10)].get(),
                                                       names[n % 6]);
  }
  benchmark::DoNotOptimize(sum);
  if (!(sum > 0.0)) state.SkipWithError("no soil value read");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SoilDerivedGetters)->Arg(bench::SmokeOr<std::int64_t>(6000, 1000000))->Unit(benchmark::kMillisecond);

// Goal of BM_CalculateK0Nc: 10^6 cubic solves under 0.05 s.
void BM_CalculateK0Nc(benchmark::State& state) {
  double sum = 0.0;
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n) {
      const double m = 0.8 + 1e-6 * static_cast<double>(n % 1000);
      sum += TMMSupportFunctions::Calculate_K0Nc(m, 0.2, 1.5 + 1e-3 * static_cast<double>(n % 4000));
    }
  }
  benchmark::DoNotOptimize(sum);
  if (!(sum > 0.0)) state.SkipWithError("no K0nc solved");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CalculateK0Nc)->Arg(bench::SmokeOr<std::int64_t>(10000, 1000000))->Unit(benchmark::kMillisecond);

// Goal of BM_BeamSections: 10^6 evaluations of A, I2, I3, W2, W3 and the equivalent section over the four predefined
//   types, under 0.05 s.
void BM_BeamSections(benchmark::State& state) {
  using SMF = TStructMXParametersConstructorFunctions;
  double sum = 0.0;
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n) {
      const auto type = static_cast<TMXStructural_PredefinedCrossSectionType>(n % 4);
      const double size = 0.3 + 1e-6 * static_cast<double>(n % 1000);
      const double a = SMF::SectionArea(type, size, 0.05, 2.0 * size, size);
      const double i2 = SMF::SectionI2(type, size, 0.05, 2.0 * size, size);
      const double i3 = SMF::SectionI3(type, size, 0.05, 2.0 * size, size);
      sum += a + SMF::SectionW2(type, size, 0.05, 2.0 * size, size) +
             SMF::SectionW3(type, size, 0.05, 2.0 * size, size) + SMF::EquivalentSection(a, i2, i3).Aeq;
    }
  }
  benchmark::DoNotOptimize(sum);
  if (!(sum > 0.0)) state.SkipWithError("no section evaluated");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BeamSections)->Arg(bench::SmokeOr<std::int64_t>(10000, 1000000))->Unit(benchmark::kMillisecond);

}  // namespace soil_derived_bench
}  // namespace qvx
