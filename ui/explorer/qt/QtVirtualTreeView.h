// A tree view over QTreeView for the property trees: the nodes live here in
// memory (each with its TModelTreeNodeData), an item model shows them (the
// internal pointer of an index is its node), a delegate paints each cell
// through the tree control's renderer events on a TQtTreeCanvas and takes the
// row heights from its measure event. The header columns carry caption, width,
// fixed flag and tag. Fixed columns stay in place while the rest scrolls
// sideways: a second tree over the left edge shows them, sharing the model and
// the selection, scrolled up and down with the view. Cell editors are children
// of the viewport; a sideways scroll moves the editor through the tree
// control's TreeScroll (which hides it under the fixed columns). Calls posted
// through Post run after the current event, and not at all once the view is
// gone.
//
//   TQtVirtualTreeView view(parent);
//   TMyTree tree(&view);
//   view.SetTree(&tree);
//   view.SetColumns({{"Property", 160}, {"Value", 120, 1}});
#pragma once

#include <QImage>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

#include "ui/explorer/ModelTreeView.h"
#include "ui/explorer/VirtualNode.h"

namespace qvx {

class TQvxVirtualTree;
class TQtVirtualTreeModel;

class TQtVirtualTreeView : public QTreeView, public IModelTreeView {
public:
  explicit TQtVirtualTreeView(QWidget* AParent = nullptr);
  ~TQtVirtualTreeView() override;

  // The control whose renderer paints the cells and whose travel the posted keys drive; may be null.
  void SetTree(TQvxVirtualTree* ATree) { FTree = ATree; }
  TQvxVirtualTree* Tree() const { return FTree; }
  void SetColumns(std::vector<TTreeColumn> AColumns) override;
  // The index of a node's cell; invalid for the root.
  QModelIndex IndexOf(TVirtualNode* ANode, int AColumn = 0) const;
  TVirtualNode* NodeOf(const QModelIndex& AIndex) const;

  // ---- IModelTreeView
  TVirtualNode* RootNode() override { return &FRoot; }
  TVirtualNode* NodeParent(TVirtualNode* ANode) override { return ANode ? ANode->Parent : nullptr; }
  TVirtualNode* FirstChild(TVirtualNode* ANode) override;
  TVirtualNode* NextSibling(TVirtualNode* ANode) override;
  int ChildCount(TVirtualNode* ANode) override { return ANode ? static_cast<int>(ANode->Children.size()) : 0; }
  TModelTreeNodeData* NodeData(TVirtualNode* ANode) override;
  TVirtualNode* AddChild(TVirtualNode* AParent) override;
  void DeleteNode(TVirtualNode* ANode) override;
  void ReinitNode(TVirtualNode* ANode) override;
  void Sort(TVirtualNode* ANode, const TTreeNodeComparer& AComparer) override;
  void Clear() override;
  bool IsExpanded(TVirtualNode* ANode) override { return ANode && ANode->Expanded; }
  void SetExpanded(TVirtualNode* ANode, bool AValue) override;
  bool IsVisible(TVirtualNode* ANode) override { return ANode && ANode->Visible; }
  void SetVisible(TVirtualNode* ANode, bool AValue) override;
  void Invalidate() override;
  void BeginUpdate() override { ++FUpdateLevel; }
  void EndUpdate() override;
  TTreeNodeEvent OnExpanded() const override { return FOnExpanded; }
  void SetOnExpanded(TTreeNodeEvent AHandler) override { FOnExpanded = std::move(AHandler); }
  TTreeNodeEvent OnCollapsed() const override { return FOnCollapsed; }
  void SetOnCollapsed(TTreeNodeEvent AHandler) override { FOnCollapsed = std::move(AHandler); }

  bool IsEditing() override { return FEditing; }
  TVirtualNode* FocusedNode() override { return NodeOf(currentIndex()); }
  int FocusedColumn() override { return currentIndex().isValid() ? currentIndex().column() : -1; }
  void CancelEditNode() override;
  void EditNodeLater(TVirtualNode* ANode, int AColumn) override;
  void EditNode(TVirtualNode* ANode, int AColumn) override;
  THitInfo GetHitTestInfoAt(int X, int Y) override;
  int Indent() override { return indentation(); }
  bool HasFocus() override { return hasFocus(); }
  bool CanFocus() override { return isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus; }
  void SetFocus() override { setFocus(Qt::OtherFocusReason); }
  bool FocusIsWithin() override;
  bool Enabled() override { return isEnabled(); }
  void Post(std::function<void()> ACall) override;

  int ColumnCount() override { return static_cast<int>(FColumns.size()); }
  TTreeColumn HeaderColumn(int AIndex) override;
  int HeaderHeight() override;
  int NodeHeight(TVirtualNode* ANode) override;
  void SetFocusedNodeAndColumn(TVirtualNode* ANode, int AColumn) override;
  void SetFocusedColumn(int AColumn) override;
  bool EndEditNode() override;
  bool IsReadOnly() override { return FReadOnly; }
  void SetReadOnly(bool AValue) override { FReadOnly = AValue; }
  int FixedColumnsWidth() override;
  bool ScrollColumnIntoView(int AColumn, bool ACenter) override;
  void FocusNeighbourOfParent(bool ADown) override;
  void* EditorParent() override { return viewport(); }

  // The preparation of a paint (the tree's OnBeforePaint), run once before
  // the rows are painted; the trees bring their rows up to date there.
  void RunBeforePaint();
  // The owner's handling of the left button (the model trees' selection, eyes
  // and checkboxes); AInherited runs the view's own handling. None: the view's.
  using TMouseButtonHandler = std::function<void(bool ACtrl, int X, int Y, const THitInfo& AHitInfo,
                                                 const std::function<void(const THitInfo&)>& AInherited)>;
  void SetOnMouseDown(TMouseButtonHandler AHandler) { FOnMouseDown = std::move(AHandler); }
  void SetOnMouseUp(TMouseButtonHandler AHandler) { FOnMouseUp = std::move(AHandler); }

  // The tree over the left edge that shows the fixed columns; hidden while no column is fixed.
  QTreeView* FrozenColumnsView() const { return FFrozen; }

  // The row height before the renderer's measure event.
  int DefaultNodeHeight = 18;
  // The pictures of image lists the cells draw by name (none: only the check images).
  std::function<QImage(const TTreeImageList& AImages, int AIndex)> ImageLookup;

protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void scrollContentsBy(int ADeltaX, int ADeltaY) override;
  void updateGeometries() override;

private:
  friend class TQtVirtualTreeModel;
  void placeFrozenColumns();
  // The nodes' expanded and visible flags onto both trees.
  void applyNodeStates();
  void setRowHiddenInBoth(int ARow, const QModelIndex& AParent, bool AHidden);
  void setExpandedInBoth(const QModelIndex& AIndex, bool AExpanded);
  void destroyNode(TVirtualNode* ANode);
  void reindex(TVirtualNode* AParent);

  TVirtualNode FRoot;
  std::vector<std::unique_ptr<TVirtualNode>> FNodes;  // every live node but the root
  std::vector<TTreeColumn> FColumns;
  TQtVirtualTreeModel* FModel = nullptr;
  QTreeView* FFrozen = nullptr;
  TQvxVirtualTree* FTree = nullptr;
  TTreeNodeEvent FOnExpanded;
  TTreeNodeEvent FOnCollapsed;
  TMouseButtonHandler FOnMouseDown;
  TMouseButtonHandler FOnMouseUp;
  bool FInBeforePaint = false;
  bool FRevertingFocus = false;
  int FUpdateLevel = 0;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FSettingExpanded = false;
};

}  // namespace qvx
