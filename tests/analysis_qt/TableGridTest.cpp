// The table grid over the fixture tables: rows and fixed rows, header forms,
// float columns, the right-click menu's formats, sizes, fixed columns, posted
// messages, the wheel, and the user's main road (sort by a header click,
// filter through the dialog, find a value, copy, save a CSV, print a PDF).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QWheelEvent>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "features/tables/base/TableContainerColumns.h"
#include "features/tables/base/qt/FilterForm.h"
#include "features/tables/base/qt/TableSearchForm.h"
#include "tests/support/ElementRowFixtures.h"
#include "tests/support/GridFixture.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::test {
namespace {

// The texts drawn for a header cell, joined (formatted-text pieces run together).
struct THeaderLines {
  std::string Upper, Lower;
};
THeaderLines HeaderLines(TTableGrid& AGrid, int ACol) {
  TRecordingCanvas canvas;
  const TRect rect{0, 0, 120, 48};
  AGrid.DrawTableCell(canvas, ACol, 0, rect, {}, true, false, 1.0);
  THeaderLines lines;
  for (const TCanvasCall& call : canvas.Calls) {
    if (call.Kind != TCanvasOp::Text) continue;
    // A raised superscript still starts below the upper line's text.
    (call.Points[0].Y < 18 ? lines.Upper : lines.Lower) += call.Text;
  }
  return lines;
}

std::unique_ptr<TTableManager> HeaderTable() {
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(MakeDoubleColumn("Force", "kN/m", {1000, 2000}));
  table->ColumnList().Add(MakeDoubleColumn("Factor", "-", {1000, 2000}));
  table->ColumnList().Add(MakeDoubleColumn("Depth", "m", {1, 2}));
  auto text = MakeStringColumn("Where", {"a", "b"});
  text->SetDataUnit("m");
  table->ColumnList().Add(std::move(text));
  table->CreateColumnMap();
  return table;
}

TEST(TableGridTest, ATableWithoutRowsHasOnlyTheHeaderRowAndNoFixedRow) {
  TGridFixture empty(MakeFixtureTable(0));
  EXPECT_EQ(empty.Grid->RowCount(), 1);
  EXPECT_EQ(empty.Grid->FixedRows(), 0);
  TGridFixture rows(MakeFixtureTable(12));
  EXPECT_EQ(rows.Grid->RowCount(), 13);
  EXPECT_EQ(rows.Grid->FixedRows(), 1);
  EXPECT_EQ(rows.Grid->FixedCols(), 1);
  EXPECT_EQ(rows.Grid->GridModel().rowCount(), 12);
  // The deferred focus lands on the first data cell.
  EXPECT_EQ(rows.Grid->Col(), 1);
  EXPECT_EQ(rows.Grid->Row(), 1);
}

TEST(TableGridTest, HeadersShowThePowerOfTenAndTheUnitInTheirLowerHalf) {
  TGridFixture grid(HeaderTable());
  TTableManager& table = *grid.Table;
  table.GetMappedColumn(0)->ColumnFormatter()->SetDoubleExpFactor(3);
  table.GetMappedColumn(1)->ColumnFormatter()->SetDoubleExpFactor(3);
  table.GetMappedColumn(2)->ColumnFormatter()->SetDoubleExpFactor(0);
  // "[10^3# kN/m]": the factor as a superscript piece.
  EXPECT_EQ(HeaderLines(*grid.Grid, 0).Upper, "Force");
  EXPECT_EQ(HeaderLines(*grid.Grid, 0).Lower, "[103 kN/m]");
  EXPECT_EQ(HeaderLines(*grid.Grid, 1).Lower, "[103]");
  EXPECT_EQ(HeaderLines(*grid.Grid, 2).Lower, "[m]");
  // A text column: its unit without brackets.
  EXPECT_EQ(HeaderLines(*grid.Grid, 3).Upper, "Where");
  EXPECT_EQ(HeaderLines(*grid.Grid, 3).Lower, "m");
  // Without a unit the header fills the cell.
  table.GetMappedColumn(2)->SetDataUnit("");
  const THeaderLines plain = HeaderLines(*grid.Grid, 2);
  EXPECT_EQ(plain.Upper + plain.Lower, "Depth");
}

TEST(TableGridTest, FloatColumnsAreTheOnesWhoseFirstValueIsNotAnInteger) {
  auto integer = MakeIntegerColumn("n", {12});
  auto fraction = MakeDoubleColumn("d", "", {12.5});
  auto wholeDouble = MakeDoubleColumn("w", "", {12});
  wholeDouble->ColumnFormatter()->SetDoubleDigits(0);
  TDoubleContainerColumn container(
      ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorDouble>());
  container.ColumnFormatter()->SetDoubleDigits(0);
  EXPECT_FALSE(TTableGrid::IsFloatColumn(&container));  // no rows
  container.Add(12);
  EXPECT_FALSE(TTableGrid::IsFloatColumn(integer.get()));
  EXPECT_TRUE(TTableGrid::IsFloatColumn(fraction.get()));
  EXPECT_FALSE(TTableGrid::IsFloatColumn(wholeDouble.get()));  // "12"
  EXPECT_TRUE(TTableGrid::IsFloatColumn(&container));          // "12", but a double container
  auto nan = MakeDoubleColumn("x", "", {std::numeric_limits<double>::quiet_NaN()});
  EXPECT_TRUE(TTableGrid::IsFloatColumn(nan.get()));

  // An empty double container column still offers number formats.
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(std::make_unique<TDoubleContainerColumn>(
      ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorDouble>()));
  table->CreateColumnMap();
  TGridFixture grid(std::move(table));
  std::unique_ptr<QMenu> menu = grid.Grid->BuildPopupMenu(0, 0);
  EXPECT_NE(TGridFixture::FindAction(*menu, {"Decimal"}), nullptr);
  EXPECT_NE(TGridFixture::FindAction(*menu, {"View factor", "(none)"}), nullptr);
}

TEST(TableGridTest, ViewFactorItemsStepByThreeAndFormatsReachTheSelectedColumns) {
  TGridFixture grid(MakeDoubleTable(10, 8));
  TColumnFormatter& f3 = *grid.Table->GetMappedColumn(3)->ColumnFormatter();
  f3.SetDoubleExpFactor(3);
  std::unique_ptr<QMenu> menu = grid.Grid->BuildPopupMenu(3, 1);
  QAction* view = TGridFixture::FindAction(*menu, {"View factor"});
  ASSERT_NE(view, nullptr);
  std::vector<std::string> items;
  for (QAction* action : view->menu()->actions()) items.push_back(action->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"10E-3", "(none)", "10E3", "10E6", "10E9"}));
  EXPECT_TRUE(view->menu()->actions()[2]->isChecked());
  grid.TriggerMenu(3, 1, {"View factor", "10E-3"});
  EXPECT_EQ(f3.GetDoubleExpFactor(), -3);

  // Columns 2 to 4 selected: a choice on column 3 changes all three, on column 6 only that one.
  grid.Grid->SetSelection({2, 1, 4, 10});
  grid.TriggerMenu(3, 1, {"Decimal digits", "5"});
  std::vector<int> digits;
  for (int c = 0; c < 8; ++c) digits.push_back(grid.Table->GetMappedColumn(c)->ColumnFormatter()->GetDoubleDigits());
  EXPECT_EQ(digits, (std::vector<int>{3, 3, 5, 5, 5, 3, 3, 3}));
  grid.TriggerMenu(6, 1, {"Scientific"});
  for (int c = 0; c < 8; ++c)
    EXPECT_EQ(grid.Table->GetMappedColumn(c)->ColumnFormatter()->GetDoubleFormat(),
              c == 6 ? TDoubleFormat::dfScientific : TDoubleFormat::dfDecimal);
  // Scientific numbers have no view factor to choose.
  menu = grid.Grid->BuildPopupMenu(6, 1);
  QAction* disabled = TGridFixture::FindAction(*menu, {"View factor"});
  ASSERT_NE(disabled, nullptr);
  EXPECT_FALSE(disabled->isEnabled());
  // Alignment of the header row is the header's own.
  grid.TriggerMenu(5, 0, {"Align", "Left"});
  EXPECT_EQ(grid.Table->GetMappedColumn(5)->ColumnFormatter()->GetHeaderJustify(), TJustify::jfLeft);
  EXPECT_EQ(grid.Table->GetMappedColumn(5)->ColumnFormatter()->GetJustify(), TJustify::jfCenter);
}

TEST(TableGridTest, SizesFollowRowHeightAndViewFactorAndHiddenColumnsStayHidden) {
  auto table = MakeFixtureTable(20);
  table->ColumnList()[3]->SetWidth(0);
  TGridFixture grid(std::move(table));
  grid.Grid->SetRowHeight(24);
  grid.Grid->SetViewFactor(1.5);
  EXPECT_EQ(grid.Grid->DefaultRowHeight(), 36);
  EXPECT_EQ(grid.Grid->RowHeightOf(0), 72);
  grid.Grid->AutoSizeColumn(3);
  grid.Grid->Initialize(false);
  EXPECT_EQ(grid.Table->GetMappedColumn(3)->Width(), 0);
  EXPECT_EQ(grid.Grid->ColWidth(3), 0);
  // A sized column is as wide as its widest text plus room for the arrow (shown at least that wide: the columns
  // fill the grid).
  EXPECT_GT(grid.Table->GetMappedColumn(1)->Width(), 36);
  EXPECT_GE(grid.Grid->ColWidth(1), static_cast<int>(std::nearbyint(grid.Table->GetMappedColumn(1)->Width() * 1.5)));
  // A header double click applies the new width at once.
  grid.Table->GetMappedColumn(2)->SetWidth(300);
  grid.Grid->ApplySizes();
  const int before = grid.Grid->ColWidth(2);
  QTest::mouseDClick(grid.Grid->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, grid.HeaderCentre(2));
  EXPECT_LT(grid.Table->GetMappedColumn(2)->Width(), 300);
  EXPECT_LT(grid.Grid->ColWidth(2), before);
}

// Every name and value the accessibility interface offers under an object, its own included.
void AccessibleTexts(QAccessibleInterface* AInterface, int ADepth, std::vector<std::string>& AOut) {
  if (!AInterface || ADepth > 6) return;
  for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Value})
    if (const QString text = AInterface->text(kind); !text.isEmpty()) AOut.push_back(text.toStdString());
  for (int i = 0; i < AInterface->childCount(); ++i) AccessibleTexts(AInterface->child(i), ADepth + 1, AOut);
}

// A column the grid does not draw (width 0) is not read by a screen reader either, neither its header nor its
// cells; the shown columns are.
TEST(TableGridTest, AColumnNotDrawnIsNotOfferedToTheAccessibilityInterface) {
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(MakeDoubleColumn("Force", "kN/m", {1000, 2000}));
  table->ColumnList().Add(MakeDoubleColumn("Cluster", "-", {7, 8}));
  table->ColumnList().Add(MakeDoubleColumn("Depth", "m", {1, 2}));
  table->ColumnList()[1]->SetWidth(0);
  table->CreateColumnMap();
  TGridFixture grid(std::move(table));
  ASSERT_EQ(grid.Grid->ColWidth(1), 0);
  std::vector<std::string> texts;
  AccessibleTexts(QAccessible::queryAccessibleInterface(grid.Grid), 0, texts);
  const auto has = [&texts](const std::string& APiece) {
    return std::any_of(texts.begin(), texts.end(),
                       [&APiece](const std::string& AText) { return AText.find(APiece) != std::string::npos; });
  };
  EXPECT_TRUE(has("Force"));
  EXPECT_TRUE(has("Depth"));
  EXPECT_FALSE(has("Cluster"));
  EXPECT_FALSE(has("7.000") || has("8.000"));
}

// The columns fill a wide grid, sharing what their texts leave over by their widths, and follow the grid's width; in a
// narrow grid each keeps the width its texts ask, and the widths the texts ask stay the columns' own.
TEST(TableGridTest, TheColumnsFillTheGridsWidth) {
  TGridFixture grid(MakeFixtureTable(6));
  TTableGrid& cells = *grid.Grid;
  const auto shown = [&] {
    int total = 0;
    for (int c = 0; c < cells.ColCount(); ++c) total += cells.ColWidth(c);
    return total;
  };
  const auto asked = [&](int AColumn) {
    return static_cast<int>(std::nearbyint(grid.Table->GetMappedColumn(AColumn)->Width()));
  };
  ASSERT_LT(asked(0) + asked(1) + asked(2) + asked(3), cells.viewport()->width());
  EXPECT_EQ(shown(), cells.viewport()->width());
  for (int c = 0; c < cells.ColCount(); ++c) EXPECT_GT(cells.ColWidth(c), asked(c)) << c;
  grid.Window.resize(1200, 500);
  QApplication::processEvents();
  EXPECT_EQ(shown(), cells.viewport()->width());
  const int texts = asked(0) + asked(1) + asked(2) + asked(3);
  grid.Window.resize(texts / 2, 500);
  QApplication::processEvents();
  for (int c = 0; c < cells.ColCount(); ++c) EXPECT_EQ(cells.ColWidth(c), asked(c)) << c;
  EXPECT_EQ(asked(0) + asked(1) + asked(2) + asked(3), texts);
}

TEST(TableGridTest, AFixedColumnMovedBehindOthersComesBackInFront) {
  TGridFixture grid(MakeFixtureTable(6));
  QHeaderView* header = grid.Grid->horizontalHeader();
  header->moveSection(0, 2);  // "Element" behind "u_x#"
  EXPECT_EQ(grid.Table->GetMappedColumn(0)->Header(), "Element");
  header->moveSection(3, 1);  // "Name" in front of "Node"
  std::vector<std::string> order;
  for (int c = 0; c < 4; ++c) order.push_back(grid.Table->GetMappedColumn(c)->Header());
  EXPECT_EQ(order, (std::vector<std::string>{"Element", "Name", "Node", "u_x#"}));
  // The header's sections keep their places: the model carries the order.
  EXPECT_EQ(header->visualIndex(1), 1);
}

TEST(TableGridTest, PostedMessagesSelectCellsSortAndEnable) {
  TGridFixture grid(MakeFixtureTable(12));
  grid.Grid->PostMessage(TGridMessage::gmSelectCells, 2, -1);
  QApplication::processEvents();
  EXPECT_EQ(grid.Grid->Selection(), (TGridRect{2, 1, 2, 12}));
  grid.Grid->PostMessage(TGridMessage::gmSelectCells, -1, 5);
  QApplication::processEvents();
  EXPECT_EQ(grid.Grid->Selection(), (TGridRect{0, 5, 3, 5}));
  const TGridRect before = grid.Grid->Selection();
  grid.Grid->PostMessage(TGridMessage::gmSelectCells, -1, -1);
  QApplication::processEvents();
  EXPECT_EQ(grid.Grid->Selection(), before);

  grid.Grid->PostMessage(TGridMessage::gmSort, 1, 0);  // Node, descending
  QApplication::processEvents();
  EXPECT_EQ(DisplayedRows(*grid.Table).front(), 11);
  grid.Grid->PostMessage(TGridMessage::gmSort, 9, 1);  // no such column: nothing
  QApplication::processEvents();
  EXPECT_EQ(DisplayedRows(*grid.Table).front(), 11);
  grid.Grid->PostMessage(TGridMessage::gmAction, 0, 2);
  QApplication::processEvents();
  EXPECT_FALSE(grid.Grid->isEnabled());
  grid.Grid->PostMessage(TGridMessage::gmAction, 0, 1);
  QApplication::processEvents();
  EXPECT_TRUE(grid.Grid->isEnabled());
}

TEST(TableGridTest, TheWheelStepsTheSelectionNeverIntoTheHeader) {
  TGridFixture grid(MakeFixtureTable(12));
  const auto wheel = [&](int ADelta) {
    const QPointF pos = grid.Grid->viewport()->rect().center();
    QWheelEvent event(pos, grid.Grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.Grid->viewport(), &event);
  };
  grid.Grid->SetSelection({2, 1, 2, 1});
  wheel(-120);
  EXPECT_EQ(grid.Grid->Selection(), (TGridRect{2, 2, 2, 2}));
  wheel(120);
  wheel(120);
  EXPECT_EQ(grid.Grid->Selection(), (TGridRect{2, 1, 2, 1}));
  grid.Grid->SetSelection({1, 3, 2, 5});
  wheel(-120);
  EXPECT_EQ(grid.Grid->Selection(), (TGridRect{1, 4, 2, 6}));
  EXPECT_EQ(grid.Grid->Row(), 6);
}

TEST(TableGridTest, ElementRowsShowTheirGroupsInTheGrid) {
  TElementRowsFixture rows;
  TGridFixture grid(rows.MakePlateNodeTable());
  EXPECT_EQ(grid.Grid->FixedCols(), 2);
  EXPECT_EQ(grid.Grid->GridModel().data(grid.Grid->GridModel().index(1, 0), Qt::DisplayRole).toString().toStdString(),
            "Element 1-1 (Plate)");
  if (const char* picture = std::getenv("QVX_ROWS_PICTURE")) {
    grid.Grid->SetSelection({2, 2, 3, 3});
    EXPECT_TRUE(grid.SavePicture(picture));
  }
  // Fixed columns of element rows are sortable.
  grid.ClickHeaderArrow(1);
  EXPECT_NE(grid.Table->ColumnSortRecList(), nullptr);
}

// The user's main road, as a user drives it; the window's picture goes to
// QVX_GRID_PICTURE when that names a file.
TEST(TableGridEndToEnd, SortFilterFindCopySaveAndPrint) {
  TGridFixture grid(MakeFixtureTable(120), 900, 600);
  TTableManager& table = *grid.Table;

  // Sort by the Node header's arrow: ascending first, then descending.
  grid.ClickHeaderArrow(1);
  grid.ClickHeaderArrow(1);
  EXPECT_EQ(DisplayedRows(table).front(), 119);
  // A click beside the arrow selects the column.
  grid.ClickHeader(2);
  EXPECT_EQ(grid.Grid->Selection(), (TGridRect{2, 1, 2, 120}));

  // Filter "Node < 101" away through the dialog.
  TGridFixture::OnNextDialog([](QDialog& ADialog) {
    auto& form = dynamic_cast<TFilterForm&>(ADialog);
    EXPECT_EQ(form.TabControl().tabText(form.ShownIndex()).toStdString(), "Node");
    QWidget* page = form.findChild<QWidget*>("TFilterValueFrame");
    ASSERT_NE(page, nullptr);
    page->findChild<QComboBox*>("cbCompare")->setCurrentIndex(0);
    page->findChild<QLineEdit*>("edtCompareValue")->setText("101");
    if (const char* picture = std::getenv("QVX_FILTER_PICTURE")) form.grab().save(picture);
    QTest::mouseClick(form.ButtonApply(), Qt::LeftButton);
  });
  grid.Grid->ShowFilterDialog(1);
  EXPECT_EQ(table.RowCount(), 20);
  EXPECT_EQ(DisplayedRows(table).front(), 119);  // still sorted by its keys
  EXPECT_EQ(grid.Grid->RowCount(), 21);
  for (int row : DisplayedRows(table)) EXPECT_GE(row, 100);

  // Find node 105 with Ctrl+F on the Node column.
  grid.Grid->SetSelection({1, 1, 1, 1});
  TGridFixture::OnNextDialog([](QDialog& ADialog) {
    ADialog.findChild<QLineEdit*>("edtSearch")->setText("105");
    if (const char* picture = std::getenv("QVX_SEARCH_PICTURE")) ADialog.grab().save(picture);
    QTest::mouseClick(dynamic_cast<TTableSearchForm&>(ADialog).ButtonSearch(), Qt::LeftButton);
  });
  grid.Key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(table.GetMappedRowIndex(grid.Grid->Row() - 1), 104);
  // Ctrl+M: the row of the largest node.
  grid.Key(Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(table.GetMappedRowIndex(grid.Grid->Row() - 1), 119);

  // Copy all cells: tab-separated under the headers, CSV beside.
  grid.Grid->clearSelection();
  grid.Grid->CopyToClipboard(true);
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  const QStringList lines = copied->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[0].toStdString(), "Element\tNode\tu_x [m]\tName");
  EXPECT_TRUE(copied->hasFormat("text/csv"));
  EXPECT_TRUE(copied->data("text/csv").startsWith("Element,Node,u_x [m],Name\r\n"));

  // Save as CSV and read it back.
  ScopedTempFolder folder;
  const std::string csv = folder.Path("table.csv");
  ASSERT_TRUE(grid.Grid->ExportToFile(false, csv));
  std::ifstream in(csv);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) ++count;
  EXPECT_EQ(count, 21);
  const std::string text = folder.Path("table.txt");
  ASSERT_TRUE(grid.Grid->ExportToFile(false, text));

  // Print to a PDF: every page carries the headers; read back with pdftotext.
  grid.Grid->ShowAllRows();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = folder.Path("table.pdf");
  printer.setOutputFileName(QString::fromStdString(pdf));
  int pages = 0;
  ASSERT_TRUE(grid.Grid->OutputToPrinter(
      [&](const TRect&, TCanvas&, int APage, TRect& AContent) {
        pages = APage;
        AContent.Top += 40;
      },
      &printer));
  EXPECT_GE(pages, 2);
  const std::string pdfText = folder.Path("table-text.txt");
  if (std::system(("pdftotext -layout '" + pdf + "' '" + pdfText + "' 2>/dev/null").c_str()) == 0) {
    std::ifstream read(pdfText);
    std::stringstream all;
    all << read.rdbuf();
    std::vector<std::string> pageTexts;
    std::string page;
    for (char c : all.str()) {
      if (c == '\f') {
        pageTexts.push_back(page);
        page.clear();
      } else {
        page += c;
      }
    }
    if (page.find_first_not_of(" \n") != std::string::npos) pageTexts.push_back(page);
    EXPECT_EQ(static_cast<int>(pageTexts.size()), pages);
    for (const std::string& p : pageTexts) {
      EXPECT_NE(p.find("Element"), std::string::npos);
      EXPECT_NE(p.find("Name"), std::string::npos);
    }
    EXPECT_NE(all.str().find("119"), std::string::npos);
  } else {
    ADD_FAILURE() << "pdftotext is missing (scripts/setup installs poppler-utils)";
  }

  if (const char* picture = std::getenv("QVX_GRID_PICTURE")) {
    EXPECT_TRUE(grid.SavePicture(picture));
  }
}

}  // namespace
}  // namespace qvx::test

namespace qvx::test {
namespace {

TEST(TableGridTest, FilterProgressOfAOneColumnTableDividesByOne) {
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(MakeDoubleColumn("d", "m", {1, 2, 3}));
  table->CreateColumnMap();
  TGridFixture grid(std::move(table));
  std::vector<std::pair<TProgressStage, int>> reports;
  grid.Grid->SetOnProgress([&](const void*, TProgressStage AStage, std::uint8_t APercent, bool, const TRect&,
                               const std::string&) { reports.emplace_back(AStage, APercent); });
  TGridFixture::OnNextDialog([](QDialog& ADialog) { ADialog.reject(); });
  grid.Grid->ShowFilterDialog(0);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].first, TProgressStage::psStarting);
  EXPECT_EQ(reports[1], std::make_pair(TProgressStage::psRunning, 10));
  EXPECT_EQ(reports[2].first, TProgressStage::psEnding);
}

TEST(TableGridTest, CtrlAltF11DumpsTheTableBesideTheProject) {
  ScopedTempFolder folder;
  auto table = MakeFixtureTable(5);
  table->SetProjectFileName(folder.Path("project.qvx"));
  TGridFixture grid(std::move(table));
  grid.Key(Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier);
  std::ifstream dump(folder.Path("project.$ss"));
  ASSERT_TRUE(dump.good());
  std::string first;
  std::getline(dump, first);
  EXPECT_NE(first.find("Element"), std::string::npos);
}

TEST(TableGridTest, F3RepeatsTheLastSearchFromTheCurrentRow) {
  TGridFixture grid(MakeFixtureTable(24));
  grid.Grid->SetSelection({3, 1, 3, 1});
  TGridFixture::OnNextDialog([](QDialog& ADialog) {
    ADialog.findChild<QLineEdit*>("edtSearch")->setText("zeta");
    QTest::mouseClick(dynamic_cast<TTableSearchForm&>(ADialog).ButtonSearch(), Qt::LeftButton);
  });
  grid.Key(Qt::Key_F, Qt::ControlModifier);
  const int first = grid.Grid->Row();
  EXPECT_EQ(FixtureName(grid.Table->GetMappedRowIndex(first - 1)), "Zeta");  // a case-blind search
  grid.Key(Qt::Key_F3);
  EXPECT_GT(grid.Grid->Row(), first);
  EXPECT_EQ(grid.Grid->LastSearchColumn(), grid.Table->GetMappedColumn(3));
}

}  // namespace
}  // namespace qvx::test
