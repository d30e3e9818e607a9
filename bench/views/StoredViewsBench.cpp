// Reading a project's stored-views file, and writing films from frame bitmaps.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "platform/os/Registry.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/StoredViewFiles.h"
#include "ui/views/AviWriter.h"
#include "ui/views/StoredViews.h"
#include "visualization/scene/SceneInit.h"

namespace qvx {
namespace stored_views_bench {

void RunLoadStoredViews(benchmark::State& AState);

// Goal of BM_LoadStoredViews: 50 stored views read under 0.2 s.
void BM_LoadStoredViews(benchmark::State& AState) {
  SetRegistryStore(std::make_shared<TMemoryRegistryStore>());
  initializeScene();
  // The project and its views go before the scene units end: their objects leave the units' registers.
  RunLoadStoredViews(AState);
  finalizeScene();
}

void RunLoadStoredViews(benchmark::State& AState) {
  test::ScopedPrompts prompts;
  test::ViewSetting setting;
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("StoredViews");
  for (std::int64_t i = 0; i < AState.range(0); ++i)
    test::AppendModelStoredView(root.append_child("StoredView"), setting, "View " + std::to_string(i),
                                static_cast<std::int32_t>(i), 1);
  std::ostringstream out;
  document.save(out);
  const std::string text = out.str();
  TStoredViewList list;
  for (auto _ : AState) {
    list.LoadFromBuffer(text.data(), text.size(), &setting.Project());
    benchmark::DoNotOptimize(list.Count());
  }
  if (list.Count() != AState.range(0)) AState.SkipWithError("views were lost");
  list.DeleteAll();
}
BENCHMARK(BM_LoadStoredViews)->Arg(50)->Unit(benchmark::kMillisecond);

// Goal of BM_AviWrite: 100 frames of 1280 x 720 into an MJPEG AVI under 2 s on 8 cores.
void BM_AviWrite(benchmark::State& AState) {
  test::ScopedPrompts prompts;
  test::ScopedTempFolder folder;
  constexpr int width = 1280, height = 720;
  std::vector<std::string> frames;
  std::vector<std::int32_t> pixels(static_cast<std::size_t>(width * height));
  for (std::int64_t i = 0; i < AState.range(0); ++i) {
    // A moving gradient, so that frames differ.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels[static_cast<std::size_t>(y * width + x)] =
            static_cast<std::int32_t>(((x + i * 8) & 0xFF) | ((y & 0xFF) << 8) | (((x + y) & 0xFF) << 16));
    char name[32];
    std::snprintf(name, sizeof name, "/frame%04X.bmp", static_cast<unsigned>(i));
    frames.push_back(folder.Folder() + name);
    SaveBitmapFile(frames.back(), width, height, pixels.data());
  }
  const TAviCompressor mjpeg{"MJPEG (Motion JPEG)", "mjpeg", "MJPG"};
  for (auto _ : AState) {
    TAviWriter writer;
    writer.SetWidth(width);
    writer.SetHeight(height);
    writer.SetFrameTime(33);
    writer.SetCompressor(mjpeg);
    writer.BitmapNames() = frames;
    writer.SetFileName(folder.Folder() + "/film.avi");
    writer.Write();
    if (writer.LastResult() != avi_result::kOk) AState.SkipWithError("the film was not written");
  }
}
// Four frames, written once, at smoke size.
BENCHMARK(BM_AviWrite)
    ->Arg(bench::SmokeOr<std::int64_t>(4, 100))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::SmokeOr<std::int64_t>(1, 3));

}  // namespace stored_views_bench
}  // namespace qvx
