// The view data of a curve window: draws every curve of a chart model into the
// curve chart in the form the graph type asks for, remembers which curve point
// each drawn point stands for, gives the hint of the point under the mouse and
// keeps the model's legend settings in step with the chart.
//
//   TVisualizationDataCurves view(manager, graph);
//   view.Chart().setParent(window);
//   view.DrawChart();
//   view.ExportPlot("chart.svg", record);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/CurveSeriesBuilder.h"
#include "features/curves/CurveTables.h"
#include "features/curves/qt/VisualizationCurvesBase.h"

namespace qvx {

class TCompoundUnitWithConstUnits;
class TGraph;
class TReportResultData;
class TTableGrid;

class TVisualizationDataCurves : public TVisualizationCurvesBase {
public:
  // The graph is not owned; AGravityUnit (may be null) serves the Arias intensity.
  TVisualizationDataCurves(TVistarProjectManager* AProjectManager, TGraph* AGraph,
                           const TCompoundUnitWithConstUnits* AGravityUnit = nullptr);
  ~TVisualizationDataCurves() override;

  TGraph* Graph() const { return FGraph; }
  // Rebuilds every series, hint and curve point number from the graph.
  void DrawChart();
  std::int32_t GetIndexFromChart(std::int32_t AChartNo, std::int32_t AIndex) const {
    return FBuilder ? FBuilder->GetIndexFromChart(AChartNo, AIndex) : 0;
  }
  // The hint text of a drawn point (empty when the chart shows no values).
  std::string HandleGetMarkText(std::int32_t ACurve, std::int32_t AValueIndex, double AX, double AY) const;
  // The chart's legend settings into the graph.
  void SaveLegendData();

  // The curves as tables (TCurveTables) with a table grid over each, made the
  // first time (the grids have no parent: a window may take them in).
  TCurveTables& FillTables();
  std::int32_t TableGridCount() const { return static_cast<std::int32_t>(FTableGrids.size()); }
  TTableGrid& TableGrid(std::int32_t AIndex) const { return *FTableGrids.at(static_cast<std::size_t>(AIndex)); }
  // Both fill the tables again (a spectrum's lose their step column, a curve's get it back): the grids follow.
  void SaveTablesToFile(const std::string& AFilename) {
    tables().SaveTablesToFile(AFilename);
    refreshTableGrids();
  }
  void AddTablesToReport(TReportResultData& AReportResultData, const std::string& AChapterNr, bool AConvertText) {
    tables().AddTablesToReport(AReportResultData, AChapterNr, AConvertText);
    refreshTableGrids();
  }
  // The chart with its frame as an SVG file of the report's working folder,
  // named after the chapter and the chart's title, registered as chapter AChapterNr.
  void AddImageToReport(TReportResultData& AReportResultData, const std::string& AChapterNr);
  // The page as an 1800 × 1250 picture on white at the record's font scaling.
  QImage PlotToPNG(const TPrintRecord& APrintRecord) { return PlotToGraphic(APrintRecord); }

private:
  TGraph* FGraph = nullptr;
  TCurveTables& tables();
  void refreshTableGrids();

  std::unique_ptr<TCurveSeriesBuilder> FBuilder;
  std::unique_ptr<TCurveTables> FTables;
  // Over FTables' managers: freed first.
  std::vector<std::unique_ptr<TTableGrid>> FTableGrids;
};

}  // namespace qvx
