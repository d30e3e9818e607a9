/*
 * Checks how commands are turned into text and how lists of an object's sub-items are counted and
 * indexed when some feature classes are hidden. The first fixture hangs small feature classes on
 * the shared Soil object and compares filtered counts and positions with the real ones. The second
 * feeds values, parameter lists and targets to the text builders and compares the exact strings.
 * The last test closes the loop by tokenizing a built text and reading the same values back, so
 * the quoting and number formats expected earlier must stay readable to the tokenizer.
 */
#include "commands/QvxAccessorTools.h"
#include "commands/QvxCommandText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/QvxTokenizer.h"
#include "runtime/AsciiText.h"
#include "objects/QvxUserFeatures.h"
#include "tests/support/CommandFixtures.h"

namespace qvx {
namespace command_text_test {

using namespace test;

// The feature classes differ in nothing but their class identity and type name, which is all a
// class filter needs to tell them apart. TFeatureASub derives from TFeatureA, so that exact and
// inherited matches give different results.
class TFeatureA : public TQvxUserFeature {
  QVX_METACLASS(TFeatureA, TQvxUserFeature)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "FeatureA"; }
};
class TFeatureASub : public TFeatureA {
  QVX_METACLASS(TFeatureASub, TFeatureA)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "FeatureASub"; }
};
class TFeatureB : public TQvxUserFeature {
  QVX_METACLASS(TFeatureB, TQvxUserFeature)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "FeatureB"; }
};
class TFeatureC : public TQvxUserFeature {
  QVX_METACLASS(TFeatureC, TQvxUserFeature)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "FeatureC"; }
};

// A plain object that is no model object.
struct Stranger : TObject {
  // This name is what the refusal message for such an object ends with, so the expected text
  // further down depends on it.
  std::string ClassName() const override { return "Stranger"; }
};

// ---------------------------------------------------------------------------
// Accessor tools

struct AccessorToolsTest : ::testing::Test {
  // GoogleTest builds a new fixture object for each test, so every test adds its features to the
  // Soil of its own CommandFixture.
  CommandFixture F;
  // Soil carries features of kinds A, B, A, C (or the classes given).
  void AddFeatures(std::initializer_list<const TQvxUserFeatureClass*> AClasses) {
    // The order of the classes fixes the feature indices the tests rely on. The downcast is
    // unchecked, so each class passed must create a TQvxUserFeature. After release() nothing here
    // deletes the feature any more; the pointer is handed to Soil's feature list.
    for (const TQvxUserFeatureClass* c : AClasses)
      F.Soil->GetUserFeatureList()->Add(
          static_cast<TQvxUserFeature*>(c->Create(static_cast<TQvxObservableObject*>(F.Soil.get())).release()));
  }
  static const TQvxUserFeatureClass* A() { return &TFeatureA::StaticClassType(); }
  static const TQvxUserFeatureClass* B() { return &TFeatureB::StaticClassType(); }
  static const TQvxUserFeatureClass* C() { return &TFeatureC::StaticClassType(); }
};

TEST_F(AccessorToolsTest, NamesThroughTheAccessorOrByTheObjectsName) {
  EXPECT_EQ(TAccessorTools::GetCommandsCompatibleObjectName(F.Soil.get()), "Soil");
  EXPECT_EQ(TAccessorTools::GetCommandsCompatibleObjectCaption(F.Soil.get(), 0), "Soil");
}

TEST_F(AccessorToolsTest, FilteredSubgroupCountAndIndexSkipHiddenFeatures) {
  AddFeatures({A(), B(), A(), C()});
  const std::vector<const ClassInfo*> filterA{A()};
  // The real items are 0:A, 1:B, 2:A, 3:C. Hiding A removes items 0 and 2, so 4 - 2 = 2 remain.
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupCount(4, F.Soil.get(), filterA, false), 2);
  // The call maps a visible position back to the real one: visible 0 steps over the A at 0 and
  // lands on 1, while visible 1 also steps over the A at 2 and lands on 3. Visible 2 lies past all
  // features and becomes 2 + 2 = 4.
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupIndex(0, F.Soil.get(), filterA, false), 1) << "the B";
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupIndex(1, F.Soil.get(), filterA, false), 3) << "the C";
  // Items after the features (sub-objects) move by the hidden features too.
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupIndex(2, F.Soil.get(), filterA, false), 4);
  // -1 (no item) stays where it is.
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupIndex(-1, F.Soil.get(), filterA, false), -1);

  // An empty filter hides nothing, so count and index come back as they went in.
  const std::vector<const ClassInfo*> none;
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupCount(4, F.Soil.get(), none, false), 4);
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupIndex(1, F.Soil.get(), none, false), 1);
}

TEST_F(AccessorToolsTest, SubclassesAreFilteredOnlyWhenAllowed) {
  AddFeatures({&TFeatureASub::StaticClassType(), B()});
  const std::vector<const ClassInfo*> filterA{A()};
  // With the flag false a class must match exactly, so the TFeatureASub item still counts although
  // TFeatureA is filtered. With true it is hidden as well, leaving 2 - 1 = 1 item, and visible 0
  // becomes the B at real index 1.
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupCount(2, F.Soil.get(), filterA, false), 2);
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupCount(2, F.Soil.get(), filterA, true), 1);
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupIndex(0, F.Soil.get(), filterA, true), 1);
  // An object that carries no features is left unchanged.
  EXPECT_EQ(TAccessorTools::GetFilteredSubgroupCount(3, F.List.get(), filterA, true), 3);
}

// ---------------------------------------------------------------------------
// Command text

struct CommandTextTest : ::testing::Test {
  CommandFixture F;
};

TEST_F(CommandTextTest, ArgumentsAreWrittenByKind) {
  const TCommandTextBuilder& b = InterpreterCommandText();
  struct Case {
    TVarRec Value;
    std::string Text;
  };
  // Text takes double quotes by default, single quotes if it contains a double one, and triple
  // single quotes if it contains both kinds. A whole double loses its fraction, so 3.0 reads like
  // the integer 3, while 1e20 is written with 17 significant digits, enough to restore any double
  // exactly.
  const std::vector<Case> cases = {
      {TVarRec(7), "7"},
      {TVarRec(-3), "-3"},
      {TVarRec(std::int64_t{5000000000}), "5000000000"},
      {TVarRec(true), "True"},
      {TVarRec(false), "False"},
      {TVarRec('x'), "\"x\""},
      {TVarRec(2.5), "2.5"},
      {TVarRec(3.0), "3"},
      {TVarRec(-1.0), "-1"},
      {TVarRec(1e20), "1.0000000000000000E+020"},
      {TVarRec("it's"), "\"it's\""},
      {TVarRec("say \"hi\""), "'say \"hi\"'"},
      {TVarRec("both ' and \""), "'''both ' and \"'''"},  // ends in a double quote: not """
      {TVarRec::FromText(TVarRecKind::vkAnsiString, "a"), "\"a\""},
  };
  for (const Case& c : cases) EXPECT_EQ(b.VarRecToCommandText(c.Value), c.Text) << c.Text;
}

TEST_F(CommandTextTest, ArgumentsOfKindsCommandsCannotHoldAreRefused) {
  const TCommandTextBuilder& b = InterpreterCommandText();
  int pointee = 0;
  const std::vector<TVarRec> refused = {TVarRec(&pointee), TVarRec(&TQvxObject::StaticClassType()), TVarRec(u'x'),
                                        TVarRec(Currency::FromScaled(1)), TVarRec::FromInterface(&pointee)};
  for (const TVarRec& value : refused) {
    // ADD_FAILURE is reached only if the call returns normally. It does not end the test, so the
    // remaining kinds are still tried.
    try {
      b.VarRecToCommandText(value);
      ADD_FAILURE() << "kind " << static_cast<int>(value.VType()) << " was written";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "MakeCommandText: unknown VType encountered (" +
                                 std::to_string(static_cast<int>(value.VType())) + ")!");
    }
  }
  Stranger stranger;
  // Objects as a kind are accepted, since Soil is written by its name elsewhere; here it is the
  // class of the object that leads to the exception.
  EXPECT_THROW(b.VarRecToCommandText(TVarRec(&stranger)), Exception);
  try {
    BaseCommandText().ObjectToCommandText(&stranger);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot handle objects of class Stranger");
  }
}

TEST_F(CommandTextTest, MakeCommandTextPrefixesOnceAndSeparatesByBlanks) {
  const TConstArray args{TVarRec(F.Soil.get()), 2.5, true, "it's"};
  // The underscore is added to "cmd" but not doubled on "_cmd", and an empty argument list leaves
  // no trailing blank.
  EXPECT_EQ(InterpreterCommandText().MakeCommandText("cmd", args), "_cmd Soil 2.5 True \"it's\"");
  EXPECT_EQ(InterpreterCommandText().MakeCommandText("_cmd", {}), "_cmd");
}

TEST_F(CommandTextTest, ParameterListsAreWrittenInRoundBrackets) {
  TCommandParameterList empty(true);
  EXPECT_EQ(InterpreterCommandText().ObjectToCommandText(&empty), "()");
  auto values = Values({Int(3), Txt("a"), Obj(F.Plate(1))});
  // Written as an object, the list keeps its brackets and forms one argument. Passed to
  // MakeCommandTextForTarget, the same list is spread into separate arguments after the target's
  // name.
  EXPECT_EQ(InterpreterCommandText().ObjectToCommandText(values.get()), "(3 \"a\" Plate_1)");
  EXPECT_EQ(MakeCommandTextForTarget("cmd", F.Soil.get(), *values), "_cmd Soil 3 \"a\" Plate_1");
}

TEST_F(CommandTextTest, TheTargetIsLeftOutOnlyWhenItIsTheOneDefaultObjectWithTheCommand) {
  TObject* onlySoil[] = {F.Soil.get()};
  TObject* soilAndList[] = {F.Soil.get(), F.List.get()};
  // Soil can be dropped here because it is the sole default object. With the list as a second
  // default that also offers "info", the name has to stay to make clear which one is meant.
  EXPECT_EQ(MakeCommandTextForTarget("info", F.Soil.get(), TConstArray{1}, onlySoil), "_info 1");
  EXPECT_EQ(MakeCommandTextForTarget("info", F.Soil.get(), TConstArray{1}, soilAndList), "_info Soil 1");
  // "set" is offered by the object only, not by the list.
  EXPECT_EQ(MakeCommandTextForTarget("_set", F.Soil.get(), TConstArray{}, soilAndList), "_set");
  // A target that is not among the default objects keeps its name, as the command would otherwise
  // go to Soil. A null target has no name to write, so the arguments follow the command directly.
  EXPECT_EQ(MakeCommandTextForTarget("info", F.Plate(1), TConstArray{}, onlySoil), "_info Plate_1");
  EXPECT_EQ(MakeCommandTextForTarget("info", nullptr, TConstArray{2}, onlySoil), "_info 2");
}

TEST_F(CommandTextTest, ABuiltTextTokenizesBackIntoTheSameValues) {
  // Every value here keeps its kind in the text. A double such as 3.0 would not, because it is
  // written as "3".
  const TConstArray args{TVarRec(F.Soil.get()), 2.5, true, "it's", 1e20, "it's \"x\"", -4};
  const std::string text = InterpreterCommandText().MakeCommandText("cmd", args);
  TQvxTokenizer tokenizer(text);
  ASSERT_FALSE(tokenizer.HasError()) << tokenizer.ErrorMessage() << " in " << text;
  // One command name plus seven arguments make eight tokens, so the quoted text with blanks and
  // the negative number must each stay a single token. ASSERT stops the test here, since the lines
  // below index tokens up to 7.
  ASSERT_EQ(tokenizer.TokenCount(), 8) << text;
  // The cast is unchecked, so this may be used only on tokens whose data holds text.
  auto identifier = [&](int i) {
    return static_cast<const TTokenDataWideString_Virtual*>(tokenizer.GetToken(i).Data())->GetValueText();
  };
  EXPECT_EQ(identifier(0), "_cmd");
  EXPECT_EQ(identifier(1), "Soil");
  // The kind is asserted before the downcast, because reading the value through the wrong data
  // class would be undefined behaviour.
  ASSERT_EQ(tokenizer.GetToken(2).Data()->Kind(), tdkDouble);
  EXPECT_EQ(static_cast<const TTokenDataDouble*>(tokenizer.GetToken(2).Data())->Value(), 2.5);
  // A boolean comes back as an operand token holding the word, not as a value of its own kind.
  EXPECT_EQ(tokenizer.GetToken(3).Data()->Kind(), tdkOperand);
  EXPECT_TRUE(SameTextAscii(identifier(3), "True")) << "the reserved word";
  ASSERT_EQ(tokenizer.GetToken(4).Data()->Kind(), tdkText);
  EXPECT_EQ(identifier(4), "it's");
  ASSERT_EQ(tokenizer.GetToken(5).Data()->Kind(), tdkDouble);
  EXPECT_EQ(static_cast<const TTokenDataDouble*>(tokenizer.GetToken(5).Data())->Value(), 1e20) << "exact";
  EXPECT_EQ(identifier(6), "it's \"x\"") << "both quotes, ending in one";
  ASSERT_EQ(tokenizer.GetToken(7).Data()->Kind(), tdkInteger);
  EXPECT_EQ(static_cast<const TTokenDataInteger*>(tokenizer.GetToken(7).Data())->Value(), -4);
}

}  // namespace command_text_test
}  // namespace qvx
