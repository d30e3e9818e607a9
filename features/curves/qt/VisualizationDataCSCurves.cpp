/*
 * Joins the computing of cross-section curves, done by TCsCurveSteps on a graph, to the chart that
 * draws them, and wraps both as a view that can be stored, cloned and reported. Initialize either
 * draws the stored paths of a handed graph or computes the curves from steps, connection and
 * quantity. FGraph points to the view's own graph, a handed one or one among the project's charts.
 * FVisualization is built over that graph, so it is released before the graph goes and made anew
 * when another takes its place.
 */
#include "features/curves/qt/VisualizationDataCSCurves.h"

#include <pugixml.hpp>

#include "core/Translate.h"
#include "features/curves/paths/CsCurvesConnection.h"
#include "features/curves/paths/CsCurvesViewXml.h"
#include "features/curves/paths/TableDataCSCurves.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ReportResultData.h"

#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCurvesOptions.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/StepSelection.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// --- the chart -------------------------------------------------------------------------------------

TVisualizationCSCurves::TVisualizationCSCurves(TVistarProjectManager* AProjectManager, TGraph& AGraph)
    : TVisualizationDataCurves(AProjectManager, &AGraph), FSteps(AGraph) {}

void TVisualizationCSCurves::Draw(const TCsCurveStepsProject& AProject, TDisplayManager* ADisplayManager,
                                  const std::vector<std::int32_t>& AStepList,
                                  const TCsCurvesConnectionData* AConnectionData, TContourType AContourType) {
  if (FSteps.Draw(AProject, ADisplayManager, AStepList, AConnectionData, AContourType)) DrawChart();
}

void TVisualizationCSCurves::DrawUsingSavedGraph() {
  FSteps.DrawUsingSavedGraph();
  DrawChart();
}

void TVisualizationCSCurves::HandleOnSelectStep(const TCsCurveStepsProject& AProject,
                                                const std::vector<std::int32_t>& AStepNrs,
                                                TPhaseSelectionStyle APhaseSelectionStyle) {
  if (FSteps.SelectSteps(AProject, AStepNrs, APhaseSelectionStyle)) DrawChart();
}

void TVisualizationCSCurves::HandleGraphChanged() {
  FSteps.RefillCurves();
  DrawChart();
}

void TVisualizationCSCurves::ShowCurveOptionsDialog(QWidget* ASender,
                                                    TStepSelectionProperties* AStepSelectionProperties,
                                                    TFocusMode AFocusMode, std::function<bool()> ASelectSteps) {
  if (!Graph()) return;
  // Runs when the dialog asks, not when the lambda is made, so it gives the axis ranges of that
  // moment.
  const auto boundary = [this](double& AXMin, double& AXMax, double& AYMin, double& AYMax) {
    const chart::TChartAxis& bottom = Chart().AxisState(true);
    const chart::TChartAxis& left = Chart().AxisState(false);
    AXMin = bottom.Minimum;
    AXMax = bottom.Maximum;
    AYMin = left.Minimum;
    AYMax = left.Maximum;
  };
  ShowCrossSectionCurveOptions(ASender, *Graph(), boundary, std::move(ASelectSteps), AStepSelectionProperties,
                               AFocusMode);
  DrawChart();
}

// --- the view data ---------------------------------------------------------------------------------

TVisualizationDataCSCurves::TVisualizationDataCSCurves(TVisualizationProject_Abstract* AProjectManager,
                                                       TGraph* AHandedGraph)
    : TVisualizationDataCurvesBase(AProjectManager), FHandedGraph(AHandedGraph) {}

// The chart refers to the graph that FOwnGraph may hold, so it has to go first.
TVisualizationDataCSCurves::~TVisualizationDataCSCurves() { FVisualization.reset(); }

std::unique_ptr<TVisualizationDataCSCurves> TVisualizationDataCSCurves::Create(
    TVisualizationProject_Abstract* AProjectManager, const TDisplayManager* ADisplayManager,
    std::vector<std::int32_t> AStepList, std::unique_ptr<TStepSelectionProperties> AStepSelectionProperties,
    std::unique_ptr<TCsCurvesConnectionData> AConnectionData, TGraphList* AProjectCharts) {
  auto view = TVisualizationDataCurvesBase::Create<TVisualizationDataCSCurves>(AProjectManager, ADisplayManager);
  if (AProjectCharts) {
    // The chart is drawn into a new chart of the project's, which a save writes with the project's charts.
    view->FVisualization.reset();
    // Released after the chart built over it. FHandedGraph stays null, so this view still computes
    // its curves from the steps although the project owns the graph, which must outlive the view.
    view->FOwnGraph.reset();
    view->FGraph = &AProjectCharts->AddNewGraph();
    // CreateVisualizationCurves titles only the view's own graph, so the new one gets its title
    // here.
    view->FGraph->SettingsStrings.ChartTitle = TranslateText("Cross section");
    view->FVisualization = std::make_unique<TVisualizationCSCurves>(view->VistarProjectManager(), *view->FGraph);
  }
  view->FStepList = std::move(AStepList);
  view->FConnectionData = std::move(AConnectionData);
  view->FStepSelectionProperties = std::move(AStepSelectionProperties);
  // A forces display names its quantity directly; others give the leading one of their display
  // type. Without a display manager ctNone remains, and Initialize draws nothing.
  if (const auto* forces = dynamic_cast<const TDisplayManagerStructuralForcesBase*>(ADisplayManager))
    view->FContourType = forces->GetContourType();
  else if (ADisplayManager) view->FContourType = ADisplayManager->DisplayType().GetLeadingContourType();
  // A plastic point's state is a code, no quantity along a line (the chart's result menus leave it out): the
  // curves of a view showing plastic points are of the total displacement.
  if (IsPlasticPointContourType(view->FContourType)) view->FContourType = TContourType::ctUtot;
  if (view->FStepSelectionProperties)
    view->FVisualization->Steps().SetPhaseSelectionStyle(view->FStepSelectionProperties->PhaseSelectionStyle);
  return view;
}

std::unique_ptr<TVisualizationDataCSCurves> TVisualizationDataCSCurves::CreateFromGraph(
    TVisualizationProject_Abstract* AProjectManager, TGraph& AGraph) {
  auto view = TVisualizationDataCurvesBase::Create<TVisualizationDataCSCurves>(AProjectManager, nullptr);
  // The saved chart replaces the view's own one.
  view->FVisualization.reset();
  // The order matters: the chart goes before its graph, and FHandedGraph is set before
  // CreateVisualizationCurves, which chooses the graph by it. With FOwnGraph empty, that method
  // also leaves the saved chart's title as it is.
  view->FOwnGraph.reset();
  view->FHandedGraph = &AGraph;
  view->CreateVisualizationCurves();
  return view;
}

std::unique_ptr<TVisualizationDataCSCurves> TVisualizationDataCSCurves::CreateEmpty(
    TVisualizationProject_Abstract* AProjectManager) {
  // With no display manager given, the quantity stays ctNone, so even after LoadFromXML has filled
  // in the steps, drawing waits for SetContourType.
  return Create(AProjectManager, nullptr, {}, nullptr, nullptr);
}

void TVisualizationDataCSCurves::CreateVisualizationCurves() {
  if (FHandedGraph) {
    FGraph = FHandedGraph;
  } else {
    TVisualizationProject_Abstract* project = ProjectManager();
    // Without a project the graph gets a null data model and a fixed project type, so a view can
    // still be built.
    FOwnGraph = std::make_unique<TGraph>(project ? project->GetDataModel() : nullptr,
                                         project ? project->GetProjectType() : TProjectType::ptQuelto3DComplete);
    if (project) FOwnGraph->SetProjectManager(project->GetProjectManager());
    FGraph = FOwnGraph.get();
  }
  if (FOwnGraph) FOwnGraph->SettingsStrings.ChartTitle = TranslateText("Cross section");
  FVisualization = std::make_unique<TVisualizationCSCurves>(VistarProjectManager(), *FGraph);
}

void TVisualizationDataCSCurves::CreateDisplayManager(const TDisplayManager* ADisplayManager) {
  if (std::unique_ptr<TDisplayManager> display = CreateCsCurvesDisplayManager(ProjectManager(), ADisplayManager))
    SetDisplayManager(std::move(display));
}

bool TVisualizationDataCSCurves::GetIs3D() const { return ProjectManager() && ProjectManager()->GetIs3D(); }

TVisualizationCurveChart& TVisualizationDataCSCurves::Chart() const { return FVisualization->Chart(); }

TCsCurveStepsProject TVisualizationDataCSCurves::StepsProject() const {
  TVisualizationProject_Abstract* project = ProjectManager();
  TVistarProjectManager* manager = VistarProjectManager();
  // Both are needed to describe the steps; if either is null, only Project is filled in and the
  // other members keep their defaults.
  if (project && manager) return CsCurveStepsProjectOf(*project, *manager);
  TCsCurveStepsProject steps;
  steps.Project = project;
  return steps;
}

void TVisualizationDataCSCurves::Initialize() {
  // FHandedGraph decides: stored paths are drawn as they are, and the step list, connection and
  // quantity play no part.
  if (IsGraphFromCurvesManager()) FVisualization->DrawUsingSavedGraph();
  else FVisualization->Draw(StepsProject(), DisplayManager(), FStepList, FConnectionData.get(), FContourType);
}

void TVisualizationDataCSCurves::ReInitialize() {
  // A view that has drawn nothing yet keeps the steps it was given.
  if (!FVisualization->Steps().StepNrs().empty()) FStepList = FVisualization->Steps().StepNrs();
  Initialize();
}

void TVisualizationDataCSCurves::SaveToXML(pugi::xml_node& ARoot) const {
  SaveCsCurvesViewXml(ARoot, DisplayManager(), FStepList);
}

void TVisualizationDataCSCurves::LoadFromXML(const pugi::xml_node& ARoot) {
  // Fills state only: nothing is drawn until Initialize.
  LoadCsCurvesViewXml(ARoot, DisplayManager(), FStepList);
}

void TVisualizationDataCSCurves::AddImageToReport(TReportResultData& AReportResultData, const std::string& AChapterNr) {
  // Checked before anything is added to the report. A graph that Create added to the project's
  // charts also counts as unsaved, because FHandedGraph is null there.
  if (!IsGraphFromCurvesManager()) throw Exception("Tried to make a report of an unsaved CS Curve.");
  FVisualization->DrawUsingSavedGraph();
  FVisualization->AddImageToReport(AReportResultData, AChapterNr);
}

void TVisualizationDataCSCurves::AddTablesToReport(TReportResultData& AReportResultData, const std::string& AChapterNr,
                                                   bool AConvertText) {
  // The table reads the curve data the steps hold now; nothing is drawn first, and unlike the
  // picture it needs no saved chart.
  auto table = TTabelDataModel::Create<TTableDataCSCurves>(ProjectManager(), &FVisualization->Steps().CurvesData());
  table->AddTableToReport(AReportResultData, 0, AChapterNr, AConvertText);
}

std::unique_ptr<TVisualizationDataBase> TVisualizationDataCSCurves::Clone() const {
  std::unique_ptr<TVisualizationDataCSCurves> clone;
  if (IsGraphFromCurvesManager()) {
    // The copy draws a chart of its own with the saved chart's curves and paths.
    clone = Create(ProjectManager(), DisplayManager(), FStepList, nullptr, nullptr);
    // Saving and loading through a document in memory copies the graph's stored content. The clone
    // has an FOwnGraph to load into because Create was called without project charts, and its
    // chart already refers to that graph, so it need not be rebuilt.
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Root");
    FGraph->SaveToXML(root);
    clone->FOwnGraph->LoadFromXML(root.child("Graph"));
    // Drawn from its stored paths like the original.
    clone->FHandedGraph = clone->FOwnGraph.get();
    // A view made by CreateFromGraph starts with ctNone itself, so the quantity is taken from the
    // curve data.
    clone->FContourType = FVisualization->Steps().CurvesData().FContourType;
  } else {
    // Step choice and connection are owned by each view, so the clone gets copies; null stays
    // null.
    clone = Create(ProjectManager(), DisplayManager(), FStepList,
                   FStepSelectionProperties ? FStepSelectionProperties->Clone() : nullptr,
                   FConnectionData
                       ? std::make_unique<TCsCurvesConnectionData>(CloneCsCurvesConnectionData(*FConnectionData))
                       : nullptr);
    // Create derived a quantity from the display manager; after SetContourType(ctUx) that would
    // lose ctUx, so the current one is set afterwards.
    clone->FContourType = FContourType;
  }
  if (clone->DisplayManager() && DisplayManager()) clone->DisplayManager()->Assign(*DisplayManager());
  return clone;
}

}  // namespace qvx
