// Drains: line drains along n nodes and surface drains on 6-node triangles of
// 3D models, each with its total discharge and head.
#pragma once

#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureShapes.h"

namespace qvx {

// The total discharge and the head of drains and wells.
class TDischargeValues {
public:
  double TotalDischarge() const { return FTotalDischarge; }
  void SetTotalDischarge(double AValue) { FTotalDischarge = AValue; }
  double Head() const { return FHead; }
  void SetHead(double AValue) { FHead = AValue; }

private:
  double FTotalDischarge = 0.0;
  double FHead = 0.0;
};

class TStructureDrain : public TLinearStructure, public TDischargeValues {
public:
  TStructureDrain(std::int32_t No, std::int32_t NrNodes) : TLinearStructure(No, NrNodes, TStructureType::fsDrain) {}
  std::string ClassName() const override { return "TStructureDrain"; }
};

class TStructureSurfaceDrain : public TTriangleStructure, public TDischargeValues {
public:
  explicit TStructureSurfaceDrain(std::int32_t No) : TTriangleStructure(No, TStructureType::fsSurfaceDrain) {
    SetNrNodes(6);
  }
  std::string ClassName() const override { return "TStructureSurfaceDrain"; }
};

}  // namespace qvx
