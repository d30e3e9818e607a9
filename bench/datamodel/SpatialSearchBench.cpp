// Point location and side linking at full scale, on the box of 10^6 10-node
// tetrahedra (50 × 50 × 67 cells, 1,005,000 elements), built once per run.
//
// - BM_PointLocation: random points inside the mesh looked up through the
//   spatial hash on one thread (items: lookups); build_ms is the time to build
//   the hash, the cells filled.
// - BM_SideLinker: a full side-linker build over all elements (neighbours of
//   every shared face); bytes_per_element is what it allocates per element.
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "bench/datamodel/MeshBuildBench.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/SoilHash.h"
#include "model/datamodel/SoilStructureLink.h"

namespace spatial_search_bench {

using namespace qvx;
using namespace qvx::test;

const TBoxSize Box = BenchBox;
TSoilMesh& Mesh() { return BenchBoxMesh(); }

std::unique_ptr<TSoilHash3D> BuildHash(const TSoilElemList& AElements) {
  TDoubleAABB box;
  for (std::int32_t i = 0; i < AElements.Count(); ++i) box.Expand(AElements.Items(i)->BoundingBox());
  auto hash = std::make_unique<TSoilHash3D>(box, AElements.Count());
  for (std::int32_t i = 0; i < AElements.Count(); ++i) hash->Add(AElements.Items(i)->BoundingBox(), AElements.Items(i));
  // The first lookup fills the cells.
  benchmark::DoNotOptimize(hash->GetSoilElemAt({0.5, 0.5, 0.5}, false));
  return hash;
}

void BM_PointLocation(benchmark::State& state) {
  TSoilMesh& mesh = Mesh();
  const auto start = std::chrono::steady_clock::now();
  auto hash = BuildHash(mesh.Elements);
  const double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::mt19937 random(42);
  std::uniform_real_distribution<double> x(0, Box.NX), y(0, Box.NY), z(0, Box.NZ);
  std::vector<TQvxPointRec> points(1 << 16);
  for (TQvxPointRec& p : points) p = {x(random), y(random), z(random)};
  std::size_t next = 0;
  std::int64_t missed = 0;
  for (auto _ : state) {
    const TSoilElem* found = hash->GetSoilElemAt(points[next], false);
    if (found == nullptr) ++missed;
    benchmark::DoNotOptimize(found);
    next = (next + 1) & (points.size() - 1);
  }
  state.counters["build_ms"] = buildSeconds * 1000;
  state.counters["missed"] = static_cast<double>(missed);
  state.counters["elements"] = static_cast<double>(mesh.Elements.Count());
  state.SetItemsProcessed(state.iterations());
}
// Goal of BM_PointLocation: no goal.
BENCHMARK(BM_PointLocation);

void BM_SideLinker(benchmark::State& state) {
  TSoilMesh& mesh = Mesh();
  TStructureList structures;
  std::size_t bytes = 0;
  for (auto _ : state) {
    TSoilStructureLink links;
    counting_allocator::StartCounting();
    {
      TSoilSideLinker linker(nullptr, mesh.Elements, structures, links);
      linker.Build(false);
      bytes = counting_allocator::StopCounting();
    }
  }
  const auto elements = static_cast<double>(mesh.Elements.Count());
  state.counters["elements"] = elements;
  state.counters["bytes_per_element"] = static_cast<double>(bytes) / elements;
  state.SetItemsProcessed(state.iterations() * mesh.Elements.Count());
}
// Goal of BM_SideLinker: no goal.
BENCHMARK(BM_SideLinker)->Unit(benchmark::kMillisecond);

}  // namespace spatial_search_bench
