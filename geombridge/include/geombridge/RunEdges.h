#pragma once

// Edges and wires on a discrete surface from node runs. A loop of surface nodes is handed over as
// runs whose first nodes are the loop's corners; each run with the first node of the next run
// becomes one edge: a poly-line through the nodes' 3D points, with the poly-line through their
// parameter points as its curve on the surface. The edges of a loop then form one wire.

#include "geombridge/GeomBridgeExport.h"

#include <Geom_Surface.hxx>
#include <NCollection_Array1.hxx>
#include <NCollection_DataMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace qvx {

class InternalShapesFactory;

// Node indices into the surface's coordinate arrays (the arrays' own index range).
using NodeRun = std::vector<std::int32_t>;
// Runs in loop order; a closed loop ends with a run of its first node alone.
using NodeRunList = std::vector<NodeRun>;

// The edges of one loop.
struct GEOMBRIDGE_API RunEdge {
  TopoDS_Edge edge;
  // The loop's nodes at the edge's start and end, in the edge's own direction.
  std::int32_t startNode = 0;
  std::int32_t endNode = 0;
  // The two nodes, smaller first.
  std::pair<std::int32_t, std::int32_t> key() const;
};

struct GEOMBRIDGE_API RunEdgeSet {
  // A copy of the loop's runs, so that the set does not depend on the caller's loops.
  NodeRunList runs;
  // Per node the edges that start or end there, in creation order (a closed edge twice).
  std::map<std::int32_t, std::vector<TopoDS_Edge>> nodeEdges;
  // Every distinct edge (by its underlying shape) once, in creation order.
  std::vector<RunEdge> edgeNodes;
  NCollection_DataMap<TopoDS_Shape, std::size_t, TopTools_ShapeMapHasher> edgePositions;
};

// One set per loop, in loop order. A loop of fewer than two runs gets an empty set. An empty run
// raises std::out_of_range, a node outside the coordinate arrays Standard_OutOfRange
// "NCollection_Array1::Value".
GEOMBRIDGE_API std::vector<RunEdgeSet> buildRunEdges(const std::vector<NodeRunList>& loops,
                                                     const NCollection_Array1<gp_Pnt2d>& uvPoints,
                                                     const NCollection_Array1<gp_Pnt>& points,
                                                     const Handle(Geom_Surface)& surface,
                                                     InternalShapesFactory& factory);

// One wire per set, in set order. A set without edges raises std::out_of_range; an edge listed at
// a node it does not touch raises std::logic_error "An edge could not be connected to the wire.".
GEOMBRIDGE_API std::vector<TopoDS_Wire> buildRunWires(const std::vector<RunEdgeSet>& sets);

// The edge joining the first nodes of runs 0 and 1, oriented from run 0's node to run 1's.
GEOMBRIDGE_API void findFirstWireEdge(const RunEdgeSet& set, TopoDS_Edge& edge, std::int32_t& startNode,
                                      std::int32_t& endNode);

}  // namespace qvx
