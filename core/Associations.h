// Class-object associations and type-name registries.
//
// Many services are found by the class of the object they serve (which persister
// writes it, which accessor exposes it, which editor shows it). An association
// says how well it supports a class: its support level is -1 for "not
// supported", otherwise lower is better and 0 a perfect fit. A registry picks, in
// registration order, the first entry with the lowest level.
//
// Registries are class-level: each concrete registry is a class deriving from one
// of the templates below with itself as the first argument, and keeps its own
// list, created on first use. Registration happens during unit initialisation
// and finalisation on the main thread; the lookups of a TAssociationsContainer
// (the TClassObjectAssociations registries) may run on any thread, since the
// container guards its list and caches with its lock.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/AsciiText.h"
#include "runtime/ClassInfo.h"
#include "runtime/Dictionary.h"
#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

namespace associations_detail {
[[noreturn]] void RaiseAlreadyRegisteredObject(const std::string& className);
[[noreturn]] void RaiseAlreadyRegisteredClass(const std::string& className);
[[noreturn]] void RaiseInvalidRegistrationName(const std::string& name);
[[noreturn]] void RaiseDuplicateTypeName(const std::string& name);
[[noreturn]] void RaiseRangeError();
}  // namespace associations_detail

class TAbstractAssociationRegistry {
public:
  // False when the candidate is -1, or when best is set and the candidate is not
  // smaller; otherwise best := candidate and true.
  static bool IsBetterFitness(int ACandidate, int& ABest) {
    if (ACandidate == -1) return false;
    if (ABest != -1 && ACandidate >= ABest) return false;
    ABest = ACandidate;
    return true;
  }

  class TAbstractAssociation : public TObject {};
};

// An association object: says how well it supports a target class (a class
// reference, possibly null for "no class").
class TAssociation : public TObject {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TAssociation", nullptr);
    return info;
  }
  // The association's own class (GetAssociationByClass compares it exactly).
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return ClassType().ClassName(); }

  virtual int GetSupportLevel(const ClassInfo* ATargetClass) const = 0;
};

// Declares the class reference of an association class:
//   class TMyPersister : public TPersisterAssociation {
//     QVX_ASSOCIATION_CLASS(TMyPersister, TPersisterAssociation)
//     ...
#define QVX_ASSOCIATION_CLASS(Name, Parent)                                        \
public:                                                                            \
  static const ::qvx::ClassInfo& StaticClassType() {                               \
    static const ::qvx::ClassInfo info(#Name, &Parent::StaticClassType());         \
    return info;                                                                   \
  }                                                                                \
  const ::qvx::ClassInfo& ClassType() const override { return StaticClassType(); } \
                                                                                   \
private:

// The associations of one registry (owned, in registration order) with caches of
// the lookups. Every operation takes the container's lock, so lookups may run
// on worker threads. The two kinds of lookup keep separate caches, so that a
// class asked for once as a target and once as an association class gets each
// kind's own answer.
class TAssociationsContainer : public TObject {
public:
  TAssociationsContainer() = default;
  ~TAssociationsContainer() override = default;
  TAssociationsContainer(const TAssociationsContainer&) = delete;
  TAssociationsContainer& operator=(const TAssociationsContainer&) = delete;

  std::string ClassName() const override { return "TAssociationsContainer"; }

  // Appends the association (owned from then on).
  void Add(TAssociation* AAssociation);
  // Removes and frees the association.
  void Remove(TAssociation* AAssociation);
  // Frees every association.
  void Clear();
  int Count() const;
  // Raises EListError "List index out of bounds (%d)" outside 0..Count-1.
  TAssociation* GetItems(int AIndex) const;

  // The best association for the class, null when none supports it.
  TAssociation* GetAssociationFor(const ClassInfo* ATargetClass);
  // The first association whose own class is exactly `AAssociationClass`, or null.
  TAssociation* GetAssociationByClass(const ClassInfo* AAssociationClass);

protected:
  // By default the association's support level for the class.
  virtual int AssociationFitness(const ClassInfo* ATargetClass, TAssociation* AAssociation);

private:
  void clearCaches();

  mutable std::recursive_mutex FLock;
  TClassicObjectList<TAssociation> FObjects{true};
  std::unordered_map<const ClassInfo*, TAssociation*> FCache;         // by target class
  std::unordered_map<const ClassInfo*, TAssociation*> FCacheByClass;  // by association class
};

// The class-level front of one container. A concrete registry:
//   class TObjectAccessors : public TClassObjectAssociations<TObjectAccessors> {};
// It may hide GetContainer (to use a container subclass) and
// AllowsMultipleRegistrations.
template <class Derived>
class TClassObjectAssociations : public TAbstractAssociationRegistry {
public:
  static int Count() { return Derived::GetContainer().Count(); }
  static bool AllowsMultipleRegistrations() { return false; }
  // The registry's own container, created on first use.
  static TAssociationsContainer& GetContainer() {
    static TAssociationsContainer container;
    return container;
  }
  // Frees every association (unit finalisation).
  static void FreeContainer() { Derived::GetContainer().Clear(); }

  // Takes ownership and returns the association. Raises Exception "An
  // association object of type \"%s\" has already been registered" when one of
  // exactly its class is registered and multiple registrations are not allowed
  // (the refused association is freed; the registry is unchanged).
  static TAssociation* Register(std::unique_ptr<TAssociation> AAssociation) {
    TAssociationsContainer& container = Derived::GetContainer();
    if (!Derived::AllowsMultipleRegistrations() && container.GetAssociationByClass(&AAssociation->ClassType()))
      associations_detail::RaiseAlreadyRegisteredObject(AAssociation->ClassType().ClassName());
    TAssociation* result = AAssociation.release();
    container.Add(result);
    return result;
  }
  static void Unregister(TAssociation* AAssociation) { Derived::GetContainer().Remove(AAssociation); }
  static void UnregisterClass(const ClassInfo* AAssociationClass) {
    TAssociationsContainer& container = Derived::GetContainer();
    if (TAssociation* a = container.GetAssociationByClass(AAssociationClass)) container.Remove(a);
  }
  static TAssociation* GetAssociationFor(const ClassInfo* ATargetClass) {
    return Derived::GetContainer().GetAssociationFor(ATargetClass);
  }
  // For an object: the association for its class; for none, for no class.
  template <class TObjectType>
  static TAssociation* GetAssociationForObject(const TObjectType* AObject) {
    return GetAssociationFor(AObject ? &AObject->ClassType() : nullptr);
  }
  static TAssociation* GetAssociationByClass(const ClassInfo* AAssociationClass) {
    return Derived::GetContainer().GetAssociationByClass(AAssociationClass);
  }
  static TAssociation* Items(int AIndex) { return Derived::GetContainer().GetItems(AIndex); }
};

// A registry of association classes (class references with a class-level
// support level for a value of type T). A concrete registry:
//   class TIPValueRenderersRegistry : public TOOARClass<TIPValueRenderersRegistry, const TQvxIntrinsicProperty*> {};
// and its association classes are metaclass objects deriving from
// TIPValueRenderersRegistry::TAssociationClass.
template <class Derived, class T>
class TOOARClass : public TAbstractAssociationRegistry {
public:
  class TAssociationClass : public ClassInfo {
  public:
    using ClassInfo::ClassInfo;
    virtual int GetSupportLevel(T APrimary) const = 0;
    void RegisterSelf() const { Derived::RegisterAssociationClass(this); }
    void UnregisterSelf() const { Derived::UnregisterAssociationClass(this); }
  };
  using TAssociationClassClassList = std::vector<const TAssociationClass*>;
  using TRegistrationChangedEvent = std::function<void()>;

  static int Count() { return static_cast<int>(Derived::GetAssociationClassList().size()); }
  static int GetEntrySupportLevel(int AIndex, T APrimary) {
    return Derived::GetAssociationClassList().at(static_cast<std::size_t>(AIndex))->GetSupportLevel(APrimary);
  }
  static TAssociationClassClassList& GetAssociationClassList() {
    static TAssociationClassClassList list;
    return list;
  }
  // Calls the installed change handler, if any.
  static void RegistrationChanged() {
    if (changedHandler()) changedHandler()();
  }
  static void SetRegistrationChangedHandler(TRegistrationChangedEvent AHandler) {
    changedHandler() = std::move(AHandler);
  }

  // Raises Exception "Cannot register the same Association class twice: %s".
  static void RegisterAssociationClass(const TAssociationClass* AClass) {
    auto& list = Derived::GetAssociationClassList();
    if (std::find(list.begin(), list.end(), AClass) != list.end())
      associations_detail::RaiseAlreadyRegisteredClass(AClass->ClassName());
    list.push_back(AClass);
    Derived::RegistrationChanged();
  }
  static void UnregisterAssociationClass(const TAssociationClass* AClass) {
    auto& list = Derived::GetAssociationClassList();
    if (auto it = std::find(list.begin(), list.end(), AClass); it != list.end()) list.erase(it);
    Derived::RegistrationChanged();
  }
  static const TAssociationClass* GetAssociationClassFor(T APrimary) {
    const TAssociationClass* result = nullptr;
    int best = -1;
    const auto& list = Derived::GetAssociationClassList();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (IsBetterFitness(Derived::GetEntrySupportLevel(static_cast<int>(i), APrimary), best)) {
        result = list[i];
        if (best == 0) break;
      }
    return result;
  }
  static bool HasAssociationClassFor(T APrimary) { return GetAssociationClassFor(APrimary) != nullptr; }
  // Forgets every association class (unit finalisation).
  static void FreeRegistry() {
    Derived::GetAssociationClassList().clear();
    changedHandler() = nullptr;
  }

private:
  static TRegistrationChangedEvent& changedHandler() {
    static TRegistrationChangedEvent handler;
    return handler;
  }
};

// A registry of association objects that judge a pair of values. A concrete registry:
//   class TMaterialXEditorControllerRegistry
//       : public TTOARObject<TMaterialXEditorControllerRegistry, const TQvxMaterialXClass*, bool> {};
template <class Derived, class T1, class T2>
class TTOARObject : public TAbstractAssociationRegistry {
public:
  class TAssociationObject : public TObject {
  public:
    virtual int GetSupportLevel(T1 APrimary, T2 ASecondary) const = 0;
    void RegisterSelf() { Derived::RegisterAssociationObject(this); }
    void UnregisterSelf() { Derived::UnregisterAssociationObject(this); }
  };
  using TAssociationObjectList = TClassicObjectList<TAssociationObject>;

  static int Count() { return Derived::GetAssociationObjectList().Count(); }
  static int GetEntrySupportLevel(int AIndex, T1 APrimary, T2 ASecondary) {
    return Derived::GetAssociationObjectList()[AIndex]->GetSupportLevel(APrimary, ASecondary);
  }
  static TAssociationObjectList& GetAssociationObjectList() {
    static TAssociationObjectList list(true);
    return list;
  }
  // Appends the object, which the registry owns from then on; nothing when it is listed.
  static void RegisterAssociationObject(TAssociationObject* AObject) {
    auto& list = Derived::GetAssociationObjectList();
    if (AObject && list.IndexOf(AObject) < 0) list.Add(AObject);
  }
  // Removes and frees the object.
  static void UnregisterAssociationObject(TAssociationObject* AObject) {
    Derived::GetAssociationObjectList().Remove(AObject);
  }
  static TAssociationObject* GetAssociationObjectFor(T1 APrimary, T2 ASecondary) {
    TAssociationObject* result = nullptr;
    int best = -1;
    auto& list = Derived::GetAssociationObjectList();
    for (int i = 0; i < list.Count(); ++i)
      if (IsBetterFitness(Derived::GetEntrySupportLevel(i, APrimary, ASecondary), best)) {
        result = list[i];
        if (best == 0) break;
      }
    return result;
  }
  static bool HasAssociationObjectFor(T1 APrimary, T2 ASecondary) {
    return GetAssociationObjectFor(APrimary, ASecondary) != nullptr;
  }
  // Frees every association object (unit finalisation).
  static void FreeRegistry() { Derived::GetAssociationObjectList().Clear(); }
};

// Type names of the command language to classes. T is a class-reference type. A
// concrete registry defines
//   static std::string GetTypeName(T AClass);
//   static int GetInheritanceDistance(T AAncestor, T AClass);   // >= 0 when AClass descends from AAncestor
// and may hide IsValidTypeName and GetCompatibleTypeName. Names are kept lower-cased
// (ASCII), in registration order.
template <class Derived, class T>
class TTypeNameToClassRegistry_Abstract {
public:
  using TClassEnumEvent = std::function<void(T AClass)>;
  using TClassEnumProcRef = std::function<void(T AClass)>;
  using TClassDictionary = TDictionary<std::string, T>;

  static bool IsValidTypeName(const std::string& AName) { return true; }
  // False, the alternative being a copy of the name.
  static bool GetCompatibleTypeName(const std::string& ATypeName, std::string& AAlternative) {
    AAlternative = ATypeName;
    return false;
  }

  // Raises Exception "Invalid registration name \"%s\"" or "Cannot register two
  // classes by the name %s." (the name as the class gives it).
  static void RegisterClass(T AClass) {
    const std::string name = Derived::GetTypeName(AClass);
    if (!Derived::IsValidTypeName(name)) associations_detail::RaiseInvalidRegistrationName(name);
    std::string key = AsciiLowerCase(name);
    auto& dict = GetClassDictionary();
    if (dict.ContainsKey(key)) associations_detail::RaiseDuplicateTypeName(name);
    dict.Add(std::move(key), AClass);
  }
  static void UnregisterClass(T AClass) { GetClassDictionary().Remove(AsciiLowerCase(Derived::GetTypeName(AClass))); }
  // The class of a type name (any letter case), else of its compatible
  // alternative, else none.
  static T GetClassByTypeName(const std::string& ATypeName) {
    const auto& dict = GetClassDictionary();
    if (const T* found = dict.Find(AsciiLowerCase(ATypeName))) return *found;
    std::string alternative;
    if (Derived::GetCompatibleTypeName(ATypeName, alternative))
      if (const T* found = dict.Find(AsciiLowerCase(alternative))) return *found;
    return T{};
  }
  static int Count() { return GetClassDictionary().Count(); }
  // The index-th registered (lower-cased) name; ERangeError "Range check error" outside 0..Count-1.
  static std::string GetClassTypeNameByIndex(int AIndex) {
    const auto& dict = GetClassDictionary();
    if (AIndex < 0 || AIndex >= dict.Count()) associations_detail::RaiseRangeError();
    int i = 0;
    for (const auto& pair : dict)
      if (i++ == AIndex) return pair.Key;
    associations_detail::RaiseRangeError();
  }
  // Calls the callback for every registered class that descends from the ancestor.
  static void EnumClasses(T AAncestor, const TClassEnumEvent& ACallback) {
    // A copy, so that the callback may register or unregister classes.
    const auto pairs = GetClassDictionary().ToArray();
    for (const auto& pair : pairs)
      if (Derived::GetInheritanceDistance(AAncestor, pair.Value) >= 0) ACallback(pair.Value);
  }
  static TClassDictionary& GetClassDictionary() {
    static TClassDictionary dict;
    return dict;
  }
  // Forgets every class (unit finalisation).
  static void FreeRegistry() { GetClassDictionary().Clear(); }
};

}  // namespace qvx
