// Entity states: for every entity of the current hierarchy a state manager
// keeps whether it is active in the current phase, whether its visibility
// follows its activity automatically, whether it is visible and whether it
// passes the filter. Every view owns one, so views show and hide entities
// independently. A collection's state is the aggregate of its children's:
// false, mixed or true.
//
// Scores: a leaf scores 0 (false) or 2 (true) per state type; a collection the
// sum of its children's tri-state ordinals (0 false, 1 mixed, 2 true), out of
// 2 per child. A leaf's scores are kept in one byte (two bits per state type),
// as a model has millions of leaves and few collections; any other leaf score
// is kept as 1 (mixed), which reads as the same tri-state. A change at one entity updates its ancestors incrementally;
// batches postpone the propagation and recount once. States carry over a
// rebuild of the hierarchy through the entities' previous indexes, and the
// states of phase-independent entities (water loads) through their stable
// identification. Listeners hear of a batch of changes once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "core/MulticastEvent.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityRegistry.h"

namespace qvx {

class TModel;
class TStateManager;

enum class TStateType : std::uint8_t { stActive, stAutomatic, stVisibility, stFiltered };
enum class TTriState : std::uint8_t { sFalse, sMixed, sTrue };
inline constexpr std::size_t kStateTypeCount = 4;

using TStateScore = std::int32_t;
using TStateTracker = std::array<TStateScore, kStateTypeCount>;

// Makes the first tracker of a leaf of one class.
using TLeafStateTrackerConstructor = TStateTracker (*)(TEntity* AEntity, TStateManager* AStateManager);

// Constructors of first leaf trackers by exact entity class (process-wide).
class TLeafStateTrackerFactory {
public:
  // Adds or replaces.
  static void RegisterStateTrackerConstructorFor(std::type_index AEntityClass,
                                                 TLeafStateTrackerConstructor AConstructor);
  static bool HasFactoryFunctionFor(TEntity* AEntity);
  // The registered constructor's tracker; otherwise (and for null) active 0,
  // automatic 2, visible 0, filtered 2.
  static TStateTracker CreateLeafStateTrackerFor(TEntity* AEntity, TStateManager* AStateManager);
  static void Clear();
};

// Trackers of phase-independent entities, by their unique identification.
class TGlobalEntityStateTracker {
public:
  explicit TGlobalEntityStateTracker(TStateManager* AStateManager) : FStateManager(AStateManager) {}
  // The stored tracker; without one the factory's tracker, stored.
  TStateTracker GetStateTracker(TEntity* AEntity);
  void SetStateTracker(TEntity* AEntity, const TStateTracker& AValue);
  void Assign(const TGlobalEntityStateTracker& ASource) { FStateTrackers = ASource.FStateTrackers; }
  std::size_t Count() const { return FStateTrackers.size(); }

private:
  TStateManager* FStateManager;
  std::unordered_map<std::string, TStateTracker> FStateTrackers;
};

// Reads and changes one state type.
class TStateAccessor {
public:
  TStateAccessor(TStateManager* AStateManager, TStateType AStateType)
      : FStateManager(AStateManager), FStateType(AStateType) {}
  virtual ~TStateAccessor() = default;

  TTriState GetTriState(TEntity* AEntity) const;
  // The same for the leaf of registry index AIdx (TEntityRegistry::InternalLeafIdx).
  TTriState GetLeafTriState(std::int32_t AIdx) const;
  // The tri-state is sTrue.
  bool GetState(TEntity* AEntity) const { return GetTriState(AEntity) == TTriState::sTrue; }
  bool GetState(const TSoilElem* ASoilElem) const;
  bool GetState(const TStructure* AStructure) const;
  bool GetState(const TNode& ANode) const;
  bool GetState(const TStressPoint* AStressPoint) const;

  // The entity's branch, in one batch.
  virtual void SetState(TEntity* AEntity, bool AState, bool AActorIsUser);
  // SetState with the opposite of GetState.
  virtual void ToggleState(TEntity* AEntity, bool AActorIsUser);
  void SetState(const TSoilElem* ASoilElem, bool AState);
  void SetState(const TStructure* AStructure, bool AState);
  void SetState(const TNode& ANode, bool AState);
  void SetState(const TStressPoint* AStressPoint, bool AState);

  // Every entity of class T (or derived) whose class has no leaf-tracker constructor, in one batch.
  template <class T>
  void SetStateByClass(bool AState);
  template <class T>
  void ToggleStateByClass();
  void SetRootState(bool AState);

protected:
  TStateManager* FStateManager;
  TStateType FStateType;
};

// An explicit visibility switches automatic visibility off for the branch.
class TVisibilityAccessor : public TStateAccessor {
public:
  using TStateAccessor::TStateAccessor;
  void SetState(TEntity* AEntity, bool AState, bool AActorIsUser) override;
  // A fully automatic branch is shown when entirely hidden and hidden
  // otherwise; any other returns to automatic visibility.
  void ToggleState(TEntity* AEntity, bool AActorIsUser) override;
  using TStateAccessor::SetState;
};

enum class TAfterUpdateAction : std::uint8_t { auaPropagation };

class TStateManager : public TObject {
public:
  TStateManager();
  TStateManager(const TStateManager&) = delete;
  TStateManager& operator=(const TStateManager&) = delete;
  ~TStateManager() override;

  std::string ClassName() const override { return "TStateManager"; }

  // Takes AModel when given; then reads the model's root (building it when
  // needed) and rebuilds every score.
  void Initialize(TModel* AModel = nullptr);
  void SwitchModel(TModel* AModel) { FModel = AModel; }
  // The source's model, scores and global trackers.
  void Assign(const TStateManager& ASource);
  void CopyEntityStateTrackersFrom(const TStateManager& ASource);

  // The handlers of the project manager's step events. The states kept before a change are those shown: a
  // change that failed (no OnStepChanged after it) leaves them for the next, which goes back to the step shown.
  void OnBeforeStepChange(TModel* AModel, std::int32_t ANewStep, std::int32_t ANewPhase);
  void OnStepChanged(TModel* AModel, std::int32_t AStep, std::int32_t APhase);
  // Notes a change of the water loads' states made by the user.
  void OnExplicitUserAction(TEntity* AEntity);

  // With postponed propagation the collections are recounted at the end of the batch.
  void BeginUpdate(bool APostponePropagation = false);
  void EndUpdate(bool ATriggerNotification);

  // The captured tri-state ordinal of the water-load group.
  TStateScore GetCurrentRootWaterLoadState(TStateType AStateType) const {
    return FCurrentRootWaterLoadState[static_cast<std::size_t>(AStateType)];
  }
  bool HasPreviousStep() const { return FHasPreviousStep; }
  TModel* Model() const { return FModel; }

  TStateAccessor& ActiveStates() { return FActiveStates; }
  TStateAccessor& AutomaticStates() { return FAutomaticStates; }
  TVisibilityAccessor& Visibilities() { return FVisibilities; }
  TStateAccessor& FilterStates() { return FFilterStates; }
  TMulticastEventNoArgs& OnStateChanged() { return FOnStateChanged; }

  // The scores of an entity (zero for one outside the score list).
  TStateTracker GetStateTracker(const TEntity* AEntity) const;
  // The same for the entity of registry index AIdx.
  TStateTracker StateTrackerAt(std::int32_t AIdx) const;
  TEntityRegistry& Registry() const;
  // Sets the states of the types in AValues (parallel arrays) on the entity's branch.
  void SetStates(TEntity* AEntity, std::span<const bool> AValues, std::span<const TStateType> ATypes);

  static TTriState TriStateOf(TStateScore AScore, TEntity* AEntity);

private:
  TStateTracker setBranch(TEntity* AEntity, std::span<const bool> AValues, std::span<const TStateType> ATypes);
  void propagate(TEntity* AEntity, const TStateTracker& AChanges);
  void recountCollections();
  void rebuildLeaves();
  void store(TEntity* AEntity, const TStateTracker& ATracker);
  static std::uint8_t packLeaf(const TStateTracker& ATracker);
  static TStateTracker unpackLeaf(std::uint8_t APacked);
  static void applyActivity(TEntity* AEntity, TStateTracker& ATracker);
  static void applyActivity(bool AActive, TStateTracker& ATracker);
  static TTriState leafTriState(TStateScore AScore);
  // For each packed leaf score and activity ([2 * packed + active]): the packed
  // score after AChange and then the activity.
  template <class Change>
  static std::array<std::uint8_t, 512> leafTable(const Change& AChange);
  // Stores ANext(i) as the packed scores of leaf i of the run ALeaves (ACount
  // long) and answers the sums of their tri-state ordinals; a long run in
  // ranges on many threads when AParallel.
  template <class Next>
  static TStateTracker sumLeaves(std::uint8_t* ALeaves, std::int32_t ACount, bool AParallel, const Next& ANext);

  // By entity index: the leaves' packed scores (a stored collection's slot marked).
  TLargeVector<std::uint8_t> FLeafStates;
  // By entity index: the collections' scores.
  std::unordered_map<std::int32_t, TStateTracker> FCollectionStates;
  bool FHasScores = false;
  TGlobalEntityStateTracker FGlobalEntityStateTracker{this};
  bool FHasPreviousStep = false;
  // Between OnBeforeStepChange and OnStepChanged: the states shown are kept.
  bool FStepChangePending = false;
  // A change that failed came between: the leaves take the states of their places as shown when it began.
  bool FPreviousLeavesUnreliable = false;
  // The leaves' states as shown when the pending change began.
  TLargeVector<std::uint8_t> FShownLeafStates;
  TMulticastEventNoArgs FOnStateChanged{this};
  bool FStateChanged = false;
  std::int32_t FUpdateCounter = 0;
  bool FPropagationPostponed = false;
  TStateTracker FCurrentRootWaterLoadState{};
  bool FUserAppliedWaterloadVisibilityChanges = false;
  bool FCurrentRootWaterLoadStateMayBePropagated = false;
  TStateAccessor FActiveStates{this, TStateType::stActive};
  TStateAccessor FAutomaticStates{this, TStateType::stAutomatic};
  TVisibilityAccessor FVisibilities{this, TStateType::stVisibility};
  TStateAccessor FFilterStates{this, TStateType::stFiltered};
  TModel* FModel = nullptr;
};

template <class T>
void TStateAccessor::SetStateByClass(bool AState) {
  FStateManager->BeginUpdate();
  std::vector<TEntity*> entities;
  FStateManager->Registry().ForEachEntityOfClass<T>([&](T* AEntity) {
    if (!TLeafStateTrackerFactory::HasFactoryFunctionFor(AEntity)) entities.push_back(AEntity);
  });
  for (TEntity* entity : entities) SetState(entity, AState, false);
  FStateManager->EndUpdate(true);
}

template <class T>
void TStateAccessor::ToggleStateByClass() {
  FStateManager->BeginUpdate();
  std::vector<TEntity*> entities;
  FStateManager->Registry().ForEachEntityOfClass<T>([&](T* AEntity) { entities.push_back(AEntity); });
  for (TEntity* entity : entities) ToggleState(entity, false);
  FStateManager->EndUpdate(true);
}

// Registers the first tracker of water loads: not active, filtered; after a
// step change automatic and visible as the captured state of the water-load
// group says, else automatic and not visible.
void RegisterStateTrackerConstructor();

}  // namespace qvx
