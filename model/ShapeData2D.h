// Shape data of the plane elements: the 6-node triangle, the 8-node
// quadrilateral with a centre point and the 15-node triangle, and their
// re-indexed variants (nodes stored in contour order, and the 6-node triangle
// laid on one face of a 10-node tetrahedron). Local positions are (x, y, 0).
#pragma once

#include <memory>

#include "model/ShapeData.h"

namespace qvx {

// 6-node triangle: corners 0 (0, 0), 1 (1, 0), 2 (0, 1); mid-side nodes 3 of
// side 0-1, 4 of side 1-2, 5 of side 2-0. Four faces, the last one inside.
class TShapeData2DDeformed6Nodes : public TShapeData {
public:
  std::string ClassName() const override { return "TShapeData2DDeformed6Nodes"; }
  int GetNrNodeIndices() const override { return 6; }
  int GetNodeIndices(int Index) const override { return Index; }
  TQvxPointRec GetShapeLocations(int Index) const override;
  int GetNrEdges() const override { return 9; }
  TEdge GetEdges(int Index) const override;
  int GetNrFaces() const override { return 4; }
  int GetNrFaceEdges(int Index) const override { return 3; }
  int GetFaceEdges(int FaceIndex, int EdgeIndex) const override;
  int GetFaceNode(int FaceIndex, int NodeIndex) const override;
  int GetNrFaceNodes(int Index) const override { return 3; }
  int GetNrOutSideContour() const override { return 6; }
  int GetOutsideCountour(int Index) const override;
  int GetNrInsideFaces() const override { return 1; }
  int GetInsideFaces(int Index) const override;
};

// 8-node quadrilateral: corners 0 (0, 0), 1 (1, 0), 2 (1, 1), 3 (0, 1); side
// midpoints 4 to 7; the centre (0.5, 0.5) has position and face index 8, one
// past the node count. Eight boundary edges and eight faces, four of them inside.
class TShapeData2DDeformed8Nodes : public TShapeData {
public:
  std::string ClassName() const override { return "TShapeData2DDeformed8Nodes"; }
  int GetNrNodeIndices() const override { return 8; }
  int GetNodeIndices(int Index) const override { return Index; }
  TQvxPointRec GetShapeLocations(int Index) const override;
  int GetNrEdges() const override { return 8; }
  TEdge GetEdges(int Index) const override;
  int GetNrFaces() const override { return 8; }
  int GetNrFaceEdges(int Index) const override { return 3; }
  // The edge-list index of the face's edge from corner EdgeIndex to the next
  // corner; -1 for an edge inside the quadrilateral (to the centre or between two
  // side midpoints), since only the eight boundary edges are in the edge list.
  int GetFaceEdges(int FaceIndex, int EdgeIndex) const override;
  int GetFaceNode(int FaceIndex, int NodeIndex) const override;
  int GetNrFaceNodes(int Index) const override { return 3; }
  int GetNrOutSideContour() const override { return 8; }
  int GetOutsideCountour(int Index) const override;
  int GetNrInsideFaces() const override { return 4; }
  int GetInsideFaces(int Index) const override;
};

// 15-node triangle in the node order of the shape functions (counted from 0):
// corners 0, 1, 2; mid-side nodes 3, 4, 5; quarter points 6, 7 (side 0-1),
// 8, 9 (side 1-2), 10, 11 (side 2-0); inner nodes 12, 13, 14. Sixteen faces,
// six of them inside.
class TShapeData2DDeformed15Nodes : public TShapeData {
public:
  std::string ClassName() const override { return "TShapeData2DDeformed15Nodes"; }
  int GetNrNodeIndices() const override { return 15; }
  int GetNodeIndices(int Index) const override { return Index; }
  TQvxPointRec GetShapeLocations(int Index) const override;
  int GetNrEdges() const override { return 30; }
  TEdge GetEdges(int Index) const override;
  int GetNrFaces() const override { return 16; }
  int GetNrFaceEdges(int Index) const override { return 3; }
  int GetFaceEdges(int FaceIndex, int EdgeIndex) const override;
  int GetFaceNode(int FaceIndex, int NodeIndex) const override;
  int GetNrFaceNodes(int Index) const override { return 3; }
  int GetNrOutSideContour() const override { return 12; }
  int GetOutsideCountour(int Index) const override;
  int GetNrInsideFaces() const override { return 6; }
  int GetInsideFaces(int Index) const override;
};

// The 6-node triangle for elements whose nodes are stored in contour order
// (corner, side node, corner, side node, corner, side node): node index i of
// the base becomes element node P(i), P = (0, 2, 4, 1, 3, 5), and shape node i
// lies where base node Q(i) lies, Q = (0, 3, 1, 4, 2, 5). Indices of 6 or more
// raise the range error.
class TShapeData2DDeformed6NodesClockWise : public TShapeData2DDeformed6Nodes {
public:
  std::string ClassName() const override { return "TShapeData2DDeformed6NodesClockWise"; }
  int GetNodeIndices(int Index) const override;
  TQvxPointRec GetShapeLocations(int Index) const override;
  TEdge GetEdges(int Index) const override;
  int GetFaceNode(int FaceIndex, int NodeIndex) const override;
  int GetOutsideCountour(int Index) const override;
};

// The same for the 8-node shape: P = (0, 2, 4, 6, 1, 3, 5, 7, 8),
// Q = (0, 4, 1, 5, 2, 6, 3, 7, 8); the centre keeps index 8; range 0..8.
class TShapeData2DDeformed8NodesClockWise : public TShapeData2DDeformed8Nodes {
public:
  std::string ClassName() const override { return "TShapeData2DDeformed8NodesClockWise"; }
  int GetNodeIndices(int Index) const override;
  TQvxPointRec GetShapeLocations(int Index) const override;
  TEdge GetEdges(int Index) const override;
  int GetFaceNode(int FaceIndex, int NodeIndex) const override;
  int GetOutsideCountour(int Index) const override;
};

// The 6-node triangle laid on face LSide (9, 10, 11 or 12) of a 10-node
// tetrahedron: node indices, edge ends, face nodes and contour entries are
// tetrahedron node indices. Local positions are those of the base. Any other
// side raises the range error on every node mapping.
class TShapeData2DDeformed6NodesSide : public TShapeData2DDeformed6Nodes {
public:
  explicit TShapeData2DDeformed6NodesSide(int ASide) : LSide(ASide) {}
  std::string ClassName() const override { return "TShapeData2DDeformed6NodesSide"; }
  int GetNodeIndices(int Index) const override;
  TEdge GetEdges(int Index) const override;
  int GetFaceNode(int FaceIndex, int NodeIndex) const override;
  int GetOutsideCountour(int Index) const override;

  int Side() const { return LSide; }

private:
  int MapNode(int ABaseIndex) const;

  int LSide = 0;
};

// Creation routines; the caller owns the object.
std::unique_ptr<TShapeData> CreateShapeData2DDeformed6Nodes();
std::unique_ptr<TShapeData> CreateShapeData2DDeformed6NodesClockWise();
std::unique_ptr<TShapeData> CreateShapeData2DDeformed6NodesSide(int ASide);

}  // namespace qvx
