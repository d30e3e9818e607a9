// Choosing a user-defined soil model of 50 parameters on many soils: each
// choice resets the model's parameters, creates the 50 of the model and
// reconfigures the material.
//
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#if defined(QVX_BENCH_MXUDSM_FIFTY)

#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "core/UniqueID.h"
#include "materials/classic/UserDLLs.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ScopedUserDLLFolder.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace user_defined_model_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

// Goal of BM_SelectUserDefinedModel: choosing a test library's model of 50 parameters on 10^3 user-defined soils,
//   parameters created and configured, under 0.5 s.
void BM_SelectUserDefinedModel(benchmark::State& state) {
  EnsureUnits();
  test::ScopedUserDLLFolder folder(QVX_BENCH_UDSM_DESCRIBER);
  folder.AddLibrary(QVX_BENCH_MXUDSM_FIFTY, "mxfifty64.so");
  FinalizeUserDLLs();
  InitializeUserDLLs();
  {
    // The soil groups after the scan: their declarations list the library.
    test::ScopedSoilMaterialsX soils;
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    std::vector<QvxPtr<TQvxMaterialX>> materials;
    for (std::int64_t n = 0; n < state.range(0); ++n) {
      materials.push_back(test::MakeSoilMaterialX(mxsmmUserDefined, {}, &manager, "User " + std::to_string(n)));
      dynamic_cast<TIPEnumeration*>(TMaterialXTools::GetUserPropertyFrom(materials.back().get(), "DllFile"))
          ->SetIntValue(1);
    }
    manager.LockRevert();
    const auto choose = [&materials](std::int32_t AModel) {
      for (const QvxPtr<TQvxMaterialX>& material : materials)
        dynamic_cast<TIPEnumeration*>(TMaterialXTools::GetUserPropertyFrom(material.get(), "ModelInDll"))
            ->SetIntValue(AModel);
    };
    for (auto _ : state) {
      choose(1);
      state.PauseTiming();
      if (!TMaterialXTools::GetUserPropertyFrom(materials.back().get(), "User50"))
        state.SkipWithError("the model's parameters were not created");
      // No model again (not measured), so that the next round creates the parameters anew.
      choose(0);
      state.ResumeTiming();
    }
    manager.UnlockRevert();
    materials.clear();
  }
  FinalizeUserDLLs();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectUserDefinedModel)->Arg(bench::SmokeOr<std::int64_t>(10, 1000))->Unit(benchmark::kMillisecond);

}  // namespace user_defined_model_bench
}  // namespace qvx

#endif
