/*
 * Works out a check state per controller for one phase and turns the result into automatic
 * visibilities. TControllerList::InitializeForPhase drives it: the old states are copied, the list
 * is filled and determined by Initialize, sorted, and compared with the copy when the phase
 * changed. FList owns the states, while FCache (by unique ID) and FByController (by pointer) only
 * refer to them and must be emptied or invalidated whenever FList changes. While expensive
 * operations are locked, just the request is recorded, and the outermost unlock carries it out.
 */
#include "ui/explorer/PhaseCheckStates.h"

#include <algorithm>

#include "commands/OAQvxObservable.h"
#include "model/StagedUserFeatures.h"
#include "ui/explorer/UserFeatureAggregatedAccessStrategy.h"
#include "objects/ObjectAccessors.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace phase_check_states {

TControllerCheckState OfActive(bool AActive) { return AActive ? ccsChecked : ccsUnchecked; }

// A current check state combined with another: "no children" gives way, equal
// states stay, anything else is mixed.
TControllerCheckState Combine(TControllerCheckState ACurrent, TControllerCheckState AOther) {
  // Mixed can't be left again: mixed with checked falls through to the last line and stays mixed.
  // determineCheckState relies on this when it stops at the first mixed result.
  if (ACurrent == ccsNoChildren) return AOther;
  if (AOther == ccsNoChildren || AOther == ACurrent) return ACurrent;
  return ccsMixed;
}

// An item of comma text: quoted when it holds a blank, comma or quote.
std::string CommaTextItem(const std::string& AItem) {
  // An empty item is quoted too, or it would leave no trace between two commas. Quotes inside are
  // doubled: say "b" becomes "say ""b""".
  if (AItem.find_first_of(" ,\"") == std::string::npos && !AItem.empty()) return AItem;
  std::string quoted = "\"";
  for (char c : AItem) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace phase_check_states

int TControllerPhaseCheckState::Depth() const {
  int depth = 0;
  // The bound ends the walk on a parent chain that loops back on itself; the depth is then 1048577
  // (2^20 + 1).
  for (const TControllerPhaseCheckState* parent = FParentControllerPhaseCheckState; parent && depth <= 1 << 20;
       parent = parent->FParentControllerPhaseCheckState)
    ++depth;
  return depth;
}

// The parent is copied as a plain pointer, so it still names a state of the source's list;
// CopyFrom redirects it afterwards. FInProgress is left out, as it has a meaning only during a
// running determination.
void TControllerPhaseCheckState::Assign(const TControllerPhaseCheckState& AControllerPhaseCheckState) {
  FController = AControllerPhaseCheckState.FController;
  FParentControllerPhaseCheckState = AControllerPhaseCheckState.FParentControllerPhaseCheckState;
  FCheckState = AControllerPhaseCheckState.FCheckState;
  FIsDetermined = AControllerPhaseCheckState.FIsDetermined;
}

// ---------------------------------------------------------------------------

TControllerPhaseCheckStateList::TControllerPhaseCheckStateList() { ReinitializeCache(); }

TControllerPhaseCheckStateList::~TControllerPhaseCheckStateList() {
  FList.clear();
  std::lock_guard<std::mutex> lock(FCacheLock);
  FCache.reset();
}

void TControllerPhaseCheckStateList::Clear() {
  FList.clear();
  changed();
  // The cache would point at freed states: it is emptied with them.
  std::lock_guard<std::mutex> lock(FCacheLock);
  if (FCache) FCache->Clear();
}

const TControllerPhaseCheckState* TControllerPhaseCheckStateList::firstOf(const TController* AController) const {
  if (!FByControllerValid) {
    FByController.clear();
    FByController.reserve(FList.size());
    // emplace leaves an existing key alone, so the state with the lowest index wins when a
    // controller occurs more than once.
    for (const auto& state : FList) FByController.emplace(state->FController, state.get());
    FByControllerValid = true;
  }
  auto it = FByController.find(AController);
  return it == FByController.end() ? nullptr : it->second;
}

TControllerPhaseCheckState* TControllerPhaseCheckStateList::GetItems(int I) const {
  if (I < 0 || I >= GetCount()) throw EListError(Format("List index out of bounds (%d)", {I}));
  return FList[static_cast<std::size_t>(I)].get();
}

int TControllerPhaseCheckStateList::IndexOf(const TControllerPhaseCheckState* AControllerPhaseCheckState) const {
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == AControllerPhaseCheckState) return static_cast<int>(i);
  return -1;
}

void TControllerPhaseCheckStateList::ReinitializeCache(int ACapacity) {
  // Built before the lock is taken, so the lock covers no more than the exchange and the freeing
  // of the old cache.
  auto cache = std::make_unique<TDictionaryUniqueIDKey<TControllerPhaseCheckState*>>(ACapacity);
  std::lock_guard<std::mutex> lock(FCacheLock);
  FCache = std::move(cache);
}

// Adds an undetermined state and makes it findable by the controller's unique ID. Each state is
// its own heap block, so the plain pointers in the cache and in callers stay valid when FList
// grows, and end when FList drops the state.
TControllerPhaseCheckState* TControllerPhaseCheckStateList::append(TController* AController) {
  auto state = std::make_unique<TControllerPhaseCheckState>();
  state->FController = AController;
  FCache->Add(AController->UniqueID(), state.get());
  FList.push_back(std::move(state));
  changed();
  return FList.back().get();
}

// Works in two passes, inside a query mode that is ended even when a determination throws. Null
// entries of the full list get no state.
void TControllerPhaseCheckStateList::Initialize(TControllerList* AFullControllerList, TQvxBasePhase* APhase) {
  ReinitializeCache(AFullControllerList->Count());
  AFullControllerList->BeginHighPerformanceQueryMode();
  TryFinally(
      [&] {
        Clear();
        FList.reserve(static_cast<std::size_t>(AFullControllerList->Count()));
        // Every controller gets its state before the first one is determined. Otherwise a parent
        // would append a child's state that this loop then appends a second time.
        for (int i = 0; i < AFullControllerList->Count(); ++i)
          if (TController* controller = AFullControllerList->GetItems(i)) append(controller);
        // The count is taken once because determineCheckState may append states for children
        // outside the full list. Those are determined on the spot, so the loop needn't reach them.
        const int count = GetCount();
        for (int i = 0; i < count; ++i) {
          TControllerPhaseCheckState* state = FList[static_cast<std::size_t>(i)].get();
          if (!state->FIsDetermined)
            determineCheckState(state, state->FController, state->FController->ModelObject(), AFullControllerList,
                                APhase);
        }
      },
      [&] { AFullControllerList->EndHighPerformanceQueryMode(); });
}

// Determines one state by recursion through the children. Three cases are tried in order: an
// aggregated feature, a single staged feature, and an object whose accessor names influencing
// children. An object without such an accessor is determined with the state it has.
void TControllerPhaseCheckStateList::determineCheckState(TControllerPhaseCheckState* AState, TController* AController,
                                                         TQvxObservableObject* AObject,
                                                         TControllerList* AFullControllerList, TQvxBasePhase* APhase) {
  // A controller without an object keeps "no children" and stays undetermined.
  if (!AObject) return;
  // An aggregated staged feature: the activity of the members' staged features.
  if (auto* feature = dynamic_cast<TQvxUserFeature*>(AObject);
      feature && feature->AccessStrategyClass() && feature->AccessStrategyClass()->HasDeactivationAbility()) {
    // Shared features that aren't staged are skipped, so an aggregate without a staged one ends as
    // "no children".
    AState->FCheckState = ccsNoChildren;
    for (TQvxUserFeature* shared : TSUFSharedHelper::CreateSharedUserFeatureListFromUF(feature)) {
      auto* staged = dynamic_cast<TStagedUserFeature*>(shared);
      if (!staged) continue;
      AState->FCheckState =
          phase_check_states::Combine(AState->FCheckState, phase_check_states::OfActive(staged->GetActive(APhase)));
      if (AState->FCheckState == ccsMixed) break;
    }
    AState->FIsDetermined = true;
    return;
  }
  if (auto* staged = dynamic_cast<TStagedUserFeature*>(AObject)) {
    AState->FCheckState = phase_check_states::OfActive(staged->GetActive(APhase));
    AState->FIsDetermined = true;
    return;
  }
  auto* accessor = dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(AObject));
  if (!accessor) {
    AState->FIsDetermined = true;
    return;
  }
  const TStateInfluencingChildrenMode mode = accessor->StateInfluencingChildrenMode();
  // Set before the children are visited, so a child structure that leads back here doesn't recurse
  // forever. The finally part clears it after an exception as well.
  AState->FInProgress = true;
  TryFinally(
      [&] {
        const int children = accessor->StateInfluencingChildrenCount(AObject);
        for (int j = 0; j < children; ++j) {
          TObject* child = accessor->StateInfluencingChild(AObject, j);
          auto* controller = dynamic_cast<TController*>(child);
          TQvxObservableObject* childObject = nullptr;
          if (controller) {
            childObject = controller->ModelObject();
          } else if ((childObject = dynamic_cast<TQvxObservableObject*>(child))) {
            controller = AFullControllerList->ControllerOfGeometryObject(childObject);
          }
          // A child for which no controller is found counts as checked: it can turn an unchecked
          // group mixed, but never unchecks one.
          TControllerCheckState childState = ccsChecked;
          if (controller) {
            TControllerPhaseCheckState* state = nullptr;
            // The cache, not FList, is asked here, as it already knows the states appended during
            // this run.
            if (!FCache->TryGetValue(controller->UniqueID(), state)) state = append(controller);
            if (!state->FIsDetermined && !state->FInProgress)
              determineCheckState(state, controller, childObject, AFullControllerList, APhase);
            childState = state->FCheckState;
          }
          // A reference into the state rather than a local copy, so that a loop leading back to
          // this object reads the result reached so far.
          TControllerCheckState& current = AState->FCheckState;
          // Two differing children settle the result, and the break after the switch leaves the
          // child loop. Checked followed by unchecked gives mixed under sicmMix, unchecked under
          // sicmAND and checked under sicmOR.
          if (childState != current) {
            if (current == ccsNoChildren) {
              current = childState;
            } else if (childState != ccsNoChildren) {
              switch (mode) {
                case sicmMix: current = ccsMixed; break;
                case sicmAND: current = ccsUnchecked; break;
                case sicmOR: current = ccsChecked; break;
                default: throw Exception("Unknown StateInfluencingChildrenMode encountered.");
              }
              break;
            }
          }
          // Reached with mixed when the first child that has a state is itself mixed. AND takes
          // that as unchecked, since not everything below is active, and OR as checked.
          if (current == ccsMixed) {
            if (mode == sicmAND) current = ccsUnchecked;
            if (mode == sicmOR) current = ccsChecked;
          }
          // One unchecked child decides an AND, one checked child an OR; the remaining children
          // aren't asked.
          if ((mode == sicmAND && current == ccsUnchecked) || (mode == sicmOR && current == ccsChecked)) break;
        }
        AState->FIsDetermined = true;
      },
      [&] { AState->FInProgress = false; });
}

TControllerCheckState TControllerPhaseCheckStateList::GetCheckState(const TController* AController) const {
  const TControllerPhaseCheckState* state = firstOf(AController);
  return state ? state->FCheckState : ccsNoChildren;
}

TControllerPhaseCheckState* TControllerPhaseCheckStateList::FindByController(const TController* AController,
                                                                             int AIndexHint) const {
  if (AIndexHint >= 0 && AIndexHint < GetCount() &&
      FList[static_cast<std::size_t>(AIndexHint)]->FController == AController)
    return FList[static_cast<std::size_t>(AIndexHint)].get();
  return const_cast<TControllerPhaseCheckState*>(firstOf(AController));
}

// The copies aren't entered in FCache; lookups in a copied list go through firstOf. The source
// must be a different list, as Clear comes first.
void TControllerPhaseCheckStateList::CopyFrom(const TControllerPhaseCheckStateList& AControllerPhaseCheckStateList) {
  Clear();
  for (const auto& source : AControllerPhaseCheckStateList.FList) {
    auto copy = std::make_unique<TControllerPhaseCheckState>();
    copy->Assign(*source);
    FList.push_back(std::move(copy));
  }
  changed();
  // Parents point at the copies of the same index.
  std::unordered_map<const TControllerPhaseCheckState*, std::size_t> indexOf;
  for (std::size_t i = 0; i < AControllerPhaseCheckStateList.FList.size(); ++i)
    indexOf.emplace(AControllerPhaseCheckStateList.FList[i].get(), i);
  // Assign left the parents pointing into the source list, which may be cleared while the copy
  // lives on. A parent that isn't in the source list is kept as it is.
  for (auto& state : FList) {
    if (!state->FParentControllerPhaseCheckState) continue;
    auto it = indexOf.find(state->FParentControllerPhaseCheckState);
    if (it != indexOf.end()) state->FParentControllerPhaseCheckState = FList[it->second].get();
  }
}

void TControllerPhaseCheckStateList::CopyPhaseStatesToVisibilities(
    const TControllerPhaseCheckStateList& APreviousControllerPhaseCheckStateList) {
  for (int i = 0; i < GetCount(); ++i) {
    TControllerPhaseCheckState* state = FList[static_cast<std::size_t>(i)].get();
    // The index serves as hint: where both lists have the same order, the controller is found
    // without a map lookup.
    const TControllerPhaseCheckState* previous =
        APreviousControllerPhaseCheckStateList.FindByController(state->FController, i);
    // Controllers with an unchanged state are left alone, so a visibility that was set explicitly
    // survives a phase change that doesn't concern them.
    if (previous && previous->FCheckState == state->FCheckState) continue;
    state->FController->SetVisibilityState(vsAuto);
    state->FController->AutoParameters().SetHasCheckState(true);
    // Mixed and "no children" count as checked here; only unchecked hides.
    state->FController->AutoParameters().SetCheckState(state->FCheckState != ccsUnchecked);
  }
}

void TControllerPhaseCheckStateList::SortByDepth() {
  changed();
  // Depth and name are taken once per state, not per comparison; equal keys
  // keep their order, so the order sought is unique.
  struct TKey {
    int Depth;
    std::string Name;
    std::uint32_t Position;
  };
  const std::size_t count = FList.size();
  std::vector<TKey> keys;
  keys.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    keys.push_back(TKey{FList[i]->Depth(), FList[i]->FController->GetName(), static_cast<std::uint32_t>(i)});
  // With the keys (1, "B", 0), (0, "a", 1), (1, "a", 2) the order becomes 1, 2, 0: depth first,
  // then the name without case, then the old position.
  auto before = [](const TKey& a, const TKey& b) {
    if (a.Depth != b.Depth) return a.Depth < b.Depth;
    if (const int byName = CompareTextAscii(a.Name, b.Name)) return byName < 0;
    return a.Position < b.Position;
  };
  // The states of one list usually come again and again for the same
  // controllers in the same order: the order of the last sort is tried first
  // and taken when it is still sorted.
  bool sameControllers = FLastSortedOrder.size() == count;
  // Both remembered vectors are set to the same length at the end of each sort, so the indexes are
  // in range once the counts agree.
  for (std::size_t i = 0; sameControllers && i < count; ++i)
    sameControllers = FLastSortedControllers[i] == FList[i]->FController;
  std::vector<std::uint32_t> order;
  if (sameControllers) {
    order = FLastSortedOrder;
    // The old order is checked against fresh keys, because names and depths may have changed for
    // the same controllers. A single misplaced pair empties it and forces the sort below.
    for (std::size_t i = 1; i < count && !order.empty(); ++i)
      if (!before(keys[order[i - 1]], keys[order[i]])) order.clear();
  }
  if (order.size() != count) {
    std::sort(keys.begin(), keys.end(), before);
    order.clear();
    order.reserve(count);
    for (const TKey& key : keys) order.push_back(key.Position);
  }
  FLastSortedControllers.resize(count);
  // Recorded while FList is still in its incoming order; the moves below leave null pointers
  // behind.
  for (std::size_t i = 0; i < count; ++i) FLastSortedControllers[i] = FList[i]->FController;
  std::vector<std::unique_ptr<TControllerPhaseCheckState>> sorted;
  sorted.reserve(count);
  for (std::uint32_t position : order) sorted.push_back(std::move(FList[position]));
  FList = std::move(sorted);
  FLastSortedOrder = std::move(order);
}

// The blank after the colon makes CommaTextItem quote every item: names Sand and Clay with
// ordinals 1 and 0 give "Sand: 1","Clay: 0".
std::string TControllerPhaseCheckStateList::AsText() const {
  std::string text;
  for (const auto& state : FList) {
    if (!text.empty()) text += ',';
    text += phase_check_states::CommaTextItem(
        Format("%s: %d", {state->FController->GetName(), static_cast<int>(state->FCheckState)}));
  }
  return text;
}

// ---------------------------------------------------------------------------
// The controller list's check states

void TControllerList::CreateInternalControllerPhaseCheckStateList() {
  FControllerPhaseCheckStateList = std::make_unique<TControllerPhaseCheckStateList>();
}

// Under a lock a later request replaces an earlier one, so the unlock works for the last phase
// asked for.
void TControllerList::InitializeForPhase(TQvxBasePhase* APhase) {
  if (FExpensiveOpsLockLevel > 0) {
    FRequestedExpensiveOps.Include(ecoInitializeForPhase);
    FRequestedInitializePhase = APhase;
    return;
  }
  auto* states = static_cast<TControllerPhaseCheckStateList*>(FControllerPhaseCheckStateList.get());
  if (!states) return;
  std::unique_ptr<TControllerPhaseCheckStateList> previous;
  const bool hadPrevious = FLastPhase != nullptr;
  if (hadPrevious) {
    previous = std::make_unique<TControllerPhaseCheckStateList>();
    // A copy is needed because the states are cleared and refilled in place further down.
    previous->CopyFrom(*states);
  }
  const bool phaseChanged = APhase != FLastPhase;
  // A null phase is remembered as well: it empties the states, and the next phase then counts as a
  // first one, which resets no visibilities.
  FLastPhase = APhase;
  states->Clear();
  if (APhase) {
    states->Initialize(this, APhase);
    states->SortByDepth();
    // Running the same phase again refreshes the states but keeps explicitly set visibilities.
    if (phaseChanged && hadPrevious) states->CopyPhaseStatesToVisibilities(*previous);
  }
  previous.reset();
  for (int i = 0; i < states->GetCount(); ++i) {
    TControllerPhaseCheckState* state = states->GetItems(i);
    state->Controller()->AutoParameters().SetState(true, state->CheckState() != ccsUnchecked);
  }
}

void TControllerList::ReinitializePhaseCheckStateList() {
  // Under a lock this repeats the phase already requested, so a pending phase change isn't lost to
  // the older FLastPhase.
  InitializeForPhase(FExpensiveOpsLockLevel > 0 ? FRequestedInitializePhase : FLastPhase);
}

TControllerCheckState TControllerList::CheckState(TController* AController) const {
  // Without controller, object or list the answer is unchecked, whereas a controller unknown to
  // the list gives "no children".
  if (!AController || !AController->ModelObject() || !FControllerPhaseCheckStateList) return ccsUnchecked;
  return static_cast<TControllerPhaseCheckStateList*>(FControllerPhaseCheckStateList.get())->GetCheckState(AController);
}

void TControllerList::LockExpensiveGlobalOperations() {
  // Only the outermost lock seeds the phase, so that a reinitialization under the lock without a
  // phase change uses the phase that was valid before.
  if (FExpensiveOpsLockLevel == 0) FRequestedInitializePhase = FLastPhase;
  ++FExpensiveOpsLockLevel;
}

void TControllerList::UnlockExpensiveGlobalOperationsIfLocked() {
  if (FExpensiveOpsLockLevel == 0) return;
  // Only the outermost unlock runs and forgets what was requested; an inner one
  // keeps the request for it.
  if (--FExpensiveOpsLockLevel > 0) return;
  // The level is already 0 here, so InitializeForPhase does the work instead of recording it
  // again. The requests are forgotten even when it throws.
  TryFinally(
      [&] {
        if (FRequestedExpensiveOps.Contains(ecoInitializeForPhase)) {
          TQvxBasePhase* phase = FRequestedInitializePhase;
          FRequestedInitializePhase = nullptr;
          InitializeForPhase(phase);
        }
      },
      [&] { FRequestedExpensiveOps = {}; });
}

}  // namespace qvx
