// The model-information tables of the calculation and of structures at scale:
//   BM_ActiveStructuresTable  10^4 plates over 50 phases, each phase enabling every other plate;
//   BM_StepResultsAll         1000 calculated steps (20 phases of 50 steps) in the seven tables of every step.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/tables/TableDataActiveStructures.h"
#include "features/tables/TableDataStepInfo.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/FakeVisualizationProject.h"

namespace qvx {
namespace model_info_bench {

// A phase list of APhases phases of ASteps steps each, all calculated, and its phase results.
struct TPhaseSet {
  TPhaseSet(int APhases, int ASteps) {
    for (int p = 0; p < APhases; ++p) {
      auto* phase = new TPhaseData();
      phase->SetPhaseNr(p);
      phase->Parameters().StartPhaseNr = p - 1;
      phase->ParameterStrings().Desc = "Phase [P" + std::to_string(p) + "]";
      phase->SetFirstStepNr(p * ASteps + 1);
      phase->SetLastStepNr((p + 1) * ASteps);
      phase->SetHasResults(true);
      List.Add(phase);
    }
    Results = std::make_unique<TPhaseResults>(&List, nullptr, true);
  }
  TPhaseDataList List;
  std::unique_ptr<TPhaseResults> Results;
};

void BM_ActiveStructuresTable(benchmark::State& AState) {
  const int count = static_cast<int>(AState.range(0));
  TPhaseSet phases(50, 1);
  test::FakeVisualizationProject project;
  TDataModel& model = *project.GetDataModel();
  for (int i = 1; i <= count; ++i) model.StructureList().Add(new TStructurePlate(i));
  model.FillStructureTypeList();
  const TQvxIntegerList& list = phases.Results->Phases();
  for (int k = 0; k < list.Count(); ++k) {
    TQvxIntegerList& enabled =
        static_cast<TPhaseResult*>(list.Objects(k))->GetEnabledStructures(TStructureType::fsPlate);
    for (int i = 1 + k % 2; i <= count; i += 2) enabled.Add(i);
  }
  project.SetPhaseList(&phases.List);
  project.SetPhaseResults(phases.Results.get());
  RegisterClusterColumnNames();
  int rows = 0;
  for (auto _ : AState) {
    auto data = TTabelDataModel::Create<TTableDataActiveStructures>(&project);
    rows = 0;
    for (int t = 0; t < data->NrTabels(); ++t) rows += data->RowList(t).Count();
    benchmark::DoNotOptimize(rows);
  }
  AState.counters["rows"] = rows;
}
// Goal of BM_ActiveStructuresTable: under 0.05 s for 10^4 structures over 50 phases.
BENCHMARK(BM_ActiveStructuresTable)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StepResultsAll(benchmark::State& AState) {
  const int steps = static_cast<int>(AState.range(0));
  TPhaseSet phases(20, steps / 20);
  test::FakeVisualizationProject project;
  project.SetPhaseList(&phases.List);
  project.SetPhaseResults(phases.Results.get());
  RegisterStepResultColumnNames();
  int rows = 0;
  for (auto _ : AState) {
    auto data = TTabelDataModel::Create<TTableDataStepResultsAll>(&project);
    rows = 0;
    for (int t = 0; t < data->NrTabels(); ++t) rows += data->RowList(t).Count();
    benchmark::DoNotOptimize(rows);
  }
  AState.counters["rows"] = rows;
}
// Goal of BM_StepResultsAll: under 0.05 s for 1000 calculated steps in the seven tables.
BENCHMARK(BM_StepResultsAll)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace model_info_bench
}  // namespace qvx
