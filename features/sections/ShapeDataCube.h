// The shape description of an axis-aligned box (eight corners, twelve edges,
// six four-sided faces), so that the cut-polygon builder cuts a box by a plane
// exactly as it cuts an element. Local corner coordinates are 0 or 1 per axis;
// the caller maps them to the box's minimum or maximum.
//
// Corners: 0 (0,0,0), 1 (1,0,0), 2 (1,1,0), 3 (0,1,0), 4 (0,0,1), 5 (1,0,1),
// 6 (1,1,1), 7 (0,1,1). Edges 0-3 are vertical (corner k to k + 4), 4-7 the
// bottom ring, 8-11 the top ring. Faces: 0 z = 0, 1 z = 1, 2 y = 0, 3 x = 1,
// 4 y = 1, 5 x = 0, each with four edges that close a ring.
#pragma once

#include <memory>

#include "model/ShapeData.h"

namespace qvx {

class TShapeDataCube : public TShapeData {
public:
  std::string ClassName() const override { return "TShapeDataCube"; }
  int GetNrNodeIndices() const override { return 8; }
  int GetNodeIndices(int Index) const override { return Index; }
  // A corner number outside 0..7 raises the range error.
  TQvxPointRec GetShapeLocations(int Index) const override;
  int GetNrEdges() const override { return 12; }
  // An edge number outside 0..11 raises the range error.
  TEdge GetEdges(int Index) const override;
  int GetNrFaces() const override { return 6; }
  int GetNrFaceEdges(int Index) const override { return 4; }
  // A face outside 0..5 or a position outside 0..3 raises the range error.
  int GetFaceEdges(int FaceIndex, int EdgeIndex) const override;
  // Corner NodeIndex of the face: the corner that face edges NodeIndex and
  // NodeIndex + 1 (mod 4) share, so that the four corners run around the face
  // (face 0: 1, 2, 3, 0). Range errors as for GetFaceEdges.
  int GetFaceNode(int FaceIndex, int NodeIndex) const override;
  int GetNrFaceNodes(int Index) const override { return 4; }
};

std::unique_ptr<TShapeData> CreateShapeDataCube();

}  // namespace qvx
