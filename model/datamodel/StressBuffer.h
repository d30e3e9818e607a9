// The effective stresses of the soil stress points of one step, the stress
// each element extrapolates to its own nodes, and the smoothed node stresses
// (the scheme of StressPointBuffers.h with stress records). Components whose
// smoothed mean is below 1e-10 in magnitude become 0.
#pragma once

#include <cstdint>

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
  // element's (there is no stress of that element there).
  TStressRec NodeStress(std::int32_t ANodeID, const TSoilElem& ASoilElem, bool ASmoothed) const {
    return nodeValue(ANodeID, ASoilElem, ASmoothed, 0, stress_point_buffers::NotANumber<TStressRec>());
  }
  void SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation, const TSoilElemList& ASoilElemList);
};

}  // namespace qvx
