/*
 * Cuts boxes with faces and checks which pieces come out and which argument each one stems from.
 * The arguments are added first, then run() fills the pieces and the map of images, and
 * isImageOf() links a piece to its source. Pieces are told apart by shape type, volume and area,
 * never by their position in the list. Flat faces and faces on a discrete surface go through the
 * same helper.
 */
#include "GeomBridgeTestSupport.h"
#include "TriangleSoupFixtures.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeSplitter.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <algorithm>

namespace qvx::test {
namespace shape_splitter_test {

// Splits the box by the face; the pieces sorted into solids and the rest.
bool splitBoxByFace(ShapeSplitter& splitter, const TopoDS_Shape& box, const TopoDS_Shape& face,
                    std::vector<TopoDS_Shape>& halves, std::vector<TopoDS_Shape>& facePieces) {
  // The splitter is the caller's, so it can be queried or run again afterwards. The two vectors
  // are appended to and should come in empty.
  splitter.addArgument(box);
  splitter.addArgument(face);
  if (!splitter.run()) return false;
  // Whatever is not a solid goes to the second list without a further look at its type.
  for (const TopoDS_Shape& piece : splitter.pieces)
    (piece.ShapeType() == TopAbs_SOLID ? halves : facePieces).push_back(piece);
  return true;
}

TEST(ShapeSplitter, OneArgumentIsItsOwnPiece) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  ShapeSplitter splitter;
  splitter.addArgument(box);
  ASSERT_TRUE(splitter.run());
  ASSERT_EQ(splitter.pieces.size(), 1u);
  EXPECT_TRUE(splitter.pieces.front().IsEqual(box));
  // Nothing was split, so no image is recorded; isImageOf must still accept the box as its own
  // image, though only in the same orientation.
  EXPECT_TRUE(splitter.images.IsEmpty());
  EXPECT_TRUE(splitter.isImageOf(box, box));
  EXPECT_FALSE(splitter.isImageOf(box, box.Reversed()));

  ShapeSplitter nothing;
  // Without arguments there is nothing to split: run() reports failure and leaves no pieces.
  EXPECT_FALSE(nothing.run());
  EXPECT_TRUE(nothing.pieces.empty());
}

TEST(ShapeSplitter, DisjointSolidsStayWhole) {
  const TopoDS_Shape a = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  const TopoDS_Shape b = BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 1, 2, 1).Shape();
  ShapeSplitter splitter;
  splitter.addArgument(a);
  splitter.addArgument(b);
  ASSERT_TRUE(splitter.run());
  ASSERT_EQ(splitter.pieces.size(), 2u);
  int fromA = 0, fromB = 0;
  for (const TopoDS_Shape& piece : splitter.pieces) {
    // Adding the bool counts the matches, so each box must own exactly one of the two pieces.
    fromA += splitter.isImageOf(a, piece);
    fromB += splitter.isImageOf(b, piece);
  }
  EXPECT_EQ(fromA, 1);
  EXPECT_EQ(fromB, 1);
}

// A unit box cut at half height by a square face that reaches out of it on every side.
TEST(ShapeSplitter, BoxCutByAFace) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  // The square runs from -1 to 2 both ways, so its area is 9: 1 inside the box and 8 in the frame
  // around it.
  const TopoDS_Shape face = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0.5), gp_Dir(0, 0, 1)), -1, 2, -1, 2).Face();
  ShapeSplitter splitter;
  std::vector<TopoDS_Shape> halves, facePieces;
  ASSERT_TRUE(splitBoxByFace(splitter, box, face, halves, facePieces));
  ASSERT_EQ(halves.size(), 2u);
  ASSERT_EQ(facePieces.size(), 2u);  // the part inside the box and the frame around it
  for (const TopoDS_Shape& half : halves) {
    EXPECT_NEAR(volumeOf(half), 0.5, 1e-9);
    EXPECT_TRUE(splitter.isImageOf(box, half));
    EXPECT_FALSE(splitter.isImageOf(face, half));
    EXPECT_FALSE(splitter.isImageOf(box, half.Reversed()));  // orientation counts
  }
  std::vector<double> areas;
  for (const TopoDS_Shape& piece : facePieces) {
    EXPECT_TRUE(splitter.isImageOf(face, piece));
    EXPECT_FALSE(splitter.isImageOf(box, piece));
    EXPECT_FALSE(splitter.isImageOf(face, piece.Reversed()));
    areas.push_back(areaOf(piece));
  }
  // Sorting makes the check independent of the order of the pieces: the inner part comes first,
  // then the frame.
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], 1.0, 1e-9);
  EXPECT_NEAR(areas[1], 8.0, 1e-9);
  // Both arguments were split, so both have an entry, unlike the single box that stayed whole.
  EXPECT_TRUE(splitter.images.IsBound(box));
  EXPECT_TRUE(splitter.images.IsBound(face));

  // The arguments only grow: a second run splits them all again, together with the new one.
  splitter.addArgument(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0.5, 0, 0), gp_Dir(1, 0, 0)), -1, 2, -1, 2).Face());
  // The planes z = 0.5 and x = 0.5 together cut the box into four solids. Faces are left out of
  // the count because they are split as well.
  ASSERT_TRUE(splitter.run());
  EXPECT_EQ(std::count_if(splitter.pieces.begin(), splitter.pieces.end(),
                          [](const TopoDS_Shape& piece) { return piece.ShapeType() == TopAbs_SOLID; }),
            4);
}

}  // namespace shape_splitter_test
// The same cut with a discrete square: its pieces come back as faces on its surface.
TEST(ShapeSplitter, BoxCutByADiscreteFace) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 1, -1), gp_Pnt(3, 3, 1)).Shape();
  // The sheet has 4 x 4 unit cells, an area of 16. The box stands on 2 x 2 of them, which leaves
  // pieces of 4 and 12.
  const TriangleSoup grid = makeGridSheet(4, 4);
  const TopoDS_Shape face = makeDiscreteSurfaceFace(planParameters(grid), trianglesOf(grid));
  ShapeSplitter splitter;
  std::vector<TopoDS_Shape> halves, facePieces;
  ASSERT_TRUE(shape_splitter_test::splitBoxByFace(splitter, box, face, halves, facePieces));
  ASSERT_EQ(halves.size(), 2u);
  ASSERT_EQ(facePieces.size(), 2u);
  for (const TopoDS_Shape& half : halves) {
    // Each half measures 2 x 2 x 1. The absolute value ignores the sign, which depends on the
    // orientation of the solid.
    EXPECT_NEAR(std::abs(shapeVolumeProperties(half, 1e-9).Mass()), 4.0, 1e-9);
    EXPECT_TRUE(splitter.isImageOf(box, half));
    EXPECT_FALSE(splitter.isImageOf(face, half));
  }
  std::vector<double> areas;
  for (const TopoDS_Shape& piece : facePieces) {
    EXPECT_EQ(piece.ShapeType(), TopAbs_FACE);
    // The pieces must remain on a discrete surface and not be replaced by faces of another surface
    // type.
    EXPECT_TRUE(isOnDiscreteSurface(piece));
    EXPECT_TRUE(splitter.isImageOf(face, piece));
    EXPECT_FALSE(splitter.isImageOf(box, piece));
    areas.push_back(shapeSurfaceProperties(piece, 1e-9).Mass());
  }
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], 4.0, 1e-9);
  EXPECT_NEAR(areas[1], 12.0, 1e-9);
}

}  // namespace qvx::test
