// Speed of the STL reading: a binary STL of 100000 triangles (a 224 x 224 grid of a wavy terrain,
// each corner shared by up to six triangles) read into distinct points and triangles. Goal: under
// 0.5 s.

#include "geombridge/DiscreteImporters.h"

#include "TriangleFiles.h"

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace triangle_file_bench {

// A binary STL of a grid of cells, two triangles per cell, the first `count` of them.
std::string terrainStl(std::size_t count) {
  const int n = static_cast<int>(std::ceil(std::sqrt(count / 2.0)));
  const auto corner = [](int i, int j) {
    const float x = static_cast<float>(i), y = static_cast<float>(j);
    return std::array<float, 3>{x, y, 2.0f * std::sin(x / 7.0f) + 1.5f * std::cos(y / 5.0f)};
  };
  std::vector<qvx::test::StlFacet> facets;
  facets.reserve(count);
  for (int i = 0; i < n && facets.size() < count; ++i)
    for (int j = 0; j < n && facets.size() < count; ++j) {
      facets.emplace_back(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1));
      if (facets.size() < count) facets.emplace_back(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1));
    }
  return qvx::test::binaryStl(facets);
}

void BM_ReadBinaryStl(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  const std::string bytes = terrainStl(count);
  for (auto _ : state) {
    std::istringstream input(bytes);
    std::vector<gp_Pnt> points;
    qvx::MeshTriangles triangles;
    if (!qvx::readStlTriangles(input, points, triangles) || triangles.size() != count)
      state.SkipWithError("the STL did not read back");
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
// Goal of BM_ReadBinaryStl: under 0.5 s.
BENCHMARK(BM_ReadBinaryStl)->ArgsProduct({geombridge_bench::SizeArgs({2000}, {100000})})->Unit(benchmark::kMillisecond);

}  // namespace triangle_file_bench
