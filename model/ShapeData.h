// The fixed topology of one element kind in local terms, so that drawing and
// cutting code can treat all kinds alike: which element nodes take part, where
// each lies in the local coordinate system, the small triangles (faces) that
// draw a curved, deformed element, their edges, the outer contour and the inner
// faces. A shape-data object holds no per-element data; one object per kind is
// made once and shared by every element of that kind.
//
// All indices are 0-based; a "node index" is an index into the element's own
// node list. Lookups in a table raise ERangeError ("Range check error") for an
// index outside the table; identity mappings take any index unchecked.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvxPoint.h"
#include "runtime/Object.h"

namespace qvx {

// One edge as the two element node indices of its ends.
struct TEdge {
  std::int32_t NodeIndex1 = 0;
  std::int32_t NodeIndex2 = 0;

  friend bool operator==(const TEdge&, const TEdge&) = default;
};

class TShapeData : public TObject {
public:
  std::string ClassName() const override { return "TShapeData"; }

  // Number of nodes described.
  virtual int GetNrNodeIndices() const = 0;
  int NrNodeIndices() const { return GetNrNodeIndices(); }
  // Element node index of shape node Index.
  virtual int GetNodeIndices(int Index) const = 0;
  // Local position of shape node Index.
  virtual TQvxPointRec GetShapeLocations(int Index) const = 0;
  virtual int GetNrEdges() const = 0;
  int NrEdges() const { return GetNrEdges(); }
  // Edge Index as two element node indices.
  virtual TEdge GetEdges(int Index) const = 0;
  // Number of faces (drawing triangles).
  virtual int GetNrFaces() const = 0;
  int NrFaces() const { return GetNrFaces(); }
  virtual int GetNrFaceEdges(int Index) const = 0;
  // Index in the edge list of edge EdgeIndex of face FaceIndex.
  virtual int GetFaceEdges(int FaceIndex, int EdgeIndex) const = 0;
  // Element node index of corner NodeIndex of face FaceIndex.
  virtual int GetFaceNode(int FaceIndex, int NodeIndex) const = 0;
  virtual int GetNrFaceNodes(int Index) const = 0;
  // Length of the outer contour; none in the base.
  virtual int GetNrOutSideContour() const { return 0; }
  int NrOutSideContour() const { return GetNrOutSideContour(); }
  // Element node index at contour position Index; 0 in the base.
  virtual int GetOutsideCountour(int Index) const { return 0; }
  // Number of inner faces; none in the base.
  virtual int GetNrInsideFaces() const { return 0; }
  int NrInsideFaces() const { return GetNrInsideFaces(); }
  // Face index of inner face Index; 0 in the base.
  virtual int GetInsideFaces(int Index) const { return 0; }
};

// The error of a table lookup outside its table: ERangeError "Range check error".
[[noreturn]] void RaiseShapeDataRangeError();

// Index checked against a table of `ACount` entries.
inline int CheckShapeDataIndex(int AIndex, int ACount) {
  if (AIndex < 0 || AIndex >= ACount) RaiseShapeDataRangeError();
  return AIndex;
}

}  // namespace qvx
