#include "materials/framework/core/MaterialXTools.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <array>
#include <atomic>
#include <set>
#include <shared_mutex>
#include <unordered_set>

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

// Moves the used entries of an open-addressing table of hashed entries (a
// power-of-two size, linear probing from Hash) into a table of ACapacity.
template <class TEntry, class TUsed>
void RehashLinearProbing(std::vector<TEntry>& AEntries, std::size_t ACapacity, TUsed AUsed) {
  std::vector<TEntry> old = std::move(AEntries);
  AEntries.assign(ACapacity, TEntry{});
  const std::size_t mask = AEntries.size() - 1;
  for (const TEntry& entry : old)
    if (AUsed(entry)) {
      std::size_t i = entry.Hash & mask;
      while (AUsed(AEntries[i])) i = (i + 1) & mask;
      AEntries[i] = entry;
    }
}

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

// The material found last on this thread, by address and serial number
// (another object made at the same address has another serial): the derived
// getters find their material once and then ask for it with every input they
// read.
struct TLastMaterialFound {
  const TQvxObject* Object = nullptr;
  std::uint64_t Serial = 0;
  TQvxMaterialX* Material = nullptr;
};
thread_local TLastMaterialFound lastMaterialFound;

TQvxMaterialX* rememberFound(TQvxObject* AObject, TQvxMaterialX* AMaterial) {
  if (AObject->HasUniqueIDAssigned()) lastMaterialFound = {AObject, AObject->Serial(), AMaterial};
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
// The property of that name in the material's tree: a numbered name asked
// before answers from the cache's memory of it.
TQvxIntrinsicProperty* propertyOf(TQvxMaterialX* AMaterial, const std::string& AName, TGetPropertyFilterRec AFilter) {
  return AMaterial ? TMaterialXTools::GetPropertyFromRoot(AMaterial, AName, AFilter) : nullptr;
}
TQvxIntrinsicProperty* propertyOf(TQvxMaterialX* AMaterial, const TMXName& AName, TGetPropertyFilterRec AFilter) {
  if (!AMaterial) return nullptr;
  if (TQvxIntrinsicProperty* remembered = TMaterialXIPCache::RememberedProperty(AMaterial, AName, AFilter)) {
    // A rule's read, as the general lookup traces it.
    TMaterialXReadTrace::NoteProperty(remembered);
    return remembered;
  }
  return TMaterialXTools::GetPropertyFromRoot(AMaterial, AName, AFilter);
}

template <class P, class N>
P* findTyped(TQvxObject* AObject, const N& AName, TGetPropertyFilterRec AFilter, const char* ATypeWord,
             TQvxMaterialX** AMaterial = nullptr) {
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObject);
  TQvxIntrinsicProperty* property = propertyOf(material, AName, AFilter);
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
  TQvxIntrinsicProperty* property = propertyOf(material, AName, AFilter);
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
      AObject->Serial() == lastMaterialFound.Serial)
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
// Read traces

TMaterialXReadTrace::TMaterialXReadTrace() : FOuter(FActive) { FActive = this; }

TMaterialXReadTrace::~TMaterialXReadTrace() { FActive = FOuter; }

// ---------------------------------------------------------------------------
// Finding one property

namespace {

// N: a text or a name hashed once.
template <class N>
TQvxIntrinsicProperty* untracedPropertyFromRoot(TQvxObservableObject* ARootObject, const N& APropertyName,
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

// A rule being traced reads the property found.
template <class N>
TQvxIntrinsicProperty* propertyFromRoot(TQvxObservableObject* ARootObject, const N& APropertyName,
                                        TGetPropertyFilterRec AFilter) {
  TQvxIntrinsicProperty* found = untracedPropertyFromRoot(ARootObject, APropertyName, AFilter);
  if (found) TMaterialXReadTrace::NoteProperty(found);
  return found;
}

}  // namespace

// ---------------------------------------------------------------------------
// Rule inputs

namespace rule_inputs_detail {

// Past this many declarations (made one per material, say) every property counts as read.
constexpr std::size_t kMaxKnown = std::size_t{1} << 20;

// The inputs this thread has added or found known (a part of the known ones),
// and a direct-mapped filter of some of them in front of the set.
struct TKnownHere {
  std::unordered_set<std::uint64_t> Keys;
  std::array<std::uint64_t, 512> Seen{};
};
thread_local TKnownHere knownHere;

struct TKnown {
  std::shared_mutex Lock;
  std::unordered_set<std::uint64_t> Keys;
  std::atomic<bool> Overflowed{false};
};
TKnown& known() {
  static TKnown* instance = new TKnown;  // kept to the program's end: read by destructors of statics too
  return *instance;
}

}  // namespace rule_inputs_detail

void TMXRuleInputs::Add(std::span<const std::uint64_t> AKeys) {
  using namespace rule_inputs_detail;
  TKnownHere& own = knownHere;
  std::vector<std::uint64_t> fresh;
  for (const std::uint64_t key : AKeys) {
    // A property without a declaration counts as read anyway (see IsInput).
    if (key == 0) continue;
    std::uint64_t& seen = own.Seen[(key >> 4) % own.Seen.size()];
    if (seen == key) continue;
    seen = key;
    if (own.Keys.size() >= kMaxKnown || own.Keys.insert(key).second) fresh.push_back(key);
  }
  if (fresh.empty()) return;
  TKnown& all = known();
  std::unique_lock lock(all.Lock);
  all.Keys.insert(fresh.begin(), fresh.end());
  if (all.Keys.size() > kMaxKnown) all.Overflowed.store(true);
}

bool TMXRuleInputs::IsInput(const TQvxIntrinsicProperty* AProperty) {
  using namespace rule_inputs_detail;
  if (!AProperty || !AProperty->Declaration()) return true;
  const std::uint64_t key = TMaterialXReadTrace::KeyOf(AProperty);
  if (knownHere.Keys.count(key)) return true;
  TKnown& all = known();
  if (all.Overflowed.load(std::memory_order_relaxed)) return true;
  std::shared_lock lock(all.Lock);
  return all.Keys.count(key) > 0;
}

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

TQvxIntrinsicPropertyDeclaration* TMaterialXTools::GetUserPropertyDeclarationFrom(TQvxObject* ASomeObjectInHierarchy,
                                                                                  const std::string& APropertyName) {
  TQvxMaterialX* material = GetRootMaterialXFrom(ASomeObjectInHierarchy);
  if (!material) return nullptr;
  TMXPropertyCollection* collection = nullptr;
  int place = -1;
  if (TMaterialXIPCache::TryGetUnmadePlace(material, APropertyName, TGetPropertyFilterRec::User(), collection, place)) {
    const TQvxIntrinsicPropertyDeclaration* declaration = collection->UnmadeParameterDeclarationAt(place);
    TMaterialXReadTrace::NoteDeclaration(declaration);
    return const_cast<TQvxIntrinsicPropertyDeclaration*>(declaration);
  }
  TQvxIntrinsicProperty* property = GetUserPropertyFromRoot(material, APropertyName);
  return property ? property->Declaration() : nullptr;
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
  TMaterialXReadTrace::NoteAskedOutside();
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
  thread_local int counter = 0;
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
  thread_local TLastRecord last;
  return last;
}

// A property's name as its declaration holds it (empty without one), for the
// keys of the records.
std::string_view nameOf(const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  return ADeclaration ? std::string_view(ADeclaration->OriginalName()) : std::string_view();
}
std::string_view declaredNameOf(const TQvxIntrinsicProperty* AProperty) { return nameOf(AProperty->Declaration()); }

// Whether a property of that declaration answers to the name.
inline bool namesAgree(const TQvxIntrinsicPropertyDeclaration* ADeclaration, const TMXPrehashedName& AName) {
  return ADeclaration && TMXNameEqualAsciiCI{}(std::string_view(ADeclaration->OriginalName()), AName.Name);
}

}  // namespace

std::unordered_map<TUniqueID, std::unique_ptr<TMaterialXIPCache::TPropertyCachesRec>, TUniqueIDHash, TUniqueIDEqual>&
TMaterialXIPCache::records() {
  thread_local std::unordered_map<TUniqueID, std::unique_ptr<TPropertyCachesRec>, TUniqueIDHash, TUniqueIDEqual> map;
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

// ---------------------------------------------------------------------------
// The tree index

// Places of an index by name without regard to ASCII case, each under its
// declaration's name: one flat array with open addressing at most three
// quarters full, the name read from the declaration where hashes agree.
class TMXSlotByNameTable {
public:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  void Reserve(std::size_t ACount) {
    std::size_t capacity = 16;
    while (4 * ACount > 3 * capacity) capacity *= 2;
    if (capacity > FEntries.size()) grow(capacity);
  }
  std::size_t Size() const { return FSize; }
  // Keeps the first place of a name.
  void AddIfAbsent(const TMXPrehashedName& AName, const TQvxIntrinsicPropertyDeclaration* ADeclaration,
                   std::uint32_t AOrdinal) {
    if (4 * (FSize + 1) > 3 * FEntries.size()) Reserve(FSize + 1);
    const std::size_t mask = FEntries.size() - 1;
    for (std::size_t i = AName.Hash & mask;; i = (i + 1) & mask) {
      TEntry& entry = FEntries[i];
      if (!entry.Declaration) {
        entry = {ADeclaration, AName.Hash, AOrdinal, kNone};
        ++FSize;
        return;
      }
      if (entry.Hash == AName.Hash && TMXNameEqualAsciiCI{}(nameOf(entry.Declaration), AName.Name)) return;
    }
  }
  // The entry of the name (null when the table holds none); AStale as
  // TMXPropertyByNameTable::Find sets it.
  struct TEntry {
    const TQvxIntrinsicPropertyDeclaration* Declaration = nullptr;  // null: a free entry
    std::size_t Hash = 0;
    std::uint32_t Ordinal = 0;
    // The index's dense number of the place once it has been asked for.
    std::uint32_t Asked = ~std::uint32_t{0};
  };
  TEntry* Find(const TMXPrehashedName& AName, bool* AStale) {
    if (FEntries.empty()) return nullptr;
    const std::size_t mask = FEntries.size() - 1;
    for (std::size_t i = AName.Hash & mask;; i = (i + 1) & mask) {
      TEntry& entry = FEntries[i];
      if (!entry.Declaration) return nullptr;
      if (entry.Hash != AName.Hash) continue;
      if (TMXNameEqualAsciiCI{}(nameOf(entry.Declaration), AName.Name)) return &entry;
      if (AStale) *AStale = true;
    }
  }

private:
  void grow(std::size_t ACapacity) {
    RehashLinearProbing(FEntries, ACapacity, [](const TEntry& AEntry) { return AEntry.Declaration != nullptr; });
  }
  std::vector<TEntry> FEntries;
  std::size_t FSize = 0;
};

// Where each name sits in a tree of one layout: the collections in walk order
// (class and property count), each place's declaration and the text of its
// name as the index was made, and the first place of each name by kind. The
// index holds pointers of trees it was made from and compares them only: a
// tree is found to have this layout before anything of the index is read for
// it, and the declarations it then reads are that live tree's.
struct TMXTreeIndex {
  struct TCollection {
    const ClassInfo* Class = nullptr;
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
  };
  struct TSlot {
    const TQvxIntrinsicPropertyDeclaration* Declaration = nullptr;
    const char* NameData = nullptr;
    std::size_t NameSize = 0;
    std::uint32_t Collection = 0;
    std::uint32_t Place = 0;
    // A declared property of the collection (not a parameter) not made where
    // the index was made.
    bool Unmade = false;
  };
  // The memory of a numbered name (see TMaterialXIPCache::memoIndex): not yet
  // asked, no property of the name in the tree, or kFirstPlace + the asked
  // number of its place.
  static constexpr std::uint32_t kUnknown = 0;
  static constexpr std::uint32_t kAbsent = 1;
  static constexpr std::uint32_t kFirstPlace = 2;

  const ClassInfo* RootClass = nullptr;
  std::uint64_t Signature = 0;
  std::vector<TCollection> Collections;
  std::vector<TSlot> Slots;
  TMXSlotByNameTable Derived;
  TMXSlotByNameTable NonDerived;
  // With the answer, the declaration of its place (null for another answer),
  // so that a memory is checked against the name in one more read.
  struct TMemo {
    std::uint32_t Answer = kUnknown;
    const TQvxIntrinsicPropertyDeclaration* Declaration = nullptr;
  };
  std::vector<TMemo> Memo;
  // The places asked for are numbered once per index, densely, so that a
  // record keeps the few properties asked of it side by side: the number of
  // each place (kNotAsked before it is asked for), and the place and the
  // declaration of each number.
  static constexpr std::uint32_t kNotAsked = ~std::uint32_t{0};
  std::vector<std::uint32_t> Asked;
  std::vector<std::uint32_t> AskedOrdinals;
  std::vector<const TQvxIntrinsicPropertyDeclaration*> AskedDeclarations;
  std::uint32_t AskedNumberOf(std::uint32_t AOrdinal);
  // Set when a declaration of the layout was found renamed: the index is not
  // given to another tree again.
  bool Dead = false;
};

bool TMaterialXIPCache::TPropertyCachesRec::TryGetCachedProperty(const std::string& APropertyName,
                                                                 TGetPropertyFilterRec AFilter,
                                                                 TQvxIntrinsicProperty*& AIntrinsicProperty) {
  return TryGetCachedProperty(TMXPrehashedName{APropertyName, TMXNameHashAsciiCI{}(APropertyName)}, AFilter,
                              AIntrinsicProperty);
}

std::uint32_t TMXTreeIndex::AskedNumberOf(std::uint32_t AOrdinal) {
  std::uint32_t& asked = Asked[AOrdinal];
  if (asked == kNotAsked) {
    asked = static_cast<std::uint32_t>(AskedOrdinals.size());
    AskedOrdinals.push_back(AOrdinal);
    AskedDeclarations.push_back(Slots[AOrdinal].Declaration);
  }
  return asked;
}

TQvxIntrinsicProperty* TMaterialXIPCache::TPropertyCachesRec::resolveAsked(std::uint32_t AAsked) {
  if (AAsked >= FAsked.size()) FAsked.resize(std::max<std::size_t>(AAsked + 1, 2 * FAsked.size()), nullptr);
  // A declared property of the collection not made yet is made now, on the
  // question for its name (the first place of the name answers).
  const TMXTreeIndex::TSlot& slot = FIndex->Slots[FIndex->AskedOrdinals[AAsked]];
  TMXPropertyCollection* collection = FCollections[slot.Collection];
  TQvxIntrinsicProperty* made = collection->MakePlace(static_cast<int>(slot.Place));
  if (!made && slot.Declaration) made = collection->GetIntrinsicPropertyByName(slot.Declaration->OriginalName());
  FAsked[AAsked] = made;
  return made;
}

bool TMaterialXIPCache::TPropertyCachesRec::TryGetCachedProperty(const TMXPrehashedName& key,
                                                                 TGetPropertyFilterRec AFilter,
                                                                 TQvxIntrinsicProperty*& AIntrinsicProperty,
                                                                 bool* AStale, std::uint32_t* AAsked) {
  if (AAsked) *AAsked = kNoOrdinal;
  const auto ask = [&](const TMXPropertyByNameTable& AOneByOne, TMXSlotByNameTable* AIndexed) {
    if (FOneByOne)
      if (TQvxIntrinsicProperty* found = AOneByOne.Find(key, AStale)) {
        AIntrinsicProperty = found;
        return true;
      }
    if (!AIndexed) return false;
    TMXSlotByNameTable::TEntry* entry = AIndexed->Find(key, AStale);
    if (!entry) return false;
    if (entry->Asked == TMXSlotByNameTable::kNone) entry->Asked = FIndex->AskedNumberOf(entry->Ordinal);
    TQvxIntrinsicProperty* found = AskedProperty(entry->Asked);
    if (!found) return false;
    AIntrinsicProperty = found;
    if (AAsked) *AAsked = entry->Asked;
    return true;
  };
  if (AFilter.AllowNonDerived) {
    if (ask(FNonDerived, FIndex ? &FIndex->NonDerived : nullptr)) return true;
    if (!AFilter.AllowDerived) return false;
  }
  if (AFilter.AllowDerived) return ask(FDerived, FIndex ? &FIndex->Derived : nullptr);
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
  RehashLinearProbing(FEntries, ACapacity, [](const TEntry& AEntry) { return AEntry.Property != nullptr; });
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

void TMaterialXIPCache::EnableCaching() { ++enableCounter(); }

void TMaterialXIPCache::DisableCaching() {
  if (enableCounter() == 0) return;
  if (--enableCounter() == 0) {
    lastRecord() = {};
    records().clear();
  }
}

namespace {

// The indexes made last, the one used last first: a few layouts (the classes
// and configurations of the materials in hand) cover a whole run. Kept past
// the caching, as an index is compared with a tree before it is read for it.
// A project's soils alone take one layout a model (17 of them), built in turn:
// with fewer kept, each fill would drop the index the next one needs.
constexpr std::size_t kIndexesKept = 32;
std::vector<std::shared_ptr<TMXTreeIndex>>& treeIndexes() {
  thread_local std::vector<std::shared_ptr<TMXTreeIndex>> indexes;
  return indexes;
}

std::uint64_t mixSignature(std::uint64_t ASignature, std::uint64_t AValue) {
  ASignature ^= AValue + 0x9E3779B97F4A7C15ull + (ASignature << 6) + (ASignature >> 2);
  return ASignature;
}

// Whether the tree of these collections has the index's layout.
bool treeHasLayout(const TMXTreeIndex& AIndex, const std::vector<TMXPropertyCollection*>& collections) {
  if (collections.size() != AIndex.Collections.size()) return false;
  for (std::size_t k = 0; k < collections.size(); ++k) {
    const TMXPropertyCollection* collection = collections[k];
    const TMXTreeIndex::TCollection& expected = AIndex.Collections[k];
    const int count = collection->PropertySlotCount();
    if (expected.Class != &collection->ClassType() || expected.Count != static_cast<std::uint32_t>(count)) return false;
    for (int i = 0; i < count; ++i) {
      const TMXTreeIndex::TSlot& slot = AIndex.Slots[expected.First + static_cast<std::uint32_t>(i)];
      TQvxIntrinsicProperty* property = nullptr;
      bool declaredUnmade = false;
      // A declared property of the collection's class, not made here as it
      // was not where the index was made: the class gives the place.
      const TQvxIntrinsicPropertyDeclaration* declaration =
          collection->PlaceDeclarationAt(i, property, declaredUnmade, !slot.Unmade);
      if (declaredUnmade && slot.Unmade) continue;
      if (declaration != slot.Declaration) return false;
      if (declaration) {
        // The text too: a declaration renamed since the index was made has
        // other keys than the index's.
        const std::string& name = declaration->OriginalName();
        if (name.data() != slot.NameData || name.size() != slot.NameSize) return false;
      }
    }
  }
  return true;
}

// A new index of the layout of these collections.
std::shared_ptr<TMXTreeIndex> makeTreeIndex(const ClassInfo* ARootClass, std::uint64_t ASignature,
                                            const std::vector<TMXPropertyCollection*>& ACollections) {
  auto index = std::make_shared<TMXTreeIndex>();
  index->RootClass = ARootClass;
  index->Signature = ASignature;
  // The tables start at the size of the last index made (the trees of one
  // class are alike), so that they are not rehashed on the way.
  thread_local std::size_t derivedHint = 0;
  thread_local std::size_t nonDerivedHint = 0;
  thread_local std::size_t slotHint = 0;
  index->Derived.Reserve(derivedHint);
  index->NonDerived.Reserve(nonDerivedHint);
  index->Slots.reserve(slotHint);
  index->Collections.reserve(ACollections.size());
  for (std::size_t k = 0; k < ACollections.size(); ++k) {
    const TMXPropertyCollection* collection = ACollections[k];
    TMXSlotByNameTable& table =
        collection->CollectionClassType().GetConstructorType() == mxpctDerived ? index->Derived : index->NonDerived;
    const int count = collection->PropertySlotCount();
    index->Collections.push_back(
        {&collection->ClassType(), static_cast<std::uint32_t>(index->Slots.size()), static_cast<std::uint32_t>(count)});
    for (int i = 0; i < count; ++i) {
      TQvxIntrinsicProperty* property = nullptr;
      bool declaredUnmade = false;
      const TQvxIntrinsicPropertyDeclaration* declaration = collection->PlaceDeclarationAt(i, property, declaredUnmade);
      const std::string_view name = nameOf(declaration);
      const auto ordinal = static_cast<std::uint32_t>(index->Slots.size());
      index->Slots.push_back({declaration, name.data(), name.size(), static_cast<std::uint32_t>(k),
                              static_cast<std::uint32_t>(i), declaredUnmade && declaration});
      // Each collection's properties go to the table of its kind, and a table
      // keeps the first place of a name, as a lookup finds it.
      if (declaration) table.AddIfAbsent(TMXPrehashedName{name, TMXNameHashAsciiCI{}(name)}, declaration, ordinal);
    }
  }
  derivedHint = index->Derived.Size();
  nonDerivedHint = index->NonDerived.Size();
  slotHint = index->Slots.size();
  index->Asked.assign(index->Slots.size(), TMXTreeIndex::kNotAsked);
  return index;
}

}  // namespace

void TMaterialXIPCache::fillFromTree(TQvxObservableObject* ARootObject, TPropertyCachesRec& ARecord) {
  // The trees of one class are alike: the list starts at the length of the last.
  thread_local std::size_t collectionHint = 0;
  ARecord.FCollections.clear();
  ARecord.FCollections.reserve(collectionHint);
  std::uint64_t signature = 0;
  TMaterialXTools::EnumeratePropertyCollections(ARootObject, [&](TMXPropertyCollection* ACollection) {
    ARecord.FCollections.push_back(ACollection);
    signature = mixSignature(signature, reinterpret_cast<std::uintptr_t>(&ACollection->ClassType()));
    signature = mixSignature(signature, static_cast<std::uint64_t>(ACollection->PropertySlotCount()));
    return false;
  });
  collectionHint = ARecord.FCollections.size();
  const ClassInfo* rootClass = &ARootObject->ClassType();
  std::vector<std::shared_ptr<TMXTreeIndex>>& indexes = treeIndexes();
  std::erase_if(indexes, [](const std::shared_ptr<TMXTreeIndex>& AIndex) { return AIndex->Dead; });
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    const std::shared_ptr<TMXTreeIndex>& index = indexes[i];
    if (index->RootClass != rootClass || index->Signature != signature || !treeHasLayout(*index, ARecord.FCollections))
      continue;
    ARecord.FIndex = index;
    std::rotate(indexes.begin(), indexes.begin() + static_cast<std::ptrdiff_t>(i),
                indexes.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return;
  }
  ARecord.FIndex = makeTreeIndex(rootClass, signature, ARecord.FCollections);
  indexes.insert(indexes.begin(), ARecord.FIndex);
  if (indexes.size() > kIndexesKept) indexes.pop_back();
}

bool TMaterialXIPCache::IsCachingEnabled() { return enableCounter() > 0; }

int TMaterialXIPCache::CachedRootCount() { return static_cast<int>(records().size()); }

TMaterialXIPCache::TPropertyCachesRec* TMaterialXIPCache::PopulateCacheFor(TQvxObservableObject* ARootObject) {
  auto record = std::make_unique<TPropertyCachesRec>();
  record->FStructureSerial = currentSerialOf(ARootObject);
  record->FComplete = true;
  fillFromTree(ARootObject, *record);
  const int ownCount = ARootObject->GetIntrinsicPropertiesCount();
  for (int i = 0; i < ownCount; ++i) {
    TQvxIntrinsicProperty* property = ARootObject->GetIntrinsicProperty(i);
    if (!property) continue;
    const std::string_view name = declaredNameOf(property);
    const std::size_t hash = TMXNameHashAsciiCI{}(name);
    record->FOwn.AddIfAbsent(TMXPrehashedName{name, hash}, property);
    record->FOwnHashBits |= std::uint64_t{1} << (hash % 64);
  }
  TPropertyCachesRec* result = record.get();
  lastRecord() = {};
  records()[ARootObject->UniqueID()] = std::move(record);
  lastRecord() = {ARootObject, ARootObject->UniqueID(), result, materialx_tools_detail::As<TQvxMaterialX>(ARootObject)};
  return result;
}

TMaterialXIPCache::TPropertyCachesRec* TMaterialXIPCache::UpdateCacheFor(TQvxObservableObject* ARootObject) {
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
                                 TQvxIntrinsicProperty*& AIntrinsicProperty, std::uint32_t* AAsked) {
  bool stale = false;
  if (ARecord->TryGetCachedProperty(APropertyName, AFilter, AIntrinsicProperty, &stale, AAsked)) return true;
  AIntrinsicProperty = nullptr;
  if (!stale) return false;
  // A property renamed since the record was filled no longer answers to the
  // name it was entered under: the record is filled again once, from an index
  // made afresh (the old one's keys are of the old names).
  if (ARecord->FIndex) ARecord->FIndex->Dead = true;
  ARecord = UpdateCacheFor(ARootObject);
  if (!ARecord->TryGetCachedProperty(APropertyName, AFilter, AIntrinsicProperty, nullptr, AAsked)) {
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
  TPropertyCachesRec* record = currentRecordOf(ARootObject);
  // The root's own properties first (one hash for the probes of the own and
  // the tree's maps).
  const TMXPrehashedName& name = AName;
  if (record->FOwnHashBits & (std::uint64_t{1} << (name.Hash % 64))) {
    if (TQvxIntrinsicProperty* own = record->FOwn.Find(name)) {
      AOwn = own;
      if (AOwn->IsDerived() ? AFilter.AllowDerived : AFilter.AllowNonDerived) return true;
    }
  }
  // A miss of a record filled from the whole tree is final; the walk also
  // trims blanks around the name, which the record's keys do not.
  const auto finalMiss = [&] {
    return !APropertyName.empty() && !IsBlankOrControl(APropertyName.front()) &&
           !IsBlankOrControl(APropertyName.back());
  };
  // A name asked before of a tree of this layout answers from the index's
  // memory of it, unless the record holds properties cached one by one.
  const std::size_t memo = memoIndex(ANumber, AFilter);
  TMXTreeIndex* index = record->FIndex.get();
  if (index && memo < index->Memo.size() && !record->FOneByOne) {
    const TMXTreeIndex::TMemo& memory = index->Memo[memo];
    const std::uint32_t answer = memory.Answer;
    if (answer == TMXTreeIndex::kAbsent && record->FComplete && finalMiss()) {
      if (AAbsent) *AAbsent = true;
      return true;
    }
    if (answer >= TMXTreeIndex::kFirstPlace) {
      // As for a hit of the maps (see lookupIn), the place must still answer
      // to the name.
      const std::uint32_t asked = answer - TMXTreeIndex::kFirstPlace;
      if (namesAgree(memory.Declaration, AName))
        if (TQvxIntrinsicProperty* found = record->AskedProperty(asked)) {
          AIntrinsicProperty = found;
          return true;
        }
    }
  }
  std::uint32_t asked = TPropertyCachesRec::kNoOrdinal;
  if (!lookupIn(ARootObject, record, name, AFilter, AIntrinsicProperty, &asked)) {
    const TPropertyCachesRec* current = recordOf(ARootObject);
    const bool absent = current && current->FComplete && finalMiss();
    if (AAbsent) *AAbsent = absent;
    if (absent) remember(ARootObject, memo, TPropertyCachesRec::kNoOrdinal, true);
  } else if (asked != TPropertyCachesRec::kNoOrdinal) {
    remember(ARootObject, memo, asked, false);
  }
  return true;
}

bool TMaterialXIPCache::TryGetUnmadePlace(TQvxObservableObject* ARootObject, const std::string& APropertyName,
                                          TGetPropertyFilterRec AFilter, TMXPropertyCollection*& ACollection,
                                          int& APlace, TQvxIntrinsicProperty** AMade) {
  ACollection = nullptr;
  APlace = -1;
  if (AMade) *AMade = nullptr;
  if (!IsCachingEnabled() || !ARootObject) return false;
  TPropertyCachesRec* record = currentRecordOf(ARootObject);
  if (record->FOneByOne || !record->FIndex) return false;
  const TMXPrehashedName name{APropertyName, TMXNameHashAsciiCI{}(APropertyName)};
  // The root's own property of the name answers first.
  if (record->FOwnHashBits & (std::uint64_t{1} << (name.Hash % 64)))
    if (TQvxIntrinsicProperty* own = record->FOwn.Find(name))
      if (own->IsDerived() ? AFilter.AllowDerived : AFilter.AllowNonDerived) {
        if (!AMade) return false;
        *AMade = own;
        return true;
      }
  // The tables in the order of TryGetCachedProperty: the first that holds the
  // name gives the answer's place.
  const auto placeIn = [&](TMXSlotByNameTable& ATable) -> int {
    bool stale = false;
    TMXSlotByNameTable::TEntry* entry = ATable.Find(name, &stale);
    if (stale) return -2;
    if (!entry) return -1;
    const TMXTreeIndex::TSlot& slot = record->FIndex->Slots[entry->Ordinal];
    TMXPropertyCollection* collection = record->FCollections[slot.Collection];
    const int place = static_cast<int>(slot.Place);
    if (collection->UnmadeParameterDeclarationAt(place) != slot.Declaration || !slot.Declaration) {
      // Made (or to be made as any lookup makes it): the cached lookup's answer.
      if (AMade) {
        if (entry->Asked == TMXSlotByNameTable::kNone) entry->Asked = record->FIndex->AskedNumberOf(entry->Ordinal);
        if ((*AMade = record->AskedProperty(entry->Asked))) return place;
      }
      return -2;
    }
    ACollection = collection;
    APlace = place;
    return place;
  };
  if (AFilter.AllowNonDerived) {
    const int place = placeIn(record->FIndex->NonDerived);
    if (place != -1) return place >= 0;
    if (!AFilter.AllowDerived) return false;
  }
  if (AFilter.AllowDerived) return placeIn(record->FIndex->Derived) >= 0;
  return false;
}

TQvxIntrinsicProperty* TMaterialXIPCache::RememberedProperty(TQvxObservableObject* ARootObject,
                                                             const TMXName& APropertyName,
                                                             TGetPropertyFilterRec AFilter) {
  // The conditions under which tryOwnAndTree answers from the memory, checked
  // in its order, the root's own properties left to it.
  if (enableCounter() <= 0 || !ARootObject) return nullptr;
  const TLastRecord& last = lastRecord();
  if (!last.Record || !last.Material || last.Root != ARootObject || !(last.ID == ARootObject->UniqueID()))
    return nullptr;
  TPropertyCachesRec* record = last.Record;
  if (record->FStructureSerial != last.Material->StructureSerial() || record->FOneByOne) return nullptr;
  const TMXPrehashedName name = APropertyName.Prehashed();
  if (record->FOwnHashBits & (std::uint64_t{1} << (name.Hash % 64))) return nullptr;
  const std::size_t memo = memoIndex(APropertyName.Number(), AFilter);
  const TMXTreeIndex* index = record->FIndex.get();
  if (!index || memo >= index->Memo.size()) return nullptr;
  const TMXTreeIndex::TMemo& memory = index->Memo[memo];
  if (memory.Answer < TMXTreeIndex::kFirstPlace || !namesAgree(memory.Declaration, name)) return nullptr;
  return record->AskedProperty(memory.Answer - TMXTreeIndex::kFirstPlace);
}

std::size_t TMaterialXIPCache::memoIndex(std::uint32_t ANumber, TGetPropertyFilterRec AFilter) {
  if (ANumber == kNoNumber || AFilter.AllowDerived == AFilter.AllowNonDerived) return ~std::size_t{0};
  return static_cast<std::size_t>(ANumber) * 2 + (AFilter.AllowDerived ? 0 : 1);
}

void TMaterialXIPCache::remember(TQvxObservableObject* ARootObject, std::size_t AMemoIndex, std::uint32_t AAsked,
                                 bool AAbsent) {
  if (AMemoIndex == ~std::size_t{0}) return;
  // The record current now (a lookup may have rebuilt it on the way), and only
  // one whose answers are its index's alone.
  TPropertyCachesRec* record = recordOf(ARootObject);
  if (!record || !record->FIndex || record->FStructureSerial != currentSerialOf(ARootObject) || record->FOneByOne)
    return;
  TMXTreeIndex& index = *record->FIndex;
  if (AMemoIndex >= index.Memo.size()) index.Memo.resize(AMemoIndex + 1);
  if (AAbsent) {
    index.Memo[AMemoIndex] = {TMXTreeIndex::kAbsent, nullptr};
    return;
  }
  index.Memo[AMemoIndex] = {TMXTreeIndex::kFirstPlace + AAsked, index.AskedDeclarations[AAsked]};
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
  if (!IsCachingEnabled() || !ARootObject || !AIntrinsicProperty) return;
  lastRecord() = {};
  auto& slot = records()[ARootObject->UniqueID()];
  if (!slot) {
    slot = std::make_unique<TPropertyCachesRec>();
    slot->FStructureSerial = currentSerialOf(ARootObject);
  }
  slot->FOneByOne = true;
  TMXPropertyByNameTable& table = AIntrinsicProperty->IsDerived() ? slot->FDerived : slot->FNonDerived;
  const std::string_view name = declaredNameOf(AIntrinsicProperty);
  table.Set(TMXPrehashedName{name, TMXNameHashAsciiCI{}(name)}, AIntrinsicProperty);
}

}  // namespace qvx
