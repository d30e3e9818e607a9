// The processing after loading of a calculation result (call type 5) on the
// data model of 10^6 10-node tetrahedra (the box of 50 × 50 × 67 cells in ten
// clusters): ProcessAfterMeshLoaded, then, with the step's total
// displacements at the nodes (a linear field) and effective stresses at the
// stress points read, ProcessAfterResultsLoaded (side linker, interpolation,
// total strains, node smoothing information, extrapolation and smoothing of
// strains and stresses, structure steps).
// - BM_ProcessAfterLoading: the two entry points on a freshly loaded model,
//   timed; building the model and reading the step's values are not. Argument 1 runs everything on the calling
//   thread (TASKS_FORCE_SINGLE_THREAD). Counters: mesh_ms and results_ms, the
//   two entry points of the last iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/datamodel/MeshBuildBench.h"
#include "core/HiddenSettings.h"
#include "model/GenInfo.h"
#include "model/datamodel/ResultData.h"

namespace process_after_loading_bench {

using namespace qvx;
using namespace qvx::test;

constexpr std::int32_t ClusterCount = 10;

std::unique_ptr<TDataModel> CreateStepModel() {
  auto model = CreateDataModel();
  model->SetCallType(TCallType::cltCalculationResults);
  BuildBoxModel(*model, BenchBox, ClusterCount);
  model->GenInfo()->SetNrSoilElements(model->SoilElementList().Count());
  model->GenInfo()->SetNrNodes(model->Nodes().Count());
  return model;
}

// The step's values as a result loader reads them: total displacements (group
// 1) at the nodes, effective stresses (group 6) at the stress points, and the
// total strains (group 3) to be computed.
void ReadStep(TDataModel& AModel) {
  TResultData& data = *AModel.ResultData();
  data.NodeSmoothInformation().Clear();
  AModel.SetLoadedResultGroups(ResultGroupSetOf({1, 3, 6}));
  TBufNodeVectorData& u = data.GetVectorContourBuffer(TContourType::ctUtot);
  for (const TNode node : AModel.Nodes()) {
    const TQvxPointRec p = node.Coord();
    u.SetVector(node.ID(), 1e-3 * p.X, -2e-3 * p.Z, 5e-4 * p.Y);
  }
  for (const TSoilElem* e : AModel.SoilElementList())
    for (std::int32_t k = 0; k < 4; ++k) {
      const TQvxPointRec p = e->GetStressPoint(k)->Coord();
      data.StressData().SetStress(e->StressPointNumber(k), -10 * p.Z, -10 * p.Z, -20 * p.Z, p.X, p.Y, 0.0);
    }
}

double Seconds(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

void BM_ProcessAfterLoading(benchmark::State& state) {
  GetRuntimeSettings().AddOrSetValue("tasks_force_single_thread", state.range(0) == 1);
  double meshSeconds = 0;
  double resultsSeconds = 0;
  std::unique_ptr<TDataModel> model;
  for (auto _ : state) {
    // A model as the loader leaves it, its result buffers not yet allocated.
    state.PauseTiming();
    model.reset();
    model = CreateStepModel();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    model->ProcessAfterMeshLoaded(false);
    meshSeconds = Seconds(start);
    state.PauseTiming();
    ReadStep(*model);
    state.ResumeTiming();
    start = std::chrono::steady_clock::now();
    model->ProcessAfterResultsLoaded();
    resultsSeconds = Seconds(start);
  }
  GetRuntimeSettings().Remove("tasks_force_single_thread");
  state.counters["elements"] = static_cast<double>(model->SoilElementList().Count());
  state.counters["mesh_ms"] = meshSeconds * 1000;
  state.counters["results_ms"] = resultsSeconds * 1000;
}
// Goal of BM_ProcessAfterLoading: no goal.
BENCHMARK(BM_ProcessAfterLoading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace process_after_loading_bench
