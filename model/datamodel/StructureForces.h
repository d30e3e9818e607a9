// The results of one node or one stress point of a structural element for the
// loaded step: 62 scalars (forces, moments, tractions, envelopes, pressures,
// temperatures) and 19 vectors (rotations, loads, displacements, reactions,
// water loads). The result loaders and the smoothing store them here; when a
// source of results without contour type is registered (the project database),
// reads ask that source instead.
#pragma once

#include <array>
#include <cstdint>

#include "core/QvxPoint.h"
#include "runtime/Enum.h"
#include "runtime/Lists.h"

namespace qvx {

class TStructure;

#define QVX_STRUCTURE_FORCES_RESULT_TYPE(X)                                                                       \
  X(rtN) X(rtQy) X(rtQz) X(rtNxx) X(rtNyy) X(rtQxy) X(rtQxz) X(rtQyz) X(rtMxx) X(rtMyy) X(rtMzz) X(rtMxy) X(rtTrn) \
  X(rtTrs) X(rtTrsz) X(rtPExcess) X(rtPSteadyWithSuction) X(rtEffSat) X(rtTractionN) X(rtTractionS)                \
  X(rtTractionT) X(rtTMax) X(rtRelDeformationN) X(rtRelDeformationS) X(rtRelDeformationT) X(rtNxx_EMin)            \
  X(rtNxx_EMax) X(rtNyy_EMin) X(rtNyy_EMax) X(rtQxy_EMin) X(rtQxy_EMax) X(rtQxz_EMin) X(rtQxz_EMax) X(rtQyz_EMin)  \
  X(rtQyz_EMax) X(rtMxx_EMin) X(rtMxx_EMax) X(rtMyy_EMin) X(rtMyy_EMax) X(rtMxy_EMin) X(rtMxy_EMax) X(rtN_EMin)    \
  X(rtN_EMax) X(rtQ13_EMin) X(rtQ13_EMax) X(rtQ12_EMin) X(rtQ12_EMax) X(rtM3_EMin) X(rtM3_EMax) X(rtM2_EMin)       \
  X(rtM2_EMax) X(rtT1_EMin) X(rtT1_EMax) X(rtMoment) X(rtAppliedMoment) X(rtPrevMoment) X(rtDynamicMoment)          \
  X(rtTunnelRadius) X(rtTunnelContraction) X(rtTemperature) X(rtTemperatureFlow) X(rtTorsionMoment)
QVX_ENUM(TStructureForcesResultType, std::uint8_t, QVX_STRUCTURE_FORCES_RESULT_TYPE)

#define QVX_STRUCTURE_FORCES_RESULT_TYPE_VECTOR(X)                                                                \
  X(rtvRot) X(rtvdRot) X(rtvLoad) X(rtvPrescribedDisplacement) X(rtvSpringForce) X(rtvAppliedLoad) X(rtvPrevLoad) \
  X(rtvDynamicLoad) X(rtvMoment) X(rtvAppliedMoment) X(rtvPrevMoment) X(rtvDynamicMoment) X(rtvWaterLoad)         \
  X(rtvWaterLoadRaw) X(rtvReactionForce) X(rtvWaterFlow) X(rtvMovedCoordinate)                                    \
  X(rtvPrescribedDisplacementCondition) X(rtvSumPhaseDisplacements)
QVX_ENUM(TStructureForcesResultTypeVector, std::uint8_t, QVX_STRUCTURE_FORCES_RESULT_TYPE_VECTOR)

class TStructureForces {
public:
  using TResultType = TStructureForcesResultType;
  using TResultTypeVector = TStructureForcesResultTypeVector;
  static constexpr std::size_t ResultCount = EnumCount<TResultType>();
  static constexpr std::size_t ResultVectorCount = EnumCount<TResultTypeVector>();

  // ANodeID: the node number of a node entry, the 0-based stress-point index of a
  // stress-point entry. AStructure is not owned. All values start at 0.
  TStructureForces(std::int32_t ANodeID, TStructure* AStructure) : FNodeID(ANodeID), FStructure(AStructure) {}

  std::int32_t NodeID() const { return FNodeID; }
  void SetNodeID(std::int32_t AValue) { FNodeID = AValue; }
  TStructure* Structure() const { return FStructure; }

  // The registered source's value when there is one, else the stored value.
  double GetResult(TResultType AResultType) const;
  TQvxPointRec GetResultVector(TResultTypeVector AResultType) const;
  // Store a value (a registered source is not involved).
  void SetResult(TResultType AResultType, double AValue) { FResult[index(AResultType)] = AValue; }
  void SetResultVector(TResultTypeVector AResultType, const TQvxPointRec& AValue) {
    FResultVector[index(AResultType)] = AValue;
  }

  // These work on the stored values only.
  // Copies all values and vectors (not the node number or the element).
  void Assign(const TStructureForces& FSStrNode);
  void Clear();
  void Multiply(double Factor);
  // Adds Weight times every value and vector of the other entry.
  void WeightAdd(double Weight, const TStructureForces& FSStrNode);
  // Sets every value and vector component below 1e-10 in magnitude to 0.
  void FixRoundOffErrors();

private:
  template <class E>
  static std::size_t index(E AValue) {
    const auto i = static_cast<std::size_t>(AValue);
    if (i >= EnumCount<E>()) lists_detail::RaiseArgumentOutOfRange();
    return i;
  }

  std::int32_t FNodeID;
  TStructure* FStructure;
  std::array<double, ResultCount> FResult{};
  std::array<TQvxPointRec, ResultVectorCount> FResultVector{};
};

// Owns its entries.
class TStructureForcesList : public TObjectList<TStructureForces> {
public:
  TStructureForcesList() : TObjectList<TStructureForces>(true) {}
  // The first entry with that node number (or stress-point index), null when none.
  TStructureForces* Get(std::int32_t ANodeID) const;
};

}  // namespace qvx
