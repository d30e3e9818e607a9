// The binding registries' class and sub-identifier lookups over real soils and
// structures: which classes the conversion side and the property-name map know,
// and which the data providers know besides.
#include <gtest/gtest.h>

#include "materials/framework/bindings/MaterialXConverterPolicyGroupCollection.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/bindings/MaterialXIPMapRegistry.h"
#include "materials/framework/core/MaterialXTools.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using namespace test::mxbind;
using test::MessageOf;

// GoogleTest builds this fixture anew for each test. The members are constructed in the order they
// are declared and destroyed in reverse, so Bindings is set up after Structures and goes before
// it. A test registers the bindings it needs itself before it looks them up.
struct MaterialXBindingsLookupTest : ::testing::Test {
  test::ScopedStructuralMaterialsX Structures;
  ScopedMaterialXBindings Bindings;
};

// Nothing is registered for either class when the first lookups run, yet the text expected is the
// one about the class, not the "No matching converter policy collection" text that a Mohr-Coulomb
// soil gets in the last test. A class unknown to a registry is thus told apart from a known class
// without a match.
TEST_F(MaterialXBindingsLookupTest, CablesAndDiscontinuitiesHaveNoConversionOrMapClass) {
  QvxPtr<TQvxMaterialX> cable = test::MakeCableX(mxsmtElastic, test::TCableBondX::FullyBonded);
  QvxPtr<TQvxMaterialX> joint = test::MakeDiscontinuityX(mxsmtMohrCoulomb);
  for (TQvxMaterialX* material : {cable.get(), joint.get()}) {
    const std::string expected = "Unable to determine the material class for material of type " + material->ClassName();
    EXPECT_EQ(MessageOf([&] { TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(material); }),
              expected);
    // The map registry must give the same text, character for character, so a change of wording in
    // one registry has to be made in the other too.
    EXPECT_EQ(MessageOf([&] { TMaterialXIPMapRegistry::GetIPDependencies(material, mxdpdtProlaysR, mxdpIndex1); }),
              expected);
  }
  // The data providers know both classes.
  TMaterialXDataProviderRegistry::RegisterDataProviderCollection(
      Accepts(&TQvxCableMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(mxsmtElastic)),
      &TTestProviderCollection_None::StaticClassType());
  // The joint gets a different collection class from the cable's, so a lookup that mixed up the
  // two registrations would fail below.
  TMaterialXDataProviderRegistry::RegisterDataProviderCollection(
      Accepts(&TQvxDiscontinuityMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(mxsmtMohrCoulomb)),
      &TTestProviderCollection_Five::StaticClassType());
  // The addresses of the class objects are compared, so the lookup has to return the very class
  // registered.
  EXPECT_EQ(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(cable.get()),
            &TTestProviderCollection_None::StaticClassType());
  EXPECT_EQ(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(joint.get()),
            &TTestProviderCollection_Five::StaticClassType());
}

TEST_F(MaterialXBindingsLookupTest, APlateOfNoMaterialTypeFailsWithItsOwnMessage) {
  // The plate starts as elastic, the type registered next, so that the first lookup succeeds. The
  // failure after the switch then comes from the type alone, not from a missing registration.
  QvxPtr<TQvxMaterialX> plate = test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
  TMaterialXDataProviderRegistry::RegisterDataProviderCollection(
      Accepts(&TQvxPlateMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(mxsmtElastic)),
      &TTestProviderCollection_Five::StaticClassType());
  EXPECT_EQ(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(plate.get()),
            &TTestProviderCollection_Five::StaticClassType());
  // The same plate is changed in place while the elastic registration stays, so the next lookup
  // has to go by the type the material has now.
  TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_MaterialType>(plate.get(), "MaterialType",
                                                                        mxsmtNoMaterialType);
  EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(plate.get()); }),
            "Unable to save the material model of type \"No material\"!");
  // No dependencies are registered for plates here. The text expected names the missing
  // sub-identifier, and it differs from the data providers' text for the same plate.
  EXPECT_EQ(
      MessageOf([&] { TMaterialXIPMapRegistry::GetIPDependencies(plate.get(), mxdpdtPlateFSPLATP_R, mxdpIndex1); }),
      "Unable to determine the material sub-identifier for no material model!");
}

TEST_F(MaterialXBindingsLookupTest, RealSoilsAndStructuresAreFoundByModelAndType) {
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  // An entry is registered under class, sub-identifier, data type and index together. The soil
  // uses index 2 and the anchor index 1, and the lookups below must repeat the same four parts to
  // get their names back.
  TMaterialXIPMapRegistry::RegisterIPDependencies(
      soil, TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmHardeningSoil), mxdpdtProlaysR, mxdpIndex2,
      {"E50Ref"});
  TMaterialXIPMapRegistry::RegisterIPDependencies(&TQvxAnchorMaterialX::StaticClassType(),
                                                  TMaterialXSubIdentifier::Of(mxsmtElastoplastic),
                                                  mxdpdtAnchorParametersR, mxdpIndex1, {"EA"});
  // The collection class serves only as a marker: it is registered for Hardening Soil, so the
  // hardening soil must get it whatever model its name mentions.
  TMaterialXConverterPolicyRegistry::RegisterPolicyGroupCollection(
      AcceptsSoil(TMXSoil_MaterialModel::mxsmmHardeningSoil), &TTestPolicyCollection_MohrCoulomb::StaticClassType());
  QvxPtr<TQvxMaterialX> hardening = test::MakeSoilMaterialX(TMXSoil_MaterialModel::mxsmmHardeningSoil);
  QvxPtr<TQvxMaterialX> anchor =
      test::MakeStructuralMaterialX(TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplastic);
  EXPECT_EQ(TMaterialXIPMapRegistry::GetIPDependencies(hardening.get(), mxdpdtProlaysR, mxdpIndex2),
            TIPNameArray{"E50Ref"});
  EXPECT_EQ(TMaterialXIPMapRegistry::GetIPDependencies(anchor.get(), mxdpdtAnchorParametersR, mxdpIndex1),
            TIPNameArray{"EA"});
  EXPECT_EQ(TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(hardening.get()),
            &TTestPolicyCollection_MohrCoulomb::StaticClassType());
  // This soil has the same class as the hardening one and differs in its model, for which no
  // policy is registered. The class is therefore found and the match fails.
  QvxPtr<TQvxMaterialX> mohrCoulomb = test::MakeSoilMaterialX(TMXSoil_MaterialModel::mxsmmMohrCoulomb);
  EXPECT_EQ(MessageOf([&] { TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(mohrCoulomb.get()); }),
            "No matching converter policy collection was found for material of class TQvxSoilMaterialX!");
}

}  // namespace
}  // namespace qvx
