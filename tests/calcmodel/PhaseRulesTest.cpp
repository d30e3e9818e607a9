// The calculation-type rules of the initial phase and of the other phases.
#include <gtest/gtest.h>

#include "model/QvxDeformStates.h"
#include "model/QvxPorePresStates.h"
#include "tests/support/PhaseTree.h"

namespace qvx::phase_rules_test {

// Gives every kind the same pointer type, so that kinds of different classes can stand in one
// braced list for a range-for and can be compared by identity, since a class is represented by one
// class object.
template <class T>
const TQvxUserFeatureClass* C() {
  return &T::StaticClassType();
}

// gtest builds the fixture anew for each test, so no change of a phase leaks into the next one.
// The members are initialised in the order of declaration: tree has to stay before p1, and p1
// before p2, as each is made from the one above. The result is the chain Initial, p1, p2.
struct PhaseRulesTest : ::testing::Test {
  test::PhaseTree tree;
  TQvxNonInitialPhase* p1 = tree.Add(tree.Initial);
  TQvxNonInitialPhase* p2 = tree.Add(p1);

  static bool enabled(TIPClassEnum* AEnum, const TQvxUserFeatureClass* AClass) {
    return AEnum->IsEnabledClassValue(AClass);
  }
  // The state is fetched on each call because a change of calculation type can replace it; a
  // pointer kept by the test could ask a state that is no longer in use. The base class as
  // parameter lets the initial phase use it too.
  static bool thermalEnabled(TQvxBasePhase* APhase, TThermalCalcType AType) {
    return !APhase->PorePresState()->ThermalCalcTypeIP()->IsDisabledIntValue(static_cast<int>(AType));
  }
};

TEST_F(PhaseRulesTest, TheInitialPhaseOffersInitialStressesAndFlowOnly) {
  TQvxInitialPhase* initial = tree.Initial;
  EXPECT_TRUE(initial->IsK0());
  for (auto* kind : {C<TPSDK0>(), C<TPSDFieldStress>(), C<TPSDGravityLoading>(), C<TPSDNoDeformation>()})
    EXPECT_TRUE(enabled(initial->DeformCalcTypeIP(), kind)) << kind->ClassName();
  // These kinds have to be refused and not merely be absent from the list above, as the
  // enumeration is asked for each class by itself.
  for (auto* kind : {C<TPSDPlastic>(), C<TPSDSafety>(), C<TPSDConsolidation>()})
    EXPECT_FALSE(enabled(initial->DeformCalcTypeIP(), kind)) << kind->ClassName();
  EXPECT_FALSE(initial->GetIntrinsicPropertyByName("PreviousPhase")->IsPublished());
  // K0: the classic solver on one core, solver settings hidden.
  EXPECT_EQ(initial->Solver(), TPhaseSolverType::stStandardIndirect);
  EXPECT_EQ(initial->MaxCores(), 1);
  for (const char* name : {"Solver", "MaxStepsStored", "MaxCores"})
    EXPECT_FALSE(initial->GetIntrinsicPropertyByName(name)->IsPublished()) << name;
  // Value and lock are checked separately: a flag that is true but still editable would pass the
  // first check and fail the second.
  EXPECT_TRUE(initial->DeformState()->IgnoreUndrainedBehaviour());
  EXPECT_TRUE(initial->DeformState()->BooleanIP("IgnoreUndrainedBehaviour")->ReadOnly());
  EXPECT_FALSE(thermalEnabled(initial, iptcUsePrevious));
  EXPECT_FALSE(thermalEnabled(initial, iptcTransient));
  // The states have names of their own, unique in the manager.
  EXPECT_EQ(initial->DeformState()->Name(), "Deform");
  EXPECT_EQ(initial->PorePresState()->Name(), "Flow");
}

TEST_F(PhaseRulesTest, FieldStressOnTheInitialPhase) {
  // All marks are cleared first, so that the loop further down can only find marks set by the
  // changes of calculation type in between. Without this, marks left from building the tree could
  // satisfy it.
  for (int i = 0; i < tree.List->Count(); ++i) tree.List->GetPhase(i)->SetMarkedForCalculation(false);
  tree.Initial->SetDeformCalcType(C<TPSDGravityLoading>());
  // Leaving K0 lifts its solver restriction: one core becomes 256 and the solver setting is shown.
  // Field stress below brings the single core and the classic solver back, so the limits go with
  // the kind and not with the initial phase as such.
  EXPECT_EQ(tree.Initial->Solver(), TPhaseSolverType::stKelvo);
  EXPECT_EQ(tree.Initial->MaxCores(), 256);
  EXPECT_TRUE(tree.Initial->GetIntrinsicPropertyByName("Solver")->IsPublished());
  tree.Initial->SetDeformCalcType(C<TPSDFieldStress>());
  EXPECT_EQ(tree.Initial->Solver(), TPhaseSolverType::stStandardIndirect);
  EXPECT_EQ(tree.Initial->MaxCores(), 1);
  EXPECT_EQ(tree.Initial->DeformState()->SumMWeight(), 0.0);
  EXPECT_FALSE(tree.Initial->DeformState()->GetIntrinsicPropertyByName("SumMweight")->IsPublished());
  for (int i = 0; i < tree.List->Count(); ++i) EXPECT_TRUE(tree.List->GetPhase(i)->MarkedForCalculation()) << i;
  // Steady-state flow stays the choice it was while it is allowed.
  EXPECT_TRUE(enabled(tree.Initial->PorePresCalcTypeIP(), C<TPSPPSteadyState>()));
  tree.Initial->SetPorePresCalcType(C<TPSPPSteadyState>());
  // Steady state is switched off while it is the current choice. The trip over K0 then makes
  // setting field stress a real change of kind, as the phase is field stress already, and the
  // rules are applied with steady state no longer allowed: phreatic is what remains, and it is
  // locked.
  tree.Initial->DisableSteadyStateFlow();
  tree.Initial->SetDeformCalcType(C<TPSDK0>());
  tree.Initial->SetDeformCalcType(C<TPSDFieldStress>());
  EXPECT_TRUE(tree.Initial->IsPorePresPhreatic());
  EXPECT_FALSE(enabled(tree.Initial->PorePresCalcTypeIP(), C<TPSPPSteadyState>()));
  EXPECT_TRUE(tree.Initial->PorePresCalcTypeIP()->ReadOnly());
  // A child of a field-stress phase starts without weight.
  p1->SetParentPhase(p2);
  p1->SetParentPhase(tree.Initial);
  EXPECT_EQ(p1->DeformState()->SumMWeight(), 0.0);
}

TEST_F(PhaseRulesTest, FlowOnlyOfTheInitialPhaseIsFollowedByEveryPhaseAndUndone) {
  // A value other than the phreatic one a new phase has, set as an undo step before the others. It
  // gives the last part of the test something to recognise when the flow-only change is undone.
  p2->SetPorePresCalcType(C<TPSPPUsePrevious>());
  tree.Initial->SetDeformCalcType(C<TPSDNoDeformation>());
  EXPECT_TRUE(tree.Initial->IsSteadyStateGWFlow());
  EXPECT_EQ(tree.Initial->Solver(), TPhaseSolverType::stKelvo);
  // Neither p1 nor p2 was touched: p1 follows the initial phase directly and p2 follows through
  // p1, so the rule has to travel down the whole chain.
  for (TQvxNonInitialPhase* phase : {p1, p2}) {
    EXPECT_TRUE(phase->IsNoDeformation());
    EXPECT_TRUE(phase->DeformCalcTypeIP()->ReadOnly());
    EXPECT_TRUE(phase->IsSteadyStateGWFlow());
    EXPECT_TRUE(enabled(phase->PorePresCalcTypeIP(), C<TPSPPTransient>()));
    // The calculation type and the state object are two things that must agree. This looks at the
    // class of the object itself, so a changed enumeration with the old state left in place would
    // be noticed.
    EXPECT_EQ(&phase->DeformState()->ClassType(), C<TPSDNoDeformation>());
  }
  // Back: plastic, with phreatic, steady-state or previous pressures only.
  tree.Initial->SetDeformCalcType(C<TPSDK0>());
  for (TQvxNonInitialPhase* phase : {p1, p2}) {
    EXPECT_TRUE(phase->IsPlastic());
    EXPECT_FALSE(phase->DeformCalcTypeIP()->ReadOnly());
    TIPUFStateEnum* porePres = phase->PorePresCalcTypeIP();
    EXPECT_TRUE(enabled(porePres, C<TPSPPPhreatic>()));
    EXPECT_TRUE(enabled(porePres, C<TPSPPSteadyState>()));
    EXPECT_TRUE(enabled(porePres, C<TPSPPUsePrevious>()));
    EXPECT_FALSE(enabled(porePres, C<TPSPPTransient>()));
    EXPECT_FALSE(enabled(phase->DeformCalcTypeIP(), C<TPSDNoDeformation>()));
  }
  // Undo the way back: every phase is flow only again; then redo.
  tree.Manager->Undo();
  // One undo is enough for the whole chain, so the changes in the following phases belong to the
  // same step as the change of the initial phase that caused them.
  for (TQvxNonInitialPhase* phase : {p1, p2}) {
    EXPECT_TRUE(phase->IsNoDeformation());
    EXPECT_EQ(&phase->DeformState()->ClassType(), C<TPSDNoDeformation>());
  }
  // The second undo takes back the flow-only change, and p2 has its previous pressures again
  // although flow only had forced steady state on it. The step that chose those pressures is still
  // on the stack, so the redo below repeats the flow-only change.
  tree.Manager->Undo();
  EXPECT_TRUE(tree.Initial->IsK0());
  EXPECT_TRUE(p2->IsPorePresUsePrevious());
  EXPECT_TRUE(p1->IsPlastic());
  tree.Manager->Redo();
  EXPECT_TRUE(p2->IsNoDeformation());
}

TEST_F(PhaseRulesTest, ANewParentDecidesWhetherAPhaseIsFlowOnly) {
  tree.Initial->SetDeformCalcType(C<TPSDNoDeformation>());
  ASSERT_TRUE(p2->IsNoDeformation());
  // Under a phase that is not flow only: plastic again.
  auto* plasticParent = tree.Add(tree.Initial);
  tree.Initial->SetDeformCalcType(C<TPSDK0>());
  ASSERT_TRUE(plasticParent->IsPlastic());
  tree.Initial->SetDeformCalcType(C<TPSDNoDeformation>());
  ASSERT_TRUE(plasticParent->IsNoDeformation());
  // p1 is flow only itself, as it follows the initial phase, so the move must not turn the phase
  // plastic: the kind of the new parent decides, not the move.
  plasticParent->SetParentPhase(p1);
  EXPECT_TRUE(plasticParent->IsNoDeformation());
  // A safety phase moved under another parent takes that parent's weight.
  tree.Initial->SetDeformCalcType(C<TPSDK0>());
  p2->SetDeformCalcType(C<TPSDSafety>());
  // 0.6 differs from the 1.0 the safety phase has under p1, so finding 0.6 after the move proves
  // that the weight came from the new parent.
  plasticParent->DeformState()->SetSumMWeight(0.6);
  p2->SetParentPhase(plasticParent);
  EXPECT_DOUBLE_EQ(p2->DeformState()->SumMWeight(), 0.6);
  // The new parent had no child before, so a count of 1 shows that the parent's side of the link
  // is kept up along with the child's.
  EXPECT_EQ(plasticParent->ChildPhasesCount(), 1);
  // Undo puts the safety phase back under its former parent, with its former weight.
  tree.Manager->Undo();
  EXPECT_EQ(p2->GetParentPhase(), p1);
  EXPECT_DOUBLE_EQ(p2->DeformState()->SumMWeight(), 1.0);
  tree.Manager->Redo();
  EXPECT_EQ(p2->GetParentPhase(), plasticParent);
  EXPECT_DOUBLE_EQ(p2->DeformState()->SumMWeight(), 0.6);
}

TEST_F(PhaseRulesTest, ANewPhaseFollowsItsParentUnlessTheParentIsFullyCoupled) {
  p1->SetPorePresCalcType(C<TPSPPSteadyState>());
  // A phase added under K0 gets stKelvo, as checked further down, so stPardiso on the child can
  // only have come from p1.
  p1->SetSolver(TPhaseSolverType::stPardiso);
  p1->SetIsIgnoredSuction(false);
  auto* child = tree.Add(p1);
  EXPECT_TRUE(child->IsSteadyStateGWFlow());
  EXPECT_EQ(child->Solver(), TPhaseSolverType::stPardiso);
  EXPECT_FALSE(child->IsIgnoredSuction());
  // Not everything is taken over: p1 resets its displacements, while its child starts with the
  // option off.
  EXPECT_FALSE(child->DeformState()->ResetDisplacements());
  // Under the K0 initial phase: the multicore solver.
  EXPECT_EQ(p1->DeformState()->ResetDisplacements(), true);
  EXPECT_EQ(tree.Add(tree.Initial)->Solver(), TPhaseSolverType::stKelvo);

  // Fully coupled imposes a pressure type of its own and hides the choice. A new child does not
  // inherit that type but starts phreatic, unlike the child above, which took steady state from
  // p1.
  p1->SetDeformCalcType(C<TPSDCoupled>());
  EXPECT_EQ(p1->PorePresCalcType(), C<TPSPPSteadyStateWithTime>());
  EXPECT_FALSE(p1->PorePresCalcTypeIP()->IsPublished());
  auto* coupledChild = tree.Add(p1);
  EXPECT_TRUE(coupledChild->IsPorePresPhreatic()) << coupledChild->PorePresCalcTypeString();
  // Leaving fully coupled falls back to steady state.
  p1->SetDeformCalcType(C<TPSDPlastic>());
  // The type imposed by fully coupled is not allowed for a plastic phase and cannot simply stay,
  // so leaving the kind has to replace the value as well as disable it.
  EXPECT_TRUE(p1->IsSteadyStateGWFlow());
  EXPECT_FALSE(enabled(p1->PorePresCalcTypeIP(), C<TPSPPSteadyStateWithTime>()));
}

TEST_F(PhaseRulesTest, SafetyAndDynamicPhasesUsePreviousPressuresWithoutThermalFlow) {
  p2->SetDeformCalcType(C<TPSDSafety>());
  EXPECT_TRUE(p2->IsPorePresUsePrevious());
  EXPECT_TRUE(p2->PorePresCalcTypeIP()->ReadOnly());
  EXPECT_FALSE(thermalEnabled(p2, iptcEarthGradient));
  EXPECT_FALSE(thermalEnabled(p2, iptcSteadyState));
  EXPECT_FALSE(p2->DeformState()->GetIntrinsicPropertyByName("ResetTime")->IsPublished());
  // Going back to plastic shows that the locks and hidden properties belong to the safety kind and
  // are lifted with it, so they must be worked out again at each change.
  p2->SetDeformCalcType(C<TPSDPlastic>());
  EXPECT_TRUE(thermalEnabled(p2, iptcEarthGradient));
  EXPECT_TRUE(thermalEnabled(p2, iptcSteadyState));
  EXPECT_TRUE(p2->DeformState()->GetIntrinsicPropertyByName("ResetTime")->IsPublished());
  p2->SetDeformCalcType(C<TPSDDynamic>());
  EXPECT_TRUE(p2->IsPorePresUsePrevious());
  EXPECT_TRUE(p2->IsDynamic());
}

TEST_F(PhaseRulesTest, MaterialPointModeOfAPhase) {
  // p1 is plastic at this point, a kind this mode does not offer, so enabling it has to move the
  // phase to a permitted kind, which is dynamic.
  p1->EnableMPM();
  EXPECT_TRUE(p1->IsDynamic());
  for (auto* kind : {C<TPSDPlastic>(), C<TPSDConsolidation>(), C<TPSDCoupled>(), C<TPSDSafety>()})
    EXPECT_FALSE(enabled(p1->DeformCalcTypeIP(), kind)) << kind->ClassName();
  EXPECT_TRUE(enabled(p1->DeformCalcTypeIP(), C<TPSDMPMStatic>()));
  EXPECT_TRUE(p1->PorePresCalcTypeIP()->ReadOnly());
  EXPECT_FALSE(p1->PorePresCalcTypeIP()->IsPublished());
  // A static phase stays static.
  p2->SetDeformCalcType(C<TPSDMPMStatic>());
  // The order matters: p2 already has a kind that is valid in this mode when it is enabled, so it
  // is left alone, where p1 was moved to dynamic.
  p2->EnableMPM();
  EXPECT_TRUE(p2->IsMPMStatic());
  p2->DisableMPM();
  EXPECT_FALSE(enabled(p2->DeformCalcTypeIP(), C<TPSDMPMStatic>()));
}

TEST_F(PhaseRulesTest, SwitchingOffFlowKinds) {
  p1->DisableTransientFlow();
  p1->DisableDynamics();
  p1->DisableConsolidation();
  for (auto* kind : {C<TPSDNoDeformation>(), C<TPSDCoupled>(), C<TPSDDynamic>(), C<TPSDDynamicWithConsolidation>(),
                     C<TPSDConsolidation>()})
    EXPECT_FALSE(enabled(p1->DeformCalcTypeIP(), kind)) << kind->ClassName();
  EXPECT_FALSE(enabled(p1->PorePresCalcTypeIP(), C<TPSPPTransient>()));
  // The counter-check: the three switches must not take away more than the kinds listed above.
  EXPECT_TRUE(enabled(p1->DeformCalcTypeIP(), C<TPSDSafety>()));
  p1->DisableSteadyStateFlow();
  EXPECT_FALSE(enabled(p1->PorePresCalcTypeIP(), C<TPSPPSteadyState>()));
  tree.Initial->DisableFieldStress();
  EXPECT_FALSE(enabled(tree.Initial->DeformCalcTypeIP(), C<TPSDFieldStress>()));
  // On the initial phase transient flow is switched off alone, which shows that flow only depends
  // on it there. For p1 the three switches were checked together.
  tree.Initial->DisableTransientFlow();
  EXPECT_FALSE(enabled(tree.Initial->DeformCalcTypeIP(), C<TPSDNoDeformation>()));
}

}  // namespace qvx::phase_rules_test
