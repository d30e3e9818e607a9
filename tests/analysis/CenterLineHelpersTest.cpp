// Centre lines from point lists: their local axes, the points kept, and the
// extension of 2D lines to the model's boundary.
#include "features/forces/CenterLineHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/QvxObjectManager.h"

namespace qvx {
namespace center_line_helpers_test {

using R = TQvxPointRec;

// Checks the static functions of TCenterLineHelper on small hand-made point lists whose results
// can be worked out on paper. Points turns braces into a list, the helper makes axes, centre lines
// or longer lists of it, and ExpectPoint compares the result coordinate by coordinate. The tests
// share no state, so each can run alone. Coordinates are compared with a tolerance because the
// expected values come from divisions and square roots, while counts and null results must match
// exactly.
void ExpectPoint(const R& AActual, const R& AExpected, double ATolerance = 1e-12) {
  EXPECT_NEAR(AActual.X, AExpected.X, ATolerance);
  EXPECT_NEAR(AActual.Y, AExpected.Y, ATolerance);
  EXPECT_NEAR(AActual.Z, AExpected.Z, ATolerance);
}

TQvxPointRecList Points(std::initializer_list<R> APoints) {
  TQvxPointRecList list;
  for (const R& p : APoints) list.Add(p);
  return list;
}

// In each case the third axis is the cross product of the first two. For (3, 4, 0) the direction
// is (0.6, 0.8, 0), and crossed with (0, 0, -1) it gives (-0.8, 0.6, 0). A change of sign in one
// axis therefore has to be matched in another.
TEST(CenterLineHelpers, LocalAxesOfAStretch) {
  const double k = 1 / std::sqrt(2.0);
  const struct {
    const char* Name;
    R From, To;
    bool Is3D;
    R A1, A2, A3;
  } cases[] = {
      {"2D along +x", {0, 0, 0}, {2, 0, 0}, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"2D along +y", {1, 1, 0}, {1, 4, 0}, false, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"3D down", {0, 0, 0}, {0, 0, -3}, true, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {"3D mostly y", {0, 0, 0}, {3, 4, 0}, true, {0.6, 0.8, 0}, {0, 0, -1}, {-0.8, 0.6, 0}},
      {"3D y and z tie",
       {0, 0, 0},
       {1, 2, 2},
       true,
       {1.0 / 3, 2.0 / 3, 2.0 / 3},
       {-4 * k / 3, k / 3, k / 3},
       {0, -k, k}},
      // A horizontal direction at 45°: unit axes, not zero ones.
      {"3D horizontal tie", {0, 0, 0}, {1, 1, 0}, true, {k, k, 0}, {0, 0, -1}, {-k, k, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLocalAxes axes = TCenterLineHelper::EstimateLocalAxes(c.From, c.To, c.Is3D);
    ExpectPoint(axes[0], c.A1);
    ExpectPoint(axes[1], c.A2);
    ExpectPoint(axes[2], c.A3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(axes[i].Length(), 1, 1e-12);
  }
  // Axes belong to the stretches between points, so three points give two sets. The second stretch
  // runs from (0, 0, -1) to (1, 0, -1), hence its first axis is +x. A single point has no stretch
  // and gives an empty list.
  const TLocalAxesList list = TCenterLineHelper::CreateLocalAxes(Points({{0, 0, 0}, {0, 0, -1}, {1, 0, -1}}), true);
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[1][0], {1, 0, 0});
  EXPECT_TRUE(TCenterLineHelper::CreateLocalAxes(Points({{1, 2, 3}}), true).empty());
}

TEST(CenterLineHelpers, PointListsBecomeCentreLinesWithoutVeryClosePoints) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  const auto near = TCenterLineHelper::PointsToCenterLine(Points({{0, 0, 0}, {1e-6, 0, 0}, {0, 0, -4}}), &manager,
                                                          TCenterLineType::cltAutomatic, true, 1e-5);
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->Count(), 2);
  EXPECT_EQ(near->LocalAxes().size(), 1u);
  EXPECT_EQ(near->CenterLineType(), TCenterLineType::cltAutomatic);
  // Index 1 is the third input point: the one at 1e-6 lies within the tolerance of 1e-5 and was
  // dropped, so later points move up.
  ExpectPoint(near->GetPoint(1), {0, 0, -4});
  ExpectPoint(TCenterLineHelper::CreatePointsListRecFrom(*near)[1], {0, 0, -4});

  // Two equal points leave one, which is too few for a line. The result is then null, as for a
  // list of one point, and callers have to test for it.
  EXPECT_EQ(TCenterLineHelper::PointsToCenterLine(Points({{1, 1, 0}, {1, 1, 0}}), &manager, TCenterLineType::cltManual,
                                                  false, 0),
            nullptr);
  EXPECT_EQ(TCenterLineHelper::PointsToCenterLine(Points({{1, 1, 0}}), &manager, TCenterLineType::cltManual, false, 0),
            nullptr);
  // Tolerance 0 drops only points within 1e-12.
  const auto fine = TCenterLineHelper::PointsToCenterLine(Points({{0, 0, 0}, {1e-13, 0, 0}, {1e-11, 0, 0}}), &manager,
                                                          TCenterLineType::cltManual, false, 0);
  ASSERT_NE(fine, nullptr);
  // 1e-13 is dropped and 1e-11 kept, so two of the three points remain.
  EXPECT_EQ(fine->Count(), 2);

  const std::vector<TQvxPointRecList> lists{Points({{0, 0, 0}, {1, 0, 0}}), Points({{2, 2, 0}, {2, 2, 0}}),
                                            Points({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}})};
  const auto lines = TCenterLineHelper::PointsListToCenterLines(lists, &manager, TCenterLineType::cltManual, false, 0);
  // The middle list collapses to one point and is left out, with no null in its place. Results
  // therefore don't line up with the input by index: lines[1] comes from lists[2].
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]->Count(), 3);
}

TEST(CenterLineHelpers, TwoDimensionalLinesReachTheBoundary) {
  TBox box;
  box.SetMinX(0);
  box.SetMinY(-10);
  box.SetMaxX(20);
  box.SetMaxY(0);
  std::vector<TQvxPointRecList> lines{
      // Both ends 2 from the boundary: both are extended, each in less than one step.
      Points({{5, -2, 0}, {5, -8, 0}}),
      // The start is nearer: only it is extended, in steps of the line's length over its count.
      Points({{3, -5, 0}, {5, -5, 0}, {7, -5, 0}}),
      // Closed: left alone.
      Points({{1, -1, 0}, {2, -2, 0}, {1, -1, 0}}),
  };
  // The lists are changed in place. For the first line the step is 6 / 2 = 3, more than the gap of
  // 2, so each end gains one point, placed on the boundary.
  TCenterLineHelper::Extend2DCenterLines(lines, box);
  ASSERT_EQ(lines[0].Count(), 4);
  ExpectPoint(lines[0][0], {5, 0, 0});
  ExpectPoint(lines[0][1], {5, -2, 0});
  ExpectPoint(lines[0][3], {5, -10, 0});
  // Step (−4/3, 0): points at 5/3 and 1/3 ahead of x = 3, the last moved onto x = 0.
  ASSERT_EQ(lines[1].Count(), 5);
  ExpectPoint(lines[1][0], {0, -5, 0});
  ExpectPoint(lines[1][1], {5.0 / 3, -5, 0}, 1e-12);
  ExpectPoint(lines[1][2], {3, -5, 0});
  // The end is 13 away from x = 20 against 3 at the start, so it stays the last point.
  ExpectPoint(lines[1][4], {7, -5, 0});
  EXPECT_EQ(lines[2].Count(), 3);
}

}  // namespace center_line_helpers_test
}  // namespace qvx
