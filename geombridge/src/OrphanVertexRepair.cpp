#include "geombridge/OrphanVertexRepair.h"

#include "geombridge/IntersectionLog.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Tolerances.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>

namespace qvx {

double getMaxTolerance(const TopoDS_Shape& shape) {
  double largest = tolerance::Linear3D;
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE))
    largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Face(face)));
  for (const TopoDS_Shape& edge : getOrderedEdges(shape))
    largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Edge(edge)));
  for (const TopoDS_Shape& vertex : collectSubShapes(shape, TopAbs_VERTEX))
    largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Vertex(vertex)));
  return largest;
}

std::vector<TopoDS_Shape> collectUniqueSubShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  std::vector<TopoDS_Shape> result;
  if (shape.IsNull()) return result;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  result.reserve(static_cast<std::size_t>(map.Extent()));
  for (int i = 1; i <= map.Extent(); ++i) result.push_back(map(i));
  return result;
}

std::vector<TopoDS_Vertex> findOrphanVertices(const TopoDS_Shape& shape) {
  const std::vector<TopoDS_Shape> candidates = collectUniqueSubShapes(shape, TopAbs_VERTEX);
  // The vertices owned by a solid, a face or an edge; the search stops as soon as they cover every
  // candidate (the common case of a result without free vertices).
  TopTools_MapOfShape owned;
  const auto allOwned = [&] { return owned.Extent() >= static_cast<int>(candidates.size()); };
  const auto own = [&](const TopoDS_Shape& part) {
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(part, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i) owned.Add(vertices(i));
  };
  TopTools_MapOfShape seen;
  for (const TopoDS_Shape& solid : collectSubShapes(shape, TopAbs_SOLID))
    if (seen.Add(solid)) own(solid);
  if (allOwned()) return {};
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE))
    if (seen.Add(face)) own(face);
  if (allOwned()) return {};
  for (const TopoDS_Shape& edge : collectUniqueSubShapes(shape, TopAbs_EDGE)) own(edge);
  std::vector<TopoDS_Vertex> orphans;
  for (const TopoDS_Shape& vertex : candidates)
    if (!owned.Contains(vertex)) orphans.push_back(TopoDS::Vertex(vertex));
  return orphans;
}

TopoDS_Shape embedVertexInSolid(const TopoDS_Shape& solid, const TopoDS_Vertex& vertex) {
  if (solid.IsNull() || solid.ShapeType() != TopAbs_SOLID) return solid;
  solid.TShape()->Free(Standard_True);
  TopoDS_Shape internal = vertex;
  internal.Orientation(TopAbs_INTERNAL);
  TopoDS_Shape target = solid;
  BRep_Builder().Add(target, internal);
  return target;
}

bool snapOrphanVertex(double tolerance, const TopoDS_Shape& shape, const TopoDS_Vertex& vertex) {
  const gp_Pnt point = BRep_Tool::Pnt(vertex);
  for (const TopoDS_Shape& other : collectSubShapes(shape, TopAbs_VERTEX)) {
    if (other.IsSame(vertex)) continue;
    const gp_Pnt target = BRep_Tool::Pnt(TopoDS::Vertex(other));
    if (point.Distance(target) < tolerance) {
      BRep_Builder().UpdateVertex(vertex, target, getMaxTolerance(other));
      return true;
    }
  }
  return false;
}

void fixOrphanVertices(double tolerance, const TopoDS_Shape& shape, logging::IntersectionLogger& logger) {
  const std::vector<TopoDS_Vertex> orphans = findOrphanVertices(shape);
  if (orphans.empty()) return;
  logger.log(L"Warning: orphaned vertices found");
  std::vector<TopoDS_Shape> solids = collectSubShapes(shape, TopAbs_SOLID);
  bool allFixed = true;
  for (const TopoDS_Vertex& orphan : orphans) {
    const gp_Pnt point = BRep_Tool::Pnt(orphan);
    const auto holder = std::find_if(solids.begin(), solids.end(), [&](const TopoDS_Shape& solid) {
      return classifyPointInShape(solid, point) == TopAbs_IN;
    });
    if (holder != solids.end()) {
      *holder = embedVertexInSolid(*holder, orphan);
      continue;
    }
    if (!snapOrphanVertex(tolerance, shape, orphan)) allFixed = false;
  }
  logger.log(allFixed ? L"Orphan vertices are all fixed" : L"Not all orphan vertices could be fixed");
}

}  // namespace qvx
