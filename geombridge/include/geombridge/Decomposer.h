#pragma once

// The decomposer splits an object into simpler ones: a volume or a surface into one surface object
// per face, a surface into its boundary and hole curves or into its outer boundary as one closed
// poly-curve, a chain of curves into one poly-curve per edge. It holds no state; every object and
// container it returns is new and belongs to the caller.

#include "geombridge/GeomBridgeExport.h"

namespace qvx {

class WObject_Export;
class WObjectContainer_Export;
class WPolyCurve;

class GEOMBRIDGE_API Decomposer_Export {
public:
  virtual ~Decomposer_Export();
  // One new generic shape per face of a volume object (kind 5), each with a copy of its face's
  // axis definition, in the canonical object order; empty for anything else.
  virtual WObjectContainer_Export* getVolumeFaces(WObject_Export* object) = 0;
  // The same for a surface object (kind 4).
  virtual WObjectContainer_Export* getSurfaceFaces(WObject_Export* object) = 0;
  // For a surface object: one single-curve poly-curve per free boundary edge (seams left out),
  // then one per edge of every closed hole; empty for anything else.
  virtual WObjectContainer_Export* getSurfaceBoundaryCurves(WObject_Export* object) = 0;
  // One poly-curve per edge of a chain of curves (edges that cannot be sampled or are shorter than
  // 1e-5 give none); empty for a missing object. A shape that is no wire raises
  // Standard_TypeMismatch "TopoDS::Wire".
  virtual WObjectContainer_Export* splitCurve(WObject_Export* object) = 0;
  // The free boundary of a surface object as one closed poly-curve, restarted at its lowest point;
  // null for anything else or when the boundary edges do not join into one wire.
  virtual WPolyCurve* getOuterBoundary(WObject_Export* object) = 0;
};

class GEOMBRIDGE_API Decomposer : public Decomposer_Export {
public:
  ~Decomposer() override;
  WObjectContainer_Export* getVolumeFaces(WObject_Export* object) override;
  WObjectContainer_Export* getSurfaceFaces(WObject_Export* object) override;
  WObjectContainer_Export* getSurfaceBoundaryCurves(WObject_Export* object) override;
  WObjectContainer_Export* splitCurve(WObject_Export* object) override;
  WPolyCurve* getOuterBoundary(WObject_Export* object) override;
};

// The length of the shortest edge of the object's shape (a null edge counts as 0): 0 for a missing
// object or one without shape, 2e100 for a shape without edges. The sweeping tools accept a profile
// only when this exceeds 1e-5.
GEOMBRIDGE_API double shortestEdgeLength(const WObject_Export* object);

}  // namespace qvx

// A new decomposer, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::Decomposer_Export* CreateDecomposer();
