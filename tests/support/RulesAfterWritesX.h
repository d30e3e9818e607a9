// The rules re-run after a write to a built material: only those that read the
// written property run (see TMaterialXIPConfigurator), and the material must
// end exactly as it would with every rule run.
//
//   ExpectWritesConfigureAsTheWholeRulesDo([&](TQvxObjectManager* m) { return ExampleSoilX(model, m); });
//
// makes two materials alike, one in a manager of its own each, and writes each
// writable property of the first (published, editable, a value of a kind the
// command language writes: a number, a flag, an enumeration, a text) into both,
// one write at a time, in the order of the tree: the first with the narrowed
// rules, the second with the toggle that runs them all. After every write the
// trees must agree in their collections, values, visibility, read-only flags
// and the choices each enumeration offers; a write refused must be refused
// alike. The properties that switch the tree (a soil's model, a structure's
// type) are left to the builder's tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/UniqueID.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/SameMaterialTreesX.h"

namespace qvx::test {

// Flags and enumeration choices of every made property, place by place (the
// values, the collections and visibility: ExpectSameTreesX).
inline void ExpectSameRuledStatesX(TQvxMaterialX* AOne, TQvxMaterialX* AOther) {
  ExpectSameTreesX(AOne, AOther);
  std::vector<TMXPropertyCollection*> one, other;
  CollectCollectionsX(AOne, one);
  CollectCollectionsX(AOther, other);
  if (one.size() != other.size()) return;
  for (std::size_t c = 0; c < one.size(); ++c) {
    if (&one[c]->ClassType() != &other[c]->ClassType()) return;
    for (int i = 0; i < one[c]->PropertySlotCount() && i < other[c]->PropertySlotCount(); ++i) {
      TQvxIntrinsicProperty* a = one[c]->PropertyIfMade(i);
      TQvxIntrinsicProperty* b = other[c]->PropertyIfMade(i);
      if (!a || !b) continue;
      EXPECT_EQ(a->ReadOnly_Internal(), b->ReadOnly_Internal()) << a->Name();
      auto* enumA = CachedDynamicCast<TIPEnumeration>(a);
      auto* enumB = CachedDynamicCast<TIPEnumeration>(b);
      ASSERT_EQ(enumA == nullptr, enumB == nullptr) << a->Name();
      if (!enumA) continue;
      ASSERT_EQ(enumA->EnumerationCount(), enumB->EnumerationCount()) << a->Name();
      for (std::int32_t v = 0; v < enumA->EnumerationCount(); ++v)
        EXPECT_EQ(enumA->IsDisabledIntValue(v), enumB->IsDisabledIntValue(v)) << a->Name() << " choice " << v;
    }
  }
}

// A write that differs from the property's value: a number moved, a flag
// turned, the next choice offered, a text lengthened. False for other kinds.
inline bool WriteAnotherValueX(TQvxIntrinsicProperty* AProperty) {
  if (auto* enumeration = CachedDynamicCast<TIPEnumeration>(AProperty)) {
    const std::int32_t count = enumeration->EnumerationCount();
    const std::int32_t current = enumeration->GetIntValue();
    for (std::int32_t step = 1; step < count; ++step) {
      const std::int32_t next = (current + step) % count;
      if (enumeration->IsDisabledIntValue(next)) continue;
      enumeration->SetIntValue(next);
      return true;
    }
    return false;
  }
  if (auto* number = CachedDynamicCast<TIPDouble>(AProperty)) {
    number->SetValue(number->GetValue() * 1.25 + 0.5);
    return true;
  }
  if (auto* integer = CachedDynamicCast<TIPInteger>(AProperty)) {
    integer->SetValue(integer->GetValue() + 1);
    return true;
  }
  if (auto* flag = CachedDynamicCast<TIPBoolean>(AProperty)) {
    flag->SetValue(!flag->GetValue());
    return true;
  }
  if (auto* text = CachedDynamicCast<TIPText>(AProperty)) {
    text->SetValue(text->GetValue() + "x");
    return true;
  }
  return false;
}

// The derived properties a user may write now, by name, in the order of the tree.
inline std::vector<std::string> WritablePropertyNamesX(TQvxMaterialX* AMaterial) {
  std::set<std::string> structural;
  TMaterialXRegistries::PopulateWithStructuralChangingProperties(structural, AMaterial);
  std::vector<TMXPropertyCollection*> collections;
  CollectCollectionsX(AMaterial, collections);
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (TMXPropertyCollection* collection : collections)
    for (int i = 0; i < collection->PropertySlotCount(); ++i) {
      TQvxIntrinsicProperty* property = collection->PropertyIfMade(i);
      if (!property || !property->IsDerived() || !property->IsPublished() || property->ReadOnly_Internal()) continue;
      const std::string name = property->Name();
      if (structural.count(name) || !seen.insert(name).second) continue;
      names.push_back(name);
    }
  return names;
}

// Returns the number of writes compared.
inline int ExpectWritesConfigureAsTheWholeRulesDo(
    const std::function<QvxPtr<TQvxMaterialX>(TQvxObjectManager*)>& AMake) {
  TUniqueIDRegister narrowedIds, wholeIds;
  TQvxObjectManager narrowedManager(&narrowedIds), wholeManager(&wholeIds);
  QvxPtr<TQvxMaterialX> narrowed = AMake(&narrowedManager);
  QvxPtr<TQvxMaterialX> whole = AMake(&wholeManager);
  ExpectSameRuledStatesX(narrowed.get(), whole.get());
  const std::string toggle = TMaterialXIPConfigurator::WholeReconfigurationSetting;
  // The write of the name into the material, the toggle as asked; the error's text when it is refused.
  auto write = [&](TQvxMaterialX* AMaterial, const std::string& AName, bool AWhole, bool& AWritten) {
    SetHiddenSetting(toggle, AWhole);
    std::string refused;
    AWritten = false;
    try {
      if (TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AMaterial, AName))
        AWritten = !property->ReadOnly_Internal() && WriteAnotherValueX(property);
    } catch (const Exception& e) {
      refused = e.what();
    }
    ResetHiddenSetting(toggle);
    return refused;
  };
  int compared = 0;
  for (const std::string& name : WritablePropertyNamesX(narrowed.get())) {
    SCOPED_TRACE("write of " + name);
    bool narrowedWritten = false, wholeWritten = false;
    const std::string narrowedRefused = write(narrowed.get(), name, false, narrowedWritten);
    const std::string wholeRefused = write(whole.get(), name, true, wholeWritten);
    EXPECT_EQ(narrowedWritten, wholeWritten);
    EXPECT_EQ(narrowedRefused, wholeRefused);
    ExpectSameRuledStatesX(narrowed.get(), whole.get());
    if (::testing::Test::HasFatalFailure()) return compared;
    compared += narrowedWritten ? 1 : 0;
  }
  return compared;
}

}  // namespace qvx::test
