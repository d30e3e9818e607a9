// Plates: their moduli, thickness and Poisson's ratios, their shear stiffness,
// strength and equivalent plastic forces, and the spacing, thermal and
// material-type choices they share with other structures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/QvxIPEnumerations.h"
#include "tests/structgroups/StructuralRulesFixture.h"

namespace qvx {
namespace {

using T = TMaterialXTools;

const TQvxMaterialXClass& Plate() { return TQvxPlateMaterialX::StaticClassType(); }

struct PlateGroupsTest : test::StructuralRulesTest {
  // Makes an elastoplastic plate in whichever dimension the current run has; nothing in it asks
  // for 3D, and tests of both dimensions use it.
  QvxPtr<TQvxMaterialX> Plate3D(bool AIsotropic) {
    QvxPtr<TQvxMaterialX> plate = Make(Plate(), mxsmtElastoplastic);
    Isotropic(plate.get(), AIsotropic);
    return plate;
  }
  // Gives the captions of the choices a user could pick now, in the order of the enumeration, with
  // disabled ones left out. A property that is missing or is no enumeration gives an empty list,
  // since the cast then yields null.
  static std::vector<std::string> Offered(TQvxMaterialX* AMaterial, const char* AName) {
    auto* choice = dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(AMaterial, AName));
    std::vector<std::string> captions;
    if (!choice) return captions;
    for (int i = 0; i < choice->EnumerationCount(); ++i)
      if (!choice->IsDisabledIntValue(i)) captions.push_back(choice->EnumerationStringCaption(i));
    return captions;
  }
};

TEST_P(PlateGroupsTest, PlaneThicknessFollowsBendingAndAxialStiffnessWithoutDividingByZero) {
  if (Is3D()) GTEST_SKIP() << "the 2D thickness";
  QvxPtr<TQvxMaterialX> plate = Plate3D(false);
  // No axial stiffness: thickness and moduli are 0, with no error.
  EXPECT_EQ(Shown(plate.get(), "D2d"), 0.0);
  EXPECT_EQ(Shown(plate.get(), "E1"), 0.0);
  EXPECT_EQ(Shown(plate.get(), "E2"), 0.0);
  Type(plate.get(), "EA1", 1000.0);
  Type(plate.get(), "EA2", 500.0);
  Type(plate.get(), "EI", 10.0);
  // d = sqrt(12 · EI / EA1) = sqrt(12 · 10 / 1000) = 0.34641. The moduli follow by dividing by it:
  // 1000 / 0.34641 = 2886.75 and 500 / 0.34641 = 1443.38.
  EXPECT_NEAR(Shown(plate.get(), "D2d"), 0.34641, 1e-5);
  EXPECT_NEAR(Shown(plate.get(), "E1"), 2886.75, 1e-2);
  EXPECT_NEAR(Shown(plate.get(), "E2"), 1443.38, 1e-2);
  EXPECT_EQ(Shown(plate.get(), "d"), Shown(plate.get(), "D2d"));
  // Derived from the axial and bending stiffness: not typed in 2D.
  for (const char* name : {"E1", "E2", "d", "D2d"}) EXPECT_FALSE(Editable(plate.get(), name)) << name;
  // The user sees the thickness through d; D2d is only the value behind it and has no visible row.
  EXPECT_FALSE(Visible(plate.get(), "D2d"));
}

TEST_P(PlateGroupsTest, SpatialModuliAndThicknessAreTypedAndFollowIsotropy) {
  if (!Is3D()) GTEST_SKIP() << "the 3D moduli";
  QvxPtr<TQvxMaterialX> plate = Plate3D(true);
  Type(plate.get(), "E1", 3.0e7);
  Type(plate.get(), "d", 0.3);
  Type(plate.get(), "StructNu", 0.2);
  EXPECT_EQ(Stored(plate.get(), "E1Direct"), 3.0e7);
  // In 3D a typed d is stored in D3d, whereas in 2D the same property shows the derived D2d.
  EXPECT_EQ(Stored(plate.get(), "D3d"), 0.3);
  EXPECT_EQ(Shown(plate.get(), "E2"), 3.0e7);
  EXPECT_FALSE(Editable(plate.get(), "E2"));
  EXPECT_TRUE(Editable(plate.get(), "E1"));
  EXPECT_TRUE(Editable(plate.get(), "d"));
  EXPECT_EQ(Shown(plate.get(), "StructNu"), 0.2);
  EXPECT_TRUE(Editable(plate.get(), "StructNu"));
  // E1 · d = 3e7 · 0.3 = 9e6.
  EXPECT_DOUBLE_EQ(Shown(plate.get(), "AxialStiffness1"), 9.0e6);
  // E1 · d³ / 12 = 3e7 · 0.027 / 12 = 67500. Poisson's ratio does not enter; dividing by 1 - 0.2²
  // would give 70312.5.
  EXPECT_DOUBLE_EQ(Shown(plate.get(), "FlexuralRigidity1"), 67500.0);
  for (const char* name : {"AxialStiffness1", "AxialStiffness2", "FlexuralRigidity1", "FlexuralRigidity2"})
    EXPECT_FALSE(Editable(plate.get(), name)) << name;

  // Not isotropic: the second modulus is its own, the plate's ν reads 0 and is not typed.
  Isotropic(plate.get(), false);
  Type(plate.get(), "E2", 1.0e7);
  EXPECT_EQ(Shown(plate.get(), "E2"), 1.0e7);
  EXPECT_TRUE(Editable(plate.get(), "E2"));
  EXPECT_EQ(Shown(plate.get(), "StructNu"), 0.0);
  EXPECT_FALSE(Editable(plate.get(), "StructNu"));
  // The second direction now uses its own modulus with the common thickness: 1e7 · 0.3 = 3e6.
  EXPECT_DOUBLE_EQ(Shown(plate.get(), "AxialStiffness2"), 3.0e6);
}

TEST_P(PlateGroupsTest, EachDimensionShowsItsOwnStiffnessAndStrengthRows) {
  QvxPtr<TQvxMaterialX> plate = Plate3D(true);
  const bool plane = !Is3D();
  // A 2D plate is described by its stiffnesses and plastic forces directly, a 3D one by moduli,
  // yield stresses and section moduli. The two lists share no name, so each row shows in one
  // dimension only.
  for (const char* name : {"EI", "w", "StructNu", "MP", "Np1", "Np2", "EA1", "EA2"})
    EXPECT_EQ(Visible(plate.get(), name), plane) << name;
  for (const char* name : {"StructNu12", "G12", "G13", "G23", "Gamma", "YieldStress11", "YieldStress22", "W11", "W22"})
    EXPECT_EQ(Visible(plate.get(), name), !plane) << name;
  EXPECT_TRUE(Visible(plate.get(), "PreventPunching"));
  // Like D2d, the stored thickness has no row of its own; d stands for it.
  EXPECT_FALSE(Visible(plate.get(), "D3d"));
}

TEST_P(PlateGroupsTest, IsotropicShearModulusFollowsTheFirstModulusAndWritesItBack) {
  QvxPtr<TQvxMaterialX> plate = Plate3D(true);
  // Stored directly because E1 cannot be typed in 2D, and this test runs in both dimensions.
  T::SetInternalPropertyValueFrom(plate.get(), "E1Direct", 2.1e8);
  Type(plate.get(), "StructNu12", 0.2);
  if (Is3D()) {
    // G = E1 / (2 · (1 + ν)) = 2.1e8 / 2.4 = 8.75e7, and the other two shear moduli show the same
    // value.
    EXPECT_DOUBLE_EQ(Shown(plate.get(), "G12"), 8.75e7);
    for (const char* name : {"G13", "G23"}) {
      EXPECT_DOUBLE_EQ(Shown(plate.get(), name), 8.75e7) << name;
      EXPECT_FALSE(Editable(plate.get(), name)) << name;
    }
    Type(plate.get(), "G12", 1.0e8);
    EXPECT_EQ(Stored(plate.get(), "G12Direct"), 1.0e8);
    // Typing G12 turns the formula round: E1 = 2 · 1e8 · 1.2 = 2.4e8. Without this write-back the
    // next reading of G12 would return to 8.75e7.
    EXPECT_DOUBLE_EQ(Stored(plate.get(), "E1Direct"), 2.4e8);
    EXPECT_DOUBLE_EQ(Shown(plate.get(), "G12"), 1.0e8);
  }
  Isotropic(plate.get(), false);
  // Without isotropy G13 and G23 no longer follow G12 and keep what is typed, in 2D as well, where
  // their rows are hidden.
  Type(plate.get(), "G13", 4.0e7);
  Type(plate.get(), "G23", 3.0e7);
  EXPECT_EQ(Shown(plate.get(), "G13"), 4.0e7);
  EXPECT_EQ(Shown(plate.get(), "G23"), 3.0e7);
  EXPECT_TRUE(Editable(plate.get(), "G13"));
  EXPECT_TRUE(Editable(plate.get(), "G23"));
}

TEST_P(PlateGroupsTest, StrengthOfTheSecondDirectionAndEquivalentPlasticForces) {
  QvxPtr<TQvxMaterialX> plate = Plate3D(false);
  // The plastic moment starts so high that it sets no practical limit until one is typed.
  EXPECT_EQ(Stored(plate.get(), "MP"), 1.0e15);
  Type(plate.get(), "YieldStress11", 100.0);
  Type(plate.get(), "W11", 1.0);
  Type(plate.get(), "YieldStress22", 50.0);
  Type(plate.get(), "W22", 2.0);
  // The equivalent moment is yield stress times section modulus: 100 · 1 here and 50 · 2 for the
  // second direction, both 100.
  EXPECT_EQ(Shown(plate.get(), "MP11eq"), 100.0);
  EXPECT_EQ(Shown(plate.get(), "MP22eq"), 100.0);
  // No thickness: no normal force rather than a division by zero.
  EXPECT_EQ(Shown(plate.get(), "Np1eq"), 0.0);
  // The equivalent force needs a thickness: 100 · sqrt(12) / 0.5 = 692.82. It is stored directly
  // so that the test works in 2D too, where d is not typed.
  T::SetInternalPropertyValueFrom(plate.get(), "D3d", 0.5);
  EXPECT_NEAR(Shown(plate.get(), "Np1eq"), 692.82, 1e-2);
  EXPECT_TRUE(Editable(plate.get(), "YieldStress22"));
  // Isotropic: the second direction reads the first and is not typed.
  Isotropic(plate.get(), true);
  EXPECT_EQ(Shown(plate.get(), "YieldStress22"), 100.0);
  EXPECT_EQ(Shown(plate.get(), "W22"), 1.0);
  EXPECT_FALSE(Editable(plate.get(), "YieldStress22"));
  EXPECT_FALSE(Editable(plate.get(), "W22"));
  // Only the shown value follows the first direction; the second direction's own 50 stays in the
  // store.
  EXPECT_EQ(Stored(plate.get(), "YieldStress22Direct"), 50.0);
  for (const char* name : {"MP11eq", "MP22eq", "Np1eq", "Np2eq"}) EXPECT_FALSE(Editable(plate.get(), name)) << name;
}

TEST_P(PlateGroupsTest, StoredRangesHold) {
  QvxPtr<TQvxMaterialX> plate = Plate3D(true);
  // 0.7 lies beyond the range of Poisson's ratio, which ends at 0.499, just short of the 0.5 of an
  // incompressible material.
  Type(plate.get(), "StructNu12", 0.7);
  EXPECT_LE(Stored(plate.get(), "StructNu12"), 0.499);
  // The limit also holds for the internal setter, so code that stores a value directly cannot get
  // past it.
  T::SetInternalPropertyValueFrom(plate.get(), "StructNuDirect", 0.6);
  EXPECT_LE(Stored(plate.get(), "StructNuDirect"), 0.499);
  // The plastic moment may be negative.
  T::SetInternalPropertyValueFrom(plate.get(), "MP", -5.0);
  EXPECT_EQ(Stored(plate.get(), "MP"), -5.0);
}

TEST_P(PlateGroupsTest, ThermalPropertiesTakeAnySignButTheAreaAndShowIn2D) {
  QvxPtr<TQvxMaterialX> plate = Make(Plate(), mxsmtElastic);
  for (const char* name : {"StructuralSpecificHeatCapacity", "ThermalConductivity", "Density", "ThermalExpansion"}) {
    Type(plate.get(), name, -2.5);
    EXPECT_EQ(Stored(plate.get(), name), -2.5) << name;
    EXPECT_EQ(Visible(plate.get(), name), !Is3D()) << name;
  }
  // The area is the exception: a negative entry becomes 0, where the other thermal values keep
  // their -2.5.
  Type(plate.get(), "AEffT", -2.5);
  EXPECT_EQ(Stored(plate.get(), "AEffT"), 0.0);
  EXPECT_EQ(Visible(plate.get(), "AEffT"), !Is3D());
}

TEST_P(PlateGroupsTest, DiscreteStructuresStartWithTheirSpacingShownIn2DOnly) {
  QvxPtr<TQvxMaterialX> pile = Make(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastic);
  EXPECT_EQ(Shown(pile.get(), "LSpacing"), 10000.0);
  // The value is there in both dimensions; only its row is hidden in 3D.
  EXPECT_EQ(Visible(pile.get(), "LSpacing"), !Is3D());
}

TEST_P(PlateGroupsTest, MaterialTypesOfferedAreTheRegisteredOnesAndSurviveARebuild) {
  QvxPtr<TQvxMaterialX> plate = Make(Plate(), mxsmtElastic);
  std::vector<std::string> expected = {"None", "Elastic", "Elastoplastic"};
  // The moment-curvature type is offered for plates in 2D only, and last. The lists are compared
  // in order, so a type registered in another place would fail here too.
  if (!Is3D()) expected.push_back("Elastoplastic (M-\u03ba)");
  EXPECT_EQ(Offered(plate.get(), "MaterialType"), expected);
  QvxPtr<TQvxMaterialX> geogrid = Make(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastic);
  EXPECT_EQ(Offered(geogrid.get(), "MaterialType"),
            (std::vector<std::string>{"None", "Elastic", "Elastoplastic", "Elastoplastic (N-\u03f5)",
                                      "Visco-elastic (time-dependent)"}));
  // Choosing a type rebuilds the plate under that type's root and keeps the choice.
  T::SetUserPropertyValueFrom(plate.get(), "MaterialType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxsmtElastoplastic)));
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(plate.get(), "MaterialType"), mxsmtElastoplastic);
  // MP11eq being found shows that the groups of the elastoplastic root are in place and that not
  // just the stored type has changed.
  EXPECT_NE(T::GetUserPropertyFrom(plate.get(), "MP11eq"), nullptr);
}

// The parameter is the dimension that the fixture sets up. Tests that concern one dimension skip
// themselves in the other, so each run reports some tests as skipped.
INSTANTIATE_TEST_SUITE_P(Dimensions, PlateGroupsTest, testing::Values(mxcgt2D, mxcgt3D),
                         [](const testing::TestParamInfo<TMaterialXClientGeometryType>& AInfo) {
                           return AInfo.param == mxcgt2D ? std::string("In2D") : std::string("In3D");
                         });

}  // namespace
}  // namespace qvx
