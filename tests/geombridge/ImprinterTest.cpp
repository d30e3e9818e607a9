/*
 * Lays curves on single faces and checks that they become edges of the face without changing its
 * area. Imprinter_Export is tested through wrapped objects, on an ordinary square and on a
 * triangulated one, and imprintWiresOnFace directly on kernel shapes. Results are judged by
 * counting faces and edges and by measuring areas and lengths. The two differ when a curve cuts
 * the face apart: the imprinter then gives null, whereas imprintWiresOnFace gives a shell of the
 * pieces. Objects returned by the imprinter are owned by the test.
 */
#include "geombridge/Imprinter.h"

#include "geombridge/Factories.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"

#include "tests/geombridge/GeomBridgeFixtures.h"
#include "tests/geombridge/TriangleSoupFixtures.h"

#include "geombridge/DiscreteSurfaceFace.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace qvx::test {
namespace imprinter_test {

// One corner lies at the origin and the face in the plane z = 0, where line() also puts its
// curves.
std::unique_ptr<WPolygon> square(double side) {
  return StructureFactory::createPolygon({{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}});
}

std::unique_ptr<WLine> line(double x0, double y0, double x1, double y1) {
  return StructureFactory::createLine({x0, y0, 0}, {x1, y1, 0});
}

// With surface properties the mass is the area, summed over all faces of the shape.
double areaOf(const TopoDS_Shape& shape) {
  GProp_GProps properties;
  BRepGProp::SurfaceProperties(shape, properties);
  return properties.Mass();
}

// The flat square [0, 4]² triangulated on the unit grid, as a face on a discrete surface. Placed,
// it is made at z = -1 and lifted into place by its location, reversed.
TopoDS_Face discreteSquare(bool placed = false) {
  // The height -1 and the lift by 1 cancel out, so the placed square also lies at z = 0 and the
  // same tools fit both. Code that forgot the location would see the face one unit below the
  // curve.
  const TriangleSoup grid = makeGridSheet(4, 4, [placed](double, double) { return placed ? -1.0 : 0.0; });
  const TopoDS_Face square = TopoDS::Face(makeDiscreteSurfaceFace(planParameters(grid), trianglesOf(grid)));
  if (!placed) return square;
  gp_Trsf lift;
  lift.SetTranslation(gp_Vec(0, 0, 1));
  return TopoDS::Face(square.Moved(TopLoc_Location(lift)).Reversed());
}

// Takes over the raw pointer that the factory function returns; tests check it for null before use
// where a failure would hide the cause.
std::unique_ptr<WGenericShape> objectOf(const TopoDS_Shape& shape) {
  return std::unique_ptr<WGenericShape>(createWGenericShapeFromShape(shape));
}

// A curve object on an edge made by make().
std::unique_ptr<WPolyCurve> curveOf(const std::function<TopoDS_Edge()>& make) {
  // The curve object is made from a wire, so the single edge is wrapped in one first.
  return createWPolyCurveFromShape(BRepBuilderAPI_MakeWire(make()).Wire(), false);
}

// The explorer combines an edge's orientation with that of the face, and internal stays internal
// under a reversed face, so this works for the placed square as well. Border edges are forward or
// reversed and are skipped.
ShapeArray internalEdges(const TopoDS_Shape& face) {
  ShapeArray edges;
  for (TopExp_Explorer explorer(face, TopAbs_EDGE); explorer.More(); explorer.Next())
    if (explorer.Current().Orientation() == TopAbs_INTERNAL) edges.push_back(explorer.Current());
  return edges;
}

// Adds up curve lengths, not distances between end points; an empty list gives 0.
double lengthOf(const ShapeArray& edges) {
  double length = 0.0;
  for (const TopoDS_Shape& edge : edges) {
    GProp_GProps properties;
    BRepGProp::LinearProperties(edge, properties);
    length += properties.Mass();
  }
  return length;
}

TEST(Imprinter, CurveInsideTheFaceBecomesAnEdgeOfIt) {
  const std::unique_ptr<Imprinter_Export> imprinter(CreateImprinter());
  const auto target = square(10);
  const auto tool = line(2, 2, 5, 6);
  const std::unique_ptr<WGenericShape> imprinted(imprinter->imprint(target.get(), tool.get()));
  ASSERT_NE(imprinted, nullptr);
  const TopoDS_Shape face = heldShape(imprinted.get());
  EXPECT_EQ(collectSubShapes(face, TopAbs_FACE).size(), 1u);
  // The four sides plus the imprinted segment. The segment touches no side, so none of them is
  // split.
  EXPECT_EQ(collectSubShapes(face, TopAbs_EDGE).size(), 5u);
  EXPECT_NEAR(areaOf(face), 100.0, 1e-9);
  // The inputs are untouched.
  EXPECT_EQ(collectSubShapes(heldShape(target.get()), TopAbs_EDGE).size(), 4u);
  const std::unique_ptr<WGenericShape> again(imprinter->imprintObject(target.get(), tool.get()));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(collectSubShapes(heldShape(again.get()), TopAbs_EDGE).size(), 5u);
}

TEST(Imprinter, UnusableInputOrACutFaceGivesNull) {
  const std::unique_ptr<Imprinter_Export> imprinter(CreateImprinter());
  const auto target = square(10);
  // Runs from x = -1 to x = 11 across a square of side 10, so it would leave two faces instead of
  // one.
  const auto crossing = line(-1, 5, 11, 5);
  const auto inside = line(2, 2, 5, 6);
  // Holds a whole box, so the target is not a single face.
  const auto twoFaces = StructureFactory::createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 1});
  // An object fresh from the factory, which has not been given a shape.
  const std::unique_ptr<WGenericShape> empty(static_cast<WGenericShape*>(CreateWGenericShape()));
  EXPECT_EQ(imprinter->imprint(target.get(), crossing.get()), nullptr);
  EXPECT_EQ(imprinter->imprint(twoFaces.get(), inside.get()), nullptr);
  EXPECT_EQ(imprinter->imprint(target.get(), nullptr), nullptr);
  EXPECT_EQ(imprinter->imprint(target.get(), empty.get()), nullptr);
  EXPECT_EQ(imprinter->imprint(nullptr, inside.get()), nullptr);
  EXPECT_EQ(imprinter->imprint(empty.get(), inside.get()), nullptr);
}

// Each tool is imprinted on the plain square and on the placed one. The tool is stored as a
// function, so every round builds its own edge.
TEST(Imprinter, CurveInsideADiscreteFaceBecomesInternalEdgesOnItsNodes) {
  struct Case {
    const char* name;
    std::function<TopoDS_Edge()> tool;
    double length;  // of the imprinted edges
    double lengthTolerance;
  };
  // The end points are captured by value, because the parameters are gone by the time the inner
  // function is called.
  const auto segment = [](gp_Pnt a, gp_Pnt b) { return [a, b] { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }; };
  const auto halfCircle = [] {
    return BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(2, 2, 0), gp::DZ()), 1.0), 0.0, std::numbers::pi).Edge();
  };
  const auto spline = [] {
    TColgp_Array1OfPnt points(1, 4);
    points(1) = gp_Pnt(0.6, 0.7, 0);
    points(2) = gp_Pnt(1.5, 1.9, 0);
    points(3) = gp_Pnt(2.4, 1.6, 0);
    points(4) = gp_Pnt(3.3, 2.8, 0);
    return BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(points).Curve()).Edge();
  };
  // A length of 0 means that no exact value is given and the tool's own length is used, within one
  // per cent. Straight tools must match to 1e-9; the half circle gets 1e-2, since a poly-line of
  // chords is a little shorter than the arc. The diagonal from (1.5, 1.5) to (2.5, 2.5) also runs
  // through the grid node (2, 2).
  const Case cases[] = {
      {"through triangles", segment({0.3, 2.5, 0}, {2.6, 2.3, 0}), gp_Pnt(0.3, 2.5, 0).Distance({2.6, 2.3, 0}), 1e-9},
      {"within one triangle", segment({1.6, 0.2, 0}, {1.8, 0.6, 0}), gp_Pnt(1.6, 0.2, 0).Distance({1.8, 0.6, 0}), 1e-9},
      {"along triangle edges", segment({1.5, 1.5, 0}, {2.5, 2.5, 0}), std::sqrt(2.0), 1e-9},
      {"from the border", segment({0, 1.5, 0}, {1.5, 1.5, 0}), 1.5, 1e-9},
      {"half circle", halfCircle, std::numbers::pi, 1e-2},
      {"B-spline", spline, 0.0, 0.0},
  };
  const std::unique_ptr<Imprinter_Export> imprinter(CreateImprinter());
  for (const bool placed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (placed ? ", placed" : ""));
      const TopoDS_Face square = discreteSquare(placed);
      const auto target = objectOf(square);
      ASSERT_NE(target, nullptr);
      const auto tool = curveOf(c.tool);
      ASSERT_NE(tool, nullptr);
      const std::unique_ptr<WGenericShape> imprinted(imprinter->imprint(target.get(), tool.get()));
      ASSERT_NE(imprinted, nullptr);
      const ShapeArray faces = collectSubShapes(heldShape(imprinted.get()), TopAbs_FACE);
      ASSERT_EQ(faces.size(), 1u);
      const TopoDS_Face face = TopoDS::Face(faces.front());
      TopLoc_Location location, squareLocation;
      // Compares the surface handles, so the imprinted face must lie on the very same surface
      // object, not on an equal copy. The calls also fill in the two locations compared next.
      EXPECT_EQ(BRep_Tool::Surface(face, location), BRep_Tool::Surface(square, squareLocation));
      EXPECT_TRUE(location == squareLocation);
      EXPECT_TRUE(BRepCheck_Analyzer(face).IsValid());
      EXPECT_NEAR(shapeSurfaceProperties(face, 1e-9).Mass(), 16.0, 1e-9);

      // The imprint is one run of internal poly-line edges along nodes of the face's triangulation.
      const ShapeArray imprint = internalEdges(face);
      // However many triangles the tool passes through, the result is a single edge and not one
      // per triangle.
      ASSERT_EQ(imprint.size(), 1u);
      const double toolLength = lengthOf(collectSubShapes(heldShape(tool.get()), TopAbs_EDGE));
      EXPECT_NEAR(lengthOf(imprint), c.length > 0.0 ? c.length : toolLength,
                  c.lengthTolerance > 0.0 ? c.lengthTolerance : 1e-2 * toolLength);
      // The call also sets the location, which the search for the edge's polygon on this
      // triangulation needs.
      const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
      ASSERT_FALSE(triangulation.IsNull());
      EXPECT_FALSE(BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(imprint.front()), triangulation, location).IsNull());
      // Its ends are the tool's ends.
      TopoDS_Vertex toolStart, toolEnd, start, end;
      TopExp::Vertices(TopoDS::Edge(collectSubShapes(heldShape(tool.get()), TopAbs_EDGE).front()), toolStart, toolEnd);
      TopExp::Vertices(TopoDS::Edge(imprint.front()), start, end);
      const gp_Pnt a = BRep_Tool::Pnt(start), b = BRep_Tool::Pnt(end);
      const gp_Pnt p = BRep_Tool::Pnt(toolStart), q = BRep_Tool::Pnt(toolEnd);
      // The imprinted edge may run either way along the tool, so both pairings of the ends are
      // tried and the better one counts.
      EXPECT_NEAR(std::min(a.Distance(p) + b.Distance(q), a.Distance(q) + b.Distance(p)), 0.0, 1e-6);
    }
  }
}

TEST(Imprinter, ImprintsOnADiscreteFaceAddUp) {
  // The second imprint crosses the first: both stay, split where they cross.
  const std::unique_ptr<Imprinter_Export> imprinter(CreateImprinter());
  const auto target = objectOf(discreteSquare());
  const auto first = line(0.5, 1.3, 2.7, 2.9);
  const auto second = line(1.2, 2.9, 3.1, 0.6);
  const std::unique_ptr<WGenericShape> once(imprinter->imprint(target.get(), first.get()));
  ASSERT_NE(once, nullptr);
  // The target is the result of the first imprint, so the internal edge already in the face has to
  // be carried over.
  const std::unique_ptr<WGenericShape> twice(imprinter->imprint(once.get(), second.get()));
  ASSERT_NE(twice, nullptr);
  const ShapeArray faces = collectSubShapes(heldShape(twice.get()), TopAbs_FACE);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_TRUE(isOnDiscreteSurface(faces.front()));
  EXPECT_TRUE(BRepCheck_Analyzer(faces.front()).IsValid());
  const ShapeArray imprint = internalEdges(faces.front());
  // The lines cross near (1.76, 2.22), inside both, so each is split in two. The total length
  // stays that of the two lines, about 5.70.
  EXPECT_EQ(imprint.size(), 4u);
  const double expected = gp_Pnt(0.5, 1.3, 0).Distance({2.7, 2.9, 0}) + gp_Pnt(1.2, 2.9, 0).Distance({3.1, 0.6, 0});
  EXPECT_NEAR(lengthOf(imprint), expected, 1e-9);
}

TEST(Imprinter, DiscreteFaceCutApartOrNotASingleFaceGivesNull) {
  const std::unique_ptr<Imprinter_Export> imprinter(CreateImprinter());
  const TopoDS_Face square = discreteSquare();
  const auto target = objectOf(square);
  ASSERT_NE(target, nullptr);
  // Reaches beyond the square on both sides and so cuts it in two.
  const auto crossing = line(-1, 2.5, 5, 1.7);
  // A closed curve inside the face cuts an island out of it, as on an ordinary face.
  const auto circle = StructureFactory::createCircle({2, 2, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0, 2 * std::numbers::pi);
  const auto inside = line(1.2, 1.4, 2.6, 2.2);
  EXPECT_EQ(imprinter->imprint(target.get(), crossing.get()), nullptr);
  EXPECT_EQ(imprinter->imprintObject(target.get(), circle.get()), nullptr);

  // Two discrete faces side by side.
  gp_Trsf shift;
  // The second square covers x from 4 to 8 and touches the first along x = 4.
  shift.SetTranslation(gp_Vec(4, 0, 0));
  BRep_Builder builder;
  TopoDS_Compound pair;
  builder.MakeCompound(pair);
  builder.Add(pair, square);
  builder.Add(pair, discreteSquare().Moved(TopLoc_Location(shift)));
  const auto twoFaces = objectOf(pair);
  ASSERT_NE(twoFaces, nullptr);
  // The line lies wholly inside the first square, so the null comes from there being two faces and
  // not from a curve that misses its target.
  EXPECT_EQ(imprinter->imprint(twoFaces.get(), inside.get()), nullptr);
}

TEST(ImprintWiresOnFace, WiresInsideTheFaceAreSewnIntoIt) {
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(
      BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0), true).Wire());
  // With no wires the face itself comes back, not a copy.
  EXPECT_TRUE(imprintWiresOnFace(face, {}).IsSame(face));

  const TopoDS_Shape imprinted =
      imprintWiresOnFace(face, {fixtures::polylineWire({gp_Pnt(2, 2, 0), gp_Pnt(5, 2, 0), gp_Pnt(5, 6, 0)}),
                                fixtures::polylineWire({gp_Pnt(7, 7, 0), gp_Pnt(8, 8, 0)})});
  EXPECT_TRUE(BRepCheck_Analyzer(imprinted).IsValid());
  EXPECT_EQ(collectSubShapes(imprinted, TopAbs_FACE).size(), 1u);
  // Four sides, two edges from the first wire and one from the second.
  EXPECT_EQ(collectSubShapes(imprinted, TopAbs_EDGE).size(), 7u);
  EXPECT_NEAR(areaOf(imprinted), 100.0, 1e-9);

  // A wire across the face splits it: the pieces are sewn into one shell of the whole area.
  const TopoDS_Shape split = imprintWiresOnFace(face, {fixtures::polylineWire({gp_Pnt(0, 5, 0), gp_Pnt(10, 5, 0)})});
  // The wire ends exactly on two opposite sides, which leaves two pieces of 10 x 5. Both are kept,
  // so the area is still 100.
  EXPECT_EQ(split.ShapeType(), TopAbs_SHELL);
  EXPECT_EQ(collectSubShapes(split, TopAbs_FACE).size(), 2u);
  EXPECT_NEAR(areaOf(split), 100.0, 1e-9);
}

}  // namespace imprinter_test
}  // namespace qvx::test
