// Speed of the stress-point positions of a large 3D mesh: 10^6 ten-node
// tetrahedra through one TStressPointTransform (one cached table), one
// component after the other as the export walks a mesh entity, on one thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/StressPointTransform.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace stress_point_transform_bench {

// 10^6 elements at full size, 10^4 at smoke size.
const std::uint64_t Elements = qvx::bench::SmokeOr<std::uint64_t>(10000, 1000000);
// Ten-node tetrahedral meshes have about 1.5 nodes per element.
const std::uint64_t Nodes = Elements * 3 / 2;

// Node numbers with the locality of a meshed model: each element takes nodes
// near its own position in the numbering.
std::vector<std::uint64_t> Connectivity() {
  std::vector<std::uint64_t> numbers(Elements * 10);
  for (std::uint64_t e = 0; e < Elements; ++e)
    for (std::uint64_t k = 0; k < 10; ++k) numbers[e * 10 + k] = 1 + (e * 3 / 2 + k * 7) % Nodes;
  return numbers;
}

std::vector<double> Coordinates() {
  std::vector<double> xyz(Nodes * 3);
  for (std::uint64_t i = 0; i < xyz.size(); ++i) xyz[i] = 0.001 * static_cast<double>(i % 9973) - 0.5;
  return xyz;
}

void BM_StressPointTransform(benchmark::State& state) {
  const TFMOMeshComponentType tetrahedra(1, "soil", metTetrahedronOrder2, imtGaussOrder2);
  const TStressPointTransform transform(3, tetrahedra);
  const auto numbers = Connectivity();
  const auto xyz = Coordinates();
  const auto points = static_cast<std::uint64_t>(transform.StressPointCount());
  const auto nodes = static_cast<std::uint64_t>(transform.NodeCount());
  std::vector<double> out(Elements * points * 3);
  for (auto _ : state) {
    for (std::uint64_t e = 0; e < Elements; ++e)
      transform.Convert(xyz.data(), numbers.data() + e * nodes, 3, out.data() + e * points * 3);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Elements));
}
// Goal of BM_StressPointTransform: no goal.
BENCHMARK(BM_StressPointTransform)->Unit(benchmark::kMillisecond);

}  // namespace stress_point_transform_bench
