/*
 * Opens a project, walks its calculation steps and copies the results of chosen points into the
 * curve data, either for every result type at the first step of each phase or for given steps and
 * types. Both ways end in mine, which narrows the model to the points' soil elements, makes each
 * step current, loads the needed result groups and lets a TMinedPointValues read and store the
 * values. The step list built by the constructor fixes the index of each step record. The elements
 * and structures chosen by the last job are remembered, to tell whether the current step must be
 * read again.
 */
#include "features/curves/CurvesDataMiner.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "core/HiddenSettings.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "loaders/resultfiles/DataLoader.h"
#include "model/CalcInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/ResultGroups.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureLoads.h"
#include "project/manager/PhaseDataListOperations.h"
#include "project/manager/VistarProjectManager.h"
#include "results/DataProviderRegistry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace curves_data_miner_detail {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One global switch decides which of the element's two material descriptions is asked.
bool isNonPorous(const TSoilElem& AElement) {
  return UseLegacyMaterials() ? IsSoilNonPorous(AElement.Material()) : IsSoilMXNonPorous(AElement.MaterialX());
}

bool holdsNode(const TSoilElem& AElement, std::int32_t ANodeID) {
  for (std::int32_t i = 0; i < AElement.NodeCount(); ++i) {
    const TNode node = AElement.Node(i);
    if (node && node.ID() == ANodeID) return true;
  }
  return false;
}

// Gives an empty node when the element does not hold the number. readPoint calls it with an
// element that was found by the same number.
TNode nodeOf(const TSoilElem& AElement, std::int32_t ANodeID) {
  for (std::int32_t i = 0; i < AElement.NodeCount(); ++i) {
    const TNode node = AElement.Node(i);
    if (node && node.ID() == ANodeID) return node;
  }
  return {};
}

// The reached values of the loaded step as the record's project data.
void fillStepRecord(TStepData& ARecord, const TMinedStep& AStep, std::int32_t APrevious, TDataModel& AModel,
                    bool ADynamic) {
  // APrevious is a position in the step list, not a step number: the callers pass the record's own
  // index minus one, so the first record gets -1.
  ARecord.PrevStepNr = APrevious;
  ARecord.GlobalStepNr = AStep.StepNr;
  ARecord.PhaseNumber = AStep.PhaseNr;
  ARecord.ValidData = true;
  ARecord.IsResetDisplacementsToZero = false;
  ARecord.Is3D = AModel.Is3D();
  ARecord.IsDynamic = ADynamic;
  // Entries not set below stay NaN, and so does everything but the step number when the model has
  // no reached values.
  ARecord.ProjectData.fill(kNaN);
  ARecord.ProjectData[1] = AStep.StepNr;
  const TReached* r = AModel.Reached();
  if (!r) return;
  ARecord.ProjectData[2] = r->SumMTime();
  ARecord.ProjectData[3] = r->SumMDynTime();
  ARecord.ProjectData[5] = r->ForceX();
  ARecord.ProjectData[6] = r->ForceY();
  ARecord.ProjectData[7] = r->ForceZ();
  ARecord.ProjectData[11] = r->SumMWeight();
  ARecord.ProjectData[15] = r->SumMArea();
  ARecord.ProjectData[16] = r->SumMStage();
  ARecord.ProjectData[17] = r->SumMSf();
  ARecord.ProjectData[19] = r->PPMax();
  ARecord.ProjectData[25] = r->RelStiff();
  ARecord.ProjectData[26] = r->GlobalError();
}

// The record of a step whose stored results could not be read: a step of the curves without values, that keeps
// why (the loader's problems).
void markUnreadable(TStepData& ARecord, const TMinedStep& AStep, std::int32_t APrevious, std::string AWhy) {
  while (!AWhy.empty() && (AWhy.back() == '\n' || AWhy.back() == '\r')) AWhy.pop_back();
  // The record is replaced as a whole, so that nothing of an earlier successful reading of the
  // step remains in it.
  ARecord = TStepData::Initialized();
  ARecord.PrevStepNr = APrevious;
  ARecord.GlobalStepNr = AStep.StepNr;
  ARecord.PhaseNumber = AStep.PhaseNr;
  ARecord.ValidData = true;
  ARecord.ProjectData[1] = AStep.StepNr;
  // The line break is added only when there is a reason to show. Trailing breaks were cut above,
  // so a text of nothing but line breaks counts as no reason.
  ARecord.Problem =
      Format(TranslateText("Could not read step %d"), {AStep.StepNr}) + (AWhy.empty() ? "" : "\r\n") + AWhy;
}

}  // namespace curves_data_miner_detail

using namespace curves_data_miner_detail;

TMinedPointValues::TMinedPointValues(TDataModel& AModel, TDataForCurvesOf<TDataForCurves>& AData)
    : FModel(AModel), FData(AData), FResultFilter(std::make_unique<TResultFilter>(&AModel)) {
  // Set before any reading, because readPoint asks this filter whether a stress point's result is
  // to be left out.
  FResultFilter->SetShowStressForNonPorous(TShowStressForNonPorous::ssfnpAlways);
}

// Defined here, where TResultFilter is a complete type, as deleting the filter requires.
TMinedPointValues::~TMinedPointValues() = default;

bool TMinedPointValues::IsLoadContourType(TContourType AContourType) {
  // The two ranges rest on the order of the enumeration: a type inserted between ctF and ctsigz,
  // or between ctM and ctMz, becomes a load type.
  const auto c = static_cast<std::int32_t>(AContourType);
  return (c >= static_cast<std::int32_t>(TContourType::ctF) && c <= static_cast<std::int32_t>(TContourType::ctsigz)) ||
         (c >= static_cast<std::int32_t>(TContourType::ctM) && c <= static_cast<std::int32_t>(TContourType::ctMz)) ||
         AContourType == TContourType::ctBendingMoment2D;
}

void TMinedPointValues::Read(std::int32_t AStepNr, std::span<const TNodeStressPoint* const> APoints,
                             std::span<const TContourType> AResults, bool AMissingTypesAllowed) {
  for (const TNodeStressPoint* point : APoints) {
    if (!point) continue;
    // Each pair of point and type has its own try block, so in discovery a failure costs that one
    // pair only. Otherwise the first failure ends the reading, and the values stored before it
    // stay.
    for (const TContourType c : AResults) {
      try {
        readPoint(AStepNr, *point, c);
      } catch (const Exception&) {
        // Discovery asks every result type: one the providers cannot give is absent.
        if (!AMissingTypesAllowed) throw;
      }
    }
  }
}

void TMinedPointValues::store(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType,
                              std::int32_t AIndex, double AValue) {
  FData.GetCurvesData().SetResultData(APoint, AStepNr, AContourType, AIndex, AValue);
}

void TMinedPointValues::readPoint(std::int32_t AStepNr, const TNodeStressPoint& APoint, TContourType c) {
  TResultData* results = FModel.ResultData();
  if (!results) return;
  // Starts as true, so a provider call that leaves the flag untouched counts as failed and nothing
  // is stored.
  bool failed = true;
  switch (const TNSPMPType kind = APoint.NSPMPType()) {
    case TNSPMPType::nspmpNode: {
      TSoilElem* element = TCurvesDataMiner::SoilElementOfNode(FModel.SoilElementList(), APoint.ID());
      if (!element) return;
      const TNode node = nodeOf(*element, APoint.ID());
      const double value = results->GetSoilNodeScalarData(c, element, node, 0, kNaN, false, &failed);
      if (!failed) store(APoint, AStepNr, c, 0, value);
      // Comes after the node's own value is stored, because readLoads compares the loads with what
      // is stored already.
      readLoads(AStepNr, APoint, c, node, nullptr);
      return;
    }
    case TNSPMPType::nspmpStressPoint: {
      TStressPoint* sp = FModel.GetStressPoint(APoint.ID(), true);
      TSoilElem* element = sp ? FModel.GetStressPointSoil(sp, false) : nullptr;
      // The null test must stay first, as the filter takes the element by reference.
      if (!element || !results->IsContourTypePresent(c) || FResultFilter->IsResultFiltered(c, *element)) return;
      // A state parameter is not one value but one per index, so it leaves for its own loop before
      // the single read below.
      if (c == TContourType::ctStateParameter) return readStateParameters(AStepNr, APoint, element, sp);
      const double value = results->GetScalarData(c, element, sp, 0, kNaN, &failed);
      if (!failed) store(APoint, AStepNr, c, 0, value);
      return;
    }
    case TNSPMPType::nspmpStructureNode: {
      TStructure* structure = FModel.StructureList().FindElement(APoint.StructureType(), APoint.StructureID());
      if (!structure || !structure->GetEnabled()) return;
      TNode node;
      // The structure is searched for its own node of that number; the loop ends at the first
      // match, and a structure without one stores nothing.
      for (std::int32_t i = 0; i < structure->Nodes().Count() && !node; ++i)
        if (const TNode n = structure->Nodes().Items(i); n && n.ID() == APoint.ID()) node = n;
      if (!node) return;
      const double value = results->GetStructureNodeContourTypeScalar(c, structure, node, false, &failed);
      if (!failed) store(APoint, AStepNr, c, 0, value);
      readLoads(AStepNr, APoint, c, node, structure);
      return;
    }
    case TNSPMPType::nspmpStructureStressPoint: {
      TStructure* structure = FModel.StructureList().FindElement(APoint.StructureType(), APoint.StructureID());
      if (!structure) return;
      TStressPoint* sp = nullptr;
      for (std::int32_t i = 0; i < structure->NrStressPoints() && !sp; ++i)
        if (TStressPoint* s = structure->GetStressPoints(i); s && s->ID() == APoint.ID()) sp = s;
      if (!sp) return;
      const double value = results->GetStructureStressPointScalarData(c, structure, sp, &failed);
      if (!failed) store(APoint, AStepNr, c, 0, value);
      return;
    }
    case TNSPMPType::nspmpSoilMaterialPoint: {
      // Material points exist in material-point projects of the new kernel only.
      if (!FModel.IsTessik() || !FModel.IsMPM()) return;
      // This call reports no failure flag, so the NaN passed as its default is what tells that
      // there is no value.
      const double value = results->GetSoilMaterialPointScalarData(c, APoint.MaterialPoint(), 0, kNaN);
      if (!std::isnan(value)) store(APoint, AStepNr, c, 0, value);
      return;
    }
    default: throw Exception(Format("Unsupported NSPMP type encountered: %d", {static_cast<int>(kind)}));
  }
}

void TMinedPointValues::readStateParameters(std::int32_t AStepNr, const TNodeStressPoint& APoint, TSoilElem* AElement,
                                            TStressPoint* AStressPoint) {
  TResultData& results = *FModel.ResultData();
  // The count is one figure for the whole model, so an index may have no value at this stress
  // point; such an index is skipped and the loop goes on.
  const std::int32_t count = FModel.MaxNumberStateParameters();
  for (std::int32_t index = 0; index < count; ++index) {
    bool failed = true;
    const double value =
        results.GetScalarData(TContourType::ctStateParameter, AElement, AStressPoint, index, kNaN, &failed);
    // Tested before the parameter is registered below, so that a point lists only parameters for
    // which it has a value.
    if (failed || std::isnan(value)) continue;
    TStateParameterRec parameter;
    TQuantityType_DataModel quantity{};
    FModel.GetStateParameterData(index, parameter, quantity);
    FData.StateParametersForAllPhases().Add(APoint, parameter);
    store(APoint, AStepNr, TContourType::ctStateParameter, index, value);
  }
}

TNode TMinedPointValues::soilNodeAt(const TQvxPointRec& APosition) {
  TSoilElem* element = nullptr;
  // Being inside an element is not enough: one of its nodes must match the position. Otherwise the
  // result is an empty node, and readLoads goes on with the structure's own node.
  if (!FModel.FindSoilElementAt(APosition, element, {}, false) || !element) return {};
  for (std::int32_t i = 0; i < element->NodeCount(); ++i)
    if (const TNode node = element->Node(i); node && node.Coord() == APosition) return node;
  return {};
}

void TMinedPointValues::readLoads(std::int32_t AStepNr, const TNodeStressPoint& APoint, TContourType c,
                                  const TNode& ANode, const TStructure* AOwnStructure) {
  // Step 0 never gets load values, nor does a quantity that is not a load.
  if (AStepNr == 0 || !IsLoadContourType(c) || !ANode) return;
  TNode node = ANode;
  // Only the node to look up changes. The values found are still stored under APoint, so a pile's
  // point shows the load that acts on the soil node.
  switch (APoint.StructureType()) {
    case TStructureType::fsEmbeddedPile:
    case TStructureType::fsEmbeddedPileRow:
    case TStructureType::fsCable2D:
    case TStructureType::fsCable3D:
      // The loads of an embedded structure act on the soil node at its place.
      if (const TNode soil = soilNodeAt(ANode.Coord())) node = soil;
      break;
    default: break;
  }
  TResultData& results = *FModel.ResultData();
  for (TStructure* structure : FModel.StructureList().CreateStructureListUsingNode(node.ID())) {
    if (!dynamic_cast<TStructureLoad*>(structure)) continue;
    // A load that reaches outside the box of the point's structure is not counted as that
    // structure's. Soil nodes pass no structure, so every load at the node competes for them.
    if (AOwnStructure && !AOwnStructure->BoundingBox().Contains(structure->BoundingBox(), 1e-12)) continue;
    bool failed = true;
    const double value = results.GetStructureNodeContourTypeScalar(c, structure, node, false, &failed);
    if (failed || std::isnan(value)) continue;
    const double stored = FData.GetCurvesData().GetResultData(APoint, AStepNr, c, 0);
    // Of several values the one of largest magnitude wins and keeps its sign. With -5 stored, a
    // load of 3 changes nothing and a load of -7 replaces it.
    if (std::isnan(stored) || std::fabs(value) > std::fabs(stored)) store(APoint, AStepNr, c, 0, value);
  }
}

TCurvesDataMiner::TCurvesDataMiner(const std::string& AProjectFileName, bool AIsNDMEnabled)
    : FIsNDMEnabled(AIsNDMEnabled) {
  FPM = std::make_unique<TVistarProjectManager>(nullptr, "", AProjectFileName, TCallType::cltProjectFile,
                                                TOpenMode::smStandalone, TNodeSelectionMode::nsmNone);
  // A step that cannot be read is said by the curve data, once (TellUnreadableSteps), not at every reading.
  FPM->SetLoadFailuresShown(false);
  // Must precede InitializeProject; the same facade also serves the step list below.
  if (FIsNDMEnabled) FPM->InitializeProjectDBFacade();
  if (!FPM->InitializeProject(0)) {
    // The loader may not exist yet when opening fails; the message then goes without its problems.
    const TDataLoader* loader = FPM->DataLoader();
    throw Exception("Unable to open the project for curves." +
                    (loader ? std::string(" ") + loader->LoadProblems() : std::string()));
  }
  const std::unique_ptr<TObjectList<TStep>> steps =
      TPhaseDataListOperations(FPM->PhaseList())
          .CreateExistingStepsList(FIsNDMEnabled, FPM->DBFacade(), FPM->ProjectDir(), ssAllExistingInPhase);
  for (std::int32_t i = 0; steps && i < steps->Count(); ++i) {
    const TStep* step = steps->Items(i);
    // The order of this list matters: the position of a step here is the index of its record in
    // the curve data.
    FStepList.push_back({step->PhaseNr(), step->StepNr().FValue});
  }
}

TCurvesDataMiner::~TCurvesDataMiner() = default;

const TDataModel* TCurvesDataMiner::DataModel() const { return FPM ? FPM->DataModel() : nullptr; }

// Prefers a porous element, falling back on the first non-porous one that holds the node. If A and
// B are non-porous and C is porous, and all hold it, A is taken, B is skipped and C replaces A and
// ends the search. Filtered elements and those without cluster or material never count; null means
// no match.
TSoilElem* TCurvesDataMiner::SoilElementOfNode(const TSoilElemList& AElements, std::int32_t ANodeID) {
  TSoilElem* found = nullptr;
  const TSoilElemList& elements = AElements;
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    TSoilElem* element = elements[i];
    if (!element || element->IsFiltered() || !element->Cluster() || !element->HasMaterial()) continue;
    // Needs the material test above, as the porosity question is put to the element's material.
    if (found && isNonPorous(*element)) continue;
    if (holdsNode(*element, ANodeID)) found = element;
    if (found && !isNonPorous(*found)) break;
  }
  return found;
}

void TCurvesDataMiner::DiscoverAvailableResults(TDataForCurvesOf<TDataForCurves>& ADataForCurves,
                                                std::span<const TNodeStressPoint* const> APoints) {
  std::vector<TMinedStep> firsts;
  for (const TMinedStep& step : FStepList) {
    // Compares with the last step taken only, so the steps of a phase must lie together in the
    // list. Phases 0, 0, 1, 1, 1 give the first and the third step.
    if (firsts.empty() || firsts.back().PhaseNr != step.PhaseNr) firsts.push_back(step);
  }
  std::vector<TContourType> all(ContourTypeCount);
  for (std::size_t c = 0; c < ContourTypeCount; ++c) all[c] = static_cast<TContourType>(c);
  if (FStepList.empty()) return;
  // The task works on locals captured by reference, and the unreadable steps are told right after
  // it, so the work must be finished when this call returns.
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Retrieving data for curves"), [&] { mine(ADataForCurves, firsts, APoints, all, true); },
      tppNormal);
  ADataForCurves.TellUnreadableSteps();
}

void TCurvesDataMiner::GetSingleCurve(TDataForCurvesOf<TDataForCurves>& ADataForCurves, const TNodeStressPoint& APoint,
                                      TContourType AContourType) {
  // The one-element arrays only lend spans to GetData and need to live no longer than that call.
  const TNodeStressPoint* points[] = {&APoint};
  const TContourType types[] = {AContourType};
  GetData(ADataForCurves, FStepList, points, types);
}

void TCurvesDataMiner::GetData(TDataForCurvesOf<TDataForCurves>& ADataForCurves, std::span<const TMinedStep> ASteps,
                               std::span<const TNodeStressPoint* const> APoints,
                               std::span<const TContourType> AResults) {
  if (FStepList.empty()) return;
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Retrieving data for curves"), [&] { mine(ADataForCurves, ASteps, APoints, AResults, false); },
      tppNormal);
  ADataForCurves.TellUnreadableSteps();
}

// Fills the model's lists of soil elements and structure nodes for this job. It lifts the filters
// of all elements and clusters, so EnableSoilUsedforCurves must follow before a step is loaded.
void TCurvesDataMiner::UseSoilOfPoints(TDataModel& AModel, std::span<const TNodeStressPoint* const> APoints) {
  std::vector<TSoilElemGlobalID>& soil = AModel.SoilUsedForCurves();
  std::vector<TNode>& structureNodes = AModel.StructureNodesForCurves();
  soil.clear();
  structureNodes.clear();
  // The elements are looked for among all of them: a reload of an earlier job left only its own unfiltered.
  for (TSoilElem* element : AModel.SoilElementList())
    if (element) element->SetIsFiltered(false);
  for (TCluster* cluster : AModel.Clusters()) cluster->SetIsFiltered(false);
  // Passes over null and elements already listed, so two points in the same element give one
  // entry. The entries follow the order of the points.
  const auto use = [&soil](const TSoilElem* AElement) {
    if (AElement && std::find(soil.begin(), soil.end(), AElement->GlobalID()) == soil.end())
      soil.push_back(AElement->GlobalID());
  };
  for (const TNodeStressPoint* point : APoints) {
    if (!point) continue;
    switch (point->NSPMPType()) {
      // Uses the same search as readPoint, with its preference for porous soil, so that the choice
      // of element follows one rule in loading and reading.
      case TNSPMPType::nspmpNode: use(SoilElementOfNode(AModel.SoilElementList(), point->ID())); break;
      case TNSPMPType::nspmpStressPoint: {
        TStressPoint* sp = AModel.GetStressPoint(point->ID(), true);
        use(sp ? AModel.GetStressPointSoil(sp, false) : nullptr);
        break;
      }
      case TNSPMPType::nspmpStructureNode:
        // The point may come from another model of the project: its node is this model's of the same number.
        if (point->StructureType() != TStructureType::fsNone)
          if (const TNode node = AModel.Nodes().Get(point->ID())) structureNodes.push_back(node);
        break;
      default: break;
    }
  }
}

bool TCurvesDataMiner::NeedsStructures(std::span<const TNodeStressPoint* const> APoints,
                                       std::span<const TContourType> AResults) {
  // A load type needs the structures even if all points are soil nodes, because readLoads finds
  // the loads among the structures at the node.
  if (std::any_of(AResults.begin(), AResults.end(), &TMinedPointValues::IsLoadContourType)) return true;
  return std::any_of(APoints.begin(), APoints.end(), [](const TNodeStressPoint* APoint) {
    return APoint && (APoint->NSPMPType() == TNSPMPType::nspmpStructureNode ||
                      APoint->NSPMPType() == TNSPMPType::nspmpStructureStressPoint);
  });
}

void TCurvesDataMiner::mine(TDataForCurvesOf<TDataForCurves>& AData, std::span<const TMinedStep> ASteps,
                            std::span<const TNodeStressPoint* const> APoints, std::span<const TContourType> AResults,
                            bool AMissingTypesAllowed) {
  // Sized by the whole step list, not by ASteps, since the records are addressed by position in
  // that list even when only a few steps are read.
  AData.SetNumSteps(static_cast<std::int32_t>(FStepList.size()));
  // The step loaded now holds the results of what an earlier job read: a new set of elements loads it again.
  bool reloadCurrent = false;
  if (TDataModel* model = FPM->DataModel()) {
    // The step loaders pass over filtered elements: only the points' own are read from here on.
    UseSoilOfPoints(*model, APoints);
    model->EnableSoilUsedforCurves();
    // No set is remembered before the first job, so that one asks for no reload. The comparison
    // must come before the new set is remembered, and the same elements in another order count as
    // a different set.
    reloadCurrent = FLoadedSoil && *FLoadedSoil != model->SoilUsedForCurves();
    FLoadedSoil = model->SoilUsedForCurves();
    // The structures' step results only when the job asks for them; a step loaded without them loads again.
    const bool structures = NeedsStructures(APoints, AResults);
    reloadCurrent = reloadCurrent || (structures && !FLoadedStructures);
    model->SetShouldReadStructures(structures);
    // A job without structures clears this without a reload, even if the loaded step has them; the
    // next job that needs them then reloads the step.
    FLoadedStructures = structures;
  }
  for (const TMinedStep& step : ASteps) {
    std::size_t index = 0;
    while (index < FStepList.size() && !(FStepList[index] == step)) ++index;
    // A step that is not in the project's list has no record and is passed over silently.
    if (index == FStepList.size()) continue;
    const auto unreadable = [&] {
      const TDataLoader* loader = FPM->DataLoader();
      markUnreadable(AData.GetSteps()[index], step, static_cast<std::int32_t>(index) - 1,
                     loader ? loader->LoadProblems() : std::string());
    };
    // Only the step that is current already needs an explicit reload; any other is loaded by
    // SetStepNr, with this job's elements in force.
    if (reloadCurrent && FPM->DataModel()->StepNr() == step.StepNr && FPM->DataLoader()) {
      if (!FPM->DataLoader()->Reload(step.StepNr, step.PhaseNr)) {
        unreadable();
        continue;
      }
    } else if (const TChangeStepErrorType changed = FPM->SetStepNr(step.StepNr); changed != ceNone) {
      // Only a data model error leaves its reason in the record. After any other error the step is
      // skipped and its record stays untouched.
      if (changed == ceDataModelError) unreadable();
      continue;
    }
    // Cleared only once a step has loaded: whatever is current from here on was read for this job.
    // After a failure the flag stays set for the following steps.
    reloadCurrent = false;
    TDataModel& model = *FPM->DataModel();
    // The result groups of the requested types (stresses, strains, ...) beside the displacements.
    if (AMissingTypesAllowed) {
      // Discovery asks every type: groups the step does not hold stay out, without a message.
      const TResultGroupSet toLoad = FPM->GetResultsGroupsToLoad(AResults);
      // The groups to load are worked out above, before the requested groups are added to the
      // model's loaded ones; keep that order, as this line changes the model's account of what is
      // loaded.
      model.SetLoadedResultGroups(model.LoadedResultGroups() | ContourTypesToResultGroups(AResults));
      if (TDataLoader* loader = FPM->DataLoader(); loader && !toLoad.Empty()) loader->LoadResultGroups(toLoad);
    } else {
      FPM->PrepareResultData(AResults);
    }
    TResultData* results = model.ResultData();
    // A phase that is not found counts as not dynamic.
    const TPhaseData* phase = FPM->PhaseList() ? FPM->PhaseList()->GetPhaseData(step.PhaseNr) : nullptr;
    fillStepRecord(AData.GetSteps()[index], step, static_cast<std::int32_t>(index) - 1, model,
                   phase && phase->IsDynamic());
    // The step record is filled by now, so a step without results still appears among the steps,
    // only without point values.
    if (!results) continue;
    TMinedPointValues(model, AData).Read(step.StepNr, APoints, AResults, AMissingTypesAllowed);
  }
  // Runs once after the last step, even if none could be read, so that what follows sees all the
  // records and values written by the loop.
  TDataProviderRegistry::ReInitialize();
  AData.DoAfterStepDataLoaded();
  AData.DetermineProjectDataPresence();
}

}  // namespace qvx
