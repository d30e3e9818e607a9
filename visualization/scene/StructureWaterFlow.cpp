/*
 * Reduces the flow vectors at structure nodes to one total, over faces or along consecutive node
 * pairs. A node's position and its flow are read with the same index, so the node list and the
 * force list must run in parallel. Lengths are summed, not vectors, so opposite flows add up
 * instead of cancelling.
 */
#include "visualization/scene/StructureWaterFlow.h"

#include "core/QvxPoint.h"
#include "model/ShapeData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"

namespace qvx {

namespace structure_water_flow {

TQvxPointRec Coord(const TStructure& AStructure, std::int32_t AIndex) {
  return AStructure.Nodes().Items(AIndex).Coord();
}

}  // namespace structure_water_flow

using structure_water_flow::Coord;

double GetStructureNodeWaterFlow(const TStructure& AStructure, std::int32_t ANodeIndex) {
  return AStructure.Forces()
      .Items(ANodeIndex)
      ->GetResultVector(TStructureForcesResultTypeVector::rtvWaterFlow)
      .Length();
}

double IntegrateWaterFlowOverFaces(std::span<const TStructure* const> AStructures) {
  double total = 0;
  for (const TStructure* structure : AStructures) {
    const TShapeData* shape = structure ? structure->ShapeData() : nullptr;
    if (!shape) continue;
    for (int face = 0; face < shape->NrFaces(); ++face) {
      // Corners 0, 1 and 2 are read next, so a shorter face has to be skipped; it would span no
      // area anyway.
      if (shape->GetNrFaceNodes(face) < 3) continue;
      const int a = shape->GetFaceNode(face, 0), b = shape->GetFaceNode(face, 1), c = shape->GetFaceNode(face, 2);
      const double area = TQvxPointRec::TriArea(Coord(*structure, a), Coord(*structure, b), Coord(*structure, c));
      // Corner flows of 1, 2 and 3 on an area of 2 add 6 / 3 * 2 = 4.
      total += (GetStructureNodeWaterFlow(*structure, a) + GetStructureNodeWaterFlow(*structure, b) +
                GetStructureNodeWaterFlow(*structure, c)) /
               3 * area;
    }
  }
  return total;
}

double IntegrateWaterFlowAlongSegments(std::span<const TStructure* const> AStructures, bool AAxisymmetric) {
  double total = 0;
  for (const TStructure* structure : AStructures) {
    if (!structure) continue;
    const std::int32_t count = structure->Nodes().Count();
    for (std::int32_t i = 0; i + 1 < count; ++i) {
      const TQvxPointRec p = Coord(*structure, i), q = Coord(*structure, i + 1);
      const double length = TQvxPointRec::Distance(p, q);
      double flowP = GetStructureNodeWaterFlow(*structure, i), flowQ = GetStructureNodeWaterFlow(*structure, i + 1);
      // With flows of 2 at radii 1 and 3 and a length of 2, the weighted ends are 2 and 6 and the
      // segment adds 8 * 0.5 * 2 = 8. No factor of 2 pi is applied, so the total is per radian.
      if (AAxisymmetric) {
        flowP *= p.X;
        flowQ *= q.X;
      }
      total += (flowP + flowQ) * 0.5 * length;
    }
  }
  return total;
}

}  // namespace qvx
