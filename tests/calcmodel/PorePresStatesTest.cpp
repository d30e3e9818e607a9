// Pore-pressure, thermal and reached-value states.
#include <gtest/gtest.h>

#include "model/QvxDeformStates.h"
#include "model/QvxPorePresStates.h"
#include "model/QvxReachedStates.h"
#include "tests/support/PhaseTree.h"

namespace qvx::pore_pres_states_test {

struct PorePresStatesTest : ::testing::Test {
  test::PhaseTree tree;
  TQvxNonInitialPhase* phase = tree.Add(tree.Initial);

  // Asks the phase on every call and must not be cached in a test: setting another pore-pressure
  // type gives the phase a new state object, and a kept pointer would refer to the old one.
  TPSPorePres* flow() { return phase->PorePresState(); }
  bool published(const std::string& AName) { return flow()->GetIntrinsicPropertyByName(AName)->IsPublished(); }
  bool readOnly(const std::string& AName) { return flow()->GetIntrinsicPropertyByName(AName)->ReadOnly(); }
  // Compares each property with AValue, so passing false asks that none of them is published,
  // which is stricter than "not all published". An empty list of names gives true.
  bool allPublished(const std::vector<std::string>& ANames, bool AValue) {
    for (const std::string& name : ANames)
      if (published(name) != AValue) return false;
    return true;
  }
};

TEST_F(PorePresStatesTest, APhreaticPhaseShowsFlowParametersOnlyForThermalFlow) {
  // A flow-only phase may use transient thermal flow.
  tree.Initial->SetDeformCalcType(&TPSDNoDeformation::StaticClassType());
  ASSERT_TRUE(phase->IsNoDeformation());
  phase->SetPorePresCalcType(&TPSPPPhreatic::StaticClassType());
  ASSERT_EQ(&flow()->ClassType(), &TPSPPPhreatic::StaticClassType());
  EXPECT_TRUE(allPublished(TPSPorePres::BaseFlowParams(), false));
  // Transient thermal flow brings time stepping along, so the base and the extended parameters
  // appear together. The earth gradient below needs neither, and both groups are hidden again.
  flow()->SetThermalCalcType(iptcTransient);
  EXPECT_TRUE(flow()->AllowTime());
  EXPECT_TRUE(allPublished(TPSPorePres::BaseFlowParams(), true));
  EXPECT_TRUE(allPublished(TPSPorePres::ExtendedFlowParams(), true));
  flow()->SetThermalCalcType(iptcEarthGradient);
  EXPECT_FALSE(flow()->AllowTime());
  EXPECT_TRUE(allPublished(TPSPorePres::BaseFlowParams(), false));
  EXPECT_TRUE(allPublished(TPSPorePres::ExtendedFlowParams(), false));
}

TEST_F(PorePresStatesTest, GroundwaterFlowKindsExcludeTheOtherThermalFlow) {
  tree.Initial->SetDeformCalcType(&TPSDNoDeformation::StaticClassType());
  phase->SetPorePresCalcType(&TPSPPTransient::StaticClassType());
  auto* thermal = flow()->ThermalCalcTypeIP();
  // Each groundwater kind rules out the opposite thermal kind: transient groundwater disables
  // steady-state thermal flow, and steady-state groundwater disables the transient one.
  EXPECT_TRUE(thermal->IsDisabledIntValue(static_cast<int>(iptcSteadyState)));
  EXPECT_TRUE(flow()->AllowTime());
  EXPECT_TRUE(allPublished(TPSPorePres::ExtendedFlowParams(), true));
  EXPECT_DOUBLE_EQ(flow()->FirstTimeStep(), 8.64e-5);
  phase->SetPorePresCalcType(&TPSPPSteadyState::StaticClassType());
  // The property is fetched again because it belongs to the new state object made by the change of
  // type.
  thermal = flow()->ThermalCalcTypeIP();
  EXPECT_TRUE(thermal->IsDisabledIntValue(static_cast<int>(iptcTransient)));
  EXPECT_FALSE(thermal->IsDisabledIntValue(static_cast<int>(iptcSteadyState)));
  EXPECT_FALSE(flow()->AllowTime());
  EXPECT_DOUBLE_EQ(flow()->ToleratedError(), 0.005);
  EXPECT_DOUBLE_EQ(flow()->OverRelaxation(), 1.5);
}

TEST_F(PorePresStatesTest, BaseParametersLockTheirOptionOrTheirValues) {
  phase->SetPorePresCalcType(&TPSPPSteadyState::StaticClassType());
  // With the defaults in use, the option can be edited while the three values are locked.
  EXPECT_TRUE(flow()->UseDefaultIterativeParams());
  EXPECT_FALSE(readOnly("UseDefaultIterationParams"));
  for (const char* name : {"MaxSteps", "ToleratedError", "OverRelaxation"}) EXPECT_TRUE(readOnly(name)) << name;
  flow()->SetUseDefaultIterativeParams(false);
  // Showing the parameters after the defaults are switched off turns the locks round: now the
  // option is read-only and the three values can be edited.
  flow()->SetBaseFlowParamsVisibility(true);
  EXPECT_TRUE(readOnly("UseDefaultIterationParams"));
  for (const char* name : {"MaxSteps", "ToleratedError", "OverRelaxation"}) EXPECT_FALSE(readOnly(name)) << name;
  flow()->SetBaseFlowParamsVisibility(false);
  EXPECT_TRUE(allPublished(TPSPorePres::BaseFlowParams(), false));
}

TEST_F(PorePresStatesTest, WithoutThermalFlowTheThermalTypeIsIgnoreTemperatureAndHidden) {
  // Called on the phase, not on its current state, so the phase can pass the setting on to states
  // it creates later.
  phase->DisableThermal();
  auto* thermal = flow()->ThermalCalcTypeIP();
  EXPECT_EQ(flow()->ThermalCalcType(), iptcIgnoreTemperature);
  EXPECT_FALSE(thermal->IsPublished());
  EXPECT_FALSE(thermal->GetAlternativesArePossible());
  // A new pore-pressure state of the phase gets the same treatment.
  phase->SetPorePresCalcType(&TPSPPSteadyState::StaticClassType());
  EXPECT_FALSE(flow()->ThermalCalcTypeIP()->IsPublished());
  EXPECT_FALSE(flow()->ThermalCalcTypeIP()->GetAlternativesArePossible());
}

TEST_F(PorePresStatesTest, ThePorePressureStateIgnoresItsPhasesCalculationTypeProperty) {
  int notified = 0;
  TObserver observer(TNotifyEvent([&](TObject*) { ++notified; }));
  flow()->AttachObserver(&observer);
  // Neither the calculation type property of the owning phase nor a null property may reach the
  // observers. A change to a property of the state itself, such as MaxSteps, is passed on exactly
  // once.
  flow()->IntrinsicPropertyChanged(phase->PorePresCalcTypeIP());
  flow()->IntrinsicPropertyChanged(nullptr);
  EXPECT_EQ(notified, 0);
  flow()->SetMaxSteps(10);
  EXPECT_EQ(notified, 1);
  // The observer is local while the state lives on in the fixture, so it is detached before the
  // scope ends.
  flow()->DetachObserver(&observer);
}

TEST_F(PorePresStatesTest, ReachedValuesArePublishedOnceThePhaseIsCalculated) {
  TPSReachedValues* reached = phase->ReachedState();
  const char* values[] = {"Time",   "RelativeStiffness", "Pmax",       "ForceX", "ForceY",
                          "ForceZ", "SumMstage",         "SumMweight", "SumMsf"};
  for (const char* name : values) EXPECT_FALSE(reached->GetIntrinsicPropertyByName(name)->IsPublished()) << name;
  // Setting the calculation state is the only trigger here; the reached state and its nine values
  // become published without further calls.
  phase->SetCalculationState(pcsSuccess);
  EXPECT_TRUE(reached->IsPublished());
  for (const char* name : values) EXPECT_TRUE(reached->GetIntrinsicPropertyByName(name)->IsPublished()) << name;
  EXPECT_FALSE(reached->GetIntrinsicPropertyByName("AngularForceX")->IsPublished());
  // Angular forces (axisymmetric models) swap which pair the declarations publish.
  TPSReachedValues::UseForceType(ftAngularForce);
  // Changing the force kind does not by itself update an existing object; publishing it again
  // applies the choice to its properties.
  reached->SetIsPublished(true);
  EXPECT_FALSE(reached->GetIntrinsicPropertyByName("ForceX")->IsPublished());
  TPSReachedValues::UseForceType(ftLinearForce);
  reached->SetIsPublished(true);
  EXPECT_TRUE(reached->GetIntrinsicPropertyByName("ForceX")->IsPublished());
}

TEST_F(PorePresStatesTest, ReachedValuesUnderTheirFormerNamesAndAngularForces) {
  TPSReachedValues* reached = phase->ReachedState();
  // Checked for null first, because the comparison below would also hold if both lookups found
  // nothing.
  ASSERT_NE(reached->GetSubObjectByIdentifier("ReachedMsf"), nullptr);
  EXPECT_EQ(reached->GetSubObjectByIdentifier("ReachedMsf"), reached->GetIntrinsicPropertyByName("SumMsf"));
  reached->SetValue("ForceX", 12.5);
  reached->SetValue("ForceY", -3.0);
  // The linear and angular names give the same number: a value set as ForceX is read back through
  // AngularForceX, here 12.5.
  EXPECT_EQ(static_cast<TIPDouble*>(reached->GetIntrinsicPropertyByName("AngularForceX"))->GetValue(), 12.5);
  EXPECT_EQ(static_cast<TIPDouble*>(reached->GetIntrinsicPropertyByName("AngularForceY"))->GetValue(), -3.0);
  EXPECT_EQ(phase->ReachedEndTime(), 0.0);
  reached->SetValue("Time", 7.0);
  EXPECT_EQ(phase->ReachedEndTime(), 7.0);
}

}  // namespace qvx::pore_pres_states_test
