// The client-geometry group every material has, the void-ratio alias of the
// models that show the initial void ratio among their alternatives, and the
// placeholder group of soils without a model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXInternalBuilder.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_Alias_Einit.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "objects/IPAliases.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using test::ScopedSoilMaterialsX;
using T = TMaterialXTools;

// A property whose owner is not a property collection gives an empty string, so a misplaced
// property fails the comparison with its category name instead of dereferencing a null pointer.
std::string CategoryOf(TQvxIntrinsicProperty* AProperty) {
  auto* collection = dynamic_cast<TMXPropertyCollection*>(AProperty->Owner());
  return collection ? collection->CollectionClassType().GetPropertyCollectionName() : "";
}

TEST(ClientGeometryGroup, EverySoilReadsTheClientsGeometryOnEachRead) {
  ScopedSoilMaterialsX soils(mxcgt2D);
  for (const auto& [model, root] : SoilRootGroupBindings()) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(model);
    TQvxIntrinsicProperty* geometry = T::GetUserPropertyFrom(soil.get(), "ClientGeometry");
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(CategoryOf(geometry), "Global");
    EXPECT_FALSE(geometry->IsPublished());
    EXPECT_TRUE(geometry->ReadOnly());
    // The client geometry type passed to the fixture (mxcgt2D) and the property's value (mxccg2D)
    // belong to different enumerations, so this read also covers the translation between them.
    EXPECT_EQ(T::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(soil.get(), "ClientGeometry"), mxccg2D);
  }
  // One material is read under three clients in turn and is not rebuilt in between. A value taken
  // over when the material was made would stay 2D and fail the 3D check below.
  QvxPtr<TQvxMaterialX> sand = MakeSoilMaterialX(mxsmmMohrCoulomb);
  {
    test::ScopedMaterialXClient client3D(mxcgt3D);
    EXPECT_EQ(T::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(sand.get(), "ClientGeometry"), mxccg3D);
  }
  {
    test::ScopedMaterialXClient none(mxcgtNone);
    // The exception is caught by hand because its text is checked too. ADD_FAILURE reports a read
    // that returns normally.
    try {
      T::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(sand.get(), "ClientGeometry");
      ADD_FAILURE() << "a geometry without client";
    } catch (const EMaterialXClientException& e) {
      EXPECT_STREQ(e.what(), "TMaterialXClient_Abstract is not instantiated yet");
    }
  }
  // Both inner scopes have ended, so the 2D client given to the fixture must be in force again for
  // the same material.
  EXPECT_EQ(T::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(sand.get(), "ClientGeometry"), mxccg2D);
}

TEST(VoidRatioAliasGroup, TheAlternativeViewReadsAndWritesTheInitialVoidRatio) {
  ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  // Locals are destroyed in reverse order: the manager outlives the soil made under it, and the
  // register outlives the manager.
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialX> clay = MakeSoilMaterialX(mxsmmHardeningSoil, {}, &manager);
  TQvxIntrinsicProperty* alternative = T::GetUserPropertyFrom(clay.get(), "einitAlternatives");
  ASSERT_NE(alternative, nullptr);
  EXPECT_EQ(CategoryOf(alternative), "Alternatives");
  EXPECT_EQ(T::GetUserPropertyValueFrom(clay.get(), "einitAlternatives"), 0.5);
  // The two names are written in turn. 0.7 typed in the alternative view must arrive in eInit, and
  // 0.9 typed in eInit must show in the view, so neither side can hold a value of its own.
  T::SetUserPropertyValueFrom(clay.get(), "einitAlternatives", 0.7);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(clay.get(), "eInit"), 0.7);
  T::SetUserPropertyValueFrom(clay.get(), "eInit", 0.9);
  EXPECT_EQ(T::GetUserPropertyValueFrom(clay.get(), "einitAlternatives"), 0.9);
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(&TQvxSoilMaterialX::StaticClassType(), "einitAlternatives"), "eInit");
  // Only the models that name the group show it.
  EXPECT_EQ(T::GetUserPropertyFrom(MakeSoilMaterialX(mxsmmMohrCoulomb).get(), "einitAlternatives"), nullptr);
}

TEST(NoModelPlaceholderGroup, ASoilWithoutModelReadsAFixedK0) {
  ScopedSoilMaterialsX soils;
  // The initial-stress group places "K0Primary".
  QvxPtr<TQvxMaterialX> none = MakeSoilMaterialX(mxsmmNone);
  TQvxIntrinsicProperty* k0 = T::GetUserPropertyFrom(none.get(), "K0Primary");
  ASSERT_NE(k0, nullptr);
  EXPECT_EQ(k0->Caption(), "K_0,x#");
  EXPECT_TRUE(k0->ReadOnly());
  EXPECT_EQ(T::GetUserPropertyValueFrom(none.get(), "K0Primary"), 1234.0);
  // Writing the read-only property must not raise, and the fixed 1234 must still be read
  // afterwards.
  T::SetUserPropertyValueFrom(none.get(), "K0Primary", 0.5);
  EXPECT_EQ(T::GetUserPropertyValueFrom(none.get(), "K0Primary"), 1234.0);
}

}  // namespace
}  // namespace qvx
