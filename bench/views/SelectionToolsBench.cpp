// The picking tools over the box (50 x 50 x 67 cells, 1 005 000 elements at
// full size) seen from far above through the picking renderer's plane mapping:
// a soil window over half of the box, a click on a node for curves, a hint
// move over a node, and one poll of a 3D mouse with motion pending.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/support/BenchSizes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/FakeSpaceMouse.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/PickingRenderer.h"
#include "ui/views/HintInformation.h"
#include "ui/views/MouseHandler3D.h"
#include "ui/views/SelectionManipulators.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace selection_tools_bench {

using bench::SmokeOr;

test::TBoxSize BoxOf(std::int64_t AElements) {
  return AElements == 1005000 ? test::TBoxSize{50, 50, 67} : test::TBoxSize{4, 4, 4};
}

// The box's model view with the picking renderer and a selection manager.
struct BoxView {
  explicit BoxView(std::int64_t AElements)
      : Size(BoxOf(AElements)),
        Setting(
            [size = Size](TDataModel& AModel) {
              test::BuildBoxModel(AModel, size, 1);
              AModel.SetIs3D(true);
            },
            TProjectType::ptQuelto3DComplete, 3) {
    Setting.Project().SetSelectionManager(&Selection);
    Selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
    View = Setting.MakeView();
    View->SwitchPlotWorld(&World);
  }
  ~BoxView() { Setting.Project().SetSelectionManager(nullptr); }
  TDataModel& Model() { return Setting.Model(); }

  test::TBoxSize Size;
  test::ModelViewSetting Setting;
  test::ScopedPickingRendererClass Picking;
  TNodeStressPointList Post{&Model().Nodes(), &Model().StressPoints(), &Model().StructureList()};
  TSelectionManager Selection{&Model(), nullptr, nullptr, &Post};
  test::TFarEyeWorld World;
  std::unique_ptr<TVisualizationDataModel> View;
};

// Goal of BM_SoilSelectRect: a window over half of the box hiding about 5 x 10^5 elements in one update bracket under
// 0.5 s on 8 cores.
void BM_SoilSelectRect(benchmark::State& AState) {
  BoxView box(AState.range(0));
  TManipulatorSoilSelectRect tool(box.View.get());
  TStateAccessor& visible = box.View->VisibilityManager().Visibilities();
  // Across all of y and half of x (pixels of the plane mapping), from the left.
  const std::int32_t right = 100 + 100 * box.Size.NX / 2 + 5;
  const std::int32_t top = 300 - 100 * box.Size.NY - 10;
  std::int64_t hidden = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    box.View->VisibilityManager().BeginUpdate();
    for (TSoilElem* element : box.Model().SoilElementList()) visible.SetState(element, true);
    box.View->VisibilityManager().EndUpdate(false);
    AState.ResumeTiming();
    tool.MouseDown(TManMouseButton::mmbLeft, {}, 90, top);
    tool.MouseMove(right, 310);
    tool.MouseUp(right, 310);
  }
  for (TSoilElem* element : box.Model().SoilElementList()) hidden += visible.GetState(element) ? 0 : 1;
  AState.counters["hidden"] = static_cast<double>(hidden);
}
BENCHMARK(BM_SoilSelectRect)->Arg(SmokeOr<std::int64_t>(384, 1005000))->Unit(benchmark::kMillisecond)->Iterations(3);

// Goal of BM_ToggleNodeForCurves: a click on a node of the box's surface, pick, toggle and repaint request under 0.06
// s.
void BM_ToggleNodeForCurves(benchmark::State& AState) {
  BoxView box(AState.range(0));
  TManipulatorNodeStressPointSelector selector(box.View.get(), &box.Selection);
  TPlotRecSymbolNode node;
  node.SetNode(box.Model().Nodes().Items(box.Model().Nodes().Count() - 1));
  test::PickingRendererOf(*box.View).PlaceAt(&node, 150, 250);
  for (auto _ : AState) {
    selector.MouseDown(TManMouseButton::mmbLeft, {}, 150, 250);
    selector.MouseUp(150, 250);
  }
}
BENCHMARK(BM_ToggleNodeForCurves)->Arg(SmokeOr<std::int64_t>(384, 1005000))->Unit(benchmark::kMillisecond);

// A box that builds the tree and the chart as the hint window does.
class TBuildingBox final : public THintBox_Abstract {
public:
  bool IsShowing() const override { return true; }
  void ShowBox() override {}
  void HideBox() override {}
  void ShowHitInformation(const THintSource& ASource) override {
    benchmark::DoNotOptimize(BuildHintTree(ASource));
    benchmark::DoNotOptimize(BuildHintChart(ASource));
  }
};

// Goal of BM_HintAtPointer: a mouse move over the box's surface with the hint tool (pick, values of the current item,
// tree rebuilt) under 40 ms.
void BM_HintAtPointer(benchmark::State& AState) {
  BoxView box(AState.range(0));
  const THintBoxFactory previous =
      SetHintBoxFactory([]() -> std::unique_ptr<THintBox_Abstract> { return std::make_unique<TBuildingBox>(); });
  TManipulatorHint hint(box.View.get());
  SetHintBoxFactory(previous);
  TPlotRecSymbolNode node;
  node.SetNode(box.Model().Nodes().Items(box.Model().Nodes().Count() - 1));
  test::PickingRendererOf(*box.View).Place(&node, {100, 200, 200, 300});
  // The first move pays for the model's spatial search once; the moves measured find it built.
  hint.MouseMove(149, 250);
  std::int32_t x = 100;
  for (auto _ : AState) {
    x = x == 150 ? 151 : 150;
    hint.MouseMove(x, 250);
  }
}
BENCHMARK(BM_HintAtPointer)->Arg(SmokeOr<std::int64_t>(384, 1005000))->Unit(benchmark::kMillisecond);

// Goal of BM_3DMousePoll: one poll with motion pending under 0.1 ms, the repaint excluded.
void BM_3DMousePoll(benchmark::State& AState) {
  auto device = std::make_unique<test::TFakeSpaceMouse>();
  test::TFakeSpaceMouse& fake = *device;
  T3DMouseHandler handler(std::move(device));
  std::int64_t changes = 0;
  handler.OnChange = [&](T3DMouseHandler&) { ++changes; };
  for (auto _ : AState) {
    AState.PauseTiming();
    fake.Script.push_back({120, 0, -40, 0, 200, 0});
    AState.ResumeTiming();
    handler.Poll();
  }
  AState.counters["changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_3DMousePoll)->Unit(benchmark::kMicrosecond);

}  // namespace selection_tools_bench
}  // namespace qvx
