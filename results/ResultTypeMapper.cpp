/*
 * Fills a fixed bit set with the pairs of contour type and structure type that count as available,
 * and keeps a running count beside it. The constructor runs exactly one of three fillers, and each
 * of them reaches the set through add, which turns a pair into its bit with bitOf and ignores
 * repeats. The probing filler points a query context at a sample element, node or stress point of
 * a stub model and hands it to probe, which asks the matching provider chain for one scalar per
 * contour type. After construction nothing writes to the set, so a lookup is a plain bit test.
 */
#include "results/ResultTypeMapper.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/HiddenSettings.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureConnection.h"
#include "results/ContourTypeAliasRegistry.h"
#include "results/DataProvider.h"
#include "results/DataProviderRegistry.h"
#include "results/RootDataProvider.h"
#include "results/SQLiteDataProvider_MeshRelatedIDs.h"
#include "results/StubResultData.h"
#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace result_type_mapper {

using enum TContourType;
using enum TStructureType;

// The soil quantities results of the new calculation kernel offer.
// clang-format off
constexpr TContourType TessikSoilContourTypes[] = {
    ctX, ctY, ctZ, ctUx, ctUy, ctUz, ctUtot, ctdUx, ctdUy, ctdUz, ctdUtot, ctPUy, ctPUz, ctPUx, ctPUtot, ctVx,
    ctVy, ctVz, ctVtot, ctAx, ctAy, ctAz, ctAtot, ctEpsxx, ctEpsyy, ctEpszz, ctGamxy, ctGamyz, ctGamzx,
    ctdEpsxx, ctdEpsyy, ctdEpszz, ctdGamxy, ctdGamyz, ctdGamzx, ctPEpsxx, ctPEpsyy, ctPEpszz, ctPGamxy,
    ctPGamyz, ctPGamzx, ctEps1, ctEps2, ctEps3, ctdEps1, ctdEps2, ctdEps3, ctPEps1, ctPEps2, ctPEps3,
    ctPhaseVolumetricStrain, ctPhaseDeviatoricStrain, ctPhasePrincipalStrain, ctIncrementalDeviatoricStrain,
    ctIncrementalVolumetricStrain, ctTotalDeviatoricStrain, ctTotalVolumetricStrain, ctSigxxE, ctSigyyE,
    ctSigzzE, ctSigxxT, ctSigyyT, ctSigzzT, ctSigxy, ctSigyz, ctSigzx, ctMeanEffStress, ctMeanTotStress,
    ctRelativeShearStress, ctDeviatoricStress, ctPExcess, ctPActive, ctGWHead, ctPSteady, ctTemperature,
    ctFlowField, ctQx, ctQy, ctQz, ctSaturation, ctIsotropicOCR, ctPlasticPoint, ctSigmaTotal1, ctSigmaTotal2,
    ctSigmaTotal3, ctPrincipalTotalStress, ctMobilizedShearStrength, ctTotPrincipalStrain, ctIncPrincipalStrain,
    ctPrincipalEffectiveStress, ctSigmaEffective1, ctSigmaEffective2, ctSigmaEffective3,
    ctEquivalentIsotropicStress, ctIsotropicPreconsolidationStress, ctStateParameter, ctVoidRatio, ctE, ctC,
    ctPhi, ctQualityLength, ctQualityArea, ctQualityAngle, ctQualityCircles, ctQualitySpheres, ctSigmaTSum2,
    ctSigmaTMin2, ctSigmaTAngle, ctSigmaTRotation, ctSigmaESum2, ctEpsSum2, ctEpsMin2, ctEpsAngle,
    ctEpsRotation, ctdEpsSum2, ctdEpsMin2, ctdEpsAngle, ctdEpsRotation, ctPEpsSum2, ctPEpsMin2, ctPEpsAngle,
    ctPEpsRotation, ctHardParam, ctStrainHistory_xx, ctStrainHistory_yy, ctStrainHistory_zz, ctStrainHistory_xy,
    ctStrainHistory_zx, ctStrainHistory_yz, ctCurrentStiff, ctMinRelStiff, ctAgx, ctAgy, ctAgz, ctAgtot,
    ctRelPermeability, ctSuction, ctEffSaturationAsPercentage, ctVolume, ctArea, ctHeight, ctPSteadyWithSuction,
    ctIsCurved, ctCurvatureFactor, ctEur, ctTotalShearStrength, ctASSGammaP, ctASSRKappa, ctQualityMesh, ctQtx,
    ctQty, ctQtz, ctQtTot, ctQEPP, ctQEPPx, ctQEPPy, ctQEPPz, ctActualPermeabilityX, ctActualPermeabilityY,
    ctActualPermeabilityZ, ctVapourFluxX, ctVapourFluxY, ctVapourFluxZ, ctVapourFluxTot, ctMaterialIndex,
    ctUxMin, ctUyMin, ctUzMin, ctUxMax, ctUyMax, ctUzMax, ctUtotMax, ctVxMin, ctVyMin, ctVzMin, ctVxMax,
    ctVyMax, ctVzMax, ctVtotMax, ctAxMin, ctAyMin, ctAzMin, ctAxMax, ctAyMax, ctAzMax, ctAtotMax, ctAgxMin,
    ctAgyMin, ctAgzMin, ctAgxMax, ctAgyMax, ctAgzMax, ctAgtotMax, ctPExcessTotalMin, ctPExcessTotalMax,
    ctPlasticPointHistoryMohrCoulomb, ctPlasticPointHistoryTensionCutOff, ctPlasticPointHistoryCap,
    ctPlasticPointHistoryHardening, ctPlasticPointHistoryCapHardening, ctPExcessPhaseMin, ctPExcessPhaseMax,
    ctPUxMin, ctPUyMin, ctPUzMin, ctPUxMax, ctPUyMax, ctPUzMax, ctPUtotMax, ctPVxMin, ctPVyMin, ctPVzMin,
    ctPVxMax, ctPVyMax, ctPVzMax, ctPVtotMax, ctPAxMin, ctPAyMin, ctPAzMin, ctPAxMax, ctPAyMax, ctPAzMax,
    ctPAtotMax, ctPAgxMin, ctPAgyMin, ctPAgzMin, ctPAgxMax, ctPAgyMax, ctPAgzMax, ctPAgtotMax, ctSPUx, ctSPUy,
    ctSPUz, ctSPUtot, ctPActivePhase, ctPWater, ctActualPermeability, ctEffSuction, ctEffSaturationAsRatio,
    ctIceSaturationAsRatio, ctIceSaturationAsPercentage, ctSig1_0, ctPorePressureRatio, ctMaterialPointID,
    ctHydraulicGradientTot, ctHydraulicGradientx, ctHydraulicGradienty, ctHydraulicGradientz,
};
// clang-format on
static_assert(std::size(TessikSoilContourTypes) == 248);

// The structure types whose identifier quantities the database route offers, in asking order.
constexpr TStructureType IdentifierStructureTypes[] = {fsBeam,
                                                       fsPlate,
                                                       fsPlate2D,
                                                       fsInterface,
                                                       fsGeoGrid,
                                                       fsDistLoad,
                                                       fsLineLoad,
                                                       fsPointLoad,
                                                       fsWDistLoad,
                                                       fsPrediscDispl,
                                                       fsWell,
                                                       fsDrain,
                                                       fsEmbeddedPile,
                                                       fsVolumePile,
                                                       fsFixedAnchor,
                                                       fsNodeToNodeAnchor,
                                                       fsAnchorGroutBody,
                                                       fsGeoGrid2D,
                                                       fsEmbeddedPileRow,
                                                       fsAddedMass,
                                                       fsDiscontinuity2D,
                                                       fsDiscontinuity3D,
                                                       fsCable2D,
                                                       fsCable3D};

// Structure types that have no stub and are not probed.
constexpr TStructureTypeSet UnprobedStructureTypes{
    fsNone, fsSoil, fsWall, fsHeatpipe, fsVolumePile, fsAnchorGroutBody, fsFloor, fsNodeFixity, fsNodeRotationFixity};

// Both ends belong to the range. The comparison is by ordinal, so a range means whatever the
// enumeration declares between its two ends: inserting or moving enumerators there changes the
// result without any change here.
bool InRange(TContourType AContourType, TContourType AFirst, TContourType ALast) {
  const auto t = static_cast<int>(AContourType);
  return t >= static_cast<int>(AFirst) && t <= static_cast<int>(ALast);
}

}  // namespace result_type_mapper

namespace rtm = result_type_mapper;

TResultTypeMapper::TResultTypeMapper(bool AIs3D, TCallType ACallType, bool AIsMPM, const TResultData* AResultData) {
  // Attached kernel results win over the hidden setting, so with them neither the dimension, the
  // call type nor the MPM flag has any influence. A null AResultData falls through to the other
  // two ways.
  if (AResultData && AResultData->TessikResults()) initializeTessikContours();
  else if (GetHiddenSetting("ENABLE_NDM")) initializeStructureContoursNDM(AIs3D);
  else initializeStructureContours(AIs3D, ACallType, AIsMPM);
}

// Rows are structure types, each ContourTypeCount bits wide: structure ordinal 2 with contour
// ordinal 5 gives bit 2 * ContourTypeCount + 5. As the contour ordinal stays below the row width,
// two different pairs cannot share a bit.
std::optional<std::size_t> TResultTypeMapper::bitOf(const TContourOfStructure& APair) {
  const auto t = static_cast<std::size_t>(APair.ContourType);
  const auto s = static_cast<std::size_t>(APair.StructureType);
  // Both ordinals are checked separately. A contour ordinal that is too large would otherwise land
  // in the row of the next structure type and still look like a valid bit.
  if (t >= ContourTypeCount || s >= StructureTypeCount) return std::nullopt;
  return s * ContourTypeCount + t;
}

bool TResultTypeMapper::IsContourOfStructure(TContourType AContourType, TStructureType AStructureType) const {
  const std::optional<std::size_t> bit = bitOf(TContourOfStructure::Create(AStructureType, AContourType));
  // The empty optional is tested first, so an ordinal out of range gives false and never reaches
  // the bit set, whose test raises on a bad position.
  return bit && FStructureContourTypes.test(*bit);
}

// The one place that changes the set and FCount, which keeps FCount equal to the number of bits
// set.
void TResultTypeMapper::add(TStructureType AStructureType, TContourType AContourType) {
  const std::optional<std::size_t> bit = bitOf(TContourOfStructure::Create(AStructureType, AContourType));
  // Repeats are normal: a soil quantity that answers at the element, the node and the stress point
  // arrives here three times and must count once. Pairs out of range are dropped silently.
  if (!bit || FStructureContourTypes.test(*bit)) return;
  FStructureContourTypes.set(*bit);
  ++FCount;
}

// Works from its two arguments alone, in three stages: types refused for every element, types
// refused by kind of element, and last the plastic point history range. A type that passes is
// merely asked; whether it is registered depends on the answer of the provider chain.
bool TResultTypeMapper::IsExcludedFromProbing(TContourType AContourType, TStructureType AStructureType) {
  using enum TContourType;
  using enum TStructureType;
  switch (AContourType) {
    case ctUndefined:
    case ctCUx:
    case ctCUy:
    case ctCUz:
    case ctCUtot:
    case ctNone:
    case ctLinearStructureT2_EnvelopeMin:
    case ctLinearStructureT2_EnvelopeMax:
    case ctLinearStructureT3_EnvelopeMin:
    case ctLinearStructureT3_EnvelopeMax: return true;
    default: break;
  }
  // A rigid body works from a list of accepted types, the other kinds from lists of refused ones.
  // The refusal of the total minima below therefore does not apply to it: such a type is asked of
  // a rigid body if IsRigidBodyContourType accepts it.
  if (AStructureType == fsRigidBody) {
    if (!IsRigidBodyContourType(AContourType)) return true;
  } else {
    switch (AContourType) {
      case ctUtotMin:
      case ctVtotMin:
      case ctAtotMin:
      case ctAgtotMin:
      case ctPUtotMin:
      case ctPVtotMin:
      case ctPAtotMin:
      case ctPAgtotMin: return true;
      default: break;
    }
    if (AStructureType == fsHingePoint && (AContourType == ctNodeID || AContourType == ctLocalNumber)) return true;
  }
  // The history types are asked of soil and interfaces alone: ctPlasticPointHistoryMohrCoulomb is
  // excluded for fsPlate but asked for fsInterface. This also holds for a rigid body type that
  // passed its own test above.
  return AStructureType != fsSoil && AStructureType != fsInterface &&
         rtm::InRange(AContourType, ctPlasticPointHistoryMohrCoulomb, ctPlasticPointHistoryLiquefaction);
}

// Registers soil pairs and nothing else, so after this filler a lookup for any structure type
// gives false.
void TResultTypeMapper::initializeTessikContours() {
  for (const TContourType type : rtm::TessikSoilContourTypes) add(TStructureType::fsSoil, type);
}

void TResultTypeMapper::initializeStructureContoursNDM(bool AIs3D) {
  const std::int32_t dimension = AIs3D ? 3 : 2;
  TSQLiteDataProvider_VariableMappingRegistry::EnumerateMappings(
      [&](TContourType AContourType, TStructureType AStructureType, std::int32_t ADimension) {
        // A mapping of dimension 3 is skipped for a 2D project and the reverse. Several load
        // aliases may share one master; they then collapse into a single pair because add ignores
        // repeats.
        if (ADimension == dimension) add(AStructureType, TContourTypeAliasRegistry::GetMasterOfAliasFor(AContourType));
      });
  // The enumeration takes no dimension, so the identifier quantities of all the listed structure
  // types are registered for 2D and 3D projects alike.
  for (const TStructureType type : rtm::IdentifierStructureTypes)
    TSQLiteDataProvider_MeshRelatedIDs::EnumerateSupportedStructureContourTypes(
        type, [&](TContourType AContourType) { add(type, AContourType); });
  TSQLiteDataProvider_MeshRelatedIDs::EnumerateSupportedSoilContourTypes(
      [&](TContourType AContourType) { add(TStructureType::fsSoil, AContourType); });
}

// Asks soil at three places in turn, the element itself, one of its nodes and one of its stress
// points, because the registry picks the chain by the kind of location. The results are united in
// the set: a type that answers at one place is enough.
void TResultTypeMapper::initializeStructureContours(bool AIs3D, TCallType ACallType, bool AIsMPM) {
  // The stub has to live until the end of this method, since the contexts below and probeStructure
  // work with the model objects it hands out.
  const TStubResultData stub(AIs3D, ACallType, AIsMPM, {});
  TResultData* data = stub.ResultData();
  TSoilElem* element = stub.StubSoilElement();
  TDataQueryContext context;
  // The contour type is a placeholder here; probe puts in the real one for each question. The cast
  // gives the null pointer a type, so that the call names the structure variant of the record.
  context.InitializeRecord(data, TContourType::ctUndefined, element, static_cast<TStructure*>(nullptr));
  probe(*TDataProviderRegistry::GetDataProviderFor(data, element), context, TStructureType::fsSoil);
  const TNode node = stub.StubSoilNode();
  context.InitializeRecord(data, TContourType::ctUndefined, element, node, nullptr);
  probe(*TDataProviderRegistry::GetDataProviderFor(data, element, node), context, TStructureType::fsSoil);
  TStressPoint* point = stub.StubStressPoint();
  context.InitializeRecord(data, TContourType::ctUndefined, element, point);
  probe(*TDataProviderRegistry::GetDataProviderFor(data, element, point), context, TStructureType::fsSoil);
  for (std::size_t s = 0; s < StructureTypeCount; ++s) {
    const auto type = static_cast<TStructureType>(s);
    // This test must come before probeStructure, which raises for a type without a stub and so
    // would end the whole construction. Soil is among the skipped types because it has been asked
    // above.
    if (rtm::UnprobedStructureTypes.Contains(type) || !IsStructureTypeValidForDimension(type, AIs3D)) continue;
    probeStructure(stub, type);
  }
}

// Does for one structure type what was done for soil, with the structure, one node and one stress
// point as places. The structure belongs to this call and is freed on return, so no context made
// here may be kept.
void TResultTypeMapper::probeStructure(const TStubResultData& AStub, TStructureType AStructureType) {
  const std::unique_ptr<TStructure> structure = AStub.CreateStructure(AStructureType);
  if (!structure) throw Exception(Format("Unimplemented stub structure %s", {std::string(EnumName(AStructureType))}));
  TResultData* data = AStub.ResultData();
  TStructure* s = structure.get();
  TDataQueryContext context;
  context.InitializeRecord(data, TContourType::ctUndefined, s);
  probe(*TDataProviderRegistry::GetDataProviderFor(data, s), context, AStructureType);
  TNode node;
  if (AStructureType == TStructureType::fsHingePoint) {
    // A hinge point takes its sample node from the first of its connection pairs instead of its
    // own node list. The cast is to a reference, so a hinge point stub that is no
    // TStructureConnection raises std::bad_cast.
    const auto& pairs = dynamic_cast<const TStructureConnection&>(*s).ConnectionNodePairs();
    if (pairs.Count() > 0) node = pairs.Items(0)->ReferenceNode;
  } else if (s->Nodes().Count() > 0) {
    node = s->FirstNode();
  }
  // With no pairs or no nodes the node keeps its default-constructed state, and the node chain is
  // asked only if the node tests true.
  if (node) {
    context.InitializeRecord(data, TContourType::ctUndefined, s, node);
    probe(*TDataProviderRegistry::GetDataProviderFor(data, s, node), context, AStructureType);
  }
  // One stress point stands for all of them, as the question is which quantities this kind of
  // structure has, not their values. Types without stress points skip the step, so index 0 is
  // always in range.
  if (s->NrStressPoints() > 0) {
    TStressPoint* point = s->GetStressPoints(0);
    context.InitializeRecord(data, TContourType::ctUndefined, s, point);
    probe(*TDataProviderRegistry::GetDataProviderFor(data, s, point), context, AStructureType);
  }
}

void TResultTypeMapper::probe(TRootDataProvider& ARoot, const TDataQueryContext& ALocation,
                              TStructureType AStructureType) {
  // A provider that cannot answer on this kind of element raises, and the
  // probe expects that for many of its questions: those exceptions stay here,
  // so they take no call stack (on a worker that records stacks, the first one
  // would load the program's debug information, tens of megabytes, and every
  // one would cost the time of a stack).
  const TExceptionCallStacks::TRecordingScope noStacks(false);
  // A copy, so that the caller's context keeps its own contour type and error mode and never holds
  // the address of the local flag below.
  TDataQueryContext context = ALocation;
  bool failed = false;
  // In this mode the chain reports a failed query through the flag and returns false instead of
  // raising, which lets the loop go on to the next contour type.
  context.FErrorReportingMode = ermSetErrorStatus;
  context.SetErrorStatusPointer(&failed);
  for (std::size_t t = 0; t < ContourTypeCount; ++t) {
    const auto type = static_cast<TContourType>(t);
    if (IsExcludedFromProbing(type, AStructureType)) continue;
    context.FContourType = type;
    // The chain sets the flag but does not clear it. Without this reset the first unavailable type
    // would rule out all the types after it.
    failed = false;
    double value = 0.0;
    try {
      // Three conditions must hold: the chain answered, the value is a number, and no error was
      // flagged on the way. The value itself is then dropped; 0.0 counts as available, which
      // matters because the stub's results are zero.
      if (ARoot.GetScalarData(context, value) && !std::isnan(value) && !failed) add(AStructureType, type);
    } catch (const EDataProvider&) {
      // Not available on this kind of element.
    }
  }
}

}  // namespace qvx
