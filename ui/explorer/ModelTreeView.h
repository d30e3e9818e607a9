// What the model tree needs of a tree control: a tree of opaque nodes under one
// root node, each node (except the root) carrying a TModelTreeNodeData record,
// with visible and expanded flags, expand and collapse events and a sort by a
// comparer; and, for the model tree control, hit tests, focus, in-place
// editing, the check images and calls queued after the current event. The
// widgets adapt a real tree view to it; tests use an in-memory one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Enum.h"

namespace qvx {

struct TVirtualNode;  // a node of the tree control, opaque here
struct TModelTreeNodeData;
struct TTreeImageList;
class IModelTreeView;
class TObject;

// Where a point lies relative to the node it hits.
// clang-format off
#define QVX_HIT_POSITION(X)                                                                                     \
  X(hiAbove) X(hiBelow) X(hiNowhere) X(hiOnItem) X(hiOnItemButton) X(hiOnItemCheckbox) X(hiOnItemIndent)       \
  X(hiOnItemLabel) X(hiOnItemLeft) X(hiOnItemRight) X(hiOnNormalIcon) X(hiOnStateIcon) X(hiToLeft) X(hiToRight)
// clang-format on
QVX_ENUM(THitPosition, std::uint8_t, QVX_HIT_POSITION)
#undef QVX_HIT_POSITION
using enum THitPosition;
using THitPositions = EnumSet<THitPosition>;

struct THitInfo {
  TVirtualNode* HitNode = nullptr;
  int HitColumn = -1;
  THitPositions HitPositions;
};

// A column of the tree's header, by its header index.
struct TTreeColumn {
  std::string Caption;
  int Width = 100;
  int Position = 0;  // display position
  bool Fixed = false;
  bool Visible = true;
  int Tag = 0;
  TObject* TagObject = nullptr;  // an object the column stands for (a material tree's material)
};

using TTreeNodeEvent = std::function<void(IModelTreeView* ASender, TVirtualNode* ANode)>;
// Negative when the first node goes before the second.
using TTreeNodeComparer = std::function<int(TVirtualNode* ANode1, TVirtualNode* ANode2)>;

class IModelTreeView {
public:
  virtual ~IModelTreeView() = default;

  virtual TVirtualNode* RootNode() = 0;
  // Null for the root node.
  virtual TVirtualNode* NodeParent(TVirtualNode* ANode) = 0;
  virtual TVirtualNode* FirstChild(TVirtualNode* ANode) = 0;
  virtual TVirtualNode* NextSibling(TVirtualNode* ANode) = 0;
  virtual int ChildCount(TVirtualNode* ANode) = 0;
  // Null for the root node.
  virtual TModelTreeNodeData* NodeData(TVirtualNode* ANode) = 0;

  // A new last child with fresh (cleared) data.
  virtual TVirtualNode* AddChild(TVirtualNode* AParent) = 0;
  // Removes the node with its descendants (their data is destroyed).
  virtual void DeleteNode(TVirtualNode* ANode) = 0;
  virtual void ReinitNode(TVirtualNode* ANode) = 0;
  // Reorders the children of the node by the comparer.
  virtual void Sort(TVirtualNode* ANode, const TTreeNodeComparer& AComparer) = 0;
  // Removes every node but the root.
  virtual void Clear() = 0;

  virtual bool IsExpanded(TVirtualNode* ANode) = 0;
  // Changes the flag; fires OnExpanded/OnCollapsed as a user action would.
  virtual void SetExpanded(TVirtualNode* ANode, bool AValue) = 0;
  virtual bool IsVisible(TVirtualNode* ANode) = 0;
  virtual void SetVisible(TVirtualNode* ANode, bool AValue) = 0;
  virtual void Invalidate() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;

  virtual TTreeNodeEvent OnExpanded() const = 0;
  virtual void SetOnExpanded(TTreeNodeEvent AHandler) = 0;
  virtual TTreeNodeEvent OnCollapsed() const = 0;
  virtual void SetOnCollapsed(TTreeNodeEvent AHandler) = 0;

  // In-place editing: whether an editor is open, on which node and column;
  // cancelling closes it; EditNodeLater opens one again after the update.
  virtual bool IsEditing() { return false; }
  virtual TVirtualNode* FocusedNode() { return nullptr; }
  virtual int FocusedColumn() { return -1; }
  virtual void CancelEditNode() {}
  virtual void EditNodeLater(TVirtualNode* ANode, int AColumn) {}
  // Opens the editor of the node's cell now.
  virtual void EditNode(TVirtualNode* ANode, int AColumn) {}
  // The control's own editing mark, which the renderer lifts while it paints a cell.
  virtual bool EditingState() { return IsEditing(); }
  virtual void SetEditingState(bool AValue) {}

  // ---- the control
  // The node, column and positions at a point of the control.
  virtual THitInfo GetHitTestInfoAt(int X, int Y) { return {}; }
  // The indent of one level in pixels.
  virtual int Indent() { return 18; }
  virtual bool HasFocus() { return false; }
  virtual bool CanFocus() { return false; }
  virtual void SetFocus() {}
  // The control, a window around it below the main window, or a window inside it has the focus.
  virtual bool FocusIsWithin() { return HasFocus(); }
  virtual bool Enabled() { return true; }
  // Whether the node shows an expand button.
  virtual void SetHasChildren(TVirtualNode* ANode, bool AValue) {}
  // The check images in use; null when none are.
  virtual const TTreeImageList* CheckImages() { return nullptr; }
  // Runs the call after the current event has been handled (a posted message).
  virtual void Post(std::function<void()> ACall) = 0;

  // ---- the grid: header columns, focus by cell, editing of the focused cell
  // Replaces the header's columns (views without a header ignore them).
  virtual void SetColumns(std::vector<TTreeColumn> AColumns) {}
  virtual int ColumnCount() { return 0; }
  virtual TTreeColumn HeaderColumn(int AIndex) { return {}; }
  virtual int HeaderHeight() { return 0; }
  virtual int NodeHeight(TVirtualNode* ANode) { return 18; }
  // Focuses the cell, ending a running edit first.
  virtual void SetFocusedNodeAndColumn(TVirtualNode* ANode, int AColumn) {}
  virtual void SetFocusedColumn(int AColumn) {}
  // Ends a running edit; false when its editor refuses to close (the edit goes on).
  virtual bool EndEditNode() { return true; }
  virtual bool IsReadOnly() { return false; }
  virtual void SetReadOnly(bool AValue) {}
  // Width of the fixed columns shown at the left.
  virtual int FixedColumnsWidth() { return 0; }
  // Scrolls the column into view; false when nothing moved.
  virtual bool ScrollColumnIntoView(int AColumn, bool ACenter) { return false; }
  // Moves the focus to the next (or previous) control of the window holding the tree, after the current event.
  virtual void FocusNeighbourOfParent(bool ADown) {}
  // The widget cell editors are made in (the area that scrolls with the cells); null when there is none.
  virtual void* EditorParent() { return nullptr; }
};

}  // namespace qvx
