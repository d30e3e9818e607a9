// Smoothing soil results to the nodes at full scale: the data model of 10^6
// 10-node tetrahedra in ten clusters of ten materials (so that the layers'
// boundaries hold multi-material nodes), with effective stresses at every
// stress point.
// - BM_SmoothStresses: the node smoothing information built afresh (counter
//   info_ms), then the stresses extrapolated to every element's nodes and
//   averaged at the nodes (stress_ms); counter bytes_per_element: what the
//   stress buffer and the smoothing information hold per element. Argument 1
//   runs it on one thread (TASKS_FORCE_SINGLE_THREAD), for the speed-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/datamodel/MeshBuildBench.h"
#include "core/HiddenSettings.h"
#include "model/GenInfo.h"
#include "model/datamodel/ResultData.h"

namespace smoothing_bench {

using namespace qvx;
using namespace qvx::test;

constexpr std::int32_t ClusterCount = 10;
constexpr std::int32_t StressGroup = 6;

struct TStressModel {
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  std::size_t BufferBytes = 0;
  explicit TStressModel(TBoxSize ASize) {
    BuildBoxModel(*Model, ASize, ClusterCount);
    Model->GenInfo()->SetNrSoilElements(Model->SoilElementList().Count());
    TResultData& data = *Model->ResultData();
    TResultGroupSet groups;
    groups.Include(static_cast<TResultGroup>(StressGroup));
    counting_allocator::StartCounting();
    data.SetLoadedResultGroups(groups);
    for (const TSoilElem* e : Model->SoilElementList())
      for (std::int32_t k = 0; k < 4; ++k) {
        const TQvxPointRec p = e->GetStressPoint(k)->Coord();
        data.StressData().SetStress(e->StressPointNumber(k), -10 * p.Z, -10 * p.Z, -20 * p.Z, p.X, p.Y, 0.0);
      }
    Smooth();
    counting_allocator::StopCounting();
    BufferBytes = static_cast<std::size_t>(counting_allocator::RetainedBytes());
  }
  // The smoothing information, then the stresses; the seconds each took.
  void Smooth(double* AInfoSeconds = nullptr, double* AStressSeconds = nullptr) {
    using clock = std::chrono::steady_clock;
    TResultData& data = *Model->ResultData();
    const auto start = clock::now();
    data.NodeSmoothInformation().Clear();
    data.NodeSmoothInformation().Build(Model->Nodes(), Model->SoilElementList(), ClusterCount, &Model->StructureList(),
                                       &Model->SoilStructureLink());
    const auto built = clock::now();
    data.ExtrapolateData(data.LoadedResultGroups(), Model->Nodes(), Model->SoilElementList(), &Model->StructureList(),
                         &Model->SoilStructureLink());
    if (AInfoSeconds) *AInfoSeconds = std::chrono::duration<double>(built - start).count();
    if (AStressSeconds) *AStressSeconds = std::chrono::duration<double>(clock::now() - built).count();
  }
};

// Argument 1: everything on the calling thread (TASKS_FORCE_SINGLE_THREAD).
void BM_SmoothStresses(benchmark::State& state) {
  static TStressModel model({50, 50, 67});
  const bool single = state.range(0) == 1;
  GetRuntimeSettings().AddOrSetValue("tasks_force_single_thread", single);
  double info = 0, stress = 0;
  for (auto _ : state) model.Smooth(&info, &stress);
  GetRuntimeSettings().Remove("tasks_force_single_thread");
  const auto elements = static_cast<double>(model.Model->SoilElementList().Count());
  // The last iteration's parts, in milliseconds.
  state.counters["info_ms"] = info * 1000;
  state.counters["stress_ms"] = stress * 1000;
  state.counters["elements"] = elements;
  state.counters["bytes_per_element"] = static_cast<double>(model.BufferBytes) / elements;
}
BENCHMARK(BM_SmoothStresses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace smoothing_bench
