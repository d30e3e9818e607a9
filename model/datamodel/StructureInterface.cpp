/*
 * Implements the contact elements that pair each node with one on the other side, together with
 * geometry routines for 6-node triangles. The base class keeps the other-side nodes in a fixed
 * array parallel to the element's own nodes and answers queries over both sides. The 6-node kind
 * replaces the base area and middle point with the free routines at the end, which work on a plain
 * node list and so serve other elements too. Node positions must be set before areas, middle
 * points or stress points are calculated.
 */
#include "model/datamodel/StructureInterface.h"

#include <cmath>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/StructureShapes.h"

namespace qvx {

namespace structure_interface {

// The area coordinates (L1, L2) of the six points of the degree-4 rule for
// triangles; the kernel writes its results per stress point in this order.
constexpr double Triangle6Rule[6][2] = {
    {0.091576213509771, 0.816847572980459}, {0.091576213509771, 0.091576213509771},
    {0.816847572980459, 0.091576213509771}, {0.10810301816807, 0.445948490915965},
    {0.445948490915965, 0.10810301816807},  {0.445948490915965, 0.445948490915965},
};

// An unset node stops the calculation with its index in the message, instead of silently dropping
// out of a sum.
TQvxPointRec NodePosition(const TStructureNodeList& ANodes, std::int32_t AIndex) {
  const TNode node = ANodes.Items(AIndex);
  if (!node) throw EArgumentNilException(Format("Node %d of the element is not assigned", {AIndex}));
  return node.Coord();
}

}  // namespace structure_interface

// --- TStructureInterface --------------------------------------------------------------

TStructureInterface::TStructureInterface(std::int32_t No) : TStructure(No, TStructureType::fsInterface) {
  SetNrNodes(8);
}

// The bound is the size of the array and not the element's node count. Index 7 of a 6-node
// interface passes and reads a slot that is null unless it was set.
std::int32_t TStructureInterface::checkedIndex(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= MaxInterfaceNodes) throw ERangeError("Range check error");
  return AIndex;
}

std::int32_t TStructureInterface::GetConnecS(std::int32_t AIndex) const { return GetConnec(AIndex); }

std::int32_t TStructureInterface::GetConnecW(std::int32_t AIndex) const {
  const TNode node = GetNodesW(AIndex);
  if (!node) throw EArgumentNilException(Format("Other-side node %d of interface %d is not assigned", {AIndex, ID()}));
  return node.ID();
}

TNode TStructureInterface::GetNodesW(std::int32_t AIndex) const {
  return FNodesW[static_cast<std::size_t>(checkedIndex(AIndex))];
}

void TStructureInterface::SetNodesW(std::int32_t AIndex, const TNode& ANode) {
  FNodesW[static_cast<std::size_t>(checkedIndex(AIndex))] = ANode;
}

TNode TStructureInterface::GetNodeOtherSide(const TNode& ANode) const {
  // With false as the last argument, the first index that matches decides even when its partner is
  // unset, so the answer is then null and later indices are not tried.
  return NodeOtherSide(
      Nodes(), [this](std::int32_t i) { return GetNodesW(i); }, ANode, false);
}

bool TStructureInterface::UseNode(std::int32_t NodeID, bool AIncludingIndirectNodes) const {
  // The base class is asked for the direct nodes only; the other-side nodes are searched below,
  // and unset ones are passed over.
  if (TStructure::UseNode(NodeID, false)) return true;
  if (!AIncludingIndirectNodes) return false;
  for (std::int32_t i = 0; i < Nodes().Count(); ++i) {
    const TNode other = GetNodesW(i);
    if (other && other.ID() == NodeID) return true;
  }
  return false;
}

bool TStructureInterface::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateTrianglePointFactors(P, Xi, Eta, Zeta);
}

bool TStructureInterface::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                                  double& Xi, double& Eta, double& Zeta) const {
  return CalculateDeformedTrianglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

// A disabled interface keeps whatever flag it had, including one given through SetHasLinkedNodes.
void TStructureInterface::PostProcess() {
  TStructure::PostProcess();
  if (Enabled()) RefreshLinkedNodes();
}

// The flag is rebuilt from scratch, so it falls back to false once the last shared node has been
// separated. Two different nodes at the same place do not count as linked.
void TStructureInterface::RefreshLinkedNodes() {
  FHasLinkedNodes = false;
  for (std::int32_t i = 0; i < Nodes().Count(); ++i)
    if (GetNodesW(i) == Nodes().Items(i)) FHasLinkedNodes = true;
}

// Each face counts as the flat triangle of its first three nodes, so its further nodes have no
// influence. Resetting the sum first lets the method be called again after nodes move.
void TStructureInterface::CalculateArea() {
  FVArea = 0.0;
  const TShapeData* shape = GetShapeData();
  if (!shape) return;
  for (int f = 0; f < shape->NrFaces(); ++f)
    FVArea += TQvxPointRec::TriArea(NodeCoord(shape->GetFaceNode(f, 0)), NodeCoord(shape->GetFaceNode(f, 1)),
                                    NodeCoord(shape->GetFaceNode(f, 2)));
}

// The divisors assume eight nodes, so a kind with another count needs its own version, as the
// 6-node interface has.
void TStructureInterface::CalculateMP() {
  if (Nodes().Count() < 4) lists_detail::RaiseArgumentOutOfRange();
  TQvxPointRec sum;
  for (std::int32_t i = 0; i < Nodes().Count(); ++i) sum = sum + NodeCoord(i);
  double divisor = 8.0;
  // When nodes 0 and 3 coincide, the middle node of that edge is taken to lie there too, so the
  // place is in the sum three times. Removing two of them leaves 6 contributions. If nodes 1 and 2
  // coincide as well, 4 remain.
  if (Nodes().Items(0) == Nodes().Items(3)) {
    sum = sum - 2.0 * NodeCoord(0);
    divisor = 6.0;
  }
  if (Nodes().Items(1) == Nodes().Items(2)) {
    sum = sum - 2.0 * NodeCoord(1);
    divisor -= 2.0;
  }
  SetMP((1.0 / divisor) * sum);
}

// --- TStructureWallInterface6 ---------------------------------------------------------

TStructureWallInterface6::TStructureWallInterface6(std::int32_t No) : TStructureInterface(No) { SetNrNodes(6); }

const TShapeData* TStructureWallInterface6::GetShapeData() const { return &Triangle6ShapeData(); }

void TStructureWallInterface6::InitializeLocalAxes() { SetCornersFirstTriangleAxes(); }

void TStructureWallInterface6::DetermineIsCurved() { FIsCurved = CornersFirstTriangleIsCurved(); }

void TStructureWallInterface6::GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3,
                                            std::int32_t& N4) const {
  N1 = GetConnec(3);
  N2 = GetConnec(4);
  N3 = GetConnec(5);
  // Zero stands for no fourth node, as a triangle has three middle nodes.
  N4 = 0;
}

// Goes through GetConnecW, so an unset other-side node raises an exception. Where a middle node is
// its own other-side node, the number equals the one from GetLinkNodes.
void TStructureWallInterface6::GetWallLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3,
                                                std::int32_t& N4) const {
  N1 = GetConnecW(3);
  N2 = GetConnecW(4);
  N3 = GetConnecW(5);
  N4 = 0;
}

void TStructureWallInterface6::CalculateArea() { SetArea(CalculateProjectedPolygonArea(Nodes())); }

void TStructureWallInterface6::CalculateMP() { SetMP(CalculateAveragePosition(Nodes())); }

void TStructureWallInterface6::CreateStressPoints() { CreateTriangle6StressPoints(Nodes(), FStressPoints); }

// --- routines of 6-node triangles -----------------------------------------------------

void CreateTriangle6StressPoints(const TStructureNodeList& ANodes, TStructureStressPointList& AStressPoints) {
  AStressPoints.Clear();
  std::int32_t id = 0;
  for (const auto& [l1, l2] : structure_interface::Triangle6Rule) {
    const TShapeArray n = TStructure::GetTriangle6ShapeValues(l1, l2);
    TQvxPointRec p;
    for (std::int32_t j = 0; j < 6; ++j)
      p = p + n[static_cast<std::size_t>(j)] * structure_interface::NodePosition(ANodes, j);
    AStressPoints.Add(new TStructureStressPoint(++id, p.X, p.Y, p.Z));
  }
}

// The nodes become points (u, w) of a plane: u the signed length along the
// direction d from node 0 to node 2, w the distance from the line through node
// 0 along d; the shoelace formula over them in node order (corners, then middle
// nodes) gives the area. The sign of u keeps a corner on the far side of node 0
// (an obtuse angle at node 0) where it is.
double CalculateProjectedPolygonArea(const TStructureNodeList& ANodes) {
  const std::int32_t n = ANodes.Count();
  // Node 2 is needed for the direction d, and the local arrays below hold six entries.
  if (n < 3) lists_detail::RaiseArgumentOutOfRange();
  if (n > 6) throw ERangeError("Range check error");
  const TQvxPointRec origin = structure_interface::NodePosition(ANodes, 0);
  const TQvxPointRec d = (structure_interface::NodePosition(ANodes, 2) - origin).Normalized();
  double u[6], w[6];
  for (std::int32_t i = 0; i < n; ++i) {
    const TQvxPointRec v = structure_interface::NodePosition(ANodes, i) - origin;
    const double t = TQvxPointRec::Dot(v, d);
    u[i] = t;
    w[i] = (v - t * d).Length();
  }
  // Take nodes 0 to 5 at (u, w) = (0, 0), (0, 2), (4, 0), (0, 1), (2, 1), (2, 0). The terms are 0,
  // -8, 4, -2, -2 and 0, so s = -8 and the area is 4, that of the corner triangle. With straight
  // edges the walk through the middle nodes cancels out; bent edges change the result.
  double s = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t j = (i + 1) % n;
    s += u[i] * w[j] - u[j] * w[i];
  }
  // The sign of s only tells which way round the nodes run, so it is dropped.
  return std::fabs(0.5 * s);
}

// Corners and middle nodes weigh the same. For a 6-node triangle whose middle nodes halve straight
// edges, this is the centroid of the corners. The list must hold at least one node, since the sum
// is divided by the count.
TQvxPointRec CalculateAveragePosition(const TStructureNodeList& ANodes) {
  TQvxPointRec sum;
  for (std::int32_t i = 0; i < ANodes.Count(); ++i) sum = sum + structure_interface::NodePosition(ANodes, i);
  return (1.0 / ANodes.Count()) * sum;
}

}  // namespace qvx
