#include "features/curves/qt/VisualizationDataCurves.h"

#include <QChart>

#include "features/curves/Graph.h"
#include "features/curves/qt/VisualizationCurveChart.h"

namespace qvx {

TVisualizationDataCurves::TVisualizationDataCurves(TVistarProjectManager* AProjectManager, TGraph* AGraph,
                                                   const TCompoundUnitWithConstUnits* AGravityUnit)
    : TVisualizationCurvesBase(AProjectManager), FGraph(AGraph) {
  if (FGraph) FBuilder = std::make_unique<TCurveSeriesBuilder>(*FGraph, AGravityUnit);
  Chart().OnSaveLegendData = [this] { SaveLegendData(); };
  if (FGraph) Chart().SetLegendData(*FGraph);
}

TVisualizationDataCurves::~TVisualizationDataCurves() {
  SaveLegendData();
  Chart().OnSaveLegendData = nullptr;
}

void TVisualizationDataCurves::DrawChart() {
  if (!FGraph || !FBuilder) return;
  TVisualizationCurveChart& chart = Chart();
  FBuilder->Clear();
  chart.ClearCurves();
  const std::int32_t count = std::min(FGraph->SettingsFlags.NumCurves, FGraph->NrCurves());
  for (std::int32_t i = 0; i < count; ++i) {
    chart.SuspendRedraw();
    try {
      const TCurveSeries series = FBuilder->Build(i);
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

}  // namespace qvx
