// Every bound slot of soils of every model evaluated through their
// collections, and the start's registration of every data provider and
// collection: smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/structgroups/BoundSlotsBench.h"
#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"
#include "runtime/Enum.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace soil_data_providers_bench {

using namespace bound_slots_bench;

// Goal of BM_EvaluateSoilProviders/1000: every bound slot of 10^3 soils over
// the 16 models and "none" under 0.3 s, one thread.
void BM_EvaluateSoilProviders(benchmark::State& AState) {
  InitializeMaterialFrameworkOnce();
  test::ScopedSoilMaterialsX soils;
  test::mxbind::ScopedMaterialXBindings bindings;
  RegisterDataProviderCollections();
  RegisterDataProvidersInternalData();
  // One example soil of each model (and one without), repeated to the size asked.
  std::vector<QvxPtr<TQvxMaterialX>> examples;
  examples.push_back(test::MakeSoilMaterialX(mxsmmNone));
  examples.push_back(test::MakeSoilMaterialX(mxsmmLinearElastic));
  examples.push_back(test::MakeSoilMaterialX(mxsmmMohrCoulomb, {{"phi", TValue::FromDouble(30.0)}}));
  examples.push_back(test::HardeningSoilX());
  examples.push_back(test::HardeningSoilX(nullptr, mxsmmHardeningSoilSmall));
  for (TMXSoil_MaterialModel model : {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmSOInviscid, mxsmmSOViscid})
    examples.push_back(test::SoftSoilX(model));
  examples.push_back(test::JointedRockX());
  examples.push_back(test::CamClayX());
  examples.push_back(test::NGIADPClayX());
  examples.push_back(test::NGIADPClayX(nullptr, mxsmmUDCAMSimplified));
  examples.push_back(test::HoekBrownRockX());
  examples.push_back(test::ConcreteX());
  examples.push_back(test::UBC3DSandX());
  examples.push_back(test::MakeSoilMaterialX(mxsmmUserDefined));
  RunBoundSlotsBenchmark(AState, examples);
}
BENCHMARK(BM_EvaluateSoilProviders)->Arg(bench::SmokeOr<std::int64_t>(50, 1000))->Unit(benchmark::kMillisecond);

// Goal of BM_RegisterDataProviders: the 35 soil and structural collections
// and the 46 providers' functions registered under 0.02 s.
void BM_RegisterDataProviders(benchmark::State& AState) {
  InitializeMaterialFrameworkOnce();
  test::mxbind::ScopedMaterialXBindings bindings;
  for (auto _ : AState) {
    RegisterDataProviderCollections();
    RegisterDataProvidersInternalData();
    AState.PauseTiming();
    test::mxbind::ScopedMaterialXBindings::Clear();
    AState.ResumeTiming();
  }
}
BENCHMARK(BM_RegisterDataProviders)->Unit(benchmark::kMillisecond);

}  // namespace soil_data_providers_bench
}  // namespace qvx
