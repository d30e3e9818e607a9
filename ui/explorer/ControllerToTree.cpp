/*
 * Keeps a tree view in step with a controller list by way of an intermediate memory tree. A
 * translation builds and populates a new memory tree, then UpdateVirtualTree matches the view's
 * nodes against it, deletes, inserts and sorts them, and refreshes their states. Expanding a node
 * runs the same passes for that node alone. Two flags steer this: one says that the view is out of
 * date, the other that the passes are running, so that expansions they cause start no nested
 * update.
 */
#include "ui/explorer/ControllerToTree.h"

#include "ui/explorer/Controllers.h"

namespace qvx {

TCTControllerToTree::TCTControllerToTree() = default;

TCTControllerToTree::~TCTControllerToTree() {
  // The handlers installed in the view capture this object, so they must be taken out before it
  // goes.
  SetTree(nullptr);
  FMemoryTree.reset();
}

void TCTControllerToTree::SetTree(IModelTreeView* AValue) {
  // The old handlers go back before the new view's are read. Setting the same view again therefore
  // never saves this object's own lambdas as the originals, which would make them call themselves.
  if (FTree) {
    FTree->SetOnExpanded(FOriginalExpanded);
    FTree->SetOnCollapsed(FOriginalCollapsed);
  }
  FOriginalExpanded = nullptr;
  FOriginalCollapsed = nullptr;
  FTree = AValue;
  if (FTree) {
    FOriginalExpanded = FTree->OnExpanded();
    FOriginalCollapsed = FTree->OnCollapsed();
    FTree->SetOnExpanded([this](IModelTreeView* s, TVirtualNode* n) { treeExpanded(s, n); });
    FTree->SetOnCollapsed([this](IModelTreeView* s, TVirtualNode* n) { treeCollapsed(s, n); });
  }
  InvalidateVirtualTree();
}

bool TCTControllerToTree::InvalidateVirtualTree() {
  if (FInvalidVirtualTree) return false;
  FInvalidVirtualTree = true;
  return true;
}

void TCTControllerToTree::SetCurrentPhase(TQvxBasePhase* AValue) {
  FCurrentPhase = AValue;
  SetTranslationValid(false);
  InvalidateVirtualTree();
}

void TCTControllerToTree::SetSourceControllers(TCTToControllers_Virtual* AValue) {
  TCTControllerTo_Virtual::SetSourceControllers(AValue);
  // The base class attaches the observer to the list itself; that link is swapped for the
  // structural observable. When the source is unchanged the base returns early, and detaching
  // first still leaves a single attachment.
  ControllersObserver()->DetachFromAll();
  if (TControllerList* list = Controllers())
    if (TObservable* structural = list->StructuralStateObservable()) structural->AttachObserver(ControllersObserver());
}

// The chosen phase is kept in any case, but is passed on only while the source accepts phases.
TQvxBasePhase* TCTControllerToTree::phaseToUse() const {
  return SourceControllers() && SourceControllers()->AllowsPhase() ? FCurrentPhase : nullptr;
}

void TCTControllerToTree::DoTranslate() {
  TControllerList* list = Controllers();
  if (!list) {
    ObjectTranslationList()->Clear();
    if (FTree) FTree->Clear();
    return;
  }
  {
    std::lock_guard lock(FMonitor);
    auto fresh = std::make_unique<TMemoryTree>(&FVisibilityManagers);
    // Carried over while the old tree still exists, so the user's expanded nodes survive the
    // rebuild.
    if (FMemoryTree) fresh->CopyExpandedPathsFrom(*FMemoryTree);
    TController* rootController = FRootObject ? list->ControllerOfGeometryObject(FRootObject) : nullptr;
    // The previous tree stays until the new one is complete: the view's nodes still refer to it.
    std::unique_ptr<TMemoryTree> previous = std::move(FMemoryTree);
    // Installed before it is filled because PopulateMemoryTree works on the member. If that
    // throws, the old tree is put back.
    FMemoryTree = std::move(fresh);
    FMemoryTree->Root()->SetModelObject(rootController);
    try {
      PopulateMemoryTree(nullptr);
    } catch (...) {
      FMemoryTree = std::move(previous);
      throw;
    }
  }
  // Without this, UpdateVirtualTree would return at once for a view that still counts as valid.
  InvalidateVirtualTree();
  UpdateVirtualTree(nullptr);
}

void TCTControllerToTree::PopulateMemoryTree(TVirtualNode* ASpecificNode) {
  TControllerList* list = Controllers();
  if (!list || !FMemoryTree) return;
  list->BeginHighPerformanceQueryMode();
  try {
    FMemoryTree->Populate(FTree, list, phaseToUse(), ASpecificNode);
  } catch (...) {
    list->EndHighPerformanceQueryMode();
    throw;
  }
  list->EndHighPerformanceQueryMode();
}

void TCTControllerToTree::UpdateVirtualTree(TVirtualNode* ASpecificNode) {
  if (!FInvalidVirtualTree && !ASpecificNode) return;
  if (!FTree || !FMemoryTree || !FMemoryTree->HasValidRoot()) return;
  // On expansion the node's part of the memory tree is filled first, as the passes below compare
  // the view with it.
  if (ASpecificNode) PopulateMemoryTree(ASpecificNode);
  FMemoryTree->RebuildVirtualTreeCache(FTree, ASpecificNode);
  // The passes share the maps of children they build.
  struct TSynchronisation {
    TMemoryTree& Tree;
    explicit TSynchronisation(TMemoryTree& ATree) : Tree(ATree) { Tree.BeginSynchronisation(); }
    ~TSynchronisation() { Tree.EndSynchronisation(); }
  } synchronisation{*FMemoryTree};
  FMemoryTree->MatchVirtualTree(FTree, ASpecificNode);
  // Stays set beyond EndUpdate to cover the state and translation list passes too; the guard
  // clears it on an exception as well.
  FUpdating = true;
  struct TUpdatingReset {
    bool& Flag;
    ~TUpdatingReset() { Flag = false; }
  } updatingReset{FUpdating};
  FTree->BeginUpdate();
  try {
    FMemoryTree->DeleteObsoleteVirtualTreeNodes(FTree, ASpecificNode);
    FMemoryTree->InsertMissingVirtualTreeNodes(FTree, ASpecificNode);
    FMemoryTree->SortVirtualTreeNodes(FTree, ASpecificNode);
  } catch (...) {
    FTree->EndUpdate();
    throw;
  }
  FTree->EndUpdate();
  FMemoryTree->UpdateVirtualTreeNodeStates(FTree, ASpecificNode);
  FMemoryTree->FillTranslationList(FTree, ObjectTranslationList(), ASpecificNode);
  // An edit in progress is cancelled and started again on the same node and column, which are read
  // before the cancellation.
  if (FTree->IsEditing()) {
    TVirtualNode* node = FTree->FocusedNode();
    const int column = FTree->FocusedColumn();
    FTree->CancelEditNode();
    FTree->EditNodeLater(node, column);
  }
  // Reached only when the passes succeeded; after an exception an invalid view stays invalid and
  // the next update tries again.
  FInvalidVirtualTree = false;
}

void TCTControllerToTree::DoTranslationCompleted() {
  TCTControllerTo_Virtual::DoTranslationCompleted();
  if (FOnAfterTranslation) FOnAfterTranslation(this);
}

void TCTControllerToTree::treeExpanded(IModelTreeView* ASender, TVirtualNode* ANode) {
  if (!FTree || ASender != FTree) return;
  if (FMemoryTree) {
    FMemoryTree->MarkNodeExpandedState(FTree, ANode, true);
    // Expansions made by the passes themselves need no nested update.
    if (!FUpdating) UpdateVirtualTree(ANode);
  }
  // The view's own handler runs last and so finds the expanded node already filled.
  if (FOriginalExpanded) callOriginal(FOriginalExpanded, ASender, ANode);
}

void TCTControllerToTree::callOriginal(const TTreeNodeEvent& AHandler, IModelTreeView* ASender, TVirtualNode* ANode) {
  // The view's own handler may change the view while the passes run: the maps
  // they keep are built again afterwards.
  if (FMemoryTree) FMemoryTree->ForgetChildMaps();
  AHandler(ASender, ANode);
  if (FMemoryTree) FMemoryTree->ForgetChildMaps();
}

void TCTControllerToTree::treeCollapsed(IModelTreeView* ASender, TVirtualNode* ANode) {
  if (!FTree || ASender != FTree) return;
  if (FMemoryTree) FMemoryTree->MarkNodeExpandedState(FTree, ANode, false);
  if (FOriginalCollapsed) callOriginal(FOriginalCollapsed, ASender, ANode);
}

}  // namespace qvx
