// Point supports (fixed-end anchors) of 3D models: one node, with the prestress force.
#pragma once

#include "model/datamodel/StructureShapes.h"

namespace qvx {

class TStructureFixedAnchor3D : public TPointStructure {
public:
  explicit TStructureFixedAnchor3D(std::int32_t No) : TPointStructure(No, TStructureType::fsPointSupport) {
    SetNrNodes(1);
  }
  std::string ClassName() const override { return "TStructureFixedAnchor3D"; }

  double GetPSForce() const override { return FPSForce; }
  void DoSetPSForce(double AValue) override { FPSForce = AValue; }
  const TShapeData* GetShapeData() const override { return &PointShapeData(); }
  // Location := the node's coordinate.
  void InitializeLocalAxes() override { FLocalCoords.Location = NodeCoord(0); }

private:
  double FPSForce = 0.0;
};

}  // namespace qvx
