// Added masses: n nodes with the water boundary levels of their positive and
// negative side (+infinity: no water on that side, which disables the side).
// The kind of plane models lies on a 5-node line, that of 3D models on a 6-node
// triangle whose nodes are the corners 0, 1, 2 followed by the middle nodes
// 3 (edge 0-1), 4 (edge 1-2), 5 (edge 2-0).
#pragma once

#include "model/datamodel/Structure.h"

namespace qvx {

class TStructureAddedMass : public TStructure {
public:
  TStructureAddedMass(std::int32_t AStructureId, std::int32_t ANumberOfNodes)
      : TStructure(AStructureId, TStructureType::fsAddedMass) {
    SetNrNodes(ANumberOfNodes);
  }
  std::string ClassName() const override { return "TStructureAddedMass"; }

  double PositiveWBL() const { return FPositiveWBL; }
  // Exactly 1e30 stores +infinity.
  void SetPositiveWBL(double AValue) { FPositiveWBL = waterLevel(AValue); }
  double NegativeWBL() const { return FNegativeWBL; }
  void SetNegativeWBL(double AValue) { FNegativeWBL = waterLevel(AValue); }

  // Side 0: a positive water level is set; side 1: a negative one; others: Enabled.
  bool GetSideEnabled(std::int32_t ASide) const override;
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  TShapeArray GetShapeArray(double Xi, double Eta) const override { return GetSingleNodeShapeArray(); }

private:
  static double waterLevel(double AValue);

  double FPositiveWBL = 0.0;
  double FNegativeWBL = 0.0;
};

class TStructureAddedMass2D : public TStructureAddedMass {
public:
  using TStructureAddedMass::TStructureAddedMass;
  std::string ClassName() const override { return "TStructureAddedMass2D"; }

  const TShapeData* GetShapeData() const override;
  // Location at the middle of the end nodes, axis 1 along the element, axis 2
  // = (axis1.Y, -axis1.X, 0), axis 3 out of the plane.
  void InitializeLocalAxes() override;
  TQvxPointRec GetNormalAt(double, double) const override { return FLocalCoords.Axis2; }
};

class TStructureAddedMass3D : public TStructureAddedMass {
public:
  using TStructureAddedMass::TStructureAddedMass;
  std::string ClassName() const override { return "TStructureAddedMass3D"; }

  const TShapeData* GetShapeData() const override;
  // As a geogrid: the triangle's normal with non-negative Y and Z as axis 3.
  void InitializeLocalAxes() override;
  // Some edge (0, 3, 1), (1, 4, 2), (2, 5, 0) bends.
  void DetermineIsCurved() override;
  TQvxPointRec GetNormalAt(double, double) const override { return FLocalCoords.Axis3; }
};

}  // namespace qvx
