#pragma once

// Rebuilds a wire of straight and circular edges that lies in the plane z = 0 up to a tolerance
// exactly in that plane: every end point gets z = 0, every edge starts where the previous one
// ended, a loop that nearly closes is closed, and the result is checked and if need be healed.

#include "geombridge/GeomBridgeExport.h"

#include <BRepAdaptor_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <memory>
#include <optional>
#include <vector>

namespace qvx {

class WPolyCurve;

// One edge of the wire to flatten: its curve and its end points (in the edge's own sense) with z
// set to 0.
struct GEOMBRIDGE_API WireSegment {
  BRepAdaptor_Curve curve;
  gp_Pnt start;
  gp_Pnt end;
};

// The new poly-curve, or null when the wire holds an edge that is neither straight nor circular,
// leaves the slab |z| <= tolerance, or cannot be rebuilt. A shape that is not a wire raises
// Standard_TypeMismatch ("TopoDS::Wire").
GEOMBRIDGE_API std::unique_ptr<WPolyCurve> flattenWireShape(const TopoDS_Shape& wire, double tolerance);

// The wire's edges in connection order; when the last end lies within the tolerance of the first
// start, it is moved there so that the loop closes exactly.
GEOMBRIDGE_API std::vector<WireSegment> collectWireSegments(const TopoDS_Wire& wire, double tolerance);
// The edges in the plane, each starting where the previous one ended: a segment whose edge cannot
// be made (a line of no length) is dropped. A curve that is neither a line nor a circle raises
// std::logic_error "unexpected curve type".
GEOMBRIDGE_API std::vector<TopoDS_Edge> buildLineArcEdges(const std::vector<WireSegment>& segments);
// The arc from the start through the segment's middle to its end; a full circle through the
// points at one and two thirds when start and end meet; a straight edge when the three points lie
// on a line. Nothing when no edge can be made.
GEOMBRIDGE_API std::optional<TopoDS_Edge> makeArcEdge(const gp_Pnt& start, const WireSegment& segment);
// The wire itself when the wire analysis finds no fault; else the healed wire when that passes;
// else nothing. A healed shape that is not a wire raises Standard_TypeMismatch ("TopoDS::Wire").
GEOMBRIDGE_API std::optional<TopoDS_Wire> validateWire(const TopoDS_Wire& wire);

// The point at relative position t (0 start, 1 end, in the edge's own sense) along the edge; t
// outside [-1e-7, 1 + 1e-7] raises std::logic_error "Do not support parameters out of range
// [0..1]", a t just outside is clamped.
GEOMBRIDGE_API gp_Pnt pointAtRelativeParameter(const BRepAdaptor_Curve& curve, double t);

}  // namespace qvx
