/*
 * Runs real child processes, mostly short shell commands, to check how TProcess starts, waits for,
 * terminates and detaches them, and how documents are handed to an opener program. Effects in
 * other processes show up with a delay, so the tests poll files or process state for a bounded
 * time instead of trusting one look. Scripts and the files they write live in a temporary folder
 * of each test.
 */
#include "platform/os/Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using qvx::test::ScopedTempFolder;

namespace processes_test {

// True once the process is gone (or only a zombie that its new parent has not collected yet).
bool processGone(pid_t pid) {
  // Up to 200 looks 10 ms apart, so about two seconds before giving up.
  for (int i = 0; i < 200; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself contain some, so the last one is
    // sought; the state letter follows it after one space.
    const auto close = text.rfind(')');
    if (text.empty() || (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z')) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Restores the document opener on leaving.
struct ScopedOpener {
  // The opener is a process-wide setting, so two of these must not overlap: the inner one's end
  // would reset the opener to the default for the outer one too.
  explicit ScopedOpener(const std::string& program) { SetDocumentOpener(program); }
  ~ScopedOpener() { SetDocumentOpener(""); }
};

// Writing the same name again replaces the script, which lets a test change the opener's behaviour
// under one path. The mode makes it executable, as it is started directly.
std::string writeScript(const ScopedTempFolder& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.WriteFile(name, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

}  // namespace processes_test

using namespace processes_test;

TEST(Processes, ExitCodesOfFinishedChildren) {
  struct Case {
    std::vector<std::string> argv;
    int exitCode;
  };
  // A child ended by a signal reports 128 plus the signal's number, as shells do: SIGTERM is 15,
  // so 143.
  const Case cases[] = {
      {{"true"}, 0}, {{"false"}, 1}, {{"sh", "-c", "exit 7"}, 7}, {{"sh", "-c", "kill -TERM $$"}, 128 + SIGTERM}};
  for (const auto& c : cases) {
    TProcess process = TProcess::Start(c.argv);
    ASSERT_TRUE(process.Valid());
    // The code stays -1 until a wait has seen the end, even if the child has already finished by
    // now.
    EXPECT_EQ(process.ExitCode(), -1);
    EXPECT_TRUE(process.WaitFor(-1));
    EXPECT_EQ(process.ExitCode(), c.exitCode) << c.argv.back();
    EXPECT_TRUE(process.WaitFor(0));  // asking again after the end is fine
  }
}

TEST(Processes, AMissingProgramIsReportedWithItsReason) {
  int error = 0;
  TProcess process = TProcess::Start({"qvx-no-such-program-anywhere"}, {}, &error);
  EXPECT_FALSE(process.Valid());
  EXPECT_EQ(process.Pid(), 0);
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(process.WaitFor(0));
  // An empty argument list names no program and is refused as well.
  EXPECT_FALSE(TProcess::Start({}, {}, &error).Valid());
}

TEST(Processes, TerminateEndsTheChildAndWhatItStarted) {
  ScopedTempFolder dir;
  const std::string pidFile = dir.Path("pid");
  // The shell starts a grandchild, writes down its pid and then waits, so that both are alive when
  // Terminate is called.
  TProcess process = TProcess::Start({"sh", "-c", "sleep 30 & echo $! > '" + pidFile + "'; wait"});
  ASSERT_TRUE(process.Valid());
  EXPECT_FALSE(process.WaitFor(50));
  pid_t grandchild = 0;
  // The file may be missing or still empty; a failed read leaves 0 and the loop tries again.
  for (int i = 0; i < 200 && grandchild == 0; ++i) {
    std::ifstream in(pidFile);
    in >> grandchild;
    if (grandchild == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(grandchild, 0);
  process.Terminate();
  EXPECT_TRUE(process.Ended());
  EXPECT_EQ(process.ExitCode(), 128 + SIGKILL);
  // Killing the shell alone would leave the sleep running for 30 seconds, far beyond the polling
  // time.
  EXPECT_TRUE(processGone(grandchild));
}

TEST(Processes, ADetachedChildIsCollected) {
  TProcess process = TProcess::Start({"sh", "-c", "sleep 0.05"});
  ASSERT_TRUE(process.Valid());
  // Taken before Detach, after which the object no longer stands for the child.
  const pid_t pid = process.Pid();
  process.Detach();
  EXPECT_FALSE(process.Valid());
  // Collected by the reaper: no zombie stays behind.
  bool gone = false;
  for (int i = 0; i < 300 && !gone; ++i) {
    // Signal 0 sends nothing and only tests whether the pid exists. A zombie still exists, so this
    // fails only once the child has been collected.
    gone = ::kill(pid, 0) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

TEST(Processes, OptionsReachTheChild) {
  ScopedTempFolder dir;
  TSpawnOptions options;
  options.IdlePriority = true;
  options.WorkingDirectory = dir.Folder();
  // The sleep keeps the child alive while its priority is read from outside.
  TProcess process = TProcess::Start({"sh", "-c", "pwd > where; sleep 5"}, options);
  ASSERT_TRUE(process.Valid());
  errno = 0;
  // 19 is the weakest nice value on Linux.
  EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(process.Pid())), 19);
  // The shell creates the file before pwd writes to it, so the loop waits for content rather than
  // for the file.
  for (int i = 0; i < 200 && dir.ReadFile("where").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string where = dir.ReadFile("where");
  ASSERT_FALSE(where.empty());
  where.pop_back();  // the line break
  // Both sides are resolved, since links in the path or a trailing slash would make equal folders
  // differ as text.
  EXPECT_EQ(std::filesystem::canonical(where), std::filesystem::canonical(dir.Folder()));
  process.Terminate();
}

TEST(Processes, StandardOutputCanGoToADescriptorOfTheCaller) {
  int fds[2];
  // Close-on-exec keeps the child from inheriting stray copies of the pipe's ends; a stray write
  // end would hold back the end of file.
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  TSpawnOptions options;
  options.StdOutput = fds[1];
  TProcess process = TProcess::Start({"sh", "-c", "echo to the pipe"}, options);
  ::close(fds[1]);
  ASSERT_TRUE(process.Valid());
  std::string text;
  char buffer[64];
  // Reading ends when the last write end is closed, which is why the caller's own copy is closed
  // right after the start.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  EXPECT_TRUE(process.WaitFor(5000));
  EXPECT_EQ(text, "to the pipe\n");
}

TEST(Processes, DocumentsGoToTheOpenerWhoseAnswerDecides) {
  ScopedTempFolder dir;
  const std::string document = dir.WriteFile("report name.txt", "x");
  const std::string log = dir.Path("opened");
  struct Case {
    int exitCode;
    TDocumentOpenResult result;
  };
  for (const Case c : {Case{0, TDocumentOpenResult::Opened}, Case{3, TDocumentOpenResult::NoAssociation},
                       Case{2, TDocumentOpenResult::NotFound}}) {
    ScopedOpener opener(
        writeScript(dir, "opener.sh", "echo \"$1\" > '" + log + "'; exit " + std::to_string(c.exitCode)));
    EXPECT_EQ(OpenDocumentWithDesktop(document), c.result) << c.exitCode;
    // The space in the document's name must survive: the path arrives as a single argument.
    EXPECT_EQ(dir.ReadFile("opened"), document + "\n");
  }
  {
    ScopedOpener opener(writeScript(dir, "opener.sh", "exit 0"));
    // This opener would answer 0, so NotFound comes from a check of the file itself. An address
    // with a scheme is passed on without that check.
    EXPECT_EQ(OpenDocumentWithDesktop(dir.Path("missing.txt")), TDocumentOpenResult::NotFound);
    EXPECT_EQ(OpenDocumentWithDesktop("https://example.org/x"), TDocumentOpenResult::Opened);
  }
  {
    // An opener still busy after the wait has taken the document.
    ScopedOpener opener(writeScript(dir, "opener.sh", "sleep 0.3"));
    EXPECT_EQ(OpenDocumentWithDesktop(document, 50), TDocumentOpenResult::Opened);
  }
  ScopedOpener opener(dir.Path("no-such-opener"));
  EXPECT_EQ(OpenDocumentWithDesktop(document), TDocumentOpenResult::NoOpener);
}

TEST(Processes, FindProgramInPath) {
  std::string path;
  EXPECT_TRUE(FindProgramInPath("sh", &path));
  EXPECT_EQ(path.front(), '/');
  // A name that is already a full path is accepted as it stands.
  EXPECT_TRUE(FindProgramInPath(path));
  EXPECT_FALSE(FindProgramInPath("qvx-no-such-program-anywhere"));
  EXPECT_FALSE(FindProgramInPath("/etc/passwd"));  // not executable
  EXPECT_FALSE(FindProgramInPath(""));
}
