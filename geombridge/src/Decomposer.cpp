/*
 * Takes shape objects apart into faces, boundary curves and single-edge curves. Each result is
 * newly allocated and released to the caller, who has to delete it. The methods that return a
 * container give an empty one when the input is null or of the wrong kind, whereas
 * getOuterBoundary returns null.
 */
#include "geombridge/Decomposer.h"

#include "geombridge/ObjectQuery.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/PolyCurveQuery.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SubObjects.h"
#include "geombridge/SurfaceBoundary.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <memory>

namespace qvx {

namespace decomposer_detail {

// A sorted container of one new generic shape per face of an object of the given kind; empty for
// anything else.
WObjectContainer* facesOfKind(WObject_Export* object, int kind) {
  // Held by a unique_ptr until the return, so an exception on the way does not leak the container.
  auto container = std::make_unique<WObjectContainer>();
  if (object == nullptr || object->isNull() || object->getShapeKind() != kind) return container.release();
  for (const WFace* face : getFaceObjects(object)) {
    if (face == nullptr) continue;
    std::unique_ptr<WGenericShape> shape(face->createGenericShape());
    // The container takes over the raw pointer only when add returns true; a refused shape stays
    // with the unique_ptr and is deleted.
    if (shape != nullptr && container->add(shape.get())) shape.release();
  }
  container->sort();
  return container.release();
}

// Hands the poly-curves over to a new container; the container ignores nulls.
WObjectContainer* containerOf(std::vector<std::unique_ptr<WPolyCurve>> curves) {
  auto container = std::make_unique<WObjectContainer>();
  for (std::unique_ptr<WPolyCurve>& curve : curves)
    if (curve != nullptr && container->add(curve.get())) curve.release();
  return container.release();
}

}  // namespace decomposer_detail

Decomposer_Export::~Decomposer_Export() = default;
Decomposer::~Decomposer() = default;

WObjectContainer_Export* Decomposer::getVolumeFaces(WObject_Export* object) {
  return decomposer_detail::facesOfKind(object, shape_kind::ClosedSurfaceOrSolid);
}

WObjectContainer_Export* Decomposer::getSurfaceFaces(WObject_Export* object) {
  return decomposer_detail::facesOfKind(object, shape_kind::OpenSurface);
}

WObjectContainer_Export* Decomposer::getSurfaceBoundaryCurves(WObject_Export* object) {
  // The qvx:: prefix is needed: without it the name would find this member function and not the
  // free one.
  return decomposer_detail::containerOf(qvx::getSurfaceBoundaryCurves(object));
}

WObjectContainer_Export* Decomposer::splitCurve(WObject_Export* object) {
  std::vector<std::unique_ptr<WPolyCurve>> curves;
  WPolyCurveQuery query;
  if (object != nullptr && query.setPolyCurve(object)) {
    for (std::uint64_t i = 0; i < query.getSubCurveCount(); ++i) {
      const TopoDS_Edge edge = query.getEdge(i);
      // Null edges are skipped, so the result can hold fewer curves than the query counts.
      if (!edge.IsNull()) curves.push_back(singleEdgePolyCurve(edge));
    }
  }
  return decomposer_detail::containerOf(std::move(curves));
}

WPolyCurve* Decomposer::getOuterBoundary(WObject_Export* object) {
  if (object == nullptr || object->isNull() || object->getShapeKind() != shape_kind::OpenSurface) return nullptr;
  TopTools_ListOfShape edges;
  // Each edge is a copy, so resetting its orientation leaves the object's own edge as it was.
  for (TopoDS_Edge edge : collectFreeBoundaryEdges(object, false)) {
    edge.Orientation(TopAbs_FORWARD);
    edges.Append(edge);
  }
  if (edges.IsEmpty()) return nullptr;
  BRepBuilderAPI_MakeWire wire;
  wire.Add(edges);
  // Edges that cannot be joined into one wire give null, not a partial boundary.
  if (!wire.IsDone()) return nullptr;
  return createWPolyCurveFromShape(wire.Wire(), true).release();
}

double shortestEdgeLength(const WObject_Export* object) {
  if (object == nullptr || object->isNull()) return 0.0;
  // An object without edges returns NoValue, while a null object returns 0; callers have to tell
  // the two apart.
  double shortest = NoValue;
  for (const TopoDS_Shape& edge : getOrderedEdges(heldShape(object)))
    shortest = std::min(shortest, getEdgeLength(TopoDS::Edge(edge)));
  return shortest;
}

}  // namespace qvx

// Lives outside the namespace as a plain factory function; the caller owns the new object.
qvx::Decomposer_Export* CreateDecomposer() { return new qvx::Decomposer(); }
