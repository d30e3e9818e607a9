#pragma once

// Merging of points that lie closer together than a tolerance, over a k-d tree (CGAL, kept out of
// this header): every point maps to a representative, representatives to themselves.

#include <map>
#include <vector>

namespace qvx {

struct MergePoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  friend auto operator<=>(const MergePoint&, const MergePoint&) = default;
};

// The distinct points are walked in lexicographic order; one without a representative yet becomes
// one, and every other point strictly closer than the tolerance is mapped to it (a later
// representative overwrites an earlier mapping). Raises std::logic_error "ERROR: double remappings
// should not happen!" when a representative would itself be remapped.
std::map<MergePoint, MergePoint> buildMergeMap(const std::vector<MergePoint>& points, double tolerance);

}  // namespace qvx
