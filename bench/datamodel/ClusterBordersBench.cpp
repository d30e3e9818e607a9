// The border lines of the soil volumes at full scale, on the box of 10^6
// 10-node tetrahedra (50 × 50 × 67 cells, 1,005,000 elements) in three
// clusters stacked along z, its top surface waved (slopes up to about 8
// degrees, so that its edges give soft lines), built once per run with its
// neighbours linked.
//
// BM_ClusterBorders: the hard and soft border lines of all clusters, built
// anew (the data model's ClusterBorderBuilder3D); the counters give the lines found.
#include <cmath>
#include <memory>

#include "bench/datamodel/MeshBuildBench.h"
#include "model/ClusterBorder3D.h"
#include "model/datamodel/MshGeometry.h"

namespace cluster_borders_bench {

using namespace qvx;
using namespace qvx::test;

TDataModel& Model() {
  static const std::unique_ptr<TDataModel> model = [] {
    std::unique_ptr<TDataModel> m = CreateDataModel();
    BuildBoxModel(*m, BenchBox, 3);
    for (const TNode node : m->Nodes()) {
      const TQvxPointRec& c = node.Coord();
      if (c.Z == BenchBox.NZ) node.SetCoord({c.X, c.Y, c.Z + 0.5 * std::sin(0.3 * c.X) * std::sin(0.3 * c.Y)});
    }
    m->InitializeSoilAdjacencies(false);
    return m;
  }();
  return *model;
}

void BM_ClusterBorders(benchmark::State& state) {
  TDataModel& model = Model();
  for (auto _ : state) {
    model.ClusterBorderBuilder3D();
    benchmark::DoNotOptimize(&model.ClusterBorder3D());
  }
  state.counters["hard_lines"] = model.ClusterBorder3D().HardLines().Count();
  state.counters["soft_lines"] = model.ClusterBorder3D().SoftLines().Count();
  state.counters["elements"] = model.SoilElementList().Count();
  state.SetItemsProcessed(state.iterations() * model.SoilElementList().Count());
}
// Goal of BM_ClusterBorders: no goal.
BENCHMARK(BM_ClusterBorders)->Unit(benchmark::kMillisecond);

}  // namespace cluster_borders_bench
