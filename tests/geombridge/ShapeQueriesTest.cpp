#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeQueries.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qvx::test {
namespace shape_queries_test {

// The faces of the shape but the last, sewn into one open shell.
TopoDS_Shape withoutLastFace(const TopoDS_Shape& shape) {
  const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (std::size_t i = 0; i + 1 < faces.size(); ++i) builder.Add(shell, faces[i]);
  return shell;
}

TEST(ShapeQueries, SubShapesAndTrianglesOfABox) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  EXPECT_EQ(collectSubShapes(box, TopAbs_EDGE).size(), 24u);  // each edge once per face
  EXPECT_EQ(collectSubShapes(box, TopAbs_FACE).size(), 6u);
  EXPECT_TRUE(collectSubShapes(TopoDS_Shape(), TopAbs_FACE).empty());

  const TopoDS_Face face = TopoDS::Face(collectSubShapes(box, TopAbs_FACE).front());
  EXPECT_FALSE(hasTriangles(face));
  {
    MeshCleanupGuard guard(box, true);
    BRepMesh_IncrementalMesh(box, 0.1);
    EXPECT_TRUE(hasTriangles(face));
  }
  EXPECT_FALSE(hasTriangles(face)) << "the armed guard removes the mesh";
  {
    MeshCleanupGuard guard(box, true);
    BRepMesh_IncrementalMesh(box, 0.1);
    guard.disarm();
  }
  EXPECT_TRUE(hasTriangles(face));
}

TEST(ShapeQueries, FacesComparedPairwise) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  const TopoDS_Shape shell = withoutLastFace(box);
  EXPECT_TRUE(allFacesCoincide(box, box, 1e-7));
  EXPECT_FALSE(allFacesCoincide(box, shell, 1e-7));
  EXPECT_FALSE(allFacesCoincide(box, TopoDS_Shape(), 1e-7));
  const TopoDS_Shape point = BRepBuilderAPI_MakeVertex(gp_Pnt(5, 5, 5)).Shape();
  EXPECT_FALSE(allFacesCoincide(point, box, 1e-7));
  EXPECT_TRUE(allFacesCoincide(point, point, 1e-7)) << "no faces on either side";

  EXPECT_EQ(compareFaceOrientations(shell, shell, 1e-7), 2);
  EXPECT_EQ(compareFaceOrientations(shell, shell.Reversed(), 1e-7), 1);
  EXPECT_EQ(compareFaceOrientations(box, shell, 1e-7), 0);
  EXPECT_EQ(compareFaceOrientations(TopoDS_Shape(), shell, 1e-7), 0);
}

TEST(ShapeQueries, CutAndFacesInside) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
  const TopoDS_Shape corner = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  EXPECT_NEAR(volumeOf(cutShapeByTool(box, corner)), 7.0, 1e-9);
  EXPECT_TRUE(cutShapeByTool(box, TopoDS_Shape()).IsNull()) << "a failed cut gives nothing, not the shape";

  // A plane through the middle of the box: only the part inside counts.
  const TopoDS_Shape inside = facesInsideShape(horizontalRectangle(-1, 3, -1, 3, 1), box);
  ASSERT_FALSE(inside.IsNull());
  EXPECT_EQ(inside.ShapeType(), TopAbs_SHELL);
  EXPECT_EQ(collectSubShapes(inside, TopAbs_FACE).size(), 1u);
  EXPECT_NEAR(areaOf(inside), 4.0, 1e-9);
  // On the boundary, and apart from the box (left whole by the fuse): an empty shell.
  for (const TopoDS_Face& face : {horizontalRectangle(0, 2, 0, 2, 2), horizontalRectangle(5, 6, 5, 6, 1)}) {
    const TopoDS_Shape none = facesInsideShape(face, box);
    ASSERT_FALSE(none.IsNull());
    EXPECT_TRUE(collectSubShapes(none, TopAbs_FACE).empty());
  }
}

// A bumpy terrain of 4 x 4 unit cells as a discrete face, and a box standing on its cells [1, 3]^2.
struct TerrainAndBox {
  static double height(double x, double y) { return 0.25 * std::fmod(x + 2 * y, 3.0); }
  TriangleSoup grid = makeGridSheet(4, 4, height);
  TopoDS_Shape terrain = makeDiscreteSurfaceFace(planParameters(grid), trianglesOf(grid));
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 1, -1), gp_Pnt(3, 3, 2)).Shape();
  // The area of the terrain's triangles over the box's foot.
  double areaOverBox() const {
    TriangleSoup inside = grid;
    inside.triangles.clear();
    for (const auto& triangle : grid.triangles) {
      gp_XYZ centre;
      for (const std::size_t node : triangle) centre += grid.points[node].XYZ() / 3.0;
      if (centre.X() > 1 && centre.X() < 3 && centre.Y() > 1 && centre.Y() < 3) inside.triangles.push_back(triangle);
    }
    return soupArea(inside);
  }
};

// Whether the shape has faces and every one lies on a discrete surface.
bool allFacesDiscrete(const TopoDS_Shape& shape) {
  const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
  return !faces.empty() && std::all_of(faces.begin(), faces.end(), isOnDiscreteSurface);
}

// The Boolean operations keep the pieces of a face on a discrete surface as faces on that surface.
TEST(ShapeQueries, BooleansWithADiscreteFace) {
  const TerrainAndBox fixture;
  const double inside = fixture.areaOverBox();
  const double total = soupArea(fixture.grid);
  const struct {
    const char* name;
    TopoDS_Shape result;
    double area;
  } cases[] = {
      {"box common terrain", commonShapeWithTool(fixture.box, fixture.terrain), inside},
      {"terrain common box", commonShapeWithTool(fixture.terrain, fixture.box), inside},
      {"terrain cut by box", cutShapeByTool(fixture.terrain, fixture.box), total - inside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.result.IsNull());
    EXPECT_TRUE(allFacesDiscrete(c.result));
    EXPECT_NEAR(shapeSurfaceProperties(c.result, 1e-9).Mass(), c.area, 1e-9);
  }
}

// A solid bounded by faces on discrete surfaces in Boolean operations with a box reaching out of it:
// valid solids of the right volume that keep faces on the cube's surfaces.
TEST(ShapeQueries, BooleansWithADiscreteSolid) {
  const TopoDS_Shape cube = makeDiscreteCube();
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 0.5, 0.5), 2, 1, 1).Shape();
  const struct {
    const char* name;
    TopoDS_Shape result;
    double volume;
  } cases[] = {
      {"cube cut by box", cutShapeByTool(cube, box), 7.0},
      {"box cut by cube", cutShapeByTool(box, cube), 1.0},
      {"cube common box", commonShapeWithTool(cube, box), 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.result.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(c.result).IsValid());
    EXPECT_NEAR(shapeVolumeProperties(c.result, 1e-9).Mass(), c.volume, 1e-7);
    const ShapeArray faces = collectSubShapes(c.result, TopAbs_FACE);
    EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), isOnDiscreteSurface));
  }
}

// Only the pieces of the discrete face inside the solid are kept, still on their surface.
TEST(ShapeQueries, DiscreteFacesInsideASolid) {
  const TerrainAndBox fixture;
  const TopoDS_Shape inside = facesInsideShape(fixture.terrain, fixture.box);
  ASSERT_FALSE(inside.IsNull());
  EXPECT_TRUE(allFacesDiscrete(inside));
  EXPECT_NEAR(shapeSurfaceProperties(inside, 1e-9).Mass(), fixture.areaOverBox(), 1e-9);
}

}  // namespace shape_queries_test
}  // namespace qvx::test
