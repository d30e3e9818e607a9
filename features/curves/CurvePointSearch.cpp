// The search for the mesh point to take as a curve point at a picked position:
// the closest point of the wanted kind, leaving out candidates on the far side
// of an interface (zero-thickness elements whose two faces carry separate,
// coincident nodes) as seen along the view direction; and the nodes or stress
// points of given structures. The interface tests cut a line section, so they
// run only in models with interfaces, on at most 50 candidates, and the cut
// only when both points lie within one element size of a common interface node.
#include <algorithm>
#include <cmath>

#include "features/curves/CurvePoints.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureInterface.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {

namespace curve_point_search {

// FindPoint cuts every candidate list to this length, in models without interfaces as well.
constexpr std::int32_t kMaxCandidates = 50;
constexpr double kCutTolerance = 1e-12;
// Coordinates this close count as one place, both for nodes that share a position and for a pick
// that lies on its candidate.
constexpr double kCoordinateTolerance = 1e-10;
// AreLinkedByInterface tries the side types 0 to 46; an enum value from 47 up would not be looked
// at.
constexpr int kSideTypeCount = 47;

std::unique_ptr<TNodeStressPointList> NewList(TDataModel& AModel) {
  return std::make_unique<TNodeStressPointList>(&AModel.Nodes(), &AModel.StressPoints(), &AModel.StructureList());
}

bool IsOfType(const TNodeStressPoint& APoint, TCurvePointType AType) {
  switch (AType) {
    case TCurvePointType::cptNode: return APoint.IsNode();
    case TCurvePointType::cptStressPoint: return APoint.IsStressPoint();
    case TCurvePointType::cptMaterialPoint: return APoint.IsMaterialPoint();
  }
  return false;
}

// Some entry of the list, of whatever structure, refers to the point.
bool HoldsPoint(const TNodeStressPointList& AList, const TPointVariant& APoint) {
  for (const TNodeStressPoint* entry : AList)
    if (entry->Point() == APoint) return true;
  return false;
}

bool IsZero(const TQvxPointRec& AVector) { return AVector.X == 0.0 && AVector.Y == 0.0 && AVector.Z == 0.0; }

// Rigid-body points first, then by increasing distance from ACoord (a stable order among equals).
void SortByDistance(TNodeStressPointList& AList, const TQvxPointRec& ACoord) {
  // A rigid-body point at distance 10 comes before another point at distance 1. Distance decides
  // only when both or neither belong to a rigid body.
  AList.Sort([&](const TNodeStressPoint* A, const TNodeStressPoint* B) {
    const bool rigidA = A->StructureType() == TStructureType::fsRigidBody;
    const bool rigidB = B->StructureType() == TStructureType::fsRigidBody;
    if (rigidA != rigidB) return rigidA;
    return TQvxPointRec::Distance(A->Coord(), ACoord) < TQvxPointRec::Distance(B->Coord(), ACoord);
  });
}

// Answers the interface and cluster questions of one search. It keeps references to the model and
// its interface list, so both must outlive it.
class TSearch {
public:
  explicit TSearch(TDataModel& AModel)
      : FModel(AModel), FInterfaces(AModel.GetStructureTypeList(TStructureType::fsInterface)) {}

  bool HasInterfaces() const { return FInterfaces.Count() > 0; }

  // True as soon as APredicate holds for the normal of an interface that uses
  // the node, at the node.
  template <class P>
  bool TestInterfaceNodeSide(const TNodeStressPoint& ANSP, P APredicate) const {
    if (!ANSP.IsNode()) return false;
    const TQvxPointRec coord = ANSP.Coord();
    for (TStructure* structure : FInterfaces.CreateStructureListUsingNode(ANSP.ID())) {
      double xi = 0.0;
      double eta = 0.0;
      double zeta = 0.0;
      // The normal is taken only when the interface can give local factors for the position;
      // otherwise that interface has no say.
      if (structure->GetPointFactors(coord, xi, eta, zeta) && APredicate(structure->GetNormalAt(xi, eta))) return true;
    }
    return false;
  }
  // The normal points along the view, so the node lies on the far face. With direction (0,0,-1), a
  // normal (0,0,-1) gives 1 and is wrong, while (0,0,1) gives -1 and is right. A product of zero
  // is neither, so a zero direction hides nothing here.
  bool IsInterfaceNodeWrongSide(const TNodeStressPoint& ANSP, const TQvxPointRec& ADirection) const {
    return TestInterfaceNodeSide(ANSP, [&](const TQvxPointRec& N) { return TQvxPointRec::Dot(N, ADirection) > 0.0; });
  }
  // Not the negation of the test above: a node used by several interfaces can pass both, and a
  // point that is not an interface node passes neither.
  bool IsInterfaceNodeRightSide(const TNodeStressPoint& ANSP, const TQvxPointRec& ADirection) const {
    return TestInterfaceNodeSide(ANSP, [&](const TQvxPointRec& N) { return TQvxPointRec::Dot(N, ADirection) < 0.0; });
  }

  // A cheap filter ahead of the line cut. Both points must be near the same node: with size 2,
  // distances 1.5 and 1.9 pass, but 1.5 and 2.0 do not, since the comparison is strict.
  bool AreNearCommonInterfaceNode(const TQvxPointRec& AP1, const TQvxPointRec& AP2) const {
    const double size = FModel.MinApproximateSoilElementSize();
    for (int i = 0; i < FInterfaces.Count(); ++i) {
      const TStructure* structure = FInterfaces.Items(i);
      for (const TNode& node : structure->Nodes()) {
        const TQvxPointRec& c = node.Coord();
        if (TQvxPointRec::Distance(c, AP1) < size && TQvxPointRec::Distance(c, AP2) < size) return true;
      }
    }
    return false;
  }

  // An interface on a side of AE1 whose partner lies on AE2.
  bool AreLinkedByInterface(const TSoilElem* AE1, const TSoilElem* AE2) const {
    if (!AE1 || !AE2) return false;
    const TModelComponentSet sides = AE1->SupportedSideTypes();
    const TSoilStructureLink& link = FModel.SoilStructureLink();
    for (int s = 0; s < kSideTypeCount; ++s) {
      const auto side = static_cast<TModelComponentType>(s);
      if (!sides.Contains(side)) continue;
      const TLinkedInterfacePair pair = link.GetLinkedInterfacePair(AE1, side);
      // The cast gives null for a side without a partner as well as for a partner of another
      // class, and both are passed over.
      if (const auto* partner = dynamic_cast<const TStructureInterface*>(pair.Interface2))
        if (partner->SoilElem() == AE2) return true;
    }
    return false;
  }

  bool IsSeparatedByInterface(const TQvxPointRec& AP1, const TQvxPointRec& AP2) const {
    // Coincident points (a pick without view direction on a node) have no line between them.
    if (TQvxPointRec::Equal(AP1, AP2, kCoordinateTolerance) || !AreNearCommonInterfaceNode(AP1, AP2)) return false;
    // The section runs from AP1 to AP2 and is built for the model's dimension; it collects soil
    // elements only.
    const TCrossSectionPoints points = FModel.Is3D() ? TCrossSectionPoints::Create3DLineCSPoints(AP1, AP2, false)
                                                     : TCrossSectionPoints::Create2DCSPoints(AP1, AP2, false);
    std::unique_ptr<TBaseCrossSection> cut =
        TBaseCrossSection::CreateFromCSPoints(&FModel, 0, points, TCSDataMode::csdmSoil, nullptr);
    if (!cut) return false;
    // A cut the line section's own checks refuse (a line ending on a mesh
    // vertex or edge can be one) separates nothing: the candidate stays.
    try {
      cut->BuildCrossSectionList(kCutTolerance);
    } catch (const Exception&) {
      return false;
    }
    const std::vector<TSoilElem*> elements = cut->CrossSectionSoilElemList().GetSoilElems();
    // Only neighbours in the list are compared: {E1, E2, E3} tests E1 with E2 and E2 with E3, so
    // the answer depends on the order of the list. Writing i + 1 < size keeps an empty list from
    // wrapping the unsigned subtraction.
    for (std::size_t i = 0; i + 1 < elements.size(); ++i)
      if (AreLinkedByInterface(elements[i], elements[i + 1])) return true;
    return false;
  }

  // Thins AList in place and keeps the order of what remains, which SelectFoundPoints relies on.
  void RemoveHiddenCandidates(const TQvxPointRec& ACoord, const TQvxPointRec& ADirection,
                              TNodeStressPointList& AList) const {
    if (!HasInterfaces()) return;
    // The line starts slightly beyond the pick along the view. With a zero direction it starts at
    // the pick itself, which the coincidence test in IsSeparatedByInterface then handles.
    const TQvxPointRec start = ACoord + FModel.SoilEpsilon() * ADirection;
    // Runs backwards because a deletion moves the later entries down; the indices still to come
    // stay valid.
    for (std::int32_t i = AList.Count() - 1; i >= 0; --i) {
      const TNodeStressPoint& candidate = *AList.GetNodeStresspoint(i);
      // The normal test comes first as it needs no section. It is false for stress and material
      // points, which are judged by the cut alone.
      if (IsInterfaceNodeWrongSide(candidate, ADirection) || IsSeparatedByInterface(start, candidate.Coord()))
        AList.Delete(i);
    }
  }

  bool IsPointInCluster(const TNodeStressPoint& ANSP, std::int32_t AClusterID) const {
    // The value -1 stands for any cluster and is accepted before the kind of point is checked.
    if (AClusterID == -1) return true;
    const bool node = ANSP.IsNode();
    if (!node && !ANSP.IsStressPoint() && !ANSP.IsMaterialPoint())
      throw Exception("Curvepoint is neither a node, stress point nor material point.");
    const TSoilElemList& elements = FModel.SoilElementList();
    for (std::int32_t i = 0; i < elements.Count(); ++i) {
      const TSoilElem* element = elements.Items(i);
      if (!element || element->ClusterID() != AClusterID) continue;
      // Nodes are matched by ID, not by position: the two faces of an interface have nodes at the
      // same place, and coordinates could not tell which cluster a node belongs to. Other points
      // have to lie inside an element.
      if (node ? element->GetNodeIndex(ANSP.ID()) != -1 : element->ContainsPoint(ANSP.Coord(), false)) return true;
    }
    return false;
  }

  // Turns the first hit into the final choice: one stress or material point, or the nodes that
  // share the hit's position. ACandidates must be the list AFound comes from, with AFound its
  // first entry of that kind.
  void SelectFoundPoints(const TNodeStressPoint& AFound, const TNodeStressPointList& ACandidates,
                         std::int32_t AClusterID, const TQvxPointRec& ADirection, TNodeStressPointList& AResult) const {
    if (!AFound.IsNode()) {
      const bool stress = AFound.IsStressPoint();
      // Takes the first point of the kind that lies in the cluster, which may be a later one than
      // AFound. If none does, the result stays empty.
      for (const TNodeStressPoint* candidate : ACandidates)
        if ((stress ? candidate->IsStressPoint() : candidate->IsMaterialPoint()) &&
            IsPointInCluster(*candidate, AClusterID)) {
          AResult.AddIfNotExists(candidate);
          return;
        }
      return;
    }
    std::vector<const TNodeStressPoint*> coincident;
    const TQvxPointRec at = AFound.Coord();
    for (const TNodeStressPoint* candidate : ACandidates) {
      if (!candidate->IsNode()) continue;
      // Stops at the first node elsewhere, so nodes at one position must follow each other in the
      // list. Points of other kinds in between are stepped over above and do not end the run.
      if (!TQvxPointRec::Equal(candidate->Coord(), at, kCoordinateTolerance)) break;
      if (IsPointInCluster(*candidate, AClusterID)) coincident.push_back(candidate);
    }
    // Several nodes at one place usually mean an interface, and the view picks the face turned
    // towards the viewer. Without a direction the products would all be zero and no node could
    // win, so the test is skipped.
    if (coincident.size() > 1 && !IsZero(ADirection))
      for (const TNodeStressPoint* candidate : coincident)
        if (IsInterfaceNodeRightSide(*candidate, ADirection)) {
          AResult.AddIfNotExists(candidate);
          return;
        }
    // Reached with no node, a single one, or several that the view could not separate; in the last
    // case all of them are returned and the caller has to choose.
    for (const TNodeStressPoint* candidate : coincident) AResult.AddIfNotExists(candidate);
  }

private:
  TDataModel& FModel;
  TStructureList& FInterfaces;
};

}  // namespace curve_point_search

// Asks the search service for candidates, drops those hidden behind interfaces, finds the first of
// the wanted kind and lets SelectFoundPoints settle ties and the cluster. The returned list is
// never null, but is empty when there is no service or no match.
std::unique_ptr<TNodeStressPointList> TCurvePoints::FindPoint(TCurvePointCalcOrigin AOrigin, TCurvePointType AType,
                                                              const TQvxPointRec& ACoord,
                                                              const TQvxPointRec& ADirection, std::int32_t AClusterID) {
  using namespace curve_point_search;
  if (!FDataModel) throw Exception("Curve points without a data model");
  TDataModel& model = *FDataModel;
  std::unique_ptr<TNodeStressPointList> result = NewList(model);
  const std::shared_ptr<TNodeAndStressPointSearch_Abstract> search = GetNodeAndStressPointSearch();
  if (!search) return result;
  // Kind 0 needs both a post-calculation origin and no cluster: a post-calculation search in
  // cluster 3 uses kind 1.
  const std::int32_t filterKind = AOrigin == TCurvePointCalcOrigin::cpcoPostCalc && AClusterID == -1 ? 0 : 1;
  std::unique_ptr<TNodeStressPointList> candidates =
      search->FindNodesAndStressPoints(model, TClosestPointSearchCriteria(ACoord), filterKind);
  if (!candidates) candidates = NewList(model);
  // Keeps the head of the list before the costly interface tests, so a point past this limit
  // cannot be found even if all the earlier ones are dropped.
  if (candidates->Count() > kMaxCandidates) candidates->SetCount(kMaxCandidates);
  const TSearch searcher(model);
  searcher.RemoveHiddenCandidates(ACoord, ADirection, *candidates);
  // IsOfType answers false for a value outside the enum, so without this check a bad type would
  // look like an empty result.
  if (static_cast<int>(AType) > 2) throw Exception("Invalid TCurvePointType enum value.");
  const TNodeStressPoint* found = nullptr;
  // Runs after the removal, so the pointer refers to an entry that is still in the list.
  for (const TNodeStressPoint* candidate : *candidates)
    if (IsOfType(*candidate, AType)) {
      found = candidate;
      break;
    }
  if (found) searcher.SelectFoundPoints(*found, *candidates, AClusterID, ADirection, *result);
  return result;
}

// Collects the points of the given structures and sorts them around ACoord. The view direction is
// not used, and no interface test or candidate limit applies here.
std::unique_ptr<TNodeStressPointList> TCurvePoints::FindStructurePoints(TCurvePointType AType,
                                                                        const TQvxPointRec& ACoord, const TQvxPointRec&,
                                                                        std::span<TStructure* const> AStructures,
                                                                        TNodeSelectionMode ANSM) {
  using namespace curve_point_search;
  if (!FDataModel) throw Exception("Curve points without a data model");
  std::unique_ptr<TNodeStressPointList> result = NewList(*FDataModel);
  const bool ndm = NDMEnabled();
  for (TStructure* structure : AStructures) {
    if (!structure) continue;
    const TStructureType type = structure->StructureType();
    const std::int32_t id = structure->ID();
    switch (AType) {
      case TCurvePointType::cptNode:
        for (const TNode& node : structure->Nodes()) {
          const TPointVariant point(node);
          if (ndm) {
            // Before calculation a node shared by two structures is listed once, under the
            // structure that comes first in AStructures. HoldsPoint is needed because it compares
            // the point alone, whatever structure the entry carries.
            if (ANSM == TNodeSelectionMode::nsmPreCalc && HoldsPoint(*result, point)) continue;
            result->AddIfNotExists(point, type, id);
            continue;
          }
          switch (ANSM) {
            // Here the entry carries no structure, whereas the post-calculation modes store type
            // and ID so that the point stays tied to this structure.
            case TNodeSelectionMode::nsmPreCalc: result->AddIfNotExists(point); break;
            case TNodeSelectionMode::nsmPostCalc:
            case TNodeSelectionMode::nsmPostCalcStructures: result->AddIfNotExists(point, type, id); break;
            default: throw Exception(Format("Invalid NodeSelectionMode: %d", {static_cast<int>(ANSM)}));
          }
        }
        break;
      case TCurvePointType::cptStressPoint:
        for (std::int32_t i = 0; i < structure->NrStressPoints(); ++i) {
          const TPointVariant point(static_cast<TStressPoint*>(structure->GetStressPoints(i)));
          // No HoldsPoint check as for nodes: the structure's type and ID are stored whatever the
          // mode.
          if (ndm) {
            result->AddIfNotExists(point, type, id);
            continue;
          }
          switch (ANSM) {
            case TNodeSelectionMode::nsmPreCalc: result->AddIfNotExists(point); break;
            case TNodeSelectionMode::nsmPostCalc:
            case TNodeSelectionMode::nsmPostCalcStructures: result->AddIfNotExists(point, type, id); break;
            default: throw Exception(Format("Invalid NodeSelectionMode: %d", {static_cast<int>(ANSM)}));
          }
        }
        break;
      case TCurvePointType::cptMaterialPoint:
        // Structures contribute no material points: with NDM enabled the request is an error,
        // otherwise it leaves the list empty.
        if (ndm) throw Exception(Format("Unknown TCurvePointType encountered: %d", {static_cast<int>(AType)}));
        break;
      default: throw Exception(Format("Unknown TCurvePointType encountered: %d", {static_cast<int>(AType)}));
    }
  }
  // The points were gathered structure by structure, so only this step brings the nearest ones
  // forward, after those of rigid bodies.
  SortByDistance(*result, ACoord);
  return result;
}

}  // namespace qvx
