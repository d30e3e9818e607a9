/*
 * Checks a tree of information rows through its three outputs: tab-separated text, a table on
 * printed pages and a report chapter file. The plain tests build small trees and look at text,
 * text types, levels and wrapping. The printing tests share a fixture whose recording printer,
 * canvas and plot frame keep what was drawn, so positions and page breaks are compared as exact
 * numbers. Expected positions rest on the 300 pixels per inch set in the fixture's constructor,
 * and changing that shifts nearly all of them. The report test compares the written file byte for
 * byte.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "features/tables/TreeNodeInfo.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/InfoTreeFixtures.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ScopedTempFolder.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx::test {
namespace {

// Binary mode keeps the \r\n pairs and the leading byte order mark as they are on disk. A file
// that can't be opened reads as an empty string, so the comparison fails rather than the read.
std::string ReadFile(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Upper(std::string_view AText) {
  std::string text(AText);
  // toupper is undefined for negative values other than EOF, so bytes above 127 go through
  // unsigned char first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(InfoTree, TextFormIsDepthFirstWithTabsAndLineBreaks) {
  TTestRootTreeNodeInfo root("Info", {100, 100});
  TTreeNodeInfo* group = root.AddChild(InfoRow({"Group"}));
  group->AddChild(InfoRow({"a", "b"}));
  EXPECT_EQ(root.ToString(nullptr), "Info\r\nGroup\r\na\tb\r\n");
  // A node without cells is a bare line break.
  EXPECT_EQ(TTreeNodeInfo().ToString(nullptr), "\r\n");
}

// Upper makes a conversion visible: of the three cells only number 1, set to ttQuelto, may come
// back in capitals. The ttUser cell and the cell left at its default type stay as they are, and a
// null function converts nothing.
TEST(InfoTree, OnlyFormattedCellsAreConvertedAndOnlyWithAFunction) {
  TTreeNodeInfo node({"x_1#", "y_2#", "z_3#"});
  node.SetTextType(1, TTextType::ttQuelto);
  node.SetTextType(2, TTextType::ttUser);
  EXPECT_EQ(node.ToString(Upper), "x_1#\tY_2#\tz_3#\r\n");
  EXPECT_EQ(node.ToString(nullptr), "x_1#\ty_2#\tz_3#\r\n");
}

TEST(InfoTree, TextTypesPastTheEndArePlainAndSettingFillsTheGap) {
  TTreeNodeInfo node({"a", "b"}, TTextType::ttQuelto);
  EXPECT_EQ(node.GetTextType(1), TTextType::ttQuelto);
  EXPECT_EQ(node.GetTextType(7), TTextType::ttPlain);
  node.SetTextType(5, TTextType::ttQuelto);
  // Setting index 5 on a node with two types grows the list to six entries. Reading index 7 before
  // that returned ttPlain, while a negative index throws for reading and setting alike.
  EXPECT_EQ(node.TextTypeCount(), 6);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(node.GetTextType(i), TTextType::ttPlain) << i;
  EXPECT_EQ(node.GetTextType(5), TTextType::ttQuelto);
  EXPECT_THROW(node.GetTextType(-1), ERangeError);
  EXPECT_THROW(node.SetTextType(-1, TTextType::ttPlain), ERangeError);
}

TEST(InfoTree, ChildrenTakeTheirLevelsAndStrangersAreNotDeleted) {
  auto root = MakeInfoTree();
  TTreeNodeInfo* deep = root->GetChild(3);
  EXPECT_EQ(deep->Level(), 1);
  EXPECT_EQ(deep->GetChild(0)->Level(), 2);
  EXPECT_EQ(deep->GetChild(0)->GetChild(0)->Level(), 3);
  // Value rows of all groups; deeper rows are not counted.
  EXPECT_EQ(root->NrRows(), 4);

  // The stranger lives on the stack and belongs to no tree, so DeleteChild has to leave it alone;
  // freeing it would end its life twice.
  TTreeNodeInfo stranger({"x"});
  root->DeleteChild(&stranger);
  root->DeleteChild(deep->GetChild(0));  // a grandchild is no child either
  EXPECT_EQ(root->ChildCount(), 4);
  root->DeleteChild(deep);
  EXPECT_EQ(root->ChildCount(), 3);
  // With three children left the valid indices are 0 to 2, so 3 is the first one past the end.
  EXPECT_THROW(root->GetChild(3), EListError);
  EXPECT_THROW(root->GetChild(-1), EListError);
}

// Widths come from the canvas itself, so the test doesn't depend on a font's metrics. A line
// exactly as wide as the column still fits: at the width of "one two three" only "four" moves
// down, giving two lines.
TEST(InfoTree, CommentsWrapTheirTextIntoTheWidth) {
  TRecordingCanvas canvas;
  TCommentTreeNodeInfo comment({"", "one two three four"});
  EXPECT_EQ(comment.GetTextType(1), TTextType::ttUser);
  const int line = canvas.TextHeight("Wg");
  const int wide = canvas.TextWidth("one two three four");
  EXPECT_EQ(comment.UserHeight(canvas, wide), line);
  EXPECT_EQ(comment.UserHeight(canvas, canvas.TextWidth("one two three")), 2 * line);
  EXPECT_EQ(comment.UserHeight(canvas, canvas.TextWidth("one two")), 3 * line);
  // A word wider than the column stands alone on its line.
  EXPECT_EQ(WrapTextToWidth(canvas, "one two", 1), (std::vector<std::string>{"one", "two"}));
  // The width of 1000 has room for the whole text, so the break after "a" comes from the line feed
  // alone.
  EXPECT_EQ(WrapTextToWidth(canvas, "a\nb c", 1000), (std::vector<std::string>{"a", "b c"}));
}

// --- printing ------------------------------------------------------------------------------------

class InfoTreePrinting : public ::testing::Test {
protected:
  InfoTreePrinting() {
    Printer.PageCanvas.SetFontPixelsPerInch(300);  // 300 × 1.2 / 96: factor 3.75
    Project.SetPlotFrame(&Frame);
    Project.SetCurrentProjectDescription("Dam");
  }
  // Counts the text calls whose string equals AText as a whole. A cell drawn in several pieces is
  // therefore found by its pieces, not by its full text.
  int CountTexts(const std::string& AText) const {
    int n = 0;
    for (const TCanvasCall& call : Printer.PageCanvas.Calls)
      if (call.Kind == TCanvasOp::Text && call.Text == AText) ++n;
    return n;
  }
  int CountLog(const std::string& AEntry) const {
    return static_cast<int>(std::count(Printer.Log.begin(), Printer.Log.end(), AEntry));
  }

  FakeVisualizationProject Project{FakeVisualizationProject::ModelKind::None};
  TRecordingPlotFrame Frame;
  TRecordingPrinter Printer;
};

TEST_F(InfoTreePrinting, TheTableIsCentredFromTheScaledWidths) {
  auto root = MakeInfoTree(&Project);
  root->OutputToPrinter(Printer);
  // 300, 100, 50 scaled by 3.75: 1125, 375, 188 (187.5 to the even neighbour); (3300 - 1688) div 2.
  const std::vector<TCanvasCall>& calls = Printer.PageCanvas.Calls;
  const auto header = std::find_if(calls.begin(), calls.end(),
                                   [](const TCanvasCall& ACall) { return ACall.Kind == TCanvasOp::Polyline; });
  ASSERT_NE(header, calls.end());
  // The outline starts at the lower left corner, goes up, across and down the right border. Point
  // 0 thus gives the left edge, point 1 the top and point 2 the right edge.
  EXPECT_EQ(header->Points[0].X, 806);
  EXPECT_EQ(header->Points[2].X, 806 + 1688);
  EXPECT_EQ(header->Points[1].Y, Frame.DrawFrame(TFrameType::ftTableFrame).Top);
  EXPECT_EQ(Printer.Log.front(), "Title Dam");
  EXPECT_EQ(Printer.Log.back(), "EndDoc");
  // Every row's text is printed, the formatted ones through the markup.
  for (const char* text : {"Bounds", "Deep", "Parent row", "Child row", "0 m"}) EXPECT_EQ(CountTexts(text), 1) << text;
  EXPECT_EQ(CountTexts("Min"), 1);
  EXPECT_EQ(CountTexts("Max"), 1);
}

TEST_F(InfoTreePrinting, AnEmptyGroupGetsItsHeaderAndABottomLineUnderIt) {
  TTestRootTreeNodeInfo root("Info", {100}, &Project);
  root.AddChild(InfoRow({"Empty"}));
  root.OutputToPrinter(Printer);
  const std::vector<TCanvasCall>& calls = Printer.PageCanvas.Calls;
  // The two calls before the end are read by index below, so a short list has to stop the test
  // here.
  ASSERT_GE(calls.size(), 3u);
  const TCanvasCall& header = calls[calls.size() - 2];
  const TCanvasCall& bottom = calls.back();
  ASSERT_EQ(header.Kind, TCanvasOp::Polyline);
  ASSERT_EQ(bottom.Kind, TCanvasOp::Line);
  EXPECT_EQ(bottom.Points[0], header.Points[3]);  // from the right border's lower end
  EXPECT_EQ(bottom.Points[1], header.Points[0]);  // to the left border's
}

// A row moves on as soon as its lower edge equals the frame's bottom. Under the group header, 165
// + 2051 = 2216 stays on the page, while 165 + 2052 = 2217 starts a new one. With the 82 high
// value row in between the start is 247, so the limit drops to 1969 and 1970 breaks.
TEST_F(InfoTreePrinting, ARowThatWouldReachTheFramesBottomStartsTheNextPage) {
  // The frame leaves 83 .. 2217; the group header ends at 83 + 82 = 165.
  struct TCase {
    int Height;
    bool Deep;  // the tall row is the child of a value row
    int Pages;
  };
  for (const TCase& c : {TCase{2051, false, 1}, TCase{2052, false, 2}, TCase{1969, true, 1}, TCase{1970, true, 2}}) {
    SCOPED_TRACE(testing::Message() << c.Height << (c.Deep ? " deep" : ""));
    // Printer and frame are made anew for each case because both collect what they are given, and
    // earlier pages would add to the counts.
    TRecordingPrinter printer;
    printer.PageCanvas.SetFontPixelsPerInch(300);
    TRecordingPlotFrame frame;
    Project.SetPlotFrame(&frame);
    TTestRootTreeNodeInfo root("Info", {100, 200}, &Project);
    TTreeNodeInfo* group = root.AddChild(InfoRow({"Group"}));
    TTreeNodeInfo* parent = c.Deep ? group->AddChild(InfoRow({"First"})) : group;  // 82 high
    // AddChild returns the base type; the cast back is valid because the node was created as this
    // very class. The pointer is read again after printing, while root still exists.
    auto* tall = static_cast<TFixedHeightTreeNodeInfo*>(
        parent->AddChild(std::make_unique<TFixedHeightTreeNodeInfo>(std::vector<std::string>{"Tall"}, c.Height)));
    root.OutputToPrinter(printer);
    EXPECT_EQ(static_cast<int>(std::count(printer.Log.begin(), printer.Log.end(), "NewPage")), c.Pages - 1);
    EXPECT_EQ(static_cast<int>(frame.Kinds.size()), c.Pages);
    EXPECT_EQ(frame.PageNumber(), std::to_string(c.Pages));
    // The description heads every page after the first, bold, before the row.
    const std::vector<TCanvasCall>& calls = printer.PageCanvas.Calls;
    const auto info =
        std::find_if(calls.begin(), calls.end(), [](const TCanvasCall& ACall) { return ACall.Text == "Info"; });
    const auto row =
        std::find_if(calls.begin(), calls.end(), [](const TCanvasCall& ACall) { return ACall.Text == "Tall"; });
    // On a single page the description must not appear as text at all, so finding it is tied to
    // the two-page cases.
    EXPECT_EQ(info != calls.end(), c.Pages == 2);
    if (info != calls.end()) {
      EXPECT_TRUE(info->FontStyle.Contains(TFontStyle::fsBold));
      // Both iterators point into the same list of calls, so the smaller offset was drawn first.
      EXPECT_LT(info - calls.begin(), row - calls.begin());
    }
    // Rows are measured with the width of column 1, not bold.
    EXPECT_EQ(tall->MeasuredWidth, 750);
  }
  // The project still points to the last case's frame, which went out of scope with the loop, so
  // the fixture's own frame is put back.
  Project.SetPlotFrame(&Frame);
}

// With a single column there is no column 1 to measure with, so column 0 counts: 100 × 3.75 = 375.
// The row has three cells but the root only one width, which leaves "b" undrawn.
TEST_F(InfoTreePrinting, ARootOfOneColumnMeasuresRowsWithThatColumn) {
  TTestRootTreeNodeInfo root("Info", {100}, &Project);
  TTreeNodeInfo* group = root.AddChild(InfoRow({"Group"}));
  auto* row = static_cast<TFixedHeightTreeNodeInfo*>(
      group->AddChild(std::make_unique<TFixedHeightTreeNodeInfo>(std::vector<std::string>{"a", "b", "c"}, 0)));
  root.OutputToPrinter(Printer);
  EXPECT_EQ(row->MeasuredWidth, 375);
  // Only as many cells as there are print widths.
  EXPECT_EQ(CountTexts("a"), 1);
  EXPECT_EQ(CountTexts("b"), 0);
}

// Covers two failures: the call without an argument finds no installed printer, and the printer
// passed in fails because FailBegin is set. Both must reach the caller as an exception.
TEST_F(InfoTreePrinting, WithoutAnInstalledPrinterNothingIsPrinted) {
  ScopedPagePrinter none(nullptr);
  auto root = MakeInfoTree(&Project);
  EXPECT_THROW(root->OutputToPrinter(), Exception);
  Printer.FailBegin = true;
  EXPECT_THROW(root->OutputToPrinter(Printer), Exception);
}

// --- reports -------------------------------------------------------------------------------------

TEST(InfoTreeReport, TheTreeGoesToAValidFileOfTheChapterAndIsRegistered) {
  ScopedTempFolder folder;
  TReportResultData report;
  report.SetWorkingDirectory(folder.Folder());
  TTestRootTreeNodeInfo root("Info: a/b?c@d#e", {100, 100});
  root.AddChild(InfoRow({"Group"}))->AddChild(InfoRow({"Min_x#", "1"}, TTextType::ttQuelto));
  root.AddToReportElement(report, "3.2");
  // In the file name ':', '/' and '?' each become an underscore, while '@' and '#' disappear. The
  // chapter's description keeps the text unchanged. The name is appended directly, so
  // WorkingDirectory() has to end with a separator.
  const std::string file = report.WorkingDirectory() + "3.2 Info_ a_b_cde.TXT";
  ASSERT_EQ(report.Chapters().size(), 1u);
  EXPECT_EQ(report.Chapters()[0]->ChapterNr(), "3.2");
  EXPECT_EQ(report.Chapters()[0]->Description(), "3.2 Info: a/b?c@d#e");
  EXPECT_EQ(report.Chapters()[0]->Filename(), file);
  // The file holds the UTF-8 byte order mark, the tree's text with its formatted cells converted
  // for reports, and one more line break.
  EXPECT_EQ(ReadFile(file), "\xEF\xBB\xBF" + root.ToString(FormattedTextToReportText) + "\r\n");
}

}  // namespace
}  // namespace qvx::test
