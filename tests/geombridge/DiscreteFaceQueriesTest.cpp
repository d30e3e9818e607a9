/*
 * Checks ray, nearest-point and point-state queries on faces made of triangles, against answers
 * computed independently from the same heights and triangles. The first tests put one face in a
 * DiscreteFaceQuery and compare its hits, distances and surface parameters with closed-form or
 * brute-force values. The later ones split a shape into discrete and other faces, then classify
 * points through a TriangleTree or through classifyPointInShape. Volumes come from a fixture cube,
 * an imported OBJ file, a fuse and a plain box, so the point states cover purely discrete, mixed
 * and purely planar boundaries.
 */
#include "DiscreteShapeFixtures.h"
#include "TriangleSoupFixtures.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteFuseAdapter.h"
#include "geombridge/DiscreteImporters.h"
#include "geombridge/DistanceFunctions.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"

#include "tests/geombridge/ImporterTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace qvx::test {
namespace discrete_face_queries_test {

// For results that should be exact up to rounding: flat triangles and straight lines leave no
// approximation error to allow for.
constexpr double Tight = 1e-9;
// Line parameters are lengths, because gp_Dir is a unit vector. A range of -Far to Far therefore
// covers a whole line as far as these small models are concerned, while 0 to Far makes it a ray.
constexpr double Far = 1e6;

TEST(DiscreteFaceQueries, VerticalLinesHitTheBumpyTrianglesAtTheirHeightAndPlanUV) {
  const TopoDS_Face face = discreteHeightField(10, bumpyHeight);
  const DiscreteFaceQuery query(face);
  ASSERT_FALSE(query.isEmpty());
  // The first two points mirror each other across the diagonal x = y of one grid cell, so both
  // triangles of a cell get hit. The others sit in cells further in and close to a border.
  const double plan[][2] = {{0.3, 0.2}, {0.2, 0.3}, {4.71, 8.05}, {9.99, 0.01}, {5.5, 5.25}};
  for (const auto& [x, y] : plan) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    const std::vector<DiscreteFaceHit> hits = query.lineHits(gp_Lin(gp_Pnt(x, y, 5.0), gp_Dir(0, 0, -1)), -Far, Far);
    ASSERT_EQ(hits.size(), 1u);
    const double z = gridTriangleHeight(x, y, bumpyHeight);
    EXPECT_NEAR(hits[0].point.Z(), z, Tight);
    // The line starts at z = 5 and runs straight down, so its parameter is the drop: a surface
    // height of 0.2 would give 4.8.
    EXPECT_NEAR(hits[0].parameter, 5.0 - z, Tight);
    EXPECT_NEAR(hits[0].uv.X(), x, Tight);
    EXPECT_NEAR(hits[0].uv.Y(), y, Tight);
  }
}

TEST(DiscreteFaceQueries, ObliqueRayOnTiltedFaceGivesPointAndUVOfTheCrossing) {
  // The plane z = 0.5 x - 0.25 y: the triangles are exact, and the line crosses it once.
  const TopoDS_Face face = discreteHeightField(6, [](double x, double y) { return 0.5 * x - 0.25 * y; });
  const DiscreteFaceQuery query(face);
  const gp_Pnt origin(-1.0, -2.0, 6.0);
  const gp_Dir direction(0.4, 0.5, -0.6);
  const std::optional<DiscreteFaceHit> hit = query.firstHit(gp_Lin(origin, direction), 0.0, Far);
  ASSERT_TRUE(hit.has_value());
  // origin + t d on the plane: 6 - 0.6 s = 0.5 (-1 + 0.4 s) + 0.25 (2 - 0.5 s) with s = t / |(0.4,
  // 0.5, -0.6)|.
  const double s = 6.0 / (0.6 + 0.2 - 0.125);
  // s is 6 / 0.675, about 8.889, which puts the crossing near (2.556, 2.444, 0.667). That
  // satisfies 0.5 x - 0.25 y and lies inside the 6 by 6 sheet.
  const gp_Vec step = gp_Vec(0.4, 0.5, -0.6) * s;
  const gp_Pnt expected = origin.Translated(step);
  EXPECT_NEAR(hit->point.Distance(expected), 0.0, Tight);
  // gp_Dir normalises (0.4, 0.5, -0.6), so the parameter is the travelled length, about 7.80, and
  // not s.
  EXPECT_NEAR(hit->parameter, step.Magnitude(), Tight);
  EXPECT_NEAR(hit->uv.X(), expected.X(), Tight);
  EXPECT_NEAR(hit->uv.Y(), expected.Y(), Tight);
  // The same line aimed away from the face meets it only behind its origin.
  const gp_Lin away(origin, direction.Reversed());
  EXPECT_FALSE(query.firstHit(away, 0.0, Far).has_value());
  // Opening the range to negative parameters finds the same crossing again, now with its sign
  // turned. This shows that the miss above came from the range and not from the direction.
  ASSERT_TRUE(query.firstHit(away, -Far, Far).has_value());
  EXPECT_NEAR(query.firstHit(away, -Far, Far)->parameter, -step.Magnitude(), Tight);
}

TEST(DiscreteFaceQueries, LineThroughTheHoleOfTheTrimLoopMisses) {
  const TriangleSoup holed = makeSheetWithHole();
  const DiscreteFaceQuery query(TopoDS::Face(makeDiscreteSurfaceFace(planParameters(holed), trianglesOf(holed))));
  const gp_Dir down(0, 0, -1);
  // Both lines pass through the hole, one near its middle and one off to the side. A query that
  // looked only at the outer border would report a hit.
  EXPECT_TRUE(query.lineHits(gp_Lin(gp_Pnt(4.1, 3.6, 9.0), down), -Far, Far).empty());
  EXPECT_TRUE(query.lineHits(gp_Lin(gp_Pnt(3.5, 3.5, 9.0), down), -Far, Far).empty());
  // Beside the hole and outside the sheet.
  EXPECT_EQ(query.lineHits(gp_Lin(gp_Pnt(2.5, 3.5, 9.0), down), -Far, Far).size(), 1u);
  EXPECT_TRUE(query.lineHits(gp_Lin(gp_Pnt(8.5, 3.5, 9.0), down), -Far, Far).empty());
}

TEST(DiscreteFaceQueries, CrossingThroughCommonSideOrCornerCountsOnce) {
  const DiscreteFaceQuery query(discreteHeightField(4, bumpyHeight));
  // In order: an inner grid node, the middle of a cell diagonal, a point on a grid line, a corner
  // of the sheet and a point on its border. At the inner ones several triangles contain the
  // crossing, and their hits must merge into one.
  const double plan[][2] = {{2.0, 2.0}, {1.5, 1.5}, {2.0, 1.25}, {0.0, 0.0}, {4.0, 3.0}};
  for (const auto& [x, y] : plan) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    const std::vector<DiscreteFaceHit> hits = query.lineHits(gp_Lin(gp_Pnt(x, y, 5.0), gp_Dir(0, 0, -1)), -Far, Far);
    ASSERT_EQ(hits.size(), 1u);
    // The clamp moves (4, 3) to (3.999999999, 3), inside the last cell, before the height is
    // looked up. The expected height is then that of a point 1e-9 away, hence the looser 1e-6.
    EXPECT_NEAR(hits[0].point.Z(), gridTriangleHeight(std::min(x, 3.999999999), std::min(y, 3.999999999), bumpyHeight),
                1e-6);
  }
}

TEST(DiscreteFaceQueries, LinesAlongOrBesideTheFaceDoNotCross) {
  const DiscreteFaceQuery query(discreteHeightField(4, [](double, double) { return 1.0; }));
  // This line lies in the plane of the sheet itself and shares a whole segment with it, which
  // still counts as no crossing. The next one runs parallel, 0.5 above.
  EXPECT_TRUE(query.lineHits(gp_Lin(gp_Pnt(-1.0, 0.3, 1.0), gp_Dir(1, 0, 0)), -Far, Far).empty());
  EXPECT_TRUE(query.lineHits(gp_Lin(gp_Pnt(-1.0, 0.3, 1.5), gp_Dir(1, 0, 0)), -Far, Far).empty());
  // This line does meet the sheet, but at parameter 1, beyond the upper limit of 0.5.
  EXPECT_TRUE(query.lineHits(gp_Lin(gp_Pnt(2.0, 2.0, 0.0), gp_Dir(0, 0, 1)), -Far, 0.5).empty());
}

TEST(DiscreteFaceQueries, NearestPointMatchesEveryTriangleOfTheSheetWithAHole) {
  const TriangleSoup holed = makeSheetWithHole();
  const DiscreteFaceQuery query(TopoDS::Face(makeDiscreteSurfaceFace(planParameters(holed), trianglesOf(holed))));
  // A fixed seed gives the same engine sequence on each run, so a failing sample can be
  // reproduced.
  std::mt19937 random(7);
  // The ranges reach past the sheet on both sides and above and below it, so nearest points fall
  // on borders as well as inside triangles.
  std::uniform_real_distribution<double> plan(-2.0, 10.0), height(-3.0, 5.0);
  for (int sample = 0; sample < 200; ++sample) {
    const gp_Pnt point(plan(random), plan(random), height(random));
    double expected = std::numeric_limits<double>::max();
    // The reference answer measures the distance to every triangle in turn, with no search
    // structure that could skip one.
    for (const auto& t : holed.triangles)
      expected =
          std::min(expected, pointTriangleDistance(point, holed.points[t[0]], holed.points[t[1]], holed.points[t[2]]));
    const std::optional<DiscreteFaceNearest> nearest = query.nearestPoint(point);
    ASSERT_TRUE(nearest.has_value());
    ASSERT_NEAR(nearest->distance, expected, 1e-9) << point.X() << " " << point.Y() << " " << point.Z();
    // Compares the distance with the returned point rather than with an expected point, since two
    // places on the sheet can be equally near.
    EXPECT_NEAR(nearest->point.Distance(point), nearest->distance, 1e-9);
  }
}

TEST(DiscreteFaceQueries, NearestPointOutsideTheBorderAndAboveTheHole) {
  const DiscreteFaceQuery flat(discreteHeightField(4, [](double, double) { return 0.0; }));
  const std::optional<DiscreteFaceNearest> beside = flat.nearestPoint(gp_Pnt(-1.0, 2.5, 0.0));
  ASSERT_TRUE(beside.has_value());
  // The query point is 1 outside the border x = 0, so the answer is clamped to (0, 2.5) and the
  // parameters follow it.
  EXPECT_NEAR(beside->distance, 1.0, Tight);
  EXPECT_NEAR(beside->uv.X(), 0.0, Tight);
  EXPECT_NEAR(beside->uv.Y(), 2.5, Tight);
  // Tolerance decides here: 5e-8 off the plane is within 1e-7, and 1e-3 is not. The third point
  // lies exactly in the plane but 0.5 past the border, so being in the plane is not enough.
  EXPECT_TRUE(flat.contains(gp_Pnt(3.2, 1.7, 5e-8), 1e-7));
  EXPECT_FALSE(flat.contains(gp_Pnt(3.2, 1.7, 1e-3), 1e-7));
  EXPECT_FALSE(flat.contains(gp_Pnt(4.5, 1.7, 0.0), 1e-7));
  // A NaN coordinate must yield an empty result. Comparisons with NaN are false, so without
  // explicit handling a search could return an arbitrary triangle.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(flat.nearestPoint(gp_Pnt(nan, 1.0, 0.0)).has_value());
  EXPECT_FALSE(nearestPointOnFaceTriangles(flat.face(), gp_Pnt(1.0, nan, 0.0)).has_value());
  EXPECT_TRUE(flat.lineHits(gp_Lin(gp_Pnt(1.0, 1.0, nan), gp_Dir(0, 0, 1)), -Far, Far).empty());

  // Above the middle of the hole (plan 4, 3.5) the nearest face point lies on the hole's border.
  const TriangleSoup holed = makeSheetWithHole();
  const DiscreteFaceQuery query(TopoDS::Face(makeDiscreteSurfaceFace(planParameters(holed), trianglesOf(holed))));
  const std::optional<DiscreteFaceNearest> above = query.nearestPoint(gp_Pnt(4.0, 3.5, 0.05 * 14.0));
  ASSERT_TRUE(above.has_value());
  EXPECT_GT(above->distance, 0.45);
  EXPECT_FALSE(query.contains(gp_Pnt(4.0, 3.5, 0.05 * 14.0), 1e-3));
}

TEST(DiscreteFaceQueries, MovedFaceIsQueriedWhereItLies) {
  gp_Trsf shift;
  // The shift takes plan point (1.5, 1.75) of the sheet to (11.5, -1.25) and raises it by 2.
  shift.SetTranslation(gp_Vec(10.0, -3.0, 2.0));
  const TopoDS_Face face = TopoDS::Face(discreteHeightField(4, bumpyHeight).Moved(TopLoc_Location(shift)));
  const DiscreteFaceQuery query(face);
  const std::optional<DiscreteFaceHit> hit = query.firstHit(gp_Lin(gp_Pnt(11.5, -1.25, 9.0), gp_Dir(0, 0, -1)), 0, Far);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.Z(), 2.0 + gridTriangleHeight(1.5, 1.75, bumpyHeight), Tight);
  // The parameters stay those of the unmoved surface: a location moves points in space, not the
  // surface's parametrisation.
  EXPECT_NEAR(hit->uv.X(), 1.5, Tight);
  EXPECT_NEAR(hit->uv.Y(), 1.75, Tight);
  EXPECT_NEAR(query.nearestPoint(gp_Pnt(10.0, -3.0, 2.0 + bumpyHeight(0, 0)))->distance, 0.0, Tight);
}

TEST(DiscreteFaceQueries, PointStatesInClosedVolumeOfDiscreteFaces) {
  const TopoDS_Shape cube = makeDiscreteCube();
  ASSERT_FALSE(cube.IsNull());
  const DiscreteFaceSplit split = splitDiscreteFaces(cube);
  ASSERT_EQ(split.discrete.size(), 6u);
  EXPECT_TRUE(split.others.empty());
  // The tree takes all six sides together, because inside and outside have a meaning only for a
  // closed boundary.
  const TriangleTree tree(split.discrete);
  struct Case {
    gp_Pnt point;
    TopAbs_State state;
  };
  // The cube spans 0 to 2 on each axis. With a tolerance of 1e-6, (1, 1, 1.9999999) is 1e-7 below
  // the top and so counts as ON, while (0.01, 0.01, 1.99) is 0.01 from three sides and stays IN.
  // The point (2, 2, 2) tests a corner where three sides meet.
  const Case cases[] = {{gp_Pnt(1, 1, 1), TopAbs_IN},         {gp_Pnt(0.01, 0.01, 1.99), TopAbs_IN},
                        {gp_Pnt(1, 1, 2.01), TopAbs_OUT},     {gp_Pnt(-1, 1, 1), TopAbs_OUT},
                        {gp_Pnt(3, 3, 3), TopAbs_OUT},        {gp_Pnt(1, 1, 2), TopAbs_ON},
                        {gp_Pnt(2, 2, 2), TopAbs_ON},         {gp_Pnt(0.5, 0, 1.5), TopAbs_ON},
                        {gp_Pnt(1, 1, 1.9999999), TopAbs_ON}, {gp_Pnt(1, 0.5, 1), TopAbs_IN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.X() << ", " << c.point.Y() << ", " << c.point.Z());
    EXPECT_EQ(tree.classify(c.point, 1e-6), c.state);
  }
  // No triangles, or a point that is not finite, gives UNKNOWN rather than OUT, so callers can
  // tell "outside" from "cannot say".
  EXPECT_EQ(TriangleTree().classify(gp_Pnt(1, 1, 1), 1e-6), TopAbs_UNKNOWN);
  EXPECT_EQ(tree.classify(gp_Pnt(1, std::numeric_limits<double>::infinity(), 1), 1e-6), TopAbs_UNKNOWN);
}

// The volume the OBJ importer builds from six discrete sides of a cube classifies points by its
// triangles.
TEST(DiscreteFaceQueries, PointStatesInAnImportedObjVolume) {
  ScopedTempFolder folder;
  // Each side is its own surface group, and all six name the same volume. The corners are ordered
  // so that the normals point outwards: 1 4 3 on the bottom gives a normal along -z.
  folder.WriteFile("cube.obj",
                   "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nv 0 0 2\nv 2 0 2\nv 2 2 2\nv 0 2 2\n"
                   "g _surface:bottom _volume:cube\nf 1 4 3\nf 1 3 2\n"
                   "g _surface:top _volume:cube\nf 5 6 7\nf 5 7 8\n"
                   "g _surface:front _volume:cube\nf 1 2 6\nf 1 6 5\n"
                   "g _surface:back _volume:cube\nf 4 8 7\nf 4 7 3\n"
                   "g _surface:left _volume:cube\nf 1 5 8\nf 1 8 4\n"
                   "g _surface:right _volume:cube\nf 2 3 7\nf 2 7 6\n");
  WImporterOBJ importer;
  ASSERT_TRUE(importer.import(folder.Path("cube.obj").c_str(), 1.0));
  TopoDS_Shape solid;
  const std::vector<std::unique_ptr<WObject_Export>> objects = takeObjects(importer);
  // The importer may hand over other kinds of object too, so the loop looks for a held solid. If
  // there were several, the last would win.
  for (const auto& object : objects)
    if (const auto* held = dynamic_cast<const WObject*>(object.get());
        held != nullptr && !held->isNull() && held->getShape().ShapeType() == TopAbs_SOLID)
      solid = held->getShape();
  ASSERT_FALSE(solid.IsNull());
  // Makes sure that the states below are decided on discrete faces and not on planar ones.
  ASSERT_TRUE(hasDiscreteFaces(solid));
  EXPECT_EQ(classifyPointInShape(solid, gp_Pnt(1, 1, 1)), TopAbs_IN);
  EXPECT_EQ(classifyPointInShape(solid, gp_Pnt(1.99, 0.01, 1.5)), TopAbs_IN);
  EXPECT_EQ(classifyPointInShape(solid, gp_Pnt(1, 1, 2.01)), TopAbs_OUT);
  EXPECT_EQ(classifyPointInShape(solid, gp_Pnt(1, 1, 2)), TopAbs_ON);
}

// A box cut in two by a bumpy discrete sheet: each half is bounded by planar faces and a rebuilt
// discrete face, and holds the points on its side of the sheet.
TEST(DiscreteFaceQueries, PointStatesInSolidsOfDiscreteAndPlanarFaces) {
  // The box stays 0.5 inside the 4 by 4 sheet on each side, so the sheet crosses all four walls
  // and separates the box completely.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0.5, 0.5, -1), gp_Pnt(3.5, 3.5, 1)).Shape();
  DiscreteFuseAdapter adapter;
  TopoDS_Shape fused;
  ASSERT_TRUE(performDiscreteGeneralFuse({box, discreteHeightField(4, bumpyHeight)}, adapter, fused));
  std::vector<TopoDS_Shape> halves;
  for (TopExp_Explorer explorer(fused, TopAbs_SOLID); explorer.More(); explorer.Next())
    halves.push_back(explorer.Current());
  ASSERT_EQ(halves.size(), 2u);
  // A point exactly on one of the sheet's triangles. Offsets of 0.05 along z from here land on
  // either side of the cut.
  const double x = 1.7, y = 2.2, z = gridTriangleHeight(x, y, bumpyHeight);
  for (const TopoDS_Shape& half : halves) {
    const DiscreteFaceSplit split = splitDiscreteFaces(half);
    ASSERT_FALSE(split.discrete.empty());
    // Both lists must be filled, otherwise the half would not exercise a boundary of mixed faces.
    ASSERT_FALSE(split.others.empty());
    const TopAbs_State above = classifyPointInShape(half, gp_Pnt(x, y, z + 0.05));
    const TopAbs_State below = classifyPointInShape(half, gp_Pnt(x, y, z - 0.05));
    // The order in which the explorer visits the halves is not assumed, so either may come first,
    // but exactly one of the two points must be inside.
    EXPECT_TRUE((above == TopAbs_IN && below == TopAbs_OUT) || (above == TopAbs_OUT && below == TopAbs_IN));
    EXPECT_EQ(classifyPointInShape(half, gp_Pnt(x, y, z)), TopAbs_ON);
    EXPECT_EQ(classifyPointInShape(half, gp_Pnt(x, y, 1.5)), TopAbs_OUT);
    // Picks the box corner region of this half, 0.01 from its top or bottom and 0.1 from two
    // walls. The sign follows from which side was found to be inside: z = 0.99 for the upper half,
    // -0.99 for the lower.
    EXPECT_EQ(classifyPointInShape(half, gp_Pnt(3.4, 0.6, 0.99 * (above == TopAbs_IN ? 1 : -1))), TopAbs_IN);
  }
}

TEST(DiscreteFaceQueries, OtherFacesEnterTheTreeThroughTheirMesh) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2.0, 3.0, 4.0).Shape();
  const DiscreteFaceSplit split = splitDiscreteFaces(box);
  EXPECT_TRUE(split.discrete.empty());
  ASSERT_EQ(split.others.size(), 6u);
  // Faces without triangles of their own are meshed for the tree only; the check below confirms
  // that the box itself stays unmeshed.
  const TriangleTree tree(split.others, 0.01);
  EXPECT_FALSE(isTriangulated(box)) << "the box's own faces are not meshed";
  EXPECT_EQ(tree.classify(gp_Pnt(1, 1, 1), 1e-6), TopAbs_IN);
  EXPECT_EQ(tree.classify(gp_Pnt(1, 4, 1), 1e-6), TopAbs_OUT);
  // Going up from z = -1, the line enters through the bottom at 0 and leaves through the top at 4.
  // The hits are expected in order along the line, each naming the face it belongs to.
  const std::vector<DiscreteFaceHit> hits = tree.lineHits(gp_Lin(gp_Pnt(1.3, 1.1, -1), gp_Dir(0, 0, 1)), -Far, Far);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(hits[0].point.Z(), 0.0, Tight);
  EXPECT_NEAR(hits[1].point.Z(), 4.0, Tight);
  EXPECT_NE(hits[0].face, hits[1].face);
}

}  // namespace discrete_face_queries_test
}  // namespace qvx::test
