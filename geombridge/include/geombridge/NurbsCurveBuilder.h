#pragma once

// Smooth B-spline curves interpolated through an ordered set of point objects: open, closed
// through the first point (with a corner there), or periodic (smooth all round).

#include "geombridge/GeomBridgeExport.h"

namespace qvx {

class WBaseCurve;
class WObjectContainer_Export;
class WPolyCurve;

class GEOMBRIDGE_API NurbsCurveBuilder_Export {
public:
  virtual ~NurbsCurveBuilder_Export();
  // The curve of buildCurve as a chain of that one curve; owned by the caller, or null.
  virtual WPolyCurve* buildPolyCurve(WObjectContainer_Export* points, bool closed, bool periodic) = 0;
  // Through the container's point objects (points, or objects holding a vertex) in order: a
  // straight line for two (flags ignored), an interpolated curve for three or more; owned by the
  // caller. Null for fewer than two points, points that coincide or lie 1e100 or more out, or when
  // the interpolation fails. Among three or more, an object holding no vertex raises
  // Standard_TypeMismatch "TopoDS::Vertex".
  virtual WBaseCurve* buildCurve(WObjectContainer_Export* points, bool closed, bool periodic) = 0;
};

class GEOMBRIDGE_API NurbsCurveBuilder : public NurbsCurveBuilder_Export {
public:
  ~NurbsCurveBuilder() override;
  WPolyCurve* buildPolyCurve(WObjectContainer_Export* points, bool closed, bool periodic) override;
  WBaseCurve* buildCurve(WObjectContainer_Export* points, bool closed, bool periodic) override;
};

}  // namespace qvx

// A new curve builder (it holds nothing), owned by the caller.
GEOMBRIDGE_C qvx::NurbsCurveBuilder_Export* CreateNurbsCurveBuilder();
