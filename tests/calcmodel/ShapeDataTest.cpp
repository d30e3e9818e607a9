/*
 * Checks the tables that divide finite elements into small triangles and tetrahedra: nodes, edges,
 * faces, outer contour and local positions. A common table of shapes feeds the tests of the
 * structure, which compare counts, index ranges and the edges around each face. The geometric
 * tests then use the local positions to check areas, volumes, midpoints and the walk along the
 * boundary. Shapes with their own node numbering are compared with the base shapes they are
 * derived from. Each test makes its own shapes and keeps nothing, so the order of the tests does
 * not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/ShapeData2D.h"
#include "model/ShapeDataTetra.h"

using namespace qvx;

namespace shape_data_test {

// One row of expected values. Make is a factory and not a finished shape, so each test that walks
// the table owns the objects it looks at.
struct TShapeCase {
  std::string Name;
  std::function<std::unique_ptr<TShapeData>()> Make;
  // This can exceed the number of nodes of the shape: a tetrahedron side has six nodes, but their
  // indices are those of the ten-node tetrahedron, hence 10.
  int NodeBound;  // node indices (faces, edges, contour) lie below this
  // The table sizes: edges, faces, outer contour, inner faces.
  int Edges;
  int Faces;
  int Contour;
  int InsideFaces;
};

// For the triangles, nodes - edges + faces is 1, as in any flat triangulation: 6 - 9 + 4 and 15 -
// 30 + 16. This helps when a row is added. The 8-node rows do not follow it, because they list
// only the 8 boundary edges and leave out the inner ones.
std::vector<TShapeCase> AllShapes() {
  return {
      {"6-node", [] { return CreateShapeData2DDeformed6Nodes(); }, 6, 9, 4, 6, 1},
      {"8-node", [] { return std::make_unique<TShapeData2DDeformed8Nodes>(); }, 9, 8, 8, 8, 4},
      {"15-node", [] { return std::make_unique<TShapeData2DDeformed15Nodes>(); }, 15, 30, 16, 12, 6},
      {"6-node clockwise", [] { return CreateShapeData2DDeformed6NodesClockWise(); }, 6, 9, 4, 6, 1},
      {"8-node clockwise", [] { return std::make_unique<TShapeData2DDeformed8NodesClockWise>(); }, 9, 8, 8, 8, 4},
      {"tetra side 9", [] { return CreateShapeData2DDeformed6NodesSide(9); }, 10, 9, 4, 6, 1},
      {"tetra side 12", [] { return CreateShapeData2DDeformed6NodesSide(12); }, 10, 9, 4, 6, 1},
      {"tetrahedron", [] { return CreateShapeDataTetra(); }, 4, 6, 4, 0, 0},
  };
}

// Signed area of a face from the local positions of its corners, which the
// re-indexed shapes find through the inverse of their node mapping.
double FaceArea(const TShapeData& AShape, int AFace, const std::function<TQvxPointRec(int)>& APositionOfNode) {
  const TQvxPointRec a = APositionOfNode(AShape.GetFaceNode(AFace, 0));
  const TQvxPointRec b = APositionOfNode(AShape.GetFaceNode(AFace, 1));
  const TQvxPointRec c = APositionOfNode(AShape.GetFaceNode(AFace, 2));
  // Half the cross product of two sides, positive when the corners run counter-clockwise. For
  // (0,0), (1,0), (0,1) it is 0.5 * (1 * 1 - 0 * 0) = 0.5; with two corners exchanged it is -0.5.
  return 0.5 * ((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X));
}

}  // namespace shape_data_test

TEST(ShapeData, EveryFaceEdgeAndContourEntryIsANodeOfTheShape) {
  for (const auto& c : shape_data_test::AllShapes()) {
    SCOPED_TRACE(c.Name);
    const auto shape = c.Make();
    EXPECT_EQ(shape->NrEdges(), c.Edges);
    EXPECT_EQ(shape->NrFaces(), c.Faces);
    EXPECT_EQ(shape->NrOutSideContour(), c.Contour);
    EXPECT_EQ(shape->NrInsideFaces(), c.InsideFaces);
    for (int e = 0; e < shape->NrEdges(); ++e) {
      const TEdge edge = shape->GetEdges(e);
      // The smaller index is tested against 0 and the larger against the bound, which covers both
      // ends of the edge.
      EXPECT_GE(std::min(edge.NodeIndex1, edge.NodeIndex2), 0);
      EXPECT_LT(std::max(edge.NodeIndex1, edge.NodeIndex2), c.NodeBound);
      EXPECT_NE(edge.NodeIndex1, edge.NodeIndex2);
    }
    for (int f = 0; f < shape->NrFaces(); ++f) {
      // An assertion that stops the test, because the loop below reads exactly three nodes per
      // face.
      ASSERT_EQ(shape->GetNrFaceNodes(f), 3);
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(shape->GetFaceNode(f, k), 0);
        EXPECT_LT(shape->GetFaceNode(f, k), c.NodeBound);
      }
    }
    for (int i = 0; i < shape->NrOutSideContour(); ++i) {
      EXPECT_GE(shape->GetOutsideCountour(i), 0);
      EXPECT_LT(shape->GetOutsideCountour(i), c.NodeBound);
    }
    for (int i = 0; i < shape->NrInsideFaces(); ++i) EXPECT_LT(shape->GetInsideFaces(i), shape->NrFaces());
  }
}

TEST(ShapeData, FacesOfTheTrianglesAreBoundedByTheirOwnEdges) {
  // The three edges of a face are distinct and join exactly its three corners;
  // also through the node mappings of the re-indexed shapes.
  for (const auto& c : shape_data_test::AllShapes()) {
    const auto shape = c.Make();
    // Both 8-node shapes are left out since their faces answer -1 for inner sides, which is no
    // edge to look up. The prefix test also catches the clockwise variant. The tetrahedron lists
    // its face edges in an order of its own and has a separate test.
    if (c.Name.rfind("8-node", 0) == 0 || c.Name == "tetrahedron") continue;
    SCOPED_TRACE(c.Name);
    for (int f = 0; f < shape->NrFaces(); ++f) {
      ASSERT_EQ(shape->GetNrFaceEdges(f), 3);
      const std::set<int> corners{shape->GetFaceNode(f, 0), shape->GetFaceNode(f, 1), shape->GetFaceNode(f, 2)};
      // Sets of sets make the comparison independent of the order of the edges and of their
      // direction. An edge named twice collapses into one entry and is noticed as a missing side.
      std::set<std::set<int>> edges;
      for (int k = 0; k < 3; ++k) {
        const TEdge edge = shape->GetEdges(shape->GetFaceEdges(f, k));
        edges.insert({edge.NodeIndex1, edge.NodeIndex2});
      }
      std::set<std::set<int>> sides;
      // Taking only pairs with a < b gives each side once, so three corners yield three sides.
      for (int a : corners)
        for (int b : corners)
          if (a < b) sides.insert({a, b});
      EXPECT_EQ(edges, sides) << "face " << f;
    }
  }
}

TEST(ShapeData, FacesTileThePlaneShapesCounterClockwise) {
  struct TCase {
    std::unique_ptr<TShapeData> Shape;
    double Area;
  };
  // The expected areas are those of the local outlines: half of the unit square for the triangles
  // and the whole square for the 8-node shape.
  TCase cases[] = {{CreateShapeData2DDeformed6Nodes(), 0.5},
                   {std::make_unique<TShapeData2DDeformed8Nodes>(), 1.0},
                   {std::make_unique<TShapeData2DDeformed15Nodes>(), 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shape->ClassName());
    double total = 0;
    for (int f = 0; f < c.Shape->NrFaces(); ++f) {
      const double area = shape_data_test::FaceArea(*c.Shape, f, [&](int n) { return c.Shape->GetShapeLocations(n); });
      // Each face must be positive by itself; in the sum alone, a face turned the wrong way could
      // be hidden by others.
      EXPECT_GT(area, 0) << "face " << f;
      total += area;
    }
    EXPECT_NEAR(total, c.Area, 1e-15);
  }
}

TEST(ShapeData, OuterContourWalksTheBoundaryAlongEdges) {
  const std::unique_ptr<TShapeData> shapes[] = {CreateShapeData2DDeformed6Nodes(),
                                                std::make_unique<TShapeData2DDeformed8Nodes>(),
                                                std::make_unique<TShapeData2DDeformed15Nodes>()};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape->ClassName());
    const int n = shape->NrOutSideContour();
    for (int i = 0; i < n; ++i) {
      // The remainder closes the ring: with six contour nodes, the last step goes from entry 5
      // back to entry 0.
      const int a = shape->GetOutsideCountour(i), b = shape->GetOutsideCountour((i + 1) % n);
      bool joined = false;
      for (int e = 0; e < shape->NrEdges(); ++e) {
        const TEdge edge = shape->GetEdges(e);
        joined |= (edge.NodeIndex1 == a && edge.NodeIndex2 == b) || (edge.NodeIndex1 == b && edge.NodeIndex2 == a);
      }
      EXPECT_TRUE(joined) << a << "-" << b;
      const TQvxPointRec p = shape->GetShapeLocations(a);
      // Covers both outlines in one condition: X = 0 and Y = 0 are sides of triangle and square, X
      // + Y = 1 is the slanted side of the triangle, X = 1 and Y = 1 are the other sides of the
      // square. The comparison is exact, without a tolerance.
      const bool onBoundary = p.X == 0 || p.Y == 0 || p.X + p.Y == 1 || p.X == 1 || p.Y == 1;
      EXPECT_TRUE(onBoundary) << "node " << a;
    }
  }
}

TEST(ShapeData, MidSideNodesLieHalfwayBetweenTheirCorners) {
  // (shape, mid node, corner, corner) in local positions of the base shapes.
  TShapeData2DDeformed6Nodes six;
  TShapeData2DDeformed15Nodes fifteen;
  TShapeDataTetra tetra;
  // A and B need not be corners of the element. In the 15-node shape, node 3 is an end for both 6
  // and 7, along the run 0-6-3-7-1. The rows hold plain pointers, so the three shapes above must
  // outlive the table.
  struct TCase {
    const TShapeData* Shape;
    int Mid, A, B;
  } cases[] = {{&six, 3, 0, 1},     {&six, 4, 1, 2},      {&six, 5, 2, 0},   {&fifteen, 6, 0, 3}, {&fifteen, 7, 3, 1},
               {&fifteen, 9, 4, 2}, {&fifteen, 11, 5, 0}, {&tetra, 4, 0, 1}, {&tetra, 5, 1, 2},   {&tetra, 6, 2, 0},
               {&tetra, 7, 0, 3},   {&tetra, 8, 1, 3},    {&tetra, 9, 2, 3}};
  for (const auto& c : cases) {
    const auto mid = TQvxPointRec::Average(c.Shape->GetShapeLocations(c.A), c.Shape->GetShapeLocations(c.B));
    EXPECT_EQ(c.Shape->GetShapeLocations(c.Mid), mid) << c.Shape->ClassName() << " node " << c.Mid;
  }
}

TEST(ShapeData, ClockWiseVariantsNumberTheirNodesAlongTheContour) {
  const auto six = CreateShapeData2DDeformed6NodesClockWise();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(six->GetOutsideCountour(i), i);
  EXPECT_EQ(six->GetShapeLocations(1), TQvxPointRec(0.5, 0, 0));
  // The two calls work in opposite directions. GetNodeIndices turns base node 3, the middle of the
  // first side, into number 1, while GetShapeLocations(1) starts from the new number and finds the
  // position (0.5, 0) of that middle node.
  EXPECT_EQ(six->GetNodeIndices(3), 1);
  EXPECT_THROW(six->GetNodeIndices(6), ERangeError);
  EXPECT_THROW(six->GetShapeLocations(-1), ERangeError);

  const TShapeData2DDeformed8NodesClockWise eight;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(eight.GetOutsideCountour(i), i);
  EXPECT_EQ(eight.GetNodeIndices(8), 8);  // the centre keeps its index
  EXPECT_EQ(eight.GetShapeLocations(8), TQvxPointRec(0.5, 0.5, 0));
  EXPECT_EQ(eight.GetShapeLocations(1), TQvxPointRec(0.5, 0, 0));
  // The valid indices include the centre and so run from 0 to 8, although the contour has only
  // eight entries.
  EXPECT_THROW(eight.GetNodeIndices(9), ERangeError);

  // Shape node i lies where the element node numbered i lies along the contour.
  for (int i = 0; i < 6; ++i) {
    // The base contour supplies the order: its entry i names the base node that carries number i
    // in the clockwise shape. For i = 1 that is base node 3.
    const int base = TShapeData2DDeformed6Nodes().GetOutsideCountour(i);
    EXPECT_EQ(six->GetShapeLocations(i), TShapeData2DDeformed6Nodes().GetShapeLocations(base));
  }
}

TEST(ShapeData, EightNodeFacesNameOnlyTheirBoundaryEdges) {
  const TShapeData2DDeformed8Nodes eight;
  EXPECT_EQ(eight.GetFaceEdges(0, 0), 0);   // 0-4
  EXPECT_EQ(eight.GetFaceEdges(0, 1), -1);  // 4-7 runs inside
  EXPECT_EQ(eight.GetFaceEdges(0, 2), 7);   // 7-0
  // Face 4 lies wholly inside, so none of its sides is a listed edge. Callers have to test for -1
  // before using the answer as an edge index.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(eight.GetFaceEdges(4, k), -1);
  EXPECT_THROW(eight.GetFaceEdges(8, 0), ERangeError);
}

TEST(ShapeData, TetrahedronFaceSidesMapOntoTheTetrahedronNodes) {
  const auto side10 = CreateShapeData2DDeformed6NodesSide(10);
  EXPECT_EQ(side10->GetNodeIndices(5), 4);
  EXPECT_EQ(side10->GetShapeLocations(5), TQvxPointRec(0, 0.5, 0));

  // On every side the mapped mid-side nodes lie halfway between the mapped corners.
  const TShapeDataTetra tetra;
  for (int side = 9; side <= 12; ++side) {
    const auto s = CreateShapeData2DDeformed6NodesSide(side);
    // Corner k and the next one, with 2 followed by 0, enclose mid-side node k + 3. For k = 2
    // these are corners 2 and 0 with node 5 between them, as in the plain 6-node triangle.
    for (int k = 0; k < 3; ++k) {
      const auto a = tetra.GetShapeLocations(s->GetNodeIndices(k));
      const auto b = tetra.GetShapeLocations(s->GetNodeIndices((k + 1) % 3));
      EXPECT_EQ(tetra.GetShapeLocations(s->GetNodeIndices(k + 3)), TQvxPointRec::Average(a, b)) << side;
    }
  }

  // Sides run from 9 to 12. Creating a shape for another number does not raise; the error comes
  // with the first table lookup, so each kind of lookup is tried.
  const auto side8 = CreateShapeData2DDeformed6NodesSide(8);
  EXPECT_THROW(side8->GetNodeIndices(0), ERangeError);
  EXPECT_THROW(side8->GetEdges(0), ERangeError);
  EXPECT_THROW(side8->GetFaceNode(0, 0), ERangeError);
  EXPECT_THROW(side8->GetOutsideCountour(0), ERangeError);
  EXPECT_THROW(CreateShapeData2DDeformed6NodesSide(13)->GetNodeIndices(0), ERangeError);
}

TEST(ShapeData, TetrahedronListsItsCornersButLocatesAllTenNodes) {
  const auto tetra = CreateShapeDataTetra();
  // The shape reports just its four corners as nodes, while positions exist for the indices 0 to
  // 9, mid-side nodes included. Code that loops over the node count therefore never meets the
  // mid-side nodes.
  EXPECT_EQ(tetra->NrNodeIndices(), 4);
  EXPECT_EQ(tetra->GetShapeLocations(9), TQvxPointRec(0.5, 0.5, 0));
  EXPECT_THROW(tetra->GetShapeLocations(10), ERangeError);
  EXPECT_EQ(tetra->NrOutSideContour(), 0);
  EXPECT_EQ(tetra->NrInsideFaces(), 0);
  EXPECT_EQ(tetra->GetOutsideCountour(3), 0);  // base answer

  // The four faces are the four corner triples.
  std::set<std::set<int>> faces;
  for (int f = 0; f < 4; ++f)
    faces.insert({tetra->GetFaceNode(f, 0), tetra->GetFaceNode(f, 1), tetra->GetFaceNode(f, 2)});
  // Four corners allow only four different triples, so four distinct sets mean that no face is
  // repeated and none is left out.
  EXPECT_EQ(faces.size(), 4u);

  // Face-edge lists 2 and 3 describe the faces (1, 2, 3) and (0, 2, 3).
  const auto nodesOfFaceEdges = [&](int f) {
    std::set<int> nodes;
    for (int k = 0; k < 3; ++k) {
      const TEdge e = tetra->GetEdges(tetra->GetFaceEdges(f, k));
      nodes.insert({e.NodeIndex1, e.NodeIndex2});
    }
    return nodes;
  };
  EXPECT_EQ(nodesOfFaceEdges(0), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(nodesOfFaceEdges(1), (std::set<int>{0, 1, 3}));
  EXPECT_EQ(nodesOfFaceEdges(2), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(nodesOfFaceEdges(3), (std::set<int>{0, 2, 3}));
}

TEST(ShapeData, SubTetrahedraFillTheQuadraticTetrahedron) {
  const TShapeDataTetra tetra;
  EXPECT_EQ(GetFirstTetra10SubTetra(), 0);
  // The last index is inclusive, which is why the loop below runs with <= and visits eight parts.
  EXPECT_EQ(GetLastTetra10SubTetra(), 7);
  double total = 0;
  for (int s = GetFirstTetra10SubTetra(); s <= GetLastTetra10SubTetra(); ++s) {
    TQvxPointRec p[4];
    for (int c = 0; c < 4; ++c) p[c] = tetra.GetShapeLocations(GetTetra10SubTetraNode(s, c));
    const double volume = TQvxPointRec::Volume(p[0], p[1], p[2], p[3]);
    // The local tetrahedron has volume 1/6, and its eight parts are equally large: 1/6 / 8 = 1/48.
    // Checking each part as well as the sum shows which entry of the node table is wrong.
    EXPECT_NEAR(volume, 1.0 / 48.0, 1e-15) << "sub-tetrahedron " << s;
    total += volume;
  }
  EXPECT_NEAR(total, 1.0 / 6.0, 1e-15);
  EXPECT_EQ(GetTetra10SubTetraNode(7, 3), 6);
  // Both arguments are range-checked on their own: parts run from 0 to 7 and corners from 0 to 3,
  // and a negative index is refused too.
  EXPECT_THROW(GetTetra10SubTetraNode(8, 0), ERangeError);
  EXPECT_THROW(GetTetra10SubTetraNode(0, 4), ERangeError);
  EXPECT_THROW(GetTetra10SubTetraNode(-1, 0), ERangeError);
}
