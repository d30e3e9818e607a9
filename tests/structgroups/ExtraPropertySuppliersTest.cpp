// A framework material's user parameters reached as its own properties, as the
// command language and remote scripting ask for them.
#include "materials/framework/classes/MaterialXExtraPropertySuppliers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxIntrinsicProperty.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace extra_property_suppliers_test {

// Collects what the supplier of an object enumerates, in its order. The callback returns false to
// go on to the next property. The result is empty both when there is no supplier and when the
// supplier offers nothing, so a test that must tell these apart asks for the supplier itself.
// Without AExisting nothing is left out.
std::vector<TQvxIntrinsicProperty*> Extra(TObject* AObject,
                                          const std::vector<TQvxIntrinsicProperty*>* AExisting = nullptr) {
  std::vector<TQvxIntrinsicProperty*> properties;
  const TBaseExtraPropertySupplier* supplier = TExtraPropertySuppliers::GetSupplierFor(AObject);
  if (supplier)
    supplier->EnumerateExtraProperties(
        AObject,
        [&](TQvxIntrinsicProperty* AProperty) {
          properties.push_back(AProperty);
          return false;
        },
        AExisting);
  return properties;
}

// The supplier is picked by the kind of material, and both kinds then have to keep the same rules
// on names, lookup and exclusion.
TEST(MaterialXExtraPropertySuppliers, SoilsAndStructuresOfferTheirUserParameters) {
  test::ScopedStructuralMaterialsX structures;
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  QvxPtr<TQvxMaterialX> plate = test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
  ASSERT_NE(dynamic_cast<const TEPSQvxSoilMaterialX*>(TExtraPropertySuppliers::GetSupplierFor(soil.get())), nullptr);
  ASSERT_NE(dynamic_cast<const TEPSQvxStructuralMaterialX*>(TExtraPropertySuppliers::GetSupplierFor(plate.get())),
            nullptr);
  for (TQvxMaterialX* material : {soil.get(), plate.get()}) {
    const std::vector<TQvxIntrinsicProperty*> extra = Extra(material);
    // Without this stop an empty list would pass the loop below unchecked, and extra.front() would
    // be undefined.
    ASSERT_FALSE(extra.empty()) << material->ClassName();
    const TBaseExtraPropertySupplier* supplier = TExtraPropertySuppliers::GetSupplierFor(material);
    // Each is found again by its name, published, and no name comes twice.
    std::vector<std::string> names;
    for (TQvxIntrinsicProperty* property : extra) {
      EXPECT_TRUE(property->IsPublished()) << property->GetName();
      // Compares pointers: the lookup by name must give the very property that was enumerated, not
      // an equal one.
      EXPECT_EQ(supplier->GetExtraProperty(material, property->GetName()), property) << property->GetName();
      names.push_back(property->GetName());
    }
    // adjacent_find sees only equal neighbours, so the names are sorted first to bring duplicates
    // together.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(supplier->GetExtraProperty(material, "NoSuchParameter"), nullptr);
    // What the caller lists already is left out.
    const std::vector<TQvxIntrinsicProperty*> existing{extra.front()};
    const std::vector<TQvxIntrinsicProperty*> rest = Extra(material, &existing);
    // Exactly one property is excluded, so exactly one is missing; the next check shows that it is
    // the right one.
    EXPECT_EQ(rest.size(), extra.size() - 1);
    EXPECT_EQ(std::find(rest.begin(), rest.end(), extra.front()), rest.end());
  }
  // The soil's friction angle, from a nested "User" collection.
  EXPECT_EQ(TExtraPropertySuppliers::GetSupplierFor(soil.get())->GetExtraProperty(soil.get(), "phi"),
            TMaterialXTools::GetUserPropertyFrom(soil.get(), "phi"));
  // Keeps the comparison above from passing with null on both sides.
  EXPECT_NE(TMaterialXTools::GetUserPropertyFrom(soil.get(), "phi"), nullptr);
}

// The suppliers also work on a collection. For this soil its user collection yields as many
// properties as the whole material, and the same "phi".
TEST(MaterialXExtraPropertySuppliers, ACollectionOffersWhatLiesBelowItAndLegacyMaterialsHaveNoSupplier) {
  test::ScopedStructuralMaterialsX structures;
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  TMXPropertyCollection* user =
      TMaterialXTools::GetPropertyCollectionByType(soil.get(), &TMXPropertyCollection_Soil_User::StaticClassType());
  ASSERT_NE(user, nullptr);
  ASSERT_NE(dynamic_cast<const TEPSMaterialXPropertyCollection*>(TExtraPropertySuppliers::GetSupplierFor(user)),
            nullptr);
  EXPECT_EQ(Extra(user).size(), Extra(soil.get()).size());
  EXPECT_EQ(TExtraPropertySuppliers::GetSupplierFor(user)->GetExtraProperty(user, "phi"),
            TMaterialXTools::GetUserPropertyFrom(soil.get(), "phi"));
  // With the legacy materials no supplier of these is registered.
  test::ScopedToggles toggles;
  SetHiddenSetting("USE_LEGACY_MATERIALS", true);
  // The setting takes effect when the suppliers are registered, so changing it is not enough:
  // those already registered have to be removed before registering again.
  UnregisterMaterialXExtraPropertySuppliers();
  RegisterMaterialXExtraPropertySuppliers();
  EXPECT_EQ(dynamic_cast<const TEPSQvxMaterialX*>(TExtraPropertySuppliers::GetSupplierFor(soil.get())), nullptr);
  EXPECT_TRUE(Extra(soil.get()).empty());
  SetHiddenSetting("USE_LEGACY_MATERIALS", false);
  // Puts the suppliers back for the tests that run later in the same process. No removal comes
  // first, since the registration under the legacy setting added none of them.
  RegisterMaterialXExtraPropertySuppliers();
  EXPECT_NE(dynamic_cast<const TEPSQvxMaterialX*>(TExtraPropertySuppliers::GetSupplierFor(soil.get())), nullptr);
}

}  // namespace extra_property_suppliers_test
}  // namespace qvx
