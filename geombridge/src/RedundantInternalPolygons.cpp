/*
 * Finds pairs of coinciding polygons among those added one by one and marks one polygon of each
 * pair as redundant. Polygons are added first, then their points by index, then the search runs,
 * and its result is read back as indices. The search reduces each polygon to a size and a
 * centroid, sorts on them, groups the matches, and settles each pair by the name of the smallest
 * polygon around it. A result stays until the next search, which clears it first.
 */
#include "geombridge/RedundantInternalPolygons.h"

#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

namespace qvx {

namespace redundant_internal_polygons_detail {

using Polygon = CrossSectionRedundantInternalPolygonsFinder::Polygon;

constexpr double kCoincidence = 1e-5;
// Point counts must differ by less than this: 4 and 13 points can still match, 4 and 14 cannot.
constexpr std::size_t kPointCountSlack = 10;
constexpr double kOnBoundary = 1e-7;
// Compared with the squared length of the winding vector, about 39.5 inside a planar polygon and 0
// outside, so rounding stays far from the limit.
constexpr double kInsideWinding = 0.1;

// Holds a pointer into the finder's polygon list, so that list must not change while records are
// in use. The index keeps the polygon's place in that list after the records are sorted.
struct Record {
  const Polygon* polygon = nullptr;
  double size = 0.0;
  gp_Vec centroid;
  std::uint64_t index = 0;

  auto key() const { return std::make_tuple(size, centroid.X(), centroid.Y(), centroid.Z(), polygon->points.size()); }
};

gp_Vec vec(const std::array<double, 3>& p) { return gp_Vec(p[0], p[1], p[2]); }

// Size: the diagonal of the points' box; centroid: the length-weighted mean of the edge midpoints,
// the closing edge included (the first point when the perimeter is below 1e-7).
Record recordOf(const Polygon& polygon, std::uint64_t index) {
  Record record{&polygon, 0.0, vec(polygon.points.front()), index};
  std::array<double, 3> low = polygon.points.front(), high = low;
  gp_Vec weighted;
  double perimeter = 0.0;
  const std::size_t n = polygon.points.size();
  for (std::size_t k = 0; k < n; ++k) {
    for (int c = 0; c < 3; ++c) {
      low[c] = std::min(low[c], polygon.points[k][c]);
      high[c] = std::max(high[c], polygon.points[k][c]);
    }
    const gp_Vec a = vec(polygon.points[k]), b = vec(polygon.points[(k + 1) % n]);
    const double length = (b - a).Magnitude();
    // Weighting by length leaves the centroid in place when extra points split an edge. A 2 by 1
    // rectangle with a corner at the origin sums to (6, 3) over a perimeter of 6, which gives (1,
    // 0.5).
    weighted += (a + b) * (0.5 * length);
    perimeter += length;
  }
  record.size = (vec(high) - vec(low)).Magnitude();
  if (perimeter >= kOnBoundary) record.centroid = weighted / perimeter;
  return record;
}

double squaredDistanceToSegment(const gp_Vec& p, const gp_Vec& a, const gp_Vec& b) {
  const gp_Vec ab = b - a;
  const double length2 = ab.SquareMagnitude();
  if (length2 < kOnBoundary * kOnBoundary) return (p - a).SquareMagnitude();
  // Clamping keeps the foot on the segment: for p (3, 1), a (0, 0) and b (2, 0) the ratio 1.5
  // becomes 1, and the squared distance is 2.
  const double t = std::clamp((p - a).Dot(ab) / length2, 0.0, 1.0);
  return (p - (a + ab * t)).SquareMagnitude();
}

// The sum over the polygon's edges of the signed angles they span seen from p (length 2π inside a
// planar polygon, 0 outside); none when p lies on the boundary.
std::optional<gp_Vec> windingVector(const Polygon& polygon, const gp_Vec& p) {
  gp_Vec winding;
  const std::size_t n = polygon.points.size();
  for (std::size_t k = 0; k < n; ++k) {
    const gp_Vec a = vec(polygon.points[k]), b = vec(polygon.points[(k + 1) % n]);
    if (squaredDistanceToSegment(p, a, b) < kOnBoundary * kOnBoundary) return std::nullopt;
    const gp_Vec u = a - p, w = b - p;
    const gp_Vec c = u.Crossed(w);
    const double c2 = c.SquareMagnitude();
    // Here p is in line with the edge but not on it, so the edge spans no angle and c has no
    // usable direction.
    if (c2 < 1e-24) continue;
    const double cosine = std::clamp(u.Dot(w) / (u.Magnitude() * w.Magnitude()), -1.0, 1.0);
    winding += c * (std::acos(cosine) / std::sqrt(c2));
  }
  return winding;
}

// The redundant index of the pair (first sorts lower), or none when undecidable.
std::optional<std::uint64_t> decidePair(const Record& a, const Record& b, const std::vector<Record>& sorted,
                                        const std::set<std::uint64_t>& redundant) {
  // One point of a stands for the whole pair, since both polygons coincide within the tolerance.
  const gp_Vec p = vec(a.polygon->points.front());
  for (const Record& r : sorted) {  // sorted order: the first enclosing record is the smallest
    if (r.index == a.index || r.index == b.index || redundant.count(r.index) != 0 || r.size < a.size) continue;
    const std::optional<gp_Vec> winding = windingVector(*r.polygon, p);
    if (!winding || winding->SquareMagnitude() <= kInsideWinding) continue;
    // The member named like the enclosing polygon is the redundant one. With both named alike, a
    // is chosen because it is tested first.
    if (r.polygon->name == a.polygon->name) return a.index;
    if (r.polygon->name == b.polygon->name) return b.index;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace redundant_internal_polygons_detail

CrossSectionRedundantInternalPolygonsFinder_Export::~CrossSectionRedundantInternalPolygonsFinder_Export() = default;
CrossSectionRedundantInternalPolygonsFinder::~CrossSectionRedundantInternalPolygonsFinder() = default;

std::uint64_t CrossSectionRedundantInternalPolygonsFinder::addPolygon(const wchar_t* name) {
  polygons.push_back({{}, name != nullptr ? std::wstring(name) : std::wstring()});
  return polygons.size() - 1;
}

void CrossSectionRedundantInternalPolygonsFinder::addPoint(std::uint64_t polygon, double x, double y, double z) {
  polygons.at(polygon).points.push_back({x, y, z});
}

// Returns false, with an empty result, when a polygon has no points, when more than two coincide,
// or when a pair cannot be decided. With no polygons it succeeds and finds nothing.
bool CrossSectionRedundantInternalPolygonsFinder::findRedundantPolygons() {
  using namespace redundant_internal_polygons_detail;
  redundant.clear();
  std::vector<Record> records;
  records.reserve(polygons.size());
  for (std::uint64_t i = 0; i < polygons.size(); ++i) {
    if (polygons[i].points.empty()) return false;
    records.push_back(recordOf(polygons[i], i));
  }
  std::sort(records.begin(), records.end(), [](const Record& l, const Record& r) { return l.key() < r.key(); });

  std::vector<std::vector<std::size_t>> groups;
  std::vector<bool> grouped(polygons.size(), false);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& opening = records[i];
    if (grouped[opening.index]) continue;
    grouped[opening.index] = true;
    std::vector<std::size_t>& group = groups.emplace_back(1, i);
    // Sizes ascend, so the scan can stop at the first one too large. Each is measured against the
    // opening record, so a group cannot drift in size.
    for (std::size_t k = i + 1; k < records.size() && std::abs(records[k].size - opening.size) < kCoincidence; ++k) {
      const Record& candidate = records[k];
      const std::size_t countA = opening.polygon->points.size(), countB = candidate.polygon->points.size();
      const std::size_t countDifference = countA > countB ? countA - countB : countB - countA;
      if ((candidate.centroid - opening.centroid).Magnitude() < kCoincidence && countDifference < kPointCountSlack) {
        group.push_back(k);
        grouped[candidate.index] = true;
      }
    }
  }
  if (std::any_of(groups.begin(), groups.end(), [](const auto& g) { return g.size() > 2; })) return false;

  std::set<std::uint64_t> found;
  // Larger pairs go first, so that a polygon already found redundant is passed over when a smaller
  // pair inside it looks for its enclosing polygon.
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    if (group->size() != 2) continue;
    const std::optional<std::uint64_t> decided = decidePair(records[(*group)[0]], records[(*group)[1]], records, found);
    if (!decided) return false;
    found.insert(*decided);
  }
  // The set hands over the indices in ascending order and without repeats.
  redundant.assign(found.begin(), found.end());
  return true;
}

std::uint64_t CrossSectionRedundantInternalPolygonsFinder::getRedundantPolygonCount() const { return redundant.size(); }

std::uint64_t CrossSectionRedundantInternalPolygonsFinder::getRedundantPolygon(std::uint64_t i) const {
  return redundant.at(i);
}

}  // namespace qvx

qvx::CrossSectionRedundantInternalPolygonsFinder_Export* CreateCrossSectionRedundantInternalPolygonsFinder() {
  return new qvx::CrossSectionRedundantInternalPolygonsFinder();
}
