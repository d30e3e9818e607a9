/*
 * Finds curves that overlap curves of other objects in two stages: a tree of edge boxes proposes
 * pairs, and edgesOverlap decides on them. addCurve breaks an object into edges and puts each into
 * the box tree and edgeEntries; detectOverlaps then queries the tree with each edge and returns
 * the owners involved, in a container that the caller owns.
 */
#include "geombridge/CurveOverlapDetector.h"

#include "geombridge/EdgeOverlap.h"
#include "geombridge/PolyCurveQuery.h"
#include "geombridge/WObjectContainer.h"

#include <BOPTools_BoxSelector.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_Tools.hxx>

#include <memory>

namespace qvx {

namespace curve_overlap_detector_detail {

BVH_Box<Standard_Real, 3> boxOf(const TopoDS_Edge& edge) {
  Bnd_Box box;
  BRepBndLib::Add(edge, box, Standard_True);
  return Bnd_Tools::Bnd2BVH(box);
}

}  // namespace curve_overlap_detector_detail

CurveOverlapDetector_Export::~CurveOverlapDetector_Export() = default;

CurveOverlapDetector::CurveOverlapDetector() : boxSet(new BOPTools_BoxTree()) {}

CurveOverlapDetector::~CurveOverlapDetector() = default;

void CurveOverlapDetector::addCurve(WObject_Export* object) {
  WPolyCurveQuery query;
  if (!query.setPolyCurve(object)) return;
  for (std::uint64_t i = 0; i < query.getSubCurveCount(); ++i) {
    const TopoDS_Edge edge = query.getEdge(i);
    if (edge.IsNull()) continue;
    // The box is stored under the index the edge is about to get in edgeEntries, so it must be
    // added before the push_back; detectOverlaps looks entries up by these numbers.
    boxSet->Add(static_cast<Standard_Integer>(edgeEntries.size()), curve_overlap_detector_detail::boxOf(edge));
    edgeEntries.push_back({object, edge});
  }
  boxSet->Build();
}

WObjectContainer_Export* CurveOverlapDetector::detectOverlaps() {
  std::unique_ptr<WObjectContainer_Export> found(CreateWObjectContainer());
  exactTests = 0;
  for (std::size_t i = 0; i < edgeEntries.size(); ++i) {
    BOPTools_BoxSelector<3> selector;
    selector.SetBVHSet(boxSet.get());
    selector.SetBox(curve_overlap_detector_detail::boxOf(edgeEntries[i].edge));
    selector.Select();
    for (const Standard_Integer j : selector.Indices()) {
      // The tree can report a pair from both sides and also the edge itself. Taking only j > i
      // tests a pair once, so edges 1 and 3 meet at i = 1 and not again at i = 3.
      if (static_cast<std::size_t>(j) <= i) continue;
      const EdgeEntry& other = edgeEntries[static_cast<std::size_t>(j)];
      // Edges of one object are not compared, so adjoining segments of a polycurve, or an object
      // added twice, do not report it.
      if (other.owner == edgeEntries[i].owner) continue;
      ++exactTests;
      if (!edgesOverlap(edgeEntries[i].edge, other.edge)) continue;
      if (!found->contains(edgeEntries[i].owner)) found->add(edgeEntries[i].owner);
      if (!found->contains(other.owner)) found->add(other.owner);
    }
  }
  return found.release();
}

}  // namespace qvx

qvx::CurveOverlapDetector_Export* CreateCurveOverlapDetector() { return new qvx::CurveOverlapDetector(); }
