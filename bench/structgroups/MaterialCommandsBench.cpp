// The command round trip of framework materials: for each material of every
// soil model and of elastic plates, geogrids and beams, its snapshot written as
// "setproperties" for a default material of its structure and run through the
// interpreter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/MaterialCommandRoundTrip.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace material_commands_bench {

// Goal of BM_MaterialXCommandsRoundTrip/1000: 10^3 round trips under 1.0 s.
void BM_MaterialXCommandsRoundTrip(benchmark::State& AState) {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
  test::TMaterialCommandSession session;
  TQvxObjectManager& manager = session.Manager;
  TQvxInterpreter& interpreter = session.Interpreter;
  const TMXSoil_MaterialModel models[] = {mxsmmLinearElastic,      mxsmmMohrCoulomb,     mxsmmHardeningSoil,
                                          mxsmmHardeningSoilSmall, mxsmmSoftSoil,        mxsmmSoftSoilCreep,
                                          mxsmmJointedRock,        mxsmmModifiedCamClay, mxsmmNGIADP,
                                          mxsmmHoekBrown};
  const TQvxMaterialXClass* structural[] = {&TQvxPlateMaterialX::StaticClassType(),
                                            &TQvxGeogridMaterialX::StaticClassType(),
                                            &TQvxBeamMaterialX::StaticClassType()};
  const auto count = static_cast<std::size_t>(AState.range(0));
  std::vector<QvxPtr<TQvxMaterialX>> materials;
  materials.reserve(count);
  const std::size_t kinds = std::size(models) + std::size(structural);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t kind = i % kinds;
    materials.push_back(kind < std::size(models)
                            ? test::MakeSoilMaterialX(models[kind])
                            : test::MakeStructuralMaterialX(*structural[kind - std::size(models)], mxsmtElastic));
    materials.back()->SetPropertyQueryFunc(test::ProjectQuery(1));
  }
  std::int64_t faithful = 0;
  std::int64_t failed = 0;
  for (auto _ : AState) {
    faithful = 0;
    failed = 0;
    for (const QvxPtr<TQvxMaterialX>& material : materials) {
      try {
        const test::TMaterialCommandRoundTrip trip =
            test::RunMaterialCommandRoundTrip(material.get(), manager, interpreter);
        if (trip.Interpreted && trip.Differences == 0) ++faithful;
      } catch (const Exception&) {
        // A model whose snapshot cannot be made (its groups are incomplete).
        ++failed;
      }
    }
    // Taking the rebuilt materials back is not part of a round trip.
    AState.PauseTiming();
    while (manager.UndoCount() > 0) manager.Undo();
    manager.ClearRevertStacks();
    AState.ResumeTiming();
  }
  AState.counters["faithful"] = static_cast<double>(faithful);
  AState.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_MaterialXCommandsRoundTrip)->Arg(bench::SmokeOr<std::int64_t>(13, 1000))->Unit(benchmark::kMillisecond);

}  // namespace material_commands_bench
}  // namespace qvx
