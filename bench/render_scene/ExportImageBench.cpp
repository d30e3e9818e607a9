// BM_ExportImage: the observable plot of the two tetrahedra's model view of |u|
// (shadings, no page frame) exported as a PNG image into a memory stream: the
// scene built, rendered off screen by the OpenGL renderer on Mesa's software
// renderer, the page composed with its title, legend and rulers, and encoded
// (8-bit RGB, zlib level 7), in a warm process. The smoke size is 600 x 420;
// QVX_BENCH_FULL=1 runs 1800 x 1250.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/UniqueID.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Streams.h"
#include "bench/render_scene/RenderSceneBench.h"
#include "tests/support/ModelViewFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {
namespace export_image_bench {

bool FullSize() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

void BM_ExportImage(benchmark::State& state) {
  bench::StartRenderWithQt();
  const std::int32_t width = FullSize() ? 1800 : 600, height = FullSize() ? 1250 : 420;
  test::ModelViewSetting setting(test::ModelViewSetting::TwoTetrahedra(), TProjectType::ptQuelto3DComplete, 3, false);
  auto view = setting.MakeView(&setting.Catalogue()->TotalDisplacements());
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  QvxPtr<TObservablePlot> plot = test::ModelViewSetting::MakeShadingsPlot(*view, &objects, width, height);
  std::int64_t bytes = 0;
  // Warm: the first picture makes the contexts and frame buffers.
  {
    TMemoryStream warm;
    plot->ExportImageToStream(width, height, warm);
  }
  for (auto _ : state) {
    TMemoryStream stream;
    if (!plot->ExportImageToStream(width, height, stream)) state.SkipWithError("no picture");
    bytes = stream.Size();
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
// Goal of BM_ExportImage: a 1800 x 1250 PNG into memory under 0.25 s in a warm process.
BENCHMARK(BM_ExportImage)->Unit(benchmark::kMillisecond);

}  // namespace export_image_bench
}  // namespace qvx
