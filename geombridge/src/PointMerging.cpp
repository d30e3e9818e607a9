/*
 * Collapses near-duplicate points into representatives: the input is sorted and stripped of exact
 * duplicates, a k-d tree is built over the rest, and each point still unmapped claims its
 * neighbours. A final pass over the map checks that every representative maps to itself.
 */
#include "PointMerging.h"

#pragma push_macro("Handle")
#undef Handle
#include <CGAL/Orthogonal_incremental_neighbor_search.h>
#include <CGAL/Search_traits_3.h>
#include <CGAL/Simple_cartesian.h>
#pragma pop_macro("Handle")

#include <algorithm>
#include <stdexcept>

namespace qvx {

namespace point_merging_detail {

using Kernel = CGAL::Simple_cartesian<double>;
using Point = Kernel::Point_3;
using Traits = CGAL::Search_traits_3<Kernel>;
using NeighbourSearch = CGAL::Orthogonal_incremental_neighbor_search<Traits>;
using Tree = NeighbourSearch::Tree;

constexpr unsigned kBucketSize = 10;

MergePoint toMergePoint(const Point& p) { return {p.x(), p.y(), p.z()}; }

}  // namespace point_merging_detail

std::map<MergePoint, MergePoint> buildMergeMap(const std::vector<MergePoint>& points, double tolerance) {
  using namespace point_merging_detail;
  std::vector<MergePoint> distinct = points;
  std::sort(distinct.begin(), distinct.end());
  // std::unique drops only adjacent equals, so the sort must come first; it also fixes which point
  // of a cluster becomes the representative.
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::map<MergePoint, MergePoint> merged;
  if (distinct.empty()) return merged;

  std::vector<Point> treePoints;
  treePoints.reserve(distinct.size());
  for (const MergePoint& p : distinct) treePoints.emplace_back(p.x, p.y, p.z);
  Tree tree(treePoints.begin(), treePoints.end(), Tree::Splitter(kBucketSize));
  tree.build();

  // The search reports squared distances.
  const double squaredTolerance = tolerance * tolerance;
  for (const MergePoint& point : distinct) {
    if (merged.count(point) != 0) continue;
    merged[point] = point;
    NeighbourSearch search(tree, Point(point.x, point.y, point.z), 0.0, true);
    // Neighbours arrive by increasing distance, so the first one out of range ends the loop. With
    // tolerance 1 and x = 0, 0.6, 1.2, the point 0.6 goes first to 0 and then to 1.2.
    for (auto it = search.begin(); it != search.end() && it->second < squaredTolerance; ++it) {
      const MergePoint neighbour = toMergePoint(it->first);
      if (neighbour != point) merged[neighbour] = point;
    }
  }
  for (const auto& [point, representative] : merged) {
    const MergePoint& next = merged.at(representative);
    if (merged.at(next) != next) throw std::logic_error("ERROR: double remappings should not happen!");
  }
  return merged;
}

}  // namespace qvx
