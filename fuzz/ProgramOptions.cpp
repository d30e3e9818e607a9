// The program's own checks of its command-line options: the input as a raw
// command-line text split into words, read as the program reads its command
// line (its keys and the toggles it knows, the project files named, the port
// of the remote scripting, the ParaView export's folder and pieces).
//
// Whatever the text, nothing raises; a project file taken exists and is no
// folder; each "--" word of an unknown key is a problem that names it; a port,
// a folder and a count of pieces taken are within their limits, and a value
// refused is a problem.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/ParametersParser.h"
#include "core/ProgramOptions.h"
#include "core/ShellTools.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/support/ScopedCommandLine.h"

namespace program_options_fuzz {

using namespace qvx;

constexpr std::int32_t kMaxPieces = 256;

// The problems said, looked up in constant time: a line of many unknown keys makes as many problems, each
// looked for once.
using TSaid = std::unordered_set<std::string_view>;

bool Said(const TSaid& AProblems, const std::string& AProblem) { return AProblems.contains(AProblem); }

void Check(const std::vector<std::string>& AWords) {
  const test::ScopedCommandLine commandLine(AWords);
  const TParametersParser& parser = TParametersParser::GetParser();
  TProgramOptions options = ReadProgramOptions(parser);
  const std::size_t wordProblems = options.Problems.size();
  ReadParaViewOptions(parser, kMaxPieces, options);
  if (options.Problems.size() > AWords.size() + 3 || options.ProjectFiles.size() > AWords.size()) __builtin_trap();
  for (const std::string& problem : options.Problems)
    if (problem.empty()) __builtin_trap();
  const TSaid said(options.Problems.begin(), options.Problems.end());
  for (const std::string& file : options.ProjectFiles) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) || std::filesystem::is_directory(file, error)) __builtin_trap();
  }
  for (const std::string& word : AWords) {
    if (!word.starts_with("--")) continue;
    const std::string key =
        word.substr(2, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 2);
    if (!IsProgramOptionKey(key) && !Said(said, "unknown option " + word)) __builtin_trap();
  }
  if (options.Serving != parser.HasKey("scripting-port")) __builtin_trap();
  const bool portRefused = Said(said, "--scripting-port needs a port from 1000 to 65535 (--scripting-port=N)");
  if (options.Serving && (options.ScriptingPort == 0) != portRefused) __builtin_trap();
  if (options.ScriptingPort != 0 && (options.ScriptingPort < 1000 || options.ScriptingPort > 65535)) __builtin_trap();
  if (options.ParaViewFolder.has_value() != parser.HasKey("paraview")) __builtin_trap();
  if (options.ParaViewPieces < 0 || options.ParaViewPieces > kMaxPieces) __builtin_trap();
  if (options.ParaViewPieces > 0 && !options.ParaViewFolder) __builtin_trap();
  // The ParaView options add their problems after those of the words.
  if (options.Problems.size() > wordProblems + 2) __builtin_trap();
}

}  // namespace program_options_fuzz

QVX_FUZZ_TARGET(ProgramOptions, AData, ASize) {
  const std::string_view text(reinterpret_cast<const char*>(AData), ASize);
  program_options_fuzz::Check(qvx::SplitCommandLine(text));
  return 0;
}
