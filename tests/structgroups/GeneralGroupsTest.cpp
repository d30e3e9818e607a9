// The groups many structural materials share: unit weight, isotropy and
// Rayleigh damping, and which materials hold them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using test::MakeStructuralMaterialX;
using T = TMaterialXTools;

// Each test gets a fixture of its own. The order of the members matters: Manager is given the
// address of Ids and so is declared after it, and members are destroyed in reverse. Materials held
// by a test's local pointers are released before any member goes.
struct GeneralGroupsTest : testing::Test {
  test::ScopedStructuralMaterialsX Structurals{mxcgt2D};
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  // Makes a material in the fixture's manager with no initial values, so that a test sees the
  // defaults.
  QvxPtr<TQvxMaterialX> Make(const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType) {
    return MakeStructuralMaterialX(AClass, AType, {}, &Manager);
  }
  // A lookup that gives null means that the material's tree has no such parameter; a parameter
  // that is merely hidden still counts as held.
  static bool Holds(TQvxMaterialX* AMaterial, const char* AName) {
    return T::GetUserPropertyFrom(AMaterial, AName) != nullptr;
  }
  // The material must hold the parameter, since the result of the lookup is dereferenced; ask
  // Holds first where that is not certain.
  static bool Visible(TQvxMaterialX* AMaterial, const char* AName) {
    return T::GetUserPropertyFrom(AMaterial, AName)->IsPublished();
  }
  // Independent of Visible: a published parameter can be read-only, as the computed Rayleigh
  // coefficients are. The parameter must be held here too.
  static bool Editable(TQvxMaterialX* AMaterial, const char* AName) {
    return !T::GetUserPropertyFrom(AMaterial, AName)->ReadOnly();
  }
};

// One row of the table below: a material class with its type, and whether each of the three groups
// is expected in it.
struct THoldsCase {
  const TQvxMaterialXClass* Class;
  TMXStructural_MaterialType Type;
  bool Gamma;
  bool Isotropic;
  bool Damping;
};

TEST_F(GeneralGroupsTest, EachMaterialHoldsTheSharedGroupsItsRootReaches) {
  // Addresses of the static class objects, which outlive the table, so its rows can refer to them
  // by pointer.
  const auto* beam = &TQvxBeamMaterialX::StaticClassType();
  const auto* embedded = &TQvxEmbeddedBeamMaterialX::StaticClassType();
  const auto* geogrid = &TQvxGeogridMaterialX::StaticClassType();
  const auto* plate = &TQvxPlateMaterialX::StaticClassType();
  const std::vector<THoldsCase> cases = {
      {beam, mxsmtElastic, true, false, true},
      {beam, mxsmtElastoplastic, true, false, true},
      {embedded, mxsmtElastic, true, false, true},
      {embedded, mxsmtElastoplastic, true, false, true},
      {embedded, mxsmtElastoplasticMK, true, false, true},
      {geogrid, mxsmtElastic, false, true, false},
      {geogrid, mxsmtElastoplastic, false, true, false},
      {geogrid, mxsmtElastoplasticNEps, false, true, false},
      {geogrid, mxsmtViscoelastic, false, true, false},
      {plate, mxsmtElastic, true, true, true},
      {plate, mxsmtElastoplastic, true, true, true},
      // The M-kappa plate takes its weight from elsewhere.
      {plate, mxsmtElastoplasticMK, false, true, true},
  };
  for (const THoldsCase& c : cases) {
    // Names the row in a failure, as the expected flags alone would not tell which material was
    // wrong.
    SCOPED_TRACE(c.Class->ClassName() + " " + std::to_string(static_cast<int>(c.Type)));
    QvxPtr<TQvxMaterialX> material = Make(*c.Class, c.Type);
    EXPECT_EQ(Holds(material.get(), "Gamma"), c.Gamma);
    EXPECT_EQ(Holds(material.get(), "Isotropic"), c.Isotropic);
    // The damping parameters come as one group: a material holds all of these names or none of
    // them.
    for (const char* name : {"RayleighDampingInputMethod", "RayleighAlpha", "RayleighBeta", "TargetDamping1",
                             "TargetDamping2", "TargetFrequency1", "TargetFrequency2", "TargetOmega1", "TargetOmega2"})
      EXPECT_EQ(Holds(material.get(), name), c.Damping) << name;
    // The default is read only where the parameter is held; a new material starts out isotropic.
    if (c.Isotropic) {
      EXPECT_TRUE(T::GetUserBooleanValueFrom(material.get(), "Isotropic"));
    }
  }
}

// The weight is written on the user side and must arrive in the store; -1 is raised to 0 there, so
// the earlier 25000 does not survive a negative input.
TEST_F(GeneralGroupsTest, UnitWeightIsStoredAndHeldAtZeroFromBelow) {
  QvxPtr<TQvxMaterialX> beam = Make(TQvxBeamMaterialX::StaticClassType(), mxsmtElastic);
  T::SetUserPropertyValueFrom(beam.get(), "Gamma", 25000.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(beam.get(), "Gamma"), 25000.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(beam.get(), "Gamma"), 25000.0);
  T::SetUserPropertyValueFrom(beam.get(), "Gamma", -1.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(beam.get(), "Gamma"), 0.0);
}

// A geogrid starts out isotropic, so writing false is a real change, and it has to show in the
// stored value as well as in the user's.
TEST_F(GeneralGroupsTest, IsotropyIsStoredThroughItsDerivedParameter) {
  QvxPtr<TQvxMaterialX> geogrid = Make(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastic);
  T::SetUserPropertyValueFrom(geogrid.get(), "Isotropic", TValue::FromBoolean(false));
  EXPECT_FALSE(T::GetInternalBooleanValueFrom(geogrid.get(), "Isotropic"));
  EXPECT_FALSE(T::GetUserBooleanValueFrom(geogrid.get(), "Isotropic"));
}

// The input method decides which parameters are inputs. With the default method the targets are
// edited and alpha and beta are shown as results; with the direct method alpha and beta are edited
// and the targets are hidden.
TEST_F(GeneralGroupsTest, DampingStartsFromTwoTargetsAndShowsWhatTheInputMethodUses) {
  QvxPtr<TQvxMaterialX> plate = Make(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
  EXPECT_EQ(
      T::GetInternalEnumValueFrom<TMXCommon_RayleighDampingInputMethod>(plate.get(), "RayleighDampingInputMethod"),
      mxcrdimSDOFEquivalent);
  EXPECT_EQ(T::GetUserPropertyValueFrom(plate.get(), "TargetFrequency1"), 0.1);
  EXPECT_EQ(T::GetUserPropertyValueFrom(plate.get(), "TargetFrequency2"), 1.0);
  for (const char* name : {"RayleighAlpha", "RayleighBeta"}) {
    EXPECT_TRUE(Visible(plate.get(), name)) << name;
    EXPECT_FALSE(Editable(plate.get(), name)) << name;
  }
  for (const char* name : {"TargetDamping1", "TargetDamping2", "TargetFrequency1", "TargetFrequency2"}) {
    EXPECT_TRUE(Visible(plate.get(), name)) << name;
    EXPECT_TRUE(Editable(plate.get(), name)) << name;
  }
  // Two targets of 5 % at 1 and 10 Hz give alpha and beta of the classic pair.
  T::SetUserPropertyValueFrom(plate.get(), "TargetFrequency1", 1.0);
  T::SetUserPropertyValueFrom(plate.get(), "TargetFrequency2", 10.0);
  T::SetUserPropertyValueFrom(plate.get(), "TargetDamping1", 5.0);
  T::SetUserPropertyValueFrom(plate.get(), "TargetDamping2", 5.0);
  // Frequencies are given in Hz and damping in percent, while the formulas take rad/s and
  // fractions. Here w1 is about 6.283, w2 about 62.83 and the damping 0.05, so alpha is 0.1 *
  // 394.78 / 69.115, about 0.5712, and beta is 0.1 / 69.115, about 0.001447. A tolerance is used
  // because the order of the operations may change the last digits.
  const double w1 = 2 * M_PI * 1.0;
  const double w2 = 2 * M_PI * 10.0;
  EXPECT_NEAR(T::GetUserPropertyValueFrom(plate.get(), "RayleighAlpha"), 2 * 0.05 * w1 * w2 / (w1 + w2), 1e-9);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(plate.get(), "RayleighBeta"), 2 * 0.05 / (w1 + w2), 1e-12);

  T::SetUserPropertyValueFrom(plate.get(), "RayleighDampingInputMethod",
                              TValue::FromInteger(static_cast<std::int64_t>(mxcrdimDirect)));
  // The same two parameters were read-only before the switch, so this shows that their state
  // follows the input method on an existing material.
  for (const char* name : {"RayleighAlpha", "RayleighBeta"}) EXPECT_TRUE(Editable(plate.get(), name)) << name;
  for (const char* name : {"TargetDamping1", "TargetDamping2", "TargetFrequency1", "TargetFrequency2"})
    EXPECT_FALSE(Visible(plate.get(), name)) << name;
}

TEST_F(GeneralGroupsTest, TheMaterialSetShowsTheIdentityAndTheMaterialType) {
  // The initial values are given by parameter name. The text goes in as "Comments" and is read
  // back as "MXComments" below.
  QvxPtr<TQvxMaterialX> beam = MakeStructuralMaterialX(TQvxBeamMaterialX::StaticClassType(), mxsmtElastic,
                                                       {{"Identification", TValue::FromString("Strut")},
                                                        {"Comments", TValue::FromString("level -2")},
                                                        {"Colour", TValue::FromInteger(0x123456)}},
                                                       &Manager);
  EXPECT_EQ(beam->GetIdentification(), "Strut");
  EXPECT_EQ(beam->GetColor(), 0x123456);
  // One text under both names.
  EXPECT_EQ(T::GetUserTextValueFrom(beam.get(), "MXComments"), "level -2");
  // Now the other way round: written under the master name and read under the alias, so neither
  // name keeps a text of its own.
  T::SetUserPropertyValueFrom(beam.get(), "MXComments", TValue::FromString("level -3"));
  EXPECT_EQ(T::GetUserTextValueFrom(beam.get(), "Comments"), "level -3");
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(&TQvxBeamMaterialX::StaticClassType(), "Comments"), "MXComments");

  // The derived material type mirrors the stored one.
  T::SetInternalEnumValueFrom<TMXStructural_MaterialType>(beam.get(), "MaterialType", mxsmtElastic);
  EXPECT_EQ(T::GetUserEnumValueFrom<TMXStructural_MaterialType>(beam.get(), "MaterialType"), mxsmtElastic);

  // The user collection of the material set, in the organizer's order.
  auto* collection =
      dynamic_cast<TMXPropertyCollection*>(T::GetUserPropertyFrom(beam.get(), "Identification")->Owner());
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->CollectionClassType().GetPropertyCollectionName(), "MaterialSet");
  std::vector<std::string> names;
  // This enumeration goes on while the callback returns true.
  T::EnumerateUserPropertiesInCollection(
      collection,
      [&](TQvxIntrinsicProperty* AProperty) {
        names.push_back(AProperty->Name());
        return true;
      },
      false);
  // Only the first five names are compared. The minimum keeps resize from padding a shorter list
  // with empty strings, so a failure prints just the names that were found.
  names.resize(std::min<std::size_t>(names.size(), 5));
  EXPECT_THAT(names,
              testing::ElementsAre("IdentificationNumber", "Identification", "MaterialType", "Colour", "MXComments"));
}

// The number is not kept by the material but asked from its query function, which is why a write
// cannot change it.
TEST_F(GeneralGroupsTest, TheIdentificationNumberIsHiddenAndCannotBeWritten) {
  QvxPtr<TQvxMaterialX> plate = Make(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
  TQvxIntrinsicProperty* number = T::GetUserPropertyFrom(plate.get(), "IdentificationNumber");
  ASSERT_NE(number, nullptr);
  EXPECT_FALSE(number->IsPublished());
  // Answers for this one name and gives an empty value for any other.
  plate->SetPropertyQueryFunc(
      [](const std::string& AName) { return AName == "IdentificationNumber" ? TValue::FromInteger(12) : TValue(); });
  auto* integer = dynamic_cast<TIPInteger*>(number);
  ASSERT_NE(integer, nullptr);
  EXPECT_EQ(integer->GetValue(), 12);
  // The write is ignored without an exception: the property still gives the 12 of the query
  // function, not 3.
  integer->SetValue(3);
  EXPECT_EQ(integer->GetValue(), 12);
}

}  // namespace
}  // namespace qvx
