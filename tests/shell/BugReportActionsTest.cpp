// The program's actions in crash reports: project files attached once as a zip,
// the report folder written by the send action, the support page opened, and
// the tester's key combination.
#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <map>
#include <memory>

#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/shell/BugReportActions.h"
#include "ui/shell/LinkService.h"

namespace qvx::bug_report_test {

namespace fs = std::filesystem;

// The names and contents of a zip's entries, as another reader (libzip) sees them.
std::map<std::string, std::string> ZipEntries(const fs::path& AZip) {
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* archive = zip_open(AZip.c_str(), ZIP_RDONLY, &error);
  if (!archive) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << stat.name;
    entries[stat.name] = bytes;
  }
  zip_close(archive);
  return entries;
}

std::vector<std::string> FolderEntries(const fs::path& AFolder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(AFolder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The handlers of the program registered, the opener and the temporary folder the test's own.
class BugReportFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ::setenv("TMPDIR", FTemp.Folder().c_str(), 1);
    FPreviousOpener = SetBugReportOpener(
        [this](const std::string& ATarget, bool AIsFolder) { FOpened.emplace_back(ATarget, AIsFolder); });
    TLinkServiceSettings sites;
    sites.ServiceAddress.clear();
    sites.SupportSite = "https://support.test";
    FPreviousSites = TLokarServerInterface::Settings();
    TLokarServerInterface::SetSettings(sites);
    TLokarServerInterface::ResetServiceFailed();
    SetUpCrashReportHandlers([this](std::vector<std::string>& AFiles) { AFiles = FProjectFiles; });
  }
  void TearDown() override {
    TearDownCrashReportHandlers();
    UnregisterBugReportActionHandler(&TMadExceptProjectFilesAttacher::AttachProjectFilesHandler);
    UnregisterBugReportActionHandler(&TMadExceptSendBugReportHandler::SendBugReportHandler);
    SetBugReportOpener(FPreviousOpener);
    TLokarServerInterface::SetSettings(FPreviousSites);
    TLokarServerInterface::ResetServiceFailed();
    ::unsetenv("TMPDIR");
  }
  std::vector<fs::path> Folders(const std::string& APrefix) const {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(FTemp.Folder()))
      if (entry.path().filename().string().starts_with(APrefix)) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
  }
  static TBugReport Report() {
    TBugReport report;
    report.Report.ExceptionClass = "EAccessViolation";
    report.Report.ExceptionMessage = "Zugriffsverletzung bei \xC3\xBC";
    return report;
  }

  test::ScopedTempFolder FTemp;
  test::ScopedTempFolder FProject;
  std::vector<std::string> FProjectFiles;
  std::vector<std::pair<std::string, bool>> FOpened;
  TBugReportOpener FPreviousOpener;
  TLinkServiceSettings FPreviousSites;
};

TEST_F(BugReportFixture, TwoSendsMakeTwoFoldersAndAttachTheProjectFilesOnce) {
  FProjectFiles = {FProject.WriteFile("model.q3d", "model"), FProject.WriteFile("sub/steps.log", "steps"),
                   FProject.Path("deleted.q3d")};
  TBugReport report = Report();
  report.ScreenshotPng = {0x89, 'P', 'N', 'G'};
  EXPECT_TRUE(RunBugReportAction(eaSendBugReport, report));
  EXPECT_TRUE(RunBugReportAction(eaSendBugReport, report));

  ASSERT_EQ(report.Attachments.size(), 2u);  // the second action replaced the first one's
  for (const TBugReportAttachment& item : report.Attachments) EXPECT_EQ(item.ZipFileName, kProjectFilesZipName);
  EXPECT_EQ(Folders(kProjectFilesFolderPrefix).size(), 2u);
  const std::vector<fs::path> reports = Folders(kReportFolderPrefix);
  ASSERT_EQ(reports.size(), 2u);
  for (const fs::path& folder : reports) {
    EXPECT_EQ(FolderEntries(folder),
              (std::vector<std::string>{"QueltoBugReportProjectFiles.zip", "bugreport.txt", "screenshot.png"}));
    EXPECT_EQ(ZipEntries(folder / kProjectFilesZipName),
              (std::map<std::string, std::string>{{"model.q3d", "model"}, {"steps.log", "steps"}}));
    EXPECT_EQ(test::ScopedTempFolder::ReadPath((folder / "bugreport.txt").string()), report.BugReportText());
  }
  ASSERT_EQ(FOpened.size(), 4u);
  EXPECT_EQ(FOpened[0], std::make_pair(reports[0].string(), true));
  EXPECT_EQ(FOpened[1], std::make_pair(std::string("https://support.test/srmanager/ProductSupport"), false));
  EXPECT_EQ(FOpened[2].first, reports[1].string());
}

TEST_F(BugReportFixture, AttachmentsGoIntoZipsByNameAndPlainOnesAsTheyAre) {
  TBugReport report = Report();
  report.Settings.CreateBugReport = false;
  const std::string a = FProject.WriteFile("a.txt", "A"), b = FProject.WriteFile("b.txt", "B"),
                    c = FProject.WriteFile("c.txt", "C"), log = FProject.WriteFile("run.log", "L");
  report.Attachments = {
      {a, "", "one.zip", ""}, {b, "", "two.zip", ""}, {c, "", "one.zip", ""}, {log, "log.txt", "", ""}};
  test::ScopedTempFolder out;
  EXPECT_TRUE(TMadExceptSendBugReportHandler::WriteReportFiles(out.Folder(), report));
  EXPECT_EQ(FolderEntries(out.Folder()), (std::vector<std::string>{"log.txt", "one.zip", "two.zip"}));
  EXPECT_EQ(ZipEntries(out.Path("one.zip")), (std::map<std::string, std::string>{{"a.txt", "A"}, {"c.txt", "C"}}));
  EXPECT_EQ(ZipEntries(out.Path("two.zip")), (std::map<std::string, std::string>{{"b.txt", "B"}}));
  EXPECT_EQ(out.ReadFile("log.txt"), "L");

  // A zip whose file is gone is not written; the others still are.
  fs::remove(b);
  test::ScopedTempFolder again;
  EXPECT_TRUE(TMadExceptSendBugReportHandler::WriteReportFiles(again.Folder(), report));
  EXPECT_EQ(FolderEntries(again.Folder()), (std::vector<std::string>{"log.txt", "one.zip"}));
}

TEST_F(BugReportFixture, NothingWrittenOpensNoFolderButStillTheSupportPage) {
  TBugReport report = Report();
  report.Settings.AppendScreenshot = false;
  report.Settings.CreateBugReport = false;
  FProjectFiles.clear();
  EXPECT_TRUE(RunBugReportAction(eaSendBugReport, report));
  ASSERT_EQ(FOpened.size(), 1u);
  EXPECT_EQ(FOpened[0], std::make_pair(std::string("https://support.test/srmanager/ProductSupport"), false));
  // Other actions attach the files but send nothing.
  FProjectFiles = {FProject.WriteFile("model.q3d", "model")};
  EXPECT_FALSE(RunBugReportAction(eaSaveBugReport, report));
  EXPECT_EQ(report.Attachments.size(), 1u);
  EXPECT_EQ(FOpened.size(), 1u);
}

TEST_F(BugReportFixture, WithoutAFilesHandlerNothingIsAttached) {
  TearDownCrashReportHandlers();
  TBugReport report = Report();
  RunBugReportAction(eaShowBugDetails, report);
  EXPECT_TRUE(report.Attachments.empty());
  EXPECT_TRUE(Folders(kProjectFilesFolderPrefix).empty());
}

TEST(BugReportKeysTest, F5AndF9RaiseAReportOnlyWithTheSettingAndTheGuard) {
  std::vector<std::string> shown;
  const TBugReportPresenter previous =
      SetBugReportPresenter([&](TBugReport& AReport) { shown.push_back(AReport.Report.ExceptionMessage); });
  bool guard = true;
  TManualBugReportKeys keys([&] { return guard; });
  using TKey = TManualBugReportKeys::TKey;

  SetHiddenSetting("MANUAL_BUGREPORT", false);
  EXPECT_FALSE(keys.KeyChanged(TKey::F5, true));
  EXPECT_FALSE(keys.KeyChanged(TKey::F9, true));
  EXPECT_TRUE(shown.empty());

  SetHiddenSetting("MANUAL_BUGREPORT", true);
  EXPECT_TRUE(keys.KeyChanged(TKey::F9, true));  // held and repeated: one report per press
  EXPECT_TRUE(keys.KeyChanged(TKey::Other, true));
  EXPECT_FALSE(keys.KeyChanged(TKey::F5, false));
  EXPECT_FALSE(keys.KeyChanged(TKey::F9, true));  // F5 is up
  guard = false;
  EXPECT_FALSE(keys.KeyChanged(TKey::F5, true));
  SetHiddenSetting("MANUAL_BUGREPORT", false);
  SetBugReportPresenter(previous);
  EXPECT_EQ(shown, (std::vector<std::string>{"Exception for manual bugreport.", "Exception for manual bugreport."}));
}

}  // namespace qvx::bug_report_test
