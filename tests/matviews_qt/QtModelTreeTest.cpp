// The explorer's model tree on the Qt tree view, worked by keys and clicks as
// a user would: focusing a property row opens its editor, Enter and Tab commit
// through the interpreter and move down, the arrows travel, Escape keeps the
// stored value; a caption click selects, Ctrl toggles; closing the tree while
// an editor is open leaves no link or editor behind.
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/QtModelTreeFixtures.h"

using namespace qvx;
using namespace qvx::test;

namespace qt_model_tree_test {

class QtModelTreeTest : public ::testing::Test {
protected:
  std::unique_ptr<QtModelTreeControl> c = std::make_unique<QtModelTreeControl>();

  void SetUp() override {
    c->e.Typed<TIPText>("Label")->SetValue("Retaining wall");
    c->e.Typed<TIPInteger>("Count")->SetValue(3);
    c->e.Typed<TIPDouble>("Ratio")->SetValue(0.25);
    c->e.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
    ASSERT_TRUE(c->Show());
  }
  static QLineEdit* Input() { return qobject_cast<QLineEdit*>(QtTreeWindow::Focused()); }
  // Replaces the open editor's text by the keys typed.
  static void Type(const char* AText) {
    ASSERT_NE(Input(), nullptr);
    Input()->selectAll();
    QTest::keyClicks(Input(), AText);
  }
  static void Key(Qt::Key AKey) {
    QWidget* target = QtTreeWindow::Focused();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, AKey);
    QtTreeWindow::Settle();
  }
};

TEST_F(QtModelTreeTest, TheObjectsAreShownAndTheirPropertiesEditedByKeys) {
  for (TQvxObservableObject* object : c->root->Items) EXPECT_NE(c->NodeOf(object), nullptr) << object->GetName();
  c->w.Grab("model_tree");
  c->Expand(c->e.Object.get());
  ASSERT_NE(c->PropertyNode("Count"), nullptr);
  EXPECT_EQ(c->PropertyNode("Blob")->Parent, c->NodeOf(c->e.Object.get()));

  // Focusing a property row opens its editor, over the row's value and inside the viewport.
  c->Focus(c->PropertyNode("Count"));
  ASSERT_TRUE(c->w.View->IsEditing());
  ASSERT_NE(Input(), nullptr);
  EXPECT_TRUE(c->w.View->viewport()->isAncestorOf(Input()));
  const QRect row = c->w.View->visualRect(c->w.View->IndexOf(c->PropertyNode("Count")));
  EXPECT_GT(Input()->mapTo(c->w.View->viewport(), QPoint(0, 0)).x(), row.left()) << "the caption stays visible";
  Type("7");
  Key(Qt::Key_Return);
  EXPECT_EQ(c->e.Typed<TIPInteger>("Count")->GetValue(), 7);
  ASSERT_GT(c->e.Successful.Count(), 0) << "committed as a command";
  EXPECT_NE(c->e.Successful.Last().find("Count"), std::string::npos) << c->e.Successful.Last();
  // Enter moved down to the ratio, whose editor is open.
  EXPECT_EQ(c->PropertyOfFocused(), "Ratio");
  ASSERT_TRUE(c->w.View->IsEditing());

  // Escape keeps the stored value and closes the editor.
  Type("0.75");
  Key(Qt::Key_Escape);
  EXPECT_DOUBLE_EQ(c->e.Typed<TIPDouble>("Ratio")->GetValue(), 0.25);
  EXPECT_FALSE(c->w.View->IsEditing());

  // Down from the closed row opens the depth's editor; it is typed in mm and stored in m.
  QTest::keyClick(c->w.View, Qt::Key_Down);
  QtTreeWindow::Settle();
  EXPECT_EQ(c->PropertyOfFocused(), "Depth");
  ASSERT_TRUE(c->w.View->IsEditing());
  Type("1500");
  c->w.Grab("model_tree_editing");
  Key(Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(c->e.Typed<TIPDoubleWithUnit>("Depth")->GetValue(), 1.5);
  EXPECT_EQ(c->PropertyOfFocused(), "Blob");

  // Up from an editor travels back to the depth, shown in mm.
  Key(Qt::Key_Up);
  EXPECT_EQ(c->PropertyOfFocused(), "Depth");
  ASSERT_NE(Input(), nullptr);
  EXPECT_EQ(Input()->text().toStdString(), "1500");
}

TEST_F(QtModelTreeTest, ACaptionClickSelectsCtrlTogglesAndTheEyeCycles) {
  c->tree->SetCustomIsSelectableFunction([](TQvxObject* AObject) { return AObject != nullptr; });
  TVirtualNode* soil = c->NodeOf(c->m.Soil[0]);
  TVirtualNode* plate = c->NodeOf(c->m.Plate[0]);
  ASSERT_NE(soil, nullptr);
  ASSERT_NE(plate, nullptr);
  const int caption = 4 + c->tree->GetEyeWidth() + 20;
  c->w.ClickAt(soil, caption);
  EXPECT_TRUE(c->ControllerOf(c->m.Soil[0])->Selected());
  c->w.ClickAt(plate, caption, Qt::ControlModifier);
  EXPECT_TRUE(c->ControllerOf(c->m.Soil[0])->Selected());
  EXPECT_TRUE(c->ControllerOf(c->m.Plate[0])->Selected());
  c->w.ClickAt(plate, caption);
  EXPECT_FALSE(c->ControllerOf(c->m.Soil[0])->Selected()) << "a plain click deselects the others";
  EXPECT_TRUE(c->ControllerOf(c->m.Plate[0])->Selected());

  TController* controller = c->ControllerOf(c->m.Soil[0]);
  const TVisibilityState before = controller->GetVisibilityState(false);
  c->w.ClickAt(soil, 4 + 5);
  EXPECT_NE(controller->GetVisibilityState(false), before);
  c->w.Grab("model_tree_selected");
}

TEST_F(QtModelTreeTest, ClosingTheTreeWhileEditingLeavesNoLinkNorEditor) {
  c->Expand(c->e.Object.get());
  c->Focus(c->PropertyNode("Label"));
  ASSERT_TRUE(c->w.View->IsEditing());
  EXPECT_FALSE(TIPPropertyEditLink::EditLinkStack().empty());
  Type("Quay");
  c->Close();
  QtTreeWindow::Settle();
  EXPECT_TRUE(TIPPropertyEditLink::EditLinkStack().empty());
  EXPECT_TRUE(c->w.View->viewport()->findChildren<QLineEdit*>().isEmpty());
  EXPECT_EQ(c->e.Typed<TIPText>("Label")->GetValue(), "Retaining wall") << "an edit cut short stores nothing";
  // The window goes after the tree, with the posted calls still queued.
  c.reset();
  QtTreeWindow::Settle();
}

}  // namespace qt_model_tree_test
