// Displacements to strains at full scale, on the box of 10^6 10-node
// tetrahedra (50 × 50 × 67 cells, 1,005,000 elements), built once per run.
//
// BM_InterpolateAndStrains: one step's total displacements at the nodes are
// interpolated to the stress points and the total strains computed there,
// with the loops cut into 8 parts (threads:8) or run on one thread (threads:1). interp_ms is the
// load's part of the interpolation (the checks), first_read_ms the making of the stress-point
// vectors at their first read. bytes_per_element: what the
// displacement buffer (nodes and stress points) and the strain buffer's stress-point strains allocate.
#include <chrono>
#include <memory>

#include "bench/datamodel/MeshBuildBench.h"
#include "model/GenInfo.h"
#include "model/datamodel/NodeVectorBuffers.h"
#include "model/datamodel/StrainBuffer.h"
#include "tests/support/ScopedLoopThreads.h"

namespace strain_bench {

using namespace qvx;
using namespace qvx::test;

void BM_InterpolateAndStrains(benchmark::State& state) {
  TSoilMesh& mesh = BenchBoxMesh();
  const ScopedLoopThreads threads(static_cast<std::int32_t>(state.range(0)));
  QvxPtr<TGenInfo> info = TGenInfo::CreateWithStorageUnits(nullptr, nullptr);
  info->SetIs3D(true);
  info->SetNrNodesPerElement(10);
  info->SetNrStressPointsPerElement(4);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    counting_allocator::StartCounting();
    auto displacements = std::make_unique<TBufNodeVectorData>();
    auto strains = std::make_unique<TBufStrainData>();
    displacements->PrepareNodeFilling(mesh.Nodes.Count());
    for (const TNode node : mesh.Nodes) {
      const TQvxPointRec& c = node.Coord();
      displacements->SetVector(node.ID(), 1e-3 * c.X + 2e-4 * c.Z, -1e-3 * c.Y, 5e-4 * c.X * c.Z);
    }
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    displacements->InterpolateStressPoints(mesh.Elements);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(displacements->GetStressPointVector(1));
    const auto t2 = std::chrono::steady_clock::now();
    strains->CalculateStrains(*displacements, mesh.Elements, *info);
    const auto t3 = std::chrono::steady_clock::now();
    state.counters["interp_ms"] = std::chrono::duration<double>(t1 - t0).count() * 1000;
    state.counters["first_read_ms"] = std::chrono::duration<double>(t2 - t1).count() * 1000;
    state.counters["strain_ms"] = std::chrono::duration<double>(t3 - t2).count() * 1000;
    state.PauseTiming();
    bytes = counting_allocator::StopCounting();
    benchmark::DoNotOptimize(strains->StressPointStrain(1));
    displacements.reset();
    strains.reset();
    state.ResumeTiming();
  }
  const auto elements = static_cast<double>(mesh.Elements.Count());
  state.counters["elements"] = elements;
  state.counters["bytes_per_element"] = static_cast<double>(bytes) / elements;
  state.SetItemsProcessed(state.iterations() * mesh.Elements.Count());
}
// Goal of BM_InterpolateAndStrains: no goal.
BENCHMARK(BM_InterpolateAndStrains)->ArgName("threads")->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace strain_bench
