// Table windows in the main window, opened through the view factory over a
// calculated sample project: the main window's view buttons while a table is
// active, and the table of structural forces of a centre line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTreeView>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "features/tables/TableDataModel.h"
#include "features/tables/TableDataStructuralForces.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/qt/InfoForms.h"
#include "features/tables/base/qt/TableGrid.h"
#include "tests/support/LocalizedNumbers.h"
#include "visualization/core/StringDrawingUtil.h"
#include "tests/support/PileCenterLines.h"
#include "tests/support/ResultTableWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/StoredViews.h"
#include "ui/views/qt/StoredViewsForm.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "ui/views/qt/ZirVstMainForm.h"

namespace qvx::test {
namespace result_table_main_window_test {

using C = TContourType;

// The main window shows OpenGL views: an X server is needed (xvfb-run), Qt's offscreen platform cannot.
class ResultTableMainWindowEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

// QVX_TABLE_WINDOW_PICTURE names a PNG of the main window to keep.
TEST_F(ResultTableMainWindowEndToEnd, AnActiveTableLeavesTheMainWindowNoPlotButtons) {
  ResultTableWindowFixture f;
  ASSERT_TRUE(f.Main.Opened()) << f.Main.Said();
  ASSERT_NE(f.Main.ViewOrNull(), nullptr);
  EXPECT_GT(f.VisibleViewButtons(), 0);
  TFrmResultTable* table = f.OpenModelTable({C::ctUtot, C::ctUx, C::ctUy, C::ctUz}, TNSPMPType::nspmpNode);
  ASSERT_NE(table, nullptr);
  QTest::qWait(50);
  if (const char* file = std::getenv("QVX_TABLE_WINDOW_PICTURE")) f.Main.Grab().save(file);
  const int rows = table->TableGrid().GetTableManager()->RowCount();
  EXPECT_GT(rows, 0);
  EXPECT_EQ(table->RowCountLabel().text().toStdString(), std::to_string(rows) + " rows");
  EXPECT_EQ(f.VisibleViewButtons(), 0);
  ASSERT_NE(f.ResetViewButton(), nullptr);
  EXPECT_FALSE(f.ResetViewButton()->isEnabled());
  ASSERT_NE(f.PlotTypeComboBox(), nullptr);
  EXPECT_FALSE(f.PlotTypeComboBox()->isEnabled());
  ASSERT_NE(f.StepPhasesButton(), nullptr);
  EXPECT_TRUE(f.StepPhasesButton()->isEnabled());
  const std::vector<std::string> menus = f.Main.MenuBarCaptions();
  EXPECT_NE(std::find(menus.begin(), menus.end(), "&View"), menus.end());
  EXPECT_NE(std::find(menus.begin(), menus.end(), "&Tools"), menus.end());
  // No chart buttons for a table.
  TZirVstMainForm& form = f.Main.Form();
  for (const char* name :
       {"btnSaveChart", "btnSaveView", "btnChartSettings", "tbExtremeValuesTable", "tbAriasDuration"})
    EXPECT_FALSE(form.NamedControl(name)->isVisible()) << name;
  EXPECT_FALSE(form.NamedControl("btnTable")->isEnabled());

  // "Show saved views" shows the project's stored views.
  QAction* saved = nullptr;
  for (QAction* action : table->ViewMenus().front()->actions())
    if (action->text() == "Show saved views") saved = action;
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->isEnabled());
  auto* stored = dynamic_cast<TStoredViewList*>(f.Main.Project()->StoredViewList());
  ASSERT_NE(stored, nullptr);
  int shownLines = -1;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TStoredViewsForm*>(widget); dialog && dialog->isVisible()) {
        shownLines = dialog->Views()->count();
        dialog->reject();
      }
  });
  saved->trigger();
  EXPECT_EQ(shownLines, stored->Count());
}

// A soil table names each element's material as the material forms do ("Sand", not its object name) and fills
// the window's tab below its tool bar, its columns across the tab's width.
TEST_F(ResultTableMainWindowEndToEnd, ASoilTableNamesTheMaterialAndFillsItsTab) {
  ResultTableWindowFixture f;
  ASSERT_TRUE(f.Main.Opened()) << f.Main.Said();
  TFrmResultTable* table = f.OpenModelTable({C::ctRelativeShearStress}, TNSPMPType::nspmpStressPoint);
  ASSERT_NE(table, nullptr);
  QTest::qWait(50);
  TTableManager& manager = *table->TableGrid().GetTableManager();
  ASSERT_GT(manager.RowCount(), 3);
  std::string content;
  for (const std::string& line : manager.GetContentAsFormattedText(0, manager.ColumnList().Count() - 1, 0, 3, nullptr))
    content += line + "\n";
  EXPECT_NE(content.find("Sand"), std::string::npos) << content;
  EXPECT_EQ(content.find("SoilMat"), std::string::npos) << content;
  const QWidget& grid = table->TableGrid();
  EXPECT_GE(grid.height(), table->height() * 3 / 4) << grid.height() << " of " << table->height();
  EXPECT_GE(grid.width(), table->width() * 9 / 10) << grid.width() << " of " << table->width();
  // Its columns fill the grid's width, without a scroll bar of their own.
  const TTableGrid& cells = table->TableGrid();
  int columns = 0;
  for (int c = 0; c < cells.ColCount(); ++c) columns += cells.ColWidth(c);
  EXPECT_GE(columns, cells.viewport()->width() * 95 / 100) << columns << " of " << cells.viewport()->width();
  EXPECT_LE(columns, cells.viewport()->width()) << columns << " of " << cells.viewport()->width();
  f.Main.Grab().save("/tmp/qvx_readable_soil_table.png");
}

// The visible windows of a kind.
template <class T>
std::vector<T*> ShownWindows() {
  std::vector<T*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<T*>(widget); window && window->isVisible()) found.push_back(window);
  return found;
}

// The information items of the "&Project" menu on the box at its last calculated step: the calculation
// information names the step shown, with every label whole in its column and every column in the window; the
// step's iterations and the phases' factors are shown ("0.500", not "500.000" with an exponent).
TEST_F(ResultTableMainWindowEndToEnd, TheInformationWindowsOfTheShownStepAreFilledAndReadWhole) {
  ResultTableWindowFixture f(TSampleKind::skBox, TCallType::cltProjectFile);
  ASSERT_TRUE(f.Main.Opened()) << f.Main.Said();
  ASSERT_EQ(f.Main.Project()->StepNr(), 5);
  const auto open = [&](const char* ACaption) {
    QAction* action = f.Main.FindAction({"&Project", ACaption});
    ASSERT_NE(action, nullptr) << ACaption;
    action->trigger();
    f.Main.RunEvents();
  };
  open("Calculation information");
  const std::vector<TTreeDataForm*> trees = ShownWindows<TTreeDataForm>();
  ASSERT_EQ(trees.size(), 1u);
  TTreeDataForm& info = *trees.front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
  f.Main.RunEvents();
  QTreeView& tree = info.TreeMain();
  const QAbstractItemModel& model = *tree.model();
  std::map<std::string, std::string> rows;
  for (int g = 0; g < model.rowCount(); ++g) {
    const QModelIndex group = model.index(g, 0);
    for (int r = 0; r < model.rowCount(group); ++r) {
      const QModelIndex label = model.index(r, 0, group);
      rows[label.data().toString().toStdString()] = model.index(r, 1, group).data().toString().toStdString();
      // The label ends before the next column begins.
      EXPECT_LE(tree.visualRect(label).left() + TTreeDataForm::kStripWidth + 4 +
                    tree.fontMetrics().horizontalAdvance(label.data().toString()),
                tree.columnViewportPosition(1))
          << label.data().toString().toStdString();
    }
  }
  EXPECT_EQ(rows["Step"], "5");
  int columns = 0;
  for (int c = 0; c < model.columnCount(); ++c) columns += tree.columnWidth(c);
  EXPECT_LE(columns, tree.viewport()->width());
  EXPECT_TRUE(info.screen()->availableGeometry().contains(info.frameGeometry()));
  info.grab().save("/tmp/qvx_readable_calculation_information.png");
  info.close();

  open("Step info");
  open("Calculation info per phase");
  open("Calculation info per step");
  EXPECT_EQ(f.Main.Said().find("Step info"), std::string::npos) << f.Main.Said();
  std::map<std::string, TFrmModelTable*> tables;
  for (TFrmModelTable* window : ShownWindows<TFrmModelTable>()) tables[window->windowTitle().toStdString()] = window;
  ASSERT_EQ(tables.count("Step info"), 1u);
  EXPECT_GT(tables["Step info"]->ShownGrid()->GetTableManager()->RowCount(), 0);
  tables["Step info"]->grab().save("/tmp/qvx_readable_step_info.png");
  // The phases' names as names, their "_" escaped (no subscript).
  ASSERT_EQ(tables.count("Calculation information per phase"), 1u);
  TFrmModelTable& phases = *tables["Calculation information per phase"];
  const auto lines = [](TFrmModelTable& AWindow) {
    std::vector<std::string> all;
    for (TTableGrid* grid : AWindow.Grids()) {
      TTableManager& manager = *grid->GetTableManager();
      for (std::string& line :
           manager.GetContentAsFormattedText(0, manager.ColumnList().Count() - 1, 0, manager.RowCount() - 1, nullptr))
        all.push_back(std::move(line));
    }
    return all;
  };
  bool nameSeen = false;
  for (const std::string& line : lines(phases)) nameSeen = nameSeen || line.find("[Phase\\_1]") != std::string::npos;
  EXPECT_TRUE(nameSeen);
  phases.grab().save("/tmp/qvx_readable_phase_information.png");
  // The steps' factors read as they are.
  ASSERT_EQ(tables.count("Calculation information"), 1u);
  TFrmModelTable& steps = *tables["Calculation information"];
  bool factorSeen = false;
  for (const std::string& line : lines(steps)) {
    EXPECT_EQ(line.find("500.000"), std::string::npos) << line;
    factorSeen = factorSeen || line.find(LocalizedNumbers("0.500")) != std::string::npos;
  }
  EXPECT_TRUE(factorSeen);
  steps.grab().save("/tmp/qvx_readable_step_information.png");
}

// The model view's "&Project" menu holds the project's model-information items.
TEST_F(ResultTableMainWindowEndToEnd, TheModelViewsProjectMenuHoldsTheModelInformation) {
  ResultTableWindowFixture f;
  ASSERT_TRUE(f.Main.Opened()) << f.Main.Said();
  ASSERT_NE(f.Main.ViewOrNull(), nullptr);
  const TMenuEntry& bar = f.Main.View().MainMenuEntries();
  const TMenuEntry* project = nullptr;
  for (std::int32_t i = 0; i < bar.Count(); ++i)
    if (bar.Items(i).Caption() == "&Project") project = &bar.Items(i);
  ASSERT_NE(project, nullptr);
  std::vector<std::string> captions;
  for (std::int32_t i = 0; i < project->Count(); ++i) captions.push_back(project->Items(i).Caption());
  // The box is 3D: no input nodes.
  EXPECT_EQ(std::find(captions.begin(), captions.end(), "Input nodes"), captions.end());
  for (const char* caption :
       {"Node fixities", "Volume information", "General information", "Calculation information", "Rigid body results"})
    EXPECT_NE(std::find(captions.begin(), captions.end(), caption), captions.end()) << caption;
}

TEST_F(ResultTableMainWindowEndToEnd, AGeneratedMeshsTableLeavesThePhaseSwitchDisabled) {
  ResultTableWindowFixture f(TSampleKind::skBox, TCallType::cltGeneratedMesh);
  ASSERT_TRUE(f.Main.Opened()) << f.Main.Said();
  ASSERT_NE(f.OpenModelTable({C::ctUx}, TNSPMPType::nspmpNode), nullptr);
  EXPECT_FALSE(f.StepPhasesButton()->isEnabled());
  EXPECT_FALSE(f.ResetViewButton()->isEnabled());
}

// A vertical centre line through the middle of the box: the view factory opens the table of its pile forces, one
// row per visible point of the cuts; asked from a cross section its maker makes a table of plate forces, and nothing
// but for centre lines.
TEST_F(ResultTableMainWindowEndToEnd, TheViewFactoryOpensTheTableOfACentreLinesForces) {
  // The tables' copies of the lines live in the lines' object manager: it outlives the windows.
  TPileCenterLines lines;
  ResultTableWindowFixture f;
  ASSERT_TRUE(f.Main.Opened()) << f.Main.Said();
  const auto [low, high] = f.ModelExtent();
  const double x = (low.X + high.X) / 2 + 0.01, y = (low.Y + high.Y) / 2 + 0.01;
  const TSoilElemFilter everything;
  lines.Add(lines.Straight(*f.VisualizationProject(), everything, {x, y, low.Z}, {x, y, high.Z}, 2));
  const int windows = static_cast<int>(f.Main.Form().MdiArea()->subWindowList().size());
  TFrmResultTable* piles = f.OpenStructuralForcesTable(lines.Lines());
  ASSERT_NE(piles, nullptr);
  EXPECT_EQ(static_cast<int>(f.Main.Form().MdiArea()->subWindowList().size()), windows + 1);
  const auto* data = dynamic_cast<const TTableDataStructuralForces3D*>(&piles->TableData());
  ASSERT_NE(data, nullptr);
  int rows = 0;
  for (const TCrossSectionSoilElem* polygon : data->CrossSectionSoilElems()) rows += polygon->NrVisiblePoints();
  EXPECT_GT(rows, 0);
  EXPECT_EQ(piles->RowCountLabel().text().toStdString(), std::to_string(rows) + " rows");
  EXPECT_EQ(piles->GetViewDescription(), data->GetTableCaption());
  const auto& maker = ViewFactoryMakers().SoilStructureForcesTable;
  ASSERT_TRUE(maker);
  TViewWindow plates = maker(nullptr, *f.Main.Project(), nullptr, &lines.Lines(), true);
  ASSERT_NE(plates, nullptr);
  EXPECT_NE(dynamic_cast<const TTableDataStructuralForces3DCrossSection*>(
                &dynamic_cast<TFrmResultTable&>(*plates).TableData()),
            nullptr);
  TSoilElemFilter notLines;
  EXPECT_EQ(maker(nullptr, *f.Main.Project(), nullptr, &notLines, false), nullptr);
  EXPECT_FALSE(TViewFactory::AddSoilStructureForcesTableView(f.Main.Project(), nullptr, &notLines));
}

}  // namespace result_table_main_window_test
}  // namespace qvx::test
