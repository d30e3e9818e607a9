#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <memory>

#include "bench/support/BenchQtApplication.h"
#include "materials/views/editors/IPValueRenderers.h"
#include "tests/support/PropertyEditorFixtures.h"
#include "ui/explorer/qt/QtTreeCanvas.h"

namespace qvx {
namespace render_ip_values_bench {

// Goal of BM_RenderIPValues: under 0.5 s for 10^5 value cells of mixed kinds drawn on a QImage (offscreen)
void BM_RenderIPValues(benchmark::State& state) {
  bench::EnsureBenchApplication();
  test::EditorFixture fixture;
  fixture.Typed<TIPText>("Label")->SetValue("Retaining wall");
  fixture.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  fixture.Typed<TIPColor>("Colour")->SetValue(0x0000FF);
  const std::array<const char*, 9> kinds = {"Label", "Notes", "Colour", "Flag", "Mode",
                                            "Count", "Ratio", "Depth",  "Blob"};
  constexpr int kCells = 100000;
  constexpr int kRows = 60;
  constexpr int kRowHeight = 18;
  QImage image(300, kRows * kRowHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    TQtTreeCanvas canvas(painter);
    for (int i = 0; i < kCells; ++i) {
      TQvxIntrinsicProperty* property = fixture.P(kinds[static_cast<std::size_t>(i) % kinds.size()]);
      const int top = (i % kRows) * kRowHeight;
      TIPValueRenderersRegistry::CreateIPRendererFor(property)->RenderIPToCanvas(property, &fixture.Millimetres, canvas,
                                                                                 {0, top, 300, top + kRowHeight}, {});
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_RenderIPValues)->Unit(benchmark::kMillisecond);

}  // namespace render_ip_values_bench
}  // namespace qvx
