#include "platform/os/NamedMarkers.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace qvx {
namespace named_markers_test {

class NamedMarkersTest : public ::testing::Test {
protected:
  void SetUp() override { SetNamedMarkerFolder(FFolder); }
  void TearDown() override { SetNamedMarkerFolder(""); }
  test::ScopedTempFolder FTemp;
  std::string FFolder = FTemp.Path("locks/");
};

TEST_F(NamedMarkersTest, NewMarkerExcludesEveryOtherHolder) {
  bool exists = true;
  TNamedMarker a = TNamedMarker::Open("res_write", true, &exists);
  ASSERT_TRUE(a.Held());
  EXPECT_FALSE(exists);
  // A second object in the same process counts as another holder.
  TNamedMarker b = TNamedMarker::Open("res_write", true, &exists);
  EXPECT_FALSE(b.Held());
  EXPECT_TRUE(exists);
  a.Close();
  EXPECT_FALSE(a.Held());
  EXPECT_TRUE(TNamedMarker::Open("res_write", true).Held());
}

TEST_F(NamedMarkersTest, SharedHoldersCoexistAndKeepANewOneOut) {
  TNamedMarker r1 = TNamedMarker::Open("res_read", false);
  TNamedMarker r2 = TNamedMarker::Open("res_read", false);
  ASSERT_TRUE(r1.Held());
  ASSERT_TRUE(r2.Held());
  EXPECT_FALSE(TNamedMarker::Open("res_read", true).Held());
  r1.Close();
  EXPECT_FALSE(TNamedMarker::Open("res_read", true).Held());
  { TNamedMarker gone = std::move(r2); }  // released by the destructor
  EXPECT_TRUE(TNamedMarker::Open("res_read", true).Held());
  // Markers of other names are independent.
  TNamedMarker other = TNamedMarker::Open("res_read", true);
  EXPECT_TRUE(TNamedMarker::Open("res_read2", true).Held());
}

TEST_F(NamedMarkersTest, TheLastHolderToLetGoRemovesTheLockFile) {
  const std::string file = FFolder + NamedMarkerFileName("res_read");
  TNamedMarker r1 = TNamedMarker::Open("res_read", false);
  TNamedMarker r2 = TNamedMarker::Open("res_read", false);
  ASSERT_TRUE(r1.Held() && r2.Held());
  // A would-be holder turned away takes nothing with it.
  EXPECT_FALSE(TNamedMarker::Open("res_read", true).Held());
  r1.Close();
  EXPECT_TRUE(std::filesystem::exists(file));
  // The holder left still keeps a new one out after the other's attempt to remove.
  EXPECT_FALSE(TNamedMarker::Open("res_read", true).Held());
  { TNamedMarker gone = std::move(r2); }
  EXPECT_FALSE(std::filesystem::exists(file));
  // A held marker moved over by another releases (and removes) its own.
  TNamedMarker a = TNamedMarker::Open("a", true);
  a = TNamedMarker::Open("b", true);
  EXPECT_FALSE(std::filesystem::exists(FFolder + NamedMarkerFileName("a")));
  EXPECT_TRUE(std::filesystem::exists(FFolder + NamedMarkerFileName("b")));
  a = TNamedMarker();
  EXPECT_TRUE(std::filesystem::is_empty(FFolder));
}

TEST_F(NamedMarkersTest, RemovingLockFilesNeverLetsTwoHoldersIn) {
  // Openers race with holders that let go and remove the file: one that opened
  // the file just before its removal must not hold a lock nobody else can see.
  // Threads stand for processes here, since locks belong to the open file.
  std::atomic<int> exclusive{0}, shared{0}, faults{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      const bool writer = t % 2 == 0;
      for (int i = 0; i < 20000; ++i) {
        TNamedMarker m = TNamedMarker::Open("contended", writer);
        if (!m.Held()) continue;
        if (writer) {
          if (exclusive.fetch_add(1) != 0 || shared.load() != 0) faults.fetch_add(1);
          std::this_thread::yield();  // hold it a while, so that holders overlap if they can
          if (exclusive.load() != 1 || shared.load() != 0) faults.fetch_add(1);
          exclusive.fetch_sub(1);
        } else {
          shared.fetch_add(1);
          std::this_thread::yield();
          if (exclusive.load() != 0) faults.fetch_add(1);
          shared.fetch_sub(1);
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(faults.load(), 0);
  EXPECT_FALSE(std::filesystem::exists(FFolder + NamedMarkerFileName("contended")));
}

TEST_F(NamedMarkersTest, FileNamesAreSafeAndDistinct) {
  EXPECT_EQ(NamedMarkerFileName("C:\\Data/Model.SF4_write"), "C%3A%5CData%2FModel.SF4_write.lock");
  EXPECT_EQ(NamedMarkerFileName(".."), "%...lock");
  EXPECT_NE(NamedMarkerFileName("a b"), NamedMarkerFileName("a_b"));
  const std::string longName(500, 'x');
  const std::string file = NamedMarkerFileName(longName);
  EXPECT_LE(file.size(), 210u);
  EXPECT_NE(file, NamedMarkerFileName(longName + "y"));
  // A name with a path in it stays inside the marker folder.
  TNamedMarker m = TNamedMarker::Open("../../escape", true);
  ASSERT_TRUE(m.Held());
  EXPECT_TRUE(std::filesystem::exists(FFolder + NamedMarkerFileName("../../escape")));
}

TEST_F(NamedMarkersTest, AMarkerFolderRemovedAfterUseIsMadeAnew) {
  ASSERT_TRUE(TNamedMarker::Open("before", true).Held());
  // The folder was found fit once; removed since, it is made again, not given up on.
  std::filesystem::remove_all(FFolder);
  TNamedMarker after = TNamedMarker::Open("after", true);
  ASSERT_TRUE(after.Held());
  EXPECT_TRUE(std::filesystem::exists(FFolder + NamedMarkerFileName("after")));
  // And markers of the folder made anew still exclude each other.
  EXPECT_FALSE(TNamedMarker::Open("after", true).Held());
}

TEST_F(NamedMarkersTest, AMarkerFolderReplacedByALinkAfterUseIsRefused) {
  ASSERT_TRUE(TNamedMarker::Open("before", true).Held());
  const std::string folder = FFolder.substr(0, FFolder.size() - 1);
  const std::string target = folder + "-target";
  std::filesystem::create_directory(target);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory_symlink(target, folder);
  // The lock file would be made through the link: the folder is checked again and refused.
  EXPECT_FALSE(TNamedMarker::Open("elsewhere", true).Held());
  EXPECT_FALSE(std::filesystem::exists(target + "/" + NamedMarkerFileName("elsewhere")));
}

TEST_F(NamedMarkersTest, AFolderThatIsNotOursIsRefused) {
  // A link in place of the folder could redirect the lock files elsewhere.
  const std::string target = FFolder.substr(0, FFolder.size() - 1) + "-target";
  std::filesystem::create_directory(target);
  std::filesystem::create_directory_symlink(target, FFolder.substr(0, FFolder.size() - 1));
  EXPECT_FALSE(TNamedMarker::Open("x", true).Held());
}

}  // namespace named_markers_test
}  // namespace qvx
