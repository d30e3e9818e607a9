// An export folder written whole or not at all: a write that fails (the file-size limit standing in for a full
// disk) leaves the earlier export and no partial files; an interrupt removes what was being built; what a kill
// left is tidied by the next export to the same place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "features/export/ExportStaging.h"
#include "features/export/ParaViewExport.h"
#include "projectdb/ProjectDBFacade.h"
#include "runtime/Exceptions.h"
#include "tests/support/ExportProjectDatabase.h"
#include "tests/support/ScopedDorvelLibrary.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

namespace export_staging_test {

// Every path under AFolder (relative), with the text of the files.
std::set<std::string> Tree(const fs::path& AFolder) {
  std::set<std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(AFolder)) {
    std::string line = fs::relative(entry.path(), AFolder).string();
    if (entry.is_regular_file()) line += " " + std::to_string(fs::file_size(entry.path()));
    tree.insert(line);
  }
  return tree;
}

// A process that has ended: its number names what a killed export would have left.
long EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<long>(child);
}

// Writes past ABytes fail with EFBIG while it lives, as on a full disk (the signal of the limit ignored).
class ScopedFileSizeLimit {
public:
  explicit ScopedFileSizeLimit(rlim_t ABytes) {
    ::getrlimit(RLIMIT_FSIZE, &FPrevious);
    FPreviousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = FPrevious;
    limit.rlim_cur = ABytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FPrevious);
    ::signal(SIGXFSZ, FPreviousHandler);
  }

private:
  rlimit FPrevious{};
  sighandler_t FPreviousHandler = SIG_DFL;
};

struct StagingFixture : ::testing::Test {
  StagingFixture() {
    WriteExportDatabase(Dir.Path("export.db"), {});
    if (Facade.Connect(Dir.Path("export.db"), true) != TDBFacade::dbsConnected) throw std::runtime_error("connect");
  }
  std::string Export() {
    ExportToParaView(Facade, Facade.GetProject(), std::nullopt, std::nullopt, Dir.Path("target"), "Dam", false);
    return Dir.Path("target/Dam - ParaViewExport");
  }
  ScopedDorvelLibrary Library;
  ScopedTempFolder Dir;
  TProjectDBFacade Facade;
};

TEST_F(StagingFixture, AFailedExportLeavesTheEarlierOneWholeAndNoPartialFiles) {
  const std::string folder = Export();
  std::ofstream(folder + "/mine.txt") << "the user's";
  const std::set<std::string> before = Tree(folder);
  {
    ScopedFileSizeLimit full(512);
    EXPECT_THROW(Export(), Exception);
  }
  EXPECT_EQ(Tree(folder), before);
  // Nothing beside it: no folder being built, no partial file.
  EXPECT_EQ(Tree(Dir.Path("target")).size(), before.size() + 1);
  // And the next export, with room, replaces it.
  Export();
  EXPECT_FALSE(fs::exists(folder + "/mine.txt"));
  EXPECT_TRUE(fs::exists(folder + "/1_1_0_Initial phase_nodal.pvd"));
}

TEST_F(StagingFixture, AnInterruptRemovesTheFolderBeingBuiltAndEndsTheProgramAsTheSignalSays) {
  const std::string folder = Export();
  const std::set<std::string> before = Tree(folder);
  for (const int signal : {SIGTERM, SIGINT}) {
    const pid_t child = ::fork();
    if (child == 0) {
      TExportStaging staging(folder);
      std::ofstream(staging.Folder() + "/piece.vtu.part") << std::string(4096, 'x');
      ::raise(signal);
      ::_exit(0);  // not reached: the signal ends the program
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(fs::exists(TExportStaging::StagingFolderOf(folder, child)));
    EXPECT_EQ(Tree(folder), before);
  }
  // The handlers are the program's own again once no export runs.
  struct sigaction now {};
  ::sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(StagingFixture, WhatAKilledExportLeftIsTidiedByTheNext) {
  const std::string folder = Dir.Path("target/Dam - ParaViewExport");
  const long ended = EndedProcess();
  // A folder a killed export was building, and an earlier export it had set aside when it was killed.
  fs::create_directories(TExportStaging::StagingFolderOf(folder, ended));
  std::ofstream(TExportStaging::StagingFolderOf(folder, ended) + "/step_1.vtu.part") << "partial";
  fs::create_directories(TExportStaging::SetAsideFolderOf(folder, ended));
  std::ofstream(TExportStaging::SetAsideFolderOf(folder, ended) + "/earlier.pvd") << "earlier";
  {
    TExportStaging staging(folder);  // tidies, and is dropped without being committed
  }
  EXPECT_FALSE(fs::exists(TExportStaging::StagingFolderOf(folder, ended)));
  EXPECT_FALSE(fs::exists(TExportStaging::SetAsideFolderOf(folder, ended)));
  // The set-aside export had not been replaced: it is back.
  EXPECT_TRUE(fs::exists(folder + "/earlier.pvd"));
  // A process that still runs keeps what it builds.
  const std::string running = TExportStaging::StagingFolderOf(folder, static_cast<long>(::getppid()));
  fs::create_directories(running);
  Export();
  EXPECT_TRUE(fs::exists(running));
  EXPECT_FALSE(fs::exists(folder + "/earlier.pvd"));
}

}  // namespace export_staging_test
