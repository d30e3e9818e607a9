// The property editors' rules over the headless control.
#include "materials/views/editors/IPEditors.h"

#include <gtest/gtest.h>

#include <vector>
#include <limits>
#include <string>

#include "materials/views/editors/DefaultColors.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PropertyEditorFixtures.h"

using namespace qvx;
using namespace qvx::test;

namespace ip_editors_test {

// Each test takes an editor for a named property from the fixture, puts text or a choice into its
// fake control, then triggers a save, reload or key press and reads the property back. A save goes
// to the host's handler when one is set, otherwise to the property. Text the editor can't use
// makes the save return false and leaves the stored value alone, while a number beyond the limits
// is clamped and stored. The last test stands apart and checks the fixed colour table.
class IPEditorsTest : public ::testing::Test {
protected:
  EditorFixture F;
};

// A dynamic_cast also accepts descendants, so the classes to be ruled out are listed in TNot. With
// an empty TNot the fold over && yields true and only the first cast decides. A null editor fails
// that first cast and gives false.
template <class TEditor, class... TNot>
bool IsExactly(const TBaseIPEditor* AEditor) {
  return dynamic_cast<const TEditor*>(AEditor) && (!dynamic_cast<const TNot*>(AEditor) && ...);
}

TEST_F(IPEditorsTest, TheNearestCreatorServesEachPropertyClass) {
  struct TCase {
    const char* Property;
    bool (*Fits)(const TBaseIPEditor*);  // null: no editor
  };
  const TCase cases[] = {
      {"Label", IsExactly<TIPTextEditor, TIPPasswordEditor, TIPLargeTextEditor>},
      {"Name", IsExactly<TIPTextEditor, TIPPasswordEditor, TIPLargeTextEditor>},
      {"Notes", IsExactly<TIPLargeTextEditor>},
      {"Secret", IsExactly<TIPPasswordEditor>},
      {"Colour", IsExactly<TIPColorEditor>},
      {"Flag", IsExactly<TIPBooleanEditor>},
      {"Mode", IsExactly<TIPEnumerationEditor>},
      {"Count", IsExactly<TIPIntegerEditor>},
      {"Ratio", IsExactly<TIPDoubleEditor, TIPDoubleWithUnitEditor>},
      {"Depth", IsExactly<TIPDoubleWithUnitEditor>},
      {"Blob", nullptr},
  };
  for (const TCase& c : cases) {
    // The editor is made anew for each row, so one property's editor can't influence the next.
    std::unique_ptr<TBaseIPEditor> editor = F.EditorFor(c.Property);
    // The continue keeps the null function pointer of the "Blob" row from being called below.
    if (!c.Fits) {
      EXPECT_EQ(editor, nullptr) << c.Property;
      continue;
    }
    ASSERT_NE(editor, nullptr) << c.Property;
    EXPECT_TRUE(c.Fits(editor.get())) << c.Property;
  }
  // The creators are registered once, however often the views start.
  EXPECT_NO_THROW(initializeMaterialViews());
}

TEST_F(IPEditorsTest, EditorsLoadTheValueAndAnUnreadableStrategyShowsNone) {
  F.Typed<TIPText>("Label")->SetValue("Clay");
  // The stored 7 differs from the 0 expected below, so the test would notice an editor that showed
  // the stored number after all.
  F.Typed<TIPInteger>("Unread")->SetValue(7);
  F.Typed<TIPColor>("Colour")->SetValue(TIPColor::RGBToColor(255, 0, 0));
  // The editor is a temporary that lives to the end of the statement, so the control must be read
  // in the same expression and not kept by reference.
  EXPECT_EQ(F.ControlOf(*F.EditorFor("Label")).Text(), "Clay");
  EXPECT_EQ(F.ControlOf(*F.EditorFor("Colour")).Text(), "255, 0, 0");
  EXPECT_EQ(F.ControlOf(*F.EditorFor("Unread")).Text(), "0");
  EXPECT_FALSE(F.ControlOf(*F.EditorFor("Label")).Visible());
}

TEST_F(IPEditorsTest, SavingGoesThroughOneCleanedSetCommandAndTheStoredValueRunsNone) {
  std::unique_ptr<TBaseIPEditor> editor = F.EditorFor("Label");
  // The handler captures the unique_ptr by reference, so the editor has to stay in this variable
  // while saves can run. Passing the interpreter is what turns the save into a command; the
  // nullptr call further down writes directly.
  editor->SetOnSave([&](const TVarRec& AValue) { return editor->DoSaveIP(AValue, F.Interpreter.get()); });
  FakeIPEditorControl& control = F.ControlOf(*editor);
  // The input mixes outer blanks, double quotes, a semicolon followed by a second command, a line
  // break and a control character. The outer blanks and \x01 must vanish and \r\n must become one
  // blank, while the quotes and the semicolon stay as plain text.
  control.SetText("  a \"quoted\"; set Edited.Flag true\r\nline\x01 ");
  // The list is read afresh at each call, so the same lambda serves before and after the second
  // save. Entries starting with "##" are left out of the count.
  auto commands = [&] {
    std::vector<std::string> lines;
    for (int i = 0; i < F.Successful.Count(); ++i)
      if (!F.Successful.GetCommand(i).starts_with("##")) lines.push_back(F.Successful.GetCommand(i));
    return lines;
  };
  EXPECT_TRUE(editor->SaveToIP());
  EXPECT_EQ(F.Typed<TIPText>("Label")->GetValue(), "a \"quoted\"; set Edited.Flag true line");
  EXPECT_EQ(commands(), (std::vector<std::string>{"_set Edited.Label 'a \"quoted\"; set Edited.Flag true line'"}));
  // If the text after the semicolon had run as a command of its own, this flag would now be true.
  EXPECT_FALSE(F.Typed<TIPBoolean>("Flag")->GetValue());
  // The same text again: nothing runs.
  EXPECT_TRUE(editor->SaveToIP());
  EXPECT_EQ(commands().size(), 1u);
  // Without interpreter the value goes straight into the property; a wrong kind raises.
  EXPECT_TRUE(editor->DoSaveIP(TVarRec(std::string("direct")), nullptr));
  EXPECT_EQ(F.Typed<TIPText>("Label")->GetValue(), "direct");
  EXPECT_THROW(editor->DoSaveIP(TVarRec(std::int32_t{3}), nullptr), Exception);
  // The refused integer must leave the value of the previous save in place.
  EXPECT_EQ(F.Typed<TIPText>("Label")->GetValue(), "direct");
}

TEST_F(IPEditorsTest, AHostLoadingNoTextIsRefused) {
  std::unique_ptr<TBaseIPEditor> editor = F.EditorFor("Label");
  // Installing the handler loads nothing yet. The integer is met at the next reload, where the
  // text editor asks for a string and the exception reaches the caller.
  editor->SetOnLoad([](TVarRec& AValue) { AValue = TVarRec(std::int32_t{1}); });
  EXPECT_EQ(test::MessageOf([&] { editor->ReloadFromIP(); }), "Could not retrieve String from TVarRec");
}

TEST_F(IPEditorsTest, ColourTextsParseOrKeepTheEditOpen) {
  struct TCase {
    const char* Text;
    bool Ok;
    std::int32_t Color;
  };
  // One number is the whole colour value, with red in the low byte, so 255 is pure red. In a list
  // each part is limited to 255, and a missing third part repeats the second: "10, 20" gives 10,
  // 20, 20. Names match in any letter case. Negative, empty, partly numeric, too large and unknown
  // texts are refused.
  const TCase cases[] = {
      {"255", true, 255},
      {"0, 128, 300", true, TIPColor::RGBToColor(0, 128, 255)},
      {"10, 20", true, TIPColor::RGBToColor(10, 20, 20)},
      {" 1 ,2,  3 ", true, TIPColor::RGBToColor(1, 2, 3)},
      {"sand", true, 0x36AEE8},
      {"SAND", true, 0x36AEE8},
      {"QueltoBlue", true, 0xEFAE00},
      {"-1", false, 0},
      {"", false, 0},
      {"1, x, 3", false, 0},
      {"99999999999", false, 0},
      {"mud", false, 0},
  };
  for (const TCase& c : cases) {
    // The start value -7 is no expected colour, so a parse that reports success without writing
    // its result is caught. What a failed parse leaves here is not checked.
    std::int32_t color = -7;
    EXPECT_EQ(TryParseColorText(c.Text, color), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(color, c.Color) << c.Text;
    }
  }
  F.Typed<TIPColor>("Colour")->SetValue(42);
  std::unique_ptr<TBaseIPEditor> editor = F.EditorFor("Colour");
  F.ControlOf(*editor).SetText("-1");
  // CanHide and SaveToIP must agree: a text that doesn't parse keeps the editor open and the
  // stored 42 unchanged.
  EXPECT_FALSE(editor->CanHide());
  EXPECT_FALSE(editor->SaveToIP());
  EXPECT_EQ(F.Typed<TIPColor>("Colour")->GetValue(), 42);
  F.ControlOf(*editor).SetText("sand");
  EXPECT_TRUE(editor->CanHide());
  EXPECT_TRUE(editor->SaveToIP());
  EXPECT_EQ(F.Typed<TIPColor>("Colour")->GetValue(), 0x36AEE8);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The clamp is
// symmetric, so -1e12 ends at -2147483647, one above the smallest 32-bit value.
TEST_F(IPEditorsTest, IntegersRoundHalvesToEvenClampAndKeepVariousValues) {
  const struct {
    double Value;
    std::int32_t Stored;
  } cases[] = {{2.5, 2},
               {3.5, 4},
               {-2.5, -2},
               {-0.4, 0},
               {1e12, std::numeric_limits<std::int32_t>::max()},
               {-1e12, -std::numeric_limits<std::int32_t>::max()}};
  for (const auto& c : cases) EXPECT_EQ(TIPIntegerEditor::RoundedValue(c.Value), c.Stored) << c.Value;

  std::unique_ptr<TBaseIPEditor> count = F.EditorFor("Count");
  F.ControlOf(*count).SetText(LocalizedNumbers("7.5"));
  EXPECT_TRUE(count->SaveToIP());
  EXPECT_EQ(F.Typed<TIPInteger>("Count")->GetValue(), 8);
  F.ControlOf(*count).SetText("5000");  // beyond the limit
  // Clamping counts as a successful save: 5000 is stored as 1000 and the result is still true,
  // unlike the unreadable "abc" below.
  EXPECT_TRUE(count->SaveToIP());
  EXPECT_EQ(F.Typed<TIPInteger>("Count")->GetValue(), 1000);
  F.ControlOf(*count).SetText("abc");
  EXPECT_FALSE(count->SaveToIP());
  count->Hide();  // a text that is no number is replaced by the stored value
  EXPECT_EQ(F.ControlOf(*count).Text(), "1000");

  F.Typed<TIPInteger>("Several")->SetValue(3);
  std::unique_ptr<TBaseIPEditor> several = F.EditorFor("Several");
  bool saved = false;
  several->SetOnSave([&](const TVarRec&) { return saved = true; });
  EXPECT_TRUE(static_cast<TIPIntegerEditor&>(*several).Rule().IsVarious());
  // With various values there is nothing to store, yet the save reports true without calling the
  // handler. The grey check box in the boolean test returns false in the same situation.
  EXPECT_TRUE(several->SaveToIP());
  EXPECT_FALSE(saved);
  EXPECT_EQ(F.Typed<TIPInteger>("Several")->GetValue(), 3);
}

TEST_F(IPEditorsTest, DoublesWithUnitShowPresentationValuesAndStoreSI) {
  F.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  std::unique_ptr<TBaseIPEditor> editor = F.EditorFor("Depth");
  // The static_cast is unchecked and relies on "Depth" being served by this editor class, which
  // the first test establishes.
  auto& depth = static_cast<TIPDoubleWithUnitEditor&>(*editor);
  depth.SetSystemOfUnits(&F.Millimetres);
  // The unit system has to be set before this reload, because both the value and the limits are
  // converted on loading: 2.5 becomes 2500 and the maximum 10 becomes 10000.
  depth.ReloadFromIP();
  EXPECT_DOUBLE_EQ(depth.Rule().Value(), 2500.0);
  EXPECT_DOUBLE_EQ(depth.Rule().MaxValue(), 10000.0);
  F.ControlOf(depth).SetText("1234");
  EXPECT_TRUE(depth.SaveToIP());
  EXPECT_DOUBLE_EQ(F.Typed<TIPDoubleWithUnit>("Depth")->GetValue(), 1.234);
  // 25000 mm lies above the shown maximum of 10000 mm, so the clamped value is stored as 10.0.
  F.ControlOf(depth).SetText("25000");
  EXPECT_TRUE(depth.SaveToIP());
  EXPECT_DOUBLE_EQ(F.Typed<TIPDoubleWithUnit>("Depth")->GetValue(), 10.0);
  // Through the host the value travels as an SI number.
  TVarRec sent;
  depth.SetOnSave([&](const TVarRec& AValue) {
    sent = AValue;
    return true;
  });
  F.ControlOf(depth).SetText("500");
  EXPECT_TRUE(depth.SaveToIP());
  EXPECT_DOUBLE_EQ(sent.VExtended(), 0.5);
}

TEST_F(IPEditorsTest, BooleansCommitOnClickAndSaveNothingWhileGrey) {
  std::unique_ptr<TBaseIPEditor> flag = F.EditorFor("Flag");
  // The click both toggles the box and saves, so no SaveToIP call is needed.
  flag->PerformClick();
  EXPECT_TRUE(F.Typed<TIPBoolean>("Flag")->GetValue());
  std::unique_ptr<TBaseIPEditor> mixed = F.EditorFor("Mixed");
  EXPECT_TRUE(F.ControlOf(*mixed).Grayed());
  // A grey box stands for no single value, so the save returns false and the property keeps what
  // it had.
  EXPECT_FALSE(mixed->SaveToIP());
  EXPECT_FALSE(F.Typed<TIPBoolean>("Mixed")->GetValue());
  // From the host: "<Various>" greys the box.
  flag->SetOnLoad([](TVarRec& AValue) { AValue = TVarRec(std::string(kVariousValuesText)); });
  flag->ReloadFromIP();
  EXPECT_TRUE(F.ControlOf(*flag).Grayed());
}

TEST_F(IPEditorsTest, EnumerationsListVisibleChoicesAndChoosingCommitsAndCloses) {
  F.Typed<TIPEnumeration>("Mode")->SetIntValue(1);  // "Middle" is hidden
  std::unique_ptr<TBaseIPEditor> editor = F.EditorFor("Mode");
  auto& mode = static_cast<TIPEnumerationEditor&>(*editor);
  FakeIPEditorControl& control = F.ControlOf(mode);
  EXPECT_EQ(control.Items(), (std::vector<std::string>{"Top", "Bottom"}));
  // The stored value 1 has no entry in the list, so nothing is selected, rather than a
  // neighbouring item.
  EXPECT_EQ(control.ItemIndex(), -1);
  int cancelled = 0;
  mode.SetOnCancelEdit([&](TBaseIPEditor*) { ++cancelled; });
  control.SetItemIndex(1);
  mode.ComboChange();
  // List positions and enumeration values differ once a choice is hidden: position 1 is "Bottom",
  // whose value is 2.
  EXPECT_EQ(F.Typed<TIPEnumeration>("Mode")->IntValue(), 2);
  EXPECT_EQ(cancelled, 1);
  // While the list is open a change waits; Enter saves the highlighted item and goes on to the host.
  int passedOn = 0;
  // Only Return is counted, since == binds tighter than +=. The zero after the Down key therefore
  // says just that no Return was passed on.
  mode.SetOnEditKeyDown([&](TBaseIPEditor*, int& AKey, unsigned) { passedOn += AKey == ikReturn; });
  int space = ikSpace;
  mode.DoEditKeyDown(space, isNone);
  EXPECT_TRUE(control.DroppedDown());
  control.SetItemIndex(0);
  mode.ComboChange();
  // Position 0 is already highlighted, but the open list holds the change back, so the earlier
  // value 2 must remain.
  EXPECT_EQ(F.Typed<TIPEnumeration>("Mode")->IntValue(), 2);
  int down = ikDown;
  mode.DoEditKeyDown(down, isNone);
  EXPECT_EQ(passedOn, 0);
  int enter = ikReturn;
  mode.DoEditKeyDown(enter, isNone);
  EXPECT_EQ(F.Typed<TIPEnumeration>("Mode")->IntValue(), 0);
  EXPECT_EQ(passedOn, 1);
  EXPECT_FALSE(control.DroppedDown());
}

TEST_F(IPEditorsTest, PasswordsAreMaskedAndAnUntouchedTextKeepsTheStoredOne) {
  F.Typed<TIPPassword>("Secret")->SetValue("hunter2");
  std::unique_ptr<TBaseIPEditor> editor = F.EditorFor("Secret");
  EXPECT_TRUE(F.ControlOf(*editor).Masked());
  // While masked, the control stays empty instead of holding the stored password. An untouched
  // empty text must therefore not be saved as a new, empty password.
  EXPECT_EQ(F.ControlOf(*editor).Text(), "");
  EXPECT_TRUE(editor->SaveToIP());
  EXPECT_EQ(F.Typed<TIPPassword>("Secret")->GetValue(), "hunter2");
  F.Typed<TIPPassword>("Secret")->SetShown(true);
  editor->ReloadFromIP();
  EXPECT_FALSE(F.ControlOf(*editor).Masked());
}

TEST_F(IPEditorsTest, AnEditorDropsAPropertyItsOwnerRebuiltOrFreed) {
  std::unique_ptr<TBaseIPEditor> editor = F.EditorFor("Label");
  TQvxIntrinsicProperty* before = F.P("Label");
  F.Object->RebuildProperties();
  // The rebuild replaces the property objects, so the editor has to let go of its pointer and turn
  // read-only instead of following the old one.
  EXPECT_EQ(editor->IntrinsicProperty(), nullptr);
  EXPECT_TRUE(editor->ReadOnly());
  F.ControlOf(*editor).SetText("late");
  editor->ControlExit();  // saves nothing, touches nothing
  // Typed looks the property up again, so this reads the rebuilt one.
  EXPECT_NE(F.Typed<TIPText>("Label")->GetValue(), "late");
  (void)before;

  std::unique_ptr<TBaseIPEditor> other = F.EditorFor("Count");
  // The owner dies while its editor lives on. No property is left to read back, so the final check
  // relies on SaveToIP returning false.
  F.Object.reset();
  EXPECT_EQ(other->IntrinsicProperty(), nullptr);
  EXPECT_TRUE(other->ReadOnly());
  F.ControlOf(*other).SetText("5");
  other->ControlExit();
  EXPECT_FALSE(other->SaveToIP());
}

TEST(DefaultColors, FortySevenFixedColoursNamedAfterTheirObject) {
  QvxPtr<TDefaultColors> colours = TDefaultColors::Create(nullptr);
  EXPECT_EQ(colours->Name(), "Colours");
  ASSERT_EQ(DefaultColorTable().size(), 47u);
  auto* sand = colours->Property<TIPColor>("Sand");
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(sand->GetValue(), 0x36AEE8);
  EXPECT_TRUE(sand->ReadOnly());
  EXPECT_FALSE(sand->IsPublished());
  // Writing to a read-only colour raises nothing; the value just stays as it was.
  sand->SetValue(0);
  EXPECT_EQ(sand->GetValue(), 0x36AEE8);
  EXPECT_EQ(colours->Property<TIPColor>("WaterMelon")->GetValue(), 0x468472);
  for (const TDefaultColor& color : DefaultColorTable())
    EXPECT_EQ(colours->Property<TIPColor>(std::string(color.Name))->GetValue(), color.Value) << color.Name;
}

}  // namespace ip_editors_test
