// Observable lists of observable objects, lists of references, and a small
// observable object named after its owner.
//
// TQvxObservableObjectList watches the items it holds: an item deleted anywhere
// (freed with undo, or destroyed) leaves the list, as one undo step of the list,
// without being freed a second time; a change of an item is reported as a change
// of the list (unless NotifyOnItemChange is off); every change of the contents
// notifies the list's observers. The item observer is attached on insertion and
// detached on removal; an item nothing else observes is linked to the list
// instead and tells it itself (see TQvxObservableObject).
//
// TQvxReferenceList never owns its items. A stored list is read as identifier
// texts with one empty placeholder per entry; the identifiers are resolved
// through the object manager's identifier register on the first read of an
// item, so references to objects loaded later in the same file resolve too.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

class TQvxObservableObjectList : public TQvxObjectList {
  QVX_METACLASS(TQvxObservableObjectList, TQvxObjectList)

public:
  // ---- typed access (reads go through BeforeItemAccess)
  TQvxObservableObject* GetItem(int Index);
  TQvxObservableObject* operator[](int Index) { return GetItem(Index); }
  void SetItem(int Index, TQvxObservableObject* AObject) { TQvxObjectList::SetItem(Index, AObject); }
  TQvxObservableObject* First() { return GetItem(0); }
  TQvxObservableObject* Last() { return GetItem(Count() - 1); }
  int Add(TQvxObservableObject* AObject) { return TQvxObjectList::Add(AObject); }
  void Insert(int Index, TQvxObservableObject* AObject) { TQvxObjectList::Insert(Index, AObject); }
  int Remove(TQvxObservableObject* AObject) { return TQvxObjectList::Remove(AObject); }
  // Takes the item out without freeing it (null when absent).
  TQvxObservableObject* Extract(TQvxObservableObject* AObject);
  TQvxObservableObject* Extract(int AIndex);
  // Enumerates the items as observable objects.
  TQvxObjectListEnumerator<TQvxObservableObject> GetEnumerator() const {
    return GetTypedEnumerator<TQvxObservableObject>();
  }

  // ---- observers of the list itself
  void AttachObserver(TObserver* AObserver);
  // Ignored once the list's observable is gone.
  void DetachObserver(TObserver* AObserver);
  // The same observer on (or off) every non-empty item.
  void AttachObserverToAllContents(TObserver* AObserver);
  void DetachObserverFromAllContents(TObserver* AObserver);
  void BeginUpdate();
  void EndUpdate();
  int ObserverCount() const { return observableIfAny() ? observableIfAny()->ObserverCount() : 0; }

  bool NotifyOnItemChange() const { return FNotifyOnItemChange; }
  void SetNotifyOnItemChange(bool AValue) { FNotifyOnItemChange = AValue; }
  // True while the list tells its observers that one of its items changed (its
  // contents, not the list itself): the list's shape is the same.
  bool TellingItemChange() const { return FTellingItemChange; }

  // ---- overrides
  void Clear() override;
  // Removes the empty entries; notifies only when the count changed.
  void Pack() override;
  void BeginResurrection() override;
  bool EndResurrection() override;

protected:
  void ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) override;
  void ListNotification(TQvxObject* AItem, TListNotification AAction) override;
  void DoBeforeAssign() override;
  void DoAfterAssign() override;
  void _Destroy() override;
  // Backups watch their items, so that an item destroyed meanwhile leaves them.
  bool BackupsMayShareEntries() const override { return false; }

  // Called by GetItem before the entry is read.
  virtual void BeforeItemAccess(int Index) {}
  // Tells the list's observers (the list is the sender).
  virtual void Changed();
  virtual void ItemAdded(TQvxObject* AObject) {}
  virtual void ItemDeleted(TQvxObject* AObject) {}
  virtual void ItemExtracted(TQvxObject* AObject) { ItemDeleted(AObject); }

  // The item observer's handler (the sender is the item).
  void ItemChanged(TObject* Sender);
  // For lists whose items reach them otherwise: the items are not watched.
  void StopWatchingItems();
  // For lists that keep no observers: AttachObserver is ignored from now on.
  void DropObservable();
  // The item observer, made on first need.
  TObserver* itemObserver();

  // The list's observable (made on the first AttachObserver) and the item
  // observer (made on first need) are in the list's rare parts: most lists
  // have neither. (Observable lists never share entries with backups.)
  TObservable* observableIfAny() const { return FRareParts ? FRareParts->Observable.get() : nullptr; }
  TObserver* itemObserverIfAny() const { return FRareParts ? FRareParts->ItemObserver.get() : nullptr; }

  // In bits, in the room the base list leaves after its last field: lists are many.
  bool FWatchItems : 1 = false;
  bool FNotifyOnItemChange : 1 = true;
  bool FObservableWanted : 1 = false;
  // While the list tells its observers that an item changed.
  bool FTellingItemChange : 1 = false;
  bool FObservableDestroying = false;

  // Watches the item: by the item's link to the list while nothing else
  // observes it, else with the item observer.
  void watchItem(TQvxObservableObject* AItem);
  void unwatchItem(TQvxObservableObject* AItem);

private:
  friend class TQvxObservableObject;
  // Changed, for a change of the list's items themselves (added, removed, cleared).
  void shapeChanged();
  // Removes an item that is being deleted, without freeing it.
  void dropDeletedItem(TQvxObject* AItem);
  // BeginUpdate calls not ended, so that an observable made meanwhile is locked as deep.
  int FUpdateLevel = 0;
};

// A list of references (never owning) that can be filled from stored identifiers.
class TQvxReferenceList : public TQvxObservableObjectList {
  QVX_METACLASS(TQvxReferenceList, TQvxObservableObjectList)

public:
  // Identifier texts still to be resolved; entry i belongs to list position i.
  // (Kept in a block of its own, made here: only lists read from a file have any.)
  std::vector<std::string>& PersistedGuidList() {
    if (!FPersistedGuidList) FPersistedGuidList = std::make_unique<std::vector<std::string>>();
    return *FPersistedGuidList;
  }
  // Puts the object registered under each stored identifier (null when none) in
  // its place, watches it, and forgets the identifiers.
  void ResolvePersistedIDs();

protected:
  void ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) override;
  void BeforeItemAccess(int Index) override;

  // Freed once resolved.
  std::unique_ptr<std::vector<std::string>> FPersistedGuidList;
};

// An observable object without manager that names itself after its owner
// ("<owner>.<referencing name>").
class TQvxReferenceableObservableObject : public TQvxObservableObject {
  QVX_METACLASS(TQvxReferenceableObservableObject, TQvxObservableObject)

public:
  static QvxPtr<TQvxReferenceableObservableObject> CreateFor(TQvxObject* AOwner, const std::string& AReferencingName);

  TQvxObject* Owner() const { return FOwner; }
  const std::string& ReferencingName() const { return FReferencingName; }
  std::string GetObjectNameText() const;

protected:
  TQvxObject* FOwner = nullptr;
  std::string FReferencingName;
};

// Enumerates any indexed collection through a getter.
template <class T>
class TItemsEnumerator {
public:
  using TItemGetter = std::function<T*(int Index)>;
  TItemsEnumerator(int ACount, TItemGetter AItemGetter) : FCount(ACount), FItemGetter(std::move(AItemGetter)) {}

  bool MoveNext() {
    ++FCurrentIndex;
    return FCurrentIndex < FCount;
  }
  T* Current() const { return FItemGetter(FCurrentIndex); }

private:
  int FCount = 0;
  int FCurrentIndex = -1;
  TItemGetter FItemGetter;
};

}  // namespace qvx
