// Anchors: node-to-node anchors (two nodes), fixed-end anchors of plane models
// (one node, with length and angle) and grout bodies (three nodes, axes from
// the chain's first node).
#pragma once

#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureShapes.h"

namespace qvx {

class TStructureAnchor : public TLinearStructure {
public:
  explicit TStructureAnchor(std::int32_t No) : TLinearStructure(No, 2, TStructureType::fsNodeToNodeAnchor) {}
  std::string ClassName() const override { return "TStructureAnchor"; }
  // The 2-node line, whatever the node count.
  const TShapeData* GetShapeData() const override;
};

class TStructureFixedAnchor : public TPointStructure {
public:
  explicit TStructureFixedAnchor(std::int32_t No) : TPointStructure(No, TStructureType::fsFixedAnchor) {
    SetNrNodes(1);
  }
  std::string ClassName() const override { return "TStructureFixedAnchor"; }
  const TShapeData* GetShapeData() const override { return &PointShapeData(); }

  double Length() const { return FLength; }
  void SetLength(double AValue) { FLength = AValue; }
  double Angle() const { return FAngle; }
  void SetAngle(double AValue) { FAngle = AValue; }

private:
  double FLength = 0.0;
  double FAngle = 0.0;
};

class TStructureAnchorGroutBody : public TLinearStructure {
public:
  explicit TStructureAnchorGroutBody(std::int32_t No) : TLinearStructure(No, 3, TStructureType::fsAnchorGroutBody) {}
  std::string ClassName() const override { return "TStructureAnchorGroutBody"; }
  void InitializeLocalAxes() override { SetLocalCoordsFromChainStart(); }
};

}  // namespace qvx
