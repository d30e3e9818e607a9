/*
 * Passes a list's change notices on as the wrapper's own, through one observer that moves from
 * list to list. SetList, listChanged and _Destroy detach it before the list pointer is dropped.
 * Ownership is read when the old list is released, so OwnsList must be set for the list held at
 * that time.
 */
#include "ui/explorer/ObservableObjectListWrapper.h"

namespace qvx {

void TObservableObjectListWrapper::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject* Sender) { listChanged(Sender); }));
}

void TObservableObjectListWrapper::listChanged(TObject* Sender) {
  // A borrowed list on its way out is forgotten before anyone hears of it.
  if (Sender == FList && FList && FList->IsBeingDestroyed()) {
    FObserver->DetachFromAll();
    FList = nullptr;
  }
  NotifyObserversOfChange();
}

void TObservableObjectListWrapper::releaseList() {
  TQvxObservableObjectList* old = FList;
  if (FObserver) FObserver->DetachFromAll();
  FList = nullptr;
  if (old && FOwnsList) old->Free();
}

void TObservableObjectListWrapper::SetList(TQvxObservableObjectList* AValue) {
  if (AValue == FList) return;
  releaseList();
  FList = AValue;
  if (AValue) AValue->AttachObserver(FObserver.get());
}

std::string TObservableObjectListWrapper::GetCaption() const {
  return FHasCaption ? FCaption : inherited::GetCaption();
}

void TObservableObjectListWrapper::SetCaption(const std::string& AValue) {
  FCaption = AValue;
  FHasCaption = true;
}

void TObservableObjectListWrapper::_Destroy() {
  // Detached before the list is freed, so that the list's own destruction doesn't call back into a
  // half-destroyed wrapper.
  if (FObserver) FObserver->DetachFromAll();
  TQvxObservableObjectList* old = FList;
  FList = nullptr;
  FObserver.reset();
  if (old && FOwnsList) old->Free();
  inherited::_Destroy();
}

}  // namespace qvx
