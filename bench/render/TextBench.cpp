// The costs of the record renderers' texts and of projecting points:
// - BM_DrawBitmapText/10000/<first>: 10,000 six-digit labels drawn as bitmap
//   text in one frame, gathered in one batch, on Mesa's software renderer:
//   a redraw (0), whose bitmaps come from the cache, and a first frame (1),
//   which rasterises every label with Qt's painter on an image canvas.
// - BM_ProjectPoints: 10^6 world points turned into client pixels with the
//   projection of a 3D view.
#include <GL/gl.h>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GLContextHost.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/RenderInit.h"

namespace qvx {
namespace text_bench {

constexpr std::int32_t kWidth = 1800;
constexpr std::int32_t kHeight = 1250;

// Qt's painter needs an application; without a display it runs offscreen.
void StartQt() {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_render";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
  initializeRender();
  initializeVisCoreQt();
}

class TLabelRenderer : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
};

void BM_DrawBitmapText(benchmark::State& state) {
  StartQt();
  const std::int64_t labels = state.range(0);
  TEGLWindow window(kWidth, kHeight);
  window.MakeCurrent();
  TPlotWorldGimbleLock world(nullptr);
  world.SetDrawingWidth(kWidth);
  world.SetDrawingHeight(kHeight);
  TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
  renderer.SetPlotWorld(&world);
  TPlotRecRendererPtr label(new TLabelRenderer(renderer));
  auto& text = static_cast<TLabelRenderer&>(*label);
  std::vector<std::string> texts;
  std::vector<TQvxPointRec> points;
  for (std::int64_t i = 0; i < labels; ++i) {
    texts.push_back(std::to_string(100000 + i * 7));
    points.push_back(
        {-0.9 + 1.8 * static_cast<double>(i % 100) / 100, -0.9 + 1.8 * static_cast<double>(i / 100 % 100) / 100, 0});
  }
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const bool first = state.range(1) != 0;
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      renderer.TextBitmapCache().Clear();
      state.ResumeTiming();
    }
    text.BeginBitmapTextBatch();
    for (std::size_t i = 0; i < texts.size(); ++i)
      text.DrawBitmapText(points[i], texts[i], 2, 2, 0, "Tahoma", 9, {}, 0x000000, 0xFFFFFF, true, true);
    text.EndBitmapTextBatch();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * labels);
  label.reset();
  window.Release();
}
// Second argument 1: the first frame (every label rasterised); 0: a redraw (the labels' bitmaps kept).
// Goal of BM_DrawBitmapText: 10,000 six-digit labels in one frame under 0.2 s.
// Counted by wall-clock time, as the frames are (the driver draws on threads of its own).
BENCHMARK(BM_DrawBitmapText)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjectPoints(benchmark::State& state) {
  StartQt();
  const std::int64_t count = state.range(0);
  TPlotWorldGimbleLockZTop world(nullptr);
  world.SetDrawingWidth(kWidth);
  world.SetDrawingHeight(kHeight);
  TBox box;
  box.ExpandToContain(TQvxPointRec(-10, -10, -10));
  box.ExpandToContain(TQvxPointRec(10, 10, 10));
  world.SetBoundingBox(box);
  TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
  renderer.SetPlotWorld(&world);
  std::vector<TQvxPointRec> points;
  for (std::int64_t i = 0; i < count; ++i)
    points.push_back({static_cast<double>(i % 101) / 5 - 10, static_cast<double>(i % 97) / 5 - 10,
                      static_cast<double>(i % 89) / 5 - 10});
  for (auto _ : state) {
    const TClientProjection projection = renderer.ClientProjection();
    std::int64_t sum = 0;
    for (const TQvxPointRec& p : points) {
      std::int32_t x = 0, y = 0;
      projection.WorldToClient(p, x, y);
      sum += x + y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// Goal of BM_ProjectPoints: 10^6 conversions under 0.03 s.
BENCHMARK(BM_ProjectPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace text_bench
}  // namespace qvx
