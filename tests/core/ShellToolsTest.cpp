#include "core/ShellTools.h"

#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/QvxLogging.h"
#include "platform/os/FileSystem.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using qvx::test::ScopedTempFolder;

namespace shell_tools_test {

class TRecordingLogger : public ILogger {
public:
  int Log(std::uint8_t level, const std::string& text) override {
    Lines.push_back(std::to_string(level) + " " + text);
    return 0;
  }
  std::vector<std::string> Lines;
};

// Installs a recording logger (and debug tracing) for the life of the guard.
struct ScopedLogger {
  ScopedLogger() : Logger(std::make_shared<TRecordingLogger>()), FOld(SetLogger(Logger)) { SetDebugTraceEnabled(true); }
  ~ScopedLogger() {
    SetDebugTraceEnabled(false);
    SetLogger(FOld);
  }
  std::shared_ptr<TRecordingLogger> Logger;
  std::shared_ptr<ILogger> FOld;
};

struct ScopedOpener {
  explicit ScopedOpener(const std::string& program) { SetDocumentOpener(program); }
  ~ScopedOpener() { SetDocumentOpener(""); }
};

std::string script(const ScopedTempFolder& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.WriteFile(name, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

std::string waitForFile(const ScopedTempFolder& dir, const std::string& name) {
  for (int i = 0; i < 300; ++i) {
    const std::string text = dir.ReadFile(name);
    if (!text.empty() && text.back() == '\n') return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return dir.ReadFile(name);
}

}  // namespace shell_tools_test

using namespace shell_tools_test;

TEST(ShellTools, JoiningCommandLineArguments) {
  EXPECT_EQ(JoinCommandLineArgs({"first", "", "with blank"}), "first \"with blank\"");
  const std::vector<std::string> values = {"a", "b c", "d"};
  EXPECT_EQ(JoinCommandLineArgs(values, 2), "a \"b c\"");
  EXPECT_EQ(JoinCommandLineArgs(values, 0), "");
  EXPECT_EQ(JoinCommandLineArgs(values, 99), "a \"b c\" d");
  EXPECT_EQ(JoinCommandLineArgs({"", ""}), "");
}

TEST(ShellTools, ExecuteAndWait) {
  ScopedLogger log;
  EXPECT_EQ(ExecuteAndWait("sh -c \"exit 3\"", SW_HIDE, false, 10), 3);
  EXPECT_EQ(log.Logger->Lines.front(), "1     WinExecGetProcessProp result = 1 for command: sh -c \"exit 3\"");
  EXPECT_EQ(ExecuteAndWait("true", SW_HIDE, true, INFINITE), 0);
  EXPECT_EQ(ExecuteAndWait("qvx-no-such-program", SW_HIDE, false, 10), -1);
  EXPECT_EQ(log.Logger->Lines.back(), "1     WinExecGetProcessProp result = 0 for command: qvx-no-such-program");
  // Above 4294966 the time-out is in milliseconds.
  EXPECT_EQ(ExecuteAndWait("true", SW_HIDE, false, 4294967), 0);
}

TEST(ShellTools, ATimedOutProgramIsEnded) {
  ScopedTempFolder dir;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ExecuteAndWait("sh -c \"echo $$ > '" + dir.Path("pid") + "'; sleep 30\"", SW_HIDE, false, 1), -2);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(990));
  EXPECT_LT(elapsed, std::chrono::seconds(10));
  const int pid = std::atoi(dir.ReadFile("pid").c_str());
  ASSERT_GT(pid, 0);
  EXPECT_NE(::kill(pid, 0), 0);  // ended and collected
}

TEST(ShellTools, ExecuteProgramDoesNotWait) {
  ScopedTempFolder dir;
  EXPECT_TRUE(ExecuteProgram("sh -c \"sleep 0.1; echo done > '" + dir.Path("out") + "'\"", SW_SHOWNORMAL, false, 0));
  EXPECT_EQ(dir.ReadFile("out"), "");
  EXPECT_EQ(waitForFile(dir, "out"), "done\n");
  EXPECT_FALSE(ExecuteProgram("qvx-no-such-program", SW_SHOWNORMAL, false, 0));
}

TEST(ShellTools, LaunchingProgramsAndDocuments) {
  ScopedTempFolder dir;
  ScopedLogger log;
  const std::string program =
      script(dir, "prog.sh", "printf '%s|' \"$@\" > '" + dir.Path("args") + "'; echo >> '" + dir.Path("args") + "'");
  const std::vector<std::string> params = {"one", "two words", ""};
  EXPECT_GT(ShellLaunch(program, params, 3, SW_SHOWNORMAL), 32);
  EXPECT_EQ(waitForFile(dir, "args"), "one|two words|\n");
  EXPECT_EQ(log.Logger->Lines[0], "1     ShellLaunch result = 42 for command: " + program);
  EXPECT_EQ(log.Logger->Lines[1], "0         with parameters: one \"two words\"");

  EXPECT_GT(ShellLaunchFile("true"), 32);  // a program found in PATH
  EXPECT_EQ(ShellLaunchFile(dir.Path("missing.doc")), SE_ERR_FNF);
  EXPECT_EQ(ShellLaunchFile(""), SE_ERR_FNF);

  // Documents go to the desktop's opener.
  const std::string document = dir.WriteFile("my report.txt", "x");
  ScopedOpener opener(script(dir, "open.sh", "echo \"$1\" > '" + dir.Path("opened") + "'"));
  EXPECT_GT(ShellLaunchFileShow(document, SW_SHOWMAXIMIZED), 32);
  EXPECT_EQ(waitForFile(dir, "opened"), document + "\n");
  EXPECT_FALSE(ShellOpenDocument(document).HasValue());
  EXPECT_EQ(ShellOpenDocument(dir.Path("missing.txt")).ValueOr(0), SE_ERR_FNF);
  ScopedOpener failing(script(dir, "fail.sh", "exit 3"));
  EXPECT_EQ(ShellOpenDocument(document).ValueOr(0), SE_ERR_NOASSOC);
}

TEST(ShellTools, ListingFolderEntries) {
  ScopedTempFolder dir;
  dir.WriteFile("b.TXT", "");
  dir.WriteFile("a.txt", "");
  dir.WriteFile(".hidden.txt", "");
  dir.WriteFile("c.csv", "");
  dir.MakeFolder("sub.txt");
  struct Case {
    std::string mask;
    std::uint32_t attributes;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.txt", 0, {"a.txt", "b.TXT"}},
      {"*.txt", faHidden, {".hidden.txt", "a.txt", "b.TXT"}},
      {"*.txt", faDirectory, {"a.txt", "b.TXT", "sub.txt"}},
      {"*", faAnyFile, {".hidden.txt", "a.txt", "b.TXT", "c.csv", "sub.txt"}},
      {"?.csv", 0, {"c.csv"}},
      {"*.doc", faAnyFile, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    EXPECT_EQ(ListDirectoryEntries(dir.Path(c.mask), c.attributes, names), !c.names.empty()) << c.mask;
    EXPECT_EQ(names, c.names) << c.mask;
  }
  std::vector<std::string> names{"kept"};
  EXPECT_FALSE(ListDirectoryEntries(dir.Path("missing/*"), faAnyFile, names));
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
}

TEST(ShellTools, CopyingFolders) {
  ScopedTempFolder dir;
  dir.WriteFile("src/a.txt", "A");
  dir.WriteFile("src/deep/b.txt", "B");
  ASSERT_EQ(::symlink("a.txt", dir.Path("src/link").c_str()), 0);
  // To a new name: the copy is the destination.
  EXPECT_TRUE(CopyDirectory(dir.Path("src"), dir.Path("out/copy")));
  EXPECT_EQ(dir.ReadFile("out/copy/deep/b.txt"), "B");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("out/copy/link")));
  // Into an existing folder: under the source's own name, replacing files.
  dir.MakeFolder("target");
  dir.WriteFile("target/src/a.txt", "old");
  EXPECT_TRUE(CopyDirectory(dir.Path("src/"), dir.Path("target")));
  EXPECT_EQ(dir.ReadFile("target/src/a.txt"), "A");
  EXPECT_FALSE(CopyDirectory(dir.Path("missing"), dir.Path("x")));
}

TEST(ShellTools, TemporaryNamesNeverRepeat) {
  const std::string temp = GetTempDirectory();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '/');
  std::set<std::string> names;
  for (int i = 0; i < 2000; ++i) names.insert(GetUniqueTempName("copy_"));
  EXPECT_EQ(names.size(), 2000u);
  const std::regex form(std::regex_replace(temp, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                        R"(copy_\d{8}_\d{9}_\d+(_\d+)?)");
  for (const auto& name : names) EXPECT_TRUE(std::regex_match(name, form)) << name;
}

TEST(ShellTools, FileTimesAndPrivateMemory) {
  ScopedTempFolder dir;
  const std::string file = dir.WriteFile("f.txt", "x");
  TDateTime time = 0;
  ASSERT_TRUE(GetFileLastWriteTime(file, time));
  EXPECT_NEAR(time, Now(), 1.0 / 24 / 60);  // within a minute
  EXPECT_FALSE(GetFileLastWriteTime(dir.Path("missing"), time));
  EXPECT_GT(GetProcessPrivateBytes(), 0);
}

TEST(TempNameConcurrency, ThreadsNeverGetTheSameName) {
  constexpr int kThreads = 4, kNames = 500;
  std::vector<std::vector<std::string>> perThread(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&perThread, t] {
      for (int i = 0; i < kNames; ++i) perThread[t].push_back(GetUniqueTempName("p"));
    });
  for (auto& thread : threads) thread.join();
  std::set<std::string> all;
  for (const auto& names : perThread) all.insert(names.begin(), names.end());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kNames));
}
