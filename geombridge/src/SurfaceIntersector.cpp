/*
 * Finds the curves along which two surface objects meet. Both objects go into one intersector, its
 * surface pieces are grouped by the object they come from, and the edges held by both groups
 * become poly curves. The curves of successive intersect calls pile up in one results list, so an
 * index given to getResult counts over all calls so far.
 */
#include "geombridge/SurfaceIntersector.h"

#include "geombridge/Curves.h"
#include "geombridge/Intersector.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/SourcedObject.h"

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>

namespace qvx {

namespace surface_intersector_detail {

// Sources are matched by pointer, so the object must be the very one that was handed to the
// intersector.
bool comesFrom(const SourcedObject_Export& piece, const WObject_Export* object) {
  for (std::size_t i = 0; i < piece.getSourceCount(); ++i)
    if (piece.getSource(i) == object) return true;
  return false;
}

}  // namespace surface_intersector_detail

SurfaceIntersector_Export::~SurfaceIntersector_Export() = default;

SurfaceIntersector::SurfaceIntersector() : intersector(std::make_unique<WIntersector>()) {}
SurfaceIntersector::~SurfaceIntersector() = default;

WPolyCurve* SurfaceIntersector::getResult(std::uint64_t index) const {
  return index < results.size() ? results[index] : nullptr;
}

bool SurfaceIntersector::intersect(WObject_Export* first, WObject_Export* second) {
  // An intersector serves one call only. A second call on the old one would add to the earlier
  // shapes and meet result pointers that have already been deleted.
  if (used) intersector = std::make_unique<WIntersector>();
  used = true;
  intersector->addShape(first, nullptr);
  intersector->addShape(second, nullptr);
  if (!intersector->intersectForCombination()) return false;
  const TopoDS_Compound firstPieces = collectPieces(first);
  const TopoDS_Compound secondPieces = collectPieces(second);
  appendCurves(sharedEdges(firstPieces, secondPieces));
  // The pieces are deleted only now because collectPieces reads them twice, once per object. The
  // compounds stay usable, since a shape shares its geometry by reference count. Finding no shared
  // edge still returns true and just adds no curve.
  for (std::size_t i = 0; i < intersector->getResultCount(); ++i) delete intersector->getResult(i);
  return true;
}

TopoDS_Compound SurfaceIntersector::collectPieces(const WObject_Export* object) const {
  TopoDS_Builder builder;
  TopoDS_Compound pieces;
  builder.MakeCompound(pieces);
  for (std::size_t i = 0; i < intersector->getResultCount(); ++i) {
    const SourcedObject_Export* piece = intersector->getResult(i);
    const TopoDS_Shape shape = heldShape(piece->getObject());
    const int kind = classifyShapeKind(shape);
    if (kind != shape_kind::OpenSurface && kind != shape_kind::ClosedSurfaceOrSolid) continue;
    // A piece that names both objects as sources lands in both compounds, and then all its edges
    // count as shared.
    if (surface_intersector_detail::comesFrom(*piece, object)) builder.Add(pieces, shape);
  }
  return pieces;
}

void SurfaceIntersector::appendCurves(const std::vector<TopoDS_Edge>& edges) {
  for (const TopoDS_Edge& edge : edges) {
    std::unique_ptr<WGenericCurve> curve(createWGenericCurveFromShape(edge));
    std::vector<const WBaseCurve*> curves;
    if (curve && !curve->isNull() && curve->getStatus() == generic_curve_status::Valid) curves.push_back(curve.get());
    // Every edge adds one entry, even when its curve was rejected and the list passed on is empty,
    // so the new entries follow the order of the edges.
    results.push_back(createWPolyCurveFromShapes(curves).release());
  }
}

// Edges match by identity apart from orientation, not by position. Two separately built edges on
// the same line are not shared, so this relies on the intersector giving both sides the same edge.
std::vector<TopoDS_Edge> sharedEdges(const TopoDS_Shape& first, const TopoDS_Shape& second) {
  TopTools_IndexedMapOfShape firstEdges, secondEdges;
  TopExp::MapShapes(first, TopAbs_EDGE, firstEdges);
  TopExp::MapShapes(second, TopAbs_EDGE, secondEdges);
  std::vector<TopoDS_Edge> shared;
  for (int i = 1; i <= firstEdges.Extent(); ++i)
    if (secondEdges.Contains(firstEdges.FindKey(i))) shared.push_back(TopoDS::Edge(firstEdges.FindKey(i)));
  return shared;
}

}  // namespace qvx

qvx::SurfaceIntersector_Export* CreateSurfaceIntersector() { return new qvx::SurfaceIntersector(); }
