/*
 * Turns the open boundary of a surface object into poly curves, one per edge. An edge met once
 * across the outer loops of the faces is free and one met again is shared, so free edges can only
 * be told after all faces have been walked. Edges of hole loops skip that count and are taken
 * straight from their own wire. In the result the free outer edges come first, then the holes face
 * by face.
 */
#include "geombridge/SurfaceBoundary.h"

#include "geombridge/Curves.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectQuery.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SubObjects.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

namespace qvx {

std::unique_ptr<WPolyCurve> singleEdgePolyCurve(const TopoDS_Shape& edge) {
  const std::unique_ptr<WGenericCurve> curve(createWGenericCurveFromShape(TopoDS::Edge(edge)));
  if (curve == nullptr) return nullptr;
  return createWPolyCurveFromShapes({curve.get()});
}

std::vector<TopoDS_Edge> collectFreeBoundaryEdges(WObject_Export* object, bool skipSeams) {
  TopTools_IndexedMapOfShape seen;
  TopTools_IndexedMapOfShape repeated;
  for (const WFace* face : getFaceObjects(object)) {
    if (face == nullptr || face->getLoopCount() == 0) continue;
    const WLoop* outer = face->getLoop(0);
    for (std::size_t i = 0; outer != nullptr && i < outer->getEdgeCount(); ++i) {
      const WEdge* edge = outer->getEdge(i);
      if (edge == nullptr || edge->isNull() || (skipSeams && edge->isSeam() != 0)) continue;
      // The maps compare shapes without regard to orientation, so an edge that two neighbouring
      // faces run through in opposite directions is found again here. Two squares sharing one side
      // give 8 visits, 7 keys and 1 repeated edge, which leaves 6 free edges.
      if (seen.Contains(edge->getShape())) repeated.Add(edge->getShape());
      else seen.Add(edge->getShape());
    }
  }
  std::vector<TopoDS_Edge> free;
  // Indexed maps count from 1, and walking by index keeps the order in which the edges were first
  // met.
  for (int i = 1; i <= seen.Extent(); ++i)
    if (!repeated.Contains(seen(i))) free.push_back(TopoDS::Edge(seen(i)));
  return free;
}

std::vector<std::unique_ptr<WPolyCurve>> getSurfaceBoundaryCurves(WObject_Export* object) {
  std::vector<std::unique_ptr<WPolyCurve>> curves;
  if (isMissingOrUndefined(object) || object->getShapeKind() != shape_kind::OpenSurface) return curves;
  const auto keep = [&curves](std::unique_ptr<WPolyCurve> curve) {
    // An edge that yields no curve is dropped, so the result can hold fewer curves than the
    // boundary has edges.
    if (curve != nullptr) curves.push_back(std::move(curve));
  };
  for (const TopoDS_Edge& edge : collectFreeBoundaryEdges(object, true)) keep(singleEdgePolyCurve(edge));
  for (const WFace* face : getFaceObjects(object)) {
    for (std::size_t i = 0; face != nullptr && i < face->getLoopCount(); ++i) {
      const WLoop* loop = face->getLoop(i);
      if (loop == nullptr || loop->isOuter() != 0 || loop->isNull()) continue;
      const TopoDS_Wire hole = TopoDS::Wire(loop->getShape());
      if (!isProperClosedWire(hole)) continue;
      for (const TopoDS_Shape& edge : getOrderedEdges(hole)) keep(singleEdgePolyCurve(edge));
    }
  }
  return curves;
}

}  // namespace qvx
