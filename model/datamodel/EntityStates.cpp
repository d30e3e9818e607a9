/*
 * Keeps the states of registered entities as scores per state type: a leaf's are packed into one
 * byte, a collection's are the sums of its children's tri-states. The accessors call SetStates,
 * which sets a branch downwards in setBranch and carries the difference up to the parents in
 * propagate. When the model or step changes, rebuildLeaves fills the leaves first and
 * recountCollections sums the collections from them. OnBeforeStepChange has to run before the
 * model is rebuilt, as it saves what OnStepChanged then restores. BeginUpdate and EndUpdate nest,
 * so observers are told at the outermost end.
 */
#include "model/datamodel/EntityStates.h"

#include <mutex>
#include <unordered_set>

#include "core/QvxTasks.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/StructureEntities.h"

namespace qvx {

namespace entity_states {

// Used for a leaf whose class has no registered constructor. The stActive score is replaced by
// applyActivity before the leaf is stored.
constexpr TStateTracker kDefaultLeafTracker{0, 2, 0, 2};
// A leaf's packed scores use the values 0 to 2 per two bits; all bits set marks
// the slot of a collection whose scores are in the map.
constexpr std::uint8_t kCollectionSlot = 0xFF;

struct TFactoryTable {
  std::mutex Lock;
  std::unordered_map<std::type_index, TLeafStateTrackerConstructor> Constructors;
};

TFactoryTable& Factory() {
  static TFactoryTable table;
  return table;
}

// Looks up the exact class, so a class derived from a registered one is not found. The lock covers
// the lookup and is released before the constructor runs.
TLeafStateTrackerConstructor ConstructorFor(TEntity* AEntity) {
  if (!AEntity) return nullptr;
  TFactoryTable& table = Factory();
  std::lock_guard lock(table.Lock);
  auto it = table.Constructors.find(std::type_index(typeid(*AEntity)));
  return it == table.Constructors.end() ? nullptr : it->second;
}

std::size_t Slot(TStateType AType) { return static_cast<std::size_t>(AType); }

// Each child adds at most 2, so a collection of three children has the maximum 6.
TStateScore MaximumOf(TEntity* AEntity) { return AEntity->IsLeaf() ? 2 : 2 * AEntity->Children().Count(); }

// Runs of leaves at least this long are gone through on many threads, in ranges of at least LeavesPerRange.
constexpr std::int32_t ParallelLeaves = 1 << 16;
constexpr std::int32_t LeavesPerRange = 1 << 15;

}  // namespace entity_states

using namespace entity_states;

// --- factory and global trackers ------------------------------------------------------------------------

void TLeafStateTrackerFactory::RegisterStateTrackerConstructorFor(std::type_index AEntityClass,
                                                                  TLeafStateTrackerConstructor AConstructor) {
  TFactoryTable& table = Factory();
  std::lock_guard lock(table.Lock);
  table.Constructors.insert_or_assign(AEntityClass, AConstructor);
}

bool TLeafStateTrackerFactory::HasFactoryFunctionFor(TEntity* AEntity) { return ConstructorFor(AEntity) != nullptr; }

TStateTracker TLeafStateTrackerFactory::CreateLeafStateTrackerFor(TEntity* AEntity, TStateManager* AStateManager) {
  if (TLeafStateTrackerConstructor make = ConstructorFor(AEntity)) return make(AEntity, AStateManager);
  return kDefaultLeafTracker;
}

void TLeafStateTrackerFactory::Clear() {
  TFactoryTable& table = Factory();
  std::lock_guard lock(table.Lock);
  table.Constructors.clear();
}

TStateTracker TGlobalEntityStateTracker::GetStateTracker(TEntity* AEntity) {
  // The key is the entity's string, not its address, so the state outlives the entity when the
  // model is built anew.
  const std::string key = AEntity->GetUniqueStringIdentification();
  auto it = FStateTrackers.find(key);
  if (it != FStateTrackers.end()) return it->second;
  const TStateTracker tracker = TLeafStateTrackerFactory::CreateLeafStateTrackerFor(AEntity, FStateManager);
  FStateTrackers.emplace(key, tracker);
  return tracker;
}

void TGlobalEntityStateTracker::SetStateTracker(TEntity* AEntity, const TStateTracker& AValue) {
  FStateTrackers.insert_or_assign(AEntity->GetUniqueStringIdentification(), AValue);
}

// --- accessors ----------------------------------------------------------------------------------------------------

TTriState TStateAccessor::GetTriState(TEntity* AEntity) const {
  return TStateManager::TriStateOf(FStateManager->GetStateTracker(AEntity)[Slot(FStateType)], AEntity);
}

// For the index of a leaf: a collection's sum has another maximum, so a sum of 2 out of 6 would
// read as true here. An index without a slot gives sFalse.
TTriState TStateAccessor::GetLeafTriState(std::int32_t AIdx) const {
  const TStateScore score = FStateManager->StateTrackerAt(AIdx)[Slot(FStateType)];
  return score == 0 ? TTriState::sFalse : score == 2 ? TTriState::sTrue : TTriState::sMixed;
}

bool TStateAccessor::GetState(const TSoilElem* ASoilElem) const {
  return GetState(FStateManager->Registry().GetInternalEntity(ASoilElem));
}
bool TStateAccessor::GetState(const TStructure* AStructure) const {
  return GetState(FStateManager->Registry().GetInternalEntity(AStructure));
}
bool TStateAccessor::GetState(const TNode& ANode) const {
  return GetState(FStateManager->Registry().GetInternalEntity(ANode));
}
bool TStateAccessor::GetState(const TStressPoint* AStressPoint) const {
  return GetState(FStateManager->Registry().GetInternalEntity(AStressPoint));
}

void TStateAccessor::SetState(TEntity* AEntity, bool AState, bool) {
  FStateManager->BeginUpdate();
  // Plain arrays: a state is set per element of large models, so nothing is allocated.
  const bool values[] = {AState};
  const TStateType types[] = {FStateType};
  FStateManager->SetStates(AEntity, values, types);
  FStateManager->EndUpdate(true);
}

void TStateAccessor::ToggleState(TEntity* AEntity, bool AActorIsUser) {
  SetState(AEntity, !GetState(AEntity), AActorIsUser);
}

void TStateAccessor::SetState(const TSoilElem* ASoilElem, bool AState) {
  SetState(FStateManager->Registry().GetInternalEntity(ASoilElem), AState, false);
}
void TStateAccessor::SetState(const TStructure* AStructure, bool AState) {
  SetState(FStateManager->Registry().GetInternalEntity(AStructure), AState, false);
}
void TStateAccessor::SetState(const TNode& ANode, bool AState) {
  SetState(FStateManager->Registry().GetInternalEntity(ANode), AState, false);
}
void TStateAccessor::SetState(const TStressPoint* AStressPoint, bool AState) {
  SetState(FStateManager->Registry().GetInternalEntity(AStressPoint), AState, false);
}

void TStateAccessor::SetRootState(bool AState) {
  if (FStateManager->Model()) SetState(FStateManager->Model()->Root(), AState, false);
}

void TVisibilityAccessor::SetState(TEntity* AEntity, bool AState, bool AActorIsUser) {
  FStateManager->BeginUpdate();
  // Automatic is switched off along with the new visibility; if it stayed on, applyActivity would
  // overwrite the visibility with the activity.
  const bool values[] = {AState, false};
  const TStateType types[] = {TStateType::stVisibility, TStateType::stAutomatic};
  FStateManager->SetStates(AEntity, values, types);
  if (AActorIsUser) FStateManager->OnExplicitUserAction(AEntity);
  FStateManager->EndUpdate(true);
}

// For an automatic, visible leaf the first toggle hides it and ends the automatic state, and the
// second turns automatic on again, after which visibility follows activity. While automatic is on,
// an entity of mixed visibility is hidden, since just sFalse leads to showing it.
void TVisibilityAccessor::ToggleState(TEntity* AEntity, bool AActorIsUser) {
  if (FStateManager->AutomaticStates().GetState(AEntity))
    SetState(AEntity, GetTriState(AEntity) == TTriState::sFalse, AActorIsUser);
  else FStateManager->AutomaticStates().SetState(AEntity, true, AActorIsUser);
  FStateManager->OnExplicitUserAction(AEntity);
}

// --- the manager --------------------------------------------------------------------------------------------------

TStateManager::TStateManager() = default;

TStateManager::~TStateManager() = default;

TEntityRegistry& TStateManager::Registry() const {
  if (!FModel) throw EInvalidOperation("The state manager has no entity model.");
  return FModel->SharedEntityData().EntityRegistry();
}

// Zero is tested before the maximum, so an empty collection, whose score and maximum are both 0,
// is sFalse. Of three leaves, two true ones give 4 of 6, which is sMixed.
TTriState TStateManager::TriStateOf(TStateScore AScore, TEntity* AEntity) {
  if (AScore == 0) return TTriState::sFalse;
  return AScore == MaximumOf(AEntity) ? TTriState::sTrue : TTriState::sMixed;
}

// Two bits per state type, the first type lowest. Scores 0, 2, 0, 2 give 2 << 2 = 8 plus 2 << 6 =
// 128, so 0x88. Any score but 0 and 2 becomes 1, so the bit pair 3, and with it kCollectionSlot,
// does not arise here.
std::uint8_t TStateManager::packLeaf(const TStateTracker& ATracker) {
  std::uint8_t packed = 0;
  for (std::size_t t = 0; t < kStateTypeCount; ++t) {
    const TStateScore score = ATracker[t];
    const auto bits = static_cast<std::uint8_t>(score == 0 || score == 2 ? score : 1);
    packed = static_cast<std::uint8_t>(packed | (bits << (2 * t)));
  }
  return packed;
}

TStateTracker TStateManager::unpackLeaf(std::uint8_t APacked) {
  TStateTracker tracker;
  for (std::size_t t = 0; t < kStateTypeCount; ++t) tracker[t] = (APacked >> (2 * t)) & 3;
  return tracker;
}

// Holds the outcome of AChange and applyActivity for each packed value and activity, at 2 * packed
// + active: an active leaf of 0x88 = 136 is at 273. Long runs then need one lookup per leaf.
// AChange must depend on the scores alone.
template <class Change>
std::array<std::uint8_t, 512> TStateManager::leafTable(const Change& AChange) {
  std::array<std::uint8_t, 512> table{};
  for (std::size_t packed = 0; packed < 256; ++packed)
    for (std::size_t active = 0; active < 2; ++active) {
      TStateTracker scores = unpackLeaf(static_cast<std::uint8_t>(packed));
      AChange(scores);
      applyActivity(active != 0, scores);
      table[2 * packed + active] = packLeaf(scores);
    }
  return table;
}

// Writes ANext(i) to slot i and returns the sums a parent needs. ANext(i) runs before slot i is
// written, so it may read that slot's old value; with AParallel many threads can call it, so it
// must read no other slot of the run and change nothing shared.
template <class Next>
TStateTracker TStateManager::sumLeaves(std::uint8_t* ALeaves, std::int32_t ACount, bool AParallel, const Next& ANext) {
  // The leaves counted by their packed scores, which give the sums at the end.
  std::array<std::int64_t, 256> counts{};
  std::mutex lock;
  const auto range = [&](int AFrom, int ATo) {
    // Each range counts for itself and takes the lock once at its end, not once per leaf. ATo is
    // included.
    std::array<std::int32_t, 256> own{};
    for (int i = AFrom; i <= ATo; ++i) {
      const std::uint8_t packed = ANext(i);
      ALeaves[i] = packed;
      ++own[packed];
    }
    const std::lock_guard guard(lock);
    for (std::size_t p = 0; p < own.size(); ++p) counts[p] += own[p];
  };
  if (AParallel && ACount >= ParallelLeaves)
    TQvxTaskController::ExecuteThreadedLoopNoProgress("Leaf states", range, ACount, LeavesPerRange, tppNormal);
  else if (ACount > 0) range(0, ACount - 1);
  // At most 256 values are unpacked, however many leaves there are: five leaves of 0x88 add 5 * 2
  // = 10 to the second and the fourth type.
  TStateTracker sum{};
  for (std::size_t p = 0; p < counts.size(); ++p) {
    if (counts[p] == 0) continue;
    const TStateTracker scores = unpackLeaf(static_cast<std::uint8_t>(p));
    for (std::size_t t = 0; t < kStateTypeCount; ++t)
      sum[t] += static_cast<TStateScore>(counts[p] * static_cast<std::int64_t>(leafTriState(scores[t])));
  }
  return sum;
}

TStateTracker TStateManager::GetStateTracker(const TEntity* AEntity) const {
  return StateTrackerAt(AEntity ? AEntity->Idx() : -1);
}

// An index without a slot gives zero scores, which read as sFalse. A collection's byte is
// kCollectionSlot once store has put its sums in the map; after a rebuild and before that, its
// slot is 0 and gives zeros as well.
TStateTracker TStateManager::StateTrackerAt(std::int32_t AIdx) const {
  const std::int32_t idx = AIdx;
  if (idx < 0 || idx >= static_cast<std::int32_t>(FLeafStates.size())) return {};
  const std::uint8_t packed = FLeafStates[static_cast<std::size_t>(idx)];
  if (packed != kCollectionSlot) return unpackLeaf(packed);
  auto it = FCollectionStates.find(idx);
  return it == FCollectionStates.end() ? TStateTracker{} : it->second;
}

void TStateManager::store(TEntity* AEntity, const TStateTracker& ATracker) {
  const std::int32_t idx = AEntity->Idx();
  if (idx < 0 || idx >= static_cast<std::int32_t>(FLeafStates.size())) return;
  if (AEntity->IsLeaf()) {
    FLeafStates[static_cast<std::size_t>(idx)] = packLeaf(ATracker);
  } else {
    FLeafStates[static_cast<std::size_t>(idx)] = kCollectionSlot;
    FCollectionStates.insert_or_assign(idx, ATracker);
  }
  FStateChanged = true;
}

void TStateManager::applyActivity(TEntity* AEntity, TStateTracker& ATracker) {
  applyActivity(AEntity->IsActive(), ATracker);
}

// stActive is taken from the entity whatever was set before, and has to be written first, as an
// automatic leaf copies it into its visibility. An inactive leaf with automatic 2 and visibility 2
// ends with visibility 0.
void TStateManager::applyActivity(bool AActive, TStateTracker& ATracker) {
  ATracker[Slot(TStateType::stActive)] = AActive ? 2 : 0;
  if (ATracker[Slot(TStateType::stAutomatic)] == 2)
    ATracker[Slot(TStateType::stVisibility)] = ATracker[Slot(TStateType::stActive)];
}

void TStateManager::BeginUpdate(bool APostponePropagation) {
  ++FUpdateCounter;
  if (APostponePropagation) FPropagationPostponed = true;
}

void TStateManager::EndUpdate(bool ATriggerNotification) {
  // With ATriggerNotification false the changed and postponed marks stay set, so the next
  // outermost EndUpdate(true) deals with them.
  if (--FUpdateCounter > 0 || !ATriggerNotification) return;
  if (FPropagationPostponed) {
    // Cleared first, since recountCollections returns at once while it is set.
    FPropagationPostponed = false;
    recountCollections();
  }
  if (!FStateChanged) return;
  FStateChanged = false;
  // The counter stays raised while observers run, so their own updates do not notify again from
  // inside this call. What they change leaves FStateChanged set for a later EndUpdate. The catch
  // lowers the counter before it passes the exception on.
  ++FUpdateCounter;
  try {
    FOnStateChanged.Notify();
  } catch (...) {
    --FUpdateCounter;
    throw;
  }
  --FUpdateCounter;
}

void TStateManager::Initialize(TModel* AModel) {
  if (AModel) FModel = AModel;
  if (!FModel) return;
  FModel->Root();
  BeginUpdate();
  rebuildLeaves();
  recountCollections();
  EndUpdate(true);
}

// Gives each leaf its state from the first source that has one: the captured water-load state,
// then the scores it had before the rebuild, then the class's constructor for a phase-dependent
// leaf or the global tracker for another. Activity is applied last, since it can differ in the new
// model.
void TStateManager::rebuildLeaves() {
  TEntityRegistry& registry = Registry();
  TLargeVector<std::uint8_t> previous = std::move(FLeafStates);
  // Read before FHasScores is set below; while it is false there are no earlier scores to take
  // over.
  bool hadPrevious = FHasScores;
  // Back from a change that failed part way (to the model shown before it, built anew): each leaf takes the
  // state it had in its place then, not in the model the failed change left.
  const bool samePlaces =
      FPreviousLeavesUnreliable && FShownLeafStates.size() == static_cast<std::size_t>(registry.EntityCount());
  if (samePlaces) previous = FShownLeafStates;
  else if (FPreviousLeavesUnreliable) hadPrevious = false;
  FLeafStates.assign(static_cast<std::size_t>(registry.EntityCount()), 0);
  FCollectionStates.clear();
  FHasScores = true;
  // One captured state can stand for all water loads unless their visibility was mixed. Fully
  // automatic ones need no capture, as applyActivity sets their visibility.
  const bool waterLoadsFromCapture =
      FCurrentRootWaterLoadStateMayBePropagated &&
      FCurrentRootWaterLoadState[Slot(TStateType::stAutomatic)] != static_cast<TStateScore>(TTriState::sTrue) &&
      FCurrentRootWaterLoadState[Slot(TStateType::stVisibility)] != static_cast<TStateScore>(TTriState::sMixed);
  const auto previousCount = static_cast<std::int32_t>(previous.size());
  auto fromPrevious = [&](std::int32_t ABefore, TStateTracker& ATracker) {
    if (!hadPrevious || ABefore < 0 || ABefore >= previousCount) return false;
    ATracker = unpackLeaf(previous[static_cast<std::size_t>(ABefore)]);
    return true;
  };
  auto rebuildOne = [&](TEntity* AEntity) {
    if (!AEntity->IsLeaf()) return;
    TStateTracker tracker;
    const bool phaseDependent = AEntity->HasPhaseDependentState();
    if (waterLoadsFromCapture && !phaseDependent && dynamic_cast<TWaterLoadEntityAdapter*>(AEntity))
      tracker = TLeafStateTrackerFactory::CreateLeafStateTrackerFor(AEntity, this);
    else if (!fromPrevious(samePlaces ? AEntity->Idx() : AEntity->IdxInPreviousPhase(), tracker))
      tracker = phaseDependent ? TLeafStateTrackerFactory::CreateLeafStateTrackerFor(AEntity, this)
                               : FGlobalEntityStateTracker.GetStateTracker(AEntity);
    // Kept by identification too, so that a later build finds the state even where the leaf has no
    // earlier index.
    if (!phaseDependent) FGlobalEntityStateTracker.SetStateTracker(AEntity, tracker);
    applyActivity(AEntity, tracker);
    FLeafStates[static_cast<std::size_t>(AEntity->Idx())] = packLeaf(tracker);
  };
  // The stores hold leaves of one class each: what the class answers is asked once.
  registry.ForEachStore([&](const TLeafEntityStore& AStore) {
    if (AStore.Count() == 0) return;
    TEntity* sample = AStore.At(0);
    // Both cases need the entity itself: the global tracker for its identification, the registered
    // constructor as its argument. Other stores can be filled by table.
    if (!sample->HasPhaseDependentState() || TLeafStateTrackerFactory::HasFactoryFunctionFor(sample)) {
      for (std::int32_t i = 0; i < AStore.Count(); ++i) rebuildOne(AStore.At(i));
      return;
    }
    // The class has no constructor of its own here, so the default scores are the same for each
    // leaf, and two packed values, inactive and active, cover every new one.
    const TStateTracker fresh = TLeafStateTrackerFactory::CreateLeafStateTrackerFor(nullptr, this);
    std::array<std::uint8_t, 2> freshPacked{};
    for (std::size_t active = 0; active < 2; ++active) {
      TStateTracker tracker = fresh;
      applyActivity(active != 0, tracker);
      freshPacked[active] = packLeaf(tracker);
    }
    const std::array<std::uint8_t, 512> kept = leafTable([](TStateTracker&) {});
    // Leaves made on use answer IsActive from their store: their objects are not made for it, and many
    // threads may ask.
    const bool onUse = AStore.MakesLeavesOnUse();
    // The old scores come from previous, not from the slots being written. Leaves that are not
    // made on use are asked on the calling thread. The returned sums are dropped, as
    // recountCollections counts again.
    sumLeaves(FLeafStates.data() + AStore.IdxBase(), AStore.Count(), onUse, [&](std::int32_t i) {
      const std::size_t active = (onUse ? AStore.IsActiveAt(i) : AStore.At(i)->IsActive()) ? 1 : 0;
      const std::int32_t before = !hadPrevious ? -1
                                  : samePlaces ? AStore.IdxBase() + i
                                               : AStore.IdxInPreviousPhaseOf(i);
      if (before >= 0 && before < previousCount) return kept[2 * previous[static_cast<std::size_t>(before)] + active];
      return freshPacked[active];
    });
  });
  registry.ForEachEntityOutsideStores(rebuildOne);
  FStateChanged = true;
}

TTriState TStateManager::leafTriState(TStateScore AScore) {
  return AScore == 0 ? TTriState::sFalse : AScore == 2 ? TTriState::sTrue : TTriState::sMixed;
}

void TStateManager::recountCollections() {
  if (FPropagationPostponed || !FModel) return;
  // Children before their parents, whatever order the collections were registered in.
  std::unordered_set<TEntity*> done;
  std::vector<std::pair<TEntity*, std::int32_t>> stack;
  auto recount = [&](TEntity* ACollection) {
    TStateTracker sum{};
    const TEntityList& children = ACollection->Children();
    // A run of store slots: leaves with consecutive indexes.
    if (const TLeafEntityStore* store = children.RangeStore()) {
      // With IdxBase 100 and RangeFirst 20 the run starts at slot 120. The lambda hands back each
      // slot as it is, so the run is summed without being changed.
      std::uint8_t* first = FLeafStates.data() + store->IdxBase() + children.RangeFirst();
      sum = sumLeaves(first, children.RangeCount(), true, [first](std::int32_t i) { return first[i]; });
    }
    for (std::int32_t c = children.RangeCount(); c < children.Count(); ++c) {
      TEntity* child = children[c];
      const TStateTracker scores = GetStateTracker(child);
      for (std::size_t t = 0; t < kStateTypeCount; ++t)
        sum[t] += static_cast<TStateScore>(TriStateOf(scores[t], child));
    }
    store(ACollection, sum);
  };
  Registry().ForEachEntityOutsideStores([&](TEntity* AEntity) {
    if (AEntity->IsLeaf() || done.count(AEntity)) return;
    stack.emplace_back(AEntity, 0);
    // Marked when pushed, so a collection shared by several parents is summed once.
    done.insert(AEntity);
    while (!stack.empty()) {
      auto& [entity, next] = stack.back();
      const TEntityList& children = entity->Children();
      next = std::max(next, children.RangeCount());
      while (next < children.Count() && (children[next]->IsLeaf() || done.count(children[next]))) ++next;
      if (next < children.Count()) {
        TEntity* child = children[next++];
        done.insert(child);
        stack.emplace_back(child, 0);
        continue;
      }
      recount(entity);
      stack.pop_back();
    }
  });
  FStateChanged = true;
}

// Sets the whole branch and returns its new scores, but leaves the parents of AEntity alone:
// SetStates passes them the difference. A collection's scores are summed anew from its children on
// the way back.
TStateTracker TStateManager::setBranch(TEntity* AEntity, std::span<const bool> AValues,
                                       std::span<const TStateType> ATypes) {
  auto setLeaf = [&](TEntity* ALeaf, TStateTracker& ATracker) {
    // applyActivity comes after the values, so a value given for stActive does not last, and
    // setting stAutomatic to true moves the visibility to the activity at once.
    for (std::size_t i = 0; i < ATypes.size(); ++i) ATracker[Slot(ATypes[i])] = AValues[i] ? 2 : 0;
    applyActivity(ALeaf, ATracker);
  };
  TStateTracker tracker = GetStateTracker(AEntity);
  if (AEntity->IsLeaf()) {
    setLeaf(AEntity, tracker);
  } else {
    tracker = {};
    const TEntityList& children = AEntity->Children();
    std::int32_t from = 0;
    // A run of leaves made on use: their states are set without making their objects (their store answers
    // their IsActive).
    const TLeafEntityStore* run = children.RangeStore();
    if (run && run->MakesLeavesOnUse() && run->IdxBase() >= 0 && children.RangeCount() > 0) {
      const auto first = static_cast<std::size_t>(run->IdxBase() + children.RangeFirst());
      const auto count = static_cast<std::size_t>(children.RangeCount());
      if (first + count <= FLeafStates.size()) {
        const std::array<std::uint8_t, 512> next = leafTable([&](TStateTracker& AScores) {
          for (std::size_t t = 0; t < ATypes.size(); ++t) AScores[Slot(ATypes[t])] = AValues[t] ? 2 : 0;
        });
        std::uint8_t* leaves = FLeafStates.data() + first;
        const std::int32_t position = children.RangeFirst();
        // sumLeaves asks for the new value before writing it, so leaves[i] is still the old one.
        // IsActiveAt counts within the store: with RangeFirst 20, i = 3 asks for position 23.
        tracker = sumLeaves(leaves, children.RangeCount(), true, [&](std::int32_t i) {
          return next[2 * std::size_t{leaves[i]} + (run->IsActiveAt(position + i) ? 1 : 0)];
        });
        from = children.RangeCount();
      }
    }
    for (std::int32_t c = from; c < children.Count(); ++c) {
      TEntity* child = children[c];
      const std::int32_t idx = child->Idx();
      // A leaf without a slot goes through setBranch instead: store drops its scores, but they
      // still count in this sum.
      if (child->IsLeaf() && idx >= 0 && idx < static_cast<std::int32_t>(FLeafStates.size())) {
        // The common case inline: a leaf of the branch.
        std::uint8_t& packed = FLeafStates[static_cast<std::size_t>(idx)];
        TStateTracker scores = unpackLeaf(packed);
        setLeaf(child, scores);
        packed = packLeaf(scores);
        for (std::size_t t = 0; t < kStateTypeCount; ++t)
          tracker[t] += static_cast<TStateScore>(leafTriState(scores[t]));
        continue;
      }
      const TStateTracker scores = setBranch(child, AValues, ATypes);
      for (std::size_t t = 0; t < kStateTypeCount; ++t)
        tracker[t] += static_cast<TStateScore>(TriStateOf(scores[t], child));
    }
  }
  store(AEntity, tracker);
  return tracker;
}

void TStateManager::SetStates(TEntity* AEntity, std::span<const bool> AValues, std::span<const TStateType> ATypes) {
  if (!AEntity) return;
  if (!AEntity->IsSubTree()) {
    // Shared entities below propagate to every parent themselves.
    for (TEntity* child : AEntity->Children()) SetStates(child, AValues, ATypes);
    return;
  }
  const TStateTracker before = GetStateTracker(AEntity);
  const TStateTracker after = setBranch(AEntity, AValues, ATypes);
  TStateTracker changes{};
  for (std::size_t t = 0; t < kStateTypeCount; ++t)
    changes[t] = static_cast<TStateScore>(TriStateOf(after[t], AEntity)) -
                 static_cast<TStateScore>(TriStateOf(before[t], AEntity));
  propagate(AEntity, changes);
}

// Parents get the change of the entity's tri-state, not of its score. A leaf going from false to
// true adds 2: a parent of three at 2 of 6 becomes 4 of 6, stays mixed and passes on zero, which
// ends the climb.
void TStateManager::propagate(TEntity* AEntity, const TStateTracker& AChanges) {
  if (FPropagationPostponed || AChanges == TStateTracker{}) return;
  for (std::int32_t p = 0; p < AEntity->ParentsCount(); ++p) {
    TEntity* parent = AEntity->GetParent(p);
    const TStateTracker before = GetStateTracker(parent);
    TStateTracker after = before;
    for (std::size_t t = 0; t < kStateTypeCount; ++t) after[t] += AChanges[t];
    store(parent, after);
    TStateTracker changes{};
    for (std::size_t t = 0; t < kStateTypeCount; ++t)
      changes[t] = static_cast<TStateScore>(TriStateOf(after[t], parent)) -
                   static_cast<TStateScore>(TriStateOf(before[t], parent));
    propagate(parent, changes);
  }
}

void TStateManager::Assign(const TStateManager& ASource) {
  FModel = ASource.FModel;
  CopyEntityStateTrackersFrom(ASource);
}

// A source without scores leaves the ones here in place, but its global trackers are taken over
// all the same. EndUpdate(false) tells no observer; the changed mark stays for a later update.
void TStateManager::CopyEntityStateTrackersFrom(const TStateManager& ASource) {
  BeginUpdate();
  if (ASource.FHasScores) {
    FLeafStates = ASource.FLeafStates;
    FCollectionStates = ASource.FCollectionStates;
    FHasScores = true;
    FStateChanged = true;
  }
  FGlobalEntityStateTracker.Assign(ASource.FGlobalEntityStateTracker);
  EndUpdate(false);
}

// Notes changes to the water-load group or anything below it; the flag makes the next
// OnBeforeStepChange that starts a step change capture the group's state.
void TStateManager::OnExplicitUserAction(TEntity* AEntity) {
  if (!AEntity || !FModel) return;
  TEntity* waterLoads = FModel->WaterloadsGroupEntity();
  if (waterLoads && (AEntity == waterLoads || AEntity->HasParent(waterLoads, true)))
    FUserAppliedWaterloadVisibilityChanges = true;
}

// Saves what the rebuild would lose: the shown leaf slots, the water-load group's state and, by
// identification, the leaves whose state does not depend on the phase.
void TStateManager::OnBeforeStepChange(TModel* AModel, std::int32_t, std::int32_t) {
  // A change that failed part way may have rebuilt the model for the step it tried: what is kept is what was
  // shown before it, and the leaves' places in the model before this change say nothing of it.
  if (FStepChangePending) {
    FPreviousLeavesUnreliable = true;
    return;
  }
  FStepChangePending = true;
  FShownLeafStates = FLeafStates;
  if (FUserAppliedWaterloadVisibilityChanges || !FCurrentRootWaterLoadStateMayBePropagated) {
    TEntity* group = AModel ? AModel->WaterloadsGroupEntity() : nullptr;
    auto ordinal = [](TTriState AState) { return static_cast<TStateScore>(AState); };
    FCurrentRootWaterLoadState[Slot(TStateType::stActive)] = ordinal(TTriState::sFalse);
    FCurrentRootWaterLoadState[Slot(TStateType::stFiltered)] = ordinal(TTriState::sTrue);
    // Without a group, fully automatic is recorded, and rebuildLeaves then leaves the capture
    // unused.
    FCurrentRootWaterLoadState[Slot(TStateType::stAutomatic)] =
        ordinal(group ? AutomaticStates().GetTriState(group) : TTriState::sTrue);
    FCurrentRootWaterLoadState[Slot(TStateType::stVisibility)] =
        ordinal(group ? Visibilities().GetTriState(group) : TTriState::sFalse);
    // Partly automatic loads that are all visible or all hidden count as not automatic, so
    // rebuildLeaves can pass that one visibility on.
    if (FCurrentRootWaterLoadState[Slot(TStateType::stAutomatic)] == ordinal(TTriState::sMixed) &&
        FCurrentRootWaterLoadState[Slot(TStateType::stVisibility)] != ordinal(TTriState::sMixed))
      FCurrentRootWaterLoadState[Slot(TStateType::stAutomatic)] = ordinal(TTriState::sFalse);
    if (FUserAppliedWaterloadVisibilityChanges) FCurrentRootWaterLoadStateMayBePropagated = true;
  }
  if (!FModel) return;
  // Slots are found by index, which a rebuild can change, so these leaves are also saved by
  // identification.
  Registry().ForEachEntity([&](TEntity* AEntity) {
    if (!AEntity->IsLeaf() || AEntity->HasPhaseDependentState()) return;
    const std::int32_t idx = AEntity->Idx();
    if (idx >= 0 && idx < static_cast<std::int32_t>(FLeafStates.size()))
      FGlobalEntityStateTracker.SetStateTracker(AEntity, unpackLeaf(FLeafStates[static_cast<std::size_t>(idx)]));
  });
}

// The order matters: FHasPreviousStep is set before Initialize because the water-load tracker asks
// for it, while FPreviousLeavesUnreliable and FShownLeafStates are cleared after it because
// rebuildLeaves reads them.
void TStateManager::OnStepChanged(TModel* AModel, std::int32_t, std::int32_t) {
  FStepChangePending = false;
  FHasPreviousStep = true;
  Initialize(AModel);
  FPreviousLeavesUnreliable = false;
  FShownLeafStates = {};
  FUserAppliedWaterloadVisibilityChanges = false;
}

// --- the water-load tracker ----------------------------------------------------------------------------------------

namespace entity_states {

// Gives a water load the state captured from its group; before the first step change the defaults
// hold. If the user hid the whole group, automatic and visibility were captured as sFalse, both
// scores become 0, and the load stays hidden even when active. A mixed value counts as on.
TStateTracker WaterLoadTracker(TEntity*, TStateManager* AStateManager) {
  TStateTracker tracker{0, 2, 0, 2};
  if (AStateManager && AStateManager->HasPreviousStep()) {
    const auto sFalse = static_cast<TStateScore>(TTriState::sFalse);
    tracker[Slot(TStateType::stAutomatic)] =
        AStateManager->GetCurrentRootWaterLoadState(TStateType::stAutomatic) == sFalse ? 0 : 2;
    tracker[Slot(TStateType::stVisibility)] =
        AStateManager->GetCurrentRootWaterLoadState(TStateType::stVisibility) != sFalse ? 2 : 0;
  }
  return tracker;
}

}  // namespace entity_states

// Has to run before leaves are built, or water loads get the default scores.
void RegisterStateTrackerConstructor() {
  TLeafStateTrackerFactory::RegisterStateTrackerConstructorFor(std::type_index(typeid(TWaterLoadEntityAdapter)),
                                                               &WaterLoadTracker);
}

}  // namespace qvx
