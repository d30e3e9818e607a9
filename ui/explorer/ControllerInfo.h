// Visibility propagation upwards: a snapshot of a whole controller list in
// which every group's visibility is recomputed from its members.
//
// TControllerInfo holds what one controller should show (its state, the state
// behind vsAuto, its check state) and the infos of its child controllers;
// TControllerInfoContainer holds the infos of a list with lookups by controller
// and by model object. A refresh maps the list, resets the infos from the
// members up and gives every controller the state its info holds.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/explorer/Controllers.h"

namespace qvx {

class TControllerInfoContainer;

class TControllerInfo {
public:
  TControllerInfo(TController* AController, TControllerInfoContainer* AMasterList);
  ~TControllerInfo();
  TControllerInfo(const TControllerInfo&) = delete;
  TControllerInfo& operator=(const TControllerInfo&) = delete;

  TController* Controller() const { return FController; }
  int ChildCount() const;
  TControllerInfo* Child(int I) const;
  TVisibilityState VisibilityState() const { return FVisibilityState; }
  TVisibilityState AutoVisibilityState() const { return FAutoVisibilityState; }
  bool CheckState() const { return FCheckState; }

  void SetVisibilityState(TVisibilityState AVisibilityState, TVisibilityState AAutoVisibilityState, bool ACheckState);
  // The infos of the model object's subgroups found in the master container;
  // controllers of user features never count as members here.
  void RefreshChildren();
  // From the members: the common state, or vsMixed from the first member that
  // differs (a first member that is mixed decides alone). Nothing for a leaf
  // or an info whose state is known.
  void CalculateVisibilityState();

private:
  TController* FController = nullptr;
  TControllerInfoContainer* FMasterList = nullptr;
  std::unique_ptr<TControllerInfoContainer> FChildren;
  TVisibilityState FVisibilityState = vsUnknown;
  TVisibilityState FAutoVisibilityState = vsUnknown;
  bool FCheckState = false;
};

class TControllerInfoContainer {
public:
  explicit TControllerInfoContainer(bool AOwnsObjects);
  ~TControllerInfoContainer();
  TControllerInfoContainer(const TControllerInfoContainer&) = delete;
  TControllerInfoContainer& operator=(const TControllerInfoContainer&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  // ERangeError outside the list.
  TControllerInfo* GetItem(int I) const;
  TControllerInfo* operator[](int I) const { return GetItem(I); }
  void Add(TControllerInfo* AControllerInfo);
  void Clear();

  // The info of a controller, or of the controller of a model object; for
  // anything else (null included) the first info whose controller, or whose
  // controller's model object, is the object.
  TControllerInfo* FindByObject(TObject* AObject);
  // One info per controller of the list, in list order, with their children.
  void MapControllerList(TControllerList* AControllerList);
  // Recomputes every info from the leaves up and gives the controllers their
  // infos' states; controllers whose state changes are told Changed.
  void ResetVisibilities();
  // A diagnostics dump, one line per info, UTF-8.
  void SaveToFile(const std::string& AFileName) const;

private:
  void buildDictionaries();
  void dropDictionaries();

  std::vector<TControllerInfo*> FList;
  bool FOwnsObjects = false;
  bool FDictionariesValid = false;
  std::unordered_map<const TController*, TControllerInfo*> FControllerToControllerInfo;
  std::unordered_map<const TQvxObservableObject*, TControllerInfo*> FModelObjectToControllerInfo;
};

}  // namespace qvx
