// The chart control of the curve windows: the program's chart with a legend
// that can be placed inside the plot area and dragged there with the left
// mouse button, point hints that appear at once, and drawing of the whole chart
// into a rectangle of another painter (printer page, picture, SVG file) at a
// given resolution.
//
// Beside it, the routines that turn a curve of a chart model into the chart's
// series (its line with the markers of every Interval-th point, its phase
// starts, its minima and maxima) and apply the model's settings to the chart.
//
//   TVisualizationCurveChart chart;
//   chart.SetLegendData(graph);
//   const std::int32_t n = AddCurveSeries(graph, 0, builder.Build(0), chart);
//   ApplyGraphSettings(graph, chart);
#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "features/curves/CurveSeriesBuilder.h"
#include "features/curves/qt/QueltoChart.h"

QT_BEGIN_NAMESPACE
class QPainter;
class QScatterSeries;
QT_END_NAMESPACE

namespace qvx {

class TCurve;
class TGraph;

// 0x00BBGGRR (system colours resolved) as a Qt colour.
QColor CurveColorToQColor(TColor AColor);
// The pen style of a stored pen style ordinal (solid, dash, dot, dash-dot, dash-dot-dot, clear).
Qt::PenStyle CurvePenStyle(std::uint8_t AStyle);

class TVisualizationCurveChart : public TQueltoChart {
  Q_OBJECT

public:
  // The hint of value index AValueIndex of curve ACurve, drawn at (AX, AY).
  using TMarkTextHandler =
      std::function<std::string(std::int32_t ACurve, std::int32_t AValueIndex, double AX, double AY)>;
  using TClickLegendHandler = std::function<void(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, int X, int Y)>;

  explicit TVisualizationCurveChart(QWidget* AParent = nullptr);
  ~TVisualizationCurveChart() override;

  bool ShowValues() const { return FShowValues; }
  void SetShowValues(bool AValue) { FShowValues = AValue; }
  bool ShowLegend() const { return FShowLegend; }
  void SetShowLegend(bool AValue);
  // The legend is shown and placed inside the chart.
  bool ShowLegendInChart() const { return FShowLegend && FShowLegendInChart; }
  // The first time (both positions 0) the legend goes to 80 % of the chart's
  // width at its current height.
  void SetShowLegendInChart(bool AValue);
  bool LegendDragging() const { return FLegendDragging; }
  double LegendPosX() const { return FLegendPosX; }
  double LegendPosY() const { return FLegendPosY; }
  // Called whenever the legend settings change and on every mouse release.
  std::function<void()> OnSaveLegendData;
  TClickLegendHandler OnCustomClickLegend;

  // The graph's legend settings, without the event.
  void SetLegendData(const TGraph& AGraph);
  // Places a legend inside the chart at its stored position.
  void PositionLegend();
  // One step of a legend drag to the client position (AX, AY).
  void HandleOnLegendDragging(int AX, int AY);
  // The plot area and the legend in client pixels.
  QRect ChartRect() const;
  QRect LegendRect() const;

  // Hints of the points of curve ACurve (its series are the chart's curve
  // ACurve); none when ShowValues is off.
  void AddMarksTipTool(std::int32_t ACurve, TMarkTextHandler AHandler);
  // The hint of the point nearest to the client position within a few pixels;
  // empty when there is none or values are not shown.
  std::string HintAt(QPoint APosition) const;

  void SuspendRedraw() { setUpdatesEnabled(false); }
  void ResumeRedraw() { setUpdatesEnabled(true); }

  // Draws the chart into APlotFrame of the painter: the frame comes with its
  // top and bottom exchanged (x the left, y the lower edge, a negative height up
  // to the upper edge); the chart
  // is laid out at the frame's size at APixPerInch (ChartPrintSize) and scaled
  // into it. The chart on screen is the same afterwards.
  void PrintToCanvas(std::int32_t APixPerInch, bool APrintLegend, QRect APlotFrame, QPainter& APainter);
  // The resolution and chart size of the last PrintToCanvas.
  const TChartPrintSize& LastPrintSize() const { return FLastPrintSize; }

  // Removes every series and hint of the chart.
  void ClearCurves();

  // A drawn point under a client position: of a curve's line (its value index
  // as the hints count) or of a curve's extreme markers (the marker's index).
  struct TPointHit {
    std::int32_t Curve = -1;
    std::int32_t ValueIndex = -1;
    bool Extreme = false;
    double X = 0.0;
    double Y = 0.0;
  };
  // The first series, in the order they were added, with a point within a few
  // pixels of APosition; curves' lines and extreme markers count, other series
  // (phase starts, computed companions) do not.
  std::optional<TPointHit> PointAt(QPoint APosition) const;
  // The legend entry (0-based curve) at a client position; -1 outside the entries.
  std::int32_t LegendItemAt(QPoint APosition) const;
  // A double click, at its client position.
  std::function<void(QPoint APosition)> OnDoubleClick;
  // The wheel zoomed (true) or UndoZoom was asked (false).
  std::function<void(bool AZoomed)> OnZoom;
  bool Zoomed() const { return FZoomed; }
  void UndoZoom();
  // The value index of every point of each run series of chart curve ACurve
  // (nulls between runs take an index of their own).
  void SetCurveValueIndexes(std::int32_t ACurve, std::vector<std::vector<std::int32_t>> AIndexes);

protected:
  // A manual axis keeps the range it was given; an automatic one follows the rules.
  void UpdateAxisRange(chart::TChartAxis& AAxis, std::span<const chart::TSeriesValues> ASeries) const override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;

private:
  struct THintTool {
    std::int32_t Curve = 0;
    TMarkTextHandler Handler;
  };
  void saveLegendData() const;
  double relativeLegendTop() const;

  bool FShowValues = false;
  bool FShowLegend = true;
  bool FShowLegendInChart = false;
  bool FLegendDragging = false;
  int FLegendDragX = 0;
  int FLegendDragY = 0;
  double FLegendPosX = 0.0;
  double FLegendPosY = 0.0;
  bool FLegendDetached = false;
  std::vector<THintTool> FHintTools;
  std::vector<std::vector<std::vector<std::int32_t>>> FValueIndexes;
  bool FPrinting = false;
  bool FZoomed = false;
  TChartPrintSize FLastPrintSize;
};

// The series of curve ACurve of the graph from its built points: its line in
// the curve's colour, width and style (a spline or a fitted polynomial by the
// curve's fitting), the markers of every Interval-th point, the phase-start
// markers (outside the legend, shown when active), and the minima and maxima
// markers the curve asks for. Returns the chart's curve index.
std::int32_t AddCurveSeries(TGraph& AGraph, std::int32_t ACurve, const TCurveSeries& ASeries,
                            TVisualizationCurveChart& AChart);
// The marker series of the curve's minima and of its maxima (kind −1 and +1),
// as far as the curve shows them.
void AddCurveExtremeSeries(const TGraph& AGraph, std::int32_t ACurve, std::int32_t AChartCurve,
                           TVisualizationCurveChart& AChart);
// Axes (logarithmic, inverted, captions, grids and their minor grids, manual
// limits), the chart's title and ortho-normal scaling from the graph.
void ApplyGraphSettings(const TGraph& AGraph, TVisualizationCurveChart& AChart);
// True for the marker series of extremes (outside the legend, titled as such).
bool IsExtremeValueSeries(const QAbstractSeries& ASeries);

}  // namespace qvx
