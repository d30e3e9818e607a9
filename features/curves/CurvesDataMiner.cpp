#include "features/curves/CurvesDataMiner.h"

#include <cmath>
#include <limits>

#include "core/HiddenSettings.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "loaders/resultfiles/DataLoader.h"
#include "model/CalcInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultGroups.h"
#include "model/datamodel/SoilElements.h"
#include "project/manager/PhaseDataListOperations.h"
#include "project/manager/VistarProjectManager.h"
#include "results/DataProviderRegistry.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace curves_data_miner_detail {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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
  ARecord.PrevStepNr = APrevious;
  ARecord.GlobalStepNr = AStep.StepNr;
  ARecord.PhaseNumber = AStep.PhaseNr;
  ARecord.ValidData = true;
  ARecord.IsResetDisplacementsToZero = false;
  ARecord.Is3D = AModel.Is3D();
  ARecord.IsDynamic = ADynamic;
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

}  // namespace curves_data_miner_detail

using namespace curves_data_miner_detail;

TCurvesDataMiner::TCurvesDataMiner(const std::string& AProjectFileName, bool AIsNDMEnabled)
    : FIsNDMEnabled(AIsNDMEnabled) {
  FPM = std::make_unique<TVistarProjectManager>(nullptr, "", AProjectFileName, TCallType::cltProjectFile,
                                                TOpenMode::smStandalone, TNodeSelectionMode::nsmNone);
  if (FIsNDMEnabled) FPM->InitializeProjectDBFacade();
  if (!FPM->InitializeProject(0)) {
    const TDataLoader* loader = FPM->DataLoader();
    throw Exception("Unable to open the project for curves." +
                    (loader ? std::string(" ") + loader->LoadProblems() : std::string()));
  }
  const std::unique_ptr<TObjectList<TStep>> steps =
      TPhaseDataListOperations(FPM->PhaseList())
          .CreateExistingStepsList(FIsNDMEnabled, FPM->DBFacade(), FPM->ProjectDir(), ssAllExistingInPhase);
  for (std::int32_t i = 0; steps && i < steps->Count(); ++i) {
    const TStep* step = steps->Items(i);
    FStepList.push_back({step->PhaseNr(), step->StepNr().FValue});
  }
}

TCurvesDataMiner::~TCurvesDataMiner() = default;

TSoilElem* TCurvesDataMiner::SoilElementOfNode(const TSoilElemList& AElements, std::int32_t ANodeID) {
  TSoilElem* found = nullptr;
  const TSoilElemList& elements = AElements;
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    TSoilElem* element = elements[i];
    if (!element || element->IsFiltered() || !element->Cluster() || !element->HasMaterial()) continue;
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
    if (firsts.empty() || firsts.back().PhaseNr != step.PhaseNr) firsts.push_back(step);
  }
  std::vector<TContourType> all(ContourTypeCount);
  for (std::size_t c = 0; c < ContourTypeCount; ++c) all[c] = static_cast<TContourType>(c);
  if (FStepList.empty()) return;
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Retrieving data for curves"), [&] { mine(ADataForCurves, firsts, APoints, all, true); },
      tppNormal);
}

void TCurvesDataMiner::GetSingleCurve(TDataForCurvesOf<TDataForCurves>& ADataForCurves, const TNodeStressPoint& APoint,
                                      TContourType AContourType) {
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
}

void TCurvesDataMiner::mine(TDataForCurvesOf<TDataForCurves>& AData, std::span<const TMinedStep> ASteps,
                            std::span<const TNodeStressPoint* const> APoints, std::span<const TContourType> AResults,
                            bool AMissingTypesAllowed) {
  AData.SetNumSteps(static_cast<std::int32_t>(FStepList.size()));
  TCurvesData_Abstract& store = AData.GetCurvesData();
  for (const TMinedStep& step : ASteps) {
    std::size_t index = 0;
    while (index < FStepList.size() && !(FStepList[index] == step)) ++index;
    if (index == FStepList.size()) continue;
    if (FPM->SetStepNr(step.StepNr) != ceNone) continue;
    TDataModel& model = *FPM->DataModel();
    // The result groups of the requested types (stresses, strains, ...) beside the displacements.
    if (AMissingTypesAllowed) {
      // Discovery asks every type: groups the step does not hold stay out, without a message.
      const TResultGroupSet toLoad = FPM->GetResultsGroupsToLoad(AResults);
      model.SetLoadedResultGroups(model.LoadedResultGroups() | ContourTypesToResultGroups(AResults));
      if (TDataLoader* loader = FPM->DataLoader(); loader && !toLoad.Empty()) loader->LoadResultGroups(toLoad);
    } else {
      FPM->PrepareResultData(AResults);
    }
    TResultData* results = model.ResultData();
    const TPhaseData* phase = FPM->PhaseList() ? FPM->PhaseList()->GetPhaseData(step.PhaseNr) : nullptr;
    fillStepRecord(AData.GetSteps()[index], step, static_cast<std::int32_t>(index) - 1, model,
                   phase && phase->IsDynamic());
    if (!results) continue;
    for (const TNodeStressPoint* point : APoints) {
      if (!point) continue;
      if (point->StructureType() != TStructureType::fsNone) continue;  // structures are not mined
      for (const TContourType c : AResults) {
        double value = kNaN;
        bool failed = true;
        try {
          if (point->IsNode()) {
            TSoilElem* element = SoilElementOfNode(model.SoilElementList(), point->ID());
            if (!element) break;
            value = results->GetSoilNodeScalarData(c, element, nodeOf(*element, point->ID()), 0, kNaN, false, &failed);
          } else if (point->IsStressPoint()) {
            TStressPoint* sp = model.GetStressPoint(point->ID(), true);
            TSoilElem* element = sp ? model.GetStressPointSoil(sp, false) : nullptr;
            if (!element) break;
            if (!results->IsContourTypePresent(c)) continue;
            value = results->GetScalarData(c, element, sp, 0, kNaN, &failed);
          } else {
            break;
          }
        } catch (const Exception&) {
          // Discovery asks every result type: one the providers cannot give is absent.
          if (!AMissingTypesAllowed) throw;
          failed = true;
        }
        if (!failed) store.SetResultData(*point, step.StepNr, c, 0, value);
      }
    }
  }
  TDataProviderRegistry::ReInitialize();
  AData.DoAfterStepDataLoaded();
  AData.DetermineProjectDataPresence();
}

}  // namespace qvx
