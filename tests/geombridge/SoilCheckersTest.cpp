/*
 * Tests two checkers: one classifies a surface as a usable height field over a reference face, the
 * other tells whether an edge runs along a face. The surface tests hand shapes to one checker
 * through raw pointers, run the check and compare the status, and for some failures also the
 * reported location. Setting the surface has to come before the check, while the reference face
 * stays in place between surfaces. The edge tests pass both objects in a single call and compare a
 * yes or no.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/CurveOnSurfaceChecker.h"
#include "geombridge/Curves.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/SoilSurfaceChecker.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qvx::test {
namespace soil_checkers_test {

// A checker against the 10 × 10 square at height 0.
struct Checker {
  // The polygon is declared before the checker, so it exists when its raw pointer is handed over
  // here and is destroyed after the checker.
  Checker() : reference(createWPolygonFromPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}})) {
    checker->setReferenceFace(reference.get());
  }
  // Replaces only the surface, so one Checker can judge several surfaces in turn against the same
  // square.
  int check(WObject_Export* surface) {
    checker->setSurface(surface);
    return checker->check();
  }
  // The coordinates start uninitialised and rely on getProblemPoint writing all three, so call
  // this after a check.
  gp_Pnt problem() {
    double x, y, z;
    checker->getProblemPoint(x, y, z);
    return gp_Pnt(x, y, z);
  }
  std::unique_ptr<WPolygon> reference;
  std::unique_ptr<SoilSurfaceChecker_Export> checker{CreateSoilSurfaceChecker()};
};

TEST(SoilSurfaceChecker, HeightFieldCoveringTheAreaIsValid) {
  Checker setup;
  // This is the plane z = 0.1x, reaching 1 past the square on each side. It passes through the
  // reference height at x = 0, so crossing the square does not make a surface invalid.
  auto slope = createWPolygonFromPoints({{-1, -1, -0.1}, {11, -1, 1.1}, {11, 11, 1.1}, {-1, 11, -0.1}});
  EXPECT_EQ(setup.check(slope.get()), soil_surface_status::Valid);
  // The check may be repeated, and a surface that no longer covers the area fails it.
  EXPECT_EQ(setup.checker->check(), soil_surface_status::Valid);
  // Leaves a strip 0.01 wide open along x = 0, far more than the 1e-5 allowed.
  auto short01 = createWPolygonFromPoints({{0.01, -1, 0}, {11, -1, 0}, {11, 11, 0}, {0.01, 11, 0}});
  EXPECT_EQ(setup.check(short01.get()), soil_surface_status::NotCovering);
  // Within 1e-5 of a side still counts as reaching it.
  auto shortTiny = createWPolygonFromPoints({{1e-6, -1, 0}, {11, -1, 0}, {11, 11, 0}, {1e-6, 11, 0}});
  setup.checker->setSurface(shortTiny.get());
  // The downcast is unchecked and holds only while the factory returns a SoilSurfaceChecker. It
  // lets the coverage step be tested apart from the full check.
  EXPECT_TRUE(static_cast<SoilSurfaceChecker&>(*setup.checker).coversReferenceFace());
}

TEST(SoilSurfaceChecker, ProblemsWithTheirLocations) {
  Checker setup;
  // A step: a standing facet at x = 5.
  auto step = surfaceOf({horizontalRectangle(-1, 5, -1, 11, 0),
                         createWPolygonFromPoints({{5, -1, 0}, {5, 11, 0}, {5, 11, 1}, {5, -1, 1}})->getShape(),
                         horizontalRectangle(5, 11, -1, 11, 1)});
  EXPECT_EQ(setup.check(step.get()), soil_surface_status::VerticalFacet);
  // Only x is compared, because any point of the standing facet has x = 5 while y and z vary.
  EXPECT_NEAR(setup.problem().X(), 5.0, 1e-9);

  // A floor with a slope folding back over it.
  auto slope = createWPolygonFromPoints({{11, -1, 0}, {-1, -1, 1}, {-1, 11, 1}, {11, 11, 0}});
  // The slope meets the floor at x = 11 and rises to 1 at x = -1, so at x = 5 the surface has two
  // heights, 0 and 0.5.
  auto fold = surfaceOf({horizontalRectangle(-1, 11, -1, 11, 0), slope->getShape()});
  EXPECT_EQ(setup.check(fold.get()), soil_surface_status::Folded);

  // A covering surface with a hole from (4, 4) to (6, 6).
  const TopoDS_Shape holed =
      BRepAlgoAPI_Cut(horizontalRectangle(-1, 11, -1, 11, 0), BRepPrimAPI_MakeBox(gp_Pnt(4, 4, -1), 2, 2, 2).Shape())
          .Shape();
  auto withHole = shapeObject(holed);
  EXPECT_EQ(setup.check(withHole.get()), soil_surface_status::HasHole);
  const gp_Pnt corner = setup.problem();
  // Any of the hole's four corners is accepted; the test does not fix which one is reported.
  EXPECT_TRUE((std::abs(corner.X() - 4) < 1e-9 || std::abs(corner.X() - 6) < 1e-9) &&
              (std::abs(corner.Y() - 4) < 1e-9 || std::abs(corner.Y() - 6) < 1e-9))
      << corner.X() << " " << corner.Y();

  // An L whose box covers the square but which leaves a corner of it open.
  auto ell =
      createWPolygonFromPoints({{-1, -1, 0.5}, {11, -1, 0.5}, {11, 5, 0.5}, {5, 5, 0.5}, {5, 11, 0.5}, {-1, 11, 0.5}});
  // The quadrant with x and y above 5 is missing, which opens 25 of the square's 100 units of
  // area. Since the box still reaches all sides, the result is NotDividing rather than
  // NotCovering.
  EXPECT_EQ(setup.check(ell.get()), soil_surface_status::NotDividing);
}

TEST(SoilSurfaceChecker, MissingInputsAreNotUsable) {
  // Created directly because the Checker struct would already set a reference face.
  std::unique_ptr<SoilSurfaceChecker_Export> checker(CreateSoilSurfaceChecker());
  EXPECT_EQ(checker->check(), soil_surface_status::NotUsable);
  // Starting from 1 shows that the zeros are really written when there is no problem to locate.
  double x = 1, y = 1, z = 1;
  checker->getProblemPoint(x, y, z);
  EXPECT_EQ(gp_Pnt(x, y, z).Distance(gp_Pnt(0, 0, 0)), 0.0);
  auto flat = shapeObject(horizontalRectangle(-1, 11, -1, 11, 0));
  checker->setSurface(flat.get());
  EXPECT_EQ(checker->check(), soil_surface_status::NotUsable) << "no reference face";
  auto solid = shapeObject(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  checker->setSurface(solid.get());
  EXPECT_EQ(checker->check(), soil_surface_status::NotUsable) << "no open surface";
  // A shape of the wrong type is refused by an exception when it is set, not by a status from a
  // later check.
  EXPECT_EQ(occMessage([&] { checker->setReferenceFace(solid.get()); }), "TopoDS::Face");
  // Both setters must accept null; nothing is asserted afterwards, so only an exception would fail
  // here.
  checker->setReferenceFace(nullptr);
  checker->setSurface(nullptr);
}

// One row of the table below: an edge from a to b, with the name shown when the expectation fails.
struct OnSurfaceCase {
  const char* name;
  gp_Pnt a, b;
  bool expected;
};

TEST(CurveOnSurfaceChecker, EdgesAgainstAFace) {
  std::unique_ptr<CurveOnSurfaceChecker_Export> checker(CreateCurveOnSurfaceChecker());
  auto face = shapeObject(horizontalRectangle(0, 4, 0, 4, 0));
  // The first edge overhangs the face by 1 at both ends and still counts, so containment is not
  // required. Touching at the single point (1, 1, 0) is not enough, nor is lying in the same plane
  // 2 units beyond the side.
  for (const OnSurfaceCase& c : {OnSurfaceCase{"across, border to border", gp_Pnt(-1, 2, 0), gp_Pnt(5, 2, 0), true},
                                 OnSurfaceCase{"on the face, ending inside", gp_Pnt(1, 1, 0), gp_Pnt(2, 3, 0), true},
                                 OnSurfaceCase{"along its border", gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), true},
                                 OnSurfaceCase{"piercing it", gp_Pnt(1, 1, -1), gp_Pnt(1, 1, 1), false},
                                 OnSurfaceCase{"beside it", gp_Pnt(6, 0, 0), gp_Pnt(6, 4, 0), false}}) {
    std::unique_ptr<WLine> line(createWLineFromPoints(c.a.X(), c.a.Y(), c.a.Z(), c.b.X(), c.b.Y(), c.b.Z()));
    EXPECT_EQ(checker->isCurveOnSurface(line.get(), face.get()), c.expected) << c.name;
  }
  std::unique_ptr<WLine> line(createWLineFromPoints(1, 1, 0, 2, 2, 0));
  auto point = createWAPointFromXYZ(1, 1, 0);
  auto solid = shapeObject(BRepPrimAPI_MakeBox(4, 4, 4).Shape());
  EXPECT_FALSE(checker->isCurveOnSurface(point.get(), face.get()));
  // The line lies in the box's bottom face, yet the answer is no because the target is a solid
  // rather than a face.
  EXPECT_FALSE(checker->isCurveOnSurface(line.get(), solid.get()));
  EXPECT_FALSE(checker->isCurveOnSurface(nullptr, face.get()));
  EXPECT_FALSE(checker->isCurveOnSurface(line.get(), nullptr));
}

}  // namespace soil_checkers_test
}  // namespace qvx::test
