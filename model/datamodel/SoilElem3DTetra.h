// The soil element of 3D projects: a quadratic 10-node tetrahedron with four
// stress points.
//
// Local node order: corners 0, 1, 2, 3; mid-edge nodes 4 (edge 0-1), 5 (1-2),
// 6 (2-0), 7 (0-3), 8 (1-3), 9 (2-3). Its faces are the model components 9 to
// 12; in the six-node order of the face shape data (corners, then the mid-edge
// nodes of the edges between them):
//   9: 0, 1, 2 | 4, 5, 6    10: 0, 3, 1 | 7, 8, 4
//   11: 1, 3, 2 | 8, 9, 5   12: 2, 3, 0 | 9, 7, 6
//
// An element is 96 bytes: its ten node slots, its four neighbour links and the
// fields every soil element has. The stress points' positions are not kept:
// they follow from the nodes whenever they are asked.
#pragma once

#include <array>
#include <memory>

#include "model/datamodel/SoilElements.h"

namespace qvx {

// The corners of a linear tetrahedron, for the containment test.
struct TTetra {
  std::array<TQvxPointRec, 4> TTetraVertices;

  // P lies inside or within ATolerance (a distance) of the tetrahedron (of
  // either orientation); a degenerate one holds no point.
  bool ContainsPoint(const TQvxPointRec& P, double ATolerance) const;
};

// The shape data every tetrahedron shares: the element's own and one per face.
class TTetraShapeDataStorage {
public:
  TTetraShapeDataStorage();
  TTetraShapeDataStorage(const TTetraShapeDataStorage&) = delete;
  TTetraShapeDataStorage& operator=(const TTetraShapeDataStorage&) = delete;

  void SetTetraShapeData(const TShapeData*& AShape) const { AShape = FShapeDataTetra.get(); }
  // The face's shape data; ERangeError for a component outside 9 to 12.
  void SetSideShapeData(TModelComponentType ASide, const TShapeData*& AShape) const;
  // The element nodes of the face's three mid-edge nodes into AIndices[0..2];
  // ERangeError for a component outside 9 to 12 or fewer than three entries.
  void SetLinkSideNodes(TModelComponentType ASide, std::span<std::int32_t> AIndices) const;

private:
  std::unique_ptr<TShapeData> FShapeDataTetra;
  std::array<std::unique_ptr<TShapeData>, 4> FShapeData2DDeformed6NodesSides;
};

// The process-wide storage, made on first use.
const TTetraShapeDataStorage& TetraShapeDataStorage();

class TSoilElem3DTetra final : public TSoilElem {
public:
  static constexpr std::int32_t NodeCountOfKind = 10;
  static constexpr std::int32_t StressPointCountOfKind = 4;

  explicit TSoilElem3DTetra(TGlobalID AGlobalID, TSoilElemOptions AMPMOptions = {});

  std::string ClassName() const override { return "TSoilElem3DTetra"; }

  TSoilElem* GetAdjacentElement(TModelComponentType ASide) const override;
  void SetAdjacentElement(TModelComponentType ASide, TSoilElem* AElement) override;
  std::int32_t GetNrStressPoints() const override { return StressPointCountOfKind; }
  std::int32_t GetNrSides() const override { return 4; }
  const TShapeData* GetShapeData() const override;
  // The face's shape data; null for a side the element does not have.
  const TShapeData* GetSideShapeData(TModelComponentType ASide) const override;
  std::vector<TNode> CreateCornerNodeList() const override;
  TSoilElemType GetSoilElemType() const override { return TSoilElemType::set3DTetra10Nodes; }
  // Adds the four stress points, numbered from the element's number, at the
  // positions the shape functions give for the undeformed nodes (found from the
  // nodes whenever they are asked).
  void CreateStressPoints(TStressPointList& AStressPointList) override;
  TQvxPointRec StressPointCoord(std::int32_t AIndex) const override { return StressPointPosition(AIndex); }
  TModelComponentSet SupportedSideTypes() const override;
  std::int32_t GetNrSideNodesForLinking() const override { return 3; }
  // The numbers of the nodes at the first three positions named; N4 is 0.
  void GetNodeIds(std::span<const std::int32_t> ANodeIndices, std::int32_t& N1, std::int32_t& N2, std::int32_t& N3,
                  std::int32_t& N4) const override;
  void GetLinkSideNodeIndices(TModelComponentType ASide, std::span<std::int32_t> AIndices) const override;
  // Collapsed: two corners share a node number and so do both pairs of mid-edge
  // nodes that collapse with them.
  void TestFilter() override;
  // The Jacobian determinant is negative at a stress point (undeformed nodes).
  bool IsInsideOut() const override;
  double ExtrapolateStressPointValuetoNode(std::span<const double> AStressPointData, const TNode& ANode) const override;
  double InterpolateNodeValuetoStressPoint(std::span<const double> ANodeData,
                                           const TStressPoint* AStressPoint) const override;
  TShapeArray GetShapeArray(double Xi, double Eta, double Zeta) const override;
  std::unique_ptr<TQvxShapeFunctions> GetShapeFunctions() const override;
  // The stress point of corner k for corner node k; null for the other nodes.
  TStressPoint* GetStressPointForNode(const TNode& ANode) const override;
  // In or on the corner tetrahedron of a straight element, within the
  // element's location tolerance (relative to its size and place). A curved
  // element is decided by its own shape functions: its eight flat
  // sub-tetrahedra give the first guess of the local coordinates, Newton's
  // steps the coordinates that map onto P, which must lie in the element
  // within that tolerance.
  bool ContainsPoint(const TQvxPointRec& P, bool AUseUpdatedMesh) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformedPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  // Det := volume of the corner tetrahedron; then TestCurved.
  // Det := the volume of the corner tetrahedron, measured from the nodes when asked.
  void CalculateDet() override;
  double GetDet(bool AIsUpdatedMesh) const override;
  // The volume.
  double GetMeasure(bool AIsUpdatedMesh) const override;
  bool HasAffineMap(bool AIsUpdatedMesh) const override;
  // A curved element answers any point (Newton's steps from the flat pieces'
  // first guess), as a cut of its corner tetrahedron leaves the element where
  // a side bulges inwards.
  bool GetCutPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta,
                          bool AUseUpdatedMesh) const override;
  // Quality measures of the corner tetrahedron, 1 for the regular one. A curved
  // element turned inside out gives 0 (SICN: -1).
  double GetLengthQuality(bool AIsUpdatedMesh) const override;
  double GetAreaQuality(bool AIsUpdatedMesh) const override;
  double GetAngleQuality(bool AIsUpdatedMesh) const override;
  double GetQQuality(bool AIsUpdatedMesh) const override;
  double GetVolumeQQuality(bool AIsUpdatedMesh) const override;
  double GetQualitySICN(bool AIsUpdatedMesh) const override;
  // Curved: some mid-edge node lies off its straight edge by more than 2e-10
  // of the edge's length, beyond the rounding of the coordinates.
  void TestCurved() override;
  // The largest distance between the unit vectors of an edge's two halves (0 to 2).
  double MaxCurve() const override;

  // Position of stress point k (0-based) from the undeformed nodes.
  TQvxPointRec StressPointPosition(std::int32_t AIndex) const;

protected:
  bool DoGetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta, bool ASkipTestingPointInElem,
                         bool AUseUpdatedMesh) const override;
  std::int32_t NodeCapacity() const override { return NodeCountOfKind; }
  double MeasuredDet() const override;

private:
  // The corners (updated or not); nodes 0 to 3 must be set.
  std::array<TQvxPointRec, 4> Corners(bool AUpdated) const;
  // All ten node positions (updated or not).
  std::array<TQvxPointRec, NodeCountOfKind> Positions(bool AUpdated) const;
  // Curved and inside out: the quality measures answer their worst value.
  bool IsCurvedInsideOut() const { return IsCurved() && IsInsideOut(); }

  std::array<std::int32_t, NodeCountOfKind> FNodeSlotStore = UnassignedNodeSlots<NodeCountOfKind>();
  std::array<TSoilElemLink, 4> FAdjacentElements{};
};

static_assert(sizeof(TSoilElem3DTetra) == 80, "a tetrahedron is 80 bytes");

}  // namespace qvx
