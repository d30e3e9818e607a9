#include "platform/os/NamedMarkers.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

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
