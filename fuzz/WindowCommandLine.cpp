// A command line (user text) and a caret (the first byte) as the command line
// treats the lines the main window answers, over a window that routes
// "activeproject." to a few commands and "activeproject.activeview." to a few
// more: a routed line is completed and run, anything else is left to the
// interpreter's completion. The line's cut is made of parts of the line,
// every match is one of the window's words in lower case, the window gets the
// line as typed, and a line it does not do is answered with a message.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "runtime/AsciiText.h"
#include "ui/commandline/AutoCompleteResults.h"
#include "ui/commandline/CommandLinePositions.h"
#include "ui/commandline/WindowCommandLines.h"

namespace window_command_line_fuzz {

using namespace qvx;

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

std::vector<std::string> WordsAfter(std::string_view APrefix) {
  if (APrefix.empty()) return {"ACTIVEPROJECT."};
  if (SameTextAscii(APrefix, "ACTIVEPROJECT.")) return {"ADDMODELVIEW", "ADDCROSSSECTIONVIEW", "ACTIVEVIEW."};
  if (SameTextAscii(APrefix, "ACTIVEPROJECT.ACTIVEVIEW.")) return {"SETVIEWFLAG", "SWITCHPLOTTYPE"};
  return {};
}

bool IsWindowWord(const std::string& AMatch) {
  for (std::string_view prefix : {"", "ACTIVEPROJECT.", "ACTIVEPROJECT.ACTIVEVIEW."})
    for (const std::string& word : WordsAfter(prefix))
      if (AsciiLowerCase(word.ends_with('.') ? word.substr(0, word.size() - 1) : word) == AMatch) return true;
  return false;
}

// The cut around the completed part: parts of the line, with matches and infos alike in number.
void CheckCut(const std::string& ALine, const TAutoCompleteResults& AResults) {
  Check(AResults.Matches.size() == AResults.Infos.size());
  if (AResults.Count() == 0) return;
  Check(AResults.LeftText.size() + AResults.FixedText.size() + AResults.RightText.size() <= ALine.size());
  Check(ALine.compare(0, AResults.LeftText.size(), AResults.LeftText) == 0);
  Check(ALine.compare(AResults.LeftText.size(), AResults.FixedText.size(), AResults.FixedText) == 0);
  Check(ALine.compare(ALine.size() - AResults.RightText.size(), AResults.RightText.size(), AResults.RightText) == 0);
}

}  // namespace window_command_line_fuzz

QVX_FUZZ_TARGET(WindowCommandLine, AData, ASize) {
  using namespace window_command_line_fuzz;
  if (ASize == 0 || ASize > 4096) return 0;
  // The first byte puts the caret: 255 at the end, otherwise that many characters in (clamped).
  const std::string line(reinterpret_cast<const char*>(AData) + 1, ASize - 1);
  const auto length = static_cast<std::int32_t>(TextLengthIn(line, cpuCharacters));
  const std::int32_t caret = AData[0] == 255 ? length : std::min<std::int32_t>(AData[0], length);
  std::vector<std::string> handed;
  TWindowCommands commands;
  commands.WordsAfter = WordsAfter;
  commands.Run = [&handed](const std::string& ALine) {
    handed.push_back(ALine);
    return ALine.size() % 3 == 0 ? std::string() : std::string(ALine.size() % 3 == 1 ? "Unknown Command" : "NYI");
  };

  TAutoCompleteResults results;
  const bool routed = CompleteWindowCommandLine(line, caret, caret, caret, commands, results);
  Check(routed == IsWindowCommandLine(line, commands));
  CheckCut(line, results);
  for (const std::string& match : results.Matches) Check(IsWindowWord(match));
  if (!routed) {
    // Beside another completion of the first word: the prefix joins it, the cut stays one of the line.
    TAutoCompleteResults others;
    OfferWindowPrefixes(line, caret, caret, caret, commands, others);
    CheckCut(line, others);
    Check(others.Count() <= 1);
    return 0;
  }
  std::string message;
  const bool done = RunWindowCommandLine(line, commands, message);
  Check(handed.size() == 1 && handed.front() == line);
  Check(done == message.empty());
  return 0;
}
