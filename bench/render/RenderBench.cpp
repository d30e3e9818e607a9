// The renderer's costs:
// - BM_AssignPlotRecords/<records>: a first frame of a plot of that many
//   records in runs of like ones (the plastic-point plot of the full-size box:
//   runs of plastic, hardening, cap and cap-hardening points), handed to
//   record renderers by the fake factory. Only the assignment and the draw
//   pass of the fake renderers are timed.
// - BM_OffscreenFrameFirst: an empty 1800 x 1250 frame at aa4x copied into a
//   plot picture by a new renderer (its context and frame buffers made anew).
// - BM_OffscreenFrameWarm: the same frame again by a renderer that has drawn it.
// GL runs on Mesa's software renderer (LIBGL_ALWAYS_SOFTWARE=1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "tests/support/RenderFixtures.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/RenderInit.h"

namespace qvx {
namespace render_bench {

constexpr std::int32_t kPictureWidth = 1800;
constexpr std::int32_t kPictureHeight = 1250;
constexpr int kRunLength = 400;

// Software GL unless the caller chose a driver.
void UseSoftwareGL() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); }

// ARecords plastic-point records in runs of four kinds.
std::unique_ptr<TPlotData> PlasticPointPlot(std::int64_t ARecords) {
  auto data = std::make_unique<TPlotData>();
  TPlotRecLayerList& layer = data->GetPlotElementList(TPlotRecLayer::layerMain);
  layer.SetCapacity(static_cast<int>(ARecords));
  for (std::int64_t i = 0; i < ARecords; ++i) switch ((i / kRunLength) % 4) {
      case 0: layer.Add(new TPlotRecSymbolPlasticPointRect); break;
      case 1: layer.Add(new TPlotRecSymbolHardening); break;
      case 2: layer.Add(new TPlotRecSymbolCap); break;
      default: layer.Add(new TPlotRecSymbolCapHardening); break;
    }
  return data;
}

void BM_AssignPlotRecords(benchmark::State& state) {
  UseSoftwareGL();  // the render settings read the driver's capabilities
  initializeRender();
  const std::unique_ptr<TPlotData> data = PlasticPointPlot(state.range(0));
  auto log = std::make_shared<test::TRendererLog>();
  for (auto _ : state) {
    state.PauseTiming();
    log->clear();
    auto renderer = std::make_unique<test::TFakeFactoryRenderer>(log);
    renderer->SetPlotData(data.get());
    state.ResumeTiming();
    renderer->Prepare({});
    renderer->Render();
    state.PauseTiming();
    benchmark::DoNotOptimize(renderer->PlotRecRendererList().size());
    renderer.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_AssignPlotRecords: 10^6 records in runs under 0.15 s with the fake factory.
BENCHMARK(BM_AssignPlotRecords)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A renderer of an empty plot onto a 1800 x 1250 picture at aa4x.
struct TOffscreenFrame {
  TOffscreenFrame() : Picture(kPictureWidth, kPictureHeight) {
    World.SetDrawingWidth(kPictureWidth);
    World.SetDrawingHeight(kPictureHeight);
  }
  std::unique_ptr<TOpenGLRenderer> MakeRenderer() {
    auto renderer = std::make_unique<TOpenGLRenderer>(nullptr, nullptr, nullptr);
    renderer->RenderSettings()->SetAAMode(TAAModes::aa4x);
    renderer->SetPlotData(&Data);
    renderer->SetPlotWorld(&World);
    renderer->SetOutputObject(&Picture);
    return renderer;
  }
  TPlotData Data;
  TPlotWorldGimbleLock World{nullptr};
  TRenderBitmap Picture;
};

void BM_OffscreenFrameFirst(benchmark::State& state) {
  UseSoftwareGL();
  initializeRender();
  TOffscreenFrame frame;
  // What happens once per process (the driver's probe, its compiled shaders) stays out.
  frame.MakeRenderer()->Render();
  for (auto _ : state) {
    std::unique_ptr<TOpenGLRenderer> renderer = frame.MakeRenderer();
    renderer->Render();
    benchmark::DoNotOptimize(frame.Picture.ScanLine(0)[0]);
    state.PauseTiming();
    renderer.reset();
    state.ResumeTiming();
  }
}
// The driver draws on threads of its own while this one waits: the frames are counted by wall-clock time
// (counted by this thread's CPU time, a 28 ms frame that costs it 1.5 ms ran 400 times a repetition).
// Goal of BM_OffscreenFrameFirst: under 0.5 s.
BENCHMARK(BM_OffscreenFrameFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OffscreenFrameWarm(benchmark::State& state) {
  UseSoftwareGL();
  initializeRender();
  TOffscreenFrame frame;
  std::unique_ptr<TOpenGLRenderer> renderer = frame.MakeRenderer();
  renderer->Render();
  for (auto _ : state) {
    renderer->Render();
    benchmark::DoNotOptimize(frame.Picture.ScanLine(0)[0]);
  }
}
// Goal of BM_OffscreenFrameWarm: under 0.05 s.
BENCHMARK(BM_OffscreenFrameWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace render_bench
}  // namespace qvx
