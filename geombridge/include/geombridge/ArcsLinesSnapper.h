#pragma once

// Snapping of drawn lines and arcs: the end points of such curves move onto nearby curves (their
// end vertices or nearest curve points). A snapped line stays a line and a snapped arc stays an arc
// through its old middle point; other curve kinds are never changed. The arcs-and-lines snapper
// applies this to a set of edges against reference curves that never move.

#include "geombridge/GeomBridgeExport.h"

#include <Bnd_Box.hxx>
#include <NCollection_Map.hxx>
#include <NCollection_UBTree.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <optional>
#include <vector>

namespace qvx {

class WGenericCurve;
class WObject_Export;

namespace edge_snapping {

// What a candidate point is on the edge it was found on.
enum SnapKind : std::int32_t { EndVertex = 0, CurvePoint = 1 };
// Which kind wins between candidates of different kinds.
enum SnapPriority : std::int32_t { PreferEndVertices = 0, PreferCurvePoints = 1 };

struct SnapCandidate {
  gp_Pnt point;
  double distance = 0.0;
  std::int32_t kind = EndVertex;
};

// True when a comes before b: of one kind the nearer, else the kind the priority prefers. Raises
// std::logic_error for an unknown kind or priority.
GEOMBRIDGE_API bool compareSnapCandidates(const SnapCandidate& a, const SnapCandidate& b, std::int32_t priority);
// The best of the edge's end points and the point's projection onto its curve within snapDistance.
GEOMBRIDGE_API std::optional<SnapCandidate> snapPointToEdge(const gp_Pnt& point, const TopoDS_Edge& edge,
                                                            double snapDistance);
GEOMBRIDGE_API std::optional<gp_Pnt> snapPointToEdges(const gp_Pnt& point, const std::vector<TopoDS_Edge>& edges,
                                                      double snapDistance, std::int32_t priority);

// Empty when the points are at most 1e-7 apart.
GEOMBRIDGE_API std::optional<TopoDS_Edge> makeLineEdge(const gp_Pnt& p1, const gp_Pnt& p2);
// The full circle through p and the curve's points at relative positions 1/3 and 2/3.
GEOMBRIDGE_API std::optional<TopoDS_Edge> makeCircleEdgeThrough(const TopoDS_Edge& curve, const gp_Pnt& p);
// The arc from p1 through the curve's middle to p2; a circle when the ends meet, else a line, when
// no arc can be made.
GEOMBRIDGE_API std::optional<TopoDS_Edge> makeArcEdge(const TopoDS_Edge& curve, const gp_Pnt& p1, const gp_Pnt& p2);
// A line or arc with new ends; any other curve unchanged.
GEOMBRIDGE_API std::optional<TopoDS_Edge> rebuildEdgeWithEnds(const TopoDS_Edge& edge, const gp_Pnt& p1,
                                                              const gp_Pnt& p2);

// A box tree of edges and the set of those still valid: a removed edge stays in the tree but is no
// longer returned.
class GEOMBRIDGE_API EdgeBoxIndex {
public:
  explicit EdgeBoxIndex(const std::vector<TopoDS_Edge>& edges);
  // The valid edges whose boxes meet the box, but the excluded ones, in the tree's order.
  std::vector<TopoDS_Edge> query(const Bnd_Box& box, const std::vector<TopoDS_Edge>& excluded) const;
  bool isEmpty() const { return valid.IsEmpty(); }
  bool contains(const TopoDS_Edge& edge) const { return valid.Contains(edge); }
  void remove(const TopoDS_Edge& edge) { valid.Remove(edge); }
  void add(const TopoDS_Edge& edge);

private:
  NCollection_UBTree<TopoDS_Edge, Bnd_Box> tree;
  NCollection_Map<TopoDS_Edge, TopTools_ShapeMapHasher> valid;
};

// The edge with its ends snapped onto the index's other edges (a copy when neither moves); empty
// when the snapped edge cannot be made.
GEOMBRIDGE_API std::optional<TopoDS_Edge> snapEdgeEnds(const TopoDS_Edge& edge, const EdgeBoxIndex& index,
                                                       double snapDistance, std::int32_t priority);
// Each edge snapped in order; the index follows, so later edges snap to moved ones. Edges that
// cannot be rebuilt (ends met) are dropped.
GEOMBRIDGE_API std::vector<TopoDS_Edge> snapEdges(const std::vector<TopoDS_Edge>& edges, EdgeBoxIndex& index,
                                                  double snapDistance, std::int32_t priority);

}  // namespace edge_snapping

class GEOMBRIDGE_API WArcsLinesSnapper_Export {
public:
  virtual ~WArcsLinesSnapper_Export();
  // A curve others snap to, never moved; a non-edge shape raises Standard_TypeMismatch.
  virtual void addReferenceCurve(WObject_Export* object) = 0;
  virtual void addCurveToSnap(WObject_Export* object) = 0;
  // Snaps the curves to snap, first preferring curve points, then end vertices.
  virtual void snap(double snapDistance) = 0;
  virtual std::uint64_t getNumberOfResults() = 0;
  // A new curve object (the caller's) of the index-th result; null past the end or when the edge
  // cannot be made into a curve object.
  virtual WGenericCurve* getResult(std::uint64_t index) = 0;
};

class GEOMBRIDGE_API WArcsLinesSnapper : public WArcsLinesSnapper_Export {
public:
  ~WArcsLinesSnapper() override;
  void addReferenceCurve(WObject_Export* object) override;
  void addCurveToSnap(WObject_Export* object) override;
  void snap(double snapDistance) override;
  std::uint64_t getNumberOfResults() override;
  WGenericCurve* getResult(std::uint64_t index) override;

private:
  std::vector<TopoDS_Edge> referenceEdges;
  std::vector<TopoDS_Edge> edgesToSnap;
  std::vector<TopoDS_Edge> snappedEdges;
};

}  // namespace qvx

// A new snapper without curves, owned by the caller.
GEOMBRIDGE_C qvx::WArcsLinesSnapper_Export* CreateWArcsLinesSnapper();
