#include "geombridge/RunEdges.h"

#include "geombridge/InternalShapesFactory.h"
#include "geombridge/QvxGeometry.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <Standard_OutOfRange.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <stdexcept>

namespace qvx {

namespace run_edges_detail {

constexpr double PCurveTolerance = 1e-7;
constexpr const char* NotConnected = "An edge could not be connected to the wire.";

// The array's value at a node, checked also where Open CASCADE's own range check is compiled out.
template <class Point>
const Point& valueAt(const NCollection_Array1<Point>& array, std::int32_t node) {
  if (node < array.Lower() || node > array.Upper()) throw Standard_OutOfRange("NCollection_Array1::Value");
  return array.Value(node);
}

template <class Point>
NCollection_Array1<Point> reversed(const NCollection_Array1<Point>& array) {
  NCollection_Array1<Point> result(array.Lower(), array.Upper());
  for (int i = array.Lower(); i <= array.Upper(); ++i) result(array.Upper() - i + array.Lower()) = array(i);
  return result;
}

// The edge of one run and the first node of the next, with its curve on the surface.
RunEdge makeRunEdge(const NodeRun& run, std::int32_t endNode, const NCollection_Array1<gp_Pnt2d>& uvPoints,
                    const NCollection_Array1<gp_Pnt>& points, const Handle(Geom_Surface)& surface,
                    InternalShapesFactory& factory) {
  const std::int32_t startNode = run.at(0);
  const int count = static_cast<int>(run.size()) + 1;
  NCollection_Array1<gp_Pnt2d> uv(1, count);
  NCollection_Array1<gp_Pnt> xyz(1, count);
  for (int i = 1; i <= count; ++i) {
    const std::int32_t node = i < count ? run[static_cast<std::size_t>(i - 1)] : endNode;
    uv.SetValue(i, valueAt(uvPoints, node));
    xyz.SetValue(i, valueAt(points, node));
  }
  const TopoDS_Vertex first = factory.getVertex(xyz.First());
  const TopoDS_Vertex last = factory.getVertex(xyz.Last());
  const CurveRef curve = factory.makeCurve(xyz);
  const TopoDS_Edge edge = factory.makeEdge({curve.curve, curve.orientation, first, last});
  // A curve on a surface follows the parameter of the edge's 3D curve, whatever way the loop
  // runs along it: for a curve another face made in the opposite direction, the parameter points
  // are taken in that direction too.
  Handle(Geom2d_QVX_PolyLine) pcurve = curve.orientation == TopAbs_REVERSED
                                           ? new Geom2d_QVX_PolyLine(reversed(xyz), reversed(uv))
                                           : new Geom2d_QVX_PolyLine(xyz, uv);
  BRep_Builder().UpdateEdge(edge, pcurve, surface, TopLoc_Location(), PCurveTolerance);
  return {edge, startNode, endNode};
}

const RunEdge& runEdgeOf(const RunEdgeSet& set, const TopoDS_Shape& edge) {
  const std::size_t* position = set.edgePositions.Seek(edge);
  if (position == nullptr) throw std::logic_error(NotConnected);
  return set.edgeNodes[*position];
}

}  // namespace run_edges_detail

std::pair<std::int32_t, std::int32_t> RunEdge::key() const {
  return {std::min(startNode, endNode), std::max(startNode, endNode)};
}

std::vector<RunEdgeSet> buildRunEdges(const std::vector<NodeRunList>& loops,
                                      const NCollection_Array1<gp_Pnt2d>& uvPoints,
                                      const NCollection_Array1<gp_Pnt>& points, const Handle(Geom_Surface)& surface,
                                      InternalShapesFactory& factory) {
  std::vector<RunEdgeSet> result;
  result.reserve(loops.size());
  for (const NodeRunList& loop : loops) {
    RunEdgeSet set;
    set.runs = loop;
    for (std::size_t k = 0; k + 1 < loop.size(); ++k) {
      const std::int32_t endNode = loop.at(k + 1).at(0);
      RunEdge runEdge = run_edges_detail::makeRunEdge(loop[k], endNode, uvPoints, points, surface, factory);
      set.nodeEdges[runEdge.startNode].push_back(runEdge.edge);
      set.nodeEdges[runEdge.endNode].push_back(runEdge.edge);
      if (!set.edgePositions.IsBound(runEdge.edge)) {
        set.edgePositions.Bind(runEdge.edge, set.edgeNodes.size());
        set.edgeNodes.push_back(std::move(runEdge));
      }
    }
    result.push_back(std::move(set));
  }
  return result;
}

void findFirstWireEdge(const RunEdgeSet& set, TopoDS_Edge& edge, std::int32_t& startNode, std::int32_t& endNode) {
  const NodeRunList& runs = set.runs;
  const std::int32_t a = runs.at(0).at(0);
  const std::int32_t b = runs.at(1).at(0);
  for (const RunEdge& candidate : set.edgeNodes) {
    if (candidate.startNode == a && candidate.endNode == b) {
      edge = candidate.edge;
    } else if (candidate.startNode == b && candidate.endNode == a) {
      edge = TopoDS::Edge(candidate.edge.Reversed());
    } else {
      continue;
    }
    startNode = a;
    endNode = b;
    return;
  }
  throw std::logic_error(run_edges_detail::NotConnected);
}

std::vector<TopoDS_Wire> buildRunWires(const std::vector<RunEdgeSet>& sets) {
  std::vector<TopoDS_Wire> result;
  result.reserve(sets.size());
  for (const RunEdgeSet& set : sets) {
    TopoDS_Edge first;
    std::int32_t startNode = 0, current = 0;
    findFirstWireEdge(set, first, startNode, current);
    BRepBuilderAPI_MakeWire maker;
    maker.Add(first);
    std::vector<bool> used(set.edgeNodes.size(), false);
    used[set.edgePositions.Find(first)] = true;
    std::size_t usedCount = 1;
    TopoDS_Edge previous = first;
    while (usedCount < set.edgeNodes.size()) {
      // The next unused edge at the current node; the node's list is read afresh after each step,
      // so a loop that passes a node twice is followed as well.
      bool added = false;
      for (const TopoDS_Edge& edge : set.nodeEdges.at(current)) {
        const std::size_t position = set.edgePositions.Find(edge);
        if (edge.IsSame(previous) || used[position]) continue;
        const RunEdge& info = run_edges_detail::runEdgeOf(set, edge);
        TopoDS_Edge oriented = edge;
        if (current == info.startNode) {
          current = info.endNode;
        } else if (current == info.endNode) {
          oriented.Reverse();
          current = info.startNode;
        } else {
          throw std::logic_error(run_edges_detail::NotConnected);
        }
        maker.Add(oriented);
        used[position] = true;
        ++usedCount;
        previous = edge;
        added = true;
        break;
      }
      // Edges that do not form one chain: stop rather than search forever.
      if (!added) throw std::logic_error(run_edges_detail::NotConnected);
    }
    result.push_back(maker.Wire());
  }
  return result;
}

}  // namespace qvx
