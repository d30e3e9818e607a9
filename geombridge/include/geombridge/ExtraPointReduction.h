#pragma once

// Thinning of the points and triangles added around a surface's triangulation in its rectangular
// parameter domain. Nodes [0, N) belong to the surface, later nodes are extra points on the domain
// rectangle; triangles [0, T) belong to the surface and are never changed, later ones fill the gap.
// Border points that do not face the surface collapse into neighbouring border points where the
// covered parameter area stays the same, the rest are renumbered without gaps, and then the gap
// triangles made of surface nodes only (bridging a concave stretch of the outer contour or a hole)
// are replaced region by region by triangles through new split points on the region's contour.
//
// Errors: std::logic_error with fixed texts for inconsistent edge and triangle tables,
// std::out_of_range for a missing map entry; the gap triangulation raises ImporterException.

#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/GeomBridgeExport.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace qvx {

// Extra point -> the extra point it collapses into; every representative maps to itself.
using RepresentativeMap = std::map<std::int32_t, std::int32_t>;

// A connected set of bridging triangles with its contour.
struct BridgingRegion {
  std::set<std::size_t> triangles;
  // Contour edges bordering a gap triangle outside the region, with that triangle.
  std::map<EdgeKey, std::size_t> outsideTriangles;
  // The remaining contour edges, on the surface's own contours.
  std::set<EdgeKey> contour;
};

// Collapses, renumbers and splits as described above; returns the number of split points appended
// to the point lists.
GEOMBRIDGE_API std::size_t reduceExtraPoints(const NodeLoop& outerContour, const std::vector<NodeLoop>& holeContours,
                                             std::vector<Triangle>& triangles, std::size_t surfaceTriangleCount,
                                             SurfacePoints& points, std::size_t surfaceNodeCount);

GEOMBRIDGE_API RepresentativeMap collapseExtraPoints(const std::vector<Triangle>& triangles,
                                                     const NodeLoop& outerContour, const SurfacePoints& points,
                                                     std::size_t surfaceNodeCount);

// Whether moving point d onto target leaves the summed absolute parameter area of d's triangles
// (with the collapses so far applied) unchanged within 1e-7.
GEOMBRIDGE_API bool isAreaPreservingCollapse(const std::vector<Triangle>& triangles, const NodeTriangleTable& table,
                                             std::int32_t point, std::int32_t target, const SurfacePoints& points,
                                             const RepresentativeMap& representatives);

// The rectangle corners and the border points with a triangle on an outer-contour edge.
GEOMBRIDGE_API std::set<std::int32_t> findFixedExtraPoints(const std::vector<Triangle>& triangles,
                                                           const NodeLoop& outerContour, const SurfacePoints& points,
                                                           const NodeTriangleTable& table,
                                                           std::size_t surfaceNodeCount);

GEOMBRIDGE_API std::set<EdgeKey> rectangleBorderEdges(const std::vector<Triangle>& triangles,
                                                      const NodeTriangleTable& table, std::size_t surfaceNodeCount);

// Gap triangles with their extra points replaced by representatives; those left with two equal
// nodes are dropped. Surface triangles are copied unchanged.
GEOMBRIDGE_API std::vector<Triangle> remapGapTriangles(const std::vector<Triangle>& triangles,
                                                       std::size_t surfaceTriangleCount, std::size_t surfaceNodeCount,
                                                       const RepresentativeMap& representatives);

// Keeps one point per representative, numbered from N in the order first met; returns the new
// numbers of the representatives and of the points that first met them.
GEOMBRIDGE_API std::map<std::int32_t, std::int32_t> compactExtraPoints(SurfacePoints& points,
                                                                       std::size_t surfaceNodeCount,
                                                                       const RepresentativeMap& representatives);

// Splits bridging regions until none can be split, in 64 rounds at most (on degenerate parameters
// the regions may never vanish); returns the number of split points added.
GEOMBRIDGE_API std::size_t splitBridgingTriangles(std::vector<Triangle>& triangles, SurfacePoints& points,
                                                  const std::set<EdgeKey>& boundaryEdges, std::size_t surfaceNodeCount,
                                                  std::size_t surfaceTriangleCount);

GEOMBRIDGE_API std::vector<BridgingRegion> findBridgingRegions(const std::set<std::size_t>& candidates,
                                                               const std::vector<Triangle>& triangles,
                                                               const std::set<EdgeKey>& boundaryEdges);

GEOMBRIDGE_API std::size_t retriangulateBridgingRegions(const std::vector<BridgingRegion>& regions,
                                                        std::vector<Triangle>& triangles, SurfacePoints& points);

// Splits every outside triangle of the region at the midpoint of its contour edge (pulled a fifth
// of the way towards the triangle's third node in the parameter plane); returns the new contour
// pairs. The split triangles join the removal set.
GEOMBRIDGE_API std::vector<std::pair<std::int32_t, std::int32_t>> splitRegionContour(const BridgingRegion& region,
                                                                                     std::vector<Triangle>& triangles,
                                                                                     SurfacePoints& points,
                                                                                     std::set<std::size_t>& removal,
                                                                                     std::size_t& added);

// Triangulates the closed loop (its last entry repeats the first) and appends the triangles.
GEOMBRIDGE_API void triangulateRegion(const NodeLoop& loop, std::vector<Triangle>& triangles,
                                      const SurfacePoints& points);

}  // namespace qvx
