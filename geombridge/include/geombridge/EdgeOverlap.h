#pragma once

// Geometric tests of overlapping edges and the distance measure between two shapes that the
// coincidence tests use.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>

namespace qvx {

// The largest distance between the two points of any solution of Open CASCADE's shape-to-shape
// distance (minimum and maximum extrema, gradient algorithm); 2e100 when it finds none.
GEOMBRIDGE_API double shapeSolutionDistance(const TopoDS_Shape& first, const TopoDS_Shape& second);

}  // namespace qvx
