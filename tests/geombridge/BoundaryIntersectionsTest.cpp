/*
 * Runs checkBoundaryEdgeIntersections on small closed UV loops and judges it by its return value,
 * by the text it logs and by the view files it writes. A check builds a point table, turns it into
 * nodes with loopOver and reads the outcome back through a LogFile, whose folder also holds the
 * debug views. The pair count is not returned but stands in the first log line, so the tests
 * compare the start of that text. The loop closes from the last point back to the first, which
 * makes those two edges neighbours as well.
 */
#include "geombridge/BoundaryIntersections.h"
#include "geombridge/ConversionLog.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvx::test {
namespace boundary_intersections_test {

namespace fs = std::filesystem;

// A loop over the UV points in order, each node lifted to z = 0.5 as its Cartesian point.
std::vector<BoundaryNode> loopOver(const std::vector<gp_Pnt2d>& uv) {
  // The uvIndex of a node equals its position, so loop and table match one to one; the test of bad
  // tables breaks this on purpose. The height 0.5 tells XYZ views from UV views, which are written
  // with z = 0.
  std::vector<BoundaryNode> loop;
  for (std::size_t i = 0; i < uv.size(); ++i) loop.push_back({gp_Pnt(uv[i].X(), uv[i].Y(), 0.5), i});
  return loop;
}

// A log file of its own in a temporary folder, read back as text.
struct LogFile {
  // The order of these members matters: path is built from folder and log from path. On
  // destruction the log goes first and the folder last.
  ScopedTempFolder folder;
  fs::path path = fs::path(folder.Folder()) / "conversion.log";
  ConversionLog log{path};
  std::string text() const { return ScopedTempFolder::ReadPath(path.string()); }
  // Kept apart from conversion.log, so that a check for an empty folder sees only the views.
  // Calling it again is harmless, since create_directories accepts a folder that exists.
  fs::path debugFolder() const {
    const fs::path debug = fs::path(folder.Folder()) / "debug";
    fs::create_directories(debug);
    return debug;
  }
};

// Whether two segments in general position cross (no three points collinear).
bool segmentsCross(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& c, const gp_Pnt2d& d) {
  // The sign of the cross product tells on which side of the line pq the point r lies. For p = (1,
  // 0) and q = (0, 1), the point (1, 1) gives -1 and (0, 0) gives 1, so they lie on opposite
  // sides. Zero counts as the negative side, hence the demand for general position.
  const auto side = [](const gp_Pnt2d& p, const gp_Pnt2d& q, const gp_Pnt2d& r) {
    return (q.X() - p.X()) * (r.Y() - p.Y()) - (q.Y() - p.Y()) * (r.X() - p.X()) > 0;
  };
  return side(a, b, c) != side(a, b, d) && side(c, d, a) != side(c, d, b);
}

}  // namespace boundary_intersections_test

using namespace boundary_intersections_test;

TEST(BoundaryIntersectionsTest, AConvexBoundaryHasNoCrossingAndWritesNoFiles) {
  LogFile log;
  const std::vector<gp_Pnt2d> uv{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const fs::path debug = log.debugFolder();
  EXPECT_TRUE(checkBoundaryEdgeIntersections(loopOver(uv), uv, log.log, debug));
  // The whole text is compared, so a further line in the log would fail the test too.
  EXPECT_EQ(log.text(), "0 intersecting boundary edge pairs\n");
  EXPECT_TRUE(fs::is_empty(debug));
}

TEST(BoundaryIntersectionsTest, AFoldCountsOnePairAndWritesNumberedViews) {
  LogFile log;
  // A bow tie: the second and the fourth edge cross at (0.5, 0.5).
  const std::vector<gp_Pnt2d> uv{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const fs::path debug = log.debugFolder();
  EXPECT_FALSE(checkBoundaryEdgeIntersections(loopOver(uv), uv, log.log, debug));
  EXPECT_FALSE(checkBoundaryEdgeIntersections(loopOver(uv), uv, log.log, debug));

  // Both calls wrote two files; the second call's number follows the first's.
  std::vector<std::string> names;
  // A directory iterator gives no fixed order, so the names are sorted; uv then comes before xyz.
  for (const auto& entry : fs::directory_iterator(debug)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 4u);
  const std::string prefix = "intersecting_edges_uv__";
  // The starting number is read from the first name instead of being assumed; stoull stops at the
  // dot before the extension.
  const std::uint64_t first = std::stoull(names[0].substr(prefix.size()));
  EXPECT_EQ(names, (std::vector<std::string>{prefix + std::to_string(first) + ".pos",
                                             prefix + std::to_string(first + 1) + ".pos",
                                             "intersecting_edges_xyz__" + std::to_string(first) + ".pos",
                                             "intersecting_edges_xyz__" + std::to_string(first + 1) + ".pos"}));

  // Both edges of the pair appear, the one from (1, 0) to (0, 1) with value 0 and the one from (1,
  // 1) to (0, 0) with value 1.
  const fs::path xyz = debug / ("intersecting_edges_xyz__" + std::to_string(first) + ".pos");
  EXPECT_EQ(ScopedTempFolder::ReadPath(xyz.string()),
            "View \"intersecting UV contour edges XYZ counterparts\"{\n"
            "SL(1, 0, 0.5, 0, 1, 0.5){0, 0};\n"
            "SL(1, 1, 0.5, 0, 0, 0.5){1, 1};\n"
            "};\n");
  const fs::path uvFile = debug / (prefix + std::to_string(first) + ".pos");
  EXPECT_EQ(ScopedTempFolder::ReadPath(uvFile.string()),
            "View \"intersecting UV contour edges\"{\n"
            "SL(1, 0, 0, 0, 1, 0){0, 0};\n"
            "SL(1, 1, 0, 0, 0, 0){1, 1};\n"
            "};\n");

  const std::string text = log.text();
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(text.rfind("WARNING: 1 intersecting boundary edge pairs. Intersecting boundary edges may occur", 0), 0u)
      << text;
  EXPECT_NE(text.find("Wrote out debug file '\"" + xyz.string() + "\"'\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Wrote out debug file '\"" + uvFile.string() + "\"'\n"), std::string::npos) << text;
}

TEST(BoundaryIntersectionsTest, TouchingCountsButNeighboursNever) {
  LogFile log;
  // Node 3 touches the first edge inside; the last edge lies along the first but shares node 0.
  const std::vector<gp_Pnt2d> uv{{0, 0}, {2, 0}, {2, 2}, {1, 0}};
  // Only two pairs are not neighbours. Edges 0 and 2 touch at (1, 0) and count; edge 1 at x = 2
  // stays clear of edge 3, which ends at x = 1. Without a debug folder the result and the warning
  // are the same in kind.
  EXPECT_FALSE(checkBoundaryEdgeIntersections(loopOver(uv), uv, log.log, std::nullopt));
  EXPECT_EQ(log.text().rfind("WARNING: 1 intersecting", 0), 0u) << log.text();
}

TEST(BoundaryIntersectionsTest, CountsEveryCrossingOfARandomLoop) {
  std::mt19937 random(44);
  std::uniform_real_distribution<double> coordinate(0.0, 1.0);
  std::vector<gp_Pnt2d> uv;
  // The seed is fixed, but the distribution may give other values with another standard library,
  // so the expected count is worked out below and not written down as a number.
  for (int i = 0; i < 150; ++i) uv.emplace_back(coordinate(random), coordinate(random));
  std::size_t expected = 0;
  const std::size_t n = uv.size();
  // Brute force over the pairs that share no node, each taken once: 150 * 147 / 2 = 11025.
  // Starting at i + 2 skips the next edge and keeps i + 1 inside the table; only j + 1 has to wrap
  // round.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge neighbours the first
      if (segmentsCross(uv[i], uv[i + 1], uv[j], uv[(j + 1) % n])) ++expected;
    }
  // Guards against a loop with so few crossings that the comparison would prove little.
  ASSERT_GT(expected, 100u);
  LogFile log;
  EXPECT_FALSE(checkBoundaryEdgeIntersections(loopOver(uv), uv, log.log, std::nullopt));
  EXPECT_EQ(log.text().rfind("WARNING: " + std::to_string(expected) + " intersecting", 0), 0u) << log.text();
}

TEST(BoundaryIntersectionsTest, BadUvTablesAreRefused) {
  ConversionLog silent;
  const std::vector<gp_Pnt2d> uv{{0, 0}, {1, 0}, {1, 1}};
  std::vector<BoundaryNode> loop = loopOver(uv);
  // The table has three entries, so index 3 is the first one past its end.
  loop[2].uvIndex = 3;
  EXPECT_THROW(checkBoundaryEdgeIntersections(loop, uv, silent, std::nullopt), std::out_of_range);
  const std::vector<gp_Pnt2d> broken{{0, 0}, {1, std::nan("")}, {1, 1}};
  EXPECT_THROW(checkBoundaryEdgeIntersections(loopOver(broken), broken, silent, std::nullopt), std::invalid_argument);
}

}  // namespace qvx::test
