#include "GeomBridgeTestSupport.h"

#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Snapper.h"
#include "geombridge/WireFlattening.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace qvx::test {
namespace snapper_test {

std::unique_ptr<HeldShape> box(double x0, double y0, double z0, double size = 1.0) {
  return std::make_unique<HeldShape>(BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), size, size, size).Shape());
}

std::unique_ptr<HeldShape> polyline(const std::vector<gp_Pnt>& points, bool closed) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_Pnt& point : points) polygon.Add(point);
  if (closed) polygon.Close();
  return std::make_unique<HeldShape>(polygon.Wire());
}

gp_Pnt pointOf(const std::array<double, 3>& xyz) { return gp_Pnt(xyz[0], xyz[1], xyz[2]); }

int edgeCount(const WObject& object) {
  int count = 0;
  for (TopExp_Explorer explorer(object.getShape(), TopAbs_EDGE); explorer.More(); explorer.Next()) ++count;
  return count;
}

// The largest |z| of the object's vertices.
double largestVertexZ(const WObject& object) {
  double largest = 0.0;
  for (TopExp_Explorer explorer(object.getShape(), TopAbs_VERTEX); explorer.More(); explorer.Next())
    largest = std::max(largest, std::abs(BRep_Tool::Pnt(TopoDS::Vertex(explorer.Current())).Z()));
  return largest;
}

TEST(Snapper, PointSnapPrefersAVertexWithinTheToleranceAndComparesStrictly) {
  auto cube = box(0, 0, 0);
  Snapper snapper;
  std::array<double, 3> out{};
  // 0.5 from the corner, 0.1 from the edge along x: the corner wins.
  ASSERT_TRUE(snapper.snapPoint(cube.get(), std::sqrt(0.24), -0.1, 0, 1.0, out[0], out[1], out[2]));
  EXPECT_TRUE(pointOf(out).IsEqual(gp_Pnt(0, 0, 0), 1e-12));
  // Below the corner the nearest vertex, edge point and face point all lie exactly 0.25 away.
  out = {7, 7, 7};
  EXPECT_FALSE(snapper.snapPoint(cube.get(), 0, 0, -0.25, 0.25, out[0], out[1], out[2]));
  EXPECT_EQ(out, (std::array<double, 3>{7, 7, 7})) << "outputs stay untouched";
  ASSERT_TRUE(snapper.snapPoint(cube.get(), 0, 0, -0.25, 0.25 + 1e-9, out[0], out[1], out[2]));
  EXPECT_TRUE(pointOf(out).IsEqual(gp_Pnt(0, 0, 0), 1e-12));
  // Nothing near: the edge, then the face.
  ASSERT_TRUE(snapper.snapPoint(cube.get(), 0.5, -0.05, 0, 0.1, out[0], out[1], out[2]));
  EXPECT_TRUE(pointOf(out).IsEqual(gp_Pnt(0.5, 0, 0), 1e-12));
  ASSERT_TRUE(snapper.snapPoint(cube.get(), 0.5, 0.5, 1.05, 0.1, out[0], out[1], out[2]));
  EXPECT_TRUE(pointOf(out).IsEqual(gp_Pnt(0.5, 0.5, 1), 1e-12));
  const std::size_t cached = snapper.faceClassifiers.size();
  EXPECT_GT(cached, 0u) << "the faces met keep their classifiers";
  ASSERT_TRUE(snapper.snapPoint(cube.get(), 0.25, 0.5, 1.05, 0.1, out[0], out[1], out[2]));
  EXPECT_EQ(snapper.faceClassifiers.size(), cached) << "and are reused";
}

TEST(Snapper, EmptyNullAndForeignTargetsGiveNoAnswer) {
  Snapper snapper;
  double x = 0, y = 0, z = 0;
  HeldShape empty{TopoDS_Shape()};
  ForeignObject foreign;
  for (WObject_Export* target : std::vector<WObject_Export*>{nullptr, &empty, &foreign}) {
    EXPECT_FALSE(snapper.snapPoint(target, 0, 0, 0, 1, x, y, z));
    EXPECT_FALSE(snapper.snapAlongLine(target, 0, 0, 0, 1, 0, 0, 1, x, y, z));
    EXPECT_FALSE(snapper.snapAlongLineExact(target, 0, 0, 0, 1, 0, 0, 1, x, y, z));
    EXPECT_FALSE(snapper.snapAlongRay(target, 0, 0, 0, 1, 0, 0, x, y, z));
    EXPECT_FALSE(snapper.findClosestPoint(target, 0, 0, 0, x, y, z));
    EXPECT_FALSE(snapper.snapObjectToObject(target, target, 1, x, y, z));
    EXPECT_EQ(snapper.flattenWire(target, 1), nullptr);
  }
  // A shape without vertices has no closest point.
  TopoDS_Compound nothing;
  BRep_Builder().MakeCompound(nothing);
  HeldShape hollow(nothing);
  EXPECT_FALSE(snapper.findClosestPoint(&hollow, 0, 0, 0, x, y, z));
}

TEST(Snapper, LineSnapsMeetFacesThenEdgesAndRefineOntoCorners) {
  auto cube = box(0, 0, 0);
  Snapper snapper;
  std::array<double, 3> out{};
  ASSERT_TRUE(snapper.snapAlongRay(cube.get(), 0.5, 0.25, 5, 0, 0, -1, out[0], out[1], out[2]));
  EXPECT_TRUE(pointOf(out).IsEqual(gp_Pnt(0.5, 0.25, 1), 1e-12));
  EXPECT_FALSE(snapper.snapAlongRay(cube.get(), 0.5, 0.25, 5, 0, 0, 1, out[0], out[1], out[2]));
  // The infinite line reaches the face behind the start as well.
  ASSERT_TRUE(snapper.snapAlongLine(cube.get(), 0.5, 0.25, 1.05, 0, 0, 1, 0.1, out[0], out[1], out[2]));
  EXPECT_TRUE(pointOf(out).IsEqual(gp_Pnt(0.5, 0.25, 1), 1e-12));
  // A line that misses the faces 0.01 from the top edge: onto the edge, and onto its corner when
  // that lies within the tolerance.
  struct Case {
    double x;
    gp_Pnt expected;
  };
  for (const Case& c : {Case{0.5, gp_Pnt(0.5, 0, 1)}, Case{0.95, gp_Pnt(1, 0, 1)}}) {
    ASSERT_TRUE(snapper.snapAlongLine(cube.get(), c.x, -0.01, 1.05, 0, 0, -1, 0.1, out[0], out[1], out[2])) << c.x;
    EXPECT_TRUE(pointOf(out).IsEqual(c.expected, 1e-9)) << c.x;
  }
  // The exact variant wants the edge within 1e-7 of the line and falls back to the point snap.
  EXPECT_FALSE(snapper.snapAlongLineExact(cube.get(), 0.5, -0.01, 1.05, 0, 0, -1, 0.1, out[0], out[1], out[2]));
  EXPECT_THROW(snapper.snapAlongRay(cube.get(), 0, 0, 5, 0, 0, 0, out[0], out[1], out[2]), Standard_ConstructionError);
}

TEST(Snapper, ObjectSnapFindsTheShortestVertexTranslation) {
  auto a = box(0, 0, 0);
  auto b = box(1.05, 0, 0);
  Snapper snapper;
  double dx = 0, dy = 0, dz = 0;
  ASSERT_TRUE(snapper.snapObjectToObject(a.get(), b.get(), 0.1, dx, dy, dz));
  EXPECT_NEAR(dx, 0.05, 1e-12);
  EXPECT_NEAR(dy, 0.0, 1e-12);
  EXPECT_NEAR(dz, 0.0, 1e-12);
  ASSERT_TRUE(snapper.snapObjectToObject(b.get(), a.get(), 0.1, dx, dy, dz));
  EXPECT_NEAR(dx, -0.05, 1e-12);
  EXPECT_FALSE(snapper.snapObjectToObject(a.get(), b.get(), 0.01, dx, dy, dz));
}

// A snapper that records the points it is asked to snap.
class CountingSnapper : public Snapper {
public:
  bool snapPoint(WObject_Export* target, double x, double y, double z, double tolerance, double& outX, double& outY,
                 double& outZ) override {
    asked.emplace_back(x, y, z);
    return Snapper::snapPoint(target, x, y, z, tolerance, outX, outY, outZ);
  }
  std::vector<gp_Pnt> asked;
};

TEST(Snapper, ObjectSnapNeverProjectsVerticesOutsideTheTargetsBox) {
  auto a = box(0, 0, 0);
  auto b = box(1.05, 0, 0);
  CountingSnapper snapper;
  ASSERT_TRUE(snapper.snapVerticesOnto(a.get(), b.get(), 0.1).has_value());
  // Only the four corners of the face at x = 1 lie within the box of b enlarged by 0.1; each
  // corner is met three times by the explorer but snapped once.
  ASSERT_EQ(snapper.asked.size(), 4u);
  for (const gp_Pnt& point : snapper.asked) EXPECT_EQ(point.X(), 1.0);
  snapper.asked.clear();
  auto far = box(0, 0, 5);
  EXPECT_FALSE(snapper.snapVerticesOnto(far.get(), a.get(), 0.1).has_value());
  EXPECT_TRUE(snapper.asked.empty());
}

TEST(Snapper, ClosestPointTakesTheNearestKind) {
  auto cube = box(0, 0, 0);
  Snapper snapper;
  struct Case {
    gp_Pnt from;
    gp_Pnt expected;
  };
  for (const Case& c : {Case{gp_Pnt(0.5, 0.5, 2), gp_Pnt(0.5, 0.5, 1)}, Case{gp_Pnt(2, 2, 2), gp_Pnt(1, 1, 1)},
                        Case{gp_Pnt(0.5, 2, 2), gp_Pnt(0.5, 1, 1)}}) {
    std::array<double, 3> out{};
    ASSERT_TRUE(snapper.findClosestPoint(cube.get(), c.from.X(), c.from.Y(), c.from.Z(), out[0], out[1], out[2]));
    EXPECT_TRUE(pointOf(out).IsEqual(c.expected, 1e-9)) << c.from.X() << " " << c.from.Y() << " " << c.from.Z();
  }
}

TEST(WireFlattening, NearlyPlanarPolylinesAreRebuiltInThePlane) {
  Snapper snapper;
  const std::vector<gp_Pnt> square{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0.001), gp_Pnt(0, 1, 0)};
  auto wire = polyline(square, true);
  std::unique_ptr<WPolyCurve> flat(snapper.flattenWire(wire.get(), 0.01));
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(flat->isClosed());
  EXPECT_NEAR(flat->getLength(), 4.0, 1e-9);
  EXPECT_EQ(largestVertexZ(*flat), 0.0);
  EXPECT_EQ(snapper.flattenWire(wire.get(), 0.0001), nullptr) << "a corner above the tolerance";

  // A last end 0.005 short of the start closes the loop.
  auto open = polyline({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0.005, 0, 0)}, false);
  flat.reset(snapper.flattenWire(open.get(), 0.01));
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(flat->isClosed());
  EXPECT_EQ(edgeCount(*flat), 3);

  // A vertical step has no length in the plane: it is dropped and the next edge starts where the
  // previous one ended.
  auto stepped = polyline({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 0, 0.001), gp_Pnt(1, 1, 0.001)}, false);
  flat.reset(snapper.flattenWire(stepped.get(), 0.01));
  ASSERT_NE(flat, nullptr);
  EXPECT_FALSE(flat->isClosed());
  EXPECT_EQ(edgeCount(*flat), 2);
  EXPECT_NEAR(flat->getLength(), 2.0, 1e-9);
}

TEST(WireFlattening, ArcsCirclesAndCurvesThatCannotBeFlattened) {
  Snapper snapper;
  // A full circle is rebuilt as one circle through its start and the points at one and two thirds.
  const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0.002), gp_Dir(0, 0, 1)), 2.0);
  HeldShape ring(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
  std::unique_ptr<WPolyCurve> flat(snapper.flattenWire(&ring, 0.01));
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(flat->isClosed());
  EXPECT_NEAR(flat->getLength(), 4.0 * std::numbers::pi, 1e-6);
  EXPECT_EQ(largestVertexZ(*flat), 0.0);

  // A half circle standing in a vertical plane flattens onto a line: the arc degenerates.
  const gp_Circ upright(gp_Ax2(gp_Pnt(0.001, 0, 0), gp_Dir(0, 1, 0), gp_Dir(-1, 0, 0)), 0.001);
  const TopoDS_Edge half = BRepBuilderAPI_MakeEdge(upright, 0.0, std::numbers::pi).Edge();
  const TopoDS_Edge back = BRepBuilderAPI_MakeEdge(gp_Pnt(0.002, 0, 0), gp_Pnt(0.002, 1, 0)).Edge();
  HeldShape arcWire(BRepBuilderAPI_MakeWire(half, back).Wire());
  flat.reset(snapper.flattenWire(&arcWire, 0.01));
  ASSERT_NE(flat, nullptr);
  EXPECT_NEAR(flat->getLength(), 1.002, 1e-9) << "the arc became its chord";

  // A free-form edge cannot be flattened.
  TColgp_Array1OfPnt poles(1, 4);
  poles.SetValue(1, gp_Pnt(0, 0, 0));
  poles.SetValue(2, gp_Pnt(1, 0.5, 0));
  poles.SetValue(3, gp_Pnt(2, -0.5, 0));
  poles.SetValue(4, gp_Pnt(3, 0, 0));
  const TopoDS_Edge free = BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(poles).Curve()).Edge();
  HeldShape spline(BRepBuilderAPI_MakeWire(free).Wire());
  EXPECT_EQ(snapper.flattenWire(&spline, 0.01), nullptr);

  auto cube = box(0, 0, 0);
  EXPECT_THROW(snapper.flattenWire(cube.get(), 0.01), Standard_TypeMismatch);
}

TEST(WireFlattening, RelativeParametersFollowTheEdgeSense) {
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0)).Edge();
  const BRepAdaptor_Curve forward(edge);
  const BRepAdaptor_Curve reversed(TopoDS::Edge(edge.Reversed()));
  struct Case {
    double t;
    double forwardX;
  };
  for (const Case& c : {Case{0.0, 0.0}, Case{0.25, 0.5}, Case{1.00000005, 2.0}, Case{-5e-8, 0.0}}) {
    EXPECT_NEAR(pointAtRelativeParameter(forward, c.t).X(), c.forwardX, 1e-12) << c.t;
    EXPECT_NEAR(pointAtRelativeParameter(reversed, c.t).X(), 2.0 - c.forwardX, 1e-12) << c.t;
  }
  try {
    pointAtRelativeParameter(forward, 1.1);
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Do not support parameters out of range [0..1]");
  }
}

}  // namespace snapper_test
}  // namespace qvx::test
