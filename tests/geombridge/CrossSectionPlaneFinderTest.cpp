/*
 * Checks the search for a section plane among faces and curves, and the transformation that
 * carries this plane to z = 0. A test adds shapes to a Finder, calls find() and then maps chosen
 * points or reads the matrix. The cases cover the orientation of the frame, the choice between
 * several faces, planes laid through straight lines, and input without a plane.
 */
#include "GeomBridgeTestSupport.h"
#include "geombridge/CrossSectionPlaneFinder.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace qvx::test {
namespace cross_section_plane_finder_test {

using Matrix = std::array<double, 12>;

// Holds the tool, the objects given to it and the matrix of the last find(). The tool receives raw
// pointers, so objects keeps the shapes alive until the search has run.
struct Finder {
  std::unique_ptr<CrossSectionPlaneFinder_Export> tool{CreateCrossSectionPlaneFinder()};
  std::vector<std::unique_ptr<HeldShape>> objects;
  // Three rows of four, row by row: entries 0 to 2 of a row are a frame axis in global
  // coordinates, the fourth is the shift. m[11] is thus the shift along the plane's normal, -7 for
  // a horizontal plane at z = 7.
  Matrix m{};

  void add(const TopoDS_Shape& shape) {
    objects.push_back(std::make_unique<HeldShape>(shape));
    tool->addObject(objects.back().get());
  }
  bool find() {
    return tool->findPlaneTransformation(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
  }
  gp_Pnt map(const gp_Pnt& p) const {
    return gp_Pnt(m[0] * p.X() + m[1] * p.Y() + m[2] * p.Z() + m[3], m[4] * p.X() + m[5] * p.Y() + m[6] * p.Z() + m[7],
                  m[8] * p.X() + m[9] * p.Y() + m[10] * p.Z() + m[11]);
  }
  gp_Vec axis(int row) const { return gp_Vec(m[4 * row], m[4 * row + 1], m[4 * row + 2]); }
};

// A square face of the given side around the point in the plane with the normal (and x direction).
TopoDS_Face squareIn(const gp_Pnt& centre, const gp_Dir& normal, double side, const gp_Dir& xDirection) {
  return BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(centre, normal, xDirection)), -side / 2, side / 2, -side / 2, side / 2)
      .Face();
}

TopoDS_Shape line(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }

void expectNear(const gp_Pnt& actual, const gp_Pnt& expected, const char* what) {
  EXPECT_LT(actual.Distance(expected), 1e-9) << what << ": " << actual.X() << " " << actual.Y() << " " << actual.Z();
}

TEST(CrossSectionPlaneFinder, FramesOfHorizontalVerticalAndTiltedFaces) {
  // Both directions of the face normal must lead to the same frame, so the expected points do not
  // depend on up.
  for (const double up : {1.0, -1.0}) {
    Finder horizontal;
    horizontal.add(squareIn(gp_Pnt(1, 2, 5), gp_Dir(0, 0, up), 2, gp_Dir(1, 0, 0)));
    ASSERT_TRUE(horizontal.find());
    expectNear(horizontal.map(gp_Pnt(4, -3, 5)), gp_Pnt(4, -3, 0), "horizontal");

    Finder vertical;
    vertical.add(squareIn(gp_Pnt(3, 0, 0), gp_Dir(up, 0, 0), 4, gp_Dir(0, 1, 0)));
    ASSERT_TRUE(vertical.find());
    // In the frame of a plane x = 3, global Y becomes the first coordinate, Z the second and X the
    // normal: (3, 1, 2) maps to (1, 2, 0).
    expectNear(vertical.map(gp_Pnt(3, 1, 2)), gp_Pnt(1, 2, 0), "vertical x = 3");
    expectNear(vertical.map(gp_Pnt(4, 1, 2)), gp_Pnt(1, 2, 1), "normal along +X");
  }
  const double angle = 20.0 * M_PI / 180.0;
  Finder tilted;
  // Turned about Y: the downward normal still gives an upward frame normal.
  tilted.add(squareIn(gp_Pnt(0, 0, 1), gp_Dir(std::sin(angle), 0, -std::cos(angle)), 2, gp_Dir(0, 1, 0)));
  ASSERT_TRUE(tilted.find());
  // (cos, 0, sin) is at right angles to the face normal (sin, 0, -cos), so it lies in the plane.
  // It is global X projected into it, although the face itself was built with Y as its x
  // direction.
  EXPECT_LT(tilted.axis(0).Angle(gp_Vec(std::cos(angle), 0, std::sin(angle))), 1e-9) << "projected global X";
  EXPECT_GT(tilted.axis(2).Z(), 0.0);
  // The expected x is taken from the result itself, so this checks y and z and leaves the position
  // along the first axis open.
  expectNear(tilted.map(gp_Pnt(0, 0, 1)), gp_Pnt(tilted.map(gp_Pnt(0, 0, 1)).X(), 0, 0), "plane at z = 0");
}

TEST(CrossSectionPlaneFinder, LargestFaceDecidesAndTheFirstOfEqualOnes) {
  Finder larger;
  larger.add(squareIn(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1), 1, gp_Dir(1, 0, 0)));
  larger.add(squareIn(gp_Pnt(0, 0, 7), gp_Dir(0, 0, 1), 3, gp_Dir(1, 0, 0)));
  ASSERT_TRUE(larger.find());
  // Area 9 at z = 7 beats area 1 at z = 1, though it was added second. With equal areas of 4
  // below, the first one stays.
  EXPECT_NEAR(larger.m[11], -7.0, 1e-12);

  Finder equal;
  equal.add(squareIn(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1), 2, gp_Dir(1, 0, 0)));
  equal.add(squareIn(gp_Pnt(5, 0, 7), gp_Dir(0, 0, 1), 2, gp_Dir(1, 0, 0)));
  ASSERT_TRUE(equal.find());
  EXPECT_NEAR(equal.m[11], -1.0, 1e-12);
}

TEST(CrossSectionPlaneFinder, PlanesThroughStraightLines) {
  {
    Finder alongY;  // a line along Y lies in the horizontal plane containing X
    // The three points are collinear, so the wire has two edges but fixes no plane by itself.
    BRepBuilderAPI_MakePolygon chain(gp_Pnt(2, 0, 4), gp_Pnt(2, 1, 4), gp_Pnt(2, 3, 4));
    alongY.add(chain.Wire());
    ASSERT_TRUE(alongY.find());
    expectNear(alongY.map(gp_Pnt(7, 9, 4)), gp_Pnt(7, 9, 0), "line along Y");
  }
  {
    Finder alongX;
    alongX.add(line(gp_Pnt(0, 1, 2), gp_Pnt(5, 1, 2)));
    ASSERT_TRUE(alongX.find());
    EXPECT_NEAR(alongX.m[11], -2.0, 1e-12);
  }
  {
    Finder twoLines;  // the vertical plane y = 1 through the long line and the other's far end
    twoLines.add(line(gp_Pnt(0, 1, 0), gp_Pnt(1, 1, 1)));
    // Length 10 against about 1.41 for the line added before it, so length and not order makes
    // this the leading line.
    twoLines.add(line(gp_Pnt(0, 1, 0), gp_Pnt(10, 1, 0)));
    ASSERT_TRUE(twoLines.find());
    EXPECT_NEAR(twoLines.map(gp_Pnt(4, 1, -3)).Z(), 0.0, 1e-9);
    // One unit off the plane y = 1 gives a distance of 1. The absolute value leaves open which
    // side the normal points to.
    EXPECT_NEAR(std::abs(twoLines.map(gp_Pnt(4, 2, -3)).Z()), 1.0, 1e-9);
  }
}

TEST(CrossSectionPlaneFinder, ArcDecidesByItsPlaneAndNothingPlanarGivesIdentity) {
  Finder arc;
  arc.add(
      BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(0, 0, 3), gp_Pnt(1, 1, 3), gp_Pnt(2, 0, 3)).Value()).Edge());
  ASSERT_TRUE(arc.find());
  EXPECT_NEAR(arc.m[11], -3.0, 1e-9);

  const Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  Finder empty;
  EXPECT_FALSE(empty.find());
  // The matrix starts as zeros, so a failed search has to write the identity itself and not leave
  // the values untouched.
  EXPECT_EQ(empty.m, identity);

  // The poles do not lie in one plane: the vectors from the first to the other three have the
  // determinant 3, not 0. The curve therefore offers no plane.
  TColgp_Array1OfPnt poles(1, 4);
  poles.SetValue(1, gp_Pnt(0, 0, 0));
  poles.SetValue(2, gp_Pnt(1, 0, 1));
  poles.SetValue(3, gp_Pnt(1, 1, 0));
  poles.SetValue(4, gp_Pnt(0, 1, 2));
  Finder twisted;
  twisted.add(BRepBuilderAPI_MakeEdge(Handle(Geom_BezierCurve)(new Geom_BezierCurve(poles))).Edge());
  EXPECT_FALSE(twisted.find());
  EXPECT_EQ(twisted.m, identity);
}

}  // namespace cross_section_plane_finder_test
}  // namespace qvx::test
