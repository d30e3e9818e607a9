#include "GeomBridgeTestSupport.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeQueries.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <gtest/gtest.h>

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

}  // namespace shape_queries_test
}  // namespace qvx::test
