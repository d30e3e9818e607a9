// What the model tree needs of a tree control: a tree of opaque nodes under one
// root node, each node (except the root) carrying a TModelTreeNodeData record,
// with visible and expanded flags, expand and collapse events and a sort by a
// comparer. The widgets adapt a real tree view to it; tests use an in-memory one.
#pragma once

#include <functional>

namespace qvx {

struct TVirtualNode;  // a node of the tree control, opaque here
struct TModelTreeNodeData;
class IModelTreeView;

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
};

}  // namespace qvx
