// What the model trees show of MaterialX materials: the internal collections
// hidden under their materials, collections without anything published
// hidden, everything outside materials shown.
#include <gtest/gtest.h>

#include <functional>

#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXPersistentPropertyCollections.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "materials/views/mx/MaterialXVisibilityManager.h"
#include "tests/support/PropertyEditorFixtures.h"
#include "tests/support/StructuralMaterialsX.h"
#include "ui/explorer/ModelTreeVirtual.h"

using namespace qvx;

namespace material_x_visibility_manager_test {

struct MaterialXVisibilityManagerTest : ::testing::Test {
  test::ScopedStructuralMaterialsX materials;
  TMaterialXVisibilityManager manager;

  // Takes the class by reference and passes its address on. The result can be null, so the tests
  // assert it before use.
  static TMXPropertyCollection* Collection(TQvxMaterialX* AMaterial, const TMXPropertyCollectionClass& AClass) {
    return TMaterialXTools::GetPropertyCollectionByType(AMaterial, &AClass);
  }
  // Sets the published flag of every property of the collection and its sub-collections.
  static void PublishAll(TMXPropertyCollection* ACollection, bool APublished) {
    // Sets the collection's own properties first, then goes down into each user feature that is
    // itself a collection. Other features fail the cast and are skipped.
    for (int i = 0; i < ACollection->GetIntrinsicPropertiesCount(); ++i)
      ACollection->GetIntrinsicProperty(i)->SetIsPublished(APublished);
    for (int i = 0; i < ACollection->GetUserFeaturesCount(); ++i)
      if (auto* sub = dynamic_cast<TMXPropertyCollection*>(ACollection->GetUserFeature(i))) PublishAll(sub, APublished);
  }
  // The first collection below ACollection that has properties of its own, depth first.
  static TMXPropertyCollection* DeepestWithProperties(TMXPropertyCollection* ACollection) {
    // Sub-collections are tried before the collection itself, so a parent is the answer only when
    // nothing below it has properties. For A holding an empty B and a C with one property, B gives
    // null, the loop goes on, and C is returned.
    for (int i = 0; i < ACollection->GetUserFeaturesCount(); ++i)
      if (auto* sub = dynamic_cast<TMXPropertyCollection*>(ACollection->GetUserFeature(i)))
        if (TMXPropertyCollection* found = DeepestWithProperties(sub)) return found;
    // Null means that the whole branch has no property, so callers must check before they ask for
    // property 0.
    return ACollection->GetIntrinsicPropertiesCount() > 0 ? ACollection : nullptr;
  }
};

TEST_F(MaterialXVisibilityManagerTest, InternalCollectionsAreHiddenUnderTheirMaterialsOnly) {
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  QvxPtr<TQvxMaterialX> plate = test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic, {});
  QvxPtr<TQvxMaterialX> cable = test::MakeStructuralMaterialX(TQvxCableMaterialX::StaticClassType(), mxsmtElastic, {});

  TMXPropertyCollection* soilInternal = Collection(soil.get(), TMXPropertyCollection_Soil_Internal::StaticClassType());
  ASSERT_NE(soilInternal, nullptr);
  // Publishing everything rules out the other reason for hiding, that nothing in the collection is
  // published; what is left is the rule by name.
  PublishAll(soilInternal, true);
  EXPECT_FALSE(manager.IsObjectVisible(soilInternal)) << "hidden by name, published or not";
  TMXPropertyCollection* intrinsic =
      Collection(soil.get(), TMXPropertyCollection_Soil_Derived_SoilIntrinsic::StaticClassType());
  ASSERT_NE(intrinsic, nullptr);
  EXPECT_FALSE(manager.IsObjectVisible(intrinsic));
  TMXPropertyCollection* plateInternal =
      Collection(plate.get(), TMXPropertyCollection_Structural_Internal::StaticClassType());
  ASSERT_NE(plateInternal, nullptr);
  // As for the soil: with everything published, only the name under its parent can hide the
  // collection.
  PublishAll(plateInternal, true);
  EXPECT_FALSE(manager.IsObjectVisible(plateInternal));

  // The cable has no entry: its internal collection shows once something in it is published.
  TMXPropertyCollection* cableInternal =
      Collection(cable.get(), TMXPropertyCollection_Structural_Internal::StaticClassType());
  ASSERT_NE(cableInternal, nullptr);
  ASSERT_NE(DeepestWithProperties(cableInternal), nullptr);
  // Starts from nothing published, so that the single flag set below is the only thing that can
  // make the collection show.
  PublishAll(cableInternal, false);
  EXPECT_FALSE(manager.IsObjectVisible(cableInternal));
  // One published property in a nested collection is enough to show the outer one.
  DeepestWithProperties(cableInternal)->GetIntrinsicProperty(0)->SetIsPublished(true);
  EXPECT_TRUE(manager.IsObjectVisible(cableInternal));

  // The names come from the classes; under another parent the name hides nothing.
  EXPECT_EQ(TMaterialXVisibilityManager::NameOf(soilInternal),
            TMXPropertyCollection_Soil_Internal::StaticClassType().GetObjectTypeName());
  // A material's name here is that of its kind, not its identification; it has the same form as
  // the parent in the pairs below.
  EXPECT_EQ(TMaterialXVisibilityManager::NameOf(soil.get()), "Soil");
  EXPECT_EQ(TMaterialXVisibilityManager::ParentOf(soilInternal), soil.get());
  // An entry is a pair, and both halves must match: "Internal" is hidden under "Soil", but neither
  // "Internal" under "Plate" nor "Other" under "Soil" is.
  THiddenNameAndParents names;
  names.AddNameAndParent("Internal", "Soil");
  EXPECT_TRUE(names.IsHidden("Internal", "Soil"));
  EXPECT_FALSE(names.IsHidden("Internal", "Plate"));
  EXPECT_FALSE(names.IsHidden("Other", "Soil"));
}

TEST_F(MaterialXVisibilityManagerTest, ACollectionShowsWhenSomethingDeepInItIsPublished) {
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmHardeningSoil);
  TMXPropertyCollection* mechanical =
      Collection(soil.get(), TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType());
  ASSERT_NE(mechanical, nullptr);
  // A new Hardening Soil material already has something published in this collection, so it shows
  // without any set-up.
  EXPECT_TRUE(manager.IsObjectVisible(mechanical));
  // The whole branch has to be cleared: a single property left published anywhere below would keep
  // the collection visible.
  PublishAll(mechanical, false);
  EXPECT_FALSE(manager.IsObjectVisible(mechanical));
  TMXPropertyCollection* deep = DeepestWithProperties(mechanical);
  ASSERT_NE(deep, nullptr);
  // Index 0 is valid because DeepestWithProperties returns only collections with at least one
  // property of their own.
  TQvxIntrinsicProperty* property = deep->GetIntrinsicProperty(0);
  property->SetIsPublished(true);
  EXPECT_TRUE(manager.IsObjectVisible(mechanical));
  // A property of a material is shown whatever its flags.
  property->SetIsPublished(false);
  EXPECT_TRUE(manager.IsObjectVisible(property));
  EXPECT_TRUE(manager.IsObjectVisible(soil.get()));
}

TEST_F(MaterialXVisibilityManagerTest, ObjectsOutsideMaterialsAreAlwaysShownAndEveryModelTreeGetsTheManager) {
  test::EditorFixture f;
  EXPECT_TRUE(manager.IsObjectVisible(f.Object.get()));
  TQvxIntrinsicProperty* label = f.P("Label");
  // The flag is cleared on purpose: being unpublished hides nothing outside materials. A null
  // object counts as shown too.
  label->SetIsPublished(false);
  EXPECT_TRUE(manager.IsObjectVisible(label));
  EXPECT_TRUE(manager.IsObjectVisible(nullptr));

  // The material views give every model tree this manager.
  TModelTreeVisibilityManagerFactory installed = SetModelTreeVisibilityManagerFactory({});
  // The setter hands back the factory it replaces, so installing an empty one is the way to read
  // the current one. If none was installed, the test ends here with nothing to put back.
  ASSERT_TRUE(static_cast<bool>(installed));
  // The manager made by the factory is a temporary that lives until the end of this statement, so
  // only the cast's result is tested and no pointer is kept.
  EXPECT_NE(dynamic_cast<TMaterialXVisibilityManager*>(installed().get()), nullptr);
  // The factory is shared by the whole program, so it must be put back for the tests that follow.
  // The check above is an EXPECT, so this line runs even when it fails.
  SetModelTreeVisibilityManagerFactory(installed);
}

}  // namespace material_x_visibility_manager_test
