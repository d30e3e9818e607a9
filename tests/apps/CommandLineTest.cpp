// The program as a user meets it: run as a process on the sample box (whole,
// damaged and in a folder that must stay untouched), its exit status, what it
// says and where, and the files it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedTempFolder.h"

// Starts the viewer as a separate process and judges it from outside only, by exit status,
// captured text and files on disk. Each test prepares a temporary folder, in most of them writes
// the sample box there and sometimes cuts one of its data files short, then passes a list of
// arguments to RunProgram and checks the TRun that comes back. Most tests walk through a table of
// cases, so a new behaviour is usually one more row. Runs are strictly one after the other:
// RunProgram waits for the process to end before it reads what was said.
extern char** environ;

namespace qvx {
namespace command_line_test {

using namespace qvx::test;

// Status keeps its -1 when the process could not be started, a value no finished run yields, and
// Errors then holds the reason.
struct TRun {
  int Status = -1;
  std::string Output;
  std::string Errors;
  // Joins the streams one after the other, not in the order of printing. It serves failure
  // messages and the checks that do not care which stream was used.
  std::string Text() const { return Output + Errors; }
};

// Binary mode keeps signatures and CR LF pairs byte for byte. A file that cannot be opened reads
// as an empty string, so a missing file shows up as a failed comparison and not as an exception.
std::string ReadFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program in AFolder with the arguments, without a display unless
// ADisplay names one, with Mesa's software renderer.
TRun RunProgram(const std::string& AFolder, const std::vector<std::string>& AArguments,
                const std::string& ADisplay = {}) {
  // The child gets a filtered copy of this process's environment; the test's own environment is
  // not changed.
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // rfind with position 0 is a prefix test. The equals sign belongs to it: "DISPLAY=:0" is
    // dropped, while a variable whose name merely begins with DISPLAY stays. Without this the
    // outcome would depend on the desktop the tests are started from.
    if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
    environment.push_back(text);
  }
  environment.push_back("LIBGL_ALWAYS_SOFTWARE=1");
  // Added after the inherited entries were filtered, so the child sees exactly one DISPLAY or
  // none.
  if (!ADisplay.empty()) environment.push_back("DISPLAY=" + ADisplay);
  std::vector<std::string> words{QVX_VIEWER_PROGRAM};
  words.insert(words.end(), AArguments.begin(), AArguments.end());
  // These arrays point into the strings of words and environment. Neither vector may change
  // between here and the spawn, or the pointers would dangle. Both arrays end with a null pointer,
  // which is how posix_spawn finds their end.
  std::vector<char*> argv, envp;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // Capturing into files instead of pipes lets the child print any amount while this process just
  // waits; a full pipe that nobody reads would block both. The names are fixed, so two runs must
  // not share a folder at the same time.
  const std::string output = AFolder + "/.run-output", errors = AFolder + "/.run-errors";
  // The child performs these actions in the order they are added: the two captures are opened
  // first, and only then does it change its current folder.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The run's current folder: where pictures without a folder go.
  posix_spawn_file_actions_addchdir_np(&actions, AFolder.c_str());
  pid_t pid = 0;
  // The program is taken by its path, without a search through PATH. The return value is itself
  // the error number, which is why strerror gets it and not errno.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  TRun run;
  // No child exists in this case, so the function must return before waitpid.
  if (spawned != 0) {
    run.Errors = std::string("could not start the program: ") + std::strerror(spawned);
    return run;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A run ended by a signal is told apart from a normal exit the way shells do it: signal 11 gives
  // 128 + 11 = 139, which cannot be mistaken for the statuses 0, 1 and 2 the tests expect.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The captures are complete only now that the child has ended. They are removed after reading,
  // so they do not remain among the files a test looks at.
  run.Output = ReadFile(output);
  run.Errors = ReadFile(errors);
  std::filesystem::remove(output);
  std::filesystem::remove(errors);
  return run;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa". The tests compare with 1 to catch a message that is missing as well as one that
// is repeated.
std::size_t Occurrences(const std::string& AText, const std::string& APart) {
  std::size_t count = 0;
  for (std::size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) ++count;
  return count;
}

// Bytes a terminal would act on: control characters but line feeds and tabs.
bool HasControlBytes(const std::string& AText) {
  return std::any_of(AText.begin(), AText.end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character; as an unsigned value it is 195 and is accepted. Carriage return (0x0D) and escape
    // (0x1B) do count as control bytes.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F;
  });
}

// The sample box in one folder per test: both stored forms, or one alone.
std::string WriteBox(const std::string& AFolder, bool ADatabase = true, bool AFiles = true) {
  TSampleProjectSpec spec;
  spec.Kind = TSampleKind::skBox;
  spec.Database = ADatabase;
  spec.Files = AFiles;
  return WriteSampleProject(AFolder, "box", spec);
}

// Builds the path from the project file's folder: for "/t/box.q3d" and ".zms" it gives
// "/t/box.q3dat/data.zms". The folder name is fixed and has to match the project name that
// WriteBox passes.
std::string DataFile(const std::string& ABox, const std::string& AExtension) {
  return (std::filesystem::path(ABox).parent_path() / "box.q3dat" / ("data" + AExtension)).string();
}

// The rows show the meaning of the statuses: 0 for a request carried out, 2 for a command line
// that cannot be followed, which includes a project file that does not exist, and 1 for a sound
// command line whose work failed. All rows run in one folder, so the checks on files after the
// loop cover every run together.
TEST(CommandLineTest, EachRequestGetsItsExitStatusAndMessagesOnce) {
  ScopedTempFolder folder;
  const std::string box = WriteBox(folder.Folder());
  const std::string missing = folder.Path("missing.q3d");
  std::filesystem::create_directory(folder.Path("projects"));
  const struct {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    std::vector<std::string> Said;  // each exactly once
    const char* Display = "";
  } cases[] = {
      {"no words: the usage", {}, 0, {"usage: ResultViewer3D", "  -h, --help"}},
      {"-h", {"-h"}, 0, {"usage: ResultViewer3D"}},
      {"--help", {"--help"}, 0, {"usage: ResultViewer3D"}},
      {"a missing project file", {missing}, 2, {"the project file " + missing + " does not exist", "--help"}},
      {"two missing project files",
       {missing, folder.Path("other.q3d")},
       2,
       {"the project file " + missing + " does not exist",
        "the project file " + folder.Path("other.q3d") + " does not exist"}},
      {"a folder", {folder.Path("projects")}, 2, {folder.Path("projects") + " is a folder"}},
      {"a missing file on the database route",
       {missing, "--ENABLE_NDM"},
       2,
       {"the project file " + missing + " does not exist"}},
      {"an unknown option", {"--frobnicate", box}, 2, {"unknown option --frobnicate"}},
      {"an unknown short option", {"-x", box}, 2, {"unknown option -x"}},
      {"only a toggle", {"--ENABLE_NDM"}, 2, {"no project file named"}},
      {"a picture of a type not written", {"--picture=box.bmp", box}, 2, {"not box.bmp"}},
      {"a picture without a project", {"--picture=box.png"}, 2, {"--picture needs a project file"}},
      {"a known toggle and a picture named",
       {"--TASKS_FORCE_SINGLE_THREAD", "--PRETEND_4_CPUS", box, "--picture=named.png"},
       0,
       {"Wrote the first picture of box.q3d to " + folder.Path("named.png")}},
      // The tests' display is Qt's offscreen platform, which has no OpenGL for the main window's views (the
      // window's start asks for the disclaimer first, unless automated).
      {"a display without OpenGL and no --picture",
       {box, "--AUTOMATED_TESTS_RUNNING"},
       1,
       {"the display offers no OpenGL", "name --picture=FILE"},
       ":99"},
      {"a display with --picture", {box, "--picture=shown.png"}, 0, {"Wrote the first picture of box.q3d"}, ":99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRun run = RunProgram(folder.Folder(), c.Arguments, c.Display);
    EXPECT_EQ(run.Status, c.Status) << run.Text();
    // Counted over both streams, so a message that appears once on each of them fails as a
    // repetition.
    for (const std::string& said : c.Said) EXPECT_EQ(Occurrences(run.Text(), said), 1u) << said << "\n" << run.Text();
    // Failures go to the error output and do not come with the usage text; help goes to the output.
    if (c.Status != 0) {
      EXPECT_EQ(run.Output.find("usage:"), std::string::npos) << run.Output;
      EXPECT_NE(run.Errors, "");
    }
    // Holds for every row, the successful and the help runs included.
    EXPECT_EQ(run.Text().find("key: "), std::string::npos) << run.Text();
    // A command line that is wrong opens nothing.
    if (c.Status == 2) {
      // Status 1 is left out on purpose of this check: only a wrong command line has to leave the
      // output stream entirely empty.
      EXPECT_EQ(run.Output, "");
    }
  }
  // With a display and no --picture nothing was written; a wrong command line wrote nothing either.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("box.png")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("box.bmp")));
  // The pictures were named without a folder, so finding them here also shows that they go to the
  // run's current folder.
  EXPECT_TRUE(std::filesystem::exists(folder.Path("named.png")));
  EXPECT_TRUE(std::filesystem::exists(folder.Path("shown.png")));
}

// The program's own self tests: a result file of one summary line beside the program, exit 0; with
// HIDE_BETA_DETAILS the key is not looked at.
TEST(CommandLineTest, RunTestsuiteWritesTheSummaryBesideTheProgram) {
  ScopedTempFolder folder;
  // This is the program's own folder, not the temporary one, and it outlives the test. Result
  // files of earlier runs are therefore deleted first, or an old one could be read as the new
  // result, and the new one is deleted after reading.
  const std::filesystem::path beside = std::filesystem::path(QVX_VIEWER_PROGRAM).parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(beside))
    if (entry.path().filename().string().rfind("TestResults", 0) == 0) std::filesystem::remove(entry.path());
  const TRun run = RunProgram(folder.Folder(), {"--run-testsuite"});
  EXPECT_EQ(run.Status, 0) << run.Text();
  // Stays empty if no result file appears; the prefix check below then fails, so a missing file
  // needs no check of its own.
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(beside))
    if (entry.path().filename().string().rfind("TestResults", 0) == 0) {
      text = ReadFile(entry.path().string());
      std::filesystem::remove(entry.path());
    }
  // The text must begin with the UTF-8 byte order mark followed directly by the summary with zero
  // errors; the elapsed time varies and is not compared.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBFNr Errors 0, Elapsed ", 0), 0u) << text;
  EXPECT_EQ(Occurrences(text, "\r\n"), 1u);
  // With this toggle the self tests are not run. The command line is then judged like any other,
  // and as it names no project it ends with the same message and status as a lone toggle.
  const TRun beta = RunProgram(folder.Folder(), {"--run-testsuite", "--HIDE_BETA_DETAILS"});
  EXPECT_EQ(beta.Status, 2) << beta.Text();
  EXPECT_NE(beta.Errors.find("no project file named"), std::string::npos) << beta.Text();
}

TEST(CommandLineTest, APictureNamedJpgIsAJpegFile) {
  ScopedTempFolder folder;
  const std::string box = WriteBox(folder.Folder());
  // The two names cover both spellings of the extension and show that upper or lower case does not
  // matter.
  for (const char* name : {"box.jpg", "box.JPEG"}) {
    SCOPED_TRACE(name);
    const TRun run = RunProgram(folder.Folder(), {box, std::string("--picture=") + name});
    ASSERT_EQ(run.Status, 0) << run.Text();
    const std::string bytes = ReadFile(folder.Path(name));
    // Must stop the test when it fails: on a shorter file size() - 2 could wrap around to a huge
    // position, and substr would throw.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\xD8\xFF"));  // a JPEG's start-of-image marker
    // The end-of-image marker. A file broken off while being written would have the right start
    // but not this end.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\xFF\xD9"));
  }
  const TRun png = RunProgram(folder.Folder(), {box, "--picture=box.png"});
  ASSERT_EQ(png.Status, 0) << png.Text();
  // The eight-byte PNG signature. It contains no zero byte, so building the string from the
  // literal keeps all of it.
  EXPECT_EQ(ReadFile(folder.Path("box.png")).substr(0, 8), std::string("\x89PNG\r\n\x1A\n"));
}

// A section text that cannot be understood is a wrong command line (2), while a well-formed cut
// that meets no soil element is a failure of the work (1).
TEST(CommandLineTest, ACrossSectionPictureIsWrittenOrRefusedWithItsReason) {
  ScopedTempFolder folder;
  const std::string box = WriteBox(folder.Folder());
  const struct {
    std::vector<std::string> Arguments;
    int Status;
    const char* Said;  // on the error output, or (status 0) on the output
  } cases[] = {
      {{"--cross-section=cstHorizontal 1.5", "--picture=cut.png"}, 0, "Wrote the cross-section picture of box.q3d"},
      {{"--cross-section=cst3DLine 0 0 0 6 6 3", "--picture=cut.png"}, 0, "Wrote the cross-section picture"},
      {{"--cross-section=cstHorizontal 10", "--picture=cut.png"},
       1,
       "Cross section does not intersect any soil elements."},
      {{"--cross-section=cstSideways 1", "--picture=cut.png"}, 2, "\"cstSideways 1\" is not one"},
      {{"--cross-section=cst3DLine 0 0 0", "--picture=cut.png"}, 2, "cst3DLine takes 6 numbers, not 3"},
      {{"--cross-section=cstHorizontal 1.5"}, 2, "--cross-section needs --picture=FILE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments[0]);
    // All rows write to the same name. Without this removal the picture of an earlier row would
    // make a refused one look as if it had been written.
    std::filesystem::remove(folder.Path("cut.png"));
    std::vector<std::string> arguments{box};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TRun run = RunProgram(folder.Folder(), arguments);
    EXPECT_EQ(run.Status, c.Status) << run.Text();
    EXPECT_NE((c.Status == 0 ? run.Output : run.Errors).find(c.Said), std::string::npos) << run.Text();
    // Checked in both directions: a success must leave the picture, and a refusal must leave none.
    EXPECT_EQ(std::filesystem::exists(folder.Path("cut.png")), c.Status == 0);
    if (c.Status == 0) {
      EXPECT_EQ(ReadFile(folder.Path("cut.png")).substr(0, 8), std::string("\x89PNG\r\n\x1A\n"));
    }
  }
}

// Unlike a bad cross-section text, a bad list of numbers ends here with 1 and not 2; the message
// ties the expected count to the project being 3D. Only the missing --picture is a matter of the
// command line.
TEST(CommandLineTest, AStructuralForcesPictureIsWrittenOrRefusedWithItsReason) {
  ScopedTempFolder folder;
  const std::string box = WriteBox(folder.Folder());
  const struct {
    std::vector<std::string> Arguments;
    int Status;
    const char* Said;  // on the error output, or (status 0) on the output
  } cases[] = {
      {{"--structural-forces=1.5 0.5 0.2 1.5 0.5 1.8", "--picture=forces.png"},
       0,
       "Wrote the structural-forces picture of box.q3d"},
      {{"--structural-forces=30 30 1 30 30 2", "--picture=forces.png"}, 1, "lies outside every soil element"},
      {{"--structural-forces=3 3 0.2 3", "--picture=forces.png"}, 1, "needs 6 numbers in a 3D project, not 4"},
      {{"--structural-forces=3 3 a 3 3 2", "--picture=forces.png"}, 1, "holds \"a\", which is no number"},
      {{"--structural-forces=3 3 0 3 3 2"}, 2, "--structural-forces needs --picture=FILE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments[0]);
    // Clears the previous row's picture, so that the existence check speaks for this run alone.
    std::filesystem::remove(folder.Path("forces.png"));
    std::vector<std::string> arguments{box};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TRun run = RunProgram(folder.Folder(), arguments);
    EXPECT_EQ(run.Status, c.Status) << run.Text();
    EXPECT_NE((c.Status == 0 ? run.Output : run.Errors).find(c.Said), std::string::npos) << run.Text();
    EXPECT_EQ(std::filesystem::exists(folder.Path("forces.png")), c.Status == 0);
  }
}

TEST(CommandLineTest, ADamagedProjectIsToldOnceNamingTheFileAndHowItIsWrong) {
  const struct {
    const char* Name;
    // Which stored forms are written. DatabaseRoute below chooses the one that is read, and the
    // last two rows make the two disagree.
    bool Database, Files;
    const char* Extension;  // the file cut short, or none
    // The size in bytes the file is cut to. It has to be below the file's real size, because
    // resize_file would otherwise lengthen the file with zeros and not cut it.
    std::uintmax_t Length;
    bool DatabaseRoute;
    std::vector<std::string> Said;
  } cases[] = {
      {"a mesh file cut short", true, true, ".zms", 2000, false, {"data.zms", "ends early", "short by"}},
      {"a material file cut short", true, true, ".MAT", 900, false, {"data.MAT", "ends early", "short by"}},
      {"a framework material file cut short", true, true, ".qvxml", 900, false, {"data.qvxml"}},
      {"a database cut short",
       true,
       true,
       ".db",
       300000,
       true,
       {"data.db", "the database is damaged", "ends inside page"}},
      {"a database-only project on the files route", true, false, "", 0, false, {"--ENABLE_NDM"}},
      {"a files-only project on the database route",
       false,
       true,
       "",
       0,
       true,
       {"data.db does not exist", "without --ENABLE_NDM"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new folder for each row, since the damage done to one box must not reach the next.
    ScopedTempFolder folder;
    const std::string box = WriteBox(folder.Folder(), c.Database, c.Files);
    // Rows with an empty extension leave the files whole; their fault is only the form that is
    // absent.
    if (*c.Extension) std::filesystem::resize_file(DataFile(box, c.Extension), c.Length);
    std::vector<std::string> arguments{box, "--picture=box.png"};
    if (c.DatabaseRoute) arguments.push_back("--ENABLE_NDM");
    // The classic material file is read with the legacy materials; the framework's otherwise.
    if (std::string(c.Extension) == ".MAT") arguments.push_back("--USE_LEGACY_MATERIALS");
    const TRun run = RunProgram(folder.Folder(), arguments);
    EXPECT_EQ(run.Status, 1) << run.Text();
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(Occurrences(run.Errors, "The project " + box + " was not opened"), 1u) << run.Errors;
    for (const std::string& said : c.Said)
      EXPECT_NE(run.Errors.find(said), std::string::npos) << said << "\n" << run.Errors;
    // Said once, in the system's words: no echo of the message box, no answer of it, no call stack,
    // nothing for the terminal to act on.
    if (*c.Extension && std::string(c.Extension) != ".qvxml") {
      // The framework material file is exempt, as are the rows in which nothing was cut; for the
      // others the word may come up only once, however many parts of the program notice the
      // damage.
      EXPECT_EQ(Occurrences(run.Errors, "is damaged"), 1u) << run.Errors;
    }
    // The database the library refuses is named by the program alone.
    if (std::string(c.Extension) == ".db") {
      EXPECT_EQ(Occurrences(run.Errors, DataFile(box, c.Extension)), 1u) << run.Errors;
    }
    EXPECT_EQ(run.Errors.find("Data model status"), std::string::npos) << run.Errors;
    EXPECT_EQ(run.Errors.find("(answered"), std::string::npos) << run.Errors;
    EXPECT_EQ(run.Errors.find("call stack"), std::string::npos) << run.Errors;
    EXPECT_EQ(run.Errors.find(".cpp:"), std::string::npos) << run.Errors;
    EXPECT_EQ(run.Errors.find("Soil cluster without assigned material"), std::string::npos) << run.Errors;
    EXPECT_FALSE(HasControlBytes(run.Errors)) << run.Errors;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("box.png")));
  }
}

// The last step's file cut short (after a whole block, or inside one): the program opens the box at the step
// before on either route, writes its picture and ends with 0, saying once which step could not be read and why.
TEST(CommandLineTest, ALastStepCutShortOpensAtTheStepBeforeAndSaysWhichStepIsDamaged) {
  for (const bool database : {false, true})
    for (const std::uintmax_t length : {std::uintmax_t{100}, std::uintmax_t{5000}}) {
      SCOPED_TRACE(testing::Message() << (database ? "database" : "files") << " route, cut to " << length);
      ScopedTempFolder folder;
      const std::string box = WriteBox(folder.Folder());
      // The extension carries the step number: ".005" is the file of step 5, the last one of the
      // sample box, so step 4 is the one left to show.
      std::filesystem::resize_file(DataFile(box, ".005"), length);
      std::vector<std::string> arguments{box, "--picture=box.png"};
      if (database) arguments.push_back("--ENABLE_NDM");
      const TRun run = RunProgram(folder.Folder(), arguments);
      // Success despite text on the error stream: a lost last step is reported but does not count
      // as a failure to open.
      EXPECT_EQ(run.Status, 0) << run.Text();
      // The blank after the phase number is part of the search, so that phase 2 is not confused
      // with, say, phase 21.
      EXPECT_NE(run.Output.find("  step shown: 4 (phase 2 "), std::string::npos) << run.Output;
      EXPECT_NE(run.Output.find("  step 5 could not be read\n"), std::string::npos) << run.Output;
      EXPECT_EQ(Occurrences(run.Errors, "Step 5 could not be read; the project is shown at step 4."), 1u) << run.Errors;
      EXPECT_EQ(Occurrences(run.Errors, "Could not read " + DataFile(box, ".005")), 1u) << run.Errors;
      EXPECT_EQ(run.Errors.find("was not opened"), std::string::npos) << run.Errors;
      EXPECT_FALSE(HasControlBytes(run.Errors)) << run.Errors;
      EXPECT_TRUE(std::filesystem::exists(folder.Path("box.png")));
    }
}

// Every file below AFolder with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> FolderState(const std::string& AFolder) {
  // Keyed by path, so two states compare equal whatever order the folder is walked in. A file that
  // was added, removed, resized or rewritten makes them differ.
  std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> state;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(AFolder)) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    // Subfolders are entries too, with size 0; their modification time changes when something is
    // created or deleted in them. AFolder itself is not an entry. The time is in nanoseconds,
    // widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
    state[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                    std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
  }
  return state;
}

TEST(CommandLineTest, ViewingAProjectOnEitherRouteWritesNothingInItsFolder) {
  ScopedTempFolder folder;
  std::filesystem::create_directory(folder.Path("project"));
  // The pictures get a folder beside the project, so the one file a run is meant to write does not
  // disturb the comparison.
  std::filesystem::create_directory(folder.Path("pictures"));
  const std::string box = WriteBox(folder.Path("project"));
  const std::filesystem::path data = std::filesystem::path(box).parent_path() / "box.q3dat";
  // The project is viewed without this file; should a run create it, the comparison would show it
  // as a new entry.
  std::filesystem::remove(data / "data.ant");
  // Read-only for everyone; a run as root still could write, so what is there is compared too.
  for (const auto& path : {data, data.parent_path()})
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
  // Taken after the deletion above, which itself changes the data folder's modification time.
  const auto before = FolderState(folder.Path("project"));
  for (const bool database : {false, true}) {
    SCOPED_TRACE(database ? "database route" : "files route");
    std::vector<std::string> arguments{box, "--picture=" + folder.Path("pictures/box.png")};
    if (database) arguments.push_back("--ENABLE_NDM");
    const TRun run = RunProgram(folder.Folder(), arguments);
    EXPECT_EQ(run.Status, 0) << run.Text();
    // The read-only folders must not even cause a complaint.
    EXPECT_EQ(run.Errors, "");
    // Both routes are compared with the same first state, so a change made by either run is
    // noticed.
    EXPECT_EQ(FolderState(folder.Path("project")), before);
  }
  // Deleting files needs write permission on the folder that holds them, so it is given back for
  // the cleanup. The checks in the loop are all EXPECT and not ASSERT, so a failed one does not
  // end the test before this point.
  std::filesystem::permissions(data, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  std::filesystem::permissions(data.parent_path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

}  // namespace command_line_test
}  // namespace qvx
