// Information trees: small tables of named values shown as a tree. The root
// carries the tree's description (its cell 0) and the print width of each
// column; its children are groups (level 1) whose cell 0 is the group title;
// the groups' children are value rows (level 2), which may have rows of their
// own. Every node holds one row of cell texts; each cell position has a text
// type: plain text, formatted text in the markup of the string-drawing routines
// ("Min_x#"), or drawn by the node itself (ttUser).
//
// A node owns its children. The root prints the whole tree as one framed
// table on the program's printer, writes it as a text file into a report, and
// sets the columns of the tree control that shows it.
//
//   auto root = std::make_unique<TRootTreeNodeInfo>("Area information", project);
//   TTreeNodeInfo* group = root->AddChild(std::make_unique<TTreeNodeInfo>(std::vector<std::string>{"Bounds"}));
//   group->AddChild(std::make_unique<TTreeNodeInfo>(std::vector<std::string>{"Min_x#", "0 m"}, TTextType::ttQuelto));
//   std::string text = root->ToString(FormattedTextToPlainText);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ClassesTypes.h"
#include "features/tables/base/TableColumn.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TCanvas;
class TPagePrinter;
class TQvxPlotFrame;
class TReportResultData;
class TVisualizationProject_Abstract;

#define QVX_TEXT_TYPE(X) X(ttPlain) X(ttQuelto) X(ttUser)
QVX_ENUM(TTextType, std::uint8_t, QVX_TEXT_TYPE)
#undef QVX_TEXT_TYPE

class TTreeNodeInfo : public TObject {
public:
  // One cell per string, each of the text type ADefaultTextType; level 0.
  explicit TTreeNodeInfo(std::vector<std::string> AStrings = {}, TTextType ADefaultTextType = TTextType::ttPlain);
  ~TTreeNodeInfo() override;
  TTreeNodeInfo(const TTreeNodeInfo&) = delete;
  TTreeNodeInfo& operator=(const TTreeNodeInfo&) = delete;
  std::string ClassName() const override { return "TTreeNodeInfo"; }

  // Appends the node (owned from now on) at this node's level + 1; only the
  // added node's level is set, so trees are built from the root downwards.
  TTreeNodeInfo* AddChild(std::unique_ptr<TTreeNodeInfo> ANode);
  // Removes and frees the first child that is ANode; nothing for a stranger.
  void DeleteChild(const TTreeNodeInfo* ANode);
  // EListError "List index out of bounds (%d)" outside the children.
  TTreeNodeInfo* GetChild(int AIndex) const;
  int ChildCount() const { return static_cast<int>(FChildList.size()); }
  // The node this one was added to; null for a root.
  TTreeNodeInfo* Parent() const { return FParent; }
  // This node's position among its parent's children; -1 for a root.
  int IndexInParent() const;

  const std::vector<std::string>& Strings() const { return FStrings; }
  std::vector<std::string>& Strings() { return FStrings; }
  int Level() const { return FLevel; }
  void SetLevel(int AValue) { FLevel = AValue; }

  // ttPlain past the end of the types; ERangeError for a negative index.
  TTextType GetTextType(int AIndex) const;
  // Past the end the types first grow to AIndex + 1 entries (ttPlain); ERangeError for a negative index.
  void SetTextType(int AIndex, TTextType AValue);
  int TextTypeCount() const { return static_cast<int>(FTextType.size()); }

  // The node and everything below it, depth first: each node's cells joined by
  // tabs and ended by CR LF; formatted cells go through AConvert when one is given.
  std::string ToString(TTextConversionFunction AConvert) const;
  using TObject::ToString;

  // Draws cell AColumn of a ttUser cell into ARect; nothing here.
  virtual void UserDraw(TCanvas& ACanvas, int AColumn, const TRect& ARect) {}
  // The row height the node needs with its text column AWidth pixels wide; 0
  // (the default row height) here.
  virtual int UserHeight(TCanvas& ACanvas, int AWidth) { return 0; }

private:
  void AppendText(std::string& AText, TTextConversionFunction AConvert) const;

  std::vector<std::unique_ptr<TTreeNodeInfo>> FChildList;
  std::vector<std::string> FStrings;
  int FLevel = 0;
  std::vector<TTextType> FTextType;
  TTreeNodeInfo* FParent = nullptr;
};

// A comment: cell 1 drawn word-wrapped in the canvas's font (the project
// information shows the project's comment so).
class TCommentTreeNodeInfo : public TTreeNodeInfo {
public:
  explicit TCommentTreeNodeInfo(std::vector<std::string> AStrings = {},
                                TTextType ADefaultTextType = TTextType::ttPlain);
  std::string ClassName() const override { return "TCommentTreeNodeInfo"; }
  // Cell AColumn word-wrapped into the rectangle, from its top-left corner.
  void UserDraw(TCanvas& ACanvas, int AColumn, const TRect& ARect) override;
  // The height of cell 1 (whatever the column) word-wrapped into AWidth pixels.
  int UserHeight(TCanvas& ACanvas, int AWidth) override;
};

// The lines of a text wrapped at word boundaries into AWidth pixels of the
// canvas's font; a word wider than that stands on a line of its own, line
// breaks of the text are kept.
std::vector<std::string> WrapTextToWidth(TCanvas& ACanvas, const std::string& AText, int AWidth);

// The header columns of the control that shows a tree (the tree form's).
class TInfoTreeColumns {
public:
  virtual ~TInfoTreeColumns() = default;
  virtual int ColumnCount() const = 0;
  // Appends a column.
  virtual void AddColumn() = 0;
  // AWidth in screen pixels.
  virtual void SetColumnWidth(int AColumn, int AWidth) = 0;
  // The width the columns share on screen; 0 when the control does not say.
  virtual int ClientWidth() const { return 0; }
  // The width that shows every cell of the column whole (with the indent of
  // deeper rows); 0 when the control does not measure.
  virtual int ContentWidth(int AColumn) const { return 0; }
};

class TRootTreeNodeInfo : public TTreeNodeInfo {
public:
  // Row heights, cell indent and the screen resolution the print widths are given in.
  static constexpr int kRowHeight = 22;
  static constexpr int kCellIndent = 10;
  static constexpr int kDesignPixelsPerInch = 96;
  // Printed text is this much larger than on screen.
  static constexpr double kPrintEnlargement = 1.2;

  // A node with the single cell ADescription; AProjectManager is not owned and may be null.
  TRootTreeNodeInfo(const std::string& ADescription, TVisualizationProject_Abstract* AProjectManager);
  std::string ClassName() const override { return "TRootTreeNodeInfo"; }

  TVisualizationProject_Abstract* ProjectManager() const { return FProjectManager; }
  const std::string& Description() const { return Strings()[0]; }
  // The print width of each column in pixels at 96 dots per inch.
  const std::vector<std::int32_t>& Columns() const { return FColumns; }

  // Sets the columns of the control that shows the tree; nothing here.
  virtual void ResizeColums(TInfoTreeColumns& ATree) {}
  // The value rows of all groups (the groups' child counts summed).
  int NrRows() const;

  // Prints the tree as one framed table on the program's printer; Exception
  // "There is no printer" when none is installed.
  void OutputToPrinter();
  void OutputToPrinter(TPagePrinter& APrinter);
  // Writes the tree as "<chapter> <description>.TXT" into the report's working
  // folder (unless the report refuses the file) and registers the chapter.
  void AddToReportElement(TReportResultData& AReportResultData, const std::string& AChapterNr);

protected:
  std::vector<std::int32_t> FColumns;

private:
  // The print state of one OutputToPrinter.
  struct TPrintJob;
  int Scaled(double AValue) const;
  int RowHeight(TTreeNodeInfo& ANode, TCanvas& ACanvas) const;
  int PrintWidthOfTextColumn() const;
  void PrintPageFrame(TPrintJob& AJob);
  void PrintGroup(TPrintJob& AJob, TTreeNodeInfo& AGroup);
  void PrintHeaderRow(TPrintJob& AJob, TTreeNodeInfo& ANode);
  void PrintRow(TPrintJob& AJob, TTreeNodeInfo& ANode);
  void PrintCells(TPrintJob& AJob, TTreeNodeInfo& ANode, int ATop, int ABottom);
  void PrintCell(TCanvas& ACanvas, TTreeNodeInfo& ANode, int AIndex, const TRect& ARect) const;
  void NewPage(TPrintJob& AJob);
  void PrintGroupBottomLine(TCanvas& ACanvas) const;

  TVisualizationProject_Abstract* FProjectManager = nullptr;  // not owned
  double FMultiplicationFactor = 1.0;
  int FOffsetX = 0;
  int FOffsetY = 0;
  int FBottomOfPage = 0;
  int FRightOfPage = 0;
};

}  // namespace qvx
