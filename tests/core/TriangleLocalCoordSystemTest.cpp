/*
 * Checks the local frame built on a triangle and the free functions that place points relative to
 * a triangle or tetrahedron. The frame puts the first corner at the origin, the next on the x axis
 * and the last at y >= 0, swapping the caller's last two corners when it flips. The tests separate
 * what follows the frame, such as local coordinates, from what follows the caller's corner order,
 * such as a point's side and natural coordinates.
 */
#include "core/TriangleLocalCoordSystem.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"

using namespace qvx;

namespace triangle_lcs_test {
void ExpectLocalVector(const TVector3d& actual, const TVector3d& expected, double tolerance = 1e-12) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}
const TTriangle3d kUnit{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
const TTriangle3d kUnitReversed{{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}};
}  // namespace triangle_lcs_test

using triangle_lcs_test::ExpectLocalVector;
using triangle_lcs_test::kUnit;
using triangle_lcs_test::kUnitReversed;

TEST(TriangleLocalCoordSystem, FrameOfATriangleAndOfItsReverse) {
  const TTriangleLocalCoordSystem common(TTriangle3d{{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}});
  ExpectLocalVector(common.LocalP1(), {2, 0, 0});
  ExpectLocalVector(common.LocalP2(), {1, 1, 0});
  EXPECT_EQ(common.SourceTriShape(), TSourceTriShape::stsCommon);
  EXPECT_FALSE(common.HasBeenFlipped());

  const TTriangleLocalCoordSystem flipped(kUnitReversed);
  EXPECT_TRUE(flipped.HasBeenFlipped());
  // The frame keeps its corners in swapped order, which is why the reversed triangle ends up with
  // the very matrix of kUnit.
  EXPECT_EQ(flipped.MasterTriangle().FPoints[1], (TVector3d{1, 0, 0}));
  EXPECT_EQ(flipped.MasterTriangle().FPoints[2], (TVector3d{0, 1, 0}));
  EXPECT_EQ(flipped.SourceTriShape(), TSourceTriShape::stsLeftRectangular);
  const TTriangleLocalCoordSystem unit(kUnit);
  EXPECT_EQ(unit.GlobalToLocalMatrix(), flipped.GlobalToLocalMatrix());
}

TEST(TriangleLocalCoordSystem, ShapesByTheThirdCorner) {
  // The base runs from x = 0 to x = 2, and the shape depends on the third corner's x: below 0, at
  // 0, between, at 2 or above 2.
  struct Case {
    TVector3d p2;
    TSourceTriShape shape;
  } cases[] = {
      {{-1, 1, 0}, TSourceTriShape::stsLeftSharp}, {{0, 1, 0}, TSourceTriShape::stsLeftRectangular},
      {{1, 1, 0}, TSourceTriShape::stsCommon},     {{2, 1, 0}, TSourceTriShape::stsRightRectangular},
      {{3, 1, 0}, TSourceTriShape::stsRightSharp},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TTriangleLocalCoordSystem(TTriangle3d{{{0, 0, 0}, {2, 0, 0}, c.p2}}).SourceTriShape(), c.shape);
}

TEST(TriangleLocalCoordSystem, CornersMapExactlyInAGeneralFrame) {
  const TTriangle3d t{{{1.1, -2.3, 0.7}, {3.9, 0.4, -1.3}, {-0.6, 2.2, 5.1}}};
  const TTriangleLocalCoordSystem lcs(t);
  // After a flip the frame's second corner is the caller's third, so the indices are exchanged
  // before comparing.
  const int second = lcs.HasBeenFlipped() ? 2 : 1, third = lcs.HasBeenFlipped() ? 1 : 2;
  // These corner comparisons have no tolerance: rounding in the transform must not move the
  // corners off their local positions. The round trip further down is allowed 1e-12.
  EXPECT_EQ(lcs.GlobalToLocal(t.FPoints[0]), (TVector3d{0, 0, 0}));
  EXPECT_EQ(lcs.GlobalToLocal(t.FPoints[second]), lcs.LocalP1());
  EXPECT_EQ(lcs.GlobalToLocal(t.FPoints[third]), lcs.LocalP2());
  EXPECT_EQ(lcs.LocalP1()[1], 0.0);
  EXPECT_EQ(lcs.LocalP2()[2], 0.0);
  EXPECT_GE(lcs.LocalP2()[1], 0.0);
  // Local and global transforms undo each other.
  const TVector3d p{0.3, 0.9, -2};
  ExpectLocalVector(lcs.LocalToGlobal(lcs.GlobalToLocal(p)), p, 1e-12);
}

TEST(TriangleLocalCoordSystem, InsideTheLocalTriangle) {
  const TTriangleLocalCoordSystem lcs(TTriangle3d{{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}});
  EXPECT_TRUE(lcs.IsLCSPointInsideSourceTriangle({1, 0.5, 0}));
  EXPECT_TRUE(lcs.IsLCSPointInsideSourceTriangle({1, 1, 0}));
  EXPECT_TRUE(lcs.IsLCSPointInsideSourceTriangle({0, 0, 7}));  // Z is ignored
  EXPECT_FALSE(lcs.IsLCSPointInsideSourceTriangle({3, 0.1, 0}));
  EXPECT_FALSE(lcs.IsLCSPointInsideSourceTriangle({1, 1.1, 0}));
  // The long edge of a sharp triangle counts as outside.
  const TTriangleLocalCoordSystem sharp(TTriangle3d{{{0, 0, 0}, {2, 0, 0}, {-1, 1, 0}}});
  // This point is halfway along the edge from (0, 0) to (-1, 1). The next, (0, 0.5), is inside
  // because the edge from (2, 0) to (-1, 1) is at y = 2/3 there.
  EXPECT_FALSE(sharp.IsLCSPointInsideSourceTriangle({-0.5, 0.5, 0}));
  EXPECT_TRUE(sharp.IsLCSPointInsideSourceTriangle({0, 0.5, 0}));
  EXPECT_THROW((void)TTriangleLocalCoordSystem::IsLCSPointBelowSegment({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), Exception);
  try {
    (void)lcs.GetLocalP(3);
    FAIL();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "Invalid point index: 3");
  }
  EXPECT_EQ(lcs.GetLocalEdge(1).Points[0], lcs.LocalP1());
}

TEST(TriangleLocalCoordSystem, SideRefersToTheTrianglesOwnOrder) {
  EXPECT_EQ(ClassifyPointAgainstTriangle({0.2, 0.2, 1}, kUnit, false, 1e-9).Side, TPointTriangleSide::ptsInFront);
  // The reversed triangle shares its frame with kUnit, so the side cannot come from the frame's z
  // alone; the flip has to be taken into account.
  EXPECT_EQ(ClassifyPointAgainstTriangle({0.2, 0.2, 1}, kUnitReversed, false, 1e-9).Side,
            TPointTriangleSide::ptsBehind);
  // The side concerns the whole plane: (5, 5) is far outside the triangle, but its height 1e-10 is
  // within the tolerance.
  EXPECT_EQ(ClassifyPointAgainstTriangle({5, 5, 1e-10}, kUnit, false, 1e-9).Side, TPointTriangleSide::ptsInPlane);
  const auto c = ClassifyPointAgainstTriangle({5, 5, 0}, kUnit, true, 1e-9);
  EXPECT_EQ(c.Side, TPointTriangleSide::ptsInPlane);
  EXPECT_EQ(c.Position, TPointTrianglePosition::ptpOutside);
  EXPECT_EQ(ClassifyPointAgainstTriangle({0.5, 0.5, 3}, kUnit, true, 1e-9).Position,
            TPointTrianglePosition::ptpOnBoundary);
  EXPECT_EQ(ClassifyPointAgainstTriangle({0.2, 0.3, 3}, kUnit, true, 1e-9).Position, TPointTrianglePosition::ptpInside);
}

TEST(TriangleLocalCoordSystem, NaturalCoordinatesFollowTheCornerOrder) {
  double h, xi, eta;
  TriangleNaturalCoordinates({0.25, 0.5, 3}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, h, xi, eta);
  EXPECT_NEAR(h, 3, 1e-12);
  EXPECT_NEAR(xi, 0.25, 1e-12);
  EXPECT_NEAR(eta, 0.5, 1e-12);
  // Swapping the last two corners reverses the normal and exchanges the two edges, so h changes
  // sign and xi and eta trade values.
  TriangleNaturalCoordinates({0.25, 0.5, 3}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, h, xi, eta);
  EXPECT_NEAR(h, -3, 1e-12);
  EXPECT_NEAR(xi, 0.5, 1e-12);
  EXPECT_NEAR(eta, 0.25, 1e-12);
  // A tilted triangle: the projection is AP0 + ξ(AP1 − AP0) + η(AP2 − AP0).
  const TQvxPointRec a{1, 1, 1}, b{3, 2, 0}, c{0, 4, 2};
  // Works out to (1.4, 1.9, 0.9). The weights are fractions of edges whose lengths are not 1, so
  // results in distance units would fail.
  const TQvxPointRec inPlane = a + 0.3 * (b - a) + 0.2 * (c - a);
  TriangleNaturalCoordinates(inPlane, a, b, c, h, xi, eta);
  EXPECT_NEAR(h, 0, 1e-12);
  EXPECT_NEAR(xi, 0.3, 1e-12);
  EXPECT_NEAR(eta, 0.2, 1e-12);
}

TEST(TriangleLocalCoordSystem, PointInTriangleAndTetrahedron) {
  EXPECT_TRUE(IsPointInTriangle3d({0.2, 0.2, 0}, kUnit, 1e-9));
  EXPECT_TRUE(IsPointInTriangle3d({0.5, 0.5, 0}, kUnit, 1e-9));
  EXPECT_TRUE(IsPointInTriangle3d({1, 0, 0}, kUnit, 1e-9));
  EXPECT_FALSE(IsPointInTriangle3d({0.6, 0.6, 0}, kUnit, 1e-9));
  EXPECT_FALSE(IsPointInTriangle3d({0.2, 0.2, 1e-6}, kUnit, 1e-9));
  EXPECT_TRUE(IsPointInTriangle3d({0.2, 0.2, 1e-10}, kUnit, 1e-9));

  // Faces of the unit tetrahedron with their normals pointing out.
  const TVector3d o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  // The winding matters: for the first face (y - o) x (x - o) is (0, 0, -1), away from the solid.
  const TTriangle3d faces[4] = {{{o, y, x}}, {{o, x, z}}, {{o, z, y}}, {{x, y, z}}};
  EXPECT_TRUE(IsPointInTetrahedron({0.1, 0.1, 0.1}, faces, 1e-9));
  EXPECT_TRUE(IsPointInTetrahedron({0.1, 0.1, 0}, faces, 1e-9));
  EXPECT_TRUE(IsPointInTetrahedron({0, 0, 0}, faces, 1e-9));
  EXPECT_FALSE(IsPointInTetrahedron({0.5, 0.5, 0.5}, faces, 1e-9));
  EXPECT_FALSE(IsPointInTetrahedron({-0.1, 0.1, 0.1}, faces, 1e-9));
  // 2 - 1 + 0 = 1 puts the point in the slanted face's plane, but y = -1 is beyond the face at y =
  // 0.
  EXPECT_FALSE(IsPointInTetrahedron({2, -1, 0}, faces, 1e-9));  // in a face's plane, outside it
}

TEST(TriangleLocalCoordSystem, DegenerateTrianglesStillGetAFrame) {
  // Collinear corners give a zero cross product, which has no direction to normalise, yet the z
  // axis must still have unit length.
  const TTriangleLocalCoordSystem line(TTriangle3d{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}});
  EXPECT_NEAR(Vector3dLength(line.ZAxis()), 1, 1e-12);
  // Coincident corners leave no edge direction either.
  const TTriangleLocalCoordSystem point(TTriangle3d{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}});
  EXPECT_NEAR(Vector3dLength(point.YAxis()), 1, 1e-12);
  const std::string text = TTriangleLocalCoordSystem(kUnit).AsText();
  EXPECT_EQ(text.rfind("P0: (0; 0; 0); P1: (1; 0; 0); P2: (0; 1; 0); Origin: (0; 0; 0); XAxis: (1; 0; 0); YAxis:(", 0),
            0u)
      << text;
}
