// The tree and model-table forms on the sample models: what a user sees
// (groups highlighted, tabs per table, buttons), copying, printing to a PDF
// read back by pdftotext, and rebuilding on a new step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QClipboard>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "features/tables/ProjectInfoBuilder.h"
#include "features/tables/TableDataInputNodes.h"
#include "features/tables/base/qt/InfoForms.h"
#include "features/tables/base/qt/TableGrid.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/InfoTreeFixtures.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ScopedTempFolder.h"
#include "visualization/core/qt/QtPlotOutput.h"

namespace qvx::test {
namespace {

// Does nothing unless the environment variable names a file. When it does, a picture that cannot
// be saved fails the test.
void SavePicture(QWidget& AWidget, const char* AVariable) {
  if (const char* path = std::getenv(AVariable)) {
    EXPECT_TRUE(AWidget.grab().save(path));
  }
}

// Returns the empty string when the pipe cannot be opened. A missing pdftotext also ends in empty
// text, because its message is discarded, so the callers' searches fail instead of this function.
std::string PdfText(const std::string& AFile) {
  std::string text;
  // The single "-" sends the text to standard output, and -layout keeps the cells of a row on one
  // line. The quotes keep a path with spaces together.
  FILE* pipe = ::popen(("pdftotext -layout '" + AFile + "' - 2>/dev/null").c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

TEST(InfoFormsEndToEnd, TheTreeFormShowsGroupsOnGreenAndCopiesAndPrintsEveryRow) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::None);
  project.SetCurrentProjectDescription("Dam");
  // Made with new because the form frees itself when closed; an object on the stack would be
  // destroyed twice.
  auto* form = new TTreeDataForm(nullptr, MakeInfoTree(&project));
  // Becomes null when the form is deleted, which is how the end of the test sees that it was
  // freed.
  QPointer<TTreeDataForm> alive(form);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_EQ(form->windowTitle(), "Model information");
  QTreeView& tree = form->TreeMain();
  EXPECT_EQ(tree.model()->rowCount(), 4);
  EXPECT_EQ(tree.model()->columnCount(), 3);  // the root added its columns
  EXPECT_EQ(tree.columnWidth(0), 300);
  // Group rows are light green across the row; value rows only at the left strip.
  QImage image = tree.viewport()->grab().toImage();
  // Column 1 of the first group; the next two are columns 1 and 0 of that group's first child.
  // Comparing the same column in both shows that the colour depends on the kind of row.
  const QRect group = tree.visualRect(tree.model()->index(0, 1));
  const QRect row = tree.visualRect(tree.model()->index(0, 1, tree.model()->index(0, 0)));
  const QRect rowFirst = tree.visualRect(tree.model()->index(0, 0, tree.model()->index(0, 0)));
  const QColor green(0xBB, 0xF9, 0xC7);
  // Sampled at the edge of the cell, two pixels from the right and one from the top, to keep clear
  // of the text.
  EXPECT_EQ(image.pixelColor(group.right() - 2, group.top() + 1), green);
  EXPECT_NE(image.pixelColor(row.right() - 2, row.top() + 1), green);
  EXPECT_EQ(image.pixelColor(rowFirst.left() + 2, rowFirst.top() + 1), green);
  // The comment row is as high as its wrapped text needs.
  const QModelIndex comment = tree.model()->index(0, 1, tree.model()->index(1, 0));
  EXPECT_GE(tree.visualRect(comment).height(), form->DefaultNodeHeight());
  // The buttons stand at the bottom right, Close last.
  EXPECT_LT(form->CopyButton().x(), form->PrintButton().x());
  EXPECT_LT(form->PrintButton().x(), form->CloseButton().x());
  EXPECT_GT(form->CloseButton().y(), tree.geometry().bottom());
  SavePicture(*form, "QVX_TREE_FORM_PICTURE");

  QTest::mouseClick(&form->CopyButton(), Qt::LeftButton);
  const std::string copied = QApplication::clipboard()->text().toStdString();
  // Cells are parted by a tab and rows end with a carriage return and a line feed.
  EXPECT_NE(copied.find("Min_x\t0 m\r\n"), std::string::npos);  // formatted cells as plain text

  ScopedTempFolder folder;
  const std::string pdf = folder.Path("tree.pdf");
  // While this object lives the form prints into the PDF, so it must exist before the Print button
  // is clicked.
  ScopedPagePrinter printer(std::make_shared<TQtPagePrinter>(pdf));
  QTest::mouseClick(&form->PrintButton(), Qt::LeftButton);
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Bounds", "Min", "Comments", "Empty", "Deep", "Parent row", "Child row", "built in"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

  QTest::mouseClick(&form->CloseButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  // processEvents() does not carry out deferred deletions, so they are sent explicitly; without
  // this the form would still be alive at the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

TEST(InfoFormsEndToEnd, ALongTreePrintsOnSeveralPagesEachHeadedByTheDescription) {
  ScopedTempFolder folder;
  const std::string pdf = folder.Path("rows.pdf");
  TQtPagePrinter printer(pdf);
  auto root = MakeRowsTree(200);
  // The root prints itself here, without any form.
  root->OutputToPrinter(printer);
  const std::string text = PdfText(pdf);
  // pdftotext ends each page with a form feed, so their number is the number of pages.
  const auto pages = std::count(text.begin(), text.end(), '\f');
  EXPECT_GE(pages, 3);
  // The space after the number keeps "Row 1 " from being found in "Row 10" or "Row 100".
  for (const char* expected : {"Row 1 ", "Row 100 ", "Row 200 ", "200 kN"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // The first page starts with the group, every later one with the description.
  std::size_t descriptions = 0;
  for (std::size_t at = text.find("Row information"); at != std::string::npos;
       at = text.find("Row information", at + 1))
    ++descriptions;
  // On three pages, for example, the description must occur twice.
  EXPECT_EQ(static_cast<long>(descriptions), pages - 1);
}

// The general information of the strip with a long comment: the comment's row grows to its wrapped
// text and the value column takes the rest of the form (QVX_GENERAL_INFO_PICTURE names a PNG to keep).
TEST(InfoFormsEndToEnd, TheGeneralInformationFillsTheFormAndWrapsItsComment) {
  FakeVisualizationProject strip(FakeVisualizationProject::ModelKind::TriangleStrip);
  TProjectInfoFacts facts;
  facts.HomeProjectName = "dam";
  facts.ProjectFileExtension = ".QVX";
  facts.HomeProjectDirectoryName = "/projects/";
  facts.Title = "Dam on soft clay";
  facts.Comment =
      "The embankment is raised in three stages; each stage consolidates for a month before the next "
      "one is placed, and the last stage is followed by a safety analysis.";
  auto* form = new TTreeDataForm(nullptr, TProjectInfoBuilder::Build(&strip, facts));
  form->resize(600, 560);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  // Done once the form has its final size, as the value column takes the width that is left over.
  form->ResizeTreeColumns();
  QTreeView& tree = form->TreeMain();
  tree.expandAll();
  // Gives the view time to lay out the rows again, since their heights depend on the new column
  // width.
  QTest::qWait(50);
  EXPECT_EQ(form->windowTitle(), "General information");
  EXPECT_GT(tree.columnWidth(1), 250);
  // The comments are the fifth top-level group; the text itself stands in column 1 of its first
  // child.
  const QModelIndex comments = tree.model()->index(4, 0);
  const QModelIndex comment = tree.model()->index(0, 1, comments);
  // Strictly greater: at this width the comment cannot fit on one line, so a row of the default
  // height would mean it was not wrapped.
  EXPECT_GT(tree.visualRect(comment).height(), form->DefaultNodeHeight());
  SavePicture(*form, "QVX_GENERAL_INFO_PICTURE");
  form->close();
}

TEST(InfoFormsEndToEnd, ARootWithoutChildrenShowsItsDescriptionOnly) {
  auto* form =
      new TTreeDataForm(nullptr, std::make_unique<TTestRootTreeNodeInfo>("Nothing here", std::vector<int>{100}));
  form->show();
  // With no rows to show, the root's text still serves as the window title.
  EXPECT_EQ(form->windowTitle(), "Nothing here");
  EXPECT_EQ(form->TreeMain().model()->rowCount(), 0);
  // Escape in the tree closes (and frees) the window.
  form->activateWindow();
  // The key press below needs an active window, or the tree would not have the keyboard focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  const QPointer<QWidget> alive(form);
  // Sent to the tree and not to the form, as this is where the focus is when a user presses the
  // key.
  QTest::keyClick(&form->TreeMain(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

// Tables of the given row counts, captioned "Table 1", "Table 2", ...
class TProbeTables : public TTabelDataModel {
public:
  // Static because Create() builds the model without a way to pass row counts. It keeps its
  // contents between cases, so each must set it before creating the model.
  static std::vector<int>& Rows() {
    static std::vector<int> rows;
    return rows;
  }
  void ReInitialize() override { RebuildRows(); }

protected:
  // Create() belongs to the base class; friendship lets it reach the protected members declared
  // here.
  friend class TTabelDataModel;
  using TTabelDataModel::TTabelDataModel;
  // An entry of 0 still makes a table, so the form has empty tables to leave out. Captions count
  // from 1, the entries from 0.
  void CreateTables() override {
    for (std::size_t i = 0; i < Rows().size(); ++i) AddTable("Table " + std::to_string(i + 1), true);
  }
  void CreateColumns() override {
    for (int i = 0; i < NrTabels(); ++i)
      AddTableColumn<TColumnDataAdaptortNodeFixities>(
          i, true, "Node", [](TColumnDataAdaptortNodeFixities& A) { A.SetNodeFixPropIndex(TNodeFixPropIndex::nfID); });
  }
  // Row r gets a node of its own at x = r, so {2, 0, 1} gives two nodes for the first table, none
  // for the second and one for the third.
  void FillRows() override {
    for (int i = 0; i < NrTabels(); ++i)
      for (int r = 0; r < Rows()[static_cast<std::size_t>(i)]; ++r)
        RowList(i).Add(std::make_unique<TNodeFixData>(FNodes.Add(r, 0, 0), true, false, false, false));
  }

private:
  TNodeList FNodes;
};

TEST(InfoFormsEndToEnd, TheModelTableFormShowsOneTabPerTableWithData) {
  struct TCase {
    std::vector<int> Rows;
    int Tabs;
  };
  // Of {2, 0, 1} the empty middle table gets no tab, which leaves two. When all are empty none is
  // left out, so {0, 0, 0} gives three.
  for (const TCase& c : {TCase{{2, 0, 1}, 2}, TCase{{0, 0, 0}, 3}}) {
    TProbeTables::Rows() = c.Rows;
    auto* form = new TFrmModelTable(nullptr, nullptr, TTabelDataModel::Create<TProbeTables>(nullptr));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->MainPageControl().count(), c.Tabs);
    EXPECT_TRUE(form->PrintAllButton().isVisible());
    EXPECT_FALSE(form->GridPanel().isVisible());
    // The pages end 8 pixels above the buttons and flush with the right of "Close".
    const QRect pages = form->MainPageControl().geometry();
    // QRect::bottom() is the last row of pixels inside the rectangle, so 1 is added to get the
    // edge before the gap.
    EXPECT_EQ(pages.bottom() + 1 + TFrmModelTable::kButtonGap, form->CloseButton().y());
    EXPECT_EQ(pages.right(), form->CloseButton().geometry().right());
    // The same distance must hold after resizing, which shows that the layout follows the window
    // and is not just set once.
    form->resize(800, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->MainPageControl().geometry().bottom() + 1 + TFrmModelTable::kButtonGap, form->CloseButton().y());
    // A rebuild leaves only its own pages, however often it runs.
    TProbeTables::Rows() = {1, 1, 1};
    // The tables now have one row each, so in the first case the number of tabs has to grow from
    // two to three. Running it twice would show pages left over from the run before.
    form->ReInitializeTableDataModel();
    form->ReInitializeTableDataModel();
    EXPECT_EQ(form->MainPageControl().count(), 3);
    // The grids must be replaced along with their pages; leftovers would show up here even if the
    // tabs were right.
    EXPECT_EQ(form->Grids().size(), 3u);
    form->close();
  }
}

TEST(InfoFormsEndToEnd, OneTableFillsTheWindowWithoutTabsOrPrintAll) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TriangleStrip);
  project.SetPhaseStepDescription("Phase 1, step 2");
  // Gives the table a rotation fixity to list, at node 1.
  project.GetDataModel()->RotFix().Add(1);
  auto* form = new TFrmModelTable(nullptr, &project, TTabelDataModel::Create<TTableDataNodeFixities>(&project));
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_EQ(form->windowTitle(), "Node fixities, Phase 1, step 2");
  EXPECT_FALSE(form->MainPageControl().isVisible());
  EXPECT_TRUE(form->GridPanel().isVisible());
  EXPECT_FALSE(form->PrintAllButton().isVisible());
  // Copy and Print close up to Close.
  EXPECT_EQ(form->PrintButton().geometry().right() + 1 + 6, form->CloseButton().x());
  ASSERT_EQ(form->Grids().size(), 1u);
  TTableGrid* grid = form->ShownGrid();
  ASSERT_NE(grid, nullptr);
  // The grid counts its heading as a row, hence one more than the data.
  EXPECT_EQ(grid->RowCount(), form->TabelDataModel().RowList(0).Count() + 1);
  SavePicture(*form, "QVX_MODEL_TABLE_PICTURE");
  // Nothing selected: the whole table is copied.
  grid->clearSelection();
  // clearSelection() leaves the current cell in place; clearing the selection model drops that
  // too, so nothing at all is marked when copying.
  grid->selectionModel()->clear();
  form->CopyTable();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.contains("Rotation fixity"));
  // At least one line break per data row shows that the copy did not stop at a part of the table.
  EXPECT_EQ(copied.count('\n') >= form->TabelDataModel().RowList(0).Count(), true);
  // Escape in the grid closes (and frees) the window.
  const QPointer<QWidget> alive(form);
  QTest::keyClick(grid, Qt::Key_Escape);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

}  // namespace
}  // namespace qvx::test
