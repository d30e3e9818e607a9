// The parameter group of the moment-curvature diagram of embedded beams and plates. Depends on no other group.
// Its companions join the group's source as they are built.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_EmbeddedBeam_Plate_EpMK : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_EmbeddedBeam_Plate_EpMK, TMXAssociatedParameterGroup)
};

// Registers the group's companions.
void StructMX_APG_Register_EmbeddedBeam_Plate_EpMK();

}  // namespace qvx
