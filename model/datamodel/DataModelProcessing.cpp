// The data model's processing after loading: what a loader's entry points run
// once the mesh, the first results, another step's results or further result
// groups are in the model, and the steps those sequences are made of.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/QvxTasks.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/PhaseData.h"
#include "model/datamodel/ConnectivitySmoother.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/StructureCable2DEmbeddedBeamBase.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureStressSmoother.h"
#include "model/datamodel/WaterLoadsPostProcessor.h"

namespace qvx {

namespace data_model_processing {

using enum TCallType;
using enum TStructureType;

// Call types 1, 2 and 9: a generated mesh or a selection, without step results.
bool IsMeshCallType(TCallType ACallType) {
  return ACallType == cltGeneratedMesh || ACallType == cltMeshPointSelection || ACallType == cltGeneratedMeshUnnamed;
}

// Call types 3, 4 and 11: previews.
bool IsPreviewCallType(TCallType ACallType) {
  return ACallType == cltWaterPreview || ACallType == cltPreview || ACallType == cltPreviewIntermediateResults;
}

bool AcceptsResults(TCallType ACallType, bool AIs3D) {
  // cltGeneratedMeshUnnamed has a sequence for 3D models alone; it is the default branch of the
  // switch in ProcessAfterResultsLoaded.
  if (IsMeshCallType(ACallType)) return AIs3D || ACallType != cltGeneratedMeshUnnamed;
  return IsPreviewCallType(ACallType) || ACallType == cltCalculationResults || ACallType == cltCurveResults;
}

bool AcceptsReload(TCallType ACallType) {
  // The same call types as in AcceptsResults without the mesh ones, which have no other step to
  // load.
  return IsPreviewCallType(ACallType) || ACallType == cltCalculationResults || ACallType == cltCurveResults;
}

[[noreturn]] void RaiseUnexpectedCallType(TCallType ACallType) {
  throw Exception(Format("Unexpected CallType: %d", {static_cast<int>(ACallType)}));
}

// The kinds whose area or length sets the longest line of the model.
constexpr TStructureType LineLengthTypes[] = {fsBeam,      fsPlate2D,         fsWell,   fsDrain, fsEmbeddedPile,
                                              fsGeoGrid2D, fsEmbeddedPileRow, fsCable2D};

// An interface with a material ID beyond this takes its soil element's material.
constexpr std::int32_t HighestInterfaceMaterialID = 999999;

// The structures' group pointers, to put back after groups that are freed again.
struct TGroupPointers {
  // Plain copies of the pointers; they stay usable as long as the groups they point to are not
  // rebuilt in between.
  TStructureGroup* Small;
  TStructureGroup* Large;
  TStructureGroup* Curved;
};

// The fewest nodes a thread bounds.
constexpr int BoundedNodesPerRange = 1 << 16;

// ABox (cleared first) grown to contain every node's coordinate (or updated
// coordinate), as ExpandToContain node by node would grow it: ranges of nodes
// bounded on many threads, their bounds joined in range order.
void BoundNodes(const TNodeList& ANodes, bool AUpdated, TBox& ABox) {
  ABox.Clear();
  struct TBounds {
    double Min[3], Max[3];
  };
  // Taken from the cleared box, so that a list without nodes, or with none that is finite, gives
  // the empty box back.
  const TBounds empty{{ABox.MinX(), ABox.MinY(), ABox.MinZ()}, {ABox.MaxX(), ABox.MaxY(), ABox.MaxZ()}};
  // Rounded up: 65,536 nodes make one range and 65,537 make two. An empty list still gets one
  // range, which then has no nodes to visit.
  const int ranges = std::max(1, (ANodes.Count() + BoundedNodesPerRange - 1) / BoundedNodesPerRange);
  std::vector<TBounds> bounds(static_cast<std::size_t>(ranges), empty);
  // The test on the squared length also leaves out a finite coordinate so large that its square
  // overflows, beyond about 1e154.
  const auto grow = [](TBounds& ABounds, const TQvxPointRec& APoint) {
    // As TBox::ExpandToContain: a point with a coordinate not finite is left out.
    if (!std::isfinite(APoint.SqrLength())) return;
    const double c[3] = {APoint.X, APoint.Y, APoint.Z};
    for (int k = 0; k < 3; ++k) {
      // fmin and fmax prefer a number to a NaN, so a bound that starts as NaN is replaced by the
      // first coordinate.
      ABounds.Min[k] = std::fmin(ABounds.Min[k], c[k]);
      ABounds.Max[k] = std::fmax(ABounds.Max[k], c[k]);
    }
  };
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Bound nodes",
      [&](int AFrom, int ATo) {
        // ATo is included in the range.
        for (int r = AFrom; r <= ATo; ++r) {
          // Each range writes to its own slot, so the threads need no lock.
          TBounds& own = bounds[static_cast<std::size_t>(r)];
          // The last range is cut off at the node count: with 70,000 nodes, range 1 covers nodes
          // 65,536 to 69,999.
          const int last = std::min(ANodes.Count(), (r + 1) * BoundedNodesPerRange);
          for (int i = r * BoundedNodesPerRange; i < last; ++i) {
            const TNode node = ANodes.Items(i);
            grow(own, AUpdated ? node.UpdatedCoord() : node.Coord());
          }
        }
      },
      ranges, 1, tppNormal);
  // Joined after the threaded loop.
  TBounds all = empty;
  for (const TBounds& b : bounds)
    for (int k = 0; k < 3; ++k) {
      all.Min[k] = std::fmin(all.Min[k], b.Min[k]);
      all.Max[k] = std::fmax(all.Max[k], b.Max[k]);
    }
  ABox.SetMinX(all.Min[0]);
  ABox.SetMinY(all.Min[1]);
  ABox.SetMinZ(all.Min[2]);
  ABox.SetMaxX(all.Max[0]);
  ABox.SetMaxY(all.Max[1]);
  ABox.SetMaxZ(all.Max[2]);
}

}  // namespace data_model_processing

namespace dmp = data_model_processing;

// --- entry points -----------------------------------------------------------------------

void TDataModel::ProcessAfterMeshLoaded(bool AUsingProjectDatabase) {
  if (FIs3D) FZirStrMatSets.MergeAnchorGrout();
  // Sets FGeometryBounds, which determineDeformedGeometryBounds copies later when the mesh is not
  // updated.
  InitializeXZDiagonal();
  const bool meshOnly = dmp::IsMeshCallType(FCallType);
  if (FIs3D) {
    if (!AUsingProjectDatabase) InitializeStructuralElements();
    initializeStructures();
  } else {
    initializeStructures();
    // Plane models with step results alone create forces here; a bare mesh has none to show.
    if (!meshOnly) FStructureList.CreateForces();
  }
  if (meshOnly) {
    SwitchOnAllSoil();
    SwitchOnAllStructures();
  }
  // Must precede the numbering below, which continues from the number of stress points in
  // FStressPoints at that moment.
  if (FIs3D && !AUsingProjectDatabase) InitializeStressPoints();
  numberStructureStressPoints();
  ResetStateParameterCounts();
  determineSoilModelTypes();
  SetLoadedResultGroups(FInitialResultGroups);
}

// Runs the sequence for the dimension and call type. The sequences differ in order as well as in
// content, so a step moved in one need not fit the others. Steps that read the lists by structure
// type come after initializeStructures or FillStructureTypeList, which fill them.
void TDataModel::ProcessAfterResultsLoaded() {
  using enum TCallType;
  // Checked first, so that a call type without a sequence changes nothing.
  if (!dmp::AcceptsResults(FCallType, FIs3D)) throw Exception("ProcessAfterResultsLoaded unexpected CallType");
  UpdateCalcInfo();
  determineDeformedGeometryBounds();
  freeDerivedGeometry();
  const TResultGroupSet loaded = LoadedResultGroups();
  // In 3D this gates the smoothing of structure stresses and the declaration of state parameters;
  // the other two previews go without both.
  const bool results = FCallType == cltCalculationResults || FCallType == cltPreviewIntermediateResults;
  if (FIs3D) {
    switch (FCallType) {
      case cltGeneratedMesh:
      case cltMeshPointSelection:
        initializeStructures();
        InitializeSoilAdjacencies(false);
        TestCurvedSoil();
        calculateClusterCenterPoints();
        if (FCallType == cltGeneratedMesh) {
          DetermineAllMagnitudeExtents();
          InitializeActiveLoadsCounters();
        }
        determineSoilModelTypes();
        FixGroutMaterials();
        break;
      case cltWaterPreview:
      case cltPreview:
      case cltCalculationResults:
      case cltPreviewIntermediateResults:
        initializeStructures();
        // Looks for water loads in the list by structure type, so initializeStructures has to come
        // first.
        FixWaterLoadsWithFixities();
        InitializeSoilAdjacencies(false);
        TestCurvedSoil();
        calculateClusterCenterPoints();
        // Also reads the list by type, and replaces material IDs of interfaces with those of their
        // soil.
        FixInterfaceMat();
        // The extrapolation receives the structure list, so it runs before the structure stresses
        // are smoothed.
        FillStressPointsAndNodesGroup(loaded);
        DetermineAllMagnitudeExtents();
        InitializeActiveLoadsCounters();
        if (results) SmoothStructureStresses();
        CheckUsedSoilModel();
        determineSoilModelTypes();
        if (results) DeclareStateParameters();
        FixGroutMaterials();
        break;
      case cltCurveResults:
        // Curve results skip the extents, the load flag, the water loads and the smoothing.
        // initializeStructures builds no groups for them either.
        InitializeSoilAdjacencies(false);
        initializeStructures();
        FillStressPointsAndNodesGroup(loaded);
        CheckUsedSoilModel();
        determineSoilModelTypes();
        DeclareStateParameters();
        FixGroutMaterials();
        break;
      default:  // call type 9
        InitializeSoilAdjacencies(false);
        TestCurvedSoil();
        initializeStructures();
        determineSoilModelTypes();
        FixGroutMaterials();
        break;
    }
  } else if (FCallType == cltGeneratedMesh || FCallType == cltMeshPointSelection) {
    initializeStructures();
    InitializeSoilAdjacencies(false);
    TestCurvedSoil();
    calculateClusterCenterPoints();
    DetermineAllMagnitudeExtents();
    InitializeActiveLoadsCounters();
    determineSoilModelTypes();
    FixWaterLoadsWithFixities();
    UpdateSoilWaterAdjacencies();
    FixGroutMaterials();
  } else {
    // initializeStructures fills these lists again below; this first call makes them and the
    // global IDs available while the adjacencies are built.
    FillStructureTypeList();
    InitializeSoilAdjacencies(false);
    TestCurvedSoil();
    initializeStructures();
    // Both link steps go through the lists by type and hand the linked soil elements to embedded
    // pile rows and cables.
    BuildEmbeddedPileRowSoilLink();
    BuildCableSoilLink();
    if (FCallType != cltCurveResults) FixWaterLoadsWithFixities();
    UpdateSoilWaterAdjacencies();
    FillStressPointsAndNodesGroup(loaded);
    CheckUsedSoilModel();
    determineSoilModelTypes();
    DeclareStateParameters();
    DetermineAllMagnitudeExtents();
    InitializeActiveLoadsCounters();
  }
  // The unnamed mesh is not switched on here, whereas ProcessAfterMeshLoaded does so for the three
  // mesh call types.
  if (FCallType == cltGeneratedMesh || FCallType == cltMeshPointSelection) {
    SwitchOnAllSoil();
    SwitchOnAllStructures();
  }
}

void TDataModel::ProcessAfterReLoaded() {
  // Checked before anything is touched, so an unexpected call type leaves the model as it was.
  if (!dmp::AcceptsReload(FCallType)) dmp::RaiseUnexpectedCallType(FCallType);
  UpdateCalcInfo();
  determineDeformedGeometryBounds();
  const bool curves = FCallType == TCallType::cltCurveResults;
  const TResultGroupSet loaded = LoadedResultGroups();
  // Rebuilds what hangs on the structures, including the connectivity displacements. The soil
  // adjacencies are not initialized anew for another step; their water part is updated below.
  initializeStructures();
  if (FIs3D) {
    if (!curves) {
      DetermineAllMagnitudeExtents();
      InitializeActiveLoadsCounters();
      FixWaterLoadsWithFixities();
    }
    UpdateSoilWaterAdjacencies();
    FillStressPointsAndNodesGroup(loaded);
    determineSoilModelTypes();
    CheckUsedSoilModel();
    DeclareStateParameters();
    // On a reload the smoothing is part of the 3D sequence alone, and it comes after the results
    // were filled in.
    if (!curves) SmoothStructureStresses();
  } else {
    if (!curves) FixWaterLoadsWithFixities();
    UpdateSoilWaterAdjacencies();
    FillStressPointsAndNodesGroup(loaded);
    determineSoilModelTypes();
    CheckUsedSoilModel();
    DeclareStateParameters();
    if (!curves) {
      DetermineAllMagnitudeExtents();
      InitializeActiveLoadsCounters();
    }
  }
}

void TDataModel::ProcessAfterLoadResultGroups(TResultGroupSet AResultGroups) {
  // A mesh has no step results, so the request is ignored without an exception.
  if (dmp::IsMeshCallType(FCallType)) return;
  // A project file is accepted here although neither AcceptsReload nor AcceptsResults allows it.
  if (!dmp::AcceptsReload(FCallType) && FCallType != TCallType::cltProjectFile) dmp::RaiseUnexpectedCallType(FCallType);
  FillStressPointsAndNodesGroup(AResultGroups);
  SmoothStructureStresses();
}

// Filters everything first and then lifts the filter from the elements the curves use. One used
// element is enough to lift it from its whole cluster.
void TDataModel::EnableSoilUsedforCurves() {
  for (TSoilElem* element : FSoilElementList)
    if (element) element->SetIsFiltered(true);
  for (TCluster* cluster : FClusters) cluster->SetIsFiltered(true);
  std::unordered_set<TNode, TNodeHandleHash> seen;
  auto nodes = std::make_unique<std::vector<TNode>>();
  for (const TSoilElemGlobalID id : FSoilUsedForCurves) {
    TSoilElem* element = FSoilElementList.Get(id);
    // An ID without an element in the list is passed over.
    if (!element) continue;
    element->SetIsFiltered(false);
    if (TCluster* cluster = element->Cluster()) cluster->SetIsFiltered(false);
    // Neighbouring elements share nodes; the seen set lets each soil node in once, and empty
    // handles stay out.
    for (const TNode node : element->Nodes())
      if (node && seen.insert(node).second) nodes->push_back(node);
  }
  // The structure nodes are appended as they stand, without passing through the seen set.
  nodes->insert(nodes->end(), FStructureNodesUsedForCurves.begin(), FStructureNodesUsedForCurves.end());
  // Being stable, the sort keeps a soil node ahead of a structure node with the same ID.
  std::stable_sort(nodes->begin(), nodes->end(), [](const TNode& A, const TNode& B) { return A.ID() < B.ID(); });
  FFilteredNodes = std::move(nodes);
}

// --- public steps -----------------------------------------------------------------------

void TDataModel::UpdateCalcInfo() {
  const TPhaseData* phase = FPhases ? GetPhaseData(FPhaseNr) : nullptr;
  // Without phases, or without data for this phase, the calculation info keeps its values.
  if (!phase) return;
  FCalcInfo->SetCalculationTypeFromPhase(phase->Parameters().CalcType);
  FCalcInfo->SetLoadType(phase->Parameters().LoadInput);
}

void TDataModel::InitializeXZDiagonal() {
  // For curve results the bounds and both diagonals stay as they are.
  if (FCallType == TCallType::cltCurveResults) return;
  dmp::BoundNodes(FNodes, false, FGeometryBounds);
  if (FGeometryBounds.IsEmpty()) {
    FXZDiagonal = FMeshDiag = 0.0;
    return;
  }
  const double dx = FGeometryBounds.MaxX() - FGeometryBounds.MinX();
  const double dy = FGeometryBounds.MaxY() - FGeometryBounds.MinY();
  const double dz = FGeometryBounds.MaxZ() - FGeometryBounds.MinZ();
  // For a model of 3 by 12 by 4 in x, y and z, the XZ diagonal is 5 and the mesh diagonal 13.
  FXZDiagonal = std::sqrt(dx * dx + dz * dz);
  FMeshDiag = std::sqrt(dx * dx + dz * dz + dy * dy);
}

void TDataModel::FillStructureTypeList() {
  for (TStructureList& list : FStructureTypeList) list.Clear();
  std::int32_t position = 0;
  for (TStructure* structure : FStructureList) {
    GetStructureTypeList(structure->StructureType()).Add(structure);
    // The global ID is the zero-based position in FStructureList, so it is valid until that list
    // changes and has to be assigned again then.
    structure->SetGlobalID(position++);
  }
}

void TDataModel::FillStressPointsAndNodesGroup(TResultGroupSet AResultGroups) {
  FResultData->InterpolateData(AResultGroups, FNodes, FSoilElementList);
  // Curve results are interpolated but not extrapolated to the nodes and structures.
  if (FCallType != TCallType::cltCurveResults)
    FResultData->ExtrapolateData(AResultGroups, FNodes, FSoilElementList, &FStructureList, FSoilStructureLink.get());
}

void TDataModel::InitializeActiveLoadsCounters() {
  // Sets a flag, not a count: one distributed, line or point load is enough. Water loads, type
  // fsWDistLoad, do not count.
  FHasLoads = std::any_of(FStructureList.begin(), FStructureList.end(), [](const TStructure* s) {
    const TStructureType type = s->StructureType();
    return type == TStructureType::fsDistLoad || type == TStructureType::fsLineLoad ||
           type == TStructureType::fsPointLoad;
  });
}

void TDataModel::CheckUsedSoilModel() {
  // Reset first, because the loop below can turn the flags on but not off.
  FCamClay = FSoftening = FUserDefined = false;
  for (const TCluster* cluster : FClusters) {
    if (!cluster->HasMaterial()) continue;
    const TMaterialProperties& properties = cluster->MaterialProperties();
    FCamClay = FCamClay || properties.IsMaterialCamClay;
    FSoftening = FSoftening || properties.IsMaterialSoftening;
    FUserDefined = FUserDefined || properties.IsMaterialUserDefined;
    // Once the three flags are set, further clusters cannot change them.
    if (FCamClay && FSoftening && FUserDefined) break;
  }
}

// Smooths twice: with the model's own groups and continuous node pairs into SmoothedForces, then
// with temporary groups and a forcing strategy into SmoothedForcesIgnoringDiscontinuities.
void TDataModel::SmoothStructureStresses() {
  {
    const TNormalSmoothingStrategy strategy(FContinuousNodePairs);
    TStructureStressSmoother smoother(
        strategy, FSmallLargeStructureGroupList, FCurvedStructureGroupList,
        [](TStructure& AStructure) -> TStructureForcesList& { return AStructure.SmoothedForces(); }, FSoilElementList);
    smoother.Execute();
  }
  // The groups built for the second pass are freed after it, while the
  // structures point to the groups they were put in: each structure gets its
  // own groups back, so that none points to a freed group (the model's groups
  // are not rebuilt for call type 6).
  std::vector<dmp::TGroupPointers> groups;
  groups.reserve(static_cast<std::size_t>(FStructureList.Count()));
  for (const TStructure* s : FStructureList) groups.push_back({s->SmallGroup(), s->LargeGroup(), s->CurvedGroup()});
  {
    const TForcedSmoothingStrategy strategy;
    // These lists own their groups and free them at the end of this block, so the pointers must be
    // put back inside it.
    TStructureGroupList smallLarge{true};
    TStructureGroupList curved{true};
    BuildSmallAndLargeStructureGroups(strategy, FStructureList, FIs3D, smallLarge);
    BuildCurvedStructureGroups(strategy, FStructureList, FIs3D, curved);
    TStructureStressSmoother smoother(
        strategy, smallLarge, curved,
        [](TStructure& AStructure) -> TStructureForcesList& {
          return AStructure.SmoothedForcesIgnoringDiscontinuities();
        },
        FSoilElementList);
    smoother.Execute();
    std::size_t i = 0;
    for (TStructure* s : FStructureList) {
      // Matched by position, which relies on FStructureList keeping its order since the pointers
      // were saved.
      const dmp::TGroupPointers& own = groups[i++];
      s->SetSmallGroup(own.Small);
      s->SetLargeGroup(own.Large);
      s->SetCurvedGroup(own.Curved);
    }
  }
  buildStructureGroups();
}

// Material IDs of grout bodies count on after those of embedded piles; this makes them start at 0.
// With 3 pile materials, ID 5 becomes 2 and ID 2 stays. A second run could shift again, 7 to 4 to
// 1, so it must run once for freshly loaded IDs.
void TDataModel::FixGroutMaterials() {
  constexpr TStructureType pile = TStructureType::fsEmbeddedPile;
  // The count comes from FMaterialList if there is one, otherwise from FMaterialXList.
  const std::int32_t n = FMaterialList ? MaterialCountForStructureType(FMaterialList.get(), pile)
                                       : MaterialXCountForStructureType(FMaterialXList.get(), pile);
  for (TStructure* structure : FStructureList)
    if (structure->StructureType() == TStructureType::fsAnchorGroutBody && structure->MaterialID() >= n)
      structure->SetMaterialID(structure->MaterialID() - n);
}

void TDataModel::FixInterfaceMat() {
  for (TStructure* structure : GetStructureTypeList(TStructureType::fsInterface)) {
    auto* interface = dynamic_cast<TStructureInterface*>(structure);
    const std::int32_t id = structure->MaterialID();
    if (!interface || std::abs(id) <= dmp::HighestInterfaceMaterialID || !interface->SoilElem()) continue;
    const std::int32_t soilID = std::abs(interface->SoilElem()->MaterialID());
    // The sign of the interface's own ID is kept and that of the soil dropped: -1000000 next to
    // soil material 7 becomes -7, while 999999 is left alone.
    structure->SetMaterialID(id < 0 ? -soilID : soilID);
  }
}

void TDataModel::FixWaterLoadsWithFixities() {
  // Saves building the processor when the model has no water loads; the type lists must be filled
  // by now.
  if (GetStructureTypeList(TStructureType::fsWDistLoad).Count() == 0) return;
  TWaterLoadsPostProcessor processor(this);
  processor.Execute();
}

void TDataModel::BuildCableSoilLink() {
  for (TStructure* structure : GetStructureTypeList(TStructureType::fsCable2D))
    if (auto* cable = dynamic_cast<TStructureCable2DEmbeddedBeamBase*>(structure)) ApplySoilLinkToStructure(*cable);
}

void TDataModel::BuildEmbeddedPileRowSoilLink() {
  for (TStructure* structure : GetStructureTypeList(TStructureType::fsEmbeddedPileRow))
    if (auto* row = dynamic_cast<TStructureCable2DEmbeddedBeamBase*>(structure)) ApplySoilLinkToStructure(*row);
}

void TDataModel::ApplySoilLinkToStructure(TStructureCable2DEmbeddedBeamBase& ACableOrEmbeddedBeamStructure) {
  // Null to begin with, so that soil the link does not fill in is passed on as null. The two sides
  // are needed for the call but not used afterwards.
  TSoilElem* first = nullptr;
  TSoilElem* second = nullptr;
  TModelComponentType firstSide = TModelComponentType::esNone;
  TModelComponentType secondSide = TModelComponentType::esNone;
  FSoilStructureLink->GetLinkedSoil(&ACableOrEmbeddedBeamStructure, first, second, firstSide, secondSide);
  ACableOrEmbeddedBeamStructure.SetSoil1(first);
  ACableOrEmbeddedBeamStructure.SetSoil2(second);
}

// --- private steps ----------------------------------------------------------------------

void TDataModel::initializeStructures() {
  // Post-processing comes first, since the connectivity directions, the type lists and the groups
  // are all derived from the structures.
  postProcessStructures();
  FillStructureTypeList();
  buildStructureGroups();
}

void TDataModel::postProcessStructures() {
  for (TStructure* structure : FStructureList) structure->PostProcess();
  TConnectivityDisplacementData& connectivity = FResultData->ConnectivityDisplacementData();
  // Needed on each run, because Fill adds to the vectors that are already there.
  connectivity.Clear();
  connectivity.Fill(FIs3D, FStructureList);
  connectivity.Normalize();
  // Runs on unit vectors and is not followed by another Normalize, so vectors between corners can
  // be shorter: halfway between a displaced corner and one without a vector, the length is 0.5.
  if (!FIs3D) TConnectivitySmoother().Execute(connectivity, FSoilElementList, FIs3D, FGenInfo->NrNodesPerElement());
  determineMaxLineLength();
}

void TDataModel::determineMaxLineLength() {
  double longest = 0.0;
  for (const TStructure* structure : FStructureList) {
    const TStructureType type = structure->StructureType();
    // Interfaces count in plane models alone; without a structure that counts, the longest line is
    // 0.
    const bool counts = std::find(std::begin(dmp::LineLengthTypes), std::end(dmp::LineLengthTypes), type) !=
                            std::end(dmp::LineLengthTypes) ||
                        (!FIs3D && type == TStructureType::fsInterface);
    if (counts) longest = std::max(longest, structure->GetAreaLength());
  }
  FResultData->SetMaxLineLength(longest);
}

void TDataModel::buildStructureGroups() {
  if (FCallType == TCallType::cltCurveResults) return;
  const TNormalSmoothingStrategy strategy(FContinuousNodePairs);
  BuildSmallAndLargeStructureGroups(strategy, FStructureList, FIs3D, FSmallLargeStructureGroupList);
  BuildCurvedStructureGroups(strategy, FStructureList, FIs3D, FCurvedStructureGroupList);
}

void TDataModel::numberStructureStressPoints() {
  // Structure stress points continue the numbering: with 100 points in FStressPoints, the first
  // one here gets 101.
  std::int32_t number = FStressPoints.Count() + 1;
  for (const TStructure* structure : FStructureList)
    for (TStructureStressPoint* point : structure->StressPoints()) point->SetGlobalID(number++);
}

void TDataModel::determineDeformedGeometryBounds() {
  // With an updated mesh the box follows the updated coordinates; otherwise it is a copy of the
  // undeformed one, which InitializeXZDiagonal must have set.
  if (FCalcInfo->UpdatedMesh()) {
    dmp::BoundNodes(FNodes, true, FDeformedGeometryBounds);
  } else {
    FDeformedGeometryBounds.Clear();
    FDeformedGeometryBounds.Assign(FGeometryBounds);
  }
}

void TDataModel::calculateClusterCenterPoints() {
  for (TCluster* cluster : FClusters) cluster->CalculateCenterPoint();
}

void TDataModel::determineSoilModelTypes() {
  // Built up from nothing, so that types no cluster uses any more drop out.
  FSoilModelTypeSet = {};
  for (const TCluster* cluster : FClusters) {
    // The model holds its materials in one of two forms; without an FMaterialList the type is
    // taken from the cluster's MaterialX.
    const TSoilModelType type =
        FMaterialList ? SoilModelTypeOfMaterial(cluster->Material()) : SoilModelTypeOfMaterialX(cluster->MaterialX());
    FSoilModelTypeSet.Include(type);
  }
}

}  // namespace qvx
