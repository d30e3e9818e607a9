/*
 * Keeps the selection as an unordered list of node pointers and gets tree order by walking the
 * view afresh. InTreeOrder and UnselectedNearFocus filter that walk through Has, so their results
 * follow the view's current sorting.
 */
#include "ui/explorer/TreeRowSelection.h"

#include <algorithm>
#include <functional>

namespace qvx {

std::vector<TVirtualNode*> TTreeRowSelection::RowsInTreeOrder(IModelTreeView& AView) {
  std::vector<TVirtualNode*> rows;
  // Expansion is not checked, so rows below collapsed nodes are included.
  std::function<void(TVirtualNode*)> walk = [&](TVirtualNode* AParent) {
    for (TVirtualNode* node = AView.FirstChild(AParent); node; node = AView.NextSibling(node)) {
      rows.push_back(node);
      walk(node);
    }
  };
  walk(AView.RootNode());
  return rows;
}

void TTreeRowSelection::FocusRow(IModelTreeView& AView, TVirtualNode* ANode) {
  if (TVirtualNode* parent = ANode ? AView.NodeParent(ANode) : nullptr; parent && parent != AView.RootNode())
    AView.SetExpanded(parent, true);
  AView.SetFocusedNodeAndColumn(ANode, 0);
}

void TTreeRowSelection::Set(TVirtualNode* ANode, bool AValue) {
  // Searching first keeps a node from being listed twice, so one erase deselects it.
  auto it = std::find(FRows.begin(), FRows.end(), ANode);
  if (AValue && it == FRows.end()) FRows.push_back(ANode);
  if (!AValue && it != FRows.end()) FRows.erase(it);
}

bool TTreeRowSelection::Has(TVirtualNode* ANode) const {
  return std::find(FRows.begin(), FRows.end(), ANode) != FRows.end();
}

std::vector<TVirtualNode*> TTreeRowSelection::InTreeOrder(IModelTreeView& AView) const {
  std::vector<TVirtualNode*> result;
  for (TVirtualNode* node : RowsInTreeOrder(AView))
    if (Has(node)) result.push_back(node);
  return result;
}

TVirtualNode* TTreeRowSelection::UnselectedNearFocus(IModelTreeView& AView) const {
  // With no focused node, the loop runs through and returns the last unselected row.
  TVirtualNode* focused = AView.FocusedNode();
  TVirtualNode* found = nullptr;
  bool passedFocus = false;
  for (TVirtualNode* node : RowsInTreeOrder(AView)) {
    if (node == focused) {
      // With rows A, B, C and C focused, unselected A and B give B.
      if (found) break;
      passedFocus = true;
      continue;
    }
    if (!Has(node)) {
      found = node;
      if (passedFocus) break;
    }
  }
  return found;
}

}  // namespace qvx
