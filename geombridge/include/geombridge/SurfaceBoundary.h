#pragma once

// The boundary of a surface object as curves: the outer-loop edges that only one face uses (the
// free boundary), and the edges of the faces' holes.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>

#include <memory>
#include <vector>

namespace qvx {

class WObject_Export;
class WPolyCurve;

// The edges of the outer loops of the object's faces (face order, then loop order) that occur in
// one outer loop only (the same edge, orientation aside); with skipSeams, edges that run twice
// through their own loop are left out first. Empty for anything without faces.
GEOMBRIDGE_API std::vector<TopoDS_Edge> collectFreeBoundaryEdges(WObject_Export* object, bool skipSeams);

// For a surface object (kind 4): one single-curve poly-curve per free boundary edge (seams left
// out), then one per edge of every hole that is a proper closed wire; empty for anything else.
GEOMBRIDGE_API std::vector<std::unique_ptr<WPolyCurve>> getSurfaceBoundaryCurves(WObject_Export* object);

}  // namespace qvx
