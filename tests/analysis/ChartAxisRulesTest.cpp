// The chart's axis rules on plain numbers: automatic ranges (margin, zero snap,
// equal values, whole increments without margin, manual limits), logarithmic
// decades, nice increments, ortho-normal scaling, wheel zoom and panning.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "features/curves/chart/ChartAxisRules.h"

namespace qvx::chart {
namespace chart_axis_rules_test {

struct TSeriesData {
  std::vector<double> X, Y;
  std::vector<TSeriesValues> Values() const { return {TSeriesValues{X, Y, true}}; }
};

TChartAxis BottomAxis(bool ALog = false) {
  TChartAxis a;
  a.Horizontal = true;
  a.Logarithmic = ALog;
  a.StartPixel = 50;
  a.EndPixel = 850;
  return a;
}

TChartAxis LeftAxis(bool ALog = false) {
  TChartAxis a = BottomAxis(ALog);
  a.Horizontal = false;
  a.StartPixel = 20;
  a.EndPixel = 420;
  return a;
}

TEST(ChartAxisRules, LinearRangesFromTheData) {
  struct TCase {
    std::vector<double> Values;
    double Margin, Min, Max;
  } cases[] = {
      {{0.004, 5.0, 10.0}, 0.05, 0.0, 10.0 + 9.996 * 0.05},  // below 1 % of the range: starts at 0
      {{2.0, 10.0}, 0.05, 1.6, 10.4},                        // 2 - 8 * 0.05
      {{-10.0, -0.05}, 0.05, -10.0 - 9.95 * 0.05, 0.0},      // the maximum snaps to 0
      {{3.0, 3.0, 3.0}, 0.05, 2.0, 4.0},                     // equal values: [v - 1, v + 1]
      {{0.0, 0.0}, 0.05, -1.0, 1.0},
      // Alike to six digits (single-precision results of a uniform field): one value, its range beyond both ends.
      {{-1200.0, -1200.0 + 1e-9, -1200.0 - 2e-9}, 0.05, -1201.0 - 2e-9, -1199.0 + 1e-9},
      {{0.012, 0.012 + 1e-9, 0.012 - 1e-9}, 0.05, -2e-9, 0.024 + 2e-9},
      {{2.5e6, 2.5e6 + 2.0}, 0.05, 2.5e6 - 1.0, 2.5e6 + 3.0},
      {{1000.0, 1000.01}, 0.05, 1000.0 - 0.0005, 1000.01 + 0.0005},  // 1e-5 of it: a range of its own
      // A value below 1 keeps to its own size: [v - |v|, v + |v|].
      {{0.012, 0.012}, 0.05, 0.0, 0.024},
      {{-0.3, -0.3}, 0.05, -0.6, 0.0},
      {{0.0, 1e-11}, 0.05, -1.0, 1.0 + 1e-11},  // 0 but for its rounding
  };
  for (const TCase& c : cases) {
    TChartAxisRules rules;
    rules.MarginFactor = c.Margin;
    const TSeriesData data{c.Values, c.Values};
    const TAxisRange r = rules.GetAxisRange(BottomAxis(), data.Values());
    EXPECT_NEAR(r.Minimum, c.Min, 1e-12 * std::max(1.0, std::fabs(c.Min))) << c.Values.front();
    EXPECT_NEAR(r.Maximum, c.Max, 1e-12 * std::max(1.0, std::fabs(c.Max))) << c.Values.front();
  }
}

TEST(ChartAxisRules, NonFiniteValuesAndInactiveSeriesTakeNoPart) {
  const std::vector<double> x{1.0, NAN, 5.0, INFINITY};
  const std::vector<double> far{-100.0, 100.0};
  const std::vector<TSeriesValues> series{{x, x, true}, {far, far, false}};
  const TAxisRange e = GetChartMinMaxExtents(BottomAxis(), series);
  EXPECT_EQ(e.Minimum, 1.0);
  EXPECT_EQ(e.Maximum, 5.0);
}

TEST(ChartAxisRules, WithoutMarginTheRangeEndsOnWholeIncrements) {
  TChartAxisRules rules;
  rules.MarginFactor = 0.0;
  const TSeriesData data{{0.3, 7.2}, {-2.5, -0.7}};
  TChartAxis bottom = BottomAxis();
  bottom.Increment = 2.0;
  TAxisRange r = rules.GetAxisRange(bottom, data.Values());
  EXPECT_DOUBLE_EQ(r.Minimum, 0.0);
  EXPECT_DOUBLE_EQ(r.Maximum, 8.0);
  TChartAxis left = LeftAxis();
  left.Increment = 1.0;
  r = rules.GetAxisRange(left, data.Values());
  EXPECT_DOUBLE_EQ(r.Minimum, -3.0);
  EXPECT_DOUBLE_EQ(r.Maximum, 0.0);  // -0.7 is not within 1 % of 1.8, so it widens to the next whole step

  // Adjusted automatically, the ends are multiples of the final increment.
  TChartAxis adjusted = BottomAxis();
  rules.AdjustAxis(adjusted, data.Values());
  ASSERT_GT(adjusted.Increment, 0.0);
  const double lo = adjusted.Minimum / adjusted.Increment, hi = adjusted.Maximum / adjusted.Increment;
  EXPECT_NEAR(lo, std::round(lo), 1e-9);
  EXPECT_NEAR(hi, std::round(hi), 1e-9);
  EXPECT_LE(adjusted.Minimum, 0.3);
  EXPECT_GE(adjusted.Maximum, 7.2);
}

TEST(ChartAxisRules, ManualAxesClipToTheirLimits) {
  TChartAxisRules rules;
  const TSeriesData data{{0.0, 100.0}, {0.0, 100.0}};
  TChartAxis a = BottomAxis();
  a.Automatic = false;
  a.Minimum = 10.0;
  a.Maximum = 50.0;
  TAxisRange r = rules.GetAxisRange(a, data.Values());
  EXPECT_DOUBLE_EQ(r.Minimum, 10.0);
  EXPECT_DOUBLE_EQ(r.Maximum, 50.0);
  // Limits beyond the data leave nothing: the computed range stays.
  a.Minimum = 200.0;
  a.Maximum = 300.0;
  r = rules.GetAxisRange(a, data.Values());
  EXPECT_DOUBLE_EQ(r.Minimum, 0.0);
  EXPECT_DOUBLE_EQ(r.Maximum, 105.0);
}

TEST(ChartAxisRules, LogarithmicAxesShowDecades) {
  TChartAxisRules rules;
  const TSeriesData negative{{-3.0, 0.0}, {-3.0, 0.0}};
  TAxisRange r = rules.GetAxisRange(BottomAxis(true), negative.Values());
  EXPECT_EQ(r.Minimum, 1.0);
  EXPECT_EQ(r.Maximum, 10.0);

  const TSeriesData data{{0.3, -5.0, 70.0}, {1.0, 1.0, 1.0}};
  TChartAxis axis = BottomAxis(true);
  EXPECT_TRUE(rules.AdjustAxis(axis, data.Values()));
  EXPECT_NEAR(axis.Minimum, 0.1, 1e-8);
  EXPECT_EQ(static_cast<float>(axis.Minimum), 0.1f);  // a power in single precision
  EXPECT_EQ(axis.Maximum, 100.0);
  EXPECT_EQ(axis.Increment, 0.0);
  EXPECT_EQ(axis.MinorTickCount, 8);
  ASSERT_EQ(axis.DecadeLabels.size(), 4u);
  EXPECT_NEAR(axis.DecadeLabels[0], 0.1, 1e-15);
  EXPECT_EQ(axis.DecadeLabels[3], 100.0);

  // All values on one decade: one decade wide.
  const TSeriesData one{{10.0, 10.0}, {1.0, 1.0}};
  r = rules.GetAxisRange(BottomAxis(true), one.Values());
  EXPECT_EQ(r.Minimum, 10.0);
  EXPECT_EQ(r.Maximum, 100.0);
}

TEST(ChartAxisRules, NiceIncrementsAreAtLeastFortyPixelsAndRoundHalfToEven) {
  struct TCase {
    std::int32_t Pixels;
    double Min, Max, Increment;
    std::int32_t Minor;
  } cases[] = {
      {800, 0.0, 10.0, 1.0, 1},                             // 80 pixels a label: 1 unit
      {400, 0.0, 10.0, 1.0, 1},                             // 40 pixels: 1 unit
      {400, 0.0, 25.0, 2.0, 1},                             // 2.5 units rounds to the even 2
      {400, 0.0, 15.0, 2.0, 1},                             // 1.5 units rounds to 2
      {400, 0.0, 30.0, 3.0, 2},                             // 3 units, two minor ticks
      {400, 0.0, 35.0, 10.0, 1},                            // 3.5 units are nearer a decade of 10
      {400, 0.0, 1e-3, 1e-4, 1}, {0, 0.0, 10.0, 100.0, 1},  // no pixels: one unit a pixel, 40 units
      {400, 5.0, 5.0, 100.0, 1},                            // no range: the same
  };
  for (const TCase& c : cases) {
    const TAxisIncrement inc = CalculateNiceIncrement(c.Pixels, c.Min, c.Max);
    EXPECT_NEAR(inc.Increment, c.Increment, c.Increment * 1e-12) << c.Pixels << " " << c.Max;
    EXPECT_EQ(inc.MinorTickCount, c.Minor) << c.Pixels << " " << c.Max;
  }
  EXPECT_EQ(RoundHalfEven(2.5), 2.0);
  EXPECT_EQ(RoundHalfEven(3.5), 4.0);
  EXPECT_EQ(RoundHalfEven(-0.5), 0.0);
}

// The labels of the ticks read apart: the digits asked for where they do, else the fewest more that do (a narrow
// range about a large value), up to 17.
TEST(ChartAxisRules, TheLabelsOfNeighbouringTicksReadApart) {
  struct TCase {
    const char* Name;
    std::vector<double> Ticks;
    std::int32_t Asked, Digits;
  } cases[] = {
      {"an ordinary range", {0.0, 0.5, 1.0, 1.5}, 3, 3},
      {"forces of a load-displacement chart", {0.0, 2e5, 4e5, 6e5}, 3, 3},
      {"a flat curve of -1200: [v - 1, v + 1]", {-1201.0, -1200.5, -1200.0, -1199.5, -1199.0}, 3, 5},
      {"a nearly flat one", {1000.0, 1000.1, 1000.2, 1000.3}, 3, 5},
      {"more asked than needed", {0.0, 0.5, 1.0}, 6, 6},
      {"one tick", {-1200.0}, 3, 3},
      {"ticks that no digits tell apart", {1.0, 1.0}, 3, 17},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DistinctLabelDigits(c.Ticks, c.Asked), c.Digits) << c.Name;
  }
}

// An axis of step numbers is graduated in whole steps: labels on whole
// numbers at least one apart, minor ticks only where they fall on whole numbers.
TEST(ChartAxisRules, AnAxisOfWholeNumbersIsGraduatedInWholeSteps) {
  struct TCase {
    TAxisIncrement Nice;
    double Increment;
    std::int32_t Minor;
  } cases[] = {
      {{0.1, 1}, 1.0, 0},    // two steps on a wide chart: not tenths
      {{0.5, 4}, 1.0, 0},    // half steps
      {{1.0, 1}, 1.0, 0},    // no tick halfway between two steps
      {{2.0, 1}, 2.0, 1},    // the odd steps between the labels
      {{5.0, 4}, 5.0, 4},    // every step
      {{30.0, 2}, 30.0, 2},  // every tenth step
      {{4.0, 3}, 4.0, 3},   {{3.0, 2}, 3.0, 2}, {{10.0, 1}, 10.0, 1}, {{20.0, 1}, 20.0, 1},
  };
  for (const TCase& c : cases) {
    const TAxisIncrement inc = WholeNumberIncrement(c.Nice);
    EXPECT_EQ(inc.Increment, c.Increment) << c.Nice.Increment;
    EXPECT_EQ(inc.MinorTickCount, c.Minor) << c.Nice.Increment;
  }
  // The adjustment of an axis of the steps 0, 1 and 2 on a wide chart.
  const std::vector<double> x{0, 1, 2}, y{0, 5, 3};
  const TSeriesValues series[] = {TSeriesValues{x, y, true}};
  TChartAxis steps = BottomAxis();
  steps.EndPixel = steps.StartPixel + 1400;
  TChartAxisRules rules;
  rules.AdjustAxis(steps, series);
  EXPECT_LT(steps.Increment, 1.0) << "graduated finer than a step when it counts no steps";
  steps.WholeNumbers = true;
  rules.AdjustAxis(steps, series);
  EXPECT_EQ(steps.Increment, 1.0);
  EXPECT_EQ(steps.MinorTickCount, 0);
}

TEST(ChartAxisRules, WithoutSeriesNothingChanges) {
  TChartAxisRules rules;
  TChartAxis bottom = BottomAxis(), left = LeftAxis();
  bottom.Minimum = -7.0;
  bottom.Maximum = 13.0;
  bottom.Increment = 3.0;
  const TChartAxis before = bottom;
  EXPECT_FALSE(rules.AdjustAxes(bottom, left, {}));
  rules.OrthoNormal = true;
  EXPECT_FALSE(rules.AdjustAxes(bottom, left, {}));
  EXPECT_EQ(bottom.Minimum, before.Minimum);
  EXPECT_EQ(bottom.Maximum, before.Maximum);
  EXPECT_EQ(bottom.Increment, before.Increment);
}

TEST(ChartAxisRules, AdjustmentSettlesAndReportsOnlyChanges) {
  TChartAxisRules rules;
  const TSeriesData data{{0.0, 3.0, 9.0}, {-2.0, 4.0, 1.0}};
  TChartAxis bottom = BottomAxis(), left = LeftAxis();
  EXPECT_TRUE(rules.AdjustAxes(bottom, left, data.Values()));
  EXPECT_FALSE(rules.AdjustAxes(bottom, left, data.Values()));  // a second pass finds it settled
  EXPECT_DOUBLE_EQ(bottom.Minimum, 0.0);
  EXPECT_DOUBLE_EQ(bottom.Maximum, 9.45);
  EXPECT_DOUBLE_EQ(left.Minimum, -2.3);
  EXPECT_DOUBLE_EQ(left.Maximum, 4.3);
  EXPECT_TRUE(bottom.DecadeLabels.empty());
}

TEST(ChartAxisRules, OrthoNormalAxesShareOneScale) {
  TChartAxisRules rules;
  rules.OrthoNormal = true;
  rules.MarginFactor = 0.0;
  const TSeriesData data{{0.0, 10.0}, {0.0, 2.0}};
  TChartAxis bottom = BottomAxis(), left = LeftAxis();  // 800 and 400 pixels
  rules.AdjustAxes(bottom, left, data.Values());
  // The bottom axis has 80 pixels a unit, the left 200: the left is stretched to 80.
  EXPECT_DOUBLE_EQ(bottom.Minimum, 0.0);
  EXPECT_DOUBLE_EQ(bottom.Maximum, 10.0);
  EXPECT_DOUBLE_EQ(left.Minimum, 0.0);
  EXPECT_DOUBLE_EQ(left.Maximum, 5.0);
  EXPECT_EQ(bottom.Increment, left.Increment);
  EXPECT_EQ(left.LabelSeparation, 0.0);

  // The other way round, with an inverted bottom axis: its minimum moves.
  const TSeriesData tall{{0.0, 1.0}, {0.0, 10.0}};
  bottom = BottomAxis();
  left = LeftAxis();
  bottom.Inverted = true;
  rules.AdjustAxes(bottom, left, tall.Values());
  EXPECT_DOUBLE_EQ(left.Maximum, 10.0);
  EXPECT_DOUBLE_EQ(bottom.Maximum, 1.0);
  EXPECT_DOUBLE_EQ(bottom.Minimum, 1.0 - 800.0 / 40.0);
}

TEST(ChartAxisRules, WheelZoomAroundTheMouse) {
  EXPECT_NEAR(WheelZoomFactor(120, 3), 1.1, 1e-15);
  EXPECT_NEAR(WheelZoomFactor(-120, 3), 1.0 / 1.1, 1e-15);
  TChartAxis linear = BottomAxis();
  linear.Minimum = 0.0;
  linear.Maximum = 11.0;
  TAxisRange in = ZoomRange(linear, 5.5, WheelZoomFactor(120, 3));
  EXPECT_NEAR(in.Minimum, 0.5, 1e-12);
  EXPECT_NEAR(in.Maximum, 10.5, 1e-12);
  linear.Minimum = in.Minimum;
  linear.Maximum = in.Maximum;
  const TAxisRange out = ZoomRange(linear, 5.5, WheelZoomFactor(-120, 3));
  EXPECT_NEAR(out.Minimum, 0.0, 1e-12);
  EXPECT_NEAR(out.Maximum, 11.0, 1e-12);
  // Off centre: the value under the mouse keeps its place.
  linear.Minimum = 0.0;
  linear.Maximum = 10.0;
  in = ZoomRange(linear, 2.0, 2.0);
  EXPECT_NEAR((2.0 - in.Minimum) / (in.Maximum - in.Minimum), 0.2, 1e-12);

  TChartAxis log = BottomAxis(true);
  log.Minimum = 1.0;
  log.Maximum = 1e4;
  const TAxisRange logIn = ZoomRange(log, 10.0, 1.1);
  EXPECT_GT(logIn.Minimum, 1.0);
  EXPECT_LT(logIn.Maximum, 1e4);
  const auto place = [](double v, TAxisRange r) {
    return (std::log10(v) - std::log10(r.Minimum)) / (std::log10(r.Maximum) - std::log10(r.Minimum));
  };
  EXPECT_NEAR(place(10.0, logIn), 0.25, 1e-9);
  EXPECT_NEAR(std::log10(logIn.Maximum) - std::log10(logIn.Minimum), 4.0 - 2.0 * std::log10(1.1), 1e-9);
  // Ends within 1e-10 decades of a power of ten become that power.
  const TAxisRange none = ZoomRange(log, 100.0, 1.0);
  EXPECT_EQ(none.Minimum, 1.0);
  EXPECT_EQ(none.Maximum, 1e4);
}

TEST(ChartAxisRules, PanningStopsAtTheData) {
  TChartAxisRules rules;
  rules.MarginFactor = 0.0;
  const TSeriesData data{{0.0, 100.0}, {1.0, 1000.0}};
  TChartAxis a = BottomAxis();
  a.Increment = 10.0;
  a.Minimum = 20.0;
  a.Maximum = 40.0;
  TAxisRange r = rules.PanLinear(a, {-15.0, 5.0}, data.Values());
  EXPECT_DOUBLE_EQ(r.Minimum, 0.0);
  EXPECT_DOUBLE_EQ(r.Maximum, 20.0);
  r = rules.PanLinear(a, {95.0, 115.0}, data.Values());
  EXPECT_DOUBLE_EQ(r.Minimum, 80.0);
  EXPECT_DOUBLE_EQ(r.Maximum, 100.0);
  r = rules.PanLinear(a, {30.0, 50.0}, data.Values());
  EXPECT_DOUBLE_EQ(r.Minimum, 30.0);

  TChartAxis log = LeftAxis(true);
  log.Minimum = 10.0;
  log.Maximum = 100.0;
  r = rules.PanLogarithmic(log, 0.01, data.Values());
  EXPECT_NEAR(r.Minimum, 1.0, 1e-7);
  EXPECT_NEAR(r.Maximum, 10.0, 1e-6);
  r = rules.PanLogarithmic(log, 100.0, data.Values());
  EXPECT_NEAR(r.Maximum, 1000.0, 1e-4);
  EXPECT_NEAR(r.Minimum, 100.0, 1e-5);
  r = rules.PanLogarithmic(log, 2.0, data.Values());
  EXPECT_DOUBLE_EQ(r.Minimum, 20.0);
  EXPECT_DOUBLE_EQ(r.Maximum, 200.0);
}

}  // namespace chart_axis_rules_test
}  // namespace qvx::chart
