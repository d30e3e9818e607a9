#pragma once

// Preparing the sections of a loft: the two boundary loops facing each other when a gap between two
// surfaces is to be bridged, and the order of the sections along the shortest route through their
// centres of mass.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace qvx {

// An edge of the face-edge graph: the edge as first met, whether another face uses it too, and its
// end points (indices into the graph's points).
struct GEOMBRIDGE_API GraphEdge {
  TopoDS_Edge edge;
  bool shared = false;
  std::size_t startPoint = 0;
  std::size_t endPoint = 0;
};

// The faces of some shapes with their edges: every face in input order, the distinct edges in the
// order first met, the distinct end points (within 1e-7) and, per face, its edge indices ascending.
struct GEOMBRIDGE_API FaceEdgeGraph {
  std::vector<TopoDS_Face> faces;
  std::vector<GraphEdge> edges;
  std::vector<gp_Pnt> points;
  std::vector<std::vector<std::size_t>> faceEdges;
};

// The graph of every face of the shapes (explorer order) and its edges (connection order). Edges
// that coincide exactly count as one, shared edge. A part that is not a face or an edge where one
// is expected raises Standard_TypeMismatch.
GEOMBRIDGE_API FaceEdgeGraph buildFaceEdgeGraph(const std::vector<TopoDS_Shape>& inputs);

// The two loop sections between two surfaces: the faces split into the group connected through
// shared edges to the first face and the rest; of the closed boundary wires of each part, the pair
// whose centres of mass lie nearest (the last of pairs equal within 1e-7), the first part's wire
// first. Empty when either part or either part's closed boundary wires are missing.
GEOMBRIDGE_API std::vector<TopoDS_Wire> sectionsFromFaces(const FaceEdgeGraph& graph);

// A route through points: their indices from the first point of the route to the last, and the
// summed distances along it.
struct GEOMBRIDGE_API Route {
  std::vector<std::size_t> indices;
  double length = 0.0;
};

// The shortest route through a few points, following each point's two nearest neighbours. The
// search branches twice per point, so it is meant for the sections of one loft, not for clouds.
class GEOMBRIDGE_API RouteFinder {
public:
  static constexpr std::int64_t NoNeighbour = -1;
  static constexpr double NoDistance = std::numeric_limits<double>::max();

  struct Node {
    std::size_t index = 0;
    std::int64_t nearest = NoNeighbour;
    std::int64_t secondNearest = NoNeighbour;
    double nearestDistance = NoDistance;
    double secondNearestDistance = NoDistance;
  };

  explicit RouteFinder(std::vector<gp_Pnt> points);

  // The shortest route of positive length found from any start, the one whose first point lies
  // highest (then lowest y, lowest x) among routes equal within 1e-7. Two points: both, the higher
  // one first; fewer: empty. It may miss points when the neighbour links do not reach them all.
  // Raises std::logic_error "RouteFinder failed to added a node to the shortest list." when its
  // bookkeeping is inconsistent.
  Route findRoute() const;

  const std::vector<Node>& getNodes() const { return nodes; }

private:
  Route routeFrom(std::size_t node, std::vector<std::size_t> remaining) const;
  Route bestOf(const std::vector<Route>& routes) const;

  std::vector<gp_Pnt> points;
  std::vector<Node> nodes;
};

}  // namespace qvx
