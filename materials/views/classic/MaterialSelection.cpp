/*
 * Keeps the chosen material class, its grouping and the focused tree row in step. Both
 * setTypeChanged and SetGroupOrderIndex go through Rebuild, which hands class and grouping to the
 * tree and reports the focused material through Notify. A class change then focuses the first row,
 * while a new grouping or a changed material list only rebuilds. The tree and the list are
 * borrowed and call back into this object, so both must still exist when it is destroyed.
 */
#include "materials/views/classic/MaterialSelection.h"

#include "core/Observers.h"
#include "core/Translate.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/QvxMaterialList.h"

namespace qvx {

TMaterialSelectionModel::TMaterialSelectionModel(TMaterialsTree* ATree, TQvxMaterialList* AMaterials,
                                                 const TMaterialClasses& AMaterialClasses)
    : FTree(ATree),
      FMaterials(AMaterials),
      FMaterialsObserver(std::make_unique<TObserver>([this](TObject*) { Rebuild(); })) {
  if (FMaterials) FMaterials->AttachObserver(FMaterialsObserver.get());
  FTree->OnFocusChanged = [this] { Notify(); };
  // The group names drive the outer loop, so the order of AMaterialClasses matters only between
  // classes of one group. A group without a class gets no item, and both vectors stay parallel.
  for (std::string_view setType : MaterialGroupNames)
    for (const TQvxMaterialClass* materialClass : AMaterialClasses)
      if (materialClass && materialClass->GetMaterialGroupName() == setType) {
        FSetTypeItems.push_back(TranslateText(setType));
        FSetTypeClasses.push_back(materialClass);
        break;
      }
  for (std::string_view item : GroupingOrderNames) FGroupOrderItems.push_back(TranslateText(item));
  FSetTypeIndex = FSetTypeItems.empty() ? -1 : 0;
  setTypeChanged();
  // With soil first, this also overwrites the remembered goModelType with goNone. With another
  // type first the memory stays, so the first switch to soil groups by model type.
  SetGroupOrderIndex(static_cast<int>(TGroupingOrder::goNone));
  FocusFirstNode();
}

TMaterialSelectionModel::~TMaterialSelectionModel() {
  if (FMaterials) FMaterials->DetachObserver(FMaterialsObserver.get());
  FMaterialsObserver.reset();
  // The handler captured this object, and the tree lives on.
  FTree->OnFocusChanged = {};
}

void TMaterialSelectionModel::SetSetTypeIndex(int AIndex) {
  FSetTypeIndex = AIndex >= 0 && AIndex < static_cast<int>(FSetTypeItems.size()) ? AIndex : -1;
  setTypeChanged();
}

void TMaterialSelectionModel::setTypeChanged() {
  FSelectedMaterialClass = FSetTypeIndex >= 0 ? FSetTypeClasses[static_cast<std::size_t>(FSetTypeIndex)] : nullptr;
  FGroupOrderEnabled = FSelectedMaterialClass == &TMatSoil::StaticClassType();
  // Must precede Rebuild, which reads the index. Going from soil to another type shows goNone but
  // leaves FGroupingOrder alone, so returning to soil restores its grouping.
  FGroupOrderIndex = static_cast<int>(FGroupOrderEnabled ? FGroupingOrder : TGroupingOrder::goNone);
  Rebuild();
  FocusFirstNode();
  if (OnSetTypeChange) OnSetTypeChange();
}

void TMaterialSelectionModel::SetSelectedMaterialClass(const TQvxMaterialClass* AClass) {
  FSetTypeIndex = -1;
  FSelectedMaterialClass = nullptr;
  for (std::size_t i = 0; AClass && i < FSetTypeClasses.size(); ++i)
    if (FSetTypeClasses[i] == AClass) {
      FSetTypeIndex = static_cast<int>(i);
      setTypeChanged();
      return;
    }
}

void TMaterialSelectionModel::SetGroupOrderIndex(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FGroupOrderItems.size())) return;
  // A disabled box shows "None" whatever is asked.
  FGroupOrderIndex = FGroupOrderEnabled ? AIndex : static_cast<int>(TGroupingOrder::goNone);
  if (FSelectedMaterialClass == &TMatSoil::StaticClassType())
    FGroupingOrder = static_cast<TGroupingOrder>(FGroupOrderIndex);
  Rebuild();
}

void TMaterialSelectionModel::Rebuild() {
  // Without a class the tree keeps its present rows, yet both handlers are still told.
  if (FSelectedMaterialClass)
    FTree->SetViewCriteria(FSelectedMaterialClass, static_cast<TGroupingOrder>(FGroupOrderIndex));
  if (OnRebuilt) OnRebuilt();
  Notify();
}

void TMaterialSelectionModel::FocusFirstNode() {
  IModelTreeView* view = FTree->View();
  TVirtualNode* first = view->FirstChild(view->RootNode());
  if (!first) return;
  FTree->ClearSelection();
  FTree->SetSelected(first, true);
  FTree->FocusNode(first);
  Notify();
}

void TMaterialSelectionModel::Notify() {
  if (FOnMaterialSelectionUpdate) FOnMaterialSelectionUpdate(FTree->GetSelectedMaterial());
}

bool TMaterialSelectionModel::SelectMaterial(TQvxMaterial* AMaterial) {
  return AMaterial && FTree->SelectMaterial(AMaterial->UniqueID());
}

void TMaterialSelectionModel::SetOnMaterialSelectionUpdate(TSelectionHandler AHandler) {
  FOnMaterialSelectionUpdate = std::move(AHandler);
  // Notifications sent during construction found no handler, so this call delivers the starting
  // state.
  Notify();
}

}  // namespace qvx
