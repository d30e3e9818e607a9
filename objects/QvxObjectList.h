// The list of model objects (itself a model object: every change of its contents
// is an undo step of the list) and its typed enumerator.
//
// An owning list deletes an item by freeing it with undo, so that undoing the
// removal brings it back; it marks its items freed and unfreed with itself and
// destroys them when it is permanently destroyed. Entries removed while the list
// is locked (while it is assigned, and while undo swaps its contents) are never
// freed; extraction never frees. A non-owning list never frees items. Undo backup
// copies of a list never own their items.
//
// Notifications come from the entries after an entry has left them (added:
// after it entered), in the older list's order: Clear deletes the last entry
// first.
//
// An undo backup of a list that has only grown at its end since the previous
// backup shares that backup's items instead of copying them: the list and its
// backups share one log of entries, to which the list appends, and a backup
// stands for the first entries of the log. Adding with undo on therefore costs
// O(1) amortised, whatever the length of the list. Any other change gives the
// list a fresh log at the next backup. Lists whose backups watch their items
// (observable lists) copy them.
#pragma once

#include "core/CachedCast.h"
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Lists.h"
#include "runtime/Method.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

class TObservable;
class TObserver;

class TQvxObjectList;

// The entries of an object list, held in the list itself. Each change that
// moves an entry in or out tells the list given (none: a backup, or entries
// changed quietly), in the older list's way: after the entry has left (added:
// after it entered), never for an empty entry. The storage grows by two
// entries up to 15, then doubles: most lists hold a handful of items, and an
// odd capacity fills the allocator's chunk exactly.
class TObjectListEntries {
public:
  int Count() const { return static_cast<int>(FList.size()); }
  // EListError "List index out of bounds (%d)" outside 0..Count-1.
  TQvxObject* Items(int Index) const {
    checkIndex(Index);
    return FList[static_cast<std::size_t>(Index)];
  }
  TQvxObject* operator[](int Index) const { return Items(Index); }
  TQvxObject* First() const { return Items(0); }
  const std::vector<TQvxObject*>& List() const { return FList; }
  int IndexOf(const TQvxObject* AItem) const;
  // Room for ACount entries in all, allocated exactly (never shrinks).
  void Reserve(std::size_t ACount) {
    if (ACount > FList.capacity()) FList.reserve(ACount);
  }

  int Add(TQvxObjectList* ATold, TQvxObject* AItem);
  void Insert(TQvxObjectList* ATold, int Index, TQvxObject* AItem);
  // The old entry is told deleted, then the new one added; nothing for the same entry.
  void SetItem(TQvxObjectList* ATold, int Index, TQvxObject* AItem);
  void Delete(TQvxObjectList* ATold, int Index);
  // Deletes every entry, the last first, and frees the storage.
  void Clear(TQvxObjectList* ATold);
  int Remove(TQvxObjectList* ATold, TQvxObject* AItem);
  // The entry taken out (told extracted), or null when absent.
  TQvxObject* Extract(TQvxObjectList* ATold, TQvxObject* AItem);
  // These three tell nothing. Pack removes the empty entries; Sort is stable.
  void Exchange(int Index1, int Index2);
  void Pack() { FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end()); }
  template <class C>
  void Sort(C& AComparer) {
    std::stable_sort(FList.begin(), FList.end(), lists_detail::lessFrom<TQvxObject*>(AComparer));
  }

private:
  void checkIndex(int Index) const {
    if (Index < 0 || Index >= Count()) lists_detail::RaiseListIndexError(Index);
  }
  static void tell(TQvxObjectList* ATold, TQvxObject* AItem, TListNotification AAction);
  void makeRoomForOne() {
    const std::size_t size = FList.size();
    if (size < FList.capacity()) return;
    FList.reserve(size < 15 ? ((size + 1) | 1u) : 2 * size + 1);
  }

  std::vector<TQvxObject*> FList;
};

// The metaclass of object lists: adds the constructor with the ownership flag.
class TQvxObjectListClass : public TQvxObjectClass {
public:
  using TQvxObjectClass::TQvxObjectClass;
  using TQvxObjectClass::Create;
  virtual QvxPtr<TQvxObject> Create(TQvxObjectManager* AObjectManager, bool AOwnsObjects) const;
};

template <class C>
using TQvxObjectListClassOf = TQvxObjectClassOf<C, TQvxObjectListClass>;

template <class T>
class TQvxObjectListEnumerator;

class TQvxObjectList : public TQvxObject {
  QVX_METACLASS_AS(TQvxObjectList, TQvxObject, TQvxObjectListClassOf<TQvxObjectList>)
  friend class TQvxObjectListClass;

public:
  template <class C>
  using TMetaClassOf = TQvxObjectListClassOf<C>;
  using TCompareProc = std::function<int(TQvxObject* Item1, TQvxObject* Item2)>;

  const TQvxObjectListClass& ListClassType() const { return static_cast<const TQvxObjectListClass&>(ClassType()); }

  int Count() const {
    materializeDeferred();
    return FItems.Count();
  }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }

  // EListError "List index out of bounds (%d)" outside 0..Count-1.
  TQvxObject* GetItem(int Index) const {
    materializeDeferred();
    return FItems[Index];
  }
  TQvxObject* operator[](int Index) const { return GetItem(Index); }
  void SetItem(int Index, TQvxObject* AObject);
  TQvxObject* First() const { return GetItem(0); }
  TQvxObject* Last() const { return GetItem(Count() - 1); }

  int Add(TQvxObject* AObject);
  void Insert(int Index, TQvxObject* AObject);
  void Delete(int Index);
  // The former index of the first occurrence, or -1.
  int Remove(TQvxObject* AObject);
  // Takes the first occurrence out without freeing it; the item, or none.
  TQvxObject* Extract(TQvxObject* AObject);
  virtual void Clear();
  // Removes the empty entries; no undo step.
  virtual void Pack();
  // Adds each item of the source (no undo step for an empty source).
  void Extend(const TQvxObjectList* ASourceList);
  void Exchange(int Index1, int Index2);
  // Sorts with the comparison (stable); no undo step for fewer than 2 entries.
  void Sort(const TCompareProc& ACompareProc);
  // By natural-sort name key, without regard to case (Plate_2 before Plate_10).
  void SortByName();
  // Keeps the first occurrence of every item; frees nothing.
  void RemoveDuplicates();
  // Migrates the list, then every item, to the manager.
  void MigrateWithContentsToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename);

  int IndexOf(const TQvxObject* AObject) const;
  bool Contains(const TQvxObject* AObject) const { return IndexOf(AObject) >= 0; }
  int IndexOfID(const TUniqueID& AUniqueID) const;
  std::string NamesAsCommaText(const std::string& ASeparatorString) const;

  template <class T>
  TQvxObjectListEnumerator<T> GetTypedEnumerator() const;

  void MarkFreed() override;
  bool MarkUnfreed() override;
  // The list's state before a change, sharing the entries with the list (see above).
  QvxPtr<TQvxObject> CreateRevertBackup() override;

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // The constructor with the ownership flag; overrides call the parent's version first.
  virtual void ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects);
  virtual void ListNotification(TQvxObject* AItem, TListNotification AAction);
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;
  // Whether undo backups may share the list's entries. Lists whose backups
  // watch their items, or that read a backup's entries directly, answer false.
  virtual bool BackupsMayShareEntries() const { return true; }
  // Subclasses that change the entries without notifications call this.
  void EntriesChangedQuietly() {
    if (FRareParts) FRareParts->RevertLog.reset();
  }
  // The entries as they stand (a backup's shared entries made its own first).
  const std::vector<TQvxObject*>& Entries() const {
    materializeDeferred();
    return FItems.List();
  }

  // Mutable: a const read makes a backup's shared entries its own.
  mutable TObjectListEntries FItems;

  struct TRevertLog {
    std::vector<TQvxObject*> Items;
  };
  // The parts few lists use, in one block made on first need of any and kept
  // until the list goes: the sharing of entries with undo backups (made by
  // the first backup of the list, or for a backup that shares) and the
  // observers' parts of observable lists (see QvxObservableObjectList.h).
  struct TRareParts {
    TRareParts();
    ~TRareParts();
    // A live list: the log its entries match (none after another change).
    std::shared_ptr<TRevertLog> RevertLog;
    TQvxObject* Appending = nullptr;
    // While a backup is being made of this list by CreateRevertBackup.
    const TQvxObjectList* SharingFrom = nullptr;
    // A backup: its entries are the first DeferredCount entries of this log.
    std::shared_ptr<const TRevertLog> Deferred;
    std::size_t DeferredCount = 0;
    std::unique_ptr<TObservable> Observable;
    std::unique_ptr<TObserver> ItemObserver;
  };
  TRareParts& rareParts() {
    if (!FRareParts) FRareParts = std::make_unique<TRareParts>();
    return *FRareParts;
  }
  std::unique_ptr<TRareParts> FRareParts;

private:
  friend class TObjectListEntries;

  static std::string nameOf(const TQvxObject* AObject);
  // Whether an undo step opened by a change of this list would read its name.
  bool undoStepNameRead() const;
  // Appends to the inner list and, while it matches the list, to the log.
  int appendEntry(TQvxObject* AObject);
  // A backup's shared entries become its own.
  void materializeDeferred() const {
    if (FRareParts && FRareParts->Deferred) materializeShared();
  }
  void materializeShared() const;

protected:
  // Last, so that the fields of derived lists may take the room after it.
  bool FOwnsObjects = false;
};

// Iterates a list as a list of T: Current raises EInvalidCast "Invalid class
// typecast" for an item of another class. Count is read at every step, so items
// appended during the loop are visited and a shrinking list ends it early.
//   for (TPlate* plate : list.GetTypedEnumerator<TPlate>()) ...
template <class T>
class TQvxObjectListEnumerator {
public:
  explicit TQvxObjectListEnumerator(const TQvxObjectList* AList) : FList(AList) {}

  bool MoveNext() {
    if (FIndex >= FList->Count()) return false;
    ++FIndex;
    return FIndex < FList->Count();
  }
  T* Current() const {
    TQvxObject* item = FList->GetItem(FIndex);
    if (!item) return nullptr;
    T* typed = CachedDynamicCast<T>(item);
    if (!typed) throw EInvalidCast("Invalid class typecast");
    return typed;
  }
  TQvxObjectListEnumerator& GetEnumerator() { return *this; }

  // Range-for over MoveNext and Current.
  class iterator {
  public:
    explicit iterator(TQvxObjectListEnumerator* AEnumerator) : FEnumerator(AEnumerator) { advance(); }
    T* operator*() const { return FEnumerator->Current(); }
    iterator& operator++() {
      advance();
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return FEnumerator == nullptr; }

  private:
    void advance() {
      if (FEnumerator && !FEnumerator->MoveNext()) FEnumerator = nullptr;
    }
    TQvxObjectListEnumerator* FEnumerator;
  };
  iterator begin() { return iterator(this); }
  std::default_sentinel_t end() const { return {}; }

private:
  const TQvxObjectList* FList;
  int FIndex = -1;
};

template <class T>
TQvxObjectListEnumerator<T> TQvxObjectList::GetTypedEnumerator() const {
  return TQvxObjectListEnumerator<T>(this);
}

}  // namespace qvx
