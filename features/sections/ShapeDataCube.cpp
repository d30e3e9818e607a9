/*
 * Answers the shape queries for a box from three constant tables: corner positions, edges as
 * corner pairs, and faces as edge numbers. Face corners have no table of their own; they are
 * derived from neighbouring edges, so the order within the face table matters.
 */
#include "features/sections/ShapeDataCube.h"

#include <array>

namespace qvx {

namespace shape_data_cube {

const std::array<TQvxPointRec, 8> Corners{{{0, 0, 0},
                                           {1, 0, 0},
                                           {1, 1, 0},
                                           {0, 1, 0},  //
                                           {0, 0, 1},
                                           {1, 0, 1},
                                           {1, 1, 1},
                                           {0, 1, 1}}};

constexpr std::array<TEdge, 12> Edges{{{0, 4},
                                       {1, 5},
                                       {2, 6},
                                       {3, 7},  // vertical
                                       {0, 1},
                                       {1, 2},
                                       {2, 3},
                                       {3, 0},  // bottom ring
                                       {4, 5},
                                       {5, 6},
                                       {6, 7},
                                       {7, 4}}};

// Neighbours in a row, the last and first included, must share a corner, because GetFaceNode
// relies on it. Row 2 holds edges 0-4, 0-1, 1-5 and 4-5, which gives the corners 0, 1, 5, 4.
constexpr int FaceEdges[6][4] = {{4, 5, 6, 7}, {8, 9, 10, 11}, {0, 4, 1, 8},
                                 {1, 5, 2, 9}, {2, 6, 3, 10},  {3, 7, 0, 11}};

// The corner two edges share; -1 when they share none.
constexpr int SharedCorner(const TEdge& A, const TEdge& B) {
  // Edges 0-1 and 1-2 give 1: corner 0 has no match, then corner 1 has.
  if (A.NodeIndex1 == B.NodeIndex1 || A.NodeIndex1 == B.NodeIndex2) return A.NodeIndex1;
  if (A.NodeIndex2 == B.NodeIndex1 || A.NodeIndex2 == B.NodeIndex2) return A.NodeIndex2;
  return -1;
}

}  // namespace shape_data_cube

TQvxPointRec TShapeDataCube::GetShapeLocations(int Index) const {
  // The check comes before the cast, so a negative number is refused instead of wrapping to a huge
  // index.
  return shape_data_cube::Corners[static_cast<std::size_t>(CheckShapeDataIndex(Index, 8))];
}

TEdge TShapeDataCube::GetEdges(int Index) const {
  return shape_data_cube::Edges[static_cast<std::size_t>(CheckShapeDataIndex(Index, 12))];
}

int TShapeDataCube::GetFaceEdges(int FaceIndex, int EdgeIndex) const {
  return shape_data_cube::FaceEdges[CheckShapeDataIndex(FaceIndex, 6)][CheckShapeDataIndex(EdgeIndex, 4)];
}

int TShapeDataCube::GetFaceNode(int FaceIndex, int NodeIndex) const {
  // This call also checks NodeIndex before the modulo below could fold a value such as 4 back into
  // range. For face 2, position 3, the edges are 8 (4-5) and 0 (0-4), so the corner is 4.
  const int edge = GetFaceEdges(FaceIndex, NodeIndex);
  const int next = GetFaceEdges(FaceIndex, (NodeIndex + 1) % 4);
  return shape_data_cube::SharedCorner(GetEdges(edge), GetEdges(next));
}

std::unique_ptr<TShapeData> CreateShapeDataCube() { return std::make_unique<TShapeDataCube>(); }

}  // namespace qvx
