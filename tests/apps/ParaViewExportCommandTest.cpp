// The ParaView export command of an opened sample project, "__exportparaview",
// through the project's own interpreter: its modes, the database it reads (the
// project's own, one named as third parameter, or a temporary one the
// converter makes in a private folder that is removed again), the target
// folder made with its parents, a second run replacing the first, its errors;
// and the program's --paraview key, whose export check_export.py reads back
// value by value for the box and the strip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "commands/QvxInterpreter.h"
#include "features/export/ConverterExecutor.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

// Drives the export command through real projects and reads the result back with a separate
// script. The command tests each build a TOpenedSample, whose Run and Export hand lines to the
// interpreter and return either its output or an "error: " text; an empty string is therefore a
// quiet success. CheckExport then turns the written folder into JSON, and CommandTempFolders shows
// whether temporary folders were left behind. The program test skips that fixture and starts the
// viewer as a child process through RunProgram. The TEMP variable and the converter folder are
// process-wide state, so two of these fixtures must not be alive at once.
extern char** environ;

namespace qvx {
namespace paraview_export_command_test {

using namespace qvx::test;
using enum TProjectRoute;
using nlohmann::json;
namespace fs = std::filesystem;

// The entries of the temporary folder that are the command's.
std::set<std::string> CommandTempFolders(const std::string& ATemp) {
  std::set<std::string> names;
  // The iterator throws when ATemp does not exist, so the folder must be made first, as the
  // constructor of TOpenedSample does. It looks at direct entries, not deeper ones, and rfind from
  // position 0 makes the match a prefix test.
  for (const auto& entry : fs::directory_iterator(ATemp))
    if (entry.path().filename().string().rfind("QueltoExportParaViewTemp", 0) == 0)
      names.insert(entry.path().filename().string());
  return names;
}

// Runs the checking script through a shell and parses what it prints. Standard error is merged
// into the output so that a refusal carries the script's own explanation in the exception. The
// merge also means that a successful run must print nothing but JSON, or the parse throws. The
// single quotes keep the blanks of a name such as "box - ParaViewExport" inside one argument, so
// AFolder must hold no single quote itself.
json CheckExport(const std::string& AFolder, const std::string& ASample) {
  const std::string command =
      "/usr/bin/python3 '" QVX_TEST_CHECK_EXPORT "' '" + AFolder + "' --sample " + ASample + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[65536];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  // The pipe has been read to its end before it is closed, so the script cannot be cut off while
  // writing. The value is a wait status, not a plain exit code, and anything but zero counts as a
  // refusal, including an end by signal.
  if (::pclose(pipe) != 0) throw std::runtime_error("check_export.py refused " + AFolder + ":\n" + output);
  return json::parse(output);
}

// The order of the fields matters: Temp is built from Folder, and OldTemp is read before the
// constructor's body changes the variable. On the way out the destructor's body runs first, then
// Opened goes before Folder, so the project is released while its files still exist.
struct TOpenedSample {
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  ScopedRegistry Registry;
  ScopedTempFolder Folder;
  std::string Temp = Folder.Path("tmp");
  // Copied into a string because a later setenv may invalidate the pointer from getenv. An unset
  // and an empty TEMP both become an empty string here, and the destructor unsets the variable for
  // both.
  std::string OldTemp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
  THeadlessOpenResult Opened;
  // TEMP is redirected before the project opens, so temporary folders made from then on can be
  // looked for in Temp alone. ADatabase and AFiles choose what is written to disk, ARoute how it
  // is opened. Loading is not checked here, so a test must assert Opened.Loaded before it uses the
  // manager.
  TOpenedSample(TProjectRoute ARoute, bool ADatabase = true, bool AFiles = true) {
    fs::create_directories(Temp);
    ::setenv("TEMP", Temp.c_str(), 1);
    TSampleProjectSpec spec;
    spec.Box = {1, 1, 1};
    spec.Database = ADatabase;
    spec.Files = AFiles;
    Opened = OpenProjectHeadless(WriteSampleProject(Folder.Path("project"), "box", spec), ARoute);
  }
  ~TOpenedSample() {
    if (OldTemp.empty()) ::unsetenv("TEMP");
    else ::setenv("TEMP", OldTemp.c_str(), 1);
    // Drops the folder a test may have set, so the next test does not inherit it. Being in the
    // destructor, this also runs when a failed ASSERT leaves the test early.
    SetConverterFolder(std::nullopt);
  }
  // The line's output, or its error after "error: ".
  std::string Run(const std::string& ALine) const {
    // The cast gives null for a missing interpreter as well as for one of another type; both
    // become an error text that a comparison can show.
    auto* interpreter = dynamic_cast<TQvxInterpreter*>(Opened.Manager->Interpreter());
    if (!interpreter) return "error: no interpreter";
    std::int32_t position = 0;
    std::string message, comments;
    // One variable carries the output on success and the reason on failure, so the prefix is what
    // tells them apart. The comments are dropped.
    return interpreter->Interpret(ALine, position, message, comments) ? message : "error: " + message;
  }
  // AExtra is appended as it stands, so a further parameter must bring its own leading blank and
  // quotes. Neither "target" nor "deeper" exists before the first export.
  std::string Export(const std::string& AMode, const std::string& AExtra = "") const {
    return Run("__exportparaview \"" + Folder.Path("target/deeper") + "\" \"" + AMode + "\"" + AExtra);
  }
  std::string ExportFolder() const { return Folder.Path("target/deeper/box - ParaViewExport"); }
};

#ifdef QVX_VIEWER_PROGRAM
// Runs the program with the arguments, without a display; its exit status and
// what it wrote on both outputs.
std::pair<int, std::string> RunProgram(const std::string& AFolder, std::vector<std::string> AArguments) {
  // The program's path becomes argv[0] and is also what gets started. posix_spawn does not search
  // PATH, so it has to be a usable path. The arguments were taken by value, which allows this
  // insert and the writable pointers below.
  AArguments.insert(AArguments.begin(), QVX_VIEWER_PROGRAM);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // Both names need their own test because the match is at the start of the entry:
    // "WAYLAND_DISPLAY=wayland-0" does not begin with "DISPLAY=".
    if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0) environment.push_back(text);
  }
  // These arrays hold pointers into the strings of AArguments and environment, so neither may
  // change until the program has been started. Both must end with a null pointer.
  std::vector<char*> argv, envp;
  for (std::string& word : AArguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // The output goes to a file and not a pipe, so a program that writes a lot cannot block while
  // the parent sits in waitpid.
  const std::string output = AFolder + "/.run-output";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added: standard output is already the file when
  // standard error is made a copy of it, so both land there in sequence.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number rather than setting errno. The status -1 cannot be
  // confused with a real one, which is never negative.
  if (spawned != 0) return {-1, "could not start the program"};
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(output);
  // An end by signal is mapped above 128 as shells do: signal 11 gives 139.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}
#endif

}  // namespace paraview_export_command_test

using namespace paraview_export_command_test;

TEST(ParaViewExportCommand, ExportsTheProjectsOwnDatabaseIntoAFolderMadeWithItsParents) {
  const TOpenedSample sample(prDatabase);
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  EXPECT_EQ(sample.Export("all"), "");
  const json read = CheckExport(sample.ExportFolder(), "box");
  EXPECT_EQ(read["collections"].size(), 6u) << read.dump();
  // The document is const, so looking up a name adds nothing; the collection must be in the export
  // under exactly this name. The size is asserted before the first entry is read.
  const json& nodal = read["collections"]["1_3_0_Loading [Phase_2]_nodal.pvd"];
  ASSERT_EQ(nodal.size(), 3u);
  EXPECT_EQ(nodal[0]["piece"]["arrays"]["Displacement"]["unit"], "m");
  EXPECT_TRUE(CommandTempFolders(sample.Temp).empty());
}

// The three exports share one target folder, so files of an earlier run would lie beside those of
// the next. The expected number of collections falls to 3 and then to 1.
TEST(ParaViewExportCommand, MeshOnlyAndMeshEntitiesWriteGeometryAndASecondRunReplacesTheFirst) {
  const TOpenedSample sample(prDatabase);
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  EXPECT_EQ(sample.Export("all"), "");
  EXPECT_EQ(sample.Export("meshonly"), "");
  json read = CheckExport(sample.ExportFolder(), "box");
  ASSERT_EQ(read["collections"].size(), 3u) << read.dump();  // one geometry-only collection per phase
  for (const auto& [name, entries] : read["collections"].items())
    EXPECT_NE(entries[0]["file"].get<std::string>().find("mesh_only"), std::string::npos) << name;
  EXPECT_EQ(sample.Export("MeshEntities"), "");
  read = CheckExport(sample.ExportFolder(), "box");
  ASSERT_EQ(read["collections"].size(), 1u) << read.dump();
  EXPECT_TRUE(read["collections"].contains("1_1_0_Initial phase [InitialPhase]_nodal.pvd"));
}

TEST(ParaViewExportCommand, ADatabaseNamedAsThirdParameterRunsNoConverter) {
  const TOpenedSample sample(prFiles, true, true);
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  // A folder that does not exist makes any attempt to convert fail, so the empty result below
  // shows that the named database was used directly.
  SetConverterFolder(sample.Folder.Path("no converter here"));
  EXPECT_EQ(sample.Export("all", " \"" + sample.Folder.Path("project/box.q3dat/data.db") + "\""), "");
  EXPECT_EQ(CheckExport(sample.ExportFolder(), "box")["collections"].size(), 6u);
  EXPECT_TRUE(CommandTempFolders(sample.Temp).empty());
}

TEST(ParaViewExportCommand, AProjectWithoutDatabaseIsConvertedInAPrivateFolderThatIsRemoved) {
  const TOpenedSample sample(prFiles, false, true);
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  // No converter ships: the command ends with the sentence the export dialog shows, what is missing and what the
  // user can do.
  EXPECT_EQ(sample.Export("all"), "error: " + MissingConverterText());
  EXPECT_NE(MissingConverterText().find("no database converter is installed (" + ConverterProgram() +
                                        "): export the project after a calculation that writes its database"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(sample.ExportFolder()));
  EXPECT_TRUE(CommandTempFolders(sample.Temp).empty());

  SetConverterFolder(fs::path(QVX_TEST_FAKE_CONVERTER).parent_path().string());
  const std::string arguments = sample.Folder.Path("converter-arguments.txt");
  ::setenv("QVX_FAKE_CONVERTER_ARGS", arguments.c_str(), 1);
  ::setenv("QVX_FAKE_CONVERTER_BOX", "1,1,1", 1);
  ::setenv("QVX_FAKE_CONVERTER_EXIT", "14", 1);
  EXPECT_EQ(sample.Export("all"), "error: Database conversion failed: Unable to open the database file");
  ::unsetenv("QVX_FAKE_CONVERTER_EXIT");
  // The same opened project exports normally once the exit code is withdrawn, so a failed
  // conversion does not spoil the next attempt.
  EXPECT_EQ(sample.Export("all"), "");
  EXPECT_EQ(CheckExport(sample.ExportFolder(), "box")["collections"].size(), 6u);
  EXPECT_TRUE(CommandTempFolders(sample.Temp).empty());
  // The converter's arguments: the data folder without its delimiter, the database in a private folder.
  std::ifstream in(arguments);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Asserted, not expected, because the lines up to index 3 are read next.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "-r");
  EXPECT_EQ(lines[1], sample.Folder.Path("project/box.q3dat"));
  EXPECT_EQ(lines[2], "-d");
  EXPECT_EQ(fs::path(lines[3]).filename(), "data.db");
  // Two steps up from the database must reach Temp: for Temp/x/data.db the first gives Temp/x and
  // the second Temp. A database written straight into Temp would fail here.
  EXPECT_EQ(fs::path(lines[3]).parent_path().parent_path(), fs::path(sample.Temp));
  ::unsetenv("QVX_FAKE_CONVERTER_ARGS");
  ::unsetenv("QVX_FAKE_CONVERTER_BOX");
}

TEST(ParaViewExportCommand, ErrorsComeBackAsTheCommandsResult) {
  const TOpenedSample sample(prDatabase);
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  // A target below a file cannot be made.
  std::ofstream(sample.Folder.Path("a file")) << "x";
  EXPECT_EQ(sample.Run("__exportparaview \"" + sample.Folder.Path("a file/x") + "\" \"all\""),
            "error: Target directory " + sample.Folder.Path("a file/x") + " does not exist and it cannot be created.");
  EXPECT_EQ(sample.Export("all", " \"" + sample.Folder.Path("none.db") + "\""), "error: Cannot connect to database.");
  // "everything" is not a mode. Only the prefix is compared, so the wording of the message is left
  // open.
  EXPECT_TRUE(sample.Export("everything").rfind("error: ", 0) == 0);
  EXPECT_TRUE(CommandTempFolders(sample.Temp).empty());
}

#ifdef QVX_VIEWER_PROGRAM
// Each run gets a target folder of its own, "out", "out3" and "out2", so an export found there
// cannot come from another run. The two kinds of the first loop share "out" and differ by the
// sample's name.
TEST(ParaViewExportCommand, TheProgramsParaViewKeyExportsTheBoxAndTheStrip) {
  ScopedTempFolder folder;
  for (const TSampleKind kind : {TSampleKind::skBox, TSampleKind::skStrip}) {
    TSampleProjectSpec spec;
    spec.Kind = kind;
    spec.Box = {2, 2, 2};
    const std::string name = kind == TSampleKind::skBox ? "box" : "strip";
    const std::string project = WriteSampleProject(folder.Path("samples"), name, spec);
    const auto [status, text] =
        RunProgram(folder.Folder(), {project, "--ENABLE_NDM", "--paraview=" + folder.Path("out")});
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("Exported " + name), std::string::npos) << text;
    const json read = CheckExport(folder.Path("out/" + name + " - ParaViewExport"), name);
    EXPECT_EQ(read["collections"].size(), 6u) << name;
  }
  // On the file route the database beside the files is exported; without one the converter is missing: the run
  // says so and fails.
  {
    TSampleProjectSpec both;
    const std::string project = WriteSampleProject(folder.Path("both"), "box", both);
    const auto [status, text] = RunProgram(folder.Folder(), {project, "--paraview=" + folder.Path("out3")});
    EXPECT_EQ(status, 0) << text;
    EXPECT_EQ(CheckExport(folder.Path("out3/box - ParaViewExport"), "box")["collections"].size(), 6u);
  }
  TSampleProjectSpec spec;
  spec.Database = false;
  const std::string files = WriteSampleProject(folder.Path("files"), "box", spec);
  const auto [status, text] = RunProgram(folder.Folder(), {files, "--paraview=" + folder.Path("out2")});
  // Exactly 1 means the program ended by itself and reported failure; a crash would give more than
  // 128 and a failed start -1.
  EXPECT_EQ(status, 1) << text;
  EXPECT_NE(text.find("The project has no project database to export from, and no database converter is installed ("),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("or install the converter there."), std::string::npos) << text;
  // The user must get the explanation above and not this other message about the executable.
  EXPECT_EQ(text.find("could not find converter executable"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(folder.Path("out2/box - ParaViewExport")));
}
#endif

}  // namespace qvx
