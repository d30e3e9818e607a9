#pragma once

// The curves along which two surface or volume objects meet: the general intersector cuts both
// into pieces, and every edge that a piece of the first object shares with a piece of the second
// becomes a poly-curve of its own. The curves belong to the caller and outlive the intersector; an
// entry is null where a shared edge gives no valid curve, so the count still tells how many edges
// were shared. Each call of intersect runs on a fresh general intersector.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>

#include <cstdint>
#include <memory>
#include <vector>

namespace qvx {

class WIntersector;
class WObject_Export;
class WPolyCurve;

class GEOMBRIDGE_API SurfaceIntersector_Export {
public:
  virtual ~SurfaceIntersector_Export();
  // False when the general intersection fails (the results stay as they were); true otherwise,
  // also when nothing is shared. The curves found are appended to the results.
  virtual bool intersect(WObject_Export* first, WObject_Export* second) = 0;
  virtual std::uint64_t getResultCount() const = 0;
  // The curve at the index (possibly null); null for an index not below the count.
  virtual WPolyCurve* getResult(std::uint64_t index) const = 0;
};

class GEOMBRIDGE_API SurfaceIntersector : public SurfaceIntersector_Export {
public:
  SurfaceIntersector();
  SurfaceIntersector(const SurfaceIntersector&) = delete;
  SurfaceIntersector& operator=(const SurfaceIntersector&) = delete;
  ~SurfaceIntersector() override;

  bool intersect(WObject_Export* first, WObject_Export* second) override;
  std::uint64_t getResultCount() const override { return results.size(); }
  WPolyCurve* getResult(std::uint64_t index) const override;

private:
  // The surface and volume pieces of the run that came from the object, as one compound.
  TopoDS_Compound collectPieces(const WObject_Export* object) const;
  void appendCurves(const std::vector<TopoDS_Edge>& edges);

  std::vector<WPolyCurve*> results;
  std::unique_ptr<WIntersector> intersector;
  bool used = false;
};

// The edges of the first shape (map order, each once whatever its orientation) that the second
// shape holds as well.
GEOMBRIDGE_API std::vector<TopoDS_Edge> sharedEdges(const TopoDS_Shape& first, const TopoDS_Shape& second);

}  // namespace qvx

// A new surface intersector, owned by the caller (freed through its virtual destructor; the result
// curves stay the caller's).
GEOMBRIDGE_C qvx::SurfaceIntersector_Export* CreateSurfaceIntersector();
