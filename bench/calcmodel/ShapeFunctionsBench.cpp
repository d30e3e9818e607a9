// Speed of the element interpolation in its hot loops: strains of 10-node
// tetrahedra (local derivatives at each stress point turned into Cartesian ones)
// and the extrapolation of stress-point values to the element nodes, per element
// on one thread.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "model/QvxShapeFunctions.h"

using namespace qvx;

namespace shape_functions_bench {

// Node coordinates of `count` slightly distorted unit tetrahedra, 10 per element.
std::vector<std::array<double, 30>> Elements(int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-0.05, 0.05);
  const auto& nodes = NodeLocalCoordinates(TSoilElemType::set3DTetra10Nodes);
  std::vector<std::array<double, 30>> elements(static_cast<std::size_t>(count));
  for (auto& e : elements)
    for (std::size_t n = 0; n < 10; ++n) {
      e[n] = nodes[n].X + jitter(random);
      e[10 + n] = nodes[n].Y + jitter(random);
      e[20 + n] = nodes[n].Z + jitter(random);
    }
  return elements;
}

void TetraStrainDerivatives(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto elements = Elements(n);
  const TQvxShapeFunctions functions(TSoilElemType::set3DTetra10Nodes);
  for (auto _ : state) {
    double sum = 0;
    for (const auto& e : elements) {
      const std::span<const double> all(e);
      for (int s = 1; s <= 4; ++s) {
        const auto B = GetCartesianDerivatives3D(10, functions.GetStressPointDerivativeShapeFunction(s),
                                                 all.subspan(0, 10), all.subspan(10, 10), all.subspan(20, 10));
        sum += B[0][0];
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Goal of TetraStrainDerivatives: no goal.
BENCHMARK(TetraStrainDerivatives)->ArgsProduct({qvx::bench::SizeArgs({1000}, {100000})})->Unit(benchmark::kMillisecond);

void TetraExtrapolation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::array<double, 4>> values(static_cast<std::size_t>(n), {1.0, 2.0, 3.0, 4.0});
  std::vector<std::array<double, 10>> nodes(static_cast<std::size_t>(n));
  for (auto _ : state) {
    const TExtrapolationMatrix m = GetNodeExtrapolationMatrix(TSoilElemType::set3DTetra10Nodes);
    for (std::size_t e = 0; e < values.size(); ++e)
      for (std::size_t j = 0; j < 10; ++j) {
        double v = 0;
        for (std::size_t k = 0; k < 4; ++k) v += m[j][k] * values[e][k];
        nodes[e][j] = v;
      }
    benchmark::DoNotOptimize(nodes.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Goal of TetraExtrapolation: no goal.
BENCHMARK(TetraExtrapolation)->ArgsProduct({qvx::bench::SizeArgs({1000}, {100000})})->Unit(benchmark::kMillisecond);

}  // namespace shape_functions_bench
