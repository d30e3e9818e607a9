// Making a 3D soil mesh at full scale: 10^6 10-node tetrahedra on a box of
// 1.38 × 10^6 nodes, with nodes, determinants (and curvature), filter tests and
// four stress points each, in the element list that owns them.
#include <chrono>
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

// Appending a full-scale mesh's nodes and soil elements to their lists, as the
// loaders do before the elements get their nodes: one by one (Add for the
// nodes; Make, then Add to the element list and to a cluster's: argument 0) or
// in bulk, ranges of them on many threads (AddMany, MakeAppended, AppendFrom:
// argument 1). free_ms is the time to free them, not timed.
void BM_AppendMeshItems(benchmark::State& state) {
  const bool bulk = state.range(0) != 0;
  const auto nodes = static_cast<std::int32_t>(BenchBox.NodeCount());
  const auto elements = static_cast<std::int32_t>(BenchBox.ElementCount());
  double freeSeconds = 0;
  for (auto _ : state) {
    auto mesh = std::make_unique<TSoilMesh>();
    TCluster& cluster = mesh->AddCluster("Sand", SandColor);
    mesh->Nodes.SetCapacity(nodes);
    mesh->Elements.SetCapacity(elements);
    mesh->Elements.ReserveElements<TSoilElem3DTetra>(elements);
    cluster.SoilElemList().SetCapacity(elements);
    const auto coordOf = [](std::int32_t i) { return TQvxPointRec(i, 0.5 * i, 0.25 * i); };
    if (bulk) {
      mesh->Nodes.AddMany(nodes, coordOf, true);
      mesh->Elements.MakeAppended<TSoilElem3DTetra>(elements, 1, {}, &cluster);
      cluster.SoilElemList().AppendFrom(mesh->Elements, 0, elements);
    } else {
      for (std::int32_t i = 0; i < nodes; ++i) {
        const TQvxPointRec p = coordOf(i);
        mesh->Nodes.Add(p.X, p.Y, p.Z).SetIsSoilNode(true);
      }
      for (std::int32_t n = 1; n <= elements; ++n) {
        TSoilElem* element = mesh->Elements.Make<TSoilElem3DTetra>(TSoilElemGlobalID::CreateFromOneBasedIndex(n));
        element->SetCluster(&cluster);
        mesh->Elements.Add(element);
        cluster.SoilElemList().Add(element);
      }
    }
    benchmark::DoNotOptimize(mesh.get());
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    mesh.reset();
    freeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["elements"] = elements;
  state.counters["nodes"] = nodes;
  state.counters["free_ms"] = freeSeconds * 1000;
  state.SetItemsProcessed(state.iterations() * elements);
}
// Goal of BM_AppendMeshItems: no goal.
BENCHMARK(BM_AppendMeshItems)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace make_tetrahedra_bench
