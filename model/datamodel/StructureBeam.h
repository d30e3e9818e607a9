// Beams of 3D models: three nodes (the middle one at index 1), axes from the
// first to the last node, two stress points.
#pragma once

#include "model/datamodel/Structure.h"

namespace qvx {

class TStructureBeam : public TLinearStructure {
public:
  explicit TStructureBeam(std::int32_t No) : TLinearStructure(No, 3, TStructureType::fsBeam) {}
  std::string ClassName() const override { return "TStructureBeam"; }

  // MP and MPChain := the coordinate of the middle node.
  void SetMiddleNode();
  // Axes from node 0 to node 2.
  void InitializeLocalAxes() override;
};

}  // namespace qvx
