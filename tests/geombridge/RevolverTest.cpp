/*
 * Checks the revolving of points, lines, chains and faces about an axis, and the preview that
 * draws the paths of a profile's points. A call to revolve returns either a new object, which the
 * caller owns, or null, and getStatus then tells the outcome of that last call. The parameterized
 * table covers the refusals, and the single tests compare lengths, areas and volumes with values
 * worked out by hand. The preview tests read the paths through pointers taken from a container and
 * call deleteAll after the last use of them.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Revolver.h"
#include "geombridge/WObjectContainer.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace qvx::test {
namespace revolver_test {

constexpr double Pi = 3.141592653589793;

// The square [x0, x1] × [z0, z1] in the plane y = 0.
std::unique_ptr<WPolygon> verticalSquare(double x0, double x1, double z0, double z1) {
  return StructureFactory::createPolygon({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}});
}

// A chain whose last line passes through the cylinder that its first line sweeps.
std::unique_ptr<WObject_Export> chainThroughItsOwnSweep() {
  const std::unique_ptr<WLine> a(createWLineFromPoints(1, 0, 0, 1, 0, 1));
  const std::unique_ptr<WLine> b(createWLineFromPoints(1, 0, 1, 3, 0, 1));
  // This line comes in from radius 3 to radius 0.5. It crosses radius 1 at a height of about 0.66,
  // between the heights 0 and 1 of the first line, and at y > 0, which a positive half turn
  // sweeps.
  const std::unique_ptr<WLine> c(createWLineFromPoints(3, 0, 1, 0, 0.5, 0.5));
  return StructureFactory::createPolyCurve({a.get(), b.get(), c.get()});
}

// Takes the first face the explorer meets and relies on that being the curved side: a flat cap
// would not lead to the NotPlanar status that the table expects.
std::unique_ptr<WGenericShape> cylinderSide() {
  TopExp_Explorer faces(BRepPrimAPI_MakeCylinder(1, 1).Shape(), TopAbs_FACE);
  return shapeObject(faces.Current());
}

// The defaults are the z axis through the origin, so an empty initializer in the table stands for
// that axis.
struct Axis {
  double ox = 0, oy = 0, oz = 0, dx = 0, dy = 0, dz = 1;
};

struct StatusCase {
  // Also serves as the name of the generated test, so it must be unique and hold only characters
  // that GoogleTest accepts in a test name.
  std::string name;
  // A function and not an object, because testing::Values copies its cases and a unique_ptr cannot
  // be copied. An empty function stands for a null profile.
  std::function<std::unique_ptr<WObject_Export>()> profile;
  Axis axis;
  double angle;
  std::uint32_t status;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class RevolverStatus : public testing::TestWithParam<StatusCase> {};

// Each refusal leaves a null result and the code of the first failing test.
TEST_P(RevolverStatus, RefusesWithItsCode) {
  const StatusCase& c = GetParam();
  const std::unique_ptr<WObject_Export> profile = c.profile ? c.profile() : nullptr;
  Revolver revolver;
  const std::unique_ptr<WObject_Export> result(
      revolver.revolve(profile.get(), c.axis.ox, c.axis.oy, c.axis.oz, c.axis.dx, c.axis.dy, c.axis.dz, c.angle));
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(revolver.getStatus(), c.status);
}

// A valid profile at distance 1 from the default axis, so that in the rows that use it only the
// axis or the angle can be the cause of the refusal.
std::unique_ptr<WObject_Export> offAxisPoint() { return createWAPointFromXYZ(1, 0, 0); }

// A row spoils one thing and keeps the rest usable, so the status points to one test in the
// revolver. A direction or an angle of 5e-8 already counts as zero, and so does one that is not a
// number. In OriginOffThePlane the axis runs parallel to the square's plane but 3 away from it. A
// line and a point on the axis both sweep nothing, yet they end in different codes, NullShape and
// InvalidResult.
INSTANTIATE_TEST_SUITE_P(
    Table, RevolverStatus,
    testing::Values(
        StatusCase{"NullProfile", nullptr, {}, Pi, revolver_status::NoProfile},
        StatusCase{"EmptyPoint", [] { return std::make_unique<WAPoint>(); }, {}, Pi, revolver_status::NoProfile},
        StatusCase{"TinyDirection", offAxisPoint, {0, 0, 0, 0, 0, 5e-8}, Pi, revolver_status::ZeroAxis},
        StatusCase{"DirectionNotANumber", offAxisPoint, {0, 0, 0, 0, 0, std::nan("")}, Pi, revolver_status::ZeroAxis},
        StatusCase{"OriginInfinite", offAxisPoint, {HUGE_VAL, 0, 0, 0, 0, 1}, Pi, revolver_status::ZeroAxis},
        StatusCase{"TinyAngle", offAxisPoint, {}, 5e-8, revolver_status::ZeroAngle},
        StatusCase{"AngleNotANumber", offAxisPoint, {}, std::nan(""), revolver_status::ZeroAngle},
        StatusCase{"ClosedBox",
                   [] { return shapeObject(BRepPrimAPI_MakeBox(1, 1, 1).Shape()); },
                   {},
                   Pi,
                   revolver_status::ClosedProfile},
        StatusCase{"CurvedFace", cylinderSide, {}, Pi, revolver_status::NotPlanar},
        StatusCase{"OriginOffThePlane",
                   [] { return verticalSquare(1, 2, 0, 1); },
                   {0, 3, 0, 0, 0, 1},
                   Pi,
                   revolver_status::OriginOffPlane},
        // The kernel refuses a face across the axis.
        StatusCase{
            "FaceAcrossTheAxis", [] { return verticalSquare(-1, 1, 0, 1); }, {}, Pi, revolver_status::KernelError},
        StatusCase{"LineOnTheAxis",
                   [] { return std::unique_ptr<WObject_Export>(createWLineFromPoints(0, 0, 0, 0, 0, 1)); },
                   {},
                   Pi,
                   revolver_status::NullShape},
        StatusCase{
            "PointOnTheAxis", [] { return createWAPointFromXYZ(0, 0, 1); }, {}, Pi, revolver_status::InvalidResult},
        StatusCase{"SelfIntersecting", chainThroughItsOwnSweep, {}, Pi, revolver_status::SelfIntersecting}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

TEST(Revolver, PointOffTheAxisByFullTurnGivesClosedCircle) {
  Revolver revolver;
  const auto point = createWAPointFromXYZ(2, 0, 5);
  // The axis origin need not be level with the point: only the distance 2 from the axis counts,
  // which gives the length 2 * Pi * 2 = 4 * Pi.
  const std::unique_ptr<WObject_Export> result(revolver.revolve(point.get(), 0, 0, 0, 0, 0, 1, 2 * Pi));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(revolver.getStatus(), revolver_status::Revolved);
  auto* circle = dynamic_cast<WPolyCurve*>(result.get());
  ASSERT_NE(circle, nullptr);
  EXPECT_TRUE(circle->isClosed());
  EXPECT_NEAR(circle->getLength(), 4 * Pi, 1e-9);
}

TEST(Revolver, SegmentParallelToTheAxisByHalfTurnGivesHalfCylinder) {
  Revolver revolver;
  const std::unique_ptr<WLine> line(createWLineFromPoints(3, 0, 0, 3, 0, 2));
  // The direction (0, 0, 4) is not of unit length on purpose: its length must not scale the
  // result.
  const std::unique_ptr<WObject_Export> result(revolver.revolve(line.get(), 0, 0, 0, 0, 0, 4, Pi));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(revolver.getStatus(), revolver_status::Revolved);
  auto* shell = dynamic_cast<WGenericShape*>(result.get());
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->getShapeKind(), shape_kind::OpenSurface);
  // Half the circumference at radius 3 is 3 * Pi, times the height 2 gives about 18.85.
  EXPECT_NEAR(shell->getArea(), Pi * 3 * 2, 1e-6);
}

TEST(Revolver, PlanarFaceAboutAnAxisInItsPlaneGivesRing) {
  Revolver revolver;
  const auto square = verticalSquare(1, 2, 0, 1);
  const std::unique_ptr<WObject_Export> result(revolver.revolve(square.get(), 0, 0, 0, 0, 0, 1, 2 * Pi));
  ASSERT_NE(result, nullptr);
  auto* ring = dynamic_cast<WGenericShape*>(result.get());
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->getShapeKind(), shape_kind::ClosedSurfaceOrSolid);
  // The ring lies between the radii 1 and 2 and is 1 high: Pi * (2² - 1²) * 1, about 9.42.
  EXPECT_NEAR(ring->getVolume(), Pi * (4 - 1) * 1, 1e-6);
}

TEST(Revolver, StatusStaysUntilTheNextCall) {
  Revolver revolver;
  const auto chain = chainThroughItsOwnSweep();
  EXPECT_EQ(revolver.revolve(chain.get(), 0, 0, 0, 0, 0, 1, Pi), nullptr);
  EXPECT_EQ(revolver.getStatus(), revolver_status::SelfIntersecting);
  // The second read shows that reading the status does not reset it.
  EXPECT_EQ(revolver.getStatus(), revolver_status::SelfIntersecting);
  const auto point = createWAPointFromXYZ(1, 0, 0);
  const std::unique_ptr<WObject_Export> result(revolver.revolve(point.get(), 0, 0, 0, 0, 0, 1, Pi));
  EXPECT_NE(result, nullptr);
  EXPECT_EQ(revolver.getStatus(), revolver_status::Revolved);
}

TEST(SelfIntersectionCheck, OneBoxIsFreeTwoOverlappingAreNot) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  EXPECT_TRUE(isSelfIntersectionFree(box));
  BRep_Builder builder;
  TopoDS_Compound pair;
  builder.MakeCompound(pair);
  builder.Add(pair, box);
  // The builder only collects both boxes in the compound and does not fuse them, so their common
  // cube from 0.5 to 1 stays an overlap that the check must find.
  builder.Add(pair, BRepPrimAPI_MakeBox(gp_Pnt(0.5, 0.5, 0.5), 1, 1, 1).Shape());
  EXPECT_FALSE(isSelfIntersectionFree(pair));
}

// ---- the preview ----

TEST(RevolverPreview, PointGivesOneArc) {
  RevolverPreviewHelper helper;
  const auto point = createWAPointFromXYZ(1, 0, 0);
  // A quarter turn at radius 1 gives an arc of length Pi / 2.
  std::unique_ptr<WObjectContainer_Export> paths(helper.createPathPreview(point.get(), 0, 0, 0, 0, 0, 1, Pi / 2));
  ASSERT_NE(paths, nullptr);
  ASSERT_EQ(paths->size(), 1u);
  auto* arc = dynamic_cast<WPolyCurve*>(paths->get(0));
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->getLength(), Pi / 2, 1e-9);
  paths->deleteAll();
}

TEST(RevolverPreview, ChainGivesOnePathPerPointInOrderAndVolumeNone) {
  RevolverPreviewHelper helper;
  const std::unique_ptr<WLine> a(createWLineFromPoints(1, 0, 0, 2, 0, 0));
  const std::unique_ptr<WLine> b(createWLineFromPoints(2, 0, 0, 2, 0, 1));
  const auto chain = StructureFactory::createPolyCurve({a.get(), b.get()});
  std::unique_ptr<WObjectContainer_Export> paths(helper.createPathPreview(chain.get(), 0, 0, 0, 0, 0, 1, Pi));
  ASSERT_NE(paths, nullptr);
  // The count is bounded and not fixed: the joint (2, 0, 0) belongs to both lines, and the test
  // leaves open whether it yields one path or two.
  ASSERT_LE(paths->size(), chain->getDiscretePointCount());
  ASSERT_GE(paths->size(), 2u);
  // The first path is the half circle of the chain's first point (radius 1).
  EXPECT_NEAR(dynamic_cast<WPolyCurve*>(paths->get(0))->getLength(), Pi, 1e-9);
  paths->deleteAll();

  const auto box = shapeObject(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  // A volume has no characteristic points, but the revolver refuses it first.
  EXPECT_EQ(helper.createPathPreview(box.get(), 0, 0, 0, 0, 0, 1, Pi), nullptr);
  // Asked directly, because the null from the preview would look the same whether or not points
  // had been found.
  EXPECT_TRUE(collectRevolutionPoints(box.get()).empty());
}

TEST(RevolverPreview, SurfaceGivesThePointsOfItsBoundary) {
  const auto square = verticalSquare(1, 2, 0, 1);
  // Four boundary lines of two sampled points each.
  EXPECT_GE(collectRevolutionPoints(square.get()).size(), 4u);
  RevolverPreviewHelper helper;
  std::unique_ptr<WObjectContainer_Export> paths(helper.createPathPreview(square.get(), 0, 0, 0, 0, 0, 1, Pi));
  ASSERT_NE(paths, nullptr);
  EXPECT_GE(paths->size(), 4u);
  paths->deleteAll();
}

TEST(RevolverPreview, RotatedCopyAndRefusals) {
  RevolverPreviewHelper helper;
  const auto point = createWAPointFromXYZ(1, 0, 0);
  // A positive angle turns counter-clockwise seen against the axis direction, so (1, 0, 0) goes to
  // (0, 1, 0). The tolerance is needed because the cosine of the rounded Pi / 2 is not exactly
  // zero.
  const std::unique_ptr<WObject_Export> turned(helper.createRotatedCopy(point.get(), 0, 0, 0, 0, 0, 1, Pi / 2));
  auto* copy = dynamic_cast<WAPoint*>(turned.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->getX(), 0, 1e-12);
  EXPECT_NEAR(copy->getY(), 1, 1e-12);
  EXPECT_NEAR(copy->getZ(), 0, 1e-12);
  // The helper refuses the same tiny direction and angle as the revolver does in the table above.
  EXPECT_EQ(helper.createRotatedCopy(point.get(), 0, 0, 0, 0, 0, 5e-8, Pi), nullptr);
  EXPECT_EQ(helper.createPathPreview(point.get(), 0, 0, 0, 0, 0, 1, 5e-8), nullptr);
  EXPECT_EQ(helper.createPathPreview(nullptr, 0, 0, 0, 0, 0, 1, Pi), nullptr);
}

}  // namespace revolver_test
}  // namespace qvx::test
