// BM_ReportPicturePage: a report picture (1800 × 1250 at 150 pixels per inch,
// with the title block and the legend, no frame or rulers) composed around the
// plot image a fake renderer paints (diagonal colour bands under a mesh of
// lines, about 1540 × 1000 pixels), then written as a PNG file (RGB, zlib level
// 7). The smoke size is a picture of 600 × 420; QVX_BENCH_FULL=1 runs the full one.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ScopedTempFolder.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/VisCoreInit.h"
#include "visualization/core/qt/QtImageCanvas.h"

namespace qvx {
namespace report_picture_bench {

bool FullSize() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

// Qt's painter needs an application; without a display it runs offscreen.
void StartQt() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_viscore_qt";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
  static const bool started = [] {
    initializeVisCore();
    initializeVisCoreQt();
    return true;
  }();
  (void)started;
}

// Twelve legend colours in diagonal bands, and a mesh line every 40 pixels.
void PaintPlot(TRenderBitmap& ABitmap) {
  static const std::uint8_t kBands[12][3] = {{255, 0, 0},   {0, 64, 255},  {0, 128, 255}, {0, 192, 255},
                                             {0, 255, 255}, {0, 255, 128}, {0, 255, 0},   {128, 255, 0},
                                             {255, 255, 0}, {255, 192, 0}, {255, 128, 0}, {255, 0, 0}};
  std::vector<std::uint8_t> row(static_cast<std::size_t>(ABitmap.Width()) * 4);
  for (int y = 0; y < ABitmap.Height(); ++y) {
    for (int x = 0; x < ABitmap.Width(); ++x) {
      const std::uint8_t* c = kBands[((x + 2 * y) / 97) % 12];
      const bool line = x % 40 == 0 || y % 40 == 0 || (x - y) % 40 == 0;
      row[4 * x] = line ? 0 : c[2];
      row[4 * x + 1] = line ? 0 : c[1];
      row[4 * x + 2] = line ? 0 : c[0];
      row[4 * x + 3] = 0xFF;
    }
    ABitmap.WriteBGRARow(y, row.data(), ABitmap.Width());
  }
}

void BM_ReportPicturePage(benchmark::State& state) {
  StartQt();
  const int width = FullSize() ? 1800 : 600, height = FullSize() ? 1250 : 420;
  test::ViewSetting setting;
  setting.Renderers().Pictures().Painter = PaintPlot;
  auto view = setting.MakeShadedView();
  TPrintRecord record;
  record.PrintTitle = true;
  record.PrintLegend = true;
  record.FontScaling = 150;
  test::ScopedTempFolder folder;
  const std::string fileName = folder.Path("3.1 Total displacements.PNG");
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    const std::unique_ptr<TPlotPicture> picture = view->PlotToGraphic(record, width, height);
    picture->SaveToPngFile(fileName);
    bytes = std::filesystem::file_size(fileName);
  }
  const auto& renderings = setting.Renderers().Pictures().Renderings;
  if (!renderings.empty()) {
    state.counters["plot_width"] = renderings.back().Width;
    state.counters["plot_height"] = renderings.back().Height;
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
// Goal of BM_ReportPicturePage: under 0.3 s.
BENCHMARK(BM_ReportPicturePage)->Unit(benchmark::kMillisecond);

}  // namespace report_picture_bench
}  // namespace qvx
