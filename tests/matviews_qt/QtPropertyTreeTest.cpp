// A property tree of the editor fixture's object on the Qt tree view, edited
// by keys as a user would: Enter opens a value's editor, Enter or Tab commits
// and moves down, the arrows travel, Escape drops the typed text.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/PropertyEditorFixtures.h"
#include "tests/support/QtPropertyTreeHarness.h"

using namespace qvx;
using namespace qvx::test;

namespace qt_property_tree_test {

class QtPropertyTreeTest : public ::testing::Test {
protected:
  EditorFixture F;
  std::unique_ptr<QtPropertyTreeHarness> H;

  QtPropertyTreeTest() {
    F.Typed<TIPText>("Label")->SetValue("Retaining wall");
    F.Typed<TIPInteger>("Count")->SetValue(3);
    F.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
    F.Typed<TIPColor>("Colour")->SetValue(0x0000FF);
    H = std::make_unique<QtPropertyTreeHarness>(
        F.Object.get(), std::vector<std::string>{"Label", "Count", "Depth", "Flag", "Mode", "Colour", "Notes"},
        &F.Millimetres);
  }
  QLineEdit* Input() const { return qobject_cast<QLineEdit*>(QtPropertyTreeHarness::Focused()); }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

TEST_F(QtPropertyTreeTest, EnterEditsTypedValuesAreCommittedAndTheKeysTravel) {
  ASSERT_TRUE(H->Show());
  H->Grab("property_tree_values");
  H->Focus("Label");
  QTest::keyClick(H->View, Qt::Key_Return);
  ASSERT_TRUE(H->View->IsEditing());
  QLineEdit* input = Input();
  ASSERT_NE(input, nullptr);
  // The editor lies over the value cell, inside the viewport.
  EXPECT_EQ(input->window(), &H->Window);
  EXPECT_TRUE(H->View->viewport()->isAncestorOf(input));
  input->selectAll();
  QTest::keyClicks(input, "Quay wall");
  H->Grab("property_tree_editing");
  QTest::keyClick(input, Qt::Key_Return);
  Settle();
  EXPECT_EQ(F.Typed<TIPText>("Label")->GetValue(), "Quay wall");
  // Enter moved down to the next value, whose editor is open.
  EXPECT_EQ(H->View->FocusedNode(), H->NodeOf("Count"));
  ASSERT_TRUE(H->View->IsEditing());

  // Escape leaves the stored value.
  ASSERT_NE(Input(), nullptr);
  Input()->selectAll();
  QTest::keyClicks(Input(), "99");
  QTest::keyClick(Input(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(F.Typed<TIPInteger>("Count")->GetValue(), 3);
  EXPECT_FALSE(H->View->IsEditing());

  // Tab acts as Enter: typed, committed, down to the depth.
  QTest::keyClick(H->View, Qt::Key_Return);
  ASSERT_NE(Input(), nullptr);
  Input()->selectAll();
  QTest::keyClicks(Input(), "7");
  QTest::keyClick(Input(), Qt::Key_Tab);
  Settle();
  EXPECT_EQ(F.Typed<TIPInteger>("Count")->GetValue(), 7);
  EXPECT_EQ(H->View->FocusedNode(), H->NodeOf("Depth"));
  // Up goes back.
  if (Input()) QTest::keyClick(Input(), Qt::Key_Up);
  Settle();
  EXPECT_EQ(H->View->FocusedNode(), H->NodeOf("Count"));
}

TEST_F(QtPropertyTreeTest, ClosingTheTreeWhileEditingLeavesNoLink) {
  ASSERT_TRUE(H->Show());
  H->Focus("Depth");
  QTest::keyClick(H->View, Qt::Key_F2);
  ASSERT_TRUE(H->View->IsEditing());
  EXPECT_FALSE(TIPPropertyEditLink::EditLinkStack().empty());
  H.reset();
  Settle();
  EXPECT_TRUE(TIPPropertyEditLink::EditLinkStack().empty());
}

}  // namespace qt_property_tree_test
