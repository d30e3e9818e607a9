// The structural converter policy groups: their rows against the transcribed
// listing, and conversions of example binary states group by group in 2D and
// 3D: cross sections, critical direction, resistance distributions, plate
// stiffness and isotropy, tables, and the accepted feedback differences.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/structural/converters/SoilMX_ConverterPolicyGroups.h"
#include "materials/structural/converters/StructMX_ConverterPolicyGroups.h"
#include "tests/support/BinaryStates.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace {

using test::DescribePersistentState;
using test::MakeBinaryState;
using test::MessageOf;
using test::PersistentValue;
using TState = TMaterialXConverterMaterialBinaryState;
using TPersistent = TMaterialXConverterMaterialPersistentState;
using R = TMXStructuralConverterRules;

// Blank lines are dropped, so positions in the result count non-blank rows. A file that can't be
// opened gives an empty vector rather than an error, and the caller has to check for that.
std::vector<std::string> ReadListing(const std::string& APath) {
  std::ifstream in(APath);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Registers the group afresh and runs every rule of it on the state; the exception's text, if any, in AError.
template <class G>
std::string Convert(const TState& AState, TPersistent& APersistent, std::string* AError = nullptr) {
  // G picks the group directly. The material type stored in the state plays no part in the choice,
  // so a test may run several groups on one state.
  const G& group = G::StaticClassType();
  // The registry is shared by all groups. Clearing it also drops what earlier calls registered, so
  // a test that looks up feedback rules must register its groups after its last Convert or finish
  // the lookups before the next one.
  TMaterialXConverterPolicyGroup::ClearRegistry();
  group.RegisterInternalData();
  // One MessageOf wraps the whole enumeration, so the first rule that throws ends the run. Values
  // written by earlier rules stay in APersistent, and the error tests compare exactly that partial
  // result.
  const std::string error = MessageOf(
      [&] { group.EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(AState, APersistent); }); });
  // A caller that passes no AError states that the conversion must succeed: any exception text
  // then fails the test here.
  if (AError) *AError = error;
  else EXPECT_EQ(error, "");
  return DescribePersistentState(APersistent);
}

// Shorthand for callers that need just the description. The persistent state is discarded on
// return, so a test that inspects single values must use the overload above and pass its own.
template <class G>
std::string Convert(const TState& AState, std::string* AError = nullptr) {
  TPersistent persistent;
  return Convert<G>(AState, persistent, AError);
}

// Holds the bindings for the whole body of each TEST_F. The listing test below uses plain TEST
// under a different suite name, because GoogleTest doesn't allow TEST and TEST_F to share one
// suite.
struct StructuralConverterPoliciesTest : ::testing::Test {
  test::mxbind::ScopedMaterialXBindings Bindings;
};

TEST(StructuralConverterPolicies, EveryRowMatchesTheTranscribedListing) {
  const std::vector<std::string> expected =
      ReadListing(std::string(QVX_STRUCTGROUPS_LISTINGS) + "/ConverterPolicies.txt");
  // Catches a listing that could not be opened or has no rows, before the comparison reports a
  // less clear size mismatch.
  ASSERT_FALSE(expected.empty());
  std::vector<std::string> actual = DescribeStructuralConverterPolicies();
  // The listing holds the structural rows first and the soil rows after them. The order of
  // appending must match, since rows are compared by position.
  for (const std::string& line : DescribeSoilConverterPolicies()) actual.push_back(line);
  // This has to be an ASSERT: the loop indexes expected with positions of actual and would read
  // past its end if the listing were shorter.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t row = 0; row < actual.size(); ++row) EXPECT_EQ(actual[row], expected[row]) << "row " << row + 1;
  // The group counts are pinned apart from the rows, so adding or removing a group means changing
  // the number here as well as the listing.
  EXPECT_EQ(StructuralConverterPolicyGroups().size(), 20u);
  EXPECT_EQ(SoilConverterPolicyGroups().size(), 22u);
}

// Stiffness and forces are stored per unit of width and come out multiplied by the spacing in
// parameter 3. With a spacing of 2, 100 becomes EA=200, the limits 10 and 20 become 20 and 40, and
// the residual forces 5 and 6 become 10 and 12. Density, the thermal values and AEffT pass through
// unscaled.
TEST_F(StructuralConverterPoliciesTest, AnchorsMultiplyTheirForcesByTheSpacing) {
  test::ScopedMaterialXClient client(mxcgt2D);
  auto state = MakeBinaryState(&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplasticWithResidualStrength,
                               {{mxdpdtAnchorParametersR, 1, 100.0},
                                {mxdpdtAnchorParametersR, 2, 10.0},
                                {mxdpdtAnchorParametersR, 3, 2.0},
                                {mxdpdtAnchorParametersR, 4, 20.0},
                                {mxdpdtAnchorExtraValuesR, 2, 5.0},
                                {mxdpdtAnchorExtraValuesR, 3, 6.0},
                                {mxdpdtAnchorExtraValuesR, 5, 7.8},
                                {mxdpdtAnchorExtraValuesR, 6, 0.5},
                                {mxdpdtAnchorExtraValuesR, 7, 45.0},
                                {mxdpdtAnchorExtraValuesR, 8, 1.2e-5},
                                {mxdpdtAnchorExtraValuesR, 9, 0.01}});
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_AnchorCommon>(*state),
            "EA=200; LSpacing=2; Density=7.8; StructuralSpecificHeatCapacity=0.5; ThermalConductivity=45; "
            "ThermalExpansion=1.2e-05; AEffT=0.01");
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_AnchorEp_EpRes>(*state), "FMaxTens=20; FMaxComp=40");
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_AnchorEpRes>(*state), "FResTens=10; FResComp=12");
}

// AType goes to record 4 and ADirection to record 8, both stored as reals. Records 5 and 6 hold
// two sizes whose property names depend on AType, and record 9 holds the section modulus whose
// axis depends on ADirection.
std::unique_ptr<TState> Beam(double AType, double ADirection = 0.0) {
  return MakeBinaryState(&TQvxBeamMaterialX::StaticClassType(), mxsmtElastoplastic,
                         {{mxdpdtBeamBEAMXVL_R, 1, 0.1},
                          {mxdpdtBeamBEAMXVL_R, 2, 0.01},
                          {mxdpdtBeamBEAMXVL_R, 4, AType},
                          {mxdpdtBeamBEAMXVL_R, 5, 0.6},
                          {mxdpdtBeamBEAMXVL_R, 6, 0.05},
                          {mxdpdtBeamBEAMXVL_R, 7, 355.0},
                          {mxdpdtBeamBEAMXVL_R, 8, ADirection},
                          {mxdpdtBeamBEAMXVL_R, 9, 0.002},
                          {mxdpdtBeamFSBEAMP_R, 1, 2.1e8},
                          {mxdpdtBeamFSBEAMP_R, 2, 0.01},
                          {mxdpdtBeamFSBEAMP_R, 3, 1e-4},
                          {mxdpdtBeamFSBEAMP_R, 4, 2e-4},
                          {mxdpdtBeamFSBEAMP_R, 7, 78.5}});
}

// Stored type 0 gives CrossSectionType #1 and writes no sizes. Types 1 to 3 give #0 with a
// predefined type one lower than the stored number, so 3 becomes #2, and the same 0.6 and 0.05 are
// written under names that fit the type, such as Width and Height for type 3.
TEST_F(StructuralConverterPoliciesTest, BeamCrossSectionsByStoredType) {
  test::ScopedMaterialXClient client(mxcgt3D);
  // The properties before and after the cross section are the same for types 0 to 3. Splitting
  // them off leaves the part that varies visible in each expectation, while the order of the rules
  // is still checked.
  const std::string damping = "RayleighDampingInputMethod=#0; RayleighAlphaDirect=0.1; RayleighBetaDirect=0.01; ";
  const std::string rest = "; EDirect=210000000; ADirect=0.01; I3Direct=0.0001; I2Direct=0.0002; Gamma=78.5";
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_BeamCommon>(*Beam(0)),
            damping + "CrossSectionType=#1" + rest);
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_BeamCommon>(*Beam(1)),
            damping + "CrossSectionType=#0; PredefinedCrossSectionType=#0; Diameter=0.6; Height=0.05" + rest);
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_BeamCommon>(*Beam(2)),
            damping + "CrossSectionType=#0; PredefinedCrossSectionType=#1; Diameter=0.6; Thickness=0.05" + rest);
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_BeamCommon>(*Beam(3)),
            damping + "CrossSectionType=#0; PredefinedCrossSectionType=#2; Width=0.6; Height=0.05" + rest);
  std::string error;
  // For an unknown type, CrossSectionType=#0 is already written when the exception comes. The
  // stiffness values are absent because their rules stand after the failing one and never run.
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_BeamCommon>(*Beam(4), &error),
            damping + "CrossSectionType=#0");
  EXPECT_EQ(error, "Unable to determine the beam type for index 4");
}

TEST_F(StructuralConverterPoliciesTest, CriticalDirectionChoosesTheSectionModulus) {
  test::ScopedMaterialXClient client(mxcgt2D);
  // The stored modulus 0.002 is the same in both calls. Direction 0 files it under W2Direct and
  // direction 1 under W3Direct, and the other name is not written at all.
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Beam_Ep>(*Beam(1, 0.0)),
            "YieldStress=355; CriticalDirection=#0; W2Direct=0.002");
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Beam_Ep>(*Beam(1, 1.0)),
            "YieldStress=355; CriticalDirection=#1; W3Direct=0.002");
  std::string error;
  // A direction other than the known ones raises before CriticalDirection or a modulus is written,
  // so just the yield stress from the earlier rule remains.
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Beam_Ep>(*Beam(1, 2.0), &error), "YieldStress=355");
  EXPECT_EQ(error, "Unable to determine the critical direction properies for value of 2");
}

// An embedded beam with both dimensions' blocks, in the classic file's record numbering.
std::unique_ptr<TState> EmbeddedBeam(int AType2D, double AType3D, double AArea, double AInertia, int ASkin = 2) {
  // The 2D and 3D type numbers are independent and sit in different blocks, AType2D as an integer
  // and AType3D as a real. A test can thus give the dimension it doesn't convert another type and
  // show that it is ignored.
  auto state = MakeBinaryState(&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplastic, {});
  test::SetBinaryEntries(*state, {{mxdpdtEmbeddedBeamEMBEAMN_I, 3, AType2D},
                                  {mxdpdtEmbeddedBeamEMBEAMN_I, 8, ASkin},
                                  {mxdpdtEmbeddedBeamEMBEAMN_I, 9, 0},
                                  {mxdpdtEmbeddedBeamEMBEXVL_R, 2, 3.0},
                                  {mxdpdtEmbeddedBeamEMBEXVL_R, 3, 1.0},
                                  {mxdpdtEmbeddedBeamEMBEXVL_R, 4, 2.0},
                                  {mxdpdtEmbeddedBeamFSEPILP_I, 7, 1},
                                  {mxdpdtEmbeddedBeamFSEPILP_R, 2, AArea},
                                  {mxdpdtEmbeddedBeamFSEPILP_R, 3, AInertia},
                                  {mxdpdtEmbeddedBeamFSEPILP_R, 12, AType3D}});
  // Each record holds its own index, so an expected value names its source: Diameter=7 in the 2D
  // test was read from record 7 of this block.
  for (int index : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19, 20, 21})
    state->SetBinaryBlockValue(mxdpdtEmbeddedBeamEMBEAMP_R, test::BinaryIndex(index), TValue::FromDouble(index));
  // The 3D block uses 100 plus the index, which keeps its values distinct from the 2D ones:
  // EDirect is 1 in 2D and 101 in 3D. Records 2, 3 and 12 are left out because they already hold
  // the area, the inertia and the type set above.
  for (int index : {1, 4, 7, 8, 9, 10, 11, 13, 14})
    state->SetBinaryBlockValue(mxdpdtEmbeddedBeamFSEPILP_R, test::BinaryIndex(index), TValue::FromDouble(100 + index));
  return state;
}

TEST_F(StructuralConverterPoliciesTest, EmbeddedBeamsIn2DReadThePlaneBlocks) {
  test::ScopedMaterialXClient client(mxcgt2D);
  TPersistent persistent;
  // The area 0.5 and inertia 0.1 belong to the 3D block and must not show up: ADirect=3 and
  // I2Direct=4 are the index values of the plane block. The skin value 2 and the lateral value 3
  // convert to #1 and #2, one lower than stored.
  const std::string converted =
      Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon>(*EmbeddedBeam(2, 1, 0.5, 0.1), persistent);
  EXPECT_EQ(converted,
            "CrossSectionType=#0; PredefinedCrossSectionType=#1; Diameter=7; Width=7; EDirect=1; Gamma=2; ADirect=3; "
            "I2Direct=4; Thickness=8; LSpacing=9; RayleighDampingInputMethod=#0; RayleighAlphaDirect=10; "
            "RayleighBetaDirect=11; TSkinStartMax=12; TSkinEndMax=13; FMax=14; TMax=15; AxialStiffnessFactorDirect=19; "
            "LateralStiffnessFactorDirect=20; BaseStiffnessFactorDirect=21; TLatStartMax=1; TLatEndMax=2; "
            "AxialSkinResistance=#1; LateralResistance=#2; DefaultValues=true");
  // Every valid type gives the size as diameter and width.
  for (int type : {0, 1, 3}) {
    // A fresh state for each type, so that a size left over from the previous pass can't satisfy
    // the checks.
    TPersistent sized;
    Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon>(*EmbeddedBeam(type, 1, 0.5, 0.1), sized);
    EXPECT_EQ(PersistentValue(sized, "Diameter").AsDouble(), 7.0) << type;
    EXPECT_EQ(PersistentValue(sized, "Width").AsDouble(), 7.0) << type;
  }
  std::string error;
  // The type is converted before anything else in this group, so an unknown type leaves the result
  // empty. The plain beam group above, by contrast, has already written its damping by then.
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon>(*EmbeddedBeam(4, 1, 0.5, 0.1), &error),
            "");
  EXPECT_EQ(error, "Unable to determine the beam type for index 4");
}

TEST_F(StructuralConverterPoliciesTest, EmbeddedBeamsIn3DDeriveTheirSizesFromTheSection) {
  test::ScopedMaterialXClient client(mxcgt3D);
  const double pi = 3.141592653589793;
  {  // A tube of outer diameter 1 and inner diameter 0.5.
    TPersistent persistent;
    // The arguments follow from the two diameters: the area is pi/4 * (1 - 0.25) = 3*pi/16 and the
    // inertia is pi/64 * (1 - 0.0625) = 15*pi/1024. The conversion has to go back from these to a
    // diameter of 1 and a thickness of (1 - 0.5) / 2 = 0.25. Since pi and roots are involved, the
    // sizes are compared with a tolerance.
    Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon>(
        *EmbeddedBeam(1, 2, 3 * pi / 16, 15 * pi / 1024), persistent);
    EXPECT_NEAR(PersistentValue(persistent, "Diameter").AsDouble(), 1.0, 1e-12);
    EXPECT_NEAR(PersistentValue(persistent, "Thickness").AsDouble(), 0.25, 1e-12);
    // Area and modulus are passed on without calculation, so exact comparison holds here, unlike
    // for the derived sizes.
    EXPECT_EQ(PersistentValue(persistent, "ADirect").AsDouble(), 3 * pi / 16);
    EXPECT_EQ(PersistentValue(persistent, "EDirect").AsDouble(), 101.0);
    // The helper stores 2 for the skin resistance, which gives 1 in 2D. In 3D the result is 0, so
    // the plane block's value is not used.
    EXPECT_EQ(PersistentValue(persistent, "AxialSkinResistance").AsInteger(), 0);
    EXPECT_TRUE(PersistentValue(persistent, "LSpacing").IsEmpty());
  }
  {  // A tube without area has no sizes.
    TPersistent persistent;
    // No AError is passed, so Convert also checks that a zero area raises nothing, although the
    // ratio of inertia to area has no value there. The sizes are left out instead.
    Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon>(*EmbeddedBeam(1, 2, 0.0, 0.1), persistent);
    // 77 is the exact length of the expected text, including the space at its end. Change the two
    // together. Sizes would follow directly after this prefix.
    EXPECT_EQ(DescribePersistentState(persistent).substr(0, 77),
              "ADirect=0; I3Direct=0.1; CrossSectionType=#0; PredefinedCrossSectionType=#1; ");
    EXPECT_TRUE(PersistentValue(persistent, "Diameter").IsEmpty());
    EXPECT_TRUE(PersistentValue(persistent, "Thickness").IsEmpty());
  }
  {  // Solid circle and massive square.
    TPersistent circle, square;
    // The inertia 0.1 doesn't fit a circle of diameter 1, whose inertia is pi/64, about 0.049. The
    // diameter therefore has to come from the area alone: sqrt(4 * (pi/4) / pi) = 1.
    Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon>(*EmbeddedBeam(1, 1, pi / 4, 0.1), circle);
    EXPECT_NEAR(PersistentValue(circle, "Diameter").AsDouble(), 1.0, 1e-12);
    // The width is the root of the area, and sqrt(0.25) is exactly 0.5 in binary, which allows an
    // exact comparison. Stored 3D type 3 stays 3, whereas the tube's type 2 becomes 1, so the 3D
    // numbers are not simply shifted by one.
    Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon>(*EmbeddedBeam(1, 3, 0.25, 0.1), square);
    EXPECT_EQ(PersistentValue(square, "Width").AsDouble(), 0.5);
    EXPECT_EQ(PersistentValue(square, "PredefinedCrossSectionType").AsInteger(), 3);
  }
}

TEST_F(StructuralConverterPoliciesTest, ResistanceDistributionsOutsideTheirValuesRaise) {
  test::ScopedMaterialXClient client(mxcgt2D);
  // Zero is among the rejected values because the stored numbers start above it: 2 converts to #1
  // in the 2D test. The message must carry the stored number, a negative one included.
  for (int stored : {0, 4, -1}) {
    std::string error;
    Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon>(*EmbeddedBeam(1, 1, 1.0, 1.0, stored), &error);
    EXPECT_EQ(error, "Unable to convert the stored value " + std::to_string(stored) + " of AxialSkinResistance");
  }
  auto lateral = MakeBinaryState(&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastic,
                                 {{mxdpdtEmbeddedBeamEMBEXVL_R, 2, 0.0}});
  TPersistent persistent;
  // The rule is called directly, without a group or the registry, so no other rule can write to
  // the persistent state. The zero count then proves that the rule raises before it stores
  // anything. The value is stored as a real 0.0 but reported as 0.
  EXPECT_EQ(MessageOf([&] { R::GetLateralResistanceConversionRule()(*lateral, persistent); }),
            "Unable to convert the stored value 0 of LateralResistance");
  EXPECT_EQ(persistent.Count(), 0);
}

TEST_F(StructuralConverterPoliciesTest, EmbeddedBeamFeedbackAndPlasticGroups) {
  test::ScopedMaterialXClient client(mxcgt3D);
  const auto& common = TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon::StaticClassType();
  // The feedback rules are looked up in what this call registers. The Convert calls at the end of
  // the test clear the registry, so they have to come after these checks.
  common.RegisterInternalData();
  auto stored = EmbeddedBeam(1, 2, 1.0, 1.0);
  auto regenerated = EmbeddedBeam(1, 0, 1.0, 1.0);
  // The same state is passed on both sides to show that these two records are accepted without any
  // difference between the states being needed.
  EXPECT_TRUE(common.GetFeedbackRule(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex8)(*stored, *stored));
  EXPECT_TRUE(common.GetFeedbackRule(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex10)(*stored, *stored));
  // A 3D beam type that comes back as 0 is accepted; one that stays, or comes back other than 0, is not.
  const TFeedbackExceptionRule beamType = common.GetFeedbackRule(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex12);
  // The stored state is the first argument and the regenerated one the second. The pair 2 then 0
  // is accepted, while 0 then 2 and 2 then 2 are refused, so the order matters.
  EXPECT_TRUE(beamType(*stored, *regenerated));
  EXPECT_FALSE(beamType(*regenerated, *stored));
  EXPECT_FALSE(beamType(*stored, *stored));
  {
    // The rule was fetched under the 3D client, yet it refuses the same pair here. It therefore
    // takes the geometry at the time of the call, not of the lookup.
    test::ScopedMaterialXClient plane(mxcgt2D);
    EXPECT_FALSE(beamType(*stored, *regenerated));
  }

  // One state feeds both plastic groups: the extra values give yield stress, direction and
  // modulus, and the table gives the diagram. The two numbers after a table's name are its rows
  // and columns, here two rows of two values.
  auto plastic = MakeBinaryState(&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK,
                                 {{mxdpdtEmbeddedBeamFSEPXVL_R, 2, 355.0},
                                  {mxdpdtEmbeddedBeamFSEPXVL_R, 3, 1.0},
                                  {mxdpdtEmbeddedBeamFSEPXVL_R, 4, 0.003}},
                                 {{"MkappaDiagram", 2, 2, {0.0, 0.0, 0.01, 500.0}}});
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_Ep>(*plastic),
            "YieldStress=355; CriticalDirection=#1; W3Direct=0.003");
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_EpMK>(*plastic),
            "MkappaDiagram=[0, 0, 0.01, 500]");
}

// ANu goes to record 2 of the plane block. Together with the 1000 in record 1 and the thickness
// 0.2 in record 3 it determines EA1, so changing it changes more than the Poisson's ratio in the
// output.
std::unique_ptr<TState> Plate2D(double ANu) {
  return MakeBinaryState(&TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplastic,
                         {{mxdpdtPlatePLATXVL_R, 1, 0.0},
                          {mxdpdtPlatePLATXVL_R, 2, 0.0},
                          {mxdpdtPlatePLATXVL_R, 3, 1.0},
                          {mxdpdtPlatePLATXVL_R, 5, 7.0},
                          {mxdpdtPlatePLATXVL_R, 6, 0.5},
                          {mxdpdtPlatePLATXVL_R, 7, 45.0},
                          {mxdpdtPlatePLATXVL_R, 8, 1e-5},
                          {mxdpdtPlateMINDLIN_R, 1, 1000.0},
                          {mxdpdtPlateMINDLIN_R, 2, ANu},
                          {mxdpdtPlateMINDLIN_R, 3, 0.2},
                          {mxdpdtPlateMINDLIN_R, 4, 8.3},
                          {mxdpdtPlateMINDLIN_R, 9, 450.0}});
}

TEST_F(StructuralConverterPoliciesTest, PlanePlatesDeriveTheirStiffnessesAndIsotropy) {
  test::ScopedMaterialXClient client(mxcgt2D);
  TPersistent persistent;
  // Record 1 acts as a shear modulus: E = 2 * 1000 * (1 + 0.25) = 2500, and times the thickness
  // 0.2 that gives EA1Direct=500. EA2Direct=450 is read as stored. Isotropic is true although the
  // two stiffnesses differ, so it doesn't come from comparing them.
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_PlateCommon>(*Plate2D(0.25), persistent),
            "RayleighDampingInputMethod=#0; RayleighAlphaDirect=0; RayleighBetaDirect=0; Density=7; "
            "StructuralSpecificHeatCapacity=0.5; ThermalConductivity=45; ThermalExpansion=1e-05; PreventPunching=true; "
            "EA1Direct=500; Isotropic=true; StructNuDirect=0.25; w=8.3; EA2Direct=450");
  TPersistent bending;
  Convert<TMaterialXConverterPolicyGroupStructural_Plate_E_Ep>(*Plate2D(0.25), bending);
  // The bending stiffness is EA1 * d^2 / 12, with EA1 = 500 and d = 0.2, about 1.667. It belongs
  // to a different group from EA1, hence the second conversion.
  EXPECT_DOUBLE_EQ(PersistentValue(bending, "EIDirect").AsDouble(), 500.0 * 0.04 / 12.0);
  TPersistent noNu;
  // With a ratio of 0 the flag turns false while the other inputs stay the same, so it depends on
  // the ratio being set.
  Convert<TMaterialXConverterPolicyGroupStructural_PlateCommon>(*Plate2D(0.0), noNu);
  EXPECT_FALSE(PersistentValue(noNu, "Isotropic").AsBoolean());
  // The M-kappa table is read in 2D only.
  auto mk = MakeBinaryState(&TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplasticMK, {},
                            {{"MkappaDiagram", 1, 2, {0.01, 100.0}}});
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Plate_EpMK>(*mk), "MkappaDiagram=[0.01, 100]");
}

TEST_F(StructuralConverterPoliciesTest, SpatialPlatesRegisterNoPlaneProperty) {
  test::ScopedMaterialXClient client(mxcgt3D);
  // The plane block stays filled while the spatial one is added. The empty checks below therefore
  // show that 3D skips the plane values, not that there was nothing to read.
  auto state = Plate2D(0.25);
  test::SetBinaryEntries(*state, {{mxdpdtPlateFSPLATP_R, 1, 210.0},
                                  {mxdpdtPlateFSPLATP_R, 2, 210.0},
                                  {mxdpdtPlateFSPLATP_R, 4, 0.25},
                                  {mxdpdtPlateFSPLATP_R, 7, 84.0},
                                  {mxdpdtPlateFSPLATP_R, 8, 84.0},
                                  {mxdpdtPlateFSPLATP_R, 9, 84.0},
                                  {mxdpdtPlateFSPLATP_R, 10, 0.3},
                                  {mxdpdtPlateFSPLATP_R, 11, 25.0},
                                  {mxdpdtPlatePLATXVL_R, 12, 300.0},
                                  {mxdpdtPlatePLATXVL_R, 13, 300.0},
                                  {mxdpdtPlatePLATXVL_R, 14, 0.1},
                                  {mxdpdtPlatePLATXVL_R, 15, 0.1}});
  TPersistent persistent;
  const std::string converted = Convert<TMaterialXConverterPolicyGroupStructural_PlateCommon>(*state, persistent);
  for (const char* plane : {"EA1Direct", "EIDirect", "StructNuDirect", "w", "EA2Direct", "Isotropic"})
    EXPECT_TRUE(PersistentValue(persistent, plane).IsEmpty()) << plane;
  EXPECT_EQ(PersistentValue(persistent, "G23Direct").AsDouble(), 84.0);
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Plate_E_Ep>(*state), "");
  // Isotropy is derived in 3D from the stored stiffnesses: 210 / (2 * (1 + 0.25)) = 84 equals the
  // stored shear values, and the two moduli of 210 agree. The flag comes from the elastic and
  // plastic groups here, not from the common one as in 2D.
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Plate_Elastic>(*state), "Isotropic=true");
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Plate_Ep>(*state),
            "YieldStress11=300; YieldStress22Direct=300; W11=0.1; W22Direct=0.1; Isotropic=true");
  // The state has no M-kappa table, yet nothing is raised, because the table isn't looked up in
  // 3D.
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Plate_EpMK>(*state), "");
  // A ratio of -1 makes the divisor 2 * (1 + nu) zero, which must surface as an error and not as a
  // false flag. This changes the state in place, so it has to stay after the other conversions.
  state->SetBinaryBlockValue(mxdpdtPlateFSPLATP_R, mxdpIndex4, TValue::FromDouble(-1.0));
  std::string error;
  Convert<TMaterialXConverterPolicyGroupStructural_Plate_Elastic>(*state, &error);
  EXPECT_EQ(error, "Calculation failed due to division by zero.");
}

TEST_F(StructuralConverterPoliciesTest, GeogridsByTypeAndGeometry) {
  auto state = MakeBinaryState(&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplastic,
                               {{mxdpdtGeogridExtraValuesR, 2, 1.0},
                                {mxdpdtGeogridExtraValuesR, 3, 2.0},
                                {mxdpdtGeogridExtraValuesR, 4, 3.0},
                                {mxdpdtGeogridExtraValuesR, 5, 4.0},
                                {mxdpdtGeogridExtraValuesR, 6, 5.0},
                                {mxdpdtGeogridExtraValuesR, 12, 800.0},
                                {mxdpdtGeogridExtraValuesR, 13, 800.0},
                                {mxdpdtGeogridExtraValuesR, 14, 400.0},
                                {mxdpdtGeogridExtraValuesR, 15, 300.0},
                                {mxdpdtGeogridExtraValuesR, 16, 300.0},
                                {mxdpdtGeogridExtraValuesR, 17, 30.0},
                                {mxdpdtGeogridParametersR, 1, 500.0},
                                {mxdpdtGeogridParametersR, 2, 500.0},
                                {mxdpdtGeogridParametersR, 3, 240.0},
                                {mxdpdtGeogridParametersR, 5, 20.0},
                                {mxdpdtGeogridParametersR, 6, 20.0}},
                               {{"N1eps1", 2, 2, {0.0, 0.0, 0.01, 5.0}}, {"N2eps2", 2, 2, {0.0, 0.0, 0.01, 5.0}}});
  // The same state serves both geometries, since converting doesn't modify it. Differences between
  // the passes come from the client alone.
  for (TMaterialXClientGeometryType geometry : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(std::string(EnumName(geometry)));
    test::ScopedMaterialXClient client(geometry);
    test::mxbind::ScopedMaterialXBindings bindings;
    EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_GeogridCommon>(*state),
              "Density=1; StructuralSpecificHeatCapacity=2; ThermalConductivity=3; ThermalExpansion=4; AEffT=5");
    EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep>(*state),
              "EA1Direct=500; EA2Direct=500; GADirect=240");
    // GA is not half of EA1: isotropic in 2D only.
    const std::string isotropic = geometry == mxcgt2D ? "Isotropic=true" : "Isotropic=false";
    EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Geogrid_Elastic>(*state), isotropic);
    EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Geogrid_Elastoplastic>(*state), isotropic);
    EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Geogrid_Ep_Ve>(*state), "Np1Direct=20; Np2Direct=20");
    // Here the flag is true in both geometries: the short and long stiffnesses agree in both
    // directions, and the shear value 400 in record 14 is exactly half of 800. The elastic values
    // miss this, with 240 against 250.
    EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Geogrid_Ve>(*state),
              "EA1Short=800; EA2ShortDirect=800; EA1Long=300; EA2LongDirect=300; RetardationTime=30; Isotropic=true");
    // The two tables hold equal values, which makes the flag true in 2D and 3D alike.
    EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps>(*state),
              "N1eps1=[0, 0, 0.01, 5]; N2eps2=[0, 0, 0.01, 5]; Isotropic=true");
    // Each Convert above left just its own group registered. Both groups whose feedback rules are
    // queried next are therefore registered again from an empty registry.
    TMaterialXConverterPolicyGroup::ClearRegistry();
    TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep::StaticClassType().RegisterInternalData();
    TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps::StaticClassType().RegisterInternalData();
    // A difference in GA, parameter 3, is accepted in 3D and refused in 2D, even though both
    // arguments are the same state.
    EXPECT_EQ(TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep::StaticClassType().GetFeedbackRule(
                  mxdpdtGeogridParametersR, mxdpIndex3)(*state, *state),
              geometry != mxcgt2D);
    const auto& nEps = TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps::StaticClassType();
    EXPECT_TRUE(nEps.GetFeedbackRule(mxdpdtGeogridExtraValuesR, mxdpIndex9)(*state, *state));
    EXPECT_TRUE(nEps.GetFeedbackRule(mxdpdtGeogridExtraValuesR, mxdpIndex11)(*state, *state));
  }
  // The clients of the loop have ended with their passes, so the geometry has to be set again for
  // the last case.
  test::ScopedMaterialXClient client(mxcgt2D);
  auto noSecond = MakeBinaryState(&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplasticNEps, {},
                                  {{"N1eps1", 1, 2, {0.01, 5.0}}});
  std::string error;
  // The first table is converted before the lookup of the second one fails, so it stays in the
  // result. The isotropy flag, which follows the tables, is never reached.
  EXPECT_EQ(Convert<TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps>(*noSecond, &error), "N1eps1=[0.01, 5]");
  EXPECT_EQ(error, "No record for advanced table N2eps2 is registered!");
}

}  // namespace
}  // namespace qvx
