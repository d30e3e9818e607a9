/*
 * Checks a soil set together with the strategy object that a soil model number attaches to it. The
 * set owns the shared parameters, the strategy adds its own, and a change to either runs an update
 * cycle that derives dependent values and records a snapshot. Most tests build a set with model 2
 * or 3, which the fixture maps to a plain and a refined test strategy, then change a value and
 * read back results, triggers or snapshots. Others cover switching, assignment, creation through a
 * material list, class registration and tolerant comparison. Global settings such as toggles, the
 * vertical axis and material-point mode are set before the soil set is created and restored
 * afterwards.
 */
#include "materials/classic/MaterialsSoil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "materials/classic/QvxMaterialList.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/ClassicMaterials.h"
#include "materials/classic/MaterialClient.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedMPMMode.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;
using namespace qvx::test;

namespace materials_soil_test {

// Shared base of the soil tests. GoogleTest builds a new fixture for each test, so the strategy
// mapping is set up and removed around every one of them.
class SoilSetTest : public ::testing::Test {
protected:
  ScopedTestSoilStrategies strategies;

  // Needs a set with a strategy, since the pointer is dereferenced before the cast. It also works
  // for the refined class, which derives from the plain one, and throws std::bad_cast for an
  // unrelated strategy.
  static TTestSoilStrategy& StandIn(TMatSoil& ASoil) { return dynamic_cast<TTestSoilStrategy&>(*ASoil.Strategy()); }
  // Values written as a reader writes them, then one initialisation cycle.
  static void Load(TMatSoil& ASoil, std::initializer_list<std::pair<TMatPropKind, double>> AValues) {
    // Updating is suspended while the values go in, so no cycle runs on a half-filled set.
    // Otherwise writing the interface factor could already change the residual factor before its
    // own value arrives.
    ASoil.SetSuspendUpdatingParameters(true);
    for (const auto& [kind, value] : AValues) ASoil.GetParameter(kind)->Value()->SetPresentationValue(value);
    ASoil.SetSuspendUpdatingParameters(false);
    // Resuming does not replace this call: the initialisation trigger makes the set choose its
    // settings from the values, as the interface strength tests rely on.
    ASoil.UpdateParameters(ppInitialize);
  }
  static TStrengthEnumerationValue Strength(TMatSoil& ASoil) {
    return ASoil.Property<TIPEnumerationTyped<TStrengthEnumerationValue>>("InterfaceStrength")->GetValue();
  }
};

// Pins down the state of a set before any model is chosen: shared parameters exist, strategy
// parameters do not, and the first cycle has already derived values.
TEST_F(SoilSetTest, NewSetHasTheSharedParametersAndNoStrategy) {
  QvxPtr<TMatSoil> soil = TMatSoil::Create(nullptr);
  EXPECT_EQ(soil->Strategy(), nullptr);
  EXPECT_EQ(soil->NameOfMaterial(), "Soil");
  EXPECT_EQ(soil->ClassType().GetObjectTypeName(), "SoilMat");
  EXPECT_EQ(soil->MaterialClassType().GetMaterialTypeName(), "Soil");
  EXPECT_EQ(soil->MaterialClassType().GetMaterialGroupName(), "Soil and interfaces");

  const std::vector<TMatParameter*>& parameters = soil->MaterialParameters();
  ASSERT_EQ(parameters.size(), 75u);
  EXPECT_EQ(parameters.front()->ParameterType(), ppGRef);
  EXPECT_EQ(parameters.back()->ParameterType(), ppInterfaceKs);
  // The index is the slot in an array of doubles, not the place in the parameter list: the list
  // has 75 entries, yet slots run up to at least 193.
  EXPECT_EQ(soil->GetParameter(ppRInterRsdStrength)->IndexInArray(), 90);
  EXPECT_EQ(soil->GetParameter(ppDg)->IndexInArray(), 193);
  EXPECT_TRUE(soil->GetParameter(ppEinit)->IsDerived());
  EXPECT_EQ(soil->GetParameter(ppNu), nullptr) << "Poisson's ratio belongs to the strategy";

  // Initial values and what the first cycle derives from them.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppRInter), 1.0);
  EXPECT_EQ(Strength(*soil), sevRigid);
  // Void ratio is e = n / (1 - n), so 0.5 belongs to a porosity of 1/3, and 999 to a porosity of
  // 0.999.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppEinit), 0.5);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppEMin), 0.0);
  EXPECT_NEAR(soil->GetParameterValue(ppEMax), 999.0, 1e-9);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppCk), 1e15);
  EXPECT_EQ(soil->Drainage(), dsDrained);
  EXPECT_TRUE(soil->Property<TIPBoolean>("ConsiderGapClosure")->GetValue());
  EXPECT_TRUE(soil->Property<TIPBoolean>("DilatancyCutOff")->GetReadOnly());
  EXPECT_FALSE(soil->GetParameter(ppEMin)->GetEditable());
  // NaN stands for "no answer" here, as K0 comes from the strategy; a caller has to test with
  // isnan because comparing with NaN is false.
  EXPECT_TRUE(std::isnan(soil->CalcDefaultK0()));
  EXPECT_FALSE(soil->HasOverconsolidationUI());
}

// A model number without a strategy still runs the set's own steps.
TEST_F(SoilSetTest, SetWithoutStrategyRunsItsOwnSteps) {
  for (int model : {0, 20}) {
    // Starting from model 2 means a strategy has to be detached first, so the checks also show
    // that its parameters went with it.
    QvxPtr<TMatSoil> soil = MakeSoilSet(2);
    soil->SetSoilModel(static_cast<std::uint8_t>(model));
    ASSERT_EQ(soil->Strategy(), nullptr) << model;
    EXPECT_EQ(soil->GetParameter(ppNu), nullptr);
    EXPECT_EQ(soil->TreeTargetObject(), nullptr);
    EXPECT_TRUE(std::isnan(soil->CalcDefaultK0()));
    EXPECT_FALSE(soil->HasOverconsolidationUI());
    soil->DrainageProp()->SetValue(dsUndrainedB);
    // Without a strategy to give advice, the recommended drainage is simply the current one.
    EXPECT_EQ(soil->GetRecommendedDrainageSetting(), dsUndrainedB);

    // The derived void ratio shows that the cycle still runs: 0.5 / (1 - 0.5) = 1. The snapshot is
    // taken as well, with NaN for the K0 that nobody supplies.
    soil->SetParameterValue(ppNinit, 0.5);
    EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppEinit), 1.0);
    EXPECT_DOUBLE_EQ(soil->GetLastRecordedSnapshotParameterValue(ppNinit), 0.5);
    EXPECT_TRUE(std::isnan(soil->GetLastRecordedSnapshotDefaultK0Value()));
  }
}

// Parameters and properties of the strategy can be reached through the set as if they were its
// own, and changes to them come back to the strategy as triggers of the set's cycle.
TEST_F(SoilSetTest, StrategyContributesItsParametersAndDefaults) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  ASSERT_NE(soil->Strategy(), nullptr);
  EXPECT_EQ(soil->GetSoilModel(), 2);
  EXPECT_EQ(soil->TreeTargetObject(), soil->Strategy());
  EXPECT_EQ(soil->Strategy()->MatSoil(), soil.get());
  TMatParameter* nu = soil->GetParameter(ppNu);
  ASSERT_NE(nu, nullptr);
  // The parent is the set and not the strategy, although the strategy contributed the parameter.
  EXPECT_EQ(nu->ParentMaterial(), soil.get());
  EXPECT_EQ(nu->IndexInArray(), 1);
  EXPECT_DOUBLE_EQ(soil->CalcDefaultK0(), TTestSoilStrategy::kDefaultK0);
  EXPECT_DOUBLE_EQ(soil->GetLastRecordedSnapshotDefaultK0Value(), TTestSoilStrategy::kDefaultK0);

  // The strategy's parameter is published by the set and drives its cycle.
  auto* nuProperty = soil->Property<TIPMatParameter>(TQvxMaterial::PropertyName(ppNu));
  ASSERT_NE(nuProperty, nullptr);
  EXPECT_EQ(nuProperty->GetParameter(), nu);
  soil->SetParameterValue(ppNu, 0.25);
  EXPECT_EQ(StandIn(*soil).Triggers.back(), ppNu);
  // Its own properties are found through the set, and a change reaches the set's cycle.
  auto* cutOff = soil->Property<TIPBoolean>("TensionCutOff");
  ASSERT_NE(cutOff, nullptr);
  soil->SetParameterValue(ppTension, 5.0);
  cutOff->SetValue(true);
  // Switching the cut-off on clears the tension: the 5 entered above becomes 0 within the same
  // cycle.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppTension), 0.0);
  EXPECT_EQ(StandIn(*soil).Triggers.back(), ppTensionCutOff);

  // The set lists the strategy's properties after its own, each once, none it declares itself.
  std::vector<std::string> names;
  // Counting names catches both a property that is missing and one that set and strategy would
  // list twice.
  for (int i = 0; i < soil->GetIntrinsicPropertiesCount(); ++i)
    names.push_back(soil->GetIntrinsicProperty(i)->GetName());
  for (const char* name : {"DefaultValuesAdvanced", "DataSetFlow", "UseDefaultsFlow", "SplinePsiSat", "TensionCutOff"})
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
  EXPECT_EQ(std::count(names.begin(), names.end(), "Colour"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "K0Determination"), 1);
  EXPECT_TRUE(soil->Property<TIPBoolean>("DefaultValuesAdvanced")->GetValue());

  // Arrays of doubles carry the strategy's positions.
  std::vector<double> values(200, -1.0);
  soil->SaveToArrayOfDoubles(values, nullptr);
  EXPECT_DOUBLE_EQ(values[1], 0.25);
}

// The strategy can be switched by the model number or directly by class. Either way the callback
// fires once per real change and not at all when the class stays the same.
TEST_F(SoilSetTest, SwitchingStrategies) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  int switches = 0;
  soil->SetOnChangeOfStrategyClass([&](TObject*) { ++switches; });
  TMatSoilStrategy* first = soil->Strategy();

  // The class it has already: nothing at all.
  const std::size_t cycles = StandIn(*soil).Triggers.size();
  soil->SetStrategyClass(&TTestSoilStrategy::StaticClassType());
  EXPECT_EQ(soil->Strategy(), first);
  EXPECT_EQ(StandIn(*soil).Triggers.size(), cycles);
  EXPECT_EQ(switches, 0);

  // A change of the soil-model choice switches the strategy once.
  soil->SetSoilModel(3);
  ASSERT_NE(soil->Strategy(), nullptr);
  EXPECT_EQ(&soil->Strategy()->ClassType(), &TTestSoilStrategyRefined::StaticClassType());
  EXPECT_EQ(switches, 1);
  // The front entry is the first trigger the new strategy saw: it starts with an initialisation
  // cycle before any other change reaches it.
  EXPECT_EQ(StandIn(*soil).Triggers.front(), ppInitialize);
  EXPECT_TRUE(soil->HasOverconsolidationUI());
  // The old strategy's parameters left the set; the new one's are there once.
  int nus = 0;
  // Each comparison adds 0 or 1, so the sum is the number of Poisson's ratio parameters. A
  // leftover of the old strategy would make it 2.
  for (TMatParameter* parameter : soil->MaterialParameters()) nus += parameter->ParameterType() == ppNu;
  EXPECT_EQ(nus, 1);
  EXPECT_EQ(soil->GetParameter(ppNu)->ParentMaterial(), soil.get());

  // Values without a model are disabled in the choice.
  auto* model = dynamic_cast<TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppSoilModel));
  EXPECT_TRUE(model->IsDisabledIntValue(0));
  EXPECT_TRUE(model->IsDisabledIntValue(50));
  EXPECT_FALSE(model->IsDisabledIntValue(2));

  // Null detaches the strategy and takes its parameters along. This counts as a switch too, the
  // second after the change to model 3.
  soil->SetStrategyClass(nullptr);
  EXPECT_EQ(soil->Strategy(), nullptr);
  EXPECT_EQ(soil->GetParameter(ppERef), nullptr);
  EXPECT_EQ(switches, 2);
}

// Undrained (C) to a model without it: the first supported type, tension 0,
// the unsupported types disabled.
TEST_F(SoilSetTest, UnsupportedDrainageMovesToTheFirstSupported) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  soil->DrainageProp()->SetValue(dsUndrainedC);
  // Undrained (C) turns the tension cut-off off, so the 12 entered next can stand until the model
  // changes.
  EXPECT_FALSE(soil->Property<TIPBoolean>("TensionCutOff")->GetValue());
  soil->SetParameterValue(ppTension, 12.0);

  soil->SetStrategyClass(&TTestSoilStrategyRefined::StaticClassType());
  // The refined strategy supports drained and undrained (A); drained comes first and replaces the
  // unsupported (C). Tension drops from 12 to 0 in the same switch.
  EXPECT_EQ(soil->Drainage(), dsDrained);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppTension), 0.0);
  // The drainage property belongs to the set, so this pointer stays usable after the strategy is
  // replaced below.
  TIPEnumerationTyped<TDrainageSetting>* drainage = soil->DrainageProp();
  EXPECT_FALSE(drainage->IsDisabledIntValue(static_cast<int>(dsUndrainedA)));
  for (TDrainageSetting disabled : {dsUndrainedB, dsUndrainedC, dsNonPorous})
    EXPECT_TRUE(drainage->IsDisabledIntValue(static_cast<int>(disabled)));
  // Back to a model with every type: all enabled again.
  soil->SetStrategyClass(&TTestSoilStrategy::StaticClassType());
  EXPECT_EQ(drainage->DisabledCount(), 0);
}

// Drained soil keeps separate weights above and below the water table. Under undrained (C) the
// saturated weight is locked to the unsaturated one, and the permeabilities are cleared.
TEST_F(SoilSetTest, UnitWeightsAndPermeabilitiesFollowDrainage) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  soil->SetParameterValue(ppGammaSat, 20.0);
  soil->SetParameterValue(ppPermVertical, 1.0);
  soil->SetParameterValue(ppGammaUnsat, 15.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppGammaSat), 20.0) << "drained keeps its own saturated weight";
  // GetEditable can be false just because the parameter is hidden, so a hidden one is accepted
  // here. Editable_IgnoreVisibility below asks for the lock alone.
  EXPECT_TRUE(soil->GetParameter(ppGammaSat)->GetEditable() || !soil->GetParameter(ppGammaSat)->GetVisible());

  soil->DrainageProp()->SetValue(dsUndrainedC);
  EXPECT_FALSE(soil->GetParameter(ppGammaSat)->Editable_IgnoreVisibility());
  // The saturated weight moves from its own 20 to 16, as it now follows the unsaturated weight.
  soil->SetParameterValue(ppGammaUnsat, 16.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppGammaSat), 16.0);
  soil->ApplyDrainageToUnitWeightsAndPermeabilities();
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppPermVertical), 0.0);
}

TEST_F(SoilSetTest, PoissonRatioAndVoidRatios) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  // At 0.5 the elastic term 1 - 2 * nu would be zero, so the value is capped at 0.499, which
  // leaves 0.002. A value at the cap is left as it is.
  soil->SetParameterValue(ppNu, 0.5);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppNu), 0.499);
  soil->SetParameterValue(ppNu, 0.499);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppNu), 0.499);

  // Minimum and maximum are deliberately on the wrong sides: they convert to 0.6 / 0.4 = 1.5 and
  // 0.2 / 0.8 = 0.25, while the initial void ratio is 1. The set must still end with minimum <=
  // initial <= maximum.
  Load(*soil, {{ppNinit, 0.5}, {ppNMin, 0.6}, {ppNMax, 0.2}});
  const double eInit = soil->GetParameterValue(ppEinit);
  EXPECT_DOUBLE_EQ(eInit, 1.0);
  EXPECT_LE(soil->GetParameterValue(ppEMin), eInit);
  EXPECT_GE(soil->GetParameterValue(ppEMax), eInit);
  // The initial void ratio also becomes the bound for later input: upper limit of the minimum and
  // lower limit of the maximum.
  EXPECT_DOUBLE_EQ(soil->GetParameter(ppEMin)->MaxValue()->GetPresentationValue(), eInit);
  EXPECT_DOUBLE_EQ(soil->GetParameter(ppEMax)->MinValue()->GetPresentationValue(), eInit);

  // A porosity of 1 has no void ratio: the set keeps the last one, never an infinity or NaN.
  // Nor do an undefined or infinite porosity of a damaged file.
  for (const double n : {1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    // For n = 1 the formula divides by zero, and for an infinite n it gives infinity over
    // infinity, hence NaN. One soil serves all rounds, so the finite values kept come from the
    // earlier load.
    Load(*soil, {{ppNinit, n}, {ppNMin, n}, {ppNMax, n}});
    for (TMatPropKind kind : {ppEinit, ppEMin, ppEMax})
      EXPECT_TRUE(std::isfinite(soil->GetParameterValue(kind))) << n << " " << EnumName(kind);
  }
}

TEST_F(SoilSetTest, InterfaceStrengthAtInitialisation) {
  // The choice is inferred from the two factors. Both 1 means rigid, equal factors mean manual,
  // and a residual of 0 counts as not given, even beside a factor of 1. Two different non-zero
  // factors, such as 0.8 and 0.5, select manual with residual strength.
  const struct {
    double RInter, Residual;
    TStrengthEnumerationValue Expected;
  } cases[] = {{1.0, 1.0, sevRigid},
               {0.99, 0.99, sevManual},
               {0.5, 0.0, sevManual},
               {1.0, 0.0, sevManual},
               {0.8, 0.5, sevManualWithRsdStrength}};
  for (const auto& c : cases) {
    QvxPtr<TMatSoil> soil = MakeSoilSet(2);
    Load(*soil, {{ppRInter, c.RInter}, {ppRInterRsdStrength, c.Residual}});
    EXPECT_EQ(Strength(*soil), c.Expected) << c.RInter << " " << c.Residual;
    EXPECT_EQ(soil->GetParameter(ppRInterRsdStrength)->GetVisible(), c.Expected == sevManualWithRsdStrength);
  }
  // Rigid makes both factors 1; manual makes the residual follow.
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  Load(*soil, {{ppRInter, 0.7}, {ppRInterRsdStrength, 0.7}});
  // Equal factors loaded as manual stay tied: lowering the first from 0.7 to 0.6 takes the
  // residual along.
  soil->SetParameterValue(ppRInter, 0.6);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppRInterRsdStrength), 0.6);
  soil->Property<TIPEnumerationTyped<TStrengthEnumerationValue>>("InterfaceStrength")->SetValue(sevRigid);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppRInter), 1.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppRInterRsdStrength), 1.0);
  EXPECT_FALSE(soil->GetParameter(ppRInter)->Editable_IgnoreVisibility());
}

// A snapshot holds the values and the trigger of one cycle. The first part uses a snapshot on its
// own, the rest the one a set records by itself.
TEST_F(SoilSetTest, SnapshotsKeepTheLastCycle) {
  TParameterSetSnapshot snapshot(ppPhi);
  EXPECT_TRUE(std::isnan(snapshot.DefaultK0()));
  snapshot.SetParameterValue(ppPhi, 30.0);
  snapshot.SetParameterValue(ppPhi, 31.0);
  EXPECT_DOUBLE_EQ(snapshot.GetParameterValue(ppPhi), 31.0);
  // The snapshot throws for a kind it does not hold, whereas the set's own getter, used further
  // down, answers NaN for the same situation.
  EXPECT_EQ(MessageOf([&] { snapshot.GetParameterValue(ppNu); }),
            "Snapshot does not have a value for param " + std::to_string(static_cast<int>(ppNu)) + ".");

  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  soil->SetParameterValue(ppPhi, 30.0);
  EXPECT_EQ(soil->LastSnapshot()->TriggeringParameter(), ppPhi);
  EXPECT_NEAR(soil->GetLastRecordedSnapshotParameterValue(ppPhi), 30.0, 1e-9);
  // Zero is an actual recorded value: the parameter existed but had not been filled in. That
  // differs from the NaN for a parameter that did not exist.
  EXPECT_DOUBLE_EQ(soil->GetLastRecordedSnapshotParameterValue(ppERef), 0.0);
  // A kind the set did not have at the last cycle.
  soil->SetStrategyClass(nullptr);
  // Another cycle is needed after the detachment, because the check is on the snapshot of the
  // latest cycle, taken when the strategy's parameters were gone.
  soil->SetParameterValue(ppPhi, 31.0);
  EXPECT_TRUE(std::isnan(soil->GetLastRecordedSnapshotParameterValue(ppERef)));
  EXPECT_TRUE(std::isnan(soil->GetLastRecordedSnapshotParameterValue(ppSigCi)));
  EXPECT_NEAR(soil->GetLastRecordedSnapshotParameterValue(ppPhi), 31.0, 1e-9);
  // Every cycle takes the values of that moment, also of a strategy attached again.
  soil->SetParameterValue(ppPhi, 32.0);
  EXPECT_NEAR(soil->GetLastRecordedSnapshotParameterValue(ppPhi), 32.0, 1e-9);
  soil->SetStrategyClass(SoilStrategyClassFor(SoilModelValue(2)));
  soil->SetParameterValue(ppERef, 12345.0);
  EXPECT_DOUBLE_EQ(soil->GetLastRecordedSnapshotParameterValue(ppERef), 12345.0);
  EXPECT_NEAR(soil->GetLastRecordedSnapshotParameterValue(ppPhi), 32.0, 1e-9);
}

// A switch from model 2 to 3 replaces the parameter objects. With the toggle the reference
// stiffness is carried to the new one; without it the new parameter starts at 0.
TEST_F(SoilSetTest, ValuesCarryOverBetweenRelatedModelsOnlyWithTheToggle) {
  for (const bool toggle : {false, true}) {
    // Created anew in each round, so the toggle file of one round does not reach the next.
    ScopedToggles toggles;
    if (toggle) toggles.CreateToggleFile("MATERIALS_COPY_VALUE_ON_MODEL_CHANGE");
    QvxPtr<TMatSoil> soil = MakeSoilSet(2);
    soil->SetParameterValue(ppERef, 12345.0);
    soil->SetSoilModel(3);
    EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppERef), toggle ? 12345.0 : 0.0) << toggle;
  }
}

// The source uses the refined strategy and the target the plain one, so Assign has to change the
// target's strategy class as well as copy values, name and drainage.
TEST_F(SoilSetTest, AssignmentSwitchesToTheSourceModel) {
  QvxPtr<TMatSoil> source = MakeCanonicalSoilSet(2);
  QvxPtr<TMatSoil> target = MakeSoilSet(2);
  target->Assign(source.get());
  ASSERT_NE(target->Strategy(), nullptr);
  EXPECT_EQ(&target->Strategy()->ClassType(), &TTestSoilStrategyRefined::StaticClassType());
  EXPECT_DOUBLE_EQ(target->GetParameterValue(ppERef), 5000.0);
  EXPECT_DOUBLE_EQ(target->GetParameterValue(ppNu), 0.35);
  EXPECT_EQ(target->GetIdentification(), "Clay");
  EXPECT_EQ(target->Drainage(), dsUndrainedA);
}

// A set without a model copies onto one with a model in an object manager
// (whose choices refuse the values without a model to a user).
TEST_F(SoilSetTest, AssignmentOfASetWithoutModel) {
  // The manager keeps a pointer to the register, so the register is declared first and destroyed
  // last.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TMatSoil> source = TMatSoil::Create(nullptr);
  source->SetParameterValue(ppGammaUnsat, 14.0);
  QvxPtr<TMatSoil> target = MakeSoilSet(2, &manager);
  // The target loses its strategy and falls back to model 0, a number that a user could not pick
  // in the list of choices.
  target->Assign(source.get());
  EXPECT_EQ(target->Strategy(), nullptr);
  EXPECT_EQ(target->GetSoilModel(), 0);
  EXPECT_DOUBLE_EQ(target->GetParameterValue(ppGammaUnsat), 14.0);
  // And a set of another model: the strategy switches inside the assignment.
  QvxPtr<TMatSoil> refined = MakeSoilSet(3);
  refined->SetParameterValue(ppERef, 777.0);
  // The target has no strategy at this point and so no reference stiffness. The strategy must be
  // attached during the assignment before 777 has a place to go.
  target->Assign(refined.get());
  ASSERT_NE(target->Strategy(), nullptr);
  EXPECT_EQ(&target->Strategy()->ClassType(), &TTestSoilStrategyRefined::StaticClassType());
  EXPECT_DOUBLE_EQ(target->GetParameterValue(ppERef), 777.0);
}

// The hydraulic resistance has a meaning for a semi-permeable interface: choosing that setting
// makes it editable with a default of 1, and fully permeable hides it again.
TEST_F(SoilSetTest, CrossPermeabilityAndWorldDecidePublishedParameters) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  EXPECT_FALSE(soil->IsPermeable());
  soil->SetCrossPermeability(cpSemiPermeable);
  EXPECT_TRUE(soil->IsPermeable());
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppHydraulicResistance), 1.0);
  EXPECT_TRUE(soil->GetParameter(ppHydraulicResistance)->GetEditable());
  soil->SetCrossPermeability(cpFullyPermeable);
  EXPECT_FALSE(soil->GetParameter(ppHydraulicResistance)->GetVisible());
}

TEST_F(SoilSetTest, InitialisationFollowsTheWorldAndTheModel) {
  {
    // Material-point mode: undrained (C) only.
    ScopedMPMMode mpm(true);
    QvxPtr<TMatSoil> soil = MakeSoilSet(2);
    EXPECT_EQ(soil->Drainage(), dsUndrainedC);
    EXPECT_TRUE(soil->DrainageProp()->IsDisabledIntValue(static_cast<int>(dsDrained)));
  }
  {
    // Reference levels are captioned by the vertical axis.
    TMaterialClient& client = *MaterialClient();
    // The client is shared by the whole process, so the old axis is put back before the checks.
    // The captions still show z, which proves they were set at creation.
    const TCoordinateAxis saved = client.VerticalAxis();
    client.SetVerticalAxis(caZAxis);
    QvxPtr<TMatSoil> soil = MakeSoilSet(2);
    client.SetVerticalAxis(saved);
    EXPECT_EQ(soil->GetIntrinsicPropertyByEnum(ppVerticalRef)->GetCaption(), "z_ref#");
    EXPECT_EQ(soil->GetIntrinsicPropertyByEnum(ppVerticalIncr)->GetCaption(), "z_inc#");
    EXPECT_TRUE(soil->GetParameter(ppVerticalRef)->GetVisible());
  }
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  // Only the user-defined model keeps a model index.
  soil->Property<TIPInteger>("UserDefinedIndex")->SetValue(3);
  // The index 3 survives being entered and is reset by the next initialisation, as model 2 is not
  // the user-defined one.
  soil->UpdateParameters(ppInitialize);
  EXPECT_EQ(soil->Property<TIPInteger>("UserDefinedIndex")->GetValue(), 0);
  // Solid thermal expansion: volumetric when the three directions agree within 1e-8.
  auto* expansion = soil->Property<TIPEnumerationTyped<TSolidThermalExpansion>>("SolidThermalExpansion");
  // The largest difference here is 1e-9, below the limit of 1e-8, so the three directions count as
  // equal. The next load changes Y alone, and its difference of 1e-5 makes the expansion linear.
  Load(*soil,
       {{ppSolidThermalExpansionX, 1e-5}, {ppSolidThermalExpansionY, 1e-5 + 1e-9}, {ppSolidThermalExpansionZ, 1e-5}});
  EXPECT_EQ(expansion->GetValue(), steVolumetric);
  Load(*soil, {{ppSolidThermalExpansionY, 2e-5}});
  EXPECT_EQ(expansion->GetValue(), steLinear);
  // Poisson's ratio is captioned as the model reads it.
  const std::string plain = soil->GetIntrinsicPropertyByEnum(ppNu)->GetCaption();
  soil->SetSoilModel(3);
  EXPECT_EQ(soil->GetIntrinsicPropertyByEnum(ppNu)->GetCaption(), "\u03bd_ur#");
  soil->SetSoilModel(2);
  EXPECT_EQ(soil->GetIntrinsicPropertyByEnum(ppNu)->GetCaption(), plain);
}

// ---------------------------------------------------------------------------

TEST_F(SoilSetTest, ListCreatesSoilSetsByClassicModelNumber) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  TQvxMaterial* mc = list->CreateMaterial(TMatSoil::StaticClassType(), smMC);
  TQvxMaterial* hs = list->CreateMaterial(TMatSoil::StaticClassType(), smHS);
  // A model without a strategy still gives a soil set in the list; with the non-soil material
  // after it, this is what the strategy filters must leave out.
  TQvxMaterial* none = list->CreateMaterial(TMatSoil::StaticClassType(), smNone3);
  TQvxMaterial* plain = list->CreateMaterial(TTestClassicMaterial::StaticClassType());
  ASSERT_EQ(list->Count(), 4);
  EXPECT_EQ(mc->MatIndex(), 0);
  EXPECT_EQ(plain->MatIndex(), 3);
  EXPECT_EQ(mc->PresentationSystemOfUnits(), list->PresentationSystemOfUnits());
  EXPECT_EQ(&static_cast<TMatSoil*>(mc)->Strategy()->ClassType(), &TTestSoilStrategy::StaticClassType());
  EXPECT_EQ(&static_cast<TMatSoil*>(hs)->Strategy()->ClassType(), &TTestSoilStrategyRefined::StaticClassType());
  EXPECT_EQ(static_cast<TMatSoil*>(none)->Strategy(), nullptr);

  // The strategy filter: exact class, subclasses, an acceptance function.
  TQvxMaterialListFilter exact(*list, false, TTestSoilStrategy::StaticClassType(), nullptr);
  ASSERT_EQ(exact.Count(), 1);
  EXPECT_EQ(exact.GetMaterial(0), mc);
  TQvxMaterialListFilter withSubclasses(*list, true, TTestSoilStrategy::StaticClassType(), nullptr);
  EXPECT_EQ(withSubclasses.Count(), 2);
  TQvxMaterialListFilter accepted(*list, true, TTestSoilStrategy::StaticClassType(),
                                  [&](TMatSoil* ASoil) { return ASoil == hs; });
  ASSERT_EQ(accepted.Count(), 1);
  EXPECT_EQ(accepted.GetMaterial(0), hs);
  // The filter checks its class argument on construction: a material class is no strategy class,
  // so it throws instead of yielding an empty result.
  EXPECT_EQ(MessageOf([&] { TQvxMaterialListFilter(*list, true, TMatSoil::StaticClassType(), nullptr); }),
            "AWantedMaterialStrategyClass TMatSoil isn't a TMatSoilStrategy");

  QvxPtr<TQvxMaterialList> view = TQvxMaterialList::Create(&manager, false);
  // A list created with false may not create materials, and the refused call leaves it empty.
  EXPECT_THROW(view->CreateMaterial(TMatSoil::StaticClassType(), smMC), Exception);
  EXPECT_EQ(view->Count(), 0);
  // Feet reach every soil set of the owning list.
  TSystemOfUnits feet;
  feet.Length->SetPresentationUnit("ft");
  // The materials point to the list's own unit system, as compared above, so one copy into the
  // list changes the unit for all of them.
  list->CopyPresentationUnitsFrom(&feet);
  EXPECT_EQ(hs->PresentationSystemOfUnits()->Length->PresentationUnit(), "ft");
}

// The registry is global and may already hold the class from earlier code, so it is removed first.
// The lookup must then succeed exactly when the toggle is on, and the class is unregistered again
// at the end.
TEST(SoilSetRegistration, SoilMatIsRegisteredOnlyWithLegacyMaterials) {
  for (const bool toggle : {false, true}) {
    ScopedToggles toggles;
    if (toggle) toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
    if (TQvxObjectClassRegistry::GetClassByTypeName("SoilMat"))
      TQvxObjectClassRegistry::UnregisterClass(&TMatSoil::StaticClassType());
    RegisterLegacySoilMaterialClass();
    EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("SoilMat") == &TMatSoil::StaticClassType(), toggle);
    if (toggle) TQvxObjectClassRegistry::UnregisterClass(&TMatSoil::StaticClassType());
  }
}

// The default tolerance grows with the size of the values: a difference of 1e-11 is too much near
// 1, yet 1e-7 passes near 1e6. An explicit tolerance replaces it.
TEST(SoilSetComparison, ToleranceAndNaN) {
  EXPECT_TRUE(MatSameValue(1.0, 1.0 + 1e-13));
  EXPECT_FALSE(MatSameValue(1.0, 1.0 + 1e-11));
  EXPECT_TRUE(MatSameValue(1e6, 1e6 + 1e-7));
  EXPECT_TRUE(MatSameValue(0.5, 0.5 + 1e-9, 1e-8));
  const double nan = std::nan("");
  // NaN equals nothing, not even itself, and a tolerance as wide as 1e300 does not change that.
  EXPECT_FALSE(MatSameValue(nan, nan));
  EXPECT_FALSE(MatSameValue(nan, 1.0, 1e300));
  // The ordering uses the same idea of equality: a difference of 1e-14 gives 0 instead of a sign.
  EXPECT_EQ(MatCompareValue(1.0, 2.0), -1);
  EXPECT_EQ(MatCompareValue(2.0, 1.0 + 1.0 + 1e-14), 0);
}

}  // namespace materials_soil_test
