#pragma once

// Dummy vertices for the general fuse: where a discrete poly-line runs along a straight edge for a
// while, a vertex at each place where such a run begins or ends, so that the fuse splits the
// straight edge exactly there. A chain of overlap handlers decides per pair of edges; each handler
// takes one combination of curve kinds.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include <memory>
#include <vector>

namespace qvx {

class ShapeSetByTShape;

// One link of the chain. The base handles nothing.
class GEOMBRIDGE_API OverlappingBaseClass {
public:
  OverlappingBaseClass() = default;
  OverlappingBaseClass(const OverlappingBaseClass&) = delete;
  OverlappingBaseClass& operator=(const OverlappingBaseClass&) = delete;
  virtual ~OverlappingBaseClass();
  // True when this link took the pair; vertices then holds its answer.
  virtual bool handle(const TopoDS_Shape& first, const TopoDS_Shape& second, std::vector<TopoDS_Vertex>& vertices);
  // The answer of the first link that takes the pair; empty when none does.
  std::vector<TopoDS_Vertex> detect(const TopoDS_Shape& first, const TopoDS_Shape& second);
  // Appends a link at the end of the chain; returns it.
  OverlappingBaseClass& append(std::unique_ptr<OverlappingBaseClass> link);

private:
  std::unique_ptr<OverlappingBaseClass> next;
};

// A straight edge against a poly-line edge: a vertex where each run of poly-line points on the
// edge starts or ends, unless the line's own end vertex lies there.
class GEOMBRIDGE_API OverlappingLineDiscreteEdgeClass : public OverlappingBaseClass {
public:
  bool handle(const TopoDS_Shape& first, const TopoDS_Shape& second, std::vector<TopoDS_Vertex>& vertices) override;
};

// Two poly-line edges: taken, without vertices.
class GEOMBRIDGE_API OverlappingDiscreteEdgeDiscreteEdgeClass : public OverlappingBaseClass {
public:
  bool handle(const TopoDS_Shape& first, const TopoDS_Shape& second, std::vector<TopoDS_Vertex>& vertices) override;
};

// The chain the intersector uses: base, line against poly-line, poly-line against poly-line.
GEOMBRIDGE_API std::unique_ptr<OverlappingBaseClass> makeOverlapChain();

// The points of the edge's poly-line curve in order (all of them, whatever the edge's range);
// empty for an edge without a curve or with another kind of curve.
GEOMBRIDGE_API std::vector<gp_Pnt> getPolylinePoints(const TopoDS_Edge& edge);

// Whether an end point of the edge lies on the segment from..to.
GEOMBRIDGE_API bool segmentTouchesEdgeEnds(const TopoDS_Edge& edge, const gp_Pnt& from, const gp_Pnt& to);

// The dummy vertices of the shapes, added to the set: nothing when no edge is a poly-line and no
// face lies on a discrete surface; otherwise the chain's answers for every pair of their edges.
GEOMBRIDGE_API void findOverlapDummies(const std::vector<TopoDS_Shape>& shapes, ShapeSetByTShape& dummies);

}  // namespace qvx
