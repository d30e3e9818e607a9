/*
 * Checks how a version of four numbers is read from text or an array, compared, and looked up for
 * a file or the running program. The tests share no values of their own, but the last one also
 * sets the program record that ProgramInfo() hands out to any caller, and takes it away again.
 */
#include "core/VersionInfo.h"

#include <gtest/gtest.h>

#include "platform/os/ProcessInfo.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;

TEST(VersionInfo, TextForms) {
  const TVersionInfo v = TVersionInfo::FromText("2023.2.0.1234");
  EXPECT_EQ(v, (TVersionInfo{2023, 2, 0, 1234}));
  EXPECT_EQ(v.AsText(), "2023.2.0.1234");
  EXPECT_EQ(v.AsFormCaptionText("Viewer"), "Viewer (2023.2.0.1234)");
  struct Case {
    const char* text;
    const char* message;
  };
  const Case bad[] = {
      {"1.2", "Invalid version text: 1.2. Expected 4 digits, but found 2"},
      {"1.2.3.4 ", "Invalid version text: 1.2.3.4 . Expected 4 digits, but found 0"},
      {"-1.0.0.0", "Invalid version text: -1.0.0.0. Expected 4 digits, but found 0"},
      {"", "Invalid version text: . Expected 4 digits, but found 0"},
  };
  for (const auto& c : bad) {
    try {
      TVersionInfo::FromText(c.text);
      // Reached only if the bad text was accepted, since the expected exception leaves the block
      // one line earlier.
      ADD_FAILURE() << c.text;
    } catch (const EVersionInfo& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(VersionInfo, ComparisonAndFixedVersions) {
  const TVersionInfo a{2023, 1, 9, 9}, b{2023, 2, 0, 0};
  EXPECT_EQ(TVersionInfo::Compare(a, b), -1);
  EXPECT_EQ(TVersionInfo::Compare(b, a), 1);
  EXPECT_EQ(TVersionInfo::Compare(a, a), 0);
  EXPECT_EQ(TVersionInfo::Compare({-1, 0, 0, 0}, {0, 0, 0, 0}), -1);  // signed
  EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b);
  EXPECT_EQ(TVersionInfo::Current, (TVersionInfo{23, 2, 0, 0}));
  EXPECT_EQ(TVersionInfo::Initial, (TVersionInfo{1, 0, 0, 0}));
  EXPECT_TRUE(TVersionInfo::Current.IsCurrent());
  EXPECT_TRUE((TVersionInfo{23, 2, 0, 1}).IsNewerThanCurrent());
  EXPECT_TRUE(TVersionInfo::Initial.IsOlderThanCurrent());
  // A -1 in the first or the last part is enough to make a version undefined. All zeros is a
  // defined version, and it is what Reset leaves behind.
  EXPECT_TRUE((TVersionInfo{-1, 0, 0, 0}).IsUndefined());
  EXPECT_TRUE((TVersionInfo{1, 2, 3, -1}).IsUndefined());
  EXPECT_FALSE((TVersionInfo{0, 0, 0, 0}).IsUndefined());
  TVersionInfo reset = a;
  reset.Reset();
  EXPECT_EQ(reset, (TVersionInfo{0, 0, 0, 0}));
}

TEST(VersionInfo, FromArray) {
  // Numbers after the fourth are ignored, but fewer than four are a range error.
  const std::int32_t five[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(TVersionInfo::FromArray(five), (TVersionInfo{1, 2, 3, 4}));
  const std::int32_t three[] = {1, 2, 3};
  EXPECT_THROW(TVersionInfo::FromArray(three), ERangeError);
}

TEST(VersionInfo, FilesAndTheRunningProgram) {
  // The running program's version is the build's.
  EXPECT_EQ(VersionInfoOfApplication(), BuildVersionInfo());
  EXPECT_EQ(VersionInfoOfFile(GetExecutableFileName()), BuildVersionInfo());
  // Other files carry no version.
  test::ScopedTempFolder dir;
  EXPECT_EQ(VersionInfoOfFile(dir.WriteFile("other.exe", "MZ")), TVersionInfo::Initial);
  EXPECT_EQ(VersionInfoOfFile(dir.Path("missing")), TVersionInfo::Initial);
  EXPECT_EQ(VersionInfoOfFile(""), TVersionInfo::Initial);

  TProgramInfo info("Result viewer", "viewer");
  EXPECT_EQ(info.ApplicationName(), "Result viewer");
  EXPECT_EQ(info.ModuleName(), "viewer");
  EXPECT_TRUE(info.ShowVersionNumber());
  EXPECT_EQ(info.Version, BuildVersionInfo());
  EXPECT_EQ(ProgramInfo(), nullptr);
  SetProgramInfo(std::make_unique<TProgramInfo>("A", "a"));
  ASSERT_NE(ProgramInfo(), nullptr);
  EXPECT_EQ(ProgramInfo()->ApplicationName(), "A");
  SetProgramInfo(nullptr);
  EXPECT_FALSE(GetOSUserName().empty());
}
