// The edit link of a tree cell over the fake tree view and the headless editors.
#include "materials/views/editors/PropertyEditLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FakeTreeView.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PropertyEditorFixtures.h"

using namespace qvx;
using namespace qvx::test;

namespace property_edit_link_test {

// The links are locals of the tests and keep pointers into the editor fixture and the view, so
// both are members here and outlive them.
class PropertyEditLinkTest : public ::testing::Test {
protected:
  EditorFixture F;
  FakeTreeView View;
  std::vector<std::pair<int, unsigned>> Navigated;

  // Gives the link a handler that records keys and shift states where a tree would move its focus.
  // With the interpreter set, edits are committed as commands.
  std::shared_ptr<TIPPropertyEditLink> Link(const std::string& AProperty, bool AWithInterpreter = true) {
    auto link = std::make_shared<TIPPropertyEditLink>(F.P(AProperty), F.Object.get());
    if (AWithInterpreter) link->SetInterpreter(F.Interpreter.get());
    link->SetNavigationHandler([this](int AKey, unsigned AShift) { Navigated.emplace_back(AKey, AShift); });
    return link;
  }
  std::vector<int> NavigatedKeys() {
    // Navigation is posted and not run inside the key event, so the queue has to be run before the
    // records are read. Clearing them afterwards lets each check start from nothing.
    View.RunPosted();
    std::vector<int> keys;
    for (const auto& [key, shift] : Navigated) keys.push_back(key);
    Navigated.clear();
    return keys;
  }
  static FakeIPEditorControl& ControlOf(TIPPropertyEditLink& ALink) {
    return EditorFixture::ControlOf(*ALink.Editor());
  }
  static int Press(TIPPropertyEditLink& ALink, int AKey, unsigned AShift = isNone) {
    // EditorKeyDown may change the key it is handed. Returning it shows the outcome: ikNone if the
    // link consumed the key, the same key if it is left for the control.
    ALink.EditorKeyDown(AKey, AShift);
    return AKey;
  }
};

TEST_F(PropertyEditLinkTest, AValueWithUnitIsShownInTheTreesUnitAndCommittedAsACommandInSI) {
  F.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  auto link = Link("Depth");
  // Set before PrepareEdit, which makes the editor. The stored 2.5 then appears as 2500, and the
  // 1500 typed in millimetres is stored as 1.5.
  link->SetSystemOfUnits(&F.Millimetres);
  ASSERT_TRUE(link->PrepareEdit(&View, nullptr, 2));
  ASSERT_TRUE(link->BeginEdit());
  EXPECT_TRUE(link->Visible());
  auto& editor = dynamic_cast<TIPDoubleWithUnitEditor&>(*link->Editor());
  EXPECT_DOUBLE_EQ(editor.Rule().Value(), 2500.0);
  EXPECT_DOUBLE_EQ(editor.Rule().MaxValue(), 10000.0);
  ControlOf(*link).SetText("1500");
  EXPECT_TRUE(link->EndEdit());
  EXPECT_FALSE(link->Visible());
  EXPECT_DOUBLE_EQ(F.Typed<TIPDoubleWithUnit>("Depth")->GetValue(), 1.5);
  EXPECT_TRUE(F.Successful.Last().starts_with("_set Edited.Depth ")) << F.Successful.Last();
  // EndEdit hides the editor but keeps it, so a second PrepareEdit on the same link raises. A new
  // edit through the same link starts with BeginEdit alone.
  EXPECT_EQ(test::MessageOf([&] { link->PrepareEdit(&View, nullptr, 2); }),
            "Didn't expect the editor to be already present!");
}

TEST_F(PropertyEditLinkTest, APropertyWithoutEditorStartsNoEdit) {
  auto link = Link("Blob");
  EXPECT_FALSE(link->PrepareEdit(&View, nullptr, 2));
  EXPECT_EQ(link->Editor(), nullptr);
  EXPECT_FALSE(link->Visible());
  // With no editor there is nothing to store, and ending succeeds, so a tree that ends its edits
  // regardless is not held up.
  EXPECT_TRUE(link->EndEdit());
}

TEST_F(PropertyEditLinkTest, EscapeRestoresTheStoredValueAndSavesNothing) {
  F.Typed<TIPText>("Label")->SetValue("Clay");
  auto link = Link("Label");
  ASSERT_TRUE(link->PrepareEdit(&View, nullptr, 2));
  link->BeginEdit();
  ControlOf(*link).SetText("Sand");
  const int cancels = View.Cancels;
  // The key is consumed, the view is told to cancel once, and the stored text is put back into the
  // control.
  EXPECT_EQ(Press(*link, ikEscape), ikNone);
  EXPECT_EQ(View.Cancels, cancels + 1);
  EXPECT_EQ(ControlOf(*link).Text(), "Clay");
  EXPECT_FALSE(link->Visible());
  // Leaving a control stores its text. Escape has to restore "Clay" before this happens, or the
  // abandoned "Sand" would be saved here.
  link->Editor()->ControlExit();  // the control is left afterwards
  EXPECT_EQ(F.Typed<TIPText>("Label")->GetValue(), "Clay");
}

TEST_F(PropertyEditLinkTest, KeysMoveTheTreesFocusAfterTheCurrentEvent) {
  auto link = Link("Label");
  ASSERT_TRUE(link->PrepareEdit(&View, nullptr, 2));
  link->BeginEdit();
  ControlOf(*link).SetText("Clay");  // the caret at the end
  struct TCase {
    int Key;
    unsigned Shift;
    std::vector<int> Navigated;
  };
  // Each row gives a key, its shift state and the navigation expected. An empty list means that
  // the key stays in the cell: Ctrl+Up, a letter, and Left or Right with nothing selected.
  const TCase vertical[] = {
      {ikReturn, isNone, {ikDown}}, {ikReturn, isShift, {ikUp}}, {ikTab, isNone, {ikDown}},
      {ikTab, isShift, {ikUp}},     {ikDown, isNone, {ikDown}},  {ikUp, isCtrl, {}},
      {ikLeft, isNone, {}},         {ikRight, isNone, {}},       {'A', isNone, {}},
  };
  for (const TCase& c : vertical) {
    Press(*link, c.Key, c.Shift);
    // Looks at the queue before NavigatedKeys runs it, so a link that moved the focus directly
    // within the key event would fail here.
    EXPECT_TRUE(View.Posted.empty() == c.Navigated.empty()) << c.Key << "/" << c.Shift;
    EXPECT_EQ(NavigatedKeys(), c.Navigated) << c.Key << "/" << c.Shift;
  }
  // With the whole text selected Left leaves the cell; with the caret inside it moves the caret.
  ControlOf(*link).SelectAll();
  EXPECT_EQ(Press(*link, ikLeft), ikNone);
  EXPECT_EQ(NavigatedKeys(), std::vector<int>{ikLeft});
  // A caret after the second character with nothing selected. Left then comes back unconsumed, so
  // the control can move the caret itself.
  ControlOf(*link).SetSelection(2, 0);
  EXPECT_EQ(Press(*link, ikLeft), ikLeft);
  EXPECT_TRUE(NavigatedKeys().empty());

  // Horizontal travel commits before it moves right.
  link->SetFocusMoveDirection(TFocusMoveDirection::fmdHorizontal);
  ControlOf(*link).SetText("Sand");
  Press(*link, ikReturn);
  // Read before the posted navigation is run, which shows that the value is stored first and the
  // focus moves afterwards.
  EXPECT_EQ(F.Typed<TIPText>("Label")->GetValue(), "Sand");
  EXPECT_EQ(NavigatedKeys(), std::vector<int>{ikRight});
  Press(*link, ikReturn, isShift);
  EXPECT_EQ(NavigatedKeys(), std::vector<int>{ikLeft});
  // Without travel Enter ends the edit when the key comes up.
  link->SetFocusMoveDirection(TFocusMoveDirection::fmdNoMove);
  link->BeginEdit();
  ControlOf(*link).SetText("Silt");
  // The key passes through unconsumed on the way down, and the edit ends in EditorKeyUp. That call
  // can change its key argument, hence the variable.
  EXPECT_EQ(Press(*link, ikReturn), ikReturn);
  int up = ikReturn;
  link->EditorKeyUp(up, isNone);
  EXPECT_FALSE(link->Visible());
  EXPECT_EQ(F.Typed<TIPText>("Label")->GetValue(), "Silt");
}

TEST_F(PropertyEditLinkTest, ABadColourKeepsTheEditOpen) {
  auto link = Link("Colour");
  ASSERT_TRUE(link->PrepareEdit(&View, nullptr, 2));
  link->BeginEdit();
  ControlOf(*link).SetText("0, 128, 300");
  // A component above the range is limited and not refused: 300 becomes 255 and the edit ends
  // normally.
  EXPECT_TRUE(link->EndEdit());
  EXPECT_EQ(F.Typed<TIPColor>("Colour")->GetValue(), TIPColor::RGBToColor(0, 128, 255));
  link->BeginEdit();
  ControlOf(*link).SetText("mud");
  // A text that is no colour makes EndEdit return false and leaves the editor visible, so the user
  // can correct the entry.
  EXPECT_FALSE(link->EndEdit());
  EXPECT_TRUE(link->Visible());
}

TEST_F(PropertyEditLinkTest, TheCellsBoundsReachTheColumnsRightEdge) {
  auto link = Link("Label");
  ASSERT_TRUE(link->PrepareEdit(&View, nullptr, 2));
  link->SetColumnRightEdge([](int AColumn) { return AColumn == 2 ? 300 : -1; });
  TRect told;
  link->SetOnSetBounds([&](const TRect& ARect) { told = ARect; });
  // The right edge 180 is replaced by the 300 of column 2, the column given to PrepareEdit. The
  // top moves from 20 to 24 and the bottom stays at 38. The handler is told the adjusted
  // rectangle, not the one passed in.
  link->SetBounds({100, 20, 180, 38});
  EXPECT_EQ(link->GetBounds(), (TRect{100, 24, 300, 38}));
  EXPECT_EQ(told, (TRect{100, 24, 300, 38}));
  link->SetUseDirectBoundsRect(true);
  link->SetBounds({1, 2, 3, 4});
  EXPECT_EQ(link->GetBounds(), (TRect{1, 2, 3, 4}));
  // Moved sideways by the tree's scrolling, the editor keeps its size.
  link->SetBounds({100, 20, 180, 38});
  TIPVirtualTreeViewEditLink& asTreeSees = *link;
  // Shifts both edges by the same amount: left goes from 100 to 60 and right from 180 to 140, so
  // the width stays 80.
  asTreeSees.SetLinkLeft(60);
  EXPECT_EQ(asTreeSees.LinkLeft(), 60);
  EXPECT_EQ(link->GetBounds(), (TRect{60, 20, 140, 38}));
}

// Links enter a shared stack when they are created and leave it when destroyed. Removing the older
// one first must work too, since links need not die in reverse order.
TEST_F(PropertyEditLinkTest, LinksLeaveTheStackInEitherOrder) {
  for (const bool firstGoesFirst : {true, false}) {
    auto first = Link("Label");
    auto second = Link("Count");
    EXPECT_EQ(TIPPropertyEditLink::EditLinkStack(), (std::vector<TIPPropertyEditLink*>{first.get(), second.get()}));
    (firstGoesFirst ? first : second).reset();
    EXPECT_EQ(TIPPropertyEditLink::EditLinkStack().size(), 1u);
    (firstGoesFirst ? second : first).reset();
    EXPECT_TRUE(TIPPropertyEditLink::EditLinkStack().empty());
  }
  auto link = Link("Label");
  link->Unlink();
  // A second Unlink finds no entry and raises. The destructor still runs on this link at the end
  // of the test and has to cope with its having left the stack already.
  EXPECT_EQ(test::MessageOf([&] { link->Unlink(); }), "Application notification stack: fatal error");
  // While no link is alive Tab is only Tab.
  EXPECT_TRUE(TIPPropertyEditLink::EditLinkStack().empty());
}

TEST_F(PropertyEditLinkTest, AnOwnerFreedUnderAnOpenEditorIsNeverTouched) {
  auto link = Link("Count");
  ASSERT_TRUE(link->PrepareEdit(&View, nullptr, 2));
  link->BeginEdit();
  ControlOf(*link).SetText("12");
  // The edited property goes away with its object while "12" is still uncommitted. From here on
  // the editor reports read-only, and ending or cancelling succeeds with nowhere to store the
  // text.
  F.Object.reset();
  EXPECT_TRUE(link->Editor()->ReadOnly());
  EXPECT_TRUE(link->EndEdit());
  EXPECT_TRUE(link->CancelEdit());
  // Destroyed explicitly while the object is gone, so the link's own cleanup is covered as well.
  link.reset();
}

}  // namespace property_edit_link_test
