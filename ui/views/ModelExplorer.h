// The model explorer: a tree of items with a tri-state check box, an activity
// image and an optional colour box per item, a text filter that keeps the
// matches and their parents, and a search that steps from match to match.
//
// TExplorerTree is the part that does not depend on the item type: the nodes,
// the filter, the search, the selection and the image rules. A widget shows it
// through its listeners (ui/views/qt/ModelExplorerView.h holds the Qt model
// and view). TBaseModelExplorer<T> stores one T per node and asks the instance
// about its items; TModelExplorer is the instance for the model's entities over
// a view's visibility manager.
//
// Writing an instance (the centre-line explorer is another one):
//
//   class TLineExplorer final : public TBaseModelExplorer<TCenterLine*> {
//   protected:
//     void BuildTree() override {               // Clear(), then AddNode(parent, item)
//       Clear();
//       for (TCenterLine* line : FLines) AddNode(nullptr, line);
//     }
//     std::string GetNodeText(TCenterLine* const& A) const override { return A->Name(); }
//     bool HasNodeColor(TCenterLine* const&) const override { return false; }
//     std::uint32_t GetNodeColor(TCenterLine* const&) const override { return 0; }
//     int GetCheckTriState(TCenterLine* const& A) const override { return A->Shown() ? 2 : 0; }
//     int GetActiveTriState(TCenterLine* const&) const override { return 2; }
//     bool GetAutomaticState(TCenterLine* const&) const override { return false; }
//     void NodeChecked(TExplorerNode& ANode) override { Item(ANode)->Toggle(); Repaint(); }
//   };
//
// Tri-states are 0 off, 1 mixed, anything else on. Colours are 0x00BBGGRR.
// The widget must call Rebuild (not BuildTree) so that the filter is applied
// again and the listeners hear of the new nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace qvx {

class TEntity;
class TModel;
class TVisibilityManager;

// One row of the explorer. The instance keeps its nodes (TBaseModelExplorer in
// one pool, the tree its root); a node knows its children by address. A model
// of a million elements has a node for each of its elements, nodes and stress
// points, so a node is kept small: a leaf holds no child lists, a node without a
// fixed text no string, and the visible children are a list of their own only
// while the filter hides some of them.
class TExplorerNode {
public:
  TExplorerNode() = default;
  TExplorerNode(const TExplorerNode&) = delete;
  TExplorerNode& operator=(const TExplorerNode&) = delete;
  ~TExplorerNode() = default;

  TExplorerNode* Parent() const { return FParent; }
  const std::vector<TExplorerNode*>& Children() const { return FChildren ? FChildren->All : NoNodes(); }
  // The children the filter keeps, in order (what a widget shows).
  const std::vector<TExplorerNode*>& VisibleChildren() const {
    if (!FChildren) return NoNodes();
    return FChildren->AllVisible ? FChildren->All : FChildren->Visible;
  }
  // The position among the parent's visible children; -1 while filtered out.
  std::int32_t VisibleRow() const { return FVisibleRow; }
  bool FilteredOut() const { return FFilteredOut; }
  bool HasFixedText() const { return FFixedText != nullptr; }
  const std::string& FixedText() const { return FFixedText ? *FFixedText : NoText(); }
  // Nodes without a check box show no check image and ignore clicks on it.
  bool HasCheckBox() const { return FHasCheckBox; }

private:
  friend class TExplorerTree;
  struct TChildren {
    std::vector<TExplorerNode*> All;
    // Only while AllVisible is false.
    std::vector<TExplorerNode*> Visible;
    bool AllVisible = true;
  };
  static const std::vector<TExplorerNode*>& NoNodes();
  static const std::string& NoText();
  TChildren& children() {
    if (!FChildren) FChildren = std::make_unique<TChildren>();
    return *FChildren;
  }

  TExplorerNode* FParent = nullptr;
  std::unique_ptr<TChildren> FChildren;
  std::unique_ptr<std::string> FFixedText;
  std::int32_t FVisibleRow = -1;
  bool FFilteredOut = false;
  bool FHasCheckBox = true;
};

class TExplorerTree {
public:
  // The node images of inactive, partly active and active items.
  static constexpr std::int32_t kImageInactive = 12;
  static constexpr std::int32_t kImageActive = 16;
  static constexpr std::int32_t kImagePartlyActive = 20;

  TExplorerTree();
  TExplorerTree(const TExplorerTree&) = delete;
  TExplorerTree& operator=(const TExplorerTree&) = delete;
  virtual ~TExplorerTree();

  // The invisible root whose children are the top-level nodes.
  TExplorerNode& Root() { return *FRoot; }
  const TExplorerNode& Root() const { return *FRoot; }
  // Every node below the root in display order (parents before children).
  std::vector<TExplorerNode*> AllNodes() const;
  std::int32_t NodeCount() const { return FNodeCount; }

  // Fills the tree again (BuildTree), applies the filter and tells OnReset.
  void Rebuild();

  // The text shown: the fixed text when the node has one, else its item's.
  std::string NodeText(const TExplorerNode& ANode) const;
  bool NodeHasColor(const TExplorerNode& ANode) const { return nodeHasColor(ANode); }
  std::uint32_t NodeColor(const TExplorerNode& ANode) const { return nodeColor(ANode); }
  // 0 unchecked, 1 mixed, 2 checked.
  std::int32_t NodeCheckState(const TExplorerNode& ANode) const;
  // kImageInactive, kImagePartlyActive or kImageActive by the item's activity.
  std::int32_t NodeImageIndex(const TExplorerNode& ANode) const;
  // -1 without a check box, else 0 unchecked, 1 mixed, 2 checked, plus 3 when
  // the item is in automatic mode.
  std::int32_t NodeCheckImageIndex(const TExplorerNode& ANode) const;
  // A click on the node's check box.
  void ClickCheckBox(TExplorerNode& ANode);

  // Keeps the nodes whose text holds AText (without regard to case) and their
  // parents; the others are filtered out. An empty text keeps every node.
  // Clears the selection; without a match the first top-level node is selected
  // and focused. Then searches downward from there (IncrementSearch).
  void SetFilter(const std::string& AText);
  const std::string& Filter() const { return FFilter; }
  // The nodes the filter matched (0 without a filter).
  std::int32_t GetMatchCount() const { return static_cast<std::int32_t>(FMatching.size()); }
  bool IsMatching(const TExplorerNode& ANode) const { return FMatching.count(&ANode) != 0; }
  // Steps from the selected node to the next (or, with AUp, the previous)
  // match and selects it; at the end of the tree it beeps and stays (no wrap).
  // Nothing without matches. True when a match was selected.
  bool IncrementSearch(bool AUp);

  // The selection (a widget keeps it in step both ways).
  TExplorerNode* Selected() const { return FSelected; }
  void Select(TExplorerNode* ANode);

  // Listeners: the nodes are about to be rebuilt or filtered, and were (every
  // node pointer a widget keeps is gone then), the items' states changed
  // (repaint), the selection moved (the widget expands the path and scrolls to
  // it), and the warning beep.
  std::function<void()> OnBeforeReset;
  std::function<void()> OnReset;
  std::function<void()> OnRepaint;
  std::function<void(TExplorerNode*)> OnSelect;
  std::function<void()> OnBeep;

protected:
  // Fills the tree from the root: Clear, then AddNode per item.
  virtual void BuildTree() = 0;
  virtual std::string nodeItemText(const TExplorerNode& ANode) const = 0;
  virtual bool nodeHasColor(const TExplorerNode& ANode) const = 0;
  virtual std::uint32_t nodeColor(const TExplorerNode& ANode) const = 0;
  virtual std::int32_t nodeCheckTriState(const TExplorerNode& ANode) const = 0;
  virtual std::int32_t nodeActiveTriState(const TExplorerNode& ANode) const = 0;
  virtual bool nodeAutomaticState(const TExplorerNode& ANode) const = 0;
  // The check handler.
  virtual void NodeChecked(TExplorerNode& ANode) = 0;

  // Removes every node (the listeners hear of it with the next Rebuild).
  void Clear();
  // Appends ANode (kept by the instance until ReleaseNodes) below AParent (the root when null) and returns it.
  TExplorerNode* Append(TExplorerNode* AParent, TExplorerNode& ANode);
  // Room for ACount more children of AParent (the root when null), for a caller that knows how many come.
  void ReserveChildren(TExplorerNode* AParent, std::size_t ACount);
  // Frees the nodes the instance keeps (Clear calls it after the root has let go of them).
  virtual void ReleaseNodes() = 0;
  static void SetFixedText(TExplorerNode& ANode, const std::string& AText);
  static void SetHasCheckBox(TExplorerNode& ANode, bool AValue) { ANode.FHasCheckBox = AValue; }
  // Tells OnRepaint.
  void Repaint();

private:
  bool applyFilter(TExplorerNode& ANode, const std::string& ALowerFilter);
  void beep();

  std::unique_ptr<TExplorerNode> FRoot;
  std::int32_t FNodeCount = 0;
  std::string FFilter;
  std::unordered_set<const TExplorerNode*> FMatching;
  TExplorerNode* FSelected = nullptr;
};

// The explorer over items of type T (copied into the nodes; pointers or small
// values). The instance answers for its items.
template <class T>
class TBaseModelExplorer : public TExplorerTree {
public:
  const T& Item(const TExplorerNode& ANode) const { return static_cast<const TItemNode&>(ANode).Item; }

protected:
  virtual std::string GetNodeText(const T& AItem) const = 0;
  virtual std::uint32_t GetNodeColor(const T& AItem) const = 0;
  virtual bool HasNodeColor(const T& AItem) const = 0;
  virtual std::int32_t GetCheckTriState(const T& AItem) const = 0;
  virtual std::int32_t GetActiveTriState(const T& AItem) const = 0;
  virtual bool GetAutomaticState(const T& AItem) const = 0;

  // A node of the item below AParent (the top level when null).
  TExplorerNode* AddNode(TExplorerNode* AParent, const T& AItem) {
    TItemNode& node = FNodes.emplace_back();
    node.Item = AItem;
    return Append(AParent, node);
  }
  // A node that shows AText in place of its item's text.
  TExplorerNode* AddFixedTextNode(TExplorerNode* AParent, const std::string& AText, const T& AItem = T{}) {
    TExplorerNode* node = AddNode(AParent, AItem);
    SetFixedText(*node, AText);
    return node;
  }

private:
  struct TItemNode final : TExplorerNode {
    T Item{};
  };
  std::string nodeItemText(const TExplorerNode& ANode) const final { return GetNodeText(Item(ANode)); }
  bool nodeHasColor(const TExplorerNode& ANode) const final { return HasNodeColor(Item(ANode)); }
  std::uint32_t nodeColor(const TExplorerNode& ANode) const final { return GetNodeColor(Item(ANode)); }
  std::int32_t nodeCheckTriState(const TExplorerNode& ANode) const final { return GetCheckTriState(Item(ANode)); }
  std::int32_t nodeActiveTriState(const TExplorerNode& ANode) const final { return GetActiveTriState(Item(ANode)); }
  bool nodeAutomaticState(const TExplorerNode& ANode) const final { return GetAutomaticState(Item(ANode)); }
  void ReleaseNodes() final { std::deque<TItemNode>().swap(FNodes); }

  // Every node below the root, in the order made (a deque keeps their addresses).
  std::deque<TItemNode> FNodes;
};

// The explorer of the model's entities: the children of the root entity (and
// theirs, recursively) with the states of one visibility manager. Without a
// manager every state reads 0 and check clicks do nothing.
class TModelExplorer final : public TBaseModelExplorer<TEntity*> {
public:
  TModelExplorer() = default;
  ~TModelExplorer() override;

  // Rebuilds when the entity differs from the current one.
  void SetRootEntity(TEntity* AEntity);
  TEntity* RootEntity() const { return FRootEntity; }
  // The model's change handler: always rebuilds from the model's root.
  void OnModelChanged(TModel* AModel);
  // Follows the manager's state changes (repaint) and forgets it when it goes.
  void SetVisibilityManager(TVisibilityManager* AManager);
  TVisibilityManager* VisibilityManager() const { return FVisibilityManager; }
  // Null for the root and fixed-text nodes without an entity.
  TEntity* GetNodeEntity(const TExplorerNode* ANode) const { return ANode ? Item(*ANode) : nullptr; }

  // The entity's visibility (0, 1, 2) and automatic mode; 0 without a manager.
  std::int32_t VisibilityOf(TEntity* AEntity) const { return GetCheckTriState(AEntity); }
  bool AutomaticOf(TEntity* AEntity) const { return GetAutomaticState(AEntity); }

protected:
  void BuildTree() override;
  std::string GetNodeText(TEntity* const& AEntity) const override;
  // The entity's material colour (the classic material with the toggle
  // USE_LEGACY_MATERIALS, else the framework one).
  std::uint32_t GetNodeColor(TEntity* const& AEntity) const override;
  bool HasNodeColor(TEntity* const& AEntity) const override;
  std::int32_t GetCheckTriState(TEntity* const& AEntity) const override;
  std::int32_t GetActiveTriState(TEntity* const& AEntity) const override;
  bool GetAutomaticState(TEntity* const& AEntity) const override;
  // Toggles the entity's visibility in the manager.
  void NodeChecked(TExplorerNode& ANode) override;

private:
  void addChildren(TExplorerNode* AParent, TEntity* AEntity);
  void detach();

  TEntity* FRootEntity = nullptr;
  TVisibilityManager* FVisibilityManager = nullptr;
  std::shared_ptr<const std::function<void()>> FOnStateChanged;
  std::shared_ptr<const std::function<void()>> FOnManagerDestroyed;
};

// The per-item entries of the explorer's popup for an item of visibility
// AVisibility (0, 1, 2) and automatic mode AAutomatic; "Show all" and "Hide
// all" are always offered.
struct TExplorerPopupItems {
  bool Show = false;
  bool Hide = false;
  bool Automatic = false;
  friend bool operator==(const TExplorerPopupItems&, const TExplorerPopupItems&) = default;
};
TExplorerPopupItems ExplorerPopupItems(std::int32_t AVisibility, bool AAutomatic);

}  // namespace qvx
