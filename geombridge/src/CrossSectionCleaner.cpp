/*
 * Collects polygons point by point and moves close points to common representatives. addPolygon
 * hands out the index that addPoint needs, clean computes the cleaned copy from the whole input,
 * and the getters read that copy and throw std::logic_error until clean has run. The input is
 * kept, so points added later show up only after another clean.
 */
#include "geombridge/CrossSectionCleaner.h"

#include "PointMerging.h"

#include <stdexcept>

namespace qvx {

namespace cross_section_cleaner_detail {

using Polygon = CrossSectionCleaner::Polygon;

// The polygons with every point moved to its representative; a point equal to the one before it
// in the cleaned polygon is dropped (first and last are not compared, so closed polygons stay closed).
std::vector<Polygon> snap(const std::vector<Polygon>& polygons, double tolerance) {
  // Points of all polygons go into one map, so a corner shared by two polygons moves to the same
  // place in both.
  std::vector<MergePoint> points;
  for (const Polygon& polygon : polygons)
    for (const auto& p : polygon) points.push_back({p[0], p[1], p[2]});
  const std::map<MergePoint, MergePoint> representatives = buildMergeMap(points, tolerance);
  std::vector<Polygon> snapped;
  snapped.reserve(polygons.size());
  for (const Polygon& polygon : polygons) {
    Polygon& result = snapped.emplace_back();
    for (const auto& p : polygon) {
      const MergePoint& q = representatives.at({p[0], p[1], p[2]});
      const std::array<double, 3> point{q.x, q.y, q.z};
      // The comparison is exact, which works because merged points carry the same representative.
      // A polygon whose points all merge keeps one point and an empty one stays empty, so polygon
      // indices still match the input.
      if (result.empty() || result.back() != point) result.push_back(point);
    }
  }
  return snapped;
}

constexpr double kFineTolerance = 1e-7;
constexpr double kCoarseTolerance = 1e-5;

}  // namespace cross_section_cleaner_detail

CrossSectionCleaner_Export::~CrossSectionCleaner_Export() = default;
CrossSectionCleaner::~CrossSectionCleaner() = default;

std::uint64_t CrossSectionCleaner::addPolygon() {
  inputPolygons.emplace_back();
  return inputPolygons.size() - 1;
}

void CrossSectionCleaner::addPoint(std::uint64_t polygon, double x, double y, double z) {
  inputPolygons.at(polygon).push_back({x, y, z});
}

void CrossSectionCleaner::clean() {
  using namespace cross_section_cleaner_detail;
  // The fine pass runs first, so the coarse pass starts from its representatives instead of the
  // raw points.
  cleaned = snap(snap(inputPolygons, kFineTolerance), kCoarseTolerance);
}

const std::vector<CrossSectionCleaner::Polygon>& CrossSectionCleaner::cleanedPolygons() const {
  if (!cleaned) throw std::logic_error("cross section is not cleaned");
  return *cleaned;
}

std::uint64_t CrossSectionCleaner::getPolygonCount() const { return cleanedPolygons().size(); }

std::uint64_t CrossSectionCleaner::getPointCount(std::uint64_t polygon) const {
  return cleanedPolygons().at(polygon).size();
}

void CrossSectionCleaner::getPoint(std::uint64_t polygon, std::uint64_t point, double& x, double& y, double& z) const {
  const auto& p = cleanedPolygons().at(polygon).at(point);
  x = p[0];
  y = p[1];
  z = p[2];
}

}  // namespace qvx

qvx::CrossSectionCleaner_Export* CreateCrossSectionCleaner() { return new qvx::CrossSectionCleaner(); }
