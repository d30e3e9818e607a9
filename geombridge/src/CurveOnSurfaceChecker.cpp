/*
 * Decides whether a curve (edge or wire) lies at least partly on a surface (face or shell) by
 * splitting both against each other and looking at the pieces. The answer is true when the surface
 * comes out in more than one piece or when a curve piece shares an edge with a surface piece. Null
 * objects, other shape types and a failed split give false.
 */
#include "geombridge/CurveOnSurfaceChecker.h"

#include "geombridge/ShapeSplitter.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/WObject.h"

#include <TopTools_MapOfShape.hxx>

namespace qvx {

namespace curve_on_surface_checker_detail {

TopoDS_Shape shapeOf(const WObject_Export* object) {
  // The cast also yields null for a null pointer, so a missing object and an object of another
  // class both end as a null shape.
  const auto* held = dynamic_cast<const WObject*>(object);
  return held != nullptr ? held->getShape() : TopoDS_Shape();
}

}  // namespace curve_on_surface_checker_detail

CurveOnSurfaceChecker_Export::~CurveOnSurfaceChecker_Export() = default;
CurveOnSurfaceChecker::~CurveOnSurfaceChecker() = default;

bool CurveOnSurfaceChecker::isCurveOnSurface(WObject_Export* curve, WObject_Export* surface) {
  using curve_on_surface_checker_detail::shapeOf;
  const TopoDS_Shape curveShape = shapeOf(curve);
  const TopoDS_Shape surfaceShape = shapeOf(surface);
  if (curveShape.IsNull() || surfaceShape.IsNull()) return false;
  const TopAbs_ShapeEnum curveType = curveShape.ShapeType();
  const TopAbs_ShapeEnum surfaceType = surfaceShape.ShapeType();
  if (curveType != TopAbs_EDGE && curveType != TopAbs_WIRE) return false;
  if (surfaceType != TopAbs_FACE && surfaceType != TopAbs_SHELL) return false;
  ShapeSplitter splitter;
  splitter.addArgument(curveShape);
  splitter.addArgument(surfaceShape);
  if (!splitter.run()) return false;
  // Edges compared by shape and location (orientation ignored).
  TopTools_MapOfShape surfaceEdges;
  ShapeArray curveEdges;
  for (const TopoDS_Shape& piece : splitter.pieces) {
    const TopAbs_ShapeEnum type = piece.ShapeType();
    if (type == TopAbs_FACE || type == TopAbs_SHELL) {
      // A second surface piece: the curve divides the surface.
      if (!surfaceEdges.IsEmpty()) return true;
      for (const TopoDS_Shape& edge : getOrderedEdges(piece)) surfaceEdges.Add(edge);
    } else if (type == TopAbs_EDGE || type == TopAbs_WIRE) {
      const ShapeArray edges = getOrderedEdges(piece);
      curveEdges.insert(curveEdges.end(), edges.begin(), edges.end());
    }
  }
  // The comparison waits until all pieces are read, because curve pieces may come before the
  // surface piece in the list.
  for (const TopoDS_Shape& edge : curveEdges)
    if (surfaceEdges.Contains(edge)) return true;
  return false;
}

}  // namespace qvx

qvx::CurveOnSurfaceChecker_Export* CreateCurveOnSurfaceChecker() { return new qvx::CurveOnSurfaceChecker(); }
