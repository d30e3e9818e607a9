// Discontinuity elements: a crack or joint inside the soil, a line (plane
// models) or a 6-node triangle numbered corners first (3D models), along which
// the soil on the two sides may separate or slide. Like an interface it pairs
// each node with an other-side node, but it lies between two soil elements; its
// two sides are told apart by a side flag (plane models) or by reversed axes
// (3D models). A reversed copy is the same element seen from the other side.
#pragma once

#include <functional>
#include <memory>

#include "model/datamodel/Structure.h"

namespace qvx {

class TStructureDiscontinuity2D : public T2DLinearStructure {
public:
  TStructureDiscontinuity2D(std::int32_t ANo, std::int32_t ANrNodes, bool AIsNegativeDiscontinuity);
  std::string ClassName() const override { return "TStructureDiscontinuity2D"; }

  // Which side of the joint the element stands for.
  bool IsNegativeDiscontinuity() const { return FIsNegativeDiscontinuity; }
  void SetIsNegativeDiscontinuity(bool AValue) { FIsNegativeDiscontinuity = AValue; }

  // The other-side node of node AIndex (EArgumentOutOfRangeException outside the nodes given at creation).
  TNode GetNodesW(std::int32_t AIndex) const override { return FNodesW.Items(AIndex); }
  void SetNodesW(std::int32_t AIndex, const TNode& ANode) override { FNodesW.SetItem(AIndex, ANode); }
  // Node i for the other-side node of i, else the other-side node of node i,
  // for the first index that gives a node; null when none does.
  TNode GetNodeOtherSide(const TNode& ANode) const override;
  // The axes of the plane line element, both in-plane axes negated on the
  // positive side; a curved line makes the system a circle centred where the
  // circle through its first, middle and last node has its centre.
  void InitializeLocalAxes() override;
  void DetermineIsCurved() override { DetermineLineIsCurved(); }
  // One stress point per node (numbered from 1) at the origin.
  void CreateStressPoints() { CreateStressPointPerNode(); }

private:
  TStructureNodeList FNodesW;
  bool FIsNegativeDiscontinuity;
};

class TStructureDiscontinuity3D : public TStructure {
public:
  explicit TStructureDiscontinuity3D(std::int32_t ANo);
  std::string ClassName() const override { return "TStructureDiscontinuity3D"; }

  const TShapeData* GetShapeData() const override;
  TShapeArray GetShapeArray(double AXi, double AEta) const override { return GetTriangle6ShapeValues(AXi, AEta); }
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  TNode GetNodesW(std::int32_t AIndex) const override { return FNodesW.Items(AIndex); }
  void SetNodesW(std::int32_t AIndex, const TNode& ANode) override { FNodesW.SetItem(AIndex, ANode); }
  TNode GetNodeOtherSide(const TNode& ANode) const override;
  // Those of the 6-node wall interface: location MPChain, axis 1 from node 0 to
  // node 1, axis 3 = (node 2 - node 0) × axis 1, axis 2 = axis 3 × axis 1.
  void InitializeLocalAxes() override;
  // Some edge (0, 3, 1), (1, 4, 2), (2, 5, 0) bends.
  void DetermineIsCurved() override { FIsCurved = CornersFirstTriangleIsCurved(); }
  double GetAreaLength() const override { return FArea; }

  // The six stress points of the degree-4 rule.
  void CreateStressPoints();
  void CalculateArea();
  // MP := the mean of the node positions.
  void CalculateMidPoint();
  // The other element gets this one's axis 1 and the negation of its axes 2 and 3.
  void SetReversedAxes(TStructureDiscontinuity3D& AOtherDiscontinuity) const;

private:
  double FArea = 0.0;
  TStructureNodeList FNodesW;
};

// The discontinuity seen from its other side: same ID (and GlobalID), the two
// sides swapped and the order turned round. A plane copy's node i is the
// source's other-side node n-1-i (and the other way round); it has the opposite
// side flag and builds its own local system. A 3D copy is the triangle turned
// over, its corners and middle nodes staying corners and middle nodes (node i
// is the source's other-side node (0, 2, 1, 5, 4, 3)[i]); it takes reversed
// axes from the source and computes its area and middle point. Exception
// "Expected discontinuity element found element of type: %d" for any other
// element.
std::unique_ptr<TStructure> CreateReversedDiscontinuity(const TStructure& AStructure);
// Calls AProc with the reversed copy, which is freed afterwards (also when AProc raises).
void ProcessReversedDiscontinuity(const TStructure& AStructure, const std::function<void(TStructure&)>& AProc);

}  // namespace qvx
