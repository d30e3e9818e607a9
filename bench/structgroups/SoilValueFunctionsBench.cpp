// The soil value functions evaluated over mixed soils: smoke size by default,
// the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/structgroups/BoundSlotsBench.h"
#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProviderSoilFunctions.h"
#include "materials/structural/providers/MaterialXDataProvidersSoil.h"
#include "materials/structural/providers/MaterialXDataProvidersSoilModels.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace soil_value_functions_bench {

// Goal of BM_SoilValueFunctions/1000000: 10^6 evaluations of the soil
// functions (groundwater and method codes, K0, the reference and unloading
// moduli, the hardening soil's cap values and porosity bounds, the jointed-rock
// angle, the water bulk modulus, the concrete strength function) over soils of
// several models under 0.5 s, one thread. Each soil is paired with the
// functions its model reads.
void BM_SoilValueFunctions(benchmark::State& AState) {
  bound_slots_bench::InitializeMaterialFrameworkOnce();
  test::ScopedSoilMaterialsX soils;
  using C = TMaterialXDataProviderSoil_Common;
  using S = TMaterialXDataProviderSoilFunctions;
  const std::vector<TMXDataValueFunction> common = {
      C::GetFlowDataModelFunction(),   C::GetGroundwaterPermeabilityDefaultMethodValueFunction(),
      C::GetHydraulicModelFunction(),  C::GetInterfacesStiffnessMethodFunction(),
      C::GetK0DeterminationFunction(), C::GetK0Function("K0Primary"),
      C::GetK0Function("K0Secondary")};
  struct TCase {
    QvxPtr<TQvxMaterialX> Soil;
    std::vector<TMXDataValueFunction> Functions;
  };
  std::vector<TCase> cases;
  auto add = [&](QvxPtr<TQvxMaterialX> ASoil, std::vector<TMXDataValueFunction> AOwn) {
    std::vector<TMXDataValueFunction> functions = common;
    functions.insert(functions.end(), AOwn.begin(), AOwn.end());
    cases.push_back({std::move(ASoil), std::move(functions)});
  };
  add(test::ExampleSoilX(mxsmmMohrCoulomb), {});
  using HS = TMaterialXDataProviderSoil_HS_HSS;
  QvxPtr<TQvxMaterialX> hardening = test::HardeningSoilX();
  TMaterialXTools::SetUserPropertyValueFrom(hardening.get(), "POP", 50.0);
  TMaterialXTools::SetInternalEnumValueFrom(hardening.get(), "ExcessPorePressureDetermination",
                                            mxsubBiotEffectiveStress);
  add(std::move(hardening),
      {HS::GetHSCapIterValueFunctionForProlayR(hscM), HS::GetHSCapIterValueFunctionForProlayR(hscKsKc),
       HS::GetHSCapIterValueFunctionForProlayR(hscG50Ref), HS::GetGRefValueFunctionForProlayR(), HS::GetNMaxFunction(),
       HS::GetNMinFunction(), TMaterialXDataProviderSoil_UndrainedBehaviour::GetKwDataValueFunction()});
  // K0 typed in by hand for two of them (the others derive it, or mark it for the POP).
  QvxPtr<TQvxMaterialX> camClay = test::CamClayX();
  TMaterialXTools::SetInternalEnumValueFrom(camClay.get(), "K0Determination", mxsamManual);
  add(std::move(camClay),
      {S::GetGRefValueForMCCForProlayR(), TMaterialXDataProviderSoil_MCC::GetModifiedKappaLambdaValueFunction("kappa"),
       TMaterialXDataProviderSoil_MCC::GetModifiedKappaLambdaValueFunction("lambda")});
  add(test::SoftSoilX(mxsmmSoftSoil), {S::GetGurFunctionForProlayR("SSNuUr", "SSSOPRef")});
  QvxPtr<TQvxMaterialX> sekiguchiOhta = test::SoftSoilX(mxsmmSOInviscid);
  TMaterialXTools::SetInternalEnumValueFrom(sekiguchiOhta.get(), "K0Determination", mxsamManual);
  add(std::move(sekiguchiOhta), {S::GetGurFunctionForProlayR("SONuUr", "SSSOPRef")});
  add(test::NGIADPClayX(), {TMaterialXDataProviderSoil_NGIADP::GetGIncValueForProlayR()});
  add(test::ConcreteX(), {TMaterialXDataProviderSoil_Concrete::GetStrengthFunctionGetterFunction(),
                          TMaterialXDataProviderSoil_Concrete::GetFC1FC28RatioGetterFunction()});
  add(test::JointedRockX(), {S::GetAlpha2ValueForProlayR("alpha21"), S::GetAlpha2ValueForProlayR("alpha22")});
  std::int64_t evaluated = 0;
  TMaterialXIPCache::EnableCaching();
  for (auto _ : AState) {
    std::int64_t n = 0;
    while (n < AState.range(0)) {
      for (const TCase& entry : cases)
        for (const TMXDataValueFunction& function : entry.Functions) {
          if (n == AState.range(0)) break;
          benchmark::DoNotOptimize(function(entry.Soil.get()));
          ++n;
        }
    }
    evaluated += n;
  }
  TMaterialXIPCache::DisableCaching();
  AState.SetItemsProcessed(evaluated);
}
BENCHMARK(BM_SoilValueFunctions)->Arg(bench::SmokeOr<std::int64_t>(2000, 1000000))->Unit(benchmark::kMillisecond);

}  // namespace soil_value_functions_bench
}  // namespace qvx
