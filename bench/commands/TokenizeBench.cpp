// Speed of reading command lines: 10^5 typical lines (commands with member
// chains, indexers, texts, numbers, sets and comments; about 60 characters on
// average) tokenized and built into expression trees, one after another on one
// thread, as a script of that length runs through the interpreter.
//   BM_TokenizeCommandLines   the whole script; the goal is under 0.1 s
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "commands/QvxTokenExpressionTool.h"
#include "commands/QvxTokenizer.h"
#include "model/CalcModelInit.h"

namespace qvx {
namespace tokenize_bench {

constexpr int kLineCount = 100000;

void EnsureUnits() {
  static const bool initialized = [] {
    initializeCalcModel();
    return true;
  }();
  (void)initialized;
}

// Lines built from the parts a script is made of, in a fixed random order.
std::vector<std::string> TypicalLines(int ACount) {
  const char* const targets[] = {
      "Plate_12", "Soil_3.Material",     "Phases[4].Deform", "Geogrid_7", "Interfaces['Upper'].Stiffness",
      "$view",    "Structures.Beams[12]"};
  const char* const commands[] = {"set", "echo", "setproperties", "rename", "zoom", "show", "info"};
  const char* const values[] = {"'Concrete C30/37'",
                                "2.5E-2",
                                "-17",
                                "True",
                                "(1 2 3)",
                                "\"front view\"",
                                "1500.75",
                                "Clusters[3].Volume",
                                "[12]",
                                "(0.5, 1.5)",
                                "'Sand, dense (drained)'"};
  const char* const comments[] = {"", " # from the script", " # adjusted by hand"};
  std::mt19937 random(7);
  auto pick = [&random](const auto& AItems) {
    return AItems[std::uniform_int_distribution<std::size_t>(0, std::size(AItems) - 1)(random)];
  };
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(ACount));
  for (int i = 0; i < ACount; ++i) {
    std::string line = std::string(pick(targets)) + "." + pick(commands);
    const int valueCount = 1 + static_cast<int>(random() % 4);
    for (int v = 0; v < valueCount; ++v) line += std::string(" ") + pick(values);
    line += pick(comments);
    lines.push_back(std::move(line));
  }
  return lines;
}

void BM_TokenizeCommandLines(benchmark::State& state) {
  EnsureUnits();
  const std::vector<std::string> lines = TypicalLines(kLineCount);
  std::size_t characters = 0;
  for (const auto& line : lines) characters += line.size();
  for (auto _ : state) {
    std::size_t nodes = 0;
    for (const auto& line : lines) {
      const TQvxTokenizer tokenizer(line);
      const TQvxTokenExpressionTool tool(tokenizer);
      nodes += static_cast<std::size_t>(tool.RootExpression().AtomCount() + tool.ErrorCount());
    }
    benchmark::DoNotOptimize(nodes);
  }
  state.SetItemsProcessed(state.iterations() * kLineCount);
  state.counters["characters_per_line"] = static_cast<double>(characters) / kLineCount;
}
// Goal of BM_TokenizeCommandLines: 10^5 lines under 0.1 s on one thread.
BENCHMARK(BM_TokenizeCommandLines)->Unit(benchmark::kMillisecond);

}  // namespace tokenize_bench
}  // namespace qvx
