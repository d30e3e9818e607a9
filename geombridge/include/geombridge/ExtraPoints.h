#pragma once

// 3D positions of the points added around a surface's triangulation when it is embedded in a
// rectangular parameter domain. Nodes [0, N) belong to the surface, [N, N + R) are the extra points
// on the domain rectangle and [N + R, N + R + S) the split points; triangles [0, T) belong to the
// surface. Extra points are extrapolated linearly from neighbouring triangles in the parameter
// plane and smoothed along the rectangle border; split points are pulled a fifth of the way
// towards a neighbouring extra point or already pulled split point.
//
// Errors: an index beyond a list raises std::out_of_range; the corner search and the border walk
// raise their own std::logic_error texts.

#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/GeomBridgeExport.h"

#include <gp_Pnt.hxx>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace qvx {

// A parameter-plane triangle whose doubled area is below this gives no extrapolation.
inline constexpr double ExtrapolationMinDoubleArea = 9.999999999999999e-10;
// Split points move this share of the way towards their target.
inline constexpr double SplitPointPull = 0.2;

// Gives every extra point a 3D position and smooths the rectangle border; false when a pass leaves
// the same points without a position as the pass before (then nothing is smoothed).
GEOMBRIDGE_API bool assignExtraPointCoordinates(const std::vector<Triangle>& triangles, std::size_t lastSurfaceTriangle,
                                                std::size_t extraCount, std::size_t splitCount, SurfacePoints& points);

// The surface triangles (index at most lastSurfaceTriangle) around the nodes of the point's
// triangles; when some of them touch two or more of those nodes, only those.
GEOMBRIDGE_API std::set<std::size_t> supportTrianglesFromSurface(std::int32_t point,
                                                                 const std::vector<Triangle>& triangles,
                                                                 const NodeTriangleTable& table,
                                                                 std::size_t lastSurfaceTriangle);
// The same over the triangles of any index whose three nodes are known: surface nodes (below
// surfaceNodeCount) and the assigned points.
GEOMBRIDGE_API std::set<std::size_t> supportTrianglesFromKnown(std::int32_t point,
                                                               const std::vector<Triangle>& triangles,
                                                               const NodeTriangleTable& table,
                                                               std::size_t surfaceNodeCount,
                                                               const std::set<std::int32_t>& assigned);

// The linear extrapolation of the triangle's 3D points to the point's parameter position; nothing
// when the triangle is degenerate in the parameter plane.
GEOMBRIDGE_API std::optional<gp_Pnt> extrapolateFromTriangle(const Triangle& triangle, std::int32_t point,
                                                             const SurfacePoints& points);

// Ten passes that move every border node but the four corners towards the inverse-distance mean
// of its border neighbours; a node nearer than 1e-7 to a neighbour stays put in that pass.
GEOMBRIDGE_API void smoothRectangleBoundary(const std::vector<Triangle>& triangles, const NodeTriangleTable& table,
                                            std::size_t surfaceNodeCount, SurfacePoints& points);

// The node a split point is pulled towards: the first extra point or pulled split point among its
// triangles' nodes, else with the fallback its farthest neighbour.
GEOMBRIDGE_API std::optional<std::int32_t> findPullTarget(std::int32_t point, const std::vector<Triangle>& triangles,
                                                          const NodeTriangleTable& table, std::size_t surfaceNodeCount,
                                                          std::size_t extraCount,
                                                          const std::set<std::int32_t>& processed, bool fallback,
                                                          const std::vector<gp_Pnt>& points);

// Pulls every split point towards its target, those without one waiting for their neighbours.
GEOMBRIDGE_API void pullSplitPoints(const std::vector<Triangle>& triangles, std::size_t extraCount,
                                    std::size_t splitCount, std::vector<gp_Pnt>& points);

}  // namespace qvx
