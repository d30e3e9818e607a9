#include "ui/explorer/ClassTranslators.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace class_translators {

[[noreturn]] void RaiseIndex(int AIndex) { throw EListError(Format("List index out of bounds (%d)", {AIndex})); }

TQvxObservableObject* AsObservable(TQvxObject* AItem) {
  auto* observable = dynamic_cast<TQvxObservableObject*>(AItem);
  if (!observable) throw EInvalidCast("Invalid class typecast");
  return observable;
}

void CollectFeatures(TQvxObservableObject* AObject, std::vector<TQvxObject*>& ATarget) {
  const int count = AObject->GetUserFeaturesCount();
  for (int i = 0; i < count; ++i) {
    TQvxUserFeature* feature = AObject->GetUserFeature(i);
    if (!feature || !feature->SupportsController()) continue;
    ATarget.push_back(feature);
    CollectFeatures(feature, ATarget);
  }
}

std::vector<TQvxObject*> ControllableUserFeatures(const std::vector<TQvxObject*>& AItems) {
  std::vector<TQvxObject*> features;
  for (TQvxObject* item : AItems)
    if (auto* observable = dynamic_cast<TQvxObservableObject*>(item)) CollectFeatures(observable, features);
  return features;
}

std::vector<TQvxObject*> ItemsOf(const TQvxObjectList* AList) {
  std::vector<TQvxObject*> items;
  const int count = AList->Count();
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) items.push_back(AList->GetItem(i));
  return items;
}

bool IsOfClass(const TQvxObservableObject* AObject, const TQvxObjectClass* AClass) {
  return AClass && AObject->ClassType().InheritsFrom(AClass);
}

}  // namespace class_translators

// ---------------------------------------------------------------------------
// TObjectTranslation

const TObjectTranslationClass& TObjectTranslation::StaticClassType() {
  static const TObjectTranslationClassOf<TObjectTranslation> meta("TObjectTranslation", nullptr);
  return meta;
}

TObjectTranslation::~TObjectTranslation() {
  // ClearSource is virtual; a descendant's part is gone here, so the base's own
  // detaching runs.
  if (FSourceObserver) FSourceObserver->DetachFromAll();
  _FSource = nullptr;
}

void TObjectTranslation::Construct(TQvxObservableObject* ASource, TObject* ATranslation) {
  FTranslation = ATranslation;
  FSourceObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject* Sender) { SourceChanged(Sender); }));
  SetSource(ASource);
  FSourceIdentifier = kNoSourceIdentifier;
  SetTranslationStatus(ATranslation ? tsReady : tsNew);
}

void TObjectTranslation::SetSource(TQvxObservableObject* AValue) {
  if (AValue != _FSource) DoSetSource(AValue);
}

void TObjectTranslation::DoSetSource(TQvxObservableObject* AValue) {
  FSourceObserver->DetachFromAll();
  _FSource = AValue;
  if (AValue) AValue->AttachObserver(FSourceObserver.get());
}

void TObjectTranslation::ClearSource() {
  if (FSourceObserver) FSourceObserver->DetachFromAll();
  _FSource = nullptr;
}

void TObjectTranslation::SetTranslationStatus(TTranslationStatus AValue) {
  if (FTranslationStatus != AValue) FTranslationStatus = AValue;
}

void TObjectTranslation::SourceChanged(TObject* Sender) {
  auto* qvxObject = dynamic_cast<TQvxObject*>(Sender);
  if (qvxObject && qvxObject->RevertOperationInProgress()) return;
  if (dynamic_cast<TQvxIntrinsicProperty*>(Sender)) {
    SetTranslationStatus(tsChanged);
    return;
  }
  auto* observable = dynamic_cast<TQvxObservableObject*>(Sender);
  if (Sender && !observable) throw Exception(Format("Expected observable object, but got: %s", {Sender->ClassName()}));
  if (!observable || observable->IsFreedOrBeingDestroyed()) {
    SetTranslationStatus(tsDeleted);
    ClearSource();
    return;
  }
  SetTranslationStatus(FTranslation ? tsChanged : tsNew);
}

// ---------------------------------------------------------------------------
// TObjectTranslationList

TObjectTranslationList::~TObjectTranslationList() { Clear(); }

TObjectTranslation* TObjectTranslationList::GetItems(int I) const {
  if (I < 0 || I >= Count()) class_translators::RaiseIndex(I);
  return FList[static_cast<std::size_t>(I)];
}

void TObjectTranslationList::SetItems(int I, TObjectTranslation* AValue) {
  if (I < 0 || I >= Count()) class_translators::RaiseIndex(I);
  TObjectTranslation*& slot = FList[static_cast<std::size_t>(I)];
  if (slot == AValue) return;
  TObjectTranslation* old = slot;
  slot = AValue;
  freeRecord(old);
}

int TObjectTranslationList::Add(TObjectTranslation* AObjectTranslation) {
  FList.push_back(AObjectTranslation);
  return Count() - 1;
}

int TObjectTranslationList::Remove(TObjectTranslation* AObjectTranslation) {
  auto it = std::find(FList.begin(), FList.end(), AObjectTranslation);
  if (it == FList.end()) return -1;
  const int index = static_cast<int>(it - FList.begin());
  Delete(index);
  return index;
}

void TObjectTranslationList::Delete(int I) {
  if (I < 0 || I >= Count()) class_translators::RaiseIndex(I);
  TObjectTranslation* record = FList[static_cast<std::size_t>(I)];
  FList.erase(FList.begin() + I);
  freeRecord(record);
}

void TObjectTranslationList::Clear() {
  std::vector<TObjectTranslation*> records;
  records.swap(FList);
  for (auto it = records.rbegin(); it != records.rend(); ++it) freeRecord(*it);
}

void TObjectTranslationList::Pack() { std::erase(FList, nullptr); }

TObjectTranslation* TObjectTranslationList::FindBySource(const TQvxObservableObject* ASource) const {
  for (TObjectTranslation* record : FList)
    if (record && record->Source() == ASource) return record;
  return nullptr;
}

TObjectTranslation* TObjectTranslationList::FindByTranslation(const TObject* ATranslation) const {
  for (TObjectTranslation* record : FList)
    if (record && record->Translation() == ATranslation) return record;
  return nullptr;
}

void TObjectTranslationList::SetAllChanged() {
  for (TObjectTranslation* record : FList)
    if (record && record->TranslationStatus() == tsReady) record->SetTranslationStatus(tsChanged);
}

void TObjectTranslationList::RemoveDeleted() {
  for (TObjectTranslation*& record : FList) {
    if (record && record->TranslationStatus() == tsDeleted) {
      TObjectTranslation* old = record;
      record = nullptr;
      freeRecord(old);
    }
  }
  Pack();
}

void TObjectTranslationList::SeekAndDestroyTranslationReference(const TObject* ATranslation) {
  for (TObjectTranslation* record : FList) {
    if (!record || record->Translation() != ATranslation) continue;
    if (record->TranslationStatus() != tsDeleted)
      throw Exception("Translation was not deleted before removing the reference.");
    record->SetTranslation(nullptr);
  }
}

void TObjectTranslationList::ClearTranslationStatus(std::int32_t ASourceListIdentifier,
                                                    const TQvxObjectClass* ASourceClass,
                                                    const TObjectTranslationClass* /*AObjectTranslationClass*/) {
  for (TObjectTranslation* record : FList) {
    if (!record) continue;
    TQvxObservableObject* source = record->Source();
    const bool matches =
        !source || record->TranslationStatus() == tsDeleted ||
        (class_translators::IsOfClass(source, ASourceClass) && record->SourceIdentifier() == ASourceListIdentifier);
    if (!matches) continue;
    record->SetTranslationStatus(tsDeleted);
    record->ClearSource();
  }
}

void TObjectTranslationList::UpdateTranslationStatus(std::int32_t ASourceListIdentifier,
                                                     const TQvxObjectList* ASourceList,
                                                     const TQvxObjectClass* ASourceClass,
                                                     const TObjectTranslationClass* AObjectTranslationClass,
                                                     bool AProcessUserFeatures,
                                                     const TObjectTranslationFilterProc& AOnFilterSourceObject) {
  if (!ASourceList) return;
  updateTranslationStatus(ASourceListIdentifier, class_translators::ItemsOf(ASourceList), ASourceClass,
                          AObjectTranslationClass, AProcessUserFeatures, AOnFilterSourceObject);
}

void TObjectTranslationList::updateTranslationStatus(std::int32_t AIdentifier, const std::vector<TQvxObject*>& AItems,
                                                     const TQvxObjectClass* ASourceClass,
                                                     const TObjectTranslationClass* ARecordClass,
                                                     bool AProcessUserFeatures,
                                                     const TObjectTranslationFilterProc& AFilter) {
  using class_translators::AsObservable;
  // 1. Records whose source left the list are deleted.
  std::unordered_set<const TQvxObservableObject*> present;
  bool presentBuilt = false;
  for (TObjectTranslation* record : FList) {
    if (!record) continue;
    if (record->TranslationStatus() == tsDeleted) {
      record->ClearSource();
      continue;
    }
    TQvxObservableObject* source = record->Source();
    if (!source || !class_translators::IsOfClass(source, ASourceClass) || record->SourceIdentifier() != AIdentifier)
      continue;
    if (!presentBuilt) {
      present.reserve(AItems.size());
      for (TQvxObject* item : AItems)
        if (item) present.insert(AsObservable(item));
      presentBuilt = true;
    }
    if (!present.contains(source)) {
      record->SetTranslationStatus(tsDeleted);
      record->ClearSource();
    }
  }
  // 2. The live records of this list by source; the first one wins.
  std::unordered_map<const TQvxObservableObject*, TObjectTranslation*> bySource;
  bySource.reserve(FList.size() + AItems.size());
  for (TObjectTranslation* record : FList) {
    if (!record || record->SourceIdentifier() != AIdentifier) continue;
    TQvxObservableObject* source = record->Source();
    if (!source || source->IsFreedOrBeingDestroyed()) continue;
    bySource.emplace(source, record);
  }
  // 3. A record for every new source, in list order.
  for (TQvxObject* item : AItems) {
    if (!item) continue;
    TQvxObservableObject* source = AsObservable(item);
    if (source->IsFreedOrBeingDestroyed()) continue;
    if (AFilter && !AFilter(source)) continue;
    if (bySource.contains(source)) continue;
    std::unique_ptr<TObjectTranslation> record = ARecordClass->Create(source, nullptr);
    record->SetSourceIdentifier(AIdentifier);
    bySource.emplace(source, record.get());
    Add(std::move(record));
  }
  // 4. The controllable user features of the items, as a list of their own.
  if (AProcessUserFeatures)
    updateTranslationStatus(AIdentifier | kUserFeatureSourceIdentifierBit,
                            class_translators::ControllableUserFeatures(AItems), &TQvxUserFeature::StaticClassType(),
                            ARecordClass, false, nullptr);
  // 5. Records with neither source nor counterpart go.
  for (int i = Count() - 1; i >= 0; --i) {
    TObjectTranslation* record = FList[static_cast<std::size_t>(i)];
    if (record && !record->Source() && !record->Translation()) Delete(i);
  }
}

QvxPtr<TQvxObjectList> TObjectTranslationList::CollectControllableUserFeatures(const TQvxObjectList* ASourceList) {
  QvxPtr<TQvxObjectList> result =
      MetaClassAccess::Downcast<TQvxObjectList>(TQvxObjectList::StaticClassType().Create(nullptr, false));
  if (!ASourceList) return result;
  for (TQvxObject* feature : class_translators::ControllableUserFeatures(class_translators::ItemsOf(ASourceList)))
    result->Add(feature);
  return result;
}

// ---------------------------------------------------------------------------
// TClassTranslator_Virtual

const TClassTranslatorClass& TClassTranslator_Virtual::StaticClassType() {
  static const TClassTranslatorClassOf<TClassTranslator_Virtual> meta("TClassTranslator_Virtual", nullptr);
  return meta;
}

TClassTranslator_Virtual::TClassTranslator_Virtual()
    : FObjectTranslationList(std::make_unique<TObjectTranslationList>()) {}

TClassTranslator_Virtual::~TClassTranslator_Virtual() {
  FSubscriberEventList.clear();
  FObjectTranslationList.reset();
}

void TClassTranslator_Virtual::SetTranslationValid(bool AValue) {
  if (FTranslationValid != AValue) FTranslationValid = AValue;
}

void TClassTranslator_Virtual::Translate() {
  if (!NeedsTranslation()) return;
  DoTranslate();
  DoTranslationCompleted();
}

bool TClassTranslator_Virtual::NeedsTranslation() const { return Enabled() && !TranslationValid(); }

TObjectTranslation* TClassTranslator_Virtual::FindByTranslation(const TObject* ATranslation) const {
  return FObjectTranslationList->FindByTranslation(ATranslation);
}

void TClassTranslator_Virtual::Clear() {
  for (int i = 0; i < FObjectTranslationList->Count(); ++i)
    if (TObjectTranslation* record = FObjectTranslationList->GetItems(i)) record->SetTranslationStatus(tsDeleted);
}

void TClassTranslator_Virtual::EndUpdate() {
  --FLockLevel;
  if (FLockLevel == 0) {
    FTranslationValid = false;
    Translate();
  }
}

void TClassTranslator_Virtual::MarkAllAsChanged() {
  for (int i = 0; i < FObjectTranslationList->Count(); ++i) {
    TObjectTranslation* record = FObjectTranslationList->GetItems(i);
    if (record && record->TranslationStatus() == tsReady) record->SetTranslationStatus(tsChanged);
  }
  SetTranslationValid(false);
}

void TClassTranslator_Virtual::SubscribeToTranslationCompleted(const TNotifyMethod& AEvent) {
  FSubscriberEventList.push_back(AEvent);
}

void TClassTranslator_Virtual::UnsubscribeFromTranslationCompleted(const TNotifyMethod& AEvent) {
  auto it = std::find(FSubscriberEventList.begin(), FSubscriberEventList.end(), AEvent);
  if (it != FSubscriberEventList.end()) FSubscriberEventList.erase(it);
}

void TClassTranslator_Virtual::DoTranslate() { throw EAbstractError("Abstract Error"); }

void TClassTranslator_Virtual::DoTranslationCompleted() {
  FTranslationValid = true;
  // A subscriber may unsubscribe (or subscribe) while it is told.
  const std::vector<TNotifyMethod> subscribers = FSubscriberEventList;
  for (const TNotifyMethod& subscriber : subscribers) subscriber(this);
}

}  // namespace qvx
