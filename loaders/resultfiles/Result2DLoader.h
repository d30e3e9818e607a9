// TResult2DLoader: reads the results of one calculation step of a 2D project
// from the block files the calculation kernel writes: the step file (XXX,
// "data.NNN"), the flow file of the step (NXX), the groundwater file (WXX) and
// the phase file (LXX; the H00 file in its place for the views of a generated
// mesh). The step file is always read first, since it names the numbers of
// the other three.
//
// Each public operation opens the files it needs with the cache mode that
// suits it (a full read holds every file in memory, a read for curves reads
// values straight from the file, result groups and step summaries cache
// blocks as they are first used), runs its readers and frees every file it
// opened before it returns, also when a reader raises. A step file written by
// a kernel older than version 8 is refused for every step but the initial one.
//
// The readers run in a fixed order, kept as tables (LoadOrder,
// ResultGroupOrder): a reader that is not part of the loader yet has its place
// in the table without a body. Once the error list holds a message every later
// reader does nothing, so the first problem ends the useful part of a read.
//
//   TResult2DLoader loader(&model, &projectDir);
//   if (!loader.Load()) report(loader.ErrorText());
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "loaders/resultfiles/BaseResultLoader.h"
#include "model/datamodel/NodeVectorBuffers.h"

namespace qvx {

class TCalcInfo;
class TQvxIntegerList;
class TPhaseResult;
class TReached;
class TStructureList;

// The lowest kernel version whose step files the 2D loader reads.
inline constexpr std::int32_t OldestReadableStepFileVersion = 8;
// Step files written below this kernel version use the old 2D conventions.
inline constexpr double FirstNew2DKernelVersion = 9.09;
// Values per record of "MULTIPN" (the multipliers of a 2D step).
inline constexpr std::int32_t MultiplierCount2D = 26;

class TResult2DLoader : public TBaseResultLoader {
public:
  // Neither is owned; both outlive the loader.
  TResult2DLoader(TDataModel* ADataModel, TProjectDir* AProjectDir);
  ~TResult2DLoader() override;

  bool Load() override;
  void LoadPhaseSettings() override;
  bool LoadResultGroups(TResultGroupSet AResultGroups) override;
  bool LoadStepResults(TStepResult& AStepResult) override;

  // True once the element status of a step came from material-set blocks (or
  // the database): the per-structure material numbers and the soil material
  // sets of the step file are then not read.
  bool Is2DXFormat() const { return F2DXFormat; }

  // One step of a reading order: the reader's name and its body (null while
  // the reader is not part of the loader).
  struct TReaderStep {
    std::string_view Name;
    void (*Run)(TResult2DLoader&) = nullptr;
  };
  // One row of the result-group dispatch: the readers run when the set holds
  // one of the groups (Always: whatever the set holds).
  struct TResultGroupRow {
    std::array<std::int8_t, 2> Groups{-1, -1};
    bool Always = false;
    std::array<TReaderStep, 3> Readers{};
  };
  // Where a step of a full read runs: always; not for results for curves; only
  // when the model reads structures; not for the views of a generated mesh.
  enum class TLoadStage : std::uint8_t { Always, NotForCurves, Structures, NotForGeneratedMesh };
  struct TLoadStep {
    TReaderStep Step;
    TLoadStage Stage = TLoadStage::Always;
  };
  static std::span<const TLoadStep> LoadOrder();
  static std::span<const TResultGroupRow> ResultGroupOrder();

protected:
  std::int32_t GetDimension() const override { return 2; }

  // The size test many readers share: false for a missing block, for an empty
  // one when AItemCount is -1 or ASkipEmpty, and (with a message) for a count
  // that is no multiple of AValuesPerItem or, with AItemCount of 0 or more,
  // other than AValuesPerItem × AItemCount.
  bool CheckBlockSize(const std::string& AFileLabel, TVirtualBlock* ABlock, std::int32_t AValuesPerItem,
                      std::int32_t AItemCount, bool ASkipEmpty);
  // The non-empty block of the step file with exactly ACount values; null
  // (with "Invalid block size!" for another count) otherwise, after an error or
  // without step file.
  TNumericalBlock* GetCheckedBlock(const std::string& ABlockName, TBlockType ABlockType, std::int32_t ACount);

  // --- step information ---
  void ReadLFileNumber();
  void ReadWFileNumber();
  void ReadNFileNumber();
  void ReadCalculationType(TCalcInfo& ACalcInfo);
  void ReadKernelVersion();
  void Read64BitVersion();
  void ReadIterationInfo(TCalcInfo& ACalcInfo, TReached& AReached);
  void ReadMultipliers(TCalcInfo& ACalcInfo, TReached& AReached);
  void ReadCutOffs();
  void StoreEnabledStructures(TPhaseResult& APhaseResult);

  // --- calculation information and result availability ---
  void ReadCalculationInfo(TCalcInfo& ACalcInfo, TReached& AReached, bool AReadStepRecords);
  void ReadReachedForces(TReached& AReached);
  void ReadPseudoStaticAcceleration(TReached& AReached);
  void ReadCalculationMode();
  void ReadDesignApproach();
  void MarkMissingResults();

  // --- plastic points, material sets, structure status ---
  void ReadPlasticPoints();
  void ReadPlasticHistory();
  void ReadSoilMaterialSets();
  void ReadSoilMaterialSetsFromWXX();
  // A signed material number from a file as the model takes it (the least
  // integer, which has no magnitude, becomes the least that has one).
  static std::int32_t MaterialNumberOf(std::int32_t AValue);
  // One signed material number per structure of the type: the magnitude is
  // the material, the sign whether it is enabled.
  void ReadStructureStatus(TStructureType AStructureType, TIntegerBlock* ABlock);
  // One signed material number per chain of the type's list, from position 0.
  void ReadChainStatus(TStructureType AStructureType, TIntegerBlock* ABlock);
  // The same from APosition on, which advances by the chains read, so that
  // several types can be read from one block one after the other.
  void ReadChainStatusAt(TStructureType AStructureType, TIntegerBlock* ABlock, std::int32_t& APosition);

  // --- element, cluster and structure status ---
  void ReadElementStatus();
  void ReadNewElementStatus();
  void ReadElementStatusFromLoadFile();
  // One switch per chain of the type from APosition on (1 switches a chain on).
  void ReadChainSwitches(TStructureType AStructureType, std::span<const std::int32_t> ASwitches,
                         std::int64_t& APosition);
  // One switch per structure of the type from APosition on.
  void ReadStructureSwitches(TStructureType AStructureType, std::span<const std::int32_t> ASwitches,
                             std::int64_t& APosition);
  void DisableStructures(TStructureType AStructureType);
  void ReadDryClusters();
  void ReadClusterStateParameterCounts();
  void ReadClusterVolumes();
  void ReadDeconfinement();
  void ReadFixations();

  // --- node results, accelerations and extremes ---
  void ReadTotalDisplacements();
  void ReadIncrementalDisplacements();
  void ReadIncrementalDisplacementGroup();
  void ReadPhaseDisplacements();
  void ReadSumPhaseDisplacements();
  void ReadDisplacements();
  void ReadVelocities();
  void ReadAccelerations();
  // Five extremes per node (minimum and maximum x and y, largest magnitude).
  void ReadNodeExtremes(const std::string& ABlockName, TContourExtremeGroup AGroup);

  // --- soil stress points ---
  // SOILSTP of the step file when it holds the stress runs of every soil stress
  // point; null (with the error line when it is missing or of a wrong size) when
  // there is nothing to read.
  TFloatBlock* checkedSoilStressBlock();
  void ReadSoilStresses();
  void ReadExcessPorePressures();
  void ReadSteadyPorePressures();
  void ReadStateVariables();
  void ReadIsotropicPreconsolidationStress();
  void ReadHardeningParameter();
  void ReadRelativePermeability();
  void ReadSaturation(TResultGroupSet AResultGroups);
  void ReadTemperatures();
  void ReadStiffnessValues(TResultGroupSet AResultGroups);
  void ReadAdditionalStateValues(TResultGroupSet AResultGroups);
  void ReadHeatFlux();
  void ReadVapourFlux();
  void ReadExcessPorePressureFlow();
  void ReadGroundwaterFlow();
  void ReadGroundwaterFlowFromNXX();
  void ReadHydraulicGradient();

  // --- groundwater boundaries, wells, drains and flow quantities ---
  void ReadGroundwaterBoundaryConditions();
  void ReadFlowBoundaryNodes();
  void ReadConsolidationNodes();
  void ReadDrainHeads();
  void ReadDrainDischarges();
  void ReadWellResults();
  void ReadActualPermeability();
  void ReadEffectiveSaturation();
  void ReadIceSaturation();
  void ReadActivePhasePorePressures();

  // --- flow boundaries, fixities and phreatic lines ---
  void ReadSeepageBoundaries();
  void ReadClosedBoundaries();
  void ReadInfiltrationBoundaries();
  void ReadHeadBoundaries();
  void ReadRotationFixities();
  void ReadViscousBoundaries();
  void ReadPhreaticLevels();

  // --- structure results (Result2DStructureResults.cpp) ---
  // Plate forces ("BEAMFST", "HOOP_BM"), envelopes ("BMFORMX") and the
  // materials per chain ("BEAMSET", not in 2DX mode).
  void ReadPlateForces();
  void ReadPlateRotations();
  void ReadPlateTemperatures();
  // "CONTRAC": realized and total contraction of tunnel plates by tunnel number.
  void ReadPlateContractions();
  // Axial forces, envelopes and materials ("NNANSET") of node-to-node anchors.
  void ReadNodeToNodeAnchorForces();
  void ReadNodeToNodeAnchorTemperatures();
  // "NODANCH": the end nodes of node-to-node anchors.
  void ReadNodeToNodeAnchorNodes();
  void ReadEmbeddedRowRotations();
  // "NFORCES": the node of every point load.
  void ReadPointLoadNodes();
  // "WLL_DIS": the total discharge of every well by its chain number.
  void ReadWellDischarges();
  void ReadStructureSumPhaseDisplacements();
  // One rotation per force record of the listed types, S per structure, into AResultType.
  void ReadStructureNodeRotations(std::span<const TStructureType> ATypes, const std::string& ABlockName,
                                  TStructureForces::TResultTypeVector AResultType);
  void ReadStructureNodeRotationList(TStructureList& AList, const std::vector<double>& AValues,
                                     TStructureForces::TResultTypeVector AResultType, std::int64_t& APosition);
  // ASlots temperature (and heat-flow) values per structure of the type.
  void ReadStructureTemperatures(TStructureType AType, std::int64_t ASlots, const char* ATemperatureName,
                                 const char* AFlowName);
  // --- fixed-end anchors, geogrids, pile rows, connections (Result2DStructureForces.cpp) ---
  void ReadFixedAnchorNodes();
  // "FIXEDAN" of the phase file: angle and length of every fixed-end anchor.
  void ReadFixedAnchorGeometry();
  // "PRESTRE" of the phase file: prestress per chain of fixed-end anchors, node-to-node anchors, cables.
  void ReadPrestress();
  void ReadFixedAnchorForces();
  void ReadGeoGridForces();
  void ReadGeoGridTemperatures();
  void ReadEmbeddedRowForces();
  void ReadEmbeddedPileFootForces();
  // "IPLIHIS": the two plastic flags of interface and discontinuity stress points.
  void ReadInterfacePlasticHistory();
  void ReadConnections();
  void ReadAddedMassWaterLevels();
  // "BFORCES": the reaction force at each node of AForcesByNode the block names.
  void ReadReactionForces(std::map<std::int32_t, TStructureForces*>& AForcesByNode);
  // --- interfaces and discontinuities (Result2DInterfaceResults.cpp) ---
  // Materials ("INTFSET", "DISCSET"), stresses ("INTSTPR") and effective saturation ("SATEFFI").
  void ReadInterfaceResults();
  // "WP_INTE" of the step file, else of the groundwater file.
  void ReadInterfacePorePressures();
  // The interface part of "ACTIVET", after the soil stress points' temperatures.
  void ReadInterfaceTemperatures();
  // "QINTNS_": the flow through every interface and discontinuity node.
  void ReadInterfaceFlow();
  struct TInterfaceLists {
    TStructureList& Interfaces;
    TStructureList& Discontinuities;
    std::int64_t SideNodes;
  };
  TInterfaceLists InterfaceLists() const;
  static void ClearInterfaceForces(TStructureList& AList, std::int64_t ASideNodes);
  // Record j of structure i takes AValues[AOffset + S·i + j]; nothing for no values.
  static void ReadInterfaceNodeResult(std::span<const double> AValues, std::int64_t ASideNodes, std::int64_t AOffset,
                                      TStructureForces::TResultType AType, TStructureList& AList);
  // --- loads, prescribed displacements, boundary water loads (Result2DLoadResults.cpp) ---
  // Point loads: the layout of three values per load ("FSLOAD1") or of two
  // component runs ("NFORCES" of the phase file).
  void ReadPointLoads();
  bool HasThreeValuesPerPointLoad(TFloatBlock* ABlock) const;
  void ReadPointLoadsWithMoments(TFloatBlock& ALoadBlock);
  // "TRALOAD" of the phase file with the applied, previous and dynamic parts.
  void ReadLineLoads();
  // Rebuilds the prescribed displacements from "DISPLA2" of the phase file, with their reactions.
  void ReadPrescribedDisplacements();
  // "BOUNDWP" of the step file; without step file "PRBNDWP" (else "BOUNDWP") of the groundwater file.
  void ReadBoundaryWaterLoads();
  void ReadBoundaryWaterLoadsFromWXX();
  void BuildBoundaryWaterLoads(std::string_view AFileKind, std::int64_t ASides, std::span<const std::int32_t> ANodes,
                               TFloatBlock& AValueBlock);
  // The float block of the step file when it is open and holds it, else of the phase file.
  TFloatBlock* StepElsePhaseFloatBlock(const std::string& ABlockName) const;
  // The step file's block of that name when it holds values, no error was recorded and the file is open.
  TFloatBlock* StepFloatBlock(const std::string& ABlockName) const;
  TIntegerBlock* StepIntegerBlock(const std::string& ABlockName) const;
  // True for a null block or one of AExpected values; else "Wrong size of" ALabel.
  bool CheckCount(TVirtualBlock* ABlock, std::int64_t AExpected, const char* ALabel);

  void ReadResultGroups(TResultGroupSet AResultGroups);

  std::unique_ptr<TBinaryFile> FNXXBinFile;  // flow file of the step; null when none is open
  std::unique_ptr<TBinaryFile> FWXXBinFile;  // groundwater file; null when none is open
  TProjectDir* FProjectDir = nullptr;        // not owned
  bool F2DXFormat = false;

private:
  // The cache and index modes all files of one operation are opened with.
  struct TOpenModes {
    TCacheMode Cache = cmInMemory;
    TIndexMode Index = imFullIndex;
  };
  // Opens a block file; an Exception becomes an error and null.
  std::unique_ptr<TBinaryFile> OpenBlockFile(const std::string& AFileName, TOpenModes AModes);
  // Opens the step file of AStepNr when the call type shows results and the
  // file exists, and tests its version (not for step 0). False when the
  // version refuses the file (the step file is then closed again).
  bool OpenStepFile(std::int32_t AStepNr, TOpenModes AModes);
  // The step file, then the flow, groundwater and phase files it names. False
  // when the step file's version refused it.
  bool OpenStepFiles(TOpenModes AModes);
  void OpenLoadFile(TOpenModes AModes);
  void CloseFiles() override;
  void RunSteps(std::span<const TReaderStep> ASteps);
  void ReadAllResults();
  // Material numbers per soil element, cluster after cluster, from AFile's "SOILSET".
  void ReadSoilMaterialSetsOf(TBinaryFile* AFile, std::string_view AFileKind);
  // The clusters' activity and materials from a "SMATSET" block: every
  // cluster that is not filtered (and every cluster with AAlsoFiltered).
  void ApplyClusterMaterialSets(TIntegerBlock& ABlock, std::string_view AFileKind, bool AAlsoFiltered);
  // The structure-set blocks of AFile in the order given, each used only when
  // it holds values; a missing or empty block of a type in ADisabledWhenMissing
  // switches that type off.
  void ReadStructureSets(TBinaryFile* AFile, std::span<const std::pair<const char*, TStructureType>> ABlocks,
                         std::span<const TStructureType> ADisabledWhenMissing);
  // The nodes fixed in x and y from a "DISPLA2" block (records of node, x, y).
  void ReadFixationsFrom(TFloatBlock& ABlock);
  // Two values per node of a float block into the node vector buffer (from the
  // value AOffset on); "Wrong size of" when the block is too short for the nodes.
  bool CopyNodeBlock(TFloatBlock& ABlock, std::int64_t AOffset, TContourType AContourType);
  // One value per soil stress point of a step-file block into a value buffer.
  void ReadStressPointValues(const std::string& ABlockName, TResultGroup AGroup, TSizeCheck ASizeCheck);
  // Two values per soil stress point of a step-file block into a vector buffer (z = 0).
  bool ReadStressPointVectors(const std::string& ABlockName, TBinaryFile* AFile, TSizeCheck ASizeCheck,
                              TBufSPVectorData& ABuffer, std::string_view AFileKind = "XXX");
  // A boundary of chains: ANodes of every chain one after the other, AInfo one
  // record of ARecordWidth per chain (its node count first).
  void ReadBoundaryChains(const std::string& AChainBlock, const std::string& AInfoBlock, std::int32_t ARecordWidth,
                          TQvxIntegerList* ATarget, TQvxIntegerList* AFluxTarget);

  // The calculation information and reached values the step readers fill: the
  // data model's, or a step result's for a step summary.
  TCalcInfo* FTargetCalcInfo = nullptr;
  TReached* FTargetReached = nullptr;
  TResultGroupSet FTargetGroups;
};

}  // namespace qvx
