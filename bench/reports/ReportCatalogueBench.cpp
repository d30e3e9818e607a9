// The program's report catalogue: building it, as the program does twice at
// start (before and after the language is chosen), and a window's report menus.
//
// BM_BuildReportCatalogue: the whole catalogue (125 categories, 602 items)
// built from its rows and installed per iteration.
// BM_ReportMenus: the report menus built into a main menu and one visibility
// pass over them, as a model view does when it opens.
#include <benchmark/benchmark.h>

#include "features/reports/ReportCatalogue.h"
#include "tests/support/FakeMenu.h"

namespace {

using namespace qvx;

// The unit start once per program: the visualization core below the catalogue.
struct TCatalogueUnits {
  TCatalogueUnits() { initializeReportCatalogue(); }
  ~TCatalogueUnits() { finalizeReportCatalogue(); }
};

void StartUnits() { static TCatalogueUnits units; }

void BM_BuildReportCatalogue(benchmark::State& AState) {
  StartUnits();
  for (auto _ : AState) {
    InitializeReportCatalogue();
    benchmark::DoNotOptimize(GlobalReportInfoManager());
  }
  AState.SetItemsProcessed(AState.iterations() * GlobalReportInfoManager()->Count());
}
// Goal of BM_BuildReportCatalogue: no goal.
BENCHMARK(BM_BuildReportCatalogue)->Unit(benchmark::kMicrosecond);

void BM_ReportMenus(benchmark::State& AState) {
  StartUnits();
  const TVistarReportInfoManager& catalogue = *GlobalReportInfoManager();
  TMenuVisibiltyData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.StructureTypeSet = TStructureTypeSet::All();
  data.OutputTypes = TOutputTypeSet::All();
  data.SoilModelTypes = TSoilModelTypeSet::All();
  for (auto _ : AState) {
    test::TFakeMenu menu;
    menu.AddOwn("&File");
    menu.AddOwn("&Window", kFixedMenuEntryHelpContext);
    catalogue.UpdateMainMenu(menu, nullptr);
    catalogue.SetMainMenuVisibilities(menu, data);
    benchmark::DoNotOptimize(menu.Count());
  }
}
// Goal of BM_ReportMenus: no goal.
BENCHMARK(BM_ReportMenus)->Unit(benchmark::kMicrosecond);

}  // namespace
