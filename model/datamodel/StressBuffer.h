// The effective stresses of the soil stress points of one step, the stress
// each element extrapolates to its own nodes, and the smoothed node stresses
// (the scheme of StressPointBuffers.h with stress records). Components whose
// smoothed mean is below 1e-10 in magnitude become 0.
//
// The node stresses take six values per element node (480 bytes per 10-node
// element) beside the stress points' own: a loaded step leaves them to its
// first node query (SmoothNodeDataOnFirstQuery), so a step whose stresses are
// only read at the stress points never makes them (nor, when nothing else is
// smoothed, the smoothing information of the mesh). The first query smooths
// once, under a lock, whichever thread asks; the values are those smoothing
// gives at that moment.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "model/datamodel/Materials.h"
#include "model/datamodel/StressPointBuffers.h"

namespace qvx {

class TBufStressData : public stress_point_buffers::TSPBuffer<TStressRec> {
public:
  // Sizes for ANrStressPoints stress points unless it has that many (values kept).
  void PrepareStressPointFilling(std::int32_t ANrStressPoints) { sizeStressPoints(ANrStressPoints + 1ll); }
  void SetStress(std::int32_t AStressPointID, double Sxx, double Syy, double Szz, double Sxy, double Syz, double Szx) {
    spEntry(AStressPointID) = {Sxx, Syy, Szz, Sxy, Syz, Szx};
  }
  TStressRec StressPointStress(std::int32_t AStressPointID) const { return spEntry(AStressPointID); }
  // Six NaN components before smoothing, and for a node that is not one of the
  // element's (there is no stress of that element there). Smooths first when a
  // smoothing waits for the first query.
  TStressRec NodeStress(std::int32_t ANodeID, const TSoilElem& ASoilElem, bool ASmoothed) const {
    if (FSmoothingPending.load(std::memory_order_acquire)) smoothPending();
    return nodeValue(ANodeID, ASoilElem, ASmoothed, 0, stress_point_buffers::NotANumber<TStressRec>());
  }
  void SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation, const TSoilElemList& ASoilElemList);
  // SmoothNodeData at the first node query, over the smoothing information
  // AInformation gives then (AInformation and the list live until then, or
  // until Clear or the next smoothing asked for).
  using TSmoothInformationSource = std::function<const TNodeSmoothInformation&()>;
  void SmoothNodeDataOnFirstQuery(TSmoothInformationSource AInformation, const TSoilElemList& ASoilElemList);
  bool IsSmoothingPending() const { return FSmoothingPending.load(std::memory_order_acquire); }
  // The base's Clear, and no smoothing waits any more.
  void Clear();

private:
  void smoothNow(const TNodeSmoothInformation& ANodeSmoothInformation, const TSoilElemList& ASoilElemList);
  void smoothPending() const;

  mutable std::mutex FPendingLock;
  mutable std::atomic<bool> FSmoothingPending{false};
  TSmoothInformationSource FPendingInformation;
  const TSoilElemList* FPendingElements = nullptr;
};

}  // namespace qvx
