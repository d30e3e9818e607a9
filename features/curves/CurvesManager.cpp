/*
 * Keeps the charts, curve data and externally opened projects of one project manager together. The
 * constructor hands both sets of curve data to the container and keeps plain pointers to them,
 * through which points are listed and results discovered. Chart operations work on the graph list
 * and reach windows only through the callbacks of CurvesManagerViews, any of which may be empty.
 * Charts have to be read before one is added, and points have to be loaded before a curve is
 * generated. Another project is opened as a full project manager with its own curves manager,
 * whose container is then lent out.
 */
#include "features/curves/CurvesManager.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/curves/CurveDataContainer.h"
#include "features/curves/CurvePoints.h"
#include "features/curves/Graph.h"
#include "features/curves/ProjectDataForCurves.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

// One set serves the whole program and is made on first use. Its callbacks start out empty, so
// callers test each one before calling it.
TCurvesManagerViews& CurvesManagerViews() {
  static TCurvesManagerViews views;
  return views;
}

namespace curves_manager_detail {

std::string lowerCase(const std::string& AText) {
  std::string text = AText;
  // The cast through unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char above 127 can be. Conversion goes byte by byte.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace curves_manager_detail

using namespace curves_manager_detail;

bool TCurvesManager::TExternalProjectManagerKey::operator==(const TExternalProjectManagerKey& AOther) const {
  return IncludeVistarCurvePoints == AOther.IncludeVistarCurvePoints &&
         lowerCase(ProjectFileName) == lowerCase(AOther.ProjectFileName);
}

// Hashes the same lowered name that operator== compares; hashing the raw name would let equal keys
// land in different buckets. "/data/A.q3d" and "/data/a.q3d" with the same flag therefore find one
// entry, while a different flag makes a different key.
std::size_t TCurvesManager::TExternalProjectManagerKeyHash::operator()(const TExternalProjectManagerKey& AKey) const {
  const std::size_t hash = std::hash<std::string>{}(lowerCase(AKey.ProjectFileName));
  return AKey.IncludeVistarCurvePoints ? ~hash : hash;
}

TCurvesManager::TCurvesManager(TVistarProjectManager& AProjectManager, TCurvePointCreatedProc AOnCurvePointCreated)
    : FProjectManager(AProjectManager) {
  std::unique_ptr<TDataForCurves> preCalc, postCalc;
  // Without a data model both curve data stay null, the container receives two null pointers and
  // the point accessors answer null.
  if (TDataModel* model = AProjectManager.DataModel()) {
    // Every point read becomes one of the project's curve points.
    TCurvePointReadProc read;
    // With no callback given, read stays empty and is still passed on. Otherwise both curve data
    // get their own copy of it, so it must not be moved into the first.
    if (AOnCurvePointCreated)
      read = [created = std::move(AOnCurvePointCreated)](TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin,
                                                         const std::string& AIdentification, const std::string& AName,
                                                         const std::string& AGUID) {
        created(APoint, AOrigin, AIdentification, AName, AGUID);
      };
    auto pre = std::make_unique<TProjectDataForCurvesPreCalc>(AProjectManager, *model, TOnCurvePointAdded{}, read);
    auto post = std::make_unique<TDataForCurvesPostCalc>(AProjectManager, *model, TOnCurvePointAdded{}, read);
    // The plain pointers are taken before ownership moves into the container. They are valid just
    // as long as the container keeps these objects.
    FPreCalc = pre.get();
    FPostCalc = post.get();
    preCalc = std::move(pre);
    postCalc = std::move(post);
  }
  FCurveDataContainer = std::make_unique<TCurveDataContainer>(std::move(preCalc), std::move(postCalc));
  FGraphList = std::make_unique<TGraphList>(AProjectManager);
}

TCurvesManager::~TCurvesManager() {
  // Those showing the project hear first, while everything is still there; a handler may remove others.
  while (!FClosingHandlers.empty()) {
    // The handler is taken out and its entry erased before the call, because the handler may
    // itself call RemoveClosingHandler and shift the vector. Taking the front anew each round
    // keeps the loop valid whatever was removed.
    std::function<void()> handler = std::move(FClosingHandlers.front().second);
    FClosingHandlers.erase(FClosingHandlers.begin());
    try {
      if (handler) handler();
    } catch (...) {
      // Closing goes on whatever a window does.
    }
  }
  // Cleared before the container frees what they point to, so the point accessors answer null from
  // here on instead of a dangling address.
  FPreCalc = nullptr;
  FPostCalc = nullptr;
  FCurveDataContainer.reset();
  try {
    if (TProjectDir* dir = FProjectManager.ProjectDir(); dir && dir->ProjectType() != TProjectType::ptUndefined)
      FGraphList->Save(*dir);
  } catch (...) {
    // Closing goes on: the list reported its own failure.
  }
}

TNodeStressPointList* TCurvesManager::CurvePointsPreCalc() {
  return FPreCalc ? &FPreCalc->NodeStressPoints() : nullptr;
}

TNodeStressPointList* TCurvesManager::CurvePointsPostCalc() {
  return FPostCalc ? &FPostCalc->NodeStressPoints() : nullptr;
}

bool TCurvesManager::HasOwnCurveDataContainer() const {
  return FCurveDataContainer && !FCurveDataContainer->External();
}

// Does nothing while the points are unchanged or the list is empty, so callers may call it freely
// before they need the data. The changed mark is cleared last: if discovery throws, the points
// still count as changed and the next call tries again.
void TCurvesManager::LoadProjectData() {
  TDataForCurvesPostCalc* post = FPostCalc;
  if (!post) return;
  TNodeStressPointList& points = post->NodeStressPoints();
  if (!points.Changed() || points.Count() == 0) return;
  post->FlushStepData();
  post->DiscoverAvailableResults();
  points.SetChanged(false);
}

// The two axes are looked at separately: a curve of point A against point B registers both, and an
// axis without a point adds none. Curves of another data origin are passed over. AddIfNotExists
// keeps a point shared by several curves from being listed twice.
void TCurvesManager::CollectChartCurvePoints() {
  TNodeStressPointList* points = CurvePointsPostCalc();
  if (!points) return;
  for (std::int32_t i = 0; i < FGraphList->Count(); ++i)
    for (const std::unique_ptr<TCurve>& curve : FGraphList->Graph(i).Curves) {
      if (curve->DataOrigin() != TCurveDataOrigin::cdoVistar) continue;
      for (const TPointOrigin* origin : {&curve->PointX(), &curve->PointY()})
        if (origin->NSP()) points->AddIfNotExists(origin->NSP());
    }
}

void TCurvesManager::PrepareGraphs() {
  // Without a project directory nothing is read, but the points of charts already in the list are
  // still collected.
  if (TProjectDir* dir = FProjectManager.ProjectDir()) FGraphList->Load(*dir);
  CollectChartCurvePoints();
}

// Answers false without touching the chart list when there are no points. Later on, false means
// that no window opened, and by then the chart is already in the list.
bool TCurvesManager::CreateChartFromDisplayType(TContourType AContourType) {
  TNodeStressPointList* points = CurvePointsPostCalc();
  if (!points || points->Count() == 0) return false;
  // A new chart joins the project's charts: without them read first, the list would never be written.
  LoadCharts();
  LoadProjectData();
  TGraph& graph = FGraphList->AddNewGraph();
  TCurve& curve = graph.AddCurve();
  curve.SetDataOrigin(TCurveDataOrigin::cdoVistar);
  curve.InvX = curve.InvY = false;
  // The X axis gets neither point nor result type, just a project data type; the Y axis gets the
  // point and the requested result type. All of this must be set before Generate, which works from
  // the curve.
  curve.PointX().SetNSP(nullptr);
  curve.PointX().SetContourType(TContourType::ctNone);
  curve.PointX().SetProjectDataType(1);
  curve.PointY().SetNSP(points->Last());
  curve.PointY().SetContourType(AContourType);
  curve.PointY().SetProjectDataType(0);
  FCurveDataContainer->Generate(graph, curve);
  // The curve is named after its point and quantity ("A (Node 12) - |u|"), not "Curve 1".
  const TNodeStressPoint& point = *points->Last();
  // The lookup gives null when the project has no curve points or none matches this point. The
  // caption is then built from the point's kind and number alone.
  const auto* curvePoint = FProjectManager.CurvePoints()
                               ? dynamic_cast<const TCurvePoint*>(FProjectManager.CurvePoints()->GetPoint(
                                     point, TCurvePointCalcOrigin::cpcoPostCalc))
                               : nullptr;
  const std::string caption =
      curvePoint ? GetCurvePointCaption(*curvePoint)
                 : FormatCurvePointIdentification(NSPMPTypeToCurvePointType(point.NSPMPType()), point.ID());
  const std::string quantity = FormattedTextToReadableText(curve.GetAxesDescription(TAxes::YAxis));
  curve.SetCurveTitle(quantity.empty() ? caption : caption + " - " + quantity);
  graph.SettingsFlags.XAutoScale = graph.SettingsFlags.YAutoScale = true;
  const auto& add = CurvesManagerViews().AddChartView;
  return add && add(FProjectManager, graph);
}

void TCurvesManager::LoadCharts() {
  if (!FGraphList->LoadedFromDisk()) PrepareGraphs();
}

// The window opens first, so the curve dialog runs with the new chart already on show. A missing
// dialog counts as cancelled.
void TCurvesManager::ShowNewChart() {
  LoadCharts();
  TGraph& graph = FGraphList->AddNewGraph();
  const TCurvesManagerViews& views = CurvesManagerViews();
  const bool shown = views.AddChartView && views.AddChartView(FProjectManager, graph);
  LoadProjectData();
  const TShowCurveGeneration& generate = CurveGenerationDialog();
  // The number passed is one past the present curve count, so a chart with 0 curves asks for curve
  // 1.
  if (generate && generate(*FCurveDataContainer, graph, graph.SettingsFlags.NumCurves + 1, nullptr)) return;
  // The view goes before its chart, since it was opened on a reference to it. Both removals rely
  // on the new chart and view still being last: with 3 charts before, the new one has index 3 and
  // Count() - 1 gives 3.
  if (shown && views.RemoveLastView) views.RemoveLastView(FProjectManager);
  FGraphList->DeleteGraph(FGraphList->Count() - 1);
}

void TCurvesManager::ShowChart(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= FGraphList->Count()) return;
  TGraph& graph = FGraphList->Graph(AIndex);
  const TCurvesManagerViews& views = CurvesManagerViews();
  if (graph.GraphType() == TGraphType::gtCrossSectionCurves) {
    // The mark is set before the view is opened, so the view can find it there. A chart without
    // such a state is opened unmarked.
    if (auto* state = dynamic_cast<TCsCurveGraphState*>(graph.SpecificGraphTypeState(TGraphType::gtCrossSectionCurves)))
      state->SetIsLoadedFromCurvesManager(true);
    if (views.AddCSCurvesView) views.AddCSCurvesView(FProjectManager, graph);
  } else if (views.AddChartView) {
    views.AddChartView(FProjectManager, graph);
  }
}

void TCurvesManager::CopyChart(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= FGraphList->Count()) return;
  FGraphList->CopyGraph(AIndex);
  if (TProjectDir* dir = FProjectManager.ProjectDir()) FGraphList->Save(*dir);
}

void TCurvesManager::DeleteChart(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= FGraphList->Count()) return;
  // Views are closed while the graph still exists, because they were given a reference to it and
  // DeleteGraph ends its life.
  if (const auto& close = CurvesManagerViews().CloseViewsOf) close(FProjectManager, FGraphList->Graph(AIndex));
  FGraphList->DeleteGraph(AIndex);
  if (TProjectDir* dir = FProjectManager.ProjectDir()) FGraphList->Save(*dir);
}

TCurveDataContainer* TCurvesManager::CurveDataContainerLoader(TCurveDataContainerLoaderMode AMode,
                                                              const std::string& AProjectName) {
  // In a preview of intermediate results the phases are reloaded on every request, whichever mode
  // is asked for, including requests for another project.
  if (FProjectManager.GetCallType() == TCallType::cltPreviewIntermediateResults)
    if (FPreCalc) FPreCalc->ReloadPhases();
  switch (AMode) {
    case TCurveDataContainerLoaderMode::cdlmCurrent: LoadProjectData(); return FCurveDataContainer.get();
    case TCurveDataContainerLoaderMode::cdlmExistingExternalCXX:
    case TCurveDataContainerLoaderMode::cdlmExistingExternalAll:
      return LoadExternalCurveData(AProjectName, AMode == TCurveDataContainerLoaderMode::cdlmExistingExternalAll);
    // The "new" modes ignore AProjectName and ask the user for a file. Once chosen, it takes the
    // same path as an existing one, so a project already open under that key is reused.
    case TCurveDataContainerLoaderMode::cdlmNewExternalCXX:
    case TCurveDataContainerLoaderMode::cdlmNewExternalAll: {
      const auto& choose = CurvesManagerViews().ChooseProjectFile;
      const std::string file = choose ? choose() : std::string();
      if (file.empty()) return nullptr;
      return LoadExternalCurveData(file, AMode == TCurveDataContainerLoaderMode::cdlmNewExternalAll);
    }
  }
  return nullptr;
}

TCurveDataContainer* TCurvesManager::LoadExternalCurveData(const std::string& AProjectFileName,
                                                           bool AIncludeVistarCurvePoints) {
  const TExternalProjectManagerKey key{AProjectFileName, AIncludeVistarCurvePoints};
  // A project without phases answers null even though its manager is kept, so asking again does
  // not open it a second time.
  const auto answer = [](TVistarProjectManager& AManager) -> TCurveDataContainer* {
    auto* curves = dynamic_cast<TCurvesManager*>(AManager.CurvesManager());
    return curves && AManager.PhaseList() && AManager.PhaseList()->Count() > 0 ? &curves->CurveDataContainer()
                                                                               : nullptr;
  };
  if (const auto found = FExternalProjectManagers.find(key); found != FExternalProjectManagers.end())
    return answer(*found->second);
  try {
    auto manager = std::make_unique<TVistarProjectManager>(nullptr, "", AProjectFileName, TCallType::cltProjectFile,
                                                           TOpenMode::smAutomation, TNodeSelectionMode::nsmNone);
    manager->SetIncludeVistarCurvePoints(AIncludeVistarCurvePoints);
    TCurveDataContainer* data = nullptr;
    // This exception is caught below and turned into the error message. As the manager has not
    // been stored yet, it is freed and a later request tries the file again.
    if (!manager->InitializeProject(0)) throw Exception("The project did not load.");
    if (manager->PhaseList() && manager->PhaseList()->Count() > 0) {
      if (auto* curves = dynamic_cast<TCurvesManager*>(manager->CurvesManager())) {
        curves->LoadProjectData();
        // Marking the container external makes HasOwnCurveDataContainer answer false for the other
        // project's curves manager.
        curves->CurveDataContainer().SetExternal(true);
        curves->CurveDataContainer().SetProjectDir(AProjectFileName);
        data = &curves->CurveDataContainer();
      }
    }
    // The map now owns the project. The returned container belongs to it and stays valid until
    // this curves manager goes; moving the unique_ptr does not move the manager.
    FExternalProjectManagers.emplace(key, std::move(manager));
    return data;
  } catch (const std::exception&) {
    ShowErrorMessage(Format(TranslateText("Unable to load project \"%s\"."), {AProjectFileName}),
                     TranslateText("Load curve from other project"));
    return nullptr;
  }
}

TProjectManager* TCurvesManager::GetExternalProjectManagerFor(const TCurveDataContainer& AData) const {
  for (const auto& [key, manager] : FExternalProjectManagers) {
    const auto* curves = dynamic_cast<const TCurvesManager*>(manager->CurvesManager());
    // Containers are matched by address, not by project name, so a copy of the data would not be
    // found.
    if (curves && &curves->CurveDataContainer() == &AData) return manager.get();
  }
  return nullptr;
}

std::unique_ptr<TCurvesManager_Virtual> MakeCurvesManager(TVistarProjectManager& AProjectManager,
                                                          TCurvePointCreatedProc AOnCurvePointCreated) {
  return std::make_unique<TCurvesManager>(AProjectManager, std::move(AOnCurvePointCreated));
}

std::uint64_t TCurvesManager::AddClosingHandler(std::function<void()> AHandler) {
  // Keys count up from 1 and are not reused, so removing a handler that has already run or been
  // removed finds no entry and does nothing.
  const std::uint64_t key = FNextClosingKey++;
  FClosingHandlers.emplace_back(key, std::move(AHandler));
  return key;
}

void TCurvesManager::RemoveClosingHandler(std::uint64_t AKey) {
  std::erase_if(FClosingHandlers, [AKey](const auto& AEntry) { return AEntry.first == AKey; });
}

}  // namespace qvx
