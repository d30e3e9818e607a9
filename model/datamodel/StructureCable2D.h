// Cables of plane models.
#pragma once

#include "model/datamodel/StructureCable2DEmbeddedBeamBase.h"

namespace qvx {

// Tags the shared line base as a 2D cable; node links, soil elements and link numbers all come
// from that base.
class TStructureCable2D : public TStructureCable2DEmbeddedBeamBase {
public:
  TStructureCable2D(std::int32_t No, std::int32_t NrNodes)
      : TStructureCable2DEmbeddedBeamBase(No, NrNodes, TStructureType::fsCable2D) {}
  std::string ClassName() const override { return "TStructureCable2D"; }
};

}  // namespace qvx
