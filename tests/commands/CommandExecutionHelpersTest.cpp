/*
 * Checks how one command runs on several targets at once, and how key and value pairs are read
 * from a parameter list. The fixture's Multiply builds a group handler for "multiply 2", hooks in
 * callbacks that open, close or revert one undo transaction, and returns the output. The tests
 * compare that output with the plates' depths, the recorded events and the undo stack. Depths
 * start at 1, 2 and 3 and are set while revert is locked, so the undo counts come from commands.
 * The accessor registry outlives a test, so a test that changes it has to put it back.
 */
#include "commands/QvxCommandExecutionHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/OAQvxBase.h"
#include "commands/OAQvxObservable.h"
#include "tests/support/CommandFixtures.h"

namespace qvx {
namespace command_execution_helpers_test {

using namespace test;

// An accessor of groups that offers only echo, __dump and commands.
class TEchoOnlyAccessor : public TCustomObjectAccessor {
  QVX_ASSOCIATION_CLASS(TEchoOnlyAccessor, TCustomObjectAccessor)

public:
  explicit TEchoOnlyAccessor(TConstructKey AKey) : TCustomObjectAccessor(AKey) {}
  // The level is the distance to TQvxGroup, so the group gets this accessor while the plates in
  // the same target list keep one that knows "multiply". A null class gives -1.
  int GetSupportLevel(const ClassInfo* ATargetClass) const override {
    return ATargetClass ? ATargetClass->InheritanceDistance(TQvxGroup::StaticClassType()) : -1;
  }
};

struct CommandExecutionHelpersTest : ::testing::Test {
  CommandFixture F;
  ScopedCommandFixtureAccessor Items;
  // Filled by the callbacks set in Multiply, which does not empty it. A test that calls Multiply
  // again must clear it first if it compares events.
  std::vector<std::string> Events;

  CommandExecutionHelpersTest() {
    F.Manager.LockRevert();
    for (int i = 1; i <= 3; ++i) F.Plate(i)->Depth()->SetValue(i);
    F.Manager.UnlockRevert();
  }
  // Runs after each test of the fixture, also those that never registered the accessor. The body
  // runs before the members are destroyed, so F and Items still exist here.
  ~CommandExecutionHelpersTest() override {
    TObjectAccessors::UnregisterAccessor(&TEchoOnlyAccessor::StaticClassType());
  }

  // For preparing flags, labels and references: without the lock the change could add an undo step
  // of its own and upset the UndoCount checks.
  void SetOutsideUndo(const std::function<void()>& AChange) {
    F.Manager.LockRevert();
    AChange();
    F.Manager.UnlockRevert();
  }
  double Depth(int APlate) const { return F.Plate(APlate)->Depth()->GetValue(); }
  std::string Depths() const {
    return FloatToStrFullInvariant(Depth(1)) + " " + FloatToStrFullInvariant(Depth(2)) + " " +
           FloatToStrFullInvariant(Depth(3));
  }

  // "multiply 2" on the targets, one undo transaction, events recorded.
  std::unique_ptr<TCommandOutput> Multiply(const TTargetObjects& ATargets, TPartialSuccessHandling APolicy,
                                           bool APrefix = false, bool APredictionOnly = false) {
    // The handler gets a bare pointer to these parameters. Declared before the handler, they are
    // destroyed after it.
    const auto factor = Values({Num(2)});
    TGroupCommandHandler handler("multiply", ATargets, factor.get());
    handler.SetPartialSuccessHandling(APolicy);
    handler.SetPrefixFeedbackWithObjectName(APrefix);
    auto output = std::make_unique<TCommandOutput>();
    // The output has to start without an error, because the choice between the success and the
    // failure callback is read from it after the run.
    output->InitializeAsOK();
    // The before callback opens the transaction, and exactly one of the other two must end it:
    // success keeps the changes as one undo step, failure takes them back.
    handler.SetExecuteEventHandlers(
        [this](TObject* AObject) {
          Events.push_back("before");
          TExecuteEventHelper::BeginUndoTransactionForObject(AObject, "multiply");
        },
        [this](TObject* AObject) {
          Events.push_back("success");
          TExecuteEventHelper::EndUndoTransactionForObject(AObject);
        },
        [this](TObject* AObject) {
          Events.push_back("failure");
          TExecuteEventHelper::RevertUndoTransactionForObject(AObject);
        });
    handler.Execute(*output, APredictionOnly);
    return output;
  }
  std::string Prefixed(int APlate, const std::string& AText) const { return F.Plate(APlate)->GetName() + ": " + AText; }
};

TEST_F(CommandExecutionHelpersTest, OneFailingTargetUnderEachPolicy) {
  // The set flag makes "multiply" fail on the middle plate, so there is one target before the
  // failure and one after it.
  SetOutsideUndo([&] { F.Plate(2)->Flag()->SetValue(true); });
  const TTargetObjects plates{F.Plate(1), F.Plate(2), F.Plate(3)};
  struct Case {
    TPartialSuccessHandling policy;
    TCommandErrorCode code;
    std::string info;
    std::string depths;
    std::vector<std::string> events;
    int undoSteps;
  };
  // With factor 2 the depths 1 2 3 become 2 2 6 when plate 2 is passed over. Without partial
  // success plate 1 reaches 2, plate 2 fails, and the revert brings back 1 2 3, though the text
  // still reports the step that was undone.
  const Case cases[] = {
      {pshDontAllow,
       cecCouldNotExecute,
       "Plate_1: Depth = 2\r\nPlate_2: Flag is set",
       "1 2 3",
       {"before", "failure"},
       0},
      {pshAllowAndWarn,
       cecNoError,
       "Plate_1: Depth = 2\r\nPlate_2: Flag is set\r\nPlate_3: Depth = 6",
       "2 2 6",
       {"before", "success"},
       1},
      {pshAllowAndSuppress, cecNoError, "", "2 2 6", {"before", "success"}, 1},
  };
  for (const Case& c : cases) {
    Events.clear();
    const auto output = Multiply(plates, c.policy, true);
    SCOPED_TRACE(std::string(EnumName(c.policy)));
    EXPECT_EQ(output->ErrorCode, c.code);
    EXPECT_EQ(output->AdditionalInfo, c.info);
    EXPECT_EQ(Depths(), c.depths) << "the first ran and was rolled back; the third did not run";
    EXPECT_EQ(Events, c.events);
    EXPECT_EQ(F.Manager.UndoCount(), c.undoSteps) << "one snapshot for all targets";
    // Undoing and then emptying the stacks gives the next policy the same depths and an undo count
    // of 0 again.
    if (F.Manager.UndoCount() > 0) {
      EXPECT_EQ(F.Manager.GetUndoName(0), "multiply");
      F.Manager.Undo();
      F.Manager.ClearRevertStacks();
    }
    EXPECT_EQ(Depths(), "1 2 3");
  }
}

TEST_F(CommandExecutionHelpersTest, ATargetWithoutTheCommandIsSkippedOrStopsEverything) {
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TEchoOnlyAccessor>());
  // The group stands between two plates, so a run that stopped late would already have changed
  // plate 1.
  const TTargetObjects targets{F.Plate(1), F.Group.get(), F.Plate(3)};

  const auto warned = Multiply(targets, pshAllowAndWarn);
  EXPECT_EQ(warned->ErrorCode, cecNoError);
  EXPECT_EQ(warned->AdditionalInfo, "Depth = 2\r\nDepth = 6") << "no line for the skipped member";
  // Back to 1 2 3, which the second run needs for its "nothing ran" check.
  F.Manager.Undo();

  Events.clear();
  const auto stopped = Multiply(targets, pshDontAllow, true);
  EXPECT_EQ(stopped->ErrorCode, cecZeroCommandMatches);
  // The name before the colon comes from the group's accessor, not from GetName as it does for the
  // plates.
  EXPECT_EQ(stopped->AdditionalInfo,
            TObjectAccessors::GetAccessorFor(F.Group.get())->GetCommandsCompatibleObjectName(F.Group.get()) + ": " +
                GetCommandErrorMessage(cecZeroCommandMatches, F.Group.get(), "multiply"));
  EXPECT_EQ(Depths(), "1 2 3") << "nothing ran";
  EXPECT_TRUE(Events.empty());
}

TEST_F(CommandExecutionHelpersTest, ATargetWithoutAnyAccessorFailsLikeAMissingCommand) {
  // Both sets go, the observable ones first, and they return in the opposite order. They are
  // restored before the first check, so later tests find the registry as it was.
  UnregisterObservableObjectAccessors();
  UnregisterBaseObjectAccessors();
  const TTargetObjects targets{F.Plate(1), F.Group.get()};
  const auto output = Multiply(targets, pshDontAllow);
  RegisterBaseObjectAccessors();
  RegisterObservableObjectAccessors();
  EXPECT_EQ(output->ErrorCode, cecZeroCommandMatches);
  EXPECT_EQ(output->AdditionalInfo, GetCommandErrorMessage(cecZeroCommandMatches, F.Group.get(), "multiply"));
  EXPECT_EQ(Depths(), "1 2 3");
}

TEST_F(CommandExecutionHelpersTest, FailuresEverywhereAndRefusedTargetSets) {
  SetOutsideUndo([&] {
    F.Plate(1)->Flag()->SetValue(true);
    F.Plate(2)->Flag()->SetValue(true);
  });
  // Allowing partial success does not help when no target succeeds: the code is an error and the
  // transaction is reverted, even under the policy that suppresses messages.
  const auto allFail = Multiply({F.Plate(1), F.Plate(2)}, pshAllowAndSuppress);
  EXPECT_EQ(allFail->ErrorCode, cecExecutionFailed);
  EXPECT_EQ(Events, (std::vector<std::string>{"before", "failure"}));

  Events.clear();
  EXPECT_EQ(Multiply({}, pshAllowAndWarn)->ErrorCode, cecCouldNotExecute) << "no targets";
  // These items belong to another object manager than the fixture's. One undo transaction cannot
  // span both, and the set is refused before plate 3 is touched.
  ManyCommandItems elsewhere(1);
  const auto mixed = Multiply({F.Plate(3), elsewhere.Items[0].get()}, pshAllowAndWarn);
  EXPECT_EQ(mixed->ErrorCode, cecCouldNotExecute);
  EXPECT_EQ(mixed->AdditionalInfo, "Not all target objects have the same object manager");
  EXPECT_EQ(Depth(3), 3.0);
  EXPECT_TRUE(Events.empty()) << "no event for refused target sets";

  // Plate 3 has no flag set, so the prediction reports no error, yet its depth stays 3.
  const auto predicted = Multiply({F.Plate(3)}, pshDontAllow, false, true);
  EXPECT_FALSE(predicted->HasError());
  EXPECT_EQ(Depth(3), 3.0);
  EXPECT_TRUE(Events.empty()) << "a prediction fires no event";
}

TEST_F(CommandExecutionHelpersTest, AnExceptionFiresTheAfterEventAndPassesOn) {
  // The label makes the command throw on plate 2, after plate 1 has been handled.
  SetOutsideUndo([&] { F.Plate(2)->Label()->SetValue("raise"); });
  EXPECT_THROW(Multiply({F.Plate(1), F.Plate(2), F.Plate(3)}, pshDontAllow), Exception);
  // Nothing had written an error to the output when the exception left the command, so the success
  // callback is the one that runs. What matters is that it closes the snapshot.
  EXPECT_EQ(Events, (std::vector<std::string>{"before", "success"})) << "decided by the output at that moment";
  EXPECT_FALSE(F.Manager.RevertStacksManager()->IsSnapshotOpened());
}

TEST_F(CommandExecutionHelpersTest, GroupHandlersTakeTheSequencesObjectsOnceWithTheParametersAfterIt) {
  SetOutsideUndo([&] { F.Soil->Ref()->SetValue(F.Plate(2)); });
  // Plate 1 comes in twice, directly and as a member of the group. The targets keep its first
  // place and drop the repeat, and the two values after the sequence become the parameters of each
  // target.
  const auto input = Values({Obj(F.Plate(1)), Obj(F.Group.get()), Num(2), Txt("rest")});
  TGroupCommandHandler handler("multiply", input.get(), TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(),
                               false);
  EXPECT_EQ(handler.TargetObjects(), (TTargetObjects{F.Plate(1), F.Plate(2), F.Plate(3)}));
  ASSERT_EQ(handler.TargetCommandParameters().size(), 3u);
  for (const auto& parameters : handler.TargetCommandParameters()) {
    ASSERT_EQ(parameters->Count(), 2);
    EXPECT_EQ(parameters->GetItem(0), input->GetItem(2));
    EXPECT_FALSE(parameters->GetOwned(0)) << "the caller keeps its parameters";
  }

  // The last constructor argument decides what a reference property stands for: true gives the
  // plate it refers to, false gives the property itself as the target.
  const auto throughProperty = Values({Obj(F.Soil->Ref()), Num(2)});
  TGroupCommandHandler dereferenced("multiply", throughProperty.get(),
                                    TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(), true);
  EXPECT_EQ(dereferenced.TargetObjects(), (TTargetObjects{F.Plate(2)}));
  TGroupCommandHandler literal("multiply", throughProperty.get(),
                               TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(), false);
  EXPECT_EQ(literal.TargetObjects(), (TTargetObjects{F.Soil->Ref()}));

  TCommandOutput output;
  output.InitializeAsOK();
  dereferenced.Execute(output, false);
  EXPECT_FALSE(output.HasError());
  // Plate 2 goes from 2 to 4 outside the fixture's callbacks. This change is a separate undo step
  // and stays when the next one is undone.
  EXPECT_EQ(Depth(2), 4.0);

  // The multi-object form: its own parameters per target.
  const auto three = Values({Num(3)});
  const auto ten = Values({Num(10)});
  // Targets and parameter lists are paired by position: plate 1 gets 1 * 3 = 3 and plate 3 gets 3
  // * 10 = 30.
  TMultiObjectParamCommandHandler perTarget("multiply", {F.Plate(1), F.Plate(3)}, {three.get(), ten.get()});
  perTarget.UseUndoTransaction();
  output.InitializeAsOK();
  perTarget.Execute(output, false);
  EXPECT_EQ(Depths(), "3 4 30");
  ASSERT_EQ(F.Manager.UndoCount(), 2);
  EXPECT_EQ(F.Manager.GetUndoName(0), "multiply");
  F.Manager.Undo();
  EXPECT_EQ(Depths(), "1 4 3") << "both targets in one step";
}

TEST(KeyValuePairListTest, PairsAreReadUntilOneDoesNotMatchAndTheLaterOfEqualKeysWins) {
  const auto values =
      Values({Int(0), Txt("Colour"), Int(1), Txt(" Name "), Txt("x"), Txt("colour"), Set({Int(2), Int(3)})});
  // Reading starts at index 1, past the integer, and gives three pairs: Colour with 1, Name with
  // "x", and colour with the set. Trimming applies to the keys.
  const TKeyValuePairList trimmed(TComParKeyValuePair::StaticClassType(), values.get(), 1, true);
  ASSERT_EQ(trimmed.Count(), 3);
  EXPECT_EQ(trimmed.GetItem(1)->Key(), "Name");
  EXPECT_EQ(trimmed.GetItem(1)->NewValueParameters()->GetItem(0), values->GetItem(4));
  // Lookup ignores case, and both index 0 and index 2 match. The later pair is returned.
  const TKeyValuePair* colour = trimmed.Get("COLOUR");
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour, trimmed.GetItem(2));
  EXPECT_EQ(colour->NewValueParameters()->Count(), 1) << "the set is the value";
  EXPECT_EQ(trimmed.Get("Depth"), nullptr);
  EXPECT_THROW(trimmed.GetItem(3), EListError);
  const TKeyValuePairList untrimmed(TComParKeyValuePair::StaticClassType(), values.get(), 1, false);
  EXPECT_EQ(untrimmed.GetItem(1)->Key(), " Name ");
  EXPECT_EQ(TKeyValuePairList(TComParKeyValuePair::StaticClassType(), values.get(), 0, true).Count(), 0)
      << "an integer is no key";
}

TEST(KeyValuePairListTest, WrittenPairsWithoutValueOrKeyAreInvalidParameters) {
  struct Case {
    const char* what;
    std::unique_ptr<TCommandParameterList> values;
    bool valid;
  };
  // The plain constructor just stops at the first value that is no pair, while CreateChecked
  // refuses what is left over. With trimming on, a key of one blank counts as empty. No values at
  // all give a valid, empty list.
  Case cases[] = {
      {"pairs", Values({Txt("a"), Int(1), Txt("b"), Txt("c")}), true},
      {"nothing", Values({}), true},
      {"a key without value", Values({Txt("a"), Int(1), Txt("b")}), false},
      {"an empty key", Values({Txt(" "), Int(1)}), false},
      {"no key", Values({Int(1), Int(2)}), false},
  };
  for (Case& c : cases) {
    TCommandOutput output;
    output.InitializeAsOK();
    // A refusal shows twice, as a null list and as an error in the output, so a caller may test
    // either.
    const auto list =
        TKeyValuePairList::CreateChecked(TComParKeyValuePair::StaticClassType(), c.values.get(), 0, true, output);
    EXPECT_EQ(list != nullptr, c.valid) << c.what;
    EXPECT_EQ(output.ErrorCode, c.valid ? cecNoError : cecInvalidParameters) << c.what;
    if (!c.valid) {
      EXPECT_EQ(output.AdditionalInfo, GetCommandErrorMessage(cecInvalidParameters, nullptr, "")) << c.what;
    }
  }
}

}  // namespace command_execution_helpers_test
}  // namespace qvx
