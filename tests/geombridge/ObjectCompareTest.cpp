/*
 * Checks how shapes are compared for coincidence, from vertices through edges, wires and faces up
 * to shells and solids, and then the same comparisons through the WObjectCompare interface. Some
 * functions answer yes or no and ignore orientation; others return a code that tells Same from
 * Opposite and None. Tests use a reversed shape, which shares its topology with the first, and a
 * copy, which shares none, so that both recognition by identity and recognition by geometry are
 * covered. Most calls pass tolerance 0, where the tolerances stored in the shapes still count.
 * Distance and largest tolerance of a shape are measured at the end.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/ObjectCompare.h"
#include "geombridge/ServiceNames.h"
#include "geombridge/ShapeUtils.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Line.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Standard_NullObject.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

namespace qvx::test {
namespace object_compare_test {

TopoDS_Vertex vertexAt(double x, double y, double z, double tolerance = 1e-7) {
  TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, z)).Vertex();
  // The builder raises a vertex tolerance but does not lower it. A new vertex starts at 1e-7, so a
  // request for 1e-9 leaves 1e-7 in place, while 3e-4 takes effect.
  BRep_Builder().UpdateVertex(vertex, tolerance);
  return vertex;
}

TopoDS_Edge lineEdge(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }

// The copy has topology of its own, so a match with the first shape has to be found by geometry
// and not by a shared TShape.
TopoDS_Shape copyOf(const TopoDS_Shape& shape) { return BRepBuilderAPI_Copy(shape).Shape(); }

// The corners run anticlockwise seen from above, which gives the face a normal along +z.
TopoDS_Face squareFace(double z) {
  return BRepBuilderAPI_MakeFace(
             ShapeUtils::createWire({gp_Pnt(0, 0, z), gp_Pnt(1, 0, z), gp_Pnt(1, 1, z), gp_Pnt(0, 1, z)}, true))
      .Face();
}

TopoDS_Shape box(double x, double y, double z, double dx = 1, double dy = 1, double dz = 1) {
  return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape();
}

TEST(Coincidence, Vertices) {
  struct Case {
    double offset;
    double tolerance;
    bool coincident;
  };
  const TopoDS_Vertex origin = vertexAt(0, 0, 0);
  // At tolerance 0 an offset of 0.5e-7 still passes, because the vertices carry 1e-7 themselves.
  // The tolerance 0.999e-3 misses the offset 1e-3 by 1e-6, more than those stored tolerances can
  // make up.
  for (const Case& c :
       {Case{0.5e-7, 0.0, true}, Case{1e-3, 0.0, false}, Case{1e-3, 1e-3, true}, Case{1e-3, 0.999e-3, false}})
    EXPECT_EQ(areVerticesCoincident(origin, vertexAt(c.offset, 0, 0), c.tolerance), c.coincident)
        << c.offset << " at " << c.tolerance;
  // A stored vertex tolerance counts as well.
  EXPECT_TRUE(areVerticesCoincident(origin, vertexAt(1e-3, 0, 0, 2e-3), 0.0));
  // A null vertex coincides with nothing, however large the tolerance.
  EXPECT_FALSE(areVerticesCoincident(origin, TopoDS_Vertex(), 1.0));
}

TEST(Coincidence, EdgesBySharedTopologyOrSameGeometry) {
  const TopoDS_Edge edge = lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0));
  const TopoDS_Edge reversed = TopoDS::Edge(edge.Reversed());
  // Coincidence of edges leaves direction out; the difference shows up in haveSameStart and in the
  // code Opposite.
  EXPECT_TRUE(areEdgesCoincident(edge, reversed, 0.0));
  EXPECT_FALSE(haveSameStart(edge, reversed, 0.0));
  EXPECT_EQ(compareShapeCoincidence(edge, reversed, 0.0), coincidence::Opposite);
  EXPECT_EQ(compareShapeCoincidence(edge, copyOf(edge), 0.0), coincidence::Same);

  // A closed circle and a reversed copy: the ends and the geometry agree, the orientation does not.
  const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1)).Edge();
  const TopoDS_Edge otherCircle = TopoDS::Edge(copyOf(circle).Reversed());
  EXPECT_TRUE(areEdgesCoincident(circle, otherCircle, 0.0));
  // A full circle starts and ends at one vertex, so comparing the positions of the start vertices
  // would wrongly call these two alike.
  EXPECT_FALSE(haveSameStart(circle, otherCircle, 0.0));
  EXPECT_EQ(compareShapeCoincidence(circle, otherCircle, 0.0), coincidence::Opposite);

  // An arc and its chord share their ends, not their curve; half circles on either side share both
  // ends and the circle, but not their midpoints.
  const TopoDS_Edge arc =
      BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(-1, 0, 0)).Value()).Edge();
  const TopoDS_Edge lower =
      BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(1, 0, 0), gp_Pnt(0, -1, 0), gp_Pnt(-1, 0, 0)).Value()).Edge();
  EXPECT_FALSE(areEdgesCoincident(arc, lineEdge(gp_Pnt(1, 0, 0), gp_Pnt(-1, 0, 0)), 0.0));
  EXPECT_FALSE(areEdgesCoincident(arc, lower, 0.0));
  EXPECT_TRUE(areEdgesCoincident(arc, TopoDS::Edge(copyOf(arc)), 0.0));
  // The far ends are 1e-3 apart, which fails at tolerance 0 and passes at 1e-3.
  EXPECT_FALSE(areEdgesCoincident(edge, lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 1e-3, 0)), 0.0));
  EXPECT_TRUE(areEdgesCoincident(edge, lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 1e-3, 0)), 1e-3));
  EXPECT_FALSE(areEdgesCoincident(edge, TopoDS_Edge(), 1.0));

  // Edges without 3D curves: two compare equal, one against a curve is refused by the kernel.
  TopoDS_Edge bare, otherBare;
  BRep_Builder builder;
  // An edge made this way has a TShape but no curve, unlike the default TopoDS_Edge above, which
  // is null.
  builder.MakeEdge(bare);
  builder.MakeEdge(otherBare);
  EXPECT_TRUE(haveSameCurveGeometry(bare, otherBare));
  EXPECT_THROW(haveSameCurveGeometry(edge, bare), Standard_NullObject);
}

TEST(Coincidence, WiresAreComparedOneSided) {
  const std::vector<gp_Pnt> points = {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)};
  const TopoDS_Wire wire = ShapeUtils::createWire(points, false);
  // The same wire, then a copy without shared topology, then the reversed wire: the first two give
  // Same, the last Opposite.
  EXPECT_EQ(compareWireCoincidence(wire, wire, 0.0), coincidence::Same);
  EXPECT_EQ(compareWireCoincidence(wire, copyOf(wire), 0.0), coincidence::Same);
  EXPECT_EQ(compareWireCoincidence(wire, wire.Reversed(), 0.0), coincidence::Opposite);
  // Both edges of the first wire recur in the longer one, but the edge from (1, 1, 0) to (0, 1, 0)
  // has no partner, and that is enough for None. This order of arguments is the one covered here.
  EXPECT_EQ(
      compareWireCoincidence(
          wire, ShapeUtils::createWire({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)}, false),
          0.0),
      coincidence::None);
  EXPECT_EQ(compareWireCoincidence(wire, TopoDS_Shape(), 0.0), coincidence::None);
  // Wires without edges have nothing that differs and compare as Same, whereas the null shape
  // above gives None. The builder call is what makes them empty instead of null.
  TopoDS_Wire empty, otherEmpty;
  BRep_Builder().MakeWire(empty);
  BRep_Builder().MakeWire(otherEmpty);
  EXPECT_EQ(compareWireCoincidence(empty, otherEmpty, 0.0), coincidence::Same);
  EXPECT_EQ(compareShapeCoincidence(wire, wire.Reversed(), 0.0), coincidence::Opposite);
}

TEST(Coincidence, FacesBoundariesSurfacesAndFacing) {
  const TopoDS_Face face = squareFace(0);
  const TopoDS_Face flipped = TopoDS::Face(copyOf(face).Reversed());
  // Coincidence of faces does not look at the side they face; compareFaceOrientation reports that,
  // and returns None when the faces lie apart, as with the square at z = 1.
  EXPECT_TRUE(areFacesCoincident(face, flipped, 0.0));
  EXPECT_EQ(compareFaceOrientation(face, flipped, 0.0), coincidence::Opposite);
  EXPECT_EQ(compareFaceOrientation(face, TopoDS::Face(copyOf(face)), 0.0), coincidence::Same);
  EXPECT_EQ(compareFaceOrientation(face, squareFace(1), 0.0), coincidence::None);

  // The same boundary on a flat surface of another kind (a line swept along y): another surface
  // definition at tolerance 0, the same place by distance.
  Handle(Geom_Surface) swept =
      new Geom_SurfaceOfLinearExtrusion(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), gp_Dir(0, 1, 0));
  // The patch is bounded by the outer wire of the first face, so the boundaries agree and the
  // surfaces alone can make a difference.
  const TopoDS_Face patch = BRepBuilderAPI_MakeFace(swept, BRepTools::OuterWire(face), Standard_True).Face();
  EXPECT_TRUE(areFaceBoundariesCoincident(face, patch, 0.0));
  EXPECT_FALSE(areFacesCoincident(face, patch, 0.0));
  // Facing is reported for coincident faces, so the answer is None although both faces lie in z =
  // 0.
  EXPECT_EQ(compareFaceOrientation(face, patch, 0.0), coincidence::None);
  EXPECT_TRUE(areFacesCoincident(face, patch, 1e-6));

  gp_Dir normal;
  // The vertex lies 3 above the face, so it need not touch it. The normal follows the orientation
  // of the face: the plane points to +z, the reversed face to -z.
  ASSERT_TRUE(getFaceNormalAtVertex(vertexAt(0.5, 0.5, 3), flipped, normal));
  EXPECT_TRUE(normal.IsEqual(gp_Dir(0, 0, -1), 1e-12));
  EXPECT_FALSE(getFaceNormalAtVertex(vertexAt(0, 0, 0), TopoDS_Face(), normal));
}

// On a discrete face the normal at a vertex is that of the triangle the vertex lies on, turned
// with the face.
TEST(Coincidence, NormalOfDiscreteFaceIsItsTriangleNormal) {
  const TopoDS_Face sheet = discreteHeightField(6, bumpyHeight);
  for (const auto& [x, y] : {std::pair{2.7, 3.3}, std::pair{1.2, 4.6}, std::pair{4.6, 1.3}, std::pair{0.4, 0.2}}) {
    const TopoDS_Vertex vertex = vertexAt(x, y, gridTriangleHeight(x, y, bumpyHeight));
    // Taken from the triangle under (x, y), since a normal of the smooth height function can
    // change within one triangle.
    const gp_Dir expected = gridTriangleNormal(x, y, bumpyHeight);
    gp_Dir normal;
    ASSERT_TRUE(getFaceNormalAtVertex(vertex, sheet, normal)) << x << " " << y;
    EXPECT_TRUE(normal.IsEqual(expected, 1e-9)) << x << " " << y;
    // Reversing the face leaves its triangles as they are, so the orientation flag has to turn the
    // normal.
    ASSERT_TRUE(getFaceNormalAtVertex(vertex, TopoDS::Face(sheet.Reversed()), normal)) << x << " " << y;
    EXPECT_TRUE(normal.IsEqual(expected.Reversed(), 1e-9)) << x << " " << y;
  }
}

TEST(Coincidence, SurfacesAndVolumes) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  // A shell of a single square is open, so turning it over can be told apart, as the Opposite case
  // below expects.
  builder.Add(shell, squareFace(0));
  const TopoDS_Shape solid = box(0, 0, 0);
  struct Case {
    const char* name;
    TopoDS_Shape a, b;
    int code;
  };
  // The larger box agrees with the first in its face at x = 0, but its faces along x are twice as
  // long. One matching face does not make two volumes coincide.
  const Case cases[] = {
      {"volume and its copy", solid, copyOf(solid), coincidence::Same},
      {"volume and a moved one", solid, box(0, 0, 1e-3), coincidence::None},
      {"volume and a larger one", solid, box(0, 0, 0, 2, 1, 1), coincidence::None},
      {"open surface and its copy", shell, copyOf(shell), coincidence::Same},
      {"open surface turned over", shell, copyOf(shell).Reversed(), coincidence::Opposite},
      {"different kinds", shell, solid, coincidence::None},
      {"null", TopoDS_Shape(), solid, coincidence::None},
  };
  for (const Case& c : cases) EXPECT_EQ(compareShapeCoincidence(c.a, c.b, 0.0), c.code) << c.name;
  // The shift of 1e-3 that gave None at tolerance 0 is covered by 2e-3.
  EXPECT_TRUE(areVolumesCoincident(solid, box(0, 0, 1e-3), 2e-3));
}

TEST(Coincidence, SharedSubShapeLevels) {
  struct Case {
    const char* name;
    TopoDS_Shape other;
    int level;
  };
  const TopoDS_Shape solid = box(0, 0, 0);
  // The highest shared level is reported: a copy has edges and vertices in common too, yet the
  // answer is Face. None of these boxes shares topology with the first, so common parts are found
  // by position. The edge neighbour meets it along x = 1, y = 1, the corner neighbour at (1, 1,
  // 1).
  const Case cases[] = {
      {"a copy shares a face", copyOf(solid), shared_level::Face},
      {"a neighbour on one edge", box(1, 1, 0), shared_level::Edge},
      {"a neighbour on one corner", box(1, 1, 1), shared_level::Vertex},
      {"a box apart", box(3, 0, 0), shared_level::Nothing},
  };
  for (const Case& c : cases) EXPECT_EQ(findSharedSubShapeLevel(solid, c.other), c.level) << c.name;
}

TEST(WObjectCompare, ComparesTheShapesOfObjects) {
  std::unique_ptr<WObjectCompare_Export> compare(CreateWObjectCompare());
  TestShape unit(box(0, 0, 0));
  TestShape copy(copyOf(unit.getShape()));
  TestShape above(box(0, 0, 1));  // touches the top face from outside
  TestShape inner(box(0.25, 0.25, 0.25, 0.5, 0.5, 0.5));
  TestShape apart(box(5, 5, 5));
  // Compared with a shape, this object gives the same answers as null: None, without an error.
  ForeignObject foreign(5);

  EXPECT_EQ(compare->compareGeometry(&unit, &copy, 0.0), coincidence::Same);
  EXPECT_EQ(compare->compareGeometry(&unit, &above, 0.0), coincidence::None);
  EXPECT_EQ(compare->compareGeometry(&unit, nullptr, 0.0), coincidence::None);
  EXPECT_EQ(compare->compareGeometry(&unit, &foreign, 0.0), coincidence::None);
  // These boxes do not coincide, but the top of one is the bottom of the other at z = 1, so they
  // share a face.
  EXPECT_EQ(compare->findSharedSubShapeLevel(&unit, &above), shared_level::Face);
  EXPECT_EQ(compare->findSharedSubShapeLevel(nullptr, &above), shared_level::Nothing);

  struct Case {
    const char* name;
    const WObject_Export* a;
    const WObject_Export* b;
    int contact;
  };
  // At z = 1 the normal of unit points up and that of above points down, hence OppositeFacing.
  // Inside depends on the order of arguments: inner spans 0.25 to 0.75 within unit, and the
  // swapped pair gives None.
  const Case cases[] = {
      {"same faces", &unit, &copy, face_contact::SameFacing},
      {"touching faces", &unit, &above, face_contact::OppositeFacing},
      {"inside", &inner, &unit, face_contact::Inside},
      {"around", &unit, &inner, face_contact::None},
      {"apart", &unit, &apart, face_contact::None},
      {"null", nullptr, &unit, face_contact::None},
      {"foreign", &foreign, &unit, face_contact::None},
  };
  for (const Case& c : cases) EXPECT_EQ(compare->compareFaceContact(c.a, c.b), c.contact) << c.name;
}

// Under the names the tools use for them.
TEST(ShapeMeasures, SolutionDistanceAndLargestTolerance) {
  const TopoDS_Edge edge = lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0));
  EXPECT_NEAR(getShapeDistance(edge, lineEdge(gp_Pnt(0, 2, 0), gp_Pnt(1, 2, 0))), 2.0, 1e-9);
  // A null shape yields a huge distance instead of an error, so a caller that tests against an
  // upper limit sees it as far away.
  EXPECT_EQ(getShapeDistance(edge, TopoDS_Shape()), 2e100);

  EXPECT_EQ(maxShapeTolerance(edge), 1e-7);
  EXPECT_EQ(maxShapeTolerance(vertexAt(0, 0, 0, 1e-9)), 1e-7);
  EXPECT_EQ(maxShapeTolerance(vertexAt(0, 0, 0, 3e-4)), 3e-4);
  TopoDS_Shape wide = box(0, 0, 0);
  // The edge from the explorer shares its TShape with the box, so the change reaches wide. One
  // edge out of twelve is raised, so the largest tolerance must be found by looking at the edges
  // and not just at the faces.
  BRep_Builder().UpdateEdge(TopoDS::Edge(TopExp_Explorer(wide, TopAbs_EDGE).Current()), 2e-5);
  EXPECT_EQ(maxShapeTolerance(wide), 2e-5);
}

}  // namespace object_compare_test
}  // namespace qvx::test
