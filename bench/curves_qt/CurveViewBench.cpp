// The curve view on Qt's offscreen platform: a normal chart of 10 curves of
// 1000 steps over four phases with joins (series built and painted at
// 1800 x 1250), a Fourier chart of 10 curves of 2^14 samples (spectra and
// paint), the chart printed into a PDF file, and the extreme values window
// filled for 10 curves of 10^4 points.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchQtApplication.h"
#include "features/curves/Graph.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "features/curves/qt/FrmExtremeValuesTable.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "features/curves/qt/VisualizationDataCurves.h"
#include "model/datamodel/DataModelInit.h"
#include "project/GlobalDataModelCurveGroups.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ScopedPrompts.h"
#include "visualization/core/qt/QtPlotOutput.h"

namespace qvx {
namespace curve_view_bench {

struct TBenchCharts {
  TBenchCharts() {
    bench::EnsureBenchApplication();
    static const bool initialized = [] {
      initializeDataModel();
      InitializeGlobalDataModelTexts();
      RegisterCurveDefinitions();
      return true;
    }();
    (void)initialized;
    Model = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*Model);
  }

  // 10 curves of ASteps points; with APhases > 1 every phase continues from a
  // point 20 steps before its first.
  std::unique_ptr<TGraph> MakeGraph(std::int32_t ASteps, std::int32_t APhases, TGraphType AType) {
    auto graph = std::make_unique<TGraph>(Model.get(), TProjectType::ptQuelto3DComplete);
    for (int c = 0; c < 10; ++c) {
      TCurve& curve = graph->AddCurve();
      for (std::int32_t p = 1; p <= APhases; ++p) {
        auto phase = std::make_unique<TPhase>();
        phase->PhaseNr = p;
        phase->Enabled = true;
        phase->Name = "Phase [" + std::to_string(p) + "]";
        curve.Phases().push_back(std::move(phase));
      }
      const std::int32_t perPhase = ASteps / APhases;
      for (std::int32_t k = 0; k < ASteps; ++k) {
        const std::int32_t phase = std::min(k / perPhase, APhases - 1) + 1;
        const bool starts = k > 0 && k % perPhase == 0 && phase > 1;
        curve.Points.push_back(TPointRec{
            {0.01 * k, c + std::sin(0.05 * k + c), 0.5 * std::cos(0.05 * k)}, starts ? k - 20 : k - 1, phase, k});
      }
      curve.SetNumSteps(ASteps);
      curve.TimeStep = 0.01;
      curve.SetVisible(true);
      curve.DisplayOptions().Markers = true;
      curve.DisplayOptions().MarkStartOfPhase = true;
      curve.DisplayOptions().SetInterval(50);
    }
    graph->SettingsFlags.NumCurves = 10;
    graph->SettingsStrings.ChartTitle = "Bench chart";
    graph->SetGraphType(AType);
    return graph;
  }

  std::unique_ptr<TDataModel> Model;
  test::ScopedPrompts Prompts;
};

void DrawAndPaint(benchmark::State& AState, TGraphType AType, std::int32_t ASteps, std::int32_t APhases) {
  TBenchCharts charts;
  std::unique_ptr<TGraph> graph = charts.MakeGraph(ASteps, APhases, AType);
  TVisualizationDataCurves view(nullptr, graph.get());
  view.Chart().resize(1800, 1250);
  view.Chart().show();
  QApplication::processEvents();
  QImage image(1800, 1250, QImage::Format_RGB32);
  for (auto _ : AState) {
    view.DrawChart();
    QPainter painter(&image);
    view.Chart().render(&painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  AState.SetItemsProcessed(AState.iterations() * 10 * ASteps);
}

void BM_DrawCurveView(benchmark::State& AState) { DrawAndPaint(AState, TGraphType::gtNormal, 1000, 4); }
// Goal of BM_DrawCurveView: 10 curves of 1000 steps with phase joins built and painted at 1800 x 1250 in under 0.1 s.
BENCHMARK(BM_DrawCurveView)->Unit(benchmark::kMillisecond);

void BM_DrawFourierView(benchmark::State& AState) { DrawAndPaint(AState, TGraphType::gtFourierPower, 1 << 14, 1); }
// Goal of BM_DrawFourierView: spectra of 10 curves of 2^14 samples computed and painted in under 0.2 s.
BENCHMARK(BM_DrawFourierView)->Unit(benchmark::kMillisecond);

void BM_PrintChartPdf(benchmark::State& AState) {
  TBenchCharts charts;
  std::unique_ptr<TGraph> graph = charts.MakeGraph(1000, 4, TGraphType::gtNormal);
  TVisualizationDataCurves view(nullptr, graph.get());
  view.DrawChart();
  const std::string pdf = (std::filesystem::temp_directory_path() / "qvx-bench-curve-chart.pdf").string();
  TPrintRecord record;
  record.PrintFrame = true;
  record.PrintLegend = true;
  record.ProjectDescription = "Bench";
  for (auto _ : AState) {
    test::ScopedPagePrinter printer(std::make_shared<TQtPagePrinter>(pdf));
    view.PlotToPrinter(record);
  }
  std::error_code ec;
  std::filesystem::remove(pdf, ec);
}
// Goal of BM_PrintChartPdf: the chart of 10 curves of 1000 steps printed into a PDF page in under 0.5 s.
BENCHMARK(BM_PrintChartPdf)->Unit(benchmark::kMillisecond);

void BM_ExtremeValueTable(benchmark::State& AState) {
  TBenchCharts charts;
  std::unique_ptr<TGraph> graph = charts.MakeGraph(10000, 1, TGraphType::gtNormal);
  TFrmExtremeValueTable window;
  for (auto _ : AState) {
    window.UpdateTable(nullptr, graph.get(), 1);
    benchmark::DoNotOptimize(window.Tabs().count());
  }
}
// Goal of BM_ExtremeValueTable: the extremes of 10 curves of 10^4 points gathered and shown in under 0.05 s.
BENCHMARK(BM_ExtremeValueTable)->Unit(benchmark::kMillisecond);

}  // namespace curve_view_bench
}  // namespace qvx
