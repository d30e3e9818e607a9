// The object manager (the shared services of one set of model objects: their
// identifier register, name registry, undo stacks and the mutex of bulk work) and
// its object registry (the name index that keeps names unique).
//
// Names are keys after ConvertObjectNameCase with lower-casing: unique without
// regard to ASCII letter case and surrounding blanks. The registry keeps, per name
// root ("plate_"), the lowest index known to be free, and beside the names the
// numbers in use after each root, so that the first free number at or above any
// number is found without testing the taken ones one by one (objects freed and
// made again while thousands of their type live would otherwise make naming
// quadratic). Neither changes which name is given; they only speed up the search.
//
// Nothing is locked except the high-performance mode, which takes the manager's
// (recursive) mutex and suspends undo recording for bulk work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Method.h"
#include "runtime/Object.h"
#include "runtime/QvxPtr.h"
#include "runtime/VarRec.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxRevertStacks.h"

namespace qvx {

// Name keys to objects (not owned), in the order they were added. Keys are
// compared and hashed without regard to ASCII letter case and kept lower-cased,
// but for an object registered under its own name, whose name field is the key
// (an object's name changes only while it is not registered, or in letter case
// alone); a null object is never stored. Each slot of the hash index keeps the hash, so
// that a probe reads an entry only when the hashes agree. Removal shifts later
// slots back (no tombstones) and leaves a hole in the entries. Holes at either
// end (objects freed in the order they were made, or in the reverse order) are
// dropped without touching the index, whose slots hold positions counted from
// FBase; other holes are squeezed out once they are twice as many as the
// entries. The index is kept between an eighth and a half full.
class TObjectNameIndex {
public:
  // The key of an entry in one word: the object's name field, or a lower-cased
  // copy of its own (the length, then the text).
  class TKeyText {
  public:
    TKeyText() = default;
    static TKeyText Owned(std::string_view AKey);
    static TKeyText Aliased(const std::string* AName) { return TKeyText(reinterpret_cast<std::uintptr_t>(AName)); }
    TKeyText(TKeyText&& AOther) noexcept : FBits(std::exchange(AOther.FBits, 0)) {}
    TKeyText& operator=(TKeyText&& AOther) noexcept {
      if (this != &AOther) {
        release();
        FBits = std::exchange(AOther.FBits, 0);
      }
      return *this;
    }
    TKeyText(const TKeyText&) = delete;
    TKeyText& operator=(const TKeyText&) = delete;
    ~TKeyText() { release(); }

    std::string_view View() const;
    operator std::string_view() const { return View(); }
    operator std::string() const { return std::string(View()); }

  private:
    explicit TKeyText(std::uintptr_t ABits) : FBits(ABits) {}
    void release() noexcept;
    // Bit 0 set: an owned block (a std::uint32_t length and the text); else the name field.
    std::uintptr_t FBits = 0;
  };
  struct value_type {
    TKeyText Key;
    TQvxObject* Value = nullptr;
  };

  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TObjectNameIndex::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return *FCur; }
    pointer operator->() const { return FCur; }
    const_iterator& operator++() {
      ++FCur;
      skip();
      return *this;
    }
    const_iterator operator++(int) {
      auto old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator& o) const { return FCur == o.FCur; }

  private:
    friend class TObjectNameIndex;
    const_iterator(const value_type* cur, const value_type* end) : FCur(cur), FEnd(end) { skip(); }
    void skip() {
      while (FCur != FEnd && !FCur->Value) ++FCur;
    }
    const value_type* FCur = nullptr;
    const value_type* FEnd = nullptr;
  };

  int Count() const { return static_cast<int>(FCount); }
  // The object of the key, or null.
  TQvxObject* Find(std::string_view AKey) const;
  // Adds the pair when the key is absent and returns null; otherwise changes
  // nothing and returns the object that holds the key.
  TQvxObject* TryAdd(std::string_view AKey, TQvxObject* AObject);
  // The same for an object whose name field AName is the key: the entry refers
  // to the field instead of copying it.
  TQvxObject* TryAddOwnName(const std::string* AName, TQvxObject* AObject);
  // The object that holds the key (null when none); the entry goes when that
  // object is AObject, or for any holder when AObject is null.
  TQvxObject* Remove(std::string_view AKey, TQvxObject* AObject);
  void Clear();

  const_iterator begin() const { return {FEntries.data(), FEntries.data() + FEntries.size()}; }
  const_iterator end() const { return {FEntries.data() + FEntries.size(), FEntries.data() + FEntries.size()}; }

private:
  // Hash 0 marks a free slot (hashes are made non-zero).
  struct TSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Entry = 0;
  };
  static std::uint32_t hashOf(std::string_view AKey);
  // The slot holding the key, or the free slot where it would go.
  std::size_t probe(std::string_view AKey, std::uint32_t AHash) const;
  void grow();
  void rebuild(std::size_t ASlotCount);
  void eraseSlot(std::size_t ASlot);
  void squeeze();
  void dropFrontHoles();
  TQvxObject* tryAdd(std::string_view AKey, TQvxObject* AObject, const std::string* AName);
  value_type& entryOf(const TSlot& ASlot) { return FEntries[ASlot.Entry - FBase]; }
  const value_type& entryOf(const TSlot& ASlot) const { return FEntries[ASlot.Entry - FBase]; }

  std::vector<value_type> FEntries;  // a hole has a null Value
  std::vector<TSlot> FSlots;         // empty, or a power of two long
  std::size_t FCount = 0;
  std::size_t FFrontHoles = 0;  // holes before the first entry
  std::uint32_t FBase = 0;      // the slot position of FEntries[0]
};

// Name key to object (not owned).
class TObjectNamesContainer : public TObject {
public:
  using TDictionaryType = TObjectNameIndex;

  std::string ClassName() const override { return "TObjectNamesContainer"; }

  // Raises EListError "Duplicates not allowed" for a present name.
  void AddObject(const std::string& AName, TQvxObject* AObject);
  // Adds the pair when the name is free (null), else answers its holder.
  TQvxObject* TryAddObject(std::string_view AName, TQvxObject* AObject);
  // The same under the object's name field, which the entry refers to.
  TQvxObject* TryAddObjectUnderOwnName(const std::string* AName, TQvxObject* AObject) {
    return FDictionary.TryAddOwnName(AName, AObject);
  }
  void DeleteObjectByName(const std::string& AName);
  // Deletes the entry when AObject holds the name; answers the holder (null for none).
  TQvxObject* DeleteObjectByNameIfHeldBy(std::string_view AName, TQvxObject* AObject);
  TQvxObject* GetObjectByName(std::string_view AName) const { return FDictionary.Find(AName); }
  bool HasObjectByName(std::string_view AName) const { return FDictionary.Find(AName) != nullptr; }
  void Clear();
  int Count() const { return FDictionary.Count(); }
  std::string ReportContents() const { return {}; }

  TDictionaryType::const_iterator begin() const { return FDictionary.begin(); }
  TDictionaryType::const_iterator end() const { return FDictionary.end(); }

private:
  TDictionaryType FDictionary;
};

// The numbers in use after one name root, kept as runs of consecutive numbers
// (a first and a last), so that the lowest free number at or above any number
// is one ordered look-up, and a type's thousands of objects numbered 1, 2, 3, ...
// take one entry.
class TNameNumbersInUse {
public:
  bool Empty() const { return FRuns.empty(); }
  bool Contains(std::int32_t ANumber) const;
  // Nothing when the number is in use already (or free, for Remove).
  void Add(std::int32_t ANumber);
  void Remove(std::int32_t ANumber);
  // The lowest number at or above AFrom that is not in use (may pass the 32-bit range).
  std::int64_t FirstFreeFrom(std::int64_t AFrom) const;
  // Runs of consecutive numbers held (for tests).
  int RunCount() const { return static_cast<int>(FRuns.size()); }

private:
  std::map<std::int32_t, std::int32_t> FRuns;  // first to last; runs neither overlap nor touch
};

using TOnObjectWasRegistered = Method<void(TQvxObject* AObject)>;
using TOnObjectWasUnregistered = Method<void(TQvxObject* AObject)>;

class TQvxObjectRegistryObserver : public TObject {
public:
  std::string ClassName() const override { return "TQvxObjectRegistryObserver"; }
  TOnObjectWasRegistered OnObjectWasRegistered;
  TOnObjectWasUnregistered OnObjectWasUnregistered;
};

class TQvxObjectRegistry : public TObject {
public:
  TQvxObjectRegistry() = default;
  ~TQvxObjectRegistry() override;
  TQvxObjectRegistry(const TQvxObjectRegistry&) = delete;
  TQvxObjectRegistry& operator=(const TQvxObjectRegistry&) = delete;

  std::string ClassName() const override { return "TQvxObjectRegistry"; }

  // The object registered under the name (any letter case, surrounding blanks
  // ignored), or none.
  TQvxObject* GetObject(std::string_view AName) const;
  // A name no registered object holds. ABaseNr -1 keeps a free base name; 0 or
  // more is the number at which numbering starts (Plate taken gives Plate_1).
  std::string GetUniqueName(const std::string& ABaseName, std::int32_t ABaseNr);
  // The number of the name GetUniqueName(<type name> + "_1", -1) gives for an
  // object of the class, which is the class's type name, the separator and that
  // number; -1 when a type name of its shape
  // (blanks or a separator at an end) would not give such a name, or the number
  // passes the 32-bit range.
  std::int64_t DefaultNameNumber(const TQvxObjectClass& AClass);
  // An object registered with a deferred default name (TQvxObject::
  // DefersDefaultName) gets its name written into its name field and keeps its
  // entry under it; nothing for other objects.
  void WriteDeferredName(TQvxObject* AObject);
  // False, changing nothing, when another object holds the object's name.
  bool RegisterObject(TQvxObject* AObject);
  // Raises Exception "Expected to find \"%s\" of type \"%s\" at position \"%d\"
  // but found one of type \"%s\"" when another object holds the object's name.
  void UnregisterObject(TQvxObject* AObject);
  // Unregisters the object when the registry holds it under its name; nothing otherwise.
  void UnregisterObjectIfRegistered(TQvxObject* AObject);
  // Plate_12 gives true, Plate_ and 12; a name without trailing digits, or of
  // digits only, or whose digits overflow 32 bits gives false, the name and -1.
  static bool SplitInRootAndIndex(std::string_view ASourceName, std::string& ANameRoot, std::int32_t& ANameIndex);

  // Subscribers hear of every registration and unregistration, in subscription
  // order. A subscription is identified by its two handlers, objects included:
  // subscribing the same pair again does nothing, another object's pair is its own
  // subscription. Handlers may be empty.
  void SubscribeToNotifications(const TOnObjectWasRegistered& AOnObjectWasRegistered,
                                const TOnObjectWasUnregistered& AOnObjectWasUnregistered);
  void UnsubscribeFromNotifications(const TOnObjectWasRegistered& AOnObjectWasRegistered,
                                    const TOnObjectWasUnregistered& AOnObjectWasUnregistered);
  int ObserverCount() const { return static_cast<int>(FObservers.size()); }

  int Count() const { return (FObjectNames ? FObjectNames->Count() : 0) + static_cast<int>(FDeferredCount); }
  // The walks over the entries write the deferred default names first (at
  // either end: a call's arguments are made in any order), so that every
  // registered object has its entry among them.
  const TObjectNamesContainer& ObjectNames() const {
    writeDeferredNames();
    return *FObjectNames;
  }
  TObjectNamesContainer::TDictionaryType::const_iterator begin() const {
    writeDeferredNames();
    return FObjectNames->begin();
  }
  TObjectNamesContainer::TDictionaryType::const_iterator end() const {
    writeDeferredNames();
    return FObjectNames->end();
  }
  std::string ReportContents() const { return FObjectNames->ReportContents(); }
  // Objects registered with their default names deferred (for tests).
  int DeferredNameCount() const { return static_cast<int>(FDeferredCount); }

private:
  // Steps 3 and 4 of unregistering, once the entry of AKey has gone: the
  // free-index cache and the observers.
  void removeRegistered(TQvxObject* AObject, std::string_view AKey);
  // Notes the number of a registered key (Plate_12 under plate_) as in use, or as
  // free again. Only numbers written as GetUniqueName writes them count (Plate_012
  // is not Plate_12's name).
  void noteNumberInUse(std::string_view AKey, bool AInUse);
  // The lowest number at or above AFrom that no name of the root (as a key:
  // trimmed, any letter case) holds.
  std::int64_t firstFreeNumber(std::string_view AKeyRoot, std::int64_t AFrom) const;
  // Steps 6 to 8 of GetUniqueName: ACandidate holds the root (ARootSize
  // characters); it ends in the number found, which is returned.
  std::int64_t takeFreeNumber(std::string& ACandidate, std::size_t ARootSize, std::int64_t AStart);
  // The cached free index of a name root (any letter case), or null.
  std::int32_t* rootIndexOf(std::string_view ARoot);
  int indexOfObserver(const TOnObjectWasRegistered& ARegistered, const TOnObjectWasUnregistered& AUnregistered) const;

  // What the registry keeps for the default names of one type name: the objects
  // registered with their default names deferred, each in its number's place,
  // and the root's entries in the free-index cache and the numbers in use,
  // found once (so that naming and registering such an object hashes no text).
  struct TDeferredNames {
    std::string Root;  // the type name and the separator, as first written
    std::vector<TQvxObject*> ByNumber;
    std::size_t Count = 0;
    std::int32_t* RootIndex = nullptr;     // never erased
    TNameNumbersInUse* Numbers = nullptr;  // forgotten when the entry is dropped
  };
  using TDeferredNamesMap = std::unordered_map<std::string, TDeferredNames, CaseInsensitiveHash, CaseInsensitiveEqual>;
  // The record of a class's type name (made on first need), or null when its
  // default names cannot wait (see DefaultNameNumber).
  TDeferredNames* deferredNamesOfClass(const TQvxObjectClass* AClass) const;
  TNameNumbersInUse* numbersOfRecord(TDeferredNames& ANames) const;
  std::int32_t* rootIndexOfRecord(TDeferredNames& ANames);
  // Drops the numbers of a key root, which hold none any more.
  void dropNumbers(std::string_view AKeyRoot);
  // The object with a deferred default name that holds the key, or null.
  TQvxObject* deferredHolder(std::string_view AKey) const;
  static std::int32_t deferredNumberOf(const TQvxObject* AObject);
  // The deferred object's key in FKeyText (valid until the next call).
  std::string_view deferredKeyOf(const TQvxObject* AObject);
  // Puts the object in its number's place; false when the table would be mostly holes.
  bool addDeferred(TDeferredNames& ANames, TQvxObject* AObject, std::int32_t ANumber);
  // Takes the object out of its number's place; false when it does not hold it.
  bool removeDeferred(TDeferredNames& ANames, const TQvxObject* AObject, std::int32_t ANumber);
  // RegisterObject of an object with a deferred default name; false (nothing
  // changed) when the name cannot be kept in its place.
  bool registerDeferred(TQvxObject* AObject, bool& ARegistered);
  // Unregisters an object kept in its place; false when it is not.
  bool unregisterDeferred(TQvxObject* AObject);
  void notifyRegistered(TQvxObject* AObject);
  void notifyUnregistered(TQvxObject* AObject);
  // Every deferred default name written and entered among the names.
  void writeDeferredNames() const;
  void forgetDeferredNames() const;

  // Type name (any letter case) to the record of its default names; records
  // stay while the registry keeps deferred names.
  mutable TDeferredNamesMap FDeferredNames;
  mutable std::unordered_map<const TQvxObjectClass*, TDeferredNames*> FDeferredNamesByClass;
  mutable const TQvxObjectClass* FLastDeferredClass = nullptr;
  mutable TDeferredNames* FLastDeferredClassNames = nullptr;
  mutable std::size_t FDeferredCount = 0;
  // The text a deferred object's key is written into (its room is kept).
  std::string FKeyText;

  std::unique_ptr<TObjectNamesContainer> FObjectNames = std::make_unique<TObjectNamesContainer>();
  // Name root (any letter case) to the lowest index known to be free.
  std::unordered_map<std::string, std::int32_t, CaseInsensitiveHash, CaseInsensitiveEqual> FLastKnownUnusedRootIndices;
  // The entry of the root looked up last (entries are never erased, so it stays
  // valid): naming, registering and unregistering one object ask for one root.
  std::pair<const std::string, std::int32_t>* FLastRootIndex = nullptr;
  // Key root (any letter case) to the numbers its registered names hold; a root
  // whose last number goes is dropped, unless a type's record keeps it.
  mutable std::unordered_map<std::string, TNameNumbersInUse, CaseInsensitiveHash, CaseInsensitiveEqual> FNumbersInUse;
  // The entry of the root looked up last (null once it is erased): naming and
  // registering one object ask for one root.
  mutable std::pair<const std::string, TNameNumbersInUse>* FLastNumbers = nullptr;
  // The numbers of a key root (any letter case), or null.
  TNameNumbersInUse* numbersOf(std::string_view AKeyRoot) const;
  std::vector<std::unique_ptr<TQvxObjectRegistryObserver>> FObservers;
};

class TQvxObjectManager : public TObject {
public:
  // Uses AUIDRegister for the identifiers of its objects (not owned), or the
  // process-wide register when none is given.
  explicit TQvxObjectManager(TUniqueIDRegister* AUIDRegister = nullptr);
  // Frees the registry (with revert locked), then the undo stacks and with them
  // the freed objects and backups they hold. Live objects are not freed.
  ~TQvxObjectManager() override;
  TQvxObjectManager(const TQvxObjectManager&) = delete;
  TQvxObjectManager& operator=(const TQvxObjectManager&) = delete;

  std::string ClassName() const override { return "TQvxObjectManager"; }

  TQvxObjectRegistry* ObjectRegistry() const { return FRegistry.get(); }
  TUniqueIDRegister* DefaultUIDRegister() const { return FUIDRegister; }
  TQvxRevertStacksManager_Memento* RevertStacksManager() const { return FRevertStacksManager.get(); }

  // ---- undo, forwarded to the revert stacks
  void UndoBeginSnapshot(const std::string& AActionName) { FRevertStacksManager->UndoBeginSnapshot(AActionName); }
  void UndoBeginSnapshot(std::string_view AFormat, std::initializer_list<TVarRec> AArgs);
  void UndoEndSnapshot() { FRevertStacksManager->UndoEndSnapshot(); }
  void UndoEndSnapshotWithRollback() { FRevertStacksManager->UndoEndSnapshotWithRollback(); }
  void UndoEndSnapshotWithRollbackIfEmpty() { FRevertStacksManager->UndoEndSnapshotWithRollbackIfEmpty(); }
  // Records a pair; takes AOldObject over (see TQvxRevertStack_Memento::Add).
  void UndoAdd(TQvxObject* ANewObjectReference, QvxPtr<TQvxObject>&& AOldObject, const std::string& AActionName) {
    FRevertStacksManager->Add(ANewObjectReference, std::move(AOldObject), AActionName);
  }
  // Adds a record made by its object to the open snapshot.
  void UndoAddRecord(std::unique_ptr<TQvxRevertObjectMap_Memento> ARecord) {
    FRevertStacksManager->AddRecord(std::move(ARecord));
  }
  // Records a creation (see TQvxRevertStacksManager_Memento::AddCreation).
  void UndoAddCreation(TQvxObject* AObject) { FRevertStacksManager->AddCreation(AObject); }
  // Whether the open snapshot holds the creation of AObject or of what it is a part of.
  bool UndoSnapshotHoldsCreationOf(const TQvxObject* AObject) const {
    return FRevertStacksManager->UndoSnapshotHoldsCreationOf(AObject);
  }
  bool UndoSnapshotAlreadyContainsBackupOf(TQvxObject* AObject) const {
    return FRevertStacksManager->UndoSnapshotAlreadyContainsBackupOf(AObject);
  }
  void Undo() { FRevertStacksManager->Undo(); }
  void Redo() { FRevertStacksManager->Redo(); }
  void ClearRevertStacks() { FRevertStacksManager->ClearRevertStacks(); }
  void ClearRedoStack() { FRevertStacksManager->ClearRedoStack(); }
  void LockRevert() { FRevertStacksManager->LockRevert(); }
  void UnlockRevert() { FRevertStacksManager->UnlockRevert(); }
  std::string GetUndoName(int AIndex) const { return FRevertStacksManager->GetUndoName(AIndex); }
  std::string GetRedoName(int AIndex) const { return FRevertStacksManager->GetRedoName(AIndex); }
  int UndoCount() const { return FRevertStacksManager->UndoCount(); }
  int RedoCount() const { return FRevertStacksManager->RedoCount(); }
  std::int32_t MaxRevertStack() const { return FRevertStacksManager->MaxRevertStack(); }
  void SetMaxRevertStack(std::int32_t AValue) { FRevertStacksManager->SetMaxRevertStack(AValue); }
  // The state queries answer "off" while the manager is being destroyed.
  bool RevertEnabled() const { return FRevertStacksManager && FRevertStacksManager->RevertEnabled(); }
  bool IsReverting() const { return FRevertStacksManager && FRevertStacksManager->IsReverting(); }
  bool IsRevertingOrLocked() const { return !FRevertStacksManager || FRevertStacksManager->IsRevertingOrLocked(); }
  bool IsUndoRedoSnapshotOpened() const { return FRevertStacksManager->IsSnapshotOpened(); }
  const TNotifyMethod& OnRevertStackChange() const { return FRevertStacksManager->OnRevertStackChange(); }
  void SetOnRevertStackChange(const TNotifyMethod& AValue) { FRevertStacksManager->SetOnRevertStackChange(AValue); }

  // Bulk work: takes the mutex (a second thread waits), then suspends undo recording.
  void BeginHighPerformanceMode();
  void EndHighPerformanceMode();

  // Per-manager singletons, at most one per exact class (not owned). Raises
  // Exception "Cannot add two global state objects of the same class: %s".
  void AddGlobalState(TObject* AObject);
  // The first entry whose class is exactly AClass, or none.
  TObject* GetGlobalState(const std::type_info& AClass) const;
  // Takes that entry out of the list and returns it, or none.
  TObject* ExtractGlobalState(const std::type_info& AClass);
  template <class T>
  T* GetGlobalState() const {
    return static_cast<T*>(GetGlobalState(typeid(T)));
  }
  template <class T>
  T* ExtractGlobalState() {
    return static_cast<T*>(ExtractGlobalState(typeid(T)));
  }
  // Adds each entry of the other manager (shared, not copied).
  void CopyGlobalStatesFrom(const TQvxObjectManager* AOther);

private:
  std::recursive_mutex FMutex;
  std::unique_ptr<TQvxObjectRegistry> FRegistry;
  TUniqueIDRegister* FUIDRegister = nullptr;
  std::vector<TObject*> FGlobalStates;
  std::unique_ptr<TQvxRevertStacksManager_Memento> FRevertStacksManager;
};

}  // namespace qvx
