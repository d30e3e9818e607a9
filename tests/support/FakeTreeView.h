// A tree view in memory for the model tree: nodes with their data, visible and
// expanded flags, the expand and collapse events, and counters of what the
// synchronisation did to it (adds, deletes, sorts). As a control it lays the
// shown nodes out in rows of RowHeight pixels from the top (a hit anywhere in a
// row is on the node's label), takes the focus when asked, records editors
// opened and expand buttons hidden, and keeps posted calls until RunPosted.
//
//   FakeTreeView view;
//   translator.SetTree(&view);
//   view.SetExpanded(view.FindByName("Soil_1"), true);   // fires OnExpanded
//   int y = view.RowTop(node);                            // a point on the node
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/explorer/ModelTree.h"
#include "ui/explorer/ModelTreeView.h"
#include "ui/explorer/TreeCanvas.h"
#include "ui/explorer/VirtualNode.h"

// Deleted nodes are poisoned in sanitizer builds, so that a pass touching one
// is caught as it would be had the node been freed.
#include "tests/support/Sanitizers.h"
#ifdef QVX_TEST_ADDRESS_SANITIZED
#include <sanitizer/asan_interface.h>
#endif

namespace qvx::test {

class FakeTreeView : public IModelTreeView {
public:
  FakeTreeView() { FRoot.Expanded = true; }
  FakeTreeView(const FakeTreeView&) = delete;
  FakeTreeView& operator=(const FakeTreeView&) = delete;
  ~FakeTreeView() override {
#ifdef QVX_TEST_ADDRESS_SANITIZED
    for (const TBlock& block : FBlocks)
      ASAN_UNPOISON_MEMORY_REGION(block.Nodes.get(), block.Size * sizeof(TVirtualNode));
#endif
  }

  TVirtualNode* RootNode() override { return &FRoot; }
  TVirtualNode* NodeParent(TVirtualNode* ANode) override { return ANode ? ANode->Parent : nullptr; }
  TVirtualNode* FirstChild(TVirtualNode* ANode) override {
    return ANode && !ANode->Children.empty() ? ANode->Children.front() : nullptr;
  }
  TVirtualNode* NextSibling(TVirtualNode* ANode) override {
    if (!ANode || !ANode->Parent) return nullptr;
    auto& siblings = ANode->Parent->Children;
    return ANode->Index + 1 < siblings.size() ? siblings[ANode->Index + 1] : nullptr;
  }
  int ChildCount(TVirtualNode* ANode) override { return static_cast<int>(ANode->Children.size()); }
  TModelTreeNodeData* NodeData(TVirtualNode* ANode) override { return ANode && ANode->Data ? &*ANode->Data : nullptr; }

  TVirtualNode* AddChild(TVirtualNode* AParent) override {
    TVirtualNode* node = newNode();
    node->Parent = AParent;
    node->Data.emplace();
    node->Data->DoCreate();
    node->Index = AParent->Children.size();
    AParent->Children.push_back(node);
    ++Adds;
    return node;
  }
  void DeleteNode(TVirtualNode* ANode) override {
    ++Deletes;
    auto& siblings = ANode->Parent->Children;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(ANode->Index));
    reindex(siblings);
    destroy(ANode);
  }
  void ReinitNode(TVirtualNode*) override {}
  void Sort(TVirtualNode* ANode, const TTreeNodeComparer& AComparer) override {
    ++Sorts;
    std::stable_sort(ANode->Children.begin(), ANode->Children.end(),
                     [&](TVirtualNode* a, TVirtualNode* b) { return AComparer(a, b) < 0; });
    reindex(ANode->Children);
  }
  // After a test reorders children by hand.
  static void reindex(std::vector<TVirtualNode*>& AChildren) {
    for (std::size_t i = 0; i < AChildren.size(); ++i) AChildren[i]->Index = i;
  }
  void Clear() override {
    for (TVirtualNode* child : FRoot.Children) destroy(child);
    FRoot.Children.clear();
  }

  bool IsExpanded(TVirtualNode* ANode) override { return ANode->Expanded; }
  void SetExpanded(TVirtualNode* ANode, bool AValue) override {
    if (ANode->Expanded == AValue) return;
    ANode->Expanded = AValue;
    const TTreeNodeEvent& handler = AValue ? FOnExpanded : FOnCollapsed;
    if (handler) handler(this, ANode);
  }
  bool IsVisible(TVirtualNode* ANode) override { return ANode->Visible; }
  void SetVisible(TVirtualNode* ANode, bool AValue) override { ANode->Visible = AValue; }
  void Invalidate() override { ++Invalidations; }
  void BeginUpdate() override { ++UpdateLevel; }
  void EndUpdate() override { --UpdateLevel; }

  TTreeNodeEvent OnExpanded() const override { return FOnExpanded; }
  void SetOnExpanded(TTreeNodeEvent AHandler) override { FOnExpanded = std::move(AHandler); }
  TTreeNodeEvent OnCollapsed() const override { return FOnCollapsed; }
  void SetOnCollapsed(TTreeNodeEvent AHandler) override { FOnCollapsed = std::move(AHandler); }

  bool IsEditing() override { return Editing; }
  TVirtualNode* FocusedNode() override { return Focused; }
  int FocusedColumn() override { return Column; }
  void CancelEditNode() override {
    Editing = false;
    ++Cancels;
  }
  void EditNodeLater(TVirtualNode* ANode, int AColumn) override {
    ReopenedNode = ANode;
    ReopenedColumn = AColumn;
  }
  void EditNode(TVirtualNode* ANode, int AColumn) override {
    Edited.push_back({ANode, AColumn});
    Editing = true;
    Focused = ANode;
    if (AColumn >= 0) Column = AColumn;
  }
  bool EditingState() override { return EditingMark; }
  void SetEditingState(bool AValue) override { EditingMark = AValue; }

  THitInfo GetHitTestInfoAt(int, int Y) override {
    THitInfo info;
    std::vector<TVirtualNode*> rows = ShownNodes();
    const int row = Y < 0 ? -1 : Y / RowHeight;
    if (row < 0 || row >= static_cast<int>(rows.size())) {
      info.HitPositions = {hiNowhere};
      return info;
    }
    info.HitNode = rows[static_cast<std::size_t>(row)];
    info.HitColumn = 0;
    info.HitPositions = {hiOnItem, hiOnItemLabel};
    return info;
  }
  int Indent() override { return IndentWidth; }
  bool HasFocus() override { return ControlHasFocus; }
  bool CanFocus() override { return Focusable; }
  void SetFocus() override {
    ControlHasFocus = true;
    ++FocusRequests;
  }
  bool FocusIsWithin() override { return ControlHasFocus || FocusInside; }
  bool Enabled() override { return IsEnabled; }
  void SetHasChildren(TVirtualNode* ANode, bool AValue) override {
    if (!AValue) WithoutButton.push_back(ANode);
  }
  const TTreeImageList* CheckImages() override { return UseCheckImages ? &CheckImageList : nullptr; }
  void Post(std::function<void()> ACall) override { Posted.push_back(std::move(ACall)); }

  // The grid: Columns by header index; focusing a cell ends the edit first;
  // EndEditNode fails while RefuseEndEdit; the neighbour moves are recorded
  // (true: down).
  int ColumnCount() override { return static_cast<int>(Columns.size()); }
  TTreeColumn HeaderColumn(int AIndex) override { return Columns.at(static_cast<std::size_t>(AIndex)); }
  int HeaderHeight() override { return HeaderHeightPx; }
  int NodeHeight(TVirtualNode*) override { return RowHeight; }
  void SetFocusedNodeAndColumn(TVirtualNode* ANode, int AColumn) override {
    if (Editing) (void)EndEditNode();
    Focused = ANode;
    Column = AColumn;
  }
  void SetFocusedColumn(int AColumn) override { Column = AColumn; }
  bool EndEditNode() override {
    if (!Editing) return true;
    if (RefuseEndEdit) return false;
    Editing = false;
    ++EndEdits;
    return true;
  }
  bool IsReadOnly() override { return ReadOnly; }
  void SetReadOnly(bool AValue) override { ReadOnly = AValue; }
  int FixedColumnsWidth() override { return FixedWidth; }
  bool ScrollColumnIntoView(int AColumn, bool) override {
    ScrolledTo.push_back(AColumn);
    return true;
  }
  void FocusNeighbourOfParent(bool ADown) override { NeighbourMoves.push_back(ADown); }
  void SetColumns(std::vector<TTreeColumn> AColumns) override { Columns = std::move(AColumns); }

  std::vector<TTreeColumn> Columns;
  int HeaderHeightPx = 20;
  bool RefuseEndEdit = false;
  bool ReadOnly = false;
  int FixedWidth = 0;
  int EndEdits = 0;
  std::vector<int> ScrolledTo;
  std::vector<bool> NeighbourMoves;

  // Runs the calls posted so far (and those they post), in order.
  void RunPosted() {
    while (!Posted.empty()) {
      std::function<void()> call = std::move(Posted.front());
      Posted.erase(Posted.begin());
      call();
    }
  }

  // The nodes in rows: depth first, children only below expanded nodes.
  std::vector<TVirtualNode*> ShownNodes() {
    std::vector<TVirtualNode*> rows;
    collectShown(&FRoot, rows);
    return rows;
  }
  // The top of the node's row; -1 when it is not shown.
  int RowTop(TVirtualNode* ANode) {
    std::vector<TVirtualNode*> rows = ShownNodes();
    auto it = std::find(rows.begin(), rows.end(), ANode);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin()) * RowHeight;
  }

  // The explicit names of a node's children, in view order.
  std::vector<std::string> ChildNames(TVirtualNode* ANode) {
    std::vector<std::string> names;
    for (auto& child : ANode->Children) names.push_back(child->Data->Value().ExplicitlySetModelObjectName());
    return names;
  }
  // The first node, depth first, whose explicit name is AName; null for none.
  TVirtualNode* FindByName(const std::string& AName, TVirtualNode* AFrom = nullptr) {
    TVirtualNode* from = AFrom ? AFrom : &FRoot;
    for (auto& child : from->Children) {
      if (child->Data->Value().ExplicitlySetModelObjectName() == AName) return child;
      if (TVirtualNode* found = FindByName(AName, child)) return found;
    }
    return nullptr;
  }
  int NodeCount(TVirtualNode* AFrom = nullptr) {
    TVirtualNode* from = AFrom ? AFrom : &FRoot;
    int count = 0;
    for (auto& child : from->Children) count += 1 + NodeCount(child);
    return count;
  }

  int Adds = 0, Deletes = 0, Sorts = 0, Invalidations = 0, UpdateLevel = 0, Cancels = 0, FocusRequests = 0;
  bool Editing = false;
  bool EditingMark = false;
  bool ControlHasFocus = false;
  bool Focusable = true;
  bool FocusInside = false;
  bool IsEnabled = true;
  bool UseCheckImages = true;
  int RowHeight = 18;
  int IndentWidth = 18;
  TTreeImageList CheckImageList{"check images", 16, 16};
  std::vector<std::pair<TVirtualNode*, int>> Edited;
  std::vector<TVirtualNode*> WithoutButton;
  std::vector<std::function<void()>> Posted;
  TVirtualNode* Focused = nullptr;
  int Column = -1;
  TVirtualNode* ReopenedNode = nullptr;
  int ReopenedColumn = -1;

private:
  void collectShown(TVirtualNode* ANode, std::vector<TVirtualNode*>& ARows) {
    for (auto& child : ANode->Children) {
      if (!child->Visible) continue;
      ARows.push_back(child);
      if (child->Expanded) collectShown(child, ARows);
    }
  }

  // Nodes are kept in blocks, in the order they were added (as a tree control
  // keeps them in its own storage): siblings added together lie side by side.
  // A deleted node's data is destroyed at once; its storage stays with the view.
  TVirtualNode* newNode() {
    if (FBlocks.empty() || FUsed == FBlocks.back().Size) {
      const std::size_t size = FBlocks.empty() ? 64 : std::min<std::size_t>(FBlocks.back().Size * 2, 256);
      FBlocks.push_back({std::make_unique<TVirtualNode[]>(size), size});
      FUsed = 0;
    }
    return &FBlocks.back().Nodes[FUsed++];
  }
  static void destroy(TVirtualNode* ANode) {
    for (TVirtualNode* child : ANode->Children) destroy(child);
    std::vector<TVirtualNode*>().swap(ANode->Children);
    ANode->Data.reset();
    ANode->Parent = nullptr;
#ifdef QVX_TEST_ADDRESS_SANITIZED
    ASAN_POISON_MEMORY_REGION(ANode, sizeof(TVirtualNode));
#endif
  }

  struct TBlock {
    std::unique_ptr<TVirtualNode[]> Nodes;
    std::size_t Size = 0;
  };
  std::vector<TBlock> FBlocks;
  std::size_t FUsed = 0;
  TVirtualNode FRoot;
  TTreeNodeEvent FOnExpanded;
  TTreeNodeEvent FOnCollapsed;
};

}  // namespace qvx::test
