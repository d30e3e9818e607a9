#pragma once

// The curve overlap detector finds, among curve objects (poly-curves, lines, arcs), those that run
// along another object over some length, so that doubly drawn geometry can be reported or merged.
// Only edge pairs whose bounding boxes meet are tested exactly.

#include "geombridge/GeomBridgeExport.h"

#include <BOPTools_BoxTree.hxx>
#include <TopoDS_Edge.hxx>

#include <cstdint>
#include <vector>

namespace qvx {

class WObject_Export;
class WObjectContainer_Export;

class GEOMBRIDGE_API CurveOverlapDetector_Export {
public:
  virtual ~CurveOverlapDetector_Export();
  // Takes every edge of the object's chain; nothing for a missing object. The object must outlive
  // the detector's use; a shape that is no wire raises Standard_TypeMismatch.
  virtual void addCurve(WObject_Export* object) = 0;
  // A new container (the caller's) of every object with an edge overlapping another object's edge.
  virtual WObjectContainer_Export* detectOverlaps() = 0;
};

class GEOMBRIDGE_API CurveOverlapDetector : public CurveOverlapDetector_Export {
public:
  CurveOverlapDetector();
  ~CurveOverlapDetector() override;
  void addCurve(WObject_Export* object) override;
  WObjectContainer_Export* detectOverlaps() override;

  // The number of edge pairs the last detection tested exactly (pairs of meeting boxes).
  std::uint64_t exactTestCount() const { return exactTests; }

private:
  struct EdgeEntry {
    WObject_Export* owner = nullptr;
    TopoDS_Edge edge;
  };
  opencascade::handle<BOPTools_BoxTree> boxSet;
  std::vector<EdgeEntry> edgeEntries;
  std::uint64_t exactTests = 0;
};

}  // namespace qvx

// A new detector without curves, owned by the caller.
GEOMBRIDGE_C qvx::CurveOverlapDetector_Export* CreateCurveOverlapDetector();
