/*
 * Checks the command line in two passes over the same parser. ReadProgramOptions first sorts the
 * raw words into options, project files and problems, then fetches the port by its key;
 * ReadParaViewOptions does the same for the export's keys and adds to the same TProgramOptions.
 * Wrong input is reported as text in Problems, and the other fields may still be filled, so a
 * caller has to look at Problems before acting on them.
 */
#include "core/ProgramOptions.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/HiddenSettings.h"
#include "core/ParametersParser.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace program_options {

// The whole text as a decimal number from AMin to AMax.
std::optional<long> NumberIn(const std::string& AText, long AMin, long AMax) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so a value left from an earlier call
  // would look like a range error.
  errno = 0;
  const long value = std::strtol(AText.c_str(), &end, 10);
  // The empty text needs its own test: strtol stops at its terminator at once and returns 0, which
  // would pass wherever 0 is in range.
  if (AText.empty() || *end != '\0' || errno == ERANGE || value < AMin || value > AMax) return std::nullopt;
  return value;
}

}  // namespace program_options

bool IsProgramOptionKey(std::string_view AKey) {
  for (const char* key : {"picture", "cross-section", "structural-forces", "structures", "paraview", "paraview-pieces",
                          "version", "help", "savecommands", "saveobjects", "tempdir", "language", "scripting-port",
                          "exit-after-first-frame", "exit-when-shown", "run-testsuite"})
    if (SameTextAscii(AKey, key)) return true;
  return IsKnownHiddenSetting(AKey);
}

TProgramOptions ReadProgramOptions(const TParametersParser& AParser) {
  TProgramOptions options;
  for (int i = 0; i < AParser.SourceParametersCount(); ++i) {
    const std::string& word = AParser.GetSourceParameter(i);
    // The start marks of the suite's launcher.
    if (word == "@" ||
        (word.size() > 1 && (word[0] == '-' || word[0] == '/') && SameTextAscii(word.substr(1), "nosplash")))
      continue;
    if (word == "-h") {
      options.Help = true;
      continue;
    }
    // Tested before the single dash, which would also match these words. In
    // "--scripting-port=5000" the equals sign is at 16, so the key is the 14 characters from
    // position 2.
    if (word.rfind("--", 0) == 0) {
      const std::size_t equals = word.find('=');
      const std::string key = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      if (!IsProgramOptionKey(key)) {
        options.Problems.push_back(Format("unknown option %s", {word}));
        continue;
      }
      // "--savecommands FILE": the word after a catalogue key is its file.
      if ((SameTextAscii(key, "savecommands") || SameTextAscii(key, "saveobjects")) && equals == std::string::npos &&
          i + 1 < AParser.SourceParametersCount() && AParser.GetSourceParameter(i + 1).rfind("--", 0) != 0)
        ++i;
      continue;
    }
    if (word.size() > 1 && word[0] == '-') {
      options.Problems.push_back(Format("unknown option %s", {word}));
      continue;
    }
    std::error_code error;
    // The form with an error code reports a missing file through the status instead of throwing.
    const auto status = std::filesystem::status(word, error);
    if (std::filesystem::is_directory(status))
      options.Problems.push_back(Format("%s is a folder; name the project file in it", {word}));
    else if (!std::filesystem::exists(status))
      options.Problems.push_back(Format("the project file %s does not exist", {word}));
    else options.ProjectFiles.push_back(word);
  }
  options.Serving = AParser.HasKey("scripting-port");
  if (options.Serving) {
    const std::optional<long> port =
        program_options::NumberIn(AParser.GetParamValue("scripting-port", ""), 1000, 65535);
    // A bare --scripting-port has the value "" and ends here too. Serving stays true with port 0.
    if (!port) options.Problems.push_back("--scripting-port needs a port from 1000 to 65535 (--scripting-port=N)");
    options.ScriptingPort = port ? static_cast<std::int32_t>(*port) : 0;
  }
  return options;
}

void ReadParaViewOptions(const TParametersParser& AParser, std::int32_t AMaxPieces, TProgramOptions& AOptions) {
  if (AParser.HasKey("paraview")) {
    AOptions.ParaViewFolder = AParser.GetParamValue("paraview", "");
    // The folder stays set even when it is wrong, so --paraview-pieces does not add a second
    // problem about a missing --paraview.
    if (AOptions.ParaViewFolder->empty()) AOptions.Problems.push_back("--paraview needs a folder (--paraview=FOLDER)");
    else if (AOptions.ParaViewFolder->find('"') != std::string::npos)
      AOptions.Problems.push_back("the folder of --paraview cannot hold a double quote");
  }
  if (AParser.HasKey("paraview-pieces")) {
    const std::optional<long> pieces =
        program_options::NumberIn(AParser.GetParamValue("paraview-pieces", ""), 1, AMaxPieces);
    if (!AOptions.ParaViewFolder) AOptions.Problems.push_back("--paraview-pieces needs --paraview=FOLDER");
    else if (!pieces)
      AOptions.Problems.push_back(
          Format("--paraview-pieces needs a number of pieces from 1 to %d (--paraview-pieces=N)", {AMaxPieces}));
    else AOptions.ParaViewPieces = static_cast<std::int32_t>(*pieces);
  }
}

}  // namespace qvx
