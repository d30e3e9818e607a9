/*
 * Splits closed node loops at their corners into runs of nodes and builds a trimmed face from
 * finished wires. splitLoopsIntoEdges gathers the junctions over all loops at once, then takes the
 * loops one by one through splitLoopAtCorners and findStraightNodes, where StraightNodeFinder
 * drops the nodes that bend too little. The status map is carried from loop to loop, so an earlier
 * verdict on a point binds the later ones. The outer contour comes last in the split result, and
 * makeFaceFromWires likewise expects the outer wire last.
 */
#include "geombridge/TrimLoops.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopAbs.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Vec.hxx>

#include <cstddef>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace qvx {

namespace trim_loops {

// Both a negative node and one past the end raise std::out_of_range.
const gp_Pnt& pointOf(const std::vector<gp_Pnt>& points, std::int32_t node) {
  if (node < 0) throw std::out_of_range("node index out of range");
  return points.at(static_cast<std::size_t>(node));
}

// How far the path a, node, b turns at the node, in radians: 0 when it runs straight on, pi/2 at a
// right angle, pi when it doubles back.
double deviation(std::int32_t node, std::int32_t a, std::int32_t b, const std::vector<gp_Pnt>& points) {
  return std::numbers::pi - angleAtNode(node, a, b, points);
}

// A node that may be removed, with the kept neighbours its deviation was measured against.
struct Candidate {
  std::int32_t node = 0;
  std::int32_t previous = 0;
  std::int32_t next = 0;
  std::size_t previousPosition = 0;
  std::size_t nextPosition = 0;
};

// Smallest deviation first; equal deviations by loop position.
using CandidateQueue = std::map<std::pair<double, std::size_t>, Candidate>;

// Greedy thinning of one loop. It holds references to the loop, points and junctions, so these
// must outlive it.
class StraightNodeFinder {
public:
  StraightNodeFinder(const NodeLoop& loop, const std::vector<gp_Pnt>& points, const JunctionNodes& junctions)
      : loop(loop), points(points), junctions(junctions), n(loop.size()) {}

  std::set<std::int32_t> removeStraightNodes() {
    // The queue is emptied after each start, so one removal can spread along the loop before the
    // next node is looked at. A node whose direct neighbour is already gone is dropped again by
    // drain(); it was judged against kept neighbours when that neighbour went.
    for (std::size_t i = 0; i < n; ++i) {
      if (junctions.contains(loop[i])) continue;
      // Adding n keeps the unsigned subtraction from wrapping: with n = 5, position 0 has
      // neighbours 4 and 1, position 4 has 3 and 0.
      const std::size_t before = (i + n - 1) % n, after = (i + 1) % n;
      offer(i, before, after);
      drain();
    }
    return removed;
  }

private:
  void offer(std::size_t position, std::size_t before, std::size_t after) {
    const std::int32_t node = loop[position];
    if (junctions.contains(node)) return;
    const double d = deviation(node, loop[before], loop[after], points);
    if (d < StraightNodeAngleLimit) queue[{d, position}] = Candidate{node, loop[before], loop[after], before, after};
  }

  void drain() {
    while (!queue.empty()) {
      const auto first = queue.begin();
      const Candidate c = first->second;
      queue.erase(first);
      // A node can be queued several times with different neighbours. An entry that names a
      // removed node was measured against a shape that no longer exists; the removal that outdated
      // it has offered the node again.
      if (removed.contains(c.node) || removed.contains(c.previous) || removed.contains(c.next)) continue;
      removed.insert(c.node);
      // The gap changes the angle at both ends. If position 3 goes from between 2 and 4, then 2 is
      // measured against 1 and 4, and 4 against 2 and 5, so small bends add up until one exceeds
      // the limit.
      offer(c.previousPosition, keptBefore(c.previousPosition), c.nextPosition);
      offer(c.nextPosition, c.previousPosition, keptAfter(c.nextPosition));
    }
  }

  // The nearest position before (after) the given one whose node is kept; at most one round.
  std::size_t keptBefore(std::size_t position) const {
    std::size_t p = position;
    for (std::size_t step = 0; step < n; ++step) {
      p = (p + n - 1) % n;
      if (!removed.contains(loop[p])) return p;
    }
    return position;
  }
  std::size_t keptAfter(std::size_t position) const {
    std::size_t p = position;
    for (std::size_t step = 0; step < n; ++step) {
      p = (p + 1) % n;
      if (!removed.contains(loop[p])) return p;
    }
    return position;
  }

  const NodeLoop& loop;
  const std::vector<gp_Pnt>& points;
  const JunctionNodes& junctions;
  const std::size_t n;
  CandidateQueue queue;
  std::set<std::int32_t> removed;
};

}  // namespace trim_loops

// The result lies between 0 and pi and does not depend on the order of a and b. Angle raises for a
// vector of no length, so neither neighbour may coincide with the node.
double angleAtNode(std::int32_t node, std::int32_t a, std::int32_t b, const std::vector<gp_Pnt>& points) {
  using trim_loops::pointOf;
  const gp_Pnt& p = pointOf(points, node);
  return gp_Vec(p, pointOf(points, a)).Angle(gp_Vec(p, pointOf(points, b)));
}

// Counts occurrences over all loops together, so a node met twice within one loop is a junction
// too. The loops {1, 2, 3} and {3, 4, 5} give {3}.
JunctionNodes findJunctionNodes(const std::vector<NodeLoop>& loops) {
  std::unordered_set<std::int32_t> seen;
  JunctionNodes junctions;
  for (const NodeLoop& loop : loops)
    for (const std::int32_t node : loop)
      if (!seen.insert(node).second) junctions.insert(node);
  return junctions;
}

// Statuses are looked up by point, not by node index, and the first verdict on a point stands. A
// node removed here stays a corner if its point was already recorded as one; the opposite conflict
// throws.
std::set<std::int32_t> findStraightNodes(const NodeLoop& loop, const std::vector<gp_Pnt>& points,
                                         const JunctionNodes& junctions, CornerStatusMap& statuses) {
  const std::set<std::int32_t> removed = trim_loops::StraightNodeFinder(loop, points, junctions).removeStraightNodes();
  std::set<std::int32_t> straight;
  for (const std::int32_t node : loop) {
    const bool isRemoved = removed.contains(node);
    const auto [entry, added] =
        statuses.try_emplace(trim_loops::pointOf(points, node), isRemoved ? StraightPoint : CornerPoint);
    if (entry->second != StraightPoint) continue;
    if (!isRemoved) throw std::logic_error("Functionality is not implemented yet. Unexpected contour point status");
    straight.insert(node);
  }
  return straight;
}

// A run starts with a corner and goes on with the straight nodes after it. Nodes ahead of the
// first corner wait in prefix and end up in the last run, because the loop is closed. With corners
// 1 and 3, the loop 7, 1, 2, 3, 4 gives {1, 2}, {3, 4, 7}, {1}.
NodeRunList splitLoopAtCorners(const NodeLoop& loop, const std::vector<gp_Pnt>& points, const JunctionNodes& junctions,
                               CornerStatusMap& statuses) {
  const std::set<std::int32_t> straight = findStraightNodes(loop, points, junctions, statuses);
  NodeRunList runs;
  NodeRun prefix;
  for (const std::int32_t node : loop) {
    if (!straight.contains(node)) runs.push_back({node});
    else if (runs.empty()) prefix.push_back(node);
    else runs.back().push_back(node);
  }
  // Some node always stays a corner (the last one removed leaves its neighbours); an empty loop
  // gives no runs.
  if (runs.empty()) return runs;
  runs.back().insert(runs.back().end(), prefix.begin(), prefix.end());
  // The first corner is repeated as a run of its own, so that the end of an edge can be read as
  // the front of the next run.
  runs.push_back({runs.front().front()});
  return runs;
}

std::vector<NodeRunList> splitLoopsIntoEdges(const std::vector<NodeLoop>& loops, const NodeLoop& outerContour,
                                             const std::vector<gp_Pnt>& points, CornerStatusMap& statuses) {
  std::vector<NodeLoop> all = loops;
  all.push_back(outerContour);
  // Junctions must be known for all loops before the first one is split; otherwise a node shared
  // with a later loop could be removed from an earlier one.
  const JunctionNodes junctions = findJunctionNodes(all);
  std::vector<NodeRunList> result;
  result.reserve(all.size());
  for (const NodeLoop& loop : all) result.push_back(splitLoopAtCorners(loop, points, junctions, statuses));
  return result;
}

// The last wire bounds the face, the ones before it are holes. Builder.Shape() raises if the outer
// wire gives no face.
TopoDS_Face makeFaceFromWires(const Handle(Geom_Surface)& surface, const std::vector<TopoDS_Wire>& wires) {
  if (wires.empty()) throw std::invalid_argument("A face needs at least its outer wire.");
  const TopoDS_Wire& outer = wires.back();
  BRepBuilderAPI_MakeFace builder(surface, outer, Standard_True);
  bool reverseHoles = false;
  if (wires.size() > 1) {
    int count = 0;
    TopAbs_Orientation taken = TopAbs_FORWARD;
    for (TopExp_Explorer it(builder.Shape(), TopAbs_WIRE); it.More(); it.Next()) {
      ++count;
      taken = it.Current().Orientation();
    }
    // The builder may have turned the outer wire round to enclose a finite area. The holes are
    // then turned as well, so that they keep their sense relative to it.
    reverseHoles = count == 1 && TopAbs::Reverse(taken) == outer.Orientation();
  }
  for (std::size_t i = 0; i + 1 < wires.size(); ++i)
    builder.Add(reverseHoles ? TopoDS::Wire(wires[i].Reversed()) : wires[i]);
  return TopoDS::Face(builder.Shape());
}

}  // namespace qvx
