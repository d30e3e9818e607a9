/*
 * Sums direction vectors per node in two maps, one for the doubled nodes of interfaces and
 * discontinuities and one for the custom nodes of structure connections. Fill runs its passes in a
 * fixed order, because later passes test the sums that earlier ones left: the 3D edge pass and the
 * 2D coplanar pass look for nodes whose sum is still zero. The sums have no fixed length until
 * Normalize is called. Fill does not empty the maps, so a second Fill without Clear adds to the
 * first.
 */
#include "model/datamodel/ConnectivityDisplacementData.h"

#include "core/VectorGeometryDouble.h"
#include "model/ShapeData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureDiscontinuity.h"

namespace qvx {

namespace ConnectivityDisplacementData_detail {

// A vector this short counts as no direction at all.
constexpr double ZeroSqrLength = 1e-12;

// The limit applies to the squared length, so it stands for a length of 1e-6. Two opposite unit
// vectors that cancel up to rounding therefore count as zero.
bool isZero(const TQvxPointRec& AVector) { return AVector.SqrLength() <= ZeroSqrLength; }

bool isSeparatedElement(const TStructure& AElement) {
  switch (AElement.StructureType()) {
    case TStructureType::fsInterface:
    case TStructureType::fsDiscontinuity2D:
    case TStructureType::fsDiscontinuity3D: return true;
    default: return false;
  }
}

bool isDiscontinuity(const TStructure& AElement) {
  return AElement.StructureType() == TStructureType::fsDiscontinuity2D ||
         AElement.StructureType() == TStructureType::fsDiscontinuity3D;
}

// Node i is doubled when the element's other-side node i is another node.
bool isDoubled(const TStructure& AElement, std::int32_t AIndex) {
  return !(AElement.GetNodesW(AIndex) == AElement.Nodes().Items(AIndex));
}

// Runs AProc on every interface and discontinuity of the list, in list order;
// the discontinuities AWithReversed accepts a second time, right after
// themselves, as seen from their other side.
template <class Proc, class WithReversed>
void forEachSeparatedElement(const TStructureList& AStructureList, WithReversed AWithReversed, Proc AProc) {
  for (std::int32_t i = 0; i < AStructureList.Count(); ++i) {
    const TStructure& element = *AStructureList.Items(i);
    if (!isSeparatedElement(element)) continue;
    AProc(element);
    // The reversed view passes through the same AProc as the element itself, so the passes need no
    // branch of their own for the other side.
    if (AWithReversed(element)) ProcessReversedDiscontinuity(element, [&](TStructure& AReversed) { AProc(AReversed); });
  }
}

}  // namespace ConnectivityDisplacementData_detail

namespace cdd = ConnectivityDisplacementData_detail;

void TConnectivityDisplacementData::Clear() {
  FNodeDisplacements.clear();
  FNodeDisplacementsStructure.clear();
}

void TConnectivityDisplacementData::addVector(TNodeVectors& AVectors, const TNode& ANode, const TQvxPointRec& AVector) {
  // try_emplace leaves an existing entry alone, so the first vector is stored and later ones are
  // added. A node that gets (0, 0, 1) from two elements holds (0, 0, 2) until Normalize.
  const auto [it, added] = AVectors.try_emplace(ANode, AVector);
  if (!added) it->second = it->second + AVector;
}

TQvxPointRec TConnectivityDisplacementData::accumulated(const TNode& ANode) const {
  // Looked up with find, since operator[] would insert a zero vector and
  // HasConnectivityDisplacement, which tests for presence, would then answer true.
  const auto it = FNodeDisplacements.find(ANode);
  return it == FNodeDisplacements.end() ? TQvxPointRec::Zero() : it->second;
}

TQvxPointRec TConnectivityDisplacementData::GetConnectivityDisplacement(const TNode& ANode) const {
  return accumulated(ANode);
}

TQvxPointRec TConnectivityDisplacementData::GetConnectivityDisplacementStructure(const TNode& ANode) const {
  const auto it = FNodeDisplacementsStructure.find(ANode);
  return it == FNodeDisplacementsStructure.end() ? TQvxPointRec::Zero() : it->second;
}

void TConnectivityDisplacementData::Normalize() {
  // A sum of several directions ends as their common direction: (1, 0, 0) plus (0, 1, 0) becomes
  // about (0.707, 0.707, 0).
  for (auto* vectors : {&FNodeDisplacements, &FNodeDisplacementsStructure})
    for (auto& [node, vector] : *vectors) vector.Normalize();
}

void TConnectivityDisplacementData::ConvertValues(double AFactor) {
  if (geometry_compare::SameValue(AFactor, 1.0)) return;
  // The stored vectors themselves are scaled, so factors of successive calls multiply. AFactor
  // must lead from the present unit to the new one, not from a base unit.
  for (auto* vectors : {&FNodeDisplacements, &FNodeDisplacementsStructure})
    for (auto& [node, vector] : *vectors) vector = AFactor * vector;
}

void TConnectivityDisplacementData::Fill(bool AIs3D, const TStructureList& AStructureList) {
  const auto anyDiscontinuity = [](const TStructure& AElement) { return cdd::isDiscontinuity(AElement); };
  cdd::forEachSeparatedElement(AStructureList, anyDiscontinuity,
                               [&](const TStructure& AElement) { determinePerpendicularOffsets(AIs3D, AElement); });
  if (AIs3D) {
    // The flags must be complete for the whole list before offsetEdgeNodes adds anything. In one
    // joint pass, the edge vectors of one element would make sums non-zero before the next element
    // tested them.
    TMiddleNodeFlags flags;
    cdd::forEachSeparatedElement(AStructureList, anyDiscontinuity,
                                 [&](const TStructure& AElement) { identifyMiddleNodes(AElement, flags); });
    cdd::forEachSeparatedElement(AStructureList, anyDiscontinuity,
                                 [&](const TStructure& AElement) { offsetEdgeNodes(AElement, flags); });
    // Reads no sums and writes to the other map, so the passes above do not influence it.
    determineConnectionOffsets(AStructureList);
  } else {
    // Narrower than anyDiscontinuity: here a 3D discontinuity is visited once and not from its
    // other side.
    const auto planeDiscontinuity = [](const TStructure& AElement) {
      return AElement.StructureType() == TStructureType::fsDiscontinuity2D;
    };
    cdd::forEachSeparatedElement(AStructureList, planeDiscontinuity,
                                 [&](const TStructure& AElement) { determineCoplanarOffsets2D(AElement); });
  }
}

void TConnectivityDisplacementData::determinePerpendicularOffsets(bool AIs3D, const TStructure& AElement) {
  const TStructureCoordSystem& axes = AElement.LocalCoords();
  const auto* discontinuity = dynamic_cast<const TStructureDiscontinuity2D*>(&AElement);
  // An interface fails the cast and gets -1, like a discontinuity that is not negative. The sign
  // matters in the straight plane case alone.
  const double sign = discontinuity && discontinuity->IsNegativeDiscontinuity() ? 1.0 : -1.0;
  const TStructureNodeList& nodes = AElement.Nodes();
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    if (!cdd::isDoubled(AElement, i)) continue;
    if (AIs3D) {
      addVector(FNodeDisplacements, nodes.Items(i), axes.Axis3);
    } else if (axes.IsCircle) {
      // Away from or towards the centre, by the turning sense of the element's first three nodes.
      TQvxPointRec d = nodes.Items(i).Coord() - axes.Location;
      // Needs three nodes. For nodes (1, 0), (0, 1) and (-1, 0) around the origin, a is (-1, 1), b
      // is (-2, 0) and the cross product's Z is 2, so node 0 moves along (-1, 0), towards the
      // centre.
      const TQvxPointRec a = nodes.Items(1).Coord() - nodes.Items(0).Coord();
      const TQvxPointRec b = nodes.Items(2).Coord() - nodes.Items(0).Coord();
      if (TQvxPointRec::Cross(a, b).Z > 0) d = -1.0 * d;
      d.Normalize();
      addVector(FNodeDisplacements, nodes.Items(i), d);
    } else {
      addVector(FNodeDisplacements, nodes.Items(i), sign * axes.Axis2);
    }
  }
}

void TConnectivityDisplacementData::identifyMiddleNodes(const TStructure& AElement, TMiddleNodeFlags& AFlags) const {
  const TShapeData* shape = AElement.ShapeData();
  if (!shape) return;
  for (int k = 0; k < shape->NrInsideFaces(); ++k) {
    const int face = shape->GetInsideFaces(k);
    for (int j = 0; j < shape->GetNrFaceNodes(face); ++j) {
      const TNode node = AElement.Nodes().Items(shape->GetFaceNode(face, j));
      // Zero means either that no vector was added or that opposite ones cancelled. No sums change
      // during this pass, so a node met again through another face gets the same flag.
      AFlags[node.ID()] = cdd::isZero(accumulated(node));
    }
  }
}

void TConnectivityDisplacementData::offsetEdgeNodes(const TStructure& AElement, const TMiddleNodeFlags& AFlags) {
  const TShapeData* shape = AElement.ShapeData();
  if (!shape) return;
  // A node that identifyMiddleNodes never met counts as not flagged.
  const auto flagged = [&](const TNode& ANode) {
    const auto it = AFlags.find(ANode.ID());
    return it != AFlags.end() && it->second;
  };
  const int count = shape->NrOutSideContour();
  for (int i = 0; i < count; ++i) {
    const TNode p = AElement.Nodes().Items(shape->GetOutsideCountour(i));
    // The modulo closes the contour: with 8 contour nodes, edge 7 joins node 7 to node 0. With
    // none, the loop body never runs.
    const TNode q = AElement.Nodes().Items(shape->GetOutsideCountour((i + 1) % count));
    if (!flagged(p) && !flagged(q)) continue;
    // The edge's normal in the element's plane, pointing away from its middle point.
    TQvxPointRec e = TQvxPointRec::Cross(p.Coord() - q.Coord(), AElement.LocalCoords().Axis3).Normalized();
    // The cross product's direction depends on the turning sense of the contour, so it is checked
    // against the vector to the middle point and flipped if it points inwards.
    if (TQvxPointRec::Dot(e, AElement.MP() - p.Coord()) > 0) e = -1.0 * e;
    // One flagged end is enough for both ends to be moved. A corner between two such edges
    // collects both normals and so moves outwards diagonally.
    addVector(FNodeDisplacements, p, e);
    addVector(FNodeDisplacements, q, e);
  }
}

void TConnectivityDisplacementData::determineCoplanarOffsets2D(const TStructure& AElement) {
  const TStructureNodeList& nodes = AElement.Nodes();
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    // Takes doubled nodes whose perpendicular vectors cancelled. Once a vector is added here, a
    // later element sharing the node finds a non-zero sum and skips it, so list order decides.
    if (!cdd::isDoubled(AElement, i) || !cdd::isZero(accumulated(nodes.Items(i)))) continue;
    // Pushed along the element, away from its neighbour.
    const std::int32_t j = i == 0 ? 1 : i - 1;
    // With nodes at x = 0, 1 and 2, node 0 is compared with node 1 and moves along (-1, 0, 0),
    // while node 2 is compared with node 1 and moves along (1, 0, 0).
    const TQvxPointRec along = AElement.GetNodesW(i).Coord() - AElement.GetNodesW(j).Coord();
    addVector(FNodeDisplacements, nodes.Items(i), along.Normalized());
  }
}

void TConnectivityDisplacementData::determineConnectionOffsets(const TStructureList& AStructureList) {
  for (std::int32_t i = 0; i < AStructureList.Count(); ++i) {
    // The cast doubles as the filter: structures of other classes give null and are skipped.
    const auto* connection = dynamic_cast<const TStructureConnection*>(AStructureList.Items(i));
    if (!connection) continue;
    // Without node pairs the list's index error passes on; without a custom part there is nothing to move.
    const TStructure* custom = connection->CustomPart();
    if (!custom) continue;
    const TConnectionNodePairList& pairs = connection->ConnectionNodePairs();
    TQvxPointRec d;
    if (connection->ConnectionType() == 1) {
      d = custom->LocalCoords().Axis1;
    } else {
      // Across the joined edge, towards the custom plate.
      const TQvxPointRec first = pairs.Items(0)->CustomNode.Coord();
      // The first two pairs alone fix the edge direction; the remaining pairs are taken to follow
      // the same line.
      const TQvxPointRec d0 = pairs.Items(1)->CustomNode.Coord() - first;
      d = TQvxPointRec::Cross(d0, custom->LocalCoords().Axis3);
      TQvxPointRec centre;
      const TStructureNodeList& customNodes = custom->Nodes();
      for (std::int32_t k = 0; k < customNodes.Count(); ++k) centre = centre + customNodes.Items(k).Coord();
      if (customNodes.Count() > 0) centre = (1.0 / customNodes.Count()) * centre;
      const double dot = TQvxPointRec::Dot(d, centre - first);
      // For d = (0, -2, 0) and a centre at (0.5, 1, 0) from the first node, dot is -2 and d
      // becomes (0, 1, 0). A centre level with the edge gives a zero vector.
      const double s = dot > 0 ? 1.0 : (dot < 0 ? -1.0 : 0.0);
      d = (s * d).Normalized();
    }
    // A zero vector still creates an entry, and HasAnyConnectivityDisplacement counts entries, not
    // lengths.
    for (std::int32_t k = 0; k < pairs.Count(); ++k)
      addVector(FNodeDisplacementsStructure, pairs.Items(k)->CustomNode, d);
  }
}

}  // namespace qvx
