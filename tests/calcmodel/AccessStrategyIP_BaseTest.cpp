// The calculation model's access strategies: the default strategy reads
// properties itself and writes them through the command interpreter.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/NumberFormat.h"
#include "model/AccessStrategyIP_Base.h"
#include "model/AccessStrategyIP_Default.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/RecordingInterpreter.h"

namespace qvx {
namespace access_strategy_ip_base_test {

// A property whose value fits no variant record.
class TIPOpaque : public TQvxIntrinsicProperty {
  // Adds nothing to the base property but its metaclass, so it matches none of the kinds the
  // default strategy knows. The tests below rely on both outcomes: its value text is empty, while
  // GetValue raises.
  QVX_METACLASS(TIPOpaque, TQvxIntrinsicProperty)
};

// One property of each kind the default strategy writes as text.
class TStrategyHost : public TQvxObservableObject {
  QVX_METACLASS(TStrategyHost, TQvxObservableObject)

public:
  // Extends the inherited list instead of starting a new one. That is why P("Name") finds a
  // property although no Name is added here, and the rename test depends on it.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Flag", &TIPBoolean::StaticClassType(), {}, "");
    list->Add("Label", &TIPText::StaticClassType(), {}, "");
    // The position in the vector, counted from zero, is the integer value, so SetIntValue(1) reads
    // back as "Mohr-Coulomb".
    list->Add(std::make_unique<TIPEnumerationDeclaration>("Model", &TIPEnumeration::StaticClassType(),
                                                          TQvxIntrinsicPropertyConfig{},
                                                          std::vector<std::string>{"Linear", "Mohr-Coulomb"}, ""));
    list->Add("Count", &TIPInteger::StaticClassType(), {}, "");
    list->Add("Ratio", &TIPDouble::StaticClassType(), {}, "");
    list->Add("Other", &TIPQvxObject::StaticClassType(), &TStrategyHost::StaticClassType(), false, {}, "");
    // The one property added here with a quantity type. Being a length, it is converted between SI
    // and presentation units on its way through a command.
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Depth", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength,
                                                             "", -1));
    list->Add("Opaque", &TIPOpaque::StaticClassType(), {}, "");
    list->Add("Locked", &TIPBoolean::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkReadOnly}, "");
    return list;
  }
};

// A strategy below the default one.
class TASIP_Special : public TASIP_Default {
  // Naming TASIP_Default as parent is what lets ValueStrategyOf accept this class as one of the
  // default's family.
  QVX_ACCESS_STRATEGY(TASIP_Special, TASIP_Default)

public:
  std::string DoGetValueText(TQvxIntrinsicProperty*) const override { return "special"; }
};

// Members are destroyed in reverse order, so the host goes before the manager it was created in,
// and the manager before the register whose address it holds. Keep the declaration order.
struct DefaultStrategyTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TStrategyHost> host;
  test::RecordingInterpreter interpreter;
  const TASIP_Default& strategy = TASIP_Default::StaticClassType();

  void SetUp() override {
    manager.LockRevert();
    host = TStrategyHost::Create(&manager);
    // The name is part of the expected command texts, such as "_set Host.Count 9", and is the text
    // of an object property that refers to the host.
    host->SetName("Host");
    manager.UnlockRevert();
  }
  // The callers pass the result straight on or cast it statically, without a check. AName
  // therefore has to be a declared or inherited property, and the cast has to match the kind
  // declared for it.
  TQvxIntrinsicProperty* P(const char* AName) { return host->GetIntrinsicPropertyByName(AName); }
};

// The default strategy lives in a register shared by the whole process, so this test has to end
// with the deeper class registered; the next test reads the same default.
TEST(AccessStrategyIP_BaseTest, AfterInitialisationTheDefaultIsTheDeeperStrategyWhateverTheOrder) {
  const TAccessStrategyIPClass base = &TAccessStrategyIP_Base::StaticClassType();
  const TAccessStrategyIPClass deeper = &TASIP_Default::StaticClassType();
  EXPECT_EQ(GetDefaultAccessStrategy(), deeper);
  EXPECT_TRUE(deeper->InheritsFrom(*base));
  EXPECT_TRUE(base->InheritsFrom(TAccessStrategyIP_Virtual::StaticClassType()));

  const std::vector<std::pair<TAccessStrategyIPClass, TAccessStrategyIPClass>> orders = {{base, deeper},
                                                                                         {deeper, base}};
  for (const auto& [first, second] : orders) {
    // Without the clearing, the deeper class left by the previous round would still be registered
    // and the second order would prove nothing.
    ClearDefaultAccessStrategy();
    RegisterDefaultAccessStrategy(first, false);
    RegisterDefaultAccessStrategy(second, false);
    EXPECT_EQ(GetDefaultAccessStrategy(), deeper) << first->ClassName() << " first";
  }
  // The units' own initialisation, on a register that already holds the default.
  InitializeAccessStrategyIP_Base();
  InitializeAccessStrategyIP_Default();
  EXPECT_EQ(GetDefaultAccessStrategy(), deeper);
}

// Two kinds of wrong argument are kept apart: null gives an empty or false answer without raising,
// while an object that is no property fails the cast with EInvalidCast.
TEST(AccessStrategyIP_BaseTest, NoArgumentAnswersFalseAndAnObjectOfAnotherClassRaises) {
  const TAccessStrategyIPClass strategy = GetDefaultAccessStrategy();
  ASSERT_NE(strategy, nullptr);
  EXPECT_FALSE(strategy->GetIsValidForReading(nullptr));
  EXPECT_FALSE(strategy->GetIsValidForWriting(nullptr));
  EXPECT_FALSE(strategy->GetChildrenArePublished(nullptr));
  EXPECT_EQ(strategy->GetAsCommandParam(nullptr), "");
  EXPECT_FALSE(strategy->HasVariousValues(nullptr, nullptr));
  EXPECT_FALSE(strategy->IsInStagedMode());
  TObject plain;
  EXPECT_THROW(strategy->GetIsValidForReading(&plain), EInvalidCast);
  EXPECT_THROW(strategy->GetIsValidForWriting(&plain), EInvalidCast);
  EXPECT_THROW(strategy->GetAsCommandParam(&plain), EInvalidCast);
  EXPECT_THROW(TASIP_Default::StaticClassType().GetValueText(&plain), EInvalidCast);
  // The base strategy leaves the answers to its descendants.
  QvxPtr<TQvxObservableObject> owner =
      MetaClassAccess::Downcast<TQvxObservableObject>(TQvxObservableObject::StaticClassType().Create(nullptr));
  // Comments is a real property, so the cast succeeds and the EAbstractError comes from the
  // unimplemented method of the base strategy.
  EXPECT_THROW(
      TAccessStrategyIP_Base::StaticClassType().GetIsValidForReading(owner->GetIntrinsicPropertyByName("Comments")),
      EAbstractError);
}

TEST_F(DefaultStrategyTest, ReadingIsAlwaysValidAndWritingFollowsTheReadOnlyFlag) {
  EXPECT_TRUE(strategy.GetIsValidForReading(P("Locked")));
  EXPECT_TRUE(strategy.GetIsValidForWriting(P("Flag")));
  EXPECT_FALSE(strategy.GetIsValidForWriting(P("Locked")));
  EXPECT_TRUE(strategy.GetChildrenArePublished(P("Flag")));
  // No object accessor is registered for properties here.
  EXPECT_EQ(strategy.GetAsCommandParam(P("Flag")), "");
}

// The first table mixes properties given a value with untouched ones: Flag, Other and Opaque are
// read in their start state. Flag and Other are then set and read again, so both states of each
// are covered.
TEST_F(DefaultStrategyTest, ValueTextsPerKind) {
  static_cast<TIPText*>(P("Label"))->SetValue("Sand");
  static_cast<TIPEnumeration*>(P("Model"))->SetIntValue(1);
  static_cast<TIPInteger*>(P("Count"))->SetValue(-7);
  static_cast<TIPDouble*>(P("Ratio"))->SetValue(0.123456);
  const std::vector<std::pair<const char*, std::string>> cases = {{"Flag", "False"},
                                                                  {"Label", "Sand"},
                                                                  {"Model", "Mohr-Coulomb"},
                                                                  {"Count", "-7"},
                                                                  {"Ratio", FloatToTextDefault(0.123456)},
                                                                  {"Other", "<not assigned>"},
                                                                  {"Opaque", ""}};
  for (const auto& [name, text] : cases) EXPECT_EQ(strategy.GetValueText(P(name)), text) << name;
  static_cast<TIPBoolean*>(P("Flag"))->SetValue(true);
  static_cast<TIPQvxObject*>(P("Other"))->SetValue(host.get());
  EXPECT_EQ(strategy.GetValueText(P("Flag")), "True");
  EXPECT_EQ(strategy.GetValueText(P("Other")), "Host");
}

TEST_F(DefaultStrategyTest, GetValueAndCompareValueUseTheProperty) {
  static_cast<TIPInteger*>(P("Count"))->SetValue(4);
  EXPECT_EQ(strategy.GetValue(P("Count")).VInteger(), 4);
  EXPECT_EQ(strategy.CompareValue(P("Count"), TVarRec(4)), 0);
  EXPECT_NE(strategy.CompareValue(P("Count"), TVarRec(5)), 0);
  // A try block instead of EXPECT_THROW because the message is checked too; ADD_FAILURE covers the
  // case where nothing is raised.
  try {
    strategy.GetValue(P("Opaque"));
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TASIP_Default.DoGetValue called with wrong var type");
  }
}

// The round trip in numbers: 1.5 in SI becomes 1500 mm in the command, and the executor turns 1500
// back into 1.5 with ToSI before it stores it. An executor that skipped the conversion would leave
// 1500 in the property.
TEST_F(DefaultStrategyTest, AValueWithUnitTravelsInPresentationUnitsAndArrivesUnchanged) {
  TSystemOfUnits units;
  units.Length->SetPresentationUnit("mm");
  // The lambda holds units by reference. The registration is declared after units, so it ends
  // first and no query through it can reach a destroyed system of units.
  TSystemOfUnitsQueryFunctionRegistration registration([&](TObject*) { return &units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest);
  // The command converts its presentation value back, as the interpreter does.
  interpreter.Executor = [&](const std::string& ACommand, const TConstArray& AParams) {
    EXPECT_EQ(ACommand, "set");
    auto* property = dynamic_cast<TIPDoubleWithUnit*>(AParams.at(0).VObject());
    property->SetValue(units.GetUnit(property->GetQuantityType())->ToSI(AParams.at(1).VExtended()));
    return true;
  };
  EXPECT_TRUE(strategy.SetValue(P("Depth"), TVarRec(1.5), &interpreter));
  ASSERT_EQ(interpreter.Interpreted.size(), 1u);
  EXPECT_EQ(interpreter.Interpreted[0], "_set Host.Depth 1500");
  EXPECT_EQ(interpreter.Predicted, interpreter.Interpreted);
  EXPECT_DOUBLE_EQ(static_cast<TIPDouble*>(P("Depth"))->GetValue(), 1.5);
}

// With PredictAnswer false an ordinary set would stop before running. The rename skips the
// prediction, reaches the interpreter all the same, and returns the interpreter's own answer,
// false.
TEST_F(DefaultStrategyTest, NameIsARenameOfTheOwnerAndAlwaysRuns) {
  interpreter.PredictAnswer = false;
  interpreter.InterpretAnswer = false;
  EXPECT_FALSE(strategy.SetValue(P("Name"), TVarRec("Clay"), &interpreter));
  ASSERT_EQ(interpreter.Made.size(), 1u);
  EXPECT_EQ(interpreter.Made[0].Command, "rename");
  EXPECT_EQ(interpreter.Made[0].Parameters.at(0).VObject(), host.get());
  EXPECT_TRUE(interpreter.Predicted.empty());
  EXPECT_EQ(interpreter.Interpreted, std::vector<std::string>{"_rename Host \"Clay\""});
}

// The executor reports a failure if it is called, so the test notices a run even if the value
// happened to stay 0.
TEST_F(DefaultStrategyTest, ASetPredictedToFailRunsNothingAndKeepsValueAndHistory) {
  interpreter.PredictAnswer = false;
  interpreter.Executor = [](const std::string&, const TConstArray&) -> bool {
    ADD_FAILURE() << "ran";
    return true;
  };
  const int undoCount = manager.UndoCount();
  EXPECT_FALSE(strategy.SetValue(P("Count"), TVarRec(9), &interpreter));
  EXPECT_EQ(static_cast<TIPInteger*>(P("Count"))->GetValue(), 0);
  EXPECT_EQ(manager.UndoCount(), undoCount);
  EXPECT_EQ(interpreter.Predicted, std::vector<std::string>{"_set Host.Count 9"});
  EXPECT_TRUE(interpreter.Interpreted.empty());
}

TEST_F(DefaultStrategyTest, SettingNeedsAnInterpreter) {
  EXPECT_THROW(strategy.SetValue(P("Count"), TVarRec(1), nullptr), EArgumentNilException);
  TObject plain;
  EXPECT_THROW(strategy.SetValue(P("Count"), TVarRec(1), &plain), EInvalidCast);
}

// ValueStrategyOf picks by ancestry: the property's own class if it descends from TASIP_Default,
// otherwise the default. The fixed text of TASIP_Special shows which one answered.
TEST_F(DefaultStrategyTest, ValueOperationsGoToThePropertysOwnStrategyWhenItDescendsFromTheDefault) {
  TQvxIntrinsicProperty* flag = P("Flag");
  EXPECT_EQ(&TASIP_Default::ValueStrategyOf(flag), &strategy);
  flag->SetAccessStrategyClass(&TASIP_Special::StaticClassType());
  EXPECT_EQ(TASIP_Default::ValueStrategyOf(flag).GetValueText(flag), "special");
  // A strategy outside the default's family is not asked for values.
  flag->SetAccessStrategyClass(&TAccessStrategyIP_Base::StaticClassType());
  EXPECT_EQ(&TASIP_Default::ValueStrategyOf(flag), &strategy);
}

}  // namespace access_strategy_ip_base_test
}  // namespace qvx
