/*
 * Answers the shape queries of a tetrahedron from constant tables and splits the 10-node element
 * into eight smaller ones. Entry checks the table indices, so a bad one raises the range error.
 * Edges and faces use only corners 0 to 3, while the positions and the split cover all ten nodes.
 */
#include "model/ShapeDataTetra.h"

#include <array>

namespace qvx {

namespace shape_data_tetra {

using TTri = std::array<int, 3>;

constexpr std::array<std::array<double, 3>, 10> Positions{{{0, 0, 0},
                                                           {0, 0, 1},
                                                           {1, 0, 0},
                                                           {0, 1, 0},
                                                           {0, 0, 0.5},
                                                           {0.5, 0, 0.5},
                                                           {0.5, 0, 0},
                                                           {0, 0.5, 0},
                                                           {0, 0.5, 0.5},
                                                           {0.5, 0.5, 0}}};
constexpr std::array<TEdge, 6> Edges{{{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}};
constexpr std::array<TTri, 4> FaceNodes{{{0, 1, 2}, {1, 0, 3}, {0, 2, 3}, {2, 1, 3}}};
constexpr std::array<TTri, 4> FaceEdges{{{0, 2, 1}, {0, 3, 4}, {1, 4, 5}, {2, 5, 3}}};
// Rows 0 to 3 each cut off one corner with the middles of its three edges. An octahedron remains,
// which rows 4 to 7 split round its diagonal 5-7, so each of them contains both nodes. Choosing
// another diagonal means changing these four rows together.
constexpr std::array<std::array<int, 4>, 8> SubTetras{
    {{0, 4, 6, 7}, {1, 5, 4, 8}, {2, 6, 5, 9}, {3, 8, 7, 9}, {5, 7, 4, 8}, {5, 6, 7, 9}, {5, 7, 8, 9}, {5, 4, 7, 6}}};

template <class T, std::size_t N>
const T& Entry(const std::array<T, N>& ATable, int AIndex) {
  return ATable[static_cast<std::size_t>(CheckShapeDataIndex(AIndex, static_cast<int>(N)))];
}

}  // namespace shape_data_tetra

TQvxPointRec TShapeDataTetra::GetShapeLocations(int Index) const {
  const auto& p = shape_data_tetra::Entry(shape_data_tetra::Positions, Index);
  return {p[0], p[1], p[2]};
}

TEdge TShapeDataTetra::GetEdges(int Index) const { return shape_data_tetra::Entry(shape_data_tetra::Edges, Index); }

int TShapeDataTetra::GetFaceEdges(int FaceIndex, int EdgeIndex) const {
  return shape_data_tetra::Entry(shape_data_tetra::Entry(shape_data_tetra::FaceEdges, FaceIndex), EdgeIndex);
}

int TShapeDataTetra::GetFaceNode(int FaceIndex, int NodeIndex) const {
  return shape_data_tetra::Entry(shape_data_tetra::Entry(shape_data_tetra::FaceNodes, FaceIndex), NodeIndex);
}

std::unique_ptr<TShapeData> CreateShapeDataTetra() { return std::make_unique<TShapeDataTetra>(); }

int GetTetra10SubTetraNode(int ASubTetra, int ACorner) {
  // The inner lookup checks the sub-tetrahedron, the outer one the corner: (4, 2) is entry 2 of
  // row 5, 7, 4, 8, which is node 4.
  return shape_data_tetra::Entry(shape_data_tetra::Entry(shape_data_tetra::SubTetras, ASubTetra), ACorner);
}

}  // namespace qvx
