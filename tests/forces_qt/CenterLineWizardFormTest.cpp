// The centre-line wizard's window: its pages by kind of view and the tab strip
// that switches them, the hidden tool bar and its unfinished actions, "&Detect"
// and "&Close", the criteria frame's lists and keys, the symmetry frame's
// boxes and labels, and the explorer's rows; once shown on the screen with
// each page grabbed (QVX_PICTURE_DIR).
#include "features/forces/qt/FrmCenterLineWizard.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <string>
#include <vector>

#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/sections/CenterLine.h"
#include "tests/support/ClusterEntityBox.h"
#include "tests/support/RecordingInterpreter.h"
#include "ui/commandline/qt/CustomTabsFrame.h"
#include "ui/shell/qt/QvxLabel.h"
#include "ui/views/qt/ModelExplorerView.h"

namespace qvx {
namespace center_line_wizard_form_test {

using namespace qvx::test;
using R = TQvxPointRec;

// Each test builds its wizard as a local on top of these members, so the wizard, which is handed
// plain pointers to them, is gone before the fixture is torn down. Box is declared first because
// Lines and Criteria are created from its Manager and must be destroyed before it. Criteria
// reaches a wizard only through SetCriteriaObject, so a test can also check the window without
// one.
struct WizardForm : ::testing::Test {
  TClusterEntityBox Box{{"Soil", "Pile 1", "Pile 2"}, TClusterEntityBox::TwoPiles};
  QvxPtr<TObservableCenterLines> Lines = TObservableCenterLines::CreateWith(&Box.Manager, true, nullptr, true);
  RecordingInterpreter Interpreter;
  QvxPtr<TCenterLineCriteriaObject> Criteria = TCenterLineCriteriaObject::CreateWith(&Box.Manager, Box.Model.get());

  TCenterLineWizardSources Sources() { return {Box.Model.get(), Box.ProxySource(), Lines.get(), &Interpreter}; }
  // Adds an automatic line of two points, running from z 0 to z 3 at y 1.5; tests differ only in
  // x. release() ends the smart pointer's hold before the list receives the line, so the returned
  // pointer serves only to name the line later.
  TCenterLine* AddLine(double AX) {
    TQvxPointRecList points;
    points.Add(R{AX, 1.5, 0});
    points.Add(R{AX, 1.5, 3});
    TCenterLine* line = TCenterLine::CreateWith(&Box.Manager, TCenterLineType::cltAutomatic, points, {}).release();
    Lines->Add(line);
    return line;
  }
  // A click in the middle of the tab, as the user chooses it.
  static void ClickTab(TFrmCenterLineWizard& AWizard, int AIndex) {
    TframeCustomTabs& tabs = *AWizard.Tabs();
    (void)tabs.Picture();
    // The layout is computed with the live frame's own height and text measure, so its outlines
    // match the tabs on the screen.
    const TCustomTabLayout layout = tabs.Strip().Layout(tabs.height(), tabs.Measure());
    // A failed ASSERT leaves only this helper, and the calling test runs on. A negative index
    // fails here too, as the cast turns it into a huge number.
    ASSERT_LT(static_cast<std::size_t>(AIndex), layout.Tabs.size());
    const TPointArray& outer = layout.Tabs[static_cast<std::size_t>(AIndex)].Outline.Outer;
    // The x lies halfway between outline points 0 and 2: with 10 and 50 the click lands at 30, cut
    // to a whole pixel.
    QTest::mouseClick(&tabs, Qt::LeftButton, {},
                      QPoint(static_cast<int>((outer[0].X + outer[2].X) / 2), tabs.height() / 2));
    QApplication::processEvents();
  }
  static void Save(QWidget& AWidget, const char* AName) {
    const QByteArray folder = qgetenv("QVX_PICTURE_DIR");
    // Without the variable nothing is written, and the tests still make all their checks.
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    AWidget.grab().save(QString::fromLocal8Bit(folder) + "/" + AName + ".png");
  }
};

TEST_F(WizardForm, ThePagesFollowTheKindOfViewAndTheTabs) {
  for (const TCenterLineWizardStrategyType kind : {cws2DVolume, cws3DCrossSection, cws3DVolume}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TFrmCenterLineWizard wizard(Sources(), kind);
    const bool symmetry = kind == cws3DVolume;
    // Only the 3D volume has the symmetry page, in second place, which moves the later tabs up by
    // one.
    EXPECT_EQ(wizard.Tabs()->Strip().TabsCount(), symmetry ? 4 : 3);
    EXPECT_EQ(wizard.SymmetryFrame() != nullptr, symmetry);
    EXPECT_EQ(wizard.Page(0), wizard.CriteriaFrame());
    // The other two kinds ask for page -1 here, which checks that an index out of range gives
    // null.
    EXPECT_EQ(wizard.Page(symmetry ? 1 : -1), symmetry ? static_cast<QWidget*>(wizard.SymmetryFrame()) : nullptr);
    // The explorer sits on the last tab: index 3 of four, or 2 of three.
    const int lines = symmetry ? 3 : 2;
    EXPECT_EQ(wizard.Page(lines), wizard.ExplorerView());
    // The tab just before the explorer, index 2 or 1, has no page of its own.
    EXPECT_EQ(wizard.Page(lines - 1), nullptr);
    EXPECT_EQ(wizard.windowTitle().toStdString(), "Automatic center lines wizard");
    EXPECT_EQ(wizard.DetectButton()->width(), 100);
    EXPECT_TRUE(wizard.DetectButton()->isDefault());
    // The tool bar is for testing only.
    EXPECT_FALSE(wizard.ToolBar()->isVisibleTo(&wizard));

    EXPECT_EQ(wizard.Tabs()->Strip().ActiveTabIndex(), 0);
    // The wizard is not shown yet, so isVisible would be false for every child; isVisibleTo tells
    // whether the child would show along with the window.
    EXPECT_TRUE(wizard.CriteriaFrame()->isVisibleTo(&wizard));
    EXPECT_FALSE(wizard.ExplorerView()->isVisibleTo(&wizard));
    // The strip's choice as the user makes it.
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    ClickTab(wizard, lines);
    EXPECT_EQ(wizard.ActiveTab(), lines);
    EXPECT_FALSE(wizard.CriteriaFrame()->isVisibleTo(&wizard));
    EXPECT_TRUE(wizard.ExplorerView()->isVisibleTo(&wizard));
    // The opposite direction to the click: a choice made in code must move the strip's active tab
    // as well as the page.
    wizard.SetActiveTab(0);
    EXPECT_EQ(wizard.Tabs()->Strip().ActiveTabIndex(), 0);
    EXPECT_TRUE(wizard.CriteriaFrame()->isVisibleTo(&wizard));
  }
}

TEST_F(WizardForm, DetectCloseAndTheUnfinishedActions) {
  TFrmCenterLineWizard wizard(Sources(), cws3DVolume);
  std::vector<std::string> events;
  wizard.OnError = [&](const std::string& AMessage) { events.push_back(AMessage); };
  // Without handlers neither button does anything.
  wizard.SetActiveTab(1);
  QTest::mouseClick(wizard.DetectButton(), Qt::LeftButton);
  QTest::mouseClick(wizard.CloseButton(), Qt::LeftButton);
  // Still on tab 1: Detect goes to the lines only when an accept handler is set, as the second
  // half of the test shows.
  EXPECT_EQ(wizard.ActiveTab(), 1);
  EXPECT_TRUE(events.empty());

  // The handler notes the tab at the moment it runs. The expected "accept 1 1" therefore shows
  // that it is called before the wizard moves to tab 3, with the criteria object already set.
  wizard.SetOnAccept([&](TFrmCenterLineWizard& AWizard) {
    events.push_back("accept " + std::to_string(AWizard.ActiveTab()) + " " +
                     std::to_string(AWizard.CriteriaObject() == Criteria.get()));
  });
  // AClose comes in false from the Close button and true from closing the window, hence the two
  // texts. Setting it to false keeps the window open in both cases.
  wizard.SetOnClose([&](TFrmCenterLineWizard&, bool& AClose) {
    events.push_back(AClose ? "closing" : "close button");
    AClose = false;
  });
  // Must come before the click, since the accept handler asks for CriteriaObject(), which throws
  // while none is set.
  wizard.SetCriteriaObject(Criteria.get());
  QTest::mouseClick(wizard.DetectButton(), Qt::LeftButton);
  EXPECT_EQ(wizard.ActiveTab(), 3);
  EXPECT_TRUE(wizard.ExplorerView()->isVisibleTo(&wizard));
  QTest::mouseClick(wizard.CloseButton(), Qt::LeftButton);
  wizard.show();
  wizard.close();
  EXPECT_TRUE(wizard.isVisible()) << "the handler kept it open";
  wizard.LoadAction()->trigger();
  wizard.SaveAction()->trigger();
  EXPECT_EQ(events, (std::vector<std::string>{"accept 1 1", "close button", "closing", "Feature is under construction",
                                              "Feature is under construction"}));
  // An empty handler lifts the refusal; with the old one in place this close would be turned down
  // again.
  wizard.SetOnClose({});
  wizard.close();
  EXPECT_FALSE(wizard.isVisible());
}

TEST_F(WizardForm, TheCriteriaListsFollowTheirMaterials) {
  TFrmCenterLineWizard wizard(Sources(), cws2DVolume);
  EXPECT_THROW(wizard.CriteriaObject(), Exception);
  wizard.SetCriteriaObject(Criteria.get());
  TFraMaterialClusterSelection& frame = *wizard.CriteriaFrame();
  QListWidget& materials = *frame.Materials();
  QListWidget& clusters = *frame.Clusters();
  ASSERT_EQ(materials.count(), 3);
  ASSERT_EQ(clusters.count(), 3);
  EXPECT_EQ(materials.item(1)->text().toStdString(), "Pile 1");
  // Two separate locks are checked: the whole list is disabled until clusters are specified, and
  // each row is disabled until its material is ticked.
  EXPECT_FALSE(clusters.isEnabled());
  EXPECT_FALSE(clusters.item(1)->flags() & Qt::ItemIsEnabled);

  materials.item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(clusters.item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(clusters.item(1)->flags() & Qt::ItemIsEnabled);
  frame.SpecifyClusters()->click();
  EXPECT_TRUE(clusters.isEnabled());
  // The returned object is not needed; the call is made so that the frame's ticks are in Criteria
  // when the next two checks read it.
  wizard.CriteriaObject();
  EXPECT_EQ(Criteria->MaterialsXNames(), (std::vector<std::string>{"Pile 1"}));
  // Row 1 of the list is the cluster with ID 2: the criteria hold IDs, not row numbers.
  EXPECT_EQ(Criteria->ClustersIDs(), (std::vector<std::int32_t>{2}));
  // Unticking the material unticks and disables its cluster.
  materials.item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(clusters.item(1)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(clusters.item(1)->flags() & Qt::ItemIsEnabled);

  // Space ticks the focused and the selected materials together.
  materials.setFocus();
  // Changing the current row can reset the selection, so it is done before the rows are selected.
  materials.setCurrentRow(0);
  materials.item(0)->setSelected(true);
  materials.item(2)->setSelected(true);
  QTest::keyClick(&materials, Qt::Key_Space);
  EXPECT_EQ(materials.item(0)->checkState(), Qt::Checked);
  // Row 1 was not selected, so the key passes it by, while rows 0 and 2 change together.
  EXPECT_EQ(materials.item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(materials.item(2)->checkState(), Qt::Checked);
  EXPECT_EQ(clusters.item(2)->checkState(), Qt::Checked);

  // Ctrl+A away from the materials selects the clusters while they are
  // specified (those of unticked materials are disabled and stay out).
  clusters.clearSelection();
  clusters.setFocus();
  frame.SelectAllClusters();
  // Rows 0 and 2 are selected; row 1 was disabled when its material was unticked above.
  EXPECT_EQ(clusters.selectedItems().size(), 2);
  // The second click on the box switches the choice of clusters off again. The selection is then
  // cleared so that an empty result can only come from SelectAllClusters doing nothing.
  frame.SpecifyClusters()->click();
  clusters.clearSelection();
  frame.SelectAllClusters();
  EXPECT_TRUE(clusters.selectedItems().isEmpty());
}

TEST_F(WizardForm, SymmetryBoxesAndTheirLabelsSetTheFlags) {
  TFrmCenterLineWizard wizard(Sources(), cws3DVolume);
  // Set before the object is handed over, so that the unticked YMax box below proves the boxes do
  // not read the object's flags.
  Criteria->SetYMaxSymmetry(true);
  wizard.SetCriteriaObject(Criteria.get());
  TFraSymmetryAxesSelection& frame = *wizard.SymmetryFrame();
  // Not set from the object.
  EXPECT_FALSE(frame.YMax()->isChecked());
  EXPECT_EQ(frame.Label(0)->Caption(), "x_min#");
  // A screen reader reads each box and its label without the caption's codes.
  for (QCheckBox* box : {frame.XMin(), frame.XMax(), frame.YMin(), frame.YMax()}) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->text(QAccessible::Name).startsWith("Symmetry plane "))
        << read->text(QAccessible::Name).toStdString();
    EXPECT_FALSE(read->text(QAccessible::Name).contains('_'));
  }
  // Labels are numbered in the order of the boxes: 0 is x min, 2 is y min and 3 is y max.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(frame.Label(3))->text(QAccessible::Name), "y max");
  wizard.show();
  wizard.SetActiveTab(1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
  frame.XMax()->click();
  // The flag is set by the click itself, with no call to CriteriaObject() in between.
  EXPECT_TRUE(Criteria->XMaxSymmetry());
  // A click on a label toggles its box, so the first click sets the flag and the second clears it.
  QTest::mouseClick(frame.Label(2), Qt::LeftButton);
  EXPECT_TRUE(frame.YMin()->isChecked());
  EXPECT_TRUE(Criteria->YMinSymmetry());
  QTest::mouseClick(frame.Label(2), Qt::LeftButton);
  EXPECT_FALSE(Criteria->YMinSymmetry());
}

TEST_F(WizardForm, TheExplorerShowsTheLinesAsTheyComeAndGo) {
  // One line exists before the wizard and one comes after, so both the first filling of the rows
  // and their later updating are tested.
  TCenterLine* first = AddLine(0.5);
  TFrmCenterLineWizard wizard(Sources(), cws2DVolume);
  TModelExplorerItemModel& rows = *wizard.ExplorerView()->ItemModel();
  ASSERT_EQ(rows.rowCount(), 1);
  const QModelIndex automatic = rows.index(0, 0);
  EXPECT_EQ(rows.data(automatic).toString().toStdString(), "Automatic");
  EXPECT_EQ(rows.rowCount(automatic), 1);
  TCenterLine* second = AddLine(2.5);
  // The group's index is asked for anew after each change to the lines, because a plain
  // QModelIndex must not be kept once the model has changed.
  EXPECT_EQ(rows.rowCount(rows.index(0, 0)), 2);
  Lines->Remove(first);
  ASSERT_EQ(rows.rowCount(rows.index(0, 0)), 1);
  // With the first line removed, child row 0 is the second line. Unticking it is expected to send
  // a command to the interpreter, and that command must be the only one recorded.
  rows.setData(rows.index(0, 0, rows.index(0, 0)), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(Interpreter.Interpreted, (std::vector<std::string>{"_set " + second->GetName() + ".Visible False"}));
}

// On the screen: each page as the user sees it.
TEST_F(WizardForm, EndToEndEachPageOnTheScreen) {
  AddLine(0.5);
  // One hidden line among the two gives the explorer's picture a ticked and an unticked row.
  AddLine(2.5)->SetIsVisible(false);
  TFrmCenterLineWizard wizard(Sources(), cws3DVolume);
  wizard.SetCriteriaObject(Criteria.get());
  wizard.CriteriaFrame()->Materials()->item(1)->setCheckState(Qt::Checked);
  wizard.CriteriaFrame()->SpecifyClusters()->click();
  wizard.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
  EXPECT_EQ(wizard.size(), QSize(417, 502));
  Save(wizard, "center-line-wizard-criteria");
  // click() works on the box while its page is still behind another, so the tick is in place when
  // the tab opens.
  wizard.SymmetryFrame()->XMin()->click();
  ClickTab(wizard, 1);
  Save(wizard, "center-line-wizard-symmetry");
  ClickTab(wizard, 3);
  EXPECT_TRUE(wizard.ExplorerView()->isVisible());
  Save(wizard, "center-line-wizard-lines");
}

}  // namespace center_line_wizard_form_test
}  // namespace qvx
