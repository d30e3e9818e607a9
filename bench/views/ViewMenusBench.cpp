// The view windows' menus without widgets: what one activation pays for
// fitting the menu bar (with the report catalogue's result entries) to the
// project, the call type, the result and the data model.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "features/reports/ReportCatalogue.h"
#include "tests/support/FakeMenu.h"
#include "ui/views/ViewMenus.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {
namespace view_menus_bench {

// A view's menus as the design has them, with the catalogue's entries in them.
struct MenusOfAView {
  test::TFakeMenu Main;
  test::TFakeMenu Popup;
  std::int32_t Entries = 0;

  MenusOfAView() {
    test::TFakeMenu* menu = nullptr;
    for (const TViewMenuDesignItem& item : ViewMainMenuDesign()) {
      test::TFakeMenu& entry = item.Level == 0 ? Main.AddOwn(std::string(item.Caption))
                                               : menu->AddOwn(std::string(item.Caption), item.Fixed ? 1000 : 0);
      if (item.Level == 0) menu = &entry;
    }
    for (const TViewMenuDesignItem& item : ViewPopupMenuDesign()) Popup.AddOwn(std::string(item.Caption));
    ReportInfoManager().UpdateMainMenu(Main, [](const TReportInformation*, std::int32_t) {});
    Main.Walk([this](const test::TFakeMenu&) { ++Entries; });
  }
};

// Goal of BM_AdjustViewMenus: one activation's four adaptations over the 602-item catalogue under 20 ms.
void BM_AdjustViewMenus(benchmark::State& AState) {
  if (!GetReportInfoManager()) InitializeReportCatalogue();
  MenusOfAView menus;
  TViewMenus rules(menus.Main, menus.Popup);
  TMenuVisibiltyData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.StructureTypeSet = {TStructureType::fsNone, TStructureType::fsSoil};
  for (std::size_t i = 0; i < EnumCount<TReportOutputType>(); ++i)
    data.OutputTypes.Include(static_cast<TReportOutputType>(i));
  // The model view's own step: the catalogue's visibilities and its hiding.
  rules.OnAdjustToCurrentView = [&] {
    ReportInfoManager().SetMainMenuVisibilities(menus.Main, data);
    rules.Hide({"F&orces", "Interface &stresses", "Discontinuity &stresses"});
  };
  TViewMenuContext context;
  for (auto _ : AState) {
    rules.AdjustMenuForProjectType(context);
    rules.AdjustMenuForCallType(context);
    rules.UpdateResultMenus(context);
    rules.AdjustModelMenus(context);
    benchmark::DoNotOptimize(rules.MainFormButtons(context));
  }
  AState.counters["menu_entries"] = menus.Entries;
}
BENCHMARK(BM_AdjustViewMenus)->Unit(benchmark::kMillisecond);

}  // namespace view_menus_bench
}  // namespace qvx
