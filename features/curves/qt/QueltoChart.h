// The program's chart control: a chart view over Qt Charts whose axes follow
// the chart axis rules (features/curves/chart/ChartAxisRules.h) before every
// paint that follows a change of data, size or zoom; titles in the program's
// formatted text; wheel zoom around the mouse; middle-button panning that stays
// inside the data; decade labels on logarithmic axes; an optional diagonal
// background text. A linear axis labels its ticks with the program's number
// text of LabelDigits significant digits in the user's format settings
// (FloatToTextDigits: "615E3", "0,250"), more where neighbouring ticks would
// read alike (a narrow range about a large value): it is a QCategoryAxis whose
// labels sit on the ticks' values.
//
// Curves are added with AddCurve: one line series per run between nulls (the
// legend shows the first), light-marker images for the four marker shapes, and
// for the spline, fitted and Bezier kinds a companion series outside the
// legend whose points are the line computed in pixels and mapped back.
//
//   TQueltoChart chart;
//   chart.SetTitleText("Displacement u_x# [m]");
//   chart.AddCurve("Point A", xs, ys, {.Color = Qt::blue, .Kind = TChartSeriesKind::BSpline2});
#pragma once

#include <QChartView>
#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "features/curves/chart/ChartAxisRules.h"

QT_BEGIN_NAMESPACE
class QAbstractAxis;
class QLineSeries;
class QScatterSeries;
class QXYSeries;
QT_END_NAMESPACE

namespace qvx {

// How a curve's points are joined.
enum class TChartSeriesKind : std::uint8_t { Line, BSpline, BSpline2, FitCurve };

// The registered kinds of series by name ("BSpline", "BSpline2", "FitCurve" and
// "Line"); false for an unknown name.
bool FindChartSeriesKind(const QString& AName, TChartSeriesKind& AKind);
QString ChartSeriesKindName(TChartSeriesKind AKind);

enum class TChartMarker : std::uint8_t { None, Square, Circle, Diamond, Cross };

struct TChartCurveStyle {
  QColor Color = Qt::blue;
  std::int32_t LineWidth = 1;
  TChartMarker Marker = TChartMarker::None;
  std::int32_t MarkerSize = 7;
  TChartSeriesKind Kind = TChartSeriesKind::Line;
  // Degree of a fitted curve (0 to 5) and weight of a Bezier curve.
  std::int32_t Degree = 1;
  double Weight = 0.2;
};

// A marker image of the shape in the colour (square, circle, diamond, cross).
QImage ChartMarkerImage(TChartMarker AMarker, std::int32_t ASize, const QColor& AColor);

class TQueltoChart : public QChartView {
  Q_OBJECT

public:
  explicit TQueltoChart(QWidget* AParent = nullptr);
  ~TQueltoChart() override;

  // A line series owned by the chart, its points in the order added.
  QLineSeries* AddLineSeries();
  // A curve of the chart; NaN in x or y is a null that breaks the line. Returns
  // its index.
  std::int32_t AddCurve(const QString& ATitle, std::span<const double> AX, std::span<const double> AY,
                        const TChartCurveStyle& AStyle);
  std::int32_t CurveCount() const { return static_cast<std::int32_t>(FCurves.size()); }
  // The data series of curve i (one per run; the first carries the legend entry).
  // A plain line of many points is drawn with the points it needs at the
  // chart's size and zoom (CurveRunPoints gives all of them).
  const std::vector<QLineSeries*>& CurveSeries(std::int32_t ACurve) const;
  // Every value of a run of curve i, nulls left out, in the order of the curve.
  QList<QPointF> CurveRunPoints(std::int32_t ACurve, std::size_t ARun) const;
  // The computed line of an own series kind (null for a plain line).
  QLineSeries* CurveCompanion(std::int32_t ACurve) const;
  // A marker series of the extremes of curve ACurve: circles without fill, not
  // in the legend, titled ExtremeValueSeriesTitle.
  QScatterSeries* AddExtremeSeries(std::int32_t AMarkerWidth, std::int32_t ACurve);
  // Fills a marker series with the extremes of the points of the series.
  static void UpdateExtremeValues(const QXYSeries& ALineSeries, QScatterSeries& AMinMaxSeries);
  void RemoveAllSeries();

  void GetChartMinMaxExtents(bool AHorizontal, double& AMin, double& AMax) const;

  QString TitleText() const { return FTitleText; }
  void SetTitleText(const QString& AText);
  QString LeftAxisTitleText() const { return FLeftAxisTitleText; }
  void SetLeftAxisTitleText(const QString& AText);
  QString BottomAxisTitleText() const { return FBottomAxisTitleText; }
  void SetBottomAxisTitleText(const QString& AText);

  bool OrthoNormal() const { return FRules.OrthoNormal; }
  void SetOrthoNormal(bool AValue);
  std::int32_t LabelDigits() const { return FLabelDigits; }
  void SetLabelDigits(std::int32_t AValue) { FLabelDigits = AValue; }
  double MarginFactor() const { return FRules.MarginFactor; }
  void SetMarginFactor(double AValue);
  bool IsWatermarkDisabled() const { return FWatermarkDisabled; }
  void SetIsWatermarkDisabled(bool AValue) { FWatermarkDisabled = AValue; }
  void AddWatermarkText(const QString& AText);
  QString WatermarkText() const { return FWatermarkText; }

  // Logarithmic or linear axes (the axes become automatic).
  void SetLogarithmic(bool ABottom, bool ALeft);
  // Manual limits of an axis, or automatic again.
  void SetAxisLimits(bool AHorizontal, double AMin, double AMax);
  void SetAxisAutomatic(bool AHorizontal);
  bool IsAxisAutomatic(bool AHorizontal) const;
  // An axis drawn from its maximum to its minimum.
  void SetAxisInverted(bool AHorizontal, bool AValue);
  // An axis graduated in whole numbers only (step numbers).
  void SetAxisWholeNumbers(bool AHorizontal, bool AValue);
  QAbstractAxis* BottomAxis() const { return FBottom; }
  QAbstractAxis* LeftAxis() const { return FLeft; }
  // The rules' view of an axis (range, increment, pixels).
  const chart::TChartAxis& AxisState(bool AHorizontal) const { return AHorizontal ? FBottomState : FLeftState; }

  // Zooms by AFactor around a position of the view (both axes).
  void ZoomAtPoint(QPointF APosition, double AFactor);
  // A wheel event received by another control (delta, position in screen coordinates).
  void HandleMouseWheel(std::int32_t AWheelDelta, QPoint AGlobalPosition);
  void UndoZoom();

  // Lays out the chart and applies the axis rules when something changed, then
  // recomputes the own series' lines. Painting calls it; so may tests.
  void PrepareToPaint();
  // The system's lines a wheel notch (3 unless changed).
  static void SetWheelScrollLines(std::int32_t ALines);

protected:
  // The range of an axis from the data; a derived chart may narrow it.
  virtual void UpdateAxisRange(chart::TChartAxis& AAxis, std::span<const chart::TSeriesValues> ASeries) const;

  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void drawBackground(QPainter* APainter, const QRectF& ARect) override;

private:
  struct TCurveEntry;
  class TRules;

  void markMustAdjust();
  void replaceAxis(bool AHorizontal, bool ALogarithmic);
  void readAxisPixels();
  void applyAxis(const chart::TChartAxis& AState, QAbstractAxis* AAxis);
  void updateCompanions();
  void updateThinnedLines();
  std::vector<chart::TSeriesValues> seriesValues(std::vector<std::vector<double>>& AStorage) const;
  void panBy(QPointF AFrom, QPointF ATo);

  std::unique_ptr<TRules> FRulesImpl;
  chart::TChartAxisRules& FRules;
  chart::TChartAxis FBottomState;
  chart::TChartAxis FLeftState;
  QAbstractAxis* FBottom = nullptr;
  QAbstractAxis* FLeft = nullptr;
  std::vector<std::unique_ptr<TCurveEntry>> FCurves;
  std::vector<QLineSeries*> FPlainSeries;
  // All points of the marker series that show fewer (see updateThinnedLines).
  std::map<const QLineSeries*, QList<QPointF>> FThinnedMarkers;
  bool FThinning = false;
  bool FMustAdjust = true;
  bool FAdjusting = false;
  QString FTitleText;
  QString FLeftAxisTitleText;
  QString FBottomAxisTitleText;
  std::int32_t FLabelDigits = 3;
  QString FWatermarkText;
  bool FWatermarkDisabled = false;
  bool FPanning = false;
  QPointF FLastPan;
};

}  // namespace qvx
