#include <QAccessible>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Translate.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/EntityStates.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/AsciiText.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MarkupLeft.h"
#include "tests/support/ModelExplorerWindow.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"
#include "ui/views/qt/ModelExplorerTreeForm.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {
namespace model_explorer_tree_window_test {

// The box of 6 x 6 x 3 cells with a pile of 2 x 2 cells through its height, in the main window.
struct ModelExplorerTreeWindowTest : testing::Test {
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }

  static void Save(QWidget& AWidget, const char* AName) {
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      AWidget.grab().save(QString::fromUtf8(dir) + "/" + AName);
  }

  // Whether the view shows the soil cluster of the number (1 the box's soil, 2
  // the pile): all of its elements.
  static bool ClusterShown(test::MainWindowFixture& f, std::int32_t AClusterID) {
    TStateManager& states = f.View().GetVisualizationData()->VisibilityManager();
    const TClusterList& clusters = f.Project()->DataModel()->Clusters();
    for (int i = 0; i < clusters.Count(); ++i) {
      if (clusters[i]->ID() != AClusterID) continue;
      const TSoilElemList& elements = clusters[i]->SoilElemList();
      bool shown = elements.Count() > 0;
      for (std::int32_t e = 0; e < elements.Count(); ++e) shown = shown && states.Visibilities().GetState(elements[e]);
      return shown;
    }
    ADD_FAILURE() << "no cluster " << AClusterID;
    return false;
  }

  static void Click(TFrmModelExplorerTree& AWindow, const QPoint& APoint, Qt::KeyboardModifiers AKeys = {}) {
    ASSERT_GE(APoint.x(), 0);
    QTest::mouseClick(AWindow.TreeViewport(), Qt::LeftButton, AKeys, APoint);
    QCoreApplication::processEvents();
  }

  // A right click: the press and release, then the popup request the window system sends after them.
  static void RightClick(TFrmModelExplorerTree& AWindow, const QPoint& APoint) {
    QWidget* viewport = AWindow.TreeViewport();
    QTest::mouseClick(viewport, Qt::RightButton, {}, APoint);
    QContextMenuEvent request(QContextMenuEvent::Mouse, APoint, viewport->mapToGlobal(APoint));
    QCoreApplication::sendEvent(viewport, &request);
    QCoreApplication::processEvents();
  }

  // The explorer window of the view and the captions of the soil's two clusters.
  static TFrmModelExplorerTree* OpenWindow(test::MainWindowFixture& f, std::string& ASoilRow, std::string& APileRow) {
    TFrmModelExplorerTree* window = test::OpenModelExplorerWindow(f);
    if (!window) return nullptr;
    const std::vector<std::string> rows = window->RowCaptions();
    const auto soil = std::find(rows.begin(), rows.end(), "Soil");
    if (rows.end() - soil < 3) return nullptr;
    ASoilRow = soil[1].substr(2);
    APileRow = soil[2].substr(2);
    return window;
  }

  // How many soil elements the view shows.
  static int ShownElements(test::MainWindowFixture& f) {
    TStateManager& states = f.View().GetVisualizationData()->VisibilityManager();
    const TClusterList& clusters = f.Project()->DataModel()->Clusters();
    int shown = 0;
    for (int i = 0; i < clusters.Count(); ++i)
      for (std::int32_t e = 0; e < clusters[i]->SoilElemList().Count(); ++e)
        if (states.Visibilities().GetState(clusters[i]->SoilElemList()[e])) ++shown;
    return shown;
  }
};

TEST_F(ModelExplorerTreeWindowTest, TheWindowMenuOpensTheModelTreeAndUncheckingThePileHidesItInTheView) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_TRUE(f.Opened()) << f.Said();
  QAction* open = f.FindAction({"&Window", "Model &explorer..."});
  ASSERT_NE(open, nullptr);
  open->trigger();
  f.RunEvents();
  ASSERT_EQ(ModelExplorerTrees(f.Form()).size(), 1U);
  TFrmModelExplorerTree* window = ModelExplorerTrees(f.Form()).front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // Titled by the project's name, as its views are, not by the name of a file in the project's folder.
  EXPECT_EQ(window->windowTitle().toStdString(), "Model explorer - box");
  window->Refresh();
  f.RunEvents();

  // The categories with their objects: the box's soil and the pile, the phases.
  const std::vector<std::string> rows = window->RowCaptions();
  const auto has = [&](const std::string& ARow) { return std::find(rows.begin(), rows.end(), ARow) != rows.end(); };
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  EXPECT_TRUE(has("Soil")) << all;
  EXPECT_TRUE(has("Structures")) << all;
  EXPECT_TRUE(has("Phases")) << all;
  const auto soil = std::find(rows.begin(), rows.end(), "Soil");
  ASSERT_NE(soil, rows.end()) << all;
  ASSERT_GE(rows.end() - soil, 3) << all;
  const std::string soilRow = soil[1].substr(2), pileRow = soil[2].substr(2);
  EXPECT_EQ(soil[1].substr(0, 2), "  ") << all;
  EXPECT_EQ(soil[2].substr(0, 2), "  ") << all;
  Save(*window, "model-explorer.png");

  EXPECT_TRUE(ClusterShown(f, 1));
  EXPECT_TRUE(ClusterShown(f, 2));
  const QImage before = f.Plot().grabFramebuffer();

  // Unchecking the pile hides it in the view, and the picture changes; the soil stays.
  Click(*window, window->CheckBoxPoint(pileRow));
  f.RunEvents();
  EXPECT_TRUE(ClusterShown(f, 1));
  EXPECT_FALSE(ClusterShown(f, 2));
  const QImage hidden = f.Plot().grabFramebuffer();
  EXPECT_NE(before, hidden);
  Save(*window, "model-explorer-pile-unchecked.png");
  Save(f.Form(), "main-window-pile-hidden.png");

  // Checking it again shows it again.
  Click(*window, window->CheckBoxPoint(pileRow));
  f.RunEvents();
  EXPECT_TRUE(ClusterShown(f, 2));

  // The soil's visibility icon hides the soil alone; unchecking the whole
  // category hides both, checking it shows both.
  Click(*window, window->EyePoint(soilRow));
  f.RunEvents();
  EXPECT_FALSE(ClusterShown(f, 1));
  EXPECT_TRUE(ClusterShown(f, 2));
  Click(*window, window->CheckBoxPoint("Soil"));
  f.RunEvents();
  EXPECT_FALSE(ClusterShown(f, 2));
  Click(*window, window->CheckBoxPoint("Soil"));
  f.RunEvents();
  EXPECT_TRUE(ClusterShown(f, 1));
  EXPECT_TRUE(ClusterShown(f, 2));

  // Asked again, the menu raises the same window.
  open->trigger();
  f.RunEvents();
  EXPECT_EQ(ModelExplorerTrees(f.Form()).size(), 1U);
}

// What the accessibility interface (a screen reader) reads of the rows of the box's and the strip's explorer,
// opened two levels down: each row's name and value as drawn, no markup.
TEST_F(ModelExplorerTreeWindowTest, EachRowSaysWhatItShowsToTheAccessibilityInterface) {
  for (const test::TSampleKind kind : {test::TSampleKind::skBox, test::TSampleKind::skStrip}) {
    SCOPED_TRACE(kind == test::TSampleKind::skBox ? "box" : "strip");
    test::MainWindowFixture f(kind, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
    ASSERT_TRUE(f.Opened()) << f.Said();
    TFrmModelExplorerTree* opened = test::OpenModelExplorerWindow(f);
    ASSERT_NE(opened, nullptr);
    TFrmModelExplorerTree& window = *opened;
    TQtVirtualTreeView& tree = *window.TreeView();
    // Two levels open: the categories' objects and their properties.
    tree.expandToDepth(1);
    f.RunEvents();
    tree.viewport()->repaint();
    f.RunEvents();

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&tree);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTableInterface* table = accessible->tableInterface();
    ASSERT_NE(table, nullptr);
    std::vector<std::string> names;
    std::string all;
    for (int row = 0; row < table->rowCount(); ++row) {
      QAccessibleInterface* cell = table->cellAt(row, 0);
      ASSERT_NE(cell, nullptr) << row;
      const QString name = cell->text(QAccessible::Name);
      names.push_back(name.toStdString());
      all += name.toStdString() + "\n";
      EXPECT_FALSE(name.isEmpty()) << "row " << row << " has no name";
      EXPECT_EQ(test::MarkupLeft(name), "") << name.toStdString();
    }
    ASSERT_GT(names.size(), 10u) << all;
    // The rows as the window draws them (its captions), in order.
    std::vector<std::string> drawn;
    for (const std::string& caption : window.RowCaptions()) drawn.push_back(std::string(Trim(caption)));
    EXPECT_EQ(names, drawn);
    for (const char* row : {"Soil", "Cluster 1 (Sand)", "Phases", "Phase_1"})
      EXPECT_NE(std::find(names.begin(), names.end(), row), names.end()) << all;
    window.grab().save(QString::fromStdString(std::string("/tmp/qvx_accessible_explorer_") +
                                              (kind == test::TSampleKind::skBox ? "box" : "strip") + ".png"));
  }
}

// Two clusters selected by clicks share "Shown": unticking it in the selection
// box hides both in the view, and one "Undo" shows both again.
TEST_F(ModelExplorerTreeWindowTest, ASharedEditOfTwoSelectedClustersHidesBothAndOneUndoShowsBoth) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_TRUE(f.Opened()) << f.Said();
  std::string soilRow, pileRow;
  TFrmModelExplorerTree* window = OpenWindow(f, soilRow, pileRow);
  ASSERT_NE(window, nullptr);
  // The project's own steps (those of loading it) are not the window's to take back.
  EXPECT_FALSE(window->UndoButton()->isEnabled());
  EXPECT_TRUE(window->SelectionCaption()->text().startsWith("No object selected"))
      << window->SelectionCaption()->text().toStdString();

  Click(*window, window->CaptionPoint(soilRow));
  Click(*window, window->CaptionPoint(pileRow), Qt::ControlModifier);
  f.RunEvents();
  EXPECT_TRUE(window->SelectionCaption()->text().startsWith("2 objects"))
      << window->SelectionCaption()->text().toStdString();
  auto* shown = dynamic_cast<QCheckBox*>(window->SelectionEditor("Shown"));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isEnabled());
  EXPECT_EQ(shown->checkState(), Qt::Checked);
  auto* elements = dynamic_cast<QLabel*>(window->SelectionEditor("Elements"));
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(elements->text().toStdString(), TranslateText("<Various>"));
  Save(*window, "model-explorer-two-selected.png");

  // On its box, at the left of its row.
  QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(8, shown->height() / 2));
  f.RunEvents();
  EXPECT_FALSE(ClusterShown(f, 1));
  EXPECT_FALSE(ClusterShown(f, 2));
  ASSERT_NE(dynamic_cast<QCheckBox*>(window->SelectionEditor("Shown")), nullptr);
  EXPECT_EQ(dynamic_cast<QCheckBox*>(window->SelectionEditor("Shown"))->checkState(), Qt::Unchecked);
  EXPECT_TRUE(window->UndoButton()->isEnabled());
  Save(*window, "model-explorer-shared-edit.png");
  Save(f.Form(), "main-window-shared-edit.png");

  const int undoDepth = f.Project()->ObjectManager()->UndoCount();
  QTest::mouseClick(window->UndoButton(), Qt::LeftButton);
  f.RunEvents();
  EXPECT_EQ(f.Project()->ObjectManager()->UndoCount(), undoDepth - 1);
  EXPECT_FALSE(window->UndoButton()->isEnabled());
  EXPECT_TRUE(ClusterShown(f, 1));
  EXPECT_TRUE(ClusterShown(f, 2));
  ASSERT_NE(dynamic_cast<QCheckBox*>(window->SelectionEditor("Shown")), nullptr);
  EXPECT_EQ(dynamic_cast<QCheckBox*>(window->SelectionEditor("Shown"))->checkState(), Qt::Checked);
}

// A phase's check box switches the project, and the view, to that phase.
TEST_F(ModelExplorerTreeWindowTest, APhasesCheckBoxSwitchesTheViewToThatPhase) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_TRUE(f.Opened()) << f.Said();
  std::string soilRow, pileRow;
  TFrmModelExplorerTree* window = OpenWindow(f, soilRow, pileRow);
  ASSERT_NE(window, nullptr);
  const std::vector<std::string> rows = window->RowCaptions();
  const auto phases = std::find(rows.begin(), rows.end(), "Phases");
  ASSERT_GE(rows.end() - phases, 3);
  const std::int32_t before = f.Project()->PhaseNr();
  // The first phase listed that is not the current one.
  std::string target;
  for (auto row = phases + 1; row != rows.end() && row->rfind("  ", 0) == 0 && target.empty(); ++row) {
    Click(*window, window->CheckBoxPoint(row->substr(2)));
    f.RunEvents();
    if (f.Project()->PhaseNr() != before) target = row->substr(2);
  }
  EXPECT_FALSE(target.empty());
  EXPECT_NE(f.Project()->PhaseNr(), before);
  window->Refresh();
  f.RunEvents();
  Save(*window, "model-explorer-phase-switched.png");
  Save(f.Form(), "main-window-phase-switched.png");
  // The model of the new phase is shown, both clusters in the view.
  EXPECT_TRUE(ClusterShown(f, 1));
  EXPECT_TRUE(ClusterShown(f, 2));

  // A phase chosen elsewhere: the window follows, and its check boxes still hide the pile.
  ASSERT_EQ(f.Project()->SetPhaseNr(before), ceNone);
  f.Plot().update();
  f.RunEvents();
  f.RunEvents();
  EXPECT_FALSE(window->IsChecked(target));
  EXPECT_TRUE(window->FollowsItsModel());
  Click(*window, window->CheckBoxPoint(pileRow));
  f.RunEvents();
  EXPECT_FALSE(ClusterShown(f, 2));
  EXPECT_TRUE(ClusterShown(f, 1));
}

// The tree's popup cuts the view to the pile's part of the model and removes the cut.
TEST_F(ModelExplorerTreeWindowTest, ThePopupCutsTheViewToThePileAndRemovesTheCut) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_TRUE(f.Opened()) << f.Said();
  std::string soilRow, pileRow;
  TFrmModelExplorerTree* window = OpenWindow(f, soilRow, pileRow);
  ASSERT_NE(window, nullptr);
  const int all = ShownElements(f);
  const QImage before = f.Plot().grabFramebuffer();
  Click(*window, window->CaptionPoint(pileRow));
  RightClick(*window, window->CaptionPoint(pileRow));
  f.RunEvents();
  QMenu* popup = window->Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  QAction* cut = popup->findChild<QAction*>("mnuCut");
  ASSERT_NE(cut, nullptr);
  EXPECT_TRUE(cut->isEnabled());
  Save(*popup, "model-explorer-popup.png");
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(cut).center());
  f.RunEvents();
  const int shown = ShownElements(f);
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, all);
  EXPECT_TRUE(ClusterShown(f, 2));
  EXPECT_FALSE(window->CutLine()->text().isEmpty());
  EXPECT_NE(f.Plot().grabFramebuffer(), before);
  Save(*window, "model-explorer-cut.png");
  Save(f.Form(), "main-window-cut.png");

  RightClick(*window, window->CaptionPoint(pileRow));
  f.RunEvents();
  popup = window->Popup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  QAction* uncut = popup->findChild<QAction*>("mnuRemoveCut");
  ASSERT_NE(uncut, nullptr);
  EXPECT_TRUE(uncut->isEnabled());
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(uncut).center());
  f.RunEvents();
  EXPECT_EQ(ShownElements(f), all);
  EXPECT_TRUE(window->CutLine()->text().isEmpty());

  // Closing the window takes its cut away.
  ASSERT_TRUE(window->CutTo(pileRow));
  EXPECT_LT(ShownElements(f), all);
  window->close();
  f.RunEvents();
  EXPECT_TRUE(ModelExplorerTrees(f.Form()).empty());
  EXPECT_EQ(ShownElements(f), all);
}

}  // namespace model_explorer_tree_window_test
}  // namespace qvx
