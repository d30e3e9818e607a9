// The polygon in which a plane cuts one cell. The caller fills in the cut
// point of every edge of the cell's shape (its model and local coordinates);
// CreatePolygon chains the cut edges face by face into a closed polygon and
// drops corners that coincide; the polygon then becomes an outline (GetPolygon)
// or the cut polygon of a soil element with corner, side-middle and centre
// points (CreateCrossSectionSoilElem).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Poly.h"
#include "core/QvxPoint.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "model/ShapeData.h"
#include "runtime/Object.h"

namespace qvx {

// The cut point of one edge.
struct TEdgeRec {
  TQvxPointRec LocalPos;  // in the cell's local coordinates
  TQvxPointRec Coord;     // in model coordinates
  bool Used = false;      // the edge is cut
};

// The two cut edges of one face (-1: none).
struct TFaceEdgesRec {
  std::int32_t Edge1 = -1;
  std::int32_t Edge2 = -1;
};

class TSoilCSHelper : public TObject {
public:
  // The shape stays the caller's.
  explicit TSoilCSHelper(const TShapeData& AShapeData);
  std::string ClassName() const override { return "TSoilCSHelper"; }
  // Serves another cell (of this or another shape), keeping the buffers: the
  // edge records are cleared.
  void Reset(const TShapeData& AShapeData);

  // True when the cut edges chain into a closed polygon (then PolyNodes and
  // NrNodes describe it: its edge numbers, the last repeating the first).
  // A face with more than two cut edges keeps its first and its last.
  bool CreatePolygon();
  // The polygon's points, the closing repeat included (the caller's).
  std::unique_ptr<TPoly> GetPolygon() const;
  // The cut polygon of the element: corners, the middles of the sides and, for
  // four or five corners, the centre (6, 9 or 11 points); six or more corners
  // get corners and side middles only.
  std::unique_ptr<TCrossSectionSoilElem> CreateCrossSectionSoilElem(TSoilElem* ASoilElem) const;

  // Corners closer than this merge into one (the cut's length scale).
  double MergeDistance = 1e-5;
  // One entry per edge of the shape, filled by the caller.
  std::vector<TEdgeRec> EdgeFac;
  std::int32_t NrNodes = 0;
  std::vector<std::int32_t> PolyNodes;

private:
  void CollectFaceEdges();
  int FindStartFace() const;
  int FindNextFace(int ACurrentFace, std::int32_t AEdge) const;
  void RemoveCoincidentPolygonNodes();
  const TEdgeRec& Entry(int AIndex) const;

  const TShapeData* FShapeData;
  std::vector<TFaceEdgesRec> FFaceEdges;
};

}  // namespace qvx
