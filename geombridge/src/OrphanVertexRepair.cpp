#include "geombridge/OrphanVertexRepair.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/Tolerances.h"

#include <BRep_Tool.hxx>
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

}  // namespace qvx
