// The sets-selection frame of the MaterialX forms on Qt: "Set type" and
// "Group order" boxes over the sets tree (TMaterialXSetsSelectionModel drives
// them); the tree's rows show each material's colour swatch and name.
#pragma once

#include <memory>

#include "materials/views/mx/MaterialXSelection.h"
#include "ui/shell/qt/QvxFrame.h"

class QComboBox;
class QLabel;

namespace qvx {

class TQtVirtualTreeView;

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

}  // namespace qvx
