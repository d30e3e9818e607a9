// The sets-selection frame of the MaterialX forms on Qt: "Set type" and
// "Group order" boxes over the sets tree (TMaterialXSetsSelectionModel drives
// them); the tree's rows show each material's colour swatch and name.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "materials/views/mx/MaterialXSelection.h"
#include "ui/shell/qt/QvxFrame.h"

class QComboBox;
class QLabel;
class QListWidget;

namespace qvx {

class TQtVirtualTreeView;

// The empty host of a form's left panel: it fills its parent and only carries
// the three questions through which the form asks the frame inside it for the
// selected material, the selected group and all groups. An unanswered question
// gives null (no groups).
class TfrMaterialXSelection : public TfrQvxFrame {
public:
  explicit TfrMaterialXSelection(QWidget* AParent = nullptr);
  ~TfrMaterialXSelection() override;
  // Places AFrame inside, filling the host (the host owns it).
  void SetContent(QWidget* AFrame);
  QWidget* Content() const { return FContent; }
  TQvxMaterialX* SelectedMaterial() const { return OnGetSelectedMaterial ? OnGetSelectedMaterial() : nullptr; }
  TQvxMaterialXList* SelectedMaterialGroup() const {
    return OnGetSelectedMaterialGroup ? OnGetSelectedMaterialGroup() : nullptr;
  }
  std::vector<TQvxMaterialXList*> MaterialGroups() const {
    return OnGetMaterialGroups ? OnGetMaterialGroups() : std::vector<TQvxMaterialXList*>{};
  }

  std::function<TQvxMaterialX*()> OnGetSelectedMaterial;
  std::function<TQvxMaterialXList*()> OnGetSelectedMaterialGroup;
  std::function<std::vector<TQvxMaterialXList*>()> OnGetMaterialGroups;

private:
  QWidget* FContent = nullptr;
};

class TfrmMaterialXSetsSelection : public TfrQvxFrame {
public:
  TfrmMaterialXSetsSelection(TQvxMaterialXList* AMaterials,
                             const TMaterialXSetsSelectionModel::TMaterialClasses& AMaterialClasses,
                             QWidget* AParent = nullptr);
  ~TfrmMaterialXSetsSelection() override;

  TMaterialXSetsSelectionModel& Model() { return *FModel; }
  TMaterialXSetsTree& MaterialsTree() { return *FMaterialsTree; }
  TQtVirtualTreeView* TreeView() const { return FTreeView; }
  QComboBox* SetTypeBox() const { return FSetType; }
  QComboBox* GroupOrderBox() const { return FGroupOrder; }
  TQvxMaterialX* SelectedMaterial() const { return FModel->SelectedMaterial(); }
  bool SelectMaterial(TQvxMaterialX* AMaterial);

private:
  void showModel();

  QComboBox* FSetType;
  QComboBox* FGroupOrder;
  TQtVirtualTreeView* FTreeView;
  std::unique_ptr<TMaterialXSetsTree> FMaterialsTree;
  std::unique_ptr<TMaterialXSetsSelectionModel> FModel;
  bool FShowing = false;
};

// The comparison-group list: "Set type:" over a sorted list of the groups of
// TMaterialXGroupGenerator; the first one selected.
class TfrMaterialXGroup : public TfrQvxFrame {
public:
  explicit TfrMaterialXGroup(TQvxMaterialXList* AMaterials, QWidget* AParent = nullptr);
  ~TfrMaterialXGroup() override;
  // The selected group; null without selection.
  TQvxMaterialXList* SelectedMaterialGroup() const;
  // Its first material; null for no group or an empty one.
  TQvxMaterialX* SelectedMaterial() const;
  std::vector<TQvxMaterialXList*> MaterialGroups() const { return FGroups->MaterialGroups(); }
  QListWidget* List() const { return FList; }
  // Told of the group clicked.
  std::function<void(TQvxMaterialXList* AGroup)> OnMaterialSelectionUpdate;

private:
  std::unique_ptr<TMaterialXGroupGenerator> FGroups;
  QListWidget* FList;
};

}  // namespace qvx
