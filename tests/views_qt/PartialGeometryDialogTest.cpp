// The partial geometry panel over the two tetrahedra's entities: the filter
// edit and its delay, the match count, clicks on the check images, the popup's
// entries and commands, and F3. On an X server the panel is embedded as a view
// embeds it and grabbed (QVX_PICTURE_DIR keeps the picture).
#include "ui/views/qt/PartialGeometryDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

#include "tests/support/ViewWindowFixture.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "ui/views/qt/FrmVisualization.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "ui/views/qt/ModelExplorerView.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace partial_geometry_dialog_test {

// Holds one dialog over a small entity model, with helpers that find a node by its entity's name,
// type a filter and read a visibility. The tests act through widgets and actions, then read the
// result from the visibility manager or the explorer.
class PartialGeometryDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The manager is tied to the entity model before the dialog is built on it.
    FStates.Initialize(&FSetting.EntityModel());
    FDialog = std::make_unique<TFrmPartialGeometryDialog>(nullptr, &FStates, &FSetting.Project());
    FDialog->resize(240, 420);
    // Beeps are counted instead of sounded. The callback captures this, which stays valid because
    // the fixture owns the dialog.
    FDialog->ModelExplorer().OnBeep = [this] { ++FBeeps; };
  }
  // Searches all nodes for the one that stands for the named entity; null when no node does. The
  // explorer keeps ownership of the node.
  TExplorerNode* NodeOf(const char* AName) {
    TEntity* entity = FSetting.Named(AName);
    for (TExplorerNode* node : FDialog->ModelExplorer().AllNodes())
      if (FDialog->ModelExplorer().GetNodeEntity(node) == entity) return node;
    return nullptr;
  }
  // Types AText into the filter edit and waits for the delayed filter.
  void Filter(const char* AText) {
    // Key clicks add to the text already there, so an earlier filter has to be cleared first.
    FDialog->FilterEdit()->clear();
    QTest::keyClicks(FDialog->FilterEdit(), QString::fromUtf8(AText));
    EXPECT_TRUE(FDialog->FilterTimer()->isActive());
    EXPECT_EQ(FDialog->FilterTimer()->interval(), 500);
    // The timer going idle means the delayed filter is due and has fired; 3000 ms leaves ample
    // room above the 500 ms delay.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !FDialog->FilterTimer()->isActive(); }, 3000));
  }
  TTriState Visibility(const char* AName) { return FStates.Visibilities().GetTriState(FSetting.Named(AName)); }

  // The order of these members matters: they are destroyed from the bottom up, so the dialog goes
  // before the manager and the setting it was given pointers to.
  test::ViewSetting FSetting;
  TVisibilityManager FStates;
  std::unique_ptr<TFrmPartialGeometryDialog> FDialog;
  int FBeeps = 0;
};

TEST_F(PartialGeometryDialogTest, TheDelayedFilterShowsTheCountAndADoubleClickClearsIt) {
  TModelExplorerView* tree = FDialog->Tree();
  const int topLevel = tree->model()->rowCount();
  ASSERT_GE(topLevel, 3);
  EXPECT_TRUE(FDialog->MatchCountLabel()->isHidden());
  Filter("VOLUME");
  EXPECT_EQ(FDialog->ModelExplorer().GetMatchCount(), 1);
  EXPECT_EQ(FDialog->MatchCountLabel()->text(), "1 matches found");
  EXPECT_FALSE(FDialog->MatchCountLabel()->isHidden());
  ASSERT_EQ(tree->model()->rowCount(), 1) << "other branches disappear";
  EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QString::fromStdString(FSetting.Named("v")->Caption()));
  // Filtering also selects the match, in the explorer and in the tree's own selection model.
  EXPECT_EQ(FDialog->ModelExplorer().Selected(), NodeOf("v"));
  EXPECT_TRUE(tree->selectionModel()->isSelected(tree->model()->index(0, 0)));

  Filter("no such entity");
  // A filter without a hit stays silent; the beep belongs to F3 finding no further match.
  EXPECT_EQ(FBeeps, 0);
  EXPECT_EQ(FDialog->MatchCountLabel()->text(), "0 matches found");
  // With no match the selection falls to the root's first child, so it does not stay on the volume
  // found before.
  EXPECT_EQ(FDialog->ModelExplorer().Selected(), FDialog->ModelExplorer().Root().Children().front());

  QTest::mouseDClick(FDialog->FilterEdit(), Qt::LeftButton);
  EXPECT_TRUE(FDialog->FilterEdit()->text().isEmpty());
  // The edit is empty at once, but the label and the rows come back only after the delay, so the
  // timer is awaited before they are read.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !FDialog->FilterTimer()->isActive(); }, 3000));
  EXPECT_TRUE(FDialog->MatchCountLabel()->isHidden());
  EXPECT_EQ(tree->model()->rowCount(), topLevel);
}

TEST_F(PartialGeometryDialogTest, F3StepsToTheNextMatchAndBeepsOnTheLast) {
  Filter("l");  // every caption with an l
  const int matches = FDialog->ModelExplorer().GetMatchCount();
  ASSERT_GE(matches, 2);
  // The filter has already selected the first match, so one press fewer than there are matches
  // reaches the last: with 3 matches, 2 presses and no beep.
  for (int i = 1; i < matches; ++i) QTest::keyClick(FDialog->Tree(), Qt::Key_F3);
  EXPECT_EQ(FBeeps, 0);
  TExplorerNode* last = FDialog->ModelExplorer().Selected();
  // Pressed in the edit this time: F3 has to work from there as well as from the tree.
  QTest::keyClick(FDialog->FilterEdit(), Qt::Key_F3);
  EXPECT_EQ(FBeeps, 1);
  EXPECT_EQ(FDialog->ModelExplorer().Selected(), last) << "no wrap";
  // Shift+F3 leaves the last match without a beep, so the count stays at 1.
  QTest::keyClick(FDialog->Tree(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_NE(FDialog->ModelExplorer().Selected(), last);
  EXPECT_EQ(FBeeps, 1);
}

TEST_F(PartialGeometryDialogTest, ThePopupOffersWhatTheItemsStateAllowsAndItsCommandsSetIt) {
  FDialog->show();
  // The rows need a laid-out, expanded tree: visualRect gives an empty rectangle for an item under
  // a collapsed branch, and the clicks below would miss.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FDialog.get()));
  TModelExplorerView* tree = FDialog->Tree();
  tree->expandAll();
  const auto pointOf = [&](const char* AName) {
    return tree->visualRect(tree->ItemModel()->IndexOf(NodeOf(AName))).center();
  };
  // Starts hidden, so Show and Automatic are offered and Hide is not.
  FStates.Visibilities().SetState(FSetting.Named("l4"), false, true);
  ASSERT_TRUE(FDialog->PreparePopup(pointOf("l4")));
  EXPECT_EQ(FDialog->ModelExplorer().Selected(), NodeOf("l4"));
  EXPECT_TRUE(FDialog->ShowAction()->isVisible());
  EXPECT_FALSE(FDialog->HideAction()->isVisible());
  EXPECT_TRUE(FDialog->AutomaticAction()->isVisible());
  FDialog->ShowAction()->trigger();
  EXPECT_EQ(Visibility("l4"), TTriState::sTrue);
  FDialog->AutomaticAction()->trigger();
  EXPECT_TRUE(FStates.AutomaticStates().GetState(FSetting.Named("l4")));
  // Once the item is automatic the offer turns round: both Show and Hide would change something,
  // Automatic would not.
  ASSERT_TRUE(FDialog->PreparePopup(pointOf("l4")));
  EXPECT_TRUE(FDialog->ShowAction()->isVisible());
  EXPECT_TRUE(FDialog->HideAction()->isVisible());
  EXPECT_FALSE(FDialog->AutomaticAction()->isVisible());

  // Below the last row there is no item: only the two commands for all.
  tree->collapseAll();
  // Two pixels above the viewport's lower edge; collapsing first keeps the rows few enough to
  // leave that spot empty.
  EXPECT_FALSE(FDialog->PreparePopup({5, tree->viewport()->height() - 2}));
  EXPECT_FALSE(FDialog->ShowAction()->isVisible());
  EXPECT_TRUE(FDialog->ShowAllAction()->isVisible());
  FDialog->HideAllAction()->trigger();
  // Checks parents and children alike, so Hide all has to reach every level and not just the top
  // rows.
  for (const char* name : {"g", "h", "v", "l4"}) EXPECT_EQ(Visibility(name), TTriState::sFalse) << name;
  FDialog->ShowAllAction()->trigger();
  EXPECT_EQ(Visibility("g"), TTriState::sTrue);

  tree->expandAll();
  // A click on a check image toggles through the manager and the row repaints from it.
  FStates.Visibilities().SetState(FSetting.Named("l2"), true, true);
  FStates.AutomaticStates().SetState(FSetting.Named("l2"), true, true);
  // An empty rectangle would put the click at a meaningless place, hence the check before its
  // centre is used.
  const QRect check = tree->CheckImageRect(NodeOf("l2"));
  ASSERT_FALSE(check.isEmpty());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, check.center());
  EXPECT_EQ(Visibility("l2"), TTriState::sFalse);
  // Only l2 went off after everything was shown, so the row of g reads mixed, neither checked nor
  // unchecked.
  EXPECT_EQ(tree->ItemModel()->IndexOf(NodeOf("g")).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
  // A click on the text only selects.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf("l3"));
  // Still shown after the click, which proves that the text area does not toggle.
  EXPECT_EQ(Visibility("l3"), TTriState::sTrue);
  EXPECT_EQ(FDialog->ModelExplorer().Selected(), NodeOf("l3"));
}

TEST(PartialGeometryDialogUnderX, UnderX_TheEmbeddedPanelShowsTheTreeWithColourBoxes) {
  test::ViewSetting setting;
  TVisibilityManager states;
  states.Initialize(&setting.EntityModel());
  states.Visibilities().SetState(setting.Named("l2"), false, true);
  // Declared after the setting and the states, so the window, and with it the embedded dialog that
  // was given pointers to both, is destroyed before them.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(&window);
  panel->setFixedWidth(220);
  layout->addWidget(panel);
  window.resize(220, 360);
  TFrmPartialGeometryDialog* dialog = EmbedPartialGeometryDialog(panel, &states, &setting.Project());
  EXPECT_EQ(dialog->parentWidget(), panel);
  EXPECT_EQ(dialog->layout()->contentsMargins().right(), 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  dialog->Tree()->expandAll();
  dialog->FilterEdit()->setText("o");
  // Applied directly, so the picture does not have to wait for the filter's delay.
  dialog->ApplyFilter();
  // The volume's clusters have colour boxes.
  dialog->Tree()->expand(dialog->Tree()->model()->index(0, 0));
  QTest::qWait(50);
  EXPECT_TRUE(dialog->MatchCountLabel()->isVisible());
  // At least as wide as its size hint, so the count is not cut off in the 220 pixel panel.
  EXPECT_GE(dialog->MatchCountLabel()->width(), dialog->MatchCountLabel()->sizeHint().width());
  EXPECT_GT(dialog->Tree()->viewport()->height(), 100);
  const QImage picture = window.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("partial_geometry_dialog.png"));
}

// The panels of that kind directly in APanel (the class has no meta-object of its own for findChildren).
int PanelsIn(QWidget* APanel) {
  int count = 0;
  // Direct children only: a panel nested deeper is not counted.
  for (QWidget* child : APanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (dynamic_cast<TFrmPartialGeometryDialog*>(child)) ++count;
  return count;
}

// Walks through the conditions one at a time: no factory, a factory without the flag, then both.
// Only the last puts a panel into the view.
TEST(PartialGeometryDialogInViewTest, AViewWindowPutsItsExplorerIntoThePanelWhenTheFlagIsSet) {
  test::ViewWindowFixture f;
  TFrmVisualization& w = f.Window();
  EXPECT_EQ(PanelsIn(w.ModelExplorerPanel()), 0) << "nothing without the factory";
  InstallPartialGeometryDialog();
  TFlagManager& flags = w.DisplayManager()->FlagManager();
  // Cleared explicitly, so the result does not depend on the flags the view starts with.
  flags.RemoveViewFlag(TViewFlag::vfModelExplorer);
  w.ArrangePanels();
  EXPECT_EQ(PanelsIn(w.ModelExplorerPanel()), 0) << "made when first shown";
  flags.AddViewFlag(TViewFlag::vfModelExplorer);
  w.ArrangePanels();
  // The second call has to find the panel already made; a count of 2 below would mean that each
  // arrangement adds one.
  w.ArrangePanels();
  // Uninstalled before the first ASSERT, so a failure cannot leave the factory in place for later
  // tests. The panel already made stays.
  UninstallPartialGeometryDialog();
  ASSERT_EQ(PanelsIn(w.ModelExplorerPanel()), 1) << "made once";
  EXPECT_TRUE(w.ModelExplorerPanel()->isVisibleTo(&w));
  TFrmPartialGeometryDialog* made = nullptr;
  for (QWidget* child : w.ModelExplorerPanel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (auto* panel = dynamic_cast<TFrmPartialGeometryDialog*>(child)) made = panel;
  ASSERT_NE(made, nullptr);
  // The panel has to share the view's own visibility manager; with another one its check images
  // would not act on what the view shows.
  EXPECT_EQ(made->ModelExplorer().VisibilityManager(), &w.GetVisualizationData()->VisibilityManager());
}

}  // namespace partial_geometry_dialog_test
}  // namespace qvx
