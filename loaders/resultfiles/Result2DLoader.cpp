/*
 * Loads the stored results of a 2D calculation step from its block files into the data model. The
 * step file is opened first, because it names the numbers of the phase, flow and groundwater files
 * that go with it. A fixed table of readers then runs in order, and one entry runs a second table
 * chosen by result group. The readers share the open files, the target pointers and one error
 * state, on which many return at once. A missing optional block leaves a result absent, while a
 * block of the wrong size is recorded as an error.
 */
#include "loaders/resultfiles/Result2DLoader.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

#include "core/HiddenSettings.h"
#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultGroups.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "project/CaseInsensitiveFiles.h"
#include "runtime/Format.h"

namespace qvx {

namespace result_2d_loader {

using enum TContourType;
using enum TContourExtremeGroup;

// The version digit stands at this byte of the step file's header.
constexpr std::size_t VersionDigitOffset = 7;
// The version text starts at this byte of the header's first line and ends before its first blank.
constexpr std::size_t VersionTextOffset = 7;
// The kernel version stands after the first blank from this byte of the header's first line.
constexpr std::size_t KernelVersionOffset = 38;
// Cuts an overlong version text; shorter texts are taken whole.
constexpr std::size_t KernelVersionLengthLimit = 1000;

// Values of "CALINFO" read, of "FORCEXY", of "PSEUDOA", and the least of "CALTYPE".
constexpr std::int32_t CalculationInfoCount = 3;
constexpr std::int32_t ReachedForceCount = 2;
constexpr std::int32_t PseudoStaticAccelerationCount = 3;
// ReadCalculationMode reads up to position 8, so nine values are the least it can work with.
constexpr std::int32_t CalculationTypeCount = 9;
// Values of a plastic-history record: four always, a fifth for liquefaction.
constexpr std::int32_t PlasticHistoryMinValues = 4;
constexpr std::int32_t PlasticHistoryLiquefactionValue = 4;
// The plastic-history member each value of a record stands for.
constexpr std::array<std::uint8_t, 5> PlasticHistoryMembers = {1, 2, 3, 5, 6};
// A cut-off block gives the cut-off only with exactly this many values.
constexpr std::int32_t CutOffValueCount = 1;

// The first line of a header: up to its first carriage return.
std::string_view FirstLine(const std::string& AHeader) {
  // The result is a view into the given header and is valid only as long as that string. Without a
  // carriage return the whole header is the line.
  const std::string_view header(AHeader);
  return header.substr(0, header.find('\r'));
}

// The version digit of a step file's header; 0 when it is not a digit.
std::int32_t HeaderVersion(const std::string& AHeader) {
  // The header needs at least 8 characters before position 7 may be read.
  if (AHeader.size() <= VersionDigitOffset) return 0;
  const char c = AHeader[VersionDigitOffset];
  // A single character is read, so the result lies between 0 and 9.
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Contour types a step cannot show when one of its blocks is missing or empty.
const std::vector<TContourType> VelocityTypes = {ctVx, ctVy, ctVz, ctVtot};
const std::vector<TContourType> AccelerationTypes = {ctAx, ctAy, ctAz, ctAtot, ctAgx, ctAgy, ctAgz, ctAgtot};
const std::vector<TContourType> SumPhaseDisplacementTypes = {ctSPUx, ctSPUy, ctSPUz, ctSPUtot};
const std::vector<TContourType> DisplacementExtremeTypes = {ctUxMin, ctUxMax, ctUyMin,  ctUyMax,
                                                            ctUzMin, ctUzMax, ctUtotMax};
const std::vector<TContourType> VelocityExtremeTypes = {ctVxMin, ctVxMax, ctVyMin,  ctVyMax,
                                                        ctVzMin, ctVzMax, ctVtotMax};
const std::vector<TContourType> AccelerationExtremeTypes = {ctAxMin,  ctAxMax,   ctAyMin,  ctAyMax,   ctAzMin,
                                                            ctAzMax,  ctAtotMax, ctAgxMin, ctAgxMax,  ctAgyMin,
                                                            ctAgyMax, ctAgzMin,  ctAgzMax, ctAgtotMax};
const std::vector<TContourType> PhaseDisplacementExtremeTypes = {ctPUxMin, ctPUxMax, ctPUyMin,  ctPUyMax,
                                                                 ctPUzMin, ctPUzMax, ctPUtotMax};
const std::vector<TContourType> PhaseVelocityExtremeTypes = {ctPVxMin, ctPVxMax, ctPVyMin,  ctPVyMax,
                                                             ctPVzMin, ctPVzMax, ctPVtotMax};
const std::vector<TContourType> PhaseAccelerationExtremeTypes = {
    ctPAxMin,  ctPAxMax,  ctPAyMin,  ctPAyMax,  ctPAzMin,  ctPAzMax,  ctPAtotMax,
    ctPAgxMin, ctPAgxMax, ctPAgyMin, ctPAgyMax, ctPAgzMin, ctPAgzMax, ctPAgtotMax};
const std::vector<TContourType> ExcessTotalExtremeTypes = {ctPExcessTotalMin, ctPExcessTotalMax};
const std::vector<TContourType> ExcessPhaseExtremeTypes = {ctPExcessPhaseMin, ctPExcessPhaseMax};
const std::vector<TContourType> ActivePhaseTypes = {ctPActivePhase};
const std::vector<TContourType> ExcessFlowTypes = {ctQEPP, ctQEPPx, ctQEPPy, ctQEPPz};
const std::vector<TContourType> HeatFlowTypes = {ctQtx, ctQty, ctQtz, ctQtTot};
const std::vector<TContourType> TemperatureTypes = {ctTemperature};
const std::vector<TContourType> VapourFluxTypes = {ctVapourFluxX, ctVapourFluxY, ctVapourFluxZ, ctVapourFluxTot};
const std::vector<TContourType> PlasticHistoryTypes = {
    ctPlasticPointHistoryMohrCoulomb, ctPlasticPointHistoryTensionCutOff, ctPlasticPointHistoryCap,
    ctPlasticPointHistoryHardening,   ctPlasticPointHistoryCapHardening,  ctPlasticPointHistoryLiquefaction};
const std::vector<TContourType> SaturationTypes = {ctSaturation};
// One block serves both forms, percentage and ratio, so they become unavailable together.
const std::vector<TContourType> EffectiveSaturationTypes = {ctEffSaturationAsPercentage, ctEffSaturationAsRatio};
const std::vector<TContourType> RelativePermeabilityTypes = {ctRelPermeability};
const std::vector<TContourType> GroundwaterFlowTypes = {ctFlowField, ctQx, ctQy, ctQz, ctQn, ctQ1, ctQ2};
const std::vector<TContourType> HydraulicGradientTypes = {ctHydraulicGradientTot, ctHydraulicGradientx,
                                                          ctHydraulicGradienty, ctHydraulicGradientz};
const std::vector<TContourType> IceSaturationTypes = {ctIceSaturationAsRatio, ctIceSaturationAsPercentage};
const std::vector<TContourType> ActualPermeabilityTypes = {ctActualPermeabilityX, ctActualPermeabilityY,
                                                           ctActualPermeabilityZ, ctActualPermeability};
// The pore pressure ratio divides the excess pore pressure by the initial σ'1: it needs both.
const std::vector<TContourType> InitialSigma1Types = {ctSig1_0};
const std::vector<TContourType> PorePressureRatioTypes = {ctPorePressureRatio};
// The overconsolidation ratio compares σ'1 with its largest value reached: without that there is none.
const std::vector<TContourType> MaxSigma1Types = {ctSigmaEffective1Max, ctOCR1};
const std::vector<TContourType> ContractionTypes = {ctCtunnel, ctCplanar};
const std::vector<TContourType> PlateEnvelopeTypes = {ct2DNx_EnvelopeMin, ct2DNx_EnvelopeMax, ct2DNz_EnvelopeMin,
                                                      ct2DNz_EnvelopeMax, ct2DQ_EnvelopeMin,  ct2DQ_EnvelopeMax,
                                                      ct2DM_EnvelopeMin,  ct2DM_EnvelopeMax};
const std::vector<TContourType> AnchorEnvelopeTypes = {ct2DAnchorForceMin, ct2DAnchorForceMax};
const std::vector<TContourType> PlateRotationTypes = {ctPlateRot2D};
const std::vector<TContourType> PlateIncrementalRotationTypes = {ctIncPlateRot2D};
// The pore pressures a step without steady pore pressures holds none of.
const std::vector<TContourType> WithoutSteadyPorePressureTypes = PorePressureContourTypesNotHeld(false, true);
// The minima of total values are never offered in 2D.
const std::vector<TContourType> TotalMinimumTypes = {ctUtotMin,  ctVtotMin,  ctAtotMin,  ctAgtotMin,
                                                     ctPUtotMin, ctPVtotMin, ctPAtotMin, ctPAgtotMin};

// Per float block of the step file, the lists it carries.
const std::vector<std::pair<std::string_view, std::vector<const std::vector<TContourType>*>>>& MissingBlockRows() {
  // Built at the first call and kept. The rows hold pointers to the lists, not copies, so a list
  // named here must live as long as the program. A list may hang on several blocks: the velocity
  // extremes are dropped when "VEXTRCA" or "VELACC1" has no values, and a missing "SIG1_0E" takes
  // the pore pressure ratio with it.
  static const std::vector<std::pair<std::string_view, std::vector<const std::vector<TContourType>*>>> rows = {
      {"UTOTPH_", {&SumPhaseDisplacementTypes}},
      // Increments and phase displacements a step does not store are no zeros, nor are the strains of them.
      {"DUTOT__", {&DisplacementFieldContourTypes(IncrementalDisplacementGroup)}},
      {"DUTOTPH", {&DisplacementFieldContourTypes(PhaseDisplacementGroup)}},
      {"UEXTRCA", {&DisplacementExtremeTypes}},
      {"VEXTRCA", {&VelocityExtremeTypes}},
      {"AEXTRCA", {&AccelerationExtremeTypes}},
      {"UEXTRPH", {&PhaseDisplacementExtremeTypes}},
      {"VEXTRPH", {&PhaseVelocityExtremeTypes}},
      {"AEXTRPH", {&PhaseAccelerationExtremeTypes}},
      {"VELACC1", {&VelocityTypes, &VelocityExtremeTypes, &AccelerationTypes, &AccelerationExtremeTypes}},
      {"EPPEXTR", {&ExcessTotalExtremeTypes}},
      {"EPPEXTP", {&ExcessPhaseExtremeTypes}},
      {"PHWPACT", {&ActivePhaseTypes}},
      {"FLOWEPP", {&ExcessFlowTypes}},
      {"FOURIER", {&HeatFlowTypes}},
      {"ACTIVET", {&TemperatureTypes}},
      {"VAPOFLX", {&VapourFluxTypes}},
      {"DSATURA", {&SaturationTypes}},
      {"SATEFFE", {&EffectiveSaturationTypes}},
      {"RELPERM", {&RelativePermeabilityTypes}},
      {"HYDRGRD", {&HydraulicGradientTypes}},
      {"THFSATI", {&IceSaturationTypes}},
      {"KXKYRES", {&ActualPermeabilityTypes}},
      {"SIG1_0E", {&InitialSigma1Types, &PorePressureRatioTypes}},
      {"SIG1MAX", {&MaxSigma1Types}},
      // The force envelopes of the plates and of the node-to-node anchors.
      {"BMFORMX", {&PlateEnvelopeTypes}},
      {"FLFORMX", {&AnchorEnvelopeTypes}},
      {"ROTTOT_", {&PlateRotationTypes}},
      {"DROTTOT", {&PlateIncrementalRotationTypes}},
  };
  return rows;
}

void MarkTypesNotPresent(TResultData& AResultData, const std::vector<TContourType>& ATypes) {
  AResultData.SetContourTypeNotPresent(std::span<const TContourType>(ATypes));
}

// A 2D step stores no pre-overburden pressure.
const std::vector<TContourType> NeverStoredTypes = {ctPOP};

// Every list a step without step file cannot show.
const std::vector<const std::vector<TContourType>*>& ListsWithoutStepFile() {
  // MarkMissingResults uses this table instead of the block rows when there is no step file. A
  // list added to the block rows, or to one of the separate checks there, therefore has to be
  // added here as well, or its types stay on offer without a step file.
  static const std::vector<const std::vector<TContourType>*> lists = {
      &VelocityTypes,
      &DisplacementFieldContourTypes(IncrementalDisplacementGroup),
      &DisplacementFieldContourTypes(PhaseDisplacementGroup),
      &AccelerationTypes,
      &SumPhaseDisplacementTypes,
      &DisplacementExtremeTypes,
      &VelocityExtremeTypes,
      &AccelerationExtremeTypes,
      &PhaseDisplacementExtremeTypes,
      &PhaseVelocityExtremeTypes,
      &PhaseAccelerationExtremeTypes,
      &ExcessTotalExtremeTypes,
      &ExcessPhaseExtremeTypes,
      &ActivePhaseTypes,
      &ExcessFlowTypes,
      &HeatFlowTypes,
      &TemperatureTypes,
      &VapourFluxTypes,
      &PlasticHistoryTypes,
      &SaturationTypes,
      &EffectiveSaturationTypes,
      &RelativePermeabilityTypes,
      &GroundwaterFlowTypes,
      &HydraulicGradientTypes,
      &IceSaturationTypes,
      &ActualPermeabilityTypes,
      &InitialSigma1Types,
      &PorePressureRatioTypes,
      &MaxSigma1Types,
      &ContractionTypes,
      &PlateEnvelopeTypes,
      &AnchorEnvelopeTypes,
      &PlateRotationTypes,
      &PlateIncrementalRotationTypes,
      &WithoutSteadyPorePressureTypes,
      &NeverStoredTypes};
  return lists;
}

}  // namespace result_2d_loader

using namespace result_2d_loader;

// --- construction ------------------------------------------------------------------------

// A signed material number from a file as the model takes it: the least
// integer has no magnitude of its own and becomes the least that has one
// (both name no material and switch off).
std::int32_t TResult2DLoader::MaterialNumberOf(std::int32_t AValue) {
  // The smallest 32-bit integer, -2147483648, becomes -2147483647. ReadStructureStatus negates
  // negative numbers, which would overflow for the former.
  return AValue == std::numeric_limits<std::int32_t>::min() ? -std::numeric_limits<std::int32_t>::max() : AValue;
}

TResult2DLoader::TResult2DLoader(TDataModel* ADataModel, TProjectDir* AProjectDir)
    : TBaseResultLoader(ADataModel), FProjectDir(AProjectDir) {
  // Sets only the entries that this constructor gives 2D types; the other positions keep what they
  // had before.
  FStructureTypes[4] = TStructureType::fsEmbeddedPileRow;
  FStructureTypes[5] = TStructureType::fsPlate2D;
  FStructureTypes[6] = TStructureType::fsGeoGrid2D;
  FResultData = ADataModel->ResultData();
}

TResult2DLoader::~TResult2DLoader() = default;

// --- reading orders ----------------------------------------------------------------------

std::span<const TResult2DLoader::TLoadStep> TResult2DLoader::LoadOrder() {
  using S = TLoadStage;
  // The rows run from top to bottom, so a new reader must stand below those whose results it uses.
  // ReadCalculationType has to come before ReadCalculationMode, for instance: the first sets the
  // updated-mesh flag either way, the second can only switch it on. The lambdas capture nothing
  // and get everything through the loader, which is why targets such as FTargetCalcInfo are
  // members.
  static constexpr TLoadStep steps[] = {
      {{"ReadCalculationType", [](TResult2DLoader& L) { L.ReadCalculationType(*L.FTargetCalcInfo); }}},
      {{"ReadDesignApproach", [](TResult2DLoader& L) { L.ReadDesignApproach(); }}},
      {{"ReadKernelVersion", [](TResult2DLoader& L) { L.ReadKernelVersion(); }}},
      {{"Read64BitVersion", [](TResult2DLoader& L) { L.Read64BitVersion(); }}},
      {{"MarkMissingResults", [](TResult2DLoader& L) { L.MarkMissingResults(); }}},
      {{"ReadElementStatus", [](TResult2DLoader& L) { L.ReadElementStatus(); }}},
      {{"ReadDryClusters", [](TResult2DLoader& L) { L.ReadDryClusters(); }}},
      {{"ReadCutOffs", [](TResult2DLoader& L) { L.ReadCutOffs(); }}},
      {{"ReadSoilMaterialSets", [](TResult2DLoader& L) { L.ReadSoilMaterialSets(); }}},
      {{"ReadClusterStateParameterCounts", [](TResult2DLoader& L) { L.ReadClusterStateParameterCounts(); }}},
      {{"ReadDeconfinement", [](TResult2DLoader& L) { L.ReadDeconfinement(); }}},
      {{"ReadFixations", [](TResult2DLoader& L) { L.ReadFixations(); }}},
      {{"ReadRotationFixities", [](TResult2DLoader& L) { L.ReadRotationFixities(); }}},
      {{"ReadPlasticPoints", [](TResult2DLoader& L) { L.ReadPlasticPoints(); }}},
      {{"ReadPlasticHistory", [](TResult2DLoader& L) { L.ReadPlasticHistory(); }}},
      {{"ReadInterfacePlasticHistory", [](TResult2DLoader& L) { L.ReadInterfacePlasticHistory(); }}},
      {{"ReadResultGroups", [](TResult2DLoader& L) { L.ReadResultGroups(L.FDataModel->LoadedResultGroups()); }}},
      // Groundwater and flow boundaries (not for results for curves).
      {{"ReadFlowBoundaryNodes", [](TResult2DLoader& L) { L.ReadFlowBoundaryNodes(); }}, S::NotForCurves},
      {{"ReadConsolidationNodes", [](TResult2DLoader& L) { L.ReadConsolidationNodes(); }}, S::NotForCurves},
      {{"ReadBoundaryWaterLoads", [](TResult2DLoader& L) { L.ReadBoundaryWaterLoads(); }}, S::NotForCurves},
      {{"ReadPhreaticLevels", [](TResult2DLoader& L) { L.ReadPhreaticLevels(); }}, S::NotForCurves},
      {{"ReadSeepageBoundaries", [](TResult2DLoader& L) { L.ReadSeepageBoundaries(); }}},
      {{"ReadClosedBoundaries", [](TResult2DLoader& L) { L.ReadClosedBoundaries(); }}},
      {{"ReadInfiltrationBoundaries", [](TResult2DLoader& L) { L.ReadInfiltrationBoundaries(); }}},
      {{"ReadHeadBoundaries", [](TResult2DLoader& L) { L.ReadHeadBoundaries(); }}},
      // Structures, in this order.
      {{"ReadPlateForces", [](TResult2DLoader& L) { L.ReadPlateForces(); }}, S::Structures},
      {{"ReadPlateRotations", [](TResult2DLoader& L) { L.ReadPlateRotations(); }}, S::Structures},
      {{"ReadPlateTemperatures", [](TResult2DLoader& L) { L.ReadPlateTemperatures(); }}, S::Structures},
      {{"ReadGeoGridForces", [](TResult2DLoader& L) { L.ReadGeoGridForces(); }}, S::Structures},
      {{"ReadGeoGridTemperatures", [](TResult2DLoader& L) { L.ReadGeoGridTemperatures(); }}, S::Structures},
      {{"ReadInterfaceResults", [](TResult2DLoader& L) { L.ReadInterfaceResults(); }}, S::Structures},
      {{"ReadInterfacePorePressures", [](TResult2DLoader& L) { L.ReadInterfacePorePressures(); }}, S::Structures},
      {{"ReadNodeToNodeAnchorForces", [](TResult2DLoader& L) { L.ReadNodeToNodeAnchorForces(); }}, S::Structures},
      {{"ReadNodeToNodeAnchorTemperatures", [](TResult2DLoader& L) { L.ReadNodeToNodeAnchorTemperatures(); }},
       S::Structures},
      {{"ReadEmbeddedRowForces", [](TResult2DLoader& L) { L.ReadEmbeddedRowForces(); }}, S::Structures},
      {{"ReadEmbeddedPileFootForces", [](TResult2DLoader& L) { L.ReadEmbeddedPileFootForces(); }}, S::Structures},
      {{"ReadEmbeddedRowRotations", [](TResult2DLoader& L) { L.ReadEmbeddedRowRotations(); }}, S::Structures},
      {{"ReadFixedAnchorNodes", [](TResult2DLoader& L) { L.ReadFixedAnchorNodes(); }}, S::Structures},
      {{"ReadFixedAnchorGeometry", [](TResult2DLoader& L) { L.ReadFixedAnchorGeometry(); }}, S::Structures},
      {{"ReadFixedAnchorForces", [](TResult2DLoader& L) { L.ReadFixedAnchorForces(); }}, S::Structures},
      {{"ReadPrestress", [](TResult2DLoader& L) { L.ReadPrestress(); }}, S::Structures},
      {{"ReadConnections", [](TResult2DLoader& L) { L.ReadConnections(); }}, S::Structures},
      {{"ReadPlateContractions", [](TResult2DLoader& L) { L.ReadPlateContractions(); }}, S::Structures},
      {{"ReadInterfaceTemperatures", [](TResult2DLoader& L) { L.ReadInterfaceTemperatures(); }}, S::Structures},
      {{"ReadContraction", [](TResult2DLoader& L) { L.ReadContraction(); }}, S::Structures},
      {{"ReadAddedMassWaterLevels", [](TResult2DLoader& L) { L.ReadAddedMassWaterLevels(); }}, S::Structures},
      {{"ReadStructureSumPhaseDisplacements", [](TResult2DLoader& L) { L.ReadStructureSumPhaseDisplacements(); }},
       S::Structures},
      // The step's figures.
      {{"ReadCalculationInfo",
        [](TResult2DLoader& L) { L.ReadCalculationInfo(*L.FTargetCalcInfo, *L.FTargetReached, true); }}},
      {{"ReadCalculationMode", [](TResult2DLoader& L) { L.ReadCalculationMode(); }}},
      {{"ReadClusterVolumes", [](TResult2DLoader& L) { L.ReadClusterVolumes(); }}},
      // Wells and drains (not for the views of a generated mesh).
      {{"ReadWellResults", [](TResult2DLoader& L) { L.ReadWellResults(); }}, S::NotForGeneratedMesh},
      {{"ReadDrainHeads", [](TResult2DLoader& L) { L.ReadDrainHeads(); }}, S::NotForGeneratedMesh},
      {{"ReadGroundwaterBoundaryConditions", [](TResult2DLoader& L) { L.ReadGroundwaterBoundaryConditions(); }},
       S::NotForGeneratedMesh},
      {{"ReadWellDischarges", [](TResult2DLoader& L) { L.ReadWellDischarges(); }}, S::NotForGeneratedMesh},
      {{"ReadDrainDischarges", [](TResult2DLoader& L) { L.ReadDrainDischarges(); }}, S::NotForGeneratedMesh},
      // Loads and boundaries.
      {{"ReadPointLoads", [](TResult2DLoader& L) { L.ReadPointLoads(); }}},
      {{"ReadLineLoads", [](TResult2DLoader& L) { L.ReadLineLoads(); }}},
      {{"ReadPrescribedDisplacements", [](TResult2DLoader& L) { L.ReadPrescribedDisplacements(); }}},
      {{"ReadViscousBoundaries", [](TResult2DLoader& L) { L.ReadViscousBoundaries(); }}},
      {{"ReadSafetyData", [](TResult2DLoader& L) { L.ReadSafetyData(); }}},
  };
  return steps;
}

// A row runs once if at least one of its groups is asked for; -1 fills an unused place. Asking for
// 17 alone runs both the row {15, 17} and the row {17, -1}. Readers that serve two groups get the
// whole set through FTargetGroups and can tell which of them was wanted.
std::span<const TResult2DLoader::TResultGroupRow> TResult2DLoader::ResultGroupOrder() {
  // Groups, whether the row always runs, and up to three readers.
  static constexpr TResultGroupRow rows[] = {
      {{1, -1},
       false,
       {{{"ReadDisplacements", [](TResult2DLoader& L) { L.ReadDisplacements(); }},
         {"ReadTotalDisplacementExtremes",
          [](TResult2DLoader& L) { L.ReadNodeExtremes("UEXTRCA", cegTotalDisplacement); }}}}},
      {{10, -1},
       false,
       {{{"ReadPhaseDisplacements", [](TResult2DLoader& L) { L.ReadPhaseDisplacements(); }},
         {"ReadPhaseDisplacementExtremes",
          [](TResult2DLoader& L) { L.ReadNodeExtremes("UEXTRPH", cegPhaseDisplacement); }}}}},
      {{32, -1}, false, {{{"ReadSumPhaseDisplacements", [](TResult2DLoader& L) { L.ReadSumPhaseDisplacements(); }}}}},
      {{11, -1},
       false,
       {{{"ReadIncrementalDisplacementGroup", [](TResult2DLoader& L) { L.ReadIncrementalDisplacementGroup(); }}}}},
      {{12, -1},
       false,
       {{{"ReadAccelerations", [](TResult2DLoader& L) { L.ReadAccelerations(); }},
         {"ReadPhaseAccelerationExtremes",
          [](TResult2DLoader& L) { L.ReadNodeExtremes("AEXTRPH", cegPhaseAcceleration); }},
         {"ReadTotalAccelerationExtremes",
          [](TResult2DLoader& L) { L.ReadNodeExtremes("AEXTRCA", cegTotalAcceleration); }}}}},
      {{2, -1},
       false,
       {{{"ReadVelocities", [](TResult2DLoader& L) { L.ReadVelocities(); }},
         {"ReadPhaseVelocityExtremes", [](TResult2DLoader& L) { L.ReadNodeExtremes("VEXTRPH", cegPhaseVelocity); }},
         {"ReadTotalVelocityExtremes", [](TResult2DLoader& L) { L.ReadNodeExtremes("VEXTRCA", cegTotalVelocity); }}}}},
      {{6, -1}, false, {{{"ReadSoilStresses", [](TResult2DLoader& L) { L.ReadSoilStresses(); }}}}},
      {{26, -1},
       false,
       {{{"ReadActivePhasePorePressures", [](TResult2DLoader& L) { L.ReadActivePhasePorePressures(); }}}}},
      {{27, -1}, false, {{{"ReadSteadyPorePressures", [](TResult2DLoader& L) { L.ReadSteadyPorePressures(); }}}}},
      {{28, -1},
       false,
       {{{"ReadExcessPorePressures", [](TResult2DLoader& L) { L.ReadExcessPorePressures(); }},
         {"ReadPhaseExcessPorePressureExtremes",
          [](TResult2DLoader& L) { L.ReadExcessPorePressureExtremes("EPPEXTP", true); }},
         {"ReadTotalExcessPorePressureExtremes",
          [](TResult2DLoader& L) { L.ReadExcessPorePressureExtremes("EPPEXTR", false); }}}}},
      {{34, -1}, false, {{{"ReadInitialEffectiveSigma1", [](TResult2DLoader& L) { L.ReadInitialEffectiveSigma1(); }}}}},
      {{15, 17}, false, {{{"ReadSaturation", [](TResult2DLoader& L) { L.ReadSaturation(L.FTargetGroups); }}}}},
      {{17, -1}, false, {{{"ReadEffectiveSaturation", [](TResult2DLoader& L) { L.ReadEffectiveSaturation(); }}}}},
      {{33, -1}, false, {{{"ReadIceSaturation", [](TResult2DLoader& L) { L.ReadIceSaturation(); }}}}},
      {{8, -1}, false, {{{"ReadStateVariables", [](TResult2DLoader& L) { L.ReadStateVariables(); }}}}},
      {{23, -1}, false, {{{"ReadHardeningParameter", [](TResult2DLoader& L) { L.ReadHardeningParameter(); }}}}},
      {{22, 21},
       false,
       {{{"ReadStiffnessValues", [](TResult2DLoader& L) { L.ReadStiffnessValues(L.FTargetGroups); }}}}},
      {{24, 25},
       false,
       {{{"ReadAdditionalStateValues", [](TResult2DLoader& L) { L.ReadAdditionalStateValues(L.FTargetGroups); }}}}},
      {{20, -1},
       false,
       {{{"ReadIsotropicPreconsolidationStress",
          [](TResult2DLoader& L) { L.ReadIsotropicPreconsolidationStress(); }}}}},
      {{-1, -1},
       true,
       {{{"ReadSpatialVariationResults", [](TResult2DLoader& L) { L.ReadSpatialVariationResults(L.FTargetGroups); }}}}},
      {{16, -1}, false, {{{"ReadTemperatures", [](TResult2DLoader& L) { L.ReadTemperatures(); }}}}},
      {{13, -1}, false, {{{"ReadHeatFlux", [](TResult2DLoader& L) { L.ReadHeatFlux(); }}}}},
      {{14, -1},
       false,
       {{{"ReadGroundwaterFlow", [](TResult2DLoader& L) { L.ReadGroundwaterFlow(); }},
         {"ReadInterfaceFlow", [](TResult2DLoader& L) { L.ReadInterfaceFlow(); }}}}},
      {{38, -1}, false, {{{"ReadHydraulicGradient", [](TResult2DLoader& L) { L.ReadHydraulicGradient(); }}}}},
      {{29, -1}, false, {{{"ReadExcessPorePressureFlow", [](TResult2DLoader& L) { L.ReadExcessPorePressureFlow(); }}}}},
      {{18, -1}, false, {{{"ReadRelativePermeability", [](TResult2DLoader& L) { L.ReadRelativePermeability(); }}}}},
      {{30, -1}, false, {{{"ReadActualPermeability", [](TResult2DLoader& L) { L.ReadActualPermeability(); }}}}},
      {{31, -1}, false, {{{"ReadVapourFlux", [](TResult2DLoader& L) { L.ReadVapourFlux(); }}}}},
      {{-1, -1},
       true,
       {{{"ReadPointLoadNodes", [](TResult2DLoader& L) { L.ReadPointLoadNodes(); }},
         {"ReadNodeToNodeAnchorNodes", [](TResult2DLoader& L) { L.ReadNodeToNodeAnchorNodes(); }}}}},
  };
  return rows;
}

// Rows with fewer readers than places leave the rest without a function, and those are passed
// over. Errors do not end the loop: a reader that must not run after an error has to test for it.
void TResult2DLoader::RunSteps(std::span<const TReaderStep> ASteps) {
  for (const TReaderStep& step : ASteps)
    if (step.Run) step.Run(*this);
}

void TResult2DLoader::ReadResultGroups(TResultGroupSet AResultGroups) {
  if (FDataModel->IsTessik()) return;
  // The table's functions take only the loader, so the wanted groups travel through this member.
  // The earlier set is kept and put back at the end, so a nested call does not change the groups
  // of the outer one.
  const TResultGroupSet saved = std::exchange(FTargetGroups, AResultGroups);
  for (const TResultGroupRow& row : ResultGroupOrder()) {
    bool run = row.Always;
    for (const std::int8_t group : row.Groups)
      run = run || (group >= 0 && AResultGroups.Contains(static_cast<TResultGroup>(group)));
    // The readers of a row run in their listed order, and only once even if both of its groups
    // match.
    if (run) RunSteps(row.Readers);
  }
  FTargetGroups = saved;
}

void TResult2DLoader::ReadAllResults() {
  // With either setting on, nothing is read and no error is added, so Load can still succeed.
  if (GetHiddenSetting("USE_NEW_KERNEL") || GetHiddenSetting("MPM_MODE")) return;
  // The table's readers write through these two pointers, which must be set before the loop.
  // LoadStepResults calls the same readers with the objects of its own step instead.
  FTargetCalcInfo = FDataModel->CalcInfo();
  FTargetReached = FDataModel->Reached();
  const TCallType callType = FDataModel->CallType();
  // Asked once before the loop, so every structure row follows the same answer even if a reader
  // changes the model.
  const bool readsStructures = FDataModel->ShouldReadStructures();
  for (const TLoadStep& step : LoadOrder()) {
    // Inside this switch, continue moves on to the next row of the table, while break only leaves
    // the switch and lets the reader run.
    switch (step.Stage) {
      case TLoadStage::Always: break;
      case TLoadStage::NotForCurves:
        if (callType == TCallType::cltCurveResults) continue;
        break;
      case TLoadStage::Structures:
        if (!readsStructures) continue;
        break;
      case TLoadStage::NotForGeneratedMesh:
        if (callType == TCallType::cltGeneratedMesh) continue;
        break;
    }
    if (step.Step.Run) step.Step.Run(*this);
  }
}

// --- files -------------------------------------------------------------------------------

std::unique_ptr<TBinaryFile> TResult2DLoader::OpenBlockFile(const std::string& AFileName, TOpenModes AModes) {
  // Whatever goes wrong while opening ends as an entry in the error state and a null pointer, so
  // callers have no exception of this type to handle.
  try {
    auto file = std::make_unique<TBinaryFile>(AFileName, AModes.Cache, AModes.Index);
    // The calculation writes its result files whole: one that stops short would read as a step without results.
    if (std::string problem = file->CutOffProblem(); !problem.empty()) {
      AddError(problem);
      return nullptr;
    }
    return file;
  } catch (const Exception& e) {
    // The message is kept because the null pointer alone looks the same to the readers as a file
    // that does not exist.
    AddError(e.Message());
    return nullptr;
  }
}

bool TResult2DLoader::OpenStepFile(std::int32_t AStepNr, TOpenModes AModes) {
  // Closed before any of the early returns, so a step without a file cannot be read from the file
  // of the step before.
  FXXXBinFile.reset();
  // True means that loading may go on, not that a file is open: a call type without step files, a
  // negative step number and a file that does not exist are all ordinary cases.
  if (!ReadsStepFile(FDataModel->CallType()) || AStepNr < 0) return true;
  const std::string fileName = FProjectDir->GetXXX(AStepNr);
  if (!FileExistsIgnoringCase(fileName)) return true;
  FXXXBinFile = OpenBlockFile(fileName, AModes);
  if (FXXXBinFile) FXXXBinFile->RefuseValuesNoWriterMakes();
  // A file that failed to open has already added its error, on which the later readers stop. Step
  // 0 is accepted without looking at its version.
  if (!FXXXBinFile || AStepNr == 0) return true;
  // HeaderVersion gives 0 for a header that is too short or has no digit in its place, and that 0
  // is what gets compared here.
  if (HeaderVersion(FXXXBinFile->Header()) >= OldestReadableStepFileVersion) return true;
  AddError(TranslateText("Unable to load projects older than version 8"));
  // The refused file is closed, so no reader can use it; this is the one case that returns false.
  FXXXBinFile.reset();
  return false;
}

// Returns false only when the step file is refused for its version. Other files that are missing
// or fail to open leave their pointer null and the result true.
bool TResult2DLoader::OpenStepFiles(TOpenModes AModes) {
  if (!OpenStepFile(FDataModel->StepNr(), AModes)) return false;
  // The order of these three calls counts. The first sets the phase and the groundwater number
  // alike, the second replaces the groundwater number if the step gives its own, and the third
  // falls back on the phase number. With "LXXFILE" 5, "SITGWNS" 3 and no "NXXFILE", the numbers
  // become 5, 3 and 5. All three must be known before the file names below are formed.
  ReadLFileNumber();
  ReadWFileNumber();
  ReadNFileNumber();
  FNXXBinFile.reset();
  // The flow file depends on the call type like the step file does; the groundwater file below is
  // tried for every call type.
  if (ReadsStepFile(FDataModel->CallType())) {
    const std::string fileName = FProjectDir->GetNXX(FDataModel->NStep());
    if (FileExistsIgnoringCase(fileName)) FNXXBinFile = OpenBlockFile(fileName, AModes);
  }
  FWXXBinFile.reset();
  if (const std::string fileName = FProjectDir->GetWXX(FDataModel->WFile()); FileExistsIgnoringCase(fileName))
    FWXXBinFile = OpenBlockFile(fileName, AModes);
  OpenLoadFile(AModes);
  return true;
}

void TResult2DLoader::OpenLoadFile(TOpenModes AModes) {
  // Some call types take the project's H00 file in place of a numbered phase file. The number is
  // the one ReadLFileNumber stored; without a step file it is whatever the model already held.
  const std::string fileName =
      UsesH00(FDataModel->CallType()) ? FProjectDir->H00() : FProjectDir->GetLXX(FDataModel->LFile());
  FLXXBinFile.reset();
  if (FileExistsIgnoringCase(fileName)) FLXXBinFile = OpenBlockFile(fileName, AModes);
}

// Afterwards every reader that tests for its file returns early, until one of the opening methods
// runs again.
void TResult2DLoader::CloseFiles() {
  FLXXBinFile.reset();
  FNXXBinFile.reset();
  FWXXBinFile.reset();
  FXXXBinFile.reset();
}

// --- public operations -------------------------------------------------------------------

bool TResult2DLoader::Load() {
  // Results for curves read only the few values they need, straight from the files.
  const TOpenModes modes = FDataModel->CallType() == TCallType::cltCurveResults ? TOpenModes{cmNoCache, imIndexOnDemand}
                                                                                : TOpenModes{cmInMemory, imFullIndex};
  // The modes are captured by value, the rest through the loader. When the step file is refused,
  // neither the readers nor the final check of its values runs. Other failures do not end the
  // sequence here and show in the result through the error state.
  Guarded([this, modes] {
    if (!OpenStepFiles(modes)) return;
    ReadAllResults();
    CheckStepFileValues();
  });
  return !HasErrors();
}

// Reads just the phase and groundwater file numbers into the model. No other file is opened, and
// the flow file's number is not updated. There is no result: a failure shows only in the error
// state.
void TResult2DLoader::LoadPhaseSettings() {
  Guarded([this] {
    if (!OpenStepFile(FDataModel->StepNr(), {cmInMemory, imFullIndex})) return;
    ReadLFileNumber();
    ReadWFileNumber();
  });
}

// Opens the files anew and runs only the rows of the given groups, without the main table. Blocks
// are cached on demand here, since a few groups need only part of a file.
bool TResult2DLoader::LoadResultGroups(TResultGroupSet AResultGroups) {
  Guarded([this, AResultGroups] {
    if (OpenStepFiles({cmCacheOnDemand, imFullIndex})) ReadResultGroups(AResultGroups);
  });
  return !HasErrors();
}

// Reads the figures of one step into the given object rather than into the model. The step file in
// use is replaced by that step's, so readers called afterwards see this step.
bool TResult2DLoader::LoadStepResults(TStepResult& AStepResult) {
  Guarded([this, &AStepResult] {
    if (!OpenStepFile(AStepResult.StepNr(), {cmCacheOnDemand, imFullIndex})) return;
    ReadCalculationType(*AStepResult.CalcInfo());
    // Step 0 is read without the step records: it gets the values of "CALINFO" but no multipliers,
    // iterations or forces, and so misses no error for a "MULTIPN" block it lacks.
    ReadCalculationInfo(*AStepResult.CalcInfo(), *AStepResult.Reached(), AStepResult.StepNr() != 0);
    // The enabled states are taken from the structures in the model as they are at this moment;
    // this call reads none from the step file.
    if (AStepResult.IsPhaseStep() && AStepResult.PhaseResult()) StoreEnabledStructures(*AStepResult.PhaseResult());
  });
  return !HasErrors();
}

// --- block checks ------------------------------------------------------------------------

bool TResult2DLoader::CheckBlockSize(const std::string& AFileLabel, TVirtualBlock* ABlock, std::int32_t AValuesPerItem,
                                     std::int32_t AItemCount, bool ASkipEmpty) {
  // True means the block can be used. False does not always mean an error: a missing block and a
  // skipped empty one give false without a message.
  if (!ABlock || AValuesPerItem < 1) return false;
  const std::int32_t count = ABlock->Count();
  // An item count of -1 stands for unknown. An empty block then counts as nothing to read; with a
  // known count it does so only on request, and otherwise goes on to the size test below.
  if (count == 0 && (AItemCount == -1 || ASkipEmpty)) return false;
  // Holds even when the item count is unknown: with 3 values per item, 12 pass and 10 are an
  // error.
  if (count % AValuesPerItem != 0) {
    AddError(Format(TranslateText("Wrong size of %s.%s. (expected: multiple of %d, actual: %d)"),
                    {AFileLabel, ABlock->FullName(), AValuesPerItem, count}));
    return false;
  }
  if (AItemCount == -1) return true;
  // Multiplied in 64 bits, because the product of two 32-bit counts may not fit in 32. An empty
  // block for 4 items of 3 values fails here with 12 expected and 0 found, while for 0 items it
  // passes.
  const std::int64_t expected = std::int64_t{AValuesPerItem} * AItemCount;
  if (count != expected) {
    AddError(Format(TranslateText("Wrong size of %s.%s. (expected: %d, actual: %d)"),
                    {AFileLabel, ABlock->FullName(), expected, count}));
    return false;
  }
  return true;
}

// A null result has two meanings: the block is missing or empty, which is allowed, or its size
// differs from the count, which adds an error. Callers that must tell them apart have to ask for
// errors.
TNumericalBlock* TResult2DLoader::GetCheckedBlock(const std::string& ABlockName, TBlockType ABlockType,
                                                  std::int32_t ACount) {
  if (HasErrors() || !FXXXBinFile) return nullptr;
  // The cast gives null both when there is no such block and when the block found is not
  // numerical.
  auto* block = dynamic_cast<TNumericalBlock*>(FXXXBinFile->GetByName(ABlockName, ABlockType));
  if (!block || block->Count() == 0) return nullptr;
  if (block->Count() == ACount) return block;
  AddError(Format(TranslateText("Invalid block size! %s"), {BlockLabel("XXX", ABlockName, ABlockType)}));
  return nullptr;
}

// --- step information --------------------------------------------------------------------

void TResult2DLoader::ReadLFileNumber() {
  if (!FXXXBinFile || HasErrors()) return;
  const std::string label = BlockLabel("XXX", "LXXFILE", btInteger);
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "LXXFILE");
  // This block is required: without its number the phase file that belongs to the step cannot be
  // chosen.
  if (!block) return AddUnableToFindError(label);
  if (block->Count() == 0) return AddWrongSizeError(label);
  const std::int32_t number = block->GetValue(0);
  FDataModel->SetLFile(number);
  // Only a first value for the groundwater file. ReadWFileNumber may replace it and so has to run
  // after this.
  FDataModel->SetWFile(number);
}

void TResult2DLoader::ReadWFileNumber() {
  if (!FXXXBinFile || HasErrors()) return;
  // An optional block: if it is missing or empty, the number set by ReadLFileNumber stands.
  if (TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "SITGWNS"); block && block->Count() > 0)
    FDataModel->SetWFile(block->GetValue(0));
}

void TResult2DLoader::ReadNFileNumber() {
  if (!FXXXBinFile || HasErrors()) return;
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "NXXFILE");
  // Falls back on the phase file's number, which must therefore be read before. Unlike the
  // groundwater number, this one is set on every call that gets here.
  FDataModel->SetNStep(block && block->Count() > 0 ? block->GetValue(0) : FDataModel->LFile());
}

void TResult2DLoader::ReadCalculationType(TCalcInfo& ACalcInfo) {
  if (!FXXXBinFile || HasErrors()) return;
  const TCalculationType type = CalculationTypeOfHeader(FXXXBinFile->Header());
  ACalcInfo.SetCalculationType(type);
  // Sets the flag both ways, so a step without an updated mesh clears what an earlier step left.
  ACalcInfo.SetUpdatedMesh(type == TCalculationType::calUpdatedMesh);
}

void TResult2DLoader::ReadKernelVersion() {
  if (!FXXXBinFile || HasErrors()) return;
  const std::string_view line = FirstLine(FXXXBinFile->Header());
  // Requires at least 40 characters, so the part cut off below has two or more. A shorter line
  // leaves the kernel version as it was.
  if (line.size() > KernelVersionOffset + 1) {
    const std::string_view tail = line.substr(KernelVersionOffset);
    const std::size_t blank = tail.find(' ');
    // Takes everything behind the first blank, not just one word: a tail "ab 8.1 c" gives "8.1 c".
    // Without a blank the whole tail is the version.
    const std::string_view version = blank == std::string_view::npos ? tail : tail.substr(blank + 1);
    FDataModel->CalcInfo()->SetKernelVersion(std::string(version.substr(0, KernelVersionLengthLimit)));
  }
  if (line.size() > VersionTextOffset + 1) {
    std::string_view text = line.substr(VersionTextOffset);
    // Without a blank the text runs to the end of the line.
    text = text.substr(0, text.find(' '));
    // The version is written with a decimal point whatever the user's settings.
    double version = 0.0;
    // A text that is not a number is compared as 0.0, even if the conversion changed the variable
    // before it failed.
    if (!TryStrToFloatInvariant(text, version)) version = 0.0;
    // The flag is only ever set here, not cleared: a newer version leaves it as it was.
    if (version < FirstNew2DKernelVersion) FDataModel->GenInfo()->SetIsOld2D(true);
  }
}

void TResult2DLoader::Read64BitVersion() {
  if (!FXXXBinFile || HasErrors()) return;
  // Only the presence of the block counts; its content is not looked at.
  FDataModel->CalcInfo()->SetIs64Bits(IntegerBlockOf(FXXXBinFile.get(), "64BVERS") != nullptr);
}

void TResult2DLoader::ReadIterationInfo(TCalcInfo& ACalcInfo, TReached& AReached) {
  if (!FXXXBinFile || HasErrors()) return;
  TIterInfoList& list = ACalcInfo.IterInfo();
  // Emptied before the block is looked up, so a step without iterations does not keep the list of
  // the step read before.
  list.Clear();
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "ITERINF");
  // A step without iterations holds no global error: none, not the error of the step read before.
  if (!block) return AReached.SetGlobalError(std::numeric_limits<double>::quiet_NaN());
  // Tested before the division below, which would otherwise drop the incomplete part unnoticed. An
  // empty block passes and gives no iterations.
  if (block->Count() % IterInfoValueCount != 0) return AddWrongSizeError(BlockLabel("XXX", "ITERINF", btFloat));
  const std::vector<double> values = FloatValues(*block);
  const std::size_t n = values.size() / IterInfoValueCount;
  for (std::size_t i = 0; i < n; ++i) {
    auto* info = new TIterInfo();
    list.Add(info);
    // The block is stored quantity by quantity, each with its n iterations in a row. With n = 5,
    // quantity 3 of iteration 2 stands at 3 * 5 + 2 = 17.
    for (std::int32_t k = 0; k < IterInfoValueCount; ++k) SetIterInfoValue(*info, k, values[k * n + i]);
  }
  // The global error is quantity 0 of the last iteration, the end of the first run: with n = 5
  // that is position 4, not the last value of the block. Without iterations n - 1 would wrap
  // round, hence the test.
  AReached.SetGlobalError(n > 0 ? values[n - 1] : std::numeric_limits<double>::quiet_NaN());
}

// Must run after the pre-factor has been set, since one of the values is scaled with it;
// ReadCalculationInfo keeps that order.
void TResult2DLoader::ReadMultipliers(TCalcInfo& ACalcInfo, TReached& AReached) {
  if (!FXXXBinFile || HasErrors()) return;
  const std::string label = BlockLabel("XXX", "MULTIPN", btFloat);
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "MULTIPN");
  if (!block) return AddUnableToFindError(label);
  // The size must match exactly, because the values are known only by position. MultiplierCount2D
  // has to stay above 25, the highest position read below.
  if (block->Count() != MultiplierCount2D) return AddWrongSizeError(label);
  const std::vector<double> m = FloatValues(*block);
  ACalcInfo.SetMTime(m[3]);
  ACalcInfo.SetMDynTime(m[5]);
  // The one value that is not stored as read: 0.5 with a pre-factor of 2 gives 1. If the step had
  // no "CALINFO" block, the pre-factor is NaN and so is this product.
  AReached.SetMStage(m[6] * ACalcInfo.FacPre());
  AReached.SetMSf(m[7]);
  AReached.SetPPMax(m[11]);
  AReached.SetSumMTime(m[15]);
  AReached.SetSumMWeight(m[16]);
  AReached.SetSumMDynTime(m[17]);
  AReached.SetSumMArea(m[18]);
  AReached.SetSumMSf(m[19]);
  AReached.SetSumMStage(m[24]);
  AReached.SetMArea(m[25]);
}

void TResult2DLoader::ReadCutOffs() {
  if (!FXXXBinFile || HasErrors()) return;
  TCalcInfo& info = *FDataModel->CalcInfo();
  // Both flags are cleared first, so a step without the blocks does not inherit the cut-offs of
  // the step before. The old cut-off values stay in place, so a value may be used only while its
  // flag is set.
  info.SetUseTensionCutoff(false);
  info.SetUseCavitationCutoff(false);
  if (TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "PPTCOPC"); block && block->Count() == CutOffValueCount) {
    info.SetUseTensionCutoff(true);
    info.SetTensionCutoffValue(block->GetDoubleValue(0));
  }
  if (TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "CAVCUTO"); block && block->Count() == CutOffValueCount) {
    info.SetUseCavitationCutoff(true);
    info.SetCavitationCutoffValue(block->GetDoubleValue(0));
  }
}

void TResult2DLoader::StoreEnabledStructures(TPhaseResult& APhaseResult) {
  // Walks the structure types by their numeric values, up to and including fsCable3D. This needs
  // values without gaps, and a type placed after that one would not be stored.
  for (std::size_t t = 0; t <= static_cast<std::size_t>(TStructureType::fsCable3D); ++t) {
    const auto type = static_cast<TStructureType>(t);
    TStructureList& list = FDataModel->GetStructureTypeList(type);
    // The numbers are appended to the list as it is; nothing is cleared first.
    TQvxIntegerList& enabled = APhaseResult.GetEnabledStructures(type);
    // Structures are stored by their place in the type's list, counted from 1: if the first and
    // third are enabled, 1 and 3 are added. The numbers hold only while the order of the list
    // stays the same.
    for (std::int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i)->Enabled()) enabled.Add(i + 1);
  }
}

// --- calculation information and result availability -------------------------------------

void TResult2DLoader::ReadCalculationInfo(TCalcInfo& ACalcInfo, TReached& AReached, bool AReadStepRecords) {
  if (FDataModel->IsNDMEnabled() || !FXXXBinFile) return;
  // A step without these blocks holds none of them (NaN): neither 0 nor the values of the step read before.
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  // These resets come before the error test, so after an earlier error the three figures read as
  // absent. Without a step file they are not touched at all.
  AReached.SetExtraPol(none);
  ACalcInfo.SetFacPre(none);
  AReached.SetRelStiff(none);
  if (HasErrors()) return;
  if (TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "CALINFO")) {
    // A longer block is accepted, and just its first three values are read.
    if (block->Count() < CalculationInfoCount) return AddWrongSizeError(BlockLabel("XXX", "CALINFO", btFloat));
    const std::vector<double> values = FloatValues(*block);
    AReached.SetExtraPol(values[0]);
    ACalcInfo.SetFacPre(values[1]);
    AReached.SetRelStiff(values[2]);
  }
  // Callers that want only the general figures stop here, and the fields filled by the four
  // readers below keep their values.
  if (!AReadStepRecords) return;
  // The multipliers scale with the pre-factor just read.
  ReadMultipliers(ACalcInfo, AReached);
  // Each of these readers tests for errors itself, so a wrong size in one stops the reading in the
  // next, though not the resetting of the forces and accelerations to NaN.
  ReadPseudoStaticAcceleration(AReached);
  ReadIterationInfo(ACalcInfo, AReached);
  ReadReachedForces(AReached);
}

void TResult2DLoader::ReadReachedForces(TReached& AReached) {
  if (!FXXXBinFile) return;
  // None (NaN) where the step holds no reached force, never 0.
  AReached.SetForceX(std::numeric_limits<double>::quiet_NaN());
  // Both components are reset before the error test, so a failed load does not show the forces of
  // the step read before.
  AReached.SetForceY(std::numeric_limits<double>::quiet_NaN());
  if (HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "FORCEXY");
  // The block is optional: without it the forces stay NaN and no error is added.
  if (!block) return;
  // The block is named so in the kernel's own messages.
  if (block->Count() != ReachedForceCount) return AddWrongSizeError("XXX.FORCER");
  AReached.SetForceX(block->GetDoubleValue(0));
  AReached.SetForceY(block->GetDoubleValue(1));
}

void TResult2DLoader::ReadPseudoStaticAcceleration(TReached& AReached) {
  // None (NaN) where the step holds no acceleration, never 0.
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  // Reset even without a step file, unlike the reached forces, which are left alone in that case.
  AReached.SetPseudoStaticAccelerationX(none);
  AReached.SetPseudoStaticAccelerationY(none);
  AReached.SetPseudoStaticAccelerationZ(none);
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "PSEUDOA");
  if (!block) return;
  // Exactly three values are accepted; with any other number the components stay NaN and an error
  // is added.
  if (block->Count() != PseudoStaticAccelerationCount) return AddWrongSizeError(BlockLabel("XXX", "PSEUDOA", btFloat));
  AReached.SetPseudoStaticAccelerationX(block->GetDoubleValue(0));
  AReached.SetPseudoStaticAccelerationY(block->GetDoubleValue(1));
  AReached.SetPseudoStaticAccelerationZ(block->GetDoubleValue(2));
}

void TResult2DLoader::ReadCalculationMode() {
  if (!FXXXBinFile || HasErrors()) return;
  // A step file without the block names no mode: nothing changes.
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "CALTYPE");
  if (!block) return;
  // Positions 1 and 8 are read below, so a shorter block cannot be used; a longer one can.
  if (block->Count() < CalculationTypeCount) return AddWrongSizeError(BlockLabel("XXX", "CALTYPE", btInteger));
  const std::vector<std::int32_t> values = IntegerValues(*block);
  // The mode stands at position 8. It is compared with the number of known modes before the cast,
  // so no value outside the enumeration reaches the model.
  TCalcInfo& info = *FDataModel->CalcInfo();
  // A mode the program does not know leaves the mode as it was.
  if (values[8] >= 0 && static_cast<std::size_t>(values[8]) < EnumCount<TCalculationMode>())
    info.SetCalcMode2D(static_cast<TCalculationMode>(values[8]));
  // Only switches the flag on. A true set by ReadCalculationType from the header survives any
  // other value here, which is why this reader must run later.
  if (values[1] == 1) info.SetUpdatedMesh(true);
}

void TResult2DLoader::ReadDesignApproach() {
  if (!FLXXBinFile || HasErrors()) return;
  TIntegerBlock* number = IntegerBlockOf(FLXXBinFile.get(), "DSGAPPR");
  // The number and the name are two blocks with the same name and different types, so the type in
  // the lookup decides which one is found.
  auto* name = dynamic_cast<TTextBlock*>(FLXXBinFile->GetByName("DSGAPPR", btText));
  // If either block is missing, the information in the model stays as it is, the flag included.
  if (!number || !name) return;
  TCalcInfo& info = *FDataModel->CalcInfo();
  // Blocks that do not hold exactly one entry each switch the flag off without an error. The index
  // and name already in the model stay and mean nothing while the flag is off.
  if (number->Count() != 1 || name->Count() != 1) {
    info.SetHasDesignApproachInfo(false);
    return;
  }
  // The flag is set last, after both the index and the name it vouches for.
  info.SetDesignApproachIndex(number->GetValue(0));
  info.SetDesignApproachName(name->GetStringValue(0));
  info.SetHasDesignApproachInfo(true);
}

void TResult2DLoader::MarkMissingResults() {
  // Nothing is marked after an error; the results keep their earlier state.
  if (HasErrors()) return;
  // Marked whether there is a step file or not, which is why this list is missing from the table
  // for steps without one.
  MarkTypesNotPresent(*FResultData, TotalMinimumTypes);
  // Nothing moves, flows or shears across a 2D model's section: the menus and tables offer none of it.
  MarkTypesNotPresent(*FResultData, PlaneModelAbsentContourTypes());
  if (!FXXXBinFile) {
    // This branch returns without looking at any block, so it relies on the table naming every
    // list that the checks further down can mark.
    for (const std::vector<TContourType>* list : ListsWithoutStepFile()) MarkTypesNotPresent(*FResultData, *list);
    return;
  }
  for (const auto& [name, lists] : MissingBlockRows()) {
    TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), std::string(name));
    // An empty block is treated like a missing one: it has no values to show.
    if (block && block->Count() > 0) continue;
    for (const std::vector<TContourType>* list : lists) MarkTypesNotPresent(*FResultData, *list);
  }
  MarkTypesNotPresent(*FResultData, NeverStoredTypes);
  // True only for a block with at least one value. It lets a result be looked up in several
  // places, and the types are dropped only if all of them fail.
  const auto filled = [](TBinaryFile* AFile, const char* AName) {
    TFloatBlock* block = FloatBlockOf(AFile, AName);
    return block && block->Count() > 0;
  };
  // The flow comes from the step, else from the flow file; the steady pore pressures from the step, else from
  // the groundwater file; the excess pore pressures are a run of the soil's stresses.
  // A plate's contraction is read from the step's contraction of plates, else from the contraction per node.
  if (!filled(FXXXBinFile.get(), "CONTRAC") && !filled(FXXXBinFile.get(), "CONTRRV"))
    MarkTypesNotPresent(*FResultData, ContractionTypes);
  // Both sources must be without values before the flow is dropped; one of the two files is enough
  // to offer it.
  if (!filled(FXXXBinFile.get(), "DARCYFL") && !filled(FNXXBinFile.get(), "DARCYFL"))
    MarkTypesNotPresent(*FResultData, GroundwaterFlowTypes);
  // Either file can supply the steady pore pressures, and the answer decides below which pore
  // pressure types are held.
  const bool steady = filled(FXXXBinFile.get(), "WPINIT_") || filled(FWXXBinFile.get(), "WPINIT_");
  // The excess pore pressures are a run of the soil's stresses (none without a block of them: 0).
  MarkTypesNotPresent(*FResultData, PorePressureContourTypesNotHeld(steady, true));
  // The soil's and the interfaces' plastic states are one block's: without its values the step states none.
  if (TIntegerBlock* states = IntegerBlockOf(FXXXBinFile.get(), "PLASGPS"); !states || states->Count() == 0)
    MarkTypesNotPresent(*FResultData, {TContourType::ctPlasticPoint});
  // This return ends the method, so the plastic history has to remain the last check; one placed
  // below it would be skipped for steps that have a history.
  if (TIntegerBlock* history = IntegerBlockOf(FXXXBinFile.get(), "IPLHIST"); history && history->Count() > 0) return;
  MarkTypesNotPresent(*FResultData, PlasticHistoryTypes);
}

// --- plastic points, material sets, structure status -------------------------------------

void TResult2DLoader::ReadPlasticPoints() {
  if (FDataModel->IsTessik() || !FXXXBinFile || HasErrors()) return;
  const std::string label = BlockLabel("XXX", "PLASGPS", btInteger);
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "PLASGPS");
  // The block itself is required, though it may be empty: missing is an error, empty means that no
  // plastic state is known.
  if (!block) return AddUnableToFindError(label);
  // Held in 64 bits so that the products with the element count below cannot overflow.
  const std::int64_t pointsPerElement = FDataModel->GenInfo()->NrStressPointsPerElement();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  const std::int64_t soilPoints = pointsPerElement * elements.Count();
  const std::vector<std::int32_t> values = IntegerValues(*block);
  const std::int64_t count = static_cast<std::int64_t>(values.size());
  // With 12 points per element and 100 elements, 1200 values are needed for the soil. An empty
  // block passes, and anything from 1 to 1199 is an error. More is allowed, since the structures'
  // points follow.
  if (count > 0 && count < soilPoints) return AddWrongSizeError(label);
  // An empty block states no plastic state: its points are not elastic.
  const auto setAt = [&](TStressPoint& APoint, std::int64_t APosition) {
    if (values.empty()) APoint.ClearIPL();
    else APoint.SetIPL(values[static_cast<std::size_t>(APosition)]);
  };
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    TSoilElem* element = elements.Items(e);
    // The values are laid out over all elements, filtered ones included. The position is computed
    // from e and not counted along, so a skipped element does not shift the rest.
    if (!element || element->IsFiltered()) continue;
    // The smaller number is used: no read goes into the next element's values, and no point the
    // element lacks is asked for. With 12 points per element, point 2 of element 3 stands at 12 *
    // 3 + 2 = 38.
    const std::int32_t points =
        std::min<std::int32_t>(static_cast<std::int32_t>(pointsPerElement), element->NrStressPoints());
    for (std::int32_t j = 0; j < points; ++j)
      if (TStressPoint* point = element->GetStressPoint(j)) setAt(*point, pointsPerElement * e + j);
  }
  // Without structures the values behind the soil part are neither read nor checked for size.
  if (!FDataModel->ShouldReadStructures()) return;
  // The interfaces' stress points follow the soil part, then the discontinuities'.
  const std::int64_t sideNodes = FDataModel->GenInfo()->NrSideNodes();
  // The start of the current structure type's values. The order of the two types in the loop is
  // the order in the file and must not be changed.
  std::int64_t base = soilPoints;
  for (const TStructureType type : {TStructureType::fsInterface, TStructureType::fsDiscontinuity2D}) {
    TStructureList& list = FDataModel->GetStructureTypeList(type);
    // Checked for the whole type before any of its points is set: after 1200 soil values, 10
    // interfaces with 3 side nodes need 1230 in all. An empty block skips the check, and setAt
    // then clears each point without reading a value.
    if (!values.empty() && base + sideNodes * list.Count() > count) return AddWrongSizeError(label);
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      TStructure* structure = list.Items(i);
      // Each structure occupies as many values as a side has nodes, even if it has fewer points;
      // the surplus is not read.
      const std::int32_t points =
          std::min<std::int32_t>(static_cast<std::int32_t>(sideNodes), structure->NrStressPoints());
      for (std::int32_t k = 0; k < points; ++k) setAt(*structure->GetStressPoints(k), base + sideNodes * i + k);
    }
    // Moves past the complete type, here from 1200 to 1230, so that the discontinuities start
    // behind the last interface.
    base += sideNodes * list.Count();
  }
}

void TResult2DLoader::ReadPlasticHistory() {
  if (FDataModel->IsTessik() || !FXXXBinFile || HasErrors()) return;
  const std::int32_t pointsPerElement = FDataModel->GenInfo()->NrStressPointsPerElement();
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "IPLHIST");
  // Unlike the plastic points, a step without a history is no error. The soil's points are reset
  // instead, so they do not keep the history of another step.
  if (!block || block->Count() == 0) return ResetSoilPlasticHistory(pointsPerElement);
  const TSoilElemList& elements = FDataModel->SoilElementList();
  const std::int64_t points = std::int64_t{pointsPerElement} * elements.Count();
  const std::int64_t count = block->Count();
  // The record length is not stored but follows from the size: 6000 values for 1200 points give 5
  // per point. Without points the length is 0, so a block that does hold values is then reported
  // as a wrong size.
  const std::int64_t width = points > 0 ? count / points : 0;
  // A record holds at least the four values every history has.
  if (width < PlasticHistoryMinValues || count != width * points)
    return AddWrongSizeError(BlockLabel("XXX", "IPLHIST", btInteger));
  const std::vector<std::int32_t> values = IntegerValues(*block);
  // Longer records are accepted and their further values ignored. A record of 4 fills the members
  // 1, 2, 3 and 5 and leaves member 6 out.
  const std::int64_t used = std::min<std::int64_t>(width, PlasticHistoryMembers.size());
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    TSoilElem* element = elements.Items(e);
    if (!element || element->IsFiltered()) continue;
    const std::int32_t elementPoints = std::min(pointsPerElement, element->NrStressPoints());
    for (std::int32_t j = 0; j < elementPoints; ++j) {
      TStressPoint* point = element->GetStressPoint(j);
      if (!point) continue;
      // The position steps over whole records, not over the part used. With 5 values per record
      // and 12 points per element, point 1 of element 2 starts at 5 * (12 * 2 + 1) = 125.
      const std::size_t p = static_cast<std::size_t>(width * (std::int64_t{pointsPerElement} * e + j));
      // Starts anew for each point and replaces the point's history below. A value that is not
      // zero includes its member; the record 1, 0, 0, 1 gives the members 1 and 5.
      TPlasticPointSet history;
      for (std::int64_t v = 0; v < used; ++v)
        if (values[p + static_cast<std::size_t>(v)] != 0)
          history.Include(static_cast<TPlasticPointState>(PlasticHistoryMembers[static_cast<std::size_t>(v)]));
      point->SetIPLHistory(history);
    }
  }
}

void TResult2DLoader::ReadSoilMaterialSetsOf(TBinaryFile* AFile, std::string_view AFileKind) {
  const std::string label = BlockLabel(AFileKind, "SOILSET", btInteger);
  TIntegerBlock* block = IntegerBlockOf(AFile, "SOILSET");
  if (!block) {
    // Only the step file must have this block. Reading from the groundwater file, a missing block
    // leaves the material numbers as they are without an error.
    if (AFile == FXXXBinFile.get()) AddUnableToFindError(label);
    return;
  }
  const std::vector<std::int32_t> values = IntegerValues(*block);
  // The block holds one number per soil element, cluster after cluster, and the first element of a
  // cluster speaks for all. Clusters of 10, 5 and 8 elements are read at positions 0, 10 and 15.
  std::size_t position = 0;
  // Has to remain a named local variable: it then lives until the method returns, past every
  // SetSoilMatNo call and through the early return. As an unnamed temporary it would end on this
  // very line.
  const TSoilMaterialFillScope readEachMaterialOnce;
  for (TCluster* cluster : FDataModel->Clusters()) {
    if (!cluster->IsFiltered()) {
      // Only the position about to be read is tested, so a filtered cluster beyond the end of the
      // block raises no error.
      if (position >= values.size()) return AddWrongSizeError(label);
      cluster->SetSoilMatNo(MaterialNumberOf(values[position]));
    }
    // Runs for filtered clusters too; otherwise all following clusters would read the numbers of
    // the wrong elements.
    position += static_cast<std::size_t>(cluster->SoilElemList().Count());
  }
}

void TResult2DLoader::ReadSoilMaterialSets() {
  if (FDataModel->IsNDMEnabled() || F2DXFormat) return;
  // The groundwater file is a substitute only when there is no step file; a step file without the
  // block is an error instead.
  if (!FXXXBinFile) return ReadSoilMaterialSetsFromWXX();
  if (HasErrors()) return;
  ReadSoilMaterialSetsOf(FXXXBinFile.get(), "XXX");
}

void TResult2DLoader::ReadSoilMaterialSetsFromWXX() {
  // Without either file the material numbers stay as they were, and no error is added.
  if (!FWXXBinFile || HasErrors()) return;
  ReadSoilMaterialSetsOf(FWXXBinFile.get(), "WXX");
}

void TResult2DLoader::ReadStructureStatus(TStructureType AStructureType, TIntegerBlock* ABlock) {
  // Passing a null block is allowed and changes nothing, so a caller can hand over the result of a
  // lookup directly.
  if (!ABlock || HasErrors() || !FDataModel->ShouldReadStructures()) return;
  TStructureList& list = FDataModel->GetStructureTypeList(AStructureType);
  if (list.Count() == 0) return;
  const std::vector<std::int32_t> values = IntegerValues(*ABlock);
  // A wrong count is recorded but does not stop this method: the structures that do have a value
  // are still set. Other readers stop at the error afterwards.
  if (static_cast<std::int64_t>(values.size()) != list.Count()) AddWrongSizeError(ABlock->Name());
  // Limits the loop to the shorter of the two: with 5 structures and 3 values, the last two
  // structures keep their state.
  const std::int32_t n = std::min<std::int32_t>(list.Count(), static_cast<std::int32_t>(values.size()));
  for (std::int32_t i = 0; i < n; ++i) {
    // For example, 3 gives material 3 switched on, -3 gives material 3 switched off, and 0 gives
    // material 0 switched off. The number goes through MaterialNumberOf first so that the negation
    // below cannot overflow.
    const std::int32_t value = MaterialNumberOf(values[static_cast<std::size_t>(i)]);
    TStructure* structure = list.Items(i);
    // The magnitude is the material; the sign says whether the structure takes part.
    structure->SetMaterialID(value < 0 ? -value : value);
    structure->SetEnabled(value > 0);
  }
}

// For a block that belongs to one structure type alone: reading starts at its beginning, and the
// position reached is dropped.
void TResult2DLoader::ReadChainStatus(TStructureType AStructureType, TIntegerBlock* ABlock) {
  std::int32_t position = 0;
  ReadChainStatusAt(AStructureType, ABlock, position);
}

// Lets several structure types share one block. The caller passes the same position variable from
// type to type, in the order of the file, and each successful call moves it past its own chains.
void TResult2DLoader::ReadChainStatusAt(TStructureType AStructureType, TIntegerBlock* ABlock, std::int32_t& APosition) {
  if (!ABlock || HasErrors() || !FDataModel->ShouldReadStructures()) return;
  TStructureList& list = FDataModel->GetStructureTypeList(AStructureType);
  const std::int32_t chains = list.GetNrChains();
  // A type without chains takes up no values, so the position does not move.
  if (chains == 0) return;
  const std::int64_t count = ABlock->Count();
  // Written as a subtraction, so it asks how much is left: with 10 values, position 7 and 4
  // chains, 3 are left and the size is wrong. The position then stays where it was. The check also
  // keeps the iterators below inside the vector.
  if (APosition < 0 || count - APosition < chains) return AddWrongSizeError(ABlock->Name());
  const std::vector<std::int32_t> values = IntegerValues(*ABlock);
  // One value per chain, not per structure; the list passes each one on to the members of its
  // chain.
  std::vector<std::int32_t> chainValues(values.begin() + APosition, values.begin() + APosition + chains);
  // Changed in the copy by reference, so the list receives numbers whose sign can be turned
  // without overflow.
  for (std::int32_t& value : chainValues) value = MaterialNumberOf(value);
  APosition += chains;
  list.SetEnableMatByChain(chainValues);
}

}  // namespace qvx
