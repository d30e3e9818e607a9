// Where a deformed, exploded view draws its soil: the drawn position of every
// corner of every element of the box model, with the soil-node cache on (a
// material-point model), as a scene builder's pass asks for them.
// - BM_DeformedNodePositions/<nx>/<ny>/<nz>: one pass (caching switched on,
//   every corner asked, caching switched off); counter bytes_per_element: the
//   heap the cache holds at the end of the pass, per element.
// The smoke size runs always; the full-scale box (50 × 50 × 67 cells, 10^6
// tetrahedra) only when QVX_BENCH_FULL is set, since building it takes seconds
// and gigabytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/support/BenchSizes.h"
#include "core/HiddenSettings.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/DeformationHelper.h"
#include "visualization/core/DisplayManagers.h"

namespace qvx {
namespace deformation_bench {

namespace counting = test::counting_allocator;

constexpr std::int32_t kClusterCount = 4;
constexpr std::int32_t kCornerCount = 4;

// The box model with every node displaced, in a deformed view exploded by 2.
class TDeformedBox final : public IDeformationSource {
public:
  explicit TDeformedBox(test::TBoxSize ASize) {
    SetHiddenSetting("MPM_MODE", true);
    FModel = test::CreateDataModel();
    test::BuildBoxModel(*FModel, ASize, kClusterCount);
    for (TCluster* cluster : FModel->Clusters()) cluster->CalculateCenterPoint();
    FResults.Last().SoilNodeVector = [](TContourType, const TSoilElem*, const TNode& ANode) {
      return 0.01 * ANode.Coord();
    };
    TDisplayManProjectData data;
    data.ProjectType = TProjectType::ptQuelto3DComplete;
    data.CallType = TCallType::cltCalculationResults;
    data.MeshDiagonal = 100;
    data.PresentationLengthUnitCoefficient = 1;
    FDisplay = TDisplayManager::Create<TDisplayManagerModel>(&FCatalogue->DeformedMesh(), nullptr, data);
    FDisplay->AllowScaledDeformedMesh(true);
    FDisplay->SetExplodeFactor(2);
  }
  TDisplayManager& GetDisplayManager() const override { return *FDisplay; }
  TDataModel& GetDataModel() const override { return *FModel; }

private:
  test::ScopedRegistry FRegistry;
  test::ScopedReportCatalogue FCatalogue;
  test::ScopedFakeResultData FResults;
  std::unique_ptr<TDataModel> FModel;
  std::unique_ptr<TDisplayManagerModel> FDisplay;
};

void BM_DeformedNodePositions(benchmark::State& state) {
  const test::TBoxSize size{static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)),
                            static_cast<std::int32_t>(state.range(2))};
  TDeformedBox box(size);
  const TSoilElemList& elements = box.GetDataModel().SoilElementList();
  TDeformationHelper helper(box);
  std::int64_t cacheBytes = 0;
  for (auto _ : state) {
    helper.EnableSoilElemPositionCaching();
    if (!helper.IsCachingEnabled()) {
      state.SkipWithError("the soil-node cache is off");
      break;
    }
    counting::StartCounting();
    double sum = 0;
    for (std::int32_t e = 0; e < elements.Count(); ++e) {
      TSoilElem* element = elements[e];
      for (std::int32_t c = 0; c < kCornerCount; ++c)
        sum += helper.GetSoilNodePosition(element, element->Node(c), false).X;
    }
    counting::StopCounting();
    cacheBytes = counting::RetainedBytes();
    benchmark::DoNotOptimize(sum);
    helper.DisableSoilElemPositionCaching();
  }
  SetHiddenSetting("MPM_MODE", false);
  ResetHiddenSetting("MPM_MODE");
  const auto count = static_cast<double>(elements.Count());
  state.counters["elements"] = count;
  state.counters["bytes_per_element"] = static_cast<double>(cacheBytes) / count;
  state.SetItemsProcessed(state.iterations() * elements.Count() * kCornerCount);
}
// Goal of BM_DeformedNodePositions: every element corner of the 10^6-tetrahedron box under 0.15 s on one thread, the
//     cache at most 40 bytes_per_element.
BENCHMARK(BM_DeformedNodePositions)->Args({4, 4, 4})->Unit(benchmark::kMillisecond);

// The full-scale box, for full runs only.
const bool kFullRegistered = [] {
  if (!qvx::bench::FullSizeRequested()) return false;
  benchmark::RegisterBenchmark("BM_DeformedNodePositions", BM_DeformedNodePositions)
      ->Args({50, 50, 67})
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace deformation_bench
}  // namespace qvx
