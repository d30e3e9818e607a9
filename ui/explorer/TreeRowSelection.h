#pragma once
// The selected rows of a virtual tree that selects several rows (the material
// trees), kept apart from the view, which knows only the focused row.

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/UniqueID.h"
#include "ui/explorer/ModelTreeView.h"

namespace qvx {

class TTreeRowSelection {
public:
  // Every row under the root, depth first, in the order the tree shows them.
  static std::vector<TVirtualNode*> RowsInTreeOrder(IModelTreeView& AView);
  // Focuses the row (first column), expanding its parent so that it shows.
  static void FocusRow(IModelTreeView& AView, TVirtualNode* ANode);

  void Clear() { FRows.clear(); }
  // Only ANode selected.
  void SelectOnly(TVirtualNode* ANode) { FRows.assign(1, ANode); }
  void Set(TVirtualNode* ANode, bool AValue);
  bool Has(TVirtualNode* ANode) const;
  // The selected rows in tree order.
  std::vector<TVirtualNode*> InTreeOrder(IModelTreeView& AView) const;
  // The unselected row nearest the focused one: the last before it, else the
  // first after it; null when every row is selected.
  TVirtualNode* UnselectedNearFocus(IModelTreeView& AView) const;

private:
  std::vector<TVirtualNode*> FRows;
};

// The rows of a material tree (the classic and the framework materials' trees):
// each row's data, whose Material is null on group rows, and the selected rows.
// Every change of the selection repaints the view.
template <class TNodeData>
class TMaterialTreeRows {
public:
  using TMaterial = std::remove_pointer_t<decltype(TNodeData::Material)>;

  std::unordered_map<TVirtualNode*, TNodeData> Nodes;
  TTreeRowSelection Selection;

  // Fills the view from a tree manager: its root rows, each with its children (the manager initialises each
  // row's data), every level sorted by the comparer. The view and the rows are empty before.
  template <class TManager>
  void Fill(IModelTreeView& AView, TManager& AManager, const TTreeNodeComparer& AComparer) {
    const int count = AManager.GetRootNodeCount();
    for (int i = 0; i < count; ++i) {
      TVirtualNode* node = AView.AddChild(AView.RootNode());
      TNodeData& data = Nodes[node];
      if (!AManager.DoOnInitNode(nullptr, i, data)) continue;
      const int children = AManager.DoOnInitChildren(data);
      AView.SetHasChildren(node, children > 0);
      for (int j = 0; j < children; ++j) {
        TVirtualNode* child = AView.AddChild(node);
        AManager.DoOnInitNode(&Nodes[node], j, Nodes[child]);
      }
      AView.Sort(node, AComparer);
    }
    AView.Sort(AView.RootNode(), AComparer);
  }
  // The data of a row; null for a row the tree did not make.
  TNodeData* Data(TVirtualNode* ANode) {
    auto it = Nodes.find(ANode);
    return it == Nodes.end() ? nullptr : &it->second;
  }
  // Clears the selection, then selects and focuses the first row (depth first) of the material; false when none.
  bool SelectMaterial(IModelTreeView& AView, const TUniqueID& AUniqueID) {
    ClearSelection(AView);
    for (TVirtualNode* node : TTreeRowSelection::RowsInTreeOrder(AView))
      if (const TNodeData* data = Data(node); data && data->Material && data->Material->UniqueID().SameAs(AUniqueID)) {
        SetSelected(AView, node, true);
        TTreeRowSelection::FocusRow(AView, node);
        return true;
      }
    return false;
  }
  void ClearSelection(IModelTreeView& AView) {
    Selection.Clear();
    AView.Invalidate();
  }
  void SetSelected(IModelTreeView& AView, TVirtualNode* ANode, bool AValue) {
    Selection.Set(ANode, AValue);
    AView.Invalidate();
  }
  // The material of the focused row; null on a group row or without focus.
  TMaterial* FocusedMaterial(IModelTreeView& AView) {
    const TNodeData* data = Data(AView.FocusedNode());
    return data ? data->Material : nullptr;
  }
  // The materials of the selected rows, in tree order.
  std::vector<TMaterial*> SelectedMaterials(IModelTreeView& AView) {
    std::vector<TMaterial*> result;
    for (TVirtualNode* node : Selection.InTreeOrder(AView))
      if (const TNodeData* data = Data(node); data && data->Material) result.push_back(data->Material);
    return result;
  }
  // The material of the unselected row nearest the focused one.
  TMaterial* UnselectedMaterialNearFocus(IModelTreeView& AView) {
    const TNodeData* data = Data(Selection.UnselectedNearFocus(AView));
    return data ? data->Material : nullptr;
  }
};

}  // namespace qvx
