/*
 * Sweeps profiles along paths and compares the results with lengths, areas and volumes worked out
 * by hand. The lowest tests use a SweeperPath directly: distances are normalised first, then the
 * path is cut into segments at them. Builder tests put a profile on such a path, and the face
 * builders run in the order validate, build, prepare, collectResults. The tests through
 * WSweeper_Export set a path, profiles and path points, call sweep, then read the status and the
 * results by profile and position. On an open path, n segments give n swept parts and n + 1
 * sections. The tests free the result objects themselves, through OwnedRecord or freeResults.
 */
#include "GeomBridgeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Sweeper.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace qvx::test {
namespace sweeper_test {

constexpr double Pi = 3.141592653589793;

// The straight path from the origin up the z axis.
std::unique_ptr<WPolyCurve> upPath(double length) { return chainThrough({{0, 0, 0}, {0, 0, length}}); }

// A quarter arc of radius 20 in the plane y = 0 from (20, 0, 0) turning up to (0, 0, 20): it
// starts running along +z.
std::unique_ptr<WPolyCurve> arcPath() {
  // The normal is -y because the angle then grows from +x towards +z, as (0, -1, 0) × (1, 0, 0) =
  // (0, 0, 1). With +y the arc would turn down to -z.
  const auto arc = StructureFactory::createCircle({0, 0, 0}, {0, -1, 0}, {1, 0, 0}, 20, 0, Pi / 2);
  return StructureFactory::createPolyCurve({arc.get()});
}

// The corners run counter-clockwise seen from +z, or clockwise when reversed is set. Close adds
// the fourth edge, so the first corner is not repeated in the list.
TopoDS_Wire squareWire(double side, double z = 0.0, bool reversed = false) {
  const double h = side / 2;
  BRepBuilderAPI_MakePolygon polygon;
  std::vector<gp_Pnt> corners{{-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z}};
  if (reversed) std::reverse(corners.begin(), corners.end());
  for (const gp_Pnt& corner : corners) polygon.Add(corner);
  polygon.Close();
  return polygon.Wire();
}

TopoDS_Wire circleWire(const gp_Pnt& centre, const gp_Dir& normal, double radius) {
  return ShapeUtils::createCircleWire(centre, normal, radius);
}

// A path made ready for a sweep as the sweeper makes it.
std::shared_ptr<SweeperPath> readyPath(const WPolyCurve& curve, const std::vector<double>& points) {
  // The order matters: normalising needs the path for its length and the raw points to work on,
  // and the split uses the normalised points. An empty list of points gives one segment, the whole
  // path.
  auto path = std::make_shared<SweeperPath>();
  path->setPath(&curve);
  path->pathPoints = points;
  path->normalisePathPoints();
  EXPECT_TRUE(path->splitIntoSegments());
  return path;
}

double wireLength(const TopoDS_Wire& wire) { return getWireLength(wire); }

// Frees a record's objects at the end of a test.
struct OwnedRecord {
  SweepResult record;
  // A failing ASSERT returns from the test at once. Because the record is freed in the destructor,
  // its objects are released on that way out too.
  ~OwnedRecord() { record.freeObjects(); }
};

struct SweeperDeleter {
  void operator()(WSweeper_Export* sweeper) const { delete sweeper; }
};
using SweeperPtr = std::unique_ptr<WSweeper_Export, SweeperDeleter>;

SweeperPtr newSweeper() { return SweeperPtr(CreateWSweeper()); }

// Takes every object of a successful sweep over into the caller's ownership.
void freeResults(WSweeper_Export& sweeper) {
  // Tests call this last, after their final look at the results, since the objects are deleted
  // here.
  for (std::size_t p = 0; p < sweeper.getProfileCount(); ++p)
    for (std::size_t i = 0;; ++i) {
      WObject_Export* swept = sweeper.getSweptObject(p, i);
      WObject_Export* section = sweeper.getSectionObject(p, i);
      // The loop ends only when both lookups give null, because an open path has one section more
      // than it has swept parts. With three segments, i = 3 still gives a section but no swept
      // object, and i = 4 ends the loop.
      if (!swept && !section) break;
      delete swept;
      delete section;
    }
}

// The unit normal of the first face of the shape at the middle of its parameter range, turned with
// the face's orientation.
gp_Dir firstFaceNormal(const TopoDS_Shape& shape) {
  // The shape must contain at least one face, as the explorer's current item is used without
  // asking whether there is one.
  TopExp_Explorer explorer(shape, TopAbs_FACE);
  BRepGProp_Face face(TopoDS::Face(explorer.Current()));
  double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
  face.Bounds(u1, u2, v1, v2);
  gp_Pnt point;
  gp_Vec normal;
  face.Normal((u1 + u2) / 2, (v1 + v2) / 2, point, normal);
  // The vector from the face is not of unit length in general; gp_Dir normalises it, and throws if
  // it is zero.
  return gp_Dir(normal);
}

// The object must be a non-null WObject, because the result of the cast is dereferenced directly.
// Callers pass positions that the sweep is known to have filled.
const TopoDS_Shape& shapeOf(WObject_Export* object) { return dynamic_cast<WObject*>(object)->getShape(); }

TEST(SweeperPathTest, NormalisesPathPointsAndSplitsThePathAtThem) {
  const auto line = upPath(10);
  struct Case {
    std::vector<double> given;
    std::vector<double> normalised;
    std::vector<double> segmentLengths;
  };
  // On a path of length 10, {7, 3, 12} is sorted, 12 is replaced by the path end, and the cuts at
  // 3 and 7 leave lengths 3, 4 and 3. A point within tolerance of the end stands for the end, so
  // no second 10 is added. Points at or before the start stay in the list but open no segment:
  // {-2, 4} gives three points and two segments, of lengths 4 and 6.
  const std::vector<Case> cases{
      {{}, {10}, {10}},
      {{7, 3, 12}, {3, 7, 10}, {3, 4, 3}},
      {{9.9999999995}, {9.9999999995}, {10}},
      {{0, 5}, {0, 5, 10}, {5, 5}},
      {{-2, 4}, {-2, 4, 10}, {4, 6}},
  };
  for (const Case& c : cases) {
    const auto path = readyPath(*line, c.given);
    ASSERT_EQ(path->pathPoints.size(), c.normalised.size());
    for (std::size_t i = 0; i < c.normalised.size(); ++i) EXPECT_DOUBLE_EQ(path->pathPoints[i], c.normalised[i]);
    ASSERT_EQ(path->segments.size(), c.segmentLengths.size()) << c.given.size();
    for (std::size_t i = 0; i < c.segmentLengths.size(); ++i)
      EXPECT_NEAR(wireLength(path->segments[i]), c.segmentLengths[i], 1e-9);
  }
}

TEST(SweeperPathTest, SegmentsFollowTheEdgesAcrossEdgeJoints) {
  // The joint at distance 4 lies before the cut at 5. The first segment therefore holds the whole
  // first edge and 1 unit of the second, and the second segment holds the remaining 5 units as a
  // single edge.
  const auto chain = chainThrough({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
  const auto path = readyPath(*chain, {5});
  ASSERT_EQ(path->segments.size(), 2u);
  const ShapeArray first = getOrderedEdges(path->segments[0]);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NEAR(getEdgeLength(TopoDS::Edge(first[0])), 4, 1e-9);
  EXPECT_NEAR(getEdgeLength(TopoDS::Edge(first[1])), 1, 1e-9);
  const ShapeArray second = getOrderedEdges(path->segments[1]);
  ASSERT_EQ(second.size(), 1u);
  // Checking first and last vertex separately shows that the segment still runs in the direction
  // of the path; its length alone would not.
  EXPECT_TRUE(BRep_Tool::Pnt(getFirstVertex(path->segments[1])).IsEqual(gp_Pnt(0, 0, 5), 1e-9));
  EXPECT_TRUE(BRep_Tool::Pnt(getLastVertex(path->segments[1])).IsEqual(gp_Pnt(0, 0, 10), 1e-9));
}

TEST(SweeperPathTest, TrimsAnArcInProportionToTheDistance) {
  const auto arc = arcPath();
  SweeperPath path;
  path.setPath(arc.get());
  const double length = path.pathLength();
  EXPECT_NEAR(length, 10 * Pi, 1e-7);
  // The two distances are measured along the edge. The arc is 10π long, so the piece from a
  // quarter to half of it has length 2.5π and ends at 45 degrees, at about (14.14, 0, 14.14).
  const TopoDS_Edge half = path.trimPathEdge(0, length / 4, length / 2);
  ASSERT_FALSE(half.IsNull());
  EXPECT_NEAR(getEdgeLength(half), length / 4, 1e-7);
  const gp_Pnt end = BRep_Tool::Pnt(getLastVertex(half));
  EXPECT_TRUE(end.IsEqual(gp_Pnt(20 * std::cos(Pi / 4), 0, 20 * std::sin(Pi / 4)), 1e-7));
  // The path has one edge, so index 3 is out of range; the answer is a null edge and not an
  // exception.
  EXPECT_TRUE(path.trimPathEdge(3, 0, 1).IsNull());
}

TEST(SweeperPathTest, FindsProfilesOnPathEdges) {
  const auto chain = chainThrough({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
  SweeperPath path;
  path.setPath(chain.get());
  // This chain is built separately and has edge objects of its own, so the match with the path's
  // second edge has to come from the geometry and not from shared topology.
  const auto along = chainThrough({{0, 0, 4}, {0, 0, 10}});
  // Same direction and length as the path's second edge but 1 away from it: being parallel is not
  // enough to count as shared.
  const auto beside = chainThrough({{1, 0, 4}, {1, 0, 10}});
  EXPECT_TRUE(path.profileSharesEdgeWithPath(along->getWire()));
  EXPECT_FALSE(path.profileSharesEdgeWithPath(beside->getWire()));
  EXPECT_FALSE(path.profileSharesEdgeWithPath(TopoDS_Shape()));
}

// Whether every sampled point of the wire lies within the tolerance of the shape.
bool wireLiesOn(const TopoDS_Wire& wire, const TopoDS_Shape& shape, double tolerance) {
  for (const TopoDS_Shape& edge : getOrderedEdges(wire)) {
    BRepAdaptor_Curve curve(TopoDS::Edge(edge));
    // Nine points per edge, both ends included. This is a sampled check, so a deviation between
    // two samples would go unnoticed.
    for (int k = 0; k <= 8; ++k) {
      const double t = curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * k / 8;
      BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(curve.Value(t)).Vertex(), shape);
      // A distance computation that did not finish counts as a miss, so the helper cannot report
      // success without a measured distance.
      if (!distance.IsDone() || distance.Value() > tolerance) return false;
    }
  }
  return true;
}

TEST(SweepBuilderTest, NeighbouringSegmentSweepsShareTheirBoundarySection) {
  const auto arc = arcPath();
  // The arc is about 31.4 long, so cuts at 8 and 20 give three segments, and with them four
  // sections and three swept parts.
  const auto path = readyPath(*arc, {8, 20});
  SweeperBuilderWire builder(path, circleWire({20, 0, 0}, {0, 0, 1}, 2));
  ASSERT_TRUE(builder.validate());
  ASSERT_TRUE(builder.build());
  const auto& results = builder.getResults();
  ASSERT_EQ(results.sections.size(), 4u);
  ASSERT_EQ(results.sweptParts.size(), 3u);
  // Sections 1 and 2 are the inner boundaries. Each is compared with the faces of the part that
  // ends there; the faces are gathered in a compound so that the distance is taken to the part as
  // a whole.
  for (std::size_t i = 1; i < 3; ++i) {
    TopoDS_Compound before;
    BRep_Builder assembler;
    assembler.MakeCompound(before);
    for (const TopoDS_Face& face : results.sweptParts[i - 1]) assembler.Add(before, face);
    EXPECT_TRUE(wireLiesOn(results.sections[i], before, 1e-6)) << "section " << i;
  }
  // The section at a path point is the profile moved there: its centre lies on the path.
  GProp_GProps properties;
  BRepGProp::LinearProperties(results.sections[1], properties);
  // Distance 8 on a radius of 20 is an angle of 0.4, so the centre is expected at about (18.42, 0,
  // 7.79). The length 4π below is the circumference for radius 2: the profile is moved without
  // being scaled.
  EXPECT_NEAR(properties.CentreOfMass().Distance(gp_Pnt(20 * std::cos(0.4), 0, 20 * std::sin(0.4))), 0, 1e-6);
  EXPECT_NEAR(properties.Mass(), 4 * Pi, 1e-6);
}

TEST(SweepBuilderTest, RefusesProfilesParallelToThePath) {
  const auto line = upPath(10);
  // This path has a corner at (10, 0, 0). Splitting accepts it, so the builder can be tested on it
  // alone; a full sweep refuses a corner with a status of its own.
  const auto flat = chainThrough({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  const auto flatPath = readyPath(*flat, {});
  const auto path = readyPath(*line, {});
  const auto parallelLine = chainThrough({{1, 0, 0}, {1, 0, 3}});
  SweeperBuilderWire parallel(path, parallelLine->getWire());
  EXPECT_FALSE(parallel.validate());
  EXPECT_EQ(parallel.getStatus(), sweeper_status::ProfileParallelToPath);
  SweeperBuilderFace containing(path, squareWire(2));
  // The disc's normal is y, so its plane contains the z direction in which the path runs, and a
  // sweep would enclose no volume.
  SweeperBuilderFace upright(path, circleWire({3, 0, 5}, {0, 1, 0}, 1));
  EXPECT_FALSE(upright.validate());
  EXPECT_EQ(upright.getStatus(), sweeper_status::PlaneParallelToPath);
  // The disc lies 5 above the plane of the path and never meets it. A plane that is merely
  // parallel to the path is refused as well.
  SweeperBuilderFace inParallelPlane(flatPath, circleWire({0, 0, 5}, {0, 0, 1}, 1));
  EXPECT_FALSE(inParallelPlane.validate());
  EXPECT_EQ(inParallelPlane.getStatus(), sweeper_status::PlaneParallelToPath);
  // The counterpart that must pass: the square lies in z = 0, at right angles to the path.
  EXPECT_TRUE(containing.validate());
}

TEST(SweptSolidTest, SquareAlongAStraightPathGivesItsPrism) {
  const auto line = upPath(10);
  // Both directions of the outline must give the same solid. The builder has to even out the
  // orientation, or the volume or the section normals would differ between the two runs.
  for (const bool reversed : {false, true}) {
    const auto path = readyPath(*line, {});
    SweeperBuilderFace builder(path, squareWire(2, 0, reversed));
    // The && keeps the calls in the required order and stops at the first step that fails.
    ASSERT_TRUE(builder.validate() && builder.build() && builder.prepare());
    OwnedRecord owned;
    ASSERT_TRUE(builder.collectResults(owned.record));
    ASSERT_EQ(owned.record.sweptObjects.size(), 1u);
    ASSERT_EQ(owned.record.sectionObjects.size(), 2u);
    auto* solid = dynamic_cast<WGenericShape*>(owned.record.sweptObjects[0]);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->getShapeKind(), 5);
    EXPECT_NEAR(solid->getVolume(), 4 * 10, 1e-6) << reversed;
    for (WObject* section : owned.record.sectionObjects)
      EXPECT_GT(firstFaceNormal(section->getShape()).Z(), 0.999) << reversed;
  }
}

TEST(SweptSolidTest, DiscAroundAClosedPathGivesARingWithoutCaps) {
  const auto loop = StructureFactory::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 20, 0, 2 * Pi);
  const auto chain = StructureFactory::createPolyCurve({loop.get()});
  const auto path = readyPath(*chain, {});
  // At (20, 0, 0) the loop runs along y, so the disc with normal y stands at right angles to it.
  SweeperBuilderFace builder(path, circleWire({20, 0, 0}, {0, 1, 0}, 1));
  ASSERT_TRUE(builder.validate() && builder.build() && builder.prepare());
  OwnedRecord owned;
  ASSERT_TRUE(builder.collectResults(owned.record));
  ASSERT_EQ(owned.record.sweptObjects.size(), 1u);
  const TopoDS_Shape& ring = owned.record.sweptObjects[0]->getShape();
  // On a closed path the start and end sections coincide, and caps there would be flat faces
  // inside the ring. Finding no plane among the faces shows that none were left in.
  for (TopExp_Explorer explorer(ring, TopAbs_FACE); explorer.More(); explorer.Next())
    EXPECT_NE(getFaceSurfaceType(TopoDS::Face(explorer.Current())), GeomAbs_Plane);
  // Volume of a torus, 2π²Rr², with R = 20 and r = 1, about 394.8.
  EXPECT_NEAR(dynamic_cast<WGenericShape*>(owned.record.sweptObjects[0])->getVolume(), 2 * Pi * Pi * 20, 1e-3);
}

TEST(SweptSolidTest, SquareWithAHoleGivesASolidWithAThroughHole) {
  const auto line = upPath(10);
  const auto path = readyPath(*line, {4});
  SweeperBuilderFaceWithHoles builder(path, squareWire(4));
  // The hole wire is reversed so that it runs against the outline, as a face's inner loop does.
  // The hole builder takes the same path object as the outer builder, so both are cut into the
  // same segments.
  builder.holeBuilders.push_back(
      std::make_unique<SweeperBuilderWireNoResults>(path, circleWire({0, 0, 0}, {0, 0, 1}, 1).Reversed()));
  ASSERT_TRUE(builder.validate() && builder.build() && builder.prepare());
  OwnedRecord owned;
  ASSERT_TRUE(builder.collectResults(owned.record));
  ASSERT_EQ(owned.record.sectionObjects.size(), 3u);
  ASSERT_EQ(owned.record.sweptObjects.size(), 2u);
  for (WObject* section : owned.record.sectionObjects)
    EXPECT_EQ(collectSubShapes(section->getShape(), TopAbs_WIRE).size(), 2u);
  // The cut at 4 leaves lengths 4 and 6. With a base area of 16 - π the volumes are about 51.4 and
  // 77.2.
  const double lengths[] = {4, 6};
  for (std::size_t i = 0; i < 2; ++i) {
    auto* solid = dynamic_cast<WGenericShape*>(owned.record.sweptObjects[i]);
    ASSERT_NE(solid, nullptr);
    EXPECT_NEAR(solid->getVolume(), (16 - Pi) * lengths[i], 1e-4);
    // Four sides, two caps and the hole's side.
    EXPECT_EQ(collectSubShapes(solid->getShape(), TopAbs_FACE).size(), 7u);
    // The heights 2 and 6 fall inside the first part (0 to 4) and the second (4 to 10). The axis
    // lies in the hole, while x = 1.5 lies between the hole's radius of 1 and the outer side at 2.
    EXPECT_EQ(classifyPointInShape(solid->getShape(), gp_Pnt(0, 0, 2 + 4.0 * i)), TopAbs_OUT);
    EXPECT_EQ(classifyPointInShape(solid->getShape(), gp_Pnt(1.5, 0, 2 + 4.0 * i)), TopAbs_IN);
  }
}

TEST(SweeperTest, RefusesBadInputWithItsStatus) {
  struct Case {
    std::string name;
    std::vector<gp_Pnt> path;
    std::vector<gp_Pnt> profile;
    std::vector<double> points;
    int status;
  };
  // One defect per row, with the status it must lead to. The profile on a path edge is also
  // parallel to the path, yet the shared edge is what gets reported. The last row touches the path
  // only at its start and points the opposite way, which still counts as parallel.
  const std::vector<Case> cases{
      {"no path", {}, {{1, 0, 0}, {2, 0, 0}}, {}, sweeper_status::NoPath},
      {"no profile", {{0, 0, 0}, {0, 0, 10}}, {}, {}, sweeper_status::NoProfile},
      {"points too close",
       {{0, 0, 0}, {0, 0, 10}},
       {{1, 0, 0}, {2, 0, 0}},
       {5.0, 5.0000000001},
       sweeper_status::PathPointsTooClose},
      {"profile on a path edge",
       {{0, 0, 0}, {0, 0, 4}, {0, 0, 10}},
       {{0, 0, 4}, {0, 0, 10}},
       {},
       sweeper_status::ProfileOnPathEdge},
      {"corner",
       {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}},
       {{1, 0, 0}, {2, 0, 0}},
       {},
       sweeper_status::PathNotTangentContinuous},
      {"parallel", {{0, 0, 0}, {0, 0, 10}}, {{0, 0, 0}, {0, 0, -2}}, {}, sweeper_status::ProfileParallelToPath},
  };
  for (const Case& c : cases) {
    SweeperPtr sweeper = newSweeper();
    std::unique_ptr<WPolyCurve> path = c.path.empty() ? nullptr : chainThrough(c.path);
    std::unique_ptr<WPolyCurve> profile = c.profile.empty() ? nullptr : chainThrough(c.profile);
    if (path) sweeper->setPath(path.get());
    if (profile) {
      // These profiles are accepted when added; the conflict with the path shows only in sweep.
      EXPECT_TRUE(sweeper->addProfile(profile.get())) << c.name;
    }
    for (double point : c.points) sweeper->addPathPoint(point);
    EXPECT_FALSE(sweeper->sweep()) << c.name;
    EXPECT_EQ(sweeper->getStatus(), c.status) << c.name;
    // A failed sweep leaves nothing to read: no objects, a path point count of 0 even in the row
    // that added two points, and no surfaces to reverse.
    EXPECT_EQ(sweeper->getSweptObject(0, 0), nullptr) << c.name;
    EXPECT_EQ(sweeper->getPathPointCount(), 0u) << c.name;
    EXPECT_FALSE(sweeper->reverseResultSurfaces()) << c.name;
  }
}

TEST(SweeperTest, AddProfileRefusesWhatCannotBeSwept) {
  SweeperPtr sweeper = newSweeper();
  const auto box = StructureFactory::createBox({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1});
  // The length 1e-6 is refused and 1e-4 accepted, which brackets the smallest edge a profile may
  // have.
  const auto tiny = chainThrough({{0, 0, 0}, {1e-6, 0, 0}});
  const auto small = chainThrough({{0, 0, 0}, {1e-4, 0, 0}});
  WPolyCurve empty;
  EXPECT_FALSE(sweeper->addProfile(nullptr));
  EXPECT_FALSE(sweeper->addProfile(&empty));
  EXPECT_FALSE(sweeper->addProfile(box.get()));
  EXPECT_FALSE(sweeper->addProfile(tiny.get()));
  // None of the refused objects was stored, so the status still says that a profile is missing.
  EXPECT_EQ(sweeper->getStatus(), sweeper_status::NoProfile);
  EXPECT_TRUE(sweeper->addProfile(small.get()));
  sweeper->setPath(nullptr);
  // The status follows from setPath alone, without a call to sweep.
  EXPECT_EQ(sweeper->getStatus(), sweeper_status::NoPath);
}

TEST(SweeperTest, CircleAlongAPathSplitAtTwoPoints) {
  SweeperPtr sweeper = newSweeper();
  const auto path = upPath(10);
  const auto circle = StructureFactory::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 2 * Pi);
  sweeper->setPath(path.get());
  ASSERT_TRUE(sweeper->addProfile(circle.get()));
  // The returned index follows the order of adding, not the position on the path: 7 comes first
  // and gets 0.
  EXPECT_EQ(sweeper->addPathPoint(7), 0u);
  EXPECT_EQ(sweeper->addPathPoint(3), 1u);
  ASSERT_TRUE(sweeper->sweep()) << sweeper->getStatus();
  EXPECT_EQ(sweeper->getStatus(), sweeper_status::Succeeded);
  // Two points were added; the third is the end of the path, which the sweep puts in.
  EXPECT_EQ(sweeper->getPathPointCount(), 3u);
  EXPECT_EQ(sweeper->getProfileCount(), 1u);
  const double heights[] = {0, 3, 7, 10};
  for (std::size_t i = 0; i < 4; ++i) {
    auto* section = dynamic_cast<WPolyCurve*>(sweeper->getSectionObject(0, i));
    ASSERT_NE(section, nullptr);
    double x = 0, y = 0, z = 0;
    computeLinearCentreOfMass(section->getShape(), x, y, z);
    EXPECT_NEAR(z, heights[i], 1e-7);
  }
  EXPECT_EQ(sweeper->getSectionObject(0, 4), nullptr);
  EXPECT_EQ(sweeper->getSweptObject(1, 0), nullptr);
  std::vector<gp_Dir> normals;
  for (std::size_t i = 0; i < 3; ++i) {
    auto* surface = dynamic_cast<WGenericShape*>(sweeper->getSweptObject(0, i));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->getShapeKind(), 4);
    // The side of a cylinder of radius 1: 2π times the height, for the heights 3, 4 and 3. This
    // also shows that the parts come in path order although the points were added as 7, 3.
    EXPECT_NEAR(surface->getArea(), 2 * Pi * (heights[i + 1] - heights[i]), 1e-6);
    // Kept from before the reversal, so that the normals can be compared afterwards.
    normals.push_back(firstFaceNormal(surface->getShape()));
  }
  EXPECT_EQ(sweeper->getSweptObject(0, 3), nullptr);
  EXPECT_TRUE(sweeper->reverseResultSurfaces());
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(firstFaceNormal(shapeOf(sweeper->getSweptObject(0, i))).IsOpposite(normals[i], 1e-9));
  freeResults(*sweeper);
}

TEST(SweeperTest, PointsTravelAlongThePath) {
  const auto path = chainThrough({{0, 0, 0}, {0, 0, 10}});
  // One point beside the path and one on its start. The first must keep its offset of 2 in x all
  // the way, and the second must follow the path itself.
  const auto away = createWAPointFromXYZ(2, 0, 0);
  const auto atStart = createWAPointFromXYZ(0, 0, 0);
  SweeperPtr sweeper = newSweeper();
  sweeper->setPath(path.get());
  ASSERT_TRUE(sweeper->addProfile(away.get()));
  ASSERT_TRUE(sweeper->addProfile(atStart.get()));
  sweeper->addPathPoint(4);
  ASSERT_TRUE(sweeper->sweep()) << sweeper->getStatus();
  const double heights[] = {0, 4, 10};
  for (std::size_t p = 0; p < 2; ++p) {
    for (std::size_t i = 0; i < 3; ++i) {
      // A swept point gives points as sections and curves as swept parts, one dimension lower than
      // a curve profile does.
      auto* point = dynamic_cast<WAPoint*>(sweeper->getSectionObject(p, i));
      ASSERT_NE(point, nullptr) << p << " " << i;
      EXPECT_TRUE(BRep_Tool::Pnt(point->getVertex()).IsEqual(gp_Pnt(p == 0 ? 2 : 0, 0, heights[i]), 1e-7))
          << p << " " << i;
    }
    for (std::size_t i = 0; i < 2; ++i) {
      auto* trajectory = dynamic_cast<WPolyCurve*>(sweeper->getSweptObject(p, i));
      ASSERT_NE(trajectory, nullptr);
      double x = 0, y = 0, z = 0;
      computeLinearCentreOfMass(trajectory->getShape(), x, y, z);
      EXPECT_NEAR(x, p == 0 ? 2 : 0, 1e-7);
      // Each trajectory is a straight piece between two sections, so its centre lies halfway: at 2
      // for the piece from 0 to 4 and at 7 for the one from 4 to 10.
      EXPECT_NEAR(z, (heights[i] + heights[i + 1]) / 2, 1e-7);
    }
  }
  freeResults(*sweeper);
}

TEST(SweeperTest, StraightProfileAwayFromThePathStartLosesItsExtraEdge) {
  const auto path = upPath(10);
  const auto segment = chainThrough({{1, 0, 0}, {2, 0, 0}});
  SweeperPtr sweeper = newSweeper();
  sweeper->setPath(path.get());
  ASSERT_TRUE(sweeper->addProfile(segment.get()));
  ASSERT_TRUE(sweeper->sweep()) << sweeper->getStatus();
  for (std::size_t i = 0; i < 2; ++i) {
    const TopoDS_Shape& section = shapeOf(sweeper->getSectionObject(0, i));
    // The profile begins 1 away from the path start. An edge joining the two would show up here as
    // a second edge and a length of 2 in place of 1.
    ASSERT_EQ(getOrderedEdges(section).size(), 1u);
    EXPECT_NEAR(getWireLength(TopoDS::Wire(section)), 1, 1e-9);
  }
  auto* surface = dynamic_cast<WGenericShape*>(sweeper->getSweptObject(0, 0));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->getFaceCount(), 1u);
  // Profile length 1 times path length 10; a joining edge would bring a second face and double the
  // area.
  EXPECT_NEAR(surface->getArea(), 10, 1e-7);
  freeResults(*sweeper);
}

TEST(SweeperTest, FailedSweepKeepsNoResultOfAnEarlierProfile) {
  const auto path = upPath(10);
  const auto good = chainThrough({{0, 0, 0}, {1, 0, 0}});
  const auto parallel = chainThrough({{0, 0, 0}, {0, 0, -2}});
  SweeperPtr sweeper = newSweeper();
  sweeper->setPath(path.get());
  // The valid profile is added first, so that a sweep working in this order has results for it by
  // the time the second one fails. Those must be dropped as well, and the profile count goes back
  // to 0.
  ASSERT_TRUE(sweeper->addProfile(good.get()));
  ASSERT_TRUE(sweeper->addProfile(parallel.get()));
  EXPECT_FALSE(sweeper->sweep());
  EXPECT_EQ(sweeper->getStatus(), sweeper_status::ProfileParallelToPath);
  EXPECT_EQ(sweeper->getSweptObject(0, 0), nullptr);
  EXPECT_EQ(sweeper->getSectionObject(0, 0), nullptr);
  EXPECT_EQ(sweeper->getProfileCount(), 0u);
}

TEST(SelfIntersectionTest, SweptSurfaceThatCrossesItselfFailsTheSweep) {
  // A circle of radius 30 swept along an arc of radius 20 folds over itself.
  const auto path = arcPath();
  // The circle reaches from x = -10 to x = 50, past the arc's centre at the origin. As the sweep
  // turns about that centre, points with positive x rise while those with negative x sink, so the
  // surface runs through itself.
  const auto circle = StructureFactory::createCircle({20, 0, 0}, {0, 0, 1}, {1, 0, 0}, 30, 0, 2 * Pi);
  SweeperPtr sweeper = newSweeper();
  sweeper->setPath(path.get());
  ASSERT_TRUE(sweeper->addProfile(circle.get()));
  EXPECT_FALSE(sweeper->sweep());
  // The profile stands at right angles to the path and passes the checks made before the sweep;
  // the failure belongs to the results.
  EXPECT_EQ(sweeper->getStatus(), sweeper_status::ResultsFailed);
  EXPECT_EQ(sweeper->getSectionObject(0, 0), nullptr);
}

TEST(SweeperProfileTest, PlanarSurfacesOfOneFaceBecomeFaceProfiles) {
  using fixtures::squareFaceWithHoles;
  const auto polygon = StructureFactory::createPolygon({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  const auto plain = shapeObject(squareFaceWithHoles(2, {}));
  const auto holed = shapeObject(squareFaceWithHoles(4, {{-2, 0, 1}, {2, 0, 1}}));
  const std::vector<gp_Pnt> outline{{0, 0, 5}, {6, 0, 5}, {6, 6, 5}, {0, 6, 5}};
  // The boundary list holds plain pointers, and the lines behind them are owned here, so this
  // vector has to live until the surface has been created.
  std::vector<std::unique_ptr<WLine>> sides;
  std::vector<WBaseCurve*> boundary;
  for (std::size_t i = 0; i < 4; ++i) {
    const gp_Pnt& a = outline[i];
    // The modulo joins the last corner to the first: for i = 3 the line runs from corner 3 back to
    // corner 0.
    const gp_Pnt& b = outline[(i + 1) % 4];
    sides.emplace_back(createWLineFromPoints(a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()));
    boundary.push_back(sides.back().get());
  }
  const auto holeChain = chainThrough({{2, 2, 5}, {4, 2, 5}, {4, 4, 5}, {2, 4, 5}, {2, 2, 5}});
  const auto curveSurface = StructureFactory::createPolyCurveSurface(boundary, {holeChain.get()});
  struct Case {
    std::string name;
    const WObject_Export* object;
    std::size_t holes;
    double outerLength;
  };
  // Outer lengths by hand: the helper takes half sides, so 2 gives a 4 × 4 square with 16 around
  // it and 4 gives 8 × 8 with 32. The polygon has side 2, hence 8, and the outline of the
  // poly-curve surface side 6, hence 24. Holes do not count towards this length.
  const std::vector<Case> cases{
      {"polygon", polygon.get(), 0, 8},
      {"generic shape", plain.get(), 0, 16},
      {"two holes", holed.get(), 2, 32},
      {"poly-curve surface with a hole", curveSurface.get(), 1, 24},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.object, nullptr) << c.name;
    const std::unique_ptr<SweeperProfile> profile = makeProfile(c.object);
    ASSERT_NE(profile, nullptr) << c.name;
    EXPECT_NEAR(getWireLength(TopoDS::Wire(profile->shape)), c.outerLength, 1e-9) << c.name;
    auto* withHoles = dynamic_cast<SweeperProfileFaceWithHoles*>(profile.get());
    if (c.holes == 0) {
      EXPECT_NE(dynamic_cast<SweeperProfileFace*>(profile.get()), nullptr) << c.name;
      continue;
    }
    ASSERT_NE(withHoles, nullptr) << c.name;
    ASSERT_EQ(withHoles->holes.size(), c.holes) << c.name;
  }

  // One closed hole profile per hole of the face, in face and loop order.
  const std::unique_ptr<SweeperProfile> profile = makeProfile(holed.get());
  auto* withHoles = dynamic_cast<SweeperProfileFaceWithHoles*>(profile.get());
  ASSERT_NE(withHoles, nullptr);
  for (std::size_t i = 0; i < 2; ++i) {
    const TopoDS_Shape& hole = withHoles->holes[i]->shape;
    EXPECT_TRUE(hole.Closed()) << i;
    // A hole given with half side 1 is a 2 × 2 square, so its outline is 8 long.
    EXPECT_NEAR(getWireLength(TopoDS::Wire(hole)), 8, 1e-9) << i;
    double x = 0, y = 0, z = 0;
    computeLinearCentreOfMass(hole, x, y, z);
    // The centres at -2 and then 2 match the order in which the holes were given.
    EXPECT_NEAR(x, i == 0 ? -2 : 2, 1e-9) << i;
  }
}

TEST(SweeperProfileTest, RefusesSurfacesThatAreNoSinglePlanarFace) {
  using fixtures::squareFaceWithHoles;
  BRepBuilderAPI_Sewing sewing(1e-6);
  sewing.Add(horizontalRectangle(0, 1, 0, 1, 0));
  // Shares the side x = 1 with the first square, so sewing joins them into one shell. It is flat
  // throughout, but a profile must be a single face.
  sewing.Add(horizontalRectangle(1, 2, 0, 1, 0));
  sewing.Perform();
  TopoDS_Shape side;
  // The cylinder also has two flat end faces, which could serve as profiles, so the curved side is
  // picked by its surface type.
  for (TopExp_Explorer explorer(BRepPrimAPI_MakeCylinder(1, 2).Shape(), TopAbs_FACE); explorer.More(); explorer.Next())
    if (getFaceSurfaceType(TopoDS::Face(explorer.Current())) == GeomAbs_Cylinder) side = explorer.Current();
  const auto solid = shapeObject(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  const auto shell = shapeObject(sewing.SewedShape());
  const auto curved = shapeObject(side);
  // Half side 2e-6 gives hole sides of 4e-6, while the outer square is of ordinary size: one short
  // edge in a hole is enough to refuse the face.
  const auto tinyHole = shapeObject(squareFaceWithHoles(2, {{0, 0, 2e-6}}));
  const auto tinySide = shapeObject(
      BRepBuilderAPI_MakeFace(fixtures::polylineWire({{0, 0, 0}, {2, 0, 0}, {2, 5e-6, 0}, {0, 2, 0}, {0, 0, 0}}))
          .Face());
  struct Case {
    std::string name;
    const WObject_Export* object;
  };
  const std::vector<Case> cases{
      {"closed solid", solid.get()},
      {"open shell of two faces", shell.get()},
      {"cylindrical face", curved.get()},
      {"hole sides shorter than 1e-5", tinyHole.get()},
      {"outer side shorter than 1e-5", tinySide.get()},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.object, nullptr) << c.name;
    EXPECT_EQ(makeProfile(c.object), nullptr) << c.name;
  }
}

TEST(SweeperTest, FaceProfilesSweepIntoSolids) {
  using fixtures::squareFaceWithHoles;
  const auto path = upPath(10);
  const auto square = StructureFactory::createPolygon({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  // Half sides again: an outer square of side 4 less a hole of side 1 leaves an area of 15.
  const auto holed = shapeObject(squareFaceWithHoles(2, {{0, 0, 0.5}}));
  struct Case {
    std::string name;
    const WObject_Export* object;
    double area;
    std::size_t wires;
  };
  // Square of side 2; square of side 4 with a square hole of side 1.
  const std::vector<Case> cases{{"square", square.get(), 4, 1}, {"square with a hole", holed.get(), 15, 2}};
  for (const Case& c : cases) {
    SweeperPtr sweeper = newSweeper();
    sweeper->setPath(path.get());
    // The table keeps const pointers, while addProfile takes a non-const one.
    ASSERT_TRUE(sweeper->addProfile(const_cast<WObject_Export*>(c.object))) << c.name;
    sweeper->addPathPoint(4);
    ASSERT_TRUE(sweeper->sweep()) << c.name << " " << sweeper->getStatus();
    const double heights[] = {0, 4, 10};
    std::vector<gp_Dir> sectionNormals;
    for (std::size_t i = 0; i < 3; ++i) {
      auto* section = dynamic_cast<WGenericShape*>(sweeper->getSectionObject(0, i));
      ASSERT_NE(section, nullptr) << c.name;
      EXPECT_NEAR(section->getArea(), c.area, 1e-9) << c.name;
      EXPECT_EQ(collectSubShapes(section->getShape(), TopAbs_WIRE).size(), c.wires) << c.name;
      double x = 0, y = 0, z = 0;
      section->getCentreOfMass(x, y, z);
      EXPECT_NEAR(z, heights[i], 1e-7) << c.name;
      sectionNormals.push_back(firstFaceNormal(section->getShape()));
    }
    for (std::size_t i = 0; i < 2; ++i) {
      auto* solid = dynamic_cast<WGenericShape*>(sweeper->getSweptObject(0, i));
      ASSERT_NE(solid, nullptr) << c.name;
      EXPECT_EQ(solid->getShapeKind(), 5) << c.name;
      const double middle = (heights[i] + heights[i + 1]) / 2;
      // Area times segment length: 16 and 24 for the plain square, 60 and 90 for the one with a
      // hole.
      EXPECT_NEAR(solid->getVolume(), c.area * (heights[i + 1] - heights[i]), 1e-6) << c.name;
      // A hole runs through the whole solid.
      EXPECT_EQ(classifyPointInShape(solid->getShape(), gp_Pnt(0, 0, middle)), c.wires == 2 ? TopAbs_OUT : TopAbs_IN)
          << c.name;
      // This point lies in the material of both profiles, within the half side of 1 and outside
      // the hole's half side of 0.5.
      EXPECT_EQ(classifyPointInShape(solid->getShape(), gp_Pnt(0.9, 0.9, middle)), TopAbs_IN) << c.name;
    }
    // Section faces turn over; solids stay as they are.
    ASSERT_TRUE(sweeper->reverseResultSurfaces());
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_TRUE(firstFaceNormal(shapeOf(sweeper->getSectionObject(0, i))).IsOpposite(sectionNormals[i], 1e-9))
          << c.name;
    // The volumes for the segment lengths 4 and 6 must be the same as before the reversal.
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(volumeOf(shapeOf(sweeper->getSweptObject(0, i))), c.area * (i == 0 ? 4 : 6), 1e-6) << c.name;
    freeResults(*sweeper);
  }
}

}  // namespace sweeper_test
}  // namespace qvx::test
