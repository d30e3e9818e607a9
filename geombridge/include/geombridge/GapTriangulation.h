#pragma once

// Triangulation of polygons of the parameter plane without adding or moving points: the gaps
// between a parameterised surface and its rectangular domain, and the bridging triangles split
// later. A constrained 2D Delaunay triangulation of the polygon's points with its loops as
// constraints; the region inside the polygon (between an outer loop and the loops inside it) is
// kept.

#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/GeomBridgeExport.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qvx {

// One polygon handed to the triangulation: its loops of local indices (each closed by repeating
// its first entry), its local parameter points and the global node of each local index.
struct GapPolygon {
  std::vector<std::vector<std::uint64_t>> loops;
  std::vector<gp_Pnt2d> localPoints;
  std::vector<std::int32_t> localToGlobal;
};

enum class DelaunayStatus : int {
  Success = 0,
  // Bad input: an odd number of values, a segment naming no point, a loop that does not close, a
  // value that is not finite, a result buffer too small, or a failure inside the triangulation.
  Failure = 1,
  // The triangulation's node set differs from the given points: duplicate points, or loops that
  // cross (their crossing would need a new point).
  NodeCountChanged = 4,
};

// The constrained Delaunay triangulation of the points (u, v pairs) with the segments (loops one
// after the other, each closed by repeating its first index) as constraints. The triangles inside
// the polygon (odd nesting level, counted from the outside) are written three local indices each,
// counter-clockwise; the result points are the given points in the given order. On success the
// buffers hold triangleCount triangles and resultPointCount points; otherwise both counts are 0.
// The buffers must hold 6 and 2 entries per point.
GEOMBRIDGE_API DelaunayStatus delaunay2d(std::span<const double> points, std::span<const std::uint64_t> segments,
                                         std::span<std::uint64_t> triangles, std::size_t& triangleCount,
                                         std::span<double> resultPoints, std::size_t& resultPointCount);

// Triangulates the polygon and appends its triangles, in global node indices, to the list. Every
// failure is an ImporterException with code 5; nothing is appended then.
GEOMBRIDGE_API void triangulateGapPolygon(const GapPolygon& polygon, const SurfacePoints& surface,
                                          std::vector<Triangle>& triangles);

}  // namespace qvx
