/*
 * Checks a calculation log kept as an ini file that two sides write: the kernel, played here by
 * the test writers, and the log object. Tests write a file, open the log on it, and compare the
 * log's answers with a fresh read of the disk. Step sections are held as defaults until
 * RefreshStep reads them, and setters change memory until a save writes the file. The sleeper
 * passed in records its waits, so retries can be counted without losing time.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/MemIniFile.h"
#include "project/manager/KernelLogFile.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace kernel_log_file_test {

using test::MessageOf;

// A log in a temporary folder, opened with a sleeper that only counts.
class KernelLogFileTest : public ::testing::Test {
protected:
  std::unique_ptr<TKernelLogFile> Open() {
    // The sleeper holds this fixture, so the log must not outlive the test. The path is read when
    // the log is opened, so a test writes its file first.
    return std::make_unique<TKernelLogFile>(FPath,
                                            [this](std::int32_t AMilliseconds) { FSlept.push_back(AMilliseconds); });
  }
  // Reads the file anew at each call, so a check sees what was really written and not what the log
  // has in memory.
  TMemIniFile OnDisk() const {
    TMemIniFile ini;
    ini.LoadFromFile(FPath);
    return ini;
  }

  test::ScopedTempFolder FFolder;
  // Made from FFolder, which must therefore stay declared before it.
  std::string FPath = FFolder.Path("data.log");
  std::vector<std::int32_t> FSlept;
};

TEST_F(KernelLogFileTest, TheStepsTheLogNamesAreKnownAndReadOnRequest) {
  test::WriteCalculationLog(FPath, 3);
  auto log = Open();
  EXPECT_EQ(log->StepListCount(), 3);
  EXPECT_EQ(log->GetStepsCount(), 3);
  EXPECT_EQ(log->Version(), 3);
  EXPECT_EQ(log->CalcMode(), kcmAdvanced);
  EXPECT_EQ(log->ErrorCode(), 0);
  // Sections hold defaults until read.
  EXPECT_EQ(log->GetStepLeadNr(2), -1);
  log->RefreshStep(2);
  // The log writer gives step n the lead number 10 * n, so step 2 has 20 and step 1 has 10.
  EXPECT_EQ(log->GetStepLeadNr(2), 20);
  EXPECT_TRUE(log->GetStepDoneWithLead(2));
  EXPECT_EQ(log->General().DateTime(), EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));

  // The kernel goes on to five steps: the count follows, the list keeps its three.
  test::TCalculationLogSpec more;
  more.StepsCount = 5;
  test::WriteCalculationLog(FPath, more);
  EXPECT_EQ(log->GetStepsCount(), 5);
  // The file names step 4, but the list still covers steps 0 to 2. A step past its end answers -1,
  // and refreshing it changes nothing and raises no error.
  EXPECT_EQ(log->GetStepLeadNr(4), -1);
  log->RefreshStep(4);
  EXPECT_EQ(log->GetStepLeadNr(4), -1);
  EXPECT_EQ(log->GetStepLeadNr(2), 20);
  // A negative step passes the test and meets the list's error.
  EXPECT_EQ(MessageOf([&] { log->GetStepLeadNr(-1); }), "List index out of bounds (-1)");

  // A log without steps, and no log at all.
  test::WriteCalculationLog(FPath, 0);
  EXPECT_EQ(log->GetStepLeadNr(0), -1);
  EXPECT_EQ(TKernelLogFile(FFolder.Path("none.log")).GetStepsCount(), 0);
}

TEST_F(KernelLogFileTest, AnUnreadableDateLeavesASectionUnread) {
  test::TCalculationLogSpec spec;
  spec.StepsCount = 2;
  spec.DateTime = "yesterday";
  test::WriteCalculationLog(FPath, spec);
  auto log = Open();
  // The file says 2 steps, but the unreadable date makes the whole general section count as
  // unread, so the defaults show: 0 steps, version 0 and error code -1.
  EXPECT_EQ(log->GetStepsCount(), 0);
  EXPECT_EQ(log->Version(), 0);
  EXPECT_EQ(log->ErrorCode(), -1);
  // A step section with such a date still reads its lead number, but reports false.
  TStepLogSection step(1);
  EXPECT_FALSE(step.LoadFromLog(log->IniFile()));
  EXPECT_EQ(step.LeadNumber(), 10);

  struct Case {
    const char* Text;
    bool Reads;
    TDateTime Value;
  };
  // Dates are day-month-year with dashes, so 05-03-2024 is 5 March. Blanks around the text are
  // ignored, and a time alone gives a fraction of a day: 12:30 is 12.5 / 24, about 0.52. A day the
  // month lacks, other separators, trailing text and empty text are refused.
  for (const Case& c :
       {Case{"0", true, 0.0}, Case{"05-03-2024 14:07", true, EncodeDateTime(2024, 3, 5, 14, 7, 0, 0)},
        Case{" 05-03-2024 ", true, EncodeDate(2024, 3, 5)}, Case{"12:30", true, EncodeTime(12, 30, 0, 0)},
        Case{"31-02-2024", false, 0}, Case{"05/03/2024", false, 0}, Case{"14:07 x", false, 0}, Case{"", false, 0}}) {
    SCOPED_TRACE(c.Text);
    TDateTime value = -1;
    EXPECT_EQ(TCustomLogSection::TryLogTextToDateTime(c.Text, value), c.Reads);
    if (c.Reads) {
      EXPECT_DOUBLE_EQ(value, c.Value);
    }
  }
  // A missing date reads as day zero.
  test::WriteBytesFile(FPath, "[General]\r\nStepsCount=4\r\n");
  // A missing entry differs from an empty or unreadable one: the section is still accepted and its
  // count of 4 is read.
  EXPECT_EQ(Open()->GetStepsCount(), 4);
}

TEST_F(KernelLogFileTest, StepsAreAddedAndRemovedInTheFileAndTheGeneralSection) {
  auto log = Open();
  const TDateTime before = Now();
  for (std::int32_t i = 0; i < 3; ++i) log->AddStep(i, 100 + i, i == 1);
  EXPECT_EQ(log->StepListCount(), 3);
  EXPECT_EQ(log->GetStepsCount(), 3);
  TMemIniFile disk = OnDisk();
  // The first AddStep writes its step section before the general one, so Step000 precedes General,
  // and later steps are appended behind both.
  EXPECT_EQ(disk.ReadSections(), (std::vector<std::string>{"Step000", "General", "Step001", "Step002"}));
  EXPECT_EQ(disk.ReadString("Step001", "LeadNumber", ""), "101");
  EXPECT_EQ(disk.ReadString("Step001", "LeadFinished", ""), "True");
  EXPECT_EQ(disk.ReadSection("Step001"), (std::vector<std::string>{"DateTime", "LeadNumber", "LeadFinished"}));
  EXPECT_EQ(disk.ReadSection("General"),
            (std::vector<std::string>{"Version", "CalcMode", "CalcType", "ErrorCode", "ErrorMsg", "StepsCount",
                                      "ErrorParams", "DateTime"}));
  // The date written is the moment of writing, to the minute.
  TDateTime written = 0;
  ASSERT_TRUE(TCustomLogSection::TryLogTextToDateTime(disk.ReadString("Step001", "DateTime", ""), written));
  // The text has no seconds, so the time read back may lie up to a minute before the one noted.
  // Two minutes, 2 / 1440 of a day, leave room for that and for a slow run.
  EXPECT_LE(std::abs(written - before), 2.0 / MinsPerDay);

  // An existing step is changed in place.
  log->AddStep(1, 7, false);
  EXPECT_EQ(log->StepListCount(), 3);
  EXPECT_EQ(OnDisk().ReadString("Step001", "LeadNumber", ""), "7");
  // Changes memory only: the file keeps 102, that is 100 + 2 from AddStep, until SaveStep writes
  // the 55.
  log->SetStepLeadNr(2, 55);
  EXPECT_EQ(OnDisk().ReadString("Step002", "LeadNumber", ""), "102");
  EXPECT_TRUE(log->SaveStep(2));
  EXPECT_EQ(OnDisk().ReadString("Step002", "LeadNumber", ""), "55");
  // The list holds steps 0 to 2, so there is no step 3 to save and the answer is false.
  EXPECT_FALSE(log->SaveStep(3));

  log->RemoveAllSteps();
  EXPECT_EQ(log->StepListCount(), 0);
  EXPECT_EQ(OnDisk().ReadSections(), std::vector<std::string>{"General"});
  EXPECT_EQ(log->GetStepsCount(), 0);
  // No wait was requested, so no write in this test had to be tried again.
  EXPECT_TRUE(FSlept.empty());
}

TEST_F(KernelLogFileTest, ASaveKeepsWhatTheKernelWroteMeanwhile) {
  test::WriteCalculationLog(FPath, 2);
  auto log = Open();
  log->SetErrorCode(12);
  log->SetErrorMsg("Soil body %s collapsed");
  log->SetCalcMode(kcmFlow);
  // The kernel writes a third step after the log was opened.
  test::TCalculationLogSpec more;
  more.StepsCount = 3;
  test::WriteCalculationLog(FPath, more);
  // The save has to merge into the file as it is now. Writing back the state from opening would
  // drop the third step, whose lead number 20 is checked below.
  ASSERT_TRUE(log->SaveGeneral());
  const TMemIniFile disk = OnDisk();
  EXPECT_EQ(disk.ReadInteger("Step002", "LeadNumber", -1), 20);
  EXPECT_EQ(disk.ReadInteger("General", "ErrorCode", 0), 12);
  EXPECT_EQ(disk.ReadString("General", "CalcMode", ""), "Flow");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FFolder.Folder())) ++entries;
  // The log is the one entry in the folder, so a save leaves no helper file behind.
  EXPECT_EQ(entries, 1u);
}

TEST_F(KernelLogFileTest, AWriteThatKeepsFailingGivesUpAfterFiveTries) {
  // A folder where the log should be: it can be read as nothing, never replaced.
  std::filesystem::create_directory(FPath);
  auto log = Open();
  EXPECT_FALSE(log->SaveGeneral());
  // Five waits of 1000 milliseconds go with the five tries, so with a real sleeper a failing save
  // holds its caller for about five seconds before it returns false.
  EXPECT_EQ(FSlept, std::vector<std::int32_t>(5, 1000));
  TStepLogSection step(0);
  EXPECT_FALSE(step.RemoveFromLog(log->IniFile()));
}

TEST_F(KernelLogFileTest, ErrorParametersAreKeptWithTheirBlanksBarsAndQuotes) {
  test::TCalculationLogSpec spec;
  spec.ErrorParams = "first|\"second one\"|third fourth";
  test::WriteCalculationLog(FPath, spec);
  auto log = Open();
  // Outside quotes a blank parts parameters just as a bar does, so "third fourth" becomes two,
  // while the quotes keep "second one" whole and are themselves dropped.
  EXPECT_EQ(log->General().ErrorParams(), (std::vector<std::string>{"first", "second one", "third", "fourth"}));
  EXPECT_EQ(log->GetErrorParam(1), "second one");
  EXPECT_EQ(log->GetErrorParam(-1), "NO_PARAM");
  EXPECT_EQ(log->GetErrorParam(4), "NO_PARAM");
  // A parameter already present is not added again, whatever its case, and gives -1. A new one
  // gives its index: after four parameters, that is 4.
  EXPECT_EQ(log->AddErrorParam("FIRST"), -1);
  EXPECT_EQ(log->AddErrorParam("a|b \"c\""), 4);
  ASSERT_TRUE(log->SaveGeneral());
  // Parameters are joined by bars. One with a blank or a bar is put in quotes and its inner quotes
  // are doubled, so a|b "c" becomes "a|b ""c""" and reads back unchanged.
  EXPECT_EQ(OnDisk().ReadString("General", "ErrorParams", ""), "first|\"second one\"|third|fourth|\"a|b \"\"c\"\"\"");
  EXPECT_EQ(Open()->GetErrorParam(4), "a|b \"c\"");
}

TEST_F(KernelLogFileTest, CalculationTypesAndModesHaveTheKernelsTexts) {
  for (const std::int32_t code : {10, 15, 70, 71,  72,  73,  75,  76,  77,  78,  80,  81,  82,  83, 85,
                                  86, 87, 88, 120, 121, 125, 126, 130, 140, 150, 250, 260, 270, 280}) {
    SCOPED_TRACE(code);
    // The round trip also demands a text of its own for each code: if two codes shared one, the
    // second would come back as the first or the reverse.
    EXPECT_EQ(TKernelLogFile::StrToCalcType(TKernelLogFile::CalcTypeToStr(code)), code);
  }
  EXPECT_EQ(TKernelLogFile::CalcTypeToStr(80), "Plastic");
  EXPECT_EQ(TKernelLogFile::CalcTypeToStr(125), "Consolidation EPP + SteadyState)");
  EXPECT_EQ(TKernelLogFile::StrToCalcType("Consolidation EPP + SteadyState)"), 125);
  // Texts match by exact case. An unknown text gives 0 and an unknown code gives an empty text,
  // neither raising an error.
  EXPECT_EQ(TKernelLogFile::StrToCalcType("plastic"), 0);
  EXPECT_EQ(TKernelLogFile::CalcTypeToStr(11), "");
  EXPECT_EQ(TKernelLogFile::StrToCalcMode("Classic"), kcmClassic);
  EXPECT_EQ(TKernelLogFile::StrToCalcMode("anything"), kcmClassic);
  EXPECT_EQ(TKernelLogFile::StrToCalcMode("Advanced"), kcmAdvanced);
  // Classic is the fallback for any mode text not matched exactly, so a lower-case "flow" turns
  // into Classic as well.
  EXPECT_EQ(TKernelLogFile::StrToCalcMode("flow"), kcmClassic);
  EXPECT_EQ(TKernelLogFile::CalcModeToStr(kcmFlow), "Flow");
}

TEST_F(KernelLogFileTest, FinishedLeadsReadLeniently) {
  test::WriteBytesFile(FPath,
                       "[General]\r\nStepsCount=4\r\nDateTime=0\r\n[Step000]\r\nLeadFinished=1\r\n[Step001]\r\n"
                       "LeadFinished=TRUE\r\n[Step002]\r\nLeadFinished=yes\r\n[Step003]\r\nLeadFinished=0\r\n");
  auto log = Open();
  std::vector<bool> finished;
  for (std::int32_t i = 0; i < 4; ++i) {
    // Without the refresh the section would still hold its defaults instead of the file's value.
    log->RefreshStep(i);
    finished.push_back(log->GetStepDoneWithLead(i));
  }
  // "1" and "TRUE" count as finished; "yes" and "0" do not, and neither raises an error.
  EXPECT_EQ(finished, (std::vector<bool>{true, true, false, false}));
}

}  // namespace kernel_log_file_test
}  // namespace qvx

namespace qvx {
namespace kernel_log_file_test {

TEST_F(KernelLogFileTest, AHugeStepCountCostsNothingUntilItsStepsAreUsed) {
  test::TCalculationLogSpec spec;
  // Close to the 32-bit limit of 2,147,483,647. A list that made an object for each step on
  // opening would run out of memory, so entries may be made only when a step is used.
  spec.StepsCount = 2000000000;
  spec.StepSections = 3;
  test::WriteCalculationLog(FPath, spec);
  auto log = Open();
  EXPECT_EQ(log->StepListCount(), 2000000000);
  log->RefreshStep(1999999999);
  // The step lies within the list but has no section in the file, so its default of -1 remains.
  EXPECT_EQ(log->GetStepLeadNr(1999999999), -1);
  log->RefreshStep(2);
  EXPECT_EQ(log->GetStepLeadNr(2), 20);
  log->RemoveAllSteps();
  EXPECT_EQ(log->StepListCount(), 0);
  EXPECT_EQ(log->GetStepsCount(), 0);
  EXPECT_EQ(OnDisk().ReadSections(), std::vector<std::string>{"General"});
}

TEST_F(KernelLogFileTest, RemovingTheStepsOfALongLogErasesTheListsSectionsAndNoOthers) {
  // 8,000 steps among sections of other names: those made so far go by their
  // names, the others by their positions, in one change of the file.
  test::TCalculationLogSpec spec;
  spec.StepsCount = 8000;
  test::WriteBytesFile(FPath, test::CalculationLogText(spec) +
                                  "[Notes]\r\nA=1\r\n\r\n[Step0005]\r\nB=2\r\n\r\n[step7999]\r\nC=3\r\n\r\n"
                                  "[Step8000]\r\nD=4\r\n\r\n[Step12a]\r\nE=5\r\n\r\n[Step8001]\r\nF=6\r\n");
  auto log = Open();
  ASSERT_EQ(log->StepListCount(), 8000);
  // Makes entry 7 ahead of the removal, so that both entries in use and untouched ones have to be
  // erased.
  log->RefreshStep(7);
  EXPECT_EQ(log->GetStepLeadNr(7), 70);
  // A step beyond the last one joins the list as its entry 8000.
  log->AddStep(9000, 1, true);
  ASSERT_EQ(log->StepListCount(), 8001);
  // General, 8000 steps, five of the six extra sections and Step9000 make 8007. The sixth,
  // [step7999], adds none because section names ignore case and it falls together with Step7999.
  EXPECT_EQ(OnDisk().ReadSections().size(), 8007u);

  log->RemoveAllSteps();
  EXPECT_EQ(log->StepListCount(), 0);
  EXPECT_EQ(log->GetStepsCount(), 0);
  // "Step0005" and "Step12a" are no names of positions; entry 8000 of the list
  // is step 9000, so "Step8000" is none of the list's either.
  const TMemIniFile disk = OnDisk();
  EXPECT_EQ(disk.ReadSections(),
            (std::vector<std::string>{"General", "Notes", "Step0005", "Step8000", "Step12a", "Step8001"}));
  // A section that stays must also keep its entries, not just its name.
  EXPECT_EQ(disk.ReadString("Step8000", "D", ""), "4");
  EXPECT_EQ(disk.ReadString("General", "StepsCount", ""), "0");
  EXPECT_TRUE(FSlept.empty());
}

}  // namespace kernel_log_file_test
}  // namespace qvx
