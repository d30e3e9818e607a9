/*
 * Measures edits that go from a text, through the editor of a property link, to its save call,
 * with a recording interpreter attached to the link.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "materials/views/editors/PropertyEditLink.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/PropertyEditorFixtures.h"
#include "tests/support/RecordingInterpreter.h"

namespace qvx {
namespace ip_editor_commit_bench {

// Goal of BM_IPEditorCommit: under 0.1 s for 10^4 edits of a double with unit through the link's save path
void BM_IPEditorCommit(benchmark::State& state) {
  test::EditorFixture fixture;
  test::FakeTreeView view;
  test::RecordingInterpreter interpreter;
  auto link = std::make_shared<TIPPropertyEditLink>(fixture.P("Depth"), fixture.Object.get());
  link->SetInterpreter(&interpreter);
  link->SetSystemOfUnits(&fixture.Millimetres);
  if (!link->PrepareEdit(&view, nullptr, 2)) state.SkipWithError("no editor");
  link->BeginEdit();
  // Valid only after PrepareEdit; the unchecked cast relies on Depth being a double with unit.
  auto& editor = static_cast<TIPDoubleWithUnitEditor&>(*link->Editor());
  constexpr int kEdits = 10000;
  std::int64_t committed = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEdits; ++i) {
      // The texts run from 1 to 9000 and then from 1 to 1000, so each differs from the one before,
      // even across iterations.
      editor.Rule().SetUninterpretedText(std::to_string(1 + i % 9000));
      committed += editor.SaveToIP();
    }
    // Empties the records outside the measured time, so they do not grow from iteration to
    // iteration.
    state.PauseTiming();
    interpreter.Made.clear();
    interpreter.Predicted.clear();
    interpreter.Interpreted.clear();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(committed);
  state.counters["commands_per_edit"] =
      static_cast<double>(committed) / (static_cast<double>(kEdits) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IPEditorCommit)->Unit(benchmark::kMillisecond);

}  // namespace ip_editor_commit_bench
}  // namespace qvx
