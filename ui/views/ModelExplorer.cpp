/*
 * Builds a tree of nodes, narrows it by a text filter, steps through the matches, and binds such a
 * tree to model entities and a visibility manager. Rebuild and SetFilter both enclose their change
 * between OnBeforeReset and OnReset, and both use applyFilter to renew the row numbers, visible
 * lists and matches. The tree reaches item data through virtual functions that the instance
 * answers. State changes come from the manager's event through Repaint to the listener; check
 * clicks go the other way, through NodeChecked to the manager.
 */
#include "ui/views/ModelExplorer.h"

#include <algorithm>
#include <cctype>

#include "core/HiddenSettings.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/Materials.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {

namespace model_explorer {

std::string Lower(const std::string& AText) {
  std::string result = AText;
  // The unsigned char parameter matters: tolower is undefined for the negative values that a plain
  // char can hold.
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

void CollectNodes(const TExplorerNode& ANode, std::vector<TExplorerNode*>& ANodes) {
  // Walks the full child lists, so filtered-out nodes are collected too.
  for (TExplorerNode* child : ANode.Children()) {
    ANodes.push_back(child);
    CollectNodes(*child, ANodes);
  }
}

}  // namespace model_explorer

using namespace model_explorer;

// --- the tree ------------------------------------------------------------------------------------

const std::vector<TExplorerNode*>& TExplorerNode::NoNodes() {
  static const std::vector<TExplorerNode*> none;
  return none;
}

const std::string& TExplorerNode::NoText() {
  static const std::string none;
  return none;
}

TExplorerTree::TExplorerTree() : FRoot(std::make_unique<TExplorerNode>()) {}

TExplorerTree::~TExplorerTree() = default;

std::vector<TExplorerNode*> TExplorerTree::AllNodes() const {
  std::vector<TExplorerNode*> nodes;
  nodes.reserve(static_cast<std::size_t>(FNodeCount));
  CollectNodes(*FRoot, nodes);
  return nodes;
}

TExplorerNode* TExplorerTree::Append(TExplorerNode* AParent, TExplorerNode& ANode) {
  TExplorerNode* parent = AParent ? AParent : FRoot.get();
  TExplorerNode::TChildren& children = parent->children();
  ANode.FParent = parent;
  // A node is appended while the filter is off: every child is visible.
  ANode.FVisibleRow = static_cast<std::int32_t>(children.All.size());
  children.All.push_back(&ANode);
  ++FNodeCount;
  return &ANode;
}

void TExplorerTree::ReserveChildren(TExplorerNode* AParent, std::size_t ACount) {
  TExplorerNode* parent = AParent ? AParent : FRoot.get();
  // Returning before children() is called keeps a childless node without child lists, since that
  // call would create them.
  if (ACount == 0) return;
  std::vector<TExplorerNode*>& all = parent->children().All;
  all.reserve(all.size() + ACount);
}

void TExplorerTree::SetFixedText(TExplorerNode& ANode, const std::string& AText) {
  ANode.FFixedText = std::make_unique<std::string>(AText);
}

void TExplorerTree::Rebuild() {
  if (OnBeforeReset) OnBeforeReset();
  BuildTree();
  const std::string filter = FFilter;
  FFilter.clear();
  FMatching.clear();
  FSelected = nullptr;
  // An empty filter keeps every node, so listeners first see the full tree. A saved filter is then
  // applied by SetFilter, which sends its own pair of reset events.
  applyFilter(*FRoot, {});
  if (OnReset) OnReset();
  if (!filter.empty()) SetFilter(filter);
}

void TExplorerTree::Clear() {
  FRoot = std::make_unique<TExplorerNode>();
  FNodeCount = 0;
  // The matches and the selection are plain node pointers, so they are dropped before ReleaseNodes
  // frees what they point to.
  FMatching.clear();
  FSelected = nullptr;
  ReleaseNodes();
}

void TExplorerTree::Repaint() {
  if (OnRepaint) OnRepaint();
}

std::string TExplorerTree::NodeText(const TExplorerNode& ANode) const {
  return ANode.HasFixedText() ? ANode.FixedText() : nodeItemText(ANode);
}

std::int32_t TExplorerTree::NodeCheckState(const TExplorerNode& ANode) const {
  const std::int32_t state = nodeCheckTriState(ANode);
  return state == 0 ? 0 : state == 1 ? 1 : 2;
}

std::int32_t TExplorerTree::NodeImageIndex(const TExplorerNode& ANode) const {
  const std::int32_t active = nodeActiveTriState(ANode);
  return active == 0 ? kImageInactive : active == 1 ? kImagePartlyActive : kImageActive;
}

std::int32_t TExplorerTree::NodeCheckImageIndex(const TExplorerNode& ANode) const {
  if (!ANode.HasCheckBox()) return -1;
  // A mixed item gives 1, or 4 in automatic mode.
  return NodeCheckState(ANode) + (nodeAutomaticState(ANode) ? 3 : 0);
}

void TExplorerTree::ClickCheckBox(TExplorerNode& ANode) {
  // The root is a plain TExplorerNode and holds no item, so it must not reach a NodeChecked that
  // asks for its item.
  if (ANode.HasCheckBox() && &ANode != FRoot.get()) NodeChecked(ANode);
}

// Returns whether a child stayed visible, which is how a match deep down keeps all its ancestors.
// It does not work downward: the children of a match are judged by their own texts.
bool TExplorerTree::applyFilter(TExplorerNode& ANode, const std::string& ALowerFilter) {
  if (!ANode.FChildren) return false;
  TExplorerNode::TChildren& children = *ANode.FChildren;
  // The visible children get a list of their own from the first hidden one on.
  std::vector<TExplorerNode*> visibleChildren;
  bool someHidden = false;
  bool anyVisible = false;
  std::int32_t row = 0;
  for (std::size_t i = 0; i < children.All.size(); ++i) {
    TExplorerNode* child = children.All[i];
    bool matches = ALowerFilter.empty();
    if (!matches && Lower(NodeText(*child)).find(ALowerFilter) != std::string::npos) {
      matches = true;
      FMatching.insert(child);
    }
    // The children are walked in any case, so every match below is counted.
    const bool below = applyFilter(*child, ALowerFilter);
    const bool visible = matches || below;
    child->FFilteredOut = !visible;
    child->FVisibleRow = visible ? row++ : -1;
    if (!visible && !someHidden) {
      someHidden = true;
      // All children before the first hidden one are visible and are copied at once. With A, B, C
      // and only B hidden, the list starts as A at i = 1, then gets C, whose row is 1.
      visibleChildren.assign(children.All.begin(), children.All.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (visible && someHidden) {
      visibleChildren.push_back(child);
    }
    anyVisible = anyVisible || visible;
  }
  // When nothing is hidden the separate list stays empty, and VisibleChildren hands out the full
  // one.
  children.AllVisible = !someHidden;
  visibleChildren.shrink_to_fit();
  children.Visible = std::move(visibleChildren);
  return anyVisible;
}

void TExplorerTree::SetFilter(const std::string& AText) {
  if (OnBeforeReset) OnBeforeReset();
  FFilter = AText;
  FMatching.clear();
  FSelected = nullptr;
  applyFilter(*FRoot, Lower(AText));
  if (OnReset) OnReset();
  if (!AText.empty() && FMatching.empty() && !FRoot->Children().empty()) Select(FRoot->Children().front());
  // Unless a listener has selected a node, the selection is null when there are matches, so this
  // finds the first one. Without matches it returns at once, with no beep.
  IncrementSearch(false);
}

void TExplorerTree::Select(TExplorerNode* ANode) {
  FSelected = ANode;
  if (OnSelect) OnSelect(ANode);
}

void TExplorerTree::beep() {
  if (OnBeep) OnBeep();
}

bool TExplorerTree::IncrementSearch(bool AUp) {
  if (FMatching.empty()) return false;
  const std::vector<TExplorerNode*> nodes = AllNodes();
  std::ptrdiff_t at;
  if (FSelected) {
    const auto it = std::find(nodes.begin(), nodes.end(), FSelected);
    // Starting one step beyond the selection keeps the search from finding the same node again.
    // With matches at 2 and 5 and the selection at 2, a downward search starts at 3 and stops at
    // 5; an upward one starts at 1, runs to -1 and beeps. The index is signed for that reason.
    at = (it - nodes.begin()) + (AUp ? -1 : 1);
  } else {
    at = AUp ? static_cast<std::ptrdiff_t>(nodes.size()) - 1 : 0;
  }
  for (; at >= 0 && at < static_cast<std::ptrdiff_t>(nodes.size()); at += AUp ? -1 : 1)
    if (IsMatching(*nodes[static_cast<std::size_t>(at)])) {
      Select(nodes[static_cast<std::size_t>(at)]);
      return true;
    }
  beep();
  return false;
}

// --- the entities' explorer ----------------------------------------------------------------------

TModelExplorer::~TModelExplorer() { detach(); }

void TModelExplorer::detach() {
  if (!FVisibilityManager) return;
  // The handlers capture this, so they must be removed before the explorer is destroyed. The
  // members keep the very handler objects that were added, for use in the removal.
  FVisibilityManager->OnStateChanged().RemoveHandler(FOnStateChanged);
  FVisibilityManager->OnDestroyed().RemoveHandler(FOnManagerDestroyed);
  FVisibilityManager = nullptr;
}

void TModelExplorer::SetRootEntity(TEntity* AEntity) {
  // Compares the address only: changes below the same entity need a call to Rebuild.
  if (AEntity == FRootEntity) return;
  FRootEntity = AEntity;
  Rebuild();
}

void TModelExplorer::OnModelChanged(TModel* AModel) {
  // Forgetting the old root first makes SetRootEntity rebuild even when the model's root is the
  // same entity. With a null root SetRootEntity returns early, and the last line rebuilds instead,
  // so there is one rebuild either way.
  FRootEntity = nullptr;
  SetRootEntity(AModel ? AModel->Root() : nullptr);
  if (!FRootEntity) Rebuild();
}

void TModelExplorer::SetVisibilityManager(TVisibilityManager* AManager) {
  if (AManager == FVisibilityManager) return;
  detach();
  if (!AManager) return;
  FVisibilityManager = AManager;
  FOnStateChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] { Repaint(); });
  FOnManagerDestroyed = TMulticastEventNoArgs::MakeAnonymousHandler([this] {
    // The manager is going: its events must not be touched any more.
    FVisibilityManager = nullptr;
    Repaint();
  });
  AManager->OnStateChanged().AddHandler(FOnStateChanged);
  AManager->OnDestroyed().AddHandler(FOnManagerDestroyed);
  Repaint();
}

void TModelExplorer::addChildren(TExplorerNode* AParent, TEntity* AEntity) {
  if (!AEntity || AEntity->IsLeaf()) return;
  const TEntityList& children = AEntity->ChildrenForModelExplorer();
  ReserveChildren(AParent, static_cast<std::size_t>(children.Count()));
  for (TEntity* child : children) {
    // A null child still gets a row, with empty text and no children.
    TExplorerNode* node = AddNode(AParent, child);
    addChildren(node, child);
  }
}

void TModelExplorer::BuildTree() {
  // Append only adds to what is there, so the old nodes must go first.
  Clear();
  addChildren(nullptr, FRootEntity);
}

std::string TModelExplorer::GetNodeText(TEntity* const& AEntity) const {
  return AEntity ? AEntity->Caption() : std::string();
}

std::uint32_t TModelExplorer::GetNodeColor(TEntity* const& AEntity) const {
  if (!AEntity) return 0;
  if (GetHiddenSetting("USE_LEGACY_MATERIALS")) {
    if (const TQvxMaterial_Virtual* material = AEntity->Material())
      return static_cast<std::uint32_t>(material->GetColor());
  } else if (const TQvxMaterialX_Virtual* material = AEntity->MaterialX()) {
    return static_cast<std::uint32_t>(material->GetColor());
  }
  return 0;
}

bool TModelExplorer::HasNodeColor(TEntity* const& AEntity) const {
  if (!AEntity) return false;
  // Colour 0 is also black, so GetNodeColor alone cannot tell a black material from none. Both
  // methods must look at the same kind of material.
  return GetHiddenSetting("USE_LEGACY_MATERIALS") ? AEntity->Material() != nullptr : AEntity->MaterialX() != nullptr;
}

std::int32_t TModelExplorer::GetCheckTriState(TEntity* const& AEntity) const {
  if (!FVisibilityManager || !AEntity) return 0;
  // The enum's number is passed on as it is, so its values must keep to the tree's rule of 0 off
  // and 1 mixed.
  return static_cast<std::int32_t>(FVisibilityManager->Visibilities().GetTriState(AEntity));
}

std::int32_t TModelExplorer::GetActiveTriState(TEntity* const& AEntity) const {
  if (!FVisibilityManager || !AEntity) return 0;
  return static_cast<std::int32_t>(FVisibilityManager->ActiveStates().GetTriState(AEntity));
}

bool TModelExplorer::GetAutomaticState(TEntity* const& AEntity) const {
  if (!FVisibilityManager || !AEntity) return false;
  return FVisibilityManager->AutomaticStates().GetState(AEntity);
}

void TModelExplorer::NodeChecked(TExplorerNode& ANode) {
  TEntity* entity = GetNodeEntity(&ANode);
  if (!FVisibilityManager || !entity) return;
  // There is no Repaint here; the display follows when the manager raises its state event.
  FVisibilityManager->Visibilities().ToggleState(entity, true);
}

TExplorerPopupItems ExplorerPopupItems(std::int32_t AVisibility, bool AAutomatic) {
  // Visibility 2 without automatic mode offers Hide and Automatic, and so does 1. In automatic
  // mode Show and Hide are both offered, whatever the visibility, and Automatic is not.
  return {AVisibility == 0 || AAutomatic, AVisibility != 0 || AAutomatic, !AAutomatic};
}

}  // namespace qvx
