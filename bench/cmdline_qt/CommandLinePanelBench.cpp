// The command-line panel over the namespace of 10^4 named objects, on Qt's
// offscreen platform: one typed character (completion, inline text, pop-up)
// and one command run from the panel to its transcript.
#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "commands/CommandsInit.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/AutoCompleteNamespace.h"
#include "ui/commandline/AutoCompleteObjectRegistry.h"
#include "ui/commandline/AutoCompleter.h"
#include "ui/commandline/CommandLineInit.h"
#include "ui/commandline/qt/CLE_Widget.h"
#include "ui/commandline/qt/CommandLineQtInit.h"
#include "ui/commandline/qt/CommandLinePanel.h"

namespace qvx {
namespace command_line_panel_bench {

struct TPanelSetup {
  TPanelSetup() {
    bench::EnsureBenchApplication();
    initializeProjMgr();
    initializeCommands();
    initializeCommandLine();
    initializeCommandLineQt();
    test::initializeAutoCompleteNamespaceUnits();
    Namespace = std::make_unique<test::AutoCompleteNamespace>(bench::SmokeOr(500, 10000));
    Interpreter =
        std::make_unique<TQvxInterpreter>(Namespace->Manager(), std::span<TObject* const>{}, &Successful, &All);
    Completer = std::make_unique<TQvxAutoCompleter>(
        std::make_unique<TAutoCompleteThesaurus>(&TAutoCompleteObjectRegistryVistar::Class(),
                                                 &TAutoCompleteTypeNameGenerator::Class()),
        std::make_unique<TAutoCompleteInterpreter>(&Interpreter->Environment()));
    Completer->SetEnabled(true);
    Window = std::make_unique<QWidget>();
    Window->resize(700, 360);
    Panel = new TfrCommandLine(Window.get());
    Panel->setGeometry(0, 0, 700, 360);
    Panel->Initialize(Interpreter.get(), {}, Completer.get());
    Window->show();
  }
  QWidget& Input() const { return *WidgetOf(Panel->Input()); }

  std::unique_ptr<test::AutoCompleteNamespace> Namespace;
  TCommandHistory Successful, All;
  std::unique_ptr<TQvxInterpreter> Interpreter;
  std::unique_ptr<TQvxAutoCompleter> Completer;
  std::unique_ptr<QWidget> Window;  // made once the application is there
  TfrCommandLine* Panel = nullptr;
};

// Kept to the end: the application may be another benchmark's.
TPanelSetup& Setup() {
  static TPanelSetup* setup = new TPanelSetup();
  return *setup;
}

// One key pressed and released on the widget, as the platform would send it
// (Qt's test devices would outlive the application's end at exit).
void Press(QWidget& AWidget, int AKey, const QString& AText) {
  QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
  QCoreApplication::sendEvent(&AWidget, &press);
  QKeyEvent release(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
  QCoreApplication::sendEvent(&AWidget, &release);
}

void ReportLatencies(benchmark::State& AState, std::vector<double>& ALatencies) {
  std::sort(ALatencies.begin(), ALatencies.end());
  if (ALatencies.empty()) return;
  AState.counters["latency_p50_ms"] = ALatencies[ALatencies.size() / 2];
  AState.counters["latency_p99_ms"] = ALatencies[std::min(ALatencies.size() - 1, ALatencies.size() * 99 / 100)];
}

}  // namespace command_line_panel_bench

// Goal of BM_AutoCompleteKeystroke: one typed character in the panel (results, inline text, pop-up) over the
// 10^4-object namespace, latency_p50_ms <= 3, latency_p99_ms <= 10.
static void BM_AutoCompleteKeystroke(benchmark::State& state) {
  using namespace command_line_panel_bench;
  TPanelSetup& setup = Setup();
  std::vector<double> latencies;
  const std::string typed = "echo Plate_1";
  for (auto _ : state) {
    setup.Panel->ClearCommandText();
    for (const char c : typed) {
      const auto start = std::chrono::steady_clock::now();
      const QChar character = QLatin1Char(c);
      Press(setup.Input(), character.isLetter() ? character.toUpper().unicode() : c, QString(character));
      latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  ReportLatencies(state, latencies);
}
BENCHMARK(BM_AutoCompleteKeystroke)->Unit(benchmark::kMillisecond)->Iterations(bench::SmokeOr(2, 20));

// Goal of BM_RunCommandFromPanel: Enter on "echo Plate_1" to the updated transcript under 5 ms.
static void BM_RunCommandFromPanel(benchmark::State& state) {
  using namespace command_line_panel_bench;
  TPanelSetup& setup = Setup();
  setup.Panel->Initialize(setup.Interpreter.get(), {}, nullptr);  // Enter runs at once, no completion
  for (auto _ : state) {
    setup.Panel->Input().SetText("echo Plate_1");
    Press(setup.Input(), Qt::Key_Return, QStringLiteral("\r"));
  }
  state.counters["commands"] = setup.All.Count();
}
BENCHMARK(BM_RunCommandFromPanel)->Unit(benchmark::kMillisecond)->Iterations(bench::SmokeOr(5, 200));

}  // namespace qvx
