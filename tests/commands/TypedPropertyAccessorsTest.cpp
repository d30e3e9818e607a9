// The typed property accessors through the interpreter: what echo shows of
// each kind, that "set" takes the value back in that form, what "multiply"
// scales and what it refuses, the compact texts, and bad values.
#include "commands/OAIPTypedAccessors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "runtime/FormatSettings.h"
#include "tests/support/PropertyShowcase.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx {
namespace typed_property_accessors_test {

using namespace test;

// The showcase base supplies the objects Show and Other, their manager, and Line, which runs one
// command and reports Ok and Text; P finds a property of Show by name. Values set through P are
// read back through commands and the other way round, so that text and stored value check each
// other.
struct TypedPropertyAccessorsTest : ::testing::Test, PropertyShowcase {
  // The value part of "echo Show.<name>".
  std::string Echo(const std::string& AName) {
    const TRun run = Line("echo Show." + AName);
    const std::string head = "Show." + AName + ": ";
    EXPECT_TRUE(run.Ok) << run.Text;
    EXPECT_EQ(run.Text.substr(0, head.size()), head);
    // A failed EXPECT does not leave the function, so the text may be shorter than the head; the
    // min keeps substr from throwing std::out_of_range then and gives an empty value.
    return run.Text.substr(std::min(head.size(), run.Text.size()));
  }
};

TEST_F(TypedPropertyAccessorsTest, EchoShowsTheValueOfEveryKind) {
  P<TIPBoolean>("Flag")->SetValue(true);
  P<TIPInteger>("Count")->SetValue(-12);
  P<TIPColor>("Colour")->SetRGB(255, 0, 0);
  P<TIPDouble>("Ratio")->SetValue(0.125);
  P<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  P<TIPText>("Label")->SetValue("top");
  P<TIPText>("Notes")->SetValue("first\r\nsecond");
  // Nine letters, yet echo shows eight asterisks, so the mask does not tell the length. An empty
  // secret is shown as an empty text instead, as the end of this test checks.
  P<TIPText>("Secret")->SetValue("swordfish");
  P<TIPEnumeration>("Mode")->SetIntValue(1);
  P<TIPQvxObject>("Ref")->SetValue(Other.get());
  // Three values are filled up to four with a 0, whereas an even pair stays as it is, as a later
  // test shows.
  P<TIPTable>("Values")->SetValues({1, 2, 3});
  TIPAdvancedTableHelper::SetTableValues(P<TIPAdvancedTable>("Curve"), std::vector<double>{0.5, 20, 1.5, 40});
  TMemoryStream bytes;
  bytes.WriteBuffer("0123456789", 10);
  P<TIPBlob>("Blob")->SetValue(&bytes);

  // Ratio is shown with six significant digits and Depth with four, in localized form. The tables
  // are compared without LocalizedNumbers because their numbers stay invariant.
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"Flag", "True"},
      {"Count", "-12"},
      {"Colour", "255"},
      {"Ratio", test::LocalizedNumbers("0.125000")},
      {"Depth", test::LocalizedNumbers("2.500 m")},
      {"Label", "\"top\""},
      {"Notes", "\"first\r\nsecond\""},
      {"Secret", "********"},
      {"Mode", "\"Bottom left\""},
      {"Ref", "Other"},
      {"Values", "[1, 2, 3, 0]"},
      {"Curve", "[0.5, 20, 1.5, 40]"},
      {"Blob", "<10 bytes>"},
      {"Units", "m, N, s"},
      {"Name", "\"Show\""},
      {"UserFeatures", "()"},
  };
  for (const auto& c : cases) EXPECT_EQ(Echo(c.Name), c.Text) << c.Name;

  // Inside the owner's text the properties go by their short names.
  const TRun owner = Line("echo Show");
  // Searched for with its line breaks and indent, which also shows that the "Show." prefix is
  // gone; the owner's text has other properties around it.
  EXPECT_NE(owner.Text.find("\r\n  Depth: " + test::LocalizedNumbers("2.500 m") + "\r\n"), std::string::npos)
      << owner.Text;
  EXPECT_NE(owner.Text.find("\r\n  Ref: Other\r\n"), std::string::npos) << owner.Text;

  // Nothing assigned.
  P<TIPQvxObject>("Ref")->SetValue(nullptr);
  P<TIPText>("Secret")->SetValue("");
  EXPECT_EQ(Echo("Ref"), "<not assigned>");
  EXPECT_EQ(Echo("Secret"), "\"\"");
}

TEST_F(TypedPropertyAccessorsTest, SetTakesTheValueInTheFormEchoShows) {
  // The rows run in order on the same object, so a later row starts from what an earlier one left.
  // Mode takes its text without regard to case, or its index. Other.Ref names a property whose
  // value is taken over; it is unassigned, so Ref goes from Other back to nothing. Lists are
  // quoted, which makes them one value despite their blanks and commas.
  const struct {
    const char* Name;
    std::string Value;  // as typed
    std::string Shown;  // as echoed afterwards
  } cases[] = {
      {"Flag", "true", "True"},
      {"Count", "7", "7"},
      {"Colour", "65280", "65280"},
      {"Ratio", "1.5", test::LocalizedNumbers("1.50000")},
      {"Depth", "0.75", test::LocalizedNumbers("0.7500 m")},
      {"Label", "\"a b\"", "\"a b\""},
      {"Mode", "\"bottom left\"", "\"Bottom left\""},
      {"Mode", "0", "\"Top\""},
      {"Ref", "Other", "Other"},
      {"Ref", "Other.Ref", "<not assigned>"},
      {"Values", "\"[4, 5.5, 6]\"", "[4, 5.5, 6, 0]"},
      {"Values", "\"[]\"", "[]"},
      {"Curve", "\"[1, 2, 3, 4]\"", "[1, 2, 3, 4]"},
      {"Name", "\"Shown\"", "\"Shown\""},
  };
  for (const auto& c : cases) {
    const std::string owner = Show->GetName();
    const TRun set = Line("set " + owner + "." + c.Name + " " + c.Value);
    EXPECT_TRUE(set.Ok) << c.Name << " " << c.Value << ": " << set.Text;
    // Echo asks for the object as Show, a name that no longer fits after this row, so the new name
    // is read from the object itself. The row has to stay last, and the commands below say Shown.
    if (std::string(c.Name) == "Name") {
      EXPECT_EQ(Show->GetName(), "Shown");
      continue;
    }
    EXPECT_EQ(Echo(c.Name), c.Shown) << c.Name << " " << c.Value;
  }
  // Each "set" is one undo step; undo gives the value back.
  const int undoBefore = Manager.UndoCount();
  EXPECT_TRUE(Line("set Shown.Count 9").Ok);
  EXPECT_EQ(Manager.UndoCount(), undoBefore + 1);
  Manager.Undo();
  EXPECT_EQ(P<TIPInteger>("Count")->GetValue(), 7);

  // A value of another property of the kind.
  P<TIPText>("Label")->SetValue("copied");
  // The path of a property stands where a value would, here one of another object. The blob below
  // goes the same way.
  EXPECT_TRUE(Line("set Other.Label Shown.Label").Ok);
  EXPECT_EQ(Other->Property<TIPText>("Label")->GetValue(), "copied");
  TMemoryStream bytes;
  bytes.WriteBuffer("abc", 3);
  P<TIPBlob>("Blob")->SetValue(&bytes);
  EXPECT_TRUE(Line("set Other.Blob Shown.Blob").Ok);
  EXPECT_EQ(Other->Property<TIPBlob>("Blob")->GetValue()->Size(), 3);

  // "setproperties" checks every pair against the kinds' "set" first.
  const TRun pairs = Line("setproperties Shown \"Depth\" 3 \"Mode\" \"Top\" \"Flag\" false \"Label\" \"x\"");
  EXPECT_TRUE(pairs.Ok) << pairs.Text;
  EXPECT_DOUBLE_EQ(P<TIPDoubleWithUnit>("Depth")->GetValue(), 3.0);
  EXPECT_EQ(P<TIPEnumeration>("Mode")->GetIntValue(), 0);
  EXPECT_FALSE(P<TIPBoolean>("Flag")->GetValue());
  EXPECT_EQ(P<TIPText>("Label")->GetValue(), "x");
}

TEST_F(TypedPropertyAccessorsTest, BadValuesFailWithAMessageAndLeaveTheValue) {
  P<TIPEnumeration>("Mode")->SetIntValue(1);
  P<TIPTable>("Values")->SetValues({1, 2});
  TIPAdvancedTableHelper::SetTableValues(P<TIPAdvancedTable>("Curve"), std::vector<double>{0.5, 20});
  // Fixed is opened just long enough to take the 4. The refused set to 5 then has to leave a value
  // that is not simply zero.
  P<TIPInteger>("Fixed")->SetReadOnly(false);
  P<TIPInteger>("Fixed")->SetValue(4);
  P<TIPInteger>("Fixed")->SetReadOnly(true);
  // The rows cover an unknown enumeration text and index, a list without brackets or with a word
  // in it, an incomplete row, a read-only property, a name in use and a property of the wrong
  // type.
  const struct {
    std::string Line;
    std::string Message;  // a part of it
  } cases[] = {
      {"set Show.Mode \"Sideways\"", "Invalid value: \"Sideways\". Allowed values are: \"top\", \"bottomleft\""},
      {"set Show.Mode 5", "Invalid value 5 for Mode"},
      {"set Show.Values \"1, 2\"", "Expected the values of Values as [number, number, ...]"},
      {"set Show.Values \"[1, x]\"", "Expected the values of Values as [number, number, ...]"},
      {"set Show.Curve \"[1, 2, 3]\"", "Expected the values of Curve in rows of 2"},
      // Every cell is read before any changes: the first row would fit.
      {"set Show.Curve \"[1, 2, 3, x]\"", "Invalid value \"x\" for column Factor of Curve"},
      {"set Show.Fixed 5", "Cannot set a read-only property: Show.Fixed"},
      {"set Show.Name \"Other\"", "already"},
      {"set Show.Ref Show.Label", "Expected property of type Showcase, but got type TIPText"},
  };
  for (const auto& c : cases) {
    const TRun run = Line(c.Line);
    EXPECT_FALSE(run.Ok) << c.Line;
    EXPECT_NE(run.Text.find(c.Message), std::string::npos) << c.Line << ": " << run.Text;
  }
  EXPECT_EQ(P<TIPEnumeration>("Mode")->GetIntValue(), 1);
  EXPECT_EQ(P<TIPTable>("Values")->ValuesText(), "[1, 2]");
  EXPECT_EQ(Echo("Curve"), "[0.5, 20]");
  EXPECT_EQ(P<TIPInteger>("Fixed")->GetValue(), 4);
  EXPECT_EQ(Show->GetName(), "Show");
  EXPECT_EQ(P<TIPQvxObject>("Ref")->GetValue(), nullptr);

  // One bad pair sets nothing.
  EXPECT_FALSE(Line("setproperties Show \"Count\" 3 \"Mode\" \"Sideways\"").Ok);
  // 3 would do for Count by itself, but the pair after it is bad, and the pairs are checked before
  // the first change, so Count keeps its initial 0.
  EXPECT_EQ(P<TIPInteger>("Count")->GetValue(), 0);
  // Systems of units are their owners' to set.
  EXPECT_FALSE(Line("setproperties Show \"Units\" 1").Ok);
}

TEST_F(TypedPropertyAccessorsTest, MultiplyScalesNumbersAndRefusesTheRest) {
  P<TIPInteger>("Count")->SetValue(5);
  P<TIPDouble>("Ratio")->SetValue(0.5);
  P<TIPDoubleWithUnit>("Depth")->SetValue(2.0);
  P<TIPColor>("Colour")->SetValue(100);
  // 5 * 2.5 = 12.5 is a tie, which tells rounding away from zero (13) from rounding to even (12).
  EXPECT_TRUE(Line("multiply Show.Count 2.5").Ok);
  EXPECT_EQ(P<TIPInteger>("Count")->GetValue(), 13);  // 12.5 away from zero
  EXPECT_TRUE(Line("multiply Show.Ratio -3").Ok);
  EXPECT_DOUBLE_EQ(P<TIPDouble>("Ratio")->GetValue(), -1.5);
  EXPECT_TRUE(Line("multiply Show.Depth 1.5").Ok);
  EXPECT_DOUBLE_EQ(P<TIPDoubleWithUnit>("Depth")->GetValue(), 3.0);

  // Colour is refused although its value is a number, and Fixed, an integer, is refused while it
  // is read-only.
  for (const char* name : {"Flag", "Colour", "Label", "Mode", "Ref", "Values", "Curve", "Blob", "Fixed"}) {
    const TRun run = Line(std::string("multiply Show.") + name + " 2");
    EXPECT_FALSE(run.Ok) << name;
    EXPECT_NE(run.Text.find("Cannot multiply this property."), std::string::npos) << name << ": " << run.Text;
  }
  // Doubled, this is 4000000000, beyond the 2147483647 of a 32-bit integer: the command has to
  // fail and keep the old value instead of wrapping around.
  P<TIPInteger>("Count")->SetValue(2000000000);
  EXPECT_FALSE(Line("multiply Show.Count 2").Ok);
  EXPECT_EQ(P<TIPInteger>("Count")->GetValue(), 2000000000);

  // The whole object: its numbers only.
  P<TIPInteger>("Count")->SetValue(3);
  // Kinds that refuse a single multiply are passed over here without failing the command. Depth
  // goes from the 3.0 left above to 6.0, while Colour keeps its 100.
  EXPECT_TRUE(Line("multiply Show 2").Ok);
  EXPECT_EQ(P<TIPInteger>("Count")->GetValue(), 6);
  EXPECT_DOUBLE_EQ(P<TIPDoubleWithUnit>("Depth")->GetValue(), 6.0);
  EXPECT_EQ(P<TIPColor>("Colour")->GetValue(), 100);
}

TEST_F(TypedPropertyAccessorsTest, NumbersWithUnitsFollowTheSystemOfUnitsThatApplies) {
  TSystemOfUnits project;
  project.Length->SetPresentationUnit("mm");
  // The lambda holds project by reference and gives the same system for whatever object is asked
  // about. Locals are destroyed in reverse order, so project, declared first, outlives the
  // registration.
  TSystemOfUnitsQueryFunctionRegistration registration([&project](TObject*) { return &project; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Lowest);
  P<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  EXPECT_EQ(Echo("Depth"), "2500 mm");
  // A typed number is in the presentation unit too: 1200 mm is stored as 1.2 m.
  EXPECT_TRUE(Line("set Show.Depth 1200").Ok);
  EXPECT_DOUBLE_EQ(P<TIPDoubleWithUnit>("Depth")->GetValue(), 1.2);
  TIPAdvancedTableHelper::SetTableValues(P<TIPAdvancedTable>("Curve"), std::vector<double>{0.5, 2});
  // The first column is a length and follows the unit, 0.5 m showing as 500, while the 2 beside it
  // is not scaled. Setting 250 stores 0.25 in turn.
  EXPECT_EQ(Echo("Curve"), "[500, 2]");
  EXPECT_TRUE(Line("set Show.Curve \"[250, 3]\"").Ok);
  EXPECT_DOUBLE_EQ(static_cast<TIPAdvancedTableDoubles*>(P<TIPAdvancedTable>("Curve"))->GetValue(0, 0), 0.25);
}

TEST_F(TypedPropertyAccessorsTest, CompactTextsAreOneLineInTheSettingsAsked) {
  P<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  P<TIPText>("Notes")->SetValue("first\r\nsecond\tthird");
  TFormatSettings comma;
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  // Goes to the accessor without a command, because the settings are an argument here. A missing
  // accessor gives a text that fails the comparison rather than a null dereference.
  const auto compact = [&](const std::string& AName, const TFormatSettings& ASettings) {
    TQvxIntrinsicProperty* property = Show->GetIntrinsicPropertyByName(AName);
    auto* accessor = dynamic_cast<TOAQvxIntrinsicProperty*>(TObjectAccessors::GetAccessorFor(property));
    return accessor ? accessor->ValueToCompactText(property, ASettings) : std::string("<no accessor>");
  };
  EXPECT_EQ(compact("Depth", comma), "2,500 m");
  // The CR LF pair becomes one blank and so does the tab, which keeps the text on one line.
  EXPECT_EQ(compact("Notes", comma), "\"first second third\"");
  // Tables keep invariant numbers, so that their commas stay separators.
  P<TIPTable>("Values")->SetValues({1.5, 2});
  EXPECT_EQ(compact("Values", comma), "[1.5, 2]");

  // The pairs that "tabulate" reads.
  TSimpleSortedDictionaryStrings pairs;
  auto* accessor = dynamic_cast<TOAQvxIntrinsicProperty*>(TObjectAccessors::GetAccessorFor(P<TIPText>("Label")));
  P<TIPText>("Label")->SetValue("top");
  accessor->ValueToTextPairs(P<TIPText>("Label"), pairs);
  // A simple property gives a single pair, with the quoted text that echo shows; the ASSERT stops
  // the test before an item is read from an empty list.
  ASSERT_EQ(pairs.Count(), 1);
  EXPECT_EQ(pairs.GetItem(""), "\"top\"");
}

}  // namespace typed_property_accessors_test
}  // namespace qvx
