#pragma once

// The trim wires of a face on a discrete surface. Each contour loop of the surface is split at its
// corner nodes into node runs, one run per edge, so that a straight or gently curved stretch of
// boundary becomes a single poly-line edge instead of one edge per triangle side. Corner decisions
// are kept per 3D point in a CornerStatusMap, so that the loops of one face, and the faces of one
// group of surfaces, agree at the points they share.
//
// Errors: a node this loop keeps as a corner that is already stored as straight raises
// std::logic_error "Functionality is not implemented yet. Unexpected contour point status"; two
// neighbouring loop nodes at one 3D position raise the kernel's gp_VectorWithNullMagnitude; a node
// outside the point vector raises std::out_of_range.

#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/GeomBridgeExport.h"
#include "geombridge/InternalShapesFactory.h"
#include "geombridge/RunEdges.h"

#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

namespace qvx {

// Corner status of a contour point; the first loop that meets a point decides it for good.
enum CornerStatus : int { StraightPoint = 0, CornerPoint = 1 };
using JunctionNodes = std::unordered_set<std::int32_t>;

// A node turning the contour by less than this (pi minus the angle at the node) may be straight.
inline constexpr double StraightNodeAngleLimit = 0.17453292519943295;

// The angle in [0, pi] at the node between the directions towards nodes a and b.
GEOMBRIDGE_API double angleAtNode(std::int32_t node, std::int32_t a, std::int32_t b, const std::vector<gp_Pnt>& points);

// The nodes met a second time over all loops, in order (twice in one loop counts too).
GEOMBRIDGE_API JunctionNodes findJunctionNodes(const std::vector<NodeLoop>& loops);

// The loop's straight nodes: the nodes removed greedily, smallest deviation first, while their
// deviation from the nearest kept neighbours stays below the limit, unless the status map already
// holds their point as a corner. Junction nodes always stay corners. Enters every loop point not
// yet in the map.
GEOMBRIDGE_API std::set<std::int32_t> findStraightNodes(const NodeLoop& loop, const std::vector<gp_Pnt>& points,
                                                        const JunctionNodes& junctions, CornerStatusMap& statuses);

// The loop's node runs: one run per corner with the straight nodes that follow it, and a final run
// holding only the first corner again.
GEOMBRIDGE_API NodeRunList splitLoopAtCorners(const NodeLoop& loop, const std::vector<gp_Pnt>& points,
                                              const JunctionNodes& junctions, CornerStatusMap& statuses);

// The node runs of every loop in order, then those of the outer contour; the junctions are those of
// all loops together with the outer contour.
GEOMBRIDGE_API std::vector<NodeRunList> splitLoopsIntoEdges(const std::vector<NodeLoop>& loops,
                                                            const NodeLoop& outerContour,
                                                            const std::vector<gp_Pnt>& points,
                                                            CornerStatusMap& statuses);

// The face on the surface bounded by the last wire (the outer one) with the others as holes. When
// the face builder has taken the outer wire reversed, the holes are reversed too. No wire raises
// std::invalid_argument; errors of the face builder pass through.
GEOMBRIDGE_API TopoDS_Face makeFaceFromWires(const Handle(Geom_Surface)& surface,
                                             const std::vector<TopoDS_Wire>& wires);

}  // namespace qvx
