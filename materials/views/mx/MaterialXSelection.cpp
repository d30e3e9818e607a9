/*
 * Turns the choice of a set type and a group order into the view criteria of a sets tree, and
 * passes the tree's selection on to the form's handler. A set-type change, or a group order given
 * while soils are shown, goes through UpdateMaterialsTree, which lets the tree rebuild its rows
 * and then tells the selection. The tree calls back through two handlers set in the constructor:
 * one for focus changes, one for row states, answered from a cache whose entries fall away when
 * their material reports a change. The group generator stands apart and sorts its materials into
 * lists once, in its constructor.
 */
#include "materials/views/mx/MaterialXSelection.h"

#include "core/Translate.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "runtime/Format.h"

namespace qvx {

std::string TMaterialXSetsSelectionModel::SetTypeOf(const TQvxMaterialXClass* AClass) {
  const std::pair<const TQvxMaterialXClass*, const char*> kSetTypes[] = {
      {&TQvxSoilMaterialX::StaticClassType(), "Soil and interfaces"},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), "Discontinuities"},
      {&TQvxPlateMaterialX::StaticClassType(), "Plates"},
      {&TQvxGeogridMaterialX::StaticClassType(), "Geogrids"},
      {&TQvxBeamMaterialX::StaticClassType(), "Beams"},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), "Embedded beams"},
      {&TQvxCableMaterialX::StaticClassType(), "Cables"},
      {&TQvxAnchorMaterialX::StaticClassType(), "Anchors"}};
  // Matched by class identity, not descent: a class derived from a listed one gets an empty text,
  // on which the constructor throws.
  for (const auto& [materialClass, caption] : kSetTypes)
    if (materialClass == AClass) return TranslateText(caption);
  return {};
}

TMaterialXSetsSelectionModel::TMaterialXSetsSelectionModel(TMaterialXSetsTree* ATree,
                                                           const TMaterialClasses& AMaterialClasses)
    : FTree(ATree), FMaterialObserver(std::make_unique<TObserver>([this](TObject* ASender) {
        // Only the entry is dropped; the state is computed again when the tree next asks for it.
        // Null is never a key, so a failed cast erases nothing.
        FCachedMaterialStates.erase(dynamic_cast<TQvxMaterialX*>(ASender));
      })) {
  for (const TQvxMaterialXClass* materialClass : AMaterialClasses) {
    std::string caption = SetTypeOf(materialClass);
    if (caption.empty())
      throw Exception(Format("There is no set type assigned to %s",
                             {materialClass ? materialClass->GetMaterialXTypeName() : std::string()}));
    // Filled in step with FClasses, so that one index serves both.
    FSetTypes.push_back(std::move(caption));
    FClasses.push_back(materialClass);
  }
  // Both handlers capture this model, so the destructor has to take them off the tree.
  FTree->OnGetMaterialState = [this](TQvxMaterialX* AMaterial) { return CachedMaterialState(AMaterial); };
  FTree->OnFocusChangedTo = [this] { NotifySelection(); };
  if (!FSetTypes.empty()) {
    FSetTypeIndex = 0;
    // The model's own handlers cannot be set yet, so the form hears nothing of this first
    // selection and has to ask for it.
    setTypeChanged();
  }
  // Takes effect only when the first set type is soils; otherwise FGroupOrder keeps goModelType
  // for the first time soils are shown.
  SetGroupOrder(TGroupOrder::goNone);
  SelectFirstRow();
}

// The tree is not owned and may live on, so it must not keep handlers that point to this model.
TMaterialXSetsSelectionModel::~TMaterialXSetsSelectionModel() {
  FTree->OnGetMaterialState = {};
  FTree->OnFocusChangedTo = {};
}

void TMaterialXSetsSelectionModel::SetSetTypeIndex(int AIndex) {
  // Anything out of range means no set type: with 3 types, 3 and -5 both become -1.
  FSetTypeIndex = AIndex >= 0 && AIndex < static_cast<int>(FSetTypes.size()) ? AIndex : -1;
  setTypeChanged();
}

void TMaterialXSetsSelectionModel::setTypeChanged() {
  if (OnBeforeSetTypeChanged) OnBeforeSetTypeChanged();
  FSelectedMaterialClass = FSetTypeIndex >= 0 ? FClasses[static_cast<std::size_t>(FSetTypeIndex)] : nullptr;
  FGroupOrderEnabled = FSelectedMaterialClass == &TQvxSoilMaterialX::StaticClassType();
  // FGroupOrder is left alone here: soils grouped by name, then plates shown ungrouped, then soils
  // again come back grouped by name.
  FGroupOrderShown = FGroupOrderEnabled ? FGroupOrder : TGroupOrder::goNone;
  UpdateMaterialsTree(nullptr);
  SelectFirstRow();
  if (OnAfterSetTypeChanged) OnAfterSetTypeChanged();
}

void TMaterialXSetsSelectionModel::SetSelectedMaterialClass(const TQvxMaterialXClass* AClass) {
  FSetTypeIndex = -1;
  FSelectedMaterialClass = nullptr;
  // Null stops here with index and class cleared; the tree keeps its rows and no handler runs. An
  // unknown class goes on with index -1 and does run them.
  if (!AClass) return;
  for (std::size_t i = 0; i < FClasses.size(); ++i)
    if (FClasses[i] == AClass) {
      FSetTypeIndex = static_cast<int>(i);
      break;
    }
  setTypeChanged();
}

void TMaterialXSetsSelectionModel::SetGroupOrder(TGroupOrder AOrder) {
  // An order given while other sets are shown is dropped, not remembered for soils.
  if (!FGroupOrderEnabled) {
    FGroupOrderShown = TGroupOrder::goNone;
    return;
  }
  FGroupOrder = AOrder;
  FGroupOrderShown = AOrder;
  UpdateMaterialsTree(nullptr);
}

void TMaterialXSetsSelectionModel::UpdateMaterialsTree(TQvxMaterialXList* ANewMaterials) {
  // The new list goes in before the criteria, because SetViewCriteria builds its filter over the
  // tree's materials.
  if (ANewMaterials) FTree->SetMaterials(ANewMaterials);
  if (FSelectedMaterialClass) FTree->SetViewCriteria(FSelectedMaterialClass, FGroupOrderShown);
  NotifySelection();
}

bool TMaterialXSetsSelectionModel::SelectMaterial(TQvxMaterialX* AMaterial) {
  return AMaterial && FTree->SelectMaterial(AMaterial->UniqueID());
}

void TMaterialXSetsSelectionModel::SelectFirstRow() {
  IModelTreeView* view = FTree->View();
  if (TVirtualNode* first = view->FirstChild(view->RootNode())) {
    // Selected before focused: the tree's FocusChanged ignores a row that is already selected, so
    // the selection is told once, at the end.
    FTree->ClearSelection();
    FTree->SetSelected(first, true);
    FTree->FocusNode(first);
  }
  NotifySelection();
}

void TMaterialXSetsSelectionModel::NotifySelection() {
  if (OnMaterialSelectionUpdate) OnMaterialSelectionUpdate(FTree->SelectedMaterial());
}

TMaterialXState TMaterialXSetsSelectionModel::CachedMaterialState(TQvxMaterialX* AMaterial) {
  if (!AMaterial) return TMaterialXState::CreateOK();
  if (auto it = FCachedMaterialStates.find(AMaterial); it != FCachedMaterialStates.end()) return it->second;
  // The OK state given without a handler is not cached, so a handler set later is still asked.
  if (!OnGetMaterialState) return TMaterialXState::CreateOK();
  TMaterialXState state = OnGetMaterialState(AMaterial);
  FCachedMaterialStates[AMaterial] = state;
  // Observed once its state is kept, so that the next change drops the entry.
  AMaterial->AttachObserver(FMaterialObserver.get());
  return state;
}

void TMaterialXSetsSelectionModel::ClearMaterialStateCache() { FCachedMaterialStates.clear(); }

// ---------------------------------------------------------------------------

TMaterialXGroupGenerator::TMaterialXGroupGenerator(TQvxMaterialXList* AMaterials) {
  if (!AMaterials) return;
  for (int i = 0; i < AMaterials->Count(); ++i) {
    TQvxMaterialX* material = AMaterials->GetMaterialX(i);
    // The first material of a caption creates an empty entry, which the next line fills with a
    // list.
    QvxPtr<TQvxMaterialXList>& group = FMaterialGroupDictionary[GroupCaptionOf(material)];
    if (!group) group = TQvxMaterialXList::Create(nullptr, false);
    group->Add(material);
  }
}

TMaterialXGroupGenerator::~TMaterialXGroupGenerator() = default;

std::string TMaterialXGroupGenerator::GroupCaptionOf(TQvxMaterialX* AMaterial) {
  const std::string typeName = AMaterial->MaterialXClassType().GetMaterialXTypeName();
  // Soil classes and their descendants get the model added; it is translated, so the key order of
  // soil groups depends on the language.
  if (!AMaterial->ClassType().InheritsFrom(TQvxSoilMaterialX::StaticClassType())) return typeName;
  const auto model = TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterial, "SoilModel");
  return Format("%s - %s", {typeName, TranslateText(SoilMaterialModelToText(model))});
}

std::vector<TQvxMaterialXList*> TMaterialXGroupGenerator::MaterialGroups() const {
  std::vector<TQvxMaterialXList*> groups;
  // The dictionary keeps holding the lists; callers get plain pointers.
  for (const auto& [caption, group] : FMaterialGroupDictionary) groups.push_back(group.get());
  return groups;
}

}  // namespace qvx
