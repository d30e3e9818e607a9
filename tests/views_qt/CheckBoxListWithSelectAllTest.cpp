// The check-box list with its "Select all" and "Select none" buttons: filling,
// sorting, reading back and the two buttons, on disabled and partly checked
// entries too.
#include "ui/views/qt/CheckBoxListWithSelectAll.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRect>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

namespace qvx {
namespace check_box_list_test {

using Texts = std::vector<std::string>;

// Reads the texts row by row, so the result shows the order on screen as well as the content.
Texts Shown(const TfrCheckBoxListWithSelectAll& AFrame) {
  Texts shown;
  for (int row = 0; row < AFrame.Items()->count(); ++row)
    shown.push_back(AFrame.Items()->item(row)->text().toStdString());
  return shown;
}

// One frame serves all cases, so each case also checks that UpdateItems replaces the former
// entries instead of adding to them.
TEST(CheckBoxListWithSelectAllTest, FillsSortedUncheckedAndKeepsDuplicates) {
  struct Case {
    const char* Name;
    Texts Input;
    Texts Expected;
  };
  // A plain comparison of character codes would put "Ux" before "sig_xx"; here case is ignored.
  // "A" and "a" count as equal and stay in input order.
  const Case cases[] = {
      {"empty", {}, {}},
      {"alphabetical whatever the case", {"uy", "Ux", "sig_xx", "Pw"}, {"Pw", "sig_xx", "Ux", "uy"}},
      {"duplicates stay separate", {"Uy", "Ux", "Uy"}, {"Ux", "Uy", "Uy"}},
      {"texts equal but for case keep their order", {"b", "A", "a"}, {"A", "a", "b"}},
  };
  TfrCheckBoxListWithSelectAll frame;
  frame.UpdateItems({"old entry", "another"});
  // Ticks the old entries, so a check state carried over to the new ones would be noticed.
  frame.AllButton()->click();
  for (const Case& c : cases) {
    frame.UpdateItems(c.Input);
    EXPECT_EQ(Shown(frame), c.Expected) << c.Name;
    // Starts with a text in it, because the target has to be cleared and not appended to.
    Texts checked{"left over"};
    frame.GetCheckedItemsInto(checked);
    EXPECT_TRUE(checked.empty()) << c.Name << ": new entries start unchecked and the target is cleared";
  }
}

TEST(CheckBoxListWithSelectAllTest, ReadsCheckedTextsInListOrder) {
  TfrCheckBoxListWithSelectAll frame;
  frame.UpdateItems({"Uz", "Ux", "Uy", "Ux"});
  // Ux, Ux, Uy, Uz: check the second Ux and Uz.
  frame.Items()->item(1)->setCheckState(Qt::Checked);
  frame.Items()->item(3)->setCheckState(Qt::Checked);
  frame.Items()->item(2)->setCheckState(Qt::PartiallyChecked);  // grey is not checked
  Texts checked;
  frame.GetCheckedItemsInto(checked);
  EXPECT_EQ(checked, (Texts{"Ux", "Uz"}));
}

// Covers entries whose state a user could not simply click to checked: one is disabled, the other
// is partly checked.
TEST(CheckBoxListWithSelectAllTest, TheButtonsReachDisabledAndGreyEntries) {
  TfrCheckBoxListWithSelectAll frame;
  frame.UpdateItems({"a", "b", "c"});
  QListWidgetItem* disabled = frame.Items()->item(0);
  // Without this flag the user cannot tick the entry, but the buttons still have to change it.
  disabled->setFlags(disabled->flags() & ~Qt::ItemIsEnabled);
  QListWidgetItem* grey = frame.Items()->item(1);
  grey->setFlags(grey->flags() | Qt::ItemIsAutoTristate);
  grey->setCheckState(Qt::PartiallyChecked);

  QTest::mouseClick(frame.AllButton(), Qt::LeftButton);
  Texts checked;
  frame.GetCheckedItemsInto(checked);
  EXPECT_EQ(checked, (Texts{"a", "b", "c"}));

  // Made grey again, so "Select none" is also tested from the partly checked state and not just
  // from checked.
  grey->setCheckState(Qt::PartiallyChecked);
  QTest::mouseClick(frame.NoneButton(), Qt::LeftButton);
  // Looks at the states directly, since GetCheckedItemsInto would leave out a grey entry as well
  // as an unchecked one.
  for (int row = 0; row < frame.Items()->count(); ++row)
    EXPECT_EQ(frame.Items()->item(row)->checkState(), Qt::Unchecked) << row;
}

TEST(CheckBoxListWithSelectAllTest, UnderX_TheFrameShowsItsListAndButtons) {
  TfrCheckBoxListWithSelectAll frame;
  frame.resize(260, 220);
  frame.UpdateItems({"Total displacements |u|", "Pore pressure", "Effective stress", "Ux", "Uy"});
  frame.Items()->item(1)->setCheckState(Qt::Checked);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_EQ(frame.AllButton()->text(), "Select all");
  EXPECT_EQ(frame.NoneButton()->text(), "Select none");
  // The buttons sit below the list, side by side, inside the frame.
  const auto inFrame = [&frame](const QWidget* AWidget) {
    // A widget's own geometry is relative to its parent, which need not be the frame. Mapping to
    // the frame puts all three rectangles in the same coordinates.
    return QRect(AWidget->mapTo(&frame, QPoint(0, 0)), AWidget->size());
  };
  const QRect list = inFrame(frame.Items()), all = inFrame(frame.AllButton()), none = inFrame(frame.NoneButton());
  EXPECT_GT(all.top(), list.bottom());
  EXPECT_LT(all.right(), none.left());
  EXPECT_EQ(all.top(), none.top());
  EXPECT_LE(none.bottom(), frame.height());
  // With the height of 220 set above, the list must be taller than 110.
  EXPECT_GT(list.height(), frame.height() / 2) << "the list takes the room";
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    frame.grab().save(QDir(QString::fromUtf8(dir)).filePath("check_box_list.png"));
}

}  // namespace check_box_list_test
}  // namespace qvx
