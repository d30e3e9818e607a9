#include "geombridge/EdgeOverlap.h"

#include "geombridge/Tolerances.h"

#include <BRepExtrema_DistShapeShape.hxx>

#include <algorithm>

namespace qvx {

double shapeSolutionDistance(const TopoDS_Shape& first, const TopoDS_Shape& second) {
  constexpr double NotFound = NoValue;
  if (first.IsNull() || second.IsNull()) return NotFound;
  BRepExtrema_DistShapeShape distance(first, second, Extrema_ExtFlag_MINMAX, Extrema_ExtAlgo_Grad);
  if (!distance.IsDone() || distance.NbSolution() < 1) return NotFound;
  double largest = 0.0;
  for (int i = 1; i <= distance.NbSolution(); ++i)
    largest = std::max(largest, distance.PointOnShape1(i).Distance(distance.PointOnShape2(i)));
  return largest;
}

}  // namespace qvx
