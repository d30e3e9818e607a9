/*
 * Exercises a registry that keeps lists of property names under a key of material class,
 * sub-identifier, block and index. Names go in through RegisterIPDependencies and come back
 * through GetIPDependencies, which is asked either with the key's parts or with a material from
 * which class and sub-identifier are derived. The registry is reached through static calls, so the
 * entries are shared state, and each test opens a ScopedMaterialXBindings before it registers or
 * asks.
 */
#include <gtest/gtest.h>

#include "materials/framework/bindings/MaterialXIPMapRegistry.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace materialx_ip_map_registry_test {

using namespace test::mxbind;
using test::MessageOf;
using R = TMaterialXIPMapRegistry;

TEST(MaterialXIPMapRegistry, AnEntryOfASetOfModelsAnswersForEachOfThem) {
  ScopedMaterialXBindings bindings;
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  using enum TMXSoil_MaterialModel;
  // Each model gets an entry of its own with equal names; the replacement further down relies on
  // the three being separate.
  for (TMXSoil_MaterialModel model : {mxsmmLinearElastic, mxsmmMohrCoulomb, mxsmmHardeningSoil})
    R::RegisterIPDependencies(soil, TMaterialXSubIdentifier::Of(model), mxdpdtProlaysR, mxdpIndex2, {"GRef", "nu"});
  for (TMXSoil_MaterialModel model : {mxsmmLinearElastic, mxsmmMohrCoulomb, mxsmmHardeningSoil})
    EXPECT_EQ(R::GetIPDependencies(soil, TMaterialXSubIdentifier::Of(model), mxdpdtProlaysR, mxdpIndex2),
              (TIPNameArray{"GRef", "nu"}));
  // The message names class, block and index but not the sub-identifier, so the model that failed
  // cannot be read from it.
  EXPECT_EQ(
      MessageOf(
          [&] { R::GetIPDependencies(soil, TMaterialXSubIdentifier::Of(mxsmmSoftSoil), mxdpdtProlaysR, mxdpIndex2); }),
      "Unable to get IP dependencies for: class TQvxSoilMaterialX from block mxdpdtProlaysR with index mxdpIndex2");
  // Every level of the key counts: index, block, sub-identifier type, class.
  EXPECT_THROW(R::GetIPDependencies(soil, TMaterialXSubIdentifier::Of(mxsmmMohrCoulomb), mxdpdtProlaysR, mxdpIndex3),
               EMaterialXIPMapRegistryException);
  EXPECT_THROW(R::GetIPDependencies(soil, TMaterialXSubIdentifier::Of(mxsmmMohrCoulomb), mxdpdtXVL_R, mxdpIndex2),
               EMaterialXIPMapRegistryException);
  // The value comes from another enumeration than the registered model, so the kind of
  // sub-identifier has to match too.
  EXPECT_THROW(R::GetIPDependencies(soil, TMaterialXSubIdentifier::Of(mxsmtElastoplastic), mxdpdtProlaysR, mxdpIndex2),
               EMaterialXIPMapRegistryException);
  EXPECT_THROW(R::GetIPDependencies(&TQvxBeamMaterialX::StaticClassType(),
                                    TMaterialXSubIdentifier::Of(mxsmmMohrCoulomb), mxdpdtProlaysR, mxdpIndex2),
               EMaterialXIPMapRegistryException);

  // A second registration of a key replaces the names.
  R::RegisterIPDependencies(soil, TMaterialXSubIdentifier::Of(mxsmmMohrCoulomb), mxdpdtProlaysR, mxdpIndex2,
                            {"PhiInter"});
  // The new list replaces the old one whole: the answer is PhiInter alone, not GRef, nu and
  // PhiInter.
  EXPECT_EQ(R::GetIPDependencies(soil, TMaterialXSubIdentifier::Of(mxsmmMohrCoulomb), mxdpdtProlaysR, mxdpIndex2),
            TIPNameArray{"PhiInter"});
  EXPECT_EQ(R::GetIPDependencies(soil, TMaterialXSubIdentifier::Of(mxsmmHardeningSoil), mxdpdtProlaysR, mxdpIndex2),
            (TIPNameArray{"GRef", "nu"}));

  R::ClearRegistry();
  // This same key answered just before the clear, so the exception can only come from the emptied
  // registry.
  EXPECT_THROW(R::GetIPDependencies(soil, TMaterialXSubIdentifier::Of(mxsmmHardeningSoil), mxdpdtProlaysR, mxdpIndex2),
               EMaterialXIPMapRegistryException);
}

TEST(MaterialXIPMapRegistry, AMaterialGivesItsClassAndSubIdentifier) {
  ScopedMaterialXBindings bindings;
  test::mxbuild::BuildFamilyFixture family;
  R::RegisterIPDependencies(&TQvxSoilMaterialX::StaticClassType(),
                            TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmMohrCoulomb), mxdpdtProlaysR,
                            mxdpIndex3, {"phi"});
  R::RegisterIPDependencies(&TQvxBeamMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(mxsmtElastic),
                            mxdpdtBeamFSBEAMP_R, mxdpIndex1, {"EA"});
  // The one soil entry is stored under mxsmmMohrCoulomb, so an answer here shows that Soil(2)
  // resolves to that model.
  EXPECT_EQ(R::GetIPDependencies(family.Soil(2).get(), mxdpdtProlaysR, mxdpIndex3), TIPNameArray{"phi"});
  EXPECT_EQ(R::GetIPDependencies(family.Beam(1).get(), mxdpdtBeamFSBEAMP_R, mxdpIndex1), TIPNameArray{"EA"});
  // Beam(2) does have a sub-identifier, but no entry exists for it, so the failure is that of the
  // lookup itself.
  EXPECT_EQ(MessageOf([&] { R::GetIPDependencies(family.Beam(2).get(), mxdpdtBeamFSBEAMP_R, mxdpIndex1); }),
            "Unable to get IP dependencies for: class TQvxBeamMaterialX from block mxdpdtBeamFSBEAMP_R with index "
            "mxdpIndex1");
  EXPECT_EQ(MessageOf([&] { R::GetIPDependencies(family.Soil(0).get(), mxdpdtProlaysR, mxdpIndex3); }),
            "Unable to determine the material sub-identifier for no material model!");
  // No beam entry exists for this block either, yet the message is about the sub-identifier: that
  // step fails before the map is searched.
  EXPECT_EQ(MessageOf([&] { R::GetIPDependencies(family.Beam(0).get(), mxdpdtProlaysR, mxdpIndex3); }),
            "Unable to determine the material sub-identifier for no material model!");
  EXPECT_THROW(R::GetIPDependencies(family.Beam(0).get(), mxdpdtProlaysR, mxdpIndex3),
               EMaterialXIPMapRegistryException);
}

TEST(MaterialXIPMapRegistry, AMaterialOfNoMappedClassFails) {
  ScopedMaterialXBindings bindings;
  test::mxtree::TreeMaterialFixture tree;
  // Nothing is registered here, and still the message concerns the class, because the class is
  // determined before any entry is looked for.
  EXPECT_EQ(MessageOf([&] { R::GetIPDependencies(tree.Material.get(), mxdpdtProlaysR, mxdpIndex1); }),
            "Unable to determine the material class for material of type TTreeMX_Material");
  EXPECT_THROW(R::GetIPDependencies(tree.Material.get(), mxdpdtProlaysR, mxdpIndex1), EMaterialXIPMapRegistryException);
}

}  // namespace materialx_ip_map_registry_test
}  // namespace qvx
