#pragma once

// Where a ray from a point meets an object: FastRayIntersectorTool for the faces of surface and
// volume objects, keeping one prepared face intersector per object that it drops when the object
// changes or dies; EdgeRayIntersector for the edges of curve objects. Points and directions are
// three doubles each; a zero direction raises Open CASCADE's construction error. Neither tool
// locks anything: one tool serves one thread.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/WObject.h"

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <map>
#include <memory>
#include <set>

class IntCurvesFace_ShapeIntersector;

namespace qvx {

class TriangleTree;

// Open CASCADE's face intersector loaded with the faces of one shape (tolerance 0); faces on
// discrete surfaces are met on their own triangles instead.
class GEOMBRIDGE_API FastRayIntersector {
public:
  explicit FastRayIntersector(const TopoDS_Shape& shape);
  FastRayIntersector(const FastRayIntersector&) = delete;
  FastRayIntersector& operator=(const FastRayIntersector&) = delete;
  ~FastRayIntersector();
  // The first crossing along the whole line through the origin (it may lie behind the origin).
  bool intersectLine(const gp_Pnt& origin, const gp_Dir& direction, gp_Pnt& hit);
  // The first crossing at or in front of the origin.
  bool intersectRay(const gp_Pnt& origin, const gp_Dir& direction, gp_Pnt& hit);

private:
  bool nearest(const gp_Pnt& origin, const gp_Dir& direction, double first, gp_Pnt& hit);

  std::unique_ptr<IntCurvesFace_ShapeIntersector> intersector;  // null without other faces
  std::unique_ptr<TriangleTree> discreteFaces;                  // null without discrete faces
};

class GEOMBRIDGE_API FastRayIntersectorTool_Export {
public:
  virtual ~FastRayIntersectorTool_Export();
  // The first crossing of the whole line through P along D with the object's faces; x, y, z get
  // the hit, or 0, 0, 0 when there is none (also for a null or empty object).
  virtual bool intersectLine(WObject_Export* object, double px, double py, double pz, double dx, double dy, double dz,
                             double& x, double& y, double& z) = 0;
  // The first crossing at or in front of P along D.
  virtual bool intersectRay(WObject_Export* object, double px, double py, double pz, double dx, double dy, double dz,
                            double& x, double& y, double& z) = 0;
};

class GEOMBRIDGE_API FastRayIntersectorTool : public FastRayIntersectorTool_Export,
                                              public WObjectGeometryChangeListener,
                                              public WObjectLifeTimeListener {
public:
  FastRayIntersectorTool();
  FastRayIntersectorTool(const FastRayIntersectorTool&) = delete;
  FastRayIntersectorTool& operator=(const FastRayIntersectorTool&) = delete;
  // Leaves the listener sets of every watched object.
  ~FastRayIntersectorTool() override;
  bool intersectLine(WObject_Export* object, double px, double py, double pz, double dx, double dy, double dz,
                     double& x, double& y, double& z) override;
  bool intersectRay(WObject_Export* object, double px, double py, double pz, double dx, double dy, double dz, double& x,
                    double& y, double& z) override;

  // Drops the object's intersector; it is prepared again at the next query.
  void geometryChanged(WObject* object) override;
  // Drops the object's intersector and stops watching it.
  void objectDestroyed(WObject* object) override;

  std::size_t getCachedCount() const { return intersectorCache.size(); }
  bool isWatching(const WObject* object) const { return watchedObjects.count(const_cast<WObject*>(object)) != 0; }

private:
  bool query(WObject_Export* object, double px, double py, double pz, double dx, double dy, double dz, double& x,
             double& y, double& z, bool wholeLine);
  FastRayIntersector& intersectorFor(WObject* object);

  std::map<WObject*, std::unique_ptr<FastRayIntersector>> intersectorCache;
  std::set<WObject*> watchedObjects;
};

class GEOMBRIDGE_API EdgeRayIntersector_Export {
public:
  virtual ~EdgeRayIntersector_Export();
  // The crossing nearest to P of the half-line from P along D with the object's edges (internal
  // edges left out); the ray must pass within 1e-7 of an edge. x, y, z get the crossing, or 2e100
  // each when there is none (also for a null or empty object).
  virtual bool intersect(WObject_Export* object, double px, double py, double pz, double dx, double dy, double dz,
                         double& x, double& y, double& z) = 0;
};

class GEOMBRIDGE_API EdgeRayIntersector : public EdgeRayIntersector_Export {
public:
  ~EdgeRayIntersector() override;
  bool intersect(WObject_Export* object, double px, double py, double pz, double dx, double dy, double dz, double& x,
                 double& y, double& z) override;
};

}  // namespace qvx

// New tools, owned by the caller (freed through their virtual destructors).
GEOMBRIDGE_C qvx::FastRayIntersectorTool_Export* CreateFastRayIntersectorTool();
GEOMBRIDGE_C qvx::EdgeRayIntersector_Export* CreateEdgeRayIntersector();
