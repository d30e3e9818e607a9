/*
 * Takes wrapped kernel shapes from the whole down to the parts: neutral answers of an empty
 * object, area, volume and centre, then faces, loops and edges, and finally the triangle mesh.
 * Faces, loops, edges and facets are reached through plain pointers that belong to the shape and
 * are not freed. Some answers are kept or built on demand, so the order of calls matters: a new
 * shape must replace a kept centre, and mesh points are numbered only when something asks for
 * them.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/SubObjects.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Circ.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace qvx::test {
namespace base_shape_test {

constexpr double Pi = 3.14159265358979323846;

TEST(WBaseShape, NewObjectAnswersNeutralValues) {
  TestShape shape;
  EXPECT_TRUE(shape.isNull());
  EXPECT_EQ(shape.getObjectType(), 0);
  EXPECT_EQ(shape.getShapeKind(), 0);
  EXPECT_EQ(shape.getFaceCount(), 0u);
  EXPECT_EQ(shape.getFace(0), nullptr);
  EXPECT_EQ(shape.getArea(), 0.0);
  EXPECT_EQ(shape.getVolume(), 0.0);
  // Getters that fail still write their outputs, but not with one common value: the centre becomes
  // 2e100, the bounds become zeros and the axes become the global frame. Callers therefore have to
  // look at the returned flag.
  double x = 0, y = 0, z = 0;
  EXPECT_FALSE(shape.getCentreOfMass(x, y, z));
  EXPECT_EQ(x, 2e100);
  // Starts from ones, so that the zeros below can only have been written by the call.
  double b[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_FALSE(shape.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
  for (double value : b) EXPECT_EQ(value, 0.0);
  double a[9];
  EXPECT_FALSE(shape.getLocalAxesAtPoint(0, 0, 0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(a[4], 1.0);
  EXPECT_EQ(a[8], 1.0);
  EXPECT_FALSE(shape.reverse());
  EXPECT_FALSE(shape.rebuild());
}

TEST(WBaseShape, PrimitivesAgainstClosedFormulas) {
  // The half cylinder, radius 2 and height 3, is the case to trace: its area is half the lateral
  // surface, 6 Pi, plus two half discs, 4 Pi, plus the flat cut of 4 x 3 = 12. The kernel splits
  // that cut at the axis, which gives five faces instead of four. The centre of a half disc lies
  // 4r / (3 Pi) from the diameter, here 8 / (3 Pi).
  const struct {
    TopoDS_Shape shape;
    double area, volume;
    gp_Pnt centre;
    std::size_t faces;
  } cases[] = {
      {BRepPrimAPI_MakeBox(1, 2, 3).Shape(), 22, 6, gp_Pnt(0.5, 1, 1.5), 6},
      {BRepPrimAPI_MakeCylinder(2, 3).Shape(), 2 * Pi * 2 * (2 + 3), Pi * 4 * 3, gp_Pnt(0, 0, 1.5), 3},
      {BRepPrimAPI_MakeCylinder(2, 3, Pi).Shape(), Pi * 2 * 3 + Pi * 4 + 4 * 3, Pi * 4 * 3 / 2,
       gp_Pnt(0, 8 / (3 * Pi), 1.5), 5},
      {BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 1.5).Shape(), 4 * Pi * 2.25, 4.0 / 3.0 * Pi * 3.375, gp_Pnt(1, 2, 3), 1},
  };
  for (const auto& c : cases) {
    TestShape shape(c.shape);
    EXPECT_EQ(shape.getShapeKind(), 5);
    EXPECT_EQ(shape.getFaceCount(), c.faces);
    // The tolerance is relative: for the box's area of 22 it allows 2.2e-5.
    EXPECT_NEAR(shape.getArea(), c.area, 1e-6 * c.area);
    EXPECT_NEAR(shape.getVolume(), c.volume, 1e-6 * c.volume);
    double x, y, z;
    ASSERT_TRUE(shape.getCentreOfMass(x, y, z));
    EXPECT_NEAR(x, c.centre.X(), 1e-6);
    EXPECT_NEAR(y, c.centre.Y(), 1e-6);
    EXPECT_NEAR(z, c.centre.Z(), 1e-6);
    EXPECT_FALSE(shape.reverse());  // closed: nothing to reverse
  }
}

TEST(WBaseShape, BoxFacesLoopsBoundsAndLowestVertex) {
  TestShape box(BRepPrimAPI_MakeBox(gp_Pnt(1, 1, 1), 1, 2, 3).Shape());
  ASSERT_EQ(box.getFaceCount(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    WFace* face = box.getFace(i);
    EXPECT_EQ(face->getStatus(), 0);
    EXPECT_EQ(face->getSurfaceType(), 9);
    ASSERT_EQ(face->getLoopCount(), 1u);
    EXPECT_EQ(face->getLoop(0)->isOuter(), 1);
    EXPECT_EQ(face->getLoop(0)->getEdgeCount(), 4u);
    // An index past the last loop gives null.
    EXPECT_EQ(face->getLoop(1), nullptr);
    EXPECT_TRUE(face->getAxisDefinition()->isPartOfVolume());
  }
  double b[6];
  ASSERT_TRUE(box.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
  EXPECT_NEAR(b[0], 1, 1e-6);
  EXPECT_NEAR(b[5], 4, 1e-6);
  double x, y, z;
  // Four corners share the lowest height z = 1; the expected one also has the smallest x and y. It
  // must come back exactly, while the bounds are allowed 1e-6.
  ASSERT_TRUE(box.getLowestVertex(x, y, z));
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 1.0);
  EXPECT_EQ(z, 1.0);
}

TEST(WBaseShape, LocalAxesAtPointComeFromTheNearestFace) {
  TestShape box(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
  double a[9];
  // The point is 0.1 above the top plane; the next nearest planes, x = 0 and x = 1, are 0.5 away.
  ASSERT_TRUE(box.getLocalAxesAtPoint(0.5, 1, 3.1, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  // Faces are projected onto their whole surfaces; the top plane is the nearest. As a face of a
  // volume its normal points into the volume.
  EXPECT_NEAR(a[8], -1.0, 1e-12);
  // With N = (0, 0, -1) the first axis is Y x N = (-1, 0, 0), and the second is N x first = (0, 1,
  // 0).
  EXPECT_NEAR(a[0], -1.0, 1e-12);
  EXPECT_NEAR(a[4], 1.0, 1e-12);
}

TEST(WBaseShape, ReversingAnOpenSurfaceFlipsItsNormalAndKeepsTheCaches) {
  TestShape sheet(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 2), gp_Dir(0, 0, 1)), 0, 1, 0, 1).Shape());
  EXPECT_EQ(sheet.getShapeKind(), 4);
  double x, y, z;
  // Asking now makes the sheet keep its centre, (0.5, 0.5, 2), which gives the check after
  // assignShape its meaning.
  ASSERT_TRUE(sheet.getCentreOfMass(x, y, z));
  double n[3];
  ASSERT_TRUE(sheet.getFace(0)->getNormal(0.5, 0.5, n[0], n[1], n[2], 1e-12));
  EXPECT_NEAR(n[2], 1.0, 1e-15);
  ASSERT_TRUE(sheet.reverse());
  ASSERT_EQ(sheet.getFaceCount(), 1u);
  ASSERT_TRUE(sheet.getFace(0)->getNormal(0.5, 0.5, n[0], n[1], n[2], 1e-12));
  EXPECT_NEAR(n[2], -1.0, 1e-15);

  // A new shape gives a new centre, not the cached one.
  ASSERT_TRUE(sheet.assignShape(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 7), gp_Dir(0, 0, 1)), 0, 2, 0, 2).Shape()));
  // The second sheet spans 0 to 2 at height 7, so its centre is (1, 1, 7).
  ASSERT_TRUE(sheet.getCentreOfMass(x, y, z));
  EXPECT_NEAR(x, 1.0, 1e-9);
  EXPECT_NEAR(z, 7.0, 1e-9);
  // A lone wire has no face. It is refused, and the object's status of 4 records that.
  EXPECT_FALSE(sheet.assignShape(BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Shape()));
  EXPECT_EQ(sheet.getStatus(), 4);
}

TEST(WFace, LoopsOfFacesWithHolesSeamsAndPoles) {
  // A square with a round hole: the outer loop comes first.
  BRepBuilderAPI_MakeFace withHole(gp_Pln(), -2, 2, -2, 2);
  // The circle turns about -Z, against the sense of the outer boundary, so the material lies
  // outside it and it bounds a hole.
  const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, -1)), 1)).Edge();
  withHole.Add(BRepBuilderAPI_MakeWire(circle).Wire());
  TestShape sheet(withHole.Shape());
  ASSERT_EQ(sheet.getFaceCount(), 1u);
  WFace* face = sheet.getFace(0);
  ASSERT_EQ(face->getLoopCount(), 2u);
  EXPECT_EQ(face->getLoop(0)->isOuter(), 1);
  EXPECT_EQ(face->getLoop(1)->isOuter(), 0);
  // The 4 x 4 square less the unit disc: 16 - Pi, about 12.86.
  EXPECT_NEAR(sheet.getArea(), 16 - Pi, 1e-6);
  EXPECT_EQ(face->classifyPoint(0, 0, 0, 1e-7), 1);      // in the hole
  EXPECT_EQ(face->classifyPoint(1.5, 1.5, 0, 1e-7), 0);  // on the material
  double u = 0, v = 0;
  // The last argument limits the distance from the surface. The point is 1 above the plane, so 0.5
  // refuses it and 2 accepts it.
  EXPECT_FALSE(face->getParameters(1, 1, 1, u, v, 0.5));
  EXPECT_TRUE(face->getParameters(1, 1, 1, u, v, 2));
  double x, y, z;
  EXPECT_FALSE(face->getPointAt(1e100, 0, x, y, z));
  EXPECT_EQ(x, 2e100);

  // The square's loop starts at its lowest corner whatever edge comes first.
  TestShape square(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Shape());
  WLoop* loop = square.getFace(0)->getLoop(0);
  double v1[3], v2[3], tolerance;
  WEdge* first = loop->getEdge(0);
  first->getVertices(v1[0], v1[1], v1[2], v2[0], v2[1], v2[2], tolerance);
  // getVertices answers in the sense of the curve. When the loop runs through the edge backwards,
  // its starting point is therefore the second vertex.
  const double* start = first->getDirection() == 1 ? v1 : v2;
  EXPECT_NEAR(start[0], 0, 1e-12);
  EXPECT_NEAR(start[1], 0, 1e-12);

  // The lateral face of a full cylinder: two circles and the seam twice, in opposite directions.
  TestShape cylinder(BRepPrimAPI_MakeCylinder(1, 2).Shape());
  WFace* lateral = nullptr;
  for (std::size_t i = 0; i < cylinder.getFaceCount(); ++i)
    if (cylinder.getFace(i)->getSurfaceType() == 10) lateral = cylinder.getFace(i);
  ASSERT_NE(lateral, nullptr);
  ASSERT_EQ(lateral->getLoopCount(), 1u);
  WLoop* seamLoop = lateral->getLoop(0);
  ASSERT_EQ(seamLoop->getEdgeCount(), 4u);
  int seams = 0, directionSum = 0;
  for (std::size_t i = 0; i < 4; ++i)
    if (seamLoop->getEdge(i)->isSeam() == 1) {
      ++seams;
      // Directions are 1 or -1, so the sum over the two uses of the seam is 0 only when they are
      // opposed.
      directionSum += seamLoop->getEdge(i)->getDirection();
    }
  EXPECT_EQ(seams, 2);
  EXPECT_EQ(directionSum, 0);

  // A sphere's pole edges have no curve and are left out of its loop.
  TestShape sphere(BRepPrimAPI_MakeSphere(1).Shape());
  ASSERT_EQ(sphere.getFaceCount(), 1u);
  WLoop* sphereLoop = sphere.getFace(0)->getLoop(0);
  for (std::size_t i = 0; i < sphereLoop->getEdgeCount(); ++i) EXPECT_NE(sphereLoop->getEdge(i)->getEquationType(), 0);
  EXPECT_EQ(sphereLoop->getEdgeCount(), 2u);  // the seam, twice
}

TEST(WEdge, VerticesFollowTheCurveAndTextsCarryTheBRep) {
  TestShape box(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
  int reversedEdges = 0;
  for (std::size_t f = 0; f < box.getFaceCount(); ++f) {
    WLoop* loop = box.getFace(f)->getLoop(0);
    EXPECT_EQ(loop->getEdge(loop->getEdgeCount()), nullptr);
    for (std::size_t e = 0; e < loop->getEdgeCount(); ++e) {
      WEdge* edge = loop->getEdge(e);
      // The vertices come in the curve's own sense, whatever the edge's orientation.
      double first, last, v[6], tolerance, p[3], q[3];
      edge->getParameterRange(first, last);
      edge->getVertices(v[0], v[1], v[2], v[3], v[4], v[5], tolerance);
      ASSERT_TRUE(edge->getPoint(first, p[0], p[1], p[2]));
      ASSERT_TRUE(edge->getPoint(last, q[0], q[1], q[2]));
      // v[0] to v[2] is the vertex at the start of the parameter range, v[3] to v[5] the one at
      // its end.
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i], p[i], 1e-12);
        EXPECT_NEAR(v[i + 3], q[i], 1e-12);
      }
      if (edge->getDirection() == -1) ++reversedEdges;
      // Outside the range the curve's own point is given.
      ASSERT_TRUE(edge->getPoint(last + 1, q[0], q[1], q[2]));
    }
  }
  // Makes sure that the loop met edges that run against their curve; without one, the vertex check
  // would say nothing about orientation.
  EXPECT_GT(reversedEdges, 0);

  // "0, " followed by Open CASCADE's BRep text of the edge or face, which reads back.
  WEdge* edge = box.getFace(0)->getLoop(0)->getEdge(0);
  const std::string edgeText = edge->getCurve().getEquationText();
  ASSERT_EQ(edgeText.rfind("0, ", 0), 0u);
  // Skips the three characters of "0, ".
  EXPECT_EQ(edgeText.substr(3), edge->getBRepText());
  const std::string faceText = box.getFace(0)->getSurface()->getEquationText();
  ASSERT_EQ(faceText.rfind("0, ", 0), 0u);
  TopoDS_Shape read;
  ASSERT_TRUE(readBRepText(faceText.substr(3), read));
  EXPECT_EQ(read.ShapeType(), TopAbs_FACE);
  // An edge object without an edge gives an empty text and does not fail.
  EXPECT_TRUE(WEdge().getBRepText().empty());
}

TEST(BRepMesh, BoxMeshSharesCornerPointsBitExactly) {
  TestShape box(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  BRepShapeMesh* mesh = box.getMesh();
  // Two triangles for each of the six faces.
  ASSERT_EQ(mesh->getFacetCount(), 12u);
  EXPECT_EQ(mesh->getPoint(0), nullptr);  // no point registered yet
  // Counting walks the facets and registers their points, which getPoint alone does not do. The
  // six faces have four nodes each, and these 24 merge into the 8 corners.
  EXPECT_EQ(mesh->getPointCount(), 8u);
  ASSERT_NE(mesh->getPoint(0), nullptr);
  EXPECT_EQ(mesh->getPoint(0)->getIndex(), 0);
  EXPECT_EQ(mesh->getPoint(8), nullptr);

  // Every facet winds around the normal its face's axis definition gives.
  for (std::size_t i = 0; i < mesh->getFacetCount(); ++i) {
    WBRepFacet_Export* facet = mesh->getFacet(i);
    EXPECT_FALSE(facet->isDegenerate());
    WBRepPoint_Export *a, *b, *c;
    ASSERT_TRUE(facet->getPoints(a, b, c));
    double p[3][3];
    a->getCoordinates(p[0][0], p[0][1], p[0][2]);
    b->getCoordinates(p[1][0], p[1][1], p[1][2]);
    c->getCoordinates(p[2][0], p[2][1], p[2][2]);
    const gp_Vec winding = gp_Vec(gp_Pnt(p[0][0], p[0][1], p[0][2]), gp_Pnt(p[1][0], p[1][1], p[1][2]))
                               .Crossed(gp_Vec(gp_Pnt(p[0][0], p[0][1], p[0][2]), gp_Pnt(p[2][0], p[2][1], p[2][2])));
    double n[9];
    ASSERT_TRUE(facet->getNormals(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]));
    // The cross product of the two sides leaving the first corner must point to the same side as
    // the normal there. The nine numbers hold one normal for each corner, and the first is enough
    // for a flat face.
    EXPECT_GT(winding.Dot(gp_Vec(n[0], n[1], n[2])), 0.0) << "facet " << i;
    double x, y, z;
    ASSERT_TRUE(facet->getCentroid(x, y, z));
    // The centroid of a facet lies in one of the six planes of the unit cube, so the smallest of
    // the six distances must vanish.
    EXPECT_NEAR(std::min({std::abs(x), std::abs(x - 1), std::abs(y), std::abs(y - 1), std::abs(z), std::abs(z - 1)}),
                0.0, 1e-12);
  }
}

TEST(BRepMesh, PointsAreSharedOnlyWhenBitIdentical) {
  // The next double after 1.0, larger by 2^-52: far below any modelling tolerance, yet a different
  // bit pattern.
  const double nextToOne = std::nextafter(1.0, 2.0);
  TestShape equal(squareWithTriangulation(
      {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)}, {{1, 2, 3}, {4, 5, 3}}));
  // Nodes 2 and 4 are both (1, 0, 0), so the five nodes give four points. In the second sheet they
  // differ in the last bit and all five remain.
  EXPECT_EQ(equal.getMesh()->getPointCount(), 4u);
  TestShape apart(squareWithTriangulation(
      {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(nextToOne, 0, 0), gp_Pnt(1, 1, 0)},
      {{1, 2, 3}, {4, 5, 3}}));
  EXPECT_EQ(apart.getMesh()->getPointCount(), 5u);
}

TEST(BRepMesh, CornerOrderFollowsTheNormalOfTheAxisDefinition) {
  TestShape sheet(squareWithTriangulation({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0)}, {{1, 2, 3}}));
  // Fetches the mesh and the facet anew at each call, so that no pointer from before
  // setAxisDefinition is used again.
  auto corners = [&] {
    WBRepPoint_Export *a, *b, *c;
    EXPECT_TRUE(sheet.getMesh()->getFacet(0)->getPoints(a, b, c));
    double p[3][3];
    a->getCoordinates(p[0][0], p[0][1], p[0][2]);
    b->getCoordinates(p[1][0], p[1][1], p[1][2]);
    c->getCoordinates(p[2][0], p[2][1], p[2][2]);
    // x + 2y gives each corner its own number: (0, 0) is 0, (1, 0) is 1 and (0, 1) is 2. The array
    // thus shows the order of the corners at a glance.
    return std::array<double, 3>{p[0][0] + 2 * p[0][1], p[1][0] + 2 * p[1][1], p[2][0] + 2 * p[2][1]};
  };
  // A stand-alone forward face: (A, B, C).
  EXPECT_EQ(corners(), (std::array<double, 3>{0, 1, 2}));
  double n[9];
  ASSERT_TRUE(sheet.getMesh()->getFacet(0)->getNormals(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]));
  EXPECT_NEAR(n[2], 1.0, 1e-15);
  // As the face of a volume its normal turns inwards: (A, C, B).
  sheet.setAxisDefinition(0, PlaneAxisDefinition(sheet.getFace(0)->getFace(), true));
  // Replacing the axis definition is enough to swap the last two corners, although the
  // triangulation is untouched. Winding and normal turn together, so they still agree.
  EXPECT_EQ(corners(), (std::array<double, 3>{0, 2, 1}));
  ASSERT_TRUE(sheet.getMesh()->getFacet(0)->getNormals(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]));
  EXPECT_NEAR(n[2], -1.0, 1e-15);
  EXPECT_FALSE(sheet.getMesh()->getFacet(0)->isDegenerate());
}

TEST(BRepMesh, PointsAreNumberedInTheOrderFacetsAskForThem) {
  TestShape box(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  BRepShapeMesh* mesh = box.getMesh();
  int a, b, c;
  // The sixth facet is asked first, and its corners still get the numbers 0, 1 and 2. An index
  // depends on the history of calls and not on a facet's place in the mesh, so code that needs a
  // fixed numbering must ask in a fixed order.
  ASSERT_TRUE(mesh->getFacet(5)->getPointIndices(a, b, c));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 2);
  // Gives 3 and not 8, unlike the box test above, where the count came before any facet was asked
  // for its points.
  EXPECT_EQ(mesh->getPointCount(), 3u);  // the walk is skipped once any point exists
}

}  // namespace base_shape_test
}  // namespace qvx::test
