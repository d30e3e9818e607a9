// The soil elements of plane models: quadratic triangles of 6 nodes and 3
// stress points, and of 15 nodes and 12 stress points.
//
// Local node order: corners 0, 1, 2; mid-side nodes 3 (side 0-1), 4 (1-2),
// 5 (2-0). The 15-node triangle adds the quarter points 6, 7 (side 0-1),
// 8, 9 (side 1-2), 10, 11 (side 2-0) and the inner nodes 12 to 14. The sides
// are the model components 9 (0-1), 10 (1-2) and 11 (2-0).
//
// The triangles make their stress points at (0, 0, 0); the loader places them.
#pragma once

#include <array>
#include <memory>

#include "model/datamodel/SoilElements.h"

namespace qvx {

namespace element_location {
enum class TLocationAcceptance : std::uint8_t;
}

// What both triangles share: area, curvature, containment, local coordinates,
// quality measures and neighbours.
class TSoilElem2D : public TSoilElem {
public:
  std::string ClassName() const override { return "TSoilElem2D"; }

  TSoilElem* GetAdjacentElement(TModelComponentType ASide) const override;
  void SetAdjacentElement(TModelComponentType ASide, TSoilElem* AElement) override;
  TModelComponentSet SupportedSideTypes() const override;
  std::int32_t GetNrSides() const override { return 1; }
  std::vector<TNode> CreateCornerNodeList() const override;
  // Adds the stress points, numbered from the element's number, at (0, 0, 0).
  void CreateStressPoints(TStressPointList& AStressPointList) override;
  // The number of the node at the first position named; N2 to N4 are 0.
  void GetNodeIds(std::span<const std::int32_t> ANodeIndices, std::int32_t& N1, std::int32_t& N2, std::int32_t& N3,
                  std::int32_t& N4) const override;
  // Filtered when two corners have the same node number.
  void TestFilter() override;
  // Shape functions at (Xi, Eta, 1 − Xi − Eta); Zeta is not used.
  TShapeArray GetShapeArray(double Xi, double Eta, double Zeta) const override;
  std::unique_ptr<TQvxShapeFunctions> GetShapeFunctions() const override;
  double InterpolateNodeValuetoStressPoint(std::span<const double> ANodeData,
                                           const TStressPoint* AStressPoint) const override;
  // In or on the corner triangle of a straight element, within the element's
  // location tolerance (relative to its size and place); a curved element as
  // its shape functions map the point (see SubTriangleSearch).
  bool ContainsPoint(const TQvxPointRec& P, bool AUseUpdatedMesh) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformedPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  // Det := twice the area of the corner triangle (no curvature test here: the
  // data model runs TestCurved over the loaded mesh).
  void CalculateDet() override;
  double GetDet(bool AIsUpdatedMesh) const override;
  // The area.
  double GetMeasure(bool AIsUpdatedMesh) const override;
  bool HasAffineMap(bool AIsUpdatedMesh) const override;
  double GetLengthQuality(bool AIsUpdatedMesh) const override;
  double GetAngleQuality(bool AIsUpdatedMesh) const override;
  double GetQQuality(bool AIsUpdatedMesh) const override;
  // Curved: a mid-side node bends its side (unit vectors of the halves more than 1e-4 apart).
  void TestCurved() override;

protected:
  TSoilElem2D(TGlobalID AGlobalID, std::int32_t ANodeCapacity, TSoilElemOptions AOptions)
      : TSoilElem(AGlobalID, ANodeCapacity, AOptions) {}

  // Twice the area of the corner triangle.
  double MeasuredDet() const override;
  // The kind's three neighbour links, which follow its node slots.
  virtual TSoilElemLink* adjacentLinks() const = 0;

  bool DoGetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta, bool ASkipTestingPointInElem,
                         bool AUseUpdatedMesh) const override;

private:
  using TPositions = std::array<TQvxPointRec, MaxShapeNodes>;
  // The node positions in node order (updated or not), kept in APositions.
  std::span<const TQvxPointRec> Positions(bool AUpdated, TPositions& APositions) const;
  std::array<TQvxPointRec, 3> Corners(bool AUpdated) const;
  // The drawing faces of the shape data give the first guess (the face that
  // holds the point, else the one it lies least far outside); Newton's steps
  // on the element's shape functions then give the local coordinates that map
  // onto the point, and decide whether it lies in the element within its
  // location tolerance. AAccept says which points are answered; where the
  // steps do not reach a point answered, its coordinates are extrapolated
  // from the nearest face.
  bool SubTriangleSearch(std::span<const TQvxPointRec> APositions, const TQvxPointRec& P, double& Xi, double& Eta,
                         double& Zeta, element_location::TLocationAcceptance AAccept) const;
  // The local coordinates of P by its barycentric coordinates in the triangle
  // of the nodes D, E, F (a node's own at a node); false when the triangle is
  // degenerate or, unless ASkipTestingPointInElem, P lies farther than
  // ATolerance outside it.
  bool SingleTriangleStep(int D, int E, int F, std::span<const TQvxPointRec> APositions, const TQvxPointRec& P,
                          double ATolerance, double& Xi, double& Eta, double& Zeta, bool ASkipTestingPointInElem) const;
};

class TSoilElem2D6Node final : public TSoilElem2D {
public:
  static constexpr std::int32_t NodeCountOfKind = 6;

  explicit TSoilElem2D6Node(TGlobalID AGlobalID, TSoilElemOptions AMPMOptions = {});

  std::string ClassName() const override { return "TSoilElem2D6Node"; }
  std::int32_t GetNrStressPoints() const override { return 3; }
  const TShapeData* GetShapeData() const override;
  // The side's line shape data for 9, 10, 11; null otherwise.
  const TShapeData* GetSideShapeData(TModelComponentType ASide) const override;
  TSoilElemType GetSoilElemType() const override { return TSoilElemType::set2DTriangle6Nodes; }
  // The side's mid-side node (3, 4, 5); Exception "Unexpected side enumeration: %d" for another side.
  void GetLinkSideNodeIndices(TModelComponentType ASide, std::span<std::int32_t> AIndices) const override;

protected:
  std::int32_t NodeCapacity() const override { return NodeCountOfKind; }
  TSoilElemLink* adjacentLinks() const override { return const_cast<TSoilElemLink*>(FAdjacentElements.data()); }

private:
  std::array<std::int32_t, NodeCountOfKind> FNodeSlotStore = UnassignedNodeSlots<NodeCountOfKind>();
  std::array<TSoilElemLink, 3> FAdjacentElements{};
};

class TSoilElem2D15Node final : public TSoilElem2D {
public:
  static constexpr std::int32_t NodeCountOfKind = 15;

  explicit TSoilElem2D15Node(TGlobalID AGlobalID, TSoilElemOptions AMPMOptions = {});

  std::string ClassName() const override { return "TSoilElem2D15Node"; }
  std::int32_t GetNrStressPoints() const override { return 12; }
  const TShapeData* GetShapeData() const override;
  // The side's line shape data for 9, 10, 11; null otherwise.
  const TShapeData* GetSideShapeData(TModelComponentType ASide) const override;
  TSoilElemType GetSoilElemType() const override { return TSoilElemType::set2DTriangle15Nodes; }
  // The side's mid-side node (3, 4, 5); nothing for another side.
  void GetLinkSideNodeIndices(TModelComponentType ASide, std::span<std::int32_t> AIndices) const override;

protected:
  std::int32_t NodeCapacity() const override { return NodeCountOfKind; }
  TSoilElemLink* adjacentLinks() const override { return const_cast<TSoilElemLink*>(FAdjacentElements.data()); }

private:
  std::array<std::int32_t, NodeCountOfKind> FNodeSlotStore = UnassignedNodeSlots<NodeCountOfKind>();
  std::array<TSoilElemLink, 3> FAdjacentElements{};
};

}  // namespace qvx
