// The converter run: its arguments as the stand-in converter receives them
// (no -t when empty, folders without a trailing delimiter, a name with quotes
// and blanks one argument), exit codes to result codes and their texts, a
// missing converter, and the temporary database made through the task.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "features/export/ConverterExecutor.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

namespace converter_executor_test {

// RunConverter takes a folder and looks for the executable in it, so only the parent path is kept.
const std::string FakeFolder = fs::path(QVX_TEST_FAKE_CONVERTER).parent_path().string();

struct Environment {
  explicit Environment(const std::string& AArgumentsFile, const char* AExit = nullptr) {
    ::setenv("QVX_FAKE_CONVERTER_ARGS", AArgumentsFile.c_str(), 1);
    // Without an exit text the variable is removed, so that a value set earlier cannot leak into
    // this run.
    if (AExit) ::setenv("QVX_FAKE_CONVERTER_EXIT", AExit, 1);
    else ::unsetenv("QVX_FAKE_CONVERTER_EXIT");
  }
  ~Environment() {
    ::unsetenv("QVX_FAKE_CONVERTER_ARGS");
    ::unsetenv("QVX_FAKE_CONVERTER_EXIT");
  }
};

// Reads the arguments back one per line, so an argument with blanks stays whole. A file that
// cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::string& AFile) {
  std::ifstream in(AFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace converter_executor_test

using namespace converter_executor_test;

TEST(ConverterExecutor, ArgumentsGoAsArgvWithoutTrailingDelimiters) {
  ScopedTempFolder dir;
  const Environment environment(dir.Path("args.txt"), "0");
  const std::string data = dir.Path("Dam \"A\" data/");
  // An empty temporary folder and an empty existing database add no arguments at all, not even
  // empty ones.
  EXPECT_EQ(RunConverter(FakeFolder, data, "", dir.Path("x/data.db"), ""), 0);
  EXPECT_EQ(Lines(dir.Path("args.txt")),
            (std::vector<std::string>{"-r", dir.Path("Dam \"A\" data"), "-d", dir.Path("x/data.db")}));
  // The converter folder may end in a delimiter as well, and an existing database adds both a
  // switch and its file.
  EXPECT_EQ(RunConverter(FakeFolder + "/", data, dir.Path("tmp/"), dir.Path("x/data.db"), dir.Path("old.db")), 0);
  EXPECT_EQ(
      Lines(dir.Path("args.txt")),
      (std::vector<std::string>{"-r", dir.Path("Dam \"A\" data"), "-d", dir.Path("x/data.db"), "-t", dir.Path("tmp"),
                                "--use-existing-database", "--existing-database-file", dir.Path("old.db")}));
}

// Codes such as -3 and 101 are kept, while 255, -6 and 102 all become -1. An unknown code still
// gets a text, with its number in it.
TEST(ConverterExecutor, ExitCodesBecomeResultCodes) {
  EXPECT_EQ(ToConverterResultCode(255), -1);
  EXPECT_EQ(ToConverterResultCode(-6), -1);
  EXPECT_EQ(ToConverterResultCode(-3), -3);
  EXPECT_EQ(ToConverterResultCode(101), 101);
  EXPECT_EQ(ToConverterResultCode(102), -1);
  EXPECT_EQ(ConverterResultCodeToText(-1), "Unknown error (-1) occurred!");
  EXPECT_EQ(ConverterResultCodeToText(-3), "Unknown error (-3) occurred!");
  EXPECT_EQ(ConverterResultCodeToText(0), "Database created successfully!");
  EXPECT_EQ(ConverterResultCodeToText(14), "Unable to open the database file");
  EXPECT_EQ(ConverterResultCodeToText(-5), "Cannot create database file!");
  // The program's exit status is a byte: exit(-3) reads back as 253 and stands for -3.
  ScopedTempFolder dir;
  // "253" and "-3" are the same byte, as 256 - 3 = 253. In the same way 250 stands for -6, which
  // has no code of its own and ends as -1.
  const struct {
    const char* Exit;
    std::int8_t Code;
  } cases[] = {{"253", -3}, {"-3", -3}, {"255", -1}, {"250", -1}, {"14", 14}, {"101", 101}, {"102", -1}};
  for (const auto& c : cases) {
    // Made anew on each pass, so every run sees its own exit code.
    const Environment environment(dir.Path("args.txt"), c.Exit);
    EXPECT_EQ(RunConverter(FakeFolder, dir.Path("data"), "", dir.Path("data.db"), ""), c.Code) << c.Exit;
  }
}

TEST(ConverterExecutor, MissingConverterStartsNothing) {
  ScopedTempFolder dir;
  try {
    // The temporary folder holds no converter, so the call must raise before it can return a code.
    RunConverter(dir.Folder(), dir.Path("data"), "", dir.Path("data.db"), "");
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Fatal error: could not find converter executable");
  }
  // CreateDatabaseFile has no parameter for the converter's folder and takes it from this shared
  // setting.
  SetConverterFolder(dir.Folder());
  EXPECT_THROW(CreateDatabaseFile(dir.Path("data"), "", dir.Path("db"), "data.db", ""), Exception);
  // Clears the setting, which would otherwise carry over into later tests.
  SetConverterFolder(std::nullopt);
}

TEST(ConverterExecutor, CreateDatabaseFileMakesTheFolderAndRunsTheConverterInATask) {
  ScopedTempFolder dir;
  // Exit code 5 shows that a failed conversion comes back in the result and raises no exception.
  const Environment environment(dir.Path("args.txt"), "5");
  SetConverterFolder(FakeFolder);
  const TConverterExecutionResultRec result =
      CreateDatabaseFile(dir.Path("box.q3dat/"), "", dir.Path("made/below"), "data.db", dir.Path("old"));
  SetConverterFolder(std::nullopt);
  // Neither "made" nor "below" existed, so both levels had to be created.
  EXPECT_TRUE(fs::is_directory(dir.Path("made/below")));
  EXPECT_EQ(result.DatabaseFile, dir.Path("made/below/data.db"));
  // The last argument is a folder; the source file is looked for there under the same name as the
  // new database.
  EXPECT_EQ(result.SourceDatabaseFile, dir.Path("old/data.db"));
  EXPECT_EQ(result.ResultCode, 5);
  EXPECT_EQ(Lines(dir.Path("args.txt"))[1], dir.Path("box.q3dat"));
}
