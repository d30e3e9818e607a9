/*
 * Runs the conversion of a triangle soup to a face step by step and then as a whole: cleaning,
 * splitting into regions, statistics, parameterization, the check for inverted triangles, scaling
 * of the parameter plane and the debug view file. Tests that need a log or settings run in a
 * fixture with a folder of their own; they write settings files there first, call the conversion,
 * then read the log back as text. Because the log gathers the text of successive calls, a test
 * that must see one call alone rebuilds the folder in between. Failures show up in three ways: as
 * exceptions carrying a code, as standard exceptions for bad indices or face sizes, and as empty
 * optionals.
 */
#include "GeomBridgeTestSupport.h"
#include "TriangleSoupFixtures.h"

#include "geombridge/ConversionLog.h"
#include "geombridge/DiscreteSurfaceConversion.h"
#include "geombridge/ImporterException.h"

#include <BRepCheck_Analyzer.hxx>
#include <TopExp_Explorer.hxx>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace qvx::test {
namespace discrete_surface_conversion_test {

namespace fs = std::filesystem;

// A host folder of our own with a toggles folder, and a conversion log in it.
class ConversionFolder : public ::testing::Test {
protected:
  // Two tests also call this by hand after TearDown to get a blank log halfway through, so it must
  // stay repeatable within one test.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name keeps tests apart and the process id keeps parallel runs apart, so none
    // deletes the folder of another.
    folder = fs::temp_directory_path() /
             (std::string("geombridge_conversion_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // An ofstream does not create directories, so the toggles folder has to exist before a test
    // writes a settings file.
    fs::create_directories(folder / "toggles");
    log = ConversionLog(folder / "log" / "conversion.log");
  }
  void TearDown() override { fs::remove_all(folder); }

  // Opening the stream truncates the file, so a second call replaces the earlier settings instead
  // of adding to them. Several settings go into one text, one per line.
  void settings(const std::string& text) const {
    std::ofstream(folder / "toggles" / "DISCRETE_IMPORT_ADVANCED_SETTINGS") << text;
  }
  void switchOn(const char* name) const { std::ofstream(folder / "toggles" / name) << ""; }
  // Built anew for each call, so settings written between two conversions in one test reach the
  // second one.
  DebugToggles toggles() const { return DebugToggles(folder); }
  // A log file that does not exist reads as an empty string, so a check for an empty log also
  // passes when nothing created the file.
  std::string logText() const {
    std::ifstream file(folder / "log" / "conversion.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Takes the soup by value because the conversion changes the points and triangles it is given;
  // the caller's soup stays as it was. A test that wants to see those changes calls
  // parameterizeDiscreteSurface directly.
  ParameterizationResult parameterize(TriangleSoup soup) {
    return parameterizeDiscreteSurface(soup.points, soup.triangles, log, toggles());
  }

  fs::path folder;
  ConversionLog log;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Two flat triangles apart from each other.
TriangleSoup twoPatches() {
  // The two triangles have no node in common, so no edge connects them and they form two regions.
  return {{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0), gp_Pnt(5, 1, 0)},
          {{0, 1, 2}, {3, 4, 5}}};
}

}  // namespace discrete_surface_conversion_test

using namespace discrete_surface_conversion_test;

TEST_F(ConversionFolder, CleaningMergesEqualPointsDropsUnusedOnesAndDegenerateFaces) {
  // Point 4 repeats point 1, point 5 is unused; the last face loses a corner to the duplicate.
  std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0),
                             gp_Pnt(1, 1, 0), gp_Pnt(1, 0, 0), gp_Pnt(9, 9, 9)};
  // With 4 renamed to 1, the second face becomes {1, 3, 2} and the third {1, 1, 3}, which is
  // dropped. The empty face stays in the list and is not counted as degenerate, hence the warning
  // about just 1.
  MeshTriangles faces{{0, 1, 2}, {4, 3, 2}, {1, 4, 3}, {}};
  cleanPointsAndFaces(points, faces, log);
  EXPECT_EQ(points.size(), 4u);
  EXPECT_EQ(faces, (MeshTriangles{{0, 1, 2}, {1, 3, 2}, {}}));
  const std::string text = logText();
  EXPECT_TRUE(contains(text,
                       "Number of unique points after removal of duplicates and filtering of unused points: 4 "
                       "(originally: 6).\n"));
  EXPECT_TRUE(contains(text, "WARNING: 1 degenerate triangles have been removed."));

  // Clean input logs nothing; an index beyond the points is refused.
  ConversionFolder::TearDown();
  // Without the new folder the text of the first call would still be in the log and the check for
  // an empty one would fail.
  ConversionFolder::SetUp();
  cleanPointsAndFaces(points, faces, log);
  EXPECT_EQ(logText(), "");
  // Cleaning has left 4 points, so index 7 names none of them.
  MeshTriangles beyond{{0, 1, 7}};
  EXPECT_THROW(cleanPointsAndFaces(points, beyond, log), std::out_of_range);
}

TEST(DiscreteSurfaceConversion, RegionsComeInOrderOfTheirLowestTriangleBreadthFirst) {
  // Triangle 3 joins triangle 0 across edge 11-12, although it comes after the second region has
  // begun. In that region 1-2 leads from triangle 1 to triangle 2, and 2-3 from there to triangle
  // 4.
  const MeshTriangles faces{{10, 11, 12}, {0, 1, 2}, {1, 3, 2}, {11, 13, 12}, {2, 3, 4}};
  EXPECT_EQ(splitIntoConnectedRegions(faces),
            (std::vector<MeshTriangles>{{{10, 11, 12}, {11, 13, 12}}, {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}}}));
  // A face of four nodes is refused with a logic_error, not split into triangles.
  EXPECT_THROW(splitIntoConnectedRegions({{0, 1, 2, 3}}), std::logic_error);
}

// Each soup breaks one condition for a map to the plane, and the code tells which. One log serves
// all cases, as the folder is not reset between them.
TEST_F(ConversionFolder, BadSurfacesFailWithTheirCodes) {
  struct Case {
    const char* name;
    TriangleSoup soup;
    int code;
  };
  // Edge 0-1 belongs to all three triangles, so the surface branches there.
  TriangleSoup threeOnAnEdge{{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, -1, 0), gp_Pnt(0, 0, 1)},
                             {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}};
  TriangleSoup moebius;
  for (int i = 0; i < 4; ++i)
    moebius.points.emplace_back(std::cos(i * std::numbers::pi / 2), std::sin(i * std::numbers::pi / 2), 0);
  for (int i = 0; i < 4; ++i)
    moebius.points.emplace_back(1.5 * std::cos(i * std::numbers::pi / 2), 1.5 * std::sin(i * std::numbers::pi / 2),
                                0.3);
  // Nodes 0 to 3 are the inner ring, 4 to 7 the outer one. The first three quads join inner to
  // inner and outer to outer; the last joins inner 3 to outer 4 and outer 7 to inner 0, which is
  // the half twist. An untwisted ring would end in {3, 0, 4}, {3, 4, 7}.
  moebius.triangles = {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 4, 0}, {3, 0, 7}};
  const Case cases[] = {
      {"tetrahedron", makeTetrahedron(), 9},
      {"two patches", twoPatches(), 8},
      {"three triangles on an edge", threeOnAnEdge, 6},
      {"moebius strip", moebius, 7},
      {"most of a sphere", makeOpenSphere(30.0 * std::numbers::pi / 180.0, 16), 5},
  };
  for (const Case& c : cases) {
    try {
      parameterize(c.soup);
      // Reached only when the call returns normally. It does not abort the test, so the remaining
      // cases still run.
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const ImporterException& error) {
      EXPECT_EQ(error.getErrorCode(), c.code) << c.name << ": " << error.what();
    }
  }
  // A surface whose points all coincide has no border of any length: the map fails, and so does
  // the conversion.
  TriangleSoup collapsed = makeFlatDisc(2, 8);
  for (gp_Pnt& point : collapsed.points) point = gp_Pnt(7, 7, 7);
  // This failure comes back as an empty optional and a log line, not as an ImporterException, so
  // callers have to check uvPoints as well.
  EXPECT_FALSE(parameterize(collapsed).uvPoints.has_value());
  EXPECT_TRUE(contains(logText(), "ERROR: parameterization failed."));

  // The closed surface failed after its statistics were logged; the folded one after the report
  // of its border crossings and inverted triangles.
  const std::string text = logText();
  // The row holds the 4 points and 4 triangles of the tetrahedron, the first case.
  EXPECT_TRUE(contains(text, "#points  #triangles  min. edge length  min. angle (degrees)\n4        4"));
  EXPECT_TRUE(contains(text, "intersecting boundary edge pairs"));
  EXPECT_TRUE(contains(text, " inverted triangles"));

  // Allowed to stay folded, the map is returned with a warning.
  settings("fail_not_one_to_one 0");
  const ParameterizationResult result = parameterize(makeOpenSphere(30.0 * std::numbers::pi / 180.0, 16));
  ASSERT_TRUE(result.uvPoints.has_value());
  EXPECT_FALSE(result.holeLoops.has_value());
  EXPECT_TRUE(contains(logText(), "WARNING: surface parameterization is not one-to-one! Trying to proceed anyway.\n"));
}

TEST_F(ConversionFolder, DebugFilesOfFoldedMapsAreNumberedThroughTheProcess) {
  // The first setting is needed to get past the folded map without an exception.
  settings("fail_not_one_to_one 0\nwrite_debug_files 1");
  parameterize(makeOpenSphere(30.0 * std::numbers::pi / 180.0, 16));
  parameterize(makeOpenSphere(30.0 * std::numbers::pi / 180.0, 16));
  std::vector<std::uint64_t> numbers;
  for (const auto& entry : fs::directory_iterator(folder / "log")) {
    const std::string name = entry.path().filename().string();
    // The prefix is 17 characters long; stoull reads the digits after it and stops at the first
    // other character, so the extension does no harm.
    if (name.rfind("input_triangles__", 0) == 0) numbers.push_back(std::stoull(name.substr(17)));
  }
  ASSERT_EQ(numbers.size(), 2u);
  // A directory iterator gives its entries in no particular order.
  std::sort(numbers.begin(), numbers.end());
  // Only the difference is checked: the count belongs to the process, so tests run earlier may
  // have moved its start.
  EXPECT_EQ(numbers[1], numbers[0] + 1);
  EXPECT_TRUE(fs::exists(folder / "log" / ("uv_triangles__" + std::to_string(numbers[0]) + ".pos")));
  EXPECT_TRUE(contains(logText(), "Wrote out debug file '\""));
}

TEST(DiscreteSurfaceConversion, PosFileIsAGmshView) {
  const fs::path path = fs::temp_directory_path() / ("geombridge_pos_" + std::to_string(::getpid()) + ".pos");
  writeTrianglesPosFile({{0, 1, 2}}, {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0)}, {1.0}, path);
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  // The one value given for the triangle is written three times, once for each corner.
  EXPECT_EQ(text.str(), "View \"surface triangles\" {\nST(0, 0, 0, 1, 0, 0, 0, 1, 0){1,1,1};\n};");
  EXPECT_THROW(writeTrianglesPosFile({{0, 1, 2}}, {gp_Pnt(0, 0, 0)}, {1.0}, path), std::out_of_range);
  fs::remove(path);
}

// Orientation is judged by majority. In the first call both triangles have negative signed area in
// the plane, so 0 are inverted. In the second, {0, 1, 2} is positive and {1, 2, 3} negative, one
// each, so 1 is reported.
TEST_F(ConversionFolder, InvertedTrianglesCountTheSmallerOrientation) {
  const std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(1, 1, 0)};
  // Mirrored as a whole: nothing inverted.
  reportInvertedTriangles({{0, 1, 2}, {1, 3, 2}}, {gp_Pnt2d(0, 0), gp_Pnt2d(-1, 0), gp_Pnt2d(0, 1), gp_Pnt2d(-1, 1)},
                          points, log, std::nullopt);
  // One of two turned over.
  reportInvertedTriangles({{0, 1, 2}, {1, 2, 3}}, {gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(0, 1), gp_Pnt2d(1, 1)},
                          points, log, std::nullopt);
  const std::string text = logText();
  // The first report ends with its line of 0 and adds no warning, so the warning of the second
  // report follows directly.
  EXPECT_TRUE(contains(text, "0 inverted triangles\nWARNING: 1 inverted triangles out of 2."));
  EXPECT_THROW(reportInvertedTriangles({{0, 1, 9}}, {gp_Pnt2d(0, 0)}, points, log, std::nullopt), std::out_of_range);
}

TEST_F(ConversionFolder, ParameterPlaneIsScaledWhenItsShortestEdgeIsTooShort) {
  struct Case {
    double shortest;
    const char* settings;
    double factor;
    const char* logged;
  };
  // The automatic factor lifts 5e-9 to 5e-6, while 1e-6 and above stay untouched and 1e-11 gets
  // only a warning. A factor from the settings applies even where the edge of 1e-3 is long enough,
  // and is logged even when it is 1.
  const Case cases[] = {
      {1e-6, "", 1.0, ""},
      {2e-6, "", 1.0, ""},
      {1e-11, "", 1.0, "WARNING: automatic scaling of UV-space is not performed, because the shortest edge is 1e-11"},
      {5e-9, "", 1000.0,
       "Performed automatic scaling of UV-space with factor 1000. Shortest edge in UV-space is now 5e-06."},
      {1e-3, "uvspace_scaling_factor 1", 1.0, "Performed user-defined scaling of UV-space with factor 1."},
      {1e-3, "uvspace_scaling_factor 2.5", 2.5, "Performed user-defined scaling of UV-space with factor 2.5."},
  };
  for (const Case& c : cases) {
    // Each case needs a log of its own, above all those that expect no text.
    ConversionFolder::TearDown();
    ConversionFolder::SetUp();
    settings(c.settings);
    // A right triangle whose legs are the shortest edge and ten times it.
    std::vector<gp_Pnt2d> uv{gp_Pnt2d(0, 0), gp_Pnt2d(c.shortest, 0), gp_Pnt2d(0, 10 * c.shortest)};
    scaleUvSpace(uv, {{0, 1, 2}}, log, toggles().readDiscreteImportSettings());
    // The points are scaled in place, so the far end of the shortest leg shows the factor
    // directly.
    EXPECT_DOUBLE_EQ(uv[1].X(), c.shortest * c.factor) << c.shortest;
    const std::string text = logText();
    if (*c.logged == '\0') EXPECT_EQ(text, "") << c.shortest;
    else EXPECT_TRUE(contains(text, c.logged)) << text;
  }
  std::vector<gp_Pnt2d> uv{gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)};
  EXPECT_THROW(scaleUvSpace(uv, {{0, 1}}, log, {}), std::logic_error);
}

TEST(DiscreteSurfaceConversion, StatisticsBinEdgeLengthsByDecade) {
  // Edges of 1, 1 and sqrt 2: one decade [1, 10].
  MeshStatistics plain = computeMeshStatistics({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0)}, {{0, 1, 2}});
  EXPECT_DOUBLE_EQ(plain.minEdgeLength, 1.0);
  EXPECT_NEAR(plain.minAngle, 45.0, 1e-12);
  EXPECT_EQ(plain.bins, (std::vector<std::pair<double, double>>{{1.0, 10.0}}));
  EXPECT_EQ(plain.counts, (std::vector<std::uint64_t>{3}));

  // Edges from 0.001 to about 50: five decades, the last reaching down to 10^-3.
  const std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0), gp_Pnt(0.001, 0, 0), gp_Pnt(0, 50, 0), gp_Pnt(0, 0, 5)};
  const MeshStatistics spread = computeMeshStatistics(points, {{0, 1, 2}, {0, 3, 1}});
  ASSERT_EQ(spread.bins.size(), 5u);
  EXPECT_DOUBLE_EQ(spread.bins.front().second, 100.0);
  EXPECT_DOUBLE_EQ(spread.bins.back().first, 0.001);
  // Bins run from the longest decade down: two edges near 50, two near 5, none in the next two
  // decades, and one of 0.001. That last edge belongs to both triangles but counts once, giving 5
  // edges and not 6.
  EXPECT_EQ(spread.counts, (std::vector<std::uint64_t>{2, 2, 0, 0, 1}));

  // Spread over more than seven decades: seven bins.
  const MeshStatistics wide =
      computeMeshStatistics({gp_Pnt(0, 0, 0), gp_Pnt(1e-9, 0, 0), gp_Pnt(0, 1, 0)}, {{0, 1, 2}});
  // Nine decades lie between 1e-9 and 1, so seven bins cannot each be one decade; the lowest still
  // starts at the shortest edge.
  EXPECT_EQ(wide.bins.size(), 7u);
  EXPECT_DOUBLE_EQ(wide.bins.back().first, 1e-9);

  // Indices are taken whole: one that is 2^32 beyond a valid one names no point.
  EXPECT_THROW(
      computeMeshStatistics({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0)}, {{0, 1, (std::size_t{1} << 32) + 2}}),
      std::out_of_range);
  // A triangle that repeats a node is refused here; cleanPointsAndFaces drops such triangles
  // beforehand.
  EXPECT_THROW(computeMeshStatistics({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}, {{0, 0, 1}}), std::logic_error);
  EXPECT_TRUE(computeMeshStatistics({}, {}).bins.empty());
}

TEST_F(ConversionFolder, FlatDiscBecomesOneFaceOfItsOwnTriangles) {
  const TriangleSoup disc = makeFlatDisc(6, 24);
  const std::optional<TopoDS_Shape> face = convertTrianglesToFace(disc.points, disc.triangles, log, toggles());
  ASSERT_TRUE(face.has_value());
  EXPECT_TRUE(BRepCheck_Analyzer(*face).IsValid());
  // The parameters are computed here, not taken from the plan, yet the area has to match that of
  // the soup in space.
  EXPECT_NEAR(shapeObject(*face)->getArea(), soupArea(disc), 1e-12);
  const std::string text = logText();
  EXPECT_TRUE(contains(text, "Edge length distribution:\n    ["));
  EXPECT_FALSE(contains(text, "WARNING"));
}

TEST_F(ConversionFolder, SimplificationIsLoggedBeforeAndAfter) {
  settings("simplify_surface_shortest_edge 0.3");
  // 10 x 10 cells give 11 x 11 = 121 nodes and 200 triangles, the row looked for in the log.
  const TriangleSoup sheet = makeGridSheet(10, 10, [](double x, double y) { return 0.01 * x * y; });
  TriangleSoup fine = sheet;
  // Shrinks the cells to a width of 0.1, well below the shortest edge of 0.3 asked for, so there
  // is something to simplify.
  for (gp_Pnt& point : fine.points) point.SetCoord(point.X() * 0.1, point.Y() * 0.1, point.Z() * 0.1);
  const ParameterizationResult result = parameterize(fine);
  ASSERT_TRUE(result.uvPoints.has_value());
  const std::string text = logText();
  EXPECT_TRUE(contains(text, "121      200"));
  EXPECT_TRUE(contains(text, "[before simplification]"));
  EXPECT_TRUE(contains(text, "[after simplification]"));
}

TEST_F(ConversionFolder, InnerHolesAreFilledAndCutOutAgainWhenDetectionIsOn) {
  const TriangleSoup holed = makeSheetWithHole();
  switchOn("ENABLE_ADVANCED_HOLE_DETECTION");
  // A copy, because the filling triangles are added to the soup passed in; comparing it with the
  // untouched one shows that they were.
  TriangleSoup filled = holed;
  const ParameterizationResult result = parameterizeDiscreteSurface(filled.points, filled.triangles, log, toggles());
  ASSERT_TRUE(result.holeLoops.has_value());
  ASSERT_EQ(result.holeLoops->size(), 1u);
  EXPECT_EQ(result.holeLoops->front().size(), 6u);
  EXPECT_GT(filled.triangles.size(), holed.triangles.size());
  ASSERT_TRUE(result.uvPoints.has_value());
  // The parameters belong to the filled soup, one for each of its points, and would not
  // necessarily fit the soup before filling.
  EXPECT_EQ(result.uvPoints->size(), filled.points.size());

  const std::optional<TopoDS_Shape> face = convertTrianglesToFace(holed.points, holed.triangles, log, toggles());
  ASSERT_TRUE(face.has_value());
  EXPECT_EQ(wireCountOf(*face), 2);
  // The area is that of the soup with its hole, so the filling helped the map but is not part of
  // the face.
  EXPECT_NEAR(shapeObject(*face)->getArea(), soupArea(holed), 1e-9);
}

}  // namespace qvx::test
