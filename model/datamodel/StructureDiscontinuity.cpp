/*
 * Implements line and triangle discontinuity elements that carry a second node list for their
 * other side, and builds copies of them seen from that side. CreateReversedDiscontinuity picks the
 * element kind, SwapSides exchanges the two node lists in turned-over order, and then the copy
 * gets its axes. The line copy sets up its own axes, while the triangle copy takes them from its
 * source, so a triangle's axes must be set before it is reversed.
 */
#include "model/datamodel/StructureDiscontinuity.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureShapes.h"

namespace qvx {

namespace structure_discontinuity {

// One null node per element node, so that the other side has an entry at each index before it is
// linked.
TStructureNodeList UnsetNodes(std::int32_t ACount) {
  TStructureNodeList nodes;
  for (std::int32_t i = 0; i < ACount; ++i) nodes.Add(TNode());
  return nodes;
}

}  // namespace structure_discontinuity

// --- TStructureDiscontinuity2D --------------------------------------------------------

TStructureDiscontinuity2D::TStructureDiscontinuity2D(std::int32_t ANo, std::int32_t ANrNodes,
                                                     bool AIsNegativeDiscontinuity)
    : T2DLinearStructure(ANo, ANrNodes, TStructureType::fsDiscontinuity2D),
      FNodesW(structure_discontinuity::UnsetNodes(ANrNodes)),
      FIsNegativeDiscontinuity(AIsNegativeDiscontinuity) {}

TNode TStructureDiscontinuity2D::GetNodeOtherSide(const TNode& ANode) const {
  return NodeOtherSide(
      Nodes(), [this](std::int32_t i) { return GetNodesW(i); }, ANode, true);
}

void TStructureDiscontinuity2D::InitializeLocalAxes() {
  T2DLinearStructure::InitializeLocalAxes();
  // Negating two of the three axes keeps the handedness. A line and its reversed copy carry
  // opposite flags, so exactly one of them takes this branch.
  if (!FIsNegativeDiscontinuity) {
    FLocalCoords.Axis1 = -1.0 * FLocalCoords.Axis1;
    FLocalCoords.Axis2 = -1.0 * FLocalCoords.Axis2;
  }
  if (IsCurved()) SetLineCircleCentre();
}

// --- TStructureDiscontinuity3D --------------------------------------------------------

TStructureDiscontinuity3D::TStructureDiscontinuity3D(std::int32_t ANo)
    : TStructure(ANo, TStructureType::fsDiscontinuity3D), FNodesW(structure_discontinuity::UnsetNodes(6)) {
  SetNrNodes(6);
}

const TShapeData* TStructureDiscontinuity3D::GetShapeData() const { return &Triangle6ShapeData(); }

bool TStructureDiscontinuity3D::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateTrianglePointFactors(P, Xi, Eta, Zeta);
}

bool TStructureDiscontinuity3D::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions,
                                                        const TQvxPointRec& P, double& Xi, double& Eta,
                                                        double& Zeta) const {
  return CalculateDeformedTrianglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

TNode TStructureDiscontinuity3D::GetNodeOtherSide(const TNode& ANode) const {
  return NodeOtherSide(
      Nodes(), [this](std::int32_t i) { return GetNodesW(i); }, ANode, true);
}

void TStructureDiscontinuity3D::InitializeLocalAxes() { SetCornersFirstTriangleAxes(); }

void TStructureDiscontinuity3D::CreateStressPoints() { CreateTriangle6StressPoints(Nodes(), FStressPoints); }
void TStructureDiscontinuity3D::CalculateArea() { FArea = CalculateProjectedPolygonArea(Nodes()); }
void TStructureDiscontinuity3D::CalculateMidPoint() { SetMP(CalculateAveragePosition(Nodes())); }

// A half turn about axis 1: axes (1, 0, 0), (0, 1, 0), (0, 0, 1) become (1, 0, 0), (0, -1, 0), (0,
// 0, -1), still right-handed.
void TStructureDiscontinuity3D::SetReversedAxes(TStructureDiscontinuity3D& AOtherDiscontinuity) const {
  TStructureCoordSystem& other = AOtherDiscontinuity.LocalCoords();
  other.Axis1 = FLocalCoords.Axis1;
  other.Axis2 = -1.0 * FLocalCoords.Axis2;
  other.Axis3 = -1.0 * FLocalCoords.Axis3;
}

// --- reversed copies ------------------------------------------------------------------

namespace structure_discontinuity {

// Copy node i is the source's other-side node ASourceIndex(i), and the
// other way round.
template <class SourceIndex>
void SwapSides(const TStructure& ASource, TStructure& ACopy, SourceIndex ASourceIndex) {
  // Both index maps in use are their own inverse, so reversing a copy again restores the source's
  // node order and sides. The copy must already have its full number of nodes, since entries are
  // replaced and not added.
  for (std::int32_t i = 0; i < ACopy.Nodes().Count(); ++i) {
    ACopy.Nodes().SetItem(i, ASource.GetNodesW(ASourceIndex(i)));
    ACopy.SetNodesW(i, ASource.Nodes().Items(ASourceIndex(i)));
  }
  // The copy also has the source's ID, so neither number tells the two apart.
  ACopy.SetGlobalID(ASource.GlobalID());
}

}  // namespace structure_discontinuity

std::unique_ptr<TStructure> CreateReversedDiscontinuity(const TStructure& AStructure) {
  namespace sd = structure_discontinuity;
  switch (AStructure.StructureType()) {
    case TStructureType::fsDiscontinuity2D: {
      const auto& source = dynamic_cast<const TStructureDiscontinuity2D&>(AStructure);
      const std::int32_t n = source.Nodes().Count();
      auto copy = std::make_unique<TStructureDiscontinuity2D>(source.ID(), n, !source.IsNegativeDiscontinuity());
      // With n = 3, copy nodes 0, 1, 2 are the source's other-side nodes 2, 1, 0.
      sd::SwapSides(source, *copy, [n](std::int32_t i) { return n - 1 - i; });
      // Must follow the swap, because the axes depend on the copy's own nodes.
      copy->InitializeLocalCoords();
      return copy;
    }
    case TStructureType::fsDiscontinuity3D: {
      // The triangle turned over: corners 0, 2, 1, and the middle nodes of
      // its edges 0-2, 2-1, 1-0, so that corners stay corners.
      static constexpr std::int32_t TurnedOver[6] = {0, 2, 1, 5, 4, 3};
      const auto& source = dynamic_cast<const TStructureDiscontinuity3D&>(AStructure);
      auto copy = std::make_unique<TStructureDiscontinuity3D>(source.ID());
      // Copy node 3 is other-side node 5, the middle of source edge 0-2, which is the copy's edge
      // 0-1.
      sd::SwapSides(source, *copy, [](std::int32_t i) { return TurnedOver[i]; });
      source.SetReversedAxes(*copy);
      // Area and middle point are computed from the nodes, which are null until the swap has
      // filled them.
      copy->CalculateArea();
      copy->CalculateMidPoint();
      return copy;
    }
    default:
      throw Exception(Format("Expected discontinuity element found element of type: %d",
                             {static_cast<std::int32_t>(Ord(AStructure.StructureType()))}));
  }
}

// The copy is destroyed on return, also when AProc throws, so AProc must not keep a reference to
// it. For other element types the exception comes before AProc is called.
void ProcessReversedDiscontinuity(const TStructure& AStructure, const std::function<void(TStructure&)>& AProc) {
  const std::unique_ptr<TStructure> copy = CreateReversedDiscontinuity(AStructure);
  AProc(*copy);
}

}  // namespace qvx
