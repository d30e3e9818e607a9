// Geogrids of plane models.
#pragma once

#include "model/datamodel/Structure.h"

namespace qvx {

class TStructureGeoTextile2D : public T2DLinearStructure {
public:
  TStructureGeoTextile2D(std::int32_t No, std::int32_t NrNodes)
      : T2DLinearStructure(No, NrNodes, TStructureType::fsGeoGrid2D) {}
  std::string ClassName() const override { return "TStructureGeoTextile2D"; }

  // Both nodes of a 2-node element, else the middle node.
  void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override {
    LineLinkNodes(
        Nodes().Count(), [this](std::int32_t i) { return GetConnec(i); }, N1, N2, N3, N4);
  }
  void CalculateMP() { CalculateMiddleNodeMP(); }
};

}  // namespace qvx
