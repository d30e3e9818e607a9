// What the render benchmarks of this program share:
// - the picture size (1800 x 1250) and Mesa's software renderer: StartRender
//   (the renderer targets) or StartRenderWithQt (the renderer and scene
//   targets, and Qt's painter for text bitmaps, offscreen without a display),
//   once per program;
// - FitWorld: a picture-sized world over a box, FitWorldFromCorner the same
//   seen from a corner; ForEachSurfaceNode: the nodes on a box mesh's outer
//   surface; MakeViewRenderer: a renderer of a view into the picture at aa4x;
// - TimeFirstFrames: a new renderer's first frame of plot data timed (the
//   context and frame buffers made by an untimed empty frame before), with
//   counter bytes_per_element: the heap the renderer keeps after it, per element;
// - TimeWarmFrames: the next frames of one renderer;
// - both with the counters primitives (the triangles, lines and points the
//   renderer hands the driver in a frame, as the driver counts them),
//   reference_ms (the same number of plain lit triangles, one record in one
//   vertex buffer under the data's box, drawn by the same kind of renderer into
//   the same world and picture, timed in the same program run, first or next
//   frames alike), reference_sheets and ratio (the frame's time over the
//   reference's);
// - PlainTriangles: that reference scene, a sheet over the box's floor, or as
//   many sheets stacked as the records' frame writes the samples of one sheet:
//   a frame's cost grows with the samples its triangles cover as well as with
//   their number (symbols a few pixels apart and many pixels wide cover each
//   pixel dozens of times; one sheet covers it once), so the reference matches
//   both (the samples as GL_SAMPLES_PASSED counts them, less those of an empty
//   frame);
// - KeptScene: a scene built once per key and kept for every benchmark of
//   the program, released at exit before the registries and services its
//   build set up; KeptRenderer: a renderer that has drawn a scene once, kept
//   from one run of a benchmark to the next (the warm frames and picks);
//   the counted primitives and the reference's times are kept the same way;
// - the iteration counts fitted to wall-clock time (FitToWallClock, in
//   Sizes and the other argument lists);
// - Sizes and ModesAndSizes: the smoke size always, the full size only when
//   QVX_BENCH_FULL is set.
//
//   bench::TimeFirstFrames(state, [&] { return MakeRenderer(scene); }, scene.Data, scene.Picture, scene.Count,
//   "nodes");
#pragma once

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/Box.h"
#include "platform/gl/GLContextHost.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/QtOffscreenApplication.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "bench/support/BenchSizes.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/RenderInit.h"
#include "visualization/scene/SceneInit.h"

namespace qvx::bench {

// The picture: 1800 x 1250 at full size, 600 x 420 at smoke size.
inline const std::int32_t kWidth = SmokeOr(600, 1800);
inline const std::int32_t kHeight = SmokeOr(420, 1250);

inline void UseSoftwareGL() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); }

inline void StartRender() {
  UseSoftwareGL();
  initializeRender();
}

inline void StartRenderWithQt() {
  UseSoftwareGL();
  static int argc = 1;
  static char name[] = "bench_render_scene";
  static char* argv[] = {name, nullptr};
  static test::QtOffscreenApplication application(argc, argv);
  static const bool started = [] {
    initializeRender();
    initializeScene();
    initializeVisCoreQt();
    return true;
  }();
  (void)started;
}

// Whether the argument AArg asks for the full size (0 smoke, 1 full).
inline bool Full(const benchmark::State& AState, int AArg = 0) { return AState.range(AArg) != 0; }

// A picture-sized world over the box.
inline void FitWorld(TPlotWorld& AWorld, const TBox& ABox) {
  AWorld.SetDrawingWidth(kWidth);
  AWorld.SetDrawingHeight(kHeight);
  AWorld.SetBoundingBox(ABox);
  AWorld.SetMeshDiag(ABox.Diagonal());
  AWorld.SetChanged(false);
}

// A picture-sized world over the box from the origin to ACorner.
inline void FitWorld(TPlotWorld& AWorld, const TQvxPointRec& ACorner) {
  TBox box;
  box.ExpandToContain(TQvxPointRec(0, 0, 0));
  box.ExpandToContain(ACorner);
  FitWorld(AWorld, box);
}

// A picture-sized world over the box from the origin to ACorner, seen from a corner.
inline void FitWorldFromCorner(TPlotWorldGimbleLockZTop& AWorld, const TQvxPointRec& ACorner) {
  FitWorld(AWorld, ACorner);
  const TQvxPointRec centre = TQvxPointRec::MultiplyBy(ACorner, 0.5);
  AWorld.Set3DCamera(centre + TQvxPointRec::MultiplyBy(ACorner, 1.6), centre, {0, 0, 1}, 0.7);
  AWorld.SetChanged(false);
}

// AVisit(i, j, k) for every node on the outer surface of a box mesh of the
// size (its grid of half cells: the node at (0.5 i, 0.5 j, 0.5 k)).
template <class Visit>
void ForEachSurfaceNode(test::TBoxSize ASize, Visit&& AVisit) {
  const std::int32_t nx = 2 * ASize.NX, ny = 2 * ASize.NY, nz = 2 * ASize.NZ;
  for (std::int32_t k = 0; k <= nz; ++k)
    for (std::int32_t j = 0; j <= ny; ++j)
      for (std::int32_t i = 0; i <= nx; ++i) {
        if (i != 0 && i != nx && j != 0 && j != ny && k != 0 && k != nz) continue;
        AVisit(i, j, k);
      }
}

// Counts the primitives the driver is handed in the next frame of a renderer.
class ICountedFrames {
public:
  virtual ~ICountedFrames() = default;
  virtual void CountNextFrame() = 0;
  // The primitives and the samples written of the last counted frame; -1 when the driver cannot count them.
  virtual std::int64_t CountedPrimitives() const = 0;
  virtual std::int64_t CountedSamples() const = 0;
};

// A renderer of the class Base whose frames can be counted (GL_PRIMITIVES_GENERATED and GL_SAMPLES_PASSED
// around the frame).
template <class Base>
class TCountingRenderer : public Base, public ICountedFrames {
public:
  using Base::Base;
  void CountNextFrame() override { FCountNext = true; }
  std::int64_t CountedPrimitives() const override { return FCounted; }
  std::int64_t CountedSamples() const override { return FCountedSamples; }

protected:
  void DrawFrame() override {
    if (!FCountNext) {
      Base::DrawFrame();
      return;
    }
    FCountNext = false;
    FCounted = -1;
    FCountedSamples = -1;
    constexpr GLenum kPrimitivesGenerated = 0x8C87;
    constexpr GLenum kSamplesPassed = 0x8914;
    constexpr GLenum kQueryResult = 0x8866;
    IGLContextHost* host = this->ContextHost();
    const auto gen =
        host != nullptr ? reinterpret_cast<void (*)(GLsizei, GLuint*)>(host->GetProcAddress("glGenQueries")) : nullptr;
    const auto begin =
        host != nullptr ? reinterpret_cast<void (*)(GLenum, GLuint)>(host->GetProcAddress("glBeginQuery")) : nullptr;
    const auto end = host != nullptr ? reinterpret_cast<void (*)(GLenum)>(host->GetProcAddress("glEndQuery")) : nullptr;
    const auto result =
        host != nullptr
            ? reinterpret_cast<void (*)(GLuint, GLenum, GLuint*)>(host->GetProcAddress("glGetQueryObjectuiv"))
            : nullptr;
    const auto drop = host != nullptr
                          ? reinterpret_cast<void (*)(GLsizei, const GLuint*)>(host->GetProcAddress("glDeleteQueries"))
                          : nullptr;
    if (gen == nullptr || begin == nullptr || end == nullptr || result == nullptr || drop == nullptr) {
      Base::DrawFrame();
      return;
    }
    GLuint queries[2] = {};
    gen(2, queries);
    begin(kPrimitivesGenerated, queries[0]);
    begin(kSamplesPassed, queries[1]);
    Base::DrawFrame();
    end(kSamplesPassed);
    end(kPrimitivesGenerated);
    GLuint primitives = 0;
    result(queries[0], kQueryResult, &primitives);
    // Samples in 64 bits where the driver reads them so: a frame of many layers passes 2^32.
    const auto result64 =
        reinterpret_cast<void (*)(GLuint, GLenum, std::uint64_t*)>(host->GetProcAddress("glGetQueryObjectui64v"));
    if (result64 != nullptr) {
      std::uint64_t samples = 0;
      result64(queries[1], kQueryResult, &samples);
      FCountedSamples = static_cast<std::int64_t>(samples);
    } else {
      GLuint samples = 0;
      result(queries[1], kQueryResult, &samples);
      FCountedSamples = samples;
    }
    drop(2, queries);
    FCounted = primitives;
  }

private:
  bool FCountNext = false;
  std::int64_t FCounted = -1;
  std::int64_t FCountedSamples = -1;
};

// A renderer (2D for a plane view) of the world into the picture at aa4x, in the hardware mode.
inline std::unique_ptr<TOpenGLRenderer> MakeViewRenderer(
    bool APlane, TPlotWorld& AWorld, TRenderBitmap& APicture,
    std::int64_t AMode = TOpenGLRenderSettings::kVertexBufferHardwareMode) {
  std::unique_ptr<TOpenGLRenderer> renderer;
  if (APlane) renderer = std::make_unique<TCountingRenderer<TOpenGLRenderer2D>>(nullptr, nullptr, nullptr);
  else renderer = std::make_unique<TCountingRenderer<TOpenGLRenderer>>(nullptr, nullptr, nullptr);
  renderer->RenderSettings()->SetAAMode(TAAModes::aa4x);
  renderer->RenderSettings()->SetHardwareMode(static_cast<std::int32_t>(AMode));
  renderer->SetPlotWorld(&AWorld);
  renderer->SetOutputObject(&APicture);
  return renderer;
}

// Expands ABox to hold all records of the plot data.
inline void ExpandToData(TBox& ABox, const TPlotData& AData) {
  for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer) {
    const TPlotRecLayerList& records = AData.GetPlotElementList(static_cast<TPlotRecLayer>(layer));
    for (int i = 0; i < records.Count(); ++i) records[i]->ExpandBoundingBox(ABox);
  }
}

// ACount plain lit triangles of one colour in one opaque record: ASheets
// sheets of square cells (two triangles each, the last cell of a sheet maybe
// one; the triangles shared out as evenly as they go) over the box's
// footprint, facing up, the first at its lowest height and each next one a
// thousandth of the box's height higher (in front of the one before for a
// camera above, drawn after it; all at the one height of a flat box).
inline void PlainTriangles(TPlotData& AData, std::int64_t ACount, const TBox& ABox, std::int64_t ASheets = 1) {
  constexpr TColor kColour = 0x4080C0;
  constexpr double kSheetStep = 1e-3;
  TPlotRecTris* tris = AData.AddPlotRecTris(TPlotRecLayer::layerMain, false, false, false);
  if (ACount <= 0 || ABox.IsEmpty()) return;
  tris->SetCapacity(static_cast<std::int32_t>(ACount));
  const std::int64_t sheets = std::clamp<std::int64_t>(ASheets, 1, ACount);
  for (std::int64_t sheet = 0; sheet < sheets; ++sheet) {
    const std::int64_t count = ACount / sheets + (sheet < ACount % sheets ? 1 : 0);
    const auto side = static_cast<std::int64_t>(std::ceil(std::sqrt(0.5 * static_cast<double>(count))));
    const double dx = (ABox.MaxX() - ABox.MinX()) / static_cast<double>(side);
    const double dy = (ABox.MaxY() - ABox.MinY()) / static_cast<double>(side);
    const double z = ABox.MinZ() + kSheetStep * (ABox.MaxZ() - ABox.MinZ()) * static_cast<double>(sheet);
    std::int64_t made = 0;
    for (std::int64_t j = 0; j < side && made < count; ++j)
      for (std::int64_t i = 0; i < side && made < count; ++i) {
        const double x0 = ABox.MinX() + dx * static_cast<double>(i), y0 = ABox.MinY() + dy * static_cast<double>(j);
        const TQvxPointRec a(x0, y0, z), b(x0 + dx, y0, z), c(x0 + dx, y0 + dy, z), d(x0, y0 + dy, z);
        // Counter-clockwise as seen from above (the record stores the corners reversed).
        tris->AddTri(c, b, a, kColour, nullptr);
        if (++made < count) tris->AddTri(d, c, a, kColour, nullptr);
        ++made;
      }
  }
}

// What tells one renderer's frames of a plot data from another's: the data, the renderer's class (3D or 2D,
// counted or not), its hardware mode and its symbol size.
using TFrameKey = std::tuple<const TPlotData*, std::type_index, std::int32_t, double>;

inline TFrameKey FrameKey(TOpenGLRenderer& ARenderer, const TPlotData& AData) {
  const TOpenGLRenderer* renderer = &ARenderer;
  return {&AData, std::type_index(typeid(*renderer)), ARenderer.RenderSettings()->HardwareMode(),
          ARenderer.RenderSettings()->SymbolSize()};
}

// What the driver counts of a frame: the primitives it is handed and the samples written (-1: not counted).
struct TFrameCounts {
  std::int64_t Primitives = -1;
  std::int64_t Samples = -1;
};

// The counts of the first frame of AData by the new renderer ARenderer.
inline TFrameCounts CountFrame(TOpenGLRenderer& ARenderer, TPlotData& AData) {
  auto* counted = dynamic_cast<ICountedFrames*>(&ARenderer);
  if (counted == nullptr) return {};
  ARenderer.SetPlotData(&AData);
  ARenderer.Prepare({});
  counted->CountNextFrame();
  ARenderer.Render();
  return {counted->CountedPrimitives(), counted->CountedSamples()};
}

// The counts of the first frame of AData by a new renderer from AMake(). Counted once per plot data and kind
// of renderer in a program run: the counts are the same in every run of a benchmark, and a first frame of a
// full-size scene takes seconds.
template <class Make>
TFrameCounts CountsOfFrame(Make&& AMake, TPlotData& AData) {
  static std::map<TFrameKey, TFrameCounts> kept;
  std::unique_ptr<TOpenGLRenderer> renderer = AMake();
  const TFrameKey key = FrameKey(*renderer, AData);
  if (const auto found = kept.find(key); found != kept.end()) return found->second;
  return kept[key] = CountFrame(*renderer, AData);
}

// The primitives that a new renderer from AMake() hands the driver in its first frame of AData (-1: not counted).
template <class Make>
std::int64_t PrimitivesOfFrame(Make&& AMake, TPlotData& AData) {
  return CountsOfFrame(AMake, AData).Primitives;
}

// The one renderer KeptRenderer keeps, and what it drew.
struct TKeptRenderer {
  std::unique_ptr<TOpenGLRenderer> Renderer;
  TFrameKey Key{nullptr, std::type_index(typeid(void)), 0, 0};
};

// Never destroyed (a destructor of its own would run at exit after the services that came with the renderer's
// first frame, and delete the renderer behind them): the renderer goes by ReleaseKeptRenderer alone.
inline TKeptRenderer& KeptRendererSlot() {
  static auto* slot = new TKeptRenderer;
  return *slot;
}

// Lets the kept renderer go (before the scene it draws).
inline void ReleaseKeptRenderer() { KeptRendererSlot().Renderer.reset(); }

// A renderer from AMake() that has drawn AData once, kept from one run of a benchmark to the next (its
// repetitions and the runs that fit its iteration count) while they ask for the same data and kind of
// renderer: one renderer at a time, let go when another is asked for and at exit, before the scenes and
// before whatever its first frame set up (each renderer kept registers the release anew after that frame).
template <class Make>
TOpenGLRenderer& KeptRenderer(Make&& AMake, TPlotData& AData) {
  TKeptRenderer& slot = KeptRendererSlot();
  std::unique_ptr<TOpenGLRenderer> renderer = AMake();
  const TFrameKey key = FrameKey(*renderer, AData);
  if (slot.Renderer && slot.Key == key) return *slot.Renderer;
  slot.Renderer.reset();
  renderer->SetPlotData(&AData);
  renderer->Prepare({});
  renderer->Render();
  slot.Renderer = std::move(renderer);
  slot.Key = key;
  std::atexit(ReleaseKeptRenderer);
  return *slot.Renderer;
}

using TBenchClock = std::chrono::steady_clock;

inline double SecondsSince(TBenchClock::time_point AStart) {
  return std::chrono::duration<double>(TBenchClock::now() - AStart).count();
}

inline double Median(std::vector<double> AValues) {
  if (AValues.empty()) return 0;
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

// The sheets of ACount plain triangles under the box of AData whose frame by
// a renderer from AMake() writes as many samples as the first frame of AData
// (both less the samples of an empty frame), at least 1; 1 when the driver
// cannot count samples. Found once per plot data and count in a program run.
template <class Make>
std::int64_t ReferenceSheets(Make&& AMake, TPlotData& AData, std::int64_t ACount) {
  static std::map<std::pair<const TPlotData*, std::int64_t>, std::int64_t> kept;
  const auto key = std::make_pair(&AData, ACount);
  if (const auto found = kept.find(key); found != kept.end()) return found->second;
  TPlotData empty, sheet;
  TBox box;
  ExpandToData(box, AData);
  PlainTriangles(sheet, ACount, box);
  // The empty frame and the sheet by renderers like the reference's (hardware mode 5).
  const auto counts = [&](TPlotData& AFrameData) {
    std::unique_ptr<TOpenGLRenderer> renderer = AMake();
    renderer->RenderSettings()->SetHardwareMode(
        static_cast<std::int32_t>(TOpenGLRenderSettings::kVertexBufferHardwareMode));
    return CountFrame(*renderer, AFrameData).Samples;
  };
  const std::int64_t records = CountsOfFrame(AMake, AData).Samples;
  const std::int64_t background = counts(empty);
  const std::int64_t one = counts(sheet);
  std::int64_t sheets = 1;
  if (records >= 0 && background >= 0 && one > background && records > background)
    sheets = std::max<std::int64_t>(
        1, std::llround(static_cast<double>(records - background) / static_cast<double>(one - background)));
  return kept[key] = std::min(sheets, ACount);
}

// The seconds of one frame of ACount plain triangles under the box of AData
// in ASheets sheets, by a renderer from AMake() in hardware mode 5: a new
// renderer's first frame (AFirst) or the next frames, the median of a few.
// Measured once per plot data, count and kind of frame in a program run.
template <class Make>
double ReferenceSeconds(Make&& AMake, const TPlotData& AData, std::int64_t ACount, bool AFirst,
                        std::int64_t ASheets = 1) {
  static std::map<std::pair<const TPlotData*, std::int64_t>, std::pair<double, double>> kept;
  const auto key = std::make_pair(&AData, 2 * ACount + (AFirst ? 1 : 0));
  if (const auto found = kept.find(key); found != kept.end()) return found->second.first;
  TPlotData plain;
  TBox box;
  ExpandToData(box, AData);
  PlainTriangles(plain, ACount, box, ASheets);
  const auto make = [&] {
    std::unique_ptr<TOpenGLRenderer> renderer = AMake();
    renderer->RenderSettings()->SetHardwareMode(
        static_cast<std::int32_t>(TOpenGLRenderSettings::kVertexBufferHardwareMode));
    return renderer;
  };
  constexpr int kFirstFrames = 3;
  constexpr int kWarmFrames = 7;
  std::vector<double> times;
  if (AFirst) {
    TPlotData empty;
    for (int n = 0; n < kFirstFrames; ++n) {
      std::unique_ptr<TOpenGLRenderer> renderer = make();
      renderer->SetPlotData(&empty);
      renderer->Render();
      renderer->SetPlotData(&plain);
      const auto start = TBenchClock::now();
      renderer->Prepare({});
      renderer->Render();
      times.push_back(SecondsSince(start));
    }
  } else {
    std::unique_ptr<TOpenGLRenderer> renderer = make();
    renderer->SetPlotData(&plain);
    renderer->Prepare({});
    renderer->Render();
    for (int n = 0; n < kWarmFrames; ++n) {
      const auto start = TBenchClock::now();
      renderer->Render();
      times.push_back(SecondsSince(start));
    }
  }
  const double seconds = Median(times);
  kept[key] = {seconds, 0};
  return seconds;
}

// The counters primitives, reference_sheets, reference_ms and ratio of a benchmark whose frames took ASeconds each.
template <class Make>
void SetRatioCounters(benchmark::State& state, Make&& AMake, TPlotData& AData, double ASeconds, bool AFirst) {
  const std::int64_t primitives = PrimitivesOfFrame(AMake, AData);
  state.counters["primitives"] = static_cast<double>(primitives);
  if (primitives <= 0) return;
  const std::int64_t sheets = ReferenceSheets(AMake, AData, primitives);
  const double reference = ReferenceSeconds(AMake, AData, primitives, AFirst, sheets);
  state.counters["reference_sheets"] = static_cast<double>(sheets);
  state.counters["reference_ms"] = 1000 * reference;
  state.counters["ratio"] = reference > 0 ? ASeconds / reference : 0;
}

// AMake() gives a new renderer with its world and the picture as output; each
// iteration times its first frame of AData, then AAfter(renderer) runs
// untimed. With ACountHeap, gives the heap the last renderer kept after its
// frame (otherwise 0).
template <class Make, class After>
std::int64_t FirstFrameLoop(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture,
                            bool ACountHeap, After&& AAfter, double* ASeconds = nullptr) {
  namespace counting = test::counting_allocator;
  TPlotData empty;
  std::int64_t retained = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The context and frame buffers come with an empty frame first: only the records' part is timed.
    std::unique_ptr<TOpenGLRenderer> renderer = AMake();
    renderer->SetPlotData(&empty);
    renderer->Render();
    renderer->SetPlotData(&AData);
    if (ACountHeap) counting::StartCounting();
    state.ResumeTiming();
    const auto start = TBenchClock::now();
    renderer->Prepare({});
    renderer->Render();
    benchmark::DoNotOptimize(APicture.ScanLine(0)[0]);
    seconds += SecondsSince(start);
    state.PauseTiming();
    if (ACountHeap) {
      counting::StopCounting();
      retained = counting::RetainedBytes();
    }
    AAfter(*renderer);
    renderer.reset();
    state.ResumeTiming();
  }
  if (ASeconds != nullptr) *ASeconds = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0;
  return retained;
}

// The first frames, with the counter ACounter (ACount elements), bytes_per_element and the ratio counters.
template <class Make>
void TimeFirstFrames(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture,
                     std::int64_t ACount, const char* ACounter) {
  double seconds = 0;
  const std::int64_t retained = FirstFrameLoop(
      state, AMake, AData, APicture, true, [](TOpenGLRenderer&) {}, &seconds);
  state.counters[ACounter] = static_cast<double>(ACount);
  state.counters["bytes_per_element"] = ACount > 0 ? static_cast<double>(retained) / static_cast<double>(ACount) : 0;
  SetRatioCounters(state, AMake, AData, seconds, true);
}

// The next frames of one renderer that has drawn AData once.
// Answers the seconds of a frame.
template <class Make>
double WarmFrameLoop(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture) {
  TOpenGLRenderer& renderer = KeptRenderer(AMake, AData);
  const auto start = TBenchClock::now();
  for (auto _ : state) {
    renderer.Render();
    benchmark::DoNotOptimize(APicture.ScanLine(0)[0]);
  }
  const double seconds = SecondsSince(start);
  return state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0;
}

// The next frames, with the counter ACounter (ACount elements) and the ratio counters.
template <class Make>
void TimeWarmFrames(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture,
                    std::int64_t ACount, const char* ACounter) {
  const double seconds = WarmFrameLoop(state, AMake, AData, APicture);
  state.counters[ACounter] = static_cast<double>(ACount);
  SetRatioCounters(state, AMake, AData, seconds, false);
}

// The first and the next frames of a scene: a struct with Data (the plot),
// Picture and Count, and a MakeRenderer(Scene&) found beside it.
template <class Scene>
void TimeFirstFrames(benchmark::State& state, Scene& AScene, const char* ACounter) {
  TimeFirstFrames(
      state, [&] { return MakeRenderer(AScene); }, AScene.Data, AScene.Picture, AScene.Count, ACounter);
}

template <class Scene>
void TimeWarmFrames(benchmark::State& state, Scene& AScene, const char* ACounter) {
  TimeWarmFrames(
      state, [&] { return MakeRenderer(AScene); }, AScene.Data, AScene.Picture, AScene.Count, ACounter);
}

// The scene of AKey, made by AMake() the first time.
template <class Scene, class Make>
Scene& KeptScene(std::int64_t AKey, Make&& AMake) {
  static std::map<std::int64_t, std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene>& scene = scenes[AKey];
  if (!scene) {
    scene = AMake();
    // Registered after the build, so run before what the build set up goes; a kept renderer goes first.
    std::atexit([] {
      ReleaseKeptRenderer();
      scenes.clear();
    });
  }
  return *scene;
}

// The driver draws a frame on threads of its own while the program's thread mostly waits: the number of
// iterations is fitted to the wall-clock time of the timed parts (fitted to the program thread's CPU time,
// a frame of 20 ms that costs it 4 ms ran 180 times a repetition, its paused set-up with it).
// In the full run, a fifth of a second of timed frames a repetition: every first frame comes after an untimed
// new context and empty frame that cost more than a small scene's frame, and a full-size frame takes a tenth
// of a second or more, so the default half second spent minutes on set-up across the program.
inline void FitToWallClock(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->UseRealTime();
  constexpr double kFullRunMinSeconds = 0.2;
  if (qvx::bench::FullSizeRequested()) ABenchmark->MinTime(kFullRunMinSeconds);
}

// Arg: full size (0 smoke, 1 full).
inline void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(0);
  if (qvx::bench::FullSizeRequested()) ABenchmark->Arg(1);
  FitToWallClock(ABenchmark);
}

// Args: hardware mode (3 client arrays, 5 buffer objects), full size (0 smoke, 1 full).
inline void ModesAndSizes(benchmark::internal::Benchmark* ABenchmark) {
  const bool full = qvx::bench::FullSizeRequested();
  for (const std::int64_t mode : {3, 5}) {
    ABenchmark->Args({mode, 0});
    if (full) ABenchmark->Args({mode, 1});
  }
  FitToWallClock(ABenchmark);
}

}  // namespace qvx::bench
