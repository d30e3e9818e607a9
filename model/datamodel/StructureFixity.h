// Fixities of nodes: n nodes fixed in displacement, or one node fixed in rotation.
#pragma once

#include "model/datamodel/StructureShapes.h"

namespace qvx {

class TStructureFixity : public TPointStructure {
public:
  TStructureFixity(std::int32_t ANodeId, std::int32_t ANodeCount)
      : TStructureFixity(ANodeId, ANodeCount, TStructureType::fsNodeFixity) {}
  std::string ClassName() const override { return "TStructureFixity"; }

  // The structure type of the kind.
  virtual TStructureType GetFixityType() const { return TStructureType::fsNodeFixity; }

protected:
  TStructureFixity(std::int32_t ANodeId, std::int32_t ANodeCount, TStructureType AFixityType)
      : TPointStructure(ANodeId, AFixityType) {
    SetNrNodes(ANodeCount);
  }
};

class TStructureRotationFixity : public TStructureFixity {
public:
  explicit TStructureRotationFixity(std::int32_t ANodeId)
      : TStructureFixity(ANodeId, 1, TStructureType::fsNodeRotationFixity) {}
  std::string ClassName() const override { return "TStructureRotationFixity"; }

  TStructureType GetFixityType() const override { return TStructureType::fsNodeRotationFixity; }
};

}  // namespace qvx
