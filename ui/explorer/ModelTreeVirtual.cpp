/*
 * Ties a tree control to the model's controllers: it turns mouse presses, edits, drops and phase
 * changes into calls on controllers, the interpreter and the class translator. State flows one
 * way: an action or observer marks the translation or view tree invalid and asks for a repaint,
 * and nodes are not rebuilt here. A press records the node, column and property it hit, and the
 * release is judged against that record. Editors open through posted calls, so a node is looked up
 * again before it is used. The translator must exist before phases, root objects or visibility
 * managers are set, since all three are forwarded to it.
 */
#include "ui/explorer/ModelTreeVirtual.h"

#include <algorithm>
#include <unordered_set>

#include "commands/OAQvxObservable.h"
#include "commands/QvxGroups.h"
#include "core/QvxLogging.h"
#include "model/QvxInterpreter_Virtual.h"
#include "model/QvxPhases.h"
#include "model/QvxStateObjects.h"
#include "model/StagedUserFeatures.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Exceptions.h"
#include "runtime/TryFinally.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/MaterialPlaceholder.h"
#include "ui/explorer/ModelGroups.h"
#include "ui/explorer/ModelTreeRenderer.h"

namespace qvx {

namespace model_tree_virtual_detail {

// A local static is built on first use, so the factory can be set even from another file's static
// initialisation. It is returned by reference because the setter both moves the old value out and
// stores the new one.
TModelTreeVisibilityManagerFactory& VisibilityManagerFactory() {
  static TModelTreeVisibilityManagerFactory factory;
  return factory;
}

// The width of the checkbox column and the gap before the caption.
constexpr int kCheckboxWidth = 16;
constexpr int kCaptionGap = 4;
// A second failing paint within this many seconds is not recovered from again.
constexpr double kRecoveryGapSeconds = 0.5;

}  // namespace model_tree_virtual_detail

// Affects only trees constructed afterwards; existing ones keep the manager they were given. The
// previous factory is returned so that a caller can put it back, and an empty factory means trees
// get no manager of their own.
TModelTreeVisibilityManagerFactory SetModelTreeVisibilityManagerFactory(TModelTreeVisibilityManagerFactory AFactory) {
  TModelTreeVisibilityManagerFactory previous = std::move(model_tree_virtual_detail::VisibilityManagerFactory());
  model_tree_virtual_detail::VisibilityManagerFactory() = std::move(AFactory);
  return previous;
}

// ---------------------------------------------------------------------------
// Construction

TModelTree_Virtual::TModelTree_Virtual(IModelTreeView* AView, const TModelTreeRendererFactory& ARendererClass)
    : TQvxVirtualTree(AView), FAlive(std::make_shared<TModelTree_Virtual*>(this)) {
  // The renderer factory receives a tree whose translator does not exist yet, so it may keep the
  // pointer but must not call anything that is forwarded to the translator.
  if (ARendererClass) SetRenderer(ARendererClass(this));
  FClassTranslator = std::make_unique<TCTControllerToTree>();
  FClassTranslator->SetTree(AView);
  // The callback only marks the translation invalid and requests a repaint, so several
  // notifications in a row cost no repeated rebuilding here.
  FNonControlledObjectsObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject*) {
    FClassTranslator->SetTranslationValid(false);
    if (View()) View()->Invalidate();
  }));
  ClearLastMouseDownIPInfo();
  FForcedCurrentPhaseObserver =
      std::make_unique<TObserver>(TNotifyEvent([this](TObject* ASender) { forcedPhaseChanged(ASender); }));
  // Comes after the translator is made, because AddVisibilityManager passes the manager straight
  // to it. A factory may also return null, which leaves the tree without a manager.
  if (const auto& factory = model_tree_virtual_detail::VisibilityManagerFactory()) {
    FVisibilityManager = factory();
    if (FVisibilityManager) AddVisibilityManager(FVisibilityManager.get());
  }
}

TModelTree_Virtual::~TModelTree_Virtual() {
  *FAlive = nullptr;
  // The observers go first: their callbacks use the translator, which is destroyed next.
  FForcedCurrentPhaseObserver.reset();
  FNonControlledObjectsObserver.reset();
  // The translator goes before the visibility manager it asks.
  FClassTranslator.reset();
  FVisibilityManager.reset();
}

TModelTreeRenderer_Virtual* TModelTree_Virtual::ModelTreeRenderer() const {
  return dynamic_cast<TModelTreeRenderer_Virtual*>(Renderer());
}

// The manager is passed as a plain pointer and stays owned by the caller, so it has to outlive the
// translator's use of it.
void TModelTree_Virtual::AddVisibilityManager(TVisibilityManager* AVisibilityManager) {
  FClassTranslator->AddVisibilityManager(AVisibilityManager);
}

void TModelTree_Virtual::SetRootObject(TQvxObservableObject* AValue) {
  FRootObject = AValue;
  FClassTranslator->SetRootObject(AValue);
}

// ---------------------------------------------------------------------------
// Phases

void TModelTree_Virtual::setCurrentPhase(TQvxBasePhase* APhase) {
  // Every change of the phase in effect passes through here, forced or not. The event comes last
  // so that its handler finds the field and the translator already agreeing. Null is passed on as
  // "no phase".
  FCurrentPhase = APhase;
  FClassTranslator->SetCurrentPhase(APhase);
  if (OnInitializeCurrentPhase) OnInitializeCurrentPhase(APhase);
}

// The owner's phase is remembered even while another is forced. With B forced over A, setting C
// here changes nothing visible; once B is destroyed, C takes effect rather than A.
void TModelTree_Virtual::SetCurrentPhase(TQvxBasePhase* APhase) {
  FOwnerPhase = APhase;
  if (!FIsForcedCurrentPhase) setCurrentPhase(APhase);
}

// Detaching first keeps the end of an earlier forced phase from lifting the new one. Null counts
// as forced too: the flag is set, but there is nothing to observe.
void TModelTree_Virtual::SetForcedCurrentPhase(TQvxBasePhase* ANewCurrentPhase) {
  FForcedCurrentPhaseObserver->DetachFromAll();
  setCurrentPhase(ANewCurrentPhase);
  FIsForcedCurrentPhase = true;
  if (ANewCurrentPhase) ANewCurrentPhase->AttachObserver(FForcedCurrentPhaseObserver.get());
}

// Ordinary change notifications from a living phase are ignored. A failed cast counts as
// destruction, because in a base class destructor the object no longer has its derived type. From
// there on the sender is only compared by address.
void TModelTree_Virtual::forcedPhaseChanged(TObject* ASender) {
  auto* phase = dynamic_cast<TQvxBasePhase*>(ASender);
  if (phase && !phase->IsFreedOrBeingDestroyed()) return;
  FIsForcedCurrentPhase = false;
  FForcedCurrentPhaseObserver->DetachFromAll();
  // The destroyed phase is not used again: the owner's phase takes its place
  // (none when that was the same phase).
  if (FOwnerPhase == ASender) FOwnerPhase = nullptr;
  setCurrentPhase(FOwnerPhase);
}

// ---------------------------------------------------------------------------
// Queries

TModelTreeNodeData* TModelTree_Virtual::dataOf(TVirtualNode* ANode) const {
  // The root node has no data either, so callers can treat a null result as "no usable node"
  // without testing for the root separately.
  return ANode && View() ? View()->NodeData(ANode) : nullptr;
}

int TModelTree_Virtual::levelOf(TVirtualNode* ANode) const {
  TModelTreeNodeData* data = dataOf(ANode);
  return data ? data->Level() : 0;
}

// A property node yields its own property; an object node yields the object's "Name" property.
// This is why editing an object node means renaming it, and why callers that want only real
// property nodes must check further.
TQvxIntrinsicProperty* TModelTree_Virtual::IntrinsicPropertyOfNode(TVirtualNode* ANode) const {
  TModelTreeNodeData* data = dataOf(ANode);
  if (!data) return nullptr;
  if (TQvxIntrinsicProperty* property = GetIntrinsicProperty(data)) return property;
  if (TQvxObservableObject* object = GetObservableObject(data)) return object->GetIntrinsicPropertyByName("Name");
  return nullptr;
}

// Unchecked is also the answer when there is no controller, object, phase or list, so it does not
// prove that the object is inactive.
TControllerCheckState TModelTree_Virtual::ControllerStateInActivePhase(TController* AController) const {
  if (!AController || !AController->ModelObject() || !FCurrentPhase) return ccsUnchecked;
  TControllerList* list = FClassTranslator->Controllers();
  return list ? list->CheckState(AController) : ccsUnchecked;
}

// True only if the node under the point belongs to this very controller. CanEdit then adds the
// exclusions for groups and aggregate lists; the column passed is -1 because CanEdit ignores it.
bool TModelTree_Virtual::HasRenamableControllerAt(TController* AController, int AX, int AY) {
  TVirtualNode* node = View()->GetHitTestInfoAt(AX, AY).HitNode;
  TModelTreeNodeData* data = dataOf(node);
  if (!data) return false;
  TQvxIntrinsicProperty* property = IntrinsicPropertyOfNode(node);
  if (!TAccessStrategyIP_Virtual::AllowEdit(property)) return false;
  return GetController(data) == AController && CanEdit(node, -1);
}

// Meant for pointers kept across events or callbacks: the node may be gone, so it must not be
// handed to the view until this returns true. The cost grows with the size of the tree.
bool TModelTree_Virtual::NodeExists(TVirtualNode* ANode) const {
  if (!ANode || !View()) return false;
  TVirtualNode* root = View()->RootNode();
  if (ANode == root) return true;
  // Depth first from the root, comparing addresses only.
  std::vector<TVirtualNode*> pending{root};
  while (!pending.empty()) {
    TVirtualNode* node = pending.back();
    pending.pop_back();
    for (TVirtualNode* child = View()->FirstChild(node); child; child = View()->NextSibling(child)) {
      if (child == ANode) return true;
      pending.push_back(child);
    }
  }
  return false;
}

// The null test matters: after a press on a controller node or on empty space FMouseDownIP is
// null, and a null argument would otherwise match it. AClickedAt is written in both cases, as (-1,
// -1) when there is no match.
bool TModelTree_Virtual::IsLastMouseDownAt(TQvxIntrinsicProperty* AIP, int AColumnIndex, TPoint& AClickedAt) const {
  const bool at = AIP && AIP == FMouseDownIP && AColumnIndex == FMouseDownColumnIndex;
  AClickedAt = at ? FMouseDownPos : TPoint{-1, -1};
  return at;
}

void TModelTree_Virtual::ClearLastMouseDownIPInfo() {
  FMouseDownNode = nullptr;
  FMouseDownColumnIndex = -1;
  FMouseDownPos = {-1, -1};
  FMouseDownIP = nullptr;
}

bool TModelTree_Virtual::IsSelectable(TQvxObject* AObject) {
  // A custom function replaces the default rule entirely; it is not combined with it.
  if (FCustomIsSelectableFunction) return FCustomIsSelectableFunction(AObject);
  return dynamic_cast<TQvxGroup*>(AObject) || dynamic_cast<TQvxUserFeature*>(AObject) ||
         dynamic_cast<ISelectableInModelTree*>(AObject);
}

// ---------------------------------------------------------------------------
// Editing

bool TModelTree_Virtual::CanEdit(TVirtualNode* ANode, int) {
  TModelTreeNodeData* data = dataOf(ANode);
  if (!data) return false;
  TQvxObservableObject* object = GetObservableObject(data);
  // Refused before the property lookup, which would otherwise fall back to the object's "Name"
  // property and could make the node look editable.
  if (dynamic_cast<TModelGroup*>(object) || dynamic_cast<TAggregateList*>(object)) return false;
  TQvxIntrinsicProperty* property = IntrinsicPropertyOfNode(ANode);
  if (!TAccessStrategyIP_Virtual::AllowEdit(property)) return false;
  return !dynamic_cast<TIPAdvancedTable*>(property);
}

// Narrower than CanEdit: a node whose property is a TIPName can still be edited through
// StartEditAt, but is not reported as an editable cell.
bool TModelTree_Virtual::IsCellEditable(TVirtualNode* ANode, int AColumn) {
  // The base answer, passed through the can-edit hook; names are never travelled to.
  (void)TQvxVirtualTree::IsCellEditable(ANode, AColumn);
  if (!CanEdit(ANode, AColumn)) return false;
  return !dynamic_cast<TIPName*>(IntrinsicPropertyOfNode(ANode));
}

// Descendants have to override this; without an override, CreateEditor raises here as soon as a
// node with a property is edited.
TEditLinkRef TModelTree_Virtual::CreateEditLink(TQvxIntrinsicProperty*, TQvxObservableObject*) {
  throw EAbstractError("Abstract Error");
}

void TModelTree_Virtual::CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink) {
  TQvxVirtualTree::CreateEditor(ANode, AColumn, AEditLink);
  TQvxIntrinsicProperty* property = IntrinsicPropertyOfNode(ANode);
  if (!property) return;
  TQvxObservableObject* owner = property->Owner();
  TModelTreeNodeData* parentData = dataOf(View()->NodeParent(ANode));
  // For a property held by a state object, the editor is given the object of the parent node as
  // owner instead: the controller's model object if the parent has a controller, otherwise the
  // parent's own object.
  if (dynamic_cast<TStateObject*>(owner) && parentData) {
    TController* controller = GetController(parentData);
    owner = controller ? controller->ModelObject() : GetObservableObject(parentData);
  } else if (auto* wrapper = dynamic_cast<TIPStagedWrapper*>(property)) {
    // Only the property is swapped for the wrapped one; the owner remains the wrapper's. A wrapper
    // owned by a state object under a parent with data takes the branch above and is passed on
    // unchanged.
    property = wrapper->GetPropForPhaseWithoutForcedInitialization_Read(nullptr);
  }
  // The link is stored as the active one first and then read back, so the tree and the caller
  // refer to the same link. Without a property, AEditLink stays as the inherited call left it.
  SetActiveEditLink(CreateEditLink(property, owner));
  AEditLink = ActiveEditLink();
}

void TModelTree_Virtual::FocusChanged(TVirtualNode* ANode, int AColumn) {
  TQvxVirtualTree::FocusChanged(ANode, AColumn);
  if (!ANode) return;
  // A node without data also gets a posted edit, but DelayedEdit drops it if it turns out to be
  // the root.
  TModelTreeNodeData* data = dataOf(ANode);
  // Focusing a plain property starts editing it.
  if (!data || !HasObservableObject(data)) PostDelayedEditNode(ANode, AColumn);
}

void TModelTree_Virtual::StartEditAt(int AX, int AY) {
  TVirtualNode* node = View()->GetHitTestInfoAt(AX, AY).HitNode;
  if (!dataOf(node) || !CanEdit(node, -1)) return;
  // A running edit is cancelled now, while the new editor opens only after the current event has
  // been handled.
  if (View()->IsEditing()) View()->CancelEditNode();
  PostDelayedEditNode(node, -1);
}

void TModelTree_Virtual::PostDelayedEditNode(TVirtualNode* ANode, int AColumnIndex) {
  // The queued call may run after the tree is destroyed, so it holds a weak reference instead of
  // `this`. The lock fails once the tree is gone, and the null pointer covers a call made while
  // the destructor is running.
  std::weak_ptr<TModelTree_Virtual*> alive = FAlive;
  View()->Post([alive, ANode, AColumnIndex] {
    if (auto tree = alive.lock(); tree && *tree) (*tree)->DelayedEdit(ANode, AColumnIndex);
  });
}

void TModelTree_Virtual::DelayedEdit(TVirtualNode* ANode, int AColumnIndex) {
  // The node may have left the tree while the call waited.
  if (!NodeExists(ANode) || ANode == View()->RootNode()) return;
  // Both conditions are tested at the time of the call, since the node's editability and the focus
  // may have changed since posting. Without the focus test, an editor could open after the user
  // has moved to another control.
  if (CanEdit(ANode, AColumnIndex) && View()->FocusIsWithin()) View()->EditNode(ANode, AColumnIndex);
}

// ---------------------------------------------------------------------------
// Painting and nodes

void TModelTree_Virtual::Paint(const std::function<void()>& AInherited) {
  // A failed paint is not reported to the caller, whatever was thrown; it leads to a rebuild or,
  // shortly after an earlier one, to nothing.
  try {
    if (AInherited) AInherited();
  } catch (...) {
    TryToRecoverAfterRaceCondition();
  }
}

void TModelTree_Virtual::TryToRecoverAfterRaceCondition() {
  const TDateTime now = Clock ? Clock() : Now();
  // Times are in days, hence the factor. After a recovery at 10.0 s, a failure at 10.3 s is
  // dropped because 0.3 <= 0.5, while one at 10.6 s recovers again. Dropped failures do not move
  // FLastFailureTime, so repeated failures cannot postpone recovery for ever.
  if ((now - FLastFailureTime) * SecsPerDay <= model_tree_virtual_detail::kRecoveryGapSeconds) return;
  LogDebugFmt("Recovering tree %s of type %s...", {Name(), ClassName()});
  // The nodes are removed and both the translation and the view tree are marked invalid, so that
  // the tree is filled afresh instead of reusing what the failed paint was reading.
  View()->Clear();
  FClassTranslator->SetTranslationValid(false);
  FClassTranslator->InvalidateVirtualTree();
  View()->Invalidate();
  FLastFailureTime = now;
}

// Returns whether the expansion may go ahead. Only a property node without a controller can be
// refused, and only when none of its children is visible.
bool TModelTree_Virtual::Expanding(TVirtualNode* ANode) {
  TModelTreeNodeData* data = dataOf(ANode);
  if (!data || !HasIntrinsicProperty(data) || HasController(data)) return true;
  for (TVirtualNode* child = View()->FirstChild(ANode); child; child = View()->NextSibling(child))
    if (View()->IsVisible(child)) return true;
  return false;
}

int TModelTree_Virtual::InitChildren(TVirtualNode* ANode) const {
  TModelTreeNodeData* data = dataOf(ANode);
  // A negative child count is reported as 0.
  return data ? std::max(data->ChildCount(), 0) : 0;
}

void TModelTree_Virtual::InitNode(TVirtualNode* ANode) {
  // Paired with DoDestroy in FreeNode.
  if (TModelTreeNodeData* data = dataOf(ANode)) data->DoCreate();
  // A node made outside a synchronisation makes the next paint synchronise.
  if (FClassTranslator->InvalidateVirtualTree()) View()->Invalidate();
}

void TModelTree_Virtual::FreeNode(TVirtualNode* ANode) {
  if (TModelTreeNodeData* data = dataOf(ANode)) data->DoDestroy();
}

// ---------------------------------------------------------------------------
// The mouse

void TModelTree_Virtual::MouseDown(bool ACtrl, int X, int Y, const THitInfo& AHitInfo,
                                   const std::function<void(const THitInfo&)>& AInherited) {
  using namespace model_tree_virtual_detail;
  THitInfo hit = AHitInfo;
  // Taking the focus can change what lies under the point, so the hit is tested again before
  // anything is recorded from it.
  if (!View()->HasFocus() && View()->CanFocus()) {
    View()->SetFocus();
    hit = View()->GetHitTestInfoAt(X, Y);
  }
  TVirtualNode* node = hit.HitNode;
  FMouseDownNode = node;
  FMouseDownColumnIndex = hit.HitColumn;
  FMouseDownPos = {X, Y};
  FMouseDownIP = nullptr;
  // The label flag from the view is discarded and set again below only by this tree's own
  // geometry, which allows for the eye and the checkbox.
  hit.HitPositions.Exclude(hiOnItemLabel);

  TModelTreeNodeData* data = dataOf(node);
  const int indent = (levelOf(node) + 1) * View()->Indent();
  const bool checkboxes = FCurrentPhase && DrawCheckboxes();
  TController* controller = GetController(data);
  if (data && controller) {
    // With Ctrl the position within the row does not matter and the other selections stay.
    if (ACtrl) {
      ToggleControllerSelection(controller);
    } else {
      // Measures from the start of the caption. At level 1 with an indent of 18, an eye width of
      // 16 and checkboxes, the caption starts at 36 + 4 + 16 + 20 = 76: X = 80 gives 4 and
      // selects, X = 70 gives -6 and leaves the selection alone.
      const int x = X - indent - kCaptionGap - GetEyeWidth() - (checkboxes ? kCheckboxWidth + kCaptionGap : 0);
      if (x >= 0) {
        // Has to come before the toggle, which flips the current state: deselecting afterwards
        // could undo the selection just made.
        if (TControllerList* list = controller->ControllerList()) list->ExpandSelection(nullptr, dbDeselectOthers);
        ToggleControllerSelection(controller);
        if (IntrinsicPropertyOfNode(node)) hit.HitPositions.Include(hiOnItemLabel);
      }
    }
  } else if (data) {
    // Property nodes have no eye to skip, so their caption starts right after the indent, moved by
    // 8 when checkboxes are shown. Only this branch records FMouseDownIP, which IsLastMouseDownAt
    // later compares.
    if (TQvxIntrinsicProperty* property = IntrinsicPropertyOfNode(node)) {
      FMouseDownIP = property;
      const int x = X - indent - (checkboxes ? 8 : 0);
      if (x >= 0) hit.HitPositions.Include(hiOnItemLabel);
    }
  }

  if (AInherited) AInherited(hit);

  // The view's own handling may have changed the tree.
  if (!NodeExists(node)) return;
  // The data is fetched again because the earlier pointer may not have survived the inherited
  // handling.
  if (dataOf(node)) {
    // The checkbox zone includes both ends. At level 0 with an indent of 18 and an eye width of 16
    // it runs from X = 38 to X = 54.
    const int x = X - indent - kCaptionGap - GetEyeWidth();
    if (FCurrentPhase && x >= 0 && x <= kCheckboxWidth && DrawCheckboxes()) BeginCheckboxClick(node);
  }
}

void TModelTree_Virtual::MouseUp(int X, int, const THitInfo& AHitInfo,
                                 const std::function<void(const THitInfo&)>& AInherited) {
  using namespace model_tree_virtual_detail;
  TVirtualNode* node = AHitInfo.HitNode;
  // A click counts only when released on the node where it was pressed; releasing elsewhere drops
  // a captured checkbox without switching anything.
  if (node && node == FMouseDownNode) {
    if (TModelTreeNodeData* data = dataOf(node)) {
      // The eye zone ends where the checkbox zone of MouseDown begins: at level 0 with an indent
      // of 18 and an eye width of 16, it covers X = 22 to 37.
      const int x = X - (levelOf(node) + 1) * View()->Indent() - kCaptionGap;
      if (TController* controller = GetController(data); controller && x >= 0 && x < GetEyeWidth())
        ToggleControllerVisibility(controller);
      // Called for any release on the node; whether the press began on the checkbox is known only
      // from FCapturedCheckbox.
      if (FCurrentPhase && DrawCheckboxes()) EndCheckboxClick(node);
    }
  } else {
    EndCheckboxClick(nullptr);
  }
  if (AInherited) AInherited(AHitInfo);
}

void TModelTree_Virtual::RightMouseDown(int X, int Y, const std::function<void()>& AInherited) {
  // Runs before the hit test, so the menu is chosen from the tree as the inherited handling leaves
  // it. A controller takes precedence over the node's object, and over empty space the event still
  // fires with a null object.
  if (AInherited) AInherited();
  TModelTreeNodeData* data = dataOf(View()->GetHitTestInfoAt(X, Y).HitNode);
  TObject* object = nullptr;
  if (data) {
    object = GetController(data);
    if (!object) object = GetObservableObject(data);
  }
  if (OnSummonPopupMenu) OnSummonPopupMenu(object, nullptr, X, Y);
}

// ---------------------------------------------------------------------------
// Checkboxes, visibility and selection

void TModelTree_Virtual::BeginCheckboxClick(TVirtualNode* ANode) {
  FCapturedCheckbox = false;
  FCapturedController = nullptr;
  if (TModelTreeNodeData* data = dataOf(ANode)) {
    FCapturedController = GetController(data);
    // Set even for a node without a controller; the release then finds nothing to switch.
    FCapturedCheckbox = true;
  }
  View()->Invalidate();
}

void TModelTree_Virtual::EndCheckboxClick(TVirtualNode* ANode) {
  // The capture is tested before it is cleared below, and the controller is read from the released
  // node rather than from FCapturedController.
  if (FCapturedCheckbox && ANode && FCurrentPhase)
    if (TController* controller = GetController(dataOf(ANode))) switchControllerObject(controller);
  FCapturedCheckbox = false;
  FCapturedController = nullptr;
  View()->Invalidate();
}

void TModelTree_Virtual::switchControllerObject(TController* AController) {
  TQvxObservableObject* object = AController->ModelObject();
  if (!FInterpreter || !object) return;
  // Only an unchecked controller is activated; every other check state leads to "deactivate". The
  // change goes through the interpreter as command text, so without an interpreter a checkbox
  // click has no effect.
  const char* command = ControllerStateInActivePhase(AController) == ccsUnchecked ? "activate" : "deactivate";
  const std::string text = FInterpreter->MakeCommandText(command, {TVarRec(object), TVarRec(FCurrentPhase)});
  FInterpreter->Interpret(text);
}

void TModelTree_Virtual::ToggleControllerVisibility(TController* AController) {
  if (!AController) return;
  // Any explicit state returns to vsAuto. From vsAuto the new state is the opposite of what
  // GetVisibilityState(true) reports: vsInvisible becomes vsFullyVisible, anything else becomes
  // vsInvisible.
  TVisibilityState state = vsAuto;
  if (AController->GetVisibilityState(false) == vsAuto)
    state = AController->GetVisibilityState(true) == vsInvisible ? vsFullyVisible : vsInvisible;
  AController->SetAndPropagateVisibility(state, true, TGUID{});
}

void TModelTree_Virtual::ToggleControllerSelection(TController* AController) {
  if (!AController) return;
  TQvxObservableObject* object = AController->ModelObject();
  QvxPtr<TControllerList> related;
  // A group, or an object that cannot be selected itself, stands for its controllers below it; any
  // other object is toggled alone.
  if (!IsSelectable(object) || dynamic_cast<TQvxGroup*>(object)) {
    related = AController->CreateControllerList(crChildrenRecursive);
  } else {
    related = AController->CreateControllerList(crNoRelation);
    related->Add(AController);
  }
  // Collects the model objects taking part, so that the walk can tell whether a feature's parent
  // is among them.
  std::unordered_set<const TObject*> noted;
  for (int i = 0; i < related->Count(); ++i)
    if (TController* controller = related->GetItems(i)) noted.insert(controller->ModelObject());
  const auto walk = [&] {
    for (int i = related->Count() - 1; i >= 0; --i) {
      TController* controller = related->GetItems(i);
      if (!controller) continue;
      TQvxObservableObject* model = controller->ModelObject();
      auto* feature = dynamic_cast<TQvxUserFeature*>(model);
      TQvxObservableObject* parent = feature ? feature->GetParent() : nullptr;
      // With a selectable parent P and its child C both listed, P is toggled and C is deselected,
      // whichever is visited first, because the test looks at membership and not at P's current
      // selection.
      if (parent && noted.count(parent) && IsSelectable(parent))
        controller->SetSelected(false);  // its parent carries the selection
      else if (IsSelectable(model)) controller->SetSelected(!controller->Selected());
      else controller->SetSelected(false);
    }
  };
  if (TControllerList* list = AController->ControllerList()) {
    // Groups the selection changes into one update; TryFinally closes it even when the walk
    // raises, so the list is not left in its updating state.
    list->BeginUpdate();
    TryFinally(walk, [&] { list->EndUpdate(); });
  } else {
    walk();
  }
}

// ---------------------------------------------------------------------------
// Material drop

bool TModelTree_Virtual::DragOver(int X, int Y, int& AEffect) {
  // Hovering asks the same question as dropping but passes no execute event. AEffect is changed
  // only when the target accepts.
  const bool accepted = tryDropCommand(X, Y, false);
  if (accepted) AEffect = kDropEffectMove;
  return accepted;
}

bool TModelTree_Virtual::DragDrop(int X, int Y, int& AEffect) {
  const bool dropped = tryDropCommand(X, Y, true);
  if (dropped) AEffect = kDropEffectMove;
  return dropped;
}

bool TModelTree_Virtual::tryDropCommand(int X, int Y, bool AExecute) {
  // Anything other than an assigned soil material is refused before the target is looked at.
  if (!TSoilMaterialPlaceholder(FDropObject).Assigned()) return false;
  TQvxObservableObject* material = TMaterialPlaceholder(FDropObject).AsObservableObject();
  return executeDropCommandAt(X, Y, material, AExecute ? OnExecuteDropCommand : TCommandExecuteEvent());
}

bool TModelTree_Virtual::executeDropCommandAt(int X, int Y, TQvxObservableObject* AMaterial,
                                              const TCommandExecuteEvent& AEvent) {
  // Only nodes with a controller can be targets; a plain property node or empty space gives false.
  TController* controller = GetController(dataOf(View()->GetHitTestInfoAt(X, Y).HitNode));
  TQvxObservableObject* model = controller ? controller->ModelObject() : nullptr;
  if (!model) return false;
  auto* accessor = dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(model));
  if (!accessor) return false;
  // The command is offered recursively from the target's object in the current phase, and a result
  // above zero counts as accepted.
  return accessor->ExecuteObjectCommandRecursive("setmaterial", model, AMaterial, FCurrentPhase, AEvent) > 0;
}

}  // namespace qvx
