// Embedded beam rows of plane models.
#pragma once

#include "model/datamodel/StructureCable2DEmbeddedBeamBase.h"

namespace qvx {

// Fixes the structure type to fsEmbeddedPileRow and leaves the rest to the base class shared with
// 2D cables; the caller picks the node count.
class TStructureEmbeddedBeam : public TStructureCable2DEmbeddedBeamBase {
public:
  TStructureEmbeddedBeam(std::int32_t No, std::int32_t NrNodes)
      : TStructureCable2DEmbeddedBeamBase(No, NrNodes, TStructureType::fsEmbeddedPileRow) {}
  std::string ClassName() const override { return "TStructureEmbeddedBeam"; }
};

}  // namespace qvx
