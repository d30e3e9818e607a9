/*
 * Exercises the accessor and the commands of single intrinsic properties, and the handler that
 * sets several named properties of one object. Each test works on the Soil item of a fresh
 * fixture. Single-property commands run through RunCommand, while pair lists go straight to the
 * handler through SetProperties, which checks first and executes only when the check left no
 * error. The results are judged by error code, message, property value and undo count, so a
 * refused or failed command has to leave the values as they were.
 */
#include "commands/OAQvxIntrinsicProperty.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/QvxAccessorTools.h"
#include "commands/QvxCommandText.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/PropertyCommandFakes.h"

namespace qvx {
namespace intrinsic_property_accessor_test {

using namespace test;

// GoogleTest builds a new instance for each test, so values set on Soil do not reach the next one.
// Members are destroyed in reverse order, so the fakes go before the command fixture.
struct IntrinsicPropertyAccessorTest : ::testing::Test {
  CommandFixture F;
  ScopedPropertyCommandFakes Fakes;
  TCommandFixtureItem* Soil() const { return F.Soil.get(); }

  // "setproperties" through the handler, as the command runs it.
  std::unique_ptr<TCommandOutput> SetProperties(std::unique_ptr<TCommandParameterList> APairs) {
    auto output = std::make_unique<TCommandOutput>();
    output->InitializeAsOK();
    // The handler gets a raw pointer. APairs keeps ownership until this function returns, which
    // outlasts both handler calls.
    TComSetPropertiesHandler handler(APairs.get(), -1);
    handler.Check(Soil(), *output, false);
    // With an error in the output the pairs are never interpreted, so the message returned is the
    // one from the check.
    if (output->ErrorCode == cecNoError) handler.InterpretParameters(Soil(), *output, false);
    return output;
  }
};

TEST_F(IntrinsicPropertyAccessorTest, PropertiesAreNamedByTheirOwnerAndAnswerTheirCommands) {
  TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(Soil()->Depth());
  ASSERT_NE(dynamic_cast<TOAQvxIntrinsicProperty*>(accessor), nullptr);
  EXPECT_EQ(accessor->GetCommandsCompatibleObjectName(Soil()->Depth()), "Soil.Depth");
  EXPECT_EQ(accessor->GetOwnerObject(Soil()->Depth()), Soil());
  // The general accessor: the object commands without "rename".
  TBaseObjectAccessor* general = TObjectAccessors::GetAccessorFor(Soil()->Mode());
  std::vector<std::string> names;
  for (int i = 0; i < general->CommandCount(); ++i) names.push_back(general->GetCommand(i)->Name());
  // The vectors are compared element by element, so an added command or a changed order fails as
  // well.
  EXPECT_EQ(names, (std::vector<std::string>{"echo", "__dump", "commands", "set", "multiply", "info"}));

  // Command texts and captions name properties the same way.
  EXPECT_EQ(InterpreterCommandText().MakeCommandText("set", TConstArray{Soil()->Depth(), 1.5}), "_set Soil.Depth 1.5");
  EXPECT_EQ(TAccessorTools::GetCommandsCompatibleObjectCaption(Soil()->Depth(), 0), "Depth");
}

TEST_F(IntrinsicPropertyAccessorTest, EchoShowsTheQualifiedNameAtTopLevelAndTheShortNameInside) {
  Soil()->Depth()->SetValue(2.5);
  EXPECT_EQ(RunCommand(Soil()->Depth(), "echo")->AdditionalInfo, "Soil.Depth: 2.5");
  // The cast is unchecked; it relies on Depth having the accessor type that the first test
  // asserts.
  auto* accessor = static_cast<TOAQvxIntrinsicProperty*>(TObjectAccessors::GetAccessorFor(Soil()->Depth()));
  EXPECT_EQ(accessor->ObjectToText(Soil()->Depth(), odlFull, 1), "  Depth: 2.5");
  TSimpleSortedDictionaryStrings pairs;
  accessor->ValueToTextPairs(Soil()->Depth(), pairs);
  ASSERT_EQ(pairs.Count(), 1);
  EXPECT_EQ(pairs.GetItem(""), "2.5");
}

TEST_F(IntrinsicPropertyAccessorTest, MultiplyScalesWritablePropertiesAndRefusesReadOnlyOnes) {
  Soil()->Depth()->SetValue(2.0);
  EXPECT_EQ(RunCommand(Soil()->Depth(), "multiply", Values({Num(3)}))->ErrorCode, cecNoError);
  EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 6.0);

  Soil()->Depth()->SetReadOnly(true);
  auto refused = RunCommand(Soil()->Depth(), "multiply", Values({Num(3)}));
  EXPECT_EQ(refused->ErrorCode, cecCouldNotExecute);
  EXPECT_EQ(refused->AdditionalInfo, "Cannot multiply this property.");
  // A multiplication that slipped through would give 18.0 instead of 6.0.
  EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 6.0);

  // Read-only is lifted first, so the next refusal can only come from the registry entry.
  Soil()->Depth()->SetReadOnly(false);
  // The registry is reached through static calls, so the entry would outlive this test without the
  // Clear below. The name is registered as "depth" and still blocks Depth, so case does not
  // matter.
  TIPNonMultipliableRegistry::AddOrSetValue(Soil()->ClassName(), {"depth"});
  EXPECT_EQ(RunCommand(Soil()->Depth(), "multiply", Values({Num(3)}))->ErrorCode, cecCouldNotExecute);
  TIPNonMultipliableRegistry::Clear();
}

TEST_F(IntrinsicPropertyAccessorTest, SetPropertiesSetsEveryPairInOneUndoStep) {
  const int undoBefore = F.Manager.UndoCount();
  // Names and values alternate, and each value has the kind its property takes.
  auto output = SetProperties(Values({Txt("Depth"), Num(1.5), Txt("Count"), Int(4), Txt("Label"), Txt("top")}));
  EXPECT_EQ(output->ErrorCode, cecNoError) << output->AdditionalInfo;
  EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 1.5);
  EXPECT_EQ(Soil()->Count()->GetValue(), 4);
  EXPECT_EQ(Soil()->Label()->GetValue(), "top");
  EXPECT_EQ(F.Manager.UndoCount(), undoBefore + 1);
  F.Manager.Undo();
  EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 0.0);
  EXPECT_EQ(Soil()->Label()->GetValue(), "");
}

// Each case changes nothing: the message names the first problem.
TEST_F(IntrinsicPropertyAccessorTest, SetPropertiesRefusesBadPairsBeforeAnythingIsSet) {
  // The pair lists are move-only, so the cases sit in a plain array; a std::vector built from an
  // initializer list would have to copy them.
  struct Case {
    const char* Name;
    std::unique_ptr<TCommandParameterList> Pairs;
    std::string Message;
  };
  // Needed by the "read-only" case alone; the other cases do not name Mode.
  Soil()->Mode()->SetReadOnly(true);
  // Each case starts with a valid Depth of 1, so a handler that set values while still checking
  // would leave 1 instead of 0.0. The first case also shows that "Depth" and "depth" count as the
  // same property.
  Case cases[] = {
      {"twice", Values({Txt("Depth"), Num(1), Txt("Count"), Int(2), Txt("depth"), Num(3)}),
       "Cannot set a property more than once: Depth"},
      {"ill-typed second", Values({Txt("Depth"), Num(1), Txt("Count"), Txt("x"), Txt("Label"), Txt("y")}),
       "Incorrect new value for: Count"},
      {"read-only", Values({Txt("Depth"), Num(1), Txt("Mode"), Txt("Top")}), "Cannot set a read-only property: Mode"},
      {"unknown", Values({Txt("Depth"), Num(1), Txt("Nope"), Num(2)}), "Unknown property: Nope"},
      {"no set command", Values({Txt("Depth"), Num(1), Txt("Flag"), Bool(true)}), "Cannot set property: Flag"},
  };
  // The reference is not const because the pairs are moved out, so a case can run only once.
  for (Case& c : cases) {
    auto output = SetProperties(std::move(c.Pairs));
    EXPECT_EQ(output->ErrorCode, cecCouldNotExecute) << c.Name;
    EXPECT_EQ(output->AdditionalInfo, c.Message) << c.Name;
    EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 0.0) << c.Name;
    EXPECT_FALSE(Soil()->Flag()->Value()) << c.Name;
  }
  // A malformed pair list (a key without value) is refused as invalid parameters.
  auto malformed = SetProperties(Values({Txt("Depth"), Num(1), Txt("Count")}));
  EXPECT_NE(malformed->ErrorCode, cecNoError);
  EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 0.0);
}

TEST_F(IntrinsicPropertyAccessorTest, ASecondValueFailingWhileSetRollsTheFirstBack) {
  // Starting from 7 rather than 0 tells a restored value from a default one.
  Soil()->Count()->SetValue(7);
  const int undoBefore = F.Manager.UndoCount();
  // The number -1 has the right type for Depth and is refused for its value. Count comes first in
  // the list, so its change to 4 has to be taken back to 7, with no undo step left behind.
  auto output = SetProperties(Values({Txt("Count"), Int(4), Txt("Depth"), Num(-1)}));
  EXPECT_EQ(output->ErrorCode, cecCouldNotExecute);
  EXPECT_EQ(output->AdditionalInfo, "Depth cannot be negative") << "the set command's own message";
  EXPECT_EQ(Soil()->Count()->GetValue(), 7);
  EXPECT_EQ(F.Manager.UndoCount(), undoBefore);
}

}  // namespace intrinsic_property_accessor_test
}  // namespace qvx
