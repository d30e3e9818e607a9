// The soil converter policy group Common: a full soil state through every
// rule, the data-set codes and their classes, the coded enumerations and their
// errors, the suction table, and the accepted feedback differences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/structural/converters/SoilMX_ConverterPolicyGroups.h"
#include "tests/support/BinaryStates.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/MaterialXSoilFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace {

using test::DescribePersistentState;
using test::MessageOf;
using test::PersistentValue;
using test::SetBinaryEntries;
using TState = TMaterialXConverterMaterialBinaryState;
using TPersistent = TMaterialXConverterMaterialPersistentState;
using C = TMaterialXConverterPolicyGroupSoil_Common;

// The caller owns the returned state and each call builds a new one, so a test may overwrite
// entries without touching another test's input. The values expected from an unchanged state, such
// as K0 = 0.5, thermal expansions of 1e-05 and data-set code 3, rest on what the fixture stores;
// changing the fixture changes those expectations.
std::unique_ptr<TState> CommonState() {
  return test::MakeSoilCommonState(&TQvxSoilMaterialX::StaticClassType(),
                                   TMaterialXSubIdentifier::Of(mxsmmMohrCoulomb));
}

// Runs one rule; its registrations as text, and the error, if any, in AError.
std::string RunRule(const TConversionRuleProc& ARule, const TState& AState, std::string* AError = nullptr) {
  // A new persistent state for each call, so the returned text holds the registrations of this one
  // rule and nothing left by an earlier run.
  TPersistent persistent;
  const std::string error = MessageOf([&] { ARule(AState, persistent); });
  // An empty message means that the rule finished. A caller that passes AError takes over checking
  // it; without AError, a failure of the rule counts as a failure of the test, so a plain RunRule
  // call also asserts that no error occurred.
  if (AError) *AError = error;
  else EXPECT_EQ(error, "");
  // The state lives outside the guarded call, so this text is built after a failure too. Whatever
  // a rule registered before it failed would show up here, which lets the callers check that a
  // refused value leaves nothing behind.
  return DescribePersistentState(persistent);
}

// Changes one entry of the full state and keeps the rest, so a rule that reads several indexes
// still finds the others.
std::unique_ptr<TState> WithValue(TMX_DataProviderDataType ABlock, int AIndex, double AValue) {
  auto state = CommonState();
  SetBinaryEntries(*state, {{ABlock, AIndex, AValue}});
  return state;
}

// Runs the whole group into one persistent state, as a conversion would, so it also covers how the
// rules get on with each other's registrations. The tests after it take single rules and vary
// their input.
TEST(SoilConverterPolicies, CommonConvertsEverySharedParameterOfAFullState) {
  test::ScopedMaterialXClient client(mxcgt2D);
  const C& group = C::StaticClassType();
  // The registry is reached through a static method of the base class and outlives a test.
  // Clearing it before RegisterInternalData makes the result independent of the groups that
  // earlier tests registered.
  TMaterialXConverterPolicyGroup::ClearRegistry();
  group.RegisterInternalData();
  auto state = CommonState();
  TPersistent persistent;
  std::size_t rules = 0;
  const std::string error = MessageOf([&] {
    group.EnumerateConversionRules([&](const TConversionRuleProc& ARule) {
      ARule(*state, persistent);
      // Counted after the rule returns: a failing rule ends the enumeration uncounted, so the
      // total then tells how many rules finished before it. Adding a rule to the group or removing
      // one means changing the 48 below.
      ++rules;
    });
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(rules, 48u);
  const std::string text = DescribePersistentState(persistent);
  // Each string is a run of neighbouring registrations and must appear unbroken, so the order
  // inside a string is checked, while the order of the strings among themselves is not. The first
  // one shows derived values as well: data-set code 3 becomes classification #0 with standard
  // class #3.
  for (const char* expected :
       {"DrainageType=#0; eInit=1; rhoS=2.6; IntrinsicK0NCMethod=#0; IntrinsicCSCCMethod=#1; GammaInputMethod=#0; "
        "GammaUnsatDirect=17; GammaSatDirect=20; RayleighDampingInputMethod=#0; RayleighAlphaDirect=0.1; "
        "RayleighBetaDirect=0.2; GroundwaterClassificationType=#0; GroundwaterSoilClassStandard=#3; "
        "SWCCFittingMethod=#0; GroundwaterPsiKDirect=-0.7",
        "cKDirect=1e+15; VoidRatioDependency=true; PermHorizontalPrimaryDirect=0.001",
        "SandFraction=70; TablePsiPermSat=[1, 2, 3",
        "ThermalExpansionType=#1; ThAlphaSX=1e-05; ThAlphaSY=1e-05; ThAlphaSZ=1e-05",
        "UnfrozenWaterSaturationMethod=#0; PhaseChange=false; CrossPermeability=#0", "GapClosure=true; Rthermal=0",
        "K0Determination=#1; K0PrimaryDirect=0.5; K0SecondaryDirect=0.5; K0PrimaryIsK0Secondary=true; "
        "OCRPOPMethod=#0; OCRDirect=1; POPDirect=10"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin " << text;
  EXPECT_EQ(text.find("UnfrozenWaterSaturationTable"), std::string::npos);  // no table stored

  // With the advanced table stored, it is copied as it stands.
  state->AddAdvancedTable("UnfrozenWaterSaturationTable", 1, 2,
                          std::make_shared<const std::vector<double>>(std::vector<double>{-1, 0.5}));
  // A second persistent state is needed because the first already holds the properties that these
  // same rules register again. The missing table was no error in the first run; it merely left the
  // property out.
  TPersistent withTable;
  group.EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*state, withTable); });
  EXPECT_NE(DescribePersistentState(withTable).find("UnfrozenWaterSaturationTable="), std::string::npos);
}

// The void ratio is n / (1 - n) for a porosity n: 0.5 / 0.5 = 1 and 0.2 / 0.8 = 0.25. Put into the
// formula as it is, -0.2 would give about -0.17, but the rule has to register 0.
TEST(SoilConverterPolicies, VoidRatioFromThePorosityANegativeOneReadAsZero) {
  EXPECT_EQ(RunRule(C::GetVoidRatioConversionRuleProc(), *WithValue(mxdpdtProlaysR, 20, 0.5)), "eInit=1");
  EXPECT_EQ(RunRule(C::GetVoidRatioConversionRuleProc(), *WithValue(mxdpdtProlaysR, 20, -0.2)), "eInit=0");
  EXPECT_EQ(RunRule(C::GetVoidRatioConversionRuleProc(), *WithValue(mxdpdtProlaysR, 20, 0.2)), "eInit=0.25");
}

// The hundreds of a code choose the classification and the rest chooses the class. Hundreds 3 and
// 5 both lead to classification #3, for subsoil and topsoil, and 4 has no class. Negative codes
// are no error: the rule returns without registering anything.
TEST(SoilConverterPolicies, DataSetCodesGiveTheirClassificationAndClass) {
  struct Case {
    double Code;
    const char* Expected;
  };
  // In the 100 range a remainder of 50 or more switches to topsoil and is reduced by 50: 163
  // leaves 63, hence class 13. In the 300 and 500 ranges three consecutive codes share a class, by
  // whole division of the remainder: 307 gives 7 / 3 = 2, 514 gives 14 / 3 = 4 and 599 gives 99 /
  // 3 = 33. The fraction in 599.4 does not carry it into the refused range that starts at 600.
  for (const Case& c : std::vector<Case>{
           {3, "GroundwaterClassificationType=#0; GroundwaterSoilClassStandard=#3"},
           {104, "GroundwaterClassificationType=#1; SubsoilTopsoil=#0; GroundwaterSoilClassStandard=#4"},
           {163, "GroundwaterClassificationType=#1; SubsoilTopsoil=#1; GroundwaterSoilClassStandard=#13"},
           {211, "GroundwaterClassificationType=#2; GroundwaterSoilClassUSDA=#11"},
           {307, "GroundwaterClassificationType=#3; SubsoilTopsoil=#0; GroundwaterSubSoilClassStaring=#2"},
           {514, "GroundwaterClassificationType=#3; SubsoilTopsoil=#1; GroundwaterTopSoilClassStaring=#4"},
           {400, "GroundwaterClassificationType=#4"},
           {-100, ""},
           {-250, ""},
           {599.4, "GroundwaterClassificationType=#3; SubsoilTopsoil=#1; GroundwaterTopSoilClassStaring=#33"},
       })
    EXPECT_EQ(RunRule(C::GetGroundwaterFlowDataConversionRuleProc(), *WithValue(mxdpdtProlaysR, 118, c.Code)),
              c.Expected)
        << c.Code;

  // The first refused code is 600. The message carries the hundreds and not the code itself, so
  // 600 and 612 both report 6, and 1e6 reports 10000. The empty text shows that the range is
  // checked before anything is registered.
  for (double code : {600.0, 612.0, 1e6}) {
    std::string error;
    EXPECT_EQ(RunRule(C::GetGroundwaterFlowDataConversionRuleProc(), *WithValue(mxdpdtProlaysR, 118, code), &error),
              "");
    EXPECT_EQ(error, "Invalid Groundwater DataSet enum value: " + std::to_string(static_cast<int>(code) / 100));
  }
}

// The stored numbers are codes, not positions. The hydraulic model uses 1, 2, 5 and 6 for #0 to
// #3, so 3 and 4 are refused although they lie between valid codes, and the K0 method runs in
// reverse: 1 gives #1 and 2 gives #0. Subtracting one would be right for cross permeability alone
// among these three.
TEST(SoilConverterPolicies, CodedEnumerationsMapTheirValuesAndRefuseOthers) {
  struct Case {
    TConversionRuleProc Rule;
    TMX_DataProviderDataType Block;
    int Index;
    double Stored;
    const char* Expected;  // registrations, or the error
  };
  // The last entry stores 1.5 to show that the POP/OCR value must not be truncated to an integer:
  // it would then equal 1 and give #0 instead of #1.
  const std::vector<Case> cases = {
      {C::GetGroundwaterHydraulicModelConversionRuleProc(), mxdpdtProlaysR, 117, 1, "SWCCFittingMethod=#0"},
      {C::GetGroundwaterHydraulicModelConversionRuleProc(), mxdpdtProlaysR, 117, 2, "SWCCFittingMethod=#1"},
      {C::GetGroundwaterHydraulicModelConversionRuleProc(), mxdpdtProlaysR, 117, 5, "SWCCFittingMethod=#2"},
      {C::GetGroundwaterHydraulicModelConversionRuleProc(), mxdpdtProlaysR, 117, 6, "SWCCFittingMethod=#3"},
      {C::GetGroundwaterHydraulicModelConversionRuleProc(), mxdpdtProlaysR, 117, 3,
       "Unable to convert Hydraulic model value 3"},
      {C::GetGroundwaterHydraulicModelConversionRuleProc(), mxdpdtProlaysR, 117, 4,
       "Unable to convert Hydraulic model value 4"},
      {C::GetCrossPermeabilityConversionRuleSet(), mxdpdtXVL_R, 3, 1, "CrossPermeability=#0"},
      {C::GetCrossPermeabilityConversionRuleSet(), mxdpdtXVL_R, 3, 2, "CrossPermeability=#1"},
      {C::GetCrossPermeabilityConversionRuleSet(), mxdpdtXVL_R, 3, 3, "CrossPermeability=#2"},
      {C::GetCrossPermeabilityConversionRuleSet(), mxdpdtXVL_R, 3, 0,
       "Unable to convert Cross Permeability enum value 0"},
      {C::GetCrossPermeabilityConversionRuleSet(), mxdpdtXVL_R, 3, 4,
       "Unable to convert Cross Permeability enum value 4"},
      {C::GetK0MethodConversionRuleProc(), mxdpdtProlaysR, 105, 1, "K0Determination=#1"},
      {C::GetK0MethodConversionRuleProc(), mxdpdtProlaysR, 105, 2, "K0Determination=#0"},
      {C::GetK0MethodConversionRuleProc(), mxdpdtProlaysR, 105, 0, "Invalid value for K0 Method enum: 0"},
      {C::GetK0MethodConversionRuleProc(), mxdpdtProlaysR, 105, 3, "Invalid value for K0 Method enum: 3"},
      {C::GetPOPOCRMethodConversionRuleProc(), mxdpdtProlaysR, 103, 1, "OCRPOPMethod=#0"},
      {C::GetPOPOCRMethodConversionRuleProc(), mxdpdtProlaysR, 103, 1.5, "OCRPOPMethod=#1"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::string registered = RunRule(c.Rule, *WithValue(c.Block, c.Index, c.Stored), &error);
    EXPECT_EQ(error.empty() ? registered : error, c.Expected) << c.Index << " = " << c.Stored;
    // Checked separately because the comparison above looks at the message alone when a rule
    // fails, and would miss a property registered before the failure.
    if (!error.empty()) {
      EXPECT_EQ(registered, "") << "nothing registered before the failure";
    }
  }
  // The unfrozen-water method is read as an integer.
  auto state = CommonState();
  // Method 2 also turns PhaseChange on, whereas the unchanged state, with method #0, registers it
  // as false in the first test. One rule registers both properties, so they stay in step.
  SetBinaryEntries(*state, {{mxdpdtXVL_I, 1, 2}});
  EXPECT_EQ(RunRule(C::GetUnfrozenWaterSaturationMethodConversionRuleProc(), *state),
            "UnfrozenWaterSaturationMethod=#2; PhaseChange=true");
}

TEST(SoilConverterPolicies, EqualThermalExpansionsAndK0sAreIsotropic) {
  auto state = CommonState();
  // The first 23 characters are exactly "ThermalExpansionType=#1". The three coefficients that
  // follow are already checked in the full-state test.
  EXPECT_EQ(RunRule(C::GetThermalExpansionConversionRuleSet(), *state).substr(0, 23), "ThermalExpansionType=#1");
  // Changing one of three equal coefficients is enough to switch the type from #1 to #0. All three
  // are registered in both cases, so the type adds to the values and does not replace them.
  SetBinaryEntries(*state, {{mxdpdtProlaysR, 186, 2e-5}});
  EXPECT_EQ(RunRule(C::GetThermalExpansionConversionRuleSet(), *state),
            "ThermalExpansionType=#0; ThAlphaSX=1e-05; ThAlphaSY=2e-05; ThAlphaSZ=1e-05");
  // The secondary K0 now differs from the primary 0.5, so the flag must turn false while both
  // values are kept. The thermal change made above stays in the state, but this rule registers
  // nothing from it.
  SetBinaryEntries(*state, {{mxdpdtProlaysR, 102, 0.6}});
  EXPECT_EQ(RunRule(C::GetK0ConversionRuleProc(), *state),
            "K0PrimaryDirect=0.5; K0SecondaryDirect=0.6; K0PrimaryIsK0Secondary=false");
}

// The table is gathered from indexes 121 to 180, which makes 180 - 121 + 1 = 60 entries, with
// index 121 as element 0 and index 180 as element 59. The full state stores 1 to 60 there, so the
// first and last element reveal a shift by one.
TEST(SoilConverterPolicies, SuctionTableHasSixtyEntriesAndAMissingOneRegistersNothing) {
  TPersistent persistent;
  C::GetPsiPermeabilitySaturationTableConversionRuleProc()(*CommonState(), persistent);
  const TValue table = PersistentValue(persistent, "TablePsiPermSat");
  // Kind and length are asserted, not just expected, because the element reads below need an array
  // with at least 60 entries.
  ASSERT_EQ(table.Kind(), tvkArray);
  ASSERT_EQ(table.GetArrayLength(), 60);
  EXPECT_EQ(table.GetArrayElement(0).AsDouble(), 1.0);
  EXPECT_EQ(table.GetArrayElement(59).AsDouble(), 60.0);

  // Leaves out the first, a middle and the last index in turn. The table has to be complete before
  // it is registered, so a gap at the very end must leave as little behind as one at the start.
  for (int missing : {121, 150, 180}) {
    // Starts from an empty state, since the common one already holds all sixty entries and would
    // fill the gap.
    auto state = test::MakeBinaryState(&TQvxSoilMaterialX::StaticClassType(), mxsmmMohrCoulomb, {});
    for (int index = 121; index <= 180; ++index)
      if (index != missing)
        state->SetBinaryBlockValue(mxdpdtProlaysR, test::BinaryIndex(index), TValue::FromDouble(index));
    std::string error;
    EXPECT_EQ(RunRule(C::GetPsiPermeabilitySaturationTableConversionRuleProc(), *state, &error), "") << missing;
    EXPECT_NE(error, "") << missing;
  }
}

// A feedback rule compares the stored state, its first argument, with the one regenerated from the
// converted material, its second, and returns whether a difference at its index is acceptable. The
// order of the arguments matters: 307 against 306 is accepted, 305 against 306 is not.
TEST(SoilConverterPolicies, FeedbackAcceptsStaringCodesAndFractionsOutsideTheStandardSets) {
  test::ScopedMaterialXClient client(mxcgt2D);
  const C& group = C::StaticClassType();
  TMaterialXConverterPolicyGroup::ClearRegistry();
  group.RegisterInternalData();

  const TFeedbackExceptionRule flow = group.GetFeedbackRule(mxdpdtProlaysR, mxdpIndex118);
  // Stops the test before an empty rule is called; the lookup finds something only after
  // RegisterInternalData has run.
  ASSERT_TRUE(flow);
  struct Pair {
    double Stored, Regenerated;
    bool Accepted;
  };
  // Conversion loses the position inside a group of three: 307 becomes class 2, and class 2 times
  // three gives 306 back. The regenerated code must therefore be the first of its group, and the
  // stored one may lie 0, 1 or 2 above it. This is why 309 fails against 306, and why 305 and 549,
  // which start no group, are refused as regenerated codes. Code 104 lies in another range, where
  // each code has its own class and no difference is excused.
  for (const Pair& p : std::vector<Pair>{{307, 306, true},
                                         {306, 306, true},
                                         {308, 306, true},
                                         {309, 306, false},
                                         {307, 305, false},
                                         {305, 306, false},
                                         {502, 500, true},
                                         {550, 548, true},
                                         {553, 551, true},
                                         {554, 551, false},
                                         {551, 549, false},
                                         {104, 103, false}})
    EXPECT_EQ(flow(*WithValue(mxdpdtProlaysR, 118, p.Stored), *WithValue(mxdpdtProlaysR, 118, p.Regenerated)),
              p.Accepted)
        << p.Stored << " against " << p.Regenerated;
  // 351 still starts a group, 51 being 3 * 17. 352 lies inside that group, and 354 would start the
  // next one but is already past the last accepted base.
  EXPECT_TRUE(IsStaringBaseCode(351));
  EXPECT_FALSE(IsStaringBaseCode(352));
  EXPECT_FALSE(IsStaringBaseCode(354));

  // The decision follows the data-set code of the regenerated state: the stored state is the same
  // in all calls, and only the second argument varies. Hundreds 0, 1 and 2 refuse a difference,
  // while 3, 4 and 5 accept it. A code from 600 on raises the same error as the conversion rule
  // instead of returning false.
  for (TMX_DataProviderIndex index : {mxdpIndex191, mxdpIndex192, mxdpIndex193}) {
    const TFeedbackExceptionRule fraction = group.GetFeedbackRule(mxdpdtProlaysR, index);
    ASSERT_TRUE(fraction);
    const auto stored = CommonState();
    for (double code : {3.0, 104.0, 211.0}) EXPECT_FALSE(fraction(*stored, *WithValue(mxdpdtProlaysR, 118, code)));
    for (double code : {307.0, 400.0, 514.0}) EXPECT_TRUE(fraction(*stored, *WithValue(mxdpdtProlaysR, 118, code)));
    EXPECT_EQ(MessageOf([&] { fraction(*stored, *WithValue(mxdpdtProlaysR, 118, 600.0)); }),
              "Invalid Groundwater DataSet enum value: 6");
  }

  const TFeedbackExceptionRule secondary = group.GetFeedbackRule(mxdpdtProlaysR, mxdpIndex14);
  ASSERT_TRUE(secondary);
  EXPECT_TRUE(secondary(*CommonState(), *CommonState()));
  // The rule object was fetched under the 2D client and still answers differently now, so it looks
  // at the client when it is called, not when it is registered. The 2D check has to come before
  // this line, because the new client stays in force until the end of the test.
  test::ScopedMaterialXClient client3D(mxcgt3D);
  EXPECT_FALSE(secondary(*CommonState(), *CommonState()));
}

// ---- the model groups

using Interfaces = TMaterialXConverterPolicyGroupSoil_Interfaces_StrengthParameters;
using Undrained = TMaterialXConverterPolicyGroupSoil_UndrainedBehaviour;
using MCFailure = TMaterialXConverterPolicyGroupSoil_MCFailureCriteria;
using HS = TMaterialXConverterPolicyGroupSoil_HS_HSS;
using Concrete = TMaterialXConverterPolicyGroupSoil_Concrete;

// Holds the listed entries and nothing else. A rule that succeeds on it gets by with those
// indexes, so each case below also documents what its rule needs to read.
std::unique_ptr<TState> SoilState(std::initializer_list<test::TBinaryEntry> AEntries) {
  return test::MakeBinaryState(&TQvxSoilMaterialX::StaticClassType(), mxsmmMohrCoulomb, AEntries);
}

// Markers are values with a special meaning. An interface factor of 1 gives #0 even with a
// residual of 0.5; below 1, an equal residual gives #1 and a different one #2. Undrained behaviour
// gives #0 only for alpha 1 together with Kw 0, and changing either gives #1 and drops the nu
// definition method. A tensile strength of 1e7 means no cut-off, so 9999999 is still a real
// strength.
TEST(SoilConverterPolicies, ModelGroupSpecialRulesFollowTheirStoredMarkers) {
  struct Case {
    TConversionRuleProc Rule;
    std::unique_ptr<TState> State;
    const char* Expected;
  };
  // A plain array, because a vector filled from a braced list would have to copy its elements and
  // a unique_ptr cannot be copied. Derived numbers: a maximum porosity of 0.999 gives 0.999 /
  // 0.001 = 999, which switches the dilatancy cut-off off, while 0.9 gives 9 and leaves it on.
  // EurRef is 2 * 10000 * (1 + 0.2) = 24000. The defaults need Rf = 0.9 and K0nc = 1 - sin phi,
  // here 0.5 = 1 - 0.5.
  Case cases[] = {
      {Interfaces::GetRInterConversionRuleProc(), SoilState({{mxdpdtProlaysR, 13, 1.0}, {mxdpdtXVL_R, 1, 0.5}}),
       "InterfaceStrengthDetermination=#0; Rinter_direct=1; RInterResidualDirect=0.5"},
      {Interfaces::GetRInterConversionRuleProc(), SoilState({{mxdpdtProlaysR, 13, 0.7}, {mxdpdtXVL_R, 1, 0.7}}),
       "InterfaceStrengthDetermination=#1; Rinter_direct=0.7; RInterResidualDirect=0.7"},
      {Interfaces::GetRInterConversionRuleProc(), SoilState({{mxdpdtProlaysR, 13, 0.7}, {mxdpdtXVL_R, 1, 0.5}}),
       "InterfaceStrengthDetermination=#2; Rinter_direct=0.7; RInterResidualDirect=0.5"},
      {Undrained::GetUndrainedBehaviourConversionRuleProc(),
       SoilState({{mxdpdtProlaysR, 99, 1.0}, {mxdpdtProlaysR, 100, 0.0}, {mxdpdtProlaysR, 28, 0.495}}),
       "ExcessPorePressureDetermination=#0; UndrainedNuDefinitionMethod=#0; nuUEquivalentDirect=0.495; "
       "alphaBiotDirect=1; KwDirect=0"},
      {Undrained::GetUndrainedBehaviourConversionRuleProc(),
       SoilState({{mxdpdtProlaysR, 99, 0.9}, {mxdpdtProlaysR, 100, 0.0}, {mxdpdtProlaysR, 28, 0.495}}),
       "ExcessPorePressureDetermination=#1; nuUEquivalentDirect=0.495; alphaBiotDirect=0.9; KwDirect=0"},
      {Undrained::GetUndrainedBehaviourConversionRuleProc(),
       SoilState({{mxdpdtProlaysR, 99, 1.0}, {mxdpdtProlaysR, 100, 2e6}, {mxdpdtProlaysR, 28, 0.495}}),
       "ExcessPorePressureDetermination=#1; nuUEquivalentDirect=0.495; alphaBiotDirect=1; KwDirect=2000000"},
      {MCFailure::GetTensionCutOffConversionRuleProc(), SoilState({{mxdpdtProlaysR, 16, 1e7}}), "TensionCutOff=false"},
      {MCFailure::GetTensionCutOffConversionRuleProc(), SoilState({{mxdpdtProlaysR, 16, 9999999.0}}),
       "TensionCutOff=true; TensileStrength=9999999"},
      {HS::GetVoidRatioConversionRuleProc(), SoilState({{mxdpdtProlaysR, 21, 0.0}, {mxdpdtProlaysR, 22, 0.999}}),
       "eMinDirect=0; eMaxDirect=999; DilatancyCutOff=false"},
      {HS::GetVoidRatioConversionRuleProc(), SoilState({{mxdpdtProlaysR, 21, -0.1}, {mxdpdtProlaysR, 22, 0.9}}),
       "eMinDirect=0; eMaxDirect=9; DilatancyCutOff=true"},
      {HS::GetEurRefValueConversionProc(), SoilState({{mxdpdtProlaysR, 1, 10000.0}, {mxdpdtProlaysR, 2, 0.2}}),
       "EurRefDirect=24000"},
      {HS::GetUseDefaultsRuleProc(),
       SoilState({{mxdpdtProlaysR, 37, 0.9}, {mxdpdtProlaysR, 3, 0.5}, {mxdpdtProlaysR, 39, 0.5}}),
       "HSUseDefault=true"},
      {HS::GetUseDefaultsRuleProc(),
       SoilState({{mxdpdtProlaysR, 37, 0.9}, {mxdpdtProlaysR, 3, 0.5}, {mxdpdtProlaysR, 39, 0.6}}),
       "HSUseDefault=false"},
      // K0nc and sin phi are not read when Rf is not the default.
      {HS::GetUseDefaultsRuleProc(), SoilState({{mxdpdtProlaysR, 37, 0.85}}), "HSUseDefault=false"},
      {Concrete::GetFC1toFC28ConverionRuleProc(), SoilState({{mxdpdtProlaysR, 46, -2.0}}),
       "StrengthFunction=#2; Fc1Fc28RatioDirect=-2"},
      {Concrete::GetFC1toFC28ConverionRuleProc(), SoilState({{mxdpdtProlaysR, 46, -1.0}}),
       "StrengthFunction=#1; Fc1Fc28RatioDirect=-1"},
      {Concrete::GetFC1toFC28ConverionRuleProc(), SoilState({{mxdpdtProlaysR, 46, -3.0}}),
       "StrengthFunction=#3; Fc1Fc28RatioDirect=-3"},
      {Concrete::GetFC1toFC28ConverionRuleProc(), SoilState({{mxdpdtProlaysR, 46, 0.6}}),
       "StrengthFunction=#0; Fc1Fc28RatioDirect=0.6"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunRule(c.Rule, *c.State), c.Expected);
}

// A state holding index / 1000 at every soil index (two joint planes at 31), 1.0 in the
// extra blocks, and a user-defined model's library and model names.
std::unique_ptr<TState> EverySoilValue() {
  auto state = SoilState({});
  // The value names its index, so a rule that reads the wrong one shows it in the result: 0.038
  // can only come from index 38.
  for (int index = 1; index <= 200; ++index)
    state->SetBinaryBlockValue(mxdpdtProlaysR, test::BinaryIndex(index), TValue::FromDouble(0.001 * index));
  for (int index = 1; index <= 20; ++index)
    state->SetBinaryBlockValue(mxdpdtXVL_R, test::BinaryIndex(index), TValue::FromDouble(1.0));
  // Has to follow the loop, which left 0.031 at index 31. The joint rule takes that entry as a
  // number of planes from 1 to 3 and would refuse it.
  SetBinaryEntries(*state,
                   {{mxdpdtProlaysR, 31, 2.0}, {mxdpdtDLLNAME_T, 1, "usrmod.dll"}, {mxdpdtSMODNAM_T, 1, "Model 1"}});
  return state;
}

// No count of properties is made here. A property registered twice would have to show itself as an
// error from the persistent state, so the empty message is the real check, and the non-empty text
// rules out a group that does nothing.
TEST(SoilConverterPolicies, EveryModelGroupRegistersEachPropertyOnce) {
  test::ScopedMaterialXClient client(mxcgt2D);
  auto state = EverySoilValue();
  const auto& groups = SoilConverterPolicyGroups();
  ASSERT_EQ(groups.size(), 22u);
  // Registry and persistent state start empty for each group, so properties that two groups have
  // in common do not meet here.
  for (std::size_t g = 1; g < groups.size(); ++g) {
    TMaterialXConverterPolicyGroup::ClearRegistry();
    groups[g]->RegisterInternalData();
    TPersistent persistent;
    const std::string error = MessageOf([&] {
      groups[g]->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*state, persistent); });
    });
    EXPECT_EQ(error, "") << "group " << g;
    EXPECT_NE(DescribePersistentState(persistent), "") << "group " << g;
  }
  // Two groups one model uses together register disjoint properties.
  TMaterialXConverterPolicyGroup::ClearRegistry();
  // Shared by the four groups on purpose: a property registered by two of them would meet itself
  // in this state. For the same reason the registry is cleared once before the loop and not inside
  // it.
  TPersistent together;
  // The casts give the list a single element type; pointers to four different classes would not
  // let the loop deduce one.
  for (const TMaterialXConverterPolicyGroup* group :
       {static_cast<const TMaterialXConverterPolicyGroup*>(&MCFailure::StaticClassType()),
        static_cast<const TMaterialXConverterPolicyGroup*>(
            &TMaterialXConverterPolicyGroupSoil_Elastic_HB_LE_MC::StaticClassType()),
        static_cast<const TMaterialXConverterPolicyGroup*>(&Interfaces::StaticClassType()),
        static_cast<const TMaterialXConverterPolicyGroup*>(&Undrained::StaticClassType())}) {
    group->RegisterInternalData();
    EXPECT_EQ(MessageOf([&] {
                group->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*state, together); });
              }),
              "");
  }
  EXPECT_NE(DescribePersistentState(together).find("PhiDirect="), std::string::npos);
}

TEST(SoilConverterPolicies, HoekBrownAcceptsItsIndex35AndConcreteRegistersItsThydRangeCheck) {
  TMaterialXConverterPolicyGroup::ClearRegistry();
  TMaterialXConverterPolicyGroupSoil_HB::StaticClassType().RegisterInternalData();
  const TFeedbackExceptionRule index35 =
      TMaterialXConverterPolicyGroupSoil_HB::StaticClassType().GetFeedbackRule(mxdpdtProlaysR, mxdpIndex35);
  ASSERT_TRUE(index35);
  // The second state is empty, so the rule accepts the difference without needing a regenerated
  // value at index 35.
  EXPECT_TRUE(index35(*EverySoilValue(), *SoilState({})));

  // Registered next to the Hoek-Brown group without clearing the registry. Range-check rules are
  // looked up by property name, unlike feedback rules, which go by block and index.
  Concrete::StaticClassType().RegisterInternalData();
  const TRangeCheckExceptionRule thyd = Concrete::StaticClassType().GetRangeCheckRule("ThydDirect");
  ASSERT_TRUE(thyd);
  // The test soil declares the switch as stored only: the rule fails as the
  // user-value read fails.
  test::mxsoil::SoilMaterialFixture f;
  EXPECT_EQ(MessageOf([&] { thyd(f.M()); }), "Property \"TimeDependentMechanicalProperties\" cannot be found.");
  // Called directly, not through the registry: a null material must end in an error message.
  EXPECT_NE(MessageOf([&] { Concrete::GetThydDirectRangeCheckExceptionRuleProc()(nullptr); }), "");
}

using JR = TMaterialXConverterPolicyGroupSoil_JR;
using UDSM = TMaterialXConverterPolicyGroupSoil_UDSM;

// Worked values: ET = 2 * 1000 * (1 + 0.25) = 2500. A porosity of 0.5 makes kappa 0.01 / (1 - 0.5)
// = 0.02. A shear strain of 4 becomes 6, a factor of 1.5. The soft-soil defaults need K0nc = 1 -
// sin phi alone, without the Rf condition of the HS rule. Changing only the last UBC value from
// 0.9 to 0.95 clears the default flag. EoedInter = 11 needs no stored entry besides index 1.
TEST(SoilConverterPolicies, RockClaySoftSoilAndAdvancedModelRules) {
  struct Case {
    TConversionRuleProc Rule;
    std::unique_ptr<TState> State;
    const char* Expected;
  };
  Case cases[] = {
      {JR::GetJE1Nu1ConversionRule(), SoilState({{mxdpdtProlaysR, 1, 1000.0}, {mxdpdtProlaysR, 2, 0.25}}),
       "ET=2500; nuNT=0.25"},
      {JR::GetJRPlanesConversionRule(), SoilState({{mxdpdtProlaysR, 31, 2.0}}), "NumberOfPlanes=#1"},
      {JR::GetJRPlanesConversionRule(), SoilState({{mxdpdtProlaysR, 31, 1.0}}), "NumberOfPlanes=#0"},
      {JR::GetJRPlanesConversionRule(), SoilState({{mxdpdtProlaysR, 31, 3.0}}), "NumberOfPlanes=#2"},
      {TMaterialXConverterPolicyGroupSoil_MCC::GetKappaLambdaValueConversionRuleProc("kappa", mxdpIndex38),
       SoilState({{mxdpdtProlaysR, 20, 0.5}, {mxdpdtProlaysR, 38, 0.01}}), "kappa=0.02"},
      {TMaterialXConverterPolicyGroupSoil_NGIADP::GetGammaConversionRule("gammaFC", mxdpIndex39),
       SoilState({{mxdpdtProlaysR, 39, 4.0}}), "gammaFC=6"},
      {TMaterialXConverterPolicyGroupSoil_SS_SSC::GetUseDefaultsRuleProc(),
       SoilState({{mxdpdtProlaysR, 3, 0.5}, {mxdpdtProlaysR, 37, 0.5}}), "SSUseDefault=true"},
      {TMaterialXConverterPolicyGroupSoil_SS_SSC::GetUseDefaultsRuleProc(),
       SoilState({{mxdpdtProlaysR, 3, 0.5}, {mxdpdtProlaysR, 37, 0.6}}), "SSUseDefault=false"},
      {TMaterialXConverterPolicyGroupSoil_UBC3DQLM::GetAdvancedSoilParametersConversionRuleProc(),
       SoilState({{mxdpdtProlaysR, 42, 1.0},
                  {mxdpdtProlaysR, 43, 1.0},
                  {mxdpdtProlaysR, 44, 100.0},
                  {mxdpdtProlaysR, 45, 0.9}}),
       "FDensDirect=1; FEPostDirect=1; UBCPRefDirect=100; UBCRFDirect=0.9; SetToDefaultValues=true"},
      {TMaterialXConverterPolicyGroupSoil_UBC3DQLM::GetAdvancedSoilParametersConversionRuleProc(),
       SoilState({{mxdpdtProlaysR, 42, 1.0},
                  {mxdpdtProlaysR, 43, 1.0},
                  {mxdpdtProlaysR, 44, 100.0},
                  {mxdpdtProlaysR, 45, 0.95}}),
       "FDensDirect=1; FEPostDirect=1; UBCPRefDirect=100; UBCRFDirect=0.95; SetToDefaultValues=false"},
      {UDSM::GetEOedRefConversionRuleProc(), SoilState({{mxdpdtProlaysR, 1, 1.0}}), "EoedInter=11"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunRule(c.Rule, *c.State), c.Expected);

  // The plane count is stored from 1 but registered from 0, and the message shows the shifted
  // number: 4 is reported as 3 and 0 as -1. The two values lie just outside both ends of the valid
  // range 1 to 3.
  for (double planes : {4.0, 0.0}) {
    std::string error;
    EXPECT_EQ(RunRule(JR::GetJRPlanesConversionRule(), *SoilState({{mxdpdtProlaysR, 31, planes}}), &error), "");
    EXPECT_EQ(error, "The stored value " + std::to_string(static_cast<int>(planes) - 1) +
                         " does not match the required range of intrinsic property NumberOfPlanes");
  }
}

TEST(SoilConverterPolicies, JointPlanesTensionCutOffsAreIndependent) {
  auto state = EverySoilValue();
  // The indexes do not follow the planes in one run: plane 1 uses 16, plane 2 uses 47 and plane 3
  // uses 48. Only plane 2 gets the 1e7 marker, so it alone loses its cut-off.
  SetBinaryEntries(*state, {{mxdpdtProlaysR, 47, 1e7}, {mxdpdtProlaysR, 16, 5.0}, {mxdpdtProlaysR, 48, 9999999.0}});
  TMaterialXConverterPolicyGroup::ClearRegistry();
  JR::StaticClassType().RegisterInternalData();
  TPersistent persistent;
  JR::StaticClassType().EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*state, persistent); });
  const std::string text = DescribePersistentState(persistent);
  EXPECT_NE(text.find("TensionCutOff1=true; TensileStrength1=5; TensionCutOff2=false; TensionCutOff3=true; "
                      "TensileStrength3=9999999"),
            std::string::npos)
      << text;
  // A plane without a cut-off registers the false switch and no strength, so the marker value
  // never appears as a real one. Plane 3 is converted although the state declares two planes.
  EXPECT_EQ(text.find("TensileStrength2"), std::string::npos);
  EXPECT_EQ(PersistentValue(persistent, "JRPhi2Direct").AsDouble(), 0.038);  // planes 2 and 3 store angles
}

TEST(SoilConverterPolicies, UserDefinedModelsTakeFiftyParametersAndTheirLibrary) {
  auto state = EverySoilValue();
  TPersistent persistent;
  // One rule registers all fifty parameters. Parameter k comes from index 30 + k, so User2 reads
  // index 32 and User50 reads index 80.
  UDSM::GetUDSMParameterConversionRulesProc()(*state, persistent);
  EXPECT_EQ(persistent.Count(), 50);
  EXPECT_EQ(PersistentValue(persistent, "User1").AsDouble(), 2.0);  // index 31
  EXPECT_EQ(PersistentValue(persistent, "User2").AsDouble(), 0.032);
  EXPECT_EQ(PersistentValue(persistent, "User50").AsDouble(), 0.08);

  // A missing index fails after the parameters before it.
  auto partial = SoilState({});
  // Fills indexes 31 to 49, which is 19 entries, so the rule fails on User20 at index 50.
  for (int index = 31; index < 50; ++index)
    partial->SetBinaryBlockValue(mxdpdtProlaysR, test::BinaryIndex(index), TValue::FromDouble(index));
  TPersistent some;
  EXPECT_NE(MessageOf([&] { UDSM::GetUDSMParameterConversionRulesProc()(*partial, some); }), "");
  // Unlike the suction table, this rule registers as it reads and takes nothing back: the 19
  // parameters before the gap stay in the state after the error.
  EXPECT_EQ(some.Count(), 19);

  TMaterialXConverterPolicyGroup::ClearRegistry();
  UDSM::StaticClassType().RegisterInternalData();
  TPersistent all;
  // The library and model names come from other rules of the group, so the full set has to run to
  // see them.
  UDSM::StaticClassType().EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*state, all); });
  EXPECT_EQ(PersistentValue(all, "DllFileDirect").AsString(), "usrmod.dll");
  EXPECT_EQ(PersistentValue(all, "ModelInDLLDirect").AsString(), "Model 1");
}

TEST(SoilConverterPolicies, SOModelsNeverUseDefaultsAndSoftSoilsAcceptTheirIndexes34And35) {
  auto state = EverySoilValue();
  SetBinaryEntries(*state, {{mxdpdtProlaysR, 37, 1.0 - 0.003}});  // K0nc = 1 - sin phi
  TMaterialXConverterPolicyGroup::ClearRegistry();
  const auto& so = TMaterialXConverterPolicyGroupSoil_SOI_SOV::StaticClassType();
  so.RegisterInternalData();
  TPersistent persistent;
  so.EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*state, persistent); });
  // Index 3 holds 0.003, so the stored K0nc of 0.997 meets the very condition that gives
  // SSUseDefault=true for the soft-soil group. The result must still be false, which shows that
  // this group does not draw the flag from that comparison.
  EXPECT_FALSE(PersistentValue(persistent, "SOUseDefault").AsBoolean());

  const auto& soft = TMaterialXConverterPolicyGroupSoil_SOI_SOV_SS_SSC::StaticClassType();
  soft.RegisterInternalData();
  for (TMX_DataProviderIndex index : {mxdpIndex34, mxdpIndex35}) {
    const TFeedbackExceptionRule rule = soft.GetFeedbackRule(mxdpdtProlaysR, index);
    ASSERT_TRUE(rule);
    // As with Hoek-Brown, the empty second state shows that acceptance does not depend on a
    // regenerated value at these indexes.
    EXPECT_TRUE(rule(*state, *SoilState({})));
  }
}

}  // namespace
}  // namespace qvx
