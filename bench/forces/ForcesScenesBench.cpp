// The forces view: its 2D scene over a strip of six-node triangles with every
// force flag on, its 3D scene over the lower half of a box of 10-node
// tetrahedra (normal-stress and water surfaces and node arrows), and the
// three force tables of that box. Each body's forces are built once; timed:
// one build of the scene (the model under it included), or of the tables.
//
// Goals at full size (QVX_BENCH_FULL=1):
// Goal of BM_ForcesScene2D: a body of 5 × 10^4 six-node triangles, every flag on, ≤ 0.1 s.
// Goal of BM_ForcesScene3D: the lower half of the full-scale box (50 × 50 × 67 cubes),
//   ≤ 0.5 s, bytes_per_element ≤ 400 per boundary face (what the build keeps).
// Goal of BM_ForcesTables: the three tables of that body ≤ 0.2 s.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "features/forces/SoilBodyForceBuilder2D.h"
#include "features/forces/SoilBodyForceBuilder3D.h"
#include "features/forces/SoilBodyForceData.h"
#include "features/forces/TableDataForceStress.h"
#include "tests/support/ForcesViewFixtures.h"
#include "tests/support/SoilBodyFixtures.h"
#include "tests/support/SoilBodyFixtures3D.h"

namespace qvx {
namespace forces_scenes_bench {

using namespace forces_flags;
using Scene2D = test::TForcesSceneSetting<test::TForcesScene2DUnderTest>;
using Scene3D = test::TForcesSceneSetting<test::TForcesScene3DUnderTest>;

// AForces: every force flag on; otherwise none (the model under the forces alone, for comparison).
void ForcesScene2D(benchmark::State& state, bool AForces) {
  test::TForcesSceneServices services;
  test::TLegacyMaterialsScope legacy(true);
  test::TSoilBodyStrip2D strip;
  test::TSoilBodyStripOptions options;
  options.Cells = static_cast<std::int32_t>(state.range(0));
  strip.Build(options);
  strip.Pressures.Level = 0.6;
  strip.Pressures.Stresses = {{TContourType::ctSigxxE, -30}, {TContourType::ctSigyyE, -50}, {TContourType::ctSigxy, 5}};
  strip.AddStructures();
  // The builder keeps the model, which the project then owns.
  TForceDataBuilder builder(*strip.Model, strip.Shown, strip.Pressures, strip.Parameters);
  auto setting = std::make_unique<Scene2D>(services, std::move(strip.Model), TProjectType::ptQuelto2DX);
  builder.Build(setting->Data());
  if (!AForces) setting->OnlyForceFlags({});
  else
    setting->OnlyForceFlags({kGravityForce, kLoadsLoad, kPresDisplLoad, kStructureForce, kWaterPressureForce,
                             kNormalSoilStress, kShearSoilStress, kForcesAsLoads, kForcesAsForces,
                             kForcesAsEquivalentForces, kForcesAsTotalForces, kWaterPressureEquivalentForce,
                             kSoilStressEquivalentForce, kTotalStress, kLoadsEquivalentForce,
                             kPresDisplEquivalentForce});
  for (auto _ : state) setting->Build();
  state.counters["triangles"] = static_cast<double>(setting->Model().SoilElementList().Count());
  state.counters["sides"] = static_cast<double>(setting->Data().SideStructure().SideList().Count());
}
void BM_ForcesScene2D(benchmark::State& state) { ForcesScene2D(state, true); }
void BM_ForcesScene2DModelOnly(benchmark::State& state) { ForcesScene2D(state, false); }
BENCHMARK(BM_ForcesScene2D)->Arg(bench::SmokeOr<std::int64_t>(50, 25000))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ForcesScene2DModelOnly)
    ->Arg(bench::SmokeOr<std::int64_t>(50, 25000))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The box with its lower half as the body, its forces built.
struct TForcesBox {
  test::TForcesSceneServices Services;
  test::TLegacyMaterialsScope Legacy{true};
  test::TSoilBodyBox3D Box;
  std::unique_ptr<Scene3D> Setting;

  explicit TForcesBox(const benchmark::State& AState) {
    test::TSoilBodyBoxOptions options;
    options.NX = static_cast<std::int32_t>(AState.range(0));
    options.NY = static_cast<std::int32_t>(AState.range(1));
    options.NZ = static_cast<std::int32_t>(AState.range(2));
    Box.Build(options);
    const double half = 0.5 * options.NZ;
    Box.Shown.Shows = [half](const TSoilElem& AElement) { return test::CornerCentre(AElement).Z < half; };
    Box.Pressures.Level = 0.5 * half;
    TDataModel* model = Box.Model.get();
    Setting = std::make_unique<Scene3D>(Services, std::move(Box.Model), TProjectType::ptQuelto3DComplete);
    TForceDataBuilder3D(*model, Box.Shown, Box.Pressures, Box.Parameters, Box.StructureParameters)
        .Build(Setting->Data());
  }
  double Faces() const { return static_cast<double>(Setting->Data().SideStructure().SideList().Count()); }
};

const std::vector<std::int64_t>& BoxArgs() {
  static const std::vector<std::int64_t> args =
      bench::SmokeOr(std::vector<std::int64_t>{5, 5, 10}, std::vector<std::int64_t>{50, 50, 67});
  return args;
}

void BM_ForcesScene3D(benchmark::State& state) {
  TForcesBox box(state);
  box.Setting->OnlyForceFlags({kForcesAsLoads, kNormalSoilStress, kWaterPressureForce, kForcesAsForces});
  std::int64_t kept = 0;
  for (auto _ : state) {
    test::ClearPlotData(box.Setting->Plot());
    // The heap's growth over the build: what the records keep (the libraries allocate
    // through the C library's heap, which a counting operator new of this program does not see).
    const std::int64_t before = static_cast<std::int64_t>(mallinfo2().uordblks);
    box.Setting->Scene().BuildScene();
    kept = static_cast<std::int64_t>(mallinfo2().uordblks) - before;
  }
  state.counters["faces"] = box.Faces();
  state.counters["bytes_per_element"] = static_cast<double>(kept) / std::max(1.0, box.Faces());
}
BENCHMARK(BM_ForcesScene3D)->Args(BoxArgs())->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ForcesTables(benchmark::State& state) {
  TForcesBox box(state);
  std::int64_t rows = 0;
  for (auto _ : state) {
    auto tables = TTabelDataModel::Create<TTableDataForceStress>(&box.Setting->Project(), &box.Setting->Data());
    rows = tables->RowList(TTableDataForceStress::kSoilStressTable).Count();
  }
  state.counters["faces"] = box.Faces();
  state.counters["stress_rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ForcesTables)->Args(BoxArgs())->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace forces_scenes_bench
}  // namespace qvx
