/*
 * Decides for each water-load element whether it is enabled and, outside database projects, also
 * rewrites the load vectors of its nodes. That path first gathers three node sets, one per
 * direction, from the fixation lists and the prescribed displacements; cleanElement tests against
 * them, so they must be complete before the first element is cleaned. Database projects take a
 * separate path that reads contour values, needs no sets and leaves the forces alone.
 */
#include "model/datamodel/WaterLoadsPostProcessor.h"

#include <array>
#include <cmath>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"

namespace qvx {

namespace WaterLoadsPostProcessor_detail {

// A load component this small counts as none.
constexpr double ZeroLoad = 1e-9;
// Water acts where the pore pressure is below this (pressures are negative).
constexpr double WaterPressure = -1e-10;
// A water load this small in a database project counts as none.
constexpr double ZeroWaterLoad = 1e-10;

// The node of that number (null when there is none).
TNode nodeByNumber(const TNodeList& ANodes, std::int32_t ANumber) {
  // A number from 1 to Count is used directly as a position; one outside that range, such as 12 in
  // a list of 10, is searched for as an ID.
  if (ANumber >= 1 && ANumber <= ANodes.Count()) return ANodes.Get(ANumber);
  return TNodeList::FindNodeByID(ANodes, ANumber);
}

// NaN compares false here, so a hidden pore pressure counts as no water.
bool waterActs(double APorePressure) { return APorePressure < WaterPressure; }

}  // namespace WaterLoadsPostProcessor_detail

namespace wlp = WaterLoadsPostProcessor_detail;

void TWaterLoadsPostProcessor::Execute() {
  if (FDataModel->IsNDMEnabled()) {
    executeDatabaseProject();
    return;
  }
  // Nodes left from an earlier run would still count as fixed, so the sets start empty.
  FFixedOrPrescribedNodesX.clear();
  FFixedOrPrescribedNodesY.clear();
  FFixedOrPrescribedNodesZ.clear();
  collectFixedAndPrescribedNodes();
  for (TStructure* element : FDataModel->GetStructureTypeList(TStructureType::fsWDistLoad)) cleanElement(*element);
}

void TWaterLoadsPostProcessor::executeDatabaseProject() {
  for (TStructure* element : FDataModel->GetStructureTypeList(TStructureType::fsWDistLoad)) {
    // Disabled until a node proves otherwise; the first visible load above the limit settles it
    // and ends the search.
    element->SetEnabled(false);
    for (const TNode& node : element->Nodes()) {
      bool hidden = false;
      const double load =
          FDataModel->GetStructureNodeContourTypeData(TContourType::ctWaterLoad, element, node, false, &hidden);
      if (!hidden && std::fabs(load) > wlp::ZeroWaterLoad) {
        element->SetEnabled(true);
        break;
      }
    }
  }
}

void TWaterLoadsPostProcessor::collectFixedAndPrescribedNodes() {
  const TNodeList& nodes = FDataModel->Nodes();
  const std::array<std::pair<TQvxIntegerList*, TNodeSet*>, 3> fixations{{
      {&FDataModel->FixationsX(), &FFixedOrPrescribedNodesX},
      {&FDataModel->FixationsY(), &FFixedOrPrescribedNodesY},
      {&FDataModel->FixationsZ(), &FFixedOrPrescribedNodesZ},
  }};
  for (const auto& [numbers, set] : fixations)
    for (std::int32_t i = 0; i < numbers->Count(); ++i)
      if (const TNode node = wlp::nodeByNumber(nodes, numbers->Get(i))) set->insert(node);

  for (const TStructure* element : FDataModel->GetStructureTypeList(TStructureType::fsPrediscDispl)) {
    const auto* prescribed = dynamic_cast<const TStructurePrescribedDisplacement*>(element);
    if (!prescribed) continue;
    for (const TNode& node : element->Nodes()) {
      // A direction that is not free counts the same as a fixation in that direction.
      if (!prescribed->XFree()) FFixedOrPrescribedNodesX.insert(node);
      if (!prescribed->YFree()) FFixedOrPrescribedNodesY.insert(node);
      if (!prescribed->ZFree()) FFixedOrPrescribedNodesZ.insert(node);
    }
  }
}

double TWaterLoadsPostProcessor::porePressure(TStructure& AElement, const TNode& ANode) const {
  bool hidden = false;
  const double p =
      FDataModel->GetStructureNodeContourTypeData(TContourType::ctPWater, &AElement, ANode, false, &hidden);
  return hidden ? NAN : p;
}

void TWaterLoadsPostProcessor::cleanElement(TStructure& AElement) {
  using enum TStructureForcesResultTypeVector;
  const TStructureNodeList& nodes = AElement.Nodes();
  // One node outside the set is enough to make the direction count as free for the whole element.
  const auto allIn = [&](const TNodeSet& ASet) {
    for (const TNode& node : nodes)
      if (!ASet.contains(node)) return false;
    return true;
  };
  const bool allX = allIn(FFixedOrPrescribedNodesX);
  const bool allY = allIn(FFixedOrPrescribedNodesY);
  const bool allZ = allIn(FFixedOrPrescribedNodesZ);
  const auto none = [](bool AAllFixed, double AComponent) {
    return AAllFixed || std::fabs(AComponent) <= wlp::ZeroLoad;
  };

  AElement.SetEnabled(false);
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    TStructureForces& forces = *AElement.Forces().Items(i);
    const TQvxPointRec raw = forces.GetResultVector(rtvWaterLoadRaw);
    // The vector is cleared or kept as a whole: with all nodes fixed in X only, (5, 0, 0) is
    // cleared, but (5, 2, 0) stays and keeps its 5 as well.
    if (none(allX, raw.X) && none(allY, raw.Y) && none(allZ, raw.Z)) forces.SetResultVector(rtvWaterLoadRaw, {});
    const double p = porePressure(AElement, nodes.Items(i));
    // One node with water enables the element, while its nodes without water still lose their
    // load.
    if (wlp::waterActs(p)) AElement.SetEnabled(true);
    else forces.SetResultVector(rtvWaterLoadRaw, {});
    // The cleaned vector becomes the water load; the one loaded is kept as raw.
    const TQvxPointRec loaded = forces.GetResultVector(rtvWaterLoad);
    forces.SetResultVector(rtvWaterLoad, forces.GetResultVector(rtvWaterLoadRaw));
    forces.SetResultVector(rtvWaterLoadRaw, loaded);
  }
}

}  // namespace qvx
