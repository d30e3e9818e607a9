#include "project/CaseInsensitiveFiles.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace case_insensitive_files_test {

// Two files whose names differ in case only, a folder "data" beside a file
// "DATA", and a project folder holding a file.
class CaseInsensitiveFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    FTemp.WriteFile("Model.SF4", "upper");
    FTemp.WriteFile("model.sf4", "lower");
    FTemp.MakeFolder("data");
    FTemp.WriteFile("DATA", "file");
    FTemp.WriteFile("Tunnel.Q2DX/Data.Q2DX", "x");
  }
  std::string Find(std::string_view AName, bool AWantFile = false, bool AWantFolder = false) const {
    return FindFolderEntryIgnoringCase(FTemp.Folder(), AName, AWantFile, AWantFolder);
  }

  test::ScopedTempFolder FTemp;
};

TEST_F(CaseInsensitiveFilesTest, AnExactCaseMatchWins) {
  EXPECT_EQ(Find("model.sf4"), "model.sf4");
  EXPECT_EQ(Find("Model.SF4"), "Model.SF4");
  EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("model.sf4")), FTemp.Path("model.sf4"));
  EXPECT_EQ(FTemp.ReadPath(ExistingFileIgnoringCase(FTemp.Path("Model.SF4"))), "upper");
  // Writing goes to the exact name too, not to its twin of other case.
  EXPECT_EQ(PathForWritingIgnoringCase(FTemp.Folder(), "model.sf4"), FTemp.Path("model.sf4"));
  // Without an exact match, the first of the names in byte order, every time.
  EXPECT_EQ(Find("MODEL.sf4"), "Model.SF4");
  EXPECT_EQ(PathForWritingIgnoringCase(FTemp.Folder(), "MODEL.SF4"), FTemp.Path("Model.SF4"));
}

TEST_F(CaseInsensitiveFilesTest, AnExactMatchOfTheWrongKindGivesWayToOneOfTheRightKind) {
  EXPECT_EQ(Find("data", true, false), "DATA");
  EXPECT_EQ(Find("DATA", false, true), "data");
  EXPECT_EQ(Find("data"), "data");
  EXPECT_EQ(ExistingFolderIgnoringCase(FTemp.Path("DATA")), FTemp.Path("data/"));
  EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("data")), FTemp.Path("DATA"));
}

TEST_F(CaseInsensitiveFilesTest, PathsResolveComponentByComponentOrNotAtAll) {
  EXPECT_EQ(ResolvePathIgnoringCase(FTemp.Path("TUNNEL.q2dx/data.q2dx")), FTemp.Path("Tunnel.Q2DX/Data.Q2DX"));
  EXPECT_EQ(ResolvePathIgnoringCase(FTemp.Path("tunnel.q2dx/")), FTemp.Path("Tunnel.Q2DX/"));
  EXPECT_EQ(ResolvePathIgnoringCase(FTemp.Path("tunnel.q2dx/missing")), "");
  EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("tunnel.q2dx/DATA.q2dx")), FTemp.Path("Tunnel.Q2DX/Data.Q2DX"));
  EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("tunnel.q2dx")), "");  // a folder is no file
  // A name is one component: separators and dot names find nothing.
  EXPECT_EQ(Find("tunnel.q2dx/data.q2dx"), "");
  EXPECT_EQ(Find(".."), "");
  EXPECT_EQ(Find(""), "");
}

TEST_F(CaseInsensitiveFilesTest, UnderALookupScopeFoldersAreListedOnceAndExactNamesStillAskTheDisk) {
  {
    TCaseInsensitiveLookupScope scope;
    EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("tunnel.q2dx/DATA.q2dx")), FTemp.Path("Tunnel.Q2DX/Data.Q2DX"));
    EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("tunnel.q2dx/data.l01")), "");
    // Made after the listing: found by its exact name, not yet under another case.
    FTemp.WriteFile("Tunnel.Q2DX/data.l01", "phase");
    EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("Tunnel.Q2DX/data.l01")), FTemp.Path("Tunnel.Q2DX/data.l01"));
    EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("tunnel.q2dx/DATA.L01")), "");
    {
      TCaseInsensitiveLookupScope nested;  // shares the outer scope's listings
      EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("tunnel.q2dx/DATA.L01")), "");
    }
    EXPECT_EQ(Find("MODEL.sf4"), "Model.SF4");
  }
  EXPECT_EQ(ExistingFileIgnoringCase(FTemp.Path("tunnel.q2dx/DATA.L01")), FTemp.Path("Tunnel.Q2DX/data.l01"));
}

}  // namespace case_insensitive_files_test
}  // namespace qvx
