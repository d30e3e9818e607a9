// TResult3DLoader: reads the results of a 3D project from the block files the
// calculation kernel writes per step (XXX, "data.NNN"), per phase (LXX,
// "data.lNN"; the H00 file in its place for the views of a generated mesh) and
// per groundwater calculation (WXX, "data.wNN"), into the data model and its
// result buffers.
//
// Each public operation opens the files it needs, runs its readers and frees
// every file it opened before it returns, also when a reader raises (what a
// reader raises for unreadable bytes becomes one error line). Step and
// groundwater files are read on demand through a full index, so a reader
// touches only the blocks it asks for; the phase file of a full Load is read
// into memory at once.
//
// The readers run in a fixed order, kept as tables (LoadOrder, ResultGroupOrder,
// StepSummaryOrder): a reader that is not part of the loader yet has its place
// in the table without a body. Once the error list holds a message every later
// reader that needs the step file does nothing.
//
//   TResult3DLoader loader(&model, &projectDir);
//   if (!loader.Load()) report(loader.ErrorText());
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loaders/resultfiles/BaseResultLoader.h"
#include "model/datamodel/NodeVectorBuffers.h"

namespace qvx {

class TCalcInfo;
class TPhaseResult;
class TReached;
class TStructure;
class TStructureBuilder;
class TStructureList;

// Reads a block into the force records of the structures of the given types,
// in their order; false as soon as the block holds too few values for the next record.
using TResultReaderFunc = std::function<bool(std::span<const double> ABlock, std::span<const TStructureType> ATypes)>;

// Numeric blocks as plain lists: every AStride-th value from position 0; null
// when the file is null or has no block of that name and kind.
class TBlockLoader {
public:
  static std::unique_ptr<std::vector<std::int32_t>> LoadIntegers(const std::string& ABlockName, TBinaryFile* AFile,
                                                                 std::int32_t AStride);
  static std::unique_ptr<std::vector<double>> LoadDoubles(const std::string& ABlockName, TBinaryFile* AFile,
                                                          std::int32_t AStride);
};

// "PLATEPA" of the file (null: none) as continuous node pairs of the model.
void ReadContinuousNodePairs(TBinaryFile* AFile, TDataModel& ADataModel);
// Clears the model's continuous node pairs, then pairs items 2k and 2k + 1 of
// ANodeNumbers (null: none) by node number. A pair naming no node of the model
// is passed over; a node that is the first member of several pairs keeps the last.
void FillContinuousNodePairs(const std::vector<std::int32_t>* ANodeNumbers, TDataModel& ADataModel);

// The interfaces and the 3D discontinuities of a model as one list, interfaces
// first. Counts assume that every structure of a kind has as many nodes and
// stress points as the first one.
struct TInterfaceAndDiscontinuityList {
  std::vector<TStructure*> Interfaces;
  std::vector<TStructure*> Discontinuities;
  std::int32_t InterfaceCount = 0;
  std::int32_t DiscontinuityCount = 0;
  std::int32_t Count = 0;
  std::int32_t NodeCount = 0;
  std::int32_t StressPointCount = 0;

  static TInterfaceAndDiscontinuityList Create(TDataModel& ADataModel);
  // Null outside 0 .. Count - 1.
  TStructure* Get(std::int32_t AIndex) const;
};

// The force envelopes of 3D plates, at their nodes (block "BMFORNX") or their stress points ("BMFORMX").
std::vector<TContourType> Plate3DForceEnvelopeTypes();
// The force envelopes of 3D beams ("BM3FORX"), embedded beams and cables ("EP3FORX"): of the axial force, the shear
// forces, the bending moments and the torsion (M1, the skin friction's envelope).
std::vector<TContourType> LinearStructure3DForceEnvelopeTypes();
// The rotations of 3D beams, embedded beams and cables ("RTOT_B3") and of plates ("ROTTOT_") about the three axes,
// and their increments ("DRTOTB3", "DROTTOT").
std::vector<TContourType> Structure3DRotationTypes();
std::vector<TContourType> Structure3DIncrementalRotationTypes();

class TResult3DLoader : public TBaseResultLoader {
public:
  // Neither is owned; both outlive the loader.
  TResult3DLoader(TDataModel* ADataModel, TProjectDir* AProjectDir);
  ~TResult3DLoader() override;

  bool Load() override;
  void LoadPhaseSettings() override;
  bool LoadResultGroups(TResultGroupSet AResultGroups) override;
  bool LoadStepResults(TStepResult& AStepResult) override;
  bool VisitNormalStresses(const TNormalStressVisitor& AVisitor) override;

  // Readers of structure blocks: one value per listed result type and force record.
  TResultReaderFunc GetFloatScalarReaderFunc(std::vector<TStructureForces::TResultType> AResultTypes);
  // Three values per force record, stored as one vector.
  TResultReaderFunc GetFloatVectorReaderFunc(TStructureForces::TResultTypeVector AResultType);

  // One step of a reading order: the reader's name and its body (null while
  // the reader is not part of the loader).
  struct TReaderStep {
    std::string_view Name;
    void (*Run)(TResult3DLoader&) = nullptr;
  };
  // One row of the result-group dispatch: the readers run when the set holds
  // one of the groups (Always: whatever the set holds).
  struct TResultGroupRow {
    std::array<std::int8_t, 2> Groups{-1, -1};
    bool Always = false;
    std::array<TReaderStep, 3> Readers{};
  };
  // Where a step of Load runs: always, or only when the model reads structures.
  enum class TLoadStage : std::uint8_t { Always, Structures };
  struct TLoadStep {
    TReaderStep Step;
    TLoadStage Stage = TLoadStage::Always;
  };
  static std::span<const TLoadStep> LoadOrder();
  static std::span<const TResultGroupRow> ResultGroupOrder();
  static std::span<const TReaderStep> StepSummaryOrder();

protected:
  std::int32_t GetDimension() const override { return 3; }

  // The step file's block; null after an error, without step file or without such a block.
  TIntegerBlock* FindIntegerBlock(const std::string& ABlockName);
  TFloatBlock* FindFloatBlock(const std::string& ABlockName);
  // Feeds the block to AReader; "Wrong size of <block>" (the bare block name)
  // when it is too short. False when the block is missing (no message) or short.
  bool ReadStructureFloatBlock(const std::string& ABlockName, std::span<const TStructureType> AStructureTypes,
                               const TResultReaderFunc& AReader);

private:
  // Opens the step file of AStepNr (for the call types that show results) and,
  // unless AForSummary, reads the phase and groundwater file numbers it names.
  void OpenStepFile(std::int32_t AStepNr, bool AForSummary);
  // Opens the groundwater file named by the data model (none for the views of a generated mesh).
  void OpenGroundwaterFile();
  // Opens the phase file (or H00); AReportMissing: a missing file is an error
  // for the call types that need it.
  void OpenPhaseFile(TCacheMode ACacheMode, bool AReportMissing);
  // Opens a block file; an Exception becomes an error and null.
  std::unique_ptr<TBinaryFile> OpenBlockFile(const std::string& AFileName, TCacheMode ACacheMode);
  void CloseFiles() override;
  void RunSteps(std::span<const TReaderStep> ASteps);

  // --- step information ---
  void ReadPhaseFileNumbers();
  void ReadGroundwaterFileNumber();
  void ReadCalculationType(TCalcInfo& ACalcInfo);
  void ReadKernelVersion();
  // The step's figures of a block the step file does not hold are none (NaN),
  // except beside the project database, whose figures they then stay.
  void ReadCalculationInfo(TCalcInfo& ACalcInfo, TReached& AReached);
  void ReadIterationInfo(TCalcInfo& ACalcInfo, TReached& AReached);
  void ReadReachedForces(TReached& AReached);
  // Whether the figures a block of the step file does not hold are to be none:
  // not beside the project database, which has given them.
  bool FiguresNotHeldAreNone() const;
  void MarkMissingResults();

  void ReadResultGroups(TResultGroupSet AResultGroups);

  // --- multipliers, cut-offs and plastic soil state ---
  void ReadMultipliers(TCalcInfo& ACalcInfo, TReached& AReached);
  void ReadPseudoStaticAcceleration(TReached& AReached);
  void ReadIs64Bits();
  void ReadCutOffs();
  void ReadSoilActivity();
  void ReadPlasticPoints();
  void ReadPlasticityHistory();

  // --- node results ---
  // The block's length must be AExpected (else the size error); false when it
  // is missing, empty or of the wrong length.
  TFloatBlock* SizedFloatBlock(const std::string& ABlockName, std::int64_t AExpected);
  bool ReadNodeVectorBlock(const std::string& ABlockName, TContourType AContourType);
  void ReadTotalDisplacements();
  void ReadIncrementalDisplacements();
  void ReadPhaseDisplacements();
  void ReadSummedPhaseDisplacements();
  bool TryReadVelocities();
  void ReadVelocities();
  bool TryReadAccelerations();
  void ReadAccelerations();
  // Seven (calculation) or five (phase) extremes per node.
  void ReadNodeExtremes(const std::string& ABlockName, TContourExtremeGroup AGroup, bool APhase);
  void ReadFixations();
  void ReadGroundwaterBoundaryConditions();

  // --- soil stress points ---
  void ReadStressPointValues(const std::string& ABlockName, std::int32_t AGroup, TSizeCheck ASizeCheck);
  void ReadActivePhasePorePressures();
  void ReadRelativePermeability();
  void ReadSaturation();
  void ReadPreconsolidationStress();
  void ReadAdvancedStateVariables();
  void ReadStiffnessAndCohesion();
  void ReadExcessPorePressures();
  void ReadSteadyPorePressures();
  void ReadNodalSteadyPorePressures();
  void ReadVapourFlux();
  void ReadExcessPorePressureFlow();
  void ReadDarcyFlow();
  void ReadStresses();
  void ReadNodalStresses();
  void CheckNodalStresses();
  void ReadStateParameters();
  void ReadActualPermeability();
  void ReadEffectiveSaturation();
  void ReadDuncanValues();
  void ReadHydraulicGradient();
  void ReadDryClusters();
  void ReadClusterStateParameterCounts();
  void ReadClusterVolumes();

  // --- structure results ---
  // Room, in one block, for every value the plate readers store in the plates' node records.
  void ReservePlateNodeRecords(TStructureList& APlates);
  void ReadPlateNodeForces();
  void ReadPlateNodeForceEnvelopes();
  void ReadPlateStressPointForces();
  void ReadPlateRotations();
  void ReadTunnelContraction();
  void ReadBeamTorsionMoments();
  // The plastic point codes of the stress points of the structure types, in
  // that order, from one integer block (AMap: null or a code mapping).
  void ReadStructurePlasticPoints(const std::string& ABlockName, std::span<const TStructureType> AStructureTypes,
                                  std::int32_t (*AMap)(std::int32_t));
  void ReadBeamPlasticPoints();
  void ReadEmbeddedBeamPlasticPoints();
  void ReadPlatePlasticPoints();
  void ReadNodeToNodeAnchorForces();
  void ReadFixedEndAnchors();
  void ReadStructureActivity();
  // Signed material numbers, one per structure of the type in the structure list's order.
  void ApplyStructureActivity(TIntegerBlock& ABlock, TStructureType AStructureType);
  void ReadPhaseEnabledStructures(TPhaseResult& APhaseResult);
  static void AddEnabledStructures(TPhaseResult& APhaseResult, TIntegerBlock& ABlock, TStructureType AStructureType);
  void ReadSummedPhaseStructureDisplacements();
  void ReadInterfaceFlow();
  void ReadWellResults();
  void ReadWellDischarges();
  void ReadSurfaceDrainResults();

  // --- beams, embedded beams, geogrids and interfaces ---
  void ReadBeamForces();
  void ReadBeamForceEnvelopes();
  void ReadEmbeddedBeamForces();
  void ReadEmbeddedBeamFootForces();
  void ReadEmbeddedBeamForceEnvelopes();
  void ReadEmbeddedBeamTorsion();
  void ReadBeamRotations();
  void ReadGeogridForces();
  void ReadInterfacePlasticHistory();
  void ReadInterfaceStresses();
  void ReadInterfaceNodeForces();

  // --- loads, prescribed displacements and water loads ---
  void ReadPointLoads();
  // The load vectors of every structure of the type, one force record per node
  // (the other blocks may be null); false after a message.
  bool ReadLoads(TStructureType AStructureType, TFloatBlock* ALoads, TFloatBlock* AApplied, TFloatBlock* ADynamic,
                 TFloatBlock* APrevious, TIntegerBlock* AMovingPaths);
  void ReadDynamicLoadCoordinates();
  void ReadPrescribedDisplacements();
  // The reaction forces into the prescribed displacements' force records by
  // node number (a node without one gets a new prescribed displacement).
  void ReadReactionForces(std::map<std::int32_t, TStructureForces*>& AForcesByNode);
  void ReadWaterLoads();

  // --- connections, rigid bodies, surface and line loads, prestress, drains, added masses ---
  void ReadConnections();
  void ReadRigidBodies();
  // Rigid body number -> its node numbers, from "RIGBODN" of the step file.
  std::unique_ptr<std::map<std::int32_t, std::vector<std::int32_t>>> ReadRigidBodyNodeIds();
  void ReadDistributedLoads();
  void ReadLineLoads();
  // The block names of surface or line loads: definition (phase file), loads,
  // applied, previous and dynamic loads, moving-load paths (phase file; null: none).
  struct TDistributedLoadBlockNames {
    const char* Definition;
    const char* Loads;
    const char* Applied;
    const char* Previous;
    const char* Dynamic;
    const char* MovingPaths;
  };
  void ReadLoadsOfKind(TStructureType AStructureType, const TDistributedLoadBlockNames& ABlocks,
                       void (TStructureBuilder::*ASet)(std::span<const std::int32_t>),
                       bool (TStructureBuilder::*ABuild)());
  // Every structure of the type loses its force records and is switched off.
  void DisableStructuresOfType(TStructureType AStructureType);
  void ReadStructurePrestress(TStructureType AStructureType, const std::string& ABlockName);
  void ReadCablePrestress();
  void ReadDrainDischarges();
  void ReadDrainHeads();
  void ReadAddedMassWaterLevels();

  TProjectDir* FProjectDir = nullptr;  // not owned
  std::unique_ptr<TBinaryFile> FWXXBinFile;
  // The calculation information and reached values the step readers fill: the
  // data model's, or a step result's for a step summary.
  TCalcInfo* FTargetCalcInfo = nullptr;
  TReached* FTargetReached = nullptr;
  TStepResult* FTargetStep = nullptr;
  TResultGroupSet FTargetGroups;
};

}  // namespace qvx
