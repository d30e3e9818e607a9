// The model-information tables of the calculation and of structures at scale:
//   BM_ActiveStructuresTable  10^4 plates over 50 phases, each phase enabling every other plate;
//   BM_StepResultsAll         1000 calculated steps (20 phases of 50 steps) in the seven tables of every step.
//   BM_FillModelMenus         the model menus of a 3D view (the two tetrahedra) with their closing update.
//   BM_LoadTables             10^5 load nodes in the three load tables: a third each in point loads, 3-node
//                             line loads (a chain each) and 6-node surface loads.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/tables/TableDataActiveStructures.h"
#include "features/tables/ProjectTables.h"
#include "features/tables/TableDataLoadDisplacements.h"
#include "features/tables/TableDataStepInfo.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ProjectTablesFixtures.h"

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

void BM_LoadTables(benchmark::State& AState) {
  const int nodes = static_cast<int>(AState.range(0));
  test::FakeVisualizationProject project(test::FakeVisualizationProject::ModelKind::TriangleStrip);
  TDataModel& model = *project.GetDataModel();
  TNodeList& list = model.Nodes();
  // A structure of ACount new nodes along x at height AY.
  const auto place = [&](TStructure* AStructure, int ACount, double AY, int AChain) {
    AStructure->SetChainNo(AChain);
    AStructure->SetNrNodes(ACount);
    for (int i = 0; i < ACount; ++i) AStructure->Nodes().SetItem(i, list.Add(list.Count() * 0.01, AY, 0));
    AStructure->CreateForces();
    for (int i = 0; i < ACount; ++i)
      AStructure->Forces().Items(i)->SetResultVector(TStructureForcesResultTypeVector::rtvLoad, {0, -1.0 * i, 0});
    model.StructureList().Add(AStructure);
  };
  const int third = nodes / 3;
  for (int i = 0; i < third; ++i) place(new TStructurePointLoad(i + 1), 1, 5, 0);
  for (int i = 0; i < third / 3; ++i) place(new TStructureLineLoad(i + 1, 3), 3, 6, i + 1);
  for (int i = 0; i < third / 6; ++i) place(new TStructureDistLoad6(i + 1), 6, 7, i + 1);
  model.FillStructureTypeList();
  RegisterLoadInfoColumnNames();
  int rows = 0;
  for (auto _ : AState) {
    auto data = TTabelDataModel::Create<TTableDataLoads>(&project);
    rows = 0;
    for (int t = 0; t < data->NrTabels(); ++t) rows += data->RowList(t).Count();
    benchmark::DoNotOptimize(rows);
  }
  AState.counters["rows"] = rows;
}
// Goal of BM_LoadTables: under 0.2 s for 10^5 load nodes in the three load tables.
BENCHMARK(BM_LoadTables)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FillModelMenus(benchmark::State& AState) {
  test::FakeVisualizationProject project;
  test::TRecordingTablesForms forms;
  int items = 0;
  for (auto _ : AState) {
    TProjectTables tables(forms, &project);
    test::TMemoryTablesMenu menu;
    tables.FillModelMenus(menu);
    items = menu.Root.Count();
    benchmark::DoNotOptimize(items);
  }
  AState.counters["items"] = items;
}
// Goal of BM_FillModelMenus: under 5 ms for a 3D view's model menus.
BENCHMARK(BM_FillModelMenus)->Unit(benchmark::kMillisecond);

}  // namespace model_info_bench
}  // namespace qvx
