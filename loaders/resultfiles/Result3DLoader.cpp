/*
 * Reads the result files of a 3D calculation step into the data model, or the summary figures of
 * one step into a step result. Up to three block files are held open: the step's, whose blocks
 * name the numbers of the other two, the groundwater file and the phase file, so the step file is
 * opened first. Fixed tables of named readers then run in order, on targets that the public
 * operations put in member fields beforehand. Before the readers fill in values, a full load marks
 * the contour types whose blocks the step lacks, so that absent results are not shown as zeros.
 * Structure results go through reader functions that spread a flat block over the force records in
 * one fixed walk order.
 */
#include "loaders/resultfiles/Result3DLoader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultGroups.h"
#include "project/CaseInsensitiveFiles.h"
#include "runtime/Format.h"

namespace qvx {

// Min and max contour types of eight plate force components, sixteen entries. MissingRows marks
// them together when the step has neither BMFORNX nor BMFORMX; one of the two blocks is enough to
// keep the whole list.
std::vector<TContourType> Plate3DForceEnvelopeTypes() {
  using enum TContourType;
  return {ctPlaneStructureN11_EnvelopeMin, ctPlaneStructureN11_EnvelopeMax, ctPlaneStructureN22_EnvelopeMin,
          ctPlaneStructureN22_EnvelopeMax, ctPlaneStructureQ12_EnvelopeMin, ctPlaneStructureQ12_EnvelopeMax,
          ctPlaneStructureQ23_EnvelopeMin, ctPlaneStructureQ23_EnvelopeMax, ctPlaneStructureQ13_EnvelopeMin,
          ctPlaneStructureQ13_EnvelopeMax, ctPlaneStructureM11_EnvelopeMin, ctPlaneStructureM11_EnvelopeMax,
          ctPlaneStructureM22_EnvelopeMin, ctPlaneStructureM22_EnvelopeMax, ctPlaneStructureM12_EnvelopeMin,
          ctPlaneStructureM12_EnvelopeMax};
}

// The same for line structures: seven components, each with its min and max. They are marked as a
// group when both BM3FORX and EP3FORX are absent.
std::vector<TContourType> LinearStructure3DForceEnvelopeTypes() {
  using enum TContourType;
  return {ctLinearStructureN_EnvelopeMin,   ctLinearStructureN_EnvelopeMax,   ctLinearStructureQ12_EnvelopeMin,
          ctLinearStructureQ12_EnvelopeMax, ctLinearStructureQ13_EnvelopeMin, ctLinearStructureQ13_EnvelopeMax,
          ctLinearStructureM1_EnvelopeMin,  ctLinearStructureM1_EnvelopeMax,  ctLinearStructureM2_EnvelopeMin,
          ctLinearStructureM2_EnvelopeMax,  ctLinearStructureM3_EnvelopeMin,  ctLinearStructureM3_EnvelopeMax,
          ctLinearStructureT1_EnvelopeMin,  ctLinearStructureT1_EnvelopeMax};
}

// The three plate rotations share one list with the torsion rotation, so a step with only one of
// RTOT_B3 and ROTTOT_ keeps all four types.
std::vector<TContourType> Structure3DRotationTypes() {
  using enum TContourType;
  return {ctPlateRotX, ctPlateRotY, ctPlateRotZ, ctTorsionRotation};
}

// Unlike the total rotations, the incremental ones have no torsion entry here.
std::vector<TContourType> Structure3DIncrementalRotationTypes() {
  using enum TContourType;
  return {ctIncPlateRotX, ctIncPlateRotY, ctIncPlateRotZ};
}

namespace result_3d_loader {

using enum TContourType;

// The long-path prefix a file name may carry; messages show the name without it.
constexpr std::string_view LongPathPrefix = "\\\\?\\";

// Only a leading prefix is cut, and it is four characters long once the escapes are resolved. A
// name without it comes back unchanged. The result is meant for messages; files are opened with
// the full name.
std::string WithoutLongPathPrefix(const std::string& AFileName) {
  return AFileName.starts_with(LongPathPrefix) ? AFileName.substr(LongPathPrefix.size()) : AFileName;
}

// The kernel version stands after the first blank from this character (1-based) of the header's first line.
constexpr std::size_t KernelVersionStart = 23;
// Upper bound for both cuts in ReadKernelVersion, so a very long first line cannot give a longer
// version text.
constexpr std::size_t KernelVersionMaxLength = 1000;

// Figures per iteration of "ITERINF".
constexpr std::int32_t IterationFigures = IterInfoValueCount;

// Contour types a step cannot show when one of its blocks is missing.
struct TMissingRow {
  // Names combine with "and": a row with two names applies only if both blocks are absent. To say
  // "either block is enough to lose this type", the type is listed in two rows. A row with no
  // names at all always applies.
  std::array<std::string_view, 3> Blocks;  // missing when every named block is (an empty name is none)
  std::vector<TContourType> Types;
};

// Built once, on the first call, because the type lists are vectors made at run time. The array
// size has to grow with the rows: one row too many does not compile, while a size set too high
// only adds empty rows that mark nothing. As an example of two rows for one type,
// ctPorePressureRatio is marked if SIG_WP0 is absent and also if only SIG1_0E is.
const std::array<TMissingRow, 39>& MissingRows() {
  static const std::array<TMissingRow, 39> rows{{
      // Increments and phase displacements a step does not store are no zeros, nor are the strains of them.
      {{"DUTOT__", ""}, DisplacementFieldContourTypes(IncrementalDisplacementGroup)},
      {{"DUTOTPH", ""}, DisplacementFieldContourTypes(PhaseDisplacementGroup)},
      {{"UTOTPH_", ""}, {ctSPUx, ctSPUy, ctSPUz, ctSPUtot}},
      {{"VELOCIN", "VELACC1"}, {ctVx, ctVy, ctVz, ctVtot}},
      {{"ACCELEN", "VELACC1"}, {ctAx, ctAy, ctAz, ctAtot, ctAgx, ctAgy, ctAgz, ctAgtot}},
      {{"UEXTRCA", ""}, {ctUxMin, ctUxMax, ctUyMin, ctUyMax, ctUzMin, ctUzMax, ctUtotMax}},
      {{"VEXTRCA", ""}, {ctVxMin, ctVxMax, ctVyMin, ctVyMax, ctVzMin, ctVzMax, ctVtotMax}},
      {{"AEXTRCA", ""},
       {ctAxMin, ctAxMax, ctAyMin, ctAyMax, ctAzMin, ctAzMax, ctAtotMax, ctAgxMin, ctAgxMax, ctAgyMin, ctAgyMax,
        ctAgzMin, ctAgzMax, ctAgtotMax}},
      {{"UEXTRPH", ""}, {ctPUxMin, ctPUxMax, ctPUyMin, ctPUyMax, ctPUzMin, ctPUzMax, ctPUtotMax}},
      {{"VEXTRPH", ""}, {ctPVxMin, ctPVxMax, ctPVyMin, ctPVyMax, ctPVzMin, ctPVzMax, ctPVtotMax}},
      {{"AEXTRPH", ""},
       {ctPAxMin, ctPAxMax, ctPAyMin, ctPAyMax, ctPAzMin, ctPAzMax, ctPAtotMax, ctPAgxMin, ctPAgxMax, ctPAgyMin,
        ctPAgyMax, ctPAgzMin, ctPAgzMax, ctPAgtotMax}},
      {{"EPPEXTR", ""}, {ctPExcessTotalMin, ctPExcessTotalMax}},
      {{"EPPEXTP", ""}, {ctPExcessPhaseMin, ctPExcessPhaseMax}},
      {{"PHWPACT", ""}, {ctPActivePhase}},
      {{"FLOWEPP", ""}, {ctQEPP, ctQEPPx, ctQEPPy, ctQEPPz}},
      {{"BMFORNX", "BMFORMX"}, Plate3DForceEnvelopeTypes()},
      // The beams', embedded beams' and cables' forces (the axial force an anchor's too), torsion, envelopes,
      // tractions, foot forces and rotations: a step without their blocks stores none of them (its structures'
      // records read 0 there).
      {{"FSBEAMF", "FSEPILF", "LINEFOR"}, {ctLinearStructureN}},
      {{"FSBEAMF", "FSEPILF"}, {ctLinearStructureQ12, ctLinearStructureQ13, ctLinearStructureM2, ctLinearStructureM3}},
      {{"BM3TORS", "EP3TORS"}, {ctLinearStructureM1}},
      {{"BM3FORX", "EP3FORX"}, LinearStructure3DForceEnvelopeTypes()},
      {{"TEMBED_", ""}, {ctLinearStructureTskin, ctLinearStructureTlat, ctLinearStructureTlat2}},
      {{"FSEPFOF", ""}, {ctFootForce}},
      {{"RTOT_B3", "ROTTOT_"}, Structure3DRotationTypes()},
      {{"DRTOTB3", "DROTTOT"}, Structure3DIncrementalRotationTypes()},
      // The local rotation about a beam's axis is the database's alone.
      {{"", ""}, {ctPhi1}},
      {{"KXKYRES", ""}, {ctActualPermeabilityX, ctActualPermeabilityY, ctActualPermeabilityZ, ctActualPermeability}},
      {{"VAPOFLX", ""}, {ctVapourFluxX, ctVapourFluxY, ctVapourFluxZ, ctVapourFluxTot}},
      {{"FOURIER", ""}, {ctQtx, ctQty, ctQtz, ctQtTot}},
      {{"ACTIVET", ""}, {ctTemperature}},
      // The soil's saturations, flow and permeability, each with the block it is read from.
      {{"DSATURA", ""}, {ctSaturation}},
      {{"SATEFFE", ""}, {ctEffSaturationAsPercentage, ctEffSaturationAsRatio}},
      {{"RELPERM", ""}, {ctRelPermeability}},
      {{"DARCYFL", ""}, {ctFlowField, ctQx, ctQy, ctQz, ctQn, ctQ1, ctQ2}},
      {{"HYDRGRD", ""}, {ctHydraulicGradientTot, ctHydraulicGradientx, ctHydraulicGradienty, ctHydraulicGradientz}},
      // The pore pressure ratio divides the excess pore pressure by the initial σ'1: it needs both.
      {{"SIG_WP0", ""}, {ctPExcess, ctPorePressureRatio}},
      {{"SIG1_0E", ""}, {ctSig1_0, ctPorePressureRatio}},
      // The overconsolidation ratio compares σ'1 with its largest value reached: without that there is none.
      {{"SIG1MAX", ""}, {ctSigmaEffective1Max, ctOCR1}},
      // A 3D step stores neither the ice saturation nor the pre-overburden pressure.
      {{"", ""}, {ctIceSaturationAsRatio, ctIceSaturationAsPercentage}},
      {{"", ""}, {ctPOP}},
  }};
  return rows;
}

// The blocks of plastic states: of the soil and the interfaces, of the plates, beams and embedded beams.
constexpr const char* PlasticStateBlocks[] = {"PLASGPS", "PLATPLP", "BEAMPLP", "EMBEPLP"};

// Marks go one way: types are set as not present and nothing here takes a mark back.
void MarkNotPresent(TResultData& AResultData, std::span<const TContourType> ATypes) {
  AResultData.SetContourTypeNotPresent(ATypes);
}

// Lets callers pass a list in braces, which does not convert to a span by itself. The span points
// into the temporary list, which lives until the call ends.
void MarkNotPresent(TResultData& AResultData, std::initializer_list<TContourType> ATypes) {
  MarkNotPresent(AResultData, std::span<const TContourType>(ATypes.begin(), ATypes.size()));
}

// Takes the first value of each complete group of AStride values and drops an incomplete last
// group. With seven values and a stride of 3, i = 0 and i = 3 pass the test and i = 6 fails (9 >
// 7), so the values at 0 and 3 are returned. A stride of 1 copies the list.
template <class T>
std::unique_ptr<std::vector<T>> EveryNth(const std::vector<T>& AValues, std::int32_t AStride) {
  auto list = std::make_unique<std::vector<T>>();
  // A stride of 0 would divide by zero in the reserve below and never advance the loop, so a
  // stride under 1 gives an empty list.
  if (AStride < 1) return list;
  list->reserve(AValues.size() / static_cast<std::size_t>(AStride));
  for (std::size_t i = 0; i + static_cast<std::size_t>(AStride) <= AValues.size();
       i += static_cast<std::size_t>(AStride))
    list->push_back(AValues[i]);
  return list;
}

}  // namespace result_3d_loader

using namespace result_3d_loader;

// --- block access ------------------------------------------------------------------------

std::unique_ptr<std::vector<std::int32_t>> TBlockLoader::LoadIntegers(const std::string& ABlockName, TBinaryFile* AFile,
                                                                      std::int32_t AStride) {
  // No file, no such block and a block of another kind all give null. A block that exists but
  // holds no complete group gives an empty list instead, so callers can tell the two apart.
  auto* block = AFile ? dynamic_cast<TIntegerBlock*>(AFile->GetByName(ABlockName, btInteger)) : nullptr;
  if (!block) return nullptr;
  return EveryNth(block->ToArray(), AStride);
}

// The counterpart of LoadIntegers for float blocks, with the same meaning of null and of an empty
// list.
std::unique_ptr<std::vector<double>> TBlockLoader::LoadDoubles(const std::string& ABlockName, TBinaryFile* AFile,
                                                               std::int32_t AStride) {
  auto* block = AFile ? dynamic_cast<TFloatBlock*>(AFile->GetByName(ABlockName, btFloat)) : nullptr;
  if (!block) return nullptr;
  return EveryNth(block->ToArray(), AStride);
}

// Takes a snapshot of the model's interfaces followed by its 3D discontinuities. The pointers are
// borrowed from the model, and the counts are computed once, so structures added to the model
// later are not seen.
TInterfaceAndDiscontinuityList TInterfaceAndDiscontinuityList::Create(TDataModel& ADataModel) {
  TInterfaceAndDiscontinuityList list;
  for (TStructure* s : ADataModel.GetStructureTypeList(TStructureType::fsInterface)) list.Interfaces.push_back(s);
  for (TStructure* s : ADataModel.GetStructureTypeList(TStructureType::fsDiscontinuity3D))
    list.Discontinuities.push_back(s);
  list.InterfaceCount = static_cast<std::int32_t>(list.Interfaces.size());
  list.DiscontinuityCount = static_cast<std::int32_t>(list.Discontinuities.size());
  list.Count = list.InterfaceCount + list.DiscontinuityCount;
  // The node count of the first structure stands for the whole list, which therefore has to be
  // uniform. Three interfaces of 12 nodes give 36. An empty list gives 0 without touching front().
  // The stress points below are counted the same way.
  const auto nodes = [](const std::vector<TStructure*>& AList) {
    return AList.empty() ? 0 : static_cast<std::int32_t>(AList.size()) * AList.front()->Nodes().Count();
  };
  const auto points = [](const std::vector<TStructure*>& AList) {
    return AList.empty() ? 0 : static_cast<std::int32_t>(AList.size()) * AList.front()->NrStressPoints();
  };
  list.NodeCount = nodes(list.Interfaces) + nodes(list.Discontinuities);
  list.StressPointCount = points(list.Interfaces) + points(list.Discontinuities);
  return list;
}

// One running index covers both lists, interfaces first. With 3 interfaces and 2 discontinuities,
// index 2 is the last interface, index 4 is Discontinuities[1], and -1 or 5 gives null.
TStructure* TInterfaceAndDiscontinuityList::Get(std::int32_t AIndex) const {
  if (AIndex < 0) return nullptr;
  if (AIndex < InterfaceCount) return Interfaces[static_cast<std::size_t>(AIndex)];
  if (AIndex < Count) return Discontinuities[static_cast<std::size_t>(AIndex - InterfaceCount)];
  return nullptr;
}

// --- construction ------------------------------------------------------------------------

TResult3DLoader::TResult3DLoader(TDataModel* ADataModel, TProjectDir* AProjectDir)
    : TBaseResultLoader(ADataModel), FProjectDir(AProjectDir) {
  // The slot number is the key by which a structure type is looked up, so the gaps are deliberate
  // places and the entries must not be packed together.
  FStructureTypes[2] = TStructureType::fsBeam;
  FStructureTypes[4] = TStructureType::fsEmbeddedPile;
  FStructureTypes[5] = TStructureType::fsPlate;
  FStructureTypes[6] = TStructureType::fsGeoGrid;
  FStructureTypes[8] = TStructureType::fsCable3D;
  // Taken once, at construction: MarkMissingResults writes to this object. The data model must
  // therefore not be null.
  FResultData = ADataModel->ResultData();
}

TResult3DLoader::~TResult3DLoader() = default;

// --- reading orders ----------------------------------------------------------------------

std::span<const TResult3DLoader::TLoadStep> TResult3DLoader::LoadOrder() {
  using S = TLoadStage;
  static constexpr TLoadStep steps[] = {
      {{"ReadCalculationType", [](TResult3DLoader& L) { L.ReadCalculationType(*L.FTargetCalcInfo); }}},
      {{"ReadKernelVersion", [](TResult3DLoader& L) { L.ReadKernelVersion(); }}},
      {{"ReadIs64Bits", [](TResult3DLoader& L) { L.ReadIs64Bits(); }}},
      {{"MarkMissingResults", [](TResult3DLoader& L) { L.MarkMissingResults(); }}},
      {{"ReadSoilActivity", [](TResult3DLoader& L) { L.ReadSoilActivity(); }}},
      {{"ReadClusterStateParameterCounts", [](TResult3DLoader& L) { L.ReadClusterStateParameterCounts(); }}},
      {{"ReadDryClusters", [](TResult3DLoader& L) { L.ReadDryClusters(); }}},
      {{"ReadClusterVolumes", [](TResult3DLoader& L) { L.ReadClusterVolumes(); }}},
      {{"ReadCutOffs", [](TResult3DLoader& L) { L.ReadCutOffs(); }}},
      {{"ReadGroundwaterBoundaryConditions", [](TResult3DLoader& L) { L.ReadGroundwaterBoundaryConditions(); }}},
      {{"ReadConnections", [](TResult3DLoader& L) { L.ReadConnections(); }}},
      {{"ReadStructureActivity", [](TResult3DLoader& L) { L.ReadStructureActivity(); }}},
      {{"FillStructureTypeList", [](TResult3DLoader& L) { L.FDataModel->FillStructureTypeList(); }}},
      {{"ReadFixations", [](TResult3DLoader& L) { L.ReadFixations(); }}},
      {{"ReadPlasticPoints", [](TResult3DLoader& L) { L.ReadPlasticPoints(); }}},
      {{"ReadBeamPlasticPoints", [](TResult3DLoader& L) { L.ReadBeamPlasticPoints(); }}},
      {{"ReadEmbeddedBeamPlasticPoints", [](TResult3DLoader& L) { L.ReadEmbeddedBeamPlasticPoints(); }}},
      {{"ReadPlatePlasticPoints", [](TResult3DLoader& L) { L.ReadPlatePlasticPoints(); }}},
      {{"ReadPlasticityHistory", [](TResult3DLoader& L) { L.ReadPlasticityHistory(); }}},
      {{"ReadInterfacePlasticHistory", [](TResult3DLoader& L) { L.ReadInterfacePlasticHistory(); }}},
      {{"ReadResultGroups", [](TResult3DLoader& L) { L.ReadResultGroups(L.FTargetGroups); }}},
      {{"CreateForces", [](TResult3DLoader& L) { L.FDataModel->StructureList().CreateForces(); }}},
      // The readers below write force records, which CreateForces makes anew: the
      // tunnel contraction, and the interface flow of a load that asks for group 14.
      {{"ReadTunnelContraction", [](TResult3DLoader& L) { L.ReadTunnelContraction(); }}},
      {{"ReadInterfaceFlowOfLoadedGroups",
        [](TResult3DLoader& L) {
          // ReadResultGroups has put the load's own set back into FTargetGroups by now, so this
          // tests what the load asked for. Its row for group 14 already called ReadInterfaceFlow
          // once, before the force records were made anew, hence the second call.
          if (L.FTargetGroups.Contains(static_cast<TResultGroup>(14))) L.ReadInterfaceFlow();
        }}},
      // Skipped for curves (call type 6).
      {{"ReadWaterLoads", [](TResult3DLoader& L) { L.ReadWaterLoads(); }}},
      {{"StressInStressPoints",
        [](TResult3DLoader& L) {
          // This has to come after ReadResultGroups, whose unconditional row sets the flag to
          // true. Placed earlier, the false given for the two preview call types would be
          // overwritten.
          const TCallType callType = L.FDataModel->CallType();
          if (callType == TCallType::cltWaterPreview || callType == TCallType::cltPreview)
            L.FDataModel->SetStressInStressPoints(false);
        }}},
      {{"ReadPointLoads", [](TResult3DLoader& L) { L.ReadPointLoads(); }}},
      {{"ReadLineLoads", [](TResult3DLoader& L) { L.ReadLineLoads(); }}},
      {{"ReadDistributedLoads", [](TResult3DLoader& L) { L.ReadDistributedLoads(); }}},
      {{"ReadPrescribedDisplacements", [](TResult3DLoader& L) { L.ReadPrescribedDisplacements(); }}},
      {{"ReadDynamicLoadCoordinates", [](TResult3DLoader& L) { L.ReadDynamicLoadCoordinates(); }}},
      // The structures, when the model reads them.
      {{"ReadBeamForces", [](TResult3DLoader& L) { L.ReadBeamForces(); }}, S::Structures},
      {{"ReadBeamForceEnvelopes", [](TResult3DLoader& L) { L.ReadBeamForceEnvelopes(); }}, S::Structures},
      {{"ReadBeamTorsionMoments", [](TResult3DLoader& L) { L.ReadBeamTorsionMoments(); }}, S::Structures},
      {{"ReadPlateNodeForces", [](TResult3DLoader& L) { L.ReadPlateNodeForces(); }}, S::Structures},
      {{"ReadPlateNodeForceEnvelopes", [](TResult3DLoader& L) { L.ReadPlateNodeForceEnvelopes(); }}, S::Structures},
      {{"ReadPlateStressPointForces", [](TResult3DLoader& L) { L.ReadPlateStressPointForces(); }}, S::Structures},
      {{"ReadPlateRotations", [](TResult3DLoader& L) { L.ReadPlateRotations(); }}, S::Structures},
      {{"ReadGeogridForces", [](TResult3DLoader& L) { L.ReadGeogridForces(); }}, S::Structures},
      {{"ReadInterfaceNodeForces", [](TResult3DLoader& L) { L.ReadInterfaceNodeForces(); }}, S::Structures},
      {{"ReadInterfaceStresses", [](TResult3DLoader& L) { L.ReadInterfaceStresses(); }}, S::Structures},
      {{"ReadFixedEndAnchors", [](TResult3DLoader& L) { L.ReadFixedEndAnchors(); }}, S::Structures},
      {{"ReadNodeToNodeAnchorForces", [](TResult3DLoader& L) { L.ReadNodeToNodeAnchorForces(); }}, S::Structures},
      {{"ReadStructurePrestress(fsPointSupport, PRSTRFE)",
        [](TResult3DLoader& L) { L.ReadStructurePrestress(TStructureType::fsPointSupport, "PRSTRFE"); }},
       S::Structures},
      {{"ReadStructurePrestress(fsNodeToNodeAnchor, PRSTRNN)",
        [](TResult3DLoader& L) { L.ReadStructurePrestress(TStructureType::fsNodeToNodeAnchor, "PRSTRNN"); }},
       S::Structures},
      {{"ReadEmbeddedBeamForces", [](TResult3DLoader& L) { L.ReadEmbeddedBeamForces(); }}, S::Structures},
      {{"ReadEmbeddedBeamFootForces", [](TResult3DLoader& L) { L.ReadEmbeddedBeamFootForces(); }}, S::Structures},
      {{"ReadEmbeddedBeamForceEnvelopes", [](TResult3DLoader& L) { L.ReadEmbeddedBeamForceEnvelopes(); }},
       S::Structures},
      {{"ReadEmbeddedBeamTorsion", [](TResult3DLoader& L) { L.ReadEmbeddedBeamTorsion(); }}, S::Structures},
      {{"ReadBeamRotations", [](TResult3DLoader& L) { L.ReadBeamRotations(); }}, S::Structures},
      {{"ReadWellResults", [](TResult3DLoader& L) { L.ReadWellResults(); }}, S::Structures},
      {{"ReadDrainHeads", [](TResult3DLoader& L) { L.ReadDrainHeads(); }}, S::Structures},
      {{"ReadSurfaceDrainResults", [](TResult3DLoader& L) { L.ReadSurfaceDrainResults(); }}, S::Structures},
      {{"ReadWellDischarges", [](TResult3DLoader& L) { L.ReadWellDischarges(); }}, S::Structures},
      {{"ReadDrainDischarges", [](TResult3DLoader& L) { L.ReadDrainDischarges(); }}, S::Structures},
      {{"ReadContraction", [](TResult3DLoader& L) { L.ReadContraction(); }}, S::Structures},
      {{"ReadAddedMassWaterLevels", [](TResult3DLoader& L) { L.ReadAddedMassWaterLevels(); }}, S::Structures},
      {{"ReadSummedPhaseStructureDisplacements", [](TResult3DLoader& L) { L.ReadSummedPhaseStructureDisplacements(); }},
       S::Structures},
      {{"ReadCablePrestress", [](TResult3DLoader& L) { L.ReadCablePrestress(); }}, S::Structures},
      // The step's figures.
      {{"ReadRigidBodies", [](TResult3DLoader& L) { L.ReadRigidBodies(); }}},
      {{"ReadCalculationInfo",
        [](TResult3DLoader& L) { L.ReadCalculationInfo(*L.FTargetCalcInfo, *L.FTargetReached); }}},
      {{"ReadMultipliers", [](TResult3DLoader& L) { L.ReadMultipliers(*L.FTargetCalcInfo, *L.FTargetReached); }}},
      {{"ReadPseudoStaticAcceleration", [](TResult3DLoader& L) { L.ReadPseudoStaticAcceleration(*L.FTargetReached); }}},
      {{"ReadIterationInfo", [](TResult3DLoader& L) { L.ReadIterationInfo(*L.FTargetCalcInfo, *L.FTargetReached); }}},
      {{"ReadReachedForces", [](TResult3DLoader& L) { L.ReadReachedForces(*L.FTargetReached); }}},
      {{"ReadSafetyData", [](TResult3DLoader& L) { L.ReadSafetyData(); }}},
  };
  // The table has static storage, so the returned span stays valid after the call.
  return steps;
}

// Maps result groups to readers. A row runs if it is marked as always running or if one of its two
// groups is requested; -1 fills an unused place. Readers shared by two groups stand in one row so
// that they run once: a request for 21 and 22 calls ReadStiffnessAndCohesion a single time. The
// rows are not sorted by number, and their order counts: the stress point flag is set before
// ReadStresses, and CheckNodalStresses follows groups 6 and 20.
std::span<const TResult3DLoader::TResultGroupRow> TResult3DLoader::ResultGroupOrder() {
  // Groups, whether the row always runs, and up to three readers.
  static constexpr TResultGroupRow rows[] = {
      {{1, -1},
       false,
       {{{"ReadTotalDisplacements", [](TResult3DLoader& L) { L.ReadTotalDisplacements(); }},
         {"ReadTotalDisplacementExtremes",
          [](TResult3DLoader& L) {
            // The last argument is false for the extremes of total values and true for those of a
            // phase. The same holds for the other extreme readers in this table, so block name,
            // extreme group and flag have to be changed together.
            L.ReadNodeExtremes("UEXTRCA", TContourExtremeGroup::cegTotalDisplacement, false);
          }}}}},
      {{10, -1},
       false,
       {{{"ReadPhaseDisplacements", [](TResult3DLoader& L) { L.ReadPhaseDisplacements(); }},
         {"ReadPhaseDisplacementExtremes",
          [](TResult3DLoader& L) {
            L.ReadNodeExtremes("UEXTRPH", TContourExtremeGroup::cegPhaseDisplacement, true);
          }}}}},
      {{32, -1},
       false,
       {{{"ReadSummedPhaseDisplacements", [](TResult3DLoader& L) { L.ReadSummedPhaseDisplacements(); }}}}},
      {{11, -1},
       false,
       {{{"ReadIncrementalDisplacements", [](TResult3DLoader& L) { L.ReadIncrementalDisplacements(); }}}}},
      {{12, -1},
       false,
       {{{"ReadAccelerations", [](TResult3DLoader& L) { L.ReadAccelerations(); }},
         {"ReadPhaseAccelerationExtremes",
          [](TResult3DLoader& L) { L.ReadNodeExtremes("AEXTRPH", TContourExtremeGroup::cegPhaseAcceleration, true); }},
         {"ReadTotalAccelerationExtremes",
          [](TResult3DLoader& L) {
            L.ReadNodeExtremes("AEXTRCA", TContourExtremeGroup::cegTotalAcceleration, false);
          }}}}},
      {{2, -1},
       false,
       {{{"ReadVelocities", [](TResult3DLoader& L) { L.ReadVelocities(); }},
         {"ReadPhaseVelocityExtremes",
          [](TResult3DLoader& L) { L.ReadNodeExtremes("VEXTRPH", TContourExtremeGroup::cegPhaseVelocity, true); }},
         {"ReadTotalVelocityExtremes",
          [](TResult3DLoader& L) { L.ReadNodeExtremes("VEXTRCA", TContourExtremeGroup::cegTotalVelocity, false); }}}}},
      {{-1, -1},
       true,
       {{{"StressInStressPoints", [](TResult3DLoader& L) { L.FDataModel->SetStressInStressPoints(true); }}}}},
      {{6, -1}, false, {{{"ReadStresses", [](TResult3DLoader& L) { L.ReadStresses(); }}}}},
      {{20, -1}, false, {{{"ReadPreconsolidationStress", [](TResult3DLoader& L) { L.ReadPreconsolidationStress(); }}}}},
      {{-1, -1}, true, {{{"CheckNodalStresses", [](TResult3DLoader& L) { L.CheckNodalStresses(); }}}}},
      {{26, -1},
       false,
       {{{"ReadActivePhasePorePressures", [](TResult3DLoader& L) { L.ReadActivePhasePorePressures(); }}}}},
      {{28, -1},
       false,
       {{{"ReadExcessPorePressures", [](TResult3DLoader& L) { L.ReadExcessPorePressures(); }},
         {"ReadPhaseExcessPorePressureExtremes",
          [](TResult3DLoader& L) { L.ReadExcessPorePressureExtremes("EPPEXTP", true); }},
         {"ReadTotalExcessPorePressureExtremes",
          [](TResult3DLoader& L) { L.ReadExcessPorePressureExtremes("EPPEXTR", false); }}}}},
      {{34, -1}, false, {{{"ReadInitialEffectiveSigma1", [](TResult3DLoader& L) { L.ReadInitialEffectiveSigma1(); }}}}},
      {{27, -1}, false, {{{"ReadSteadyPorePressures", [](TResult3DLoader& L) { L.ReadSteadyPorePressures(); }}}}},
      {{15, -1}, false, {{{"ReadSaturation", [](TResult3DLoader& L) { L.ReadSaturation(); }}}}},
      {{17, -1}, false, {{{"ReadEffectiveSaturation", [](TResult3DLoader& L) { L.ReadEffectiveSaturation(); }}}}},
      {{14, -1},
       false,
       {{{"ReadDarcyFlow", [](TResult3DLoader& L) { L.ReadDarcyFlow(); }},
         {"ReadInterfaceFlow", [](TResult3DLoader& L) { L.ReadInterfaceFlow(); }}}}},
      {{38, -1}, false, {{{"ReadHydraulicGradient", [](TResult3DLoader& L) { L.ReadHydraulicGradient(); }}}}},
      {{29, -1}, false, {{{"ReadExcessPorePressureFlow", [](TResult3DLoader& L) { L.ReadExcessPorePressureFlow(); }}}}},
      {{18, -1}, false, {{{"ReadRelativePermeability", [](TResult3DLoader& L) { L.ReadRelativePermeability(); }}}}},
      {{30, -1}, false, {{{"ReadActualPermeability", [](TResult3DLoader& L) { L.ReadActualPermeability(); }}}}},
      {{31, -1}, false, {{{"ReadVapourFlux", [](TResult3DLoader& L) { L.ReadVapourFlux(); }}}}},
      {{8, -1}, false, {{{"ReadStateParameters", [](TResult3DLoader& L) { L.ReadStateParameters(); }}}}},
      {{21, 22}, false, {{{"ReadStiffnessAndCohesion", [](TResult3DLoader& L) { L.ReadStiffnessAndCohesion(); }}}}},
      {{23, -1}, false, {{{"ReadDuncanValues", [](TResult3DLoader& L) { L.ReadDuncanValues(); }}}}},
      {{24, 25}, false, {{{"ReadAdvancedStateVariables", [](TResult3DLoader& L) { L.ReadAdvancedStateVariables(); }}}}},
      {{-1, -1},
       true,
       {{{"ReadSpatialVariationResults", [](TResult3DLoader& L) { L.ReadSpatialVariationResults(L.FTargetGroups); }}}}},
      {{-1, -1},
       true,
       {{{"ReadContinuousNodePairs",
          [](TResult3DLoader& L) { ReadContinuousNodePairs(L.FXXXBinFile.get(), *L.FDataModel); }}}}},
  };
  return rows;
}

// The short sequence for a step's summary figures. It touches neither mesh nor structure forces
// and needs only the step file. The calculation info and reached values must be set, since the
// lambdas dereference them unchecked. The name ReadPhaseEnabledStructures is compared in
// LoadStepResults, so renaming the entry here alone would end its special treatment.
std::span<const TResult3DLoader::TReaderStep> TResult3DLoader::StepSummaryOrder() {
  static constexpr TReaderStep steps[] = {
      {"ReadCalculationType", [](TResult3DLoader& L) { L.ReadCalculationType(*L.FTargetCalcInfo); }},
      // Only for the phase's last step.
      {"ReadPhaseEnabledStructures",
       [](TResult3DLoader& L) {
         // Both links may be null: no target step is set outside LoadStepResults, and a step may
         // have no phase result. Either way the reader is left out.
         if (TPhaseResult* phase = L.FTargetStep ? L.FTargetStep->PhaseResult() : nullptr)
           L.ReadPhaseEnabledStructures(*phase);
       }},
      {"ReadCalculationInfo", [](TResult3DLoader& L) { L.ReadCalculationInfo(*L.FTargetCalcInfo, *L.FTargetReached); }},
      {"ReadMultipliers", [](TResult3DLoader& L) { L.ReadMultipliers(*L.FTargetCalcInfo, *L.FTargetReached); }},
      {"ReadPseudoStaticAcceleration", [](TResult3DLoader& L) { L.ReadPseudoStaticAcceleration(*L.FTargetReached); }},
      {"ReadIterationInfo", [](TResult3DLoader& L) { L.ReadIterationInfo(*L.FTargetCalcInfo, *L.FTargetReached); }},
      {"ReadReachedForces", [](TResult3DLoader& L) { L.ReadReachedForces(*L.FTargetReached); }},
  };
  return steps;
}

// Rows of ResultGroupOrder with fewer than three readers leave the remaining places without a
// function, and these are passed over. An error in one reader does not stop the loop.
void TResult3DLoader::RunSteps(std::span<const TReaderStep> ASteps) {
  for (const TReaderStep& step : ASteps)
    if (step.Run) step.Run(*this);
}

// Runs the rows that the given set asks for, in table order and not in the order of the set. An
// empty set still runs the rows marked as always running.
void TResult3DLoader::ReadResultGroups(TResultGroupSet AResultGroups) {
  // Readers such as ReadSpatialVariationResults get the set through the member and not as an
  // argument, so it is swapped in for the duration and the caller's set is put back at the end.
  const TResultGroupSet saved = std::exchange(FTargetGroups, AResultGroups);
  for (const TResultGroupRow& row : ResultGroupOrder()) {
    // One matching group is enough to run the row, and a row with two matching groups still runs
    // once.
    bool run = row.Always;
    for (const std::int8_t group : row.Groups)
      run = run || (group >= 0 && AResultGroups.Contains(static_cast<TResultGroup>(group)));
    if (run) RunSteps(row.Readers);
  }
  FTargetGroups = saved;
}

// --- files -------------------------------------------------------------------------------

std::unique_ptr<TBinaryFile> TResult3DLoader::OpenBlockFile(const std::string& AFileName, TCacheMode ACacheMode) {
  // Null means that the file could not be used, and the reason has then been recorded as an error,
  // both for a file that stops short and for an exception while opening. This differs from a file
  // that does not exist, which the callers test for beforehand.
  try {
    auto file = std::make_unique<TBinaryFile>(AFileName, ACacheMode, imFullIndex);
    // The calculation writes its result files whole: one that stops short would read as a step without results.
    if (std::string problem = file->CutOffProblem(); !problem.empty()) {
      AddError(problem);
      return nullptr;
    }
    return file;
  } catch (const Exception& e) {
    AddError(e.Message());
    return nullptr;
  }
}

// Opens the file of a step and, except for a summary, takes the numbers of the phase and
// groundwater files from it. No file is opened for a negative step number or a call type that
// reads none, and a file that does not exist is no error: FXXXBinFile is simply null afterwards.
void TResult3DLoader::OpenStepFile(std::int32_t AStepNr, bool AForSummary) {
  // Dropped before the early returns, so the blocks of a previously opened step cannot be read as
  // those of this one.
  FXXXBinFile.reset();
  if (!ReadsStepFile(FDataModel->CallType()) || AStepNr < 0) return;
  const std::string fileName = FProjectDir->GetXXX(AStepNr);
  if (!FileExistsIgnoringCase(fileName)) return;
  FXXXBinFile = OpenBlockFile(fileName, cmCacheOnDemand);
  if (FXXXBinFile) FXXXBinFile->RefuseValuesNoWriterMakes();
  // A summary may concern a step other than the model's own. Reading on would overwrite the
  // model's file numbers with those of that step.
  if (AForSummary) return;
  // The order of these two calls matters. LXXFILE sets both numbers and SITGWNS then replaces only
  // the groundwater one. With 7 and 4 the phase file is 7 and the groundwater file 4; without
  // SITGWNS both are 7. Swapped, the 4 would be lost.
  ReadPhaseFileNumbers();
  ReadGroundwaterFileNumber();
}

// Call this after OpenStepFile, which sets the number used for the name. A model without the need
// for an iso level, or a file that does not exist, leaves the pointer null and records no error.
void TResult3DLoader::OpenGroundwaterFile() {
  FWXXBinFile.reset();
  if (!FDataModel->ShouldHaveIsoLevel()) return;
  const std::string fileName = FProjectDir->GetWXX(FDataModel->WFile());
  if (FileExistsIgnoringCase(fileName)) FWXXBinFile = OpenBlockFile(fileName, cmCacheOnDemand);
}

// Some call types use the project's single H00 file; the others use the numbered phase file, whose
// number OpenStepFile has to have set. An absent file is reported only if the caller asks for it,
// and not for H00 or a preview of intermediate results, where loading goes on without it.
void TResult3DLoader::OpenPhaseFile(TCacheMode ACacheMode, bool AReportMissing) {
  const TCallType callType = FDataModel->CallType();
  const std::string fileName = UsesH00(callType) ? FProjectDir->H00() : FProjectDir->GetLXX(FDataModel->LFile());
  FLXXBinFile.reset();
  if (FileExistsIgnoringCase(fileName)) {
    FLXXBinFile = OpenBlockFile(fileName, ACacheMode);
  } else if (AReportMissing && !UsesH00(callType) && callType != TCallType::cltPreviewIntermediateResults) {
    AddError(TranslateText("Unable To find") + ": " + WithoutLongPathPrefix(fileName));
  }
}

// Leaves the numbers stored in the model as they are; only the open files are released.
void TResult3DLoader::CloseFiles() {
  FWXXBinFile.reset();
  FLXXBinFile.reset();
  FXXXBinFile.reset();
}

// --- public operations -------------------------------------------------------------------

bool TResult3DLoader::Load() {
  // The step file comes first because the names of the other two files depend on its blocks. The
  // result of the load is judged afterwards by the recorded errors alone, so a step without a file
  // can still load successfully, with its results marked as not present.
  Guarded([this] {
    OpenStepFile(FDataModel->StepNr(), false);
    OpenGroundwaterFile();
    FDataModel->SetStressInStressPoints(true);
    // With this setting on, the step file's values are checked and nothing else happens: the phase
    // file stays closed and no reader runs.
    if (GetHiddenSetting("VISTAR_TESSIK")) {
      CheckStepFileValues();
      return;
    }
    // Blocks read as they are asked for: the boundary markers of every node, as large as the nodes'
    // coordinates, are read part by part and never held whole.
    OpenPhaseFile(cmCacheOnDemand, true);
    // These three targets must be set before the loop, because the lambdas of LoadOrder
    // dereference the first two without a test.
    FTargetCalcInfo = FDataModel->CalcInfo();
    FTargetReached = FDataModel->Reached();
    FTargetGroups = FDataModel->LoadedResultGroups();
    // Asked once before the loop, so a reader that changes the model cannot make half of the
    // structure steps run and the other half not.
    const bool readsStructures = FDataModel->ShouldReadStructures();
    const bool forCurves = FDataModel->CallType() == TCallType::cltCurveResults;
    for (const TLoadStep& step : LoadOrder()) {
      if (step.Stage == TLoadStage::Structures && !readsStructures) continue;
      // The step is recognised by its name in LoadOrder. Renaming it there alone would make curve
      // loads read the water loads again.
      if (forCurves && step.Step.Name == "ReadWaterLoads") continue;
      if (step.Step.Run) step.Step.Run(*this);
    }
    CheckStepFileValues();
  });
  return !HasErrors();
}

// Opening the step file in full mode is the whole work: it sets the model's phase and groundwater
// file numbers. No results are read and the step file stays open.
void TResult3DLoader::LoadPhaseSettings() {
  Guarded([this] { OpenStepFile(FDataModel->StepNr(), false); });
}

// Adds groups to a model that is already loaded. Unlike Load it does not make the force records
// anew, so group 14's interface flow is written to the existing ones and needs no second reading.
// A missing phase file is not reported here.
bool TResult3DLoader::LoadResultGroups(TResultGroupSet AResultGroups) {
  Guarded([this, AResultGroups] {
    OpenStepFile(FDataModel->StepNr(), false);
    OpenGroundwaterFile();
    OpenPhaseFile(cmCacheOnDemand, false);
    ReadResultGroups(AResultGroups);
  });
  return !HasErrors();
}

// Fills the given step result and leaves the model's own calculation info and reached values
// alone, since the targets point into AStepResult. Several steps can be read this way one after
// another; each call closes the step file of the one before.
bool TResult3DLoader::LoadStepResults(TStepResult& AStepResult) {
  Guarded([this, &AStepResult] {
    OpenStepFile(AStepResult.StepNr(), true);
    FTargetCalcInfo = AStepResult.CalcInfo();
    FTargetReached = AStepResult.Reached();
    FTargetStep = &AStepResult;
    const bool phaseStep = AStepResult.IsPhaseStep();
    for (const TReaderStep& step : StepSummaryOrder()) {
      // The enabled structures belong to the phase as a whole, so they are taken from its phase
      // step only. The entry is matched by its name in StepSummaryOrder.
      if (!phaseStep && step.Name == "ReadPhaseEnabledStructures") continue;
      if (step.Run) step.Run(*this);
    }
  });
  // The step result belongs to the caller and may be gone after the return, so no pointer to it is
  // kept.
  FTargetStep = nullptr;
  return !HasErrors();
}

// --- structure blocks --------------------------------------------------------------------

TIntegerBlock* TResult3DLoader::FindIntegerBlock(const std::string& ABlockName) {
  // Once an error is recorded, no block is found any more. Readers that still run after a failure
  // therefore behave as if the step did not hold their block, and add no follow-up errors about
  // it.
  return HasErrors() ? nullptr : IntegerBlockOf(FXXXBinFile.get(), ABlockName);
}

TFloatBlock* TResult3DLoader::FindFloatBlock(const std::string& ABlockName) {
  return HasErrors() ? nullptr : FloatBlockOf(FXXXBinFile.get(), ABlockName);
}

namespace result_3d_loader {

// The force records of the structures of the types, in walk order.
std::vector<TStructureForces*> ForceRecordsOf(TDataModel& AModel, std::span<const TStructureType> ATypes) {
  // Flattens types, structures and their records into one list whose index gives the position in a
  // block. For two plates with 3 records each, the first record of the second plate has index 3,
  // and with 3 values per record its values start at 9. The pointers are borrowed, so the records
  // must not be made anew while the list is in use.
  std::vector<TStructureForces*> records;
  for (const TStructureType type : ATypes)
    for (TStructure* structure : AModel.GetStructureTypeList(type))
      for (TStructureForces* force : structure->Forces()) records.push_back(force);
  return records;
}

// AVisit(list) for the node records of every structure of the types, in the order of ForceRecordsOf.
template <class F>
void VisitForceLists(TDataModel& AModel, std::span<const TStructureType> ATypes, const F& AVisit) {
  for (const TStructureType type : ATypes)
    for (TStructure* structure : AModel.GetStructureTypeList(type)) AVisit(structure->Forces());
}

// AValuesPerRecord values per record from the block's start, as far as the
// block holds whole records, over the task controller's threads; false when
// it holds too few for every record.
template <class F>
bool ReadRecordValues(std::span<const double> ABlock, const std::vector<TStructureForces*>& ARecords,
                      std::size_t AValuesPerRecord, F&& AStore) {
  // Zero values per record would divide by zero; such a call counts as fitting for all records.
  const std::size_t fitting = AValuesPerRecord == 0 ? ARecords.size() : ABlock.size() / AValuesPerRecord;
  // Values left over are ignored, and a shortage is reported only after the whole records have
  // been stored. With 3 values per record and 4 records, a block of 10 fills three records and
  // returns false, while one of 14 fills all four and returns true.
  const std::size_t filled = std::min(fitting, ARecords.size());
  // Records are filled on several threads at once. This works because an index touches only its
  // own record and its own slice of the block, so AStore must not change anything shared.
  ForEachInParallel("Structure results", 0, static_cast<std::int32_t>(filled), [&](std::int32_t i) {
    const std::size_t r = static_cast<std::size_t>(i);
    AStore(*ARecords[r], ABlock.subspan(r * AValuesPerRecord, AValuesPerRecord));
  });
  return filled == ARecords.size();
}

}  // namespace result_3d_loader

// Makes a reader for blocks that hold one number per result type, record by record. With two types
// and the block 5, 6, 7, 8, the first record gets 5 and 6 and the second 7 and 8, in the order of
// AResultTypes. The function keeps a plain pointer to the model and must not outlive it.
TResultReaderFunc TResult3DLoader::GetFloatScalarReaderFunc(std::vector<TStructureForces::TResultType> AResultTypes) {
  TDataModel* model = FDataModel;
  return [model, types = std::move(AResultTypes)](std::span<const double> ABlock,
                                                  std::span<const TStructureType> AStructureTypes) {
    const std::vector<TStructureForces*> records = ForceRecordsOf(*model, AStructureTypes);
    // Room is reserved on one thread before the parallel pass below starts storing. Both walks
    // visit the same types in the same order. Without records there is no first one to pass, so
    // null is given.
    ReserveRecordsOnOneThread(records.empty() ? nullptr : records.front(), types.size(), 0,
                              [&](const auto& AVisit) { VisitForceLists(*model, AStructureTypes, AVisit); });
    return ReadRecordValues(ABlock, records, types.size(),
                            [&](TStructureForces& AForce, std::span<const double> AValues) {
                              AForce.ReserveResults(types.size());
                              for (std::size_t t = 0; t < types.size(); ++t) AForce.SetResult(types[t], AValues[t]);
                            });
  };
}

// Like the scalar reader, but a record takes three consecutive numbers as the components of one
// vector result. Record 2 thus reads the values at 6, 7 and 8.
TResultReaderFunc TResult3DLoader::GetFloatVectorReaderFunc(TStructureForces::TResultTypeVector AResultType) {
  TDataModel* model = FDataModel;
  return [model, AResultType](std::span<const double> ABlock, std::span<const TStructureType> AStructureTypes) {
    const std::vector<TStructureForces*> records = ForceRecordsOf(*model, AStructureTypes);
    ReserveRecordsOnOneThread(records.empty() ? nullptr : records.front(), 0, 1,
                              [&](const auto& AVisit) { VisitForceLists(*model, AStructureTypes, AVisit); });
    return ReadRecordValues(ABlock, records, 3, [&](TStructureForces& AForce, std::span<const double> AValues) {
      AForce.SetResultVector(AResultType, {AValues[0], AValues[1], AValues[2]});
    });
  };
}

// False has two meanings: the step does not hold the block, which is no error, or the block is too
// short, which is recorded as one. In the second case the records that did fit already have their
// new values.
bool TResult3DLoader::ReadStructureFloatBlock(const std::string& ABlockName,
                                              std::span<const TStructureType> AStructureTypes,
                                              const TResultReaderFunc& AReader) {
  TFloatBlock* block = FindFloatBlock(ABlockName);
  if (!block) return false;
  // Read once from the file; the block keeps no copy.
  const TUnfilledLargeVector<double> values = ReadAllBlockValues(*block);
  // The span points into the local vector, so a reader has to copy what it needs and may not keep
  // the span.
  if (AReader(std::span<const double>(values.data(), values.size()), AStructureTypes)) return true;
  AddError(Format(TranslateText("Wrong size of %s"), {ABlockName}));
  return false;
}

// --- step information --------------------------------------------------------------------

void TResult3DLoader::ReadPhaseFileNumbers() {
  // The groundwater number is preset to the phase number here; ReadGroundwaterFileNumber may
  // replace it afterwards. Without the block, or with an empty one, the model keeps the numbers it
  // has.
  if (TIntegerBlock* block = FindIntegerBlock("LXXFILE"); block && block->Count() > 0) {
    const std::int32_t number = block->GetValue(0);
    FDataModel->SetLFile(number);
    FDataModel->SetWFile(number);
  }
}

void TResult3DLoader::ReadGroundwaterFileNumber() {
  if (TIntegerBlock* block = FindIntegerBlock("SITGWNS"); block && block->Count() > 0)
    FDataModel->SetWFile(block->GetValue(0));
}

// The type comes from the file's header and not from a block. The updated mesh flag is written in
// both cases, so a value left from an earlier step is cleared too. Without a step file nothing
// changes.
void TResult3DLoader::ReadCalculationType(TCalcInfo& ACalcInfo) {
  if (!FXXXBinFile || HasErrors()) return;
  const TCalculationType type = CalculationTypeOfHeader(FXXXBinFile->Header());
  ACalcInfo.SetCalculationType(type);
  ACalcInfo.SetUpdatedMesh(type == TCalculationType::calUpdatedMesh);
}

// Takes the version from the header's first line, up to the carriage return, or the whole header
// if there is none. If the text from character 23 on reads "abc 1.2 x", the first blank is at 3
// and "1.2 x" is stored: later blanks stay in. Without a blank the whole text is stored.
void TResult3DLoader::ReadKernelVersion() {
  if (!FXXXBinFile) return;
  const std::string& header = FXXXBinFile->Header();
  const std::string line = header.substr(0, header.find('\r'));
  // Short lines carry no version. The test also keeps substr below from starting past the end,
  // which would throw.
  if (line.size() <= KernelVersionStart) return;
  const std::string tail = line.substr(KernelVersionStart - 1, KernelVersionMaxLength);
  const std::size_t blank = tail.find(' ');
  FDataModel->CalcInfo()->SetKernelVersion(blank == std::string::npos ? tail
                                                                      : tail.substr(blank + 1, KernelVersionMaxLength));
}

// The block's three figures go to two objects: the first and third to the reached values, the
// second to the calculation info. Figures beyond the third are ignored.
void TResult3DLoader::ReadCalculationInfo(TCalcInfo& ACalcInfo, TReached& AReached) {
  TFloatBlock* block = FindFloatBlock("CALINFO");
  // A step without the block holds none of them: not the figures of the step read before.
  if (!block) {
    if (!FiguresNotHeldAreNone()) return;
    // NaN stands for "not held". It is unequal to itself, so code that uses these figures has to
    // test for it with isnan and not by comparison.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    AReached.SetExtraPol(none);
    ACalcInfo.SetFacPre(none);
    AReached.SetRelStiff(none);
    return;
  }
  // A short block is an error and leaves the figures as they were, unlike an absent block.
  if (block->Count() < 3) {
    AddWrongSizeError(BlockLabel("XXX", "CALINFO", btFloat));
    return;
  }
  const std::vector<double> values = FloatValues(*block);
  AReached.SetExtraPol(values[0]);
  ACalcInfo.SetFacPre(values[1]);
  AReached.SetRelStiff(values[2]);
}

// Decides what an absent block means for the readers of step figures: with NDM enabled the earlier
// figures stay, otherwise they become NaN.
bool TResult3DLoader::FiguresNotHeldAreNone() const { return !FDataModel->IsNDMEnabled(); }

// Follows the pattern of ReadCalculationInfo: an absent block gives NaN unless NDM is enabled,
// fewer than three values give an error, and otherwise the first three are x, y and z.
void TResult3DLoader::ReadReachedForces(TReached& AReached) {
  TFloatBlock* block = FindFloatBlock("FORCES_");
  if (!block) {
    if (!FiguresNotHeldAreNone()) return;
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    AReached.SetForceX(none);
    AReached.SetForceY(none);
    AReached.SetForceZ(none);
    return;
  }
  if (block->Count() < 3) {
    AddWrongSizeError(BlockLabel("XXX", "FORCES_", btFloat));
    return;
  }
  const std::vector<double> values = FloatValues(*block);
  AReached.SetForceX(values[0]);
  AReached.SetForceY(values[1]);
  AReached.SetForceZ(values[2]);
}

void TResult3DLoader::ReadIterationInfo(TCalcInfo& ACalcInfo, TReached& AReached) {
  TFloatBlock* block = FindFloatBlock("ITERINF");
  // A step without iterations holds no global error: none, not the error of the step read before.
  if (!block) {
    if (FiguresNotHeldAreNone()) AReached.SetGlobalError(std::numeric_limits<double>::quiet_NaN());
    return;
  }
  // The block must hold complete iterations. An empty block passes this test and later gives an
  // empty list and a global error of NaN.
  if (block->Count() % IterationFigures != 0) {
    AddWrongSizeError(BlockLabel("XXX", "ITERINF", btFloat));
    return;
  }
  const std::vector<double> values = FloatValues(*block);
  TIterInfoList& list = ACalcInfo.IterInfo();
  // Cleared only after the size test, so a block of the wrong size does not cost the list its
  // present entries.
  list.Clear();
  const std::size_t n = values.size() / IterationFigures;
  for (std::size_t i = 0; i < n; ++i) {
    // The object is handed to the list as a plain pointer; nothing in this method deletes it.
    auto* info = new TIterInfo();
    list.Add(info);
    // The block is stored figure by figure, not iteration by iteration: first figure 0 of all
    // iterations, then figure 1 of all, and so on. With 4 iterations, figure 2 of iteration 1 is
    // at 2 * 4 + 1 = 9.
    for (std::int32_t j = 0; j < IterationFigures; ++j) SetIterInfoValue(*info, j, values[j * n + i]);
  }
  // Figure 0 is the global error and fills the first n places, so n - 1 is its value in the last
  // iteration. With 4 iterations that is index 3.
  AReached.SetGlobalError(n > 0 ? values[n - 1] : std::numeric_limits<double>::quiet_NaN());
}

// Marks what the open files do not hold, so it needs the step, groundwater and phase files opened
// beforehand. It looks only at whether blocks exist and have values, and reads no results itself.
void TResult3DLoader::MarkMissingResults() {
  // These minima are marked without looking at a block: no step shows a minimum of a total length.
  MarkNotPresent(*FResultData,
                 {ctUtotMin, ctVtotMin, ctAtotMin, ctAgtotMin, ctPUtotMin, ctPVtotMin, ctPAtotMin, ctPAgtotMin});
  // Uses FloatBlockOf and not FindFloatBlock, which finds nothing after an error and would make
  // every block look absent. An empty block counts as missing, and so does an empty name, which
  // lets rows with fewer than three names pass the test below.
  const auto missing = [this](std::string_view AName) {
    if (AName.empty()) return true;
    TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), std::string(AName));
    return !block || block->Count() == 0;
  };
  // Without a step file every row applies. Otherwise one block with values saves the row: a step
  // with VELACC1 but neither VELOCIN nor ACCELEN keeps both velocities and accelerations.
  for (const TMissingRow& row : MissingRows())
    if (!FXXXBinFile || std::all_of(row.Blocks.begin(), row.Blocks.end(), missing))
      MarkNotPresent(*FResultData, row.Types);
  // The steady pore pressures come from the step, else from the groundwater file's nodes; the water pressures
  // follow from them (a step without a block of excess pore pressures reads them as 0).
  TFloatBlock* nodalSteady = FloatBlockOf(FWXXBinFile.get(), "FSWPRES");
  // Either source is enough. The step file is tested first, then the groundwater file, whose block
  // pointer is null if that file is not open or lacks the block.
  const bool steady = (FXXXBinFile && !missing("WPINIT_")) || (nodalSteady && nodalSteady->Count() > 0);
  MarkNotPresent(*FResultData, PorePressureContourTypesNotHeld(steady, true));
  // A plate's contraction: the phase's tunnel contraction or the step's per node.
  TFloatBlock* tunnel = FloatBlockOf(FLXXBinFile.get(), "TUNCONT");
  // The two types are marked only if both sources fail: the step has no CONTRRV values and the
  // phase file has no TUNCONT values.
  if ((!FXXXBinFile || missing("CONTRRV")) && !(tunnel && tunnel->Count() > 0))
    MarkNotPresent(*FResultData, {ctCtunnel, ctCplanar});
  // The plastic states: the soil's and the interfaces' ("PLASGPS"), the plates', beams' and embedded beams' blocks;
  // a step without any of them states none (its points are not elastic).
  const bool states = std::any_of(std::begin(PlasticStateBlocks), std::end(PlasticStateBlocks), [&](const char* AName) {
    // One of the four blocks with values is enough to keep the plastic points for all kinds of
    // structures, even if the other three are absent.
    TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), AName);
    return block && block->Count() > 0;
  });
  if (!states) MarkNotPresent(*FResultData, {ctPlasticPoint});
  // Returns early when the step holds a plasticity history, so this has to stay the last test:
  // marks added below it would be skipped for such steps.
  if (TIntegerBlock* history = IntegerBlockOf(FXXXBinFile.get(), "IPLHIST"); history && history->Count() > 0) return;
  MarkNotPresent(*FResultData, {ctPlasticPointHistoryMohrCoulomb, ctPlasticPointHistoryTensionCutOff,
                                ctPlasticPointHistoryCap, ctPlasticPointHistoryHardening,
                                ctPlasticPointHistoryCapHardening, ctPlasticPointHistoryLiquefaction});
}

}  // namespace qvx
