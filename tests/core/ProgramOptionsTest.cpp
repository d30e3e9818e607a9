// The program's own checks of its command line: which words are options and
// project files, and the limits of the options' values.
#include "core/ProgramOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ParametersParser.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace program_options_test {

// Reads the words as the program would. The replaced command line lasts only for this call, while
// the options are returned by value and outlive it. The second read adds the ParaView settings to
// the same options, with 256 as the largest number of pieces.
TProgramOptions Read(const std::vector<std::string>& AWords) {
  const test::ScopedCommandLine commandLine(AWords);
  TProgramOptions options = ReadProgramOptions(TParametersParser::GetParser());
  ReadParaViewOptions(TParametersParser::GetParser(), 256, options);
  return options;
}

TEST(ProgramOptions, WordsAndValuesAreTakenOrRefusedWithTheirProblems) {
  test::ScopedTempFolder folder;
  const std::string box = folder.WriteFile("box.q3d", "x");
  // Each row pairs a command line with its full list of problems, in order, so an extra message
  // fails as surely as a missing one. The box file really exists and adds no problem of its own.
  // The numbers sit at the edges of the limits: ports 999 and 65536 lie just outside the range,
  // 257 pieces are one too many and 256 just fit. The twenty-digit port is too big even for 64
  // bits and must be refused, not wrapped into the range.
  const struct {
    std::vector<std::string> Words;
    std::vector<std::string> Problems;
  } cases[] = {
      {{box, "--ENABLE_NDM", "@", "-nosplash", "/NOSPLASH", "--savecommands", "commands.txt"}, {}},
      {{"--frobnicate=1", "-x", box}, {"unknown option --frobnicate=1", "unknown option -x"}},
      {{folder.Folder(), folder.Path("missing.q3d")},
       {folder.Folder() + " is a folder; name the project file in it",
        "the project file " + folder.Path("missing.q3d") + " does not exist"}},
      {{box, "--scripting-port=999"}, {"--scripting-port needs a port from 1000 to 65535 (--scripting-port=N)"}},
      {{box, "--scripting-port=65536"}, {"--scripting-port needs a port from 1000 to 65535 (--scripting-port=N)"}},
      {{box, "--scripting-port=99999999999999999999"},
       {"--scripting-port needs a port from 1000 to 65535 (--scripting-port=N)"}},
      {{box, "--scripting-port=8080"}, {}},
      {{box, "--paraview="}, {"--paraview needs a folder (--paraview=FOLDER)"}},
      {{box, "--paraview-pieces=4"}, {"--paraview-pieces needs --paraview=FOLDER"}},
      {{box, "--paraview=out", "--paraview-pieces=257"},
       {"--paraview-pieces needs a number of pieces from 1 to 256 (--paraview-pieces=N)"}},
      {{box, "--paraview=out", "--paraview-pieces=256"}, {}},
  };
  for (const auto& c : cases) {
    const TProgramOptions options = Read(c.Words);
    EXPECT_EQ(options.Problems, c.Problems) << c.Words.front() << " " << c.Words.back();
  }
  const TProgramOptions served = Read({box, "--scripting-port=8080", "--paraview=out", "--paraview-pieces=3", "-h"});
  // The options around it are not taken for project files.
  EXPECT_EQ(served.ProjectFiles, std::vector<std::string>{box});
  EXPECT_TRUE(served.Serving && served.Help);
  EXPECT_EQ(served.ScriptingPort, 8080);
  EXPECT_EQ(served.ParaViewFolder, "out");
  EXPECT_EQ(served.ParaViewPieces, 3);
}

}  // namespace program_options_test
}  // namespace qvx
