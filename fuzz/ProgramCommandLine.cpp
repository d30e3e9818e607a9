// The program's own command line: the input as a raw command-line text split
// into words (as programs the viewer starts get theirs), and those words read
// by the command-line parser as the program reads its arguments (key entries,
// typed values, existing files, hidden toggles named on the command line).
//
// Whatever the text, the words are non-empty and hold no double quote, and
// words joined again split into the same words; the parser has one entry per
// "--" word, finds each key's first entry, answers its values and toggles
// consistently, and refuses a source index outside its words with its error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/ParametersParser.h"
#include "core/ShellTools.h"
#include "fuzz/support/FuzzSupport.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "tests/support/ScopedCommandLine.h"

namespace program_command_line_fuzz {

using namespace qvx;

void CheckWords(std::string_view AText, const std::vector<std::string>& AWords) {
  std::size_t characters = 0;
  bool controls = false;
  for (const std::string& word : AWords) {
    if (word.empty() || word.find('"') != std::string::npos) __builtin_trap();
    characters += word.size();
    for (const char c : word) controls = controls || (IsBlankOrControl(c) && c != ' ');
  }
  if (characters > AText.size()) __builtin_trap();
  // Joining quotes the words that hold a blank; a word with a control character
  // inside (only a quoted stretch gives one) is not quoted by it.
  if (!controls && SplitCommandLine(JoinCommandLineArgs(AWords, static_cast<int>(AWords.size()))) != AWords)
    __builtin_trap();
}

void CheckParser(const std::vector<std::string>& AWords) {
  const test::ScopedCommandLine commandLine(AWords);
  const TParametersParser& parser = TParametersParser::GetParser();
  if (parser.SourceParametersCount() != static_cast<int>(AWords.size())) __builtin_trap();
  std::size_t keyed = 0;
  for (int i = 0; i < parser.SourceParametersCount(); ++i) {
    const std::string& word = parser.GetSourceParameter(i);
    if (word != AWords[static_cast<std::size_t>(i)]) __builtin_trap();
    if (word.starts_with("--")) ++keyed;
  }
  for (const int outside : {-1, parser.SourceParametersCount()}) {
    try {
      (void)parser.GetSourceParameter(outside);
      __builtin_trap();
    } catch (const EStringListError&) {}
  }
  if (parser.ParameterKeyValues().size() != keyed) __builtin_trap();
  for (const TParameterKeyValue& entry : parser.ParameterKeyValues()) {
    const TParameterKeyValue* first = parser.GetKeyValue(entry.Key());
    if (!first || !SameTextAscii(first->Key(), entry.Key()) || !parser.HasKey(entry.Key())) __builtin_trap();
    const std::string value = parser.GetParamValue(entry.Key(), "-");
    if (value != (first->Value().empty() ? "-" : first->Value())) __builtin_trap();
    (void)parser.GetParamIntValue(entry.Key(), -1);
    (void)parser.GetParamFloatValue(entry.Key(), -1.0);
    // A toggle named on the command line is what its value says, on without a Boolean word.
    if (ReadHiddenSetting(entry.Key()) != parser.GetParamBoolValue(entry.Key(), true)) __builtin_trap();
  }
  for (const std::string& file : parser.ExistingFileNames()) {
    const std::size_t dot = file.find_last_of("./");
    const std::string ext = dot != std::string::npos && file[dot] == '.' ? file.substr(dot) : std::string();
    if (parser.GetFileNameByExt(ext).empty()) __builtin_trap();
  }
}

}  // namespace program_command_line_fuzz

QVX_FUZZ_TARGET(ProgramCommandLine, AData, ASize) {
  using namespace program_command_line_fuzz;
  const std::string_view text(reinterpret_cast<const char*>(AData), ASize);
  const std::vector<std::string> words = qvx::SplitCommandLine(text);
  CheckWords(text, words);
  CheckParser(words);
  return 0;
}
