/*
 * Sweeps profiles along paths and checks the status code for refused input and the size of the
 * shape for accepted input. A StatusCase row holds functions that build the profile and the path;
 * RefusesWithItsCode runs them through a fresh CoreSweeper and expects a null result with the
 * row's code. The tests after the table sweep valid input and compare volume or area with values
 * worked out by hand. sweep hands back a raw pointer that the caller owns, hence the unique_ptr
 * around the results.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/CoreSweeper.h"
#include "geombridge/Factories.h"
#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ObjectServices.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_TypeMismatch.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qvx::test {
namespace core_sweeper_test {

// Angles for createCircle are in radians: Pi / 2 ends a quarter arc and 2 * Pi a full circle.
constexpr double Pi = 3.141592653589793;

// The area is 1, so the volume of a straight sweep along Z equals the length of the path. The
// first corner is not repeated at the end.
std::unique_ptr<WPolygon> unitSquareAt(double z) {
  return StructureFactory::createPolygon({{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}});
}

// A quarter arc of radius 5 in the plane z = height, from (5, 0) to (0, 5).
std::unique_ptr<WPolyCurve> arcAt(double height) {
  // The arc is freed when this function returns, so the poly curve must not depend on it
  // afterwards.
  const auto arc = StructureFactory::createCircle({0, 0, height}, {0, 0, 1}, {1, 0, 0}, 5, 0, Pi / 2);
  return StructureFactory::createPolyCurve({arc.get()});
}

struct StatusCase {
  std::string name;
  // Builders instead of finished objects: a unique_ptr member would make the row impossible to
  // copy into testing::Values, and the shapes are built when the test runs. An empty function
  // means a null pointer.
  std::function<std::unique_ptr<WObject_Export>()> profile;
  std::function<std::unique_ptr<WObject_Export>()> path;
  std::uint32_t status;
};

// GoogleTest finds this overload by the type of its argument and prints the row's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class CoreSweeperStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(CoreSweeperStatus, RefusesWithItsCode) {
  const StatusCase& c = GetParam();
  // Calling an empty std::function throws std::bad_function_call, so the null rows are sorted out
  // before the call.
  const std::unique_ptr<WObject_Export> profile = c.profile ? c.profile() : nullptr;
  const std::unique_ptr<WObject_Export> path = c.path ? c.path() : nullptr;
  CoreSweeper sweeper;
  const std::unique_ptr<WObject_Export> result(sweeper.sweep(profile.get(), path.get()));
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(sweeper.getStatus(), c.status);
}

std::unique_ptr<WObject_Export> upwards() { return chainThrough({gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 5)}); }
std::unique_ptr<WObject_Export> square() { return unitSquareAt(0); }

// A null pointer and an object without a shape expect the same code, both for the profile and for
// the path. The arc at z = 4 lies off the plane of the square, so running parallel to the face is
// enough for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, CoreSweeperStatus,
    testing::Values(
        StatusCase{"NullProfile", nullptr, upwards, core_sweeper_status::NoProfile},
        StatusCase{"EmptyProfile", [] { return std::make_unique<WGenericShape>(); }, upwards,
                   core_sweeper_status::NoProfile},
        StatusCase{"ClosedBox", [] { return shapeObject(BRepPrimAPI_MakeBox(1, 1, 1).Shape()); }, upwards,
                   core_sweeper_status::ClosedProfile},
        StatusCase{"NullPath", square, nullptr, core_sweeper_status::NoPath},
        StatusCase{"EmptyPath", square, [] { return std::make_unique<WPolyCurve>(); }, core_sweeper_status::NoPath},
        StatusCase{"PathInTheFacePlane", square,
                   [] {
                     return chainThrough({gp_Pnt(0, 0, 0), gp_Pnt(3, 2, 0)});
                   },
                   core_sweeper_status::PathInProfilePlane},
        StatusCase{"CurvedPathParallelToTheFace", square, [] { return arcAt(4); },
                   core_sweeper_status::PathInProfilePlane},
        StatusCase{"SegmentAlongStraightPath",
                   [] { return std::unique_ptr<WObject_Export>(createWLineFromPoints(0, 0, 0, 1, 0, 0)); },
                   [] {
                     // The path starts at x = 2, past the segment's end at x = 1, so the two do
                     // not touch. Both lie along X, and that decides.
                     return chainThrough({gp_Pnt(2, 0, 0), gp_Pnt(5, 0, 0), gp_Pnt(7, 0, 0)});
                   },
                   core_sweeper_status::ProfileAlongPath},
        StatusCase{"ChainAgainstStraightPath",
                   [] {
                     return chainThrough({gp_Pnt(0, 1, 0), gp_Pnt(0, 2, 0), gp_Pnt(0, 4, 0)});
                   },
                   [] {
                     // Runs towards -Y while the profile's points go towards +Y: opposite
                     // directions count as along the path too.
                     return chainThrough({gp_Pnt(0, 0, 0), gp_Pnt(0, -3, 0)});
                   },
                   core_sweeper_status::ProfileAlongPath},
        // The pipe round a sharp corner cannot be made valid.
        StatusCase{"SquareRoundASharpCorner", square,
                   [] {
                     return chainThrough({gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 5), gp_Pnt(5, 0, 5)});
                   },
                   core_sweeper_status::InvalidResult},
        // A circle far wider than the bend of the path it follows.
        StatusCase{"SelfIntersecting",
                   [] {
                     // Radius 20 against a bend of radius 5. The circle around (5, 0, 0) reaches
                     // from x = -15 to x = 25, far across the bend's axis at x = 0.
                     return std::unique_ptr<WObject_Export>(
                         StructureFactory::createCircle({5, 0, 0}, {0, 1, 0}, {1, 0, 0}, 20, 0, 2 * Pi).release());
                   },
                   [] { return arcAt(0); }, core_sweeper_status::SelfIntersecting}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

TEST(CoreSweeper, SquareUpAStraightPathIsExtrudedIntoABox) {
  CoreSweeper sweeper;
  const auto face = unitSquareAt(0);
  // Two collinear segments of length 2 and 3. The result must be one solid of volume 1 * (2 + 3) =
  // 5.
  const auto path = chainThrough({gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 2), gp_Pnt(0, 0, 5)});
  const std::unique_ptr<WObject_Export> result(sweeper.sweep(face.get(), path.get()));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(sweeper.getStatus(), core_sweeper_status::Swept);
  auto* solid = dynamic_cast<WGenericShape*>(result.get());
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->getShapeKind(), shape_kind::ClosedSurfaceOrSolid);
  EXPECT_NEAR(solid->getVolume(), 5.0, 1e-9);
  // Every face carries an axis definition that follows the path.
  ASSERT_EQ(solid->getAxisDefinitionCount(), solid->getFaceCount());
  // The counts are compared for the whole solid, the type just for the first definition.
  EXPECT_EQ(solid->getAxisDefinition(0)->getAxisType(), axis_type::Sweep);
}

TEST(CoreSweeper, SegmentAcrossAStraightPathGivesAPlanarFace) {
  CoreSweeper sweeper;
  // Length 2 along X, swept 3 along Y, gives the area 2 * 3 = 6 checked below.
  const std::unique_ptr<WLine> segment(createWLineFromPoints(0, 0, 0, 2, 0, 0));
  const auto path = chainThrough({gp_Pnt(0, 0, 0), gp_Pnt(0, 3, 0)});
  const std::unique_ptr<WObject_Export> result(sweeper.sweep(segment.get(), path.get()));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(sweeper.getStatus(), core_sweeper_status::Swept);
  auto* face = dynamic_cast<WGenericShape*>(result.get());
  ASSERT_NE(face, nullptr);
  EXPECT_NEAR(face->getArea(), 6.0, 1e-9);
}

TEST(CoreSweeper, CircleAlongACurvedPathGivesAPipe) {
  CoreSweeper sweeper;
  // The circle's normal (0, 1, 0) is the direction of the arc at its start (5, 0, 0), so the
  // profile stands square to the path. Its radius 0.5 is small against the bend of 5, unlike in
  // the SelfIntersecting row. The expected area is about 3.142 * 7.854 = 24.67.
  const auto circle = StructureFactory::createCircle({5, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0.5, 0, 2 * Pi);
  const auto path = arcAt(0);
  const std::unique_ptr<WObject_Export> result(sweeper.sweep(circle.get(), path.get()));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(sweeper.getStatus(), core_sweeper_status::Swept);
  auto* pipe = dynamic_cast<WGenericShape*>(result.get());
  ASSERT_NE(pipe, nullptr);
  // Pappus: circumference of the tube times the length of its centre line.
  EXPECT_NEAR(pipe->getArea(), 2 * Pi * 0.5 * (2 * Pi * 5 / 4), 1e-3);
}

TEST(CoreSweeper, PathThatIsNoWireRaisesAndSweeperStaysUsable) {
  CoreSweeper sweeper;
  const auto face = unitSquareAt(0);
  // Same geometry as the chain below, but the object holds a single edge and no wire. The kernel's
  // cast therefore raises instead of a status being set.
  const std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 0, 0, 5));
  EXPECT_EQ(occMessage([&] { sweeper.sweep(face.get(), line.get()); }), "TopoDS::Wire");
  const auto path = chainThrough({gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 5)});
  // The same sweeper is used on purpose: the exception must leave nothing behind that spoils the
  // next sweep.
  const std::unique_ptr<WObject_Export> result(sweeper.sweep(face.get(), path.get()));
  EXPECT_NE(result, nullptr);
}

}  // namespace core_sweeper_test
}  // namespace qvx::test
