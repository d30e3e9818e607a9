// The viewer's project manager around the loaded project: the objects of the
// command language (made at creation and, for those that need the loaded
// project, after loading), the plots of the views, the phase and step stages,
// the entity proxies (made anew after every step change), the curve points,
// the text commands it answers, and the state it keeps beside the project's
// files: the global plot annotations (ANT), the curve points chosen before the
// calculation (CPS, and the project database on the database route), the
// stored views (SVS) and the curve-point selection (NSL).
#include <array>
#include <fstream>
#include <string>
#include <utility>

#include "core/FileHelpers.h"
#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/Observers.h"
#include "core/QvxLogging.h"
#include "core/TextHelpers.h"
#include "core/Translate.h"
#include "platform/os/Prompts.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "objects/QvxObjectManager.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityDescription.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/CalculationStage.h"
#include "project/manager/DefaultColors.h"
#include "project/manager/PlasticPointTypes.h"
#include "project/manager/ProjectHelper.h"
#include "project/manager/QvxDebugger.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/TessikTools.h"
#include "project/manager/VistarProjectManager.h"

namespace qvx {

namespace vistar_project_manager_scripting {

constexpr TCurvePointType CurvePointTypes[] = {TCurvePointType::cptNode, TCurvePointType::cptStressPoint,
                                               TCurvePointType::cptMaterialPoint};

// The path to write: an existing file of that name in another letter case, else the name.
std::string WritablePath(const std::string& APath) {
  const std::string existing = ExistingFileIgnoringCase(APath);
  return existing.empty() ? APath : existing;
}

std::string ReadWholeFile(const std::string& APath) {
  TMemoryStream stream;
  stream.LoadFromFile(APath);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// The object manager's high-performance mode for the life of the guard: its
// mutex held and undo recording locked, so that bulk creation records no undo step.
class THighPerformanceMode {
public:
  explicit THighPerformanceMode(TQvxObjectManager* AObjects) : FObjects(AObjects) {
    FObjects->BeginHighPerformanceMode();
  }
  ~THighPerformanceMode() {
    try {
      FObjects->EndHighPerformanceMode();
    } catch (...) {
      // Unlocking raises only for an unbalanced end, which this guard cannot make.
    }
  }
  THighPerformanceMode(const THighPerformanceMode&) = delete;
  THighPerformanceMode& operator=(const THighPerformanceMode&) = delete;

private:
  TQvxObjectManager* FObjects;
};

// Runs AAction; an exception is logged with AWhat, never passed on (closing goes on).
template <class F>
void LoggedOnClose(const char* AWhat, F&& AAction) noexcept {
  try {
    AAction();
  } catch (const std::exception& e) {
    try {
      LogInfoFmt("Closing the project: %s failed: %s", {AWhat, e.what()});
    } catch (...) {}
  } catch (...) {}
}

}  // namespace vistar_project_manager_scripting

using namespace vistar_project_manager_scripting;

// A phase stage and the step stages it lists, owned until they join "Phases" and "Steps".
struct TVistarProjectManager::TPhaseStage {
  QvxPtr<TCalculationPhase> Phase;
  std::vector<QvxPtr<TCalculationStep>> Steps;
};

// --- Objects of the command language ---------------------------------------------------------------

TQvxObject* TVistarProjectManager::AddInterpreterObject(QvxPtr<TQvxObject> AObject) {
  if (!AObject) return nullptr;
  FInterpreterObjects.push_back(std::move(AObject));
  return FInterpreterObjects.back().get();
}

std::vector<TQvxObject*> TVistarProjectManager::InterpreterObjects() const {
  std::vector<TQvxObject*> result;
  result.reserve(FInterpreterObjects.size());
  for (const QvxPtr<TQvxObject>& object : FInterpreterObjects) result.push_back(object.get());
  return result;
}

void TVistarProjectManager::CreateScriptingObjects() {
  TQvxObjectManager* objects = FObjectManager.get();
  FProjectHelper = static_cast<TProjectHelper*>(
      AddInterpreterObject(TProjectHelper::Create(objects, static_cast<TProjectManager*>(this))));
  FDataDumpHelper = AddInterpreterObject(CreateVistarHelperObject(TVistarHelperObject::vhoDataDumpHelper, *this));
  AddInterpreterObject(CreateVistarHelperObject(TVistarHelperObject::vhoPlotFactory, *this));
  if (GetHiddenSetting("VISTAR_USE_DEBUGGING_TOOLS")) AddInterpreterObject(TQvxDebugger::Create(this));
  AddInterpreterObject(CreateVistarHelperObject(TVistarHelperObject::vhoNewDataModelHelper, *this));
  QvxPtr<TPlotList> plots = TPlotList::Create(objects, true);
  plots->SetName("Plots");
  FPlots = static_cast<TQvxObservableObjectList*>(AddInterpreterObject(std::move(plots)));
  QvxPtr<TPlasticPointTypes> plasticPointTypes = TPlasticPointTypes::Create(objects);
  plasticPointTypes->SetName("PlasticPointTypes");
  AddInterpreterObject(std::move(plasticPointTypes));
  // Objects of the subsystems above, made through their classes without object manager.
  if (QvxPtr<TQvxObservableObject> colours = CreateDefaultColors()) {
    colours->SetName("Colours");
    AddInterpreterObject(std::move(colours));
  }
  for (const char* className : CommandLineHelperClassNames()) {
    // The class's object type name: its name without the leading "T".
    const TQvxObjectClass* helperClass = TQvxObjectClassRegistry::GetClassByTypeName(std::string(className + 1));
    if (!helperClass) continue;
    QvxPtr<TQvxObject> helper = helperClass->Create(nullptr);
    helper->SetName(helperClass->GetObjectTypeName());
    AddInterpreterObject(std::move(helper));
  }
}

void TVistarProjectManager::CreateProjectInterpreterObjects() {
  if (FPhases) return;  // made once, after the first load
  TQvxObjectManager* objects = FObjectManager.get();
  const THighPerformanceMode mode(objects);
  if (const std::shared_ptr<IVistarCurvesServices> curves = GetVistarCurvesServices())
    AddInterpreterObject(curves->CreateResultTypes(*this));
  if (const std::shared_ptr<IVistarPlotServices> plots = GetVistarPlotServices())
    if (TQvxObject* plotTypes = AddInterpreterObject(plots->CreatePlotTypes(objects))) plotTypes->SetName("PlotTypes");
  QvxPtr<TPhaseListVistar> phases = TPhaseListVistar::Create(objects, true);
  phases->SetName("Phases");
  FPhases = static_cast<TQvxObservableObjectList*>(AddInterpreterObject(std::move(phases)));
  QvxPtr<TQvxObservableObjectList> steps = TQvxObservableObjectList::Create(objects, true);
  steps->SetName("Steps");
  FSteps = static_cast<TQvxObservableObjectList*>(AddInterpreterObject(std::move(steps)));
  // A change of either list that the manager did not make itself has the
  // stages indexed again on the next lookup.
  FStagesObserver = std::make_unique<TObserver>([this](TObject*) {
    if (!FAddingStages) FStageIndexStale = true;
  });
  FPhases->AttachObserver(FStagesObserver.get());
  FSteps->AttachObserver(FStagesObserver.get());
  FStageIndexStale = true;
  for (TPhaseData* phase : *PhaseList())
    if (TPhaseStage stage = CreatePhaseStage(phase); stage.Phase) AddPhaseStage(std::move(stage));
  if (FCurvePointsOwned) AddInterpreterObject(std::move(FCurvePointsOwned));
}

// --- Stages -------------------------------------------------------------------------------------------

TVistarProjectManager::TPhaseStage TVistarProjectManager::CreatePhaseStage(TPhaseData* APhaseData) {
  TPhaseStage stage;
  if (!APhaseData || (!APhaseData->HasResults() && !APhaseData->HasPreviewData())) return stage;
  const TUniqueID identifier = TTessikTools::GetGUIDOfPhase(APhaseData->PhaseNr(), *FProjectDir, *FDataModel);
  TProjectManager* self = this;
  stage.Phase = TCalculationPhase::Create(FObjectManager.get(), self, APhaseData, identifier);
  if (!APhaseData->HasResults()) return stage;
  const std::int32_t first = APhaseData->FirstStepNr(), last = APhaseData->LastStepNr();
  if (last >= first) stage.Steps.reserve(static_cast<std::size_t>(std::int64_t{last} - first + 1));
  for (std::int64_t step = first; step <= last; ++step) {
    stage.Steps.push_back(
        TCalculationStep::Create(FObjectManager.get(), self, stage.Phase.get(), static_cast<std::int32_t>(step)));
    stage.Phase->GetSteps()->Add(stage.Steps.back().get());
  }
  return stage;
}

TCalculationPhase* TVistarProjectManager::AddPhaseStage(TPhaseStage&& AStage) {
  TCalculationPhase* phase = AStage.Phase.get();
  // The indexes take the new stages here (a failure midway has them made again).
  FAddingStages = true;
  try {
    FPhases->Add(AStage.Phase.release());
    if (!FStageIndexStale) FPhaseIndex.try_emplace(phase->PhaseNr(), phase);
    for (QvxPtr<TCalculationStep>& step : AStage.Steps) {
      TCalculationStep* added = step.get();
      FSteps->Add(step.release());
      if (!FStageIndexStale) FStepIndex.try_emplace(added->StepNr(), added);
    }
  } catch (...) {
    FAddingStages = false;
    FStageIndexStale = true;
    throw;
  }
  FAddingStages = false;
  return phase;
}

void TVistarProjectManager::UpdateStageIndexes() const {
  if (!FStageIndexStale) return;
  FPhaseIndex.clear();
  FStepIndex.clear();
  if (FPhases)
    for (int i = 0; i < FPhases->Count(); ++i)
      if (auto* phase = dynamic_cast<TCalculationPhase*>(FPhases->GetItem(i)))
        FPhaseIndex.try_emplace(phase->PhaseNr(), phase);
  if (FSteps) {
    FStepIndex.reserve(static_cast<std::size_t>(FSteps->Count()));
    for (int i = 0; i < FSteps->Count(); ++i)
      if (auto* step = dynamic_cast<TCalculationStep*>(FSteps->GetItem(i)))
        FStepIndex.try_emplace(step->StepNr(), step);
  }
  FStageIndexStale = false;
}

TCalculationPhase* TVistarProjectManager::FindPhaseStage(std::int32_t APhaseNr) const {
  if (!FPhases) return nullptr;
  UpdateStageIndexes();
  const auto found = FPhaseIndex.find(APhaseNr);
  return found == FPhaseIndex.end() ? nullptr : found->second;
}

TCalculationPhase* TVistarProjectManager::GetCalculationPhase(TPhaseData* APhaseData) {
  if (!APhaseData) return nullptr;
  if (TCalculationPhase* found = FindPhaseStage(APhaseData->PhaseNr())) return found;
  if (!FPhases) return nullptr;
  // Made as at loading: no undo step of the user's takes a stage away again.
  const THighPerformanceMode mode(FObjectManager.get());
  TPhaseStage stage = CreatePhaseStage(APhaseData);
  return stage.Phase ? AddPhaseStage(std::move(stage)) : nullptr;
}

TCalculationStep* TVistarProjectManager::GetCalculationStep(std::int32_t AStepNr) const {
  if (!FSteps) return nullptr;
  UpdateStageIndexes();
  const auto found = FStepIndex.find(AStepNr);
  return found == FStepIndex.end() ? nullptr : found->second;
}

// --- Entity proxies ---------------------------------------------------------------------------------

std::vector<TEntityProxy*> TVistarProjectManager::GetEntityProxies() {
  EnsureEntityProxies();
  std::vector<TEntityProxy*> result;
  result.reserve(FEntityProxies.size());
  for (const QvxPtr<TEntityProxy>& proxy : FEntityProxies) result.push_back(proxy.get());
  return result;
}

TEntityNodesProxy* TVistarProjectManager::EntityNodesProxy() {
  EnsureEntityProxies();
  return FEntityNodesProxy.get();
}

TEntityStressPointsProxy* TVistarProjectManager::EntityStressPointsProxy() {
  EnsureEntityProxies();
  return FEntityStressPointsProxy.get();
}

TEntitySoilElementsProxy* TVistarProjectManager::EntitySoilElementsProxy() {
  EnsureEntityProxies();
  return FEntitySoilElementsProxy.get();
}

void TVistarProjectManager::EnsureEntityProxies() {
  // The entity model behind them costs about as much as the mesh's elements:
  // it is built here, on first use, and not at every step load.
  const std::lock_guard lock(FEntityProxiesLock);
  if (!FEntityProxiesStale) return;
  // A failed build (an unreadable entity description) is reported to this caller and tried again by the next.
  RebuildEntityProxies();
  FEntityProxiesStale = false;
}

void TVistarProjectManager::MarkEntityProxiesStale() {
  const std::lock_guard lock(FEntityProxiesLock);
  ReleaseEntityProxies();
  FEntityProxiesStale = true;
}

void TVistarProjectManager::ReleaseEntityProxies() noexcept {
  FEntitySoilElementsProxy.reset();
  FEntityStressPointsProxy.reset();
  FEntityNodesProxy.reset();
  FEntityProxies.clear();
}

void TVistarProjectManager::RebuildEntityProxies() {
  ReleaseEntityProxies();
  // The hierarchy is built first, without holding the object manager.
  TModel* model = GetModel();
  TEntity* root = model->Root();
  TQvxObjectManager* objects = FObjectManager.get();
  // Made as the stages made on demand: inside whatever asked first (a command,
  // say), where an undo step of the user's must not take them away again.
  const THighPerformanceMode mode(objects);
  model->EntityRegistry().ForEachEntityOfClass<TJSONEntity>([&](TJSONEntity* AEntity) {
    if (AEntity && AEntity->ParentsCount() > 0)
      FEntityProxies.push_back(TEntityProxyWithMaterial::CreateWithOrWithoutMaterial(objects, AEntity));
  });
  if (model->NodesEntity()) {
    FEntityNodesProxy = TEntityNodesProxy::Create(objects, model->NodesEntity(), FDataModel.get());
    FEntityNodesProxy->SetName("MeshNodes");
  }
  if (model->StressPointsEntity()) {
    FEntityStressPointsProxy = TEntityStressPointsProxy::Create(objects, model->StressPointsEntity(), FDataModel.get());
    FEntityStressPointsProxy->SetName("MeshStressPoints");
  }
  TEntity* soils = nullptr;
  for (TEntity* child : root->Children())
    if (child->Description() == "Soils") {
      soils = child;
      break;
    }
  if (soils) {
    FEntitySoilElementsProxy = TEntitySoilElementsProxy::Create(objects, soils, FDataModel.get());
    FEntitySoilElementsProxy->SetName("MeshSoilElements");
  }
  for (TEntity* child : root->Children())
    if (!dynamic_cast<TJSONEntity*>(child) && !dynamic_cast<TNodeGroupEntity*>(child) &&
        !dynamic_cast<TStressPointGroupEntity*>(child))
      FEntityProxies.push_back(TEntityProxy::Create(objects, child));
}

// --- Curve points -----------------------------------------------------------------------------------

void TVistarProjectManager::InitializeCurvePoints() {
  if (const std::shared_ptr<IVistarCurvesServices> curves = GetVistarCurvesServices()) {
    FCurvePointsOwned = curves->CreateCurvePoints(FObjectManager.get(), FDataModel.get());
    FCurvePoints = FCurvePointsOwned.get();
    if (FCurvePoints) {
      FCurvePoints->SetName("CurvePoints");
      FCurvePoints->OnCurvePointsChanged().AddHandler(
          TMulticastEventNoArgs::MakeAnonymousHandler([this] { GetModel()->OnCurvePointsChanged().Notify(); }));
      FCurvePoints->SetNDMEnabled(IsNDMEnabled());
    }
    FCurvesManager = curves->CreateCurvesManager(
        *this, [this](const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin, const std::string& AIdentification,
                      const std::string& AName, const std::string& AUniqueID) {
          if (FCurvePoints) FCurvePoints->AddPoint(APoint, AOrigin, AIdentification, AName, AUniqueID);
        });
  }
  TNodeStressPointList* preCalc = FCurvesManager ? FCurvesManager->CurvePointsPreCalc() : nullptr;
  TNodeStressPointList* postCalc = FCurvesManager ? FCurvesManager->CurvePointsPostCalc() : nullptr;
  if (!FIncludeVistarCurvePoints) {
    if (postCalc) postCalc->Clear();
    if (FCurvePoints)
      for (const TCurvePointType type : CurvePointTypes)
        FCurvePoints->ClearPoints(type, TCurvePointCalcOrigin::cpcoPostCalc);
  }
  TSelectionManager* selection = CreateSelectionManager(preCalc, postCalc);
  if (FNodeSelectionMode == TNodeSelectionMode::nsmPreCalc) {
    selection->OnSelectionChanged().AddHandler(
        TMulticastEventNoArgs::MakeAnonymousHandler([this] { MarkCurvePointsPreCalcChanged(); }));
    GetModel()->OnCurvePointsChanged().AddHandler(
        TMulticastEventNoArgs::MakeAnonymousHandler([this] { MarkCurvePointsPreCalcChanged(); }));
  }
  selection->OnSelectionChanged().Notify();
  selection->OnSelectionChanged().AddHandler(
      TMulticastEventNoArgs::MakeAnonymousHandler([this] { HandleCurvePointSelectionChanged(); }));
  // What was read is on disk already: the selection file is written again only once the user adds, removes or
  // renames a point.
  FCurvePointSelectionChanged = false;
  if (FCurvePoints)
    FCurvePoints->OnCurvePointsChanged().AddHandler(
        TMulticastEventNoArgs::MakeAnonymousHandler([this] { FCurvePointSelectionChanged = true; }));
  for (TNodeStressPointList* list : {preCalc, postCalc})
    if (list) list->SetOnChanged([this](TNodeStressPointList&) { FCurvePointSelectionChanged = true; });
}

void TVistarProjectManager::HandleCurvePointSelectionChanged() {
  TSelectionManager* selection = SelectionManager();
  bool unstored = false;
  if (FCurvePoints && selection) {
    TProjectDBFacade_Abstract* facade = GetDBFacade();
    const bool database = IsNDMEnabled() && facade;
    for (const TCurvePointType type : CurvePointTypes) {
      if (database) FCurvePoints->SyncWithSelectionNDM(*selection, type, facade, FDataModel.get());
      else FCurvePoints->SyncWithSelection(*selection, type);
    }
    // On the database route a point chosen after the calculation reads its values through its record in the
    // database; one that cannot be written keeps none.
    const TNodeStressPointList* postCalc = selection->CurvePointsPostCalc();
    const std::int32_t chosen = postCalc ? postCalc->Count() : 0;
    unstored = database && facade->IsReadOnly() && selection->NodeSelectionMode() != TNodeSelectionMode::nsmPreCalc &&
               chosen > FUnstoredPostCalcPointsTold;
    FUnstoredPostCalcPointsTold = chosen;
  }
  InitializeCurvePointData();
  if (unstored)
    ShowInfoMessage(TranslateText("The project database cannot be written, so it keeps no record of a point chosen "
                                  "after the calculation: the point stays in the list until the project is closed, "
                                  "but its curves read no values on the database route."),
                    TranslateText("Curve points"));
}

void TVistarProjectManager::InitializeCurvePointData() {
  TSelectionManager* selection = SelectionManager();
  if (!FCurvePoints || !selection) return;
  // The proxies (and the entity model) are made only when a curve point needs them.
  std::vector<TEntityProxy*> proxies;
  bool proxiesMade = false;
  const auto initialize = [&](TCurvePoint_Virtual& APoint) {
    if (!proxiesMade) proxies = GetEntityProxies();
    proxiesMade = true;
    APoint.InitializeDataFrom(FDataModel.get(), GetModel(), proxies);
  };
  if (TNodeStressPointList* preCalc = selection->CurvePointsPreCalc())
    for (const TNodeStressPoint* point : *preCalc)
      if (TCurvePoint_Virtual* curvePoint = FCurvePoints->GetPoint(*point, TCurvePointCalcOrigin::cpcoPreCalc))
        initialize(*curvePoint);
  if (TNodeStressPointList* postCalc = selection->CurvePointsPostCalc())
    for (const TNodeStressPoint* point : *postCalc)
      if (TCurvePoint_Virtual* curvePoint = FCurvePoints->GetPoint(*point, TCurvePointCalcOrigin::cpcoPostCalc)) {
        initialize(*curvePoint);
        if (point->StructureType() == TStructureType::fsRigidBody) curvePoint->SetRigidBodyProperties();
      }
}

void TVistarProjectManager::SaveCurvePointsPreCalc() {
  if (!FSaveHISAndSISNodes) return;
  if (!FDisableLegacyStorage) SaveCurvePointsToCPSFile();
  if (IsNDMEnabled() && GetDBFacade()) WriteCurvePointsToDatabase();
}

void TVistarProjectManager::SaveCurvePointsToCPSFile() {
  try {
    TNodeStressPointList* preCalc = FCurvesManager ? FCurvesManager->CurvePointsPreCalc() : nullptr;
    if (!preCalc || !FCurvePoints) return;
    const std::string file = FProjectDir->CPS();
    // No point left: no file, rather than an empty one.
    if (preCalc->Count() == 0) FProjectDir->DeleteFile(WritablePath(file));
    else FCurvePoints->SaveToCPSFile(WritablePath(file));
  } catch (...) {
    ShowErrorMessage(TranslateText("Unable to save the CPS file"), TranslateText("Saving CPS"));
  }
}

void TVistarProjectManager::WriteCurvePointsToDatabase() {
  if (!FCurvePoints) return;
  try {
    FCurvePoints->WriteToProjectDatabase(GetDBFacade(), FDataModel.get(), TCurvePointCalcOrigin::cpcoPreCalc);
  } catch (...) {
    ShowErrorMessage(TranslateText("Unable to write curve points to NDM Database"),
                     TranslateText("Writing NDM Curve Points"));
  }
}

// --- Global plot annotations --------------------------------------------------------------------------

void TVistarProjectManager::LoadGlobalPlotAnnotations() {
  if (!FGlobalPlotAnnotations) return;
  try {
    const std::string file = ExistingFileIgnoringCase(FProjectDir->ANT());
    if (file.empty()) return;
    FGlobalPlotAnnotations->LoadFromXML(ReadWholeFile(file), FDataModel.get());
    FPlotAnnotationsAsStored = FGlobalPlotAnnotations->SaveToXML();
  } catch (...) {
    // The file stays as it is unless the user makes annotations of their own.
    // The project opens without them.
    ShowErrorMessage(TranslateText("Unable to load the global plot annotations."), TranslateText("Plot annotations"));
  }
}

void TVistarProjectManager::SaveGlobalPlotAnnotations() {
  if (!FGlobalPlotAnnotations || !FProjectDir) return;
  try {
    const std::string text = FGlobalPlotAnnotations->SaveToXML();
    // Viewing a project writes nothing: the file is rewritten only for annotations the user changed.
    if (text == FPlotAnnotationsAsStored) return;
    // Written beside the file and renamed over it: a failed save leaves the old file whole.
    if (!ReplaceFileContent(WritablePath(FProjectDir->ANT()), text))
      throw EInOutError("Cannot write " + FProjectDir->ANT());
    FPlotAnnotationsAsStored = text;
  } catch (...) {
    // The user's annotations would be lost without a word: say so.
    ShowErrorMessage(TranslateText("Unable to save the global plot annotations."), TranslateText("Plot annotations"));
  }
}

// --- Plots ------------------------------------------------------------------------------------------

void TVistarProjectManager::AddPlotFromVisualizationData(TObject* AVisualizationData) {
  const std::shared_ptr<IVistarPlotServices> plots = GetVistarPlotServices();
  if (!plots || !FPlots || !AVisualizationData) return;
  TContourType contourType = TContourType::ctNone;
  TModelComponentSet structureTypes;
  if (!plots->DescribeViewData(AVisualizationData, contourType, structureTypes)) return;
  TCalculationPhase* phaseStage = FindPhaseStage(FDataModel->PhaseNr());
  TStructureType structureType = ModelComponentsToSingleStructureType(FDataModel->Is3D(), structureTypes);
  if (structureType == TStructureType::fsNone) structureType = TStructureType::fsSoil;
  if (QvxPtr<TObservablePlot_Virtual> plot =
          plots->CreatePlot(FObjectManager.get(), AVisualizationData, phaseStage, contourType, structureType)) {
    // The phase's last step may be one the project could not show.
    plot->FollowStep(GetCalculationStep(FDataModel->StepNr()));
    FPlots->Add(plot.release());
  }
}

void TVistarProjectManager::PlotsFollowStep() {
  if (!FPlots || !FDataModel) return;
  TCalculationStep* step = GetCalculationStep(FDataModel->StepNr());
  for (int i = 0; i < FPlots->Count(); ++i)
    if (auto* plot = dynamic_cast<TObservablePlot_Virtual*>(FPlots->GetItem(i))) plot->FollowStep(step);
}

void TVistarProjectManager::RemovePlotFromVisualizationData(TObject* AVisualizationData) {
  if (TObservablePlot_Virtual* plot = GetPlotFromVisualizationData(AVisualizationData)) FPlots->Remove(plot);
}

TObservablePlot_Virtual* TVistarProjectManager::GetPlotFromVisualizationData(const TObject* AVisualizationData) const {
  if (!FPlots || !AVisualizationData) return nullptr;
  for (int i = 0; i < FPlots->Count(); ++i)
    if (auto* plot = dynamic_cast<TObservablePlot_Virtual*>(FPlots->GetItem(i));
        plot && plot->ViewData() == AVisualizationData)
      return plot;
  return nullptr;
}

void TVistarProjectManager::AddPlotFormSynchronization(const TPlotFormSynchronization& ASynchronization) {
  if (!FPlots || FPlots->Count() == 0) return;
  if (auto* plot = dynamic_cast<TObservablePlot_Virtual*>(FPlots->Last()))
    plot->AddFormSynchronization(ASynchronization);
}

// --- Text commands ----------------------------------------------------------------------------------

namespace vistar_project_commands {

// The text commands of a project, each with what it does to the project's views.
struct TProjectCommand {
  std::string_view Name;
  void (*Run)(TVistarProjectManager& AProject, IVistarViewFactory& AFactory, const std::vector<std::string>& AWords);
};

const std::array<TProjectCommand, 4> kProjectCommands{{
    {"ADDMODELVIEW", [](TVistarProjectManager& AProject, IVistarViewFactory& AFactory,
                        const std::vector<std::string>&) { AFactory.AddModelView(AProject); }},
    {"ADDFORCESVIEW", [](TVistarProjectManager& AProject, IVistarViewFactory& AFactory,
                         const std::vector<std::string>&) { AFactory.AddForcesView(AProject); }},
    {"ADDSTRUCTURESVIEW", [](TVistarProjectManager& AProject, IVistarViewFactory& AFactory,
                             const std::vector<std::string>&) { AFactory.AddStructuresView(AProject); }},
    // Without a definition the reader's reset one (a horizontal cross section at 0).
    {"ADDCROSSSECTIONVIEW",
     [](TVistarProjectManager& AProject, IVistarViewFactory& AFactory, const std::vector<std::string>& AWords) {
       if (const std::unique_ptr<TCrossSectionPoints_Virtual> points = CreateCrossSectionPoints()) {
         points->FromString(AWords.size() > 1 ? AWords[1] : std::string());
         AFactory.AddCrossSectionView(AProject, *points, true);
       }
     }},
}};

}  // namespace vistar_project_commands

const std::vector<std::string>& TVistarProjectManager::CommandNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> result;
    for (const vistar_project_commands::TProjectCommand& command : vistar_project_commands::kProjectCommands)
      result.emplace_back(command.Name);
    return result;
  }();
  return names;
}

std::string TVistarProjectManager::HandleCommand(const std::string& ACommand) {
  const std::vector<std::string> words = SetDelimitedText(ACommand, ' ', '"');
  const std::string command = words.empty() ? std::string() : AsciiUpperCase(words[0]);
  for (const vistar_project_commands::TProjectCommand& known : vistar_project_commands::kProjectCommands)
    if (command == known.Name) {
      if (const std::shared_ptr<IVistarViewFactory> factory = GetVistarViewFactory()) known.Run(*this, *factory, words);
      return {};
    }
  return "Unknown Command";
}

bool RouteActiveProjectCommand(const std::string& ACommand, TVistarProjectManager* AActiveProject,
                               std::string& AResult) {
  static constexpr std::string_view prefix = "ACTIVEPROJECT.";
  if (!StartsTextAscii(prefix, ACommand)) return false;
  AResult = AActiveProject ? AActiveProject->HandleCommand(ACommand.substr(prefix.size())) : std::string();
  return true;
}

// --- Stored views -------------------------------------------------------------------------------------

void TVistarProjectManager::LoadStoredViews() {
  if (FStoredViewList) FStoredViewList->LoadFromFile(FProjectDir->SVS(), *this);
}

// --- Closing ------------------------------------------------------------------------------------------

void TVistarProjectManager::SaveStateOnClose() noexcept {
  LoggedOnClose("saving the global plot annotations", [&] { SaveGlobalPlotAnnotations(); });
  const bool knownProject = FProjectDir && FProjectType != ptUndefined;
  if (FStoredViewList) {
    LoggedOnClose("saving the stored views", [&] {
      if (knownProject) FStoredViewList->SaveToFile(WritablePath(FProjectDir->SVS()));
    });
    LoggedOnClose("emptying the stored views", [&] { FStoredViewList->DeleteAll(); });
  }
  if (FCurvesManager && FCurvesManager->HasOwnCurveDataContainer() && knownProject && FCurvePoints &&
      FCurvePointSelectionChanged)
    LoggedOnClose("saving the curve-point selection",
                  [&] { FCurvePoints->SaveToNSLFile(WritablePath(FProjectDir->NSL())); });
}

void TVistarProjectManager::ReleaseScriptingObjects() noexcept {
  ReleaseEntityProxies();
  FEntityProxiesStale = false;
  FStagesObserver.reset();
  FPhaseIndex.clear();
  FStepIndex.clear();
  FStageIndexStale = true;
  // In the order they were added: the plots before the stages they follow.
  for (QvxPtr<TQvxObject>& object : FInterpreterObjects) object.reset();
  FInterpreterObjects.clear();
  FCurvePointsOwned.reset();
  FCurvePoints = nullptr;
  FProjectHelper = nullptr;
  FDataDumpHelper = nullptr;
  FPlots = nullptr;
  FPhases = nullptr;
  FSteps = nullptr;
}

}  // namespace qvx
