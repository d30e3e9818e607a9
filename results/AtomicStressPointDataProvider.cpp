/*
 * Gives the values that a stress point holds itself, whatever element it lies in: its plastic
 * state, the codes of its plastic history, its number and its position. Other contour types are
 * passed to TAtomicDataProvider before the stress point is touched, so the context needs a point
 * only for the types handled here.
 */
#include "results/AtomicStressPointDataProvider.h"

#include <cmath>

#include "model/datamodel/StressPoints.h"
#include "results/AtomicProviderSupport.h"

namespace qvx {

namespace atomic_stress_point_data_provider {

using namespace atomic_providers;

using enum TContourType;
const TOwnContourTypes OwnScalars = {ctPlasticPoint,
                                     ctPlasticPointHistoryMohrCoulomb,
                                     ctPlasticPointHistoryTensionCutOff,
                                     ctPlasticPointHistoryCap,
                                     ctPlasticPointHistoryHardening,
                                     ctPlasticPointHistoryCapHardening,
                                     ctPlasticPointHistoryLiquefaction,
                                     ctStressPointID};

// Bits of the plastic-point history and the codes the history contour types show.
constexpr std::uint64_t MohrCoulombBit = 2;
constexpr std::uint64_t TensionCutOffBit = 4;
constexpr std::uint64_t CapBit = 8;
constexpr std::uint64_t HardeningBit = 32;
constexpr std::uint64_t LiquefactionBit = 64;

// Every bit asked for must be set, not just one of them. A history of 40 (8 + 32) gives 3 for cap,
// 5 for hardening and 4 for both together; a history of 8 gives 3, 0 and 0, since 8 & 40 is 8 and
// not 40.
double HistoryCode(std::uint64_t AHistory, std::uint64_t ABits, double ACode) {
  return (AHistory & ABits) == ABits ? ACode : 0.0;
}

}  // namespace atomic_stress_point_data_provider

bool TAtomicStressPointDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_providers;
  using namespace atomic_stress_point_data_provider;
  const TContourType type = ADQC.FContourType;
  if (!OwnScalars.Contains(type)) return TAtomicDataProvider::DoGetScalarData(ADQC, AResult);
  const TStressPoint& point = *ADQC.GetStressPoint();
  // The raw bits are read once and shared by the history cases below, each of which shows one code
  // or 0.
  const std::uint64_t history = point.IPLHistory().Raw();
  switch (type) {
    // A point whose step states no plastic state has none (not elastic).
    case ctPlasticPoint: AResult = point.HasIPL() ? static_cast<double>(point.IPL()) : NAN; break;
    case ctPlasticPointHistoryMohrCoulomb: AResult = HistoryCode(history, MohrCoulombBit, 1); break;
    case ctPlasticPointHistoryTensionCutOff: AResult = HistoryCode(history, TensionCutOffBit, 2); break;
    case ctPlasticPointHistoryCap: AResult = HistoryCode(history, CapBit, 3); break;
    case ctPlasticPointHistoryHardening: AResult = HistoryCode(history, HardeningBit, 5); break;
    // The two bits are joined into one mask, so this code appears only where both are present; the
    // separate cap and hardening types still show theirs for the same point.
    case ctPlasticPointHistoryCapHardening: AResult = HistoryCode(history, CapBit | HardeningBit, 4); break;
    case ctPlasticPointHistoryLiquefaction: AResult = HistoryCode(history, LiquefactionBit, 6); break;
    // Only ctStressPointID gets here, thanks to the test against OwnScalars. A type added to that
    // set without its own case would show the number of the point.
    default: AResult = point.ID(); break;
  }
  return true;
}

bool TAtomicStressPointDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  using namespace atomic_providers;
  using namespace atomic_stress_point_data_provider;
  if (ADQC.FContourType != ctXYZ) return TAtomicDataProvider::DoGetVectorData(ADQC, AResult);
  AResult = PositionOf(*ADQC.GetStressPoint(), UpdatedMesh(*ADQC.GetResultData()));
  return true;
}

}  // namespace qvx
