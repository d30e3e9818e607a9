// The store of curve values filled as a curve data loader fills it, and read
// back as a chart reads it: 10 points (nodes and stress points of the two
// tetrahedra) x 1,000 steps x 20 contour types.
// Goal of BM_CurvesDataFill: at most 0.05 s per fill and read-back, at most 80
//    bytes_per_element (the heap the filled store holds, per value).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/curves/CurvesData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace curves_data_bench {

constexpr int PointCount = 10;
constexpr int StepCount = 1000;
constexpr int TypeCount = 20;

struct TFixture {
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  std::vector<TNodeStressPoint> Points;
  std::vector<TContourType> Types;

  TFixture() {
    test::BuildTwoTetrahedraModel(*Model);
    for (int i = 0; i < PointCount / 2; ++i) {
      Points.emplace_back(TPointVariant(Model->Nodes()[static_cast<std::size_t>(i)]));
      Points.emplace_back(TPointVariant(Model->StressPoints().Get(i + 1)));
    }
    // Displacements, velocities and accelerations from ctX on: some of them
    // mark presence only when not zero.
    for (int t = 0; t < TypeCount; ++t) Types.push_back(static_cast<TContourType>(t + 1));
  }

  void Fill(TCurvesData& AStore) const {
    for (int step = 0; step < StepCount; ++step)
      for (const TNodeStressPoint& point : Points)
        for (const TContourType type : Types) AStore.SetResultData(point, step, type, 0, step * 0.5);
  }
  double ReadBack(const TCurvesData& AStore) const {
    double sum = 0.0;
    for (int step = 0; step < StepCount; ++step)
      for (const TNodeStressPoint& point : Points)
        for (const TContourType type : Types) sum += AStore.GetResultData(point, step, type, 0);
    return sum;
  }
};

void BM_CurvesDataFill(benchmark::State& AState) {
  const TFixture fixture;
  constexpr double values = static_cast<double>(PointCount) * StepCount * TypeCount;
  double bytes = 0.0;
  {
    test::counting_allocator::StartCounting();
    auto measured = std::make_unique<TCurvesData>();
    fixture.Fill(*measured);
    test::counting_allocator::StopCounting();
    bytes = static_cast<double>(test::counting_allocator::RetainedBytes());
    if (measured->ValueCount() != static_cast<std::size_t>(values)) AState.SkipWithError("values lost");
  }
  const double expected = PointCount * TypeCount * 0.5 * (StepCount - 1) * StepCount / 2.0;
  for (auto _ : AState) {
    TCurvesData store;
    fixture.Fill(store);
    const double sum = fixture.ReadBack(store);
    if (sum != expected) AState.SkipWithError("values read back differ");
    benchmark::DoNotOptimize(sum);
  }
  AState.counters["bytes_per_element"] = bytes / values;
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(values));
}
BENCHMARK(BM_CurvesDataFill)->Unit(benchmark::kMillisecond);

}  // namespace curves_data_bench
}  // namespace qvx
