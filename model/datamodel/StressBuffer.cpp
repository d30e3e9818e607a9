/*
 * Smooths stress-point stresses to the nodes, at once or at the first node query. A deferred
 * request stores its inputs and raises a flag, and the query that finds it raised runs the same
 * smoothing. One mutex serialises requests, clearing and the deferred run.
 */
#include "model/datamodel/StressBuffer.h"

#include <cmath>
#include <utility>

namespace qvx {

namespace stress_buffer {

void ZeroRoundOff(double& AValue) {
  // A NaN fails this comparison and stays NaN; 3e-11 becomes 0, while -2e-10 is kept.
  if (std::fabs(AValue) < 1e-10) AValue = 0.0;
}

}  // namespace stress_buffer

void TBufStressData::smoothNow(const TNodeSmoothInformation& ANodeSmoothInformation,
                               const TSoilElemList& ASoilElemList) {
  extrapolate(ASoilElemList, stress_point_buffers::TElementSelection::Usable, false);
  smoothNodes(ANodeSmoothInformation, ASoilElemList, stress_point_buffers::TElementSelection::Usable, false);
  forEachSmoothed([](TStressRec& s) {
    for (double* c : {&s.Sxx, &s.Syy, &s.Szz, &s.Sxy, &s.Syz, &s.Szx}) stress_buffer::ZeroRoundOff(*c);
  });
}

void TBufStressData::SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation,
                                    const TSoilElemList& ASoilElemList) {
  // A smoothing asked for now replaces one that waits.
  std::lock_guard lock(FPendingLock);
  FSmoothingPending.store(false, std::memory_order_release);
  smoothNow(ANodeSmoothInformation, ASoilElemList);
}

void TBufStressData::SmoothNodeDataOnFirstQuery(TSmoothInformationSource AInformation,
                                                const TSoilElemList& ASoilElemList) {
  std::lock_guard lock(FPendingLock);
  FPendingInformation = std::move(AInformation);
  FPendingElements = &ASoilElemList;
  FSmoothingPending.store(true, std::memory_order_release);
}

void TBufStressData::Clear() {
  std::lock_guard lock(FPendingLock);
  FSmoothingPending.store(false, std::memory_order_release);
  TSPBuffer<TStressRec>::Clear();
}

void TBufStressData::smoothPending() const {
  std::lock_guard lock(FPendingLock);
  // Several threads may see the flag raised and queue for the lock; the first smooths, the rest
  // find it lowered here.
  if (!FSmoothingPending.load(std::memory_order_acquire)) return;
  const_cast<TBufStressData&>(*this).smoothNow(FPendingInformation(), *FPendingElements);
  // Lowered only after smoothing, so that a query skipping the lock reads finished values; if
  // smoothing throws, the next query retries.
  FSmoothingPending.store(false, std::memory_order_release);
}

}  // namespace qvx
