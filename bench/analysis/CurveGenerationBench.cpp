// Curves generated from curve data in memory: 100 curves of one node's
// displacement over 1000 steps of ten phases, each phase continuing from the
// one before and every other one resetting displacements (a reset point at each
// of those joins).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "features/curves/DataForCurves.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "features/curves/Graph.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace curve_generation_bench {

constexpr std::int32_t Phases = 10;

// Goal of BM_GenerateCurves: under 0.05 s for 100 curves of 1000 steps with phase joins.
void BM_GenerateCurves(benchmark::State& AState) {
  initializeDataModel();
  InitializeGlobalDataModelTexts();
  RegisterCurveDefinitions();
  const auto stepCount = static_cast<std::int32_t>(AState.range(0));
  const auto curveCount = static_cast<std::int32_t>(AState.range(1));
  std::unique_ptr<TDataModel> model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  const TNodeStressPoint node(TPointVariant(model->Nodes().Get(1)));
  const std::int32_t perPhase = stepCount / Phases;
  std::vector<test::TPhaseSpec> phases;
  std::vector<TStepData> steps;
  for (std::int32_t p = 0; p < Phases; ++p) {
    phases.push_back({p, p - 1, p * perPhase, (p + 1) * perPhase - 1, false, p % 2 == 1, "[Phase]"});
    for (std::int32_t s = p * perPhase; s < (p + 1) * perPhase; ++s)
      steps.push_back(test::StepRecord(p, s, s - 1, false, p % 2 == 1));
  }
  test::TListedDataForCurves data(*model, phases, steps);
  data.DoAfterStepDataLoaded();
  for (const TStepData& step : data.GetSteps())
    data.GetCurvesData().SetResultData(node, step.GlobalStepNr, TContourType::ctUx, 0, 1e-3 * step.GlobalStepNr);
  TGraph graph(model.get(), TProjectType::ptQuelto3DComplete);
  for (std::int32_t c = 0; c < curveCount; ++c) {
    TCurve& curve = graph.AddCurve();
    curve.PointX().SetContourType(TContourType::ctNone);
    curve.PointX().SetProjectDataType(1);
    curve.PointY().SetNSP(&node);
    curve.PointY().SetContourType(TContourType::ctUx);
  }
  std::size_t points = 0;
  for (auto _ : AState) {
    points = 0;
    for (const std::unique_ptr<TCurve>& curve : graph.Curves) {
      data.Generate(graph, *curve);
      points += curve->Points.size();
    }
    benchmark::DoNotOptimize(points);
  }
  AState.counters["points_per_curve"] = static_cast<double>(points) / curveCount;
}
BENCHMARK(BM_GenerateCurves)
    ->Args({bench::SmokeOr<std::int64_t>(100, 1000), bench::SmokeOr<std::int64_t>(10, 100)})
    ->Unit(benchmark::kMillisecond);

}  // namespace curve_generation_bench
}  // namespace qvx
