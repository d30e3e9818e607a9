/*
 * Moves the ends of edges onto nearby end points or curve points of other edges and rebuilds
 * straight and circular edges between the new ends. Collected reference curves and curves to snap
 * go into one box index, and the curves to snap run through it twice, the second pass working on
 * the first one's output. For each end the index supplies nearby edges, each offers at most one
 * candidate, and a priority picks the winner. A rebuilt edge takes its predecessor's place in the
 * index, so the order of the edges affects the result.
 */
#include "geombridge/ArcsLinesSnapper.h"

#include "geombridge/Curves.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapesSelector.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <NCollection_UBTreeFiller.hxx>
#include <StdFail_NotDone.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <stdexcept>

namespace qvx {

namespace edge_snapping {

namespace arcs_lines_snapper_detail {

constexpr double kCoincident = 1e-7;

Bnd_Box boxOf(const TopoDS_Edge& edge) {
  Bnd_Box box;
  BRepBndLib::Add(edge, box, Standard_True);
  return box;
}

gp_Pnt firstPoint(const TopoDS_Edge& edge) { return BRep_Tool::Pnt(TopExp::FirstVertex(edge, Standard_True)); }
gp_Pnt lastPoint(const TopoDS_Edge& edge) { return BRep_Tool::Pnt(TopExp::LastVertex(edge, Standard_True)); }

// The curve value at the relative position r along the edge (turned for a reversed edge).
gp_Pnt pointAtRelative(const TopoDS_Edge& edge, double r) {
  if (r < -kCoincident || r > 1.0 + kCoincident)
    throw std::logic_error("Do not support parameters out of range [0..1]");
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) throw std::logic_error("Edge without a curve");
  // With a curve range of 2 to 6, r = 0.25 gives parameter 3 on a forward edge and 5 on a reversed
  // one.
  if (edge.Orientation() == TopAbs_REVERSED) r = 1.0 - r;
  return curve->Value(first + r * (last - first));
}

std::optional<TopoDS_Edge> edgeOnCurve(const Handle(Geom_Curve)& curve) {
  BRepBuilderAPI_MakeEdge edge(curve);
  if (!edge.IsDone()) return std::nullopt;
  return edge.Edge();
}

}  // namespace arcs_lines_snapper_detail

// A strict less-than in which the kind outranks the distance: under PreferEndVertices an end point
// at 0.9 goes before a curve point at 0.1. Distance decides only between candidates of one kind.
bool compareSnapCandidates(const SnapCandidate& a, const SnapCandidate& b, std::int32_t priority) {
  const auto known = [](std::int32_t kind) { return kind == EndVertex || kind == CurvePoint; };
  if (!known(a.kind) || !known(b.kind)) throw std::logic_error("Snap type is not implemented");
  if (a.kind == b.kind) return a.distance < b.distance;
  if (priority == PreferEndVertices) return a.kind == EndVertex;
  if (priority == PreferCurvePoints) return a.kind == CurvePoint;
  throw std::logic_error("Snap priority type is not implemented");
}

std::optional<SnapCandidate> snapPointToEdge(const gp_Pnt& point, const TopoDS_Edge& edge, double snapDistance) {
  using namespace arcs_lines_snapper_detail;
  if (edge.IsNull()) return std::nullopt;
  std::vector<SnapCandidate> candidates;
  for (const gp_Pnt& end : {firstPoint(edge), lastPoint(edge)})
    candidates.push_back({end, point.Distance(end), EndVertex});
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (!curve.IsNull()) {
    // The projection yields only perpendicular feet within the edge's range and may find none; the
    // two end points collected above cover that case.
    GeomAPI_ProjectPointOnCurve projection(point, curve, first, last);
    if (projection.NbPoints() > 0)
      candidates.push_back({projection.NearestPoint(), projection.LowerDistance(), CurvePoint});
  }
  std::optional<SnapCandidate> best;
  for (const SnapCandidate& candidate : candidates) {
    if (candidate.distance > snapDistance) continue;
    // An end point within reach beats a closer curve point of the same edge, whatever priority the
    // caller of snapPointToEdges uses; that priority only decides between the winners of different
    // edges.
    if (!best || compareSnapCandidates(candidate, *best, PreferEndVertices)) best = candidate;
  }
  return best;
}

std::optional<gp_Pnt> snapPointToEdges(const gp_Pnt& point, const std::vector<TopoDS_Edge>& edges, double snapDistance,
                                       std::int32_t priority) {
  std::vector<SnapCandidate> found;
  for (const TopoDS_Edge& edge : edges)
    if (const std::optional<SnapCandidate> candidate = snapPointToEdge(point, edge, snapDistance))
      found.push_back(*candidate);
  if (found.empty()) return std::nullopt;
  const auto best = std::min_element(
      found.begin(), found.end(),
      [priority](const SnapCandidate& a, const SnapCandidate& b) { return compareSnapCandidates(a, b, priority); });
  return best->point;
}

std::optional<TopoDS_Edge> makeLineEdge(const gp_Pnt& p1, const gp_Pnt& p2) {
  if (p1.Distance(p2) <= arcs_lines_snapper_detail::kCoincident) return std::nullopt;
  BRepBuilderAPI_MakeEdge edge(p1, p2);
  if (!edge.IsDone()) return std::nullopt;
  return edge.Edge();
}

std::optional<TopoDS_Edge> makeCircleEdgeThrough(const TopoDS_Edge& curve, const gp_Pnt& p) {
  using namespace arcs_lines_snapper_detail;
  // Together with p these give three points spread around a closed edge; with p at the start of a
  // full circle they lie 120 degrees apart.
  const gp_Pnt a = pointAtRelative(curve, 1.0 / 3.0), b = pointAtRelative(curve, 2.0 / 3.0);
  try {
    GC_MakeCircle circle(p, a, b);
    if (!circle.IsDone()) return std::nullopt;
    return edgeOnCurve(circle.Value());
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
}

// Keeps the middle of the old curve and moves only the ends, so the radius adapts: ends (-1, 0)
// and (3, 0) with the middle (0, 1) give the centre (1, -1) and a radius of sqrt(5).
std::optional<TopoDS_Edge> makeArcEdge(const TopoDS_Edge& curve, const gp_Pnt& p1, const gp_Pnt& p2) {
  using namespace arcs_lines_snapper_detail;
  const gp_Pnt middle = pointAtRelative(curve, 0.5);
  try {
    GC_MakeArcOfCircle arc(p1, middle, p2);
    if (arc.IsDone())
      if (std::optional<TopoDS_Edge> edge = edgeOnCurve(arc.Value())) return edge;
  } catch (const Standard_Failure&) {}
  // Reached when the three points gave no arc: meeting ends are taken as a full circle, anything
  // else becomes a straight edge.
  if (p1.Distance(p2) <= kCoincident) return makeCircleEdgeThrough(curve, p1);
  return makeLineEdge(p1, p2);
}

std::optional<TopoDS_Edge> rebuildEdgeWithEnds(const TopoDS_Edge& edge, const gp_Pnt& p1, const gp_Pnt& p2) {
  if (edge.IsNull() || !BRep_Tool::IsGeometric(edge)) return edge;
  switch (BRepAdaptor_Curve(edge).GetType()) {
    case GeomAbs_Line: return makeLineEdge(p1, p2);
    case GeomAbs_Circle: return makeArcEdge(edge, p1, p2);
    default: return edge;
  }
}

EdgeBoxIndex::EdgeBoxIndex(const std::vector<TopoDS_Edge>& edges) {
  NCollection_UBTreeFiller<TopoDS_Edge, Bnd_Box> filler(tree);
  for (const TopoDS_Edge& edge : edges) {
    if (edge.IsNull() || !valid.Add(edge)) continue;
    filler.Add(edge, arcs_lines_snapper_detail::boxOf(edge));
  }
  filler.Fill();
}

void EdgeBoxIndex::add(const TopoDS_Edge& edge) {
  if (valid.Add(edge)) tree.Add(edge, arcs_lines_snapper_detail::boxOf(edge));
}

std::vector<TopoDS_Edge> EdgeBoxIndex::query(const Bnd_Box& box, const std::vector<TopoDS_Edge>& excluded) const {
  std::vector<TopoDS_Edge> found;
  for (const TopoDS_Edge& edge : ShapesSelector<TopoDS_Edge>::select(tree, box)) {
    // The tree has no removal of single entries, so edges taken out of the index can still turn up
    // here and are dropped by this check.
    if (!valid.Contains(edge)) continue;
    if (std::any_of(excluded.begin(), excluded.end(), [&](const TopoDS_Edge& e) { return e.IsEqual(edge); })) continue;
    found.push_back(edge);
  }
  return found;
}

std::optional<TopoDS_Edge> snapEdgeEnds(const TopoDS_Edge& edge, const EdgeBoxIndex& index, double snapDistance,
                                        std::int32_t priority) {
  using namespace arcs_lines_snapper_detail;
  const gp_Pnt first = firstPoint(edge), last = lastPoint(edge);
  const auto snapEnd = [&](const gp_Pnt& point) {
    Bnd_Box box;
    box.Add(point);
    if (snapDistance > 0.0) box.Enlarge(snapDistance);
    // The edge itself is excluded, as each end would otherwise snap to itself at distance 0.
    return snapPointToEdges(point, index.query(box, {edge}), snapDistance, priority);
  };
  const std::optional<gp_Pnt> newFirst = snapEnd(first), newLast = snapEnd(last);
  if (!newFirst && !newLast) return TopoDS::Edge(BRepBuilderAPI_Copy(edge).Shape());
  return rebuildEdgeWithEnds(edge, newFirst.value_or(first), newLast.value_or(last));
}

std::vector<TopoDS_Edge> snapEdges(const std::vector<TopoDS_Edge>& edges, EdgeBoxIndex& index, double snapDistance,
                                   std::int32_t priority) {
  std::vector<TopoDS_Edge> result;
  for (const TopoDS_Edge& edge : edges) {
    if (edge.IsNull()) continue;
    const std::optional<TopoDS_Edge> snapped = snapEdgeEnds(edge, index, snapDistance, priority);
    // Later edges in the list must meet the moved edge, not the old one. An edge that cannot be
    // rebuilt, such as a line whose ends snapped to the same point, leaves the index without a
    // successor and is missing from the result.
    if (!index.isEmpty() && index.contains(edge)) {
      index.remove(edge);
      if (snapped) index.add(*snapped);
    }
    if (snapped) result.push_back(*snapped);
  }
  return result;
}

}  // namespace edge_snapping

WArcsLinesSnapper_Export::~WArcsLinesSnapper_Export() = default;
WArcsLinesSnapper::~WArcsLinesSnapper() = default;

void WArcsLinesSnapper::addReferenceCurve(WObject_Export* object) {
  referenceEdges.push_back(TopoDS::Edge(heldShape(object)));
}

void WArcsLinesSnapper::addCurveToSnap(WObject_Export* object) {
  edgesToSnap.push_back(TopoDS::Edge(heldShape(object)));
}

void WArcsLinesSnapper::snap(double snapDistance) {
  using namespace edge_snapping;
  std::vector<TopoDS_Edge> all = referenceEdges;
  all.insert(all.end(), edgesToSnap.begin(), edgesToSnap.end());
  EdgeBoxIndex index(all);
  // Both passes together can move an end by up to twice snapDistance. Each call starts again from
  // the collected curves and replaces the earlier results.
  const std::vector<TopoDS_Edge> firstPass = snapEdges(edgesToSnap, index, snapDistance, PreferCurvePoints);
  snappedEdges = snapEdges(firstPass, index, snapDistance, PreferEndVertices);
}

std::uint64_t WArcsLinesSnapper::getNumberOfResults() { return snappedEdges.size(); }

// Positions count the surviving edges, so they shift against the input order once an edge has been
// dropped.
WGenericCurve* WArcsLinesSnapper::getResult(std::uint64_t index) {
  if (index >= snappedEdges.size()) return nullptr;
  return createWGenericCurveFromShape(snappedEdges[index]);
}

}  // namespace qvx

qvx::WArcsLinesSnapper_Export* CreateWArcsLinesSnapper() { return new qvx::WArcsLinesSnapper(); }
