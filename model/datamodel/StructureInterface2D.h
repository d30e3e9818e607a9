// The interface element of plane models: a line of two, three or five nodes
// along one side of a soil element, each node paired with its other-side node
// as in the 3D interface. Its geometry is a polyline, possibly an arc: it keeps
// a length instead of an area (its area is 0), a local system that is a circle
// when the line bends at its middle node, and a normal that then points from
// the line towards the circle's centre.
#pragma once

#include "model/datamodel/StructureInterface.h"

namespace qvx {

class TStructureInterface2D : public TStructureInterface {
public:
  TStructureInterface2D(std::int32_t No, std::int32_t NrNodes);
  std::string ClassName() const override { return "TStructureInterface2D"; }

  // The cluster the interface belongs to.
  std::int32_t ClusterID() const { return FClusterID; }
  void SetClusterID(std::int32_t AValue) { FClusterID = AValue; }
  double Length() const { return FLength; }
  // The sum of the distances between consecutive nodes.
  void CalculateLength();

  // Line shape data of 3 or 5 nodes, else of 2.
  const TShapeData* GetShapeData() const override { return LineShapeData(Nodes().Count()); }
  TShapeArray GetShapeArray(double Xi, double) const override { return GetLineShapeArray(Xi, Nodes().Count()); }
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  double GetAreaLength() const override { return FLength; }
  // Location at the middle of the end nodes, axis 1 along the chord, axis 2 =
  // (axis1.Y, -axis1.X, 0), axis 3 out of the plane; a curved line makes the
  // system a circle centred where the circle through its first, middle and last
  // node has its centre (the axes stay those of the chord).
  void InitializeLocalAxes() override;
  void DetermineIsCurved() override { DetermineLineIsCurved(); }
  // Axis 2; on a circle the unit vector from the point at Xi towards the centre.
  TQvxPointRec GetNormalAt(double Xi, double Eta) const override;
  // Two nodes: both; otherwise the middle node (n div 2) alone.
  void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override;
  void GetWallLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override;
  // The local system, then (enabled or not) whether some node is its own other-side node.
  void PostProcess() override;
  // The node n div 2.
  void CalculateMP() override;
  // One stress point per node (numbered from 1) at the origin.
  void CreateStressPoints() override { CreateStressPointPerNode(); }

private:
  std::int32_t FClusterID = 0;
  double FLength = 0.0;
};

}  // namespace qvx
