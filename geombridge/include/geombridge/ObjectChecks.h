#pragma once

// Small checks that the modelling operations and shape queries ask of objects before or while they
// work: whether a surface or solid object (and each loop of its faces) is complete and sound, and
// where a line or a forward ray first hits a shape. The point checks on single objects are
// members of WObject (isPointOnFace, containsPointOf).

#include "geombridge/GeomBridgeExport.h"

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

class IntCurvesFace_ShapeIntersector;

namespace qvx {

class WBaseShape;
class WLoop;

// A present, valid shape with at least one face object; every face bound (status 0), valid, with
// an axis definition, a recognised surface and sound loops; and a mesh with at least one facet
// that is not degenerate. False for a null pointer.
GEOMBRIDGE_API bool isShapeObjectValid(WBaseShape* object);

// A present, valid wire with at least one edge object, each holding a valid edge on a recognised
// curve. False for a null pointer.
GEOMBRIDGE_API bool isLoopObjectValid(const WLoop* loop);

// The first hit of the line through the point along the direction (any parameter) or of the ray
// from the point (forward only) with the shape the intersector is loaded with; false, point left
// alone, without a hit.
GEOMBRIDGE_API bool nearestHit(IntCurvesFace_ShapeIntersector& intersector, const gp_Pnt& point,
                               const gp_Dir& direction, bool forwardOnly, gp_Pnt& hit);
GEOMBRIDGE_API bool nearestLineHit(IntCurvesFace_ShapeIntersector& intersector, const gp_Pnt& point,
                                   const gp_Dir& direction, gp_Pnt& hit);
GEOMBRIDGE_API bool nearestRayHit(IntCurvesFace_ShapeIntersector& intersector, const gp_Pnt& point,
                                  const gp_Dir& direction, gp_Pnt& hit);

}  // namespace qvx
