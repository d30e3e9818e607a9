// The shared base of the cables and embedded beam rows of plane models: a line
// of n nodes with, per node, the soil-side node it is linked to (at most five)
// and the soil elements on its two sides.
#pragma once

#include <array>

#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"

namespace qvx {

class TStructureCable2DEmbeddedBeamBase : public T2DLinearStructure {
public:
  static constexpr std::int32_t MaxSoilSideNodes = 5;

  std::string ClassName() const override { return "TStructureCable2DEmbeddedBeamBase"; }

  // The soil-side node AIndex (0 .. 4; ERangeError otherwise).
  TNode GetNodesW(std::int32_t AIndex) const override;
  void SetNodesW(std::int32_t AIndex, const TNode& ANode) override;
  // Null unless a soil element on either side is set and active; else the
  // element node whose soil-side node is ANode, or the soil-side node of the
  // element node ANode (the lowest index first); null when neither.
  TNode GetNodeOtherSide(const TNode& ANode) const override;
  // The link nodes of the soil-side nodes.
  void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override;
  void CalculateMP() { CalculateMiddleNodeMP(); }

  TSoilElem* Soil1() const { return FSoil1; }
  void SetSoil1(TSoilElem* AValue) { FSoil1 = AValue; }
  TSoilElem* Soil2() const { return FSoil2; }
  void SetSoil2(TSoilElem* AValue) { FSoil2 = AValue; }

protected:
  using T2DLinearStructure::T2DLinearStructure;

private:
  std::array<TNode, MaxSoilSideNodes> FNodesW{};
  TSoilElem* FSoil1 = nullptr;
  TSoilElem* FSoil2 = nullptr;
};

}  // namespace qvx
