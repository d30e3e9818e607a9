// What the MaterialX forms' left panel picks, without widgets:
// - TMaterialXSetsSelectionModel: the set types (one per material class, in
//   the order given), the group order (soils only; remembered for them while
//   other set types are shown), the sets tree it drives, and the materials'
//   states cached until a material changes;
// - TMaterialXGroupGenerator: materials grouped by MaterialX type, soils by
//   type and material model ("%s - %s"), for side-by-side comparison.
// The Qt frames (materials/views/qt/QtMaterialXSelection.h) show them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Observers.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/views/mx/MaterialXSetsTree.h"

namespace qvx {

class TQvxMaterialX;
class TQvxMaterialXClass;
class TQvxMaterialXList;

class TMaterialXSetsSelectionModel {
public:
  using TMaterialClasses = std::vector<const TQvxMaterialXClass*>;
  using TSelectionHandler = std::function<void(TQvxMaterialX* ASelected)>;

  // Over ATree (not owned); Exception "There is no set type assigned to %s"
  // for a class without set type. Starts on the first set type, soils grouped
  // by "None", the first row focused and selected.
  TMaterialXSetsSelectionModel(TMaterialXSetsTree* ATree, const TMaterialClasses& AMaterialClasses);
  ~TMaterialXSetsSelectionModel();
  TMaterialXSetsSelectionModel(const TMaterialXSetsSelectionModel&) = delete;
  TMaterialXSetsSelectionModel& operator=(const TMaterialXSetsSelectionModel&) = delete;

  // The set type of a class ("Soil and interfaces", "Plates", ...); empty for none.
  static std::string SetTypeOf(const TQvxMaterialXClass* AClass);

  // ---- the set-type box
  const std::vector<std::string>& SetTypes() const { return FSetTypes; }
  int SetTypeIndex() const { return FSetTypeIndex; }
  void SetSetTypeIndex(int AIndex);
  const TQvxMaterialXClass* SelectedMaterialClass() const { return FSelectedMaterialClass; }
  // The first set type of the class (none for null or an unknown class).
  void SetSelectedMaterialClass(const TQvxMaterialXClass* AClass);

  // ---- the group-order box: enabled for soils only
  bool GroupOrderEnabled() const { return FGroupOrderEnabled; }
  TGroupOrder GroupOrder() const { return FGroupOrderShown; }
  void SetGroupOrder(TGroupOrder AOrder);

  // A non-null list replaces the tree's materials; the tree is shown again.
  void UpdateMaterialsTree(TQvxMaterialXList* ANewMaterials);
  bool SelectMaterial(TQvxMaterialX* AMaterial);
  TQvxMaterialX* SelectedMaterial() const { return FTree->SelectedMaterial(); }
  // Told of the selected material (null for none) after every change of the rows or the selection.
  TSelectionHandler OnMaterialSelectionUpdate;
  std::function<void()> OnBeforeSetTypeChanged;
  std::function<void()> OnAfterSetTypeChanged;
  // The states drawn by the tree, computed once per material until it changes.
  TGetMaterialStateFunc OnGetMaterialState;
  TMaterialXState CachedMaterialState(TQvxMaterialX* AMaterial);
  void ClearMaterialStateCache();
  // Focuses and selects the first root row (when there is one) and tells the selection.
  void SelectFirstRow();
  void NotifySelection();

private:
  void setTypeChanged();

  TMaterialXSetsTree* FTree;
  std::vector<std::string> FSetTypes;
  TMaterialClasses FClasses;
  int FSetTypeIndex = -1;
  const TQvxMaterialXClass* FSelectedMaterialClass = nullptr;
  TGroupOrder FGroupOrder = TGroupOrder::goModelType;  // remembered for soils
  TGroupOrder FGroupOrderShown = TGroupOrder::goNone;
  bool FGroupOrderEnabled = false;
  std::unordered_map<TQvxMaterialX*, TMaterialXState> FCachedMaterialStates;
  std::unique_ptr<TObserver> FMaterialObserver;
};

class TMaterialXGroupGenerator {
public:
  // The groups of the materials (the lists do not own them).
  explicit TMaterialXGroupGenerator(TQvxMaterialXList* AMaterials);
  ~TMaterialXGroupGenerator();
  // The key of a material's group.
  static std::string GroupCaptionOf(TQvxMaterialX* AMaterial);
  // In key order.
  std::vector<TQvxMaterialXList*> MaterialGroups() const;
  const std::map<std::string, QvxPtr<TQvxMaterialXList>>& Groups() const { return FMaterialGroupDictionary; }

private:
  std::map<std::string, QvxPtr<TQvxMaterialXList>> FMaterialGroupDictionary;
};

}  // namespace qvx
