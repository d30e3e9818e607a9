#include "model/datamodel/ResultData.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "core/ConvenientEnum.h"
#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"

namespace qvx {

namespace result_data_detail {

// Result groups and the buffers they drive.
constexpr std::int32_t GroupTotalDisplacement = 1;
constexpr std::int32_t GroupVelocity = 2;
constexpr std::int32_t GroupTotalStrain = 3;
constexpr std::int32_t GroupPhaseStrain = 4;
constexpr std::int32_t GroupIncrementalStrain = 5;
constexpr std::int32_t GroupPhaseDisplacement = 10;
constexpr std::int32_t GroupIncrementalDisplacement = 11;
constexpr std::int32_t GroupAcceleration = 12;
constexpr std::int32_t GroupStressPointDisplacement = 32;
constexpr std::int32_t GroupStress = 6;
constexpr std::int32_t GroupStateParameters = 8;
constexpr std::int32_t GroupHeatFlow = 13;
constexpr std::int32_t GroupFlow = 14;
constexpr std::int32_t GroupPSteadyWithSuction = 27;
constexpr std::int32_t GroupPExcess = 28;
constexpr std::int32_t GroupFlowEPP = 29;
constexpr std::int32_t GroupActualPermeability = 30;
constexpr std::int32_t GroupVapourFlux = 31;
constexpr std::int32_t GroupHydraulicGradient = 38;
// The scalar groups at stress points, in the order their buffers are made.
constexpr std::int32_t SPValueGroups[] = {15, 17, 33, 34, 18, 20, 35, 36, 37, 22, 21, 23, 24, 25, 26, 16};
// The order in which the loaded groups are smoothed: strains, stresses, the scalar
// groups, state parameters, heat flow, pore pressures; then the groundwater
// quantities with the water weights.
constexpr std::int32_t SmoothOrder[] = {GroupTotalStrain,
                                        GroupIncrementalStrain,
                                        GroupPhaseStrain,
                                        GroupStress,
                                        15,
                                        16,
                                        17,
                                        18,
                                        20,
                                        21,
                                        22,
                                        23,
                                        24,
                                        25,
                                        26,
                                        33,
                                        34,
                                        35,
                                        36,
                                        37,
                                        GroupStateParameters,
                                        GroupHeatFlow,
                                        GroupPExcess,
                                        GroupPSteadyWithSuction,
                                        GroupFlow,
                                        GroupHydraulicGradient,
                                        GroupFlowEPP,
                                        GroupActualPermeability,
                                        GroupVapourFlux};

TResultGroup Group(std::int32_t AGroup) { return static_cast<TResultGroup>(AGroup); }

// The contour types with a node vector buffer.
constexpr TContourType NodeVectorTypes[] = {TContourType::ctUtot,   TContourType::ctdUtot, TContourType::ctPUtot,
                                            TContourType::ctSPUtot, TContourType::ctVtot,  TContourType::ctAtot};

// The strain group of a displacement field's strains and the displacements they come from.
struct TStrainSource {
  std::int32_t Group;
  TContourType Displacements;
};
constexpr TStrainSource StrainSources[] = {{GroupTotalStrain, TContourType::ctUtot},
                                           {GroupIncrementalStrain, TContourType::ctdUtot},
                                           {GroupPhaseStrain, TContourType::ctPUtot}};

struct TFactory {
  std::mutex Lock;
  TResultDataFactory Factory;
};

TFactory& Factory() {
  static TFactory factory;
  return factory;
}

// The strain groups in the order they are smoothed.
constexpr std::int32_t StrainSmoothOrder[] = {GroupTotalStrain, GroupIncrementalStrain, GroupPhaseStrain};

bool IsStrainGroup(std::int32_t AGroup) {
  return AGroup == GroupTotalStrain || AGroup == GroupIncrementalStrain || AGroup == GroupPhaseStrain;
}

// A value the result data does not have.
double Missing(bool* APErrorStatus) {
  if (APErrorStatus) *APErrorStatus = true;
  return NAN;
}

// The total stresses: effective ones with the active pore pressure added (the cartesian and principal total
// stresses, their means, and the total normal stress on a cut).
bool AddsActivePorePressure(TContourType AContourType) {
  using enum TContourType;
  switch (AContourType) {
    case ctSigxxT:
    case ctSigyyT:
    case ctSigzzT:
    case ctMeanTotStress:
    case ctSigmaTotal1:
    case ctSigmaTotal2:
    case ctSigmaTotal3:
    case ctPrincipalTotalStress:
    case ctSigmaTSum2:
    case ctTotNormalStress: return true;
    default: return false;
  }
}

}  // namespace result_data_detail

using namespace result_data_detail;
using enum TContourExtremeGroup;

TResultData::TResultData(const TCreateArgs& AArgs) : FArgs(AArgs), FIsNDMEnabled(GetHiddenSetting("ENABLE_NDM")) {
  FContourTypePresent.fill(true);
  for (auto& buffer : FVectorBuffers) buffer = std::make_unique<TBufNodeVectorData>();
  for (auto& buffer : FExtremeBuffers) buffer = std::make_unique<TBufExtremeData>();
  for (const TStrainSource& source : StrainSources)
    FStrainBuffers[static_cast<std::size_t>(source.Group)] = std::make_unique<TBufStrainData>();
  for (const std::int32_t group : SPValueGroups)
    FSPValueBuffers[static_cast<std::size_t>(group)] = std::make_unique<TBufSPValueData>();
}

TBufNodeVectorData* TResultData::nodeVectorBuffer(TContourType AContourType) const {
  for (std::size_t i = 0; i < std::size(NodeVectorTypes); ++i)
    if (NodeVectorTypes[i] == AContourType) return FVectorBuffers[i].get();
  return nullptr;
}

bool TResultData::HasVectorContourType(TContourType AContourType) const {
  return nodeVectorBuffer(AContourType) != nullptr;
}

TBufNodeVectorData& TResultData::GetVectorContourBuffer(TContourType AContourType) {
  TBufNodeVectorData* buffer = nodeVectorBuffer(AContourType);
  if (!buffer)
    throw Exception(Format("There is no vector buffer for contour type %s.",
                           {std::string(ContourTypeIdentifiers()[AContourType])}));
  return *buffer;
}

TBufExtremeData& TResultData::GetExtremeContourBuffer(TContourExtremeGroup AGroup) {
  const auto g = static_cast<std::size_t>(AGroup);
  if (g >= FExtremeBuffers.size()) throw Exception("Extreme buffer not found.");
  return *FExtremeBuffers[g];
}

TBufStrainData* TResultData::StrainBuffer(TResultGroup AGroup) {
  const auto g = static_cast<std::size_t>(AGroup);
  return g < FStrainBuffers.size() ? FStrainBuffers[g].get() : nullptr;
}

TBufSPValueData* TResultData::SPValueBuffer(TResultGroup AGroup) {
  const auto g = static_cast<std::size_t>(AGroup);
  return g < FSPValueBuffers.size() ? FSPValueBuffers[g].get() : nullptr;
}

std::int64_t TResultData::stressPointCount() const {
  const TGenInfo* info = FArgs.GenInfo;
  return info ? static_cast<std::int64_t>(info->NrSoilElements()) * info->NrStressPointsPerElement() : 0;
}

std::int64_t TResultData::elementNodeCount() const {
  const TGenInfo* info = FArgs.GenInfo;
  return info ? (info->NrSoilElements() + 1ll) * info->NrNodesPerElement() : 0;
}

std::int32_t TResultData::nodeCount() const { return FArgs.GenInfo ? FArgs.GenInfo->NrNodes() : 0; }

std::int32_t TResultData::soilMaterialCount() const {
  return FArgs.Materials ? SoilMaterialCount(FArgs.Materials) : SoilMaterialXCount(FArgs.MaterialsX);
}

void TResultData::prepareGroup(std::int32_t AGroup) {
  const auto points = static_cast<std::int32_t>(stressPointCount());
  const auto nodeValues = static_cast<std::int32_t>(elementNodeCount());
  if (TBufSPValueData* buffer = SPValueBuffer(Group(AGroup))) {
    buffer->PrepareStressPointFilling(points);
    return;
  }
  if (TBufStrainData* buffer = StrainBuffer(Group(AGroup))) {
    buffer->Clear();  // computed, not loaded
    return;
  }
  const std::int32_t nodes = nodeCount();
  const auto prepareVector = [&](TContourType AType) { GetVectorContourBuffer(AType).PrepareNodeFilling(nodes); };
  const auto prepareExtremes = [&](std::initializer_list<TContourExtremeGroup> AGroups) {
    for (const TContourExtremeGroup g : AGroups) GetExtremeContourBuffer(g).PrepareNodeFilling(nodes);
  };
  switch (AGroup) {
    case GroupTotalDisplacement:
      prepareVector(TContourType::ctUtot);
      prepareExtremes({cegTotalDisplacement});
      break;
    case GroupVelocity:
      prepareVector(TContourType::ctVtot);
      prepareExtremes({cegPhaseVelocity, cegTotalVelocity});
      break;
    case GroupPhaseDisplacement:
      prepareVector(TContourType::ctPUtot);
      prepareExtremes({cegPhaseDisplacement});
      break;
    case GroupIncrementalDisplacement: prepareVector(TContourType::ctdUtot); break;
    case GroupAcceleration:
      prepareVector(TContourType::ctAtot);
      prepareExtremes({cegPhaseAcceleration, cegTotalAcceleration});
      break;
    case GroupStressPointDisplacement: prepareVector(TContourType::ctSPUtot); break;
    case GroupStress: FStressData.PrepareStressPointFilling(points); break;
    case GroupHeatFlow: FHeatFlowVectorData.PrepareStressPointFilling(points); break;
    case GroupFlow: FFlowVectorData.PrepareStressPointFilling(points); break;
    case GroupFlowEPP: FFlowEPPVectorData.PrepareStressPointFilling(points); break;
    case GroupActualPermeability: FActualPermeabilityData.PrepareStressPointFilling(points); break;
    case GroupVapourFlux: FVapourFluxData.PrepareStressPointFilling(points); break;
    case GroupHydraulicGradient: FHydraulicGradientData.PrepareStressPointFilling(points); break;
    case GroupPSteadyWithSuction: FPSteadyWithSuctionData.PrepareFilling(points, nodeValues); break;
    case GroupPExcess:
      for (TBufNodeSPValueData* b :
           {&FPExcessData, &FPExcessPhaseMin, &FPExcessPhaseMax, &FPExcessTotalMin, &FPExcessTotalMax})
        b->PrepareFilling(points, nodeValues);
      break;
    default: break;  // the state parameters are sized by their loader
  }
}

void TResultData::clearGroup(std::int32_t AGroup) {
  if (TBufSPValueData* buffer = SPValueBuffer(Group(AGroup))) {
    buffer->Clear();
    return;
  }
  if (TBufStrainData* buffer = StrainBuffer(Group(AGroup))) {
    buffer->Clear();
    return;
  }
  const auto clearExtremes = [&](std::initializer_list<TContourExtremeGroup> AGroups) {
    for (const TContourExtremeGroup g : AGroups) GetExtremeContourBuffer(g).Clear();
  };
  switch (AGroup) {
    case GroupTotalDisplacement:
      GetVectorContourBuffer(TContourType::ctUtot).Clear();
      clearExtremes({cegTotalDisplacement});
      break;
    case GroupVelocity:
      GetVectorContourBuffer(TContourType::ctVtot).Clear();
      clearExtremes({cegPhaseVelocity, cegTotalVelocity});
      break;
    case GroupPhaseDisplacement:
      GetVectorContourBuffer(TContourType::ctPUtot).Clear();
      clearExtremes({cegPhaseDisplacement});
      break;
    case GroupIncrementalDisplacement: GetVectorContourBuffer(TContourType::ctdUtot).Clear(); break;
    case GroupAcceleration:
      GetVectorContourBuffer(TContourType::ctAtot).Clear();
      clearExtremes({cegPhaseAcceleration, cegTotalAcceleration});
      break;
    case GroupStressPointDisplacement: GetVectorContourBuffer(TContourType::ctSPUtot).Clear(); break;
    case GroupStress: FStressData.Clear(); break;
    case GroupStateParameters: FStateParamData.Clear(); break;
    case GroupHeatFlow: FHeatFlowVectorData.Clear(); break;
    case GroupFlow: FFlowVectorData.Clear(); break;
    case GroupFlowEPP: FFlowEPPVectorData.Clear(); break;
    case GroupActualPermeability: FActualPermeabilityData.Clear(); break;
    case GroupVapourFlux: FVapourFluxData.Clear(); break;
    case GroupHydraulicGradient: FHydraulicGradientData.Clear(); break;
    case GroupPSteadyWithSuction: FPSteadyWithSuctionData.Clear(); break;
    case GroupPExcess:
      for (TBufNodeSPValueData* b :
           {&FPExcessData, &FPExcessPhaseMin, &FPExcessPhaseMax, &FPExcessTotalMin, &FPExcessTotalMax})
        b->Clear();
      break;
    default: break;
  }
}

void TResultData::smoothGroup(std::int32_t AGroup, const TSoilElemList& AList) {
  const TNodeSmoothInformation& info = FNodeSmoothInformation;
  if (TBufSPValueData* buffer = SPValueBuffer(Group(AGroup))) {
    buffer->SmoothNodeData(info, AList);
    return;
  }
  if (TBufStrainData* buffer = StrainBuffer(Group(AGroup))) {
    buffer->SmoothNodeData(info, AList);
    return;
  }
  switch (AGroup) {
    case GroupStress: FStressData.SmoothNodeData(info, AList); break;
    case GroupStateParameters: FStateParamData.SmoothNodeData(info, AList); break;
    case GroupHeatFlow: FHeatFlowVectorData.SmoothNodeData(info, AList); break;
    case GroupFlow: FFlowVectorData.SmoothNodeDataWater(info, AList); break;
    case GroupFlowEPP: FFlowEPPVectorData.SmoothNodeDataWater(info, AList); break;
    case GroupActualPermeability: FActualPermeabilityData.SmoothNodeDataWater(info, AList); break;
    case GroupVapourFlux: FVapourFluxData.SmoothNodeDataWater(info, AList); break;
    case GroupHydraulicGradient: FHydraulicGradientData.SmoothNodeDataWater(info, AList); break;
    case GroupPSteadyWithSuction: FPSteadyWithSuctionData.SmoothNodeData(info, AList); break;
    case GroupPExcess:
      for (TBufNodeSPValueData* b :
           {&FPExcessData, &FPExcessPhaseMin, &FPExcessPhaseMax, &FPExcessTotalMin, &FPExcessTotalMax})
        b->SmoothNodeData(info, AList);
      break;
    default: break;
  }
}

void TResultData::SetLoadedResultGroups(TResultGroupSet AValue) {
  std::lock_guard lock(FLock);
  if (AValue == FLoadedResultGroups) return;
  for (std::int32_t g = 0; g < 64; ++g)
    if (AValue.Contains(Group(g)) && !FLoadedResultGroups.Contains(Group(g))) prepareGroup(g);
  FLoadedResultGroups = FLoadedResultGroups | AValue;
}

void TResultData::ResetLoadedResultGroups() {
  std::lock_guard lock(FLock);
  for (std::int32_t g = 0; g < 64; ++g)
    if (FLoadedResultGroups.Contains(Group(g))) clearGroup(g);
  FLoadedResultGroups = {};
  SetLoadedResultGroups(FInitialResultGroups);
}

void TResultData::BeginDisallowUnloading() {
  std::lock_guard lock(FLock);
  ++FDisallowUnloadingDepth;
}

void TResultData::EndDisallowUnloading() {
  std::lock_guard lock(FLock);
  --FDisallowUnloadingDepth;
}

std::int32_t TResultData::DisallowUnloadingDepth() const {
  std::lock_guard lock(FLock);
  return FDisallowUnloadingDepth;
}

void TResultData::Reset() {
  FContourTypePresent.fill(true);
  ResetLoadedResultGroups();
  FEmbeddedPileFootDataList.Clear();
  {
    std::lock_guard lock(FSmoothInformationLock);
    FNodeSmoothInformation.Clear();
  }
  {
    std::lock_guard lock(FElasticZonesLock);
    FElasticZonesReady.store(false, std::memory_order_release);
    FElasticZones.clear();
  }
  dropTessikResultTypeMapper();
}

// --- results of the new calculation kernel ----------------------------------------------

void TResultData::SetTessikResults(std::shared_ptr<IResults> AValue) {
  dropTessikResultTypeMapper();
  FTessikResults = std::move(AValue);
}

void TResultData::dropTessikResultTypeMapper() {
  std::lock_guard lock(FTessikMapperLock);
  FTessikMapperReady.store(nullptr, std::memory_order_release);
  FTessikResultTypeMapper.reset();
}

const TTessikResultTypeMapper* TResultData::tessikResultTypeMapper() {
  if (const TTessikResultTypeMapper* mapper = FTessikMapperReady.load(std::memory_order_acquire)) return mapper;
  std::lock_guard lock(FTessikMapperLock);
  if (!FTessikResultTypeMapper)
    FTessikResultTypeMapper = std::make_unique<TTessikResultTypeMapper>(FTessikResults, FArgs.IsMPM);
  FTessikMapperReady.store(FTessikResultTypeMapper.get(), std::memory_order_release);
  return FTessikResultTypeMapper.get();
}

bool TResultData::GetTessikResultIdx_Node(TContourType AContourType, TTessikResultDataSize ADataSize,
                                          TTessikNodalContinuity AContinuity, std::uintptr_t& AResultIdx) {
  if (!FTessikResults) return false;
  return tessikResultTypeMapper()->GetTessikResultIdx_Node(AContourType, ADataSize, AContinuity, AResultIdx);
}

bool TResultData::GetTessikResultIdx_StressPoint(TContourType AContourType, TTessikResultDataSize ADataSize,
                                                 std::uintptr_t& AResultIdx) {
  if (!FTessikResults) return false;
  return tessikResultTypeMapper()->GetTessikResultIdx_StressPoint(AContourType, ADataSize, AResultIdx);
}

bool TResultData::GetTessikResultIdx_MaterialPoint(TContourType AContourType, TTessikResultDataSize ADataSize,
                                                   std::uintptr_t& AResultIdx) {
  if (!FTessikResults) return false;
  return tessikResultTypeMapper()->GetTessikResultIdx_MPMPoint(AContourType, ADataSize, AResultIdx);
}

void TResultData::InterpolateData(TResultGroupSet AResultGroups, TNodeList& ANodeList,
                                  TSoilElemList& ASoilElementList) {
  if (AResultGroups.Empty()) return;
  const std::pair<std::int32_t, TContourType> fields[] = {{GroupTotalDisplacement, TContourType::ctUtot},
                                                          {GroupPhaseDisplacement, TContourType::ctPUtot},
                                                          {GroupIncrementalDisplacement, TContourType::ctdUtot}};
  for (const auto& [group, type] : fields) {
    if (!AResultGroups.Contains(Group(group))) continue;
    TBufNodeVectorData& buffer = GetVectorContourBuffer(type);
    buffer.PrepareNodeFilling(ANodeList.Count());
    buffer.InterpolateStressPoints(ASoilElementList);
    if (group == GroupTotalDisplacement && FArgs.CalcInfo && FArgs.CalcInfo->UpdatedMesh())
      buffer.InterpolateUpdatedCoord(ASoilElementList);
  }
  CalculateStrains(AResultGroups, ASoilElementList);
}

void TResultData::CalculateStrains(TResultGroupSet AResultGroups, const TSoilElemList& ASoilElements) {
  if (!FArgs.GenInfo) return;
  for (const TStrainSource& source : StrainSources)
    if (AResultGroups.Contains(Group(source.Group)))
      StrainBuffer(Group(source.Group))
          ->CalculateStrains(GetVectorContourBuffer(source.Displacements), ASoilElements, *FArgs.GenInfo);
}

void TResultData::ExtrapolateStrains(TResultGroupSet AResultGroups, const TSoilElemList& ASoilElements) {
  for (const std::int32_t group : StrainSmoothOrder)
    if (AResultGroups.Contains(Group(group))) smoothGroup(group, ASoilElements);
}

void TResultData::ExtrapolateData(TResultGroupSet AResultGroups, TNodeList& ANodeList, TSoilElemList& ASoilElementList,
                                  TStructureList* AStructureList, TSoilStructureLink* ASoilStructureLink) {
  // The smoothing information is built for the first smoothing, now or at the first node stress query.
  const auto information = [this, &ANodeList, &ASoilElementList, AStructureList,
                            ASoilStructureLink]() -> const TNodeSmoothInformation& {
    std::lock_guard lock(FSmoothInformationLock);
    FNodeSmoothInformation.Build(ANodeList, ASoilElementList, soilMaterialCount(), AStructureList, ASoilStructureLink);
    return FNodeSmoothInformation;
  };
  bool smoothsNow = false;
  for (const std::int32_t group : SmoothOrder)
    smoothsNow |= group != GroupStress && AResultGroups.Contains(Group(group));
  if (smoothsNow) information();
  ExtrapolateStrains(AResultGroups, ASoilElementList);
  for (const std::int32_t group : SmoothOrder) {
    if (IsStrainGroup(group) || !AResultGroups.Contains(Group(group))) continue;
    // The node stresses (six values per element node) wait for their first query.
    if (group == GroupStress) FStressData.SmoothNodeDataOnFirstQuery(information, ASoilElementList);
    else smoothGroup(group, ASoilElementList);
  }
}

bool TResultData::UnitsChanged() { return false; }

// --- value queries -----------------------------------------------------------------------

struct TResultData::TScalarSource {
  TBufSPValueData* Values = nullptr;
  TBufNodeSPValueData* NodeValues = nullptr;
  bool StateParameter = false;
  double Factor = 1.0;
  // ctOCR1 is at least 1 at nodes (NaN gives 1); ctRelPermeability at least 0 at
  // stress points (NaN stays).
  bool AtLeastOneAtNodes = false;
  bool AtLeastZeroAtStressPoints = false;
};

bool TResultData::scalarSource(TContourType AContourType, TScalarSource& ASource) {
  using enum TContourType;
  const auto group = [&](std::int32_t AGroup) { ASource.Values = SPValueBuffer(Group(AGroup)); };
  switch (AContourType) {
    case ctPExcess: ASource.NodeValues = &FPExcessData; break;
    case ctPSteadyWithSuction: ASource.NodeValues = &FPSteadyWithSuctionData; break;
    case ctPExcessTotalMin: ASource.NodeValues = &FPExcessTotalMin; break;
    case ctPExcessTotalMax: ASource.NodeValues = &FPExcessTotalMax; break;
    case ctPExcessPhaseMin: ASource.NodeValues = &FPExcessPhaseMin; break;
    case ctPExcessPhaseMax: ASource.NodeValues = &FPExcessPhaseMax; break;
    case ctStateParameter: ASource.StateParameter = true; break;
    case ctSaturation:
      group(15);
      ASource.Factor = 100.0;
      break;
    case ctTemperature: group(16); break;
    case ctEffSaturationAsRatio: group(17); break;
    case ctRelPermeability:
      group(18);
      ASource.AtLeastZeroAtStressPoints = true;
      break;
    case ctIsotropicPreconsolidationStress: group(20); break;
    case ctC: group(21); break;
    case ctEur: group(22); break;
    case ctHardParam: group(23); break;
    case ctPActivePhase: group(26); break;
    case ctIceSaturationAsRatio: group(33); break;
    case ctSig1_0: group(34); break;
    case ctPOP: group(35); break;
    case ctSigmaEffective1Max: group(36); break;
    case ctOCR1:
      group(37);
      ASource.AtLeastOneAtNodes = true;
      break;
    default: return false;
  }
  return true;
}

TBufSPVectorData* TResultData::vectorSource(TContourType AContourType) {
  switch (AContourType) {
    case TContourType::ctFlowField: return &FFlowVectorData;
    case TContourType::ctQtTot: return &FHeatFlowVectorData;
    case TContourType::ctQEPP: return &FFlowEPPVectorData;
    case TContourType::ctVapourFluxTot: return &FVapourFluxData;
    case TContourType::ctActualPermeability: return &FActualPermeabilityData;
    case TContourType::ctHydraulicGradientTot: return &FHydraulicGradientData;
    default: return nullptr;
  }
}

namespace result_data_detail {

// The read's answer; a read outside a buffer (its group was not loaded for
// these stress points) is a missing value.
template <class T, class F>
T ReadOrMissing(F ARead, const T& AMissing, bool* APErrorStatus) {
  try {
    if (APErrorStatus) *APErrorStatus = false;
    return ARead();
  } catch (const ERangeError&) {
    Missing(APErrorStatus);
    return AMissing;
  }
}

// The state parameter of the cluster's material model that AParamIndex names:
// -1 when the cluster has no such parameter.
std::int32_t StateParameterOf(const TSoilElem* ASoilElem, std::int32_t AParamIndex) {
  const TCluster* cluster = ASoilElem ? ASoilElem->Cluster() : nullptr;
  if (!cluster || cluster->UDSMOffset() == -1) return -1;
  const std::int32_t index = AParamIndex - cluster->UDSMOffset();
  return index >= 0 && index < cluster->StateParameterCount() ? index : -1;
}

}  // namespace result_data_detail

double TResultData::GetScalarData(TContourType AContourType, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                                  std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                                  bool* APErrorStatus) {
  TScalarSource source;
  if (!AStressPoint || !scalarSource(AContourType, source)) return Missing(APErrorStatus);
  const std::int32_t id = AStressPoint->ID();
  return ReadOrMissing<double>(
      [&] {
        if (source.StateParameter) {
          const std::int32_t index = StateParameterOf(ASoilElem, AStateParameterIndex);
          return index < 0 ? ANoStateParameterDefaultResult : FStateParamData.StressPointValue(id, index);
        }
        double value = source.Values ? source.Values->StressPointValue(id) : source.NodeValues->StressPointValue(id);
        if (source.AtLeastZeroAtStressPoints && value < 0.0) value = 0.0;
        return source.Factor * value;
      },
      NAN, APErrorStatus);
}

double TResultData::GetSoilNodeScalarData(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                          std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                                          bool ASmoothed, bool* APErrorStatus) {
  double extreme = 0.0;
  if (ANode && nodeExtreme(AContourType, ANode, extreme, APErrorStatus)) return extreme;
  TScalarSource source;
  if (!ASoilElem || !ANode || !scalarSource(AContourType, source)) return Missing(APErrorStatus);
  return ReadOrMissing<double>(
      [&] {
        if (source.StateParameter) {
          const std::int32_t index = StateParameterOf(ASoilElem, AStateParameterIndex);
          return index < 0 ? ANoStateParameterDefaultResult
                           : FStateParamData.NodeValue(ANode.ID(), index, *ASoilElem, ASmoothed);
        }
        double value = source.Values ? source.Values->NodeValue(ANode.ID(), *ASoilElem, ASmoothed)
                                     : source.NodeValues->NodeValue(ANode.ID(), *ASoilElem, ASmoothed);
        if (source.AtLeastOneAtNodes && !(value > 1.0)) value = 1.0;
        return source.Factor * value;
      },
      NAN, APErrorStatus);
}

void TResultData::VisitSoilNodeScalarData(TContourType AContourType, std::span<TSoilElem* const> AElements,
                                          std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                                          bool ASmoothed, const TSoilPlaceVisitor& AVisit) {
  for (std::size_t e = 0; e < AElements.size(); ++e) {
    TSoilElem* element = AElements[e];
    if (!element) continue;
    for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
      bool failed = false;
      const double value = GetSoilNodeScalarData(AContourType, element, element->Node(k), AStateParameterIndex,
                                                 ANoStateParameterDefaultResult, ASmoothed, &failed);
      if (!failed) AVisit(e, k, value);
    }
  }
}

void TResultData::VisitSoilStressPointScalarData(TContourType AContourType, std::span<TSoilElem* const> AElements,
                                                 std::int32_t AStateParameterIndex,
                                                 double ANoStateParameterDefaultResult,
                                                 const TSoilPlaceVisitor& AVisit) {
  for (std::size_t e = 0; e < AElements.size(); ++e) {
    TSoilElem* element = AElements[e];
    if (!element) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      bool failed = false;
      const double value = GetScalarData(AContourType, element, element->GetStressPoint(k), AStateParameterIndex,
                                         ANoStateParameterDefaultResult, &failed);
      if (!failed) AVisit(e, k, value);
    }
  }
}

double TResultData::GetSoilNodeContourTypeScalar(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                 TStructure*, std::int32_t AStateParameterIndex,
                                                 double ANoStateParameterDefaultResult, bool ASmoothed,
                                                 bool* APErrorStatus) {
  return GetSoilNodeScalarData(AContourType, ASoilElem, ANode, AStateParameterIndex, ANoStateParameterDefaultResult,
                               ASmoothed, APErrorStatus);
}

double TResultData::GetSoilScalarDataAt(TContourType AContourType, TSoilElem* ASoilElem, double Xi, double Eta,
                                        double Zeta, std::int32_t AStateParameterIndex,
                                        double ANoStateParameterDefaultResult, bool ASmoothed, bool* APErrorStatus) {
  if (APErrorStatus) *APErrorStatus = false;
  if (!ASoilElem) return Missing(APErrorStatus);
  const TShapeArray shape = ASoilElem->GetShapeArray(Xi, Eta, Zeta);
  double value = 0.0;
  for (std::int32_t i = 0; i < ASoilElem->NodeCount() && i < static_cast<std::int32_t>(shape.size()); ++i) {
    const double weight = shape[static_cast<std::size_t>(i)];
    if (std::fabs(weight) < NegligibleShapeValue) continue;
    bool missing = false;
    const double nodeValue =
        GetSoilNodeContourTypeScalar(AContourType, ASoilElem, ASoilElem->Node(i), nullptr, AStateParameterIndex,
                                     ANoStateParameterDefaultResult, ASmoothed, &missing);
    if (missing) return Missing(APErrorStatus);
    value += weight * nodeValue;
  }
  return value;
}

TQvxPointRec TResultData::GetSoilNodeContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                       const TNode& ANode, TStructure*, std::int32_t, double,
                                                       bool ASmoothed, bool* APErrorStatus) {
  if (AContourType == TContourType::ctCUtot && ANode) {
    if (APErrorStatus) *APErrorStatus = false;
    return FConnectivityDisplacementData.GetConnectivityDisplacement(ANode);
  }
  TQvxPointRec vector;
  if (ANode && nodeVector(AContourType, ANode, vector, APErrorStatus, true)) return vector;
  TBufSPVectorData* buffer = vectorSource(AContourType);
  if (!buffer || !ASoilElem || !ANode) {
    Missing(APErrorStatus);
    return {};
  }
  return ReadOrMissing<TQvxPointRec>([&] { return buffer->NodeVector(ANode.ID(), *ASoilElem, ASmoothed); },
                                     stress_point_buffers::NotANumber<TQvxPointRec>(), APErrorStatus);
}

TQvxPointRec TResultData::GetSoilStressPointVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                   TStressPoint* AStressPoint, bool* APErrorStatus) {
  if (AContourType == TContourType::ctUtot && AStressPoint)
    return ReadOrMissing<TQvxPointRec>(
        [&] { return GetVectorContourBuffer(TContourType::ctUtot).GetStressPointVector(ASoilElem, *AStressPoint); },
        stress_point_buffers::NotANumber<TQvxPointRec>(), APErrorStatus);
  TBufSPVectorData* buffer = vectorSource(AContourType);
  if (!buffer || !AStressPoint) {
    Missing(APErrorStatus);
    return {};
  }
  return ReadOrMissing<TQvxPointRec>([&] { return buffer->StressPointVector(AStressPoint->ID()); },
                                     stress_point_buffers::NotANumber<TQvxPointRec>(), APErrorStatus);
}

TStressRec TResultData::GetSoilNodeContourTypeStressTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                           const TNode& ANode, bool ASmoothed, bool* APErrorStatus) {
  const TStressRec missing = stress_point_buffers::NotANumber<TStressRec>();
  if (AContourType != TContourType::ctSig || !ASoilElem || !ANode) {
    Missing(APErrorStatus);
    return missing;
  }
  return ReadOrMissing<TStressRec>([&] { return FStressData.NodeStress(ANode.ID(), *ASoilElem, ASmoothed); }, missing,
                                   APErrorStatus);
}

TStressRec TResultData::GetSoilStressPointStressTensor(TContourType AContourType, TStressPoint* AStressPoint,
                                                       bool* APErrorStatus) {
  const TStressRec missing = stress_point_buffers::NotANumber<TStressRec>();
  if (AContourType != TContourType::ctSig || !AStressPoint) {
    Missing(APErrorStatus);
    return missing;
  }
  return ReadOrMissing<TStressRec>([&] { return FStressData.StressPointStress(AStressPoint->ID()); }, missing,
                                   APErrorStatus);
}

namespace result_data_detail {

using enum TStructureType;
using TTypes = std::initializer_list<TStructureType>;
const TTypes SetA = {fsBeam, fsEmbeddedPile};
const TTypes SetB = {fsBeam, fsEmbeddedPile, fsFixedAnchor, fsNodeToNodeAnchor, fsCable3D};
const TTypes SetP = {fsPlate, fsPlate2D, fsGeoGrid, fsGeoGrid2D};
const TTypes SetPR = {fsPlate, fsPlate2D, fsGeoGrid, fsGeoGrid2D, fsEmbeddedPileRow};
const TTypes SetQ = {fsPlate, fsPlate2D, fsGeoGrid};
const TTypes SetE = {fsPlate, fsPlate2D, fsGeoGrid2D};
const TTypes SetER = {fsPlate, fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow};
const TTypes SetD = {fsPlate, fsPlate2D};
const TTypes OnlyEmbeddedPile = {fsEmbeddedPile};
const TTypes OnlyPlate = {fsPlate};

// A force of a structure node: the record's value, and the structure types that have it.
struct TForceRow {
  TStructureForcesResultType Result;
  const TTypes* Types;
};

bool ForceRowOf(TContourType AContourType, TForceRow& ARow) {
  using enum TContourType;
  using enum TStructureForcesResultType;
  switch (AContourType) {
    case ctUrel1: ARow = {rtRelDeformationN, &OnlyEmbeddedPile}; break;
    case ctUrel2: ARow = {rtRelDeformationS, &OnlyEmbeddedPile}; break;
    case ctUrel3: ARow = {rtRelDeformationT, &OnlyEmbeddedPile}; break;
    case ctLinearStructureN: ARow = {rtN, &SetB}; break;
    case ctLinearStructureQ12: ARow = {rtQz, &SetA}; break;
    case ctLinearStructureQ13: ARow = {rtQy, &SetA}; break;
    case ctLinearStructureM2: ARow = {rtMzz, &SetA}; break;
    case ctLinearStructureM3: ARow = {rtMyy, &SetA}; break;
    case ctPlaneStructureN11:
    case ct2DNx: ARow = {rtNxx, &SetP}; break;
    case ctPlaneStructureN22:
    case ct2DNz: ARow = {rtNyy, &SetPR}; break;
    case ctPlaneStructureQ12:
    case ct2DQ: ARow = {rtQxy, &SetQ}; break;
    case ctPlaneStructureQ23: ARow = {rtQyz, &OnlyPlate}; break;
    case ctPlaneStructureQ13: ARow = {rtQxz, &OnlyPlate}; break;
    case ctPlaneStructureM22: ARow = {rtMyy, &OnlyPlate}; break;
    case ctPlaneStructureM12: ARow = {rtMxy, &OnlyPlate}; break;
    case ct2DNx_EnvelopeMin:
    case ctPlaneStructureN11_EnvelopeMin: ARow = {rtNxx_EMin, &SetE}; break;
    case ct2DNx_EnvelopeMax:
    case ctPlaneStructureN11_EnvelopeMax: ARow = {rtNxx_EMax, &SetE}; break;
    case ct2DNz_EnvelopeMin:
    case ctPlaneStructureN22_EnvelopeMin: ARow = {rtNyy_EMin, &SetER}; break;
    case ct2DNz_EnvelopeMax:
    case ctPlaneStructureN22_EnvelopeMax: ARow = {rtNyy_EMax, &SetER}; break;
    case ct2DQ_EnvelopeMin:
    case ctPlaneStructureQ12_EnvelopeMin: ARow = {rtQxy_EMin, &SetD}; break;
    case ct2DQ_EnvelopeMax:
    case ctPlaneStructureQ12_EnvelopeMax: ARow = {rtQxy_EMax, &SetD}; break;
    case ct2DM_EnvelopeMin:
    case ctPlaneStructureM11_EnvelopeMin: ARow = {rtMxx_EMin, &SetD}; break;
    case ct2DM_EnvelopeMax:
    case ctPlaneStructureM11_EnvelopeMax: ARow = {rtMxx_EMax, &SetD}; break;
    case ctPlaneStructureQ23_EnvelopeMin: ARow = {rtQyz_EMin, &OnlyPlate}; break;
    case ctPlaneStructureQ23_EnvelopeMax: ARow = {rtQyz_EMax, &OnlyPlate}; break;
    case ctPlaneStructureQ13_EnvelopeMin: ARow = {rtQxz_EMin, &OnlyPlate}; break;
    case ctPlaneStructureQ13_EnvelopeMax: ARow = {rtQxz_EMax, &OnlyPlate}; break;
    case ctPlaneStructureM22_EnvelopeMin: ARow = {rtMyy_EMin, &OnlyPlate}; break;
    case ctPlaneStructureM22_EnvelopeMax: ARow = {rtMyy_EMax, &OnlyPlate}; break;
    case ctPlaneStructureM12_EnvelopeMin: ARow = {rtMxy_EMin, &OnlyPlate}; break;
    case ctPlaneStructureM12_EnvelopeMax: ARow = {rtMxy_EMax, &OnlyPlate}; break;
    default: return false;
  }
  return true;
}

// The force row of a contour type; the bending moment M11 belongs to the
// plates of the model's dimension.
bool StructureForceRow(TContourType AContourType, bool AIs3D, TForceRow& ARow) {
  if (AContourType == TContourType::ctPlaneStructureM11 || AContourType == TContourType::ct2DM) {
    static const TTypes plate3D = {TStructureType::fsPlate};
    static const TTypes plate2D = {TStructureType::fsPlate2D};
    ARow = {TStructureForcesResultType::rtMxx, AIs3D ? &plate3D : &plate2D};
    return true;
  }
  return ForceRowOf(AContourType, ARow);
}

bool HasForceRow(const TForceRow& ARow, const TStructure& AStructure) {
  return std::find(ARow.Types->begin(), ARow.Types->end(), AStructure.StructureType()) != ARow.Types->end();
}

}  // namespace result_data_detail

double TResultData::GetStructureNodeContourTypeScalar(TContourType AContourType, TStructure* AStructure,
                                                      const TNode& ANode, bool ASmoothed, bool* APErrorStatus) {
  double extreme = 0.0;
  if (ANode && nodeExtreme(AContourType, ANode, extreme, APErrorStatus)) return extreme;
  TForceRow row{};
  if (!StructureForceRow(AContourType, FArgs.GenInfo && FArgs.GenInfo->Is3D(), row) || !AStructure || !ANode)
    return Missing(APErrorStatus);
  if (APErrorStatus) *APErrorStatus = false;
  if (!HasForceRow(row, *AStructure)) return NAN;
  // Until the structure's forces are smoothed, a smoothed read answers the forces as loaded.
  const TStructureForcesList& forces =
      ASmoothed && AStructure->SmoothedForces().Count() > 0 ? AStructure->SmoothedForces() : AStructure->Forces();
  const TStructureForces* entry = forces.Get(ANode.ID());
  return entry ? entry->GetResult(row.Result) : Missing(APErrorStatus);
}

TQvxPointRec TResultData::GetStructureNodeContourTypeVector(TContourType AContourType, TStructure*, const TNode& ANode,
                                                            bool, bool* APErrorStatus) {
  if (AContourType == TContourType::ctCUtot && ANode) {
    if (APErrorStatus) *APErrorStatus = false;
    return FConnectivityDisplacementData.GetConnectivityDisplacementStructure(ANode);
  }
  // A structure's node holds a vector of the step's buffers only where the buffer holds it: an empty buffer (its
  // group not loaded) is no zero displacement. The database's providers ask through the model's callback without
  // a flag, so the NaN vector itself says so.
  TQvxPointRec vector;
  if (ANode && nodeVector(AContourType, ANode, vector, APErrorStatus, false)) return vector;
  Missing(APErrorStatus);
  return {};
}

bool TResultData::nodeVector(TContourType AContourType, const TNode& ANode, TQvxPointRec& AVector, bool* APErrorStatus,
                             bool AEmptyIsZero) {
  TBufNodeVectorData* buffer = nodeVectorBuffer(AContourType);
  if (!buffer) return false;
  const TQvxPointRec missing = stress_point_buffers::NotANumber<TQvxPointRec>();
  if (!buffer->Available() && !AEmptyIsZero) {
    Missing(APErrorStatus);
    AVector = missing;
    return true;
  }
  AVector = ReadOrMissing<TQvxPointRec>(
      [&] { return buffer->Available() ? buffer->GetVector(ANode.ID()) : TQvxPointRec{}; }, missing, APErrorStatus);
  return true;
}

bool TResultData::nodeExtreme(TContourType AContourType, const TNode& ANode, double& AValue, bool* APErrorStatus) {
  const TContourExtremeGroup group = ContourTypeToExtremeGroup(AContourType);
  if (group == cegNone) return false;
  if (APErrorStatus) *APErrorStatus = false;
  AValue = GetExtremeContourBuffer(group).Get(ANode.ID(), ContourTypeToExtremeComponent(AContourType));
  return true;
}

TBufStrainData* TResultData::strainSource(TContourType AContourType) {
  switch (AContourType) {
    case TContourType::ctEps: return StrainBuffer(Group(GroupTotalStrain));
    case TContourType::ctdEps: return StrainBuffer(Group(GroupIncrementalStrain));
    case TContourType::ctPEps: return StrainBuffer(Group(GroupPhaseStrain));
    default: return nullptr;
  }
}

TStrainRec TResultData::GetSoilNodeContourTypeStrainTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                           const TNode& ANode, bool ASmoothed, bool* APErrorStatus) {
  TBufStrainData* buffer = strainSource(AContourType);
  if (!buffer || !ASoilElem || !ANode) {
    Missing(APErrorStatus);
    return TStrainRec::NotANumber();
  }
  return ReadOrMissing<TStrainRec>([&] { return buffer->NodeStrain(ANode.ID(), *ASoilElem, ASmoothed); },
                                   TStrainRec::NotANumber(), APErrorStatus);
}

TStrainRec TResultData::GetSoilStressPointStrainTensor(TContourType AContourType, TStressPoint* AStressPoint,
                                                       bool* APErrorStatus) {
  TBufStrainData* buffer = strainSource(AContourType);
  if (!buffer || !AStressPoint) {
    Missing(APErrorStatus);
    return TStrainRec::NotANumber();
  }
  return ReadOrMissing<TStrainRec>([&] { return buffer->StressPointStrain(AStressPoint->ID()); },
                                   TStrainRec::NotANumber(), APErrorStatus);
}

bool TResultData::IsContourTypePresent(TContourType AContourType) const {
  const auto i = static_cast<std::size_t>(AContourType);
  if (i >= ContourTypeCount || !FContourTypePresent[i]) return false;
  // A material-point project stores its stresses as total ones.
  return IsMPM() || !AddsActivePorePressure(AContourType) ||
         FContourTypePresent[static_cast<std::size_t>(TContourType::ctPActive)];
}

void TResultData::SetContourTypeNotPresent(std::span<const TContourType> AContourTypes) {
  for (const TContourType type : AContourTypes) {
    const auto i = static_cast<std::size_t>(type);
    if (i < ContourTypeCount) FContourTypePresent[i] = false;
  }
}

// --- values of elements, material points, structure stress points and pile feet ----------

double TResultData::GetSoilElementScalarData(TContourType AContourType, TSoilElem* ASoilElem, bool* APErrorStatus) {
  const std::int32_t count = ASoilElem ? ASoilElem->NrStressPoints() : 0;
  if (count <= 0) return Missing(APErrorStatus);
  double sum = 0.0;
  for (std::int32_t k = 0; k < count; ++k) {
    bool missing = false;
    sum += GetScalarData(AContourType, ASoilElem, ASoilElem->GetStressPoint(k), 0, NAN, &missing);
    if (missing) return Missing(APErrorStatus);
  }
  if (APErrorStatus) *APErrorStatus = false;
  return sum / count;
}

double TResultData::GetSoilMaterialPointScalarData(TContourType AContourType, const TMaterialPoint&, std::int32_t,
                                                   double ANoStateParameterDefaultResult) {
  return AContourType == TContourType::ctStateParameter ? ANoStateParameterDefaultResult : NAN;
}

TQvxPointRec TResultData::GetSoilMaterialPointVector(TContourType, const TMaterialPoint&, double) {
  return stress_point_buffers::NotANumber<TQvxPointRec>();
}

double TResultData::GetStructureElementScalarData(TContourType AContourType, TStructure* AStructure,
                                                  bool* APErrorStatus) {
  const std::int32_t count = AStructure ? AStructure->Nodes().Count() : 0;
  if (count <= 0) return Missing(APErrorStatus);
  double sum = 0.0;
  for (std::int32_t i = 0; i < count; ++i) {
    bool missing = false;
    sum += GetStructureNodeContourTypeScalar(AContourType, AStructure, AStructure->Nodes().Items(i), false, &missing);
    if (missing) return Missing(APErrorStatus);
  }
  if (APErrorStatus) *APErrorStatus = false;
  return sum / count;
}

double TResultData::GetStructureStressPointScalarData(TContourType AContourType, TStructure* AStructure,
                                                      TStressPoint* AStressPoint, bool* APErrorStatus) {
  TForceRow row{};
  if (!StructureForceRow(AContourType, FArgs.GenInfo && FArgs.GenInfo->Is3D(), row) || !AStructure || !AStressPoint)
    return Missing(APErrorStatus);
  if (APErrorStatus) *APErrorStatus = false;
  if (!HasForceRow(row, *AStructure)) return NAN;
  const TStructureForces* entry = AStructure->GetSPForce(AStressPoint);
  return entry ? entry->GetResult(row.Result) : Missing(APErrorStatus);
}

TTensor TResultData::GetSoilStressPointDirectionTensor(TContourType AContourType, TSoilElem*,
                                                       TStressPoint* AStressPoint, std::int32_t, double,
                                                       bool& AHasTensor) {
  const TTensor axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  AHasTensor = false;
  bool missing = false;
  TSymmetricMatrix3 tensor{};
  if (AContourType == TContourType::ctSig) {
    const TStressRec s = GetSoilStressPointStressTensor(AContourType, AStressPoint, &missing);
    tensor = {{{s.Sxx, s.Sxy, s.Szx}, {s.Sxy, s.Syy, s.Syz}, {s.Szx, s.Syz, s.Szz}}};
  } else if (strainSource(AContourType)) {
    const TStrainRec e = GetSoilStressPointStrainTensor(AContourType, AStressPoint, &missing);
    // Tensor shear components are half the engineering ones.
    tensor = {{{e.Exx, e.Gxy / 2, e.Gzx / 2}, {e.Gxy / 2, e.Eyy, e.Gyz / 2}, {e.Gzx / 2, e.Gyz / 2, e.Ezz}}};
  } else {
    return axes;
  }
  for (const auto& row : tensor)
    for (const double v : row)
      if (!std::isfinite(v)) missing = true;
  if (missing) return axes;
  AHasTensor = true;
  const std::array<TQvxPointRec, 3> directions = JacobiPrincipalDirections(tensor);
  return {directions[0], directions[1], directions[2]};
}

double TResultData::GetFootForceN(std::int32_t AChainNo, const TStructure* AStructure) {
  const TStructureFootData* foot = FEmbeddedPileFootDataList.GetStructureFootDataByChainNo(AChainNo);
  if (!foot && AStructure) foot = FEmbeddedPileFootDataList.GetStructureFootDataByChainNo(AStructure->ChainNo());
  if (!foot) return 0.0;
  const double force = foot->FNValue();
  if (AStructure && AStructure->StructureType() == TStructureType::fsEmbeddedPileRow)
    return force * GetMaterialLSpacing(const_cast<TStructure*>(AStructure));
  return force;
}

double TResultData::GetFootForceS(std::int32_t AChainNo) {
  const TStructureFootData* foot = FEmbeddedPileFootDataList.GetStructureFootDataByChainNo(AChainNo);
  return foot ? foot->FSValue() : 0.0;
}

double TResultData::GetFootForceT(std::int32_t AChainNo) {
  const TStructureFootData* foot = FEmbeddedPileFootDataList.GetStructureFootDataByChainNo(AChainNo);
  return foot ? foot->FTValue() : 0.0;
}

void TResultData::AddEmbeddedPileFootDataForNode(std::int32_t ANodeNo) {
  if (FArgs.Structures)
    for (TStructure* structure : *FArgs.Structures) {
      if (!structure || (structure->StructureType() != TStructureType::fsEmbeddedPile &&
                         structure->StructureType() != TStructureType::fsEmbeddedPileRow))
        continue;
      const TStructureNodeList& nodes = structure->Nodes();
      for (int i = 0; i < nodes.Count(); ++i)
        if (nodes.Items(i).ID() == ANodeNo) {
          FEmbeddedPileFootDataList.Add(new TStructureFootData(structure, ANodeNo));
          return;
        }
    }
  throw Exception(Format("Could not find a structure with node id: %d", {ANodeNo}));
}

std::int32_t TResultData::GetFootForceNodeID(std::int32_t AChainNo) const {
  const TStructureFootData* foot = FEmbeddedPileFootDataList.GetStructureFootDataByChainNo(AChainNo);
  return foot ? foot->NodeNo() : -1;
}

// --- materials ---------------------------------------------------------------------------

void TResultData::GenerateMaterialXIndexData() {
  FMaterialXIndexData.clear();
  const TQvxMaterialXList_Virtual* list = FArgs.MaterialsX;
  if (!list) return;
  for (std::int32_t p = 0; p < list->Count(); ++p)
    if (const TQvxMaterialX_Virtual* material = list->GetMaterialX(p))
      FMaterialXIndexData[material->MaterialClass().ClassName()].push_back(p);
}

std::optional<std::int32_t> TResultData::GetMaterialXIndex(TStructureType AStructureType,
                                                           std::int32_t AMaterialID) const {
  const std::string_view className = MaterialXClassForStructureType(AStructureType);
  if (className.empty()) return std::nullopt;
  const auto it = FMaterialXIndexData.find(std::string(className));
  if (it == FMaterialXIndexData.end()) return std::nullopt;
  const std::int64_t number = AMaterialID < 0 ? -static_cast<std::int64_t>(AMaterialID) : AMaterialID;
  if (number < 1 || number > static_cast<std::int64_t>(it->second.size())) return std::nullopt;
  return it->second[static_cast<std::size_t>(number - 1)];
}

std::optional<double> MaterialLSpacingOf(const TResultData& AResultData, const TStructure& AStructure) {
  if (UseLegacyMaterials()) {
    const TQvxMaterial_Virtual* material =
        GetMaterialForStructureType(AResultData.MaterialList(), AStructure.StructureType(), AStructure.GetMaterialID());
    if (!material) return std::nullopt;
    return material->GetParameterValue("ppLSpacing").value_or(0.0);
  }
  const TQvxMaterialX_Virtual* material =
      GetMaterialXForStructureType(AResultData.MaterialXList(), AStructure.StructureType(), AStructure.GetMaterialID());
  if (!material) return std::nullopt;
  const TGenInfo* genInfo = AResultData.GenInfo();
  return material->GetPropertyValue("LSpacing", genInfo ? genInfo->StorageSystemOfUnits() : nullptr).value_or(0.0);
}

double TResultData::StructureRadius(TStructure*) { return NAN; }

double TResultData::GetMaterialLSpacing(TStructure* AStructure) {
  const std::optional<double> spacing = AStructure ? MaterialLSpacingOf(*this, *AStructure) : std::nullopt;
  if (!spacing)
    throw Exception(
        Format("The material of the structure is missing (structure %d)", {AStructure ? AStructure->GlobalID() : -1}));
  if (FArgs.GenInfo && FArgs.GenInfo->Axisymmetric() && AStructure->StructureType() == TStructureType::fsFixedAnchor)
    return *spacing / StructureRadius(AStructure);
  return *spacing;
}

namespace result_data_detail {

// The embedded-beam material of a pile, found by its material number.
struct TPileSection {
  double A = 0.0;
  double I2 = 0.0;
  double I3 = 0.0;
};

bool PileSection(const TResultData& AResultData, const TStructure& APile, TPileSection& ASection) {
  if (UseLegacyMaterials()) {
    const TQvxMaterial_Virtual* material =
        GetMaterialForStructureType(AResultData.MaterialList(), TStructureType::fsEmbeddedPile, APile.GetMaterialID());
    if (!material) return false;
    ASection = {material->GetParameterValue("ppA").value_or(0.0), material->GetParameterValue("ppIzz").value_or(0.0),
                material->GetParameterValue("ppIyy").value_or(0.0)};
    return true;
  }
  const TQvxMaterialX_Virtual* material = GetMaterialXOfClassByNumber(
      AResultData.MaterialXList(), material_classes::EmbeddedBeamMaterialX, APile.GetMaterialID());
  if (!material) return false;
  const TGenInfo* genInfo = AResultData.GenInfo();
  const TSystemOfUnits* units = genInfo ? genInfo->StorageSystemOfUnits() : nullptr;
  ASection = {material->GetPropertyValue("A", units).value_or(0.0),
              material->GetPropertyValue("I2", units).value_or(0.0),
              material->GetPropertyValue("I3", units).value_or(0.0)};
  return true;
}

// The radius of the elastic zone of a pile section: 0 without area, else the
// larger of the radius of a full circle of that area and the radius of gyration.
double ElasticZoneRadius(const TPileSection& ASection) {
  if (ASection.A == 0.0) return 0.0;
  return std::max(std::sqrt(ASection.A / M_PI), std::sqrt((ASection.I2 + ASection.I3) / ASection.A));
}

}  // namespace result_data_detail

const std::vector<TRoundedCylinder>& TResultData::ElasticZones() {
  if (FElasticZonesReady.load(std::memory_order_acquire)) return FElasticZones;
  std::lock_guard lock(FElasticZonesLock);
  if (FElasticZonesReady.load(std::memory_order_relaxed)) return FElasticZones;
  std::vector<TRoundedCylinder> zones;
  if (FArgs.Structures)
    for (const TStructure* structure : *FArgs.Structures) {
      if (!structure || structure->StructureType() != TStructureType::fsEmbeddedPile || !structure->Enabled()) continue;
      if (structure->Nodes().Count() == 0) continue;
      TPileSection section;
      if (!PileSection(*this, *structure, section)) continue;
      zones.push_back(TRoundedCylinder::Create(structure->Nodes().First().Coord(), structure->Nodes().Last().Coord(),
                                               ElasticZoneRadius(section)));
    }
  FElasticZones = std::move(zones);
  FElasticZonesReady.store(true, std::memory_order_release);
  return FElasticZones;
}

TResultDataFactory SetResultDataFactory(TResultDataFactory AFactory) {
  auto& factory = result_data_detail::Factory();
  std::lock_guard lock(factory.Lock);
  return std::exchange(factory.Factory, std::move(AFactory));
}

std::unique_ptr<TResultData> CreateResultData(const TResultData::TCreateArgs& AArgs) {
  TResultDataFactory make;
  {
    auto& factory = result_data_detail::Factory();
    std::lock_guard lock(factory.Lock);
    make = factory.Factory;
  }
  return make ? make(AArgs) : std::make_unique<TResultData>(AArgs);
}

}  // namespace qvx
