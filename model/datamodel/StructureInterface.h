// Interface elements: the contact zone between soil and a structure (a wall, a
// plate, a pile). An interface lies on one side of a soil element and pairs each
// of its nodes with the node on the other side of the contact: a different node
// at the same place where the two sides are not connected, the very same node
// where they are (nodes are the same when they are the same node slot).
//
// TStructureInterface holds what every interface kind shares: the other-side
// nodes (at most nine), the soil element and side it lies on, its area and the
// node queries that look at both sides. TStructureWallInterface6 is the
// interface of 3D models, a 6-node triangle numbered corners first (0, 1, 2),
// then the middle nodes 3 (edge 0-1), 4 (edge 1-2) and 5 (edge 2-0).
//
// The unit also gives the routines of 6-node triangles that discontinuities
// use too: the six stress points, the projected area and the mean position.
#pragma once

#include <array>
#include <span>

#include "model/datamodel/Structure.h"

namespace qvx {

class TSoilElem;

// Other-side nodes are kept for at most this many nodes.
inline constexpr std::int32_t MaxInterfaceNodes = 9;

class TStructureInterface : public TStructure {
public:
  // An interface of eight nodes (the kinds set their own count).
  explicit TStructureInterface(std::int32_t No);
  std::string ClassName() const override { return "TStructureInterface"; }

  // Some node is its own other-side node (set by PostProcess).
  bool HasLinkedNodes() const { return FHasLinkedNodes; }
  void SetHasLinkedNodes(bool AValue) { FHasLinkedNodes = AValue; }
  // The virtual thickness, set by the users of the interface.
  double InterfVThickness() const { return FInterfVThickness; }
  void SetInterfVThickness(double AValue) { FInterfVThickness = AValue; }
  // The soil element (not owned) and its side the interface lies on, set by the side linker.
  TSoilElem* SoilElem() const { return FSoilElem; }
  void SetSoilElem(TSoilElem* AValue) { FSoilElem = AValue; }
  TModelComponentType SoilSide() const { return FSoilSide; }
  void SetSoilSide(TModelComponentType AValue) { FSoilSide = AValue; }

  // The number of node AIndex (EArgumentOutOfRangeException outside the nodes).
  std::int32_t GetConnecS(std::int32_t AIndex) const override;
  // The number of the other-side node of node AIndex (ERangeError outside 0 .. 8,
  // EArgumentNilException while it is not set).
  std::int32_t GetConnecW(std::int32_t AIndex) const override;
  // The other-side node of node AIndex (ERangeError outside 0 .. 8).
  TNode GetNodesW(std::int32_t AIndex) const override;
  void SetNodesW(std::int32_t AIndex, const TNode& ANode) override;
  // Node i for the other-side node of i, else the other-side node of node i, for
  // the first index where either holds; null when none does.
  TNode GetNodeOtherSide(const TNode& ANode) const override;
  // Some node has the number, or (AIncludingIndirectNodes) some other-side node.
  bool UseNode(std::int32_t NodeID, bool AIncludingIndirectNodes) const override;
  double GetAreaLength() const override { return FVArea; }
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  // When enabled: whether some node is its own other-side node.
  void PostProcess() override;

  // The middle point (CalculateMP).
  void CreateMiddleNodes() { CalculateMP(); }
  // The side linker hands over the plate or geogrid the interface lies on;
  // an interface keeps nothing of it.
  void SetStructure(TStructure*) {}
  // The sum of the areas of the shape data's faces (0 without faces).
  virtual void CalculateArea();
  // The mean of the nodes of an eight-node element whose corners may coincide
  // (node 3 with node 0, node 2 with node 1); at least four nodes.
  virtual void CalculateMP();
  virtual void CreateStressPoints() = 0;
  // The numbers of the other-side nodes that name the side the interface faces.
  virtual void GetWallLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const = 0;

protected:
  // HasLinkedNodes := some node is its own other-side node.
  void RefreshLinkedNodes();
  void SetArea(double AValue) { FVArea = AValue; }

private:
  static std::int32_t checkedIndex(std::int32_t AIndex);

  bool FHasLinkedNodes = false;
  std::array<TNode, MaxInterfaceNodes> FNodesW{};
  double FInterfVThickness = 0.0;
  TSoilElem* FSoilElem = nullptr;
  TModelComponentType FSoilSide = TModelComponentType::esNone;
  double FVArea = 0.0;
};

// The interface of 3D models: a 6-node triangle.
class TStructureWallInterface6 : public TStructureInterface {
public:
  explicit TStructureWallInterface6(std::int32_t No);
  std::string ClassName() const override { return "TStructureWallInterface6"; }

  const TShapeData* GetShapeData() const override;
  TShapeArray GetShapeArray(double Xi, double Eta) const override { return GetTriangle6ShapeValues(Xi, Eta); }
  // Location MPChain, axis 1 from node 0 to node 1, axis 3 = (node 2 - node 0) × axis 1,
  // axis 2 = axis 3 × axis 1.
  void InitializeLocalAxes() override;
  // Some edge (0, 3, 1), (1, 4, 2), (2, 5, 0) bends.
  void DetermineIsCurved() override;
  // The middle nodes 3, 4, 5 (soil side) and their other-side nodes (wall side).
  void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override;
  void GetWallLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override;
  void CalculateArea() override;
  void CalculateMP() override;
  void CreateStressPoints() override;
};

// The six stress points (numbered 1 to 6) of the degree-4 rule of a 6-node
// triangle numbered corners first, replacing those in AStressPoints.
void CreateTriangle6StressPoints(const TStructureNodeList& ANodes, TStructureStressPointList& AStressPoints);
// The area of 3 to 6 nodes taken in node order as a polygon in the plane
// through node 0, node 2 and the others' distance from the line between them:
// a flat triangle's area for a 6-node triangle with straight edges.
// EArgumentOutOfRangeException below three nodes, ERangeError above six.
double CalculateProjectedPolygonArea(const TStructureNodeList& ANodes);
// The mean of the node positions.
TQvxPointRec CalculateAveragePosition(const TStructureNodeList& ANodes);

// Other side of ANode among the pairs (ANodes[i], AOtherSide(i)) for the i in
// order: the first index where ANode is the node or its other-side node decides
// (the node when it is both). With ASkipUnset an index whose answer is a null node is passed over.
template <class OtherSide>
TNode NodeOtherSide(const TStructureNodeList& ANodes, OtherSide AOtherSide, const TNode& ANode, bool ASkipUnset) {
  if (!ANode) return {};
  for (std::int32_t i = 0; i < ANodes.Count(); ++i) {
    const TNode other = AOtherSide(i);
    TNode result;
    bool found = false;
    if (ANodes.Items(i) == ANode) {
      result = other;
      found = true;
    }
    if (other == ANode) {
      result = ANodes.Items(i);
      found = true;
    }
    if (found && (result || !ASkipUnset)) return result;
  }
  return {};
}

}  // namespace qvx
