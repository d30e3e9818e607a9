/*
 * Derives loft sections from faces and works out the order in which sections are joined.
 * buildFaceEdgeGraph stores coincident edges once and marks those met again; sectionsFromFaces
 * splits that graph into the faces connected to face 0 and the rest, collects the closed boundary
 * wires of both, and returns the pair with the closest centres. RouteFinder works on points
 * instead: its constructor stores two near neighbours per point, and findRoute searches the chains
 * through them for a short one visiting every point. Both treat lengths within 1e-7 as equal.
 */
#include "geombridge/LoftSections.h"

#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qvx {

namespace loft_sections_detail {

constexpr double LinearTolerance = 1e-7;

// Returns the index of the first stored point within 1e-7, so edges meeting at a corner get equal
// point indices and touches can compare integers instead of coordinates.
std::size_t findOrAddPoint(std::vector<gp_Pnt>& points, const gp_Pnt& point) {
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].Distance(point) <= LinearTolerance) return i;
  points.push_back(point);
  return points.size() - 1;
}

// A coincident edge is stored once: meeting it again only marks the stored copy shared and hands
// back its index. That common index links two faces, and the shared flag keeps the edge out of the
// boundary wires.
std::size_t addGraphEdge(FaceEdgeGraph& graph, const TopoDS_Edge& edge) {
  for (std::size_t i = 0; i < graph.edges.size(); ++i) {
    if (areEdgesCoincident(graph.edges[i].edge, edge, 0.0)) {
      graph.edges[i].shared = true;
      return i;
    }
  }
  gp_Pnt first, last;
  getEdgeEndPoints(edge, first, last);
  GraphEdge added;
  added.edge = edge;
  added.startPoint = findOrAddPoint(graph.points, first);
  added.endPoint = findOrAddPoint(graph.points, last);
  graph.edges.push_back(added);
  return graph.edges.size() - 1;
}

// Whether the two ascending edge lists have an index in common.
bool facesShareEdge(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&b](std::size_t index) { return std::binary_search(b.begin(), b.end(), index); });
}

// The faces connected through shared edges to face 0 (in the order taken) and the rest (ascending).
void splitFirstGroup(const FaceEdgeGraph& graph, std::vector<std::size_t>& group, std::vector<std::size_t>& rest) {
  // Face 0 must exist, as it seeds the group; sectionsFromFaces returns early on an empty graph.
  std::vector<bool> taken(graph.faces.size(), false);
  group.assign(1, 0);
  taken[0] = true;
  // Passes repeat until one adds nothing, because a face can be linked through a later one. If
  // face 1 touches only face 2 and face 2 touches face 0, the first pass takes 2 and the second
  // takes 1.
  for (bool grown = true; grown;) {
    grown = false;
    for (std::size_t candidate = 0; candidate < graph.faces.size(); ++candidate) {
      if (taken[candidate]) continue;
      for (const std::size_t member : group) {
        if (!facesShareEdge(graph.faceEdges[member], graph.faceEdges[candidate])) continue;
        group.push_back(candidate);
        taken[candidate] = true;
        grown = true;
        // Leaving the loop here is required: push_back may have reallocated group, which
        // invalidates the iterators of this range loop.
        break;
      }
    }
  }
  rest.clear();
  for (std::size_t i = 0; i < graph.faces.size(); ++i)
    if (!taken[i]) rest.push_back(i);
}

bool touches(const GraphEdge& a, const GraphEdge& b) {
  if (a.edge.IsEqual(b.edge)) return false;
  return a.startPoint == b.startPoint || a.startPoint == b.endPoint || a.endPoint == b.startPoint ||
         a.endPoint == b.endPoint;
}

// The closed wires formed by the edges of the faces that no other face uses.
std::vector<TopoDS_Wire> closedBoundaryWires(const FaceEdgeGraph& graph, const std::vector<std::size_t>& faces) {
  std::vector<std::size_t> remaining;
  for (const std::size_t face : faces)
    for (const std::size_t edge : graph.faceEdges[face])
      if (!graph.edges[edge].shared) remaining.push_back(edge);
  std::vector<TopoDS_Wire> wires;
  while (!remaining.empty()) {
    std::vector<std::size_t> chain{remaining.front()};
    remaining.erase(remaining.begin());
    for (bool grown = true; grown;) {
      grown = false;
      for (auto it = remaining.begin(); it != remaining.end();) {
        const GraphEdge& candidate = graph.edges[*it];
        const bool joins = std::any_of(chain.begin(), chain.end(),
                                       [&](std::size_t member) { return touches(graph.edges[member], candidate); });
        if (joins) {
          chain.push_back(*it);
          it = remaining.erase(it);
          grown = true;
        } else {
          ++it;
        }
      }
    }
    // The chain is in discovery order, not in order along the wire, so the edges go to the maker
    // as one list for it to connect. Chains that give no wire or an open one are dropped without
    // an error.
    TopTools_ListOfShape edges;
    for (const std::size_t member : chain) edges.Append(graph.edges[member].edge);
    BRepBuilderAPI_MakeWire maker;
    maker.Add(edges);
    if (!maker.IsDone() || maker.Error() != BRepBuilderAPI_WireDone) continue;
    const TopoDS_Wire wire = maker.Wire();
    if (!wire.IsNull() && BRep_Tool::IsClosed(wire)) wires.push_back(wire);
  }
  return wires;
}

gp_Pnt centreOfMass(const TopoDS_Shape& wire) {
  GProp_GProps properties;
  BRepGProp::LinearProperties(wire, properties);
  return properties.CentreOfMass();
}

// a lies above b: greater z, then smaller y, then smaller x, each beyond 1e-7.
bool liesAbove(const gp_Pnt& a, const gp_Pnt& b) {
  if (std::abs(a.Z() - b.Z()) > LinearTolerance) return a.Z() > b.Z();
  if (std::abs(a.Y() - b.Y()) > LinearTolerance) return a.Y() < b.Y();
  if (std::abs(a.X() - b.X()) > LinearTolerance) return a.X() < b.X();
  return false;
}

}  // namespace loft_sections_detail

FaceEdgeGraph buildFaceEdgeGraph(const std::vector<TopoDS_Shape>& inputs) {
  FaceEdgeGraph graph;
  for (const TopoDS_Shape& input : inputs) {
    for (const TopoDS_Shape& face : collectSubShapes(input, TopAbs_FACE)) {
      graph.faces.push_back(TopoDS::Face(face));
      std::vector<std::size_t> edges;
      for (const TopoDS_Shape& edge : getOrderedEdges(face))
        edges.push_back(loft_sections_detail::addGraphEdge(graph, TopoDS::Edge(edge)));
      // facesShareEdge runs a binary search on these lists and needs them ascending.
      std::sort(edges.begin(), edges.end());
      graph.faceEdges.push_back(std::move(edges));
    }
  }
  return graph;
}

// Gives either nothing or two wires, the first from the group of face 0. Nothing comes back when
// all faces are connected or when one side has no closed boundary.
std::vector<TopoDS_Wire> sectionsFromFaces(const FaceEdgeGraph& graph) {
  using namespace loft_sections_detail;
  if (graph.faces.empty()) return {};
  std::vector<std::size_t> group, rest;
  splitFirstGroup(graph, group, rest);
  if (group.empty() || rest.empty()) return {};
  const std::vector<TopoDS_Wire> a = closedBoundaryWires(graph, group);
  const std::vector<TopoDS_Wire> b = closedBoundaryWires(graph, rest);
  if (a.empty() || b.empty()) return {};
  std::vector<gp_Pnt> centresB;
  for (const TopoDS_Wire& wire : b) centresB.push_back(centreOfMass(wire));
  double best = RouteFinder::NoDistance;
  std::size_t bestA = 0, bestB = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const gp_Pnt centreA = centreOfMass(a[i]);
    for (std::size_t j = 0; j < b.size(); ++j) {
      const double distance = centreA.Distance(centresB[j]);
      // A distance within 1e-7 of the best also replaces it, so the last of several equal pairs
      // wins: of 5, 3 and 3 the third is taken.
      if (distance < best - LinearTolerance || std::abs(distance - best) <= LinearTolerance) {
        best = distance;
        bestA = i;
        bestB = j;
      }
    }
  }
  return {a[bestA], b[bestB]};
}

// ---- RouteFinder ----

RouteFinder::RouteFinder(std::vector<gp_Pnt> routePoints) : points(std::move(routePoints)) {
  using loft_sections_detail::LinearTolerance;
  const auto near = [](double d, double reference) {
    return d <= reference || std::abs(d - reference) <= LinearTolerance;
  };
  nodes.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    Node& node = nodes[i];
    node.index = i;
    for (std::size_t j = 0; j < points.size(); ++j) {
      if (j == i) continue;
      const auto other = static_cast<std::int64_t>(j);
      const double d = points[i].Distance(points[j]);
      if (near(d, node.nearestDistance) && other != node.secondNearest) {
        // The old nearest moves down before it is overwritten, but only if it beats the current
        // second. With a nearest of 5 and a farther second, a distance of 3 moves the 5 down, and
        // a later 4 then replaces the 5 as second.
        if (node.nearestDistance < node.secondNearestDistance - LinearTolerance) {
          node.secondNearest = node.nearest;
          node.secondNearestDistance = node.nearestDistance;
        }
        node.nearest = other;
        node.nearestDistance = d;
      }
      if (near(d, node.secondNearestDistance) && other != node.nearest) {
        node.secondNearest = other;
        node.secondNearestDistance = d;
      }
    }
  }
}

Route RouteFinder::findRoute() const {
  using loft_sections_detail::liesAbove;
  if (points.size() < 2) return {};
  if (points.size() == 2) {
    const bool firstAbove = liesAbove(points[0], points[1]);
    Route route;
    route.indices = firstAbove ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{1, 0};
    route.length = points[0].Distance(points[1]);
    return route;
  }
  std::vector<std::size_t> all(points.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  std::vector<Route> routes;
  // Each point is tried as the end of the route, because routeFrom puts its own node last. For
  // points at heights 0, 1 and 3 the routes {2, 1, 0} and {0, 1, 2} both measure 3, and bestOf
  // keeps the one that begins at the top.
  for (std::size_t start = 0; start < points.size(); ++start) routes.push_back(routeFrom(start, all));
  return bestOf(routes);
}

// Returns a chain that visits every index in remaining and ends at node, moving only between
// stored neighbours, or an empty route if it finds none. The list is passed by value because each
// branch removes its own nodes.
Route RouteFinder::routeFrom(std::size_t node, std::vector<std::size_t> remaining) const {
  const auto position = std::find(remaining.begin(), remaining.end(), node);
  if (position == remaining.end()) return {};
  if (remaining.size() == 1) return Route{{node}, 0.0};
  remaining.erase(position);
  const Node& current = nodes[node];
  std::vector<Route> routes;
  for (const std::int64_t neighbour : {current.nearest, current.secondNearest}) {
    Route route = neighbour == NoNeighbour ? Route{} : routeFrom(static_cast<std::size_t>(neighbour), remaining);
    // A non-empty sub-route ends at the neighbour it was asked for, so the joining distance is
    // already stored. An empty one is a dead end: it becomes a lone node of length 0, which bestOf
    // discards.
    if (!route.indices.empty()) {
      const auto last = static_cast<std::int64_t>(route.indices.back());
      if (last == current.nearest) route.length += current.nearestDistance;
      else if (last == current.secondNearest) route.length += current.secondNearestDistance;
      else throw std::logic_error("RouteFinder failed to added a node to the shortest list.");
    }
    route.indices.push_back(node);
    routes.push_back(std::move(route));
  }
  return bestOf(routes);
}

Route RouteFinder::bestOf(const std::vector<Route>& routes) const {
  using namespace loft_sections_detail;
  const Route* best = nullptr;
  for (const Route& route : routes) {
    if (route.length <= LinearTolerance) continue;
    // On equal lengths the route whose first point lies higher wins, which settles the choice
    // between a route and its reverse.
    if (best == nullptr || route.length < best->length - LinearTolerance) {
      best = &route;
    } else if (std::abs(route.length - best->length) <= LinearTolerance &&
               liesAbove(points[route.indices.front()], points[best->indices.front()])) {
      best = &route;
    }
  }
  return best != nullptr ? *best : Route{};
}

}  // namespace qvx
