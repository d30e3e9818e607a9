/*
 * Ties model objects to their display state: selection, visibility, highlighting and structure. A
 * controller stores its object's identifier and register rather than a pointer, and reports each
 * change to its own observers and then to its list's subjects. The list finds the controller of an
 * object by a parallel search, a pointer cache or, between paired begin and end calls, a hash
 * register. Membership changes pass through ListNotification, which invalidates the search data
 * and the state number that derived lists check. Bulk selection changes run inside
 * PerformSelectionOperation, and the current selection can be presented as one aggregate.
 */
#include "ui/explorer/Controllers.h"

#include <algorithm>
#include <cstring>

#include "commands/OAQvxObservable.h"
#include "commands/QvxGroups.h"
#include "core/QvxTasks.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "ui/explorer/AggregateController.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/ControllerVisibility.h"
#include "ui/explorer/ObjectFingerprint.h"
#include "ui/explorer/ObservableObjectListWrapper.h"

namespace qvx {

namespace controllers {

// One counter serves the controllers of every list in the process, so selection indexes from
// different lists can be compared. It is atomic because it may be advanced from several threads.
std::atomic<std::int32_t>& SelectionCounter() {
  static std::atomic<std::int32_t> counter{0};
  return counter;
}

// The controller properties keep their values in the controller, so they need it as owner; a
// missing owner raises the same error as one of another class.
TController* OwnerController(const TQvxIntrinsicProperty* AProperty) {
  auto* controller = dynamic_cast<TController*>(AProperty->Owner());
  if (!controller) throw EInvalidCast("Invalid class typecast");
  return controller;
}

// The name of the property that reports a phase's activity.
constexpr const char* kActivePropertyName = "Active";

}  // namespace controllers

// The position of a text is the ordinal of its state, since the property reads and writes
// ordinals; a text added in the middle would shift the states after it.
const std::vector<std::string>& VisibilityStateStrings() {
  static const std::vector<std::string> strings{"Unknown", "Auto", "Mixed",     "Opaque",
                                                "70%",     "30%",  "Wireframe", "Invisible"};
  return strings;
}

const std::vector<std::string>& ControlledObjectGroupStrings() {
  static const std::vector<std::string> strings{"None", "Soil", "Structures", "Intersection", "Model"};
  return strings;
}

// ---------------------------------------------------------------------------
// Selection counter

std::int32_t SelectionCounterValue() { return controllers::SelectionCounter().load(); }

void SetSelectionCounterValue(std::int32_t AValue) { controllers::SelectionCounter().store(AValue); }

// Indexes start at 1 and grow with each selection, which gives the selection order. The call that
// reaches kMaxSelectionIndex still returns that number, and the next one starts at 1 again.
std::int32_t NextSelectionIndex() {
  auto& counter = controllers::SelectionCounter();
  std::int32_t result = counter.fetch_add(1) + 1;
  if (result >= kMaxSelectionIndex) {
    std::int32_t expected = result;
    // Resets only if no other thread has advanced the counter meanwhile; a plain store could wipe
    // out that step. The thread that got the higher number does the reset instead.
    counter.compare_exchange_strong(expected, 0);
  }
  return result;
}

// ---------------------------------------------------------------------------
// TAutoParameters

void TAutoParameters::changed() {
  if (FOnChanged) FOnChanged(nullptr);
}

void TAutoParameters::SetCheckState(bool AValue) {
  if (FCheckState == AValue) return;
  FCheckState = AValue;
  changed();
}

void TAutoParameters::SetHasCheckState(bool AValue) {
  if (FHasCheckState == AValue) return;
  FHasCheckState = AValue;
  changed();
}

// Sets both flags before reporting, so the listener gets one call and sees a consistent pair; the
// two single setters would report twice, the first time with a half-changed pair.
void TAutoParameters::SetState(bool AHasCheckState, bool ACheckState) {
  if (FHasCheckState == AHasCheckState && FCheckState == ACheckState) return;
  FHasCheckState = AHasCheckState;
  FCheckState = ACheckState;
  changed();
}

// Copies the flags silently and leaves the target's own listener in place, which belongs to the
// target's controller.
void TAutoParameters::Assign(const TAutoParameters& ASource) {
  FCheckState = ASource.FCheckState;
  FHasCheckState = ASource.FHasCheckState;
}

// ---------------------------------------------------------------------------
// TController

TQvxIntrinsicPropertyDeclarationList* TController::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  // The three declared properties have classes of their own that read and write fields of the
  // controller, so the values exist once.
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("ControlledObject", &TIPControlledObject::StaticClassType(), &TQvxObservableObject::StaticClassType(), true,
            {}, "");
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  H::AddEnumeration(list, "ControlledObjectGroup", &TIPControlledObjectGroup::StaticClassType(), {},
                    ControlledObjectGroupStrings(), "");
  H::AddEnumeration(list, "VisibilityState", &TIPVisibilityState::StaticClassType(), {}, VisibilityStateStrings(), "");
  return list;
}

const TControllerVisibilityDeterminationClass* TController::GetVisibilityDeterminationClass() const {
  throw EAbstractError("Abstract Error");
}

const TQvxObjectListClass* TController::GetControllerListClass() const { throw EAbstractError("Abstract Error"); }

void TController::ConstructCreate(TQvxObjectManager* AObjectManager) {
  // Controllers are rarely asked for an identifier: it is registered on first ask.
  FUniqueIDDeferred = true;
  inherited::ConstructCreate(AObjectManager);
  // Connected after the inherited construction, so changes of the parameters reach the structural
  // notification from here on; _Destroy disconnects it again.
  FAutoParameters.SetOnChanged(TNotifyMethod(this, &TController::autoParametersChanged));
}

// The initial values go straight into the fields behind the three properties, without a
// notification. A fresh controller has no object, belongs to no group and is on vsAuto.
void TController::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  FModelObjectID = TUniqueID{};
  FModelObjectRegister = nullptr;
  FVisibilityState = vsAuto;
  FControlledObjectGroup = cogNone;
}

// Observers are told while the subjects still exist, and the subjects are freed after the
// inherited part has finished.
void TController::_Destroy() {
  // The subjects go: structure, selection, visibility.
  for (TObservable* observable :
       {FStructuralStateObservable.get(), FSelectedStateObservable.get(), FVisibilityStateObservable.get()})
    if (observable) observable->NotifyObserversDestroy();
  inherited::_Destroy();
  FStructuralStateObservable.reset();
  FSelectedStateObservable.reset();
  FVisibilityStateObservable.reset();
  FAutoParameters.SetOnChanged({});
}

void TController::autoParametersChanged(TObject*) { NotifyStateChange(kStructuralStateChange); }

// Made on first request, like the two subjects below, so an unwatched controller does not pay for
// them. Code that notifies must therefore test the member for null.
TObservable* TController::SelectedStateObservable() {
  if (!FSelectedStateObservable) FSelectedStateObservable = std::make_unique<TObservable>(this);
  return FSelectedStateObservable.get();
}

TObservable* TController::VisibilityStateObservable() {
  if (!FVisibilityStateObservable) FVisibilityStateObservable = std::make_unique<TObservable>(this);
  return FVisibilityStateObservable.get();
}

TObservable* TController::StructuralStateObservable() {
  if (!FStructuralStateObservable) FStructuralStateObservable = std::make_unique<TObservable>(this);
  return FStructuralStateObservable.get();
}

// Resolves the identifier anew on each call, so the controller never hands out a pointer it
// remembered. Null is a normal result once the object is freed or being destroyed, and callers
// have to test for it even if an earlier call succeeded.
TQvxObservableObject* TController::ModelObject() const {
  if (FModelObjectID.IsEmpty() || !FModelObjectRegister) return nullptr;
  auto* object = dynamic_cast<TQvxObservableObject*>(FModelObjectRegister->Get(FModelObjectID));
  if (!object || object->IsFreedOrBeingDestroyed()) return nullptr;
  return object;
}

void TController::storeModelObject(TQvxObservableObject* AValue) {
  // The two kinds are remembered here so that the list can pick out groups and mappings without
  // resolving each identifier. They stay as they are when the object dies, which is why their
  // users still resolve and cast the object.
  FModelIsGroup = dynamic_cast<TQvxGroup*>(AValue) != nullptr;
  FModelIsSourceMapping = dynamic_cast<ISourceToCutObjectsMapping*>(AValue) != nullptr;
  if (AValue) {
    FModelObjectID = AValue->UniqueID();
    // The same choice of register, the issuing one first and the default one otherwise, is
    // repeated where the list compares registers; the places must agree or lookups would miss the
    // controller.
    FModelObjectRegister = AValue->IssuingUIDRegister() ? AValue->IssuingUIDRegister() : AValue->DefaultUIDRegister();
  } else {
    FModelObjectID = TUniqueID{};
    FModelObjectRegister = nullptr;
  }
  if (FControllerList) FControllerList->ModelObjectChanged();
}

void TController::SetModelObject(TQvxObservableObject* AValue) {
  // Compares resolved objects: when the old object has died, ModelObject is null, and setting null
  // then leaves the stored identifier untouched.
  if (AValue == ModelObject()) return;
  storeModelObject(AValue);
  IntrinsicPropertyChanged(nullptr);
  NotifyStateChange(kStructuralStateChange);
}

void TController::storeControlledObjectGroup(TControlledObjectGroup AValue) { FControlledObjectGroup = AValue; }

void TController::SetControlledObjectGroup(TControlledObjectGroup AValue) {
  if (AValue == FControlledObjectGroup) return;
  storeControlledObjectGroup(AValue);
  IntrinsicPropertyChanged(nullptr);
}

// No group on either side counts as a match: a controller of Soil is connected to None and to
// Soil, but not to Structures.
bool TController::ConnectedToGroup(TControlledObjectGroup AControlledObjectGroup) const {
  return AControlledObjectGroup == cogNone || FControlledObjectGroup == cogNone ||
         AControlledObjectGroup == FControlledObjectGroup;
}

void TController::storeVisibilityState(TVisibilityState AValue) { FVisibilityState = AValue; }

// The raw state is first forced valid for the model object and only then resolved. Without
// AResolveAuto, a controller on vsAuto answers vsAuto; with it, the base determination answers
// vsFullyVisible.
TVisibilityState TController::GetVisibilityState(bool AResolveAuto) {
  std::unique_ptr<TControllerVisibilityDetermination> determination = GetVisibilityDeterminationClass()->Create(this);
  TVisibilityState state = determination->GetValidVisibilityState();
  if (AResolveAuto && state == vsAuto) state = determination->ResolveAutoState();
  return state;
}

void TController::SetVisibilityState(bool /*AResolveAuto*/, TVisibilityState AValue) {
  // The comparison uses the forced state, not the stored one: if a raw vs30 is already shown as
  // vsInvisible, setting vsInvisible changes nothing.
  if (AValue == GetVisibilityState(false)) return;
  storeVisibilityState(AValue);
  NotifyStateChange(kVisibilityStateChange);
  // A hidden controller may not stay selected. The resolved state is asked again because the
  // determination may turn the value just set into vsInvisible, as it does with vs30 on some user
  // features.
  if (GetVisibilityState(true) == vsInvisible) SetSelected(false);
}

bool TController::IsInWrongWorkingMode() {
  // Without a list or an assigned mapping there is nothing to judge by, and the controller counts
  // as being in the right mode.
  if (!FControllerList || !FControllerList->AutoMapping()) return false;
  TQvxObservableObject* model = ModelObject();
  if (!model) return false;
  return FControllerList->AutoMapping()->IsInWrongWorkingMode(model, FControlledObjectGroup);
}

// Selecting takes the next index, deselecting sets kNotSelected; selecting a selected controller
// again returns early and so keeps its place in the selection order.
void TController::SetSelected(bool AValue) {
  if (AValue == Selected()) return;
  FSelectionIndex = AValue ? NextSelectionIndex() : kNotSelected;
  NotifyStateChange(kSelectionStateChange);
  if (AValue || !FControllerList || !FControllerList->HasGroupControllers()) return;
  TQvxObservableObject* model = ModelObject();
  if (!model) return;
  // A group counts as selected only with all its members, so deselecting one member deselects the
  // groups that hold it. Each group does the same for the groups around it, and the early return
  // above ends the chain.
  for (TController* group : FControllerList->GroupControllersListing(model)) group->SetSelected(false);
}

// For callers that report the change themselves. The index changes only when the selection
// differs, so a controller that stays selected keeps its place in the order.
void TController::SetWithoutNotification(bool ASelected, TVisibilityState AVisibilityState) {
  storeVisibilityState(AVisibilityState);
  if (ASelected != Selected()) FSelectionIndex = ASelected ? NextSelectionIndex() : kNotSelected;
}

// Snapping takes the controller out of the selection; the snap and the lost selection are reported
// together as one visibility change.
void TController::SetSnappedTo(bool AValue) {
  if (AValue == FSnappedTo) return;
  FSnappedTo = AValue;
  if (AValue) FSelectionIndex = kNotSelected;
  NotifyStateChange(kVisibilityStateChange);
}

// General observers hear of every kind first, then the subject of this kind on the controller,
// then the one on the list. The controller's subjects may be null, while the list makes its own at
// construction.
void TController::NotifyStateChange(int AKind) {
  NotifyObserversOfChange();
  switch (AKind) {
    case kSelectionStateChange:
      if (FSelectedStateObservable) FSelectedStateObservable->NotifyObservers();
      if (FControllerList) FControllerList->SelectedStateObservable()->NotifyObservers();
      break;
    case kVisibilityStateChange:
      if (FVisibilityStateObservable) FVisibilityStateObservable->NotifyObservers();
      if (FControllerList) FControllerList->VisibilityStateObservable()->NotifyObservers();
      break;
    case kStructuralStateChange:
      if (FStructuralStateObservable) FStructuralStateObservable->NotifyObservers();
      if (FControllerList) FControllerList->StructuralStateObservable()->NotifyObservers();
      break;
    default: throw Exception(Format("Unexpected notification type: %d", {AKind}));
  }
}

// A change of the "Active" property also feeds the automatic visibility: the check state is taken
// over and visibility returns to vsAuto, so that a state set by hand does not hide the phase's new
// activity. Every other sender just causes the structural notification.
void TController::Changed(TObject* Sender) {
  auto* property = dynamic_cast<TQvxIntrinsicProperty*>(Sender);
  if (property && property->GetName() == controllers::kActivePropertyName) {
    FAutoParameters.SetHasCheckState(true);
    if (auto* active = dynamic_cast<TIPBoolean*>(property)) FAutoParameters.SetCheckState(active->GetValue());
    SetAndPropagateVisibility(vsAuto, false, TGUID{});
  }
  NotifyStateChange(kStructuralStateChange);
  if (FControllerList) FControllerList->Changed();
}

// Compares what is visible of two controllers, with automatic states resolved: one on vsAuto that
// resolves to vsFullyVisible equals one set to vsFullyVisible. Two nulls are identical, one null
// is not.
bool TController::HasIdenticalAttributes(TController* AController0, TController* AController1) {
  if (AController0 == AController1) return true;
  if (!AController0 || !AController1) return false;
  return AController0->Selected() == AController1->Selected() &&
         AController0->Highlighted() == AController1->Highlighted() &&
         AController0->SnappedTo() == AController1->SnappedTo() &&
         AController0->IsInWrongWorkingMode() == AController1->IsInWrongWorkingMode() &&
         AController0->GetVisibilityState(true) == AController1->GetVisibilityState(true);
}

// Copies the state kept outside the properties; callers such as CopyFrom follow it with
// CopyIntrinsicPropertiesFrom to bring over object, group and visibility.
void TController::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  auto* source = dynamic_cast<TController*>(ASource);
  if (!source) throw EInvalidCast("Invalid class typecast");
  FAutoParameters.Assign(source->FAutoParameters);
  // A selected source gives the copy a new index instead of its own, so the two do not share a
  // number; several copies are therefore ordered by when they were made.
  FSelectionIndex = source->Selected() ? NextSelectionIndex() : kNotSelected;
  FSelectable = source->FSelectable;
  FSnappedTo = source->FSnappedTo;
  FListIndexHint = source->FListIndexHint;
}

// ---------------------------------------------------------------------------
// The controller's properties

TQvxObject* TIPControlledObject::GetValue() const { return controllers::OwnerController(this)->ModelObject(); }

// The owner's read-only check comes before anything is touched, and the property counts as
// initialized even when the value turns out to be the same.
void TIPControlledObject::SetValue(TQvxObject* AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  TController* controller = controllers::OwnerController(this);
  if (AValue == GetValue()) return;
  auto* observable = dynamic_cast<TQvxObservableObject*>(AValue);
  if ((AValue && !observable) || !IsCompatibleValue(AValue))
    throw EIntrinsicPropertyAssignError(Format("Expected property of type %s, but got type %s",
                                               {ExpectedClass()->GetObjectTypeName(), AValue->ClassName()}));
  // Uses storeModelObject and not SetModelObject, which would compare again and send notifications
  // of its own on top of the property's.
  StoreChangedValue([AValue] { return AValue ? AValue->GetName() : std::string("nil"); },
                    [&] { controller->storeModelObject(observable); });
}

void TIPControlledObject::DoAssign(TQvxObject* ASource) {
  // The base part (configuration) without its identifier copy; then the value.
  TQvxIntrinsicProperty::DoAssign(ASource);
  if (const auto* source = dynamic_cast<const TIPQvxObject*>(ASource)) SetValue(source->GetValue());
}

// The group lives in the controller and the property is a view on it, so a direct
// SetControlledObjectGroup shows up here at once.
std::int32_t TIPControlledObjectGroup::GetIntValue() const {
  return static_cast<std::int32_t>(controllers::OwnerController(this)->ControlledObjectGroup());
}

void TIPControlledObjectGroup::SetIntValue(std::int32_t AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  // With the five texts of ControlledObjectGroupStrings, 0 to 4 are accepted and 5 raises "value
  // from 0 to 4 expected".
  if (AValue < 0 || AValue >= EnumerationCount())
    throw EIntrinsicPropertyAssignError(
        Format("Invalid value %d for %s, value from 0 to %d expected", {AValue, GetName(), EnumerationCount() - 1}));
  SetIntValueUnchecked(AValue);
}

// Skips the range check alone: read-only owners still raise, and equal values still return without
// a change.
void TIPControlledObjectGroup::SetIntValueUnchecked(std::int32_t AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  TController* controller = controllers::OwnerController(this);
  if (AValue == GetIntValue()) return;
  StoreChangedValue([AValue] { return IntToStr(AValue); },
                    [&] { controller->storeControlledObjectGroup(static_cast<TControlledObjectGroup>(AValue)); });
}

// Gives the raw state, before forcing and resolving, so that what is saved or copied is the user's
// setting and not its present effect.
std::int32_t TIPVisibilityState::GetIntValue() const {
  return static_cast<std::int32_t>(controllers::OwnerController(this)->RawVisibilityState());
}

void TIPVisibilityState::SetIntValue(std::int32_t AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (AValue < 0 || AValue >= EnumerationCount())
    throw EIntrinsicPropertyAssignError(
        Format("Invalid value %d for %s, value from 0 to %d expected", {AValue, GetName(), EnumerationCount() - 1}));
  SetIntValueUnchecked(AValue);
}

void TIPVisibilityState::SetIntValueUnchecked(std::int32_t AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  TController* controller = controllers::OwnerController(this);
  // Compared and stored raw, without asking a determination: a state that does not suit the model
  // object is kept as given and is forced valid when GetVisibilityState is asked.
  if (AValue == GetIntValue()) return;
  StoreChangedValue([AValue] { return IntToStr(AValue); },
                    [&] { controller->storeVisibilityState(static_cast<TVisibilityState>(AValue)); });
}

// ---------------------------------------------------------------------------
// TControllerLookupTable

void TControllerLookupTable::Clear() {
  // Gives the memory back as well, whereas Empty below keeps the slots for the next filling.
  FSlots.clear();
  FSlots.shrink_to_fit();
  FCount = 0;
}

void TControllerLookupTable::Empty() {
  std::fill(FSlots.begin(), FSlots.end(), TSlot{});
  FCount = 0;
}

// Needs a table with at least one slot. Its size is a power of two, so the mask in the last step
// replaces a division: with 16 slots the low four bits of the mixed value are the index.
std::size_t TControllerLookupTable::slotOf(const TUniqueID& AID) const {
  // Identifiers share their high bits within a run: mix all four words.
  const TGUID& g = AID.Guid;
  std::uint64_t h = g.D1;
  h = h * 0x9E3779B97F4A7C15ull + ((std::uint64_t(g.D2) << 16) | g.D3);
  std::uint64_t tail = 0;
  std::memcpy(&tail, g.D4.data(), sizeof tail);
  h = (h ^ tail) * 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return static_cast<std::size_t>(h) & (FSlots.size() - 1);
}

// Capacities start at 16 and double, which keeps them powers of two as slotOf requires. Growing
// moves every entry, because its slot depends on the table size; Add cannot come back here
// meanwhile, as the new table has room for all of them.
void TControllerLookupTable::grow(std::size_t ACapacity) {
  std::size_t capacity = 16;
  while (capacity < ACapacity) capacity *= 2;
  if (capacity <= FSlots.size()) return;
  std::vector<TSlot> old;
  old.swap(FSlots);
  FSlots.assign(capacity, TSlot{});
  FCount = 0;
  for (const TSlot& slot : old)
    if (slot.Controller) Add(slot.ID, slot.Controller);
}

// Doubles the count so that the table stays at most half full: 100 entries ask for 200 slots and
// get 256.
void TControllerLookupTable::Reserve(std::size_t ACount) { grow(ACount * 2); }

// Grows first, so that a free slot always remains and the probing loops here and in Find come to
// an end. With 16 slots the ninth entry asks for 18 and the table grows to 32.
void TControllerLookupTable::Add(const TUniqueID& AID, TController* AController) {
  if ((FCount + 1) * 2 > FSlots.size()) grow((FCount + 1) * 2);
  for (std::size_t i = slotOf(AID);; i = (i + 1) & (FSlots.size() - 1)) {
    TSlot& slot = FSlots[i];
    if (!slot.Controller) {
      slot.ID = AID;
      slot.Controller = AController;
      ++FCount;
      return;
    }
    // The first controller of an identifier stays; a later one with the same identifier is dropped
    // silently.
    if (TUniqueID::SameIDs(slot.ID, AID)) return;
  }
}

// Walks from the home slot to the first free one, which proves absence. This holds because entries
// are not removed one by one; a single emptied slot would cut off the entries behind it.
TController* TControllerLookupTable::Find(const TUniqueID& AID) const {
  if (FSlots.empty()) return nullptr;
  for (std::size_t i = slotOf(AID);; i = (i + 1) & (FSlots.size() - 1)) {
    const TSlot& slot = FSlots[i];
    if (!slot.Controller) return nullptr;
    if (TUniqueID::SameIDs(slot.ID, AID)) return slot.Controller;
  }
}

// ---------------------------------------------------------------------------
// TControllerList

void TControllerList::ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) {
  inherited::ConstructCreateList(AObjectManager, AOwnsObjects);
  // A list that owns its controllers is the only one that frees them, and a
  // controller reports its changes to its list itself: watching every item
  // would give each controller an observable of its own for nothing. Lists
  // that only borrow controllers (selections) keep watching, so a controller
  // freed by its owner leaves them.
  if (AOwnsObjects) StopWatchingItems();
  FCriticalSection = std::make_unique<std::recursive_mutex>();
  FSelectedStateObservable = std::make_unique<TObservable>(this);
  FStructuralStateObservable = std::make_unique<TObservable>(this);
  FVisibilityStateObservable = std::make_unique<TObservable>(this);
}

// Everything that refers to controllers is dropped before the inherited part lets go of the items.
void TControllerList::_Destroy() {
  // The aggregate of the selection goes first: it watches controllers of this list.
  FAggregateSelectionObserver.reset();
  FAggregateListTranslator.reset();
  FLastControllerOfGeometryObjectCount = 0;
  FControllerOfGeometryObjectIteration = 0;
  FControllerOfGeometryObjectCacheList.reset();
  FHighPerformanceQueryCache.reset();
  FSpareHighPerformanceQueryCache.reset();
  FControllerPhaseCheckStateList.reset();
  FLookup.Clear();
  FLookupValid = false;
  FGroupControllers.clear();
  // Controllers that outlive a list that does not own them forget it.
  if (!OwnsObjects())
    for (int i = 0; i < Count(); ++i)
      if (TController* controller = dynamic_cast<TController*>(TQvxObjectList::GetItem(i)))
        if (controller->ControllerList() == this) controller->SetControllerList(nullptr);
  // Observers hear of the end while the list still has its items. The subjects themselves stay
  // until the inherited part is done, since BeginUpdate and EndUpdate use them without a test.
  for (auto* observable : {&FSelectedStateObservable, &FStructuralStateObservable, &FVisibilityStateObservable})
    if (*observable) (*observable)->NotifyObserversDestroy();
  inherited::_Destroy();
  FSelectedStateObservable.reset();
  FStructuralStateObservable.reset();
  FVisibilityStateObservable.reset();
  FCriticalSection.reset();
}

TController* TControllerList::GetItems(int I) const { return static_cast<TController*>(TQvxObjectList::GetItem(I)); }

// Does not wait: if another thread holds the lock, the caller gets the exception with its message.
// The same thread may enter again, because the mutex is recursive.
std::unique_lock<std::recursive_mutex> TControllerList::tryEnter(const char* AMessage) {
  std::unique_lock<std::recursive_mutex> lock(*FCriticalSection, std::try_to_lock);
  if (!lock.owns_lock()) throw Exception(AMessage);
  return lock;
}

// Builds the register behind AddOrReplace. Null items and controllers without an object are left
// out, and of several controllers for one object the first in the list is kept.
void TControllerList::rebuildLookup() {
  FLookup.Clear();
  const int count = Count();
  FLookup.Reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto* controller = static_cast<TController*>(TQvxObjectList::GetItem(i));
    if (controller && !controller->ModelObjectID().IsEmpty()) FLookup.Add(controller->ModelObjectID(), controller);
  }
  FLookupValid = true;
}

namespace controllers_search {

// The search key of an identifier: its four 32-bit words folded into one.
std::uint32_t KeyOf(const TUniqueID& AID) {
  std::uint32_t words[4];
  static_assert(sizeof words == sizeof AID);
  std::memcpy(words, &AID, sizeof words);
  // Equal identifiers give equal keys, but different ones may collide, so a key match is a
  // candidate that still needs the full comparison.
  return words[0] ^ words[1] ^ words[2] ^ words[3];
}

// Whether a block of keys holds the key: a fixed number of plain comparisons,
// which the compiler turns into vector instructions.
constexpr int kKeyBlock = 64;
inline bool BlockHolds(const std::uint32_t* AKeys, std::uint32_t AKey) {
  std::uint32_t any = 0;
  for (int i = 0; i < kKeyBlock; ++i) any |= static_cast<std::uint32_t>(AKeys[i] == AKey);
  return any != 0;
}

}  // namespace controllers_search

// Keys are stored by list position so that blocks of them can be scanned without touching the
// controllers. A null item keeps the fill value, and the later check of a candidate therefore
// tests for null.
void TControllerList::rebuildSearchIndex() {
  const int count = Count();
  FSearchKeys.assign(static_cast<std::size_t>(count), 0);
  FSearchMappings.clear();
  for (int i = 0; i < count; ++i) {
    auto* controller = static_cast<TController*>(TQvxObjectList::GetItem(i));
    if (!controller) continue;
    FSearchKeys[static_cast<std::size_t>(i)] = controllers_search::KeyOf(controller->FModelObjectID);
    // Positions are appended in ascending order, which the binary search in searchControllerOf
    // depends on.
    if (controller->FModelIsSourceMapping) FSearchMappings.push_back(i);
  }
  FSearchIndexValid = true;
}

// Finds the controller whose model object is the given one, or whose mapping has it as source. The
// index is brought up to date before the ranges start, because they may run on several threads and
// only read it.
TController* TControllerList::searchControllerOf(const TQvxObservableObject* AGeometryObject) {
  using namespace controllers_search;
  if (!FSearchIndexValid || FSearchKeys.size() != static_cast<std::size_t>(Count())) rebuildSearchIndex();
  // A controller's model object is the target when it holds the target's
  // identifier in the target's register: compared without resolving the
  // identifier, so that the chunks take no lock. An object freed or being
  // destroyed is the model object of no controller.
  const bool targetLive = !AGeometryObject->IsFreedOrBeingDestroyed();
  const TUniqueID targetID = AGeometryObject->UniqueID();
  const std::uint32_t targetKey = KeyOf(targetID);
  TUniqueIDRegister* targetRegister = AGeometryObject->IssuingUIDRegister() ? AGeometryObject->IssuingUIDRegister()
                                                                            : AGeometryObject->DefaultUIDRegister();
  auto itemAt = [this](int AIndex) { return static_cast<TController*>(TQvxObjectList::GetItem(AIndex)); };
  auto isTarget = [&](int AIndex) {
    TController* controller = itemAt(AIndex);
    return controller && TUniqueID::SameIDs(controller->FModelObjectID, targetID) &&
           controller->FModelObjectRegister == targetRegister;
  };
  // The controller of a mapping whose source is the target.
  auto isMappingOfTarget = [&](int AIndex) {
    // The item needs no null test, since only existing controllers enter the list of mappings. The
    // cast may still fail if the mapping has died since.
    auto* mapping = dynamic_cast<ISourceToCutObjectsMapping*>(itemAt(AIndex)->ModelObject());
    return mapping && mapping->MappedSourceObject() == AGeometryObject;
  };
  const std::uint32_t* keys = FSearchKeys.data();
  const std::vector<int>& mappings = FSearchMappings;
  std::atomic<TController*> result{nullptr};
  // A range is walked upwards in blocks; before each block it stops when any
  // range has found the controller. The first match of the range wins there.
  auto searchRange = [&](int AFrom, int ATo) {
    // Places the iterator on the first mapping at or after the start of this range, so ranges can
    // be searched independently of each other.
    auto mapping = std::lower_bound(mappings.begin(), mappings.end(), AFrom);
    for (int block = AFrom; block <= ATo; block += kKeyBlock) {
      // A relaxed read is enough: seeing the result late costs one more block of searching and
      // changes nothing else.
      if (result.load(std::memory_order_relaxed)) return;
      const int last = std::min(ATo, block + kKeyBlock - 1);
      // Both bounds are inclusive. In a range from 0 to 99, the block 0 to 63 is full and goes to
      // BlockHolds, while 64 to 99 has 36 keys and takes std::find, as BlockHolds would read past
      // its end.
      const bool keyInBlock = targetLive && (last - block + 1 == kKeyBlock ? BlockHolds(keys + block, targetKey)
                                                                           : std::find(keys + block, keys + last + 1,
                                                                                       targetKey) != keys + last + 1);
      const bool mappingInBlock = mapping != mappings.end() && *mapping <= last;
      // A skipped block contains no mapping, so the iterator still points to the right one for the
      // next block.
      if (!keyInBlock && !mappingInBlock) continue;
      for (int i = block; i <= last; ++i) {
        const bool isMapping = mapping != mappings.end() && *mapping == i;
        if (isMapping) ++mapping;
        // The cheap key test stands before the full comparison. Mappings are tested even when the
        // target is no longer live.
        if ((targetLive && keys[i] == targetKey && isTarget(i)) || (isMapping && isMappingOfTarget(i))) {
          result.store(itemAt(i));
          return;
        }
      }
    }
  };
  const int count = Count();
  // Below two chunks' worth of controllers, starting threads is not worth it. This path also
  // returns the match with the lowest index, while with several ranges any of multiple matches may
  // be returned.
  if (count < 2 * kMinControllersPerSearchChunk) {
    // One chunk: searched here, in list order.
    if (count > 0) searchRange(0, count - 1);
  } else {
    TQvxTaskController::ExecuteThreadedLoopNoProgress("ControllerOfGeometryObject", searchRange, count,
                                                      kMinControllersPerSearchChunk, tppNormal);
  }
  return result.load();
}

// Chooses among three ways: the register in high performance mode, the pointer cache once the same
// list has been queried often enough, and the full search otherwise.
TController* TControllerList::ControllerOfGeometryObject(const TQvxObservableObject* AGeometryObject) {
  if (!AGeometryObject) return nullptr;
  if (FHighPerformanceQueryLevel > 0) {
    // The register holds identifiers; an object freed (also with undo) or being
    // destroyed has no controller, as the search would say.
    if (!FHighPerformanceQueryCache || AGeometryObject->IsFreedOrBeingDestroyed()) return nullptr;
    TController* found = FHighPerformanceQueryCache->Find(AGeometryObject->UniqueID());
    // The identifier of an object of another register (another project) is not
    // the same object.
    if (found && !found->FModelIsSourceMapping) {
      TUniqueIDRegister* targetRegister = AGeometryObject->IssuingUIDRegister() ? AGeometryObject->IssuingUIDRegister()
                                                                                : AGeometryObject->DefaultUIDRegister();
      if (found->FModelObjectRegister != targetRegister) return nullptr;
    }
    return found;
  }
  {
    std::unique_lock<std::recursive_mutex> lock =
        tryEnter("Race condition: TControllerList.ControllerOfGeometryObject is locked.");
    const int count = Count();
    // Queries are counted as long as the list keeps its size and is large enough to gain from a
    // cache. The test for equality with the threshold makes the cache once; the counter then runs
    // past it.
    if (FLastControllerOfGeometryObjectCount > 0 && FLastControllerOfGeometryObjectCount == count &&
        count >= kMinControllersForLookupCache) {
      if (++FControllerOfGeometryObjectIteration == kLookupCacheIteration)
        FControllerOfGeometryObjectCacheList = std::make_unique<TControllerCacheList>(this);
    } else {
      resetLookupStatistics();
    }
    if (FControllerOfGeometryObjectIteration >= kLookupCacheIteration) {
      if (!FControllerOfGeometryObjectCacheList)
        throw Exception("Iteration over threshold, but FControllerOfGeometryObjectCacheList is nil.");
      if (TController* cached = FControllerOfGeometryObjectCacheList->ControllerOfGeometryObject(AGeometryObject)) {
        // The cache is keyed by address and a controller may have got another object since, so a
        // hit is confirmed with the current object before it is returned.
        if (cached->ModelObject() == AGeometryObject) return cached;
        // The controller now stands for another object: the cache is stale and
        // is built afresh after three more queries.
        FLastControllerOfGeometryObjectCount = -1;
        FControllerOfGeometryObjectIteration = 0;
      }
    }
  }
  // Also reached after a miss in the cache: that cache holds model objects but not the sources of
  // mappings, which the search does find.
  return searchControllerOf(AGeometryObject);
}

// The outermost call builds a register of the controllers as they are now; nested calls just
// count. ListNotification does not update it, so a controller added within the mode is not found
// until the mode has ended and begun again.
void TControllerList::BeginHighPerformanceQueryMode() {
  if (FHighPerformanceQueryLevel++ > 0) return;
  if (FHighPerformanceQueryLevel != 1) return;  // coming back from an unbalanced end
  const int count = Count();
  std::unique_ptr<TControllerLookupTable> cache = std::move(FSpareHighPerformanceQueryCache);
  // A register far too large for the list now is not worth keeping.
  if (!cache || cache->Capacity() > 8 * static_cast<std::size_t>(count) + 64)
    cache = std::make_unique<TControllerLookupTable>();
  else cache->Empty();
  cache->Reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto* controller = static_cast<TController*>(TQvxObjectList::GetItem(i));
    if (!controller || controller->ModelObjectID().IsEmpty()) continue;
    // The controller keeps its object's identifier: no look-up in the object's
    // register, except for a mapping, whose source is asked for. Whether the
    // object still lives is looked at when it is queried.
    if (!controller->FModelIsSourceMapping) {
      cache->Add(controller->ModelObjectID(), controller);
      continue;
    }
    TQvxObservableObject* model = controller->ModelObject();
    if (!model) continue;
    // A mapping goes in twice, under its own identifier and under its source's, so a query for
    // either object leads to the same controller. An identifier already present keeps its earlier
    // controller.
    cache->Add(model->UniqueID(), controller);
    if (auto* mapping = dynamic_cast<ISourceToCutObjectsMapping*>(model))
      if (TQvxObservableObject* source = mapping->MappedSourceObject()) cache->Add(source->UniqueID(), controller);
  }
  FHighPerformanceQueryCache = std::move(cache);
}

void TControllerList::EndHighPerformanceQueryMode() {
  // The outermost end keeps the register as a spare instead of freeing it, for the next
  // BeginHighPerformanceQueryMode.
  if (FHighPerformanceQueryLevel-- == 1) FSpareHighPerformanceQueryCache = std::move(FHighPerformanceQueryCache);
  if (FHighPerformanceQueryLevel < 0) throw Exception("Unbalanced performance query mode calls!");
}

// The outermost lock clears the flag, so the first UpdateFromSource inside it still brings the
// parent pairs up to date; later ones return at once until the lock is released.
void TControllerList::LockParentListUpdate(bool ALock) {
  if (ALock) {
    if (FParentListUpdateLockCount++ == 0) FParentListUpdated = false;
    return;
  }
  if (FParentListUpdateLockCount == 0) throw Exception("Unbalanced lock/unlock of TControllerList.");
  --FParentListUpdateLockCount;
}

// ---------------------------------------------------------------------------
// TControllerCacheList

TControllerCacheList::TControllerCacheList(const TControllerList* AControllerList) {
  // Takes the resolved objects at this moment, so controllers whose object is gone are left out.
  // For an object with several controllers, emplace keeps the first.
  const int count = AControllerList->Count();
  FCache.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    if (TController* controller = AControllerList->GetItems(i))
      if (TQvxObservableObject* model = controller->ModelObject()) FCache.emplace(model, controller);
}

TController* TControllerCacheList::ControllerOfGeometryObject(const TQvxObservableObject* AGeometryObject) const {
  auto it = FCache.find(AGeometryObject);
  return it == FCache.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Relations

namespace controllers {

// Null when the object's accessor is of another class; callers then treat the object as having no
// subgroups.
TOAQvxObservableObject* ObservableAccessorOf(TQvxObservableObject* AObject) {
  return dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(AObject));
}

}  // namespace controllers

// Walks the subgroups that the model object's accessor reports and adds their controllers. The
// target may receive the same controller more than once; CreateControllerList removes the
// duplicates at the end.
void TController::CollectChildControllers(TControllerList* ATargetList, bool ARecursive) {
  TQvxObservableObject* model = ModelObject();
  if (!model) return;
  TOAQvxObservableObject* accessor = controllers::ObservableAccessorOf(model);
  if (!accessor) return;
  auto offer = [&](TObject* AObject) {
    // A subgroup may be a controller already or a model object, whose controller is then looked up
    // in this controller's list. Without a list, or without a controller for the object, it is
    // passed over along with everything below it.
    TController* controller = dynamic_cast<TController*>(AObject);
    if (!controller && FControllerList)
      if (auto* observable = dynamic_cast<TQvxObservableObject*>(AObject))
        controller = FControllerList->ControllerOfGeometryObject(observable);
    if (!controller) return;
    ATargetList->Add(controller);
    if (ARecursive) controller->CollectChildControllers(ATargetList, true);
  };
  const int subgroups = accessor->SubgroupCount(model);
  for (int i = 0; i < subgroups; ++i) {
    TObject* subgroup = accessor->Subgroup(model, i);
    if (auto* wrapper = dynamic_cast<TObservableObjectListWrapper*>(subgroup)) {
      if (TQvxObservableObjectList* items = wrapper->List())
        for (int j = 0; j < items->Count(); ++j) offer(items->GetItem(j));
      // The members of a wrapped list are offered in any case; the wrapper itself counts as a
      // child only when it can have a controller.
      if (!wrapper->IsSubjectToControllers()) continue;
    }
    offer(subgroup);
  }
  const int extras = accessor->ExtraSubgroupCount(model);
  for (int i = 0; i < extras; ++i) offer(accessor->ExtraSubgroup(model, i));
}

QvxPtr<TControllerList> TController::CreateControllerList(TControllerRelation AControllerRelation) {
  // The result borrows its controllers: created as not owning, it can be freed without freeing
  // them.
  QvxPtr<TControllerList> result =
      MetaClassAccess::Downcast<TControllerList>(GetControllerListClass()->Create(nullptr, false));
  TryFinally(
      [&] {
        switch (AControllerRelation) {
          case crNoRelation: break;
          case crChildren: CollectChildControllers(result.get(), false); break;
          case crChildrenRecursive: CollectChildControllers(result.get(), true); break;
          case crParents:
            if (FControllerList) {
              // The pairs are shared by the list and refreshed before use, since the list may have
              // changed since the last question.
              TControllerParentsList& parents = FControllerList->ControllerParentsList();
              parents.UpdateFromSource(FControllerList);
              parents.FillListWithParentsOf(this, result.get());
            }
            break;
        }
      },
      [&] { result->RemoveDuplicates(); });
  return result;
}

// Looks at the child alone. It agrees with the sort order below because the child is the first
// criterion there, so a binary search by child works on the fully sorted pairs.
bool TControllerParentsList::ComparerByChild(const TControllerWithAParent& ALeft,
                                             const TControllerWithAParent& ARight) {
  return TUniqueID::Compare(ALeft.FChildID, ARight.FChildID) < 0;
}

bool TControllerParentsList::ComparerByChildAndParent(const TControllerWithAParent& ALeft,
                                                      const TControllerWithAParent& ARight) {
  const int byChild = TUniqueID::Compare(ALeft.FChildID, ARight.FChildID);
  if (byChild != 0) return byChild < 0;
  return TUniqueID::Compare(ALeft.FParentID, ARight.FParentID) < 0;
}

// Keeps the pairs of child and parent up to date, with checks that go from cheap to costly: the
// lock flag, the state number, then the fingerprint of the list. Only a new fingerprint leads to a
// rebuild.
void TControllerParentsList::UpdateFromSource(TControllerList* AControllerList) {
  if (AControllerList->FParentListUpdateLockCount > 0 && AControllerList->FParentListUpdated) return;
  AControllerList->FParentListUpdated = true;
  const std::int32_t state = AControllerList->UniqueStateNumber();
  if (AControllerList == FLastSourceControllerList && state == FControllerListUniqueStateNumber) return;
  FLastSourceControllerList = AControllerList;
  FControllerListUniqueStateNumber = state;
  const TFingerprint fingerprint = TObjectFingerprint::CreateListFingerprintOfGUIDs(AControllerList);
  // The state number also moves when items leave and return; an equal fingerprint then spares the
  // walk through all accessors.
  if (TObjectFingerprint::CompareFingerprints(fingerprint, FControllerListFingerprint) == 0) return;
  FControllerListFingerprint = fingerprint;
  ++FRebuildCount;
  FPairs.clear();
  for (int i = 0; i < AControllerList->Count(); ++i) {
    TController* parent = AControllerList->GetItems(i);
    if (!parent) continue;
    TQvxObservableObject* model = parent->ModelObject();
    if (!model) continue;
    TOAQvxObservableObject* accessor = controllers::ObservableAccessorOf(model);
    if (!accessor) continue;
    const int subgroups = accessor->SubgroupCount(model);
    for (int j = 0; j < subgroups; ++j) {
      TObject* subgroup = accessor->Subgroup(model, j);
      if (!subgroup) continue;
      TQvxObservableObject* child = nullptr;
      // A subgroup given as a controller is replaced by its model object, so the pairs are keyed
      // by model objects throughout, as FillListWithParentsOf expects.
      if (auto* controller = dynamic_cast<TController*>(subgroup)) child = controller->ModelObject();
      else child = dynamic_cast<TQvxObservableObject*>(subgroup);
      if (!child) continue;
      FPairs.push_back(TControllerWithAParent{child, parent, child->UniqueID(), parent->UniqueID()});
    }
  }
  std::sort(FPairs.begin(), FPairs.end(), ComparerByChildAndParent);
}

// False means that no pair names the object as a child, or that the controller has no object. True
// can still come with nothing added, when the one parent is the controller itself.
bool TControllerParentsList::FillListWithParentsOf(TController* AController, TControllerList* ATargetList) const {
  TQvxObservableObject* model = AController->ModelObject();
  if (!model) return false;
  TControllerWithAParent key;
  key.FChildID = model->UniqueID();
  // Finds the first pair of this child; the loop below then takes the run of pairs with the same
  // child, which the sorting has placed side by side.
  auto it = std::lower_bound(FPairs.begin(), FPairs.end(), key, ComparerByChild);
  if (it == FPairs.end() || !TUniqueID::SameIDs(it->FChildID, key.FChildID)) return false;
  for (; it != FPairs.end() && TUniqueID::SameIDs(it->FChildID, key.FChildID); ++it)
    if (it->FModelObjectParentController != AController) ATargetList->Add(it->FModelObjectParentController);
  return true;
}

// Keeps one controller per model object. Callers must go on with the returned controller, because
// the one passed in may have been freed. A controller without a model object is added without
// looking for a duplicate.
TController* TControllerList::AddOrReplace(TController* AController) {
  std::unique_lock<std::recursive_mutex> lock = tryEnter("Race condition: TControllerList.AddOrReplace is locked.");
  TController* present = nullptr;
  if (AController->ModelObject()) {
    if (!FLookupValid) rebuildLookup();
    present = FLookup.Find(AController->ModelObjectID());
  }
  if (!present) {
    Add(AController);
    return AController;
  }
  if (present == AController) return AController;
  if (present->IsFreedOrBeingDestroyed()) {
    // The old controller is on its way out, so the new one takes over its position and the list
    // order is preserved.
    SetItems(IndexOf(present), AController);
    return AController;
  }
  // An owning list would have taken the new controller over, so it frees the unwanted one;
  // otherwise it stays with the caller.
  if (OwnsObjects()) AController->Free();
  return present;
}

// Packing first removes null items, so the loop can use each item untested. It runs backwards
// because a deletion shifts the items behind it.
void TControllerList::RemoveControllersWithoutModelObject() {
  Pack();
  for (int i = Count() - 1; i >= 0; --i)
    if (!GetItems(i)->ModelObject()) Delete(i);
}

int TControllerList::IndexOfName(const std::string& AName) const {
  for (int i = 0; i < Count(); ++i)
    if (TController* controller = GetItems(i); controller && SameTextAscii(controller->GetName(), AName)) return i;
  return -1;
}

int TControllerList::SelectedCount() const {
  int result = 0;
  for (int i = 0; i < Count(); ++i)
    if (TController* controller = GetItems(i); controller && controller->Selected()) ++result;
  return result;
}

// Orders by selection index, the order in which the controllers were selected, and not by list
// position. The returned list borrows the controllers.
QvxPtr<TControllerList> TControllerList::CreateSelectedControllerList_CorrectlySorted() const {
  QvxPtr<TControllerList> result = MetaClassAccess::Downcast<TControllerList>(ListClassType().Create(nullptr, false));
  std::vector<TController*> selected;
  for (int i = 0; i < Count(); ++i)
    if (TController* controller = GetItems(i); controller && controller->Selected()) selected.push_back(controller);
  std::stable_sort(selected.begin(), selected.end(),
                   [](TController* a, TController* b) { return a->SelectionIndex() < b->SelectionIndex(); });
  for (TController* controller : selected) result->Add(controller);
  return result;
}

// Finds the lowest selection index in one pass, without building and sorting a list; null when
// nothing is selected.
TController* TControllerList::FirstSelectedItem() const {
  TController* first = nullptr;
  for (int i = 0; i < Count(); ++i) {
    TController* controller = GetItems(i);
    if (controller && controller->Selected() && (!first || controller->SelectionIndex() < first->SelectionIndex()))
      first = controller;
  }
  return first;
}

// Wraps a bulk change so that observers hear of it once and the queries it causes are fast. The
// layers close from the inside out, also on an exception: observers woken by EndUpdate still run
// in high performance mode and under the parent list lock.
void TControllerList::PerformSelectionOperation(const TSelectionOperation& AOperation) {
  LockParentListUpdate(true);
  TryFinally(
      [&] {
        BeginHighPerformanceQueryMode();
        TryFinally(
            [&] {
              BeginUpdate();
              TryFinally([&] { AOperation(); }, [&] { EndUpdate(); });
            },
            [&] { EndHighPerformanceQueryMode(); });
      },
      [&] { LockParentListUpdate(false); });
}

void TControllerList::SelectAll() {
  PerformSelectionOperation([&] {
    for (int i = 0; i < Count(); ++i)
      if (TController* controller = GetItems(i)) controller->SetSelected(true);
  });
}

void TControllerList::DeselectAll() {
  PerformSelectionOperation([&] {
    for (int i = 0; i < Count(); ++i)
      if (TController* controller = GetItems(i)) controller->SetSelected(false);
  });
}

void TControllerList::ExpandSelection(TController* AController, TDeselectBehaviour ADeselectBehaviour) {
  // Done before the operation starts, so the query register is built from the cleaned list and
  // holds no controller that is removed here.
  RemoveControllersWithoutModelObject();
  PerformSelectionOperation([&] {
    // With dbDeselectOthersWhenNew, a click on a selected controller keeps the rest of the
    // selection, while one on an unselected controller replaces it. A null controller with
    // dbDeselectOthers clears the selection.
    const bool deselectOthers =
        ADeselectBehaviour == dbDeselectOthers ||
        (ADeselectBehaviour == dbDeselectOthersWhenNew && AController && !AController->Selected());
    if (deselectOthers) {
      for (int i = 0; i < Count(); ++i)
        if (TController* controller = GetItems(i)) controller->SetSelected(controller == AController);
    } else if (AController) {
      AController->SetSelected(true);
    }
  });
}

// Follows the rules of ExpandSelection for the highlight, and returns whether any controller
// changed so that the caller can skip a redraw.
bool TControllerList::ExpandHighlighting(TController* AController, TDeselectBehaviour ADeselectBehaviour) {
  const bool deselectOthers =
      ADeselectBehaviour == dbDeselectOthers ||
      (ADeselectBehaviour == dbDeselectOthersWhenNew && AController && !AController->Highlighted());
  if (deselectOthers) {
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
      TController* controller = GetItems(i);
      if (!controller) continue;
      const bool highlight = controller == AController;
      changed = changed || controller->Highlighted() != highlight;
      controller->SetHighlighted(highlight);
    }
    return changed;
  }
  if (!AController) return false;
  const bool changed = !AController->Highlighted();
  AController->SetHighlighted(true);
  return changed;
}

// The list of groups is reused while the state number stands still. ListNotification moves that
// number, so adding or removing a controller leads to a new pass here.
void TControllerList::updateGroupControllers() {
  const std::int32_t state = FUniqueStateNumber.load();
  if (FGroupControllersValid && FGroupControllersState == state) return;
  FGroupControllers.clear();
  for (int i = 0; i < Count(); ++i) {
    TController* controller = GetItems(i);
    if (controller && controller->FModelIsGroup) FGroupControllers.push_back(controller);
  }
  FGroupControllersState = state;
  FGroupControllersValid = true;
}

bool TControllerList::HasGroupControllers() {
  updateGroupControllers();
  return !FGroupControllers.empty();
}

std::vector<TController*> TControllerList::GroupControllersListing(const TQvxObservableObject* AModelObject) {
  std::vector<TController*> result;
  if (!AModelObject) return result;
  updateGroupControllers();
  for (TController* controller : FGroupControllers) {
    // The remembered kind can outlive the group, so the object is resolved and cast again, and a
    // dead group drops out.
    auto* group = dynamic_cast<TQvxGroup*>(controller->ModelObject());
    if (group && group->HasItem(AModelObject)) result.push_back(controller);
  }
  return result;
}

// Replaces the content with copies of the other list's controllers. The list is cleared before the
// source is read, so source and target must be different lists.
void TControllerList::CopyFrom(TControllerList* AControllerList) {
  BeginUpdate();
  TryFinally(
      [&] {
        Clear();
        for (int i = 0; i < AControllerList->Count(); ++i) {
          TController* source = AControllerList->GetItems(i);
          if (!source) continue;
          QvxPtr<TController> copy = MetaClassAccess::Downcast<TController>(source->ClassType().Create(nullptr));
          copy->Assign(source);
          copy->CopyIntrinsicPropertiesFrom(source, TCopyIPOptions{});
          copy->SetControllerList(this);
          Add(copy.get());
          // The pointer guards the copy until Add has succeeded; released earlier, a failing step
          // would leak the copy, and kept longer, it would be freed under the list.
          static_cast<void>(copy.release());
        }
      },
      [&] { EndUpdate(); });
}

// Carries the state of this list's controllers over to those of the other list that stand for the
// same objects; targets without a counterpart here stay unchanged.
void TControllerList::ApplyTo(TControllerList* AControllerList) {
  AControllerList->BeginUpdate();
  TryFinally(
      [&] {
        // Guarantees that each target in the loop exists and had a model object when the loop
        // began.
        AControllerList->RemoveControllersWithoutModelObject();
        BeginHighPerformanceQueryMode();
        TryFinally(
            [&] {
              for (int i = 0; i < AControllerList->Count(); ++i) {
                TController* target = AControllerList->GetItems(i);
                TController* source = ControllerOfGeometryObject(target->ModelObject());
                if (!source) continue;
                target->Assign(source);
                target->CopyIntrinsicPropertiesFrom(source, TCopyIPOptions{});
              }
            },
            [&] { EndHighPerformanceQueryMode(); });
      },
      [&] { AControllerList->EndUpdate(); });
}

void TControllerList::BeginUpdate() {
  inherited::BeginUpdate();
  FSelectedStateObservable->BeginUpdate();
  FVisibilityStateObservable->BeginUpdate();
  FStructuralStateObservable->BeginUpdate();
}

// Ends the updates in the reverse order of BeginUpdate. The nesting makes each step run even when
// an observer of an earlier one throws; otherwise a subject would stay in its update and hold back
// later notifications.
void TControllerList::EndUpdate() {
  TryFinally(
      [&] {
        TryFinally(
            [&] {
              TryFinally([&] { FStructuralStateObservable->EndUpdate(); },
                         [&] { FVisibilityStateObservable->EndUpdate(); });
            },
            [&] { FSelectedStateObservable->EndUpdate(); });
      },
      [&] { inherited::EndUpdate(); });
}

void TControllerList::Changed() { DoChanged(); }

void TControllerList::DoChanged() { inherited::Changed(); }

// The one place where changes of membership invalidate derived data: the state number for groups
// and parents, the query statistics, the search index and the register behind AddOrReplace.
void TControllerList::ListNotification(TQvxObject* AItem, TListNotification AAction) {
  inherited::ListNotification(AItem, AAction);
  FUniqueStateNumber.fetch_add(1);
  resetLookupStatistics();
  FSearchIndexValid = false;
  // A removed item may be gone already: only added items are looked at.
  if (AAction != TListNotification::lnAdded) {
    FLookupValid = false;
  } else if (FLookupValid) {
    // An addition extends a valid register in place, so that a series of AddOrReplace calls does
    // not rebuild it each time.
    if (auto* controller = dynamic_cast<TController*>(AItem); controller && !controller->ModelObjectID().IsEmpty())
      FLookup.Add(controller->ModelObjectID(), controller);
  }
}

void TControllerList::Clear() {
  inherited::Clear();
  if (FControllerPhaseCheckStateList) FControllerPhaseCheckStateList->Clear();
  FLookup.Clear();
  FLookupValid = false;
}

// ---------------------------------------------------------------------------
// The basic classes

const TControllerVisibilityDeterminationClass* TControllerBasic::GetVisibilityDeterminationClass() const {
  return &TControllerVisibilityDeterminationBasic::StaticClassType();
}

const TQvxObjectListClass* TControllerBasic::GetControllerListClass() const {
  return &TControllerListBasic::StaticClassType();
}

// ---------------------------------------------------------------------------
// The selection as one aggregate

void TControllerList::TAggregateTranslatorFree::operator()(TCTAggregateListToController* ATranslator) const noexcept {
  // Kept where the complete class is known, since deleting through an incomplete type would not
  // run its destructor.
  delete ATranslator;
}

const TClassTranslatorClass* TControllerList::GetAggregateListTranslatorClass() const {
  throw EAbstractError("Abstract Error");
}

const TClassTranslatorClass* TControllerListBasic::GetAggregateListTranslatorClass() const {
  return &TCTAggregateListToControllerBasic::StaticClassType();
}

// Makes the translator once and brings it up to date on demand. The observer merely marks it
// invalid, so many selection changes in a row cost one translation, at the next question.
TCTAggregateListToController* TControllerList::ensureAggregateListTranslator() {
  if (!FAggregateListTranslator) {
    std::unique_ptr<TClassTranslator_Virtual> made = GetAggregateListTranslatorClass()->Create();
    auto* translator = dynamic_cast<TCTAggregateListToController*>(made.get());
    if (!translator) throw EInvalidCast("Invalid class typecast");
    // Given up only after the cast has succeeded, so a translator of the wrong class is still
    // freed when the exception leaves.
    made.release();
    FAggregateListTranslator.reset(translator);
    translator->SetLeadingControllerList(this);
    translator->SetTranslationValid(false);
    // A change of the selection or of the list's structure calls for a new aggregate.
    FAggregateSelectionObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject*) {
      if (FAggregateListTranslator) FAggregateListTranslator->SetTranslationValid(false);
    }));
    SelectedStateObservable()->AttachObserver(FAggregateSelectionObserver.get());
    StructuralStateObservable()->AttachObserver(FAggregateSelectionObserver.get());
  }
  TCTAggregateListToController* translator = FAggregateListTranslator.get();
  if (!translator->TranslationValid()) {
    // Translates when the selection really differs or when there are no controllers yet. If it has
    // returned to what the aggregate already holds, the existing controllers stay and are declared
    // valid again.
    if (RefreshAggregateList(translator->AggregateList(), false, false) || translator->Controllers()->Count() == 0) {
      translator->SetTranslationValid(false);
      translator->Translate();
    } else {
      translator->SetTranslationValid(true);
    }
    translator->UpdateControllerVisibilities();
  }
  return translator;
}

TAggregateList* TControllerList::AsAggregateList() { return ensureAggregateListTranslator()->AggregateList(); }

TController* TControllerList::AsAggregateListController() {
  TControllerList* controllers = ensureAggregateListTranslator()->Controllers();
  // The second controller of the translator's list is the one handed out; null as long as the list
  // has fewer than two.
  return controllers->Count() > 1 ? controllers->GetItems(1) : nullptr;
}

// Builds the selection in a list of its own and writes it to the target only if it differs or a
// rebuild is forced, so an unchanged aggregate is left alone. The result tells whether the target
// was written.
bool TControllerList::RefreshAggregateList(TObject* AAggregateList, bool AGroupsPrevail, bool AForceRebuild) {
  auto* target = dynamic_cast<TAggregateList*>(AAggregateList);
  if (!target) throw EInvalidCast("Invalid class typecast");
  QvxPtr<TAggregateList> selection = TAggregateList::Create(nullptr);
  QvxPtr<TControllerList> selected = CreateSelectedControllerList_CorrectlySorted();
  for (int i = 0; i < selected->Count(); ++i) selection->Add(selected->GetItems(i));
  selection->FilterGroups(AGroupsPrevail);
  bool differs = selection->Count() != target->Count() || selection->GetName() != target->GetName();
  // Compares position by position, so the same objects selected in another order count as a
  // difference.
  for (int i = 0; i < selection->Count() && !differs; ++i)
    differs = selection->UncontrolledItems(i) != target->UncontrolledItems(i);
  if (!differs && !AForceRebuild) return false;
  target->AssignListData(selection.get());
  return true;
}

void RegisterControllerClasses() {
  // The enumeration properties register with their declarations; the reference does not.
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TIPControlledObject::StaticClassType());
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TControllerBasic::StaticClassType());
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TControllerListBasic::StaticClassType());
}

// Takes back the three registrations made above; the enumeration properties that came with the
// declarations are not touched.
void UnregisterControllerClasses() {
  TQvxObjectClassRegistry::UnregisterClass(&TIPControlledObject::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TControllerListBasic::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TControllerBasic::StaticClassType());
}

}  // namespace qvx
