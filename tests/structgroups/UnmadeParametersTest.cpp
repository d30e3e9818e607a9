// A material's derived parameters of the simple kinds wait in their places
// until something asks for one as an object. Each soil model and structural
// class and type is built twice, once so and once with every parameter made
// (MATERIALS_MAKE_EVERY_PARAMETER): after the configuration and after each
// write that reconfigures, every place answers its declaration, visibility and
// read-only state as the made twin's property does; made at last, every
// property answers name, caption, value and flags alike, the published walks
// find the same properties, and the material's file is the same before and
// after its parameters are made.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/framework/core/MaterialXTools.h"
#include "tests/support/RulesAfterWritesX.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

const std::string kMakeEveryParameter = TMXPropertyCollection::MakeEveryParameterSetting;

// Every place of the first tree not made yet answers as the twin's property;
// the count of such places is added to AUnmade.
void ExpectPlacesAsTheMadeTwin(TQvxMaterialX* ALazy, TQvxMaterialX* AMade, int& AUnmade) {
  std::vector<TMXPropertyCollection*> lazy, made;
  test::CollectCollectionsX(ALazy, lazy);
  test::CollectCollectionsX(AMade, made);
  ASSERT_EQ(lazy.size(), made.size());
  for (std::size_t c = 0; c < lazy.size(); ++c) {
    ASSERT_EQ(&lazy[c]->ClassType(), &made[c]->ClassType());
    ASSERT_EQ(lazy[c]->PropertySlotCount(), made[c]->PropertySlotCount()) << lazy[c]->Name();
    for (int i = 0; i < lazy[c]->PropertySlotCount(); ++i) {
      EXPECT_FALSE(made[c]->IsUnmadeParameterAt(i));
      if (!lazy[c]->IsUnmadeParameterAt(i)) continue;
      ++AUnmade;
      TQvxIntrinsicProperty* twin = made[c]->MadeObjectAt(i);
      ASSERT_NE(twin, nullptr) << lazy[c]->Name() << " " << i;
      TQvxIntrinsicProperty* none = nullptr;
      bool declaredUnmade = true;
      EXPECT_EQ(lazy[c]->PlaceDeclarationAt(i, none, declaredUnmade), twin->Declaration()) << twin->Name();
      EXPECT_EQ(none, nullptr);
      EXPECT_FALSE(declaredUnmade);
      EXPECT_EQ(lazy[c]->UnmadeParameterDeclarationAt(i), twin->Declaration());
      EXPECT_EQ(lazy[c]->PlaceIsPublished(i), twin->IsPublished()) << twin->Name();
      EXPECT_EQ(lazy[c]->PlaceIsReadOnly(i), twin->ReadOnly_Internal()) << twin->Name();
    }
  }
}

std::vector<std::string> UnmadeNamesOf(const std::vector<TQvxObject*>& AObjects) {
  std::vector<std::string> names;
  for (TQvxObject* object : AObjects) names.push_back(object->GetName());
  return names;
}

// Every property made in both, answering alike.
void ExpectSameMadeAnswers(TQvxMaterialX* ALazy, TQvxMaterialX* AMade) {
  // The walks first: they make only what they publish.
  EXPECT_EQ(UnmadeNamesOf(TMaterialXTools::GetNestedPublishedProperties(ALazy)),
            UnmadeNamesOf(TMaterialXTools::GetNestedPublishedProperties(AMade)));
  std::vector<std::string> lazyWalk, madeWalk;
  TMaterialXTools::EnumerateUserProperties(
      ALazy, [&](TQvxIntrinsicProperty* AProperty) { return lazyWalk.push_back(AProperty->Name()), false; }, nullptr,
      true);
  TMaterialXTools::EnumerateUserProperties(
      AMade, [&](TQvxIntrinsicProperty* AProperty) { return madeWalk.push_back(AProperty->Name()), false; }, nullptr,
      true);
  EXPECT_EQ(lazyWalk, madeWalk);
  std::vector<TMXPropertyCollection*> lazy, made;
  test::CollectCollectionsX(ALazy, lazy);
  test::CollectCollectionsX(AMade, made);
  ASSERT_EQ(lazy.size(), made.size());
  for (std::size_t c = 0; c < lazy.size(); ++c) {
    ASSERT_EQ(lazy[c]->GetIntrinsicPropertiesCount(), made[c]->GetIntrinsicPropertiesCount());
    for (int i = 0; i < lazy[c]->GetIntrinsicPropertiesCount(); ++i) {
      TQvxIntrinsicProperty* a = lazy[c]->GetIntrinsicProperty(i);
      TQvxIntrinsicProperty* b = made[c]->GetIntrinsicProperty(i);
      ASSERT_TRUE(a && b) << i;
      EXPECT_FALSE(lazy[c]->IsUnmadeParameterAt(i));
      EXPECT_EQ(a->Name(), b->Name());
      EXPECT_EQ(&a->ClassType(), &b->ClassType()) << a->Name();
      EXPECT_EQ(a->PropertyCaption(), b->PropertyCaption()) << a->Name();
      EXPECT_EQ(a->IsPublished(), b->IsPublished()) << a->Name();
      EXPECT_EQ(a->ReadOnly(), b->ReadOnly()) << a->Name();
      EXPECT_EQ(a->AccessStrategyClass(), b->AccessStrategyClass()) << a->Name();
      EXPECT_EQ(lazy[c]->GetIntrinsicPropertyByName(a->Name()), a);
    }
  }
  test::ExpectSameRuledStatesX(ALazy, AMade);
}

// Builds the twins, compares them configured, then after each write of a
// writable parameter (the made twin lists them), then made.
void ExpectLikeTheMadeTwin(const std::function<QvxPtr<TQvxMaterialX>(TQvxObjectManager*)>& AMake, int& AUnmade) {
  TUniqueIDRegister lazyIds, madeIds;
  TQvxObjectManager lazyManager(&lazyIds), madeManager(&madeIds);
  QvxPtr<TQvxMaterialX> lazy = AMake(&lazyManager);
  SetHiddenSetting(kMakeEveryParameter, true);
  QvxPtr<TQvxMaterialX> made = AMake(&madeManager);
  const std::vector<std::string> writable = test::WritablePropertyNamesX(made.get());
  ResetHiddenSetting(kMakeEveryParameter);
  ExpectPlacesAsTheMadeTwin(lazy.get(), made.get(), AUnmade);
  if (::testing::Test::HasFatalFailure()) return;
  for (const std::string& name : writable) {
    SCOPED_TRACE("write of " + name);
    bool lazyWritten = false, madeWritten = false;
    std::string lazyRefused, madeRefused;
    const auto write = [&](TQvxMaterialX* AMaterial, bool& AWritten, std::string& ARefused) {
      try {
        if (TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AMaterial, name))
          AWritten = !property->ReadOnly_Internal() && test::WriteAnotherValueX(property);
      } catch (const Exception& e) {
        ARefused = e.what();
      }
    };
    write(lazy.get(), lazyWritten, lazyRefused);
    SetHiddenSetting(kMakeEveryParameter, true);
    write(made.get(), madeWritten, madeRefused);
    ResetHiddenSetting(kMakeEveryParameter);
    EXPECT_EQ(lazyWritten, madeWritten);
    EXPECT_EQ(lazyRefused, madeRefused);
    int unmade = 0;
    ExpectPlacesAsTheMadeTwin(lazy.get(), made.get(), unmade);
    if (::testing::Test::HasFatalFailure()) return;
  }
  ExpectSameMadeAnswers(lazy.get(), made.get());
}

// The file's bytes after its header (which holds the time of the write).
std::string UnmadeFileText(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  const std::size_t body = bytes.find('\x1A');
  return body == std::string::npos ? bytes : bytes.substr(body);
}

TEST(UnmadeParameters, EverySoilModelAnswersAsWithEveryParameterMade) {
  test::ScopedSoilMaterialsX soils;
  int unmade = 0;
  for (TMXSoil_MaterialModel model : test::AllSoilModelsX()) {
    SCOPED_TRACE(EnumName(model));
    ExpectLikeTheMadeTwin([model](TQvxObjectManager* AManager) { return test::ExampleSoilX(model, AManager); }, unmade);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(unmade, static_cast<int>(test::AllSoilModelsX().size()));
}

TEST(UnmadeParameters, EveryStructuralClassAndTypeAnswersAsWithEveryParameterMade) {
  for (TMaterialXClientGeometryType client : {mxcgt2D, mxcgt3D}) {
    test::ScopedStructuralMaterialsX structurals(client);
    int unmade = 0;
    test::ForEachStructuralClassAndTypeX(
        [&](const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType, const std::string& ALabel) {
          SCOPED_TRACE(ALabel);
          ExpectLikeTheMadeTwin(
              [&](TQvxObjectManager* AManager) { return test::MakeStructuralMaterialX(AClass, AType, {}, AManager); },
              unmade);
          return !::testing::Test::HasFatalFailure();
        });
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GT(unmade, 0);
  }
}

TEST(UnmadeParameters, AFileWrittenBeforeTheParametersAreMadeIsTheFileWrittenAfter) {
  test::ScopedStructuralMaterialsX structurals;
  const test::ScopedTempFolder folder;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&manager, true);
  for (TMXSoil_MaterialModel model : {mxsmmLinearElastic, mxsmmMohrCoulomb, mxsmmHardeningSoilSmall, mxsmmSoftSoil})
    list->Add(test::ExampleSoilX(model, &manager).release());
  list->Add(
      test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplastic, {}, &manager).release());
  int unmade = 0;
  for (int m = 0; m < list->Count(); ++m) {
    std::vector<TMXPropertyCollection*> collections;
    test::CollectCollectionsX(list->GetMaterialX(m), collections);
    for (TMXPropertyCollection* collection : collections)
      for (int i = 0; i < collection->PropertySlotCount(); ++i) unmade += collection->IsUnmadeParameterAt(i) ? 1 : 0;
  }
  EXPECT_GT(unmade, 10);
  const std::string before = folder.Path("before.mx"), after = folder.Path("after.mx");
  SaveMaterialXListToFile(*list, before);
  for (int m = 0; m < list->Count(); ++m) {
    std::vector<TMXPropertyCollection*> collections;
    test::CollectCollectionsX(list->GetMaterialX(m), collections);
    for (TMXPropertyCollection* collection : collections) collection->GetIntrinsicPropertyList();
  }
  SaveMaterialXListToFile(*list, after);
  const std::string written = UnmadeFileText(before);
  EXPECT_GT(written.size(), 1000u);
  // Compared whole (the bytes are binary).
  EXPECT_TRUE(written == UnmadeFileText(after));
}

}  // namespace
}  // namespace qvx
