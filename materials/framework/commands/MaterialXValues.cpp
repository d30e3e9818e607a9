/*
 * Keeps material parameter values as name and argument pairs, and compares such sets by name and
 * value. Pairs enter the list through one private method, which fills a typed pair, two flat
 * arguments and a name index together, so a single position serves all three. The ordered export
 * walks a material's properties to choose positions, then copies the arguments at those positions.
 * Snapshot comparison builds a new list from the arguments already stored. The dictionary at the
 * end is filled once from an object tree and is afterwards only copied or compared.
 */
#include "materials/framework/commands/MaterialXValues.h"

#include <algorithm>

#include "core/VarRecUtils.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/IPAliases.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace material_x_values {

// Shared by snapshot comparison and dictionary comparison, so both agree on what counts as a
// changed value.
constexpr double kValuesTolerance = 1e-10;

[[noreturn]] void raiseDuplicate() { throw EListError("Duplicates not allowed"); }

}  // namespace material_x_values

using namespace material_x_values;

// Both integer widths give the same kind of value, and the five text kinds all give a string, so
// later comparisons don't depend on how the argument was passed.
TValue TValueFromVarRec(const TVarRec& AVarRec) {
  switch (AVarRec.VType()) {
    case TVarRecKind::vkInteger: return TValue::FromInteger(AVarRec.VInteger());
    case TVarRecKind::vkInt64: return TValue::FromInteger(AVarRec.VInt64());
    case TVarRecKind::vkBoolean: return TValue::FromBoolean(AVarRec.VBoolean());
    case TVarRecKind::vkExtended: return TValue::FromDouble(AVarRec.VExtended());
    case TVarRecKind::vkUnicodeString:
    case TVarRecKind::vkAnsiString:
    case TVarRecKind::vkShortString:
    case TVarRecKind::vkChar:
    case TVarRecKind::vkWideChar: return TValue::FromString(VarRecAsString(AVarRec, false));
    default: return TValue();
  }
}

// ---------------------------------------------------------------------------
// TMaterialParameterValueList

void TMaterialParameterValueList::addPair(const std::string& AName, const TVarRec& AValue) {
  // Checked before anything is appended, so a refused name leaves the pairs, the arguments and the
  // index as they were.
  if (FParameterIndexCache.count(AName)) raiseDuplicate();
  AppendStringToConstArray(AName, FParameterArrayCache);
  AppendVarRec(CopyVarRec(AValue), FParameterArrayCache);
  FPairs.push_back({AName, TValueFromVarRec(AValue)});
  // Pair i has its name at argument 2i and its value at 2i + 1: the third pair is indexed as 2 and
  // occupies arguments 4 and 5. Other methods rely on this, so pairs must never be added, removed
  // or reordered in one container alone.
  FParameterIndexCache.emplace(AName, static_cast<int>(FPairs.size()) - 1);
}

void TMaterialParameterValueList::AddParameter(TQvxIntrinsicProperty* AIntrinsicProperty) {
  // Collected in a local array first, so an exception from the property tools leaves the list
  // untouched.
  TConstArray appended;
  TIntrinsicPropertyTools::AppendIPValueToVarRecArray(AIntrinsicProperty, appended);
  // A table without rows gives nothing (or its name alone).
  if (appended.size() != 2) return;
  addPair(VarRecAsString(appended[0], false), appended[1]);
}

void TMaterialParameterValueList::AddParameter(const std::string& AName, const TVarRec& AValue) {
  addPair(AName, AValue);
}

TOptional<TMaterialParameterValuePair> TMaterialParameterValueList::GetItemByName(const std::string& AName) const {
  const auto found = FParameterIndexCache.find(AName);
  if (found == FParameterIndexCache.end()) return {};
  // The result is a copy of the pair, so it stays valid when later additions make the vector
  // reallocate.
  return FPairs[static_cast<std::size_t>(found->second)];
}

void TMaterialParameterValueList::ConvertToParameterArray(TConstArray& AParameterArray) const {
  AParameterArray = CopyConstArray(FParameterArrayCache);
}

void TMaterialParameterValueList::ConvertToOrderedParameterArray(TQvxMaterialX* AOrderDefiningMaterialX,
                                                                 TConstArray& AParameterArray) const {
  std::vector<int> order;
  // One flag per pair, so a pair is exported once even if several properties share its master
  // name.
  std::vector<bool> mapped(FPairs.size(), false);
  TMaterialXTools::EnumerateUserProperties(
      AOrderDefiningMaterialX,
      [&](TQvxIntrinsicProperty* AProperty) {
        // Returning false moves on to the next property without ending the walk.
        for (const std::string& alias : TIPAliases::GetAliases(AProperty))
          if (TMaterialXTools::GetUserPropertyFrom(AOrderDefiningMaterialX, alias)) return false;
        const auto found = FParameterIndexCache.find(TIPAliases::GetMasterNameOf(AProperty));
        if (found != FParameterIndexCache.end() && !mapped[static_cast<std::size_t>(found->second)]) {
          mapped[static_cast<std::size_t>(found->second)] = true;
          order.push_back(found->second);
        }
        // True ends the walk early, once each pair has found its place.
        return order.size() == FPairs.size();
      },
      nullptr, false);
  AParameterArray.clear();
  AParameterArray.reserve(2 * order.size());
  // With an order of 2, 0 the arguments copied are 4, 5, 0, 1.
  for (int index : order) {
    AParameterArray.push_back(CopyVarRec(FParameterArrayCache[2 * static_cast<std::size_t>(index)]));
    AParameterArray.push_back(CopyVarRec(FParameterArrayCache[2 * static_cast<std::size_t>(index) + 1]));
  }
}

// ---------------------------------------------------------------------------
// TMaterialXValues

std::unique_ptr<TMaterialXValues> TMaterialXValues::Compare(const TMaterialXValues& AOtherValue) const {
  // Classes are compared by address, so two snapshots that both have no class set pass as equal.
  if (FMaterialClass != AOtherValue.FMaterialClass)
    throw Exception("Could not compare MaterialXValues of different types");
  auto result = std::make_unique<TMaterialXValues>();
  result->FMaterialClass = FMaterialClass;
  const TMaterialParameterValueList& mine = FParameterValuePairList;
  // One-sided: with a=1, b=2 here and a=1, c=3 in the other, the result holds b alone, and c is
  // not reported.
  for (int i = 0; i < mine.Count(); ++i) {
    const TMaterialParameterValuePair& pair = mine.Items(i);
    const TOptional<TMaterialParameterValuePair> other = AOtherValue.FParameterValuePairList.GetItemByName(pair.Key);
    if (other.HasValue() &&
        TIntrinsicPropertyTools::CompareTValues(pair.Value, other.GetValue().Value, kValuesTolerance) == 0)
      continue;
    // Takes the stored argument, not the typed value, because the list is built from arguments and
    // derives the typed value itself.
    result->FParameterValuePairList.AddParameter(pair.Key, mine.ArgumentOf(i));
  }
  return result;
}

// ---------------------------------------------------------------------------
// TMaterialXParameterValueDict

TMaterialXParameterValueDict::TMaterialXParameterValueDict(TQvxObservableObject* ARootObject) {
  if (!ARootObject) return;
  TMaterialXTools::EnumerateUserProperties(
      ARootObject,
      [&](TQvxIntrinsicProperty* AProperty) {
        // The insertion reports false when the name is already present, which is how a duplicate
        // is noticed without a separate lookup.
        if (!FNameValueDict.emplace(AProperty->Name(), TIntrinsicPropertyTools::GetValueAsTValue(AProperty)).second)
          raiseDuplicate();
        return false;
      },
      nullptr, true);
}

std::unique_ptr<TMaterialXParameterValueDict> TMaterialXParameterValueDict::Clone() const {
  auto result = std::make_unique<TMaterialXParameterValueDict>();
  result->FNameValueDict = FNameValueDict;
  return result;
}

bool TMaterialXParameterValueDict::IsSame(const TMaterialXParameterValueDict& AOther) const {
  // Names are unique within each map, so equal sizes plus finding each name of this one in the
  // other prove the name sets equal, and no reverse pass is needed.
  if (FNameValueDict.size() != AOther.FNameValueDict.size()) return false;
  for (const auto& [name, value] : FNameValueDict) {
    const auto found = AOther.FNameValueDict.find(name);
    if (found == AOther.FNameValueDict.end()) return false;
    if (TIntrinsicPropertyTools::CompareTValues(value, found->second, kValuesTolerance) != 0) return false;
  }
  return true;
}

}  // namespace qvx
