/*
 * Sets up model groups and finds them in their list. A group stores no children: they are found by
 * scanning the shared list for groups whose parent is this one, so a group needs the list pointer
 * that TModelGroupList::Add hands it. Groups that hide when empty also own an observer, which
 * passes changes of the watched objects on as changes of the group.
 */
#include "ui/explorer/ModelGroups.h"

#include "core/TextHelpers.h"
#include "core/Translate.h"
#include "runtime/Exceptions.h"

namespace qvx {

QvxPtr<TModelGroup> TModelGroup::CreateGroup(TQvxObjectManager* AObjectManager, TQvxObservableObject* AModel,
                                             const TQvxObjectClass* AContainedObjectClass,
                                             TQvxObservableObjectList* ASourceList, TModelGroupOptions AOptions,
                                             TQvxObservableObject* AForwardedTargetObject) {
  QvxPtr<TModelGroup> group = Create(AObjectManager);
  group->FModel = AModel;
  group->FContainedObjectClass = AContainedObjectClass;
  group->FSourceList = ASourceList;
  group->FForwardedTargetObject = AForwardedTargetObject;
  group->FCaption = group->GetName();
  group->FSearchChildren = AOptions.Contains(mgoSearchChildren);
  group->FSupportsControllers = AOptions.Contains(mgoSupportsControllers);
  group->FHideWhenEmpty = AOptions.Contains(mgoHideWhenEmpty);
  if (group->FHideWhenEmpty) {
    // The lambda holds a plain pointer to the group. The group owns the observer and drops it in
    // _Destroy, so the two end together.
    TModelGroup* self = group.get();
    group->FEmptyObjectObserver =
        std::make_unique<TObserver>(TNotifyEvent([self](TObject*) { self->NotifyObserversOfChange(); }));
    if (AModel) AModel->AttachObserver(group->FEmptyObjectObserver.get());
  }
  return group;
}

void TModelGroup::_Destroy() {
  // The observer goes first, since its callback calls into the group that the inherited call is
  // about to take down.
  FEmptyObjectObserver.reset();
  inherited::_Destroy();
}

TQvxObservableObject* TModelGroup::GetForwardedTargetObject() {
  return FForwardedTargetObject ? FForwardedTargetObject : inherited::GetForwardedTargetObject();
}

void TModelGroup::SetObjectsToHideWhenEmpty(const std::vector<TQvxObservableObject*>& AGroupsToHideWhenEmpty) {
  // The observer exists only if the group was created with mgoHideWhenEmpty; without it the
  // objects are not watched.
  if (!GetHideWhenEmpty() || !FEmptyObjectObserver) return;
  for (TQvxObservableObject* object : AGroupsToHideWhenEmpty)
    if (object) object->AttachObserver(FEmptyObjectObserver.get());
}

void TModelGroup::SetCaptionAndName(const std::string& ACaption) {
  // The name is made from the untranslated caption, so it does not vary with the language as the
  // displayed caption does.
  SetName(TextToUpperCamelCase(ACaption));
  FCaption = TranslateText(ACaption);
}

int TModelGroup::ChildModelGroupCount() const {
  if (!FModelGroupList) return 0;
  int count = 0;
  for (int i = 0; i < FModelGroupList->Count(); ++i)
    if (auto* group = dynamic_cast<TModelGroup*>(FModelGroupList->TQvxObjectList::GetItem(i));
        group && group->FParentGroup == this)
      ++count;
  return count;
}

TModelGroup* TModelGroup::ChildModelGroup(int I) const {
  if (!FModelGroupList) return nullptr;
  for (int i = 0; i < FModelGroupList->Count(); ++i)
    if (auto* group = dynamic_cast<TModelGroup*>(FModelGroupList->TQvxObjectList::GetItem(i));
        group && group->FParentGroup == this && I-- == 0)
      return group;
  return nullptr;
}

int TModelGroupList::Add(TModelGroup* AModelGroup) {
  const int index = TQvxObjectList::Add(AModelGroup);
  // A null entry is still passed to the base list; it just has no group to receive the list
  // pointer.
  if (AModelGroup) AModelGroup->SetModelGroupList(this);
  return index;
}

TModelGroup* TModelGroupList::GetItemBySourceList(const TQvxObject* AList) {
  // Without this test, null would match the first group that has no source list.
  if (!AList) return nullptr;
  for (int i = 0; i < Count(); ++i)
    if (auto* group = dynamic_cast<TModelGroup*>(TQvxObjectList::GetItem(i)); group && group->SourceList() == AList)
      return group;
  return nullptr;
}

// An empty slot gives null, but an item of another class throws, whereas the scans above skip such
// items.
TModelGroup* TModelGroupList::GetItems(int Index) {
  TQvxObservableObject* item = GetItem(Index);
  if (!item) return nullptr;
  auto* group = dynamic_cast<TModelGroup*>(item);
  if (!group) throw EInvalidCast("Invalid class typecast");
  return group;
}

}  // namespace qvx
