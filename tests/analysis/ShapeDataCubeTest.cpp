// The box's shape data: its corner, edge and face tables, and that the faces
// close: every edge lies on two faces, every face's edges form a ring of four
// corners, and the face corners run around the face.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "features/sections/ShapeDataCube.h"
#include "runtime/Exceptions.h"

namespace qvx {
namespace shape_data_cube_test {

TEST(ShapeDataCube, CornersEdgesAndFaces) {
  const auto cube = CreateShapeDataCube();
  ASSERT_EQ(cube->NrNodeIndices(), 8);
  const std::vector<TQvxPointRec> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                             {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(cube->GetNodeIndices(i), i);
    EXPECT_EQ(cube->GetShapeLocations(i), corners[static_cast<std::size_t>(i)]);
  }
  ASSERT_EQ(cube->NrEdges(), 12);
  const std::vector<TEdge> edges = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 1}, {1, 2},
                                    {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
  for (int e = 0; e < 12; ++e) EXPECT_EQ(cube->GetEdges(e), edges[static_cast<std::size_t>(e)]);
  ASSERT_EQ(cube->NrFaces(), 6);
  const int faceEdges[6][4] = {{4, 5, 6, 7}, {8, 9, 10, 11}, {0, 4, 1, 8}, {1, 5, 2, 9}, {2, 6, 3, 10}, {3, 7, 0, 11}};
  // The side each face lies on: the axis and the local coordinate there.
  const std::pair<int, double> sides[6] = {{2, 0}, {2, 1}, {1, 0}, {0, 1}, {1, 1}, {0, 0}};
  std::map<int, int> facesOfEdge;
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(f);
    ASSERT_EQ(cube->GetNrFaceEdges(f), 4);
    ASSERT_EQ(cube->GetNrFaceNodes(f), 4);
    std::map<int, int> cornerUses;
    for (int k = 0; k < 4; ++k) {
      const int e = cube->GetFaceEdges(f, k);
      EXPECT_EQ(e, faceEdges[f][k]);
      ++facesOfEdge[e];
      ++cornerUses[cube->GetEdges(e).NodeIndex1];
      ++cornerUses[cube->GetEdges(e).NodeIndex2];
    }
    // A ring: four corners, each on two of the face's edges, all on the face's side.
    ASSERT_EQ(cornerUses.size(), 4u);
    for (const auto& [corner, uses] : cornerUses) {
      EXPECT_EQ(uses, 2);
      EXPECT_EQ(cube->GetShapeLocations(corner).GetCoordinate(sides[f].first), sides[f].second);
    }
    // Face corner k is shared by face edges k and k + 1, so the corners run around.
    std::set<int> faceCorners;
    for (int k = 0; k < 4; ++k) {
      const int c = cube->GetFaceNode(f, k);
      faceCorners.insert(c);
      for (const int e : {cube->GetFaceEdges(f, k), cube->GetFaceEdges(f, (k + 1) % 4)}) {
        const TEdge edge = cube->GetEdges(e);
        EXPECT_TRUE(edge.NodeIndex1 == c || edge.NodeIndex2 == c);
      }
    }
    EXPECT_EQ(faceCorners.size(), 4u);
  }
  for (int e = 0; e < 12; ++e) EXPECT_EQ(facesOfEdge[e], 2) << e;
  EXPECT_EQ(std::vector<int>(
                {cube->GetFaceNode(0, 0), cube->GetFaceNode(0, 1), cube->GetFaceNode(0, 2), cube->GetFaceNode(0, 3)}),
            std::vector<int>({1, 2, 3, 0}));
  EXPECT_EQ(cube->NrOutSideContour(), 0);
  EXPECT_EQ(cube->NrInsideFaces(), 0);
}

TEST(ShapeDataCube, IndexesOutsideTheTablesRaiseTheRangeError) {
  const auto cube = CreateShapeDataCube();
  EXPECT_THROW(cube->GetShapeLocations(8), ERangeError);
  EXPECT_THROW(cube->GetShapeLocations(-1), ERangeError);
  EXPECT_THROW(cube->GetEdges(12), ERangeError);
  EXPECT_THROW(cube->GetFaceEdges(6, 0), ERangeError);
  EXPECT_THROW(cube->GetFaceEdges(0, 4), ERangeError);
  EXPECT_THROW(cube->GetFaceNode(0, 4), ERangeError);
}

}  // namespace shape_data_cube_test
}  // namespace qvx
