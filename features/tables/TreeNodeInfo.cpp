/*
 * Builds trees of text rows and renders them as tab-separated text, as a report file or as a
 * framed table on paper. Nodes own their children and point back to their parent, and the text
 * output is a depth-first walk over them. Printing starts in OutputToPrinter, which sets the scale
 * and the horizontal position, then goes group by group and row by row. The print methods share a
 * cursor in the root: FOffsetY moves down with each row, and FBottomOfPage decides when NewPage is
 * called. These members hold values of the current print run, so one root cannot serve two runs at
 * once.
 */
#include "features/tables/TreeNodeInfo.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "features/tables/TableDataBase.h"
#include "project/manager/QvxPlotFrame.h"
#include "runtime/DateTime.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace tree_node_info {

constexpr TColor kBlack = 0x000000;
constexpr int kPrintFontSize = 10;
constexpr const char* kPrintFontName = "Tahoma";
constexpr const char* kHeightSample = "Wg";

// Changes the bold flag only; the other font styles of the canvas are read back and kept.
void SetBold(TCanvas& ACanvas, bool ABold) {
  TFontStyles style = ACanvas.GetFontStyle();
  if (ABold) style.Include(TFontStyle::fsBold);
  else style.Exclude(TFontStyle::fsBold);
  ACanvas.SetFontStyle(style);
}

}  // namespace tree_node_info

using namespace tree_node_info;

// --- nodes -----------------------------------------------------------------------------------

TTreeNodeInfo::TTreeNodeInfo(std::vector<std::string> AStrings, TTextType ADefaultTextType)
    : FStrings(std::move(AStrings)), FTextType(FStrings.size(), ADefaultTextType) {}

TTreeNodeInfo::~TTreeNodeInfo() = default;

TTreeNodeInfo* TTreeNodeInfo::AddChild(std::unique_ptr<TTreeNodeInfo> ANode) {
  // The raw pointer is taken before the move empties ANode. It stays valid while the child is in
  // the list, because growing the vector moves the owning pointers and not the nodes.
  TTreeNodeInfo* node = ANode.get();
  node->FLevel = FLevel + 1;
  node->FParent = this;
  FChildList.push_back(std::move(ANode));
  return node;
}

void TTreeNodeInfo::DeleteChild(const TTreeNodeInfo* ANode) {
  // Compares addresses without reading through ANode, and looks at direct children only, not
  // deeper ones. Erasing the entry frees the whole subtree, so pointers into it end here.
  const auto found =
      std::find_if(FChildList.begin(), FChildList.end(),
                   [ANode](const std::unique_ptr<TTreeNodeInfo>& AChild) { return AChild.get() == ANode; });
  if (found != FChildList.end()) FChildList.erase(found);
}

TTreeNodeInfo* TTreeNodeInfo::GetChild(int AIndex) const {
  if (AIndex < 0 || AIndex >= ChildCount()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FChildList[static_cast<std::size_t>(AIndex)].get();
}

// Searches the parent's list on each call instead of storing a position, so the answer stays right
// after siblings are deleted. The cost grows with the number of siblings.
int TTreeNodeInfo::IndexInParent() const {
  if (!FParent) return -1;
  for (int i = 0; i < FParent->ChildCount(); ++i)
    if (FParent->FChildList[static_cast<std::size_t>(i)].get() == this) return i;
  return -1;
}

TTextType TTreeNodeInfo::GetTextType(int AIndex) const {
  if (AIndex < 0) throw ERangeError("Range check error");
  return AIndex < TextTypeCount() ? FTextType[static_cast<std::size_t>(AIndex)] : TTextType::ttPlain;
}

void TTreeNodeInfo::SetTextType(int AIndex, TTextType AValue) {
  if (AIndex < 0) throw ERangeError("Range check error");
  // A node built with one cell has one type; setting index 3 grows the list to four, with indexes
  // 1 and 2 plain. The number of cell texts does not change.
  if (AIndex >= TextTypeCount()) FTextType.resize(static_cast<std::size_t>(AIndex) + 1, TTextType::ttPlain);
  FTextType[static_cast<std::size_t>(AIndex)] = AValue;
}

void TTreeNodeInfo::AppendText(std::string& AText, TTextConversionFunction AConvert) const {
  for (std::size_t i = 0; i < FStrings.size(); ++i) {
    if (i > 0) AText += '\t';
    // Goes through GetTextType and not the vector, since Strings() lets callers add cells that
    // have no type entry; such cells count as plain.
    const bool formatted = GetTextType(static_cast<int>(i)) == TTextType::ttQuelto;
    // ttUser cells are written unconverted, like plain ones. Cells "Min_x#" and "0 m" without a
    // converter give "Min_x#", a tab, "0 m" and the line end.
    AText += formatted && AConvert ? AConvert(FStrings[i]) : FStrings[i];
  }
  AText += "\r\n";
  for (const auto& child : FChildList) child->AppendText(AText, AConvert);
}

std::string TTreeNodeInfo::ToString(TTextConversionFunction AConvert) const {
  std::string text;
  AppendText(text, AConvert);
  return text;
}

// --- comments --------------------------------------------------------------------------------

std::vector<std::string> WrapTextToWidth(TCanvas& ACanvas, const std::string& AText, int AWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = AText.find('\n', start);
    std::string paragraph = AText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The split is at LF, so text with CR LF breaks leaves a CR at the end of each paragraph,
    // which must not be measured or drawn.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    std::string line;
    std::size_t pos = 0;
    // The test includes the end position so that an empty paragraph runs once and yields an empty
    // line. An empty text therefore gives one line, and "a\n" gives two.
    while (pos <= paragraph.size()) {
      std::size_t next = paragraph.find(' ', pos);
      if (next == std::string::npos) next = paragraph.size();
      const std::string word = paragraph.substr(pos, next - pos);
      const std::string candidate = line.empty() ? word : line + " " + word;
      // The check for an empty line keeps a word that is too wide by itself from pushing a blank
      // line ahead of it. With room for five characters of equal width, "aa bb cc" becomes "aa bb"
      // and "cc".
      if (!line.empty() && ACanvas.TextWidth(candidate) > AWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      pos = next + 1;
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TCommentTreeNodeInfo::TCommentTreeNodeInfo(std::vector<std::string> AStrings, TTextType ADefaultTextType)
    : TTreeNodeInfo(std::move(AStrings), ADefaultTextType) {
  // Runs after the base constructor has sized the types. With fewer than two strings the type list
  // grows to two entries, so a second cell added later is still drawn by UserDraw.
  SetTextType(1, TTextType::ttUser);
}

void TCommentTreeNodeInfo::UserDraw(TCanvas& ACanvas, int AColumn, const TRect& ARect) {
  if (AColumn < 0 || AColumn >= static_cast<int>(Strings().size())) return;
  const int lineHeight = ACanvas.TextHeight(kHeightSample);
  int y = ARect.Top;
  // The rectangle of column 1 is as wide as the width RowHeight passes to UserHeight, so both wrap
  // into the same lines. Drawing stops at the first line that would start at or below the bottom
  // edge.
  for (const std::string& line :
       WrapTextToWidth(ACanvas, Strings()[static_cast<std::size_t>(AColumn)], ARect.Right - ARect.Left)) {
    if (y >= ARect.Bottom) break;
    ACanvas.TextOut(ARect.Left, y, line);
    y += lineHeight;
  }
}

int TCommentTreeNodeInfo::UserHeight(TCanvas& ACanvas, int AWidth) {
  // Without a second cell the answer is 0, which RowHeight takes as the default height. With one,
  // even an empty text gives the height of one line.
  if (Strings().size() < 2) return 0;
  const auto lines = WrapTextToWidth(ACanvas, Strings()[1], AWidth);
  return static_cast<int>(lines.size()) * ACanvas.TextHeight(kHeightSample);
}

// --- the root --------------------------------------------------------------------------------

struct TRootTreeNodeInfo::TPrintJob {
  TPagePrinter& Printer;
  TCanvas& Canvas;
  TQvxPlotFrame& Frame;
  int PageNumber = 0;
};

TRootTreeNodeInfo::TRootTreeNodeInfo(const std::string& ADescription, TVisualizationProject_Abstract* AProjectManager)
    : TTreeNodeInfo({ADescription}, TTextType::ttPlain), FProjectManager(AProjectManager) {}

int TRootTreeNodeInfo::NrRows() const {
  int rows = 0;
  // Counts one level below the groups; rows nested under a value row are not included.
  for (int i = 0; i < ChildCount(); ++i) rows += GetChild(i)->ChildCount();
  return rows;
}

int TRootTreeNodeInfo::Scaled(double AValue) const {
  return static_cast<int>(std::nearbyint(AValue * FMultiplicationFactor));
}

int TRootTreeNodeInfo::PrintWidthOfTextColumn() const {
  // The text column is column 1; a tree of one column measures with that one.
  if (FColumns.size() >= 2) return Scaled(FColumns[1]);
  return FColumns.empty() ? 0 : Scaled(FColumns[0]);
}

int TRootTreeNodeInfo::RowHeight(TTreeNodeInfo& ANode, TCanvas& ACanvas) const {
  // Rows are drawn in normal weight, and bold text is usually wider, so measuring must use the
  // same weight or the wrapping would differ from the drawing.
  SetBold(ACanvas, false);
  const int height = ANode.UserHeight(ACanvas, PrintWidthOfTextColumn());
  return height != 0 ? height : Scaled(kRowHeight);
}

void TRootTreeNodeInfo::OutputToPrinter() {
  // Holding the shared pointer keeps the printer alive until the print run ends.
  const std::shared_ptr<TPagePrinter> printer = GetPagePrinter();
  if (!printer) throw Exception("There is no printer");
  OutputToPrinter(*printer);
}

void TRootTreeNodeInfo::OutputToPrinter(TPagePrinter& APrinter) {
  // A project without a plot frame of its own gets the plain one (margins only).
  TQvxPlotFrame plainFrame("", "", "", "", "", 0, 0, 0, 0, -1);
  TQvxPlotFrame* frame = FProjectManager ? FProjectManager->GetPlotFrame() : nullptr;
  if (!frame) frame = &plainFrame;
  if (FProjectManager) APrinter.SetTitle(FProjectManager->GetCurrentProjectDescription());
  APrinter.BeginDoc();
  try {
    TCanvas& canvas = APrinter.Canvas();
    canvas.SetFontName(kPrintFontName);
    canvas.SetFontSize(kPrintFontSize);
    canvas.SetFontColor(kBlack);
    canvas.SetPenColor(kBlack);
    // Needed before the frame and any width is computed. At 600 pixels per inch the factor is 600
    // * 1.2 / 96 = 7.5, so a row of 22 becomes 165 pixels high.
    FMultiplicationFactor = canvas.GetFontPixelsPerInch() * kPrintEnlargement / kDesignPixelsPerInch;
    TPrintJob job{APrinter, canvas, *frame};
    PrintPageFrame(job);
    int width = 0;
    // Each column is rounded by itself, just as PrintCells does, so the sum equals the printed
    // width. Columns of 200 and 300 at 7.5 take 3750 pixels; on a page 4800 wide the table starts
    // at 525.
    for (const std::int32_t column : FColumns) width += Scaled(column);
    FOffsetX = (APrinter.PageWidth() - width) / 2;
    FRightOfPage = FOffsetX;
    for (int i = 0; i < ChildCount(); ++i) PrintGroup(job, *GetChild(i));
  } catch (...) {
    // The document is closed on failure too, so the printer is not left with an open one; the
    // exception then goes on to the caller.
    APrinter.EndDoc();
    throw;
  }
  APrinter.EndDoc();
}

void TRootTreeNodeInfo::PrintPageFrame(TPrintJob& AJob) {
  ++AJob.PageNumber;
  AJob.Frame.SetStepNr(-1);
  const std::string project = FProjectManager ? FProjectManager->GetCurrentProjectDescription() : std::string();
  AJob.Frame.SetTableFrameParameters(FMultiplicationFactor, FMultiplicationFactor, project, Description(),
                                     AJob.Printer.PageWidth(), AJob.Printer.PageHeight(), Now(), &AJob.Canvas);
  AJob.Frame.SetPageNumber(AJob.PageNumber);
  // The rectangle returned by the frame restarts the cursor, so everything printed next begins at
  // its top.
  const TRect content = AJob.Frame.DrawFrame(TFrameType::ftTableFrame);
  FOffsetY = content.Top;
  FBottomOfPage = content.Bottom;
}

void TRootTreeNodeInfo::PrintGroupBottomLine(TCanvas& ACanvas) const {
  ACanvas.MoveTo(FRightOfPage, FOffsetY);
  ACanvas.LineTo(FOffsetX, FOffsetY);
}

void TRootTreeNodeInfo::NewPage(TPrintJob& AJob) {
  // Closes the table on the old page. It must come before PrintPageFrame, which overwrites the
  // FOffsetY this line is drawn at.
  PrintGroupBottomLine(AJob.Canvas);
  AJob.Printer.NewPage();
  PrintPageFrame(AJob);
  // Pages after a break open with the root's own cells, that is the description, and not with the
  // title of the group being continued.
  PrintHeaderRow(AJob, *this);
}

void TRootTreeNodeInfo::PrintGroup(TPrintJob& AJob, TTreeNodeInfo& AGroup) {
  PrintHeaderRow(AJob, AGroup);
  for (int i = 0; i < AGroup.ChildCount(); ++i) PrintRow(AJob, *AGroup.GetChild(i));
  PrintGroupBottomLine(AJob.Canvas);
}

void TRootTreeNodeInfo::PrintCells(TPrintJob& AJob, TTreeNodeInfo& ANode, int ATop, int ABottom) {
  int left = FOffsetX;
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    const int right = left + Scaled(FColumns[i]);
    PrintCell(AJob.Canvas, ANode, static_cast<int>(i), {left, ATop, right, ABottom});
    left = right;
  }
  // Remembered as the right edge for the borders drawn afterwards, so cells must be printed before
  // their border.
  FRightOfPage = left;
}

void TRootTreeNodeInfo::PrintHeaderRow(TPrintJob& AJob, TTreeNodeInfo& ANode) {
  SetBold(AJob.Canvas, true);
  const int top = FOffsetY;
  const int bottom = top + Scaled(kRowHeight);
  PrintCells(AJob, ANode, top, bottom);
  // Left side, top and right side only. The bottom stays open and is closed by
  // PrintGroupBottomLine below the last row.
  const std::array<TPoint, 4> border = {TPoint{FOffsetX, bottom}, TPoint{FOffsetX, top}, TPoint{FRightOfPage, top},
                                        TPoint{FRightOfPage, bottom}};
  AJob.Canvas.Polyline(border);
  FOffsetY = bottom;
  SetBold(AJob.Canvas, false);
}

void TRootTreeNodeInfo::PrintRow(TPrintJob& AJob, TTreeNodeInfo& ANode) {
  // Every row, also one below a value row, starts a new page when it would
  // reach the bottom of the frame.
  if (FOffsetY + RowHeight(ANode, AJob.Canvas) >= FBottomOfPage) NewPage(AJob);
  const int top = FOffsetY;
  // Computed from the cursor again, since NewPage may have moved it.
  const int bottom = top + RowHeight(ANode, AJob.Canvas);
  PrintCells(AJob, ANode, top, bottom);
  AJob.Canvas.MoveTo(FOffsetX, bottom);
  AJob.Canvas.LineTo(FOffsetX, top);
  AJob.Canvas.MoveTo(FRightOfPage, top);
  AJob.Canvas.LineTo(FRightOfPage, bottom);
  FOffsetY = bottom;
  for (int i = 0; i < ANode.ChildCount(); ++i) PrintRow(AJob, *ANode.GetChild(i));
}

void TRootTreeNodeInfo::PrintCell(TCanvas& ACanvas, TTreeNodeInfo& ANode, int AIndex, const TRect& ARect) const {
  if (AIndex >= static_cast<int>(ANode.Strings().size())) return;
  const std::string& text = ANode.Strings()[static_cast<std::size_t>(AIndex)];
  const int h = ACanvas.TextHeight(kHeightSample);
  const int x = ARect.Left + Scaled(kCellIndent);
  // Centres the text vertically: in a row 165 high, text 100 high starts 32 pixels below the top.
  // ttUser cells skip this and get the full rectangle without the indent.
  const int y = ARect.Top + (ARect.Bottom - ARect.Top - h) / 2;
  switch (ANode.GetTextType(AIndex)) {
    case TTextType::ttPlain: ACanvas.TextOut(x, y, text); break;
    case TTextType::ttQuelto: DrawFormattedText(ACanvas, x, y, 0, text, TPosition::pLeft, false, false); break;
    case TTextType::ttUser: ANode.UserDraw(ACanvas, AIndex, ARect); break;
  }
}

void TRootTreeNodeInfo::AddToReportElement(TReportResultData& AReportResultData, const std::string& AChapterNr) {
  const std::string description = Format("%s %s", {AChapterNr, Description()});
  const std::string file = AReportResultData.WorkingDirectory() + ToValidFileName(description + ".TXT");
  // A refused file only skips the writing; the chapter is registered either way. Chapter "2.1" of
  // a tree "Area information" is listed as "2.1 Area information", while the file name passes
  // through ToValidFileName first.
  if (AReportResultData.CanWriteFile(file)) WriteTableTextFile(file, {ToString(FormattedTextToReportText)});
  AReportResultData.Add(AChapterNr, description, file);
}

}  // namespace qvx
