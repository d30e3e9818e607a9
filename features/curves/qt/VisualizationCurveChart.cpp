/*
 * Builds the chart's series from a curve model and handles what the user does with them: dragging
 * the legend, reading point hints, hit testing, zooming and printing. AddCurveSeries hands a
 * curve's points to the chart and stores, run by run, which model value each drawn point came
 * from; HintAt and PointAt use that table to turn a pixel back into a value index. The legend's
 * place is kept as fractions of the plot area, from which PositionLegend works out its geometry
 * after a resize, a drag step or a change of the plot area. Hint handlers and value tables are
 * filed under the chart's curve index, so ClearCurves drops them together with the series.
 */
#include "features/curves/qt/VisualizationCurveChart.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/SystemColors.h"
#include "features/curves/Curve.h"
#include "features/curves/CurveExtremeValues.h"
#include "features/curves/Graph.h"
#include "features/curves/chart/ExtremeValues.h"

namespace qvx {

// System colours must be resolved first, since only then do the bytes hold colour parts. Red sits
// in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor CurveColorToQColor(TColor AColor) {
  const TColor rgb = ColorToRGB(AColor);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

// The stored ordinals differ from Qt's own numbering (1 is a dash here but Qt::SolidLine there),
// so they are mapped and not cast. 0 and unknown ordinals give a solid line.
Qt::PenStyle CurvePenStyle(std::uint8_t AStyle) {
  switch (AStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

namespace curve_chart_detail {

// Half-to-even rounding, as the chart's positions are rounded.
int RoundEven(double AValue) { return static_cast<int>(std::nearbyint(AValue)); }

// A shape without a case of its own is drawn as a square.
TChartMarker MarkerStyleToPointerStyle(TPointShape AShape) {
  switch (AShape) {
    case TPointShape::psCircle: return TChartMarker::Circle;
    case TPointShape::psDiamond: return TChartMarker::Diamond;
    case TPointShape::psCross: return TChartMarker::Cross;
    default: return TChartMarker::Square;
  }
}

// Hides only the legend entry; the series stays drawn. The series must already be in the chart, as
// the legend has no marker for it before. PositionLegend and LegendItemAt skip hidden markers, and
// IsExtremeValueSeries relies on them too.
void HideFromLegend(QChart& AChart, QAbstractSeries* ASeries) {
  for (QLegendMarker* m : AChart.legend()->markers(ASeries)) m->setVisible(false);
}

// A series of markers only, outside the legend.
QLineSeries* AddMarkerSeries(TVisualizationCurveChart& AChart, const std::vector<QPointF>& APoints, TChartMarker AShape,
                             std::int32_t ASize, const QColor& AColor, const QString& ATitle) {
  QLineSeries* s = AChart.AddLineSeries();
  s->setName(ATitle);
  // Without a pen no line joins the points; only the marker image appears at each of them.
  s->setPen(Qt::NoPen);
  s->setLightMarker(ChartMarkerImage(AShape, ASize, AColor));
  s->setMarkerSize(std::max(ASize, 3));
  // Replacing the list in one call makes the series report one change instead of one for each
  // point.
  s->replace(QList<QPointF>(APoints.begin(), APoints.end()));
  HideFromLegend(*AChart.chart(), s);
  return s;
}

// An orange ring: the marker of a minimum or maximum.
QImage ExtremeMarkerImage(std::int32_t ASize) {
  const std::int32_t size = std::max(ASize, 5);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it has to be cleared before the ring is drawn.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(233, 131, 0), 2));
  p.setBrush(Qt::NoBrush);
  // Half of the 2 pixel pen falls outside the ellipse, so the ellipse is inset by 1. At size 7 it
  // spans 1 to 6 and the stroke 0 to 7, which just fits the image.
  p.drawEllipse(QRectF(1.0, 1.0, size - 2.0, size - 2.0));
  return image;
}

}  // namespace curve_chart_detail

// --- TVisualizationCurveChart ------------------------------------------------------

TVisualizationCurveChart::TVisualizationCurveChart(QWidget* AParent) : TQueltoChart(AParent) {
  SetMarginFactor(0.0);
  chart()->setBackgroundBrush(palette().button());
  chart()->legend()->setBrush(palette().button());
  // One entry a line, right of the plot area (and so also when placed inside it).
  chart()->legend()->setAlignment(Qt::AlignRight);
  // Without tracking, Qt reports moves only while a button is held, and hints would not appear on
  // hovering.
  setMouseTracking(true);
  // Detaching the legend or new axis labels change the plot area: the legend follows it.
  connect(chart(), &QChart::plotAreaChanged, this, [this] {
    // While printing, the plot area changes for the temporary size; PrintToCanvas places the
    // legend itself at the right moments.
    if (FLegendDetached && !FPrinting) PositionLegend();
  });
}

void TVisualizationCurveChart::UpdateAxisRange(chart::TChartAxis& AAxis,
                                               std::span<const chart::TSeriesValues> ASeries) const {
  if (!AAxis.Automatic) return;
  TQueltoChart::UpdateAxisRange(AAxis, ASeries);
}

// Row r of AIndexes belongs to run r of CurveSeries(ACurve). The table grows as needed: curve 3 on
// an empty table makes four entries, the first three empty, and for an empty entry the lookups
// fall back to the point's position in its run. A negative curve is ignored.
void TVisualizationCurveChart::SetCurveValueIndexes(std::int32_t ACurve,
                                                    std::vector<std::vector<std::int32_t>> AIndexes) {
  if (ACurve < 0) return;
  if (FValueIndexes.size() <= static_cast<std::size_t>(ACurve))
    FValueIndexes.resize(static_cast<std::size_t>(ACurve) + 1);
  FValueIndexes[static_cast<std::size_t>(ACurve)] = std::move(AIndexes);
}

TVisualizationCurveChart::~TVisualizationCurveChart() = default;

void TVisualizationCurveChart::saveLegendData() const {
  if (OnSaveLegendData) OnSaveLegendData();
}

// The plot area is in the chart item's coordinates and goes through the scene to view pixels, the
// same system as mouse positions.
QRect TVisualizationCurveChart::ChartRect() const {
  return mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
}

QRect TVisualizationCurveChart::LegendRect() const {
  const QLegend* legend = chart()->legend();
  // mapToScene expects the legend's own coordinates, which start at (0, 0); its geometry() would
  // be relative to the chart.
  return mapFromScene(legend->mapToScene(QRectF(QPointF(0, 0), legend->size()))).boundingRect();
}

// The legend's top as a fraction of the plot area's height: with the plot area from 50, 400 high,
// and the legend at 90 this is 40 / 400 = 0.1. It is negative for a legend above the plot area,
// and 0 when the area has no height.
double TVisualizationCurveChart::relativeLegendTop() const {
  const QRect area = ChartRect();
  return area.height() > 0 ? static_cast<double>(LegendRect().top() - area.top()) / area.height() : 0.0;
}

void TVisualizationCurveChart::SetShowLegend(bool AValue) {
  FShowLegend = AValue;
  chart()->legend()->setVisible(AValue);
  saveLegendData();
}

void TVisualizationCurveChart::SetShowLegendInChart(bool AValue) {
  FShowLegendInChart = AValue;
  // Position (0, 0) counts as not placed yet. The height must be measured before PositionLegend
  // detaches the legend, while the chart's layout still decides where it stands.
  if (FLegendPosX == 0.0 && FLegendPosY == 0.0) {
    FLegendPosX = 0.8;
    FLegendPosY = relativeLegendTop();
  }
  if (AValue) PositionLegend();
  else if (FLegendDetached) {
    // Back in the layout the legend needs no box of its own. Clearing the flag lets the next
    // PositionLegend detach it again.
    chart()->legend()->attachToChart();
    chart()->legend()->setBackgroundVisible(false);
    FLegendDetached = false;
  }
  saveLegendData();
}

// The fields are set before PositionLegend, which reads them. Positions are taken as stored, so
// here (0, 0) is the top left corner of the plot area and not a request for the default place.
void TVisualizationCurveChart::SetLegendData(const TGraph& AGraph) {
  FLegendPosX = AGraph.LegendPosX;
  FLegendPosY = AGraph.LegendPosY;
  FShowLegend = AGraph.ShowLegend;
  FShowLegendInChart = AGraph.ShowLegendInChart;
  chart()->legend()->setVisible(FShowLegend);
  if (FShowLegendInChart) PositionLegend();
  else if (FLegendDetached) {
    chart()->legend()->attachToChart();
    chart()->legend()->setBackgroundVisible(false);
    FLegendDetached = false;
  }
}

// Does nothing for a legend outside the plot area, so callers need not check. Reads the stored
// fractions and never changes them.
void TVisualizationCurveChart::PositionLegend() {
  if (!FShowLegendInChart) return;
  QLegend* legend = chart()->legend();
  if (!FLegendDetached) {
    // Set first, so that a plotAreaChanged signal raised by the steps below already finds the
    // legend detached.
    FLegendDetached = true;
    legend->detachFromChart();
    // Inside the plot area the legend is an opaque box.
    legend->setBackgroundVisible(true);
    // Detaching frees the room the legend took beside the plot. The layout is run at once, because
    // plotArea() below would otherwise still give the old, narrower area.
    if (QGraphicsLayout* layout = chart()->layout()) layout->activate();
  }
  const QRectF area = chart()->plotArea();
  // One entry a line: as wide as the widest label with its marker, as high as the entries.
  const QFontMetrics metrics(legend->font());
  int widest = 0, entries = 0;
  for (const QLegendMarker* m : legend->markers()) {
    // Marker series have hidden entries, which must not add to the box.
    if (!m->isVisible()) continue;
    widest = std::max(widest, metrics.horizontalAdvance(m->label()));
    ++entries;
  }
  // With a font height of 15, a widest label of 60 and three entries, the box is 60 + 45 + 8 = 113
  // wide and 3 * 30 + 16 = 106 high. With no entry it keeps the height of one.
  const QSizeF size(widest + 3.0 * metrics.height() + 8.0, std::max(entries, 1) * 2.0 * metrics.height() + 16.0);
  // A plot area from 50, 600 wide, and a fraction of 0.8 put the left edge at 50 + 480 = 530. The
  // fractions are not limited to 0..1 here.
  const QPointF topLeft(curve_chart_detail::RoundEven(area.left() + FLegendPosX * area.width()),
                        curve_chart_detail::RoundEven(area.top() + FLegendPosY * area.height()));
  legend->setGeometry(QRectF(topLeft, size));
  legend->update();
}

// Moves the legend by the distance from the last drag point, which mousePressEvent sets first.
// With the legend at 500, the mouse going from 510 to 525 and a plot area from 50, 600 wide, the
// new fraction is (500 + 15 - 50) / 600 = 0.775. An area without width or height keeps the old
// fraction.
void TVisualizationCurveChart::HandleOnLegendDragging(int AX, int AY) {
  const QRect area = ChartRect();
  const QRect legend = LegendRect();
  if (area.width() > 0)
    FLegendPosX = static_cast<double>(legend.left() + AX - FLegendDragX - area.left()) / area.width();
  if (area.height() > 0)
    FLegendPosY = static_cast<double>(legend.top() + AY - FLegendDragY - area.top()) / area.height();
  PositionLegend();
  // The next step measures the legend where it now stands, so it must add only the movement from
  // here on.
  FLegendDragX = AX;
  FLegendDragY = AY;
}

// A left press on a legend inside the chart starts a drag and goes no further: neither
// OnCustomClickLegend nor the base class sees it. Other presses on a visible legend call the
// handler and then still reach the base class. The outermost pixels of the legend do not count as
// inside.
void TVisualizationCurveChart::mousePressEvent(QMouseEvent* AEvent) {
  const QPoint p = AEvent->position().toPoint();
  const QRect legend = LegendRect();
  const bool inside =
      p.x() > legend.left() && p.x() < legend.right() && p.y() > legend.top() && p.y() < legend.bottom();
  if (ShowLegendInChart() && inside && AEvent->button() == Qt::LeftButton) {
    FLegendDragging = true;
    FLegendDragX = p.x();
    FLegendDragY = p.y();
    AEvent->accept();
    return;
  }
  if (inside && chart()->legend()->isVisible() && OnCustomClickLegend) {
    FLegendDragging = false;
    OnCustomClickLegend(AEvent->button(), AEvent->modifiers(), p.x(), p.y());
  }
  TQueltoChart::mousePressEvent(AEvent);
}

void TVisualizationCurveChart::mouseMoveEvent(QMouseEvent* AEvent) {
  const QPoint p = AEvent->position().toPoint();
  // During a drag neither hints nor the base class see the move, so dragging the legend does
  // nothing else to the chart.
  if (FLegendDragging) {
    HandleOnLegendDragging(p.x(), p.y());
    AEvent->accept();
    return;
  }
  // Looked up on every move, so a hint vanishes as soon as the cursor leaves its point.
  const std::string hint = HintAt(p);
  if (hint.empty()) QToolTip::hideText();
  else QToolTip::showText(AEvent->globalPosition().toPoint(), QString::fromStdString(hint), this);
  TQueltoChart::mouseMoveEvent(AEvent);
}

void TVisualizationCurveChart::mouseReleaseEvent(QMouseEvent* AEvent) {
  const bool dragged = FLegendDragging;
  // Cleared before saving, so that the handler already finds LegendDragging() false.
  FLegendDragging = false;
  saveLegendData();
  // The base class never saw the press that began the drag, so it is not given the release either.
  if (dragged) {
    AEvent->accept();
    return;
  }
  TQueltoChart::mouseReleaseEvent(AEvent);
}

void TVisualizationCurveChart::resizeEvent(QResizeEvent* AEvent) {
  // The base class goes first, so that the legend is placed in the plot area of the new size.
  TQueltoChart::resizeEvent(AEvent);
  PositionLegend();
}

void TVisualizationCurveChart::leaveEvent(QEvent* AEvent) {
  QToolTip::hideText();
  TQueltoChart::leaveEvent(AEvent);
}

void TVisualizationCurveChart::AddMarksTipTool(std::int32_t ACurve, TMarkTextHandler AHandler) {
  FHintTools.push_back({ACurve, std::move(AHandler)});
}

// The first point within reach wins, in the order of the tools, then the runs, then the points.
// Reach is a square of 4 pixels to each side, its edge included.
std::string TVisualizationCurveChart::HintAt(QPoint APosition) const {
  if (!FShowValues) return {};
  constexpr double kReach = 4.0;
  for (const THintTool& tool : FHintTools) {
    if (tool.Curve < 0 || tool.Curve >= CurveCount() || !tool.Handler) continue;
    const std::vector<QLineSeries*>& runs = CurveSeries(tool.Curve);
    // The first run speaks for the whole curve, as AddCurveSeries gives all runs the same
    // visibility.
    if (runs.empty() || !runs.front()->isVisible()) continue;
    const auto curve = static_cast<std::size_t>(tool.Curve);
    const std::vector<std::vector<std::int32_t>>* indexes =
        curve < FValueIndexes.size() ? &FValueIndexes[curve] : nullptr;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const QList<QPointF> points = CurveRunPoints(tool.Curve, r);
      for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF at = mapFromScene(chart()->mapToPosition(points[i], runs[r]));
        if (std::abs(at.x() - APosition.x()) > kReach || std::abs(at.y() - APosition.y()) > kReach) continue;
        // The point's position in its run is turned into the model's value index. Values 0, 1,
        // null, 3, 4, 5 of a plain line give the rows {0, 1} and {3, 4, 5}, so point 1 of run 1 is
        // value 4. Without a matching entry the position itself is passed on.
        const bool known = indexes && r < indexes->size() && static_cast<std::size_t>(i) < (*indexes)[r].size();
        const std::int32_t valueIndex =
            known ? (*indexes)[r][static_cast<std::size_t>(i)] : static_cast<std::int32_t>(i);
        return tool.Handler(tool.Curve, valueIndex, points[i].x(), points[i].y());
      }
    }
  }
  return {};
}

// Each visible series is tried first as a series of extremes, then as a run of a curve. Series
// that are neither, such as point markers, match nothing and are passed over.
std::optional<TVisualizationCurveChart::TPointHit> TVisualizationCurveChart::PointAt(QPoint APosition) const {
  constexpr double kReach = 4.0;
  // An extreme's marker is a circle around the point: all of it counts.
  const auto nearValue = [&](const QXYSeries& ASeries, QPointF AValue, double AReach) {
    // The cast is needed only because mapToPosition takes a pointer to a non-const series.
    const QPointF at = mapFromScene(chart()->mapToPosition(AValue, const_cast<QXYSeries*>(&ASeries)));
    return std::abs(at.x() - APosition.x()) <= AReach && std::abs(at.y() - APosition.y()) <= AReach;
  };
  const auto near = [&](const QXYSeries& ASeries, qsizetype AIndex, double AReach) {
    return nearValue(ASeries, ASeries.at(AIndex), AReach);
  };
  for (QAbstractSeries* abstract : chart()->series()) {
    auto* series = qobject_cast<QXYSeries*>(abstract);
    if (!series || !series->isVisible()) continue;
    if (IsExtremeValueSeries(*series)) {
      // Half the marker's size, but not below 4 pixels: a marker of 13 reaches 6.5, one of 5 still
      // 4.
      const double reach = std::max(kReach, series->markerSize() / 2.0);
      for (qsizetype i = 0; i < series->count(); ++i)
        if (near(*series, i, reach)) {
          const QPointF p = series->at(i);
          // The tag is the chart's curve index that AddCurveExtremeSeries left on the series.
          return TPointHit{series->property("curveTag").toInt(), static_cast<std::int32_t>(i), true, p.x(), p.y()};
        }
      continue;
    }
    for (std::int32_t c = 0; c < CurveCount(); ++c) {
      const std::vector<QLineSeries*>& runs = CurveSeries(c);
      const auto run = std::find(runs.begin(), runs.end(), series);
      if (run == runs.end()) continue;
      // The position among the curve's runs selects both the run's points and its row of value
      // indexes.
      const auto r = static_cast<std::size_t>(run - runs.begin());
      const auto curve = static_cast<std::size_t>(c);
      const std::vector<std::vector<std::int32_t>>* indexes =
          curve < FValueIndexes.size() ? &FValueIndexes[curve] : nullptr;
      // Every value of the run, also those a thinned line does not pass through.
      const QList<QPointF> points = CurveRunPoints(c, r);
      for (qsizetype i = 0; i < points.size(); ++i) {
        if (!nearValue(*series, points[i], kReach)) continue;
        const bool known = indexes && r < indexes->size() && static_cast<std::size_t>(i) < (*indexes)[r].size();
        const std::int32_t valueIndex =
            known ? (*indexes)[r][static_cast<std::size_t>(i)] : static_cast<std::int32_t>(i);
        const QPointF p = points[i];
        return TPointHit{c, valueIndex, false, p.x(), p.y()};
      }
      break;
    }
  }
  return std::nullopt;
}

// Splits the legend evenly among its visible entries and returns the curve of the entry hit, not
// the entry's position: if curve 0 has no visible entry, the topmost one can be curve 1.
std::int32_t TVisualizationCurveChart::LegendItemAt(QPoint APosition) const {
  const QRect legend = LegendRect();
  if (!chart()->legend()->isVisible() || !legend.contains(APosition)) return -1;
  // The entries are the curves' first runs, one below the other (right-hand or detached legend) or side by side.
  std::vector<std::int32_t> curves;
  for (QLegendMarker* marker : chart()->legend()->markers()) {
    if (!marker->isVisible()) continue;
    // A marker whose series is not the first run of a curve adds nothing.
    for (std::int32_t c = 0; c < CurveCount(); ++c)
      if (!CurveSeries(c).empty() && CurveSeries(c).front() == marker->series()) curves.push_back(c);
  }
  if (curves.empty()) return -1;
  // PositionLegend sizes a detached legend for one entry a line, so its alignment no longer
  // matters.
  const bool vertical = chart()->legend()->isAttachedToChart()
                            ? (chart()->legend()->alignment() & (Qt::AlignLeft | Qt::AlignRight)) != 0
                            : true;
  const double along = vertical ? static_cast<double>(APosition.y() - legend.top()) / std::max(legend.height(), 1)
                                : static_cast<double>(APosition.x() - legend.left()) / std::max(legend.width(), 1);
  // A click 80 pixels below the top of a legend 106 high with three entries gives 0.755 * 3 =
  // 2.26, entry 2. The upper limit stays just below 1 to keep the index inside the list.
  const auto entry = static_cast<std::size_t>(std::clamp(along, 0.0, 0.999999) * static_cast<double>(curves.size()));
  return curves[entry];
}

void TVisualizationCurveChart::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  if (OnDoubleClick) {
    OnDoubleClick(AEvent->position().toPoint());
    AEvent->accept();
    return;
  }
  TQueltoChart::mouseDoubleClickEvent(AEvent);
}

// The base class handles the wheel first, so OnZoom finds its work done. A purely horizontal turn
// does not count as zooming; every other one reports, not just the first.
void TVisualizationCurveChart::wheelEvent(QWheelEvent* AEvent) {
  TQueltoChart::wheelEvent(AEvent);
  if (AEvent->angleDelta().y() == 0) return;
  FZoomed = true;
  if (OnZoom) OnZoom(true);
}

// Reports false even if the chart was not zoomed.
void TVisualizationCurveChart::UndoZoom() {
  TQueltoChart::UndoZoom();
  FZoomed = false;
  if (OnZoom) OnZoom(false);
}

// Hints or value tables left behind would be applied to the next curves that get the same indexes.
void TVisualizationCurveChart::ClearCurves() {
  FHintTools.clear();
  FValueIndexes.clear();
  RemoveAllSeries();
  // No layout sizes a detached legend, so its box is fitted to the remaining entries here.
  if (FLegendDetached) PositionLegend();
}

// Lays out this very widget at the print size, renders its scene into the frame and then puts
// size, brushes and legend back. The order matters: each change of size or legend has to be laid
// out before the rendering.
void TVisualizationCurveChart::PrintToCanvas(std::int32_t APixPerInch, bool APrintLegend, QRect APlotFrame,
                                             QPainter& APainter) {
  // The frame comes as (left, lower edge, right, upper edge).
  const int upper = std::min(APlotFrame.y(), APlotFrame.y() + APlotFrame.height());
  // A frame with x 100, y 900, width 600 and height -400 becomes the rectangle at (100, 500), 600
  // wide and 400 high.
  const QRect frame(APlotFrame.x(), upper, std::abs(APlotFrame.width()), std::abs(APlotFrame.height()));
  FLastPrintSize = ChartPrintSize(APixPerInch, frame.width(), frame.height());
  // Keeps the plotAreaChanged handler quiet until the old size is back.
  FPrinting = true;
  const QSize saved = size();
  const bool hidden = !isVisible();
  // A chart without a window on screen is laid out as a window that is never shown.
  if (hidden) {
    setAttribute(Qt::WA_DontShowOnScreen, true);
    show();
  }
  resize(FLastPrintSize.Width, FLastPrintSize.Height);
  // Sent directly, followed by the widget's pending events, so that the new size is laid out now
  // and not on a later turn of the event loop.
  QResizeEvent resized(size(), saved);
  QApplication::sendEvent(this, &resized);
  QApplication::sendPostedEvents(this);
  PrepareToPaint();
  PositionLegend();
  // The screen brushes are kept for the way back. The print has no chart background, so whatever
  // the painter already holds shows through; only the legend is filled, in white.
  const QBrush chartBrush = chart()->backgroundBrush();
  const QBrush legendBrush = chart()->legend()->brush();
  chart()->setBackgroundBrush(Qt::NoBrush);
  chart()->setBackgroundVisible(false);
  chart()->legend()->setBrush(Qt::white);
  chart()->legend()->setVisible(APrintLegend);
  // Prepared again, because showing or hiding an attached legend changes the room left for the
  // plot.
  PrepareToPaint();
  // The laid out size is stretched to fill the frame exactly, even if its proportions differ
  // slightly through rounding.
  scene()->render(&APainter, QRectF(frame), QRectF(0, 0, FLastPrintSize.Width, FLastPrintSize.Height),
                  Qt::IgnoreAspectRatio);
  // The chart on screen as it was.
  chart()->legend()->setVisible(FShowLegend);
  chart()->legend()->setBrush(legendBrush);
  chart()->setBackgroundBrush(chartBrush);
  chart()->setBackgroundVisible(true);
  resize(saved);
  QResizeEvent back(saved, size());
  QApplication::sendEvent(this, &back);
  if (hidden) {
    // Hidden before the attribute goes, so that the widget does not appear on screen in between.
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
  }
  // Cleared only after the last resize; the legend is then placed once more in the restored plot
  // area.
  FPrinting = false;
  PositionLegend();
  update();
}

// --- Series of a curve -----------------------------------------------------------

std::int32_t AddCurveSeries(TGraph& AGraph, std::int32_t ACurve, const TCurveSeries& ASeries,
                            TVisualizationCurveChart& AChart) {
  // An index outside the graph's curves throws here, before anything is added to the chart.
  const TCurve& curve = *AGraph.Curves.at(static_cast<std::size_t>(ACurve));
  const TCurveDisplayOptions& options = curve.DisplayOptions();
  TChartCurveStyle style;
  style.Color = CurveColorToQColor(options.LineColor);
  style.LineWidth = std::max(options.LineWidth, 1);
  switch (options.Fitting) {
    case TFittingType::ftNone: style.Kind = TChartSeriesKind::Line; break;
    case TFittingType::ftSpline: style.Kind = TChartSeriesKind::BSpline2; break;
    default:
      style.Kind = TChartSeriesKind::FitCurve;
      // Relies on the fitting types following each other by rising degree: ftLineair gives 1, the
      // next one 2.
      style.Degree =
          static_cast<std::int32_t>(options.Fitting) - static_cast<std::int32_t>(TFittingType::ftLineair) + 1;
      break;
  }
  // The chart's runs: a null ends one; the first value after a null starts
  // nothing for the own (spline, fitted) kinds, while a plain line starts its
  // next run there (the chart is handed that value twice, the first skipped).
  const bool plainLine = style.Kind == TChartSeriesKind::Line;
  // The chart receives a null as NaN in both coordinates.
  constexpr double kNull = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> xs, ys;
  xs.reserve(ASeries.Points.size() + 8);
  ys.reserve(ASeries.Points.size() + 8);
  std::vector<QPointF> marked;
  std::vector<std::vector<std::int32_t>> runs(1);
  const std::int32_t interval = options.Interval();
  // Builds the chart's input and the value table side by side. For values 0, 1, null, 3, 4, 5 a
  // plain line hands over 0, 1, NaN, 3, 3, 4, 5 with the rows {0, 1} and {3, 4, 5}; a spline hands
  // over 0, 1, NaN, 3, 4, 5 with the rows {0, 1} and {4, 5}.
  for (std::size_t v = 0; v < ASeries.Points.size(); ++v) {
    const TSeriesPoint& p = ASeries.Points[v];
    const bool afterNull = v > 0 && ASeries.Points[v - 1].IsNull;
    if (p.IsNull) {
      xs.push_back(kNull);
      ys.push_back(kNull);
      runs.emplace_back();
      continue;
    }
    // The position counts nulls as well, so a gap does not restart the marker interval.
    if (HasPointMarker(static_cast<std::int32_t>(v), interval)) marked.emplace_back(p.X, p.Y);
    if (afterNull && plainLine) {
      xs.push_back(p.X);
      ys.push_back(p.Y);
    }
    xs.push_back(p.X);
    ys.push_back(p.Y);
    if (!afterNull || plainLine) runs.back().push_back(static_cast<std::int32_t>(v));
  }
  // Rows are looked up by run number, so those that form no line must go: values 0, null, null, 3,
  // 4 leave {0}, {} and {3, 4}, of which only {3, 4} stays, as row 0.
  std::erase_if(runs, [](const std::vector<std::int32_t>& ARun) { return ARun.size() < 2; });
  const std::int32_t index = AChart.AddCurve(QString::fromStdString(curve.CurveTitle()), xs, ys, style);
  // Filed under the index the chart returned, which need not equal ACurve.
  AChart.SetCurveValueIndexes(index, std::move(runs));
  const Qt::PenStyle penStyle = CurvePenStyle(options.LineStyle);
  for (QLineSeries* s : AChart.CurveSeries(index)) {
    // Only plain lines take the stored pen style; splines and fitted curves keep the pen AddCurve
    // gave them.
    if (style.Kind == TChartSeriesKind::Line) {
      QPen pen = s->pen();
      pen.setStyle(penStyle);
      s->setPen(pen);
    }
    s->setVisible(curve.Visible());
  }
  if (QLineSeries* companion = AChart.CurveCompanion(index)) companion->setVisible(curve.Visible());
  const TChartMarker shape = curve_chart_detail::MarkerStyleToPointerStyle(options.MarkerStyle);
  const QColor markerColor = CurveColorToQColor(options.MarkerColor);
  // A hidden curve gets no series of point markers at all, whereas the phase starts below are
  // added and merely hidden.
  if (options.Markers && curve.Visible() && !marked.empty())
    curve_chart_detail::AddMarkerSeries(AChart, marked, shape, CurvePointerSize(options.MarkerWidth), markerColor,
                                        QString());
  if (!ASeries.PhaseStarts.empty()) {
    std::vector<QPointF> starts;
    for (const TSeriesPoint& p : ASeries.PhaseStarts) starts.emplace_back(p.X, p.Y);
    QLineSeries* m =
        curve_chart_detail::AddMarkerSeries(AChart, starts, shape, PhaseStartPointerSize(options.MarkerWidth),
                                            markerColor, QStringLiteral("Start of phase"));
    m->setVisible(ASeries.PhaseStartsActive && curve.Visible());
  }
  return index;
}

// ACurve counts in the graph, while AChartCurve is the index AddCurveSeries returned, so that call
// comes first.
void AddCurveExtremeSeries(const TGraph& AGraph, std::int32_t ACurve, std::int32_t AChartCurve,
                           TVisualizationCurveChart& AChart) {
  const TCurve& curve = *AGraph.Curves.at(static_cast<std::size_t>(ACurve));
  if (!curve.IsMinimaShown() && !curve.IsMaximaShown()) return;
  const chart::TExtremeValueList extremes = CreateExtremeValues(curve, AGraph.GraphType());
  for (const std::int32_t kind : {-1, 1}) {
    if ((kind < 0 && !curve.IsMinimaShown()) || (kind > 0 && !curve.IsMaximaShown())) continue;
    // Light markers, drawn as one image per point: a spectrum can have thousands of extremes.
    std::vector<QPointF> points;
    for (const chart::TExtremeValue& e : extremes)
      if (e.ExtremeType() == kind) points.emplace_back(e.X(), e.Y());
    // The empty shape and size 0 are placeholders; the ring and its size are set just below.
    QLineSeries* s = curve_chart_detail::AddMarkerSeries(AChart, points, TChartMarker::None, 0, QColor(), QString());
    const std::int32_t size = chart::TExtremeSeriesUtil::GetExtremeMarkerSize(curve.DisplayOptions().MarkerWidth) + 1;
    s->setLightMarker(curve_chart_detail::ExtremeMarkerImage(size));
    s->setMarkerSize(size);
    // This title and the hidden legend entry together are how IsExtremeValueSeries knows the
    // series.
    s->setName(QString::fromLatin1(chart::ExtremeValueSeriesTitle));
    s->setProperty("curveTag", AChartCurve);
  }
}

// The title alone is not enough, since a curve may bear the same one; a visible legend entry tells
// such a curve apart. Outside a chart there is no legend to ask, so the title decides.
bool IsExtremeValueSeries(const QAbstractSeries& ASeries) {
  if (ASeries.name() != QLatin1String(chart::ExtremeValueSeriesTitle)) return false;
  const QChart* owner = ASeries.chart();
  if (!owner) return true;
  for (const QLegendMarker* m : owner->legend()->markers(const_cast<QAbstractSeries*>(&ASeries)))
    if (m->isVisible()) return false;
  return true;
}

void ApplyGraphSettings(const TGraph& AGraph, TVisualizationCurveChart& AChart) {
  const TGraphSettingsFlags& f = AGraph.SettingsFlags;
  const TGraphSettingsStrings& s = AGraph.SettingsStrings;
  AChart.SetTitleText(QString::fromStdString(s.ChartTitle));
  // The flags say linear while the chart asks for logarithmic, hence the negation. In the axis
  // calls below, true means the bottom axis and false the left one.
  AChart.SetLogarithmic(!f.XLin, !f.YLin);
  AChart.SetBottomAxisTitleText(QString::fromStdString(s.XLabel));
  AChart.SetLeftAxisTitleText(QString::fromStdString(s.YLabel));
  const QColor grid = CurveColorToQColor(f.GridCol);
  const QColor minor = CurveColorToQColor(MinorGridColor(f.GridCol));
  const Qt::PenStyle gridStyle = CurvePenStyle(f.GridStyle);
  AChart.SetAxisInverted(true, f.XFlip);
  AChart.SetAxisInverted(false, f.YFlip);
  AChart.SetAxisWholeNumbers(true, AGraph.AxisShowsSteps(TAxes::XAxis));
  AChart.SetAxisWholeNumbers(false, AGraph.AxisShowsSteps(TAxes::YAxis));
  // Major and minor grid lines share width and style and differ only in colour. A missing axis is
  // skipped.
  const auto styleAxis = [&](QAbstractAxis* AAxis, bool AGrid) {
    if (!AAxis) return;
    AAxis->setGridLineVisible(AGrid);
    AAxis->setMinorGridLineVisible(AGrid);
    QPen pen(grid, 1, gridStyle);
    AAxis->setGridLinePen(pen);
    pen.setColor(minor);
    AAxis->setMinorGridLinePen(pen);
  };
  // Vertical grid lines stand on the bottom axis's ticks and horizontal ones on the left axis's,
  // hence the crossed names.
  styleAxis(AChart.BottomAxis(), f.VerGrid);
  styleAxis(AChart.LeftAxis(), f.HorGrid);
  // Fixed limits apply only without automatic scaling; UpdateAxisRange then leaves a non-automatic
  // axis alone.
  if (f.XAutoScale) AChart.SetAxisAutomatic(true);
  else AChart.SetAxisLimits(true, f.XMin, f.XMax);
  if (f.YAutoScale) AChart.SetAxisAutomatic(false);
  else AChart.SetAxisLimits(false, f.YMin, f.YMax);
  AChart.SetOrthoNormal(f.Orthonormal);
}

}  // namespace qvx
