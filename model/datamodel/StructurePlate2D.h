// Plates of plane models: a line of n nodes; a curved plate (bent at its middle
// node) gets a circular local system centred where the circle through its
// first, middle and last node has its centre, and its normals point from there.
#pragma once

#include "model/datamodel/Structure.h"

namespace qvx {

class TStructurePlate2D : public T2DLinearStructure {
public:
  TStructurePlate2D(std::int32_t No, std::int32_t NrNodes)
      : T2DLinearStructure(No, NrNodes, TStructureType::fsPlate2D) {}
  std::string ClassName() const override { return "TStructurePlate2D"; }

  // False for fewer than three nodes; else whether the line bends at node (n - 1) div 2.
  void DetermineIsCurved() override;
  void InitializeLocalAxes() override;
  void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override {
    LineLinkNodes(
        Nodes().Count(), [this](std::int32_t i) { return GetConnec(i); }, N1, N2, N3, N4);
  }
  void CalculateMP() { CalculateMiddleNodeMP(); }

  std::int32_t TunnelID() const { return FTunnelID; }
  void SetTunnelID(std::int32_t AValue) { FTunnelID = AValue; }
  double RealizedContraction() const { return FRealizedContraction; }
  void SetRealizedContraction(double AValue) { FRealizedContraction = AValue; }
  double TotalContraction() const { return FTotalContraction; }
  void SetTotalContraction(double AValue) { FTotalContraction = AValue; }

private:
  std::int32_t FTunnelID = 0;
  double FRealizedContraction = 0.0;
  double FTotalContraction = 0.0;
};

}  // namespace qvx
