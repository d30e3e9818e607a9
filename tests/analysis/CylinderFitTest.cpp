/*
 * Checks how a straight axis is fitted to a run of points, from the helpers up to the choice of
 * the best run, and how the midpoint along a chain of segments is found. Points are written as
 * sums of the unit vectors X, Y and Z, so most expected results can be worked out by hand. The
 * later tests repeat the fits at very small and large scales and with rounding noise, comparing
 * them with a reference fit instead of fixed numbers.
 */
#include "features/forces/CylinderFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "features/forces/SegmentUtilities.h"

using namespace qvx;

namespace cylinder_fit_test {

using R = TQvxPointRec;
const R X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1}, O{0, 0, 0};

// Compares each coordinate with an absolute tolerance; a NaN fails. A failure is reported at these
// lines and not at the caller, which is why the longer table loops add a SCOPED_TRACE.
void ExpectPoint(const R& AActual, const R& AExpected, double ATolerance = 1e-12) {
  EXPECT_NEAR(AActual.X, AExpected.X, ATolerance);
  EXPECT_NEAR(AActual.Y, AExpected.Y, ATolerance);
  EXPECT_NEAR(AActual.Z, AExpected.Z, ATolerance);
}

}  // namespace cylinder_fit_test

using namespace cylinder_fit_test;

TEST(CylinderFit, BoundingBoxGrowsPointByPoint) {
  TBoundingBox box;
  // An empty box has its minimum at plus infinity and its maximum at minus infinity, so the first
  // point included becomes both corners.
  box.Reset();
  EXPECT_EQ(box.Minimum().X, std::numeric_limits<double>::infinity());
  EXPECT_EQ(box.Maximum().Z, -std::numeric_limits<double>::infinity());
  // The rows build on each other: Min and Max are the corners after this point and all those
  // before it, so the order matters.
  const struct {
    R Point, Min, Max;
  } steps[] = {{O, O, O},
               {X, O, X},
               {-1.0 * X, -1.0 * X, X},
               {Y, -1.0 * X, X + Y},
               {-1.0 * Y, -1.0 * X - Y, X + Y},
               {Z, -1.0 * X - Y, X + Y + Z},
               {-1.0 * Z, -1.0 * X - Y - Z, X + Y + Z}};
  for (const auto& step : steps) {
    box.Include(step.Point);
    ExpectPoint(box.Minimum(), step.Min);
    ExpectPoint(box.Maximum(), step.Max);
  }
  ExpectPoint(box.Extent(), {2, 2, 2});
  const TBoundingBox two = BoundingBox({{-1, 0, 0}, {0, 1, 0}});
  ExpectPoint(two.Minimum(), {-1, 0, 0});
  ExpectPoint(two.Maximum(), {0, 1, 0});
}

TEST(CylinderFit, ProjectedStartAndEndPoints) {
  TCylinderFit fit;
  fit.Origin = O;
  fit.Direction = X;
  // Projecting on the x axis drops the y part: -2X + Y lands on -2X. Start is the projection
  // furthest against the direction and End the one furthest along it, whatever the order of the
  // points.
  const struct {
    std::vector<R> Points;
    R Start, End;
  } cases[] = {{{X}, X, X},
               {{X, O}, O, X},
               {{X, O, -1.0 * X, X + Y}, -1.0 * X, X},
               {{X, O, -1.0 * X, X + Y, -2.0 * X + Y, 2.0 * X + Y}, -2.0 * X, 2.0 * X}};
  for (const auto& c : cases) {
    ExpectPoint(CalculateProjectedStartPoint(c.Points, fit), c.Start);
    ExpectPoint(CalculateProjectedEndPoint(c.Points, fit), c.End);
  }
}

TEST(CylinderFit, BestFitTakesTheThinnestRunCoveringTwoThirds) {
  // The share covered is the run's length over the length of its axis, which spans the projections
  // of all points. For O, X, 2X + Y the last two points give a run of 1.414; O projects to (0.5,
  // -0.5), so the axis is 2.121 long and the share is 2/3, which is enough. The first two cover
  // only 1 of 2. At a right angle both runs have radius 0 and full cover, and the first wins.
  const struct {
    const char* Name;
    std::vector<R> Points;
    R Start, End;
  } cases[] = {
      {"two points", {O, X}, O, X},
      {"three in line", {O, X, 2.0 * X}, O, 2.0 * X},
      {"a bend after three: radius 0 over two thirds", {O, X, 2.0 * X, 3.0 * X + Y}, O, 3.0 * X},
      {"the last two points: exactly two thirds", {O, X, 2.0 * X + Y}, 0.5 * X - 0.5 * Y, 2.0 * X + Y},
      {"a right angle: the first run", {O, X, X + Y}, O, X},
      {"one point", {{1, 2, 3}}, {1, 2, 3}, {1, 2, 3}},
      {"no point", {}, O, O},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLineSegment axis = DetermineBestCylinderFit(c.Points);
    ExpectPoint(axis.StartPoint, c.Start);
    ExpectPoint(axis.EndPoint, c.End);
  }
}

TEST(CylinderFit, CandidatesRunOverEveryPairOfIndices) {
  const std::vector<R> points{O, X, 2.0 * X, 3.0 * X + Y};
  const std::vector<TCylinderFit> fits = CreateCylinderFits(points);
  ASSERT_EQ(fits.size(), 6u);
  // Four points give 4 * 3 / 2 = 6 runs, ordered by begin index and then by end index. Both
  // indices are inclusive.
  const int expected[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(fits[i].PointBeginIndex, expected[i][0]);
    EXPECT_EQ(fits[i].PointEndIndex, expected[i][1]);
  }
  // The run 0..2 lies on the x axis: length 2, radius 0, its axis spanning all points.
  EXPECT_NEAR(fits[1].Length, 2, 1e-12);
  EXPECT_NEAR(fits[1].Radius, 0, 1e-12);
  // The run stops at 2X, but the fourth point, 3X + Y, projects to 3X and stretches the axis.
  ExpectPoint(fits[1].LineSegment.EndPoint, 3.0 * X);
  EXPECT_GT(fits[2].Radius, 0.1);
}

// The radius of a fit scales with its points: a run of any size on a straight
// line has radius 0, and a bent one the radius of its shape at unit size (its
// axis through its centroid at every size).
TEST(CylinderFit, TheRadiusScalesWithTheRunAtEverySize) {
  const std::vector<R> straight{O, R{3, 4, 0}};
  const std::vector<R> bent{O, R{2, 1, 0}, R{4, 0, 0}};
  const double bentRadius = TCylinderFit::Create(bent, 0, 2).Radius;
  // A reference radius near zero would let the scaled comparison below pass without testing
  // anything.
  ASSERT_GT(bentRadius, 0.1);
  for (const double scale : {1e-12, 1e-9, 1e-7, 1e-6, 1e-3, 1.0, 1e3, 1e6}) {
    SCOPED_TRACE(scale);
    const auto scaled = [&](const std::vector<R>& APoints) {
      std::vector<R> points;
      for (const R& p : APoints) points.push_back(scale * p + R{1e-3, 0, 0});
      return points;
    };
    // Tolerances shrink with the scale, as a fixed one would accept any radius at 1e-12. The bent
    // run gets a wider one because of the shift by 1e-3: doubles there lie about 2e-19 apart,
    // which is 2e-7 of the smallest scale.
    EXPECT_LE(TCylinderFit::Create(scaled(straight), 0, 1).Radius, 1e-9 * scale);
    EXPECT_NEAR(TCylinderFit::Create(scaled(bent), 0, 2).Radius, scale * bentRadius, 1e-6 * scale);
  }
}

TEST(CylinderFit, LeastSquaresFitAndItsNormalisedForm) {
  // The nines show that a failed fit overwrites both outputs with zero instead of leaving them as
  // they were.
  R origin{9, 9, 9}, direction{9, 9, 9};
  EXPECT_FALSE(OrthogonalLeastSquaresFit({{1, 2, 3}}, origin, direction));
  ExpectPoint(origin, O);
  ExpectPoint(direction, O);
  EXPECT_FALSE(OrthogonalLeastSquaresFit({}, origin, direction));

  // The normalisation does not change the line.
  const std::vector<R> points{O, X, 2.0 * X + Y};
  R o1, d1, o2, d2;
  EXPECT_TRUE(OrthogonalLeastSquaresFit(points, o1, d1));
  EXPECT_TRUE(OrthogonalLeastSquaresFitStable(points, o2, d2));
  ExpectPoint(o2, o1);
  ExpectPoint(d2, d1);

  // Two points 1e-5 apart: the direction's sign is part of the answer.
  const struct {
    R Second, Direction;
  } close[] = {{{1e-5, 0, 0}, X}, {{1e-5, 1e-5, 0}, (X + Y).Normalized()}, {{0, 1e-5, 0}, Y}};
  for (const auto& c : close) {
    EXPECT_TRUE(OrthogonalLeastSquaresFitStable({O, c.Second}, origin, direction));
    ExpectPoint(direction, c.Direction);
    ExpectPoint(origin, 0.5 * c.Second);
  }
  // Points that all coincide have no unique direction.
  EXPECT_FALSE(OrthogonalLeastSquaresFit({X, X, X}, origin, direction));
}

TEST(SegmentUtilities, MedianLocationOfAChain) {
  EXPECT_FALSE(FindMedianLocation(TArray2<TSegment>()).HasValue());

  // The chain is 1 + 3 = 4 long, so its middle lies at 2: one unit uses up the first segment and
  // one more leads to 2X in the segment with index 1.
  const auto twoSegments = FindMedianLocation({TSegment::Create(O, X), TSegment::Create(X, 4.0 * X)});
  ASSERT_TRUE(twoSegments.HasValue());
  ExpectPoint(twoSegments.GetValue().first, 2.0 * X);
  EXPECT_EQ(twoSegments.GetValue().second, 1);

  // A chain of length zero still has a location, its own point, and must not yield NaN.
  const auto degenerate = FindMedianLocation({TSegment::Create({1, 1, 1}, {1, 1, 1})});
  ASSERT_TRUE(degenerate.HasValue());
  ExpectPoint(degenerate.GetValue().first, {1, 1, 1});
  EXPECT_EQ(degenerate.GetValue().second, 0);

  // Halfway inside the first of three segments, off the axes.
  const auto bent = FindMedianLocation({TSegment::Create(O, 3.0 * Y), TSegment::Create(3.0 * Y, 3.0 * Y + Z),
                                        TSegment::Create(3.0 * Y + Z, 3.0 * Y + 2.0 * Z)});
  ASSERT_TRUE(bent.HasValue());
  // Total length 3 + 1 + 1 = 5, half of it 2.5, which is reached before the first segment ends.
  ExpectPoint(bent.GetValue().first, 2.5 * Y);
  EXPECT_EQ(bent.GetValue().second, 0);
}

// Centre lines at the edges of the numbers: points in a plane with one
// coordinate off by one unit in the last place or by 1e-12, and whole runs at
// the 1e-9 scale. The direction stays a unit vector, the fit and the best axis
// are those of the clean points (scaled with them), and the plain fit answers
// ok only with a direction.
TEST(CylinderFit, RoundingLevelNoiseAndTinyScalesLeaveTheFit) {
  const std::vector<R> clean{{0, 0, 5}, {1, 0.5, 5}, {2, 1.1, 5}, {3, 1.4, 5}, {4, 2.1, 5}};
  // Applies AChange to a copy of the clean points, passing the index so that a case can disturb a
  // single point.
  const auto disturbed = [&](auto AChange) {
    std::vector<R> points = clean;
    for (std::size_t i = 0; i < points.size(); ++i) AChange(points[i], i);
    return points;
  };
  const struct {
    const char* Name;
    std::vector<R> Points;
    // Zero marks a case with points of its own, which is compared with an exact line along y at x
    // = 3 and not with the clean points.
    double Scale;  // of the points against the clean ones
  } cases[] = {
      {"one z one ulp off", disturbed([](R& p, std::size_t i) {
         if (i == 2) p.Z = std::nextafter(p.Z, 6.0);
       }),
       1.0},
      {"z noise of 1e-12", disturbed([](R& p, std::size_t i) { p.Z += (i % 2 ? 1e-12 : -1e-12); }), 1.0},
      {"x noise of 1e-13 on a line along y", {{3, 0, 0}, {3 + 1e-13, 1, 0}, {3, 2, 0}, {3 - 1e-13, 3, 0}}, 0.0},
      {"the run at 1e-9", disturbed([](R& p, std::size_t) { p = 1e-9 * p; }), 1e-9},
      {"the run at 1e-9 with one z one ulp off", disturbed([](R& p, std::size_t i) {
         p = 1e-9 * p;
         if (i == 4) p.Z = std::nextafter(p.Z, 1.0);
       }),
       1e-9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<R> reference = c.Scale == 0.0 ? std::vector<R>{{3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}}
                                                    : disturbed([&](R& p, std::size_t) { p = c.Scale * p; });
    // Zero cannot serve as a divisor or a tolerance factor below, so that case counts as unit
    // size.
    const double size = c.Scale == 0.0 ? 1.0 : c.Scale;
    R origin, direction, cleanOrigin, cleanDirection;
    ASSERT_TRUE(OrthogonalLeastSquaresFit(reference, cleanOrigin, cleanDirection));
    for (const bool stable : {false, true}) {
      SCOPED_TRACE(stable ? "normalised" : "plain");
      const bool ok = stable ? OrthogonalLeastSquaresFitStable(c.Points, origin, direction)
                             : OrthogonalLeastSquaresFit(c.Points, origin, direction);
      EXPECT_TRUE(ok);
      EXPECT_NEAR(direction.Length(), 1.0, 1e-15);
      // The sign is left open here: noise may turn the direction round without changing the line.
      EXPECT_NEAR(std::fabs(R::Dot(direction, cleanDirection)), 1.0, 1e-12);
      // Both origins are brought back to unit size first, so that 1e-9 means the same for the tiny
      // runs.
      ExpectPoint((1.0 / size) * origin, (1.0 / size) * cleanOrigin, 1e-9);
    }
    const TCylinderFit fit = TCylinderFit::Create(c.Points, 0, static_cast<int>(c.Points.size()) - 1);
    EXPECT_NEAR(fit.Direction.Length(), 1.0, 1e-15);
    const TLineSegment axis = DetermineBestCylinderFit(c.Points);
    const TLineSegment cleanAxis = DetermineBestCylinderFit(reference);
    // Rules out an axis that has collapsed to a point or to a short piece of the run.
    EXPECT_GT(R::Distance(axis.StartPoint, axis.EndPoint), 0.5 * R::Distance(cleanAxis.StartPoint, cleanAxis.EndPoint));
    // The same axis, its ends possibly exchanged.
    const bool same = R::Distance(axis.StartPoint, cleanAxis.StartPoint) < 1e-9 * size &&
                      R::Distance(axis.EndPoint, cleanAxis.EndPoint) < 1e-9 * size;
    const bool swapped = R::Distance(axis.StartPoint, cleanAxis.EndPoint) < 1e-9 * size &&
                         R::Distance(axis.EndPoint, cleanAxis.StartPoint) < 1e-9 * size;
    EXPECT_TRUE(same || swapped) << axis.StartPoint.X << " " << axis.StartPoint.Y << " " << axis.StartPoint.Z << " / "
                                 << cleanAxis.StartPoint.X << " " << cleanAxis.StartPoint.Y << " "
                                 << cleanAxis.StartPoint.Z;
  }
}
