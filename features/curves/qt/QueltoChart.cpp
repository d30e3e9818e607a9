/*
 * Draws curves on Qt Charts while keeping the axis ranges in its own state objects, apart from the
 * Qt axes. Setters, zooming, panning and most data changes only alter that state or the series and
 * call markMustAdjust; the next paint runs PrepareToPaint, which fits the ranges, copies them to
 * the Qt axes, then thins long lines and recomputes the curved ones in pixels. That order matters,
 * because the last two steps map values through the axes just set. Curves keep their full data
 * beside the Qt series, since a series may hold only the points worth drawing, and ranges are
 * worked out from the full data.
 */
#include "features/curves/qt/QueltoChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScatterSeries>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <optional>

#include "features/curves/chart/ChartText.h"
#include "features/curves/chart/ExtremeValues.h"
#include "features/curves/chart/SeriesShapes.h"
#include "core/NumberFormat.h"

namespace qvx {

namespace quelto_chart_detail {

// Shared by the charts of the process, as SetWheelScrollLines is static; it is read at each wheel
// event, so a change takes effect at the next notch.
std::int32_t gWheelScrollLines = 3;

struct TKindName {
  const char* Name;
  TChartSeriesKind Kind;
};

// The series kinds by name, as charts and their files name them.
constexpr TKindName kSeriesKinds[] = {
    {"Line", TChartSeriesKind::Line},
    {"BSpline", TChartSeriesKind::BSpline},
    {"BSpline2", TChartSeriesKind::BSpline2},
    {"FitCurve", TChartSeriesKind::FitCurve},
};

QString html(const QString& AText) { return QString::fromStdString(chart::FormattedTextToHtml(AText.toStdString())); }

// The labels of a linear axis, one on each tick (the whole multiples of the interval within the range): the
// program's number text of the value with ADigits significant digits in the user's format settings
// (FloatToTextDigits: "615E3", "0,250" with a decimal comma), or with as many more as the neighbouring ticks need to
// read apart; on an axis of whole numbers the whole number ("12"). Two ticks whose texts agree keep both labels.
void SetAxisLabels(QCategoryAxis& AAxis, const chart::TChartAxis& AState, double AInterval, std::int32_t ADigits) {
  const double low = std::min(AState.Minimum, AState.Maximum);
  const double high = std::max(AState.Minimum, AState.Maximum);
  for (const QString& label : AAxis.categoriesLabels()) AAxis.remove(label);
  AAxis.setStartValue(low);
  // The old labels are gone by now, so an axis without a usable interval ends up with none. The
  // negated test also catches a NaN interval, and the limit of 10000 intervals bounds the loop and
  // the label list.
  if (!(AInterval > 0.0) || !std::isfinite(low) || !std::isfinite(high) || (high - low) / AInterval > 10000) return;
  std::vector<double> ticks;
  // The tolerance keeps a tick whose limit rounding has left a hair off a multiple. With low 0.2,
  // high 1.6 and interval 0.5, k runs from ceil(0.4) = 1 to 3 and gives 0.5, 1.0 and 1.5. The
  // ticks must ascend, because QCategoryAxis takes a new category only beyond the last one.
  for (double k = std::ceil(low / AInterval - 1e-9); k * AInterval <= high + AInterval * 1e-9; k += 1) {
    double tick = k * AInterval;
    // With low -0.2 and interval 0.5, ceil gives a negative zero; this turns it into a plain 0
    // before it becomes text.
    if (std::fabs(tick) < AInterval * 1e-9) tick = 0.0;
    ticks.push_back(tick);
  }
  // As many digits as the labels need to read apart (a narrow range about a large value needs more).
  const std::int32_t digits = chart::DistinctLabelDigits(ticks, ADigits);
  for (const double tick : ticks) {
    // An axis of whole numbers (steps) shows them whole: as many digits as the number has.
    const std::int32_t shown =
        AState.WholeNumbers
            ? std::clamp(static_cast<std::int32_t>(std::floor(std::log10(std::max(std::fabs(tick), 1.0)))) + 1, 1, 17)
            : digits;
    QString label = QString::fromStdString(FloatToTextDigits(tick, shown));
    // Labels name the categories: a repeated text gets an invisible mark of its own.
    while (AAxis.categoriesLabels().contains(label)) label += QChar(0x200B);
    AAxis.append(label, tick);
  }
}

}  // namespace quelto_chart_detail

using namespace quelto_chart_detail;

// The comparison is case-sensitive, and AKind keeps its value when the name is unknown.
bool FindChartSeriesKind(const QString& AName, TChartSeriesKind& AKind) {
  for (const TKindName& k : kSeriesKinds) {
    if (AName == QLatin1String(k.Name)) {
      AKind = k.Kind;
      return true;
    }
  }
  return false;
}

// Gives a null string for a kind that is not in the table, so a new kind needs its row there for
// both directions to work.
QString ChartSeriesKindName(TChartSeriesKind AKind) {
  for (const TKindName& k : kSeriesKinds) {
    if (k.Kind == AKind) return QString::fromLatin1(k.Name);
  }
  return {};
}

QImage ChartMarkerImage(TChartMarker AMarker, std::int32_t ASize, const QColor& AColor) {
  const std::int32_t size = std::max(ASize, 3);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, AMarker == TChartMarker::Circle);
  p.setPen(QPen(AColor, 1));
  p.setBrush(AColor);
  // The half-pixel inset puts the one-pixel pen on pixel centres: size 7 gives a rectangle from
  // 0.5 to 6.5, which fills pixels 0 to 6 and stays sharp without antialiasing.
  const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
  switch (AMarker) {
    case TChartMarker::None: break;
    case TChartMarker::Square: p.drawRect(r); break;
    case TChartMarker::Circle: p.drawEllipse(r); break;
    case TChartMarker::Diamond: {
      const QPointF pts[] = {{r.center().x(), r.top()},
                             {r.right(), r.center().y()},
                             {r.center().x(), r.bottom()},
                             {r.left(), r.center().y()}};
      p.drawPolygon(pts, 4);
      break;
    }
    case TChartMarker::Cross:
      // The strokes thicken with the image: size 7 gives a width of 1, size 10 a width of 2.
      p.setPen(QPen(AColor, std::max(1, size / 5)));
      p.drawLine(r.topLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomLeft());
      break;
  }
  return image;
}

// One curve with its full data. Runs holds indices into X and Y, and Series[r] draws Runs[r].
// Companions runs parallel to Runs for the computed kinds and stays empty for a plain line. The
// series belong to the chart, so these pointers are valid only until RemoveAllSeries.
struct TQueltoChart::TCurveEntry {
  QString Title;
  std::vector<double> X, Y;
  TChartCurveStyle Style;
  std::vector<std::vector<std::size_t>> Runs;
  // Per run, the positions in it that its series shows (empty: all of them).
  std::vector<std::vector<std::size_t>> Shown;
  std::vector<QLineSeries*> Series;
  std::vector<QLineSeries*> Companions;
};

// The rules with the chart's own range hook.
class TQueltoChart::TRules final : public chart::TChartAxisRules {
public:
  explicit TRules(const TQueltoChart& AOwner) : FOwner(AOwner) {}
  // Sends the rules' range step to the chart's virtual method, so that an override in a derived
  // chart takes part in AdjustAxes.
  void UpdateAxisRange(chart::TChartAxis& AAxis, std::span<const chart::TSeriesValues> ASeries) const override {
    FOwner.UpdateAxisRange(AAxis, ASeries);
  }
  // The way back to the standard range step. The qualified call bypasses virtual dispatch; a plain
  // call would return to the override above, then to the chart, and recurse without end.
  void BaseUpdateAxisRange(chart::TChartAxis& AAxis, std::span<const chart::TSeriesValues> ASeries) const {
    chart::TChartAxisRules::UpdateAxisRange(AAxis, ASeries);
  }

private:
  const TQueltoChart& FOwner;
};

// FRulesImpl is declared before FRules, so the rules exist when the reference is bound to them.
// TRules merely stores the reference to the chart, which is still under construction here.
TQueltoChart::TQueltoChart(QWidget* AParent)
    : QChartView(AParent), FRulesImpl(std::make_unique<TRules>(*this)), FRules(*FRulesImpl) {
  auto* c = new QChart();
  setChart(c);
  c->setBackgroundVisible(false);
  c->setDropShadowEnabled(false);
  c->setMargins(QMargins(5, 5, 2, 5));
  c->legend()->setVisible(true);
  c->legend()->setAlignment(Qt::AlignRight);
  QFont legendFont = c->legend()->font();
  legendFont.setPointSize(10);
  c->legend()->setFont(legendFont);
  setBackgroundBrush(palette().color(QPalette::Window));
  setRenderHint(QPainter::Antialiasing, true);
  FBottomState.Horizontal = true;
  FLeftState.Horizontal = false;
  // No axis exists yet, so these calls just create the two linear ones; they need the chart set
  // above.
  replaceAxis(true, false);
  replaceAxis(false, false);
  connect(c, &QChart::plotAreaChanged, this, [this] {
    // PrepareToPaint moves the plot area itself when labels change width. Without this test its
    // own layout would ask for another adjustment and repaint.
    if (!FAdjusting) markMustAdjust();
  });
}

// Defined here because the unique_ptr members need the complete TCurveEntry and TRules, which the
// header only declares.
TQueltoChart::~TQueltoChart() = default;

void TQueltoChart::SetWheelScrollLines(std::int32_t ALines) { gWheelScrollLines = ALines; }

// Does no layout itself, so several changes before a paint cost one adjustment.
void TQueltoChart::markMustAdjust() {
  FMustAdjust = true;
  viewport()->update();
}

// Swaps one axis for a new one of the wanted type. The title text and the Inverted and
// WholeNumbers settings survive; the range goes back to automatic, so zoom and manual limits on
// this axis are lost.
void TQueltoChart::replaceAxis(bool AHorizontal, bool ALogarithmic) {
  QAbstractAxis*& slot = AHorizontal ? FBottom : FLeft;
  chart::TChartAxis& state = AHorizontal ? FBottomState : FLeftState;
  QAbstractAxis* old = slot;
  QAbstractAxis* axis = nullptr;
  if (ALogarithmic) {
    auto* log = new QLogValueAxis();
    log->setBase(10.0);
    log->setLabelFormat("%g");
    axis = log;
  } else {
    // A value axis whose labels are texts of their own, put on the values of the ticks (see applyAxis).
    auto* value = new QCategoryAxis();
    value->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    value->setTickType(QValueAxis::TicksDynamic);
    value->setTickAnchor(0.0);
    axis = value;
  }
  if (old) {
    axis->setTitleText(old->titleText());
    // removeAxis hands ownership back to the caller, hence the delete.
    chart()->removeAxis(old);
    delete old;
  }
  chart()->addAxis(axis, AHorizontal ? Qt::AlignBottom : Qt::AlignLeft);
  // Series attached to the old axis need the new one, or they would have no scale in this
  // direction.
  for (QAbstractSeries* s : chart()->series()) s->attachAxis(axis);
  slot = axis;
  state.Logarithmic = ALogarithmic;
  state.Automatic = true;
  state.Increment = 0.0;
  // A starting range until the next adjustment; a logarithmic axis needs limits above zero.
  state.Minimum = ALogarithmic ? 1.0 : 0.0;
  state.Maximum = ALogarithmic ? 10.0 : 1.0;
  markMustAdjust();
}

QLineSeries* TQueltoChart::AddLineSeries() {
  auto* s = new QLineSeries();
  chart()->addSeries(s);
  s->attachAxis(FBottom);
  s->attachAxis(FLeft);
  FPlainSeries.push_back(s);
  // Points handed in from outside replace what a thinned series kept of its
  // earlier points.
  connect(s, &QXYSeries::pointsReplaced, this, [this, s] {
    // updateThinnedLines calls replace itself. Without this test its own call would discard the
    // stored full points and schedule another paint.
    if (FThinning) return;
    FThinnedMarkers.erase(s);
    markMustAdjust();
  });
  connect(s, &QXYSeries::pointAdded, this, [this, s](int AIndex) {
    // A thinned series shows only part of its points, so a new one must also go into the stored
    // full list, from which the ranges and the next thinning are taken.
    if (const auto stored = FThinnedMarkers.find(s); stored != FThinnedMarkers.end())
      stored->second.append(s->at(AIndex));
    markMustAdjust();
  });
  markMustAdjust();
  return s;
}

std::int32_t TQueltoChart::AddCurve(const QString& ATitle, std::span<const double> AX, std::span<const double> AY,
                                    const TChartCurveStyle& AStyle) {
  auto entry = std::make_unique<TCurveEntry>();
  entry->Title = ATitle;
  entry->Style = AStyle;
  // Surplus values of the longer array are dropped.
  const std::size_t n = std::min(AX.size(), AY.size());
  entry->X.assign(AX.begin(), AX.begin() + static_cast<std::ptrdiff_t>(n));
  entry->Y.assign(AY.begin(), AY.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<std::optional<chart::TScreenPoint>> present(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Only presence counts here, so the default point is a mere placeholder. Infinity breaks the
    // line just as NaN does: with Y = 1, 2, NaN, 4, 5 the positions 0, 1, 3 and 4 are present,
    // which makes the runs {0, 1} and {3, 4}.
    if (std::isfinite(entry->X[i]) && std::isfinite(entry->Y[i])) present[i] = chart::TScreenPoint{};
  }
  entry->Runs = chart::SplitIntoRuns(present);
  const bool own = AStyle.Kind != TChartSeriesKind::Line;
  QPen pen(AStyle.Color, AStyle.LineWidth);
  for (const auto& run : entry->Runs) {
    auto* s = new QLineSeries();
    s->setName(ATitle);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(run.size()));
    for (std::size_t i : run) points.append(QPointF(entry->X[i], entry->Y[i]));
    s->replace(points);
    s->setColor(AStyle.Color);
    // A computed kind hides the straight joins of its data series, which then draws just the
    // markers; the companion draws the line.
    s->setPen(own ? QPen(Qt::NoPen) : pen);
    if (AStyle.Marker != TChartMarker::None) {
      s->setLightMarker(ChartMarkerImage(AStyle.Marker, AStyle.MarkerSize, AStyle.Color));
      s->setMarkerSize(AStyle.MarkerSize);
    }
    chart()->addSeries(s);
    s->attachAxis(FBottom);
    s->attachAxis(FLeft);
    const QList<QLegendMarker*> markers = chart()->legend()->markers(s);
    for (QLegendMarker* m : markers) {
      // Series is still empty for the first run only, so one legend entry shows per curve. This
      // relies on the push_back coming later in the loop.
      m->setVisible(entry->Series.empty());
      if (own) {
        // The series has no pen for these kinds, so the legend marker is given the curve's pen
        // explicitly.
        m->setPen(pen);
        m->setBrush(AStyle.Color);
      }
    }
    entry->Series.push_back(s);
    if (own) {
      auto* companion = new QLineSeries();
      companion->setPen(pen);
      chart()->addSeries(companion);
      companion->attachAxis(FBottom);
      companion->attachAxis(FLeft);
      for (QLegendMarker* m : chart()->legend()->markers(companion)) m->setVisible(false);
      entry->Companions.push_back(companion);
    }
  }
  FCurves.push_back(std::move(entry));
  markMustAdjust();
  // Curves are removed only all together, so an index stays valid until RemoveAllSeries. A curve
  // without a finite point still gets an index, but has no series.
  return static_cast<std::int32_t>(FCurves.size()) - 1;
}

// An unknown index throws std::out_of_range. The list is empty for a curve without finite points.
const std::vector<QLineSeries*>& TQueltoChart::CurveSeries(std::int32_t ACurve) const {
  return FCurves.at(static_cast<std::size_t>(ACurve))->Series;
}

// Reads the stored values rather than the series, which may have been thinned.
QList<QPointF> TQueltoChart::CurveRunPoints(std::int32_t ACurve, std::size_t ARun) const {
  const TCurveEntry& c = *FCurves.at(static_cast<std::size_t>(ACurve));
  QList<QPointF> points;
  const std::vector<std::size_t>& run = c.Runs.at(ARun);
  points.reserve(static_cast<qsizetype>(run.size()));
  for (std::size_t i : run) points.append(QPointF(c.X[i], c.Y[i]));
  return points;
}

// Returns the companion of the first run; later runs have their own, which are not reachable from
// here.
QLineSeries* TQueltoChart::CurveCompanion(std::int32_t ACurve) const {
  const auto& c = FCurves.at(static_cast<std::size_t>(ACurve))->Companions;
  return c.empty() ? nullptr : c.front();
}

QScatterSeries* TQueltoChart::AddExtremeSeries(std::int32_t AMarkerWidth, std::int32_t ACurve) {
  auto* s = new QScatterSeries();
  s->setName(QString::fromLatin1(chart::ExtremeValueSeriesTitle));
  s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  s->setMarkerSize(chart::TExtremeSeriesUtil::GetExtremeMarkerSize(AMarkerWidth) + 1);
  s->setBrush(Qt::NoBrush);
  s->setPen(QPen(QColor(233, 131, 0), 2));
  // Ties the marks to their curve by index. The series stays out of FCurves and FPlainSeries, so
  // it has no part in range fitting or thinning, and it is empty until UpdateExtremeValues fills
  // it.
  s->setProperty("curveTag", ACurve);
  chart()->addSeries(s);
  s->attachAxis(FBottom);
  s->attachAxis(FLeft);
  for (QLegendMarker* m : chart()->legend()->markers(s)) m->setVisible(false);
  return s;
}

void TQueltoChart::UpdateExtremeValues(const QXYSeries& ALineSeries, QScatterSeries& AMinMaxSeries) {
  const QList<QPointF> points = ALineSeries.points();
  std::vector<double> x, y;
  x.reserve(static_cast<std::size_t>(points.size()));
  y.reserve(static_cast<std::size_t>(points.size()));
  for (const QPointF& p : points) {
    x.push_back(p.x());
    y.push_back(p.y());
  }
  const chart::TExtremeValueList list =
      chart::TExtremeSeriesUtil::CreateExtremeValues(chart::TLineSeriesPointGatherer(x, y, ALineSeries.isVisible()));
  QList<QPointF> marks;
  for (const chart::TExtremeValue& v : list) marks.append(QPointF(v.X(), v.Y()));
  AMinMaxSeries.replace(marks);
}

void TQueltoChart::RemoveAllSeries() {
  chart()->removeAllSeries();
  // The chart has just deleted the series, so each list holding pointers to them must be emptied
  // before the next paint walks it. Axes, titles and limits stay as they are.
  FCurves.clear();
  FPlainSeries.clear();
  FThinnedMarkers.clear();
  markMustAdjust();
}

// Collects the data the axis rules work on. A curve takes part if at least one of its series is
// visible, while a plain series is always listed and carries its visibility as a flag. AStorage
// holds the points copied from plain series and must outlive the use of the result.
std::vector<chart::TSeriesValues> TQueltoChart::seriesValues(std::vector<std::vector<double>>& AStorage) const {
  std::vector<chart::TSeriesValues> values;
  for (const auto& c : FCurves) {
    for (QLineSeries* s : c->Series) {
      if (!s->isVisible()) continue;
      values.push_back({c->X, c->Y, true});
      break;  // the curve's values once, nulls included (they take no part)
    }
  }
  AStorage.clear();
  // Two vectors per series are reserved up front: the reference x is still in use when the second
  // emplace_back runs, and a reallocation there would leave it dangling.
  AStorage.reserve(2 * FPlainSeries.size());
  for (QLineSeries* s : FPlainSeries) {
    const auto thinned = FThinnedMarkers.find(s);
    // A thinned marker series lacks the points out of sight, so the stored full list is used;
    // otherwise zooming in would shrink the extents of the data.
    const QList<QPointF> pts = thinned != FThinnedMarkers.end() ? thinned->second : s->points();
    std::vector<double>& x = AStorage.emplace_back();
    std::vector<double>& y = AStorage.emplace_back();
    for (const QPointF& p : pts) {
      x.push_back(p.x());
      y.push_back(p.y());
    }
    values.push_back({x, y, s->isVisible()});
  }
  return values;
}

void TQueltoChart::GetChartMinMaxExtents(bool AHorizontal, double& AMin, double& AMax) const {
  std::vector<std::vector<double>> storage;
  const std::vector<chart::TSeriesValues> values = seriesValues(storage);
  const chart::TAxisRange r = chart::GetChartMinMaxExtents(AxisState(AHorizontal), values);
  AMin = r.Minimum;
  AMax = r.Maximum;
}

// The raw text is kept for the getter and the comparison, while Qt gets the HTML form. An
// adjustment follows because a title takes room from the plot area.
void TQueltoChart::SetTitleText(const QString& AText) {
  if (AText == FTitleText) return;
  FTitleText = AText;
  chart()->setTitle(html(AText));
  markMustAdjust();
}

void TQueltoChart::SetLeftAxisTitleText(const QString& AText) {
  if (AText == FLeftAxisTitleText) return;
  FLeftAxisTitleText = AText;
  // The axis object holds the shown title; replaceAxis carries it over when the axis type changes.
  FLeft->setTitleText(html(AText));
  markMustAdjust();
}

void TQueltoChart::SetBottomAxisTitleText(const QString& AText) {
  if (AText == FBottomAxisTitleText) return;
  FBottomAxisTitleText = AText;
  FBottom->setTitleText(html(AText));
  markMustAdjust();
}

void TQueltoChart::SetOrthoNormal(bool AValue) {
  if (AValue == FRules.OrthoNormal) return;
  FRules.OrthoNormal = AValue;
  // Both axes return to automatic, which discards zoom and manual limits.
  FBottomState.Automatic = true;
  FLeftState.Automatic = true;
  markMustAdjust();
}

void TQueltoChart::SetMarginFactor(double AValue) {
  FRules.MarginFactor = AValue;
  markMustAdjust();
}

void TQueltoChart::SetLogarithmic(bool ABottom, bool ALeft) {
  // Only an axis whose type really changes is replaced, so the other one keeps its zoom or limits.
  if (ABottom != FBottomState.Logarithmic) replaceAxis(true, ABottom);
  if (ALeft != FLeftState.Logarithmic) replaceAxis(false, ALeft);
}

// Changes only the state; the Qt axis still shows the old range until the next PrepareToPaint.
void TQueltoChart::SetAxisLimits(bool AHorizontal, double AMin, double AMax) {
  chart::TChartAxis& s = AHorizontal ? FBottomState : FLeftState;
  s.Automatic = false;
  s.Minimum = AMin;
  s.Maximum = AMax;
  markMustAdjust();
}

void TQueltoChart::SetAxisAutomatic(bool AHorizontal) {
  (AHorizontal ? FBottomState : FLeftState).Automatic = true;
  markMustAdjust();
}

void TQueltoChart::SetAxisInverted(bool AHorizontal, bool AValue) {
  (AHorizontal ? FBottomState : FLeftState).Inverted = AValue;
  markMustAdjust();
}

void TQueltoChart::SetAxisWholeNumbers(bool AHorizontal, bool AValue) {
  chart::TChartAxis& axis = AHorizontal ? FBottomState : FLeftState;
  if (axis.WholeNumbers == AValue) return;
  axis.WholeNumbers = AValue;
  markMustAdjust();
}

bool TQueltoChart::IsAxisAutomatic(bool AHorizontal) const { return AxisState(AHorizontal).Automatic; }

// The default step; an override can call it first and then adjust the range it leaves in AAxis.
void TQueltoChart::UpdateAxisRange(chart::TChartAxis& AAxis, std::span<const chart::TSeriesValues> ASeries) const {
  FRulesImpl->BaseUpdateAxisRange(AAxis, ASeries);
}

void TQueltoChart::readAxisPixels() {
  const QRectF area = chart()->plotArea();
  FBottomState.StartPixel = static_cast<std::int32_t>(std::lround(area.left()));
  FBottomState.EndPixel = static_cast<std::int32_t>(std::lround(area.right()));
  // The left axis counts pixels from the top down, so its StartPixel is the upper edge although
  // its values normally grow upwards.
  FLeftState.StartPixel = static_cast<std::int32_t>(std::lround(area.top()));
  FLeftState.EndPixel = static_cast<std::int32_t>(std::lround(area.bottom()));
}

void TQueltoChart::applyAxis(const chart::TChartAxis& AState, QAbstractAxis* AAxis) {
  AAxis->setReverse(AState.Inverted);
  if (auto* log = qobject_cast<QLogValueAxis*>(AAxis)) {
    log->setRange(AState.Minimum, AState.Maximum);
    log->setMinorTickCount(AState.MinorTickCount);
    return;
  }
  auto* value = qobject_cast<QValueAxis*>(AAxis);
  if (!value) return;
  value->setRange(AState.Minimum, AState.Maximum);
  double interval = 0.0;
  if (AState.Increment > 0.0) {
    // A tick anchored at 0, so labels sit on whole multiples of the increment;
    // never more ticks than pixels.
    const double span = AState.Maximum - AState.Minimum;
    // With a span of 1000, an increment of 0.5 and a length of 400, the interval becomes max(0.5,
    // 2.5) = 2.5. The inner max avoids a division by zero while the chart has no size.
    interval = std::max(AState.Increment, span / std::max(AState.Length(), 1));
    value->setTickAnchor(0.0);
    value->setTickInterval(interval);
  }
  value->setMinorTickCount(AState.MinorTickCount);
  // Without an increment the interval is still 0, and SetAxisLabels then just removes the old
  // labels.
  if (auto* labelled = qobject_cast<QCategoryAxis*>(value)) SetAxisLabels(*labelled, AState, interval, FLabelDigits);
}

void TQueltoChart::PrepareToPaint() {
  if (!FMustAdjust) return;
  FAdjusting = true;
  // Completes pending layout first, so that the plot area read below fits the current size and
  // titles.
  if (QGraphicsLayout* layout = chart()->layout()) layout->activate();
  std::vector<std::vector<double>> storage;
  const std::vector<chart::TSeriesValues> values = seriesValues(storage);
  // One adjustment, and one more when it changed an increment or a range
  // (labels of another width move the plot area).
  for (int pass = 0; pass < 3; ++pass) {
    readAxisPixels();
    const bool changed = FRules.AdjustAxes(FBottomState, FLeftState, values);
    applyAxis(FBottomState, FBottom);
    applyAxis(FLeftState, FLeft);
    if (QGraphicsLayout* layout = chart()->layout()) layout->activate();
    if (!changed) break;
  }
  // Both steps map values to pixels, so they must wait until ranges and layout have settled.
  updateThinnedLines();
  updateCompanions();
  // Cleared last, so requests raised by the replaced points during this run do not lead to another
  // adjustment.
  FMustAdjust = false;
  FAdjusting = false;
}

// Stroking a line costs per point, and a chart of ten curves of 10^4 points
// took a quarter of a second for each repaint after a wheel notch. A plain
// line of more points than the chart has pixels across is drawn through the
// points that keep it within a quarter pixel of the whole line where it can be
// seen; its series gets them after every change of size, range or zoom.
void TQueltoChart::updateThinnedLines() {
  constexpr std::size_t kThinFrom = 2048;
  constexpr double kTolerance = 0.25;
  const QRectF area = chart()->plotArea();
  for (const auto& c : FCurves) {
    // Computed kinds are drawn by their companions, and a line with markers has to show one at
    // each point, so both are left whole.
    if (c->Style.Kind != TChartSeriesKind::Line || c->Style.Marker != TChartMarker::None) continue;
    c->Shown.resize(c->Runs.size());
    for (std::size_t r = 0; r < c->Runs.size() && r < c->Series.size(); ++r) {
      const std::vector<std::size_t>& run = c->Runs[r];
      if (run.size() < kThinFrom) continue;
      QLineSeries* series = c->Series[r];
      // A stroke centred just outside the plot area can still show its edge inside; a pen of width
      // 3 widens the visible rectangle by 4 pixels on each side.
      const double margin = series->pen().widthF() + 1.0;
      const chart::TVisibleRect visible{area.left() - margin, area.top() - margin, area.right() + margin,
                                        area.bottom() + margin};
      std::vector<chart::TPixelPoint> pixels;
      pixels.reserve(run.size());
      for (std::size_t i : run) {
        const QPointF p = chart()->mapToPosition(QPointF(c->X[i], c->Y[i]), series);
        pixels.push_back({p.x(), p.y()});
      }
      std::vector<std::size_t> shown = chart::ThinPolyline(pixels, visible, kTolerance);
      // An unchanged selection skips replace and the redraw it would cause.
      if (shown == c->Shown[r]) continue;
      QList<QPointF> points;
      points.reserve(static_cast<qsizetype>(shown.size()));
      // The kept positions count within the run, so they go through run to reach the data: in a
      // run that starts at index 100, position 5 is value 105.
      for (std::size_t k : shown) points.append(QPointF(c->X[run[k]], c->Y[run[k]]));
      series->replace(points);
      c->Shown[r] = std::move(shown);
    }
  }
  // A series of point markers only draws one marker per pixel, and none out
  // of sight (the markers of a curve's every point, say). The markers of
  // minima and maxima are left whole: their positions are picked by index.
  for (QLineSeries* s : FPlainSeries) {
    if (s->pen().style() != Qt::NoPen || s->lightMarker().isNull() || s->property("curveTag").isValid()) continue;
    const auto stored = FThinnedMarkers.find(s);
    const QList<QPointF> all = stored != FThinnedMarkers.end() ? stored->second : s->points();
    if (static_cast<std::size_t>(all.size()) < kThinFrom) continue;
    // Widened by the marker size, so a marker partly inside the plot area is kept.
    const QRectF visible = area.adjusted(-s->markerSize(), -s->markerSize(), s->markerSize(), s->markerSize());
    std::unordered_set<std::int64_t> pixels;
    QList<QPointF> shown;
    for (const QPointF& value : all) {
      const QPointF p = chart()->mapToPosition(value, s);
      if (!visible.contains(p)) continue;
      // Packs x into the upper 32 bits and y into the lower. The cast to an unsigned 32-bit number
      // stops a negative y from spreading its sign into the half that holds x.
      const std::int64_t pixel = (static_cast<std::int64_t>(std::lround(p.x())) << 32) ^
                                 static_cast<std::int64_t>(static_cast<std::uint32_t>(std::lround(p.y())));
      // The first point to reach a pixel is kept; later ones there are dropped.
      if (pixels.insert(pixel).second) shown.append(value);
    }
    // The full list must be stored before replace cuts the series; later runs start from it, so
    // points come back when the zoom changes.
    if (stored == FThinnedMarkers.end()) FThinnedMarkers.emplace(s, all);
    if (shown == s->points()) continue;
    FThinning = true;
    s->replace(shown);
    FThinning = false;
  }
}

// Computes the curved lines from pixel positions, so their shape depends on chart size and zoom
// and has to be worked out anew at each adjustment. The result is mapped back to values because a
// series holds values.
void TQueltoChart::updateCompanions() {
  for (const auto& c : FCurves) {
    if (c->Style.Kind == TChartSeriesKind::Line || c->Series.empty()) continue;
    // The curve's series share the same two axes, so the first one serves to map each run.
    QLineSeries* ref = c->Series.front();
    for (std::size_t r = 0; r < c->Runs.size(); ++r) {
      std::vector<chart::TScreenPoint> pixels;
      pixels.reserve(c->Runs[r].size());
      for (std::size_t i : c->Runs[r]) {
        const QPointF p = chart()->mapToPosition(QPointF(c->X[i], c->Y[i]), ref);
        pixels.push_back({static_cast<std::int32_t>(chart::RoundHalfEven(p.x())),
                          static_cast<std::int32_t>(chart::RoundHalfEven(p.y()))});
      }
      chart::TScreenPolyline line;
      switch (c->Style.Kind) {
        case TChartSeriesKind::BSpline2: line = chart::SplinePolyline(pixels); break;
        case TChartSeriesKind::FitCurve: line = chart::FitPolyline(pixels, c->Style.Degree); break;
        case TChartSeriesKind::BSpline: line = chart::BezierPolyline(pixels, c->Style.Weight); break;
        case TChartSeriesKind::Line: break;
      }
      QList<QPointF> points;
      points.reserve(static_cast<qsizetype>(line.size()));
      for (const chart::TScreenPoint& q : line) points.append(chart()->mapToValue(QPointF(q.X, q.Y), ref));
      // AddCurve made one companion per run for these kinds, so the run number indexes both lists.
      c->Companions[r]->replace(points);
    }
  }
}

void TQueltoChart::ZoomAtPoint(QPointF APosition, double AFactor) {
  // Positions go from view to scene to chart before they can become values.
  const QPointF scene = mapToScene(APosition.toPoint());
  const QPointF value = chart()->mapToValue(chart()->mapFromScene(scene));
  for (chart::TChartAxis* axis : {&FBottomState, &FLeftState}) {
    const chart::TAxisRange r = chart::ZoomRange(*axis, axis->Horizontal ? value.x() : value.y(), AFactor);
    axis->Minimum = r.Minimum;
    axis->Maximum = r.Maximum;
    // Were the axis left automatic, the next adjustment would fit it to the data again and undo
    // the zoom.
    axis->Automatic = false;
  }
  markMustAdjust();
}

void TQueltoChart::HandleMouseWheel(std::int32_t AWheelDelta, QPoint AGlobalPosition) {
  ZoomAtPoint(mapFromGlobal(AGlobalPosition), chart::WheelZoomFactor(AWheelDelta, gWheelScrollLines));
}

// Also drops limits set with SetAxisLimits, since zooming and manual limits share the same state.
void TQueltoChart::UndoZoom() {
  FBottomState.Automatic = true;
  FLeftState.Automatic = true;
  markMustAdjust();
}

// Moves the ranges so that the value under the mouse follows it. The mapping uses the axes as last
// applied, while the shift goes into the state; several moves before one paint still add up,
// because a shift leaves differences on a linear axis and ratios on a logarithmic one unchanged.
void TQueltoChart::panBy(QPointF AFrom, QPointF ATo) {
  const QPointF a = chart()->mapToValue(chart()->mapFromScene(mapToScene(AFrom.toPoint())));
  const QPointF b = chart()->mapToValue(chart()->mapFromScene(mapToScene(ATo.toPoint())));
  std::vector<std::vector<double>> storage;
  const std::vector<chart::TSeriesValues> values = seriesValues(storage);
  for (chart::TChartAxis* axis : {&FBottomState, &FLeftState}) {
    const double from = axis->Horizontal ? a.x() : a.y();
    const double to = axis->Horizontal ? b.x() : b.y();
    chart::TAxisRange r;
    if (axis->Logarithmic) {
      // Without positive values there is no ratio to pan by; this axis stays put while the other
      // still moves.
      if (!(from > 0.0) || !(to > 0.0)) continue;
      r = FRules.PanLogarithmic(*axis, from / to, values);
    } else {
      // On an axis from 0 to 10, a drag from value 4 to value 6 proposes -2 to 8; the data values
      // are passed along so that the rules can limit the move.
      r = FRules.PanLinear(*axis, {axis->Minimum + from - to, axis->Maximum + from - to}, values);
    }
    axis->Minimum = r.Minimum;
    axis->Maximum = r.Maximum;
    axis->Automatic = false;
  }
  markMustAdjust();
}

void TQueltoChart::paintEvent(QPaintEvent* AEvent) {
  // Must come before the base class paints, or the frame would show the old ranges.
  PrepareToPaint();
  QChartView::paintEvent(AEvent);
}

void TQueltoChart::resizeEvent(QResizeEvent* AEvent) {
  QChartView::resizeEvent(AEvent);
  markMustAdjust();
}

void TQueltoChart::wheelEvent(QWheelEvent* AEvent) {
  const std::int32_t delta = AEvent->angleDelta().y();
  // A purely horizontal wheel movement has no vertical delta and is left to the base class.
  if (delta == 0) {
    QChartView::wheelEvent(AEvent);
    return;
  }
  ZoomAtPoint(AEvent->position(), chart::WheelZoomFactor(delta, gWheelScrollLines));
  AEvent->accept();
}

void TQueltoChart::mousePressEvent(QMouseEvent* AEvent) {
  if (AEvent->button() == Qt::MiddleButton) {
    FPanning = true;
    FLastPan = AEvent->position();
    AEvent->accept();
    return;
  }
  QChartView::mousePressEvent(AEvent);
}

void TQueltoChart::mouseMoveEvent(QMouseEvent* AEvent) {
  if (FPanning) {
    panBy(FLastPan, AEvent->position());
    // Each move pans by the step since the previous one, not since the press.
    FLastPan = AEvent->position();
    AEvent->accept();
    return;
  }
  QChartView::mouseMoveEvent(AEvent);
}

void TQueltoChart::mouseReleaseEvent(QMouseEvent* AEvent) {
  // Releasing another button during a pan goes to the base class and does not end the pan.
  if (FPanning && AEvent->button() == Qt::MiddleButton) {
    FPanning = false;
    AEvent->accept();
    return;
  }
  QChartView::mouseReleaseEvent(AEvent);
}

void TQueltoChart::AddWatermarkText(const QString& AText) {
  if (FWatermarkDisabled) return;
  FWatermarkText = AText;
  viewport()->update();
}

void TQueltoChart::drawBackground(QPainter* APainter, const QRectF& ARect) {
  // The base class fills the background first, so the text lies over the brush and under the
  // chart, whose own background is switched off in the constructor.
  QChartView::drawBackground(APainter, ARect);
  if (FWatermarkText.isEmpty() || FWatermarkDisabled) return;
  const QRectF area = mapToScene(viewport()->rect()).boundingRect();
  const double width = area.width(), height = area.height();
  if (width <= 0.0 || height <= 0.0) return;
  APainter->save();
  QFont font("Verdana");
  // Aims for three quarters of the diagonal: a view of 800 by 600 has a diagonal of 1000 and a
  // target of 750, and a width from 675 to about 833 is accepted.
  const double target = 0.75 * std::hypot(width, height);
  double size = 72.0;
  for (int i = 0; i < 20; ++i) {
    font.setPointSizeF(size);
    const double w = QFontMetricsF(font).horizontalAdvance(FWatermarkText);
    if (w <= 0.0 || (w >= 0.9 * target && w <= target / 0.9)) break;
    // Scales the size by the ratio of wanted to measured width: 72 points measuring 1500 against a
    // target of 750 gives 36. Sizes are whole and at least 8, and the search stops when the size
    // repeats or after 20 rounds.
    const double next = std::max(8.0, std::trunc(size * target / w));
    if (next == size) break;
    size = next;
  }
  APainter->setFont(font);
  APainter->setPen(QColor(0xD2, 0xD2, 0xD2));
  APainter->translate(area.center());
  // The y axis points down, so the negative angle makes the text rise from lower left to upper
  // right along the diagonal, about 37 degrees at 800 by 600.
  APainter->rotate(-std::atan2(height, width) * 180.0 / M_PI);
  const QFontMetricsF fm(font);
  const double w = fm.horizontalAdvance(FWatermarkText);
  // drawText takes the left end of the baseline; half the ascent less half the descent below the
  // centre puts the middle of the text's height on it.
  APainter->drawText(QPointF(-w / 2.0, fm.ascent() / 2.0 - fm.descent() / 2.0), FWatermarkText);
  APainter->restore();
}

}  // namespace qvx
