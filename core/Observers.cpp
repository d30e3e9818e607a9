#include "core/Observers.h"

#include "core/Monitor.h"
#include "runtime/TryFinally.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TEnumerableObjectList

TEnumerableObjectList::~TEnumerableObjectList() {
  // Listeners may not outlive their list's notice; a handler that raises here
  // cannot stop the list from going.
  while (FListeners.Count() > 0) {
    TEnumerableObjectListListener* listener = FListeners.Last();
    FListeners.Delete(FListeners.Count() - 1);
    if (listener && listener->FOnListDestroy) {
      try {
        listener->FOnListDestroy(nullptr);
      } catch (...) {}
    }
  }
}

void TEnumerableObjectList::AddListener(TEnumerableObjectListListener* AListener) {
  if (FListeners.Count() >= kMaxListeners)
    throw EEnumerableObjectList("Too many concurrent listeners. Perhaps infinite recursion?");
  FListeners.Add(AListener);
}

void TEnumerableObjectList::RemoveListener(TEnumerableObjectListListener* AListener) { FListeners.Remove(AListener); }

void TEnumerableObjectList::Notify(TObject* const& item, TListNotification action) {
  TObject* const object = item;
  // By index, re-checked each step, since a listener may be removed meanwhile.
  for (int i = 0; i < FListeners.Count(); ++i) {
    TEnumerableObjectListListener* listener = FListeners[i];
    if (action == lnAdded) {
      if (listener->FOnAddToList) listener->FOnAddToList(object);
    } else if (listener->FOnRemoveFromList) {
      listener->FOnRemoveFromList(object);
    }
  }
  TClassicObjectList<TObject>::Notify(item, action);
}

// ---------------------------------------------------------------------------
// TObjectListGenerator

TObjectListGenerator::TObjectListGenerator(TEnumerableObjectList* AEnumerableObjectList)
    : FSourceList(AEnumerableObjectList) {
  if (FSourceList) {
    const auto& items = FSourceList->List();
    FGeneratedList.assign(items.rbegin(), items.rend());
  }
  FCurrentIndex = -1;
  FEnumerableObjectListListener = std::make_unique<TEnumerableObjectListListener>();
  FEnumerableObjectListListener->FOnAddToList = [this](TObject* o) { DoAddToList(o); };
  FEnumerableObjectListListener->FOnRemoveFromList = [this](TObject* o) { DoRemoveFromList(o); };
  FEnumerableObjectListListener->FOnListDestroy = [this](TObject* sender) { DoListDestroy(sender); };
  if (FSourceList) FSourceList->AddListener(FEnumerableObjectListListener.get());
}

TObjectListGenerator::~TObjectListGenerator() {
  if (FSourceList) FSourceList->RemoveListener(FEnumerableObjectListListener.get());
}

bool TObjectListGenerator::IsValidIndex() const {
  return FSourceList && FCurrentIndex >= 0 && FCurrentIndex < static_cast<int>(FGeneratedList.size());
}

bool TObjectListGenerator::Next() {
  if (!FSourceList) return false;
  if (FCurrentIndex < static_cast<int>(FGeneratedList.size())) ++FCurrentIndex;
  return IsValidIndex();
}

TObject* TObjectListGenerator::Current() const {
  return IsValidIndex() ? FGeneratedList[static_cast<std::size_t>(FCurrentIndex)] : nullptr;
}

void TObjectListGenerator::DoAddToList(TObject* AObject) {
  if (!FSourceList) return;
  // In front of the current item, so that it is not visited in this pass.
  FGeneratedList.insert(FGeneratedList.begin(), AObject);
  ++FCurrentIndex;
}

void TObjectListGenerator::DoRemoveFromList(TObject* AObject) {
  if (!FSourceList) return;
  for (std::size_t p = 0; p < FGeneratedList.size(); ++p) {
    if (FGeneratedList[p] != AObject) continue;
    if (IsValidIndex() && FCurrentIndex >= static_cast<int>(p)) --FCurrentIndex;
    FGeneratedList.erase(FGeneratedList.begin() + static_cast<std::ptrdiff_t>(p));
    return;
  }
}

void TObjectListGenerator::DoListDestroy(TObject*) {
  FSourceList = nullptr;
  FGeneratedList.clear();
  FCurrentIndex = -1;
}

// ---------------------------------------------------------------------------
// TObservable

TObservable::TObservable() = default;

TObservable::TObservable(TObject* AParentObject) : FParentObject(AParentObject) {}

TObservable::~TObservable() {
  while (FObservers.Count() > 0) {
    const int before = FObservers.Count();
    DetachObserver(static_cast<TObserver*>(FObservers.Last()));
    if (FObservers.Count() == before) FObservers.Delete(before - 1);
  }
}

TObserver* TObservable::Observers(int index) const { return static_cast<TObserver*>(FObservers[index]); }

void TObservable::AttachObserver(TObserver* AObserver) {
  if (!AObserver) return;
  TMonitorPairLock lock(&FObservers, &AObserver->FObservables);
  if (FObservers.IndexOf(AObserver) >= 0) return;
  FObservers.Add(AObserver);
  AObserver->FObservables.Add(this);
}

void TObservable::DetachObserver(TObserver* AObserver) {
  if (!AObserver) return;
  TMonitorPairLock lock(&FObservers, &AObserver->FObservables);
  FObservers.Remove(AObserver);
  // Attached at most once. Lists free their items last first, so an observer
  // watching every item of a large list finds the leaving one at the end.
  for (int i = AObserver->FObservables.Count() - 1; i >= 0; --i)
    if (AObserver->FObservables[i] == this) {
      AObserver->FObservables.Delete(i);
      break;
    }
}

void TObservable::BeginUpdate() {
  if (!IsLocked()) FNotifyCalledWhileLocked = false;
  ++FLockLevel;
}

void TObservable::EndUpdate() {
  if (!IsLocked()) return;
  --FLockLevel;
  if (!IsLocked() && FNotifyCalledWhileLocked) {
    FNotifyCalledWhileLocked = false;
    NotifyObservers();
  }
}

template <class F>
void TObservable::notifyAll(F&& notify) {
  if (FObservers.Count() == 0) return;
  // One observer (the usual case): the same pass without the generator's copy of
  // the list. The pass still counts as a listener (so that runaway nesting
  // raises as before) and hears when a handler frees the observable.
  if (FObservers.Count() == 1) {
    bool gone = false;
    TEnumerableObjectListListener pass;
    pass.FOnListDestroy = [&gone](TObject*) { gone = true; };
    FObservers.AddListener(&pass);
    TryFinally([&] { notify(static_cast<TObserver*>(FObservers[0])); },
               [&] {
                 if (!gone) FObservers.RemoveListener(&pass);
               });
    return;
  }
  // The generator lives on the stack: a handler may free this observable, which
  // ends the pass (the generator then hears that the list is gone). Nothing of
  // the observable is touched after the loop.
  TObjectListGenerator generator(&FObservers);
  while (generator.Next()) notify(static_cast<TObserver*>(generator.Current()));
}

void TObservable::NotifyObservers() { NotifyObservers(FParentObject ? FParentObject : this); }

void TObservable::NotifyObservers(TObject* Sender) {
  if (IsLocked()) {
    FNotifyCalledWhileLocked = true;
    return;
  }
  notifyAll([Sender](TObserver* o) { o->Notify(Sender); });
}

void TObservable::NotifyObservers(TObject* Sender, std::int32_t AKind) {
  if (IsLocked()) {
    FNotifyCalledWhileLocked = true;
    return;
  }
  notifyAll([Sender, AKind](TObserver* o) { o->Notify(Sender, AKind); });
}

void TObservable::NotifyObserversDestroy() {
  NotifyObservers();
  for (int i = 0; i < FObservers.Count(); ++i) {
    auto* observer = static_cast<TObserver*>(FObservers[i]);
    TMonitorPairLock lock(&FObservers, &observer->FObservables);
    observer->FObservables.Remove(this);
  }
}

// ---------------------------------------------------------------------------
// TObserver

TObserver::TObserver(TNotifyEvent AOnNotifyEvent) { SetOnNotify(std::move(AOnNotifyEvent)); }

TObserver::TObserver(TNotifyEventExtended AOnNotifyEvent) { SetOnNotifyExtended(std::move(AOnNotifyEvent)); }

TObserver::~TObserver() { DetachFromAll(); }

void TObserver::SetOnNotify(TNotifyEvent AValue) {
  FOnNotify = std::move(AValue);
  if (FOnNotify) {
    FOnNotifyExtended = [handler = FOnNotify](TObject* Sender, std::int32_t) { handler(Sender); };
  } else {
    FOnNotifyExtended = nullptr;
  }
}

void TObserver::SetOnNotifyExtended(TNotifyEventExtended AValue) {
  FOnNotifyExtended = std::move(AValue);
  if (FOnNotifyExtended) {
    FOnNotify = [handler = FOnNotifyExtended](TObject* Sender) { handler(Sender, kDefaultNotificationKind); };
  } else {
    FOnNotify = nullptr;
  }
}

void TObserver::Notify(TObject* Sender) {
  if (!FEnabled || !FOnNotify) return;
  // A copy: the handler may free this observer.
  const TNotifyEvent handler = FOnNotify;
  handler(Sender);
}

void TObserver::Notify(TObject* Sender, std::int32_t AKind) {
  if (!FEnabled || !FOnNotifyExtended) return;
  const TNotifyEventExtended handler = FOnNotifyExtended;
  handler(Sender, AKind);
}

void TObserver::DetachFromAll() {
  while (FObservables.Count() > 0) {
    const int before = FObservables.Count();
    TObject* last = FObservables.Last();
    if (auto* observable = dynamic_cast<TObservable*>(last)) observable->DetachObserver(this);
    if (FObservables.Count() == before) FObservables.Delete(before - 1);
  }
}

// ---------------------------------------------------------------------------

void CreateObservableFor(TObject* AParent, std::unique_ptr<TObservable>& AField) {
  AField = std::make_unique<TObservable>(AParent);
}

void CreateObservableFor(TObject* AParent, std::unique_ptr<TObservable>& AField, bool& ADestroying) {
  AField = std::make_unique<TObservable>(AParent);
  ADestroying = false;
}

void FreeObservable(std::unique_ptr<TObservable>& AField) {
  bool destroying = false;
  FreeObservable(AField, destroying);
}

// reset() clears the field before the observable goes, so its destruction never
// meets a field that still points at it.
void FreeObservable(std::unique_ptr<TObservable>& AField, bool& ADestroying) {
  ADestroying = true;
  if (!AField) return;
  try {
    AField->NotifyObserversDestroy();
  } catch (...) {
    AField.reset();
    throw;
  }
  AField.reset();
}

}  // namespace qvx
