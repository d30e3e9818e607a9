// The force limits of anchors and the area and bond of cables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/structural/StructMX_APG_Cable.h"
#include "objects/QvxAdvancedTables.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/structgroups/StructuralRulesFixture.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace anchor_cable_groups_test {

using T = TMaterialXTools;
// Full double precision is needed here, since the perimeters and areas built from it are compared
// to within 1e-15.
constexpr double kPi = 3.141592653589793;

// Adds short helpers to the shared rules fixture. Each test body runs once per dimension of the
// suite instantiated at the end, so expectations must hold in 2D and 3D alike.
struct AnchorAndCableGroupsTest : test::StructuralRulesTest {
  static const TQvxMaterialXClass& Anchor() { return TQvxAnchorMaterialX::StaticClassType(); }
  static const TQvxMaterialXClass& Cable() { return TQvxCableMaterialX::StaticClassType(); }

  // Enumerations travel as their integer number in a TValue. The write goes to the user property,
  // not to the internal one, so the rules that lock or replace a choice have their say.
  template <QvxEnum E>
  static void Choose(TQvxMaterialX* AMaterial, const char* AName, E AValue) {
    T::SetUserPropertyValueFrom(AMaterial, AName, TValue::FromInteger(static_cast<std::int64_t>(AValue)));
  }
  static void Bonded(TQvxMaterialX* AMaterial, bool AOn) {
    T::SetUserPropertyValueFrom(AMaterial, "FullyBonded", TValue::FromBoolean(AOn));
  }
  // Tells whether the material holds the property at all, which is not the same as being visible:
  // a hidden property still counts as held.
  static bool Has(TQvxMaterialX* AMaterial, const char* AName) {
    return T::GetUserPropertyFrom(AMaterial, AName) != nullptr;
  }
  // The property must exist, because its owner is asked for at once. An owner that is not a
  // collection gives an empty name, which then fails the comparison with a readable message.
  static std::string CollectionOf(TQvxMaterialX* AMaterial, const char* AName) {
    auto* collection = dynamic_cast<TMXPropertyCollection*>(T::GetUserPropertyFrom(AMaterial, AName)->Owner());
    return collection ? collection->CollectionClassType().GetPropertyCollectionName() : std::string();
  }
};

// The forces are ordered so that each material type holds a prefix of the list. Elastoplastic has
// Held 3, for example, so indices 0 to 2 must exist and the two residual forces must not.
TEST_P(AnchorAndCableGroupsTest, AnAnchorHoldsTheForcesOfItsType) {
  const std::vector<std::string> all = {"EA", "FMaxTens", "FMaxComp", "FResTens", "FResComp"};
  struct TCase {
    TMXStructural_MaterialType Type;
    std::size_t Held;  // the first so many of all
  };
  for (const TCase& c : {TCase{mxsmtNoMaterialType, 0}, TCase{mxsmtElastic, 1}, TCase{mxsmtElastoplastic, 3},
                         TCase{mxsmtElastoplasticWithResidualStrength, 5}}) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    QvxPtr<TQvxMaterialX> anchor = Make(Anchor(), c.Type);
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(Has(anchor.get(), all[i].c_str()), i < c.Held) << all[i];
      // Absent properties end their checks here; the collection lookup below would otherwise
      // follow a null property.
      if (i >= c.Held) continue;
      EXPECT_TRUE(Visible(anchor.get(), all[i].c_str())) << all[i];
      EXPECT_EQ(CollectionOf(anchor.get(), all[i].c_str()), i == 0 ? "Stiffness" : "Strength") << all[i];
      // Limits that are never reached until entered; a magnitude is not negative.
      EXPECT_EQ(Stored(anchor.get(), all[i].c_str()), i == 0 ? 0.0 : 1e12) << all[i];
      // The 250 comes before the -1 on purpose: EA starts at 0, so a negative entry alone could
      // not tell clamping to 0 from an ignored entry.
      Type(anchor.get(), all[i].c_str(), 250.0);
      EXPECT_EQ(Stored(anchor.get(), all[i].c_str()), 250.0) << all[i];
      Type(anchor.get(), all[i].c_str(), -1.0);
      EXPECT_EQ(Stored(anchor.get(), all[i].c_str()), 0.0) << all[i];
    }
  }
  QvxPtr<TQvxMaterialX> anchor = Make(Anchor(), mxsmtElastoplastic);
  EXPECT_EQ(T::GetUserPropertyFrom(anchor.get(), "FMaxTens")->Caption(), "| F_max,tens# |");
  // Choosing residual strength adds the residual forces at their new-material value.
  T::SetUserPropertyValueFrom(anchor.get(), "MaterialType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxsmtElastoplasticWithResidualStrength)));
  // Fatal, so the residual forces are read only once the changed type is known to have brought
  // them in.
  ASSERT_TRUE(Has(anchor.get(), "FResTens"));
  EXPECT_EQ(Shown(anchor.get(), "FResTens"), 1e12);
  EXPECT_EQ(Shown(anchor.get(), "FResComp"), 1e12);
}

// The early continues follow the prefix rule of the test above: an elastic anchor has only EA to
// read, and only the type with residual strength goes on to the last two forces.
TEST_P(AnchorAndCableGroupsTest, TheExampleAnchorsHoldTheirValues) {
  for (auto type : {mxsmtElastic, mxsmtElastoplastic, mxsmtElastoplasticWithResidualStrength}) {
    QvxPtr<TQvxMaterialX> anchor = test::MakeAnchorX(type, &Manager);
    EXPECT_EQ(Shown(anchor.get(), "EA"), 2e5);
    if (type == mxsmtElastic) continue;
    EXPECT_EQ(Shown(anchor.get(), "FMaxTens"), 100.0);
    EXPECT_EQ(Shown(anchor.get(), "FMaxComp"), 80.0);
    if (type != mxsmtElastoplasticWithResidualStrength) continue;
    EXPECT_EQ(Shown(anchor.get(), "FResTens"), 40.0);
    EXPECT_EQ(Shown(anchor.get(), "FResComp"), 30.0);
  }
}

TEST_P(AnchorAndCableGroupsTest, TheExampleCablesShowTheirBond) {
  // A ring of outer diameter 0.1 (squared, 0.01) and inner diameter 0.08, so the area is π ·
  // 0.0036 / 4, about 0.002827.
  const double area = kPi * (0.01 - 0.08 * 0.08) / 4.0;
  for (auto bond : {test::TCableBondX::FullyBonded, test::TCableBondX::Uniform, test::TCableBondX::MultiLinear}) {
    SCOPED_TRACE(static_cast<int>(bond));
    QvxPtr<TQvxMaterialX> cable = test::MakeCableX(mxsmtElastoplastic, bond, &Manager);
    EXPECT_NEAR(Shown(cable.get(), "A"), area, 1e-15);
    EXPECT_EQ(Shown(cable.get(), "E"), 2e8);
    EXPECT_EQ(Shown(cable.get(), "KsBond"), 1e5);
    const bool bonded = bond == test::TCableBondX::FullyBonded;
    // The multi-linear cable is expected to show 200 as well, although the property is hidden for
    // it two lines further on. Only full bonding replaces the value.
    EXPECT_EQ(Shown(cable.get(), "CohesiveStrengthBond"), bonded ? 1e15 : 200.0);
    // At 1e10 neighbouring doubles lie about 2e-6 apart, so the tolerance of 1e-15 demands exact
    // equality for the bonded cable and allows rounding only for π · 0.1.
    EXPECT_NEAR(Shown(cable.get(), "Perimeter"), bonded ? 1e10 : kPi * 0.1, 1e-15);
    // Each strength property belongs to one distribution, so a fully bonded cable must show
    // neither of the two.
    EXPECT_EQ(Visible(cable.get(), "CohesiveStrengthBond"), bond == test::TCableBondX::Uniform);
    EXPECT_EQ(Visible(cable.get(), "MultiLinearStrength"), bond == test::TCableBondX::MultiLinear);
  }
}

TEST_P(AnchorAndCableGroupsTest, ANewCableIsNotFullyBondedWithARigidHiddenNormalStiffness) {
  QvxPtr<TQvxMaterialX> cable = Make(Cable(), mxsmtElastic);
  EXPECT_FALSE(T::GetUserBooleanValueFrom(cable.get(), "FullyBonded"));
  EXPECT_EQ(Stored(cable.get(), "KnBond"), 1e13);
  EXPECT_EQ(Shown(cable.get(), "KnBond"), 1e13);
  // Both the internal and the user property are checked, since either one could be published or
  // writable without the other.
  for (auto* kn : {T::GetInternalPropertyFrom(cable.get(), "KnBond"), T::GetUserPropertyFrom(cable.get(), "KnBond")}) {
    EXPECT_TRUE(kn->ReadOnly());
    EXPECT_FALSE(kn->IsPublished());
  }
  auto* table = dynamic_cast<TIPAdvancedTableDoubles*>(T::GetInternalPropertyFrom(cable.get(), "MultiLinearStrength"));
  ASSERT_NE(table, nullptr);
  // The values lie row after row, three to a row: the default table is (0, 0, 0) and (1, 1000, 0).
  EXPECT_EQ(TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(table),
            (std::vector<double>{0.0, 0.0, 0.0, 1.0, 1000.0, 0.0}));
  EXPECT_EQ(CollectionOf(cable.get(), "MultiLinearStrength"), "BondStrength");
  EXPECT_EQ(CollectionOf(cable.get(), "A"), "Properties");
  EXPECT_EQ(CollectionOf(cable.get(), "KsBond"), "BondStiffness");
  // Cables hold no beam section.
  EXPECT_EQ(T::GetInternalPropertyFrom(cable.get(), "I2Direct"), nullptr);
  // The bond friction angle stays within 90 degrees.
  Type(cable.get(), "PhiBond", 120.0);
  // The entry goes to the user property and the check reads the stored one behind it, which proves
  // that the bound applies to what is kept (120 becomes 90) and not just to what is shown.
  EXPECT_EQ(Stored(cable.get(), "PhiBondDirect"), 90.0);
  // Only the elastoplastic cable has plastic forces.
  EXPECT_FALSE(Has(cable.get(), "Npcomp"));
  QvxPtr<TQvxMaterialX> plastic = Make(Cable(), mxsmtElastoplastic);
  for (const char* name : {"Npcomp", "Nptens"}) {
    Type(plastic.get(), name, 400.0);
    EXPECT_EQ(Stored(plastic.get(), name), 400.0) << name;
    EXPECT_EQ(CollectionOf(plastic.get(), name), "Strength") << name;
  }
}

// Follows one cable through entering a bond, bonding it fully, changing the distribution meanwhile
// and releasing it. The steps build on each other, so their order must stay.
TEST_P(AnchorAndCableGroupsTest, AFullyBondedCableReportsARigidBondAndKeepsTheEnteredOne) {
  QvxPtr<TQvxMaterialX> cable = Make(Cable(), mxsmtElastoplastic);
  // The uniform distribution is chosen before the strengths are typed, because a multi-linear one
  // hides the cohesive strength and locks the friction angle, as the end of this test shows.
  Choose(cable.get(), "BondStrengthDistribution", mxsbsdUniform);
  Type(cable.get(), "CohesiveStrengthBond", 200.0);
  Type(cable.get(), "PhiBond", 30.0);
  Choose(cable.get(), "FailureSurfacePerimeter", mxsfspUserDefined);
  Type(cable.get(), "Perimeter", 0.4);
  for (const char* name : {"CohesiveStrengthBond", "PhiBond", "Perimeter", "FailureSurfacePerimeter"})
    EXPECT_TRUE(Visible(cable.get(), name)) << name;
  EXPECT_FALSE(Visible(cable.get(), "MultiLinearStrength"));

  // From here the shown values are the rigid ones, 1e15, 89 and 1e10, while the entered 200, 30
  // and 0.4 must survive in the Direct properties.
  Bonded(cable.get(), true);
  EXPECT_EQ(Shown(cable.get(), "CohesiveStrengthBond"), 1e15);
  EXPECT_EQ(Shown(cable.get(), "PhiBond"), 89.0);
  EXPECT_EQ(Shown(cable.get(), "Perimeter"), 1e10);
  // A choice made while bonded is remembered but not shown: the distribution still reads as
  // uniform and appears as multi-linear only after the release.
  Choose(cable.get(), "BondStrengthDistribution", mxsbsdMultiLinear);
  EXPECT_EQ(
      T::GetUserEnumValueFrom<TMXStructural_BondStrengthDistributionType>(cable.get(), "BondStrengthDistribution"),
      mxsbsdUniform);
  EXPECT_FALSE(Editable(cable.get(), "BondStrengthDistribution"));
  for (const char* name :
       {"CohesiveStrengthBond", "PhiBond", "Perimeter", "FailureSurfacePerimeter", "MultiLinearStrength"})
    EXPECT_FALSE(Visible(cable.get(), name)) << name;
  EXPECT_EQ(Stored(cable.get(), "CohesiveStrengthBondDirect"), 200.0);
  EXPECT_EQ(Stored(cable.get(), "PhiBondDirect"), 30.0);
  EXPECT_EQ(Stored(cable.get(), "PerimeterDirect"), 0.4);

  // Released, the entered bond is back, with the distribution chosen meanwhile.
  Bonded(cable.get(), false);
  EXPECT_EQ(Shown(cable.get(), "Perimeter"), 0.4);
  EXPECT_EQ(
      T::GetUserEnumValueFrom<TMXStructural_BondStrengthDistributionType>(cable.get(), "BondStrengthDistribution"),
      mxsbsdMultiLinear);
  EXPECT_TRUE(Visible(cable.get(), "MultiLinearStrength"));
  EXPECT_FALSE(Visible(cable.get(), "CohesiveStrengthBond"));
  EXPECT_FALSE(Editable(cable.get(), "PhiBond"));
  // Going back to uniform shows that neither the bonded nor the multi-linear phase overwrote the
  // entered 200 and 30.
  Choose(cable.get(), "BondStrengthDistribution", mxsbsdUniform);
  EXPECT_EQ(Shown(cable.get(), "CohesiveStrengthBond"), 200.0);
  EXPECT_EQ(Shown(cable.get(), "PhiBond"), 30.0);
  EXPECT_TRUE(Editable(cable.get(), "PhiBond"));
}

// A reference row holds, in order, the shape (0 for solid, else a tube), the diameter, the
// thickness, the expected area and the expected perimeter.
TEST_P(AnchorAndCableGroupsTest, ACircularCablesAreaAndPerimeterMatchTheReference) {
  const auto rows = test::ReferenceRows("cable");
  // Without rows the loop would pass having compared nothing.
  ASSERT_FALSE(rows.empty());
  QvxPtr<TQvxMaterialX> cable = Make(Cable(), mxsmtElastic);
  // Only with a predefined failure surface is the perimeter derived from the section; a
  // user-defined one would show the typed value.
  Choose(cable.get(), "FailureSurfacePerimeter", mxsfspPredefined);
  for (const std::vector<double>& row : rows) {
    SCOPED_TRACE(std::to_string(row[0]) + " " + std::to_string(row[1]) + " " + std::to_string(row[2]));
    Choose(cable.get(), "PredefinedCrossSectionType", row[0] == 0 ? mxspcstSolidCircularBeam : mxspcstCircularTube);
    Type(cable.get(), "Diameter", row[1]);
    Type(cable.get(), "Thickness", row[2]);
    EXPECT_NEAR(Shown(cable.get(), "A"), row[3], 1e-15);
    EXPECT_NEAR(Shown(cable.get(), "Perimeter"), row[4], 1e-15);
    EXPECT_FALSE(Editable(cable.get(), "Perimeter"));
    EXPECT_FALSE(Editable(cable.get(), "A"));
  }
}

TEST_P(AnchorAndCableGroupsTest, TheFailureSurfaceFollowsTheSection) {
  QvxPtr<TQvxMaterialX> cable = Make(Cable(), mxsmtElastic);
  Choose(cable.get(), "PredefinedCrossSectionType", mxspcstCircularTube);
  Type(cable.get(), "Diameter", 0.1);
  Type(cable.get(), "Thickness", 0.01);
  // Typed before the surface becomes predefined, so the test can see 0.25 give way to π · 0.1,
  // about 0.314, and return unchanged.
  Type(cable.get(), "Perimeter", 0.25);
  Choose(cable.get(), "FailureSurfacePerimeter", mxsfspPredefined);
  EXPECT_NEAR(Shown(cable.get(), "Perimeter"), kPi * 0.1, 1e-15);
  EXPECT_TRUE(Editable(cable.get(), "FailureSurfacePerimeter"));
  Choose(cable.get(), "FailureSurfacePerimeter", mxsfspUserDefined);
  EXPECT_EQ(Shown(cable.get(), "Perimeter"), 0.25);
  EXPECT_TRUE(Editable(cable.get(), "Perimeter"));

  // A user-defined section has a user-defined failure surface, locked.
  Choose(cable.get(), "FailureSurfacePerimeter", mxsfspPredefined);
  // Typing an area is what turns the section into a user-defined one. The 0.003 differs from the
  // tube's own 0.002827, so a section that kept its formula would be noticed.
  Type(cable.get(), "A", 0.003);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(cable.get(), "CrossSectionType"),
            mxscstUserDefined);
  EXPECT_EQ(Shown(cable.get(), "A"), 0.003);
  EXPECT_EQ(T::GetUserEnumValueFrom<TMXStructural_FailureSurfacePerimeterType>(cable.get(), "FailureSurfacePerimeter"),
            mxsfspUserDefined);
  EXPECT_FALSE(Editable(cable.get(), "FailureSurfacePerimeter"));
  EXPECT_EQ(Shown(cable.get(), "Perimeter"), 0.25);
  EXPECT_TRUE(Editable(cable.get(), "A"));
}

TEST_P(AnchorAndCableGroupsTest, ACableOffersTheCircularShapesOnly) {
  QvxPtr<TQvxMaterialX> cable = Make(Cable(), mxsmtElastic);
  auto* choice = dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(cable.get(), "PredefinedCrossSectionType"));
  ASSERT_NE(choice, nullptr);
  std::vector<std::string> offered;
  // Unsuitable shapes remain in the enumeration and are merely disabled, so the offered ones are
  // found by filtering the whole count.
  for (int i = 0; i < choice->EnumerationCount(); ++i)
    if (!choice->IsDisabledIntValue(i)) offered.push_back(choice->EnumerationStringCaption(i));
  EXPECT_EQ(offered, (std::vector<std::string>{"Solid circular beam", "Circular tube"}));
  // A rectangle written to the store is not kept: the cable is back on an offered shape.
  auto* stored = dynamic_cast<TIPEnumeration*>(T::GetInternalPropertyFrom(cable.get(), "PredefinedCrossSectionType"));
  ASSERT_NE(stored, nullptr);
  // The unchecked setter on the internal property goes past the disabled values collected above,
  // so the fallback to the solid circle must come from the material's own rules.
  stored->SetIntValueUnchecked(static_cast<std::int32_t>(mxspcstSolidRectangularBeam));
  EXPECT_EQ(
      T::GetInternalEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(cable.get(), "PredefinedCrossSectionType"),
      mxspcstSolidCircularBeam);
  // The area formula itself refuses the shapes a cable has not.
  using Cable = TStructMX_APG_Cable_DerivedParametersConstructor;
  // Calls the formula directly, without a material, since the fallback above keeps a cable from
  // ever reaching it with such a shape.
  for (auto shape : {mxspcstSolidRectangularBeam, mxspcstMassiveSquareBeam})
    EXPECT_EQ(test::MessageOf([&] { (void)Cable::CableArea(shape, 0.1, 0.0); }),
              "Unexpected predefined cross section type during calculation of A.");
}

// Without this instantiation no test of the suite would run. The generator gives the names In2D
// and In3D, as parameter names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dimensions, AnchorAndCableGroupsTest, testing::Values(mxcgt2D, mxcgt3D),
                         [](const testing::TestParamInfo<TMaterialXClientGeometryType>& AInfo) {
                           return AInfo.param == mxcgt2D ? std::string("In2D") : std::string("In3D");
                         });

}  // namespace anchor_cable_groups_test
}  // namespace qvx
