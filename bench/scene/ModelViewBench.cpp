// The model view's data and its plot's picture, one thread:
// - BM_EncodePng: the 1800 x 1250 picture of the two tetrahedra's view of |u|
//   (the page composed around the plot a stand-in renderer paints) encoded as
//   PNG (8-bit RGB, zlib level 7) into memory;
// - BM_FilterByNodeValues/<full>: the |u| node-value filter over every element
//   of the box with its linear displacement field, hiding the half it rejects
//   (the states are reset, untimed, before each run);
// - BM_GetVisibleSoilElements/<full>: the visible, active soil elements of the box;
// - BM_DeleteSoilElementExceptNode/<full>: only the elements around a corner node stay.
// The smoke box is 4 x 4 x 4 cells; the full-scale box (50 x 50 x 67 cells,
// 10^6 tetrahedra) runs only when QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "bench/support/BenchSizes.h"
#include "runtime/Streams.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/QtOffscreenApplication.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/ViewFilters.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/scene/SceneInit.h"

namespace qvx {
namespace model_view_bench {

constexpr test::TBoxSize kSmokeBox{4, 4, 4};
constexpr test::TBoxSize kFullBox{50, 50, 67};

// The scene target and Qt's painter (offscreen without a display), once.
void Start() {
  static int argc = 1;
  static char name[] = "bench_scene";
  static char* argv[] = {name, nullptr};
  static test::QtOffscreenApplication application(argc, argv);
  static const bool started = [] {
    initializeScene();
    initializeVisCoreQt();
    return true;
  }();
  (void)started;
}

// A model view of |u| shaded over the box, made once per size.
struct TBoxView {
  explicit TBoxView(test::TBoxSize ASize)
      : Size(ASize), Setting(test::BoxModel(ASize, 1), TProjectType::ptQuelto3DComplete, 3) {
    View = Setting.MakeView(&Setting.Catalogue()->TotalDisplacements());
    View->DisplayManager()->SetPlotType(TPlotType::ptShadings);
    double largest = 0;
    for (const TNode node : Setting.Model().Nodes())
      largest = std::max(largest, Setting.Results().SoilNodeValue(TContourType::ctUtot, nullptr, node));
    MiddleValue = 0.5 * largest;
  }
  test::TBoxSize Size;
  double MiddleValue = 0;
  test::ModelViewSetting Setting;
  std::unique_ptr<TVisualizationDataModel> View;
};

std::map<bool, std::unique_ptr<TBoxView>>& Views() {
  static std::map<bool, std::unique_ptr<TBoxView>> views;
  return views;
}
// The views go at exit before the registries their setting made.
void ReleaseViews() { Views().clear(); }

TBoxView& BoxView(const benchmark::State& AState) {
  const bool full = AState.range(0) != 0;
  std::unique_ptr<TBoxView>& view = Views()[full];
  if (!view) {
    view = std::make_unique<TBoxView>(full ? kFullBox : kSmokeBox);
    std::atexit(ReleaseViews);
  }
  return *view;
}

void BM_EncodePng(benchmark::State& state) {
  Start();
  test::ModelViewSetting setting;
  auto view = setting.MakeView(&setting.Catalogue()->TotalDisplacements());
  TPrintRecord record;
  record.PrintTitle = true;
  record.PrintLegend = true;
  record.PrintRulers = true;
  record.FontScaling = 157;
  const std::unique_ptr<TPlotPicture> picture = view->PlotToGraphic(record, 1800, 1250);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    picture->SaveToPngStream(stream);
    bytes = stream.Size();
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
// Goal of BM_EncodePng: under 0.06 s.
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

void BM_FilterByNodeValues(benchmark::State& state) {
  Start();
  test::ScopedLoopThreads threads(1);
  TBoxView& box = BoxView(state);
  TVisualizationDataModel& view = *box.View;
  const std::unique_ptr<TFilterList> filters = view.GetFilters();
  TFilter& byNodeValues = *(*filters)[1];
  auto& filter = dynamic_cast<TValueFilter&>(byNodeValues.FilterObject());
  // |u| grows through the box: part of the elements lie wholly above its middle value.
  filter.SetCompareType(TFilterCompareType::fctLarger);
  filter.SetTestValue(box.MiddleValue);
  for (auto _ : state) {
    state.PauseTiming();
    view.CompleteSoilSelection(true);
    state.ResumeTiming();
    byNodeValues.Apply();
  }
  const std::unique_ptr<TSoilElemList> visible = view.GetVisibleSoilElements(true);
  state.counters["elements"] = static_cast<double>(box.Size.ElementCount());
  state.counters["hidden"] = static_cast<double>(box.Size.ElementCount() - (visible ? visible->Count() : 0));
}
// Goal of BM_FilterByNodeValues: under 1 s on one thread.
BENCHMARK(BM_FilterByNodeValues)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_GetVisibleSoilElements(benchmark::State& state) {
  Start();
  test::ScopedLoopThreads threads(1);
  TBoxView& box = BoxView(state);
  box.View->CompleteSoilSelection(true);
  std::int32_t count = 0;
  for (auto _ : state) {
    const std::unique_ptr<TSoilElemList> visible = box.View->GetVisibleSoilElements(false);
    count = visible ? visible->Count() : 0;
  }
  state.counters["visible"] = count;
}
// Goal of BM_GetVisibleSoilElements: under 0.05 s.
BENCHMARK(BM_GetVisibleSoilElements)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DeleteSoilElementExceptNode(benchmark::State& state) {
  Start();
  test::ScopedLoopThreads threads(1);
  TBoxView& box = BoxView(state);
  // A corner node in the middle of the box.
  const TSoilElem& middle =
      *box.View->DataModel()->SoilElementList()[static_cast<std::int32_t>(box.Size.ElementCount() / 2)];
  const std::int32_t node = middle.Node(0).ID();
  for (auto _ : state) {
    state.PauseTiming();
    box.View->CompleteSoilSelection(true);
    state.ResumeTiming();
    box.View->DeleteSoilElementExceptNode(node);
  }
  state.counters["elements"] = static_cast<double>(box.Size.ElementCount());
}
// Goal of BM_DeleteSoilElementExceptNode: under 0.1 s.
BENCHMARK(BM_DeleteSoilElementExceptNode)->Arg(0)->Unit(benchmark::kMillisecond);

// The full-scale box, for full runs only.
const bool kFullRegistered = [] {
  if (!qvx::bench::FullSizeRequested()) return false;
  for (auto [name, function] : {std::pair{"BM_FilterByNodeValues", &BM_FilterByNodeValues},
                                std::pair{"BM_GetVisibleSoilElements", &BM_GetVisibleSoilElements},
                                std::pair{"BM_DeleteSoilElementExceptNode", &BM_DeleteSoilElementExceptNode}})
    benchmark::RegisterBenchmark(name, function)->Arg(1)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace model_view_bench
}  // namespace qvx
