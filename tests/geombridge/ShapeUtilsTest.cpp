/*
 * Exercises the helpers that build edges and wires, inspect and repair shapes, attach inner
 * vertices to faces, look up coincident vertices and turn shapes into geombridge objects. Failures
 * are part of the contract: some calls return false, null or an empty optional, some throw a
 * std::logic_error whose exact text is compared, and others let the exception of Open CASCADE
 * through, which occMessage reads. Many helpers write their result into reference parameters or
 * into the shape itself, so several tests depend on the order of their steps.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SourcedObject.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace qvx::test {
namespace shape_utils_test {

constexpr double Pi = 3.14159265358979323846;

// The logic_error text of a call; empty when it succeeds.
template <class Call>
std::string logicError(Call&& call) {
  // Only std::logic_error and the types derived from it are caught. Any other exception leaves the
  // helper and fails the test, so an Open CASCADE error can't pass for an expected message.
  try {
    call();
  } catch (const std::logic_error& error) {
    return error.what();
  }
  return {};
}

gp_Pnt pointOf(const TopoDS_Vertex& vertex) { return BRep_Tool::Pnt(vertex); }

TopoDS_Edge arcEdge(const gp_Pnt& a, const gp_Pnt& middle, const gp_Pnt& b) {
  // The middle point fixes the circle and also which of the two possible arcs between the ends is
  // meant.
  return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(a, middle, b).Value()).Edge();
}

TopoDS_Edge splineEdge() {
  TColgp_Array1OfPnt poles(1, 3);
  poles(1) = gp_Pnt(0, 0, 0);
  poles(2) = gp_Pnt(1, 1, 0);
  poles(3) = gp_Pnt(2, 0, 0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0;
  knots(2) = 1;
  TColStd_Array1OfInteger multiplicities(1, 2);
  // A multiplicity of 3 at both ends of a degree 2 curve makes it start and end on its outer
  // poles. The sum must be poles + degree + 1, here 3 + 2 + 1 = 6.
  multiplicities(1) = multiplicities(2) = 3;
  return BRepBuilderAPI_MakeEdge(new Geom_BSplineCurve(poles, knots, multiplicities, 2)).Edge();
}

// An edge with two vertices but no 3D curve.
TopoDS_Edge edgeWithoutCurve() {
  BRep_Builder builder;
  TopoDS_Edge edge;
  builder.MakeEdge(edge);
  TopoDS_Vertex first = BRepBuilderAPI_MakeVertex(gp_Pnt(4, 5, 6)).Vertex();
  TopoDS_Vertex last = BRepBuilderAPI_MakeVertex(gp_Pnt(7, 5, 6)).Vertex();
  // The orientation tells the ends apart: the forward vertex is the start of the edge and the
  // reversed one its end.
  builder.Add(edge, first.Oriented(TopAbs_FORWARD));
  builder.Add(edge, last.Oriented(TopAbs_REVERSED));
  return edge;
}

TEST(ShapeUtils, EdgesAndWiresFromPoints) {
  const gp_Pnt a(0, 0, 0), b(1, 0, 0), c(1, 1, 0);
  // Points 5e-8 apart count as identical, points 1e-7 apart no longer do. The second check just
  // rules out this message, whatever else the call may do.
  EXPECT_EQ(logicError([&] { ShapeUtils::createEdge(a, gp_Pnt(5e-8, 0, 0)); }),
            "Edge cannot be created from identical points.");
  EXPECT_NE(logicError([&] { ShapeUtils::createEdge(a, gp_Pnt(1e-7, 0, 0)); }),
            "Edge cannot be created from identical points.");
  // The try variant reports identical points with an empty optional instead of an exception.
  EXPECT_FALSE(ShapeUtils::tryCreateEdge(a, a).has_value());
  ASSERT_TRUE(ShapeUtils::tryCreateEdge(a, b).has_value());
  EXPECT_NEAR(getEdgeLength(*ShapeUtils::tryCreateEdge(a, b)), 1.0, 1e-12);

  EXPECT_EQ(logicError([&] { ShapeUtils::createWire(std::vector<gp_Pnt>{a}, true); }),
            "At least two points are required to build a wire.");
  // With the closing flag three points give three edges, the last one leading back to the first
  // point.
  const ShapeArray triangle = getOrderedEdges(ShapeUtils::createWire({a, b, c}, true));
  ASSERT_EQ(triangle.size(), 3u);
  const TopoDS_Vertex start = TopExp::FirstVertex(TopoDS::Edge(triangle.front()), Standard_True);
  // IsSame demands one shared vertex, not merely two at the same place; the flag makes TopExp
  // respect the orientation of each edge.
  EXPECT_TRUE(TopExp::LastVertex(TopoDS::Edge(triangle.back()), Standard_True).IsSame(start));
  // Closing a wire of two points gives two edges over the same line, one from a to b and one back
  // to a.
  const ShapeArray there = getOrderedEdges(ShapeUtils::createWire({a, b}, true));
  ASSERT_EQ(there.size(), 2u);
  EXPECT_TRUE(pointOf(TopExp::LastVertex(TopoDS::Edge(there[0]), Standard_True)).IsEqual(b, 0.0));
  EXPECT_TRUE(pointOf(TopExp::LastVertex(TopoDS::Edge(there[1]), Standard_True)).IsEqual(a, 0.0));

  // The wire builder connects edges given in any order.
  const std::vector<TopoDS_Vertex> v = {BRepBuilderAPI_MakeVertex(a).Vertex(), BRepBuilderAPI_MakeVertex(b).Vertex(),
                                        BRepBuilderAPI_MakeVertex(c).Vertex()};
  // The edges are built on the same three vertex objects, so they are already connected through
  // shared vertices.
  const TopoDS_Wire shuffled = ShapeUtils::createWire(
      {ShapeUtils::createEdge(v[2], v[0]), ShapeUtils::createEdge(v[0], v[1]), ShapeUtils::createEdge(v[1], v[2])});
  EXPECT_TRUE(isProperClosedWire(shuffled));
  EXPECT_EQ(logicError([&] { ShapeUtils::createWire(std::vector<TopoDS_Edge>{}); }), "Wirebuilder failed.");

  // A negative radius is refused by gp_Circ itself, so the error comes from Open CASCADE and not
  // as a std::logic_error.
  EXPECT_EQ(occMessage([&] { ShapeUtils::createCircleWire(a, gp_Dir(0, 0, 1), -1); }),
            "gp_Circ() - radius should be positive number");
  // These radii pass the sign check of gp_Circ, NaN included since it does not compare as
  // negative, and fail only when the edge is built.
  for (const double radius : {0.0, 5e-8, std::nan("")})
    EXPECT_EQ(logicError([&] { ShapeUtils::createCircleWire(a, gp_Dir(0, 0, 1), radius); }), "Edgebuilder failed.");
  EXPECT_NEAR(getWireLength(ShapeUtils::createCircleWire(a, gp_Dir(0, 0, 1), 2)), 4 * Pi, 1e-9);

  // A unit square swept along a straight spine of length 3: four side faces of a box.
  const TopoDS_Wire profile = ShapeUtils::createWire({a, b, c, gp_Pnt(0, 1, 0)}, true);
  const TopoDS_Wire spine = ShapeUtils::createWire({a, gp_Pnt(0, 0, 3)}, false);
  GProp_GProps properties;
  BRepGProp::SurfaceProperties(ShapeUtils::sweepWire(profile, spine), properties);
  // Four sides of 1 x 3 give 12. Closed ends would add 2, so the sweep must leave the tube open.
  EXPECT_NEAR(properties.Mass(), 12.0, 1e-9);
}

TEST(ShapeUtils, EdgeInspections) {
  const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0)).Edge();
  const TopoDS_Edge arc = arcEdge(gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(-1, 0, 0));
  struct Case {
    const char* name;
    TopoDS_Edge edge;
    int curveType;
    bool freeForm;
  };
  // The expected types are the GeomAbs values: 0 for a line, 1 for a circle, 6 for a B-spline. The
  // arc must report the circle it was trimmed from, and an edge without a curve gets 9, one above
  // the last GeomAbs value.
  for (const Case& c : {Case{"line", line, 0, false}, Case{"trimmed circle", arc, 1, false},
                        Case{"b-spline", splineEdge(), 6, true}, Case{"no curve", edgeWithoutCurve(), 9, false}}) {
    EXPECT_EQ(getEdgeCurveType(c.edge), c.curveType) << c.name;
    EXPECT_EQ(isFreeFormEdge(c.edge), c.freeForm) << c.name;
  }
  // A null edge is an error when its type is asked for, but simply false when asked whether it is
  // free-form.
  EXPECT_THROW(getEdgeCurveType(TopoDS_Edge()), std::invalid_argument);
  EXPECT_FALSE(isFreeFormEdge(TopoDS_Edge()));

  EXPECT_TRUE(getEdgeMidPoint(line).IsEqual(gp_Pnt(1, 0, 0), 1e-12));
  EXPECT_TRUE(getEdgeMidPoint(arc).IsEqual(gp_Pnt(0, 1, 0), 1e-12));
  // Without a curve there is no middle to evaluate, so the first vertex is returned and not the
  // halfway point (5.5, 5, 6).
  EXPECT_TRUE(getEdgeMidPoint(edgeWithoutCurve()).IsEqual(gp_Pnt(4, 5, 6), 0.0));

  gp_Dir direction;
  gp_Pnt first, last;
  // An arc has no single direction, so the call refuses it.
  EXPECT_FALSE(getEdgeEndsAndStartTangent(arc, direction, first, last));
  // Reversing the edge turns the direction round but leaves the two points as they are on the
  // curve: first stays at x = 0 and last at x = 2.
  ASSERT_TRUE(getEdgeEndsAndStartTangent(line.Reversed(), direction, first, last));
  EXPECT_TRUE(direction.IsEqual(gp_Dir(-1, 0, 0), 1e-12));  // from the last point towards the first
  EXPECT_TRUE(first.IsEqual(gp_Pnt(0, 0, 0), 0.0));
  EXPECT_TRUE(last.IsEqual(gp_Pnt(2, 0, 0), 0.0));
  // The parameter accepts any shape, and a wire fails in the cast to an edge. That raises an
  // exception and does not return false.
  EXPECT_EQ(occMessage([&] { getEdgeEndsAndStartTangent(ShapeUtils::createWire(line), direction, first, last); }),
            "TopoDS::Edge");
}

TEST(ShapeUtils, WireAndFaceInspections) {
  const gp_Pnt a(0, 0, 0), b(1, 0, 0);
  const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(a, b).Edge();
  // The arc begins where the line ends, at (1, 0, 0), so the two can be joined into one wire.
  const TopoDS_Edge arc = arcEdge(b, gp_Pnt(2, 1, 0), gp_Pnt(3, 0, 0));
  EXPECT_TRUE(consistsOfLinesAndArcs(ShapeUtils::createWire({line, arc})));
  // A bare edge is accepted as input as well as a wire.
  EXPECT_FALSE(consistsOfLinesAndArcs(splineEdge()));
  TopoDS_Wire empty;
  BRep_Builder().MakeWire(empty);
  // With no edges there is none that breaks the rule, so the answer is true, yet the same wire
  // does not count as closed below.
  EXPECT_TRUE(consistsOfLinesAndArcs(empty));

  const TopoDS_Wire square = ShapeUtils::createWire({a, b, gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)}, true);
  EXPECT_TRUE(isProperClosedWire(square));
  EXPECT_FALSE(isProperClosedWire(ShapeUtils::createWire({a, b, gp_Pnt(1, 1, 0)}, false)));
  EXPECT_FALSE(isProperClosedWire(TopoDS_Shape()));
  EXPECT_FALSE(isProperClosedWire(empty));
  // A closed circle far shorter than 1e-7.
  const TopoDS_Edge tiny = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(a, gp_Dir(0, 0, 1)), 1.5e-9)).Edge();
  // The circle does close on itself, but its length is only 2 * Pi * 1.5e-9, about 9.4e-9, and
  // that rules it out.
  EXPECT_FALSE(isProperClosedWire(ShapeUtils::createWire(tiny)));

  // A degree-1 surface with a kink is C0; a box and the library's discrete surfaces do not count.
  TColgp_Array2OfPnt poles(1, 3, 1, 2);
  // The middle row of poles is raised to 0.5, which gives two flat strips that meet in a ridge at
  // x = 1.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) poles(i, j) = gp_Pnt(i - 1, j - 1, i == 2 ? 0.5 : 0.0);
  TColStd_Array1OfReal uKnots(1, 3), vKnots(1, 2);
  uKnots(1) = 0, uKnots(2) = 1, uKnots(3) = 2, vKnots(1) = 0, vKnots(2) = 1;
  TColStd_Array1OfInteger uMults(1, 3), vMults(1, 2);
  // In each direction the multiplicities must add up to poles + degree + 1: 2 + 1 + 2 = 5 for the
  // three rows and 2 + 2 = 4 for the two columns. The inner knot is as multiple as the degree, so
  // the surface is only C0 there.
  uMults(1) = 2, uMults(2) = 1, uMults(3) = 2, vMults(1) = 2, vMults(2) = 2;
  Handle(Geom_BSplineSurface) kinked = new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 1, 1);
  EXPECT_TRUE(hasC0NonDiscreteFace(BRepBuilderAPI_MakeFace(kinked, 1e-7).Face()));
  EXPECT_FALSE(hasC0NonDiscreteFace(BRepPrimAPI_MakeBox(1, 1, 1).Shape()));
  NCollection_Array1<gp_Pnt2d> uv(1, 3);
  NCollection_Array1<gp_Pnt> nodes(1, 3);
  const double corner[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (int i = 0; i < 3; ++i) {
    uv(i + 1) = gp_Pnt2d(corner[i][0], corner[i][1]);
    // The plan parameters equal x and y of the nodes, so the single triangle maps onto itself in
    // the plane z = 0.
    nodes(i + 1) = gp_Pnt(corner[i][0], corner[i][1], 0);
  }
  NCollection_Array1<Poly_Triangle> triangles(1, 1);
  triangles(1) = Poly_Triangle(1, 2, 3);
  Handle(Geom_QVX_DiscreteSurface) discrete = new Geom_QVX_DiscreteSurface(triangles, uv, nodes, 1);
  // The discrete surface is C0 as well. The check below therefore proves that it is left out
  // because of its type and not because it is smoother.
  ASSERT_EQ(discrete->Continuity(), GeomAbs_C0);
  EXPECT_FALSE(hasC0NonDiscreteFace(BRepBuilderAPI_MakeFace(discrete, 0, 1, 0, 1, 1e-7).Face()));
}

TEST(ShapeUtils, InternalVerticesAreCollectedAndAttached) {
  TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 4).Face();
  BRep_Builder builder;
  // INTERNAL marks a vertex that lies within the face and is not part of its boundary.
  auto internal = [](const gp_Pnt& point) {
    return TopoDS::Vertex(BRepBuilderAPI_MakeVertex(point).Vertex().Oriented(TopAbs_INTERNAL));
  };
  const TopoDS_Vertex first = internal(gp_Pnt(1, 2, 0));
  builder.Add(face, first);
  builder.Add(face, internal(gp_Pnt(1, 2, 5e-8)));  // coincides with the first
  builder.Add(face, internal(gp_Pnt(3, 1, 0)));
  const std::vector<TopoDS_Vertex> collected = collectInternalVertices(face);
  // Three vertices were added, but the second is within 5e-8 of the first. The one added first is
  // kept.
  ASSERT_EQ(collected.size(), 2u);
  EXPECT_TRUE(collected[0].IsSame(first));

  // The face is meshed beforehand so that the removal of the mesh can be seen after attaching.
  ASSERT_TRUE(ensureTriangulation(face, false, 0.01, 0.5));
  EXPECT_TRUE(attachInternalVerticesToFaces(face));
  EXPECT_FALSE(hasTriangulation(face));  // the mesh must be made again with the vertices
  // On the default plane the parameters are x and y, so the vertex at (1, 2, 0) must be stored at
  // u = 1, v = 2.
  const gp_Pnt2d parameters = BRep_Tool::Parameters(first, face);
  EXPECT_NEAR(parameters.X(), 1.0, 1e-12);
  EXPECT_NEAR(parameters.Y(), 2.0, 1e-12);

  TopoDS_Face offFace = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 4).Face();
  // The vertex floats 0.5 above the plane and can't be placed on the face, so the whole call
  // reports failure.
  builder.Add(offFace, internal(gp_Pnt(1, 1, 0.5)));
  EXPECT_FALSE(attachInternalVerticesToFaces(offFace));
}

// Points on the triangles of a bumpy discrete face get the plan parameters of the triangles, and
// the face keeps its triangles; a point off the triangles is refused.
TEST(ShapeUtils, InternalVerticesOfDiscreteFaceTakeTheirTriangleParameters) {
  TopoDS_Face sheet = discreteHeightField(6, bumpyHeight);
  BRep_Builder builder;
  TopLoc_Location location;
  std::vector<std::pair<TopoDS_Vertex, gp_Pnt2d>> placed;
  for (const auto& [x, y] : {std::pair{2.7, 3.3}, std::pair{1.2, 4.6}, std::pair{4.6, 1.3}}) {
    // The height is taken from the triangle over (x, y), which puts the point exactly on the face
    // even between the grid nodes.
    const gp_Pnt point(x, y, gridTriangleHeight(x, y, bumpyHeight));
    placed.emplace_back(TopoDS::Vertex(BRepBuilderAPI_MakeVertex(point).Vertex().Oriented(TopAbs_INTERNAL)),
                        gp_Pnt2d(x, y));
    builder.Add(sheet, placed.back().first);
  }
  // Counted before the vertices are attached, to be compared afterwards. A plain face drops its
  // mesh in that step, whereas here the triangles are the geometry and have to survive.
  const int triangles = BRep_Tool::Triangulation(sheet, location)->NbTriangles();
  ASSERT_TRUE(attachInternalVerticesToFaces(sheet));
  for (const auto& [vertex, uv] : placed)
    EXPECT_TRUE(BRep_Tool::Parameters(vertex, sheet).IsEqual(uv, 1e-9)) << uv.X() << " " << uv.Y();
  ASSERT_FALSE(BRep_Tool::Triangulation(sheet, location).IsNull());
  EXPECT_EQ(BRep_Tool::Triangulation(sheet, location)->NbTriangles(), triangles);

  TopoDS_Face offSheet = discreteHeightField(6, bumpyHeight);
  // The first point again, but 0.01 above its triangle.
  builder.Add(offSheet, BRepBuilderAPI_MakeVertex(gp_Pnt(2.7, 3.3, gridTriangleHeight(2.7, 3.3, bumpyHeight) + 0.01))
                            .Vertex()
                            .Oriented(TopAbs_INTERNAL));
  EXPECT_FALSE(attachInternalVerticesToFaces(offSheet));
}

TEST(ShapeUtils, SamplePointsOnFaces) {
  // Two triangles: the first has its centroid at (2/3, 1/3), the middle one (n/2 + 1) at (1/3, 2/3).
  const TopoDS_Face face =
      squareWithTriangulation({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{{1, 2, 3}}, {{1, 3, 4}}});
  double u = 0, v = 0;
  // The last argument picks the triangle: false takes the first, true the middle one. With n = 2
  // that is triangle 2 / 2 + 1 = 2.
  ASSERT_TRUE(getFaceTriangleCentroidUV(face, u, v, false));
  EXPECT_NEAR(u, 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(v, 1.0 / 3.0, 1e-15);
  ASSERT_TRUE(getFaceTriangleCentroidUV(face, u, v, true));
  EXPECT_NEAR(u, 1.0 / 3.0, 1e-15);
  EXPECT_NEAR(v, 2.0 / 3.0, 1e-15);
  // This face was never meshed, so it has no triangle to sample.
  EXPECT_FALSE(getFaceTriangleCentroidUV(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face(), u, v, false));

  // Ten face tolerances behind the face, against its outward side.
  const double step = 10 * BRep_Tool::Tolerance(face);
  gp_Pnt point;
  ASSERT_TRUE(getPointBehindFace(face, false, point));
  // The face looks towards +z, so behind it means a negative z.
  EXPECT_TRUE(point.IsEqual(gp_Pnt(2.0 / 3.0, 1.0 / 3.0, -step), 1e-15));
  // Reversing the face turns its outward side to -z, so the point moves to +step. The flag now
  // selects the middle triangle.
  ASSERT_TRUE(getPointBehindFace(TopoDS::Face(face.Reversed()), true, point));
  EXPECT_TRUE(point.IsEqual(gp_Pnt(1.0 / 3.0, 2.0 / 3.0, step), 1e-15));
  // The two functions for the first face sample different triangles: this one uses the first,
  // getPointOnFirstFace the middle one.
  ASSERT_TRUE(getPointBehindFirstFace(face, point));
  EXPECT_NEAR(point.X(), 2.0 / 3.0, 1e-15);
  ASSERT_TRUE(getPointOnFirstFace(face, point));
  EXPECT_TRUE(point.IsEqual(gp_Pnt(1.0 / 3.0, 2.0 / 3.0, 0), 1e-15));
  EXPECT_FALSE(getPointOnFirstFace(TopoDS_Shape(), point));
  // An edge contains no face, so there is nothing to step behind.
  EXPECT_FALSE(getPointBehindFirstFace(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge(), point));

  // Points behind every face of a meshed box lie inside it.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  // The points are taken from triangles, so the box must be meshed before facePoints is called.
  ASSERT_TRUE(ensureTriangulation(box, true, 0.01, 0.17453292519943295));
  const std::vector<gp_Pnt> inside = facePoints(box);
  // One point is expected for each of the six faces.
  ASSERT_EQ(inside.size(), 6u);
  for (const gp_Pnt& p : inside) EXPECT_EQ(classifyPointInShape(box, p), TopAbs_IN);
}

TEST(ShapeUtils, TriangulationIsMadeOnceAndRepairKeepsSolids) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  EXPECT_FALSE(ensureTriangulation(TopoDS_Shape(), true, 0.01, 0.5));
  ASSERT_TRUE(ensureTriangulation(box, true, 0.01, 0.5));
  TopLoc_Location location;
  const TopoDS_Face firstFace = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());
  const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(firstFace, location);
  // An existing mesh is enough for success, even if finer values are asked for. The same handle
  // afterwards shows that the mesh was not replaced.
  EXPECT_TRUE(ensureTriangulation(box, false, 1e-4, 0.1));  // another deflection: not meshed again
  EXPECT_EQ(BRep_Tool::Triangulation(firstFace, location), mesh);

  // The text form keeps the shape; a null shape gives the text of a null shape.
  TopoDS_Shape read;
  // The box goes through text and back and must still have its six faces.
  ASSERT_TRUE(readBRepText(shapeToBRepText(box), read));
  EXPECT_EQ(collectSubShapes(read, TopAbs_FACE).size(), 6u);
  EXPECT_EQ(shapeToBRepText(TopoDS_Shape()), writeBRepText(TopoDS_Shape()));

  // A solid whose shell lost a face: healing makes it a shell, the repair a solid again.
  TopoDS_Shell open;
  BRep_Builder builder;
  builder.MakeShell(open);
  int faces = 0;
  for (TopExp_Explorer explorer(box, TopAbs_FACE); explorer.More(); explorer.Next())
    if (faces++ < 5) builder.Add(open, explorer.Current());
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, open);
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, solid);
  const TopoDS_Shape repaired = makeSolidFromShells(compound);
  // The compound around the solid is kept, so the result must be searched for its solid and can't
  // be cast to one directly.
  ASSERT_EQ(repaired.ShapeType(), TopAbs_COMPOUND);
  EXPECT_EQ(collectSubShapes(repaired, TopAbs_SOLID).size(), 1u);
  EXPECT_TRUE(makeSolidFromShells(TopoDS_Shape()).IsNull());
}

TEST(ShapeUtils, CoincidentVerticesThroughTheBoxTree) {
  VertexBoxSet vertices;
  // The grid holds 400 vertices with x and y from 0 to 19, so (19, 19) is its last corner and (20,
  // 0) lies just past it.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) vertices.add(BRepBuilderAPI_MakeVertex(gp_Pnt(i, j, 0)).Vertex());
  struct Case {
    gp_Pnt point;
    bool found;
  };
  // An offset of 0.5e-7 still matches a stored vertex, while 1e-3 does not.
  for (const Case& c : {Case{gp_Pnt(7, 3, 0.5e-7), true}, Case{gp_Pnt(7, 3, 1e-3), false},
                        Case{gp_Pnt(19, 19, 0), true}, Case{gp_Pnt(20, 0, 0), false}})
    EXPECT_EQ(containsCoincidentVertex(&vertices, BRepBuilderAPI_MakeVertex(c.point).Vertex()), c.found)
        << c.point.X() << " " << c.point.Y() << " " << c.point.Z();
  // A missing set and a null vertex are both allowed and simply find nothing.
  EXPECT_FALSE(containsCoincidentVertex(nullptr, BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex()));
  EXPECT_FALSE(containsCoincidentVertex(&vertices, TopoDS_Vertex()));
  // Added after a look-up: found while it waits outside the tree.
  vertices.add(BRepBuilderAPI_MakeVertex(gp_Pnt(-5, -5, -5)).Vertex());
  EXPECT_TRUE(containsCoincidentVertex(&vertices, BRepBuilderAPI_MakeVertex(gp_Pnt(-5, -5, -5)).Vertex()));
  // Additions and look-ups taking turns, across several rebuilds of the tree: every vertex is
  // found, from the tree or from the waiting list, and nothing between them.
  VertexBoxSet line;
  for (int i = 0; i < 300; ++i) {
    line.add(BRepBuilderAPI_MakeVertex(gp_Pnt(i, 0, 0)).Vertex());
    // Looks for the oldest, a middle and the newest vertex after every addition; for i = 7 these
    // are 0, 3 and 7. The points half a unit further on must never match.
    for (const int k : {0, i / 2, i}) {
      ASSERT_TRUE(containsCoincidentVertex(&line, BRepBuilderAPI_MakeVertex(gp_Pnt(k, 0, 0)).Vertex()))
          << i << " " << k;
      ASSERT_FALSE(containsCoincidentVertex(&line, BRepBuilderAPI_MakeVertex(gp_Pnt(k + 0.5, 0, 0)).Vertex()));
    }
  }
  // A radius of 1.5 around x = 150 reaches 149, 150 and 151; 148 and 152 are 2 away.
  EXPECT_EQ(line.select(gp_Pnt(150, 0, 0), 1.5).size(), 3u);
}

TEST(ObjectsFromShapes, ResultPiecesByShapeKind) {
  BRep_Builder builder;
  TopoDS_Compound emptyCompound, wires;
  builder.MakeCompound(emptyCompound);
  builder.MakeCompound(wires);
  builder.Add(wires, ShapeUtils::createWire({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}, false));
  struct Case {
    const char* name;
    TopoDS_Shape shape;
    int objectType;  // 0: no object
    int kind;
  };
  // An edge gives the same object type and kind as a wire: its piece has kind 3, although
  // classifyShapeKind calls a bare edge 2. Null, empty and very short input gives no object.
  const Case cases[] = {
      {"null", TopoDS_Shape(), 0, 0},
      {"empty compound", emptyCompound, 0, 0},
      {"vertex", BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex(), 1, 1},
      {"edge", BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge(), 6, 3},
      {"edge shorter than 1e-5", BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5e-6, 0, 0)).Edge(), 0, 0},
      {"wire", ShapeUtils::createWire({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)}, false), 6, 3},
      {"face", BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face(), 17, 4},
      {"solid", BRepPrimAPI_MakeBox(1, 1, 1).Shape(), 17, 5},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<SourcedObject> piece = createSourcedObjectFromShape(c.shape);
    // Type 0 in the table stands for a null result, so the remaining checks must be skipped before
    // the pointer is used.
    if (c.objectType == 0) {
      EXPECT_EQ(piece, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(piece, nullptr) << c.name;
    EXPECT_EQ(piece->getObjectType(), c.objectType) << c.name;
    EXPECT_EQ(piece->getSourceCount(), 0u);
    EXPECT_EQ(piece->getShapeKind(), c.kind) << c.name;
  }
  // A compound of wires is not turned away with a null pointer: it fails in the cast to a wire and
  // raises an exception.
  EXPECT_EQ(occMessage([&] { createSourcedObjectFromShape(wires); }), "TopoDS::Wire");
}

TEST(ObjectsFromShapes, ClosedChainsRestartAtTheirLowestPoint) {
  // A square in the plane z = 0 drawn from (1, 1): its lowest point (smallest y, then x) is the origin.
  const TopoDS_Wire drawn =
      ShapeUtils::createWire({gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)}, true);
  const std::unique_ptr<WPolyCurve> restarted = createWPolyCurveFromShape(drawn, true);
  ASSERT_NE(restarted, nullptr);
  // Values that don't occur in the square, so outputs left unwritten would show up as a wrong
  // start point.
  double x = 9, y = 9, z = 9;
  restarted->getStartPoint(x, y, z);
  EXPECT_EQ(gp_Pnt(x, y, z).Distance(gp_Pnt(0, 0, 0)), 0.0);
  // Moving the start must not lose or repeat an edge: four sides of length 1 still add up to 4,
  // and the chain stays closed.
  EXPECT_NEAR(restarted->getLength(), 4.0, 1e-12);
  EXPECT_TRUE(isProperClosedWire(restarted->getShape()));

  // Without the flag the chain keeps the start it was drawn with, (1, 1, 0).
  const std::unique_ptr<WPolyCurve> asDrawn = createWPolyCurveFromShape(drawn, false);
  ASSERT_NE(asDrawn, nullptr);
  asDrawn->getStartPoint(x, y, z);
  EXPECT_EQ(gp_Pnt(x, y, z).Distance(gp_Pnt(1, 1, 0)), 0.0);

  // The outer wire of a box face, whose edges run partly reversed, restarts too.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(2, 3, 4), 1, 1, 1).Shape();
  for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Wire outer = BRepTools::OuterWire(TopoDS::Face(faces.Current()));
    const std::unique_ptr<WPolyCurve> boundary = createWPolyCurveFromShape(outer, true);
    ASSERT_NE(boundary, nullptr);
    double lx = 0, ly = 0, lz = 0;
    // The expected start comes from getLowestVertexPoint, so both functions must share one idea of
    // the lowest point. The distance has to be exactly 0 because a vertex of the wire is meant,
    // not a nearby point.
    ASSERT_TRUE(getLowestVertexPoint(outer, lx, ly, lz));
    boundary->getStartPoint(x, y, z);
    EXPECT_EQ(gp_Pnt(x, y, z).Distance(gp_Pnt(lx, ly, lz)), 0.0);
    EXPECT_NEAR(boundary->getLength(), 4.0, 1e-12);
  }

  // A null shape gives a null pointer, but a shape of the wrong kind, such as this solid, raises
  // an exception in the cast to a wire.
  EXPECT_EQ(createWPolyCurveFromShape(TopoDS_Shape(), true), nullptr);
  EXPECT_EQ(occMessage([&] { createWPolyCurveFromShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), false); }),
            "TopoDS::Wire");
}

}  // namespace shape_utils_test
}  // namespace qvx::test
