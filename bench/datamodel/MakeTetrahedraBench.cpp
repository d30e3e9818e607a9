// Making a 3D soil mesh at full scale: 10^6 10-node tetrahedra on a box of
// 1.38 × 10^6 nodes, with nodes, determinants (and curvature), filter tests and
// four stress points each, in the element list that owns them.
#include <memory>

#include "bench/datamodel/MeshBuildBench.h"

namespace make_tetrahedra_bench {

using namespace qvx;
using namespace qvx::test;

void BM_MakeTetrahedra(benchmark::State& state) {
  MeasureBoxBuild(state, [](TBoxSize ASize) {
    auto mesh = std::make_unique<TSoilMesh>();
    BuildBoxMesh(*mesh, ASize);
    return mesh;
  });
}
// 50 × 50 × 67 cells: 1,005,000 tetrahedra on 1,377,135 nodes.
// Goal of BM_MakeTetrahedra: no goal.
BENCHMARK(BM_MakeTetrahedra)->Args(BenchBoxArgs())->Unit(benchmark::kMillisecond);

}  // namespace make_tetrahedra_bench
