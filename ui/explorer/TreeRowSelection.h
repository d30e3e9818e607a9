#pragma once
// The selected rows of a virtual tree that selects several rows (the material
// trees), kept apart from the view, which knows only the focused row.

#include <vector>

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

}  // namespace qvx
