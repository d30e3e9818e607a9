#include "visualization/core/ReportResultData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/GenInfo.h"
#include "runtime/Exceptions.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace report_result_data_test {

namespace fs = std::filesystem;

// Plays the user of the overwrite dialog: checks the box as told and clicks a button (or closes it).
class ScopedOverwriteAnswers {
public:
  // The installed function captures this, so the object must stay where it is until the destructor
  // has run. With oaNone neither button is clicked, which is how closing the dialog is played.
  ScopedOverwriteAnswers(TOverwriteAction AAction, bool AApplyToAll) {
    FPrevious = SetConfirmOverwriteShower([this, AAction, AApplyToAll](TConfirmOverwriteFile& ADialog) {
      Shown.push_back(ADialog.Caption() + " | " + ADialog.Body());
      ADialog.SetApplyToAll(AApplyToAll);
      if (AAction == TOverwriteAction::oaSkip) ADialog.btnSkipClick();
      if (AAction == TOverwriteAction::oaOverwrite) ADialog.btnOverwriteClick();
    });
  }
  // Puts back whatever was installed before, so the blocks of one test can follow each other and
  // the message box test finds no dialog left over.
  ~ScopedOverwriteAnswers() { SetConfirmOverwriteShower(std::move(FPrevious)); }
  std::vector<std::string> Shown;

private:
  TConfirmOverwriteShower FPrevious;
};

// The temporary stream is destroyed at the end of the statement, so the file is closed and on disk
// when the function returns.
void Touch(const std::string& AFileName) { std::ofstream(AFileName) << "old"; }

TEST(ReportChapterOrder, NumbersArePartsComparedAsIntegers) {
  struct Case {
    const char* first;
    const char* second;
  };
  for (const Case& c : {
           // As text "1.10" would sort before "1.2"; as integers 2 < 10 puts Plates first. "2"
           // precedes "2.1" because it runs out of parts first, and "Summary" has no parts at all,
           // so it precedes every numbered title. In the last pair the parts are {-1, 1} and
           // {2147483647}: subtracting in the reverse direction, 2147483647 - (-1), would
           // overflow.
           Case{"1.2 Plates", "1.10 Beams"}, Case{"2 Displacements", "2.1 Total displacements"},
           Case{"Summary", "1 Introduction"}, Case{"Chapter 3.12.1 Displacements", "Chapter 3.12.2 Stresses"},
           Case{"3. Points", "3.1 Nodes"},                         // a point without digit ends the number
           Case{"4.x Cut", "4.0 Zero"},                            // "4" has fewer parts than "4.0"
           Case{"99999999999 Too large", "0 Zero"},                // a part beyond the Integer range counts as -1
           Case{"99999999999.1 Too large", "2147483647 Largest"},  // compared, not subtracted
       }) {
    SCOPED_TRACE(testing::Message() << c.first << " / " << c.second);
    const TChapter a("", c.first, ""), b("", c.second, "");
    // Both directions are checked, since a sort needs the comparison to change sign when its
    // arguments are swapped.
    EXPECT_LT(CompareChapters(a, b), 0);
    EXPECT_GT(CompareChapters(b, a), 0);
  }
  // The words of a title do not break a tie, and text before the number is skipped.
  EXPECT_EQ(CompareChapters(TChapter("", "1.2 a", ""), TChapter("", "x 1.2 b", "")), 0);
  EXPECT_EQ(ChapterNumberParts("Chapter 3.12.1 Displacements"), (std::vector<std::int32_t>{3, 12, 1}));
  EXPECT_TRUE(ChapterNumberParts("No digit").empty());
}

TEST(ReportFileNames, TheRuleAndNamesThatWouldLeaveTheFolder) {
  struct Case {
    std::string source, expected;
  };
  for (const Case& c : {
           // Separators, control characters and most reserved characters become "_", a double
           // quote becomes a space, and "@" and "#" are dropped. So "@#" ends up empty and, like
           // the empty name and the two dot names, is given as "_". The bytes of "é" pass through
           // unchanged. In the last case the dots stay, but no separator is left to make them a
           // path.
           Case{"3.1 @Phase: 1/2 \"A\".PNG", "3.1 Phase_ 1_2  A .PNG"},
           Case{"a\\b,c<d>e|f*g?h#i.TXT", "a_b_c_d_e_f_g_hi.TXT"},
           Case{"1 Résumé.PNG", "1 Résumé.PNG"},
           Case{"line\nbreak\t\x7F.PNG", "line_break__.PNG"},
           Case{"", "_"},
           Case{".", "_"},
           Case{"..", "_"},
           Case{"@#", "_"},
           Case{"../../etc/passwd", ".._.._etc_passwd"},
       }) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(ToValidFileName(c.source), c.expected);
  }
}

TEST(ReportResultData, FoldersGetATrailingDelimiterAndProgressNeedsNoCallback) {
  TReportResultData report;
  report.SetWorkingDirectory("/tmp/report");
  report.SetReportDirectory("/tmp/out/");
  EXPECT_EQ(report.WorkingDirectory(), "/tmp/report/");
  EXPECT_EQ(report.ReportDirectory(), "/tmp/out/");
  // An empty folder gets no delimiter, because "/" alone would mean the root instead of the
  // current folder.
  report.SetWorkingDirectory("");
  EXPECT_EQ(report.WorkingDirectory(), "");  // the current folder

  // No callback is set yet, so this call must simply return.
  report.Progress(1, 2);
  std::vector<std::int32_t> told;
  report.SetOnProgress([&](std::int32_t ARow, std::int32_t AImages) { told = {ARow, AImages}; });
  report.Progress(3, 4);
  EXPECT_EQ(told, (std::vector<std::int32_t>{3, 4}));
}

TEST(ReportResultData, TheChapterIndexListsInformationAndSortedChapters) {
  test::ScopedTempFolder folder;
  TReportResultData report;
  report.SetWorkingDirectory(folder.Folder());
  report.AddGeneralInfoLine("Project", "Dam");
  report.AddGeneralInfoLine("Step", "12");
  report.AddGeneralInfoLine("Project", "Dam – phase 2");  // keeps its place
  // The chapters are added out of order on purpose. Sorting goes by the number in the description:
  // "1.2 Plates" precedes "1.10 Beams" although its Number is "7", and "Contents" comes first
  // because it has no number.
  report.Add("1.10", "1.10 Beams", folder.Path("1.10 Beams.PNG"));
  report.Add("7", "1.2 Plates", folder.Path("1.2 Plates.PNG"));  // "Number" is kept as passed
  report.Add("", "Contents", folder.Path("Contents.TXT"));
  report.SaveChapterFile();

  const std::string fileName = folder.Path(TReportResultData::kChapterFileName);
  std::ifstream in(fileName, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searching backwards from position 0 can match only at the start, so this is a "starts with"
  // test. It looks at the raw text because pugixml drops the declaration when it parses with
  // default options.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str()));
  const pugi::xml_node root = document.child("Chapters");
  std::vector<std::string> info;
  for (const pugi::xml_node item : root.child("GeneralInfo").children("InfoItem"))
    info.push_back(std::string(item.child_value("Name")) + "=" + item.child_value("Value"));
  EXPECT_EQ(info, (std::vector<std::string>{"Project=Dam – phase 2", "Step=12"}));
  std::vector<std::string> chapters;
  for (const pugi::xml_node chapter : root.children("Chapter"))
    chapters.push_back(std::string(chapter.child_value("Number")) + "|" + chapter.child_value("Description") + "|" +
                       chapter.child_value("File"));
  // The full paths passed to Add are expected here as bare file names.
  EXPECT_EQ(chapters, (std::vector<std::string>{"|Contents|Contents.TXT", "7|1.2 Plates|1.2 Plates.PNG",
                                                "1.10|1.10 Beams|1.10 Beams.PNG"}));

  // Without lines the information element stays empty.
  TReportResultData empty;
  pugi::xml_document emptyIndex;
  // The index text can be built without a working directory and without writing a file.
  ASSERT_TRUE(emptyIndex.load_string(empty.ChapterFileText().c_str()));
  EXPECT_TRUE(emptyIndex.child("Chapters").child("GeneralInfo"));
  EXPECT_FALSE(emptyIndex.child("Chapters").child("GeneralInfo").first_child());
}

TEST(ReportResultData, AFolderThatCannotBeWrittenGivesTheErrorAndLeavesNothing) {
  test::ScopedTempFolder folder;
  TReportResultData report;
  report.SetWorkingDirectory(folder.Path("missing"));
  report.Add("1", "1 A", "a.PNG");
  // A try block is used instead of EXPECT_THROW because the message has to name the index file
  // too.
  try {
    report.SaveChapterFile();
    FAIL() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("Context.xml"), std::string::npos) << e.what();
  }
  // The missing folder must not have been created on the way to the error.
  EXPECT_TRUE(fs::is_empty(folder.Folder()));
}

TEST(ReportResultData, CanWriteFileAsksOncePerConflictOrForAll) {
  test::ScopedTempFolder folder;
  const std::string first = folder.Path("1 A.PNG"), second = folder.Path("2 B.PNG");
  {
    // A missing file is written without a question.
    ScopedOverwriteAnswers answers(TOverwriteAction::oaSkip, true);
    TReportResultData report;
    // This must run before Touch creates the files. The answer is set to skip, so a question asked
    // by mistake would also turn the result to false.
    EXPECT_TRUE(report.CanWriteFile(first));
    EXPECT_TRUE(answers.Shown.empty());
  }
  Touch(first);
  Touch(second);
  {
    // "Skip" for all conflicts: asked once, then every conflict is skipped.
    ScopedOverwriteAnswers answers(TOverwriteAction::oaSkip, true);
    TReportResultData report;
    // The checked box turns the first answer into the report's own policy, which then decides for
    // the second file. Every block uses a new report because that policy lives in it.
    EXPECT_FALSE(report.CanWriteFile(first));
    EXPECT_EQ(report.OverwriteAction(), TOverwriteAction::oaSkip);
    EXPECT_FALSE(report.CanWriteFile(second));
    ASSERT_EQ(answers.Shown.size(), 1u);
    EXPECT_EQ(answers.Shown[0], "Report generator | The file \"1 A.PNG\" already exists. What would you like to do?");
  }
  {
    // "Overwrite" once: asked again at the next conflict.
    ScopedOverwriteAnswers answers(TOverwriteAction::oaOverwrite, false);
    TReportResultData report;
    EXPECT_TRUE(report.CanWriteFile(first));
    EXPECT_TRUE(report.CanWriteFile(second));
    EXPECT_EQ(answers.Shown.size(), 2u);
    // Without the box the answer is used once and the policy stays oaNone, which is why the second
    // file was asked about.
    EXPECT_EQ(report.OverwriteAction(), TOverwriteAction::oaNone);
  }
  {
    // Closed without a button, the box checked: not written, and asked again.
    ScopedOverwriteAnswers answers(TOverwriteAction::oaNone, true);
    TReportResultData report;
    // With no button clicked there is no action to remember, so the checked box has no effect and
    // the same file brings up the question twice.
    EXPECT_FALSE(report.CanWriteFile(first));
    EXPECT_FALSE(report.CanWriteFile(first));
    EXPECT_EQ(answers.Shown.size(), 2u);
  }
  {
    // A policy set by the run's owner answers without a question.
    ScopedOverwriteAnswers answers(TOverwriteAction::oaSkip, false);
    TReportResultData report;
    report.SetOverwriteAction(TOverwriteAction::oaOverwrite);
    EXPECT_TRUE(report.CanWriteFile(first));
    EXPECT_TRUE(answers.Shown.empty());
  }
}

TEST(ReportResultData, WithoutTheFormTheQuestionIsAMessageBox) {
  test::ScopedTempFolder folder;
  const std::string file = folder.Path("1 A.PNG");
  Touch(file);
  test::ScopedPrompts prompts;
  TReportResultData report;
  // The answer has to be queued before the call that asks. The third call below finds the queue
  // empty and gets the default button.
  prompts.Service().QueueAnswer(IDNO);
  EXPECT_FALSE(report.CanWriteFile(file));
  prompts.Service().QueueAnswer(IDCANCEL);
  EXPECT_FALSE(report.CanWriteFile(file));
  EXPECT_TRUE(report.CanWriteFile(file));  // the default button overwrites
  const auto requests = prompts.Service().Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Caption, "Report generator");
  EXPECT_NE(requests[0].Text.find("\"1 A.PNG\" already exists"), std::string::npos);
  // None of the three answers becomes a policy, which is why three requests were counted.
  EXPECT_EQ(report.OverwriteAction(), TOverwriteAction::oaNone);
}

TEST(ReportLengths, StorageAndPresentationPointsRoundTrip) {
  QvxPtr<TGenInfo> info = TGenInfo::CreateWithStorageUnits(nullptr, nullptr);
  info->SetUnitL("mm");
  const TQvxPointRec point(1.5, -2.25, 1e-3);
  const TQvxPointRec shown = GetPresentationPoint(*info, point);
  // With "mm" a storage length is shown 1000 times as large: 1.5 becomes 1500.
  EXPECT_DOUBLE_EQ(shown.X, 1500);
  EXPECT_DOUBLE_EQ(shown.Y, -2250);
  EXPECT_DOUBLE_EQ(info->GetStorageDistance(info->GetPresentationDistance(3)), 3);
  const TQvxPointRec back = GetStoragePoint(*info, shown);
  // The way back may round, so a tolerance is used. It is tighter for Z, whose value is only 1e-3,
  // to keep the relative precision at about 1e-12.
  EXPECT_NEAR(back.X, point.X, 1e-12);
  EXPECT_NEAR(back.Y, point.Y, 1e-12);
  EXPECT_NEAR(back.Z, point.Z, 1e-15);
}

}  // namespace report_result_data_test
}  // namespace qvx
