/*
 * Finds one scalar soil value at a node or stress point by taking the contour type through two
 * switches and then three tables of state parameters. SoilScalar first settles the types that do
 * not depend on the material model's flags, then fetches the cluster's material for stiffness and
 * the ASS types, and lastly tries the HS small-strain, Concrete and UBC3D tables. TSoilPlace hides
 * whether a buffer is read by node or by stress point. BuildOwnTypes lists the accepted types
 * apart from the switches, so both must be kept in step. Two small selectors hand out vector and
 * strain buffers unread.
 */
#include "results/SoilScalarResults.h"

#include "model/Nodes.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "results/AtomicSoilDataProvider.h"

namespace qvx::soil_scalar_results {

using enum TContourType;
using namespace atomic_providers;

namespace {

// The scalar buffers by result group.
constexpr std::int32_t GroupSaturation = 15;
constexpr std::int32_t GroupTemperature = 16;
constexpr std::int32_t GroupEffSaturation = 17;
constexpr std::int32_t GroupRelPermeability = 18;
constexpr std::int32_t GroupPreconsolidation = 20;
constexpr std::int32_t GroupCohesion = 21;
constexpr std::int32_t GroupStiffness = 22;
constexpr std::int32_t GroupHardening = 23;
constexpr std::int32_t GroupASSGammaP = 24;
constexpr std::int32_t GroupASSRKappa = 25;
constexpr std::int32_t GroupPActivePhase = 26;
constexpr std::int32_t GroupIceSaturation = 33;
constexpr std::int32_t GroupSig1_0 = 34;
constexpr std::int32_t GroupPOP = 35;
constexpr std::int32_t GroupSigmaEffective1Max = 36;
constexpr std::int32_t GroupOCR = 37;

constexpr std::int32_t GroupTotalStrain = 3;
constexpr std::int32_t GroupPhaseStrain = 4;
constexpr std::int32_t GroupIncrementalStrain = 5;

// A saturation is stored as a ratio and shown in percent.
constexpr double PercentPerRatio = 100.0;
// The state parameter of a Concrete material that holds its stiffness.
constexpr std::int32_t ConcreteStiffnessParameter = 2;

// The state parameters of the HS small-strain model: the index in 3D; in 2D
// the strain history starts two places later.
constexpr std::int32_t HSSmallOffset2D = 2;
// Returns -1 for a type that is not in this table. SoilScalar takes any result of 0 or more as a
// match, and adds the 2D shift itself.
std::int32_t HSSmallParameter(TContourType AType) {
  switch (AType) {
    case ctStrainHistory_xx: return 0;
    case ctStrainHistory_yy: return 1;
    case ctStrainHistory_zz: return 2;
    case ctStrainHistory_xy: return 3;
    case ctStrainHistory_yz: return 4;
    case ctStrainHistory_zx: return 5;
    case ctCurrentStiff: return 6;
    case ctMinRelStiff: return 7;
    default: return -1;
  }
}

// Positions of the Concrete state parameters, the same in 2D and 3D, with -1 for other types.
// Position 2 is absent here because ctE reads it through ConcreteStiffnessParameter before this
// table is tried.
std::int32_t ConcreteParameter(TContourType AType) {
  switch (AType) {
    case ctDeltaT: return 1;
    case ctFc: return 3;
    case ctFcy: return 7;
    case ctUtilFC: return 14;
    case ctUtilFT: return 15;
    case ctHc: return 4;
    case ctHt: return 5;
    case ctEpsxxcrE: return 8;
    case ctEpsyycrE: return 9;
    case ctEpszzcrE: return 10;
    case ctEpsxycrE: return 11;
    case ctEpsyzcrE: return 12;
    case ctEpsxzcrE: return 13;
    default: return -1;
  }
}

// Positions for the UBC3D model, with no shift in 2D. They do not follow the order of the cases:
// ctNRev comes last but reads position 3. The highest, 13 for ctEpsDilTot, needs a material with
// at least 14 state parameters.
std::int32_t UBC3DParameter(TContourType AType) {
  switch (AType) {
    case ctSinPhiMob: return 0;
    case ctSinPhiMobMax: return 1;
    case ctPhiPReached: return 6;
    case ctRUPEff: return 7;
    case ctRUPEffMax: return 12;
    case ctRUSigEffVert: return 9;
    case ctRUSigEffVertMax: return 11;
    case ctEpsDilTot: return 13;
    case ctNRev: return 3;
    default: return -1;
  }
}

TOwnContourTypes BuildOwnTypes() {
  TOwnContourTypes own = {ctPExcess,
                          ctTemperature,
                          ctSaturation,
                          ctIsotropicPreconsolidationStress,
                          ctStateParameter,
                          ctE,
                          ctEur,
                          ctC,
                          ctHardParam,
                          ctRelPermeability,
                          ctPSteadyWithSuction,
                          ctASSGammaP,
                          ctASSRKappa,
                          ctMaterialIndex,
                          ctPExcessTotalMin,
                          ctPExcessTotalMax,
                          ctPExcessPhaseMin,
                          ctPExcessPhaseMax,
                          ctPActivePhase,
                          ctEffSaturationAsRatio,
                          ctIceSaturationAsRatio,
                          ctSig1_0,
                          ctPOP,
                          ctSigmaEffective1Max,
                          ctOCR1,
                          ctElementID,
                          ctClusterID,
                          ctLocalNumber};
  // Both ends are included, and the range follows the declaration order of TContourType. A type
  // declared between the ends is accepted without further change here, but until a table knows it
  // SoilScalar gives it the value for an absent quantity.
  for (auto i = static_cast<std::size_t>(ctStrainHistory_xx); i <= static_cast<std::size_t>(ctMinRelStiff); ++i)
    own.Include(static_cast<TContourType>(i));
  // Most Concrete and UBC3D types are not named in the list above, so they are accepted only if
  // declared between these two ends.
  for (auto i = static_cast<std::size_t>(ctDeltaT); i <= static_cast<std::size_t>(ctNRev); ++i)
    own.Include(static_cast<TContourType>(i));
  return own;
}

// One place of a soil element: a node as the element sees it, or a stress point.
class TSoilPlace {
public:
  // The context must hold result data, a soil element and, depending on AAtNode, a node or a
  // stress point, as they are dereferenced here. Data and element are kept by reference, so a
  // place must not outlive them.
  TSoilPlace(const TDataQueryContext& ADQC, bool AAtNode)
      : FData(*ADQC.GetResultData()),
        FElement(*ADQC.GetSoilElem()),
        FAtNode(AAtNode),
        FSmoothed(ADQC.UseDataSmoothing()) {
    if (AAtNode) FNodeID = ADQC.GetNode().ID();
    else FStressPointID = ADQC.GetStressPoint()->ID();
  }

  TResultData& Data() const { return FData; }
  const TSoilElem& Element() const { return FElement; }
  bool AtNode() const { return FAtNode; }

  // A group without a buffer gives MissingValue, so the cases in SoilScalar need no null test of
  // their own.
  double Read(std::int32_t AGroup) const {
    const TBufSPValueData* buffer = FData.SPValueBuffer(static_cast<TResultGroup>(AGroup));
    if (!buffer) return MissingValue;
    return ReadInBuffer<double>(
        [&] {
          // The element and the smoothing choice matter only at a node; a stress point is found by
          // its ID alone.
          return FAtNode ? buffer->NodeValue(FNodeID, FElement, FSmoothed) : buffer->StressPointValue(FStressPointID);
        },
        MissingValue);
  }
  // For pressures that the result data hands out as a buffer reference instead of by group number,
  // so there is no null case.
  double Read(const TBufNodeSPValueData& ABuffer) const {
    return ReadInBuffer<double>(
        [&] {
          return FAtNode ? ABuffer.NodeValue(FNodeID, FElement, FSmoothed) : ABuffer.StressPointValue(FStressPointID);
        },
        MissingValue);
  }
  // AIndex is not compared with the material's parameter count here. SoilScalar does that before
  // each call, and a new caller must do the same.
  double ReadStateParameter(std::int32_t AIndex) const {
    const TBufSPStateParamData& buffer = FData.StateParamData();
    return ReadInBuffer<double>(
        [&] {
          return FAtNode ? buffer.NodeValue(FNodeID, AIndex, FElement, FSmoothed)
                         : buffer.StressPointValue(FStressPointID, AIndex);
        },
        MissingValue);
  }

private:
  TResultData& FData;
  const TSoilElem& FElement;
  bool FAtNode;
  bool FSmoothed;
  // The constructor sets only one of the two IDs. The other stays 0 and is not read, since FAtNode
  // picks the matching branch.
  std::int32_t FNodeID = 0;
  std::int32_t FStressPointID = 0;
};

}  // namespace

const TOwnContourTypes& SoilScalarContourTypes() {
  // Built on the first call and shared by later ones; the language makes this initialisation safe
  // when threads arrive together.
  static const TOwnContourTypes own = BuildOwnTypes();
  return own;
}

double SoilScalar(const TDataQueryContext& ADQC, bool AAtNode) {
  const TContourType type = ADQC.FContourType;
  const TSoilPlace place(ADQC, AAtNode);
  TResultData& data = place.Data();
  // What a material without the quantity shows: MissingValue at nodes, 0 at stress points.
  const double absent = AAtNode ? MissingValue : 0.0;

  // Types handled here return at once; the rest leave through default to the part that needs the
  // material.
  switch (type) {
    case ctPExcess: return place.Read(data.PExcess());
    case ctPSteadyWithSuction: return place.Read(data.PSteadyWithSuction());
    case ctPExcessTotalMin: return place.Read(data.PExcessTotalMin());
    case ctPExcessTotalMax: return place.Read(data.PExcessTotalMax());
    case ctPExcessPhaseMin: return place.Read(data.PExcessPhaseMin());
    case ctPExcessPhaseMax: return place.Read(data.PExcessPhaseMax());
    case ctTemperature: return place.Read(GroupTemperature);
    // A stored 0.85 is shown as 85. The effective and ice saturations below keep their ratio.
    case ctSaturation: return PercentPerRatio * place.Read(GroupSaturation);
    case ctIsotropicPreconsolidationStress: return place.Read(GroupPreconsolidation);
    case ctEur: return place.Read(GroupStiffness);
    case ctC: return place.Read(GroupCohesion);
    case ctHardParam: return place.Read(GroupHardening);
    case ctPActivePhase: return place.Read(GroupPActivePhase);
    case ctEffSaturationAsRatio: return place.Read(GroupEffSaturation);
    case ctIceSaturationAsRatio: return place.Read(GroupIceSaturation);
    case ctSig1_0: return place.Read(GroupSig1_0);
    case ctPOP: return place.Read(GroupPOP);
    case ctSigmaEffective1Max: return place.Read(GroupSigmaEffective1Max);
    case ctRelPermeability: {
      const double value = place.Read(GroupRelPermeability);
      // A stored -0.02 becomes 0 at a stress point but is returned unchanged at a node.
      return !AAtNode && value < 0.0 ? 0.0 : value;
    }
    case ctOCR1: {
      // The stress reached can never be below the stress now: a ratio below 1
      // (or none, where no maximum was stored) is 1, at nodes and at stress points alike.
      const double value = place.Read(GroupOCR);
      // Thus 0.8 becomes 1 and 2.5 stays. A NaN also ends as 1, because comparing it with 1 is
      // false.
      return value > 1.0 ? value : 1.0;
    }
    case ctStateParameter: {
      const TCluster& cluster = *ADQC.GetCluster();
      // The requested index counts across clusters' ranges, and the offset is where this cluster's
      // range begins. With offset 10 and 5 parameters, request 12 reads position 2, while 9
      // (position -1) and 15 (position 5) give the default result.
      const std::int32_t index = ADQC.FStateParameterIndex - cluster.UDSMOffset();
      // Offset -1 needs its own test: request 0 would otherwise become position 1 and could pass
      // the range check.
      if (cluster.UDSMOffset() == -1 || index < 0 || index >= cluster.StateParameterCount())
        return ADQC.FNoStateParameterDefaultResult;
      return place.ReadStateParameter(index);
    }
    case ctMaterialIndex: return SoilMaterialIndex(data, place.Element());
    case ctElementID: return place.Element().GlobalID().AsOneBasedIndex();
    case ctClusterID: return ADQC.GetCluster()->ID();
    case ctLocalNumber:
      // Indices count from 0 and local numbers from 1; adding 1.0 also makes the result a double.
      return AAtNode ? place.Element().GetNodeIndex(ADQC.GetNode().ID()) + 1.0
                     : place.Element().GetStressPointIndex(ADQC.GetStressPoint()->ID()) + 1.0;
    default: break;
  }

  // From here on the context must have a cluster, since its material decides what can be read.
  const TCluster& cluster = *ADQC.GetCluster();
  const TMaterialProperties& props = cluster.MaterialProperties();
  const std::int32_t count = cluster.StateParameterCount();
  // A state parameter of the material's own model, when the material has it.
  const auto modelParameter = [&](bool AOfModel, std::int32_t AIndex) {
    // The count is tested before reading: with 8 parameters, position 7 is read and position 8
    // gives the absent value. The caller must pass a position of 0 or more.
    return AOfModel && AIndex < count ? place.ReadStateParameter(AIndex) : absent;
  };
  switch (type) {
    // Concrete keeps its stiffness at position 2 and so needs at least 3 state parameters. Other
    // materials read the same group as ctEur.
    case ctE:
      if (props.IsMaterialConcrete)
        return count > ConcreteStiffnessParameter ? place.ReadStateParameter(ConcreteStiffnessParameter) : absent;
      return place.Read(GroupStiffness);
    // The material is tested first, so that other materials show the absent value and not whatever
    // the buffer holds for them.
    case ctASSGammaP: return props.IsMaterialASS ? place.Read(GroupASSGammaP) : absent;
    case ctASSRKappa: return props.IsMaterialASS ? place.Read(GroupASSRKappa) : absent;
    default: break;
  }
  // In 2D ctStrainHistory_xx reads position 0 + 2 = 2 and ctMinRelStiff 7 + 2 = 9, so the last one
  // needs 10 parameters there and 8 in 3D. No type is in more than one of the three tables, so the
  // order of these tests does not affect the result.
  if (const std::int32_t index = HSSmallParameter(type); index >= 0)
    return modelParameter(props.IsMaterialHssmall, Is3D(data) ? index : index + HSSmallOffset2D);
  if (const std::int32_t index = ConcreteParameter(type); index >= 0) {
    // For ctDeltaT this is a time: with 12 reached and 5 stored, the result is 7. At a stress
    // point without the parameter it is 0, which leaves 12.
    const double value = modelParameter(props.IsMaterialConcrete, index);
    // The time since the crack state was reached; with no parameter stored at
    // a stress point the reached time itself.
    if (type == ctDeltaT && props.IsMaterialConcrete) return ReachedSumMTime(data) - value;
    return value;
  }
  if (const std::int32_t index = UBC3DParameter(type); index >= 0)
    return modelParameter(props.IsMaterialUBC3DQLM, index);
  // Reached by accepted types that have no entry in any table.
  return absent;
}

// The pointer refers to a buffer that belongs to the result data, so the caller must not delete
// it.
TBufSPVectorData* SoilVectorBuffer(TResultData& AResultData, TContourType AContourType) {
  switch (AContourType) {
    case ctFlowField: return &AResultData.FlowVectorData();
    case ctQtTot: return &AResultData.HeatFlowVectorData();
    case ctQEPP: return &AResultData.FlowEPPVectorData();
    case ctVapourFluxTot: return &AResultData.VapourFluxData();
    case ctActualPermeability: return &AResultData.ActualPermeabilityData();
    case ctHydraulicGradientTot: return &AResultData.HydraulicGradientData();
    default: return nullptr;
  }
}

// Mind the order of the groups: the incremental strain is 5 and the phase strain 4. The pointer
// from StrainBuffer is passed on as it comes, without a null test here.
TBufStrainData* SoilStrainBuffer(TResultData& AResultData, TContourType AContourType) {
  switch (AContourType) {
    case ctEps: return AResultData.StrainBuffer(static_cast<TResultGroup>(GroupTotalStrain));
    case ctdEps: return AResultData.StrainBuffer(static_cast<TResultGroup>(GroupIncrementalStrain));
    case ctPEps: return AResultData.StrainBuffer(static_cast<TResultGroup>(GroupPhaseStrain));
    default: return nullptr;
  }
}

}  // namespace qvx::soil_scalar_results
