#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/EnumerationTestClasses.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/support/TestChecks.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace enumeration_property_test {

using enumeration_test::TTestEnumObservable;
using enumeration_test::TTestKind;
using enumeration_test::TTestStateA;
using enumeration_test::TTestStateB;
using observable_test::NotificationCounter;

struct EnumerationPropertyTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  NotificationCounter counter;
  QvxPtr<TTestEnumObservable> o;

  void SetUp() override {
    o = test::CreateOutsideUndo<TTestEnumObservable>(manager, "Soil");
    o->AttachObserver(&counter.Observer);
  }
  void TearDown() override {
    o->DetachObserver(&counter.Observer);
    o.reset();
  }
  // Runs AAction inside one undo snapshot, as the program's commands do.
  template <class F>
  void InSnapshot(F&& AAction) {
    manager.UndoBeginSnapshot("Test");
    try {
      AAction();
    } catch (...) {
      manager.UndoEndSnapshot();
      throw;
    }
    manager.UndoEndSnapshot();
  }
};

// ---------------------------------------------------------------------------
// Declarations

TEST(EnumerationDeclarationTest, BuildsCompactStringsAndRefusesBadStringLists) {
  const TQvxIntrinsicPropertyClass* cls = &TIPEnumeration::StaticClassType();
  TIPEnumerationDeclaration d("Model", cls, {}, {"Linear elastic", "Mohr-Coulomb", " {Soft} (Soil) ", "1a"}, "");
  EXPECT_EQ(d.EnumerationCompactStrings(),
            (std::vector<std::string>{"linearelastic", "mohrcoulomb", "softsoil", "1a"}));
  EXPECT_EQ(d.EnumerationCaptionStrings(), d.EnumerationStrings());  // no captions: the strings
  EXPECT_EQ(d.ClassType().GetObjectTypeName(), "DeclarationEnumeration");
  EXPECT_EQ(TIPClassEnumDeclaration::StaticClassType().GetObjectTypeName(), "DeclarationClassEnumeration");

  struct Case {
    std::vector<std::string> strings;
    std::vector<std::string> captions;
    std::string message;
  };
  const Case cases[] = {
      {{},
       {},
       "Declaration of enumeration \"Model\" is not initialized correctly (doesn't specify its enumerated strings)"},
      {{"a", "12"},
       {},
       "Enumeration Model is not allowed to have string values that look as integer, but found value \"12\" at "
       "position 1"},
      {{"-1"},
       {},
       "Enumeration Model is not allowed to have string values that look as integer, but found value \"-1\" at "
       "position 0"},
      {{"a", "$1F"},
       {},
       "Enumeration Model is not allowed to have string values that look as integer, but found value \"$1F\" at "
       "position 1"},
      {{"a", "b"},
       {"A"},
       "The number of provided enumeration captions does not match the number of enumeration strings."},
      {{"Mohr-Coulomb", "x", "mohr coulomb"}, {}, "Enumeration Model contains the string mohr coulomb more than once"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::MessageRaisedBy<Exception>(
                  [&] { TIPEnumerationDeclaration("Model", cls, nullptr, {}, c.strings, {}, c.captions, ""); }),
              c.message);
  }
}

TEST(EnumerationDeclarationTest, AssignCopiesListsAndTestsButIsIdenticalOnlyToItself) {
  const TQvxIntrinsicPropertyClass* cls = &TIPEnumeration::StaticClassType();
  TIPEnumerationDeclaration source("A", cls, {}, {"One", "Two"}, {"Two", "One"}, "");
  source.AddLegacyStringMapping("Uno", "One");
  source.SetIsValidChangeByUser([](TIPEnumeration*, const std::string&) { return false; });
  EXPECT_THROW(source.AddLegacyStringMapping(" uno ", "Two"), EListError);  // same compact form

  TIPEnumerationDeclaration target("B", cls, nullptr, {}, {"X", "Y"}, {}, {"x caption", "y caption"}, "");
  target.AddLegacyStringMapping("Old", "X");
  target.Assign(&source);
  EXPECT_EQ(target.EnumerationStrings(), source.EnumerationStrings());
  EXPECT_EQ(target.EnumerationCompactStrings(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(target.EnumerationCaptionStrings(), source.EnumerationStrings());  // source had no captions
  EXPECT_EQ(target.VisualOrderStrings(), source.VisualOrderStrings());
  EXPECT_TRUE(static_cast<bool>(target.IsValidChangeByUser()));
  EXPECT_EQ(target.LegacyStringMappingsCount(), 1);
  EXPECT_EQ(target.CorrectLegacyStringIfMapped("UNO"), "One");
  EXPECT_EQ(target.CorrectLegacyStringIfMapped("Old"), "Old");  // the target's own pair is gone

  EXPECT_TRUE(source.IsIdentical(&source));
  EXPECT_FALSE(target.IsIdentical(&source));
  const auto duplicate = source.CreateDuplicate();
  EXPECT_FALSE(duplicate->IsIdentical(&source));
}

// ---------------------------------------------------------------------------
// Text to index

TEST_F(EnumerationPropertyTest, TextsFindTheirChoiceByNumberCompactFormOrLegacyName) {
  TIPEnumeration* model = o->Model();
  EXPECT_EQ(model->ClassType().GetObjectTypeName(), "Enumeration");
  EXPECT_EQ(model->EnumerationCount(), 3);
  const std::pair<std::string, std::int32_t> cases[] = {
      {"MOHR COULOMB", 1},
      {"mohr-coulomb", 1},
      {" Mohr-Coulomb ", 1},
      {"mohrcoulomb", 1},
      {"1", 1},
      {"0x2", 2},
      {"old-name", 1},
      {"OLD NAME", 1},
      {"3", -1},
      {"-1", -1},
      {"-5", -5},
      {"Elastic", -1},
      {"", -1},
  };
  for (const auto& [text, index] : cases) EXPECT_EQ(model->GetStrValueAsIndexIfValid(text), index) << text;
  model->SetStrValueCompact("old name");
  EXPECT_EQ(model->IntValue(), 1);
  EXPECT_EQ(model->StrValueOriginal(), "Mohr-Coulomb");
  EXPECT_EQ(model->StrValueCompact(), "mohrcoulomb");
  EXPECT_EQ(model->AllowedStringValues(), "\"linearelastic\", \"mohrcoulomb\", \"hardeningsoil\"");
  EXPECT_TRUE(model->WouldAcceptStringValue("2"));
  EXPECT_FALSE(model->WouldAcceptStringValue("-5"));
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { model->SetStrValueCompact("Elastic"); }),
            "Invalid value: \"Elastic\". Allowed values are: \"linearelastic\", \"mohrcoulomb\", \"hardeningsoil\" or "
            "ordinal value.");
  EXPECT_THROW(model->EnumerationStringOriginal(3), EListError);
  EXPECT_THROW(model->EnumerationStringCompact(-1), EListError);
}

TEST_F(EnumerationPropertyTest, CaptionsVisualOrderAndTheDeclarationsTests) {
  TIPEnumeration* shown = o->Shown();
  EXPECT_EQ(shown->ValueCaption(), "S");
  EXPECT_EQ(shown->EnumerationStringCaption(2), "L");
  EXPECT_EQ(o->Model()->ValueCaption(), "Linear elastic");  // no captions: the declared string
  EXPECT_EQ(shown->GetEnumIndexByVisualIndex(0), 2);
  EXPECT_EQ(shown->GetEnumIndexByVisualIndex(1), 0);
  EXPECT_THROW(shown->GetEnumIndexByVisualIndex(3), EListError);
  EXPECT_EQ(o->Model()->GetEnumIndexByVisualIndex(7), 7);  // no visual order
  EXPECT_TRUE(shown->IsHiddenFromVisualization(1));
  EXPECT_FALSE(shown->IsHiddenFromVisualization(2));
  EXPECT_FALSE(o->Model()->IsHiddenFromVisualization(1));
  EXPECT_FALSE(shown->IsValidChangeByUser("Large"));
  EXPECT_TRUE(shown->IsValidChangeByUser("Small"));
  EXPECT_TRUE(o->Model()->IsValidChangeByUser("anything"));
  EXPECT_FALSE(shown->IsEmpty());
}

// ---------------------------------------------------------------------------
// Writing

TEST_F(EnumerationPropertyTest, WritingIsOneUndoStepNamedAfterTheChoiceAndChecksTheRange) {
  TIPEnumeration* model = o->Model();
  model->SetIntValue(1);
  EXPECT_EQ(model->IntValue(), 1);
  EXPECT_TRUE(model->Initialized());
  EXPECT_EQ(counter.Count(), 1);
  ASSERT_EQ(manager.UndoCount(), 1);
  EXPECT_EQ(manager.GetUndoName(0), "Set Soil.Model to \"Mohr-Coulomb(1)\"");
  model->SetIntValue(1);  // no change: no step, no notification
  EXPECT_EQ(manager.UndoCount(), 1);
  EXPECT_EQ(counter.Count(), 1);

  for (std::int32_t bad : {-1, 3, INT32_MIN}) {
    EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { model->SetIntValue(bad); }),
              Format("Invalid value %d for Model, value from 0 to 2 expected", {bad}));
    EXPECT_EQ(model->IntValue(), 1);
  }
  manager.Undo();
  EXPECT_EQ(model->IntValue(), 0);
  manager.Redo();
  EXPECT_EQ(model->IntValue(), 1);

  model->SetIntValueUnchecked(7);  // copying: no range check
  EXPECT_EQ(model->IntValue(), 7);
  EXPECT_EQ(manager.GetUndoName(0), "Set Soil.Model to \"7\"");
}

// Each enumeration's disabled choices are its own: another one of the same
// class sees none, a change of its caption or strategy keeps them, a copy takes
// them, and an object made where a freed one was starts without any.
TEST_F(EnumerationPropertyTest, DisabledChoicesBelongToTheirEnumerationAlone) {
  TIPEnumeration* model = o->Model();
  QvxPtr<TTestEnumObservable> other = test::CreateOutsideUndo<TTestEnumObservable>(manager, "Other");
  InSnapshot([&] { model->DisableIntValue(2); });
  EXPECT_EQ(other->Model()->DisabledCount(), 0);
  EXPECT_FALSE(other->Model()->IsDisabledIntValue(2));

  model->SetCaption("Soil model");
  model->SetAccessStrategyClass(&TAccessStrategyIP_Virtual::StaticClassType());
  EXPECT_EQ(model->DisabledIntValues().List(), (std::vector<std::int32_t>{2}));
  model->SetCaption(model->Declaration()->OriginalName());
  model->SetAccessStrategyClass(nullptr);
  EXPECT_TRUE(model->IsDisabledIntValue(2));

  InSnapshot([&] { other->Model()->Assign(model); });
  EXPECT_EQ(other->Model()->DisabledIntValues().List(), (std::vector<std::int32_t>{2}));
  manager.Undo();
  EXPECT_EQ(other->Model()->DisabledCount(), 0);

  InSnapshot([&] { model->EnableIntValue(2); });
  EXPECT_EQ(model->DisabledCount(), 0);
  EXPECT_TRUE(model->DisabledIntValues().List().empty());

  InSnapshot([&] { other->Model()->DisableIntValue(1); });
  other.reset();
  QvxPtr<TTestEnumObservable> next = test::CreateOutsideUndo<TTestEnumObservable>(manager, "Next");
  EXPECT_EQ(next->Model()->DisabledCount(), 0);
  EXPECT_TRUE(next->Model()->AlternativesArePossible());
}

TEST_F(EnumerationPropertyTest, SetValueWithoutNotificationLeavesNoTraceAndRestoresTheOwner) {
  TIPEnumeration* model = o->Model();
  model->SetValueWithoutNotification(2);
  EXPECT_EQ(model->IntValue(), 2);
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(model->Owner(), o.get());
  EXPECT_THROW(model->SetValueWithoutNotification(5), EIntrinsicPropertyAssignError);  // the range still holds
  EXPECT_EQ(model->Owner(), o.get());
}

// ---------------------------------------------------------------------------
// Disabled choices

TEST_F(EnumerationPropertyTest, DisabledChoicesAreRefusedOutsideUndoAndAcceptedWhileLocked) {
  TIPEnumeration* model = o->Model();
  EXPECT_EQ(test::MessageRaisedBy<Exception>([&] { model->DisableIntValue(2); }),
            "TIPEnumeration changes items visibility without a snapshot");
  model->EnableValuesExclusively(std::vector<std::string>{});  // an empty text array changes nothing at all

  InSnapshot([&] { model->EnableValuesExclusively(std::vector<std::int32_t>{0, 99}); });
  EXPECT_EQ(model->DisabledCount(), 2);
  EXPECT_TRUE(model->IsDisabledIntValue(1));
  EXPECT_TRUE(model->IsDisabledIntValue(2));
  EXPECT_EQ(model->ValidEnumerationCount(), 1);
  EXPECT_FALSE(model->AlternativesArePossible());
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { model->SetIntValue(2); }),
            "Invalid value 2 for Model, value is disabled");
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { model->SetStrValueCompact("Hardening soil"); }),
            "Invalid value: \"Hardening soil\". Allowed values are: \"linearelastic\" or ordinal value.");
  EXPECT_FALSE(model->WouldAcceptStringValue("hardening soil"));
  EXPECT_EQ(model->IntValue(), 0);

  manager.LockRevert();
  model->SetIntValue(2);  // a locked manager accepts disabled choices
  manager.UnlockRevert();
  EXPECT_EQ(model->IntValue(), 2);

  InSnapshot([&] {
    model->EnableStrValue("Mohr Coulomb");
    model->DisableStrValue("linear elastic");
    model->DisableStrValue("nonsense");  // nothing
  });
  EXPECT_EQ(model->DisabledIntValues().List(), (std::vector<std::int32_t>{2, 0}));
  EXPECT_EQ(model->IntValue(), 2);  // disabling never changes the value
  InSnapshot([&] { model->EnableValuesExclusively(std::vector<std::string>{"linear elastic", "nonsense"}); });
  EXPECT_EQ(model->DisabledIntValues().List(), (std::vector<std::int32_t>{1, 2}));
  InSnapshot([&] { model->DisableAllValues(); });
  EXPECT_EQ(model->ValidEnumerationCount(), 0);
  InSnapshot([&] { model->EnableAllValues(); });
  EXPECT_EQ(model->DisabledCount(), 0);
  EXPECT_TRUE(model->AlternativesArePossible());
}

TEST_F(EnumerationPropertyTest, UndoAndRedoRestoreDisabledChoicesAndDisabledValues) {
  TIPEnumeration* model = o->Model();
  model->SetIntValue(2);
  InSnapshot([&] {
    model->SetIntValue(0);
    model->DisableIntValue(2);
  });
  EXPECT_TRUE(model->IsDisabledIntValue(2));
  manager.Undo();  // the value comes back although it was disabled when undone
  EXPECT_EQ(model->IntValue(), 2);
  EXPECT_FALSE(model->IsDisabledIntValue(2));
  manager.Redo();
  EXPECT_EQ(model->IntValue(), 0);
  EXPECT_TRUE(model->IsDisabledIntValue(2));
  manager.Undo();
  manager.Undo();
  EXPECT_EQ(model->IntValue(), 0);
  EXPECT_EQ(model->DisabledCount(), 0);
}

TEST_F(EnumerationPropertyTest, AssignCopiesTheValueAndTheDisabledChoices) {
  QvxPtr<TTestEnumObservable> other = TTestEnumObservable::Create(&manager);
  TIPEnumeration* source = other->Model();
  InSnapshot([&] {
    source->SetIntValue(2);
    source->DisableIntValue(1);
    source->DisableIntValue(2);  // the source's value is itself disabled
    o->Model()->DisableIntValue(0);
  });
  const int steps = manager.UndoCount();
  o->Model()->Assign(source);
  EXPECT_EQ(manager.UndoCount(), steps + 1);  // one step, value and disabled choices together
  EXPECT_EQ(o->Model()->IntValue(), 2);
  EXPECT_EQ(o->Model()->DisabledIntValues().List(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(o->Model()->HasSameValueAs(source));
  EXPECT_FALSE(o->Model()->HasSameValueAs(o->Shown()));
  manager.Undo();
  EXPECT_EQ(o->Model()->IntValue(), 0);
  EXPECT_EQ(o->Model()->DisabledIntValues().List(), (std::vector<std::int32_t>{0}));
}

// ---------------------------------------------------------------------------
// Value protocol

TEST_F(EnumerationPropertyTest, SaveLoadAndCompareValues) {
  TIPEnumeration* model = o->Model();
  model->SetIntValue(2);
  TVarRec saved;
  EXPECT_TRUE(model->SaveValue(saved));
  EXPECT_EQ(saved.VType(), TVarRecKind::vkInteger);
  EXPECT_EQ(saved.VInteger(), 2);

  EXPECT_TRUE(model->LoadValue(TVarRec(std::string("mohr coulomb"))));
  EXPECT_EQ(model->IntValue(), 1);
  EXPECT_TRUE(model->LoadValue(TVarRec(std::int32_t{0})));
  EXPECT_EQ(model->IntValue(), 0);
  EXPECT_FALSE(model->LoadValue(TVarRec(true)));
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { model->LoadValue(TVarRec(std::int32_t{5})); }),
            "Invalid value 5 for Model, value from 0 to 2 expected");

  EXPECT_EQ(model->CompareValues(TVarRec(std::int32_t{0}), TVarRec(std::int32_t{2})), 2);
  EXPECT_EQ(model->CompareValues(TVarRec(std::int32_t{2}), TVarRec(std::int32_t{0})), -2);
  EXPECT_EQ(model->CompareValues(TVarRec(std::string("Hardening soil")), TVarRec(std::int32_t{1})), -1);
  EXPECT_EQ(model->CompareValues(TVarRec(1.5), TVarRec(std::int32_t{1})), 1);  // other kinds count as 0
  EXPECT_GT(model->CompareValues(TVarRec(INT32_MIN), TVarRec(INT32_MAX)), 0);  // no overflow
}

// ---------------------------------------------------------------------------
// Typed enumerations

TEST_F(EnumerationPropertyTest, TypedValueWritesTheOrdinalThroughTheValidatingWrite) {
  auto* kind = o->Kind();
  EXPECT_EQ(kind->ClassName(), "TIPEnumerationTyped<TTestKind>");
  EXPECT_TRUE(kind->ClassType().InheritsFrom(&TIPEnumeration::StaticClassType()));
  EXPECT_EQ(kind->Value(), TTestKind::tkAlpha);
  kind->SetValue(TTestKind::tkGamma);
  EXPECT_EQ(kind->IntValue(), 2);
  EXPECT_EQ(manager.GetUndoName(0), "Set Soil.Kind to \"Gamma(2)\"");
  kind->SetStrValueCompact("beta");
  EXPECT_EQ(kind->Value(), TTestKind::tkBeta);

  InSnapshot([&] { kind->DisableIntValue(0); });
  EXPECT_THROW(kind->SetValue(TTestKind::tkAlpha), EIntrinsicPropertyAssignError);
  EXPECT_THROW(kind->SetValue(static_cast<TTestKind>(200)), EIntrinsicPropertyAssignError);
  EXPECT_EQ(kind->Value(), TTestKind::tkBeta);

  // Any enumeration property is compatible for copying, in both directions of the test.
  EXPECT_TRUE(kind->IsOfCompatibleType(o->Model()));
  EXPECT_FALSE(kind->IsOfCompatibleType(o->GetIntrinsicPropertyByName("Name")));
  o->Model()->SetIntValue(2);
  kind->Assign(o->Model());
  EXPECT_EQ(kind->Value(), TTestKind::tkGamma);
}

enum class TWide : std::int32_t { wMinus = -3, wZero = 0 };
enum class TShort : std::uint16_t { sLarge = 300 };
enum class THuge : std::int64_t { hOne = 1 };

TEST(EnumerationTypedUtilsTest, ConvertsOrdinalsOfOneTwoAndFourBytesOnly) {
  EXPECT_EQ(TIPEnumerationTypedUtils<TTestKind>::SetEnumerationValue(TTestKind::tkGamma), 2);
  EXPECT_EQ(TIPEnumerationTypedUtils<TTestKind>::GetEnumerationValue(1), TTestKind::tkBeta);
  EXPECT_EQ(TIPEnumerationTypedUtils<TShort>::SetEnumerationValue(TShort::sLarge), 300);
  EXPECT_EQ(TIPEnumerationTypedUtils<TShort>::GetEnumerationValue(300), TShort::sLarge);
  EXPECT_EQ(TIPEnumerationTypedUtils<TWide>::SetEnumerationValue(TWide::wMinus), -3);
  EXPECT_EQ(TIPEnumerationTypedUtils<TWide>::GetEnumerationValue(-3), TWide::wMinus);
  std::int32_t ordinal = 0;
  EXPECT_EQ(test::MessageRaisedBy<Exception>(
                [&] { TIPEnumerationTypedUtils<THuge>::SetEnumerationValue(THuge::hOne, ordinal); }),
            "Unexpected value size while setting enumeration: 8");
  THuge value{};
  EXPECT_EQ(test::MessageRaisedBy<Exception>([&] { TIPEnumerationTypedUtils<THuge>::GetEnumerationValue(1, value); }),
            "Unexpected result size while retrieving enumeration value: 8");
}

// ---------------------------------------------------------------------------
// Class enumerations

TEST_F(EnumerationPropertyTest, ClassEnumerationConvertsBetweenChoicesAndClasses) {
  TIPClassEnum* state = o->State();
  EXPECT_EQ(state->ClassType().GetObjectTypeName(), "ClassEnumeration");
  EXPECT_EQ(state->ClassValue(), &TTestStateA::StaticClassType());
  state->SetClassValue(&TTestStateB::StaticClassType());
  EXPECT_EQ(state->IntValue(), 1);
  EXPECT_EQ(state->EnumerationClass(0), &TTestStateA::StaticClassType());
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>(
                [&] { state->SetClassValue(&TTestEnumObservable::StaticClassType()); }),
            "Invalid value -1 for State, value from 0 to 2 expected");

  // The class array ends before the third choice.
  EXPECT_THROW(state->EnumerationClass(2), ERangeError);
  state->SetIntValue(2);
  EXPECT_THROW(state->ClassValue(), ERangeError);

  InSnapshot([&] { state->DisableClassValue(&TTestStateA::StaticClassType()); });
  EXPECT_TRUE(state->IsDisabledClassValue(&TTestStateA::StaticClassType()));
  EXPECT_FALSE(state->IsEnabledClassValue(&TTestStateA::StaticClassType()));
  EXPECT_TRUE(state->IsEnabledClassValue(&TTestStateB::StaticClassType()));
  EXPECT_FALSE(state->IsEnabledClassValue(&TTestEnumObservable::StaticClassType()));
  EXPECT_THROW(state->SetClassValue(&TTestStateA::StaticClassType()), EIntrinsicPropertyAssignError);
  InSnapshot([&] { state->EnableClassValue(&TTestStateA::StaticClassType()); });
  EXPECT_TRUE(state->IsEnabledClassValue(&TTestStateA::StaticClassType()));
  InSnapshot([&] { state->EnableValuesExclusively(TQvxObservableObjectClassArray{&TTestStateB::StaticClassType()}); });
  EXPECT_EQ(state->DisabledIntValues().List(), (std::vector<std::int32_t>{0, 2}));
}

TEST(ClassEnumDeclarationTest, AssignSharesTheClassArray) {
  const TQvxObservableObjectClassArray classes{&TTestStateA::StaticClassType()};
  TIPClassEnumDeclaration source("S", &TIPClassEnum::StaticClassType(), {}, classes, {"A"}, "");
  TIPClassEnumDeclaration target("T", &TIPClassEnum::StaticClassType(), {}, {}, {"X", "Y"}, "");
  EXPECT_EQ(target.StrEnumToClass("z"), nullptr);
  EXPECT_EQ(target.ClassToStrEnum(&TTestStateA::StaticClassType()), "");
  target.Assign(&source);
  EXPECT_EQ(&target.EnumClasses(), &source.EnumClasses());
  EXPECT_EQ(target.StrEnumToClass(" a "), &TTestStateA::StaticClassType());
  EXPECT_EQ(target.ClassToStrEnum(&TTestStateA::StaticClassType()), "A");
}

// A property class that needs an enumeration declaration refuses another kind.
class TTestBadEnumObservable : public TQvxObservableObject {
  QVX_METACLASS(TTestBadEnumObservable, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Bad", &TIPEnumeration::StaticClassType(), {}, "");
    return list;
  }
};

TEST(EnumerationConstructionTest, APropertyWithoutAnEnumerationDeclarationIsRefused) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TTestBadEnumObservable> bad;
  EXPECT_THROW(
      {
        bad = TTestBadEnumObservable::Create(&manager);
        bad->GetIntrinsicPropertyByName("Bad");
      },
      EIntrinsicPropertyDeclarationError);
  // Without declaration (an undo backup) every query answers for no choices.
  QvxPtr<TQvxObject> bare = TIPEnumeration::StaticClassType().CreateForRevert();
  auto* enumeration = static_cast<TIPEnumeration*>(bare.get());
  EXPECT_EQ(enumeration->EnumerationCount(), 0);
  EXPECT_EQ(enumeration->GetStrValueAsIndexIfValid("0"), -1);
  EXPECT_EQ(enumeration->AllowedStringValues(), "");
  EXPECT_THROW(enumeration->SetIntValue(0), EIntrinsicPropertyAssignError);
  EXPECT_FALSE(enumeration->IsEmpty());
}

}  // namespace enumeration_property_test
}  // namespace qvx
