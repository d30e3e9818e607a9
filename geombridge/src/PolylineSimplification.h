#pragma once

// The planar core of the polyline simplification, kept free of CGAL's headers: the polylines are
// merged at points closer than 1e-7, their crossings found and inserted, and their vertices thinned
// out within a tolerance while no new crossings appear and shared points stay shared.

#include <cstdint>
#include <utility>
#include <vector>

namespace qvx {

struct PlanarPoint {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const PlanarPoint&, const PlanarPoint&) = default;
};

using PlanarPolyline = std::vector<PlanarPoint>;

struct PolylineSimplificationResult {
  // One polyline per input, in input order.
  std::vector<PlanarPolyline> polylines;
  // Pairs of polyline indices (first <= second) that cross or touch, sorted and without repeats;
  // (i, i) for a polyline crossing itself.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> crossingPairs;
  // The largest distance of a dropped vertex from its simplified polyline; 0 when none was dropped.
  double maxDeviation = 0.0;
};

// The input polylines with points closer than 1e-7 (also across polylines) replaced by one
// representative, and repeated consecutive points dropped.
std::vector<PlanarPolyline> mergeNearPoints(const std::vector<PlanarPolyline>& polylines);

// Raises std::logic_error on a broken triangulation and CGAL's exceptions.
PolylineSimplificationResult simplifyPlanarPolylines(const std::vector<PlanarPolyline>& polylines, double tolerance);

}  // namespace qvx
