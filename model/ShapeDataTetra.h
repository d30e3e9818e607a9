// Shape data of the tetrahedron, and the split of a 10-node tetrahedron into
// eight linear sub-tetrahedra.
//
// Node order of the 10-node tetrahedron (0-based): corners 0 (0, 0, 0),
// 1 (0, 0, 1), 2 (1, 0, 0), 3 (0, 1, 0); mid-edge nodes 4 (edge 0-1),
// 5 (1-2), 6 (2-0), 7 (0-3), 8 (1-3), 9 (2-3).
#pragma once

#include <memory>

#include "model/ShapeData.h"

namespace qvx {

// The four corners take part (NrNodeIndices 4, node indices the identity), but
// GetShapeLocations answers for all ten nodes. Six edges and four faces; no
// contour and no inner faces.
//
// The face-edge lists of faces 2 and 3 describe the faces with nodes (1, 2, 3)
// and (0, 2, 3), the opposite of their face-node lists (0, 2, 3) and (2, 1, 3):
// code that combines both per face must take this into account.
class TShapeDataTetra : public TShapeData {
public:
  std::string ClassName() const override { return "TShapeDataTetra"; }
  int GetNrNodeIndices() const override { return 4; }
  int GetNodeIndices(int Index) const override { return Index; }
  // Position of node Index of the 10-node tetrahedron, 0..9.
  TQvxPointRec GetShapeLocations(int Index) const override;
  int GetNrEdges() const override { return 6; }
  TEdge GetEdges(int Index) const override;
  int GetNrFaces() const override { return 4; }
  int GetNrFaceEdges(int Index) const override { return 3; }
  int GetFaceEdges(int FaceIndex, int EdgeIndex) const override;
  int GetFaceNode(int FaceIndex, int NodeIndex) const override;
  int GetNrFaceNodes(int Index) const override { return 3; }
};

std::unique_ptr<TShapeData> CreateShapeDataTetra();

// The eight linear sub-tetrahedra of a 10-node tetrahedron, numbered 0..7.
constexpr int GetFirstTetra10SubTetra() { return 0; }
constexpr int GetLastTetra10SubTetra() { return 7; }
// Node index of corner ACorner (0..3) of sub-tetrahedron ASubTetra (0..7);
// other arguments raise the range error.
int GetTetra10SubTetraNode(int ASubTetra, int ACorner);

}  // namespace qvx
