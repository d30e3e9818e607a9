// The classic material sets form's left-hand frame on Qt (a Designer form):
// "Set type" and "Group order" boxes over the materials tree, driven by
// TMaterialSelectionModel; material rows show their colour square and
// identification, group rows the desktop theme's folder pictures. The tree
// shows the popup menu it is given on a right click, and material rows are
// dragged onto another selection frame's tree (the tree's drag rules decide
// what may go; the drop is the drag-drop handler's).
//
//   TfrmMaterialSelection frame(projectMaterials, {&TMatSoil::StaticClassType(), ...}, parent, &menu);
//   frame.Model().SetOnMaterialSelectionUpdate([](TQvxMaterial* AMaterial) { ... });
#pragma once

#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

#include "materials/views/classic/MaterialSelection.h"
#include "ui/shell/qt/QvxFrame.h"

class QComboBox;
class QMenu;
class QMimeData;

namespace Ui {
class TfrmMaterialSelection;
}

namespace qvx {

class TQtVirtualTreeView;

class TfrmMaterialSelection : public TfrQvxFrame {
public:
  TfrmMaterialSelection(TQvxMaterialList* AMaterials, const TMaterialSelectionModel::TMaterialClasses& AMaterialClasses,
                        QWidget* AParent = nullptr, QMenu* APopupMenu = nullptr,
                        TMaterialsTree::TDragDropHandler ADoOnDragDrop = {},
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
  // The menu a right click on the tree shows (not owned); none: no menu.
  QMenu* PopupMenu() const;

  // The data a drag out of this frame's tree carries; only such data, from
  // another frame that still exists, is taken by a drop.
  static const char* const DragFormat;
  // How a drag that may start is run (the data stays the caller's until the
  // drag ends); none: a QDrag. Tests put the drop events here.
  std::function<void(QMimeData& AData)> RunDrag;

protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
  // The frame whose tree a drag came from, when it is one of ours and still exists.
  static TfrmMaterialSelection* dragSource(const QMimeData* AData);
  void startDrag(TVirtualNode* ANode);

  std::unique_ptr<Ui::TfrmMaterialSelection> FUi;
  TQtVirtualTreeView* FTreeView;
  std::unique_ptr<TMaterialsTree> FMaterialsTree;
  std::unique_ptr<TMaterialSelectionModel> FModel;
  bool FShowing = false;
  QPointer<QMenu> FPopupMenu;
  // Where the left button went down, until the mouse moves far enough to drag that row.
  bool FPressed = false;
  QPoint FPressedAt;
};

// The desktop theme's pictures for the stock image types it has (folders and
// a few more), handed to TSystemImageList; and the lookup the tree views draw them with.
void InstallQtSystemImages();
QImage QtSystemImage(const TTreeImageList& AImages, int AIndex);

}  // namespace qvx
