// Two materials' trees compared collection by collection and place by place:
//
//   ExpectSameTreesX(madeOneWay.get(), madeAnother.get());
//
// The trees must hold the same collections in the same order, each with the
// same properties in the same places (the properties every object declares
// may be made in one and not yet in the other), equal values, the same
// visibility, and the materials the same root group, name and identification.
// A derived value that cannot be read (the project is not asked) must fail
// alike in both.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXFactoryFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Exceptions.h"

namespace qvx::test {

inline void CollectCollectionsX(TQvxObservableObject* AObject, std::vector<TMXPropertyCollection*>& AInto) {
  TQvxUserFeatureList* features = AObject->UserFeatureListIfAny();
  if (!features) return;
  for (int i = 0; i < features->Count(); ++i) {
    auto* collection = materialx_tools_detail::As<TMXPropertyCollection>(features->TQvxObjectList::GetItem(i));
    if (!collection || collection->IsFreed()) continue;
    AInto.push_back(collection);
    CollectCollectionsX(collection, AInto);
  }
}

// Whether the two properties hold the same value; a derived value that cannot
// be read (the project is not asked) must fail alike in both.
inline bool SameValuesX(TQvxIntrinsicProperty* AOne, TQvxIntrinsicProperty* AOther) {
  std::string one, other;
  try {
    return AOne->HasSameValueAs(AOther);
  } catch (const Exception& e) {
    one = e.what();
  }
  try {
    AOther->HasSameValueAs(AOne);
  } catch (const Exception& e) {
    other = e.what();
  }
  return one == other;
}

inline void ExpectSameTreesX(TQvxMaterialX* AOne, TQvxMaterialX* AOther) {
  ASSERT_EQ(AOne->RootAPGClass(), AOther->RootAPGClass());
  std::vector<TMXPropertyCollection*> one, other;
  CollectCollectionsX(AOne, one);
  CollectCollectionsX(AOther, other);
  ASSERT_EQ(one.size(), other.size());
  const std::set<std::string>& baseNames = TMaterialXFactoryFunctions::BaseFeaturePropertyNames();
  for (std::size_t c = 0; c < one.size(); ++c) {
    SCOPED_TRACE(one[c]->ClassType().ClassName());
    ASSERT_EQ(&one[c]->ClassType(), &other[c]->ClassType());
    ASSERT_EQ(one[c]->PropertySlotCount(), other[c]->PropertySlotCount());
    for (int i = 0; i < one[c]->PropertySlotCount(); ++i) {
      TQvxIntrinsicProperty* a = one[c]->PropertyIfMade(i);
      TQvxIntrinsicProperty* b = other[c]->PropertyIfMade(i);
      // The properties every object declares are made when first asked for.
      if (!a || !b) {
        TQvxIntrinsicProperty* made = a ? a : b;
        EXPECT_TRUE(!made || baseNames.count(made->Name())) << "place " << i << " " << made->Name();
        continue;
      }
      ASSERT_EQ(a->Name(), b->Name());
      if (baseNames.count(a->Name())) continue;
      EXPECT_EQ(a->IsDerived(), b->IsDerived()) << a->Name();
      EXPECT_EQ(a->IsPublished(), b->IsPublished()) << a->Name();
      EXPECT_TRUE(SameValuesX(a, b)) << a->Name();
    }
  }
  EXPECT_EQ(AOne->Name(), AOther->Name());
  EXPECT_EQ(TMaterialXTools::GetUserTextValueFrom(AOne, "Identification"),
            TMaterialXTools::GetUserTextValueFrom(AOther, "Identification"));
  EXPECT_EQ(AOne->UsersPropertiesObserverSubjectCount(), AOther->UsersPropertiesObserverSubjectCount());
  EXPECT_FALSE(AOne->IsUnderConstruction());
}

}  // namespace qvx::test
