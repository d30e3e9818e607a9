// Speed of the general fuse with a face on a discrete surface: a box fused with a flat discrete
// face of 2 * 10^4 triangles (BM_DiscreteFaceFuse: the triangle shell, the fuse and the rebuilt
// pieces) within 3 times the fuse of the same box with those triangles as a shell of planar
// faces (BM_PlanarShellFuse: the fuse alone).

#include "geombridge/DiscreteFuseAdapter.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectServices.h"

#include "TriangleSoupFixtures.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS.hxx>

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

namespace {

// 2 * 100 * 100 triangles at full size, 2 * 20 * 20 at smoke size.
const std::size_t GridCells = geombridge_bench::SmokeOr<std::size_t>(20, 100);

struct FuseInput {
  qvx::ShapeArray discrete;
  qvx::ShapeArray planar;
};

const FuseInput& fuseInput() {
  static const FuseInput input = [] {
    const qvx::test::TriangleSoup grid = qvx::test::makeGridSheet(GridCells, GridCells);
    const TopoDS_Shape face =
        qvx::makeDiscreteSurfaceFace(qvx::test::planParameters(grid), qvx::test::trianglesOf(grid));
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(10.5, 10.5, -1), gp_Pnt(89.5, 89.5, 1)).Shape();
    qvx::DiscreteFuseAdapter adapter;
    return FuseInput{{box, face}, adapter.prepareArguments({box, face})};
  }();
  return input;
}

void BM_DiscreteFaceFuse(benchmark::State& state) {
  const FuseInput& input = fuseInput();
  for (auto _ : state) {
    qvx::DiscreteFuseAdapter adapter;
    TopoDS_Shape fused;
    benchmark::DoNotOptimize(qvx::performDiscreteGeneralFuse(input.discrete, adapter, fused));
    benchmark::DoNotOptimize(fused);
  }
}
// Goal of BM_DiscreteFaceFuse: within 3 times BM_PlanarShellFuse.
BENCHMARK(BM_DiscreteFaceFuse)->Unit(benchmark::kMillisecond)->Apply(geombridge_bench::OnceAtFullSize);

void BM_PlanarShellFuse(benchmark::State& state) {
  const FuseInput& input = fuseInput();
  for (auto _ : state) {
    BOPAlgo_Builder builder;
    benchmark::DoNotOptimize(qvx::performGeneralFuse(builder, input.planar));
    benchmark::DoNotOptimize(builder.Shape());
  }
}
// Goal of BM_PlanarShellFuse: no goal (the yardstick of BM_DiscreteFaceFuse).
BENCHMARK(BM_PlanarShellFuse)->Unit(benchmark::kMillisecond)->Apply(geombridge_bench::OnceAtFullSize);

}  // namespace
