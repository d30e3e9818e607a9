/*
 * Builds discrete faces from triangle soups with known plan parameters and checks both the steps
 * and the result. The input nodes are surrounded by a subdivided rectangle in the parameter plane,
 * the borders of the triangles are traced into contours, and the gaps between rectangle, sheet and
 * holes become polygons. The finished faces are then examined for their wires, triangles, area and
 * text form, for edges shared between neighbours, and for triangles that survive meshing. Node
 * numbers count from 0 in the soups and contours but from 1 in the Poly triangles.
 */
#include "GeomBridgeTestSupport.h"
#include "TriangleSoupFixtures.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/InternalShapesFactory.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/TextForm.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qvx::test {
namespace discrete_surface_face_test {

// The location is dropped, so nodes read from the result are in the frame of the triangulation.
// The handle is null when the face carries no triangulation.
Handle(Poly_Triangulation) triangulationOf(const TopoDS_Shape& face) {
  TopLoc_Location location;
  return BRep_Tool::Triangulation(TopoDS::Face(face), location);
}

}  // namespace discrete_surface_face_test

using namespace discrete_surface_face_test;

TEST(DiscreteSurfaceFace, DomainBorderGrowsWithTheRootOfTheNodeCount) {
  // The values follow the whole part of the root less 2, with 1 as the least: 100 and 101 give 10
  // - 2 = 8, while 4 would give 0 and is raised to 1.
  const std::pair<std::size_t, std::size_t> cases[] = {{100, 8}, {101, 8}, {9, 1}, {4, 1}, {1, 1}, {10000, 98}};
  for (const auto& [nodes, n] : cases) EXPECT_EQ(rectangleSideSubdivision(nodes), n) << nodes;

  SurfacePoints points;
  for (int i = 0; i < 100; ++i) {
    points.uvPoints.emplace_back(i % 10, 2.0 * (i / 10));
    points.points.emplace_back(i, 0, 0);
  }
  subdivideRectangle(points);
  // With 8 nodes inside each side and the 4 corners, 4 x (8 + 1) = 36 nodes are appended to the
  // 100. Corners therefore sit 9 apart, at 100, 109, 118 and 127.
  ASSERT_EQ(points.uvPoints.size(), 136u);
  // Corners counter-clockwise from the bottom left, 5 % of the extent outside on every side.
  EXPECT_NEAR(points.uvPoints[100].X(), -0.45, 1e-12);
  EXPECT_NEAR(points.uvPoints[100].Y(), -0.9, 1e-12);
  EXPECT_NEAR(points.uvPoints[109].X(), 9.45, 1e-12);
  EXPECT_NEAR(points.uvPoints[109].Y(), -0.9, 1e-12);
  EXPECT_NEAR(points.uvPoints[118].Y(), 18.9, 1e-12);
  EXPECT_NEAR(points.uvPoints[127].X(), -0.45, 1e-12);
  EXPECT_TRUE(points.points[135].IsEqual(points.points[0], 0.0));

  SurfacePoints empty;
  // Without points there is no extent to put a rectangle around.
  EXPECT_THROW(subdivideRectangle(empty), std::out_of_range);
}

TEST(DiscreteSurfaceFace, ContoursRunAgainstTheirTrianglesAndHolesAreRanked) {
  const TriangleSoup soup = makeSheetWithHole();
  SurfacePoints points = planParameters(soup);
  const std::vector<Triangle> triangles = trianglesOf(soup);
  // Has to come before the contours are sought: the rectangle nodes are appended to the points,
  // and the rectangle contour refers to them by index.
  subdivideRectangle(points);
  const DiscreteSurfaceContours contours = findDiscreteSurfaceContours(triangles, points);
  // The sheet is 8 x 8 cells, so its outer border has 4 x 8 = 32 nodes.
  EXPECT_EQ(contours.outerContour.size(), 32u);
  ASSERT_EQ(contours.holeContours.size(), 1u);
  EXPECT_EQ(contours.holeContours[0].size(), 6u);
  // Triangles counter-clockwise: the rectangle ascends, the outer contour runs clockwise.
  EXPECT_EQ(contours.rectangleContour.front(), 81);
  EXPECT_EQ(contours.rectangleContour.back(), static_cast<std::int32_t>(points.uvPoints.size()) - 1);
  double signedArea = 0;
  const NodeLoop& outer = contours.outerContour;
  for (std::size_t i = 0; i < outer.size(); ++i) {
    const gp_Pnt2d& a = points.uvPoints[static_cast<std::size_t>(outer[i])];
    // The contour does not repeat its first node at the end, so the index wraps round to close the
    // loop.
    const gp_Pnt2d& b = points.uvPoints[static_cast<std::size_t>(outer[(i + 1) % outer.size()])];
    signedArea += a.X() * b.Y() - b.X() * a.Y();
  }
  // The shoelace sum gives the full 8 x 8 area, and its minus sign means clockwise.
  EXPECT_NEAR(signedArea / 2, -64.0, 1e-9);

  const std::vector<GapPolygon> polygons = makeGapPolygons(contours, points);
  ASSERT_EQ(polygons.size(), 2u);
  // The first polygon is the gap between rectangle and sheet, hence two loops; the second is the
  // hole. Unlike the contours, the loop of the hole ends with its first node again.
  EXPECT_EQ(polygons[0].loops.size(), 2u);
  EXPECT_EQ(polygons[1].loops[0].front(), polygons[1].loops[0].back());

  const TriangleSoup closed = makeTetrahedron();
  SurfacePoints closedPoints = planParameters(closed);
  // In a closed surface each edge has two triangles, so there is no border to trace.
  EXPECT_THROW(findDiscreteSurfaceContours(trianglesOf(closed), closedPoints), std::logic_error);
}

TEST(DiscreteSurfaceFace, FlatDiscKeepsItsTrianglesAreaAndTextForm) {
  const TriangleSoup disc = makeFlatDisc(6, 24);
  const double area = soupArea(disc);

  const TopoDS_Shape face = makeDiscreteSurfaceFace(planParameters(disc), trianglesOf(disc));
  ASSERT_EQ(face.ShapeType(), TopAbs_FACE);
  EXPECT_TRUE(BRepCheck_Analyzer(face).IsValid());
  EXPECT_EQ(wireCountOf(face), 1);

  // The surface's real triangles are exactly the input ones, nodes counted from 1.
  Handle(Geom_QVX_DiscreteSurface) surface =
      Handle(Geom_QVX_DiscreteSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(face)));
  // DownCast gives a null handle for a surface of another type, so this has to stop the test
  // before the handle is used.
  ASSERT_FALSE(surface.IsNull());
  const NCollection_Array1<Poly_Triangle> real = surface->GetRealTriangles();
  ASSERT_EQ(static_cast<std::size_t>(real.Length()), disc.triangles.size());
  for (int k = 0; k < real.Length(); ++k) {
    int a = 0, b = 0, c = 0;
    // The array need not start at 0, so the offset is taken from its lower bound. Triangle k is
    // compared with input triangle k, which checks the order as well.
    real(real.Lower() + k).Get(a, b, c);
    const auto& t = disc.triangles[static_cast<std::size_t>(k)];
    EXPECT_EQ((std::vector<std::size_t>{std::size_t(a), std::size_t(b), std::size_t(c)}),
              (std::vector<std::size_t>{t[0] + 1, t[1] + 1, t[2] + 1}));
  }

  // Its triangulation is those triangles; every edge lies on it.
  const Handle(Poly_Triangulation) mesh = triangulationOf(face);
  ASSERT_FALSE(mesh.IsNull());
  EXPECT_EQ(static_cast<std::size_t>(mesh->NbTriangles()), disc.triangles.size());
  // Equal node counts mean that the nodes of the surrounding rectangle do not get into the
  // triangulation of the face.
  EXPECT_EQ(static_cast<std::size_t>(mesh->NbNodes()), disc.points.size());
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    TopLoc_Location location;
    // The polygon is looked up for this very triangulation, so an edge tied to another one would
    // give null.
    EXPECT_FALSE(BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(it.Current()), mesh, location).IsNull());
  }

  // Area, centre and text form.
  const std::unique_ptr<WGenericShape> object = shapeObject(face);
  EXPECT_NEAR(object->getArea(), area, 1e-12 * area);
  // Starting from 1 makes the checks for 0 fail if the call leaves the values unset.
  double x = 1, y = 1, z = 1;
  ASSERT_TRUE(object->getCentreOfMass(x, y, z));
  EXPECT_NEAR(x, 0.0, 1e-12);
  EXPECT_NEAR(y, 0.0, 1e-12);
  EXPECT_EQ(static_cast<std::size_t>(triangulationOf(object->getShape())->NbTriangles()), disc.triangles.size());

  const std::string text = writeBRepText(face);
  TopoDS_Shape read;
  ASSERT_TRUE(readBRepText(text, read));
  // Writing the shape that was read must give the same text, so nothing the text records is lost
  // or reordered on the way.
  EXPECT_EQ(writeBRepText(read), text);
  EXPECT_EQ(triangulationOf(read)->NbTriangles(), mesh->NbTriangles());
  const std::string objectText = textOf(*object);
  std::unique_ptr<WObject_Export> readObject(CreateObjectFromString(objectText.c_str()));
  ASSERT_NE(readObject, nullptr);
  EXPECT_EQ(textOfObject(readObject.get()), objectText);
}

TEST(DiscreteSurfaceFace, HolesAndHoleLoopsBecomeInnerWiresWithoutTriangles) {
  // A contour hole: the face gets one inner wire, the triangulation keeps every input triangle.
  const TriangleSoup holed = makeSheetWithHole();
  const TopoDS_Shape face = makeDiscreteSurfaceFace(planParameters(holed), trianglesOf(holed));
  EXPECT_TRUE(BRepCheck_Analyzer(face).IsValid());
  EXPECT_EQ(wireCountOf(face), 2);
  EXPECT_EQ(static_cast<std::size_t>(triangulationOf(face)->NbTriangles()), holed.triangles.size());

  // The same hole filled again by the caller and handed over as a hole loop: the filling
  // triangles are cut out of the face's triangulation and its area.
  const TriangleSoup grid = makeGridSheet(8, 8, [](double x, double y) { return 0.05 * x * y; });
  TriangleSoup filled = holed;
  // Finding the missing triangles by their index triples works only because both soups number
  // their nodes alike. They are appended behind the holed ones.
  for (const auto& t : grid.triangles)
    if (std::find(holed.triangles.begin(), holed.triangles.end(), t) == holed.triangles.end())
      filled.triangles.push_back(t);
  // With 9 nodes to a row, 30 to 32 and 39 to 41 are neighbouring rows, so the loop runs round 2 x
  // 1 cells and has 6 nodes.
  const HoleLoops loops{{30, 31, 32, 41, 40, 39}};
  const TopoDS_Shape cut = makeDiscreteSurfaceFace(planParameters(filled), trianglesOf(filled), loops);
  EXPECT_TRUE(BRepCheck_Analyzer(cut).IsValid());
  EXPECT_EQ(wireCountOf(cut), 2);
  EXPECT_EQ(static_cast<std::size_t>(triangulationOf(cut)->NbTriangles()), holed.triangles.size());
  EXPECT_NEAR(shapeObject(cut)->getArea(), shapeObject(face)->getArea(), 1e-9);

  // A loop node that names no point.
  EXPECT_THROW(makeDiscreteSurfaceFace(planParameters(filled), trianglesOf(filled), HoleLoops{{30, 31, 500}}),
               std::out_of_range);
}

TEST(DiscreteSurfaceFace, GroupedFacesShareTheEdgeOfTheirCommonBorder) {
  // Two sheets side by side along y = 2, built with one grouped factory and one corner map.
  const TriangleSoup lower = makeGridSheet(2, 2);
  TriangleSoup upper = lower;
  // Moves the lower row of the second sheet onto the upper row of the first, so the border points
  // coincide exactly.
  for (gp_Pnt& point : upper.points) point.SetY(point.Y() + 2.0);
  InternalShapesFactory_GroupedSurfaces factory;
  CornerStatusMap corners;
  // Both calls get the same factory and corner map; these carry what is known of the first face
  // over to the second.
  const TopoDS_Shape first = makeDiscreteSurfaceFace(planParameters(lower), trianglesOf(lower), {}, &factory, &corners);
  const TopoDS_Shape second =
      makeDiscreteSurfaceFace(planParameters(upper), trianglesOf(upper), {}, &factory, &corners);
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(first, TopAbs_EDGE, edges);
  TopExp::MapShapes(second, TopAbs_EDGE, edges);
  // Each sheet has 4 edges and one is common, so 4 + 4 - 1 = 7. The map treats an edge used in
  // opposite directions as the same one.
  EXPECT_EQ(edges.Extent(), 7);
  for (const TopoDS_Shape& face : {first, second}) {
    EXPECT_TRUE(BRepCheck_Analyzer(face).IsValid());
    EXPECT_EQ(triangulationOf(face)->NbTriangles(), 8);
  }
}

TEST(DiscreteSurfaceFace, MeshingAShapeKeepsTheDiscreteTriangles) {
  const TriangleSoup disc = makeFlatDisc(4, 16);
  const TopoDS_Shape face = makeDiscreteSurfaceFace(planParameters(disc), trianglesOf(disc));
  // Clean removes the stored triangulation, so the triangles checked below have to be supplied
  // again when the shape is meshed.
  BRepTools::Clean(face);
  // A box beside it makes the mesher run over the compound.
  const std::unique_ptr<WGenericShape> object =
      surfaceOf({face, BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 1, 1, 1).Shape()});
  for (TopExp_Explorer it(object->getShape(), TopAbs_FACE); it.More(); it.Next()) {
    // The faces of the box are meshed in the ordinary way and have no input triangles to compare
    // with.
    if (!isOnDiscreteSurface(it.Current())) continue;
    EXPECT_EQ(static_cast<std::size_t>(triangulationOf(it.Current())->NbTriangles()), disc.triangles.size());
  }
  // The unit box adds six sides of area 1.
  EXPECT_NEAR(object->getArea(), soupArea(disc) + 6.0, 1e-9);
}

}  // namespace qvx::test
