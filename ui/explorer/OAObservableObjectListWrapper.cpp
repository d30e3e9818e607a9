/*
 * Feeds list wrappers to code that walks objects through accessors, so that a wrapper behaves as a
 * group node. Every override first casts its argument; one that is no wrapper gets the inherited
 * text or caption, no children and a null subgroup. A single registered accessor is remembered in
 * a function-local static that the register and unregister functions share.
 */
#include "ui/explorer/OAObservableObjectListWrapper.h"

#include "objects/ObjectAccessors.h"
#include "ui/explorer/ObservableObjectListWrapper.h"

namespace qvx {

namespace {
TObservableObjectListWrapper* AsWrapper(TObject* AObject) {
  return dynamic_cast<TObservableObjectListWrapper*>(AObject);
}

// Returns a reference to the pointer, so callers can assign through it as well as test it.
TBaseObjectAccessor*& Registered() {
  static TBaseObjectAccessor* accessor = nullptr;
  return accessor;
}
}  // namespace

const TQvxObjectClass& TOAObservableObjectListWrapper::AccessedClass() const {
  return TObservableObjectListWrapper::StaticClassType();
}

std::string TOAObservableObjectListWrapper::ObjectToText(TObject* AObject, TObjectDetailLevel ADetail,
                                                         int ADepth) const {
  std::string text = TOAQvxObservableObject::ObjectToText(AObject, ADetail, ADepth);
  TObservableObjectListWrapper* wrapper = AsWrapper(AObject);
  TQvxObservableObjectList* list = wrapper ? wrapper->List() : nullptr;
  if (!list) return text;
  // The line break is added only once an accessor is found, so a list without one leaves no
  // trailing blank line.
  if (const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(list)) {
    text += "\r\n";
    text += accessor->ObjectToText(list, ADetail, ADepth + 1);
  }
  return text;
}

std::string TOAObservableObjectListWrapper::DoGetCaption(TQvxObservableObject* AObject) const {
  TObservableObjectListWrapper* wrapper = AsWrapper(AObject);
  return wrapper ? wrapper->GetCaption() : TOAQvxObservableObject::DoGetCaption(AObject);
}

int TOAObservableObjectListWrapper::DoGetSubgroupCount(TObject* AObject) const {
  TObservableObjectListWrapper* wrapper = AsWrapper(AObject);
  return wrapper && wrapper->List() ? wrapper->List()->Count() : 0;
}

TObject* TOAObservableObjectListWrapper::DoGetSubgroup(TObject* AObject, int AIndex) const {
  TObservableObjectListWrapper* wrapper = AsWrapper(AObject);
  TQvxObservableObjectList* list = wrapper ? wrapper->List() : nullptr;
  // With three items, indexes 0 to 2 give an item, while -1 and 3 give null.
  if (!list || AIndex < 0 || AIndex >= list->Count()) return nullptr;
  return list->GetItem(AIndex);
}

void RegisterObservableObjectListWrapperAccessor() {
  // Without this test a second call would overwrite the pointer, and the first accessor could no
  // longer be unregistered.
  if (!Registered())
    Registered() = TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAObservableObjectListWrapper>());
}

void UnregisterObservableObjectListWrapperAccessor() {
  if (Registered()) TObjectAccessors::UnregisterAccessor(Registered());
  Registered() = nullptr;
}

}  // namespace qvx
