// A node of a tree view held in memory: its parent and children (owned by the
// view), its data record (none for the root), its place among its siblings and
// its expanded and visible flags. The widget adapter and the in-memory view of
// the tests both keep their nodes in this form.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/explorer/ModelTree.h"

namespace qvx {

struct TVirtualNode {
  TVirtualNode* Parent = nullptr;
  std::vector<TVirtualNode*> Children;     // the nodes are owned by the view
  std::optional<TModelTreeNodeData> Data;  // none for the root; kept in the node, as tree controls keep node data
  std::size_t Index = 0;                   // position among its siblings
  bool Expanded = false;
  bool Visible = true;
  const void* Payload = nullptr;  // a tree's own record of what the node shows, not owned
};

}  // namespace qvx
