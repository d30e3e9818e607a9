#include "materials/framework/core/MaterialXTools.h"
#include "core/CachedCast.h"

#include <cmath>
#include <cstring>
#include <set>

#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/SystemOfUnits.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

constexpr double kDefaultEpsilon = 1e-12;

double epsilonOf(double AEpsilon) { return AEpsilon == 0.0 ? kDefaultEpsilon : AEpsilon; }

[[noreturn]] void raiseNotFound(const std::string& AName) {
  throw EMaterialXTools(Format("Property \"%s\" cannot be found.", {AName}));
}

[[noreturn]] void raiseNotOfType(const std::string& AName, const char* ATypeWord) {
  throw EMaterialXTools(Format("Property \"%s\" is not of type %s.", {AName, std::string(ATypeWord)}));
}

bool admits(TGetPropertyFilterRec AFilter, TMXParameterConstructorType AType) {
  return AType == mxpctDerived ? AFilter.AllowDerived : AFilter.AllowNonDerived;
}

// Pre-order over the collections among the user features of AObject; true stops.
bool walkFeatures(TQvxObservableObject* AObject, const TEnumeratePropertyCollectionFuncRef& AEnumFunc) {
  TQvxUserFeatureList* features = AObject->UserFeatureListIfAny();
  if (!features) return false;
  // The items as objects: the feature list's typed access casts each through a
  // table of a few dynamic types, and a material's tree has some hundred.
  for (int i = 0; i < features->Count(); ++i) {
    auto* collection = materialx_tools_detail::As<TMXPropertyCollection>(features->TQvxObjectList::GetItem(i));
    if (!collection) continue;
    if (AEnumFunc(collection)) return true;
    if (walkFeatures(collection, AEnumFunc)) return true;
  }
  return false;
}

// The material found last on this thread, by address and identifier (another
// object made at the same address has another identifier): the derived getters
// find their material once and then ask for it with every input they read.
struct TLastMaterialFound {
  const TQvxObject* Object = nullptr;
  TUniqueID ID{};
  TQvxMaterialX* Material = nullptr;
};
thread_local TLastMaterialFound lastMaterialFound;

TQvxMaterialX* rememberFound(TQvxObject* AObject, TQvxMaterialX* AMaterial) {
  if (AObject->HasUniqueIDAssigned()) lastMaterialFound = {AObject, AObject->UniqueID(), AMaterial};
  return AMaterial;
}

// The property whose value is being read and its material, while it is read:
// a derived property's getter asks for the material of the property first,
// which the read found it in already. Kept for that read only (a stack along
// nested reads), so that it never speaks of a property that is gone.
struct TReadInMaterial {
  const TQvxObject* Property = nullptr;
  TQvxMaterialX* Material = nullptr;
};
thread_local TReadInMaterial readInMaterial;

class TReadingIn {
public:
  TReadingIn(const TQvxObject* AProperty, TQvxMaterialX* AMaterial) : FSaved(readInMaterial) {
    readInMaterial = {AProperty, AMaterial};
  }
  ~TReadingIn() { readInMaterial = FSaved; }
  TReadingIn(const TReadingIn&) = delete;
  TReadingIn& operator=(const TReadingIn&) = delete;

private:
  TReadInMaterial FSaved;
};

const std::string& textOf(const std::string& AName) { return AName; }
const std::string& textOf(const TMXName& AName) { return AName.Text(); }

// N: a text or a name hashed once. AMaterial (when given) takes the material.
template <class P, class N>
P* findTyped(TQvxObject* AObject, const N& AName, TGetPropertyFilterRec AFilter, const char* ATypeWord,
             TQvxMaterialX** AMaterial = nullptr) {
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObject);
  TQvxIntrinsicProperty* property = material ? TMaterialXTools::GetPropertyFromRoot(material, AName, AFilter) : nullptr;
  if (!property) raiseNotFound(textOf(AName));
  auto* typed = materialx_tools_detail::As<P>(property);
  if (!typed) raiseNotOfType(textOf(AName), ATypeWord);
  if (AMaterial) *AMaterial = material;
  return typed;
}

// The value of the property of that name and kind, its material known to a
// getter that runs for it.
template <class P, class N>
auto readTyped(TQvxObject* AObject, const N& AName, TGetPropertyFilterRec AFilter, const char* ATypeWord) {
  TQvxMaterialX* material = nullptr;
  P* property = findTyped<P>(AObject, AName, AFilter, ATypeWord, &material);
  const TReadingIn reading(property, material);
  return property->GetValue();
}

}  // namespace

namespace materialx_tools_detail {

void RaiseNotFound(const std::string& AName) { raiseNotFound(AName); }

void RaiseNotAnEnumeration(const std::string& AName) {
  throw EMaterialXTools(Format("Property \"%s\" is not an enumeration.", {AName}));
}

void RaiseNotADerivedTypedEnumeration(const std::string& AName, const TQvxIntrinsicProperty* AProperty) {
  throw EMaterialXTools(
      Format("Property \"%s\" is not a derived typed enumeration. It is %s", {AName, AProperty->ClassName()}));
}

TQvxIntrinsicProperty* FindOrRaise(TQvxObject* AObject, const std::string& AName, TGetPropertyFilterRec AFilter) {
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObject);
  TQvxIntrinsicProperty* property = material ? TMaterialXTools::GetPropertyFromRoot(material, AName, AFilter) : nullptr;
  if (!property) raiseNotFound(AName);
  return property;
}

TQvxIntrinsicProperty* FindOrRaise(TQvxObject* AObject, const TMXName& AName, TGetPropertyFilterRec AFilter) {
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObject);
  TQvxIntrinsicProperty* property = material ? TMaterialXTools::GetPropertyFromRoot(material, AName, AFilter) : nullptr;
  if (!property) raiseNotFound(AName.Text());
  return property;
}

const std::string& TextOf(const TMXName& AName) { return AName.Text(); }

}  // namespace materialx_tools_detail

void RaiseIfZeroDivisor(double AValue, double AEpsilon) {
  if (std::fabs(AValue) <= epsilonOf(AEpsilon))
    throw EMaterialXDivisionByZero("Calculation failed due to division by zero.");
}

double DivideOrDefault(double ANumerator, double ADenominator, double ADefault, double AEpsilon) {
  if (std::fabs(ADenominator) <= epsilonOf(AEpsilon)) return ADefault;
  return ANumerator / ADenominator;
}

// ---------------------------------------------------------------------------
// Root and walking

TQvxMaterialX* TMaterialXTools::GetRootMaterialXFrom(TQvxObject* AObject) {
  if (AObject && AObject == readInMaterial.Property) return readInMaterial.Material;
  if (AObject && AObject == lastMaterialFound.Object && AObject->HasUniqueIDAssigned() &&
      TUniqueID::SameIDs(AObject->UniqueID(), lastMaterialFound.ID))
    return lastMaterialFound.Material;
  // Parents are found by identifier: a chain that loops is cut after a bound.
  using materialx_tools_detail::As;
  for (int guard = 0; AObject && guard < 10000; ++guard) {
    // A property is neither a material nor parentable, so asking it first (the
    // usual start: a derived property's closure) keeps the answer.
    if (auto* property = As<TQvxIntrinsicProperty>(AObject)) {
      AObject = property->Owner();
      continue;
    }
    if (auto* collection = As<TMXPropertyCollection>(AObject)) {
      AObject = collection->LinkedParent();
      continue;
    }
    if (auto* material = As<TQvxMaterialX>(AObject)) return rememberFound(AObject, material);
    if (auto* parentable = As<TQvxParentableObject>(AObject)) AObject = parentable->GetParent();
    else return nullptr;
  }
  return nullptr;
}

TQvxObject* TMaterialXTools::GetRootMaterialXOrSelf(TQvxObject* AObject) {
  TQvxMaterialX* material = GetRootMaterialXFrom(AObject);
  return material ? static_cast<TQvxObject*>(material) : AObject;
}

void TMaterialXTools::EnumeratePropertyCollections(TQvxObservableObject* ARootObject,
                                                   const TEnumeratePropertyCollectionFuncRef& AEnumFunc) {
  if (!ARootObject) return;
  if (auto* collection = materialx_tools_detail::As<TMXPropertyCollection>(ARootObject))
    if (AEnumFunc(collection)) return;
  walkFeatures(ARootObject, AEnumFunc);
}

void TMaterialXTools::EnumeratePropertiesInCollection(TQvxObservableObject* ARootObject,
                                                      const TEnumeratePropertyFuncRef& AEnumFunc,
                                                      TGetPropertyFilterRec AFilter, bool APublishedOnly) {
  EnumeratePropertyCollections(ARootObject, [&](TMXPropertyCollection* ACollection) {
    if (!admits(AFilter, ACollection->CollectionClassType().GetConstructorType())) return false;
    bool stop = false;
    // A walk of the published properties makes none that its declaration hides.
    const int count = APublishedOnly ? ACollection->PropertySlotCount() : ACollection->GetIntrinsicPropertiesCount();
    for (int i = 0; i < count; ++i) {
      TQvxIntrinsicProperty* property =
          APublishedOnly ? ACollection->PublishablePropertyAt(i) : ACollection->GetIntrinsicProperty(i);
      if (!property || (APublishedOnly && !property->IsPublished())) continue;
      if (AEnumFunc) stop = AEnumFunc(property);
    }
    return stop;
  });
}

void TMaterialXTools::EnumerateProperties(TQvxObservableObject* ARootObject, const TEnumeratePropertyFuncRef& AEnumFunc,
                                          TGetPropertyFilterRec AFilter,
                                          const std::vector<TQvxIntrinsicProperty*>* AExistingIPs,
                                          bool APublishedOnly) {
  std::set<std::string> names;
  std::vector<TQvxIntrinsicProperty*> listed;
  if (AExistingIPs)
    for (TQvxIntrinsicProperty* property : *AExistingIPs)
      if (property) names.insert(property->Name());
  EnumeratePropertiesInCollection(
      ARootObject,
      [&](TQvxIntrinsicProperty* AProperty) {
        if (names.insert(AProperty->Name()).second) listed.push_back(AProperty);
        return false;
      },
      AFilter, APublishedOnly);
  for (TQvxIntrinsicProperty* property : listed)
    if (AEnumFunc(property)) return;
}

void TMaterialXTools::EnumerateUserProperties(TQvxObservableObject* ARootObject,
                                              const TEnumeratePropertyFuncRef& AEnumFunc,
                                              const std::vector<TQvxIntrinsicProperty*>* AExistingIPs,
                                              bool APublishedOnly) {
  EnumerateProperties(ARootObject, AEnumFunc, TGetPropertyFilterRec::User(), AExistingIPs, APublishedOnly);
}

void TMaterialXTools::EnumerateInternalProperties(TQvxObservableObject* ARootObject,
                                                  const TEnumeratePropertyFuncRef& AEnumFunc,
                                                  const std::vector<TQvxIntrinsicProperty*>* AExistingIPs,
                                                  bool APublishedOnly) {
  EnumerateProperties(ARootObject, AEnumFunc, TGetPropertyFilterRec::Internal(), AExistingIPs, APublishedOnly);
}

void TMaterialXTools::EnumerateUserPropertiesInCollection(TMXPropertyCollection* APropertyCollection,
                                                          const TEnumeratePropertyFuncRef& AEnumFunc,
                                                          bool APublishedOnly) {
  EnumeratePropertiesInCollection(APropertyCollection, AEnumFunc, TGetPropertyFilterRec::User(), APublishedOnly);
}

bool TMaterialXTools::IsDerivedPropertyCollectionEmpty(TMXPropertyCollection* APropertyCollection) {
  bool empty = true;
  EnumerateUserPropertiesInCollection(
      APropertyCollection,
      [&](TQvxIntrinsicProperty*) {
        empty = false;
        return true;
      },
      true);
  return empty;
}

TMXPropertyCollection* TMaterialXTools::GetPropertyCollectionByType(
    TQvxObject* ASomeObjectInHierarchy, const TMXPropertyCollectionClass* ARequestedPropertyCollectionType) {
  using materialx_tools_detail::As;
  auto* root = As<TQvxObservableObject>(ASomeObjectInHierarchy);
  if (!root || !(As<TQvxMaterialX>(root) || As<TMXPropertyCollection>(root))) return nullptr;
  TMXPropertyCollection* found = nullptr;
  EnumeratePropertyCollections(root, [&](TMXPropertyCollection* ACollection) {
    if (&ACollection->ClassType() != ARequestedPropertyCollectionType) return false;
    found = ACollection;
    return true;
  });
  return found;
}

std::vector<TQvxObject*> TMaterialXTools::GetNestedPublishedProperties(TQvxObservableObject* ARootObject) {
  std::vector<TQvxObject*> result;
  if (!ARootObject) return result;
  walkFeatures(ARootObject, [&](TMXPropertyCollection* ACollection) {
    const int count = ACollection->PropertySlotCount();
    for (int i = 0; i < count; ++i) {
      TQvxIntrinsicProperty* property = ACollection->PublishablePropertyAt(i);
      if (property && property->IsPublished()) result.push_back(property);
    }
    return false;
  });
  return result;
}

void TMaterialXTools::EnumerateDependentAPGs(const TMXAssociatedParameterGroupClass* ARootAPGClass,
                                             const TEnumerateAPGFuncRef& AEnumFunc) {
  if (!ARootAPGClass || AEnumFunc(ARootAPGClass) != 0) return;
  // Dependencies may form cycles: a group met again on the current path is not re-entered.
  std::vector<const TMXAssociatedParameterGroupClass*> path{ARootAPGClass};
  std::function<void(const TMXAssociatedParameterGroupClass*)> level =
      [&](const TMXAssociatedParameterGroupClass* AParent) {
        bool goOn = true;
        AParent->EnumAPGDependencies([&](const TMXAssociatedParameterGroupClass* ADependency) {
          if (!goOn) return;
          const int answer = AEnumFunc(ADependency);
          switch (answer) {
            case 0:
              if (std::find(path.begin(), path.end(), ADependency) == path.end()) {
                path.push_back(ADependency);
                level(ADependency);
                path.pop_back();
              }
              break;
            case 1: break;
            case 2: goOn = false; break;
            default: throw EMaterialXTools(Format("Unknown APG result enum encountered: %d", {answer}));
          }
        });
      };
  level(ARootAPGClass);
}

int TMaterialXTools::FindPositionOfIntrinsicPropertyOrAlias(TQvxObject* ASomeObjectInHierarchy,
                                                            const std::string& APropertyName,
                                                            std::string& AFoundAlias) {
  AFoundAlias.clear();
  int position = -1;
  TQvxMaterialX* material = GetRootMaterialXFrom(ASomeObjectInHierarchy);
  if (!material) return position;
  TMaterialXRegistries::EnumerateAliasesOf(APropertyName, [&](const std::string& AAliasName) {
    if (position >= 0) return;
    int count = 0;
    EnumerateUserProperties(
        material,
        [&](TQvxIntrinsicProperty* AProperty) {
          if (AProperty->Name() == AAliasName) {
            position = count;
            AFoundAlias = AAliasName;
            return true;
          }
          ++count;
          return false;
        },
        nullptr, true);
  });
  return position;
}

int TMaterialXTools::FindPositionOfIntrinsicPropertyOrAlias(TQvxObject* ASomeObjectInHierarchy,
                                                            const std::string& APropertyName) {
  std::string alias;
  return FindPositionOfIntrinsicPropertyOrAlias(ASomeObjectInHierarchy, APropertyName, alias);
}

// ---------------------------------------------------------------------------
// Finding one property

namespace {

// N: a text or a name hashed once.
template <class N>
TQvxIntrinsicProperty* propertyFromRoot(TQvxObservableObject* ARootObject, const N& APropertyName,
                                        TGetPropertyFilterRec AFilter) {
  if (!ARootObject) return nullptr;
  const bool caching = TMaterialXIPCache::IsCachingEnabled();
  TQvxIntrinsicProperty* own = nullptr;
  TQvxIntrinsicProperty* cached = nullptr;
  bool absent = false;
  const bool probed = caching && TMaterialXIPCache::TryGetCachedOwnAndTreeProperty(ARootObject, APropertyName, AFilter,
                                                                                   own, cached, &absent);
  if (!probed) own = ARootObject->GetIntrinsicPropertyByName(textOf(APropertyName));
  if (own && (own->IsDerived() ? AFilter.AllowDerived : AFilter.AllowNonDerived)) return own;
  if (cached) return cached;
  if (absent) return nullptr;
  TQvxIntrinsicProperty* found = nullptr;
  TMaterialXTools::EnumeratePropertyCollections(ARootObject, [&](TMXPropertyCollection* ACollection) {
    if (!admits(AFilter, ACollection->CollectionClassType().GetConstructorType())) return false;
    TQvxIntrinsicProperty* property = ACollection->GetIntrinsicPropertyByName(textOf(APropertyName));
    if (!property) return false;
    if (auto* link = materialx_tools_detail::As<TIPQvxObject>(property))
      if (materialx_tools_detail::As<TMXPropertyCollection>(link->GetValue())) return false;
    found = property;
    return true;
  });
  if (caching && found) TMaterialXIPCache::UpdateCacheFor(ARootObject);
  return found;
}

}  // namespace

TQvxIntrinsicProperty* TMaterialXTools::GetPropertyFromRoot(TQvxObservableObject* ARootObject,
                                                            const std::string& APropertyName,
                                                            TGetPropertyFilterRec AFilter) {
  return propertyFromRoot(ARootObject, APropertyName, AFilter);
}

TQvxIntrinsicProperty* TMaterialXTools::GetPropertyFromRoot(TQvxObservableObject* ARootObject,
                                                            const TMXName& APropertyName,
                                                            TGetPropertyFilterRec AFilter) {
  return propertyFromRoot(ARootObject, APropertyName, AFilter);
}

TQvxIntrinsicProperty* TMaterialXTools::GetUserPropertyFromRoot(TQvxMaterialX* AMaterialX,
                                                                const std::string& APropertyName) {
  return GetPropertyFromRoot(AMaterialX, APropertyName, TGetPropertyFilterRec::User());
}

TQvxIntrinsicProperty* TMaterialXTools::GetInternalPropertyFromRoot(TQvxMaterialX* AMaterialX,
                                                                    const std::string& APropertyName) {
  return GetPropertyFromRoot(AMaterialX, APropertyName, TGetPropertyFilterRec::Internal());
}

TQvxIntrinsicProperty* TMaterialXTools::GetUserPropertyFrom(TQvxObject* ASomeObjectInHierarchy,
                                                            const std::string& APropertyName) {
  return GetUserPropertyFromRoot(GetRootMaterialXFrom(ASomeObjectInHierarchy), APropertyName);
}

TQvxIntrinsicProperty* TMaterialXTools::GetInternalPropertyFrom(TQvxObject* ASomeObjectInHierarchy,
                                                                const std::string& APropertyName) {
  return GetInternalPropertyFromRoot(GetRootMaterialXFrom(ASomeObjectInHierarchy), APropertyName);
}

TQvxIntrinsicProperty* TMaterialXTools::GetUserPropertyFromPropertyCollection(
    TMXPropertyCollection* APropertyCollection, const std::string& APropertyName) {
  return GetPropertyFromRoot(APropertyCollection, APropertyName, TGetPropertyFilterRec::User());
}

// ---------------------------------------------------------------------------
// Typed values

double TMaterialXTools::GetUserPropertyValueFrom(TQvxObject* AObject, const std::string& AName) {
  return readTyped<TIPDouble>(AObject, AName, TGetPropertyFilterRec::User(), "Double");
}

double TMaterialXTools::GetInternalPropertyValueFrom(TQvxObject* AObject, const std::string& AName) {
  return readTyped<TIPDouble>(AObject, AName, TGetPropertyFilterRec::Internal(), "Double");
}

double TMaterialXTools::GetUserPropertyValueFrom(TQvxObject* AObject, const TMXName& AName) {
  return readTyped<TIPDouble>(AObject, AName, TGetPropertyFilterRec::User(), "Double");
}

double TMaterialXTools::GetInternalPropertyValueFrom(TQvxObject* AObject, const TMXName& AName) {
  return readTyped<TIPDouble>(AObject, AName, TGetPropertyFilterRec::Internal(), "Double");
}

void TMaterialXTools::GetUserPropertyValuesFrom(TQvxObject* AObject,
                                                const std::vector<std::pair<std::string, double*>>& ANamesAndValues) {
  TQvxMaterialX* material = GetRootMaterialXFrom(AObject);
  for (const auto& [name, value] : ANamesAndValues) *value = GetUserPropertyValueFrom(material, name);
}

void TMaterialXTools::GetInternalPropertyValuesFrom(
    TQvxObject* AObject, const std::vector<std::pair<std::string, double*>>& ANamesAndValues) {
  TQvxMaterialX* material = GetRootMaterialXFrom(AObject);
  for (const auto& [name, value] : ANamesAndValues) *value = GetInternalPropertyValueFrom(material, name);
}

bool TMaterialXTools::GetUserBooleanValueFrom(TQvxObject* AObject, const std::string& AName) {
  return readTyped<TIPBoolean>(AObject, AName, TGetPropertyFilterRec::User(), "Boolean");
}

bool TMaterialXTools::GetInternalBooleanValueFrom(TQvxObject* AObject, const std::string& AName) {
  return readTyped<TIPBoolean>(AObject, AName, TGetPropertyFilterRec::Internal(), "Boolean");
}

bool TMaterialXTools::GetUserBooleanValueFrom(TQvxObject* AObject, const TMXName& AName) {
  return readTyped<TIPBoolean>(AObject, AName, TGetPropertyFilterRec::User(), "Boolean");
}

bool TMaterialXTools::GetInternalBooleanValueFrom(TQvxObject* AObject, const TMXName& AName) {
  return readTyped<TIPBoolean>(AObject, AName, TGetPropertyFilterRec::Internal(), "Boolean");
}

std::string TMaterialXTools::GetUserTextValueFrom(TQvxObject* AObject, const std::string& AName) {
  return findTyped<TIPText>(AObject, AName, TGetPropertyFilterRec::User(), "Text")->GetValue();
}

std::string TMaterialXTools::GetInternalTextValueFrom(TQvxObject* AObject, const std::string& AName) {
  return findTyped<TIPText>(AObject, AName, TGetPropertyFilterRec::Internal(), "Text")->GetValue();
}

std::int32_t TMaterialXTools::GetUserColorValueFrom(TQvxObject* AObject, const std::string& AName) {
  return findTyped<TIPColor>(AObject, AName, TGetPropertyFilterRec::User(), "Color")->GetValue();
}

void TMaterialXTools::SetUserPropertyValueFrom(TQvxObject* AObject, const std::string& AName, double AValue) {
  findTyped<TIPDouble>(AObject, AName, TGetPropertyFilterRec::User(), "Double")->SetValue(AValue);
}

void TMaterialXTools::SetInternalPropertyValueFrom(TQvxObject* AObject, const std::string& AName, double AValue) {
  findTyped<TIPDouble>(AObject, AName, TGetPropertyFilterRec::Internal(), "Double")->SetValue(AValue);
}

void TMaterialXTools::SetUserBooleanValueFrom(TQvxObject* AObject, const std::string& AName, bool AValue) {
  findTyped<TIPBoolean>(AObject, AName, TGetPropertyFilterRec::User(), "Boolean")->SetValue(AValue);
}

void TMaterialXTools::SetInternalBooleanValueFrom(TQvxObject* AObject, const std::string& AName, bool AValue) {
  findTyped<TIPBoolean>(AObject, AName, TGetPropertyFilterRec::Internal(), "Boolean")->SetValue(AValue);
}

void TMaterialXTools::SetUserTextValueFrom(TQvxObject* AObject, const std::string& AName, const std::string& AValue) {
  findTyped<TIPText>(AObject, AName, TGetPropertyFilterRec::User(), "Text")->SetValue(AValue);
}

void TMaterialXTools::SetUserColorValueFrom(TQvxObject* AObject, const std::string& AName, std::int32_t AValue) {
  findTyped<TIPColor>(AObject, AName, TGetPropertyFilterRec::User(), "Color")->SetValue(AValue);
}

namespace {

std::vector<TVarRec> asVarRecs(const std::vector<TValue>& AValues) {
  std::vector<TVarRec> records;
  records.reserve(AValues.size());
  for (const TValue& value : AValues) records.push_back(value.AsVarRec());
  return records;
}

}  // namespace

void TMaterialXTools::SetUserTableValuesFrom(TQvxObject* AObject, const std::string& AName,
                                             const std::vector<double>& AValues) {
  TIPAdvancedTableHelper::SetTableValues(
      findTyped<TIPAdvancedTableDoubles>(AObject, AName, TGetPropertyFilterRec::User(), "AdvancedTableDoubles"),
      AValues);
}

void TMaterialXTools::SetUserTableValuesFrom(TQvxObject* AObject, const std::string& AName,
                                             const std::vector<TValue>& AValues) {
  auto* table = findTyped<TIPAdvancedTable>(AObject, AName, TGetPropertyFilterRec::User(), "AdvancedTable");
  TIPAdvancedTableHelper::SetTableValues(table, asVarRecs(AValues));
}

void TMaterialXTools::SetUserPropertyValueFrom(TQvxObject* AObject, const std::string& AName, const TValue& AValue) {
  switch (AValue.Kind()) {
    case tvkBoolean: SetUserBooleanValueFrom(AObject, AName, AValue.AsBoolean()); return;
    case tvkInteger: {
      TQvxMaterialX* material = GetRootMaterialXFrom(AObject);
      TQvxIntrinsicProperty* property = material ? GetUserPropertyFromRoot(material, AName) : nullptr;
      if (!property) raiseNotFound(AName);
      const auto value = static_cast<std::int32_t>(AValue.AsInteger());
      if (auto* enumeration = CachedDynamicCast<TIPEnumeration>(property)) enumeration->SetIntValue(value);
      else if (auto* integer = CachedDynamicCast<TIPInteger>(property)) integer->SetValue(value);
      else raiseNotOfType(AName, "Integer");
      return;
    }
    case tvkDouble: {
      auto* property = findTyped<TIPDouble>(AObject, AName, TGetPropertyFilterRec::User(), "Extended");
      property->SetValue(AValue.AsDouble());
      return;
    }
    case tvkString: SetUserTextValueFrom(AObject, AName, AValue.AsString()); return;
    case tvkArray: {
      std::vector<TValue> elements;
      elements.reserve(static_cast<std::size_t>(AValue.GetArrayLength()));
      bool allDoubles = true;
      for (int i = 0; i < AValue.GetArrayLength(); ++i) {
        const TValue& element = AValue.GetArrayElement(i);
        switch (element.Kind()) {
          case tvkArray:
          case tvkObject:
          case tvkStream:
          case tvkValue:
            throw EMaterialXTools(Format(
                "Property \"%s\" cannot set from an array of this kind because the type kind is not supported (%s).",
                {AName, "array of " + std::string(EnumName(element.Kind()))}));
          default: break;
        }
        allDoubles = allDoubles && element.Kind() == tvkDouble;
        elements.push_back(element);
      }
      TQvxMaterialX* material = GetRootMaterialXFrom(AObject);
      if (allDoubles &&
          CachedDynamicCast<TIPAdvancedTableDoubles>(material ? GetUserPropertyFromRoot(material, AName) : nullptr)) {
        std::vector<double> doubles;
        doubles.reserve(elements.size());
        for (const TValue& element : elements) doubles.push_back(element.AsDouble());
        SetUserTableValuesFrom(AObject, AName, doubles);
      } else {
        SetUserTableValuesFrom(AObject, AName, elements);
      }
      return;
    }
    default:
      throw EMaterialXTools(
          Format("Property \"%s\" cannot set from a general TValue because the type kind is not supported (%d).",
                 {AName, static_cast<int>(AValue.Kind())}));
  }
}

namespace {

bool queryValue(TQvxObject* AObject, const std::string& AValueName, TValue& AAnswer) {
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObject);
  if (!material || !material->PropertyQueryFunc()) return false;
  AAnswer = material->PropertyQueryFunc()(AValueName);
  return !AAnswer.IsEmpty();
}

}  // namespace

bool TMaterialXTools::TryGetQueryValueFrom(TQvxObject* AObject, const std::string& AValueName, double& AValue) {
  TValue answer;
  if (!queryValue(AObject, AValueName, answer)) return false;
  AValue = answer.Kind() == tvkInteger ? static_cast<double>(answer.AsInteger()) : answer.AsDouble();
  return true;
}

bool TMaterialXTools::TryGetQueryValueFrom(TQvxObject* AObject, const std::string& AValueName, std::int64_t& AValue) {
  TValue answer;
  if (!queryValue(AObject, AValueName, answer)) return false;
  // The data model answers every query with a double: a whole number is the integer asked for.
  if (answer.Kind() == tvkDouble) {
    const double value = answer.AsDouble();
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) > 9.0e15) return false;
    AValue = static_cast<std::int64_t>(value);
    return true;
  }
  AValue = answer.AsInteger();
  return true;
}

double TMaterialXTools::GetPresentationValueWithPropertyQuantityType(TQvxIntrinsicProperty* AIntrinsicProperty,
                                                                     double AValue,
                                                                     const TSystemOfUnits* ASystemOfUnits) {
  if (!CachedDynamicCast<TIPDouble>(AIntrinsicProperty)) raiseNotOfType(AIntrinsicProperty->Name(), "Double");
  if (auto* withUnit = CachedDynamicCast<TIPDoubleWithUnit>(AIntrinsicProperty); withUnit && ASystemOfUnits)
    return ASystemOfUnits->GetUnit(withUnit->GetQuantityType())->ToPresentation(AValue);
  return AValue;
}

double TMaterialXTools::GetPropertyPresentationValue(TQvxIntrinsicProperty* AIntrinsicProperty,
                                                     const TSystemOfUnits* ASystemOfUnits) {
  auto* property = CachedDynamicCast<TIPDouble>(AIntrinsicProperty);
  if (!property) raiseNotOfType(AIntrinsicProperty->Name(), "Double");
  return GetPresentationValueWithPropertyQuantityType(property, property->GetValue(), ASystemOfUnits);
}

double TMaterialXTools::GetUserPropertyPresentationValueFrom(TQvxObject* AObject, const std::string& AName,
                                                             const TSystemOfUnits* ASystemOfUnits) {
  TQvxIntrinsicProperty* property = GetUserPropertyFrom(AObject, AName);
  if (!property) raiseNotFound(AName);
  return GetPropertyPresentationValue(property, ASystemOfUnits);
}

double TMaterialXTools::GetInternalPropertyPresentationValueFrom(TQvxObject* AObject, const std::string& AName,
                                                                 const TSystemOfUnits* ASystemOfUnits) {
  TQvxIntrinsicProperty* property = GetInternalPropertyFrom(AObject, AName);
  if (!property) raiseNotFound(AName);
  return GetPropertyPresentationValue(property, ASystemOfUnits);
}

void TMaterialXTools::ApplyIntrinsicPropertyToMaterial(TQvxMaterialX* AMaterialX,
                                                       TQvxIntrinsicProperty* AIntrinsicProperty) {
  TQvxIntrinsicProperty* target = GetUserPropertyFrom(AMaterialX, AIntrinsicProperty->Name());
  if (!target)
    throw EMaterialXTools(
        Format("Unable to apply the intrinsic property of type %s to the material", {AIntrinsicProperty->Name()}));
  if (auto* table = CachedDynamicCast<TIPAdvancedTable>(target)) {
    auto* source = CachedDynamicCast<TIPAdvancedTable>(AIntrinsicProperty);
    if (!source) raiseNotOfType(AIntrinsicProperty->Name(), "AdvancedTable");
    TIPAdvancedTableHelper::SetTableValues(table,
                                           asVarRecs(TIPAdvancedTableHelper::GetTableValuesAsTValueArray(source)));
    return;
  }
  TVarRec value;
  AIntrinsicProperty->SaveValue(value);
  target->LoadValue(value);
}

// ---------------------------------------------------------------------------
// The cache

namespace {

int& enableCounter() {
  static int counter = 0;
  return counter;
}

}  // namespace

namespace {

// Eight bytes at a time with the ASCII capitals lower-cased (other bytes kept).
std::uint64_t lowerAscii8(std::uint64_t AWord) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  constexpr std::uint64_t kSeven = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t heptets = AWord & kSeven;
  const std::uint64_t aboveZ = heptets + 0x2525252525252525ull;   // high bit: byte > 'Z'
  const std::uint64_t fromA = heptets + 0x3F3F3F3F3F3F3F3Full;    // high bit: byte >= 'A'
  const std::uint64_t upper = (fromA ^ aboveZ) & ~AWord & kHigh;  // 'A'..'Z', ASCII only
  return AWord | (upper >> 2);
}

// The last ACount (< 8) bytes of a name as the low bytes of a word, the rest
// zero: what a copy into a zeroed word gives on a little-endian machine,
// without a call to copy a length known only now.
std::uint64_t tailWord(const char* ABytes, std::size_t ACount) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < ACount; ++i)
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(ABytes[i])) << (8 * i);
  return word;
}

std::uint64_t mixWord(std::uint64_t AHash, std::uint64_t AWord) {
  AHash ^= AWord;
  AHash *= 0x9E3779B97F4A7C15ull;
  return AHash ^ (AHash >> 29);
}

}  // namespace

std::size_t TMXNameHashAsciiCI::operator()(std::string_view AName) const {
  std::uint64_t hash = 0xCBF29CE484222325ull ^ AName.size();
  std::size_t i = 0;
  for (; i + 8 <= AName.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, AName.data() + i, 8);
    hash = mixWord(hash, lowerAscii8(word));
  }
  if (i < AName.size()) hash = mixWord(hash, lowerAscii8(tailWord(AName.data() + i, AName.size() - i)));
  return static_cast<std::size_t>(hash);
}

bool TMXNameEqualAsciiCI::operator()(std::string_view ALeft, std::string_view ARight) const noexcept {
  const std::size_t size = ALeft.size();
  if (size != ARight.size()) return false;
  const auto same = [](std::uint64_t ALeftWord, std::uint64_t ARightWord) {
    return ALeftWord == ARightWord || lowerAscii8(ALeftWord) == lowerAscii8(ARightWord);
  };
  const char* left = ALeft.data();
  const char* right = ARight.data();
  if (size >= 8) {
    // Eight bytes at a time, lower-cased alike; the last eight (overlapping the
    // word before) close the name without a byte loop.
    std::uint64_t l, r;
    for (std::size_t i = 0; i + 8 < size; i += 8) {
      std::memcpy(&l, left + i, 8);
      std::memcpy(&r, right + i, 8);
      if (!same(l, r)) return false;
    }
    std::memcpy(&l, left + size - 8, 8);
    std::memcpy(&r, right + size - 8, 8);
    return same(l, r);
  }
  if (size >= 4) {
    std::uint32_t l1, r1, l2, r2;
    std::memcpy(&l1, left, 4);
    std::memcpy(&r1, right, 4);
    std::memcpy(&l2, left + size - 4, 4);
    std::memcpy(&r2, right + size - 4, 4);
    return same((std::uint64_t{l1} << 32) | l2, (std::uint64_t{r1} << 32) | r2);
  }
  return same(tailWord(left, size), tailWord(right, size));
}

namespace {

// The last root asked and its record; cleared whenever a record is removed.
// Root pointer and identifier both, so that an object made where a freed one was
// does not find the old object's record.
struct TLastRecord {
  const TQvxObservableObject* Root = nullptr;
  TUniqueID ID{};
  TMaterialXIPCache::TPropertyCachesRec* Record = nullptr;
  // The root as a material (null for another root), to read its serial.
  TQvxMaterialX* Material = nullptr;
};
TLastRecord& lastRecord() {
  static TLastRecord last;
  return last;
}

// The record kept from the last caching (see keepLastFilledRecord), with the
// root it was filled for; the root is compared, never read, as it may be gone.
struct TKeptRecord {
  const TQvxObservableObject* Root = nullptr;
  TUniqueID ID{};
  std::unique_ptr<TMaterialXIPCache::TPropertyCachesRec> Record;
};
TKeptRecord& keptRecord() {
  static TKeptRecord kept;
  return kept;
}

// The root whose record was filled last (compared only).
struct TLastFilled {
  const TQvxObservableObject* Root = nullptr;
  TUniqueID ID{};
};
TLastFilled& lastFilled() {
  static TLastFilled last;
  return last;
}

// A property's name as its declaration holds it (empty without one), for the
// keys of the records.
std::string_view nameOf(const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  return ADeclaration ? std::string_view(ADeclaration->OriginalName()) : std::string_view();
}
std::string_view declaredNameOf(const TQvxIntrinsicProperty* AProperty) { return nameOf(AProperty->Declaration()); }

}  // namespace

std::recursive_mutex& TMaterialXIPCache::lock() {
  static std::recursive_mutex mutex;
  return mutex;
}

std::unordered_map<TUniqueID, std::unique_ptr<TMaterialXIPCache::TPropertyCachesRec>, TUniqueIDHash, TUniqueIDEqual>&
TMaterialXIPCache::records() {
  static std::unordered_map<TUniqueID, std::unique_ptr<TPropertyCachesRec>, TUniqueIDHash, TUniqueIDEqual> map;
  return map;
}

TMaterialXIPCache::TPropertyCachesRec* TMaterialXIPCache::recordOf(TQvxObservableObject* ARootObject) {
  TLastRecord& last = lastRecord();
  const TUniqueID& id = ARootObject->UniqueID();
  if (last.Record && last.Root == ARootObject && last.ID == id) return last.Record;
  auto it = records().find(id);
  if (it == records().end()) return nullptr;
  last = {ARootObject, id, it->second.get(), materialx_tools_detail::As<TQvxMaterialX>(ARootObject)};
  return last.Record;
}

std::uint64_t TMaterialXIPCache::currentSerialOf(TQvxObservableObject* ARootObject) {
  const TLastRecord& last = lastRecord();
  if (last.Material && last.Root == ARootObject) return last.Material->StructureSerial();
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(ARootObject);
  return material ? material->StructureSerial() : 0;
}

bool TMaterialXIPCache::TPropertyCachesRec::TryGetCachedProperty(const std::string& APropertyName,
                                                                 TGetPropertyFilterRec AFilter,
                                                                 TQvxIntrinsicProperty*& AIntrinsicProperty) const {
  return TryGetCachedProperty(TMXPrehashedName{APropertyName, TMXNameHashAsciiCI{}(APropertyName)}, AFilter,
                              AIntrinsicProperty);
}

bool TMaterialXIPCache::TPropertyCachesRec::TryGetCachedProperty(const TMXPrehashedName& key,
                                                                 TGetPropertyFilterRec AFilter,
                                                                 TQvxIntrinsicProperty*& AIntrinsicProperty,
                                                                 bool* AStale) const {
  if (AFilter.AllowNonDerived) {
    if (TQvxIntrinsicProperty* found = FNonDerived.Find(key, AStale)) {
      AIntrinsicProperty = found;
      return true;
    }
    if (!AFilter.AllowDerived) return false;
  }
  if (AFilter.AllowDerived) {
    TQvxIntrinsicProperty* found = FDerived.Find(key, AStale);
    if (!found) return false;
    AIntrinsicProperty = found;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// TMXPropertyByNameTable

void TMXPropertyByNameTable::Reserve(std::size_t ACount) {
  // At most three quarters full: probes stay short, and the table small.
  std::size_t capacity = 16;
  while (4 * ACount > 3 * capacity) capacity *= 2;
  if (capacity > FEntries.size()) grow(capacity);
}

void TMXPropertyByNameTable::grow(std::size_t ACapacity) {
  std::vector<TEntry> old = std::move(FEntries);
  FEntries.assign(ACapacity, TEntry{});
  const std::size_t mask = FEntries.size() - 1;
  for (const TEntry& entry : old)
    if (entry.Property) {
      std::size_t i = entry.Hash & mask;
      while (FEntries[i].Property) i = (i + 1) & mask;
      FEntries[i] = entry;
    }
}

TMXPropertyByNameTable::TEntry& TMXPropertyByNameTable::entryFor(const TMXPrehashedName& AName) {
  const std::size_t mask = FEntries.size() - 1;
  for (std::size_t i = AName.Hash & mask;; i = (i + 1) & mask) {
    TEntry& entry = FEntries[i];
    if (!entry.Property || (entry.Hash == AName.Hash && TMXNameEqualAsciiCI{}(nameOf(entry.Declaration), AName.Name)))
      return entry;
  }
}

void TMXPropertyByNameTable::AddIfAbsent(const TMXPrehashedName& AName, TQvxIntrinsicProperty* AProperty) {
  if (4 * (FSize + 1) > 3 * FEntries.size()) Reserve(FSize + 1);
  TEntry& entry = entryFor(AName);
  if (entry.Property) return;
  entry = {AProperty, AProperty->Declaration(), AName.Hash};
  ++FSize;
}

void TMXPropertyByNameTable::Set(const TMXPrehashedName& AName, TQvxIntrinsicProperty* AProperty) {
  if (4 * (FSize + 1) > 3 * FEntries.size()) Reserve(FSize + 1);
  TEntry& entry = entryFor(AName);
  if (!entry.Property) ++FSize;
  entry = {AProperty, AProperty->Declaration(), AName.Hash};
}

TQvxIntrinsicProperty* TMXPropertyByNameTable::Find(const TMXPrehashedName& AName, bool* AStale) const {
  if (FEntries.empty()) return nullptr;
  const std::size_t mask = FEntries.size() - 1;
  for (std::size_t i = AName.Hash & mask;; i = (i + 1) & mask) {
    const TEntry& entry = FEntries[i];
    if (!entry.Property) return nullptr;
    if (entry.Hash != AName.Hash) continue;
    if (TMXNameEqualAsciiCI{}(nameOf(entry.Declaration), AName.Name)) return entry.Property;
    if (AStale) *AStale = true;
  }
}

void TMaterialXIPCache::EnableCaching() {
  std::lock_guard guard(lock());
  ++enableCounter();
}

void TMaterialXIPCache::DisableCaching() {
  std::lock_guard guard(lock());
  if (enableCounter() == 0) return;
  if (--enableCounter() == 0) {
    keepLastFilledRecord();
    lastRecord() = {};
    records().clear();
  }
}

namespace {

const void* asShapeEntry(std::size_t AValue) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(AValue));
}

void addObjectToShape(const TQvxObservableObject* AObject, int ACount, std::vector<const void*>& AShape) {
  AShape.push_back(AObject);
  AShape.push_back(asShapeEntry(static_cast<std::size_t>(ACount)));
}

// A property with its declaration and the text its name is read from (the
// records keep views of that text).
void addPropertyToShape(const TQvxIntrinsicProperty* AProperty, std::string_view AName,
                        std::vector<const void*>& AShape) {
  AShape.push_back(AProperty);
  AShape.push_back(AProperty ? AProperty->Declaration() : nullptr);
  AShape.push_back(AName.data());
  AShape.push_back(asShapeEntry(AName.size()));
}

}  // namespace

bool TMaterialXIPCache::hasShape(TQvxObservableObject* ARootObject, const std::vector<const void*>& AShape) {
  // Entry by entry against the listed shape, as PopulateCacheFor lists it: the
  // first difference ends the walk, and nothing is copied.
  std::size_t next = 0;
  bool same = true;
  const auto match = [&](const void* AEntry) {
    if (next >= AShape.size() || AShape[next] != AEntry) same = false;
    ++next;
    return same;
  };
  const auto matchProperty = [&](const TQvxIntrinsicProperty* AProperty) {
    const std::string_view name = AProperty ? declaredNameOf(AProperty) : std::string_view();
    return match(AProperty) && match(AProperty ? AProperty->Declaration() : nullptr) && match(name.data()) &&
           match(asShapeEntry(name.size()));
  };
  TMaterialXTools::EnumeratePropertyCollections(ARootObject, [&](TMXPropertyCollection* ACollection) {
    const int count = ACollection->PropertySlotCount();
    if (!match(ACollection) || !match(asShapeEntry(static_cast<std::size_t>(count)))) return true;
    for (int i = 0; i < count; ++i)
      if (!matchProperty(ACollection->PropertyIfMade(i))) return true;
    return false;
  });
  if (!same) return false;
  const int count = ARootObject->GetIntrinsicPropertiesCount();
  if (!match(ARootObject) || !match(asShapeEntry(static_cast<std::size_t>(count)))) return false;
  for (int i = 0; i < count; ++i)
    if (!matchProperty(ARootObject->GetIntrinsicProperty(i))) return false;
  return next == AShape.size();
}

void TMaterialXIPCache::keepLastFilledRecord() {
  TKeptRecord& kept = keptRecord();
  const TLastFilled filled = lastFilled();
  lastFilled() = {};
  auto it = filled.Root ? records().find(filled.ID) : records().end();
  if (it == records().end() || !it->second || it->second->FShape.empty()) return;
  kept.Root = filled.Root;
  kept.ID = filled.ID;
  kept.Record = std::move(it->second);
}

std::unique_ptr<TMaterialXIPCache::TPropertyCachesRec> TMaterialXIPCache::takeKeptRecordFor(
    TQvxObservableObject* ARootObject) {
  TKeptRecord& kept = keptRecord();
  if (!kept.Record || kept.Root != ARootObject || kept.ID != ARootObject->UniqueID()) return nullptr;
  std::unique_ptr<TPropertyCachesRec> record = std::move(kept.Record);
  kept = {};
  // The tree may have changed in any way since: the record is taken back only
  // when the live tree has the same collections, properties and declarations in
  // the same order (pointers compared, nothing of the old tree read).
  if (record->FStructureSerial != currentSerialOf(ARootObject)) return nullptr;
  if (!hasShape(ARootObject, record->FShape)) return nullptr;
  return record;
}

bool TMaterialXIPCache::IsCachingEnabled() { return enableCounter() > 0; }

int TMaterialXIPCache::CachedRootCount() {
  std::lock_guard guard(lock());
  return static_cast<int>(records().size());
}

TMaterialXIPCache::TPropertyCachesRec* TMaterialXIPCache::PopulateCacheFor(TQvxObservableObject* ARootObject) {
  std::lock_guard guard(lock());
  if (std::unique_ptr<TPropertyCachesRec> kept = takeKeptRecordFor(ARootObject)) {
    TPropertyCachesRec* result = kept.get();
    lastRecord() = {};
    records()[ARootObject->UniqueID()] = std::move(kept);
    lastRecord() = {ARootObject, ARootObject->UniqueID(), result,
                    materialx_tools_detail::As<TQvxMaterialX>(ARootObject)};
    lastFilled() = {ARootObject, ARootObject->UniqueID()};
    return result;
  }
  auto record = std::make_unique<TPropertyCachesRec>();
  record->FStructureSerial = currentSerialOf(ARootObject);
  record->FComplete = true;
  // Straight over the tree, once: each collection's properties go to the map of
  // its kind, and a map keeps the first property of a name, as a lookup finds it.
  // The maps start at the size of the last tree filled (the trees of one class
  // are alike), so that they are not rehashed on the way.
  static std::size_t derivedHint = 0;
  static std::size_t nonDerivedHint = 0;
  record->FDerived.Reserve(derivedHint);
  record->FNonDerived.Reserve(nonDerivedHint);
  // The shape of the tree is listed on the same walk (see hasShape). Only the
  // record filled last is kept past the caching, and so only its shape is
  // needed: the record filled before this one hands its list on (a list per
  // record would take fresh memory for each material the cache meets).
  static std::size_t shapeHint = 0;
  std::vector<const void*>& shape = record->FShape;
  if (const TLastFilled previous = lastFilled(); previous.Root && previous.Root != ARootObject) {
    auto it = records().find(previous.ID);
    if (it != records().end() && it->second) {
      shape = std::move(it->second->FShape);
      shape.clear();
      it->second->FShape.clear();
    }
  }
  shape.reserve(shapeHint);
  TMaterialXTools::EnumeratePropertyCollections(ARootObject, [&](TMXPropertyCollection* ACollection) {
    TMXPropertyByNameTable& table = ACollection->CollectionClassType().GetConstructorType() == mxpctDerived
                                        ? record->FDerived
                                        : record->FNonDerived;
    const int count = ACollection->PropertySlotCount();
    addObjectToShape(ACollection, count, shape);
    for (int i = 0; i < count; ++i) {
      TQvxIntrinsicProperty* property = ACollection->PropertyIfMade(i);
      // A declared property of the collection not made yet is made only when
      // the map has no property of its name yet (the first one answers).
      if (const TQvxIntrinsicPropertyDeclaration* unmade = ACollection->UnmadeDeclarationAt(i)) {
        const std::string& unmadeName = unmade->OriginalName();
        if (!table.Find(TMXPrehashedName{unmadeName, TMXNameHashAsciiCI{}(unmadeName)}))
          property = ACollection->GetIntrinsicPropertyByName(unmadeName);
      }
      const std::string_view name = property ? declaredNameOf(property) : std::string_view();
      addPropertyToShape(property, name, shape);
      if (property) table.AddIfAbsent(TMXPrehashedName{name, TMXNameHashAsciiCI{}(name)}, property);
    }
    return false;
  });
  derivedHint = record->FDerived.Size();
  nonDerivedHint = record->FNonDerived.Size();
  const int ownCount = ARootObject->GetIntrinsicPropertiesCount();
  addObjectToShape(ARootObject, ownCount, shape);
  for (int i = 0; i < ownCount; ++i) {
    TQvxIntrinsicProperty* property = ARootObject->GetIntrinsicProperty(i);
    const std::string_view name = property ? declaredNameOf(property) : std::string_view();
    addPropertyToShape(property, name, shape);
    if (property) {
      const std::size_t hash = TMXNameHashAsciiCI{}(name);
      record->FOwn.AddIfAbsent(TMXPrehashedName{name, hash}, property);
      record->FOwnHashBits |= std::uint64_t{1} << (hash % 64);
    }
  }
  shapeHint = shape.size();
  TPropertyCachesRec* result = record.get();
  lastRecord() = {};
  records()[ARootObject->UniqueID()] = std::move(record);
  lastRecord() = {ARootObject, ARootObject->UniqueID(), result, materialx_tools_detail::As<TQvxMaterialX>(ARootObject)};
  lastFilled() = {ARootObject, ARootObject->UniqueID()};
  return result;
}

TMaterialXIPCache::TPropertyCachesRec* TMaterialXIPCache::UpdateCacheFor(TQvxObservableObject* ARootObject) {
  std::lock_guard guard(lock());
  lastRecord() = {};
  records().erase(ARootObject->UniqueID());
  return PopulateCacheFor(ARootObject);
}

TMaterialXIPCache::TPropertyCachesRec* TMaterialXIPCache::currentRecordOf(TQvxObservableObject* ARootObject) {
  TPropertyCachesRec* record = recordOf(ARootObject);
  // A record of an older shape of the tree may point at freed properties: it is
  // rebuilt before anything in it is read.
  if (!record || record->FStructureSerial != currentSerialOf(ARootObject)) record = UpdateCacheFor(ARootObject);
  return record;
}

bool TMaterialXIPCache::lookupIn(TQvxObservableObject* ARootObject, TPropertyCachesRec* ARecord,
                                 const TMXPrehashedName& APropertyName, TGetPropertyFilterRec AFilter,
                                 TQvxIntrinsicProperty*& AIntrinsicProperty) {
  bool stale = false;
  if (ARecord->TryGetCachedProperty(APropertyName, AFilter, AIntrinsicProperty, &stale)) return true;
  AIntrinsicProperty = nullptr;
  if (!stale) return false;
  // A property renamed since the record was filled no longer answers to the
  // name it was entered under: the record is filled again once.
  ARecord = UpdateCacheFor(ARootObject);
  if (!ARecord->TryGetCachedProperty(APropertyName, AFilter, AIntrinsicProperty)) {
    AIntrinsicProperty = nullptr;
    return false;
  }
  return true;
}

bool TMaterialXIPCache::TryGetCachedProperty(TQvxObservableObject* ARootObject, const std::string& APropertyName,
                                             TGetPropertyFilterRec AFilter,
                                             TQvxIntrinsicProperty*& AIntrinsicProperty) {
  AIntrinsicProperty = nullptr;
  if (!IsCachingEnabled() || !ARootObject) return false;
  std::lock_guard guard(lock());
  return lookupIn(ARootObject, currentRecordOf(ARootObject),
                  TMXPrehashedName{APropertyName, TMXNameHashAsciiCI{}(APropertyName)}, AFilter, AIntrinsicProperty);
}

bool TMaterialXIPCache::TryGetCachedOwnAndTreeProperty(TQvxObservableObject* ARootObject,
                                                       const std::string& APropertyName, TGetPropertyFilterRec AFilter,
                                                       TQvxIntrinsicProperty*& AOwn,
                                                       TQvxIntrinsicProperty*& AIntrinsicProperty, bool* AAbsent) {
  return tryOwnAndTree(ARootObject, APropertyName, TMXPrehashedName{APropertyName, TMXNameHashAsciiCI{}(APropertyName)},
                       AFilter, AOwn, AIntrinsicProperty, AAbsent, kNoNumber);
}

bool TMaterialXIPCache::TryGetCachedOwnAndTreeProperty(TQvxObservableObject* ARootObject, const TMXName& APropertyName,
                                                       TGetPropertyFilterRec AFilter, TQvxIntrinsicProperty*& AOwn,
                                                       TQvxIntrinsicProperty*& AIntrinsicProperty, bool* AAbsent) {
  return tryOwnAndTree(ARootObject, APropertyName.Text(), APropertyName.Prehashed(), AFilter, AOwn, AIntrinsicProperty,
                       AAbsent, APropertyName.Number());
}

bool TMaterialXIPCache::tryOwnAndTree(TQvxObservableObject* ARootObject, const std::string& APropertyName,
                                      const TMXPrehashedName& AName, TGetPropertyFilterRec AFilter,
                                      TQvxIntrinsicProperty*& AOwn, TQvxIntrinsicProperty*& AIntrinsicProperty,
                                      bool* AAbsent, std::uint32_t ANumber) {
  AOwn = nullptr;
  AIntrinsicProperty = nullptr;
  if (AAbsent) *AAbsent = false;
  if (!IsCachingEnabled() || !ARootObject) return false;
  std::lock_guard guard(lock());
  TPropertyCachesRec* record = currentRecordOf(ARootObject);
  // A name asked before of this record answers from its memo; a record rebuilt
  // since (another tree) starts with an empty one.
  const std::size_t memo = memoIndex(ANumber, AFilter);
  if (memo < record->FByNumber.size()) {
    // As for a hit of the maps (see lookupIn), the property must still answer
    // to the name.
    const TPropertyCachesRec::TAnswer& hit = record->FByNumber[memo];
    if (hit.Property && answersTo(hit.Declaration, ANumber, AName)) {
      AIntrinsicProperty = hit.Property;
      return true;
    }
  }
  // One hash for the probes of the own and the tree's maps.
  const TMXPrehashedName& name = AName;
  if (record->FOwnHashBits & (std::uint64_t{1} << (name.Hash % 64))) {
    if (TQvxIntrinsicProperty* own = record->FOwn.Find(name)) {
      AOwn = own;
      if (AOwn->IsDerived() ? AFilter.AllowDerived : AFilter.AllowNonDerived) {
        remember(ARootObject, memo, AOwn);
        return true;
      }
    }
  }
  // A miss of a record filled from the whole tree is final; the walk also
  // trims blanks around the name, which the record's keys do not.
  if (!lookupIn(ARootObject, record, name, AFilter, AIntrinsicProperty)) {
    if (AAbsent) {
      const TPropertyCachesRec* current = recordOf(ARootObject);
      *AAbsent = current && current->FComplete && !APropertyName.empty() && !IsBlankOrControl(APropertyName.front()) &&
                 !IsBlankOrControl(APropertyName.back());
    }
  } else if (!AOwn) {
    // An own property of the name that the filter leaves out makes the caller
    // look further than the record: only a plain answer is remembered.
    remember(ARootObject, memo, AIntrinsicProperty);
  }
  return true;
}

bool TMaterialXIPCache::answersTo(const TQvxIntrinsicPropertyDeclaration* ADeclaration, std::uint32_t,
                                  const TMXPrehashedName& AName) {
  if (!ADeclaration) return false;
  const std::string_view declared = ADeclaration->OriginalName();
  return TMXNameEqualAsciiCI{}(declared, AName.Name);
}

std::size_t TMaterialXIPCache::memoIndex(std::uint32_t ANumber, TGetPropertyFilterRec AFilter) {
  if (ANumber == kNoNumber || AFilter.AllowDerived == AFilter.AllowNonDerived) return ~std::size_t{0};
  return static_cast<std::size_t>(ANumber) * 2 + (AFilter.AllowDerived ? 0 : 1);
}

void TMaterialXIPCache::remember(TQvxObservableObject* ARootObject, std::size_t AMemoIndex,
                                 TQvxIntrinsicProperty* AProperty) {
  if (AMemoIndex == ~std::size_t{0} || !AProperty) return;
  // The record current now (a lookup may have rebuilt it on the way).
  TPropertyCachesRec* record = recordOf(ARootObject);
  if (!record || record->FStructureSerial != currentSerialOf(ARootObject)) return;
  if (AMemoIndex >= record->FByNumber.size()) record->FByNumber.resize(AMemoIndex + 1);
  record->FByNumber[AMemoIndex] = {AProperty, AProperty->Declaration()};
}

std::uint32_t TMXName::NumberOf(const std::string& AText) {
  // Names are made once each (statics, a getter's captures): the table stays
  // as small as the set of names the getters read.
  static std::mutex mutex;
  static std::unordered_map<std::string, std::uint32_t> numbers;
  std::lock_guard guard(mutex);
  return numbers.try_emplace(AText, static_cast<std::uint32_t>(numbers.size())).first->second;
}

void TMaterialXIPCache::CacheProperty(TQvxObservableObject* ARootObject, TQvxIntrinsicProperty* AIntrinsicProperty) {
  std::lock_guard guard(lock());
  if (!IsCachingEnabled() || !ARootObject || !AIntrinsicProperty) return;
  lastRecord() = {};
  auto& slot = records()[ARootObject->UniqueID()];
  if (!slot) {
    slot = std::make_unique<TPropertyCachesRec>();
    slot->FStructureSerial = currentSerialOf(ARootObject);
  }
  slot->FShape.clear();
  slot->FByNumber.clear();
  TMXPropertyByNameTable& table = AIntrinsicProperty->IsDerived() ? slot->FDerived : slot->FNonDerived;
  const std::string_view name = declaredNameOf(AIntrinsicProperty);
  table.Set(TMXPrehashedName{name, TMXNameHashAsciiCI{}(name)}, AIntrinsicProperty);
}

}  // namespace qvx
