// Controllers and the controller list.
//
// A controller stands beside one model object (a soil volume, a structure, a
// user feature, a group, a material in a material tree) and holds what the model
// explorer needs to know of it without touching the object: its visibility
// state, whether it is selected, highlighted or snapped to, the group of the
// model it belongs to, and the check state phases give it. A controller list
// owns its controllers, reports selection, visibility and structure changes on
// three observables (one batch per update), runs selection operations as one
// batch and finds the controller of a model object.
//
// The model object is held by its identifier and register, never by address:
// an object that is destroyed no longer resolves, and one freed for undo reads
// as absent, so a controller never reaches a dangling object. The three
// property values live in the controller's fields; the intrinsic properties
// "ControlledObject", "ControlledObjectGroup" and "VisibilityState" read and
// write those fields and are made only when someone asks for them, and the
// controller's own observables are made on first use, so a list of many
// controllers stays small.
//
// Controllers and lists are used on the user-interface thread. The selection
// counter and the list's state number are atomic; the list's critical section
// is only ever tried, so a second thread meets an error instead of waiting.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Observers.h"
#include "core/UniqueID.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObservableObjectList.h"
#include "runtime/Enum.h"
#include "runtime/Method.h"

namespace qvx {

// ---------------------------------------------------------------------------
// Shared enumerations

// Ordinals grow as an object becomes less visible from vsFullyVisible on.
#define QVX_VISIBILITY_STATE(X) \
  X(vsUnknown) X(vsAuto) X(vsMixed) X(vsFullyVisible) X(vs70) X(vs30) X(vsWireframe) X(vsInvisible)
QVX_ENUM(TVisibilityState, std::uint8_t, QVX_VISIBILITY_STATE)
#undef QVX_VISIBILITY_STATE
using enum TVisibilityState;

#define QVX_CONTROLLED_OBJECT_GROUP(X) X(cogNone) X(cogSoil) X(cogStructures) X(cogIntersection) X(cogModel)
QVX_ENUM(TControlledObjectGroup, std::uint8_t, QVX_CONTROLLED_OBJECT_GROUP)
#undef QVX_CONTROLLED_OBJECT_GROUP
using enum TControlledObjectGroup;

#define QVX_DESELECT_BEHAVIOUR(X) X(dbNoDeselect) X(dbDeselectOthers) X(dbDeselectOthersWhenNew)
QVX_ENUM(TDeselectBehaviour, std::uint8_t, QVX_DESELECT_BEHAVIOUR)
#undef QVX_DESELECT_BEHAVIOUR
using enum TDeselectBehaviour;

#define QVX_CONTROLLER_RELATION(X) X(crNoRelation) X(crParents) X(crChildren) X(crChildrenRecursive)
QVX_ENUM(TControllerRelation, std::uint8_t, QVX_CONTROLLER_RELATION)
#undef QVX_CONTROLLER_RELATION
using enum TControllerRelation;

#define QVX_CONTROLLER_CHECK_STATE(X) X(ccsUnchecked) X(ccsChecked) X(ccsMixed) X(ccsNoChildren)
QVX_ENUM(TControllerCheckState, std::uint8_t, QVX_CONTROLLER_CHECK_STATE)
#undef QVX_CONTROLLER_CHECK_STATE
using enum TControllerCheckState;

#define QVX_EXPENSIVE_CONTROLLER_OP(X) X(ecoInitializeForPhase)
QVX_ENUM(TExpensiveControllerOp, std::uint8_t, QVX_EXPENSIVE_CONTROLLER_OP)
#undef QVX_EXPENSIVE_CONTROLLER_OP
using enum TExpensiveControllerOp;
using TExpensiveControllerOps = EnumSet<TExpensiveControllerOp>;

// The texts the intrinsic properties show, in ordinal order.
const std::vector<std::string>& VisibilityStateStrings();
const std::vector<std::string>& ControlledObjectGroupStrings();

// The kinds of NotifyStateChange.
inline constexpr int kSelectionStateChange = 0;
inline constexpr int kVisibilityStateChange = 1;
inline constexpr int kStructuralStateChange = 2;

// The process-wide selection counter hands out this value at most; the next
// selection starts again at 1.
inline constexpr std::int32_t kMaxSelectionIndex = 0x3FFFFFFF;
inline constexpr std::int32_t kNotSelected = -1;

class TController;
class TControllerList;
class TQvxBasePhase;

// The check states a controller list keeps for one phase (the list holds them
// through this base).
class TControllerPhaseCheckStateList_Virtual {
public:
  virtual ~TControllerPhaseCheckStateList_Virtual() = default;
  virtual int GetCount() const = 0;
  int Count() const { return GetCount(); }
  virtual void Clear() = 0;
};
class TControllerVisibilityDeterminationClass;
class TAutoMapping_Virtual;
class TAggregateList;
class TClassTranslatorClass;
class TCTAggregateListToController;

// A model object that stands for the cut pieces of another object (a source
// object cut by the model's cut planes). The controller of such an object also
// answers for its source when controllers are looked up by model object.
class ISourceToCutObjectsMapping {
public:
  virtual ~ISourceToCutObjectsMapping() = default;
  // The source object, or null.
  virtual TQvxObservableObject* MappedSourceObject() const = 0;
};

// ---------------------------------------------------------------------------

// The check-state parameters a controller gets from phases.
class TAutoParameters {
public:
  bool CheckState() const { return FCheckState; }
  bool HasCheckState() const { return FHasCheckState; }
  // Each setter fires OnChanged (sender: these parameters) only on a change.
  void SetCheckState(bool AValue);
  void SetHasCheckState(bool AValue);
  // Both at once, one OnChanged when either differs.
  void SetState(bool AHasCheckState, bool ACheckState);
  // Copies both values; fires nothing.
  void Assign(const TAutoParameters& ASource);
  const TNotifyMethod& OnChanged() const { return FOnChanged; }
  void SetOnChanged(const TNotifyMethod& AValue) { FOnChanged = AValue; }

private:
  void changed();
  bool FCheckState = false;
  bool FHasCheckState = false;
  TNotifyMethod FOnChanged;
};

// The counter behind selection indexes (for tests of its wrap).
std::int32_t SelectionCounterValue();
void SetSelectionCounterValue(std::int32_t AValue);
// The next selection index: atomic increment; a value of kMaxSelectionIndex or
// more sets the counter back to 0 (unless another thread moved it meanwhile).
std::int32_t NextSelectionIndex();

// ---------------------------------------------------------------------------

class TController : public TQvxObservableObject {
  QVX_METACLASS(TController, TQvxObservableObject)
  friend class TControllerList;
  friend class TIPControlledObject;
  friend class TIPControlledObjectGroup;
  friend class TIPVisibilityState;

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Controller"; }
  // The inherited declarations, then "ControlledObject", "ControlledObjectGroup"
  // and "VisibilityState".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // The class-level choices of the concrete classes; EAbstractError "Abstract
  // Error" on the abstract class.
  virtual const TControllerVisibilityDeterminationClass* GetVisibilityDeterminationClass() const;
  virtual const TQvxObjectListClass* GetControllerListClass() const;

  // ---- model object and group
  // Null when none is set, or the object is destroyed, freed or being destroyed.
  TQvxObservableObject* ModelObject() const;
  const TUniqueID& ModelObjectID() const { return FModelObjectID; }
  // When different: stores it (observers told) and reports a structural change.
  virtual void SetModelObject(TQvxObservableObject* AValue);
  TControlledObjectGroup ControlledObjectGroup() const { return FControlledObjectGroup; }
  void SetControlledObjectGroup(TControlledObjectGroup AValue);
  // False only when both groups are set (not cogNone) and differ.
  bool ConnectedToGroup(TControlledObjectGroup AControlledObjectGroup) const;

  // ---- visibility
  TVisibilityState RawVisibilityState() const { return FVisibilityState; }
  // The raw state forced valid by the controller's determination; with
  // AResolveAuto, vsAuto becomes the concrete state it stands for.
  virtual TVisibilityState GetVisibilityState(bool AResolveAuto);
  // Nothing when the state is the one shown unresolved; otherwise stores it,
  // reports a visibility change and deselects the controller when it resolves
  // to vsInvisible. The first argument is not used.
  void SetVisibilityState(bool AResolveAuto, TVisibilityState AValue);
  void SetVisibilityState(TVisibilityState AValue) { SetVisibilityState(false, AValue); }
  // Stores the state (the list hears of a change), passes it down to the
  // children, with APropagateUp recomputes the groups of the whole list for the
  // actor, and reports a visibility change in every case.
  virtual void SetAndPropagateVisibility(TVisibilityState AVisibilityState, bool APropagateUp, const TGUID& AActor);
  // Ordinary members take the controller's raw state; a user feature takes it
  // below an ordinary object or below a user feature on vsAuto, and one on
  // vsAuto below a user feature with a concrete state is pinned to its own
  // resolved state. Each child passes its state on.
  void PropagateVisibilityToChildren();
  // The list's refresh (nothing without list).
  void RefreshDependentVisibilities(const TGUID& AActor);
  // Whether the list's auto mapping says the object is in the wrong working mode.
  bool IsInWrongWorkingMode();

  // ---- selection, highlight, snapping
  bool Selected() const { return FSelectionIndex != kNotSelected; }
  std::int32_t SelectionIndex() const { return FSelectionIndex; }
  // Nothing when unchanged; otherwise a new index (or none), a selection
  // change, and when deselected, the controllers of the groups listing the
  // model object are deselected too.
  void SetSelected(bool AValue);
  // State and selection without telling anyone.
  void SetWithoutNotification(bool ASelected, TVisibilityState AVisibilityState);
  bool Selectable() const { return FSelectable; }
  void SetSelectable(bool AValue) { FSelectable = AValue; }
  bool Highlighted() const { return FHighlighted; }
  // No notification.
  void SetHighlighted(bool AValue) { FHighlighted = AValue; }
  bool SnappedTo() const { return FSnappedTo; }
  // Snapping ends a selection without a selection change; a visibility change follows.
  void SetSnappedTo(bool AValue);

  std::int32_t ListIndexHint() const { return FListIndexHint; }
  void SetListIndexHint(std::int32_t AValue) { FListIndexHint = AValue; }
  TControllerList* ControllerList() const { return FControllerList; }
  void SetControllerList(TControllerList* AValue) { FControllerList = AValue; }
  TAutoParameters& AutoParameters() { return FAutoParameters; }

  // ---- relations
  // A new list (the class GetControllerListClass names, no manager, not
  // owning) of the related controllers, without duplicates (first kept).
  QvxPtr<TControllerList> CreateControllerList(TControllerRelation AControllerRelation);
  // Appends the controllers of the model object's subgroups (the items of a
  // wrapped list in its place) and extra subgroups; with ARecursive, each one's
  // own descendants follow it, depth first.
  void CollectChildControllers(TControllerList* ATargetList, bool ARecursive);

  // Made on first use (with the controller as owner).
  TObservable* SelectedStateObservable();
  TObservable* VisibilityStateObservable();
  TObservable* StructuralStateObservable();

  // The single way a controller reports a change: its ordinary observers, then
  // by kind the controller's and its list's observable of selection (0),
  // visibility (1) or structure (2). Another kind raises Exception
  // "Unexpected notification type: %d" after the ordinary observers were told.
  virtual void NotifyStateChange(int AKind);
  // The reaction to a change of the model object: an "Active" property (exact
  // case) gives the auto parameters its value and returns the controller to
  // automatic visibility; then a structural change, and the list's Changed.
  using TQvxObservableObject::Changed;
  void Changed(TObject* Sender);

  // True for the same controller; false when exactly one is null; otherwise
  // whether both agree in selection, highlight, snapping, working mode and the
  // resolved visibility state.
  static bool HasIdenticalAttributes(TController* AController0, TController* AController1);

  // A diagnostics hook that produces nothing.
  void DebugMessage(const std::string&) {}

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // The inherited copy, then auto parameters, selection (a new index),
  // Selectable, SnappedTo and ListIndexHint of the source controller; a source
  // of another class raises EInvalidCast.
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;
  void _InitializeIntrinsicPropsWithoutRevert() override;

private:
  void autoParametersChanged(TObject* Sender);
  void storeModelObject(TQvxObservableObject* AValue);
  void storeControlledObjectGroup(TControlledObjectGroup AValue);
  void storeVisibilityState(TVisibilityState AValue);

  std::unique_ptr<TObservable> FSelectedStateObservable;
  std::unique_ptr<TObservable> FVisibilityStateObservable;
  std::unique_ptr<TObservable> FStructuralStateObservable;
  TAutoParameters FAutoParameters;
  TControllerList* FControllerList = nullptr;
  TUniqueIDRegister* FModelObjectRegister = nullptr;
  TUniqueID FModelObjectID{};
  std::int32_t FListIndexHint = -1;
  std::int32_t FSelectionIndex = kNotSelected;
  TControlledObjectGroup FControlledObjectGroup = cogNone;
  TVisibilityState FVisibilityState = vsAuto;
  // The model object is a group (set with the model object).
  bool FModelIsGroup = false;
  // The model object stands for the cuts of a source object.
  bool FModelIsSourceMapping = false;
  bool FSnappedTo = false;
  bool FSelectable = true;
  bool FHighlighted = false;
};

// The controller's properties: views onto its fields.
class TIPControlledObject : public TIPQvxObject {
  QVX_METACLASS(TIPControlledObject, TIPQvxObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "IPControlledObject"; }
  TQvxObject* GetValue() const override;
  // The base's class checks, then the controller's model object (an object
  // that is not observable raises EIntrinsicPropertyAssignError).
  void SetValue(TQvxObject* AValue) override;

protected:
  void DoAssign(TQvxObject* ASource) override;
};

using TIPControlledObjectGroupBase = TIPEnumerationTyped<TControlledObjectGroup>;
using TIPVisibilityStateBase = TIPEnumerationTyped<TVisibilityState>;

class TIPControlledObjectGroup : public TIPControlledObjectGroupBase {
  QVX_METACLASS(TIPControlledObjectGroup, TIPControlledObjectGroupBase)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "IPControlledObjectGroup"; }
  std::int32_t GetIntValue() const override;
  void SetIntValue(std::int32_t AValue) override;
  void SetIntValueUnchecked(std::int32_t AValue) override;
};

class TIPVisibilityState : public TIPVisibilityStateBase {
  QVX_METACLASS(TIPVisibilityState, TIPVisibilityStateBase)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "IPVisibilityState"; }
  std::int32_t GetIntValue() const override;
  void SetIntValue(std::int32_t AValue) override;
  void SetIntValueUnchecked(std::int32_t AValue) override;
};

// ---------------------------------------------------------------------------

using TSelectionOperation = std::function<void()>;

// The controller of each model object, by the object's identifier: an open
// table (linear probing, at most half full) that keeps the first controller
// entered for an identifier. Entries are never removed one by one: the list
// clears and rebuilds the table when controllers leave it.
class TControllerLookupTable {
public:
  void Clear();
  // Forgets every entry and keeps the room.
  void Empty();
  std::size_t Capacity() const { return FSlots.size(); }
  void Reserve(std::size_t ACount);
  // Enters the controller unless the identifier has one already.
  void Add(const TUniqueID& AID, TController* AController);
  TController* Find(const TUniqueID& AID) const;
  std::size_t Count() const { return FCount; }

private:
  struct TSlot {
    TUniqueID ID{};
    TController* Controller = nullptr;
  };
  std::size_t slotOf(const TUniqueID& AID) const;
  void grow(std::size_t ACapacity);

  std::vector<TSlot> FSlots;
  std::size_t FCount = 0;
};

// The controller of each model object of a list at one moment, by the
// object's address. Built once the same list has been queried repeatedly; a hit
// is checked against the controller's present model object before it is used.
// Two controllers of one object: the first in the list is kept.
class TControllerCacheList {
public:
  explicit TControllerCacheList(const TControllerList* AControllerList);
  TController* ControllerOfGeometryObject(const TQvxObservableObject* AGeometryObject) const;
  std::size_t Count() const { return FCache.size(); }

private:
  std::unordered_map<const TQvxObservableObject*, TController*> FCache;
};

// One parent relation: a child model object and the controller whose model
// object lists it among its subgroups.
struct TControllerWithAParent {
  TQvxObservableObject* FModelObject = nullptr;
  TController* FModelObjectParentController = nullptr;
  // The sort keys: the child's identifier, then the parent controller's.
  TUniqueID FChildID{};
  TUniqueID FParentID{};
};

// Every parent relation of a controller list, sorted by child, rebuilt only
// when the list's content really changed (state number, then fingerprint of
// its identifiers).
class TControllerParentsList {
public:
  // Brings the pairs up to date from the list (see LockParentListUpdate).
  void UpdateFromSource(TControllerList* AControllerList);
  // Appends the parents of the controller's model object (not the controller
  // itself); whether the object has any pair.
  bool FillListWithParentsOf(TController* AController, TControllerList* ATargetList) const;
  int Count() const { return static_cast<int>(FPairs.size()); }
  const TControllerWithAParent& Pair(int I) const { return FPairs.at(static_cast<std::size_t>(I)); }
  // How often the pairs were rebuilt (for diagnostics and tests).
  int RebuildCount() const { return FRebuildCount; }

  static bool ComparerByChild(const TControllerWithAParent& ALeft, const TControllerWithAParent& ARight);
  static bool ComparerByChildAndParent(const TControllerWithAParent& ALeft, const TControllerWithAParent& ARight);

private:
  std::vector<TControllerWithAParent> FPairs;
  std::int32_t FControllerListUniqueStateNumber = 0;
  const TControllerList* FLastSourceControllerList = nullptr;
  std::int32_t FControllerListFingerprint = 0;
  int FRebuildCount = 0;
};

// The smallest number of controllers one chunk of the parallel search takes.
inline constexpr int kMinControllersPerSearchChunk = 10000;
// The list size from which repeated lookups build the cache, and the repeated
// query on which it is built.
inline constexpr int kMinControllersForLookupCache = 8;
inline constexpr int kLookupCacheIteration = 3;

class TControllerList : public TQvxObservableObjectList {
  QVX_METACLASS(TControllerList, TQvxObservableObjectList)
  friend class TControllerParentsList;

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ControllerList"; }

  // ---- items
  TController* GetItems(int I) const;
  TController* operator[](int I) const { return GetItems(I); }
  void SetItems(int I, TController* AValue) { TQvxObjectList::SetItem(I, AValue); }
  // Appends; the caller sets the controller's ControllerList.
  int Add(TController* AController) { return TQvxObjectList::Add(AController); }
  // The controller to use for AController's model object: AController when the
  // object had none (appended) or its controller is freed (replaced in its
  // place); else the present controller, and AController is freed when the
  // list owns its controllers. Raises Exception "Race condition:
  // TControllerList.AddOrReplace is locked." while another thread is inside,
  // leaving the list and AController alone.
  TController* AddOrReplace(TController* AController);
  // The controller of the model object, or of the mapping that stands for its
  // cuts; null when none. In high-performance query mode from the mode's
  // register; otherwise from the cache the list builds on the third repeated
  // query of an unchanged list of 8 or more controllers, else by a search
  // split into parallel chunks of at least 10,000 controllers (the first match
  // of the list order below 20,000 controllers). Raises Exception "Race
  // condition: TControllerList.ControllerOfGeometryObject is locked." while
  // another thread is inside it or AddOrReplace.
  TController* ControllerOfGeometryObject(const TQvxObservableObject* AGeometryObject);
  // Nested; while on, the list must not change and lookups answer by
  // identifier from a register built when the outermost mode began.
  void BeginHighPerformanceQueryMode();
  // Raises Exception "Unbalanced performance query mode calls!" below level 0.
  void EndHighPerformanceQueryMode();
  int HighPerformanceQueryLevel() const { return FHighPerformanceQueryLevel; }
  // Whether the lookup cache exists (for diagnostics and tests).
  bool HasLookupCache() const { return FControllerOfGeometryObjectCacheList != nullptr; }
  // While locked, the parents list is rebuilt at most once. Unlocking more
  // often than locking raises Exception "Unbalanced lock/unlock of TControllerList.".
  void LockParentListUpdate(bool ALock);
  TControllerParentsList& ControllerParentsList() { return FControllerParentsList; }
  // Removes empty entries, then controllers without model object (last first).
  void RemoveControllersWithoutModelObject();
  // The first controller whose name equals AName ignoring ASCII case, else -1.
  int IndexOfName(const std::string& AName) const;

  // ---- selection
  int SelectedCount() const;
  // A new list of this list's class (not owning) of the selected controllers,
  // earliest selected first.
  QvxPtr<TControllerList> CreateSelectedControllerList_CorrectlySorted() const;
  // The controller selected earliest, or null.
  TController* FirstSelectedItem() const;
  void SelectAll();
  void DeselectAll();
  // Selects AController, first deselecting the others with dbDeselectOthers,
  // or with dbDeselectOthersWhenNew when AController is not selected yet.
  void ExpandSelection(TController* AController, TDeselectBehaviour ADeselectBehaviour);
  // The same for highlighting (which tells nobody); true when any highlight changed.
  bool ExpandHighlighting(TController* AController, TDeselectBehaviour ADeselectBehaviour);
  // Runs the operation as one batch of the list (one notification per kind
  // at its end), also when it raises.
  void PerformSelectionOperation(const TSelectionOperation& AOperation);
  // Whether any controller of the list stands for a group.
  bool HasGroupControllers();
  // The controllers of the groups (TQvxGroup) that list AModelObject.
  std::vector<TController*> GroupControllersListing(const TQvxObservableObject* AModelObject);

  // ---- copying
  // Inside one update: cleared, then a copy (same class, no manager) of every
  // controller of the other list, state and properties included.
  void CopyFrom(TControllerList* AControllerList);
  // Gives every controller of the other list whose model object has a
  // controller here that controller's state and properties.
  void ApplyTo(TControllerList* AControllerList);

  // ---- phase check states
  // Gives the list a new, empty check-state list; without it the list keeps none.
  void CreateInternalControllerPhaseCheckStateList();
  TControllerPhaseCheckStateList_Virtual* ControllerPhaseCheckStateList() const {
    return FControllerPhaseCheckStateList.get();
  }
  // The check states of every controller for the phase (deferred while
  // expensive operations are locked); controllers whose state flips from the
  // previous phase go back to vsAuto; every controller's auto parameters get
  // the new state (only ccsUnchecked counts as unchecked).
  void InitializeForPhase(TQvxBasePhase* APhase);
  void ReinitializePhaseCheckStateList();
  // ccsUnchecked for a null controller, one without model object, or a list
  // without check states; else the controller's state (ccsNoChildren when the
  // controller has none).
  TControllerCheckState CheckState(TController* AController) const;
  TQvxBasePhase* LastPhase() const { return FLastPhase; }
  // While locked, InitializeForPhase only records its phase; the last unlock runs it.
  void LockExpensiveGlobalOperations();
  void UnlockExpensiveGlobalOperationsIfLocked();

  // ---- visibility of groups
  // Recomputes every group controller's state from its members; nothing when
  // the actor is the one of the last refresh and not the empty GUID.
  void RefreshDependentVisibilities(const TGUID& AActor);
  const TGUID& LastActor() const { return FLastActor; }

  // ---- batches and observables
  // The list's update, which also holds back the three observables.
  void BeginUpdate();
  void EndUpdate();
  TObservable* SelectedStateObservable() const { return FSelectedStateObservable.get(); }
  TObservable* VisibilityStateObservable() const { return FVisibilityStateObservable.get(); }
  TObservable* StructuralStateObservable() const { return FStructuralStateObservable.get(); }
  // Tells the list's observers (the hook DoChanged).
  void Changed() override;
  // Raised at every change of the list's content.
  std::int32_t UniqueStateNumber() const { return FUniqueStateNumber.load(); }
  // A controller's model object changed: the lookup is rebuilt on next use.
  void ModelObjectChanged() {
    FLookupValid = false;
    FSearchIndexValid = false;
    FGroupControllersValid = false;
  }

  // The section that AddOrReplace and the lookup only try to enter.
  std::recursive_mutex& CriticalSection() const { return *FCriticalSection; }

  TAutoMapping_Virtual* AutoMapping() const { return FAutoMapping; }
  void SetAutoMapping(TAutoMapping_Virtual* AValue) { FAutoMapping = AValue; }

  // ---- the selection as one aggregate
  // The aggregate of the selected controllers, kept by a translator that this
  // list makes on first use (of the class GetAggregateListTranslatorClass
  // names) and brings up to date after the selection changed.
  TAggregateList* AsAggregateList();
  // The controller of that aggregate (its translator's second controller).
  TController* AsAggregateListController();
  // Gives AAggregateList the selection (groups filtered) when it differs from
  // it, or always with AForceRebuild; whether it took it. EInvalidCast for an
  // object that is no aggregate list.
  bool RefreshAggregateList(TObject* AAggregateList, bool AGroupsPrevail, bool AForceRebuild);
  // EAbstractError "Abstract Error" here.
  virtual const TClassTranslatorClass* GetAggregateListTranslatorClass() const;
  TCTAggregateListToController* AggregateListTranslator() const { return FAggregateListTranslator.get(); }

  void Clear() override;

protected:
  void ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) override;
  void ListNotification(TQvxObject* AItem, TListNotification AAction) override;
  void _Destroy() override;
  virtual void DoChanged();

private:
  // Enters the critical section without waiting, or raises the race error.
  std::unique_lock<std::recursive_mutex> tryEnter(const char* AMessage);
  TController* searchControllerOf(const TQvxObservableObject* AGeometryObject);
  void resetLookupStatistics() {
    FLastControllerOfGeometryObjectCount = Count();
    FControllerOfGeometryObjectIteration = 0;
  }
  void rebuildLookup();
  void updateGroupControllers();

  std::atomic<std::int32_t> FUniqueStateNumber{0};
  std::unique_ptr<TObservable> FSelectedStateObservable;
  std::unique_ptr<TObservable> FStructuralStateObservable;
  std::unique_ptr<TObservable> FVisibilityStateObservable;
  TAutoMapping_Virtual* FAutoMapping = nullptr;
  std::unique_ptr<std::recursive_mutex> FCriticalSection;
  // The lookup by model object: statistics, cache and high-performance register.
  std::unique_ptr<TControllerCacheList> FControllerOfGeometryObjectCacheList;
  std::int32_t FLastControllerOfGeometryObjectCount = 0;
  std::int32_t FControllerOfGeometryObjectIteration = 0;
  std::int32_t FHighPerformanceQueryLevel = 0;
  std::unique_ptr<TControllerLookupTable> FHighPerformanceQueryCache;
  // The register of the last high-performance mode, kept for the next one so
  // that each mode fills memory it already has.
  std::unique_ptr<TControllerLookupTable> FSpareHighPerformanceQueryCache;
  // What the search reads: a 32-bit key of the model object identifier of
  // every controller in list order (0 for none), and the indexes of
  // controllers whose model object maps cuts to a source. Rebuilt on the first
  // search after a change of the list or of a model object, so that a search
  // reads one compact array instead of every controller; a key that matches is
  // confirmed on the controller itself.
  std::vector<std::uint32_t> FSearchKeys;
  std::vector<int> FSearchMappings;
  bool FSearchIndexValid = false;
  void rebuildSearchIndex();
  TGUID FLastActor{};
  // Phase check states and the deferral of their initialisation.
  std::unique_ptr<TControllerPhaseCheckStateList_Virtual> FControllerPhaseCheckStateList;
  TQvxBasePhase* FLastPhase = nullptr;
  std::int32_t FExpensiveOpsLockLevel = 0;
  TExpensiveControllerOps FRequestedExpensiveOps;
  TQvxBasePhase* FRequestedInitializePhase = nullptr;
  // Parent relations.
  TControllerParentsList FControllerParentsList;
  std::int32_t FParentListUpdateLockCount = 0;
  bool FParentListUpdated = false;
  // AddOrReplace's index of the controller of each model object (by
  // identifier), valid while FLookupValid; kept apart from the lookup above so
  // that filling a list one controller at a time stays linear.
  TControllerLookupTable FLookup;
  bool FLookupValid = false;
  // The controllers of groups, valid for FGroupControllersState.
  std::vector<TController*> FGroupControllers;
  std::int32_t FGroupControllersState = -1;
  bool FGroupControllersValid = false;
  // The aggregate of the selection, made on first use.
  struct TAggregateTranslatorFree {
    void operator()(TCTAggregateListToController* ATranslator) const noexcept;
  };
  std::unique_ptr<TCTAggregateListToController, TAggregateTranslatorFree> FAggregateListTranslator;
  std::unique_ptr<TObserver> FAggregateSelectionObserver;
  TCTAggregateListToController* ensureAggregateListTranslator();
};

// The concrete classes of this system.
class TControllerBasic : public TController {
  QVX_METACLASS(TControllerBasic, TController)

public:
  const TControllerVisibilityDeterminationClass* GetVisibilityDeterminationClass() const override;
  const TQvxObjectListClass* GetControllerListClass() const override;
};

class TControllerListBasic : public TControllerList {
  QVX_METACLASS(TControllerListBasic, TControllerList)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ControllerListBasic"; }
  // The basic aggregate translator.
  const TClassTranslatorClass* GetAggregateListTranslatorClass() const override;
};

// Registers (unregisters) the basic classes with the object class registry.
void RegisterControllerClasses();
void UnregisterControllerClasses();

}  // namespace qvx
