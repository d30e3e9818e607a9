/*
 * Tells whether a closed loop of boundary nodes crosses itself in the UV plane, and reports the
 * edge pairs that do. The loop is turned into edges with bounding boxes, and a sweep over those
 * boxes passes candidate pairs to CGAL's predicates. The pairs found feed the log and, when a
 * debug folder is given, two Gmsh view files. Edge i runs from node i to the next node throughout,
 * so one index serves both the edge list and the loop.
 */
#include "geombridge/BoundaryIntersections.h"

#include "geombridge/ConversionLog.h"

// Open CASCADE's headers define a macro Handle(Class), which CGAL's own Handle names would invoke.
#pragma push_macro("Handle")
#undef Handle
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/intersections.h>
#pragma pop_macro("Handle")

#include <boost/format.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace qvx {

namespace boundary_intersections_detail {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using EdgePair = std::pair<std::size_t, std::size_t>;

// Shared by every call of the process, from any thread; both files of one call carry one number.
std::atomic<std::uint64_t> debugFileCounter{0};

// A horizontal or vertical edge has a box without height or width, which the sweep's closed
// comparisons still accept.
struct UvEdge {
  std::size_t from = 0;  // UV indices of the ends
  std::size_t to = 0;
  Kernel::Point_2 start, end;
  double uMin = 0, uMax = 0, vMin = 0, vMax = 0;
};

// Neighbours in the loop meet at their common node and must not be reported for it. UV indices are
// compared, not coordinates: in a loop with indices 4, 7, 9, 2 the edges 4-7 and 2-4 are skipped
// through index 4, while 4-7 and 9-2 go on to be tested.
bool shareNode(const UvEdge& a, const UvEdge& b) { return b.from == a.to || a.from == b.to; }

// Mere contact counts: (0,0)-(2,0) and (1,0)-(1,1) touch at (1,0) and give true. The kernel's
// predicates are exact, so no tolerance is involved. An edge of no length is tested as a point.
bool crosses(const UvEdge& a, const UvEdge& b) {
  const bool aPoint = a.start == a.end, bPoint = b.start == b.end;
  if (aPoint && bPoint) return a.start == b.start;
  if (aPoint) return CGAL::do_intersect(a.start, Kernel::Segment_2(b.start, b.end));
  if (bPoint) return CGAL::do_intersect(b.start, Kernel::Segment_2(a.start, a.end));
  return CGAL::do_intersect(Kernel::Segment_2(a.start, a.end), Kernel::Segment_2(b.start, b.end));
}

std::vector<UvEdge> uvEdges(const std::vector<BoundaryNode>& loop, const std::vector<gp_Pnt2d>& uvTable) {
  std::vector<UvEdge> edges(loop.size());
  for (std::size_t i = 0; i < loop.size(); ++i) {
    UvEdge& edge = edges[i];
    edge.from = loop[i].uvIndex;
    // The remainder closes the loop: with four nodes, edge 3 ends at node (3 + 1) % 4 = 0.
    edge.to = loop[(i + 1) % loop.size()].uvIndex;
    // at() throws std::out_of_range for an index outside the table, so the debug output can index
    // it unchecked later.
    const gp_Pnt2d& p = uvTable.at(edge.from);
    const gp_Pnt2d& q = uvTable.at(edge.to);
    // A NaN would break the ordering that the sweep's sort relies on, so it has to stop here.
    if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(q.X()) || !std::isfinite(q.Y()))
      throw std::invalid_argument("A boundary node has no finite UV point.");
    edge.start = Kernel::Point_2(p.X(), p.Y());
    edge.end = Kernel::Point_2(q.X(), q.Y());
    edge.uMin = std::min(p.X(), q.X());
    edge.uMax = std::max(p.X(), q.X());
    edge.vMin = std::min(p.Y(), q.Y());
    edge.vMax = std::max(p.Y(), q.Y());
  }
  return edges;
}

// The crossing pairs (lower edge index first), ascending. Edges are swept by their smallest u so
// that only edges whose boxes meet are tested; the result is that of testing every pair.
std::vector<EdgePair> crossingPairs(const std::vector<UvEdge>& edges) {
  std::vector<std::size_t> order(edges.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return edges[a].uMin < edges[b].uMin; });
  std::vector<EdgePair> pairs;
  for (std::size_t oi = 0; oi < order.size(); ++oi) {
    const UvEdge& a = edges[order[oi]];
    // Every later edge starts at least as far right, so the first one beyond a.uMax ends the
    // search. With u ranges 0-2, 5-6 and 1-3 for edges 0, 1 and 2 the order is 0, 2, 1, and only
    // the pair 0 and 2 gets past this condition.
    for (std::size_t oj = oi + 1; oj < order.size() && edges[order[oj]].uMin <= a.uMax; ++oj) {
      const UvEdge& b = edges[order[oj]];
      if (b.vMin > a.vMax || a.vMin > b.vMax) continue;
      // Sweep order need not follow loop order, so the indices are put in order here. As oj stays
      // above oi, a pair is met only once.
      const std::size_t first = std::min(order[oi], order[oj]), second = std::max(order[oi], order[oj]);
      if (shareNode(edges[first], edges[second]) || !crosses(edges[first], edges[second])) continue;
      pairs.emplace_back(first, second);
    }
  }
  // Makes the result independent of how the first sort placed edges with equal uMin.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// One Gmsh view of line segments: the first edge of each pair with value 0, the second with 1.
template <class Ends>
void writeView(const std::filesystem::path& path, const char* viewName, const std::vector<EdgePair>& pairs,
               Ends&& ends) {
  std::ofstream out(path);
  if (!out) return;
  // A global locale with a decimal comma would otherwise garble the comma-separated coordinates.
  out.imbue(std::locale::classic());
  out << std::setprecision(16);
  out << "View \"" << viewName << "\"{\n";
  for (const EdgePair& pair : pairs) {
    int value = 0;
    for (std::size_t edge : {pair.first, pair.second}) {
      const auto [p, q] = ends(edge);
      out << "SL(" << p.X() << ", " << p.Y() << ", " << p.Z() << ", " << q.X() << ", " << q.Y() << ", " << q.Z() << "){"
          << value << ", " << value << "};\n";
      ++value;
    }
  }
  out << "};\n";
}

std::string quotedPath(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::quoted(path.string());
  return text.str();
}

}  // namespace boundary_intersections_detail

// Returns true when no pair crosses. The outcome is logged either way, and the debug files never
// affect the result; bad indices or coordinates leave as exceptions from uvEdges.
bool checkBoundaryEdgeIntersections(const std::vector<BoundaryNode>& loop, const std::vector<gp_Pnt2d>& uvTable,
                                    ConversionLog& log, const std::optional<std::filesystem::path>& debugFolder) {
  namespace detail = boundary_intersections_detail;
  const std::vector<detail::UvEdge> edges = detail::uvEdges(loop, uvTable);
  const std::vector<detail::EdgePair> pairs = detail::crossingPairs(edges);
  if (!pairs.empty()) {
    log.writeWarning(
        (boost::format("%1% intersecting boundary edge pairs. Intersecting boundary edges may occur either because "
                       "of extremely short edges in the contour boundary of the surface, because of 'dirty' "
                       "triangles along the contour that do not actually belong to the surface, or because the "
                       "shape is not suitable to be parameterized as a single surface. Either simplify the surface, "
                       "clean up the triangulation along the contour, or subdivide the surface into multiple "
                       "surfaces.") %
         pairs.size())
            .str());
  } else {
    log.writeLine("0 intersecting boundary edge pairs");
  }
  if (pairs.empty() || !debugFolder) return pairs.empty();

  // Taken once per call and only when files are due, so both names match. Counting restarts at 0
  // in each process.
  const std::uint64_t number = detail::debugFileCounter.fetch_add(1);
  const std::filesystem::path xyzFile =
      *debugFolder / (boost::format("intersecting_edges_xyz__%1%.pos") % number).str();
  const std::filesystem::path uvFile = *debugFolder / (boost::format("intersecting_edges_uv__%1%.pos") % number).str();
  const std::size_t count = loop.size();
  detail::writeView(xyzFile, "intersecting UV contour edges XYZ counterparts", pairs,
                    [&](std::size_t edge) { return std::make_pair(loop[edge].point, loop[(edge + 1) % count].point); });
  // The UV points are drawn in the plane z = 0, because the view's line segments need three
  // coordinates.
  detail::writeView(uvFile, "intersecting UV contour edges", pairs, [&](std::size_t edge) {
    const gp_Pnt2d& p = uvTable[edges[edge].from];
    const gp_Pnt2d& q = uvTable[edges[edge].to];
    return std::make_pair(gp_Pnt(p.X(), p.Y(), 0.0), gp_Pnt(q.X(), q.Y(), 0.0));
  });
  for (const std::filesystem::path& file : {xyzFile, uvFile})
    log.writeLine((boost::format("Wrote out debug file '%1%'") % detail::quotedPath(file)).str());
  return false;
}

}  // namespace qvx
