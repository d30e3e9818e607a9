/*
 * Holds the constant tables of three plane shapes and answers the shape queries from them. Indices
 * given by a caller go through At, so a bad one raises the range error instead of reading past a
 * table. The 6-node and 15-node shapes store the edges of their faces, while the 8-node shape
 * searches its edge list. The re-indexed variants let the base class answer and then translate the
 * nodes in its answer; for positions they translate the index before the call. The tables of one
 * shape refer to each other by index, so entries must be moved in all of them together.
 */
#include "model/ShapeData2D.h"

#include <array>

namespace qvx {

namespace shape_data_2d {

struct TPos2 {
  double X, Y;
};
using TTri = std::array<int, 3>;

// 6-node triangle.
constexpr std::array<TPos2, 6> Pos6{{{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}};
// Faces 0, 1 and 2 own three edges each, in turn; the inner face only reuses some of them. A new
// order here needs new indices in FaceEdges6.
constexpr std::array<TEdge, 9> Edges6{{{0, 3}, {3, 5}, {5, 0}, {3, 1}, {1, 4}, {4, 3}, {5, 4}, {4, 2}, {2, 5}}};
// The corners run counter-clockwise in local (x, y), in the inner face too: 5, 3, 4 lie at (0,
// 0.5), (0.5, 0), (0.5, 0.5).
constexpr std::array<TTri, 4> FaceNodes6{{{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {5, 3, 4}}};
// Entry k is the edge from corner k to the next corner, whichever way round it is stored: inner
// face 3 with corners 5, 3, 4 has edges 1 (3-5), 5 (4-3) and 6 (5-4).
constexpr std::array<TTri, 4> FaceEdges6{{{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {1, 5, 6}}};
constexpr std::array<int, 6> Contour6{0, 3, 1, 4, 2, 5};
constexpr std::array<int, 1> Inside6{3};

// 8-node quadrilateral; position 8 is the centre.
constexpr std::array<TPos2, 9> Pos8{
    {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0.5}}};
// Edge i joins contour positions i and i + 1; edge 7 closes the ring from node 7 to node 0.
constexpr std::array<TEdge, 8> Edges8{{{0, 4}, {4, 1}, {1, 5}, {5, 2}, {2, 6}, {6, 3}, {3, 7}, {7, 0}}};
// Faces 0 to 3 cut off the corners. Faces 4 to 7 fill the diamond between the side midpoints and
// meet in the centre, so code that reads their nodes must have data for index 8 besides the eight
// element nodes.
constexpr std::array<TTri, 8> FaceNodes8{
    {{0, 4, 7}, {4, 1, 5}, {5, 2, 6}, {6, 3, 7}, {4, 8, 7}, {5, 8, 4}, {6, 8, 5}, {7, 8, 6}}};
constexpr std::array<int, 8> Contour8{0, 4, 1, 5, 2, 6, 3, 7};
constexpr std::array<int, 4> Inside8{4, 5, 6, 7};

// 15-node triangle.
constexpr std::array<TPos2, 15> Pos15{{{0, 0},
                                       {1, 0},
                                       {0, 1},
                                       {0.5, 0},
                                       {0.5, 0.5},
                                       {0, 0.5},
                                       {0.25, 0},
                                       {0.75, 0},
                                       {0.75, 0.25},
                                       {0.25, 0.75},
                                       {0, 0.75},
                                       {0, 0.25},
                                       {0.25, 0.25},
                                       {0.5, 0.25},
                                       {0.25, 0.5}}};
// Faces 0 to 9 share no edge with each other, and face f owns edges 3f to 3f + 2: face 4 has 12,
// 13 and 14. The six inner faces lie between them and add no edges, so 30 are enough for 16 faces.
constexpr std::array<TEdge, 30> Edges15{{{0, 6},   {6, 11},  {11, 0}, {6, 3},  {3, 12},  {12, 6}, {3, 7},   {7, 13},
                                         {13, 3},  {7, 1},   {1, 8},  {8, 7},  {11, 12}, {12, 5}, {5, 11},  {12, 13},
                                         {13, 14}, {14, 12}, {13, 8}, {8, 4},  {4, 13},  {5, 14}, {14, 10}, {10, 5},
                                         {14, 4},  {4, 9},   {9, 14}, {10, 9}, {9, 2},   {2, 10}}};
constexpr std::array<TTri, 16> FaceNodes15{{{0, 6, 11},
                                            {6, 3, 12},
                                            {3, 7, 13},
                                            {7, 1, 8},
                                            {11, 12, 5},
                                            {12, 13, 14},
                                            {13, 8, 4},
                                            {5, 14, 10},
                                            {14, 4, 9},
                                            {10, 9, 2},
                                            {6, 12, 11},
                                            {3, 13, 12},
                                            {7, 8, 13},
                                            {12, 14, 5},
                                            {13, 4, 14},
                                            {14, 9, 10}}};
// In faces 0 to 9 entry k is the edge from corner k to the next one. The inner faces list theirs
// by rising index instead: face 10 with corners 6, 12, 11 has edges 1 (6-11), 5 (12-6) and 12
// (11-12), so entry k does not belong to corner k there.
constexpr std::array<TTri, 16> FaceEdges15{{{0, 1, 2},
                                            {3, 4, 5},
                                            {6, 7, 8},
                                            {9, 10, 11},
                                            {12, 13, 14},
                                            {15, 16, 17},
                                            {18, 19, 20},
                                            {21, 22, 23},
                                            {24, 25, 26},
                                            {27, 28, 29},
                                            {1, 5, 12},
                                            {4, 8, 15},
                                            {7, 11, 18},
                                            {13, 17, 21},
                                            {16, 20, 24},
                                            {22, 26, 27}}};
// Each side gives its corner, quarter point, mid-side node and second quarter point: 0, 6, 3, 7,
// then corner 1 starts the next side.
constexpr std::array<int, 12> Contour15{0, 6, 3, 7, 1, 8, 4, 9, 2, 10, 5, 11};
constexpr std::array<int, 6> Inside15{10, 11, 12, 13, 14, 15};

// Contour-order variants: element node of base node i, base node of shape node i.
constexpr std::array<int, 6> P6{0, 2, 4, 1, 3, 5};
// The inverse of P6: Q6[1] is 3 and P6[3] is 1. It has the same entries as Contour6, so the
// contour of the variant comes out as 0, 1, 2, 3, 4, 5.
constexpr std::array<int, 6> Q6{0, 3, 1, 4, 2, 5};
constexpr std::array<int, 9> P8{0, 2, 4, 6, 1, 3, 5, 7, 8};
// The inverse of P8: Q8[3] is 5 and P8[5] is 3.
constexpr std::array<int, 9> Q8{0, 4, 1, 5, 2, 6, 3, 7, 8};

// Tetrahedron node of base node i for faces 9, 10, 11, 12.
constexpr std::array<std::array<int, 6>, 4> SideNodes{{
    {0, 1, 2, 4, 5, 6},
    {0, 3, 1, 7, 8, 4},
    {1, 3, 2, 8, 9, 5},
    {2, 3, 0, 9, 7, 6},
}};

// Returns a reference to the table entry, so calls can be nested for a table of rows: the inner
// call checks the row, the outer one the place in it.
template <class T, std::size_t N>
const T& At(const std::array<T, N>& ATable, int AIndex) {
  // The check must see the signed index, because a negative one would turn into a huge
  // std::size_t.
  return ATable[static_cast<std::size_t>(CheckShapeDataIndex(AIndex, static_cast<int>(N)))];
}

template <std::size_t N>
TQvxPointRec Location(const std::array<TPos2, N>& ATable, int AIndex) {
  const TPos2& p = At(ATable, AIndex);
  return {p.X, p.Y, 0.0};
}

// Ignores direction, so 4-0 also finds the edge stored as 0-4. A pair that is not listed gives -1
// and no error, since a face may have edges outside the list.
template <std::size_t NEdges>
int FindEdge(const std::array<TEdge, NEdges>& AEdges, int A, int B) {
  for (std::size_t i = 0; i < NEdges; ++i) {
    const TEdge& e = AEdges[i];
    if ((e.NodeIndex1 == A && e.NodeIndex2 == B) || (e.NodeIndex1 == B && e.NodeIndex2 == A))
      return static_cast<int>(i);
  }
  return -1;
}

// The edge keeps its direction and its place in the list. This is why the variants can inherit
// GetFaceEdges unchanged.
template <std::size_t N>
TEdge MapEdge(const TEdge& AEdge, const std::array<int, N>& AMap) {
  return {At(AMap, AEdge.NodeIndex1), At(AMap, AEdge.NodeIndex2)};
}

}  // namespace shape_data_2d

namespace sd2d = shape_data_2d;

// --- 6-node triangle --------------------------------------------------------

TQvxPointRec TShapeData2DDeformed6Nodes::GetShapeLocations(int Index) const {
  return sd2d::Location(sd2d::Pos6, Index);
}
TEdge TShapeData2DDeformed6Nodes::GetEdges(int Index) const { return sd2d::At(sd2d::Edges6, Index); }
int TShapeData2DDeformed6Nodes::GetFaceEdges(int FaceIndex, int EdgeIndex) const {
  return sd2d::At(sd2d::At(sd2d::FaceEdges6, FaceIndex), EdgeIndex);
}
int TShapeData2DDeformed6Nodes::GetFaceNode(int FaceIndex, int NodeIndex) const {
  return sd2d::At(sd2d::At(sd2d::FaceNodes6, FaceIndex), NodeIndex);
}
int TShapeData2DDeformed6Nodes::GetOutsideCountour(int Index) const { return sd2d::At(sd2d::Contour6, Index); }
int TShapeData2DDeformed6Nodes::GetInsideFaces(int Index) const { return sd2d::At(sd2d::Inside6, Index); }

// --- 8-node quadrilateral ---------------------------------------------------

TQvxPointRec TShapeData2DDeformed8Nodes::GetShapeLocations(int Index) const {
  return sd2d::Location(sd2d::Pos8, Index);
}
TEdge TShapeData2DDeformed8Nodes::GetEdges(int Index) const { return sd2d::At(sd2d::Edges8, Index); }
int TShapeData2DDeformed8Nodes::GetFaceEdges(int FaceIndex, int EdgeIndex) const {
  const sd2d::TTri& face = sd2d::At(sd2d::FaceNodes8, FaceIndex);
  // At checks EdgeIndex, which the plain access below relies on; the modulo leads from the last
  // corner back to the first. Face 0 with corners 0, 4, 7 gives 0 for 0-4, -1 for 4-7 and 7 for
  // 7-0.
  const int a = sd2d::At(face, EdgeIndex);
  const int b = face[static_cast<std::size_t>((EdgeIndex + 1) % 3)];
  return sd2d::FindEdge(sd2d::Edges8, a, b);
}
int TShapeData2DDeformed8Nodes::GetFaceNode(int FaceIndex, int NodeIndex) const {
  return sd2d::At(sd2d::At(sd2d::FaceNodes8, FaceIndex), NodeIndex);
}
int TShapeData2DDeformed8Nodes::GetOutsideCountour(int Index) const { return sd2d::At(sd2d::Contour8, Index); }
int TShapeData2DDeformed8Nodes::GetInsideFaces(int Index) const { return sd2d::At(sd2d::Inside8, Index); }

// --- 15-node triangle -------------------------------------------------------

TQvxPointRec TShapeData2DDeformed15Nodes::GetShapeLocations(int Index) const {
  return sd2d::Location(sd2d::Pos15, Index);
}
TEdge TShapeData2DDeformed15Nodes::GetEdges(int Index) const { return sd2d::At(sd2d::Edges15, Index); }
int TShapeData2DDeformed15Nodes::GetFaceEdges(int FaceIndex, int EdgeIndex) const {
  return sd2d::At(sd2d::At(sd2d::FaceEdges15, FaceIndex), EdgeIndex);
}
int TShapeData2DDeformed15Nodes::GetFaceNode(int FaceIndex, int NodeIndex) const {
  return sd2d::At(sd2d::At(sd2d::FaceNodes15, FaceIndex), NodeIndex);
}
int TShapeData2DDeformed15Nodes::GetOutsideCountour(int Index) const { return sd2d::At(sd2d::Contour15, Index); }
int TShapeData2DDeformed15Nodes::GetInsideFaces(int Index) const { return sd2d::At(sd2d::Inside15, Index); }

// --- contour-order variants -------------------------------------------------

int TShapeData2DDeformed6NodesClockWise::GetNodeIndices(int Index) const { return sd2d::At(sd2d::P6, Index); }
TQvxPointRec TShapeData2DDeformed6NodesClockWise::GetShapeLocations(int Index) const {
  // Index counts in contour order: 1 becomes base node 3 at (0.5, 0), the middle of the first
  // side.
  return TShapeData2DDeformed6Nodes::GetShapeLocations(sd2d::At(sd2d::Q6, Index));
}
TEdge TShapeData2DDeformed6NodesClockWise::GetEdges(int Index) const {
  return sd2d::MapEdge(TShapeData2DDeformed6Nodes::GetEdges(Index), sd2d::P6);
}
int TShapeData2DDeformed6NodesClockWise::GetFaceNode(int FaceIndex, int NodeIndex) const {
  // The qualified call is needed, as a plain one would come back to this override without end.
  // Face 1, corner 1 is base node 1 and so element node 2.
  return sd2d::At(sd2d::P6, TShapeData2DDeformed6Nodes::GetFaceNode(FaceIndex, NodeIndex));
}
int TShapeData2DDeformed6NodesClockWise::GetOutsideCountour(int Index) const {
  return sd2d::At(sd2d::P6, TShapeData2DDeformed6Nodes::GetOutsideCountour(Index));
}

int TShapeData2DDeformed8NodesClockWise::GetNodeIndices(int Index) const { return sd2d::At(sd2d::P8, Index); }
TQvxPointRec TShapeData2DDeformed8NodesClockWise::GetShapeLocations(int Index) const {
  return TShapeData2DDeformed8Nodes::GetShapeLocations(sd2d::At(sd2d::Q8, Index));
}
TEdge TShapeData2DDeformed8NodesClockWise::GetEdges(int Index) const {
  return sd2d::MapEdge(TShapeData2DDeformed8Nodes::GetEdges(Index), sd2d::P8);
}
int TShapeData2DDeformed8NodesClockWise::GetFaceNode(int FaceIndex, int NodeIndex) const {
  // Works for the inner faces because P8 also has an entry for the centre: face 4, corner 1 is 8
  // before and after the mapping.
  return sd2d::At(sd2d::P8, TShapeData2DDeformed8Nodes::GetFaceNode(FaceIndex, NodeIndex));
}
int TShapeData2DDeformed8NodesClockWise::GetOutsideCountour(int Index) const {
  return sd2d::At(sd2d::P8, TShapeData2DDeformed8Nodes::GetOutsideCountour(Index));
}

// --- a tetrahedron face -----------------------------------------------------

int TShapeData2DDeformed6NodesSide::MapNode(int ABaseIndex) const {
  // Sides 9 to 12 select rows 0 to 3. On side 10, base node 3 becomes tetrahedron node 7, the
  // middle of edge 0-3. The constructor accepts any side and the check happens only here, so
  // positions and face edges, which do not come through this method, answer for other sides too.
  return sd2d::At(sd2d::At(sd2d::SideNodes, LSide - 9), ABaseIndex);
}
int TShapeData2DDeformed6NodesSide::GetNodeIndices(int Index) const { return MapNode(Index); }
TEdge TShapeData2DDeformed6NodesSide::GetEdges(int Index) const {
  const TEdge e = TShapeData2DDeformed6Nodes::GetEdges(Index);
  // On side 9, edge 3 has the base ends 3 and 1, which become tetrahedron nodes 4 and 1.
  return {MapNode(e.NodeIndex1), MapNode(e.NodeIndex2)};
}
int TShapeData2DDeformed6NodesSide::GetFaceNode(int FaceIndex, int NodeIndex) const {
  return MapNode(TShapeData2DDeformed6Nodes::GetFaceNode(FaceIndex, NodeIndex));
}
int TShapeData2DDeformed6NodesSide::GetOutsideCountour(int Index) const {
  return MapNode(TShapeData2DDeformed6Nodes::GetOutsideCountour(Index));
}

// --- creation routines ------------------------------------------------------

std::unique_ptr<TShapeData> CreateShapeData2DDeformed6Nodes() { return std::make_unique<TShapeData2DDeformed6Nodes>(); }
std::unique_ptr<TShapeData> CreateShapeData2DDeformed6NodesClockWise() {
  return std::make_unique<TShapeData2DDeformed6NodesClockWise>();
}
std::unique_ptr<TShapeData> CreateShapeData2DDeformed6NodesSide(int ASide) {
  return std::make_unique<TShapeData2DDeformed6NodesSide>(ASide);
}

}  // namespace qvx
