#pragma once

// The boundary of a surface object as curves: the outer-loop edges that only one face uses (the
// free boundary), and the edges of the faces' holes.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include <memory>
#include <vector>

namespace qvx {

class WObject_Export;
class WPolyCurve;

// A poly-curve of the one edge (through a generic curve around it); null when the edge cannot be
// sampled or is shorter than 1e-5. A shape that is no edge raises Standard_TypeMismatch.
GEOMBRIDGE_API std::unique_ptr<WPolyCurve> singleEdgePolyCurve(const TopoDS_Shape& edge);

// The edges of the outer loops of the object's faces (face order, then loop order) that occur in
// one outer loop only (the same edge, orientation aside); with skipSeams, edges that run twice
// through their own loop are left out first. Empty for anything without faces.
GEOMBRIDGE_API std::vector<TopoDS_Edge> collectFreeBoundaryEdges(WObject_Export* object, bool skipSeams);

// For a surface object (kind 4): one single-curve poly-curve per free boundary edge (seams left
// out), then one per edge of every hole that is a proper closed wire; empty for anything else.
GEOMBRIDGE_API std::vector<std::unique_ptr<WPolyCurve>> getSurfaceBoundaryCurves(WObject_Export* object);

}  // namespace qvx
