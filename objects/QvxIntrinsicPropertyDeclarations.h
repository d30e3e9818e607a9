// Intrinsic property declarations: a declaration says that objects of a class
// have a property of a given name and kind, with a configuration and a caption.
// Each observable class builds its declaration list once; the per-class registry
// owns the lists until unit finalisation, and every object of the class creates
// its properties from its class's list.
//
// The per-class build runs once per class under the registry's lock (parallel
// loops read properties, so two threads may ask for a class's list first at the
// same time); afterwards a class's list is found without locking. Declarations
// modifiers are refused once a list they would change has been built, since
// live objects and their properties point into that list.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Associations.h"
#include "runtime/Exceptions.h"
#include "runtime/MetaClass.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/RadixTree.h"

namespace qvx {

class TQvxIntrinsicPropertyDeclaration;
class TQvxIntrinsicPropertyDeclarationList;
class TQvxObservableObjectClass;

QVX_DECLARE_EXCEPTION(EIntrinsicPropertyDeclarationError, Exception);

// The metaclass of declaration classes: the parameterless constructor and the
// class-level type name.
class TQvxIntrinsicPropertyDeclarationClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  virtual std::unique_ptr<TQvxIntrinsicPropertyDeclaration> Create() const = 0;
  virtual std::string GetObjectTypeName() const = 0;
};

template <class C>
class TQvxIntrinsicPropertyDeclarationClassOf : public TQvxIntrinsicPropertyDeclarationClass {
public:
  using TQvxIntrinsicPropertyDeclarationClass::TQvxIntrinsicPropertyDeclarationClass;
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> Create() const override { return std::make_unique<C>(); }
  std::string GetObjectTypeName() const override { return C::GetObjectTypeName(*this); }
};

// Declares a declaration class's class reference (StaticClassType, ClassType).
#define QVX_IP_DECLARATION(Class, Parent)                                                                        \
public:                                                                                                          \
  using inherited = Parent;                                                                                      \
  static const ::qvx::TQvxIntrinsicPropertyDeclarationClass& StaticClassType() {                                 \
    static const ::qvx::TQvxIntrinsicPropertyDeclarationClassOf<Class> meta(#Class, &Parent::StaticClassType()); \
    return meta;                                                                                                 \
  }                                                                                                              \
  const ::qvx::TQvxIntrinsicPropertyDeclarationClass& ClassType() const override { return StaticClassType(); }   \
                                                                                                                 \
private:

class TQvxIntrinsicPropertyDeclaration : public TObject {
public:
  static const TQvxIntrinsicPropertyDeclarationClass& StaticClassType();
  virtual const TQvxIntrinsicPropertyDeclarationClass& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return ClassType().ClassName(); }
  // The class name without its leading "T".
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass& Self);

  TQvxIntrinsicPropertyDeclaration() = default;
  TQvxIntrinsicPropertyDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                                   TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption);
  TQvxIntrinsicPropertyDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                                   const TQvxObjectClass* AAssociatedClass, TQvxIntrinsicPropertyConfig AConfig,
                                   const std::string& ACaption);

  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateDuplicate() const;
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateDuplicate(const std::string& APropName,
                                                                    const std::string& ACaption) const;

  // Exception "Cannot assign from a %s to a %s" across declaration classes.
  virtual void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration);
  // Same classes, property class, associated class, configuration, caption and
  // allow-subclass flag; the names are not compared.
  virtual bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const;
  virtual const TQvxIntrinsicPropertyDeclaration* GetDeclarationForMultiSelect() const { return this; }
  // A new property of FClass for AOwner, made from this declaration.
  virtual QvxPtr<TQvxIntrinsicProperty> CreateInstanceOfProperty(TQvxObservableObject* AOwner);

  const std::string& CleanName() const { return FCleanName; }
  const std::string& OriginalName() const { return FOriginalName; }
  const TQvxIntrinsicPropertyClass* PropClass() const { return FClass; }
  const TQvxObjectClass* AssociatedClass() const { return FAssociatedClass; }
  bool AllowSubclass() const { return FAllowSubclass; }
  void SetAllowSubclass(bool AValue) { FAllowSubclass = AValue; }
  TQvxIntrinsicPropertyConfig Configuration() const { return FConfiguration; }
  void SetConfiguration(TQvxIntrinsicPropertyConfig AValue) { FConfiguration = AValue; }
  const std::string& Caption() const { return FCaption; }

  bool GetReadOnly() const { return FConfiguration.Contains(ipkReadOnly); }
  bool GetSupportsStages() const { return FConfiguration.Contains(ipkStaged); }
  bool GetDebugOnly() const { return FConfiguration.Contains(ipkDebugOnly); }
  bool GetNotPublished() const { return FConfiguration.Contains(ipkNotPublished); }
  bool GetIsPublished() const { return !GetNotPublished(); }
  bool GetIsAdvanced() const { return FConfiguration.Contains(ipkAdvanced); }
  bool GetIsAdvancedInStaged() const { return FConfiguration.Contains(ipkAdvancedInStaged); }
  void SetReadOnly(bool AValue) { setBit(ipkReadOnly, AValue); }
  void SetIsPublished(bool AValue) { setBit(ipkNotPublished, !AValue); }
  void SetIsAdvanced(bool AValue) { setBit(ipkAdvanced, AValue); }
  void SetIsAdvancedInStaged(bool AValue) { setBit(ipkAdvancedInStaged, AValue); }

  // Trimmed (when the first or last character is at or below the space) and lower-cased.
  static std::string MakeCleanName(const std::string& AName);

protected:
  void setName(const std::string& APropName);

  std::string FCleanName;
  std::string FOriginalName;
  const TQvxIntrinsicPropertyClass* FClass = nullptr;
  const TQvxObjectClass* FAssociatedClass = nullptr;
  TQvxIntrinsicPropertyConfig FConfiguration;
  std::string FCaption;
  bool FAllowSubclass = false;

private:
  void setBit(TQvxIntrinsicPropertyKind AKind, bool AValue) {
    if (AValue) FConfiguration.Include(AKind);
    else FConfiguration.Exclude(AKind);
  }
};

class TIPDeclarationListEnumerator;

// An owning list of declarations with a case-insensitive name index. Every
// change checks for two declarations of one clean name and drops the index.
class TQvxIntrinsicPropertyDeclarationList : public TObject {
public:
  static std::string GetObjectTypeName() { return "IPDeclarationList"; }
  std::string ClassName() const override { return "TQvxIntrinsicPropertyDeclarationList"; }

  TQvxIntrinsicPropertyDeclarationList() = default;
  // A list of the class's declarations, registered in the per-class registry:
  // Exception "Intrinsic property declaration list for class %s already registered!"
  // when the class has one. The registry owns the list.
  static TQvxIntrinsicPropertyDeclarationList* Create(const TQvxObservableObjectClass* AOwnerClass);
  TQvxIntrinsicPropertyDeclarationList(const TQvxIntrinsicPropertyDeclarationList&) = delete;
  TQvxIntrinsicPropertyDeclarationList& operator=(const TQvxIntrinsicPropertyDeclarationList&) = delete;
  ~TQvxIntrinsicPropertyDeclarationList() override;

  const TQvxObservableObjectClass* OwnerClass() const { return FOwnerClass; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError "List index out of bounds (%d)" outside the list.
  TQvxIntrinsicPropertyDeclaration* GetItem(int Index) const;
  TQvxIntrinsicPropertyDeclaration* operator[](int Index) const { return GetItem(Index); }
  TQvxIntrinsicPropertyDeclaration* First() const { return GetItem(0); }
  TQvxIntrinsicPropertyDeclaration* Last() const { return GetItem(Count() - 1); }
  int IndexOf(const TQvxIntrinsicPropertyDeclaration* AObject) const;

  // Appends (the list owns the declaration from then on), then checks for
  // duplicates: EIntrinsicPropertyDeclarationError "Cannot declare the same
  // property twice: %s" (the declaration stays added).
  int Add(std::unique_ptr<TQvxIntrinsicPropertyDeclaration> AObject);
  int Add(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
          TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption);
  int Add(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
          const TQvxObjectClass* AAssociatedClass, TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption);
  int Add(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
          const TQvxObjectClass* AAssociatedClass, bool AAllowSubclass, TQvxIntrinsicPropertyConfig AConfig,
          const std::string& ACaption);
  // An integer declaration with limits.
  int Add(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, std::int32_t AMin, std::int32_t AMax,
          const std::string& ACaption);
  // A double declaration with limits (default number of accurate digits).
  int Add(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
          const std::string& ACaption);
  void Insert(int Index, std::unique_ptr<TQvxIntrinsicPropertyDeclaration> AObject);
  void SetItem(int Index, std::unique_ptr<TQvxIntrinsicPropertyDeclaration> AObject);
  // Removed without freeing (null when absent).
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> Extract(TQvxIntrinsicPropertyDeclaration* Item);
  int Remove(const TQvxIntrinsicPropertyDeclaration* AObject);
  int Remove(const std::string& APropName);

  int GetIndexOfDeclarationFor(const std::string& APropName) const;
  int GetIndexAndDeclarationFor(const std::string& APropName, TQvxIntrinsicPropertyDeclaration*& ADeclaration) const;
  TQvxIntrinsicPropertyDeclaration* GetDeclarationFor(const std::string& APropName) const;
  bool HasDeclarationFor(const std::string& APropName) const { return GetIndexOfDeclarationFor(APropName) >= 0; }
  void SetDeclarationVisibleAndEditableFor(const std::string& APropName, bool AIsVisibleAndEditable);
  // A new enumerator over the list (not owning it); the caller frees it.
  std::unique_ptr<TIPDeclarationListEnumerator> Enumerate();

  // Builds the name index now (the per-class build does so once the list is complete).
  void BuildNameIndex() const;
  // Tells this state of the list from every other state of any list: a new
  // number with every change, so that what is kept about a list knows when it
  // no longer holds.
  std::uint64_t Stamp() const { return FStamp.load(std::memory_order_acquire); }

private:
  friend class TQvxIntrinsicPropertyDeclarationRegistry;
  void checkDuplicates() const;
  void changed();
  [[noreturn]] void raiseIndex(int Index) const;

  std::vector<std::unique_ptr<TQvxIntrinsicPropertyDeclaration>> FItems;
  const TQvxObservableObjectClass* FOwnerClass = nullptr;
  // Built on first lookup, dropped on every change; guarded, since lookups run on
  // worker threads too.
  mutable std::mutex FIndexLock;
  mutable std::unique_ptr<TRadixTree<int>> FNameToIndexMappings;
  std::atomic<std::uint64_t> FStamp{nextStamp()};
  static std::uint64_t nextStamp();
};

// An enumerator of declarations that also carries the list's name lookup;
// GetEnumerator answers the enumerator itself.
class TIPDeclarationEnumerator_Abstract : public TObject {
public:
  TGetIndexAndDeclarationByName OnGetIndexAndDeclarationByName;
  virtual bool MoveNext() = 0;
  virtual TQvxIntrinsicPropertyDeclaration* Current() const = 0;
  TIPDeclarationEnumerator_Abstract* GetEnumerator() { return this; }
};

class TIPDeclarationListEnumerator : public TIPDeclarationEnumerator_Abstract {
public:
  TIPDeclarationListEnumerator(TQvxIntrinsicPropertyDeclarationList* AList, bool AOwnsList);
  ~TIPDeclarationListEnumerator() override;
  TIPDeclarationListEnumerator(const TIPDeclarationListEnumerator&) = delete;
  TIPDeclarationListEnumerator& operator=(const TIPDeclarationListEnumerator&) = delete;
  bool MoveNext() override;
  TQvxIntrinsicPropertyDeclaration* Current() const override;

private:
  TQvxIntrinsicPropertyDeclarationList* FList = nullptr;
  std::unique_ptr<TQvxIntrinsicPropertyDeclarationList> FOwnedList;  // FList, when it is ours
  int FIndex = -1;
};

// The per-class registry: the declaration list of a class, built on first request.
TQvxIntrinsicPropertyDeclarationList* GetClassIntrinsicPropertyDeclarations(const TQvxObservableObjectClass* AClass);
// Number of classes whose lists are built.
int ClassIntrinsicPropertyDeclarationsCount();

// Declarations modifiers: association classes that adjust a class's list right
// after it is built. None is registered in the program.
class TIntrPropDeclarationModifiers
    : public TOOARClass<TIntrPropDeclarationModifiers, const TQvxObservableObjectClass*> {
public:
  using TOOARClass::TAssociationClass;
  // Exception "Cannot register the same Association class twice: %s"; and
  // Exception "Cannot change the declarations modifiers of %s: its declarations
  // are in use" once a list the modifier applies to has been built.
  static void RegisterModifier(const TAssociationClass* AClass);
  static void UnregisterModifier(const TAssociationClass* AClass);
  static const TAssociationClass* GetModifierFor(const TQvxObservableObjectClass* AClass) {
    return GetAssociationClassFor(AClass);
  }
};

// A modifier: applies to a class and its descendants (support level: steps from
// that class down to the asked class).
class TIntrPropDeclarationsModifier : public TIntrPropDeclarationModifiers::TAssociationClass {
public:
  using TIntrPropDeclarationModifiers::TAssociationClass::TAssociationClass;
  virtual const TQvxObservableObjectClass* GetModifiedClass() const = 0;
  virtual void Modify(TQvxIntrinsicPropertyDeclarationList* ADeclarations) const = 0;
  int GetSupportLevel(const TQvxObservableObjectClass* APrimary) const override;
};

// Declaration classes by type name (any letter case), kept sorted.
class TQvxIntrinsicPropertyDeclarationClassRegistry {
public:
  // Exception "Invalid registration name \"%s\" for class %s" and "Cannot register
  // two classes by the name %s. Already registered: %s, new request to register: %s".
  static void RegisterClass(const TQvxIntrinsicPropertyDeclarationClass* AClass);
  static void UnregisterClass(const TQvxIntrinsicPropertyDeclarationClass* AClass);
  // Also through the type-name compatibility registry; null when absent.
  static const TQvxIntrinsicPropertyDeclarationClass* GetClassByTypeName(const std::string& ATypeName);
  static std::string GetClassTypeNameByIndex(int AIndex);
  static int Count();
  static void Clear();
};

// Start and end of the unit: registers the base declaration class; finalisation
// frees every class's declaration list and the legacy name mappings.
void InitializeQvxIntrinsicPropertyDeclarations();
void FinalizeQvxIntrinsicPropertyDeclarations();

}  // namespace qvx
