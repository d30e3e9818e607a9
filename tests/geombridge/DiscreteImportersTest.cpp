/*
 * Each test writes a small mesh file or text, hands it to a reader or importer and checks what
 * comes out: points, triangles, error and warning codes, and log text. The import tests go through
 * one helper that runs an importer in a temporary folder and gathers its results. The conversion
 * into faces is replaced by a fake that records the points and triangles it receives, so a test
 * can prove what reached it, or that nothing did. The same fake carries the settings and can be
 * told to fail at a given call. Its address goes to the importer, so it must live as long as the
 * importer does.
 */
#include "geombridge/DiscreteImporters.h"

#include "geombridge/ImporterException.h"

#include "tests/geombridge/ImporterTestSupport.h"
#include "tests/geombridge/TriangleFiles.h"
#include "tests/support/FakeDiscreteSurfaceSteps.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace qvx::test {
namespace discrete_importers_test {

// An empty part is found in any text, so an empty expectation proves nothing.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Holds plain copies, so a run can be examined after its importer and folder are gone. Codes keep
// the order in which the importer lists them, duplicates included.
struct ImportRun {
  bool imported = false;
  std::vector<int> errors;
  std::vector<int> warnings;
  std::size_t objects = 0;
  std::string log;
};

// The order matters: the log file is named before the import starts, and closed before it is read
// back, so that the text is complete. The log is read while the folder still exists, and of the
// objects only their number is kept.
ImportRun runImport(WImporter& importer, const ScopedTempFolder& folder, const std::string& path) {
  importer.setLogFile(folder.Path("import.log").c_str());
  ImportRun run;
  run.imported = importer.import(path.c_str(), 1.0);
  run.errors = errorsOf(importer);
  run.warnings = warningsOf(importer);
  run.objects = takeObjects(importer).size();
  importer.closeLog();
  run.log = folder.ReadFile("import.log");
  return run;
}

// ---- STL ----

TEST(StlReading, EqualCornersShareOnePointAndCornersOneBitApartStayTwo) {
  const float x = 1.0f;
  // The next float above 1 is about 1.00000012. Points are shared on exact equality only, so a
  // reader that merged within a tolerance would fail here.
  const float nextX = std::nextafter(x, 2.0f);
  // Nine corners give seven points, numbered at first sight. The first facet makes 0, 1, 2. The
  // second finds 1 and 2 again and adds 3, giving {1, 3, 2}. The third shares nothing and gets 4,
  // 5, 6.
  const std::vector<StlFacet> facets = {
      {{0, 0, 0}, {x, 0, 0}, {0, 1, 0}}, {{x, 0, 0}, {x, 1, 0}, {0, 1, 0}}, {{nextX, 0, 0}, {2, 0, 0}, {2, 1, 0}}};
  for (const std::string& text : {binaryStl(facets), asciiStl(facets)}) {
    std::istringstream input(text);
    std::vector<gp_Pnt> points;
    MeshTriangles triangles;
    ASSERT_TRUE(readStlTriangles(input, points, triangles));
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(triangles, (MeshTriangles{{0, 1, 2}, {1, 3, 2}, {4, 5, 6}}));
    // The last bit must survive the writing as text as well as the widening to the doubles of
    // gp_Pnt.
    EXPECT_GT(points[4].X(), points[1].X());
  }
}

TEST(StlReading, BinaryFileWhoseHeaderBeginsWithSolidIsReadAsBinary) {
  // The 80-byte header of a binary STL file is free text, so a leading "solid" cannot decide the
  // format by itself.
  const std::string text = binaryStl({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, "solid made by a program");
  std::istringstream input(text);
  std::vector<gp_Pnt> points;
  MeshTriangles triangles;
  ASSERT_TRUE(readStlTriangles(input, points, triangles));
  EXPECT_EQ(points.size(), 3u);
  EXPECT_EQ(triangles.size(), 1u);
}

// An ASCII start whose first facet parses, while the whole file is a binary one: the binary
// reading must not number its points after those of the failed ASCII attempt.
TEST(StlReading, FailedFirstAttemptLeavesNothingForTheSecond) {
  std::string header = "solid a\nfacet vertex 7 7 7 vertex 8 8 8 vertex 9 9 9 endfacet\n";
  // The ASCII start is padded to exactly the 80 bytes of a binary header. The rest is taken from a
  // real binary file after its own header, so the facet count and the facet sit where the binary
  // reading expects them.
  header.resize(80, ' ');
  const std::string binary = binaryStl({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  std::istringstream input(header + binary.substr(80));
  std::vector<gp_Pnt> points;
  MeshTriangles triangles;
  ASSERT_TRUE(readStlTriangles(input, points, triangles));
  // Points left from the first attempt would make six here, with 8 as the X of point 1 and {3, 4,
  // 5} as the triangle.
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1].X(), 1.0);
  EXPECT_EQ(triangles, (MeshTriangles{{0, 1, 2}}));
}

TEST(StlImport, TrianglesReachTheConversionAndGiveOneSurface) {
  ScopedTempFolder folder;
  folder.WriteFile("plate.stl", asciiStl({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}));
  FakeDiscreteSurfaceSteps steps;
  steps.settings.merge_tolerance_3d = 0.5;
  WImporterSTL importer(&steps);
  const ImportRun run = runImport(importer, folder, folder.Path("plate.stl"));
  ASSERT_TRUE(run.imported) << run.log;
  EXPECT_EQ(run.objects, 1u);
  ASSERT_EQ(steps.converted.size(), 1u);
  // The six corners of the two facets arrive as four points, since the shared edge is numbered
  // once by the reader.
  EXPECT_EQ(steps.converted[0].points.size(), 4u);
  EXPECT_TRUE(contains(run.log, "Importing as STL"));
  EXPECT_TRUE(contains(run.log,
                       "Importing using settings from toggle DISCRETE_IMPORT_ADVANCED_SETTINGS:\n  "
                       "merge_tolerance_3d 0.5"));
  EXPECT_TRUE(contains(run.log, "Import OK for surface #1"));
  EXPECT_TRUE(run.warnings.empty());
}

TEST(StlImport, UnreadableContentFailsWithCodeTwoBeforeAnyConversion) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string binary = binaryStl({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  // Input without any facet counts as unreadable, not as an empty success. The cut binary file
  // lacks the last 20 of the 50 bytes of its only facet. The NaN file is well formed byte for byte
  // and is refused for its value alone.
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"white space only", " \n\t \r\n"},
      {"shorter than the header", "abcdefgh"},
      {"four vertices in a facet",
       "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\n"
       "endloop\nendfacet\nendsolid s\n"},
      {"no end of the solid", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"},
      {"binary cut inside a facet", binary.substr(0, binary.size() - 20)},
      {"binary counting more facets than it holds", binaryStl({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, "", 1000)},
      {"NaN corner", binaryStl({{{0, 0, 0}, {nan, 0, 0}, {0, 1, 0}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Folder, fake and importer are new for each case, so the empty list of conversions and the
    // single error belong to this file only.
    ScopedTempFolder folder;
    folder.WriteFile("bad.stl", c.content);
    FakeDiscreteSurfaceSteps steps;
    WImporterSTL importer(&steps);
    const ImportRun run = runImport(importer, folder, folder.Path("bad.stl"));
    EXPECT_FALSE(run.imported);
    EXPECT_EQ(run.errors, std::vector<int>{importer_error::ReadFailed});
    EXPECT_TRUE(steps.converted.empty());
    EXPECT_TRUE(contains(run.log, "ERROR: failure to parse contents of " + folder.Path("bad.stl"))) << run.log;
  }
}

TEST(StlImport, ConversionWithoutFaceFailsWithoutMessageOfTheReader) {
  ScopedTempFolder folder;
  // The three corners lie on one line and span no area. The reader still accepts them, as judging
  // the shape is left to the conversion.
  folder.WriteFile("line.stl", binaryStl({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}));
  // Replaces the conversion by one that yields no face, whatever the triangles are.
  struct NoFace : FakeDiscreteSurfaceSteps {
    std::optional<TopoDS_Shape> convertTrianglesToFace(std::vector<gp_Pnt>, MeshTriangles,
                                                       ConversionLog&) const override {
      return std::nullopt;
    }
  } steps;
  WImporterSTL importer(&steps);
  const ImportRun run = runImport(importer, folder, folder.Path("line.stl"));
  EXPECT_FALSE(run.imported);
  EXPECT_EQ(run.errors, std::vector<int>{importer_error::ReadFailed});
  // The code is the same as for unreadable content, so only the absent parse message tells the two
  // failures apart.
  EXPECT_FALSE(contains(run.log, "failure to parse"));
}

TEST(DistanceFromOrigin, WarnsFromTenDiagonalsOnWithTheDigitsLost) {
  // The ratio is the closest distance to the origin over the diagonal of the bounding box. In the
  // first case the box measures 6 by 8, so the diagonal is 10 and 100000 / 10 = 10000, which costs
  // four digits. The limit itself warns: 10 / 1 = 10 does, 9.99 / 1 does not. A single point has a
  // diagonal of zero and gives no warning, however far away it is.
  const struct {
    const char* name;
    std::vector<gp_Pnt> points;
    bool warns;
    const char* numbers;
  } cases[] = {
      {"10 m model 100 km away",
       {gp_Pnt(1e5, 0, 0), gp_Pnt(1e5 + 6, 8, 0)},
       true,
       "diagonal: 10000. Number of significant digits that are lost is at least 4."},
      {"ratio exactly 10",
       {gp_Pnt(10, 0, 0), gp_Pnt(11, 0, 0)},
       true,
       "diagonal: 10. Number of significant digits "
       "that are lost is at least 1."},
      {"ratio 9.99", {gp_Pnt(9.99, 0, 0), gp_Pnt(10.99, 0, 0)}, false, ""},
      {"model around the origin", {gp_Pnt(-1, -1, -1), gp_Pnt(1, 1, 1)}, false, ""},
      {"a single point", {gp_Pnt(1e6, 0, 0)}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempFolder folder;
    std::vector<int> warnings;
    {
      // The inner block ends the life of the log before its file is read below.
      ConversionLog log(folder.Path("log.txt"));
      checkDistanceFromOrigin(c.points, log, warnings);
    }
    const std::string text = folder.ReadFile("log.txt");
    EXPECT_EQ(warnings, c.warns ? std::vector<int>{importer_warning::FarFromOrigin} : std::vector<int>{});
    EXPECT_EQ(contains(text,
                       "WARNING: all the points lie at a significant distance from the origin. Ratio between "
                       "closest distance to origin and bounding box "),
              c.warns);
    if (c.warns) {
      EXPECT_TRUE(contains(text, c.numbers)) << text;
    }
  }
}

TEST(StlImport, FarModelIsImportedWithTheWarning) {
  ScopedTempFolder folder;
  // Sides of 6 and 8 at 100000 give the ratio 10000 again. These coordinates are whole numbers
  // that a float holds exactly, so the binary file does not alter them.
  folder.WriteFile("far.stl", binaryStl({{{1e5f, 0, 0}, {1e5f + 6, 0, 0}, {1e5f, 8, 0}}}));
  FakeDiscreteSurfaceSteps steps;
  WImporterSTL importer(&steps);
  const ImportRun run = runImport(importer, folder, folder.Path("far.stl"));
  EXPECT_TRUE(run.imported);
  EXPECT_EQ(run.warnings, std::vector<int>{importer_warning::FarFromOrigin});
}

// ---- OBJ ----

ImportRun importObj(FakeDiscreteSurfaceSteps& steps, const std::string& text) {
  // The folder is gone when this returns; the caller examines the returned copies and the calls
  // recorded in its own fake.
  ScopedTempFolder folder;
  folder.WriteFile("model.obj", text);
  WImporterOBJ importer(&steps);
  return runImport(importer, folder, folder.Path("model.obj"));
}

// Two triangles apart from each other, vertices 1 to 6.
constexpr const char* TwoPatchVertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 0 0\nv 6 0 0\nv 5 1 0\n";

TEST(ObjImport, UnnamedGroupOfTwoPatchesGivesTwoNumberedSurfaces) {
  FakeDiscreteSurfaceSteps steps;
  // The two triangles share no vertex, which makes them separate regions although they stand in
  // one group.
  const ImportRun run = importObj(steps, std::string(TwoPatchVertices) + "f 1 2 3\nf 4 5 6\n");
  ASSERT_TRUE(run.imported) << run.log;
  EXPECT_EQ(run.objects, 2u);
  EXPECT_TRUE(contains(run.log, "Read 6 points, 1 object groups"));
  EXPECT_TRUE(contains(run.log,
                       "Object group consists of 2 disconnected regions that will be represented by "
                       "separate surfaces."));
  EXPECT_TRUE(contains(run.log, "Processing surface #1 '__unnamed_surface__1': 1 polygons"));
  EXPECT_TRUE(contains(run.log, "Processing surface #2 '__unnamed_surface__2': 1 polygons"));
  EXPECT_TRUE(contains(run.log, "Importing 2 shape(s):"));
  // Each region keeps only its own points.
  ASSERT_EQ(steps.parameterized.size(), 2u);
  EXPECT_EQ(steps.parameterized[1].points.size(), 3u);
  // Points are numbered anew in each region: vertex 4 of the file, at X = 5, is point 0 of the
  // second one.
  EXPECT_EQ(steps.parameterized[1].points[0].X(), 5.0);
}

TEST(ObjImport, VirtualSurfaceMakesNoFaceButClosesItsVolume) {
  FakeDiscreteSurfaceSteps steps;
  // Both groups name the volume "box". The wall is a surface of its own and a side of the volume,
  // while the lid serves the volume only.
  const ImportRun run = importObj(steps, std::string(TwoPatchVertices) +
                                             "g _surface:wall _volume:box\nf 1 2 3\n"
                                             "g _vsurface:lid _volume:box\nf 4 5 6\n");
  ASSERT_TRUE(run.imported) << run.log;
  EXPECT_TRUE(contains(run.log, "Importing 1 shape(s):"));
  // One face for the surface, then both for the volume.
  ASSERT_EQ(steps.faces.size(), 3u);
  // Call 0 builds the wall as a surface, call 1 builds it again for the volume, and call 2 builds
  // the lid.
  EXPECT_EQ(steps.faces[2].points[0].X(), 5.0);
  EXPECT_TRUE(contains(run.log, "volume #1"));
  EXPECT_FALSE(contains(run.log, "volume #2"));
}

TEST(ObjImport, VolumesComeInOrderOfTheirNames) {
  FakeDiscreteSurfaceSteps steps;
  const ImportRun run = importObj(steps,
                                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 0 0\nv 6 0 0\nv 5 1 0\n"
                                  "v 9 0 0\nv 10 0 0\nv 9 1 0\n"
                                  "g _vsurface:b1 _volume:B\nf 1 2 3\n"
                                  "g _vsurface:b2 _volume:B\nf 4 5 6\n"
                                  "g _vsurface:a _volume:A\nf 7 8 9\n");
  // With virtual surfaces only, the three faces are all made for volumes, so their order shows the
  // order of the volumes.
  ASSERT_EQ(steps.faces.size(), 3u) << run.log;
  // A comes first although the file names it last. Inside B the file's order stays: b1 at X = 0,
  // then b2 at X = 5.
  EXPECT_EQ(steps.faces[0].points[0].X(), 9.0);
  EXPECT_EQ(steps.faces[1].points[0].X(), 0.0);
  EXPECT_EQ(steps.faces[2].points[0].X(), 5.0);
}

TEST(ObjImport, QuadIsRefusedUnlessTriangulationIsOn) {
  const std::string quad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
  // The setting is read from the fake, so the refusal and the triangulation each use their own.
  FakeDiscreteSurfaceSteps refused;
  const ImportRun off = importObj(refused, quad);
  EXPECT_FALSE(off.imported);
  EXPECT_EQ(off.errors, std::vector<int>{10});
  EXPECT_TRUE(contains(off.log,
                       "Input polygons contain something other than triangles. Triangulate the polygons "
                       "before importing."));

  FakeDiscreteSurfaceSteps triangulating;
  triangulating.settings.triangulate_polygons = true;
  const ImportRun on = importObj(triangulating, quad);
  ASSERT_TRUE(on.imported) << on.log;
  ASSERT_EQ(triangulating.parameterized.size(), 1u);
  // The four corners are split into two triangles before the parameterization sees them.
  EXPECT_EQ(triangulating.parameterized[0].triangles.size(), 2u);
}

TEST(ObjImport, FailedSurfacesBecomeErrorsOnlyWhenNothingWasImported) {
  const std::string three =
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 0 0\nv 6 0 0\nv 5 1 0\nv 9 0 0\nv 10 0 0\nv 9 1 0\n"
      "g a\nf 1 2 3\ng b\nf 4 5 6\ng c\nf 7 8 9\n";
  FakeDiscreteSurfaceSteps allFail;
  // Keys are face calls counted from zero, values are the codes thrown. With one face per group,
  // call 1 is group b.
  allFail.throwOnFace = {{0, 7}, {1, 5}, {2, 7}};
  const ImportRun none = importObj(allFail, three);
  EXPECT_FALSE(none.imported);
  // With nothing imported, each failure is reported under its own code, in surface order and with
  // the repeated 7 kept.
  EXPECT_EQ(none.errors, (std::vector<int>{7, 5, 7}));

  FakeDiscreteSurfaceSteps oneFails;
  // Once two surfaces succeed, the code 7 no longer appears as an error: the run counts as
  // imported, with one warning for the shape left out.
  oneFails.throwOnFace = {{1, 7}};
  const ImportRun some = importObj(oneFails, three);
  EXPECT_TRUE(some.imported);
  EXPECT_EQ(some.objects, 2u);
  EXPECT_EQ(some.warnings, std::vector<int>{importer_warning::ShapeLeftOut});
  EXPECT_TRUE(contains(some.log, "ERROR during import: \n    the face cannot be made"));

  FakeDiscreteSurfaceSteps noMap;
  // A failed parameterization is milder than a thrown error: the surface is missing from the
  // result, but only the log tells so. Index 1 here is surface #2 in the log, which counts from
  // one.
  noMap.failParameterization = {1};
  const ImportRun unmapped = importObj(noMap, three);
  EXPECT_TRUE(unmapped.imported);
  EXPECT_TRUE(unmapped.warnings.empty());
  EXPECT_TRUE(contains(unmapped.log, "Import FAILED for surface #2"));
}

// OBJ indices count from one, and negative ones count back from the latest vertex. With three
// vertices, -1 is the third and -7 would fall before the first.
TEST(ObjImport, BadFilesFailWithCodeTwo) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"vertex index past the vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n"},
      {"relative index before the first vertex", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -7\n"},
      {"face before any vertex", "f 1 2 3\n"},
      {"no faces at all", "v 0 0 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDiscreteSurfaceSteps steps;
    const ImportRun run = importObj(steps, c.text);
    EXPECT_FALSE(run.imported);
    ASSERT_FALSE(run.errors.empty());
    // Either code is accepted for the first error; further errors may follow it.
    EXPECT_TRUE(run.errors.front() == importer_error::ReadFailed || run.errors.front() == importer_error::NothingMade)
        << run.errors.front();
    EXPECT_TRUE(steps.faces.empty());
  }
}

// ---- parameterised surfaces ----

TEST(ParameterisedSurface, ReadsNodesAndTrianglesAsWritten) {
  std::istringstream input("2 1 7\n0.5 0.25 10 20 30 99\n1 0 11 20 30\n0 1 10 21 30\n3 0,1,2\n");
  // Three nodes although two are counted: the reading stops only after the count is reached.
  std::istringstream three("3 1\n0.5 0.25 10 20 30 99\n1 0 11 20 30\n0 1 10 21 30\n3 0,1,2\n");
  // A node line holds two surface parameters and then X, Y, Z, so 0.5 0.25 goes to uvPoints and 10
  // 20 30 to points. The sixth number, 99, is passed over. Triangle lines start with 3, and their
  // node indices count from zero and may be separated by commas.
  const ParameterisedSurfaceText text = parseParameterisedSurface(three);
  ASSERT_EQ(text.points.size(), 3u);
  EXPECT_EQ(text.uvPoints[0].X(), 0.5);
  EXPECT_EQ(text.uvPoints[0].Y(), 0.25);
  EXPECT_EQ(text.points[0].Z(), 30.0);
  EXPECT_EQ(text.triangles, (MeshTriangles{{0, 1, 2}}));
  // Two nodes counted: the triangle line then names node 2, which the file does not hold.
  EXPECT_THROW(parseParameterisedSurface(input), ImporterException);
}

TEST(ParameterisedSurface, BadContentRaisesTheReadersErrors) {
  const struct {
    const char* name;
    const char* text;
    // Tells which of two exception types is due: ImporterException with a message to compare, or
    // std::out_of_range, whose text is not checked. Callers of the parser have to expect both.
    bool importerException;
    const char* message;
  } cases[] = {
      {"face of four nodes", "3 1\n0 0 0 0 0\n1 0 1 0 0\n0 1 0 1 0\n4 0 1 2\n", true,
       "The STL file parser failed because the expected surface type is not 3."},
      {"fewer node lines than counted", "3 1\n0 0 0 0 0\n", true,
       "The STL file parser failed to read the next line of coordinates."},
      {"node index past the nodes", "3 1\n0 0 0 0 0\n1 0 1 0 0\n0 1 0 1 0\n3 0 1 3\n", true,
       "The STL file parser met node index 3 in triangle line 1, outside the 3 nodes of the file."},
      {"NaN coordinate", "3 1\n0 0 nan 0 0\n1 0 1 0 0\n0 1 0 1 0\n3 0 1 2\n", true, "not a finite number"},
      {"fewer triangle lines than counted", "3 2\n0 0 0 0 0\n1 0 1 0 0\n0 1 0 1 0\n3 0 1 2\n", false, ""},
      {"node line of four numbers", "3 1\n0 0 0 0\n", false, ""},
      {"count line of one number", "3\n", false, ""},
      {"overlong node line",
       "1 1\n0 0 0 0 0 00000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000\n3 0 0 0\n",
       true, "The STL file parser failed to read the next line of coordinates."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream input(c.text);
    try {
      parseParameterisedSurface(input);
      // Reached only if nothing was thrown. The failure is recorded without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const ImporterException& e) {
      EXPECT_TRUE(c.importerException);
      EXPECT_EQ(e.getErrorCode(), importer_error::ReadFailed);
      EXPECT_TRUE(contains(e.what(), c.message)) << e.what();
    } catch (const std::out_of_range&) {
      EXPECT_FALSE(c.importerException);
    }
  }
}

TEST(ParameterisedSurfaceImport, NodesReachTheFaceBuilderAndErrorsGiveCodeTwo) {
  ScopedTempFolder folder;
  // Only the beginning of the first line is compared: "OFFSET of a test" passes for "OFF", while
  // "ON" below is refused although the rest of that file is the same.
  folder.WriteFile("good.qstl", "OFFSET of a test\n3 1\n0 0 0 0 0\n1 0 1 0 0\n0 1 0 1 0\n3 0 1 2\n");
  folder.WriteFile("not-off.qstl", "ON\n3 1\n0 0 0 0 0\n1 0 1 0 0\n0 1 0 1 0\n3 0 1 2\n");
  folder.WriteFile("bad-index.qstl", "OFF\n3 1\n0 0 0 0 0\n1 0 1 0 0\n0 1 0 1 0\n3 0 1 5\n");

  FakeDiscreteSurfaceSteps steps;
  WImporterQvxSTL good(&steps);
  const ImportRun ok = runImport(good, folder, folder.Path("good.qstl"));
  EXPECT_TRUE(ok.imported) << ok.log;
  EXPECT_EQ(ok.objects, 1u);
  ASSERT_EQ(steps.faces.size(), 1u);
  EXPECT_EQ(steps.faces[0].points.size(), 3u);

  // The last name is never written to the folder, which gives the code for a missing file; the
  // other two exist and fail while being read.
  for (const char* name : {"not-off.qstl", "bad-index.qstl", "missing.qstl"}) {
    SCOPED_TRACE(name);
    FakeDiscreteSurfaceSteps unused;
    WImporterQvxSTL importer(&unused);
    const ImportRun run = runImport(importer, folder, folder.Path(name));
    EXPECT_FALSE(run.imported);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0],
              std::string(name) == "missing.qstl" ? importer_error::FileMissing : importer_error::ReadFailed);
    // Each of these errors is found before the face builder is called, so no partial face is made.
    EXPECT_TRUE(unused.faces.empty());
  }
}

}  // namespace discrete_importers_test
}  // namespace qvx::test
