// Fixtures of the renderer's tests and benchmarks: a renderer whose record
// renderers come from the logging fake factory (so the log shows which
// renderers were made, fed, drawn, cleared and freed), and fillers of plot
// data with records of known kinds.
//
//   auto log = std::make_shared<test::TRendererLog>();
//   test::TFakeFactoryRenderer renderer(log);
//   renderer.SetPlotData(&data);
//   test::AddRecords(data, "LLTP", TPlotRecLayer::layerMain);   // two lines, a triangle, a pipe
//   renderer.Prepare({});
//   renderer.Render();      // log: GetRenderer TPlotRecLine, GetRenderer TPlotRecTriangle, ...
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/FakeRenderers.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/Renderer.h"

namespace qvx::test {

// Adds one record per letter to a layer of the plot data: L a line, T a
// triangle, P a pipe, S a selected pipe (each kind its own record class).
inline void AddRecords(TPlotData& AData, std::string_view AKinds, TPlotRecLayer ALayer) {
  double x = 0;
  for (const char kind : AKinds) {
    x += 1;
    const TQvxPointRec a(x, 0, 0), b(x, 1, 0), c(x + 1, 0, 0);
    switch (kind) {
      case 'L': AData.AddLine(a, b, 0, TPenStyle::psSolid, 1, ALayer); break;
      case 'T': AData.AddTriangle(a, b, c, 0, ALayer); break;
      case 'P': AData.AddPipe(a, b, 0, 1, ALayer); break;
      case 'S': AData.AddSelectedPipe(a, b, 1, ALayer, 0); break;
      default: break;
    }
  }
}

// Hands out the logging renderers; AFailAt > 0 makes the AFailAt-th request raise.
class TFailingFakeFactory : public TPlotRecRendererFactoryAbs {
public:
  TFailingFakeFactory(std::shared_ptr<TRendererLog> ALog, bool AZoomDependent, int AFailAt)
      : FFactory(std::move(ALog), true, AZoomDependent), FFailAt(AFailAt) {}
  TPlotRecRendererPtr GetRenderer(const TPlotRec* PlotRec) override {
    if (++FAsked == FFailAt) throw Exception("no renderer for this record");
    return FFactory.GetRenderer(PlotRec);
  }

private:
  TFakePlotRecRendererFactory FFactory;
  int FFailAt = 0;
  int FAsked = 0;
};

// A renderer of the frame alone: record renderers from the fake factory,
// "After" / "After picking" in the log for each hook call, no picking.
template <class Base>
class TFakeFactoryRendererOf : public Base {
public:
  template <class... Args>
  explicit TFakeFactoryRendererOf(std::shared_ptr<TRendererLog> ALog, Args&&... AArgs)
      : Base(std::forward<Args>(AArgs)...), FLog(std::move(ALog)) {}

  // Renderers that say they depend on the zoom.
  void SetZoomDependent(bool AValue) { FZoomDependent = AValue; }
  // The AFailAt-th renderer asked for in the next assignment raises (0: none).
  void SetFailAt(int AFailAt) { FFailAt = AFailAt; }
  const TRendererLog& Log() const { return *FLog; }

protected:
  std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() override {
    return std::make_unique<TFailingFakeFactory>(FLog, FZoomDependent, FFailAt);
  }
  void DrawAfterRenderers(bool AForPicking) override { FLog->push_back(AForPicking ? "After picking" : "After"); }

private:
  std::shared_ptr<TRendererLog> FLog;
  bool FZoomDependent = false;
  int FFailAt = 0;
};

// The plain renderer with the fake factory.
class TFakeFactoryRenderer : public TFakeFactoryRendererOf<TRenderer> {
public:
  explicit TFakeFactoryRenderer(std::shared_ptr<TRendererLog> ALog, TVisualizationItems* AItems = nullptr)
      : TFakeFactoryRendererOf<TRenderer>(std::move(ALog), nullptr, std::make_unique<TOpenGLRenderSettings>(), nullptr,
                                          AItems) {}
  double GetSymbolDrawFactor() override { return 1; }

protected:
  void PickPlotRecs(std::int32_t, std::int32_t, std::int32_t, TPlotRecList&) override {}
};

// The OpenGL renderer with the fake factory (its own factory comes with the record renderers).
class TFakeFactoryOpenGLRenderer : public TFakeFactoryRendererOf<TOpenGLRenderer> {
public:
  explicit TFakeFactoryOpenGLRenderer(std::shared_ptr<TRendererLog> ALog, TColorManager* AColorManager = nullptr,
                                      TVisualizationItems* AItems = nullptr)
      : TFakeFactoryRendererOf<TOpenGLRenderer>(std::move(ALog), nullptr, AColorManager, AItems) {}
};

}  // namespace qvx::test
