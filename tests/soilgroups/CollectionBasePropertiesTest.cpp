// The properties every object declares ("Name", "Comments", ...) in the
// collections of a soil: made only when asked for, yet found by name, by
// position and in the whole list exactly where they always stood, with the
// state the builder gave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXFactoryFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using test::ScopedSoilMaterialsX;

std::vector<TMXPropertyCollection*> CollectionsOf(TQvxMaterialX* AMaterial) {
  std::vector<TMXPropertyCollection*> result;
  TMaterialXTools::EnumeratePropertyCollections(AMaterial, [&](TMXPropertyCollection* ACollection) {
    result.push_back(ACollection);
    return false;
  });
  return result;
}

// The names of the list's properties, in order ("?" for a place not made).
std::vector<std::string> SlotNames(TMXPropertyCollection* ACollection) {
  std::vector<std::string> names;
  for (int i = 0; i < ACollection->PropertySlotCount(); ++i) {
    TQvxIntrinsicProperty* property = ACollection->PropertyIfMade(i);
    names.push_back(property ? property->Name() : "?");
  }
  return names;
}

struct CollectionBasePropertiesTest : ::testing::Test {
  ScopedSoilMaterialsX Soils;
};

TEST_F(CollectionBasePropertiesTest, BasePropertiesWaitAndTakeTheirPlacesWhenTheListIsWanted) {
  QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(mxsmmMohrCoulomb, {{"ERef", TValue::FromDouble(26000.0)}});
  const std::set<std::string>& baseNames = TMaterialXFactoryFunctions::BaseFeaturePropertyNames();
  int waiting = 0;
  for (TMXPropertyCollection* collection : CollectionsOf(soil.get()))
    for (int i = 0; i < collection->PropertySlotCount(); ++i)
      if (collection->UnmadeDeclarationAt(i)) {
        ++waiting;
        EXPECT_TRUE(baseNames.count(collection->UnmadeDeclarationAt(i)->OriginalName())) << collection->Name();
      }
  // Most collections have asked for none of them.
  EXPECT_GT(waiting, 100);

  // A collection with parameters: its list, once wanted, holds the made and the
  // waiting properties in the places the slots showed.
  TMXPropertyCollection* stiffness = nullptr;
  for (TMXPropertyCollection* collection : CollectionsOf(soil.get()))
    if (collection->GetIntrinsicPropertyByName("ERef") && collection->PropertySlotCount() > 8) stiffness = collection;
  ASSERT_NE(stiffness, nullptr);
  const std::vector<std::string> before = SlotNames(stiffness);
  ASSERT_NE(std::find(before.begin(), before.end(), "?"), before.end());
  const int count = stiffness->PropertySlotCount();
  ASSERT_EQ(stiffness->GetIntrinsicPropertiesCount(), count);
  for (int i = 0; i < count; ++i) {
    TQvxIntrinsicProperty* property = stiffness->GetIntrinsicProperty(i);
    ASSERT_NE(property, nullptr) << i;
    if (before[static_cast<std::size_t>(i)] != "?") {
      EXPECT_EQ(property->Name(), before[static_cast<std::size_t>(i)]);
    } else {
      EXPECT_TRUE(baseNames.count(property->Name())) << property->Name();
    }
  }
  EXPECT_EQ(stiffness->UnmadeDeclarationAt(0), nullptr);
  // The builder made the name read-only before it existed.
  EXPECT_TRUE(stiffness->GetIntrinsicPropertyByName("Name")->ReadOnly());
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(soil.get(), "ERef"), 26000.0);
}

TEST_F(CollectionBasePropertiesTest, ABasePropertyAskedForByNameIsMadeAloneAndKeepsItsValue) {
  QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(mxsmmLinearElastic);
  TMXPropertyCollection* collection = nullptr;
  for (TMXPropertyCollection* candidate : CollectionsOf(soil.get()))
    if (candidate->GetIntrinsicPropertyByName("ERef")) collection = candidate;
  ASSERT_NE(collection, nullptr);
  auto* comments = dynamic_cast<TIPLargeText*>(collection->GetIntrinsicPropertyByName("comments"));
  ASSERT_NE(comments, nullptr);
  comments->SetValue("typed");
  // Asked again, by position or through the whole list: the same property.
  EXPECT_EQ(collection->GetIntrinsicPropertyByName("Comments"), comments);
  EXPECT_EQ(collection->GetIntrinsicPropertyList()->GetByName("Comments"), comments);
  EXPECT_EQ(comments->GetValue(), "typed");
  // A name nobody declares is not found, and a parameter removed is gone.
  EXPECT_EQ(collection->GetIntrinsicPropertyByName("NoSuchProperty"), nullptr);
  EXPECT_GE(collection->RemoveIntrinsicPropertyByName("ERef"), 0);
  EXPECT_EQ(collection->GetIntrinsicPropertyByName("ERef"), nullptr);
  EXPECT_EQ(collection->RemoveIntrinsicPropertyByName("ERef"), -1);
}

TEST_F(CollectionBasePropertiesTest, AParameterRemovedBeforeTheListIsWantedLeavesTheOthersInOrder) {
  QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(mxsmmLinearElastic);
  TMXPropertyCollection* collection = nullptr;
  for (TMXPropertyCollection* candidate : CollectionsOf(soil.get()))
    if (candidate->GetIntrinsicPropertyByName("ERef") &&
        candidate->UnmadeDeclarationAt(candidate->PropertySlotCount() - 1))
      collection = candidate;
  if (!collection) GTEST_SKIP() << "every collection with ERef has its list already";
  const std::vector<std::string> before = SlotNames(collection);
  const int removed = collection->RemoveIntrinsicPropertyByName("ERef");
  ASSERT_GE(removed, 0);
  std::vector<std::string> expected = before;
  expected.erase(expected.begin() + removed);
  EXPECT_EQ(SlotNames(collection), expected);
  std::vector<std::string> listed;
  for (int i = 0; i < collection->GetIntrinsicPropertiesCount(); ++i)
    listed.push_back(collection->GetIntrinsicProperty(i)->Name());
  ASSERT_EQ(listed.size(), expected.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (expected[i] != "?") {
      EXPECT_EQ(listed[i], expected[i]) << i;
    }
  }
}

// A parameter put in among the waiting properties takes that place; the
// waiting ones around it keep theirs and are made there when the list is wanted.
TEST_F(CollectionBasePropertiesTest, AParameterPutAmongTheWaitingOnesTakesThatPlace) {
  QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(mxsmmMohrCoulomb);
  TMXPropertyCollection* collection = nullptr;
  std::size_t at = 0;
  for (TMXPropertyCollection* candidate : CollectionsOf(soil.get())) {
    if (!candidate->GetIntrinsicPropertyByName("ERef")) continue;
    const std::vector<std::string> names = SlotNames(candidate);
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
      if (names[i] == "?" && names[i + 1] == "?") {
        collection = candidate;
        at = i + 1;
        break;
      }
    if (collection) break;
  }
  ASSERT_NE(collection, nullptr);
  std::vector<std::string> expected = SlotNames(collection);
  std::vector<std::string> declared(expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (const TQvxIntrinsicPropertyDeclaration* waiting = collection->UnmadeDeclarationAt(static_cast<int>(i)))
      declared[i] = waiting->OriginalName();
  TQvxIntrinsicProperty* stiffness = collection->GetIntrinsicPropertyByName("ERef");
  QvxPtr<TQvxIntrinsicProperty> added = stiffness->Declaration()->CreateInstanceOfProperty(collection);
  TQvxIntrinsicProperty* second = added.get();
  collection->InsertIntrinsicProperty(static_cast<int>(at), std::move(added));
  expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), "ERef");
  declared.insert(declared.begin() + static_cast<std::ptrdiff_t>(at), "");
  EXPECT_EQ(SlotNames(collection), expected);
  EXPECT_EQ(collection->PropertyIfMade(static_cast<int>(at)), second);
  for (std::size_t i = 0; i < declared.size(); ++i) {
    const TQvxIntrinsicPropertyDeclaration* waiting = collection->UnmadeDeclarationAt(static_cast<int>(i));
    EXPECT_EQ(waiting ? waiting->OriginalName() : "", declared[i]) << i;
  }
  // The first of the name is found by name; the whole list holds both in their places.
  EXPECT_EQ(collection->GetIntrinsicPropertyByName("ERef"), stiffness);
  ASSERT_EQ(collection->GetIntrinsicPropertiesCount(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(collection->GetIntrinsicProperty(static_cast<int>(i))->Name(),
              expected[i] == "?" ? declared[i] : expected[i])
        << i;
  EXPECT_EQ(collection->GetIntrinsicProperty(static_cast<int>(at)), second);
}

// The tables of two soils share their column list and keep their own rows:
// a value typed into one leaves the other as it was.
TEST_F(CollectionBasePropertiesTest, TablesShareTheirColumnsAndKeepTheirOwnValues) {
  QvxPtr<TQvxMaterialX> first = MakeSoilMaterialX(mxsmmMohrCoulomb);
  QvxPtr<TQvxMaterialX> second = MakeSoilMaterialX(mxsmmMohrCoulomb);
  for (const char* name : {"TablePsiPermSat", "UnfrozenWaterSaturationTable"}) {
    SCOPED_TRACE(name);
    auto* mine = dynamic_cast<TIPAdvancedTable*>(TMaterialXTools::GetInternalPropertyFrom(first.get(), name));
    auto* theirs = dynamic_cast<TIPAdvancedTable*>(TMaterialXTools::GetInternalPropertyFrom(second.get(), name));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mine->GetColumnDeclarations(), theirs->GetColumnDeclarations());
    if (mine->RowCount() == 0) {
      ASSERT_TRUE(mine->AddRow().HasValue());
    }
    if (theirs->RowCount() == 0) {
      ASSERT_TRUE(theirs->AddRow().HasValue());
    }
    auto* typed = dynamic_cast<TIPDouble*>(mine->GetCellByIndex(0, 0));
    auto* other = dynamic_cast<TIPDouble*>(theirs->GetCellByIndex(0, 0));
    ASSERT_NE(typed, nullptr);
    ASSERT_NE(other, nullptr);
    const double before = other->GetValue();
    typed->SetValue(before + 7.0);
    EXPECT_DOUBLE_EQ(typed->GetValue(), before + 7.0);
    EXPECT_DOUBLE_EQ(other->GetValue(), before);
  }
}

}  // namespace
}  // namespace qvx
