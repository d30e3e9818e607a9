// Model groups: observable objects that stand for a collection of model
// objects in the model explorer. A group names the list whose objects it
// groups, the class of those objects, the model it belongs to and how the
// explorer treats it (search below it, hide it when empty, give its members
// controllers). Groups nest through a parent link and live in a model-group
// list, which does not have to own them.
//
//   QvxPtr<TModelGroup> group = TModelGroup::CreateGroup(manager, model, &TSoil::StaticClassType(), soils,
//                                                       {mgoSupportsControllers}, nullptr);
//   group->SetCaptionAndName("soil volumes");   // name "SoilVolumes"
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "objects/QvxObservableObjectList.h"
#include "runtime/Enum.h"

namespace qvx {

#define QVX_MODEL_GROUP_OPTION(X) X(mgoSearchChildren) X(mgoHideWhenEmpty) X(mgoSupportsControllers)
QVX_ENUM(TModelGroupOption, std::uint8_t, QVX_MODEL_GROUP_OPTION)
#undef QVX_MODEL_GROUP_OPTION
using enum TModelGroupOption;
using TModelGroupOptions = EnumSet<TModelGroupOption>;

class TModelGroupList;

class TModelGroup : public TQvxObservableObject {
  QVX_METACLASS(TModelGroup, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ModelGroup"; }

  // A group of the objects of ASourceList (not owned) of class
  // AContainedObjectClass in AModel; its caption starts as its name. With
  // mgoHideWhenEmpty the group re-notifies its observers whenever the model
  // (or an object given to SetObjectsToHideWhenEmpty) changes, so that the
  // explorer re-evaluates whether it is empty.
  static QvxPtr<TModelGroup> CreateGroup(TQvxObjectManager* AObjectManager, TQvxObservableObject* AModel,
                                         const TQvxObjectClass* AContainedObjectClass,
                                         TQvxObservableObjectList* ASourceList, TModelGroupOptions AOptions,
                                         TQvxObservableObject* AForwardedTargetObject);

  TModelGroupList* ModelGroupList() const { return FModelGroupList; }
  void SetModelGroupList(TModelGroupList* AValue) { FModelGroupList = AValue; }
  TModelGroup* ParentGroup() const { return FParentGroup; }
  void SetParentGroup(TModelGroup* AValue) { FParentGroup = AValue; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue) { FCaption = AValue; }
  // The name becomes the caption as an identifier ("soil volumes" gives
  // "SoilVolumes"), the caption its translation.
  virtual void SetCaptionAndName(const std::string& ACaption);
  const TQvxObjectClass* ContainedObjectClass() const { return FContainedObjectClass; }
  TQvxObservableObjectList* SourceList() const { return GetSourceList(); }
  bool SearchChildren() const { return FSearchChildren; }
  bool SupportsControllers() const { return FSupportsControllers; }
  bool HideWhenEmpty() const { return GetHideWhenEmpty(); }
  TQvxObservableObject* Model() const { return FModel; }
  void SetModel(TQvxObservableObject* AValue) { FModel = AValue; }

  // The forwarded target when one is set, else the group itself.
  TQvxObservableObject* GetForwardedTargetObject() override;
  // With mgoHideWhenEmpty: a change of any of the objects makes the group re-notify.
  void SetObjectsToHideWhenEmpty(const std::vector<TQvxObservableObject*>& AGroupsToHideWhenEmpty);

  // The groups of the group's list whose parent is this group, in list order.
  int ChildModelGroupCount() const;
  // Null without list or beyond the children.
  TModelGroup* ChildModelGroup(int I) const;

  virtual bool GetHideWhenEmpty() const { return FHideWhenEmpty; }
  virtual TQvxObservableObjectList* GetSourceList() const { return FSourceList; }

protected:
  void _Destroy() override;

private:
  TModelGroupList* FModelGroupList = nullptr;
  TModelGroup* FParentGroup = nullptr;
  std::string FCaption;
  const TQvxObjectClass* FContainedObjectClass = nullptr;
  TQvxObservableObjectList* FSourceList = nullptr;
  bool FSearchChildren = false;
  std::unique_ptr<TObserver> FEmptyObjectObserver;
  TQvxObservableObject* FForwardedTargetObject = nullptr;
  bool FSupportsControllers = false;
  TQvxObservableObject* FModel = nullptr;
  bool FHideWhenEmpty = false;
};

class TModelGroupList : public TQvxObservableObjectList {
  QVX_METACLASS(TModelGroupList, TQvxObservableObjectList)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ModelGroupList"; }
  // Appends the group and makes this list its list; the index.
  int Add(TModelGroup* AModelGroup);
  // The first group whose source list is assigned and is AList; null for none.
  TModelGroup* GetItemBySourceList(const TQvxObject* AList);
  // EInvalidCast "Invalid class typecast" for an item that is not a group.
  TModelGroup* GetItems(int Index);
  void SetItems(int Index, TModelGroup* AModelGroup) { TQvxObjectList::SetItem(Index, AModelGroup); }
};

}  // namespace qvx
