// The older observer pattern of the program: a TObservable subject notifies the
// TObserver objects attached to it, plainly or with an integer kind. Either side
// may be freed first: attachment is kept on both sides. Notifications can be held
// back between BeginUpdate and EndUpdate.
//
// Observers may attach, detach or be freed while a notification runs, and the
// observable itself may be freed by a handler: the observers are kept in a
// TEnumerableObjectList, which tells its listeners of every addition and
// removal, and a pass runs over a TObjectListGenerator, which follows those
// changes. The observer attached last is notified first; an observer removed
// before its turn is not notified; one added during a pass is not notified in it.
//
// AttachObserver and DetachObserver may be called from any thread (they take the
// monitors of both sides). Notification and the update lock belong to the thread
// that owns the observable.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EEnumerableObjectList, Exception);

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TNotifyEventExtended = std::function<void(TObject* Sender, std::int32_t AKind)>;
using TObjectEvent = std::function<void(TObject* AObject)>;

// ---------------------------------------------------------------------------

class TEnumerableObjectListListener : public TObject {
public:
  std::string ClassName() const override { return "TEnumerableObjectListListener"; }

  TObjectEvent FOnAddToList;
  TObjectEvent FOnRemoveFromList;
  TNotifyEvent FOnListDestroy;  // called with no sender
};

using TEnumerableObjectListListenerList = TClassicList<TEnumerableObjectListListener*>;

// An object list (owning by default) that tells its listeners, in the order they
// were added, of every item added and every item removed (deleted or extracted),
// before an owned item is freed. At most 5 listeners at a time.
class TEnumerableObjectList : public TClassicObjectList<TObject> {
public:
  static constexpr int kMaxListeners = 5;

  explicit TEnumerableObjectList(bool AOwnsObjects = true) : TClassicObjectList<TObject>(AOwnsObjects) {}
  // Tells the listeners that the list goes and drops them; the remaining items
  // are then released (freed when owned) without telling anyone.
  ~TEnumerableObjectList() override;

  // Raises EEnumerableObjectList "Too many concurrent listeners. Perhaps infinite
  // recursion?" when 5 listeners are registered already.
  void AddListener(TEnumerableObjectListListener* AListener);
  // Removes the first occurrence; nothing when absent.
  void RemoveListener(TEnumerableObjectListListener* AListener);
  int ListenerCount() const { return FListeners.Count(); }

protected:
  void Notify(TObject* const& item, TListNotification action) override;

private:
  TEnumerableObjectListListenerList FListeners;
};

// Iterates over a snapshot of an enumerable list that follows the list's changes:
// the items in reverse order (last added first); an item removed before its turn
// is skipped, an item added meanwhile is not visited, and when the list is freed
// the pass ends.
class TObjectListGenerator : public TObject {
public:
  explicit TObjectListGenerator(TEnumerableObjectList* AEnumerableObjectList);
  ~TObjectListGenerator() override;
  TObjectListGenerator(const TObjectListGenerator&) = delete;
  TObjectListGenerator& operator=(const TObjectListGenerator&) = delete;

  std::string ClassName() const override { return "TObjectListGenerator"; }

  // Advances; true while Current is valid.
  bool Next();
  // The current item, or null when the position is not valid.
  TObject* Current() const;

protected:
  virtual void DoAddToList(TObject* AObject);
  virtual void DoRemoveFromList(TObject* AObject);
  virtual void DoListDestroy(TObject* Sender);

private:
  bool IsValidIndex() const;

  TEnumerableObjectList* FSourceList = nullptr;
  std::unique_ptr<TEnumerableObjectListListener> FEnumerableObjectListListener;
  std::vector<TObject*> FGeneratedList;
  int FCurrentIndex = -1;
};

// ---------------------------------------------------------------------------

class TObserver;

class TObservable : public TObject {
public:
  TObservable();
  // AParentObject is reported as the sender of NotifyObservers().
  explicit TObservable(TObject* AParentObject);
  // Detaches every observer, the last attached first.
  ~TObservable() override;
  TObservable(const TObservable&) = delete;
  TObservable& operator=(const TObservable&) = delete;

  std::string ClassName() const override { return "TObservable"; }

  // Nothing when the observer is attached already.
  void AttachObserver(TObserver* AObserver);
  void DetachObserver(TObserver* AObserver);

  void BeginUpdate();
  // Nothing when not locked; at the outermost end, one plain notification when
  // any was asked for meanwhile.
  void EndUpdate();
  bool IsLocked() const { return FLockLevel > 0; }

  // NotifyObservers(parent object, or the observable itself when it has none).
  void NotifyObservers();
  void NotifyObservers(TObject* Sender);
  void NotifyObservers(TObject* Sender, std::int32_t AKind);
  // A last plain notification, after which the observers no longer list this
  // observable (they stay in its list until it is freed).
  void NotifyObserversDestroy();

  int ObserverCount() const { return FObservers.Count(); }
  TObserver* Observers(int index) const;
  TObject* ParentObject() const { return FParentObject; }

private:
  template <class F>
  void notifyAll(F&& notify);

  TEnumerableObjectList FObservers{false};
  std::int32_t FLockLevel = 0;
  TObject* FParentObject = nullptr;
  bool FNotifyCalledWhileLocked = false;
};

class TObserver : public TObject {
public:
  // The kind of a plain notification delivered to an extended handler.
  static constexpr std::int32_t kDefaultNotificationKind = std::numeric_limits<std::int32_t>::max();
  static bool IsDefaultNotification(std::int32_t AKind) { return AKind == kDefaultNotificationKind; }

  TObserver() = default;
  explicit TObserver(TNotifyEvent AOnNotifyEvent);
  explicit TObserver(TNotifyEventExtended AOnNotifyEvent);
  // Detaches from every observable.
  ~TObserver() override;
  TObserver(const TObserver&) = delete;
  TObserver& operator=(const TObserver&) = delete;

  std::string ClassName() const override { return "TObserver"; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }

  const TNotifyEvent& OnNotify() const { return FOnNotify; }
  const TNotifyEventExtended& OnNotifyExtended() const { return FOnNotifyExtended; }
  // Either setter makes both notification forms reach the handler set last.
  void SetOnNotify(TNotifyEvent AValue);
  void SetOnNotifyExtended(TNotifyEventExtended AValue);

  virtual void Notify(TObject* Sender);
  virtual void Notify(TObject* Sender, std::int32_t AKind);

  void DetachFromAll();

  int ObservableCount() const { return FObservables.Count(); }
  TObject* Observables(int index) const { return FObservables[index]; }

private:
  friend class TObservable;

  bool FEnabled = true;
  TNotifyEvent FOnNotify;
  TNotifyEventExtended FOnNotifyExtended;
  TClassicList<TObject*> FObservables;
};

// For an owner that holds its observable in a field: creates TObservable(AParent)
// into the field (clearing the destroying flag) ...
void CreateObservableFor(TObject* AParent, std::unique_ptr<TObservable>& AField);
void CreateObservableFor(TObject* AParent, std::unique_ptr<TObservable>& AField, bool& ADestroying);
// ... and frees it: sets the flag, gives the observers a last notification, then
// frees the observable and clears the field, also when a handler raised (the
// error then passes on).
void FreeObservable(std::unique_ptr<TObservable>& AField);
void FreeObservable(std::unique_ptr<TObservable>& AField, bool& ADestroying);

}  // namespace qvx
