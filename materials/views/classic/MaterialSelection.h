// What the classic material sets form's left panel picks, without widgets: the
// set types present (MaterialGroupNames' order of group names, each served by the first
// class given of that group), the grouping order (soils only; remembered for
// them while other set types show "None"), and the materials tree it drives.
// A change of the material list rebuilds the tree with the set type and
// grouping in place. The Qt frame (materials/views/qt/QtMaterialSelection.h)
// shows it.
//
//   TMaterialSelectionModel model(&tree, projectMaterials, {&TMatPlate2D::StaticClassType(),
//                                                           &TMatSoil::StaticClassType()});
//   model.SetGroupOrderIndex(0);   // "Model type"
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/views/classic/MaterialsTree.h"

namespace qvx {

class TObserver;
class TQvxMaterialClass;

class TMaterialSelectionModel {
public:
  using TMaterialClasses = std::vector<const TQvxMaterialClass*>;
  using TSelectionHandler = std::function<void(TQvxMaterial* AFocused)>;

  // Over ATree (not owned): fills the set types, starts on the first one with
  // grouping "None" and focuses the first row.
  TMaterialSelectionModel(TMaterialsTree* ATree, TQvxMaterialList* AMaterials,
                          const TMaterialClasses& AMaterialClasses);
  // Detaches from the list first.
  ~TMaterialSelectionModel();
  TMaterialSelectionModel(const TMaterialSelectionModel&) = delete;
  TMaterialSelectionModel& operator=(const TMaterialSelectionModel&) = delete;

  // ---- the set-type box: translated names and their classes
  const std::vector<std::string>& SetTypeItems() const { return FSetTypeItems; }
  const std::vector<const TQvxMaterialClass*>& SetTypeClasses() const { return FSetTypeClasses; }
  // -1: no item selected.
  int SetTypeIndex() const { return FSetTypeIndex; }
  void SetSetTypeIndex(int AIndex);
  const TQvxMaterialClass* GetSelectedMaterialClass() const { return FSelectedMaterialClass; }
  // The item of the class; none (index -1, class null) for null or an unlisted class.
  void SetSelectedMaterialClass(const TQvxMaterialClass* AClass);

  // ---- the grouping box: enabled for soil only
  const std::vector<std::string>& GroupOrderItems() const { return FGroupOrderItems; }
  bool GroupOrderEnabled() const { return FGroupOrderEnabled; }
  int GetSelectedGroupingOrder() const { return FGroupOrderIndex; }
  void SetGroupOrderIndex(int AIndex);
  TGroupingOrder RememberedSoilGrouping() const { return FGroupingOrder; }

  // ---- the tree's answers
  TQvxMaterial* GetSelectedMaterial() const { return FTree->GetSelectedMaterial(); }
  std::vector<TQvxMaterial*> GetSelectedMaterials() const { return FTree->GetSelectedMaterials(); }
  TQvxMaterial* GetUnselectedMaterialNearFocusedNode() const { return FTree->GetUnselectedMaterialNearFocusedNode(); }
  // False for null.
  bool SelectMaterial(TQvxMaterial* AMaterial);
  TMaterialsTreeDragStrategy* GetDragStrategy() const { return FTree->DragStrategy(); }
  void SetDragStrategy(TMaterialsTreeDragStrategy* AStrategy) { FTree->SetDragStrategy(AStrategy); }

  // Stores the handler and tells it the focused material at once.
  void SetOnMaterialSelectionUpdate(TSelectionHandler AHandler);
  std::function<void()> OnSetTypeChange;
  // Told after the tree was built again (the frame shows the rows).
  std::function<void()> OnRebuilt;

  void Rebuild();
  void FocusFirstNode();
  void Notify();

private:
  void setTypeChanged();

  TMaterialsTree* FTree;
  TQvxMaterialList* FMaterials;
  std::unique_ptr<TObserver> FMaterialsObserver;
  std::vector<std::string> FSetTypeItems;
  std::vector<const TQvxMaterialClass*> FSetTypeClasses;
  std::vector<std::string> FGroupOrderItems;
  int FSetTypeIndex = -1;
  int FGroupOrderIndex = -1;
  bool FGroupOrderEnabled = false;
  TGroupingOrder FGroupingOrder = TGroupingOrder::goModelType;
  const TQvxMaterialClass* FSelectedMaterialClass = nullptr;
  TSelectionHandler FOnMaterialSelectionUpdate;
};

}  // namespace qvx
