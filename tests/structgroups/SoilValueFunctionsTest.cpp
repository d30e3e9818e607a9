// The soil value functions over real soils: the groundwater data-set codes of
// every classification, the coded methods and their errors, K0 with and
// without the POP, the Cam-Clay and swelling-index moduli, the second
// jointed-rock angle, and the stored-property-or-constant function.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProviderSoilFunctions.h"
#include "materials/structural/providers/MaterialXDataProvidersSoil.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedExecutableProductType.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using SoilCommon = TMaterialXDataProviderSoil_Common;
using F = TMaterialXDataProviderFunctions;
using SoilFns = TMaterialXDataProviderSoilFunctions;
using T = TMaterialXTools;
using test::MessageOf;

// GoogleTest builds a new fixture object for each TEST_F, so the member below exists before the
// test body starts and goes after it ends. No test here inherits a soil changed by another; each
// body makes its own material.
struct SoilValueFunctionsTest : ::testing::Test {
  test::ScopedSoilMaterialsX Soils;
};

// Makes a material from the description, runs the groundwater provider function on it and returns
// the integer it yields. The kind and quantity are checked with EXPECT, so a wrong kind is
// reported and the caller still gets to compare the code.
std::int64_t CodeOf(const test::TGroundwaterSoilX& ASoil) {
  QvxPtr<TQvxMaterialX> soil = test::MakeGroundwaterSoilX(ASoil);
  const TValueWithQuantityType code = SoilCommon::GetFlowDataModelFunction()(soil.get());
  EXPECT_EQ(code.RecordedKind(), mxdvkInteger);
  EXPECT_EQ(code.QuantityType, qtDummy);
  return code.Value.AsInteger();
}

// One description is changed step by step, and a field that a step does not set keeps its earlier
// value. The order of the steps is therefore part of the expected numbers.
TEST_F(SoilValueFunctionsTest, TheGroundwaterCodesOfTheExamples) {
  test::TGroundwaterSoilX soil;
  soil.Classification = mxsgctStandard;
  soil.Standard = mxsgstOrganic;
  EXPECT_EQ(CodeOf(soil), 5);
  soil.Classification = mxsgctHypres;
  soil.SubTopSoil = mxsstTopSoil;
  // Standard is still organic from the first case, where it gave 5. The Hypres top soils start at
  // 150, so the code is 150 + 5 = 155.
  EXPECT_EQ(CodeOf(soil), 155);
  soil.SubTopSoil = mxsstSubSoil;
  soil.Standard = mxsgstCoarse;
  // The Hypres sub soils start at 100 and coarse adds 0. Hypres thus reads the same Standard field
  // as the standard classification, with SubTopSoil choosing the base.
  EXPECT_EQ(CodeOf(soil), 100);
  soil.Classification = mxsgctUSDA;
  soil.USDA = mxsgstClay;
  EXPECT_EQ(CodeOf(soil), 211);
  soil.Classification = mxsgctStaring;
  soil.SubSoilStaring = mxsgstO18;
  // SubTopSoil is still the sub soil set for Hypres, so SubSoilStaring is the field that counts.
  // Staring codes go up in steps of 3: O18 gives 300 + 17 * 3 = 351.
  EXPECT_EQ(CodeOf(soil), 351);
  soil.SubTopSoil = mxsstTopSoil;
  soil.TopSoilStaring = mxsgstB1;
  EXPECT_EQ(CodeOf(soil), 500);
  soil.Classification = mxsgctUserDefined;
  // The Staring fields are still filled in, but a user-defined soil has the single code 400
  // whatever they hold.
  EXPECT_EQ(CodeOf(soil), 400);
}

// Every data set of the groundwater registers has a code of its range, and no two share one.
TEST_F(SoilValueFunctionsTest, EveryDataSetHasItsOwnCodeInItsRange) {
  // Codes already met. insert() returns false in its second member for a code that is there
  // already, which is how two soils sharing a code are found and named.
  std::set<std::int64_t> codes;
  for (const test::TGroundwaterSoilX& soil : test::GroundwaterSoilsX()) {
    const std::int64_t code = CodeOf(soil);
    // The two Staring ranges need different tests for their steps of 3. 300 is itself a multiple
    // of 3, so code % 3 is enough there; 500 % 3 is 2, so the base must be subtracted first, as in
    // (551 - 500) % 3 = 0.
    const bool inRange = (code >= 0 && code <= 5) || (code >= 100 && code <= 105) || (code >= 150 && code <= 155) ||
                         (code >= 200 && code <= 211) || (code >= 300 && code <= 351 && code % 3 == 0) ||
                         (code >= 500 && code <= 551 && (code - 500) % 3 == 0) || code == 400;
    EXPECT_TRUE(inRange) << soil.Name << ": " << code;
    EXPECT_TRUE(codes.insert(code).second) << soil.Name << ": " << code;
  }
  EXPECT_EQ(codes.size(), test::GroundwaterSoilsX().size());
}

TEST_F(SoilValueFunctionsTest, CodedMethodsAndTheirErrors) {
  // All sections below work on this one soil. Each sets the property it is about before it calls
  // integer(), because the lambda reads the soil as it is at that moment.
  QvxPtr<TQvxMaterialX> soil = test::ExampleSoilX(mxsmmMohrCoulomb);
  auto integer = [&](const TMXDataValueFunction& AFunction) {
    const TValueWithQuantityType result = AFunction(soil.get());
    EXPECT_EQ(result.RecordedKind(), mxdvkInteger);
    EXPECT_EQ(result.QuantityType, qtDummy);
    return result.Value.AsInteger();
  };
  // Interface stiffness: from Eoed is 0 as derived is.
  for (auto [method, code] : {std::pair{mxsistDerived, 0}, {mxsistDirect, 1}, {mxsistFromEoed, 0}}) {
    T::SetInternalEnumValueFrom(soil.get(), "InterfaceStiffnessDetermination", method);
    EXPECT_EQ(integer(SoilCommon::GetInterfacesStiffnessMethodFunction()), code) << EnumName(method);
  }
  // The codes 1, 2, 5 and 6 are not the stored values plus an offset: the enumeration holds only 0
  // to 3. A change in the enumeration's order must leave these codes alone.
  for (auto [method, code] :
       {std::pair{mxssfmVanGenuchten, 1}, {mxssfmApproxVanGenuchten, 2}, {mxssfmSpline, 5}, {mxssfmSaturated, 6}}) {
    T::SetInternalEnumValueFrom(soil.get(), "SWCCFittingMethod", method);
    EXPECT_EQ(integer(SoilCommon::GetHydraulicModelFunction()), code) << EnumName(method);
  }
  T::SetInternalEnumValueFrom(soil.get(), "K0Determination", mxsamAutomatic);
  EXPECT_EQ(integer(SoilCommon::GetK0DeterminationFunction()), 2);
  T::SetInternalEnumValueFrom(soil.get(), "K0Determination", mxsamManual);
  EXPECT_EQ(integer(SoilCommon::GetK0DeterminationFunction()), 1);
  // The defaults method counts only while the defaults are used.
  T::SetUserBooleanValueFrom(soil.get(), "GwUseDefaults", false);
  // With the defaults switched off, both stored methods must give 0, the code for no defaults
  // method. The method is still written, to show that it is the flag that suppresses it.
  for (auto method : {mxsgudFromDataSet, mxsgudFromGrainSizeDistribution}) {
    T::SetInternalEnumValueFrom(soil.get(), "GwDefaultsMethod", method);
    EXPECT_EQ(integer(SoilCommon::GetGroundwaterPermeabilityDefaultMethodValueFunction()), 0);
  }
  T::SetUserBooleanValueFrom(soil.get(), "GwUseDefaults", true);
  // Stops the test if the flag did not take. Otherwise both checks below would fail with 0 and
  // point at the method instead of the flag.
  ASSERT_TRUE(T::GetUserBooleanValueFrom(soil.get(), "GwUseDefaults"));
  T::SetInternalEnumValueFrom(soil.get(), "GwDefaultsMethod", mxsgudFromDataSet);
  EXPECT_EQ(integer(SoilCommon::GetGroundwaterPermeabilityDefaultMethodValueFunction()), 1);
  T::SetInternalEnumValueFrom(soil.get(), "GwDefaultsMethod", mxsgudFromGrainSizeDistribution);
  EXPECT_EQ(integer(SoilCommon::GetGroundwaterPermeabilityDefaultMethodValueFunction()), 2);
}

// A stored enumeration holds only its own values, so the codes' other
// branches are out of reach; a Staring soil keeps its sub or top soil.
TEST_F(SoilValueFunctionsTest, StoredEnumerationsRefuseValuesOutsideThem) {
  QvxPtr<TQvxMaterialX> soil = test::ExampleSoilX(mxsmmMohrCoulomb);
  EXPECT_EQ(MessageOf([&] {
              // The cast gets 7 past the compiler, so the refusal has to come from the setter at
              // run time.
              T::SetInternalEnumValueFrom(soil.get(), "SWCCFittingMethod", static_cast<TMXSoil_SWCCFittingMethod>(7));
            }),
            "Invalid value 7 for SWCCFittingMethod, value from 0 to 3 expected");
  // The refused write must leave the stored method as it was, so the function still gives 1, the
  // van Genuchten code.
  EXPECT_EQ(SoilCommon::GetHydraulicModelFunction()(soil.get()).Value.AsInteger(), 1);
}

TEST_F(SoilValueFunctionsTest, K0IsTheMarkerWhileItFollowsFromThePOP) {
  QvxPtr<TQvxMaterialX> soil = test::ExampleSoilX(mxsmmHardeningSoil);
  T::SetInternalEnumValueFrom(soil.get(), "K0Determination", mxsamManual);
  T::SetUserPropertyValueFrom(soil.get(), "K0Primary", 0.6);
  T::SetUserPropertyValueFrom(soil.get(), "K0Secondary", 0.7);
  // The POP is set while K0 is still manual. The first two checks thus show that a POP alone does
  // not bring the marker; it takes automatic determination as well.
  T::SetUserPropertyValueFrom(soil.get(), "POP", 50.0);
  const TMXDataValueFunction primary = SoilCommon::GetK0Function("K0Primary");
  const TMXDataValueFunction secondary = SoilCommon::GetK0Function("K0Secondary");
  EXPECT_DOUBLE_EQ(primary(soil.get()).Value.AsDouble(), 0.6);
  // Compared with the value read back from the soil and not with the 0.7 written above, so the
  // check holds even if the material keeps another number for the secondary K0.
  EXPECT_DOUBLE_EQ(secondary(soil.get()).Value.AsDouble(), T::GetUserPropertyValueFrom(soil.get(), "K0Secondary"));
  T::SetInternalEnumValueFrom(soil.get(), "K0Determination", mxsamAutomatic);
  // The marker is expected only while this condition holds, so the test stops here if the soil
  // does not meet it.
  ASSERT_TRUE(TSoilMaterialXSupport::ShouldCalculateK0FromPOP(soil.get()));
  // The two functions made under manual K0 are used again. They must read the determination at
  // each call and not keep what they found when they were made.
  for (const TMXDataValueFunction& k0 : {primary, secondary}) {
    const TValueWithQuantityType marker = k0(soil.get());
    // An exact comparison is right here: the marker is a fixed constant and not a computed K0. Its
    // kind is extended and its quantity the dummy one, so it carries no unit.
    EXPECT_EQ(marker.Value.AsDouble(), 1.0e10);
    EXPECT_EQ(marker.RecordedKind(), mxdvkExtended);
    EXPECT_EQ(marker.QuantityType, qtDummy);
  }
  // Without a POP, automatic K0 is the user value again.
  T::SetUserPropertyValueFrom(soil.get(), "POP", 0.0);
  // Only the absence of the marker is checked, since which value the soil holds under automatic K0
  // is not what this test is about.
  EXPECT_NE(primary(soil.get()).Value.AsDouble(), 1.0e10);
}

TEST_F(SoilValueFunctionsTest, TheCamClayReferenceModulusAndItsDivisionByZero) {
  QvxPtr<TQvxMaterialX> clay = test::CamClayX();
  T::SetUserPropertyValueFrom(clay.get(), "MCCNuUr", 0.15);
  // kappa* = 0.02 / 2 = 0.01, d = 0.01 * 2 * 1.15 = 0.023.
  const TValueWithQuantityType gRef = SoilFns::GetGRefValueForMCCForProlayR()(clay.get());
  // 0.7 is 1 - 2 * 0.15, from the Poisson ratio set above, and 1.15 in the divisor is 1 + 0.15.
  // The result is about 9.13e6, in storage units.
  EXPECT_NEAR(gRef.Value.AsDouble(), 0.7 * 300000.0 / 0.023, 1e-6);
  EXPECT_EQ(gRef.QuantityType, qtPressure);
  EXPECT_EQ(gRef.RecordedKind(), mxdvkDouble);
  // kappa is held to 1e-9 and up: with e_init 10^4 the divisor falls below 1e-12.
  T::SetUserPropertyValueFrom(clay.get(), "kappa", 0.0);
  T::SetUserPropertyValueFrom(clay.get(), "eInit", 1e4);
  // Reads both values back, because the zero written to kappa is not what is stored. With the
  // lower bound, 1e-9 / 10001 is about 1e-13, under the limit of 1e-12. Without such a large eInit
  // the bound on kappa would keep the divisor above the limit, and the error could not be
  // provoked.
  ASSERT_LT(T::GetUserPropertyValueFrom(clay.get(), "kappa") / (T::GetUserPropertyValueFrom(clay.get(), "eInit") + 1.0),
            1e-12);
  // The text and the exception type need two calls: MessageOf hands back only the message, and
  // EXPECT_THROW looks only at the type.
  EXPECT_EQ(MessageOf([&] { SoilFns::GetGRefValueForMCCForProlayR()(clay.get()); }),
            "Unable to calculate the parameter G_ref# for material. Division by zero!");
  EXPECT_THROW(SoilFns::GetGRefValueForMCCForProlayR()(clay.get()), EMaterialXDataProviderSoilFunctions);
}

TEST_F(SoilValueFunctionsTest, TheUnloadingModulusOfTheModifiedSwellingIndex) {
  // kappa* 0.02 in both; the soft soil's and the Sekiguchi-Ohta soil's own Poisson ratio.
  for (auto [model, nuName] : {std::pair{mxsmmSoftSoil, "SSNuUr"}, {mxsmmSOInviscid, "SONuUr"}}) {
    // A new soil for each model, since the end of the loop body overwrites kappaModified.
    QvxPtr<TQvxMaterialX> soil = test::SoftSoilX(model);
    T::SetUserPropertyValueFrom(soil.get(), nuName, 0.2);
    // The reference stress is fixed (read-only): 100 kPa, in storage units.
    const double pRef = T::GetUserPropertyValueFrom(soil.get(), "SSSOPRef");
    EXPECT_DOUBLE_EQ(pRef, 100000.0);
    // The function is told by name which Poisson ratio and which reference stress to read. That is
    // how one formula serves two models that keep their ratio under different names.
    const TMXDataValueFunction gur = SoilFns::GetGurFunctionForProlayR(nuName, "SSSOPRef");
    // With a ratio of 0.2, the factor 0.6 is 1 - 2 * 0.2 and 1.2 is 1 + 0.2. For the stress of
    // 100000 the modulus comes to 3750000.
    const TValueWithQuantityType value = gur(soil.get());
    // 3 * p * 0.6 / (0.02 * 2 * 1.2) = 37.5 p.
    EXPECT_NEAR(value.Value.AsDouble(), 37.5 * pRef, 1e-6) << EnumName(model);
    EXPECT_EQ(value.QuantityType, qtPressure);
    EXPECT_EQ(value.RecordedKind(), mxdvkDouble);
    // A Poisson ratio of -1 (where the ratio may take it) or a zero kappa* gives 0.
    T::SetUserPropertyValueFrom(soil.get(), "kappaModified", 0.0);
    // A model may hold kappaModified to a lower bound, as kappa is held in the Cam-Clay test. The
    // zero result is asked for only where the zero was really stored.
    if (T::GetUserPropertyValueFrom(soil.get(), "kappaModified") == 0.0) {
      EXPECT_EQ(gur(soil.get()).Value.AsDouble(), 0.0);
    }
    // Property names are plain strings, so a misspelled one shows up only when the function runs,
    // as this error. It must appear even where kappaModified is now zero: the zero result must not
    // hide an unknown name.
    EXPECT_EQ(MessageOf([&] { SoilFns::GetGurFunctionForProlayR("Nope", "SSSOPRef")(soil.get()); }),
              "Property \"Nope\" cannot be found.");
  }
}

// A fixture of its own for the plane model, because the dimension is handed over when the member
// is constructed, before a test body could choose it.
struct SoilValueFunctions2DTest : ::testing::Test {
  test::ScopedSoilMaterialsX Soils{mxcgt2D};
};

TEST_F(SoilValueFunctions2DTest, Alpha2Is90InPlaneStrainWithThePropertysQuantity) {
  QvxPtr<TQvxMaterialX> rock = test::JointedRockX();
  // 45 is stored so that the two results can be told apart: 90 can only be the plane strain
  // constant, and 45 only the stored angle.
  T::SetInternalPropertyValueFrom(rock.get(), "alpha21", 45.0);
  const TValueWithQuantityType in2D = SoilFns::GetAlpha2ValueForProlayR("alpha21")(rock.get());
  EXPECT_DOUBLE_EQ(in2D.Value.AsDouble(), 90.0);
  EXPECT_EQ(in2D.RecordedKind(), mxdvkDouble);
  {
    // Only the product type changes inside these braces; the rock and the 2D fixture stay. The
    // choice between 90 and the stored angle thus hangs on the product type. The function is
    // fetched again in here, so the test does not depend on whether the type is read when the
    // function is made or when it runs.
    test::ScopedExecutableProductType edition(pt3D);
    const TValueWithQuantityType in3D = SoilFns::GetAlpha2ValueForProlayR("alpha21")(rock.get());
    EXPECT_DOUBLE_EQ(in3D.Value.AsDouble(), 45.0);
    // The constant 90 must carry the same quantity as the stored angle, or the two would be
    // converted to different units.
    EXPECT_EQ(in2D.QuantityType, in3D.QuantityType);
  }
  // Here, outside the braces, an unknown name is an error even though the 90 itself needs no
  // stored value: the property is still needed for its quantity.
  EXPECT_EQ(MessageOf([&] { SoilFns::GetAlpha2ValueForProlayR("Nope")(rock.get()); }),
            "Unable to find the internal intrinsic property Nope for specified material");
}

TEST_F(SoilValueFunctionsTest, TheStoredPropertyOrTheConstant) {
  QvxPtr<TQvxMaterialX> soil = test::ExampleSoilX(mxsmmMohrCoulomb);
  // The first name is the flag that decides and the second the property returned while the flag is
  // true. The constant and its quantity stand in while it is false.
  const TMXDataValueFunction tension =
      F::GetInternalIntrinsicPropertyFunctionOr<double>("TensionCutOff", "TensileStrength", 1.0e13, qtPressure);
  T::SetInternalBooleanValueFrom(soil.get(), "TensionCutOff", false);
  const TValueWithQuantityType off = tension(soil.get());
  EXPECT_EQ(off.Value.AsDouble(), 1.0e13);
  EXPECT_EQ(off.QuantityType, qtPressure);
  EXPECT_EQ(off.RecordedKind(), mxdvkDouble);
  // The same function object is run again after the flag changes, so it must look at the flag on
  // each call.
  T::SetInternalBooleanValueFrom(soil.get(), "TensionCutOff", true);
  T::SetInternalPropertyValueFrom(soil.get(), "TensileStrength", 12.5);
  const TValueWithQuantityType on = tension(soil.get());
  EXPECT_DOUBLE_EQ(on.Value.AsDouble(), 12.5);
  // The quantity must not depend on the branch taken: the stored strength and the constant are
  // both pressures.
  EXPECT_EQ(on.QuantityType, qtPressure);
}

}  // namespace
}  // namespace qvx
