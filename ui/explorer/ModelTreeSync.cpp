// The passes that bring a tree view into line with the memory tree. Children are
// paired by object identity first and by name second (within an object
// manager), so that an object recreated under the same name keeps its node.
#include <optional>
#include <unordered_map>

#include "core/UniqueID.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Exceptions.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/ModelGroups.h"
#include "ui/explorer/ModelTree.h"

namespace qvx {

namespace {

using TStep = TMemoryTree::TStep;

// The children of one node by their objects' identifiers and names.
template <class T>
class TObjectsInNodeMap {
public:
  void Add(TQvxObject* AObject, T AValue) {
    if (!FByID.emplace(AObject->UniqueID(), AValue).second) throw EListError("Duplicates not allowed");
    if (AObject->ObjectManager() && !FByName.emplace(AObject->Name(), AValue).second)
      throw EListError("Duplicates not allowed");
  }
  bool TryGetValue(TQvxObject* AKey, T& AValue) const {
    AValue = T{};
    if (!AKey) return false;
    if (auto it = FByID.find(AKey->UniqueID()); it != FByID.end()) {
      AValue = it->second;
      return true;
    }
    if (!AKey->ObjectManager()) return false;
    if (auto it = FByName.find(AKey->Name()); it != FByName.end()) {
      AValue = it->second;
      return true;
    }
    return false;
  }
  bool ContainsKey(TQvxObject* AKey) const {
    T ignored{};
    return TryGetValue(AKey, ignored);
  }

private:
  std::unordered_map<TUniqueID, T, TUniqueIDHash, TUniqueIDEqual> FByID;
  std::unordered_map<std::string, T> FByName;
};

TObjectsInNodeMap<TMemoryTreeNode*> memoryChildren(TMemoryTreeNode* M) {
  TObjectsInNodeMap<TMemoryTreeNode*> map;
  for (TMemoryTreeNode* child : M->Children())
    if (TQvxObject* o = child->ResolvedModelObject()) map.Add(o, child);
  return map;
}

TObjectsInNodeMap<TVirtualNode*> virtualChildren(IModelTreeView* ATree, TMemoryTreeCache& ACache, TVirtualNode* V) {
  TObjectsInNodeMap<TVirtualNode*> map;
  for (TVirtualNode* w = ATree->FirstChild(V); w; w = ATree->NextSibling(w)) {
    TModelTreeNodeData* data = ATree->NodeData(w);
    if (!data) continue;
    if (TQvxObject* o = ACache.GetKnownGoodObjectFrom(data)) map.Add(o, w);
  }
  return map;
}

bool isStop(TStep s) { return s == TStep::Stop || s == TStep::Done; }

}  // namespace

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
  std::optional<TObjectsInNodeMap<TVirtualNode*>> map;
  if (V) map.emplace(virtualChildren(ATree, *FCache, V));
  const std::vector<TMemoryTreeNode*> children = M->Children();
  for (TMemoryTreeNode* child : children) {
    TQvxObject* k = child->ResolvedModelObject();
    TVirtualNode* w = nullptr;
    if (map && k) map->TryGetValue(k, w);
    const TStep s = visitMemory(ATree, child, w, k, AFunc);
    if (isStop(s)) return s;
  }
  return r;
}

TStep TMemoryTree::visitVirtual(IModelTreeView* ATree, TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O,
                                const TNodeIteratorFunc& AFunc) {
  const TStep r = AFunc(M, V, O);
  if (r == TStep::Stop || r == TStep::Skip) return r;
  std::optional<TObjectsInNodeMap<TMemoryTreeNode*>> map;
  if (M) map.emplace(memoryChildren(M));
  // The function may delete nothing here; the next sibling is taken before the visit all the same.
  for (TVirtualNode* w = ATree->FirstChild(V); w;) {
    TVirtualNode* next = ATree->NextSibling(w);
    TQvxObject* k = FCache->GetKnownGoodObjectFrom(ATree, w);
    TMemoryTreeNode* c = nullptr;
    if (map && k) map->TryGetValue(k, c);
    const TStep s = visitVirtual(ATree, c, w, k, AFunc);
    if (isStop(s)) return s;
    w = next;
  }
  return r;
}

bool TMemoryTree::IterateMemoryTreeNodes(IModelTreeView* ATree, TVirtualNode* AV, TMemoryTreeNode* AM,
                                         const TNodeIteratorFunc& AFunc) {
  if (!FCache->IsKnownGood(AV) || !FCache->IsKnownGood(AM)) return false;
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
  FCache->AddLastKnownGood(V);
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
    obsolete.push_back(V);
    return TStep::Skip;
  });
  for (TVirtualNode* v : obsolete) {
    std::vector<TVirtualNode*> stack{v};
    while (!stack.empty()) {
      TVirtualNode* n = stack.back();
      stack.pop_back();
      FCache->RemoveLastKnownGood(n);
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
    if (!FCache->IsExpanded(M->FullNodePath()) && !(M->Parent() && FCache->IsExpanded(M->Parent()->FullNodePath())))
      return TStep::Skip;
    if (!V) return TStep::Descend;
    const TObjectsInNodeMap<TVirtualNode*> map = virtualChildren(ATree, *FCache, V);
    for (TMemoryTreeNode* child : M->Children()) {
      TQvxObject* k = child->ResolvedModelObject();
      if (!k || map.ContainsKey(k)) continue;
      TVirtualNode* n = ATree->AddChild(V);
      FCache->AddLastKnownGood(n);
      child->SetVirtualTreeNode(n);
      child->AssignTo(ATree->NodeData(n));
      ATree->ReinitNode(n);
    }
    return TStep::Descend;
  });
}

void TMemoryTree::SortVirtualTreeNodes(IModelTreeView* ATree, TVirtualNode* ASpecific) {
  TVirtualNode* v0;
  TMemoryTreeNode* m0;
  if (!FindStartNodes(ATree, ASpecific, v0, m0)) return;
  std::unordered_map<TVirtualNode*, int> expected;
  IterateVirtualTreeNodes(ATree, v0, m0, [&](TMemoryTreeNode* M, TVirtualNode* V, TQvxObject*) {
    if (!M) return TStep::Skip;
    if (ATree->ChildCount(V) < 2) return TStep::Descend;
    expected.clear();
    for (TMemoryTreeNode* c : M->Children()) {
      TVirtualNode* cv = c->VirtualTreeNode();
      if (!cv || !ATree->NodeData(cv)) {
        ATree->Invalidate();
        return TStep::Descend;
      }
      expected.emplace(cv, static_cast<int>(expected.size()));
    }
    auto position = [&expected](TVirtualNode* n) {
      auto it = expected.find(n);
      return it == expected.end() ? -1 : it->second;
    };
    int last = -1;
    bool inOrder = true;
    for (TVirtualNode* w = ATree->FirstChild(V); w && inOrder; w = ATree->NextSibling(w)) {
      const int p = position(w);
      inOrder = p > last;
      last = p;
    }
    if (!inOrder) ATree->Sort(V, [&](TVirtualNode* a, TVirtualNode* b) { return position(a) - position(b); });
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
      if (auto* c = dynamic_cast<TController*>(x)) x = c->ModelObject();
      bool visible = true;
      if (auto* group = dynamic_cast<TModelGroup*>(x))
        if (auto* accessor = dynamic_cast<TOAModelGroup*>(TObjectAccessors::GetAccessorFor(group)))
          visible = !accessor->IsForcefullyHidden(group);
      if (auto* p = dynamic_cast<TQvxIntrinsicProperty*>(x)) visible = visible && !p->GetNotPublished();
      ATree->SetVisible(V, visible);
    }
    const bool expanded = FCache->IsExpanded(M->FullNodePath());
    if (expanded != ATree->IsExpanded(V) && V != ATree->RootNode()) ATree->SetExpanded(V, expanded);
    return TStep::Descend;
  });
}

void TMemoryTree::FillTranslationList(IModelTreeView* ATree, TObjectTranslationList* AList, TVirtualNode* ASpecific) {
  if (ASpecific) return;
  // Drop the old records from the view before they are freed.
  std::vector<TVirtualNode*> stack{ATree->RootNode()};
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
    auto* c = dynamic_cast<TController*>(O);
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
