#include <benchmark/benchmark.h>

#include <QWidget>

#include <array>
#include <memory>
#include <string>

#include "bench/support/BenchQtApplication.h"
#include "materials/views/qt/QtIPEditorControls.h"
#include "tests/support/PropertyEditorFixtures.h"

namespace qvx {
namespace create_qt_editors_bench {

// Goal of BM_CreateQtEditors: under 0.5 s for 10^3 mixed editors created over a cell, shown and freed (offscreen)
void BM_CreateQtEditors(benchmark::State& state) {
  bench::EnsureBenchApplication();
  test::EditorFixture fixture;
  TIPEditorControlFactory previous = InstallQtIPEditorControls();
  QWidget tree;
  tree.resize(400, 300);
  tree.show();
  const std::array<const char*, 8> kinds = {"Label", "Notes", "Colour", "Flag", "Mode", "Count", "Ratio", "Depth"};
  constexpr int kEditors = 1000;
  for (auto _ : state) {
    for (int i = 0; i < kEditors; ++i) {
      std::unique_ptr<TBaseIPEditor> editor = TIPEditorCreators::GetIPEditor(
          fixture.P(kinds[static_cast<std::size_t>(i) % kinds.size()]), fixture.Object.get(), nullptr, &tree);
      editor->SetBoundsRect({120, 40, 150, 21});
      editor->Show();
      benchmark::DoNotOptimize(editor->Visible());
    }
  }
  SetIPEditorControlFactory(std::move(previous));
}
BENCHMARK(BM_CreateQtEditors)->Unit(benchmark::kMillisecond);

}  // namespace create_qt_editors_bench
}  // namespace qvx
