#pragma once

// Repair of free-standing vertices of a fuse result, and the tolerance measure it shares with the
// other modelling operations.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>

namespace qvx {

// The largest tolerance of the shape's faces, edges and vertices; at least 1e-7.
GEOMBRIDGE_API double getMaxTolerance(const TopoDS_Shape& shape);

}  // namespace qvx
