// The last link of the explorer's translator chain: from the controllers of a
// controller translator to the nodes of one tree view. It owns the memory tree,
// rebuilds it lazily when its translation is invalid (a structural change of
// the controller list, a new phase, or a request of the view or its owner),
// and brings the view into line with it. It follows the view's expand and
// collapse events to fill a node's subtree on demand and to remember which
// nodes the user expanded, across rebuilds.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "ui/explorer/ControllerTranslators.h"
#include "ui/explorer/ModelTree.h"

namespace qvx {

class TCTControllerToTree : public TCTControllerTo_Virtual {
  QVX_TRANSLATOR_CLASS(TCTControllerToTree, TCTControllerTo_Virtual)

public:
  TCTControllerToTree();
  // Gives the view its own expand and collapse handlers back.
  ~TCTControllerToTree() override;

  IModelTreeView* Tree() const { return FTree; }
  // Restores the handlers of the previous view, takes over those of the new one
  // and invalidates the view.
  void SetTree(IModelTreeView* AValue);
  TQvxObservableObject* RootObject() const { return FRootObject; }
  void SetRootObject(TQvxObservableObject* AValue) { FRootObject = AValue; }
  TQvxBasePhase* CurrentPhase() const { return FCurrentPhase; }
  void SetCurrentPhase(TQvxBasePhase* AValue);
  void SetOnAfterTranslation(std::function<void(TObject*)> AHandler) { FOnAfterTranslation = std::move(AHandler); }
  // Not owned; used by the memory tree made at the next translation.
  void AddVisibilityManager(TVisibilityManager* AManager) { FVisibilityManagers.push_back(AManager); }
  TMemoryTree* MemoryTree() const { return FMemoryTree.get(); }
  bool VirtualTreeInvalid() const { return FInvalidVirtualTree; }

  // True when it changed the state (the caller repaints).
  bool InvalidateVirtualTree();
  // Only structural changes of the new source's list invalidate this translator.
  void SetSourceControllers(TCTToControllers_Virtual* AValue) override;
  void PopulateMemoryTree(TVirtualNode* ASpecificNode);
  // Returns at once when the view is valid and no node is given.
  void UpdateVirtualTree(TVirtualNode* ASpecificNode = nullptr);

protected:
  void DoTranslate() override;
  void DoTranslationCompleted() override;

private:
  TQvxBasePhase* phaseToUse() const;
  void treeExpanded(IModelTreeView* ASender, TVirtualNode* ANode);
  void treeCollapsed(IModelTreeView* ASender, TVirtualNode* ANode);
  void callOriginal(const TTreeNodeEvent& AHandler, IModelTreeView* ASender, TVirtualNode* ANode);

  IModelTreeView* FTree = nullptr;
  TTreeNodeEvent FOriginalExpanded;
  TTreeNodeEvent FOriginalCollapsed;
  std::unique_ptr<TMemoryTree> FMemoryTree;
  TQvxObservableObject* FRootObject = nullptr;
  TQvxBasePhase* FCurrentPhase = nullptr;
  std::function<void(TObject*)> FOnAfterTranslation;
  bool FInvalidVirtualTree = true;
  bool FUpdating = false;
  std::vector<TVisibilityManager*> FVisibilityManagers;
  std::recursive_mutex FMonitor;
};

}  // namespace qvx
