// The converter rule builders: what each rule reads and registers, the
// tolerance and rounding of the Boolean and enumeration rules, the geometry
// wrappers as the client answers when a rule runs, the failures that leave the
// earlier registrations in place, and the isotropy and stiffness evaluators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/converters/MaterialXConverterPolicyGroupFunctions.h"
#include "runtime/Exceptions.h"
#include "tests/support/BinaryStates.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace converter_rule_builders_test {

using F = TMaterialXConverterPolicyGroupFunctions;
using test::DescribePersistentState;
using test::MakeBinaryState;
using test::MessageOf;
using TState = TMaterialXConverterMaterialBinaryState;
using TPersistent = TMaterialXConverterMaterialPersistentState;

// A client that reports no geometry (neither 2D nor 3D).
class TNoGeometryClient : public TMaterialXClient_Abstract {
protected:
  // With this and GetIs3D both false, a rule limited to either geometry has nothing to match,
  // which the two ordinary clients cannot show.
  bool GetIs2D() const override { return false; }
  bool GetIs3D() const override { return false; }
  // A value of its own and not an error, so a rule built for exactly mxcgtNone does run under this
  // client.
  TMaterialXClientGeometryType GetGeometryType() const override { return mxcgtNone; }
  bool GetIsThermalAvailable() const override { return false; }
  bool GetIsDynamicAvailable() const override { return false; }
};

// Swaps the installed client for one without geometry and puts the earlier one back at the end of
// the scope.
class ScopedNoGeometryClient {
public:
  // Releasing hands over ownership without destroying the client, so the earlier one survives the
  // swap. It happens in the initializer list, before the body installs the replacement.
  ScopedNoGeometryClient() : FSaved(TMaterialXClient_Abstract::ReleaseInstance()) {
    TMaterialXClient_Abstract::Install(std::make_unique<TNoGeometryClient>());
  }
  ~ScopedNoGeometryClient() {
    // The replacement is freed first, which leaves the place empty for the saved client.
    TMaterialXClient_Abstract::FreeInstance();
    // FSaved is null when no client was installed before; then none is installed afterwards
    // either.
    if (FSaved) TMaterialXClient_Abstract::Install(std::move(FSaved));
  }

private:
  std::unique_ptr<TMaterialXClient_Abstract> FSaved;
};

// Builds a state with just the given entries and tables. Whatever a test leaves out is truly
// absent, so a rule that reads it raises an error and does not get zero.
std::unique_ptr<TState> Plate(std::initializer_list<test::TBinaryEntry> AEntries,
                              std::initializer_list<test::TBinaryTable> ATables = {}) {
  return MakeBinaryState(&TQvxPlateMaterialX::StaticClassType(), mxsmtElastic, AEntries, ATables);
}

// Uses a new persistent state for each call, so the same property can be registered again and
// again without a clash. An error in the rule passes through to the caller.
std::string RunRule(const TConversionRuleProc& ARule, const TState& AState) {
  TPersistent persistent;
  ARule(AState, persistent);
  return DescribePersistentState(persistent);
}

TEST(ConverterRuleBuilders, CopiesConstantsAndOrdinals) {
  auto state = Plate({{mxdpdtPlatePLATXVL_R, 4, 2.5},
                      {mxdpdtPlatePLATXID_T, 1, "Steel"},
                      {mxdpdtPlateFSPLATP_I, 2, 3},
                      {mxdpdtPlatePLATXVL_R, 5, 0.5},
                      {mxdpdtPlatePLATXVL_R, 6, 0.0}});
  EXPECT_EQ(RunRule(F::GetIPConversionRuleProc<double>("Density", mxdpdtPlatePLATXVL_R, mxdpIndex4), *state),
            "Density=2.5");
  EXPECT_EQ(RunRule(F::GetIPConversionRuleProc<std::string>("Name", mxdpdtPlatePLATXID_T, mxdpIndex1), *state),
            "Name=\"Steel\"");
  // The state is passed only because every rule has the same signature; the registered value is
  // fixed when the rule is built.
  EXPECT_EQ(RunRule(F::GetConstantIPConversionRuleProc<bool>("Isotropic", true), *state), "Isotropic=true");
  EXPECT_EQ(RunRule(F::GetEnumIPConversionRuleProcFromInteger("Kind", mxdpdtPlateFSPLATP_I, mxdpIndex2), *state),
            "Kind=#3");
  EXPECT_EQ(RunRule(F::GetEnumSetterConversionRuleProc("Kind", 7), *state), "Kind=#7");
  // The last argument is the number that counts as true: the stored 3 equals it, so the flag is
  // set.
  EXPECT_EQ(RunRule(F::GetBooleanIPConversionRuleProcFromInteger("Flag", mxdpdtPlateFSPLATP_I, mxdpIndex2, 3), *state),
            "Flag=true");
  // The stored sine as an angle in degrees.
  TPersistent angles;
  // The arc sine of 0.5 is 30 degrees. Both rules write to one persistent state, which works
  // because the property names differ.
  F::GetArcSinBinaryValueIPConversionRuleProc("phi", mxdpdtPlatePLATXVL_R, mxdpIndex5)(*state, angles);
  F::GetArcSinBinaryValueIPConversionRuleProc("psi", mxdpdtPlatePLATXVL_R, mxdpIndex6)(*state, angles);
  // A tolerance is needed because arc sine and the change to degrees both round; the angle of a
  // stored 0 has to be exactly 0.
  EXPECT_NEAR(test::PersistentValue(angles, "phi").AsDouble(), 30.0, 1e-12);
  EXPECT_EQ(test::PersistentValue(angles, "psi").AsDouble(), 0.0);
}

TEST(ConverterRuleBuilders, BooleansCompareWithinATolerance) {
  struct Case {
    double Stored;
    bool Expected;
  };
  // 1.0000000000005 is off by 5e-13, inside the tolerance of 1e-12, and so counts as 1. 1.000001
  // is off by 1e-6 and does not. NaN is close to nothing, so it gives false and no error.
  for (const Case& c : {Case{1.0, true}, Case{1.0000000000005, true}, Case{0.999, false}, Case{1.000001, false},
                        Case{std::numeric_limits<double>::quiet_NaN(), false}}) {
    auto state = Plate({{mxdpdtPlatePLATXVL_R, 3, c.Stored}});
    EXPECT_EQ(
        RunRule(F::GetBooleanIPConversionRuleProcFromDouble("PreventPunching", mxdpdtPlatePLATXVL_R, mxdpIndex3, 1.0),
                *state),
        std::string("PreventPunching=") + (c.Expected ? "true" : "false"))
        << c.Stored;
  }
  // A zero tolerance scales with the smaller value, but is never below 1e-12.
  EXPECT_TRUE(MXConverterSameValue(0.0, 1e-12));
  // The smaller value is 0, so scaling gives nothing and the floor of 1e-12 decides: 2e-12 is too
  // far.
  EXPECT_FALSE(MXConverterSameValue(0.0, 2e-12));
  // At this size the allowed difference has grown far beyond the floor: 1e-7 still passes, while
  // 1e-5 in the next line does not.
  EXPECT_TRUE(MXConverterSameValue(1e6, 1e6 + 1e-7));
  EXPECT_FALSE(MXConverterSameValue(1e6, 1e6 + 1e-5));
}

TEST(ConverterRuleBuilders, OrdinalsFromDoublesRoundHalvesToEvenWithinTheIntegerRange) {
  const TConversionRuleProc rule = F::GetEnumIPConversionRuleProcFromDouble("Kind", mxdpdtPlatePLATXVL_R, mxdpIndex1);
  struct Case {
    double Stored;
    const char* Expected;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and -0.5 gives 0. The last
  // case is the lowest 32-bit integer, which must still be accepted.
  for (const Case& c : {Case{2.5, "Kind=#2"}, Case{3.5, "Kind=#4"}, Case{-0.5, "Kind=#0"}, Case{2.4999, "Kind=#2"},
                        Case{-2147483648.0, "Kind=#-2147483648"}}) {
    auto state = Plate({{mxdpdtPlatePLATXVL_R, 1, c.Stored}});
    EXPECT_EQ(RunRule(rule, *state), c.Expected) << c.Stored;
  }
  // 2147483648 is one above the highest 32-bit integer. Converting such values, infinities or NaN
  // straight to an integer is undefined in C++, so the range has to be checked beforehand.
  for (double outside :
       {2147483648.0, 1e300, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    auto state = Plate({{mxdpdtPlatePLATXVL_R, 1, outside}});
    TPersistent persistent;
    EXPECT_THROW(rule(*state, persistent), ERangeError) << outside;
    // The conversion comes before the registration, so a refused value leaves no entry behind.
    EXPECT_EQ(persistent.Count(), 0);
  }
}

// The damping rule registers three properties from two stored values, and either all of them or
// none may appear.
TEST(ConverterRuleBuilders, DampingReadsBothValuesBeforeRegisteringAny) {
  const TConversionRuleProc rule = F::GetDampingConversionRuleProc(mxdpdtPlatePLATXVL_R, mxdpIndex1, mxdpIndex2);
  auto both = Plate({{mxdpdtPlatePLATXVL_R, 1, 0.1}, {mxdpdtPlatePLATXVL_R, 2, 0.02}});
  EXPECT_EQ(RunRule(rule, *both), "RayleighDampingInputMethod=#0; RayleighAlphaDirect=0.1; RayleighBetaDirect=0.02");
  // Only the second value is missing. A rule that registered while reading would have stored the
  // alpha value before it failed.
  auto noBeta = Plate({{mxdpdtPlatePLATXVL_R, 1, 0.1}});
  TPersistent persistent;
  EXPECT_EQ(MessageOf([&] { rule(*noBeta, persistent); }),
            "The requested data for binary block of type mxdpdtPlatePLATXVL_R and index mxdpIndex2 does not exist!");
  EXPECT_EQ(persistent.Count(), 0);
}

// The rule is given only the index of the force and takes the spacing from index 3 of the same
// block by itself.
TEST(ConverterRuleBuilders, AnchorForcesAreMultipliedByTheSpacing) {
  const TConversionRuleProc rule = F::GetAnchorIPMultiplyBySpacingRuleProc("EA", mxdpdtAnchorParametersR, mxdpIndex1);
  // 400 times 2.5 gives 1000. A spacing of 0 is used as it stands and gives 0, with no default put
  // in its place.
  for (double spacing : {2.5, 0.0}) {
    auto state = MakeBinaryState(&TQvxPlateMaterialX::StaticClassType(), mxsmtElastic,
                                 {{mxdpdtAnchorParametersR, 1, 400.0}, {mxdpdtAnchorParametersR, 3, spacing}});
    EXPECT_EQ(RunRule(rule, *state), spacing == 0.0 ? "EA=0" : "EA=1000");
  }
  // A missing spacing is an error, unlike a spacing of 0, so the force is never registered without
  // the factor.
  auto noSpacing = Plate({{mxdpdtAnchorParametersR, 1, 400.0}});
  EXPECT_EQ(MessageOf([&] { RunRule(rule, *noSpacing); }),
            "The requested data for binary block of type mxdpdtAnchorParametersR and index mxdpIndex3 does not exist!");
}

TEST(ConverterRuleBuilders, TablesAreCopiedCellByCellAndTheTryFormSkipsAMissingOne) {
  // A table is given as name, rows, columns and then the cells row by row, here (0, 0) and (0.01,
  // 250).
  auto state = Plate({}, {{"MkappaDiagram", 2, 2, {0.0, 0.0, 0.01, 250.0}}});
  EXPECT_EQ(RunRule(F::GetTableConversionRuleProc("MkappaDiagram"), *state), "MkappaDiagram=[0, 0, 0.01, 250]");
  EXPECT_EQ(RunRule(F::TryGetTableConversionRuleProc("MkappaDiagram"), *state), "MkappaDiagram=[0, 0, 0.01, 250]");
  // The empty text means that nothing was registered and no error was raised; the plain form fails
  // for the same missing table in the next check.
  EXPECT_EQ(RunRule(F::TryGetTableConversionRuleProc("N1eps1"), *state), "");
  EXPECT_EQ(MessageOf([&] { RunRule(F::GetTableConversionRuleProc("N1eps1"), *state); }),
            "No record for advanced table N1eps1 is registered!");
}

// Running a rule twice on one persistent state must not overwrite the value, so two rules of a
// collection cannot silently compete for a property.
TEST(ConverterRuleBuilders, ASecondRegistrationOfANameFailsAndKeepsTheFirst) {
  auto state = Plate({{mxdpdtPlatePLATXVL_R, 4, 2.5}});
  // Kept for both runs on purpose; RunRule would start afresh each time and the second
  // registration would succeed.
  TPersistent persistent;
  const TConversionRuleProc rule = F::GetIPConversionRuleProc<double>("Density", mxdpdtPlatePLATXVL_R, mxdpIndex4);
  rule(*state, persistent);
  EXPECT_EQ(MessageOf([&] { rule(*state, persistent); }),
            "The intrisnic property Density is already registered in persistent state dictionary");
  EXPECT_EQ(DescribePersistentState(persistent), "Density=2.5");
}

TEST(ConverterRuleBuilders, GeometryWrappersAskTheClientWhenTheyRun) {
  auto state = Plate({{mxdpdtPlatePLATXVL_R, 4, 2.5}});
  const TConversionRuleProc copy = F::GetIPConversionRuleProc<double>("Density", mxdpdtPlatePLATXVL_R, mxdpIndex4);
  // Built before any client exists.
  const TConversionRuleProc rule2D = F::Get2DSpecificConversionRuleProc(copy);
  // The same two wrappers are used for all clients below. If they read the geometry when built,
  // their answers could not change from one client to the next.
  const TConversionRuleProc rule3D = F::Get3DSpecificConversionRuleProc(copy);
  for (TMaterialXClientGeometryType geometry : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(std::string(EnumName(geometry)));
    // Lives for one pass of the loop, so each geometry is installed afresh and gone before the
    // next.
    test::ScopedMaterialXClient client(geometry);
    EXPECT_EQ(RunRule(rule2D, *state), geometry == mxcgt2D ? "Density=2.5" : "");
    EXPECT_EQ(RunRule(rule3D, *state), geometry == mxcgt3D ? "Density=2.5" : "");
    // This rule accepts under both clients, while the next two follow the geometry of the
    // installed one.
    EXPECT_TRUE(F::GetValidExceptionRuleProc()(*state, *state));
    EXPECT_EQ(F::GetValid2DExceptionRuleProc()(*state, *state), geometry == mxcgt2D);
    EXPECT_EQ(F::GetValid3DExceptionRuleProc()(*state, *state), geometry == mxcgt3D);
  }
  ScopedNoGeometryClient none;
  EXPECT_EQ(RunRule(rule2D, *state), "");
  EXPECT_EQ(RunRule(rule3D, *state), "");
  // The general wrapper runs its rule when the client's geometry equals the one it was built for,
  // so mxcgtNone is matched like any other value.
  EXPECT_EQ(RunRule(F::GetProductSpecificConversionRuleProc(mxcgtNone, copy), *state), "Density=2.5");
  EXPECT_FALSE(F::GetValid2DExceptionRuleProc()(*state, *state));
  EXPECT_FALSE(F::GetValid3DExceptionRuleProc()(*state, *state));
}

TEST(ConverterRuleBuilders, PlateStiffnessAndIsotropy) {
  auto plate2D =
      Plate({{mxdpdtPlateMINDLIN_R, 1, 1000.0}, {mxdpdtPlateMINDLIN_R, 2, 0.25}, {mxdpdtPlateMINDLIN_R, 3, 0.2}});
  // The expected 500 equals 2 * 1000 * (1 + 0.25) * 0.2, in line with the usual relation between
  // shear and elastic modulus.
  EXPECT_DOUBLE_EQ(F::GetPlateEA1(*plate2D), 500.0);

  // Isotropy needs equal moduli and shear moduli that fit them: 210 / (2 * (1 + 0.25)) = 84, the
  // value at 7, 8 and 9. The pairs at 12 to 15 matter to the elastoplastic check.
  auto isotropic = Plate({{mxdpdtPlateFSPLATP_R, 1, 210.0},
                          {mxdpdtPlateFSPLATP_R, 2, 210.0},
                          {mxdpdtPlateFSPLATP_R, 4, 0.25},
                          {mxdpdtPlateFSPLATP_R, 7, 84.0},
                          {mxdpdtPlateFSPLATP_R, 8, 84.0},
                          {mxdpdtPlateFSPLATP_R, 9, 84.0},
                          {mxdpdtPlatePLATXVL_R, 12, 300.0},
                          {mxdpdtPlatePLATXVL_R, 13, 300.0},
                          {mxdpdtPlatePLATXVL_R, 14, 0.5},
                          {mxdpdtPlatePLATXVL_R, 15, 0.5}});
  EXPECT_TRUE(F::Get3DElasticPlateIsIsotropic(*isotropic));
  EXPECT_TRUE(F::Get3DElastoPlasticPlateIsIsotropic(*isotropic));
  // Changes 15 away from 14 and leaves the stiffnesses alone, so this failure comes from the
  // plastic values.
  isotropic->SetBinaryBlockValue(mxdpdtPlatePLATXVL_R, mxdpIndex15, TValue::FromDouble(0.6));
  EXPECT_FALSE(F::Get3DElastoPlasticPlateIsIsotropic(*isotropic));
  // 80 no longer fits the 84 that follows from modulus and Poisson ratio, so the elastic check
  // fails too.
  isotropic->SetBinaryBlockValue(mxdpdtPlateFSPLATP_R, mxdpIndex9, TValue::FromDouble(80.0));
  EXPECT_FALSE(F::Get3DElasticPlateIsIsotropic(*isotropic));

  auto minusOne =
      Plate({{mxdpdtPlateFSPLATP_R, 1, 210.0}, {mxdpdtPlateFSPLATP_R, 2, 210.0}, {mxdpdtPlateFSPLATP_R, 4, -1.0}});
  // With a Poisson ratio of -1 the divisor 2 * (1 - 1) is 0, which is reported as an error and not
  // taken as "not isotropic".
  EXPECT_THROW(F::Get3DElasticPlateIsIsotropic(*minusOne), EMaterialXDivisionByZero);
  // Unequal moduli stop before the Poisson ratio is read.
  auto unequal = Plate({{mxdpdtPlateFSPLATP_R, 1, 210.0}, {mxdpdtPlateFSPLATP_R, 2, 200.0}});
  // The state has no entry at index 4; reading it would raise an error, so the plain false shows
  // that the check stopped earlier.
  EXPECT_FALSE(F::Get3DElasticPlateIsIsotropic(*unequal));
}

TEST(ConverterRuleBuilders, GeogridIsotropy) {
  auto geogrid = [](std::initializer_list<test::TBinaryEntry> AEntries,
                    std::initializer_list<test::TBinaryTable> ATables = {}) {
    return MakeBinaryState(&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastic, AEntries, ATables);
  };
  // Index 3 holds 250, half of the 500 at 1 and 2. Only the 3D checks look at that relation.
  auto elastic = geogrid({{mxdpdtGeogridParametersR, 1, 500.0},
                          {mxdpdtGeogridParametersR, 2, 500.0},
                          {mxdpdtGeogridParametersR, 3, 250.0},
                          {mxdpdtGeogridParametersR, 5, 30.0},
                          {mxdpdtGeogridParametersR, 6, 30.0}});
  EXPECT_TRUE(F::Get2DElasticGeogridIsIsotropic(*elastic));
  EXPECT_TRUE(F::Get3DElasticGeogridIsIsotropic(*elastic));
  EXPECT_TRUE(F::Get2DElastoplasticGeogridIsIsotropic(*elastic));
  EXPECT_TRUE(F::Get3DElastoplasticGeogridIsIsotropic(*elastic));
  // 240 is not half of 500, so 3D fails while 2D still compares just the two stiffnesses.
  elastic->SetBinaryBlockValue(mxdpdtGeogridParametersR, mxdpIndex3, TValue::FromDouble(240.0));
  EXPECT_TRUE(F::Get2DElasticGeogridIsIsotropic(*elastic));
  EXPECT_FALSE(F::Get3DElasticGeogridIsIsotropic(*elastic));
  EXPECT_FALSE(F::Get3DElastoplasticGeogridIsIsotropic(*elastic));
  // 31 against 30 breaks the pair at 5 and 6, which the elastoplastic check compares in 2D as
  // well.
  elastic->SetBinaryBlockValue(mxdpdtGeogridParametersR, mxdpIndex6, TValue::FromDouble(31.0));
  EXPECT_FALSE(F::Get2DElastoplasticGeogridIsIsotropic(*elastic));

  // The viscoelastic check takes its stiffnesses from the extra values: 12 and 13 are equal and 14
  // is half of them, 400 to 800.
  auto visco = geogrid({{mxdpdtGeogridExtraValuesR, 12, 800.0},
                        {mxdpdtGeogridExtraValuesR, 13, 800.0},
                        {mxdpdtGeogridExtraValuesR, 14, 400.0},
                        {mxdpdtGeogridExtraValuesR, 15, 300.0},
                        {mxdpdtGeogridExtraValuesR, 16, 300.0},
                        {mxdpdtGeogridParametersR, 5, 30.0},
                        {mxdpdtGeogridParametersR, 6, 30.0}});
  EXPECT_TRUE(F::Get2DViscoelasticGeogridIsIsotropic(*visco));
  EXPECT_TRUE(F::Get3DViscoelasticGeogridIsIsotropic(*visco));
  // 401 in place of 400 breaks the half relation and is enough to fail the 3D check.
  visco->SetBinaryBlockValue(mxdpdtGeogridExtraValuesR, mxdpIndex14, TValue::FromDouble(401.0));
  EXPECT_FALSE(F::Get3DViscoelasticGeogridIsIsotropic(*visco));

  // Here isotropy means that the two force-strain tables match cell by cell.
  auto same = geogrid({}, {{"N1eps1", 2, 2, {0.0, 0.0, 0.01, 10.0}}, {"N2eps2", 2, 2, {0.0, 0.0, 0.01, 10.0}}});
  EXPECT_TRUE(F::GetElastoplasticNEpsGeogridIsIsotropic(*same));
  // Equal common part, different lengths.
  auto longer =
      geogrid({}, {{"N1eps1", 2, 2, {0.0, 0.0, 0.01, 10.0}}, {"N2eps2", 3, 2, {0.0, 0.0, 0.01, 10.0, 0.02, 12.0}}});
  // The first two rows agree, so the row counts have to be compared as well as the shared cells.
  EXPECT_FALSE(F::GetElastoplasticNEpsGeogridIsIsotropic(*longer));
  // Exact comparison, no tolerance.
  auto close = geogrid({}, {{"N1eps1", 1, 2, {0.01, 10.0}}, {"N2eps2", 1, 2, {0.01, 10.0 + 1e-13}}});
  // A difference of 1e-13 would pass the 1e-12 tolerance of the Boolean rules, but not this
  // comparison.
  EXPECT_FALSE(F::GetElastoplasticNEpsGeogridIsIsotropic(*close));
  // An absent second table is an error, not a sign of anisotropy.
  auto missing = geogrid({}, {{"N1eps1", 1, 2, {0.01, 10.0}}});
  EXPECT_EQ(MessageOf([&] { F::GetElastoplasticNEpsGeogridIsIsotropic(*missing); }),
            "No record for advanced table N2eps2 is registered!");
}

}  // namespace converter_rule_builders_test
}  // namespace qvx
