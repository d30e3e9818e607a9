/*
 * Checks the geombridge shape functions on small shapes whose answers can be worked out by hand:
 * boxes, a unit square in the plane z = 0, and discrete faces made of triangles. Each test builds
 * its own shapes and shares no state with the others. Results often come back through reference
 * parameters that a test reuses for several calls. Offsets of 5e-8 must count as touching and
 * offsets of 1e-3 as apart. Meshing changes the shape in place, for every handle that shares its
 * faces, so the order of calls matters where a test triangulates.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtilities.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace qvx::test {
namespace shape_functions_test {

constexpr double Pi = 3.14159265358979323846;

// The shapes are added as they are, neither copied nor joined, so the same vertex may be listed
// twice. An empty list still gives a non-null compound, just one without children.
TopoDS_Compound compoundOf(std::initializer_list<TopoDS_Shape> shapes) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& shape : shapes) builder.Add(compound, shape);
  return compound;
}

// The shape must contain a face, because Current() is read without asking More() first.
TopoDS_Face firstFace(const TopoDS_Shape& shape) { return TopoDS::Face(TopExp_Explorer(shape, TopAbs_FACE).Current()); }

TEST(ClassifyShapeKind, KindsOfEveryShapeType) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex();
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
  // MakeWire gives a wire that is not null but has no edges, a different input from a default
  // TopoDS_Wire.
  TopoDS_Wire emptyWire;
  BRep_Builder().MakeWire(emptyWire);
  const TopoDS_Face openFace = firstFace(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Shape());
  TopoDS_Face flagged = TopoDS::Face(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Shape());
  // This face has the same geometry as openFace; the flag alone lifts its kind from 4 to 5.
  flagged.Closed(Standard_True);
  const TopoDS_Shape shell = TopExp_Explorer(box, TopAbs_SHELL).Current();
  // MakeShell leaves the closed flag unset, so this shell stays at kind 4 while the shell taken
  // from the box gives 5.
  TopoDS_Shell openShell;
  BRep_Builder().MakeShell(openShell);
  BRep_Builder().Add(openShell, openFace);
  TopoDS_Shell emptyShell;
  BRep_Builder().MakeShell(emptyShell);

  // Containers are judged by their content: a solid beside a loose edge gives 5, two vertices give
  // 1, and containers with nothing in them give 0 like a null shape. A closed shell is 5 on its
  // own but only 4 inside a compound.
  const struct {
    TopoDS_Shape shape;
    int kind;
    const char* what;
  } cases[] = {
      {TopoDS_Shape(), 0, "null"},
      {vertex, 1, "vertex"},
      {edge, 2, "edge"},
      {BRepBuilderAPI_MakeWire(edge).Wire(), 3, "wire"},
      {emptyWire, 0, "empty wire"},
      {openFace, 4, "face"},
      {flagged, 5, "face with closed flag"},
      {box, 5, "solid"},
      {shell, 5, "closed shell"},
      {openShell, 4, "open shell"},
      {emptyShell, 0, "empty shell"},
      {compoundOf({box, edge}), 5, "compound of solid and loose edge"},
      {compoundOf({vertex, vertex}), 1, "compound of vertices"},
      {compoundOf({shell}), 4, "compound of a closed shell"},
      {compoundOf({}), 0, "empty compound"},
  };
  for (const auto& c : cases) EXPECT_EQ(classifyShapeKind(c.shape), c.kind) << c.what;
}

// The line and the B-spline get their GeomAbs value plus one (0 becomes 1, 6 becomes 7). The other
// two break that pattern: OtherCurve stays 8 and OffsetCurve, whose value is 7, maps to 0. These
// are not the numbers getEdgeCurveType returns, which are 0 for a line and 6 for a B-spline.
TEST(CurveTypeCode, LibraryCodes) {
  EXPECT_EQ(toCurveTypeCode(GeomAbs_Line), 1);
  EXPECT_EQ(toCurveTypeCode(GeomAbs_BSplineCurve), 7);
  EXPECT_EQ(toCurveTypeCode(GeomAbs_OtherCurve), 8);
  EXPECT_EQ(toCurveTypeCode(GeomAbs_OffsetCurve), 0);
}

TEST(LowestVertex, SmallestZThenYThenXWithinTolerance) {
  double x, y, z;
  // Four corners share z = 0, two of these share y = 0, and x decides between the last two, which
  // leaves the origin.
  ASSERT_TRUE(getLowestVertexPoint(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1, 1, 1).Shape(), x, y, z));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 0.0);
  // Two points 5e-8 apart in z count as level; the smaller y wins.
  const TopoDS_Shape pair = compoundOf(
      {BRepBuilderAPI_MakeVertex(gp_Pnt(0, 1, 0)).Vertex(), BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 5e-8)).Vertex()});
  // The winner is reported with its own coordinates, so z is 5e-8 here and not the slightly lower
  // 0 of the other vertex.
  ASSERT_TRUE(getLowestVertexPoint(pair, x, y, z));
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 5e-8);
  EXPECT_FALSE(getLowestVertexPoint(TopoDS_Shape(), x, y, z));
}

TEST(FitParameterToRange, PeriodicAndBoundedCurves) {
  Handle(Geom_Curve) circle = new Geom_Circle(gp_Ax2(), 1);
  // The parameter is both input and output, so it is set again before each call. On the circle -1
  // is moved by one period: -1 + 2 * Pi is about 5.283, which lies in the range.
  double parameter = -1;
  ASSERT_TRUE(fitParameterToRange(circle, 0, 2 * Pi, parameter));
  EXPECT_NEAR(parameter, 2 * Pi - 1, 1e-12);

  Handle(Geom_Curve) line = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
  // A line has no period, so 2 can't be brought into [0, 1] and the call fails.
  parameter = 2;
  EXPECT_FALSE(fitParameterToRange(line, 0, 1, parameter));
  // Within the tolerance the value snaps to the bound itself, hence the exact comparison with 1.0
  // and, below, with 0.0.
  parameter = 1 + 5e-8;
  ASSERT_TRUE(fitParameterToRange(line, 0, 1, parameter));
  EXPECT_EQ(parameter, 1.0);
  parameter = -5e-8;
  ASSERT_TRUE(fitParameterToRange(line, 0, 1, parameter));
  EXPECT_EQ(parameter, 0.0);
}

TEST(ProjectPointOnEdge, InteriorProjectsAndBeyondTheEndGivesTheEnd) {
  // The edge starts at the origin and runs along x, so the curve parameter equals the x
  // coordinate.
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0)).Edge();
  Extrema_POnCurv result;
  ASSERT_TRUE(projectPointOnEdge(gp_Pnt(0.5, 1, 0), edge, result));
  EXPECT_NEAR(result.Value().X(), 0.5, 1e-12);
  // The perpendicular foot would be at x = 5, past the end at 2. The call still succeeds and gives
  // the end point with its parameter 2.
  ASSERT_TRUE(projectPointOnEdge(gp_Pnt(5, 1, 0), edge, result));
  EXPECT_NEAR(result.Value().X(), 2.0, 1e-12);
  EXPECT_NEAR(result.Parameter(), 2.0, 1e-12);
}

TEST(FaceQueries, DistanceProjectionAndClassification) {
  // The default plane is z = 0 with its axes along x and y, so u and v are simply x and y on this
  // square.
  const TopoDS_Face square = TopoDS::Face(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Shape());
  EXPECT_NEAR(distancePointToFace(square, gp_Pnt(0.5, 0.5, 2)), 2.0, 1e-9);
  // The point is in the plane but outside the square; the nearest place is the corner (1, 1),
  // which gives sqrt(3 * 3 + 3 * 3) = sqrt(18).
  EXPECT_NEAR(distancePointToFace(square, gp_Pnt(4, 4, 0)), std::sqrt(18.0), 1e-6);
  double u = 0, v = 0;
  // The last argument limits the distance. The point is 1 above the face, so a limit of 0.5
  // refuses it and a limit of 2 accepts it.
  EXPECT_FALSE(projectPointOnFace(gp_Pnt(0.3, 0.4, 1), square, u, v, 0.5));
  ASSERT_TRUE(projectPointOnFace(gp_Pnt(0.3, 0.4, 1), square, u, v, 2));
  EXPECT_NEAR(u, 0.3, 1e-9);
  EXPECT_NEAR(v, 0.4, 1e-9);
  EXPECT_EQ(classifyPointOnFace(square, gp_Pnt(0.5, 0.5, 0), 0), TopAbs_IN);
  // The foot of this point is well inside the square; its height of 1e-3 alone makes it OUT.
  EXPECT_EQ(classifyPointOnFace(square, gp_Pnt(0.5, 0.5, 1e-3), 0), TopAbs_OUT);
  EXPECT_EQ(classifyPointOnFace(square, gp_Pnt(2, 2, 0), 0), TopAbs_OUT);
  // A tolerance below 1e-7 counts as 1e-7: a point 5e-8 beyond a corner is on the face.
  EXPECT_EQ(classifyPointOnFace(square, gp_Pnt(1 + 3e-8, 1 + 3e-8, 0), 1e-12), TopAbs_ON);
}

// On a bumpy discrete face the distance, projection and point state come from its own triangles.
TEST(FaceQueries, DiscreteFacesAnswerOnTheirTriangles) {
  const TopoDS_Face face = discreteHeightField(6, bumpyHeight);
  // Between the grid nodes the face follows its flat triangles, so the height must come from the
  // triangle under the point and not from bumpyHeight itself.
  const double z = gridTriangleHeight(2.3, 4.6, bumpyHeight);
  // The point has the height of the border node (0, 3) and lies 2 away from it in x.
  EXPECT_NEAR(distancePointToFace(face, gp_Pnt(-2, 3, bumpyHeight(0, 3))), 2.0, 1e-9);
  double u = 0, v = 0;
  // The point floats 1e-8 above its triangle, within the limit of 1e-7.
  ASSERT_TRUE(projectPointOnFace(gp_Pnt(2.3, 4.6, z + 1e-8), face, u, v, 1e-7));
  EXPECT_NEAR(u, 2.3, 1e-6);
  EXPECT_NEAR(v, 4.6, 1e-6);
  EXPECT_FALSE(projectPointOnFace(gp_Pnt(2.3, 4.6, z + 0.5), face, u, v, 0.1));
  struct Case {
    gp_Pnt point;
    TopAbs_State state;
  };
  // The cases cover the inside, a point just above the surface, the middle of a border edge, a
  // corner node and a point beyond the sheet.
  const Case cases[] = {{gp_Pnt(2.3, 4.6, z), TopAbs_IN},
                        {gp_Pnt(2.3, 4.6, z + 1e-3), TopAbs_OUT},
                        {gp_Pnt(0, 2.5, gridTriangleHeight(0, 2.5, bumpyHeight)), TopAbs_ON},
                        {gp_Pnt(6, 6, bumpyHeight(6, 6)), TopAbs_ON},
                        {gp_Pnt(7, 2, 0), TopAbs_OUT}};
  for (const Case& c : cases) {
    EXPECT_EQ(classifyPointOnFace(face, c.point, 0), c.state) << c.point.X() << " " << c.point.Y();
    // For a single face the general classifier must agree with classifyPointOnFace on every case.
    EXPECT_EQ(classifyPointInShape(face, c.point), c.state) << c.point.X() << " " << c.point.Y();
  }
}

TEST(CopyShapeWithTriangulation, CopyKeepsTheTriangulationButNotTheShape) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  ASSERT_TRUE(ensureTriangulation(box, false, 0.1, 0.5));
  const TopoDS_Shape copy = copyShapeWithTriangulation(box);
  ASSERT_FALSE(copy.IsNull());
  // IsSame compares the underlying shape and location, so false means that the copy has a topology
  // of its own.
  EXPECT_FALSE(copy.IsSame(box));
  EXPECT_TRUE(isTriangulated(copy));
  // Clean strips the mesh from the faces of the box. A copy that shared those faces would lose its
  // mesh here too.
  BRepTools::Clean(box);
  EXPECT_FALSE(isTriangulated(box));
  EXPECT_TRUE(isTriangulated(copy));
}

TEST(ClassifyPointInShape, SolidsFacesWiresEdgesAndVertices) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
  EXPECT_EQ(classifyPointInShape(box, gp_Pnt(1, 1, 1)), TopAbs_IN);
  EXPECT_EQ(classifyPointInShape(box, gp_Pnt(3, 1, 1)), TopAbs_OUT);
  EXPECT_EQ(classifyPointInShape(box, gp_Pnt(2, 1, 1)), TopAbs_ON);
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0)).Edge();
  EXPECT_EQ(classifyPointInShape(edge, gp_Pnt(1, 0, 0)), TopAbs_IN);
  // The end vertices are the boundary of an edge: its interior gives IN and its ends give ON.
  EXPECT_EQ(classifyPointInShape(edge, gp_Pnt(2, 0, 0)), TopAbs_ON);
  EXPECT_EQ(classifyPointInShape(edge, gp_Pnt(1, 1, 0)), TopAbs_OUT);
  const TopoDS_Face square = TopoDS::Face(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Shape());
  EXPECT_EQ(classifyPointInShape(square, gp_Pnt(0.5, 0.5, 0)), TopAbs_IN);
  EXPECT_EQ(classifyPointInShape(square, gp_Pnt(0.5, 0.5, 1e-3)), TopAbs_OUT);  // the projection overrules
  // A vertex has no interior, so a point that coincides with it is ON and not IN.
  EXPECT_EQ(classifyPointInShape(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex(), gp_Pnt(0, 0, 0)), TopAbs_ON);
  // Compounds are not searched: the same point gives IN for the box alone and UNKNOWN once the box
  // is wrapped.
  EXPECT_EQ(classifyPointInShape(compoundOf({box}), gp_Pnt(1, 1, 1)), TopAbs_UNKNOWN);
}

// A solid bounded by discrete faces is classified by rays against their triangles.
TEST(ClassifyPointInShape, SolidOfDiscreteFaces) {
  const TopoDS_Shape cube = makeDiscreteCube();
  // Checked first because ShapeType() on a null shape raises an exception.
  ASSERT_FALSE(cube.IsNull());
  ASSERT_EQ(cube.ShapeType(), TopAbs_SOLID);
  EXPECT_EQ(classifyPointInShape(cube, gp_Pnt(1, 1, 1)), TopAbs_IN);
  // Only 0.1 away from the side x = 2, where the last point of this test must be ON.
  EXPECT_EQ(classifyPointInShape(cube, gp_Pnt(1.9, 0.1, 0.5)), TopAbs_IN);
  EXPECT_EQ(classifyPointInShape(cube, gp_Pnt(1, 1, 2.5)), TopAbs_OUT);
  EXPECT_EQ(classifyPointInShape(cube, gp_Pnt(-0.1, 1, 1)), TopAbs_OUT);
  EXPECT_EQ(classifyPointInShape(cube, gp_Pnt(2, 1.5, 0.5)), TopAbs_ON);
}

TEST(OrderedEdges, ConnectionOrderAndEndVertices) {
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0));
  const TopoDS_Wire wire = polygon.Wire();
  ASSERT_EQ(getOrderedEdges(wire).size(), 2u);
  EXPECT_TRUE(BRep_Tool::Pnt(getFirstVertex(wire)).IsEqual(gp_Pnt(0, 0, 0), 1e-12));
  EXPECT_TRUE(BRep_Tool::Pnt(getLastVertex(wire)).IsEqual(gp_Pnt(1, 1, 0), 1e-12));
  // A reversed single-edge wire starts at the edge's geometric end.
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(3, 0, 0)).Edge();
  // Reversing the wire flips the direction in which its edge is walked, so the first vertex is now
  // at x = 3.
  const TopoDS_Shape reversed = BRepBuilderAPI_MakeWire(edge).Wire().Reversed();
  EXPECT_TRUE(BRep_Tool::Pnt(getFirstVertex(reversed)).IsEqual(gp_Pnt(3, 0, 0), 1e-12));
  EXPECT_TRUE(getFirstVertex(TopoDS_Shape()).IsNull());
  EXPECT_NEAR(getWireLength(wire), 2.0, 1e-12);
  EXPECT_EQ(getWireLength(TopoDS_Wire()), 0.0);
}

TEST(ShapeBoundsAndPlanes, ClosedFormValues) {
  double b[6];
  ASSERT_TRUE(
      getShapeBounds(BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 4, 5, 6).Shape(), b[0], b[1], b[2], b[3], b[4], b[5]));
  // The order is the three minima and then the three maxima: corner (1, 2, 3) plus size (4, 5, 6)
  // gives (5, 7, 9).
  const double expected[6] = {1, 2, 3, 5, 7, 9};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], expected[i], 1e-6);
  EXPECT_FALSE(getShapeBounds(TopoDS_Shape(), b[0], b[1], b[2], b[3], b[4], b[5]));
  // The failed call must also reset its outputs: b[3] still held about 5 from the successful call.
  EXPECT_EQ(b[3], 0.0);

  BRepBuilderAPI_MakePolygon tilted(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 1), gp_Pnt(0, 1, 0), Standard_True);
  EXPECT_TRUE(isPlanarShape(tilted.Wire()));
  // The cross product of (1, 0, 1) and (0, 1, 0) is (-1, 0, 1), so x and z both have size
  // sqrt(0.5). The absolute values leave the side of the normal open.
  const gp_Dir normal = getPlaneNormal(tilted.Wire());
  EXPECT_NEAR(std::abs(normal.X()), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(std::abs(normal.Z()), std::sqrt(0.5), 1e-9);
  // The first three points lie in z = 0 and the fourth at z = 1, so no plane holds them all. The
  // normal then falls back to (1, 0, 0).
  BRepBuilderAPI_MakePolygon skew(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 1, 1));
  EXPECT_FALSE(isPlanarShape(skew.Wire()));
  EXPECT_TRUE(getPlaneNormal(skew.Wire()).IsEqual(gp_Dir(1, 0, 0), 1e-15));

  gp_Dir faceNormal;
  EXPECT_TRUE(getFacePlane(TopoDS::Face(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 3), gp_Dir(0, 1, 0)), 0, 1, 0, 1)),
                           faceNormal));
  EXPECT_TRUE(faceNormal.IsEqual(gp_Dir(0, 1, 0), 1e-15));
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(1, 1).Shape();
  // The explorer reaches the curved side of the cylinder before its flat ends; the next check
  // confirms this.
  EXPECT_FALSE(getFacePlane(firstFace(cylinder), faceNormal));
  EXPECT_EQ(getFaceSurfaceType(firstFace(cylinder)), GeomAbs_Cylinder);
  EXPECT_THROW(getFaceSurfaceType(TopoDS_Face()), std::invalid_argument);
}

TEST(ShapeUtilities, ValidityOpenShellsAndTriangulation) {
  EXPECT_TRUE(isShapeValid(BRepPrimAPI_MakeBox(1, 1, 1).Shape()));
  // A wire has no faces to mesh, so the call reports failure.
  EXPECT_FALSE(triangulateSurfaceOrSolid(BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Wire()));
  const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(1).Shape();
  EXPECT_TRUE(triangulateSurfaceOrSolid(sphere));
  EXPECT_TRUE(isTriangulated(sphere));

  // A solid with an extra open shell classifies as if the open shell were not there.
  TopoDS_Solid solid = TopoDS::Solid(BRepPrimAPI_MakeBox(2, 2, 2).Shape());
  TopoDS_Shell open;
  BRep_Builder builder;
  builder.MakeShell(open);
  // The sheet crosses the box at half height, z = 1. The point classified at the end lies below
  // it, at z = 0.5.
  builder.Add(open, TopoDS::Face(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)), 0, 2, 0, 2)));
  TopoDS_Solid withOpenShell;
  builder.MakeSolid(withOpenShell);
  builder.Add(withOpenShell, TopExp_Explorer(solid, TopAbs_SHELL).Current());
  builder.Add(withOpenShell, open);
  const TopoDS_Shape cleaned = removeOpenShells(withOpenShell);
  // Two shells went in, and just the closed one from the box is left.
  EXPECT_EQ(collectSubShapes(cleaned, TopAbs_SHELL).size(), 1u);
  // The uncleaned solid is passed on purpose: the classifier itself has to cope with the open
  // shell.
  EXPECT_EQ(classifyPointInShape(withOpenShell, gp_Pnt(1, 1, 0.5)), TopAbs_IN);
}

TEST(ObjectServices, UnwrapCollinearChainsAndInnerPoints) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  BRep_Builder builder;
  TopoDS_Shell single;
  builder.MakeShell(single);
  builder.Add(single, firstFace(box));
  // A shell with a single face is reduced to that face, while a box stays the solid it is.
  EXPECT_EQ(unwrapSingleSolidOrFace(single).ShapeType(), TopAbs_FACE);
  EXPECT_EQ(unwrapSingleSolidOrFace(box).ShapeType(), TopAbs_SOLID);

  gp_Dir direction;
  gp_Pnt first, last;
  BRepBuilderAPI_MakePolygon straight(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(3, 3, 0));
  ASSERT_TRUE(isCollinearEdgeChain(straight.Wire(), direction, first, last));
  EXPECT_TRUE(direction.IsEqual(gp_Dir(1, 1, 0), 1e-12));
  EXPECT_TRUE(last.IsEqual(gp_Pnt(3, 3, 0), 1e-12));
  // The second edge leaves the x axis by 1e-6 over a length of 1, and this small bend is already
  // too much.
  BRepBuilderAPI_MakePolygon bent(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(2, 1e-6, 0));
  EXPECT_FALSE(isCollinearEdgeChain(bent.Wire(), direction, first, last));

  gp_Pnt inner;
  const TopoDS_Face face = firstFace(box);
  EXPECT_FALSE(getFaceInnerPoint(face, inner));
  // The mesh is stored on the faces that the box shares with the handle taken above, so that
  // handle sees it. Before this call there was no triangle to take an inner point from.
  ensureTriangulation(box, false, 0.1, 0.5);
  ASSERT_TRUE(getFaceInnerPoint(face, inner));
  EXPECT_NEAR(distancePointToFace(face, inner), 0.0, 1e-9);
  EXPECT_NEAR(distanceToShapeFromPoint(box, gp_Pnt(3, 0.5, 0.5)), 2.0, 1e-9);
}

}  // namespace shape_functions_test
}  // namespace qvx::test
