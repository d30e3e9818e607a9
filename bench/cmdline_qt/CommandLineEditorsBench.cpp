// The command-line editors on QScintilla, on Qt's offscreen platform: styling
// one command line, adding a long session to the transcript, and copying a
// large selection of it.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "commands/CommandsInit.h"
#include "tests/support/CommandEntities.h"
#include "ui/commandline/CommandLineInit.h"
#include "ui/commandline/qt/CLE_Scintilla.h"
#include "ui/commandline/qt/CLE_VCL.h"

namespace qvx {
namespace command_line_editors_bench {

// The program's application, with the command line's units started once.
void EnsureApplication() {
  static const bool started = [] {
    bench::EnsureBenchApplication();
    initializeCommands();
    initializeCommandLine();
    return true;
  }();
  (void)started;
}

// A command of 200 characters with tokens of every kind.
std::string LongCommand() {
  std::string command = "set Plate_1.Thickness = 0.5";
  int i = 0;
  while (command.size() < 190) command += " Phase_" + std::to_string(i++) + " 'text' 12 2.5e3 $depth";
  command.resize(190);
  command += " # note!!";
  return command;
}

std::unique_ptr<TCommandLineEntity> SessionEntity(int AIndex) {
  return test::CommandEntity("set Plate_" + std::to_string(AIndex) + ".Thickness 0.5", AIndex, AIndex % 7 != 3, 0,
                             {{"Thickness of Plate_" + std::to_string(AIndex) + " set to 0.5 m", fkSuccess}});
}

}  // namespace command_line_editors_bench

// Goal of BM_HighlightCommand: a 200-character command styled under 50 us.
static void BM_HighlightCommand(benchmark::State& state) {
  using namespace command_line_editors_bench;
  EnsureApplication();
  TCLE_Scintilla_CommandHistory editor;
  editor.AddTextFromEntity(*test::CommandEntity(LongCommand(), 0, false, 120));
  for (auto _ : state) {
    editor.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
    editor.HighlightCommand(0, false, 120, 0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HighlightCommand)->Unit(benchmark::kMicrosecond);

// Goal of BM_TranscriptAppend: 10^4 entities (a command and its response each) added to the Scintilla
// transcript under 0.5 s.
static void BM_TranscriptAppend(benchmark::State& state) {
  using namespace command_line_editors_bench;
  EnsureApplication();
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<TCommandLineEntity>> session;
  for (int i = 0; i < count; ++i) session.push_back(SessionEntity(i));
  for (auto _ : state) {
    TCLE_Scintilla_CommandHistory editor;
    for (const auto& entity : session) editor.AddTextFromEntity(*entity);
    benchmark::DoNotOptimize(editor.LinesCount());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TranscriptAppend)->Arg(bench::SmokeOr(100, 10000))->Unit(benchmark::kMillisecond);

// Goal of BM_CopySmart: a selection of 10^4 lines of commands and responses copied under 50 ms.
static void BM_CopySmart(benchmark::State& state) {
  using namespace command_line_editors_bench;
  EnsureApplication();
  const int lines = static_cast<int>(state.range(0));
  TCLE_Scintilla_CommandHistory editor;
  for (int i = 0; i < lines / 2; ++i) editor.AddTextFromEntity(*SessionEntity(i));
  const auto end = static_cast<std::int32_t>(editor.Text().size());
  for (auto _ : state) benchmark::DoNotOptimize(editor.GetTextRangeSmart(0, end));
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CopySmart)->Arg(bench::SmokeOr(200, 10000))->Unit(benchmark::kMillisecond);

// Goal of BM_RichEditBurst: the rich-edit transcript, 10^4 entities waiting at the end of a lock, shows them
// for at most 0.25 s before it hands back (the burst of delayed display).
static void BM_RichEditBurst(benchmark::State& state) {
  using namespace command_line_editors_bench;
  EnsureApplication();
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<TCommandLineEntity>> session;
  for (int i = 0; i < count; ++i) session.push_back(SessionEntity(i));
  int left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto editor = std::make_unique<TCLE_RichEdit_CommandHistory>();
    editor->SetOptions({cleoAllowDelayedUpdate});
    editor->BeginUpdate();
    for (const auto& entity : session) editor->AddTextFromEntity(*entity);
    state.ResumeTiming();
    editor->EndUpdate();
    state.PauseTiming();
    left = editor->WaitingEntityCount();
    editor.reset();
    state.ResumeTiming();
  }
  state.counters["entities_left_waiting"] = left;
}
BENCHMARK(BM_RichEditBurst)->Arg(bench::SmokeOr(100, 10000))->Unit(benchmark::kMillisecond);

}  // namespace qvx
