// Phase check states: whether each controller's object is active (checked),
// inactive (unchecked), mixed (a group whose members differ) or has nothing to
// say (no children) in one calculation phase. Staged features answer by their
// activity in the phase; other objects combine the states of the children
// their accessor names as state-influencing, by the accessor's mode.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/UniqueID.h"
#include "ui/explorer/Controllers.h"

namespace qvx {

class TControllerPhaseCheckState {
public:
  TController* Controller() const { return FController; }
  void SetController(TController* AValue) { FController = AValue; }
  TControllerPhaseCheckState* ParentControllerPhaseCheckState() const { return FParentControllerPhaseCheckState; }
  void SetParentControllerPhaseCheckState(TControllerPhaseCheckState* AValue) {
    FParentControllerPhaseCheckState = AValue;
  }
  TControllerCheckState CheckState() const { return FCheckState; }
  void SetCheckState(TControllerCheckState AValue) { FCheckState = AValue; }
  bool IsDetermined() const { return FIsDetermined; }
  void SetIsDetermined(bool AValue) { FIsDetermined = AValue; }
  // 0 without parent, else the parent's depth plus one.
  int Depth() const;
  // Copies the four values.
  void Assign(const TControllerPhaseCheckState& AControllerPhaseCheckState);

private:
  friend class TControllerPhaseCheckStateList;
  TController* FController = nullptr;
  TControllerPhaseCheckState* FParentControllerPhaseCheckState = nullptr;
  TControllerCheckState FCheckState = ccsNoChildren;
  bool FIsDetermined = false;
  // Being determined: a child structure that leads back here counts it as it stands.
  bool FInProgress = false;
};

class TControllerPhaseCheckStateList : public TControllerPhaseCheckStateList_Virtual {
public:
  TControllerPhaseCheckStateList();
  ~TControllerPhaseCheckStateList() override;
  TControllerPhaseCheckStateList(const TControllerPhaseCheckStateList&) = delete;
  TControllerPhaseCheckStateList& operator=(const TControllerPhaseCheckStateList&) = delete;

  int GetCount() const override { return static_cast<int>(FList.size()); }
  // Frees the states; the cache stays until the next Initialize.
  void Clear() override;
  // EListError outside the list.
  TControllerPhaseCheckState* GetItems(int I) const;
  TControllerPhaseCheckState* operator[](int I) const { return GetItems(I); }
  int IndexOf(const TControllerPhaseCheckState* AControllerPhaseCheckState) const;

  // One determined state per controller of the full list (and per controller
  // met as a child), for the phase, inside the list's high-performance query mode.
  void Initialize(TControllerList* AFullControllerList, TQvxBasePhase* APhase);
  // The state of the first entry of the controller; ccsNoChildren for none.
  TControllerCheckState GetCheckState(const TController* AController) const;
  // The entry at the hint when it is the controller's, else the first one; null for none.
  TControllerPhaseCheckState* FindByController(const TController* AController, int AIndexHint) const;
  // A copy of every state of the other list, parents redirected to the copies.
  void CopyFrom(const TControllerPhaseCheckStateList& AControllerPhaseCheckStateList);
  // Controllers whose state differs from the previous list (or that had none
  // there) go back to vsAuto with the new state as their auto check state.
  void CopyPhaseStatesToVisibilities(const TControllerPhaseCheckStateList& APreviousControllerPhaseCheckStateList);
  // By depth, then by controller name ignoring ASCII case.
  void SortByDepth();
  // "name: ordinal" per state, as comma text.
  std::string AsText() const;
  // A new empty cache (room for the given number of states).
  void ReinitializeCache(int ACapacity = 0);

private:
  TControllerPhaseCheckState* append(TController* AController);
  void determineCheckState(TControllerPhaseCheckState* AState, TController* AController, TQvxObservableObject* AObject,
                           TControllerList* AFullControllerList, TQvxBasePhase* APhase);

  // The first state of each controller, built on demand and dropped at every
  // change of the list, so that lookups by controller stay cheap on long lists.
  const TControllerPhaseCheckState* firstOf(const TController* AController) const;
  void changed() { FByControllerValid = false; }

  std::vector<std::unique_ptr<TControllerPhaseCheckState>> FList;
  mutable std::unordered_map<const TController*, TControllerPhaseCheckState*> FByController;
  mutable bool FByControllerValid = false;
  // The last sort: the controllers of the states in the order they came, and
  // the positions in that order that the sort gave (compared, never followed).
  std::vector<const TController*> FLastSortedControllers;
  std::vector<std::uint32_t> FLastSortedOrder;
  std::unique_ptr<TDictionaryUniqueIDKey<TControllerPhaseCheckState*>> FCache;
  std::mutex FCacheLock;
};

}  // namespace qvx
