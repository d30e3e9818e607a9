// A command line (user text) and a caret, analysed for autocompletion over the
// shared namespace (plates, phases, materials, lists, features): whatever the
// bytes, the analysis gives search data or none, and the only exception is the
// program's own "Expected %s, but found %s". With search data, the line is cut
// around the word at the caret (the pieces are parts of the line) and the
// thesaurus gives its candidates, which the three strategies sort.
#include <string>
#include <string_view>

#include "commands/CommandsInit.h"
#include "fuzz/support/FuzzSupport.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/AutoCompleteNamespace.h"
#include "ui/commandline/AutoCompleteInterpreter.h"
#include "ui/commandline/AutoCompleteObjectRegistry.h"
#include "ui/commandline/AutoCompleteSearchStrategies.h"
#include "ui/commandline/AutoCompleteThesaurus.h"
#include "ui/commandline/CommandLineInit.h"
#include "ui/commandline/CommandLinePositions.h"

namespace auto_complete_line_fuzz {

using namespace qvx;

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

struct TWorld {
  test::AutoCompleteNamespace Namespace{40};
  TAutoCompleteThesaurus Thesaurus{&TAutoCompleteObjectRegistryVistar::Class(),
                                   &TAutoCompleteTypeNameGenerator::Class()};
  TWorld() {
    for (TQvxObject* object : Namespace.Objects()) Thesaurus.AddObject(object);
  }
};

}  // namespace auto_complete_line_fuzz

QVX_FUZZ_TARGET(AutoCompleteLine, AData, ASize) {
  using namespace auto_complete_line_fuzz;
  static TWorld* world = nullptr;
  qvx::fuzz::InitializeOnce([] {
    initializeProjMgr();
    initializeCommands();
    initializeCommandLine();
    test::initializeAutoCompleteNamespaceUnits();
    world = new TWorld();
  });
  if (ASize == 0 || ASize > 2048) return 0;
  // The first byte puts the caret: 255 at the end, otherwise that many characters in (clamped).
  const std::string line(reinterpret_cast<const char*>(AData) + 1, ASize - 1);
  const auto length = static_cast<std::int32_t>(TextLengthIn(line, cpuCharacters));
  const std::int32_t caret = AData[0] == 255 ? length : std::min<std::int32_t>(AData[0], length);
  TAutoCompleteInterpreter interpreter(&world->Namespace.Environment());
  std::unique_ptr<TAutoCompleteSearchData> data;
  try {
    data = interpreter.CreateAutoCompleteData(line, caret);
  } catch (const EAutoCompleteInterpreterError& e) {
    Check(e.Message().starts_with("Expected "));
    return 0;
  }
  if (!data) return 0;
  TAutoCompleteResults results;
  interpreter.UpdateResults(line, data->Input, caret, &results);
  Check(results.LeftText.size() + results.RightText.size() <= line.size());
  Check(line.compare(0, results.LeftText.size(), results.LeftText) == 0);
  Check(line.compare(line.size() - results.RightText.size(), results.RightText.size(), results.RightText) == 0);
  TAutoCompleteCandidates candidates;
  world->Thesaurus.CreateCandidates(*data, candidates);
  TAutoCompleteSearchStrategyExactPrefix().PopulateResults(data->Input, candidates, results);
  TAutoCompleteSearchStrategyExactPrefix_Info().PopulateResults(data->Input, candidates, results);
  TAutoCompleteSearchStrategyFuzzy().PopulateResults(data->Input, candidates, results);
  Check(results.Matches.size() == results.Infos.size());
  return 0;
}
