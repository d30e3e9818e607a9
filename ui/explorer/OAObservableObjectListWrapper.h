// The accessor of list wrappers: a wrapper is shown under its own caption, its
// children are the wrapped list's items in order, and its text is the object's
// text followed by the wrapped list's.
#pragma once

#include <string>

#include "commands/OAQvxObservable.h"

namespace qvx {

class TOAObservableObjectListWrapper : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TOAObservableObjectListWrapper, TOAQvxObservableObject)

public:
  explicit TOAObservableObjectListWrapper(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}

  std::string ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const override;
  const TQvxObjectClass& AccessedClass() const override;

protected:
  std::string DoGetCaption(TQvxObservableObject* AObject) const override;
  int DoGetSubgroupCount(TObject* AObject) const override;
  TObject* DoGetSubgroup(TObject* AObject, int AIndex) const override;
};

void RegisterObservableObjectListWrapperAccessor();
void UnregisterObservableObjectListWrapperAccessor();

}  // namespace qvx
