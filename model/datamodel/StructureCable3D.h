// Cables of 3D models: three nodes, axes from the first to the last node, with
// the soil element that holds the element.
#pragma once

#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"

namespace qvx {

class TStructureCable3D : public TLinearStructure {
public:
  explicit TStructureCable3D(std::int32_t AElementID) : TLinearStructure(AElementID, 3, TStructureType::fsCable3D) {}
  std::string ClassName() const override { return "TStructureCable3D"; }

  TSoilElemGlobalID SoilElem() const { return FSoilElem; }
  void SetSoilElem(TSoilElemGlobalID AValue) { FSoilElem = AValue; }

private:
  TSoilElemGlobalID FSoilElem;
};

}  // namespace qvx
