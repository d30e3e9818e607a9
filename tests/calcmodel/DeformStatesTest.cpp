// The deformation state and its kinds.
#include <gtest/gtest.h>

#include "model/QvxDeformStates.h"
#include "model/QvxPorePresStates.h"
#include "tests/support/PhaseTree.h"
#include "tests/support/ScopedMPMMode.h"

namespace qvx::deform_states_test {

// Each test gets its own tree with one phase under the initial phase. deform() looks the state up
// at each call because a change of kind gives the phase a state of another class, or none. A
// pointer taken before such a change does not describe the phase afterwards.
struct DeformStatesTest : ::testing::Test {
  test::PhaseTree tree;
  TQvxNonInitialPhase* phase = tree.Add(tree.Initial);

  TPSDeformation* deform() { return phase->DeformState(); }
  TQvxIntrinsicProperty* prop(const char* AName) { return deform()->GetIntrinsicPropertyByName(AName); }
  void kind(const TQvxUserFeatureClass* AClass) { phase->SetDeformCalcType(AClass); }
};

TEST_F(DeformStatesTest, InitialAndForcedValues) {
  TPSDeformation* state = deform();
  EXPECT_TRUE(state->IgnoreSuction());
  EXPECT_EQ(state->SumMWeight(), 1.0);
  EXPECT_EQ(state->ArcLengthControl(), alcOn);
  EXPECT_EQ(state->MaxUnloadingSteps(), 5);
  EXPECT_EQ(state->MaxIterations(), 60);
  EXPECT_EQ(state->DesiredMinIterations(), 6);
  EXPECT_EQ(state->DesiredMaxIterations(), 15);
  EXPECT_TRUE(state->IgnoreUndrainedActivatedClusters());
  EXPECT_FALSE(prop("ForceFullyDrainedOnActivation")->IsPublished());
  EXPECT_TRUE(state->IsLoadingStagedConstruction());
  EXPECT_TRUE(state->AllowTime());
  EXPECT_TRUE(state->HasOwnStageSettings());
  // Resetting displacements follows whether the parent is the initial phase.
  EXPECT_TRUE(state->ResetDisplacements());
  EXPECT_TRUE(state->ResetSmallStrain());
  EXPECT_FALSE(tree.Add(phase)->DeformState()->ResetDisplacements());
  // Cavitation stress: 1e8 under the initial phase's own state, 1e5 elsewhere.
  EXPECT_EQ(state->CavitationStress(), 1e5);
  tree.Initial->SetDeformCalcType(&TPSDGravityLoading::StaticClassType());
  EXPECT_EQ(tree.Initial->DeformState()->CavitationStress(), 1e8);
}

TEST_F(DeformStatesTest, UpdatedMeshControlsUpdatedWaterPressures) {
  TPSDeformation* state = deform();
  state->SetUseUpdatedMesh(true);
  EXPECT_FALSE(prop("UseUpdatedWaterPressures")->ReadOnly());
  state->SetUseUpdatedWaterPressures(true);
  // Switching the mesh option off does two things to the dependent option: it clears the value and
  // locks it.
  state->SetUseUpdatedMesh(false);
  EXPECT_FALSE(state->UseUpdatedWaterPressures());
  EXPECT_TRUE(prop("UseUpdatedWaterPressures")->ReadOnly());
  // Switching the mesh on again only unlocks the dependent option. Its value was true before the
  // switch-off, was cleared then, and stays false until it is set anew.
  state->SetUseUpdatedMesh(true);
  EXPECT_FALSE(prop("UseUpdatedWaterPressures")->ReadOnly());
  EXPECT_FALSE(state->UseUpdatedWaterPressures());
  // Undo restores the values without running the rule again.
  state->SetUseUpdatedWaterPressures(true);
  // The switch-off clears both values, and a single Undo brings both back, so the clearing made by
  // the rule belongs to the same undo step as the change that caused it.
  state->SetUseUpdatedMesh(false);
  tree.Manager->Undo();
  EXPECT_TRUE(state->UseUpdatedMesh());
  EXPECT_TRUE(state->UseUpdatedWaterPressures());
}

TEST_F(DeformStatesTest, TheSubspaceAcceleratorAndLineSearchLockEachOther) {
  TPSDeformation* state = deform();
  state->SetUseDefaultIterativeParams(false);
  state->SetOverRelaxation(1.7);
  // Turning the accelerator on pulls over-relaxation back from 1.7 to 1.0 and locks it together
  // with line search. The subspace size, which only matters to the accelerator, opens up.
  state->SetBoolean("UseSubspaceAccelerator", true);
  EXPECT_DOUBLE_EQ(state->OverRelaxation(), 1.0);
  EXPECT_TRUE(prop("UseLineSearch")->ReadOnly());
  EXPECT_TRUE(prop("OverRelaxation")->ReadOnly());
  EXPECT_FALSE(prop("SubspaceSize")->ReadOnly());
  // The accelerator has to go off first, since UseLineSearch is read-only while it is on. The lock
  // then works the other way round.
  state->SetBoolean("UseSubspaceAccelerator", false);
  state->SetBoolean("UseLineSearch", true);
  EXPECT_TRUE(prop("UseSubspaceAccelerator")->ReadOnly());
  EXPECT_TRUE(prop("SubspaceSize")->ReadOnly());
}

TEST_F(DeformStatesTest, CavitationAndSmallStrainOptionsUnlockWithTheirSwitch) {
  TPSDeformation* state = deform();
  EXPECT_TRUE(prop("CavitationStress")->ReadOnly());
  state->SetBoolean("UseCavitationCutOff", true);
  EXPECT_FALSE(prop("CavitationStress")->ReadOnly());
  // Keeping the displacements also turns ResetSmallStrain off, which starts as true, and locks it.
  // Small strain can thus not be reset while the displacements are kept.
  state->SetResetDisplacements(false);
  EXPECT_FALSE(state->ResetSmallStrain());
  EXPECT_TRUE(prop("ResetSmallStrain")->ReadOnly());
}

TEST_F(DeformStatesTest, LoadFractionOptionsOnlyWithStagedConstruction) {
  kind(&TPSDConsolidation::StaticClassType());
  deform()->SetUseDefaultIterativeParams(false);
  EXPECT_TRUE(prop("MaxLoadFractionPerStep")->IsPublished());
  EXPECT_FALSE(prop("MaxLoadFractionPerStep")->ReadOnly());
  // Changing only the loading type, with the kind still consolidation, both hides and locks the
  // options. A property has these two flags separately, so the loop checks both for each name.
  deform()->SetLoadingType(&TLSDegreeOfConsolid::StaticClassType());
  for (const char* name : {"MaxLoadFractionPerStep", "UseGradualError", "MaxUnloadingSteps"}) {
    EXPECT_FALSE(prop(name)->IsPublished()) << name;
    EXPECT_TRUE(prop(name)->ReadOnly()) << name;
  }
  EXPECT_FALSE(deform()->AllowTime());
  EXPECT_FALSE(deform()->HasOwnStageSettings());
}

TEST_F(DeformStatesTest, TheWeightMultiplierReachesTheSafetyPhasesThatFollow) {
  // Two phases under the same parent, differing only in kind: the safety phase takes over the
  // parent's 0.8, while the plastic one stays at its own 1.0.
  auto* safety = tree.Add(phase);
  safety->SetDeformCalcType(&TPSDSafety::StaticClassType());
  auto* plastic = tree.Add(phase);
  deform()->SetSumMWeight(0.8);
  EXPECT_DOUBLE_EQ(safety->DeformState()->SumMWeight(), 0.8);
  EXPECT_DOUBLE_EQ(plastic->DeformState()->SumMWeight(), 1.0);
  // A safety phase made under it starts with it.
  auto* later = tree.Add(phase);
  later->SetDeformCalcType(&TPSDSafety::StaticClassType());
  EXPECT_DOUBLE_EQ(later->DeformState()->SumMWeight(), 0.8);
  // A safety phase starts with the incremental multiplier as loading type, and the total one can
  // be chosen in its place. The checks after that run with the total one.
  EXPECT_EQ(later->DeformState()->GetLoadingType(), &TLSIncrementalMsf::StaticClassType());
  later->DeformState()->SetLoadingType(&TLSTotalMsf::StaticClassType());
  EXPECT_EQ(later->DeformState()->GetLoadingType(), &TLSTotalMsf::StaticClassType());
  EXPECT_FALSE(later->HasOwnStageSettings());
  EXPECT_EQ(later->DeformState()->MaxSteps(), 100);
}

TEST_F(DeformStatesTest, MaterialPointPropertiesOutsideMaterialPointMode) {
  test::ScopedMPMMode mode(false);
  try {
    deform()->GetMPMCalcType();
    // ADD_FAILURE records the failure without leaving the test, so the setter below is still
    // checked when the getter raises nothing.
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "MPM property should not be queried for non-MPM projects!");
  }
  EXPECT_THROW(deform()->SetMPMCalcType(mpmctMPM), Exception);
}

TEST_F(DeformStatesTest, PlasticDrainedLeavesNoDeformationState) {
  // Not one of a phase's choices; offered here for the test.
  tree.Manager->UndoBeginSnapshot("Offer plastic drained");
  // Null is the class value that stands for plastic drained, and it is enabled before it is
  // chosen. The enabling has its own undo snapshot, so the Undo at the end takes back the choice
  // of kind, after which the phase has a state again.
  phase->DeformCalcTypeIP()->EnableClassValue(nullptr);
  tree.Manager->UndoEndSnapshot();
  kind(nullptr);
  EXPECT_EQ(phase->DeformCalcTypeString(), "Plastic drained");
  EXPECT_EQ(deform(), nullptr);
  EXPECT_FALSE(phase->HasOwnStageSettings());
  tree.Manager->Undo();
  EXPECT_NE(deform(), nullptr);
}

TEST_F(DeformStatesTest, TimeStepDeterminationOfConsolidationAndDynamicPhases) {
  const std::vector<const TQvxUserFeatureClass*> kinds{&TPSDConsolidation::StaticClassType(),
                                                       &TPSDDynamic::StaticClassType()};
  for (const TQvxUserFeatureClass* kindClass : kinds) {
    kind(kindClass);
    auto* determination = deform()->EnumerationIP("TimeStepDetermType");
    // ASSERT ends the test here, because the lines below use the pointer.
    ASSERT_NE(determination, nullptr) << kindClass->ClassName();
    EXPECT_EQ(determination->GetIntValue(), static_cast<int>(tsdtAuto));
    EXPECT_TRUE(determination->IsDisabledIntValue(static_cast<int>(tsdtSemiAuto)));
    EXPECT_FALSE(determination->IsDisabledIntValue(static_cast<int>(tsdtManual)));
    // Being disabled does not remove a choice from the display order: semi-automatic is still
    // found at visual index 1.
    EXPECT_EQ(determination->GetEnumIndexByVisualIndex(1), static_cast<int>(tsdtSemiAuto));
  }
  kind(&TPSDConsolidation::StaticClassType());
  // The cast holds only because the line before gave the phase a state of exactly this class.
  auto* consolidation = static_cast<TPSDConsolidation*>(deform());
  EXPECT_DOUBLE_EQ(consolidation->FirstTimeStep(), 8.64e-5);
  EXPECT_FALSE(prop("IgnoreUndrainedBehaviour")->IsPublished());
  EXPECT_TRUE(prop("ForceFullyDrainedOnActivation")->IsPublished());
  // Locked because the steps start as automatic. Choosing manual steps below is what opens the
  // field.
  EXPECT_TRUE(prop("FirstTimeStep")->ReadOnly());
  // While default parameters are used, any change sets automatic steps again.
  consolidation->SetUseDefaultIterativeParams(false);
  consolidation->EnumerationIP("TimeStepDetermType")->SetIntValue(static_cast<int>(tsdtManual));
  EXPECT_FALSE(prop("FirstTimeStep")->ReadOnly());
  consolidation->SetUseDefaultIterativeParams(true);
  EXPECT_TRUE(consolidation->IsTimeStepsAuto());
}

TEST_F(DeformStatesTest, DynamicSubStepsAndMaxStepsFollowTheDetermination) {
  kind(&TPSDDynamic::StaticClassType());
  auto* dynamic = static_cast<TPSDDynamic*>(deform());
  EXPECT_EQ(dynamic->NewmarkAlpha(), 0.25);
  EXPECT_EQ(dynamic->NewmarkBeta(), 0.5);
  EXPECT_EQ(dynamic->GetSubSteps(), 1);
  EXPECT_EQ(dynamic->MaxSteps(), 100);
  EXPECT_FALSE(dynamic->AllowTime());
  dynamic->SetUseDefaultIterativeParams(false);
  EXPECT_TRUE(dynamic->IsSubStepsFullyAutomatic());
  EXPECT_TRUE(prop("SubSteps")->ReadOnly());
  EXPECT_TRUE(prop("MaxSteps")->ReadOnly());
  // This one setting governs both fields: with automatic determination SubSteps and MaxSteps are
  // read-only, with manual determination both can be edited. Arc-length control is locked even
  // then.
  dynamic->SetTimeStepDetermination(tsdtManual);
  EXPECT_TRUE(dynamic->IsSubStepsManual());
  EXPECT_FALSE(prop("SubSteps")->ReadOnly());
  EXPECT_FALSE(prop("MaxSteps")->ReadOnly());
  EXPECT_TRUE(prop("ArcLengthControl")->ReadOnly());
  // The dynamic time interval is the phase's.
  phase->SetTimeInterval(2.5);
  EXPECT_EQ(dynamic->GetTimeInterval(), 2.5);
  // State and phase share one interval: the 2.5 set on the phase is read through the state, and
  // the 4.0 set through the state's property arrives in the phase.
  dynamic->SetDouble("TimeIntervalSeconds", 4.0);
  EXPECT_EQ(phase->TimeInterval(), 4.0);
  // A state made outside a phase has no interval to pass on and answers 0.0 instead of failing.
  auto loose = TPSDDynamic::Create(static_cast<TQvxObjectManager*>(nullptr));
  EXPECT_EQ(loose->GetTimeInterval(), 0.0);
}

TEST_F(DeformStatesTest, UpdatedMeshOfDynamicPhasesInMaterialPointMode) {
  test::ScopedMPMMode mode(true);
  kind(&TPSDDynamic::StaticClassType());
  // Nothing set the option here: in this mode a dynamic state that belongs to a phase reports an
  // updated mesh by itself. The loose state below, which has no phase, reports false in the same
  // mode.
  EXPECT_TRUE(deform()->UseUpdatedMesh());
  auto loose = TPSDDynamic::Create(static_cast<TQvxObjectManager*>(nullptr));
  EXPECT_FALSE(loose->UseUpdatedMesh());
}

TEST_F(DeformStatesTest, FlowOnlyPassesOnlyTheSubspaceChanges) {
  // A phase is flow only when the initial phase is.
  tree.Initial->SetDeformCalcType(&TPSDNoDeformation::StaticClassType());
  // The phase got no kind of its own here. It follows the initial phase, so its state is fetched
  // after that change and not before.
  auto* flow = deform();
  ASSERT_EQ(&flow->ClassType(), &TPSDNoDeformation::StaticClassType());
  EXPECT_FALSE(flow->AllowTime());
  EXPECT_FALSE(prop("LoadingType")->IsPublished());
  EXPECT_TRUE(prop("SubspaceSize")->IsPublished());
  int notified = 0;
  TObserver observer(TNotifyEvent([&](TObject*) { ++notified; }));
  flow->AttachObserver(&observer);
  // These two changes go through without a notification, so the counter is still 0. The subspace
  // size below is the change that reaches the observer, and it does so once.
  flow->SetBoolean("IgnoreSuction", false);
  flow->SetMaxSteps(12);
  EXPECT_EQ(notified, 0);
  flow->SetInteger("SubspaceSize", 5);
  EXPECT_EQ(notified, 1);
  // The observer is local to the test body while the state lives on in the fixture, so the two are
  // parted before the body ends.
  flow->DetachObserver(&observer);
}

TEST_F(DeformStatesTest, InitialStressKindsHideTheirOptions) {
  tree.Initial->SetDeformCalcType(&TPSDK0::StaticClassType());
  TPSDeformation* k0 = tree.Initial->DeformState();
  for (const char* name : {"MaxSteps", "UseDefaultIterationParams", "ArcLengthControl", "ResetTime",
                           "UseSubspaceAccelerator", "SubspaceSize"})
    EXPECT_FALSE(k0->GetIntrinsicPropertyByName(name)->IsPublished()) << name;
  EXPECT_FALSE(k0->AllowTime());
  // The kind also hides a property of the loading state, which is an object separate from the
  // deformation state.
  EXPECT_FALSE(tree.Initial->LoadingState()->GetIntrinsicPropertyByName("SumMstage")->IsPublished());
  tree.Initial->SetDeformCalcType(&TPSDFieldStress::StaticClassType());
  // Fetched again because the new kind comes with a new state; k0 belongs to the previous kind.
  TPSDeformation* fieldStress = tree.Initial->DeformState();
  // The weight multiplier reads 0.0 for this kind, against the 1.0 an ordinary phase starts with,
  // and the property is hidden as well.
  EXPECT_EQ(fieldStress->SumMWeight(), 0.0);
  EXPECT_FALSE(fieldStress->GetIntrinsicPropertyByName("SumMweight")->IsPublished());
}

}  // namespace qvx::deform_states_test
