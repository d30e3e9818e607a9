/*
 * Walks over the soil elements, picks their border sides and turns each edge of such a side into
 * hard, soft or no line pieces. Control runs from addElement through addBorderSide to
 * addBorderEdge, which asks findAdjacentBorderSide for the side to compare with. These steps read
 * the elements and write only to the piece list of their own block; the shared border is touched
 * in Execute alone.
 */
#include "model/datamodel/ClusterBorders3D.h"

#include <algorithm>
#include <span>

#include "core/BlockLoops.h"
#include "model/ClusterBorder3D.h"
#include "model/ShapeData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

namespace cluster_borders_3d {

// The sides are looped over by ordinal, so the side values of TModelComponentType must stay
// contiguous between these two, in this order.
constexpr int FirstSide = static_cast<int>(TModelComponentType::esSoil_Tr_Front);
constexpr int LastSide = static_cast<int>(TModelComponentType::esSoil_TSide_4);
constexpr int MaxWalkDepth = 100;
// Normals closer than this count as equal and get angle 0, without an angle calculation.
constexpr double NormalDistanceTolerance = 1e-5;
constexpr double HardLineAngle = 1.0471975511965976;    // 60 degrees
constexpr double SoftLineAngle = 0.017453292519943295;  // 1 degree

// The corner and middle node positions (of the side's shape nodes) of each edge.
struct TSideEdge {
  int Corner1;
  int Corner2;
  int Middle;
};
// Corners come first in the shape's node order, then the middle nodes: positions 0 to 2 and 3 to 5
// here, 0 to 3 and 4 to 7 for the quadrilateral.
constexpr TSideEdge TriangleEdges[] = {{0, 1, 3}, {1, 2, 4}, {2, 0, 5}};
constexpr TSideEdge QuadrilateralEdges[] = {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}};

TModelComponentType Side(int AOrdinal) { return static_cast<TModelComponentType>(AOrdinal); }

// The node number at shape node AIndex of the side.
std::int32_t SideNodeID(const TSoilElem& AElement, const TShapeData& AShape, int AIndex) {
  return AElement.GetConnectivity(AShape.GetNodeIndices(AIndex));
}

}  // namespace cluster_borders_3d

using namespace cluster_borders_3d;

void TClusterBorderBuilder3D::Execute() {
  TClusterBorder3D& border = FDataModel.ClusterBorder3D();
  // Cleared before the count is tested, so a model without elements ends with an empty border and
  // not with the former lines.
  border.Clear();
  const TSoilElemList& elements = FDataModel.SoilElementList();
  const std::int32_t count = elements.Count();
  if (count <= 0) return;
  ForBlocksInOrder<TFoundPieces>(
      "Cluster borders", count,
      [&](std::int32_t AFrom, std::int32_t ATo, TFoundPieces& APieces) {
        for (std::int32_t index = AFrom; index < ATo; ++index) addElement(APieces, elements.Items(index));
      },
      [&](const TFoundPieces& APieces) {
        for (const TFoundPiece& piece : APieces)
          if (piece.Hard) border.AddHardLine(piece.P1, piece.P2);
          else border.AddSoftLine(piece.P1, piece.P2, piece.Normal1, piece.Normal2);
      });
}

// A side is a border side when nothing lies behind it, when the neighbour is inactive, or when the
// material changes. The order of the tests matters: the neighbour is checked for null before its
// activity is asked.
void TClusterBorderBuilder3D::addElement(TFoundPieces& APieces, TSoilElem* AElement) const {
  if (!AElement || AElement->IsFiltered() || !AElement->IsActive()) return;
  const TModelComponentSet sides = AElement->SupportedSideTypes();
  for (int ordinal = FirstSide; ordinal <= LastSide; ++ordinal) {
    const TModelComponentType side = Side(ordinal);
    if (!sides.Contains(side)) continue;
    const TSoilElem* neighbour = AElement->GetAdjacentElement(side);
    if (!neighbour || !neighbour->IsActive() || isAdjacentToOtherMaterial(*AElement, side))
      addBorderSide(APieces, *AElement, side);
  }
}

bool TClusterBorderBuilder3D::isAdjacentToOtherMaterial(const TSoilElem& AElement, TModelComponentType ASide) const {
  // Elements of one cluster share its material; only a neighbour in another
  // cluster needs the material comparison.
  const TSoilElem* neighbour = AElement.GetAdjacentElement(ASide);
  // A missing neighbour gives false here; both callers test for that case themselves before they
  // call.
  if (!neighbour || neighbour->Cluster() == AElement.Cluster()) return false;
  return AElement.IsAdjacentToOtherMaterial(ASide);
}

void TClusterBorderBuilder3D::addBorderSide(TFoundPieces& APieces, TSoilElem& AElement,
                                            TModelComponentType ASide) const {
  const TShapeData* shape = AElement.GetSideShapeData(ASide);
  if (!shape) return;
  // Stays empty for a side with neither 6 nor 8 nodes, so such a side adds no lines.
  std::span<const TSideEdge> edges;
  if (shape->NrNodeIndices() == 6) edges = TriangleEdges;
  else if (shape->NrNodeIndices() == 8) edges = QuadrilateralEdges;
  for (const TSideEdge& edge : edges)
    addBorderEdge(APieces, AElement, ASide, SideNodeID(AElement, *shape, edge.Corner1),
                  SideNodeID(AElement, *shape, edge.Corner2), SideNodeID(AElement, *shape, edge.Middle));
}

// Tests the same three nodes that sideNormal spans its triangle with: if two coincide, the
// triangle has no area and no usable normal. The shape is not tested for null, so the caller must
// know that the side has one.
bool TClusterBorderBuilder3D::isDegenerateSide(const TSoilElem& AElement, TModelComponentType ASide) {
  const TShapeData* shape = AElement.GetSideShapeData(ASide);
  const std::int32_t n0 = SideNodeID(AElement, *shape, 0), n1 = SideNodeID(AElement, *shape, 1),
                     n2 = SideNodeID(AElement, *shape, 2);
  return n0 == n1 || n1 == n2 || n0 == n2;
}

// Uses the first three corners only, also for a quadrilateral; the direction follows from their
// order.
TQvxPointRec TClusterBorderBuilder3D::sideNormal(const TSoilElem& AElement, TModelComponentType ASide) {
  const TShapeData* shape = AElement.GetSideShapeData(ASide);
  return TQvxPointRec::TriNormal(AElement.Node(shape->GetNodeIndices(0)).Coord(),
                                 AElement.Node(shape->GetNodeIndices(1)).Coord(),
                                 AElement.Node(shape->GetNodeIndices(2)).Coord());
}

// Turns around the edge A-B like a fan. In an element, the side other than the excluded one that
// holds both nodes is either a border side, which is the answer, or leads into the next element.
// With elements 1, 2 and 3 of one volume around the edge, a start on the outer side of 1 passes
// through 2 and ends on the outer side of 3.
std::optional<TClusterBorderBuilder3D::TBorderSide> TClusterBorderBuilder3D::findAdjacentBorderSide(
    TSoilElem* AElement, TModelComponentType AExcluded, std::int32_t A, std::int32_t B) const {
  TSoilElem* e = AElement;
  TModelComponentType excluded = AExcluded;
  for (int depth = 0;; ++depth) {
    const TModelComponentSet sides = e->SupportedSideTypes();
    bool continued = false;
    for (int ordinal = FirstSide; ordinal <= LastSide && !continued; ++ordinal) {
      const TModelComponentType side = Side(ordinal);
      if (side == excluded || !sides.Contains(side)) continue;
      const TShapeData* shape = e->GetSideShapeData(side);
      if (!shape) continue;
      bool hasA = false, hasB = false;
      // Four positions cover the corners of a quadrilateral; for a triangle the fourth is a middle
      // node.
      for (int k = 0; k < std::min(4, shape->NrNodeIndices()); ++k) {
        const std::int32_t id = SideNodeID(*e, *shape, k);
        hasA = hasA || id == A;
        hasB = hasB || id == B;
      }
      if (!hasA || !hasB) continue;
      TSoilElem* n = e->GetAdjacentElement(side);
      // The walk stays among elements of equal activity and material, so the side found bounds the
      // same volume as the side it started from.
      if (!n || n->IsFiltered() || n->IsActive() != e->IsActive() || isAdjacentToOtherMaterial(*e, side))
        return TBorderSide{e, side};
      // The edge goes on inside the volume: continue in the neighbour, from its side facing e.
      const TModelComponentType facing = n->IsAdjacentSoil(e);
      // Without a facing side the walk could not tell which side it came in by. The depth limit
      // stops a walk that keeps circling without meeting a border side.
      if (facing == TModelComponentType::esNone || depth > MaxWalkDepth) return std::nullopt;
      e = n;
      excluded = facing;
      continued = true;
    }
    if (!continued) return std::nullopt;
  }
}

// Compares the normals of the two border sides that meet in the edge. Normals 90 degrees apart
// give a hard line, 30 degrees a soft one, half a degree none. M is used only for curved elements,
// where the edge is split at it.
void TClusterBorderBuilder3D::addBorderEdge(TFoundPieces& APieces, TSoilElem& AElement, TModelComponentType ASide,
                                            std::int32_t A, std::int32_t B, std::int32_t M) const {
  if (isDegenerateSide(AElement, ASide)) return;
  const TQvxPointRec n1 = sideNormal(AElement, ASide);
  const std::optional<TBorderSide> other = findAdjacentBorderSide(&AElement, ASide, A, B);
  if (!other) return;
  // Each edge once: from the element with the lower number, or from the higher side of one element.
  if (other->Element->GlobalID() < AElement.GlobalID()) return;
  // Both sides of one element reach this point for their common edge. With ordinals 3 and 5, the
  // call for 3 returns and the call for 5 adds the line.
  if (other->Element->GlobalID() == AElement.GlobalID() && ASide < other->Side) return;
  const TQvxPointRec n2 = sideNormal(*other->Element, other->Side);
  const bool apart = TQvxPointRec::Distance(n1, n2) > NormalDistanceTolerance;
  const double angle = apart ? TQvxPointRec::Angle(n1, n2) : 0.0;
  if (apart && angle > HardLineAngle) {
    if (AElement.IsCurved()) {
      // Hard pieces leave the normals at their defaults, since Execute passes only the two nodes
      // on for them.
      APieces.push_back({true, A, M, {}, {}});
      APieces.push_back({true, M, B, {}, {}});
    } else {
      APieces.push_back({true, A, B, {}, {}});
    }
  } else if (apart && angle > SoftLineAngle) {
    if (AElement.IsCurved()) {
      // Both halves carry the same two normals, because these belong to the sides and not to
      // points on the edge.
      APieces.push_back({false, A, M, n1, n2});
      APieces.push_back({false, M, B, n1, n2});
    } else {
      APieces.push_back({false, A, B, n1, n2});
    }
  }
}

}  // namespace qvx
