#pragma once

// The snapper pulls a point onto the geometry of a shape: onto a vertex when one is near enough,
// else onto an edge, else onto a face; along a line it takes where the line crosses the shape's
// faces (or passes an edge) and refines that point onto a nearby edge and vertex. It caches one 2D
// point classifier per face it has met, so it serves one thread at a time and must be replaced
// when the shapes it has seen change.
//
// Through its exported interface it works on objects: outputs are written only when an operation
// answers true; a null object, an object without a shape or one this library did not make gives
// false (or null). A zero direction raises Open CASCADE's Standard_ConstructionError.

#include "geombridge/NearestPoints.h"

#include <TopoDS_Edge.hxx>
#include <gp_Dir.hxx>
#include <gp_Vec.hxx>

#include <optional>

namespace qvx {

class WObject;
class WObject_Export;
class WPolyCurve;

class GEOMBRIDGE_API Snapper_Export {
public:
  virtual ~Snapper_Export();
  // The point snapped onto a vertex, else an edge, else a face of the target nearer than the
  // tolerance (strictly).
  virtual bool snapPoint(WObject_Export* target, double x, double y, double z, double tolerance, double& outX,
                         double& outY, double& outZ) = 0;
  // The shortest translation that carries a vertex of one object onto the other (the moving
  // object's own vertices first; the target's vertices give the negated translation).
  virtual bool snapObjectToObject(WObject_Export* moving, WObject_Export* target, double tolerance, double& dx,
                                  double& dy, double& dz) = 0;
  // Along the infinite line through the point: the tolerance is the greatest distance and the line
  // tolerance.
  virtual bool snapAlongLine(WObject_Export* target, double x, double y, double z, double dx, double dy, double dz,
                             double tolerance, double& outX, double& outY, double& outZ) = 0;
  // As snapAlongLine with the line tolerance 1e-7.
  virtual bool snapAlongLineExact(WObject_Export* target, double x, double y, double z, double dx, double dy, double dz,
                                  double tolerance, double& outX, double& outY, double& outZ) = 0;
  // Along the half-line from the point, without a greatest distance, line tolerance 1e-7.
  virtual bool snapAlongRay(WObject_Export* target, double x, double y, double z, double dx, double dy, double dz,
                            double& outX, double& outY, double& outZ) = 0;
  // The nearest vertex, replaced by a strictly nearer edge point, then face point; false for an
  // object without vertices.
  virtual bool findClosestPoint(WObject_Export* target, double x, double y, double z, double& outX, double& outY,
                                double& outZ) = 0;
  // The wire of lines and arcs rebuilt exactly in the plane z = 0 (see WireFlattening.h); a new
  // poly-curve owned by the caller, or null.
  virtual WPolyCurve* flattenWire(WObject_Export* wire, double tolerance) = 0;
};

class GEOMBRIDGE_API Snapper : public Snapper_Export {
public:
  Snapper();
  Snapper(const Snapper&) = delete;
  Snapper& operator=(const Snapper&) = delete;
  ~Snapper() override;

  bool snapPoint(WObject_Export* target, double x, double y, double z, double tolerance, double& outX, double& outY,
                 double& outZ) override;
  bool snapObjectToObject(WObject_Export* moving, WObject_Export* target, double tolerance, double& dx, double& dy,
                          double& dz) override;
  bool snapAlongLine(WObject_Export* target, double x, double y, double z, double dx, double dy, double dz,
                     double tolerance, double& outX, double& outY, double& outZ) override;
  bool snapAlongLineExact(WObject_Export* target, double x, double y, double z, double dx, double dy, double dz,
                          double tolerance, double& outX, double& outY, double& outZ) override;
  bool snapAlongRay(WObject_Export* target, double x, double y, double z, double dx, double dy, double dz, double& outX,
                    double& outY, double& outZ) override;
  bool findClosestPoint(WObject_Export* target, double x, double y, double z, double& outX, double& outY,
                        double& outZ) override;
  WPolyCurve* flattenWire(WObject_Export* wire, double tolerance) override;

  // The shortest displacement that carries a vertex of the source onto the target, each vertex
  // snapped with snapPoint: coincident vertices are snapped once, and vertices outside the target's
  // box enlarged by the tolerance are never snapped.
  std::optional<gp_Vec> snapVerticesOnto(WObject_Export* source, WObject_Export* target, double tolerance);
  // The nearest vertex, else a strictly nearer edge point, else a strictly nearer face point.
  bool closestPoint(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result);

  // Where the half-line from the start along the direction first meets the shape: its faces, or
  // when it crosses none, its edges; the hit is then moved onto an edge and a vertex within 1e-7.
  // Without such a hit, the start point itself counts when it lies within 1e-7 of the shape.
  bool intersectRay(const TopoDS_Shape& shape, const gp_Pnt& start, const gp_Dir& direction, NearestPoint& hit);

  // The nearest vertex, else edge point, else face point closer than the tolerance (strictly);
  // a vertex within the tolerance wins even when an edge or face point is nearer.
  bool snapToShape(const TopoDS_Shape& shape, const gp_Pnt& point, double tolerance, NearestPoint& result);

  // The point where the line edge through the point crosses a face of the shape nearest to the
  // point, or when no face is crossed the point where it passes nearest to an edge; it counts when
  // it lies nearer than the greatest distance to the point and within the line tolerance of the
  // line, and is then promoted onto an edge and a vertex within the line tolerance. Otherwise the
  // point itself is snapped with the line tolerance.
  bool snapAlongLineEdge(const TopoDS_Shape& shape, const gp_Pnt& point, const TopoDS_Edge& lineEdge,
                         double greatestDistance, double lineTolerance, NearestPoint& result);

  // A face point moves to the nearest point of the face's edges when that lies within the
  // tolerance.
  static void promoteToEdge(NearestPoint& result, double tolerance);
  // An edge or face point moves to the nearest vertex of its shape when that lies within the
  // tolerance (inclusive).
  static void promoteToVertex(NearestPoint& result, double tolerance);

  ClassifierCache faceClassifiers;
};

}  // namespace qvx

// A new snapper with an empty classifier cache, owned by the caller (freed through its virtual
// destructor).
GEOMBRIDGE_C qvx::Snapper_Export* CreateSnapper();
