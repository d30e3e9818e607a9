// The main window on the box sample of 12 steps (three phases, the third of
// nine steps) with the chart windows' maker installed: a chart of |u| at a
// node over every step, read from the project's results one step after the
// other, goes into a chart window through the view factory as the program's
// curves do.
//
//   test::ChartWindowFixture f;                       // needs an X server (xvfb-run)
//   std::unique_ptr<TGraph> graph = f.DisplacementChart(f.LargestDisplacementNode());
//   TFrmChart* window = f.AddChart(*graph);
//   const QImage shown = window->grab().toImage();
//
// Beside it, on demand, a second sample project for "another project" (a small
// box without curve points, OtherProjectFile) and the model view's "Select
// points" panel (SelectPointsPanel). With ASoilHierarchy the box's phases
// describe its soil as the suite does, Soils > Soil_1 > Soil_1_1 (cluster 1),
// so that its points' "Data from" names the cluster.
#pragma once

#include <QLineSeries>
#include <QMdiSubWindow>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "features/curves/ProjectDataForCurves.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/FrmCurvesMain.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/ResultData.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tools/sample_project/SampleProject.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/DisplayManager.h"

namespace qvx::test {

// The chart windows' maker of the view factory while it lives.
class ScopedCurvesQt {
public:
  ScopedCurvesQt() { initializeCurvesQt(); }
  ~ScopedCurvesQt() { finalizeCurvesQt(); }
  ScopedCurvesQt(const ScopedCurvesQt&) = delete;
  ScopedCurvesQt& operator=(const ScopedCurvesQt&) = delete;
};

class ChartWindowFixture : public MainWindowFixture {
public:
  static constexpr std::int32_t kStepsInLastPhase = 9;

  static constexpr const char* kSoilCluster = "Soil_1_1";

  // With ADatabase on the database route.
  explicit ChartWindowFixture(bool ASoilHierarchy = false, bool ADatabase = false)
      : MainWindowFixture(TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, kStepsInLastPhase, {},
                          ASoilHierarchy ? &WriteSoilHierarchy : nullptr, false, false, ADatabase) {
    TSampleProjectSpec spec;
    spec.StepsInLastPhase = kStepsInLastPhase;
    FPhases = SamplePhases(spec);
  }

  // The entity description of every phase of the project (written before it opens).
  static void WriteSoilHierarchy(const std::string& AProjectFile) {
    const std::filesystem::path file(AProjectFile);
    const std::string stem = file.stem().string() + ".";
    const std::string description =
        R"({"uid": "6B1F4C2A-0000-4000-8000-000000000001", "type": "Phase", "objects": [)"
        R"({"uid": "6B1F4C2A-0000-4000-8000-000000000002", "description": "Soils", "objects": [)"
        R"({"uid": "6B1F4C2A-0000-4000-8000-000000000003", "description": "Soil_1", "objects": [)"
        R"({"uid": "6B1F4C2A-0000-4000-8000-000000000004", "type": "Soil", "ref": "1", "description": "Soil_1_1"}]}]}]})";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
      if (entry.is_directory() && entry.path().filename().string().rfind(stem, 0) == 0)
        for (const TSamplePhase& phase : SamplePhases()) {
          std::ofstream out(entry.path() /
                            ("data.e" + std::string(phase.Number < 10 ? "0" : "") + std::to_string(phase.Number)));
          out << description;
        }
  }

  // A second sample project (a 2 x 2 x 2 box on the file route, no curve points), written on first use.
  const std::string& OtherProjectFile() {
    if (FOtherFile.empty()) {
      TSampleProjectSpec spec;
      spec.Box = {2, 2, 2};
      spec.Database = false;
      FOtherFile = WriteSampleProject(FOtherFolder.Path("other"), "other", spec);
    }
    return FOtherFile;
  }

  // The active model view choosing points after the calculation, its "Select points" panel shown (null when the
  // curves' panel did not come).
  TFormSelectPoints* SelectPointsPanel() {
    TFrmVisualizationModel* view = ViewOrNull();
    if (!view || !Project() || !Project()->SelectionManager()) return nullptr;
    Project()->SelectionManager()->SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
    view->DisplayManager()->SetNodeSelection(true);
    view->ArrangePanels();
    RunEvents();
    return dynamic_cast<TFormSelectPoints*>(view->SelectedPointsForm());
  }

  const std::vector<TSamplePhase>& Phases() const { return FPhases; }
  std::vector<std::int32_t> Steps() const {
    std::vector<std::int32_t> steps;
    for (const TSamplePhase& phase : FPhases)
      for (std::int32_t step = phase.FirstStep; step <= phase.LastStep; ++step) steps.push_back(step);
    return steps;
  }

  // |u| at the node of the present step (NaN when the results have none).
  double Displacement(const TNode& ANode) {
    TDataModel& model = *Project()->DataModel();
    TSoilElem* element = model.GetNodeSoil(ANode);
    if (!element) return std::nan("");
    bool failed = false;
    const double value =
        model.ResultData()->GetSoilNodeScalarData(TContourType::ctUtot, element, ANode, 0, 0, false, &failed);
    return failed ? std::nan("") : value;
  }

  // The node whose |u| is largest at the last step.
  TNode LargestDisplacementNode() {
    TVistarProjectManager& project = *Project();
    project.SetStepNr(Steps().back());
    TDataModel& model = *project.DataModel();
    TNode best;
    double largest = -1.0;
    for (std::int32_t i = 0; i < model.Nodes().Count(); ++i) {
      const TNode node = model.Nodes()[i];
      const double u = Displacement(node);
      if (u > largest) {
        largest = u;
        best = node;
      }
    }
    return best;
  }

  // A chart of |u| at the node over every step: the step on the X axis, the
  // values the project's results give, each step continuing from the one before.
  std::unique_ptr<TGraph> DisplacementChart(const TNode& ANode) {
    TVistarProjectManager& project = *Project();
    auto graph = std::make_unique<TGraph>(project.DataModel(), project.ProjectType());
    FPoints.push_back(std::make_unique<TNodeStressPoint>(TPointVariant(ANode)));
    TCurve& curve = graph->AddCurve();
    curve.PointX().SetContourType(TContourType::ctNone);
    curve.PointX().SetProjectDataType(ProjectDataStep);
    curve.PointY().SetNSP(FPoints.back().get());
    curve.PointY().SetContourType(TContourType::ctUtot);
    curve.Phases().clear();
    for (const TSamplePhase& phase : FPhases) {
      auto record = std::make_unique<TPhase>();
      record->PhaseNr = phase.Number;
      record->ParentPhaseNr = phase.Number - 1;
      record->Enabled = true;
      record->Name = phase.Description;
      curve.Phases().push_back(std::move(record));
    }
    std::int32_t index = 0;
    for (const TSamplePhase& phase : FPhases)
      for (std::int32_t step = phase.FirstStep; step <= phase.LastStep; ++step, ++index) {
        project.SetStepNr(step);
        curve.Points.push_back(
            TPointRec{{static_cast<double>(step), Displacement(ANode), 0.0}, index - 1, phase.Number, step});
      }
    curve.SetNumSteps(index);
    curve.SetNumActiveSteps(index);
    curve.SetCurveTitle("Node " + std::to_string(ANode.ID()));
    graph->SettingsFlags.NumCurves = 1;
    graph->SettingsStrings.ChartTitle = "Displacement over steps";
    graph->SettingsStrings.XLabel = graph->GetAxesDescriptionWithUnits(TAxes::XAxis);
    graph->SettingsStrings.YLabel = graph->GetAxesDescriptionWithUnits(TAxes::YAxis);
    return graph;
  }

  // The chart's window through the view factory (null when none came).
  TFrmChart* AddChart(TGraph& AGraph) {
    if (!TViewFactory::AddChartView(Project(), &AGraph)) return nullptr;
    RunEvents();
    QMdiSubWindow* window = Form().CurrentViewWindow();
    return window ? dynamic_cast<TFrmChart*>(window->widget()) : nullptr;
  }

  // The client position of point AIndex of the curve's run ARun in the chart.
  static QPoint PointPosition(TVisualizationCurveChart& AChart, std::int32_t ACurve, std::int32_t ARun,
                              std::int32_t AIndex) {
    AChart.PrepareToPaint();
    QLineSeries* series = AChart.CurveSeries(ACurve).at(static_cast<std::size_t>(ARun));
    const QPointF value = AChart.CurveRunPoints(ACurve, static_cast<std::size_t>(ARun)).at(AIndex);
    const QPointF at = AChart.mapFromScene(AChart.chart()->mapToPosition(value, series));
    return at.toPoint();
  }
  static void DoubleClickAt(TVisualizationCurveChart& AChart, QPoint APosition) {
    QTest::mouseDClick(AChart.viewport(), Qt::LeftButton, {}, APosition);
  }

private:
  ScopedCurvesQt FCurvesQt;
  ScopedTempFolder FOtherFolder;
  std::string FOtherFile;
  std::vector<TSamplePhase> FPhases;
  std::vector<std::unique_ptr<TNodeStressPoint>> FPoints;
};

}  // namespace qvx::test
