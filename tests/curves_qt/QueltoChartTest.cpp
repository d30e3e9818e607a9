// The chart control on Qt Charts: the axis rules applied to the chart's axes,
// logarithmic decades, labels in the program's number format, curves split at nulls with one legend entry, the own
// series' lines in pixels, wheel zoom and panning through real events, extreme
// markers, and an offscreen picture with every series' colour along its path.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QCategoryAxis>
#include <QValueAxis>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/NumberFormat.h"
#include "features/curves/chart/ExtremeValues.h"
#include "features/curves/qt/QueltoChart.h"
#include "runtime/FormatSettings.h"
#include "tests/support/ChartImage.h"

namespace qvx {
namespace quelto_chart_test {

QValueAxis* ValueAxis(const TQueltoChart& AChart, bool AHorizontal) {
  return qobject_cast<QValueAxis*>(AHorizontal ? AChart.BottomAxis() : AChart.LeftAxis());
}

// The axis labels one on each tick (the whole multiples of the increment within the range), each the program's
// text of its value with ADigits significant digits in the user's number format.
void ExpectLabelsOnTheTicks(const TQueltoChart& AChart, bool AHorizontal, int ADigits) {
  auto* axis = qobject_cast<QCategoryAxis*>(AHorizontal ? AChart.BottomAxis() : AChart.LeftAxis());
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->labelsPosition(), QCategoryAxis::AxisLabelsPositionOnValue);
  const double increment = axis->tickInterval();
  ASSERT_GT(increment, 0.0);
  const QStringList labels = axis->categoriesLabels();
  ASSERT_GE(labels.size(), 2);
  EXPECT_LT(axis->endValue(labels.front()) - increment, axis->min());
  EXPECT_GT(axis->endValue(labels.back()) + increment, axis->max());
  for (const QString& label : labels) {
    const double value = axis->endValue(label);
    EXPECT_NEAR(value / increment, std::round(value / increment), 1e-6) << label.toStdString();
    EXPECT_EQ(label.toStdString(), FloatToTextDigits(value, ADigits));
  }
}

TEST(QueltoChart, AxesFollowTheRules) {
  TQueltoChart chart;
  const std::vector<double> x{2.0, 6.0, 10.0}, y{0.004, 3.0, 10.0};
  chart.AddCurve("c", x, y, {});
  test::RenderChart(chart, QSize(800, 500));
  QValueAxis* bottom = ValueAxis(chart, true);
  QValueAxis* left = ValueAxis(chart, false);
  ASSERT_TRUE(bottom && left);
  EXPECT_NEAR(bottom->min(), 1.6, 1e-9);
  EXPECT_NEAR(bottom->max(), 10.4, 1e-9);
  EXPECT_NEAR(left->min(), 0.0, 1e-12);  // 0.004 is below 1 % of the range
  EXPECT_NEAR(left->max(), 10.0 + 9.996 * 0.05, 1e-9);
  EXPECT_EQ(bottom->tickType(), QValueAxis::TicksDynamic);
  EXPECT_EQ(bottom->tickInterval(), chart.AxisState(true).Increment);
  // The increment keeps at least 40 pixels between labels.
  const double pixelsPerUnit = chart.chart()->plotArea().width() / (bottom->max() - bottom->min());
  EXPECT_GE(bottom->tickInterval() * pixelsPerUnit, 39.0);
  // One label a tick, in the program's number format.
  ExpectLabelsOnTheTicks(chart, true, 3);

  // Equal scale on both axes.
  chart.SetOrthoNormal(true);
  test::RenderChart(chart, QSize(800, 500));
  const QRectF area = chart.chart()->plotArea();
  EXPECT_NEAR(area.width() / (bottom->max() - bottom->min()), area.height() / (left->max() - left->min()), 0.5);
}

// Forces of a load-displacement chart: no C notation ("6.15e+05") on the axis, the user's decimal separator.
TEST(QueltoChart, AxisLabelsAreTheProgramsNumberTexts) {
  TQueltoChart chart;
  const std::vector<double> x{0.0, 0.0125, 0.025}, y{0.0, 3.1e5, 6.15e5};
  chart.AddCurve("c", x, y, {});
  test::RenderChart(chart, QSize(800, 500));
  ExpectLabelsOnTheTicks(chart, true, 3);
  ExpectLabelsOnTheTicks(chart, false, 3);
  const std::string separator = UserFormatSettings().DecimalSeparator;
  bool fraction = false;
  for (const QString& label : qobject_cast<QCategoryAxis*>(chart.LeftAxis())->categoriesLabels()) {
    EXPECT_FALSE(label.contains("e+")) << label.toStdString();
    EXPECT_TRUE(label.toStdString() == "0" + separator + "00" || label.endsWith("E3")) << label.toStdString();
  }
  for (const QString& label : qobject_cast<QCategoryAxis*>(chart.BottomAxis())->categoriesLabels())
    fraction = fraction || label.toStdString().find(separator) != std::string::npos;
  EXPECT_TRUE(fraction);
  chart.grab().save("/tmp/qvx_chart_axis_labels.png");
  // More digits when asked.
  chart.SetLabelDigits(5);
  chart.SetAxisAutomatic(true);
  test::RenderChart(chart, QSize(800, 500));
  ExpectLabelsOnTheTicks(chart, true, 5);
}

// A flat curve (a uniform value along a cut) and nearly flat ones, about large values: the value axis reads, each
// label a number text of its tick's value, no two alike, the curve within the range.
TEST(QueltoChart, TheValueAxisOfAFlatOrNearlyFlatCurveReads) {
  struct TCase {
    const char* Name;
    std::vector<double> Y;
  } cases[] = {
      {"flat at -1200", {-1200.0, -1200.0, -1200.0}},
      {"-1200 but for rounding", {-1200.0, -1200.0 + 3e-9, -1200.0 - 2e-9}},
      {"1000 to 1000.5", {1000.0, 1000.25, 1000.5}},
      {"flat at 2.5E6", {2.5e6, 2.5e6, 2.5e6}},
      {"a uniform strain of 0.012", {0.012, 0.012, 0.012}},
      {"0.012 read from single precision", {0.012, static_cast<double>(0.012f), 0.012 + 1e-9}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TQueltoChart chart;
    const std::vector<double> x{0.0, 2.0, 4.0};
    chart.AddCurve("c", x, c.Y, {});
    test::RenderChart(chart, QSize(800, 500));
    auto* axis = qobject_cast<QCategoryAxis*>(chart.LeftAxis());
    ASSERT_NE(axis, nullptr);
    const QStringList labels = axis->categoriesLabels();
    ASSERT_GE(labels.size(), 2);
    QStringList shown;
    for (const QString& label : labels) {
      EXPECT_FALSE(label.contains(QChar(0x200B))) << label.toStdString() << " repeats a label";
      const double value = axis->endValue(label);
      bool numberText = false;
      for (int digits = 3; digits <= 17 && !numberText; ++digits)
        numberText = label.toStdString() == FloatToTextDigits(value, digits);
      EXPECT_TRUE(numberText) << label.toStdString() << " for " << value;
      shown.append(label);
    }
    shown.removeDuplicates();
    EXPECT_EQ(shown.size(), labels.size());
    // The curve within the range, which reaches no more than 1 beyond it, or its own size below 1.
    for (double y : c.Y) {
      EXPECT_GE(y, axis->min());
      EXPECT_LE(y, axis->max());
      EXPECT_LE(axis->max() - axis->min(), 2.5 * std::min(1.0, std::fabs(y)));
    }
  }
}

TEST(QueltoChart, LogarithmicAxesShowDecades) {
  TQueltoChart chart;
  const std::vector<double> x{0.3, 5.0, 70.0}, y{1.0, 2.0, 3.0};
  chart.AddCurve("c", x, y, {});
  chart.SetLogarithmic(true, false);
  test::RenderChart(chart, QSize(700, 400));
  auto* log = qobject_cast<QLogValueAxis*>(chart.BottomAxis());
  ASSERT_NE(log, nullptr);
  EXPECT_NEAR(log->min(), 0.1, 1e-8);
  EXPECT_EQ(log->max(), 100.0);
  EXPECT_EQ(chart.AxisState(true).DecadeLabels.size(), 4u);
  EXPECT_EQ(log->minorTickCount(), 8);
}

TEST(QueltoChart, NullsSplitACurveWithOneLegendEntry) {
  TQueltoChart chart;
  const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<double> y{1, 2, NAN, 3, 4, 5, NAN, 6, NAN};
  chart.AddCurve("broken", x, y, {.Marker = TChartMarker::Square});
  test::RenderChart(chart, QSize(500, 300));
  const auto& series = chart.CurveSeries(0);
  ASSERT_EQ(series.size(), 2u);  // 0-1 and 4-5; 3 follows a null, 7 stands alone
  EXPECT_EQ(series[1]->points().front(), QPointF(4, 4));
  const auto legend = [&](QLineSeries* s) { return chart.chart()->legend()->markers(s).front()->isVisible(); };
  EXPECT_TRUE(legend(series[0]));
  EXPECT_FALSE(legend(series[1]));
  EXPECT_FALSE(series[0]->lightMarker().isNull());
}

TEST(QueltoChart, OwnSeriesDrawTheirLineAsAHiddenCompanion) {
  TQueltoChart chart;
  const std::vector<double> x{0, 1, 2, 3}, y{0, 1, 0, 1};
  chart.AddCurve("spline", x, y, {.Color = Qt::blue, .Kind = TChartSeriesKind::BSpline2});
  chart.AddCurve("fit", x, y, {.Color = Qt::green, .Kind = TChartSeriesKind::FitCurve, .Degree = 1});
  test::RenderChart(chart, QSize(600, 400));
  QLineSeries* spline = chart.CurveCompanion(0);
  QLineSeries* fit = chart.CurveCompanion(1);
  ASSERT_TRUE(spline && fit);
  EXPECT_EQ(chart.CurveSeries(0).front()->pen().style(), Qt::NoPen);
  EXPECT_FALSE(chart.chart()->legend()->markers(spline).front()->isVisible());
  EXPECT_GT(spline->count(), 100);
  // The spline passes through the data points (within a pixel's worth).
  const double pixel = 1.2 / chart.chart()->plotArea().height();
  for (std::size_t i = 0; i < x.size(); ++i) {
    bool through = false;
    for (const QPointF& p : spline->points()) {
      if (std::fabs(p.x() - x[i]) < 0.01 && std::fabs(p.y() - y[i]) < 2 * pixel * 1.1) through = true;
    }
    EXPECT_TRUE(through) << i;
  }
  // The degree-1 fit of 0, 1, 0, 1 is the line 0.2 + 0.2 x, from x 0 to just before 3.
  ASSERT_EQ(fit->count(), 100);
  EXPECT_NEAR(fit->points().front().x(), 0.0, 0.02);
  EXPECT_LT(fit->points().back().x(), 3.0);
  for (const QPointF& p : fit->points()) EXPECT_NEAR(p.y(), 0.2 + 0.2 * p.x(), 0.02);
  // A new size recomputes the line in the new pixels.
  const QPointF before = spline->points()[spline->count() / 2];
  test::RenderChart(chart, QSize(300, 600));
  EXPECT_NE(spline->points()[spline->count() / 2], before);
}

TEST(QueltoChart, WheelZoomsAroundTheMouseAndBack) {
  TQueltoChart chart;
  TQueltoChart::SetWheelScrollLines(3);
  const std::vector<double> x{0.0, 10.0}, y{0.0, 10.0};
  chart.AddCurve("c", x, y, {});
  test::RenderChart(chart, QSize(800, 500));
  QValueAxis* bottom = ValueAxis(chart, true);
  const double min0 = bottom->min(), max0 = bottom->max();
  const auto wheelAt = [&](double AValue, int ADelta) {
    const QPointF at = chart.mapFromScene(chart.chart()->mapToPosition(QPointF(AValue, 5.0)));
    QWheelEvent event(at, chart.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, ADelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(chart.viewport(), &event);
    test::RenderChart(chart, QSize(800, 500));
  };
  // The value under the mouse, as the chart maps the pixel.
  const QPointF at = chart.mapFromScene(chart.chart()->mapToPosition(QPointF(3.0, 5.0)));
  const double atValue = chart.chart()->mapToValue(chart.mapToScene(at.toPoint())).x();
  wheelAt(3.0, 120);
  EXPECT_NEAR(bottom->max() - bottom->min(), (max0 - min0) / 1.1, 1e-6);
  EXPECT_NEAR((atValue - bottom->min()) / (bottom->max() - bottom->min()), (atValue - min0) / (max0 - min0), 1e-6);
  EXPECT_FALSE(chart.IsAxisAutomatic(true));
  // Back around the pixel of the same value: the first range again.
  const QPointF again = chart.mapFromScene(chart.chart()->mapToPosition(QPointF(atValue, 5.0)));
  const double againValue = chart.chart()->mapToValue(chart.mapToScene(again.toPoint())).x();
  wheelAt(againValue, -120);
  // (A1 - x')·1.1 + x' is A0 up to the mouse pixel's rounding, kept inside the data range.
  EXPECT_NEAR(bottom->min(), std::max(min0, min0 + 0.1 * (atValue - againValue)), 1e-9);
  EXPECT_NEAR(bottom->max(), max0 + 0.1 * (atValue - againValue), 1e-9);
  chart.UndoZoom();
  test::RenderChart(chart, QSize(800, 500));
  EXPECT_NEAR(bottom->min(), min0, 1e-12);
  EXPECT_NEAR(bottom->max(), max0, 1e-12);
}

TEST(QueltoChart, MiddleButtonPanningStopsAtTheData) {
  TQueltoChart chart;
  const std::vector<double> x{0.0, 100.0}, y{0.0, 100.0};
  chart.AddCurve("c", x, y, {});
  test::RenderChart(chart, QSize(800, 500));
  chart.SetAxisLimits(true, 40.0, 60.0);
  test::RenderChart(chart, QSize(800, 500));
  QValueAxis* bottom = ValueAxis(chart, true);
  ASSERT_NEAR(bottom->min(), 40.0, 1e-9);
  const QPointF start = chart.chart()->plotArea().center();
  const auto send = [&](QEvent::Type AType, QPointF APos, Qt::MouseButton AButton, Qt::MouseButtons AButtons) {
    QMouseEvent event(AType, APos, chart.mapToGlobal(APos.toPoint()), AButton, AButtons, Qt::NoModifier);
    QCoreApplication::sendEvent(chart.viewport(), &event);
  };
  send(QEvent::MouseButtonPress, start, Qt::MiddleButton, Qt::MiddleButton);
  // Dragging right by a quarter of the plot moves the view left by 5 units.
  const QPointF quarter = start + QPointF(chart.chart()->plotArea().width() / 4.0, 0.0);
  send(QEvent::MouseMove, quarter, Qt::NoButton, Qt::MiddleButton);
  test::RenderChart(chart, QSize(800, 500));
  EXPECT_NEAR(bottom->min(), 35.0, 0.1);
  EXPECT_NEAR(bottom->max() - bottom->min(), 20.0, 1e-6);
  send(QEvent::MouseButtonRelease, quarter, Qt::MiddleButton, Qt::NoButton);
  // Dragged on far to the right: the view stops at the data's start.
  for (int i = 0; i < 12; ++i) {
    send(QEvent::MouseButtonPress, start, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::MouseMove, quarter, Qt::NoButton, Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, quarter, Qt::MiddleButton, Qt::NoButton);
    test::RenderChart(chart, QSize(800, 500));
  }
  EXPECT_NEAR(bottom->min(), 0.0, 1e-9);
  EXPECT_NEAR(bottom->max(), 20.0, 1e-6);
}

TEST(QueltoChart, ExtremeMarkersAndSeriesKinds) {
  TQueltoChart chart;
  const std::vector<double> x{0, 1, 2, 3, 4}, y{1, 5, 2, 5, -1};
  chart.AddCurve("c", x, y, {});
  QScatterSeries* marks = chart.AddExtremeSeries(6, 0);
  TQueltoChart::UpdateExtremeValues(*chart.CurveSeries(0).front(), *marks);
  const QList<QPointF> expected{{4, -1}, {1, 5}, {3, 5}};
  EXPECT_EQ(marks->points(), expected);
  EXPECT_EQ(marks->name(), chart::ExtremeValueSeriesTitle);
  EXPECT_EQ(marks->markerSize(), 9.0);
  EXPECT_FALSE(chart.chart()->legend()->markers(marks).front()->isVisible());

  TChartSeriesKind kind{};
  for (const char* name : {"BSpline", "BSpline2", "FitCurve"}) {
    ASSERT_TRUE(FindChartSeriesKind(name, kind)) << name;
    EXPECT_EQ(ChartSeriesKindName(kind), name);
  }
  EXPECT_FALSE(FindChartSeriesKind("Pie", kind));
}

// The picture of a chart with a plain line, a spline with markers and a fit,
// formatted titles and a background text: each colour lies along its path.
TEST(QueltoChartEndToEnd, EachSeriesColourAlongItsPath) {
  TQueltoChart chart;
  chart.SetTitleText("Settlement u_y# at @s#^2#");
  chart.SetBottomAxisTitleText("Time t_dyn# [s]");
  chart.SetLeftAxisTitleText("u_y# [m]");
  chart.AddWatermarkText("Preview");
  const std::vector<double> x{0, 1, 2, 3, 4, 5, 6}, line{0, 2, 1, 3, 2, 4, 3};
  const std::vector<double> wave{4, 5, 4.5, 6, 5.5, 7, 6.5};
  const std::vector<double> trend{-1, 0.5, 0, 1.5, 1, 2.5, 2};
  const QColor red(220, 0, 0), blue(0, 0, 230), green(0, 150, 0);
  chart.AddCurve("Line", x, line, {.Color = red, .LineWidth = 2});
  chart.AddCurve("Spline", x, wave,
                 {.Color = blue, .LineWidth = 2, .Marker = TChartMarker::Diamond, .Kind = TChartSeriesKind::BSpline2});
  chart.AddCurve("Fit", x, trend, {.Color = green, .LineWidth = 2, .Kind = TChartSeriesKind::FitCurve, .Degree = 1});
  const QImage image = test::RenderChart(chart, QSize(900, 560));
  if (const char* picture = std::getenv("QVX_CHART_PICTURE")) image.save(picture);

  EXPECT_GT(test::ColourAlongPath(chart, image, x, line, red), 0.9);
  const auto along = [&](QLineSeries* ASeries, const QColor& AColour) {
    std::vector<double> px, py;
    for (const QPointF& p : ASeries->points()) {
      px.push_back(p.x());
      py.push_back(p.y());
    }
    return test::ColourAlongPath(chart, image, px, py, AColour);
  };
  EXPECT_GT(along(chart.CurveCompanion(1), blue), 0.9);
  EXPECT_GT(along(chart.CurveCompanion(2), green), 0.9);
  // The spline's markers sit on its points; the fit has none of its own line colour off its path.
  for (std::size_t i = 0; i < x.size(); ++i) {
    const QPoint p = chart.mapFromScene(chart.chart()->mapToPosition(QPointF(x[i], wave[i])));
    EXPECT_TRUE(test::ColourNear(image, p, blue, 1)) << i;
  }
  // The title is drawn formatted: rich text with a subscript and a superscript.
  EXPECT_TRUE(chart.chart()->title().contains("<sub>y</sub>"));
  EXPECT_TRUE(chart.chart()->title().contains(QString::fromUtf8("σ<sup>2</sup>")));
  const QRectF area = chart.chart()->plotArea();
  EXPECT_GT(test::CountColour(image, Qt::black, QRect(area.left(), 0, area.width(), area.top() - 4), 90), 30);
}

TEST(QueltoChart, ALongLineIsDrawnThroughThePointsItNeedsAndKeepsEveryValue) {
  TQueltoChart chart;
  std::vector<double> x, y;
  for (int k = 0; k < 10000; ++k) {
    x.push_back(0.01 * k);
    y.push_back(std::sin(0.003 * k) + (k == 7000 ? 5.0 : 0.0));  // one spike, far above the rest
  }
  chart.AddCurve("long", x, y, {.Color = Qt::red});
  QLineSeries* markers = chart.AddLineSeries();
  markers->setPen(Qt::NoPen);
  markers->setLightMarker(ChartMarkerImage(TChartMarker::Square, 5, Qt::blue));
  markers->setMarkerSize(5);
  QList<QPointF> all;
  for (std::size_t k = 0; k < x.size(); ++k) all.append(QPointF(x[k], y[k] - 3));  // beside the line
  markers->replace(all);
  QImage image = test::RenderChart(chart, QSize(800, 500));
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES")) image.save(QString(keep) + "/chart-long-line.png");
  QLineSeries* line = chart.CurveSeries(0).front();
  EXPECT_LT(line->count(), 1000);
  EXPECT_LT(markers->count(), 2000);
  EXPECT_EQ(chart.CurveRunPoints(0, 0).size(), 10000);
  // Drawn where every value's line runs, the spike too.
  EXPECT_GT(test::ColourAlongPath(chart, image, x, y, Qt::red), 0.97);
  double low = 0, high = 0;
  chart.GetChartMinMaxExtents(false, low, high);
  EXPECT_DOUBLE_EQ(high, 5.0 + std::sin(0.003 * 7000));
  // Zoomed in away from the spike and back: the ranges come from all values,
  // also those the zoomed lines left out.
  const chart::TChartAxis before = chart.AxisState(false);
  chart.ZoomAtPoint(QPointF(100, 400), 0.1);
  image = test::RenderChart(chart, QSize(800, 500));
  EXPECT_GT(test::ColourAlongPath(chart, image, x, y, Qt::red), 0.97);
  chart.UndoZoom();
  image = test::RenderChart(chart, QSize(800, 500));
  EXPECT_DOUBLE_EQ(chart.AxisState(false).Maximum, before.Maximum);
  EXPECT_DOUBLE_EQ(chart.AxisState(false).Minimum, before.Minimum);
  EXPECT_GT(test::ColourAlongPath(chart, image, x, y, Qt::red), 0.97);
  // Points handed in again replace the kept ones.
  markers->replace(QList<QPointF>{QPointF(1, 0)});
  chart.PrepareToPaint();
  EXPECT_EQ(markers->count(), 1);
}

}  // namespace quelto_chart_test
}  // namespace qvx
