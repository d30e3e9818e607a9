// Values at arbitrary points of the data model of 10^6 10-node tetrahedra (the
// box of 50 × 50 × 67 cells), on one thread.
// - BM_ValuesAtPoints: a soil value at random points inside the mesh: the
//   element found through the spatial hash, the point's local coordinates, and
//   the node values weighted by the shape functions, converted to presentation
//   units (items: queries). The node values come from a result data that
//   answers a linear field, so that only the data model's own work is timed;
//   wrong counts the answers off that field. build_ms is the first query,
//   which builds the hash.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/datamodel/MeshBuildBench.h"
#include "tests/support/FakeResultData.h"

namespace values_at_points_bench {

using namespace qvx;
using namespace qvx::test;

double Field(const TQvxPointRec& APoint) { return 1.0 + 2.0 * APoint.X - APoint.Y + 0.5 * APoint.Z; }

void BM_ValuesAtPoints(benchmark::State& state) {
  ScopedFakeResultData results;
  auto model = CreateDataModel();
  BuildBoxModel(*model, BenchBox, 1);
  SetGeometryBounds(*model);
  results.Last().SoilNodeScalar = [](const TSoilElem*, const TNode& ANode) { return Field(ANode.Coord()); };

  std::mt19937 random(42);
  std::uniform_real_distribution<double> x(0, BenchBox.NX), y(0, BenchBox.NY), z(0, BenchBox.NZ);
  std::vector<TQvxPointRec> points(1 << 16);
  for (TQvxPointRec& p : points) p = {x(random), y(random), z(random)};
  const TQvxPointRec offset{1e-3, 1e-3, 1e-3};

  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(
      model->GetContourTypeDataAtPosition(TContourType::ctPExcess, points[0], 0, 0, false, offset, false, nullptr));
  const double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::size_t next = 0;
  std::int64_t wrong = 0;
  for (auto _ : state) {
    const TQvxPointRec& p = points[next];
    const double value =
        model->GetContourTypeDataAtPosition(TContourType::ctPExcess, p, 0, 0, false, offset, false, nullptr);
    if (!(std::fabs(value - Field(p)) < 1e-6)) ++wrong;
    next = (next + 1) & (points.size() - 1);
  }
  state.counters["build_ms"] = buildSeconds * 1000;
  state.counters["wrong"] = static_cast<double>(wrong);
  state.counters["elements"] = static_cast<double>(model->SoilElementList().Count());
  state.SetItemsProcessed(state.iterations());
}
// Goal of BM_ValuesAtPoints: no goal.
BENCHMARK(BM_ValuesAtPoints);

}  // namespace values_at_points_bench
