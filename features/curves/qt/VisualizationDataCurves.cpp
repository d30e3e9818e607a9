/*
 * Draws the curves of a graph into the chart and offers the same graph as tables, point hints and
 * a report image. The graph may be null: the series builder is then never made, drawing and saving
 * do nothing, and only the table functions throw. DrawChart refills builder and chart together,
 * because hints are later looked up in the builder by curve number. Legend settings go to the
 * chart on construction and come back through SaveLegendData, which the destructor runs a last
 * time, so the graph must outlive this object.
 */
#include "features/curves/qt/VisualizationDataCurves.h"

#include <QChart>

#include "features/curves/Graph.h"
#include "features/tables/base/qt/TableGrid.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

TVisualizationDataCurves::TVisualizationDataCurves(TVistarProjectManager* AProjectManager, TGraph* AGraph,
                                                   const TCompoundUnitWithConstUnits* AGravityUnit)
    : TVisualizationCurvesBase(AProjectManager), FGraph(AGraph) {
  if (FGraph) FBuilder = std::make_unique<TCurveSeriesBuilder>(*FGraph, AGravityUnit);
  // The callback captures this, so the destructor has to take it back.
  Chart().OnSaveLegendData = [this] { SaveLegendData(); };
  if (FGraph) Chart().SetLegendData(*FGraph);
}

TVisualizationDataCurves::~TVisualizationDataCurves() {
  FTableGrids.clear();
  // Runs while Chart() is still usable; afterwards the callback is dropped so that nothing can
  // call into a partly destroyed object.
  SaveLegendData();
  Chart().OnSaveLegendData = nullptr;
}

void TVisualizationDataCurves::DrawChart() {
  if (!FGraph || !FBuilder) return;
  TVisualizationCurveChart& chart = Chart();
  FBuilder->Clear();
  chart.ClearCurves();
  // The smaller count wins: settings for 5 curves on a graph that holds 3 draw 3.
  const std::int32_t count = std::min(FGraph->SettingsFlags.NumCurves, FGraph->NrCurves());
  for (std::int32_t i = 0; i < count; ++i) {
    // Each suspend is matched by one resume, on the normal path and in the catch block; an early
    // exit added between them must resume too.
    chart.SuspendRedraw();
    try {
      const TCurveSeries series = FBuilder->Build(i);
      // index addresses the series in the chart, i the curve in the graph and builder. The tip
      // tool is attached by index, while its lambda keeps i for PointHint.
      const std::int32_t index = AddCurveSeries(*FGraph, i, series, chart);
      chart.AddMarksTipTool(index, [this, i](std::int32_t, std::int32_t AValueIndex, double AX, double AY) {
        return HandleGetMarkText(i, AValueIndex, AX, AY);
      });
      AddCurveExtremeSeries(*FGraph, i, index, chart);
    } catch (...) {
      chart.ResumeRedraw();
      throw;
    }
    chart.ResumeRedraw();
  }
  ApplyGraphSettings(*FGraph, chart);
  if (chart.ShowLegendInChart()) chart.PositionLegend();
  chart.update();
}

std::string TVisualizationDataCurves::HandleGetMarkText(std::int32_t ACurve, std::int32_t AValueIndex, double AX,
                                                        double AY) const {
  if (!FBuilder) return {};
  return FBuilder->PointHint(ACurve, AValueIndex, AX, AY, Chart().ShowValues());
}

void TVisualizationDataCurves::SaveLegendData() {
  if (!FGraph) return;
  const TVisualizationCurveChart& chart = Chart();
  FGraph->ShowLegend = chart.ShowLegend();
  FGraph->ShowLegendInChart = chart.ShowLegendInChart();
  FGraph->LegendPosX = chart.LegendPosX();
  FGraph->LegendPosY = chart.LegendPosY();
}

TCurveTables& TVisualizationDataCurves::tables() {
  if (!FGraph) throw Exception("The curve view has no chart");
  // Made on first use and then kept, since the grids point to the tables inside it.
  if (!FTables) FTables = std::make_unique<TCurveTables>(*FGraph);
  return *FTables;
}

TCurveTables& TVisualizationDataCurves::FillTables() {
  TCurveTables& result = tables();
  result.FillTables();
  // Later calls keep the existing grids, so references handed out by TableGrid stay valid; only
  // their contents are refreshed.
  if (FTableGrids.empty())
    for (std::int32_t i = 0; i < result.Count(); ++i) {
      auto grid = std::make_unique<TTableGrid>(nullptr);
      grid->SetTableManager(&result.Table(i));
      FTableGrids.push_back(std::move(grid));
    }
  refreshTableGrids();
  return result;
}

void TVisualizationDataCurves::refreshTableGrids() {
  for (const auto& grid : FTableGrids) grid->Initialize(false);
}

void TVisualizationDataCurves::AddImageToReport(TReportResultData& AReportResultData, const std::string& AChapterNr) {
  if (!FGraph) return;
  TPrintRecord record;
  record.PrintFrame = true;
  record.PrintProjectDirectory = false;
  record.PrintTitle = true;
  record.PrintLegend = true;
  record.PrintRulers = false;
  record.PrintCompanyLogo = false;
  record.FontScaling = 150;
  if (ProjectManager()) record.ProjectDescription = ProjectManager()->CurrentProjectDescription();
  const std::string description = AChapterNr + " " + FGraph->SettingsStrings.ChartTitle;
  const std::string file = AReportResultData.WorkingDirectory() + ToValidFileName(description + ".svg");
  // CanWriteFile decides only about the export; the chapter is registered with this file name
  // either way.
  if (AReportResultData.CanWriteFile(file)) ExportPlot(file, record);
  AReportResultData.Add(AChapterNr, FormattedTextToReportText(description), file);
}

}  // namespace qvx
