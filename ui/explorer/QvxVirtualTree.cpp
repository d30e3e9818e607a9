#include "ui/explorer/QvxVirtualTree.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

namespace qvx_virtual_tree_detail {

struct TRendererEntry {
  const TQvxIntrinsicPropertyClass* Class = nullptr;
  TIPValueRendererMaker Maker;
};

// Filled at start, read while painting (user-interface thread); guarded all the same.
struct TRendererRegistry {
  std::mutex Lock;
  std::vector<TRendererEntry> Entries;
};

TRendererRegistry& Registry() {
  static TRendererRegistry registry;
  return registry;
}

}  // namespace qvx_virtual_tree_detail

// ---------------------------------------------------------------------------
// Value renderers

void TIPValueRenderersRegistry::RegisterRenderer(const TQvxIntrinsicPropertyClass* AClass,
                                                 TIPValueRendererMaker AMaker) {
  if (!AClass) return;
  auto& registry = qvx_virtual_tree_detail::Registry();
  std::lock_guard<std::mutex> lock(registry.Lock);
  for (auto& entry : registry.Entries)
    if (entry.Class == AClass) {
      entry.Maker = std::move(AMaker);
      return;
    }
  registry.Entries.push_back({AClass, std::move(AMaker)});
}

void TIPValueRenderersRegistry::UnregisterRenderer(const TQvxIntrinsicPropertyClass* AClass) {
  auto& registry = qvx_virtual_tree_detail::Registry();
  std::lock_guard<std::mutex> lock(registry.Lock);
  std::erase_if(registry.Entries, [&](const auto& entry) { return entry.Class == AClass; });
}

std::unique_ptr<TIPValueRenderer> TIPValueRenderersRegistry::CreateIPRendererFor(const TQvxIntrinsicProperty* AIP) {
  if (!AIP) return nullptr;
  TIPValueRendererMaker maker;
  {
    auto& registry = qvx_virtual_tree_detail::Registry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    int best = -1;
    for (const auto& entry : registry.Entries) {
      const int distance = AIP->ClassType().InheritanceDistance(*entry.Class);
      if (distance >= 0 && (best < 0 || distance < best)) {
        best = distance;
        maker = entry.Maker;
      }
    }
  }
  return maker ? maker() : nullptr;
}

int TIPValueRenderersRegistry::Count() {
  auto& registry = qvx_virtual_tree_detail::Registry();
  std::lock_guard<std::mutex> lock(registry.Lock);
  return static_cast<int>(registry.Entries.size());
}

void TIPValueRenderersRegistry::Clear() {
  auto& registry = qvx_virtual_tree_detail::Registry();
  std::lock_guard<std::mutex> lock(registry.Lock);
  registry.Entries.clear();
}

// ---------------------------------------------------------------------------
// The control

TQvxVirtualTree::~TQvxVirtualTree() = default;

void TQvxVirtualTree::SetRenderer(std::unique_ptr<TQvxVirtualTreeRenderer_Virtual> ARenderer) {
  FRenderer = std::move(ARenderer);
}

void TQvxVirtualTree::collectShownNodes(TVirtualNode* ANode, std::vector<TVirtualNode*>& ANodes) {
  for (TVirtualNode* child = FView->FirstChild(ANode); child; child = FView->NextSibling(child)) {
    if (!FView->IsVisible(child)) continue;
    ANodes.push_back(child);
    if (FView->IsExpanded(child)) collectShownNodes(child, ANodes);
  }
}

TVirtualNode* TQvxVirtualTree::KeyPress_FocusNextNodeVertical(TVirtualNode* ANode, int AColumn, bool ADown) {
  if (!FView) return nullptr;
  std::vector<TVirtualNode*> nodes;
  collectShownNodes(FView->RootNode(), nodes);
  auto at = std::find(nodes.begin(), nodes.end(), ANode);
  if (at == nodes.end()) return nullptr;
  if (ADown) {
    for (auto it = at + 1; it != nodes.end(); ++it)
      if (IsCellEditable(*it, AColumn)) return *it;
  } else {
    for (auto it = at; it != nodes.begin();)
      if (IsCellEditable(*--it, AColumn)) return *it;
  }
  return nullptr;
}

void TQvxVirtualTree::CreateEditor(TVirtualNode*, int, TEditLinkRef& AEditLink) {
  AEditLink.reset();
  FActiveEditLink.reset();
}

// ---------------------------------------------------------------------------
// The renderer

void TQvxVirtualTreeRenderer_Virtual::BeforePaint(ITreeCanvas& ACanvas) {
  ACanvas.SetFontName(kTreeFontName);
  ACanvas.SetFontSize(kTreeFontSize);
}

}  // namespace qvx
