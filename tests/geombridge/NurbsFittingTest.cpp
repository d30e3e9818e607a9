/*
 * Exercises the builders that turn triangles, loose points and vertex chains into NURBS surfaces,
 * curves and planar shapes, and compares the results with heights, lengths and areas worked out
 * from the input. A test fills a fitter or constructor through its add and set calls, asks for a
 * shape, then measures it through surfaceHeightAt or the kernel's own geometry. Built shapes come
 * back as raw pointers owned by the caller, so a result that is kept goes straight into a
 * unique_ptr, while unusable input mostly yields a null pointer or a status code. The curve tests
 * pass their points in a container of raw pointers, and PointObjects keeps the objects behind them
 * alive.
 */
#include "GeomBridgeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"
#include "geombridge/HeightFieldToNurbs.h"
#include "geombridge/NurbsCurveBuilder.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PointsToNurbsSurface.h"
#include "geombridge/ShapesFromVertices.h"
#include "geombridge/SurfaceFitting.h"
#include "geombridge/WObjectContainer.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qvx::test {
namespace nurbs_fitting_test {

// Triangles over the plan grid of n × n cells of size step, with heights from the function.
template <class Height>
void addTriangles(HeightFieldToNurbs& fitter, int n, double step, Height height, bool (*keep)(int, int) = nullptr) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // Without a predicate the whole grid is filled: n = 20 gives 400 cells and 800 triangles.
      if (keep != nullptr && !keep(i, j)) continue;
      const double x0 = i * step, y0 = j * step, x1 = x0 + step, y1 = y0 + step;
      // Both triangles run counterclockwise in plan and share the diagonal from (x0, y0) to (x1,
      // y1). Between the nodes the height is linear, so a curved height function is met exactly
      // only at the nodes.
      EXPECT_TRUE(fitter.addTriangle(x0, y0, height(x0, y0), x1, y0, height(x1, y0), x1, y1, height(x1, y1)));
      EXPECT_TRUE(fitter.addTriangle(x0, y0, height(x0, y0), x1, y1, height(x1, y1), x0, y1, height(x0, y1)));
    }
  }
}

// ---- height field to NURBS ----

TEST(HeightFieldToNurbs, FlatRectangleIsReturnedUnchanged) {
  const TopoDS_Face rectangle = horizontalRectangle(0, 10, 0, 5, 2);
  const auto object = shapeObject(rectangle);
  HeightFieldToNurbs fitter;
  ASSERT_TRUE(fitter.addShape(object.get()));
  // Two quite different grids on the same fitter: the requested node counts must not matter for a
  // flat rectangle, and deleting the first result must leave the fitter usable for the second.
  for (const auto& [nx, ny] : {std::pair<std::uint64_t, std::uint64_t>{5, 5}, {50, 3}}) {
    const std::unique_ptr<WGenericShape> result(fitter.fitSurface(nx, ny));
    ASSERT_NE(result, nullptr);
    // IsSame compares the underlying shape and its location, not the geometry, so a newly built
    // face with equal corners would fail here.
    EXPECT_TRUE(result->getShape().IsSame(rectangle));
  }
}

TEST(HeightFieldToNurbs, RefusesDegenerateTrianglesAndSolids) {
  HeightFieldToNurbs fitter;
  // The first two corners coincide here; in the next call they are 1e-7 apart, so nearly equal
  // corners count as degenerate too, and after that a height is not a number.
  EXPECT_FALSE(fitter.addTriangle(0, 0, 0, 0, 0, 0, 1, 1, 0));
  EXPECT_FALSE(fitter.addTriangle(0, 0, 0, 1e-7, 0, 0, 1, 1, 0));
  EXPECT_FALSE(fitter.addTriangle(0, 0, 0, 1, 0, std::nan(""), 1, 1, 0));
  const auto box = shapeObject(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  EXPECT_FALSE(fitter.addShape(box.get()));
  EXPECT_FALSE(fitter.addShape(nullptr));
  // Refused input must leave nothing behind: the count stays at zero and the fit has no face to
  // work on.
  EXPECT_EQ(fitter.getFaceCount(), 0u);
  EXPECT_EQ(fitter.fitSurfaceAuto(), nullptr);
}

TEST(HeightFieldToNurbs, GridsWithoutTwoNodesEachWayGiveNothing) {
  HeightFieldToNurbs fitter;
  // The triangles themselves are valid and cover 0 to 2 both ways, so a null result below can only
  // come from the requested grid.
  addTriangles(fitter, 2, 1.0, [](double x, double) { return x; });
  for (const auto& [nx, ny] : {std::pair<std::uint64_t, std::uint64_t>{1, 1}, {0, 5}, {1, 5}, {5, 1}})
    EXPECT_EQ(std::unique_ptr<WGenericShape>(fitter.fitSurface(nx, ny, 0)), nullptr) << nx << " x " << ny;
  // A grid the kernel's array cannot hold is refused before anything is sampled.
  EXPECT_EQ(fitter.fitSurface(3, 3, std::uint64_t{1} << 40), nullptr);
  // Still zero, so none of the refused requests left its node count behind.
  EXPECT_EQ(fitter.getNX(), 0u);
}

TEST(HeightFieldToNurbs, TerrainOfTrianglesIsFittedByOneSmoothFace) {
  HeightFieldToNurbs fitter;
  // 20 cells of size 5 cover the plan square from 0 to 100.
  addTriangles(fitter, 20, 5.0, fixtures::terrainHeight);
  const std::unique_ptr<WGenericShape> fitted(fitter.fitSurfaceAuto());
  ASSERT_NE(fitted, nullptr);
  ASSERT_EQ(fitted->getFaceCount(), 1u);
  EXPECT_EQ(BRepAdaptor_Surface(TopoDS::Face(fitted->getShape())).GetType(), GeomAbs_BSplineSurface);
  // Square cells over the square box, about 5000 nodes (or 3500 or 2000 when the denser grid's
  // fit folds over at its border).
  EXPECT_EQ(fitter.getNX(), fitter.getNY());
  // With equal counts each way only squares are possible, hence the margin of 150: 71 x 71 = 5041,
  // 59 x 59 = 3481 and 45 x 45 = 2025 all fall within it.
  const double nodes = static_cast<double>(fitter.getNX() * fitter.getNY());
  EXPECT_TRUE(std::abs(nodes - 5000) < 150 || std::abs(nodes - 3500) < 150 || std::abs(nodes - 2000) < 150) << nodes;
  // The reference is the height on the input triangles, not terrainHeight, because the flat
  // triangles leave the function between their nodes. At x = 12.5, for instance, the point lies
  // midway between the nodes at 10 and 15.
  for (const auto& [x, y] : {std::pair{12.5, 40.0}, {50.0, 50.0}, {87.0, 3.0}})
    EXPECT_NEAR(surfaceHeightAt(*fitted, x, y), fitter.heightAt(x, y).value(), 0.02) << x << ", " << y;
}

TEST(HeightFieldToNurbs, NodesOutsideTheFootprintTakeTheNearestSampledHeight) {
  // An L of triangles at height 2 (the upper right quarter missing) with a tilted triangle far out
  // at the other corner so that the box holds the notch.
  HeightFieldToNurbs fitter;
  // The predicate drops the four cells with i and j both at least 2. The remaining 12 cells still
  // reach x = 4 and y = 4, so the point (3.5, 3.5) measured below lies inside the plan box but
  // over no triangle.
  addTriangles(
      fitter, 4, 1.0, [](double, double) { return 2.0; }, [](int i, int j) { return i < 2 || j < 2; });
  const std::unique_ptr<WGenericShape> fitted(fitter.fitSurface(9, 9, 0));
  ASSERT_NE(fitted, nullptr);
  // Without the filling the notch would be pulled down to height 0.
  EXPECT_NEAR(surfaceHeightAt(*fitted, 3.5, 3.5), 2.0, 1e-6);
}

TEST(HeightFieldToNurbs, SurfaceWithAVerticalWallIsRefused) {
  // A low and a high terrace joined by an upright wall at x = 5.
  HeightFieldToNurbs fitter;
  // The low terrace covers x from 0 to 5 at height 0; the loop after it lays the high one over x
  // from 5 to 10 at height 10, with the cells split as in addTriangles.
  addTriangles(fitter, 5, 1.0, [](double, double) { return 0.0; });
  for (int i = 5; i < 10; ++i)
    for (int j = 0; j < 5; ++j) {
      EXPECT_TRUE(fitter.addTriangle(i, j, 10, i + 1, j, 10, i + 1, j + 1, 10));
      EXPECT_TRUE(fitter.addTriangle(i, j, 10, i + 1, j + 1, 10, i, j + 1, 10));
    }
  for (int j = 0; j < 5; ++j) {
    // All three corners have x = 5, so the triangle has no area in plan, yet it is accepted
    // because its corners are distinct in space. The refusal therefore has to come from
    // fitSurface.
    EXPECT_TRUE(fitter.addTriangle(5, j, 0, 5, j + 1, 0, 5, j + 1, 10));
    EXPECT_TRUE(fitter.addTriangle(5, j, 0, 5, j + 1, 10, 5, j, 10));
  }
  EXPECT_EQ(fitter.fitSurface(10, 10, 2), nullptr);
}

TEST(HeightFieldToNurbs, HeightQueryMeetsTheFirstFaceOverThePoint) {
  HeightFieldToNurbs fitter;
  // The height is linear, so all triangles lie in one plane and the expected values are exact
  // whichever triangle answers: 0.25 + 2 * 0.75 = 1.75.
  addTriangles(fitter, 3, 1.0, [](double x, double y) { return x + 2 * y; });
  EXPECT_NEAR(fitter.heightAt(0.25, 0.75).value(), 1.75, 1e-9);
  // On a shared edge and at a shared corner.
  EXPECT_NEAR(fitter.heightAt(1.0, 0.5).value(), 2.0, 1e-9);
  // Six triangles meet at this corner; whichever is found first gives 2 + 2 * 2 = 6.
  EXPECT_NEAR(fitter.heightAt(2.0, 2.0).value(), 6.0, 1e-9);
  // The grid ends at x = 3, and a point over no face gives an empty optional instead of a height.
  EXPECT_FALSE(fitter.heightAt(3.5, 1.0).has_value());
  // A face added after a query is found by the next one.
  EXPECT_TRUE(fitter.addTriangle(3, 0, 0, 4, 0, 0, 4, 2, 0));
  // At x = 3.5 the new triangle spans y from 0 to 1, so the point lies inside it. Anything the
  // fitter prepared for the earlier queries must not hide the added face.
  EXPECT_NEAR(fitter.heightAt(3.5, 0.2).value(), 0.0, 1e-9);
}

// ---- surface fitting support ----

TEST(PointGrid, AveragesPerCellInCellOrder) {
  const PointGrid grid(gp_Pnt(0, 0, 0), 1, 10, 1, 10,
                       {gp_Pnt(0.1, 0.1, 1), gp_Pnt(0.2, 0.2, 3), gp_Pnt(0.5, 7.5, 0), gp_Pnt(0.5, 3.5, 4)});
  const std::vector<gp_Pnt> averages = grid.cellAverages();
  // The first two points share a cell and merge into their mean, with height (1 + 3) / 2 = 2. The
  // other two stay alone and come out by cell, y = 3.5 before y = 7.5, although they were given
  // the other way round.
  ASSERT_EQ(averages.size(), 3u);
  EXPECT_TRUE(averages[0].IsEqual(gp_Pnt(0.15, 0.15, 2), 1e-12));
  EXPECT_NEAR(averages[1].Y(), 3.5, 1e-12);
  EXPECT_NEAR(averages[2].Y(), 7.5, 1e-12);
}

TEST(PointGrid, FarAndUndefinedPointsStaySafe) {
  // A coordinate such as 1e300 exceeds any integer cell index, and converting it to one unchecked
  // is undefined behaviour in C++.
  const PointGrid grid(gp_Pnt(0, 0, 0), 1, 1, 10, 10,
                       {gp_Pnt(1e300, -1e300, 1), gp_Pnt(std::nan(""), 0, 1), gp_Pnt(-5, 0.5, 2)});
  const std::vector<gp_Pnt> averages = grid.cellAverages();
  // Only the point with the undefined coordinate is dropped. Points beyond the grid are kept, and
  // being alone in their cells they keep their exact coordinates, ordered from -5 to 1e300.
  ASSERT_EQ(averages.size(), 2u);
  EXPECT_EQ(averages[0].X(), -5);
  EXPECT_EQ(averages[1].X(), 1e300);
  EXPECT_TRUE(PointGrid(gp_Pnt(0, 0, 0), 1, 1, 0, 10, {gp_Pnt(0.5, 0.5, 0)}).cellAverages().empty());
}

// Triangles name their nodes from 1, as Poly_Triangulation does. In the folded case the triangle
// {2, 1, 4} runs clockwise in plan while {1, 2, 3} runs counterclockwise, and both lie on the same
// side of their common edge, so they overlap.
TEST(IsHeightField, FlatAndUpwardPassWallsAndOverhangsFail) {
  EXPECT_TRUE(isHeightField(squareWithTriangulation(
      {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)}, {{1, 2, 3}, {1, 3, 4}})));
  // A triangle standing upright.
  EXPECT_FALSE(
      isHeightField(squareWithTriangulation({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 0, 1)}, {{1, 2, 3}})));
  // The second triangle folds back over the first.
  EXPECT_FALSE(isHeightField(squareWithTriangulation(
      {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0.5, 0.5, 1)}, {{1, 2, 3}, {2, 1, 4}})));
  // Repeated nodes are not looked at.
  EXPECT_TRUE(isHeightField(
      squareWithTriangulation({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)}, {{1, 2, 3}, {1, 1, 2}})));
}

// ---- NURBS surface from points ----

struct TempFile {
  // The object's address in the name keeps the files of fixtures alive at the same time in one
  // process apart.
  explicit TempFile(const std::string& contents)
      : path(std::filesystem::temp_directory_path() /
             ("gb_points_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt")) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test reads it. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << contents;
  }
  // The file goes with the fixture, so the fixture has to outlive the computeSurface call that
  // reads it.
  ~TempFile() { std::filesystem::remove(path); }
  std::filesystem::path path;
};

TEST(PointsToNurbsSurface, StatusTable) {
  {
    PointsToNurbsSurface fresh;
    EXPECT_EQ(fresh.computeSurface(), points_to_nurbs_status::NoPoints);
  }
  {
    PointsToNurbsSurface missing;
    missing.setFileName("/nonexistent/points.txt");
    EXPECT_EQ(missing.computeSurface(), points_to_nurbs_status::FileUnreadable);
    // On Linux a directory can be opened like a file and fails only when read, so this case needs
    // more than a check that opening succeeded.
    missing.setFileName(std::filesystem::temp_directory_path().c_str());
    EXPECT_EQ(missing.computeSurface(), points_to_nurbs_status::FileUnreadable);
  }
  {
    const TempFile text("x y z\nno numbers here\n");
    PointsToNurbsSurface onlyText;
    onlyText.setFileName(text.path.c_str());
    // The file is readable but its first token is no number. That is reported differently from an
    // unreadable file and from a fitter that was given neither points nor a file.
    EXPECT_EQ(onlyText.computeSurface(), points_to_nurbs_status::NotComputed);
    EXPECT_TRUE(onlyText.getPoints().empty());
  }
  // One fitter is led through the checks in their order: each setting supplied removes one
  // complaint and brings up the next, from rectangle to grid to degrees.
  PointsToNurbsSurface fitter;
  fitter.addPoint(1, 1, 1);
  // Both corners have x = 0, so the rectangle has no width and, as none was set before, there is
  // still none.
  fitter.setRectangle(0, 0, 0, 5);
  EXPECT_EQ(fitter.computeSurface(), points_to_nurbs_status::NoRectangle);
  fitter.setRectangle(5, 5, 0, 0);
  EXPECT_EQ(fitter.computeSurface(), points_to_nurbs_status::NoGrid);
  fitter.setGridSize(4, 4);
  // The lower degree comes first, so 4 and 3 are the wrong way round; the terrain test below
  // passes 3 and 8.
  fitter.setDegrees(4, 3);
  EXPECT_EQ(fitter.computeSurface(), points_to_nurbs_status::DegreesReversed);
  EXPECT_EQ(fitter.getStatus(), points_to_nurbs_status::DegreesReversed);
  // Unlike the settings above, a continuity outside 0 to 5 raises at once instead of showing up as
  // a status of computeSurface.
  EXPECT_THROW(fitter.setContinuity(6), std::logic_error);
  EXPECT_THROW(fitter.setContinuity(-1), std::logic_error);
  for (std::int32_t continuity = 0; continuity <= 5; ++continuity) EXPECT_NO_THROW(fitter.setContinuity(continuity));
}

TEST(PointsToNurbsSurface, RectangleCornersInAnyOrder) {
  PointsToNurbsSurface a, b;
  a.setRectangle(5, 5, 0, 0);
  b.setRectangle(0, 0, 5, 5);
  ASSERT_NE(a.getRectangle(), nullptr);
  double box[2][6];
  a.getRectangle()->getBoundingBox(box[0][0], box[0][1], box[0][2], box[0][3], box[0][4], box[0][5]);
  b.getRectangle()->getBoundingBox(box[1][0], box[1][1], box[1][2], box[1][3], box[1][4], box[1][5]);
  // Compared without tolerance: the order of the corners must not change a single bit of the box.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[0][i], box[1][i]);
  // A rectangle without depth keeps the previous one.
  const WPolygon* before = a.getRectangle();
  a.setRectangle(0, 0, 0, 5);
  // Comparing pointers shows that the very same object is still held, not an equal one built anew.
  EXPECT_EQ(a.getRectangle(), before);
}

TEST(PointsToNurbsSurface, PointsAtOneHeightGiveAFlatPlane) {
  PointsToNurbsSurface fitter;
  // The points are scattered over the rectangle, so only their common height can lead to a plane.
  for (const auto& [x, y] : {std::pair{1.0, 1.0}, {9.0, 2.0}, {5.0, 8.0}, {2.0, 7.0}}) fitter.addPoint(x, y, 4.0);
  fitter.setRectangle(0, 0, 10, 10);
  fitter.setGridSize(5, 5);
  EXPECT_EQ(fitter.computeSurface(), points_to_nurbs_status::Fitted);
  // The result is handed over once: ownership passes to the caller, and the second call finds
  // nothing left.
  const std::unique_ptr<WGenericShape> plane(fitter.releaseResult());
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(fitter.releaseResult(), nullptr);
  EXPECT_EQ(BRepAdaptor_Surface(TopoDS::Face(plane->getShape())).GetType(), GeomAbs_Plane);
  EXPECT_NEAR(surfaceHeightAt(*plane, 5, 5), 4.0, 1e-9);
}

TEST(PointsToNurbsSurface, TerrainPointsFromAFileAreFittedAndThinned) {
  std::string text;
  for (int i = 0; i <= 40; ++i)
    for (int j = 0; j <= 40; ++j)
      text += std::to_string(i * 2.5) + "\t" + std::to_string(j * 2.5) + " " +
              std::to_string(fixtures::terrainHeight(i * 2.5, j * 2.5)) + "\n";
  // The trailing text ends the reading at its first word, so the numbers 1 2 3 after it do not
  // become a point.
  const TempFile file(text + "end of data 1 2 3\n");
  PointsToNurbsSurface fitter;
  fitter.setFileName(file.path.c_str());
  fitter.setRectangle(100, 100, 0, 0);
  // Cells are 100 / 20 = 5 wide and the points 2.5 apart, so a cell usually averages 2 x 2 points.
  // Those at 100 get index 100 / 5 = 20, one past the 20 regular cells, which makes 21 each way:
  // 1681 points shrink to 441.
  fitter.setGridSize(20, 20);
  fitter.setDegrees(3, 8);
  EXPECT_EQ(fitter.computeSurface(), points_to_nurbs_status::Fitted);
  // One average per cell (the points on the upper edges fall into cells of their own).
  EXPECT_EQ(fitter.getPoints().size(), 21u * 21u);
  const std::unique_ptr<WGenericShape> surface(fitter.releaseResult());
  ASSERT_NE(surface, nullptr);
  // The tolerance is wide because the surface is fitted to cell averages, which smooth the
  // terrain, and not to the points themselves.
  EXPECT_NEAR(surfaceHeightAt(*surface, 50, 50), fixtures::terrainHeight(50, 50), 0.3);
}

TEST(PointTriples, ReadsUntilTheFirstTokenThatIsNoFiniteNumber) {
  // Covers a leading plus sign, an exponent, a missing leading zero and mixed white space. The
  // third triple breaks off at nan, and reading does not resume with the complete triple after it.
  const std::vector<gp_Pnt> points = readPointTriples("1 2 3\n+4\t5e0 .6\r\n7 8 nan 10 11 12");
  ASSERT_EQ(points.size(), 2u);
  // With tolerance 0 the numbers must be read to exactly the doubles the compiler makes of the
  // literals.
  EXPECT_TRUE(points[1].IsEqual(gp_Pnt(4, 5, 0.6), 0));
  EXPECT_TRUE(readPointTriples("").empty());
  // A triple cut short by the end of the text is dropped, not padded with zeros.
  EXPECT_TRUE(readPointTriples("1 2").empty());
  // 1e999 is too large for a double, so it counts as not finite and ends the reading after the
  // first triple.
  EXPECT_EQ(readPointTriples("1 2 3 1e999 5 6").size(), 1u);
}

// The seeds of the point-file fuzz target read without trouble.
TEST(PointTriples, FuzzSeedsRead) {
  const std::filesystem::path seeds = std::filesystem::path(GEOMBRIDGE_FUZZ_DIR) / "seeds" / "GeomBridgePointFile";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    std::ifstream stream(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    for (const gp_Pnt& point : readPointTriples(text))
      EXPECT_TRUE(std::isfinite(point.X()) && std::isfinite(point.Y()) && std::isfinite(point.Z()));
    ++files;
  }
  // An empty seed folder would otherwise let the test pass without reading anything.
  EXPECT_GT(files, 0u);
}

// ---- NURBS curves ----

struct PointObjects {
  explicit PointObjects(const std::vector<gp_Pnt>& points) {
    for (const gp_Pnt& point : points) {
      objects.push_back(createWAPointFromXYZ(point.X(), point.Y(), point.Z()));
      // The container gets a plain pointer; ownership stays with the vector.
      container.add(objects.back().get());
    }
  }
  // Declared before the container, and so destroyed after it: the pointers in the container stay
  // valid for as long as it exists.
  std::vector<std::unique_ptr<WAPoint>> objects;
  WObjectContainer container;
};

gp_Pnt startOf(const WBaseCurve& curve) {
  double x, y, z;
  curve.getStartPoint(x, y, z);
  return gp_Pnt(x, y, z);
}

gp_Pnt endOf(const WBaseCurve& curve) {
  double x, y, z;
  curve.getEndPoint(x, y, z);
  return gp_Pnt(x, y, z);
}

TEST(NurbsCurveBuilder, TwoPointsGiveALineWhateverTheFlags) {
  NurbsCurveBuilder builder;
  // Points only 1e-6 apart count as one, so there is no line to build.
  PointObjects near({gp_Pnt(0, 0, 0), gp_Pnt(1e-6, 0, 0)});
  EXPECT_EQ(builder.buildCurve(&near.container, false, false), nullptr);
  PointObjects apart({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)});
  for (const bool closed : {false, true}) {
    const std::unique_ptr<WBaseCurve> line(builder.buildCurve(&apart.container, closed, true));
    // A dynamic_cast of a null pointer is null as well, so this catches both a failed build and a
    // curve of another kind.
    ASSERT_NE(dynamic_cast<WLine*>(line.get()), nullptr);
  }
  PointObjects one({gp_Pnt(0, 0, 0)});
  EXPECT_EQ(builder.buildCurve(&one.container, false, false), nullptr);
  EXPECT_EQ(builder.buildCurve(nullptr, false, false), nullptr);
}

TEST(NurbsCurveBuilder, ClosedCurvesEndWhereTheyStart) {
  NurbsCurveBuilder builder;
  PointObjects three({gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(2, 3, 1)});
  const std::unique_ptr<WBaseCurve> open(builder.buildCurve(&three.container, false, false));
  ASSERT_NE(open, nullptr);
  // The open curve ends at the last of the three points; closing it below must bring the end back
  // to the start.
  EXPECT_TRUE(endOf(*open).IsEqual(gp_Pnt(2, 3, 1), 1e-9));

  const std::unique_ptr<WBaseCurve> closed(builder.buildCurve(&three.container, true, false));
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(startOf(*closed).IsEqual(endOf(*closed), 1e-9));

  const std::unique_ptr<WBaseCurve> periodic(builder.buildCurve(&three.container, true, true));
  ASSERT_NE(periodic, nullptr);
  double first = 0, last = 0;
  // DownCast gives a null handle for any other kind of curve, which the next check reports before
  // IsPeriodic is called on it.
  const Handle(Geom_BSplineCurve) smooth =
      Handle(Geom_BSplineCurve)::DownCast(BRep_Tool::Curve(periodic->getEdge(), first, last));
  ASSERT_FALSE(smooth.IsNull());
  EXPECT_TRUE(smooth->IsPeriodic());
  EXPECT_TRUE(startOf(*periodic).IsEqual(gp_Pnt(0, 0, 0), 1e-9));

  const std::unique_ptr<WPolyCurve> chain(builder.buildPolyCurve(&three.container, true, true));
  ASSERT_NE(chain, nullptr);
  EXPECT_TRUE(chain->isClosed());
}

TEST(NurbsCurveBuilder, CurvePassesThroughEveryPointInItsOrder) {
  // Points that no low-degree curve happens to pass through, so that any point left out or
  // moved before the interpolation is seen.
  const std::vector<gp_Pnt> points = {gp_Pnt(0, 0, 0), gp_Pnt(3, 1, 0.5), gp_Pnt(5, 4, -1), gp_Pnt(2, 6, 2),
                                      gp_Pnt(-1, 3, 0)};
  PointObjects objects(points);
  struct Case {
    const char* name;
    bool closed;
    bool periodic;
  };
  NurbsCurveBuilder builder;
  // The last case asks for a periodic curve without closing it. The expected end below depends on
  // closed alone, so that curve must stop at the last point.
  for (const Case c : {Case{"open", false, false}, Case{"closed", true, false}, Case{"periodic", true, true},
                       Case{"periodic without closed", false, true}}) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<WBaseCurve> curve(builder.buildCurve(&objects.container, c.closed, c.periodic));
    ASSERT_NE(curve, nullptr);
    double first = 0, last = 0;
    const Handle(Geom_Curve) geometry = BRep_Tool::Curve(curve->getEdge(), first, last);
    ASSERT_FALSE(geometry.IsNull());
    // The first point starts the curve (a closed curve meets it again at its end).
    EXPECT_TRUE(startOf(*curve).IsEqual(points.front(), tolerance::Linear3D));
    double previous = first;
    // The first point is left out because on a closed curve it lies at both ends of the range, so
    // its nearest parameter would be ambiguous.
    for (std::size_t i = 1; i < points.size(); ++i) {
      GeomAPI_ProjectPointOnCurve projection(points[i], geometry, first, last);
      // A projection finds no point when no perpendicular from the point meets the curve within
      // the range, and asking for the lowest distance would then raise.
      ASSERT_GT(projection.NbPoints(), 0) << "point " << i;
      EXPECT_LE(projection.LowerDistance(), tolerance::Linear3D) << "point " << i;
      // Along the curve in the order given.
      EXPECT_GT(projection.LowerDistanceParameter(), previous) << "point " << i;
      // Starting from the first parameter, each point must lie strictly further along than the one
      // before, so a curve through the right points in another order fails.
      previous = projection.LowerDistanceParameter();
    }
    if (c.closed) EXPECT_TRUE(endOf(*curve).IsEqual(points.front(), tolerance::Linear3D));
    else EXPECT_TRUE(endOf(*curve).IsEqual(points.back(), tolerance::Linear3D));
  }
}

TEST(NurbsCurveBuilder, EqualPointsFailAndObjectsWithoutVertexRaise) {
  NurbsCurveBuilder builder;
  PointObjects same({gp_Pnt(1, 1, 1), gp_Pnt(1, 1, 1), gp_Pnt(1, 1, 1)});
  // The count of three is sufficient, but no two points are distinct, so the build fails quietly
  // with a null pointer.
  EXPECT_EQ(builder.buildCurve(&same.container, false, false), nullptr);
  PointObjects mixed({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)});
  const std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 1, 1, 1));
  mixed.container.add(line.get());
  // The line object's shape is not a vertex, so the kernel's cast raises. Unlike unusable points,
  // a wrong kind of object is reported by an exception, whose message occMessage returns.
  EXPECT_EQ(occMessage([&] { builder.buildCurve(&mixed.container, false, false); }), "TopoDS::Vertex");
}

// ---- shapes from vertices ----

TEST(ShapesFromVertices, TriangleAndOpenChain) {
  ShapesFromVerticesConstructor constructor;
  constructor.addVertex(0, 0, 0);
  constructor.addVertex(2, 0, 0);
  // Two vertices are too few for a chain, but the refusal keeps them: adding the third is enough
  // for the next call.
  EXPECT_EQ(constructor.createPolyCurve(), nullptr);
  constructor.addVertex(0, 2, 0);
  const std::unique_ptr<WPolyCurve> chain(constructor.createPolyCurve());
  ASSERT_NE(chain, nullptr);
  EXPECT_FALSE(chain->isClosed());
  // The sides are 2 and the square root of 8; the side from the last vertex back to the first is
  // not part of the open chain.
  EXPECT_NEAR(chain->getLength(), 2 + 2 * std::sqrt(2.0), 1e-12);
  const std::unique_ptr<WGenericShape> triangle(constructor.createGenericShape());
  ASSERT_NE(triangle, nullptr);
  // The shape closes the outline itself, giving a right triangle of area 2 * 2 / 2 = 2.
  EXPECT_NEAR(triangle->getArea(), 2, 1e-12);
}

TEST(ShapesFromVertices, RepeatedPointsAreSkipped) {
  ShapesFromVerticesConstructor constructor;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 0.0}, {2.0, 2.0}, {0.0, 2.0}})
    constructor.addVertex(x, y, 0);
  const std::unique_ptr<WPolyCurve> chain(constructor.createPolyCurve());
  ASSERT_NE(chain, nullptr);
  // Without the repeated (2, 0) three sides of length 2 remain, and the face made from the same
  // vertices is the full 2 x 2 square.
  EXPECT_NEAR(chain->getLength(), 6, 1e-12);
  const std::unique_ptr<WGenericShape> square(constructor.createGenericShape());
  ASSERT_NE(square, nullptr);
  EXPECT_NEAR(square->getArea(), 4, 1e-12);

  ShapesFromVerticesConstructor collapsed;
  // Dropping the repeats leaves just two distinct points, which bound no area.
  for (const double x : {0.0, 1.0, 1.0, 1.0}) collapsed.addVertex(x, 0, 0);
  EXPECT_EQ(collapsed.createGenericShape(), nullptr);
  // One point with only two coordinates makes the whole polygon fail, as does the undefined
  // coordinate in the next call, even though three usable points remain there.
  EXPECT_EQ(createPolygonFromPoints({{0, 0, 0}, {1, 0}, {1, 1, 0}}), nullptr);
  EXPECT_EQ(createPolygonFromPoints({{0, 0, 0}, {1, 0, 0}, {std::nan(""), 1, 0}, {0, 1, 0}}), nullptr);
}

}  // namespace nurbs_fitting_test
}  // namespace qvx::test
