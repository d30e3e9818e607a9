// Piles of 3D models: embedded beams (with the soil element that holds them)
// and volume piles; three nodes each, axes from the chain's first node.
#pragma once

#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"

namespace qvx {

class TStructureEmbeddedPile : public TLinearStructure {
public:
  explicit TStructureEmbeddedPile(std::int32_t No) : TLinearStructure(No, 3, TStructureType::fsEmbeddedPile) {}
  std::string ClassName() const override { return "TStructureEmbeddedPile"; }
  void InitializeLocalAxes() override { SetLocalCoordsFromChainStart(); }

  // The soil element that holds the element.
  TSoilElemGlobalID SoilElem() const { return FSoilElem; }
  void SetSoilElem(TSoilElemGlobalID AValue) { FSoilElem = AValue; }

private:
  TSoilElemGlobalID FSoilElem;
};

class TStructureVolumePile : public TLinearStructure {
public:
  explicit TStructureVolumePile(std::int32_t No) : TLinearStructure(No, 3, TStructureType::fsVolumePile) {}
  std::string ClassName() const override { return "TStructureVolumePile"; }
  void InitializeLocalAxes() override { SetLocalCoordsFromChainStart(); }
};

}  // namespace qvx
