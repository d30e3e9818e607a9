/*
 * Writes a plane model's water level into a node list as pairs of points, each pair one segment.
 * Build lets the iso-line builder trace zero pore pressure first, then walks the sides of the
 * active triangles and appends the levels of the water loads found on them. A side counts when no
 * active element lies across it and its end nodes run towards smaller X. The load is matched to
 * the side by end node numbers, and its values divided by the unit weight of water give the
 * heights drawn.
 */
#include "model/datamodel/PhreaticLine.h"

#include <cmath>

#include "model/datamodel/IsoLines.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace phreatic_line {

// Water loads this small at both ends of a segment end the level.
constexpr double NoWaterLoad = 1e-5;
// The sides of a triangle.
constexpr TModelComponentType TriangleSides[] = {
    TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2, TModelComponentType::esSoil_TSide_3};

// The structure runs from AFirst to ALast, or from ALast to AFirst (node numbers).
bool Spans(const TStructure& AStructure, std::int32_t AFirst, std::int32_t ALast) {
  // An empty structure is answered before its end nodes are asked for.
  if (AStructure.Nodes().Count() == 0) return false;
  const TNode first = AStructure.FirstNode();
  const TNode last = AStructure.LastNode();
  if (!first || !last) return false;
  return (first.ID() == AFirst && last.ID() == ALast) || (first.ID() == ALast && last.ID() == AFirst);
}

}  // namespace phreatic_line

void TPhreaticLineBuilder::Build(TNodeList& ALine) {
  ALine.Clear();
  const TContourType pressure =
      FDataModel->CalcInfo()->IsFullyCoupled() ? TContourType::ctPActive : TContourType::ctPSteadyWithSuction;
  TIsoLineBuilder(FDataModel).Build(ALine, 0.0, pressure);
  addWaterLoadLevels(ALine);
}

void TPhreaticLineBuilder::addWaterLoadLevels(TNodeList& ALine) {
  const bool updated = FDataModel->CalcInfo()->UpdatedMesh();
  for (TSoilElem* element : FDataModel->SoilElementList()) {
    if (!element || !element->IsActive()) continue;
    for (const TModelComponentType side : phreatic_line::TriangleSides) {
      const TSoilElem* across = element->GetAdjacentElement(side);
      // A side between two active elements lies inside the soil, so only a side with nothing or an
      // inactive element across goes on.
      if (across && across->IsActive()) continue;
      const TShapeData* shape = element->GetSideShapeData(side);
      const TNode first = element->Node(shape->GetNodeIndices(0));
      // The side's first and last node indices give its ends; any nodes between them play no part
      // in the match.
      const TNode last = element->Node(shape->GetNodeIndices(shape->NrNodeIndices() - 1));
      if (!first || !last) continue;
      const TQvxPointRec f = updated ? first.UpdatedCoord() : first.Coord();
      const TQvxPointRec l = updated ? last.UpdatedCoord() : last.Coord();
      // Only sides whose outward normal points upwards carry a free water level.
      if (!(f.X > l.X)) continue;
      if (TStructure* load = findWaterLoad(*element, static_cast<int>(side), first.ID(), last.ID()))
        addWaterLoadLevel(ALine, *load);
    }
  }
}

TStructure* TPhreaticLineBuilder::findWaterLoad(TSoilElem& AElement, int ASide, int AFirstNode, int ALastNode) {
  const auto side = static_cast<TModelComponentType>(ASide);
  for (TStructure* load : FDataModel->GetStructureTypeList(TStructureType::fsWDistLoad)) {
    if (phreatic_line::Spans(*load, AFirstNode, ALastNode)) return load;
    for (std::int32_t slot = 0; slot < 3; ++slot) {
      // The load may share its end nodes with a structure linked to the side rather than with the
      // side itself, so the ends of each linked structure are tried too.
      const TStructure* linked = FDataModel->SoilStructureLink().GetLinkedStructure(&AElement, side, slot);
      if (!linked || linked->Nodes().Count() == 0 || !linked->FirstNode() || !linked->LastNode()) continue;
      if (phreatic_line::Spans(*load, linked->FirstNode().ID(), linked->LastNode().ID())) return load;
    }
  }
  return nullptr;
}

void TPhreaticLineBuilder::addWaterLoadLevel(TNodeList& ALine, TStructure& ALoad) {
  const double weight = FDataModel->GenInfo()->WWater();
  // Without a unit weight of water there is no pressure head to draw.
  if (!(weight != 0.0) || !std::isfinite(weight)) return;
  const bool updated = FDataModel->CalcInfo()->UpdatedMesh();
  TResultData& results = *FDataModel->ResultData();
  const auto load = [&](const TNode& ANode) {
    // Starts as true, so a null node, for which the results are not asked, also yields NaN.
    bool missing = true;
    const double value =
        ANode ? results.GetStructureNodeContourTypeScalar(TContourType::ctWaterLoadRaw, &ALoad, ANode, false, &missing)
              : NAN;
    return missing ? NAN : value;
  };
  const auto& nodes = ALoad.Nodes();
  // Each step adds a whole segment, so inner nodes are written twice: three nodes give two
  // segments and four points.
  for (std::int32_t i = 0; i + 1 < nodes.Count(); ++i) {
    const double a = load(nodes[i]);
    const double b = load(nodes[i + 1]);
    if (std::isnan(a) || std::isnan(b)) return;
    // Ends the whole load, not just this segment; segments already added stay. One dry end is not
    // enough: loads of 20 and 0 still give a segment that runs down to the second node.
    if (std::fabs(a) <= phreatic_line::NoWaterLoad && std::fabs(b) <= phreatic_line::NoWaterLoad) return;
    const TQvxPointRec p = updated ? nodes[i].UpdatedCoord() : nodes[i].Coord();
    const TQvxPointRec q = updated ? nodes[i + 1].UpdatedCoord() : nodes[i + 1].Coord();
    // The sign of the load is dropped, so the level never falls below the node: a load of -20 with
    // a weight of 10 gives a head of 2.
    const double ha = std::fabs(a / weight);
    const double hb = std::fabs(b / weight);
    ALine.Add(p.X, p.Y + ha, p.Z);
    ALine.Add(q.X, q.Y + hb, q.Z);
  }
}

}  // namespace qvx
