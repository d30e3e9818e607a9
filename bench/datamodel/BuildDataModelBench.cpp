// Loading a 3D project's mesh at full scale: a data model of 10^6 10-node
// tetrahedra on a box of 1.38 × 10^6 nodes in ten clusters, built through the
// operations the mesh loader uses (clusters, anticipated element counts,
// elements placed by number and by position in their cluster with their
// nodes, determinants and filter tests, the removal of filtered elements and
// the stress points).
#include "bench/datamodel/MeshBuildBench.h"

namespace build_data_model_bench {

using namespace qvx;
using namespace qvx::test;

constexpr std::int32_t ClusterCount = 10;

void BM_BuildDataModel(benchmark::State& state) {
  MeasureBoxBuild(state, [](TBoxSize ASize) {
    auto model = CreateDataModel();
    BuildBoxModel(*model, ASize, ClusterCount);
    return model;
  });
}
// 50 × 50 × 67 cells: 1,005,000 tetrahedra on 1,377,135 nodes.
// Goal of BM_BuildDataModel: no goal.
BENCHMARK(BM_BuildDataModel)->Args(BenchBoxArgs())->Unit(benchmark::kMillisecond);

}  // namespace build_data_model_bench
