#include "model/datamodel/StressBuffer.h"

#include <cmath>

namespace qvx {

namespace stress_buffer {

void ZeroRoundOff(double& AValue) {
  if (std::fabs(AValue) < 1e-10) AValue = 0.0;
}

}  // namespace stress_buffer

void TBufStressData::SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation,
                                    const TSoilElemList& ASoilElemList) {
  extrapolate(ASoilElemList, stress_point_buffers::TElementSelection::Usable, false);
  smoothNodes(ANodeSmoothInformation, ASoilElemList, stress_point_buffers::TElementSelection::Usable, false);
  forEachSmoothed([](TStressRec& s) {
    for (double* c : {&s.Sxx, &s.Syy, &s.Szz, &s.Sxy, &s.Syz, &s.Szx}) stress_buffer::ZeroRoundOff(*c);
  });
}

}  // namespace qvx
