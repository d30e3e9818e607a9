// The passes that bring a tree view into line with the memory tree. Children are
// paired by object identity first and by name second (within an object
// manager), so that an object recreated under the same name keeps its node.
#include <memory>
#include <unordered_map>

#include "core/UniqueID.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Dictionary.h"
#include "runtime/Exceptions.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/ModelGroups.h"
#include "ui/explorer/ModelTree.h"
#include "ui/explorer/ModelTreeKinds.h"

namespace qvx {

using model_tree_kinds::As;

// The children of one node by their objects' identifiers and names.
template <class T>
class TObjectsInNodeMap {
public:
  explicit TObjectsInNodeMap(int ACapacity) : FByID(ACapacity), FCapacity(ACapacity) {}
  // EListError "Duplicates not allowed" for an identifier or name entered before.
  void Add(TQvxObject* AObject, T AValue) {
    FByID.Add(AObject->UniqueID(), AValue);
    if (!AObject->ObjectManager()) return;
    if (FByName.IsEmpty() && FCapacity > 0) FByName = TDictionary<std::string, T>(FCapacity);  // room for all at once
    FByName.Add(AObject->Name(), AValue);
  }
  bool TryGetValue(TQvxObject* AKey, T& AValue) const {
    AValue = T{};
    if (!AKey) return false;
    if (FByID.TryGetValue(AKey->UniqueID(), AValue)) return true;
    if (!AKey->ObjectManager() || FByName.IsEmpty()) return false;
    return FByName.TryGetValue(AKey->Name(), AValue);
  }
  bool ContainsKey(TQvxObject* AKey) const {
    T ignored{};
    return TryGetValue(AKey, ignored);
  }

private:
  TDictionary<TUniqueID, T, TUniqueIDHash, TUniqueIDEqual> FByID;
  TDictionary<std::string, T> FByName;
  int FCapacity = 0;
};

namespace {

using TStep = TMemoryTree::TStep;

using TMemoryChildren = TObjectsInNodeMap<TMemoryTreeNode*>;
using TVirtualChildren = TObjectsInNodeMap<TVirtualNode*>;

template <class Resolve>
std::shared_ptr<TMemoryChildren> memoryChildren(TMemoryTreeNode* M, const Resolve& AResolve) {
  auto map = std::make_shared<TMemoryChildren>(M->ChildCount());
  for (TMemoryTreeNode* child : M->Children())
    if (TQvxObject* o = AResolve(child)) map->Add(o, child);
  return map;
}

std::shared_ptr<TVirtualChildren> virtualChildren(IModelTreeView* ATree, TMemoryTreeCache& ACache, TVirtualNode* V) {
  auto map = std::make_shared<TVirtualChildren>(ATree->ChildCount(V));
  for (TVirtualNode* w = ATree->FirstChild(V); w; w = ATree->NextSibling(w)) {
    TModelTreeNodeData* data = ATree->NodeData(w);
    if (!data) continue;
    if (TQvxObject* o = ACache.GetKnownGoodObjectFrom(data)) map->Add(o, w);
  }
  return map;
}

bool isStop(TStep s) { return s == TStep::Stop || s == TStep::Done; }

}  // namespace

// The maps of children by object that one synchronisation has built so far.
// They stay valid while the memory tree, the view (but for the changes the
// passes make, which keep them up to date) and the known-good objects stay as
// they are; a forgotten object drops them all.
struct TMemoryTree::TChildMaps {
  const TMemoryTreeCache* Cache = nullptr;
  std::uint64_t ObjectEpoch = 0;
  // Marks what memory nodes remember for this synchronisation; a new one
  // whenever the maps are dropped.
  std::uint64_t Stamp = 0;
  std::unordered_map<const TMemoryTreeNode*, std::shared_ptr<TMemoryChildren>> Memory;
  std::unordered_map<const TVirtualNode*, std::shared_ptr<TVirtualChildren>> Virtual;
};

namespace {
std::uint64_t gSynchronisationStamps = 0;
}

void TMemoryTree::BeginSynchronisation() {
  if (FSynchronisationLevel++ > 0) return;
  FChildMaps = std::make_shared<TChildMaps>();
  FChildMaps->Cache = FCache.get();
  FChildMaps->ObjectEpoch = FCache->ObjectEpoch();
  FChildMaps->Stamp = ++gSynchronisationStamps;
}

void TMemoryTree::EndSynchronisation() {
  if (FSynchronisationLevel > 0 && --FSynchronisationLevel == 0) FChildMaps.reset();
}

void TMemoryTree::ForgetChildMaps() {
  if (!FChildMaps) return;
  FChildMaps->Memory.clear();
  FChildMaps->Virtual.clear();
  FChildMaps->Stamp = ++gSynchronisationStamps;
}

TQvxObject* TMemoryTree::resolvedOf(TMemoryTreeNode* M) {
  TChildMaps* maps = childMaps();
  if (!maps) return M->ResolvedModelObject();
  if (M->FSyncStamp != maps->Stamp) {
    M->FSyncResolved = M->ResolvedModelObject();
    M->FSyncStamp = maps->Stamp;
  }
  return M->FSyncResolved;
}

TMemoryTree::TChildMaps* TMemoryTree::childMaps() {
  if (!FChildMaps) return nullptr;
  if (FChildMaps->Cache != FCache.get() || FChildMaps->ObjectEpoch != FCache->ObjectEpoch()) {
    ForgetChildMaps();
    FChildMaps->Cache = FCache.get();
    FChildMaps->ObjectEpoch = FCache->ObjectEpoch();
  }
  return FChildMaps.get();
}

std::shared_ptr<TMemoryChildren> TMemoryTree::memoryMapOf(TMemoryTreeNode* M) {
  auto resolve = [this](TMemoryTreeNode* AChild) { return resolvedOf(AChild); };
  TChildMaps* maps = childMaps();
  if (!maps) return memoryChildren(M, resolve);
  std::shared_ptr<TMemoryChildren>& map = maps->Memory[M];
  if (!map) map = memoryChildren(M, resolve);
  return map;
}

std::shared_ptr<TVirtualChildren> TMemoryTree::virtualMapOf(IModelTreeView* ATree, TVirtualNode* V) {
  TChildMaps* maps = childMaps();
  if (!maps) return virtualChildren(ATree, *FCache, V);
  std::shared_ptr<TVirtualChildren>& map = maps->Virtual[V];
  if (!map) map = virtualChildren(ATree, *FCache, V);
  return map;
}

void TMemoryTree::forgetVirtualMapOf(const TVirtualNode* V) {
  if (FChildMaps) FChildMaps->Virtual.erase(V);
}

bool TMemoryTree::FindStartNodes(IModelTreeView* ATree, TVirtualNode* ASpecific, TVirtualNode*& AV,
                                 TMemoryTreeNode*& AM) {
  AV = nullptr;
  AM = nullptr;
  if (!HasValidRoot() || !ATree) return false;
  AV = ATree->RootNode();
  AM = Root();
  if (!ASpecific || ASpecific == AV) return true;
  std::vector<TVirtualNode*> chain;
  TVirtualNode* n = ASpecific;
  while (n && n != AV) {
    chain.push_back(n);
    n = ATree->NodeParent(n);
  }
  if (!n) return true;  // not in this tree: the whole tree
  TMemoryTreeNode* m = Root();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const int index = m->IndexOfChild(*it);
    if (index < 0) return true;
    m = m->Child(index);
  }
  AV = ASpecific;
  AM = m;
  return true;
}

TStep TMemoryTree::visitMemory(IModelTreeView* ATree, TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O,
                               const TNodeIteratorFunc& AFunc) {
  const TStep r = AFunc(M, V, O);
  if (r == TStep::Stop || r == TStep::Skip) return r;
  if (M->Children().empty()) return r;
  // In a synchronisation the memory tree stays as it is and a child's view
  // node, once found, is remembered for the stamp; otherwise the children are
  // walked from a copy.
  TChildMaps* maps = childMaps();
  const std::uint64_t stamp = maps ? maps->Stamp : 0;
  std::vector<TMemoryTreeNode*> copy;
  if (!maps) copy = M->Children();
  const std::vector<TMemoryTreeNode*>& children = maps ? M->Children() : copy;
  std::shared_ptr<TVirtualChildren> map;
  for (std::size_t i = 0; i < children.size(); ++i) {
    TMemoryTreeNode* child = children[i];
    TQvxObject* k = resolvedOf(child);
    TVirtualNode* w = nullptr;
    if (V && k) {
      if (stamp && child->FPairStamp == stamp && child->FPairParent == V) {
        w = child->FPairNode;
      } else {
        if (!map) map = virtualMapOf(ATree, V);
        map->TryGetValue(k, w);
        if (stamp && w) {
          child->FPairStamp = stamp;
          child->FPairParent = V;
          child->FPairNode = w;
        }
      }
    }
    const TStep s = visitMemory(ATree, child, w, k, AFunc);
    if (isStop(s)) return s;
  }
  return r;
}

TStep TMemoryTree::visitVirtual(IModelTreeView* ATree, TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O,
                                const TNodeIteratorFunc& AFunc) {
  const TStep r = AFunc(M, V, O);
  if (r == TStep::Stop || r == TStep::Skip) return r;
  if (!ATree->FirstChild(V)) return r;
  // In a synchronisation a view node's object and memory node, once found, are
  // remembered in its data for the stamp.
  TChildMaps* maps = childMaps();
  const std::uint64_t stamp = maps ? maps->Stamp : 0;
  std::shared_ptr<TMemoryChildren> map;
  // The function may delete nothing here; the next sibling is taken before the visit all the same.
  for (TVirtualNode* w = ATree->FirstChild(V); w;) {
    TVirtualNode* next = ATree->NextSibling(w);
    TModelTreeNodeData* data = ATree->NodeData(w);
    TQvxObject* k = nullptr;
    TMemoryTreeNode* c = nullptr;
    if (stamp && data && data->FPairStamp == stamp && data->FPairParent == M) {
      k = data->FPairObject;
      c = data->FPairNode;
    } else {
      k = FCache->GetKnownGoodObjectFrom(ATree, w);
      if (M && k) {
        if (!map) map = memoryMapOf(M);
        map->TryGetValue(k, c);
      }
      if (stamp && data && c) {
        data->FPairStamp = stamp;
        data->FPairParent = M;
        data->FPairObject = k;
        data->FPairNode = c;
      }
    }
    const TStep s = visitVirtual(ATree, c, w, k, AFunc);
    if (isStop(s)) return s;
    w = next;
  }
  return r;
}

bool TMemoryTree::IterateMemoryTreeNodes(IModelTreeView* ATree, TVirtualNode* AV, TMemoryTreeNode* AM,
                                         const TNodeIteratorFunc& AFunc) {
  if (!FCache->IsKnownGood(ATree, AV) || !FCache->IsKnownGood(AM)) return false;
  TQvxObject* o = AM->ModelObject();
  if (o && !FCache->IsKnownGood(static_cast<const TObject*>(o))) return false;
  if (o && o->IsFreedOrBeingDestroyed()) o = nullptr;
  return visitMemory(ATree, AM, AV, o, AFunc) != TStep::Stop;
}

bool TMemoryTree::IterateVirtualTreeNodes(IModelTreeView* ATree, TVirtualNode* AV, TMemoryTreeNode* AM,
                                          const TNodeIteratorFunc& AFunc) {
  TMemoryTreeNode* m = FCache->IsKnownGood(AM) ? AM : nullptr;
  TQvxObject* o = nullptr;
  if (AV == ATree->RootNode()) o = AM ? Root()->ModelObject() : nullptr;
  else o = FCache->GetKnownGoodObjectFrom(ATree, AV);
  return visitVirtual(ATree, m, AV, o, AFunc) != TStep::Stop;
}

void TMemoryTree::link(IModelTreeView* ATree, TMemoryTreeNode* AM, TVirtualNode* AV) {
  AM->SetVirtualTreeNode(AV);
  if (AV && ATree->IsExpanded(AV)) FCache->MarkAsExpanded(AM->FullNodePath());
}

void TMemoryTree::MatchVirtualTree(IModelTreeView* ATree, TVirtualNode* ASpecific) {
  TVirtualNode* v0;
  TMemoryTreeNode* m0;
  if (!FindStartNodes(ATree, ASpecific, v0, m0)) return;
  // Unlink the whole subtree, including nodes that have no view node now.
  std::vector<TMemoryTreeNode*> stack{m0};
  while (!stack.empty()) {
    TMemoryTreeNode* m = stack.back();
    stack.pop_back();
    m->SetVirtualTreeNode(nullptr);
    for (TMemoryTreeNode* c : m->Children()) stack.push_back(c);
  }
  link(ATree, m0, v0);
  IterateVirtualTreeNodes(ATree, v0, m0, [&](TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O) {
    if (!O || !M) return TStep::Skip;
    link(ATree, M, V);
    return TStep::Descend;
  });
}

std::string TMemoryTree::virtualPath(IModelTreeView* ATree, TVirtualNode* V) {
  if (!V) return {};
  TModelTreeNodeData* data = ATree->NodeData(V);
  if (!data) {
    TQvxObject* root = Root()->ResolvedModelObject();
    return root ? root->Name() : std::string();
  }
  const std::string& name = data->Value().ExplicitlySetModelObjectName();
  if (name.empty()) return {};
  return virtualPath(ATree, ATree->NodeParent(V)) + "." + name;
}

void TMemoryTree::addFromVirtual(IModelTreeView* ATree, TVirtualNode* V) {
  const std::string path = virtualPath(ATree, V);
  if (!path.empty()) {
    if (ATree->IsExpanded(V)) FCache->MarkAsExpanded(path);
    else FCache->MarkAsNotExpanded(path);
  }
  if (TModelTreeNodeData* data = ATree->NodeData(V)) {
    if (!data->Validate([this](TQvxObject* AObject) { return FCache->IsKnownGood(AObject); })) return;
  }
  FCache->AddLastKnownGood(ATree, V);
  for (TVirtualNode* w = ATree->FirstChild(V); w; w = ATree->NextSibling(w)) addFromVirtual(ATree, w);
}

void TMemoryTree::RebuildVirtualTreeCache(IModelTreeView* ATree, TVirtualNode* ASpecific) {
  TVirtualNode* v0;
  TMemoryTreeNode* m0;
  if (!FindStartNodes(ATree, ASpecific, v0, m0)) {
    FCache->ClearLastKnownGoodVirtualTreeNodes();
    return;
  }
  if (!(ASpecific && v0 == ASpecific)) FCache->ClearLastKnownGoodVirtualTreeNodes();
  addFromVirtual(ATree, v0);
}

void TMemoryTree::DeleteObsoleteVirtualTreeNodes(IModelTreeView* ATree, TVirtualNode* ASpecific) {
  TVirtualNode* v0;
  TMemoryTreeNode* m0;
  if (!FindStartNodes(ATree, ASpecific, v0, m0)) return;
  std::vector<TVirtualNode*> obsolete;
  IterateVirtualTreeNodes(ATree, v0, m0, [&](TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O) {
    if (O && M) {
      if (M->VirtualTreeNode() != V) throw Exception("Tree integrity error detected");
      return TStep::Descend;
    }
    // The view's root is no node that could go (a tree never populated pairs nothing).
    if (V != ATree->RootNode()) obsolete.push_back(V);
    return TStep::Skip;
  });
  // Pairs remembered so far may name the nodes that go.
  if (!obsolete.empty() && FChildMaps) FChildMaps->Stamp = ++gSynchronisationStamps;
  for (TVirtualNode* v : obsolete) {
    forgetVirtualMapOf(ATree->NodeParent(v));
    std::vector<TVirtualNode*> stack{v};
    while (!stack.empty()) {
      TVirtualNode* n = stack.back();
      stack.pop_back();
      FCache->RemoveLastKnownGood(ATree, n);
      forgetVirtualMapOf(n);
      for (TVirtualNode* w = ATree->FirstChild(n); w; w = ATree->NextSibling(w)) stack.push_back(w);
    }
    ATree->DeleteNode(v);
  }
}

void TMemoryTree::InsertMissingVirtualTreeNodes(IModelTreeView* ATree, TVirtualNode* ASpecific) {
  TVirtualNode* v0;
  TMemoryTreeNode* m0;
  if (!FindStartNodes(ATree, ASpecific, v0, m0)) return;
  IterateMemoryTreeNodes(ATree, v0, m0, [&](TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O) {
    if (!O) return TStep::Descend;
    if (M->ChildCount() == 0) return TStep::Skip;
    if (!FCache->IsExpanded(M) && !(M->Parent() && FCache->IsExpanded(M->Parent()))) return TStep::Skip;
    if (!V) return TStep::Descend;
    const bool wasEmpty = !ATree->FirstChild(V);
    const std::shared_ptr<TVirtualChildren> map = virtualMapOf(ATree, V);
    std::vector<std::pair<TMemoryTreeNode*, TVirtualNode*>> added;
    added.reserve(M->Children().size());
    for (TMemoryTreeNode* child : M->Children()) {
      TQvxObject* k = resolvedOf(child);
      if (!k || map->ContainsKey(k)) continue;
      TVirtualNode* n = ATree->AddChild(V);
      FCache->AddLastKnownGood(ATree, n);
      child->SetVirtualTreeNode(n);
      child->AssignTo(ATree->NodeData(n));
      ATree->ReinitNode(n);
      added.emplace_back(child, n);
    }
    // The map of the children now holds the new ones too, as a map made afresh
    // would (a second node of one object raises here). In a synchronisation the
    // new pairs are remembered on both sides, as the walks would find them.
    TChildMaps* maps = childMaps();
    for (auto [child, n] : added) {
      TModelTreeNodeData* data = ATree->NodeData(n);
      TQvxObject* o = FCache->GetKnownGoodObjectFrom(data);
      if (!o) continue;
      map->Add(o, n);
      if (!maps || o != resolvedOf(child)) continue;
      data->FPairStamp = child->FPairStamp = maps->Stamp;
      data->FPairParent = M;
      data->FPairObject = o;
      data->FPairNode = child;
      child->FPairParent = V;
      child->FPairNode = n;
    }
    // Children all made here, one after the other, are in order.
    if (maps && wasEmpty && added.size() == M->Children().size()) {
      M->FInOrderStamp = maps->Stamp;
      M->FInOrderView = V;
    }
    return TStep::Descend;
  });
}

void TMemoryTree::SortVirtualTreeNodes(IModelTreeView* ATree, TVirtualNode* ASpecific) {
  TVirtualNode* v0;
  TMemoryTreeNode* m0;
  if (!FindStartNodes(ATree, ASpecific, v0, m0)) return;
  IterateVirtualTreeNodes(ATree, v0, m0, [&](TMemoryTreeNode* M, TVirtualNode* V, TQvxObject*) {
    if (!M) return TStep::Skip;
    if (ATree->ChildCount(V) < 2) return TStep::Descend;
    const std::vector<TMemoryTreeNode*>& children = M->Children();
    // Children the inserting pass made, all of them in order, and nothing changed since.
    if (const TChildMaps* maps = childMaps(); maps && M->FInOrderStamp == maps->Stamp && M->FInOrderView == V &&
                                              ATree->ChildCount(V) == static_cast<int>(children.size()))
      return TStep::Descend;
    for (TMemoryTreeNode* c : children) {
      TVirtualNode* cv = c->VirtualTreeNode();
      if (!cv || !ATree->NodeData(cv)) {
        ATree->Invalidate();
        return TStep::Descend;
      }
    }
    // The view's children are in order when they come in the order of the
    // memory children's view nodes (each view node shows one memory node).
    bool inOrder = true;
    std::size_t next = 0;
    for (TVirtualNode* w = ATree->FirstChild(V); w && inOrder; w = ATree->NextSibling(w)) {
      while (next < children.size() && children[next]->VirtualTreeNode() != w) ++next;
      inOrder = next < children.size();
      ++next;
    }
    if (inOrder) return TStep::Descend;
    std::unordered_map<TVirtualNode*, int> expected;
    for (TMemoryTreeNode* c : children) expected.emplace(c->VirtualTreeNode(), static_cast<int>(expected.size()));
    auto position = [&expected](TVirtualNode* n) {
      auto it = expected.find(n);
      return it == expected.end() ? -1 : it->second;
    };
    ATree->Sort(V, [&](TVirtualNode* a, TVirtualNode* b) { return position(a) - position(b); });
    return TStep::Descend;
  });
}

void TMemoryTree::UpdateVirtualTreeNodeStates(IModelTreeView* ATree, TVirtualNode* ASpecific) {
  TVirtualNode* v0;
  TMemoryTreeNode* m0;
  if (!FindStartNodes(ATree, ASpecific, v0, m0)) return;
  IterateVirtualTreeNodes(ATree, v0, m0, [&](TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O) {
    if (!M) return TStep::Skip;
    if (V != ATree->RootNode()) {
      TQvxObject* x = O;
      if (auto* c = As<TController>(x)) x = c->ModelObject();
      bool visible = true;
      if (auto* group = As<TModelGroup>(x))
        if (auto* accessor = dynamic_cast<TOAModelGroup*>(TObjectAccessors::GetAccessorFor(group)))
          visible = !accessor->IsForcefullyHidden(group);
      if (auto* p = As<TQvxIntrinsicProperty>(x)) visible = visible && !p->GetNotPublished();
      ATree->SetVisible(V, visible);
    }
    const bool expanded = FCache->IsExpanded(M);
    if (expanded != ATree->IsExpanded(V) && V != ATree->RootNode()) ATree->SetExpanded(V, expanded);
    return TStep::Descend;
  });
}

void TMemoryTree::FillTranslationList(IModelTreeView* ATree, TObjectTranslationList* AList, TVirtualNode* ASpecific) {
  if (ASpecific) return;
  // Drop the old records from the view before they are freed: only values of
  // node data hold them, so when no value holds any record there is nothing to
  // look for.
  std::vector<TVirtualNode*> stack;
  if (TTreeNodeDataValue::TranslationValueCount() > 0) stack.push_back(ATree->RootNode());
  while (!stack.empty()) {
    TVirtualNode* n = stack.back();
    stack.pop_back();
    if (TModelTreeNodeData* data = ATree->NodeData(n))
      if (data->Value().Kind() == mtntObjectTranslation) data->DowngradeTo(mtntController);
    for (TVirtualNode* w = ATree->FirstChild(n); w; w = ATree->NextSibling(w)) stack.push_back(w);
  }
  AList->Clear();
  TVirtualNode* v0;
  TMemoryTreeNode* m0;
  if (!FindStartNodes(ATree, nullptr, v0, m0)) return;
  IterateMemoryTreeNodes(ATree, v0, m0, [&](TMemoryTreeNode*, TVirtualNode* V, TQvxObject* O) {
    auto* c = As<TController>(O);
    if (V && c) {
      auto record = std::make_unique<TObjectTranslationControllerToTreeNode>(c, V);
      TObjectTranslationControllerToTreeNode* raw = record.get();
      AList->Add(std::move(record));
      if (TModelTreeNodeData* data = ATree->NodeData(V)) {
        TTreeNodeDataValue value;
        value.SetAsObjectTranslation(raw);
        data->SetValue(value);
      }
    }
    return TStep::Descend;
  });
}

void TMemoryTree::MarkNodeExpandedState(IModelTreeView* ATree, TVirtualNode* ANode, bool AIsExpanded) {
  TVirtualNode* v;
  TMemoryTreeNode* m;
  if (!FindStartNodes(ATree, ANode, v, m) || v != ANode) return;
  if (AIsExpanded) FCache->MarkAsExpanded(m->FullNodePath());
  else FCache->MarkAsNotExpanded(m->FullNodePath());
}

}  // namespace qvx
