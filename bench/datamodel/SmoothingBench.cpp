// One step of results on the data model of 10^6 10-node tetrahedra (the box
// of 50 × 50 × 67 cells in ten clusters of ten materials, so that the layers'
// boundaries hold multi-material nodes): total displacements at the nodes
// (a linear field) and effective stresses at the stress points.
// - BM_SmoothAndStrains: the displacements interpolated to the stress points,
//   the total strains computed there, the node smoothing information built,
//   and the strains and the stresses extrapolated and smoothed to the nodes.
//   Argument 1 runs everything on the calling thread (TASKS_FORCE_SINGLE_THREAD),
//   for the speed-up of the threaded loops. Counters: bytes_per_element, the
//   data model with the step's total displacements at nodes and stress points;
//   with_stresses_bytes_per_element, the same with the stresses extrapolated
//   and smoothed too; strain_bytes_per_element, what the total strains add;
//   info_ms, the part of the time the smoothing information took.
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

struct TStepModel {
  std::unique_ptr<TDataModel> Model;
  double Elements = 0;
  std::int64_t DisplacementBytes = 0;
  std::int64_t StressBytes = 0;
  std::int64_t StrainBytes = 0;

  explicit TStepModel(TBoxSize ASize) {
    counting_allocator::StartCounting();
    Model = CreateDataModel();
    BuildBoxModel(*Model, ASize, ClusterCount);
    Model->GenInfo()->SetNrSoilElements(Model->SoilElementList().Count());
    Model->GenInfo()->SetNrNodes(Model->Nodes().Count());
    TResultData& data = *Model->ResultData();
    data.SetLoadedResultGroups(ResultGroupSetOf({1}));
    TBufNodeVectorData& u = data.GetVectorContourBuffer(TContourType::ctUtot);
    for (const TNode node : Model->Nodes()) {
      const TQvxPointRec p = node.Coord();
      u.SetVector(node.ID(), 1e-3 * p.X, -2e-3 * p.Z, 5e-4 * p.Y);
    }
    u.InterpolateStressPoints(Model->SoilElementList());
    counting_allocator::StopCounting();
    DisplacementBytes = counting_allocator::RetainedBytes();

    counting_allocator::StartCounting();
    data.SetLoadedResultGroups(ResultGroupSetOf({1, 6}));
    for (const TSoilElem* e : Model->SoilElementList())
      for (std::int32_t k = 0; k < 4; ++k) {
        const TQvxPointRec p = e->GetStressPoint(k)->Coord();
        data.StressData().SetStress(e->StressPointNumber(k), -10 * p.Z, -10 * p.Z, -20 * p.Z, p.X, p.Y, 0.0);
      }
    Extrapolate(ResultGroupSetOf({6}));
    counting_allocator::StopCounting();
    StressBytes = counting_allocator::RetainedBytes();

    counting_allocator::StartCounting();
    data.SetLoadedResultGroups(ResultGroupSetOf({1, 3, 6}));
    data.InterpolateData(ResultGroupSetOf({1, 3}), Model->Nodes(), Model->SoilElementList());
    Extrapolate(ResultGroupSetOf({3}));
    counting_allocator::StopCounting();
    StrainBytes = counting_allocator::RetainedBytes();
    Elements = static_cast<double>(Model->SoilElementList().Count());
  }
  void Extrapolate(TResultGroupSet AGroups) {
    Model->ResultData()->ExtrapolateData(AGroups, Model->Nodes(), Model->SoilElementList(), &Model->StructureList(),
                                         &Model->SoilStructureLink());
  }
  // A step as the data model processes it; the seconds the smoothing information took.
  double Process() {
    TResultData& data = *Model->ResultData();
    data.InterpolateData(ResultGroupSetOf({1, 3}), Model->Nodes(), Model->SoilElementList());
    const auto start = std::chrono::steady_clock::now();
    data.NodeSmoothInformation().Clear();
    data.NodeSmoothInformation().Build(Model->Nodes(), Model->SoilElementList(), ClusterCount, &Model->StructureList(),
                                       &Model->SoilStructureLink());
    const double info = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Extrapolate(ResultGroupSetOf({3, 6}));
    return info;
  }
};

void BM_SmoothAndStrains(benchmark::State& state) {
  static TStepModel model(BenchBox);
  GetRuntimeSettings().AddOrSetValue("tasks_force_single_thread", state.range(0) == 1);
  double info = 0;
  for (auto _ : state) info = model.Process();
  GetRuntimeSettings().Remove("tasks_force_single_thread");
  state.counters["elements"] = model.Elements;
  state.counters["bytes_per_element"] = static_cast<double>(model.DisplacementBytes) / model.Elements;
  state.counters["with_stresses_bytes_per_element"] =
      static_cast<double>(model.DisplacementBytes + model.StressBytes) / model.Elements;
  state.counters["strain_bytes_per_element"] = static_cast<double>(model.StrainBytes) / model.Elements;
  state.counters["info_ms"] = info * 1000;
}
// Goal of BM_SmoothAndStrains: no goal.
BENCHMARK(BM_SmoothAndStrains)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace smoothing_bench
