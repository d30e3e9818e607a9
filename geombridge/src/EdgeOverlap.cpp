/*
 * Tells whether two edges share a stretch of the same curve, and measures the distance between two
 * shapes. The overlap test rests on end points: once the curves are known to match, an end of one
 * edge strictly inside the other proves a common stretch. Null shapes give false or NoValue.
 */
#include "geombridge/EdgeOverlap.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DistanceFunctions.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/Tolerances.h"

#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>

#include <algorithm>

namespace qvx {

bool isVertexInsideEdge(const TopoDS_Vertex& vertex, const TopoDS_Edge& edge) {
  if (vertex.IsNull() || edge.IsNull()) return false;
  // The edge's own ends do not count as inside, so edges that merely touch end to end do not
  // overlap.
  if (areVerticesCoincident(vertex, TopExp::FirstVertex(edge), 0.0) ||
      areVerticesCoincident(vertex, TopExp::LastVertex(edge), 0.0))
    return false;
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return false;
  const gp_Pnt point = BRep_Tool::Pnt(vertex);
  // Within the edge's range: on the unbounded curve, separate segments of one line would count.
  GeomAPI_ProjectPointOnCurve projection(point, curve, first, last);
  if (projection.NbPoints() == 0) return false;
  // The tolerance is the edge's; the vertex's own is not added.
  return projection.LowerDistance() < BRep_Tool::Tolerance(edge);
}

bool edgesOverlap(const TopoDS_Edge& first, const TopoDS_Edge& second) {
  if (first.IsNull() || second.IsNull()) return false;
  // Edges with the same ends must be caught here, as none of their vertices lies inside the other.
  if (areEdgesCoincident(first, second, 0.0)) return true;
  if (!haveSameCurveGeometry(first, second)) return false;
  // Both directions are needed: for 0 to 10 and 3 to 5 on one line, just the second edge has ends
  // inside the first.
  return isVertexInsideEdge(TopExp::FirstVertex(first), second) ||
         isVertexInsideEdge(TopExp::LastVertex(first), second) ||
         isVertexInsideEdge(TopExp::FirstVertex(second), first) ||
         isVertexInsideEdge(TopExp::LastVertex(second), first);
}

double shapeSolutionDistance(const TopoDS_Shape& first, const TopoDS_Shape& second) {
  constexpr double NotFound = NoValue;
  if (first.IsNull() || second.IsNull()) return NotFound;
  if (hasDiscreteFaces(first) || hasDiscreteFaces(second)) {
    // Faces on discrete surfaces are measured on their own triangles; the solutions of one
    // distance lie equally far apart, so the nearest stands for the largest.
    ShapeDistanceResult measured;
    return shapeDistance(first, second, measured) ? measured.distance : NotFound;
  }
  BRepExtrema_DistShapeShape distance(first, second, Extrema_ExtFlag_MINMAX, Extrema_ExtAlgo_Grad);
  if (!distance.IsDone() || distance.NbSolution() < 1) return NotFound;
  // Takes the greatest distance over all solution pairs.
  double largest = 0.0;
  for (int i = 1; i <= distance.NbSolution(); ++i)
    largest = std::max(largest, distance.PointOnShape1(i).Distance(distance.PointOnShape2(i)));
  return largest;
}

}  // namespace qvx
