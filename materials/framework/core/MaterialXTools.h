// The material tools: finding the material that owns an object, walking a
// material's tree of property collections, finding a parameter by name and kind
// (derived or persistent), typed reads and writes with the framework's error
// texts, and copying one property's value onto another material.
//
// Name lookups are frequent (every derived getter reads other parameters by
// name), so TMaterialXIPCache keeps a name-to-property map per root object
// while callers bracket bulk work with EnableCaching and DisableCaching. Where
// a name sits in a tree is the same for every material whose tree has the same
// collections and declarations: that index is made once per layout and shared,
// and a root's record holds its tree's collections and the property at each
// place of the index. A
// record remembers the structure serial of the root's material; a material
// whose tree has changed since (a collection rebuilt, a property added or
// removed) has its record rebuilt before any cached property is handed out, so
// the cache never hands out a property of a tree that is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CachedCast.h"
#include "core/UniqueID.h"
#include "materials/framework/core/MaterialXAssociatedParameterGroup.h"
#include "objects/DynamicValue.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxMaterialX;
class TMXPropertyCollection;
class TMXPropertyCollectionClass;
class TQvxObservableObject;
class TSystemOfUnits;

QVX_DECLARE_EXCEPTION(EMaterialXTools, Exception);
QVX_DECLARE_EXCEPTION(EMaterialXDivisionByZero, Exception);

// Which kinds of properties and collections a lookup admits.
struct TGetPropertyFilterRec {
  bool AllowDerived = false;
  bool AllowNonDerived = false;
  static constexpr TGetPropertyFilterRec User() { return {true, false}; }
  static constexpr TGetPropertyFilterRec Internal() { return {false, true}; }
};

// True stops the walk.
using TEnumeratePropertyFuncRef = std::function<bool(TQvxIntrinsicProperty* AProperty)>;
using TEnumeratePropertyCollectionFuncRef = std::function<bool(TMXPropertyCollection* ACollection)>;
// 0: go on into the group's dependencies; 1: do not descend, go on with the
// siblings; 2: skip the remaining siblings.
using TEnumerateAPGFuncRef = std::function<int(const TMXAssociatedParameterGroupClass* AAPGClass)>;

// EMaterialXDivisionByZero "Calculation failed due to division by zero." when
// |AValue| <= AEpsilon (0 stands for 1e-12).
void RaiseIfZeroDivisor(double AValue, double AEpsilon);
// ADefault when |ADenominator| <= AEpsilon (0 stands for 1e-12).
double DivideOrDefault(double ANumerator, double ADenominator, double ADefault, double AEpsilon);

class TMXName;
struct TMXTreeIndex;

class TMaterialXTools {
public:
  // The material itself, the material of a collection's parent chain, or that
  // of a property's owner; null otherwise.
  static TQvxMaterialX* GetRootMaterialXFrom(TQvxObject* AObject);
  // The root material, or AObject itself when it belongs to none: what a
  // derived getter reads its inputs from, found once for all of them (each read
  // from the property would walk up again), while a read from a property of no
  // material still reports the missing input.
  static TQvxObject* GetRootMaterialXOrSelf(TQvxObject* AObject);

  // ARootObject itself when it is a collection, then its collections depth
  // first in pre-order; stops at the first true.
  static void EnumeratePropertyCollections(TQvxObservableObject* ARootObject,
                                           const TEnumeratePropertyCollectionFuncRef& AEnumFunc);
  // Every property of every admitted collection; a true stops the walk after
  // the collection in hand is finished.
  static void EnumeratePropertiesInCollection(TQvxObservableObject* ARootObject,
                                              const TEnumeratePropertyFuncRef& AEnumFunc, TGetPropertyFilterRec AFilter,
                                              bool APublishedOnly);
  // One property per name (the first in walk order; names compare exactly),
  // leaving out the names of AExistingIPs; stops at the first true.
  static void EnumerateProperties(TQvxObservableObject* ARootObject, const TEnumeratePropertyFuncRef& AEnumFunc,
                                  TGetPropertyFilterRec AFilter,
                                  const std::vector<TQvxIntrinsicProperty*>* AExistingIPs, bool APublishedOnly);
  static void EnumerateUserProperties(TQvxObservableObject* ARootObject, const TEnumeratePropertyFuncRef& AEnumFunc,
                                      const std::vector<TQvxIntrinsicProperty*>* AExistingIPs, bool APublishedOnly);
  static void EnumerateInternalProperties(TQvxObservableObject* ARootObject, const TEnumeratePropertyFuncRef& AEnumFunc,
                                          const std::vector<TQvxIntrinsicProperty*>* AExistingIPs, bool APublishedOnly);
  static void EnumerateUserPropertiesInCollection(TMXPropertyCollection* APropertyCollection,
                                                  const TEnumeratePropertyFuncRef& AEnumFunc, bool APublishedOnly);
  static bool IsDerivedPropertyCollectionEmpty(TMXPropertyCollection* APropertyCollection);
  // The first collection of exactly that class in walk order; null when none or
  // when the object is neither a material nor a collection.
  static TMXPropertyCollection* GetPropertyCollectionByType(
      TQvxObject* ASomeObjectInHierarchy, const TMXPropertyCollectionClass* ARequestedPropertyCollectionType);
  // The published properties of the collections nested below ARootObject (not
  // its own), depth first, each collection's before those of its children.
  static std::vector<TQvxObject*> GetNestedPublishedProperties(TQvxObservableObject* ARootObject);
  // EMaterialXTools "Unknown APG result enum encountered: %d" for an answer
  // other than 0, 1 and 2.
  static void EnumerateDependentAPGs(const TMXAssociatedParameterGroupClass* ARootAPGClass,
                                     const TEnumerateAPGFuncRef& AEnumFunc);
  // The zero-based position among the published derived properties of the name
  // or of its first alias that a property carries; -1 and "" when none.
  static int FindPositionOfIntrinsicPropertyOrAlias(TQvxObject* ASomeObjectInHierarchy,
                                                    const std::string& APropertyName, std::string& AFoundAlias);
  static int FindPositionOfIntrinsicPropertyOrAlias(TQvxObject* ASomeObjectInHierarchy,
                                                    const std::string& APropertyName);

  // ---- finding one property (null when none; never raises)
  static TQvxIntrinsicProperty* GetPropertyFromRoot(TQvxObservableObject* ARootObject, const std::string& APropertyName,
                                                    TGetPropertyFilterRec AFilter);
  // The same by a name hashed once (a getter's input read at every call).
  static TQvxIntrinsicProperty* GetPropertyFromRoot(TQvxObservableObject* ARootObject, const TMXName& APropertyName,
                                                    TGetPropertyFilterRec AFilter);
  static TQvxIntrinsicProperty* GetUserPropertyFromRoot(TQvxMaterialX* AMaterialX, const std::string& APropertyName);
  static TQvxIntrinsicProperty* GetInternalPropertyFromRoot(TQvxMaterialX* AMaterialX,
                                                            const std::string& APropertyName);
  static TQvxIntrinsicProperty* GetUserPropertyFrom(TQvxObject* ASomeObjectInHierarchy,
                                                    const std::string& APropertyName);
  static TQvxIntrinsicProperty* GetInternalPropertyFrom(TQvxObject* ASomeObjectInHierarchy,
                                                        const std::string& APropertyName);
  static TQvxIntrinsicProperty* GetUserPropertyFromPropertyCollection(TMXPropertyCollection* APropertyCollection,
                                                                      const std::string& APropertyName);
  // The declaration of what GetUserPropertyFrom finds (null when nothing),
  // traced as that lookup is; a parameter not made yet is left so.
  static TQvxIntrinsicPropertyDeclaration* GetUserPropertyDeclarationFrom(TQvxObject* ASomeObjectInHierarchy,
                                                                          const std::string& APropertyName);

  // ---- typed values: EMaterialXTools "Property \"%s\" cannot be found." when
  // missing, "Property \"%s\" is not of type <kind>." when of another class.
  static double GetUserPropertyValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName);
  static double GetInternalPropertyValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName);
  static double GetUserPropertyValueFrom(TQvxObject* ASomeObjectInHierarchy, const TMXName& AName);
  static double GetInternalPropertyValueFrom(TQvxObject* ASomeObjectInHierarchy, const TMXName& AName);
  // Read in order; the first failure raises and leaves the later values unwritten.
  static void GetUserPropertyValuesFrom(TQvxObject* ASomeObjectInHierarchy,
                                        const std::vector<std::pair<std::string, double*>>& ANamesAndValues);
  static void GetInternalPropertyValuesFrom(TQvxObject* ASomeObjectInHierarchy,
                                            const std::vector<std::pair<std::string, double*>>& ANamesAndValues);
  static bool GetUserBooleanValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName);
  static bool GetInternalBooleanValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName);
  static bool GetUserBooleanValueFrom(TQvxObject* ASomeObjectInHierarchy, const TMXName& AName);
  static bool GetInternalBooleanValueFrom(TQvxObject* ASomeObjectInHierarchy, const TMXName& AName);
  static std::string GetUserTextValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName);
  static std::string GetInternalTextValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName);
  static std::int32_t GetUserColorValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName);
  static void SetUserPropertyValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName, double AValue);
  static void SetInternalPropertyValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName, double AValue);
  static void SetUserBooleanValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName, bool AValue);
  static void SetInternalBooleanValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName, bool AValue);
  static void SetUserTextValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName,
                                   const std::string& AValue);
  static void SetUserColorValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName, std::int32_t AValue);
  // A whole table, row by row (the length a multiple of the column count):
  // doubles onto a derived table of doubles ("Property \"%s\" is not of type
  // AdvancedTableDoubles." otherwise), general values onto any derived table
  // ("... AdvancedTable."). One undo step.
  static void SetUserTableValuesFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName,
                                     const std::vector<double>& AValues);
  static void SetUserTableValuesFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName,
                                     const std::vector<TValue>& AValues);
  // A general value onto a derived property: Booleans to a Boolean property,
  // integers to an enumeration (as ordinal) or integer property, doubles to a
  // double property, texts to a text property; an array of plain values to a
  // table (an array of doubles through the doubles writer when the table is one
  // of doubles, else through the general one); EMaterialXTools "Property \"%s\"
  // cannot set from an array of this kind because the type kind is not
  // supported (%s)." for an array holding arrays, objects, streams or nested
  // values, and "Property \"%s\" cannot set from a general TValue because the
  // type kind is not supported (%d)." for any other kind.
  static void SetUserPropertyValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName,
                                       const TValue& AValue);
  // The stored typed enumeration of that name: EMaterialXTools "Property \"%s\"
  // cannot be found." or "Property \"%s\" is not an enumeration.".
  template <QvxEnum T>
  static T GetInternalEnumValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName);
  template <QvxEnum T>
  static T GetInternalEnumValueFrom(TQvxObject* ASomeObjectInHierarchy, const TMXName& AName);
  template <QvxEnum T>
  static void SetInternalEnumValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName, T AValue);
  // The derived typed enumeration of that name: "Property \"%s\" is not a
  // derived typed enumeration. It is %s" (with the class name) for another kind.
  template <QvxEnum T>
  static T GetUserEnumValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName);
  // Asks the root material's query function; false when there is no material,
  // no function or no answer.
  static bool TryGetQueryValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AValueName, double& AValue);
  static bool TryGetQueryValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AValueName,
                                   std::int64_t& AValue);
  // AValue in presentation units when units are given and the property carries
  // a unit; "Property \"%s\" is not of type Double." for a non-double property.
  static double GetPresentationValueWithPropertyQuantityType(TQvxIntrinsicProperty* AIntrinsicProperty, double AValue,
                                                             const TSystemOfUnits* ASystemOfUnits);
  static double GetPropertyPresentationValue(TQvxIntrinsicProperty* AIntrinsicProperty,
                                             const TSystemOfUnits* ASystemOfUnits);
  static double GetUserPropertyPresentationValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName,
                                                     const TSystemOfUnits* ASystemOfUnits);
  static double GetInternalPropertyPresentationValueFrom(TQvxObject* ASomeObjectInHierarchy, const std::string& AName,
                                                         const TSystemOfUnits* ASystemOfUnits);
  // The value of AIntrinsicProperty onto the material's derived property of the
  // same name (a table's rows through the general table writer); EMaterialXTools
  // "Unable to apply the intrinsic property of type %s to the material" when the
  // material has none, "Property \"%s\" is not of type AdvancedTable." when the
  // target is a table and the source is not.
  static void ApplyIntrinsicPropertyToMaterial(TQvxMaterialX* AMaterialX, TQvxIntrinsicProperty* AIntrinsicProperty);
};

// ---------------------------------------------------------------------------
// The typed enumeration readers and writers

namespace materialx_tools_detail {
// AObject as a P when its class is P or derives from it, else null: a walk up
// the class references, where a failing dynamic_cast compares type names.
// The answers are kept per class met, in a small table of each kind (class
// references live as long as the program): walks meet a few hundred classes,
// a material's collections among them, over and over. A thread's table is made
// at its first walk, so the many threads that never walk hold none.
template <class P>
P* As(TQvxObject* AObject) {
  if (!AObject) return nullptr;
  struct TAnswer {
    const ClassInfo* Type = nullptr;
    bool Is = false;
  };
  thread_local cached_cast_detail::TAnswerTable<TAnswer> table;
  TAnswer* const answers = cached_cast_detail::AnswersOf<TAnswer, 256>(table);
  const ClassInfo* type = &AObject->ClassType();
  if (!answers) return type->InheritsFrom(P::StaticClassType()) ? static_cast<P*>(AObject) : nullptr;
  TAnswer& answer = answers[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 255u];
  if (answer.Type != type) answer = {type, type->InheritsFrom(P::StaticClassType())};
  return answer.Is ? static_cast<P*>(AObject) : nullptr;
}
[[noreturn]] void RaiseNotFound(const std::string& AName);
[[noreturn]] void RaiseNotAnEnumeration(const std::string& AName);
[[noreturn]] void RaiseNotADerivedTypedEnumeration(const std::string& AName, const TQvxIntrinsicProperty* AProperty);
TQvxIntrinsicProperty* FindOrRaise(TQvxObject* AObject, const std::string& AName, TGetPropertyFilterRec AFilter);
TQvxIntrinsicProperty* FindOrRaise(TQvxObject* AObject, const TMXName& AName, TGetPropertyFilterRec AFilter);
const std::string& TextOf(const TMXName& AName);
}  // namespace materialx_tools_detail

template <QvxEnum T>
T TMaterialXTools::GetInternalEnumValueFrom(TQvxObject* AObject, const TMXName& AName) {
  auto* typed = materialx_tools_detail::As<TIPEnumerationTyped<T>>(
      materialx_tools_detail::FindOrRaise(AObject, AName, TGetPropertyFilterRec::Internal()));
  if (!typed) materialx_tools_detail::RaiseNotAnEnumeration(materialx_tools_detail::TextOf(AName));
  return typed->GetValue();
}

template <QvxEnum T>
T TMaterialXTools::GetInternalEnumValueFrom(TQvxObject* AObject, const std::string& AName) {
  auto* typed = materialx_tools_detail::As<TIPEnumerationTyped<T>>(
      materialx_tools_detail::FindOrRaise(AObject, AName, TGetPropertyFilterRec::Internal()));
  if (!typed) materialx_tools_detail::RaiseNotAnEnumeration(AName);
  return typed->GetValue();
}

template <QvxEnum T>
void TMaterialXTools::SetInternalEnumValueFrom(TQvxObject* AObject, const std::string& AName, T AValue) {
  auto* typed = materialx_tools_detail::As<TIPEnumerationTyped<T>>(
      materialx_tools_detail::FindOrRaise(AObject, AName, TGetPropertyFilterRec::Internal()));
  if (!typed) materialx_tools_detail::RaiseNotAnEnumeration(AName);
  typed->SetValue(AValue);
}

template <QvxEnum T>
T TMaterialXTools::GetUserEnumValueFrom(TQvxObject* AObject, const std::string& AName) {
  TQvxIntrinsicProperty* property = materialx_tools_detail::FindOrRaise(AObject, AName, TGetPropertyFilterRec::User());
  auto* typed = materialx_tools_detail::As<TIPEnumerationTyped_DerivedExternal<T>>(property);
  if (!typed) materialx_tools_detail::RaiseNotADerivedTypedEnumeration(AName, property);
  return typed->GetValue();
}

// A name with its hash made once, for probing several maps with one name.
struct TMXPrehashedName {
  std::string_view Name;
  std::size_t Hash;
};

// Hash and equality of names without regard to ASCII case, for lookups by view
// or by prehashed name. The hash is deliberately not noexcept: the standard
// library then keeps each entry's hash, so that a probe hashes the requested
// name only (and not the entries it passes).
struct TMXNameHashAsciiCI {
  using is_transparent = void;
  std::size_t operator()(std::string_view AName) const;
  std::size_t operator()(const TMXPrehashedName& AName) const { return AName.Hash; }
};
struct TMXNameEqualAsciiCI {
  using is_transparent = void;
  bool operator()(std::string_view ALeft, std::string_view ARight) const noexcept;
  bool operator()(const TMXPrehashedName& ALeft, std::string_view ARight) const noexcept {
    return (*this)(ALeft.Name, ARight);
  }
  bool operator()(std::string_view ALeft, const TMXPrehashedName& ARight) const noexcept {
    return (*this)(ALeft, ARight.Name);
  }
};
// A property name with its hash, made once where the same name is looked up
// again and again (a derived getter's inputs): a lookup by it neither copies nor
// hashes the name. Explicit, so that a text never becomes one unseen.
//
// Each name also carries a number (one per distinct text, dense from 0), under
// which the property cache remembers the answer of each material's
// record to it: a repeated read of the same input is then an array index.
class TMXName {
public:
  explicit TMXName(std::string AName)
      : FName(std::move(AName)), FHash(TMXNameHashAsciiCI{}(FName)), FNumber(NumberOf(FName)) {}
  const std::string& Text() const { return FName; }
  TMXPrehashedName Prehashed() const { return TMXPrehashedName{FName, FHash}; }
  std::uint32_t Number() const { return FNumber; }

private:
  static std::uint32_t NumberOf(const std::string& AText);
  std::string FName;
  std::size_t FHash;
  std::uint32_t FNumber;
};

// A literal's TMXName, made once per literal where it is first read:
// GetUserPropertyValueFrom(AObject, MXName<"GRef">()).
template <std::size_t N>
struct TMXNameLiteral {
  char Text[N];
  constexpr TMXNameLiteral(const char (&AText)[N]) {  // NOLINT: a literal becomes one in a template argument
    for (std::size_t i = 0; i < N; ++i) Text[i] = AText[i];
  }
};
template <TMXNameLiteral L>
const TMXName& MXName() {
  static const TMXName name(std::string(L.Text, sizeof(L.Text) - 1));
  return name;
}

// Properties by name without regard to ASCII case, each under its declared name
// (a property's name is its declaration's, which outlives it). One flat array
// with open addressing at most three quarters full (a table is filled from a
// whole tree for every material the cache meets), the name read from the
// declaration where hashes agree, so that filling the table copies no name.
class TMXPropertyByNameTable {
public:
  // Room for ACount names without growing.
  void Reserve(std::size_t ACount);
  std::size_t Size() const { return FSize; }
  // Keeps the first property of a name; AProperty is not null and answers to
  // AName.
  void AddIfAbsent(const TMXPrehashedName& AName, TQvxIntrinsicProperty* AProperty);
  // Replaces the property of the name or adds it.
  void Set(const TMXPrehashedName& AName, TQvxIntrinsicProperty* AProperty);
  // Null when the table holds no property of the name. AStale (when given) is
  // set when an entry of the name's hash holds a property that answers to
  // another name now (one renamed since it was entered, or another name of the
  // same hash).
  TQvxIntrinsicProperty* Find(const TMXPrehashedName& AName, bool* AStale = nullptr) const;

private:
  // The property with its declaration (which it keeps for life), so that a
  // probe reads names from the declarations (shared by the materials of a
  // class) and never the properties of other names.
  struct TEntry {
    TQvxIntrinsicProperty* Property = nullptr;  // null: a free entry
    const TQvxIntrinsicPropertyDeclaration* Declaration = nullptr;
    std::size_t Hash = 0;
  };
  TEntry& entryFor(const TMXPrehashedName& AName);
  void grow(std::size_t ACapacity);

  std::vector<TEntry> FEntries;
  std::size_t FSize = 0;
};

// The name-to-property cache per root object, used only between EnableCaching
// and the matching DisableCaching (calls nest). The cache is the calling
// thread's own (its brackets, records and indexes): a bracket on one thread
// leaves the lookups of other threads uncached, so that no lookup takes a
// lock and no thread reads what another one changes.
class TMaterialXIPCache {
public:
  // The properties of one root, by name without regard to ASCII case; not owned.
  class TPropertyCachesRec {
  public:
    bool TryGetCachedProperty(const std::string& APropertyName, TGetPropertyFilterRec AFilter,
                              TQvxIntrinsicProperty*& AIntrinsicProperty);
    // AStale: see TMXPropertyByNameTable::Find. AAsked (when given) takes the
    // tree index's dense number of the answer's place (see FAsked), or
    // kNoOrdinal when it came from elsewhere (a property cached one by one).
    static constexpr std::uint32_t kNoOrdinal = ~std::uint32_t{0};
    bool TryGetCachedProperty(const TMXPrehashedName& APropertyName, TGetPropertyFilterRec AFilter,
                              TQvxIntrinsicProperty*& AIntrinsicProperty, bool* AStale = nullptr,
                              std::uint32_t* AAsked = nullptr);
    // The property at the place of the tree's index of that dense number (see
    // FAsked), made when its collection has not made it yet; null when there
    // is none.
    TQvxIntrinsicProperty* AskedProperty(std::uint32_t AAsked) {
      if (AAsked < FAsked.size())
        if (TQvxIntrinsicProperty* property = FAsked[AAsked]) return property;
      return resolveAsked(AAsked);
    }
    // Properties cached one by one (see CacheProperty), asked before the index;
    // FOneByOne once there is one.
    TMXPropertyByNameTable FDerived;
    TMXPropertyByNameTable FNonDerived;
    bool FOneByOne = false;
    // The root's own properties (asked before its collections), and one bit per
    // own name's hash modulo 64, so that most probes skip that map.
    TMXPropertyByNameTable FOwn;
    std::uint64_t FOwnHashBits = 0;
    // The structure serial of the root's material when the record was filled.
    std::uint64_t FStructureSerial = 0;
    // Filled from the whole tree (not property by property): a name it does not
    // hold is in no collection of the tree.
    bool FComplete = false;
    // Where each name sits in a tree of this layout (the same for every
    // material whose tree has the same collections and declarations, and
    // shared by their records), this tree's collections in walk order, and the
    // properties asked of the record, by the index's dense number of their
    // place (null where not asked yet).
    std::shared_ptr<TMXTreeIndex> FIndex;
    std::vector<TMXPropertyCollection*> FCollections;
    std::vector<TQvxIntrinsicProperty*> FAsked;

  private:
    TQvxIntrinsicProperty* resolveAsked(std::uint32_t AAsked);
  };

  static void EnableCaching();
  // The outermost call empties the cache.
  static void DisableCaching();
  static bool IsCachingEnabled();
  static bool TryGetCachedProperty(TQvxObservableObject* ARootObject, const std::string& APropertyName,
                                   TGetPropertyFilterRec AFilter, TQvxIntrinsicProperty*& AIntrinsicProperty);
  static TPropertyCachesRec* UpdateCacheFor(TQvxObservableObject* ARootObject);
  static TPropertyCachesRec* PopulateCacheFor(TQvxObservableObject* ARootObject);
  static void CacheProperty(TQvxObservableObject* ARootObject, TQvxIntrinsicProperty* AIntrinsicProperty);
  // One probe of the root's record (filled when missing or of an older tree):
  // the root's own property of that name in AOwn (null when none), and what
  // TryGetCachedProperty answers in AIntrinsicProperty; false when caching is off.
  // AAbsent (when given) tells that the tree's collections hold no property of
  // that name for the filter, so that a walk would find none either.
  static bool TryGetCachedOwnAndTreeProperty(TQvxObservableObject* ARootObject, const std::string& APropertyName,
                                             TGetPropertyFilterRec AFilter, TQvxIntrinsicProperty*& AOwn,
                                             TQvxIntrinsicProperty*& AIntrinsicProperty, bool* AAbsent = nullptr);
  static bool TryGetCachedOwnAndTreeProperty(TQvxObservableObject* ARootObject, const TMXName& APropertyName,
                                             TGetPropertyFilterRec AFilter, TQvxIntrinsicProperty*& AOwn,
                                             TQvxIntrinsicProperty*& AIntrinsicProperty, bool* AAbsent = nullptr);
  // The property a numbered name was found as before in a tree of the root's
  // layout, when the root was the last asked and its record is current and
  // answers from its index's memory alone; null when any of that does not hold
  // (TryGetCachedOwnAndTreeProperty then answers). What it finds is what that
  // lookup would find, in a few reads: the getters of derived properties read
  // their inputs by such names at every read.
  static TQvxIntrinsicProperty* RememberedProperty(TQvxObservableObject* ARootObject, const TMXName& APropertyName,
                                                   TGetPropertyFilterRec AFilter);
  // The collection and place of the property a cached lookup of the name
  // would answer (TryGetCachedOwnAndTreeProperty), when that place holds a
  // parameter not made yet; false (nothing made) in every other case, also
  // when caching is off: the lookup then answers. With AMade, a made answer
  // the record knows is given there (made as that lookup makes it), true.
  static bool TryGetUnmadePlace(TQvxObservableObject* ARootObject, const std::string& APropertyName,
                                TGetPropertyFilterRec AFilter, TMXPropertyCollection*& ACollection, int& APlace,
                                TQvxIntrinsicProperty** AMade = nullptr);
  // The number of roots with a record (for tests and diagnostics).
  static int CachedRootCount();

private:
  // Fills ARecord's index, collections and places from the tree of the root:
  // an index of the same layout where one is known (the tree is compared with
  // it, declaration by declaration), a new one otherwise.
  static void fillFromTree(TQvxObservableObject* ARootObject, TPropertyCachesRec& ARecord);
  static std::unordered_map<TUniqueID, std::unique_ptr<TPropertyCachesRec>, TUniqueIDHash, TUniqueIDEqual>& records();
  // The record of the root asked last (null after any record is removed).
  static TPropertyCachesRec* recordOf(TQvxObservableObject* ARootObject);
  static std::uint64_t currentSerialOf(TQvxObservableObject* ARootObject);
  // The root's record, rebuilt when missing or of an older tree.
  static TPropertyCachesRec* currentRecordOf(TQvxObservableObject* ARootObject);
  // TryGetCachedOwnAndTreeProperty by a name already hashed; AText is its text.
  // ANumber: the TMXName's number, or kNoNumber for a plain text.
  static constexpr std::uint32_t kNoNumber = ~std::uint32_t{0};
  static bool tryOwnAndTree(TQvxObservableObject* ARootObject, const std::string& AText, const TMXPrehashedName& AName,
                            TGetPropertyFilterRec AFilter, TQvxIntrinsicProperty*& AOwn,
                            TQvxIntrinsicProperty*& AIntrinsicProperty, bool* AAbsent, std::uint32_t ANumber);
  // The place in the tree index's memory of a name's answer for the filter of
  // user or of internal properties; all ones for a plain text or
  // another filter.
  static std::size_t memoIndex(std::uint32_t ANumber, TGetPropertyFilterRec AFilter);
  // Remembers the answer at that place of the index of the root's current
  // record: the dense number of a place of the index, or none when AAbsent
  // tells that the tree holds no property of the name.
  static void remember(TQvxObservableObject* ARootObject, std::size_t AMemoIndex, std::uint32_t AAsked, bool AAbsent);
  // A hit whose property answers to another name now is refreshed once.
  static bool lookupIn(TQvxObservableObject* ARootObject, TPropertyCachesRec* ARecord,
                       const TMXPrehashedName& APropertyName, TGetPropertyFilterRec AFilter,
                       TQvxIntrinsicProperty*& AIntrinsicProperty, std::uint32_t* AAsked = nullptr);
};

// The properties that the configuration rules read, by declaration (shared by
// every material of a class), over all materials and threads. A rule's answer
// depends only on what it reads: a reconfiguration that changed nothing stays
// right through a write of a property no rule has read, so that write needs
// none. The configurator adds what each rule read while it ran (its trace's
// keys, derived getters' lookups among them); a property without a
// declaration counts as read.
class TMXRuleInputs {
public:
  // Adds the keys of the declarations a rule read (TMaterialXReadTrace::KeyOf).
  static void Add(std::span<const std::uint64_t> AKeys);
  // Whether a rule may have read the property.
  static bool IsInput(const TQvxIntrinsicProperty* AProperty);
};

// The properties found by name in the material tools while a trace is open on
// the thread (the innermost one of the thread records), as keys of their
// declarations (the same for every material of a class), and whether anything
// outside the material's properties was asked (the project's query function).
// The configurator learns from it which properties each rule reads. A name
// found nowhere is not kept: a property made later changes the tree's shape,
// after which every rule runs.
class TMaterialXReadTrace {
public:
  TMaterialXReadTrace();
  ~TMaterialXReadTrace();
  TMaterialXReadTrace(const TMaterialXReadTrace&) = delete;
  TMaterialXReadTrace& operator=(const TMaterialXReadTrace&) = delete;

  const std::vector<std::uint64_t>& Keys() const { return FKeys; }
  bool AskedOutside() const { return FAskedOutside; }
  // Back to the first AKeyCount keys, nothing asked outside: one trace serves
  // many runs, its buffer kept.
  void Rewind(std::size_t AKeyCount) {
    FKeys.resize(AKeyCount);
    FAskedOutside = false;
  }

  // The key of the property: that of its declaration.
  static std::uint64_t KeyOf(const TQvxIntrinsicProperty* AProperty) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(AProperty->Declaration()));
  }
  static bool IsOpen() { return FActive != nullptr; }
  // Both nothing without an open trace (every lookup asks: kept inline).
  static void NoteProperty(const TQvxIntrinsicProperty* AProperty) {
    if (TMaterialXReadTrace* trace = FActive) trace->FKeys.push_back(KeyOf(AProperty));
  }
  // A property not made yet, by its declaration (the key its object would have).
  static void NoteDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
    if (TMaterialXReadTrace* trace = FActive)
      trace->FKeys.push_back(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(ADeclaration)));
  }
  static void NoteAskedOutside() {
    if (TMaterialXReadTrace* trace = FActive) trace->FAskedOutside = true;
  }

private:
  static inline thread_local TMaterialXReadTrace* FActive = nullptr;
  TMaterialXReadTrace* FOuter;
  std::vector<std::uint64_t> FKeys;
  bool FAskedOutside = false;
};

// Enables the cache for the life of the guard.
class TMaterialXIPCacheScope {
public:
  TMaterialXIPCacheScope() { TMaterialXIPCache::EnableCaching(); }
  ~TMaterialXIPCacheScope() { TMaterialXIPCache::DisableCaching(); }
  TMaterialXIPCacheScope(const TMaterialXIPCacheScope&) = delete;
  TMaterialXIPCacheScope& operator=(const TMaterialXIPCacheScope&) = delete;
};

}  // namespace qvx
