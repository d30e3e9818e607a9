// Shared bases of the structure kinds with the same geometry: the elements of
// one node (fixed-end anchors, point supports, fixities) and the 6-node
// triangles of 3D models (plates, geogrids, surface drains), whose nodes run
// corner, middle, corner, middle, corner, middle.
#pragma once

#include "model/datamodel/Structure.h"

namespace qvx {

// Point factors: the element's node itself; the shape array of one node.
class TPointStructure : public TStructure {
public:
  using TStructure::TStructure;
  std::string ClassName() const override { return "TPointStructure"; }

  // True when P lies within 1e-10 of node 0 (EArgumentOutOfRangeException without nodes).
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  TShapeArray GetShapeArray(double Xi, double Eta) const override;
};

// The shape data of a single point.
const TShapeData& PointShapeData();
// The 6-node triangle with its nodes in contour order.
const TShapeData& Triangle6ClockWiseShapeData();
// The 6-node triangle numbered corners first (0, 1, 2), then the middle nodes
// 3 (edge 0-1), 4 (edge 1-2), 5 (edge 2-0).
const TShapeData& Triangle6ShapeData();
// The 8-node quadrilateral with its nodes in contour order.
const TShapeData& Quad8ClockWiseShapeData();

// A 6-node triangle of a 3D model.
class TTriangleStructure : public TStructure {
public:
  using TStructure::TStructure;
  std::string ClassName() const override { return "TTriangleStructure"; }

  // The sum of the face areas.
  void CalculateArea();
  // The mean of the six node coordinates.
  void CalculateMP();

  const TShapeData* GetShapeData() const override { return &Triangle6ClockWiseShapeData(); }
  // Location MPChain, axes (1, 0, 0) and (0, 0, -1), axis 3 the normal of
  // nodes 0, 1, 5 (node 2 in place of a node 1 that is node 0) with its Y and
  // Z components made non-negative.
  void InitializeLocalAxes() override;
  // Some edge (corner, middle node, corner) bends.
  void DetermineIsCurved() override;
  double GetAreaLength() const override { return FHArea; }
  // The three middle nodes.
  void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override;
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  TShapeArray GetShapeArray(double Xi, double Eta) const override;

protected:
  // The three stress points of the three-point rule over the corners (updated
  // coordinates: written as the stress points' updated coordinates).
  void CreateTriangleStressPoints();
  void InitializeUpdatedTriangleStressPoints();
  double FHArea = 0.0;
};

// The normal of a 6-node triangle's nodes ANode0, ANode1 (ANode2 in its place
// when the same node), ANode5, made non-negative in Y and Z, as axis 3 of axes
// (1, 0, 0), (0, 0, -1) at ALocation.
void SetTriangleStructureAxes(TStructureCoordSystem& AAxes, const TQvxPointRec& ALocation, const TQvxPointRec& ANormal);

}  // namespace qvx
