#include "geombridge/OrphanVertexRepair.h"

#include "geombridge/ObjectServices.h"

#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <algorithm>

namespace qvx {

double getMaxTolerance(const TopoDS_Shape& shape) {
  double tolerance = 1e-7;
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE))
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Face(face)));
  for (const TopoDS_Shape& edge : getOrderedEdges(shape))
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Edge(edge)));
  for (const TopoDS_Shape& vertex : collectSubShapes(shape, TopAbs_VERTEX))
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Vertex(vertex)));
  return tolerance;
}

}  // namespace qvx
