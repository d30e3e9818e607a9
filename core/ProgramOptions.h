// The program's own checks of its command line: which words are its options,
// which name project files, and whether the options' values are what they must
// be. What the words ask for, and what is wrong with them, each problem once; a
// command line with a problem opens nothing (the program says each and ends).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

class TParametersParser;

struct TProgramOptions {
  // The words that name existing files (not folders), in their order.
  std::vector<std::string> ProjectFiles;
  // What is wrong with the words, in their order.
  std::vector<std::string> Problems;
  // "-h" among the words.
  bool Help = false;
  // --scripting-port=N: the run serves the remote scripting on the port N (0 when the value is wrong).
  bool Serving = false;
  std::int32_t ScriptingPort = 0;
  // --paraview=FOLDER: the folder the opened projects are exported to.
  std::optional<std::string> ParaViewFolder;
  // --paraview-pieces=N with a right N (0 without it).
  std::int32_t ParaViewPieces = 0;
};

// The keys of the program itself and of the units that read the command line, and every toggle the program reads
// (compared without regard to ASCII case).
bool IsProgramOptionKey(std::string_view AKey);

// The words of the parser read as the program's command line: an unknown option, a project file that does not
// exist or is a folder, and a port outside 1000 to 65535 are its problems. The start marks of the suite's launcher
// ("@", "-nosplash", "/nosplash") are passed over. Raises nothing.
TProgramOptions ReadProgramOptions(const TParametersParser& AParser);

// The ParaView export's options added to AOptions: an empty folder or one with a double quote, and a count of
// pieces outside 1 to AMaxPieces or without --paraview, are problems. Raises nothing.
void ReadParaViewOptions(const TParametersParser& AParser, std::int32_t AMaxPieces, TProgramOptions& AOptions);

}  // namespace qvx
