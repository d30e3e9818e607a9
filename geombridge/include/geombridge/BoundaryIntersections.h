#pragma once

// Whether the outer boundary of a triangulated surface stays a simple polygon once mapped to
// parameter space: the pairs of boundary edges that cross in UV are counted, reported in the
// conversion log and, on request, written to two Gmsh post-processing views for inspection.

#include "geombridge/GeomBridgeExport.h"

#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace qvx {

class ConversionLog;

// A node of a boundary loop: its Cartesian point and the index of its UV point in the mapping's
// UV table (which also tells two nodes apart).
struct BoundaryNode {
  gp_Pnt point;
  std::size_t uvIndex = 0;
};

// The loop is circular: edge i runs from node i to node i + 1, the last edge back to node 0. Edges
// that share a node are never compared; segments that only touch count as crossing. True when no
// pair crosses. The count goes to the log ("0 intersecting boundary edge pairs" as a line, a
// positive count as a warning); with crossings and a debug folder the crossing edges are written to
// "intersecting_edges_xyz__<n>.pos" and "intersecting_edges_uv__<n>.pos" there, n counting the
// calls that wrote files in this process from 0. A UV index outside the table raises
// std::out_of_range; a debug file that cannot be opened is skipped.
GEOMBRIDGE_API bool checkBoundaryEdgeIntersections(const std::vector<BoundaryNode>& loop,
                                                   const std::vector<gp_Pnt2d>& uvTable, ConversionLog& log,
                                                   const std::optional<std::filesystem::path>& debugFolder);

}  // namespace qvx
