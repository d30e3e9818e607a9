/*
 * Checks the parameter kinds that describe which values a command accepts. A pattern is a row of
 * kinds; each kind looks at a value list from a position, takes what fits into a matched list and
 * moves the position on, and the pattern matches when no value is left over. The tests go through
 * that path from yes-or-no matching to what is taken, then to the refusal of impossible kinds, to
 * reading literals and properties, and to the texts that kinds and values print. Where a kind
 * fails, the position and the matched list must show no trace of the attempt.
 */
#include "commands/QvxCommandParameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands/OAQvxBase.h"
#include "commands/OAQvxObservable.h"
#include "commands/QvxComplexCommandParameters.h"
#include "commands/QvxTokenExpressionTool.h"
#include "core/VarRecUtils.h"
#include "objects/ObjectAccessors.h"
#include "runtime/Format.h"
#include "tests/support/CommandParameterKinds.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace command_parameters_test {

using namespace test;

struct CommandParametersTest : ::testing::Test {
  CommandFixture F;
};

// ---------------------------------------------------------------------------
// One table for whether a pattern accepts a value list.

struct MatchCase {
  // Shown through SCOPED_TRACE when a case fails, as the only hint to which row it was.
  const char* Name;
  std::vector<TCommandParameterClassRef> Pattern;
  // A function rather than a finished list, because many rows point to objects of the fixture,
  // which exists only once the row is run.
  std::function<std::unique_ptr<TCommandParameterList>(CommandFixture&)> MakeValues;
  bool Matches;
};

// Turns the class reference into the pointer a pattern stores. The class objects are statics, so
// the pointers stay valid beyond the table.
const TCommandParameterClass* K(const TCommandParameterClass& AClass) { return &AClass; }

// Builds the rows, each with a pattern, a maker of values and the expected answer. Neighbouring
// rows often differ in one value, so that a failure points to one rule.
std::vector<MatchCase> MatchCases() {
  const auto number = K(TComParNumber::StaticClassType());
  const auto integer = K(TComParInteger::StaticClassType());
  const auto text = K(TComParText::StaticClassType());
  const auto boolean = K(TComParBoolean::StaticClassType());
  const auto object = K(TComParObject::StaticClassType());
  const auto simple = K(TComParSimpleValue::StaticClassType());
  const auto qvxObject = K(TComParQvxObject::StaticClassType());
  const auto texts = K(TComParOrIPTextSequence::StaticClassType());
  const auto objects = K(TTestObjects::StaticClassType());
  const auto orIPInteger = K(TComParOrIPInteger::StaticClassType());
  const auto orIPObject = K(TComParOrIPQvxObject::StaticClassType());
  const auto plateOrIP = K(TTestPlateOrIP::StaticClassType());
  const auto pair = K(TComParKeyValuePair::StaticClassType());
  const auto pairs = K(TComParKeyValuePairSequence::StaticClassType());
  const auto position = K(TTestPosition::StaticClassType());
  const auto everything = K(TComParGreedyMatchEverything::StaticClassType());
  using F = CommandFixture;
  return {
      {"integer for number", {number}, [](F&) { return Values({Int(3)}); }, true},
      {"integer for integer", {integer}, [](F&) { return Values({Int(3)}); }, true},
      {"double for number", {number}, [](F&) { return Values({Dbl(3.5)}); }, true},
      {"double for integer", {integer}, [](F&) { return Values({Dbl(3.5)}); }, false},
      {"number for integer", {integer}, [](F&) { return Values({Num(3)}); }, false},
      {"empty pattern, no values", {}, [](F&) { return Values({}); }, true},
      {"empty pattern, a value", {}, [](F&) { return Values({Txt("a")}); }, false},
      {"a pattern, no values", {text}, [](F&) { return Values({}); }, false},
      {"a value left over",
       {text},
       [](F&) {
         // The pattern is used up after "a", and a pattern must account for every value, so "b"
         // makes it fail.
         return Values({Txt("a"), Txt("b")});
       },
       false},
      {"values run out", {text, boolean}, [](F&) { return Values({Txt("a")}); }, false},
      {"text and Boolean",
       {text, boolean},
       [](F&) {
         return Values({Txt("a"), Bool(false)});
       },
       true},
      {"set for object",
       {object},
       [](F&) {
         // A set is a value of its own sort: neither the object, the simple value nor the text
         // kind accepts one, whatever it holds.
         return Values({Set({Int(1), Txt("x")})});
       },
       false},
      {"set for simple value", {simple}, [](F&) { return Values({Set({Int(1)})}); }, false},
      {"set for text", {text}, [](F&) { return Values({Set({Txt("x")})}); }, false},
      {"object for object", {object}, [](F& f) { return Values({Obj(f.Soil.get())}); }, true},
      {"model object", {qvxObject}, [](F& f) { return Values({Obj(f.Soil.get())}); }, true},
      {"empty reference as model object", {qvxObject}, [](F&) { return Values({Obj(nullptr)}); }, true},
      {"text for model object", {qvxObject}, [](F&) { return Values({Txt("Soil")}); }, false},
      {"plate of class",
       {K(TTestPlateOfClass::StaticClassType())},
       [](F& f) { return Values({Obj(f.Plate(1))}); },
       true},
      {"item for plate of class",
       {K(TTestPlateOfClass::StaticClassType())},
       [](F& f) { return Values({Obj(f.Soil.get())}); },
       false},
      {"exact item",
       {K(TTestExactItemOfClass::StaticClassType())},
       [](F& f) { return Values({Obj(f.Soil.get())}); },
       true},
      {"derived for exact item",
       {K(TTestExactItemOfClass::StaticClassType())},
       [](F& f) { return Values({Obj(f.Plate(1))}); },
       false},
      {"greedy text sequence",
       {texts, text},
       [](F&) {
         // The sequence takes all three texts and gives none back, so the text kind after it finds
         // nothing. Matching does not backtrack.
         return Values({Txt("a"), Txt("b"), Txt("c")});
       },
       false},
      {"texts, then a number",
       {texts, number},
       [](F&) {
         // Here the sequence ends by itself at the integer, which leaves the number kind its
         // value.
         return Values({Txt("a"), Txt("b"), Int(2)});
       },
       true},
      {"text set whole",
       {texts},
       [](F&) {
         // One set can stand for the whole sequence, provided each item in it fits the element
         // kind.
         return Values({Set({Txt("a"), Txt("b")})});
       },
       true},
      {"mixed set",
       {texts},
       [](F&) {
         // The integer inside spoils the set as a whole; "a" is not taken out of it alone.
         return Values({Set({Txt("a"), Int(3)})});
       },
       false},
      {"minimum 2, one text",
       {K(TTestTwoOrMoreTexts::StaticClassType())},
       [](F&) { return Values({Txt("a")}); },
       false},
      {"minimum 2, two texts",
       {K(TTestTwoOrMoreTexts::StaticClassType())},
       [](F&) {
         // Exactly at the minimum of 2, while the row before stops one short of it.
         return Values({Txt("a"), Txt("b")});
       },
       true},
      {"objects over a group", {objects}, [](F& f) { return Values({Obj(f.Group.get())}); }, true},
      {"objects over a group and more",
       {objects, number},
       [](F& f) {
         // The group counts through its members, Soil goes on with the same sequence, and the
         // integer ends it.
         return Values({Obj(f.Group.get()), Obj(f.Soil.get()), Int(1)});
       },
       true},
      {"objects as a set",
       {objects},
       [](F& f) {
         // A group inside a set is accepted just as a group standing free.
         return Values({Set({Obj(f.Soil.get()), Obj(f.Group.get())})});
       },
       true},
      {"at most two objects over a group of three",
       {K(TTestAtMostTwoObjects::StaticClassType())},
       [](F& f) { return Values({Obj(f.Group.get())}); },
       false},
      {"enumeration, loose", {position}, [](F&) { return Values({Txt("bottomleft")}); }, true},
      {"enumeration, dashed", {position}, [](F&) { return Values({Txt("BOTTOM-LEFT")}); }, true},
      {"enumeration, unknown", {position}, [](F&) { return Values({Txt("Left")}); }, false},
      {"enumeration, integer", {position}, [](F&) { return Values({Int(0)}); }, false},
      {"integer literal or property: literal", {orIPInteger}, [](F&) { return Values({Int(5)}); }, true},
      {"integer literal or property: property",
       {orIPInteger},
       [](F& f) { return Values({Obj(f.Soil->Count())}); },
       true},
      {"integer literal or property: text property",
       {orIPInteger},
       [](F& f) { return Values({Obj(f.Soil->Label())}); },
       false},
      {"integer literal or property: double", {orIPInteger}, [](F&) { return Values({Dbl(5)}); }, false},
      {"object or property: object", {orIPObject}, [](F& f) { return Values({Obj(f.Plate(2))}); }, true},
      {"object or property: empty reference", {orIPObject}, [](F&) { return Values({Obj(nullptr)}); }, false},
      {"object or property: empty reference property (literal path)",
       {orIPObject},
       [](F& f) { return Values({Obj(f.Soil->Ref())}); },
       true},
      {"plate through a property",
       {plateOrIP},
       [](F& f) {
         // The kind looks through the reference property and judges the plate behind it, not the
         // property.
         f.Soil->Ref()->SetValue(f.Plate(1));
         return Values({Obj(f.Soil->Ref())});
       },
       true},
      {"item through a property",
       {plateOrIP},
       [](F& f) {
         // Soil refers to itself here, and as an item that is no plate it is refused although it
         // is reached the same way.
         f.Soil->Ref()->SetValue(f.Soil.get());
         return Values({Obj(f.Soil->Ref())});
       },
       false},
      {"empty property for a plate", {plateOrIP}, [](F& f) { return Values({Obj(f.Soil->Ref())}); }, false},
      {"key and value",
       {pair},
       [](F&) {
         // The key has to be a text, but the value may be of another sort, here an integer.
         return Values({Txt("Label"), Int(1)});
       },
       true},
      {"key and a set as value",
       {pair},
       [](F&) {
         // A set after a key is one value, so this is still a single pair.
         return Values({Txt("Label"), Set({Int(1), Int(2)})});
       },
       true},
      {"pair as a set",
       {pair},
       [](F&) {
         // A set in the place of the key is opened and must hold the complete pair.
         return Values({Set({Txt("Label"), Int(1)})});
       },
       true},
      {"pair set too long",
       {pair},
       [](F&) {
         // Three items are one too many for a pair, and the third is not passed on to a later
         // kind.
         return Values({Set({Txt("Label"), Int(1), Int(2)})});
       },
       false},
      {"key property and value",
       {pair},
       [](F& f) {
         // A text property can serve as the key, since the key kind takes a literal or a property.
         return Values({Obj(f.Soil->Label()), Bool(true)});
       },
       true},
      {"number key",
       {pair},
       [](F&) {
         return Values({Int(1), Int(1)});
       },
       false},
      {"pairs",
       {pairs},
       [](F&) {
         // The sequence takes two values per step: a with 1, then b with "x".
         return Values({Txt("a"), Int(1), Txt("b"), Txt("x")});
       },
       true},
      {"pairs with a key left over",
       {pairs},
       [](F&) {
         // The sequence ends after a with 1. The lone b is no pair, stays in the list and makes
         // the pattern fail.
         return Values({Txt("a"), Int(1), Txt("b")});
       },
       false},
      {"everything after an integer",
       {integer, everything},
       [](F&) {
         // An empty set is a value like the others, so two values remain for the last kind, which
         // needs at least one.
         return Values({Int(1), Txt("x"), Set({})});
       },
       true},
      {"everything needs something", {integer, everything}, [](F&) { return Values({Int(1)}); }, false},
  };
}

TEST_F(CommandParametersTest, PatternsAcceptValueListsAsTheTableSays) {
  for (const MatchCase& c : MatchCases()) {
    SCOPED_TRACE(c.Name);
    // A new fixture for each row, because some rows set Soil's reference property and others rely
    // on it being empty.
    CommandFixture f;
    const auto values = c.MakeValues(f);
    // The pattern is made from a span over the row's own vector. The table lives until the loop
    // ends, so the span stays valid.
    const TQvxParameterPattern pattern{std::span<const TCommandParameterClassRef>(c.Pattern)};
    EXPECT_EQ(pattern.Matches(values.get()), c.Matches);
  }
}

// ---------------------------------------------------------------------------
// What the kinds take

TEST_F(CommandParametersTest, AnObjectSequenceTakesAGroupAsItsMembers) {
  const auto values = Values({Obj(F.Group.get()), Obj(F.Soil.get())});
  // With false, items are not owned by the list unless they are added as owned. Values from the
  // input remain with the input list, and the ownership checks below depend on that.
  TCommandParameterList matched(false);
  int position = 0;
  TTestObjects::StaticClassType().GetMatchedParameters(values.get(), position, matched);
  ASSERT_EQ(matched.Count(), 4);
  EXPECT_EQ(position, 2);  // the group counts as the one value it was
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TComParQvxObject::GetObject(matched[i]), F.Plate(i + 1));
    EXPECT_TRUE(matched.GetOwned(i)) << "values made for members belong to the matched list";
  }
  // Soil stood in the list itself, so the very same value object is handed over instead of a new
  // one.
  EXPECT_EQ(matched[3], values->GetItem(1));
  EXPECT_FALSE(matched.GetOwned(3));
}

// Where a sequence stops inside a group, the group is not taken.
TEST_F(CommandParametersTest, AGroupIsTakenWholeOrNotAtAll) {
  CommandFixture& f = F;
  // Runs one kind from position 0 and returns the names of the matched objects, joined by blanks.
  // The input list is passed in whole and lives until the names have been read, as the matched
  // list may point into it.
  const auto taken = [&](const TComParSpecialClass& AKind, std::unique_ptr<TCommandParameterList> AValues,
                         int& APosition) {
    TCommandParameterList matched(false);
    APosition = 0;
    AKind.GetMatchedParameters(AValues.get(), APosition, matched);
    std::string names;
    for (int i = 0; i < matched.Count(); ++i)
      names += (names.empty() ? "" : " ") + TComParQvxObject::GetObject(matched[i])->GetName();
    return names;
  };
  // Starts at a value no successful match can leave, so the checks prove that the helper wrote it.
  int position = -1;
  // The maximum is reached inside the group: the sequence ends before it.
  EXPECT_EQ(taken(TTestAtMostTwoObjects::StaticClassType(), Values({Obj(f.Soil.get()), Obj(f.Group.get())}), position),
            "Soil");
  // Soil is the first of at most two, and the group would bring three more. Taking part of it is
  // not possible, so the position stops in front of it.
  EXPECT_EQ(position, 1);

  // A member fails: what the group's members matched goes, and so does the group.
  f.Manager.LockRevert();
  QvxPtr<TQvxGroup> mixed = TQvxGroup::Create(&f.Manager);
  mixed->SetName("Mixed");
  mixed->Add(f.Plate(1));
  // Soil is no plate and comes after plate 1, so a member has already matched when the group fails
  // and has to be removed again.
  mixed->Add(f.Soil.get());
  f.Manager.UnlockRevert();
  EXPECT_EQ(taken(TTestPlates::StaticClassType(), Values({Obj(f.Plate(3)), Obj(mixed.get())}), position), "Plate_3");
  EXPECT_EQ(position, 1);

  // Groups inside groups expand the same way.
  f.Manager.LockRevert();
  QvxPtr<TQvxGroup> outer = TQvxGroup::Create(&f.Manager);
  outer->Add(f.Plate(2));
  outer->Add(f.Group.get());
  // The outer group now stands for plate 2, the inner group's plates 1 to 3, and Soil. Repeats are
  // kept: plate 2 appears twice in the expected names.
  outer->Add(f.Soil.get());
  f.Manager.UnlockRevert();
  EXPECT_EQ(taken(TTestObjects::StaticClassType(), Values({Obj(outer.get()), Obj(f.Soil.get())}), position),
            "Plate_2 Plate_1 Plate_2 Plate_3 Soil Soil");
  EXPECT_EQ(position, 2);
  // The inner group complete but the outer not: neither is taken.
  EXPECT_EQ(taken(TTestPlates::StaticClassType(), Values({Obj(f.Plate(1)), Obj(outer.get())}), position), "Plate_1");
  // The inner group's three plates fit, but Soil at the end of the outer group does not, so what
  // was collected on both levels is dropped.
  EXPECT_EQ(position, 1);
  // The limit inside the inner group.
  EXPECT_EQ(taken(TTestAtMostTwoObjects::StaticClassType(), Values({Obj(outer.get())}), position), "");
  // Plate 2 fits and the inner group goes over the limit. As the outer group was the first value,
  // nothing at all is taken.
  EXPECT_EQ(position, 0);

  // A group inside itself stops the sequence where it would expand again.
  f.Manager.LockRevert();
  // The cycle has to be noticed during expansion, which would otherwise never end.
  outer->Add(outer.get());
  f.Manager.UnlockRevert();
  EXPECT_EQ(taken(TTestObjects::StaticClassType(), Values({Obj(f.Soil.get()), Obj(outer.get())}), position), "Soil");
  EXPECT_EQ(position, 1);

  // An empty group is taken, standing for nothing; one named through a property expands too.
  f.Manager.LockRevert();
  QvxPtr<TQvxGroup> empty = TQvxGroup::Create(&f.Manager);
  f.Soil->Ref()->SetValue(f.Group.get());
  f.Manager.UnlockRevert();
  EXPECT_EQ(taken(TTestObjects::StaticClassType(), Values({Obj(empty.get()), Obj(f.Soil->Ref())}), position),
            "Plate_1 Plate_2 Plate_3");
  // The empty group adds no name but still moves the position by one, or the sequence would stop
  // in front of it.
  EXPECT_EQ(position, 2);
}

TEST_F(CommandParametersTest, AFailedMinimumLeavesNothingMatched) {
  // One text fits and the integer stops the sequence at a count of 1, below the minimum of 2. The
  // text already matched must then be given back.
  const auto values = Values({Txt("a"), Int(1)});
  TCommandParameterList matched(false);
  int position = 0;
  TTestTwoOrMoreTexts::StaticClassType().GetMatchedParameters(values.get(), position, matched);
  EXPECT_EQ(matched.Count(), 0);
  EXPECT_EQ(position, 0);
}

TEST_F(CommandParametersTest, SetsAndPairsHandOverTheirValues) {
  // A pair given as one set: the set's own values.
  auto values = Values({Set({Txt("k"), Int(1)}), Txt("k2"), Set({Int(1), Int(2)})});
  // The same list serves three calls below. Its count is 2 after each of them, so a call replaces
  // the earlier contents instead of adding to them.
  TCommandParameterList matched(false);
  int position = 0;
  const auto& pair = TComParKeyValuePair::StaticClassType();
  pair.GetMatchedParameters(values.get(), position, matched);
  ASSERT_EQ(matched.Count(), 2);
  EXPECT_EQ(TComParOrIPText::GetValue(matched[0]), "k");
  // The set counts as one value of the input, although it gave two to the matched list.
  EXPECT_EQ(position, 1);
  // A key and a set: the set is the value.
  pair.GetMatchedParameters(values.get(), position, matched);
  ASSERT_EQ(matched.Count(), 2);
  // The set is passed on unopened, as the same object. It is opened only where a key is expected.
  EXPECT_EQ(matched[1], values->GetItem(2));
  EXPECT_EQ(position, 3);

  // Everything from the position on.
  position = 1;
  TComParGreedyMatchEverything::StaticClassType().GetMatchedParameters(values.get(), position, matched);
  EXPECT_EQ(matched.Count(), 2);
  // This kind moves to the end of the list, index 3, whatever the sorts of the values are.
  EXPECT_EQ(position, 3);
}

TEST_F(CommandParametersTest, NoKindReadsOutsideTheValueList) {
  // With two values the valid positions are 0 and 1. The starts tried are before the list,
  // directly behind its last value, and far beyond it.
  const auto values = Values({Txt("a"), Int(1)});
  const std::vector<const TComParSpecialClass*> kinds{
      &TComParOrIPTextSequence::StaticClassType(), &TTestObjects::StaticClassType(),
      &TComParKeyValuePair::StaticClassType(),     &TComParKeyValuePairSequence::StaticClassType(),
      &TTestPosition::StaticClassType(),           &TComParGreedyMatchEverything::StaticClassType()};
  for (const TComParSpecialClass* kind : kinds)
    for (int start : {-1, 2, 7}) {
      SCOPED_TRACE(kind->ClassName() + " at " + std::to_string(start));
      TCommandParameterList matched(false);
      int position = start;
      kind->GetMatchedParameters(values.get(), position, matched);
      EXPECT_EQ(matched.Count(), 0);
      // A kind that takes nothing must leave the position where it was, even when that position is
      // out of range.
      EXPECT_EQ(position, start);
      EXPECT_FALSE(kind->Matches(values.get(), position));
      EXPECT_FALSE(kind->Matches(nullptr, position));
    }
  // These kinds are checked through Matches alone, at the position behind the last value and then
  // at -1.
  for (const TCommandParameterClass* kind :
       {K(TComParOrIPInteger::StaticClassType()), K(TComParOrIPQvxObject::StaticClassType()),
        K(TComParQvxObject::StaticClassType()), K(TComParText::StaticClassType())}) {
    int position = 2;
    EXPECT_FALSE(kind->Matches(values.get(), position)) << kind->ClassName();
    position = -1;
    EXPECT_FALSE(kind->Matches(values.get(), position)) << kind->ClassName();
  }
}

// Sets inside sets are followed as deep as the expression tree lets brackets nest, and no deeper.
TEST_F(CommandParametersTest, NestedSetsAreFollowedToTheBracketLimit) {
  // Builds a pair whose value is a pair, and so on. The innermost set is k with v, and each pass
  // wraps it once more: depth 3 gives two wraps, {k, {k, {k, v}}}.
  const auto nested = [](int ADepth) {
    TCommandParameter* value = Set({Txt("k"), Txt("v")});
    for (int i = 1; i < ADepth; ++i) value = Set({Txt("k"), value});
    return Values({value});
  };
  const TQvxParameterPattern pattern{K(TTestNestedPairs::StaticClassType())};
  EXPECT_TRUE(pattern.Matches(nested(3).get()));
  // The limit is read from the expression tool, so a change there moves this test along with it:
  // the last permitted depth matches and one more does not.
  EXPECT_TRUE(pattern.Matches(nested(TQvxTokenExpressionTool::MaxBracketNesting).get()));
  EXPECT_FALSE(pattern.Matches(nested(TQvxTokenExpressionTool::MaxBracketNesting + 1).get()));
}

// ---------------------------------------------------------------------------
// Definitions

TEST_F(CommandParametersTest, ImpossibleSequencesAreRefusedWhenThePatternIsMade) {
  // Gives the message of the exception raised while a pattern is made, or an empty text when the
  // kind is accepted, as the last check of this group relies on.
  const auto refusal = [](const TCommandParameterClass& AKind) {
    return MessageOf([&] { TQvxParameterPattern pattern{&AKind}; });
  };
  EXPECT_EQ(refusal(TTestNoMaximum::StaticClassType()), "Peculiar maximum value (0) for Text'. Minimum value is 1");
  EXPECT_EQ(refusal(TTestMaximumBelowMinimum::StaticClassType()),
            "Peculiar maximum value (2) for Text'. Minimum value is 3");
  EXPECT_EQ(refusal(TTestNoItemsPerElement::StaticClassType()), "Parameter sequences must be at least 1 item long!");
  // Two items per element are refused for a general sequence. Pairs have a kind of their own for
  // that.
  EXPECT_EQ(refusal(TTestPairsPerElement::StaticClassType()),
            "Parameter sequences of 2 items per element are not supported (TTestPairsPerElement)");
  // The faulty kind stands second here, so the check has to cover more than the first kind of the
  // pattern.
  EXPECT_THROW(TQvxParameterPattern({&TComParText::StaticClassType(), &TTestPairsPerElement::StaticClassType()}),
               ECommandError);
  EXPECT_EQ(refusal(TComParOrIPTextSequence::StaticClassType()), "");

  // Matching refuses them too (a class can reach a pattern's list without the pattern).
  const auto values = Values({Txt("a")});
  int position = 0;
  EXPECT_THROW(TTestNoMaximum::StaticClassType().Matches(values.get(), position), ECommandError);
  // The exception comes before the position is moved.
  EXPECT_EQ(position, 0);
}

TEST_F(CommandParametersTest, EnumerationsFindTheirTextsLoosely) {
  // The kind has two texts, "Top" at 0 and "Bottom left" at 1. Case, blanks, dashes and brackets
  // do not count in the comparison, but the words must be complete: "Left" alone gives -1.
  const TComParEnumerationClass& kind = TTestPosition::StaticClassType();
  EXPECT_EQ(kind.TextToEnumIndex("Top"), 0);
  EXPECT_EQ(kind.TextToEnumIndex("bottomleft"), 1);
  EXPECT_EQ(kind.TextToEnumIndex("Bottom-Left"), 1);
  EXPECT_EQ(kind.TextToEnumIndex(" (bottom left) "), 1);
  EXPECT_EQ(kind.TextToEnumIndex("Left"), -1);
  EXPECT_EQ(kind.TextToEnumIndex(""), -1);
  EXPECT_EQ(kind.EnumIndexToText(1), "Bottom left");
  // The -1 that stands for an unknown text may not be turned back into a text; it raises an error
  // instead.
  EXPECT_EQ(MessageOf([&] { (void)kind.EnumIndexToText(-1); }), "TTestPosition cannot give an enum value -1 (min 0)");
  EXPECT_EQ(MessageOf([&] { (void)kind.EnumIndexToText(2); }), "TTestPosition cannot give an enum value 2 (max 2)");
}

// ---------------------------------------------------------------------------
// Values of literals and properties

TEST_F(CommandParametersTest, LiteralsAndPropertiesGiveTheirValues) {
  F.Soil->Count()->SetValue(7);
  F.Soil->Flag()->SetValue(true);
  F.Soil->Label()->SetValue("Sand");
  // Literals and properties take turns, so each getter is tried on both forms. The list holds the
  // properties themselves, and their values are read when asked for.
  const auto values = Values({Int(5), Obj(F.Soil->Count()), Bool(false), Obj(F.Soil->Flag()), Txt("x"),
                              Obj(F.Soil->Label()), Obj(F.Soil->Depth())});
  EXPECT_EQ(TComParOrIPInteger::GetValue(values->GetItem(0)), 5);
  EXPECT_EQ(TComParOrIPInteger::GetValue(values->GetItem(1)), 7);
  EXPECT_FALSE(TComParOrIPBoolean::GetValue(values->GetItem(2)));
  EXPECT_TRUE(TComParOrIPBoolean::GetValue(values->GetItem(3)));
  EXPECT_EQ(TComParOrIPText::GetValue(values->GetItem(4)), "x");
  EXPECT_EQ(TComParOrIPText::GetValue(values->GetItem(5)), "Sand");
  // What the kind does not accept is a fault of the caller.
  EXPECT_THROW(TComParOrIPInteger::GetValue(values->GetItem(4)), ECommandError);
  // Soil's depth is a number property, and the text getter does not convert it.
  EXPECT_THROW(TComParOrIPText::GetValue(values->GetItem(6)), ECommandError);
  EXPECT_THROW(TComParOrIPBoolean::GetValue(nullptr), ECommandError);
}

TEST_F(CommandParametersTest, ObjectReferencePropertiesStandForWhatTheyReference) {
  TIPQvxObject* ref = F.Soil->Ref();
  // The list is made while the reference is empty and is not made again after it is set. The later
  // checks therefore show that the reference is followed at each call.
  const auto values = Values({Obj(ref), Obj(F.Plate(1)), Txt("Soil")});
  // The second argument matters for an empty reference: true falls back to the property as an
  // object of its own, false gives null.
  EXPECT_EQ(TComParOrIPQvxObject::GetObject(values->GetItem(0), true), ref) << "empty: the property itself";
  EXPECT_EQ(TComParOrIPQvxObject::GetObject(values->GetItem(0), false), nullptr);
  ref->SetValue(F.Plate(2));
  EXPECT_EQ(TComParOrIPQvxObject::GetObject(values->GetItem(0), true), F.Plate(2));
  EXPECT_EQ(TComParOrIPQvxObject::GetObject(values->GetItem(1), true), F.Plate(1));
  // A text is not looked up as an object name, even though an object called Soil exists.
  EXPECT_EQ(TComParOrIPQvxObject::GetObject(values->GetItem(2), true), nullptr);
  // The plain object kind never looks through a property: it still returns the property after
  // plate 2 has been set.
  EXPECT_EQ(TComParQvxObject::GetObject(values->GetItem(0)), ref);
}

// Serves plates with one command, "info".
class TTestPlateAccessor : public TBaseObjectAccessor {
  QVX_ASSOCIATION_CLASS(TTestPlateAccessor, TBaseObjectAccessor)

public:
  explicit TTestPlateAccessor(TConstructKey AKey) : TBaseObjectAccessor(AKey) {}
  // The distance to the plate class serves as the level, so this accessor is meant for plates.
  // Soil, an item but no plate, is left to the base accessor.
  int GetSupportLevel(const ClassInfo* ATargetClass) const override {
    return ATargetClass ? ATargetClass->InheritanceDistance(TCommandFixturePlate::StaticClassType()) : -1;
  }
  void Run(TObject*, TCommandParameterList*, TCommandOutput&) {}

protected:
  // The list is filled completely before it becomes FCommands. "info" has an empty pattern, so it
  // takes no parameters, and its handler is bound to this accessor, which holds the list as well.
  void InitializeCommands() override {
    auto list = std::make_unique<TEasyCommandList>(false);
    list->AddExternal(TCommandName{"info", "", ""}, {}, TCommandClassMethod(this, &TTestPlateAccessor::Run));
    FCommands = std::move(list);
  }
};

// Makes one parameter kind per command name: an object matches when its accessor offers that
// command. The name is a template argument, so each name has a type and a class object of its own.
template <const char* Name>
class TTestObjectWithCommand : public TComParObjectWithAccessorSupportingCommand {
public:
  using TClassMeta = TComParObjectWithAccessorSupportingCommandClassOf<TTestObjectWithCommand>;
  static const TClassMeta& StaticClassType() {
    // Created at the first use and then kept, so pointers to it can be stored. The name becomes
    // part of the class name, which keeps the kinds apart in messages.
    static const TClassMeta meta(std::string("TTestObjectWith_") + Name,
                                 &TComParObjectWithAccessorSupportingCommand::StaticClassType());
    return meta;
  }
  const TCommandParameterClass& ClassType() const override { return StaticClassType(); }
  // Matching asks for this list. The base kind, which is tested without a wanted name, accepts an
  // object as soon as it has an accessor.
  static TWantedCommandNames GetWantedCommandNames(const TAccessorSelf&) { return {Name}; }
};
// Arrays with a name, since a string literal cannot be a template argument.
constexpr char kInfo[] = "info";
constexpr char kMissing[] = "nosuchcommand";

TEST_F(CommandParametersTest, ObjectsWithAnAccessorHavingTheWantedCommands) {
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TTestPlateAccessor>());
  const auto values = Values({Obj(F.Plate(1)), Obj(F.Soil.get())});
  // The position is a copy, so each call starts where it says, whatever Matches does with it.
  const auto matchesAt = [&](const TCommandParameterClass& AKind, int APosition) {
    return AKind.Matches(values.get(), APosition);
  };
  EXPECT_TRUE(matchesAt(TComParObjectWithAccessorSupportingCommand::StaticClassType(), 0));
  EXPECT_TRUE(matchesAt(TComParObjectWithAccessorSupportingCommand::StaticClassType(), 1)) << "the base accessor";
  EXPECT_TRUE(matchesAt(TTestObjectWithCommand<kInfo>::StaticClassType(), 0));
  EXPECT_FALSE(matchesAt(TTestObjectWithCommand<kMissing>::StaticClassType(), 0));
  EXPECT_FALSE(matchesAt(TTestObjectWithCommand<kMissing>::StaticClassType(), 1));
  // Without any accessor for its class an object matches nothing.
  UnregisterObservableObjectAccessors();
  UnregisterBaseObjectAccessors();
  // The answer is kept and checked after the accessors are back, so the registry is incomplete for
  // this one call.
  const bool withoutAccessor = matchesAt(TComParObjectWithAccessorSupportingCommand::StaticClassType(), 1);
  RegisterBaseObjectAccessors();
  RegisterObservableObjectAccessors();
  EXPECT_FALSE(withoutAccessor);
  // The registry is shared with the other tests, and plates would keep this accessor in them.
  TObjectAccessors::UnregisterAccessor(&TTestPlateAccessor::StaticClassType());
}

// ---------------------------------------------------------------------------
// Texts

TEST_F(CommandParametersTest, ValuesPrintThemselves) {
  EXPECT_EQ(TComParBoolean(true).AsText(), "True");
  EXPECT_EQ(TComParBoolean(false).AsText(), "False");
  EXPECT_EQ(TComParDouble(2.5).AsText(), "2.5");
  EXPECT_EQ(TComParNumber(-1e20).AsText(), "-1E20");
  EXPECT_EQ(TComParInteger(-17).AsText(), "-17");
  EXPECT_EQ(TComParInteger(3).Value(), 3.0);
  EXPECT_EQ(TComParText("abc").AsText(), "\"abc\"");
  // A quote inside the text is printed as it is, without escaping. This output is for reading and
  // cannot be parsed back in every case.
  EXPECT_EQ(TComParText("a\"b").AsText(), "\"a\"b\"");
  const auto set = std::unique_ptr<TCommandParameter>(Set({Int(1), Txt("x"), Set({Bool(true), Dbl(0.5)})}));
  // The inner set prints its items in line with the outer ones, with no brackets to show where it
  // begins.
  EXPECT_EQ(set->AsText(), "1, \"x\", True, 0.5");
  EXPECT_EQ(
      TComParObject(F.Soil.get()).AsText(),
      Format("TCommandFixtureItem @ %d", {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(F.Soil.get()))}));

  EXPECT_EQ(VarRecAsBoolean(TComParBoolean(true).AsVarRec()), true);
  EXPECT_EQ(VarRecAsInteger(TComParInteger(-17).AsVarRec()), -17);
  EXPECT_EQ(VarRecAsExtended(TComParDouble(2.5).AsVarRec()), 2.5);
  EXPECT_EQ(VarRecAsString(TComParText("abc").AsVarRec()), "abc");
  EXPECT_EQ(VarRecAsObject(TComParObject(F.Soil.get()).AsVarRec()), F.Soil.get());
  // Points into the set made above, which must therefore live to the end of the test.
  const auto* setValue = static_cast<const TComParSetOfParameters_Input*>(set.get());
  // A set has no simple value to give, so it hands out its parameter list as an object.
  EXPECT_EQ(VarRecAsObject(setValue->AsVarRec()), &setValue->Parameters());

  // Same when one kind derives from the other and the texts agree.
  EXPECT_TRUE(TComParInteger(3).SameAs(std::make_unique<TComParNumber>(3).get()));
  EXPECT_FALSE(TComParInteger(3).SameAs(std::make_unique<TComParText>("3").get()));
  EXPECT_FALSE(TComParInteger(3).SameAs(std::make_unique<TComParDouble>(3).get()));

  // The set keeps its items when it lists them elsewhere.
  TCommandParameterList target(true);
  setValue->ConvertToList(target);
  ASSERT_EQ(target.Count(), 3);
  EXPECT_FALSE(target.GetOwned(0));
  // The set lists its items by pointer, without copies.
  EXPECT_EQ(target[1], setValue->GetItem(1));
}

TEST_F(CommandParametersTest, KindsNameThemselvesInPatternTexts) {
  // Each kind's type name in pattern texts, and what the user types for it (the completion and the
  // interpreter's messages show the second).
  struct Name {
    const TCommandParameterClass* Kind;
    std::string TypeName;
    std::string UserName;
  };
  // A trailing apostrophe marks kinds that also take a property, and braces give the range of a
  // sequence. User names drop these marks and show "..." for repetition. Texts of an enumeration
  // are quoted by content: double quotes normally, single ones around a"b, and triple ones when
  // both sorts occur.
  const std::vector<Name> names{
      {K(TComParBoolean::StaticClassType()), "Boolean", "True|False"},
      {K(TComParNumber::StaticClassType()), "Number", "number"},
      {K(TComParDouble::StaticClassType()), "Number", "number"},
      {K(TComParInteger::StaticClassType()), "Integer", "integer"},
      {K(TComParText::StaticClassType()), "Text", "text"},
      {K(TComParObject::StaticClassType()), "Object", "object"},
      {K(TComParSetOfParameters_Input::StaticClassType()), "Any", "value"},
      {K(TComParQvxObject::StaticClassType()), "QvxObject", "object"},
      {K(TTestPlateOfClass::StaticClassType()), "TCommandFixturePlate*", "command fixture plate"},
      {K(TTestExactItemOfClass::StaticClassType()), "TCommandFixtureItem", "command fixture item"},
      {K(TComParOrIPBoolean::StaticClassType()), "Boolean'", "True|False"},
      {K(TComParOrIPInteger::StaticClassType()), "Integer'", "integer"},
      {K(TComParOrIPText::StaticClassType()), "Text'", "text"},
      {K(TComParOrIPQvxObject::StaticClassType()), "QvxObject'", "object"},
      {K(TTestPlateOrIP::StaticClassType()), "CommandFixturePlate'", "command fixture plate"},
      {K(TComParKeyValuePair::StaticClassType()), "<PropValue: Text' Any>'", "text value"},
      {K(TComParOrIPTextSequence::StaticClassType()), "<{1,...}: Text'>'", "text ..."},
      {K(TComParKeyValuePairSequence::StaticClassType()), "<PropValue{1,...}: <PropValue: Text' Any>'>",
       "text value ..."},
      {K(TTestObjects::StaticClassType()), "<{1,...}: QvxObject'>'", "object ..."},
      {K(TTestAtMostTwoObjects::StaticClassType()), "<{1,2}: QvxObject'>'", "object ..."},
      {K(TTestTwoOrMoreTexts::StaticClassType()), "<{2,...}: Text'>'", "text ..."},
      {K(TComParGreedyMatchEverything::StaticClassType()), "<Everything>'", "anything ..."},
      {K(TTestPosition::StaticClassType()), "<Text: \"Top\"|\"Bottom left\">", "\"Top\"|\"Bottom left\""},
      {K(TTestQuotedTexts::StaticClassType()),
       "<Text: \"plain\"|'a\"b'|\"it's\"|\"\"\"both\"'\"\"\"|'''x\"\"\"y''''''>",
       "\"plain\"|'a\"b'|\"it's\"|\"\"\"both\"'\"\"\"|'''x\"\"\"y''''''"},
  };
  for (const auto& [kind, typeName, userName] : names) {
    EXPECT_EQ(kind->GetObjectTypeName(), typeName) << kind->ClassName();
    EXPECT_EQ(kind->GetUserTypeName(), userName) << kind->ClassName();
  }
  // The name is that of the sequence template with its element kind, not the short name used in
  // these tests.
  EXPECT_EQ(TTestObjects::StaticClassType().ClassName(), "TComParSequence<TComParOrIPQvxObject>");

  const TQvxParameterPattern pattern{&TComParOrIPTextSequence::StaticClassType(), &TComParNumber::StaticClassType()};
  // The names of the kinds are joined by one blank, in the order of the pattern, in both forms.
  EXPECT_EQ(pattern.AsText(), "<{1,...}: Text'>' Number");
  EXPECT_EQ(pattern.AsUserText(), "text ... number");
  EXPECT_EQ(TQvxParameterPattern().AsUserText(), "no parameters");
}

// The type names of the program's object kinds as the user reads them: no marks of the command language, no
// class prefix or suffix, the words apart.
TEST_F(CommandParametersTest, TypeNamesReadAsTheUserWritesThem) {
  // Marks, the leading T, Qvx and Observable and the ending _Virtual are dropped, but "Observable"
  // alone stays, as nothing would be left of it. A capital starts a word, a run of capitals stays
  // together up to the next word (XYPlot becomes xy plot), and a digit starts none.
  const std::vector<std::pair<std::string, std::string>> names{
      {"CenterLine'", "center line"},
      {"CenterLineCriteriaObject'", "center line criteria object"},
      {"ObservablePlot_Virtual'", "plot"},
      {"TObservablePlot_Virtual*", "plot"},
      {"QvxObjectList'", "object list"},
      {"Observable", "observable"},
      {"XYPlot", "xy plot"},
      {"Plot2D", "plot2d"},
      {"StagedFeatureListable'", "staged feature listable"},
      {"Phase_1", "phase 1"},
      {"", ""},
  };
  for (const auto& [typeName, userName] : names) EXPECT_EQ(ReadableParameterTypeName(typeName), userName) << typeName;
}

// The range of a sequence, from its minimum, maximum and items per element.
class TTestRange : public TComParSequence {
  QVX_COMMAND_PARAMETER_CLASS(TTestRange, TComParSequence)

public:
  // Static, because the sequence class asks static functions for its limits. One kind can then
  // show many ranges by changing these before each call.
  static int Minimum, Maximum, PerElement;
  static int GetMinCount(const TSequenceSelf&) { return Minimum; }
  static int GetMaxCount(const TSequenceSelf&) { return Maximum; }
  static int GetItemsPerElement(const TSequenceSelf&) { return PerElement; }
};
int TTestRange::Minimum = 1;
int TTestRange::Maximum = -1;
int TTestRange::PerElement = 1;

TEST_F(CommandParametersTest, SequenceRanges) {
  struct Range {
    int Minimum, Maximum, PerElement;
    const char* Text;
  };
  // A maximum of -1 means no limit, and equal limits shrink to one number, or to nothing for 0. A
  // minimum of -3 is shown as 0. A maximum below the minimum, as in 5 and 2, is shown as open, and
  // two items per element add "+2".
  for (const Range& r : {Range{1, -1, 1, "{1,...}"}, Range{2, 2, 1, "{2}"}, Range{0, 0, 1, "{}"},
                         Range{2, 5, 1, "{2,5}"}, Range{-3, 4, 1, "{0,4}"}, Range{0, -1, 1, "{0,...}"},
                         Range{5, 2, 1, "{5,...}"}, Range{1, -1, 2, "{1,...,+2}"}, Range{3, 3, 2, "{3,+2}"}}) {
    TTestRange::Minimum = r.Minimum;
    TTestRange::Maximum = r.Maximum;
    TTestRange::PerElement = r.PerElement;
    EXPECT_EQ(TTestRange::StaticClassType().RangeText(), r.Text) << r.Minimum << " " << r.Maximum;
  }
  // Back to the starting values, since statics keep the last row's numbers after the test ends.
  TTestRange::Minimum = 1;
  TTestRange::Maximum = -1;
  TTestRange::PerElement = 1;
}

}  // namespace command_parameters_test
}  // namespace qvx
