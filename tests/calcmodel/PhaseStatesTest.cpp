// The state-feature framework, the general phase state and the loading states.
#include <gtest/gtest.h>

#include "model/QvxDeformStates.h"
#include "model/QvxPorePresStates.h"
#include "model/QvxReachedStates.h"
#include "tests/support/PhaseTree.h"

namespace qvx::phase_states_test {

// Each test gets its own tree with a single phase under the initial one. That phase begins
// plastic, with staged construction as loading and phreatic pressures, which is the starting point
// the tests below rely on.
struct PhaseStatesTest : ::testing::Test {
  test::PhaseTree tree;
  TQvxNonInitialPhase* phase = tree.Add(tree.Initial);

  // Asks the phase every time, because a change of kind replaces the state object. Tests that keep
  // the returned pointer do so on purpose, to follow the old state through undo and redo.
  TPSDeformation* deform() { return phase->DeformState(); }
};

TEST_F(PhaseStatesTest, ANewPhaseCarriesOneStateOfEachAspect) {
  ASSERT_NE(deform(), nullptr);
  EXPECT_EQ(&deform()->ClassType(), &TPSDPlastic::StaticClassType());
  ASSERT_NE(phase->LoadingState(), nullptr);
  EXPECT_EQ(&phase->LoadingState()->ClassType(), &TLSStageConstruction::StaticClassType());
  EXPECT_EQ(&phase->PorePresState()->ClassType(), &TPSPPPhreatic::StaticClassType());
  EXPECT_NE(phase->ReachedState(), nullptr);
  // Three, although the phase answers for four states: the loading state hangs under the
  // deformation state, where the next line counts it.
  EXPECT_EQ(phase->GetUserFeaturesCount(), 3);
  EXPECT_EQ(deform()->CountFeaturesOfType(&TPSLoading::StaticClassType(), true), 1);
  // The general state's defaults.
  EXPECT_TRUE(deform()->UseDefaultIterativeParams());
  EXPECT_EQ(deform()->MaxSteps(), 1000);
  EXPECT_DOUBLE_EQ(deform()->ToleratedError(), 0.01);
  EXPECT_DOUBLE_EQ(deform()->OverRelaxation(), 1.2);
  // Building the phase leaves nothing to undo, so the first undo in a test takes back the test's
  // own change.
  EXPECT_EQ(tree.Manager->UndoCount(), 0);
}

TEST_F(PhaseStatesTest, AnotherKindTakesOverTheValuesItDoesNotForce) {
  TPSDeformation* plastic = deform();
  // Has to come first: while the default parameters are in use, the number of steps is read-only
  // and held at 1000. The values that follow differ from what the safety kind forces, 250 against
  // 100 and 9 against 5, so copied and forced values can be told apart.
  plastic->SetUseDefaultIterativeParams(false);
  plastic->SetMaxSteps(250);
  plastic->SetBoolean("UseCavitationCutOff", true);
  plastic->SetInteger("MaxUnloadingSteps", 9);
  static_cast<TLSStageConstruction*>(phase->LoadingState())->SetSumMStage(0.5);

  const int undoCount = tree.Manager->UndoCount();
  phase->SetDeformCalcType(&TPSDSafety::StaticClassType());
  // The new deformation state, its copied values and the change of loading state together make one
  // undo step. Split up, a single undo would leave the phase between two kinds.
  EXPECT_EQ(tree.Manager->UndoCount(), undoCount + 1);
  TPSDeformation* safety = deform();
  ASSERT_NE(safety, nullptr);
  EXPECT_EQ(&safety->ClassType(), &TPSDSafety::StaticClassType());
  // Freed here means out of use, not destroyed: the object is kept for undo, which puts back this
  // same object and not a copy, as the pointer comparison below shows.
  EXPECT_TRUE(plastic->IsFreed());
  EXPECT_EQ(phase->CountFeaturesOfType(&TPSDeformation::StaticClassType(), true), 1);
  // Copied: the cavitation option; forced by the safety kind: 100 steps, 5 unloading steps.
  EXPECT_TRUE(safety->CavitationCutOff());
  EXPECT_EQ(safety->MaxSteps(), 100);
  EXPECT_EQ(safety->MaxUnloadingSteps(), 5);
  // The staged-construction loading is not a safety kind: incremental multipliers.
  EXPECT_EQ(safety->GetLoadingType(), &TLSIncrementalMsf::StaticClassType());
  EXPECT_EQ(&phase->LoadingState()->ClassType(), &TLSIncrementalMsf::StaticClassType());

  // Undo brings the plastic state back with its values.
  tree.Manager->Undo();
  EXPECT_EQ(deform(), plastic);
  EXPECT_FALSE(plastic->IsFreed());
  EXPECT_EQ(plastic->MaxSteps(), 250);
  EXPECT_TRUE(phase->IsPlastic());
  EXPECT_DOUBLE_EQ(static_cast<TLSStageConstruction*>(phase->LoadingState())->SumMStage(), 0.5);
  tree.Manager->Redo();
  EXPECT_TRUE(phase->IsSafety());
  // Redo likewise returns the safety state made by the first swap. Creating another one would
  // leave later steps in the history pointing at the wrong object.
  EXPECT_EQ(deform(), safety);
  EXPECT_EQ(deform()->MaxSteps(), 100);
  EXPECT_TRUE(deform()->CavitationCutOff());
  EXPECT_EQ(&phase->LoadingState()->ClassType(), &TLSIncrementalMsf::StaticClassType());
  // A change of the new state after the swap is a step of its own.
  safety->SetBoolean("UseCavitationCutOff", false);
  // Only the option goes back. If the change had been merged into the swap, this undo would have
  // removed the safety state too.
  tree.Manager->Undo();
  EXPECT_TRUE(safety->CavitationCutOff());
}

TEST_F(PhaseStatesTest, TheSameKindKeepsTheStateAndItsValues) {
  TPSDeformation* plastic = deform();
  plastic->SetUseDefaultIterativeParams(false);
  plastic->SetMaxSteps(250);
  // The enumeration still names the class of the present state, so synchronising has nothing to
  // replace and returns the same object. Building a new state here would cost the phase its
  // identity in the history.
  EXPECT_EQ(SynchronizeUFStateWithIPClassEnum(phase, phase->DeformCalcTypeIP()), plastic);
  EXPECT_EQ(plastic->MaxSteps(), 250);
}

TEST_F(PhaseStatesTest, DefaultIterationParametersForceAndLock) {
  TPSDeformation* state = deform();
  EXPECT_TRUE(state->IntegerIP("MaxSteps")->ReadOnly() == false || state->UseDefaultIterativeParams());
  state->SetUseDefaultIterativeParams(false);
  for (const char* name : {"MaxSteps", "ToleratedError", "OverRelaxation"})
    EXPECT_FALSE(state->GetIntrinsicPropertyByName(name)->ReadOnly()) << name;
  // 77 and 0.2 differ from the defaults 1000 and 0.01, so the checks after switching the defaults
  // on show that the values were really overwritten and not just locked.
  state->SetMaxSteps(77);
  state->SetToleratedError(0.2);
  state->SetUseDefaultIterativeParams(true);
  EXPECT_EQ(state->MaxSteps(), 1000);
  EXPECT_DOUBLE_EQ(state->ToleratedError(), 0.01);
  for (const char* name : {"MaxSteps", "ToleratedError", "OverRelaxation"})
    EXPECT_TRUE(state->GetIntrinsicPropertyByName(name)->ReadOnly()) << name;
  // Off again: unlocked, the values stay.
  state->SetUseDefaultIterativeParams(false);
  EXPECT_FALSE(state->GetIntrinsicPropertyByName("MaxSteps")->ReadOnly());
  // The 77 entered earlier is gone for good: switching the defaults off only unlocks and does not
  // bring back former values.
  EXPECT_EQ(state->MaxSteps(), 1000);
}

TEST_F(PhaseStatesTest, CopyingSkipsAnEnumerationValueTheTargetHasDisabled) {
  // Without a manager the two states stand on their own, so no rule of a phase interferes with the
  // copy. The cast gives the null pointer the type of the manager parameter.
  auto source = TPSDConsolidation::Create(static_cast<TQvxObjectManager*>(nullptr));
  auto target = TPSDConsolidation::Create(static_cast<TQvxObjectManager*>(nullptr));
  source->LoadingTypeIP()->SetClassValue(&TLSMinPorePressure::StaticClassType());
  // The control value: 8 arriving in the target proves that the copy ran and passed over only the
  // loading type, instead of stopping at the value it could not take.
  source->SetInteger("MaxUnloadingSteps", 8);
  target->LoadingTypeIP()->DisableClassValue(&TLSMinPorePressure::StaticClassType());
  target->CopyIntrinsicPropertiesFrom(source.get(), TCopyIPOptions{cipoIncludeReadonly});
  EXPECT_EQ(target->GetLoadingType(), &TLSStageConstruction::StaticClassType());
  EXPECT_EQ(target->MaxUnloadingSteps(), 8);
  // Enabled, it is copied.
  target->LoadingTypeIP()->EnableClassValue(&TLSMinPorePressure::StaticClassType());
  target->CopyIntrinsicPropertiesFrom(source.get(), TCopyIPOptions{cipoIncludeReadonly});
  EXPECT_EQ(target->GetLoadingType(), &TLSMinPorePressure::StaticClassType());
}

TEST_F(PhaseStatesTest, TheModifiedFlagFollowsThePhasesPermission) {
  TPSDeformation* state = deform();
  int told = 0;
  phase->OnStageOrWaterModified = [&](TObject* Sender) {
    EXPECT_EQ(Sender, phase);
    ++told;
  };
  state->SetIsModified(false);
  // The count starts again after the flag has been brought to a known false, so the 1 expected
  // below stands for the change to true alone.
  told = 0;
  state->SetIsModified(true);
  EXPECT_TRUE(state->IsModified());
  EXPECT_EQ(told, 1);
  // Under the lock a change of the flag is ignored without an error, so a caller cannot assume
  // that it took effect. Locks do not nest: a second one throws, and as it leaves nothing behind,
  // one unlock is enough to make the flag writable again.
  tree.List->LockModificationFlags();
  state->SetIsModified(false);
  EXPECT_TRUE(state->IsModified());
  EXPECT_THROW(tree.List->LockModificationFlags(), EQvxPhaseException);
  tree.List->UnlockModificationFlags(false);
  state->SetIsModified(false);
  EXPECT_FALSE(state->IsModified());
  // A state without a phase may always set it.
  auto loose = TPSDPlastic::Create(static_cast<TQvxObjectManager*>(nullptr));
  loose->SetIsModified(true);
  EXPECT_TRUE(loose->IsModified());
}

TEST_F(PhaseStatesTest, CaptionsAndSubObjects) {
  phase->SetName("Phase_3");
  EXPECT_EQ(deform()->GetDescriptiveCaption(), "Phase_3.Deform");
  EXPECT_EQ(phase->PorePresState()->GetDescriptiveCaption(), "Phase_3.Flow");
  auto loose = TPSDPlastic::Create(static_cast<TQvxObjectManager*>(nullptr));
  // The qualified call goes past the override to the base version. With no phase to supply the
  // part before the dot, the caption has to be the one of a plain object.
  EXPECT_EQ(loose->GetDescriptiveCaption(), loose->TQvxObject::GetDescriptiveCaption());
  // "Loading" addressed on a deformation state is its loading state, whatever its kind.
  EXPECT_EQ(deform()->GetSubObjectByIdentifier("Loading"), phase->LoadingState());
  // On the phase: the states by type name, "PorePressure" for the flow state, and
  // properties of the states.
  EXPECT_EQ(phase->GetSubObjectByIdentifier("Deform"), deform());
  // Written in lower case on purpose: the lookup does not depend on the case of this name.
  EXPECT_EQ(phase->GetSubObjectByIdentifier("porepressure"), phase->PorePresState());
  EXPECT_EQ(phase->GetSubObjectByIdentifier("SumMstage"),
            phase->LoadingState()->GetIntrinsicPropertyByName("SumMstage"));
  EXPECT_EQ(phase->GetSubObjectByIdentifier("ThermalCalcType"),
            phase->PorePresState()->GetIntrinsicPropertyByName("ThermalCalcType"));
  // An unknown name gives null and no exception, so callers have to test the result.
  EXPECT_EQ(phase->GetSubObjectByIdentifier("NoSuchThing"), nullptr);
}

// A swap names the new state (and its loading state) after the old one, so the
// number the new state took first is free again; states of new phases take the
// lowest free numbers.
TEST_F(PhaseStatesTest, ASwapHandsTheNamesBackAndNewStatesTakeTheLowestFreeNumbers) {
  // The names are copied as strings because the states that carry them are replaced below.
  const std::string deformName = deform()->Name();
  const std::string loadingName = phase->LoadingState()->Name();
  const int count = tree.Manager->ObjectRegistry()->Count();
  // Three round trips make six swaps, so a name or a registry entry lost per swap would add up and
  // show. The unchanged count also means that the replaced states leave the registry, even though
  // undo can still bring them back.
  for (int i = 0; i < 3; ++i) {
    phase->SetDeformCalcType(&TPSDSafety::StaticClassType());
    phase->SetDeformCalcType(&TPSDPlastic::StaticClassType());
  }
  EXPECT_EQ(deform()->Name(), deformName);
  EXPECT_EQ(phase->LoadingState()->Name(), loadingName);
  EXPECT_EQ(tree.Manager->ObjectRegistry()->Count(), count);
  // The next phase's states follow the first ones.
  TQvxNonInitialPhase* next = tree.Add(phase);
  TQvxObjectRegistry* registry = tree.Manager->ObjectRegistry();
  std::string root;
  std::int32_t first = 0, second = 0;
  ASSERT_TRUE(TQvxObjectRegistry::SplitInRootAndIndex(deformName, root, first));
  // Both calls write to the same root, which is not looked at; only the two numbers are compared.
  ASSERT_TRUE(TQvxObjectRegistry::SplitInRootAndIndex(next->DeformState()->Name(), root, second));
  EXPECT_EQ(second, first + 1) << next->DeformState()->Name();
  // A number freed below the others is the next one given.
  const std::string freed = deform()->Name();
  // The swap comes before the renaming so that the name has passed to a new state. Once that one
  // is renamed, the name must be free, which also requires that the replaced plastic state no
  // longer holds it. Its number lies below that of the next phase's state, so the third phase gets
  // it.
  phase->SetDeformCalcType(&TPSDSafety::StaticClassType());
  deform()->SetName("Renamed");
  EXPECT_EQ(registry->GetObject(freed), nullptr);
  TQvxNonInitialPhase* third = tree.Add(phase);
  EXPECT_EQ(third->DeformState()->Name(), freed);
}

TEST_F(PhaseStatesTest, TheTypedStateEnumerationCannotHoldAClassReference) {
  // The enumeration holds a class reference, a pointer of 8 bytes on a 64-bit platform, and the
  // general value access rejects that size; the messages report it. UFSValue is the way to read
  // the class.
  auto* typed = dynamic_cast<TIPUFStateEnumTyped<TPSLoading>*>(deform()->LoadingTypeIP());
  ASSERT_NE(typed, nullptr);
  try {
    typed->GetValue();
    // Reached only if the call does not throw. Without it a missing exception would let the test
    // pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unexpected result size while retrieving enumeration value: 8");
  }
  try {
    typed->SetValue(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unexpected value size while setting enumeration: 8");
  }
  // The refused assignment has left the value as it was.
  EXPECT_EQ(typed->UFSValue(), &TLSStageConstruction::StaticClassType());
}

// ---------------------------------------------------------------------------
// Loading states

TEST_F(PhaseStatesTest, LoadingKindsAndTheirValues) {
  auto* staged = static_cast<TLSStageConstruction*>(phase->LoadingState());
  EXPECT_EQ(staged->SumMStage(), 1.0);
  // The value is not kept as entered but comes out as 0.001, so code that sets it has to read it
  // back before relying on it.
  staged->SetSumMStage(0.0005);
  EXPECT_EQ(staged->SumMStage(), 0.001);

  // Minimum excess pore pressure needs a consolidation phase.
  phase->SetDeformCalcType(&TPSDConsolidation::StaticClassType());
  // Setting the loading type replaces the loading state object, so it is asked for again and its
  // class checked before use. The count below shows that the old one was replaced and not joined
  // by a second.
  deform()->SetLoadingType(&TLSMinPorePressure::StaticClassType());
  auto* minimum = dynamic_cast<TLSMinPorePressure*>(phase->LoadingState());
  ASSERT_NE(minimum, nullptr);
  EXPECT_EQ(minimum->PStop(), 1000.0);
  EXPECT_EQ(deform()->GetLoadingStateEnumString(), "Minimum excess pore pressure");
  EXPECT_EQ(deform()->CountFeaturesOfType(&TPSLoading::StaticClassType(), true), 1);
  deform()->SetLoadingType(&TLSDegreeOfConsolid::StaticClassType());
  EXPECT_EQ(static_cast<TLSDegreeOfConsolid*>(phase->LoadingState())->DegreeOfConsolidation(), 90.0);

  // The dummy kind declares only what a parentable object has.
  auto dummy = TLSDummy::Create(static_cast<TQvxObjectManager*>(nullptr));
  auto parentable = MetaClassAccess::Downcast<TQvxParentableObject>(
      TQvxParentableObject::StaticClassType().Create(static_cast<TQvxObjectManager*>(nullptr)));
  // Compared with a bare parentable object and not with a fixed number, so a property added to the
  // base class does not break the test, while one added to the dummy does.
  EXPECT_EQ(dummy->GetIntrinsicPropertiesCount(), parentable->GetIntrinsicPropertiesCount());
}

}  // namespace qvx::phase_states_test
