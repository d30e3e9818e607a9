#pragma once

// Whether a curve lies on a surface along at least part of its length, answered topologically: the
// two shapes are split against each other, and the curve lies on the surface when a piece of it
// became an edge of the surface or cut the surface in two.

#include "geombridge/GeomBridgeExport.h"

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API CurveOnSurfaceChecker_Export {
public:
  virtual ~CurveOnSurfaceChecker_Export();
  // False for null or empty objects, a curve that is no edge or wire and a surface that is no face
  // or shell, and when the split fails.
  virtual bool isCurveOnSurface(WObject_Export* curve, WObject_Export* surface) = 0;
};

class GEOMBRIDGE_API CurveOnSurfaceChecker : public CurveOnSurfaceChecker_Export {
public:
  ~CurveOnSurfaceChecker() override;
  bool isCurveOnSurface(WObject_Export* curve, WObject_Export* surface) override;
};

}  // namespace qvx

// A new checker, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::CurveOnSurfaceChecker_Export* CreateCurveOnSurfaceChecker();
