// The model tree control without widgets: what the tree of the model explorer
// (and the material trees built on it) decides when the user works with it.
// It shows controllers, objects and intrinsic properties through its
// controller-to-tree translator and paints through its renderer. A click on a
// node's caption selects its controller (Ctrl toggles one); the eye in front of
// a controller cycles its visibility; a checkbox after the eye switches the
// controller's object on or off in the current phase by an "activate" or
// "deactivate" command; property nodes are edited in place, focusing one opens
// its editor by a queued call; a soil material dropped on a node is assigned by
// "setmaterial"; the right button asks the owner for a popup menu. A paint that
// fails clears and rebuilds the view, at most once every half second.
//
// The widget adapter forwards the tree view's events to the handlers below and
// does the view's own handling through the AInherited callbacks, with the hit
// information these hand it. The owner supplies the interpreter of the checkbox
// commands, the current phase, the dragged object and the root object.
// Creating an editor (CreateEditLink) is the descendants'.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ClassesTypes.h"
#include "core/Observers.h"
#include "objects/QvxCommands.h"
#include "runtime/DateTime.h"
#include "ui/explorer/ControllerToTree.h"
#include "ui/explorer/QvxVirtualTree.h"

namespace qvx {

class TController;
class TModelTreeRenderer_Virtual;
class TModelTree_Virtual;
class TQvxBasePhase;
class TQvxInterpreter_Virtual;
class TQvxIntrinsicProperty;
class TQvxObservableObject;
inline namespace model_explorer {
class TVisibilityManager;
}

using TNotifyCurrentPhaseChanged = std::function<void(TQvxBasePhase* ACurrentPhase)>;
using TIsSelectableFunction = std::function<bool(TQvxObject* AObject)>;
using TObservableObjectPositionEvent =
    std::function<void(TObject* ATargetObject, TQvxObject* AEnvironmentObject, int X, int Y)>;
// The renderer a new tree makes for itself.
using TModelTreeRendererFactory = std::function<std::unique_ptr<TModelTreeRenderer_Virtual>(TModelTree_Virtual*)>;
// The visibility manager the material views give every model tree (none until they install one).
using TModelTreeVisibilityManagerFactory = std::function<std::unique_ptr<model_explorer::TVisibilityManager>()>;
TModelTreeVisibilityManagerFactory SetModelTreeVisibilityManagerFactory(TModelTreeVisibilityManagerFactory AFactory);

// Model objects that offer this may be selected in the model tree.
class ISelectableInModelTree {
public:
  virtual ~ISelectableInModelTree() = default;
};

// The options the tree asks of its view (the widget applies them).
struct TModelTreeViewOptions {
  bool HideFocusRect = true;
  bool AlwaysHideSelection = true;
  bool ShowDropmark = false;
  bool AcceptOLEDrop = false;
  bool Editable = true;
  int EditDelay = 0;
};

// The drag effects a drop answers.
inline constexpr int kDropEffectNone = 0;
inline constexpr int kDropEffectMove = 2;

class TModelTree_Virtual : public TQvxVirtualTree {
public:
  // Makes the renderer (which the tree owns), the translator showing the tree
  // in AView, and the visibility manager of the material views when one is installed.
  TModelTree_Virtual(IModelTreeView* AView, const TModelTreeRendererFactory& ARendererClass);
  ~TModelTree_Virtual() override;

  std::string ClassName() const override { return "TModelTree_Virtual"; }
  TModelTreeRenderer_Virtual* ModelTreeRenderer() const;
  TCTControllerToTree* ClassTranslator() const { return FClassTranslator.get(); }
  const TModelTreeViewOptions& ViewOptions() const { return FViewOptions; }

  // ---- what the owner supplies
  TQvxObservableObject* RootObject() const { return FRootObject; }
  void SetRootObject(TQvxObservableObject* AValue);
  void SetInterpreter(TQvxInterpreter_Virtual* AValue) { FInterpreter = AValue; }
  TQvxInterpreter_Virtual* Interpreter() const { return FInterpreter; }
  TObject* DropObject() const { return FDropObject; }
  void SetDropObject(TObject* AValue) { FDropObject = AValue; }
  void AddVisibilityManager(model_explorer::TVisibilityManager* AVisibilityManager);
  const TTreeImageList* ImageList() const { return FClassTranslator->VisibilityImageList(); }
  void SetImageList(const TTreeImageList* AValue) { FClassTranslator->SetVisibilityImageList(AValue); }
  // The phase of the tree when none is forced (the owner's phase); not observed.
  void SetCurrentPhase(TQvxBasePhase* APhase);
  // A phase that stays the tree's until it is freed or destroyed; the tree
  // then returns to the owner's phase.
  void SetForcedCurrentPhase(TQvxBasePhase* ANewCurrentPhase);
  TQvxBasePhase* CurrentPhase() const { return FCurrentPhase; }
  bool IsForcedCurrentPhase() const { return FIsForcedCurrentPhase; }
  bool DrawCheckboxes() const { return FCurrentPhase != nullptr; }
  virtual bool GetDrawEyes() const { return FDrawEyes; }
  virtual void SetDrawEyes(bool AValue) { FDrawEyes = AValue; }
  bool DrawEyes() const { return GetDrawEyes(); }
  int GetEyeWidth() const { return GetDrawEyes() ? 18 : 0; }
  void SetCustomIsSelectableFunction(TIsSelectableFunction AValue) { FCustomIsSelectableFunction = std::move(AValue); }
  // Descendants attach it to objects without controllers whose changes must refresh the tree.
  TObserver* NonControlledObjectsObserver() const { return FNonControlledObjectsObserver.get(); }

  // ---- events
  TObservableObjectPositionEvent OnSummonPopupMenu;
  // Runs the drop command on each object that takes it.
  TCommandExecuteEvent OnExecuteDropCommand;
  TNotifyCurrentPhaseChanged OnInitializeCurrentPhase;
  // Called by the renderer before each paint.
  TNotifyEvent OnBeforePaint;
  // The clock of the paint recovery (Now unless a test sets one).
  std::function<TDateTime()> Clock;

  // ---- state
  bool CapturedCheckbox() const { return FCapturedCheckbox; }
  TController* CapturedController() const { return FCapturedController; }
  bool IsEditingWhileDrawing() const { return FIsEditingWhileDrawing; }
  void SetIsEditingWhileDrawing(bool AValue) { FIsEditingWhileDrawing = AValue; }
  TDateTime LastFailureTime() const { return FLastFailureTime; }

  // ---- queries
  // The node's property, else the "Name" property of its observable object; null without data.
  TQvxIntrinsicProperty* IntrinsicPropertyOfNode(TVirtualNode* ANode) const;
  // ccsUnchecked without controller, model object or current phase; else the
  // controller's check state in the translator's list.
  TControllerCheckState ControllerStateInActivePhase(TController* AController) const;
  bool HasRenamableControllerAt(TController* AController, int AX, int AY);
  // The root node or one reached from it; never reads through another pointer.
  bool NodeExists(TVirtualNode* ANode) const;
  bool IsLastMouseDownAt(TQvxIntrinsicProperty* AIP, int AColumnIndex, TPoint& AClickedAt) const;
  void ClearLastMouseDownIPInfo();
  virtual bool IsSelectable(TQvxObject* AObject);

  // ---- editing
  // The can-edit hook of the view: data, no model group or aggregate, a
  // property that may be edited and is no table.
  virtual bool CanEdit(TVirtualNode* ANode, int AColumn);
  bool IsCellEditable(TVirtualNode* ANode, int AColumn) override;
  void CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink) override;
  // The editor of a property node; abstract here (EAbstractError).
  virtual TEditLinkRef CreateEditLink(TQvxIntrinsicProperty* AIP, TQvxObservableObject* AOwner);
  void FocusChanged(TVirtualNode* ANode, int AColumn) override;
  // Cancels an edit in progress and queues an edit of the node at the point.
  void StartEditAt(int AX, int AY);
  // Queues the delayed edit; it runs only while the node is still in the tree.
  void PostDelayedEditNode(TVirtualNode* ANode, int AColumnIndex);
  // The queued edit: opens the editor when the node may be edited and the focus is within the tree.
  void DelayedEdit(TVirtualNode* ANode, int AColumnIndex);

  // ---- handlers of the view's events
  // The paint: exceptions of AInherited are swallowed and the tree recovers.
  void Paint(const std::function<void()>& AInherited);
  // A property node without a visible child may not expand.
  bool Expanding(TVirtualNode* ANode);
  int InitChildren(TVirtualNode* ANode) const;
  void InitNode(TVirtualNode* ANode);
  void FreeNode(TVirtualNode* ANode);
  void MouseDown(bool ACtrl, int X, int Y, const THitInfo& AHitInfo,
                 const std::function<void(const THitInfo&)>& AInherited);
  void MouseUp(int X, int Y, const THitInfo& AHitInfo, const std::function<void(const THitInfo&)>& AInherited);
  void RightMouseDown(int X, int Y, const std::function<void()>& AInherited);
  // Accepted, with the effect "move", when the dragged object could be dropped at the point.
  bool DragOver(int X, int Y, int& AEffect);
  bool DragDrop(int X, int Y, int& AEffect);
  virtual void BeginCheckboxClick(TVirtualNode* ANode);
  virtual void EndCheckboxClick(TVirtualNode* ANode);
  void ToggleControllerVisibility(TController* AController);
  void ToggleControllerSelection(TController* AController);

  // Clears the view and rebuilds it at the next paint, at most once every half second.
  void TryToRecoverAfterRaceCondition();

private:
  TModelTreeNodeData* dataOf(TVirtualNode* ANode) const;
  int levelOf(TVirtualNode* ANode) const;
  void setCurrentPhase(TQvxBasePhase* APhase);
  void forcedPhaseChanged(TObject* ASender);
  bool tryDropCommand(int X, int Y, bool AExecute);
  bool executeDropCommandAt(int X, int Y, TQvxObservableObject* AMaterial, const TCommandExecuteEvent& AEvent);
  void switchControllerObject(TController* AController);

  TVirtualNode* FMouseDownNode = nullptr;
  int FMouseDownColumnIndex = -1;
  TPoint FMouseDownPos{-1, -1};
  TQvxIntrinsicProperty* FMouseDownIP = nullptr;
  std::unique_ptr<TObserver> FForcedCurrentPhaseObserver;
  bool FDrawEyes = true;
  TQvxObservableObject* FRootObject = nullptr;
  std::unique_ptr<TCTControllerToTree> FClassTranslator;
  bool FCapturedCheckbox = false;
  TController* FCapturedController = nullptr;
  TQvxBasePhase* FCurrentPhase = nullptr;
  TQvxBasePhase* FOwnerPhase = nullptr;
  bool FIsForcedCurrentPhase = false;
  TQvxInterpreter_Virtual* FInterpreter = nullptr;
  TObject* FDropObject = nullptr;
  bool FIsEditingWhileDrawing = false;
  std::unique_ptr<TObserver> FNonControlledObjectsObserver;
  TDateTime FLastFailureTime = 0;
  std::unique_ptr<model_explorer::TVisibilityManager> FVisibilityManager;
  TIsSelectableFunction FCustomIsSelectableFunction;
  TModelTreeViewOptions FViewOptions;
  // Queued calls hold it weakly: one that runs after the tree has gone does nothing.
  std::shared_ptr<TModelTree_Virtual*> FAlive;
};

}  // namespace qvx
