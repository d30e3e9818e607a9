#pragma once

// The snapper pulls a point onto the geometry of a shape: onto a vertex when one is near enough,
// else onto an edge, else onto a face; along a line it takes where the line crosses the shape's
// faces (or passes an edge) and refines that point onto a nearby edge and vertex. It caches one 2D
// point classifier per face it has met, so it serves one thread at a time and must be replaced
// when the shapes it has seen change.

#include "geombridge/NearestPoints.h"

#include <TopoDS_Edge.hxx>
#include <gp_Dir.hxx>

namespace qvx {

class GEOMBRIDGE_API Snapper {
public:
  Snapper();
  Snapper(const Snapper&) = delete;
  Snapper& operator=(const Snapper&) = delete;
  ~Snapper();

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
