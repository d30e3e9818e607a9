/*
 * Builds the boundary of a selected 2D soil body and has the forces on it calculated. Build runs a
 * fixed sequence on one TForceData: soil sides and structure sides fill a shared side list, the
 * topology step links them into loops, and the corner step adds the hidden soil around each
 * corner. Here the code decides which sides exist and which way they run; the force calculations
 * themselves are left to FSteps. A selection object answers what is visible, so the same code
 * works with different selections.
 */
#include "features/forces/SoilBodyForceBuilder2D.h"

#include "model/ShapeData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ViewVisibility.h"

namespace qvx {

namespace soil_body_force_builder_2d_detail {

constexpr TModelComponentType TriangleSides[] = {
    TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2, TModelComponentType::esSoil_TSide_3};

// Only these structure types get two faces of their own in BuildStructureSides; interfaces enter
// through BuildSoilSides instead.
bool HasFaces(TStructureType AType) {
  return AType == TStructureType::fsPlate2D || AType == TStructureType::fsGeoGrid2D ||
         AType == TStructureType::fsEmbeddedPileRow || AType == TStructureType::fsCable2D;
}

// Distance between the normals taken as points. For unit normals it is 0 when they agree and 2
// when they are opposite, so the limit of 0.001 used below separates the two clearly.
double NormalGap(const TSFSide& A, const TSFSide& B) {
  return TQvxPointRec::Distance(A.Normal().AsQvxPointRec(), B.Normal().AsQvxPointRec());
}

}  // namespace soil_body_force_builder_2d_detail

using namespace soil_body_force_builder_2d_detail;

bool TViewSoilBodySelection::IsSoilElemVisible(const TSoilElem& ASoilElem) const {
  // The qvx:: is needed: inside the class the plain name finds this member, which hides the free
  // function.
  return qvx::IsSoilElemVisible(FVisibilityManager, &ASoilElem);
}

bool TViewSoilBodySelection::IsStructureVisible(const TStructure& AStructure) const {
  return IsStructureEntityVisible(FVisibilityManager, &AStructure);
}

TForceDataBuilder::TForceDataBuilder(TDataModel& ADataModel, const ISoilBodySelection& ASelection,
                                     const ISoilBodyNodeValues& ANodeValues,
                                     const IClassicMaterialParameters& AMaterialParameters)
    : FDataModel(ADataModel),
      FSelection(ASelection),
      FSteps(ADataModel, ASelection, ANodeValues, AMaterialParameters) {}

// The order matters. BuildSoilSides clears the side list, so it must precede BuildStructureSides;
// the topology needs both sets of sides, and the corners need the finished topology.
void TForceDataBuilder::Build(TForceData& AForceData) {
  FSteps.CalculateGravity(AForceData);
  FSteps.CollectSelectedNodes(AForceData);
  FSteps.CollectLoadsAndAnchors(AForceData);
  BuildSoilSides(AForceData);
  BuildStructureSides(AForceData);
  FSteps.CalculatePlateConnectionForces(AForceData);
  FSteps.CalculatePlateSupportReactions(AForceData);
  BuildSideTopology(AForceData);
  BuildCornerNodes(AForceData);
  FSteps.CalculateWaterPressureForces(AForceData);
  FSteps.CalculateSoilStressForces(AForceData);
}

// Takes the nodes in the element's own order for that side, which fixes the direction of the
// normal. Without shape data the side has no nodes.
std::unique_ptr<TSFSide> TForceDataBuilder::CreateSoilElemSide(TSoilElem& ASoilElem, TModelComponentType AKind) {
  const TShapeData* shape = ASoilElem.GetSideShapeData(AKind);
  const int count = shape ? shape->NrNodeIndices() : 0;
  auto side = std::make_unique<TSFSide>(count);
  for (int i = 0; i < count; ++i) side->SetNodes(i, ASoilElem.Node(shape->GetNodeIndices(i)));
  side->SetInsideSoil(&ASoilElem);
  side->SetInsideSide(AKind);
  return side;
}

std::unique_ptr<TSFSide> TForceDataBuilder::CreateStructureSide(const TStructure& AStructure) {
  auto side = std::make_unique<TSFSide>(AStructure.Nodes().Count());
  for (std::int32_t i = 0; i < AStructure.Nodes().Count(); ++i) side->SetNodes(i, AStructure.Nodes().Items(i));
  return side;
}

// Accepts null, so results of a link lookup can be passed in directly.
bool TForceDataBuilder::isShownStructure(const TStructure* AStructure) const {
  return AStructure && AStructure->Enabled() && FSelection.IsStructureVisible(*AStructure);
}

bool TForceDataBuilder::hasSelectedStructureOnSide(const TSoilElem& AElement, TModelComponentType AKind) const {
  return isShownStructure(FDataModel.SoilStructureLink().GetLinkedNonInterface(&AElement, AKind));
}

// A side of a selected element becomes boundary when nothing shown lies behind it. Sides covered
// by a shown structure are left to BuildStructureSides, which would otherwise duplicate them.
void TForceDataBuilder::BuildSoilSides(TForceData& AForceData) const {
  TSFSideStructure& boundary = AForceData.SideStructure();
  boundary.Clear();
  TSoilStructureLink& link = FDataModel.SoilStructureLink();
  const TSoilElemList& elements = FDataModel.SoilElementList();
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    TSoilElem* element = elements.Items(e);
    if (!FSteps.IsSelectedSoilElem(*element)) continue;
    for (const TModelComponentType kind : TriangleSides) {
      if (hasSelectedStructureOnSide(*element, kind)) continue;
      TSoilElem* neighbour = element->GetAdjacentElement(kind);
      // Active, visible soil on the other side makes this an inner side. A hidden or inactive
      // neighbour makes it boundary, with that neighbour recorded as the outside soil.
      if (neighbour && neighbour->IsActive() && FSelection.IsSoilElemVisible(*neighbour)) continue;
      if (neighbour) {
        auto side = CreateSoilElemSide(*element, kind);
        side->SetOutSideSoil(neighbour);
        side->SetOutSideType(TStructureType::fsSoil);
        boundary.SideList().AddSide(std::move(side));
        continue;
      }
      // From here on the element has no direct neighbour: the side is at the edge of the mesh, or
      // the soil continues beyond a link such as an interface.
      TSoilElem* other = nullptr;
      TModelComponentType otherKind = TModelComponentType::esNone;
      // Reset on failure, so that the tests below can rely on null meaning no soil beyond.
      if (!link.GetSoilOtherSide(element, kind, other, otherKind)) other = nullptr;
      if (isShownStructure(link.GetLinkedNonInterface(element, kind))) continue;
      if (other && other->IsActive() && FSelection.IsSoilElemVisible(*other)) continue;
      if (!other) {
        auto side = CreateSoilElemSide(*element, kind);
        side->SetOutSideType(TStructureType::fsNone);
        boundary.SideList().AddSide(std::move(side));
      } else if (TStructure* interface = link.GetLinkedInterface(element, kind)) {
        // The side uses the interface's nodes, not the element's, but the element is still entered
        // as the inside soil.
        auto side = CreateStructureSide(*interface);
        side->SetOutSideType(TStructureType::fsInterface);
        side->SetOutSideStructure(interface);
        side->SetInsideSoil(element);
        side->SetInsideSide(kind);
        // Keeps the object reachable after the unique_ptr has been moved into the list.
        TSFSide& added = *side;
        boundary.SideList().AddSide(std::move(side));
        // The interface may list its nodes in either direction. A temporary side of the element
        // gives the wanted normal, and the added side is turned round when it differs.
        if (NormalGap(added, *CreateSoilElemSide(*element, kind)) > 0.001) added.Reverse();
      } else {
        auto side = CreateSoilElemSide(*element, kind);
        side->SetOutSideSoil(other);
        side->SetOutSideType(TStructureType::fsSoil);
        // The other element sees the same points in the opposite order.
        const TShapeData* shape = other->GetSideShapeData(otherKind);
        const std::int32_t count = side->NodeCount();
        // Paired in reverse: with 3 nodes, the other element's nodes 0, 1, 2 go to positions 2, 1,
        // 0. Unequal counts cannot be paired, so no outside nodes are set then.
        if (shape && shape->NrNodeIndices() == count)
          for (std::int32_t j = 0; j < count; ++j)
            side->SetOutSideNodes(count - 1 - j, other->Node(shape->GetNodeIndices(j)));
        boundary.SideList().AddSide(std::move(side));
      }
    }
  }
  markCircularSides(AForceData);
}

// Sides along a circular structure get its centre. A structure found here is not a shown one, as
// those had their sides skipped above; shown structures set the circle in addStructureSide.
void TForceDataBuilder::markCircularSides(TForceData& AForceData) const {
  TSoilStructureLink& link = FDataModel.SoilStructureLink();
  for (TSFSide* side : AForceData.SideStructure().SideList().List()) {
    if (!side->InsideSoil()) continue;
    const TStructure* structure = link.GetLinkedNonInterface(side->InsideSoil(), side->InsideSide());
    if (structure && structure->LocalCoords().IsCircle) {
      side->SetIsCircle(true);
      side->SetCircleCenter(structure->LocalCoords().Location);
    }
  }
}

// Without a given side it makes a free face from the structure's nodes with nothing outside. The
// returned reference is to the side now held by the list, so callers can still reverse it.
TSFSide& TForceDataBuilder::addStructureSide(TForceData& AForceData, const TStructure& AStructure,
                                             std::unique_ptr<TSFSide> ASide) const {
  if (!ASide) {
    ASide = CreateStructureSide(AStructure);
    ASide->SetOutSideType(TStructureType::fsNone);
  }
  if (AStructure.LocalCoords().IsCircle) {
    ASide->SetIsCircle(true);
    ASide->SetCircleCenter(AStructure.LocalCoords().Location);
  }
  TSFSide& side = *ASide;
  AForceData.SideStructure().SideList().AddSide(std::move(ASide));
  return side;
}

// Adds the face of a structure that touches soil. The side is made in the element's direction and
// then reversed, because here the soil is on the outside.
void TForceDataBuilder::addStructureSoilSide(TForceData& AForceData, const TStructure& AStructure, TSoilElem* AElement,
                                             TModelComponentType AKind) const {
  if (!AElement || !FSelection.IsSoilElemVisible(*AElement) || !AElement->IsActive()) return;
  TSFSide& side = addStructureSide(AForceData, AStructure, CreateSoilElemSide(*AElement, AKind));
  side.SetOutSideSoil(AElement);
  side.SetOutSideType(TStructureType::fsSoil);
  side.Reverse();
}

bool TForceDataBuilder::hasSameNormalAsSoilSide(const TSFSide& ASide, TSoilElem& AElement, TModelComponentType AKind) {
  return NormalGap(ASide, *CreateSoilElemSide(AElement, AKind)) <= 0.001;
}

// Each shown structure with faces contributes two sides, one per face, running in opposite
// directions. Soil that is absent, hidden or inactive counts as no soil on that face.
void TForceDataBuilder::BuildStructureSides(TForceData& AForceData) const {
  const TSoilStructureLink& link = FDataModel.SoilStructureLink();
  for (TStructure* structure : FDataModel.StructureList()) {
    if (!HasFaces(structure->StructureType()) || !isShownStructure(structure)) continue;
    TSoilElem* first = nullptr;
    TSoilElem* second = nullptr;
    TModelComponentType firstKind = TModelComponentType::esNone, secondKind = TModelComponentType::esNone;
    link.GetLinkedSoil(structure, first, second, firstKind, secondKind);
    const auto kept = [&](TSoilElem* AElement) {
      return AElement && FSelection.IsSoilElemVisible(*AElement) && AElement->IsActive();
    };
    if (!kept(first)) first = nullptr;
    if (!kept(second)) second = nullptr;
    if (!first && !second) {
      addStructureSide(AForceData, *structure, nullptr);
      // With no soil to compare with, the opposite direction comes simply from reversing the
      // second face.
      addStructureSide(AForceData, *structure, nullptr).Reverse();
    } else if (first && second) {
      addStructureSoilSide(AForceData, *structure, first, firstKind);
      addStructureSoilSide(AForceData, *structure, second, secondKind);
    } else if (first) {
      addStructureSoilSide(AForceData, *structure, first, firstKind);
      TSFSide& side = addStructureSide(AForceData, *structure, nullptr);
      // The soil face was reversed against the element's side, so the free face must have the same
      // normal as that side to end up opposite to it.
      if (!hasSameNormalAsSoilSide(side, *first, firstKind)) side.Reverse();
    } else {
      TSFSide& side = addStructureSide(AForceData, *structure, nullptr);
      if (!hasSameNormalAsSoilSide(side, *second, secondKind)) side.Reverse();
      // The free face is added before the soil face here, so the order stays first face, then
      // second.
      addStructureSoilSide(AForceData, *structure, second, secondKind);
    }
  }
}

void TForceDataBuilder::BuildSideTopology(TForceData& AForceData) {
  TSFSideStructure& boundary = AForceData.SideStructure();
  boundary.SideList().LinkSides();
  boundary.AddNodeSides();
  // Linked again because AddNodeSides comes after the first linking; loops and straight sides are
  // then built on the new links.
  boundary.SideList().LinkSides();
  boundary.BuildLoops();
  boundary.BuildStraightSides();
}

// Steps to a neighbouring element that is active, not filtered and not visible, and that has ANode
// among its first three nodes. When several qualify, the last in TriangleSides order is returned;
// null when none does.
TSoilElem* TForceDataBuilder::GetNextOutsideSoilElem(TSoilElem* AElement, const TNode& ANode) const {
  if (!AElement) return nullptr;
  TSoilElem* found = nullptr;
  for (const TModelComponentType kind : TriangleSides) {
    TSoilElem* adjacent = AElement->GetAdjacentElement(kind);
    if (!adjacent || adjacent->IsFiltered() || !adjacent->IsActive() || FSelection.IsSoilElemVisible(*adjacent))
      continue;
    for (std::int32_t i = 0; i < 3 && i < adjacent->NodeCount(); ++i)
      if (adjacent->Node(i) == ANode) found = adjacent;
  }
  return found;
}

void TForceDataBuilder::BuildCornerNodes(TForceData& AForceData) const {
  TSFSideStructure& boundary = AForceData.SideStructure();
  boundary.FillCornerNodeList();
  for (TCornerNode* corner : boundary.CornerNodeList().List()) {
    TSoilElem* previous = corner->PreviousSide() ? corner->PreviousSide()->OutSideSoil() : nullptr;
    TSoilElem* next = corner->NextSide() ? corner->NextSide()->OutSideSoil() : nullptr;
    // Covers both a corner without outside soil and one where a single element lies outside both
    // sides; neither has anything in between to collect.
    if (previous == next) continue;
    // Walks from both ends, so that elements are also found when the ring of hidden soil is
    // interrupted.
    for (TSoilElem* start : {previous, next}) {
      TSoilElem* element = start;
      while (true) {
        element = GetNextOutsideSoilElem(element, corner->Node());
        // The only exit from the loop. It is also asked about null, which GetNextOutsideSoilElem
        // gives at the end of a walk.
        if (corner->KnowsSide(element)) break;
        corner->AddSoilElem(element);
      }
    }
  }
}

}  // namespace qvx
