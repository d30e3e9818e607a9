#include "core/PathWalker.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using qvx::test::ScopedTempFolder;

namespace path_walker_test {

using Names = std::vector<std::string>;

Names walk(const std::string& root, TPWOptions options = {}, const std::string& filter = "*") {
  TPathWalker walker(root, options, filter);
  Names names;
  while (walker.Next()) names.push_back(walker.Current()->RelativeName());
  EXPECT_FALSE(walker.Next());  // stays finished
  return names;
}

// Root/
//   Top.txt
//   Sub/ Inner.TXT, Deeper/ Last.dat
class PathWalker : public ::testing::Test {
protected:
  PathWalker() {
    FDir.WriteFile("Root/Top.txt", "top");
    FDir.WriteFile("Root/Sub/Inner.TXT", "inner");
    FDir.WriteFile("Root/Sub/Deeper/Last.dat", "");
  }
  std::string Root() const { return FDir.Path("Root"); }
  ScopedTempFolder FDir;
};

// Makes a folder refuse (or accept again) changes to its entries: without write
// permission for other users, with the immutable flag for the superuser, who
// ignores permissions. False when that cannot be done here.
bool lockFolder(const std::string& path, bool lock) {
  if (::geteuid() != 0) return ::chmod(path.c_str(), lock ? 0555 : 0755) == 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = lock ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace path_walker_test

using namespace path_walker_test;

TEST_F(PathWalker, OrderOfEntries) {
  // Sub-folders completely first, then the folder's own entries (folders included).
  EXPECT_EQ(walk(Root()), (Names{"Sub/Deeper/Last.dat", "Sub/Deeper/", "Sub/Inner.TXT", "Sub/", "Top.txt"}));
  // Files first: a folder's own entries before its sub-folders are entered.
  EXPECT_EQ(walk(Root(), {pwoFilesFirst}),
            (Names{"Sub/", "Top.txt", "Sub/Deeper/", "Sub/Inner.TXT", "Sub/Deeper/Last.dat"}));
  EXPECT_EQ(walk(Root(), {pwoIgnoreDirs}), (Names{"Sub/Deeper/Last.dat", "Sub/Inner.TXT", "Top.txt"}));
  EXPECT_EQ(walk(Root(), {pwoNonRecursive}), (Names{"Sub/", "Top.txt"}));
  EXPECT_EQ(walk(Root(), {pwoNonRecursive, pwoIgnoreDirs}), (Names{"Top.txt"}));
  // The filter applies to entries; folders are still entered.
  EXPECT_EQ(walk(Root(), {pwoIgnoreDirs}, "*.txt"), (Names{"Sub/Inner.TXT", "Top.txt"}));
  EXPECT_EQ(walk(FDir.Path("missing")), Names{});
  EXPECT_EQ(walk(FDir.MakeFolder("empty")), Names{});
}

TEST_F(PathWalker, EntriesKeepTheirCaseAndKnowTheirPlace) {
  TPathWalker walker("  " + Root() + "  ", {pwoFilesFirst, pwoNonRecursive}, "*.txt");
  EXPECT_EQ(walker.StartPath(), Root() + "/");
  ASSERT_TRUE(walker.Next());
  const TPWResult& top = *walker.Current();
  EXPECT_EQ(top.Name(), Root() + "/Top.txt");
  EXPECT_EQ(top.Path(), Root() + "/");
  EXPECT_EQ(top.RelativePath(), "");
  EXPECT_EQ(top.FileName(), "Top.txt");
  EXPECT_EQ(top.Extension(), ".txt");
  EXPECT_EQ(top.Size(), 3);
  EXPECT_EQ(top.SearchType(), stFiles);
  EXPECT_FALSE(top.IsDirectory());
  EXPECT_FALSE(walker.Next());
  // The last entry stays readable after the end.
  EXPECT_EQ(walker.Current()->FileName(), "Top.txt");

  TPathWalker folders(Root(), {pwoNonRecursive}, "Sub");
  ASSERT_TRUE(folders.Next());
  EXPECT_TRUE(folders.Current()->IsDirectory());
  EXPECT_EQ(folders.Current()->Name(), Root() + "/Sub/");

  // A relative start path is made absolute.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(FDir.Folder());
  TPathWalker relative("Root/./Sub/..");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(relative.StartPath(), Root() + "/");
}

TEST_F(PathWalker, DeletingATreeStaysInsideIt) {
  FDir.WriteFile("Outside/keep.txt", "keep");
  ASSERT_EQ(::symlink(FDir.Path("Outside").c_str(), FDir.Path("Root/Sub/LinkOut").c_str()), 0);
  EXPECT_TRUE(DeleteDirectoryContents(Root()));
  EXPECT_TRUE(std::filesystem::is_empty(Root()));
  EXPECT_EQ(FDir.ReadFile("Outside/keep.txt"), "keep");  // the link went, not its target's files
  FDir.WriteFile("Root/again/x", "");
  EXPECT_TRUE(DeleteDirectoryTree(Root()));
  EXPECT_FALSE(std::filesystem::exists(Root()));
  EXPECT_FALSE(DeleteDirectoryTree(Root()));
}

TEST_F(PathWalker, AFailedDeletionLeavesTheFolder) {
  const std::string deeper = FDir.Path("Root/Sub/Deeper");
  if (!lockFolder(deeper, true)) GTEST_SKIP() << "no way to make a folder refuse deletions here";
  const bool deleted = DeleteDirectoryTree(Root());
  const bool rootLeft = std::filesystem::exists(Root());
  // After the first failure nothing more is deleted.
  const bool topLeft = std::filesystem::exists(FDir.Path("Root/Top.txt"));
  lockFolder(deeper, false);
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(rootLeft);
  EXPECT_TRUE(topLeft);
}
