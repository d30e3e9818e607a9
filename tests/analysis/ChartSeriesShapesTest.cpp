// The lines of the chart's own series in pixels: runs split at nulls, the
// natural spline cut where x turns back, the least-squares fit and the
// weighted Bezier segments.
#include <gtest/gtest.h>

#include <algorithm>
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
    const auto fit = FitPolynomial(c.Run, c.Degree);
    ASSERT_TRUE(fit.has_value()) << c.Degree;
    const std::vector<double> got = fit->PowerCoefficients();
    ASSERT_EQ(got.size(), c.Coefficients.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.Coefficients[i], 1e-9) << c.Degree << i;
  }
}

// Degree-5 fits on wide charts (x in the thousands of pixels) against the
// least-squares polynomial in exact rational arithmetic, given by its
// coefficients in u = (x − 1698.5) / 198.5 and u = (x − 3418.5) / 418.5: the fit
// agrees to rounding at every pixel, and the drawn line rounds it.
TEST(ChartSeriesShapes, WideChartsFitTheLeastSquaresPolynomial) {
  struct TCase {
    std::vector<TScreenPoint> Run;
    double Centre, Scale;
    std::vector<double> Exact;
  } cases[] = {
      {{{1500, 430}, {1510, 445}, {1520, 456}, {1531, 465}, {1541, 471}, {1551, 475}, {1561, 479}, {1571, 483},
        {1581, 489}, {1592, 498}, {1602, 508}, {1612, 519}, {1622, 532}, {1632, 544}, {1643, 556}, {1653, 565},
        {1663, 569}, {1673, 569}, {1683, 564}, {1693, 554}, {1704, 537}, {1714, 518}, {1724, 495}, {1734, 471},
        {1744, 447}, {1754, 424}, {1765, 401}, {1775, 383}, {1785, 369}, {1795, 357}, {1805, 349}, {1816, 342},
        {1826, 338}, {1836, 333}, {1846, 327}, {1856, 320}, {1866, 310}, {1877, 297}, {1887, 284}, {1897, 270}},
       1698.5,
       198.5,
       {525.6348333100691, -246.23214925313133, -369.9501565952629, 401.85069602106216, 215.33067017415928,
        -243.90929417923263}},
      {{{3000, 430}, {3014, 452}, {3028, 472}, {3043, 490}, {3057, 504}, {3071, 517}, {3085, 529}, {3099, 540},
        {3113, 550}, {3128, 562}, {3142, 574}, {3156, 586}, {3170, 599}, {3184, 612}, {3199, 626}, {3213, 638},
        {3227, 649}, {3241, 658}, {3255, 664}, {3270, 666}, {3284, 665}, {3298, 658}, {3312, 648}, {3326, 633},
        {3340, 614}, {3355, 590}, {3369, 564}, {3383, 537}, {3397, 508}, {3411, 480}, {3426, 450}, {3440, 423},
        {3454, 399}, {3468, 376}, {3482, 356}, {3497, 337}, {3511, 322}, {3525, 308}, {3539, 295}, {3553, 283},
        {3567, 271}, {3582, 257}, {3596, 244}, {3610, 230}, {3624, 216}, {3638, 200}, {3653, 184}, {3667, 169},
        {3681, 156}, {3695, 144}, {3709, 135}, {3724, 130}, {3738, 128}, {3752, 132}, {3766, 139}, {3780, 152},
        {3794, 168}, {3809, 190}, {3823, 213}, {3837, 239}},
       3418.5,
       418.5,
       {489.7243535633345, -655.4510251660338, -360.0797688631912, 878.302732675741, 196.81359377660485,
        -337.0695693319413}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "x from " << c.Run.front().X << " to " << c.Run.back().X);
    const auto exact = [&](double x) {
      const double u = (x - c.Centre) / c.Scale;
      double r = c.Exact.back();
      for (std::size_t i = c.Exact.size() - 1; i-- > 0;) r = r * u + c.Exact[i];
      return r;
    };
    const auto fit = FitPolynomial(c.Run, 5);
    ASSERT_TRUE(fit.has_value());
    double off = 0.0;
    for (std::int32_t x = c.Run.front().X; x <= c.Run.back().X; ++x) off = std::max(off, std::fabs((*fit)(x)-exact(x)));
    EXPECT_LT(off, 1e-9);
    const TScreenPolyline line = FitPolyline(c.Run, 5);
    ASSERT_EQ(line.size(), 100u);
    const double minX = c.Run.front().X, maxX = c.Run.back().X;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const double x = minX + (maxX - minX) * static_cast<double>(i) / 100.0;
      EXPECT_LE(std::fabs(line[i].Y - exact(x)), 0.5 + 1e-9) << "at x = " << x;
    }
  }
}

// A run with fewer distinct x than coefficients has no fit and draws nothing.
TEST(ChartSeriesShapes, TooFewColumnsForTheDegreeDrawNothing) {
  const struct {
    std::vector<TScreenPoint> Run;
    std::int32_t Degree;
  } cases[] = {
      {{{0, 0}, {10, 10}, {20, 15}}, 5},
      {{{100, 3}, {200, 7}, {300, 1}, {400, 9}, {500, 2}, {500, 8}}, 5},
      {{{1500, 3}, {1600, 7}}, 2},
      {{{7, 3}, {7, 9}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Run.size() << " points, degree " << c.Degree);
    EXPECT_FALSE(FitPolynomial(c.Run, c.Degree).has_value());
    EXPECT_TRUE(FitPolyline(c.Run, c.Degree).empty());
  }
  // One column still has its mean as the fit of degree 0.
  const std::vector<TScreenPoint> column{{7, 3}, {7, 9}};
  ASSERT_TRUE(FitPolynomial(column, 0).has_value());
  EXPECT_DOUBLE_EQ((*FitPolynomial(column, 0))(7), 6.0);
}

TEST(ChartSeriesShapes, FitLineRunsFromTheLeftmostToJustBeforeTheRightmost) {
  const std::vector<TScreenPoint> run{{300, 0}, {100, 0}, {200, 100}};
  const TScreenPolyline line = FitPolyline(run, 1);
  ASSERT_EQ(line.size(), 100u);
  EXPECT_EQ(line.front().X, 100);
  EXPECT_EQ(line.back().X, 298);                                           // 100 + 99 * 2
  for (const TScreenPoint& q : line) EXPECT_NEAR(q.Y, 100.0 / 3.0, 0.51);  // the flat least-squares line
}

// Whatever the run's width, its fitted line has 100 points, one a hundredth of
// the width after the other from the leftmost x, the last below the rightmost.
TEST(ChartSeriesShapes, AFitLineHasOneHundredPointsAtEveryWidth) {
  const struct {
    std::int32_t From, To;
  } cases[] = {{0, 1}, {0, 3}, {0, 7}, {-5, 5}, {0, 10}, {17, 66}, {0, 100}, {13, 300}, {100, 1100}, {3000, 3837}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << " to " << c.To);
    const std::vector<TScreenPoint> run{{c.From, 0}, {(c.From + c.To) / 2, 50}, {c.To, 100}};
    const TScreenPolyline line = FitPolyline(run, 1);
    ASSERT_EQ(line.size(), 100u);
    const double width = c.To - c.From;
    for (std::size_t i = 0; i < line.size(); ++i)
      EXPECT_EQ(line[i].X, static_cast<std::int32_t>(std::nearbyint(c.From + width * static_cast<double>(i) / 100)))
          << i;
  }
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

// The largest distance, over the parts of the full polyline in sight, from the
// thinned line's segment that stands for them (sampled along each segment).
double LargestVisibleDeviation(const std::vector<TPixelPoint>& APoints, const std::vector<std::size_t>& AKept,
                               const TVisibleRect& AVisible) {
  const auto distance = [](TPixelPoint p, TPixelPoint a, TPixelPoint b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
  };
  double largest = 0;
  std::size_t segment = 0;
  for (std::size_t k = 0; k + 1 < APoints.size(); ++k) {
    while (AKept[segment + 1] <= k) ++segment;
    const TPixelPoint a = APoints[AKept[segment]], b = APoints[AKept[segment + 1]];
    for (int s = 0; s <= 8; ++s) {
      const double t = s / 8.0;
      const TPixelPoint p{APoints[k].X + t * (APoints[k + 1].X - APoints[k].X),
                          APoints[k].Y + t * (APoints[k + 1].Y - APoints[k].Y)};
      if (p.X < AVisible.Left || p.X > AVisible.Right || p.Y < AVisible.Top || p.Y > AVisible.Bottom) continue;
      largest = std::max(largest, distance(p, a, b));
    }
  }
  return largest;
}

TEST(ChartSeriesShapes, ThinnedLinesStayWithinTheToleranceWhereTheyCanBeSeen) {
  const TVisibleRect visible{100, 50, 900, 650};
  struct TCase {
    const char* Name;
    double (*Y)(std::size_t, double);
    std::size_t MostKept;
  };
  // 10^4 points across and beyond the visible part: a smooth wave, a wave
  // that leaves the view at the top and bottom, and a noisy walk (which keeps
  // most of its points: only its deviation is asked).
  const TCase cases[] = {
      {"wave", [](std::size_t, double x) { return 350 + 200 * std::sin(x / 40); }, 400},
      {"tall wave", [](std::size_t, double x) { return 350 + 900 * std::sin(x / 25); }, 400},
      {"noise", [](std::size_t k, double) { return 350 + 250 * std::sin(k * 12.9898) * std::cos(k * 78.233); }, 10000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TPixelPoint> points;
    for (std::size_t k = 0; k < 10000; ++k) {
      const double x = -200 + 0.14 * static_cast<double>(k);
      points.push_back({x, c.Y(k, x)});
    }
    const std::vector<std::size_t> kept = ThinPolyline(points, visible, 0.25);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front(), 0u);
    EXPECT_EQ(kept.back(), points.size() - 1);
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
    EXPECT_LE(kept.size(), c.MostKept);
    EXPECT_LE(LargestVisibleDeviation(points, kept, visible), 0.25 + 1e-9);
  }
}

TEST(ChartSeriesShapes, ThinningKeepsSpikesLinesAcrossTheViewAndNulls) {
  const TVisibleRect visible{0, 0, 100, 100};
  // A flat line with one spike: the spike and its feet stay.
  std::vector<TPixelPoint> flat;
  for (int k = 0; k <= 100; ++k) flat.push_back({static_cast<double>(k), k == 50 ? 10.0 : 60.0});
  EXPECT_EQ(ThinPolyline(flat, visible, 0.25), (std::vector<std::size_t>{0, 49, 50, 51, 100}));
  // Far to the left, then across the whole view to far right and back: the
  // points beyond the left edge shrink to their first and last, the crossing
  // stays.
  const std::vector<TPixelPoint> across{{-50, 10}, {-40, 90}, {-30, 10}, {-20, 90}, {200, 50}, {-10, 50}};
  EXPECT_EQ(ThinPolyline(across, visible, 0.25), (std::vector<std::size_t>{0, 3, 4, 5}));
  // A point that is not finite is kept where it stands; the pieces on either
  // side are thinned apart.
  const double nan = std::nan("");
  const std::vector<TPixelPoint> broken{{0, 50}, {10, 50}, {20, 50}, {nan, nan}, {30, 50}, {40, 50}, {50, 50}};
  EXPECT_EQ(ThinPolyline(broken, visible, 0.25), (std::vector<std::size_t>{0, 2, 3, 4, 6}));
  EXPECT_EQ(ThinPolyline(std::vector<TPixelPoint>{{1, 1}}, visible, 0.25), (std::vector<std::size_t>{0}));
}

}  // namespace chart_series_shapes_test
}  // namespace qvx::chart
