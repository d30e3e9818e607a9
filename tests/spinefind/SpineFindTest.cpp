// The centre-line library through its C interface: the spine of a pile runs
// along its axis, an L-shaped pile gives two branches and a T of two walls
// three, a boundary that is no closed surface gets the straight axis, and
// wrong arrays and positions get statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/spinefind/SpineFind.h"
#include "tests/support/SpineMeshes.h"

namespace qvx::test {
namespace spinefind_test {

struct TPoint3 {
  double X, Y, Z;
};
using TPolyline = std::vector<TPoint3>;

// The count is asked first and sizes the vector, so each index passed on lies in range. Failures
// are reported with EXPECT because ASSERT macros return without a value and cannot be used in a
// function that returns one.
TPolyline PointsOf(const spinefind_line* ALine) {
  uint64_t count = 0;
  EXPECT_EQ(spinefind_line_point_count(ALine, &count), SPINEFIND_OK);
  TPolyline points(count);
  // The last argument has to stay 0: the status test at the end gets SPINEFIND_E_INVALIDARG when
  // it passes 1.
  for (uint64_t i = 0; i < count; ++i)
    EXPECT_EQ(spinefind_line_point(ALine, i, &points[i].X, &points[i].Y, &points[i].Z, 0), SPINEFIND_OK);
  return points;
}

// Per item: its points as one polyline, or its branches.
std::vector<std::vector<TPolyline>> Detect(const TSpineMesh& AMesh, bool AIs3D, bool AWithContour = true) {
  spinefind_vector* lines = nullptr;
  // One flag decides both the contour pointer and its length, so null is passed together with 0
  // and the two never disagree.
  const spinefind_status status = generateCenterLines(
      AMesh.Points.data(), AMesh.PointCount(), AWithContour ? AMesh.Contour.data() : nullptr,
      AWithContour ? AMesh.Contour.size() : 0, AMesh.Mesh.data(), AMesh.Mesh.size(), AIs3D, true, &lines);
  EXPECT_EQ(status, SPINEFIND_OK);
  std::vector<std::vector<TPolyline>> items;
  uint64_t count = 0;
  EXPECT_EQ(spinefind_vector_count(lines, &count), SPINEFIND_OK);
  for (uint64_t i = 0; i < count; ++i) {
    const spinefind_line* item = nullptr;
    EXPECT_EQ(spinefind_vector_item(lines, i, &item), SPINEFIND_OK);
    // A branch count of 0 means the item is a single line whose points belong to the item itself;
    // otherwise the points are read from the branches. Callers therefore see size 1 for a plain
    // line and the number of branches for a forked one, such as 2 for the L and 3 for the T below.
    uint64_t branches = 0;
    EXPECT_EQ(spinefind_line_branch_count(item, &branches), SPINEFIND_OK);
    // The reference is used only within this round of the loop; the next emplace_back may move the
    // items and leave it dangling.
    std::vector<TPolyline>& polylines = items.emplace_back();
    if (branches == 0) polylines.push_back(PointsOf(item));
    for (uint64_t b = 0; b < branches; ++b) {
      const spinefind_line* branch = nullptr;
      EXPECT_EQ(spinefind_line_branch(item, b, &branch), SPINEFIND_OK);
      polylines.push_back(PointsOf(branch));
    }
  }
  // The points have been copied into items by now, so the result outlives the library's vector.
  // Only the vector is released here, not the item or branch pointers obtained from it.
  EXPECT_EQ(deleteAndNil(&lines), SPINEFIND_OK);
  EXPECT_EQ(lines, nullptr);
  return items;
}

TEST(SpineFind, APilesSpineRunsAlongItsAxis) {
  // 2 x 2 cells around x = y = 1, 12 high.
  const std::vector<std::vector<TPolyline>> items = Detect(VolumeOfCells(ColumnCells(0, 0, 2, 12)), true);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].size(), 1u);
  const TPolyline& line = items[0][0];
  // Each extreme starts at the opposite end of the pile, so a line without points fails both
  // checks after the loop: 12 is not below 1.2 and 0 is not above 10.8.
  double low = 12, high = 0;
  for (const TPoint3& p : line) {
    low = std::min(low, p.Z);
    high = std::max(high, p.Z);
    // Within 5 % of the width (2) of the axis where the pile's ends do not bend it.
    if (p.Z >= 1.2 && p.Z <= 10.8) {
      EXPECT_LE(std::hypot(p.X - 1, p.Y - 1), 0.1) << p.X << " " << p.Y << " " << p.Z;
    }
  }
  // The line has to reach into the lowest and the highest tenth of the pile, 1.2 of 12 at each
  // end. A line that stops short in the middle fails here even if it lies exactly on the axis.
  EXPECT_LE(low, 1.2);
  EXPECT_GE(high, 10.8);
}

// A straight pile's line is its centroid line from foot to head, also where
// its cells stand off the origin and its sides are uneven.
TEST(SpineFind, AStraightPilesLineIsItsCentroidLineFromEndToEnd) {
  struct TCase {
    int X, Y, Width, Height;
  };
  // The three cases vary the offset, the width and the height. An ASSERT that fails inside the
  // loop ends the whole test, so the cases after it do not run.
  for (const TCase& c : {TCase{0, 0, 2, 12}, TCase{3, 5, 2, 4}, TCase{1, 1, 3, 9}}) {
    SCOPED_TRACE(c.Height);
    const std::vector<std::vector<TPolyline>> items =
        Detect(VolumeOfCells(ColumnCells(c.X, c.Y, c.Width, c.Height)), true);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].size(), 1u);
    const TPolyline& line = items[0][0];
    // Exactly two points are required, which also keeps line[0] and line[1] below in range.
    ASSERT_EQ(line.size(), 2u);
    // Dividing by 2.0 keeps the half: the case at x = 1 with width 3 has its centre at 2.5, where
    // an integer division would give 2. The case at (3, 5) with width 2 has its centre at (4, 6).
    const double centreX = c.X + c.Width / 2.0, centreY = c.Y + c.Width / 2.0;
    for (const TPoint3& p : line) {
      EXPECT_NEAR(p.X, centreX, 1e-9);
      EXPECT_NEAR(p.Y, centreY, 1e-9);
    }
    // The line may run upwards or downwards, so the lower end is compared with 0 and the higher
    // one with the height, whichever comes first.
    EXPECT_NEAR(std::min(line[0].Z, line[1].Z), 0, 1e-9);
    EXPECT_NEAR(std::max(line[0].Z, line[1].Z), c.Height, 1e-9);
  }
}

TEST(SpineFind, ALShapedPileGivesTwoBranches) {
  // The column takes x and y from 0 to 1 and is 10 cells high. The leg adds x from 2 to 8 at the
  // two lowest levels, so it starts right beside the column without a gap.
  std::set<TCell> cells = ColumnCells(0, 0, 2, 10);
  for (int x = 2; x < 9; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z) cells.insert({x, y, z});
  const std::vector<std::vector<TPolyline>> items = Detect(VolumeOfCells(cells), true);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].size(), 2u);
  // One branch up the column, one along the leg.
  int vertical = 0, horizontal = 0;
  for (const TPolyline& branch : items[0]) {
    const double dx = std::abs(branch.back().X - branch.front().X), dz = std::abs(branch.back().Z - branch.front().Z);
    // A comparison adds 1 or 0. Only the two ends of a branch count, and one direction must exceed
    // four times the other: a branch rising 8 while moving 1 sideways is vertical, while one at 45
    // degrees counts as neither and makes a check below fail.
    vertical += dz > 4 * dx;
    horizontal += dx > 4 * dz;
  }
  EXPECT_EQ(vertical, 1);
  EXPECT_EQ(horizontal, 1);
}

TEST(SpineFind, ATOfTwoWallsGivesThreeBranches) {
  std::set<TCell> cells;
  // The bar covers x from 0 to 11 and y from 0 to 1. The stem below takes x from 5 to 6 and y from
  // 2 to 9, so it meets the bar in the middle, and the junction splits the bar into two branches
  // with the stem as the third.
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 2; ++y) cells.insert({x, y, 0});
  for (int x = 5; x < 7; ++x)
    for (int y = 2; y < 10; ++y) cells.insert({x, y, 0});
  const TSpineMesh region = RegionOfCells(cells);
  // The same region is given with its contour and with none, and the answer must meet the same
  // checks both ways.
  for (const bool withContour : {true, false}) {
    const std::vector<std::vector<TPolyline>> items = Detect(region, false, withContour);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].size(), 3u);
    for (const TPolyline& branch : items[0])
      for (const TPoint3& p : branch) {
        // The height is compared exactly, without a tolerance: a flat region at z = 0 must yield
        // points at z = 0.
        EXPECT_EQ(p.Z, 0.0);
        // On the walls' middle lines: y = 1 or x = 6.
        EXPECT_TRUE(std::abs(p.Y - 1) < 1e-6 || std::abs(p.X - 6) < 1e-6) << p.X << " " << p.Y;
      }
  }
}

TEST(SpineFind, ABoundaryThatIsNoClosedSurfaceGetsTheStraightAxis) {
  // Two triangles of a strip along x: no closed surface.
  TSpineMesh open;
  // The four corners of a rectangle 4 long and 1 wide. The mesh stays empty, so the two contour
  // triangles are the only connectivity given.
  open.Points = {0, 0, 0, 4, 0, 0, 4, 1, 0, 0, 1, 0};
  open.Contour = {0, 1, 2, 0, 2, 3};
  const std::vector<std::vector<TPolyline>> items = Detect(open, true);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].size(), 1u);
  ASSERT_EQ(items[0][0].size(), 2u);
  // The axis may run either way along x, so only the distance between its ends is checked: the
  // full length of 4. Its y must be 0.5, the middle of the width of 1.
  EXPECT_NEAR(std::abs(items[0][0][1].X - items[0][0][0].X), 4.0, 1e-9);
  EXPECT_NEAR(items[0][0][0].Y, 0.5, 1e-9);
  // Nothing to detect: an empty answer.
  EXPECT_TRUE(Detect(TSpineMesh{}, true).empty());
}

// Degenerate points never reach the skeletonizer, whose contraction of them
// never ended (four points on the x axis ran for ever, memory growing): the
// straight axis of the points stands in, and the vector tells why.
TEST(SpineFind, DegeneratePointsGetTheStraightAxisAndTheReason) {
  const std::vector<int32_t> tet = {0, 1, 2, 3};
  const std::vector<int32_t> faces = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
  // Message is the expected reason and Items the expected number of lines: 1 where the straight
  // axis stands in, 0 where all points coincide and no direction exists. Point numbers in the
  // messages count from 0: points 2 and 3 of the fourth case are both (0, 1, 0). In the case with
  // the flat part, points 4 to 7 all have z = 5 and so enclose nothing, though the first four form
  // a proper tetrahedron.
  const struct {
    const char* Name;
    std::vector<double> Points;
    std::vector<int32_t> Contour, Mesh;
    bool Is3D;
    const char* Message;
    std::size_t Items;
  } cases[] = {
      {"on the x axis",
       {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0},
       {},
       tet,
       true,
       "the points of the surface lie on one line",
       1},
      {"on the x axis, with faces",
       {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0},
       faces,
       tet,
       true,
       "the points of the surface lie on one line",
       1},
      {"in a plane",
       {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0},
       {},
       tet,
       true,
       "the points of the surface lie in one plane",
       1},
      {"two at one place",
       {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1},
       {},
       {0, 1, 2, 4, 0, 1, 3, 4},
       true,
       "points 2 and 3 of the surface coincide",
       1},
      {"all at one place",
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
       {},
       tet,
       true,
       "all points of the surface coincide",
       0},
      {"a flat part beside a tetrahedron",
       {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5, 6, 5, 5, 5, 6, 5, 6, 6, 5},
       {},
       {0, 1, 2, 3, 4, 5, 6, 7},
       true,
       "a part of the surface encloses no volume",
       1},
      {"a region on a line",
       {0, 0, 0, 1, 0, 0, 2, 0, 0},
       {},
       {0, 1, 2},
       false,
       "the boundary's edges form no closed loops",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    spinefind_vector* lines = nullptr;
    // Degenerate input is still answered with SPINEFIND_OK, so a caller learns of the fallback
    // only from the message. The point count is the number of coordinates divided by 3: 12 numbers
    // are four points.
    ASSERT_EQ(generateCenterLines(c.Points.data(), c.Points.size() / 3, c.Contour.data(), c.Contour.size(),
                                  c.Mesh.data(), c.Mesh.size(), c.Is3D, false, &lines),
              SPINEFIND_OK);
    const char* message = nullptr;
    EXPECT_EQ(spinefind_vector_message(lines, &message), SPINEFIND_OK);
    EXPECT_STREQ(message, c.Message);
    uint64_t count = 0;
    EXPECT_EQ(spinefind_vector_count(lines, &count), SPINEFIND_OK);
    EXPECT_EQ(count, c.Items);
    EXPECT_EQ(deleteAndNil(&lines), SPINEFIND_OK);
  }
  // A skeleton made leaves no message.
  spinefind_vector* lines = nullptr;
  const TSpineMesh pile = VolumeOfCells(ColumnCells(0, 0, 2, 10));
  ASSERT_EQ(generateCenterLines(pile.Points.data(), pile.PointCount(), pile.Contour.data(), pile.Contour.size(),
                                pile.Mesh.data(), pile.Mesh.size(), true, false, &lines),
            SPINEFIND_OK);
  const char* message = nullptr;
  EXPECT_EQ(spinefind_vector_message(lines, &message), SPINEFIND_OK);
  EXPECT_STREQ(message, "");
  EXPECT_EQ(spinefind_vector_message(nullptr, &message), SPINEFIND_E_POINTER);
  EXPECT_EQ(deleteAndNil(&lines), SPINEFIND_OK);
}

TEST(SpineFind, WrongArraysAndPositionsGetStatuses) {
  const double points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  // With four points the valid indices are 0 to 3, so 4 is just past the end and -1 just before
  // the start. The same tet is also refused when only three points are announced, because its
  // index 3 is then out of range.
  const int32_t tet[] = {0, 1, 2, 3}, outside[] = {0, 1, 2, 4}, negative[] = {0, 1, -1, 3};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double withNaN[] = {0, 0, 0, 1, 0, 0, 0, nan, 0, 0, 0, 1};
  spinefind_vector* lines = nullptr;
  struct TCase {
    const double* Points;
    uint64_t PointCount;
    const int32_t* Mesh;
    uint64_t MeshCount;
    spinefind_status Expected;
  };
  // A count of 3 is an invalid argument rather than a bounds error, as a volume mesh takes four
  // indices for each element.
  const TCase cases[] = {
      {nullptr, 4, tet, 4, SPINEFIND_E_POINTER},    {points, 4, nullptr, 4, SPINEFIND_E_POINTER},
      {points, 4, tet, 3, SPINEFIND_E_INVALIDARG},  {points, 4, outside, 4, SPINEFIND_E_BOUNDS},
      {points, 4, negative, 4, SPINEFIND_E_BOUNDS}, {points, 3, tet, 4, SPINEFIND_E_BOUNDS},
      {withNaN, 4, tet, 4, SPINEFIND_E_INVALIDARG}, {points, 4, tet, 4, SPINEFIND_OK},
  };
  // The only accepted case comes last, because its vector stays in lines until the deletions after
  // the loop. A refused case placed behind it would start with a non-null lines and upset the null
  // check.
  for (const TCase& c : cases) {
    EXPECT_EQ(generateCenterLines(c.Points, c.PointCount, nullptr, 0, c.Mesh, c.MeshCount, true, false, &lines),
              c.Expected);
    EXPECT_EQ(lines == nullptr, c.Expected != SPINEFIND_OK);
    if (c.Expected != SPINEFIND_OK) continue;
    const spinefind_line* item = nullptr;
    uint64_t count = 0;
    EXPECT_EQ(spinefind_vector_count(lines, &count), SPINEFIND_OK);
    // The count itself is the first position past the end.
    EXPECT_EQ(spinefind_vector_item(lines, count, &item), SPINEFIND_E_BOUNDS);
    ASSERT_EQ(spinefind_vector_item(lines, 0, &item), SPINEFIND_OK);
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(spinefind_line_point(item, 0, &x, &y, &z, 1), SPINEFIND_E_INVALIDARG);
    EXPECT_EQ(spinefind_line_point(item, 1000, &x, &y, &z, 0), SPINEFIND_E_BOUNDS);
    // The item is a plain line without branches, so even position 0 is out of bounds. The item
    // pointer also serves as the output here and is not used again afterwards.
    EXPECT_EQ(spinefind_line_branch(item, 0, &item), SPINEFIND_E_BOUNDS);
    EXPECT_EQ(spinefind_line_point_count(nullptr, &count), SPINEFIND_E_POINTER);
  }
  EXPECT_EQ(generateCenterLines(points, 4, nullptr, 0, tet, 4, true, false, nullptr), SPINEFIND_E_POINTER);
  EXPECT_EQ(deleteAndNil(&lines), SPINEFIND_OK);
  // The first deletion has set lines to null, and deleting null again is accepted. Only a missing
  // address of the pointer, as in the next line, is an error.
  EXPECT_EQ(deleteAndNil(&lines), SPINEFIND_OK);
  EXPECT_EQ(deleteAndNil(nullptr), SPINEFIND_E_POINTER);
}

}  // namespace spinefind_test
}  // namespace qvx::test
