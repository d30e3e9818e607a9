// The classic material sets form's left-hand frame on Qt (a Designer form):
// "Set type" and "Group order" boxes over the materials tree, driven by
// TMaterialSelectionModel; material rows show their colour square and
// identification, group rows the desktop theme's folder pictures.
//
//   TfrmMaterialSelection frame(projectMaterials, {&TMatSoil::StaticClassType(), ...}, parent);
//   frame.Model().SetOnMaterialSelectionUpdate([](TQvxMaterial* AMaterial) { ... });
#pragma once

#include <memory>

#include "materials/views/classic/MaterialSelection.h"
#include "ui/shell/qt/QvxFrame.h"

class QComboBox;

namespace Ui {
class TfrmMaterialSelection;
}

namespace qvx {

class TQtVirtualTreeView;

class TfrmMaterialSelection : public TfrQvxFrame {
public:
  TfrmMaterialSelection(TQvxMaterialList* AMaterials, const TMaterialSelectionModel::TMaterialClasses& AMaterialClasses,
                        QWidget* AParent = nullptr, TMaterialsTree::TDragDropHandler ADoOnDragDrop = {},
                        TMaterialsTree::TDblClickHandler ADoOnDblClick = {});
  // The model (and the list's observer) goes before the widgets.
  ~TfrmMaterialSelection() override;

  TMaterialSelectionModel& Model() { return *FModel; }
  TMaterialsTree& MaterialsTree() { return *FMaterialsTree; }
  TQtVirtualTreeView* TreeView() const { return FTreeView; }
  QComboBox* SetTypeBox() const;
  QComboBox* GroupOrderBox() const;
  // The boxes and the tree's indent show the model again.
  void ShowModel();

private:
  std::unique_ptr<Ui::TfrmMaterialSelection> FUi;
  TQtVirtualTreeView* FTreeView;
  std::unique_ptr<TMaterialsTree> FMaterialsTree;
  std::unique_ptr<TMaterialSelectionModel> FModel;
  bool FShowing = false;
};

// The desktop theme's pictures for the stock image types it has (folders and
// a few more), handed to TSystemImageList; and the lookup the tree views draw them with.
void InstallQtSystemImages();
QImage QtSystemImage(const TTreeImageList& AImages, int AIndex);

}  // namespace qvx
