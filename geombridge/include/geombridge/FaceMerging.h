#pragma once

// Tidying of edges and faces after a modelling operation: consecutive edges of a wire that lie on
// one curve become one edge; two faces on one surface that share boundary edges become one face;
// faces are sewn into one shell and closed into a healed solid. The functions change the shapes
// they are given in place and report by their bool; failures are never errors.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/ShapeUtilities.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace qvx {

// Merges consecutive edges on one curve, pass by pass, rebuilding the wire after each pass; a wire
// of one edge stays untouched. False when a rebuild fails (the wire keeps its last good state).
GEOMBRIDGE_API bool mergeWireEdges(TopoDS_Shape& wire);
// One pass of pairwise merges over the sequence; true when at least one pair was merged.
GEOMBRIDGE_API bool mergeEdgePass(ShapeArray& edges);
// The edge on the first edge's curve from the far end of the first to the far end of the second,
// through their common vertex; false without a common vertex or a common curve.
GEOMBRIDGE_API bool mergeEdges(const TopoDS_Edge& first, const TopoDS_Edge& second, TopoDS_Edge& merged);
// Both edges have no 3D curve, or their curves (over their own ranges) have the same definition.
GEOMBRIDGE_API bool haveSameCurve(const TopoDS_Edge& first, const TopoDS_Edge& second);

// Closed loops chained from a pool of edges (edges meet where they share a vertex).
class GEOMBRIDGE_API EdgeLoopBuilder {
public:
  explicit EdgeLoopBuilder(ShapeArray edges) : pool(std::move(edges)) {}
  // Builds every closed chain of the pool into a wire; open chains are dropped. The wire with the
  // largest bounding-box diagonal comes first. False when the pool holds an edge with more than two
  // connections or no loop results.
  bool buildWiresFromEdges();
  // The chain of edges connected to the first edge of the pool, taken out of the pool.
  bool extractChain(ShapeArray& chain);
  // Takes every pool edge that shares a vertex with the edge.
  void takeNeighbours(const TopoDS_Shape& edge, ShapeArray& taken);
  // The pool edge at the position (the last edge moves into its place); null past the end.
  TopoDS_Shape takeEdge(std::size_t position);
  const ShapeArray& getWires() const { return wires; }

private:
  ShapeArray pool;
  ShapeArray wires;
};

// Whether every edge has between minimum and maximum connections to the others (a closed edge
// counts two for itself).
GEOMBRIDGE_API bool edgeConnectionsInRange(const ShapeArray& edges, int minimum, int maximum);

// Replaces two faces on one surface by one face bounded by the edges they do not share (the
// largest loop outside, the others as holes); with face2 null, face1 is rebuilt from its boundary.
class GEOMBRIDGE_API FaceMerger {
public:
  FaceMerger(const TopoDS_Shape& face1, const TopoDS_Shape& face2) : face1(face1), face2(face2) {}
  // True when more than one boundary edge was collected.
  bool collectBoundaryEdges();
  // True when at least one closed loop was built.
  bool buildWires();
  bool buildMergedFace(TopoDS_Shape& face);
  // Appends the edges of the face's wires that the map does not hold and that were not collected
  // already.
  void addEdgesNotIn(const TopoDS_Shape& face, const TopTools_IndexedMapOfShape& excluded);

  const ShapeArray& getEdges() const { return edges; }
  const ShapeArray& getWires() const { return wires; }

private:
  TopoDS_Shape face1;
  TopoDS_Shape face2;
  ShapeArray edges;
  ShapeArray wires;
};

GEOMBRIDGE_API bool mergeFacePair(const TopoDS_Shape& first, const TopoDS_Shape& second, TopoDS_Shape& merged);
// Rebuilds the face from its own boundary.
GEOMBRIDGE_API bool rebuildFace(TopoDS_Shape& face);
// Merges each pair of faces on one surface that share an edge of exactly these two faces (each face
// once per call) and sews the rest around them; with makeSolid the sewn shell is closed into a
// healed solid. True when something was merged (and, with makeSolid, the solid was made). Callers
// repeat it while it answers true.
GEOMBRIDGE_API bool mergeFacePairs(TopoDS_Shape& shape, bool makeSolid);
// Rebuilds every face, sews them into a shell and, when the shell closes, makes the shape a healed
// solid; otherwise the shape stays as it was.
GEOMBRIDGE_API void sewFacesIntoSolid(TopoDS_Shape& shape);
// Sews the replacement faces and copies of the shape's faces not left out (tolerance 1e-6) and
// makes the shape the sewn result.
GEOMBRIDGE_API void sewWithReplacements(TopoDS_Shape& shape, const ShapeArray& replacements,
                                        const TopTools_MapOfShape& leaveOut);

// The tolerance of sewing faces back together.
inline constexpr double SewingTolerance = 1e-6;

}  // namespace qvx
