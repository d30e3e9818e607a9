// The centre-line import dialog: the model's lines and check marks, "Select
// all" and "Deselect all" over every line, OK handing the marks to the model,
// Cancel leaving it as it was, and the modal run through the prompt route.
#include "features/forces/qt/FrmImportCenterLines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <cstdlib>

#include "features/forces/ImportCenterLinesModel.h"

namespace qvx {
namespace import_center_lines_dialog_test {

// Makes a pointer out of a plain number. No object lives at that address, so it serves only as an
// identity to compare, and nothing in these tests may dereference it.
TSFCenterLineCylindricalObject* Fake(std::uintptr_t AValue) {
  return reinterpret_cast<TSFCenterLineCylindricalObject*>(AValue);
}

// The marks run true, false, true, so a reordered list, a blanket "all on" or a blanket "all off"
// each differ from the starting state.
TImportCenterLinesModel ThreeLines() {
  TImportCenterLinesModel model;
  model.Add("Pile volume", Fake(0x10), true);
  model.Add("Wall volume", Fake(0x20), false);
  model.Add("Anchor block", Fake(0x30), true);
  return model;
}

// Reads the marks row by row in list order. Only a full check counts as true; a partially checked
// row would read as false.
std::vector<bool> Checks(const QListWidget& AList) {
  std::vector<bool> checks;
  for (int i = 0; i < AList.count(); ++i) checks.push_back(AList.item(i)->checkState() == Qt::Checked);
  return checks;
}

TEST(ImportCenterLinesDialog, ShowsTheLinesInOrderWithTheirMarks) {
  TImportCenterLinesModel model = ThreeLines();
  TFrmImportCenterLines dialog(model);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Select centerlines to import");
  ASSERT_EQ(dialog.Strings()->count(), 3);
  EXPECT_EQ(dialog.Strings()->item(1)->text().toStdString(), "Wall volume");
  EXPECT_EQ(Checks(*dialog.Strings()), (std::vector<bool>{true, false, true}));
  ASSERT_NE(dialog.findChild<QLabel*>(), nullptr);
  EXPECT_TRUE(dialog.findChild<QLabel*>()->wordWrap());
}

// Each dialog lives in its own block, so the first is gone before the second is built on the same
// model. Neither is shown: the clicks go straight to the buttons, and result() tells how the
// dialog closed.
TEST(ImportCenterLinesDialog, OkHandsTheMarksToTheModelAndCancelDoesNot) {
  TImportCenterLinesModel model = ThreeLines();
  {
    TFrmImportCenterLines dialog(model);
    QTest::mouseClick(dialog.DeselectAllButton(), Qt::LeftButton);
    EXPECT_EQ(Checks(*dialog.Strings()), (std::vector<bool>{false, false, false}));
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(model.IsSelected(Fake(0x10)));
  {
    TFrmImportCenterLines dialog(model);
    QTest::mouseClick(dialog.SelectAllButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  // 0x20 started unmarked, so it is the line that proves the new marks reached the model.
  for (const std::uintptr_t object : {0x10, 0x20, 0x30}) EXPECT_TRUE(model.IsSelected(Fake(object)));
}

// The dialog modal as the import shows it; its picture goes to QVX_IMPORT_CENTERLINES_PICTURE when set.
TEST(ImportCenterLinesDialogEndToEnd, RunsModallyAndReturnsTheChoice) {
  TImportCenterLinesModel model = ThreeLines();
  // Execute blocks until the dialog closes, so the clicks must be queued beforehand. The zero
  // timer fires once the dialog's own event loop runs.
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<TFrmImportCenterLines*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (const char* picture = std::getenv("QVX_IMPORT_CENTERLINES_PICTURE")) dialog->grab().save(picture);
    // Only the first row changes, so afterwards 0x10 must be off while 0x30 keeps its mark.
    dialog->Strings()->item(0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(TFrmImportCenterLines::Execute(model));
  EXPECT_FALSE(model.IsSelected(Fake(0x10)));
  EXPECT_TRUE(model.IsSelected(Fake(0x30)));
  QTimer::singleShot(0, [] {
    if (auto* dialog = dynamic_cast<TFrmImportCenterLines*>(QApplication::activeModalWidget()))
      QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(TFrmImportCenterLines::Execute(model));
}

}  // namespace import_center_lines_dialog_test
}  // namespace qvx
