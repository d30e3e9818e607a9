// The costs of the record renderers' texts and of projecting points:
// - BM_DrawBitmapText: 10,000 six-digit labels drawn as bitmap text in one
//   frame (each rasterised with Qt's painter on an image canvas and drawn at
//   the projection of its point), on Mesa's software renderer.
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
    points.push_back({-0.9 + 1.8 * static_cast<double>(i % 100) / 100, -0.9 + 1.8 * static_cast<double>(i / 100 % 100) / 100, 0});
  }
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (auto _ : state) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      text.DrawBitmapText(points[i], texts[i], 2, 2, 0, "Tahoma", 9, {}, 0x000000, 0xFFFFFF, true, true);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * labels);
  label.reset();
  window.Release();
}
BENCHMARK(BM_DrawBitmapText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
    points.push_back({static_cast<double>(i % 101) / 5 - 10, static_cast<double>(i % 97) / 5 - 10, static_cast<double>(i % 89) / 5 - 10});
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
BENCHMARK(BM_ProjectPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace text_bench
}  // namespace qvx
namespace qvx {
void BM_MakeTextBitmapOnly(benchmark::State& state) {
  text_bench::StartQt();
  TTextBitmapStyle style;
  std::int64_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(MakeTextBitmap(std::to_string(100000 + (i++ % 50000)), style));
}
BENCHMARK(BM_MakeTextBitmapOnly);
}  // namespace qvx
namespace qvx {
void BM_DrawPixelsOnly(benchmark::State& state) {
  text_bench::StartQt();
  TEGLWindow window(1800, 1250);
  window.MakeCurrent();
  std::vector<std::uint8_t> buffer(48 * 17 * 4, 128);
  glViewport(0, 0, 1800, 1250);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      glRasterPos3d(-0.9 + (i % 100) * 0.018, -0.9 + (i / 100) * 0.018, 0);
      glBitmap(0, 0, 0, 0, -24, -8, nullptr);
      glDrawPixels(48, 17, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    }
    glFinish();
  }
  window.Release();
}
BENCHMARK(BM_DrawPixelsOnly)->Unit(benchmark::kMillisecond);
}  // namespace qvx
