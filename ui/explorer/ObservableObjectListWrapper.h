// A plain list of observable objects shown as one observable object: a node with
// a caption whose children are the listed objects. The explorer's relation walk
// offers the listed objects in its place; the command language reaches them
// through the wrapper's accessor. A wrapper is normally given no controller.
//
// The wrapper watches its list: every change of the list reaches the wrapper's
// observers with the wrapper as sender. A borrowed list that is destroyed while
// wrapped is forgotten, so the wrapper never holds a dangling list.
#pragma once

#include <memory>
#include <string>

#include "core/Observers.h"
#include "objects/QvxObservableObjectList.h"

namespace qvx {

class TObservableObjectListWrapper : public TQvxObservableObject {
  QVX_METACLASS(TObservableObjectListWrapper, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ObservableObjectListWrapper"; }

  TQvxObservableObjectList* List() const { return FList; }
  // Frees the current list when the wrapper owns it, then watches the new one.
  // OwnsList is left as it is.
  void SetList(TQvxObservableObjectList* AValue);
  bool OwnsList() const { return FOwnsList; }
  void SetOwnsList(bool AValue) { FOwnsList = AValue; }

  // The set caption (an empty one counts), else the inherited caption.
  std::string GetCaption() const override;
  void SetCaption(const std::string& AValue);

  // Wrappers of this class get no controller.
  virtual bool GetIsSubjectToControllers() const { return false; }
  bool IsSubjectToControllers() const { return GetIsSubjectToControllers(); }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // Frees the observer, then the list when owned.
  void _Destroy() override;

private:
  void listChanged(TObject* Sender);
  void releaseList();

  std::unique_ptr<TObserver> FObserver;
  TQvxObservableObjectList* FList = nullptr;
  bool FOwnsList = false;
  std::string FCaption;
  bool FHasCaption = false;
};

}  // namespace qvx
