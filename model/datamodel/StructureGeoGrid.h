// Geogrids of 3D models: 6-node triangles with three stress points.
#pragma once

#include "model/datamodel/StructureShapes.h"

namespace qvx {

class TStructureGeoGrid : public TTriangleStructure {
public:
  explicit TStructureGeoGrid(std::int32_t No) : TTriangleStructure(No, TStructureType::fsGeoGrid) { SetNrNodes(6); }
  std::string ClassName() const override { return "TStructureGeoGrid"; }

  void CreateStressPoints() { CreateTriangleStressPoints(); }
};

}  // namespace qvx
