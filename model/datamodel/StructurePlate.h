// Plates of 3D models: 6-node triangles with three stress points. A plate whose
// triangle axes are not orthogonal (a plate that is not vertical) takes the
// general system: axis 3 the upward normal, axes 1 and 2 the turned Y and -X axes.
#pragma once

#include "model/datamodel/StructureShapes.h"

namespace qvx {

class TStructurePlate : public TTriangleStructure {
public:
  explicit TStructurePlate(std::int32_t No) : TTriangleStructure(No, TStructureType::fsPlate) { SetNrNodes(6); }
  std::string ClassName() const override { return "TStructurePlate"; }

  void CreateStressPoints() { CreateTriangleStressPoints(); }
  void InitializeLocalAxes() override;
  void InitializeUpdatedStressPoints() override { InitializeUpdatedTriangleStressPoints(); }
};

}  // namespace qvx
