// Labels drawn by the OpenGL renderer into an 1800 x 1250 picture at aa4x on
// Mesa's software renderer, in hardware mode 5:
// - BM_FaceLabelsFirst: the element numbers the 3D model scene builder writes
//   on the outer sides of a box (one triangle text per side; only those
//   records drawn), a new renderer's first frame (digit texture made, glyph
//   arrays and buffers filled); counter bytes_per_element: the heap kept
//   after it, per label;
// - BM_FaceLabelsWarm: the next frames;
// - BM_TextLabels: text records of distinct six-digit numbers on a grid, in
//   the first normal frame of a new renderer (every text rasterised).
// The smoke size runs always (a box of 4 x 4 x 4 cells: 192 labels; 1000
// texts); the full size (the full-scale box, 50 x 50 x 67 cells: 36,800
// labels of up to seven digits; 10^4 texts) only when QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/render_scene/RenderSceneBench.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer.h"

namespace qvx {
namespace face_labels_bench {

using namespace bench;

constexpr std::int32_t kLoopThreads = 8;
constexpr test::TBoxSize kSmokeBox{4, 4, 4};
constexpr test::TBoxSize kFullBox{50, 50, 67};
constexpr std::int64_t kSmokeTexts = 1000;
constexpr std::int64_t kFullTexts = 10000;
// Geometry flag of element numbers as material texts.
constexpr int kElementNumbersFlag = 20;

// The element numbers of a box's outer sides, as the scene builder makes them; the other records dropped.
struct TLabelScene {
  explicit TLabelScene(test::TBoxSize ASize) : Setting(test::BoxModel(ASize)) {
    {
      test::ScopedLoopThreads threads(kLoopThreads);
      Setting.Flags(kElementNumbersFlag, true);
      Setting.Build();
    }
    TBox box;
    for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer) {
      TPlotRecLayerList& records = Setting.PlotData().GetPlotElementList(static_cast<TPlotRecLayer>(layer));
      for (int i = records.Count() - 1; i >= 0; --i) {
        if (dynamic_cast<const TPlotRecTriText*>(records[i]) == nullptr) {
          records.Delete(i);
          continue;
        }
        records[i]->ExpandBoundingBox(box);
        ++Labels;
      }
    }
    FitWorld(World, box);
  }

  test::SceneSetting Setting;
  TPlotWorldGimbleLockZTop World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Labels = 0;
};

// Text records of distinct six-digit numbers on a square grid in the plane z = 0, half of them on boxes.
struct TTextScene {
  explicit TTextScene(std::int64_t ACount) {
    std::int64_t side = 1;
    while (side * side < ACount) ++side;
    for (std::int64_t i = 0; i < ACount; ++i) {
      const TQvxPointRec p(static_cast<double>(i % side), static_cast<double>(i / side), 0);
      Data.AddText(p, std::to_string(100000 + 7 * i), TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, 0,
                   "Tahoma", 8, {}, 0x000000, 0xFFFFFF, i % 2 == 0, TPlotRecLayer::layerMain);
    }
    FitWorld(World, TQvxPointRec(static_cast<double>(side), static_cast<double>(side), 0));
    Count = ACount;
  }

  TPlotData Data;
  TPlotWorldGimbleLockZTop World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Count = 0;
};

template <class Scene, class Size>
Scene& SceneOf(const benchmark::State& AState, Size ASmoke, Size AFull) {
  return KeptScene<Scene>(AState.range(0), [&] { return std::make_unique<Scene>(Full(AState) ? AFull : ASmoke); });
}

template <class Scene>
std::unique_ptr<TOpenGLRenderer> MakeRenderer(Scene& AScene) {
  return MakeViewRenderer(false, AScene.World, AScene.Picture);
}

void BM_FaceLabelsFirst(benchmark::State& state) {
  StartRenderWithQt();
  TLabelScene& scene = SceneOf<TLabelScene>(state, kSmokeBox, kFullBox);
  TimeFirstFrames(
      state, [&] { return MakeRenderer(scene); }, scene.Setting.PlotData(), scene.Picture, scene.Labels, "labels");
}

void BM_FaceLabelsWarm(benchmark::State& state) {
  StartRenderWithQt();
  TLabelScene& scene = SceneOf<TLabelScene>(state, kSmokeBox, kFullBox);
  TimeWarmFrames(
      state, [&] { return MakeRenderer(scene); }, scene.Setting.PlotData(), scene.Picture, scene.Labels, "labels");
}

void BM_TextLabels(benchmark::State& state) {
  StartRenderWithQt();
  TTextScene& scene = SceneOf<TTextScene>(state, kSmokeTexts, kFullTexts);
  TimeFirstFrames(state, scene, "texts");
}

// Goal of BM_FaceLabelsFirst: under 0.2 s.
BENCHMARK(BM_FaceLabelsFirst)->Apply(Sizes)->Unit(benchmark::kMillisecond);
// Goal of BM_FaceLabelsWarm: under 0.02 s.
BENCHMARK(BM_FaceLabelsWarm)->Apply(Sizes)->Unit(benchmark::kMillisecond);
// Goal of BM_TextLabels: 10^4 text records under 0.2 s.
BENCHMARK(BM_TextLabels)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace face_labels_bench
}  // namespace qvx
