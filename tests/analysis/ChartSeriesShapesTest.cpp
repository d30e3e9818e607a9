// The lines of the chart's own series in pixels: runs split at nulls, the
// natural spline cut where x turns back, the least-squares fit and the
// weighted Bezier segments.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "features/curves/chart/SeriesShapes.h"
#include "runtime/Exceptions.h"

namespace qvx::chart {
namespace chart_series_shapes_test {

// Distance of p from the line through a and b.
double DistanceFromLine(TScreenPoint p, TScreenPoint a, TScreenPoint b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  return std::fabs(dy * (p.X - a.X) - dx * (p.Y - a.Y)) / std::hypot(dx, dy);
}

bool Contains(const TScreenPolyline& ALine, TScreenPoint APoint) {
  for (const TScreenPoint& p : ALine) {
    if (p == APoint) return true;
  }
  return false;
}

TEST(ChartSeriesShapes, NullsBreakRunsAndTheValueAfterANullStartsNothing) {
  const TScreenPoint p{1, 1};
  const std::vector<std::optional<TScreenPoint>> values{p, p, std::nullopt, p, p, p, std::nullopt, p, std::nullopt,
                                                        p, p};
  const auto runs = SplitIntoRuns(values);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(runs[1], (std::vector<std::size_t>{4, 5}));  // 3 follows a null; 7 and 10 stand alone
  EXPECT_TRUE(SplitIntoRuns(std::vector<std::optional<TScreenPoint>>{p}).empty());
}

TEST(ChartSeriesShapes, SplineOfTwoPointsIsStraight) {
  const std::vector<TScreenPoint> run{{10, 300}, {410, 100}};
  const TScreenPolyline line = SplinePolyline(run);
  ASSERT_GE(line.size(), 100u);
  EXPECT_EQ(line.front(), run[0]);
  EXPECT_EQ(line.back(), run[1]);
  for (const TScreenPoint& q : line) EXPECT_LE(DistanceFromLine(q, run[0], run[1]), 1.0);
}

TEST(ChartSeriesShapes, SplineIsNaturalAndPassesThroughEveryPoint) {
  const std::vector<TScreenPoint> run{{0, 0}, {100, 100}, {200, 0}};
  const std::vector<double> m = SplineSecondDerivatives(run);
  EXPECT_EQ(m[0], 0.0);
  EXPECT_EQ(m[2], 0.0);
  EXPECT_NEAR(6.0 * m[1], -0.03, 1e-15);  // natural spline: 4h·s'' = 6·(-2)
  const TScreenPolyline line = SplinePolyline(run);
  for (const TScreenPoint& p : run) EXPECT_TRUE(Contains(line, p));
  // Curved: the quarter point lies above the chord, at the cubic's value.
  bool sawQuarter = false;
  for (const TScreenPoint& q : line) {
    if (q.X == 50) {
      sawQuarter = true;
      EXPECT_NEAR(q.Y, 50.0 + 100.0 * 100.0 * (0.125 - 0.5) * m[1], 1.0);
    }
  }
  EXPECT_TRUE(sawQuarter);
}

TEST(ChartSeriesShapes, SplineLoopIsCutAtItsTurningPoint) {
  const std::vector<TScreenPoint> run{{0, 0}, {100, 40}, {200, 60}, {120, 160}, {40, 200}};
  const std::vector<double> m = SplineSecondDerivatives(run);
  EXPECT_EQ(m[2], 0.0);  // x turns back at point 2: no curvature there
  EXPECT_NE(m[1], 0.0);
  EXPECT_NE(m[3], 0.0);
  const TScreenPolyline line = SplinePolyline(run);
  for (const TScreenPoint& p : run) EXPECT_TRUE(Contains(line, p));
  // The piece after the turn only goes left.
  std::size_t turn = 0;
  while (!(line[turn] == run[2])) ++turn;
  for (std::size_t i = turn + 1; i < line.size(); ++i) EXPECT_LE(line[i].X, line[i - 1].X);
}

TEST(ChartSeriesShapes, RepeatedXIsAVerticalLine) {
  const std::vector<TScreenPoint> run{{0, 0}, {50, 10}, {50, 110}, {100, 120}};
  const TScreenPolyline line = SplinePolyline(run);
  bool vertical = false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i - 1] == run[1] && line[i] == run[2]) vertical = true;
  }
  EXPECT_TRUE(vertical);
  // Every point on one column: the line through them.
  const std::vector<TScreenPoint> column{{10, 0}, {10, 80}, {10, 30}};
  EXPECT_EQ(SplinePolyline(column), TScreenPolyline(column.begin(), column.end()));
  EXPECT_TRUE(SplinePolyline(std::vector<TScreenPoint>{{1, 1}}).empty());
}

TEST(ChartSeriesShapes, FitCoefficients) {
  struct TCase {
    std::vector<TScreenPoint> Run;
    std::int32_t Degree;
    std::vector<double> Coefficients;
  } cases[] = {
      {{{0, 0}, {100, 50}}, 1, {0.0, 0.5}},
      {{{0, 0}, {10, 10}, {20, 30}}, 1, {-5.0 / 3.0, 1.5}},
      {{{0, 0}, {10, 1}, {20, 4}, {30, 9}, {40, 16}}, 2, {0.0, 0.0, 0.01}},
      {{{0, 2}, {10, 4}, {20, 9}}, 0, {5.0}},
      {{{-2, -8}, {-1, -1}, {0, 0}, {1, 1}, {2, 8}, {3, 27}}, 3, {0.0, 0.0, 0.0, 1.0}},
  };
  for (const TCase& c : cases) {
    const auto got = FitPolynomial(c.Run, c.Degree);
    ASSERT_TRUE(got.has_value()) << c.Degree;
    ASSERT_EQ(got->size(), c.Coefficients.size());
    for (std::size_t i = 0; i < got->size(); ++i) EXPECT_NEAR((*got)[i], c.Coefficients[i], 1e-9) << c.Degree << i;
  }
}

TEST(ChartSeriesShapes, FitLineRunsFromTheLeftmostToJustBeforeTheRightmost) {
  const std::vector<TScreenPoint> run{{300, 0}, {100, 0}, {200, 100}};
  const TScreenPolyline line = FitPolyline(run, 1);
  ASSERT_EQ(line.size(), 100u);
  EXPECT_EQ(line.front().X, 100);
  EXPECT_EQ(line.back().X, 298);                                           // 100 + 99 * 2
  for (const TScreenPoint& q : line) EXPECT_NEAR(q.Y, 100.0 / 3.0, 0.51);  // the flat least-squares line
}

TEST(ChartSeriesShapes, FitErrors) {
  const std::vector<TScreenPoint> run{{0, 0}, {10, 10}, {20, 15}};
  EXPECT_THROW(FitPolynomial(run, 6), ERangeError);
  EXPECT_THROW(FitPolynomial(run, -1), ERangeError);
  EXPECT_THROW(FitPolyline(run, 6), ERangeError);
  // One column: x is 0 everywhere, so the normal matrix has a zero pivot.
  const std::vector<TScreenPoint> atZero{{0, 0}, {0, 10}};
  EXPECT_FALSE(FitPolynomial(atZero, 1).has_value());
  EXPECT_TRUE(FitPolyline(atZero, 1).empty());
  // Elsewhere on one column the fit exists but the line has no width.
  const std::vector<TScreenPoint> column{{5, 0}, {5, 10}};
  EXPECT_TRUE(FitPolyline(column, 1).empty());
}

TEST(ChartSeriesShapes, BezierControlPointsFollowTheNeighbouringChords) {
  const std::vector<TScreenPoint> points{{0, 0}, {100, 0}, {200, 100}, {300, 100}};
  const auto segments = BezierSegments(points, 0.2);
  ASSERT_EQ(segments.size(), 3u);
  // First segment: the start's control point coincides with it.
  EXPECT_EQ(segments[0][1], points[0]);
  EXPECT_EQ(segments[0][2], (TScreenPoint{80, -20}));  // P1 + 0.2 (P1 - P2)
  EXPECT_EQ(segments[1][1], (TScreenPoint{120, 0}));   // P1 + 0.2 (P1 - P0)
  EXPECT_EQ(segments[2][2], points[3]);
  // Weight 0: straight segments.
  const TScreenPolyline straight = BezierPolyline(points, 0.0);
  for (const TScreenPoint& q : straight) {
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      if (q.X >= points[i].X && q.X <= points[i + 1].X) {
        best = std::min(best, DistanceFromLine(q, points[i], points[i + 1]));
      }
    }
    EXPECT_LE(best, 1.0);
  }
  for (const TScreenPoint& p : points) EXPECT_TRUE(Contains(straight, p));
}

}  // namespace chart_series_shapes_test
}  // namespace qvx::chart
