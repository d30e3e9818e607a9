// The "Edit radii" dialog: the segment's radii shown with the unit, OK writes
// what was typed (a negative radius held at 0), Cancel leaves the radii; once
// shown on the screen and grabbed (QVX_PICTURE_DIR).
#include "features/forces/qt/ForcesQtInit.h"
#include "features/forces/qt/FrmEditRadii.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include <memory>

#include "features/forces/EditRadiiModel.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/sections/CenterLine.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/LocalizedNumbers.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui/views/qt/ManipulatorListBuilder.h"

namespace qvx {
namespace edit_radii_dialog_test {

using R = TQvxPointRec;

// Builds a one-segment line one unit long in a plane-strain project and gives its ends the radii
// 0.25 and 0.5. The dialogs edit this segment through a TEditRadiiModel. Ids, Objects and Line are
// declared in the order they depend on each other, so they are destroyed in reverse.
struct EditRadiiDialog : ::testing::Test {
  test::TWallStrip Strip{TAnalysisType::atPlaneStrain};
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};
  QvxPtr<TStructuralForcesCenterLine> Line;
  EditRadiiDialog() {
    TQvxPointRecList points;
    points.Add(R{1.5, 0, 0});
    points.Add(R{1.5, 1, 0});
    auto line = TCenterLine::CreateWith(&Objects, TCenterLineType::cltManual, points,
                                        TCenterLineHelper::CreateLocalAxes(points, false));
    Line =
        TStructuralForcesCenterLine::CreateFrom(&Objects, &Strip.Project, *line, false, &Strip.Filter, &Strip.Filter);
    // Index 0 is the start and 1 the end; the two values differ so that swapped ends would be
    // noticed.
    Segment().SetRadius(0, 0.25);
    Segment().SetRadius(1, 0.5);
  }
  TStructuralForcesSegment& Segment() { return *Line->Segments()[0]; }
  static void Type(ui::TQvxValueEdit& AEdit, const QString& AText) {
    AEdit.setFocus();
    // The typed keys replace the selected text; without this they would be added to the number
    // already shown.
    AEdit.selectAll();
    QTest::keyClicks(&AEdit, AText);
  }
};

TEST_F(EditRadiiDialog, OkWritesWhatWasTypedAndCancelLeavesTheRadii) {
  ASSERT_FALSE(Line->Segments().empty());
  {
    // The inner block ends the first dialog and its model before a second pair is made on the same
    // segment.
    TEditRadiiModel model(Segment(), nullptr);
    TFrmEditRadii dialog(model);
    EXPECT_EQ(dialog.windowTitle(), "Edit radii");
    EXPECT_DOUBLE_EQ(dialog.StartRadiusEdit()->Value(), 0.25);
    EXPECT_DOUBLE_EQ(dialog.EndRadiusEdit()->Value(), 0.5);
    EXPECT_DOUBLE_EQ(dialog.StartRadiusEdit()->MinValue(), 0) << "no negative radius";
    dialog.StartRadiusEdit()->SetValue(-3);
    dialog.EndRadiusEdit()->SetValue(1.5);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The same values as in the accepted run below were entered, so the unchanged radii are due to
    // Cancel alone.
    EXPECT_DOUBLE_EQ(Segment().GetRadius(0), 0.25);
    EXPECT_DOUBLE_EQ(Segment().GetRadius(1), 0.5);
  }
  TEditRadiiModel model(Segment(), nullptr);
  TFrmEditRadii dialog(model);
  dialog.StartRadiusEdit()->SetValue(-3);
  dialog.EndRadiusEdit()->SetValue(1.5);
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The field's lower bound is 0, so -3 is written as 0, while 1.5 passes unchanged.
  EXPECT_DOUBLE_EQ(Segment().GetRadius(0), 0);
  EXPECT_DOUBLE_EQ(Segment().GetRadius(1), 1.5);
}

TEST_F(EditRadiiDialog, EndToEndShownOnTheScreen) {
  TEditRadiiModel model(Segment(), nullptr);
  TFrmEditRadii dialog(model);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.activateWindow();
  // Key presses need the keyboard focus, which a field gets only in the active window; hence the
  // wait before typing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // The text is adapted to the locale, as the field may expect a decimal sign other than the
  // point.
  Type(*dialog.EndRadiusEdit(), QString::fromStdString(test::LocalizedNumbers("0.75")));
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(Segment().GetRadius(1), 0.75);
  // OK has hidden the dialog, so it is shown again for the picture.
  dialog.show();
  QApplication::processEvents();
  const QByteArray folder = qgetenv("QVX_PICTURE_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    dialog.grab().save(QString::fromLocal8Bit(folder) + "/edit_radii.png");
  }
}

}  // namespace edit_radii_dialog_test
}  // namespace qvx

namespace qvx {
namespace edit_radii_dialog_test {

// The tool creators are shared by the whole program, so the test installs them, checks them and
// takes them off again, leaving none of the three behind for later tests.
TEST(ForcesQtUnit, InstallsTheCentreLineToolsAndTheirWindowsAndTakesThemOff) {
  initializeForcesQt();
  EXPECT_TRUE(HasManipulatorCreator(TManipulatorTool::mtCenterLine));
  EXPECT_TRUE(HasManipulatorCreator(TManipulatorTool::mtEditRadii));
  EXPECT_TRUE(HasManipulatorCreator(TManipulatorTool::mtAutomaticCenterLine));
  finalizeForcesQt();
  EXPECT_FALSE(HasManipulatorCreator(TManipulatorTool::mtAutomaticCenterLine));
  EXPECT_FALSE(HasManipulatorCreator(TManipulatorTool::mtCenterLine));
  EXPECT_FALSE(HasManipulatorCreator(TManipulatorTool::mtEditRadii));
}

}  // namespace edit_radii_dialog_test
}  // namespace qvx
