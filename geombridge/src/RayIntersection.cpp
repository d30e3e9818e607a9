/*
 * Finds where a ray or line meets the faces of a shape, and where a ray meets its edges. Face
 * queries use a prepared intersector that sends discrete faces to a triangle tree and the other
 * faces to the kernel, then keeps the hit that comes first along the line. The tool around it
 * caches one prepared intersector per object and listens to that object, so a geometry change
 * drops the cached entry and destruction ends the watch as well. Edge queries keep nothing between
 * calls and walk the edges afresh.
 */
#include "geombridge/RayIntersection.h"

#include "FiniteChecks.h"
#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DistanceFunctions.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/Tolerances.h"

#include <BRepLib_MakeEdge.hxx>
#include <BRepLib_MakeVertex.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include <limits>

namespace qvx {

namespace ray_intersection_detail {

constexpr double Largest = std::numeric_limits<double>::max();
// Serves both as the coordinates left after a miss and as the starting best distance, so a contact
// has to be smaller to count.
constexpr double NoEdgeHit = NoValue;
constexpr double FoundLimit = UndefinedMagnitude;

// Gives null for a null pointer, for an object of another class and for one that reports itself
// null, so callers need a single test.
WObject* heldObject(WObject_Export* object) {
  auto* held = dynamic_cast<WObject*>(object);
  return held != nullptr && !held->isNull() ? held : nullptr;
}

}  // namespace ray_intersection_detail

// ---- FastRayIntersector ----

FastRayIntersector::FastRayIntersector(const TopoDS_Shape& shape) {
  // Without discrete faces the whole shape goes to the kernel and discreteFaces stays null.
  // nearest() relies on a null pointer meaning that there are no faces of that kind to search.
  if (!hasDiscreteFaces(shape)) {
    intersector = std::make_unique<IntCurvesFace_ShapeIntersector>();
    intersector->Load(shape, 0.0);
    return;
  }
  const DiscreteFaceSplit split = splitDiscreteFaces(shape);
  discreteFaces = std::make_unique<TriangleTree>(split.discrete);
  if (split.others.empty()) return;
  intersector = std::make_unique<IntCurvesFace_ShapeIntersector>();
  intersector->Load(makeFaceCompound(split.others), 0.0);
}

FastRayIntersector::~FastRayIntersector() = default;

// The search starts at the lowest parameter, so the hit may lie behind the origin: with a kernel
// face crossed at 2 and a triangle at -5, the point at -5 is returned.
bool FastRayIntersector::intersectLine(const gp_Pnt& origin, const gp_Dir& direction, gp_Pnt& hit) {
  return nearest(origin, direction, -ray_intersection_detail::Largest, hit);
}

bool FastRayIntersector::intersectRay(const gp_Pnt& origin, const gp_Dir& direction, gp_Pnt& hit) {
  return nearest(origin, direction, 0.0, hit);
}

bool FastRayIntersector::nearest(const gp_Pnt& origin, const gp_Dir& direction, double first, gp_Pnt& hit) {
  const gp_Lin line(origin, direction);
  double best = ray_intersection_detail::Largest;
  bool found = false;
  if (intersector != nullptr) {
    intersector->PerformNearest(line, first, ray_intersection_detail::Largest);
    if (intersector->IsDone() && intersector->NbPnt() >= 1) {
      hit = intersector->Pnt(1);
      best = intersector->WParameter(1);
      found = true;
    }
  }
  if (discreteFaces != nullptr) {
    // The kernel's parameter bounds the triangle search from above, and a triangle must come
    // strictly earlier to win: kernel at 7 and triangle at 4 gives 4, while a tie keeps the
    // kernel's point. The two compare directly because both are lengths along the same unit
    // direction.
    const std::optional<DiscreteFaceHit> onTriangles = discreteFaces->firstHit(line, first, best);
    if (onTriangles.has_value() && (!found || onTriangles->parameter < best)) {
      hit = onTriangles->point;
      found = true;
    }
  }
  return found;
}

// ---- FastRayIntersectorTool ----

FastRayIntersectorTool_Export::~FastRayIntersectorTool_Export() = default;

FastRayIntersectorTool::FastRayIntersectorTool() = default;

// Objects may outlive the tool, so it removes itself from their listeners. Those destroyed earlier
// have already left watchedObjects through objectDestroyed().
FastRayIntersectorTool::~FastRayIntersectorTool() {
  for (WObject* object : watchedObjects) {
    object->geometryChangeListeners.erase(this);
    object->lifeTimeListeners.erase(this);
  }
}

bool FastRayIntersectorTool::intersectLine(WObject_Export* object, double px, double py, double pz, double dx,
                                           double dy, double dz, double& x, double& y, double& z) {
  return query(object, px, py, pz, dx, dy, dz, x, y, z, true);
}

bool FastRayIntersectorTool::intersectRay(WObject_Export* object, double px, double py, double pz, double dx, double dy,
                                          double dz, double& x, double& y, double& z) {
  return query(object, px, py, pz, dx, dy, dz, x, y, z, false);
}

bool FastRayIntersectorTool::query(WObject_Export* object, double px, double py, double pz, double dx, double dy,
                                   double dz, double& x, double& y, double& z, bool wholeLine) {
  x = y = z = 0.0;
  // gp_Dir normalises, so the length of (dx, dy, dz) does not affect the hit.
  const gp_Dir direction(dx, dy, dz);
  WObject* held = ray_intersection_detail::heldObject(object);
  if (held == nullptr || !AllFinite({px, py, pz, dx, dy, dz})) return false;
  FastRayIntersector& intersector = intersectorFor(held);
  gp_Pnt hit;
  const gp_Pnt origin(px, py, pz);
  const bool found =
      wholeLine ? intersector.intersectLine(origin, direction, hit) : intersector.intersectRay(origin, direction, hit);
  if (!found) return false;
  x = hit.X();
  y = hit.Y();
  z = hit.Z();
  return true;
}

FastRayIntersector& FastRayIntersectorTool::intersectorFor(WObject* object) {
  // operator[] adds an empty slot for a new object and geometryChanged() removes the slot, so null
  // covers both first use and use after a change. In the second case the inserts below repeat
  // registrations already made.
  std::unique_ptr<FastRayIntersector>& cached = intersectorCache[object];
  if (cached == nullptr) {
    cached = std::make_unique<FastRayIntersector>(object->getShape());
    object->geometryChangeListeners.insert(this);
    object->lifeTimeListeners.insert(this);
    watchedObjects.insert(object);
  }
  return *cached;
}

// Only the intersector goes. The object stays watched, because the destructor must still detach
// from it, and the rebuild waits for the next query.
void FastRayIntersectorTool::geometryChanged(WObject* object) { intersectorCache.erase(object); }

void FastRayIntersectorTool::objectDestroyed(WObject* object) {
  intersectorCache.erase(object);
  // The pointer has to leave this set too, since the destructor dereferences whatever is still in
  // it.
  watchedObjects.erase(object);
  object->geometryChangeListeners.erase(this);
  object->lifeTimeListeners.erase(this);
}

// ---- EdgeRayIntersector ----

EdgeRayIntersector_Export::~EdgeRayIntersector_Export() = default;
EdgeRayIntersector::~EdgeRayIntersector() = default;

bool EdgeRayIntersector::intersect(WObject_Export* object, double px, double py, double pz, double dx, double dy,
                                   double dz, double& x, double& y, double& z) {
  using namespace ray_intersection_detail;
  x = y = z = NoEdgeHit;
  const gp_Dir direction(dx, dy, dz);
  const WObject* held = heldObject(object);
  if (held == nullptr || !AllFinite({px, py, pz, dx, dy, dz})) return false;
  const gp_Pnt origin(px, py, pz);
  // The null second vertex leaves the edge unbounded ahead of the origin, so nothing behind the
  // origin belongs to the ray.
  BRepLib_MakeEdge ray(gp_Lin(origin, direction), BRepLib_MakeVertex(origin).Vertex(), TopoDS_Vertex());
  if (!ray.IsDone()) return false;
  double best = NoEdgeHit;
  for (const TopoDS_Shape& edge : getOrderedEdges(held->getShape())) {
    if (edge.Orientation() == TopAbs_INTERNAL) continue;
    Extrema_POnCurv contact;
    if (!lineEdgeNearest(origin, ray.Edge(), TopoDS::Edge(edge), true, contact)) continue;
    const double distance = contact.Value().Distance(origin);
    // The strict test keeps the first of equally distant contacts in edge order, and its negated
    // form also rejects NaN.
    if (!(distance < best)) continue;
    best = distance;
    x = contact.Value().X();
    y = contact.Value().Y();
    z = contact.Value().Z();
  }
  return best < FoundLimit;
}

}  // namespace qvx

// Both factories allocate with new and keep no pointer, so the caller owns the result.
qvx::FastRayIntersectorTool_Export* CreateFastRayIntersectorTool() { return new qvx::FastRayIntersectorTool(); }
qvx::EdgeRayIntersector_Export* CreateEdgeRayIntersector() { return new qvx::EdgeRayIntersector(); }
